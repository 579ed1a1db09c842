// Room allocation through its input procedure, its palette, the step-count
// dialog and the plan files: picks as the plan window hands them over.
#include "design/rooms/form_dansu.h"
#include "design/rooms/form_heya.h"
#include "design/rooms/heya_input.h"
#include "design/rooms/room_rules.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/project/zumen_load.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/picks.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "shared/dialog_value.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <array>

namespace design {
namespace {

class HeyaInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        ModuleSize = 1820;
        ProjectSettings(8) = 105;
        CurrentFloor = 1;
        EditMode = 1;
        HeyaValues = {};
        errors.clear();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override { base::SetReporter({}); }

    // One completed pick of `tool`: points in canvas units, the last one is the cursor.
    static void Pick(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
        testing::SetPicks(tool, style, points);
        PickState.pickStep = 0;
        HeyaInput();
    }
    static RoomRow Row(int i, int floor = 1) {
        RoomRow r{};
        for (int k = 0; k < 8; ++k) r[k] = RoomTable(k + 1, floor, i);
        return r;
    }
    static int Rooms() { return RoomNext(1) - 1; }
    static int Elems() { return SymbolElementNext(1, 1) - 1; }

    QList<int> errors;
};

TEST_F(HeyaInputTest, PicksRoomsMarksAndLabels) {
    platform::ScriptedMsgBoxes boxes;
    // A box of 5 x 5 plan units beeps; 6 x 1 is taken.
    Pick(1, 2, {{10, 10}, {10.5f, 10.5f}});
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(Rooms(), 0);
    Pick(1, 2, {{10, 10}, {10.6f, 10.1f}});
    EXPECT_EQ(Rooms(), 1);
    EXPECT_EQ(Row(1), (RoomRow{100, 100, 106, 101, 3, 0, 0, 0}));
    // Corners are ordered; a closet gets its cross in the inner box and its label.
    Pick(3, 2, {{196, 196}, {100, 100}});
    ASSERT_EQ(Rooms(), 2);
    EXPECT_EQ(Row(2), (RoomRow{1000, 1000, 1960, 1960, 1, 0, 0, 0}));
    ASSERT_EQ(Elems(), 4);
    EXPECT_EQ(SymbolElementTable(1, 1, 1), 1028);
    EXPECT_EQ(SymbolElementTable(5, 1, 2), 1);
    EXPECT_EQ(SymbolElementTable(5, 1, 3), 9);
    // A triangular closet: type 1, code 10000, no cross, no label.
    Pick(3, 3, {{300, 100}, {400, 100}, {300, 200}});
    EXPECT_EQ(Row(3), (RoomRow{3000, 1000, 4000, 1000, 1, 3000, 2000, 10000}));
    EXPECT_EQ(Elems(), 4);
    // A board floor, a void and a veranda with their marks; "なし" writes no label.
    HeyaValues.labelOn = false;
    Pick(14, 2, {{500, 100}, {548, 128}});
    EXPECT_EQ(Elems(), 6);
    Pick(13, 2, {{600, 100}, {696, 196}});
    EXPECT_EQ(SymbolElementTable(5, 1, Elems()), 2);
    Pick(16, 2, {{700, 100}, {796, 148}});
    EXPECT_EQ(Elems(), 12);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(PickState.pickStep, 0);
}

TEST_F(HeyaInputTest, RefusalsStoreNothing) {
    platform::ScriptedMsgBoxes boxes;
    Pick(1, 2, {{100, 100}, {196, 196}});
    // Overlap: message, nothing stored.
    Pick(2, 2, {{195.9f, 100}, {300, 196}});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(RoomOverlapMessage));
    EXPECT_EQ(boxes.shown()[0].title, "室名設定");
    EXPECT_EQ(Rooms(), 1);
    // A bay window is not checked.
    Pick(18, 2, {{150, 150}, {250, 250}});
    EXPECT_EQ(Rooms(), 2);
    // A Japanese room whose joints and label do not fit: nothing at all.
    const int elems = Elems();
    SymbolElementNext(1, 1) = 4500;
    Pick(0, 2, {{400, 100}, {496, 196}});
    EXPECT_EQ(Rooms(), 2);
    EXPECT_EQ(SymbolElementNext(1, 1), 4500);
    EXPECT_EQ(boxes.shown().last().text, QString::fromUtf8(RoomFullMessage));
    SymbolElementNext(1, 1) = int16_t(elems + 1);
    // Room 1000 is stored, 1001 refused.
    RoomNext(1) = 1000;
    HeyaValues.labelOn = false;
    Pick(1, 2, {{600, 100}, {696, 196}});
    EXPECT_EQ(RoomNext(1), 1001);
    Pick(1, 2, {{700, 100}, {796, 196}});
    EXPECT_EQ(RoomNext(1), 1001);
    EXPECT_EQ(boxes.shown().last().text, QString::fromUtf8(RoomFullMessage));
}

