// The passes of the plan-detail generator on small plans: walls, opening
// ends, room marks, wall and column finish lines, pass-through records and
// the frame (annotation take-over, floors).
#include "design/detail/generator/hs_gen.h"
#include "design/detail/generator/tests/hs_plan_builder.h"

#include "base/numbers.h"
#include "base/run_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace design::plan_detail::testing {
namespace {

using L4 = std::array<int, 4>;

class HsGenTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& r : HsKindRoutines) r = nullptr;
    }
    HsGenerator& gen() {
        if (!gen_) {
            gen_ = std::make_unique<HsGenerator>(b.p, files);
            gen_->setFloor(1);
        }
        return *gen_;
    }
    std::vector<L4> lines() const { return Lines(Records(files.hxs().text())); }
    // Captures what the element pass hands to kind k.
    std::vector<HsHandOver>& capture(int k) {
        HsKindRoutines[static_cast<size_t>(k)] = [this](HsGenerator&, const HsHandOver& h) { handed.push_back(h); };
        return handed;
    }
    static int Mm(double mm) { return static_cast<int>(std::lround(mm * 96.0 / 1820.0 * 10.0)); }  // tenths, approx.

    PlanBuilder b;
    HsWorkFiles files;
    std::unique_ptr<HsGenerator> gen_;
    std::vector<HsHandOver> handed;
    const float t = 5040.0f / 1820.0f;
};

bool Has(const std::vector<L4>& ls, const L4& l) { return std::find(ls.begin(), ls.end(), l) != ls.end(); }

// ---- Walls ----------------------------------------------------------------------------------

TEST_F(HsGenTest, WallBetweenTwoRoomsHasFacesStudsAndTwoRoomFaces) {
    b.room(1, 0, 0, 960, 960, 3);
    b.room(1, 960, 0, 1920, 960, 3);
    const int w = b.elem(1, 960, 0, 960, 960, 1, 7, 7);
    gen().wallOne(w);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 2u + 3u * 3u);  // two faces, three studs (24, 48, 72)
    EXPECT_EQ(ls[0], (L4{932, 0, 932, 960}));
    EXPECT_EQ(ls[1], (L4{988, 0, 988, 960}));
    EXPECT_EQ(gen().plan().e(6, 1, w), 1);
    EXPECT_EQ(gen().plan().e(7, 1, w), 1);
    const auto& f = gen().WallFaceList();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ((std::array<int, 5>{f[0].x1, f[0].y1, f[0].x2, f[0].y2, f[0].kind}), (std::array<int, 5>{960, 0, 960, 960, 1}));
    EXPECT_EQ((std::array<int, 5>{f[1].x1, f[1].y1, f[1].x2, f[1].y2, f[1].kind}), (std::array<int, 5>{960, 960, 960, 0, 1}));
}

TEST_F(HsGenTest, OuterWallRecordsTheRoomFaceThenTheOutside) {
    b.room(1, 0, 0, 960, 960, 3);
    const int w = b.elem(1, 0, 0, 960, 0, 1);
    gen().wallOne(w);
    const auto& f = gen().WallFaceList();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ((std::array<int, 3>{f[0].x1, f[0].x2, f[0].kind}), (std::array<int, 3>{960, 0, 1}));
    EXPECT_EQ((std::array<int, 3>{f[1].x1, f[1].x2, f[1].kind}), (std::array<int, 3>{0, 960, 2}));
}

TEST_F(HsGenTest, JapaneseRoomAndClosetGetFinishLinesAndPosts) {
    b.room(1, 0, 0, 960, 960, 2);     // 和室 on the left (north)
    b.room(1, 0, 960, 960, 1920, 1);  // 押入 on the right (south)
    const int w = b.elem(1, 0, 960, 960, 960, 1);
    gen().wallOne(w);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 2u + 3u + 6u + 9u);
    EXPECT_EQ(ls[0], (L4{0, 988, 960, 988}));
    EXPECT_EQ(ls[1], (L4{0, 932, 960, 932}));
    EXPECT_EQ(ls[2], (L4{28, 944, 932, 944}));  // 22 mm inside the 和室 face
    EXPECT_EQ(ls[3], (L4{28, 948, 932, 948}));  // 30 mm
    EXPECT_EQ(ls[4], (L4{28, 978, 932, 978}));  // 19 mm inside the closet face
    EXPECT_EQ(ls[5], (L4{28, 948, 28, 978}));   // the post at the start spans the inner widths
    EXPECT_EQ(ls[6], (L4{51, 948, 51, 978}));   // 45 mm later
    EXPECT_TRUE(gen().WallFaceList().empty());
}

