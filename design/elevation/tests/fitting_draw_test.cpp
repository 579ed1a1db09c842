#include "design/elevation/fitting_draw.h"

#include "base/numbers.h"
#include "base/testing/test_support.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>

namespace {

using namespace design::elevation;

// A fitting on face 1 from h 1000 to 2920 at depth 500, floor level z 5000.
FittingInput Opening(int kind, int f6, int f7, int f8, int face = 1) {
    FittingInput in;
    in.face = face;
    in.kind = kind;
    in.f6 = int16_t(f6), in.f7 = int16_t(f7), in.f8 = int16_t(f8);
    in.h1 = 1000, in.h2 = 2920, in.d1 = in.d2 = 500;
    in.levelZ = 5000;
    return in;
}

bool Has(const FittingOutput& o, double h1, double z1, double h2, double z2) {
    for (const auto& l : o.lines) {
        double a = l.h1, b = l.z1, c = l.h2, d = l.z2;
        if (a > c || (a == c && b > d)) std::swap(a, c), std::swap(b, d);
        if (a == h1 && b == z1 && c == h2 && d == z2) return true;
    }
    return false;
}

TEST(ElevationFittings, HeightsOfAnOpening) {
    // Head 2000 + 120 mm: 2120 / 1820 * 960 = 1118.2 -> 1118; 1100 mm: 580.2 -> 580.
    const OpeningZ z = OpeningHeights(1100, 2000, 5000, 1820);
    EXPECT_EQ(z.top, 5000 - 1118);
    EXPECT_EQ(z.bot, 5000 - 1118 + 580);
    EXPECT_EQ(OpeningHeights(-1100, -2000, 5000, 1820).top, z.top);
}

TEST(ElevationFittings, PatternsByKindAndAccessory) {
    const double top = 5000 - base::CInt(2120.0 / 1820 * 960);
    struct Case {
        const char* name;
        FittingInput in;
        size_t lines;
    };
    const Case cases[] = {
        {"3 panes, shutter case 28", Opening(2, 3028, 1100, 2000), 7 + 4 + 20},
        {"2 panes, plain", Opening(2, 0, 1100, 2000), 4 + 16},
        {"transom at 2182", Opening(2, 0, 2182, 2000), 4 + 16 + 16},
        {"no transom at 2181", Opening(2, 0, 2181, 2000), 4 + 16},
        {"no transom at 2183", Opening(2, 0, 2183, 2000), 4 + 16},
        {"4 panes", Opening(2, 4000, 1100, 2000), 4 + 4 + 3 + 2 + 6 + 12},
        {"door 2181 with transom", Opening(4, 0, 2181, 2000), 12},
        {"door 2180", Opening(4, 0, 2180, 2000), 8},
        {"double door", Opening(4, 20000, 2000, 2000), 12},
        {"fitting never set: heights 0", Opening(2, 2000, 0, 0), 0},
        {"door with heights 0", Opening(4, 0, 0, 0), 0},
        {"fixed window", Opening(6, 0, 1100, 2000), 8},
        {"folding door", Opening(11, 0, 2000, 2000), 8},
        {"44 with a height, no shape beside it", Opening(2, 44, 1100, 2000), 4 + 16},
        {"too low", Opening(2, 0, 50, 2000), 0},
    };
    for (const Case& c : cases) {
        const FittingOutput o = FittingDraw(c.in);
        EXPECT_EQ(o.lines.size(), c.lines) << c.name;
    }
    // The shutter case comes first, over the frame 20 inside the opening.
    const FittingOutput sc = FittingDraw(Opening(2, 3028, 1100, 2000));
    EXPECT_EQ(sc.lines[0].h1, 1000);
    EXPECT_EQ(sc.lines[0].h2, 2920);
    EXPECT_EQ(sc.lines[0].z1, top - 160);
    EXPECT_TRUE(Has(sc, 1020, top, 2900, top));  // the frame
    // Three panes: full lines at L + W/3 of the sash (L 1040, W 1840).
    EXPECT_TRUE(Has(sc, 1040 + 1840.0 / 3, top + 20, 1040 + 1840.0 / 3, top + 580 - 20));
    // The transom pane: its own sash 180 high, the lower one from top + 220.
    const FittingOutput tr = FittingDraw(Opening(2, 0, 2182, 2000));
    EXPECT_TRUE(Has(tr, 1040, top + 20, 2880, top + 20));
    EXPECT_TRUE(Has(tr, 1040, top + 200, 2880, top + 200));
    EXPECT_TRUE(Has(tr, 1040, top + 220, 2880, top + 220));
    // A door's transom: 140 high, 20 inside the frame; then the leaf below it.
    const FittingOutput dt = FittingDraw(Opening(4, 0, 2181, 2000));
    EXPECT_TRUE(Has(dt, 1040, top + 20, 2880, top + 20));
    EXPECT_TRUE(Has(dt, 1040, top + 160, 2880, top + 160));
    EXPECT_TRUE(Has(dt, 1040, top + 220, 2880, top + 220));
    // Every opening drawn on floor 1 carries its ground span.
    ASSERT_EQ(sc.spans.size(), 1u);
    EXPECT_EQ(sc.spans[0], (std::array<int16_t, 4>{1000, 500, 2920, 500}));
    EXPECT_EQ(FittingDraw(Opening(2, 44, 1100, 2000)).spans.size(), 1u);
}

// Type code 44 also marks the entrance door standing on the lowered entrance
// floor. With no registered fitting beside it to take it in, it is drawn
// exactly as the same fitting with an ordinary code: a one-leaf door, a
// two-leaf door, a sliding door, each with its ground span on floor 1. It used
// to draw nothing, leaving the entrance blank on the elevation.
TEST(ElevationFittings, LoweredEntranceDoorWithoutAShapeBesideItIsDrawnByItsKind) {
    const struct {
        int kind, code44, plain;
        size_t lines;
    } cases[] = {
        {4, 1044, 1003, 8},     // one leaf: frame and leaf
        {4, 21044, 20003, 12},  // two leaves
        {2, 44, 3, 20},         // a two-panel sliding door
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code44);
        auto draw = [&](int code) {
            // The door alone on its wall line; an ordinary window further on.
            std::vector<std::array<int16_t, 10>> elems(1);
            elems.push_back({0, 1000, 1000, 2920, 1000, int16_t(c.kind), int16_t(code), 2000, 2000});
            elems.push_back({0, 2960, 1000, 3800, 1000, 2, 3, 1100, 2000});
            FittingInput in = Opening(c.kind, code, 2000, 2000);
            in.elements = &elems;
            in.elemRef = 1;
            return FittingDraw(in);
        };
        const FittingOutput lowered = draw(c.code44), plain = draw(c.plain);
        ASSERT_EQ(plain.lines.size(), c.lines);
        ASSERT_EQ(lowered.lines.size(), plain.lines.size());
        for (size_t i = 0; i < plain.lines.size(); ++i) {
            EXPECT_EQ(lowered.lines[i].h1, plain.lines[i].h1) << i;
            EXPECT_EQ(lowered.lines[i].z1, plain.lines[i].z1) << i;
            EXPECT_EQ(lowered.lines[i].h2, plain.lines[i].h2) << i;
            EXPECT_EQ(lowered.lines[i].z2, plain.lines[i].z2) << i;
        }
        EXPECT_EQ(lowered.spans, plain.spans);
        ASSERT_EQ(lowered.spans.size(), 1u);
    }
}

