// The footing kernel: outlines at 30 and 100 with worked-out corners, the
// split at crossings, the slab polygons and the clipping, the hatch cut
// around the footing bands.
#include "structure/output/foundation/kiso_kernel.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>

using namespace structure;
using kiso::Elem;
using kiso::Elems;
using kiso::Pt;

namespace {

struct L {
    double x1, y1, x2, y2;
    bool operator==(const L&) const = default;
};

std::ostream& operator<<(std::ostream& o, const L& l) {
    return o << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
}

// The lines of a run, rounded to whole units (what both sinks draw).
struct Rec {
    std::vector<L> lines;
    kiso::LineSink sink() {
        return [this](const Pt& a, const Pt& b) {
            lines.push_back({std::round(a.x), std::round(a.y), std::round(b.x), std::round(b.y)});
        };
    }
    bool has(L l) const {
        const L r{l.x2, l.y2, l.x1, l.y1};
        return std::find(lines.begin(), lines.end(), l) != lines.end() ||
               std::find(lines.begin(), lines.end(), r) != lines.end();
    }
};

Elem F(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind = 1) { return {x1, y1, x2, y2, kind}; }

Rec Outlines(Elems e, const kiso::Policy& p = kiso::PaperPolicy()) {
    Rec r;
    kiso::DrawFootingOutlines(e, p, r.sink());
    return r;
}

}  // namespace

TEST(KisoKernel, NoFootingDrawsNothing) {
    EXPECT_TRUE(Outlines({{100, 100, 100, 100, 4}, {0, 0, 500, 0, 9}}).lines.empty());
    // A footing without length has no direction: left out.
    EXPECT_TRUE(Outlines({F(200, 200, 200, 200)}).lines.empty());
}

TEST(KisoKernel, OneStraightFootingCapsAndSidesAtBothWidths) {
    for (const kiso::Policy& p : {kiso::PaperPolicy(), kiso::DxfPolicy()}) {
        const Rec r = Outlines({F(0, 0, 1000, 0)}, p);
        const std::vector<L> want = {{-30, -30, -30, 30},   {1030, -30, 1030, 30},   {-30, -30, 1030, -30},
                                     {-30, 30, 1030, 30},   {-100, -100, -100, 100}, {1100, -100, 1100, 100},
                                     {-100, -100, 1100, -100}, {-100, 100, 1100, 100}};
        EXPECT_EQ(r.lines, want);
    }
}

TEST(KisoKernel, CornersCollinearTeeAndCrossing) {
    // L corner: no caps at the corner, sides meet at the mitre points.
    Rec l = Outlines({F(0, 0, 1000, 0), F(0, 0, 0, 800)});
    EXPECT_EQ(l.lines.size(), 12u);  // per pass: 2 far caps and 4 sides
    EXPECT_TRUE(l.has({-30, -30, 1030, -30}));
    EXPECT_TRUE(l.has({30, 30, 1030, 30}));
    EXPECT_TRUE(l.has({-30, -30, -30, 830}));
    EXPECT_TRUE(l.has({30, 30, 30, 830}));
    EXPECT_TRUE(l.has({-100, -100, 1100, -100}));
    EXPECT_TRUE(l.has({100, 100, 100, 900}));
    // Collinear footings end flush at the common point.
    Rec c = Outlines({F(0, 0, 500, 0), F(500, 0, 1000, 0)});
    EXPECT_TRUE(c.has({-30, -30, 500, -30}));
    EXPECT_TRUE(c.has({-30, 30, 500, 30}));
    EXPECT_TRUE(c.has({500, -30, 1030, -30}));
    EXPECT_FALSE(c.has({500, -30, 500, 30}));
    // T: the through footing split at the junction, the piece appended.
    Elems t = {F(0, 0, 1000, 0), F(500, 0, 500, 600)};
    Rec tr;
    kiso::DrawFootingOutlines(t, kiso::PaperPolicy(), tr.sink());
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].x2, 500);
    EXPECT_EQ(t[2].x1, 500);
    EXPECT_EQ(t[2].x2, 1000);
    EXPECT_TRUE(tr.has({-30, -30, 500, -30}));
    EXPECT_TRUE(tr.has({-30, 30, 470, 30}));
    EXPECT_TRUE(tr.has({530, 30, 1030, 30}));
    EXPECT_TRUE(tr.has({470, 30, 470, 630}));
    EXPECT_TRUE(tr.has({530, 30, 530, 630}));
    // The piece is drawn last: its lines close the run of each pass.
    ASSERT_EQ(tr.lines.size(), 18u);
    EXPECT_EQ(tr.lines[6], (L{1030, -30, 1030, 30}));
    // A crossing splits both footings.
    Elems x = {F(0, 500, 1000, 500), F(500, 0, 500, 1000)};
    kiso::SplitFootingsAtCrossings(x);
    ASSERT_EQ(x.size(), 4u);
    EXPECT_EQ((std::array<int, 4>{x[0].x2, x[0].y2, x[1].x2, x[1].y2}), (std::array<int, 4>{500, 500, 500, 500}));
}

