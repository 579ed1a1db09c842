// The rooms of the finishes count: the room-finish specification of ".S1",
// the selections and floor area of a room, its measures, the room rows of a
// floor, the stud counts and the stick numbers of the interior trims.
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/finishes_run.h"
#include "structure/takeoff/finishes/interior_trims.h"
#include "structure/takeoff/finishes/room_finishes.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/tests/takeoff_support.h"

#include <gtest/gtest.h>

using namespace structure;
using takeoff_test::Project;

namespace {

// A room entry: corners, type, selections, height, third vertex.
RoomSpecSlot Entry(int type, int s1 = 1, int s2 = 1, int s3 = 1, int height = 2400, std::array<int, 4> c = {},
                   int x3 = 0, int y3 = 0) {
    return {int16_t(c[0]), int16_t(c[1]), int16_t(c[2]), int16_t(c[3]), int16_t(type), int16_t(s1), int16_t(s2),
            int16_t(s3),   int16_t(height), 0,           int16_t(x3),   int16_t(y3)};
}

// A ".S1" image: 20 records, record 21 with F1-F5, then the interior records.
SpecFile SpecOf(std::array<int16_t, 5> ends, const std::vector<std::array<RoomSpecSlot, 10>>& records) {
    QByteArray image(20 * 256, '\0');
    image += InteriorIndexRecord(ends);
    for (const auto& r : records) image += InteriorSpecRecord(r);
    return SpecFile::FromBytes(image);
}

std::array<RoomSpecSlot, 10> Rec(std::initializer_list<std::pair<int, RoomSpecSlot>> used) {
    std::array<RoomSpecSlot, 10> r{};
    for (const auto& [e, slot] : used) r[size_t(e - 1)] = slot;
    return r;
}

void Element(int floor, int x1, int y1, int x2, int y2, int kind, int height = 0) {
    const int i = PlanElementCount(floor);
    const int v[7] = {x1, y1, x2, y2, kind, 0, height};
    for (int k = 0; k < 7; ++k) PlanElementTable(k + 1, floor, i) = int16_t(v[k]);
    PlanElementCount(floor) = int16_t(i + 1);
}
// Four walls round the rectangle.
void WallsRound(int floor, int x1, int y1, int x2, int y2) {
    Element(floor, x1, y1, x2, y1, 1);
    Element(floor, x2, y1, x2, y2, 1);
    Element(floor, x2, y2, x1, y2, 1);
    Element(floor, x1, y2, x1, y1, 1);
}

RoomKindNameTable Names() {
    RoomKindNameTable n;
    const char* words[] = {"押入",   "和室", "洋室", "台所", "玄関",   "ポーチ", "広縁",   "洗面所", "浴室",   "ＷＣ", "床の間",
                           "階段室", "廊下", "仏間", "吹抜", "板の間", "店舗",   "ベランダ", "出窓", "事務所", "その他"};
    for (int i = 0; i < 21; ++i) n[size_t(i + 1)] = QString::fromUtf8(words[i]);
    return n;
}

// The rows written, "name quantity unit" one a line (std::string, so that a
// failure shows the texts).
std::string Rows(const TakeoffRowWriter& w) {
    QStringList out;
    for (const ListRow& r : ReadListRows(w.lines().bytes())) out << r.name + u' ' + r.quantity + u' ' + r.unit;
    return out.join(u'\n').toStdString();
}
std::string Lines(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

RoomMember Member(int floor, int room, std::array<int16_t, 3> sel, int height = 2400) {
    RoomMember m;
    m.room = room;
    m.shape = RoomOf(floor, room);
    m.select.sel = sel;
    m.select.height = int16_t(height);
    m.select.area = RoomFloorArea(m.shape, ModuleSize);
    m.area[0] = m.area[1] = float(m.select.area);
    return m;
}

}  // namespace

// ---- specification table -------------------------------------------------------------

TEST(RoomSpecReader, FloorsTakeTheirRecordsFromRecord21) {
    const RoomSpecSlot a = Entry(2), b = Entry(3);
    // F1 = 3, F2 = 5: floor 1 records 22-23, floor 2 records 24-25.
    SpecFile f = SpecOf({3, 5, 0, 0, 0}, {Rec({{1, a}}), Rec({{10, b}}), Rec({{2, b}}), Rec({{3, a}})});
    RoomSpecTable t = RoomSpecRead(f, 2);
    EXPECT_EQ(t.count[1], 2);
    EXPECT_EQ(t.at(1, 1)[4], 2);
    EXPECT_EQ(t.at(1, 20)[4], 3);
    EXPECT_EQ(t.count[2], 2);
    EXPECT_EQ(t.at(2, 2)[4], 3);
    EXPECT_EQ(t.at(2, 13)[4], 2);

    // F1 = F2 = 2: floor 1 reads record 22; floor 2 still reads record 23.
    t = RoomSpecRead(SpecOf({2, 2, 0, 0, 0}, {Rec({{1, a}}), Rec({{4, b}}), Rec({{5, b}})}), 2);
    EXPECT_EQ(t.count[1], 1);
    EXPECT_EQ(t.count[2], 1);
    EXPECT_EQ(t.at(2, 4)[4], 3);
    EXPECT_EQ(t.at(2, 15)[4], 0);
}

TEST(RoomSpecReader, EmptyPlacesFloorCountAndShortFiles) {
    const RoomSpecSlot a = Entry(2);
    SpecFile f = SpecOf({2, 3, 4, 0, 0}, {Rec({{1, a}, {3, a}}), Rec({{1, a}}), Rec({{1, a}})});
    RoomSpecTable t = RoomSpecRead(f, 2);
    EXPECT_EQ(t.count[1], 2);  // the empty entry 2 keeps its place
    EXPECT_EQ(t.at(1, 2)[4], 0);
    EXPECT_EQ(t.at(1, 3)[4], 2);
    EXPECT_EQ(t.count[3], 0);  // floor count 2: floor 3 is not read
    // Fewer than 21 records: empty; records named but missing: the floor ends.
    EXPECT_EQ(RoomSpecRead(SpecFile::FromBytes(QByteArray(20 * 256, '\0')), 5).count[1], 0);
    EXPECT_EQ(RoomSpecRead(SpecOf({9, 0, 0, 0, 0}, {Rec({{1, a}})}), 1).count[1], 1);
}

// ---- selection and floor area --------------------------------------------------------

TEST(RoomFinishSelect, AreasByShape) {
    RoomShape r{0, 0, 9600, 4800, 3};
    EXPECT_DOUBLE_EQ(RoomFloorArea(r, 1820), 165.62);  // decimal cut: not 165.61
    RoomShape flipped{9600, 4800, 0, 0, 3};
    EXPECT_DOUBLE_EQ(RoomFloorArea(flipped, 1820), 165.62);
    RoomShape tri{0, 0, 960, 960, 3, 0, 960, 10011};
    EXPECT_DOUBLE_EQ(RoomFloorArea(tri, 1820), 1.65);
}

TEST(RoomFinishSelect, OwnRecordOfATriangleAndDefaultsByType) {
    RoomSpecTable t;
    t.entry[1] = {Entry(2, 4, 5, 6, 2100, {0, 0, 960, 960}, 0, 960), Entry(2, 7, 7, 7, 2500),
                  Entry(102, 9, 9, 9, 2000)};
    t.count[1] = 3;
    RoomShape tri{0, 0, 960, 960, 2, 0, 960, 10001};
    RoomSelection s = RoomFinishSelect(t, 1, tri, 1820);
    EXPECT_EQ(s.sel, (std::array<int16_t, 3>{4, 5, 6}));
    EXPECT_EQ(s.height, 2100);
    // A rectangle takes the last default record of its type (not the 100+ one).
    s = RoomFinishSelect(t, 1, RoomShape{0, 0, 960, 960, 2}, 1820);
    EXPECT_EQ(s.sel, (std::array<int16_t, 3>{7, 7, 7}));
    // A type without records keeps what the defaults hold, across floors too.
    EXPECT_EQ(RoomFinishSelect(t, 2, RoomShape{0, 0, 960, 960, 2}, 1820).height, 2500);
    EXPECT_EQ(RoomFinishSelect(t, 1, RoomShape{0, 0, 960, 960, 19}, 1820).sel, (std::array<int16_t, 3>{}));
}

// ---- measures ---------------------------------------------------------------------------

TEST(RoomMeasure, OpeningsDeductFromTheWalls) {
    // The same room entered two ways: walls drawn through their openings, and
    // walls that stop at them. Both walk the room's sides once.
    for (const bool through : {true, false}) {
        SCOPED_TRACE(through ? "walls through the openings" : "walls between the openings");
        Project p;
        p.room(1, 0, 0, 1920, 1920, 3, 0);
        if (through) {
            WallsRound(1, 0, 0, 1920, 1920);
        } else {
            Element(1, 960, 0, 1920, 0, 1);
            Element(1, 1920, 960, 1920, 1920, 1);
            Element(1, 960, 1920, 0, 1920, 1);
            Element(1, 0, 960, 0, 0, 1);
        }
        Element(1, 0, 0, 960, 0, 2, 1100);        // window: 1.82 x 1.1 = 2.002
        Element(1, 1920, 0, 1920, 960, 2, 1800);  // 3.276 and a door
        Element(1, 0, 960, 0, 1920, 5);           // single sliding door never set: the default 1.82 x 1.787
        Element(1, 960, 1920, 1920, 1920, 8);     // hanging wall: (2.4 - 0.6) x 1.82
        Element(1, 1920, 960, 2500, 960, 1);      // runs past the room: ignored
        FinishTotals t;
        RoomMember m = Member(1, 1, {1, 1, 1});
        RoomMeasure(m, 1, 1820, t);
        // P = 4 x 1920 = 7680 units (8 modules) = 14.56 m; x 2.4 = 34.944.
        const double A = 2.002 + 3.276 + 1.82 * 1.787 + 1.8 * 1.82;
        EXPECT_NEAR(m.area[2], 34.944 - A, 1e-4);
        EXPECT_EQ(m.on, (std::array<bool, 3>{true, true, true}));
        EXPECT_NEAR(t.cornice, 14.56, 1e-9);
        EXPECT_NEAR(t.skirting, 14.56 - 1.82 - 1.82, 1e-9);  // the door and the sliding door
    }
}

// A bay sash (出窓２枚戸, 302) placed alone on a wall drawn through it, with
// no bay waist wall gathering it into a bay window, is a sliding window: it
// is deducted from the room's walls, and its studs counted, as the same
// window stored as an ordinary one (kind 2).
TEST(RoomMeasure, ABaySashAloneDeductsAsAWindowOfItsKind) {
    for (const int code : {302, 2}) {
        SCOPED_TRACE(code);
        Project p;
        p.room(1, 0, 0, 1920, 1920, 3, 0);
        WallsRound(1, 0, 0, 1920, 1920);
        Element(1, 480, 0, 1440, 0, code, 1800);  // 1.82 x 1.8 = 3.276
        FinishTotals t;
        RoomMember m = Member(1, 1, {1, 1, 1});
        RoomMeasure(m, 1, 1820, t);
        // P = 7680 units = 14.56 m; x 2.4 = 34.944.
        EXPECT_NEAR(m.area[2], 34.944 - 3.276, 1e-4);
        EXPECT_NEAR(t.skirting, 14.56 - 1.82, 1e-9);  // a window down to 1800 is a doorway
        // The wall at y 0 beside the sash: 480 and 480 long, 1 stud each; the
        // sash's 960: 3 studs x 1200 / 3000 -> 1; the other walls 7 each.
        auto sides = [](int, float, float, float, float) { return std::pair<int, int>{3, 3}; };
        EXPECT_EQ(StudCounts(1, sides), (std::array<int, 4>{0, 1 + 1 + 1 + 3 * 7, 0, 0}));
    }
}

// A bay window's waist wall (出窓腰壁, 318) counts as wall without a
// deduction, a stretch of the room's wall: once where the wall stops at it,
// and once, not twice, where the room's wall is drawn through behind it, as
// the room-area schedule counts it (MemberWallArea gives the same 34.944).
TEST(RoomMeasure, ABayWaistWallOnAWallDrawnThroughCountsOnce) {
    for (const bool through : {true, false}) {
        SCOPED_TRACE(through ? "the wall drawn through the bay" : "the wall stopping at the bay");
        Project p;
        p.room(1, 0, 0, 1920, 1920, 3, 0);
        if (through) {
            WallsRound(1, 0, 0, 1920, 1920);
        } else {
            Element(1, 0, 0, 480, 0, 1);
            Element(1, 1440, 0, 1920, 0, 1);
            Element(1, 1920, 0, 1920, 1920, 1);
            Element(1, 1920, 1920, 0, 1920, 1);
            Element(1, 0, 1920, 0, 0, 1);
        }
        Element(1, 480, 0, 1440, 0, 318);  // the waist wall across the bay's 1.82 m
        FinishTotals t;
        RoomMember m = Member(1, 1, {1, 1, 1});
        RoomMeasure(m, 1, 1820, t);
        // P = 7680 units = 14.56 m; x 2.4 = 34.944 (the bay's stretch twice
        // would add 1.82 x 2.4 = 4.368).
        EXPECT_NEAR(m.area[2], 34.944, 1e-4);
    }
}

TEST(RoomMeasure, RowsByTypeAndFloor) {
    Project p;
    p.room(1, 0, 0, 960, 960, 15, 0);  // 吹抜
    p.room(1, 0, 0, 960, 960, 12, 0);  // 階段
    p.room(2, 0, 0, 960, 960, 12, 0);
    p.room(2, 0, 0, 960, 960, 15, 0);
    FinishTotals t;
    auto on = [&](int floor, int room) {
        RoomMember m = Member(floor, room, {1, 0, 1});
        RoomMeasure(m, floor, 1820, t);
        return std::array<bool, 2>{m.on[0], m.on[1]};
    };
    EXPECT_EQ(on(1, 1), (std::array<bool, 2>{false, false}));
    EXPECT_EQ(on(1, 2), (std::array<bool, 2>{true, false}));
    EXPECT_EQ(on(2, 1), (std::array<bool, 2>{false, true}));
    EXPECT_EQ(on(2, 2), (std::array<bool, 2>{false, true}));
    EXPECT_EQ(t.cornice, 0);  // wall selection 0: no trims
}

TEST(RoomMeasure, JapaneseRoomClosetTriangleAndLongWalls) {
    Project p;
    p.room(1, 0, 0, 960, 1440, 2, 0);                 // 和室
    p.room(1, 2000, 0, 2960, 480, 1, 0);              // closet 1820 x 910
    p.room(1, 4000, 0, 4960, 960, 3, 10000, 4000, 960);  // triangle (4000,0) (4960,960) (4000,960)
    p.room(1, 0, 3000, 19200, 3480, 13, 0);           // 40 modules of corridor
    WallsRound(1, 0, 0, 960, 1440);
    Element(1, 4000, 0, 4000, 960, 1);                // triangle edges
    Element(1, 4000, 960, 4960, 960, 1);
    Element(1, 4960, 960, 4000, 0, 1);
    for (int x = 0; x < 19200; x += 960) Element(1, x, 3000, x + 960, 3000, 1);
    for (int x = 0; x < 19200; x += 960) Element(1, x, 3480, x + 960, 3480, 1);
    FinishTotals t;
    RoomMember m = Member(1, 1, {1, 1, 1});
    RoomMeasure(m, 1, 1820, t);
    EXPECT_EQ(t.ceilingCorniceStock, (std::array<int, 5>{0, 0, 3, 0, 1}));
    EXPECT_NEAR(t.tatamiEdge, 4800 / 480.0 * 0.91, 1e-9);

    RoomMember closet = Member(1, 2, {1, 1, 1});
    RoomMeasure(closet, 1, 1820, t);
    EXPECT_EQ(t.closetShelfCount[2], 1);
    EXPECT_EQ(t.closetJoist, 6);
    EXPECT_NEAR(t.closetBoard, 1.65, 1e-9);

    RoomMember tri = Member(1, 3, {1, 1, 1});
    RoomMeasure(tri, 1, 1820, t);
    EXPECT_NEAR(tri.area[2], (960 + 960 + 1358) / 480.0 * 0.91 * 2.4, 1e-4);

    RoomMember hall = Member(1, 4, {1, 1, 1});
    RoomMeasure(hall, 1, 1820, t);  // 38400 units: past 16 bits
    EXPECT_NEAR(hall.area[2], 38400 / 480.0 * 0.91 * 2.4, 1e-3);
}

// ---- room rows -------------------------------------------------------------------------

TEST(RoomStage, NamesAndLabels) {
    const RoomKindNameTable n = Names();
    EXPECT_EQ(RoomRowName(n, 2, 1, 11, QStringLiteral("床")), QStringLiteral("和室 (1階)（A1）床"));
    EXPECT_EQ(RoomRowName(n, 13, 2, 0, QStringLiteral("天井")), QStringLiteral("廊下 (2階)天井"));
    EXPECT_EQ(RoomRowName(n, 1, 1, 5, QStringLiteral("壁")), QStringLiteral("押入 (1階)（/5）壁"));
    EXPECT_EQ(RoomRowName(n, 1, 1, 10030, QStringLiteral("壁")), QStringLiteral("押入 (1階)（C/）壁"));
}

TEST(RoomStage, GroupsMergesAndSkips) {
    Project p;
    RoomSpecTable t;
    t.entry[1] = {Entry(1), Entry(13), Entry(2), Entry(3)};
    t.count[1] = 4;
    FinishTotals totals;
    TakeoffRowWriter w;
    RoomStage(1, t, Names(), 1820, totals, w);
    EXPECT_TRUE(Rows(w).empty());  // no rooms

    p.room(1, 0, 0, 960, 480, 1, 0);        // plain closet
    p.room(1, 0, 0, 960, 480, 13, 12);      // coded corridor first: alone
    p.room(1, 0, 0, 960, 480, 1, 22);       // coded closet: alone
    p.room(1, 0, 0, 960, 480, 6, 0);        // porch
    p.room(1, 0, 0, 960, 480, 13, 0);       // plain corridor: gathers the next
    p.room(1, 0, 0, 480, 480, 1, 0);        // plain closet: joins the first
    p.room(1, 0, 0, 960, 480, 13, 31);
    p.room(1, 0, 0, 960, 480, 105, 0);      // stairs drawing
    p.room(1, 0, 0, 2, 2, 3, 0);            // 0.004 m²
    p.room(1, 0, 0, 960, 480, 19, 0);       // 出窓: no selections
    RoomStage(1, t, Names(), 1820, totals, w);
    EXPECT_EQ(Rows(w), Lines({
                           "押入 (1階)床 2.47 ㎡",  // 1.65 + 0.82 (single-precision sum)
                           "押入 (1階)天井 2.47 ㎡",
                           "廊下 (1階)（A2）床 1.65 ㎡",
                           "廊下 (1階)（A2）天井 1.65 ㎡",
                           "押入 (1階)（B2）床 1.65 ㎡",
                           "押入 (1階)（B2）天井 1.65 ㎡",
                           "廊下 (1階)床 3.3 ㎡",
                           "廊下 (1階)天井 3.3 ㎡",
                       }));
}

// The merge adds ceilings by the ceiling selection and walls by the wall
// selection: a triangular closet with its own record (walls 2) joins the
// plain one's floor and ceiling rows but keeps its own wall row.
TEST(RoomStage, MergeByEachPartsOwnSelection) {
    Project p;
    RoomSpecTable t;
    t.entry[1] = {Entry(1), Entry(101, 1, 2, 1, 2400, {2000, 0, 2960, 960}, 2000, 960)};
    t.count[1] = 2;
    p.room(1, 0, 0, 960, 480, 1, 0);
    p.room(1, 2000, 0, 2960, 960, 1, 10000, 2000, 960);
    WallsRound(1, 0, 0, 960, 480);
    Element(1, 2000, 0, 2000, 960, 1);
    Element(1, 2000, 960, 2960, 960, 1);
    Element(1, 2960, 960, 2000, 0, 1);
    FinishTotals totals;
    TakeoffRowWriter w;
    RoomStage(1, t, Names(), 1820, totals, w);
    // Walls: 2880 units -> 5.46 x 2.4 = 13.104; 960 + 960 + 1358 -> 14.9149.
    EXPECT_EQ(Rows(w), Lines({"押入 (1階)床 3.3 ㎡", "押入 (1階)天井 3.3 ㎡", "押入 (1階)壁 13.1 ㎡", "押入 (1階)壁 14.91 ㎡"}));
}

// Both floors of a small house, every room type rule at once; module 1820,
// ceiling 2.4 m, every selection 1.
TEST(RoomStage, HouseOfTwoFloors) {
    Project p;
    RoomSpecTable t;
    for (int type = 1; type <= 21; ++type) t.entry[1].push_back(Entry(type));
    t.count[1] = 21;
    // Floor 1.
    p.room(1, 0, 0, 1920, 1920, 2, 11);                 // 和室 (A1), walls round
    p.room(1, 1920, 0, 2400, 960, 11, 0);               // 床の間: its own group
    p.room(1, 2400, 0, 2880, 960, 1, 0);                // 押入 + room 6
    p.room(1, 0, 1920, 1920, 2400, 13, 0);              // 廊下 + room 7 (coded)
    p.room(1, 2400, 960, 2880, 1920, 12, 0);            // 階段: no ceiling on floor 1
    p.room(1, 2880, 0, 3360, 960, 1, 0);
    p.room(1, 1920, 1920, 2400, 2400, 13, 12);
    p.room(1, 2880, 960, 3840, 1920, 9, 21);            // 浴室 (B1)
    p.room(1, 0, 2400, 960, 3360, 3, 10031, 0, 3360);   // triangle (C1)
    p.room(1, 3840, 0, 4800, 960, 15, 0);               // 吹抜: nothing on floor 1
    WallsRound(1, 0, 0, 1920, 1920);
    // Floor 2.
    p.room(2, 2400, 960, 2880, 1920, 12, 0);            // 階段: no floor on floor 2
    p.room(2, 3840, 0, 4800, 960, 15, 0);               // 吹抜: its ceiling
    p.room(2, 0, 0, 960, 960, 14, 0);                   // 仏間: no defaults (below)
    FinishTotals totals;
    TakeoffRowWriter w;
    RoomStage(1, t, Names(), 1820, totals, w);
    RoomStage(2, t, Names(), 1820, totals, w);
    // 和室 3.64² = 13.2496; walls 4 x 3.64 x 2.4 = 34.944. The 和室's wall on
    // y = 1920 also lies in the first 廊下: 3.64 x 2.4 = 8.736. Closets 1.65 x
    // 2; corridors 3.31 + 0.82. Floor 2 has no records: its 階段 and 吹抜
    // take what floor 1's records of their types left, while the 仏間, a type
    // no record named yet, has no selections and no rows.
    EXPECT_EQ(Rows(w), Lines({
                           "和室 (1階)（A1）床 13.24 ㎡",     "和室 (1階)（A1）天井 13.24 ㎡", "和室 (1階)（A1）壁 34.94 ㎡",
                           "床の間 (1階)床 1.65 ㎡",          "床の間 (1階)天井 1.65 ㎡",      "押入 (1階)床 3.3 ㎡",
                           "押入 (1階)天井 3.3 ㎡",           "廊下 (1階)床 4.13 ㎡",          "廊下 (1階)天井 4.13 ㎡",
                           "廊下 (1階)壁 8.73 ㎡",            "階段室 (1階)床 1.65 ㎡",        "浴室 (1階)（B1）床 3.31 ㎡",
                           "浴室 (1階)（B1）天井 3.31 ㎡",    "洋室 (1階)（C1）床 1.65 ㎡",    "洋室 (1階)（C1）天井 1.65 ㎡",
                           "階段室 (2階)天井 1.65 ㎡",        "吹抜 (2階)天井 3.31 ㎡",
                       }));
    EXPECT_NEAR(totals.tatamiEdge, 14.56, 1e-9);
    EXPECT_NEAR(totals.lintelStrip, 14.56, 1e-9);
    EXPECT_EQ(totals.ceilingCorniceStock, (std::array<int, 5>{0, 4, 0, 0, 0}));  // 7680 units, wider than 1440
    EXPECT_NEAR(totals.cornice, 3.64, 1e-9);
    EXPECT_NEAR(totals.skirting, 3.64, 1e-9);
    EXPECT_EQ(totals.closetShelfCount, (std::array<int, 5>{0, 0, 2, 0, 0}));
    EXPECT_NEAR(totals.closetBoard, 3.3, 1e-9);
}

// ---- studs and trims ---------------------------------------------------------------------

TEST(StudCounts, PiecesAndClasses) {
    EXPECT_EQ(StudsOf(1920), 7);
    EXPECT_EQ(StudsOf(479), 0);
    EXPECT_EQ(StudsOf(1414.21), 4);
    EXPECT_EQ(StudsUnderHeight(7, 2000), 2);
    EXPECT_EQ(StudsUnderHeight(7, 1800), 3);
    EXPECT_EQ(StudsUnderHeight(7, 3000), 0);
    EXPECT_EQ(StudsUnderHeight(7, 3200), 0);
    EXPECT_EQ(WallClass(2, 3), 3);
    EXPECT_EQ(WallClass(11, 2), 3);
    EXPECT_EQ(WallClass(2, 2), 2);
    EXPECT_EQ(WallClass(0, 3), 1);

    Project p;
    for (int i = 0; i < 4; ++i) Element(1, 0, 1000 * i, 1920, 1000 * i, 8);  // part walls without a height
    Element(1, 0, 5000, 1920, 5000, 1);
    Element(1, 0, 6000, 1920, 6000, 2, 1800);
    Element(2, 0, 0, 1920, 0, 1);
    Element(1, 0, 7000, 1920, 7000, 13);  // a column
    auto sides = [](int floor, float, float y1, float, float) {
        if (floor == 2) return std::pair<int, int>{2, 2};
        return y1 == 6000 ? std::pair<int, int>{2, 3} : std::pair<int, int>{3, 0};
    };
    EXPECT_EQ(StudCounts(2, sides), (std::array<int, 4>{0, 7 + 9, 7, 3}));
    EXPECT_EQ(StudCounts(1, sides), (std::array<int, 4>{0, 16, 0, 3}));
}

TEST(StudCounts, WallsThroughTheirOpeningsCountAsWallsBetweenThem) {
    // A 3600 wall with a door (600-1800, 2000 high) and a window (2400-3000,
    // 1100 high) on it: the wall beside them is 600, 600 and 600 long, 1 stud
    // each; the door 1200 -> 4 studs x 1000 / 3000 -> 1, the window 600 -> 1
    // stud x 1900 / 3000 -> 1.
    for (const bool through : {true, false}) {
        SCOPED_TRACE(through ? "wall through the openings" : "walls between the openings");
        Project p;
        if (through) {
            Element(1, 0, 0, 3600, 0, 1);
        } else {
            Element(1, 0, 0, 600, 0, 1);
            Element(1, 1800, 0, 2400, 0, 1);
            Element(1, 3000, 0, 3600, 0, 1);
        }
        Element(1, 600, 0, 1800, 0, 4, 2000);
        Element(1, 3000, 0, 2400, 0, 2, 1100);
        Element(1, 0, 960, 3600, 960, 1);  // a wall with nothing on it: 14
        auto sides = [](int, float, float, float, float) { return std::pair<int, int>{3, 3}; };
        EXPECT_EQ(StudCounts(1, sides), (std::array<int, 4>{0, 3 + 1 + 1 + 14, 0, 0}));
    }
}

TEST(InteriorTrims, SticksAndCornicePieces) {
    for (auto [m, sticks] : std::vector<std::pair<double, double>>{{10.2, 3}, {8.1, 2}, {11.9, 2}, {8, 2}, {0, 0}})
        EXPECT_EQ(FourMetreSticks(m), sticks) << m;
    const std::array<int, 5> stock{0, 400, 300, 200, 100};
    std::vector<int> pieces, sticks;
    for (int i = 1; i <= 4; ++i) {
        pieces.push_back(CeilingCornicePiece(i, 1820));
        sticks.push_back(CorniceStick(pieces.back(), stock));
    }
    EXPECT_EQ(pieces, (std::vector<int>{364, 273, 182, 91}));
    EXPECT_EQ(sticks, (std::vector<int>{400, 300, 200, 100}));
    pieces.clear();
    sticks.clear();
    for (int i = 1; i <= 4; ++i) {
        pieces.push_back(CeilingCornicePiece(i, 2010));
        sticks.push_back(CorniceStick(pieces.back(), stock));
    }
    EXPECT_EQ(pieces, (std::vector<int>{402, 302, 201, 100}));
    EXPECT_EQ(sticks, (std::vector<int>{402, 400, 300, 100}));
    EXPECT_EQ(CorniceStick(182, {}), 182);  // no stock lengths: own length
    EXPECT_EQ(ClosetShelfPiece(2, 1820), 182);
}

// ---- the interior trim rows ----------------------------------------------------------------

TEST(InteriorTrimFiles, ItemsInTheirOrder) {
    Project p;
    FinishesRun run;
    FinishesSetup(run);
    run.member[30].width = 0;  // 巾木 without a section
    FinishTotals& t = run.finishTotals;
    t.skirting = 10.2;
    t.cornice = 8.1;
    t.tatamiEdge = 11.9;
    t.floorStrip = 8;
    t.shibuchi = 1;
    t.closetShibuchi = 3;
    t.closetShelfCount = {0, 0, 3, 0, 0};
    t.closetJoist = 6;
    t.closetBoard = 1.65;
    t.ceilingCorniceStock = {0, 1, 0, 2, 1};
    run.studCount = {0, 12, 0, 0};
    run.woodCodes[15] = 3;
    run.woodText15 = QStringLiteral("造作手間");
    InteriorTrimRows(run);
    QStringList out;
    for (const ListRow& r : ReadListRows(run.rows.lines().bytes()))
        out << r.kind + u' ' + r.name + u'|' + r.spec + u'|' + r.size + u' ' + r.quantity + u' ' + r.unit;
    // 10.2 m -> 3 sticks without a section; 8.1, 11.9 and 8 m -> 2; the
    // shibuchi 4 m -> 1 with item 4's names; three 182 cm shelves on 2 m
    // sticks; 6 m of joists -> 2; boards in ㎡; 12 studs on 3 m sticks; the
    // cornice pieces 364, 182, 91 on 4, 2, 1 m; no lintel strip; the last row
    // by the text beside wood item 15, 3 - 1.
    EXPECT_EQ(out, (QStringList{
                       "2 巾木:集成材   |一等   | 3 本",
                       "2 廻り縁:集成材   |一等   | 40× 30× 4 2 本",
                       "2 畳寄せ:桧     |上小節  | 21× 45× 4 2 本",
                       "2 雑巾摺り:杉     |上小節  | 15× 30× 4 2 本",
                       "2 シブチ:杉     |上小節  | 15× 30× 4 1 本",
                       "2 押入中段:杉     |一等   | 30× 45× 2 3 本",
                       "2 押入中段根太:杉     |一等   | 45× 45× 4 2 本",
                       "2 押入中段ベニヤ|| 1.65 ㎡",
                       "2 間柱:杉     |一等   | 30×105× 3 12 本",
                       "2 天井廻縁:杉     |上小節  | 30× 40× 4 1 本",
                       "2 天井廻縁:杉     |上小節  | 30× 40× 2 2 本",
                       "2 天井廻縁:杉     |上小節  | 30× 40× 1 1 本",
                       "2 造作手間|| 2 本",
                   }));
    // Nothing counted, no wood item 15: no row at all.
    FinishesRun empty;
    FinishesSetup(empty);
    InteriorTrimRows(empty);
    EXPECT_EQ(empty.rows.rowCount(), 0);
}
