// The finishes count's row writer gates, the fitting catalogue and the
// fitting rows.
#include "structure/shell/state.h"
#include "structure/takeoff/finishes/tests/finishes_support.h"

#include <QtCore/QFile>
#include <memory>
#include <gtest/gtest.h>

using namespace structure;
using namespace finishes_test;
using takeoff_test::Project;

TEST(FinishesRows, GatesCutAndUnits) {
    const struct {
        int rowClass, selection;
        double q;
        int unit;
        const char* line;  // empty: no row
        double kept;
    } cases[] = {
        {0, 1, 2.999, 16, "", 2.999},  // a gate of 0 leaves the quantity alone
        {8, 0, 2.999, 16, "", 2.999},
        {8, 1, 0.004, 16, "", 0},
        {8, 1, 12.349, 16, "1,\"ポーチ土間\",\"\",\"\",12.34,\"㎡\"\r\n", 12.34},
        {8, 1, 2.3, 16, "1,\"ポーチ土間\",\"\",\"\",2.3,\"㎡\"\r\n", 2.3},  // a decimal cut
        {1, 3, 1, 0, "1,\"ポーチ土間\",\"\",\"\",1,\"　\"\r\n", 1},
        {1, -1, 1, 31, "1,\"ポーチ土間\",\"\",\"\",1,\"　\"\r\n", 1},
        {8, 1, 1, 23, "1,\"ポーチ土間\",\"\",\"\",1,\"一式\"\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        FinishesRun run;
        run.rows = TakeoffRowWriter(true);
        run.rows.row = {1, QStringLiteral("ポーチ土間"), {}, {}, c.q, c.unit, c.rowClass, c.selection};
        WriteTakeoffRow(run.rows);
        EXPECT_EQ(run.rows.lines().text(), QString::fromUtf8(c.line));
        EXPECT_DOUBLE_EQ(run.rows.row.quantity, c.kept);
    }
}

TEST(FittingLibraryReader, NamesOfEightBytes) {
    Project p;
    FittingLibrary(p, {{5, QStringLiteral("引違戸障子")}, {6, QStringLiteral("ABCDEFGHIJ")},
                       {7, QStringLiteral("和室戸")}, {8, QStringLiteral("A引違戸障")}, {99, QStringLiteral("玄関")}});
    std::array<QString, 100> names = FittingNameTable();
    EXPECT_EQ(names[5], QStringLiteral("引違戸障    "));  // four characters and four blanks
    EXPECT_EQ(names[6], QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(names[7], QStringLiteral("和室戸     "));
    EXPECT_EQ(names[8], QStringLiteral("A引違戸    "));  // 障 would straddle byte 8: a blank
    EXPECT_EQ(names[99], QStringLiteral("玄関      "));
    EXPECT_EQ(names[1], QStringLiteral("        "));
    // 2815 bytes: ten whole records, not read.
    FittingLibrary(p, {{5, QStringLiteral("引違戸障子")}}, 2815);
    names = FittingNameTable();
    for (int n = 1; n <= 99; ++n) EXPECT_TRUE(names[std::size_t(n)].isEmpty()) << n;
    // A missing library is all empty and stays missing.
    QFile::remove(p.folder.file(QStringLiteral("ZUDUROV.tlk")));
    EXPECT_TRUE(FittingNameTable()[5].isEmpty());
    EXPECT_FALSE(QFile::exists(p.folder.file(QStringLiteral("ZUDUROV.tlk"))));
}

TEST(FittingCatalogue, OptionCodesAndAccessoryWords) {
    const struct {
        int n;
        const char* code;
        const char* words;
    } cases[] = {
        {0, "00000", ""},         {1, "00000", ""},          {14, "00000", ""},
        {45, "00000", ""},        {99, "00000", ""},         {2, "10000", " 網戸付"},
        {15, "10100", " 網戸付 手摺付"}, {16, "11000", " 網戸付 面格子付"}, {10, "00060", " ｼｬｯﾀｰ雨戸付"},
        {8, "00040", " 雨戸付"},  {9, "00050", " 連結雨戸付"}, {44, "00009", "(玄関袖)"},
        {36, "01001", " 面格子付"}, {40, "00005", ""},         {41, "00006", ""},
        {42, "00007", ""},        {28, "10160", " 網戸付 手摺付 ｼｬｯﾀｰ雨戸付"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(FittingAccCode(c.n), QLatin1String(c.code));
        EXPECT_EQ(AccessoryWords(FittingAccCode(c.n)), QString::fromUtf8(c.words));
    }
}

TEST(FittingCatalogue, WidthsOfSpans) {
    const struct {
        double sixths;
        int module, width;
    } cases[] = {{3, 1820, 827},  {4.5, 1820, 1241}, {6, 1820, 1654},
                 {12, 1820, 3309}, {18, 1820, 4963}, {6, 2000, 1818}};
    for (const auto& c : cases) EXPECT_EQ(FittingWidth(c.sixths, c.module), c.width) << c.sixths;
    // Beyond 16 bits: the overflow error.
    EXPECT_EQ(testing_support::ErrorOf([] { FittingWidth(130, 1820); }), 6);
}

TEST(FittingRowFiles, InteriorExteriorEntranceAndBayWindow) {
    Project p;
    ProjectSettings(9) = 2;
    FittingLibrary(p, {{3, QStringLiteral("洋室扉")}, {5, QStringLiteral("襖")}, {85, QStringLiteral("玄関扉")}});
    // x1 y1 x2 y2 kind field6 field7 field8 field9; 960 units = 6 sixths.
    Element(1, {0, 0, 960, 0, 2, 2005, -1800, -1800, 0});   // interior sliding, registered 5
    Element(1, {0, 0, 960, 0, 2, 5, -1800, -1800, 0});      // no thousands digit: 引違0枚
    Element(1, {0, 0, 960, 0, 2, 85, -1800, 0, 0});         // interior 81-99: no name
    Element(1, {0, 0, 960, 0, 8, 3, -1800, 0, 0});          // hanging wall: no row
    Element(1, {0, 0, 960, 0, 2, 2015, 1800, 0, 0});        // exterior sash, screen + handrail
    Element(1, {0, 0, 960, 0, 2, 2016, 1800, 0, 0});        // screen + grille
    Element(1, {0, 0, 480, 0, 6, 10, 900, 0, 0});           // fixed, roller shutter
    Element(1, {0, 0, 480, 0, 6, 8, 900, 0, 0});            // fixed, storm shutter
    Element(1, {0, 0, 480, 0, 4, 44, 2000, 0, 0});          // side light
    Element(1, {0, 0, 480, 0, 1, 85, 2000, 0, 0});          // entrance, whatever the kind
    Element(1, {0, 0, 480, 0, 5, 50, 2000, 0, 0});          // option 50: no words
    Element(1, {0, 0, 480, 0, 4, 3, 2000, -1, 0});          // field 8 negative: interior
    Element(1, {0, 0, 960, 0, 302, 1, 1100, 0, 0});         // bay window sash
    Element(1, {0, 0, 0, 0, 2, 2001, 1800, 0, 0});          // exterior without span: none
    Element(1, {0, 0, 960, 0, 2, -2005, 1800, 0, 0});       // negative field 6: skipped
    Element(2, {0, 0, 480, 0, 4, 3, -2000, 0, 0});          // floor 2 interior door
    Element(3, {0, 0, 480, 0, 4, 3, -2000, 0, 0});          // beyond the floor count
    FinishesRun run;
    FinishesSetup(run);
    FittingTakeoff(run);
    EXPECT_EQ(run.rows.row.kind, 5);
    EXPECT_EQ(CurrentFloor, 2);
    ExpectRows(Rows(run), QStringList({
                             "3|内部建具1F:引違2枚(襖       )|| 1654× 1800|1|本",
                             "3|内部建具1F:引違0枚(襖       )|| 1654× 1800|1|本",
                             "3|内部建具1F:引違0枚|| 1654× 1800|1|本",
                             "4|外部建具1F:引違2枚 網戸付 手摺付|| 1654|1|本",
                             "4|外部建具1F:引違2枚 網戸付 手摺付|| 1654× 1800|1|本",
                             "4|外部建具1F:引違2枚 網戸付 面格子付|| 1654× 1800|1|本",
                             "4|外部建具1F:フィックス ｼｬｯﾀｰ雨戸付|| 827× 900|1|本",
                             "4|外部建具1F:フィックス 雨戸付|| 827× 900|1|本",
                             "4|外部建具1F:ドア(玄関袖)|| 827× 2000|1|本",
                             "4|外部建具1F:玄関･勝手(玄関扉     )|| 827× 2000|1|本",
                             "4|外部建具1F:片引戸|| 827× 2000|1|本",
                             "3|内部建具1F:ドア(洋室扉     )|| 827× 2000|1|本",
                             "4|外部建具1F:出窓引違0枚|| 1654× 1100|1|本",
                             "3|内部建具2F:ドア(洋室扉     )|| 827× 2000|1|本",
                         }));
}

TEST(FittingRowFiles, NoFittingNumbersNoRows) {
    Project p;
    ProjectSettings(9) = 3;
    Element(1, {0, 0, 960, 0, 2, 3000, 0, 0, 0});
    FinishesRun run;
    FinishesSetup(run);
    FittingTakeoff(run);
    EXPECT_TRUE(Rows(run).isEmpty());
    EXPECT_EQ(run.rows.row.kind, 5);
    EXPECT_EQ(CurrentFloor, 3);
}

TEST(FittingRowFiles, FullFloorReadsUpToTheCounter) {
    Project p;
    ProjectSettings(9) = 1;
    // Every slot used: the counter (3011) lies past the table. No library:
    // the registered name is empty, quoted as "()".
    PlanElementCount(1) = int16_t(PlanElementCapacity + 1);
    const int last = PlanElementCapacity;
    const int v[9] = {0, 0, 960, 0, 4, 3, -2000, 0, 0};
    for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 1, last) = int16_t(v[k]);
    FinishesRun run;
    FinishesSetup(run);
    FittingTakeoff(run);
    EXPECT_EQ(Rows(run), QStringList({"3|内部建具1F:ドア()|| 1654× 2000|1|本"}));
    auto tallies = std::make_unique<OpeningTallies>();
    OpeningSurvey(1, *tallies);
    EXPECT_EQ(tallies->plain[182][1], 1);
}
