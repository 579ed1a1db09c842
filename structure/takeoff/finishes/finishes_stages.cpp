// The stages of the finishes count that work on the rooms: the room-finish
// specification (4), the rooms per floor (6), the studs (8) and the interior
// trims (9).
#include "base/sjis.h"
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/takeoff/finishes/finishes_run.h"
#include "structure/takeoff/finishes/interior_trims.h"
#include "structure/takeoff/geometry/segment_sides.h"

#include <array>
#include <optional>

namespace structure {

namespace {

void RoomSpecStage(FinishesRun& run) {
    const SpecFile spec = SpecFile::Read();
    run.roomSpec = RoomSpecRead(spec, run.floors);
    run.finishTotals = {};
    QString text = base::FromSjis(spec.woodText(15));
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'　' || text.back() == QChar(0)))
        text.chop(1);
    run.woodText15 = text;
    CurrentFloor = 1;
}

void RoomsStage(FinishesRun& run) {
    for (int f = 1; f <= run.floors; ++f) {
        CurrentFloor = int16_t(f);
        RoomStage(f, run.roomSpec, run.roomKindName, ModuleSize, run.finishTotals, run.rows);
    }
}

void StudsStage(FinishesRun& run) {
    std::array<std::optional<FloorRoomSides>, 6> rooms;  // per floor, read when first asked
    run.studCount = StudCounts(run.floors, [&](int floor, float x1, float y1, float x2, float y2) {
        SegmentSideTypes s;
        if (floor >= 1 && floor <= 5) {
            if (!rooms[size_t(floor)]) rooms[size_t(floor)].emplace(floor);
            s = rooms[size_t(floor)]->Sides(x1, y1, x2, y2);
        } else {
            s = SegmentSides(floor, x1, y1, x2, y2);
        }
        return std::pair<int, int>{s.side1, s.side2};
    });
}

}  // namespace

void InteriorTrimRows(FinishesRun& run) {
    const FinishTotals& t = run.finishTotals;
    TakeoffRow& row = run.rows.row;
    row.kind = 2;
    row.rowClass = 5;
    row.size.clear();
    QString species, grade;
    struct Section {
        int a, b;
    };
    // A member's section, 30 x 45 (or the given default) when a field is 0 or less.
    auto section = [&](int m, Section fallback) {
        const MemberMat& s = run.member[size_t(m)];
        return s.width <= 0 || s.height <= 0 ? fallback : Section{s.width, s.height};
    };
    // The lookup of member m's material (or of `entry`), then its names.
    auto setUp = [&](int m, int entry = -1) {
        int e = entry >= 0 ? entry : run.member[size_t(m)].entry;
        if (e == 0) e = 1;
        TrimMaterialLookup(run, e);
        species = run.species[size_t(m)];
        grade = run.grade[size_t(m)];
    };
    auto sticks = [&](const QString& word, Section s, double metres) {
        row.quantity = FourMetreSticks(metres);
        TrimRow(run, word, species, grade, s.a, s.b, 400);
    };
    // Items 1 and 2: a member without a section gives one row of 4 m sticks
    // under its word, species and grade.
    auto skirtingOrCornice = [&](const QString& word, int m, int selection, bool heightFirst, double metres) {
        const MemberMat& s = run.member[size_t(m)];
        if (s.width <= 0 || s.height <= 0) {
            row.quantity = FourMetreSticks(metres);
            row.rowClass = 6;
            row.selection = selection;
            row.name = word + run.species[size_t(m)];
            row.spec = run.grade[size_t(m)];
            row.size.clear();
            row.unit = 21;
            WriteTakeoffRow(run.rows);
            return;
        }
        setUp(m);
        sticks(word, heightFirst ? Section{s.height, s.width} : Section{s.width, s.height}, metres);
    };
    skirtingOrCornice(QStringLiteral("巾木"), 30, 122, false, t.skirting);
    skirtingOrCornice(QStringLiteral("廻り縁"), 31, 121, true, t.cornice);
    setUp(29);
    sticks(QStringLiteral("畳寄せ"), section(29, {30, 45}), t.tatamiEdge);
    setUp(33);
    sticks(QStringLiteral("雑巾摺り"), section(33, {30, 45}), t.floorStrip);
    sticks(QStringLiteral("シブチ"), {15, 30}, t.shibuchi + t.closetShibuchi);
    // Closet shelves packed on the stock sticks.
    setUp(34);
    const Section shelf = section(34, {45, 90});
    run.stockCount.fill(0);
    for (int i = 1; i <= 4; ++i)
        if (t.closetShelfCount[size_t(i)] > 0) StockPack(run, ClosetShelfPiece(i, ModuleSize), t.closetShelfCount[size_t(i)]);
    for (int k = 1; k <= 4; ++k)
        if (run.stockCount[size_t(k)] > 0) {
            row.quantity = run.stockCount[size_t(k)];
            TrimRow(run, QStringLiteral("押入中段"), species, grade, shelf.a, shelf.b, run.trimStock[size_t(k)]);
        }
    setUp(21);
    sticks(QStringLiteral("押入中段根太"), section(21, {30, 45}), t.closetJoist);
    // Closet boards.
    row.quantity = t.closetBoard;
    row.rowClass = 5;
    row.selection = 3;
    row.name = QStringLiteral("押入中段ベニヤ");
    row.size.clear();
    row.spec.clear();
    row.unit = 16;
    WriteTakeoffRow(run.rows);
    row.unit = 21;
    // Studs on 3 m sticks, by wall class.
    for (int c = 1; c <= 3; ++c) {
        setUp(21 + c);
        const Section s = section(21 + c, {30, 45});
        row.quantity = run.studCount[size_t(c)];
        TrimRow(run, QStringLiteral("間柱"), species, grade, s.a, s.b, 300);
    }
    // Ceiling cornice by piece class, of the material of wood item 6.
    setUp(28, run.woodCodes[6]);
    const Section cornice = section(28, {30, 45});
    std::array<int, 5> stock{};
    for (int k = 1; k <= 4; ++k) stock[size_t(k)] = run.trimStock[size_t(k)];
    for (int i = 1; i <= 4; ++i) {
        row.quantity = t.ceilingCorniceStock[size_t(i)];
        TrimRow(run, QStringLiteral("天井廻縁"), species, grade, cornice.a, cornice.b,
                CorniceStick(CeilingCornicePiece(i, ModuleSize), stock));
    }
    // The lintel strip: the cornice's section and gate values, the names of member 25.
    species = run.species[25];
    grade = run.grade[25];
    sticks(QStringLiteral("付鴨居"), cornice, t.lintelStrip);
    // The last row, named by the text beside wood item 15.
    row.quantity = run.woodCodes[15] - 1;
    row.rowClass = 6;
    row.selection = 123;
    row.name = run.woodText15;
    row.spec.clear();
    row.size.clear();
    row.unit = 21;
    WriteTakeoffRow(run.rows);
}

void InstallRoomStages() {
    FinishesStageHooks& h = FinishesStages();
    h.RoomSpec = RoomSpecStage;
    h.Rooms = RoomsStage;
    h.Studs = StudsStage;
    h.InteriorTrims = InteriorTrimRows;
}

}  // namespace structure
