#pragma once
// The frame the design and structural programs' drawing windows share: the
// canvas Picture3, the tool strip Picture2 at the top with "全  体",
// "拡  大", "再表示" and the horizontal scroll bar, and the right strip
// Picture4 with the vertical one. The canvas may be larger than the window;
// the scroll bars then move it. Geometry is in twips.
//
// The owner's handlers are the virtual functions below; the controls are
// wired to them here.
#include <QtWidgets/QWidget>

#include <vector>

class QPushButton;
class QScrollBar;

namespace platform {
class Canvas;
class CanvasView;
}  // namespace platform

namespace shared {

class DrawingFrame : public QWidget {
    Q_OBJECT

public:
    // `canvasTop` is the canvas's designed top in twips; `canvasName` the
    // canvas's object name, as the owner's design calls it.
    DrawingFrame(QWidget* parent, int canvasTop, const char* canvasName = "Picture3");

    // ---- Controls ----
    QWidget* Picture2 = nullptr;          // tool strip (top)
    QPushButton* Command1 = nullptr;      // "全  体"
    QPushButton* Command2 = nullptr;      // "拡  大"
    QPushButton* Command3 = nullptr;      // "再表示"
    QScrollBar* HScroll1 = nullptr;
    QWidget* Picture4 = nullptr;          // right strip
    QScrollBar* VScroll1 = nullptr;
    platform::CanvasView* Picture3 = nullptr;  // the canvas

    platform::Canvas& canvas();

    // ---- Handlers of the owner ----
    virtual void Command1_Click() {}
    virtual void Command2_Click() {}
    virtual void Command3_Click() {}
    virtual void HScroll1_Change() {}
    virtual void VScroll1_Change() {}
    // Button 1 left, 2 right, 4 middle; x and y in canvas units.
    virtual void Picture3_MouseDown(int, int, double, double) {}
    virtual void Picture3_MouseMove(int, int, double, double) {}

    // ---- Geometry (twips), for the placement and zoom procedures ----
    // The window's size, of its sub-window frame when it has one.
    int WindowWidthTw() const;
    int WindowHeightTw() const;
    double CanvasLeftTw() const { return canvasLeft_; }
    double CanvasTopTw() const { return canvasTop_; }
    double CanvasWidthTw() const { return canvasWidth_; }
    double CanvasHeightTw() const { return canvasHeight_; }
    void SetCanvasLeftTw(double v);
    void SetCanvasTopTw(double v);
    void SetCanvasSizeTw(double width, double height);
    void SetCanvasTw(double left, double top, double width, double height);
    // Strip sizes: Picture2 height and Picture4 width, and the scroll bars.
    void SetStripSizesTw(int toolHeight, int rightWidth);
    // Both scroll bars at once: range, value and large step (the change
    // handlers run on a change).
    void SetScrollBars(int minimum, int maximum, int value, int largeStep);

protected:
    void resizeEvent(QResizeEvent* event) override;

    // A figure drawn in the not-xor pen (cross-hair, rubber band), kept so
    // that it is taken off exactly as it was drawn.
    struct Figure {
        enum Kind { Line, Box, Circle } kind;
        double a, b, c, d;  // line/box: two corners; circle: centre, radius
        int color;
    };
    void drawFigures(const std::vector<Figure>& figures);
    // Draws the figures again (taking them off) and forgets them.
    void eraseFigures(std::vector<Figure>& figures);

private:
    void applyCanvasGeometry();
    void layoutStrips();

    double canvasLeft_ = 0, canvasTop_ = 0, canvasWidth_ = 0, canvasHeight_ = 0;
    int toolHeight_ = 345, rightWidth_ = 375;
};

// The drawing windows' background: clears the canvas and draws the dotted
// grey grid every 48 units over the canvas's scale, then back to solid lines.
void DrawBackgroundGrid(platform::Canvas& c);

}  // namespace shared
