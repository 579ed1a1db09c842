// A frame the structural layout window moves into the plotter's area is kept
// clear of the frames placed before it; where there is no room, it is moved
// in all the same and the user is told.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/output/fork_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QRect>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

using namespace structure;

namespace {

class KzFrameClear : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("SAMPLE");
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteProjectFiles(tp.dataPath(), ProjectCode, QStringLiteral("structure/tests/fixtures/"),
                                         {"M1", "M2", "K2", "K3", "K4"});
        kz_sheet_test::WriteHpglA3Settings();
        OpenLayoutWindow(90);
        form = PlotWindow();
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        kz_sheet_test::CloseLayoutWindow();
        base::SetReporter({});
    }
    // Chooses the slot at 1/100 and clicks with the frame's lower-left corner at (x, y).
    void place(int slot, int x, int y) {
        form->Combo1[1]->setCurrentIndex(1);
        form->Combo1[0]->setCurrentIndex(0);
        form->Combo2->setCurrentIndex(slot - 1);
        form->Combo2_Click();
        form->Picture3_MouseDown(1, 0, x, y);
        ASSERT_EQ(SheetLayoutTable(slot, 6), 1) << slot;
    }
    static QRect Frame(int slot) {
        const KzFrame f = KzPlacedFrame(slot, 3);
        return QRect(SheetLayoutTable(slot, 1), SheetLayoutTable(slot, 2), f.w, f.h);
    }
    static bool Cover(const QRect& a, const QRect& b) {
        return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && a.y() < b.y() + b.height() &&
               b.y() < a.y() + a.height();
    }
    testing_support::TempProgramFolder tp;
    QList<int> errors;
    ForkPlot* form = nullptr;
};

}  // namespace

// The second floor's column plan dropped just above the first floor's with
// its own top past the area's top (y 82 on the A3 preview): it goes where it
// covers no frame, inside the area, a cell (3) from its edges, and nothing
// is said. Before, it was moved straight down over the first floor's frame.
TEST_F(KzFrameClear, AFrameMovedIntoThePlotAreaCoversNoOtherFrame) {
    platform::ScriptedMsgBoxes boxes;
    place(3, 250, 200);
    const QRect first = Frame(3);
    ASSERT_LT(first.y() - 2 - KzFrameOf(4, 3, 1, 2).h, 85) << "the second floor must pass the area's top";
    place(4, 250, first.y() - 2);
    const QRect second = Frame(4);
    EXPECT_EQ(Frame(3), first);
    EXPECT_FALSE(Cover(first, second)) << second.x() << "," << second.y();
    EXPECT_GE(second.x(), 143);
    EXPECT_GE(second.y(), 85);
    EXPECT_LE(second.x() + second.width(), 533);
    EXPECT_LE(second.y() + second.height(), 347);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// No room: a frame across the whole area below its top strip (the sill plan
// at 1/50 stretched for the test); the roof framing plan moved in must come
// over it, and the user is told so.
TEST_F(KzFrameClear, AFrameMovedOverAnotherForWantOfRoomIsSaid) {
    const int16_t row[] = {0, 143, 130, 1, 195, 108, 1, 1, 1};  // 390 x 216 at 1/50
    for (int f = 1; f <= 8; ++f) SheetLayoutTable(2, f) = row[f];
    ASSERT_EQ(Frame(2), QRect(143, 130, 390, 216));
    platform::ScriptedMsgBoxes boxes;
    place(8, 250, 100);
    ASSERT_GT(Frame(8).height(), 130 - 85) << "the frame must reach the one below";
    EXPECT_GE(SheetLayoutTable(8, 2), 85);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("図面配置"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("他の図面と重なっています。")))
        << qPrintable(boxes.shown()[0].text);
}
