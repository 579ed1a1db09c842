// The structural count run: set-up, the foundation, electrical, plumbing,
// fixture and lump steps, and the order of the whole run.
#include "base/record_file.h"
#include "base/sjis.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/hooks.h"
#include "structure/storage/spec_file.h"
#include "structure/takeoff/takeoff_run.h"
#include "structure/takeoff/tests/takeoff_support.h"

#include <gtest/gtest.h>

using namespace structure;
using takeoff_test::Project;
using takeoff_test::Record;

namespace {

// The rows a run wrote, one "name quantity unit" (kind first) a line.
QStringList Rows(const KozoRun& run) {
    // The rows are read from the run's own line buffer, not from the ".SS" file, so a single step
    // can be checked without the whole run. The size is joined to the name with a slash only when
    // there is one.
    QStringList out;
    for (const ListRow& r : ReadListRows(run.rows.lines().bytes()))
        out << r.kind + u' ' + r.name + (r.size.isEmpty() ? QString() : u'/' + r.size) + u' ' + r.quantity + u' ' + r.unit;
    return out;
}

// A specification file with exterior item 1 (the foundation kind) and item 15.
void Spec(const Project& p, int foundation, int termite, int records = 21) {
    QByteArray image;
    for (int r = 1; r <= records; ++r) {
        // Records count from 1 and each exterior record holds four items from record 3 on: record
        // 3 has items 1-4, record 6 items 13-16, so item 15 is its third.
        if (r == 3)
            image += ExteriorSpecRecord({SpecItem{{}, 0, int16_t(foundation)}, {}, {}, {}});
        else if (r == 6)
            image += ExteriorSpecRecord({SpecItem{}, {}, SpecItem{{}, 0, int16_t(termite)}, {}});
        else
            image += QByteArray(256, '\0');
    }
    testing_support::WriteAll(p.data(QStringLiteral(".S1")), image);
}

// "KSIZE.K" with slots 1-6.
void Footing(const Project& p, int h, int w, int t, int g, int r1, int r2) {
    // The keys are byte offsets, two bytes a slot. The sizes are millimetres: a height of 400
    // enters the volumes as 0.4 m.
    testing_support::WriteAll(p.folder.file(QStringLiteral("KSIZE.K")),
                              Record({{0, h}, {2, w}, {4, t}, {6, g}, {8, r1}, {10, r2}}));
}

// The ".K1" header with the totals 1-8 (Integers 11-18).
void Foundation(const Project& p, std::initializer_list<int> totals) {
    // Integer n stands at byte 2 x (n - 1), so the first total, Integer 11, goes to byte 20.
    // Totals are stored in tenths: 254 is listed as 25.4.
    QByteArray h = Record({{0, 2}, {2, 10}});
    int k = 10;
    for (int v : totals) base::PutI16(h, 2 * k++, int16_t(v));
    p.drawing(QStringLiteral(".K1"), h);
}

QStringList Kiso(KozoRun& run) {
    // Set-up also empties the rows of the run before, so one KozoRun can be counted repeatedly
    // within a test.
    KozoSetup(run);
    KisoCount(run);
    return Rows(run);
}

}  // namespace

