// The exterior's walls fitted under the roof (face set-up, roof lookup, wall
// faces, wall-end edges) and its hidden-line step on the test house.
#include "design/perspective/pers_insen.h"
#include "design/perspective/tests/test_house.h"
#include "shared/hidden_line/tests/depth_oracle.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"
#include "design/testing/open_project.h"
#include "design/perspective/tests/hidden_line_model.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>


namespace design::pers {
namespace {

using B = base::Bounds;

// An empty model with the tables of both sides.
WorkModel Empty() {
    WorkModel m;
    m.edges.ReDim(std::array<B, 2>{B{1, 8}, B{1, EdgeSlots}});
    m.faces.ReDim(std::array<B, 3>{B{1, 3}, B{1, FaceSlots}, B{1, FaceVertexSlots}});
    m.faceVertices.ReDim(std::array<B, 1>{B{1, FaceSlots}});
    m.wallLines.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{1, WallLineSlots}});
    m.wallLineCount.ReDim(std::array<B, 1>{B{1, 5}});
    for (int f = 1; f <= 5; ++f) m.wallLineCount(f) = 1;
    return m;
}

void Flat(WorkModel& m, int x1, int y1, int x2, int y2, int z) {
    const int f = m.faceNext++;
    const int v[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (int k = 0; k < 4; ++k) {
        m.faces(1, f, k + 1) = static_cast<int16_t>(v[k][0]);
        m.faces(2, f, k + 1) = static_cast<int16_t>(v[k][1]);
        m.faces(3, f, k + 1) = static_cast<int16_t>(z);
    }
    m.faceVertices(f) = 4;
}

void Wall(WorkModel& m, int floor, int x1, int y1, int x2, int y2, int kind = 1) {
    const int r = m.wallLineCount(floor);
    const int v[5] = {x1, y1, x2, y2, kind};
    for (int k = 0; k < 5; ++k) m.wallLines(k + 1, floor, r) = static_cast<int16_t>(v[k]);
    m.wallLineCount(floor) = static_cast<int16_t>(r + 1);
}

base::Table<int16_t, 1> Settings() {
    base::Table<int16_t, 1> s;
    s.ReDim(std::array<B, 1>{B{1, 15}});
    s(1) = 400;   // foundation
    s(2) = 2900;  // floor 1 eaves: zt = 6150 - 3300 / 1820 x 960 = 4409.3
    s(3) = 5600;  // floor 2 eaves: 6150 - 6000 / 1820 x 960 = 2985.2
    s(9) = 2;
    s(10) = 1820;
    return s;
}

struct Face {
    int x1, y1, z1, x2, y2, z2, bottom;
};
Face FaceOf(const WorkModel& m, int f) {
    return {m.faces(1, f, 1), m.faces(2, f, 1), m.faces(3, f, 1), m.faces(1, f, 2),
            m.faces(2, f, 2), m.faces(3, f, 2), m.faces(3, f, 3)};
}

TEST(PersWallPrep, WallsUnderTheRoofJoinedAndMadeOnce) {
    WorkModel m = Empty();
    Flat(m, 0, 0, 2000, 2000, 4000);     // 409 above the eaves: counts
    Flat(m, 1000, 0, 2000, 2000, 4100);  // lower still where both lie
    Flat(m, 3000, 0, 4000, 2000, 3000);  // more than 960 above: the eaves stay
    m.roofFaceNext = m.faceNext;
    // Floor 1.
    Wall(m, 1, 100, 500, 500, 500);    // two collinear pieces under one face: joined
    Wall(m, 1, 500, 500, 900, 500);
    Wall(m, 1, 100, 100, 900, 100);    // under face 1: 4030
    Wall(m, 1, 900, 100, 1700, 100);   // a gable: 4030 at x 900, 4130 at x 1700; not joined
    Wall(m, 1, 100, 700, 500, 700);    // meets the next at a corner only
    Wall(m, 1, 500, 700, 500, 900);
    Wall(m, 1, 3100, 500, 3900, 500);  // under the far face: the eaves
    Wall(m, 1, 100, 5000, 900, 5000);  // under no face: the eaves
    Wall(m, 1, 100, 1500, 300, 1500, 301);  // a bay piece: no face
    Wall(m, 1, 300, 1500, 400, 1300, 318);  // a bay-window wall: a face
    Wall(m, 2, 100, 5000, 900, 5000);       // floor 2 starts at floor 1's eaves
    // Wall-end edges: under face 1, under the far face, under none.
    auto edge = [&](int x, int y, int code) {
        const int e = m.edgeNext++;
        const int v[7] = {x, y, 4409, x, y, 6150, code};
        for (int k = 0; k < 7; ++k) m.edges(k + 1, e) = static_cast<int16_t>(v[k]);
    };
    edge(100, 100, 101);
    edge(3100, 500, 2101);
    edge(100, 5000, 101);
    edge(100, 100, 1);  // not a wall end
    const int builder = m.faceNext;
    GaiProjectionTables(m);
    GaiFaceSet(m, m.roofFaceNext);
    const auto settings = Settings();
    GaiWallPrep(m, settings, 1820);
    ASSERT_EQ(m.faceNext, builder + 9);
    const Face expected[] = {
        {100, 500, 4030, 900, 500, 4030, 6150},     // the joined pieces
        {100, 100, 4030, 900, 100, 4030, 6150},
        {900, 100, 4030, 1700, 100, 4130, 6150},
        {100, 700, 4030, 500, 700, 4030, 6150},
        {500, 700, 4030, 500, 900, 4030, 6150},
        {3100, 500, 4409, 3900, 500, 4409, 6150},
        {100, 5000, 4409, 900, 5000, 4409, 6150},
        {300, 1500, 4030, 400, 1300, 4030, 6150},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Face f = FaceOf(m, builder + i);
        EXPECT_EQ(f.x1, expected[i].x1);
        EXPECT_EQ(f.y1, expected[i].y1);
        EXPECT_EQ(f.z1, expected[i].z1);
        EXPECT_EQ(f.x2, expected[i].x2);
        EXPECT_EQ(f.z2, expected[i].z2);
        EXPECT_EQ(f.bottom, expected[i].bottom);
        EXPECT_EQ(m.faceVertices(builder + i), 4);
    }
    // Floor 2: from floor 1's eaves up to its own.
    const Face top = FaceOf(m, builder + 8);
    EXPECT_EQ(top.z1, 2985);
    EXPECT_EQ(top.bottom, 4409);
    // Wall ends: 25 under the roof surface; the far face and no face leave them.
    EXPECT_EQ(m.edges(3, 1), 4025);
    EXPECT_EQ(m.edges(3, 2), 4409);
    EXPECT_EQ(m.edges(3, 3), 4409);
    EXPECT_EQ(m.edges(3, 4), 4409);
    EXPECT_EQ(m.edges(6, 1), 6150);
    // A second first projection makes the same faces again, not a second set.
    GaiWallPrep(m, settings, 1820);
    EXPECT_EQ(m.faceNext, builder + 9);
    EXPECT_EQ(m.edges(3, 1), 4025);
}

TEST(PersWallPrep, LookupCornerBoundAndVerticalPlane) {
    WorkModel m = Empty();
    Flat(m, 0, 0, 2000, 2000, 4000);
    // A roof face standing on the plan (c = 0): the caller's heights.
    const int f = m.faceNext++;
    const int v[4][3] = {{3000, 0, 4000}, {4000, 0, 4000}, {4000, 0, 5000}, {3000, 0, 5000}};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) m.faces(c + 1, f, k + 1) = static_cast<int16_t>(v[k][c]);
    m.faceVertices(f) = 4;
    m.roofFaceNext = m.faceNext;
    GaiProjectionTables(m);
    GaiFaceSet(m, m.roofFaceNext);
    EXPECT_EQ(m.facePlane(4, 3), -30000.0f);  // the empty slots marked
    EXPECT_EQ(m.facePlane(4, 200), -30000.0f);
    FaceHit h = GaiFaceHit(m, 2, 2000, 2000, 1995, 1992, 1, 2);  // on the corner; within 10 of it
    EXPECT_EQ(h.hits1, 1);
    EXPECT_EQ(h.z1, 4000);
    EXPECT_EQ(h.hits2, 1);
    h = GaiFaceHit(m, 2, 2001, 1000, 5, 5, 1, 2);  // one past the extent's bound
    EXPECT_EQ(h.hits1, 0);
    EXPECT_EQ(h.z1, -1000);
    EXPECT_EQ(h.hits2, 1);
    // Mode 1 looks at the first point only.
    h = GaiFaceHit(m, 1, 500, 500, 500, 500, 1, 2);
    EXPECT_EQ(h.hits2, 0);
    EXPECT_EQ(h.z2, -1000);
    // The standing face's plan outline is a line: its plane has c = 0 and a
    // point on that line takes the caller's heights.
    EXPECT_EQ(m.facePlane(3, 2), 0.0f);
    h = GaiFaceHit(m, 2, 3500, 0, 3600, 0, 4321, 5432);
    EXPECT_EQ(h.hits1, 1);
    EXPECT_EQ(h.z1, 4321);
    EXPECT_EQ(h.z2, 5432);
}

