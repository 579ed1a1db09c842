// Houses entered as a new user enters them: walls drawn whole through their
// openings and bay windows, the one-step roof dragged over the wall box.
// The foundation stops under the openings that reach under the floor, a bay
// window on a wall drawn through it opens the wall, and the walls under a
// gable stay under the roof at its corners.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

// A house built with the default 3-D settings (walls as panels, up to the
// roof), the main, fitting and roof builders kept.
struct HandHouse : cg3d_testing::SceneFixture {
    rm::MeshBuilderPtr main, fitting, roof;

    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // The hand-entered house (a copy) or a generated one.
    void Load(const QString& source, const QString& code) {
        if (source.endsWith(QLatin1String(".txt"))) {
            projgen::GenerateProject(SourceFile(source), pf.dataPath());
        } else {
            const QString from = SourceFile(source);
            for (const QString& name : QDir(from).entryList(QDir::Files)) {
                QFile::remove(pf.dataPath() + name);  // the project index of an earlier house
                ASSERT_TRUE(QFile::copy(from + u'/' + name, pf.dataPath() + name));
            }
        }
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgPlanLoad(model, pf.dataPath(), code, pf.path());
    }
    void Build() {
        InstallHousePasses();
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            main = w.Main, fitting = w.Fitting, roof = w.Roof;
            walls(s, w, m, floor, index);
        };
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
        ASSERT_TRUE(main && fitting && roof);
    }
    float sx(double px) const { return float(px / 100 - scene.PlanCentre.X); }
    float sz(double py) const { return float(-py / 100 - scene.PlanCentre.Z); }
    float sy(double mm) const { return SceneHeight(mm, model.ModuleSize); }
    // A line straight through the wall of floor-1 element `e` at part `u` of
    // its length, `mm` over the ground, three half walls long.
    std::pair<rm::Vec3, rm::Vec3> Across(int e, double u, double mm) const {
        const auto& t = model.PlanElementTable;
        return Across({double(t(1, 1, e)), double(t(2, 1, e)), double(t(3, 1, e)), double(t(4, 1, e))}, u, mm);
    }
    // The same through the wall from (x1, y1) to (x2, y2), plan units.
    std::pair<rm::Vec3, rm::Vec3> Across(std::array<double, 4> w, double u, double mm) const {
        const auto [x1, y1, x2, y2] = w;
        const double len = std::hypot(x2 - x1, y2 - y1);
        const double across = 3 * double(sy(double(model.ProjectSettings[8]) / 2));
        const float nx = float((y2 - y1) / len * across), nz = float((x2 - x1) / len * across);
        const float cx = sx(x1 + u * (x2 - x1)), cz = sz(y1 + u * (y2 - y1)), cy = sy(mm);
        return {{cx - nx, cy, cz - nz}, {cx + nx, cy, cz + nz}};
    }
    bool Hits(const rm::MeshBuilderPtr& b, std::pair<rm::Vec3, rm::Vec3> l) const {
        return cg3d_testing::SegmentHitsFace(*b, l.first, l.second);
    }
};

}  // namespace