TEST(KozoRunFiles, SetupFloorsMembersAndExteriorCodes) {
    for (int setting : {0, 6, -1}) EXPECT_EQ(TakeoffFloors(setting), 3);
    EXPECT_EQ(TakeoffFloors(5), 5);
    Project p;
    Spec(p, 4, 2, 6);  // 6 records: too short
    // A row left by an earlier run: set-up has to empty the work list, or old rows would mix with
    // the new ones.
    testing_support::WriteAll(p.data(QStringLiteral(".SS")), "0,\"stale\",\"\",\"\",1,\"式\"\r\n");
    KozoRun run;
    ProjectSettings(9) = 6;
    KozoSetup(run);
    EXPECT_EQ(run.floors, 3);
    EXPECT_TRUE(testing_support::ReadAll(p.data(QStringLiteral(".SS"))).isEmpty());
    // Records 3 and 6 do hold codes 4 and 2, but a file that is too short is passed over whole
    // rather than read as far as it goes.
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(run.exteriorCodes[n], 0);
    // The shipped "ZAISET.K": 土　台 桧 一等 105 x 105, entry 15.
    EXPECT_EQ(run.member[1].entry, 15);
    EXPECT_EQ(run.member[1].width, 105);
    EXPECT_EQ(run.member[4].height, 180);  // 桁
    EXPECT_EQ(run.species[1], QStringLiteral(":桧     "));
    EXPECT_EQ(run.grade[1], QStringLiteral("一等   "));
    EXPECT_EQ(run.member[46].entry, 0);
    // Without "ZAISET.K": ":" and no grade, every section 0.
    QFile::remove(p.folder.file(QStringLiteral("ZAISET.K")));
    // Seven records are enough where six were not, so the same codes now come through.
    Spec(p, 4, 2, 7);
    KozoSetup(run);
    EXPECT_EQ(run.species[1], QStringLiteral(":"));
    EXPECT_EQ(run.species[35], QStringLiteral(":"));
    EXPECT_TRUE(run.species[36].isEmpty());
    EXPECT_TRUE(run.grade[1].isEmpty());
    EXPECT_EQ(run.member[1].width, 0);
    EXPECT_EQ(run.exteriorCodes[1], 4);
    EXPECT_EQ(run.exteriorCodes[15], 2);
    EXPECT_FALSE(QFile::exists(p.folder.file(QStringLiteral("ZAISET.K"))));
}

TEST(KozoRunFiles, FoundationWithoutDrawing) {
    Project p;
    FloorAreaTable(1) = 39.748f;
    KozoRun run;
    EXPECT_EQ(Kiso(run), QStringList({"0 残土処理 39.7 ㎡", "6 整地 39.7 ㎡"}));
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".K1"))));
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".S1"))));  // read, never made
    // A header-only ".K1" reads as no drawing and is left alone.
    testing_support::WriteAll(p.data(QStringLiteral(".K1")), Record({{10, 254}}));
    // Without a first-floor area both area rows drop out, which leaves the list empty.
    FloorAreaTable(1) = 0;
    EXPECT_TRUE(Kiso(run).isEmpty());
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".K1"))).size(), 256);
}

TEST(KozoRunFiles, FoundationLengthVariant) {
    Project p;
    FloorAreaTable(1) = 20;
    Spec(p, 1, 2);
    Foundation(p, {254, 0, 0, 37, 0, 0, 0, 0});
    KozoRun run;
    EXPECT_EQ(Kiso(run), QStringList({"0 残土処理 20 ㎡", "6 布基礎 25.4 ｍ", "6 束石 3.7 個", "6 整地 20 ㎡"}));
    // The run keeps the total as stored, 37, while the row shows it in tenths as 3.7.
    EXPECT_EQ(run.postStones, 37);
    EXPECT_EQ(run.termiteCode, 2);
    EXPECT_EQ(KindHeaderValue[1], 1.0f);
    // Kind 2: rebar in kilograms after the footing.
    Spec(p, 2, 1);
    Footing(p, 400, 450, 150, 150, 500, 1500);
    Foundation(p, {200, 30, 2, 10, 40, 6, 125, 0});
    // Rebar is 20 m x 5 kg = 100 kg, slot 5 holding 500 hundredths of a kilogram per metre. The
    // base weight in slot 6 adds nothing for this kind.
    EXPECT_EQ(Kiso(run), QStringList({"0 残土処理 20 ㎡", "6 布基礎 20 ｍ", "6 鉄筋/布基礎ベース共 100 ㎏",
                                      "6 ブロック基礎 3 ｍ", "6 独立基礎 .2 箇所", "6 アンカーボルト 4 本",
                                      "6 換気孔 .6 箇所", "6 土間コンクリート 12.5 ㎡", "6 束石 1 個",
                                      "6 整地 20 ㎡"}));
    EXPECT_EQ(run.termiteCode, 1);
}

