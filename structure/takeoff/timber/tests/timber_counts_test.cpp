// The timber steps of the structural count: sill and floor framing, braces
// from the plan, columns and roof framing.
#include "base/bytes.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/tests/takeoff_support.h"
#include "structure/takeoff/timber/timber_counts.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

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
                             // The sill plan cut sills, sleepers and floor posts to
                             // their materials' 6 m / 4 m stock (shipped "ZAI01.K").
                             "土台:桧     |一等   |105×105× 6|12.5",
                             "土台:桧     |一等   |105×105× 4|.3",
                             "大引|一等   | 90× 90× 6|2",
                             "大引|一等   | 90× 90× 4|1",
                             "床束|一等   | 90× 90× 6|4",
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

namespace {

// A plan element (wall: kind 1) and a symbol element on a floor.
void Wall(int f, int x1, int y1, int x2, int y2, int kind = 1) {
    const int i = PlanElementCount(f);
    const int v[5] = {x1, y1, x2, y2, kind};
    for (int k = 0; k < 5; ++k) PlanElementTable(k + 1, f, i) = int16_t(v[k]);
    PlanElementCount(f) = int16_t(i + 1);
}
// A brace mark on a wall at (px, py) with rating r.
void OnWallMark(int f, int px, int py, int r) {
    const int i = SymbolElementCount(f);
    const int v[8] = {0, 0, r, 0, 8, px, py, 999};
    for (int k = 0; k < 8; ++k) SymbolElementTable(k + 1, f, i) = int16_t(v[k]);
    SymbolElementCount(f) = int16_t(i + 1);
}
// A brace mark beside a wall at (px, py), direction d.
void SideMark(int f, int px, int py, int d) {
    const int i = SymbolElementCount(f);
    const int v[8] = {px, py, 0, d, 8, 0, 0, 0};
    for (int k = 0; k < 8; ++k) SymbolElementTable(k + 1, f, i) = int16_t(v[k]);
    SymbolElementCount(f) = int16_t(i + 1);
}
void ClearPlan() { AllocatePlanTables(); }

}  // namespace

TEST(TimberBraceCount, MarksOnWalls) {
    Project p;
    ModuleSize = 1820;
    // One mark per case on a plan of its own; the tally entry it raises.
    const struct {
        const char* what;
        std::array<int, 4> wall;
        int px, py, r;
        int length, section;  // 0: not counted
    } cases[] = {
        {"vertical 1820 mm, R 273", {0, 0, 0, 960}, 0, 480, 273, 2, 2},
        {"vertical 910 mm, R 273", {0, 0, 0, 480}, 0, 240, 273, 1, 4},
        {"m 0.2", {0, 0, 0, 960}, 0, 480, 36, 0, 0},
        {"horizontal, R 10182", {0, 0, 960, 0}, 480, 0, 10182, 2, 1},
        {"horizontal, R 182 (rated with the cosine)", {0, 0, 960, 0}, 480, 0, 182, 2, 1},
        {"vertical, R 10000 + 364", {0, 0, 0, 960}, 0, 480, 10364, 2, 4},  // cos(pi / 2) ~ 0: above every class
        {"15 units from the end", {0, 0, 0, 960}, 0, 15, 273, 0, 0},
        {"15 units from the end along x", {0, 0, 960, 0}, 945, 0, 10182, 0, 0},
        {"beyond the wall", {0, 0, 0, 960}, 0, 1000, 273, 0, 0},
        {"off the line", {0, 0, 0, 960}, 30, 480, 273, 0, 0},
        {"rating 2", {0, 0, 0, 960}, 0, 480, 364, 2, 3},
    };
    for (const auto& c : cases) {
        ClearPlan();
        Wall(1, c.wall[0], c.wall[1], c.wall[2], c.wall[3]);
        OnWallMark(1, c.px, c.py, c.r);
        const BraceTally t = BraceScan(2);
        int total = 0;
        for (int l = 1; l <= 2; ++l)
            for (int s = 1; s <= 4; ++s) total += t.wall[l][s];
        EXPECT_EQ(total, c.length ? 1 : 0) << c.what;
        if (c.length) EXPECT_EQ(t.wall[c.length][c.section], 1) << c.what;
        EXPECT_EQ(t.sideLong + t.sideShort, 0) << c.what;
    }
    // Only walls carry marks: an opening on the same line is passed over.
    ClearPlan();
    Wall(1, 0, 0, 0, 960, 2);
    Wall(1, 0, 0, 0, 960, 101);  // kind 101 modulo 100 is a wall
    OnWallMark(1, 0, 480, 273);
    EXPECT_EQ(BraceWallAt(1, 0, 480), 2);
    EXPECT_EQ(BraceScan(1).wall[2][2], 1);
    EXPECT_EQ(CurrentFloor, 1);
}