TEST(ElevationFittings, SingleSlidingDoorHalvesAndStormShutterSides) {
    // s = 0: the leaf over the right half on faces 1-2, the left on 3-4.
    for (int face : {1, 2, 3, 4}) {
        const FittingOutput o = FittingDraw(Opening(5, 0, 2000, 2000, face));
        ASSERT_EQ(o.lines.size(), 8u);
        const double left = std::min(o.lines[0].h1, o.lines[0].h2), right = std::max(o.lines[0].h1, o.lines[0].h2);
        if (face <= 2) EXPECT_EQ(left, 1960) << face;
        else EXPECT_EQ(right, 1960) << face;
    }
    // "00010" (number 5): left on face 1, right on face 3.
    auto farEnd = [](const FittingOutput& o) {
        double lo = 1e9, hi = -1e9;
        for (const auto& l : o.lines) lo = std::min({lo, l.h1, l.h2}), hi = std::max({hi, l.h1, l.h2});
        return std::make_pair(lo, hi);
    };
    EXPECT_EQ(farEnd(FittingDraw(Opening(2, 5, 1100, 2000, 1))).first, 1020 - 460);
    EXPECT_EQ(farEnd(FittingDraw(Opening(2, 5, 1100, 2000, 3))).second, 2900 + 460);
    // Grille bars every 40 from the frame's left, the last first beyond R - 40.
    const FittingOutput g = FittingDraw(Opening(2, 4, 1100, 2000));
    int bars = 0;
    double last = 0;
    for (size_t i = 20; i < g.lines.size(); ++i) ++bars, last = g.lines[i].h1;
    EXPECT_EQ(bars, 47);
    EXPECT_EQ(last, 1000 + 40 * 47);
    // Shutter slats every 60 inside the inset frame.
    EXPECT_GT(FittingDraw(Opening(7, 0, 1100, 2000)).lines.size(), 8u);
}

