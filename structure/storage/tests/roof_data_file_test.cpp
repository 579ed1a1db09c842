// The roof data file (".K7"): packing of the generation's rows into element
// records, the header, reading back and the take-off's area split rewrite.
#include "base/bytes.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "structure/storage/roof_data_file.h"
#include "shared/tests/hex_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// The nine arguments go into `v` in the order of the element's nine Integers, so `kind` lands in
// Integer 7 and `floor` in Integer 8. Each is cut to 16 bits without a check, so test values must
// stay within -32768 to 32767.
RoofDataElement El(int x1, int y1, int z1, int x2, int y2, int z2, int kind, int floor, int nine = 0) {
    RoofDataElement e;
    const int v[9] = {x1, y1, z1, x2, y2, z2, kind, floor, nine};
    for (int k = 0; k < 9; ++k) e.v[size_t(k)] = int16_t(v[k]);
    return e;
}

// n rows, row i a purlin line with x = i; `absent` lists rows left empty.
std::vector<RoofDataElement> Rows(int n, std::initializer_list<int> absent = {}) {
    std::vector<RoofDataElement> rows;
    for (int i = 1; i <= n; ++i) {
        bool gone = false;
        // `absent` holds 1-based row numbers, like `i`. An absent row stays in the vector as a
        // zeroed element, so the later rows keep their numbers and the packer has a real gap to
        // close.
        for (int a : absent) gone |= a == i;
        rows.push_back(gone ? RoofDataElement{} : El(i, 0, 5000, i, 960, 5000, 11, 1));
    }
    return rows;
}

// The bytes of a hex fixture: '#' starts a comment to the line end.
QByteArray Fixture(const char* name) {
    return shared_test::HexFixture(QStringLiteral("structure/storage/tests/fixtures/") + QString::fromLatin1(name));
}

// All indices are 1-based: record 1 is the header, and an element takes nine Integers, or 18
// bytes. Word(b, 3, 2, 7) reads at 2 * 256 + (9 + 6) * 2 = 542, the kind of the second element in
// record 3.
int16_t Word(const QByteArray& b, int record, int e, int f) { return base::GetI16(b, (record - 1) * 256 + ((e - 1) * 9 + f - 1) * 2); }

}  // namespace

