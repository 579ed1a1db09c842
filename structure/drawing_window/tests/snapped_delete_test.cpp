// 削除（一点） with the pick snapped, on the members the sill and column plans
// generate on the sample project: at every pitch a click on a generated
// sill end or column lands on it exactly and deletes it.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "shared/tests/hex_fixture.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/install.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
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
        StartOnSample([] {
            InstallSillPlan();
            InstallColumnPlan();
        }, {"M1", "M2", "K1"});
    }
    void TearDown() override {
        SamplePlanTest::TearDown();
        SnapPitch = 0;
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
            ASSERT_GT(element, 0);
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

// A point of tenths on a lattice of `units` canvas units.
bool OnLattice(int v, int units) { return v % 10 == 0 && (v / 10) % units == 0; }

}  // namespace

TEST_F(SnappedDelete, AGeneratedSillEndAtEveryPitch) {
    main->StartKind(2);
    ASSERT_TRUE(SakuzWindow());
    ASSERT_EQ(StructDrawState, 2);
    int sills = 0;
    for (int i = 1; i < SillFramingCount; ++i) sills += SillFramingTable(5, i) == 1;
    ASSERT_GT(sills, 6);
    // Each pitch takes the next sill still there, at whichever end lies on its lattice.
    deleteAtEveryPitch(
        10, 13,
        [](int units, int& x, int& y) {
            for (int i = 1; i < SillFramingCount; ++i) {
                if (SillFramingTable(5, i) != 1) continue;
                for (int end : {0, 2}) {
                    const int px = SillFramingTable(1 + end, i), py = SillFramingTable(2 + end, i);
                    if (OnLattice(px, units) && OnLattice(py, units)) {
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
    ASSERT_GE(ColumnCount(1) - 1, 6);  // one for each pitch
    deleteAtEveryPitch(
        14, 14,
        [](int units, int& x, int& y) {
            for (int r = 1; r < ColumnCount(1); ++r) {
                const int k = ColumnTable(1, 3, r);
                if (k == 0 || k == 13) continue;
                if (OnLattice(ColumnTable(1, 1, r), units) && OnLattice(ColumnTable(1, 2, r), units)) {
                    x = ColumnTable(1, 1, r), y = ColumnTable(1, 2, r);
                    return r;
                }
            }
            return 0;
        },
        [](int r) { return ColumnTable(1, 3, r) != 0; });
}
