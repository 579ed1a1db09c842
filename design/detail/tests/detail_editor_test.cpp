// The detail editor put into the program: "矩計詳細図作成" builds a new
// section detail in "矩計詳細新規作成", "平面詳細図作成" opens a stored plan
// detail; both are edited with the palette on the drawing window, the plan
// detail floor by floor, and "保存して作図終了" saves them; the saved files
// are read back by the loader and by an independent decoder.
#include "design/detail/detail_editor.h"
#include "design/detail/detail_input.h"
#include "design/detail/detail_palette.h"

#include "base/bytes.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/zoom.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/zumen_load.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/symbols/form_muhs.h"
#include "design/testing/entry_answer.h"
#include "design/testing/sakuz_click.h"
#include "platform/canvas.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"
#include "shared/entry_dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <array>
#include <vector>

namespace design::testing {
namespace {

using Elem = std::array<int, 5>;
using Sheets = std::vector<std::vector<Elem>>;

// The elements of each sheet that are not deleted.
Sheets Live(int sheets) {
    Sheets out(static_cast<size_t>(sheets));
    for (int s = 1; s <= sheets; ++s)
        for (int i = 1; i < FaceNext(s); ++i) {
            if (FaceDrawingTable(s, 5, i) <= 0) continue;
            Elem e{};
            for (int k = 0; k < 5; ++k) e[k] = FaceDrawingTable(s, k + 1, i);
            out[s - 1].push_back(e);
        }
    return out;
}

// The decoder's listing of the live elements (kind above 0).
QString Listing(const Sheets& sheets, int p1, int p2) {
    QString out = QStringLiteral("params %1 %2\n").arg(p1).arg(p2);
    for (size_t s = 0; s < sheets.size(); ++s) {
        QStringList lines;
        for (const Elem& e : sheets[s])
            if (e[4] > 0) lines << QStringLiteral("%1 %2 %3 %4 %5").arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3]).arg(e[4]);
        out += QStringLiteral("face %1 %2\n").arg(s + 1).arg(lines.size());
        for (const QString& l : lines) out += l + QStringLiteral("\n");
    }
    return out;
}

QString Decoded(const QString& path, int faces) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/detail/tests/decode_details.py")), path,
              QString::number(faces)});
    EXPECT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput());
}

// "MUHSDAT.tlk" with symbol 1: a frame of 400 x 200, its insertion point
// and one line along its top edge.
QByteArray DetailLibrary() {
    QByteArray bytes(256 * 17, '\0');
    const int16_t v[3][5] = {{1000, 1000, 1400, 1200, 1}, {1100, 1050, 0, 0, 1}, {1000, 1000, 1400, 1000, 1}};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 5; ++k) base::PutI16(bytes, 11 * 256 + j * 10 + k * 2, v[j][k]);
    return bytes;
}

class DetailEditor : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("DT1")));
        SnapPitch = 7;
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        PlanDetailNew = nullptr;
        SnapPitch = 1;
        ShellTest::TearDown();
    }
    void click(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }
    void answer(const QString& text) {
        design::testing::AnswerEntry(dialogs, text);
    }
    void copyParts(const QStringList& codes) {
        QDir().mkpath(folder.file(QStringLiteral("RSTBL")));
        for (const QString& c : codes)
            ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QStringLiteral("RSTBL/") + c + ".R",
                                    folder.file(QStringLiteral("RSTBL/") + c + ".R")));
    }
    void saveAndReopen(int sheets, const QString& ext, void (MDIHForm::*menu)()) {
        const Sheets before = Live(sheets);
        const QString path = folder.dataPath() + QStringLiteral("DT1") + ext;
        boxes.answer(platform::MsgResult::Yes);  // "保存確認"
        main->Fmenu12_Click();
        EXPECT_EQ(EditMode, 99);
        EXPECT_TRUE(main->StartPanelShown());
        EXPECT_FALSE(DetailPalette());
        EXPECT_EQ(Decoded(path, sheets), Listing(before, 10, 1820));
        // Opened again through the menu, keeping the stored drawing.
        boxes.answer(platform::MsgResult::No);
        (main.get()->*menu)();
        EXPECT_EQ(DrawingKind, 3);
        ASSERT_TRUE(DetailPalette());
        EXPECT_EQ(Live(sheets), before);
    }
};