class PersInsen : public ::testing::Test {
protected:
    void SetUp() override {
        pers_test::LoadTestHouse();
        base::SetReporter([this](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
        ASSERT_TRUE(PrepareForHiddenLines(m));
    }
    void TearDown() override { base::SetReporter({}); }
    std::vector<std::array<int16_t, 7>> Live() const {
        std::vector<std::array<int16_t, 7>> out;
        for (int e = 1; e < m.projNext; ++e) {
            if (m.proj(7, e) == 0) continue;
            std::array<int16_t, 7> a{};
            for (int k = 0; k < 7; ++k) a[k] = m.proj(k + 1, e);
            out.push_back(a);
        }
        return out;
    }
    WorkModel m;
    std::vector<int> errors;
};

TEST_F(PersInsen, TwoRunsOneDrawingAndNoTiles) {
    ViewSliders sl;
    GaiInsen(m, sl, false, nullptr);
    ASSERT_TRUE(errors.empty());
    const auto first = Live();
    int tiles = 0;
    for (const auto& e : first) tiles += e[6] == 15;
    EXPECT_GT(tiles, 0);
    GaiInsen(m, sl, false, nullptr);
    EXPECT_EQ(Live(), first);
    GaiInsen(m, sl, true, nullptr);
    for (const auto& e : Live()) EXPECT_NE(e[6], 15);
    EXPECT_EQ(Live().size() + tiles, first.size());
    // The walls hide what lies behind them: less is kept than was projected.
    GaiProj(m, sl, nullptr);
    int projected = 0;
    for (int e = 1; e < m.projNext; ++e) projected += m.proj(7, e) != 0;
    EXPECT_LT(first.size(), static_cast<size_t>(projected) + 40);
}

// The dump of the pass against the reviewed golden text, and the independent
// depth sampling of shared/hidden_line/tests/depth_oracle.py over it.
TEST_F(PersInsen, GoldenDumpAndDepthOracle) {
    ViewSliders sl;
    std::string dump;
    GaiInsen(m, sl, false, nullptr, nullptr, &dump);
    ASSERT_TRUE(errors.empty());
    const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, "design/perspective/tests/fixtures/insen_exterior.txt", 10);
    if (r[0] < 0) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    EXPECT_GT(r[0], 200);
    EXPECT_EQ(r[1], 0);  // no face in front of a kept point
    EXPECT_GT(r[2], 100);
    EXPECT_EQ(r[3], 0);  // a face in front of every lost point
}

// The full test house (openings, porch, balcony, bay window) from two sides:
// the oracle finds no face in front of a kept point and one in front of
// every lost point.
TEST(PersInsenFull, DepthOracleFromTwoSides) {
    pers_test::LoadTestHouse("test_house_full.txt");
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    WorkModel m;
    ASSERT_TRUE(PrepareForHiddenLines(m));
    const char* golden[2] = {"design/perspective/tests/fixtures/insen_full_45.txt",
                             "design/perspective/tests/fixtures/insen_full_225.txt"};
    int k = 0;
    for (int angle : {45, 225}) {
        ViewSliders sl;
        sl.angle = angle;
        std::string dump;
        GaiInsen(m, sl, false, nullptr, nullptr, &dump);
        const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, golden[k++], 10);
        if (r[0] < 0) continue;
        EXPECT_GT(r[0], 500) << angle;
        EXPECT_EQ(r[1], 0) << angle;
        EXPECT_EQ(r[3], 0) << angle;
    }
    EXPECT_TRUE(errors.empty());
    base::SetReporter({});
}

