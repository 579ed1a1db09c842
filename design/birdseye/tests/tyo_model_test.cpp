// The bird's-eye model, its projection and hand-over, by tables of cases.
#include "design/birdseye/tyo_hidden.h"
#include "design/birdseye/tyo_model.h"
#include "design/birdseye/tyo_proj.h"

#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "design/testing/plan_input_column.h"
#include "design/testing/open_project.h"
#include "design/testing/tiled_house.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace design::tyo {
namespace {

using B = base::Bounds;

// One floor of plan elements, rooms and annotation lines.
struct Floor {
    base::Table<int16_t, 3> plan, rooms, symbols;
    base::Table<int16_t, 1> settings;
    int planNext = 1, roomNext = 1, symbolNext = 1;
    Floor() {
        plan.ReDim(std::array<B, 3>{B{1, 9}, B{1, 1}, B{0, 200}});
        rooms.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{0, 50}});
        symbols.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{0, 50}});
        settings.ReDim(std::array<B, 1>{B{1, 15}});
        settings(2) = 3000;
        settings(8) = 105;
        settings(9) = 1;
        settings(10) = 1820;
    }
    void Element(std::vector<int> f) {
        for (int k = 0; k < static_cast<int>(f.size()); ++k) plan(k + 1, 1, planNext) = static_cast<int16_t>(f[k]);
        ++planNext;
    }
    void Wall(int x1, int y1, int x2, int y2) { Element({x1, y1, x2, y2, 1}); }
    FloorInput Input() const {
        FloorInput in;
        in.plan = &plan;
        in.planNext = planNext;
        in.rooms = &rooms;
        in.roomNext = roomNext;
        in.roomNextFloor1 = roomNext;
        in.symbols = &symbols;
        in.symbolNext = symbolNext;
        in.settings = &settings;
        return in;
    }
};

struct Edge {
    int xA, zA, yA, xB, zB, yB;
    bool operator<(const Edge& o) const {
        return std::tie(xA, zA, yA, xB, zB, yB) < std::tie(o.xA, o.zA, o.yA, o.xB, o.zB, o.yB);
    }
    bool operator==(const Edge&) const = default;
};

std::vector<Edge> Edges(const TyoWork& m) {
    std::vector<Edge> r;
    for (int i = 1; i < m.edgeNext; ++i)
        r.push_back({m.edges(1, i), m.edges(2, i), m.edges(3, i), m.edges(4, i), m.edges(5, i), m.edges(6, i)});
    return r;
}

// The vertical edges of the storey's full height (the wall corners).
std::set<std::pair<int, int>> FullVerticals(const TyoWork& m) {
    std::set<std::pair<int, int>> r;
    for (const Edge& e : Edges(m))
        if (e.xA == e.xB && e.yA == e.yB && e.zA == -1582 && e.zB == 0) r.insert({e.xA, e.yA});
    return r;
}

TyoWork Build(const Floor& f) {
    TyoWork m;
    EXPECT_TRUE(BuildModel(m, f.Input()));
    return m;
}

TEST(BirdsEyeProjection, SlidersEyeAndPictureTables) {
    for (auto [slider, z] : std::vector<std::pair<int, int>>{{1, 1}, {4, 2}, {5, 3}, {50, 30}, {100, 60}})
        EXPECT_EQ(ZoomStep(slider), z) << slider;
    for (auto [slider, h] : std::vector<std::pair<int, int>>{{50, 14}, {75, -1236}, {100, -2486}})
        EXPECT_EQ(EyeDepth(slider), h) << slider;
    const View v = MakeView(50, 75, 3200, 3200);
    EXPECT_NEAR(v.p, 250.56, 1e-9);
    int16_t f[6] = {4200, 5000, 3200, 3200, 5000, 2200};
    ASSERT_TRUE(ProjectEdge(v, f));
    EXPECT_EQ(f[0], 3800);  // 1000 east -> 600 east
    EXPECT_EQ(f[2], 3200);
    EXPECT_EQ(f[5], 2600);
    // Zoom 50 (slider 84 gives 50.4 -> 50): the floor keeps its plan position.
    const View same = MakeView(84, 60, 3200, 3200);
    int16_t g[6] = {1000, 5000, 2000, 5000, 5000, 4000};
    ASSERT_TRUE(ProjectEdge(same, g));
    EXPECT_EQ((std::vector<int>{g[0], g[2], g[3], g[5]}), (std::vector<int>{1000, 2000, 5000, 4000}));
    // An end at or above the eye's depth cannot be drawn: left out.
    int16_t high[6] = {1000, -1236, 2000, 1000, 5000, 2000};
    EXPECT_FALSE(ProjectEdge(v, high));
    EXPECT_EQ(high[0], 1000);
}

TEST(BirdsEyeProjection, FloorPointsScaleAboutTheEyeForEverySlider) {
    Floor f;
    f.Wall(1000, 2000, 5000, 2000);
    f.Wall(5000, 2000, 5000, 4000);
    f.Wall(1000, 4000, 5000, 4000);
    f.Wall(1000, 2000, 1000, 4000);
    TyoWork m = Build(f);
    for (auto [zoom, height] : std::vector<std::pair<int, int>>{{50, 75}, {10, 50}, {100, 100}}) {
        const View v = MakeView(zoom, height, 2500, 3100);
        ProjectionPass(m, v, nullptr);
        const double ratio = ZoomStep(zoom) / 50.0;
        int checked = 0;
        for (int i = 1; i < m.edgeNext; ++i)
            for (int end = 0; end < 2; ++end) {
                if (m.edges(2 + 3 * end, i) != 0) continue;
                EXPECT_NEAR(m.proj(1 + 3 * end, i), 2500 + (m.edges(1 + 3 * end, i) - 2500) * ratio, 1);
                EXPECT_NEAR(m.proj(3 + 3 * end, i), 3100 + (m.edges(3 + 3 * end, i) - 3100) * ratio, 1);
                ++checked;
            }
        EXPECT_GT(checked, 20);
    }
}

// A top floor with a flight going down from it: four treads 100 wide in the
// stair's opening 3000..3400 x 2200..2600, the lowest 4 steps below the
// floor. The floor hides what lies under it but the opening: seen from an eye
// beside the house, the treads' lines end within the opening's picture (the
// floor's points scale by the zoom about the eye); seen from above the
// opening, they stand whole.
TEST(BirdsEyeProjection, TreadsBelowTheFloorAreSeenThroughTheStairsOpeningOnly) {
    Floor f;
    f.Wall(1000, 2000, 5000, 2000);
    f.Wall(5000, 2000, 5000, 4000);
    f.Wall(1000, 4000, 5000, 4000);
    f.Wall(1000, 2000, 1000, 4000);
    // Tread k (1..4) from x 3000 + 100 (k - 1), going down (field 2
    // negative), its step number k in the signs of fields 3 to 8.
    for (int k = 1; k <= 4; ++k) {
        const int x1 = 3000 + 100 * (k - 1), x2 = x1 + 100;
        int rec[8] = {x1, -(2200 + 10000), x2 + 10000, 2200 + 10000, x2 + 10000, 2600 + 10000, x1 + 10000, 2600 + 10000};
        for (int bit = 0; bit < 6; ++bit)
            if (!((k >> (5 - bit)) & 1)) rec[2 + bit] = -rec[2 + bit];
        for (int j = 0; j < 8; ++j) f.rooms(j + 1, 1, k) = static_cast<int16_t>(rec[j]);
    }
    f.roomNext = 5;
    TyoWork m = Build(f);
    ASSERT_EQ(m.wells, (std::vector<std::array<int, 4>>{{3000, 2200, 3400, 2600}}));
    for (auto [zoom, ex, ey, whole] : std::vector<std::tuple<int, int, int, bool>>{
             {50, 7000, 3000, false}, {80, -2000, 1000, false}, {50, 3200, 2400, true}}) {
        SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " eye " << ex << "," << ey);
        const View v = MakeView(zoom, 75, int16_t(ex), int16_t(ey));
        ProjectionPass(m, v, nullptr);
        const double ratio = ZoomStep(zoom) / 50.0;
        const double left = ex + (3000 - ex) * ratio, right = ex + (3400 - ex) * ratio;
        const double top = ey + (2200 - ey) * ratio, bottom = ey + (2600 - ey) * ratio;
        int below = 0, shown = 0, cut = 0;
        for (int i = 1; i < m.edgeNext; ++i) {
            if (m.edges(2, i) <= 0 || m.edges(5, i) <= 0) continue;
            ++below;
            if (m.proj(7, i) == 0) continue;
            ++shown;
            // Where the line would stand uncut.
            int16_t g[6];
            for (int k = 0; k < 6; ++k) g[k] = (k == 1 || k == 4) ? int16_t(m.edges(k + 1, i) + 5000) : m.edges(k + 1, i);
            ASSERT_TRUE(ProjectEdge(v, g));
            if (g[0] != m.proj(1, i) || g[2] != m.proj(3, i) || g[3] != m.proj(4, i) || g[5] != m.proj(6, i)) ++cut;
            for (int end = 0; end < 2; ++end) {
                const int x = m.proj(1 + 3 * end, i), y = m.proj(3 + 3 * end, i);
                EXPECT_GE(x, left - 1) << i;
                EXPECT_LE(x, right + 1) << i;
                EXPECT_GE(y, top - 1) << i;
                EXPECT_LE(y, bottom + 1) << i;
            }
        }
        EXPECT_EQ(below, 32);  // four treads of two outlines each
        if (whole) {
            EXPECT_EQ(shown, 32);
            EXPECT_EQ(cut, 0);
        } else {
            EXPECT_GT(cut + (below - shown), 0);
        }
    }
}

