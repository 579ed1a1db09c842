#pragma once
// ForkSakuz: the drawing window of the structural program. Every structural
// drawing is drawn on its canvas Picture3 over the floor plan, zoomed with
// "全  体" / "拡  大" / "再表示", and picked with the cross-hair and the
// rubber bands of the current input (StructToolCode).
//
// The canvas may be larger than the window; the scroll bars then move it.
// Geometry is in twips. Canvas units: 96 to a module, y down; the drawing
// area is (-976, -489)-(1616, 1335).
#include "shared/view/drawing_frame.h"

#include <cstdint>
#include <vector>

namespace structure {

class ForkSakuz : public shared::DrawingFrame {
    Q_OBJECT

public:
    explicit ForkSakuz(QWidget* parent = nullptr);
    ~ForkSakuz() override;

    // ---- Public operations ----
    // Whole view and full redraw.
    void ReDsp();
    // Writes the canvas to "無題.bmp" and hands it to the raster editor.
    void BmpSaku();
    // Starts the outside raster editor on a bitmap.
    static void PACALL(const QString& path);
    // Erases the cross-hair and the rubber band; the pick ends (step 0) for
    // every input type but the polygon. Leaves the copy-pen mode set.
    void Croff();
    // Clears the canvas and draws the grid from the scale origin.
    void DspInit();

    // ---- Event handlers ----
    void Form_Load();
    void Command1_Click() override;
    void Command2_Click() override;
    void Command3_Click() override;
    void HScroll1_Change() override;
    void VScroll1_Change() override;
    // Button 1 left, 2 right, 4 middle; x and y in canvas units.
    void Picture3_MouseDown(int button, int shift, double x, double y) override;
    void Picture3_MouseMove(int button, int shift, double x, double y) override;

    // ---- Views ----
    // The whole view: canvas of the window's fitted size, scale of the
    // drawing area, ZoomScale 0. Does not redraw.
    void WholeView();
    // The opening view: the canvas doubled, centred, ZoomScale 2.
    void ScaleSet();
    // The zoom window from point 1 to PickCursor (tool 88), then StepRestore.
    void ViewChgK();
    // The redraw of the open kind (by StructDrawState; none outside 1..6).
    static void KindRedraw();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void drawBand();
    static void BuildPrompt();

    // What the not-xor figures put on the canvas, so each is taken off
    // exactly as it was drawn.
    std::vector<Figure> cross_;
    std::vector<Figure> band_;
    std::vector<Figure> fixed_;
};

// The open drawing window, or nullptr.
ForkSakuz* SakuzWindow();
// Loads the drawing window into the main window (when it is not open), and
// places and shows it with the opening view (SakuzOpen).
ForkSakuz* SakuzOpen();
// Unloads the drawing window (no question).
void SakuzClose();

}  // namespace structure
