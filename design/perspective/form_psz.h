#pragma once
// FormPSZ ("パース作成"): the one window in which every perspective is shown
// and edited. A borderless child window with a tool strip ("全  体",
// "拡  大", "再表示", horizontal scroll bar), a vertical scroll bar and the
// canvas Picture1 in the fixed frame left -328, top -129, right 968,
// bottom 735. It owns the cross-hair and rubber band of its canvas (pick
// styles 0, 1, 2 and 5), snaps the cursor, builds the prompt once per click
// and hands finished picks to ClickDisp; the zoom box (sub-command 88) zooms.
//
// Public operations: Croff, DspInit, ReDsp, BmpSaku, PACALL.
#include "shared/view/drawing_frame.h"

#include <cstdint>
#include <vector>

namespace design {

// The strips, the buttons, the scroll bars and the canvas geometry are the
// drawing windows' frame; its canvas is named Picture1 here.
class FormPSZ : public shared::DrawingFrame {
    Q_OBJECT

public:
    explicit FormPSZ(QWidget* parent = nullptr);
    ~FormPSZ() override;

    // ---- Public operations ----
    void Croff();
    void DspInit();
    void ReDsp();
    // Writes the drawing as a picture for the paint program and starts it.
    void BmpSaku();
    // Starts the paint program on a picture (true when one was started).
    static bool PACALL(const QString& path);

    // ---- Controls ----
    // The canvas (the frame's Picture3).
    platform::CanvasView* Picture1 = nullptr;

    // ---- Events ----
    void Form_Load();
    bool Form_Unload();  // false: the window stays
    void Command1_Click() override;
    void Command2_Click() override;
    void Command3_Click() override;
    void HScroll1_Change() override;
    void VScroll1_Change() override;
    void Picture1_MouseDown(int button, int shift, double x, double y);
    void Picture1_MouseMove(int button, int shift, double x, double y);
    void Picture3_MouseDown(int button, int shift, double x, double y) override {
        Picture1_MouseDown(button, shift, x, y);
    }
    void Picture3_MouseMove(int button, int shift, double x, double y) override {
        Picture1_MouseMove(button, shift, x, y);
    }

    // ---- Placement and zoom (PszFit, PszZoom) ----
    void Fit();
    void Zoom();
    // The redraw by mode ("全  体", ReDsp and the zoom).
    void RedrawByMode();

    // 1 while the cross-hair stands on the canvas.
    int16_t crossShown = 0;

    // One coordinate snapped to the pitch from the scale's edge (no pitch: as it is).
    static double SnapPsz(double v, double origin, int pitch);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Figure {
        bool box;
        double a, b, c, d;
        int color;
    };
    void draw(const std::vector<Figure>& figures);
    void buildPrompt();
    std::vector<Figure> cross_, band_;
};

// Loads, places, fits and shows the perspective window (PszOpen).
void PszOpen();
// The loaded perspective window, or nullptr.
FormPSZ* PszWindow();

}  // namespace design
