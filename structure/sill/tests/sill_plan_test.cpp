// The sill plan's command processor: members drawn by hand, joists in a
// window, deletion and the save through the storage.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include "base/sjis.h"
#include "structure/common/quantity_list.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <map>
#include <cmath>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// Points are given in units of ten tenths, so 48 here is stored as 480. DodaiCmd takes no
// arguments and reads the tool, the input type and both points from globals, so all of them must
// be set before the call.
void Pick(int tool, int type, float x1, float y1, float x2, float y2) {
    StructToolCode.code = static_cast<int16_t>(tool);
    StructToolCode.inputType = static_cast<int16_t>(type);
    PickPointList.x[1] = x1, PickPointList.y[1] = y1;
    PickCursor.x = x2, PickCursor.y = y2;
    DodaiCmd();
}

}  // namespace

// The steps share one table and depend on their order: the joists land behind the cut sill, the
// window deletion clears both, and the sleeper is then the only member left for the save to write.
TEST(SillPlanFiles, InputDeletionAndSave) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("SL");
    ModuleSize = 1820;
    StructDrawState = 2;
    StructFileRequest = 3;
    KozoLoad();
    ASSERT_EQ(StructFileRequest, 0);
    // Command 99 runs before any drawing. The cut figures below rest on the 4000 mm long stock
    // checked after it.
    StructToolCode.code = 99;
    DodaiCmd();
    EXPECT_EQ(SillStockLengths[1].longMm, 4000);
    Pick(0, 1, 384, 0, 0, 0);  // a sill drawn right to left: stored in order and cut
    // The count is one past the last used row, so 3 means two pieces. The sill is 3840 tenths, or
    // 7280 mm at module 1820, too long for one 4000 mm stock.
    ASSERT_EQ(SillFramingCount, 3);
    // The joint lies at 2093 tenths, which is 3968 mm, 32 mm short of the long stock. Row 1 holds
    // the piece after the joint and row 2 the piece from the sill's first end.
    EXPECT_EQ(SillFramingTable(1, 1), 2093);
    // 1101 reads as a long piece with a joint at its start and its second end free. 10011 in row 2
    // is a long piece with a joint at its end and its first end free.
    EXPECT_EQ(SillFramingTable(6, 1), 1101);
    EXPECT_EQ(SillFramingTable(6, 2), 10011);
    Pick(4, 2, 0, 0, 192, 96);  // western joists at 300 mm
    // A 300 mm pitch is round(48 / 1820 × 300 × 20) = 158 tenths. Across the 1920 side that gives
    // edge joists at 10 and 1910 and twelve inner ones from 168 to 1906, hence 14.
    EXPECT_EQ(SillFramingCount, 3 + 14);
    EXPECT_EQ(SillFramingTable(5, 3), 4);
    Pick(14, 2, -1, -1, 385, 97);  // the window holds the joists and the sill pieces
    // Deletion only sets the kind to 0. The rows stay in the table until a save compacts it.
    for (int i = 1; i < SillFramingCount; ++i) EXPECT_EQ(SillFramingTable(5, i), 0) << i;
    Pick(1, 1, 0, 48, 96, 48);  // a sleeper
    StructToolCode.code = 19;
    DodaiCmd();
    // Command 19 packs before writing: the deleted rows are gone and the sleeper has moved to row
    // 1, leaving the count at 2.
    EXPECT_EQ(SillFramingCount, 2);
    EXPECT_TRUE(QFile::exists(tp.dataPath() + "SL.K2"));
    // Read back.
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        StructFileRequest = 3;
        KozoLoad();
    }
    ASSERT_EQ(SillFramingCount, 2);
    EXPECT_EQ(SillFramingTable(1, 1), 0);
    EXPECT_EQ(SillFramingTable(2, 1), 480);
    EXPECT_EQ(SillFramingTable(3, 1), 960);
    EXPECT_EQ(SillFramingTable(5, 1), 2);
    EXPECT_EQ(DodaiPromptText(10, 2), "◎寸法線の引出線の位置を指示して下さい。");
    EXPECT_TRUE(DodaiPromptText(9, 0).isEmpty());
}

namespace {

// Gives each test an empty framing table at module 1820, with the count at 1. Tests also call
// SetUp again between rooms to clear what the previous room generated. TearDown resets the tool
// code because it is a global that outlives the test.
class SillGen : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateTable(StructTable::SillFraming);
        ModuleSize = 1820;
        StructToolCode.code = 99;
    }
    void TearDown() override { StructToolCode.code = 0; }
    // Keeps table order, so an index into the result is the order in which members of that kind
    // were stored. Field 6 is left out.
    static std::vector<std::array<int, 5>> of(int kind) {
        std::vector<std::array<int, 5>> out;
        for (int i = 1; i < SillFramingCount; ++i)
            if (SillFramingTable(5, i) == kind)
                out.push_back({SillFramingTable(1, i), SillFramingTable(2, i), SillFramingTable(3, i), SillFramingTable(4, i), kind});
        return out;
    }
};

}  // namespace