TEST_F(HsGenTest, StudsEveryQuarterModuleWhileTheyFit) {
    struct Case {
        int length;  // tenths
        size_t studs;
    } cases[] = {{3840, 15}, {270, 1}, {265, 0}};
    for (const Case& c : cases) {
        PlanBuilder p;
        HsWorkFiles out;
        const int w = p.elem(1, 0, 0, c.length, 0, 1);
        HsGenerator g(p.p, out);
        g.wallOne(w);
        EXPECT_EQ(Records(out.hxs().text()).size(), 2 + 3 * c.studs) << c.length;
    }
    // A bay-window wall and a zero-length wall draw nothing here.
    b.elem(1, 0, 0, 960, 0, 301);
    b.elem(1, 5, 5, 5, 5, 1);
    gen().wallOne(1);
    gen().wallOne(2);
    EXPECT_TRUE(lines().empty());
}

// ---- Opening ends ---------------------------------------------------------------------------

TEST_F(HsGenTest, WindowBetweenWallsGetsPostsAndMovedEnds) {
    b.room(1, 0, 0, 2880, 1920, 3);
    b.elem(1, 0, 0, 960, 0, 1);
    const int win = b.elem(1, 960, 0, 1920, 0, 2);
    b.elem(1, 1920, 0, 2880, 0, 1);
    auto& h = capture(2);
    gen().elementOne(win);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ((std::array<int, 4>{h[0].join1, h[0].join2, h[0].leftClass, h[0].rightClass}), (std::array<int, 4>{1, 1, 0, 1}));
    EXPECT_EQ((std::array<int, 2>{h[0].end1, h[0].end2}), (std::array<int, 2>{1, 1}));
    EXPECT_EQ((std::array<int, 2>{h[0].x1, h[0].x2}), (std::array<int, 2>{984, 1896}));
    EXPECT_EQ(lines().size(), 6u);
    EXPECT_EQ(gen().plan().e(9, 1, win), 3);
}

TEST_F(HsGenTest, WindowsSideBySideExtendTheSharedEnd) {
    const float mm = 96.0f / 1820.0f;
    struct Case {
        int north, south;  // room types north and south of the windows (0 none)
        float e;
    } cases[] = {{0, 3, 30 * mm}, {0, 0, 30 * mm}, {3, 2, 30 * mm}, {2, 3, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        PlanBuilder p;
        if (c.north) p.room(1, -960, -960, 2880, 0, c.north);
        if (c.south) p.room(1, -960, 0, 2880, 960, c.south);
        p.elem(1, -960, 0, 0, 0, 1);
        const int w1 = p.elem(1, 0, 0, 960, 0, 2);
        p.elem(1, 960, 0, 1920, 0, 2);
        p.elem(1, 1920, 0, 2880, 0, 1);
        HsWorkFiles out;
        HsGenerator g(p.p, out);
        auto& h = capture(2);
        h.clear();
        g.elementOne(w1);
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0].join2, 0);
        EXPECT_EQ(h[0].end2, 2);
        EXPECT_EQ(h[0].e, c.e) << c.north << " " << c.south;
        EXPECT_EQ(h[0].x2, base::CInt(960.0f + 10.0f * (t + c.e)));
    }
}

TEST_F(HsGenTest, PostOnlyTowardsTheOrdinaryRoomsWallAtARightAngle) {
    struct Case {
        int wallY2;  // the wall leaving the first end goes south (1920) or north (0)
        int end1;
    } cases[] = {{1920, 1}, {0, 0}};
    for (const Case& c : cases) {
        PlanBuilder p;
        p.room(1, 0, 0, 960, 960, 2);     // 和室 north
        p.room(1, 0, 960, 960, 1920, 3);  // 洋室 south
        const int o = p.elem(1, 0, 960, 960, 960, 2);
        p.elem(1, 0, 960, 0, c.wallY2, 1);
        p.elem(1, 960, 960, 1920, 960, 1);  // straight on at the second end: no right angle
        HsWorkFiles out;
        HsGenerator g(p.p, out);
        auto& h = capture(2);
        h.clear();
        g.elementOne(o);
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0].end1, c.end1) << c.wallY2;
        EXPECT_EQ(h[0].end2, 0);
    }
}

