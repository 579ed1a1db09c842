// The room stage finds a room's walls and its finish entries through
// indexes; the rows, totals and kept defaults must be those of the plain
// walk that measures every room against every wall piece and walks every
// entry of the floor for it (kept here as the reference), on random floors
// and on generated houses tiled up to 4 x 4. On those houses the rooms
// beside every plan element, filed by their boxes, are also those of the
// walk over every room.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/room_finishes.h"
#include "structure/takeoff/geometry/segment_sides.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/tests/takeoff_support.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <random>

using namespace structure;

namespace {

RoomKindNameTable Names() {
    RoomKindNameTable n;
    for (int t = 1; t <= 30; ++t) n[size_t(t)] = QStringLiteral("室") + QString::number(t);
    return n;
}

bool Counted(int type) { return type != 0 && type != 6 && type != 18 && type != 22 && std::abs(type) <= 100; }

// The stage as a walk over every room, every entry and every wall piece.
void ReferenceStage(int floor, RoomSpecTable& table, const RoomKindNameTable& names, int moduleSize,
                    FinishTotals& totals, TakeoffRowWriter& rows) {
    const int rooms = RoomCount(floor) - 1;
    const std::vector<WallPiece> pieces = WallPieces(floor);
    std::vector<char> done(size_t(std::max(rooms, 0)) + 1, 0);
    static const QString parts[3] = {QStringLiteral("床"), QStringLiteral("天井"), QStringLiteral("壁")};
    for (int r = 1; r <= rooms; ++r) {
        if (done[size_t(r)]) continue;
        const RoomShape first = RoomOf(floor, r);
        if (!Counted(first.type)) continue;
        std::vector<RoomMember> group;
        auto take = [&](int room, const RoomShape& shape) {
            RoomMember m;
            m.room = room;
            m.shape = shape;
            m.select = RoomFinishSelect(table, floor, shape, moduleSize);
            m.area[0] = m.area[1] = float(m.select.area);
            done[size_t(room)] = 1;
            group.push_back(m);
        };
        take(r, first);
        const int type = first.type;
        if (first.code % 10000 == 0 && (type == 1 || type == 13 || type == 12))
            for (int r2 = 1; r2 <= rooms; ++r2) {
                if (done[size_t(r2)]) continue;
                const RoomShape s = RoomOf(floor, r2);
                if (!Counted(s.type) || s.type != type || (type == 1 && s.code % 10000 != 0)) continue;
                take(r2, s);
            }
        for (RoomMember& m : group) RoomMeasure(m, floor, moduleSize, totals, pieces);
        RoomMember& lead = group.front();
        static const int bySelection[3] = {0, 2, 1};
        for (size_t i = 1; i < group.size(); ++i)
            for (int part = 0; part < 3; ++part)
                if (group[i].select.sel[bySelection[part]] == lead.select.sel[bySelection[part]]) {
                    lead.area[part] += group[i].area[part];
                    group[i].area[part] = 0;
                }
        for (const RoomMember& m : group)
            for (int part = 0; part < 3; ++part) {
                if (m.area[part] <= 0 || !m.on[part]) continue;
                TakeoffRow& row = rows.row;
                row.kind = 1;
                row.name = RoomRowName(names, m.shape.type, floor, m.shape.code, parts[part]);
                row.spec.clear();
                row.size.clear();
                row.quantity = FromSingle(m.area[part]);
                row.unit = 16;
                row.rowClass = row.selection = 1;
                rows.write();
            }
    }
}

// Every total, exactly.
std::vector<double> Totals(const FinishTotals& t) {
    std::vector<double> v{t.skirting, t.cornice,     t.tatamiEdge,  t.floorStrip, t.shibuchi,
                          t.closetShibuchi, t.lintelStrip, t.closetJoist, t.closetBoard};
    for (int k : t.ceilingCorniceStock) v.push_back(k);
    for (int k : t.closetShelfCount) v.push_back(k);
    return v;
}

// Runs both over floors 1..floors from the same table and compares the row
// bytes, the totals and the defaults left; returns the rows written.
int CompareStages(RoomSpecTable table, int floors, int moduleSize, const std::string& what) {
    RoomSpecTable ref = table;
    FinishTotals ours, theirs;
    TakeoffRowWriter a, b;
    const RoomKindNameTable names = Names();
    for (int f = 1; f <= floors; ++f) {
        RoomStage(f, table, names, moduleSize, ours, a);
        ReferenceStage(f, ref, names, moduleSize, theirs, b);
    }
    EXPECT_EQ(a.lines().bytes(), b.lines().bytes()) << what;
    EXPECT_EQ(a.rowCount(), b.rowCount()) << what;
    EXPECT_EQ(Totals(ours), Totals(theirs)) << what;
    EXPECT_EQ(table.kindDefaults, ref.kindDefaults) << what;
    return a.rowCount();
}

void Element(int floor, const std::array<int, 7>& v) {
    const int i = PlanElementCount(floor);
    for (int k = 0; k < 7; ++k) PlanElementTable(k + 1, floor, i) = int16_t(v[size_t(k)]);
    PlanElementCount(floor) = int16_t(i + 1);
}

}  // namespace