namespace {

// The tally of one mark as the walk over every wall finds it.
BraceTally ReferenceMark(int f, int i) {
    BraceTally t;
    auto sym = [&](int k) { return int(SymbolElementTable(k, f, i)); };
    if (sym(5) != 8) return t;
    auto wallOf = [&](int j) {
        return std::array<int, 4>{PlanElementTable(1, f, j), PlanElementTable(2, f, j), PlanElementTable(3, f, j),
                                  PlanElementTable(4, f, j)};
    };
    if (sym(8) == 999) {
        const int wall = BraceWallAt(f, sym(6), sym(7));
        if (wall == 0) return t;
        const auto w = wallOf(wall);
        bool longPiece = false;
        const int section = BraceSectionClass(sym(3), w[0], w[1], w[2], w[3], longPiece);
        if (section) ++t.wall[longPiece ? 2 : 1][section];
        return t;
    }
    const int px = sym(1), py = sym(2), d = sym(4);
    int best = 0, bestDistance = 1920;
    for (int j = 1; j <= PlanElementCount(f) - 1; ++j) {
        if (PlanElementTable(5, f, j) % 100 != 1) continue;
        const auto w = wallOf(j);
        int distance = -1;
        if (w[0] == w[2] && (d == 2 || d == 4)) {
            if (w[1] < py && py < w[3]) distance = std::abs(px - w[0]);
        } else if (w[0] != w[2] && (d == 1 || d == 3)) {
            if (w[0] < px && px < w[2]) distance = std::abs(py - w[1]);
        }
        if (distance >= 0 && distance < bestDistance) best = j, bestDistance = distance;
    }
    double W = 480;
    if (best) {
        const auto w = wallOf(best);
        W = std::sqrt(double(w[2] - w[0]) * (w[2] - w[0]) + double(w[3] - w[1]) * (w[3] - w[1]));
    }
    ((W - 10) / 480 + 2 > 3 ? t.sideLong : t.sideShort) = 1;
    return t;
}

std::vector<int> Flat(const BraceTally& t) {
    std::vector<int> v{t.sideLong, t.sideShort};
    for (int l = 1; l <= 2; ++l)
        for (int s = 1; s <= 4; ++s) v.push_back(t.wall[l][s]);
    return v;
}

}  // namespace

// The scan finds walls through their boxes: each mark's tally (the scan up
// to it less the scan before it) must be the walk's over every wall, on
// random plans of walls on a coarse lattice (along x and y, a few units off
// either, sloped, stored backwards, openings and coded walls among them)
// and marks on them, near their ends, just off them and beside them.
TEST(TimberBraceCount, WallsByBoxAsTheWalkOverEveryWall) {
    Project p;
    ModuleSize = 1820;
    int onWall = 0, beside = 0;
    for (int seed = 1; seed <= 25; ++seed) {
        ClearPlan();
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int unit = seed % 2 ? 480 : 240, span = seed % 3 == 0 ? 6 : 20;
        auto at = [&] { return pick(-2, span) * unit; };
        std::vector<std::array<int, 4>> walls;
        const int n = pick(0, 150);
        for (int k = 0; k < n; ++k) {
            int x1 = at(), y1 = at(), x2 = x1, y2 = y1;
            const int len = pick(1, pick(0, 9) == 0 ? span : 4) * unit, form = pick(0, 5);
            if (form <= 1) x2 += len;
            else if (form <= 3) y2 += len;
            else if (form == 4) x2 += len, y2 += pick(-2, 2) * unit;
            else x2 += pick(-20, 20), y2 += len;
            if (pick(0, 4) == 0) std::swap(x1, x2), std::swap(y1, y2);
            static const int kinds[] = {1, 1, 1, 1, 101, 2, 4, 0};
            Wall(1, x1, y1, x2, y2, kinds[pick(0, 7)]);
            walls.push_back({x1, y1, x2, y2});
        }
        const int marks = 150;
        for (int k = 0; k < marks; ++k) {
            if (!walls.empty() && pick(0, 1)) {
                const auto& w = walls[size_t(pick(0, int(walls.size()) - 1))];
                const int t = pick(0, 4);
                int px = t == 0 ? w[0] : t == 1 ? w[2] : (w[0] + w[2]) / 2;
                int py = t == 0 ? w[1] : t == 1 ? w[3] : (w[1] + w[3]) / 2;
                px += pick(0, 2) ? 0 : pick(-25, 25);
                py += pick(0, 2) ? 0 : pick(-25, 25);
                OnWallMark(1, px, py, pick(0, 1) ? pick(30, 600) : 10000 + pick(30, 600));
            } else {
                SideMark(1, at() + pick(-300, 300), at() + pick(-300, 300), pick(0, 5));
            }
        }
        const int count = SymbolElementCount(1);
        std::vector<int> before(10, 0);
        for (int i = 1; i < count; ++i) {
            SymbolElementCount(1) = int16_t(i + 1);
            const std::vector<int> now = Flat(BraceScan(1));
            std::vector<int> got(10);
            for (size_t k = 0; k < 10; ++k) got[k] = now[k] - before[k];
            ASSERT_EQ(got, Flat(ReferenceMark(1, i))) << "seed " << seed << " mark " << i;
            before = now;
            if (SymbolElementTable(8, 1, i) == 999) onWall += std::accumulate(got.begin() + 2, got.end(), 0);
            else beside += got[0];
        }
    }
    EXPECT_GT(onWall, 300);
    EXPECT_GT(beside, 300);
}

