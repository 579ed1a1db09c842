// Roof plan input through its input procedure, its prompt, its palette and
// the program's hooks, and a roof entered by picks over a saved house.
#include "design/roof/form_yane.h"
#include "design/roof/install.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/roof/yane_input.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/hex_fixture.h"
#include "design/testing/picks.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "shared/file_names.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <array>

namespace design {
namespace {

using platform::MsgResult;

// Fixture that drives the roof input without windows: each test sets the pick state and cursor,
// calls YaneInput and reads the plan tables. Error numbers reaching the reporter collect in
// errors, and seiri counts how often the pass after added lines runs, so a test can also prove
// that nothing happened.
class YaneInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        EmptyPlanTables();
        ShapePlanTables();
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        YaneWkInit();
        RoofHooks() = RoofToolHooks{};
        RoofHooks().yaneSeiri = [this] { ++seiri; };
        errors.clear();
        // The reporter records the number and answers Leave. A test that ends with
        // errors.isEmpty() therefore shows that no error got past the filter in YaneInput, which
        // swallows Subscript errors before they reach this lambda.
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        // RoofFilesOverTheSmallHouse sets mode 4 again after loading; the other tests rely on this
        // value, and ClickDisp is expected to route to the roof input under it.
        EditMode = 4;
        CurrentFloor = 1;
    }
    void TearDown() override {
        // Both the reporter and the yaneSeiri hook capture this, and both live in program-wide
        // state. They must be dropped here, before the fixture object is destroyed, or a later
        // call would reach a dead object.
        base::SetReporter({});
        RoofHooks() = RoofToolHooks{};
    }
    // One completed pick: points in canvas units, the last one is the cursor.
    void Pick(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
        PickState.pickStep = static_cast<int16_t>(testing::SetPicks(tool, style, points));
        YaneInput();
    }
    // An outline tool: the closed outline, then the reference pick.
    void Face(int tool, std::initializer_list<std::array<float, 2>> outline, std::array<float, 2> ref) {
        Pick(tool, 6, outline);
        // The first YaneInput call only draws the outline and moves the style from 6 to 7; the
        // step must still hold the outline's point count, because the second call reads the
        // corners again. A failed ASSERT leaves this helper only, not the calling test.
        ASSERT_EQ(PickState.pickStyle, 7);
        ASSERT_EQ(PickState.pickStep, static_cast<int>(outline.size()));
        CursorPos.x = ref[0];
        CursorPos.y = ref[1];
        YaneInput();
    }
    // RoofPlanNext holds the next free one-based index, so the number of stored rows is one less:
    // a next index of 5 means 4 lines. The last argument picks the table, 1 for lines, 2 for tiles
    // and 3 for the face number.
    static int Lines() { return RoofPlanNext(1, 1, 1) - 1; }
    static int Tiles() { return RoofPlanNext(1, 1, 2) - 1; }

    QList<int> errors;
    int seiri = 0;
};

