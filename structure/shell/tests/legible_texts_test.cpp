// Every text of every window of the structural program can be read whole:
// the main window at its default size and at a 1024 x 768 screen, and each
// palette, dialog and drawing window as the program opens it.
#include "base/run_error.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "shared/env_settings.h"
#include "shared/file_names.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/testing/text_fit.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/testing/chooser_longest.h"
#include "shared/ui/testing/drawing_dialogs.h"
#include "structure/columns/fork_hasir2.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/palettes.h"
#include "structure/master_data/master_dialogs.h"
#include "structure/master_data/master_rules.h"
#include "structure/output/fork_plot.h"
#include "structure/shell/fork_prset.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/storage/fork_file.h"
#include "structure/takeoff/fork_suryo.h"
#include "structure/takeoff/takeoff_windows.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace structure;
using platform::testing::Describe;
using platform::testing::TextFitRules;
using platform::testing::WindowWalker;

namespace {

class StructLegibleTexts : public ::testing::Test, protected WindowWalker {
protected:
    void SetUp() override {
        Hooks() = StructHooks{};
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
        QDir().mkpath(folder.dataPath());
        cutInEveryWindow<shared::DirList>(platform::testing::FolderNames);
        frameClearanceInEveryWindow(1);
        inkOffFrames = true;
        inEveryWindow([this](const QWidget*, TextFitRules& r) {
            r.wholeButtonFrames = true;
            r.textsApart = true;
            r.wholeTitle = ownTitles;
        });
    }
    void TearDown() override {
        main.reset();
        Hooks() = StructHooks{};
        base::SetReporter({});
    }