TEST(TimberBraceCount, MarksBesideWallsAndRows) {
    Project p;
    ModuleSize = 1820;
    const struct {
        const char* what;
        std::vector<std::array<int, 4>> walls;
        int px, py, d;
        bool longPiece;
    } cases[] = {
        {"long wall along y", {{0, 0, 0, 960}}, 100, 480, 2, true},
        {"stored downward: never a candidate", {{0, 960, 0, 0}}, 100, 480, 2, false},
        {"direction 1 looks at walls along x", {{0, 0, 0, 960}}, 100, 480, 1, false},
        {"along x", {{0, 0, 960, 0}}, 480, 300, 3, true},
        {"no wall within 1920", {{0, 0, 0, 960}}, 1920, 480, 4, false},
        {"a tie: the earlier wall", {{0, 0, 0, 960}, {200, 0, 200, 400}}, 100, 200, 2, true},
        {"a tie: the earlier wall (short)", {{200, 0, 200, 400}, {0, 0, 0, 960}}, 100, 200, 2, false},
        {"the nearer wall", {{200, 0, 200, 400}, {0, 0, 0, 960}}, 50, 200, 2, true},
    };
    for (const auto& c : cases) {
        ClearPlan();
        for (const auto& w : c.walls) Wall(1, w[0], w[1], w[2], w[3]);
        SideMark(1, c.px, c.py, c.d);
        const BraceTally t = BraceScan(1);
        EXPECT_EQ(t.sideLong, c.longPiece ? 1 : 0) << c.what;
        EXPECT_EQ(t.sideShort, c.longPiece ? 0 : 1) << c.what;
    }
    // The rows: 大壁間柱's species and grade, long before short, sections in order.
    ClearPlan();
    Wall(1, 0, 0, 0, 960);
    Wall(2, 0, 0, 0, 480);
    SideMark(1, 100, 480, 2);
    OnWallMark(1, 0, 480, 273);
    OnWallMark(2, 0, 240, 273);
    OnWallMark(2, 0, 200, 273);
    KozoRun run;
    KozoSetup(run);
    BraceCount(run);
    EXPECT_EQ(Rows(run), QStringList({"筋違　　:杉     |一等   | 36× 90×4|1", "筋違　　:杉     |一等   | 30× 90×4|1",
                                      "筋違　　:杉     |一等   | 90× 90×3|2"}));
    EXPECT_EQ(CurrentFloor, 2);
    // A house without marks writes nothing.
    ClearPlan();
    run.rows = TakeoffRowWriter();
    BraceCount(run);
    EXPECT_TRUE(Rows(run).isEmpty());
}

namespace {

// A drawing file of 256-byte records: the header words and, per record, its
// elements of `values` words.
QByteArray DrawingImage(const QByteArray& header, const std::vector<std::vector<std::vector<int>>>& records,
                        int values) {
    QByteArray image = header;
    for (const auto& rec : records) {
        QByteArray r(256, '\0');
        for (std::size_t e = 0; e < rec.size(); ++e)
            for (std::size_t v = 0; v < rec[e].size(); ++v)
                base::PutI16(r, int(2 * (e * std::size_t(values) + v)), int16_t(rec[e][v]));
        image += r;
    }
    return image;
}

}  // namespace