QByteArray ShapeLibrary(int n, const std::vector<std::array<int16_t, 4>>& entries) {
    const int records = 11 + 5 * n;
    QByteArray b(records * 256, '\0');
    const int first = 5 * (n - 1) + 12;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int at = (first - 1) * 256 + int(i) * 8;
        for (int v = 0; v < 4; ++v) {
            b[at + v * 2] = char(entries[i][v] & 0xff);
            b[at + v * 2 + 1] = char((entries[i][v] >> 8) & 0xff);
        }
    }
    return b;
}

TEST(ElevationShapeLibrary, EntranceDoorOverItsSidePiecesAndRegisteredShapes) {
    QTemporaryDir dir;
    QFile f(dir.path() + "/ZUDUROV.tlk");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ShapeLibrary(81, {{0, 0, 100, 100}, {0, 0, 0, 100}, {100, 0, 100, 100}}));
    f.close();
    // Door 1000..2000 on y 1000, side pieces 500..1000 and 2000..2500 (number 44).
    std::vector<std::array<int16_t, 10>> elems(1);
    elems.push_back({0, 500, 1000, 1000, 1000, 2, 44, 2000, 2000});
    elems.push_back({0, 1000, 1000, 2000, 1000, 2, 81, 2000, 2000});
    elems.push_back({0, 2000, 1000, 2500, 1000, 2, 44, 2000, 2000});
    EXPECT_EQ(DoorSpanExtend({1000, 1000, 2000, 1000}, elems, 2), (std::array<int, 4>{500, 1000, 2500, 1000}));
    FittingInput in = Opening(2, 81, 2000, 2000);
    in.h1 = 1000, in.h2 = 2000, in.d1 = in.d2 = 1000;
    in.elements = &elems;
    in.elemRef = 2;
    in.libFolder = dir.path() + "/";
    const FittingOutput o = FittingDraw(in);
    ASSERT_EQ(o.lines.size(), 2u);
    EXPECT_TRUE(o.lines[0].shape);
    EXPECT_FLOAT_EQ(o.lines[0].h1, 500);   // the frame spans door and both pieces
    EXPECT_FLOAT_EQ(o.lines[1].h1, 2500);
    ASSERT_EQ(o.spans.size(), 1u);
    EXPECT_EQ(o.spans[0], (std::array<int16_t, 4>{500, 10000, 2500, 10000}));  // face 1: depth 11000 - y
    // Taller than its head + 120: two 20-unit stubs, the ends left at the second.
    in.f7 = 2200;
    elems[2][7] = 2200;
    const FittingOutput st = FittingDraw(in);
    ASSERT_EQ(st.spans.size(), 2u);
    EXPECT_EQ(st.spans[0], (std::array<int16_t, 4>{500, 10000, 520, 10020}));
    EXPECT_EQ(st.spans[1], (std::array<int16_t, 4>{2480, 9980, 2500, 10000}));
    EXPECT_EQ(st.h1, 2480);
    // The side pieces themselves draw nothing: the door's shape covers them.
    // A piece 40 away is not taken in and is drawn as its own opening.
    for (auto [gap, drawn] : {std::pair{0, false}, std::pair{39, false}, std::pair{40, true}}) {
        auto moved = elems;
        moved[3][1] = int16_t(2000 + gap);
        FittingInput side = Opening(2, 44, 2000, 2000);
        side.h1 = int16_t(2000 + gap), side.h2 = 2500, side.d1 = side.d2 = 1000;
        side.elements = &moved;
        side.elemRef = 3;
        side.libFolder = dir.path() + "/";
        EXPECT_EQ(!FittingDraw(side).lines.empty(), drawn) << gap;
        EXPECT_EQ(!FittingDraw(side).spans.empty(), drawn) << gap;
    }
    // Number 44 with a negative height: asked of the library and not refused;
    // fitting 44 is absent here, so it is drawn as its kind (a sliding window).
    FittingInput neg = Opening(2, 44, -1100, 2000);
    neg.libFolder = dir.path() + "/";
    EXPECT_GE(FittingDraw(neg).lines.size(), 20u);
    EXPECT_EQ(FittingDraw(neg).spans.size(), 1u);
    // A missing library: nothing, and it is not created.
    QTemporaryDir empty;
    in.libFolder = empty.path() + "/";
    in.f7 = 2000;
    EXPECT_TRUE(FittingDraw(in).lines.empty());
    EXPECT_FALSE(QFile::exists(empty.path() + "/ZUDUROV.tlk"));
}