TEST(KisoKernel, FootingShortOfALineIsLengthenedAndAPieceAppended) {
    Elems e = {F(0, 0, 1000, 0), F(500, 500, 500, 5)};
    kiso::SplitFootingsAtCrossings(e);
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ((std::array<int, 4>{e[1].x1, e[1].y1, e[1].x2, e[1].y2}), (std::array<int, 4>{500, 500, 500, 0}));
    EXPECT_EQ((std::array<int, 4>{e[2].x1, e[2].y1, e[2].x2, e[2].y2}), (std::array<int, 4>{500, 0, 500, 5}));
    // The through footing is split at the lengthened end too.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].x2, 500);
}

TEST(KisoKernel, SlabPolygonsCloseAndHideTheOuterOutline) {
    // An open chain of three edges still closes.
    // (The chain runs from the first edge's first point on.)
    const Elems open = {{400, -200, 1400, -200, 8}, {400, 200, 400, -200, 8}, {1400, 200, 400, 200, 8}};
    const auto polys = kiso::BuildSlabPolygons(open);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].size(), 4u);
    Elems e = open;
    e.push_back(F(0, 0, 1000, 0));
    for (const kiso::Policy& p : {kiso::PaperPolicy(), kiso::DxfPolicy()}) {
        const Rec r = Outlines(e, p);
        // Inner outline whole.
        EXPECT_TRUE(r.has({-30, -30, 1030, -30}));
        EXPECT_TRUE(r.has({1030, -30, 1030, 30}));
        // Outer outline only outside the slab.
        EXPECT_TRUE(r.has({-100, -100, 400, -100}));
        EXPECT_TRUE(r.has({-100, 100, 400, 100}));
        EXPECT_FALSE(r.has({1100, -100, 1100, 100}));
        for (const L& l : r.lines) EXPECT_FALSE(std::fabs(l.y1) == 100 && std::max(l.x1, l.x2) > 400) << l;
    }
}

TEST(KisoKernel, HatchCutAroundFootingBands) {
    struct Case {
        Elems e;
        std::vector<L> want;
    } cases[] = {
        // Crossing a footing: the stretch inside the band goes.
        {{F(0, 0, 1000, 0), {500, -500, 500, 500, 15}}, {{500, -500, 500, -30}, {500, 30, 500, 500}}},
        // A stub under 15 is dropped.
        {{F(0, 0, 1000, 0), {500, -40, 500, 500, 15}}, {{500, 30, 500, 500}}},
        // Past the footing's end by more than 30: whole.
        {{F(0, 0, 1000, 0), {1040, -500, 1040, 500, 15}}, {{1040, -500, 1040, 500}}},
        // No footing: whole, short or not.
        {{{10, 10, 20, 10, 15}, {0, 0, 300, 300, 15}}, {{10, 10, 20, 10}, {0, 0, 300, 300}}},
    };
    for (const Case& c : cases)
        for (const kiso::Policy& p : {kiso::PaperPolicy(), kiso::DxfPolicy()}) {
            Rec r;
            kiso::DrawSlabHatch(c.e, p, r.sink());
            EXPECT_EQ(r.lines, c.want);
        }
}