TEST(KozoRunFiles, FoundationVolumeVariant) {
    Project p;
    Spec(p, 3, 2);
    Footing(p, 400, 120, 0, 0, 0, 0);
    Foundation(p, {200, 0, 0, 0, 0, 0, 100, 0});
    KozoRun run;
    // 20 x 0.4 x 0.12 = 0.96 cut to 0.9; 20 x 0.4 x 2 = 16; base 10 x 0.12 = 1.2 (t falls back to 120).
    EXPECT_EQ(Kiso(run), QStringList({"6 布基礎コンクリート .9 立米", "6 ベースコンクリート 1.2 立米", "6 型枠 16 ㎡"}));
    // Kind 4 with zero rebar weights: no rebar row; slot 1 = 0 gives 450 x 120.
    Spec(p, 4, 2);
    Footing(p, 0, 150, 100, 150, 0, 0);
    // The ".K1" totals above still apply: 20 m of footing and 10 ㎡ of base. Footing 20 x 0.45 x
    // 0.12 = 1.08, cut to 1; base 10 x 0.1 = 1; 栗石 10 x 0.15 = 1.5; formwork 20 x 0.45 x 2 = 18.
    EXPECT_EQ(Kiso(run), QStringList({"6 布基礎コンクリート 1 立米", "6 ベースコンクリート 1 立米",
                                      "6 栗石 1.5 立米", "6 型枠 18 ㎡"}));
    // Kind 4 with weights: the rebar row of footing and base.
    Footing(p, 450, 120, 100, 150, 500, 1500);
    // Here the base weight counts too: 20 x 5 + 10 x 15 = 250 kg.
    const QStringList rows = Kiso(run);
    EXPECT_TRUE(rows.contains(QStringLiteral("6 鉄筋/布基礎ベース共 250 ㎏")));
}

TEST(KozoRunFiles, ElectricalAndPlumbingTallies) {
    Project p;
    QByteArray k5 = Record();
    // Zero tallies give no row, and the fifth tally, 5, appears in none of the expected rows
    // either.
    const int values[9] = {3, 0, 2, 0, 5, 1, 1, 0, 1};
    for (int k = 1; k <= 9; ++k) base::PutI16(k5, 68 + 2 * k, int16_t(values[k - 1]));
    p.drawing(QStringLiteral(".K5"), k5);
    QByteArray k6 = Record();
    base::PutI16(k6, 68 + 2 * 3, 2);
    base::PutI16(k6, 68 + 2 * 7, 5);
    // Pipe lengths are tenths of a metre, so 123 is listed as 12.3 and 5 as .5, while the 2 of
    // tally 3 is a plain count.
    base::PutI16(k6, 68 + 2 * 9, 123);
    p.drawing(QStringLiteral(".K6"), k6);
    KozoRun run;
    CurrentFloor = 2;
    KozoSetup(run);
    SetubiCount(run);
    EXPECT_EQ(Rows(run), QStringList({"8 コンセント 3 箇所", "8 天井照明 2 箇所", "8 電話配管 1 箇所", "8 ＴＶ配管 1 箇所",
                                      "8 分電盤 1 箇所", "9 雑排桝 2 個", "9 給湯管（水平距離） .5 ｍ",
                                      "9 汚水管（水平距離） 12.3 ｍ"}));
    EXPECT_EQ(CurrentFloor, 1);
    // The shared row must be left blank, or the next step could carry over its fields.
    EXPECT_TRUE(run.rows.row.name.isEmpty());
    // A header-only file gives no rows and stays.
    testing_support::WriteAll(p.data(QStringLiteral(".K6")), k6);
    // The header bytes still hold 5 for tally 7, yet 0 comes back: the values count only when
    // records follow the header.
    EXPECT_EQ(SetubiTallyRead(QStringLiteral("K6"))[7], 0);
    EXPECT_TRUE(QFile::exists(p.data(QStringLiteral(".K6"))));
    EXPECT_EQ(SetubiTallyRead(QStringLiteral("K5"))[1], 3);
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".K4"))));
}

