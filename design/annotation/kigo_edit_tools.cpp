/*
 * Carries out the deleting, cutting and placing tools of annotation input on the current floor.
 * The handlers compute their result inside trap.step before they change a table, so a failed
 * computation leaves the floor as it was. Deletion by point or by box sets the kind field to 0 and
 * leaves the row in place, so row numbers do not shift. Tool 50 has to run before tool 15, because
 * it leaves in PickState the corner that tool 15 takes off the click.
 */
#include "design/annotation/kigo_edit_tools.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/annotation/form_kigo.h"
#include "design/annotation/kigo_edit.h"
#include "design/annotation/kigo_input.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

void Redraw() { CallRedraw(RedrawProc::PlanReDsp); }

void FullMessage() {
    platform::MsgBox(QString::fromUtf8(KigoFullMessage), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                     1, QString::fromUtf8(KigoFullTitle));
}

// Tool 13: every annotation element under the click goes, one beep each; the
// plan is redrawn once so that characters and figures go from the screen too.
void KigoPointDel(base::Trap& trap, const KigoPicks& p) {
    const int floor = CurrentFloor;
    std::vector<int> hits;
    if (!trap.step([&] { hits = KigoPointHits(floor, p.x1, p.y1); })) return;
    for (int i : hits) {
        // The kind of an annotation element is field 5; with 0 there the hit functions pass over
        // the row.
        SymbolElementTable(5, floor, i) = 0;
        platform::Beep();
    }
    if (!hits.empty()) trap.step(Redraw);
}

// Tool 19: the CG parts under the click.
void CgPointDel(base::Trap& trap, const KigoPicks& p) {
    const int floor = CurrentFloor;
    std::vector<int> hits;
    if (!trap.step([&] { hits = CgPointHits(floor, p.x1, p.y1); })) return;
    for (int i : hits) {
        // The kind of a CG part is field 9, not 5 as for annotation elements.
        CgPartTable(9, floor, i) = 0;
        platform::Beep();
    }
    if (!hits.empty()) trap.step(Redraw);
}

// Tool 18: the CG parts inside the box, by the palette's kind filter.
void CgAreaDel(base::Trap& trap, const KigoPicks& p) {
    const int floor = CurrentFloor;
    std::vector<int> hits;
    if (!trap.step([&] { hits = CgAreaHits(floor, MakeCutBox(p.x1, p.y1, p.x2, p.y2), CgPanelPalette.deleteFilter); }))
        return;
    for (int i : hits) {
        CgPartTable(9, floor, i) = 0;
        platform::Beep();
    }
    // Redraws even when nothing was hit, unlike the deletion by point.
    trap.step(Redraw);
}

// Tool 16: the cut-out, done whole or (when the floor cannot take the split
// pieces) not at all.
void KigoAreaCut(base::Trap& trap, const KigoPicks& p) {
    const int floor = CurrentFloor;
    DeletionPlan plan;
    if (!trap.step([&] { plan = PlanKigoAreaCut(floor, MakeCutBox(p.x1, p.y1, p.x2, p.y2)); })) return;
    // This test must come before ApplyDeletion, so that a refusal leaves the floor untouched.
    if (!DeletionFits(floor, plan)) {
        FullMessage();
        return;
    }
    if (!trap.step([&] { ApplyDeletion(floor, plan); })) return;
    trap.step(Redraw);
    platform::Beep();
}

