// Every text of every window of the design program can be read whole: the
// main window at its default size and at a 1024 x 768 screen, and each
// palette, dialog and drawing window as the program opens it.
#include "design/annotation/form_kigo.h"
#include "design/birdseye/form_tnew.h"
#include "design/cgpanels/form_dxf.h"
#include "design/cgpanels/form_kicg.h"
#include "design/cgpanels/form_kici.h"
#include "design/detail/detail_editor.h"
#include "design/detail/detail_palette.h"
#include "design/detail/generator/form_hsnew.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/face_editor/face_windows.h"
#include "design/fittings/form_tategu.h"
#include "design/layout/form_haich.h"
#include "design/output/form_plot.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_palettes.h"
#include "design/plan_input/form_heim.h"
#include "design/plan_input/form_kai.h"
#include "design/project_ui/form_data.h"
#include "design/project_ui/form_file.h"
#include "design/project_ui/form_kihon.h"
#include "design/project_ui/form_prset.h"
#include "design/roof/form_yane.h"
#include "design/roof/form_ych.h"
#include "design/rooms/form_dansu.h"
#include "design/rooms/form_heya.h"
#include "design/schedules/form_hirosu.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/site/form_sikic.h"
#include "design/state.h"
#include "design/symbols/form_muhs.h"
#include "design/symbols/form_muki.h"
#include "design/symbols/form_muta.h"
#include "platform/testing/text_fit.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/testing/chooser_longest.h"
#include "shared/ui/testing/drawing_dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTableWidget>