TEST(KisoKernel, SegmentCrossModes) {
    Pt p;
    // Segment mode: inside both, outside one, nearly parallel.
    EXPECT_TRUE(kiso::SegmentCross({0, 0}, {100, 0}, {50, -50}, {50, 50}, false, p));
    EXPECT_EQ(p.x, 50);
    EXPECT_FALSE(kiso::SegmentCross({0, 0}, {40, 0}, {50, -50}, {50, 50}, false, p));
    EXPECT_FALSE(kiso::SegmentCross({0, 0}, {100, 0}, {0, 1}, {100, 2}, false, p));  // |d| <= 9
    // Ray mode: only beyond the midpoint, on its side of the first vertex.
    EXPECT_TRUE(kiso::SegmentCross({0, 0}, {40, 0}, {50, -50}, {50, 50}, true, p));
    EXPECT_FALSE(kiso::SegmentCross({0, 0}, {100, 0}, {50, -50}, {50, 50}, true, p));
    EXPECT_FALSE(kiso::SegmentCross({0, 0}, {40, 0}, {-50, -50}, {-50, 50}, true, p));
    // Pieces outside a square, in order; a line wholly inside has none.
    const kiso::Polygon sq = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const auto pieces = kiso::CutByPolygon({-100, 50}, {200, 50}, sq);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].b.x, 0);
    EXPECT_EQ(pieces[1].a.x, 100);
    EXPECT_TRUE(kiso::CutByPolygon({20, 50}, {80, 50}, sq).empty());
    EXPECT_TRUE(kiso::CutByPolygon({-200, 50}, {-190, 55}, sq).empty());  // under 15
}

namespace {

// The lines of a run as they come, unrounded.
struct RawRec {
    std::vector<std::array<double, 4>> lines;
    kiso::LineSink sink() {
        return [this](const Pt& a, const Pt& b) { lines.push_back({a.x, a.y, b.x, b.y}); };
    }
};

}  // namespace

// The bands looked up near each hatch line cut it as trying every band
// does: footings level, upright and slanting, crossing and meeting, hatch
// lines through, along, ending in and stopping short of the bands, short
// lines and lines cut into short pieces, both policies.
TEST(KisoKernel, HatchBandsNearAgreeWithEveryBand) {
    testing_support::CaseRandom next{3u};
    int cut = 0;
    for (int round = 0; round < 30; ++round) {
        Elems e;
        for (int i = 0; i < 30; ++i) {
            const int16_t x1 = int16_t(300 * next(0, 12)), y1 = int16_t(300 * next(0, 12));
            int16_t x2 = int16_t(300 * next(0, 12)), y2 = int16_t(300 * next(0, 12));
            if (i % 3 == 0) x2 = x1;
            if (i % 3 == 1) y2 = y1;
            e.push_back({x1, y1, x2, y2, 1});
        }
        for (int i = 0; i < 60; ++i) {
            const int16_t x1 = int16_t(next(-100, 3700)), y1 = int16_t(next(-100, 3700));
            const bool stub = next(0, 4) == 0;
            const int16_t x2 = int16_t(stub ? x1 + next(-20, 20) : next(-100, 3700));
            const int16_t y2 = int16_t(stub ? y1 + next(-20, 20) : i % 2 ? y1 : next(-100, 3700));
            e.push_back({x1, y1, x2, y2, 15});
        }
        for (const kiso::Policy& p : {kiso::PaperPolicy(), kiso::DxfPolicy()}) {
            RawRec near, every;
            kiso::DrawSlabHatch(e, p, near.sink());
            kiso::DrawSlabHatch(e, p, every.sink(), true);
            EXPECT_EQ(near.lines, every.lines) << round;
            cut += every.lines.size() != 60;
        }
    }
    EXPECT_GT(cut, 30);
}

