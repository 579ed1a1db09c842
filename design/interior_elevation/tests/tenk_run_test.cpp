// The interior-elevation generator: the segment emitters, the elements of a
// face, the doors and shutters, and a whole room against its golden faces
// and the geometric oracle of hidden lines.
#include "design/interior_elevation/face_scan.h"

#include "base/testing/test_support.h"
#include "design/interior_elevation/face_polys.h"
#include "design/interior_elevation/tenk_new.h"
#include "design/interior_elevation/tests/sample_room.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "base/run_error.h"
#include "shared/hidden_line/tests/visibility_oracle.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace design::interior_elevation {
namespace {

namespace hl = shared::hidden_line;
using testing::SampleElements;
using testing::SampleRoomRow;

TenkPlan SamplePlan() {
    TenkPlan plan;
    plan.room = SampleRoomRow();
    plan.elems = RoomPlanSet(SampleElements(), RoomBoxOf(plan.room));
    plan.module = 1820;
    plan.halfWall = HalfWall(105, 1820);
    return plan;
}

// The room of the sample with the given elements only.
TenkPlan OneElement(std::vector<TenkElemRow> elems, int module = 1820) {
    TenkPlan plan;
    plan.room = SampleRoomRow();
    plan.elems = std::move(elems);
    plan.module = module;
    plan.halfWall = HalfWall(105, module);
    return plan;
}

std::vector<hl::Line> Scan(const TenkPlan& plan, int face, hl::Scene& scene) {
    EXPECT_TRUE(FaceScan(face, plan, scene));
    return {scene.lines.begin() + 1, scene.lines.begin() + scene.lineNext};
}

QStringList FacesText(const FaceSet& set) {
    QStringList out;
    for (int f = 0; f < 4; ++f) {
        out << QStringLiteral("face %1 %2").arg(f + 1).arg(set.faces[f].size());
        for (const FaceElem& e : set.faces[f])
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3]).arg(e[4]);
    }
    return out;
}

TEST(TenkSegmentEmitter, LengthOrderDepthAndCapacity) {
    hl::Scene s(InteriorPolicy());
    SegmentEmitter em{s};
    em.wallX1 = 0, em.wallY1 = 500, em.wallX2 = 5000, em.wallY2 = 500;
    em.Seg(100, 300, 109, 300, 500, 500);  // 9 long: dropped
    EXPECT_EQ(s.lineNext, 1);
    em.Seg(100, 300, 110, 300, 500, 500);
    em.Seg(500, 300, 300, 300, 600, 700);  // ordered, depths exchanged with the ends
    em.Seg(50, 900, 50, 400, 500, 500);    // vertical from below: z1 < z2
    ASSERT_EQ(s.lineNext, 4);
    EXPECT_EQ(s.lines[2].h1, 300);
    EXPECT_EQ(s.lines[2].d1, 700);
    EXPECT_EQ(s.lines[2].d2, 600);
    EXPECT_EQ(s.lines[3].z1, 400);
    EXPECT_EQ(s.lines[3].z2, 900);
    EXPECT_EQ(s.lines[1].kind, 10);
    // On an oblique wall the depths come from the line.
    em.wallX1 = 1000, em.wallY1 = 2000, em.wallX2 = 3000, em.wallY2 = 4000;
    em.Seg(1001, 100, 2000, 100, 0, 0);
    EXPECT_EQ(s.lines[4].d1, 2001);
    EXPECT_EQ(s.lines[4].d2, 3000);
    // Row 1499 is the last one stored.
    s.lineNext = 1499;
    em.Seg(0, 0, 100, 0, 0, 0);
    EXPECT_EQ(s.lineNext, 1500);
    em.Seg(0, 0, 100, 0, 0, 0);
    EXPECT_EQ(s.lineNext, 1500);
}

