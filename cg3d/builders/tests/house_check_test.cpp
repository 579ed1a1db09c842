// The fixture house built whole and checked as a builder would: its outer
// size, its storeys, its openings, its roof pitch and a closed STL solid.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

struct Box3 {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, z0 = 1e9, z1 = -1e9;
    void add(const rm::Vec3& v) {
        x0 = std::min(x0, double(v.x)), x1 = std::max(x1, double(v.x));
        y0 = std::min(y0, double(v.y)), y1 = std::max(y1, double(v.y));
        z0 = std::min(z0, double(v.z)), z1 = std::max(z1, double(v.z));
    }
};

struct HouseCheck : cg3d_testing::SceneFixture {
    // The faces each storey's wall entries added to the main builder.
    std::map<int, std::vector<std::pair<int, int>>> wallFaces;
    rm::MeshBuilderPtr main, roof, fitting;

    void SetUp() override {
        SceneFixture::SetUp();
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/check_house.txt")), pf.dataPath());
        CgPlanLoad(model, pf.dataPath(), QStringLiteral("CHECK1"), pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            main = w.Main, roof = w.Roof, fitting = w.Fitting;
            const int before = w.Main->GetFaceCount();
            walls(s, w, m, floor, index);
            wallFaces[floor].push_back({before, w.Main->GetFaceCount()});
        };
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    }
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // Plan units and mm as scene units.
    double sx(double px) const { return px / 100 - scene.PlanCentre.X; }
    double sz(double py) const { return -py / 100 - scene.PlanCentre.Z; }
    double sy(double mm) const { return double(SceneHeight(mm, model.ModuleSize)); }

    // The corners of the faces the storey's wall entries built.
    std::vector<rm::Vec3> wallCorners(int floor, bool centres = false) const {
        std::vector<rm::Vec3> out;
        for (auto [a, e] : wallFaces.at(floor))
            for (int f = a; f < e; ++f) {
                const rm::Face& face = main->GetFace(f);
                rm::Vec3 c{0, 0, 0};
                for (int k = 0; k < face.GetVertexCount(); ++k) {
                    const rm::Vec3 v = main->GetVertex(face.GetVertexIndex(k));
                    if (!centres) out.push_back(v);
                    c.x += v.x / face.GetVertexCount(), c.y += v.y / face.GetVertexCount(), c.z += v.z / face.GetVertexCount();
                }
                if (centres) out.push_back(c);
            }
        return out;
    }
    Box3 wallBox(int floor) const {
        Box3 b;
        for (const rm::Vec3& v : wallCorners(floor)) b.add(v);
        return b;
    }
};

// The house's numbers, worked from its plan (check_house.txt): module 1820 mm
// = 960 plan units; foundation 500, storey tops 500 + 3000 and 500 + 6000;
// roof eaves edge 6000 mm at 480 units (910 mm) outside the walls, pitch 5/10
// over the 1920 units (3640 mm) from the eaves edge to the ridge.
constexpr double Pitch = 0.5;
constexpr double EavesEdge = 6000;
constexpr double Ridge = EavesEdge + Pitch * 3640;  // 7820 mm
constexpr double Slab = 0.8;                        // roof slab thickness, scene units
constexpr double CapLift = 1.2;                     // top of the ridge cap over the ridge line
constexpr double WallCap = 0.02;                    // a wall's cap over its storey top

}  // namespace