TEST_F(HsGenTest, DoorHandsAndSingleSlidingDoorEnds) {
    struct Case {
        int kind, f6;
        int hand, x1, field9;
    } cases[] = {
        {4, 10000, -1, 1896, 3},  // exchanged, hand negated
        {4, 11000, 1, 1896, 3},
        {4, 0, 1, 984, 3},
        {5, 0, 1, 960, 2},        // single sliding door: its second point only
        {5, 10000, -1, 1896, 2},  // exchanged: still its second table point
        {11, 10000, 1, 984, 3},   // a folding door keeps its points
    };
    for (const Case& c : cases) {
        PlanBuilder p;
        p.room(1, 0, 0, 2880, 1920, 3);
        p.elem(1, 0, 0, 960, 0, 1);
        const int d = p.elem(1, 960, 0, 1920, 0, c.kind, c.f6);
        p.elem(1, 1920, 0, 2880, 0, 1);
        HsWorkFiles out;
        HsGenerator g(p.p, out);
        auto& h = capture(c.kind);
        h.clear();
        g.elementOne(d);
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0].hand, c.hand) << c.kind << " " << c.f6;
        EXPECT_EQ(h[0].x1, c.x1) << c.kind << " " << c.f6;
        EXPECT_EQ(g.plan().e(9, 1, d), c.field9) << c.kind << " " << c.f6;
    }
}

TEST_F(HsGenTest, WaistWallsColumnsAndSkippedKinds) {
    b.room(1, 0, -960, 2880, 0, 3);  // a room north: the waist wall's left
    b.elem(1, 0, 0, 960, 0, 1);
    const int waist = b.elem(1, 960, 0, 1920, 0, 18);
    const int bay = b.elem(1, 1920, 0, 2880, 0, 318);
    // A sash of the bay window grown from that waist wall is drawn with
    // the bay window; a bay sash that no bay window gathers is a sliding
    // window of its own.
    const int skipped = b.elem(1, 1920, 0, 1920, -480, 302);
    const int col = b.elem(1, 480, 480, 0, 0, 3, 0, 0, 0, 9);
    const int lone = b.elem(1, 0, 0, 0, 960, 302, 2000);
    auto& h = capture(18);
    capture(2);
    capture(3);
    for (int i = 1; i < b.p.elemNext(1, 1); ++i) gen().elementOne(i);
    ASSERT_EQ(h.size(), 4u);  // waist wall, bay-window waist wall, column, the lone sash
    EXPECT_EQ(h[3].index, lone);
    EXPECT_EQ(h[3].fields[0], 2);
    EXPECT_EQ((std::array<int, 4>{gen().plan().e(1, 1, waist), gen().plan().e(3, 1, waist), 960, 1920}),
              (std::array<int, 4>{1920, 960, 960, 1920}));  // table points exchanged, hand-over not
    EXPECT_EQ((std::array<int, 2>{h[0].x1, h[0].end1}), (std::array<int, 2>{984, 1}));  // walls at both ends: posts
    EXPECT_EQ(h[1].index, bay);
    EXPECT_EQ(h[2].index, col);
    EXPECT_EQ(gen().plan().e(9, 1, col), 0);
    EXPECT_EQ(gen().plan().e(9, 1, skipped), 0);
    // Outside on its left: handed over untreated, points kept.
    PlanBuilder p;
    p.room(1, 0, 0, 2880, 960, 3);
    p.elem(1, 0, 0, 960, 0, 1);
    const int w2 = p.elem(1, 960, 0, 1920, 0, 18);
    HsWorkFiles out;
    HsGenerator g(p.p, out);
    h.clear();
    g.elementOne(w2);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ((std::array<int, 3>{h[0].x1, h[0].end1, g.plan().e(1, 1, w2)}), (std::array<int, 3>{960, 0, 960}));
}

// ---- Rooms ----------------------------------------------------------------------------------

TEST_F(HsGenTest, ClosetCrossesFromAnyCornerOrder) {
    b.room(1, 0, 0, 960, 960, 1);
    b.room(1, 960, 960, 0, 0, 1);
    b.room(1, 0, 960, 960, 0, 1);
    for (int r = 1; r <= 3; ++r) gen().roomOne(r);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 6u);
    EXPECT_EQ(ls[0], (L4{28, 28, 932, 932}));
    EXPECT_EQ(ls[1], (L4{28, 932, 932, 28}));
    for (int i = 2; i < 6; ++i) EXPECT_EQ(ls[static_cast<size_t>(i)], ls[static_cast<size_t>(i % 2)]);
}

TEST_F(HsGenTest, TatamiLayoutsBySize) {
    struct Case {
        int w, h;
        size_t lines;
    } cases[] = {{1440, 1440, 30}, {1440, 1920, 36}, {1920, 1440, 36}, {1920, 1920, 48}, {2880, 2880, 48},
                 {1430, 1920, 0}, {1920, 1430, 0}};
    for (const Case& c : cases) {
        PlanBuilder p;
        p.room(1, 0, 0, c.w, c.h, 2);
        HsWorkFiles out;
        HsGenerator g(p.p, out);
        g.roomOne(1);
        const auto ls = Lines(Records(out.hxs().text()));
        EXPECT_EQ(ls.size(), c.lines) << c.w << "x" << c.h;
        if (!ls.empty()) EXPECT_EQ(ls[0][0], 28);  // from the inner corner
    }
}