TEST(TimberColumnFiles, ClassesNamesAndOrder) {
    Project p;
    ProjectSettings(9) = 4;
    const std::vector<std::vector<int>> floor1 = {
        {0, 0, 1, 0, 1},   {9, 9, 1, 0, 1},  {0, 0, 201, 1, 2}, {0, 0, 102, 1, 1}, {0, 0, 7, 1, 3},
        {0, 0, 8, 0, 9},   {0, 0, 9, 0, 0},  {0, 0, 209, 4, 0}, {0, 0, 10, 0, 0},  {0, 0, 11, 0, 0},
        {0, 0, 13, 0, 0},  {0, 0, 12, 1, 1}, {0, 0, 401, 1, 1}, {0, 0, 1, 11, 1},  {0, 0, 1, 1, 6},
        {0, 0, 100, 1, 1}, {0, 0, -5, 1, 1}};
    testing_support::WriteAll(
        p.data(QStringLiteral(".K3")),
        // Floor 3's header entry is 0: it reads nothing, and its record place is passed over.
        DrawingImage(Record({{0, 2}, {1, 3}, {2, 0}, {3, 5}, {5, 10}}),
                     {floor1, {{0, 0, 101, 1, 1}, {0, 0, 3, 3, 4}}, {{0, 0, 1, 1, 1}}, {{0, 0, 101, 1, 1}, {0, 0, 6, 10, 5}}},
                     5));
    KozoRun run;
    KozoSetup(run);
    AllocateTable(StructTable::Column);
    run.woodCodes[2] = 15;  // 柱 of 桧: species 2 by default
    HasiraCount(run);
    EXPECT_EQ(Rows(run), QStringList({
                             "1階 半柱:杉 |一等並| 45×105× 3|1",
                             "1階 ４ｍ柱 4.0寸:杉 |一等並|120×120× 4|1",
                             "1階 通柱 3.5寸:杉 |一等|105×105× 6|1",
                             "1階 ３ｍ柱3.5寸:桧 |一等並|105×105× 3|2",
                             "1階 半柱:桧 |一等並| 45×105× 3|1",
                             "1階 床柱|||1",
                             "玄関柱|||1",
                             "1階 鉄骨柱|||1",
                             "1階 床柱|||1",
                             "2階 ３ｍ柱5.0寸:米松 |一方無地|150×150× 3|1",
                             "4階 ３ｍ柱5.5寸:欅 |四方無地|165×165× 3|1",
                         }));
    EXPECT_EQ(KindHeaderValue[3], 1.0f);
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(ColumnCount(f), 1);
    EXPECT_EQ(ColumnTable.UBound(3), CutSize);
    EXPECT_EQ(RoofFramingTable.UBound(3), RoofFramingCapacity);
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_TRUE(QFile::exists(p.data(QStringLiteral(".K3"))));
    // A default code of 0 is species 1; the member "柱" without a section is 105 x 105.
    run.rows = TakeoffRowWriter();
    run.woodCodes[2] = 0;
    run.member[6].width = 0;
    testing_support::WriteAll(p.data(QStringLiteral(".K3")),
                              DrawingImage(Record({{0, 2}}), {{{0, 0, 5, 0, 1}}}, 5));
    AllocateTable(StructTable::Column);
    HasiraCount(run);
    EXPECT_EQ(Rows(run), QStringList({"1階 ３ｍ柱3.5寸:杉 |三方無地|105×105× 3|1"}));
}

TEST(TimberColumnFiles, ReadingKeepsSlotsAndFiles) {
    Project p;
    // An empty slot keeps the slot numbers of later elements.
    testing_support::WriteAll(p.data(QStringLiteral(".K3")),
                              DrawingImage(Record({{0, 2}, {1, 3}}), {{{0, 0, 0, 0, 0}, {5, 6, 2, 1, 1}}, {{7, 8, 3, 1, 1}}}, 5));
    AllocateTable(StructTable::Column);
    ColumnK3Read(2);
    EXPECT_EQ(ColumnTable(1, 3, 2), 2);
    EXPECT_EQ(ColumnTable(1, 1, 2), 5);
    EXPECT_EQ(ColumnCount(1), 2);
    EXPECT_EQ(ColumnTable(2, 3, 1), 3);
    EXPECT_EQ(ColumnCount(2), 2);
    // A file that ends before floor 2's records: floor 1 only.
    testing_support::WriteAll(p.data(QStringLiteral(".K3")),
                              DrawingImage(Record({{0, 2}, {1, 3}}), {{{0, 0, 1, 1, 1}}}, 5));
    AllocateTable(StructTable::Column);
    ColumnK3Read(2);
    EXPECT_EQ(ColumnCount(1), 2);
    EXPECT_EQ(ColumnCount(2), 1);
    // No drawing: nothing read, nothing made, a header-only file kept.
    QFile::remove(p.data(QStringLiteral(".K3")));
    AllocateTable(StructTable::Column);
    ColumnK3Read(2);
    EXPECT_EQ(ColumnCount(1), 1);
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".K3"))));
    testing_support::WriteAll(p.data(QStringLiteral(".K3")), Record({{0, 2}}));
    ColumnK3Read(2);
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".K3"))).size(), 256);
}