    // The titles of this program's own windows fit their title bars (the
    // entry dialogs shared with the design program are left out).
    bool ownTitles = true;
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<MDIKForm> main;
};

// The longest material names the name file takes: six characters for a
// species or another material, five for a grade, all full-width.
const QString LongSpecies = QStringLiteral("米栂集成材欅");
const QString LongGrade = QStringLiteral("上小節特選");

// A DXF folder deeper than any frame shows whole.
const QString LongDxfFolder = QStringLiteral("/home/sekkei/ﾃﾞｰﾀ/2026年度/山田様邸 新築工事/構造図面/DXF出力/");

// The settings file with the long DXF folder and the longest plotter step.
void WriteLongSettings() {
    shared::EnvSettings env = shared::ReadEnvSettings();
    env[shared::env::DxfFolder] = LongDxfFolder;
    env[shared::env::Step] = QStringLiteral("0.025");
    shared::WriteEnvSettings(env);
}

// Take-off lists with the largest quantities ("####0.00") and long names.
void WriteLongTakeoffLists() {
    base::TextWriter list;
    list.writeLine({1, QStringLiteral("外部建具1F:玄関･勝手(玄関ドア W1690×H2330)"), QStringLiteral("アルミ樹脂複合 断熱"),
                    QStringLiteral("1690×2330×120"), 99999.99, QStringLiteral("m2")});
    list.writeLine({2, QStringLiteral("外壁面積"), QString(), QString(), 127.3, QStringLiteral("m2")});
    // A fitting's name as the take-off writes it, blanks before its bracket:
    // a cell one pixel short wraps it at a blank and shows "…".
    list.writeLine({4, QStringLiteral("外部建具1F:玄関･勝手(玄関ドア    )"), QString(), QStringLiteral(" 827× 1800"), 1,
                    QStringLiteral("本")});
    list.commit(StructFilePath(QString::fromLatin1(names::ExtTakeoffList2)));
    base::TextWriter work;
    work.writeLine({QStringLiteral("外部建具1F:玄関･勝手(玄関ドア W1690×H2330)"), QStringLiteral("99999.99"), QStringLiteral("m2")});
    work.writeLine({QStringLiteral("外壁材"), QStringLiteral("127.3"), QStringLiteral("m2")});
    work.writeLine({QStringLiteral("外部建具1F:玄関･勝手(玄関ドア    )"), QStringLiteral("1"), QStringLiteral("本")});
    work.commit(base::JoinPath(base::ProgramFolder(), QString::fromUtf8(names::QuantityWorkFile)));
}

TEST_F(StructLegibleTexts, EveryWindowShowsItsTextsWhole) {
    main.reset(KozoMain({folder.dataPath() + "ABC"}));
    ASSERT_TRUE(main);
    WriteLongSettings();
    WriteLongTakeoffLists();
    // The prompt line shows the running command's prompts, which may be
    // longer than the line; it cuts them at its right end like the status
    // line it stands for. The read-outs with their longest values: module,
    // X, Y and T ("#####0" mm), the drawing's name.
    TextFitRules mainRules;
    mainRules.cutByDesign.insert(main->Msg, QStringLiteral("prompt line"));
    mainRules.longest.insert(main->Label2[0], {QStringLiteral("XXXXXX"), QStringLiteral("WWWWWW"), QStringLiteral("MMMMMM")});
    mainRules.longest.insert(main->Label2[1], {QStringLiteral("2010")});
    for (size_t i = 2; i <= 4; ++i) mainRules.longest.insert(main->Label2[i], {QStringLiteral("999999")});
    // The drawing names of the six kinds, on the highest floor (the
    // plumbing plan's name ends without a 図).
    mainRules.longest.insert(main->Label2[5], {QStringLiteral("基礎図"), QStringLiteral("土台伏図"), QStringLiteral(" 5階 柱伏図"),
                                               QStringLiteral("5階 小屋伏図"), QStringLiteral(" 5階 電気設備図"),
                                               QStringLiteral(" 5階 給排水設備")});
    main->show();
    Walk(main.get(), mainRules);
    // The drawing name's box keeps a blank's room after each name: a name
    // that runs up to the box's line reads as cut there (the plumbing plan's
    // "給排水設備", which has no 図, read as if its 図 were cut off).
    {
        QLabel* box = main->Label2[5];
        const QString shown = box->text();
        const auto rendered = [box](const QString& text) {
            box->setText(text);
            QImage img(box->size(), QImage::Format_RGB32);
            img.fill(box->palette().color(box->backgroundRole()));
            box->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            return img;
        };
        const QImage empty = rendered(QString());
        const int blank = box->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        for (const QString& name : mainRules.longest.value(box)) {
            const QImage img = rendered(name);
            int inkRight = -1;
            for (int x = 0; x < img.width(); ++x)
                for (int y = 0; y < img.height(); ++y)
                    if (std::abs(qGray(img.pixel(x, y)) - qGray(empty.pixel(x, y))) > 64) inkRight = x;
            EXPECT_GE(box->contentsRect().right() - inkRight, blank) << name.toStdString();
        }
        box->setText(shown);
    }
    // Each drawing palette beside the plan, at the main window's default
    // size (9315 x 6390 twips), then on a 1024 x 768 screen.
    for (PaletteKind k : {PaletteKind::Kiso, PaletteKind::Dodai, PaletteKind::Hasir, PaletteKind::Koya,
                          PaletteKind::Denki, PaletteKind::Haisui}) {
        main->setWindowState(Qt::WindowNoState);
        main->resize(platform::Px(9315), platform::Px(6390));
        QCoreApplication::processEvents();
        PaletteOpen(k);
        QCoreApplication::processEvents();
        Walk(main.get(), mainRules);
    }
    main->resize(1024, 768);
    Walk(main.get(), mainRules);
    // Each palette on an 800 x 600 screen, where the area scrolls to its foot.
    for (PaletteKind k : {PaletteKind::Kiso, PaletteKind::Dodai, PaletteKind::Hasir, PaletteKind::Koya,
                          PaletteKind::Denki, PaletteKind::Haisui}) {
        main->resize(800, 600);
        QCoreApplication::processEvents();
        PaletteOpen(k);
        QCoreApplication::processEvents();
        Walk(main.get(), mainRules);
    }
    PaletteClose();

    {
        // Pitches and sizes up to four digits; the rebar weights as "15.00".
        ForkKpit kpit;
        kpit.Form_Load();
        TextFitRules r;
        for (int i = 0; i < 12; ++i)
            r.longest.insert(kpit.Text1[size_t(i)], {i >= 10 ? QStringLiteral("15.00") : QStringLiteral("9999")});
        Walk(&kpit, r);
    }
    // The names the boxes take: a species or another material of six
    // characters, a grade of five, all of the widest (full-width) kind.
    OpenWith<ForkZaishu>([](ForkZaishu& f, TextFitRules& r) {
        for (size_t i = 0; i < f.Text1.size(); ++i)
            r.longest.insert(f.Text1[i], {i >= 10 && i < 24 ? LongGrade : LongSpecies});
    });
    {
        // Each member's material with the longest species and grade, its
        // sizes of four digits.
        const QString material = master::MaterialText(LongSpecies, LongGrade);
        ForkZaiset zaiset;
        zaiset.Form_Load();
        TextFitRules r;
        for (int i = 0; i < master::MemberCount; ++i) {
            r.longest.insert(zaiset.Label2[size_t(i)], {material});
            r.longest.insert(zaiset.Text1[size_t(i)], {QStringLiteral("9999")});
            r.longest.insert(zaiset.Text2[size_t(i)], {QStringLiteral("9999")});
        }
        Walk(&zaiset, r);
        for (int member = 1; member <= 3; ++member) {
            ForkZaisen zaisen(&zaiset, member, master::MemberCaption(member), material);
            zaisen.Form_Load();
            TextFitRules zr;
            zr.longest.insert(zaisen.Label3, {material});
            zr.longest.insert(zaisen.Combo1, {material});
            Walk(&zaisen, zr);
        }
    }
    {
        // As the main window's menu opens it. The folder boxes hold paths of
        // any length; the user scrolls them.
        ForkPRset* prset = ShowForkPRset(main.get());
        ASSERT_TRUE(prset);
        TextFitRules r;
        for (QLineEdit* box : {prset->Text1, prset->Text2, prset->Text3}) r.cutByDesign.insert(box, QStringLiteral("folder path"));
        Walk(prset, r);
        delete prset;
    }
    Open<ForkSuryo>();
    // The areas as "####0.0" of the largest tenths a record holds, the
    // ceiling height of four digits.
    OpenWith<ForkYGsu>([](ForkYGsu& f, TextFitRules& r) {
        for (QLineEdit* box : f.Text1) r.longest.insert(box, {QStringLiteral("3276.7")});
        r.longest.insert(f.Text2, {QStringLiteral("9999")});
    });
    Open<ForkShu>();
    Open<ForkHirosu>();
    // The layout window in plotter mode and in DXF mode, as the main window opens it.
    // (The output commands hide the start panel before they open it; the
    // main window stays on the 800 x 600 screen.)
    for (int state : {90, 91}) {
        main->ShowButtonPanel(false);
        OpenLayoutWindow(state);
        ForkPlot* plot = PlotWindow();
        ASSERT_TRUE(plot);
        QCoreApplication::processEvents();
        // A deep DXF folder: its last two names whole, clear of its box.
        TextFitRules r;
        r.longest.insert(plot->Label1[0], {QStringLiteral("/home/sekkei/ﾃﾞｰﾀ/2026年度/山田様邸 新築工事/DXF出力/")});
        Walk(plot, r);
    }
    {
        ForkFile file;
        file.Form_Load();
        TextFitRules r;
        r.cutByDesign.insert(file.Text1, QStringLiteral("folder path"));
        // The cells with the longest texts a project index gives them.
        shared::testing::ChooserLongestTexts(file, r, true);
        Walk(&file, r);
    }
    for (PaletteKind k : {PaletteKind::Kiso, PaletteKind::Dodai, PaletteKind::Hasir, PaletteKind::Koya,
                          PaletteKind::Denki, PaletteKind::Haisui})
        Open<ForkPalette>(k);
    {
        // The species page with the ten species names of the material name
        // file at their longest: the first ten bytes of the name, five
        // full-width characters.
        for (int k = 2; k <= 11; ++k) StructStringTable(k) = LongSpecies.left(5);
        Open<ForkHasir2>();
        for (int k = 2; k <= 11; ++k) StructStringTable(k).clear();
    }
    Open<ForkSakuz>();
    ownTitles = false;
    shared::testing::WalkSharedDrawingDialogs(*this);

    EXPECT_TRUE(clipped.isEmpty()) << Describe(clipped).toStdString();
    EXPECT_GE(walked.size(), 25);
}

}  // namespace
