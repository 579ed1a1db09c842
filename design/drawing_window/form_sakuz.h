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
#include "shared/view/drawing_frame.h"

#include <cstdint>
#include <vector>

namespace design {

class FormSakuz : public shared::DrawingFrame {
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

    // ---- Event handlers ---------------------------------------------------------------
    void Form_Load();
    void Command1_Click() override;
    void Command2_Click() override;
    void Command3_Click() override;
    void HScroll1_Change() override;
    void VScroll1_Change() override;
    // Mouse events of the canvas: button 1 left, 2 right, 4 middle; x and y in
    // canvas units.
    void Picture3_MouseDown(int button, int shift, double x, double y) override;
    void Picture3_MouseMove(int button, int shift, double x, double y) override;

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

private:
    void showCross();
    void showBand();
    void twoPointClick();
    void threePointClick();
    void polylineClick();
    void roofVertexSnap();
    void leftClick();

    // What the not-xor figures have put on the canvas, so that each is taken
    // off exactly as it was drawn.
    std::vector<Figure> cross_;     // cross-hair (and footprint)
    std::vector<Figure> band_;      // rubber band to the cursor
    std::vector<Figure> segments_;  // fixed sides of a triangle or polyline pick
};

}  // namespace design