TEST(RoofDataRecords, PacksRowsFourteenToARecord) {
    struct Case {
        const char* name;
        int rows;
        std::initializer_list<int> absent;
        // Passed to PackRoofData as the last row number. It may lie one past the rows given, as
        // with 0 rows and last 1. The expected record counts follow it and not the rows present:
        // all cases fit last / 14 + 1, so last 14 gives two records even with 13 rows present, and
        // record 3 is then empty.
        int last;
        int records;                 // element records written
        std::vector<int> xsRecord2;  // x of the present elements of record 2
        std::vector<int> xsRecord3;
    } cases[] = {
        {"no row at all", 0, {}, 1, 1, {}, {}},
        {"exactly 14 rows", 14, {}, 14, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {}},
        {"13 rows and the empty end row", 14, {14}, 14, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {}},
        {"15 rows", 16, {16}, 16, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {15}},
        {"absent rows in the middle close up", 17, {2, 5, 17}, 17, 2,
         {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray b = PackRoofData(Rows(c.rows, c.absent), c.last, {});
        // An assertion, because the Word calls below would read past the end of a shorter buffer.
        // The extra record is the header.
        ASSERT_EQ(b.size(), 256 * (c.records + 1));
        EXPECT_EQ(Word(b, 1, 1, 1), c.records);
        std::vector<int> xs2, xs3;
        for (int e = 1; e <= 14; ++e) {
            // Integer 7 is the kind, and 0 there marks an unused slot. Record 3 is looked at only
            // when two element records are expected, since a one-record file ends after record 2.
            if (Word(b, 2, e, 7) >= 1) xs2.push_back(Word(b, 2, e, 1));
            if (c.records >= 2 && Word(b, 3, e, 7) >= 1) xs3.push_back(Word(b, 3, e, 1));
        }
        EXPECT_EQ(xs2, c.xsRecord2);
        EXPECT_EQ(xs3, c.xsRecord3);
    }
}

TEST(RoofDataRecords, HeaderCarriesTheTotalsAndZeroElsewhere) {
    RoofDataTotals t;
    t.roofAreaTenths = 1234;
    t.netWallAreaTenths = 987;
    t.moduleSize = 910;
    t.groundWallLengthCm = 3640;
    // The counts are indexed from 1. Each gets a different value, so a shifted or swapped slot
    // shows up, and none is 0, which the count of nonzero Integers below relies on.
    for (int k = 1; k <= 9; ++k) t.openingWidthCounts[size_t(k)] = int16_t(k * 2);
    const QByteArray b = PackRoofData(Rows(3), 4, t);
    RoofDataHeader h;
    h.block = RoofDataRecord::unpack(b.left(256));
    EXPECT_EQ(h.elementRecords(), 1);
    EXPECT_EQ(h.roofAreaTenths(), 1234);
    EXPECT_EQ(h.netWallAreaTenths(), 987);
    EXPECT_EQ(h.moduleSize(), 910);
    EXPECT_EQ(h.groundWallLengthCm(), 3640);
    // With no split made yet, the whole area stands in part 1.
    EXPECT_EQ(h.roofAreaPart(1), 1234);
    EXPECT_EQ(h.wallAreaPart(1), 987);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(h.openingWidthCount(k), k * 2);
    // Every Integer the generator does not name is 0, and so are bytes 252-255.
    int nonZero = 0;
    for (int e = 1; e <= 14; ++e)
        for (int f = 1; f <= 9; ++f) nonZero += h.at(e, f) != 0;
    // One record count, four totals, the first part of each area and nine width counts make 16.
    // The loop covers 14 * 9 Integers, or 252 bytes, which is why the last four bytes need their
    // own check.
    EXPECT_EQ(nonZero, 1 + 4 + 2 + 9);
    EXPECT_EQ(b.mid(252, 4), QByteArray(4, '\0'));
}

TEST(RoofDataFiles, HandMadeFileReadsAndIsWrittenAgainByteForByte) {
    const QByteArray bytes = Fixture("HAND.K7.hex");
    ASSERT_EQ(bytes.size(), 512);
    QTemporaryDir dir;
    testing_support::WriteAll(dir.filePath("HAND.K7"), bytes);
    const RoofData d = ReadRoofData(dir.filePath("HAND.K7"));
    EXPECT_EQ(d.header.elementRecords(), 1);
    EXPECT_EQ(d.header.roofAreaTenths(), 1017);
    EXPECT_EQ(d.header.netWallAreaTenths(), 642);
    EXPECT_EQ(d.header.moduleSize(), 1820);
    EXPECT_EQ(d.header.groundWallLengthCm(), 3185);
    EXPECT_EQ(d.header.roofAreaPart(1), 1017);
    EXPECT_EQ(d.header.wallAreaPart(1), 642);
    EXPECT_EQ(d.header.openingWidthCount(2), 1);
    const std::vector<RoofDataElement> want = {El(-480, 480, 2496, 5280, 480, 2496, 11, 1, 2720),
                                               El(-480, -480, 2720, 5280, -480, 2720, 1, 9101, 4568),
                                               El(1800, 1800, 2040, 3000, 1800, 2040, 12, 1, 4568),
                                               El(960, 480, 2496, 2720, 0, 0, 14, 1, 0)};
    EXPECT_EQ(d.elements(), want);
    // Integer 8 of this kind 1 element holds 9101, yet its floor is 1: floor() does not simply
    // return the stored Integer.
    EXPECT_EQ(d.elements()[1].floor(), 1);
    RoofDataTotals t;
    t.roofAreaTenths = 1017;
    t.netWallAreaTenths = 642;
    t.moduleSize = 1820;
    t.groundWallLengthCm = 3185;
    t.openingWidthCounts[2] = 1;
    std::vector<RoofDataElement> rows = want;
    rows.push_back({});  // the empty row the strut stage ends on
    // Four elements and the empty row make last 5, which still fits one element record, so the
    // result has the fixture's 512 bytes.
    EXPECT_EQ(PackRoofData(rows, 5, t), bytes);
}

TEST(RoofDataFiles, WrittenFileReadsBackElementByElement) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RF.K7");
    // The empty third row must vanish on packing, and the last row carries both 16-bit limits to
    // show that they survive the round trip.
    const std::vector<RoofDataElement> rows = {
        El(100, 200, 5100, 300, 200, 4800, 11, 1, 5100), El(-960, 0, 6150, 1920, 0, 6150, 1, 4551, 5174),
        {}, El(480, 480, 4000, 5100, 0, 0, 14, 2), El(0, 0, 0, 0, 0, 0, 13, 32767, -32768)};
    RoofDataWrite(path, rows, 6, {});
    const RoofData d = ReadRoofData(path);
    EXPECT_EQ(d.header.elementRecords(), 1);
    ASSERT_EQ(d.records.size(), 1u);
    const std::vector<RoofDataElement> want = {rows[0], rows[1], rows[3], rows[4]};
    EXPECT_EQ(d.elements(), want);
    EXPECT_EQ(d.elements()[1].floor(), 1);
    EXPECT_EQ(d.elements()[2].kind(), roof_kind::Strut);
    // A rewrite replaces the whole file.
    RoofDataWrite(path, {}, 1, {});
    EXPECT_TRUE(ReadRoofData(path).elements().empty());
    EXPECT_EQ(QFile(path).size(), 512);
}

TEST(RoofDataFiles, ShortAndMissingFilesReadEmptyAndStayAsTheyAre) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("NO.K7");
    const RoofData none = ReadRoofData(missing);
    EXPECT_TRUE(none.records.empty());
    EXPECT_EQ(none.header.elementRecords(), 0);
    EXPECT_FALSE(QFile::exists(missing));

    // A header claiming 40 records over one whole element record and a torn one.
    QByteArray b = PackRoofData(Rows(20), 21, {});
    // Integers are stored low byte first, so this one byte turns the record count from 2 into 40.
    b[0] = 40;
    const QString torn = dir.filePath("T.K7");
    testing_support::WriteAll(torn, b.left(256 * 2 + 100));
    const RoofData d = ReadRoofData(torn);
    EXPECT_EQ(d.header.elementRecords(), 40);
    EXPECT_EQ(d.records.size(), 1u);  // counted by the length, not the header
    // The first 14 rows come from the whole record; what the torn one still holds of rows 15 to 20
    // is dropped.
    EXPECT_EQ(d.elements().size(), 14u);
    EXPECT_EQ(QFile(torn).size(), 256 * 2 + 100);
}