// The step counts points already picked, so step 3 asks for the 4th point. The blank before that 4
// is expected and comes from base::Str. In style 7 the step is ignored and the tool decides
// between ridge and eaves.
TEST_F(YaneInputTest, Prompts) {
    struct Case {
        int tool, style, step;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, 0, "◎軒の対角の始点を指示して下さい｡"},
        {0, 2, 1, "◎軒の対角の終点を指示して下さい｡"},
        {2, 1, 1, "◎線の終点を指示して下さい｡"},
        {3, 6, 0, "◎屋根の線の始点を指示して下さい｡"},
        {3, 6, 1, "◎屋根の線の２点目を指示して下さい｡"},
        {3, 6, 3, "◎屋根の線の 4点目を指示して下さい｡"},
        {4, 7, 5, "◎棟の線を指示して下さい｡"},
        {5, 7, 5, "◎軒先の線を指示して下さい｡"},
        {7, 0, 0, "◎設定内容を表示する線を指示して下さい｡"},
        {8, 0, 0, "◎削除する屋根面の線を指示して下さい｡"},
    };
    for (const Case& c : cases) EXPECT_EQ(YanePrompt(c.tool, c.style, c.step), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(YaneInputTest, PickValues) {
    RoofPaletteValues p;
    p.eavesHeight = "3000";
    p.eavesWidth = "600";
    p.pitch = "4.5";
    p.ridgeHeight = "5000";
    // Setting 1 is a base height that RoofValues adds to both height fields: 3000 + 500 gives 3500
    // and 5000 + 500 gives 5500. The pitch field is in tenths, so 4.5 becomes 0.45.
    ProjectSettings(1) = 500;
    RoofPickValues v = RoofValues(p, 3);
    EXPECT_EQ(v.eavesHeightMm, 3500);
    EXPECT_EQ(v.eavesHeightCode, 4304);
    EXPECT_EQ(v.ridgeHeightMm, 5500);
    EXPECT_FLOAT_EQ(v.pitch, 0.45f);
    EXPECT_EQ(v.eavesWidthMm, 600);
    EXPECT_EQ(v.eavesOffset, 320.0f);
    // The ridge and eaves-line tools ignore the width field: they take 1 mm in place of 600, and
    // the offset comes out as 0.
    for (int tool : {4, 5}) {
        v = RoofValues(p, tool);
        EXPECT_EQ(v.eavesWidthMm, 1);
        EXPECT_EQ(v.eavesOffset, 0.0f);
    }
    // An empty field must read as 0 and not raise an error, since the user can click in the
    // drawing while the box is still blank.
    p.eavesWidth = "";
    EXPECT_EQ(RoofValues(p, 1).eavesWidthMm, 0);
}

TEST_F(YaneInputTest, PicksAreOrderedBeforeTheTools) {
    platform::ScriptedMsgBoxes boxes;
    // A box picked from bottom-right to top-left.
    Pick(0, 2, {{300, 200}, {100, 100}});
    ASSERT_EQ(RoofWorkCounters(2), 1);
    // The corners become 1000,1000 and 3000,2000 in tenths of a canvas unit once each axis is
    // sorted. The range then grows outwards by the offset, so its left side is 520 and its lower
    // side 2480.
    EXPECT_EQ(EavesRangeList(1, 1), 1000 - 480);  // palette default: half the module
    EXPECT_EQ(EavesRangeList(4, 1), 2000 + 480);
    // A sketch line picked right to left registers its left end first.
    YaneWkInit();
    Pick(2, 1, {{96, 0}, {0, 0}});
    EXPECT_EQ(RoofSnapPoints()[0], (RoofPoint{0, 0}));
    // A vertical line picked upwards runs top to bottom.
    YaneWkInit();
    Pick(2, 1, {{0, 96}, {0, 0}});
    EXPECT_EQ(RoofSnapPoints()[0], (RoofPoint{0, 0}));
    // An oblique one picked right to left has both ends swapped.
    YaneWkInit();
    // The ends are (960, 0) and (0, 480). Swapping x alone would give a line from (0, 0) to (960,
    // 480), which slopes the other way, so the whole points must change places.
    Pick(2, 1, {{96, 0}, {0, 48}});
    EXPECT_EQ(RoofSnapPoints()[0], (RoofPoint{0, 480}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(YaneInputTest, OutlineToolsInTwoStages) {
    platform::ScriptedMsgBoxes boxes;
    // The outline has five points, the last repeating the first, and yields four lines. The
    // reference pick (48, 0) lies on the first edge.
    Face(3, {{0, 0}, {96, 0}, {96, 48}, {0, 48}, {0, 0}}, {48, 0});
    EXPECT_EQ(Lines(), 4);
    EXPECT_EQ(Tiles(), 9);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 2);
    // Column 7 of a line starts with the face number in the hundreds: 101 here for face 1, then
    // 203 for face 2 and 301 for face 3 below.
    EXPECT_EQ(RoofPlanData.lines(1, 7, 1), 101);
    EXPECT_EQ(seiri, 1);
    // YaneInput clears the flag after the pass has run, so one face gives one pass. The count of 3
    // at the end of the test comes from three separate faces.
    EXPECT_EQ(LinesAddedFlag, 0);
    EXPECT_EQ(PickState.pickStyle, 6);
    EXPECT_EQ(PickState.pickStep, 0);
    // Ridge reference: eaves width 1, the ridge level from the ridge field.
    Face(4, {{0, 96}, {96, 96}, {96, 144}, {0, 144}, {0, 96}}, {48, 96});
    EXPECT_EQ(Lines(), 8);
    EXPECT_EQ(RoofPlanData.lines(1, 7, 5), 203);
    EXPECT_EQ(RoofPlanData.lines(1, 8, 5), 11);
    // A flat roof in one stage.
    Pick(6, 6, {{0, 200}, {96, 200}, {96, 248}, {0, 248}, {0, 200}});
    EXPECT_EQ(Lines(), 12);
    EXPECT_EQ(RoofPlanData.lines(1, 7, 12), 301);
    EXPECT_EQ(PickState.pickStep, 0);
    EXPECT_EQ(seiri, 3);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(YaneInputTest, RefusedFacesChangeNothing) {
    platform::ScriptedMsgBoxes boxes;
    // No room: the message, nothing stored, no pass.
    RoofPlanNext(1, 1, 1) = 297;
    Face(3, {{0, 0}, {96, 0}, {96, 48}, {0, 48}, {0, 0}}, {48, 0});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "データの最大容量に達しましたので、一度保存して終って下さい｡");
    EXPECT_EQ(boxes.shown()[0].title, "屋根伏図入力");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::OK);
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 297);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), 1);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 1);
    EXPECT_EQ(seiri, 0);
    // An outline whose closing click falls within 80 of its last corner: refused.
    RoofPlanNext(1, 1, 1) = 1;
    // This refusal counts as a finished pick: the step goes back to 0 and the style to 6, so the
    // next click starts a new outline. The same shape is then tried with tool 6, which must refuse
    // it too.
    Face(3, {{0, 0}, {96, 0}, {96, 48}, {6, 6}, {0, 0}}, {48, 0});
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(PickState.pickStyle, 6);
    EXPECT_EQ(PickState.pickStep, 0);
    Pick(6, 6, {{0, 0}, {96, 0}, {96, 48}, {6, 6}, {0, 0}});
    EXPECT_EQ(Lines(), 0);
    // A reference pick off every edge: the outline stays for another try.
    Face(3, {{0, 0}, {96, 0}, {96, 48}, {0, 48}, {0, 0}}, {48, 2.5f});
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(PickState.pickStyle, 7);
    EXPECT_EQ(PickState.pickStep, 5);
    EXPECT_EQ(seiri, 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(YaneInputTest, OtherToolsAndPassesThroughHooks) {
    int deleted = 0, shown = 0, tsume = 0;
    RoofPoint box[2];
    // These hooks hold references to locals of this test. They are called only by the picks below,
    // and TearDown removes them before another test can run.
    RoofHooks().naiyoDsp = [&](const RoofPoint& p) { shown = p.x; };
    // The deleting hook itself raises FaceDeletedFlag; YaneInput looks at the flag after the tool
    // has run and then calls yaneTsume. A hook that left the flag at 0 would get no such pass.
    RoofHooks().yaneDel = [&](const RoofPoint&) {
        ++deleted;
        FaceDeletedFlag = 1;
    };
    RoofHooks().yaneTsume = [&] { ++tsume; };
    RoofHooks().oneStep = [&](const RoofPoint& a, const RoofPoint& b, const RoofPickValues&) { box[0] = a, box[1] = b; };
    // Style 0 takes its point from the cursor alone, and 12.3 canvas units become 123 tenths.
    Pick(7, 0, {{12.3f, 0}});
    EXPECT_EQ(shown, 123);
    Pick(8, 0, {{0, 0}});
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(tsume, 1);
    // A style 2 pick reaches the hook already sorted on each axis, so the receiver can count on
    // the first point being the upper left.
    Pick(9, 2, {{96, 96}, {0, 0}});
    EXPECT_EQ(box[0], (RoofPoint{0, 0}));
    EXPECT_EQ(box[1], (RoofPoint{960, 960}));
    Pick(12, 0, {{0, 0}});  // an unknown tool does nothing
    EXPECT_EQ(seiri, 0);
}

// ---- the palette ----------------------------------------------------------------------------

void Type(QLineEdit* box, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}

TEST_F(YaneInputTest, PaletteFields) {
    platform::ScriptedMsgBoxes boxes;
    // Setting 2 belongs to floor 1, as the index is the floor plus one. It supplies the starting
    // eaves height of 2800.
    ProjectSettings(2) = 2800;
    FormYane palette;
    EXPECT_EQ(YanePalette(), &palette);
    EXPECT_EQ(palette.Text1[0]->text(), "2800");
    EXPECT_EQ(palette.Text1[1]->text(), "910");
    EXPECT_EQ(palette.Text1[2]->text(), "4.0");
    EXPECT_EQ(palette.Label3[3]->text(), "0.0");
    EXPECT_TRUE(palette.Text1[3]->isHidden());
    EXPECT_FALSE(palette.Command1->isEnabled());
    EXPECT_EQ(PickState.pickStyle, 2);

    palette.Text1[1]->clear();
    // The width box drops the decimal point while typing, so 2.5 ends up as 25. The pitch box
    // below keeps it.
    Type(palette.Text1[1], "2.5");
    EXPECT_EQ(palette.Text1[1]->text(), "25");
    palette.Text1[2]->clear();
    Type(palette.Text1[2], "2.5");
    EXPECT_EQ(palette.Text1[2]->text(), "2.5");
    palette.Text1_LostFocus(2);
    EXPECT_EQ(palette.Text1[2]->text(), "2.5");

    // Refused: the value put back, a beep, tool 0 selected.
    palette.Options->setValue(2, true);
    ASSERT_EQ(PickState.subCommand, 2);
    const int beeps = boxes.beeps();
    palette.Text1[2]->setText("0.5");
    palette.Text1_LostFocus(2);
    EXPECT_EQ(palette.Text1[2]->text(), "4.0");
    EXPECT_GE(boxes.beeps(), beeps + 1);
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 2);

    struct Case {
        int field;
        const char* typed;
        const char* shown;
    };
    // The rows probe both sides of the upper limits: heights pass at 20000 and fail at 20001, the
    // width passes at 2000 and fails at 2001, and the pitch passes at 16.5 and fails at 17. A
    // refused value returns to its default, and so does an empty height, while an empty width
    // becomes 0.
    const Case cases[] = {
        {1, "", "0"},         {0, "", "2800"},       {3, "", "2800"},   {0, "1500", "1500"},
        {0, "20000", "20000"}, {0, "20001", "2800"}, {2, "16.5", "16.5"}, {2, "17", "4.0"},
        {1, "2000", "2000"},   {1, "2001", "910"},
    };
    for (const Case& c : cases) {
        palette.Text1[c.field]->setText(QString::fromUtf8(c.typed));
        palette.Text1_LostFocus(c.field);
        EXPECT_EQ(palette.Text1[c.field]->text(), QString::fromUtf8(c.shown)) << c.field << " " << c.typed;
    }
    // The floor change writes the heights of the new floor.
    RegisterRoofInput();
    Hooks().ShowRoofEaves(3100);
    EXPECT_EQ(palette.Text1[0]->text(), "3100");
    EXPECT_EQ(palette.Text1[3]->text(), "3100");
    // The pick reads the palette afresh.
    EXPECT_EQ(ReadRoofPalette().eavesHeight, "3100");
    palette.Combo1->setCurrentIndex(1);
    EXPECT_EQ(ReadRoofPalette().tileDirection, 1);
    // RegisterRoofInput fills program-wide registries that TearDown does not touch, so the test
    // has to empty them itself.
    ClearInputProcs();
    ClearSakuzHooks();
    ClearWindows();
    Hooks() = ShellHooks{};
}

