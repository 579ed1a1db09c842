#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdlib>
#include <vector>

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
    // Written on the lattice of hand entry: the description's points moved by (320, 390).
    EXPECT_EQ(m.RoomTable(3, 1, 2), 3840 + projgen::HandLatticeX);
    EXPECT_EQ(m.roofCounters[0], 5);
    EXPECT_EQ(m.RoofOutline(4, 2), 4320 + projgen::HandLatticeX);
    EXPECT_EQ(m.cgPartCount[1], 1);
    EXPECT_EQ(m.CgPartNames(1, 1), QStringLiteral("/app/CG部品/外壁/壁01-3.bmp"));
    const shared::IndexPage page = shared::IdxList(pf.dataPath(), 0);
    ASSERT_EQ(page.count, 1);
    EXPECT_EQ(page.rows[0].code.trimmed(), QStringLiteral("TEST01"));
    EXPECT_EQ(page.rows[0].cg3dMarks[0], QStringLiteral("★"));
    EXPECT_EQ(page.rows[0].cg3dMarks[1], QStringLiteral("★"));
    EXPECT_TRUE(page.rows[0].cg3dMarks[2].isEmpty());
}

// A written house lies on the lattice of a plan entered by hand: every point
// is moved by (320, 390) plan units, the module points then agree with those
// of the hand-entered house (design/shell/tests/fixtures/new_user_house) modulo
// a module, a stair tread's coded corners keep their signs, and "place 0 0"
// keeps the description's own points.
TEST(ProjgenFiles, WrittenHousesLieOnTheLatticeOfHandEntry) {
    const QString text = QStringLiteral(
        "code AB\n"
        "wall 0 0 960 0\n"
        "plan 480 960 0 0 3\n"
        "room 0 0 960 960 5\n"
        "room 960 10960 -11040 -10960 -11040 -11920 -10960 11920\n"
        "outline -480 -480 0 1440 -480 0 1 1 0\n"
        "part 2 0 0 960 0 1820 25 2000 2000 \"\"\n");
    struct Case {
        const char* place;
        int dx, dy;
    } cases[] = {{"", 320, 390}, {"place 0 0\n", 0, 0}, {"place 480 -480\n", 480, -480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        TempProgramFolder pf;
        projgen::WriteHouse(projgen::ParseHouse(text + QString::fromLatin1(c.place)), pf.dataPath());
        CgModel m;
        CgPlanLoad(m, pf.dataPath(), QStringLiteral("AB"), QStringLiteral("/app/"));
        const auto words = [](auto&& at, int first, int last) {
            std::vector<int> v;
            for (int k = first; k <= last; ++k) v.push_back(at(k));
            return v;
        };
        EXPECT_EQ(words([&](int k) { return m.PlanElementTable(k, 1, 1); }, 1, 5),
                  (std::vector<int>{c.dx, c.dy, 960 + c.dx, c.dy, 1}));
        EXPECT_EQ(words([&](int k) { return m.PlanElementTable(k, 1, 2); }, 1, 5),
                  (std::vector<int>{480 + c.dx, 960 + c.dy, 0, 0, 3}));
        EXPECT_EQ(words([&](int k) { return m.RoomTable(k, 1, 1); }, 1, 5),
                  (std::vector<int>{c.dx, c.dy, 960 + c.dx, 960 + c.dy, 5}));
        EXPECT_EQ(words([&](int k) { return m.RoomTable(k, 1, 2); }, 1, 8),
                  (std::vector<int>{960 + c.dx, 10960 + c.dy, -(11040 + c.dx), -(10960 + c.dy), -(11040 + c.dx),
                                    -(11920 + c.dy), -(10960 + c.dx), 11920 + c.dy}));
        EXPECT_EQ(words([&](int k) { return m.RoofOutline(k, 1); }, 1, 5),
                  (std::vector<int>{-480 + c.dx, -480 + c.dy, 0, 1440 + c.dx, -480 + c.dy}));
        EXPECT_FLOAT_EQ(m.CgPartTable(1, 1, 1), float(c.dx));
        EXPECT_FLOAT_EQ(m.CgPartTable(2, 1, 1), float(c.dy));
        EXPECT_FLOAT_EQ(m.CgPartTable(3, 1, 1), float(960 + c.dx));
    }
    // The module points of the hand-entered house: its first wall.
    TempProgramFolder pf;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(pf.dataPath()));
    CgModel hand;
    CgPlanLoad(hand, pf.dataPath(), QStringLiteral("HOUSE1"), QStringLiteral("/app/"));
    const int hx = hand.PlanElementTable(1, 1, 1), hy = hand.PlanElementTable(2, 1, 1);
    EXPECT_EQ(((hx % 480) + 480) % 480, projgen::HandLatticeX) << hx;
    EXPECT_EQ(((hy % 480) + 480) % 480, projgen::HandLatticeY) << hy;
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
