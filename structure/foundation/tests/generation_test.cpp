// Generation of the foundation plan from floor 1 of the plan tables.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/foundation/kiso.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

using namespace structure;

namespace {

class FoundationGen : public ::testing::Test {
protected:
    void SetUp() override {
        AllocatePlanTables();
        AllocateTable(StructTable::Foundation);
        ModuleSize = 1820;
        KisoDrawSink = nullptr;
    }
    static void element(std::array<int, 7> f) {
        const int n = PlanElementCount(1);
        for (int k = 1; k <= 7; ++k) PlanElementTable(k, 1, n) = static_cast<int16_t>(f[k - 1]);
        PlanElementCount(1) = static_cast<int16_t>(n + 1);
    }
    static void room(int x1, int y1, int x2, int y2, int type, int code = 1) {
        const int n = RoomCount(1);
        const int v[8] = {x1, y1, x2, y2, type, 0, 0, code};
        for (int k = 1; k <= 8; ++k) RoomTable(k, 1, n) = static_cast<int16_t>(v[k - 1]);
        RoomCount(1) = static_cast<int16_t>(n + 1);
    }
    static QStringList gen() {
        StructToolCode.code = 99;
        KisoCmd();
        QStringList out;
        for (int i = 1; i <= FoundationLast() - 1; ++i) {
            QStringList v;
            for (int f = 1; f <= 5; ++f) v << QString::number(FoundationTable(f, i));
            out << v.join(' ');
        }
        return out;
    }
};

}  // namespace

TEST_F(FoundationGen, WallsColumnsAndOpenings) {
    EXPECT_TRUE(gen().isEmpty());
    EXPECT_EQ(FoundationCount, 1.0f);
    element({1000, 500, 200, 500, 1, 0, 0});
    EXPECT_EQ(gen(), QStringList{"200 500 1000 500 1"});
    SetUp();
    element({0, 960, 1920, 960, 1, 0, 0});
    element({960, 960, 0, 0, 3, 0, 0});   // a column in the wall
    element({3000, 3000, 0, 0, 13, 0, 0});  // a free-standing column
    EXPECT_EQ(gen(), (QStringList{"0 960 1920 960 1", "3000 3000 3000 3000 3"}));
    struct Case {
        std::array<int, 7> f;
        QStringList out;
    } cases[] = {
        {{0, 0, 1399, 0, 8, 0, 0}, {}},
        {{0, 0, 1400, 0, 8, 0, 0}, {"0 0 480 0 1", "920 0 1400 0 1"}},
        {{0, 0, 2880, 0, 4, 0, 1}, {"0 0 480 0 1", "2400 0 2880 0 1"}},
        {{0, 0, 960, 0, 6, 80, 2}, {}},
        {{0, 0, 960, 0, 6, 79, 2}, {"0 0 960 0 1"}},
        {{0, 0, 2880, 0, 2, 10000, 1}, {}},
        {{0, 0, 960, 0, 301, 0, 0}, {}},        // a bay window's part
        {{0, 0, 960, 0, 318, 0, 0}, {"0 0 960 0 1"}},  // its wall
        {{0, 0, 960, 0, 7, 0, 0}, {}},
        // Never set: a window, its footing along it.
        {{0, 0, 2880, 0, 4, 0, 0}, {"0 0 2880 0 1"}},
        {{0, 0, 2880, 0, 2, 0, 0}, {"0 0 2880 0 1"}},
        {{0, 0, 2880, 0, 11, 0, 0}, {"0 0 2880 0 1"}},
    };
    for (const Case& c : cases) {
        SetUp();
        element(c.f);
        EXPECT_EQ(gen(), c.out) << c.f[0] << " " << c.f[2] << " kind " << c.f[4];
    }
}

