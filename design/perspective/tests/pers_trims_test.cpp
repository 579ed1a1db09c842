// Eaves and verge trims: board lines, soffits, gable faces, the neighbour
// search tolerances, the direction angle and a line of no plan length.
#include "design/perspective/pers_insen.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_proj.h"
#include "design/perspective/tests/hidden_line_model.h"
#include "design/perspective/tests/test_house.h"
#include "design/testing/open_project.h"
#include "shared/hidden_line/tests/depth_oracle.h"
#include "tools/projgen/house_gen.h"

#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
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

// The soffit boards of a built model, in plan as WKT polygons moved by
// (-ox, -oy): the faces after the roof's that lie in plan (the boards and
// gable faces stand upright) 40 under the roof face over their middle (a
// porch's top or a bay window's board lies far under it).
std::vector<std::string> SoffitBoards(const WorkModel& m, int ox = 0, int oy = 0) {
    const auto inside = [&](int f, double x, double y) {
        bool in = false;
        const int n = m.faceVertices(f);
        for (int i = 1, j = n; i <= n; j = i++) {
            const double xi = m.faces(1, f, i), yi = m.faces(2, f, i), xj = m.faces(1, f, j), yj = m.faces(2, f, j);
            if ((yi > y) != (yj > y) && x < xj + (y - yj) * (xi - xj) / (yi - yj)) in = !in;
        }
        return in;
    };
    const auto roofZ = [&](int f, double x, double y) {  // on face f's plane (Newell's normal)
        const int n = m.faceVertices(f);
        double a = 0, b = 0, c = 0, x0 = 0, y0 = 0, z0 = 0;
        for (int i = 1; i <= n; ++i) {
            const int j = i == n ? 1 : i + 1;
            const double x1 = m.faces(1, f, i), y1 = m.faces(2, f, i), z1 = m.faces(3, f, i);
            const double x2 = m.faces(1, f, j), y2 = m.faces(2, f, j), z2 = m.faces(3, f, j);
            a += (y1 - y2) * (z1 + z2), b += (z1 - z2) * (x1 + x2), c += (x1 - x2) * (y1 + y2);
            x0 += x1 / n, y0 += y1 / n, z0 += z1 / n;
        }
        return std::abs(c) < 1e-9 ? 1e9 : z0 - (a * (x - x0) + b * (y - y0)) / c;
    };
    std::vector<std::string> out;
    const int last = m.builderFaceNext > 0 ? m.builderFaceNext : m.faceNext;
    for (int f = m.roofFaceNext; f < last; ++f) {
        const int n = m.faceVertices(f);
        if (n < 3) continue;
        double a2 = 0, cx = 0, cy = 0, cz = 0;
        for (int k = 1; k <= n; ++k) {
            const int j = k == n ? 1 : k + 1;
            a2 += double(m.faces(1, f, k)) * m.faces(2, f, j) - double(m.faces(1, f, j)) * m.faces(2, f, k);
            cx += double(m.faces(1, f, k)) / n, cy += double(m.faces(2, f, k)) / n, cz += double(m.faces(3, f, k)) / n;
        }
        if (std::abs(a2) / 2 < 100) continue;
        bool under = false;
        for (int r = 1; r < m.roofFaceNext && !under; ++r)
            under = m.faceVertices(r) >= 3 && inside(r, cx, cy) && std::abs(roofZ(r, cx, cy) + 40 - cz) < 3;
        if (!under) continue;
        std::ostringstream w;
        w << "POLYGON((";
        for (int k = 1; k <= n + 1; ++k) {
            const int v = k > n ? 1 : k;
            w << (k > 1 ? ", " : "") << m.faces(1, f, v) - ox << ' ' << m.faces(2, f, v) - oy;
        }
        w << "))";
        out.push_back(w.str());
    }
    return out;
}

