// The detail editor's tools through DetClick, picks as the drawing window
// hands them over: sketches, hatching, text, dimensions, deletion, cut-out
// and registered symbols; dialogs and boxes scripted.
#include "design/detail/detail_input.h"
#include "design/detail/detail_palette.h"
#include "design/detail/detail_tools.h"

#include "base/bytes.h"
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

#include <QtCore/QFile>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace design {
namespace {

using Elem = std::array<int, 5>;
using Elems = std::vector<Elem>;

class DetailTools : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        EditMode = 20;
        ShapeDetailTable(false);
        using B = base::Bounds;
        DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
        DrawingParams(1, 1) = 10;
        DrawingParams(1, 2) = 1820;
        CurrentFloor = 1;
        DetailValues = {};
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
        DetClick();
    }
    // A click of the symbol tool: the footprint stays in PickState.
    static void Click(float x, float y) {
        PickState.subCommand = 19;
        PickState.pickStyle = 5;
        CursorPos.x = x;
        CursorPos.y = y;
        DetClick();
    }
    static Elem At(int i) {
        Elem e{};
        for (int k = 0; k < 5; ++k) e[k] = FaceDrawingTable(CurrentFloor, k + 1, i);
        return e;
    }
    static Elems All() {
        Elems out;
        for (int i = 1; i < FaceNext(CurrentFloor); ++i) out.push_back(At(i));
        return out;
    }
    static void Put(const Elems& elems) {
        for (const Elem& e : elems) DetAddOne({e[0], e[1], e[2], e[3], e[4]});
    }
    void answer(const QString& text) {
        design::testing::AnswerEntry(dialogs, text);
    }
    std::vector<int> errors;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMsgBoxes boxes;
};

TEST_F(DetailTools, SketchesStoreNothingAndTheModuleIsSetFirst) {
    DrawingParams(1, 2) = 0;
    Pick(0, 2, {{10, 10}, {20, 20}});
    Pick(1, 1, {{10, 10}, {20, 20}});
    Pick(2, 4, {{10, 10}, {20, 20}});
    EXPECT_EQ(FaceNext(1), 1);
    EXPECT_EQ(ModuleSize, 1820);
}

TEST_F(DetailTools, ArcThroughThreePoints) {
    Pick(8, 3, {{0, 0}, {10, 0}, {5, -5}});
    EXPECT_EQ(All(), (Elems{{50, 0, 50, 0, 4145}}));
    // On the chord's line: a beep and nothing stored.
    Pick(8, 3, {{0, 0}, {10, 0}, {5, 0}});
    EXPECT_EQ(FaceNext(1), 2);
    EXPECT_EQ(boxes.beeps(), 1);
}