TEST(BirdsEyeModel, EdgeStoreOrderHeightsAndCapacity) {
    TyoWork m;
    m.ResetModel();
    AddModelEdge(m, 500, 300, 6000, 100, 700, 5000);
    AddModelEdge(m, 100, 700, 6000, 100, 300, 5000);
    AddVerticalEdge(m, 100, 300, 5000, 4000);
    AddLevelEdge(m, 0, 0, 10, 0, 6150);
    EXPECT_EQ(Edges(m), (std::vector<Edge>{{100, -1150, 700, 500, -150, 300},
                                           {100, -1150, 300, 100, -150, 700},
                                           {100, -1150, 300, 100, -2150, 300},
                                           {0, 0, 0, 10, 0, 0}}));
    const int last = EdgeCapacity - 1;
    while (m.edgeNext < last) AddLevelEdge(m, 1, 1, 2, 2, 6150);
    AddLevelEdge(m, 7, 7, 8, 8, 6000);  // the last row but one is stored
    EXPECT_EQ(m.edges(1, last), 7);
    AddLevelEdge(m, 9, 9, 9, 9, 6000);  // the last row is not
    EXPECT_EQ(m.edgeNext, EdgeCapacity);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(m.edges(k, EdgeCapacity), 0);
    // Faces stop one short of the pool's last row.
    const FaceVertex v[4] = {{0.5, 1.5, 6150}, {2.5, 0, 6150}, {3, 3, 6000}, {0, 3, 6000}};
    AddModelFace(m, v);
    EXPECT_EQ((std::vector<int>{m.faces(1, 1, 1), m.faces(1, 3, 1), m.faces(1, 1, 2), m.faces(1, 2, 3)}),
              (std::vector<int>{0, 2, 2, -150}));
    while (m.faceNext < FaceCapacity) AddModelFace(m, v);
    AddModelFace(m, v);
    EXPECT_EQ(m.faceNext, FaceCapacity);
    EXPECT_EQ(m.faceVertices(FaceCapacity - 1), 4);
}

TEST(BirdsEyeModel, OffsetPointPairAndMeasures) {
    const PointPair d = OffsetPointPair({0, 0}, {100, 100}, {0, 0}, 36.5);
    EXPECT_EQ(d.a, (Pt{-26, 26}));
    EXPECT_EQ(d.b, (Pt{26, -26}));
    const PointPair v = OffsetPointPair({10, 0}, {10, 500}, {90, 40}, 36.5);  // the line's own x
    EXPECT_EQ(v.a, (Pt{-26, 40}));
    EXPECT_EQ(v.b, (Pt{46, 40}));
    base::Table<int16_t, 1> s;
    s.ReDim(std::array<B, 1>{B{1, 15}});
    s(2) = 3000;
    s(3) = 6000;
    EXPECT_EQ(WallTopZ(1, s, 1820), 4568);
    EXPECT_EQ(WallTopZ(2, s, 1820), 4568);
    EXPECT_NEAR(WallOffsetOf(105, 1820), 36.6667, 1e-4);
}

TEST(BirdsEyeModel, FreeStandingWallIsAClosedBoxOfTwelveEdges) {
    Floor f;
    f.Wall(0, 0, 960, 0);
    const TyoWork m = Build(f);
    const std::vector<Edge> e = Edges(m);
    ASSERT_EQ(e.size(), 12u);
    const std::set<Edge> got(e.begin(), e.end());
    for (int x : {-37, 997}) {
        EXPECT_TRUE(got.count({x, -1582, -37, x, -1582, 37}));
        EXPECT_TRUE(got.count({x, 0, -37, x, 0, 37}));
        EXPECT_TRUE(got.count({x, -1582, -37, x, 0, -37}));
    }
    EXPECT_TRUE(got.count({-37, -1582, -37, 997, -1582, -37}));
    EXPECT_TRUE(got.count({-37, 0, 37, 997, 0, 37}));
    // Its segment face and cap.
    EXPECT_EQ(m.faceNext, 3);
}