TEST_F(HsGenTest, QuadrilateralsAreOutlinedAfterYesToo) {
    b.room(1, 100, 10200, 10900, 10900, 10300, 11000, 10050, 10800);
    b.room(1, 0, 0, 960, 960, 1);
    HsGenerator& g = gen();
    g.takeOver = true;
    g.roomOne(1);
    g.roomOne(2);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_TRUE(Has(ls, L4{100, 200, 900, 900}));
    EXPECT_TRUE(Has(ls, L4{50, 800, 100, 200}));
}

// ---- Wall finish lines ----------------------------------------------------------------------

TEST_F(HsGenTest, FreeEndsTurnBackToTheWallCentre) {
    b.room(1, 0, 0, 960, 960, 3);
    b.elem(1, 0, 0, 960, 0, 1);
    gen().finishOne({960, 0, 0, 0, 1});  // the room face, towards the room
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 6u);
    // d + t = 22 mm + t ahead of each end, 22 mm + t off the axis.
    const int dt = base::CInt(10.0f * (22.0f * 96.0f / 1820.0f + t));
    EXPECT_EQ(ls[0], (L4{-dt, dt, 960 + dt, dt}));
    EXPECT_EQ(ls[2], (L4{960 + dt, 0, 960 + dt, dt}));  // the return at the start
}

TEST_F(HsGenTest, StraightContinuationsAndExteriorDepth) {
    const float m45 = 45.0f * 96.0f / 1820.0f;
    struct Case {
        int kind, field9, faceKind;
        int startX;
        int depth;  // the first line's distance from the axis, tenths
    } cases[] = {
        {1, 0, 1, base::CInt(960.0f + 10.0f * (t + m45)), base::CInt(10.0f * (t + 22.0f * 96.0f / 1820.0f))},
        {2, 1, 1, base::CInt(base::CInt(960.0f + 10.0f * t) + 10.0f * m45), base::CInt(10.0f * (t + 22.0f * 96.0f / 1820.0f))},
        {2, 0, 2, base::CInt(960.0f + 10.0f * t), base::CInt(10.0f * (t + 37.0f * 96.0f / 1820.0f))},
    };
    for (const Case& c : cases) {
        PlanBuilder p;
        p.elem(1, 0, 0, 960, 0, 1);
        p.elem(1, 960, 0, 1920, 0, c.kind, 0, 0, 0, c.field9);
        HsWorkFiles out;
        HsGenerator g(p.p, out);
        g.finishOne({960, 0, 0, 0, static_cast<int16_t>(c.faceKind)});
        const auto ls = Lines(Records(out.hxs().text()));
        ASSERT_GE(ls.size(), 2u);
        // Drawn from the far end (x1 < x2 after ordering): the moved start is x2.
        EXPECT_EQ(ls[0][2], c.startX) << c.kind << " " << c.field9;
        EXPECT_EQ(ls[0][1], c.depth) << c.faceKind;
    }
}

// ---- Column finish lines --------------------------------------------------------------------

TEST_F(HsGenTest, ColumnFinishLines) {
    struct Elem {
        int x1, y1, x2, y2, f5, f9;
    };
    struct Case {
        const char* what;
        int roomType;  // 0 none
        std::vector<Elem> elems;
        size_t lines;
    };
    const std::vector<Case> cases = {
        {"free in a room", 3, {}, 8},
        {"free outside", 0, {}, 8},
        {"wall across face B", 3, {{480, 480, 1440, 480, 1, 0}}, 0},
        {"wall on B, openings on A and C", 3,
         {{480, 480, 1440, 480, 1, 0}, {480, 480, 480, 0, 2, 0}, {480, 960, 480, 480, 2, 0}}, 2},
        {"mid-wall", 3, {{480, 480, 480, 0, 1, 0}, {480, 480, 480, 960, 1, 0}}, 0},
        {"in a 和室", 2, {}, 0},
        {"one unit off", 3, {{481, 480, 1440, 480, 1, 0}}, 8},
        {"a bay-window column", 3, {}, 0},
    };
    for (const Case& c : cases) {
        PlanBuilder p;
        if (c.roomType) p.room(1, 0, 0, 960, 960, c.roomType);
        const int col = p.elem(1, 480, 480, 0, 0, std::string(c.what) == "a bay-window column" ? 303 : 3);
        for (const Elem& e : c.elems) p.elem(1, e.x1, e.y1, e.x2, e.y2, e.f5, 0, 0, 0, e.f9);
        HsWorkFiles out;
        HsGenerator g(p.p, out);
        g.columnOne(col);
        EXPECT_EQ(Records(out.hxs().text()).size(), c.lines) << c.what;
    }
    // The free column: 22.5 mm lines lengthened 22.5 mm, then 45 mm lines by 45 mm.
    b.room(1, 0, 0, 960, 960, 3);
    const int col = b.elem(1, 480, 480, 0, 0, 3);
    gen().columnOne(col);
    const auto ls = lines();
    const int g = base::CInt(480.0f - 10.0f * (t + 22.5f * 96.0f / 1820.0f));
    const int g2 = base::CInt(480.0f + 10.0f * (t + 22.5f * 96.0f / 1820.0f));
    EXPECT_EQ(ls[0], (L4{g, g, g2, g}));
    const int m = base::CInt(480.0f - 10.0f * (t + 45.0f * 96.0f / 1820.0f));
    EXPECT_EQ(ls[1][1], m);
}

