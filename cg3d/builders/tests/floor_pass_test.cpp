/*
 * Checks the heights, vertex counts and corners of floor slabs, ceilings, base slabs and stair
 * treads. Each fixture test adds rooms to the model, calls ready() to set up the scene, and lets
 * FloorsAndCeilings append one room's parts to w.Main. Parts are told apart by position and size:
 * eight vertices for a rectangular slab, six for a triangular prism. Tests that count vertices
 * therefore swap in an empty builder first, while build() measures only what its own call
 * appended.
 */
#include <gtest/gtest.h>

#include "cg3d/builders/floor_pass.h"
#include "cg3d/testing/scene_fixtures.h"

#include <algorithm>

using namespace cg3d;

namespace {

struct FloorFixture : cg3d_testing::BuilderFixture {
    void SetUp() override {
        BuilderFixture::SetUp();
        model.ProjectSettings[3] = 6000;
        model.ProjectSettings[9] = 2;
        // Ceilings are off by default here; tests that want them set this back to 1.
        CgOptions[10] = 0;
        CgOptions[21] = 0;
    }
    // Kept out of SetUp so that a test can enter its rooms before the scene is set up.
    void ready() { ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {})); }
    // Height span of what one call appended to Main.
    std::pair<float, float> build(int floor, int index) {
        // Main keeps growing, so only vertices from this index on belong to the call. If nothing
        // is appended, the result stays at 1e9 and -1e9.
        const int before = w.Main->GetVertexCount();
        FloorsAndCeilings(scene, w, model, floor, index);
        float lo = 1e9f, hi = -1e9f;
        for (int i = before; i < w.Main->GetVertexCount(); ++i) {
            lo = std::min(lo, w.Main->GetVertex(i).y);
            hi = std::max(hi, w.Main->GetVertex(i).y);
        }
        return {lo, hi};
    }
};

}  // namespace

TEST(CgFloorTables, ColoursAndTextureEntries) {
    EXPECT_FLOAT_EQ(RoomTypeColor(3).g, 204 / 255.0f);
    EXPECT_FLOAT_EQ(RoomTypeColor(21).b, 200 / 255.0f);
    EXPECT_EQ(RoomTypeColor(0).r, 0.0f);
    EXPECT_EQ(RoomTypeColor(23).g, 0.0f);
    struct Case {
        int type, entry;
    } cases[] = {{1, 152}, {5, 156}, {6, 0}, {7, 157}, {11, 161}, {12, 0}, {13, 162},
                 {18, 167}, {19, 0}, {20, 168}, {21, 169}, {22, 0}};
    // Types 6, 12, 19 and 22 have no entry and use up no number: 5 gives 156 and 7 goes on with
    // 157.
    for (const Case& c : cases) EXPECT_EQ(FloorTextureEntry(c.type), c.entry) << c.type;
}

TEST_F(FloorFixture, SlabLevelsAndCeilings) {
    const int living = addRoom(1, {0, 0, 3640, 3640, 3, 0, 0, 1});
    const int entrance = addRoom(1, {3640, 0, 5460, 1820, 5, 0, 0, 2});
    const int upper = addRoom(2, {0, 0, 3640, 3640, 3, 0, 0, 1});
    ready();
    EXPECT_EQ(scene.EntranceDrop, 450);
    // Floor slab 0.1..2.737 then the base slab 0..0.2.
    auto span = build(1, living);
    EXPECT_NEAR(span.first, 0.0, 1e-4);
    // The floor level of 500 mm is 2.637 scene units, and the slab's top lies 0.1 above it.
    EXPECT_NEAR(span.second, 2.737, 1e-3);
    EXPECT_EQ(w.Main->GetVertexCount(), 16);
    EXPECT_NEAR(w.Main->GetVertex(0).y, 2.737, 1e-3);
    EXPECT_NEAR(w.Main->GetVertex(1).y, 0.1, 1e-4);
    span = build(1, entrance);
    // The entrance floor is lowered by the drop: 500 - 450 = 50 mm is 0.264, plus 0.1.
    EXPECT_NEAR(span.second, 0.364, 1e-3);
    span = build(2, upper);
    // The upper storey starts at 3500 mm, or 18.462. Its slab is 0.2 thick and has no base slab
    // under it.
    EXPECT_NEAR(span.first, 18.462, 1e-3);
    EXPECT_NEAR(span.second, 18.662, 1e-3);

    // Ceilings at 2900 mm and 2700 mm.
    CgOptions[10] = 1;
    w.Main = scene.wrapper().CreateMeshBuilder();
    FloorsAndCeilings(scene, w, model, 1, living);
    ASSERT_EQ(w.Main->GetVertexCount(), 24);
    float ceiling = 0;
    // The ceiling sits between floor and base slab, in vertices 8 to 15. Averaging their heights
    // gives its middle plane, whatever its thickness.
    for (int i = 8; i < 16; ++i) ceiling += w.Main->GetVertex(i).y / 8;
    EXPECT_NEAR(ceiling, 15.297, 1e-3);
    w.Main = scene.wrapper().CreateMeshBuilder();
    FloorsAndCeilings(scene, w, model, 1, entrance);
    ceiling = 0;
    for (int i = 8; i < 16; ++i) ceiling += w.Main->GetVertex(i).y / 8;
    EXPECT_NEAR(ceiling, 14.242, 1e-3);
}

