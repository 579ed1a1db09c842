// The face editor's click handler through RituClick: picks as the drawing
// window hands them over, dialogs and boxes scripted.
#include "design/face_editor/face_tools.h"
#include "design/face_editor/ritu_click.h"

#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/entry_answer.h"
#include "design/testing/picks.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/entry_dialogs.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace design {
namespace {

using shared::FaceElem;
using Elems = std::vector<FaceElem>;

class RituClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapeFaceTable(4, 1500);
        ShapeFaceNext(4);
        using B = base::Bounds;
        DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
        DrawingParams(1, 1) = 10;
        DrawingParams(1, 2) = 1820;
        CurrentFloor = 1;
        EditMode = 5;
        DrawingKind = 3;
        RituValues = {};
        base::SetReporter([this](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        EditMode = 99;
    }

    // One completed pick: points in canvas units, the last is the current click.
    static void Pick(int tool, int style, std::initializer_list<std::array<float, 2>> points) {
        testing::SetPicks(tool, style, points, 2);
        PickState.pickStep = 0;
        RituClick();
    }
    static FaceElem Elem(int i, int face = 1) {
        FaceElem e{};
        for (int k = 0; k < 5; ++k) e[k] = FaceDrawingTable(face, k + 1, i);
        return e;
    }
    static Elems All(int face = 1) {
        Elems out;
        for (int i = 1; i < FaceNext(face); ++i) out.push_back(Elem(i, face));
        return out;
    }
    static void Put(const Elems& elems, int face = 1) {
        for (const FaceElem& e : elems) {
            const int n = FaceNext(face);
            for (int k = 0; k < 5; ++k) FaceDrawingTable(face, k + 1, n) = e[k];
            FaceNext(face) = static_cast<int16_t>(n + 1);
        }
    }
    // Spacing text giving `tenths` with the module 1820.
    static QString Spacing(int tenths) { return QString::number(tenths * 1820.0 / 960.0, 'f', 4); }

    std::vector<int> errors;
};

TEST_F(RituClickTest, LinesRectanglesCircles) {
    platform::ScriptedMsgBoxes boxes;
    Pick(0, 1, {{10, 5}, {2, 5}});
    EXPECT_EQ(All(), (Elems{{20, 50, 100, 50, 1}}));
    Pick(2, 1, {{10, 20}, {2, 5}});  // sloping: the left end first
    EXPECT_EQ(Elem(2), (FaceElem{20, 50, 100, 200, 3}));
    FaceNext(1) = 1;
    Pick(3, 2, {{10, 8}, {2, 1}});
    EXPECT_EQ(All(), (Elems{{20, 10, 100, 10, 1}, {100, 10, 100, 80, 1}, {20, 80, 100, 80, 1}, {20, 10, 20, 80, 1}}));
    FaceNext(1) = 1;
    // The circle's radius is the rubber band's, each time.
    PickState.x[2] = 5;
    PickState.subCommand = 4;
    PickState.pickStyle = 4;
    PickState.x[1] = 10;
    PickState.y[1] = 10;
    CursorPos = {15, 10};
    RituClick();
    EXPECT_EQ(PickState.x[2], 0.0f);
    PickState.x[2] = 7;
    RituClick();
    EXPECT_EQ(All(), (Elems{{100, 100, 50, 0, 7284}, {100, 100, 70, 0, 7284}}));
    EXPECT_EQ(boxes.beeps(), 0);
}

TEST_F(RituClickTest, Arcs) {
    platform::ScriptedMsgBoxes boxes;
    Pick(5, 3, {{0, 0}, {10, 0}, {5, -5}});
    Pick(5, 3, {{0, 0}, {10, 0}, {5, 5}});
    EXPECT_EQ(All(), (Elems{{50, 0, 50, 0, 4145}, {50, 0, 50, 3142, 1005}}));
    // Refusals beep and add nothing: a third point on a level chord's line,
    // and one behind the start of a sloping chord, also straight beside the
    // start (its direction is 180 degrees, not 0: taken as 0 it would give
    // an arc through its mirror image across the start).
    Pick(5, 3, {{0, 0}, {10, 0}, {15, 0}});
    Pick(5, 3, {{0, 0}, {10, 10}, {-3, -4}});
    Pick(5, 3, {{0, 0}, {10, -10}, {-5, 0}});
    EXPECT_EQ(FaceNext(1), 3);
    EXPECT_EQ(boxes.beeps(), 3);
}

TEST_F(RituClickTest, Hatching) {
    EXPECT_EQ(HatchSpacing(100, 1820), 53);
    RituValues.spacingText = Spacing(100);
    Pick(6, 2, {{0, 0}, {100, 30}});
    EXPECT_EQ(All(), (Elems{{0, 100, 1000, 100, 1}}));
    FaceNext(1) = 1;
    Pick(7, 2, {{0, 0}, {20, 30}});  // no wider than two spacings
    EXPECT_EQ(FaceNext(1), 1);
    RituValues.spacingText = Spacing(30);
    Pick(8, 2, {{10, 10}, {0, 0}});
    EXPECT_EQ(All(), (Elems{{0, 30, 30, 0, 1},
                           {0, 60, 60, 0, 1},
                           {0, 90, 90, 0, 1},
                           {20, 100, 100, 20, 1},
                           {50, 100, 100, 50, 1},
                           {80, 100, 100, 80, 1}}));
    FaceNext(1) = 1;
    Pick(9, 2, {{0, 0}, {10, 10}});
    EXPECT_EQ(Elem(1), (FaceElem{0, 70, 30, 100, 1}));
    EXPECT_EQ(Elem(6), (FaceElem{80, 0, 100, 20, 1}));
    EXPECT_EQ(FaceNext(1), 7);
}

TEST_F(RituClickTest, TilesAndRafters) {
    Pick(10, 2, {{10, 10}, {0, 0}});
    EXPECT_EQ(All(), (Elems{{0, 0, 100, 0, 1}, {100, 0, 100, 100, 1}, {0, 100, 100, 100, 1}, {0, 0, 0, 100, 1},
                           {0, 0, 100, 100, 7}}));
    struct Case {
        float right;
        std::vector<int> xs;
    };
    for (const Case& c : {Case{50, {0, 160, 320, 480}}, Case{6, {0}}, Case{10, {0}}}) {
        FaceNext(1) = 1;
        Pick(11, 2, {{c.right, 0}, {0, 30}});  // the first pick's y is used
        Elems want;
        for (int x : c.xs) want.push_back(FaceElem{static_cast<int16_t>(x), 10, static_cast<int16_t>(x + 20), 50, 6});
        EXPECT_EQ(All(), want) << c.right;
    }
}

TEST_F(RituClickTest, Text) {
    platform::ScriptedDialogs dialogs;
    auto answer = [&](const QString& text) {
        design::testing::AnswerEntry(dialogs, text);
    };
    answer(QStringLiteral("ab c"));
    Pick(13, 0, {{10, 20}});
    EXPECT_EQ(All(), (Elems{{100, 200, 0, 97, 11}, {175, 200, 0, 98, 11}, {250, 200, 0, 99, 11}}));
    FaceNext(1) = 1;
    const QString kanji = base::FromSjisCode(static_cast<int16_t>(0x95BD)) + base::FromSjisCode(static_cast<int16_t>(0x96CA));
    answer(kanji);
    Pick(13, 0, {{10, 20}});
    EXPECT_EQ(All(), (Elems{{100, 200, 0, -27203, 11}, {250, 200, 0, -26934, 11}}));
    // A character code page 932 cannot hold: the text is refused with a message.
    platform::ScriptedMsgBoxes boxes;
    answer(QStringLiteral("a\u00e9"));
    Pick(13, 0, {{10, 20}});
    EXPECT_EQ(FaceNext(1), 3);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("使用できない文字が含まれています｡"));
}