// A new section detail with every part shipped (its roof included), on an
// 800 x 600 screen, opens with the whole section in view: the roof's top is not under the window's top
// edge (it was cut off until 全体), nor its foot under the bottom edge.
TEST_F(DetailEditor, NewSectionDetailOpensWithTheWholeSectionInView) {
    QDir().mkpath(folder.file(QStringLiteral("RSTBL")));
    const QString parts = testing_support::BuildProgramFolder() + QStringLiteral("RSTBL/");
    for (const QString& f : QDir(parts).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(parts + f, folder.file(QStringLiteral("RSTBL/") + f)));
    // The main window as on an 800 x 600 screen; a 3寸 roof.
    main->show();
    main->setWindowState(Qt::WindowNoState);
    main->resize(800, 600);
    QCoreApplication::processEvents();
    dialogs.onShow([](QDialog& d) {
        auto& f = dynamic_cast<FormRSnew&>(d);
        f.Combo3->setCurrentIndex(1);
        f.Command1->click();
    });
    main->Fmenu112_Click();
    ASSERT_EQ(EditMode, 21);
    FormSakuz* form = SakuzWindow();
    ASSERT_TRUE(form);
    // The part of the canvas the window shows, in the drawing's units.
    const platform::Canvas& c = form->canvas();
    const double perTw = c.ScaleHeight() / form->CanvasHeightTw();
    const double shownTop = c.ScaleTop() + (0 - form->CanvasTopTw()) * perTw;
    const double shownBottom = c.ScaleTop() + (form->WindowHeightTw() - form->CanvasTopTw()) * perTw;
    double top = 1e9, bottom = -1e9;
    for (int i = 1; i < FaceNext(1); ++i) {
        if (FaceDrawingTable(1, 5, i) == 0) continue;
        top = std::min(top, FaceDrawingTable(1, 2, i) / 10.0);
        bottom = std::max(bottom, FaceDrawingTable(1, 2, i) / 10.0);
    }
    ASSERT_LT(top, -70) << "the roof above the floor line";
    EXPECT_GE(top, shownTop);
    EXPECT_LE(bottom, shownBottom);
}

TEST_F(DetailEditor, NewSectionDetailBuiltEditedAndSaved) {
    copyParts({QStringLiteral("Y000"), QStringLiteral("F2000"), QStringLiteral("F1000")});
    QStringList lists;
    dialogs.onShow([&lists](QDialog& d) {
        auto& f = dynamic_cast<FormRSnew&>(d);
        for (platform::CodeCombo* c : {f.Combo1, f.Combo5, f.Combo7}) lists << c->currentText();
        f.Command1->click();
    });
    main->Fmenu112_Click();
    ASSERT_EQ(dialogs.shownTitles(), QStringList{QStringLiteral("矩計詳細新規作成")});
    EXPECT_EQ(lists, (QStringList{QStringLiteral("総２階"), QStringLiteral("600mm"), QStringLiteral("600mm")}));
    EXPECT_EQ(EditMode, 21);
    FormHSsk* p = DetailPalette();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->Option1[9]->isHidden());
    EXPECT_FALSE(main->Vmenu2->isEnabled());
    EXPECT_EQ(main->Readout(5), QString());
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 2);
    const int built = FaceNext(1) - 1;
    EXPECT_GT(built, 10);
    DetMsg();
    EXPECT_EQ(main->Prompt(), QStringLiteral("◎表示領域の対角の始点を指示して下さい。"));

    p->Options1->setValue(2, true);  // horizontal hatching, 100 mm
    click(100, 100), click(140, 130);
    p->Options1->setValue(3, true);
    answer(QStringLiteral("AB"));
    click(150, 200);
    p->Options1->setValue(4, true);
    answer(QString());
    click(96, 300), click(192, 300), click(144, 320);
    const int added = FaceNext(1) - 1 - built;
    EXPECT_EQ(added, 4 + 2 + 6);  // 4 hatch lines (53 tenths apart in 300), text, dimension
    // A range deleted: the text goes.
    p->Options1->setValue(7, true);
    click(140, 190), click(170, 210);
    EXPECT_EQ(FaceDrawingTable(1, 5, built + 6), 0);
    // 上階へ移動 does nothing in the section detail.
    main->Vmenu2_Click();
    EXPECT_EQ(CurrentFloor, 1);
    saveAndReopen(1, QStringLiteral(".RS"), &MDIHForm::Fmenu112_Click);
}

TEST_F(DetailEditor, SectionDetailAbandoned) {
    dialogs.onShow([](QDialog& d) { dynamic_cast<FormRSnew&>(d).Command2->click(); });
    main->Fmenu112_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_FALSE(DetailPalette());
    EXPECT_FALSE(QFile::exists(folder.dataPath() + QStringLiteral("DT1.RS")));
}

