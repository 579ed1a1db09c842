#pragma once
// FormSakuz: the 2-D drawing window of the design program. Plan input and
// every generated 2-D drawing draw on its canvas Picture3 and take their
// picks from it.
//
// The canvas may be larger than the window; it is then moved under the window
// by the two scroll bars. Its coordinate system is set by the placement and
// zoom procedures (design/drawing_window/zoom.h). Geometry is in twips.
//
// Public operations: BmpSaku, Croff, DspInit, ReDsp.
#include <QtWidgets/QWidget>

#include <cstdint>
#include <vector>

class QPushButton;
class QScrollBar;

namespace platform {
class Canvas;
class CanvasView;
}  // namespace platform

namespace design {

class FormSakuz : public QWidget {
    Q_OBJECT

public:
    explicit FormSakuz(QWidget* parent = nullptr);
    ~FormSakuz() override;

    // ---- Public operations ------------------------------------------------------
    // Writes the canvas (the view, or the region of the BMP-region tool) to
    // "無題.bmp" in the BMP folder and opens it in the paint program.
    void BmpSaku();
    // Takes the cross-hair and rubber band off the canvas; for pick styles
    // other than 6 and 7 the pick ends (pick step 0). Leaves the copy mode set.
    void Croff();
    // Clears the canvas and draws the 48-unit grid from the top-left corner.
    void DspInit();
    // Fits the whole drawing and redraws it for the current mode.
    void ReDsp();

    // ---- Controls -----------------------------------------------------------------
    QWidget* Picture2 = nullptr;  // tool strip (top)
    QPushButton* Command1 = nullptr;  // "全  体"
    QPushButton* Command2 = nullptr;  // "拡  大"
    QPushButton* Command3 = nullptr;  // "再表示"
    QScrollBar* HScroll1 = nullptr;
    QWidget* Picture4 = nullptr;  // right strip
    QScrollBar* VScroll1 = nullptr;
    platform::CanvasView* Picture3 = nullptr;  // the canvas

    platform::Canvas& canvas();

    // ---- Event handlers ---------------------------------------------------------------
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void HScroll1_Change();
    void VScroll1_Change();
    // Mouse events of the canvas: button 1 left, 2 right, 4 middle; x and y in
    // canvas units.
    void Picture3_MouseDown(int button, int shift, double x, double y);
    void Picture3_MouseMove(int button, int shift, double x, double y);

    // ---- Geometry (twips), for the placement and zoom procedures ------------------
    int WindowWidthTw() const;
    int WindowHeightTw() const;
    double CanvasLeftTw() const { return canvasLeft_; }
    double CanvasTopTw() const { return canvasTop_; }
    double CanvasWidthTw() const { return canvasWidth_; }
    double CanvasHeightTw() const { return canvasHeight_; }
    void SetCanvasLeftTw(double v);
    void SetCanvasTopTw(double v);
    void SetCanvasSizeTw(double width, double height);
    // Strip sizes: Picture2 height and Picture4 width, and the scroll bars.
    void SetStripSizesTw(int toolHeight, int rightWidth);
    // Both scroll bars at once (the change handlers run on a change).
    void SetScrollBars(int minimum, int maximum, int value, int largeStep);

    // Redraw of the current mode, by the operation that asks for it.
    enum class RedrawColumn { Fit, Refresh, Zoom, Bmp };
    void RedrawByMode(RedrawColumn column);

    // The step-prompt builder of the current mode (when it has one).
    static void BuildPrompt();
    // Snapping of one coordinate: pitch 0 leaves it as it is.
    static double Snap(double v, double origin, int pitch);
    // The snap pitch of the current sub-command and pitch box (0: none).
    static int CurrentPitch();
    // The three read-outs (X, Y, T) for the cursor and pick state.
    static void Readouts(QString& x, QString& y, QString& t);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Figure {
        enum Kind { Line, Box, Circle } kind;
        double a, b, c, d;  // line/box: two corners; circle: centre, radius
        int color;
    };
    void layoutStrips();
    void applyCanvasGeometry();
    void drawFigures(const std::vector<Figure>& figures);
    void eraseFigures(std::vector<Figure>& figures);
    void showCross();
    void showBand();
    void twoPointClick();
    void threePointClick();
    void polylineClick();
    void roofVertexSnap();
    void leftClick();

    double canvasLeft_ = 0, canvasTop_ = 0, canvasWidth_ = 0, canvasHeight_ = 0;
    int toolHeight_ = 345, rightWidth_ = 375;

    // What the not-xor figures have put on the canvas, so that each is taken
    // off exactly as it was drawn.
    std::vector<Figure> cross_;     // cross-hair (and footprint)
    std::vector<Figure> band_;      // rubber band to the cursor
    std::vector<Figure> segments_;  // fixed sides of a triangle or polyline pick
};

}  // namespace design
