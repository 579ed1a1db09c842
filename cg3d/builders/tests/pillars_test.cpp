/*
 * Checks the height, plan size, cap and colour of square and round pillars, first by calling
 * Hasira and HasiraO directly with made-up roof functions, then through WallsAndFittings with plan
 * elements. The fixture prepares a scene with two storeys and the two floor 1 heights that the
 * tests pass on. Direct calls leave their mesh in the scene's work builder, which the tests read
 * back vertex by vertex. Inputs are in millimetres or canvas units, while the vertices are in
 * scene units, a tenth of a canvas unit.
 */
#include <gtest/gtest.h>

#include "cg3d/builders/pillars.h"
#include "cg3d/builders/wall_pass.h"
#include "cg3d/testing/scene_fixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace cg3d;

namespace {

// Canvas units per millimetre: 1820 mm make 96 units. A 3000 mm storey is thus 158.24 canvas
// units, or 15.824 in the scene.
constexpr double k = 96.0 / 1820;

struct PillarFixture : cg3d_testing::BuilderFixture {
    float h1 = 0, h2 = 0;  // floor 1's base and storey height
    void SetUp() override {
        BuilderFixture::SetUp();
        twoStoreys();
        ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
        // With the plan centre at zero, the tests can expect a canvas position simply divided by
        // 10, without an offset.
        scene.PlanCentre = {};
        h1 = float(500 * k);
        h2 = float(3000 * k);
    }
    void TearDown() override {
        // This global outlives a test, and the last test sets it to 500, so it is put back for
        // whatever runs next.
        RoofFoundationHeight = 1;
        BuilderFixture::TearDown();
    }
    const rm::MeshBuilder& work() const { return *scene.WorkMeshBuilder; }
    float lowest() const {
        // With no vertices the start value comes back, so an empty mesh fails the height checks
        // instead of passing unnoticed.
        float y = 1e9f;
        for (int i = 0; i < work().GetVertexCount(); ++i) y = std::min(y, work().GetVertex(i).y);
        return y;
    }
    float highest() const {
        float y = -1e9f;
        for (int i = 0; i < work().GetVertexCount(); ++i) y = std::max(y, work().GetVertex(i).y);
        return y;
    }
};

rm::Color Entry(int i) { return rm::ColorRGB(CgColorTable[i].r, CgColorTable[i].g, CgColorTable[i].b); }

}  // namespace

TEST_F(PillarFixture, SquarePillarWithoutRoofStandsTheStoreyHighWithItsCap) {
    // The half size along y (4) comes before the one along x (2): P0 is at x (100 - 2) / 10 = 9.8
    // and z (-50 + 4) / 10 = -4.6. A roof height of 0 means no roof over that point, which leaves
    // the storey top.
    Hasira(scene, model, 1, 100, -50, 4, 2, h1, h2, 0, [](float, float) { return 0.0; });
    ASSERT_EQ(work().GetVertexCount(), 12);  // body 8, cap 4
    ASSERT_EQ(work().GetFaceCount(), 14);  // seven faces, each two-sided
    const float top = float((double(h1) + h2) / 10);
    // P0 is the corner at -x, +y of the plan frame.
    EXPECT_NEAR(work().GetVertex(0).x, 9.8, 1e-5);
    EXPECT_NEAR(work().GetVertex(0).z, -4.6, 1e-5);
    EXPECT_NEAR(work().GetVertex(2).x, 10.2, 1e-5);
    EXPECT_NEAR(work().GetVertex(2).z, -5.4, 1e-5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(work().GetVertex(i).y, top);
        EXPECT_FLOAT_EQ(work().GetVertex(i + 4).y, h1 / 10);
        EXPECT_FLOAT_EQ(work().GetVertex(i + 8).y, top + 0.02f);
        EXPECT_FLOAT_EQ(work().GetVertex(i + 8).x, work().GetVertex(i).x);
    }
    EXPECT_EQ(work().GetFace(0).GetColor(), Entry(3));
    EXPECT_EQ(work().GetFace(13).GetColor(), rm::ColorRGB(0.18f, 0.18f, 0.18f));
    // Face 0 must now have the other colour, which holds only if each call starts the work builder
    // afresh; a pillar added behind the first would leave face 0 in entry 3.
    Hasira(scene, model, 1, 100, -50, 4, 2, h1, h2, 1, [](float, float) { return 0.0; });
    EXPECT_EQ(work().GetFace(0).GetColor(), Entry(4));
}

