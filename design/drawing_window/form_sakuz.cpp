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

FormSakuz::FormSakuz(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormSakuz"));
    setWindowTitle(QStringLiteral("平面図作成"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    Picture3 = new platform::CanvasView(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setCursor(Qt::CrossCursor);
    canvas().SetBackColor(platform::QBColor(15));
    canvas().SetForeColor(platform::QBColor(0));

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    Command1 = new QPushButton(QStringLiteral("全  体"), Picture2);
    Command1->setCursor(Qt::ArrowCursor);
    Command2 = new QPushButton(QStringLiteral("拡  大"), Picture2);
    Command3 = new QPushButton(QStringLiteral("再表示"), Picture2);
    platform::PlaceTwips(Command1, 0, 0, 960, 250);
    platform::PlaceTwips(Command2, 960, 0, 960, 250);
    platform::PlaceTwips(Command3, 1920, 0, 960, 250);
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture2);
    HScroll1->setRange(0, 100);
    HScroll1->setPageStep(100);
    HScroll1->setValue(50);

    Picture4 = new QWidget(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setAutoFillBackground(true);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture4);
    VScroll1->setRange(0, 100);
    VScroll1->setPageStep(100);
    VScroll1->setValue(50);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(Picture3, &platform::CanvasView::mouseDown, this,
            [this](int b, int s, double x, double y) { Picture3_MouseDown(b, s, x, y); });
    connect(Picture3, &platform::CanvasView::mouseMove, this,
            [this](int b, int s, double x, double y) { Picture3_MouseMove(b, s, x, y); });

    // Designed size; the placement procedures re-place everything.
    platform::PlaceTwips(this, 1185, 945, 6135, 4650);
    canvasTop_ = 240;
    canvasWidth_ = 5775;
    canvasHeight_ = 4335;
    applyCanvasGeometry();
    layoutStrips();
    Form_Load();
}

FormSakuz::~FormSakuz() {
    if (OpenCanvas == 1) OpenCanvas = 0;
}

platform::Canvas& FormSakuz::canvas() { return Picture3->canvas(); }

void FormSakuz::Form_Load() {
    CloseConfirmed = 0;
    OpenCanvas = 1;
}

// ---- Geometry ------------------------------------------------------------------------

namespace {
QWidget* Frame(const QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return const_cast<QWidget*>(w);
}
}  // namespace

int FormSakuz::WindowWidthTw() const { return platform::Tw(Frame(this)->width()); }

int FormSakuz::WindowHeightTw() const { return platform::Tw(Frame(this)->height()); }

void FormSakuz::SetCanvasLeftTw(double v) {
    canvasLeft_ = v;
    applyCanvasGeometry();
}

void FormSakuz::SetCanvasTopTw(double v) {
    canvasTop_ = v;
    applyCanvasGeometry();
}

void FormSakuz::SetCanvasSizeTw(double width, double height) {
    canvasWidth_ = width;
    canvasHeight_ = height;
    applyCanvasGeometry();
}

void FormSakuz::applyCanvasGeometry() {
    const int w = std::max(1, platform::Px(static_cast<int>(std::lround(canvasWidth_))));
    const int h = std::max(1, platform::Px(static_cast<int>(std::lround(canvasHeight_))));
    Picture3->setGeometry(platform::Px(static_cast<int>(std::lround(canvasLeft_))),
                          platform::Px(static_cast<int>(std::lround(canvasTop_))), w, h);
    // A hidden view resizes its surface only when shown; the drawing needs it now.
    if (canvas().WidthPx() != w || canvas().HeightPx() != h) canvas().Resize(w, h);
    Picture2->raise();
    Picture4->raise();
}

void FormSakuz::SetStripSizesTw(int toolHeight, int rightWidth) {
    toolHeight_ = toolHeight;
    rightWidth_ = rightWidth;
    layoutStrips();
}

void FormSakuz::layoutStrips() {
    const int W = width(), H = height();
    const int top = platform::Px(toolHeight_), right = platform::Px(rightWidth_);
    Picture2->setGeometry(0, 0, W, top);
    Picture4->setGeometry(std::max(0, W - right), top, right, std::max(0, H - top));
    platform::PlaceTwips(VScroll1, 0, 0, 250, std::max(15, platform::Tw(Picture4->height()) - 40));
    platform::PlaceTwips(HScroll1, 2880, 0, std::max(15, platform::Tw(Picture2->width()) - 2920), 250);
}

void FormSakuz::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutStrips();
}

void FormSakuz::SetScrollBars(int minimum, int maximum, int value, int largeStep) {
    VScroll1->setRange(minimum, maximum);
    HScroll1->setRange(minimum, maximum);
    HScroll1->setValue(value);
    VScroll1->setValue(value);
    HScroll1->setPageStep(largeStep);
    VScroll1->setPageStep(largeStep);
}

// ---- Scroll bars -------------------------------------------------------------------------

void FormSakuz::HScroll1_Change() {
    if (ZoomScale > 0) SetCanvasLeftTw(-(canvasWidth_ / 200) * HScroll1->value());
}

void FormSakuz::VScroll1_Change() {
    if (ZoomScale > 0) SetCanvasTopTw(250 - (canvasHeight_ / 200) * VScroll1->value());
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
    platform::Canvas& c = canvas();
    c.Cls();
    c.SetDrawStyle(platform::draw_style::Dot);
    const double SL = c.ScaleLeft(), SW = c.ScaleWidth(), ST = c.ScaleTop(), SH = c.ScaleHeight();
    constexpr platform::Color grid = 0xCCCCCC;
    const int y0 = base::CInt(ST), y1 = base::CInt(ST + SH);
    for (int y = y0; y <= y1; y += 48) c.Line(SL, y, SL + SW, y, grid);
    const int x0 = base::CInt(SL), x1 = base::CInt(SL + SW);
    for (int x = x0; x <= x1; x += 48) c.Line(x, ST, x, ST + SH, grid);
    c.SetDrawStyle(platform::draw_style::Solid);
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
