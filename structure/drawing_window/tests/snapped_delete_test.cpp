// 削除（一点） with the pick snapped, on the members the foundation, sill and
// column plans generate from the house a new user entered by hand in the
// design program: at every pitch a click on a generated post stone, sill end
// or column lands on it exactly and deletes it. The plan lies on the lattice
// of the drawing window's view (the pitch counted from its left and top
// edges), as every plan entered by hand does.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/install.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/foundation/kiso.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/storage/tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace structure;

namespace {

class SnappedDelete : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        StartOnHandEnteredHouse([] {
            InstallFoundationPlan();
            InstallSillPlan();
            InstallColumnPlan();
        });
    }
    void TearDown() override {
        SamplePlanTest::TearDown();
        SnapPitch = 1;
    }

    // A point in tenths lies on the lattice of `units` canvas units counted
    // from the view's edge `edge`.
    static bool OnLattice(int v, double edge, int units) {
        return v % 10 == 0 && int(v / 10 - edge) % units == 0;
    }
    bool OnLattice(int x, int y, int units) const {
        const platform::Canvas& c = SakuzWindow()->canvas();
        return OnLattice(x, c.ScaleLeft(), units) && OnLattice(y, c.ScaleTop(), units);
    }

    // At each snapping pitch: `find` gives a generated point (in tenths) on
    // that pitch's lattice and the element standing there, the click deletes
    // it, `alive` tells whether that element is still there.
    void deleteAtEveryPitch(int deleteOption, int deleteTool,
                            const std::function<int(int pitchUnits, int& x, int& y)>& find,
                            const std::function<bool(int element)>& alive) {
        for (int pitch = 0; pitch <= 5; ++pitch) {
            SCOPED_TRACE(pitch);
            SnapPitch = static_cast<int16_t>(pitch);
            int x = 0, y = 0;
            const int element = find(SnapPitchUnits(pitch, 0), x, y);
            ASSERT_GT(element, 0) << "no generated point on the lattice";
            option(deleteOption);
            ASSERT_EQ(StructToolCode.code, deleteTool);
            click(x / 10.0, y / 10.0);
            EXPECT_FLOAT_EQ(PickCursor.x, float(x / 10.0));
            EXPECT_FLOAT_EQ(PickCursor.y, float(y / 10.0));
            EXPECT_FALSE(alive(element)) << "at " << x << "," << y;
        }
        EXPECT_TRUE(errors.isEmpty());
    }
};

}  // namespace

TEST_F(SnappedDelete, AGeneratedPostStoneAtEveryPitch) {
    main->StartKind(1);
    ASSERT_TRUE(SakuzWindow());
    ASSERT_EQ(StructDrawState, 1);
    deleteAtEveryPitch(
        11, 13,
        [this](int units, int& x, int& y) {
            for (int i = 1; i <= FoundationLast() - 1; ++i) {
                if (FoundationTable(5, i) != 4) continue;
                if (OnLattice(FoundationTable(1, i), FoundationTable(2, i), units)) {
                    x = FoundationTable(1, i), y = FoundationTable(2, i);
                    return i;
                }
            }
            return 0;
        },
        [](int i) { return FoundationTable(5, i) == 4; });
}

TEST_F(SnappedDelete, AGeneratedSillEndAtEveryPitch) {
    main->StartKind(2);
    ASSERT_TRUE(SakuzWindow());
    ASSERT_EQ(StructDrawState, 2);
    // Each pitch takes the next sill still there, at whichever end lies on its lattice.
    deleteAtEveryPitch(
        10, 13,
        [this](int units, int& x, int& y) {
            for (int i = 1; i < SillFramingCount; ++i) {
                if (SillFramingTable(5, i) != 1) continue;
                for (int end : {0, 2}) {
                    const int px = SillFramingTable(1 + end, i), py = SillFramingTable(2 + end, i);
                    if (OnLattice(px, py, units)) {
                        x = px, y = py;
                        return i;
                    }
                }
            }
            return 0;
        },
        [](int i) { return SillFramingTable(5, i) == 1; });
}

TEST_F(SnappedDelete, AGeneratedColumnAtEveryPitch) {
    main->StartKind(3);
    ASSERT_TRUE(SakuzWindow());
    ASSERT_EQ(StructDrawState, 3);
    deleteAtEveryPitch(
        14, 14,
        [this](int units, int& x, int& y) {
            for (int r = 1; r < ColumnCount(1); ++r) {
                const int k = ColumnTable(1, 3, r);
                if (k == 0 || k == 13) continue;
                if (OnLattice(ColumnTable(1, 1, r), ColumnTable(1, 2, r), units)) {
                    x = ColumnTable(1, 1, r), y = ColumnTable(1, 2, r);
                    return r;
                }
            }
            return 0;
        },
        [](int r) { return ColumnTable(1, 3, r) != 0; });
}
