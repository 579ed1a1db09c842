// The conversions of the standard drawings into work-file records: the sheet
// placement, every face element kind, the perspectives and the site plan.
#include "design/dxfout/std_convert.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/output/output_state.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

namespace design {
namespace {

using shared::dxf::WorkRecord;
using shared::dxf::WorkWriter;

class StdDxfConvert : public ::testing::Test {
protected:
    void SetUp() override { SheetLayoutTable.clear(); }
    void TearDown() override { SheetLayoutTable.clear(); }
    // Row `slot`: placed at (x, y) with scale choice c and extent origin (xmin, ymin).
    static void place(int slot, int x, int y, int c, int xmin = 0, int ymin = 0) {
        SheetLayoutTable(slot, 1) = int16_t(x);
        SheetLayoutTable(slot, 2) = int16_t(y);
        SheetLayoutTable(slot, 3) = 1;
        SheetLayoutTable(slot, 6) = 1;
        SheetLayoutTable(slot, 7) = int16_t(c);
        SheetLayoutTable(slot, 8) = 1;
        SheetLayoutTable(slot, 9) = int16_t(xmin);
        SheetLayoutTable(slot, 11) = int16_t(ymin);
    }
    static std::vector<WorkRecord> face(const SheetPlacement& sp, const std::vector<PlotElement>& elems) {
        WorkWriter w(sp.sheet);
        for (const PlotElement& e : elems) FaceElementConvert(w, sp, e);
        return shared::dxf::ReadWork(w.bytes());
    }
};

TEST_F(StdDxfConvert, PlacementAndTheWorkedLine) {
    place(6, 140, 100, 2, 500, 300);
    const SheetPlacement sp = SheetPlacement::Of(6, 3, 1820);
    EXPECT_DOUBLE_EQ(sp.f, 1820 / 2000.0 * 4.16667 * 1 / 2);
    EXPECT_NEAR(sp.f, 1.89583485, 1e-9);
    EXPECT_EQ(sp.x0, 0);
    EXPECT_EQ(sp.y0, 2500);
    WorkWriter w(sp.sheet);
    FaceElementConvert(w, sp, {600, 300, 700, 300, 1});
    EXPECT_EQ(w.text(), QStringLiteral(" 1 ,-19310.416515 , 11400 ,-19120.83303 , 11400 \r\n"));
    // Other papers: margins (6, 6) and the paper factor; perspectives leave out the module.
    place(14, 200, 200, 4);
    const SheetPlacement a1 = SheetPlacement::Of(14, 1, 1820, false);
    EXPECT_EQ(a1.x0, base::CInt((200 - 136) / 0.4994 * 10));
    EXPECT_EQ(a1.y0, base::CInt((355 - 6 - 200) / 0.4994 * 10));
    EXPECT_DOUBLE_EQ(a1.f, 2 / 4.0 * 4.16667 / 2);
    EXPECT_DOUBLE_EQ(a1.TextFactor, 1.5);
    EXPECT_EQ(a1.sheet.W, 40100);
}

TEST_F(StdDxfConvert, FaceElementKinds) {
    place(6, 140, 100, 2);
    const SheetPlacement sp = SheetPlacement::Of(6, 3, 1820);
    // Kinds 8, 9, negative and 13..1000 give nothing; 4, 5, 10 are solid lines.
    EXPECT_TRUE(face(sp, {{0, 0, 100, 0, 8}, {0, 0, 100, 0, 9}, {0, 0, 100, 0, -3}, {0, 0, 100, 0, 500}}).empty());
    for (const int k : {1, 4, 5, 10}) EXPECT_EQ(face(sp, {{0, 0, 100, 0, int16_t(k)}})[0].kind, 1);
    EXPECT_EQ(face(sp, {{0, 0, 100, 0, 2}})[0].kind, 2);
    const auto dashed = face(sp, {{0, 0, 100, 0, 3}, {0, 10, 100, 10, 1}});
    EXPECT_EQ(dashed[0].kind, 3);
    EXPECT_EQ(dashed[1].kind, 1);  // the next line is solid again
    EXPECT_EQ(face(sp, {{0, 0, 100, 50, 6}}).size(), 4u);
    // A circle kind ending in 4 is a full circle whatever its start.
    const auto circle = face(sp, {{100, 0, 400, 777, 1004}});
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].kind, 4);
    EXPECT_NEAR(circle[0].v[2], 10 * float(sp.f) * 40.f, 1e-3);
    // An arc ending before its start gets a turn added.
    const auto arc = face(sp, {{100, 0, 400, 4712, 1005 + 1571}});
    ASSERT_EQ(arc.size(), 1u);
    EXPECT_EQ(arc[0].kind, 5);
    EXPECT_DOUBLE_EQ(arc[0].v[3], 270);
    EXPECT_DOUBLE_EQ(arc[0].v[4], 450);
    // A character: its code-page-932 code, 275 high; a dimension figure with a
    // leading blank, centred by 14 per digit.
    const auto text = face(sp, {{0, 0, 0, base::SjisCode(QStringLiteral("窓")), 11}, {0, 0, 0, 0, 12}});
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].text, QStringLiteral("窓"));
    EXPECT_DOUBLE_EQ(text[0].v[2], 275);
    EXPECT_EQ(text[1].text, QStringLiteral("0"));  // " 0" read back without its blank
    EXPECT_DOUBLE_EQ(text[1].v[0], 10 * (sp.x0 - 7.0) - 19500);
    EXPECT_DOUBLE_EQ(text[1].v[1], 10 * (sp.y0 + 5.0) - 13600);
    // A vertical figure past 16 bits: 32 bits, angle 90.
    const auto big = face(sp, {{0, 0, 13, 4000, 12}});
    EXPECT_EQ(big[0].text, QStringLiteral("40003"));
    EXPECT_DOUBLE_EQ(big[0].v[2], 90);
    // A character shifted past 16 bits is an overflow for the run's trap.
    WorkWriter w(sp.sheet);
    EXPECT_EQ(testing_support::ErrorOf([&] { FaceElementConvert(w, sp, {0, 0, 3000, 65, 11}); }), 6);
}

