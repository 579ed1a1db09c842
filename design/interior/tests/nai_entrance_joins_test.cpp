// The interior view's entrance joins on entrance fronts tiled side by side
// (design/perspective/tests/entrance_front.h): each entrance door and joined
// part of the view's room asks only the parts and entrances filed near its
// ends, and the view's model is the one of going over every element of the
// floor; the elements a view's joins try stay as the room's while the floor
// grows.
#include "design/interior/nai_model.h"

#include "base/testing/test_support.h"
#include "design/perspective/tests/entrance_front.h"
#include "design/perspective/tests/test_house.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace design::interior {
namespace {

class InteriorEntranceJoins : public ::testing::Test {
protected:
    void SetUp() override {
        pers_test::LoadTestHouse("../../../interior/tests/fixtures/interior_house.txt");
    }
    // Floor 1 holds the fronts alone (no rooms entered: the eye's room is
    // searched), side x side at the pitch.
    static void Tile(int side, int pitch, int code) {
        int n = 1;
        for (int a = 0; a < side; ++a)
            for (int d = 0; d < side; ++d)
                for (const pers_test::FrontElement& r : pers_test::EntranceFront(a * pitch, d * 1920, code)) {
                    for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, n) = int16_t(r[size_t(k)]);
                    PlanElementTable(9, 1, n) = 0;
                    ++n;
                }
        PlanElementNext(1, 1) = int16_t(n);
        RoomNext(1) = 1;
    }
    struct View {
        bool found = false;
        std::vector<int> model;  // edges, then faces
        long long joinRows = 0;
    };
    // One view from the eye towards the target, built as 内観パース builds it.
    View Build(int ex, int ey, int tx, int ty, bool everyPair) const {
        NaiWork m;
        m.view[1] = int16_t(ex), m.view[2] = int16_t(ey), m.view[3] = 5325;
        m.view[4] = int16_t(tx), m.view[5] = int16_t(ty), m.view[7] = 30;
        tyo::FloorInput in;
        in.plan = &PlanElementTable;
        in.planNext = PlanElementNext(1, 1);
        in.rooms = &RoomTable;
        in.roomNext = RoomNext(1);
        in.symbols = &SymbolElementTable;
        in.symbolNext = SymbolElementNext(1, 1);
        in.settings = &ProjectSettings;
        in.fittings = &lib;
        in.everyPair = everyPair;
        platform::Canvas c;
        NaiBuilder b(m, in, nullptr);
        View v;
        v.found = b.Build(c);
        for (int i = 0; i < m.edgeNext - 1; ++i) v.model.insert(v.model.end(), m.edges[i].begin(), m.edges[i].end());
        v.model.push_back(-1);
        for (int i = 0; i < m.faceNext - 1; ++i)
            for (const auto& p : m.faces[i].v) v.model.insert(v.model.end(), p, p + 3);
        v.joinRows = m.joinRows;
        return v;
    }
    const shared::symlib::SymbolLibrary lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
};

// From the middle of a front's room towards its entrance wall and towards
// its side wall with the sliding entrance and the lowered entrance door.
TEST_F(InteriorEntranceJoins, TiledFrontsBuildTheViewsOfTryingEveryElement) {
    ASSERT_TRUE(shared::tategu::HoldsShapes(lib));
    int views = 0;
    for (const int code : {81, 82, 85})
        for (const int side : {1, 3})
            for (const int pitch : {2880, 3360}) {
                Tile(side, pitch, code);
                for (int a = 0; a < side; ++a)
                    for (int d = 0; d < side; ++d) {
                        const int x = a * pitch + 1440, y = d * 1920 + 720;
                        const int targets[2][2] = {{x, y - 600}, {x + 600, y}};
                        for (const auto& t : targets) {
                            SCOPED_TRACE("fitting " + std::to_string(code) + ", tiled " + std::to_string(side) +
                                         " at " + std::to_string(pitch) + ", front " + std::to_string(a) + "," +
                                         std::to_string(d) + " towards " + std::to_string(t[0]) + "," +
                                         std::to_string(t[1]));
                            const View filed = Build(x, y, t[0], t[1], false), every = Build(x, y, t[0], t[1], true);
                            ASSERT_TRUE(filed.found);
                            EXPECT_TRUE(every.found);
                            EXPECT_GT(filed.model.size(), 300u);
                            EXPECT_EQ(filed.model, every.model);
                            EXPECT_GT(every.joinRows, filed.joinRows);
                            ++views;
                        }
                    }
            }
    EXPECT_EQ(views, 3 * 2 * (2 + 18));
}

// One view towards the entrance of the first front while the floor holds
// 1, 4 and 16 of them, counted, not timed: the view's joins try the parts
// and entrances near their ends, as many as the room has (1.0 per 4 times
// the floor); going over every element of the floor for each door and part
// (the check that the count can fail) they grow as the floor, 3.5 and 3.9.
TEST_F(InteriorEntranceJoins, ViewJoinWorkStaysAsTheRoomsWhileTheFloorGrows) {
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        long long at[3] = {};
        for (int i = 0; i < 3; ++i) {
            Tile(1 << i, 3360, 81);
            const View v = Build(1440, 720, 1440, 120, everyPair);
            ASSERT_TRUE(v.found);
            at[i] = std::max<long long>(v.joinRows, 1);
        }
        const double first = double(at[1]) / double(at[0]), second = double(at[2]) / double(at[1]);
        if (!everyPair) {
            EXPECT_GT(at[0], 5);
            EXPECT_LE(first, 1.25) << at[0] << " " << at[1];
            EXPECT_LE(second, 1.25) << at[1] << " " << at[2];
        } else {
            EXPECT_GT(first, 3.0) << at[0] << " " << at[1];
            EXPECT_GT(second, 3.0) << at[1] << " " << at[2];
        }
    }
}

}  // namespace
}  // namespace design::interior
