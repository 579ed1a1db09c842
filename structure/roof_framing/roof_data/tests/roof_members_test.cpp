// The member rows of the roof data: purlins, struts and rafters.
#include "base/testing/test_support.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/roof_framing/roof_data/tests/roof_data_test_support.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <cmath>

using namespace structure;
using namespace structure::roof_data;
using roof_test::Line;

namespace {

class RoofDataMembers : public ::testing::Test {
protected:
    void SetUp() override {
        run.module = 1820;
        run.settings[9] = 2;
    }
    void Faces(const std::vector<Line>& lines, int faces) {
        roof_test::SetLines(run, lines, faces + 1);
        FacePolygons(run);
        FacePlanes(run);
    }
    void SetFace(int k, const std::vector<std::array<int, 4>>& v) {  // x, y, z, edge kind
        for (size_t i = 0; i < v.size(); ++i)
            for (int f = 1; f <= 4; ++f) run.facePolygon(f, k, int(i) + 1) = int16_t(v[i][size_t(f - 1)]);
        for (size_t i = 0; i < v.size(); ++i) run.facePolygon(5, k, int(i) + 1) = 1;
        run.faceVertexCount(k) = int16_t(v.size());
        run.faceNext = std::max(run.faceNext, k + 1);
    }
    QStringList Kind(int kind) const {
        QStringList out;
        for (int r = 1; r <= run.rowLast; ++r) {
            if (run.rows(7, r) != kind) continue;
            QStringList w;
            for (int f = 1; f <= 9; ++f) w << QString::number(run.rows(f, r));
            out << w.join(' ');
        }
        return out;
    }
    void AddRow(std::array<int, 10> v) { run.appendRow(v); }
    RoofDataRun run;
};

}  // namespace

TEST_F(RoofDataMembers, PurlinsOfAGableFace) {
    // Eaves at y = 0 with 450 mm overhang, ridge at y = 2880, rising 1 in 2.
    Faces(roof_test::Quad(1, 0, 0, 3840, 2880, 5500, 5500, 4060, 4060, {1, 2, 3, 2}, 4501), 1);
    PurlinPass(run);
    const QStringList rows = Kind(roof_kind::Purlin);
    ASSERT_EQ(rows.size(), 5) << rows.join('\n').toStdString();
    const int ys[5] = {717, 1197, 1677, 2157, 2637};
    for (int i = 0; i < 5; ++i) {
        const int r = i + 1;
        EXPECT_EQ(run.rows(1, r), 0);
        EXPECT_EQ(run.rows(4, r), 3840);
        EXPECT_EQ(run.rows(2, r), ys[i]);
        EXPECT_EQ(run.rows(5, r), ys[i]);
        EXPECT_NEAR(run.rows(3, r), 5500 - ys[i] / 2.0, 0.5);
        EXPECT_EQ(run.rows(8, r), 1);
        EXPECT_EQ(run.rows(9, r), 5382);  // the wall plate under the overhang line: 5381.5 to even
    }
    // Four or five floors do not take the hip ends' purlins away any more:
    // a triangle of three vertices gets them too.
    RoofDataRun tri;
    tri.module = 1820;
    tri.settings[9] = 5;
    run = tri;
    Faces({{0, 0, 5500, 3840, 0, 5500, 1, 1, 1}, {3840, 0, 5500, 1920, 2880, 4060, 1, 4, 1},
           {1920, 2880, 4060, 0, 0, 5500, 1, 4, 1}},
          1);
    PurlinPass(run);
    EXPECT_GE(Kind(roof_kind::Purlin).size(), 3);
    // A face without eaves gets none.
    RoofDataRun none;
    none.module = 1820;
    run = none;
    Faces(roof_test::Quad(1, 0, 0, 3840, 2880, 5500, 5500, 4060, 4060, {2, 2, 3, 2}), 1);
    PurlinPass(run);
    EXPECT_EQ(run.rowLast, 0);
}