// Room allocation on the new-user house marks the drawing in hand as its
// own (DrawingKind 2) at every pick, a refused one included, and stores its
// room beside the rooms the user made.
TEST_F(HeyaInputTest, EveryPickMarksTheDrawingKind) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(DrawingKind, 0);
    const int rooms = Rooms();
    ASSERT_GT(rooms, 0);
    platform::ScriptedMsgBoxes boxes;
    Pick(1, 2, {{400, 100}, {400.5f, 100.5f}});  // too small: a beep
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(DrawingKind, 2);
    DrawingKind = 0;
    Pick(1, 2, {{400, 100}, {460, 150}});  // a 洋室 east of the house
    EXPECT_EQ(Rooms(), rooms + 1);
    EXPECT_EQ(DrawingKind, 2);
    EXPECT_TRUE(errors.isEmpty());
}

// The rows after the stairwell in the hand-entered house's floor 1 are the
// treads of its straight stair, not rooms: the stairs command writes exactly
// these rows for the user's three picks and the thirteen steps chosen in the
// step-count dialog, each tread coded with its step number in the signs.
TEST_F(HeyaInputTest, HandEnteredStairRowsAreItsTreads) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("HOUSE1");
    ZumenLoad();
    ASSERT_EQ(Rooms(), 18);
    ASSERT_EQ(Row(5), (RoomRow{-160, 2790, 320, 4230, 12, 0, 0, 0}));
    const StairsPlan plan = PlanStairs({-160, 4230}, {320, 4230}, {320, 2790}, 0, 1,
                                       StairsInsetOf(ProjectSettings(8), ModuleSize), [](int) { return 13; });
    ASSERT_EQ(plan.rows.size(), 14u);
    for (int i = 5; i <= 18; ++i) EXPECT_EQ(Row(i), plan.rows[i - 5]) << "row " << i;
    EXPECT_EQ(Row(6), (RoomRow{284, 14230, -9876, -14230, -9876, -14119, -10284, 14119}));
    for (int i = 6; i <= 18; ++i) {
        EXPECT_GT(std::abs(Row(i)[4]), 100) << "row " << i;
        EXPECT_EQ(TreadStep(Row(i)), i - 5) << "row " << i;
    }
}

TEST_F(HeyaInputTest, NumberingAndDeletion) {
    platform::ScriptedMsgBoxes boxes;
    HeyaValues.labelOn = false;
    Pick(1, 2, {{100, 100}, {196, 196}});
    Pick(18, 2, {{190, 120}, {220, 150}});
    HeyaValues.roomNumberIndex = 23;
    const int beeps = boxes.beeps();
    Pick(27, 0, {{193, 130}});
    EXPECT_EQ(boxes.beeps(), beeps + 2);
    EXPECT_EQ(RoomTable(8, 1, 1), 35);
    EXPECT_EQ(RoomTable(8, 1, 2), 35);
    // Deleting an empty box only beeps; deleting with remainders that do not fit changes nothing.
    const int b2 = boxes.beeps();
    Pick(26, 2, {{400, 400}, {500, 500}});
    EXPECT_EQ(boxes.beeps(), b2 + 1);
    RoomCommand line;
    line.elems.push_back({900, 1500, 2500, 1500, 1});
    StoreCommand(1, line);
    const int16_t next = SymbolElementNext(1, 1);
    SymbolElementNext(1, 1) = 4501;
    Pick(26, 2, {{95, 95}, {230, 230}});
    EXPECT_EQ(RoomTable(5, 1, 1), 3);
    EXPECT_EQ(boxes.shown().last().text, QString::fromUtf8(RoomFullMessage));
    SymbolElementNext(1, 1) = next;
    Pick(26, 2, {{95, 95}, {230, 230}});
    EXPECT_EQ(RoomTable(5, 1, 1), 0);
    EXPECT_EQ(RoomTable(5, 1, 2), 0);
    EXPECT_EQ(SymbolElementTable(3, 1, next - 1), 950);
}