// Random floors on a coarse lattice, so that ends fall on room edges and
// corners: rectangles (some drawn backwards or flat), triangles (some
// flat, one a single point: its closed test takes every piece on its line
// or every piece at all), every piece kind with and without heights, and
// entries of every kind: defaults, 100+ ones, triangles' own entries (some
// twice), places beyond the count and empty places.
TEST(RoomStageScan, RandomFloorsAsTheWalkOverEveryPiece) {
    int rowsSeen = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        takeoff_test::Project p;
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int unit = seed % 3 == 0 ? 240 : 480, span = seed % 4 == 0 ? 6 : 14;
        auto at = [&] { return pick(-2, span) * unit; };
        static const int kinds[] = {1, 1, 1, 2, 4, 5, 6, 7, 8, 11, 18, 118, 308, 318, 3, 9, 12, 17, 10005, 1005, 0};
        static const int types[] = {1, 1, 2, 3, 11, 12, 13, 13, 14, 15, 16, 7, 9, 6, 18, 22, 0, -3, 105, 45};
        RoomSpecTable table;
        const int floors = 1 + seed % 3;
        for (int f = 1; f <= floors; ++f) {
            const int elements = pick(0, 120);
            for (int e = 0; e < elements; ++e) {
                const int x = at(), y = at();
                const int dir = pick(0, 3);
                const int len = pick(1, 3) * unit;
                const int x2 = dir == 0 ? x + len : dir == 1 ? x : dir == 2 ? x - len : x + len;
                const int y2 = dir == 0 ? y : dir == 1 ? y + len : dir == 2 ? y : y + len;
                const int height = pick(0, 3) == 0 ? 0 : (pick(0, 1) ? 1 : -1) * pick(500, 2200);
                Element(f, {x, y, x2, y2, kinds[pick(0, int(std::size(kinds)) - 1)], 0, height});
            }
            const int rooms = pick(0, 60);
            for (int r = 0; r < rooms; ++r) {
                int x1 = at(), y1 = at(), x2 = x1 + pick(0, 4) * unit, y2 = y1 + pick(0, 4) * unit;
                if (pick(0, 9) == 0) std::swap(x1, x2);
                const int type = types[pick(0, int(std::size(types)) - 1)];
                const int shape = pick(0, 9);
                int code = pick(0, 3) == 0 ? 0 : pick(1, 59);
                int x3 = 0, y3 = 0;
                if (shape <= 2) {  // a triangle: plain, flat, or a point
                    code += 10000;
                    x3 = shape == 0 ? x1 : shape == 1 ? (x1 + x2) / 2 : x1;
                    y3 = shape == 0 ? y2 : shape == 1 ? (y1 + y2) / 2 : y1;
                    if (shape == 2 && pick(0, 1)) x2 = x1, y2 = y1;
                }
                p.room(f, x1, y1, x2, y2, type, code, x3, y3);
                // Entries: some rooms get one of their own shape, some twice.
                const int own = pick(0, 3);
                for (int k = 0; k < (own == 0 ? 0 : own == 3 ? 2 : 1); ++k)
                    table.entry[size_t(f)].push_back(RoomSpecSlot{
                        int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2),
                        int16_t(type < 0 ? 2 : type % 100 + (pick(0, 4) == 0 ? 100 : 0)), int16_t(pick(0, 3)),
                        int16_t(pick(0, 3)), int16_t(pick(0, 3)), int16_t(pick(0, 1) ? 2400 : pick(0, 2800)), 0,
                        int16_t(x3), int16_t(y3)});
                if (pick(0, 6) == 0) table.entry[size_t(f)].push_back({});  // an empty place
            }
            const int n = int(table.entry[size_t(f)].size());
            table.count[size_t(f)] = int16_t(pick(0, 4) == 0 ? pick(0, n) : n);
        }
        for (int t = 1; t <= 30; ++t)
            if (pick(0, 2) == 0) table.kindDefaults[size_t(t)] = {int16_t(pick(0, 3)), 1, int16_t(pick(0, 3)), 2100};
        rowsSeen += CompareStages(table, floors, seed % 2 ? 1820 : 2000, "seed " + std::to_string(seed));
    }
    EXPECT_GT(rowsSeen, 1000);
}