TEST(TimberRoofTally, StockFitThroughEveryProfile) {
    // Joist lengths in dm with 4 m / 3 m stock: {long, short} for the sill
    // plan's sleepers and joists, the roof framing plan and the take-off.
    StockFitProfile roofPlan = TakeoffJoistProfile();
    roofPlan.loneQuarterToShort = true;
    const StockFitProfile profiles[4] = {{1, 0.7}, {0, 0.7}, roofPlan, TakeoffJoistProfile()};
    const struct {
        std::vector<double> lengths;
        std::array<std::array<int, 2>, 4> pieces;
    } cases[] = {
        {{57}, {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}},              // a long piece, a half with 3 dm over
        {{5, 5}, {{{0, 1}, {0, 1}, {0, 1}, {0, 0}}}},            // demands at 5 pooled to 8 dm: one quarter
        {{10, 10, 10, 10}, {{{1, 0}, {1, 0}, {1, 0}, {1, 0}}}},  // four quarters make a long piece
        {{20, 10}, {{{0, 1}, {0, 1}, {0, 1}, {0, 1}}}},          // a half and a quarter make a short one
        {{35, 5}, {{{1, 0}, {1, 0}, {1, 0}, {1, 0}}}},           // the 5 dm offcut supplies the 5 dm rest
        {{35, 6}, {{{1, 1}, {1, 1}, {1, 1}, {1, 0}}}},           // lengths meet only where equal
        {{25}, {{{0, 1}, {0, 1}, {0, 1}, {0, 1}}}},
        {{8}, {{{0, 1}, {0, 1}, {0, 1}, {0, 0}}}},
        {{85}, {{{2, 1}, {2, 1}, {2, 1}, {2, 0}}}},
        {{}, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
    };
    for (const auto& c : cases)
        for (int p = 0; p < 4; ++p) {
            StockFit fit(4000, 3000, 1820, profiles[p]);
            for (double L : c.lengths) fit.fit(L);
            fit.finish();
            EXPECT_EQ((std::array<int, 2>{fit.longPieces(), fit.shortPieces()}), c.pieces[std::size_t(p)])
                << "profile " << p << ", first length " << (c.lengths.empty() ? 0 : c.lengths[0]);
        }
}

TEST(TimberRoofTally, KetaJointConnections) {
    using B = std::array<int, 4>;
    const struct {
        B m, j;
        int end, type;  // 0: nothing set
    } cases[] = {
        {{0, 0, 1450, 0}, {1450, 0, 2950, 0}, 2, 1},      // continues in line at end 2
        {{1450, 0, 2950, 0}, {0, 0, 1450, 0}, 1, 1},      // the partner's view: end 1
        {{0, 0, 1450, 0}, {1465, 0, 2950, 0}, 2, 1},      // within 20 units
        {{0, 0, 1450, 0}, {1450, 1, 2950, 1}, 0, 0},      // off the line: not collinear
        {{0, 0, 1450, 0}, {1500, 0, 2950, 0}, 0, 0},      // a gap of 50
        {{0, 0, 1450, 0}, {0, 100, 1450, 100}, 0, 0},     // parallel, not collinear
        {{0, 0, 1450, 0}, {10, 5, 1440, -5}, 0, 0},       // the same beam
        {{0, 0, 0, 1450}, {0, 1450, 0, 3000}, 2, 1},      // vertical, compared along y
        {{0, 0, 1450, 0}, {1450, 0, 1450, 1000}, 2, 2},   // ends meet
        {{0, 0, 1450, 0}, {1450, -500, 1450, 500}, 2, 3}, // ends on the partner's side
        {{0, 0, 1450, 0}, {1450, 0, 1450, -500}, 2, 2},
        {{0, 0, 1450, 0}, {700, -500, 700, 500}, 0, 0},   // crosses in the middle of m
        {{0, 0, 1450, 0}, {1450, 300, 1450, 800}, 0, 0},  // the crossing lies outside the partner
        {{1450, -500, 1450, 500}, {0, 0, 1450, 0}, 0, 0}, // the crossing at the partner's end
    };
    for (const auto& c : cases) {
        BeamEnd e1{}, e2{};
        KetaJoint(c.m, c.j, e1, e2);
        int set = 0;
        for (int t = 1; t <= 3; ++t) set += e1[std::size_t(t)] + e2[std::size_t(t)];
        EXPECT_EQ(set, c.type ? 1 : 0) << c.m[2] << ' ' << c.j[0] << ' ' << c.j[1];
        if (c.type) EXPECT_TRUE((c.end == 1 ? e1 : e2)[std::size_t(c.type)]) << c.m[2] << ' ' << c.j[0];
    }
}

namespace {

// A ".K4" of two floors: the header's last records and one record a floor.
void RoofFraming(const Project& p, const std::vector<std::vector<int>>& floor1,
                 const std::vector<std::vector<int>>& floor2) {
    std::vector<std::vector<std::vector<int>>> records;
    auto chunk = [&](const std::vector<std::vector<int>>& members) {
        std::size_t i = 0;
        do {
            records.emplace_back(members.begin() + long(i), members.begin() + long(std::min(members.size(), i + 18)));
            i += 18;
        } while (i < members.size());
        return int(records.size()) + 1;
    };
    const int l1 = chunk(floor1), l2 = chunk(floor2);
    testing_support::WriteAll(p.data(QStringLiteral(".K4")), DrawingImage(Record({{0, l1}, {1, l2}}), records, 7));
}

std::vector<int> Member(int x1, int y1, int x2, int y2, int kind, int depth = 0) { return {x1, y1, x2, y2, kind, depth, 0}; }

}  // namespace

TEST(TimberRoofFiles, RowsOfBeamsBracesAndJoists) {
    Project p;
    ModuleSize = 1920;  // 5 plan units to the cm
    std::vector<std::vector<int>> f1 = {
        Member(0, 5000, 2000, 5000, 1, 3),       // 400 cm, depth 150
        Member(0, 8000, 2150, 8000, 1, 195),     // 430 cm keeps its length
        Member(0, 9000, 1050, 9000, 6, 10),      // 受梁 210 cm -> 300
        Member(0, 10000, 1050, 10000, 1, 0),     // no depth: 21 dm
        Member(0, 12000, 1825, 12000, 2, 0),     // log beam 365 cm
        Member(0, 20000, 1450, 20000, 1, 4),     // 290 cm jointed -> 400
        Member(1450, 20000, 2950, 20000, 1, 4),  // 300 cm jointed -> 400
        Member(0, 22000, 1450, 22000, 1, 5),     // jointed and butting -> 300
        Member(1450, 22000, 2950, 22000, 1, 5),  // the same at its end 1 -> 300
        Member(1450, 21500, 1450, 22500, 1, 5),  // 200 cm
        Member(0, 14000, 2850, 14000, 4),        // 洋根太 57 dm
        Member(0, 15000, 250, 15000, 5),         // 和根太 5 dm
        Member(0, 15100, 250, 15100, 5),         // 和根太 5 dm
    };
    for (int i = 0; i < 7; ++i) f1.push_back(Member(0, 16000 + 100 * i, 300, 16000 + 100 * i, 3));  // 7 火打
    std::vector<std::vector<int>> f2 = {Member(0, 5000, 2000, 5000, 1, 3)};
    for (int i = 0; i < 4; ++i) f2.push_back(Member(0, 100 * i, 500, 100 * i, 5));  // four quarters
    f2.push_back({0, 0, 0, 0, 0, 0, 0});
    f2.push_back(Member(0, 3000, 400, 3000, 9));  // a line
    RoofFraming(p, f1, f2);
    KozoRun run;
    KozoSetup(run);
    run.member[4] = {105, 105, 29};
    run.member[5].width = 105, run.member[5].height = 0;
    run.firstFloorJoists = {0, 20, 10, 0, 0};
    AllocateTable(StructTable::RoofFraming);
    KoyaCount(run);
    EXPECT_EQ(Rows(run), QStringList({
                             "桁　:米松    |一等   |105×150× 4   |2",
                             "桁　:米松    |一等   |105×195× 4.3 |1",
                             "桁　:米松    |一等   |105×360× 3   |1",
                             "桁　:米松    |一等   |105×180× 4   |2",
                             "桁　:米松    |一等   |105×210× 3   |2",
                             "桁　:米松    |一等   |105×210× 2   |1",
                             "桁梁:米松    |一等   |105×105× 4   |1",
                             "梁丸太||末口 150× 3.65|1",
                             "小屋火打:米松    |一等   | 90× 90× 4|1",
                             "小屋火打:米松    |一等   | 90× 90× 3|1",
                             "洋根太（１階）:杉     |一等   | 45× 45× 4|2",
                             "洋根太（１階）:杉     |一等   | 45× 45× 3|1",
                             "洋根太（上階）:米松    |一等   | 45×105× 4|1",
                             "洋根太（上階）:米松    |一等   | 45×105× 3|1",
                             "和根太（上階）:米松    |一等   | 45×105× 4|1",
                         }));
    EXPECT_EQ(run.stockLong, 400);
    EXPECT_EQ(RoofFramingTable.UBound(3), CutSize);
    EXPECT_TRUE(QFile::exists(p.data(QStringLiteral(".K4"))));
}

TEST(TimberRoofFiles, BeamsWithoutDepthAndStockLengths) {
    Project p;
    ModuleSize = 1920;
    KozoRun run;
    KozoSetup(run);
    // 30 m and 25 m of beams without depth: 30 x 1.2 / 4 = 9, 25 x 1.2 / 4 = 7.5 -> 8.
    for (const auto& [beams, quantity] : {std::pair{10, "9"}, std::pair{5, "8"}}) {
        std::vector<std::vector<int>> f1;
        const int u = beams == 10 ? 1500 : 2500;
        for (int i = 0; i < beams; ++i) f1.push_back(Member(0, 1000 * i, u, 1000 * i, 1));
        RoofFraming(p, f1, {});
        run.rows = TakeoffRowWriter();
        AllocateTable(StructTable::RoofFraming);
        KoyaCount(run);
        const QStringList rows = Rows(run);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0], QStringLiteral("桁梁:米松    |一等   |105×180× 4   |") + QLatin1String(quantity));
    }
    // The class lengths come from the materials: 桧 (600 / 400) for the beams
    // by wood item 3; 小屋火打 by member 5; the upper joists by wood item 12.
    run.woodCodes[3] = 15;
    run.woodCodes[12] = 141;  // 構造用合板 without lengths: 400 / 300
    run.member[5].entry = 200;  // past the end of the file: 400 / 300
    RoofTally t = KoyaTally(run);
    EXPECT_EQ(t.longMm[1], 6000);
    EXPECT_EQ(t.shortMm[1], 4000);
    EXPECT_EQ(t.longMm[2], 4000);
    EXPECT_EQ(t.longMm[3], 4000);
    EXPECT_EQ(t.shortMm[4], 3000);
    // A material number outside 1-200 keeps the class before's pair.
    run.member[5].entry = 0;
    t = KoyaTally(run);
    EXPECT_EQ(t.longMm[2], 6000);
    // No "ZAI01.K": 400 / 300 everywhere.
    QFile::remove(p.folder.file(QStringLiteral("ZAI01.K")));
    t = KoyaTally(run);
    EXPECT_EQ(t.longMm[1], 4000);
    EXPECT_EQ(t.shortMm[1], 3000);
    EXPECT_FALSE(QFile::exists(p.folder.file(QStringLiteral("ZAI01.K"))));
}