// By an independent reader (shapely): the area of the boards' union, the
// sum of their areas (more where boards lie over each other) and, given
// the polygon they should make, the area of what the two do not share.
std::array<double, 3> BoardAreas(const std::vector<std::string>& boards, const char* want = nullptr) {
    std::array<double, 3> r{-1, -1, -1};
    QTemporaryDir dir;
    QFile f(dir.filePath("boards.txt"));
    if (!f.open(QIODevice::WriteOnly)) return r;
    for (const std::string& b : boards) f.write((b + "\n").c_str());
    f.close();
    const char* script =
        "import sys\n"
        "from shapely import wkt\n"
        "from shapely.ops import unary_union\n"
        "ps = [wkt.loads(l) for l in open(sys.argv[1]) if l.strip()]\n"
        "u = unary_union(ps)\n"
        "off = u.symmetric_difference(wkt.loads(sys.argv[2])).area if len(sys.argv) > 2 else -1\n"
        "print('%.0f %.0f %.0f' % (u.area, sum(p.area for p in ps), off))\n";
    QStringList args{"-c", script, f.fileName()};
    if (want) args << want;
    QProcess py;
    py.start("/usr/bin/python3", args);
    if (!py.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 with shapely did not answer";
        return r;
    }
    const QStringList v = QString::fromUtf8(py.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    if (v.size() != 3) {
        ADD_FAILURE() << py.readAllStandardError().toStdString();
        return r;
    }
    for (int i = 0; i < 3; ++i) r[size_t(i)] = v[i].toDouble();
    return r;
}

// tools/projgen/houses/oblique_soffit.txt: a one-storey house whose
// north-east corner is cut by an oblique wall (4800, 2880)-(3840, 3840)
// under the eave of the north face (y 4320), the gable dragged over the
// eaves outline (-480, -480)-(5280, 4320). The soffit is the outline less
// the walls' plan, the triangle outside the oblique wall included:
// 5760 x 4800 - (4800 x 3840 - 960 x 960 / 2) = 9676800 units². The
// strips one overhang deep ended at y 3840 and left that triangle bare,
// 960 units short of the wall at its far corner.
class PersObliqueSoffit : public ::testing::Test {
protected:
    void SetUp() override {
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/oblique_soffit.txt")),
                                 tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("OBLQ01"));
        base::SetReporter([this](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
        ASSERT_TRUE(PrepareForHiddenLines(m));
        // The plan's origin: the walls' south-west corner.
        for (int e = 1; e < PlanElementNext(1, 1); ++e) {
            if (PlanElementTable(5, 1, e) % 100 != 1) continue;
            ox = std::min({ox, int(PlanElementTable(1, 1, e)), int(PlanElementTable(3, 1, e))});
            oy = std::min({oy, int(PlanElementTable(2, 1, e)), int(PlanElementTable(4, 1, e))});
        }
    }
    void TearDown() override { base::SetReporter({}); }
    testing_support::TempProgramFolder tp;
    WorkModel m;
    int ox = 32767, oy = 32767;
    std::vector<int> errors;
};

// The boards together are the soffit, each stretch once: their union
// against the outline less the walls' plan, and their areas summed against
// the union's.
TEST_F(PersObliqueSoffit, BoardsCoverTheRoofOutsideTheWallsOnce) {
    const std::vector<std::string> boards = SoffitBoards(m, ox, oy);
    ASSERT_FALSE(boards.empty());
    const auto [area, sum, off] = BoardAreas(boards,
                                             "POLYGON((-480 -480, 5280 -480, 5280 4320, -480 4320, -480 -480),"
                                             " (0 0, 4800 0, 4800 2880, 3840 3840, 0 3840, 0 0))");
    EXPECT_NEAR(area, 9676800, 2000);
    EXPECT_NEAR(sum, area, 2000) << "boards over each other";
    EXPECT_GE(off, 0);
    EXPECT_LT(off, 2000) << "the boards are not the soffit";
    EXPECT_TRUE(errors.empty());
}

// The soffit meets the oblique wall: its line runs along the wall's whole
// length at the roof's plane 55 under it, none runs on past the wall's
// corner in mid-air, and the board over the triangle is in the picture.
TEST_F(PersObliqueSoffit, SoffitMeetsTheObliqueWallInModelAndPicture) {
    // The north face's plane from its corners in the model.
    int face = 0;
    for (int f = 1; f < m.roofFaceNext && !face; ++f)
        for (int k = 1; k <= m.faceVertices(f); ++k)
            if (m.faces(2, f, k) - oy == 4320) face = f;
    ASSERT_GT(face, 0);
    const auto roofZ = [&](double y) {  // the face slopes along y alone
        int ridge = 0, eave = 0;
        for (int k = 1; k <= m.faceVertices(face); ++k)
            (m.faces(2, face, k) - oy == 4320 ? eave : ridge) = m.faces(3, face, k);
        return ridge + (eave - ridge) * (y - 1920) / (4320 - 1920);
    };
    int along = 0;
    std::array<int, 6> line{};
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) != 1) continue;
        const bool a = m.edges(1, e) - ox == 3840 && m.edges(2, e) - oy == 3840;
        const bool b = m.edges(4, e) - ox == 4800 && m.edges(5, e) - oy == 2880;
        if (!a || !b) continue;
        ++along;
        for (int k = 0; k < 6; ++k) line[size_t(k)] = m.edges(k + 1, e);
    }
    ASSERT_EQ(along, 1) << "no soffit line along the oblique wall";
    EXPECT_NEAR(line[2], roofZ(3840) + 55, 1);
    EXPECT_NEAR(line[5], roofZ(2880) + 55, 1);
    // No soffit line stops short of the wall on y = 3840 past its corner.
    for (int e = 1; e < m.edgeNext; ++e)
        if (m.edges(7, e) == 1 && m.edges(2, e) - oy == 3840 && m.edges(5, e) - oy == 3840)
            EXPECT_LE(std::max(m.edges(1, e), m.edges(4, e)) - ox, 3840) << "soffit line past the oblique wall's corner";

    // From below the north-east the boards over the triangle stand between
    // the eye and the roof's underside there: the picture, its faces the
    // boards among them, is true to them by the depth oracle.
    const ViewSliders sl{315, 50, 5, 30};
    std::string dump;
    GaiInsen(m, sl, false, nullptr, nullptr, &dump);
    const PersView v = GaiView(sl, m.centreX, m.centreY, m.extent);
    // The board over the triangle's middle is a face of the picture.
    const double tx = ox + 4480, ty = oy + 3520, tz = roofZ(3520) + RoofSoffits::Depth;
    const ProjectedPoint c = GaiFaceVertex(v, int(tx), int(ty), int(tz));
    bool onBoard = false;
    std::istringstream in(dump);
    for (std::string row; std::getline(in, row);) {
        std::istringstream ls(row);
        std::string tag;
        int id = 0, n = 0;
        ls >> tag >> id >> n;
        if (tag != "F" || n < 3) continue;
        std::vector<std::array<double, 3>> p(static_cast<size_t>(n), std::array<double, 3>{});
        for (auto& q : p) ls >> q[0] >> q[1] >> q[2];
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i][2] > c.z) != (p[j][2] > c.z) &&
                c.x < p[j][0] + (c.z - p[j][2]) * (p[i][0] - p[j][0]) / (p[i][2] - p[j][2]))
                in = !in;
        // The face's depth there, on its plane (Newell's normal).
        double a = 0, b = 0, k = 0, h0 = 0, d0 = 0, z0 = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto& u = p[i];
            const auto& w = p[(i + 1) % p.size()];
            a += (u[1] - w[1]) * (u[2] + w[2]);
            b += (u[2] - w[2]) * (u[0] + w[0]);
            k += (u[0] - w[0]) * (u[1] + w[1]);
            h0 += u[0] / n, d0 += u[1] / n, z0 += u[2] / n;
        }
        if (!in || std::abs(b) < 1e-9) continue;
        const double depth = d0 - (a * (c.x - h0) + k * (c.z - z0)) / b;
        if (std::abs(depth - c.depth) < 3) onBoard = true;
    }
    EXPECT_TRUE(onBoard) << "no board over the triangle outside the oblique wall";
    const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, "design/perspective/tests/fixtures/insen_oblique_soffit_315_low.txt", 10);
    EXPECT_GT(r[0], 300);
    EXPECT_EQ(r[1], 0);  // no face in front of a kept point
    EXPECT_EQ(r[3], 0);  // a face in front of every lost point
    EXPECT_TRUE(errors.empty());
}

