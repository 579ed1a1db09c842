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
        const int need = record * 256;
        if (bytes.size() < need) bytes.append(QByteArray(need - bytes.size(), '\0'));
        base::PutI16(bytes, (record - 1) * 256 + 2 * index, v);
    }
    // Element e (1..14), word k (1..9) of a record.
    void element(int record, int e, std::array<int16_t, 9> v) {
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
    struct Case {
        int16_t floorsWord, moduleWord;
        int floors, module;
    } cases[] = {{0, 1799, 3, 1820}, {7, 2011, 3, 1820}, {2, 1900, 2, 1900}};
    for (const Case& c : cases) {
        PlanFixture f;
        RecordImage img;
        img.word(1, 0, 2);  // table 1 floor 1 ends at record 2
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
    img.element(3, 1, {1, 1, 1, 1, -5, 0, 0, 0, 0});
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
    EXPECT_EQ(m.CgPartTable(9, 1, 1), 2.0f);
    EXPECT_EQ(m.CgPartTable(6, 1, 1), 25.0f);
    EXPECT_EQ(m.CgPartTable(10, 1, 1), 1.0f);
    EXPECT_EQ(m.CgPartNames(1, 1), QStringLiteral("/app/CG部品/外壁/a.bmp"));
    EXPECT_EQ(m.CgPartTable(9, 1, 2), 7.0f);
    EXPECT_EQ(m.CgPartTable(10, 1, 2), 0.0f);
    EXPECT_EQ(m.CgPartTable(10, 1, 3), 25.0f);
    EXPECT_EQ(m.cgPartCount[2], 1);
    EXPECT_EQ(m.CgPartNames(2, 1), QStringLiteral("\\CG部品\\外壁\\a.bmp"));  // kind 5 keeps its name
}