// The new-user house (design/shell/tests/fixtures/new_user_house) loaded as
// the program loads it: a two-floor block (x -1120 .. 800, y 1350 .. 4230)
// under a hip roof of pitch 0.4 with eaves at 3019, 240 beyond its walls, and
// a one-floor wing (x 800 .. 2720) whose hip roof has its eaves at 4496 on the
// wing's wall lines, one hip face coming down onto the block's east wall.
// Floor 1 ends at zt = 6150 - 3500 / 1820 x 960 = 4304, floor 2 at
// 6150 - 6300 / 1820 x 960 = 2827.
class PersInsenNewUserHouse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("HOUSE1"));
        base::SetReporter([&](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
        ASSERT_TRUE(PrepareForHiddenLines(m));
    }
    void TearDown() override { base::SetReporter({}); }
    // The wall face from (x1, y1) to (x2, y2) (either way round) standing on
    // `bottom` (the higher of its feet), or 0.
    int WallFace(int x1, int y1, int x2, int y2, int bottom) const {
        for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
            const Face w = FaceOf(m, f);
            if (std::min(m.faces(3, f, 3), m.faces(3, f, 4)) != bottom) continue;
            if ((w.x1 == x1 && w.y1 == y1 && w.x2 == x2 && w.y2 == y2) ||
                (w.x1 == x2 && w.y1 == y2 && w.x2 == x1 && w.y2 == y1))
                return f;
        }
        return 0;
    }
    int EdgeTop(int x, int y, int bottom) const {
        for (int e = 1; e < m.edgeNext; ++e)
            if (m.edges(7, e) % 1000 == 101 && m.edges(1, e) == x && m.edges(2, e) == y && m.edges(6, e) == bottom)
                return m.edges(3, e);
        return -1;
    }
    testing_support::TempProgramFolder tp;
    std::vector<int> errors;
    WorkModel m;
};

// The walls fitted under the roofs near each storey's top. The ends on the
// wing roof's outline (x = 800) find the wing's eaves there too, 4496, more
// than a module below floor 2's top: floor 2's walls take the block's roof
// over them, 3019 - 240 x 0.4 = 2923, and stand 30 under it (2953), east
// wall included; its corner edges 25 under it. The block's floor-1 north and
// south walls end at the wing's eave corners, but floor 2 stands on them:
// they keep the storey's top (4304) up to those corners, and floor 2's
// walls stand on them from its foot. They used to slope down to the wing's eaves (4496 + 30), floor 2's
// walls reaching down to them. Floor 2's east wall stands on no wall of floor 1: it reaches down to the
// wing's roof under it (4496 + 30), and so do its corner lines, from the
// storey's foot 4304. The wall runs on through its window: no line at the
// window's jambs.
TEST_F(PersInsenNewUserHouse, WallTopsFromTheRoofNearEachStoreyTop) {
    EXPECT_EQ(m.roofFaceNext, 9);
    struct Case {
        int x1, y1, x2, y2, bottom, top1, top2, foot1, foot2;
    };
    const Case cases[] = {
        {-1120, 1350, 800, 1350, 4304, 2953, 2953, 4304, 4304},  // floor 2, north, on the floor-1 wall
        {-1120, 4230, 800, 4230, 4304, 2953, 2953, 4304, 4304},  // floor 2, south
        {800, 1350, 800, 4230, 4526, 2953, 2953, 4526, 4526},    // floor 2, east, down to the wing's roof
        {-1120, 1350, -1120, 4230, 4304, 2953, 2953, 4304, 4304},  // floor 2, west
        {-1120, 1350, 800, 1350, 6150, 4304, 4304, 6150, 6150},  // floor 1, north, under floor 2 to the wing's eave corner
        {800, 4230, 2720, 4230, 6150, 4526, 4526, 6150, 6150},   // the wing, south: under its eaves
        {2720, 1350, 2720, 4230, 6150, 4526, 4526, 6150, 6150},  // the wing, east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " on " << c.bottom);
        const int f = WallFace(c.x1, c.y1, c.x2, c.y2, c.bottom);
        ASSERT_NE(f, 0);
        const bool forward = m.faces(1, f, 1) == c.x1 && m.faces(2, f, 1) == c.y1;
        EXPECT_EQ(m.faces(3, f, forward ? 1 : 2), c.top1);
        EXPECT_EQ(m.faces(3, f, forward ? 2 : 1), c.top2);
        EXPECT_EQ(m.faces(3, f, forward ? 4 : 3), c.foot1);
        EXPECT_EQ(m.faces(3, f, forward ? 3 : 4), c.foot2);
    }
    // Floor 1's south wall under floor 2, in the faces its pieces are joined
    // into: every one at the storey's top, together from x -1120 to 800.
    std::vector<std::pair<int, int>> south;
    for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
        if (m.faceVertices(f) != 4 || m.faces(2, f, 1) != 4230 || m.faces(2, f, 2) != 4230 || m.faces(3, f, 3) != 6150)
            continue;
        const int a = std::min(m.faces(1, f, 1), m.faces(1, f, 2)), b = std::max(m.faces(1, f, 1), m.faces(1, f, 2));
        if (b <= -1120 || a >= 800) continue;
        EXPECT_EQ(m.faces(3, f, 1), 4304) << a << ".." << b;
        EXPECT_EQ(m.faces(3, f, 2), 4304) << a << ".." << b;
        south.push_back({a, b});
    }
    std::sort(south.begin(), south.end());
    int reach = -1120;
    for (const auto& [a, b] : south) {
        EXPECT_LE(a, reach) << "floor 1's south wall open from " << reach;
        reach = std::max(reach, b);
    }
    EXPECT_EQ(reach, 800);
    // The wall-end edges: 25 under the block's roof, on the wing roof's
    // outline too.
    EXPECT_EQ(EdgeTop(-1120, 1350, 4304), 2948);
    EXPECT_EQ(EdgeTop(-1120, 4230, 4304), 2948);
    EXPECT_EQ(EdgeTop(800, 1350, 4526), 2948);
    EXPECT_EQ(EdgeTop(800, 4230, 4526), 2948);
    EXPECT_EQ(EdgeTop(2720, 4230, 6150), 4521);
    std::vector<int> east;
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) % 1000 != 101 || m.edges(1, e) != 800 || m.edges(3, e) != 2948) continue;
        east.push_back(m.edges(2, e));
        EXPECT_EQ(m.edges(6, e), 4526) << "floor 2's line at y " << m.edges(2, e) << " stops short of the wing's roof";
    }
    std::sort(east.begin(), east.end());
    EXPECT_EQ(east, (std::vector<int>{1350, 1350, 4230, 4230}));  // the two corners; none at the window's jambs
    EXPECT_TRUE(errors.empty());
}

