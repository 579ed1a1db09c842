/*
 * Exercises CgPlanLoad by writing project files into a temporary folder, loading them into a
 * CgModel and comparing the model's tables and counters. RecordImage builds the binary images for
 * .M1 and .M2, while the .CGK part list is written as Shift-JIS text. Several tests plant stale
 * values in the model first, so that a check shows whether the load reset them or left them alone.
 * The last tests load a complete sample house.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "base/bytes.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "cg3d/shell/plan_load.h"

using namespace cg3d;
using testing_support::ErrorOf;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// A record file built record by record (1-based), 256 bytes each.
struct RecordImage {
    QByteArray bytes;
    void word(int record, int index, int16_t v) {
        // Growing to the end of the record, not just to the word, keeps the image a whole number
        // of records and zero-fills skipped ones: a first write to record 3 makes 768 bytes. The
        // index must stay below 128, or the write leaves its record.
        const int need = record * 256;
        if (bytes.size() < need) bytes.append(QByteArray(need - bytes.size(), '\0'));
        base::PutI16(bytes, (record - 1) * 256 + 2 * index, v);
    }
    // Element e (1..14), word k (1..9) of a record.
    void element(int record, int e, std::array<int16_t, 9> v) {
        // Elements lie nine words apart: element 5 fills words 36 to 44, and element 14 ends at
        // word 125, leaving the record's last two words unused.
        for (int k = 0; k < 9; ++k) word(record, 9 * (e - 1) + k, v[k]);
    }
};

struct PlanFixture {
    TempProgramFolder pf;
    QString data() const { return pf.dataPath(); }
    QString file(const char* ext) const { return data() + QStringLiteral("AB12") + QLatin1String(ext); }
};

}  // namespace

TEST(CgPlanLoadReader, MissingDataFolderChangesNothing) {
    PlanFixture f;
    CgModel m;
    // An empty floor's counter is 1, so finding this 7 again shows that the error came before the
    // counter was reset.
    m.planNext[1] = 7;
    EXPECT_EQ(ErrorOf([&] { CgPlanLoad(m, f.data() + QStringLiteral("nope/"), QStringLiteral("AB12"), f.pf.path()); }),
              76);
    EXPECT_EQ(m.planNext[1], 7);
}

TEST(CgPlanLoadReader, MissingAndShortFilesAreLeftAlone) {
    PlanFixture f;
    WriteAll(f.file(".M1"), QByteArray(256, '\0'));  // one record only
    CgModel m;
    m.planNext[2] = 9;
    m.FloorAreaTable[1] = 5;
    CgPlanLoad(m, f.data(), QStringLiteral("AB12"), f.pf.path());
    EXPECT_EQ(m.planNext[2], 1);
    EXPECT_EQ(m.FloorAreaTable[1], 0.0f);
    EXPECT_TRUE(QFile::exists(f.file(".M1")));   // never deleted
    EXPECT_FALSE(QFile::exists(f.file(".M2")));  // never created
    EXPECT_FALSE(QFile::exists(f.data() + QStringLiteral("MPLNDAT.IDX")));
}

TEST(CgPlanLoadReader, HeaderValuesAndElementFilters) {
    // Floor counts 0 and 7 fall back to 3, and modules 1799 and 2011 to 1820; 2 and 1900 are kept.
    struct Case {
        int16_t floorsWord, moduleWord;
        int floors, module;
    } cases[] = {{0, 1799, 3, 1820}, {7, 2011, 3, 1820}, {2, 1900, 2, 1900}};
    for (const Case& c : cases) {
        PlanFixture f;
        RecordImage img;
        img.word(1, 0, 2);  // table 1 floor 1 ends at record 2
        // The area takes two words, whole units and thousandths: 42 and 500 give 42.5.
        img.word(1, 27, 42);
        img.word(1, 36, 500);
        img.word(1, 45, c.moduleWord);
        img.word(1, 54, 600);  // item 1
        img.word(1, 63, c.floorsWord);
        img.element(2, 1, {0, 0, 0, 0, 1, 0, 0, 0, 0});        // wall with equal ends: dropped
        img.element(2, 2, {0, 0, 0, 0, 3, 0, 0, 0, 0});        // column with equal ends: loaded
        img.element(2, 3, {0, 0, 0, 0, 100, 0, 0, 0, 0});      // kind 0
        img.element(2, 4, {0, 0, 0, 0, -5, 0, 0, 0, 0});       // negative kind
        img.element(2, 5, {1, 2, 3, 4, 1, 6, 7, 8, 9});        // wall
        WriteAll(f.file(".M1"), img.bytes);
        CgModel m;
        CgPlanLoad(m, f.data(), QStringLiteral("AB12  "), f.pf.path());
        EXPECT_EQ(m.floors(), c.floors);
        EXPECT_EQ(m.ModuleSize, c.module);
        EXPECT_EQ(m.ProjectSettings[10], c.module);
        EXPECT_EQ(m.ProjectSettings[1], 600);
        EXPECT_FLOAT_EQ(m.FloorAreaTable[1], 42.5f);
        // Five elements go in and two are kept, so the next free index is 3. They close up: the
        // column from file slot 2 becomes index 1 and the wall from slot 5 becomes index 2.
        EXPECT_EQ(m.planNext[1], 3);
        EXPECT_EQ(m.PlanElementTable(5, 1, 1), 3);
        EXPECT_EQ(m.PlanElementTable(9, 1, 2), 9);
    }
}

TEST(CgPlanLoadReader, SymbolsAndRoomsTakeNegativeKinds) {
    PlanFixture f;
    RecordImage img;
    img.word(1, 63, 1);
    img.word(1, 0, 0);  // no plan elements: the block reads nothing, running number 2
    img.word(1, 9, 3);  // symbols: record 3
    img.word(1, 18, 4); // rooms: record 4
    // A plan element with equal ends and this negative kind would be dropped; a symbol is kept.
    img.element(3, 1, {1, 1, 1, 1, -5, 0, 0, 0, 0});
    // Slot 1 of this record stays zero and is skipped, so the room in slot 2 loads as index 1.
    img.element(4, 2, {10, 20, 30, 40, -5, 6, 7, 8, 0});
    WriteAll(f.file(".M1"), img.bytes);
    CgModel m;
    CgPlanLoad(m, f.data(), QStringLiteral("AB12"), f.pf.path());
    EXPECT_EQ(m.planNext[1], 1);
    EXPECT_EQ(m.symbolNext[1], 2);
    EXPECT_EQ(m.roomNext[1], 2);
    EXPECT_EQ(m.RoomTable(3, 1, 1), 30);
}

TEST(CgPlanLoadReader, RoofSlotsKeepFilePositionsAndCounterFollowsHighestSlot) {
    PlanFixture f;
    RecordImage img;
    img.word(1, 1, 2);  // outline block ends at record 2
    img.word(1, 2, 3);  // roof-line block ends at record 3
    img.word(1, 4, 0);  // third counter 0 -> 1
    img.element(2, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Slots 1 to 3 are zero, but roof entries are not closed up as plan elements are: this one
    // stays at index 4, and the counter becomes 5, not 2.
    img.element(2, 4, {1, 2, 3, 4, 5, 6, 1, 8, 9});
    img.element(3, 1, {7, 7, 7, 7, 7, 7, 2, 7, 7});
    WriteAll(f.file(".M2"), img.bytes);
    CgModel m;
    CgPlanLoad(m, f.data(), QStringLiteral("AB12"), f.pf.path());
    EXPECT_EQ(m.RoofOutline(1, 4), 1);
    EXPECT_EQ(m.RoofOutline(1, 3), 0);
    EXPECT_EQ(m.roofCounters[0], 5);  // highest filled slot + 1
    EXPECT_EQ(m.roofCounters[1], 2);
    EXPECT_EQ(m.roofCounters[2], 1);
    EXPECT_EQ(m.RoofLines(7, 1), 2);
}

TEST(CgPlanLoadReader, CgPartLines) {
    PlanFixture f;
    // Each line holds a floor, a kind code, eight numbers and a quoted picture name. Lines with
    // floor 0 or code 0 are skipped without ending the read, since the floor 2 line after them
    // still counts.
    const QString text = QStringLiteral(
        "1,12,1,2,3,4,5,0,7,8,\"\\CG部品\\外壁\\a.bmp\"\r\n"
        "1,7,0,0,0,0,0,0,0,0,\"\"\r\n"
        "1,3,0,0,0,0,0,0,0,0,\"x.bmp\"\r\n"
        "0,3,0,0,0,0,0,0,0,0,\"\"\r\n"
        "2,0,0,0,0,0,0,0,0,0,\"\"\r\n"
        "2,15,0,0,0,0,0,0,0,0,\"\\CG部品\\外壁\\a.bmp\"\r\n"
        "6,1,0,0,0,0,0,0,0,0,\"\"\r\n"
        "1,1,0,0,0,0,0,0,0,0,\"\"\r\n");
    WriteAll(f.file(".CGK"), base::ToSjis(text));
    CgModel m;
    CgPlanLoad(m, f.data(), QStringLiteral("AB12"), QStringLiteral("/app/"));
    ASSERT_EQ(m.cgPartCount[1], 3);  // the floor-6 line ends the reading
    // Code 12 is split into its last digit, 2, in word 9 and its tens, 1, in word 10; code 7 gives
    // 7 and 0.
    EXPECT_EQ(m.CgPartTable(9, 1, 1), 2.0f);
    // The sixth number is 0 in the line, and the load puts 25 in its place.
    EXPECT_EQ(m.CgPartTable(6, 1, 1), 25.0f);
    EXPECT_EQ(m.CgPartTable(10, 1, 1), 1.0f);
    EXPECT_EQ(m.CgPartNames(1, 1), QStringLiteral("/app/CG部品/外壁/a.bmp"));
    EXPECT_EQ(m.CgPartTable(9, 1, 2), 7.0f);
    EXPECT_EQ(m.CgPartTable(10, 1, 2), 0.0f);
    // Code 3 has no tens digit either, but word 10 takes 25 here instead of the 0 that code 7
    // keeps.
    EXPECT_EQ(m.CgPartTable(10, 1, 3), 25.0f);
    EXPECT_EQ(m.cgPartCount[2], 1);
    EXPECT_EQ(m.CgPartNames(2, 1), QStringLiteral("\\CG部品\\外壁\\a.bmp"));  // kind 5 keeps its name
}

// The house a new user entered: every element, outline and setting as read
// record by record from its files.
TEST(CgPlanLoadReader, NewUserHouseLoadsEveryRecord) {
    TempProgramFolder pf;
    testing_support::CopyNewUserHouse(pf.dataPath());
    CgModel m;
    CgPlanLoad(m, pf.dataPath(), QStringLiteral("HOUSE1"), QStringLiteral("/app/"));
    EXPECT_EQ(m.floors(), 3);  // as the header stores it; floor 3 holds nothing
    EXPECT_EQ(m.ModuleSize, 1820);
    const int settings[] = {500, 3000, 5800, 9000, 12000, 15000, 1, 105, 3, 1820, 0};
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(m.ProjectSettings[k], settings[k - 1]) << k;
    struct Next {
        int floor, plan, symbols, rooms;
    } next[] = {{1, 39, 25, 19}, {2, 17, 5, 3}, {3, 1, 1, 1}, {4, 1, 1, 1}};
    for (const Next& n : next) {
        EXPECT_EQ(m.planNext[n.floor], n.plan) << n.floor;
        EXPECT_EQ(m.symbolNext[n.floor], n.symbols) << n.floor;
        EXPECT_EQ(m.roomNext[n.floor], n.rooms) << n.floor;
        EXPECT_EQ(m.FloorAreaTable[n.floor], 0.0f);
    }
    auto words = [](auto get, int count) {
        std::vector<int> v;
        for (int k = 1; k <= count; ++k) v.push_back(get(k));
        return v;
    };
    // Several rows probe the last loaded index, such as plan element 38 under a counter of 39.
    // Room 18 of floor 1 is a stair tread whose step is coded in the signs of words 3 to 8: bits
    // 0, 0, 1, 1, 0, 1 make step 13.
    struct Row {
        int table, floor, index;
        std::vector<int> w;
    } rows[] = {
        {1, 1, 1, {-1120, 1350, 800, 1350, 1, 0, 0, 0, 0}},
        {1, 1, 20, {1760, 4230, 0, 0, 3, 0, 0, 0, 0}},
        {1, 1, 26, {800, 3270, 800, 3750, 4, 1, -1800, -1800, 0}},
        {1, 1, 38, {1760, 4230, 2720, 4230, 1, 0, 0, 0, 0}},
        {1, 2, 16, {-1120, 2790, -1120, 4230, 1, 0, 0, 0, 0}},
        {2, 1, 19, {-1120, 870, 20, 0, 7284, 0, 0, 0}},
        {2, 1, 24, {800, 870, 20, 728, 10, 0, 0, 0}},
        {2, 2, 4, {-310, 3584, 1, -28998, 9, 0, 0, 0}},
        {3, 1, 18, {284, 12898, -9876, -12898, 9876, 12787, -10284, 12787}},
        {3, 2, 2, {-1120, 2790, 800, 4230, 3, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        const auto got = r.table == 1   ? words([&](int k) { return int(m.PlanElementTable(k, r.floor, r.index)); }, 9)
                         : r.table == 2 ? words([&](int k) { return int(m.SymbolElementTable(k, r.floor, r.index)); }, 8)
                                        : words([&](int k) { return int(m.RoomTable(k, r.floor, r.index)); }, 8);
        EXPECT_EQ(got, r.w) << r.table << "/" << r.floor << "/" << r.index;
    }
    EXPECT_EQ(m.roofCounters, (std::array<int16_t, 3>{29, 169, 9}));
    EXPECT_EQ(words([&](int k) { return int(m.RoofOutline(k, 1)); }, 10),
              (std::vector<int>{800, 1350, 4496, 2720, 1350, 4496, 101, 9101, 3500, 0}));
    EXPECT_EQ(words([&](int k) { return int(m.RoofOutline(k, 28)); }, 10),
              (std::vector<int>{-160, 2310, 2539, -160, 3270, 2539, 803, 9102, 6300, 0}));
    // With a counter of 29, slot 28 is the last filled and slot 29 must be empty; the roof lines
    // are probed the same way around 169.
    EXPECT_EQ(m.RoofOutline(7, 29), 0);
    EXPECT_GT(m.RoofLines(7, 168), 0);
    EXPECT_EQ(m.RoofLines(7, 169), 0);
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(m.cgPartCount[f], 0);  // the ".CGK" is empty
}

// Without a project code no file is read, and nothing of an earlier
// project stays: floors empty, areas 0, no roof outline, no CG part.
TEST(CgPlanLoadReader, BlankCodeLeavesNoEarlierProject) {
    for (const char* code : {"", "   "}) {
        TempProgramFolder pf;
        testing_support::CopyNewUserHouse(pf.dataPath());
        CgModel m;
        CgPlanLoad(m, pf.dataPath(), QStringLiteral("HOUSE1"), QStringLiteral("/app/"));
        // The house itself has zero areas and an empty part list, so without these planted values
        // the later area and part checks could not fail.
        m.FloorAreaTable[2] = 12.5f;
        m.CgPartTable(1, 1, 1) = 3.0f;
        // The house's files are still in the folder and the model is still filled; unlike a
        // missing folder, a blank code resets the model.
        CgPlanLoad(m, pf.dataPath(), QString::fromLatin1(code), QStringLiteral("/app/"));
        EXPECT_EQ(m.planNext[1], 1) << '"' << code << '"';
        EXPECT_EQ(m.FloorAreaTable[2], 0.0f) << '"' << code << '"';
        EXPECT_EQ(m.roofCounters, (std::array<int16_t, 3>{1, 1, 1})) << '"' << code << '"';
        EXPECT_EQ(m.RoofOutline(7, 1), 0) << '"' << code << '"';
        EXPECT_EQ(m.CgPartTable(1, 1, 1), 0.0f) << '"' << code << '"';
    }
}
