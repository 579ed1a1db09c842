// The opening survey, the stock packing and the trim rows of the openings,
// and the porch floor row.
#include "structure/shell/state.h"
#include "structure/takeoff/finishes/tests/finishes_support.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace structure;
using namespace finishes_test;
using takeoff_test::Project;

namespace {

// Rooms: 押入 | 和室 | 洋室 | 浴室 along y 0-960, 和室 | 廊下 below the 洋室.
void Rooms(Project& p) {
    p.room(1, -960, 0, 0, 960, 1);
    p.room(1, 0, 0, 960, 960, 2);
    p.room(1, 960, 0, 1920, 960, 3);
    p.room(1, 1920, 0, 2880, 960, 9);
    p.room(1, 0, 960, 960, 1920, 2);
    p.room(1, 960, 960, 1920, 1920, 13);
}

std::unique_ptr<OpeningTallies> Survey() {
    auto t = std::make_unique<OpeningTallies>();
    OpeningSurvey(1, *t);
    return t;
}

int Total(const OpeningTallies& t) {
    int n = 0;
    for (int w = 0; w <= 600; ++w) {
        n += t.casing[std::size_t(w)];
        for (int c = 1; c <= 5; ++c) n += t.plain[std::size_t(w)][std::size_t(c)] + t.fitted[std::size_t(w)][std::size_t(c)];
    }
    for (int c = 1; c <= 10; ++c) n += t.wide[std::size_t(c)];
    return n;
}

}  // namespace