bool InsideOutline(const std::vector<std::pair<double, double>>& poly, double x, double z) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [x1, z1] = poly[i];
        const auto [x2, z2] = poly[j];
        if ((z1 > z) != (z2 > z) && x < x1 + (z - z1) * (x2 - x1) / (z2 - z1)) in = !in;
    }
    return in;
}

// Seen with the default sliders and the tile lines shown, as the user saw it:
// the depth oracle over the hidden-line pass finds the pass true to the faces
// it is given; every tile line handed to it lies on a roof face in the
// picture; no tile line is kept in the corner between floor 1's sloping wall
// top and floor 2's foot; no corner line stands above the block's roof; and
// floor 2's south eave is kept whole where the walls stood through it.
TEST_F(PersInsenNewUserHouse, DepthOracleWithTileLines) {
    ViewSliders sl;
    std::string dump;
    GaiInsen(m, sl, false, nullptr, nullptr, &dump);
    EXPECT_TRUE(errors.empty());
    const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, "design/perspective/tests/fixtures/insen_new_user_house.txt", 10);
    EXPECT_GT(r[0], 200);
    EXPECT_EQ(r[1], 0);  // no face in front of a kept point
    EXPECT_EQ(r[3], 0);  // a face in front of every lost point

    // The projected roof faces, and the tile lines (kind 15) given to the pass
    // as the dump lists them: "F n count (h d z) x count ..." and "E h d z h d z kind".
    std::vector<std::vector<std::pair<double, double>>> roofs;
    std::vector<std::array<double, 4>> tiles;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "F") {
            int f = 0, n = 0;
            ls >> f >> n;
            if (f >= m.roofFaceNext || f > 8) continue;  // the trims are no tile ground
            std::vector<std::pair<double, double>> poly;
            for (int k = 0; k < n; ++k) {
                double h = 0, d = 0, z = 0;
                ls >> h >> d >> z;
                poly.push_back({h, z});
            }
            roofs.push_back(poly);
        } else if (tag == "E") {
            double v[7] = {};
            for (double& x : v) ls >> x;
            if (v[6] == 15) tiles.push_back({v[0], v[2], v[3], v[5]});
        }
    }
    ASSERT_EQ(roofs.size(), 8u);
    // Those of the roof faces seen from above (84 of them): the tile lines of
    // a face seen from underneath are not handed to the pass.
    ASSERT_GT(tiles.size(), 80u);
    for (const auto& t : tiles)
        for (int k = 1; k < 20; ++k) {
            const double x = t[0] + (t[2] - t[0]) * k / 20.0, z = t[1] + (t[3] - t[1]) * k / 20.0;
            EXPECT_TRUE(std::any_of(roofs.begin(), roofs.end(), [&](const auto& p) { return InsideOutline(p, x, z); }))
                << "tile line " << t[0] << "," << t[1] << " - " << t[2] << "," << t[3];
        }

    // The corner in the block's south wall, projected: floor 1's top slopes
    // from 4304 at x = 320 to 4526 at x = 800 under floor 2's foot line.
    const PersView v = GaiView(sl, m.centreX, m.centreY, m.extent);
    std::vector<std::pair<double, double>> gap;
    for (const auto& [x, z] : {std::pair{320, 4304}, {800, 4304}, {800, 4526}}) {
        const ProjectedPoint p = GaiFaceVertex(v, x, 4230, z);
        gap.push_back({double(p.x), double(p.z)});
    }
    int throughGap = 0;
    for (int e = 1; e < m.projNext; ++e) {
        if (m.proj(7, e) != 15) continue;
        const double x = (m.proj(1, e) + m.proj(4, e)) / 2.0, z = (m.proj(3, e) + m.proj(6, e)) / 2.0;
        if (InsideOutline(gap, x, z)) ++throughGap;
    }
    EXPECT_EQ(throughGap, 0);
    // No kept wall-end piece reaches above the block's roof over the
    // south-east corner (2923 there, worked by hand above).
    const ProjectedPoint roofAt = GaiFaceVertex(v, 800, 4230, 2923);
    for (int e = 1; e < m.projNext; ++e)
        if (m.proj(7, e) % 1000 == 101 && m.proj(1, e) == roofAt.x && m.proj(4, e) == roofAt.x)
            EXPECT_GE(std::min(m.proj(3, e), m.proj(6, e)), roofAt.z - 10) << "corner line above the roof";
    // The block's south eave (3019 at y = 4470) from x = -1360 to 1040: the
    // kept pieces of fascia lines (kind 1) along it cover it whole.
    const ProjectedPoint a = GaiFaceVertex(v, -1360, 4470, 3019), b = GaiFaceVertex(v, 1040, 4470, 3019);
    std::vector<std::pair<double, double>> cover;
    for (int e = 1; e < m.projNext; ++e) {
        if (m.proj(7, e) % 1000 != 1) continue;
        const double x1 = m.proj(1, e), z1 = m.proj(3, e), x2 = m.proj(4, e), z2 = m.proj(6, e);
        auto off = [&](double x, double z) {
            const double dx = b.x - a.x, dz = b.z - a.z;
            return std::abs((x - a.x) * dz - (z - a.z) * dx) / std::hypot(dx, dz);
        };
        if (off(x1, z1) < 6 && off(x2, z2) < 6) cover.push_back({std::min(x1, x2), std::max(x1, x2)});
    }
    std::sort(cover.begin(), cover.end());
    double reach = std::min<double>(a.x, b.x);
    for (const auto& [from, to] : cover)
        if (from <= reach + 3) reach = std::max(reach, to);
    EXPECT_GE(reach, std::max<double>(a.x, b.x) - 3) << "the south eave is broken";
}