// A foundation plan generated from a house (the full house, plain and
// tiled 2 x 2), split as the sheet splits it, under one slab hatched
// over the whole plan by long lines: slanting both ways, level and upright,
// through the footings' junctions and along their bands. Each line crosses
// many bands, and its pieces find the bands along themselves: the lines
// come out as trying every band gives them, piece for piece in the same
// order, on both policies.
TEST(KisoKernel, LongHatchOverAGeneratedPlanAsEveryBand) {
    const projgen::House house = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")))));
    for (int n : {1, 2}) {
        testing_support::TempProgramFolder tp;
        ResetStartState();
        InitTables();
        const projgen::House tiled = projgen::TileHouse(house, n, n);
        projgen::WriteHouse(tiled, tp.dataPath());
        StructStringTable(1) = tp.dataPath();
        ProjectCode = tiled.code;
        platform::ScriptedMsgBoxes boxes;
        StructFileRequest = 2;
        KozoLoad();
        AllocateTable(StructTable::Foundation);
        KisoDrawSink = nullptr;
        KisoGen();
        Elems e;
        for (int i = 1; i < FoundationLast(); ++i) {
            const FoundationRecord5 r = FoundationElement(i);
            e.push_back({int16_t(r[1]), int16_t(r[2]), int16_t(r[3]), int16_t(r[4]), int16_t(r[5])});
        }
        kiso::SplitFootingsAtCrossings(e);
        int footings = 0, x0 = 32767, y0 = 32767, x1 = -32768, y1 = -32768;
        for (const Elem& g : e) {
            if (!kiso::IsFooting(g.kind)) continue;
            ++footings;
            x0 = std::min({x0, int(g.x1), int(g.x2)}), x1 = std::max({x1, int(g.x1), int(g.x2)});
            y0 = std::min({y0, int(g.y1), int(g.y2)}), y1 = std::max({y1, int(g.y1), int(g.y2)});
        }
        const std::string what = "tiled " + std::to_string(n);
        ASSERT_GT(footings, 20 * n * n) << what;
        const size_t first = e.size();
        const auto add = [&](int ax, int ay, int bx, int by) {
            e.push_back({int16_t(ax), int16_t(ay), int16_t(bx), int16_t(by), 15});
        };
        // Slanting at 45 degrees both ways, 91 apart (so that some pass
        // through junctions and ends), from edge to edge of the plan.
        for (int k = x0 - y1 - 50; k <= x1 - y0 + 50; k += 91) add(x0 - 50, x0 - 50 - k, x1 + 50, x1 + 50 - k);
        for (int k = x0 + y0 - 50; k <= x1 + y1 + 50; k += 91) add(x0 - 50, k - x0 + 50, x1 + 50, k - x1 - 50);
        // Gentle and steep slopes, and level and upright lines on and
        // beside the footings' own lines.
        for (int k = 0; k < 12; ++k) {
            const int y = y0 + (y1 - y0) * k / 11, x = x0 + (x1 - x0) * k / 11;
            add(x0 - 50, y, x1 + 50, y + 300), add(x, y0 - 50, x - 250, y1 + 50);
            add(x0 - 50, y + k % 3 * 25, x1 + 50, y + k % 3 * 25), add(x + k % 4 * 20, y0 - 50, x + k % 4 * 20, y1 + 50);
        }
        // Along footings, within their bands: level and upright ones across
        // the whole plan, slanting ones beside them.
        for (size_t i = 0; i < first; ++i) {
            const Elem g = e[i];
            if (!kiso::IsFooting(g.kind)) continue;
            const int off = int(i % 3) * 20;
            if (g.y1 == g.y2) add(x0 - 50, g.y1 + off, x1 + 50, g.y1 + off);
            if (g.x1 == g.x2) add(g.x1 - off, y0 - 50, g.x1 - off, y1 + 50);
            if (i % 7 == 0) add(g.x1 - 40, g.y1 - 40, g.x2 + 40, g.y2 + 40);
        }
        const size_t lines = e.size() - first;
        for (const kiso::Policy& p : {kiso::PaperPolicy(), kiso::DxfPolicy()}) {
            RawRec near, every;
            kiso::DrawSlabHatch(e, p, near.sink());
            kiso::DrawSlabHatch(e, p, every.sink(), true);
            EXPECT_EQ(near.lines, every.lines) << what;
            EXPECT_GT(every.lines.size(), 3 * lines) << what;  // cut into many pieces
        }
    }
}