TEST_F(StdDxfConvert, TextsAtOneToTwoHundred) {
    place(6, 140, 100, 4);
    const SheetPlacement sp = SheetPlacement::Of(6, 3, 1820);
    const auto r = face(sp, {{0, 0, 0, 65, 11}, {0, 0, 0, 0, 12}});
    EXPECT_NEAR(r[0].v[2], 275 / 1.5, 1e-9);
    EXPECT_NEAR(r[1].v[3], 275 / 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(r[1].v[0], 10 * (sp.x0 - 5.0) - 19500);  // toInt(14 / 1.5 / 2) = 5
}

TEST_F(StdDxfConvert, TileJoints) {
    place(6, 140, 100, 2);
    const SheetPlacement sp = SheetPlacement::Of(6, 3, 1820);
    // 16 units high: 4 courses, 3 bed joints; 20 wide: two head joints at each of 4, 8, 12, 16.
    const auto up = face(sp, {{0, 0, 200, 160, 7}});
    const auto down = face(sp, {{200, 160, 0, 0, 7}});
    EXPECT_EQ(up, down);  // the corners are ordered first
    int bed = 0;
    for (const WorkRecord& r : up) bed += r.v[1] == r.v[3];
    EXPECT_EQ(bed, 3);
    EXPECT_EQ(up.size(), 3u + 4 * 2);
    // Too low for a course: nothing, no division by zero.
    EXPECT_TRUE(face(sp, {{0, 0, 200, 10, 7}}).empty());
}

TEST_F(StdDxfConvert, PerspectiveLinesOfColourOne) {
    place(14, 140, 100, 2);
    const SheetPlacement sp = SheetPlacement::Of(14, 3, 1820, false);
    LinePlotWork = {{0, 0, 100, 0, 1}, {0, 0, 100, 10, 2}, {0, 0, 100, 20, 0}};
    WorkWriter w(sp.sheet);
    base::Trap trap;
    LineListConvert(w, sp, trap);
    LinePlotWork.clear();
    const auto r = shared::dxf::ReadWork(w.bytes());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].v[2], 10 * (sp.x0 + 4.16667 / 2 * 10) - 19500, 1e-6);
}

// ---- Site plan ----

SitePlotData Site(std::vector<std::pair<int, int>> vertices) {
    SitePlotData d;
    for (auto [x, y] : vertices) d.vertices.push_back({int16_t(x), int16_t(y), 0, 0, 1});
    return d;
}

std::vector<WorkRecord> SiteRecords(const SitePlotData& d, int choice = 2) {
    SheetLayoutTable(17, 6) = 1;
    SheetLayoutTable(17, 1) = 140;
    SheetLayoutTable(17, 2) = 100;
    SheetLayoutTable(17, 7) = int16_t(choice);
    const SheetPlacement sp = SheetPlacement::Of(17, 3, 1820);
    WorkWriter w(sp.sheet);
    base::Trap trap;
    SiteConvert(w, d, sp, trap);
    return shared::dxf::ReadWork(w.bytes());
}

int Count(const std::vector<WorkRecord>& r, int kind) {
    return int(std::count_if(r.begin(), r.end(), [&](const WorkRecord& x) { return x.kind == kind; }));
}