TEST(TenkFaceScan, MembershipHangingAndWaistWalls) {
    // A hanging wall 4 deeper than the upper wall belongs to face 1; 5 deeper it does not.
    for (int16_t dy : {4, 5}) {
        hl::Scene s(InteriorPolicy());
        const auto lines = Scan(OneElement({{2000, int16_t(1920 + dy), 3700, int16_t(1920 + dy), 8, 0, 0, 0, 0}}), 1, s);
        if (dy == 4) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].z1, 3434);  // 450 below the ceiling line 2984
            EXPECT_EQ(lines[0].kind, kSegWall);
            EXPECT_EQ(s.polyNext, 3);  // its polygon and the floor strip
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(s.polyNext, 2);
        }
    }
    hl::Scene s(InteriorPolicy());
    const auto lines = Scan(OneElement({{2000, 1920, 3700, 1920, 18, 0, 0, 0, 0}}), 1, s);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].z1, 3702);
    EXPECT_EQ(lines[1].z1, 3722);
    EXPECT_EQ(lines[2].z1, 4230);
    EXPECT_EQ(s.polys[1].v[1][2], 3702);
}

TEST(TenkFaceScan, TriangularRoomSeesItsSideFromTheLeftmostToTheRightmostVertex) {
    TenkPlan plan = OneElement({{1920, 1920, 3840, 1920, 8, 0, 0, 0, 0},   // upper side
                                {3840, 1920, 1920, 4800, 8, 0, 0, 0, 0}}); // the long side
    plan.room = {1920, 1920, 3840, 1920, 1, 1920, 4800, 1001};
    hl::Scene s1(InteriorPolicy());
    const auto face1 = Scan(plan, 1, s1);
    ASSERT_EQ(face1.size(), 1u);  // the long side lies behind the upper side
    EXPECT_EQ(face1[0].d1, 1920 + 4000);
    hl::Scene s2(InteriorPolicy());
    EXPECT_EQ(Scan(plan, 2, s2).size(), 1u);  // the upper side is seen edge-on
    // All vertices at one x of face 1: the room test is skipped, so a hanging
    // wall deep behind belongs to the face.
    TenkPlan flat = OneElement({{2000, 4000, 3000, 4000, 8, 0, 0, 0, 0}});
    flat.room = {1920, 1920, 1920, 4800, 1, 1920, 3000, 1001};
    hl::Scene s3(InteriorPolicy());
    EXPECT_EQ(Scan(flat, 1, s3).size(), 1u);
    flat.room = {1920, 1920, 3840, 1920, 1, 1920, 4800, 1001};
    hl::Scene s4(InteriorPolicy());
    EXPECT_TRUE(Scan(flat, 1, s4).empty());
}

TEST(TenkFaceScan, NinetyNineWallLinesGetPolygons) {
    // Short walls before the upper wall, each 10 nearer than the last, each a
    // wall line of face 1.
    for (int count : {99, 100}) {
        std::vector<TenkElemRow> elems;
        for (int k = 0; k < count; ++k)
            elems.push_back({2000, int16_t(1900 - 10 * k), 2100, int16_t(1900 - 10 * k), 1, 0, 0, 0, 0});
        hl::Scene s(InteriorPolicy());
        Scan(OneElement(elems), 1, s);
        EXPECT_EQ(s.polyNext, 101) << count;  // 99 walls and the floor strip
        EXPECT_EQ(s.polys[1].v[1][2], 2984);   // from the ceiling line
        EXPECT_EQ(s.polys[1].v[3][2], 4230);   // down to the floor line
    }
}

// An element wholly beyond an end of the face's wall is left out of the face;
// a column standing on either end belongs.
TEST(TenkFaceScan, ElementsBeyondTheEndsOfTheWallAreLeftOut) {
    // Face 1 of the sample room: its upper wall runs from plan x 1920 to 3840.
    for (auto [x, lines] : {std::pair{1920, 2}, std::pair{1916, 2}, std::pair{1915, 0}, std::pair{3844, 2},
                            std::pair{3845, 0}}) {
        hl::Scene s(InteriorPolicy());
        EXPECT_EQ(Scan(OneElement({{int16_t(x), 1000, 0, 0, 3, 0, 0, 0, 0}}), 1, s).size(), size_t(lines)) << x;
    }
    hl::Scene s(InteriorPolicy());
    EXPECT_EQ(Scan(OneElement({{3840, 1920, 0, 0, 3, 0, 0, 0, 0}}), 1, s).size(), 2u);
}

