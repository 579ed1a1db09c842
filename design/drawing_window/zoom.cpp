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

long long Nearest(double v) { return static_cast<long long>(std::nearbyint(v)); }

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

int Multiple48(double twips) { return static_cast<int>(48 * (Nearest(twips) / 48)); }

int FittedCanvasWidthTw(int windowWidthTw) { return Multiple48(windowWidthTw - 300); }

int FittedCanvasHeightTw(int windowWidthTw) { return Multiple48((windowWidthTw - 300) * 0.7); }

double GridSnap(double v, double origin, double k) {
    return origin + 48.0 * static_cast<double>(Nearest(v - origin + k) / 48);
}

CanvasBox PlanFittedView(int editMode) {
    if (editMode == 21) return {-352, -105, 944, 807};
    return OpeningView;
}

CanvasBox PlanZoomLimits(int editMode) {
    if (editMode == 21) return {-352, -105, 944, 759};
    return OpeningView;
}

ZoomResult ComputeZoomBox(ZoomWindowKind kind, float px, float py, float cx, float cy, double left,
                          double top, double ratio, const CanvasBox& limits) {
    // Upper-left corner first.
    if (px > cx) std::swap(px, cx);
    if (py > cy) std::swap(py, cy);
    // Narrower than tall: square.
    if (cx - px < cy - py) cx = px + (cy - py);
    double x1 = GridSnap(px, left, -2);
    double y1 = GridSnap(py, top, 47);
    double x2 = GridSnap(cx, left, kind == ZoomWindowKind::Plan ? 49 : -2);
    double y2 = GridSnap(cy, top, 47);
    // Enlarge, keeping the canvas proportions.
    if (y2 - y1 > x2 - x1) {
        if (y2 - y1 < 48) y2 += 48;
        const double h = y2 - y1;
        y1 -= h / 2;
        y2 += h / 2;
        x1 -= h / 2;
        x2 = x1 + (y2 - y1) * ratio;
    } else {
        if (x2 - x1 < 144) x2 = x1 + 144;
        const double w = x2 - x1;
        x1 -= w / 2;
        x2 += w / 2;
        y1 -= w / 2;
        y2 = y1 + (x2 - x1) / ratio;
    }
    // Top-left corner up to the grid.
    const double dx = GridSnap(x1, left, 47) - x1;
    x1 += dx;
    x2 += dx;
    const double dy = GridSnap(y1, top, 47) - y1;
    y1 += dy;
    y2 += dy;
    ZoomResult r;
    const double L = limits.left, T = limits.top, R = limits.right, B = limits.bottom;
    if (x2 - x1 >= R - L || y2 - y1 >= B - T) {
        r.box = limits;
        r.atLimits = true;
        return r;
    }
    if (x1 < L) {
        x2 += L - x1;
        x1 = L;
    } else if (x2 > R) {
        x1 -= x2 - R;
        x2 = R;
    }
    if (y1 < T) {
        y2 += T - y1;
        y1 = T;
    } else if (y2 > B) {
        y1 -= y2 - B;
        y2 = B;
    }
    r.box = {x1, y1, x2, y2};
    return r;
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
        form.SetCanvasTopTw(-h / 4.0);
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
        form.SetCanvasTopTw(-(form.CanvasHeightTw() / 200) * 50);
        form.SetCanvasLeftTw(-(form.CanvasWidthTw() / 200) * 50);
    });
    trap.step([&] { form.canvas().Scale(zoom.box.left, zoom.box.top, zoom.box.right, zoom.box.bottom); });
    trap.step([&] { form.RedrawByMode(FormSakuz::RedrawColumn::Fit); });
    trap.step([&] { StepRestore(); });
    if (trap.left()) return;
    change.done();
}

}  // namespace design
