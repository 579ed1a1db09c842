// The roof framing member store, its compaction, the collinear overlap and
// the beam merge.
#include "platform/msgbox.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// Each test starts on a newly allocated table, so slots count from 1 and the expected rows can be
// written out in full.
class RoofFraming : public ::testing::Test {
protected:
    void SetUp() override { AllocateTable(StructTable::RoofFraming); }
    static int add(int floor, int x1, int y1, int x2, int y2, int kind = 1, int h = 0) {
        // The leading 0 fills index 0, so the values land at 1 to 7, the indexes rows() reads.
        return KoyaStorePlain(floor, {0, x1, y1, x2, y2, kind, h, 0});
    }
    static QStringList rows(int floor) {
        QStringList out;
        // RoofFramingCount is the next free slot, one above the last member, so the loop stops
        // before it; an empty floor has count 1 and gives no rows.
        for (int i = 1; i < RoofFramingCount(floor); ++i) {
            QStringList v;
            for (int k = 1; k <= 7; ++k) v << QString::number(RoofFramingTable(floor, k, i));
            out << v.join(' ');
        }
        return out;
    }
};

}  // namespace

TEST_F(RoofFraming, PickCoordinatesRoundHalfToEven) {
    // Coordinates become tenths: 12.25 gives 122.5 and 12.35 gives 123.5, and both halves go to
    // the even neighbour, 122 and 124.
    EXPECT_EQ(KoyaPlanCoord(12.25f), 122);
    EXPECT_EQ(KoyaPlanCoord(12.35f), 124);
    EXPECT_EQ(KoyaPlanCoord(-3.05f), -30);
}

TEST_F(RoofFraming, OrderedStorePutsTheSmallerEndFirst) {
    EXPECT_EQ(KoyaStoreOrdered(1, {0, 1920, 960, 0, 960, 1, 0, 0}), 1);
    // With equal x the smaller y decides the order; the plain store below keeps its ends as given.
    EXPECT_EQ(KoyaStoreOrdered(1, {0, 960, 1920, 960, 0, 1, 0, 0}), 2);
    EXPECT_EQ(KoyaStorePlain(1, {0, 500, 300, 0, 0, 8, 0, 0}), 3);
    EXPECT_EQ(rows(1), (QStringList{"0 960 1920 960 1 0 0", "960 0 960 1920 1 0 0", "500 300 0 0 8 0 0"}));
}

TEST_F(RoofFraming, FullFloorIsCompactedOrRefused) {
    // Each x1 equals its slot number, so a shift by compaction shows up directly.
    for (int i = 1; i <= RoofFramingCapacity; ++i) add(2, i, 0, i, 10);
    ASSERT_EQ(RoofFramingCount(2), 3001);
    // Kind 0 marks slot 17 as emptied. The next store finds the floor full, packs that slot away
    // and puts its member in slot 3000.
    RoofFramingTable(2, 5, 17) = 0;
    EXPECT_EQ(add(2, 5, 5, 6, 6, 9), 3000);
    EXPECT_EQ(RoofFramingTable(2, 1, 17), 18);  // members moved down in order
    EXPECT_EQ(RoofFramingTable(2, 1, 2999), 3000);
    EXPECT_EQ(RoofFramingCount(2), 3001);
    // No emptied slot is left to reclaim, so the store returns 0 and leaves the count and the last
    // member as they were.
    EXPECT_EQ(add(2, 7, 7, 8, 8), 0);
    EXPECT_EQ(RoofFramingCount(2), 3001);
    EXPECT_EQ(RoofFramingTable(2, 1, 3000), 5);
}

TEST_F(RoofFraming, CapacityMessage) {
    platform::ScriptedMsgBoxes script;
    script.answer(platform::MsgResult::OK);
    KoyaCapacityMessage();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("データの最大容量に達しました｡保存して終って下さい｡"));
    EXPECT_EQ(script.beeps(), 1);
}

