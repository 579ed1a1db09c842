// Eaves and verge trims: board lines, soffits, gable faces, the neighbour
// search tolerances, the direction angle and a line of no plan length.
#include "design/perspective/pers_model.h"
#include "design/perspective/tests/test_house.h"

#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace design::pers {
namespace {

class PersTrims : public ::testing::Test {
protected:
    void SetUp() override {
        pers_test::LoadTestHouse();
        EmptyPlanTables();  // the roof alone
        ShapePlanTables();
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        RoofPlanNext(1, 1, 3) = 1;
        // One wall well away from the roof, so the model has its extents.
        PlanElementTable(1, 1, 1) = -3000, PlanElementTable(2, 1, 1) = -3000;
        PlanElementTable(3, 1, 1) = -2000, PlanElementTable(4, 1, 1) = -3000;
        PlanElementTable(5, 1, 1) = 1;
        PlanElementNext(1, 1) = 2;
        ModuleSize = 960;  // one model unit a millimetre: overhang 300 mm is T = 300
        ProjectSettings(10) = 960;
        base::SetReporter([this](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        ModuleSize = 1820;
    }
    void Rec(std::array<int, 7> v) {
        const int r = RoofPlanNext(1, 1, 1);
        for (int k = 0; k < 7; ++k) RoofPlanData.lines(1, k + 1, r) = static_cast<int16_t>(v[k]);
        RoofPlanData.lines(1, 8, r) = 3001;  // 300 mm overhang
        RoofPlanData.lines(1, 9, r) = 1;
        RoofPlanNext(1, 1, 1) = static_cast<int16_t>(r + 1);
    }
    WorkModel Build() {
        WorkModel m;
        GaiModel(m);
        EXPECT_TRUE(m.built);
        return m;
    }
    static std::vector<std::array<int, 6>> Edges(const WorkModel& m, int from) {
        std::vector<std::array<int, 6>> out;
        for (int e = from; e < m.edgeNext; ++e)
            if (m.edges(7, e) < 10)  // the roof's lines and trims
                out.push_back({m.edges(1, e), m.edges(2, e), m.edges(3, e), m.edges(4, e), m.edges(5, e), m.edges(6, e)});
        return out;
    }
    std::vector<int> errors;
};

using E = std::array<int, 6>;

TEST_F(PersTrims, LevelFasciaBoardWithoutSoffit) {
    Rec({0, 0, 3000, 1000, 0, 3000, 101});
    const WorkModel m = Build();
    const std::vector<E> expected = {{0, 0, 3000, 1000, 0, 3000},  {10, 0, 3010, 990, 0, 3010},
                                     {10, 0, 3030, 990, 0, 3030},  {10, 0, 3000, 10, 0, 3040},
                                     {990, 0, 3000, 990, 0, 3040}};
    EXPECT_EQ(Edges(m, 1), expected);
    ASSERT_EQ(m.faceNext, 2);  // the board face, no soffit
    EXPECT_EQ(m.faces(3, 1, 1), 3000);
    EXPECT_EQ(m.faces(3, 1, 3), 3030);
}

TEST_F(PersTrims, FasciaBetweenHipsGetsRaisedSoffit) {
    Rec({0, 0, 3000, 1000, 0, 3000, 101});
    Rec({0, 0, 3000, 300, 300, 2800, 104});
    Rec({1000, 0, 3000, 700, 300, 2800, 104});
    const WorkModel m = Build();
    // Pulled back by T = 300 at both ends, raised by the hips' rise over T (200),
    // the line 55 and the face 40 below the raised inset line.
    const auto edges = Edges(m, 1);
    EXPECT_EQ(edges[5], (E{300, 0, 2855, 700, 0, 2855}));
    ASSERT_EQ(m.faceNext, 3);
    EXPECT_EQ(m.faces(1, 2, 3), 700);
    EXPECT_EQ(m.faces(3, 2, 3), 2840);
    EXPECT_EQ(m.faces(3, 2, 1), 3040);
}

// A fascia shorter than the two pull-backs (400 under T = 300 at each end):
// the inset ends stop where they meet, at the line's middle, and rise by the
// hips' rise over the run they were pulled back (200 x 200 / 300 = 133); they
// no longer pass each other (a soffit crossing over itself), and no soffit
// line of no length is left.
TEST_F(PersTrims, ShortFasciaBetweenHipsPullsBackToItsMiddle) {
    Rec({0, 0, 3000, 400, 0, 3000, 101});
    Rec({0, 0, 3000, 300, 300, 2800, 104});
    Rec({400, 0, 3000, 100, 300, 2800, 104});
    const WorkModel m = Build();
    EXPECT_EQ(Edges(m, 1).size(), 3u + 4);  // the three roof lines and the board's four
    ASSERT_EQ(m.faceNext, 3);
    const int expected[4][3] = {{0, 0, 3040}, {400, 0, 3040}, {200, 0, 2907}, {200, 0, 2907}};
    for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m.faces(k + 1, 2, v + 1), expected[v][k]) << v << " " << k;
}

TEST_F(PersTrims, NeighbourTolerances) {
    struct Case {
        std::array<int, 7> hip;
        bool soffit;
    };
    const Case cases[] = {
        {{0, 19, 3000, 300, 300, 2800, 104}, true},   // end 1 within 20 in y
        {{0, 21, 3000, 300, 300, 2800, 104}, false},
        {{300, 300, 2800, 0, 29, 3000, 104}, true},   // end 2 within 30
        {{300, 300, 2800, 0, 31, 3000, 104}, false},
        {{0, 0, 3000, 300, 300, 2800, 204}, false},   // another roof face
    };
    for (const auto& c : cases) {
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        RoofPlanNext(1, 1, 3) = 1;
        Rec({0, 0, 3000, 1000, 0, 3000, 101});
        Rec(c.hip);
        const WorkModel m = Build();
        EXPECT_EQ(Edges(m, 1).size(), c.soffit ? 1u + 5 + 1 : 1u + 4 + 1) << c.hip[1];
    }
}

TEST_F(PersTrims, VergeFromEavesToRidge) {
    Rec({0, 0, 3000, 0, 1000, 2000, 102});
    const WorkModel m = Build();
    const auto edges = Edges(m, 1);
    // Square cut at the eaves end, plumb cut (straight down by 28) at the ridge.
    EXPECT_EQ(edges[1], (E{0, 14, 3014, 0, 1000, 2028}));
    EXPECT_EQ(edges[2], (E{0, 14, 3014, 0, 0, 3000}));
    EXPECT_EQ(edges[3], (E{0, 1000, 2000, 0, 1000, 2028}));
    // Board face, soffit face and the gable triangle with its right angle
    // under the ridge end.
    ASSERT_EQ(m.faceNext, 4);
    EXPECT_EQ(m.faceVertices(3), 3);
    EXPECT_EQ(m.faces(2, 3, 3), 1000);
    EXPECT_EQ(m.faces(3, 3, 3), 3000);
}

TEST_F(PersTrims, LineWithoutPlanLengthKeepsItsEdgeOnly) {
    Rec({500, 500, 3000, 500, 500, 2000, 101});
    Rec({600, 600, 3000, 600, 600, 2000, 102});
    const WorkModel m = Build();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Edges(m, 1).size(), 2u);
    EXPECT_EQ(m.faceNext, 1);
}

TEST(PersAngle, DirectionAngles) {
    const float pi = 3.14159f;
    EXPECT_FLOAT_EQ(GaiAngle(0, 0), 3 * pi / 2);
    EXPECT_FLOAT_EQ(GaiAngle(0, 5), pi / 2);
    EXPECT_NEAR(GaiAngle(1, -1), 7 * pi / 4, 1e-5);
    EXPECT_NEAR(GaiAngle(-1, 1), 3 * pi / 4, 1e-5);
    EXPECT_NEAR(GaiAngle(1, 1), pi / 4, 1e-5);
}

}  // namespace
}  // namespace design::pers
