/*
 * Turns one completed pick on the plan window into annotation elements on the current floor.
 * KigoInput converts the picks to plan coordinates, ignores those that are too small and
 * dispatches on the tool code held in PickState. A drawing tool first plans its whole element list
 * with the window-free functions of kigo_rules, then passes it to KigoStore, which checks for
 * room, writes the tables and draws. Codes that are not drawn here go to a function registered
 * through SetKigoTool, which gets the same converted picks and the same trap.
 */
#include "design/annotation/kigo_input.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/annotation/kigo_rules.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/plan_input/plan_tables.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/dialog_value.h"
#include "shared/routines.h"
#include "shared/three_point_arc/three_point_arc.h"

#include <QtCore/QMap>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace design {

namespace {

// The map is created on the first call, so tools can be registered at any time, even during static
// initialisation.
QMap<int, KigoTool>& Tools() {
    static QMap<int, KigoTool> tools;
    return tools;
}

// Null while no plan window exists; StoreElements then still stores the elements and merely skips
// drawing them.
platform::Canvas* PlanCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

// Styles 1, 2 and 4 pair the first stored pick with the cursor. Style 3 takes both ends from
// stored picks, which leaves the cursor free as a third point, as an arc or a dimension needs. In
// any other style P1 is the clicked point and P2 stays at 0.
KigoPicks ConvertPicks(int style) {
    KigoPicks p;
    p.cx = ToPlanCoord(CursorPos.x);
    p.cy = ToPlanCoord(CursorPos.y);
    if (style == 1 || style == 2 || style == 4) {
        p.x1 = ToPlanCoord(PickState.x[1]);
        p.y1 = ToPlanCoord(PickState.y[1]);
        p.x2 = p.cx;
        p.y2 = p.cy;
    } else if (style == 3) {
        p.x1 = ToPlanCoord(PickState.x[1]);
        p.y1 = ToPlanCoord(PickState.y[1]);
        p.x2 = ToPlanCoord(PickState.x[2]);
        p.y2 = ToPlanCoord(PickState.y[2]);
    } else {
        p.x1 = p.cx;
        p.y1 = p.cy;
    }
    return p;
}

// Plans a command in a step of its own, then stores it as a whole.
void Command(base::Trap& trap, const std::function<std::vector<MarkElem>()>& plan) {
    std::vector<MarkElem> elems;
    // An error while planning, such as error 11 from HatchStep for a zero module, ends the command
    // here, before any table is touched.
    if (!trap.step([&] { elems = plan(); })) return;
    KigoStore(trap, elems);
}

void Arc(base::Trap& trap, const KigoPicks& p) {
    std::optional<shared::ArcElement> arc;
    if (!trap.step([&] { arc = shared::EnkoSet(p.x1, p.y1, p.x2, p.y2, p.cx, p.cy); })) return;
    // No arc came out of the three points, so the user hears a beep and the floor stays as it was.
    if (!arc) {
        platform::Beep();
        return;
    }
    KigoStore(trap, {MarkElem{base::I16(static_cast<long long>(arc->cx)), base::I16(static_cast<long long>(arc->cy)),
                              base::I16(static_cast<long long>(arc->radius)),
                              base::I16(static_cast<long long>(arc->start)),
                              base::I16(static_cast<long long>(arc->kind))}});
}

void Text(base::Trap& trap, const KigoPicks& p) {
    QString text;
    if (!TextAsked(text)) return;
    Command(trap, [&] { return TextElems(p.x1, p.y1, text); });
}

void Figure(base::Trap& trap, const KigoPicks& p) {
    if (p.x1 == p.x2 && p.y1 == p.y2) return;
    const int direction = FigureDirection(p.x1, p.y1, p.x2, p.y2);
    // Cleared first, so that an answer left by an earlier dialog cannot pass for this one.
    shared::DialogValue.clear();
    shared::SunpoInput();
    const double v = base::Val(shared::DialogValue);
    if (v == 0) return;
    // Fractions are cut off before the test for a positive value: 1234.9 gives 1234, while 0.5
    // gives 0 and stores nothing.
    const int value = static_cast<int>(std::floor(v));
    if (value <= 0) return;
    Command(trap, [&] { return std::vector<MarkElem>{FigureElem(p.x1, p.y1, direction, value)}; });
}

// Stores fields 1..`fields` (and field 8 where an element asks for it) of
// every element, or refuses the whole command; then draws each new element.
bool StoreElements(base::Trap& trap, const std::vector<KigoSymbolElem>& elems, int fields) {
    if (elems.empty()) return false;
    const int floor = CurrentFloor;
    // Element numbers start at 1 and SymbolElementNext holds the next free one. With first = 10
    // and four elements the last number is 13, and that is what must not exceed the limit.
    const int first = SymbolElementNext(1, floor);
    if (first + static_cast<long long>(elems.size()) - 1 > SymbolStoreLimit) {
        platform::MsgBox(QString::fromUtf8(KigoFullMessage), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QString::fromUtf8(KigoFullTitle));
        return false;
    }
    const bool stored = trap.step([&] {
        for (const KigoSymbolElem& e : elems) {
            const int n = SymbolElementNext(1, floor);
            // Plain commands write 5 fields and registered symbols 7, unless the element is an arc
            // or circle. Table fields beyond that count keep their former contents.
            const int written = e.fiveFields ? 5 : fields;
            for (int k = 0; k < written; ++k) SymbolElementTable(k + 1, floor, n) = e.f[k];
            if (e.withField8) SymbolElementTable(8, floor, n) = e.f[7];
            // The counter moves on only after the fields are written, so it never covers a
            // half-written element.
            SymbolElementNext(1, floor) = base::I16(static_cast<long long>(n) + 1);
        }
    });
    if (!stored) return false;
    platform::Canvas* cv = PlanCanvas();
    if (!cv) return true;
    for (int k = 0; k < static_cast<int>(elems.size()); ++k) {
        // Each element is drawn in a step of its own, after all are stored, so a drawing error
        // does not take back any data. PickState.pickStep carries the element number during
        // KigoElmDsp; it is reset again after the step because an error would skip the reset
        // inside.
        const bool drawn = trap.step([&] {
            PickState.pickStep = static_cast<int16_t>(first + k);
            KigoElmDsp(*cv, first + k);
            PickState.pickStep = 0;
        });
        PickState.pickStep = 0;
        if (!drawn && trap.left()) break;
    }
    return true;
}

}  // namespace

