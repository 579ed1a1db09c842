// Fitting setting through its input procedure: the opening search, the room
// side, the fields each command writes and the boxes it shows.
#include "design/fittings/fitting_rules.h"
#include "design/fittings/tategu_set.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"
#include "shared/fitting_code.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <array>

namespace design {
namespace {

using platform::MsgResult;

class TateguSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        ModuleSize = 1820;
        ProjectSettings(8) = 105;
        ProjectSettings(1) = 500;
        CurrentFloor = 1;
        EditMode = 2;
        TateguValues = {};
        errors.clear();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        SetFittingChooser({});
    }

    static int AddPlan(std::array<int, 9> f, int floor = 1) {
        const int i = PlanElementNext(1, floor);
        for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, floor, i) = static_cast<int16_t>(f[k]);
        PlanElementNext(1, floor) = static_cast<int16_t>(i + 1);
        return i;
    }
    static int AddRoom(std::array<int, 8> r, int floor = 1) {
        const int i = RoomNext(floor);
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, floor, i) = static_cast<int16_t>(r[k]);
        RoomNext(floor) = static_cast<int16_t>(i + 1);
        return i;
    }
    static std::array<int, 9> Fields(int i) {
        std::array<int, 9> f{};
        for (int k = 0; k < 9; ++k) f[k] = PlanElementTable(k + 1, 1, i);
        return f;
    }
    // A click at (x, y) in PlanCoord with the category `sub`.
    static void Click(int sub, int x, int y) {
        PickState.subCommand = static_cast<int16_t>(sub);
        PickState.pickStyle = 0;
        PickState.pickStep = 0;
        CursorPos.x = x / 10.0f;
        CursorPos.y = y / 10.0f;
        TateguSet();
    }

    QList<int> errors;
};