TEST(RoofDataFiles, AreaSplitRewriteKeepsEveryOtherByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RF.K7");
    RoofDataTotals t;
    t.roofAreaTenths = 800;
    t.netWallAreaTenths = 600;
    t.moduleSize = 910;
    t.openingWidthCounts[3] = 7;
    QByteArray b = PackRoofData(Rows(5), 6, t);
    b[3 * 18] = 11;  // element 4 Integer 1 before the split: replaced
    b[2 * 18 + 4] = 42;  // element 3 Integer 3: kept
    b[253] = char(0x7f);  // bytes 252-255: kept
    testing_support::WriteAll(path, b);
    // The wall list has only three parts. The fourth is expected to read 0 afterwards, so a short
    // list clears the remaining parts.
    EXPECT_TRUE(RoofDataWriteAreaSplit(path, 810, 590, {500, 200, 100, 10}, {300, 200, 90}));
    const QByteArray after = testing_support::ReadAll(path);
    ASSERT_EQ(after.size(), b.size());
    RoofDataHeader h;
    h.block = RoofDataRecord::unpack(after.left(256));
    EXPECT_EQ(h.roofAreaTenths(), 810);
    EXPECT_EQ(h.netWallAreaTenths(), 590);
    EXPECT_EQ((std::array<int, 4>{h.roofAreaPart(1), h.roofAreaPart(2), h.roofAreaPart(3), h.roofAreaPart(4)}),
              (std::array<int, 4>{500, 200, 100, 10}));
    EXPECT_EQ((std::array<int, 4>{h.wallAreaPart(1), h.wallAreaPart(2), h.wallAreaPart(3), h.wallAreaPart(4)}),
              (std::array<int, 4>{300, 200, 90, 0}));
    EXPECT_EQ(h.moduleSize(), 910);
    EXPECT_EQ(h.openingWidthCount(3), 7);
    EXPECT_EQ(h.at(3, 3), 42);
    EXPECT_EQ(after[253], char(0x7f));
    // The rewrite concerns the header alone; the element records from byte 256 on must be
    // identical.
    EXPECT_EQ(after.mid(256), b.mid(256));
    // No file, or a torn header: nothing is written.
    EXPECT_FALSE(RoofDataWriteAreaSplit(dir.filePath("NO.K7"), 1, 1, {}, {}));
    EXPECT_FALSE(QFile::exists(dir.filePath("NO.K7")));
    // 100 bytes are less than one 256-byte header, so the rewrite must refuse and leave them
    // alone.
    testing_support::WriteAll(dir.filePath("T.K7"), QByteArray(100, '\1'));
    EXPECT_FALSE(RoofDataWriteAreaSplit(dir.filePath("T.K7"), 1, 1, {}, {}));
    EXPECT_EQ(testing_support::ReadAll(dir.filePath("T.K7")), QByteArray(100, '\1'));
}

TEST(RoofDataFiles, FailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RF.K7");
    RoofDataWrite(path, Rows(3), 4, {});
    const QByteArray before = testing_support::ReadAll(path);
    base::testing_hooks::SetWriteFailure(28);  // ENOSPC
    // The new content would be 1024 bytes against the old 512, so even a partly replaced file
    // would differ from `before`.
    EXPECT_THROW(RoofDataWrite(path, Rows(30), 31, {}), base::RunError);
    // The hook stays set until it is cleared, and writes in later tests would fail too.
    // EXPECT_THROW does not leave the test on failure, so this line is reached either way.
    base::testing_hooks::SetWriteFailure(0);
    EXPECT_EQ(testing_support::ReadAll(path), before);
}