void SetKigoTool(int tool, KigoTool run) {
    // Inserting replaces an earlier tool of the same code, so a code runs at most one tool.
    if (run) Tools().insert(tool, std::move(run));
    else Tools().remove(tool);
}

void ClearKigoTools() { Tools().clear(); }

bool KigoStore(base::Trap& trap, const std::vector<MarkElem>& elems) {
    // Widening to the symbol layout lets both overloads share StoreElements. The zeros in fields 6
    // to 8 never reach the table, because only 5 fields are written.
    std::vector<KigoSymbolElem> full(elems.size());
    for (size_t k = 0; k < elems.size(); ++k)
        for (int i = 0; i < 5; ++i) full[k].f[i] = elems[k][i];
    return StoreElements(trap, full, 5);
}

bool KigoStore(base::Trap& trap, const std::vector<KigoSymbolElem>& elems) { return StoreElements(trap, elems, 7); }

void KigoInput() {
    base::Trap trap;
    DrawingKind = 2;
    const int tool = PickState.subCommand;
    const int style = PickState.pickStyle;
    if (tool == 50) {
        // Preparing a registered symbol takes no picks: the frame box starts
        // empty and the tool sizes it.
        PickState.x[1] = PickState.y[1] = PickState.x[2] = PickState.y[2] = 0;
        if (Tools().contains(tool)) Tools().value(tool)(trap, KigoPicks{});
        PickState.pickStep = 0;
        return;
    }
    KigoPicks p;
    if (!trap.step([&] { p = ConvertPicks(style); })) {
        PickState.pickStep = 0;
        return;
    }
    // A single click of the CG panel tool: the tool widens it itself.
    const bool singlePanel = tool == 17 && p.x1 == p.x2 && p.y1 == p.y2;
    if (!singlePanel && (style == 1 || style == 2 || style == 3)) {
        // Both directions must be under 20 plan units (2 canvas units) for the pick to be ignored:
        // 19 by 0 is dropped, 20 by 0 goes on.
        if (std::abs(p.x1 - p.x2) < 20 && std::abs(p.y1 - p.y2) < 20) return;
        // Only these box tools get sorted corners; the others receive the picks in the order they
        // were made, and KigoLineElem and DimensionElems order their ends themselves.
        if ((tool >= 6 && tool <= 9) || tool == 14) {
            if (p.x1 > p.x2) std::swap(p.x1, p.x2);
            if (p.y1 > p.y2) std::swap(p.y1, p.y2);
        }
    }
    switch (tool) {
        case 0: case 1: case 2:
            // Tools 0, 1 and 2 store the line kinds 1, 2 and 3.
            Command(trap, [&] { return std::vector<MarkElem>{KigoLineElem(p.x1, p.y1, p.x2, p.y2, tool + 1)}; });
            break;
        case 3: Command(trap, [&] { return RectangleElems(p.x1, p.y1, p.x2, p.y2); }); break;
        case 4:
            Command(trap, [&] {
                // The radius comes from PickState.x[2], which holds a length here and not the x of
                // a pick; it is scaled like a coordinate and cleared after the command.
                return std::vector<MarkElem>{KigoCircleElem(p.x1, p.y1, ToPlanCoord(PickState.x[2]))};
            });
            PickState.x[2] = 0;
            break;
        case 5: Arc(trap, p); break;
        case 6: case 7: case 8: case 9:
            Command(trap, [&] {
                // The pitch is read from the palette's text at each pick. A pitch of 0 gives step
                // 0, HatchElems then returns no lines, and the empty list stores nothing.
                const int S = HatchStep(base::Val(KigoValues.pitchText), ModuleSize, tool >= 8);
                return HatchElems(tool, p.x1, p.y1, p.x2, p.y2, S);
            });
            break;
        case 10: Text(trap, p); break;
        case 11:
            Command(trap, [&] { return DimensionElems(p.x1, p.y1, p.x2, p.y2, p.cx, p.cy, ModuleSize); });
            break;
        case 12: Figure(trap, p); break;
        default:
            if (Tools().contains(tool)) {
                // Running a copy keeps the function alive even if the tool changes or clears the
                // registrations while it runs.
                const KigoTool run = Tools().value(tool);
                run(trap, p);
            }
            break;
    }
    PickState.pickStep = 0;
}

void KigoMsg() {
    if (MDIHForm* main = MainForm())
        main->SetPrompt(KigoPrompt(PickState.subCommand, PickState.pickStyle, PickState.pickStep));
}

bool TextAsked(QString& text) {
    shared::DialogValue.clear();
    shared::MojiInput();
    text = shared::DialogValue;
    if (text.isEmpty()) return false;
    // A character that code page 932 cannot hold would be stored as "?".
    if (!TextFits(text)) {
        platform::MsgBox(QString::fromUtf8(KigoBadCharMessage), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QString::fromUtf8(KigoTextTitle));
        return false;
    }
    return true;
}

}  // namespace design