// A wall drawn through from corner to corner with a door placed on it gets
// the footings of the same wall entered in pieces beside the door: open
// under a floor-level doorway and an entrance door, whole under a window
// (whose own footing merges into it), a fixed window and a bay window's sash.
TEST_F(FoundationGen, WallDrawnThroughADoorwayStopsAtIt) {
    ProjectSettings(8) = 105;
    struct Case {
        const char* what;
        std::array<int, 7> opening;
        QStringList out;
    } cases[] = {
        {"sliding doorway", {960, 0, 1920, 0, 2, 2000, 2000}, {"0 0 960 0 1", "1920 0 2880 0 1"}},
        {"internal door", {960, 0, 1920, 0, 4, 1, -1800}, {"0 0 960 0 1", "1920 0 2880 0 1"}},
        {"entrance door", {960, 0, 1920, 0, 4, 1081, 1800}, {"0 0 960 0 1", "1920 0 2880 0 1"}},
        {"folding door", {960, 0, 1920, 0, 11, 0, 2000}, {"0 0 960 0 1", "1920 0 2880 0 1"}},
        // A garage's shutter: the car opening has neither footing nor sill.
        {"shutter", {960, 0, 1920, 0, 7, 0, 0}, {"0 0 960 0 1", "1920 0 2880 0 1"}},
        {"set shutter", {960, 0, 1920, 0, 7, 0, 2200}, {"0 0 960 0 1", "1920 0 2880 0 1"}},
        // An opening whose heights were never set is a window until they
        // are, whatever its kind: the footing runs on under it.
        {"unset sliding", {960, 0, 1920, 0, 2, 2000, 0}, {"0 0 2880 0 1"}},
        {"unset folding", {960, 0, 1920, 0, 11, 0, 0}, {"0 0 2880 0 1"}},
        {"unset hinged", {960, 0, 1920, 0, 4, 0, 0}, {"0 0 2880 0 1"}},
        {"window", {960, 0, 1920, 0, 2, 2002, 1800}, {"0 0 2880 0 1"}},
        {"deferred window", {960, 0, 1920, 0, 2, 12002, 1800}, {"0 0 2880 0 1"}},
        {"fixed window", {960, 0, 1920, 0, 6, 0, 0}, {"0 0 2880 0 1"}},
        // A bay window's sash alone is the window of its kind.
        {"bay window sash", {960, 0, 1920, 0, 302, 2101, 1800}, {"0 0 2880 0 1"}},
        // A door 1440 long gets its end pieces, which meet the wall's pieces.
        {"wide door", {480, 0, 1920, 0, 4, 1, -1800}, {"0 0 960 0 1", "1440 0 2880 0 1"}},
        // Off the wall's line by more than half its thickness: not in it.
        {"door beside the wall", {960, 60, 1920, 60, 4, 1, -1800}, {"0 0 2880 0 1"}},
    };
    for (const Case& c : cases) {
        SetUp();
        ProjectSettings(8) = 105;
        element({0, 0, 2880, 0, 1, 0, 0});
        element(c.opening);
        EXPECT_EQ(gen(), c.out) << c.what;
        // The same wall entered in pieces beside the opening.
        if (c.opening[1] != 0) continue;
        SetUp();
        ProjectSettings(8) = 105;
        element({0, 0, c.opening[0], 0, 1, 0, 0});
        element(c.opening);
        element({c.opening[2], 0, 2880, 0, 1, 0, 0});
        const QStringList split = gen();
        if (std::string(c.what) != "fixed window" && std::string(c.what) != "bay window sash")
            EXPECT_EQ(split, c.out) << c.what;
    }
}

TEST_F(FoundationGen, DeferredSlidingDoors) {
    element({1000, 1010, 1980, 1010, 1, 0, 0});
    element({2990, 990, 4000, 990, 1, 0, 0});
    element({2000, 1000, 2960, 1000, 2, 10000, 2});
    element({2010, 1010, 2970, 990, 2, 10000, 2});  // repeats the first within 50
    const QStringList out = gen();
    EXPECT_EQ(out, (QStringList{"1000 1010 1980 1010 1", "2990 990 4000 990 1", "1980 1010 2990 990 1"}));
}

