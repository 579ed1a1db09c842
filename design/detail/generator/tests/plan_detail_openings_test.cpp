// A new plan detail of a house with every opening kind inside and outside,
// every column kind, a waist wall and a bay window: the detail table equals
// a fixture, and an independent decoder of the saved drawing finds every
// line near its element and the two shutter boxes mirrored.
#include "design/detail/generator/form_hsnew.h"
#include "design/detail/generator/hs_kinds.h"
#include "design/detail/generator/plan_detail_new.h"
#include "design/detail/generator/tests/plan_detail_run.h"

#include "base/testing/test_support.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/plan_file.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"

#include "tools/projgen/house_gen.h"

#include <QtCore/QProcess>

namespace design::testing {
namespace {

// Floor 1: a 洋室, a 和室 and a 押入 side by side; exterior openings of
// each kind (entered with the outside on their left), interior ones between
// the rooms, every column kind in the 洋室, a waist wall, and a bay window on
// the north wall (two waist walls across its opening, two side walls, a
// sliding window with a shutter box and a fixed window). Floors 2 and 3: one
// room with a sliding window whose shutter box lies beyond one end and
// beyond the other.
struct OpeningsHouse {
    struct E {
        int f, x1, y1, x2, y2, kind, f6, f7, f8;
    };
    static std::vector<E> Elements() {
        return {
            // North wall and the bay window.
            {1, 0, 0, 960, 0, 1, 0, 0, 0},
            {1, 960, 0, 1920, 0, 318, 0, 0, 0},
            {1, 1920, 0, 2880, 0, 318, 0, 0, 0},
            {1, 960, 0, 960, -480, 301, 0, 0, 0},
            {1, 960, -480, 2400, -480, 302, 5, 1800, 2000},
            {1, 2400, -480, 2880, -480, 306, 0, 900, 1800},
            {1, 2880, -480, 2880, 0, 301, 0, 0, 0},
            {1, 2880, 0, 4800, 0, 1, 0, 0, 0},
            {1, 4800, 0, 5760, 0, 4, 20000, 2000, 2000},  // double door
            // West wall: an exterior door.
            {1, 0, 0, 0, 960, 1, 0, 0, 0},
            {1, 0, 1920, 0, 960, 4, 0, 2000, 2000},
            {1, 0, 1920, 0, 2880, 1, 0, 0, 0},
            // South wall: sliding window with a shutter box, fixed window,
            // single sliding door, sliding window with a grille.
            {1, 0, 2880, 960, 2880, 1, 0, 0, 0},
            {1, 2880, 2880, 960, 2880, 2, 6, 1800, 2000},
            {1, 3840, 2880, 2880, 2880, 6, 0, 900, 1800},
            {1, 4800, 2880, 3840, 2880, 5, 0, 2000, 2000},
            {1, 5760, 2880, 4800, 2880, 2, 2004, 1000, 1800},
            // East wall: shutter, folding door.
            {1, 5760, 0, 5760, 960, 7, 0, 0, 0},
            {1, 5760, 960, 5760, 1920, 11, 0, 0, 0},
            {1, 5760, 1920, 5760, 2880, 1, 0, 0, 0},
            // Between 洋室 and 和室: wall, three-panel sliding door, hanging wall.
            {1, 2880, 0, 2880, 960, 1, 0, 0, 0},
            {1, 2880, 960, 2880, 1920, 2, 3000, 0, 0},
            {1, 2880, 1920, 2880, 2880, 8, 0, 0, 0},
            // Between 和室 and 押入: hinged door, single sliding door, folding door.
            {1, 4800, 0, 4800, 960, 4, 0, 0, 0},
            {1, 4800, 960, 4800, 1920, 5, 0, 0, 0},
            {1, 4800, 1920, 4800, 2880, 11, 10000, 0, 0},
            // A waist wall and the columns in the 洋室.
            {1, 1440, 480, 2400, 480, 18, 0, 0, 0},
            {1, 1440, 1440, 0, 0, 3, 0, 0, 0},
            {1, 1920, 1440, 5000, 8660, 3, 0, 0, 0},
            {1, 480, 1440, 0, 0, 9, 0, 0, 0},
            {1, 720, 1440, 0, 0, 10, 0, 0, 0},
            {1, 2400, 1440, 0, 0, 17, 250, 250, 0},
            {1, 480, 2400, 0, 0, 12, 200, 150, 0},
            {1, 960, 2400, 0, 0, 13, 200, 150, 0},
            {1, 1440, 2400, 0, 0, 14, 150, 150, 0},
            {1, 1920, 2400, 0, 0, 15, 200, 200, 0},
            {1, 2400, 2400, 0, 0, 16, 300, 300, 0},
            // Floors 2 and 3.
            {2, 0, 0, 480, 0, 1, 0, 0, 0},
            {2, 480, 0, 1440, 0, 2, 5, 1800, 2000},
            {2, 1440, 0, 1920, 0, 1, 0, 0, 0},
            {2, 1920, 0, 1920, 960, 1, 0, 0, 0},
            {2, 1920, 960, 0, 960, 1, 0, 0, 0},
            {2, 0, 960, 0, 0, 1, 0, 0, 0},
            {3, 0, 0, 480, 0, 1, 0, 0, 0},
            {3, 480, 0, 1440, 0, 2, 6, 1800, 2000},
            {3, 1440, 0, 1920, 0, 1, 0, 0, 0},
            {3, 1920, 0, 1920, 960, 1, 0, 0, 0},
            {3, 1920, 960, 0, 960, 1, 0, 0, 0},
            {3, 0, 960, 0, 0, 1, 0, 0, 0},
        };
    }
    struct R {
        int f, x1, y1, x2, y2, type;
    };
    static std::vector<R> Rooms() {
        return {{1, 0, 0, 2880, 2880, 3},
                {1, 2880, 0, 4800, 2880, 2},
                {1, 4800, 0, 5760, 2880, 1},
                {2, 0, 0, 1920, 960, 3},
                {3, 0, 0, 1920, 960, 3}};
    }
    static void Write(const QString& path) {
        ShapePlanTables();
        EmptyPlanCounters();
        for (const E& e : Elements()) PutPlanElement(e.f, {e.x1, e.y1, e.x2, e.y2, e.kind, e.f6, e.f7, e.f8});
        for (const R& r : Rooms()) PutRoom(r.f, {r.x1, r.y1, r.x2, r.y2, r.type});
        WritePlan(path, 3);
    }
};

class PlanDetailOpenings : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HS2")));
        OpeningsHouse::Write(folder.dataPath() + QStringLiteral("HS2.M1"));
    }
    void TearDown() override {
        CloseConfirmed = 1;
        ShellTest::TearDown();
    }
};