TEST_F(YaneInputTest, PaletteTools) {
    platform::ScriptedMsgBoxes boxes;
    FormYane palette;
    struct Case {
        int option, tool, style;
    };
    // Option numbers and tool numbers part from option 4 on: 4, 5 and 6 select tools 7, 8 and 9,
    // because tools 4 to 6 are reached through Combo2.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 3, 6}, Case{4, 7, 0}, Case{5, 8, 0}, Case{6, 9, 2},
                          Case{0, 0, 2}}) {
        palette.Options->setValue(c.option, true);
        EXPECT_EQ(PickState.subCommand, c.tool) << c.option;
        EXPECT_EQ(PickState.pickStyle, c.style) << c.option;
    }
    // An outline in progress stays when its tool is chosen again.
    palette.Options->setValue(3, true);
    // The step is set by hand to stand for three corners already picked. Clicking the same option
    // again must not throw them away.
    PickState.pickStep = 3;
    palette.Option1_Click(3);
    EXPECT_EQ(PickState.pickStep, 3);
    // 棟基準 while tool 7 is current: tool 4, style 6, the ridge field shown.
    palette.Options->setValue(4, true);
    ASSERT_EQ(PickState.subCommand, 7);
    // The index alone is not enough for the test; the handler is called directly. Index 1 selects
    // tool 4 and index 3 tool 6, even though another option was current.
    palette.Combo2->setCurrentIndex(1);
    palette.Combo2_Click();
    EXPECT_EQ(PickState.subCommand, 4);
    EXPECT_EQ(PickState.pickStyle, 6);
    EXPECT_EQ(PickState.pickStep, 0);
    EXPECT_FALSE(palette.Text1[3]->isHidden());
    EXPECT_TRUE(palette.Text1[0]->isHidden());
    EXPECT_EQ(palette.Label1[1]->text(), "棟高");
    // 陸屋根 hides the pitch.
    palette.Combo2->setCurrentIndex(3);
    palette.Combo2_Click();
    EXPECT_EQ(PickState.subCommand, 6);
    EXPECT_TRUE(palette.Text1[2]->isHidden());
}