TEST(BirdsEyeModel, JointCornersByKindOfJoint) {
    const Wall east{{0, 0}, {960, 0}}, north{{0, 0}, {0, 960}}, west{{0, 0}, {-960, 0}}, south{{0, 0}, {0, -960}};
    struct Case {
        std::vector<Wall> walls;
        int corners;
    };
    const Case cases[] = {{{east, north}, 2}, {{east, north, west}, 1}, {{east, north, west, south}, 2}, {{east, west}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(JointCorners({0, 0}, c.walls.data(), static_cast<int>(c.walls.size()), 73).cornerCount, c.corners)
            << c.walls.size();
    const JointResult l = JointCorners({0, 0}, std::vector<Wall>{east, north}.data(), 2, 73);
    EXPECT_EQ(l.corners[0], (Pt{36, 36}));
    EXPECT_EQ(l.corners[1], (Pt{-36, -36}));
    // Seen as a model: one corner edge per corner, not one per wall.
    Floor f;
    f.Wall(0, 0, 960, 0);
    f.Wall(0, 0, 0, 960);
    EXPECT_EQ(FullVerticals(Build(f)), (std::set<std::pair<int, int>>{{36, 36}, {-36, -36}, {-36, 997}, {36, 997}, {997, -36}, {997, 36}}));
}

TEST(BirdsEyeModel, OutlineCornersMatchAnIndependentBufferUnion) {
    // Walls meeting only at their ends (an L, a T and a rectangle): the
    // corners of the union of their bands, as shapely unites them, are the
    // model's full-height vertical edges.
    Floor f;
    const int walls[][4] = {{0, 0, 960, 0},       {960, 0, 1920, 0}, {1920, 0, 1920, 1440}, {1920, 1440, 0, 1440},
                            {0, 1440, 0, 0},      {960, 0, 960, -960}, {1920, 1440, 2880, 1440}};
    QStringList args{testing_support::SourceFile("design/birdseye/tests/band_union.py")};
    for (const auto& w : walls) {
        f.Wall(w[0], w[1], w[2], w[3]);
        args << QStringLiteral("%1,%2,%3,%4").arg(w[0]).arg(w[1]).arg(w[2]).arg(w[3]);
    }
    QProcess proc;
    proc.start(QStringLiteral("/usr/bin/python3"), args);
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    std::set<std::pair<int, int>> corners;
    for (const QByteArray& line : proc.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> p = line.trimmed().split(' ');
        if (p.size() == 2) corners.insert({p[0].toInt(), p[1].toInt()});
    }
    ASSERT_GT(corners.size(), 10u);
    const auto model = FullVerticals(Build(f));
    auto near = [](const std::set<std::pair<int, int>>& in, std::pair<int, int> p) {
        for (const auto& q : in)
            if (std::abs(p.first - q.first) <= 1 && std::abs(p.second - q.second) <= 1) return true;
        return false;
    };
    for (const auto& p : corners) EXPECT_TRUE(near(model, p)) << "union corner " << p.first << "," << p.second;
    for (const auto& p : model) EXPECT_TRUE(near(corners, p)) << "model corner " << p.first << "," << p.second;
}

TEST(BirdsEyeModel, WallEndFacesBesideOpenings) {
    struct Case {
        std::vector<int> opening;  // fields 1..8 of an element near the free end (960, 0)
        int verticalTop, verticalBottom, levelEdges;
    };
    const Case cases[] = {
        {{960, 0, 1440, 0, 2, 0, 2000, 2000}, -1055, 0, 1},   // door: head 1055, level edge at the floor
        {{960, 0, 1440, 0, 4, 0, 1100, 2000}, -1055, -475, 0},  // window: sill 580 below the head
        {{960, 0, 1440, 0, 5, 0, 0, 0}, -949, 0, 1},          // 0/0: a door of 1800
        {{980, 0, 1440, 0, 4, 0, 1100, 2000}, -1582, 0, 2},   // 20 across x: not near
        {{960, 30, 1440, 30, 4, 0, 1100, 2000}, -1582, 0, 2},  // 30 across y: not near
    };
    for (const Case& c : cases) {
        Floor f;
        f.Wall(0, 0, 960, 0);
        f.Element(c.opening);
        TyoWork m;
        m.ResetModel();
        BuildModel(m, f.Input());
        // The end face at x 997: its vertical edges and level edges.
        int top = 1, bottom = 1, level = 0;
        for (const Edge& e : Edges(m)) {
            if (e.xA != 997 || e.xB != 997) continue;
            // Only the end face's corners at ±36.67; not the opening's frame or wall pieces.
            if (std::abs(std::abs(e.yA) - 36.5) > 1 || std::abs(std::abs(e.yB) - 36.5) > 1) continue;
            if (e.yA == e.yB) {
                top = e.zA;
                bottom = e.zB;
            } else {
                ++level;
            }
        }
        EXPECT_EQ(top, c.verticalTop) << c.opening[0] << "," << c.opening[1];
        EXPECT_EQ(bottom, c.verticalBottom) << c.opening[0];
        EXPECT_EQ(level, c.levelEdges) << c.opening[0];
    }
}

TEST(BirdsEyeModel, NearOpeningAt19And29StillShapesTheJamb) {
    Floor f;
    f.Wall(0, 0, 960, 0);
    f.Element({979, 29, 1440, 29, 4, 0, 1100, 2000});
    const TyoWork m = Build(f);
    int jambs = 0;
    for (const Edge& e : Edges(m))
        if (e.xA == 997 && e.xB == 997 && e.yA == e.yB && e.zA == -1055 && e.zB == -475) ++jambs;
    EXPECT_EQ(jambs, 2);
}

TEST(BirdsEyeModel, ColumnBoxes) {
    struct Case {
        std::vector<int> element;
        int x0, x1, y0, y1;
    };
    const Case cases[] = {
        {{1000, 2000, 1000, 2000, 3}, 963, 1037, 1963, 2037},
        {{1000, 2000, 1000, 2000, 12, 300, 150}, 921, 1079, 1960, 2040},  // hx 79.12, hy 40
        // Round columns as the plan input stores them, the diameter in field
        // 6 and field 7 zero: as deep as wide (120 mm: 31.65 and 32; 240 mm:
        // 63.30 and 63), not a plate along x.
        {{1000, 2000, 0, 0, 15, 120, 0}, 968, 1032, 1968, 2032},
        {{1000, 2000, 0, 0, 17, 240, 0}, 937, 1063, 1937, 2063},
        // A round column given a second size keeps it.
        {{1000, 2000, 0, 0, 15, 120, 60}, 968, 1032, 1984, 2016},
    };
    for (const Case& c : cases) {
        Floor f;
        f.Element(c.element);
        const TyoWork m = Build(f);
        ASSERT_EQ(m.edgeNext, 13);
        EXPECT_EQ(m.faceNext, 3);
        EXPECT_EQ(Edges(m)[0], (Edge{c.x0, -1582, c.y0, c.x0, 0, c.y0}));
        EXPECT_EQ(Edges(m)[2], (Edge{c.x1, -1582, c.y1, c.x1, 0, c.y1}));
    }
    // hx 36.5 (field 6 146 on a module of 1920) rounds both sides to the even neighbour.
    Floor half;
    half.Element({1000, 2000, 1000, 2000, 12, 146, 148});
    FloorInput in = half.Input();
    in.module = 1920;
    TyoWork hm;
    ASSERT_TRUE(BuildModel(hm, in));
    EXPECT_EQ(hm.edges(1, 1), 964);
    EXPECT_EQ(hm.edges(1, 3), 1036);
    EXPECT_EQ(hm.edges(3, 1), 1963);
    // A column on a wall's end point adds nothing; one unit away it gets its box.
    for (auto [x, edges] : std::vector<std::pair<int, int>>{{960, 12}, {961, 24}}) {
        Floor f;
        f.Wall(0, 0, 960, 0);
        f.Element({x, 0, x, 0, 3});
        EXPECT_EQ(Build(f).edgeNext - 1, edges) << x;
    }
}

TEST(BirdsEyeModel, LowBoxZeroWallsAndParallelSideLines) {
    // Kind 19: four edges 100 units high and one face.
    Floor low;
    low.Element({0, 0, 960, 0, 19});
    TyoWork m = Build(low);
    EXPECT_EQ(m.edgeNext - 1, 4);
    EXPECT_EQ(Edges(m)[0], (Edge{0, -100, 0, 960, -100, 0}));
    EXPECT_EQ(m.faceNext - 1, 1);  // kind 19 lays no wall line
    // A wall of no length is left out, not an error.
    Floor zero;
    zero.Wall(500, 500, 500, 500);
    zero.Wall(0, 0, 960, 0);
    EXPECT_EQ(Build(zero).edgeNext - 1, 12);
    // Parallel side lines that do not touch give no crossing (no stale one).
    double x = 7, y = 7;
    EXPECT_FALSE(SideLineCrossing({0, 36}, {960, 36}, {0, -36}, {-960, -36}, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_TRUE(SideLineCrossing({0, 36}, {960, 36}, {960, 36}, {1920, 36}, x, y));
    EXPECT_EQ(x, 960);
}

TEST(BirdsEyeModel, SegmentMergeJoinsAt29NotAt30) {
    // Each door adds the two side faces of the wall above it.
    for (auto [gap, faces] : std::vector<std::pair<int, int>>{{0, 6}, {29, 6}, {30, 8}}) {
        Floor f;
        f.Element({0, 0, 960, 0, 4});
        f.Element({960 + gap, 0, 1920, 0, 4});
        TyoWork m;
        m.ResetModel();
        BuildModel(m, f.Input());
        EXPECT_EQ(m.faceNext - 1, faces) << gap;
    }
    // Lines at a right angle never join.
    Floor f;
    f.Element({0, 0, 960, 0, 4});
    f.Element({960, 0, 960, 960, 4});
    TyoWork m;
    BuildModel(m, f.Input());
    EXPECT_EQ(m.faceNext - 1, 8);
}

// A window placed on a wall that runs through it, sharing one of the wall's
// ends, as hand entry leaves it (the outline first, the windows after): the
// wall's face still covers the whole wall, window included, whichever way the
// window is drawn and whichever of the two is listed first, with the indexed
// join and with the scan of every pair. Joining moved the wall's end to the
// window's far end, which left the wall face ending where the window starts.
TEST(BirdsEyeModel, WallFaceWholeOverAWindowSharingItsEnd) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> elements;  // listed in this order
    };
    const int window = 2, fitting = 4002;  // a four-pane sliding window, 1800 high, head at 2000
    const Case cases[] = {
        {"with the wall, at its end", {{0, 0, 2880, 0, 1}, {1440, 0, 2880, 0, window, fitting, 1800, 2000}}},
        {"against the wall, at its end", {{2880, 0, 0, 0, 1}, {1440, 0, 2880, 0, window, fitting, 1800, 2000}}},
        {"with the wall, at its start", {{0, 0, 2880, 0, 1}, {0, 0, 1440, 0, window, fitting, 1800, 2000}}},
        {"against the wall, at its start", {{0, 0, 2880, 0, 1}, {1440, 0, 0, 0, window, fitting, 1800, 2000}}},
        {"window listed first", {{1440, 0, 0, 0, window, fitting, 1800, 2000}, {0, 0, 2880, 0, 1}}},
    };
    for (const Case& c : cases) {
        for (const bool everyPair : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (everyPair ? ", every pair" : ", indexed"));
            Floor f;
            for (const std::vector<int>& e : c.elements) f.Element(e);
            FloorInput in = f.Input();
            in.everyPair = everyPair;
            TyoWork m;
            m.ResetModel();
            ASSERT_TRUE(BuildModel(m, in));
            // The wall faces along y = 0 (from the storey top down to 30
            // below the floor): together they cover x 0 .. 2880.
            std::vector<std::pair<int, int>> spans;
            for (int i = 1; i < m.faceNext; ++i)
                if (m.faces(i, 3, 1) == 0 && m.faces(i, 3, 2) == 0 && m.faces(i, 2, 3) == 30)
                    spans.push_back(std::minmax<int>(m.faces(i, 1, 1), m.faces(i, 1, 2)));
            std::sort(spans.begin(), spans.end());
            int reach = 0;
            for (const auto& [a, b] : spans)
                if (a <= reach) reach = std::max(reach, b);
            EXPECT_GE(reach, 2880) << ::testing::PrintToString(spans);
        }
    }
}

TEST(BirdsEyeModel, StairTreadsAndFloorLines) {
    for (auto [f2, top, lower] : std::vector<std::tuple<int, int, int>>{{10600, -3168, -3138}, {-10600, 3168, 3198}}) {
        Floor f;
        const int rec[8] = {500, f2, 10800, -10600, -10800, -10700, -10500, 10700};
        for (int k = 0; k < 8; ++k) f.rooms(k + 1, 1, 1) = static_cast<int16_t>(rec[k]);
        f.roomNext = 2;
        TyoWork m;
        m.ResetModel();
        StairTreadPass(m, f.Input());
        const std::vector<Edge> e = Edges(m);
        ASSERT_EQ(e.size(), 8u);
        EXPECT_EQ(e[0], (Edge{500, top, 600, 800, top, 600}));
        EXPECT_EQ(e[1], (Edge{800, top, 600, 800, top, 700}));
        EXPECT_EQ(e[4], (Edge{500, lower, 600, 800, lower, 600}));
        EXPECT_EQ(m.faces(1, 2, 1), top);
        EXPECT_EQ(m.faceNext, 2);
    }
    Floor f;
    f.rooms(5, 1, 1) = 12;  // a room of kind 12 (階段) is no tread
    f.roomNext = 2;
    const int line[5] = {300, 200, 100, 200, 6};
    for (int k = 0; k < 5; ++k) f.symbols(k + 1, 1, 1) = static_cast<int16_t>(line[k]);
    f.symbols(5, 1, 2) = 7;
    f.symbolNext = 3;
    TyoWork m;
    m.ResetModel();
    StairTreadPass(m, f.Input());
    FloorLinePass(m, f.Input());
    EXPECT_EQ(Edges(m), (std::vector<Edge>{{100, 0, 200, 300, 0, 200}}));
}

TEST(BirdsEyeModel, RefusedBuildAndHandOver) {
    Floor empty;
    TyoWork m;
    EXPECT_FALSE(BuildModel(m, empty.Input()));
    EXPECT_EQ(m.edgeNext, 1);
    // Hand-over: removed and short edges stay behind, the rest run to larger x.
    m.proj.ReDim(std::array<B, 2>{B{1, 7}, B{1, EdgeCapacity}});
    const int rows[][7] = {{300, 0, 50, 100, 0, 80, 1}, {100, 0, 90, 100, 0, 20, 1}, {0, 0, 0, 4, 0, 4, 1},
                           {0, 0, 0, 5, 0, 0, 1},       {0, 0, 0, 500, 0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 7; ++k) m.proj(k + 1, i + 1) = static_cast<int16_t>(rows[i][k]);
    m.lineNext = 6;
    EXPECT_EQ(TyoToEdit(m), 3);
    EXPECT_EQ(DrawingKind, 5);
    EXPECT_EQ(DrawingLineNext, 4);
    const int want[3][5] = {{100, 80, 300, 50, 1}, {100, 20, 100, 90, 1}, {0, 0, 5, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 5; ++k) EXPECT_EQ(DrawingLineList(k + 1, i + 1), want[i][k]) << i << "," << k;
}

// ---- Openings ----

// A floor whose walls meet once far from the openings, so that the cap
// half-width is the joint's 36.5.
Floor JointFloor() {
    Floor f;
    f.Wall(3000, 3000, 4000, 3000);
    f.Wall(3000, 3000, 3000, 4000);
    return f;
}

int CountEdges(const TyoWork& m, const Edge& want) {
    int n = 0;
    for (const Edge& e : Edges(m)) n += e == want;
    return n;
}

TEST(BirdsEyeOpenings, HeadsAndSillsOfTheFrame) {
    struct Case {
        int f7, f8, head, sill;  // head and sill in the stored frame (floor 0)
    };
    // 0/0 takes 1787/1787: 5192 and 6135; 1100/2000: 5079 and 5659.
    for (const Case& c : {Case{0, 0, 5192 - FloorZ, 6135 - FloorZ}, Case{1100, 2000, 5079 - FloorZ, 5659 - FloorZ}}) {
        Floor f = JointFloor();
        f.Element({0, 0, 960, 0, 6, 0, c.f7, c.f8});
        const TyoWork m = Build(f);
        EXPECT_EQ(CountEdges(m, {37, c.head, 0, 923, c.head, 0}), 1) << c.f7;
        EXPECT_EQ(CountEdges(m, {37, c.sill, 0, 923, c.sill, 0}), 1) << c.f7;
        // The inner frame of the fixed window, 20 in.
        EXPECT_EQ(CountEdges(m, {57, c.head + 20, 0, 903, c.head + 20, 0}), 1) << c.f7;
    }
}

TEST(BirdsEyeOpenings, WallPiecesOfWindowDoorAndBayWall) {
    const int head = 5079 - FloorZ, sill = 5659 - FloorZ, top = -1582;
    struct Case {
        int kind, f7;
        std::vector<int> levels;  // heights of the level edges at y = -36 and 36
    };
    const Case cases[] = {
        {2, 1100, {sill, 0, head, top}},  // a window: sill, floor, head and top
        {4, 2000, {0, head, top}},        // a door reaches the floor
    };
    for (const Case& c : cases) {
        Floor f = JointFloor();
        f.Element({0, 0, 960, 0, c.kind, 0, c.f7, 2000});
        const TyoWork m = Build(f);
        int levels = 0;
        for (const Edge& e : Edges(m))
            if (e.xA == 37 && e.xB == 923 && e.yA == e.yB && std::abs(e.yA) == 36) ++levels;
        EXPECT_EQ(levels, 2 * static_cast<int>(c.levels.size())) << c.kind;
        for (int z : c.levels) {
            EXPECT_EQ(CountEdges(m, {37, z, -36, 923, z, -36}), 1) << c.kind << " " << z;
            EXPECT_EQ(CountEdges(m, {37, z, 36, 923, z, 36}), 1) << c.kind << " " << z;
        }
        // Two side faces above the opening, from the top down to the head.
        int sides = 0;
        for (int i = 1; i < m.faceNext; ++i)
            sides += m.faces(i, 2, 1) == top && m.faces(i, 2, 3) == head && std::abs(m.faces(i, 3, 1)) == 36;
        EXPECT_EQ(sides, 2) << c.kind;
    }
    // The bay-window wall: 12 edges and 3 faces below 1750, 2 edges more above.
    const TyoWork bare = Build(JointFloor());
    for (auto [f7, edges] : std::vector<std::pair<int, int>>{{1100, 12}, {2000, 14}}) {
        Floor f = JointFloor();
        f.Element({0, 0, 960, 0, 18, 0, f7, 0});
        const TyoWork m = Build(f);
        EXPECT_EQ(m.edgeNext - bare.edgeNext, edges) << f7;
        EXPECT_EQ(m.faceNext - bare.faceNext, 3) << f7;
        EXPECT_EQ(CountEdges(m, {37, -528, -36, 923, -528, -36}), 1) << f7;  // the sill 528 up
    }
}

TEST(BirdsEyeOpenings, EntranceDoorMergesPartsWithin39) {
    for (auto [gap, merged] : std::vector<std::pair<int, bool>>{{39, true}, {40, false}}) {
        Floor f = JointFloor();
        f.Element({400, 0, 960, 0, 4, 44, 2000, 2000});               // the part beside the door
        f.Element({960 + gap, 0, 1960 + gap, 0, 4, 80, 2000, 2000});  // the entrance door
        const TyoWork m = Build(f);
        // The wall above the door starts over the part when merged.
        EXPECT_EQ(CountEdges(m, {437, -1582, -36, 1923 + gap, -1582, -36}), merged ? 1 : 0) << gap;
        EXPECT_EQ(CountEdges(m, {997 + gap, -1582, -36, 1923 + gap, -1582, -36}), merged ? 0 : 1) << gap;
        // The part taken in draws no wall piece of its own; one 40 off is
        // not taken in and stands as an opening of its own.
        EXPECT_EQ(CountEdges(m, {437, -1582, -36, 923, -1582, -36}), merged ? 0 : 1) << gap;
    }
}

// Type 44 also marks the entrance door standing on the lowered entrance
// floor: with no registered entrance fitting beside it, it is built as the
// same door with an ordinary code (one leaf, two leaves, a sliding door). It
// used to leave the wall with neither opening nor fitting.
TEST(BirdsEyeOpenings, LoweredEntranceDoorWithoutARegisteredFittingBesideItIsBuiltByItsKind) {
    const struct {
        int kind, code44, plain;
    } cases[] = {{4, 1044, 1003}, {4, 21044, 20003}, {2, 44, 3}};
    const TyoWork bare = Build(JointFloor());
    for (const auto& c : cases) {
        const auto build = [&](int code) {
            Floor f = JointFloor();
            f.Element({0, 0, 960, 0, c.kind, code, 2000, 2000});
            return Build(f);
        };
        const TyoWork lowered = build(c.code44), plain = build(c.plain);
        EXPECT_GT(plain.edgeNext, bare.edgeNext) << c.code44;
        EXPECT_EQ(Edges(lowered), Edges(plain)) << c.code44;
        EXPECT_EQ(lowered.faceNext, plain.faceNext) << c.code44;
    }
}

TEST(BirdsEyeOpenings, ClosingFaceAndZeroLength) {
    const TyoWork bare = Build(JointFloor());
    // A sliding window with option digit 1: a face over the opening and no
    // wall pieces; touching a column, a full-height face and the wall pieces
    // with their top cap.
    {
        Floor f = JointFloor();
        f.Element({0, 0, 960, 0, 2, 10000, 1100, 2000});
        const TyoWork m = Build(f);
        EXPECT_EQ(m.faceNext - bare.faceNext, 1);
    }
    {
        Floor f = JointFloor();
        f.Element({0, 0, 960, 0, 2, 10000, 1100, 2000});
        f.Element({960, 0, 960, 0, 3});
        const TyoWork m = Build(f);
        EXPECT_EQ(m.faceNext - Build([] {
                      Floor g = JointFloor();
                      g.Element({960, 0, 960, 0, 3});
                      return g;
                  }()).faceNext,
                  4);
    }
    // An opening of no length has no direction: nothing is drawn for it.
    Floor f = JointFloor();
    f.Element({500, 500, 500, 500, 2, 0, 1100, 2000});
    const TyoWork m = Build(f);
    EXPECT_EQ(m.edgeNext, bare.edgeNext);
    EXPECT_EQ(m.faceNext, bare.faceNext);
}

TEST(BirdsEyeMarked, HeightsCompletedFromATouchingElementForTheViewOnly) {
    // (0,0)-(960,0) without heights, (960,0)-(1920,0) at 400 / 2000: the first
    // takes 400 / 2000; both stand from z 5049 to 5340.
    const int zu = 5049 - FloorZ, zd = 5340 - FloorZ;
    Floor f = JointFloor();
    f.Element({0, 0, 960, 0, 301, 0, 0, 0});
    f.Element({960, 0, 1920, 0, 301, 0, 400, 2000});
    const auto planBefore = f.plan;
    const TyoWork bare = Build(JointFloor());
    const TyoWork m = Build(f);
    EXPECT_EQ(m.edgeNext - bare.edgeNext, 8);  // two level and two vertical edges each
    EXPECT_EQ(m.faceNext, bare.faceNext);      // no faces, no wall segment
    EXPECT_EQ(CountEdges(m, {0, zu, 0, 960, zu, 0}), 1);
    EXPECT_EQ(CountEdges(m, {0, zd, 0, 960, zd, 0}), 1);
    EXPECT_EQ(CountEdges(m, {960, zu, 0, 1920, zu, 0}), 1);
    EXPECT_EQ(CountEdges(m, {0, zu, 0, 0, zd, 0}), 1);
    EXPECT_EQ(CountEdges(m, {960, zu, 0, 960, zd, 0}), 2);
    ASSERT_EQ(m.completed.size(), 1u);
    EXPECT_EQ(m.completed[0].element, f.planNext - 2);
    EXPECT_EQ(m.completed[0].field7, 400);
    EXPECT_EQ(m.completed[0].field8, 2000);
    // The design table keeps what was entered.
    for (int e = 1; e < f.planNext; ++e)
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(f.plan(k, 1, e), planBefore(k, 1, e));
}

TEST(BirdsEyeMarked, DonorSearchInListOrderAndKinds) {
    const TyoWork bare = Build(JointFloor());
    struct Case {
        const char* what;
        std::vector<std::vector<int>> elements;
        int edges;  // edges added over the bare walls
    };
    const Case cases[] = {
        // No donor: left out.
        {"alone", {{0, 0, 960, 0, 301, 0, 0, 0}}, 0},
        // One height only searches, and a donor 40 away does not touch.
        {"gap 40", {{0, 0, 960, 0, 301, 0, 400, 0}, {1000, 0, 1920, 0, 301, 0, 400, 2000}}, 4},
        {"gap 39", {{0, 0, 960, 0, 301, 0, 400, 0}, {999, 0, 1920, 0, 301, 0, 400, 2000}}, 8},
        // A chain in list order: A touches B (no heights), B's far end touches C.
        {"chain", {{0, 0, 960, 0, 301}, {960, 0, 1920, 0, 301}, {1920, 0, 2880, 0, 301, 0, 400, 2000}}, 12},
        // The donor of the chain stands before the link that reaches it: not found.
        {"chain out of order",
         {{1920, 0, 2880, 0, 301, 0, 400, 2000}, {0, 0, 960, 0, 301}, {960, 0, 1920, 0, 301}},
         4 + 4},  // C and B (which touches C directly); A finds nothing
        // A marked column: one vertical edge; a marked bay-window wall: nothing.
        {"column", {{500, 500, 500, 500, 303, 0, 400, 2000}}, 1},
        {"bay wall", {{0, 0, 960, 0, 318, 0, 400, 2000}}, 0},
    };
    for (const Case& c : cases) {
        Floor f = JointFloor();
        for (const auto& e : c.elements) f.Element(e);
        const TyoWork m = Build(f);
        EXPECT_EQ(m.edgeNext - bare.edgeNext, c.edges) << c.what;
    }
    // A marked window joined to a bay side wall: its box and its frame, but
    // no wall pieces and no closing face.
    Floor f = JointFloor();
    f.Element({0, 0, 960, 0, 306, 0, 400, 2000});
    f.Element({960, 0, 960, 240, 301, 0, 400, 2000});
    const TyoWork m = Build(f);
    EXPECT_EQ(m.faceNext, bare.faceNext);
    EXPECT_GT(m.edgeNext - bare.edgeNext, 4);
    EXPECT_EQ(CountEdges(m, {37, -1582, -36, 923, -1582, -36}), 0);
    // A marked window standing alone, nothing of a bay window joined to it,
    // is the window of its kind.
    Floor alone = JointFloor(), plain = JointFloor();
    alone.Element({0, 0, 960, 0, 306, 0, 400, 2000});
    plain.Element({0, 0, 960, 0, 6, 0, 400, 2000});
    EXPECT_EQ(Edges(Build(alone)), Edges(Build(plain)));
}

TEST(BirdsEyeFittingLibrary, RegisteredFittingShapeFromTheLibrary) {
    // Fitting 12 of a library: the reference rectangle (100, 50)-(300, 450)
    // and its left side; an element above the rectangle is not drawn.
    QByteArray bytes(256 * (11 + 5 * 12), '\0');
    auto put = [&](int record, int slot, std::array<int16_t, 4> v) {
        for (int k = 0; k < 4; ++k) {
            const int at = (record - 1) * 256 + (slot - 1) * 8 + 2 * k;
            bytes[at] = static_cast<char>(v[k] & 0xFF);
            bytes[at + 1] = static_cast<char>((v[k] >> 8) & 0xFF);
        }
    };
    const int first = 5 * (12 - 1) + 12;
    put(first, 1, {100, 50, 300, 450});
    put(first, 2, {100, 50, 100, 450});
    put(first, 3, {120, 10, 140, 20});  // above the rectangle's top
    const auto lib = shared::symlib::SymbolLibrary::FromBytes(shared::symlib::Lib::Fittings, bytes);
    const auto build = [&](int f6, int f7, int f8) {
        Floor f = JointFloor();
        f.Element({0, 0, 974, 0, 6, f6, f7, f8});
        FloorInput in = f.Input();
        in.fittings = &lib;
        TyoWork m;
        m.ResetModel();
        EXPECT_TRUE(BuildModel(m, in));
        return m;
    };
    // Lo 900 between the head 5079 and the sill 6135.
    const auto inside = [](const TyoWork& m) {
        int n = 0;
        for (const Edge& e : Edges(m)) n += e.yA == 0 && e.yB == 0 && e.xA > 37 && e.xB < 937;
        return n;
    };
    const TyoWork m = build(12, -2002, -2000);
    // The left side lands at mx - 450 = 37 from the head to the sill.
    EXPECT_EQ(CountEdges(m, {37, 5079 - FloorZ, 0, 37, 6135 - FloorZ, 0}), 1);
    EXPECT_EQ(inside(m), 0);  // no built-in frame, nothing from element 3
    // A fitting the library gives no line for (no number; number 5, which
    // holds nothing here) is built by its kind: the fitting's lines in the
    // wall's middle plane are those of the same fixed window asking for no
    // library shape. It used to leave the opening blank.
    const auto fitting = [](const TyoWork& m) {
        std::vector<Edge> out;
        for (const Edge& e : Edges(m))
            if (e.yA == 0 && e.yB == 0) out.push_back(e);
        return out;
    };
    for (int f6 : {100, 5}) {
        const TyoWork plain = build(f6 / 100 * 100, 2002, 2000);
        EXPECT_GE(inside(plain), 4) << f6;  // the inner frame
        EXPECT_EQ(fitting(build(f6, -2002, -2000)), fitting(plain)) << f6;
    }
}

// With the shipped library, a fitting whose number it names but holds no
// lines for (interior fittings 5 and 7, entrance door 85, back door 99) is
// built by its kind, edge for edge as the same opening with an ordinary code;
// it used to leave the opening blank. An entrance door without a drawing is
// built over the side pieces it takes in, as its drawing would have been.
TEST(BirdsEyeFittingLibrary, FittingWithoutALibraryDrawingIsBuiltByItsKind) {
    const auto lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
    ASSERT_TRUE(shared::tategu::HoldsShapes(lib));
    const auto build = [&](const std::vector<std::vector<int>>& elems) {
        Floor f = JointFloor();
        for (const auto& v : elems) f.Element(v);
        FloorInput in = f.Input();
        in.fittings = &lib;
        TyoWork m;
        m.ResetModel();
        EXPECT_TRUE(BuildModel(m, in));
        return m;
    };
    const auto fitting = [](const TyoWork& m) {  // the lines in the wall's middle plane
        std::vector<Edge> out;
        for (const Edge& e : Edges(m))
            if (e.yA == 0 && e.yB == 0) out.push_back(e);
        return out;
    };
    const struct {
        int kind, code, height, plainCode, plainHeight;
    } cases[] = {
        {4, 5, -2000, 0, 2000},         // one leaf
        {4, 20005, -2000, 20000, 2000},  // two leaves
        {5, 7, -2000, 0, 2000},         // a single sliding door
        {2, 3005, -1800, 3000, 1800},   // three panels
        {4, 85, 2000, 3, 2000},         // an entrance door of number 85
        {2, 2099, 1800, 2003, 1800},    // a back door of number 99
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code << " height " << c.height);
        const TyoWork plain = build({{0, 0, 960, 0, c.kind, c.plainCode, c.plainHeight, 2000}});
        const TyoWork m = build({{0, 0, 960, 0, c.kind, c.code, c.height, 2000}});
        EXPECT_GT(fitting(plain).size(), 4u);
        EXPECT_EQ(fitting(m), fitting(plain));
        if (c.height > 0) EXPECT_EQ(Edges(m), Edges(plain));
    }
    // Door 85 between two type-44 parts: one door of its kind from 0 to 1920,
    // as an ordinary door there; the parts build nothing themselves.
    const TyoWork joined = build({{0, 0, 480, 0, 4, 44, 2000, 2000},
                                  {480, 0, 1440, 0, 4, 85, 2000, 2000},
                                  {1440, 0, 1920, 0, 4, 44, 2000, 2000}});
    const TyoWork wide = build({{0, 0, 1920, 0, 4, 3, 2000, 2000}});
    EXPECT_GT(fitting(wide).size(), 4u);
    EXPECT_EQ(fitting(joined), fitting(wide));
    // Fitting 1 is drawn: its drawing, not the door's frames.
    const TyoWork one = build({{0, 0, 960, 0, 4, 1, -2000, -2000}});
    EXPECT_FALSE(fitting(one).empty());
    EXPECT_NE(fitting(one), fitting(build({{0, 0, 960, 0, 4, 1, 2000, 2000}})));
}

// The new-user house's entrance door (fitting set, type 81 "玄関ドア") drawn
// from the shipped library as the fitting-shape step lays it out: the
// drawing's centre and the opening's middle (across and in height) taken to
// whole units, halves to the even neighbour, before the elements are placed
// about them. Worked here from the library's elements and the door's plan
// element, independently of the builder.
TEST(BirdsEyeFittingLibrary, NewUserHouseEntranceDoorAboutTheRoundedMiddle) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath());
    const auto lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
    FloorInput in = CurrentFloorInput();
    in.fittings = &lib;
    TyoWork m;
    m.ResetModel();
    ASSERT_TRUE(BuildModel(m, in));
    const std::vector<Edge> built = Edges(m);
    auto half = [](double v) { return static_cast<int>(std::nearbyint(v)); };  // halves to even
    int doors = 0, lines = 0, halves = 0;
    for (int e = 1; e < in.planNext; ++e) {
        const auto f = [&](int k) { return int(PlanElementTable(k, 1, e)); };
        if (f(5) % 100 != 4 || f(6) % 100 < 80 || f(7) < 0) continue;
        ++doors;
        const int g = f(6) % 100;
        // The opening pulled in at both ends by the wall's half thickness
        // (whole units along the element), its head and sill.
        const double dx = f(3) - f(1), dy = f(4) - f(2), len = std::hypot(dx, dy);
        const double offset = std::floor(96.0 / in.module * ProjectSettings(8) * 10.0) / 1.5;
        const int ax = half(dx / len * half(offset)), ay = half(dy / len * half(offset));
        const int osx = f(1) + ax, osy = f(2) + ay, oex = f(3) - ax, oey = f(4) - ay;
        const int lo = half(std::hypot(oex - osx, oey - osy));
        const int zh0 = FloorZ - half((std::abs(f(8)) + 30) / double(in.module) * 960.0);
        const int zs0 = zh0 + half(std::abs(f(7)) / double(in.module) * 960.0);
        const auto el = lib.elements(g);
        ASSERT_GT(el.size(), 1u) << g;
        const int w = el[0][2] - el[0][0], ht = el[0][3] - el[0][1];
        const int cx = half((el[0][0] + el[0][2]) / 2.0), cy = half((el[0][1] + el[0][3]) / 2.0);
        const double sx = double(lo) / w, sz = double(zs0 - zh0) / ht;
        const double ux = sx * dx / len, uy = sx * dy / len;
        const int mx = half((osx + oex) / 2.0), my = half((osy + oey) / 2.0), mz = half((zs0 + zh0) / 2.0);
        halves += (osx + oex) % 2 != 0 || (osy + oey) % 2 != 0 || (zs0 + zh0) % 2 != 0;
        for (size_t k = 1; k < el.size(); ++k) {
            const int x1 = el[k][0] - cx, y1 = el[k][1] - cy, x2 = el[k][2] - cx, y2 = el[k][3] - cy;
            if (y2 < el[0][1] - cy) continue;
            int a[3] = {half(mx + x1 * ux), half(my + x1 * uy), half(mz + y1 * sz) - FloorZ};
            int b[3] = {half(mx + x2 * ux), half(my + x2 * uy), half(mz + y2 * sz) - FloorZ};
            if (a[0] > b[0] || (a[0] == b[0] && a[1] > b[1])) std::swap(a, b);
            const Edge want{a[0], a[2], a[1], b[0], b[2], b[1]};  // stored x, z, y
            ++lines;
            EXPECT_NE(std::find(built.begin(), built.end(), want), built.end())
                << "door " << e << " line " << k << ": " << a[0] << "," << a[1] << "," << a[2] << " - " << b[0] << ","
                << b[1] << "," << b[2];
        }
    }
    EXPECT_EQ(doors, 1);
    EXPECT_GT(lines, 5);
    EXPECT_GT(halves, 0);  // the door's middle lies on a half unit: the rounding matters
}

}  // namespace
}  // namespace design::tyo

