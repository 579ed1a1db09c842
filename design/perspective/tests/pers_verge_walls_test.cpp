// The exterior perspective's barge board on a verge that runs along the
// wall of the storey above for part of its length
// (tools/projgen/houses/verges_along_upper_wall.txt): the wing gable's
// south verges along y 1920 run along floor 2's south wall from x -27.7 to
// the ridge at x 960 and on to x 1467.7. Along the wall the roof meets the
// wall: no board there, only on the free parts (the west verge from its
// eave at x -960 to x -27.7, the east one from x 1467.7 to its eave at x
// 2880), as the take-off boards it and the elevation draws it. Before, the
// board ran along both verges whole.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/perspective/pers_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace design::pers {
namespace {

TEST(PersVergeBoard, AVergeIsBoardedOnlyOffTheWallOfTheStoreyAbove) {
    testing_support::TempProgramFolder tp;
    projgen::GenerateProject(
        testing_support::SourceFile(QStringLiteral("tools/projgen/houses/verges_along_upper_wall.txt")), tp.dataPath());
    design::testing::OpenProject(tp.dataPath(), QStringLiteral("VERGEL"));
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
    // The gable's verge line along y 1920 (height codes: eaves at x -960 and
    // 2880, the ridge at x 960), read off the model's own roof edges.
    int eaveZ = 0, ridgeZ = 0;
    for (int e = 1; e < m.edgeNext; ++e)
        if (m.edges(2, e) == 1920 && m.edges(5, e) == 1920 && m.edges(1, e) == -960 && m.edges(4, e) == 960)
            eaveZ = m.edges(3, e), ridgeZ = m.edges(6, e);
    ASSERT_NE(eaveZ, 0);
    ASSERT_NE(ridgeZ, eaveZ);
    const auto verge = [&](double x) {
        const double t = x <= 960 ? (x + 960) / 1920 : (2880 - x) / 1920;
        return eaveZ + t * (ridgeZ - eaveZ);
    };
    // How much of [x1, x2] lies along the wall, less a board's end pieces
    // (41 units) at each end of the stretch.
    const auto overWall = [](double x1, double x2) {
        return std::min(std::max(x1, x2), 1467.7 - 41) - std::max(std::min(x1, x2), -27.7 + 41);
    };
    // The board's faces: upright on the verge's plan line, their corners
    // within a board's depth of the verge (65 units at this slope).
    int westFaces = 0, westEdges = 0;
    for (int f = 1; f < m.faceNext; ++f) {
        const int n = m.faceVertices(f);
        if (n < 3) continue;
        bool onVerge = true, onLine = false;
        double x1 = 1e9, x2 = -1e9;
        for (int v = 1; v <= n && onVerge; ++v) {
            const double x = m.faces(1, f, v), y = m.faces(2, f, v), z = m.faces(3, f, v);
            onVerge = std::abs(y - 1920) < 1 && std::abs(z - verge(x)) < 80;
            onLine = onLine || std::abs(z - verge(x)) > 5;
            x1 = std::min(x1, x), x2 = std::max(x2, x);
        }
        if (!onVerge || !onLine) continue;
        if (x2 <= -27.7 + 1) ++westFaces;
        EXPECT_LT(overWall(x1, x2), 1) << "a board face over the wall from " << x1 << " to " << x2;
    }
    // And the board's lines (the roof's lines and trims), off the verge's own.
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) >= 10) continue;
        const double ax = m.edges(1, e), bx = m.edges(4, e);
        if (m.edges(2, e) != 1920 || m.edges(5, e) != 1920 || std::abs(ax - bx) < 2) continue;
        const double za = m.edges(3, e), zb = m.edges(6, e);
        if (std::abs(za - verge(ax)) > 80 || std::abs(zb - verge(bx)) > 80) continue;
        if (std::abs(za - verge(ax)) <= 5 && std::abs(zb - verge(bx)) <= 5) continue;  // the verge itself
        if (std::max(ax, bx) <= -27.7 + 1) ++westEdges;
        EXPECT_LT(overWall(ax, bx), 1) << "a board line over the wall from " << ax << " to " << bx;
    }
    EXPECT_GE(westFaces, 1);
    EXPECT_GE(westEdges, 2);
}

}  // namespace
}  // namespace design::pers