TEST_F(RoofDataMembers, EavesEdgesFrontChoice) {
    // Three eaves edges: the second moves to the front (its top above 0), the
    // third only when its top is greater still.
    SetFace(1, {{0, 0, 5000, 1}, {100, 0, 5000, 1}, {200, 0, 4000, 1}, {300, 0, 5000, 2}});
    run.facePolygon(5, 1, 1) = 4501;
    std::vector<EavesEdge> e = EavesEdges(run, 1);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].vertex, 2);  // top 5000 > 0
    EXPECT_EQ(e[1].vertex, 1);
    EXPECT_EQ(e[1].overhang, 450);
    SetFace(2, {{0, 0, 4000, 1}, {100, 0, 4000, 1}, {200, 0, 4500, 1}, {300, 0, 5000, 2}});
    e = EavesEdges(run, 2);
    EXPECT_EQ(e[0].vertex, 3);  // 5000 > 4500, the second edge's top
    // An eleventh eaves edge raises the subscript error.
    std::vector<std::array<int, 4>> many;
    for (int i = 0; i < 12; ++i) many.push_back({i * 100, i % 2 * 50, 5000, 1});
    SetFace(3, many);
    EXPECT_EQ(testing_support::ErrorOf([&] { EavesEdges(run, 3); }), 9);
}

TEST_F(RoofDataMembers, Struts) {
    // A purlin of 3.5 modules: far end, near end, and 1, 2, 3 modules on.
    AddRow({0, 0, 0, 4000, 3360, 0, 4000, 11, 1, 5300});
    StrutPass(run);
    QStringList xs;
    for (const QString& r : Kind(roof_kind::Strut)) xs << r.section(' ', 0, 0);
    EXPECT_EQ(xs, (QStringList{"3360", "0", "960", "1920", "2880"}));
    EXPECT_EQ(Kind(roof_kind::Strut).first(), "3360 0 4000 5300 0 0 14 1 0");
    EXPECT_EQ(run.rowLast, 7);  // one past the last strut
    EXPECT_EQ(run.rows(7, 7), 0);

    // The near end on a gable line of 600 mm overhang: the first strut stands
    // 600 mm inside; a ridge beam of the same start shares nothing else.
    RoofDataRun g;
    g.module = 1820;
    run = g;
    roof_test::SetLines(run, {{0, -500, 3900, 0, 500, 4100, 1, 2, 6001}}, 2);
    AddRow({0, 0, 0, 4000, 1920, 0, 4000, 11, 1, 5300});
    StrutPass(run);
    xs.clear();
    for (const QString& r : Kind(roof_kind::Strut)) xs << r.section(' ', 0, 0);
    EXPECT_EQ(xs, (QStringList{"1920", "316", "1276"}));
    // The gable's heights must reach the purlin's (with 20 of slack).
    RoofDataRun high;
    high.module = 1820;
    run = high;
    roof_test::SetLines(run, {{0, -500, 3000, 0, 500, 3500, 1, 2, 6001}}, 2);
    AddRow({0, 0, 0, 4000, 1920, 0, 4000, 11, 1, 5300});
    StrutPass(run);
    EXPECT_EQ(Kind(roof_kind::Strut).first().section(' ', 0, 0), "1920");
    EXPECT_EQ(Kind(roof_kind::Strut).at(1).section(' ', 0, 0), "0");

    // Shortened below half a module by the gable: no strut. Two purlins that
    // end at one point: one strut there. A line of no length: none.
    run = g;
    roof_test::SetLines(run, {{0, -500, 3900, 0, 500, 4100, 1, 2, 6001}}, 2);
    AddRow({0, 0, 0, 4000, 700, 0, 4000, 11, 1, 5300});
    AddRow({0, 2000, 500, 4000, 2960, 500, 4000, 11, 1, 5300});
    AddRow({0, 2960, 500, 4000, 3920, 500, 4000, 12, 1, 5300});
    AddRow({0, 5000, 5000, 4000, 5000, 5000, 4000, 11, 1, 5300});
    StrutPass(run);
    xs.clear();
    for (const QString& r : Kind(roof_kind::Strut)) xs << r.section(' ', 0, 0);
    EXPECT_EQ(xs, (QStringList{"2960", "2000", "3920"}));
}