TEST(TimberRoofFiles, ReadingStopsAtTheCounter) {
    Project p;
    // A full floor: 3000 members over 167 records (the last one's slots past 3000 are not taken).
    std::vector<std::vector<int>> f1;
    for (int i = 0; i < 167 * 18; ++i) f1.push_back(Member(0, i, 500, i, 4));  // distinct joists
    RoofFraming(p, f1, {Member(0, 0, 500, 0, 5)});
    AllocateTable(StructTable::RoofFraming);
    KoyaK4Read(2);
    EXPECT_EQ(RoofFramingCount(1), 3001);
    EXPECT_EQ(RoofFramingCount(2), 2);
    EXPECT_EQ(RoofFramingTable(2, 5, 1), 5);
    KozoRun run;
    run.floors = 2;
    ModuleSize = 1920;
    const RoofTally t = KoyaTally(run);  // visits members 1 .. 3000, never 3001
    EXPECT_EQ(t.slot[3][3], 750 * 10);   // 10 dm quarters, four to a long piece
    EXPECT_EQ(t.slot[5][3], 0);          // one quarter alone is dropped
    // No drawing, or a header only: the table stays empty, the file stays as it is.
    testing_support::WriteAll(p.data(QStringLiteral(".K4")), Record({{0, 2}}));
    AllocateTable(StructTable::RoofFraming);
    KoyaK4Read(2);
    EXPECT_EQ(RoofFramingCount(1), 1);
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".K4"))).size(), 256);
}