TEST_F(RituClickTest, Dimensions) {
    platform::ScriptedDialogs dialogs;
    QString proposed;
    auto accept = [&] {
        dialogs.onShow([&proposed](QDialog& d) {
            auto& e = dynamic_cast<shared::EntryDialog&>(d);
            proposed = e.Text1->text();
            e.Command1->click();
        });
    };
    accept();
    Pick(14, 3, {{0, 0}, {96, 0}, {48, 30}});
    EXPECT_EQ(proposed, QStringLiteral("1820"));
    const Elems want{{0, 0, 20, 0, 7284},   {960, 0, 20, 0, 7284}, {0, 0, 960, 0, 1},
                     {0, 0, 0, 300, 1},     {960, 0, 960, 300, 1}, {480, 0, 20, 182, 12}};
    EXPECT_EQ(All(), want);
    // Reversed picks give the same; an interior elevation has dots of 10.
    FaceNext(1) = 1;
    accept();
    Pick(14, 3, {{96, 0}, {0, 0}, {48, 30}});
    EXPECT_EQ(All(), want);
    FaceNext(1) = 1;
    DrawingKind = 9;
    accept();
    Pick(14, 3, {{0, 0}, {96, 0}, {48, 30}});
    EXPECT_EQ(Elem(1)[2], 10);
    // A value of six digits is not proposed cut short: the box starts empty.
    FaceNext(1) = 1;
    DrawingParams(1, 2) = 30000;
    dialogs.onShow([&proposed](QDialog& d) {
        auto& e = dynamic_cast<shared::EntryDialog&>(d);
        proposed = e.Text1->text();
        e.Command2->click();
    });
    Pick(14, 3, {{0, 0}, {2000, 0}, {48, 30}});  // 20000 tenths at 30000 mm: 625000
    EXPECT_EQ(proposed, QString());
    EXPECT_EQ(FaceNext(1), 6);  // dots, line and extension lines; no figure
}