namespace design::tyo {
namespace {

// The new-user house projected from the default sliders (zoom 50, eye height
// 75) and eye point (3200, 3200), its hidden lines removed and the lines
// handed over: each projected point worked from the model edge by the
// central projection, each handed-over line from the visible edges by the
// filter and the end order of the hand-over.
TEST(BirdsEyeNewUserHouse, ProjectedPointsAndHandedOverLines) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    const auto lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
    for (int floor : {1, 2}) {
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("HOUSE1"));
        CurrentFloor = floor;
        FloorInput in = CurrentFloorInput();
        in.fittings = &lib;
        TyoWork m;
        m.ResetModel();
        ASSERT_TRUE(BuildModel(m, in)) << floor;
        ASSERT_GT(m.edgeNext, 10) << floor;
        const View v = MakeView(50, 75, 3200, 3200);
        ASSERT_EQ(v.h, -1236);
        ASSERT_DOUBLE_EQ(v.p, 250.56);
        ProjectionPass(m, v, nullptr);
        const int model = m.edgeNext - 1;
        ASSERT_GE(m.lineNext - 1, model) << floor;
        auto round = [](double d) { return static_cast<int>(std::nearbyint(d)); };
        int onFloor = 0;
        for (int i = 1; i <= model; ++i) {
            for (int end = 0; end < 2; ++end) {
                const int x = m.edges(1 + 3 * end, i), z = m.edges(2 + 3 * end, i) + 5000, y = m.edges(3 + 3 * end, i);
                const double t = (10 * 250.56 + 1236) / (z + 1236);
                EXPECT_EQ(m.proj(1 + 3 * end, i), round((x - 3200) * t + 3200)) << floor << " edge " << i;
                EXPECT_EQ(m.proj(3 + 3 * end, i), round((y - 3200) * t + 3200)) << floor << " edge " << i;
                EXPECT_EQ(m.proj(2 + 3 * end, i), round((z - 250.56) * t - 1236)) << floor << " edge " << i;
                if (z == 5000) {
                    ++onFloor;  // a floor point: 0.6 of its distance from the eye point
                    EXPECT_EQ(m.proj(1 + 3 * end, i), round((x - 3200) * 0.6 + 3200)) << floor << " edge " << i;
                }
            }
            EXPECT_EQ(m.proj(7, i), m.edges(7, i)) << floor << " edge " << i;
        }
        EXPECT_GT(onFloor, 4) << floor;

