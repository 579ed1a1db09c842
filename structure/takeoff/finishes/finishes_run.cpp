// The finishes count: its start, the order of its stages, the room-kind
// names, the porch floor row and the end of the take-off.
#include "structure/takeoff/finishes/finishes_run.h"

#include "base/numbers.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace structure {

// The single hook table is a function-local static, built on the first call; InstallRoomStages
// fills it and SonotaSyukei reads it through this reference.
FinishesStageHooks& FinishesStages() {
    static FinishesStageHooks hooks;
    return hooks;
}

void FinishesSetup(FinishesRun& run) {
    run.rows = TakeoffRowWriter(true);  // unit 23 is "一式" here
    run.floors = TakeoffFloors(ProjectSettings(9));
    StructCountersReset(true);
    MemberMaterialsRead(run);
    run.rows.row.rowClass = 8;
    // Clearing first leaves every code at 0 when the file holds fewer than 7 records, and
    // PorchFloorRow then writes no row.
    run.exteriorCodes.fill(0);
    const SpecFile spec = SpecFile::Read();
    if (spec.records() >= 7)
        for (int n = 1; n <= SpecExteriorItems; ++n) run.exteriorCodes[n] = spec.exteriorCode(n);
}

void RoomKindNames(FinishesRun& run) {
    static const char* const names[21] = {"押入", "和室", "洋室",   "台所", "玄関", "ポーチ", "広縁",
                                          "洗面所", "浴室", "ＷＣ", "床の間", "階段室", "廊下", "仏間",
                                          "吹抜", "板の間", "店舗", "ベランダ", "出窓", "事務所", "その他"};
    run.roomKindName.fill({});
    for (int t = 1; t <= 21; ++t) run.roomKindName[t] = QString::fromUtf8(names[t - 1]);
}

double PorchArea(int floors) {
    const double m = ModuleSize / 2000.0;
    double total = 0;
    for (int f = 1; f <= floors; ++f) {
        const int rooms = RoomCount(f) - 1;
        for (int r = 1; r <= rooms; ++r) {
            auto v = [&](int field) { return double(RoomTable(field, f, r)); };
            if (v(5) != 6) continue;
            // A difference of 480 drawing units equals m metres. With ModuleSize 910, m is 0.455,
            // so 960 by 1920 units gives 0.91 by 1.82.
            const double wx = std::abs(v(3) - v(1)) / 480 * m, wy = std::abs(v(4) - v(2)) / 480 * m;
            double area = wx * wy;
            if (v(8) >= 10000) {
                // A triangle: its side from corner 1 to corner 2 and the third
                // vertex's distance from that side.
                const double a = v(4) - v(2), b = v(1) - v(3), c = -(a * v(1) + b * v(2));
                // d is the side in metres, n the same side in drawing units. Coinciding corners
                // make n 0, and the height is then 0 instead of a division by zero.
                const double d = std::sqrt(wx * wx + wy * wy), n = std::sqrt(a * a + b * b);
                const double h = n > 0 ? std::abs(a * v(6) + b * v(7) + c) / n / 480 * m : 0;
                area = d * h / 2;
            }
            // Each room is cut before summing: two porches of 1.6562 add up to 3.2, while cutting
            // their sum would give 3.3.
            total += base::CutDecimals(area, 1);
        }
    }
    return total;
}

void PorchFloorRow(FinishesRun& run) {
    const double area = PorchArea(run.floors);
    if (run.exteriorCodes[12] <= 0) return;
    // The row is shared by the stages and keeps its last values, so every field that matters here
    // is set or cleared.
    TakeoffRow& row = run.rows.row;
    row.kind = 1;
    row.name = QStringLiteral("ポーチ土間");
    row.spec.clear();
    row.size.clear();
    row.quantity = area;
    row.unit = 16;
    row.rowClass = 8;
    row.selection = run.exteriorCodes[12];
    WriteTakeoffRow(run.rows);
}

void SonotaSyukei() {
    FinishesRun run;
    FinishesSetup(run);
    const QString work = WorkListPath();
    const FinishesStageHooks& stages = FinishesStages();
    // 1. Fittings.
    FittingTakeoff(run);
    // 2-3. The openings' survey and their trims.
    {
        CurrentFloor = 1;
        // The tallies take about 15 KB on the heap and are released at the end of this block.
        auto tallies = std::make_unique<OpeningTallies>();
        OpeningSurvey(run.floors, *tallies);
        OpeningTrimRows(run, *tallies);
    }
    // 4. Room-finish specification.
    if (stages.RoomSpec) stages.RoomSpec(run);
    // 5.
    RoomKindNames(run);
    // 6. Rooms per floor.
    if (stages.Rooms) stages.Rooms(run);
    // 7.
    PorchFloorRow(run);
    // 8-9. Studs, interior trims.
    if (stages.Studs) stages.Studs(run);
    // Must follow the rooms and studs stages, whose trim totals and stud counts it turns into
    // rows.
    if (stages.InteriorTrims) stages.InteriorTrims(run);
    // The rows must reach the work list before the final list is built from it.
    run.rows.appendTo(work);
    FinalListBuild();
}

void InstallFinishes() {
    // Without this the four room hooks stay empty and the run passes over those stages without any
    // message.
    InstallRoomStages();
    Hooks().SonotaSyukei = [] { SonotaSyukei(); };
}

}  // namespace structure