TEST_F(RituClickTest, FigureAlone) {
    platform::ScriptedDialogs dialogs;
    for (const char* v : {"7", "99999"}) {
        dialogs.onShow([v](QDialog& d) {
            auto& e = dynamic_cast<shared::EntryDialog&>(d);
            e.Text1->setText(QString::fromLatin1(v));
            e.Command1->click();
        });
    }
    Pick(15, 1, {{10, 10}, {20, 12}});  // wider than high: horizontal
    Pick(15, 1, {{10, 10}, {11, 20}});
    EXPECT_EQ(All(), (Elems{{100, 100, 27, 0, 12}, {100, 100, 19, 9999, 12}}));
}

TEST_F(RituClickTest, PointDelete) {
    platform::ScriptedMsgBoxes boxes;
    Put({{0, 50, 200, 50, 1},      // horizontal line through the click
         {50, 0, 150, 100, 6},     // rectangle around it
         {100, 50, 30, 0, 7284},   // full circle centred there: never
         {0, 0, 100, 200, 1},      // sloping line: its extension is hit at (50, -100)
         {0, 0, 200, 100, 7}});    // tile area: never
    Pick(16, 0, {{10, 5}});
    EXPECT_EQ(Elem(1)[4], 0);
    EXPECT_EQ(Elem(2)[4], 0);
    EXPECT_EQ(Elem(3)[4], 7284);
    EXPECT_EQ(Elem(4)[4], 1);
    EXPECT_EQ(boxes.beeps(), 1);  // the line beeps, the rectangle does not
    Pick(16, 0, {{5, -10}});
    EXPECT_EQ(Elem(4)[4], 0);
    EXPECT_EQ(Elem(5)[4], 7);
}

TEST_F(RituClickTest, RangeDelete) {
    platform::ScriptedMsgBoxes boxes;
    Put({{100, 100, 50, 0, 7284}, {0, 0, 200, 100, 7}, {10, 10, 20, 20, 1}});
    Pick(19, 2, {{14, 14}, {6, 6}});  // (60, 60)-(140, 140): the circle sticks out
    EXPECT_EQ(Elem(1)[4], 7284);
    Pick(19, 2, {{15, 15}, {5, 5}});  // (50, 50)-(150, 150) holds it
    EXPECT_EQ(Elem(1)[4], 0);
    Pick(19, 2, {{0, 0}, {20, 10}});
    EXPECT_EQ(Elem(2)[4], 0);
    EXPECT_EQ(Elem(3)[4], 0);
    EXPECT_EQ(boxes.beeps(), 3);
}