// The foundation band under the openings of floor 1 drawn on walls that run
// through them. An opening whose bottom lies under the floor (the entrance
// door, its head lowered by the entrance step, or stored low) has only its
// own low box: nothing of the wall's band covers the door's panel between
// that box and the floor, and the door's panel is there. Every other
// opening keeps the band under it.
TEST_F(HandHouse, FoundationBandStopsOnlyUnderOpeningsReachingUnderTheFloor) {
    const struct {
        const char* source;
        const char* code;
        int sunken, kept;  // openings of floor 1 reaching under the floor, and not
    } houses[] = {
        {"design/shell/tests/fixtures/new_user_house", "HOUSE1", 1, 7},
        {"tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", 1, 2},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.code);
        model.reset();
        SetUp();
        Load(QString::fromUtf8(h.source), QString::fromUtf8(h.code));
        Build();
        const auto& t = model.PlanElementTable;
        const int foundation = model.ProjectSettings[1];
        int sunken = 0, kept = 0;
        for (int e = 1; e < model.planNext[1]; ++e) {
            const int code = t(5, 1, e), kind = code % 100;
            if ((code / 100) % 10 == 3 || !(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11))
                continue;
            SCOPED_TRACE(testing::Message() << "element " << e);
            int head = std::abs(int(t(8, 1, e))), height = int(t(7, 1, e));
            if (head == 0 && height == 0) head = height = 1800;
            if (height > 1 && t(6, 1, e) % 100 == 44) head -= 450;  // the entrance step over a 500 mm foundation
            const int depth = std::abs(height) - head;
            if (depth <= 0) {
                ++kept;
                EXPECT_TRUE(Hits(main, Across(e, 0.5, foundation / 2.0))) << "no band under a window";
                continue;
            }
            ++sunken;
            const double bottom = foundation - depth;  // over the ground
            EXPECT_TRUE(Hits(main, Across(e, 0.5, bottom / 2))) << "no low box under the door";
            for (const double u : {0.25, 0.5, 0.75})
                for (const double mm : {bottom + 20, (bottom + foundation) / 2, foundation - 20.0}) {
                    SCOPED_TRACE(testing::Message() << "at " << u << " of its length, " << mm << " mm");
                    EXPECT_FALSE(Hits(main, Across(e, u, mm))) << "the band covers the door";
                    EXPECT_TRUE(Hits(fitting, Across(e, u, mm))) << "the door does not reach down";
                }
        }
        EXPECT_EQ(sunken, h.sunken);
        EXPECT_EQ(kept, h.kept);
    }
}

// The 1820 bay window of tools/projgen/houses/hand_gable_bay.txt, on the wall
// at y 2880 drawn whole through it: the wall is open from the bay's sill
// (900 mm over the floor) to its head (1800 mm) along the bay, with the wall
// under the sill and over the head standing; the sash stands across the
// bay's front, and the head and sill boards fill the bay.
TEST_F(HandHouse, BayWindowOnAWallDrawnThroughItOpensTheWall) {
    Load(QStringLiteral("tools/projgen/houses/hand_gable_bay.txt"), QStringLiteral("HGBAY1"));
    Build();
    const auto& t = model.PlanElementTable;
    int waist = 0, sash = 0;
    for (int e = 1; e < model.planNext[1]; ++e) {
        if (t(5, 1, e) == 318) waist = e;
        if (t(5, 1, e) == 302) sash = e;
    }
    ASSERT_TRUE(waist && sash);
    const double floorMm = model.ProjectSettings[1];
    for (const double u : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(testing::Message() << "at " << u << " of the bay");
        EXPECT_FALSE(Hits(main, Across(waist, u, floorMm + 1350))) << "the wall stands across the bay";
        EXPECT_FALSE(Hits(main, Across(waist, u, floorMm + 950))) << "the wall stands across the bay";
        EXPECT_FALSE(Hits(main, Across(waist, u, floorMm + 1750))) << "the wall stands across the bay";
        EXPECT_TRUE(Hits(main, Across(waist, u, floorMm + 450))) << "no wall under the bay";
        EXPECT_TRUE(Hits(main, Across(waist, u, floorMm + 2400))) << "no wall over the bay";
        EXPECT_TRUE(Hits(fitting, Across(sash, u, floorMm + 1350))) << "no sash across the bay's front";
    }
    // Straight down through the middle of the bay, between the wall and the
    // sash: the head board, then the sill board.
    const double mx = (t(1, 1, waist) + t(3, 1, waist)) / 2.0;
    const double my = (t(2, 1, waist) + t(2, 1, sash)) / 2.0;
    const rm::Vec3 top{sx(mx), sy(floorMm + 2000), sz(my)}, mid{sx(mx), sy(floorMm + 1350), sz(my)},
        low{sx(mx), sy(floorMm + 700), sz(my)};
    EXPECT_TRUE(cg3d_testing::SegmentHitsFace(*main, top, mid)) << "no head board";
    EXPECT_TRUE(cg3d_testing::SegmentHitsFace(*main, mid, low)) << "no sill board";
}

