// Detail display: an empty sheet draws nothing; a full circle and an arc.
#include "design/detail/detail_display.h"
#include "design/detail/detail_input.h"

#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>

namespace design {
namespace {

TEST(DetailDisplay, CirclesAndArcs) {
    ResetStartState();
    ShapeDetailTable(true);
    CurrentFloor = 1;
    platform::Canvas cv(200, 200);
    {
        platform::Canvas::Recorder rec(cv);
        DetDraw(cv, 1);
        EXPECT_TRUE(rec.calls().empty());
    }
    DetAddOne({500, 500, 100, 0, 7284});
    DetAddOne({500, 500, 100, 100, 7284});
    platform::Canvas::Recorder rec(cv);
    DetDraw(cv, 1);
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].op, QStringLiteral("Circle"));
    EXPECT_EQ(rec.calls()[1].op, QStringLiteral("Arc"));
}

}  // namespace
}  // namespace design
