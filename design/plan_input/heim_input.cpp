/*
 * Carries out the current plan tool on the picked points. HeimInput turns the picks and the cursor
 * into plan coordinates, orders them where the tool wants it and passes a Run to the procedure for
 * the tool number. Procedures that add elements set the kind and the fields f6 and f7, store the
 * element first and then draw it if the plan window is open. Storing or deleting an opening also
 * repaints the walls it sits in. A run that finishes puts the pick step back to 0, while one that
 * ended early or was left through an error keeps it.
 */
#include "design/plan_input/heim_input.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/plan_input/form_heim.h"
#include "design/plan_input/form_kai.h"
#include "design/plan_input/plan_tables.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/dialog_value.h"
#include "shared/plan_draw/plan_draw.h"
#include "shared/sk_primitives.h"

#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>
#include <vector>

namespace design {

namespace {

// The static inside the function is built on first use, so setting it does not depend on the
// start-up order of other files. Until a procedure is set it is empty, and CallHook then does
// nothing.
std::function<void()>& SymbolInput() {
    static std::function<void()> proc;
    return proc;
}

void CallHook(const std::function<void()>& f) {
    if (f) f();
}

// The plan canvas, when the plan window is open.
platform::Canvas* PlanCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

// Error 9 passes in silence; every other error goes to the program's reporter.
base::Reporter PlanReporter() {
    return [](int error) {
        if (error == base::err::Subscript) return base::TrapAnswer::Ignore;
        // Looked up when the error occurs, not when the run starts. With no reporter installed the
        // answer is Leave.
        const base::Reporter& r = base::CurrentReporter();
        return r ? r(error) : base::TrapAnswer::Leave;
    };
}

// One run of HeimInput.
struct Run {
    // One trap serves the whole run, so an error that leaves it in one step also stops the later
    // calls of step().
    base::Trap trap{PlanReporter()};
    bool ended = false;  // ended at once (capacity, refused size): pick step kept
    int tool = 0;
    int style = 0;
    PlanSeg p;
    int kind = 0, f6 = 0, f7 = 0;
    bool projecting = false;