// The walls along the eaves of a roof dragged over the wall box, whose
// outline lies on them: every corner of the walls' faces within a wall's
// thickness of them (their ends at the gable corners, beside the verge,
// included) stays under the roof's edge over the walls (3136 mm over the
// ground), and the walls reach it. They used to keep the storey top
// (3500 mm), standing through the eaves and beside the verge boards. The
// walls of floor 1 under floor 2 keep the storey top, where the roof's
// outline passes over them too.
TEST_F(HandHouse, WallsUnderTheRoofOutlineStopAtItsEdgeUpToTheGableCorners) {
    const struct {
        const char* source;
        const char* code;
        std::vector<std::array<double, 4>> eavesWalls;  // plan units, as written
        std::vector<std::array<double, 4>> carrying;    // floor-1 walls under floor 2 on the outline
    } houses[] = {
        // the gable of the generated house (on the hand lattice), both eaves walls
        {"tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", {{320, 390, 4160, 390}, {320, 3270, 4160, 3270}}, {}},
        // the gable wing of the L-shaped house: its eaves walls out to the
        // gable end at y 5760, from where floor 2 ends
        {"tools/projgen/houses/l_gable_wing.txt", "LGABL1", {{0, 2880, 0, 5760}, {2880, 2880 + 120, 2880, 5760}},
         {{2880 + 120, 2880, 5760, 2880}, {5760, 0, 5760, 2880}}},
        // the hip roof of the one-floor wing of the hand-entered house, out
        // from the two-floor block, which its roof abuts
        {"design/shell/tests/fixtures/new_user_house", "HOUSE1", {{800 + 120, 1350, 2720, 1350}, {2720, 1350, 2720, 4230}},
         {{800, 1350 + 120, 800, 4230 - 120}}},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.code);
        model.reset();
        SetUp();
        Load(QString::fromUtf8(h.source), QString::fromUtf8(h.code));
        Build();
        const float T = sy(double(model.ProjectSettings[8]) / 2);
        const float edge = sy(3136);
        // The face corners within a wall's thickness of the wall: how many
        // lie over `limit`, and the highest.
        const auto corners = [&](const std::array<double, 4>& wl, float limit) {
            const float ax = sx(wl[0]), az = sz(wl[1]), bx = sx(wl[2]), bz = sz(wl[3]);
            const float lx = std::min(ax, bx) - 1.5f * T, hx = std::max(ax, bx) + 1.5f * T;
            const float lz = std::min(az, bz) - 1.5f * T, hz = std::max(az, bz) + 1.5f * T;
            std::pair<int, float> r{0, -1.0f};
            for (int f = 0; f < main->GetFaceCount(); ++f) {
                const rm::Face& face = main->GetFace(f);
                for (int k = 0; k < face.GetVertexCount(); ++k) {
                    const rm::Vec3 v = main->GetVertex(face.GetVertexIndex(k));
                    if (v.x < lx || v.x > hx || v.z < lz || v.z > hz) continue;
                    r.second = std::max(r.second, v.y);
                    if (v.y > limit + 0.05f) ++r.first;
                }
            }
            return r;
        };
        for (const auto& wl : h.eavesWalls) {
            SCOPED_TRACE(testing::Message() << "wall (" << wl[0] << ", " << wl[1] << ")-(" << wl[2] << ", " << wl[3] << ")");
            const auto [over, highest] = corners(wl, edge);
            EXPECT_EQ(over, 0) << "corners above the roof's edge: highest " << highest << ", edge " << edge;
            EXPECT_GT(highest, edge - 0.05f) << "the walls stop short of the roof";
        }
        for (const auto& wl : h.carrying) {
            SCOPED_TRACE(testing::Message() << "wall (" << wl[0] << ", " << wl[1] << ")-(" << wl[2] << ", " << wl[3] << ")");
            for (const double u : {0.1, 0.5, 0.9})
                EXPECT_TRUE(Hits(main, Across(wl, u, 3480))) << "a wall under floor 2 stops short of it";
        }
    }
}