TEST(OpeningSurvey, ClassTable) {
    const struct {
        int kind, field6, field7, a, b, cls;
    } cases[] = {
        {2, 10000, 0, 3, 3, 2},  // row 1: sliding variant
        {6, 0, 0, 2, 2, 3},      // row 2: fixed window
        {4, 20000, 0, 3, 3, 2},  // row 3: hinged variant 2
        {4, 10000, 0, 3, 3, 1},  //   variant 1 is no row 3
        {4, 0, 0, 2, 2, 3},      // row 4: two 和室
        {4, 0, 0, 1, 2, 2},      // row 5: 押入 | 和室
        {4, 0, 0, 1, 1, 2},
        {4, 0, 0, 7, 2, 3},      // row 6: 広縁 | 和室
        {4, 0, 0, 7, 7, 3},
        {4, 0, 0, 13, 2, 3},     // row 7: 廊下 | 和室
        {4, 0, 0, 4, 2, 2},      // row 8: 台所 | 和室
        {4, 0, 0, 9, 3, 5},      // row 9: bath opening
        {4, 0, 1800, 9, 3, 1},   //   with a height it is not
        {4, 0, 0, 2, 3, 2},      // row 10: 和室 | 洋室
        {4, 0, 0, 0, 7, 2},
        {4, 0, 0, 3, 13, 1},     // row 11: 洋室 | 廊下
        {4, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainOpeningClass(c.kind, c.field6, c.field7, c.a, c.b), c.cls)
            << c.kind << " " << c.field6 << " " << c.a << "|" << c.b;
}

TEST(OpeningSurvey, WidthsInCentimetres) {
    EXPECT_EQ(OpeningWidthCm(960, false, 1820), 182);
    EXPECT_EQ(OpeningWidthCm(960, true, 1820), 182);
    EXPECT_EQ(OpeningWidthCm(1200, false, 1820), 228);  // 227.5 -> the even 228
    EXPECT_EQ(OpeningWidthCm(0, false, 1820), 30);
    EXPECT_EQ(OpeningWidthCm(4000, false, 1820), 600);  // 758 -> 600
}

TEST(OpeningSurvey, LeftOutOpenings) {
    Project p;
    Rooms(p);
    Element(1, {960, 0, 960, 480, 4, 0, 0, 0, 999});       // marker 999
    Element(1, {960, 0, 960, 480, 7, 0, 0, 0, 0});         // shutter
    Element(1, {960, 0, 960, 480, 11, 0, 0, 0, 0});        // folding door
    Element(1, {960, 0, 960, 480, 2, 10003, 1800, 0, 0});  // fitted sliding variant
    Element(1, {960, 0, 960, 480, 6, 3, 0, 0, 0});         // fitted without height
    EXPECT_EQ(Total(*Survey()), 0);
}

TEST(OpeningSurvey, PlainOpeningsByClassAndWideCount) {
    Project p;
    Rooms(p);
    Element(1, {0, 0, 0, 960, 4, 0, 0, 0, 0});         // 押入 | 和室: class 2, 182
    Element(1, {960, 0, 960, 960, 4, 0, 0, 0, 0});     // 和室 | 洋室: class 2
    Element(1, {960, 960, 1920, 960, 4, 0, 0, 0, 0});  // 廊下 | 洋室: class 1
    Element(1, {0, 960, 960, 960, 4, 0, 0, 0, 0});     // 和室 | 和室: class 3
    Element(1, {1920, 0, 1920, 960, 4, 0, 0, 0, 0});   // 洋室 | 浴室: bath opening, class 5
    Element(1, {1440, 480, 1440, 480, 4, 0, 0, 0, 0}); // zero length inside the 洋室: 30 cm, class 1
    Element(1, {0, 0, 1000, 0, 2, 2000, 0, 0, 0});     // 1000 units: not wide
    Element(1, {0, 0, 1001, 0, 2, 2000, 0, 0, 0});     // 1001 units: wide, class 2 (和室 inside)
    Element(1, {0, 0, 1001, 0, 4, 0, 0, 0, 1});        // field 9 above 0: not wide
    Element(1, {1920, 0, 2921, 0, 4, 0, 0, 0, 0});     // bath side: never wide
    const auto t = Survey();
    EXPECT_EQ(t->plain[182][2], 2);
    EXPECT_EQ(t->plain[182][1], 1);
    EXPECT_EQ(t->plain[182][3], 1);
    EXPECT_EQ(t->plain[182][5], 1);
    EXPECT_EQ(t->plain[30][1], 1);
    // 1000 units = 189.58 -> 190, 1001 = 189.77 -> 190; the bath-side door is class 5.
    EXPECT_EQ(t->plain[190][2], 3);
    EXPECT_EQ(t->plain[190][5], 1);
    EXPECT_EQ(t->wide[2], 1);
    EXPECT_EQ(t->wide[1] + t->wide[3] + t->wide[5], 0);
}

// Type code 44: a side piece that a registered entrance door (number 80 or
// more) beside it on the wall line spreads over is not surveyed; the same
// code on an entrance door standing on the lowered entrance floor, with no
// such door beside it, is surveyed as the same door with another code. The
// lowered door used to be left out of the trims.
TEST(OpeningSurvey, LoweredEntranceDoorCountedSidePiecesNot) {
    const auto tallies = [](std::initializer_list<std::array<int, 9>> elems) {
        Project p;
        Rooms(p);
        for (const auto& e : elems) Element(1, e);
        return Survey();
    };
    const auto same = [](const OpeningTallies& a, const OpeningTallies& b) {
        for (int w = 0; w <= 600; ++w) {
            if (a.casing[std::size_t(w)] != b.casing[std::size_t(w)]) return false;
            for (int c = 1; c <= 5; ++c)
                if (a.plain[std::size_t(w)][std::size_t(c)] != b.plain[std::size_t(w)][std::size_t(c)] ||
                    a.fitted[std::size_t(w)][std::size_t(c)] != b.fitted[std::size_t(w)][std::size_t(c)])
                    return false;
        }
        for (int c = 1; c <= 10; ++c)
            if (a.wide[std::size_t(c)] != b.wide[std::size_t(c)]) return false;
        return true;
    };
    const struct {
        int kind, code44, plain, height;
    } doors[] = {{4, 1044, 1003, 2000}, {4, 21044, 20003, 1600}, {2, 44, 3, 2000}, {5, 1044, 1003, 2000}};
    for (const auto& d : doors) {
        SCOPED_TRACE(::testing::Message() << "kind " << d.kind << " code " << d.code44);
        const auto lowered = tallies({{960, 0, 1920, 0, d.kind, d.code44, d.height, 2000, 0}});
        const auto plain = tallies({{960, 0, 1920, 0, d.kind, d.plain, d.height, 2000, 0}});
        EXPECT_GT(Total(*plain), 0);
        EXPECT_TRUE(same(*lowered, *plain));
    }
    // Side pieces on either end of a registered door (39 units off still
    // touches), on a sloping line too: only the door is counted. A piece 40
    // off, or across the line, stands on its own and is counted.
    const auto door = tallies({{960, 0, 1440, 0, 4, 1081, 2000, 2000, 0}});
    EXPECT_GT(Total(*door), 0);
    EXPECT_TRUE(same(*tallies({{960, 0, 1440, 0, 4, 1081, 2000, 2000, 0},
                               {1440, 0, 1920, 0, 2, 44, 2000, 2000, 0},
                               {521, 0, 999, 0, 6, 44, 2000, 2000, 0}}),
                     *door));
    const auto slope = tallies({{960, 0, 1440, 480, 4, 1081, 2000, 2000, 0}});
    EXPECT_TRUE(same(*tallies({{960, 0, 1440, 480, 4, 1081, 2000, 2000, 0},
                               {1440, 480, 1920, 960, 6, 44, 2000, 2000, 0}}),
                     *slope));
    EXPECT_FALSE(same(*tallies({{960, 0, 1440, 0, 4, 1081, 2000, 2000, 0},
                                {1480, 0, 1920, 0, 6, 44, 2000, 2000, 0}}),
                      *door));
    EXPECT_FALSE(same(*tallies({{960, 0, 1440, 0, 4, 1081, 2000, 2000, 0},
                                {1440, 0, 1440, 480, 6, 44, 2000, 2000, 0}}),
                      *door));
}

TEST(OpeningSurvey, FittedOpeningsPiecesAndCasings) {
    Project p;
    Rooms(p);
    // Windows in the 洋室's outer wall (y = 0, outside below): class 5.
    Element(1, {960, 0, 1920, 0, 6, 3, 1700, 0, 0});   // 182 cm, 2 pieces; jambs 340
    Element(1, {960, 0, 1920, 0, 6, 3, 1701, 0, 0});   // 1 piece; jambs 340
    Element(1, {960, 0, 1920, 0, 6, 3, 2000, 0, 0});   // jambs 400: one piece
    Element(1, {960, 0, 1920, 0, 6, 3, 2003, 0, 0});   // jambs 401 -> two pieces at 300
    Element(1, {0, 0, 960, 0, 6, 3, 1800, 0, 0});      // next to the 和室: class 2, no casing
    Element(1, {960, 0, 1961, 0, 2, 2003, 1800, 0, 0}); // 1001 units: wide
    const auto t = Survey();
    EXPECT_EQ(t->fitted[182][5], 2 + 1 + 1 + 1);
    EXPECT_EQ(t->fitted[182][2], 1);
    EXPECT_EQ(t->fitted[190][5], 1);
    EXPECT_EQ(t->casing[182], 5);
    EXPECT_EQ(t->casing[340], 2);
    EXPECT_EQ(t->casing[400], 1);
    EXPECT_EQ(t->casing[300], 2);
    EXPECT_EQ(t->casing[360], 1);  // the wide sash's jambs
    EXPECT_EQ(t->casing[190], 1);
    EXPECT_EQ(t->wide[5], 1);
    EXPECT_EQ(t->wide[2], 0);
}

TEST(TrimPacking, StockSticks) {
    const struct {
        int p, n;
        std::array<int, 5> c;  // 1-4
    } cases[] = {
        {30, 7, {0, 0, 0, 0, 3}},  {130, 3, {0, 0, 1, 1, 0}}, {100, 1, {0, 0, 0, 0, 1}},
        {200, 1, {0, 0, 0, 1, 0}}, {300, 1, {0, 0, 1, 0, 0}}, {400, 1, {0, 1, 0, 0, 0}},
        {91, 3, {0, 0, 0, 0, 3}},  {45, 2, {0, 0, 0, 0, 1}},  {120, 3, {0, 0, 1, 1, 0}},
        {250, 2, {0, 0, 2, 0, 0}}, {350, 1, {0, 1, 0, 0, 0}}, {182, 3, {0, 0, 0, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " x " << c.p);
        FinishesRun run;
        run.trimStock = {0, 400, 300, 200, 100, 500};
        StockPack(run, c.p, c.n);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(run.stockCount[std::size_t(k)], c.c[std::size_t(k)]) << k;
    }
    // Without stock lengths nothing is packed.
    FinishesRun run;
    StockPack(run, 91, 4);
    EXPECT_EQ(run.stockCount, (std::array<int16_t, 5>{}));
}

TEST(TrimPacking, RowText) {
    FinishesRun run;
    run.rows = TakeoffRowWriter(true);
    run.rows.row = {5, {}, QStringLiteral("x"), {}, 2, 0, 1, 3};
    const struct {
        int a, b, c;
        const char* size;
    } cases[] = {{105, 45, 400, "105× 45× 4"}, {45, 105, 455, " 45×105× 4.55"}, {1050, 45, 450, "1050× 45× 4.5"}};
    for (const auto& c : cases) TrimRow(run, QStringLiteral("鴨居"), QStringLiteral(":杉 "), QStringLiteral("一等"), c.a, c.b, c.c);
    ExpectRows(Rows(run), {"5|鴨居:杉 |一等|105× 45× 4|2|本", "5|鴨居:杉 |一等| 45×105× 4.55|2|本",
                           "5|鴨居:杉 |一等|1050× 45× 4.5|2|本"});
    EXPECT_TRUE(run.rows.row.spec.isEmpty());
}

namespace {

// The trim rows of hand-set tallies with the shipped master data.
QStringList TrimRows(OpeningTallies& t, bool withSpec = true, int member25Width = 0, int member25Height = 0) {
    FinishesRun run;
    FinishesSetup(run);
    if (member25Width) run.member[25] = {int16_t(member25Width), int16_t(member25Height), 17};
    (void)withSpec;
    OpeningTrimRows(run, t);
    return Rows(run);
}

}  // namespace

TEST(OpeningTrimFiles, JambsSillsPostsAndCasings) {
    Project p;
    // Wood values 2 and 4 of entry 4 (杉 無節, grade group 1): the classes'
    // entries 3-6 and 4-7 are all in "ZAI01.K"; section code 1 (105 mm).
    Spec(p, {}, {{2, 4}, {4, 4}, {13, 1}});
    auto t = std::make_unique<OpeningTallies>();
    t->plain[182][1] = 3;   // three 182 cm doors: a 200 cm stick each
    t->plain[450][1] = 1;   // longer than every stick: its own length
    t->wide[2] = 2;         // two 91 cm posts, one to a 100 cm stick
    t->casing[450] = 1;     // casings over 400 cm are not listed
    t->casing[182] = 2;
    ExpectRows(TrimRows(*t), {
                                 "5|鴨居:桧     |上小節  | 40×105× 4.5|1|本",
                                 "5|鴨居:桧     |上小節  | 40×105× 2|3|本",
                                 "5|敷居:桧     |上小節  | 45×105× 4.5|1|本",
                                 "5|敷居:桧     |上小節  | 45×105× 2|3|本",
                                 "5|吊束:杉     |一等   |105×105× 1|2|本",
                                 "5|窓額縁:集成材   |一等   | 21×120× 2|2|本",
                             });
    // The member's section turned: 45 wide, 105 high reads 105× 45.
    t = std::make_unique<OpeningTallies>();
    t->plain[182][1] = 1;
    EXPECT_EQ(TrimRows(*t, true, 45, 105).value(0), QStringLiteral("5|鴨居:桧     |上小節  |105× 45× 2|1|本"));
    EXPECT_EQ(TrimRows(*t, true, 105, 45).value(0), QStringLiteral("5|鴨居:桧     |上小節  | 45×105× 2|1|本"));
}

TEST(OpeningTrimFiles, WithoutSpecificationOrMaterialNames) {
    Project p;
    auto t = std::make_unique<OpeningTallies>();
    t->plain[182][1] = 1;
    t->wide[2] = 1;
    // No ".S1": the default section 90 (posts 90 × 90). Wood value 4 read as
    // 1 puts the class-1 head jamb's entry before the table (-1): no stock
    // lengths yet, so its piece is listed at its own length; the later
    // lookups find theirs.
    ExpectRows(TrimRows(*t), {"5|鴨居:桧     |上小節  | 90× 45× 1.82|1|本", "5|敷居:桧     |上小節  | 90× 45× 2|1|本",
                              "5|吊束:杉     |一等   | 90× 90× 1|1|本"});
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".S1"))));
    // No "ZAI01.K": no stock lengths, pieces at their own length, no posts.
    QFile::remove(p.folder.file(QStringLiteral("ZAI01.K")));
    ExpectRows(TrimRows(*t), {"5|鴨居:桧     |上小節  | 90× 45× 1.82|1|本", "5|敷居:桧     |上小節  | 90× 45× 1.82|1|本"});
    EXPECT_FALSE(QFile::exists(p.folder.file(QStringLiteral("ZAI01.K"))));
}