// Generated houses, plain and tiled 2 x 2 and 4 x 4, loaded as the program
// loads them, with one entry a room as the take-off's ".S1" builder writes
// them (the triangles' own ones included), selections varied by room.
TEST(RoomStageScan, TiledHousesAsTheWalkOverEveryPiece) {
    for (const char* file : {"full_house.txt", "three_floor.txt"}) {
        const projgen::House house = projgen::ParseHouse(QString::fromUtf8(testing_support::ReadAll(
            testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)))));
        for (int n : {1, 2, 4}) {
            testing_support::TempProgramFolder tp;
            ResetStartState();
            InitTables();
            const projgen::House tiled = projgen::TileHouse(house, n, n);
            projgen::WriteHouse(tiled, tp.dataPath());
            StructStringTable(1) = tp.dataPath();
            ProjectCode = tiled.code;
            platform::ScriptedMsgBoxes boxes;
            StructFileRequest = 2;
            KozoLoad();
            RoomSpecTable table;
            int rooms = 0, elements = 0;
            for (int f = 1; f <= tiled.floors; ++f) {
                elements += PlanElementCount(f) - 1;
                for (int i = 1; i < RoomCount(f); ++i, ++rooms) {
                    const RoomShape r = RoomOf(f, i);
                    if (r.type < 1 || r.type > 30) continue;
                    table.entry[size_t(f)].push_back(RoomSpecSlot{r.x1, r.y1, r.x2, r.y2, r.type, int16_t(1 + i % 2),
                                                                 int16_t(1 + i % 3), 1, 2400, r.code,
                                                                 r.triangle() ? r.x3 : int16_t(0),
                                                                 r.triangle() ? r.y3 : int16_t(0)});
                }
                table.count[size_t(f)] = int16_t(table.entry[size_t(f)].size());
            }
            const std::string what = std::string(file) + " x" + std::to_string(n * n);
            EXPECT_GT(rooms, 20 * n * n) << what;
            EXPECT_GT(elements, 20 * n * n) << what;
            EXPECT_GT(CompareStages(table, tiled.floors, tiled.module, what), 20 * n * n) << what;
            // The sides of every plan element, as the opening survey and the
            // stud count ask for them.
            int sided = 0;
            for (int f = 1; f <= tiled.floors; ++f) {
                const FloorRoomSides filed(f);
                for (int e = 1; e < PlanElementCount(f); ++e) {
                    auto w = [&](int k) { return float(PlanElementTable(k, f, e)); };
                    const SegmentSideTypes a = filed.Sides(w(1), w(2), w(3), w(4));
                    const SegmentSideTypes b = SegmentSides(f, w(1), w(2), w(3), w(4));
                    EXPECT_EQ(a.side1, b.side1) << what << " floor " << f << " element " << e;
                    EXPECT_EQ(a.side2, b.side2) << what << " floor " << f << " element " << e;
                    sided += b.side1 != 0 && b.side2 != 0;
                }
            }
            EXPECT_GT(sided, 10 * n * n) << what;
        }
    }
}