TEST_F(FoundationGen, RoomsGridAndBath) {
    room(0, 0, 1920, 1440, 3);
    QStringList out = gen();
    ASSERT_EQ(out.size(), 20);  // 4 rows of 5, the repeated x = 1920 dropped
    EXPECT_EQ(out.first(), "0 0 0 0 4");
    EXPECT_EQ(out.last(), "1920 1440 1920 1440 4");
    SetUp();
    room(0, 0, 499, 1440, 3);
    room(0, 0, 960, 960, 5);
    room(0, 0, 960, 960, 6);
    room(0, 0, 960, 960, 18);
    room(0, 0, 960, 960, 19);
    room(0, 0, 960, 960, 3, 10000);  // triangular
    room(0, 0, 960, 960, 103);       // a stair drawing
    EXPECT_TRUE(gen().isEmpty());
    SetUp();
    room(0, 0, 960, 1440, 9);
    EXPECT_EQ(gen(), (QStringList{"0 0 960 0 1", "0 0 0 1440 1", "0 1440 960 1440 1", "960 0 960 1440 1"}));
    // Post stones stay off the wall footings already stored.
    SetUp();
    element({0, 0, 1920, 0, 1, 0, 0});
    room(0, 0, 1920, 960, 3);
    out = gen();
    EXPECT_EQ(out.first(), "0 0 1920 0 1");
    EXPECT_EQ(out.size(), 1 + 10);
    EXPECT_EQ(out[1], "0 480 0 480 4");
}

TEST_F(FoundationGen, StopsAtTheCapacityWithOneMessage) {
    for (int i = 0; i < 1100; ++i) element({i * 10, 0, i * 10, 0, 3, 0, 0});
    platform::ScriptedMsgBoxes boxes;
    StructToolCode.code = 99;
    KisoCmd();
    EXPECT_EQ(FoundationCount, 1000.0f);
    EXPECT_EQ(boxes.shown().size(), 1);
    // No tidy pass ran: the repeated points within 30 are still there.
    EXPECT_EQ(FoundationTable(5, 2), 3);
}

// The footings and points looked up in plan grids give the table going over
// every element gives: walls level, upright and slanting, columns on and off
// the walls, openings of every generated kind, post-stone rooms and rooms
// ringed with footings, places a little off the module so that stones and
// points fall just inside and just outside the footings' bands.
TEST_F(FoundationGen, LookedUpFootingsAgreeWithEveryElement) {
    testing_support::CaseRandom next{5u};
    const int kinds[] = {1, 1, 1, 18, 2, 4, 6, 11, 3, 12, 16, 17, 8, 101, 318};
    const int roomTypes[] = {1, 2, 3, 9, 10, 5, 19, 0};
    const auto table = [] {
        QStringList out;
        for (int i = 1; i <= FoundationLast() - 1; ++i) {
            QStringList v;
            for (int f = 1; f <= 5; ++f) v << QString::number(FoundationTable(f, i));
            out << v.join(' ');
        }
        return out;
    };
    int rows = 0;
    for (int round = 0; round < 25; ++round) {
        SetUp();
        const auto at = [&] { return 480 * next(0, 8) + (next(0, 3) == 0 ? next(-25, 25) : 0); };
        for (int e = 0; e < 50; ++e) {
            const int kind = kinds[next(0, int(std::size(kinds)) - 1)];
            const int x1 = at(), y1 = at();
            int x2 = at(), y2 = at();
            if (e % 3 == 0) x2 = x1 + next(-20, 20);
            if (e % 3 == 1) y2 = y1;
            element({x1, y1, x2, y2, kind, next(0, 1) * 10000 + next(0, 1) * 85, next(0, 2) * 1000 + next(0, 3)});
        }
        for (int r = 0; r < 6; ++r) {
            const int x1 = at(), y1 = at();
            room(x1, y1, x1 + 480 * next(1, 4) + next(-20, 20), y1 + 480 * next(1, 4), roomTypes[next(0, 7)]);
        }
        AllocateTable(StructTable::Foundation);
        KisoGen();
        const QStringList indexed = table();
        AllocateTable(StructTable::Foundation);
        KisoGen(true);
        const QStringList every = table();
        EXPECT_EQ(indexed, every) << round;
        rows += int(every.size());
    }
    EXPECT_GT(rows, 200);
}