        HiddenLinePass(m, v, nullptr);
        struct L {
            int x1, y1, x2, y2;
        };
        std::vector<L> want;
        int hidden = 0;
        for (int i = 1; i < m.lineNext; ++i) {
            if (m.proj(7, i) == 0) {
                ++hidden;
                continue;
            }
            L l{m.proj(1, i), m.proj(3, i), m.proj(4, i), m.proj(6, i)};
            if (std::abs(l.x1 - l.x2) < 5 && std::abs(l.y1 - l.y2) < 5) continue;
            if (l.x2 < l.x1 || (l.x1 == l.x2 && l.y2 < l.y1)) l = {l.x2, l.y2, l.x1, l.y1};
            want.push_back(l);
        }
        EXPECT_GT(hidden, 0) << floor;
        ASSERT_EQ(TyoToEdit(m), static_cast<int>(want.size())) << floor;
        EXPECT_EQ(DrawingLineNext, static_cast<int>(want.size()) + 1);
        EXPECT_EQ(DrawingKind, 5);
        for (size_t n = 0; n < want.size(); ++n) {
            const int i = static_cast<int>(n) + 1;
            const L& l = want[n];
            EXPECT_EQ((std::array<int, 5>{DrawingLineList(1, i), DrawingLineList(2, i), DrawingLineList(3, i),
                                          DrawingLineList(4, i), DrawingLineList(5, i)}),
                      (std::array<int, 5>{l.x1, l.y1, l.x2, l.y2, 1}))
                << floor << " line " << i;
        }

