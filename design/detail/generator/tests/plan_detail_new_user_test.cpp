// The plan detail of the house a new user entered by clicks (HOUSE1: walls
// drawn through their openings, plain columns stored without a size, floor-2
// windows never set): generated, saved, and every column square, wall band
// and opening checked by an independent decoder against values worked by hand.
#include "design/detail/generator/form_hsnew.h"
#include "design/detail/generator/plan_detail_new.h"
#include "design/detail/generator/tests/plan_detail_run.h"
#include "design/detail/generator/hs_gen.h"
#include "design/detail/generator/hs_work.h"
#include "design/project/zumen_load.h"
#include "base/run_error.h"

#include "base/testing/test_support.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace design::testing {
namespace {

class PlanDetailNewUser : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HOUSE1")));
    }
    void TearDown() override {
        CloseConfirmed = 1;
        ShellTest::TearDown();
    }
};

TEST_F(PlanDetailNewUser, ColumnsWallsAndOpeningsAsWorkedByHand) {
    boxes.answer(platform::MsgResult::No);  // "記号取り込みしますか？"
    main->Fmenu111_Click();
    ASSERT_EQ(EditMode, 20);
    ASSERT_FALSE(plan_detail::CreationWindow());
    // t = 105 x 48 / 1820 = 2.769 canvas units, 27.69 tenths; 45 mm = 23.74.
    // Floor 2, north wall (-1120, 1350)-(800, 1350) drawn through the window
    // (-640, 1350)-(320, 1350): its faces at 1350 -+ 27.69 stop at the
    // window, its one stud on each stretch at 24 units from the stretch's
    // start; the plain column at (-1120, 1350) is the square -+ 27.69.
    const QString list = Listing();
    for (const char* line : {"2 -1120 1378 -640 1378 1", "2 -1120 1322 -640 1322 1", "2 320 1378 800 1378 1",
                             "2 320 1322 800 1322 1", "2 -892 1322 -892 1378 1", "2 548 1322 548 1378 1",
                             "2 -1148 1322 -1092 1378 6", "2 -1148 1322 -1092 1378 1", "2 -1148 1378 -1092 1322 1",
                             // the window's posts, 27.69 to 51.43 in from its ends
                             "2 -612 1322 -589 1322 1", "2 269 1378 292 1378 1"})
        EXPECT_TRUE(list.contains(QString::fromLatin1(line) + u'\n')) << line;
    for (const char* line : {"2 -1120 1378 800 1378 1", "2 -412 1322 -412 1378 1"})
        EXPECT_FALSE(list.contains(QString::fromLatin1(line) + u'\n')) << line;

    boxes.answer(platform::MsgResult::Yes);  // "保存確認"
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    const QString out = RunDecoder(QStringLiteral("check_plan_detail_new_user.py"),
                                   folder.dataPath() + QStringLiteral("HOUSE1.M1"),
                                   folder.dataPath() + QStringLiteral("HOUSE1.HS"));
    EXPECT_EQ(out, QStringLiteral("floor 1: 13 columns, 8 openings with posts, 17 walls\n"
                                  "floor 2: 6 columns, 3 openings with posts, 7 walls\n"
                                  "floor 3: 0 columns, 0 openings with posts, 0 walls\n"));
}