TEST(PorchFiles, SquareTriangleAndChoice) {
    Project p;
    ModuleSize = 1820;
    p.room(1, 0, 0, 960, 960, 6);                          // one module: 3.3124 -> 3.3
    EXPECT_DOUBLE_EQ(PorchArea(2), 3.3);
    p.room(2, 0, 0, 960, 960, 6, 10011, 0, 960);           // right triangle: 1.6562 -> 1.6
    EXPECT_DOUBLE_EQ(PorchArea(2), 4.9);
    p.room(1, 0, 0, 960, 960, 5);                          // a 玄関 is no porch
    EXPECT_DOUBLE_EQ(PorchArea(2), 4.9);
    EXPECT_DOUBLE_EQ(PorchArea(1), 3.3);
    Spec(p, {{12, 3}}, {}, 7);
    FinishesRun run;
    FinishesSetup(run);
    PorchFloorRow(run);
    ExpectRows(Rows(run), {"1|ポーチ土間|||4.9|㎡"});
    EXPECT_EQ(run.rows.row.selection, 3);
    // Item 12 not chosen: no row; a file of 6 records is read as nothing chosen.
    for (int records : {7, 6}) {
        Spec(p, records == 7 ? std::initializer_list<std::pair<int, int>>{} : std::initializer_list<std::pair<int, int>>{{12, 3}},
             {}, records);
        FinishesRun none;
        FinishesSetup(none);
        PorchFloorRow(none);
        EXPECT_TRUE(Rows(none).isEmpty()) << records;
    }
}