// The model of the new-user house against values worked by hand from its
// plan and roof plan (module 1820, foundation 500 mm: floor 1 at 6150 - 500 x
// 960 / 1820 = 5886; walls 105 mm: half 28).
// - The wing's south window, drawn from x 2240 to 1280 on y 4230 (fitting
//   2002: two panes; 1800 mm high under a head of 1800 mm): top 5886 - 1920
//   x 960 / 1820 = 4873.3, bottom 4873.3 + 1800 x 960 / 1820 = 5822.7, 28 in
//   from its ends (1308 .. 2212); its frame twice (the opening's, then the
//   sash's own), the sash lines 20 in from 4893 to 5788 and the meeting lines
//   at the middle (1760, 1740). The rooms lie north of it: side code 1.
// - The block's north eave (-1360 .. 1040 on y 1110 at 3019) between the
//   hips rising to (-160, 2310, 2539); the roof records give an overhang of
//   910 mm (9102): 480 units. The board lines 10 in from its ends at 3029
//   and 3049, its end lines from 3019 to 3059; the soffit reaches the
//   block's north wall (y 1350, 240 in: not the stored overhang's 480, which
//   ended the soffit inside the rooms at y 1590), its line along that wall
//   between where the hips cross it (-1120) and the wing's wall (x 800), at
//   the roof's plane there (the hips rise 192 over 480: 3019 - 240 x 0.4 =
//   2923) and 55 under it: 2978.
// - The foundation: the floor-1 outline's spans joined into one top line
//   (5886) and one ground line (6150) a side; the window's span stays apart.
TEST_F(PersInsenNewUserHouse, ModelWindowEaveAndFoundationAsWorkedByHand) {
    using E = std::array<int16_t, 7>;
    const auto count = [&](const E& want) {
        int n = 0;
        for (int e = 1; e < m.edgeNext; ++e) {
            bool same = true;
            for (int k = 0; k < 7; ++k) same = same && m.edges(k + 1, e) == want[k];
            n += same;
        }
        return n;
    };
    struct Want {
        E edge;
        int times;
    };
    const Want wants[] = {
        // The window.
        {{1308, 4230, 4873, 2212, 4230, 4873, 1010}, 2},
        {{1308, 4230, 4873, 1308, 4230, 5823, 1010}, 2},
        {{1308, 4230, 5823, 2212, 4230, 5823, 1010}, 2},
        {{2212, 4230, 4873, 2212, 4230, 5823, 1010}, 2},
        {{2192, 4230, 4893, 2192, 4230, 5788, 1010}, 1},
        {{1328, 4230, 4893, 1328, 4230, 5788, 1010}, 1},
        {{1760, 4230, 5823, 1760, 4230, 4873, 1010}, 1},
        {{1740, 4230, 5788, 1740, 4230, 4893, 1010}, 1},
        {{1328, 4230, 4893, 1740, 4230, 4893, 1010}, 1},
        {{1760, 4230, 4893, 2192, 4230, 4893, 1010}, 1},
        {{1760, 4230, 5788, 2192, 4230, 5788, 1010}, 1},
        {{1328, 4230, 5788, 1740, 4230, 5788, 1010}, 1},
        // The north eave.
        {{-1360, 1110, 3019, 1040, 1110, 3019, 1}, 1},
        {{-1350, 1110, 3029, 1030, 1110, 3029, 1}, 1},
        {{-1350, 1110, 3049, 1030, 1110, 3049, 1}, 1},
        {{-1350, 1110, 3019, -1350, 1110, 3059, 1}, 1},
        {{1030, 1110, 3019, 1030, 1110, 3059, 1}, 1},
        {{-1120, 1350, 2978, 800, 1350, 2978, 1}, 1},
        {{-880, 1590, 2882, 560, 1590, 2882, 1}, 0},  // the strip one stored overhang deep
        // The foundation.
        {{-1120, 1350, 5886, 2720, 1350, 5886, 100}, 1},
        {{-1120, 1350, 6150, 2720, 1350, 6150, 100}, 1},
        {{-1120, 4230, 5886, 2720, 4230, 5886, 100}, 1},
        {{-1120, 4230, 6150, 2720, 4230, 6150, 100}, 1},
        {{-1120, 1350, 5886, -1120, 4230, 5886, 100}, 1},
        {{2720, 1350, 6150, 2720, 4230, 6150, 100}, 1},
        {{1280, 4230, 5886, 2240, 4230, 5886, 100}, 1},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(::testing::PrintToString(w.edge));
        EXPECT_EQ(count(w.edge), w.times);
    }
    int windowEdges = 0, foundation = 0;
    for (int e = 1; e < m.edgeNext; ++e) {
        windowEdges += m.edges(7, e) % 1000 == 10 && m.edges(2, e) == 4230 && m.edges(5, e) == 4230 &&
                       m.edges(1, e) >= 1280 && m.edges(4, e) <= 2240;
        foundation += m.edges(7, e) == 100 && m.edges(3, e) == m.edges(6, e) &&
                      (m.edges(3, e) == 5886 || m.edges(3, e) == 6150);
    }
    EXPECT_EQ(windowEdges, 16);
    // Four sides and the spans of the five windows in floor 1's outer walls,
    // each twice; the entrance door's stubs are joined into the south side.
    EXPECT_EQ(foundation, 18);
    EXPECT_TRUE(errors.empty());
}

