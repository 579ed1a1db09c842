// The site file: loading it into the site tables, the records and header
// words built for the save, and its number forms.
#include "design/site/site_file.h"
#include "design/site/site_state.h"
#include "design/site/site_tools.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <vector>

namespace design {
namespace {

using Entry = std::array<int16_t, 5>;

// Exercises the site file in both directions: records and header words into the site tables, and
// the tables back into drawing lines and a header. This helper packs five-word entries 25 to a
// record, where the fifth word is the kind that decides which table an entry goes to, and it
// appends the last record even when that is empty. The save tests fill the global tables, call
// SikiSavePrep, pass its header to SikiWrite and load the result again. Lengths depend on
// ModuleSize, so it has to be set before any conversion.
SitePlanData Data(const std::vector<Entry>& entries, std::array<int16_t, 16> header = {}) {
    SitePlanData d;
    d.exists = true;
    d.params = header;
    LineBlockRecord rec;
    int e = 0;
    for (const Entry& x : entries) {
        rec.entry[e++] = x;
        if (e == 25) {
            d.records.append(rec);
            rec.clear();
            e = 0;
        }
    }
    d.records.append(rec);
    return d;
}

class SiteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ModuleSize = 1820;
    }
};

TEST_F(SiteFiles, NumberForms) {
    // The second word counts hundredths, so 200 and 5 further down mean 200.05, not 200.5.
    EXPECT_EQ(FromTwoWords(165, 83), 165.83f);
    EXPECT_EQ(SiteAreaText(FromTwoWords(165, 83)), "165.83");
    EXPECT_EQ(SiteAreaText(FromTwoWords(200, 5)), "200.05");
    EXPECT_EQ(SiteAreaText(165.839f), "165.83");
    // The single just below a two-decimal value reads as that value: a
    // stored 98.85 comes back as 98.85, not 98.84.
    EXPECT_EQ(SiteAreaText(123.45f), "123.45");
    EXPECT_EQ(SiteAreaText(FromTwoWords(98, 85)), "98.85");
    EXPECT_EQ(SiteAreaText(123.456f), "123.45");
    // The allowance for single precision must stay small: 98.8499 is only 0.0001 below 98.85 and
    // still has to be cut to 98.84.
    EXPECT_EQ(SiteAreaText(98.8499f), "98.84");
    EXPECT_EQ(SiteAreaText(0.5f), "0.50");
    EXPECT_EQ(SiteAreaText(0), "0.00");
    EXPECT_EQ(SiteAreaText(1234.5f), "1234.50");
    struct Case {
        // floorWords is expected when the second argument is false, nearestWords when it is true.
        // The value 12.6999 tells the two apart: cutting gives 12 and 69, rounding gives 12 and
        // 70.
        float v;
        std::array<int16_t, 2> floorWords, nearestWords;
    };
    const Case cases[] = {
        // The single nearest 12.7 is 12.6999998: it is stored as the 12.70
        // that the palette shows, not as 12.69.
        {12.7f, {12, 70}, {12, 70}},
        {FromTwoWords(80, 9), {80, 9}, {80, 9}},
        {12.6999f, {12, 69}, {12, 70}},
        {0.0f, {0, 0}, {0, 0}},
        {13.5f, {13, 50}, {13, 50}},
        {165.83f, {165, 83}, {165, 83}},
        {99.995f, {99, 99}, {99, 100}},
        {62.93f, {62, 93}, {62, 93}},
        {1.1f, {1, 10}, {1, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TwoWordDecimal(c.v, false), c.floorWords) << c.v;
        EXPECT_EQ(TwoWordDecimal(c.v, true), c.nearestWords) << c.v;
    }
    // The whole part goes into a 16-bit word, which ends at 32767, so 40000 raises the overflow
    // error while 32767.999 still passes.
    EXPECT_EQ(testing_support::ErrorOf([] { TwoWordDecimal(40000.0f, false); }), base::err::Overflow);
    EXPECT_EQ(testing_support::ErrorOf([] { TwoWordDecimal(32767.999f, false); }), 0);
    // The words are metres and millimetres: 12345 mm * 960 / 1820 is 6511.648 plan units.
    EXPECT_EQ(LengthFromWords(12, 345), 6511.6484375f);
    EXPECT_EQ(LengthWords(6511.6484375f), (std::array<int16_t, 2>{12, 345}));
    const float tenMetres = 10000.0 / 1820 * 960;
    EXPECT_NEAR(tenMetres, 5274.7251f, 1e-3);
    // The conversion back must not cut a value a hair below 10000 mm down to 9 and 999.
    EXPECT_EQ(LengthWords(tenMetres), (std::array<int16_t, 2>{10, 0}));
}

// Every area a site file can hold, read and saved again, gives back its two
// words, and shows as those words on the palette.
TEST_F(SiteFiles, EveryStoredAreaSavesAsStored) {
    // Mismatches are counted and checked once at the end, as the loops cover 3,276,800 values and
    // a check on each could flood the output.
    int wrong = 0, shownWrong = 0;
    for (int whole = 0; whole <= 32767; ++whole)
        for (int hundredths = 0; hundredths <= 99; ++hundredths) {
            // Near 32767 neighbouring singles are about 0.002 apart, so the value read can lie up
            // to about 0.001 below the stored hundredth. Cutting must make up for that, yet leave
            // 98.8499 alone, so its allowance cannot be one fixed amount.
            const float read = FromTwoWords(whole, hundredths);
            const std::array<int16_t, 2> words{static_cast<int16_t>(whole), static_cast<int16_t>(hundredths)};
            if (TwoWordDecimal(read, false) != words || TwoWordDecimal(read, true) != words) ++wrong;
            if (whole < 2000 && SiteAreaText(read) != QString::asprintf("%d.%02d", whole, hundredths)) ++shownWrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shownWrong, 0);
}

// Whole-mm side and diagonal lengths, typed or loaded, are saved as typed and
// stay so through any number of open-and-save cycles, at every module.
TEST_F(SiteFiles, WholeMillimetreLengthsSurviveSaving) {
    struct Case {
        int module, mm;
        std::array<int16_t, 2> words;
    };
    const Case cases[] = {
        {1820, 10996, {10, 996}}, {1820, 10000, {10, 0}}, {1820, 7283, {7, 283}}, {1820, 7500, {7, 500}},
        {1820, 1, {0, 1}},        {1820, 40000, {40, 0}}, {1800, 999, {0, 999}},  {1850, 12345, {12, 345}},
        {1900, 39999, {39, 999}}, {1910, 5461, {5, 461}}, {2000, 3333, {3, 333}}, {2010, 27001, {27, 1}},
    };
    for (const Case& c : cases) {
        ModuleSize = c.module;
        // The first cycle starts from a typed length; later cycles start from the words just
        // saved, so any drift of a millimetre would show up.
        float plan = MmToPlanSingle(static_cast<float>(c.mm));
        for (int cycle = 1; cycle <= 10; ++cycle) {
            const auto w = LengthWords(plan);
            // ASSERT ends the test at the first mismatch, since the following cycles would only
            // carry the same error on.
            ASSERT_EQ(w, c.words) << c.module << " " << c.mm << " cycle " << cycle;
            plan = LengthFromWords(w[0], w[1]);
        }
    }
    // Every whole mm the tools accept, typed and then reopened, at each module.
    for (int module = 1800; module <= 2010; module += 10) {
        ModuleSize = module;
        int wrong = 0;
        for (int mm = 1; mm <= 40000; ++mm) {
            // A typed length and a loaded one reach their single through different functions and
            // may differ in the last bits, so both are converted back to words.
            const auto typed = LengthWords(MmToPlanSingle(static_cast<float>(mm)));
            const auto loaded = LengthWords(LengthFromWords(mm / 1000, mm % 1000));
            // Joining the words restores the millimetres, for example 10 * 1000 + 996 = 10996.
            if (typed[0] * 1000 + typed[1] != mm || loaded[0] * 1000 + loaded[1] != mm) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "module " << module;
    }
}

TEST_F(SiteFiles, LoadsHeaderBoundaryMarksLinesAndBuilding) {
    std::array<int16_t, 16> h{};
    // Words 4 and 5 are the computed area. Words 6 and 7 are an area that takes precedence over it
    // when set; here they are 0. Word 8 goes to SiteValues(5), and words 9 and 10 make 62.93 in
    // SiteValues(4).
    h[4] = 165, h[5] = 83, h[6] = 0, h[7] = 0, h[8] = 7, h[9] = 62, h[10] = 93;
    // Kind 1 is a boundary side, 2 a north mark, 3 a side length, 4 a division line with its
    // length, and 5 to 7 are building lines, circles and roof lines. Of the division lines, 2-3
    // and 1-5 join neighbouring vertices, 3-3 joins a vertex to itself and 0-2 names no vertex, so
    // these four are dropped.
    const SitePlanData d = Data({
        {1000, 1000, 2000, 1000, 1}, {2000, 1000, 2500, 1800, 1}, {2500, 1800, 1500, 2500, 1},
        {1500, 2500, 800, 1800, 1}, {800, 1800, 1000, 1000, 1},
        {1000, 1000, 1000, 1901, 2},
        {12, 345, 0, 0, 3}, {10, 0, 0, 0, 3}, {9, 999, 0, 0, 3}, {0, 500, 0, 0, 3}, {1, 0, 0, 0, 3},
        {2, 3, 5, 0, 4}, {1, 5, 5, 0, 4}, {1, 3, 12, 345, 4}, {3, 3, 1, 0, 4}, {0, 2, 1, 0, 4},
        {100, 100, 300, 100, 5}, {200, 200, 30, 0, 6}, {0, 0, 900, 900, 7},
    }, h);
    SiteLoadRecords(d);
    const auto& S = Site.SiteStatus;
    EXPECT_EQ(S(1), 40);
    EXPECT_EQ(S(2), 5);
    EXPECT_EQ(S(4), 1);
    EXPECT_EQ(S(8), 1);
    EXPECT_EQ(S(11), 1);
    EXPECT_EQ(S(12), 1);
    EXPECT_EQ(S(13), 5);
    EXPECT_EQ(S(14), 1);  // only 1-3 is kept
    EXPECT_EQ(S(15), 3);
    EXPECT_EQ(Site.SiteVertexTable(1, 6), 1000);  // row n + 1 repeats vertex 1
    EXPECT_EQ(Site.SiteDivisionTable(1, 1), 1);
    EXPECT_EQ(Site.SiteDivisionTable(2, 1), 3);
    // Row 2 holds the length of the division line and row 1 the side lengths. Both entries were 12
    // m 345 mm, so both give the same single.
    EXPECT_EQ(Site.SiteLengthTable(2, 1), 6511.6484375f);
    EXPECT_EQ(Site.SiteLengthTable(1, 1), 6511.6484375f);
    EXPECT_EQ(Site.NorthMarkTable(1, 1), 1000);
    EXPECT_EQ(Site.NorthMarkTable(2, 1), 1450);  // 1450.5 to the even integer
    EXPECT_EQ(Site.NorthMarkTable(4, 1), 1000);
    // The end point is stored with y in row 3 and x in row 4, the reverse of the order in the
    // file.
    EXPECT_EQ(Site.NorthMarkTable(3, 1), 1901);
    // The style in field 5 is the kind less 4: 5 gives 1, 6 gives 2 and 7 gives 3.
    EXPECT_EQ(Site.SiteBuildingLines(5, 2), 2);
    EXPECT_EQ(Site.SiteBuildingLines(5, 3), 3);
    EXPECT_EQ(Site.SiteValues(2), 165.83f);
    // Words 6 and 7 are zero, so the shown area falls back to the computed one.
    EXPECT_EQ(Site.SiteValues(3), 165.83f);
    EXPECT_EQ(Site.SiteValues(4), 62.93f);
    EXPECT_EQ(Site.SiteValues(5), 7.0f);
    // The building centre from its line and circle centre (roof lines do not count).
    EXPECT_EQ(Site.SiteValues(6), 200.0f);
    // The y extent runs from the line at 100 to the circle's centre at 200. Only the centre
    // counts: with the radius of 30 added the middle would be 165.
    EXPECT_EQ(Site.SiteValues(7), 150.0f);

    // With these words set, the shown area is 200.05 although words 4 and 5 still say 165.83.
    h[6] = 200, h[7] = 5;
    SiteLoadRecords(Data({}, h));
    EXPECT_EQ(SiteAreaText(Site.SiteValues(3)), "200.05");
}

TEST_F(SiteFiles, TwoBoundaryRecordsLoadAsNoBoundaryAndTheListEndsAtAnEmptyEntry) {
    SiteLoadRecords(Data({{0, 0, 500, 0, 1}, {500, 0, 0, 0, 1}, {1000, 1000, 1000, 1900, 2},
                          {10, 0, 0, 0, 3}, {100, 100, 200, 100, 5}, {0, 0, 0, 0, 0},
                          {1, 2, 3, 4, 5}}));
    // Two sides enclose nothing, so the vertex count drops to 0, but the mark, the length and the
    // building line are loaded all the same.
    const auto& S = Site.SiteStatus;
    EXPECT_EQ(S(2), 0);
    EXPECT_EQ(S(4), 0);
    EXPECT_EQ(S(8), 0);
    EXPECT_EQ(S(12), 1);
    EXPECT_EQ(S(13), 1);
    EXPECT_EQ(S(15), 1);  // the entry after the end is not read
}

TEST_F(SiteFiles, CountsPastATableAreNotRead) {
    std::vector<Entry> entries;
    // Each start point gets its own x, so the test can tell which entry filled a row.
    for (int i = 0; i < 120; ++i) entries.push_back({static_cast<int16_t>(i * 10), 0, 0, 0, 1});
    for (int i = 0; i < 12; ++i) entries.push_back({0, 0, 0, 900, 2});
    for (int i = 0; i < 1200; ++i) entries.push_back({0, 0, 10, 10, 5});
    SiteLoadRecords(Data(entries));
    EXPECT_EQ(Site.SiteStatus(2), SiteVertexCapacity);
    EXPECT_EQ(Site.SiteStatus(12), SiteMarkCapacity);
    EXPECT_EQ(Site.SiteStatus(15), SiteBuildingCapacity);
    // Entry 101 has x = 1000, so a 0 in this row shows that it was not filled from the list.
    EXPECT_EQ(Site.SiteVertexTable(1, 101), 0);  // vertex 1 repeated
}

TEST_F(SiteFiles, AShortFileIsLeftAlone) {
    testing_support::TempProgramFolder tp;
    const QString path = tp.dataPath() + "S1.M8";
    // The bytes are not zero, so anything loaded from the short file would show in the tables.
    testing_support::WriteAll(path, QByteArray(511, '\1'));
    SiteLoadRecords(ReadSitePlanFile(path));
    EXPECT_EQ(Site.SiteStatus(2), 0);
    EXPECT_EQ(SiteAreaText(Site.SiteValues(3)), "0.00");
    // Reading must neither lengthen the short file nor, as checked below, create one that is
    // absent.
    EXPECT_EQ(QFile(path).size(), 511);
    SiteLoadRecords(ReadSitePlanFile(tp.dataPath() + "NONE.M8"));
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "NONE.M8"));
}

