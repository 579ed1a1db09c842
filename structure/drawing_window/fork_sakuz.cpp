/*
 * Runs the plan drawing window of the structural program: opening, zooming, scrolling, redrawing,
 * picture export and closing. ZoomScale is the state the views share: 0 is the whole view, where
 * scrolling has no effect, and a positive value is an enlarged canvas. A change of view sets the
 * canvas size and position, then the scale, then calls DspInit for the grid and KindRedraw for the
 * drawing. KindRedraw reaches the current drawing kind through a hook, so this window knows
 * nothing of what is drawn.
 */
#include "structure/drawing_window/fork_sakuz.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "shared/env_settings.h"
#include "shared/view/bmp_handover.h"
#include "shared/view/zoom_box.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <utility>

namespace structure {

namespace {

ForkSakuz* g_window = nullptr;

// Shows the hourglass and disables the window; put back by done().
class ViewChange {
public:
    explicit ViewChange(QWidget& w) : w_(w), previous_(platform::CurrentPointer()) {
        platform::SetPointer(platform::Pointer::Hourglass);
        w_.setEnabled(false);
    }
    ~ViewChange() { done(); }
    void done() {
        // The flag lets the restore happen once, so a pointer set after an explicit call is not
        // overwritten by the destructor.
        if (isDone_) return;
        isDone_ = true;
        platform::SetPointer(previous_);
        w_.setEnabled(true);
    }

private:
    QWidget& w_;
    platform::Pointer previous_;
    bool isDone_ = false;
};

// The widget to place, show and delete: the MDI subwindow around the form, or the form itself when
// no main window hosts it.
QWidget* Frame(const QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return const_cast<QWidget*>(w);
}

}  // namespace

ForkSakuz* SakuzWindow() { return g_window; }

ForkSakuz::ForkSakuz(QWidget* parent) : shared::DrawingFrame(parent, 250) {
    g_window = this;
    setObjectName(QStringLiteral("ForkSakuz"));
    setWindowTitle(QStringLiteral("平面図作成"));

    platform::PlaceTwips(this, 0, 0, 6135, 4650);
    SetCanvasSizeTw(CanvasWidthTw(), CanvasHeightTw());
    SetStripSizesTw(345, 375);
    Form_Load();
}

// SakuzClose clears g_window before the deferred deletion, so a new window may already be open
// when this runs. The old one must then leave g_window and DrawWinOpen alone.
ForkSakuz::~ForkSakuz() {
    if (g_window != this) return;
    g_window = nullptr;
    DrawWinOpen = 0;
}

void ForkSakuz::Form_Load() {
    DrawWinOpen = 1;
    ExitConfirmed = 0;
}

// One step is 1/200 of the canvas, so the range 0 to 100 covers half of it. With a canvas 12000
// twips wide, value 50 puts the left edge at -3000.
void ForkSakuz::HScroll1_Change() {
    if (ZoomScale > 0) SetCanvasLeftTw(-(CanvasWidthTw() / 200) * HScroll1->value());
}

// The offset 250 keeps the top of the canvas below the button strip at value 0.
void ForkSakuz::VScroll1_Change() {
    if (ZoomScale > 0) SetCanvasTopTw(250 - (CanvasHeightTw() / 200) * VScroll1->value());
}

// ---- Views ----

void ForkSakuz::KindRedraw() {
    const int state = StructDrawState;
    // The check keeps the hook index within the drawing kinds 1 to 6; a kind with an empty hook
    // draws nothing.
    if (state < 1 || state > 6) return;
    // A failure of the redraw goes to the reporter here and goes no further.
    if (const auto& redraw = Hooks().ReDraw[state]) {
        base::Trap trap;
        trap.step([&] { redraw(); });
    }
}

// ZoomScale goes to 0 first, so that the scroll handlers leave the canvas alone while the bars are
// reset. Nothing is drawn here; the callers follow with DspInit and KindRedraw.
void ForkSakuz::WholeView() {
    ViewChange change(*this);
    base::Trap trap;
    ZoomScale = 0.0f;
    const int F = WindowWidthTw();
    if (!trap.step([&] { SetCanvasSizeTw(shared::FittedCanvasWidthTw(F), shared::FittedCanvasHeightTw(F)); }))
        return;
    if (!trap.step([&] {
            SetCanvasTopTw(0);
            SetCanvasLeftTw(0);
        }))
        return;
    if (!trap.step([&] {
            VScroll1->setRange(0, 0);
            HScroll1->setRange(0, 0);
            HScroll1->setValue(0);
            VScroll1->setValue(0);
        }))
        return;
    const shared::CanvasBox& v = shared::OpeningView;
    trap.step([&] { canvas().Scale(v.left, v.top, v.right, v.bottom); });
}

// Sets up the enlarged opening view without drawing it. For a window 10300 twips wide the canvas
// is worked out from 20000 by 14000. The offset of a quarter of the width equals what
// HScroll1_Change gives at the middle value, w / 200 * 50, so the first scroll does not jump.
void ForkSakuz::ScaleSet() {
    ViewChange change(*this);
    base::Trap trap;
    const int F = WindowWidthTw();
    if (!trap.step([&] {
            ZoomScale = 2.0f;
            const int w = shared::Multiple48((F - 300) * 2.0);
            const int h = shared::Multiple48((F - 300) * 2.0 * 0.7);
            SetCanvasSizeTw(w, h);
            // Where the scroll bars' middle puts it: below the button strip,
            // so that the strip hides no more of the top than of the bottom.
            SetCanvasTopTw(250 - h / 4.0);
            SetCanvasLeftTw(-w / 4.0);
        }))
        return;
    if (!trap.step([&] {
            SetScrollBars(0, 100, 50, 100);
        }))
        return;
    const shared::CanvasBox& v = shared::OpeningView;
    trap.step([&] { canvas().Scale(v.left, v.top, v.right, v.bottom); });
}

void ForkSakuz::ViewChgK() {
    // Pointer, window and the interrupted input come back on every way out,
    // also when the user leaves from the error dialog.
    ViewChange change(*this);
    // Declared after the view change, so it is destroyed first: the input is restored while the
    // window is still disabled, and after DspInit has set the tool step to 0.
    struct Restore {
        bool armed = true;
        ~Restore() {
            if (armed) StepRestore();
        }
    } restore;
    base::Trap trap;
    bool wasWhole = false;
    shared::ZoomResult zoom;
    if (!trap.step([&] {
            // Corners in order; the exchange writes point 1 and the cursor.
            if (PickPointList.x[1] > PickCursor.x) std::swap(PickPointList.x[1], PickCursor.x);
            if (PickPointList.y[1] > PickCursor.y) std::swap(PickPointList.y[1], PickCursor.y);
            // Read before ZoomScale is overwritten, since 0 is the sign that the canvas still has
            // its whole-view size.
            wasWhole = ZoomScale == 0.0f;
            ZoomScale = 2.0f;
            const platform::Canvas& c = canvas();
            // Taken before the canvas may be doubled; doubling both sides leaves the ratio as it
            // is.
            const double ratio = CanvasWidthTw() / CanvasHeightTw();
            zoom = shared::ComputeZoomBox(shared::ZoomWindowKind::Structural, PickPointList.x[1], PickPointList.y[1],
                                          PickCursor.x, PickCursor.y, c.ScaleLeft(), c.ScaleTop(), ratio,
                                          shared::OpeningView);
            // 1 is still above 0, so scrolling goes on working and the next zoom does not double
            // the canvas again.
            if (zoom.atLimits) ZoomScale = 1.0f;
        }))
        return;
    if (!trap.step([&] {
            // The canvas grows just once, on leaving the whole view; a further zoom changes the
            // scale and position alone.
            if (wasWhole) SetCanvasSizeTw(CanvasWidthTw() * 2, CanvasHeightTw() * 2);
        }))
        return;
    if (!trap.step([&] {
            SetScrollBars(0, 100, 50, 100);
            // Where the scroll bars' middle puts it, below the button strip,
            // as the opening view (the strip hid the top of the zoomed part,
            // and the first scroll moved the view by the strip's height).
            SetCanvasTopTw(250 - (CanvasHeightTw() / 200) * VScroll1->value());
            SetCanvasLeftTw(-(CanvasWidthTw() / 200) * HScroll1->value());
        }))
        return;
    if (!trap.step([&] { canvas().Scale(zoom.box.left, zoom.box.top, zoom.box.right, zoom.box.bottom); })) return;
    trap.step([&] {
        canvas().SetDrawMode(platform::draw_mode::CopyPen);
        DspInit();
        KindRedraw();
    });
}

// Starts a fresh picture, so KindRedraw has to follow. The tool step falls back to 0, and the
// records of the cross hair and the other temporary shapes go with the old picture. A caller that
// wants to keep the input in progress must save it beforehand.
void ForkSakuz::DspInit() {
    shared::DrawBackgroundGrid(canvas());
    StructToolCode.step = 0;
    CrossHairShown = 0;
    cross_.clear();
    band_.clear();
    fixed_.clear();
}

void ForkSakuz::ReDsp() {
    ZoomScale = 0.0f;
    WholeView();
    canvas().SetDrawMode(platform::draw_mode::CopyPen);
    DspInit();
    KindRedraw();
}

// Ends a zoom pick in progress, then goes back to the whole view. When ZoomScale is already 0,
// nothing is redrawn.
void ForkSakuz::Command1_Click() {
    if (StructToolCode.code == ZoomToolCode) StepRestore();
    if (ZoomScale > 0) {
        ZoomScale = 0.0f;
        WholeView();
        canvas().SetDrawMode(platform::draw_mode::CopyPen);
        DspInit();
        KindRedraw();
    }
}

void ForkSakuz::Command2_Click() {
    // Must come first: DspInit resets the step, and the lines below replace the tool code of the
    // interrupted input.
    SavePickForZoom();
    if (ZoomScale > 0) {
        canvas().SetDrawMode(platform::draw_mode::CopyPen);
        DspInit();
        KindRedraw();
    } else {
        Croff();
    }
    StructToolCode.code = ZoomToolCode;
    StructToolCode.inputType = 2;
    StructToolCode.step = 0;
}

// Redraws in the present view; canvas size, position and ZoomScale stay as they are.
void ForkSakuz::Command3_Click() {
    ViewChange change(*this);
    if (StructToolCode.code == ZoomToolCode) StepRestore();
    canvas().SetDrawMode(platform::draw_mode::CopyPen);
    DspInit();
    KindRedraw();
}

// ---- Bitmap hand-over ----

void ForkSakuz::PACALL(const QString& path) { shared::PaintLaunch(path, shared::PaintEditor::Structural); }

// Draws the picture on the window's own canvas, resized and rescaled for the export, saves it and
// puts the view back before the editor starts.
void ForkSakuz::BmpSaku() {
    base::Trap trap;
    QString path;
    if (!trap.step([&] {
            const shared::EnvSettings env = shared::ReadEnvSettings();
            path = shared::BmpSakuPath(env[shared::env::BmpFolder], DataFolder());
        }))
        return;
    platform::Beep();
    const auto answer = platform::MsgBox(QStringLiteral("ＢＭＰファィルを編集しますか。\r\n"),
                                         platform::MsgButtons::YesNo, platform::MsgIcon::None, 1,
                                         QStringLiteral("ＢＭＰファイル編集"));
    if (answer != platform::MsgResult::Yes) return;
    platform::SetPointer(platform::Pointer::Hourglass);
    platform::Canvas& c = canvas();
    const double oldLeft = CanvasLeftTw(), oldTop = CanvasTopTw(), oldWidth = CanvasWidthTw(), oldHeight = CanvasHeightTw();
    const double SL = c.ScaleLeft(), ST = c.ScaleTop(), SW = c.ScaleWidth(), SH = c.ScaleHeight();
    trap.step([&] {
        const int F = WindowWidthTw();
        const double newWidth = shared::FittedCanvasWidthTw(F), newHeight = shared::FittedCanvasHeightTw(F);
        SetCanvasSizeTw(newWidth, newHeight);
        SetCanvasTopTw(0);
        SetCanvasLeftTw(0);
        const shared::CanvasBox v =
            shared::PictureExportView(oldLeft, oldTop, oldWidth, oldHeight, SL, ST, SW, SH, newWidth, newHeight);
        c.Scale(v.left, v.top, v.right, v.bottom);
    });
    bool saved = false;
    // A failed step stops the export only if the user chose to leave; saved turns true after the
    // write alone, so a failed write never starts the editor.
    if (!trap.left()) trap.step([&] {
            DspInit();
            KindRedraw();
        });
    if (!trap.left()) trap.step([&] {
            base::WriteFileAtomic(path, shared::BmpBytes(c.image()));
            saved = true;
        });
    // The view as it was, on every way out, so the window never stays on the
    // picture's size and scale.
    base::Trap restore;
    restore.step([&] {
        SetCanvasSizeTw(oldWidth, oldHeight);
        SetCanvasLeftTw(oldLeft);
        SetCanvasTopTw(oldTop);
        // Scale takes corners, not sizes: left 100 and width 400 give right 500.
        c.Scale(SL, ST, SL + SW, ST + SH);
    });
    restore.step([&] {
        DspInit();
        KindRedraw();
    });
    platform::SetPointer(platform::Pointer::Default);
    if (!saved || trap.left()) return;
    // An absolute path does not depend on the working folder of the program that receives it.
    PACALL(QFileInfo(path).absoluteFilePath());
}

// ---- Closing ----

void ForkSakuz::closeEvent(QCloseEvent* event) {
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    // Cleared as soon as the close is accepted; g_window stays set until the destructor runs.
    DrawWinOpen = 0;
    event->accept();
}

// ---- Loading ----

ForkSakuz* SakuzOpen() {
    // An open window is reused: it is placed and scaled again instead of a second one being made.
    ForkSakuz* form = g_window;
    MDIKForm* main = MainForm();
    if (!form) {
        form = new ForkSakuz;
        if (main) {
            QMdiSubWindow* sub = main->MdiArea()->addSubWindow(form, Qt::FramelessWindowHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    ZoomScale = 0.0f;
    if (main) {
        // A main window of 12000 by 9000 twips gives 10220 by 7410; the lower limit of 1500 keeps
        // the size usable when the main window is very small.
        const int W = platform::Tw(main->width()), H = platform::Tw(main->height());
        platform::PlaceTwips(Frame(form), 1590, 0, std::max(1500, W - 1780), std::max(1500, H - 1590));
    }
    form->SetStripSizesTw(300, 300);
    // Has to follow the placing, because it works out the canvas from the window's width.
    form->ScaleSet();
    Frame(form)->show();
    form->show();
    // The constructor has done this for a new window; a reused one needs its flags set again.
    form->Form_Load();
    return form;
}

// Closes without asking, as closeEvent and its ConfirmClose are not involved. The globals are
// cleared at once, so SakuzWindow returns null even while a hosted window still waits for the
// event loop to delete it.
void SakuzClose() {
    ForkSakuz* form = g_window;
    if (!form) return;
    QWidget* frame = Frame(form);
    g_window = nullptr;
    DrawWinOpen = 0;
    frame->hide();
    if (frame != form)
        frame->deleteLater();
    else
        delete form;
}

}  // namespace structure