TEST_F(SillGen, RoomFraming) {
    DodaiGenRoom(0, 0, 960, 1920, 3, 158, 237);  // 洋室: one vertical sleeper, horizontal joists
    ASSERT_EQ(of(2).size(), 1u);
    EXPECT_EQ(of(2)[0], (std::array<int, 5>{480, 0, 480, 1920, 2}));
    const auto joists = of(4);
    ASSERT_EQ(joists.size(), 14u);
    // The two edge joists are stored first, then the inner ones in steps of 158: 10 + 12 × 158 =
    // 1906 is the last below 1910.
    EXPECT_EQ(joists[0][1], 10);
    EXPECT_EQ(joists[1][1], 1910);
    EXPECT_EQ(joists.back()[1], 1906);
    SetUp();
    DodaiGenRoom(0, 0, 960, 1920, 2, 158, 237);  // 和室: kind 5 at 237
    // The third joist is the first inner one, at 10 + 237. The 237 step is a 450 mm pitch at
    // module 1820, as 158 is a 300 mm one.
    EXPECT_EQ(of(5)[2][1], 247);
    SetUp();
    DodaiGenRoom(0, 0, 580, 400, 3, 158, 237);  // small: no sleepers, vertical joists (w > d)
    EXPECT_TRUE(of(2).empty());
    EXPECT_EQ(of(4)[0][0], 10);
    SetUp();
    DodaiGenRoom(0, 0, 960, 2880, 7, 158, 237);  // 広縁
    ASSERT_EQ(of(2).size(), 1u);
    EXPECT_EQ(of(2)[0][0], 480);
    SetUp();
    DodaiGenRoom(0, 0, 960, 1920, 9, 158, 237);  // bath: nothing
    EXPECT_EQ(SillFramingCount, 1);
}

#include "base/testing/test_support.h"
#include "shared/tests/hex_fixture.h"

namespace {

QByteArray SampleFixture(const char* name) {
    return shared_test::HexFixture(QStringLiteral("structure/tests/fixtures/") + QString::fromLatin1(name));
}

}  // namespace

// Only the plan, foundation and index files are put in place, and they must be there before
// KozoLoad. The framing checked below is generated from them, then saved, listed, recounted by an
// outside reader and loaded again.
TEST(SillSampleFiles, GeneratedFromTheSampleProject) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("SAMPLE");
    for (const char* ext : {"M1", "M2", "K1"})
        testing_support::WriteAll(tp.dataPath() + "SAMPLE." + ext,
                                  SampleFixture((std::string("SAMPLE.") + ext + ".hex").c_str()));
    testing_support::WriteAll(tp.dataPath() + "MPLNDAT.IDX", SampleFixture("SAMPLE.IDX.hex"));
    StructDrawState = 2;
    StructFileRequest = 3;
    KozoLoad();
    ASSERT_EQ(StructFileRequest, 0);
    StructToolCode.code = 99;
    DodaiCmd();
    StructToolCode.code = 0;
    int sills = 0, joists = 0, uncutLong = 0;
    for (int i = 1; i < SillFramingCount; ++i) {
        const int k = SillFramingTable(5, i);
        sills += k == 1;
        joists += k == 4 || k == 5;
        // Every sill is cut: no piece longer than the 4 m stock (2110 tenths at 1820).
        if (k == 1 && std::hypot(SillFramingTable(3, i) - SillFramingTable(1, i), SillFramingTable(4, i) - SillFramingTable(2, i)) > 2110)
            ++uncutLong;
    }
    EXPECT_GT(sills, 4);
    EXPECT_GT(joists, 10);
    EXPECT_EQ(uncutLong, 0);
    const int count = SillFramingCount;
    StructToolCode.code = 19;
    DodaiCmd();
    EXPECT_EQ(SillFramingCount, count);  // already packed: the save changes nothing
    // The list of the saved plan, and an independent recount of the saved file.
    StructToolCode.code = 18;
    DodaiCmd();
    StructToolCode.code = 0;
    // The list is Shift-JIS with CRLF line ends, so it is decoded before it is split.
    const QStringList list = base::FromSjis(testing_support::ReadAll(QuantityListPath())).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(list.size(), 16);
    QProcess py;
    // The long stock is passed along so that the recount cuts by the same length as the program.
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/sill/tests/check_k2.py")), tp.dataPath() + "SAMPLE.K2",
              QString::number(SillStockLengths[1].longMm)});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    // Slot → row of "Work.TXT" (length rows in m, piece rows in pieces).
    const std::map<int, int> row{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {9, 8}, {10, 9}};
    for (const QString& l : lines) {
        const QStringList v = l.split(' ');
        // Each reader line holds a slot, the reader's own recount and the total stored in the
        // file. All three sources must agree: recount, stored total and printed list.
        const int s = v[0].toInt(), mine = v[1].toInt(), header = v[2].toInt();
        EXPECT_EQ(mine, header) << "slot " << s;
        const QString quantity = list[row.at(s)].section(',', 1, 1);
        // Totals are kept times ten, decimetres for lengths and tenths of a piece for counts, so
        // one division by 10 serves both sorts of row.
        EXPECT_DOUBLE_EQ(quantity.toDouble(), mine / 10.0) << "slot " << s << " " << list[row.at(s)].toStdString();
    }
    // Without this, totals that were all zero would pass the comparisons above.
    EXPECT_GT(lines[0].split(' ')[1].toInt(), 0);
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        StructFileRequest = 3;
        KozoLoad();
    }
    EXPECT_EQ(SillFramingCount, count);
}