// The two hand-entered houses (design/shell/tests/fixtures): every outer
// wall drawn whole from corner to corner and the windows and doors put on
// it afterwards. The wall runs on at each jamb of an opening that lies on
// it, as between two wall pieces: the model has no wall-end edge (class 101)
// standing at a jamb of such an opening, on any floor. (With a jamb line
// made through the storey at each, the new-user house had 23 of them and the
// L-shaped house 24.) The houses' outer corners keep theirs.
TEST(PersHandEnteredHouses, NoWallEndLinesAtJambsOnWallsDrawnThroughTheirOpenings) {
    struct House {
        const char* folder;
        const char* code;
        int corners;  // outer corners of floor 1 (each has its line)
    };
    for (const House& h : {House{"new_user_house", "HOUSE1", 6}, House{"l_shaped_house", "HOUSE2", 6}}) {
        SCOPED_TRACE(h.code);
        testing_support::TempProgramFolder tp;
        const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/") + h.folder);
        for (const QString& name : QDir(from).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(from + u'/' + name, tp.dataPath() + name));
            QFile(tp.dataPath() + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        design::testing::OpenProject(tp.dataPath(), QString::fromUtf8(h.code));
        WorkModel m;
        GaiModel(m);
        ASSERT_TRUE(m.built);
        // The jambs: ends of openings lying on a wall of their own direction
        // strictly between the wall's ends.
        std::vector<std::array<int, 3>> jambs;  // floor, x, y
        int openings = 0;
        for (int f = 1; f <= ProjectSettings(9); ++f) {
            const int n = PlanElementNext(1, f);
            for (int e = 1; e < n; ++e) {
                const int k = PlanElementTable(5, f, e) % 100;
                if (PlanElementTable(5, f, e) % 1000 >= 300 || !(k == 2 || (k >= 4 && k <= 7) || k == 11)) continue;
                const int x1 = PlanElementTable(1, f, e), y1 = PlanElementTable(2, f, e);
                const int x2 = PlanElementTable(3, f, e), y2 = PlanElementTable(4, f, e);
                bool onWall = false;
                for (int j = 1; j < n && !onWall; ++j) {
                    if (PlanElementTable(5, f, j) != 1) continue;
                    const int a1 = PlanElementTable(1, f, j), b1 = PlanElementTable(2, f, j);
                    const int a2 = PlanElementTable(3, f, j), b2 = PlanElementTable(4, f, j);
                    if (y1 == y2 && b1 == b2 && b1 == y1)
                        onWall = std::min(a1, a2) < std::min(x1, x2) && std::max(x1, x2) < std::max(a1, a2);
                    if (x1 == x2 && a1 == a2 && a1 == x1)
                        onWall = std::min(b1, b2) < std::min(y1, y2) && std::max(y1, y2) < std::max(b1, b2);
                }
                if (!onWall) continue;
                ++openings;
                jambs.push_back({f, x1, y1});
                jambs.push_back({f, x2, y2});
            }
        }
        EXPECT_GE(openings, 8);
        int atJambs = 0, corners = 0;
        for (int e = 1; e < m.edgeNext; ++e) {
            if (m.edges(7, e) % 1000 != 101) continue;
            for (const auto& j : jambs)
                if (m.edges(1, e) == j[1] && m.edges(2, e) == j[2]) {
                    ++atJambs;
                    ADD_FAILURE() << "a wall-end line at the jamb (" << j[1] << ", " << j[2] << ") of floor " << j[0];
                }
            corners += m.edges(6, e) == GroundZ;
        }
        EXPECT_EQ(atJambs, 0);
        EXPECT_GE(corners, h.corners);
    }
}

// The L-shaped house entered by hand (design/shell/tests/fixtures/
// l_shaped_house, project HOUSE2) seen at the default sliders with the tile
// lines shown: the depth oracle finds no kept point with a face in front
// and no lost point without one.
TEST(PersHandEnteredHouses, LShapedHouseSeenTrueAtTheDefaultView) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath(), QStringLiteral("HOUSE2"));
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    WorkModel m;
    ASSERT_TRUE(PrepareForHiddenLines(m));
    std::string dump;
    GaiInsen(m, ViewSliders{45, 50, 50, 50}, false, nullptr, nullptr, &dump);
    base::SetReporter({});
    EXPECT_TRUE(errors.empty());
    const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, "design/perspective/tests/fixtures/insen_l_shaped_house_45.txt", 10);
    EXPECT_GT(r[0], 1000);
    EXPECT_EQ(r[1], 0);  // no face in front of a kept point
    EXPECT_EQ(r[3], 0);  // a face in front of every lost point
}