// The house's plan as the user entered it, and the same plan with every wall
// drawn through openings stored instead as the stretches beside them (the
// first stretch in the wall's own slot, the others appended): the generator
// gives both the same detail lines, so every opening detail (sliding, hinged,
// entrance, the floor-2 windows never set) and every wall stretch is drawn as
// on walls that stop at their openings.
TEST_F(PlanDetailNewUser, WallsThroughTheirOpeningsDetailAsWallsSplitAtThem) {
    DrawingKind = 0;
    ZumenLoad();
    const plan_detail::HsPlan entered = plan_detail::CopyDesignPlan();
    plan_detail::HsPlan split = entered;
    int splitWalls = 0;
    for (int f = 1; f <= split.floors; ++f) {
        const int n = entered.elemCount(f);
        for (int i = 1; i < n; ++i) {
            const int f5 = entered.e(5, f, i);
            if (f5 % 100 != 1 || f5 / 100 == 3) continue;
            const auto pieces = plan_detail::WallPieces(entered, f, i);
            if (pieces.size() < 2) continue;
            ++splitWalls;
            for (size_t p = 0; p < pieces.size(); ++p) {
                int slot = i;
                if (p > 0) {
                    slot = split.elemCount(f);
                    split.elemNext(1, f) = static_cast<int16_t>(slot + 1);
                    for (int k = 5; k <= 9; ++k) split.e(k, f, slot) = entered.e(k, f, i);
                }
                split.e(1, f, slot) = pieces[p].x1;
                split.e(2, f, slot) = pieces[p].y1;
                split.e(3, f, slot) = pieces[p].x2;
                split.e(4, f, slot) = pieces[p].y2;
            }
        }
    }
    ASSERT_GE(splitWalls, 8);  // the outer walls of both floors and the floor-1 partitions with doors

    const auto lines = [](const plan_detail::HsPlan& plan) {
        plan_detail::HsWorkFiles files;
        plan_detail::HsGenerator gen(plan, files);
        base::Trap trap;
        EXPECT_TRUE(gen.run(trap));
        QStringList out = QString::fromLatin1(files.hxs().bytes()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        out.sort();
        return out;
    };
    const QStringList a = lines(entered), b = lines(split);
    EXPECT_GT(a.size(), 900);
    EXPECT_EQ(a.join(u'\n').toStdString(), b.join(u'\n').toStdString());
}

// The l-shaped house (HOUSE2) as its user entered it: the LDK's bay window
// is one 出窓２枚戸 sash (kind 302) placed on the east wall at x 2960 from
// y 1350 to 2310, the wall drawn whole through it, with no bay waist wall
// and no bay side walls. No bay window gathers the sash, so it is detailed
// as the sliding window it is: the wall's faces (2960 -+ 27.69) stop at its
// ends, the sash is drawn between them, and the whole detail is the same as
// with the sash stored as an ordinary sliding window (kind 2).
class PlanDetailLShaped : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(testing_support::CopyLShapedHouse(folder.dataPath()));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HOUSE2")));
    }
    void TearDown() override {
        CloseConfirmed = 1;
        ShellTest::TearDown();
    }
};

TEST_F(PlanDetailLShaped, ABaySashAloneOnAWallIsDetailedAsASlidingWindow) {
    DrawingKind = 0;
    ZumenLoad();
    const plan_detail::HsPlan entered = plan_detail::CopyDesignPlan();
    int sash = 0;
    for (int i = 1; i < entered.elemCount(1); ++i)
        if (entered.e(5, 1, i) == 302) sash = i;
    ASSERT_NE(sash, 0);
    ASSERT_EQ(entered.e(1, 1, sash), 2960);
    ASSERT_EQ(entered.e(2, 1, sash), 1350);
    ASSERT_EQ(entered.e(4, 1, sash), 2310);
    plan_detail::HsPlan plain = entered;
    plain.e(5, 1, sash) = 2;

    // The detail lines (floor, x1, y1, x2, y2, kind) of a plan, sorted.
    const auto lines = [](const plan_detail::HsPlan& plan) {
        plan_detail::HsWorkFiles files;
        plan_detail::HsGenerator gen(plan, files);
        base::Trap trap;
        EXPECT_TRUE(gen.run(trap));
        std::vector<std::array<int, 6>> out;
        for (const QString& line : QString::fromLatin1(files.hxs().bytes()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QStringList v = line.split(u',');
            if (v.size() != 6) continue;
            std::array<int, 6> r{};
            for (int k = 0; k < 6; ++k) r[size_t(k)] = v[k].trimmed().toInt();
            out.push_back(r);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto a = lines(entered);
    EXPECT_GT(a.size(), 900u);
    EXPECT_TRUE(a == lines(plain)) << "the bay sash alone is not detailed as a sliding window";
    // Floor 1 along the east wall: no face line of the wall (x 2932 or 2988)
    // runs past the sash's middle (y 1830), and the sash's frame and panels
    // run along the wall between its ends.
    int across = 0, inside = 0;
    for (const auto& [f, x1, y1, x2, y2, kind] : a) {
        if (f != 1 || kind >= 1000) continue;
        const bool onLine = std::abs(x1 - 2960) <= 56 && std::abs(x2 - 2960) <= 56;
        if (onLine && x1 == x2 && (x1 == 2932 || x1 == 2988) && std::min(y1, y2) < 1830 && std::max(y1, y2) > 1830)
            ++across;
        // The frame and panels of the sash: long lines along the wall,
        // between its ends, off the wall's faces.
        if (onLine && x1 == x2 && x1 != 2932 && x1 != 2988 && std::min(y1, y2) >= 1350 && std::max(y1, y2) <= 2310 &&
            std::abs(y2 - y1) >= 300)
            ++inside;
    }
    EXPECT_EQ(across, 0) << "the wall's faces run through the sash";
    EXPECT_GE(inside, 4) << "the sash is not drawn";
}

}  // namespace
}  // namespace design::testing