// Tools 50 and 15: the registered symbol chosen in the palette.
void KigoToroku(base::Trap& trap, const KigoPicks&) {
    FormKigo* palette = KigoPalette();
    if (!palette) return;
    // Both tools share this handler and the sub-command tells them apart. The symbol is loaded
    // anew on each call, so if its choice or turn changes after tool 50 ran, tool 50 must run
    // again or point 1 no longer fits the frame.
    const int tool = PickState.subCommand;
    KigoSymbol symbol;
    if (!trap.step([&] {
            symbol = LoadKigoSymbol(palette->Label3->text(), palette->Label4->text(), palette->Option4[0]->isChecked(),
                                    ModuleSize);
        }))
        return;
    if (symbol.rows.empty()) return;
    if (tool == 50) {
        const FrameBox b = KigoFrameBox(symbol);
        PickState.x[1] = b.x1;
        PickState.y[1] = b.y1;
        PickState.x[2] = b.x2;
        PickState.y[2] = b.y2;
        return;
    }
    std::vector<KigoSymbolElem> elems;
    // Built before the question is asked, so the place is fixed by then and a failure ends the
    // tool without asking.
    if (!trap.step([&] { elems = KigoSymbolElems(symbol, CursorPos.x, CursorPos.y, PickState.x[1], PickState.y[1]); }))
        return;
    if (platform::MsgBox(QStringLiteral("表示した登録記号を入れますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, 1, QStringLiteral("確認")) != platform::MsgResult::Yes)
        return;
    KigoStore(trap, elems);
}

// Tool 17: one CG part from the picks and the CG panel palette's values.
void CgPartSet(base::Trap& trap, const KigoPicks& p) {
    const int floor = CurrentFloor;
    CgPicks picks;
    picks.x1 = p.x1, picks.y1 = p.y1, picks.x2 = p.x2, picks.y2 = p.y2;
    // The raw picks go along with the prepared points because CgPanelPoints works from them for
    // pick styles 3 and 5.
    picks.px1 = PickState.x[1], picks.py1 = PickState.y[1];
    picks.px2 = PickState.x[2], picks.py2 = PickState.y[2];
    picks.X = CursorPos.x, picks.Y = CursorPos.y;
    picks.style = PickState.pickStyle;
    CgPartRow row;
    if (!trap.step([&] {
            const CgPoints pts = CgPanelPoints(picks, CgPanelPalette, ModuleSize);
            row = CgPartRowOf(CgPanelPalette, pts, picks.X, picks.Y, ModuleSize);
        }))
        return;
    // A new part goes behind the last row; rows of deleted parts are not reused. The highest row
    // filled is CgPartCapacity - 1.
    const int k = CgPartCount(floor) + 1;
    if (k >= CgPartCapacity) {
        FullMessage();
        return;
    }
    if (!trap.step([&] {
            for (int j = 1; j <= 10; ++j) CgPartTable(j, floor, k) = row.f[j - 1];
            CgPartNames(floor, k) = row.name;
            // The count is raised last, so an error while the row is being filled leaves the
            // half-written row outside the floor's parts.
            CgPartCount(floor) = static_cast<int16_t>(k);
        }))
        return;
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
    if (FormSakuz* form = SakuzWindow()) {
        // pickStep holds the new row number only while the part is drawn. The reset stands outside
        // the step, so it also runs when drawing fails.
        PickState.pickStep = static_cast<int16_t>(k);
        trap.step([&] { CGPartDsp(form->canvas(), k); });
        PickState.pickStep = 0;
    }
}

}  // namespace

// Works with a trap of its own, so callers need none. It returns the number of elements deleted,
// and 0 also when the search failed.
int KigoAreaDel(int floor, const CutBox& box) {
    base::Trap trap;
    std::vector<int> hits;
    if (!trap.step([&] { hits = KigoAreaHits(floor, box); })) return 0;
    for (int i : hits) {
        SymbolElementTable(5, floor, i) = 0;
        platform::Beep();
    }
    trap.step(Redraw);
    return static_cast<int>(hits.size());
}

void RegisterKigoEditTools() {
    SetKigoTool(13, KigoPointDel);
    // The wrapper makes the box from the picks and drops the count, since KigoAreaDel does not
    // have the form of a tool handler.
    SetKigoTool(14, [](base::Trap&, const KigoPicks& p) {
        KigoAreaDel(CurrentFloor, MakeCutBox(p.x1, p.y1, p.x2, p.y2));
    });
    SetKigoTool(15, KigoToroku);
    SetKigoTool(50, KigoToroku);
    SetKigoTool(16, KigoAreaCut);
    SetKigoTool(17, CgPartSet);
    SetKigoTool(18, CgAreaDel);
    SetKigoTool(19, CgPointDel);
}

}  // namespace design