// The wall faces of the houses entered by hand along a wall under floor 2
// where a roof of floor 1 lies along it: the wing-house's main block east
// wall (x 2240, y 870 to 3270), with the wing gable's verge on it north of
// the wing, and the L-shaped house's west wall (x -1840, y 870 to 3750) with
// floor 1's hip's west edge on it, as stored and judged again an eave. The
// faces in the wall's plane close it from floor 1's top down to the eave
// (4304 to 4600): floor 1's wall used to slope down to the verge, under
// floor 2's wall standing level on it, leaving a triangle open behind the
// porch up to 0.49 m high.
TEST(PersHandEnteredHouses, WallsUnderFloorTwoCloseUpToItWhateverTheRoofBeside) {
    const struct {
        const char* what;
        bool (*copy)(const QString&);
        const char* code;
        int kind;
        std::array<int16_t, 6> on;
        int x, y1, y2;
    } cases[] = {
        {"wing-house, as stored", testing_support::CopyWingHouse, "HOUSE4", 0, {}, 2240, 870, 3270},
        {"L-shaped, as stored", testing_support::CopyLShapedHouse, "HOUSE2", 0, {}, -1840, 870, 3750},
        {"L-shaped, judged again", testing_support::CopyLShapedHouse, "HOUSE2", 701,
         {-1840, 870, 4496, -1840, 3750, 4496}, -1840, 870, 3750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempProgramFolder tp;
        ASSERT_TRUE(c.copy(tp.dataPath()));
        if (c.kind != 0)
            ASSERT_EQ(testing_support::SetRoofRecordKind(tp.dataPath() + QString::fromLatin1(c.code) + QStringLiteral(".M2"),
                                                         1, c.on, c.kind),
                      1);
        design::testing::OpenProject(tp.dataPath(), QString::fromLatin1(c.code));
        std::vector<int> errors;
        base::SetReporter([&](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
        WorkModel m;
        ASSERT_TRUE(PrepareForHiddenLines(m));
        base::SetReporter({});
        EXPECT_TRUE(errors.empty());
        // (y, z) inside a face lying in the wall's plane, its edges included.
        const auto covered = [&](double y, double z) {
            for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
                const int n = m.faceVertices(f);
                bool inPlane = n >= 3;
                for (int k = 1; k <= n && inPlane; ++k) inPlane = m.faces(1, f, k) == c.x;
                if (!inPlane) continue;
                bool in = false;
                for (int k = 1; k <= n; ++k) {
                    const double ay = m.faces(2, f, k), az = m.faces(3, f, k);
                    const double by = m.faces(2, f, k % n + 1), bz = m.faces(3, f, k % n + 1);
                    if ((az > z) != (bz > z) && y < ay + (z - az) * (by - ay) / (bz - az)) in = !in;
                }
                if (in) return true;
            }
            return false;
        };
        int open = 0;
        std::pair<double, double> first;
        for (double y = c.y1 + 60; y <= c.y2 - 60; y += 30)
            for (double z = 4304 + 3; z <= 4600; z += 15)
                if (!covered(y, z) && open++ == 0) first = {y, z};
        EXPECT_EQ(open, 0) << "the wall is open, first at y " << first.first << ", z " << first.second;
    }
}

// Seen from behind (表示角 200, the other sliders 50): floor 2's east window,
// whose fitting was never set (heights 0, a flat symbol at 4241 between its
// jambs at y 1830 and 2310 on x = 800), stands above the wing's roof on a
// wall drawn on through it. The wall runs on at its jambs: no wall-end line
// stands on a jamb's screen line, from the storey's top down to the wing's
// eaves along that wall (4496). The picture is checked by the depth oracle
// as well.
TEST_F(PersInsenNewUserHouse, UpperWindowOnAWallDrawnThroughItHasNoJambLinesFromBehind) {
    const ViewSliders sl{200, 50, 50, 50};
    std::string dump;
    GaiInsen(m, sl, false, nullptr, nullptr, &dump);
    EXPECT_TRUE(errors.empty());
    const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, "design/perspective/tests/fixtures/insen_new_user_house_200.txt", 10);
    EXPECT_GT(r[0], 1000);
    EXPECT_EQ(r[1], 0);  // no face in front of a kept point
    EXPECT_EQ(r[3], 0);  // a face in front of every lost point
    const PersView v = GaiView(sl, m.centreX, m.centreY, m.extent);
    for (const int y : {1830, 2310}) {
        SCOPED_TRACE(::testing::Message() << "jamb at y " << y);
        const ProjectedPoint symbol = GaiFaceVertex(v, 800, y, 4241), eaves = GaiFaceVertex(v, 800, y, 4496);
        ASSERT_LT(symbol.z, eaves.z);
        // The kept wall-end pieces on the jamb's screen line, merged.
        std::vector<std::pair<int, int>> spans;
        for (int e = 1; e < m.projNext; ++e)
            if (m.proj(7, e) % 1000 == 101 && m.proj(1, e) == symbol.x && m.proj(4, e) == symbol.x)
                spans.push_back(std::minmax(m.proj(3, e), m.proj(6, e)));
        const ProjectedPoint top = GaiFaceVertex(v, 800, y, 2948);
        for (const auto& [from, to] : spans)
            EXPECT_TRUE(to < top.z - 3 || from > eaves.z + 3) << "a jamb line from " << from << " to " << to;
    }
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// The model of the project `code` in `data`, walls prepared, as the
// hidden-line step takes it.
WorkModel PreparedModel(const QString& data, const QString& code, std::vector<int>& errors) {
    design::testing::OpenProject(data, code);
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    WorkModel m;
    GaiModel(m);
    EXPECT_TRUE(m.built);
    GaiProjectionTables(m);
    GaiFaceSet(m, m.roofFaceNext);
    GaiWallPrep(m, ProjectSettings, ModuleSize);
    return m;
}

// The post standing free at plan (cx, cy), half size `half` (z grows
// downward; a roof counts within a module of `storeyTop`):
// - no corner line rises above the roof over its corner, and one with no
//   roof over it no higher than the lowest roof over the other corners;
// - no point of the top edges of its two diagonal faces rises above the roof
//   over that point (a sloping top crossing a roof's edge would);
// - its lines reach up to within 60 of the lowest roof over its corners;
//   with `meets` (a post in the middle of a sloping face) each corner line
//   reaches up to within 35 of the roof over its own corner, no gap left;
// - with no roof over any corner, they stand to `storeyTop`.
void ExpectPostUnderRoofs(const WorkModel& m, int cx, int cy, int half, int storeyTop, bool meets = false) {
    const auto roofAt = [&](double x, double y) -> std::optional<double> {
        const FaceHit h = GaiFaceHit(m, 1, base::I16(x), base::I16(y), 0, 0, 0, 0);
        if (h.hits1 > 0 && h.z1 > storeyTop - 960) return h.z1;
        return std::nullopt;
    };
    double limit = -1e9;
    std::map<std::pair<int, int>, std::optional<double>> corner;
    for (const int dx : {-half, half})
        for (const int dy : {-half, half}) {
            const auto r = roofAt(cx + dx, cy + dy);
            corner[{dx < 0 ? -1 : 1, dy < 0 ? -1 : 1}] = r;
            if (r) limit = std::max(limit, *r);
        }
    const bool roofed = limit > -1e9;
    int lines = 0;
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) % 1000 != 101) continue;
        const int dx = m.edges(1, e) - cx, dy = m.edges(2, e) - cy;
        if (std::abs(std::abs(dx) - half) > 2 || std::abs(std::abs(dy) - half) > 2) continue;
        ++lines;
        SCOPED_TRACE(::testing::Message() << "corner line at (" << m.edges(1, e) << ", " << m.edges(2, e) << ")");
        if (!roofed) {
            EXPECT_EQ(m.edges(3, e), storeyTop);
            continue;
        }
        const std::optional<double> own = corner[{dx < 0 ? -1 : 1, dy < 0 ? -1 : 1}];
        if (own) EXPECT_GE(m.edges(3, e), *own) << "the post rises into the roof over its corner";
        else EXPECT_GE(m.edges(3, e), limit) << "a bare corner above the roof beside it";
        EXPECT_LE(m.edges(3, e), limit + 60) << "the post stops short of the roof";
        if (meets) {
            ASSERT_TRUE(own) << "no roof over the corner";
            EXPECT_LE(m.edges(3, e), *own + 35) << "a gap under the roof over the corner";
        }
    }
    EXPECT_EQ(lines, 4);
    int faces = 0;
    for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
        bool post = m.faceVertices(f) >= 4;
        for (int k = 1; k <= m.faceVertices(f) && post; ++k)
            post = std::abs(m.faces(1, f, k) - cx) <= half + 2 && std::abs(m.faces(2, f, k) - cy) <= half + 2;
        if (!post || (m.faces(1, f, 1) == m.faces(1, f, 2) && m.faces(2, f, 1) == m.faces(2, f, 2))) continue;
        ++faces;
        if (!roofed) continue;
        // The top edge, from the face's first corner to its second.
        for (int i = 0; i <= 8; ++i) {
            const double t = i / 8.0;
            const double x = m.faces(1, f, 1) + t * (m.faces(1, f, 2) - m.faces(1, f, 1));
            const double y = m.faces(2, f, 1) + t * (m.faces(2, f, 2) - m.faces(2, f, 1));
            const double z = m.faces(3, f, 1) + t * (m.faces(3, f, 2) - m.faces(3, f, 1));
            const auto r = roofAt(x, y);
            if (r) EXPECT_GE(z, *r - 3) << "face " << f << " rises into the roof at " << t << " of its top";
        }
    }
    EXPECT_EQ(faces, 2);
}