// A fitting whose number the shipped library names but holds no lines for
// (interior fittings 5 and 7, entrance door 85) is drawn as its kind, line
// for line as the same opening with an ordinary code; it used to leave the
// opening blank. An entrance door without a drawing is drawn as its kind
// over the side pieces it takes in, which draw nothing themselves, as its
// shape would have been. A number the library draws keeps its shape.
TEST(ElevationShapeLibrary, FittingWithoutALibraryDrawingIsDrawnByItsKind) {
    const QString lib = testing_support::BuildProgramFolder();
    ASSERT_TRUE(QFile::exists(lib + "ZUDUROV.tlk"));
    const auto draw = [&](FittingInput in) {
        in.libFolder = lib;
        return FittingDraw(in);
    };
    const auto same = [](const FittingOutput& a, const FittingOutput& b) {
        if (a.lines.size() != b.lines.size() || a.spans != b.spans) return false;
        for (size_t i = 0; i < a.lines.size(); ++i) {
            const FitLine &p = a.lines[i], &q = b.lines[i];
            if (p.h1 != q.h1 || p.z1 != q.z1 || p.h2 != q.h2 || p.z2 != q.z2 || p.d1 != q.d1 || p.d2 != q.d2 ||
                p.shape != q.shape)
                return false;
        }
        return true;
    };
    const struct {
        int kind, f6, f7, plainF6, plainF7;
        size_t atLeast;
    } cases[] = {
        {4, 5, -2000, 0, 2000, 8},         // an interior fitting of number 5: one leaf
        {4, 20005, -2000, 20000, 2000, 12},  // two leaves
        {5, 7, -2000, 0, 2000, 8},         // a single sliding door
        {2, 3005, -1800, 3000, 1800, 20},  // three panels, no storm-shutter box
        {4, 85, 2000, 3, 2000, 8},         // an entrance door of number 85
        {4, 85, -2000, 0, 2000, 8},
        {2, 2099, 1800, 2003, 1800, 20},   // a back door of number 99
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.f6 << " height " << c.f7);
        for (int face : {1, 3}) {
            const FittingOutput plain = draw(Opening(c.kind, c.plainF6, c.plainF7, 2000, face));
            EXPECT_GE(plain.lines.size(), c.atLeast);
            EXPECT_TRUE(same(draw(Opening(c.kind, c.f6, c.f7, 2000, face)), plain)) << face;
        }
    }
    // Door 85 at 1000..2000 between side pieces of number 44: one door of its
    // kind over 500..2500, as an ordinary door of number 3 there; the pieces
    // draw nothing. Door 81 has a drawing: its shape.
    std::vector<std::array<int16_t, 10>> elems(1);
    elems.push_back({0, 500, 1000, 1000, 1000, 6, 44, 2000, 2000});
    elems.push_back({0, 1000, 1000, 2000, 1000, 4, 85, 2000, 2000});
    elems.push_back({0, 2000, 1000, 2500, 1000, 6, 44, 2200, 2000});
    const auto at = [&](const std::vector<std::array<int16_t, 10>>& list, int e) {
        const auto& E = list[size_t(e)];
        FittingInput in = Opening(E[5], E[6], E[7], E[8]);
        in.h1 = E[1], in.h2 = E[3], in.d1 = in.d2 = 10000;  // face 1: depth 11000 - y
        in.elements = &list;
        in.elemRef = e;
        return draw(in);
    };
    FittingInput wide = Opening(4, 3, 2000, 2000);
    wide.h1 = 500, wide.h2 = 2500, wide.d1 = wide.d2 = 10000;
    const FittingOutput plain = draw(wide);
    EXPECT_GE(plain.lines.size(), 8u);
    EXPECT_TRUE(same(at(elems, 2), plain));
    EXPECT_TRUE(at(elems, 1).lines.empty());
    EXPECT_TRUE(at(elems, 3).lines.empty());
    auto drawn = elems;
    drawn[2][6] = 81;
    const FittingOutput shaped = at(drawn, 2);
    ASSERT_FALSE(shaped.lines.empty());
    for (const auto& l : shaped.lines) EXPECT_TRUE(l.shape);
    EXPECT_EQ(shaped.spans, plain.spans);
    // Fitting 1 is drawn: its shape's lines, none of the door's.
    const FittingOutput one = draw(Opening(4, 1, -2000, 2000));
    ASSERT_FALSE(one.lines.empty());
    for (const auto& l : one.lines) EXPECT_TRUE(l.shape);
}

}  // namespace