// A deferred door's end snaps to a footing's end within 49, then on from
// there to a later footing's end within 49 of the new place (80 from where
// the door ended); looked up or tried against every footing, the same. Then
// the same wall row tiled, its ends meeting the next tile's.
TEST_F(FoundationGen, DeferredDoorSnapsOnFromWhereItWasMoved) {
    const auto run = [](bool everyPair) {
        AllocateTable(StructTable::Foundation);
        KisoGen(everyPair);
        QStringList out;
        for (int i = 1; i <= FoundationLast() - 1; ++i) {
            QStringList v;
            for (int f = 1; f <= 5; ++f) v << QString::number(FoundationTable(f, i));
            out << v.join(' ');
        }
        return out;
    };
    element({-1000, 0, 40, 0, 1, 0, 0});
    element({80, 0, 80, 960, 1, 0, 0});
    element({5, -600, 5, 0, 2, 10000, 2});
    const QStringList every = run(true);
    EXPECT_TRUE(every.contains("5 -600 80 0 1")) << every.join('|').toStdString();
    EXPECT_EQ(run(false), every);
    SetUp();
    for (int t = 0; t < 12; ++t) {
        const int x = 1000 * t;
        element({x - 1000, 0, x + 40, 0, 1, 0, 0});
        element({x + 80, 0, x + 80, 960, 1, 0, 0});
        element({x + 5, -600, x + 5, t % 2 ? 0 : 35, 2, 10000, 2});
        element({x + 940, 30, x + 120, 30, 2, 10000, 2});
    }
    EXPECT_EQ(run(false), run(true));
}

// A bay sash (出窓２枚戸, kind 302) placed alone, no bay waist wall gathering
// it, stands on the strip footing as the sliding window of its kind does: on
// a wall split at it, or at a corner, the footing runs on under it (it used
// to stop at the sash's ends). The sash of a bay window (its waist wall on
// the wall line, side walls, the sash out from the wall) gives nothing.
TEST_F(FoundationGen, ABaySashAloneStandsOnTheFootingAsItsKind) {
    const struct {
        const char* what;
        std::vector<std::array<int, 7>> walls;
        std::array<int, 4> sash;
        QStringList footings;
    } cases[] = {
        {"a wall split at it",
         {{0, 2880, 960, 2880, 1, 0, 0}, {1920, 2880, 3840, 2880, 1, 0, 0}},
         {960, 2880, 1920, 2880},
         {"0 2880 3840 2880 1"}},
        {"at a corner",
         {{0, 2880, 2880, 2880, 1, 0, 0}, {3840, 0, 3840, 2880, 1, 0, 0}},
         {2880, 2880, 3840, 2880},
         {"0 2880 3840 2880 1", "3840 0 3840 2880 1"}},
        {"a wall drawn through it",
         {{0, 2880, 3840, 2880, 1, 0, 0}},
         {960, 2880, 1920, 2880},
         {"0 2880 3840 2880 1"}},
        {"a bay window",
         {{0, 2880, 960, 2880, 1, 0, 0}, {1920, 2880, 3840, 2880, 1, 0, 0}, {960, 2880, 1920, 2880, 318, 0, 0},
          {1920, 2880, 1920, 3120, 301, 0, 0}, {960, 3120, 960, 2880, 301, 0, 0}},
         {1920, 3120, 960, 3120},
         {"0 2880 3840 2880 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int code : {302, 2}) {
            AllocatePlanTables();
            AllocateTable(StructTable::Foundation);
            for (const auto& w : c.walls) element(w);
            element({c.sash[0], c.sash[1], c.sash[2], c.sash[3], code, 2101, 1800});
            const QStringList got = gen();
            if (code == 302 || std::string(c.what) != "a bay window")
                EXPECT_EQ(got.join(" | ").toStdString(), c.footings.join(" | ").toStdString()) << code;
        }
    }
}