// A fixed pentagon with one mark, two division lines and 40 building rows.
void Pentagon() {
    // Starting from fresh tables lets a test call this again after changing the counts.
    SiteTablesReDim();
    auto& S = Site.SiteStatus;
    const int pts[5][2] = {{2000, 1500}, {8000, 1500}, {8000, 6000}, {5000, 6000}, {2000, 4000}};
    for (int k = 1; k <= 5; ++k) {
        Site.SiteVertexTable(1, k) = static_cast<int16_t>(pts[k - 1][0]);
        Site.SiteVertexTable(2, k) = static_cast<int16_t>(pts[k - 1][1]);
        Site.SiteLengthTable(1, k) = LengthFromWords(k, 0);
    }
    // Row n + 1 repeats vertex 1, so that side 5 has an end point like the other sides.
    Site.SiteVertexTable(1, 6) = 2000;
    Site.SiteVertexTable(2, 6) = 1500;
    S(1) = 40, S(2) = 5, S(4) = 1, S(8) = 1, S(11) = 1;
    S(12) = 1;
    auto& N = Site.NorthMarkTable;
    // Rows 5 and 6 hold the start point, 4 and 3 the end, and 1 and 2 the middle: (1000 + 1900) /
    // 2 = 1450.
    N(5, 1) = 1000, N(6, 1) = 1000, N(4, 1) = 1000, N(3, 1) = 1900, N(1, 1) = 1000, N(2, 1) = 1450;
    // Division lines 1-3 and 2-4, then the solver's side records (dropped on save).
    const int lines[4][2] = {{1, 3}, {2, 4}, {1, 5}, {1, 2}};
    // The last two join neighbouring vertices and so are sides, not divisions; all four are still
    // counted in S(14).
    for (int d = 1; d <= 4; ++d) {
        Site.SiteDivisionTable(1, d) = static_cast<int16_t>(lines[d - 1][0]);
        Site.SiteDivisionTable(2, d) = static_cast<int16_t>(lines[d - 1][1]);
        Site.SiteLengthTable(2, d) = LengthFromWords(7, 500);
    }
    S(14) = 4;
    for (int k = 1; k <= 40; ++k) {
        Site.SiteBuildingLines(1, k) = static_cast<int16_t>(k);
        // Odd rows get style 2 and even rows style 1, so the first record saved is a circle and
        // the last a line.
        Site.SiteBuildingLines(5, k) = static_cast<int16_t>(k % 2 + 1);
    }
    S(15) = 40;
}