TEST_F(RoofFraming, CollinearOverlapCases) {
    struct Case {
        Segment c, m;
        int code;
        Segment out, second;
    } cases[] = {
        {{0, 0, 960, 0}, {480, 0, 1920, 0}, 1, {960, 0, 1920, 0}, {}},
        {{960, 0, 1440, 0}, {0, 0, 1920, 0}, 2, {0, 0, 960, 0}, {1440, 0, 1920, 0}},
        {{0, 0, 1920, 0}, {500, 0, 900, 0}, 0, {500, 0, 900, 0}, {}},
        {{0, 0, 965, 0}, {960, 0, 1920, 0}, 1, {960, 0, 1920, 0}, {}},
        {{0, 0, 1920, 0}, {1920, 0, 960, 0}, 0, {960, 0, 1920, 0}, {}},  // common end, swapped into order
        {{5, 0, 5, 960}, {0, 480, 4, 1920}, 3, {0, 480, 4, 1920}, {}},   // not on one line
        {{0, 0, 0, 960}, {0, 1920, 0, 480}, 1, {0, 960, 0, 1920}, {}},   // vertical, along y
        {{0, 3, 1920, 3}, {0, 0, 1920, 0}, 3, {0, 0, 1920, 0}, {}},      // parallel apart
        {{0, 0, 960, 960}, {480, 480, 1920, 1920}, 1, {960, 960, 1920, 1920}, {}},
        {{2000, 0, 3000, 0}, {0, 0, 1920, 0}, 1, {0, 0, 1920, 0}, {}},
    };
    // The first segment cuts the second. Code 0 means it is wholly covered, 1 that one piece
    // remains (or all of it, when they lie apart), 2 that two pieces remain and 3 that they are
    // not on one line. An overlap of 5 units, 960 to 965, cuts nothing.
    for (const Case& k : cases) {
        const OverlapResult r = CollinearOverlap(k.c, k.m);
        SCOPED_TRACE(testing::Message() << k.m.x1 << "," << k.m.y1 << "-" << k.m.x2 << "," << k.m.y2);
        EXPECT_EQ(r.code, k.code);
        EXPECT_EQ((std::array{r.m.x1, r.m.y1, r.m.x2, r.m.y2}), (std::array{k.out.x1, k.out.y1, k.out.x2, k.out.y2}));
        if (k.code == 2) {
            EXPECT_EQ((std::array{r.second.x1, r.second.y1, r.second.x2, r.second.y2}),
                      (std::array{k.second.x1, k.second.y1, k.second.x2, k.second.y2}));
        }
    }
}

TEST_F(RoofFraming, BeamMergeCutsOnlyUnsizedBeams) {
    add(1, 960, 0, 1440, 0, 1, 3);   // sized
    add(1, 0, 0, 1920, 0);           // split around it
    add(1, 0, 960, 1920, 960, 1, 2); // sized
    add(1, 500, 960, 900, 960);      // deleted
    add(1, 0, 960, 1920, 960, 9);    // a line: never cut
    add(1, 0, 480, 960, 480);        // two unsized beams: untouched
    add(1, 0, 480, 960, 480);
    add(2, 0, 0, 960, 0, 1, 1);
    add(2, 480, 0, 1920, 0);
    RoofFramingTable(2, 5, 3) = 0;   // an emptied slot is packed away
    // The count is set by hand so that the emptied slot 3 lies within the floor's used range.
    RoofFramingCount(2) = 4;
    CurrentFloor = 2;
    EXPECT_TRUE(BeamMerge(2));
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_EQ(rows(1), (QStringList{"960 0 1440 0 1 3 0", "0 0 960 0 1 0 0", "0 960 1920 960 1 2 0",
                                    "0 960 1920 960 9 0 0", "0 480 960 480 1 0 0", "0 480 960 480 1 0 0",
                                    "1440 0 1920 0 1 0 0"}));
    EXPECT_EQ(rows(2), (QStringList{"0 0 960 0 1 1 0", "960 0 1920 0 1 0 0"}));
    // The split adds an eighth slot and the deletion packs one away, so slot 8 must end with kind
    // 0.
    EXPECT_EQ(RoofFramingTable(1, 5, 8), 0);
}