// The boards cover what the take-off counts as 軒天 (the roof in plan
// outside the walls and the storeys above, each stretch once under the roof
// as it stands), by shapely's union of them: the wing-house entered by hand
// (floor 2's hip 910 mm out all round, 34.7802 m², and the wing's gable less
// the room under it, 5.7967: 40.5769 m²); a hip-gable roof over a lower
// wing's hip entered under it by its eaves (35.6083 m², with the wing's
// strip under the main roof again 37.6786); a コの字 courtyard house under
// three hips overlapping in its north corners (56.3108 m², the corners
// twice 61.2795). On the wing-house floor 2's hip reaches out over the
// wing's soffit where the wing runs on past its 和室 (x 10 .. 11 half
// modules, y 4 .. 5 and 9 .. 10): 2 x 0.91 x 0.91 = 1.6562 m² in plan
// boarded on both floors, as the take-off counts both.
TEST(PersSoffitArea, BoardsCoverWhatTheTakeoffCountsOnce) {
    const struct {
        const char* file;  // null: the wing-house
        const char* code;
        double m2;
        double twoFloors;  // m² in plan under boards of two floors
    } cases[] = {
        {nullptr, "HOUSE4", 40.5769, 1.6562},
        {"structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_wing.txt", "HGWING", 35.6083, 0},
        {"structure/roof_framing/roof_data/tests/fixtures/courtyard_hips.txt", "COURT1", 56.3108, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        testing_support::TempProgramFolder tp;
        if (c.file)
            projgen::GenerateProject(testing_support::SourceFile(QString::fromLatin1(c.file)), tp.dataPath());
        else
            ASSERT_TRUE(testing_support::CopyWingHouse(tp.dataPath()));
        design::testing::OpenProject(tp.dataPath(), QString::fromLatin1(c.code));
        std::vector<int> errors;
        base::SetReporter([&](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
        WorkModel m;
        GaiModel(m);
        base::SetReporter({});
        ASSERT_TRUE(m.built);
        EXPECT_TRUE(errors.empty());
        const auto [area, sum, off] = BoardAreas(SoffitBoards(m));
        const double mm = ModuleSize / 960.0, m2 = mm * mm / 1e6;
        std::fprintf(stderr, "%s: boards %.4f m², summed %.4f m²\n", c.code, area * m2, sum * m2);
        EXPECT_NEAR(sum * m2, c.m2, 0.02);
        EXPECT_NEAR(area * m2, c.m2 - c.twoFloors, 0.02) << "boards over each other";
    }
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
