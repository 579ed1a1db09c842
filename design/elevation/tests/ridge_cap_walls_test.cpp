// The elevation's ridge cap on a lean-to whose high edge, entered as a
// ridge, runs 2 modules along the wall of the storey above and 1 module on
// past its end (structure/roof_framing/roof_data/tests/fixtures/
// lean_to_past_wall.txt, high edge y 3840 from x 0 to 2880, floor 2's
// south wall x 0 .. 1920): along the wall the roof meets the wall and takes
// no cap; past the wall's end (and half its thickness, 27.7 units) the
// edge is capped, as the 3D model and the roof data have it. Before, the
// cap ran along the whole edge, from 10 to 2870. Turned a half
// round about (1440, 2400) the same.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/elevation/ritu.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

#include <algorithm>

namespace design::testing {
namespace {

namespace el = design::elevation;

TEST(ElevationRidgeCap, ALeanToHighEdgeIsCappedOnlyPastTheWallOfTheStoreyAbove) {
    const QString text = QString::fromUtf8(testing_support::ReadAll(testing_support::SourceFile(
        QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/lean_to_past_wall.txt"))));
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        QStringList lines = text.split(u'\n');
        if (turned)
            for (QString& l : lines) {
                QStringList w = l.split(u' ', Qt::SkipEmptyParts);
                if (w.isEmpty()) continue;
                std::vector<std::pair<int, int>> points;
                if (w[0] == QStringLiteral("room") || w[0] == QStringLiteral("wall")) points = {{1, 2}, {3, 4}};
                else if (w[0] == QStringLiteral("roof")) points = {{1, 2}, {4, 5}};
                for (const auto& [a, b] : points) {
                    w[a] = QString::number(2880 - w[a].toInt());
                    w[b] = QString::number(4800 - w[b].toInt());
                }
                l = w.join(u' ');
            }
        testing_support::TempProgramFolder tp;
        testing_support::WriteAll(tp.file(QStringLiteral("house.txt")), lines.join(u'\n').toUtf8());
        projgen::GenerateProject(tp.file(QStringLiteral("house.txt")), tp.dataPath());
        OpenProject(tp.dataPath(), QStringLiteral("LEANPW"));
        int failed = 0;
        base::Trap trap([&failed](int) {
            ++failed;
            return base::TrapAnswer::Ignore;
        });
        el::StageData data;
        ASSERT_TRUE(el::StageFromDesign(data, 2, trap));
        EXPECT_EQ(failed, 0);
        // The high edge's own line, and the tile lines over it (60 and more higher, a
        // smaller height coordinate), along its plan line.
        const int y = turned ? 960 : 3840;
        int ridgeZ = 0;
        const auto& L = data.roof.lines;
        for (int n = 1; n < data.roof.lineNext; ++n)
            if (L[n][1] == y && L[n][4] == y && L[n][2] == L[n][5] && std::min(L[n][0], L[n][3]) == 0 &&
                std::max(L[n][0], L[n][3]) == 2880)
                ridgeZ = L[n][2];
        ASSERT_NE(ridgeZ, 0);
        int from = 99999, to = -99999;
        for (int n = 1; n < data.roof.lineNext; ++n) {
            if (L[n][1] != y || L[n][4] != y || L[n][2] > ridgeZ - 60 || L[n][5] > ridgeZ - 60) continue;
            from = std::min<int>(from, std::min(L[n][0], L[n][3]));
            to = std::max<int>(to, std::max(L[n][0], L[n][3]));
        }
        const double wallEnd = turned ? 2880 - 1920 - 27.7 : 1920 + 27.7;
        // The cap's end pieces reach 10 units in from its ends (its tiles 40).
        if (turned) {
            EXPECT_LT(from, 40 + 1);
            EXPECT_LE(to, wallEnd + 1);
            EXPECT_GE(to, wallEnd - 41);
        } else {
            EXPECT_GE(from, wallEnd - 1);
            EXPECT_LE(from, wallEnd + 41);
            EXPECT_GT(to, 2800);
        }
    }
}

}  // namespace
}  // namespace design::testing