// tools/projgen/houses/oblique_corner.txt and oblique_corner_split.txt: a
// corner cut at 45 degrees with a window on the cut, the cut drawn whole
// through the window or in two pieces beside it. The rooms' rows (the
// triangular room's wall area less the window, 4.76 square metres) and the
// trim totals are those of the split cut, but for the split pieces' lengths
// being rounded each (a plan unit of the room's girth, 0.0019 m): the
// window's width is not walked twice on the wall drawn through it.
TEST(RoomStageScan, ObliqueWallDrawnThroughItsWindowAsTheSplitOne) {
    QList<QByteArray> lines[2];
    std::vector<double> totals[2];
    for (int v = 0; v < 2; ++v) {
        const QString file = v == 0 ? QStringLiteral("oblique_corner.txt") : QStringLiteral("oblique_corner_split.txt");
        const projgen::House house = projgen::ParseHouse(QString::fromUtf8(
            testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + file))));
        testing_support::TempProgramFolder tp;
        ResetStartState();
        InitTables();
        projgen::WriteHouse(house, tp.dataPath());
        StructStringTable(1) = tp.dataPath();
        ProjectCode = house.code;
        platform::ScriptedMsgBoxes boxes;
        StructFileRequest = 2;
        KozoLoad();
        ASSERT_GT(PlanElementCount(1), 8);
        RoomSpecTable table;
        for (int i = 1; i < RoomCount(1); ++i) {
            const RoomShape r = RoomOf(1, i);
            table.entry[1].push_back(RoomSpecSlot{r.x1, r.y1, r.x2, r.y2, r.type, 1, 1, 1, 2400, r.code,
                                                  r.triangle() ? r.x3 : int16_t(0), r.triangle() ? r.y3 : int16_t(0)});
        }
        table.count[1] = int16_t(table.entry[1].size());
        FinishTotals t;
        TakeoffRowWriter w;
        RoomStage(1, table, Names(), house.module, t, w);
        lines[v] = w.lines().bytes().trimmed().split('\n');
        totals[v] = Totals(t);
    }
    ASSERT_EQ(lines[0].size(), 9) << "floor, ceiling and walls of three rooms";
    ASSERT_EQ(lines[1].size(), 9);
    // name, spec, size, quantity, unit: the quantities within a hundredth.
    for (int i = 0; i < 9; ++i) {
        const QList<QByteArray> a = lines[0][i].split(','), b = lines[1][i].split(',');
        ASSERT_EQ(a.size(), 6);
        ASSERT_EQ(b.size(), 6);
        for (int k : {0, 1, 2, 3, 5}) EXPECT_EQ(a[k], b[k]) << "row " << i;
        EXPECT_NEAR(a[4].toDouble(), b[4].toDouble(), 0.0101) << "row " << i;
    }
    EXPECT_EQ(lines[0][8].split(',')[4], "4.76");
    ASSERT_EQ(totals[0].size(), totals[1].size());
    for (size_t k = 0; k < totals[0].size(); ++k) EXPECT_NEAR(totals[0][k], totals[1][k], 0.002) << "total " << k;
}