TEST_F(RituClickTest, WindowMove) {
    platform::ScriptedMsgBoxes boxes;
    Put({{100, 100, 200, 100, 10}, {100, 150, 200, 150, 1}, {100, 100, 100, 200, 10}});
    Pick(12, 2, {{30, 30}, {5, 5}});  // the box (50, 50)-(300, 300)
    EXPECT_EQ(PickState.pickStyle, 0);
    EXPECT_EQ(PickState.x[1], 50.0f);
    EXPECT_EQ(PickState.y[2], 300.0f);
    PickState.subCommand = 12;
    CursorPos = {99, 8};  // the top edge to 80: dy 30
    RituClick();
    EXPECT_EQ(PickState.pickStyle, 2);
    EXPECT_EQ(Elem(1), (FaceElem{100, 130, 200, 130, 10}));
    EXPECT_EQ(Elem(2), (FaceElem{100, 150, 200, 150, 1}));  // kind 1 stays
    EXPECT_EQ(Elem(3), (FaceElem{100, 130, 100, 230, 10}));
    // Beyond the limit: the far edge would reach 10470.
    Pick(12, 2, {{5, 5}, {30, 30}});
    PickState.subCommand = 12;
    CursorPos = {0, 1022};  // 10220 + 250 = 10470
    RituClick();
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(Elem(1)[1], 130);
    EXPECT_EQ(PickState.pickStyle, 2);
}

TEST_F(RituClickTest, CutOut) {
    Put({{0, 50, 300, 50, 1},       // cut in two
         {150, 60, 300, 60, 2},     // one end inside
         {120, 20, 180, 80, 1},     // wholly inside
         {90, 10, 201, 90, 6},      // sticks out by one tenth
         {100, 70, 300, 70, 3}});   // starts on the border: keeps the outer part
    Pick(17, 2, {{20, 10}, {10, 0}});
    const Elems want{{0, 50, 100, 50, 1}, {200, 60, 300, 60, 2}, {120, 20, 180, 80, 0}, {90, 10, 201, 90, 6},
                     {200, 70, 300, 70, 3}, {200, 50, 300, 50, 1}};
    EXPECT_EQ(All(), want);
    // A line that touches the box at a corner only stays; a figure and a
    // circle inside are removed, a circle that reaches out stays.
    FaceNext(1) = 1;
    Put({{0, 200, 200, 0, 1}, {150, 150, 20, 182, 12}, {200, 200, 50, 0, 7284}, {140, 140, 50, 0, 7284}});
    Pick(17, 2, {{30, 30}, {10, 10}});
    EXPECT_EQ(All(), (Elems{{0, 200, 200, 0, 1}, {150, 150, 20, 182, 0}, {200, 200, 50, 0, 0},
                           {140, 140, 50, 0, 7284}}));
}