        // Saved as the bird's-eye drawing (".M6") and read back by an
        // independent decoder: the lines in order, the extent over their ends.
        DrawingKind = 505;
        ASSERT_TRUE(ZumenSave()) << floor;
        if (!QFile::exists("/usr/bin/python3")) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
        QProcess proc;
        proc.start("/usr/bin/python3", {testing_support::SourceFile("design/perspective/tests/decode_lines.py"),
                                        tp.dataPath() + "HOUSE1.M6"});
        ASSERT_TRUE(proc.waitForFinished(30000));
        ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
        const QStringList got = QString::fromUtf8(proc.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(got.size(), static_cast<int>(want.size()) + 1) << floor;
        int minX = 32767, maxX = -32768, minY = 32767, maxY = -32768;
        for (size_t n = 0; n < want.size(); ++n) {
            const L& l = want[n];
            EXPECT_EQ(got[static_cast<int>(n) + 1],
                      QStringLiteral("%1 %2 %3 %4 1").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2))
                << floor << " line " << n + 1;
            minX = std::min({minX, l.x1, l.x2});
            maxX = std::max({maxX, l.x1, l.x2});
            minY = std::min({minY, l.y1, l.y2});
            maxY = std::max({maxY, l.y1, l.y2});
        }
        EXPECT_TRUE(got[0].endsWith(QStringLiteral(" extent %1 %2 %3 %4").arg(minX).arg(maxX).arg(minY).arg(maxY)))
            << got[0].toStdString();
    }
}

}  // namespace
}  // namespace design::tyo

