#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdlib>

#include "base/testing/test_support.h"
#include "cg3d/shell/plan_load.h"
#include "shared/project/project_index.h"
#include "tools/projgen/house_gen.h"

using namespace cg3d;
using testing_support::ErrorOf;
using testing_support::SourceFile;
using testing_support::TempProgramFolder;

TEST(ProjgenFiles, TwoStoreyHouseLoadsBack) {
    TempProgramFolder pf;
    projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/two_storey.txt")), pf.dataPath());
    CgModel m;
    CgPlanLoad(m, pf.dataPath(), QStringLiteral("TEST01"), QStringLiteral("/app/"));
    EXPECT_EQ(m.floors(), 2);
    EXPECT_EQ(m.ProjectSettings[1], 500);
    EXPECT_EQ(m.ProjectSettings[3], 5900);
    EXPECT_FLOAT_EQ(m.FloorAreaTable[1], 43.7f);
    EXPECT_EQ(m.roomNext[1], 3);
    EXPECT_EQ(m.roomNext[2], 2);
    EXPECT_EQ(m.planNext[1], 6);
    EXPECT_EQ(m.planNext[2], 5);
    EXPECT_EQ(m.RoomTable(3, 1, 2), 3840);
    EXPECT_EQ(m.roofCounters[0], 5);
    EXPECT_EQ(m.RoofOutline(4, 2), 4320);
    EXPECT_EQ(m.cgPartCount[1], 1);
    EXPECT_EQ(m.CgPartNames(1, 1), QStringLiteral("/app/CG部品/外壁/壁01-3.bmp"));
    const shared::IndexPage page = shared::IdxList(pf.dataPath(), 0);
    ASSERT_EQ(page.count, 1);
    EXPECT_EQ(page.rows[0].code.trimmed(), QStringLiteral("TEST01"));
    EXPECT_EQ(page.rows[0].cg3dMarks[0], QStringLiteral("★"));
    EXPECT_EQ(page.rows[0].cg3dMarks[1], QStringLiteral("★"));
    EXPECT_TRUE(page.rows[0].cg3dMarks[2].isEmpty());
}

TEST(ProjgenFiles, BadDescriptionsAreRefused) {
    for (const char* text : {"wall 1 2 3 4", "code ab\n", "code AB\nwall 1 2 x 4", "code AB\nfloors 9",
                             "code AB\npart 1 2 \"x\"", "code AB\nroof 1 2 3 4 5 6"})
        EXPECT_EQ(ErrorOf([&] { projgen::ParseHouse(QString::fromUtf8(text)); }), 13) << text;
}

// Every stair tread of the house descriptions lies within its own storey: the
// step index carried by the signs of words 3 to 8 (bit values 32 down to 1,
// positive for a 1) puts an up-going tread N rises of a tenth of a module
// above its floor, which must stay below the floor above (the eaves height of
// the storey). A tread coded with stray high bits hangs far above its floor.
TEST(ProjgenFiles, StairTreadsStayWithinTheirStorey) {
    const QDir dir(SourceFile(QStringLiteral("tools/projgen/houses")));
    int treads = 0;
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const projgen::House h = projgen::ParseHouse(QString::fromUtf8(file.readAll()));
        for (int f = 1; f <= h.floors; ++f) {
            const int storeyMm = h.eaves[size_t(f)] - h.eaves[size_t(f - 1)];
            for (const auto& r : h.rooms[size_t(f)]) {
                if (std::abs(int(r[4])) <= 100) continue;  // a room, not a tread
                ++treads;
                int n = 0;
                for (int k = 2; k <= 7; ++k) n = 2 * n + (r[size_t(k)] > 0 ? 1 : 0);
                const bool up = r[1] > 0;
                const double riseMm = n * h.module / 10.0;
                EXPECT_GE(n, 1) << name.toStdString() << " floor " << f;
                if (up) EXPECT_LT(riseMm, storeyMm) << name.toStdString() << " floor " << f << " step " << n;
            }
        }
    }
    EXPECT_GE(treads, 24);  // the two stairs of the full and the three-floor houses
}

// A tiled house holds every element once per copy, moved by whole copies,
// and loads back as one project.
TEST(ProjgenFiles, TiledHouseRepeatsEveryElement) {
    QFile file(SourceFile(QStringLiteral("tools/projgen/houses/two_storey.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const projgen::House h = projgen::ParseHouse(QString::fromUtf8(file.readAll()));
    const projgen::House t = projgen::TileHouse(h, 2, 2);
    for (int f = 1; f <= 2; ++f) {
        ASSERT_EQ(t.plan[size_t(f)].size(), 4 * h.plan[size_t(f)].size());
        ASSERT_EQ(t.rooms[size_t(f)].size(), 4 * h.rooms[size_t(f)].size());
    }
    ASSERT_EQ(t.outlines.size(), 4 * h.outlines.size());
    ASSERT_EQ(t.parts.size(), 4 * h.parts.size());
    // The roof outline spans -480..4320 x -480..3360: copies step 5760 across, 4800 down.
    const auto& last = t.plan[1][t.plan[1].size() - h.plan[1].size()];  // the last copy's first wall
    EXPECT_EQ(last[0], h.plan[1][0][0] + 5760);
    EXPECT_EQ(last[1], h.plan[1][0][1] + 4800);
    EXPECT_EQ(t.outlines.back()[3], h.outlines.back()[3] + 5760);
    EXPECT_DOUBLE_EQ(t.area[1], 4 * 43.7);
    // A wall ending at the origin moves both ends; a column (kind 3) has one point.
    projgen::House small = projgen::ParseHouse(QStringLiteral("code AB\nwall 0 960 0 0\nplan 960 0 0 0 3"));
    const projgen::House two = projgen::TileHouse(small, 2, 1);
    ASSERT_EQ(two.plan[1].size(), 4u);
    EXPECT_EQ((std::array<int, 4>{two.plan[1][2][0], two.plan[1][2][1], two.plan[1][2][2], two.plan[1][2][3]}),
              (std::array<int, 4>{1920, 960, 1920, 0}));
    EXPECT_EQ((std::array<int, 4>{two.plan[1][3][0], two.plan[1][3][1], two.plan[1][3][2], two.plan[1][3][3]}),
              (std::array<int, 4>{2880, 0, 0, 0}));

    TempProgramFolder pf;
    projgen::WriteHouse(t, pf.dataPath());
    CgModel m;
    CgPlanLoad(m, pf.dataPath(), QStringLiteral("TEST01"), QStringLiteral("/app/"));
    EXPECT_EQ(m.planNext[1], 4 * 5 + 1);
    EXPECT_EQ(m.roomNext[1], 4 * 2 + 1);
    EXPECT_EQ(m.cgPartCount[1], 4);

    // The growth benchmarks' 16-fold houses stay within the plan's range.
    for (const char* name : {"full_house.txt", "three_floor.txt"}) {
        QFile big(SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(name)));
        ASSERT_TRUE(big.open(QIODevice::ReadOnly));
        const projgen::House b = projgen::ParseHouse(QString::fromUtf8(big.readAll()));
        EXPECT_EQ(ErrorOf([&] { projgen::TileHouse(b, 4, 4); }), 0) << name;
    }
}
