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
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void ShapeDetailTable(bool section) {
    using B = base::Bounds;
    const int sheets = section ? 1 : 5;
    const int cap = section ? SectionDetailCapacity : PlanDetailCapacity;
    FaceDrawingTable.ReDim(std::array<B, 3>{B{1, sheets}, B{1, 5}, B{1, cap}});
    FaceNext.ReDim(std::array<B, 1>{B{1, 5}});
    for (int s = 1; s <= 5; ++s) FaceNext(s) = 1;
}

int DetailCapacity() {
    // The table's own element bound: the section detail holds 15000.
    const int cap = FaceDrawingTable.UBound(3);
    return cap > 0 ? cap : PlanDetailCapacity;
}

void DetStart() {
    if (DrawingParams(1, 1) < 1) DrawingParams(1, 1) = 10;
    if (DrawingParams(1, 2) < 1600) DrawingParams(1, 2) = 1820;
    ModuleSize = DrawingParams(1, 2);
}

void DetEnsureRoom(int count) {
    const int next = FaceNext(CurrentFloor);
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
    FaceDrawingTable(f, 1, n) = static_cast<int16_t>(e.e1);
    FaceDrawingTable(f, 2, n) = static_cast<int16_t>(e.e2);
    FaceDrawingTable(f, 3, n) = static_cast<int16_t>(e.e3);
    FaceDrawingTable(f, 4, n) = static_cast<int16_t>(e.e4);
    FaceDrawingTable(f, 5, n) = static_cast<int16_t>(e.e5);
    FaceNext(f) = static_cast<int16_t>(n + 1);
    if (FormSakuz* form = SakuzWindow()) DetDspOne(form->canvas(), n);
}

void DetAddLine(DetElem e) {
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

#include "design/shell/shell_state.h"

namespace design {

void DetClick() {
    try {
        DetStart();
        auto tenths = [](float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v) * 10.0)); };
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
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
        const int code = PickState.subCommand;
        switch (code) {
            case 3: case 4: case 5: DetLineTool(code, x1, y1, x2, y2); break;
            case 6: DetRectangleTool(x1, y1, x2, y2); break;
            case 7:
                DetCircleTool(x1, y1, PickState.x[2]);
                PickState.x[2] = 0;
                break;
            case 8: DetArcTool(x1, y1, x2, y2, tenths(CursorPos.x), tenths(CursorPos.y)); break;
            default: break;
        }
    } catch (const DetailFull&) {
        // The capacity message was shown; what the click stored before stays.
    }
}

}  // namespace design
