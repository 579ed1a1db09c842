#pragma once
// FormHSnew "平面詳細図": the creation window of a new plan detail, with one
// preview box per floor, and the primitives that draw a work-file line on
// the preview of a floor.
#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>

namespace platform {
class Canvas;
class CanvasView;
}  // namespace platform

namespace design::plan_detail {

// Every box's user scale: (-568, -369)-(1640, 1070), 23 modules wide.
inline constexpr double PreviewLeft = -568, PreviewTop = -369, PreviewRight = 1640, PreviewBottom = 1070;

// Where the five boxes lie, in twips, from the main window's size and
// position: W = (width - 1200) / 3, H = (height - 1200) / 2, three boxes on
// the upper row and two below, from (left + 510, top + 60).
struct PreviewBox {
    float left = 0, top = 0, width = 0, height = 0;
};
std::array<PreviewBox, 5> PreviewLayout(int widthTw, int heightTw, int leftTw, int topTw);

class FormHSnew : public QWidget {
    Q_OBJECT
public:
    explicit FormHSnew(QWidget* parent = nullptr);
    ~FormHSnew() override;

    std::array<platform::CanvasView*, 5> Picture1{};

    void Form_Load();
    // The close question while CloseConfirmed is 0; false cancels the closing.
    bool Form_Unload();
    // Places and scales the boxes from the main window (HsNewInit).
    void Layout(int widthTw, int heightTw, int leftTw, int topTw);
    platform::Canvas& box(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The open creation window, or null.
FormHSnew* CreationWindow();

// The preview primitives, on the box of `floor` (1 to 5; nothing without the
// window). Coordinates are PlanCoord tenths, drawn divided by 10 in black.
void HsLine(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void HsLineDot(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void HsLineDashDot(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void HsBox(int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Arc of centre (x, y) and radius r from a / 1000 radians to (k \ 10 - 100) / 100.
void HsArc(int floor, int16_t x, int16_t y, int16_t r, int16_t a, int k);
// The primitive of a work-file kind: 1, 2, 3, 6 or an arc (1000 and more).
void HsPreviewDraw(int floor, int kind, int16_t v1, int16_t v2, int16_t v3, int16_t v4);
// The same on a given canvas (the window's box or a test's canvas).
void HsDrawOn(platform::Canvas& cv, int kind, int16_t v1, int16_t v2, int16_t v3, int16_t v4);

}  // namespace design::plan_detail
