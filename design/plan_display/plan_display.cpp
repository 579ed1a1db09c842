/*
 * Draws the plan of CurrentFloor on a canvas and repairs patches of it after an edit. PlanReDsp
 * lays the background, then lets EditMode choose a view; a view walks the floor's tables from
 * index 1 and hands each record to a drawer, later layers covering earlier ones. Table coordinates
 * are tenths of the units ElemPts and the canvas use, so factors of 10 mark each crossing. Drawing
 * overwrites the shared ElemPts and PickState.pickStep. PlanDrawnAfresh therefore saves and
 * restores both while it runs the same background and view on a second canvas, whose pixels
 * PlanReDspUnder copies back where needed.
 */
#include "design/plan_display/plan_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QtGui/QImage>

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/plan_display/plan_display_detail.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/roof_kinds/roof_corner_lines.h"
#include "shared/roof_kinds/roof_kinds.h"
#include "shared/sk_primitives.h"
#include "shared/view/drawing_frame.h"

namespace design {

namespace {

// Holds the installed background drawer. It is empty until SetPlanBackground is called, and
// PlanBackground then falls back to DefaultPlanBackground.
std::function<void(platform::Canvas&)>& Background() {
    static std::function<void(platform::Canvas&)> fn;
    return fn;
}

inline int R(double v) { return base::CInt(v); }

// Built anew for each use because EditMode and the sub-command change between redraws. Axis walls
// are filled in mode 3, and the fitting mark is left out of a bitmap export.
shared::PlanDrawProfile DesignProfile() {
    shared::PlanDrawProfile p;
    p.fillAxisWalls = EditMode == 3;
    p.fittingMark = PickState.subCommand != kBitmapSubCommand;
    return p;
}

// Copies fields 1 to 9 under their table numbers, so f[5] here is field 5 of the record; f[0] is
// unused and stays 0.
std::array<int16_t, 10> PlanFields(int floor, int i) {
    std::array<int16_t, 10> f{};
    for (int k = 1; k <= 9; ++k) f[k] = PlanElementTable(k, floor, i);
    return f;
}

// Converts the end points from tenths to whole units: a stored 1230 becomes 123.
void LoadElemPts(const std::array<int16_t, 10>& f) {
    ElemPts = {base::CInt(f[1] / 10.0), base::CInt(f[2] / 10.0), base::CInt(f[3] / 10.0), base::CInt(f[4] / 10.0)};
}

// The counters give the next free index, so the last used one is one less. A counter of 1 gives 0,
// and the loops that run from 1 do nothing.
int PlanCount(int floor) { return PlanElementNext(1, floor) - 1; }
int SymbolCount(int floor) { return SymbolElementNext(1, floor) - 1; }
int RoomCount(int floor) { return RoomNext(floor) - 1; }

// The openings of a floor, at which its walls are cut (filed once by the
// callers for all the floor's walls).
std::vector<shared::PlanSeg> FloorOpenings(int floor) {
    return shared::FloorOpenings(PlanElementTable, floor, PlanCount(floor));
}

// The pieces of the wall with fields f that the openings leave.
std::vector<shared::PlanSeg> WallPiecesOf(const std::array<int16_t, 10>& f,
                                          const shared::FloorOpeningFiling& openings) {
    // The fields are in tenths but PlanHalfWall is in whole units, hence the factor 10: a half
    // wall of 6 is passed as 60.
    return shared::WallPieces({f[1], f[2], f[3], f[4]}, openings, 10 * PlanHalfWall());
}

// One element of the current floor; a wall is drawn between the openings
// that sit in it, piece by piece.
void ElementDsp(platform::Canvas& cv, int element, const shared::FloorOpeningFiling& openings) {
    auto f = PlanFields(CurrentFloor, element);
    const double a = PlanHalfWall();
    // The kind is the last two digits of field 5, so 201 is kind 1, the wall. Other kinds are not
    // cut at openings and are drawn in one go.
    if (f[5] % 100 != 1) {
        shared::PlanElementDraw(cv, f, a, ModuleSize, DesignProfile(), ElemPts);
        return;
    }
    // The loop overwrites f[1] to f[4] with each piece, so the cutting and the final ElemPts both
    // work from this untouched copy.
    const std::array<int16_t, 10> stored = f;
    for (const shared::PlanSeg& p : WallPiecesOf(stored, openings)) {
        f[1] = p.x1, f[2] = p.y1, f[3] = p.x2, f[4] = p.y2;
        shared::PlanElementDraw(cv, f, a, ModuleSize, DesignProfile(), ElemPts);
    }
    // Leaves the whole wall's end points in ElemPts rather than those of its last piece, also when
    // the openings leave no piece at all.
    LoadElemPts(stored);
}

void Rooms(platform::Canvas& cv) {
    for (int i = 1; i <= RoomCount(CurrentFloor); ++i) HeyaDsp(cv, i);
}
void PlanElements(platform::Canvas& cv) {
    // Filed once before the loop, so the floor's table is not searched again for each wall.
    const shared::FloorOpeningFiling openings = FloorOpenings(CurrentFloor);
    for (int i = 1; i <= PlanCount(CurrentFloor); ++i) ElementDsp(cv, i, openings);
}
void Annotations(platform::Canvas& cv) {
    for (int i = 1; i <= SymbolCount(CurrentFloor); ++i) KigoElmDsp(cv, i);
}

// The drawers of the fitting and roof views, by kind.
void ViewElement(platform::Canvas& cv, int i, bool roofView, int& number,
                 const shared::FloorOpeningFiling& openings) {
    const auto f = PlanFields(CurrentFloor, i);
    // ElemPts is loaded before the switch because the local coordinates, the door drawer and the
    // number's position all come from it.
    LoadElemPts(f);
    const int kind = f[5] % 100;
    const int f6 = f[6], f7 = f[7];
    const double a = PlanHalfWall();
    const int x1 = ElemPts.x1, y1 = ElemPts.y1, x2 = ElemPts.x2, y2 = ElemPts.y2;
    // Palette colour of the openings: 1 in the roof view, otherwise by field 7. A value of 2 gives
    // 12, -1 gives 9, and 0 or 1 gives 0.
    const int c = roofView ? 1 : (f7 > 1 ? 12 : (f7 < 0 ? 9 : 0));
    const shared::PlanDrawProfile profile = DesignProfile();
    // DoorDsp is handed ElemPts itself, so the opening's number is placed from a copy taken before
    // any drawer runs.
    const shared::ElemPoints stored = ElemPts;
    switch (kind) {
        case 1:
            // The pieces come back in tenths and are rounded one by one; the whole-wall x1 to y2
            // above are not used for this kind.
            for (const shared::PlanSeg& p : WallPiecesOf(f, openings))
                shared::WallDsp(cv, base::CInt(p.x1 / 10.0), base::CInt(p.y1 / 10.0), base::CInt(p.x2 / 10.0),
                                base::CInt(p.y2 / 10.0), a, 1, profile);
            break;
        // Drawn like a wall but in its full length: the openings do not cut this kind.
        case 18: shared::WallDsp(cv, x1, y1, x2, y2, a, 1, profile); break;
        case 2: shared::HikiDsp(cv, x1, y1, x2, y2, f6, f7, a, c, profile); break;
        case 3: shared::HasiraDsp(cv, x1, y1, x2, y2, a, roofView ? 9 : 6, 6, profile); break;
        case 4: shared::DoorDsp(cv, ElemPts, f6, a, c, c); break;
        case 5: shared::KatabikiDsp(cv, x1, y1, x2, y2, f6, a, c); break;
        case 6: shared::FixDsp(cv, x1, y1, x2, y2, a, c); break;
        case 7: shared::ShutterDsp(cv, x1, y1, x2, y2, a, c); break;
        case 8: shared::TarekabeDsp(cv, x1, y1, x2, y2, a, 1); break;
        case 9: shared::HanHasVDsp(cv, x1, y1, a, 9); break;
        case 10: shared::HanHasHDsp(cv, x1, y1, a, 9); break;
        case 11: shared::OridoDsp(cv, x1, y1, x2, y2, f6, ModuleSize, c, c); break;
        case 12: shared::HHasVDsp(cv, x1, y1, f6, f7, ModuleSize, 9); break;
        case 13: shared::HHasHDsp(cv, x1, y1, f6, f7, ModuleSize, 9); break;
        case 14: shared::KakuHasDsp(cv, x1, y1, f6, f7, ModuleSize, 9); break;
        case 15: shared::MaruHasDsp(cv, x1, y1, f6, ModuleSize, 9); break;
        case 16: shared::RCHasDsp(cv, x1, y1, f6, f7, ModuleSize, 9); break;
        case 17: shared::RCMaruDsp(cv, x1, y1, f6, ModuleSize, 9); break;
        default: break;
    }
    // Numbers are given in table order, and elements that are not openings use none up. The roof
    // view prints none and leaves the counter as it was.
    if (!roofView && shared::IsOpeningKind(kind)) {
        // Printed after the figure so that it lies on top. An opening drawn in 12 gets its number
        // in 9, the others in 12, so the number never shares its opening's colour.
        plan_detail::PrintOpeningNumber(cv, stored, number, c == 12 ? 9 : 12);
        ++number;
    }
}

// The floor above in the roof view: a dark-blue footprint of its rooms.
void FloorAboveFootprint(platform::Canvas& cv) {
    const int above = CurrentFloor + 1;
    // Nothing to draw on the top floor or when the floor above has no rooms. The MaxFloors test
    // must come before RoomNext(above), which it keeps from being asked for a floor beyond the
    // limit.
    if (CurrentFloor >= ProjectSettings(9) || above > MaxFloors || RoomNext(above) <= 1) return;
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int r = RoomHalfWall();
    for (int i = 1; i <= RoomCount(above); ++i) {
        const plan_detail::RoomShape s = plan_detail::RoomGeometry(above, i);
        // A record of type 0 keeps its index in the table but has no shape to draw.
        if (s.type == 0) continue;
        if (s.kind == plan_detail::RoomShape::Stair) {
            plan_detail::StairOutline(cv, s);
        } else if (s.kind == plan_detail::RoomShape::Triangle) {
            plan_detail::TriangleOutline(cv, s, platform::QBColor(8));
            plan_detail::TriangleFill(cv, s, platform::QBColor(1));
        } else {
            // The second box is inset by r on each side, which leaves a band in colour 8 around
            // it. With corners at 100 and 200 and r = 6, the boxes run from 1000 to 2000 and from
            // 1060 to 1940 in tenths.
            shared::SkBoxF(cv, s.x[0] * 10, s.y[0] * 10, s.x[1] * 10, s.y[1] * 10, 8);
            shared::SkBoxF(cv, (s.x[0] + r) * 10, (s.y[0] + r) * 10, (s.x[1] - r) * 10, (s.y[1] - r) * 10, 1);
        }
    }
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------

void SetPlanBackground(std::function<void(platform::Canvas&)> dspInit) { Background() = std::move(dspInit); }

// Besides drawing the grid it resets the pick step, one of the reasons PlanDrawnAfresh has to save
// that step first.
void DefaultPlanBackground(platform::Canvas& cv) {
    shared::DrawBackgroundGrid(cv);
    PickState.pickStep = 0;
}

// Worked out on each call from the module size and the project settings, so a change to either
// shows at the next drawing without a refresh step.
double PlanHalfWall() { return shared::HalfWallThickness(ModuleSize, ProjectSettings(8)); }

namespace {

// A plan's dimension figures stand clear of the walls their lines run along.
shared::SuujiGeometry PlanFigures() {
    shared::SuujiGeometry g;
    g.band = PlanHalfWall();
    return g;
}

}  // namespace

namespace plan_detail {

// The caller's font size and fore colour are saved first and put back after printing, so the
// figures drawn next are not affected.
void PrintAt(platform::Canvas& cv, double x, double y, const QString& text, platform::Color c) {
    const double size = cv.FontSize();
    const platform::Color fore = cv.ForeColor();
    cv.SetFontSize(9);
    cv.SetForeColor(c);
    cv.SetFontName(QStringLiteral("ＭＳ ゴシック"));
    cv.SetCurrentX(x);
    cv.SetCurrentY(y);
    cv.Print(text);
    cv.SetFontSize(size);
    cv.SetForeColor(fore);
}

void PrintOpeningNumber(platform::Canvas& cv, const shared::ElemPoints& p, int n, int paletteColour) {
    // The number is centred on the opening's middle, counting 9 units per digit. For "12" on an
    // opening from x = 100 to 140 the middle is 120 and the text starts at 120 - 9 = 111.
    const double mx = p.x1 == p.x2 ? p.x1 : (p.x1 + p.x2) / 2.0;
    const double my = p.y1 == p.y2 ? p.y1 : (p.y1 + p.y2) / 2.0;
    const QString t = QString::number(n);
    PrintAt(cv, mx - t.size() / 2.0 * 9, my - 5, t, platform::QBColor(paletteColour));
}

}  // namespace plan_detail

QString PlanFloorLabel() { return FloorLabel(CurrentFloor, FloorAreaTable(CurrentFloor), false); }

// ---- one element ----------------------------------------------------------------------

void HeiElmDsp(platform::Canvas& cv, int element) { ElementDsp(cv, element, FloorOpenings(CurrentFloor)); }

// Draws one annotation record according to field 5. Kinds below 1 and kinds without a case, such
// as 8 and 15, draw nothing.
void KigoElmDsp(platform::Canvas& cv, int element) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int floor = CurrentFloor;
    const int kind = SymbolElementTable(5, floor, element);
    if (kind < 1) return;
    int16_t x1 = SymbolElementTable(1, floor, element), y1 = SymbolElementTable(2, floor, element);
    const int16_t f3 = SymbolElementTable(3, floor, element), f4 = SymbolElementTable(4, floor, element);
    // While the CG palette is active, kinds 4 and 10 and the arcs whose field 3 is 20 are left
    // out. SunpoDsp draws kinds 4 and 10 whatever this switch says.
    const bool cg = PlanSwitches.cgPaletteActive == 1;
    // From 1000 up the kind is passed on whole to the arc drawer, so these values must not be
    // reduced or reach the switch below.
    if (kind >= 1000) {
        if (!(cg && f3 == 20)) shared::SkArcCir(cv, x1, y1, f3, f4, kind, 3);
        return;
    }
    switch (kind) {
        case 1: case 5: case 6: case 7: case 13: case 16: shared::SkLine(cv, x1, y1, f3, f4, 3); break;
        case 2: shared::SkDot(cv, x1, y1, f3, f4, 3); break;
        case 3: shared::SkDashDot(cv, x1, y1, f3, f4, 3); break;
        case 4:
            if (!cg) shared::SkLine(cv, x1, y1, f3, f4, 0);
            break;
        case 9: {
            shared::MojiView view;
            view.zoomScale = ZoomScale;
            // The text cell is left out when the canvas is rendered for a bitmap export.
            view.drawCell = PickState.subCommand != kBitmapSubCommand;
            shared::MojiDsp(cv, x1, y1, f3, f4, 0, view);
            break;
        }
        case 10:
            if (!cg) shared::SuujiDsp(cv, x1, y1, f3, f4, PlanFigures());
            break;
        case 11: shared::SkLine(cv, x1, y1, f3, f4, 2); break;
        case 12: shared::SkLine(cv, x1, y1, f3, f4, 6); break;
        case 14: shared::SkBox(cv, x1, y1, f3, f4, 3); break;
        default: break;
    }
}

// Draws the dimension lines (kind 4) and their figures (kind 10) by themselves, without asking
// cgPaletteActive as KigoElmDsp does.
void SunpoDsp(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int floor = CurrentFloor;
    for (int i = 1; i <= SymbolCount(floor); ++i) {
        const int kind = SymbolElementTable(5, floor, i);
        const int x1 = SymbolElementTable(1, floor, i), y1 = SymbolElementTable(2, floor, i);
        const int f3 = SymbolElementTable(3, floor, i), f4 = SymbolElementTable(4, floor, i);
        if (kind == 4) shared::SkLine(cv, x1, y1, f3, f4, 0);
        if (kind == 10) shared::SuujiDsp(cv, x1, y1, f3, f4, PlanFigures());
    }
}

namespace {

// One roof-line record of the current floor in its kind's pen.
void RoofLineStroke(platform::Canvas& cv, const shared::RoofLineFields& v) {
    // The array counts from 0, so v[6] is table field 7 and v[7] is field 8. A zero field 7 means
    // nothing to draw; the last digit of field 8 is the floor, so 12 belongs to floor 2.
    if (v[6] == 0 || v[7] % 10 != CurrentFloor) return;
    const double x1 = v[0], y1 = v[1], x2 = v[3], y2 = v[4];
    switch (v[6] % 100) {
        // Canvas::Line takes canvas units, so the tenths are divided here; the Sk drawers in the
        // other cases take the tenths as stored.
        case 1: cv.Line(x1 / 10, y1 / 10, x2 / 10, y2 / 10, platform::RGB(255, 0, 255)); break;
        case 2: case 4: case 7: shared::SkLine(cv, x1, y1, x2, y2, 12); break;
        case 3: shared::SkLine(cv, x1, y1, x2, y2, 13); break;
        case 5: shared::SkDot(cv, x1, y1, x2, y2, 14); break;
        case 6: shared::SkDot(cv, x1, y1, x2, y2, 13); break;
        default: break;
    }
}

// The last record of a roof-plan table (fields 1..9) below `next`, within
// it, and how many more it holds.
int LastRecord(const base::Table<int16_t, 3>& t, int next, std::size_t& room) {
    // An empty table counts as upper bound 0, which keeps the clamp's range valid. With next = 5
    // and an upper bound of 200 the last record is 4 and room is 196; a counter of 0 or past the
    // end is held within the table.
    const int hi = t.size() ? t.bounds()[2].hi : 0;
    const int last = std::clamp(next - 1, 0, hi);
    room = std::size_t(hi - last);
    return last;
}

// The roof plan's lines and tile lines as the roof stands: where two roofs
// of a floor meet at a corner of the storey above and the roof turns it on
// a hip, the records turned there as the elevations, the exterior
// perspective, the 3D model and the roof data take them (the higher face
// ending at the hip, the lower face's tile lines run on over the corner).
// Working copies: the stored records stay as entered.
struct RoofAsItStands {
    std::vector<shared::RoofLineFields> lines, tiles;
};
RoofAsItStands ShownRoof() {
    RoofAsItStands r;
    const auto& L = RoofPlanData.lines;
    const auto& T = RoofPlanData.faces;
    std::size_t lineRoom = 0, tileRoom = 0;
    const int lines = LastRecord(L, RoofPlanNext(1, 1, 1), lineRoom);
    const int tiles = LastRecord(T, RoofPlanNext(1, 1, 2), tileRoom);
    std::vector<shared::TurnedRoofCorner> turned;
    // Must run before the tile step, because it fills the list of turned corners that
    // TurnRoofTileCorners works from. The readers pass field numbers from 1, as the table has
    // them.
    r.lines = shared::RoofLinesAsTheyStand(lines, lineRoom, [&L](int f, int n) { return L(1, f, n); }, &turned);
    r.tiles = shared::RoofLinesOf(tiles, [&T](int f, int n) { return T(1, f, n); });
    // Without a turned corner the tile lines stay exactly as read from the table.
    if (!turned.empty()) shared::TurnRoofTileCorners(r.tiles, turned, tileRoom);
    return r;
}

}  // namespace

// Draws a record as it is stored, not turned at corners as ShownRoof gives it. An index outside
// the used records draws nothing.
void YaneLineDsp(platform::Canvas& cv, int line) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    if (line < 1 || line > RoofPlanNext(1, 1, 1) - 1) return;
    shared::RoofLineFields v{};
    // Fields 1 to 9 go to places 0 to 8, the layout RoofLineStroke reads.
    for (int f = 1; f <= 9; ++f) v[size_t(f - 1)] = RoofPlanData.lines(1, f, line);
    RoofLineStroke(cv, v);
}

// Draws the current floor's roof lines again in the single colour 9, from the turned working
// copies that PlanDspYane shows, so that both follow the same course.
void YaneOverDsp(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    for (const shared::RoofLineFields& v : ShownRoof().lines) {
        if (v[6] == 0 || v[7] % 10 != CurrentFloor) continue;
        const int kind = v[6] % 100;
        // Kinds 1 to 7 are those RoofLineStroke has a pen for; others were never drawn and are
        // passed over.
        if (kind < 1 || kind > 7) continue;
        // Kinds 5 and 6 are dotted in RoofLineStroke too, so the line pattern matches the one
        // beneath.
        if (kind == 5 || kind == 6)
            shared::SkDot(cv, v[0], v[1], v[3], v[4], 9);
        else
            shared::SkLine(cv, v[0], v[1], v[3], v[4], 9);
    }
    PickState.pickStep = 0;
}

// ---- views ------------------------------------------------------------------------------

void PlanDspStd(platform::Canvas& cv) {
    // The order is the stacking: walls and fittings cover the room areas, and annotations lie over
    // both.
    Rooms(cv);
    PlanElements(cv);
    Annotations(cv);
    PickState.pickStep = 0;
}

void PlanDspHeya(platform::Canvas& cv) {
    Rooms(cv);
    PlanElements(cv);
    // Room labels take the place of the annotations for sub-command 27, and for 88 when the room
    // code option is set. EditMode is tested here as well because the view can be called directly,
    // not just through ModeView.
    const bool labels = (EditMode == 1 && PickState.subCommand == 27) ||
                        (PickState.subCommand == 88 && EditMode == 1 && PlanSwitches.roomCodeOption);
    if (labels)
        HeyaMeiDsp(cv);
    else
        Annotations(cv);
    PickState.pickStep = 0;
}

void PlanDspKigo(platform::Canvas& cv) {
    Rooms(cv);
    PlanElements(cv);
    Annotations(cv);
    // The CG parts come last and so lie over the annotations.
    for (int i = 1; i <= CgPartCount(CurrentFloor); ++i) CGPartDsp(cv, i);
    PickState.pickStep = 0;
}

void PlanDspTategu(platform::Canvas& cv) {
    Rooms(cv);
    // Numbering starts again at 1 on each drawing, so an opening's number depends on its place in
    // the table and is not kept anywhere.
    int number = 1;
    const shared::FloorOpeningFiling openings = FloorOpenings(CurrentFloor);
    for (int i = 1; i <= PlanCount(CurrentFloor); ++i) ViewElement(cv, i, false, number, openings);
    const int floor = CurrentFloor;
    for (int i = 1; i <= SymbolCount(floor); ++i) {
        // Of the annotations this view shows kind 6 alone, in the same pen 3 that KigoElmDsp uses.
        if (SymbolElementTable(5, floor, i) != 6) continue;
        shared::SkLine(cv, SymbolElementTable(1, floor, i), SymbolElementTable(2, floor, i),
                       SymbolElementTable(3, floor, i), SymbolElementTable(4, floor, i), 3);
    }
    PickState.pickStep = 0;
}

void PlanDspYane(platform::Canvas& cv) {
    Rooms(cv);
    FloorAboveFootprint(cv);
    // ViewElement needs a counter to refer to, but with roofView set it neither prints nor
    // advances it.
    int number = 1;
    const shared::FloorOpeningFiling openings = FloorOpenings(CurrentFloor);
    for (int i = 1; i <= PlanCount(CurrentFloor); ++i) ViewElement(cv, i, true, number, openings);
    // Kept in a local so that both lists come from one pass over the roof tables. The tile lines
    // are drawn first and the roof lines over them.
    const RoofAsItStands roof = ShownRoof();
    for (const shared::RoofLineFields& v : roof.tiles) {
        // For tile lines the whole of field 8 is compared with the floor, where the roof lines go
        // by its last digit.
        if (v[6] == 0 || v[7] != CurrentFloor) continue;
        shared::SkLine(cv, v[0], v[1], v[3], v[4], 0);
    }
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    for (const shared::RoofLineFields& v : roof.lines) RoofLineStroke(cv, v);
    PickState.pickStep = 0;
}

// Draws the floor's walls and columns in colour 9; fittings have no case here and are left out.
// The pick step is not touched.
void FloorOverDsp(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const double a = PlanHalfWall();
    const shared::PlanDrawProfile profile = DesignProfile();
    const shared::FloorOpeningFiling openings = FloorOpenings(CurrentFloor);
    for (int i = 1; i <= PlanCount(CurrentFloor); ++i) {
        const auto f = PlanFields(CurrentFloor, i);
        LoadElemPts(f);
        int x1 = ElemPts.x1, y1 = ElemPts.y1, x2 = ElemPts.x2, y2 = ElemPts.y2;
        switch (f[5] % 100) {
            case 1: case 8: case 18: {
                // A wall is drawn between the openings that sit in it.
                const std::vector<shared::PlanSeg> pieces =
                    f[5] % 100 == 1 ? WallPiecesOf(f, openings)
                                    : std::vector<shared::PlanSeg>{{f[1], f[2], f[3], f[4]}};
                // Kind 1 comes in the pieces its openings leave, kinds 8 and 18 as one piece, so
                // the outline below is drawn for each piece separately.
                for (const shared::PlanSeg& p : pieces) {
                    x1 = base::CInt(p.x1 / 10.0), y1 = base::CInt(p.y1 / 10.0);
                    x2 = base::CInt(p.x2 / 10.0), y2 = base::CInt(p.y2 / 10.0);
                    shared::WallDsp(cv, x1, y1, x2, y2, a, 9, profile);
                    // An upright or level piece gets a box that reaches a beyond both ends. From
                    // (100,50) to (200,50) with a = 6 it spans (94,44) to (206,56), times 10 for
                    // the drawer.
                    if (x1 == x2 || y1 == y2) {
                        shared::SkBox(cv, (x1 - a) * 10, (y1 - a) * 10, (x2 + a) * 10, (y2 + a) * 10, 9);
                    } else {
                        // Both differences are non-zero in this branch, so L cannot be 0. (vx, vy)
                        // stands at right angles to the wall with length a: dx = 30, dy = 40 and a
                        // = 5 give L = 50 and (-4, 3).
                        const double dx = x2 - x1, dy = y2 - y1, L = std::sqrt(dx * dx + dy * dy);
                        const double vx = -dy / L * a, vy = dx / L * a;
                        // Goes round the four corners, each SkLineTo carrying on from the last
                        // point, so the order of these calls matters; the last one closes the
                        // outline.
                        shared::SkLine(cv, (x1 - vx) * 10, (y1 - vy) * 10, (x2 - vx) * 10, (y2 - vy) * 10, 9);
                        shared::SkLineTo(cv, (x2 + vx) * 10, (y2 + vy) * 10, 9);
                        shared::SkLineTo(cv, (x1 + vx) * 10, (y1 + vy) * 10, 9);
                        shared::SkLineTo(cv, (x1 - vx) * 10, (y1 - vy) * 10, 9);
                    }
                }
                break;
            }
            case 3: shared::HasiraDsp(cv, x1, y1, x2, y2, a, 9, 9, profile); break;
            case 9: shared::HanHasVDsp(cv, x1, y1, a, 9); break;
            case 10: shared::HanHasHDsp(cv, x1, y1, a, 9); break;
            case 12: shared::HHasVDsp(cv, x1, y1, f[6], f[7], ModuleSize, 9); break;
            case 13: shared::HHasHDsp(cv, x1, y1, f[6], f[7], ModuleSize, 9); break;
            case 14: shared::KakuHasDsp(cv, x1, y1, f[6], f[7], ModuleSize, 9); break;
            case 16: shared::RCHasDsp(cv, x1, y1, f[6], f[7], ModuleSize, 9); break;
            case 15: shared::MaruHasDsp(cv, x1, y1, f[6], ModuleSize, 9); break;
            case 17: shared::RCMaruDsp(cv, x1, y1, f[6], ModuleSize, 9); break;
            default: break;
        }
    }
}

namespace {

// The background of a redraw: the window's grid, or a clear canvas for a
// bitmap export without the grid.
void PlanBackground(platform::Canvas& cv) {
    // An export takes the grid along only when gridInBitmap is set; any other redraw always has
    // it.
    if (PickState.subCommand != kBitmapSubCommand || PlanSwitches.gridInBitmap) {
        if (Background())
            Background()(cv);
        else
            DefaultPlanBackground(cv);
    } else {
        cv.Cls();
        // Lines drawn next must not inherit a dotted style from whatever was drawn before.
        cv.SetDrawStyle(platform::draw_style::Solid);
    }
}

// The view of the current edit mode.
void ModeView(platform::Canvas& cv) {
    // Both PlanReDsp and PlanDrawnAfresh choose the view here, which keeps the redraw and the
    // comparison drawing alike. Modes other than 1 to 4 get the standard view.
    switch (EditMode) {
        case 1: PlanDspHeya(cv); break;
        case 2: PlanDspTategu(cv); break;
        case 3: PlanDspKigo(cv); break;
        case 4: PlanDspYane(cv); break;
        default: PlanDspStd(cv); break;
    }
}

}  // namespace

void PlanReDsp(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    // The background goes first because it clears the canvas and would wipe out a view already
    // drawn.
    PlanBackground(cv);
    if (MDIHForm* main = MainForm()) main->SetReadout(5, PlanFloorLabel());
    ModeView(cv);
    // Called after the view and only if a hook is installed. PlanDrawnAfresh leaves it out, so a
    // patch repair does not run it.
    if (EditMode == 4 && Hooks().YaneWkInit) Hooks().YaneWkInit();
    // Set once more after the hook, so that the redraw ends at step 0 whatever the hook did.
    PickState.pickStep = 0;
}

QImage PlanDrawnAfresh(platform::Canvas& cv) {
    const QImage& now = cv.image();
    platform::Canvas fresh(now.width(), now.height());
    // With the same scale each figure falls on the same pixels as on cv; PlanReDspUnder compares
    // the images pixel by pixel and depends on that.
    fresh.SetScaleLeft(cv.ScaleLeft());
    fresh.SetScaleTop(cv.ScaleTop());
    fresh.SetScaleWidth(cv.ScaleWidth());
    fresh.SetScaleHeight(cv.ScaleHeight());
    fresh.SetBackColor(cv.BackColor());
    fresh.SetForeColor(cv.ForeColor());
    fresh.SetFillColor(cv.FillColor());
    fresh.SetFillStyle(cv.FillStyle());
    fresh.SetDrawWidth(cv.DrawWidth());
    fresh.SetFontName(cv.FontName());
    fresh.SetFontSize(cv.FontSize());
    fresh.SetFontBold(cv.FontBold());
    // The views reset the pick step and overwrite ElemPts. Both are kept here so that a pick in
    // progress carries on afterwards.
    const int16_t step = PickState.pickStep;
    const shared::ElemPoints points = ElemPts;
    bool drawn = true;
    try {
        fresh.SetDrawMode(platform::draw_mode::CopyPen);
        PlanBackground(fresh);
        ModeView(fresh);
    } catch (const base::RunError&) {
        // The failure is noted instead of passed on, so the restoring below still takes place and
        // the caller gets a null image.
        drawn = false;
    }
    PickState.pickStep = step;
    ElemPts = points;
    // A deep copy, because the canvas that owns the image ends with this function.
    return drawn ? fresh.image().copy() : QImage();
}

// The null image cannot match a canvas that has pixels, so only the pixels changed since `before`
// are considered.
void PlanReDspUnder(platform::Canvas& cv, const QImage& before) { PlanReDspUnder(cv, before, QImage()); }

void PlanReDspUnder(platform::Canvas& cv, const QImage& before, const QImage& drawnBefore) {
    const QImage& now = cv.image();
    // Rows are read below as one uint32_t per pixel, which requires 32-bit images of equal size
    // and format; otherwise nothing is repaired.
    if (before.size() != now.size() || before.format() != now.format() || before.depth() != 32) return;
    // An image of another size or format is ignored, and the repair then goes by `before` alone.
    const bool then = drawnBefore.size() == now.size() && drawnBefore.format() == now.format();
    const int w = now.width(), h = now.height();
    auto row = [](const QImage& img, int y) { return reinterpret_cast<const uint32_t*>(img.constScanLine(y)); };
    // The view drawn afresh on a canvas of the same size, scale and pens.
    const QImage redrawn = PlanDrawnAfresh(cv);
    if (redrawn.isNull() || redrawn.format() != now.format()) return;
    for (int y = 0; y < h; ++y) {
        const uint32_t* b = row(before, y);
        const uint32_t* n = row(cv.image(), y);
        const uint32_t* f = row(redrawn, y);
        const uint32_t* d = then ? row(drawnBefore, y) : nullptr;
        // A snap mark drawn earlier has b = n and d = f, so it stays although it differs from the
        // fresh view. The rest of a deleted wall has b = n but d unlike f, so it takes f. Where n
        // already equals f nothing is written.
        for (int x = 0; x < w; ++x)
            if ((b[x] != n[x] || (d && d[x] != f[x])) && n[x] != f[x]) cv.PutPx(x, y, platform::FromQRgb(f[x]));
    }
}

}  // namespace design