TEST_F(RoofDataMembers, RaftersOverATrapezoid) {
    auto trapezoid = [&] {
        SetFace(1, {{0, 0, 5000, 1}, {9100, 0, 5000, 4}, {6825, 2275, 4000, 3}, {2275, 2275, 4000, 4}});
        FacePlanes(run);
    };
    trapezoid();
    run.rafterPitch = 2275;
    RafterPass(run);
    EXPECT_EQ(Kind(roof_kind::Rafter), (QStringList{"2275 0 5000 2275 2275 4000 13 1 0",
                                                    "4550 0 5000 4550 2275 4000 13 1 0",
                                                    "6825 0 5000 6825 2275 4000 13 1 0"}));
    RoofDataRun wide;
    wide.module = 1820;
    wide.settings[9] = 2;
    run = wide;
    trapezoid();
    run.rafterPitch = 4000;
    RafterPass(run);
    EXPECT_EQ(Kind(roof_kind::Rafter),
              (QStringList{"4000 0 5000 4000 2275 4000 13 1 0", "8000 0 5000 8000 1100 4516 13 1 0"}));
}

TEST_F(RoofDataMembers, RaftersOverAConcaveFace) {
    // A C-shaped face open to the east: a rafter at x = 1920 leaves and re-enters it.
    SetFace(1, {{0, 0, 5000, 1},
                {3000, 0, 5000, 2},
                {3000, 1000, 4667, 2},
                {1000, 1000, 4667, 2},
                {1000, 2000, 4333, 2},
                {3000, 2000, 4333, 2},
                {3000, 3000, 4000, 2},
                {0, 3000, 4000, 2}});
    FacePlanes(run);
    run.rafterPitch = 960;
    RafterPass(run);
    QStringList at1920;
    for (const QString& r : Kind(roof_kind::Rafter))
        if (r.startsWith("1920 ")) at1920 << r.section(' ', 0, 4);
    EXPECT_EQ(at1920, (QStringList{"1920 0 5000 1920 1000", "1920 2000 4334 1920 3000"}));
    // Every rafter end lies on the face's plane.
    for (int r = 1; r <= run.rowLast; ++r) {
        EXPECT_NEAR(run.rows(3, r), run.heightOn(1, run.rows(1, r), run.rows(2, r)), 0.5);
        EXPECT_NEAR(run.rows(6, r), run.heightOn(1, run.rows(4, r), run.rows(5, r)), 0.5);
    }
}

TEST_F(RoofDataMembers, RaftersOfAFaceWithNoEaveRiseFromItsFootOnAWall) {
    // A face 3000 x 2000 falling to y = 0 (height code 5000 there, 4000 at
    // y = 2000), no eave on it: a foot on a wall gives it rafters at right
    // angles to the foot, 1000 apart from its west end; a wall line along
    // its top alone, or one along a sloping side, gives none.
    const struct Case {
        int foot, east, top, west;  // edge kinds
        QStringList rafters;
    } cases[] = {
        {roof_kind::WallAbutment, 2, 3, 2,
         {"0 0 5000 0 2000 4000 13 1 0", "1000 0 5000 1000 2000 4000 13 1 0", "2000 0 5000 2000 2000 4000 13 1 0",
          "3000 0 5000 3000 2000 4000 13 1 0"}},
        {3, 2, roof_kind::WallAbutment, 2, {}},
        {3, roof_kind::WallAbutment, 3, 2, {}},
    };
    for (const Case& c : cases) {
        RoofDataRun fresh;
        fresh.module = 1820;
        fresh.settings[9] = 2;
        run = fresh;
        SetFace(1, {{0, 0, 5000, c.foot}, {3000, 0, 5000, c.east}, {3000, 2000, 4000, c.top}, {0, 2000, 4000, c.west}});
        FacePlanes(run);
        run.rafterPitch = 1000;
        RafterPass(run);
        EXPECT_EQ(Kind(roof_kind::Rafter), c.rafters) << c.foot << ' ' << c.east << ' ' << c.top;
    }
}