// The wing-house (design/shell/tests/fixtures/wing_house, project HOUSE4):
// its plain porch post at (11, 4) in its README's 910 mm units, plan
// (2720, 2790), stands on the wing's north eave line under the corner of the
// floor-2 hip's outline: its south corners under the wing roof, its
// north-west one under the hip alone, high above. The post stays under the
// wing roof; its north-west line used to rise to floor 1's top (4304),
// about 0.5 m into the wing roof. The round post at (11, 2), under nothing
// but the hip high above, stands to floor 1's top, its hiding faces flat
// there (they used to rise to a point under the hip's edge, 1.3 m over the
// storey's top). Seen from 225 close up, the depth
// oracle finds the picture sound.
TEST(PersHandEnteredHouses, WingHousePorchPostStaysUnderTheWingRoof) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyWingHouse(tp.dataPath()));
    std::vector<int> errors;
    WorkModel m = PreparedModel(tp.dataPath(), QStringLiteral("HOUSE4"), errors);
    {
        SCOPED_TRACE("plain post");
        ExpectPostUnderRoofs(m, 2720, 2790, 28, 4304);
    }
    {
        SCOPED_TRACE("round post");
        ExpectPostUnderRoofs(m, 2720, 1830, 40, 4304);
    }
    std::string dump;
    GaiInsen(m, ViewSliders{225, 85, 4, 10}, false, nullptr, nullptr, &dump);
    base::SetReporter({});
    EXPECT_TRUE(errors.empty());
    const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, "design/perspective/tests/fixtures/insen_wing_house_225.txt", 10);
    EXPECT_GT(r[0], 1000);
    EXPECT_EQ(r[1], 0);  // no face in front of a kept point
    EXPECT_EQ(r[3], 0);  // a face in front of every lost point
}

// The table of free posts of design/shell/tests/fixtures/
// free_posts_under_roofs.txt, plain (half 28), round Ø150 (40) and RC 300
// (79), that the exterior perspective builds: on the porch hip's south eave
// line, under its eave corners and in the middle of its south face, the
// square ones there meeting the face at every corner (those
// on the line where floor 1's hip abuts floor 2 stand inside the house's
// rooms and are not part of the outside view; the wing-house's post stands
// under a lower roof against a higher one).
TEST(PersHandEnteredHouses, FreePostsStayUnderEveryRoofOverTheirCorners) {
    testing_support::TempProgramFolder tp;
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/free_posts_under_roofs.txt")),
                             tp.dataPath());
    std::vector<int> errors;
    const WorkModel m = PreparedModel(tp.dataPath(), QStringLiteral("PSTBL1"), errors);
    base::SetReporter({});
    EXPECT_TRUE(errors.empty());
    int ox = 32767, oy = 32767;  // the house's north-west corner: the walls' ends
    for (int e = 1; e < PlanElementNext(1, 1); ++e) {
        if (PlanElementTable(5, 1, e) % 100 != 1) continue;
        ox = std::min({ox, int(PlanElementTable(1, 1, e)), int(PlanElementTable(3, 1, e))});
        oy = std::min({oy, int(PlanElementTable(2, 1, e)), int(PlanElementTable(4, 1, e))});
    }
    const struct {
        int x, y, half;
        const char* what;
        bool meets = false;
    } table[] = {
        {3120, 4800, 28, "plain, on the porch's eave line"},
        {3600, 4800, 40, "round, on the porch's eave line"},
        {4080, 4800, 79, "RC, on the porch's eave line"},
        {2880, 4800, 28, "plain, under the porch's eave corner"},
        {4800, 4800, 79, "RC, under the porch's eave corner"},
        {3840, 4580, 28, "plain, in the middle of the porch's south face", true},
        {3600, 4600, 40, "round, in the middle of the porch's south face"},
        {4080, 4620, 79, "RC, in the middle of the porch's south face", true},
    };
    for (const auto& p : table) {
        SCOPED_TRACE(p.what);
        ExpectPostUnderRoofs(m, ox + p.x, oy + p.y, p.half, 4304, p.meets);
    }
}

}  // namespace
}  // namespace design::pers