TEST_F(RituClickTest, CutOutOnAFullFaceLeavesTheLineWhole) {
    platform::ScriptedMsgBoxes boxes;
    Put({{0, 50, 300, 50, 1}});
    FaceNext(1) = FaceCapacity;
    Pick(17, 2, {{10, 0}, {20, 10}});
    EXPECT_EQ(Elem(1), (FaceElem{0, 50, 300, 50, 1}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(FaceFullMessage));
}

TEST_F(RituClickTest, Capacity) {
    platform::ScriptedMsgBoxes boxes;
    RituValues.spacingText = Spacing(100);
    FaceNext(1) = FaceCapacity - 1;  // 1499: one more fits
    Pick(6, 2, {{0, 0}, {100, 120}});  // would make ten lines
    EXPECT_EQ(FaceNext(1), FaceCapacity);
    EXPECT_EQ(Elem(FaceCapacity - 1), (FaceElem{0, 100, 1000, 100, 1}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(FaceFullTitle));
    EXPECT_EQ(boxes.beeps(), 1);
    Pick(0, 1, {{0, 0}, {10, 0}});
    EXPECT_EQ(FaceNext(1), FaceCapacity);
    EXPECT_EQ(boxes.shown().size(), 2);
    // Deleting still works on a full face.
    Pick(19, 2, {{-1, -1}, {101, 101}});
    EXPECT_EQ(Elem(FaceCapacity - 1)[4], 0);
}

TEST_F(RituClickTest, EntryRules) {
    DrawingParams(1, 1) = 0;
    DrawingParams(1, 2) = 0;
    Pick(0, 1, {{0.25f, 0.75f}, {10, 0.75f}});
    EXPECT_EQ(DrawingParams(1, 1), 10);
    EXPECT_EQ(DrawingParams(1, 2), 1820);
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_EQ(Elem(1), (FaceElem{2, 8, 100, 8, 1}));  // 2.5 -> 2, 7.5 -> 8
    Pick(77, 1, {{0, 0}, {10, 0}});                    // no such tool
    EXPECT_EQ(FaceNext(1), 2);
    // A coordinate sum beyond 16 bits is error 6, reported by the click.
    Pick(11, 2, {{3276, 3276}, {3270, 3276}});
    EXPECT_EQ(errors, (std::vector<int>{6}));
}

TEST_F(RituClickTest, Prompts) {
    EXPECT_EQ(RituPrompt(0, 1, 0), QStringLiteral("◎線の始点を指示して下さい｡"));
    EXPECT_EQ(RituPrompt(5, 3, 2), QStringLiteral("◎円弧の中間点を指示して下さい｡"));
    EXPECT_EQ(RituPrompt(12, 0, 0), QStringLiteral("◎上下移動させる領域の上端の移動位置を指示して下さい｡"));
    EXPECT_EQ(RituPrompt(12, 2, 1), QStringLiteral("◎上下移動させる窓の対角の終点を指示して下さい｡"));
    EXPECT_EQ(RituPrompt(14, 3, 2), QStringLiteral("◎引出線を延ばす位置を指示して下さい｡"));
    EXPECT_EQ(RituPrompt(15, 1, 1), QStringLiteral("◎寸法の表示方向を指示して下さい｡"));
    EXPECT_EQ(RituPrompt(16, 0, 0), QStringLiteral("◎削除する線を指示して下さい｡"));
    EXPECT_EQ(RituPrompt(50, 5, 0), QStringLiteral("◎線の始点を指示して下さい｡"));
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// A "ZEDARER.tlk" with symbol 7 in records 17 and 18.
QByteArray SymbolLibrary(const std::vector<FaceElem>& elems) {
    QByteArray bytes(256 * 18, '\0');
    for (size_t j = 0; j < elems.size(); ++j) {
        const int record = 17 + static_cast<int>(j) / 25, slot = static_cast<int>(j) % 25;
        for (int k = 0; k < 5; ++k) {
            const int at = (record - 1) * 256 + slot * 10 + k * 2;
            bytes[at] = static_cast<char>(elems[j][k] & 0xFF);
            bytes[at + 1] = static_cast<char>((elems[j][k] >> 8) & 0xFF);
        }
    }
    return bytes;
}

class FaceSymbolLibraryTest : public RituClickTest {};

TEST_F(FaceSymbolLibraryTest, PreparesAndPlacesTheSymbol) {
    testing_support::TempProgramFolder folder;
    testing_support::WriteAll(folder.file(QStringLiteral("ZEDARER.tlk")),
                              SymbolLibrary({{1000, 2000, 1600, 2400, 0},      // frame
                                             {1000, 2000, 1600, 2000, 1},
                                             {1300, 2200, 100, 0, 7284},       // y2 0: not read
                                             {1300, 2200, 100, 100, 4145},     // arc: centre moves
                                             {1600, 2400, 1000, 2100, 5}}));  // kind 5 kept
    RituValues.symbolName = QStringLiteral("07ﾄﾞｱ");
    PickState.subCommand = 50;
    RituClick();
    EXPECT_EQ(PickState.x[2], 60.0f);
    EXPECT_EQ(PickState.y[1], 40.0f);
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::Yes);
    PickState.subCommand = 18;
    PickState.pickStyle = 5;
    CursorPos = {50, 80};
    RituClick();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("登録記号入力"));
    EXPECT_EQ(boxes.beeps(), 0);
    EXPECT_EQ(All(), (Elems{{500, 400, 1100, 400, 1}, {800, 600, 100, 100, 4145}, {500, 500, 1100, 800, 5}}));
    // Again with one click each; "No" places nothing.
    boxes.answer(platform::MsgResult::No);
    RituClick();
    EXPECT_EQ(FaceNext(1), 4);
}

TEST_F(FaceSymbolLibraryTest, NothingWithoutALibraryOrASymbol) {
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    const QString path = folder.file(QStringLiteral("ZEDARER.tlk"));
    RituValues.symbolName = QStringLiteral("07ﾄﾞｱ");
    PickState.subCommand = 50;
    RituClick();
    EXPECT_EQ(PickState.x[2], 0.0f);
    PickState.subCommand = 18;
    CursorPos = {50, 80};
    RituClick();
    EXPECT_FALSE(QFileInfo::exists(path));  // not created
    // A symbol of its frame alone, and an empty label.
    testing_support::WriteAll(path, SymbolLibrary({{1000, 2000, 1600, 2400, 0}}));
    RituClick();
    RituValues.symbolName.clear();
    RituClick();
    EXPECT_EQ(FaceNext(1), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
}  // namespace design