// Width of a shaped column on each face: field 6 along the plan's x (faces
// 1 and 3), field 7 along y (faces 2 and 4); a round column stored with its
// diameter alone (field 7 = 0) is as wide on every face.
TEST(TenkFaceScan, ShapedColumnWidthByFace) {
    struct Case {
        int kind, f6, f7, face, width;
    } cases[] = {
        // 300 mm along the plan's x, 600 along y: 2 x 79 and 2 x 158.
        {13, 300, 600, 1, 158}, {13, 300, 600, 2, 316}, {13, 300, 600, 3, 158}, {13, 300, 600, 4, 316},
        // ○型柱 and RC○柱 of 300 mm.
        {15, 300, 0, 1, 158}, {15, 300, 0, 2, 158}, {15, 300, 0, 3, 158}, {15, 300, 0, 4, 158},
        {17, 300, 0, 2, 158}, {17, 300, 0, 4, 158},
        // A round column given a second size keeps it.
        {15, 300, 600, 2, 316},
    };
    for (const Case& c : cases) {
        // At the upper right corner of the sample room, on every face's wall.
        const TenkPlan plan =
            OneElement({{3840, 1920, 0, 0, int16_t(c.kind), int16_t(c.f6), int16_t(c.f7), 0, 0}});
        hl::Scene s(InteriorPolicy());
        const auto lines = Scan(plan, c.face, s);
        const std::string at = "kind " + std::to_string(c.kind) + " face " + std::to_string(c.face);
        ASSERT_EQ(lines.size(), 2u) << at;
        EXPECT_EQ(std::abs(lines[1].h1 - lines[0].h1), c.width) << at;
        EXPECT_EQ(lines[0].z1, 2984) << at;
        EXPECT_EQ(lines[0].z2, 4230) << at;
        EXPECT_EQ(std::abs(s.polys[1].v[2][0] - s.polys[1].v[1][0]), c.width) << at;
    }
}

// Vertical and horizontal segments of a scan as (x or z, from, to).
struct Parts {
    std::set<std::array<int, 3>> v, h;
};
Parts Split(const std::vector<hl::Line>& lines) {
    Parts p;
    for (const auto& l : lines) {
        if (l.h1 == l.h2) p.v.insert({l.h1, l.z1, l.z2});
        else if (l.z1 == l.z2) p.h.insert({l.z1, l.h1, l.h2});
    }
    return p;
}

TEST(TenkDoors, TwoLeafPanesShutterSlatsTallDoorAndSlidingLeaf) {
    // Module 1920: a millimetre is half a unit. Head 2000 mm: z 3230.
    {
        // Two leaves 400 high between T and B: 4 rows of panes 65 high.
        hl::Scene s(InteriorPolicy());
        const auto lines = Scan(OneElement({{2400, 1920, 3360, 1920, 4, 20000, 880, 2000, 0}}, 1920), 1, s);
        std::set<std::array<int, 2>> panes;
        for (const auto& l : lines)
            if (l.h1 == l.h2 && l.z2 - l.z1 == 65) panes.insert({l.z1, l.z2});
        EXPECT_EQ(panes, (std::set<std::array<int, 2>>{{3280, 3345}, {3365, 3430}, {3450, 3515}, {3535, 3600}}));
    }
    {
        // A shutter whose inner frame is lower than 60 still gets one slat.
        hl::Scene s(InteriorPolicy());
        const Parts p = Split(Scan(OneElement({{2400, 1920, 3360, 1920, 7, 0, 180, 2000, 0}}, 1920), 1, s));
        int slats = 0;
        for (const auto& h : p.h) slats += h[0] == 3230 + 80;
        EXPECT_EQ(slats, 1);
        for (const auto& h : p.h) EXPECT_LE(h[0], 3230 + 90);
    }
    {
        // One leaf 2181 mm or more: the transom and the leaf below it.
        hl::Scene s(InteriorPolicy());
        const Parts p = Split(Scan(OneElement({{2400, 1920, 3360, 1920, 4, 0, 2200, 2400, 0}}, 1920), 1, s));
        const int head = 4230 - 1200, sill = head + 1100, hw = 26;
        const int x1 = 11200 - 3360 + hw, x2 = 11200 - 2400 - hw;
        EXPECT_TRUE(p.h.count({head + 20, x1 + hw, x2 - hw}));
        EXPECT_TRUE(p.h.count({head + 160, x1 + hw, x2 - hw}));
        EXPECT_TRUE(p.h.count({head + 220, x1 + hw, x2 - hw}));
        EXPECT_TRUE(p.h.count({sill - 20, x1 + hw, x2 - hw}));
        EXPECT_TRUE(p.v.count({x1 + hw, head + 220, sill - 20}));
    }
    {
        // A single sliding door with leaf digit 0: the right half on face 3,
        // the left half on face 1.
        const TenkElemRow bottom{2400, 4800, 3360, 4800, 5, 0, 1800, 2000, 0};
        hl::Scene s3(InteriorPolicy());
        const Parts p3 = Split(Scan(OneElement({bottom}), 3, s3));
        const int hw = 28, a = 2400 + hw, b = 3360 - hw, m = 2880;
        EXPECT_TRUE(p3.v.count({m, 3175, 4124}));
        EXPECT_TRUE(p3.v.count({b, 3175, 4124}));
        EXPECT_FALSE(p3.v.count({a, 3175, 4124}));
        const TenkElemRow top{2400, 1920, 3360, 1920, 5, 0, 1800, 2000, 0};
        hl::Scene s1(InteriorPolicy());
        const Parts p1 = Split(Scan(OneElement({top}), 1, s1));
        const int fa = 11200 - 3360 + hw, fm = 8320;
        EXPECT_TRUE(p1.v.count({fa, 3175, 4124}));
        EXPECT_TRUE(p1.v.count({fm, 3175, 4124}));
        EXPECT_FALSE(p1.v.count({11200 - 2400 - hw, 3175, 4124}));
    }
}