TEST_F(HeyaInputTest, PromptsAndPalette) {
    EXPECT_EQ(HeyaPrompt(5, 2, 1), "室名設定領域の対角の終点を指示して下さい。");
    EXPECT_EQ(HeyaPrompt(5, 3, 2), "室名設定領域の３点目を指示して下さい。");
    EXPECT_EQ(HeyaPrompt(21, 3, 2), "階段領域の対角の３点目を指示して下さい。");
    EXPECT_EQ(HeyaPrompt(26, 2, 0), "削除する領域の対角の始点を指示して下さい。");
    EXPECT_EQ(HeyaPrompt(27, 0, 0), "室番設定する部屋を指示して下さい。");

    FormHeya palette;
    EXPECT_EQ(HeyaPalette(), &palette);
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 2);
    EXPECT_EQ(palette.Combo1->count(), 20);
    EXPECT_EQ(palette.Combo3->count(), 73);
    EXPECT_EQ(palette.Combo3->itemText(23), "Ｃ５");
    palette.Combo1->setCurrentIndex(5);
    palette.Combo1_Click();
    EXPECT_EQ(PickState.subCommand, 5);
    palette.Option2[1]->click();
    EXPECT_EQ(PickState.pickStyle, 3);
    // A stairs kind changes nothing until "階段設定" is chosen.
    palette.Options4->setValue(2, true);
    EXPECT_EQ(PickState.subCommand, 5);
    palette.Options1->setValue(1, true);
    EXPECT_EQ(PickState.subCommand, 22);
    EXPECT_EQ(PickState.pickStyle, 3);
    palette.Options1->setValue(2, true);
    EXPECT_EQ(PickState.subCommand, 26);
    EXPECT_EQ(PickState.pickStyle, 2);
    // "三角" while deleting goes back to the room kind.
    palette.Option2[1]->click();
    EXPECT_EQ(PickState.subCommand, 5);
    EXPECT_TRUE(palette.Option1[0]->isChecked());
    palette.Options1->setValue(3, true);
    EXPECT_EQ(PickState.subCommand, 27);
    EXPECT_EQ(PickState.pickStyle, 0);
    EXPECT_TRUE(PlanSwitches.roomCodeOption);
    // The palette keeps the values of the input procedure current.
    palette.Option3[1]->setChecked(true);
    palette.Combo2->setCurrentIndex(1);
    palette.Text1->setText("3");
    palette.Combo3->setCurrentIndex(23);
    EXPECT_FALSE(HeyaValues.labelOn);
    EXPECT_EQ(HeyaValues.direction, 1);
    EXPECT_EQ(HeyaValues.firstStepText, "3");
    EXPECT_EQ(HeyaValues.roomNumberIndex, 23);
}

TEST_F(HeyaInputTest, StepCountDialog) {
    struct Case {
        const char* typed;
        int boxes;
        const char* result;
    } cases[] = {{"19", 0, " 19"}, {"20", 1, " 5"}, {"0", 1, " 5"}, {"7.5", 0, " 8"}, {"6.5", 0, " 6"}};
    for (const Case& c : cases) {
        platform::ScriptedMsgBoxes boxes;
        platform::ScriptedDialogs dialogs;
        shared::DialogValue = " 5";
        QString shownText;
        dialogs.onShow([&](QDialog& d) {
            auto& f = static_cast<FormDansu&>(d);
            shownText = f.Text1->text();
            f.Text1->setText(QString::fromUtf8(c.typed));
            f.Command1->click();
        });
        FormDansu dialog;
        platform::ShowModal(dialog);
        EXPECT_EQ(shownText, " 5");
        EXPECT_EQ(boxes.shown().size(), c.boxes) << c.typed;
        if (c.boxes) {
            EXPECT_EQ(boxes.shown()[0].text, "正しく入れて下さい。");
            EXPECT_EQ(boxes.shown()[0].title, "入力範囲確認");
            EXPECT_EQ(dialog.Text1->text(), " 5");
        }
        EXPECT_EQ(shared::DialogValue, QString::fromUtf8(c.result)) << c.typed;
    }
}

TEST_F(HeyaInputTest, StairsThroughTheDialog) {
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.onShow([](QDialog& d) {
        auto& f = static_cast<FormDansu&>(d);
        EXPECT_EQ(f.Text1->text(), " 5");
        f.Command1->click();
    });
    HeyaValues.firstStepText = "3";
    HeyaValues.direction = 1;
    Pick(20, 3, {{100, 100}, {100, 200}, {160, 190}});
    EXPECT_EQ(dialogs.shownTitles(), QStringList{"段数確認"});
    ASSERT_EQ(Rooms(), 6);
    EXPECT_EQ(Row(1), (RoomRow{1000, 1000, 1600, 2000, 12, 0, 0, 0}));
    for (int j = 2; j <= 6; ++j) {
        EXPECT_LT(Row(j)[1], 0);
        EXPECT_EQ(TreadStep(Row(j)), 3 + j - 2);
    }
    // Tool 25 makes one tread, without the dialog, however thin the flight;
    // picks too close end silently.
    const int beeps = boxes.beeps();
    Pick(25, 3, {{300, 100}, {300, 200}, {300.5f, 300}});
    EXPECT_EQ(Rooms(), 8);
    Pick(25, 3, {{300, 100}, {301, 101}, {400, 300}});
    EXPECT_EQ(Rooms(), 8);
    EXPECT_EQ(boxes.beeps(), beeps);
    EXPECT_EQ(dialogs.shownTitles().size(), 1);
    // A winder square.
    Pick(21, 3, {{300, 100}, {300, 200}, {400, 150}});
    EXPECT_EQ(Rooms(), 12);
    // A tread beyond the coding range is an overflow; nothing of the stairs is stored.
    Pick(25, 3, {{2000, 2000}, {2000, 2300}, {2300, 2150}});
    EXPECT_EQ(Rooms(), 12);
    EXPECT_EQ(errors, QList<int>{6});
}

