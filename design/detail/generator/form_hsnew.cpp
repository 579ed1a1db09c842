/*
 * Holds five preview canvases in one window and draws plan lines on them in tenths of a canvas
 * unit. The constructor makes the canvases and registers the window. The floor primitives pass
 * through HsPreviewDraw, which looks the window up, and end in HsDrawOn, which picks the pen style
 * and shape from the kind. Layout must run before the drawing, as it sets the user scale and
 * clears the boxes.
 */
#include "design/detail/generator/form_hsnew.h"

#include "design/shell/mdihform.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/twips.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QPalette>

namespace design::plan_detail {

namespace {
// Not owned: the last window constructed, set back to null when that window is destroyed or its
// closing is accepted.
FormHSnew* g_window = nullptr;
}

// A main window of 15000 x 10200 twips at (0, 0) gives W = 4600 and H = 4500, so the fourth box
// starts at (510, 4560). Sizes below 1200 twips give negative boxes.
std::array<PreviewBox, 5> PreviewLayout(int widthTw, int heightTw, int leftTw, int topTw) {
    const float W = (static_cast<float>(widthTw) - 1200.0f) / 3.0f;
    const float H = (static_cast<float>(heightTw) - 1200.0f) / 2.0f;
    const float T = static_cast<float>(topTw) + 60.0f, L = static_cast<float>(leftTw) + 510.0f;
    return {{{L, T, W, H}, {W + L, T, W, H}, {2 * W + L, T, W, H}, {L, H + T, W, H}, {W + L, H + T, W, H}}};
}

FormHSnew::FormHSnew(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("平面詳細図"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
    for (size_t i = 0; i < Picture1.size(); ++i) {
        Picture1[i] = new platform::CanvasView(this);
        platform::Canvas& cv = Picture1[i]->canvas();
        cv.SetBackColor(platform::QBColor(15));
        cv.Cls();
    }
    g_window = this;
    Form_Load();
}

FormHSnew::~FormHSnew() {
    // A newer window may have registered itself since; its pointer must stay.
    if (g_window == this) g_window = nullptr;
}

void FormHSnew::Form_Load() { CloseConfirmed = 0; }

bool FormHSnew::Form_Unload() { return ConfirmClose(); }

void FormHSnew::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing a widget need not destroy it, so the pointer is cleared here as well and later
    // primitives draw nothing.
    if (g_window == this) g_window = nullptr;
}

void FormHSnew::Layout(int widthTw, int heightTw, int leftTw, int topTw) {
    const auto boxes = PreviewLayout(widthTw, heightTw, leftTw, topTw);
    for (size_t i = 0; i < Picture1.size(); ++i) {
        const PreviewBox& b = boxes[i];
        platform::PlaceTwips(Picture1[i], static_cast<int>(b.left), static_cast<int>(b.top),
                             static_cast<int>(b.width), static_cast<int>(b.height));
        // A one-pixel border of the window's grey around each box, so that
        // the five floors stand apart.
        Picture1[i]->setGeometry(Picture1[i]->geometry().adjusted(1, 1, -1, -1));
        platform::Canvas& cv = Picture1[i]->canvas();
        cv.Scale(PreviewLeft, PreviewTop, PreviewRight, PreviewBottom);
        cv.SetBackColor(platform::QBColor(15));
        cv.Cls();
    }
}

// The index counts from 0 and isn't checked here; HsPreviewDraw tests the floor before it calls.
platform::Canvas& FormHSnew::box(int index) { return Picture1[static_cast<size_t>(index)]->canvas(); }

FormHSnew* CreationWindow() { return g_window; }

void HsDrawOn(platform::Canvas& cv, int kind, int16_t v1, int16_t v2, int16_t v3, int16_t v4) {
    const platform::Color black = platform::QBColor(0);
    const double x1 = static_cast<float>(v1) / 10.0f, y1 = static_cast<float>(v2) / 10.0f;
    const double x2 = static_cast<float>(v3) / 10.0f, y2 = static_cast<float>(v4) / 10.0f;
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    if (kind >= 1000) {
        cv.SetDrawStyle(platform::draw_style::Solid);
        // For an arc v3 is the radius in tenths and v4 the start in thousandths of a radian. The
        // integer division drops the last digit of the kind: 2570 gives 257 - 100 = 157, so the
        // arc ends at 1.57.
        const double start = static_cast<float>(v4) / 1000.0f;
        const double end = static_cast<float>(kind / 10 - 100) / 100.0f;
        cv.Arc(x1, y1, x2, black, start, end, 1.0);
        return;
    }
    switch (kind) {
        case 1: cv.SetDrawStyle(platform::draw_style::Solid); cv.Line(x1, y1, x2, y2, black); break;
        case 2: cv.SetDrawStyle(platform::draw_style::Dot); cv.Line(x1, y1, x2, y2, black); break;
        case 3: cv.SetDrawStyle(platform::draw_style::DashDot); cv.Line(x1, y1, x2, y2, black); break;
        case 6: cv.SetDrawStyle(platform::draw_style::Solid); cv.Box(x1, y1, x2, y2, black); break;
        default: break;
    }
}

void HsPreviewDraw(int floor, int kind, int16_t v1, int16_t v2, int16_t v3, int16_t v4) {
    FormHSnew* w = CreationWindow();
    if (!w || floor < 1 || floor > 5) return;
    HsDrawOn(w->box(floor - 1), kind, v1, v2, v3, v4);
}

void HsLine(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2) { HsPreviewDraw(floor, 1, x1, y1, x2, y2); }
void HsLineDot(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2) { HsPreviewDraw(floor, 2, x1, y1, x2, y2); }
void HsLineDashDot(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    HsPreviewDraw(floor, 3, x1, y1, x2, y2);
}
void HsBox(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2) { HsPreviewDraw(floor, 6, x1, y1, x2, y2); }
// The start angle travels as v4 and k as the kind; a k below 1000 would not be drawn as an arc.
void HsArc(int floor, int16_t x, int16_t y, int16_t r, int16_t a, int k) { HsPreviewDraw(floor, k, x, y, r, a); }

}  // namespace design::plan_detail