TEST_F(HouseCheck, OuterSizeIsTheRoofPlanWithItsOverhangsAndRidge) {
    Box3 all;
    for (int i = 0; i < scene.CombinedBuilder->GetVertexCount(); ++i) all.add(scene.CombinedBuilder->GetVertex(i));
    // Eaves and verges 480 units outside the 3840 x 2880 walls.
    EXPECT_NEAR(all.x0, sx(-480), 1e-4);
    EXPECT_NEAR(all.x1, sx(4320), 1e-4);
    EXPECT_NEAR(all.z0, sz(3360), 1e-4);
    EXPECT_NEAR(all.z1, sz(-480), 1e-4);
    // From the ground to the ridge cap.
    EXPECT_NEAR(all.y0, 0, 1e-4);
    EXPECT_NEAR(all.y1, sy(Ridge) + CapLift, 1e-4);
    EXPECT_NEAR(sy(Ridge), 41.2484, 1e-4);  // 7820 x 96 / 1820 / 10

    // The STL as an outside reader sees it: 5 mm units, the height as Z.
    const QString stl = pf.file(QStringLiteral("house.stl"));
    QFile f(stl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(StlText(scene.CombinedBuilder.get(), model.ModuleSize));
    f.close();
    QProcess a;
    a.start(QStringLiteral("admesh"), {stl});
    ASSERT_TRUE(a.waitForFinished(60000));
    const QString out = QString::fromUtf8(a.readAllStandardOutput());
    const auto value = [&](const char* name) {
        const QRegularExpressionMatch mt =
            QRegularExpression(QString::fromLatin1(name) + QStringLiteral("\\s*=\\s*(-?[0-9.]+)")).match(out);
        EXPECT_TRUE(mt.hasMatch()) << name << "\n" << out.toStdString();
        return mt.captured(1).toDouble();
    };
    // A file unit is 50 mm with this module (a scene unit, 1820 x 10 / 96 mm,
    // times 1820 / 480). 4800 x 3840 plan units = 9100 x 7280 mm; the ridge
    // cap 1.2 scene units over the 7820 mm ridge.
    const double mmPerUnit = (1820.0 * 10 / 96) / (1820.0 / 480);
    EXPECT_NEAR(value("Max X") - value("Min X"), 9100 / mmPerUnit, 0.01);
    EXPECT_NEAR(value("Max Y") - value("Min Y"), 7280 / mmPerUnit, 0.01);
    EXPECT_NEAR(value("Min Z"), 0, 0.01);
    EXPECT_NEAR(value("Max Z"), (Ridge + CapLift * 1820 * 10 / 96) / mmPerUnit, 0.01);
}

TEST_F(HouseCheck, EachStoreysWallsStandBetweenItsFloorAndCeiling) {
    // The roof as the upper limit: floor 1 stops at its storey top under
    // floor 2; floor 2 rises from there, its gable ends up into the roof slab
    // but never through it.
    Box3 f1 = wallBox(1), f2 = wallBox(2);
    EXPECT_NEAR(f1.y0, sy(500), 1e-4);
    EXPECT_NEAR(f1.y1, sy(3500) + WallCap, 1e-4);
    EXPECT_NEAR(f2.y0, sy(3500), 1e-4);
    EXPECT_GT(f2.y1, sy(6500));
    for (const rm::Vec3& v : wallCorners(2)) {
        // The roof's top over this point: the slope falls from the ridge line (plan y 1440).
        const double run = std::fabs(double(v.z) - sz(1440));
        EXPECT_LE(v.y, sy(Ridge) - Pitch * run + Slab + 1e-4) << v.x << "," << v.z;
    }
    // The eaves as the upper limit: each storey ends at its own top.
    CgOptions[15] = 0;
    wallFaces.clear();
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    f1 = wallBox(1), f2 = wallBox(2);
    EXPECT_NEAR(f1.y0, sy(500), 1e-4);
    EXPECT_NEAR(f1.y1, sy(3500) + WallCap, 1e-4);
    EXPECT_NEAR(f2.y0, sy(3500), 1e-4);
    EXPECT_NEAR(f2.y1, sy(6500) + WallCap, 1e-4);
}

TEST_F(HouseCheck, EveryOpeningLeavesAHoleOfItsSize) {
    // The openings of the plan: the wall line (plan units), sill and head in
    // mm over the ground (floor level + sill, floor level + head).
    const struct {
        const char* what;
        int floor;
        double x1, y1, x2, y2, floorLevel, sill, head;
    } openings[] = {
        {"floor-1 window", 1, 960, 0, 1920, 0, 500, 500 + 900, 500 + 2000},
        // The entrance door stands on the entrance floor, 450 mm under floor 1.
        {"floor-1 entrance door", 1, 1920, 2880, 2880, 2880, 500, 50, 50 + 2000},
        {"floor-2 window", 2, 3840, 960, 3840, 1920, 3500, 3500 + 900, 3500 + 2000},
    };
    const double eps = 1e-3;
    const double half = sy(105) / 2;  // half the 105 mm wall, in scene units
    for (const auto& o : openings) {
        SCOPED_TRACE(o.what);
        const bool alongX = o.y1 == o.y2;
        const auto along = [&](const rm::Vec3& v) { return alongX ? double(v.x) : double(v.z); };
        const auto across = [&](const rm::Vec3& v) { return alongX ? double(v.z) - sz(o.y1) : double(v.x) - sx(o.x1); };
        const double a0 = alongX ? std::min(sx(o.x1), sx(o.x2)) : std::min(sz(o.y1), sz(o.y2));
        const double a1 = alongX ? std::max(sx(o.x1), sx(o.x2)) : std::max(sz(o.y1), sz(o.y2));
        const double y0 = sy(o.sill), y1 = sy(o.head);
        // The faces in the wall's two outer planes, as rectangles along x height.
        struct Rect {
            double a0, a1, y0, y1;
        };
        std::vector<Rect> skin;
        for (auto [first, end] : wallFaces.at(o.floor))
            for (int f = first; f < end; ++f) {
                const rm::Face& face = main->GetFace(f);
                double lo = 1e9, hi = -1e9, b0 = 1e9, b1 = -1e9, c0 = 1e9, c1 = -1e9;
                for (int k = 0; k < face.GetVertexCount(); ++k) {
                    const rm::Vec3 v = main->GetVertex(face.GetVertexIndex(k));
                    lo = std::min(lo, along(v)), hi = std::max(hi, along(v));
                    b0 = std::min(b0, double(v.y)), b1 = std::max(b1, double(v.y));
                    c0 = std::min(c0, across(v)), c1 = std::max(c1, across(v));
                }
                if (c1 - c0 < eps && std::fabs(std::fabs(c0) - half) < 0.01 && hi > lo + eps && b1 > b0 + eps)
                    skin.push_back({lo, hi, b0, b1});
            }
        ASSERT_FALSE(skin.empty());
        // No wall face covers the opening between its sill and head; the walls
        // beside it reach at most their half thickness into it at each end.
        for (const Rect& r : skin) {
            const bool overlaps = r.a1 > a0 + half + eps && r.a0 < a1 - half - eps && r.y1 > y0 + eps && r.y0 < y1 - eps;
            EXPECT_FALSE(overlaps) << r.a0 << ".." << r.a1 << " x " << r.y0 << ".." << r.y1;
        }
        // The hole is the opening's height: the wall under it ends at the
        // sill and the wall over it starts at the head, together across its
        // whole width (under a gable the wall over it comes in two pieces).
        const auto covered = [&](bool under, double y) {
            std::vector<Rect> edge;
            for (const Rect& r : skin)
                if (std::fabs((under ? r.y1 : r.y0) - y) < eps) edge.push_back(r);
            std::sort(edge.begin(), edge.end(), [](const Rect& p, const Rect& q) { return p.a0 < q.a0; });
            double reach = a0;
            for (const Rect& r : edge)
                if (r.a0 <= reach + eps) reach = std::max(reach, r.a1);
            return reach >= a1 - eps;
        };
        EXPECT_TRUE(covered(false, y1)) << "head";
        if (o.sill > o.floorLevel) EXPECT_TRUE(covered(true, y0)) << "sill";
        // Beside it the walls stand from the floor past the head.
        for (double end : {a0, a1})
            EXPECT_TRUE(std::any_of(skin.begin(), skin.end(), [&](const Rect& r) {
                return std::fabs((end == a0 ? r.a1 - a0 : a1 - r.a0) - half) < 0.06 && r.y0 <= sy(o.floorLevel) + eps && r.y1 >= y1;
            })) << "wall beside " << end;
    }
}

TEST_F(HouseCheck, RoofFacesSlopeAtTheirPitch) {
    // The slab faces running from the eaves edge to the ridge, top and underside.
    int slopes = 0;
    for (int f = 0; f < roof->GetFaceCount(); ++f) {
        const rm::Face& face = roof->GetFace(f);
        Box3 b;
        for (int k = 0; k < face.GetVertexCount(); ++k) b.add(roof->GetVertex(face.GetVertexIndex(k)));
        if (b.z1 - b.z0 < 19.2 - 1e-3 || b.x1 - b.x0 < 48 - 1e-3) continue;
        ++slopes;
        EXPECT_NEAR((b.y1 - b.y0) / (b.z1 - b.z0), Pitch, 1e-5) << "face " << f;
        EXPECT_NEAR(b.x1 - b.x0, 48, 1e-4) << "face " << f;
        // Its lower edge at the eaves edge (underside 6000 mm or the top 0.8 over it).
        EXPECT_TRUE(std::fabs(b.y0 - sy(EavesEdge)) < 1e-4 || std::fabs(b.y0 - sy(EavesEdge) - Slab) < 1e-4) << b.y0;
    }
    EXPECT_GE(slopes, 4);  // two sides, top and underside each
}
