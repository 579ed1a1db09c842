// Furniture of the bird's-eye view and the interior: heights, the store with
// each view's limit, and the picture edges and faces of every kind.
#include "design/birdseye/furniture.h"
#include "shared/symbol_lib/symbol_source.h"

#include "base/testing/test_support.h"

#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace design::tyo {
namespace {

using B = base::Bounds;

TEST(BirdsEyeFurniture, HeightsInWholeCentimetresHalfToEven) {
    const std::pair<const char*, int> cases[] = {{"1805", 180}, {"1815", 182}, {"2400", 240}, {"5", 0},
                                                 {"15", 2},     {"", 0},       {"abc", 0},    {"700mm", 70}};
    for (auto [text, cm] : cases) EXPECT_EQ(FurnitureHeightCm(QString::fromUtf8(text)), cm) << text;
}

TEST(BirdsEyeFurniture, BoxCornersOrderedEachWay) {
    const FurnitureBox b = FurnitureBoxOf(30.0f, 20.0f, 10.0f, 5.0f);
    EXPECT_EQ(b.x1, 100);
    EXPECT_EQ(b.y1, 50);
    EXPECT_EQ(b.x2, 300);
    EXPECT_EQ(b.y2, 200);
    const FurnitureBox z = FurnitureBoxOf(10.0f, 20.0f, 10.0f, 5.0f);  // zero width stays
    EXPECT_EQ(z.x1, z.x2);
}

TEST(BirdsEyeFurniture, StoreLimitsOfEachView) {
    base::Table<int16_t, 3> sym;
    base::Table<int16_t, 2> next;
    sym.ReDim(std::array<B, 3>{B{1, 8}, B{1, 2}, B{1, 4510}});
    next.ReDim(std::array<B, 2>{B{1, 1}, B{1, 2}});
    const FurnitureBox b{100, 50, 300, 200};
    // Bird's-eye view: stored below 4500, refused at 4500.
    next(1, 2) = 4499;
    EXPECT_EQ(StoreFurniture(sym, next, 2, b, 2, 180, 0, 0, BirdsEyeFurniture), 4499);
    EXPECT_EQ(sym(5, 2, 4499), 14);
    EXPECT_EQ(sym(6, 2, 4499), 180);
    EXPECT_EQ(sym(8, 2, 4499), 0);
    EXPECT_EQ(StoreFurniture(sym, next, 2, b, 2, 180, 0, 0, BirdsEyeFurniture), 0);
    EXPECT_EQ(next(1, 2), 4500);
    // Interior: the 1200th stored, the next refused; field 8 only with a symbol.
    next(1, 1) = 1200;
    EXPECT_EQ(StoreFurniture(sym, next, 1, b, 1, 90, 0, 7, InteriorFurniture), 1200);
    EXPECT_EQ(sym(5, 1, 1200), 13);
    EXPECT_EQ(sym(8, 1, 1200), 7);
    EXPECT_EQ(StoreFurniture(sym, next, 1, b, 2, 90, 0, 0, InteriorFurniture), 0);
    EXPECT_EQ(next(1, 1), 1201);
    // A table smaller than the limit refuses at its end instead of failing.
    sym.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{1, 10}});
    next(1, 1) = 11;
    EXPECT_EQ(StoreFurniture(sym, next, 1, b, 2, 90, 0, 0, BirdsEyeFurniture), 0);
}

struct Picture {
    TyoWork m;
    base::Table<int16_t, 3> sym;
    int symNext = 1, i = 1, face = 1;
    View v = MakeView(50, 75, 200, 150);
    Picture() {
        m.ResetModel();
        CreatePicture(m);
        sym.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{1, 20}});
    }
    void Add(std::vector<int> f) {
        for (int k = 0; k < static_cast<int>(f.size()); ++k) sym(k + 1, 1, symNext) = static_cast<int16_t>(f[k]);
        ++symNext;
    }
    void Run() { FurniturePass(m, v, sym, 1, symNext, i, face, nullptr); }
};