TEST_F(TateguSetTest, SearchFindsOpeningsOnlyOnTheirLine) {
    const int wall = AddPlan({0, 0, 2000, 0, 1});
    const int flat = AddPlan({100, 0, 500, 0, 2, 2000});
    const int next = AddPlan({500, 0, 900, 0, 6});                 // shares x = 500 with `flat`
    const int oblique = AddPlan({1000, 1000, 2000, 1500, 4, 1000});  // slope 1/2
    const int deleted = AddPlan({0, 300, 900, 300, 0});
    AddPlan({1200, 0, 1200, 0, 3});                                 // a column
    const int vertical = AddPlan({2000, 100, 2000, 600, 111});      // folding door, hand digit 1
    struct Case {
        int x, y, expect;
    } cases[] = {
        {300, 0, flat},     {300, 1, 0},        {300, -1, 0},         {99, 0, 0},         {100, 0, flat},
        {500, 0, flat},     {700, 0, next},     {1500, 1250, oblique}, {1500, 1259, oblique},
        {1500, 1241, oblique}, {1500, 1260, 0}, {1500, 1240, 0},      {1200, 0, 0},       {1000, 0, 0},
        {400, 300, 0},      {2000, 600, vertical}, {2001, 300, 0},    {2000, 601, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(fittings::FindOpening(1, c.x, c.y), c.expect) << c.x << "," << c.y;
    (void)wall;
    (void)deleted;
    // An empty floor: element 1 is looked at and nothing is found.
    EXPECT_EQ(fittings::FindOpening(2, 0, 0), 0);
}

TEST_F(TateguSetTest, RoomSideByTestPoint) {
    using fittings::PlanFields;
    PlanFields h{0, 1000, 2000, 1400, 2000, 2};
    EXPECT_EQ(fittings::RoomSideTestPoint(h).x, 1200);
    EXPECT_EQ(fittings::RoomSideTestPoint(h).y, 2100);
    h[5] = 302;  // hand digit 3: 340 away
    EXPECT_EQ(fittings::RoomSideTestPoint(h).y, 2340);
    PlanFields v{0, 1000, 2000, 1000, 2600, 6};
    EXPECT_EQ(fittings::RoomSideTestPoint(v).x, 900);
    EXPECT_EQ(fittings::RoomSideTestPoint(v).y, 2300);
    // Oblique, slope 1: the normal's positive-y end, 100 away.
    PlanFields o{0, 0, 0, 1000, 1000, 4};
    const auto t = fittings::RoomSideTestPoint(o);
    EXPECT_EQ(t.y, 571);   // 500 + 70.7
    EXPECT_EQ(t.x, 429);   // -(571 - 500) + 500

    struct Case {
        std::array<int, 8> room;
        int expect;
    } cases[] = {
        {{1000, 2000, 1400, 2400, 1, 0, 0, 0}, 1},          // 和室 box
        {{1200, 2100, 1300, 2200, 2, 0, 0, 0}, 1},          // border included
        {{1000, 2000, 1400, 2400, 6, 0, 0, 0}, 0},          // ポーチ
        {{1000, 2000, 1400, 2400, 18, 0, 0, 0}, 0},         // ベランダ
        {{1000, 2000, 1400, 2400, 0, 0, 0, 0}, 0},          // deleted
        {{1000, 2000, 1400, 2400, 101, 0, 0, 0}, 0},        // a tread row
        {{1000, 2000, 1400, 2000, 2, 1000, 2400, 10000}, 1},  // triangle containing it
        {{1000, 2000, 1400, 2000, 2, 1400, 2050, 10000}, 0},  // triangle missing it
    };
    for (const Case& c : cases) {
        ShapePlanTables();
        AddRoom(c.room);
        EXPECT_EQ(fittings::RoomSideAt(1, {1200, 2100}), c.expect) << c.room[4] << " " << c.room[7];
    }
}

TEST_F(TateguSetTest, CommandsWriteFieldsSixToEight) {
    platform::ScriptedMsgBoxes boxes;
    const int a = AddPlan({0, 0, 960, 0, 2, 3000, 0, 0, 77});
    const int b = AddPlan({0, 500, 960, 500, 4, 12000, 0, 0, 5});
    const int c = AddPlan({0, 900, 960, 900, 6, 2000});
    AddRoom({0, 0, 960, 960, 1, 0, 0, 0});  // 和室 below the openings a and b

    // 網戸 + 左雨戸 with the test point in a room: shutter digit 3, "10030" = 19.
    TateguValues.checks = {1, 0, 0, 1, 0, 0, 0};
    TateguValues.mm = {QStringLiteral("2000"), QStringLiteral("1900")};
    boxes.answer(MsgResult::OK);
    Click(0, 480, 0);
    EXPECT_EQ(Fields(a), (std::array<int, 9>{0, 0, 960, 0, 2, 3119, 2000, 1900, 77}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "◎設定内容に設定します。");
    EXPECT_EQ(boxes.shown()[0].title, "建具設定");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::OKCancel);
    EXPECT_EQ(boxes.beeps(), 4);

    // 右雨戸 outside any room: digit 4, "00040" = 8; hundreds digit 0.
    TateguValues.checks = {0, 0, 0, 0, 1, 0, 0};
    Click(0, 480, 900);
    EXPECT_EQ(Fields(c)[5], 2008);

    // Cancel writes nothing.
    TateguValues.checks = {};
    boxes.answer(MsgResult::Cancel);
    Click(0, 480, 0);
    EXPECT_EQ(Fields(a)[5], 3119);

    // Grille with handrail has no code: nothing written, the notice shown (mended).
    TateguValues.checks = {0, 1, 1, 0, 0, 0, 0};
    const int shownBefore = boxes.shown().size();
    Click(0, 480, 0);
    ASSERT_EQ(boxes.shown().size(), shownBefore + 2);
    EXPECT_EQ(boxes.shown().last().text, "※　附属品の内容を確認して下さい｡");
    EXPECT_EQ(boxes.shown().last().title, "建具設定");
    EXPECT_EQ(Fields(a)[5], 3119);
    EXPECT_EQ(Fields(a)[6], 2000);

    // Entrance side panel: 44 whatever the boxes say, hundreds digit kept.
    TateguValues.checks = {1, 0, 0, 1, 0, 0, 0};
    TateguValues.mm = {QStringLiteral("2100"), QStringLiteral("2000")};
    Click(3, 480, 0);
    EXPECT_EQ(Fields(a)[5], 3144);
    EXPECT_EQ(boxes.shown().last().text, "◎玄関袖に設定します。");
    EXPECT_EQ(Fields(a)[6], 2100);
    EXPECT_EQ(Fields(a)[7], 2000);

    // Internal fitting "05": negated heights, hundreds digit kept.
    TateguValues.labels[0] = QStringLiteral("05襖        ");
    TateguValues.mm = {QStringLiteral("1800"), QStringLiteral("1800")};
    Click(1, 480, 0);
    EXPECT_EQ(Fields(a), (std::array<int, 9>{0, 0, 960, 0, 2, 3105, -1800, -1800, 77}));

    // Internal with an empty label: number 0, shown as "未設定" next time.
    TateguValues.labels[0].clear();
    Click(1, 480, 500);
    EXPECT_EQ(Fields(b), (std::array<int, 9>{0, 500, 960, 500, 4, 12000, -1800, -1800, 5}));
    Click(1, 480, 500);
    EXPECT_TRUE(boxes.shown().last().text.contains("現在の設定 未設定\r\n"));

    // Entrance door "03", foundation 500, answer Yes: inner height lowered by 420.
    TateguValues.labels[1] = QStringLiteral("03玄関ドア");
    boxes.answer(MsgResult::OK);
    boxes.answer(MsgResult::Yes);
    Click(2, 480, 500);
    EXPECT_EQ(Fields(b), (std::array<int, 9>{0, 500, 960, 500, 4, 12083, 1800, 1380, 5}));
    EXPECT_EQ(boxes.shown().last().text, "内法高を下げますか？");
    EXPECT_EQ(boxes.shown().last().buttons, platform::MsgButtons::YesNo);

    // Entrance with an empty label: nothing written, the chooser opens (mended).
    int opened = -1;
    SetFittingChooser([&](int index) { opened = index; });
    TateguValues.labels[1].clear();
    const int shown = boxes.shown().size();
    Click(2, 480, 500);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(boxes.shown().size(), shown);
    EXPECT_EQ(Fields(b)[5], 12083);

    // A click beside every opening and sub-command 88 do nothing.
    Click(0, 480, 1);
    Click(88, 480, 0);
    EXPECT_EQ(boxes.shown().size(), shown);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(PickState.pickStep, 0);
}

TEST_F(TateguSetTest, RegisteredQuestionShowsFourLines) {
    testing_support::TempProgramFolder tp;
    // A fitting library of 11 name records: name 5 of record 1 is "引違い戸".
    QByteArray lib(11 * 256, ' ');
    const QByteArray name = QByteArray::fromHex("88f888e182a28ccb");  // 引違い戸 in CP932
    lib.replace(4 * 28, name.size(), name);
    testing_support::WriteAll(tp.file(QStringLiteral("ZUDUROV.tlk")), lib);
    platform::ScriptedMsgBoxes boxes;
    const int a = AddPlan({0, 0, 960, 0, 2, 3005, -1700, -1700});
    TateguValues.labels[0] = QStringLiteral("07");
    TateguValues.mm = {QStringLiteral("2000"), QStringLiteral("1850")};
    Click(1, 0, 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    // The name is the first 18 characters of its 28-byte field.
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("選択した建具を設定しますか。\r\n現在の設定 引違い戸") +
                                         QString(14, u' ') + QStringLiteral("\r\n    建具高 2000㎜\r\n      内法 1850㎜"));
    EXPECT_EQ(boxes.shown()[0].title, "建具設定");
    EXPECT_EQ(Fields(a)[5], 3007);
    // An external setting is named as such; a missing library is not created.
    PlanElementTable(7, 1, a) = 1800;
    PlanElementTable(8, 1, a) = 1800;
    QFile::remove(tp.file(QStringLiteral("ZUDUROV.tlk")));
    boxes.answer(MsgResult::Cancel);
    Click(1, 0, 0);
    EXPECT_TRUE(boxes.shown().last().text.contains("現在の設定 外部建具\r\n"));
    EXPECT_EQ(Fields(a)[5], 3007);
    EXPECT_FALSE(QFile::exists(tp.file(QStringLiteral("ZUDUROV.tlk"))));
}

TEST_F(TateguSetTest, PromptsByCategory) {
    EXPECT_EQ(fittings::TateguPrompt(0), "◎外部建具に設定する建具を指示して下さい｡");
    EXPECT_EQ(fittings::TateguPrompt(1), "◎選択した内部建具に設定する建具を指示して下さい｡");
    EXPECT_EQ(fittings::TateguPrompt(2), "◎選択した玄関戸・勝手口に設定する建具を指示して下さい｡");
    EXPECT_EQ(fittings::TateguPrompt(3), "◎玄関袖に設定する建具を指示して下さい｡");
    EXPECT_EQ(fittings::TateguPrompt(88), "◎玄関袖に設定する建具を指示して下さい｡");
}

// The highlight and its erase leave the canvas as it was (mended: no white
// hole in the walls); the state redraw then matches a whole redraw.
TEST_F(TateguSetTest, HighlightAndEraseKeepTheCanvas) {
    AddPlan({0, 0, 1920, 0, 1});
    const int door = AddPlan({480, 0, 1440, 0, 2, 2000});
    AddPlan({1920, 0, 1920, 1440, 1});
    const int window = AddPlan({1920, 480, 1920, 960, 6});
    AddRoom({0, 0, 1920, 1440, 1, 0, 0, 0});
    platform::Canvas cv(260, 200);
    cv.Scale(-20, -20, 240, 180);
    PickState.subCommand = 0;
    PlanReDsp(cv);
    const QImage before = cv.image().copy();

    TateguHilite(cv, door);
    EXPECT_NE(cv.image(), before);
    EXPECT_EQ(cv.image().pixel(cv.PixelX(96), cv.PixelY(0)), platform::ToQRgb(platform::QBColor(13)) | 0xFF000000u);
    TateguErase(cv, door);
    EXPECT_EQ(cv.image(), before);

    // New states: the door external, the window internal.
    PlanElementTable(7, 1, door) = 1800;
    PlanElementTable(7, 1, window) = -1800;
    TateguHilite(cv, door);
    TateguErase(cv, door);
    TateguDsp(cv, door);
    TateguHilite(cv, window);
    TateguErase(cv, window);
    TateguDsp(cv, window);
    platform::Canvas fresh(260, 200);
    fresh.Scale(-20, -20, 240, 180);
    PlanReDsp(fresh);
    EXPECT_EQ(cv.image(), fresh.image());
    EXPECT_NE(cv.image(), before);
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// The names of the registered fittings, read from "ZUDUROV.tlk" without
// creating it: only a file of more than 10 whole records is read.
TEST(FittingLibraryReader, NamesOnlyFromElevenWholeRecords) {
    testing_support::TempProgramFolder tp;
    const QString path = tp.file(QStringLiteral("ZUDUROV.tlk"));
    EXPECT_TRUE(fittings::ReadFittingNames()[1].isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    QByteArray lib(11 * 256, ' ');
    lib.replace(0, 2, "AB");                        // name 1
    lib.replace(10 * 256 + 8 * 28, 3, "XYZ");       // name 99: record 11, entry 9
    lib.replace(2 * 28, 28, QByteArray(28, 'N'));   // name 3: longer than 18 characters
    testing_support::WriteAll(path, lib.left(10 * 256 + 255));  // a part record counts for nothing
    EXPECT_TRUE(fittings::ReadFittingNames()[1].isEmpty());
    testing_support::WriteAll(path, lib);
    const fittings::FittingNames names = fittings::ReadFittingNames();
    EXPECT_EQ(names[1], QStringLiteral("AB") + QString(16, u' '));
    EXPECT_EQ(names[3], QString(18, u'N'));
    EXPECT_EQ(names[99], QStringLiteral("XYZ") + QString(15, u' '));
    EXPECT_TRUE(names[0].isEmpty());
}

}  // namespace
}  // namespace design
