/*
 * A drawing window with a canvas (Picture3), a tool strip across the top with three buttons and
 * the horizontal bar (Picture2), and a strip at the right with the vertical bar (Picture4).
 * Positions are kept in twips and turned into pixels in two places: applyCanvasGeometry for the
 * canvas and layoutStrips for the strips. Buttons, bars and canvas mouse events are passed on to
 * handler methods of the window. Figures are drawn on the canvas and taken off by drawing them
 * again.
 */
#include "shared/view/drawing_frame.h"

#include "base/numbers.h"
#include "platform/canvas.h"
#include "platform/twips.h"

#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace shared {

namespace {

QScrollBar* MiddleScrollBar(Qt::Orientation orientation, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setRange(0, 100);
    bar->setPageStep(100);
    bar->setValue(50);
    return bar;
}

// Inside an MDI area the sub-window carries the title bar and border, so its size is the one that
// counts; elsewhere the widget itself is measured.
const QWidget* Frame(const QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

}  // namespace

DrawingFrame::DrawingFrame(QWidget* parent, int canvasTop, const char* canvasName) : QWidget(parent) {
    Picture3 = new platform::CanvasView(this);
    Picture3->setObjectName(QString::fromLatin1(canvasName));
    Picture3->setCursor(Qt::CrossCursor);
    canvas().SetBackColor(platform::QBColor(15));
    canvas().SetForeColor(platform::QBColor(0));

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    Command1 = new QPushButton(QStringLiteral("全  体"), Picture2);
    Command2 = new QPushButton(QStringLiteral("拡  大"), Picture2);
    Command3 = new QPushButton(QStringLiteral("再表示"), Picture2);
    for (QPushButton* b : {Command1, Command2, Command3}) b->setCursor(Qt::ArrowCursor);
    platform::PlaceTwips(Command1, 0, 0, 960, 250);
    platform::PlaceTwips(Command2, 960, 0, 960, 250);
    platform::PlaceTwips(Command3, 1920, 0, 960, 250);
    HScroll1 = MiddleScrollBar(Qt::Horizontal, Picture2);

    Picture4 = new QWidget(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setAutoFillBackground(true);
    VScroll1 = MiddleScrollBar(Qt::Vertical, Picture4);

    // Connected after the bars were given their starting value of 50, so building the window does
    // not set off the scroll handlers.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(Picture3, &platform::CanvasView::mouseDown, this,
            [this](int b, int s, double x, double y) { Picture3_MouseDown(b, s, x, y); });
    connect(Picture3, &platform::CanvasView::mouseMove, this,
            [this](int b, int s, double x, double y) { Picture3_MouseMove(b, s, x, y); });

    // These are only stored: the canvas takes its place at the first call of one of the
    // SetCanvas...Tw methods.
    canvasTop_ = canvasTop;
    canvasWidth_ = 5775;
    canvasHeight_ = 4335;
}

platform::Canvas& DrawingFrame::canvas() { return Picture3->canvas(); }

int DrawingFrame::WindowWidthTw() const { return platform::Tw(Frame(this)->width()); }

int DrawingFrame::WindowHeightTw() const { return platform::Tw(Frame(this)->height()); }

void DrawingFrame::SetCanvasLeftTw(double v) {
    canvasLeft_ = v;
    applyCanvasGeometry();
}

void DrawingFrame::SetCanvasTopTw(double v) {
    canvasTop_ = v;
    applyCanvasGeometry();
}

void DrawingFrame::SetCanvasSizeTw(double width, double height) {
    canvasWidth_ = width;
    canvasHeight_ = height;
    applyCanvasGeometry();
}

// Stores all four values before applying them, so the view moves and resizes once, where separate
// setters would pass through in-between sizes.
void DrawingFrame::SetCanvasTw(double left, double top, double width, double height) {
    canvasLeft_ = left;
    canvasTop_ = top;
    canvasWidth_ = width;
    canvasHeight_ = height;
    applyCanvasGeometry();
}

void DrawingFrame::applyCanvasGeometry() {
    // Rounded to a whole twip, then to pixels, and never below 1, so the surface is never empty.
    // Where a pixel is 15 twips, the starting 5775 by 4335 gives 385 by 289 pixels.
    const int w = std::max(1, platform::Px(static_cast<int>(std::lround(canvasWidth_))));
    const int h = std::max(1, platform::Px(static_cast<int>(std::lround(canvasHeight_))));
    Picture3->setGeometry(platform::Px(static_cast<int>(std::lround(canvasLeft_))),
                          platform::Px(static_cast<int>(std::lround(canvasTop_))), w, h);
    // A hidden view resizes its surface only when shown; the drawing needs it now.
    if (canvas().WidthPx() != w || canvas().HeightPx() != h) canvas().Resize(w, h);
    // The canvas may reach under the strips; raising them keeps the buttons and bars visible and
    // usable.
    Picture2->raise();
    Picture4->raise();
}

void DrawingFrame::SetStripSizesTw(int toolHeight, int rightWidth) {
    toolHeight_ = toolHeight;
    rightWidth_ = rightWidth;
    // New strip sizes cause no resize event of the window, so the layout is redone here.
    layoutStrips();
}

void DrawingFrame::layoutStrips() {
    const int W = width(), H = height();
    const int top = platform::Px(toolHeight_), right = platform::Px(rightWidth_);
    Picture2->setGeometry(0, 0, W, top);
    // The limits at 0 hold for a window smaller than its strips, where the differences would turn
    // negative.
    Picture4->setGeometry(std::max(0, W - right), top, right, std::max(0, H - top));
    // Reads the strip's new height, so it must come after the setGeometry calls. The bar stops 40
    // twips short of the strip's end: 6000 gives 5960. The floor of 15 keeps some length in a tiny
    // window.
    platform::PlaceTwips(VScroll1, 0, 0, 250, std::max(15, platform::Tw(Picture4->height()) - 40));
    // Begins at 2880, right after the three buttons of 960, and also ends 40 short: a strip of
    // 12000 gives 12000 - 2920 = 9080, ending at 11960. Wider buttons need both numbers changed.
    platform::PlaceTwips(HScroll1, 2880, 0, std::max(15, platform::Tw(Picture2->width()) - 2920), 250);
}

void DrawingFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the strips follow the window; the canvas keeps the size last given to it.
    layoutStrips();
}