TEST(BirdsEyeFurniture, EdgesAndFacesByKind) {
    struct Case {
        std::vector<int> element;
        int edges, faces;
    };
    const Case cases[] = {
        {{100, 100, 300, 200, 14, 80, 0}, 12, 5},  // a full box
        {{100, 100, 300, 200, 14, 0, 0}, 0, 0},    // no heights: skipped
        {{100, 100, 300, 200, 14, 70, 70}, 4, 1},  // flat: the top outline and face
        {{100, 100, 100, 200, 14, 80, 0}, 3, 2},   // zero width: top edge, two sides, two verticals
        {{100, 100, 300, 100, 14, 80, 0}, 5, 2},   // zero depth
        {{100, 100, 300, 200, 16, 80, 0}, 4, 0},   // a panel hides nothing
        {{500, 100, 200, 100, 13, 90, 0}, 1, 0},   // a single edge
        {{100, 100, 300, 200, 0, 80, 0}, 0, 0},    // deleted
        {{100, 100, 300, 200, 1, 80, 0}, 0, 0},    // another annotation
    };
    for (const Case& c : cases) {
        Picture p;
        p.Add(c.element);
        p.Run();
        EXPECT_EQ(p.i - 1, c.edges) << c.element[4] << " " << c.element[5];
        EXPECT_EQ(p.face - 1, c.faces) << c.element[4];
    }
    // The full box's faces carry depths -384 and 0.
    Picture p;
    p.Add({100, 100, 300, 200, 14, 80, 0});
    p.Run();
    std::set<int> depths;
    for (int f = 1; f < p.face; ++f)
        for (int k = 1; k <= 4; ++k) depths.insert(p.m.faces(f, 2, k));
    EXPECT_EQ(depths, (std::set<int>{-384, 0}));
    EXPECT_EQ(FurnitureDepth(80), 4616);
    // A single edge is stored from its smaller x.
    Picture e;
    e.v = MakeView(50, 75, 200, 100);
    e.Add({500, 100, 200, 100, 13, 90, 0});
    e.Run();
    EXPECT_LT(e.m.proj(1, 1), e.m.proj(4, 1));
}

TEST(BirdsEyeFurniture, FullEdgeListKeepsFiveEdgesAndAllFaces) {
    Picture p;
    p.i = EdgeCapacity - 4;
    p.Add({100, 100, 300, 200, 14, 80, 0});
    p.Run();
    EXPECT_EQ(p.i, EdgeCapacity + 1);
    EXPECT_EQ(p.face, 6);
    // A full face pool drops faces beyond its last row but one, not the edges.
    Picture q;
    q.face = FaceCapacity - 2;
    q.Add({100, 100, 300, 200, 14, 80, 0});
    q.Run();
    EXPECT_EQ(q.face, FaceCapacity);
    EXPECT_EQ(q.i, 13);
}

TEST(BirdsEyeFurniture, ProjectedCornersAgreeWithAnIndependentPinholeModel) {
    Picture p;
    p.Add({1200, 900, 2100, 1500, 14, 72, 0});
    p.Run();
    ASSERT_EQ(p.i, 13);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile("design/birdseye/tests/furniture_oracle.py"), QString::number(p.v.ex),
              QString::number(p.v.ey), QString::number(p.v.h), QString::number(p.v.p, 'g', 17),
              QStringLiteral("1200"), QStringLiteral("900"), QStringLiteral("2100"), QStringLiteral("1500"),
              QStringLiteral("72"), QStringLiteral("0")});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QList<QByteArray> lines = py.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 8);
    // Every oracle corner is an end of some projected edge, within 1.
    for (const QByteArray& line : lines) {
        const QList<QByteArray> xy = line.split(' ');
        const double x = xy[0].toDouble(), y = xy[1].toDouble();
        bool found = false;
        for (int i = 1; i < p.i && !found; ++i)
            for (int end = 0; end < 2; ++end)
                if (std::abs(p.m.proj(1 + 3 * end, i) - x) <= 1 && std::abs(p.m.proj(3 + 3 * end, i) - y) <= 1)
                    found = true;
        EXPECT_TRUE(found) << line.toStdString();
    }
}

}  // namespace
}  // namespace design::tyo