TEST_F(DetailTools, Hatching) {
    // mm x 10 / module x 96: 100 mm at 1820 are 52.7 tenths, 1000 mm 527.
    EXPECT_EQ(DetHatchSpacing(100, 1820), 53);
    EXPECT_EQ(DetHatchSpacing(1000, 1820), 527);
    // Horizontal lines 527 apart; none at 1581 (closer than one spacing to the edge).
    DetailValues.spacingText = QStringLiteral("1000");
    Pick(9, 2, {{100, 200}, {0, 0}});
    EXPECT_EQ(All(), (Elems{{0, 527, 1000, 527, 1}, {0, 1054, 1000, 1054, 1}}));
    // Diagonals of a square of 1000 at 500: three lines, clipped to it.
    FaceNext(1) = 1;
    DetHatchTool(11, 0, 0, 1000, 1000, 500);
    EXPECT_EQ(All(), (Elems{{0, 500, 500, 0, 1}, {0, 1000, 1000, 0, 1}, {500, 1000, 1000, 500, 1}}));
    FaceNext(1) = 1;
    DetHatchTool(12, 0, 0, 1000, 1000, 500);
    EXPECT_EQ(All(), (Elems{{0, 500, 500, 1000, 1}, {0, 0, 1000, 1000, 1}, {500, 0, 1000, 500, 1}}));
    // A sheet without room for every line takes none of them.
    FaceNext(1) = 5000;
    Pick(10, 2, {{0, 0}, {200, 100}});
    EXPECT_EQ(FaceNext(1), 5000);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("データの最大容量に達しました。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("詳細図作成"));
}

TEST_F(DetailTools, TextBlanksLeaveNoGap) {
    answer(QStringLiteral("a　b"));
    Pick(13, 0, {{10, 20}});
    EXPECT_EQ(All(), (Elems{{100, 200, 0, 97, 11}, {175, 200, 0, 98, 11}}));
    // All or nothing on a nearly full sheet.
    FaceNext(1) = 5000;
    answer(QStringLiteral("abc"));
    Pick(13, 0, {{10, 20}});
    EXPECT_EQ(FaceNext(1), 5000);
}

TEST_F(DetailTools, DimensionsAndFigures) {
    QString proposed;
    dialogs.onShow([&proposed](QDialog& d) {
        auto& e = dynamic_cast<shared::EntryDialog&>(d);
        proposed = e.Text1->text();
        e.Text1->setText(QStringLiteral("12345"));
        e.Command1->click();
    });
    Pick(14, 3, {{96, 0}, {0, 0}, {48, 30}});
    EXPECT_EQ(proposed.trimmed(), QStringLiteral("1820"));
    EXPECT_EQ(All(), (Elems{{0, 0, 10, 0, 7284}, {960, 0, 10, 0, 7284}, {0, 0, 960, 0, 1}, {0, 0, 0, 300, 1},
                            {960, 0, 960, 300, 1}, {480, 0, 25, 1234, 12}}));
    // Vertical: extension lines to the third click's x, a turned figure.
    FaceNext(1) = 1;
    answer(QStringLiteral("900"));
    Pick(14, 3, {{0, 0}, {0, 48}, {20, 30}});
    EXPECT_EQ(All(), (Elems{{0, 0, 10, 0, 7284}, {0, 480, 10, 0, 7284}, {0, 0, 0, 480, 1}, {0, 0, 200, 0, 1},
                            {0, 480, 200, 480, 1}, {0, 240, 10, 90, 12}}));
    // Slanted: nothing stored, no dialog.
    FaceNext(1) = 1;
    Pick(14, 3, {{0, 0}, {50, 40}, {20, 30}});
    EXPECT_EQ(FaceNext(1), 1);
    EXPECT_EQ(dialogs.shownTitles().size(), 2);
    // A lone figure: turned by the direction; 0 or no number stores nothing.
    answer(QStringLiteral("455"));
    Pick(15, 1, {{10, 10}, {10, 40}});
    answer(QStringLiteral("0"));
    Pick(15, 1, {{10, 10}, {40, 10}});
    EXPECT_EQ(All(), (Elems{{100, 100, 15, 45, 12}}));
}

TEST_F(DetailTools, PointDelete) {
    Put({{0, 0, 1000, 1000, 1},      // crossing at (500, 500)
         {0, 1000, 1000, 0, 2},
         {500, 0, 500, 400, 1},     // vertical
         {300, 300, 50, 0, 7284},   // circle
         {3000, 3000, 3100, 3400, 1}});  // steep line
    Pick(16, 0, {{50, 50}});
    EXPECT_EQ(At(1)[4], 0);
    EXPECT_EQ(At(2)[4], 0);
    EXPECT_EQ(boxes.beeps(), 2);
    Pick(16, 0, {{50.3f, 20}});  // 3 tenths beside the vertical line
    EXPECT_EQ(At(3)[4], 1);
    Pick(16, 0, {{50.2f, 20}});  // 2 tenths beside
    EXPECT_EQ(At(3)[4], 0);
    Pick(16, 0, {{35, 30}});  // on the circle: never by a point
    EXPECT_EQ(At(4)[4], 7284);
    // On the steep line's endless line but far beyond its end: kept.
    Pick(16, 0, {{325, 400}});
    EXPECT_EQ(At(5)[4], 1);
    Pick(16, 0, {{305, 320}});
    EXPECT_EQ(At(5)[4], 0);
}

TEST_F(DetailTools, PointDeleteOfArcsAndTexts) {
    // Half circle from 0 to pi: its ends (1100, 1000) and (900, 1000) are level.
    Put({{1000, 1000, 100, 0, 4145}, {2000, 2000, 0, 97, 11}, {3000, 3000, 20, 182, 12}});
    Pick(16, 0, {{100, 90}});  // the centre: not on the chord's ends' line
    EXPECT_EQ(At(1)[4], 4145);
    Pick(16, 0, {{95, 100}});  // on the chord
    EXPECT_EQ(At(1)[4], 0);
    Pick(16, 0, {{210, 196}});
    EXPECT_EQ(At(2)[4], 0);
    Pick(16, 0, {{300, 298}});
    EXPECT_EQ(At(3)[4], 0);
    EXPECT_EQ(boxes.beeps(), 0);  // only lines beep
}

TEST_F(DetailTools, RangeDeleteFromAnyCorner) {
    Put({{100, 100, 200, 200, 1}, {150, 150, 30, 0, 7284}, {150, 150, 0, 97, 11}, {900, 900, 1000, 900, 1}});
    Pick(17, 2, {{30, 0}, {0, 30}});  // lower-left to upper-right
    EXPECT_EQ(All(), (Elems{{100, 100, 200, 200, 0}, {150, 150, 30, 0, 0}, {150, 150, 0, 97, 0},
                            {900, 900, 1000, 900, 1}}));
    EXPECT_EQ(boxes.beeps(), 3);
}

TEST_F(DetailTools, CutOut) {
    Put({{0, 500, 3000, 500, 1}, {995, 600, 3000, 600, 1}, {1500, 700, 3000, 700, 1}, {1200, 100, 1300, 200, 8}});
    Pick(18, 2, {{200, 100}, {100, 0}});  // picked from the other corner
    EXPECT_EQ(All(), (Elems{{0, 500, 1000, 500, 1}, {2000, 600, 3000, 600, 1}, {2000, 700, 3000, 700, 1},
                            {1200, 100, 1300, 200, 8}, {2000, 500, 3000, 500, 1}}));
    // On a full sheet a line that needs a second piece stays whole.
    ShapeDetailTable(false);
    Put({{0, 500, 3000, 500, 1}});
    FaceNext(1) = 5001;
    Pick(18, 2, {{100, 0}, {200, 100}});
    EXPECT_EQ(At(1), (Elem{0, 500, 3000, 500, 1}));
    EXPECT_EQ(boxes.shown().size(), 1);
}

// "MUHSDAT.tlk" with symbol 1 in records 12 to 17.
QByteArray DetailLibrary(const Elems& elems) {
    QByteArray bytes(256 * 17, '\0');
    for (size_t j = 0; j < elems.size(); ++j)
        for (int k = 0; k < 5; ++k) base::PutI16(bytes, 11 * 256 + int(j) * 10 + k * 2, int16_t(elems[j][k]));
    return bytes;
}

class DetailSymbolLibrary : public DetailTools {
protected:
    void SetUp() override {
        DetailTools::SetUp();
        testing_support::WriteAll(folder.file(QStringLiteral("MUHSDAT.tlk")),
                                  DetailLibrary({{1000, 1000, 1400, 1200, 1},   // frame 400 x 200
                                                 {1100, 1050, 0, 0, 1},        // insertion point
                                                 {1000, 1000, 1400, 1000, 1},  // top edge
                                                 {1100, 1100, 50, 0, 7284},    // circle
                                                 {1200, 1100, 0, 0x41, 11}})); // a character
        DetailValues.symbolLabel = QStringLiteral("01ﾏﾄﾞ");
    }
    void prepare(const char* turn) {
        DetailValues.turnLabel = QString::fromLatin1(turn);
        PickState.subCommand = 50;
        DetClick();
    }
    testing_support::TempProgramFolder folder;
};

TEST_F(DetailSymbolLibrary, FootprintByTurn) {
    prepare("0");
    EXPECT_EQ((std::array<float, 4>{PickState.x[1], PickState.x[2], PickState.y[1], PickState.y[2]}),
              (std::array<float, 4>{10, 30, 5, 15}));
    prepare("90");
    EXPECT_EQ((std::array<float, 4>{PickState.x[1], PickState.x[2], PickState.y[1], PickState.y[2]}),
              (std::array<float, 4>{5, 15, 30, 10}));
}

TEST_F(DetailSymbolLibrary, PlacedUnturnedAndTurned) {
    DetailValues.replaceCopy = false;
    prepare("0");
    boxes.answer(platform::MsgResult::Yes);
    Click(100, 100);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("選択した登録記号を入れますか？"));
    EXPECT_EQ(All(), (Elems{{900, 950, 1300, 950, 1}, {1000, 1050, 50, 0, 7284}, {1100, 1050, 0, 0x41, 11}}));
    // At 90: the edge turns plumb, the circle's start turns, the character
    // keeps its code and only its point moves.
    FaceNext(1) = 1;
    prepare("90");
    boxes.answer(platform::MsgResult::Yes);
    Click(100, 100);
    ASSERT_EQ(FaceNext(1), 4);
    EXPECT_EQ(At(1)[0], At(1)[2]);
    EXPECT_EQ(At(2)[3], 1571);
    EXPECT_EQ(At(2)[4], 1005 + 1560);
    EXPECT_EQ(At(3)[3], 0x41);
    EXPECT_EQ(At(3)[4], 11);
    // No: nothing cut, nothing placed.
    boxes.answer(platform::MsgResult::No);
    Click(100, 100);
    EXPECT_EQ(FaceNext(1), 4);
}

TEST_F(DetailSymbolLibrary, ReplaceCopyCutsTheFootprintFirst) {
    Put({{950, 1000, 1050, 1000, 1}, {0, 0, 100, 0, 1}});
    prepare("0");
    boxes.answer(platform::MsgResult::Yes);
    Click(100, 100);
    EXPECT_EQ(At(1)[4], 0);  // inside the footprint (90..130, 95..115)
    EXPECT_EQ(At(2)[4], 1);
    EXPECT_EQ(FaceNext(1), 6);
}

TEST_F(DetailSymbolLibrary, NothingWithoutASymbolOrLibrary) {
    DetailValues.symbolLabel.clear();
    prepare("0");
    EXPECT_EQ(PickState.x[2], 0.0f);
    Click(100, 100);
    EXPECT_TRUE(boxes.shown().isEmpty());
    QFile::remove(folder.file(QStringLiteral("MUHSDAT.tlk")));
    DetailValues.symbolLabel = QStringLiteral("01ﾏﾄﾞ");
    Click(100, 100);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("MUHSDAT.tlk"))));
    EXPECT_EQ(FaceNext(1), 1);
}

}  // namespace
}  // namespace design