TEST_F(PlanDetailOpenings, EveryKindDetailedAndCheckedByAnIndependentDecoder) {
    boxes.answer(platform::MsgResult::No);  // "記号取り込みしますか？"
    main->Fmenu111_Click();
    ASSERT_EQ(EditMode, 20);
    ASSERT_FALSE(plan_detail::CreationWindow());

    ExpectListingMatches(QStringLiteral("plan_detail_openings.txt"));

    boxes.answer(platform::MsgResult::Yes);  // "保存確認"
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    const QString out = RunDecoder(QStringLiteral("check_plan_detail_openings.py"),
                                   folder.dataPath() + QStringLiteral("HS2.M1"), folder.dataPath() + QStringLiteral("HS2.HS"));
    EXPECT_TRUE(out.contains(QStringLiteral("shutter boxes: 18 lines mirror"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("floor 1: "))) << out.toStdString();
}

TEST_F(PlanDetailOpenings, BayLinesPastTheFloorsCapacityAreToldOnce) {
    // Bay-window lines beyond 5000 a floor: the capacity message once, the
    // floor keeps 5000 lines.
    boxes.answer(platform::MsgResult::No);
    plan_detail::HsBayDetail = [](plan_detail::HsBayTable&, int, const plan_detail::HsStoreFn& store) {
        for (int i = 0; i < 5200; ++i) store(2, 0, 0, 100, 0, 1);
    };
    main->Fmenu111_Click();
    plan_detail::InstallHsKindRoutines();
    QStringList texts;
    for (const auto& b : boxes.shown()) texts << b.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("記号取り込みしますか？"),
                                  QStringLiteral("2階の平面詳細図の要素数が上限（5000）を超えました。\n"
                                                 "超えた分の線は作図されません。")}));
    EXPECT_EQ(FaceNext(2), 5001);
    EXPECT_EQ(EditMode, 20);
}

}  // namespace
}  // namespace design::testing

namespace design::testing {
namespace {

class PlanDetailObliqueWall : public ShellTest {
protected:
    void TearDown() override {
        CloseConfirmed = 1;
        ShellTest::TearDown();
    }
    // The detail table of a new plan detail of the generated house `file`,
    // its lines sorted.
    QStringList Detail(const QString& file, const QString& code) {
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + file),
                                 folder.dataPath());
        EXPECT_NO_FATAL_FAILURE(StartWithProject(code));
        boxes.answer(platform::MsgResult::No);  // "記号取り込みしますか？"
        main->Fmenu111_Click();
        EXPECT_EQ(EditMode, 20);
        QStringList lines = Listing().split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        CloseConfirmed = 1;
        main.reset();
        return lines;
    }
};

// tools/projgen/houses/oblique_corner.txt and oblique_corner_split.txt: the
// corner cut at 45 degrees with a window on the cut, the cut drawn whole
// through the window or in two pieces beside it. The new plan detail holds
// the same records for both: the cut drawn as its stretches beside the
// window, no faces or studs across it.
TEST_F(PlanDetailObliqueWall, DrawnThroughItsWindowAsTheSplitOne) {
    const QStringList through = Detail(QStringLiteral("oblique_corner.txt"), QStringLiteral("OBLQ01"));
    const QStringList split = Detail(QStringLiteral("oblique_corner_split.txt"), QStringLiteral("OBLQ02"));
    ASSERT_GT(through.size(), 50);
    for (const QString& l : through)
        if (!split.contains(l)) ADD_FAILURE() << "drawn through only: " << l.toStdString();
    for (const QString& l : split)
        if (!through.contains(l)) ADD_FAILURE() << "split only: " << l.toStdString();
}

}  // namespace
}  // namespace design::testing
