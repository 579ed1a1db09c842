#include "design/drawing_window/form_sakuz.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/twips.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <cmath>

namespace design {

FormSakuz::FormSakuz(QWidget* parent) : shared::DrawingFrame(parent, 240) {
    setObjectName(QStringLiteral("FormSakuz"));
    setWindowTitle(QStringLiteral("平面図作成"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Designed size; the placement procedures re-place everything.
    platform::PlaceTwips(this, 1185, 945, 6135, 4650);
    SetCanvasSizeTw(CanvasWidthTw(), CanvasHeightTw());
    SetStripSizesTw(345, 375);
    Form_Load();
}

FormSakuz::~FormSakuz() {
    if (OpenCanvas == 1) OpenCanvas = 0;
}

void FormSakuz::Form_Load() {
    CloseConfirmed = 0;
    OpenCanvas = 1;
}

// ---- Geometry ------------------------------------------------------------------------

// ---- Scroll bars -------------------------------------------------------------------------

void FormSakuz::HScroll1_Change() {
    if (ZoomScale > 0) SetCanvasLeftTw(-(CanvasWidthTw() / 200) * HScroll1->value());
}

void FormSakuz::VScroll1_Change() {
    if (ZoomScale > 0) SetCanvasTopTw(250 - (CanvasHeightTw() / 200) * VScroll1->value());
}

// ---- Redraw ----------------------------------------------------------------------------------

void FormSakuz::RedrawByMode(RedrawColumn column) {
    switch (EditMode) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: CallRedraw(RedrawProc::PlanReDsp); break;
        case 5: CallRedraw(RedrawProc::MenReDsp); break;
        case 6: CallRedraw(DrawingKind == 9 ? RedrawProc::MenReDsp : RedrawProc::PlanReDsp); break;
        case 8:
        case 9:
            if ((column != RedrawColumn::Refresh && column != RedrawColumn::Bmp) || PlanViewShown == 1)
                CallRedraw(RedrawProc::PlanReDsp);
            break;
        case 11: CallRedraw(RedrawProc::SikiReDsp); break;
        case 12: CallRedraw(RedrawProc::HaiReDsp); break;
        case 20:
        case 21: CallRedraw(RedrawProc::DetReDsp); break;
        default: break;
    }
}

void FormSakuz::DspInit() {
    shared::DrawBackgroundGrid(canvas());
    PickState.pickStep = 0;
    CrossHairShown = 0;
    cross_.clear();
    band_.clear();
    segments_.clear();
}

void FormSakuz::ReDsp() {
    ZoomScale = 0.0f;
    ZoomFit(*this);
    RedrawByMode(RedrawColumn::Fit);
}

// ---- Buttons -----------------------------------------------------------------------------------

void FormSakuz::Command1_Click() {
    StepRestoreIfZooming();
    if (ZoomScale > 0) {
        ZoomScale = 0.0f;
        ZoomFit(*this);
        RedrawByMode(RedrawColumn::Fit);
    }
}

void FormSakuz::Command2_Click() {
    PickStateSaveForZoom();
    if (ZoomScale > 0)
        RedrawByMode(RedrawColumn::Zoom);
    else
        Croff();
    // The box pick starts afresh, whatever the interrupted pick had collected.
    PickState.subCommand = ZoomSubCommand;
    PickState.pickStyle = 2;
    PickState.pickStep = 0;
    if (MDIHForm* main = MainForm())
        main->SetSnapPitchBox(0);
    else
        SnapPitch = 0;
}

void FormSakuz::Command3_Click() {
    const platform::Pointer previous = platform::CurrentPointer();
    platform::SetPointer(platform::Pointer::Hourglass);
    setEnabled(false);
    StepRestoreIfZooming();
    RedrawByMode(RedrawColumn::Refresh);
    platform::SetPointer(previous);
    setEnabled(true);
}

// ---- Closing ------------------------------------------------------------------------------------

void FormSakuz::closeEvent(QCloseEvent* event) {
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    if (OpenCanvas == 1) OpenCanvas = 0;
    event->accept();
}

}  // namespace design