TEST_F(SillGen, CountsAndListRows) {
    ModuleSize = 1820;
    // The stocks are passed in explicitly, so the result does not depend on lengths an earlier
    // test left in SillStockLengths.
    const std::array<SillStock, 6> stocks{SillStock{}, SillStock{}, SillStock{}, SillStock{}, SillStock{}, SillStock{}};
    // A sleeper of 95 dm (5011 tenths), 7 braces, sills: 3 long and 2 short pieces and remnants of 55 dm.
    auto put = [](int x2, int kind, int code) {
        const int n = SillFramingCount;
        // Each member gets its own y, 10 times its row, so no two lie on one line.
        const int v[6] = {0, 10 * n, x2, 10 * n, kind, code};
        for (int k = 1; k <= 6; ++k) SillFramingTable(k, n) = static_cast<int16_t>(v[k - 1]);
        SillFramingCount = static_cast<int16_t>(n + 1);
    };
    put(5011, 2, 0);
    for (int i = 0; i < 7; ++i) put(100, 3, 0);
    for (int i = 0; i < 3; ++i) put(2093, 1, 10011);
    for (int i = 0; i < 2; ++i) put(1500, 1, 1002);
    put(1451, 1, 0);  // 27.5 → 28 dm
    put(1425, 1, 0);  // 27 dm
    EXPECT_EQ(MemberLengthDm(0, 0, 5011, 0, 1820), 95);
    // DodaiCount also reads the foundation's post stones, and the fixture allocates only the sill
    // table.
    AllocateTable(StructTable::Foundation);
    for (int i = 1; i <= 25; ++i) {
        FoundationTable(1, i) = static_cast<int16_t>(10 * i);
        FoundationTable(5, i) = 4;
    }
    FoundationCount = 26;
    const std::array<int, 31> t = DodaiCount(stocks, 1820);
    EXPECT_EQ(t[4], 95);
    // Two 40 dm pieces cover 80 of the 95 dm, and the 15 left over take one short piece. Both
    // counts are stored times ten.
    EXPECT_EQ(t[5], 20);
    EXPECT_EQ(t[6], 10);
    EXPECT_EQ(t[2], 50);  // 3 + 55 \\ 40 + 1 (15 above 10)
    EXPECT_EQ(t[3], 20);
    EXPECT_EQ(t[7], 20);
    EXPECT_EQ(t[8], 10);
    EXPECT_EQ(t[9], 10);
    EXPECT_EQ(t[10], 10);
    const std::vector<QuantityLine> rows = DodaiListLines(t, stocks);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0].item, "土台合計長  ");
    EXPECT_EQ(rows[0].unit, "ｍ");
    // Row 3 shows slot 4, 95 dm as 9.5 m. A row index is its slot less one.
    EXPECT_DOUBLE_EQ(rows[3].quantity, 9.5);
    EXPECT_EQ(rows[1].item, "土　　台　  4.00ｍ");
    EXPECT_EQ(rows[2].item, "土　　台　  3.00ｍ");
    EXPECT_DOUBLE_EQ(rows[1].quantity, 5);
    EXPECT_EQ(rows[15].item, "根　太　掛  3.00ｍ");
    EXPECT_EQ(rows[15].unit, "本");
}