// "ZUDUROV.tlk" with fitting n of the given entries (the frame first); by
// default a frame 0..100 by 0..200 and a line across its middle.
QByteArray FittingLibrary(int n, std::vector<std::array<int16_t, 4>> entries = {{0, 0, 100, 200}, {0, 100, 100, 100}}) {
    const int first = 5 * (n - 1) + 12;
    QByteArray b((first + 4) * 256, '\0');
    for (size_t i = 0; i < entries.size(); ++i)
        for (int v = 0; v < 4; ++v) {
            const int at = (first - 1) * 256 + static_cast<int>(i) * 8 + v * 2;
            b[at] = char(entries[i][v] & 0xff);
            b[at + 1] = char((entries[i][v] >> 8) & 0xff);
        }
    return b;
}

TEST(TenkLibraryShapes, AlongTheLineOverItsPartnersAndInsideTheOpening) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile lib(dir.filePath(QStringLiteral("ZUDUROV.tlk")));
    ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    lib.write(FittingLibrary(81));
    lib.close();
    // Fitting 81 at plan x 2400..3000 on the upper wall; a partner of number
    // 44 follows it 39 away (taken: it draws nothing by itself) or 40 away
    // (not taken: an opening of its own, drawn by its kind, here a fixed
    // window's two frames).
    for (auto [gap, from, count] : {std::tuple{39, 7860, 1u}, std::tuple{40, 8220, 9u}}) {
        TenkPlan plan = OneElement({{2400, 1920, 3000, 1920, 4, 81, 1800, 2000, 0},
                                    {int16_t(3000 + gap), 1920, 3360, 1920, 6, 9044, 1800, 2000, 0}});
        plan.libFolder = dir.path() + QLatin1Char('/');
        hl::Scene s(InteriorPolicy());
        const auto lines = Scan(plan, 1, s);
        ASSERT_EQ(lines.size(), count) << gap;
        EXPECT_EQ(lines[0].h1, from) << gap;
        EXPECT_EQ(lines[0].h2, 8780) << gap;
        EXPECT_EQ(lines[0].z1, 3650) << gap;  // the middle of 3175 .. 4124, half to even
        EXPECT_EQ(lines[0].kind, kSegOpening);
    }
    // A negative height asks for fitting 1's shape inside the opening.
    QFile one(dir.filePath(QStringLiteral("ZUDUROV.tlk")));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly | QIODevice::Truncate));
    one.write(FittingLibrary(1));
    one.close();
    TenkPlan plan = OneElement({{2400, 1920, 3000, 1920, 2, 1, -1800, 2000, 0}});
    plan.libFolder = dir.path() + QLatin1Char('/');
    hl::Scene s(InteriorPolicy());
    const auto lines = Scan(plan, 1, s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].h1, 11200 - 3000 + 28);
    EXPECT_EQ(lines[0].h2, 11200 - 2400 - 28);
}