void DrawingFrame::drawFigures(const std::vector<Figure>& figures) {
    platform::Canvas& c = canvas();
    for (const Figure& f : figures) {
        const platform::Color color = platform::QBColor(f.color);
        switch (f.kind) {
            case Figure::Line: c.Line(f.a, f.b, f.c, f.d, color); break;
            case Figure::Box: c.Box(f.a, f.b, f.c, f.d, color); break;
            // A circle takes three of the four numbers; `d` is not used.
            case Figure::Circle: c.Circle(f.a, f.b, f.c, color); break;
        }
    }
}

void DrawingFrame::SetScrollBars(int minimum, int maximum, int value, int largeStep) {
    // The range comes first because a bar limits its value to the range in force. Each call that
    // moves a value runs the scroll handler at once: from 50, a range of 0..20 fires at 20, and a
    // value of 10 fires again. While HScroll1 is being set, VScroll1 may still hold an older
    // value, so the handlers must cope with that.
    VScroll1->setRange(minimum, maximum);
    HScroll1->setRange(minimum, maximum);
    HScroll1->setValue(value);
    VScroll1->setValue(value);
    HScroll1->setPageStep(largeStep);
    VScroll1->setPageStep(largeStep);
}

void DrawingFrame::eraseFigures(std::vector<Figure>& figures) {
    // A second drawing removes the figures only in a draw mode where it cancels the first, such as
    // xor: 5 ^ 3 = 6, then 6 ^ 3 = 5. The mode is not set here, so it must be on for both passes,
    // with the same scale. The list is emptied afterwards because a further pass would bring the
    // figures back.
    drawFigures(figures);
    figures.clear();
}

// Wipes the canvas before drawing, so it has to run ahead of the drawing's own lines. It leaves
// the style at Solid, whatever was set before.
void DrawBackgroundGrid(platform::Canvas& c) {
    c.Cls();
    c.SetDrawStyle(platform::draw_style::Dot);
    const double SL = c.ScaleLeft(), SW = c.ScaleWidth(), ST = c.ScaleTop(), SH = c.ScaleHeight();
    constexpr platform::Color grid = 0xCCCCCC;
    const int y0 = base::CInt(ST), y1 = base::CInt(ST + SH);
    // Lines are counted from the visible edge, not from multiples of 48: a top of 100 and a height
    // of 200 give 100, 148, 196, 244 and 292. A scale with a negative height gets no horizontal
    // lines, as y1 then lies below y0.
    for (int y = y0; y <= y1; y += 48) c.Line(SL, y, SL + SW, y, grid);
    const int x0 = base::CInt(SL), x1 = base::CInt(SL + SW);
    for (int x = x0; x <= x1; x += 48) c.Line(x, ST, x, ST + SH, grid);
    c.SetDrawStyle(platform::draw_style::Solid);
}

}  // namespace shared