// The clipping with a grid of the polygons against trying every polygon:
// polygons of two vertices, squares and slanting quadrilaterals (some with
// a level edge of 9 or less, which meets lines far outside its box), with and
// without the prefilter; short lines and lines whose pieces come out short.
TEST(KisoKernel, ClipByPolygonsNearAgreesWithEveryPolygon) {
    testing_support::CaseRandom next{17u};
    for (int round = 0; round < 40; ++round) {
        std::vector<kiso::Polygon> polys;
        for (int k = 0; k < 20; ++k) {
            const double x = next(0, 2000), y = next(0, 2000), w = next(10, 300), h = next(10, 300), s = next(-40, 40);
            if (k % 7 == 3) polys.push_back({{x, y}, {x + w, y + h}});
            else polys.push_back({{x, y}, {x + w, y + s}, {x + w + s, y + h}, {x - s, y + h}});
        }
        const shared::geometry::BoxGrid grid = kiso::PolygonGrid(polys);
        for (int i = 0; i < 30; ++i) {
            const Pt a{double(next(-100, 2300)), double(next(-100, 2300))};
            const Pt b = next(0, 4) == 0 ? Pt{a.x + next(-20, 20), a.y + next(-20, 20)}
                                         : Pt{double(next(-100, 2300)), double(next(-100, 2300))};
            for (bool prefilter : {false, true}) {
                RawRec near, every;
                kiso::ClipLineByPolygons(a, b, polys, prefilter, near.sink(), &grid);
                kiso::ClipLineByPolygons(a, b, polys, prefilter, every.sink());
                EXPECT_EQ(near.lines, every.lines) << round << " " << i;
            }
        }
    }
    // Lines 15 to 40 long reaching into a square and a slanting
    // quadrilateral from outside, level, upright and slanting, by 1 to 39:
    // crossings within 15 of an end are dropped, and the line is kept whole,
    // cut or dropped by where its middle lies.
    const std::vector<kiso::Polygon> polys{{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                                           {{300, 0}, {400, 30}, {370, 130}, {270, 100}}};
    const shared::geometry::BoxGrid grid = kiso::PolygonGrid(polys);
    int kept = 0, dropped = 0;
    for (int length = 15; length <= 40; ++length)
        for (int in = 1; in < length; in += 2)
            for (const auto& [x, y, dx, dy] : std::vector<std::array<double, 4>>{
                     {0, 50, 1, 0}, {50, 0, 0, 1}, {0, 40, 1, 1}, {100, 60, -1, 1}, {285, 50, 1, 0}, {300, 1, 1, 1}}) {
                const double k = std::max(std::fabs(dx), std::fabs(dy));
                const Pt a{x - (length - in) * dx / k, y - (length - in) * dy / k}, b{x + in * dx / k, y + in * dy / k};
                for (bool prefilter : {false, true}) {
                    RawRec near, every;
                    kiso::ClipLineByPolygons(a, b, polys, prefilter, near.sink(), &grid);
                    kiso::ClipLineByPolygons(a, b, polys, prefilter, every.sink());
                    EXPECT_EQ(near.lines, every.lines) << length << " " << in << " " << x;
                    kept += every.lines.size() == 1 && every.lines[0] == std::array<double, 4>{a.x, a.y, b.x, b.y};
                    dropped += every.lines.empty();
                }
            }
    EXPECT_GT(kept, 50);
    EXPECT_GT(dropped, 50);
}

// The split with each footing trying only the footings filed near it gives
// what trying every pair gives, piece for piece in the same order: footings
// upright, level and slanting on a coarse grid, ends 1 to 12 short of or
// past another's line (near it and far along it), short level footings,
// zero-length ones, crossings, and footings of other kinds between them.
TEST(KisoKernel, SplitNearAgreesWithEveryPair) {
    testing_support::CaseRandom next{29u};
    int split = 0, failed = 0;
    for (int round = 0; round < 12; ++round) {
        Elems e;
        for (int i = 0; i < 40; ++i) {
            int16_t x1 = int16_t(200 * next(0, 10)), y1 = int16_t(200 * next(0, 10));
            int16_t x2 = int16_t(200 * next(0, 10)), y2 = int16_t(200 * next(0, 10));
            switch (i % 6) {
            case 0: x2 = x1; break;
            case 1: y2 = y1; break;
            case 2: x2 = x1, y1 = int16_t(y1 + next(-12, 12)); break;  // an end off a level line
            case 3: y2 = y1, x1 = int16_t(x1 + next(-12, 12)); break;  // an end off an upright line
            case 4: y2 = y1, x2 = int16_t(x1 + next(-10, 10)); break;  // short level (or none)
            default:                                                // slanting, a few
                if (i % 12 != 5) x2 = x1;
                break;
            }
            e.push_back({x1, y1, x2, y2, int16_t(i % 9 == 8 ? 15 : 1 + i % 2)});
        }
        // A split or an outline that overflows 16 bits raises the same
        // error either way.
        const auto error = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const base::RunError& r) {
                return r.number();
            }
            return 0;
        };
        Elems near = e, every = e;
        const int nearError = error([&] { kiso::SplitFootingsAtCrossings(near); });
        EXPECT_EQ(nearError, error([&] { kiso::SplitFootingsAtCrossings(every, true); })) << round;
        failed += nearError != 0;
        ASSERT_EQ(near.size(), every.size()) << round;
        for (size_t i = 0; i < near.size(); ++i)
            EXPECT_EQ((std::array<int, 5>{near[i].x1, near[i].y1, near[i].x2, near[i].y2, near[i].kind}),
                      (std::array<int, 5>{every[i].x1, every[i].y1, every[i].x2, every[i].y2, every[i].kind}))
                << round << " " << i;
        split += int(every.size() - e.size());
        // The outlines drawn from them, junctions found by point or over
        // every footing, with a slab over part of the grid (where the split
        // stayed small: trying every pair of thousands of pieces is slow).
        if (every.size() > 400) continue;
        Elems slab = e;
        for (const Elem& g : {F(100, 100, 1100, 100, 8), F(1100, 100, 1100, 900, 8), F(1100, 900, 100, 900, 8),
                              F(100, 900, 100, 100, 8)})
            slab.push_back(g);
        for (const kiso::Policy& p : {kiso::PaperPolicy(), kiso::DxfPolicy()}) {
            RawRec byPlace, everyOne;
            Elems a = slab, b = slab;
            const int outlineError = error([&] { kiso::DrawFootingOutlines(a, p, byPlace.sink()); });
            EXPECT_EQ(outlineError, error([&] { kiso::DrawFootingOutlines(b, p, everyOne.sink(), true); })) << round;
            EXPECT_EQ(byPlace.lines, everyOne.lines) << round;
            failed += outlineError != 0;
        }
    }
    EXPECT_GT(split, 60);
    EXPECT_LT(failed, 6);
}