TEST(KozoRunFiles, FixtureAndLumpItems) {
    Project p;
    FloorAreaTable(1) = 60.5f;
    FloorAreaTable(2) = 50.25f;
    // Floor 4 lies beyond the three floors set below, so the area rows show 60.5 + 50.25 = 110.75
    // until the floor count is raised.
    FloorAreaTable(4) = 20;
    // Record 11: item 1 code 5 quantity 3, item 2 code 7 quantity 150, item 3 code 0 quantity 4.
    Spec(p, 1, 2);
    {
        base::RecordFile s(p.data(QStringLiteral(".S1")));
        QByteArray r(256, '\0');
        // Items lie 40 bytes apart, the code first and the quantity two bytes on. Item 3 has a
        // quantity but code 0, which gives no row.
        base::PutI16(r, 32, 5), base::PutI16(r, 34, 3);
        base::PutI16(r, 72, 7), base::PutI16(r, 74, 150);
        base::PutI16(r, 112, 0), base::PutI16(r, 114, 4);
        s.setRecord(11, r);
        s.commit();
    }
    KozoRun run;
    ProjectSettings(9) = 3;
    KozoSetup(run);
    // The fixture row takes its kind from the row as it stands, hence the 9 before 什器; the lump
    // rows set their own kind 0.
    run.rows.row.kind = 9;
    // KisoCount, which normally fills this from exterior item 15, is not run here, so the code is
    // set by hand after set-up.
    run.termiteCode = 2;
    SonotaItems(run);
    EXPECT_EQ(Rows(run), QStringList({"9 什器 3 ケ", "0 仮設電気 1 式", "0 仮設水道 1 式", "0 養生 110.75 ㎡",
                                      "0 美装 110.75 ㎡", "0 現場清掃費 110.75 ㎡", "0 内部足場 110.75 ㎡",
                                      "0 防蟻処理 110.75 ㎡", "0 大工手間 110.75 ㎡", "0 釘・金物・接着剤費 110.75 ㎡"}));
    // Four floors: the fourth counts; any other termite code: "防腐処理" by the first floor.
    ProjectSettings(9) = 4;
    // The floor count is taken over at set-up, so a changed setting needs another set-up before
    // the areas are summed.
    KozoSetup(run);
    run.termiteCode = 0;
    SonotaItems(run);
    const QStringList rows = Rows(run);
    EXPECT_TRUE(rows.contains(QStringLiteral("0 養生 130.75 ㎡")));
    EXPECT_TRUE(rows.contains(QStringLiteral("0 防腐処理 60.5 ㎡")));
    // A specification file of 11 records: no fixture rows, the lump rows stay.
    Spec(p, 1, 2, 11);
    KozoSetup(run);
    SonotaItems(run);
    // Two 式 rows and seven area rows; the termite code changes which treatment row is written, not
    // how many.
    EXPECT_EQ(Rows(run).size(), 9);
}

TEST(KozoRunFiles, WholeRunInItsOrder) {
    Project p;
    FloorAreaTable(1) = 10;
    QStringList stages, order;
    Hooks().ProgressText = [&](const QString& t) { stages << t; };
    // Only two of the timber counts are filled in: the run must pass over the empty ones and still
    // announce all four stages.
    TimberCounts().Dodai = [&](KozoRun& run) {
        order << "dodai";
        run.rows.row = {7, QStringLiteral("土台"), {}, {}, 4, 21};
        run.rows.write();
    };
    TimberCounts().Brace = [&](KozoRun&) { order << "brace"; };
    KozoSyukei();
    // Both tables are global and their lambdas hold references to this test's locals, so they are
    // cleared before those go out of scope.
    Hooks().ProgressText = {};
    TimberCounts() = {};
    EXPECT_EQ(stages, QStringList({"基礎図集計中", "土台伏図集計中", "柱伏図集計中", "小屋伏図集計中"}));
    EXPECT_EQ(order, QStringList({"dodai", "brace"}));
    // Read back from disk in Shift-JIS, which shows that the whole run, unlike a single step, also
    // saves its rows.
    const QString work = base::FromSjis(testing_support::ReadAll(p.data(QStringLiteral(".SS"))));
    const QStringList lines = work.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two foundation rows, the one 土台 row from the hook and nine lump rows; there is no
    // specification file, hence no fixture rows.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("0,\"残土処理\",\"\",\"\",10,\"㎡\""));
    EXPECT_EQ(lines[2], QStringLiteral("7,\"土台\",\"\",\"\",4,\"本\""));
    EXPECT_EQ(lines[11], QStringLiteral("0,\"釘・金物・接着剤費\",\"\",\"\",10,\"㎡\""));
}