TEST_F(SiteFiles, RecordsAndHeaderOfTheSave) {
    Pentagon();
    FloorAreaTable(1) = 62.93f;
    Site.SiteValues(2) = 12.7f;
    Site.SiteValues(1) = 13.5f;
    // A half is rounded to the even integer when saved: 2.5 becomes 2 here, and 3.5 becomes 4
    // further down.
    Site.SiteValues(5) = 2.5f;
    const auto h = SikiSavePrep();
    EXPECT_EQ(DrawingLineNext, 54);  // 5 + 1 + 5 + 2 + 40 records
    EXPECT_EQ(DrawingLineList(5, 5), 1);
    EXPECT_EQ(DrawingLineList(3, 5), 2000);  // side 5 ends at vertex 1
    EXPECT_EQ(DrawingLineList(5, 6), 2);
    EXPECT_EQ((std::array<int, 4>{DrawingLineList(1, 6), DrawingLineList(2, 6), DrawingLineList(3, 6),
                                   DrawingLineList(4, 6)}),
              (std::array<int, 4>{1000, 1000, 1000, 1900}));
    EXPECT_EQ(DrawingLineList(1, 7), 1);  // side 1: 1000 mm
    EXPECT_EQ(DrawingLineList(2, 7), 0);
    EXPECT_EQ(DrawingLineList(5, 12), 4);
    EXPECT_EQ(DrawingLineList(1, 13), 2);
    EXPECT_EQ(DrawingLineList(2, 13), 4);
    EXPECT_EQ(DrawingLineList(3, 13), 7);
    EXPECT_EQ(DrawingLineList(4, 13), 500);  // 7500 mm held as 7499.9999 is saved as 7500
    EXPECT_EQ(DrawingLineList(5, 14), 6);  // building row 1: style 2
    // The entry after the last record has kind 0, which is where loading stops.
    EXPECT_EQ(DrawingLineList(5, 54), 0);
    // The computed area 12.7 (held as 12.6999998) is stored as the 12.70
    // the palette shows.
    const std::array<int16_t, 16> expect{2000, 8000, 1500, 6000, 12, 70, 13, 50, 2, 62, 93, 700, 8000, 700, 6000, 1820};
    // Words 0 to 3 are the extents of the boundary as x min, x max, y min, y max. Words 11 to 14
    // also take in the north mark with 300 around it, so the minimum is 1000 - 300 = 700 on both
    // axes while the maximum stays with the boundary. The last word is the module.
    EXPECT_EQ(h, expect);
    // Preparing the save also copies the floor area into SiteValues(4).
    EXPECT_EQ(Site.SiteValues(4), 62.93f);
    Site.SiteValues(5) = 3.5f;
    EXPECT_EQ(SikiSavePrep()[8], 4);

    // Written and read back: 53 records in records 2 to 4, record 4 holds 3.
    testing_support::TempProgramFolder tp;
    const QString path = tp.dataPath() + "S1.M8";
    // SikiWrite gets only the path and the header, so the drawing lines it saves are those left by
    // the last SikiSavePrep; the two must run in that order.
    SikiWrite(path, h);
    const SitePlanData d = ReadSitePlanFile(path);
    ASSERT_EQ(d.records.size(), 3);
    EXPECT_EQ(d.params, expect);
    // With 25 entries to a record, 53 leave three in the last one, so index 2 is building row 40
    // (style 1, kind 5) and index 3 is empty.
    EXPECT_EQ(d.records[2].entry[2][4], 5);
    EXPECT_EQ(d.records[2].entry[3][4], 0);
    SiteLoadRecords(d);
    EXPECT_EQ(Site.SiteStatus(2), 5);
    EXPECT_EQ(Site.SiteStatus(14), 2);
    EXPECT_EQ(Site.SiteStatus(15), 40);
    EXPECT_EQ(Site.SiteValues(2), 12.7f);
}