TEST(TimberRoofFiles, EachItemLabelledWithItsOwnStock) {
    Project p;
    ModuleSize = 1920;
    // Upper 洋根太 of 桧 (600 / 400 cm) by wood item 12: 57 dm in 60 dm stock;
    // 小屋火打 of 桧 by member 5; the first floor keeps the sill count's pair.
    RoofFraming(p, {Member(0, 0, 2850, 0, 4), Member(0, 100, 300, 100, 3), Member(0, 200, 300, 200, 3),
                    Member(0, 300, 300, 300, 3), Member(0, 400, 300, 400, 3)},
                {});
    KozoRun run;
    KozoSetup(run);
    run.woodCodes[12] = 15;
    run.member[5].entry = 15;
    run.firstFloorJoists = {0, 10, 0, 0, 0};
    AllocateTable(StructTable::RoofFraming);
    KoyaCount(run);
    EXPECT_EQ(Rows(run), QStringList({"小屋火打:米松    |一等   | 90× 90× 6|1",
                                      "洋根太（１階）:杉     |一等   | 45× 45× 4|1",
                                      "洋根太（上階）:米松    |一等   | 45×105× 6|1"}));
    EXPECT_EQ(run.stockLong, 600);  // the last class's pair is handed on
    EXPECT_EQ(run.stockShort, 400);
}