TEST_F(YaneInputTest, InstalledForEditModeFour) {
    platform::ScriptedMsgBoxes boxes;
    RegisterRoofInput();
    EXPECT_TRUE(HasWindow(QStringLiteral("FormYane")));
    ASSERT_TRUE(Hooks().YaneWkInit);
    // The null canvas lets the point be stored without drawing. The list keeps a fixed size of
    // 100, so unused places hold RoofUnsetPoint and the size cannot tell how many points are set.
    YaneTenAdd({100, 200}, nullptr);
    ASSERT_FALSE(RoofVertices().empty());
    EXPECT_EQ(RoofVertices()[0], QPoint(100, 200));
    EXPECT_EQ(RoofVertices().size(), 100u);
    Hooks().YaneWkInit();
    EXPECT_EQ(RoofVertices()[0], QPoint(RoofUnsetPoint, RoofUnsetPoint));
    PickState.subCommand = 2;
    PickState.pickStyle = 1;
    PickState.x[1] = 0;
    PickState.y[1] = 0;
    CursorPos = {48, 0};
    // The click goes through the general dispatcher and not YaneInput directly. The line's right
    // end arriving as the second vertex, 48 units as 480 tenths, shows that the registration
    // connects the two.
    ClickDisp();
    EXPECT_EQ(RoofVertices()[1], QPoint(480, 0));
    ClearInputProcs();
    ClearSakuzHooks();
    ClearWindows();
    Hooks() = ShellHooks{};
}