// A 和室 of six mats, a 洋室 and two stairs entered by picks and saved; an
// independent reader decodes rooms, labels and treads from the plan file,
// and the redrawn plan shows the joints inside the room's colour.
TEST_F(HeyaInputTest, SavedRoomsDecodeAndDraw) {
    testing_support::TempProgramFolder tp;
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("RM");
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.onShow([](QDialog& d) { static_cast<FormDansu&>(d).Command1->click(); });
    Pick(0, 2, {{48, 48}, {192, 240}});    // 1.5 x 2 modules: six mats
    Pick(1, 2, {{192, 48}, {384, 240}});   // 洋室
    Pick(20, 3, {{48, 240}, {48, 336}, {120, 300}});
    Pick(22, 3, {{192, 240}, {192, 336}, {288, 290}});
    ASSERT_TRUE(errors.isEmpty());
    EXPECT_EQ(Elems(), 5 + 2 + 2);

    QStringList expect;
    QStringList labels;
    for (int i = 1; i < RoomNext(1); ++i) {
        const RoomRow r = Row(i);
        if (std::abs(r[4]) > 100) {
            int p[8] = {r[0]};
            for (int k = 1; k < 8; ++k) p[k] = std::abs(r[k]) - 10000;
            expect << QString("tread %1 up %2,%3 %4,%5 %6,%7 %8,%9")
                          .arg(TreadStep(r)).arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).arg(p[4]).arg(p[5]).arg(p[6]).arg(p[7]);
        } else if (r[7] >= 10000) {
            expect << QString("triangle %1 %2,%3 %4,%5 %6,%7 number %8")
                          .arg(r[4]).arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(r[5]).arg(r[6]).arg(r[7] % 10000);
        } else {
            expect << QString("box %1 %2,%3 %4,%5 number %6").arg(r[4]).arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(r[7]);
        }
    }
    for (int i = 1; i < SymbolElementNext(1, 1); ++i)
        if (SymbolElementTable(5, 1, i) == 9)
            labels << QString("char %1,%2 %3 %4")
                          .arg(SymbolElementTable(1, 1, i))
                          .arg(SymbolElementTable(2, 1, i))
                          .arg(SymbolElementTable(3, 1, i))
                          .arg(base::FromSjisCode(SymbolElementTable(4, 1, i)));
    expect.sort();
    labels.sort();
    expect += labels;
    EXPECT_TRUE(expect.contains("char 1050,1514 0 和"));
    EXPECT_TRUE(expect.contains("char 1050,1514 1 室"));

    DrawingKind = 100;
    ZumenSave();
    const QString py = QStandardPaths::findExecutable("python3");
    if (py.isEmpty()) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start(py, {testing_support::SourceFile("design/project/tests/decode_plan.py"), "--rooms",
                    tp.dataPath() + "RM.M1", "1"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    QStringList got;
    for (const QByteArray& l : proc.readAllStandardOutput().trimmed().split('\n')) got << QString::fromUtf8(l).trimmed();
    EXPECT_EQ(got.size(), 17);  // 2 rooms, 2 stairwells, 9 treads, 4 characters
    EXPECT_EQ(got, expect);

    // The redraw: the joint at x = 1/3 of the inner box crosses the room's fill.
    platform::Canvas cv(600, 400);
    cv.Scale(0, 0, 600, 400);
    PickState.subCommand = 0;
    PlanReDsp(cv);
    const QImage img = cv.image();
    const QRgb fill = img.pixel(60, 60);
    const int jointX = base::CInt((480 + 28 + (1384 / 3.0)) / 10.0);  // inner box 508..1892
    EXPECT_NE(img.pixel(jointX, 100), fill);
    EXPECT_EQ(img.pixel(jointX - 3, 100), fill);
    EXPECT_EQ(img.pixel(jointX + 3, 100), fill);
}

}  // namespace
}  // namespace design