// ---- Frame ----------------------------------------------------------------------------------

TEST_F(HsGenTest, AnnotationTakeOverAndPassThrough) {
    b.p.floors = 2;
    b.symbol(1, 100, 100, 20, 0, 7285);   // circle of radius 20 -> 10
    b.symbol(1, 100, 100, 21, 0, 7285);   // 21 kept
    b.symbol(1, 1, 2, 3, 4, 9);           // text character -> 11
    b.symbol(1, 5, 6, 7, 8, 10);          // dimension figure -> 12
    b.symbol(2, 500, 0, 100, 0, 2);       // dotted, ordered
    b.symbol(2, 0, 0, 10, 10, 14);        // rectangle
    b.symbol(2, 0, 0, 10, 10, 8);         // nothing
    b.symbol(2, 0, 0, 10, 10, -1);        // nothing
    b.elem(1, 0, 0, 960, 0, 301);
    b.elem(1, 0, 0, 960, 0, 303);
    b.elem(1, 0, 0, 960, 0, 103);
    b.elem(1, 0, 0, 960, 0, 203);
    b.elem(2, 0, 0, 960, 0, 318, 6, 7, 8);
    b.room(2, 0, 0, 960, 960, 1);  // a closet: no cross after Yes
    std::vector<std::pair<int, int>> previewed;
    HsGenerator& g = gen();
    g.takeOver = true;
    g.preview = [&](int floor, int kind, int16_t, int16_t, int16_t, int16_t) { previewed.push_back({floor, kind}); };
    base::Trap trap([](int) { return base::TrapAnswer::Leave; });
    ASSERT_TRUE(g.run(trap));
    EXPECT_EQ(files.kig().text(), QStringLiteral(" 1 , 100 , 100 , 10 , 0 , 7285 \r\n"
                                                 " 1 , 100 , 100 , 21 , 0 , 7285 \r\n"
                                                 " 1 , 1 , 2 , 3 , 4 , 11 \r\n"
                                                 " 1 , 5 , 6 , 7 , 8 , 12 \r\n"
                                                 " 2 , 100 , 0 , 500 , 0 , 2 \r\n"
                                                 " 2 , 0 , 0 , 10 , 10 , 6 \r\n"));
    EXPECT_EQ(files.dmd().text(), QStringLiteral(" 1 , 0 , 0 , 960 , 0 , 301 , 0 , 0 , 0 \r\n"
                                                 " 2 , 0 , 0 , 960 , 0 , 318 , 6 , 7 , 8 \r\n"));
    // Only the bay-window waist wall is detailed (by its routine, none here);
    // the 301 wall draws no line.
    EXPECT_TRUE(files.hxs().text().isEmpty());
    EXPECT_EQ(previewed, (std::vector<std::pair<int, int>>{{1, 7285}, {1, 7285}, {2, 2}, {2, 6}}));
}

TEST_F(HsGenTest, NoAnswerLeavesTheAnnotationAndFloorsWithoutElementsStillGetRooms) {
    b.p.floors = 2;
    b.symbol(1, 0, 0, 10, 0, 1);
    b.room(2, 0, 0, 960, 960, 1);
    base::Trap trap([](int) { return base::TrapAnswer::Leave; });
    ASSERT_TRUE(gen().run(trap));
    EXPECT_TRUE(files.kig().text().isEmpty());
    const auto recs = Records(files.hxs().text());
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0][0], 2);
}

}  // namespace
}  // namespace design::plan_detail::testing