TEST_F(StdDxfConvert, SiteBoundaryDiagonalsAndLengths) {
    // One vertex: no line, one circle; the caption always.
    auto one = SiteRecords(Site({{100, 100}}));
    EXPECT_EQ(Count(one, 1), 0);
    EXPECT_EQ(Count(one, 4), 1);
    EXPECT_EQ(Count(one, 7), 1);
    // A triangle: three lines, three circles; vertex 1's circle last.
    auto tri = SiteRecords(Site({{0, 0}, {1000, 0}, {0, 1000}}));
    EXPECT_EQ(Count(tri, 1), 3);
    EXPECT_EQ(Count(tri, 4), 3);
    EXPECT_EQ(tri[5].kind, 4);
    EXPECT_EQ(tri[5].v[0], tri[0].v[0]);
    // A square: diagonals to itself, to 0, past the last vertex and to a
    // neighbour are skipped; the others are dash-dot, the second one too.
    SitePlotData sq = Site({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 1}, {0, 2}, {1, 9}, {1, 2}, {1, 4}, {1, 3}, {2, 4}})
        sq.diagonals.push_back({int16_t(a), int16_t(b), 5, 123, 4});
    auto noLengths = SiteRecords(sq);
    EXPECT_EQ(Count(noLengths, 3), 2);
    EXPECT_EQ(Count(noLengths, 6), 0);  // no edge lengths: no length texts at all
    // Edge lengths: the first two edges have one, the others none.
    sq.edges = {{9, 100, 0, 0, 3}, {40, 5, 0, 0, 3}};
    auto lengths = SiteRecords(sq);
    std::vector<WorkRecord> texts;
    for (const WorkRecord& r : lengths)
        if (r.kind == 6) texts.push_back(r);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, QStringLiteral("9100"));
    EXPECT_DOUBLE_EQ(texts[0].v[2], 0);
    EXPECT_EQ(texts[1].text, QStringLiteral("40005"));  // past 16 bits
    EXPECT_NEAR(texts[1].v[2], 90, 1e-9);               // the vertical edge
    EXPECT_EQ(texts[2].text, QStringLiteral("5123"));
    EXPECT_DOUBLE_EQ(texts[0].v[3], 275);
}

TEST_F(StdDxfConvert, SiteNorthMarkAndCaption) {
    SitePlotData d = Site({{0, 0}});
    d.north.push_back({500, 1500, 500, 500, 2});  // tail below, tip above
    const auto r = SiteRecords(d, 4);
    EXPECT_EQ(Count(r, 1), 4);
    const WorkRecord& caption = r.back();
    EXPECT_EQ(caption.kind, 7);
    EXPECT_DOUBLE_EQ(caption.v[2], 200);
    // A tip far outside the circle: the shaft alone.
    SitePlotData far = Site({{0, 0}});
    far.north.push_back({500, 510, 500, 20000, 2});
    EXPECT_EQ(Count(SiteRecords(far), 1), 1);

    std::array<int16_t, 17> h{};
    h[7] = 150;
    h[8] = 25;
    EXPECT_EQ(SiteCaption(2, h), QStringLiteral("敷地図　縮尺 1/100敷地面積  150.25㎡"));
    h[7] = 0;
    h[8] = 0;
    h[5] = 98;
    EXPECT_EQ(SiteCaption(1, h), QStringLiteral("敷地図　縮尺 1/50敷地面積      98㎡"));
    h[5] = 0;
    EXPECT_EQ(SiteCaption(3, h), QStringLiteral("敷地図　縮尺 1/150敷地面積       0㎡"));
    h[7] = 12345;
    h[8] = 67;
    EXPECT_EQ(SiteCaption(4, h), QStringLiteral("敷地図　縮尺 1/200敷地面積 12345.67㎡"));
}

TEST_F(StdDxfConvert, LayoutPlanConvertsFaceOneOnly) {
    testing_support::TempProgramFolder tmp;
    // Face 1 in record 2 (one line), face 2 in record 3 (two lines).
    QByteArray b(256 * 3, '\0');
    const auto put = [&](int offset, int16_t v) {
        b[offset] = char(v & 0xFF);
        b[offset + 1] = char((v >> 8) & 0xFF);
    };
    put(2, 2);
    put(4, 3);
    const int16_t face1[5] = {0, 0, 1000, 0, 1}, face2[2][5] = {{0, 0, 0, 1000, 1}, {0, 0, 500, 500, 1}};
    for (int j = 0; j < 5; ++j) {
        put(256 + 2 * j, face1[j]);
        put(512 + 2 * j, face2[0][j]);
        put(512 + 10 + 2 * j, face2[1][j]);
    }
    const QString path = tmp.dataPath() + QStringLiteral("ABC.M9");
    testing_support::WriteAll(path, b);
    WorkWriter w(shared::dxf::PaperSheet(3));
    base::Trap trap;
    LayoutConvert(w, path, 3, 1820, trap);  // not placed: nothing
    EXPECT_TRUE(w.text().isEmpty());
    place(18, 140, 100, 4);
    LayoutConvert(w, path, 3, 1820, trap);
    const auto r = shared::dxf::ReadWork(w.bytes());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].v[1], r[0].v[3]);
    EXPECT_TRUE(FacePlotWork.faces[2].empty());
    EXPECT_EQ(testing_support::ReadAll(path), b);  // read, never changed
}

}  // namespace
}  // namespace design
