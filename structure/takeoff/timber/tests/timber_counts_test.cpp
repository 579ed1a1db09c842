// The timber steps of the structural count: sill and floor framing, braces
// from the plan, columns and roof framing.
#include "base/bytes.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/tests/takeoff_support.h"
#include "structure/takeoff/timber/timber_counts.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace structure;
using takeoff_test::Project;
using takeoff_test::Record;

namespace {

// The rows a run wrote: "name|spec|size|quantity" (all kind 7, "本").
QStringList Rows(const KozoRun& run) {
    QStringList out;
    for (const ListRow& r : ReadListRows(run.rows.lines().bytes())) {
        EXPECT_EQ(r.kind, QStringLiteral("7"));
        EXPECT_EQ(r.unit, QStringLiteral("本"));
        out << r.name + u'|' + r.spec + u'|' + r.size + u'|' + r.quantity;
    }
    return out;
}

// A ".K2" with SillSummary values (k, value).
void Sill(const Project& p, std::initializer_list<std::pair<int, int>> values) {
    QByteArray h = Record({{0, 2}, {2, 10}});
    for (const auto& [k, v] : values) base::PutI16(h, 2 * (17 + k), int16_t(v));
    p.drawing(QStringLiteral(".K2"), h);
}

}  // namespace

TEST(TimberCountRules, PostTiesAndStockWindows) {
    const struct {
        int stones, longCm, count;
    } ties[] = {{10, 400, 1}, {30, 400, 1}, {200, 400, 6}, {5, 400, 0}, {0, 400, 0}, {150, 400, 5}, {200, 0, 1}};
    for (const auto& c : ties) EXPECT_EQ(PostTieCount(c.stones, c.longCm), c.count) << c.stones;
    // KetaRound with the default windows 400, 300, 200, 100.
    const int rounds[][2] = {{310, 400}, {400, 400}, {430, 430}, {290, 300}, {210, 300}, {150, 200},
                             {100, 100}, {6, 100}, {5, 5}, {301, 400}};
    for (const auto& c : rounds) EXPECT_EQ(KetaRound(c[0], 400, 300, 200, 100), c[1]) << c[0];
    // Brace stock: four to a long piece, three to a short one.
    const int braces[][3] = {{7, 1, 1}, {8, 2, 0}, {5, 1, 1}, {6, 0, 2}, {0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {4, 1, 0}};
    for (const auto& c : braces) {
        const std::array<int, 2> p = HiuchiPieces(c[0]);
        EXPECT_EQ(p[0], c[1]) << c[0];
        EXPECT_EQ(p[1], c[2]) << c[0];
    }
}

TEST(TimberCountFiles, SillRowsFromTheDrawingHeader) {
    Project p;
    Sill(p, {{2, 125}, {3, 3}, {5, 20}, {6, 10}, {7, 40}, {8, 0}, {9, 30}, {10, 10}, {11, 50}, {12, 20},
             {13, 10}, {14, 5}, {15, 60}, {16, 30}});
    KozoRun run;
    KozoSetup(run);
    run.postStones = 150;
    run.member[1].width = 0, run.member[1].height = 120;   // 土　台: falls back to 105 x 105
    run.member[2].width = 45, run.member[2].height = 90;   // 土台火打: printed second first
    run.species[3].clear();                                // a blank species: bare words
    DodaiCount(run);
    EXPECT_EQ(Rows(run), QStringList({
                             "土台:桧     |一等   |105×105× 4|12.5",
                             "土台:桧     |一等   |105×105× 3|.3",
                             "大引|一等   | 90× 90× 4|2",
                             "大引|一等   | 90× 90× 3|1",
                             "床束|一等   | 90× 90× 4|4",
                             "根がらみ|一等   | 12× 90× 4|5",
                             "根太掛|一等   | 36× 90× 4|6",
                             "根太掛|一等   | 36× 90× 3|3",
                             "火打:米松    |一等   | 90× 45× 4|3",
                             "火打:米松    |一等   | 90× 45× 3|1",
                         }));
    EXPECT_EQ(KindHeaderValue[2], 1.0f);
    EXPECT_EQ(run.firstFloorJoists, (std::array<int16_t, 5>{0, 50, 20, 10, 5}));
    EXPECT_EQ(run.stockLong, 400);
    EXPECT_EQ(run.stockShort, 300);
    EXPECT_EQ(run.speciesWord, QStringLiteral(":構造用合板 "));  // entry 141 without wood codes
    EXPECT_EQ(ColumnCount(1), 1);
    EXPECT_EQ(ColumnTable.UBound(3), ColumnCapacity);
    // 45 x 400: out of range, 90 x 45.
    run.rows = TakeoffRowWriter();
    run.member[2].height = 400;
    DodaiCount(run);
    EXPECT_TRUE(Rows(run).contains(QStringLiteral("火打:米松    |一等   | 90× 45× 4|3")));
}

TEST(TimberCountFiles, SillWithoutDrawingOrMaterialNames) {
    Project p;
    KozoRun run;
    KozoSetup(run);
    run.postStones = 200;  // 20 post stones
    QFile::remove(p.folder.file(QStringLiteral("ZAI01.K")));
    DodaiCount(run);
    // No "ZAI01.K": the unset lengths 400 and 300 stand.
    EXPECT_EQ(Rows(run), QStringList({"根がらみ:桧     |一等   | 12× 90× 4|6"}));
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".K2"))));
    EXPECT_FALSE(QFile::exists(p.folder.file(QStringLiteral("ZAI01.K"))));
    // A header-only ".K2" holds no drawing and is left alone.
    testing_support::WriteAll(p.data(QStringLiteral(".K2")), Record({{19, 50}}));
    run.rows = TakeoffRowWriter();
    run.postStones = 0;
    DodaiCount(run);
    EXPECT_TRUE(Rows(run).isEmpty());
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".K2"))).size(), 256);
}

TEST(TimberCountFiles, MaterialLookupWords) {
    Project p;
    KozoRun run;
    run.stockLong = 0, run.stockShort = 0;
    MaterialLookup(run, 0);  // nothing read: the empty word gains its blank
    EXPECT_EQ(run.speciesWord, QStringLiteral(" "));
    EXPECT_EQ(run.stockLong, 0);
    MaterialLookup(run, 29);
    EXPECT_EQ(run.speciesWord, QStringLiteral(":米松 "));
    EXPECT_EQ(run.gradeText, QStringLiteral("一等   "));
    EXPECT_EQ(run.stockLong, 400);  // the entry's own 400 / 300 are not used: always 400 / 300
    EXPECT_EQ(run.stockShort, 300);
    MaterialLookup(run, 15);
    EXPECT_EQ(run.speciesWord, QStringLiteral(":桧 "));
    EXPECT_EQ(run.stockLong, 400);
    // Entries the file does not hold change nothing.
    for (int n : {161, -3, 0}) {
        MaterialLookup(run, n);
        EXPECT_EQ(run.speciesWord, QStringLiteral(":桧 "));
    }
    testing_support::WriteAll(p.folder.file(QStringLiteral("ZAI01.K")), QByteArray(256, '\0'));
    MaterialLookup(run, 29);  // record 8 is not there
    EXPECT_EQ(run.speciesWord, QStringLiteral(":桧 "));
    MaterialLookup(run, 1);  // a blank name and grade
    EXPECT_EQ(run.speciesWord, QStringLiteral(": "));
    EXPECT_TRUE(run.gradeText.isEmpty());
}
