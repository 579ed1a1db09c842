// The elevation's wall planes under the storey above, on the houses entered
// by hand: the wing-house's main block east wall north of the wing, whose
// verge lies along it (face 4), and the L-shaped house's west wall under
// floor 2, along which floor 1's hip has its west edge, as stored and judged
// again an eave (face 2). The wall planes hide what stands behind them up to
// floor 2's foot: they used to stop at the verge or the eave, and the hip's
// lines behind the wall showed through between the eave and floor 2. The
// house's corner line at the wall's end under floor 2's corner runs up to
// floor 2's foot, where floor 2's goes on: it used to stop at the eave.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/elevation/ritu.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/testing/open_project.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace design::testing {
namespace {

namespace el = design::elevation;
namespace hl = shared::hidden_line;

// Whether (h, z) lies inside polygon p's outline in the h-z plane, its
// edges included.
bool InsideHz(const hl::Polygon& p, double h, double z) {
    bool in = false;
    const int n = p.count;
    for (int i = 1; i <= n; ++i) {
        const auto& a = p.v[size_t(i)];
        const auto& b = p.v[size_t(i % n + 1)];
        const double ah = a[0], az = a[2], bh = b[0], bz = b[2];
        const double cross = (bh - ah) * (z - az) - (bz - az) * (h - ah);
        if (std::abs(cross) <= 1e-6 * (std::abs(bh - ah) + std::abs(bz - az) + 1) && std::min(ah, bh) <= h &&
            h <= std::max(ah, bh) && std::min(az, bz) <= z && z <= std::max(az, bz))
            return true;
        if ((az > z) != (bz > z) && h < ah + (z - az) * (bh - ah) / (bz - az)) in = !in;
    }
    return in;
}

TEST(ElevationUpperStorey, WallPlanesUnderTheStoreyAboveHideUpToItsFoot) {
    const struct {
        const char* what;
        bool (*copy)(const QString&);
        const char* code;
        int kind;
        std::array<int16_t, 6> on;
        int face, d, h0, h1;  // the wall plane's depth and its span on the face
        int corner;           // the span's end at the house's corner
    } cases[] = {
        {"wing-house, as stored", testing_support::CopyWingHouse, "HOUSE4", 0, {}, 4, 16000 - 2240, 7500 - 3270,
         7500 - 870, 7500 - 870},
        {"L-shaped, as stored", testing_support::CopyLShapedHouse, "HOUSE2", 0, {}, 2, -1840 + 4500, 870, 3750, 870},
        {"L-shaped, judged again", testing_support::CopyLShapedHouse, "HOUSE2", 701,
         {-1840, 870, 4496, -1840, 3750, 4496}, 2, -1840 + 4500, 870, 3750, 870},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempProgramFolder tp;
        ASSERT_TRUE(c.copy(tp.dataPath()));
        if (c.kind != 0)
            ASSERT_EQ(testing_support::SetRoofRecordKind(tp.dataPath() + QString::fromLatin1(c.code) + QStringLiteral(".M2"),
                                                         1, c.on, c.kind),
                      1);
        design::testing::OpenProject(tp.dataPath(), QString::fromLatin1(c.code));
        int failed = 0;
        base::Trap trap([&failed](int) {
            ++failed;
            return base::TrapAnswer::Ignore;
        });
        el::StageData data;
        ASSERT_TRUE(el::StageFromDesign(data, ProjectSettings(9), trap));
        const hl::Policy policy = el::FacePassPolicy();
        hl::Scene scene(policy);
        ASSERT_TRUE(el::FaceSceneBeforePass(data, c.face, scene, &trap));
        EXPECT_EQ(failed, 0);
        // Floor 1's top, floor 2's foot: 3500 mm over the ground.
        const double top = el::HeightZ(double(ProjectSettings(2)) + ProjectSettings(1), ModuleSize);
        int open = 0;
        std::array<double, 2> first{};
        for (double h = c.h0 + 60; h <= c.h1 - 60; h += 30)
            for (double z = top + 5; z <= top + 400; z += 15) {
                bool hidden = false;
                for (int p = 1; p < scene.polyNext && !hidden; ++p) {
                    const hl::Polygon& q = scene.polys[size_t(p)];
                    if (q.count < 3) continue;
                    bool inPlane = true;
                    for (int k = 1; k <= q.count; ++k) inPlane = inPlane && q.v[size_t(k)][1] == c.d;
                    hidden = inPlane && InsideHz(q, h, z);
                }
                if (!hidden && open++ == 0) first = {h, z};
            }
        EXPECT_EQ(open, 0) << "the wall plane is open, first at h " << first[0] << ", z " << first[1] << " (floor 2 at "
                           << top << ")";
        // The corner line of floor 1 (the upright line there reaching down
        // to floor 1's level): from floor 2's foot.
        const double level = el::HeightZ(ProjectSettings(1), ModuleSize);
        double upper = 1e9;
        for (int i = 1; i < scene.lineNext; ++i) {
            const hl::Line& l = scene.lines[size_t(i)];
            if (l.kind != 101 || l.h1 != c.corner || l.h2 != c.corner || l.d1 != c.d || l.d2 != c.d) continue;
            if (std::max(l.z1, l.z2) >= level - 1) upper = std::min<double>(upper, std::min(l.z1, l.z2));
        }
        EXPECT_LE(upper, top + 1) << "floor 1's corner line stops short of floor 2, at " << upper;
    }
}

}  // namespace
}  // namespace design::testing