    // Skips the body once the run has ended or the trap was left. Tools can therefore chain steps
    // without testing each one, but a variable set inside a body keeps its earlier value when the
    // body is skipped.
    bool step(const std::function<void()>& body) {
        if (ended || trap.left()) return false;
        return trap.step(body);
    }
    bool going() const { return !ended && !trap.left(); }
};

// The store step: the index of the new element, 0 when nothing was stored.
int HeiElmStore(Run& r) {
    const StoreResult res = StorePlanElement(CurrentFloor, r.p, r.kind, r.f6, r.f7, r.projecting);
    switch (res.outcome) {
        case StoreOutcome::Stored: return res.index;
        case StoreOutcome::Duplicate:
            // A column a wall tool adds at a wall end onto a column is dropped quietly.
            if (!((r.tool == 4 || r.tool == 5) && r.kind == 3)) platform::Beep();
            return 0;
        case StoreOutcome::Full:
            platform::MsgBox(QString::fromUtf8(PlanFullMessage), platform::MsgButtons::OK, platform::MsgIcon::Stop, 1,
                             QString::fromUtf8(PlanFullTitle));
            // Stops what remains of the tool: after a refused wall, tool 4 does not go on to its
            // two end columns and the message is not repeated.
            r.ended = true;
            return 0;
    }
    return 0;
}

// The plan canvas as it stood before a tool paints over it in white, and the
// view as the tables drew it then, so that what lay under the white strokes,
// and whatever else of the edited elements the strokes did not reach, can be
// drawn again afterwards.
struct CanvasState {
    QImage shown, drawn;
};
// copy() takes the pixels themselves, so later painting on the canvas does not alter the saved
// image. Without a plan window both images stay null.
CanvasState CanvasBefore() {
    platform::Canvas* cv = PlanCanvas();
    if (!cv) return {};
    return {cv->image().copy(), PlanDrawnAfresh(*cv)};
}
void RedrawUnderErased(Run& r, const CanvasState& before) {
    // Uses the trap directly rather than Run::step, so the redraw is still attempted after an
    // earlier step has failed.
    r.trap.step([&] {
        if (platform::Canvas* cv = PlanCanvas()) PlanReDspUnder(*cv, before.shown, before.drawn);
    });
}

// The walls of `floor` that the opening o sits in: those it cuts.
std::vector<int> WallsUnder(int floor, const shared::PlanSeg& o) {
    std::vector<int> walls;
    // The tables hold ten times the canvas units in which the half wall is given, hence the factor
    // 10.
    const double band = 10 * PlanHalfWall();
    for (int e = 1; e <= PlanElementNext(1, floor) - 1; ++e) {
        // The kind is in the last two digits of field 5, so 1 and 101 both count as walls here,
        // while 8 and 18 do not.
        if (PlanElementTable(5, floor, e) % 100 != 1) continue;
        const shared::PlanSeg w{PlanElementTable(1, floor, e), PlanElementTable(2, floor, e),
                                PlanElementTable(3, floor, e), PlanElementTable(4, floor, e)};
        const std::vector<shared::PlanSeg> pieces = shared::WallPieces(w, {o}, band);
        // A wall the opening misses comes back as one piece equal to itself. Any other result
        // means it is cut, including no piece at all when the opening covers the whole wall.
        if (pieces.size() != 1 || !(pieces[0] == w)) walls.push_back(e);
    }
    return walls;
}

// A wall is drawn between the openings that sit in it: once an opening has
// been stored in it or deleted from it, the wall is wiped where the opening
// lies and drawn again.
void RedrawWallsUnder(platform::Canvas& cv, int floor, const shared::PlanSeg& o) {
    const double a = PlanHalfWall();
    for (const int e : WallsUnder(floor, o)) {
        const int16_t x1 = PlanElementTable(1, floor, e), y1 = PlanElementTable(2, floor, e);
        const int16_t x2 = PlanElementTable(3, floor, e), y2 = PlanElementTable(4, floor, e);
        // The opening's ends taken onto the wall's line, within the wall.
        const double dx = x2 - x1, dy = y2 - y1, L = std::sqrt(dx * dx + dy * dy);
        // Distance of a point along the wall from its first end, held within 0..L; at() turns it
        // back into a canvas coordinate. For a wall (0,0)-(4000,0), an opening end at (1000,30)
        // gives 1000 and so canvas point (100,0), while an end at x = 4500 is held at 4000.
        const auto along = [&](int x, int y) { return std::clamp(((x - x1) * dx + (y - y1) * dy) / L, 0.0, L); };
        const auto at = [&](double t, double d, int16_t v) { return base::CInt((v + t * d / L) / 10.0); };
        const double t1 = along(o.x1, o.y1), t2 = along(o.x2, o.y2);
        cv.SetDrawMode(platform::draw_mode::CopyPen);
        // Colour 15 is the background colour that EraseElement uses too. The wipe has to come
        // before HeiElmDsp, or it would cover the wall just drawn.
        shared::WallDsp(cv, at(t1, dx, x1), at(t1, dy, y1), at(t2, dx, x1), at(t2, dy, y1), a, 15);
        HeiElmDsp(cv, e);
        // What stands on the wall (the columns and the other openings on it,
        // the walls meeting it) is drawn again over it, as a redraw of the
        // whole plan draws it.
        const auto onWall = [&](int x, int y) {
            // Here t is a fraction of the wall from 0 to 1, so points beyond an end are measured
            // to that end. The limit is the full wall thickness plus one canvas unit, in table
            // units: a half wall of 3 allows 70.
            const double t = along(x, y) / L;
            return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= 20 * a + 10;
        };
        for (int k = 1; k <= PlanElementNext(1, floor) - 1; ++k) {
            const int kind = PlanElementTable(5, floor, k) % 100;
            if (k == e || PlanElementTable(5, floor, k) == 0) continue;
            const int px = PlanElementTable(1, floor, k), py = PlanElementTable(2, floor, k);
            // For point kinds only the first point is tested, because fields 3 and 4 need not be a
            // second point; for a column of kind 3 they hold its turn.
            if (onWall(px, py) ||
                (!IsPointKind(kind) && onWall(PlanElementTable(3, floor, k), PlanElementTable(4, floor, k))))
                HeiElmDsp(cv, k);
        }
    }
}

// Stores the run's element and draws it; an opening has the walls it sits
// in drawn again first.
void StoreAndDraw(Run& r) {
    // Stays 0 when the step is skipped or fails, and for a duplicate or a full floor; nothing is
    // drawn then.
    int n = 0;
    r.step([&] { n = HeiElmStore(r); });
    if (n <= 0) return;
    const bool opening = shared::IsOpeningKind(r.kind);
    // Taken between storing and drawing: the tables already hold the new opening, but the canvas
    // does not show it yet.
    const CanvasState before = opening ? CanvasBefore() : CanvasState{};
    r.step([&] {
        platform::Canvas* cv = PlanCanvas();
        if (!cv) return;
        if (opening)
            RedrawWallsUnder(*cv, CurrentFloor,
                             {PlanElementTable(1, CurrentFloor, n), PlanElementTable(2, CurrentFloor, n),
                              PlanElementTable(3, CurrentFloor, n), PlanElementTable(4, CurrentFloor, n)});
        // Drawn after the walls, whose wiping would otherwise paint over the new opening.
        HeiElmDsp(*cv, n);
    });
    if (opening) RedrawUnderErased(r, before);
}

// Builds the segment according to the pick style. Styles 0 and 5 use the cursor alone; 1, 2 and 4
// join the first pick to the cursor; 3 takes both stored picks, which leaves the cursor free to
// show a side, as Fitting reads it. For other styles the segment stays as constructed.
PlanSeg PickedPoints(int style) {
    const auto& ps = PickState;
    PlanSeg p;
    switch (style) {
        case 0:
        case 5:
            p.x1 = ToPlanCoord(CursorPos.x);
            p.y1 = ToPlanCoord(CursorPos.y);
            break;
        case 1:
        case 2:
        case 4:
            p.x1 = ToPlanCoord(ps.x[1]);
            p.y1 = ToPlanCoord(ps.y[1]);
            p.x2 = ToPlanCoord(CursorPos.x);
            p.y2 = ToPlanCoord(CursorPos.y);
            break;
        case 3:
            p.x1 = ToPlanCoord(ps.x[1]);
            p.y1 = ToPlanCoord(ps.y[1]);
            p.x2 = ToPlanCoord(ps.x[2]);
            p.y2 = ToPlanCoord(ps.y[2]);
            break;
        default: break;
    }
    return p;
}

// ---- tools ------------------------------------------------------------------------

void Sketch(Run& r) {
    r.step([&] {
        platform::Canvas* cv = PlanCanvas();
        if (r.tool == 0 && cv) shared::SkBox(*cv, r.p.x1, r.p.y1, r.p.x2, r.p.y2, 6);
        if (r.tool == 1 && cv) shared::SkDot(*cv, r.p.x1, r.p.y1, r.p.x2, r.p.y2, 6);
        if (r.tool == 2) {
            // For the circle, x[2] holds the radius and not a coordinate; times 10 it matches the
            // table units, so 50 becomes 500. It is cleared afterwards even when no canvas is
            // open.
            if (cv) shared::SkCircle(*cv, r.p.x1, r.p.y1, static_cast<double>(PickState.x[2] * 10.0f), 6);
            PickState.x[2] = 0.0f;
        }
    });
}

void Walls(Run& r) {
    // Indexed by tool - 3: tool 6 stores kind 8, tool 7 kind 18, tool 8 kind 1 again.
    static const int kinds[] = {1, 1, 1, 8, 18, 1, 8, 18};  // tools 3..10
    r.kind = kinds[r.tool - 3];
    r.f6 = r.f7 = 0;
    StoreAndDraw(r);
    // Tools 4 and 5 add a column of kind 3 at the first pick, and tool 4 adds another at the
    // cursor.
    if (r.tool != 4 && r.tool != 5) return;
    r.step([&] {
        // Read from PickState again because the ends in r.p may have been exchanged by
        // ApplyPointOrder. The two zeros are the column's turn.
        r.p = {ToPlanCoord(PickState.x[1]), ToPlanCoord(PickState.y[1]), 0, 0};
        r.kind = 3;
        r.projecting = false;
    });
    StoreAndDraw(r);
    if (r.tool != 4) return;
    r.step([&] { r.p = {ToPlanCoord(CursorPos.x), ToPlanCoord(CursorPos.y), 0, 0}; });
    StoreAndDraw(r);
}

// A size box of the palette as a 16-bit value; false (run ended) when empty or outside 10..999.
bool SizeBox(Run& r, int index, int& out) {
    const QString text = HeimColumnSizeText(index);
    if (text.isEmpty()) {
        r.ended = true;
        return false;
    }
    // Text without a number gives 0 and is refused like any value below 10. A refusal sets ended,
    // so the pick step is kept and the user can correct the size and click again.
    out = base::CInt(base::Val(text));
    if (out < 10 || out > 999) {
        r.ended = true;
        return false;
    }
    return true;
}

void Columns(Run& r) {
    // Indexed by tool - 11, so tool 14 stores kind 12 and tool 20 stores kind 3, the same as tool
    // 11.
    static const int kinds[] = {3, 9, 10, 12, 13, 14, 15, 16, 17, 3};  // tools 11..20
    r.f6 = r.f7 = 0;
    bool ok = true;
    r.step([&] {
        if (r.tool == 12 || r.tool == 13) {
            r.p.x2 = r.p.x1;
            r.p.y2 = r.p.y1;
        }
        // Box 1 goes into f6 and box 0 into f7; with 120 in box 0 and 300 in box 1 the element
        // gets f6 = 300, f7 = 120. Tools 17 and 19 need one size and take it from box 0. The
        // remaining column tools read no box and keep zeros.
        if (r.tool == 14 || r.tool == 15 || r.tool == 16 || r.tool == 18)
            ok = SizeBox(r, 1, r.f6) && SizeBox(r, 0, r.f7);
        else if (r.tool == 17 || r.tool == 19)
            ok = SizeBox(r, 0, r.f6);
    });
    // An error that leaves the step does not clear ok, but the steps in StoreAndDraw are then
    // skipped, so nothing is stored either way.
    if (!ok) return;
    r.kind = kinds[r.tool - 11];
    StoreAndDraw(r);
}

void SlidingDoor(Run& r) {
    // The panel count becomes the thousands digit of f6: tool 22 gives 3000. The 0 belongs to tool
    // 24, which HeimInput sends to InnerShoji instead.
    static const int panels[] = {2, 3, 4, 0, 2, 3, 4};  // tools 21..27
    r.kind = 2;
    r.f6 = panels[r.tool - 21] * 1000;
    r.f7 = 0;
    StoreAndDraw(r);
}

void InnerShoji(Run& r) {
    const int floor = CurrentFloor;
    int door = 0;
    r.step([&] { door = FindSlidingDoorAt(floor, r.p.x1, r.p.y1); });
    // With no sliding door at the point nothing is stored, yet the run counts as finished and the
    // pick step returns to 0.
    if (door == 0 || !r.going()) return;
    const PlanSeg onDoor{PlanElementTable(1, floor, door), PlanElementTable(2, floor, door),
                         PlanElementTable(3, floor, door), PlanElementTable(4, floor, door)};
    platform::Beep();
    // A door with equal x values runs vertically, so the question is about the left side;
    // otherwise it is about the lower side.
    const QString side = onDoor.x1 == onDoor.x2 ? QStringLiteral("左側ですか？") : QStringLiteral("下側ですか？");
    const bool yes = platform::MsgBox(QStringLiteral("◎取付け方向は") + side, platform::MsgButtons::YesNo,
                                      platform::MsgIcon::None, 1,
                                      QStringLiteral("取付け方向")) == platform::MsgResult::Yes;
    // A full floor refuses the shoji before the door gets its pair digit.
    if (PlanFloorFull(floor)) {
        r.kind = 2;
        HeiElmStore(r);
        return;
    }
    r.step([&] {
        r.p = ShojiShift(onDoor, yes);
        const int a = yes ? 1 : 2, b = yes ? 2 : 1;
        // The ten-thousands digit pairs door and shoji, one getting 1 and the other 2. With f6 =
        // 2000 and the answer yes, the door becomes 12000 and the shoji 22000. The remainder by
        // 10000 first drops a digit left from an earlier pairing, and the sum stays below the
        // 16-bit limit.
        const int doorF6 = PlanElementTable(6, floor, door) % 10000 + a * 10000;
        PlanElementTable(6, floor, door) = base::I16(static_cast<long long>(doorF6));
        r.f6 = doorF6 % 10000 + b * 10000;
        r.f7 = 0;
        r.kind = 2;
        r.projecting = false;
    });
    r.step([&] { HeiElmStore(r); });
    r.step([&] {
        if (platform::Canvas* cv = PlanCanvas())
            shared::HikiDsp(*cv, base::CInt(r.p.x1 / 10.0), base::CInt(r.p.y1 / 10.0), base::CInt(r.p.x2 / 10.0),
                            base::CInt(r.p.y2 / 10.0), r.f6, 0, PlanHalfWall(), 0);
    });
}

void Fitting(Run& r) {
    // Indexed by tool - 28. Tools 34..38 repeat the kinds of 28..32, so tool 36 stores kind 4 just
    // as tool 30 does.
    static const int kinds[] = {5, 11, 4, 4, 6, 7, 5, 11, 4, 4, 6};  // tools 28..38
    r.kind = kinds[r.tool - 28];
    r.f7 = 0;
    // Kinds 6 and 7 (tools 32, 33 and 38) have no opening direction and keep f6 = 0.
    const bool handed = r.tool != 32 && r.tool != 33 && r.tool != 38;
    r.f6 = 0;
    if (handed) {
        r.step([&] {
            int h = OpenEndDigit(r.p);
            const int s = OpenSideDigit(r.p, ToPlanCoord(CursorPos.x), ToPlanCoord(CursorPos.y));
            // These tools share kind 4 with tools 30 and 36 and put a fixed 2 in the end digit.
            // With side digit 1, f6 becomes 21000.
            if (r.tool == 31 || r.tool == 37) h = 2;
            r.f6 = h * 10000 + s * 1000;
        });
    }
    StoreAndDraw(r);
}

// Paints an element over in the background colour.
void EraseElement(platform::Canvas& cv, int floor, int e) {
    // Table fields are brought to canvas units; the sizes in f6 and f7 are passed on unscaled.
    auto at = [&](int f) { return base::CInt(PlanElementTable(f, floor, e) / 10.0); };
    const int x1 = at(1), y1 = at(2), x2 = at(3), y2 = at(4);
    const int f6 = PlanElementTable(6, floor, e), f7 = PlanElementTable(7, floor, e);
    const double a = PlanHalfWall();
    const int w = 15;
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    // Each kind is painted with its own drawer, so the white strokes follow the shape on the
    // canvas. A new kind needs a case here too, or its deletion paints nothing over it.
    switch (PlanElementTable(5, floor, e) % 100) {
        case 1: case 18: shared::WallDsp(cv, x1, y1, x2, y2, a, w); break;
        case 2: shared::HikiDsp(cv, x1, y1, x2, y2, f6, f7, a, w); break;
        // The turn (fields 3 and 4) scaled as the plan drawer scales it.
        case 3: shared::HasiraDsp(cv, x1, y1, x2, y2, a, w, w); break;
        case 4: {
            shared::ElemPoints pts{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                                   static_cast<int16_t>(y2)};
            shared::DoorDsp(cv, pts, f6, a, w, w);
            break;
        }
        case 5: shared::KatabikiDsp(cv, x1, y1, x2, y2, f6, a, w); break;
        case 6: shared::FixDsp(cv, x1, y1, x2, y2, a, w); break;
        case 7: shared::ShutterDsp(cv, x1, y1, x2, y2, a, w); break;
        case 8: shared::TarekabeDsp(cv, x1, y1, x2, y2, a, w); break;
        case 9: shared::HanHasVDsp(cv, x1, y1, a, w); break;
        case 10: shared::HanHasHDsp(cv, x1, y1, a, w); break;
        case 11: shared::OridoDsp(cv, x1, y1, x2, y2, f6, ModuleSize, w, w); break;
        case 12: shared::HHasVDsp(cv, x1, y1, f6, f7, ModuleSize, w); break;
        case 13: shared::HHasHDsp(cv, x1, y1, f6, f7, ModuleSize, w); break;
        case 14: shared::KakuHasDsp(cv, x1, y1, f6, f7, ModuleSize, w); break;
        case 15: shared::MaruHasDsp(cv, x1, y1, f6, ModuleSize, w); break;
        case 16: shared::RCHasDsp(cv, x1, y1, f6, f7, ModuleSize, w); break;
        case 17: shared::RCMaruDsp(cv, x1, y1, f6, ModuleSize, w); break;
        default: break;
    }
}

void Delete(Run& r) {
    const int floor = CurrentFloor;
    // Must be taken before the first stroke of white, since the redraw at the end compares against
    // this state.
    const CanvasState before = CanvasBefore();
    std::vector<shared::PlanSeg> openings;  // the deleted openings
    // Called back for an element being deleted. It reads the table fields while they are still
    // there and keeps the position of an opening, which the wall redraw needs after the deletion.
    auto erase = [&](int e) {
        // A drawer that fails leaves the element to be deleted all the same.
        r.trap.step([&] {
            if (platform::Canvas* cv = PlanCanvas()) EraseElement(*cv, floor, e);
        });
        if (shared::IsOpeningKind(PlanElementTable(5, floor, e) % 100))
            openings.push_back({PlanElementTable(1, floor, e), PlanElementTable(2, floor, e),
                                PlanElementTable(3, floor, e), PlanElementTable(4, floor, e)});
        platform::Beep();
    };
    r.step([&] {
        // Tool 40 deletes at one point, tool 41 within the box spanned by two.
        if (r.tool == 40) DeleteAtPoint(floor, r.p.x1, r.p.y1, erase);
        else DeleteInBox(floor, r.p.x1, r.p.y1, r.p.x2, r.p.y2, erase);
    });
    // The walls the deleted openings sat in run through again.
    for (const shared::PlanSeg& o : openings)
        r.trap.step([&] {
            if (platform::Canvas* cv = PlanCanvas()) RedrawWallsUnder(*cv, floor, o);
        });
    RedrawUnderErased(r, before);
}

}  // namespace

// Replaces the procedure set before; tools 39 and 50 run it.
void SetRegisteredSymbolInput(std::function<void()> proc) { SymbolInput() = std::move(proc); }

// ---- start and prompt -----------------------------------------------------------------

void PlanStart() {
    // A step that returns false ends the start there, and what follows keeps its old value. If
    // emptying the tables fails, EditMode is already 0 but CurrentFloor is unchanged.
    base::Trap trap;
    if (!trap.step([] { CallHook(Hooks().SakuzOpen); })) return;
    if (!trap.step([] { CallHook(Hooks().SakuzDspInit); })) return;
    EditMode = 0;
    if (!trap.step([] { EmptyPlanTables(); })) return;
    DrawingKind = 0;
    if (!trap.step([] { CallHook(Hooks().ZumenLoad); })) return;
    CurrentFloor = 1;
    PickState.pickStep = 0;
}

QString HeimPrompt(int tool, int step) {
    struct Row { const char* thing; const char* p0; const char* p1; const char* p2; };
    // A null thing marks a tool without a prompt, such as 41 to 45, for which the result is an
    // empty text.
    Row row{nullptr, "", "", ""};
    if (tool == 0) row = {"対角の", "始点", "終点", "終点"};
    else if (tool == 1) row = {"線の", "始点", "終点", "終点"};
    else if (tool == 2) row = {"円の", "中心点", "半径の位置", "半径の位置"};
    else if (tool >= 3 && tool <= 10) row = {"壁の", "始点", "終点", "終点"};
    else if (tool >= 11 && tool <= 20) row = {"柱の入力位置", "", "", ""};
    else if (tool == 24) row = {"内障子を付ける", "引違戸", "方向", "方向"};
    else if (tool >= 21 && tool <= 27) row = {"引違戸の", "始点", "終点", "終点"};
    else if (tool == 28 || tool == 34) row = {"片引戸の", "引込み側", "終点", "開き勝手の方向"};
    else if (tool == 29 || tool == 35) row = {"折り戸の", "吊り元側", "終点", "前側の方向"};
    else if (tool == 30 || tool == 36) row = {"ドアの", "丁番の取付け側", "終点", "開き勝手の方向"};
    else if (tool == 31 || tool == 37) row = {"両開ドアの", "始点", "終点", "開き勝手の方向"};
    else if (tool == 32 || tool == 38) row = {"フィックスの", "始点", "終点", "終点"};
    else if (tool == 33) row = {"シャッターの", "始点", "終点", "終点"};
    else if (tool == 39) row = {"登録記号を入れる位置", "", "", ""};
    else if (tool == 40) row = {"削除するもの", "", "", ""};
    if (!row.thing) return QString();
    // Steps from 2 upwards share the last wording. Tool 30 at step 2 gives "ドアの開き勝手の方向を指示してください。".
    const char* point = step <= 0 ? row.p0 : (step == 1 ? row.p1 : row.p2);
    return QString::fromUtf8(row.thing) + QString::fromUtf8(point) + QStringLiteral("を指示してください。");
}

void HeimMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(HeimPrompt(PickState.subCommand, PickState.pickStep));
}

