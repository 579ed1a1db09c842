/*
 * Turns the symbol chosen in the plan palette into elements of the current floor. Both tools share
 * the first steps: the label gives the symbol number, the library gives its rows, and the rows are
 * re-based and turned. Tool 50 then leaves the footprint in PickState, and tool 39 reads it back
 * to find where the symbol goes, so 50 has to run first for the same symbol and turn. Tool 39
 * checks the room in both tables before it stores and draws anything.
 */
#include "design/symbols/symbol_input.h"

#include "base/paths.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/plan_input/form_heim.h"
#include "design/plan_input/plan_tables.h"
#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/symbols/symbol_turn.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <QtWidgets/QLabel>

namespace design::symbols {

namespace {

platform::Canvas* PlanCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

// True when `count` more entries fit from the counter `next` up to `limit`
// and inside the table.
bool Fits(const base::Table<int16_t, 3>& table, int next, int count, int limit) {
    // Nothing to add passes even on an empty or full table, so a symbol without annotation lines
    // does not depend on the annotation table.
    if (count == 0) return true;
    // With a limit of 3000, three entries from 2998 end at 3000 and fit, while from 2999 they end
    // at 3001 and do not.
    const int last = next + count - 1;
    return next >= 1 && last <= limit && !table.empty() && last <= table.UBound(3);
}

}  // namespace

void RegisteredSymbolInput() {
    const int tool = PickState.subCommand;
    FormHeim* palette = HeimPalette();
    const QString label = palette ? palette->Label6->text() : QString();
    const QString rotation = palette ? palette->Label7->text() : QString();
    // Cleared before the checks below, so a bad label or an empty symbol leaves no footprint of an
    // earlier choice.
    if (tool == 50) PickState.x[1] = PickState.y[1] = PickState.x[2] = PickState.y[2] = 0.0f;
    const int n = shared::symlib::ChoiceNumber(label);
    if (n < 1 || n > 60) return;

    // The library is read afresh on every run; a missing one is not created.
    const shared::symlib::SymbolLibrary lib(shared::symlib::Lib::PlanSymbols, base::ProgramFolder());
    Rows rows;
    if (lib.recordCount() > 1) rows = lib.elements(n);
    FrameSize size = RebasePlanRows(rows);
    if (rows.empty()) {
        platform::Beep();
        platform::MsgBox(QString::fromUtf8(EmptySymbolMessage), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                         QString::fromUtf8(SymbolInputTitle));
        return;
    }
    const int r = RotationOf(rotation);
    // The size is taken again because a quarter turn exchanges width and height: 48 x 24 becomes
    // 24 x 48.
    size = TurnPlanRows(rows, r);

    if (tool == 50) {
        const Footprint fp = SymbolFootprint(size, r);
        PickState.x[1] = fp.x1;
        PickState.y[1] = fp.y1;
        PickState.x[2] = fp.x2;
        PickState.y[2] = fp.y2;
        return;
    }
    if (tool != 39) return;

    const Footprint fp{PickState.x[1], PickState.y[1], PickState.x[2], PickState.y[2]};
    const Origin o = InsertionOrigin(CursorPos.x, CursorPos.y, fp, r);
    if (platform::MsgBox(QString::fromUtf8(PlaceQuestion), platform::MsgButtons::YesNo, platform::MsgIcon::None, 1,
                         QString::fromUtf8(SymbolInputTitle)) != platform::MsgResult::Yes)
        return;

    const std::vector<PlacedElement> placed = PlacedElements(rows, o, n, ProjectSettings(7) == 1);
    const int floor = CurrentFloor;
    int planCount = 0, lineCount = 0;
    for (const PlacedElement& e : placed) (e.annotation ? lineCount : planCount)++;
    // The whole symbol or nothing: every row is counted before the first is stored.
    if (!Fits(PlanElementTable, PlanElementNext(1, floor), planCount, PlanStoreLimit) ||
        !Fits(SymbolElementTable, SymbolElementNext(1, floor), lineCount, SymbolStoreLimit)) {
        platform::MsgBox(QString::fromUtf8(PlanFullMessage), platform::MsgButtons::OK, platform::MsgIcon::Stop, 1,
                         QString::fromUtf8(PlanFullTitle));
        return;
    }
    // The counter is read anew for each element, since the one before may have moved it on.
    for (const PlacedElement& e : placed) {
        if (e.annotation) {
            const int j = SymbolElementNext(1, floor);
            for (int f = 1; f <= 5; ++f) SymbolElementTable(f, floor, j) = e.f[f - 1];
            SymbolElementNext(1, floor) = static_cast<int16_t>(j + 1);
            if (platform::Canvas* cv = PlanCanvas()) KigoElmDsp(*cv, j);
            continue;
        }
        const int j = PlanElementNext(1, floor);
        for (int f = 1; f <= 7; ++f) PlanElementTable(f, floor, j) = e.f[f - 1];
        // Field n sits in f[n - 1]. The end columns of a wall bring no field 9, and the slot keeps
        // its value there.
        if (e.hasField9) PlanElementTable(9, floor, j) = e.f[8];
        PlanElementNext(1, floor) = static_cast<int16_t>(j + 1);
        if (DrawingParams.InBounds(1, 15)) DrawingParams(1, 15) = 1;
        if (platform::Canvas* cv = PlanCanvas()) HeiElmDsp(*cv, j);
    }
}

}  // namespace design::symbols