TEST_F(SiteFiles, ExtentsOfAPlanWithoutMarksOrBoundary) {
    Pentagon();
    Site.SiteStatus(12) = 0;
    auto h = SikiSavePrep();
    // Without a mark the overall extents equal those of the boundary, with nothing added around
    // them.
    EXPECT_EQ((std::array<int16_t, 4>{h[11], h[12], h[13], h[14]}), (std::array<int16_t, 4>{2000, 8000, 1500, 6000}));
    Pentagon();
    // Setting the count to 0 is enough to remove the boundary, even though its vertices remain in
    // the table.
    Site.SiteStatus(2) = 0;
    h = SikiSavePrep();
    EXPECT_EQ((std::array<int16_t, 4>{h[0], h[1], h[2], h[3]}), (std::array<int16_t, 4>{0, 0, 0, 0}));
    // Only the mark from (1000, 1000) to (1000, 1900) is left; 300 around it gives x from 700 to
    // 1300 and y from 700 to 2200.
    EXPECT_EQ((std::array<int16_t, 4>{h[11], h[12], h[13], h[14]}), (std::array<int16_t, 4>{700, 1300, 700, 2200}));
    SiteTablesReDim();
    h = SikiSavePrep();
    // Nothing was written, so the next free line is still the first, and the extents are 0.
    EXPECT_EQ(DrawingLineNext, 1);
    EXPECT_EQ(h[11], 0);
}

}  // namespace
}  // namespace design
