/*
 * Turns a finished pick into elements on the current sheet of FaceDrawingTable. DetClick refreshes
 * the module size, converts the picked canvas points to tenths and passes them to RunTool, which
 * selects the tool by sub-command. The storing tools here build a DetElem and end in DetAddOne,
 * which checks the room, writes at the slot FaceNext points to, advances it and draws the element.
 * A full sheet is reported by throwing DetailFull, which unwinds through the tool to DetClick.
 * ShapeDetailTable has to give the table its bounds before elements are appended.
 */
#include "design/detail/detail_input.h"

#include "design/detail/detail_display.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <cmath>
#include <utility>

namespace design {

namespace {
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void ShapeDetailTable(bool section) {
    using B = base::Bounds;
    // The section detail trades sheets for depth: one sheet with a larger element bound. FaceNext
    // still gets five entries in both cases, and 1 in an entry means an empty sheet, because it
    // holds the next free slot and not a count.
    const int sheets = section ? 1 : 5;
    const int cap = section ? SectionDetailCapacity : PlanDetailCapacity;
    FaceDrawingTable.ReDim(std::array<B, 3>{B{1, sheets}, B{1, 5}, B{1, cap}});
    FaceNext.ReDim(std::array<B, 1>{B{1, 5}});
    for (int s = 1; s <= 5; ++s) FaceNext(s) = 1;
}

int DetailCapacity() {
    // The table's own element bound: the section detail holds 15000.
    const int cap = FaceDrawingTable.UBound(3);
    // Without a usable bound in the table the plan detail's capacity applies.
    return cap > 0 ? cap : PlanDetailCapacity;
}

void DetStart() {
    if (DrawingParams(1, 1) < 1) DrawingParams(1, 1) = 10;
    if (DrawingParams(1, 2) < 1600) DrawingParams(1, 2) = 1820;
    // Hatch spacing and proposed dimension figures are both scaled by ModuleSize, so it is taken
    // over again before a tool runs.
    ModuleSize = DrawingParams(1, 2);
}

void DetEnsureRoom(int count) {
    const int next = FaceNext(CurrentFloor);
    // The last slot needed is next + count - 1. With a capacity of 5000 and next = 4998, three
    // elements end exactly at 5000 and fit; four would need 5001 and are refused.
    if (next + count - 1 > DetailCapacity()) {
        platform::Beep();
        platform::MsgBox(QString::fromUtf8(DetailFullMessage), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QString::fromUtf8(DetailFullTitle));
        throw DetailFull{};
    }
}

void DetAddOne(const DetElem& e) {
    DetEnsureRoom(1);
    const int n = FaceNext(CurrentFloor);
    const int f = CurrentFloor;
    // The table holds 16-bit values, so coordinates in tenths must lie within -32768 to 32767.
    FaceDrawingTable(f, 1, n) = static_cast<int16_t>(e.e1);
    FaceDrawingTable(f, 2, n) = static_cast<int16_t>(e.e2);
    FaceDrawingTable(f, 3, n) = static_cast<int16_t>(e.e3);
    FaceDrawingTable(f, 4, n) = static_cast<int16_t>(e.e4);
    FaceDrawingTable(f, 5, n) = static_cast<int16_t>(e.e5);
    // Advanced only after all five values are in place, so FaceNext never counts a half-written
    // element.
    FaceNext(f) = static_cast<int16_t>(n + 1);
    if (FormSakuz* form = SakuzWindow()) DetDspOne(form->canvas(), n);
}

void DetAddLine(DetElem e) {
    // Whole ends are exchanged, not single coordinates, which keeps the slope: (50,10)-(20,40) is
    // stored as (20,40)-(50,10).
    if (e.e1 > e.e3) {
        std::swap(e.e1, e.e3);
        std::swap(e.e2, e.e4);
    } else if (e.e1 == e.e3 && e.e2 > e.e4) {
        std::swap(e.e2, e.e4);
    }
    DetAddOne(e);
}

void DetLineTool(int code, int x1, int y1, int x2, int y2) {
    if (y1 == y2 && x2 < x1) {
        std::swap(x1, x2);
    } else if (x1 == x2 && y2 < y1) {
        std::swap(y1, y2);
    } else if (x1 != x2 && y1 != y2 && x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The tool number gives the line kind: tools 3, 4 and 5 store kinds 1, 2 and 3.
    DetAddLine({x1, y1, x2, y2, code - 2});
}

void DetRectangleTool(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // All four sides or none: a rectangle is never left half stored.
    DetEnsureRoom(4);
    DetAddLine({x1, y1, x2, y1, 1});
    DetAddLine({x2, y1, x2, y2, 1});
    DetAddLine({x1, y2, x2, y2, 1});
    DetAddLine({x1, y1, x1, y2, 1});
}

void DetCircleTool(int x1, int y1, double radius) {
    // The radius arrives in canvas units and is stored in tenths, so 12.5 becomes 125.
    DetAddOne({x1, y1, Round(radius * 10), 0, 7284});
}

std::optional<shared::ArcElement> DetArc(int x1, int y1, int x2, int y2, int x3, int y3) {
    // Lengths rounded, single floats, the chord order of the sweep and the
    // end angle cut to ten milliradians.
    constexpr shared::ArcPolicy policy{false, shared::ArcPolicy::Sweep::ChordOrder, true, true, true};
    return shared::EnkoSet(x1, y1, x2, y2, x3, y3, policy);
}

bool DetArcTool(int x1, int y1, int x2, int y2, int x3, int y3) {
    const auto arc = DetArc(x1, y1, x2, y2, x3, y3);
    if (!arc) {
        platform::Beep();
        return false;
    }
    DetAddOne({arc->cx, arc->cy, arc->radius, arc->start, arc->kind});
    return true;
}

}  // namespace design

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/detail/detail_palette.h"
#include "design/detail/detail_tools.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "platform/canvas.h"

namespace design {

namespace {

// The sketch shapes of tools 0-2: dotted, colour 6, on the canvas only.
void Sketch(int code, int x1, int y1, int x2, int y2) {
    // Without a drawing window a sketch leaves no trace, since nothing of it goes into the table.
    FormSakuz* form = SakuzWindow();
    if (!form) return;
    platform::Canvas& cv = form->canvas();
    cv.SetDrawStyle(platform::draw_style::Dot);
    const platform::Color c = platform::QBColor(6);
    if (code == 0) {
        cv.Box(x1 / 10.0, y1 / 10.0, x2 / 10.0, y2 / 10.0, c);
    } else if (code == 1) {
        cv.Line(x1 / 10.0, y1 / 10.0, x2 / 10.0, y2 / 10.0, c);
    } else {
        const double dx = x2 - x1, dy = y2 - y1;
        const int r = base::CInt(std::sqrt(dx * dx + dy * dy));
        cv.Circle(x1 / 10.0, y1 / 10.0, static_cast<float>(r / 10.0), c);
    }
    // The canvas keeps its draw style, so it is set back to solid; otherwise later drawing would
    // come out dotted.
    cv.SetDrawStyle(platform::draw_style::Solid);
}

void Redraw() { DetReDsp(); }

void RunTool(int code, int x1, int y1, int x2, int y2, int x3, int y3) {
    switch (code) {
        case 0: case 1: case 2: Sketch(code, x1, y1, x2, y2); break;
        case 3: case 4: case 5: DetLineTool(code, x1, y1, x2, y2); break;
        case 6: DetRectangleTool(x1, y1, x2, y2); break;
        case 7:
            // For the circle tool PickState.x[2] carries the radius, not a coordinate. It is
            // cleared after use so that the next circle does not start with the old one.
            DetCircleTool(x1, y1, PickState.x[2]);
            PickState.x[2] = 0;
            break;
        case 8: DetArcTool(x1, y1, x2, y2, x3, y3); break;
        case 9: case 10: case 11: case 12:
            DetHatchTool(code, x1, y1, x2, y2, DetHatchSpacing(base::Val(DetailValues.spacingText), ModuleSize));
            break;
        case 13: DetTextTool(x1, y1); break;
        case 14: DetDimensionTool(x1, y1, x2, y2, x3, y3); break;
        case 15: DetFigureTool(x1, y1, x2, y2); break;
        case 16:
            // Deleting only changes the table; the lines stay on the canvas until the redraw that
            // follows.
            DetPointDelete(x1, y1);
            Redraw();
            break;
        case 17:
            DetRangeDelete(x1, y1, x2, y2);
            Redraw();
            break;
        case 18:
            DetCutOut(x1, y1, x2, y2);
            Redraw();
            break;
        case 19:
            // Takes the cursor in canvas units, not the converted tenths, because DetPlaceSymbol
            // does its own scaling.
            DetPlaceSymbol(DetailValues.symbolLabel, DetailValues.turnLabel, DetailValues.replaceCopy,
                           CursorPos.x, CursorPos.y);
            break;
        case 50: DetPrepareSymbol(DetailValues.symbolLabel, DetailValues.turnLabel); break;
        default: break;
    }
}

}  // namespace

void DetClick() {
    base::Trap trap;
    try {
        if (!trap.step([] {
                DetStart();
                if (MDIHForm* main = MainForm()) main->SetReadout(1, QString::number(ModuleSize));
            }))
            return;
        auto tenths = [](float v) { return base::CInt(static_cast<double>(v) * 10.0); };
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        if (!trap.step([&] {
                // The pick style tells where the points are. Styles 0 and 5 have the cursor only,
                // styles 1, 2 and 4 have one stored point with the cursor as second, and style 3
                // has two stored points with the cursor as third. Points a style does not supply
                // stay 0.
                switch (PickState.pickStyle) {
                    case 0: case 5:
                        x1 = tenths(CursorPos.x);
                        y1 = tenths(CursorPos.y);
                        break;
                    case 3:
                        x1 = tenths(PickState.x[1]);
                        y1 = tenths(PickState.y[1]);
                        x2 = tenths(PickState.x[2]);
                        y2 = tenths(PickState.y[2]);
                        break;
                    case 1: case 2: case 4:
                        x1 = tenths(PickState.x[1]);
                        y1 = tenths(PickState.y[1]);
                        x2 = tenths(CursorPos.x);
                        y2 = tenths(CursorPos.y);
                        break;
                    default: break;
                }
                x3 = tenths(CursorPos.x);
                y3 = tenths(CursorPos.y);
            }))
            return;
        const int code = PickState.subCommand;
        trap.step([&] { RunTool(code, x1, y1, x2, y2, x3, y3); });
    } catch (const DetailFull&) {
        // The capacity message was shown; what the click stored before stays.
    }
}

}  // namespace design