// Type code 44 also marks the entrance door that stands on the lowered floor
// of the entrance: with no library-shaped neighbour to take it in, it is an
// opening of its own and draws exactly as the same fitting with an ordinary
// code (a one-leaf door, a two-leaf door, a sliding door). It used to draw
// nothing, leaving the entrance wall of the 玄関 blank.
TEST(TenkOpenings, EntranceDoorOfCode44WithoutAShapeBesideItIsDrawnByItsKind) {
    const struct {
        int16_t kind, code44, plain;
        size_t atLeast;
    } cases[] = {
        {4, 1044, 3, 8},        // one leaf: frame and leaf
        {4, 21044, 20003, 16},  // two leaves with glazing bars
        {2, 44, 3, 20},         // a two-panel sliding door
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code44);
        const auto lines = [&](int16_t code) {
            TenkPlan plan = OneElement({{1920, 1920, 3840, 1920, 1, 0, 0, 0, 0},
                                        {2400, 1920, 3360, 1920, c.kind, code, 2000, 2000, 0}});
            hl::Scene s(InteriorPolicy());
            std::vector<std::array<int, 7>> out;
            for (const hl::Line& l : Scan(plan, 1, s))
                if (l.kind == kSegOpening) out.push_back({l.h1, l.d1, l.z1, l.h2, l.d2, l.z2, l.kind});
            return out;
        };
        const auto lowered = lines(c.code44), plain = lines(c.plain);
        EXPECT_GE(plain.size(), c.atLeast);
        EXPECT_EQ(lowered, plain);
    }
}

// A door whose fitting number the library holds no drawing for (a name
// registered without lines, an entrance door number past the last drawn
// one) is drawn by its kind, exactly as the same door without a library
// shape; it used to leave its wall blank. A number the library draws keeps
// its shape.
TEST(TenkOpenings, FittingWithoutALibraryDrawingIsDrawnByItsKind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile lib(dir.filePath(QStringLiteral("ZUDUROV.tlk")));
    ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    lib.write(FittingLibrary(1));
    lib.close();
    const auto lines = [&](int16_t kind, int16_t code, int16_t height) {
        TenkPlan plan = OneElement({{1920, 1920, 3840, 1920, 1, 0, 0, 0, 0},
                                    {2400, 1920, 3360, 1920, kind, code, height, 2000, 0}});
        plan.libFolder = dir.path() + QLatin1Char('/');
        hl::Scene s(InteriorPolicy());
        std::vector<std::array<int, 7>> out;
        for (const hl::Line& l : Scan(plan, 1, s))
            if (l.kind == kSegOpening) out.push_back({l.h1, l.d1, l.z1, l.h2, l.d2, l.z2, l.kind});
        return out;
    };
    const struct {
        int16_t kind, code, height, plainCode;
        size_t atLeast;
    } cases[] = {
        {4, 5, -2000, 5, 8},      // an interior fitting of number 5: one leaf
        {5, 7, -2000, 7, 8},      // a single sliding door
        {2, 3005, -1800, 3005, 20},  // three panels
        {4, 85, 2000, 5, 8},      // an entrance door of number 85
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code);
        const auto plain = lines(c.kind, c.plainCode, std::abs(c.height));
        EXPECT_GE(plain.size(), c.atLeast);
        EXPECT_EQ(lines(c.kind, c.code, c.height), plain);
    }
    // Fitting 1 has lines: its shape, one line.
    EXPECT_EQ(lines(4, 1, -2000).size(), 1u);
}

