/*
 * Turns one completed pick of the plan window into one change of the room and symbol tables.
 * HeyaInput converts the picks to plan coordinates and passes them by tool code to the room,
 * stairs, deletion or numbering branch. The branches let room_rules do the geometry and keep
 * messages, beeps and drawing here. One base::Trap runs through the whole call: a stage that fails
 * in its step stops the stages that depend on it, so an incomplete plan is not stored.
 */
#include "design/rooms/heya_input.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/shell/shell_state.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/plan_display/plan_display.h"
#include "design/plan_input/plan_tables.h"
#include "design/project/design_model.h"
#include "design/rooms/form_dansu.h"
#include "design/rooms/room_rules.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/dialog_value.h"

namespace design {

namespace {

// Null without a drawing window. The callers then skip the drawing, but the tables have been
// changed all the same.
platform::Canvas* PlanCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

void Refuse(const char* text) {
    platform::Beep();
    platform::MsgBox(QString::fromUtf8(text), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                     QString::fromUtf8(RoomMessageTitle));
}

// The picks of this call in plan coordinates.
struct Picks {
    PlanPt p1, p2, p3;
};

// The last pick is still in CursorPos; the earlier ones are in PickState from index 1. Points that
// a style does not use stay at their defaults.
Picks ConvertPicks(int style) {
    Picks p;
    const PlanPt cursor{ToPlanCoord(CursorPos.x), ToPlanCoord(CursorPos.y)};
    const PlanPt first{ToPlanCoord(PickState.x[1]), ToPlanCoord(PickState.y[1])};
    if (style == 0) {
        p.p1 = cursor;
    } else if (style == 2) {
        p.p1 = first;
        p.p2 = cursor;
        // x and y are sorted separately, so any diagonal gives the same box: picks (500,100) and
        // (200,400) become (200,100) to (500,400). The overlap and label rules count on p1 being
        // the smaller corner.
        if (p.p1.x > p.p2.x) std::swap(p.p1.x, p.p2.x);
        if (p.p1.y > p.p2.y) std::swap(p.p1.y, p.p2.y);
    } else if (style == 3) {
        p.p1 = first;
        p.p2 = {ToPlanCoord(PickState.x[2]), ToPlanCoord(PickState.y[2])};
        p.p3 = cursor;
    }
    return p;
}

// Stores the whole command, or refuses it with the capacity message; then
// draws what was stored, each row and element in a step of its own.
void StoreAndDraw(base::Trap& trap, const RoomCommand& c) {
    const int floor = CurrentFloor;
    // Tested for rows and elements together before anything is written, so a room is not stored
    // without its marks.
    if (!CommandFits(floor, c)) {
        Refuse(RoomFullMessage);
        return;
    }
    // The first free places are noted before StoreCommand moves the counters on; the drawing loops
    // start from them.
    const int row0 = RoomNext(floor), elem0 = SymbolElementNext(1, floor);
    if (!trap.step([&] { StoreCommand(floor, c); })) return;
    platform::Canvas* cv = PlanCanvas();
    if (!cv) return;
    for (int k = 0; k < static_cast<int>(c.rows.size()); ++k)
        if (!trap.step([&] { HeyaDsp(*cv, row0 + k); }) && trap.left()) return;
    for (int k = 0; k < static_cast<int>(c.elems.size()); ++k)
        if (!trap.step([&] { KigoElmDsp(*cv, elem0 + k); }) && trap.left()) return;
}

void RoomTool(base::Trap& trap, int tool, int style, const Picks& p) {
    const int type = RoomTypeOfTool(tool);
    const double hw = RoomHalfWallPlan(ProjectSettings(8), ModuleSize);
    const bool labelOn = HeyaValues.labelOn;
    RoomCommand c;
    bool refused = false;
    const bool planned = trap.step([&] {
        // Starts from an empty command, so running the step again would not double the rows.
        c = {};
        if (style == 3) {
            // A triangle keeps its third vertex in fields 6 and 7 and is marked by 10000 in field
            // 8. It gets no overlap test, marks or label.
            c.rows.push_back({int16_t(p.p1.x), int16_t(p.p1.y), int16_t(p.p2.x), int16_t(p.p2.y),
                              int16_t(type), int16_t(p.p3.x), int16_t(p.p3.y), 10000});
            return;
        }
        const PlanBox b{p.p1.x, p.p1.y, p.p2.x, p.p2.y};
        // Type 19, the tool of "出窓", is exempt and may lie over another room. The refusal is only
        // noted here; its message is shown after the step has ended.
        if (type != 19 && BoxOverlapsRoom(CurrentFloor, b)) {
            refused = true;
            return;
        }
        c.rows.push_back({int16_t(b.x1), int16_t(b.y1), int16_t(b.x2), int16_t(b.y2), int16_t(type), 0, 0, 0});
        std::vector<MarkLine> marks;
        if (tool == 0) marks = TatamiLines(b, hw);
        else if (tool == 3) marks = CrossLines(b, hw, 1);
        else if (tool == 13) marks = CrossLines(b, hw, 2);
        else if (tool == 14) marks = BoardLines(b);
        else if (tool == 16) marks = VerandaLines(b, hw);
        for (const MarkLine& l : marks) c.elems.push_back(LineElement(l));
        for (const MarkElem& e : LabelElements(b, type, labelOn)) c.elems.push_back(e);
    });
    if (!planned) return;
    if (refused) {
        Refuse(RoomOverlapMessage);
        return;
    }
    StoreAndDraw(trap, c);
}

// The outline of the stairwell while the step count is asked for; the
// stored rows draw over it, a refused command redraws the plan.
void OutlineStairwell(const std::vector<RoomRow>& rows) {
    platform::Canvas* cv = PlanCanvas();
    if (!cv) return;
    cv->SetDrawMode(platform::draw_mode::CopyPen);
    const platform::Color grey = platform::QBColor(8);
    for (const RoomRow& r : rows) {
        // Table coordinates are tenths of the canvas unit.
        const double x1 = r[0] / 10.0, y1 = r[1] / 10.0, x2 = r[2] / 10.0, y2 = r[3] / 10.0;
        if (r[7] >= 10000) {
            const double x3 = r[5] / 10.0, y3 = r[6] / 10.0;
            cv->Line(x1, y1, x2, y2, grey);
            cv->Line(x2, y2, x3, y3, grey);
            cv->Line(x3, y3, x1, y1, grey);
        } else {
            cv->Line(x1, y1, x2, y1, grey);
            cv->Line(x2, y1, x2, y2, grey);
            cv->Line(x2, y2, x1, y2, grey);
            cv->Line(x1, y2, x1, y1, grey);
        }
    }
}

void Stairs(base::Trap& trap, int tool, const Picks& p) {
    const double inset = StairsInsetOf(ProjectSettings(8), ModuleSize);
    StairsPlan plan;
    bool outlined = false;
    // Compared again at the end to see whether any row was really stored.
    const int before = RoomNext(CurrentFloor);
    const bool planned = trap.step([&] {
        int s = base::CInt(base::Val(HeyaValues.firstStepText));
        // Downward stairs travel as a negative first step: "5" with "下り" becomes -5. TreadRow
        // turns that into the sign of field 2.
        if (HeyaValues.direction == 1) s = -s;
        auto ask = [&](int n) { return AskStepCount(n); };
        auto outline = [&](const std::vector<RoomRow>& rows) {
            // Only tool 20 asks for the step count, so only there does the outline have to stand
            // behind the dialog.
            if (tool != 20) return;
            OutlineStairwell(rows);
            outlined = true;
        };
        plan = PlanStairs(p.p1, p.p2, p.p3, tool - 20, s, inset, ask, outline);
    });
    if (planned) {
        if (plan.beep) platform::Beep();
        if (!plan.rows.empty()) {
            RoomCommand c;
            c.rows = plan.rows;
            StoreAndDraw(trap, c);
        }
    }
    // The outline was drawn but the row counter has not moved, whether through a refusal or a
    // failed step, so the redraw wipes it off.
    if (outlined && RoomNext(CurrentFloor) == before) CallRedraw(RedrawProc::PlanReDsp);
}

void Delete(base::Trap& trap, const Picks& p) {
    const int floor = CurrentFloor;
    DeletionPlan plan;
    if (!trap.step([&] { plan = PlanHeyaDel(floor, p.p1.x, p.p1.y, p.p2.x, p.p2.y); })) return;
    // Deleting can need more room: a line cut in its middle leaves two pieces, and the second
    // takes a new element row.
    if (!DeletionFits(floor, plan)) {
        Refuse(RoomFullMessage);
        return;
    }
    if (!trap.step([&] { ApplyDeletion(floor, plan); })) return;
    trap.step([] { CallRedraw(RedrawProc::PlanReDsp); });
    platform::Beep();
}

void Numbering(base::Trap& trap, const Picks& p) {
    std::vector<int> rooms;
    trap.step([&] { rooms = SitubanSet(CurrentFloor, p.p1.x, p.p1.y, HeyaValues.roomNumberIndex); });
    // One beep per room that took the number; a point outside the rooms stays silent.
    for (size_t k = 0; k < rooms.size(); ++k) platform::Beep();
    if (trap.left()) return;
    if (Hooks().SakuzCroff) trap.step([] { Hooks().SakuzCroff(); });
    trap.step([] {
        if (platform::Canvas* cv = PlanCanvas()) PlanDspHeya(*cv);
    });
}

}  // namespace

// Step 0 or below takes the first text, 1 the second, anything higher the third. Tool 27 has a
// single pick and so no step part. Tool 0, style 2, step 1 gives "室名設定領域の対角の終点を指示して下さい。".
QString HeyaPrompt(int tool, int style, int step) {
    QString first, piece;
    auto by = [&](const char* s0, const char* s1, const char* s2) {
        return QString::fromUtf8(step <= 0 ? s0 : (step == 1 ? s1 : s2));
    };
    if (tool >= 20 && tool <= 25) {
        first = QStringLiteral("階段");
        piece = by("の昇降口の始点", "の昇降口の終点", "領域の対角の３点目");
    } else if (tool == 26) {
        first = QStringLiteral("削除する領域の対角の");
        piece = by("始点", "終点", "終点");
    } else if (tool == 27) {
        first = QStringLiteral("室番設定する部屋");
    } else if (style == 3) {
        first = QStringLiteral("室名設定領域の");
        piece = by("１点目", "２点目", "３点目");
    } else {
        first = QStringLiteral("室名設定領域の");
        piece = by("対角の始点", "対角の終点", "対角の終点");
    }
    return first + piece + QStringLiteral("を指示して下さい。");
}

void HeyaMsg() {
    if (MDIHForm* main = MainForm())
        main->SetPrompt(HeyaPrompt(PickState.subCommand, PickState.pickStyle, PickState.pickStep));
}

int AskStepCount(int proposed) {
    shared::DialogValue = base::Str(static_cast<long long>(proposed));
    {
        FormDansu dialog;
        platform::ShowModal(dialog);
    }
    const QString text = shared::DialogValue;
    // Str puts a blank in front of the number, hence the trimming; an empty value falls back to
    // the proposal.
    return text.trimmed().isEmpty() ? proposed : base::CInt(base::Val(text));
}

void HeyaInput() {
    base::Trap trap;
    DrawingKind = 2;  // the drawing in hand is the plan's room allocation
    const int tool = PickState.subCommand;
    const int style = PickState.pickStyle;
    Picks p;
    if (!trap.step([&] { p = ConvertPicks(style); })) return;
    // Both sides have to be under 6 to be refused, so a box of 5 by 500 passes. This path leaves
    // pickStep as it is.
    if ((style == 2 || style == 3) && std::abs(p.p1.x - p.p2.x) < 6 && std::abs(p.p1.y - p.p2.y) < 6) {
        platform::Beep();
        return;
    }
    if (tool == 27) Numbering(trap, p);
    else if (tool >= 0 && tool <= 19) RoomTool(trap, tool, style, p);
    else if (tool == 26) Delete(trap, p);
    else if (tool >= 20 && tool <= 25) Stairs(trap, tool, p);
    PickState.pickStep = 0;
}

}  // namespace design
