/*
 * Draws the design's floor plan beneath the structural drawings: room outlines first, then plan
 * elements, then annotations, so that later figures lie over earlier ones. PlanDspStdK walks the
 * three tables and passes each record number to its drawer through StructToolCode.step, not as an
 * argument. The tables hold coordinates in tenths of a canvas unit.
 */
#include "structure/drawing_window/plan_background.h"

#include "base/numbers.h"
#include "platform/canvas.h"
#include "shared/plan_draw/plan_draw.h"
#include "shared/sk_primitives.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <cstdlib>
#include <vector>

namespace structure {

namespace {
// A counter holds the last used record plus one, so 1 means an empty table; a floor outside the
// counter's bounds counts as empty too.
int Counter(const base::Table<int16_t, 1>& counter, int floor) {
    return counter.InBounds(floor) ? counter(floor) : 1;
}
}  // namespace

std::vector<shared::PlanSeg> PlanFloorOpenings(int f) {
    return shared::FloorOpenings(PlanElementTable, f, Counter(PlanElementCount, f) - 1);
}

void PlanBgLineK(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int i = StructToolCode.step;
    if (i == 0) return;
    const int f = CurrentFloor;
    const int f5 = RoomTable(5, f, i);
    // Field 5 is a coordinate as well as a kind: a record holding 3 draws nothing, one holding
    // 12000 an outline.
    if (f5 == 0 || std::abs(f5) <= 100) return;
    // Most corner fields carry an offset of 10000, which is 1000 after the division: 10300 becomes
    // 1030, then 30.
    auto r = [&](int field) { return std::abs(static_cast<int>(base::CInt(RoomTable(field, f, i) / 10.0))); };
    const double x1 = base::CInt(RoomTable(1, f, i) / 10.0), y1 = r(2) - 1000.0;
    const double x2 = r(3) - 1000.0, y2 = r(4) - 1000.0;
    // Fields 5 and 8 lose the offset before the division and so keep their tenths: 12000 gives
    // 200.
    const double x3 = (std::abs(f5) - 10000) / 10.0, y3 = r(6) - 1000.0;
    const double x4 = r(7) - 1000.0, y4 = (std::abs(static_cast<int>(RoomTable(8, f, i))) - 10000) / 10.0;
    // The line drawers take tenths, hence the factor 10; the last of the four strokes returns to
    // the first corner.
    shared::SkLine(cv, x1 * 10, y1 * 10, x2 * 10, y2 * 10, 0);
    shared::SkLineTo(cv, x3 * 10, y3 * 10, 0);
    shared::SkLineTo(cv, x4 * 10, y4 * 10, 0);
    shared::SkLineTo(cv, x1 * 10, y1 * 10, 0);
}

void PlanBgElmK(platform::Canvas& cv, const shared::FloorOpeningFiling* openings) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int i = StructToolCode.step;
    const int f = CurrentFloor;
    std::array<int16_t, 10> fields{};
    // Works on a copy, because the wall pieces below overwrite the end points and the table must
    // keep the whole wall.
    for (int k = 1; k <= 9; ++k) fields[k] = PlanElementTable(k, f, i);
    const double a = shared::HalfWallThickness(ModuleSize, ProjectSettings(8));
    shared::PlanDrawProfile profile;
    profile.structural = true;
    shared::ElemPoints pts;
    // The hundreds only vary the kind: 301 is a wall like 1, drawn grey instead of black.
    const int kind = fields[5] % 100;
    if (kind == 15 || kind == 17) {
        // Round columns with the structural symbols.
        const int x = base::CInt(fields[1] / 10.0), y = base::CInt(fields[2] / 10.0);
        if (kind == 15)
            CirDblK(cv, x, y, fields[6], ModuleSize, 8);
        else
            CirSymK(cv, x, y, fields[6], ModuleSize, 8);
        return;
    }
    if (kind != 1) {
        shared::PlanElementDraw(cv, fields, a, ModuleSize, profile, pts);
        return;
    }
    // A wall drawn through from corner to corner is drawn only between the
    // doors and windows placed on it.
    const shared::PlanSeg wall{fields[1], fields[2], fields[3], fields[4]};
    // The half thickness is in canvas units and the wall's ends are in tenths, hence 10 * a.
    const std::vector<shared::PlanSeg> pieces = openings != nullptr ? shared::WallPieces(wall, *openings, 10 * a)
                                                                    : shared::WallPieces(wall, PlanFloorOpenings(f), 10 * a);
    for (const shared::PlanSeg& p : pieces) {
        fields[1] = p.x1, fields[2] = p.y1, fields[3] = p.x2, fields[4] = p.y2;
        shared::PlanElementDraw(cv, fields, a, ModuleSize, profile, pts);
    }
}

void PlanBgArcK(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int i = StructToolCode.step;
    const int f = CurrentFloor;
    const int kind = SymbolElementTable(5, f, i);
    if (kind < 1) return;
    const int x1 = SymbolElementTable(1, f, i), y1 = SymbolElementTable(2, f, i);
    const int x2 = SymbolElementTable(3, f, i), y2 = SymbolElementTable(4, f, i);
    if (kind < 1000) {
        if (kind == 13 || kind == 15 || kind == 16)
            LineX10K(cv, x1, y1, x2, y2, 8);
        else if (kind == 14)
            BoxElmK(cv, x1, y1, x2, y2, 8);
        return;
    }
    // From 1000 up the record is a circle or arc and field 3 its radius in tenths: 20 is skipped,
    // 21 is drawn as 2.1.
    if (x2 <= 20) return;
    ArcElmK(cv, x1, y1, x2, y2, kind, 8);
}

// Overwrites the step of any input under way, so a caller that wants to keep one must save
// StructToolCode beforehand.
void PlanDspStdK(platform::Canvas& cv) {
    const int f = CurrentFloor;
    if (RoomTable.InBounds(1, f, 1)) {
        const int n = Counter(RoomCount, f);
        for (int i = 1; i <= n - 1; ++i) {
            StructToolCode.step = static_cast<int16_t>(i);
            PlanBgLineK(cv);
        }
    }
    if (PlanElementTable.InBounds(1, f, 1)) {
        const int n = Counter(PlanElementCount, f);
        // Collected once for the floor; otherwise each wall would read all the floor's elements
        // again.
        const shared::FloorOpeningFiling openings = PlanFloorOpenings(f);
        for (int i = 1; i <= n - 1; ++i) {
            StructToolCode.step = static_cast<int16_t>(i);
            PlanBgElmK(cv, &openings);
        }
    }
    if (SymbolElementTable.InBounds(1, f, 1)) {
        const int n = Counter(SymbolElementCount, f);
        for (int i = 1; i <= n - 1; ++i) {
            StructToolCode.step = static_cast<int16_t>(i);
            PlanBgArcK(cv);
        }
    }
    StructToolCode.step = 0;
}

}  // namespace structure