TEST_F(DetailEditor, StoredPlanDetailEditedFloorByFloor) {
    ProjectSettings(9) = 2;
    // A stored plan detail: one line on each of two floors.
    using B = base::Bounds;
    DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
    DrawingParams(1, 1) = 10;
    DrawingParams(1, 2) = 1820;
    ShapeDetailTable(false);
    for (int s = 1; s <= 2; ++s) {
        CurrentFloor = static_cast<int16_t>(s);
        DetLineTool(3, 0, 100 * s, 1000, 100 * s);
    }
    DrawingExtents ext{};
    std::array<int16_t, 11> ends{};
    MenExtent(5, ext);
    MenWrite(folder.dataPath() + QStringLiteral("DT1.HS"), FaceCountOfKind(11), ext, ends);
    testing_support::WriteAll(folder.file(QStringLiteral("MUHSDAT.tlk")), DetailLibrary());

    boxes.answer(platform::MsgResult::No);
    main->Fmenu111_Click();
    ASSERT_GE(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("新規作成しますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("平面詳細図作成"));
    EXPECT_EQ(EditMode, 20);
    EXPECT_EQ(main->Readout(5), QStringLiteral(" 1階"));
    EXPECT_TRUE(main->Vmenu2->isEnabled());
    FormHSsk* p = DetailPalette();
    ASSERT_TRUE(p);

    main->Vmenu2_Click();
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_EQ(main->Readout(5), QStringLiteral(" 2階 "));
    main->Vmenu2_Click();  // the top floor: nothing
    EXPECT_EQ(CurrentFloor, 2);
    p->Options1->setValue(1, true);  // solid line
    click(10, 10), click(50, 10);
    EXPECT_EQ(FaceNext(2), 3);

    // The registered symbol: chosen, footprint, placed with replace-copy.
    p->Label3->setText(QStringLiteral("01ﾏﾄﾞ"));
    DetailValues.symbolLabel = p->Label3->text();
    p->Options1->setValue(9, true);
    EXPECT_EQ(PickState.subCommand, 19);
    EXPECT_EQ(PickState.pickStyle, 5);
    EXPECT_EQ(PickState.x[2], 30.0f);
    boxes.answer(platform::MsgResult::Yes);
    click(100, 100);
    EXPECT_EQ(FaceNext(2), 4);
    EXPECT_EQ(FaceDrawingTable(2, 1, 3), 900);
    EXPECT_EQ(FaceDrawingTable(2, 2, 3), 950);

    main->Vmenu3_Click();
    EXPECT_EQ(CurrentFloor, 1);
    saveAndReopen(5, QStringLiteral(".HS"), &MDIHForm::Fmenu111_Click);
}

TEST_F(DetailEditor, SymbolChosenInTheChooserWithItsTurn) {
    using B = base::Bounds;
    DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
    ShapeDetailTable(false);
    DrawingExtents ext{};
    std::array<int16_t, 11> ends{};
    DetLineTool(3, 0, 0, 100, 0);
    MenExtent(5, ext);
    MenWrite(folder.dataPath() + QStringLiteral("DT1.HS"), FaceCountOfKind(11), ext, ends);
    testing_support::WriteAll(folder.file(QStringLiteral("MUHSDAT.tlk")), DetailLibrary());
    boxes.answer(platform::MsgResult::No);
    main->Fmenu111_Click();
    FormHSsk* p = DetailPalette();
    ASSERT_TRUE(p);
    // No symbol yet: the chooser opens first; "90　度" hands back the turn.
    dialogs.onShow([](QDialog& d) {
        auto& f = dynamic_cast<symbols::FormMuHs&>(d);
        f.Text1->setText(QStringLiteral("01ﾏﾄﾞ"));
        f.Command1[1]->click();
    });
    p->Options1->setValue(9, true);
    EXPECT_EQ(dialogs.shownTitles().size(), 1);
    EXPECT_EQ(p->Label3->text(), QStringLiteral("01ﾏﾄﾞ"));
    EXPECT_EQ(p->Label4->text(), QStringLiteral("90"));
    EXPECT_EQ(PickState.subCommand, 19);
    EXPECT_EQ((std::array<float, 4>{PickState.x[1], PickState.x[2], PickState.y[1], PickState.y[2]}),
              (std::array<float, 4>{5, 15, 30, 10}));
    DetMsg();
    EXPECT_EQ(main->Prompt(), QStringLiteral("◎登録記号の表示領域の 1点目を指示して下さい。"));
    // "作図を中止する" leaves without saving.
    CloseConfirmed = 1;
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
}

TEST_F(DetailEditor, NewPlanDetailWithoutItsGeneratorStaysIdle) {
    EXPECT_TRUE(PlanDetailNew);  // installed with the subsystems
    PlanDetailNew = nullptr;
    main->Fmenu111_Click();  // nothing stored
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    int calls = 0;
    PlanDetailNew = [&] { ++calls; };
    main->Fmenu111_Click();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace design::testing