// ---- a roof over the small house ------------------------------------------------------------

TEST_F(YaneInputTest, RoofFilesOverTheSmallHouse) {
    testing_support::TempProgramFolder tp;
    const QString data = tp.dataPath();
    testing::WriteSmallHouse(data);
    FolderList(1) = data;
    ProjectCode = QStringLiteral("PLN1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(PlanElementNext(1, 1), 10);
    EditMode = 4;
    // The roof work lists are reset after loading, so the snap points used below come from the
    // range picked here.
    YaneWkInit();
    platform::ScriptedMsgBoxes boxes;
    // The eaves range over the house (the overhang of half a module is 480
    // tenths), then two faces snapped to its points.
    Pick(0, 2, {{0, 0}, {192, 144}});
    ASSERT_EQ(RoofWorkCounters(2), 1);
    // The corners are deliberately one unit or so off, such as (-47, -49), to exercise the snap.
    // The range 0 to 192 by 0 to 144 grows by 48 on each side, so its corner is (-48, -48), stored
    // as -480, -480.
    Face(3, {{-47, -49}, {239, -48}, {241, 72}, {-48, 71}, {-47, -49}}, {96, -48});
    Face(3, {{-48, 72}, {240, 72}, {240, 192}, {-48, 192}, {-48, 72}}, {96, 192});
    ASSERT_EQ(Lines(), 8);
    ASSERT_GT(Tiles(), 0);
    EXPECT_EQ(RoofPlanData.lines(1, 1, 1), -480);  // snapped to the range's corner
    EXPECT_EQ(RoofPlanData.lines(1, 2, 1), -480);
    DrawingKind = 100;
    ZumenSave();
    EXPECT_TRUE(errors.isEmpty());

    // An independent reader of the saved roof plan agrees with the tables.
    if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start("/usr/bin/python3",
               {testing_support::SourceFile("design/roof/tests/decode_roof_plan.py"), data + "PLN1.M2"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    // The expected text mirrors the decoder's output: the next face number, then the lines marked
    // L, then the tiles marked T, with nine columns each. Comparing whole lists also catches
    // missing, extra or reordered rows.
    QStringList expect{QStringLiteral("next %1").arg(RoofPlanNext(1, 1, 3))};
    for (int t = 1; t <= 2; ++t) {
        const auto& table = t == 1 ? RoofPlanData.lines : RoofPlanData.faces;
        for (int i = 1; i < RoofPlanNext(1, 1, t); ++i) {
            QStringList v;
            for (int k = 1; k <= 9; ++k) v << QString::number(table(1, k, i));
            expect << (t == 1 ? "L " : "T ") + v.join(' ');
        }
    }
    QStringList got;
    for (const QByteArray& l : proc.readAllStandardOutput().trimmed().split('\n')) got << QString::fromUtf8(l).trimmed();
    EXPECT_EQ(got, expect);

    // Every pixel of a face's tile lines lies inside that face.
    const double faces[3][4] = {{0, 0, 0, 0}, {-480, -480, 2400, 720}, {-480, 720, 2400, 1920}};
    platform::Canvas cv(320, 270);
    // The window spans 320 by 270 units on a canvas of 320 by 270 pixels, so pixel 12 is x = -48,
    // the left edge of both faces.
    cv.Scale(-60, -60, 260, 210);
    for (int face = 1; face <= 2; ++face) {
        cv.Cls();
        int drawn = 0;
        for (int i = 1; i < RoofPlanNext(1, 1, 2); ++i) {
            const auto& t = RoofPlanData.faces;
            if (t(1, 7, i) != face) continue;
            cv.Line(t(1, 1, i) / 10.0, t(1, 2, i) / 10.0, t(1, 4, i) / 10.0, t(1, 5, i) / 10.0, platform::QBColor(0));
        }
        const double* f = faces[face];
        for (int py = 0; py < cv.HeightPx(); ++py)
            for (int px = 0; px < cv.WidthPx(); ++px) {
                if (cv.PointPx(px, py) != platform::QBColor(0)) continue;
                ++drawn;
                const double x = -60 + px, y = -60 + py;  // one canvas unit a pixel
                EXPECT_TRUE(x >= f[0] / 10 - 1 && x <= f[2] / 10 + 1 && y >= f[1] / 10 - 1 && y <= f[3] / 10 + 1)
                    << "face " << face << " pixel " << px << "," << py;
            }
        // Without this count the bounds check would pass on an empty canvas, since it only looks
        // at pixels that were drawn.
        EXPECT_GT(drawn, 100) << face;
    }
}

}  // namespace
}  // namespace design