// A run left in the vertical fit keeps its four faces in the drawing table.
// Face 1 reaches z -12649 (a fixed window under a head of 32000 mm: a shift
// of 10159) and z 24375 (a library line reaching far below its frame of 10):
// the move overflows.
TEST(TenkRun, RunLeftInTheVerticalFitKeepsItsFaces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile lib(dir.filePath(QStringLiteral("ZUDUROV.tlk")));
    ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    lib.write(FittingLibrary(1, {{0, 0, 100, 10}, {50, 0, 50, 4000}}));
    lib.close();
    TenkPlan plan = OneElement(RoomPlanSet({{1920, 1920, 3840, 1920, 1, 0, 0, 0, 0},
                                            {2000, 1920, 2500, 1920, 6, 1, -100, 2000, 0},
                                            {3000, 1920, 3500, 1920, 6, 0, 1000, 32000, 0}},
                                           RoomBoxOf(SampleRoomRow())));
    plan.libFolder = dir.path() + QLatin1Char('/');
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    DrawingKind = 0;
    TenkSaku(plan);
    base::SetReporter({});
    EXPECT_EQ(errors, std::vector<int>{6});
    EXPECT_EQ(DrawingKind, 0);
    const FaceSet set = BuildRoomFaces(plan);
    EXPECT_EQ(set.topZ[0], -12649);
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(FaceNext(f), static_cast<int>(set.faces[f - 1].size()) + 1) << f;
    bool deep = false;
    for (const FaceElem& e : set.faces[0]) deep = deep || std::max(e[1], e[3]) == 24375;
    EXPECT_TRUE(deep);
}

TEST(TenkBayWindows, WallTakesTheHeightsOfATouchingFitting) {
    // A bay window before the upper wall: its front wall has no heights, its
    // sliding window (head 2000 mm, 1100 mm high) lies on the same line.
    hl::Scene s(InteriorPolicy());
    const auto lines = Scan(OneElement({{2400, 1600, 3360, 1600, 301, 0, 0, 0, 0},
                                        {2400, 1600, 3360, 1600, 302, 0, 1100, 2000, 0}}),
                            1, s);
    auto count = [&](int x1, int z1, int x2, int z2) {
        return std::count_if(lines.begin(), lines.end(), [&](const hl::Line& l) {
            return l.h1 == x1 && l.z1 == z1 && l.h2 == x2 && l.z2 == z2 && l.kind == kSegOpening;
        });
    };
    const int x1 = 11200 - 3360, x2 = 11200 - 2400, top = 3175 - 30, bot = 3755 + 50;
    EXPECT_EQ(count(x1, top, x1, bot), 4);  // the left side twice in each frame
    EXPECT_EQ(count(x2, top, x2, bot), 2);
    EXPECT_EQ(count(x1, top, x2, top), 2);
    EXPECT_EQ(count(x1, bot, x2, bot), 2);
    EXPECT_EQ(count(x1 + 28, 3175, x2 - 28, 3175), 1);  // the fitting itself
    EXPECT_EQ(s.polyNext, 4);  // two frames and the floor strip; no wall polygon
}

TEST(TenkRun, SampleRoomMatchesItsGoldenFaces) {
    const FaceSet set = BuildRoomFaces(SamplePlan());
    QFile golden(testing_support::SourceFile(QStringLiteral("design/interior_elevation/tests/fixtures/sample_room_faces.txt")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QStringList want = QString::fromLatin1(golden.readAll()).trimmed().split(u'\n');
    EXPECT_EQ(FacesText(set), want);
    // Every element runs from the larger x to the smaller one; the window and
    // the door are kind 10 on faces 1 and 2.
    for (int f = 0; f < 4; ++f)
        for (const FaceElem& e : set.faces[f]) EXPECT_GE(e[0], e[2]);
    for (int f : {0, 1})
        EXPECT_TRUE(std::any_of(set.faces[f].begin(), set.faces[f].end(), [](const FaceElem& e) { return e[4] == 10; }));
}

TEST(TenkRun, EveryFaceOfTheSamplePassesTheOracle) {
    const TenkPlan plan = SamplePlan();
    for (int face = 1; face <= 4; ++face) {
        SCOPED_TRACE(face);
        hl::Scene scene(InteriorPolicy());
        const auto before = Scan(plan, face, scene);
        hl::PlanePass(scene, 1, {});
        hl::testing::Oracle o;
        o.maxVerts = 4;
        for (int p = 1; p < scene.polyNext; ++p)
            if (scene.polys[p].count > 0) o.polys.push_back(scene.polys[p]);
        ASSERT_GE(o.polys.size(), 2u);  // the walls and the floor strip
        ASSERT_TRUE(FaceHide(scene));
        const auto [checked, visible] = hl::testing::CheckPass(o, before, scene);
        EXPECT_GT(checked, 1000);
        EXPECT_GT(visible, 1000);
    }
}

}  // namespace
}  // namespace design::interior_elevation