// ---- commands without a pick -----------------------------------------------------------------

void HantenY() { MirrorFloorUpDown(CurrentFloor); }
void HantenX() { MirrorFloorLeftRight(CurrentFloor); }

void MensekiCalc() {
    platform::Beep();
    // The pick step is the number of corners, stored from index 1; the clamp limits the reading to
    // entries 1..20.
    const int n = std::clamp<int>(PickState.pickStep, 0, 20);
    std::vector<float> xs, ys;
    for (int i = 1; i <= n; ++i) {
        xs.push_back(PickState.x[i]);
        ys.push_back(PickState.y[i]);
    }
    if (platform::Canvas* cv = PlanCanvas()) {
        cv->SetDrawMode(platform::draw_mode::CopyPen);
        // Joins neighbouring corners only: four corners give three lines, and the closing side is
        // not drawn here.
        for (int i = 1; i + 1 <= n; ++i)
            cv->Line(PickState.x[i], PickState.y[i], PickState.x[i + 1], PickState.y[i + 1], platform::QBColor(13));
    }
    const double area = OutlineArea(xs, ys, ModuleSize);
    // Adds to the floor's total, so a floor can be measured in several outlines: 7.5 on top of
    // 12.5 leaves 20.
    FloorAreaTable(CurrentFloor) = static_cast<float>(FloorAreaTable(CurrentFloor) + area);
    if (MDIHForm* main = MainForm()) main->SetReadout(5, FloorLabel(CurrentFloor, FloorAreaTable(CurrentFloor), false));
}