// The same two rooms in a ".K4" as the plan stores them: 13 one-module beam
// records without a height, 11 distinct. By hand: 11 x 91 cm (each added as
// a whole decimetre count, 9 + 9.1 ...) = 99 dm -> 10 m, x 1.2 in 4 m stock
// = 3 pieces of 桁梁 (counting every record gives 117 dm -> 4 pieces).
TEST(TimberRoofFiles, EdgesSharedByTwoRoomsCountOnce) {
    Project p;
    ModuleSize = 1820;
    const int M = 480;
    std::vector<std::vector<int>> f1;
    for (int room = 0; room < 2; ++room) {
        const int x = room * 2 * M;
        const int ring[7][2] = {{x, 0}, {x + M, 0}, {x + 2 * M, 0}, {x + 2 * M, M}, {x + M, M}, {x, M}, {x, 0}};
        for (int i = 0; i < 6; ++i) f1.push_back(Member(ring[i][0], ring[i][1], ring[i + 1][0], ring[i + 1][1], 1));
    }
    f1.push_back(Member(2 * M, 0, 2 * M, M, 1));
    RoofFraming(p, f1, {});
    KozoRun run;
    KozoSetup(run);
    run.floors = 1;
    AllocateTable(StructTable::RoofFraming);
    KoyaK4Read(1);
    ASSERT_EQ(RoofFramingCount(1), 14);
    const RoofTally t = KoyaTally(run);
    EXPECT_EQ(t.slot[31][3], 99);
    KozoRun counted;
    KozoSetup(counted);
    counted.floors = 1;
    AllocateTable(StructTable::RoofFraming);
    KoyaCount(counted);
    const QStringList beams = Rows(counted).filter(QStringLiteral("桁梁"));
    ASSERT_EQ(beams.size(), 1);
    EXPECT_TRUE(beams[0].endsWith(QStringLiteral("|3"))) << beams[0].toStdString();
}

// The joint flags found through the partners near a beam's ends are those of
// asking every partner: random floors of beams on a lattice (in line, meeting,
// ending on sides, crossing), slanted ones, short and zero-length ones, some
// on lines through the origin.
TEST(KetaJoints, NearPartnersGiveTheFlagsOfAskingEveryPartner) {
    unsigned seed = 7;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<std::pair<int, std::array<int, 4>>> keta;
        const int members = 50 + round * 10;
        for (int i = 1; i <= members; ++i) {
            int x1 = next(12) * 480 + (next(4) == 0 ? next(41) - 20 : 0), y1 = next(12) * 480;
            int x2 = x1, y2 = y1;
            switch (next(6)) {
            case 0: x2 += 480 * (1 + next(3)); break;
            case 1: y2 += 480 * (1 + next(3)); break;
            case 2: x2 += 480, y2 += 480 * (next(2) ? 1 : -1); break;  // slanted
            case 3: x2 += next(25), y2 += next(25); break;                // short
            case 4: break;                                                 // no length
            default: x2 -= 960, y2 += next(3) * 7; break;                  // nearly level, reversed
            }
            if (next(10) == 0) x1 = 0, x2 = 0;  // on the upright line through the origin
            keta.push_back({i, {x1, y1, x2, y2}});
        }
        const auto joints = KetaJoints(keta);
        int flags = 0;
        for (std::size_t k = 0; k < keta.size(); ++k) {
            BeamEnd end1{}, end2{};
            for (const auto& [j, ends] : keta)
                if (j != keta[k].first) KetaJoint(keta[k].second, ends, end1, end2);
            for (int f : {1, 3}) {
                EXPECT_EQ(joints[k][0][std::size_t(f)], end1[std::size_t(f)]) << round << " " << k << " " << f;
                EXPECT_EQ(joints[k][1][std::size_t(f)], end2[std::size_t(f)]) << round << " " << k << " " << f;
                flags += end1[std::size_t(f)] + end2[std::size_t(f)];
            }
        }
        EXPECT_GT(flags, 0);
    }
}