TEST_F(PillarFixture, SquarePillarCornersStandUnderTheRoofOverEach) {
    // The pillar at (100, -50), half sizes 2 along x and 4 along y: P0 at
    // (98, -46), P1 (102, -46), P2 (102, -54), P3 (98, -54).
    using Roof = std::function<double(float, float)>;
    // A point at exactly x = 100, such as the pillar's centre, takes the right-hand value.
    const auto step = [](double left, double right) -> Roof {
        return [=](float x, float) { return x < 100 ? left : right; };
    };
    struct Case {
        const char* what;
        // With 0 the storey height of 3000 mm caps the corners; with 1 they may rise past it to
        // the roof, as in the case that ends at 3500.
        int option15;
        Roof roof;            // mm over the plan point
        double corner[4];     // expected corner heights above the base, mm
    };
    // Corners are listed P0 to P3. On the slope along x, P0 and P3 at x = 98 get 2500 - 200 =
    // 2300, and P1 and P2 at 102 get 2700. In the valley the corners alone would give 2700, so the
    // expected 2500 needs a sample between them.
    const Case cases[] = {
        {"a lower roof over two corners only: the two beyond its edge stop under it too, not at the storey top "
         "through it",
         0, step(2000, 0), {2000, 2000, 2000, 2000}},
        {"the same with vertical parts up to the roof", 1, step(2000, 0), {2000, 2000, 2000, 2000}},
        {"above the eaves: held at the storey top", 0, step(4000, 4000), {3000, 3000, 3000, 3000}},
        {"a roof edge through the pillar, a higher roof beyond it: one flat top under the lower, no corner "
         "rising out of it",
         1, step(4000, 3500), {3500, 3500, 3500, 3500}},
        {"in the middle of a face sloping along x: each corner under the face over it",
         0, [](float x, float) { return 2500 + 100 * (x - 100.0); }, {2300, 2700, 2700, 2300}},
        {"in the middle of a face sloping both ways", 0,
         [](float x, float y) { return 2500 + 50 * (x - 100.0) + 25 * (y + 50.0); }, {2500, 2700, 2500, 2300}},
        {"the face rising above the storey top over one side: that side held there", 0,
         [](float x, float) { return 2800 + 200 * (x - 100.0); }, {2400, 3000, 3000, 2400}},
        {"under a hip line", 0,
         [](float x, float y) { return std::min(2500 + 100 * (x - 100.0), 2500 + 50 * (-50.0 - y)); },
         {2300, 2300, 2700, 2300}},
        {"under a valley: one flat top under the valley", 0,
         [](float x, float) { return 2500 + 100 * std::abs(x - 100.0); }, {2500, 2500, 2500, 2500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CgOptions[15] = int16_t(c.option15);
        Hasira(scene, model, 1, 100, -50, 4, 2, h1, h2, 0, c.roof);
        for (int i = 0; i < 4; ++i) {
            // Millimetres become canvas units before the base is added: 2300 mm gives (26.37 +
            // 121.32) / 10 = 14.77.
            const double y = (h1 + c.corner[i] * k) / 10;
            EXPECT_NEAR(work().GetVertex(i).y, y, 1e-4) << "P" << i;
            EXPECT_NEAR(work().GetVertex(i + 8).y, y + 0.02, 1e-4) << "the cap follows the top at P" << i;
        }
    }
}

TEST_F(PillarFixture, RoundPillarTakesTheLowestRoofOrTheStoreyHeight) {
    CgOptions[15] = 1;
    struct Case {
        double roof[5];  // mm over P0..P3 and the centre
        double height;   // mm
    };
    // The lowest height that isn't 0 wins, even above the 3000 mm storey while option 15 is set:
    // 4000, 4200, 0, 4100, 4150 gives 4000. Five zeros fall back to the storey height.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 3000},
        // no roof over the first corner: the roof over the others still
        // holds the pillar under it (it used to rise to the storey top)
        {{0, 2000, 2000, 2000, 2000}, 2000},
        {{3000, 2500, 2800, 2600, 2700}, 2500},
        {{4000, 4200, 0, 4100, 4150}, 4000},
        // the centre on the roof's edge, the corners beyond it bare but two
        {{0, 0, 2600, 2600, 2500}, 2500},
    };
    for (const Case& c : cases) {
        int probe = 0;
        // Heights are handed out by order of call, not by position, so HasiraO must ask for the
        // four corners and then the centre; a sixth call would read past the array.
        HasiraO(scene, model, 1, 100, -50, 3, 3, h1, h2, [&](float, float) { return c.roof[probe++]; });
        SCOPED_TRACE(c.height);
        EXPECT_EQ(probe, 5);
        EXPECT_NEAR(lowest(), h1 / 10, 1e-4);
        EXPECT_NEAR(highest(), (h1 + c.height * k) / 10 + 0.01, 1e-4);  // cap disc centred on the top
        EXPECT_EQ(work().GetFace(0).GetColor(), Entry(3));
    }
    CgOptions[15] = 0;
    // Without option 15 the storey height is the limit again, so a roof at 5000 mm leaves the
    // pillar at 3000.
    HasiraO(scene, model, 1, 100, -50, 3, 3, h1, h2, [](float, float) { return 5000.0; });
    EXPECT_NEAR(highest(), (h1 + 3000 * k) / 10 + 0.01, 1e-4);
}

TEST_F(PillarFixture, UpperFloorRoofIsMeasuredFromItsBase) {
    CgOptions[15] = 1;
    const float base2 = float(3500 * k), storey2 = float(3000 * k);
    // Roof heights count from floor 1's base, and floor 2 begins 3000 mm above it, so 6500 leaves
    // 3500 mm of pillar, more than its own storey.
    Hasira(scene, model, 2, 100, -50, 4, 2, base2, storey2, 0, [](float, float) { return 6500.0; });
    EXPECT_NEAR(work().GetVertex(0).y, (base2 + 3500 * k) / 10, 1e-4);
    // A roof exactly at the floor is no roof over either pillar.
    Hasira(scene, model, 2, 100, -50, 4, 2, base2, storey2, 0, [](float x, float) { return x < 100 ? 3000.0 : 0.0; });
    EXPECT_NEAR(work().GetVertex(0).y, (base2 + storey2) / 10, 1e-5);
    EXPECT_NEAR(work().GetVertex(1).y, (base2 + storey2) / 10, 1e-5);
    HasiraO(scene, model, 2, 100, -50, 3, 3, base2, storey2, [](float, float) { return 3000.0; });
    EXPECT_NEAR(highest(), (base2 + storey2) / 10 + 0.01, 1e-4);
}

TEST_F(PillarFixture, ColumnKindsGetTheirSizesAndColours) {
    CgOptions[13] = 1;
    const double T = 60 * k;  // half wall thickness, canvas units
    struct Case {
        int kind;
        int16_t f6, f7;
        double halfX, halfZ;  // scene units; 0 = nothing built
        int colour;
        bool round;
    };
    // Kinds 9 and 10 take their size from the wall thickness, with the axes swapped between them.
    // Kinds 14 and 16 take full widths in mm from f6 and f7, so 150 gives a half width of 150 * 48
    // / 1820 / 10 = 0.396. Kinds 15 and 17 take a diameter from f6.
    const Case cases[] = {
        {9, 0, 0, T / 2 / 10, (T - 0.5) / 10, 4, false},
        {10, 0, 0, (T - 0.5) / 10, T / 2 / 10, 4, false},
        {14, 150, 300, 150 * 48.0 / 1820 / 10, 300 * 48.0 / 1820 / 10, 3, false},
        {16, 200, 100, 200 * 48.0 / 1820 / 10, 100 * 48.0 / 1820 / 10, 3, false},
        {15, 120, 0, 0.3165, 0.3165, 3, true},  // 120 mm: radius 3.165 canvas units
        {17, 240, 0, 0.633, 0.633, 3, true},
        {12, 150, 150, 0, 0, 0, false},
        {13, 150, 150, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new mesh for each kind keeps the vertex count and extents free of the previous column.
        w.Main = scene.wrapper().CreateMeshBuilder();
        // Element coordinates are a hundred times scene units and y changes sign, so (1820, 910)
        // stands at x 18.2, z -9.1, the centre the distances below are taken from.
        const int e = addElement(1, {1820, 910, 0, 0, int16_t(c.kind), c.f6, c.f7, 0});
        WallsAndFittings(scene, w, model, 1, e);
        const rm::MeshBuilder& mb = *w.Main;
        if (c.halfX == 0) {
            EXPECT_EQ(mb.GetVertexCount(), 0);
            continue;
        }
        ASSERT_GT(mb.GetVertexCount(), 0);
        double maxX = 0, maxZ = 0, lo = 1e9, hi = -1e9;
        for (int i = 0; i < mb.GetVertexCount(); ++i) {
            const auto v = mb.GetVertex(i);
            const double dx = std::fabs(v.x - 18.2), dz = std::fabs(v.z + 9.1);
            if (c.round) {
                // On a round column the farthest vertex from the axis gives the radius, whichever
                // way its sides are turned.
                maxX = std::max(maxX, std::hypot(dx, dz));
                maxZ = maxX;
            } else {
                maxX = std::max(maxX, dx);
                maxZ = std::max(maxZ, dz);
            }
            lo = std::min(lo, double(v.y));
            hi = std::max(hi, double(v.y));
        }
        EXPECT_NEAR(maxX, c.halfX, 1e-3);
        EXPECT_NEAR(maxZ, c.halfZ, 1e-3);
        EXPECT_NEAR(lo, h1 / 10, 1e-4);  // from the floor, not the ground
        // The square cap lies 0.02 above the top, while the round disc reaches only 0.01 above it.
        EXPECT_NEAR(hi, (h1 + h2) / 10 + (c.round ? 0.01 : 0.02), 1e-4);
        EXPECT_EQ(mb.GetFace(0).GetColor(), Entry(c.colour));
    }
}

TEST_F(PillarFixture, ColumnUnderARoofFaceStopsAtTheRoof) {
    // A flat roof face 3000 mm up (2500 mm above the 500 mm foundation).
    RoofFoundationHeight = 500;
    RoofFaceCount[1] = 1;
    // Four corners as x, y and height in mm. The element at (600, -600) stands at (60, 60) on the
    // plan, in the middle of this square, so the face covers the whole pillar.
    const int16_t face[12] = {10, 10, 3000, 10, 110, 3000, 110, 110, 3000, 110, 10, 3000};
    // The table's field index starts at 1, the array's at 0.
    for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, 1) = face[f - 1];
    CgOptions[15] = 0;
    const int square = addElement(1, {600, -600, 0, 0, 14, 150, 150, 0});
    WallsAndFittings(scene, w, model, 1, square);
    EXPECT_NEAR(highest(), (h1 + 2500 * k) / 10 + 0.02, 1e-4);
    const int round = addElement(1, {600, -600, 0, 0, 15, 150, 0, 0});
    WallsAndFittings(scene, w, model, 1, round);
    // The round top is 0.01 lower than the square one before it, so this also fails if the earlier
    // pillar is still in the work builder.
    EXPECT_NEAR(highest(), (h1 + 2500 * k) / 10 + 0.01, 1e-4);
}