TEST_F(FloorFixture, WhichRoomsGetWhichSlabs) {
    // With ceilings on, a missing one comes from the room type and not from the option.
    CgOptions[10] = 1;
    struct Case {
        int floor, type, vertices;
    } cases[] = {
        {1, 12, 8},  {2, 12, 0},              // stairs: base slab only / nothing
        {1, 15, 16}, {2, 15, 0},              // open to below: floor and base, no ceiling
        {1, 19, 0},  {2, 19, 0},              // bay window: nothing
        {1, 6, 16},  {2, 18, 8}, {2, 3, 16},  // porch, veranda without ceiling
    };
    ready();
    for (const Case& c : cases) {
        const int i = addRoom(c.floor, {0, 0, 1820, 1820, int16_t(c.type), 0, 0, 1});
        w.Main = scene.wrapper().CreateMeshBuilder();
        FloorsAndCeilings(scene, w, model, c.floor, i);
        EXPECT_EQ(w.Main->GetVertexCount(), c.vertices) << c.floor << " " << c.type;
    }
}

TEST_F(FloorFixture, TypeZeroEndsTheListAndTrianglesAreThinPrisms) {
    addRoom(2, {0, 0, 1820, 1820, 3, 0, 0, 1});
    addRoom(2, {0, 0, 1820, 1820, 0, 0, 0, 1});
    const int after = addRoom(2, {0, 0, 1820, 1820, 3, 0, 0, 1});
    const int tri = addRoom(1, {0, 0, 1820, 0, 3, 1824, 1826, 10001});
    ready();
    w.Main = scene.wrapper().CreateMeshBuilder();
    FloorsAndCeilings(scene, w, model, 2, after);
    // The room of type 0 comes earlier in the list, so the valid room after it is not built.
    EXPECT_EQ(w.Main->GetVertexCount(), 0);
    // Column 5 is the room type; giving the blocking entry a real type makes the next room
    // reachable.
    model.RoomTable(5, 2, after - 1) = 3;
    // 10000 in column 8 turns the room into a triangle, with its third corner in columns 6 and 7.
    model.RoomTable(8, 2, after) = 10000;
    model.RoomTable(6, 2, after) = 1826;  // third corner rounded to 183 canvas units
    model.RoomTable(7, 2, after) = 1815;  // 181.5 -> 182 (half to even)
    const auto span = build(2, after);
    EXPECT_NEAR(span.second - span.first, 0.1, 1e-4);
    ASSERT_EQ(w.Main->GetVertexCount(), 6);
    EXPECT_FLOAT_EQ(w.Main->GetVertex(2).x, 18.3f - scene.PlanCentre.X);
    EXPECT_FLOAT_EQ(w.Main->GetVertex(2).z, -18.2f - scene.PlanCentre.Z);
    w.Main = scene.wrapper().CreateMeshBuilder();
    FloorsAndCeilings(scene, w, model, 1, tri);
    EXPECT_EQ(w.Main->GetVertexCount(), 12);  // floor prism and base prism
}

TEST_F(FloorFixture, StairStepsRiseByTheRiser) {
    // A tread with corners (100,100) (200,100) (200,200) (100,200) plan units.
    const auto step = [&](int n, bool up) {
        // The step number is stored in the signs of the last four values, positive for a set bit:
        // 13 is 8 + 4 + 1, so only b2 is negative. The sign of the second value tells up from
        // down, and 10000 is added to every coordinate but the first.
        const int16_t b8 = (n & 8) ? 1 : -1, b4 = (n & 4) ? 1 : -1, b2 = (n & 2) ? 1 : -1, b1 = (n & 1) ? 1 : -1;
        return addRoom(1, {100, int16_t((up ? 1 : -1) * 10100), 10200, 10100, int16_t(b8 * 10200),
                           int16_t(b4 * 10200), int16_t(b2 * 10100), int16_t(b1 * 10200)});
    };
    const int s1 = step(1, true), s13 = step(13, true), down = step(2, false);
    ready();
    // The climb from 500 to 3500 mm is split into 13 risers of about 230.8 mm.
    EXPECT_NEAR(SceneHeight(StairRiserMm(model, 1), 1820), 1.2172, 1e-4);
    auto span = build(1, s1);
    EXPECT_NEAR(span.first, 2.6374, 1e-3);
    EXPECT_NEAR(span.second, 3.8546, 1e-3);
    span = build(1, s13);
    // Step 13 ends level with the upper storey: 2.6374 + 13 * 1.2172 is 18.461.
    EXPECT_NEAR(span.second, 18.4615, 1e-3);
    span = build(1, down);
    // Downward steps count from the same floor level, so the second one lies two risers below it.
    EXPECT_NEAR(span.second, 2.6374 - 2 * 1.2172, 1e-3);
    // The last six vertices are a triangular prism that starts at the tread's corner (200,200).
    // Plan units are divided by 100, and plan y becomes negative z.
    EXPECT_FLOAT_EQ(w.Main->GetVertex(w.Main->GetVertexCount() - 6).x, 2.0f - scene.PlanCentre.X);
    EXPECT_FLOAT_EQ(w.Main->GetVertex(w.Main->GetVertexCount() - 6).z, -2.0f - scene.PlanCentre.Z);
}
