// Picking on the structural canvas: snapping, cross-hair, rubber bands,
// read-outs and the hand-on of completed inputs.
#include "base/numbers.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtWidgets/QLabel>

#include <cmath>

namespace structure {

namespace {
constexpr int CrossColour = 12;
constexpr int BandColour = 4;

// Exact comparison is enough, because both points are copies of PickCursor and a snapped position
// gives the same floats again.
bool SamePoint(float x1, float y1, float x2, float y2) { return x1 == x2 && y1 == y2; }
}  // namespace

// Runs on each pointer move, so the drawing kind's prompt hook is called only while PromptCache is
// empty; a left click empties it, because the next step may need another text.
void ForkSakuz::BuildPrompt() {
    MDIKForm* main = MainForm();
    if (StructToolCode.code == ZoomToolCode) {
        const QString text = QStringLiteral("◎拡大表示領域の") +
                             (StructToolCode.step == 0 ? QStringLiteral("始") : QStringLiteral("終")) +
                             QStringLiteral("点を指示して下さい。");
        if (main) main->SetPrompt(text);
        // Left empty so that the drawing kind's own prompt is built again once the zoom command
        // ends.
        PromptCache.clear();
        return;
    }
    if (!PromptCache.isEmpty()) return;
    const int state = StructDrawState;
    if (state >= 1 && state <= 6)
        if (const auto& prompt = Hooks().Prompt[state]) prompt();
    PromptCache = main ? main->Prompt() : QString();
}

// The rubber band of the current input at the cursor.
void ForkSakuz::drawBand() {
    const int step = StructToolCode.step;
    if (step < 1) return;
    const float cx = PickCursor.x, cy = PickCursor.y;
    const float x1 = PickPointList.x[1], y1 = PickPointList.y[1];
    switch (StructToolCode.inputType) {
        case 1: band_.push_back({Figure::Line, x1, y1, cx, cy, BandColour}); break;
        case 2: band_.push_back({Figure::Box, x1, y1, cx, cy, BandColour}); break;
        case 3:
            // The line from point 1 must stay first in band_: the click that sets point 2 takes
            // the front figure over as the fixed side.
            band_.push_back({Figure::Line, x1, y1, cx, cy, BandColour});
            if (step >= 2)
                band_.push_back({Figure::Line, PickPointList.x[2], PickPointList.y[2], cx, cy, BandColour});
            break;
        case 4: {
            // The radius is the larger of the two axis distances, not the diagonal: a cursor 30
            // across and 40 down from the centre gives 40. It is kept in point 2 on every move,
            // since the click that completes the circle stores no second point.
            float r = std::fabs(cx - x1);
            const float dy = std::fabs(cy - y1);
            PickPointList.y[2] = dy;
            if (dy > r) r = dy;
            PickPointList.x[2] = r;
            if (r != 0) band_.push_back({Figure::Circle, x1, y1, r, 0, BandColour});
            break;
        }
        case 6:
            band_.push_back({Figure::Line, PickPointList.x[step], PickPointList.y[step], cx, cy, BandColour});
            break;
        default: break;
    }
    drawFigures(band_);
}

// Takes the cross-hair, band and fixed lines off the canvas by drawing them a second time in
// NotXorPen, which restores the pixels beneath. It has to run before anything permanent is drawn
// over them, and it leaves CopyPen set for that drawing.
void ForkSakuz::Croff() {
    platform::Canvas& c = canvas();
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    if (CrossHairShown == 1) {
        eraseFigures(cross_);
        CrossHairShown = 0;
    }
    eraseFigures(band_);
    eraseFigures(fixed_);
    // A polygon keeps its step, because KozoDispatch, called after this, needs it as the number of
    // points.
    if (StructToolCode.inputType != 6) StructToolCode.step = 0;
    c.SetDrawMode(platform::draw_mode::CopyPen);
}

void ForkSakuz::Picture3_MouseMove(int, int, double x, double y) {
    if (platform::CurrentPointer() == platform::Pointer::Hourglass) return;
    if (platform::CurrentPointer() != platform::Pointer::Default) platform::SetPointer(platform::Pointer::Default);
    BuildPrompt();
    platform::Canvas& c = canvas();
    const double SL = c.ScaleLeft(), ST = c.ScaleTop(), SW = c.ScaleWidth(), SH = c.ScaleHeight();
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    // Drawing in NotXorPen erases only what is really there; without the flag, a cross-hair
    // already removed would be drawn instead.
    if (CrossHairShown == 1) eraseFigures(cross_);
    // The lines in fixed_ are not touched here: they stay on the canvas between moves until Croff
    // removes them.
    eraseFigures(band_);
    const int p = SnapPitchUnits(SnapPitch, StructToolCode.code);
    // The pitch is counted from the scale's left and top edges, on which the
    // grid starts too: the lattice a plan entered in the design program lies
    // on, as both programs open at the same view and zoom by whole grid steps.
    PickCursor.x = SnapCoord(static_cast<float>(x), SL, p);
    PickCursor.y = SnapCoord(static_cast<float>(y), ST, p);
    // The cross-hair runs across the whole scale through the snapped point, so it shows where a
    // click will land rather than where the pointer is.
    cross_.push_back({Figure::Line, SL, PickCursor.y, SL + SW, PickCursor.y, CrossColour});
    cross_.push_back({Figure::Line, PickCursor.x, ST, PickCursor.x, ST + SH, CrossColour});
    drawFigures(cross_);
    drawBand();
    if (MDIKForm* main = MainForm()) {
        const Readouts r = PickReadouts(PickCursor, PickPointList, StructToolCode.step, ModuleSize);
        main->Label2[2]->setText(r.x);
        main->Label2[3]->setText(r.y);
        main->Label2[4]->setText(r.t);
    }
    CrossHairShown = 1;
}

// Takes the point from PickCursor, as the last move left it, and ignores its own coordinates. The
// input type decides how many clicks make an input; the last one clears the rubber figures and
// hands on. Any button but the left one drops an input under way, but leaves the tool selected.
void ForkSakuz::Picture3_MouseDown(int button, int, double, double) {
    if (platform::CurrentPointer() == platform::Pointer::Hourglass) return;
    ToolCode& tc = StructToolCode;
    if (button != 1) {
        if (tc.step >= 1) {
            platform::Beep();
            Croff();
            // A polygon is dropped like every other input.
            tc.step = 0;
        }
        return;
    }
    PromptCache.clear();
    const float cx = PickCursor.x, cy = PickCursor.y;
    switch (tc.inputType) {
        case 0:
            // A single-point input is complete at once: it never raises step, and its point is the
            // one in PickCursor.
            Croff();
            KozoDispatch();
            break;
        case 1:
        case 2:
        case 4:
            if (tc.step == 0) {
                PickPointList.x[1] = cx;
                PickPointList.y[1] = cy;
                tc.step = 1;
            } else if (SamePoint(cx, cy, PickPointList.x[1], PickPointList.y[1])) {
                platform::Beep();
            } else {
                // The second point is not stored in the list; for a line or box it is still in
                // PickCursor when the input is handed on.
                Croff();
                if (tc.code == ZoomToolCode) {
                    // The step is not reset after this call: the interrupted input comes back with
                    // its own step, which a reset would lose.
                    ViewChgK();
                } else {
                    KozoDispatch();
                    // Set again after the hand-on, so that the next click starts a new input
                    // whatever the dispatch left in step.
                    StructToolCode.step = 0;
                }
            }
            break;
        case 3:
            if (tc.step == 0) {
                PickPointList.x[1] = cx;
                PickPointList.y[1] = cy;
                tc.step = 1;
            } else if (tc.step == 1) {
                if (SamePoint(cx, cy, PickPointList.x[1], PickPointList.y[1])) {
                    platform::Beep();
                    break;
                }
                PickPointList.x[2] = cx;
                PickPointList.y[2] = cy;
                tc.step = 2;
                // The band's line from point 1 is now the fixed line to point 2.
                if (!band_.empty()) {
                    // The figure is already on the canvas, so it only changes lists: the next
                    // move's erasing of band_ then leaves it standing, and Croff still removes it.
                    fixed_.push_back(band_.front());
                    band_.erase(band_.begin());
                } else {
                    // With no band to take over, the line is drawn here, in the same mode that
                    // Croff uses to erase it.
                    canvas().SetDrawMode(platform::draw_mode::NotXorPen);
                    fixed_.push_back({Figure::Line, PickPointList.x[1], PickPointList.y[1], cx, cy, BandColour});
                    drawFigures({fixed_.back()});
                }
            } else {
                // The third point must differ from both earlier ones; a refused click leaves step
                // at 2 and the fixed line in place.
                if (SamePoint(cx, cy, PickPointList.x[1], PickPointList.y[1]) ||
                    SamePoint(cx, cy, PickPointList.x[2], PickPointList.y[2])) {
                    platform::Beep();
                    break;
                }
                Croff();
                KozoDispatch();
            }
            break;
        case 6: {
            // Here step is the number of points stored, so x[n] and y[n] are the last corner.
            const int n = tc.step;
            if (n == 0) {
                PickPointList.x[1] = cx;
                PickPointList.y[1] = cy;
                tc.step = 1;
            } else if (SamePoint(cx, cy, PickPointList.x[n], PickPointList.y[n])) {
                platform::Beep();
            } else if (n >= MaxPickPoints) {
                // The list holds 20 points.
                platform::Beep();
            } else {
                // The closing point is stored like the others and takes one of the 20 places, so a
                // closed polygon has at most 19 corners.
                tc.step = static_cast<int16_t>(n + 1);
                PickPointList.x[n + 1] = cx;
                PickPointList.y[n + 1] = cy;
                if (!band_.empty()) {
                    fixed_.push_back(band_.back());
                    band_.pop_back();
                }
            }
            const int m = tc.step;
            // More than two points are required, since the first point would otherwise match
            // itself. Picking (0,0), (48,0) and (0,0) closes with step 3, the closing point
            // counted.
            if (m > 2 && SamePoint(PickPointList.x[m], PickPointList.y[m], PickPointList.x[1], PickPointList.y[1])) {
                Croff();
                KozoDispatch();
            }
            break;
        }
        default: break;
    }
}

}  // namespace structure