namespace design::testing {
namespace {

using platform::testing::Describe;
using platform::testing::TextFitRules;
using platform::testing::WindowWalker;

// A folder deeper than any frame or box shows it.
// A symbol chooser's list line: the number and a name of four wide characters.
const QString SymbolLine = QStringLiteral("99洋服箪笥");

const QString LongFolder = QStringLiteral("/home/sekkei/ﾃﾞｰﾀ/2026年度/山田様邸 新築工事/実施設計図面/DXF出力/");

class LegibleTexts : public ShellTest, protected WindowWalker {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        cutInEveryWindow<shared::DirList>(platform::testing::FolderNames);
        // Every window: button frames whole, texts side by side apart,
        // titles whole, and texts clear of the frames around them.
        inkOffFrames = true;
        inEveryWindow([](const QWidget*, TextFitRules& r) {
            r.wholeButtonFrames = true;
            r.textsApart = true;
            r.wholeTitle = true;
        });
    }
};

TEST_F(LegibleTexts, EveryWindowShowsItsTextsWhole) {
    ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("LT1")));

    // The main window: the prompt line shows the running command's prompts,
    // which may be longer than the line; it cuts them at its right end like
    // the status line it stands for. Read-outs are checked with their
    // longest values.
    TextFitRules mainRules;
    mainRules.cutByDesign.insert(main->Msg, QStringLiteral("prompt line"));
    // Project code, module, the X, Y and T distances ("#####0" mm) and the floor with its area.
    const QStringList longest[6] = {{QStringLiteral("XXXXXX")},
                                    {QStringLiteral("2010")},
                                    {QStringLiteral("999999")},
                                    {QStringLiteral("999999")},
                                    {QStringLiteral("999999")},
                                    {QStringLiteral(" 5階 9999.99㎡"), QStringLiteral(" 9面"), QStringLiteral("F面")}};
    for (size_t i = 0; i < 6; ++i) mainRules.longest.insert(main->Label2[i], longest[i]);
    main->show();
    main->setWindowState(Qt::WindowNoState);
    main->resize(800, 600);
    QCoreApplication::processEvents();
    Walk(main.get(), mainRules);
    // The palette and the drawing window stand whole in the main window:
    // no control of theirs lies under the status line or needs a scroll
    // of the main window (which would hide the top of both).
    const auto wholeInMain = [&] {
        const QWidget* area = main->MdiArea()->viewport();
        const QRect strip(area->mapFrom(main.get(), main->Picture1->mapTo(main.get(), QPoint(0, 0))), main->Picture1->size());
        for (const QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
            if (!sub->isVisible()) continue;
            for (const QWidget* c : sub->widget()->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(sub) || c->isWindow()) continue;
                const QRect r(c->mapTo(area, QPoint(0, 0)), c->size());
                if (r.intersects(strip))
                    clipped.append({QStringLiteral("%1 > %2").arg(sub->widget()->metaObject()->className(),
                                                                  c->metaObject()->className()),
                                    QStringLiteral("(under the prompt strip at %1,%2)").arg(r.x()).arg(r.y()),
                                    r.size(), area->size()});
                else if (!area->rect().contains(r))
                    clipped.append({QStringLiteral("%1 > %2").arg(sub->widget()->metaObject()->className(),
                                                                  c->metaObject()->className()),
                                    QStringLiteral("(outside the main window's %1x%2 at %3,%4)")
                                        .arg(area->width())
                                        .arg(area->height())
                                        .arg(r.x())
                                        .arg(r.y()),
                                    r.size(), area->size()});
            }
        }
    };
    // Each plan palette as its command opens it, beside the plan at the
    // default size (an 800 x 600 screen), then on a 1024 x 768 screen; last
    // the CG panel palette, which the annotation palette's "CG記号" shows in
    // its place.
    for (void (MDIHForm::*command)() : {&MDIHForm::Fmenu21_Click, &MDIHForm::Fmenu20_Click, &MDIHForm::Fmenu22_Click,
                                        &MDIHForm::Fmenu23_Click, &MDIHForm::Fmenu24_Click}) {
        (main.get()->*command)();
        QCoreApplication::processEvents();
        main->setWindowState(Qt::WindowNoState);
        // Also less a window manager's title bar (30 pixels).
        for (const int height : {600, 570}) {
            main->resize(800, height);
            QCoreApplication::processEvents();
            Walk(main.get(), mainRules);
            wholeInMain();
        }
    }
    main->Fmenu23_Click();
    QCoreApplication::processEvents();
    auto* kigo = qobject_cast<FormKigo*>(FindWindow(QStringLiteral("FormKigo")));
    ASSERT_TRUE(kigo);
    kigo->Command1_Click();
    QCoreApplication::processEvents();
    auto* kicg = qobject_cast<FormKicg*>(FindWindow(QStringLiteral("FormKicg")));
    ASSERT_TRUE(kicg && kicg->isVisible());
    // Again also less the title bar.
    for (const QSize screen : {QSize(800, 600), QSize(800, 570), QSize(1024, 768), QSize(1024, 738)}) {
        main->resize(screen);
        QCoreApplication::processEvents();
        Walk(main.get(), mainRules);
        wholeInMain();
    }
    main->resize(1024, 768);
    Walk(main.get(), mainRules);

    Open<FormHeya>();
    // The symbol's turn: 0 to 359 degrees.
    // The chosen symbol's list line: its number and a name of four wide characters.
    OpenWith<FormKigo>([](FormKigo& f, TextFitRules& r) {
        r.wholeFrames << f.Frame1 << f.Frame2;
        r.longest.insert(f.Label4, {QStringLiteral("359")});
        r.longest.insert(f.Label3, {SymbolLine});
    });
    // The column-size boxes as a column kind shows them.
    // These windows' boxes and framed read-outs also show their values
    // unscrolled and clear of their frames.
    OpenWith<FormHeim>([](FormHeim& f, TextFitRules& r) {
        r.inkOffFrames = true;
        f.Option1[2]->click();
        r.longest.insert(f.Label6, {SymbolLine});
        r.longest.insert(f.Label7, {QStringLiteral("270")});
    });
    Open<FormKai>();
    // The roof palette's boxes and read-outs with the longest values their
    // formats give ("####0" mm, "#0.0" 寸).
    OpenWith<FormYane>([](FormYane& f, TextFitRules& r) {
        r.inkOffFrames = true;
        for (QLineEdit* box : {f.Text1[0], f.Text1[1], f.Text1[3]}) r.longest.insert(box, {QStringLiteral("99999")});
        r.longest.insert(f.Text1[2], {QStringLiteral("99.9")});
        for (int i : {1, 2, 4, 5}) r.longest.insert(f.Label3[i], {QStringLiteral("99999")});
        r.longest.insert(f.Label3[3], {QStringLiteral("99.9")});
    });
    Open<FormYch>();
    // The sizes with their widest values (1.0 to 16.5 尺, 300 to 5000 mm).
    OpenWith<FormTategu>([](FormTategu& f, TextFitRules& r) {
        for (int i = 0; i < 2; ++i) {
            r.longest.insert(f.Text1[i], {QStringLiteral("16.5")});
            r.longest.insert(f.Text2[i], {QStringLiteral("1800"), QStringLiteral("5000")});
        }
    });
    // The site's area ("###0.00" ㎡; the drawing limits hold under 2000 ㎡).
    OpenWith<FormSikic>([](FormSikic& f, TextFitRules& r) { r.longest.insert(f.Label1, {QStringLiteral("9999.99")}); });
    // The line kinds' frame shows its lines whole, its options apart.
    OpenWith<FormHaich>([](FormHaich& f, TextFitRules& r) {
        r.inkOffFrames = true;
        r.wholeFrames << f.Frame2;
    });
    Open<FormDansu>();
    // The symbol chooser as each palette opens it (the annotation palette's
    // names its library above the previews).
    {
        const int16_t mode = EditMode;
        for (int16_t chooser : {int16_t(0), int16_t(3), int16_t(8)}) {
            EditMode = chooser;
            OpenWith<symbols::FormMuKi>([](symbols::FormMuKi& f, TextFitRules& r) {
                r.longest.insert(f.List1, {SymbolLine});
                r.longest.insert(f.Text1, {SymbolLine});
            });
        }
        EditMode = mode;
    }
    OpenWith<symbols::FormMuHs>([](symbols::FormMuHs& f, TextFitRules& r) {
        r.longest.insert(f.List1, {SymbolLine});
        r.longest.insert(f.Text1, {SymbolLine});
    });
    OpenWith<symbols::FormMuTa>([](symbols::FormMuTa& f, TextFitRules& r) {
        r.longest.insert(f.List1, {SymbolLine});
        r.longest.insert(f.Text1, {SymbolLine});
    });
    // The fittings chooser as the fitting palette opens it, on the shipped
    // library: the interior list of eighty entries (a scroll bar down its
    // side) and the entrance list, each name padded to eight characters.
    {
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"),
                                folder.file(QStringLiteral("ZUDUROV.tlk"))));
        const int16_t mode = EditMode, sub = PickState.subCommand;
        EditMode = 2;
        for (int16_t group : {int16_t(1), int16_t(2)}) {
            PickState.subCommand = group;
            OpenWith<symbols::FormMuTa>([&](symbols::FormMuTa& f, TextFitRules&) {
                EXPECT_EQ(f.List1->count(), group == 1 ? 80 : 19);
            });
        }
        EditMode = mode;
        PickState.subCommand = sub;
    }
    // The data folder box holds a path of any length; the user scrolls it.
    // The chooser's cells with the longest texts a project index gives them.
    OpenWith<FormFile>([](FormFile& f, TextFitRules& r) {
        r.cutByDesign.insert(f.Text1, QStringLiteral("folder path"));
        shared::testing::ChooserLongestTexts(f, r, true);
    });
    // The data folder box holds a path of any length; the user scrolls it.
    OpenWith<FormKihon>([](FormKihon& f, TextFitRules& r) { r.cutByDesign.insert(f.Text6, QStringLiteral("folder path")); });
    // Folders deeper than their boxes: the end of each stays readable.
    OpenWith<FormData>([](FormData& f, TextFitRules& r) {
        r.longest.insert(f.Label3, {LongFolder});
        r.longest.insert(f.Label4, {LongFolder});
    });
    // The folder boxes hold paths of any length (here under a temporary
    // folder of random name); the user scrolls them.
    OpenWith<FormPRset>([](FormPRset& f, TextFitRules& r) {
        for (QLineEdit* box : {f.Text1, f.Text2, f.Text3}) r.cutByDesign.insert(box, QStringLiteral("folder path"));
    });
    // A fitting of 1820 x 1800 with an inner size of 3640, in mm after a
    // round of the unit button.
    OpenWith<FormHirosu>([](FormHirosu& f, TextFitRules&) {
        f.MSFlexGrid1->setRowCount(1);
        f.FittingSizeTable = {{1820, 1800, 3640}};
        for (int i = 0; i < 3; ++i) f.Command5_Click();
    });
    OpenWith<FormHSsk>([](FormHSsk& f, TextFitRules& r) {
        r.inkOffFrames = true;
        r.wholeFrames << f.Frame1 << f.Frame2;
        r.longest.insert(f.Label3, {SymbolLine});
        r.longest.insert(f.Label4, {QStringLiteral("270")});
    });
    Open<plan_detail::FormHSnew>();
    Open<FormRSnew>();
    // The model's path deeper than its box, its ranges with four digits and
    // two decimals each side.
    OpenWith<FormDXF>([](FormDXF& f, TextFitRules& r) {
        r.longest.insert(f.Label7, {LongFolder + QStringLiteral("門柱（御影石）.dxf")});
        r.longest.insert(f.Label8, {QStringLiteral("X=-9999.99～9999.99")});
        r.longest.insert(f.Label9, {QStringLiteral("Y=-9999.99～9999.99")});
        r.longest.insert(f.Label10, {QStringLiteral("H=-9999.99～9999.99")});
    });
    // The kind frame: its options a blank apart and clear of its lines.
    OpenWith<FormKicg>([](FormKicg& f, TextFitRules& r) {
        r.wholeFrames << f.Frame1;
        r.frameClearance = 1;
    });
    // Every row of the panel list with the longest values a part can hold:
    // the last part number, the longest kind names, coordinates (tenths of a
    // plan unit, a moved part's as a float of seven digits) and the sizes
    // of six characters its change dialog takes.
    const QStringList kinds = {QStringLiteral("垂直透明"), QStringLiteral("水平透明"), QStringLiteral("水平三角"),
                               QStringLiteral("3DDXF")};
    const QStringList coordinates = {QStringLiteral("-9759.253"), QStringLiteral("16159.25")};
    const QStringList sizes = {QStringLiteral("-99999"), QStringLiteral("999999")};
    OpenWith<Formkici>([&](Formkici& f, TextFitRules& r) {
        r.inkOffFrames = true;
        for (size_t i = 1; i <= 5; ++i) {
            r.longest.insert(f.Row[i][0], {QStringLiteral("2999")});
            r.longest.insert(f.Row[i][1], kinds);
            for (size_t c = 2; c <= 7; ++c) r.longest.insert(f.Row[i][c], coordinates);
            for (size_t c = 8; c <= 12; ++c) r.longest.insert(f.Row[i][c], sizes);
        }
    });
    for (int part = 1; part <= 2; ++part) {
        // Three points (a horizontal triangle shows the third) of two such
        // coordinates.
        OpenWith<Formkicisy>(
            [&](Formkicisy& f, TextFitRules& r) {
                f.Label7[2]->show();
                f.Label7[5]->show();
                r.longest.insert(f.Label1, {QStringLiteral("2999")});
                r.longest.insert(f.Label2, kinds);
                for (size_t i = 3; i <= 5; ++i)
                    r.longest.insert(f.Label7[i], {QStringLiteral("-9759.253,-4889.253"), QStringLiteral("16159.25,13349.25")});
            },
            part);
        Open<Formkicimv>(part);
    }
    OpenWith<FormTnew>([](FormTnew& f, TextFitRules& r) {
        r.longest.insert(f.Label3, {SymbolLine});
        r.longest.insert(f.Label5, {QStringLiteral("270")});
    });
    // The kind frames: options and samples a blank apart, lines whole.
    OpenWith<FormRitu>([](FormRitu& f, TextFitRules& r) { r.wholeFrames << f.Frame1 << f.Frame2; });
    Open<FormTenk>();
    Open<FormRnew>();
    Open<FormGnew>();
    Open<FormPsaku>();
    Open<FormPSZ>();
    Open<FormSakuz>();
    // The layout window in plotter mode and in DXF mode, with the longest
    // plotter step and a deep DXF folder, each read-out a pixel clear of
    // the frame's double lines on both sides.
    for (int16_t mode : {int16_t(90), int16_t(91)}) {
        EditMode = mode;
        OpenWith<FormPlot>([mode](FormPlot& f, TextFitRules& r) {
            r.frameClearance = 2;
            r.longest.insert(f.Label1[0], {mode == 90 ? QStringLiteral("HP-GL") : LongFolder});
            r.longest.insert(f.Label1[4], {QStringLiteral("0.025mmｽﾃｯﾌﾟ")});
        });
    }
    EditMode = 99;
    shared::testing::WalkSharedDrawingDialogs(*this);

    EXPECT_TRUE(clipped.isEmpty()) << Describe(clipped).toStdString();
    EXPECT_GE(walked.size(), 40);
}

}  // namespace
}  // namespace design::testing
