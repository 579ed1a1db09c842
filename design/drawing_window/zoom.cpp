#include "design/drawing_window/zoom.h"

#include "base/run_error.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"

#include <QtWidgets/QMdiSubWindow>

#include <cmath>
#include <utility>

namespace design {

namespace {

// Shows the hourglass and disables the window; put back by done().
class ViewChange {
public:
    explicit ViewChange(FormSakuz& form) : form_(form), previous_(platform::CurrentPointer()) {
        platform::SetPointer(platform::Pointer::Hourglass);
        form_.setEnabled(false);
    }
    void done() {
        platform::SetPointer(previous_);
        form_.setEnabled(true);
    }

private:
    FormSakuz& form_;
    platform::Pointer previous_;
};

}  // namespace

CanvasBox PlanFittedView(int editMode) {
    if (editMode == 21) return {-352, -105, 944, 807};
    return OpeningView;
}

CanvasBox PlanZoomLimits(int editMode) {
    if (editMode == 21) return {-352, -105, 944, 759};
    return OpeningView;
}

FormSakuz* SakuzWindow() { return qobject_cast<FormSakuz*>(FindWindow(QStringLiteral("FormSakuz"))); }

void SakuzOpen() {
    auto* form = qobject_cast<FormSakuz*>(LoadWindow(QStringLiteral("FormSakuz")));
    if (!form) return;
    SakuzOpen(*form);
}

void SakuzOpen(FormSakuz& form) {
    ZoomScale = 0.0f;
    if (MDIHForm* main = MainForm()) {
        // A borderless child window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) {
            if (!(sub->windowFlags() & Qt::FramelessWindowHint))
                sub->setWindowFlags(sub->windowFlags() | Qt::FramelessWindowHint);
        }
        main->PlaceChildTwips(&form, 1590, 0, main->FrameWidthTw() - 1780, main->FrameHeightTw() - 1590);
    }
    form.SetStripSizesTw(300, 300);
    ScaleSet(form);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) sub->show();
    form.show();
}

void ScaleSet(FormSakuz& form) {
    ViewChange change(form);
    base::Trap trap;
    const int F = form.WindowWidthTw();
    trap.step([&] {
        ZoomScale = 2.0f;
        const int w = Multiple48((F - 300) * 2.0);
        const int h = Multiple48((F - 300) * 2.0 * 0.7);
        form.SetCanvasSizeTw(w, h);
        // Where the scroll bars' middle puts it: below the button strip, so
        // that the strip hides no more of the top than of the bottom (a text
        // at the top of a plan showed only its lower half on a small screen).
        form.SetCanvasTopTw(250 - h / 4.0);
        form.SetCanvasLeftTw(-w / 4.0);
    });
    trap.step([&] { form.SetScrollBars(0, 100, 50, 100); });
    trap.step([&] {
        const CanvasBox& v = OpeningView;
        form.canvas().Scale(v.left, v.top, v.right, v.bottom);
    });
    if (trap.left()) return;
    change.done();
}

void ZoomFit(FormSakuz& form) {
    ViewChange change(form);
    base::Trap trap;
    ZoomScale = 0.0f;
    const int F = form.WindowWidthTw();
    trap.step([&] {
        form.SetCanvasSizeTw(FittedCanvasWidthTw(F), FittedCanvasHeightTw(F));
        form.SetCanvasTopTw(250);
        form.SetCanvasLeftTw(0);
    });
    trap.step([&] { form.SetScrollBars(0, 0, 0, 100); });
    trap.step([&] {
        const CanvasBox v = PlanFittedView(EditMode);
        form.canvas().Scale(v.left, v.top, v.right, v.bottom);
    });
    if (trap.left()) return;
    change.done();
}

void ZoomWin(FormSakuz& form) {
    ViewChange change(form);
    base::Trap trap;
    bool wasFitted = false;
    ZoomResult zoom;
    trap.step([&] {
        wasFitted = ZoomScale == 0.0f;
        ZoomScale = 2.0f;
        const platform::Canvas& c = form.canvas();
        const double ratio = form.CanvasWidthTw() / form.CanvasHeightTw();
        zoom = ComputeZoomBox(ZoomWindowKind::Plan, PickState.x[1], PickState.y[1], CursorPos.x, CursorPos.y,
                              c.ScaleLeft(), c.ScaleTop(), ratio, PlanZoomLimits(EditMode));
        if (zoom.atLimits) ZoomScale = 1.0f;
    });
    trap.step([&] {
        if (wasFitted) form.SetCanvasSizeTw(form.CanvasWidthTw() * 2, form.CanvasHeightTw() * 2);
    });
    trap.step([&] {
        form.SetScrollBars(0, 100, 50, 100);
        // Where the scroll bars' middle puts it, below the button strip, as
        // the opening view (the strip hid the top of the zoomed part, and the
        // first scroll moved the view by the strip's height).
        form.SetCanvasTopTw(250 - (form.CanvasHeightTw() / 200) * 50);
        form.SetCanvasLeftTw(-(form.CanvasWidthTw() / 200) * 50);
    });
    trap.step([&] { form.canvas().Scale(zoom.box.left, zoom.box.top, zoom.box.right, zoom.box.bottom); });
    trap.step([&] { form.RedrawByMode(FormSakuz::RedrawColumn::Fit); });
    trap.step([&] { StepRestore(); });
    if (trap.left()) return;
    change.done();
}

}  // namespace design