namespace design::tyo {
namespace {

// A library of three symbols: a frame of 20 x 10 canvas units with a box, an
// arc and a circle; a frame alone; nothing at 3.
shared::symlib::SymbolLibrary TestLibrary() {
    const char* source =
        "symbol 1 \"テスト\"\n"
        "0 0 0 200 100 70 2\n"
        "20 10 0 60 30 70 2\n"
        "150 50 30 0 7005 70 5\n"
        "100 50 20 0 7284 70 5\n"
        "symbol 2 \"枠\"\n"
        "0 0 0 200 100 70 2\n";
    const auto lib = shared::symlib::ConvertSource(shared::symlib::Lib::StandardAnnotation, QString::fromUtf8(source));
    EXPECT_TRUE(lib.ok());
    return shared::symlib::SymbolLibrary::FromBytes(shared::symlib::Lib::StandardAnnotation, lib.bytes);
}

TEST(BirdsEyeFurnitureLibrary, FourTurnsFramesOffsetsAndArcs) {
    const auto lib = TestLibrary();
    struct Case {
        int angle, w, h;
        FrameOffsets frame;
        int dx, dy;                  // placement of a click at (100, 100)
        std::array<int, 4> box;      // the box as stored (y ordered)
        int arcX, arcY, arcStart, arcEnd;
    };
    const Case cases[] = {
        {0, 20, 10, {0, 20, 10, 0}, 1000, 900, {20, 10, 60, 30}, 150, 50, 0, 7005},
        {90, 10, 20, {10, 0, 20, 0}, 900, 800, {10, 140, 30, 180}, 50, 50, 1571, 2285},
        {180, 20, 10, {20, 0, 0, 10}, 800, 1000, {140, 70, 180, 90}, 50, 50, 3142, 3855},
        {270, 10, 20, {0, 10, 0, 20}, 1000, 1000, {70, 20, 90, 60}, 50, 150, 4712, 5425},
    };
    for (const Case& c : cases) {
        RegisteredShape s;
        ASSERT_TRUE(RegisteredFurnitureShape(lib, 1, 1920, c.angle, s)) << c.angle;
        EXPECT_EQ(s.w, c.w) << c.angle;
        EXPECT_EQ(s.h, c.h) << c.angle;
        const FrameOffsets o = RubberFrameOffsets(c.angle, s.w, s.h);
        EXPECT_EQ(o.x1, c.frame.x1) << c.angle;
        EXPECT_EQ(o.x2, c.frame.x2) << c.angle;
        EXPECT_EQ(o.y1, c.frame.y1) << c.angle;
        EXPECT_EQ(o.y2, c.frame.y2) << c.angle;
        int dx = 0, dy = 0;
        PlacementOffset(c.angle, 100.0f, 100.0f, o, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.angle;
        EXPECT_EQ(dy, c.dy) << c.angle;
        ASSERT_EQ(s.elements.size(), 4u);
        EXPECT_EQ(s.elements[2][0], c.arcX) << c.angle;
        EXPECT_EQ(s.elements[2][1], c.arcY) << c.angle;
        EXPECT_EQ(s.elements[2][3], c.arcStart) << c.angle;
        EXPECT_EQ(s.elements[2][4], c.arcEnd) << c.angle;
        // The circle's end word ends in 4: both angle words kept.
        EXPECT_EQ(s.elements[3][3], 0);
        EXPECT_EQ(s.elements[3][4], 7284);
        // Inserted at no offset: the box as furniture (kind 14, heights and
        // the symbol number on the first element), the arcs as annotation arcs.
        base::Table<int16_t, 3> sym;
        base::Table<int16_t, 2> next;
        sym.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{1, 20}});
        next.ReDim(std::array<B, 2>{B{1, 1}, B{1, 1}});
        next(1, 1) = 1;
        const std::vector<int> stored = InsertRegisteredFurniture(sym, next, 1, s, 0, 0, BirdsEyeFurniture, 1);
        ASSERT_EQ(stored.size(), 3u);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(sym(k + 1, 1, 1), c.box[k]) << c.angle << " " << k;
        EXPECT_EQ(sym(5, 1, 1), 14);
        // Ends exchanged by a turn take their heights along.
        const bool exchanged = c.angle >= 180;
        EXPECT_EQ(sym(6, 1, 1), exchanged ? 70 : 0) << c.angle;
        EXPECT_EQ(sym(7, 1, 1), exchanged ? 0 : 70) << c.angle;
        EXPECT_EQ(sym(8, 1, 1), 0);  // the bird's-eye view keeps no symbol number
        EXPECT_EQ(sym(5, 1, 2), c.arcEnd);
        EXPECT_EQ(sym(3, 1, 2), 30);
    }
}

TEST(BirdsEyeFurnitureLibrary, NothingToPlace) {
    const auto lib = TestLibrary();
    RegisteredShape s;
    for (int n : {0, 61, 3}) EXPECT_FALSE(RegisteredFurnitureShape(lib, n, 1920, 0, s)) << n;
    // A frame alone: a shape, but nothing to insert.
    ASSERT_TRUE(RegisteredFurnitureShape(lib, 2, 1920, 90, s));
    base::Table<int16_t, 3> sym;
    base::Table<int16_t, 2> next;
    sym.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{1, 20}});
    next.ReDim(std::array<B, 2>{B{1, 1}, B{1, 1}});
    next(1, 1) = 1;
    EXPECT_TRUE(InsertRegisteredFurniture(sym, next, 1, s, 0, 0, BirdsEyeFurniture, 2).empty());
    // The interior writes the symbol number on the first element only.
    ASSERT_TRUE(RegisteredFurnitureShape(lib, 1, 1920, 0, s));
    next(1, 1) = 1;
    ASSERT_EQ(InsertRegisteredFurniture(sym, next, 1, s, 0, 0, InteriorFurniture, 1).size(), 3u);
    EXPECT_EQ(sym(8, 1, 1), 1);
    EXPECT_EQ(sym(5, 1, 1), 14);
    // A library too short to hold a symbol.
    const auto empty = shared::symlib::SymbolLibrary::FromBytes(shared::symlib::Lib::StandardAnnotation, QByteArray(256, '\0'));
    EXPECT_FALSE(RegisteredFurnitureShape(empty, 1, 1920, 0, s));
    // The module scales about the frame's centre: 1820 makes it 21 x 11.
    ASSERT_TRUE(RegisteredFurnitureShape(lib, 1, 1820, 0, s));
    EXPECT_EQ(s.w, 21);
    EXPECT_EQ(s.h, 11);
}

}  // namespace
}  // namespace design::tyo