void KaiCopy() {
    int target = 0;
    for (;;) {
        // Cleared before every showing, because Escape closes the dialog without passing through
        // Command2_Click; the empty text then still means cancel.
        shared::DialogValue.clear();
        {
            FormKai dialog;
            platform::ShowModal(dialog);
        }
        const QString text = shared::DialogValue;
        if (text.isEmpty()) return;
        const double v = base::Val(text);
        // Checks the same limits as the dialog's buttons. Any other value beeps and shows the
        // dialog again.
        if (v != CurrentFloor && v >= 1 && v <= ProjectSettings(9)) {
            target = base::CInt(v);
            break;
        }
        platform::Beep();
    }
    // On failure the current floor stays selected; after a successful copy the target becomes the
    // current floor.
    if (!CopyFloor(CurrentFloor, target)) {
        platform::MsgBox(QString::fromUtf8(PlanFullMessage), platform::MsgButtons::OK, platform::MsgIcon::Stop, 1,
                         QString::fromUtf8(PlanFullTitle));
        return;
    }
    CurrentFloor = static_cast<int16_t>(target);
}

// ---- the input procedure -----------------------------------------------------------------------

void HeimInput() {
    Run r;
    r.tool = PickState.subCommand;
    r.style = PickState.pickStyle;
    r.step([&] {
        r.p = PickedPoints(r.style);
        // Comes after the picks are read and before any tool uses them; tools that need the picks
        // in their original order go back to PickState.
        if (OrdersPoints(r.tool, r.style)) ApplyPointOrder(r.p);
        r.projecting = IsProjectingTool(r.tool);
    });
    if (!r.going()) return;
    const int t = r.tool;
    if (t >= 0 && t <= 2) Sketch(r);
    else if (t >= 3 && t <= 10) Walls(r);
    else if (t >= 11 && t <= 20) Columns(r);
    else if (t == 24) InnerShoji(r);
    else if (t >= 21 && t <= 27) SlidingDoor(r);
    else if (t >= 28 && t <= 38) Fitting(r);
    else if (t == 39 || t == 50) r.step([] { CallHook(SymbolInput()); });
    else if (t == 40 || t == 41) Delete(r);
    else if (t == 42) r.step([] { MensekiCalc(); });
    else if (t == 43) r.step([] { HantenY(); });
    else if (t == 44) r.step([] { HantenX(); });
    else if (t == 45) r.step([] { KaiCopy(); });
    // Reset last, since MensekiCalc still needs the pick step as its corner count.
    if (r.going()) PickState.pickStep = 0;
}

}  // namespace design