namespace design::tyo {
namespace {

// A run-time error in the build goes to the error reporter element by
// element: the new-user house on floor 1 with one more wall whose end face
// would lie past the 16-bit range (x 32760 + the wall offset 36.67). Ignored,
// the build skips that wall's outline and its wall face and goes on: the
// house keeps every other edge and face, its 13 stair treads and its 5 floor
// lines, and the build counts as made. Left, the build ends there and
// DrawingKind keeps the 0 of the reload.
TEST(BirdsEyeModelErrors, AnIgnoredErrorSkipsOneWallALeftOneEndsTheBuild) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    auto load = [&](bool withFarWall) {
        design::testing::OpenProject(tp.dataPath());
        if (!withFarWall) return;
        const int e = PlanElementNext(1, 1);
        const int far[5] = {32700, 1350, 32760, 1350, 1};
        for (int k = 0; k < 5; ++k) PlanElementTable(k + 1, 1, e) = int16_t(far[k]);
        PlanElementNext(1, 1) = int16_t(e + 1);
    };
    load(false);
    TyoModel();
    ASSERT_EQ(DrawingKind, 3);
    const std::vector<Edge> plain = Edges(BirdsEye);
    const int plainFaces = BirdsEye.faceNext - 1;
    ASSERT_GT(plain.size(), 100u);

    for (const base::TrapAnswer answer : {base::TrapAnswer::Ignore, base::TrapAnswer::Leave}) {
        load(true);
        std::vector<int> errors;
        base::SetReporter([&](int n) {
            errors.push_back(n);
            return answer;
        });
        TyoModel();
        base::SetReporter({});
        const std::vector<Edge> built = Edges(BirdsEye);
        if (answer == base::TrapAnswer::Ignore) {
            // The far wall's outline fails at its end face, its wall face at
            // the same x; everything of the house is there as without it.
            EXPECT_EQ(errors, (std::vector<int>{6, 6}));
            EXPECT_EQ(DrawingKind, 3);
            std::vector<Edge> house;
            for (const Edge& e : built)
                if (e.xA < 32000) house.push_back(e);
            EXPECT_EQ(house, plain);
            EXPECT_EQ(BirdsEye.faceNext - 1, plainFaces);
            int treads = 0;
            for (const Edge& e : built) treads += e.zA == e.zB && e.zA < 0 && e.zA > -1300 && e.zA % 96 == 0;
            EXPECT_EQ(treads, 13 * 4);  // the top outlines, 96 a step
            const Edge tatami[5] = {{-1092, 0, 1839, 772, 0, 1839},
                                    {-626, 0, 2301, 306, 0, 2301},
                                    {-160, 0, 1378, -160, 0, 1839},
                                    {-626, 0, 1839, -626, 0, 2762},
                                    {306, 0, 1839, 306, 0, 2762}};
            for (const Edge& t : tatami)
                EXPECT_NE(std::find(built.begin(), built.end(), t), built.end()) << t.xA << "," << t.yA;
        } else {
            EXPECT_EQ(errors, (std::vector<int>{6}));
            EXPECT_EQ(DrawingKind, 0);
            EXPECT_LT(built.size(), plain.size());
        }
    }
    BirdsEye.Release();
}

}  // namespace
}  // namespace design::tyo

namespace design::tyo {
namespace {

// Floor 1 of the new-user house (module 1820, walls 105 mm: offset 36.67,
// half-width 36.5 from the first joint; storey 3000 mm: top -1582), worked
// by hand from the plan as it was entered: the L-joint and the T-joint of the
// north wall, the wall above the sliding window on it (head 1800 + 30 mm:
// -965), the hinged door on the wall at x 800 drawn from fitting 1 of the
// library because its height is entered as -1800, the entrance door's head
// at 1380 + 30 mm, and the lowest and highest of the 13 stair treads.
TEST(BirdsEyeNewUserHouse, FloorOneModelWorkedByHand) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath());
    const auto lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
    FloorInput in = CurrentFloorInput();
    in.fittings = &lib;
    TyoWork m;
    ASSERT_TRUE(BuildModel(m, in));
    const std::vector<Edge> built = Edges(m);
    const Edge want[] = {
        // North wall (-1120,1350)-(800,1350): its L-joint corners, the
        // inner corner of the T-joint at (800,1350), the outer side running
        // on to the joint, at the top.
        {-1084, -1582, 1386, -1084, 0, 1386},
        {-1156, -1582, 1314, -1156, 0, 1314},
        {764, -1582, 1386, 764, 0, 1386},
        {-1084, -1582, 1386, 764, -1582, 1386},
        {-1156, -1582, 1314, 800, -1582, 1314},
        // Hinged door (800,3270)-(800,3750), fitting 1: opening 3307-3713
        // (Lo 406), head 5185, sill 6134, middle (800, 3510) at 5660 (5659.5
        // to even); reference rectangle (0,10)-(900,2010) about (450,1010).
        {800, -917, 3352, 800, -917, 3668},
        {800, -917, 3352, 800, -63, 3352},
        {800, -495, 3623, 800, -495, 3650},
        // Its wall pieces: a sill line, since the entered height -1800 is below 1750.
        {764, -16, 3307, 764, -16, 3713},
        // Entrance door (320,4230)-(800,4230): the wall above its head.
        {357, -744, 4194, 763, -744, 4194},
        // Treads 1 and 13: 96 a step, the lower outline 30 below.
        {-124, -96, 4230, 284, -96, 4230},
        {-124, -66, 4230, 284, -66, 4230},
        {-124, -1248, 2898, 284, -1248, 2898},
        {-124, -1248, 2787, -124, -1248, 2898},
    };
    for (const Edge& e : want)
        EXPECT_NE(std::find(built.begin(), built.end(), e), built.end())
            << e.xA << "," << e.yA << "," << e.zA << " - " << e.xB << "," << e.yB << "," << e.zB;
    // No column of the floor stands free of a wall end: no box.
    for (const Edge& e : built) EXPECT_FALSE(e.xA == 763 && e.yA == 1313) << "a column box at (800,1350)";
    // The face of the wall above the sliding window (-640,1350)-(320,1350),
    // on its north side, from the top down to the head.
    const std::array<int, 12> face{-640, 1314, -1582, 320, 1314, -1582, 320, 1314, -965, -640, 1314, -965};
    bool found = false;
    for (int f = 1; f < m.faceNext && !found; ++f) {
        std::array<int, 12> got{};
        for (int k = 0; k < 4; ++k)
            got[3 * k] = m.faces(f, 1, k + 1), got[3 * k + 1] = m.faces(f, 3, k + 1), got[3 * k + 2] = m.faces(f, 2, k + 1);
        found = got == face;
    }
    EXPECT_TRUE(found);
}

// A round column entered through plan input in the 洋室 of the new-user house
// keeps its diameter alone (field 7 = 0); its box stands as deep as it is
// wide (120 mm: half size 32 both ways), its upright edges at the corners of
// a square.
TEST(BirdsEyeNewUserHouse, RoundColumnEnteredThroughPlanInputIsAsDeepAsWide) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath());
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const int e = design::testing::EnterRoundColumn(17, 176, 240, 120);
    base::SetReporter({});
    ASSERT_GT(e, 0);
    ASSERT_EQ(PlanElementTable(7, 1, e), 0);
    TyoWork m;
    m.ResetModel();
    ASSERT_TRUE(BuildModel(m, CurrentFloorInput()));
    std::set<std::array<int, 2>> corners;
    for (const Edge& g : Edges(m))
        if (g.xA == g.xB && g.yA == g.yB && g.zA != g.zB && std::abs(g.xA - 1760) <= 100 && std::abs(g.yA - 2400) <= 100)
            corners.insert({g.xA - 1760, g.yA - 2400});
    EXPECT_EQ(corners, (std::set<std::array<int, 2>>{{-32, -32}, {-32, 32}, {32, -32}, {32, 32}}));
}


// tools/projgen/houses/oblique_corner.txt and oblique_corner_split.txt: the
// corner cut at 45 degrees with a window on the cut, the cut drawn whole
// through the window or in two pieces beside it. The bird's-eye of floor 1
// stands the same full-height corners for both: none at the window's jambs.
TEST(BirdsEyeObliqueWall, DrawnThroughItsWindowHasNoCornersAtItsJambs) {
    std::set<std::pair<int, int>> corners[2];
    for (int v = 0; v < 2; ++v) {
        testing_support::TempProgramFolder tp;
        const QString file = v == 0 ? QStringLiteral("oblique_corner.txt") : QStringLiteral("oblique_corner_split.txt");
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + file), tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), v == 0 ? QStringLiteral("OBLQ01") : QStringLiteral("OBLQ02"));
        const auto lib = shared::symlib::SymbolLibrary::FromFile(
            shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
        FloorInput in = CurrentFloorInput();
        in.fittings = &lib;
        TyoWork m;
        ASSERT_TRUE(BuildModel(m, in));
        corners[v] = FullVerticals(m);
    }
    EXPECT_EQ(corners[0].size(), 15u);
    EXPECT_EQ(corners[0], corners[1]);
}

}  // namespace
}  // namespace design::tyo

namespace design::tyo {
namespace {

// Random house 85 tiled: at 2 x 2 floor 1 fits the lists, at 4 x 4 the edge
// list is full (its faces fit); the edges and faces left out are counted and
// named in one message.
TEST(TyoModelFull, EdgesAndFacesPastTheListsAreCountedAndTold) {
    for (const int n : {2, 4}) {
        SCOPED_TRACE(n);
        testing_support::TempProgramFolder pf;
        design::testing::OpenTiledRandomHouse(pf.dataPath(), 85, n);
        CurrentFloor = 1;
        TyoWork m;
        ASSERT_TRUE(BuildModel(m, CurrentFloorInput()));
        platform::ScriptedMsgBoxes boxes;
        ReportModelFull(m);
        if (n == 2) {
            EXPECT_EQ(m.droppedEdges + m.droppedFaces, 0);
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        EXPECT_EQ(m.edgeNext, EdgeCapacity);
        EXPECT_GT(m.droppedEdges, 100);
        EXPECT_EQ(m.droppedFaces, 0);
        EXPECT_LT(m.faceNext, FaceCapacity);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(QString::number(m.droppedEdges)));
    }
}

}  // namespace
}  // namespace design::tyo
