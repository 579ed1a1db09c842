#pragma once
// The structural plot run as an object: the open plot file ("PLOTOUT.GL",
// file number 3 of the run), the run context (pi, the glyph cell, the scale
// denominators, the paper factor, the current plot row), the slot transform
// and the command primitives that the sill, column and roof framing bodies
// draw through, and the work tables the run's readers fill. The foundation
// and equipment renderers and the DXF/SXF run hang on it through
// KzRenderers() and the readers below.
#include "structure/common/struct_pi.h"
#include "shared/plot/plot_file.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace base {
class Trap;
}

namespace structure {

// The paper, command set and origin of the structural output (Prset fills it).
inline shared::plot::PlotSettings PlotCommandSet;

// ---- Work tables of the run --------------------------------------------------------

// Elements of up to 7 values by floor 1..5 (floor 0 for single-floor drawings),
// indexed from 1 as the drawing file places them (record ordinal and slot), with
// a next-free count per floor. Reading an index that was never filled gives zeros.
struct KzElements {
    using Element = std::array<int16_t, 8>;  // values 1..7 (0 unused)
    std::array<std::vector<Element>, 6> floors;
    std::array<int16_t, 6> next{1, 1, 1, 1, 1, 1};
    // Present elements of the file that fall past the table's capacity: left
    // out, not held.
    int leftOut = 0;
    int16_t at(int floor, int index, int value) const;
    Element& put(int floor, int index);
    void clear() { *this = KzElements{}; }
};

// The readers of the run. Each reads the project's saved file (folder + code +
// extension) and never creates, shortens or deletes it: a file of fewer than
// two records counts as absent and gives an empty table. The header's record
// counts only bound the walk: every present element the file holds is copied
// to the index its record and slot give, and one whose index lies past the
// table's capacity (2000 elements of ".K1", 1000 of ".K2", 3000 per floor of
// ".K3" and ".K4", 1000 per floor of ".K5"/".K6") is left out and counted in
// `leftOut`; what fits is read all the same.
// `module` is the run's module: the column, sill and roof readers set it from
// the header only when it is 0; the foundation reader always takes it.
KzElements KzKisoLoad(const QString& path, int16_t& module);                 // floor 0, values 1..5
KzElements KzSillLoad(const QString& path, int16_t& module);                 // floor 0, values 1..6
KzElements KzColLoad(const QString& path, int floors, int16_t& module);      // values 1..5
KzElements KzRoofLoad(const QString& path, int floors, int16_t& module);     // values 1..7
KzElements KzSetubiLoad(const QString& path, int floors);                    // values 1..5

// The elements a run's readers left out, by drawing file (1 ".K1" .. 6 ".K6"):
// a file read more than once in a run (the columns under the sill and roof
// framing sheets) counts once, at the most any of its readings left out.
struct KzLeftOut {
    std::array<int, 7> byFile{};
    void note(int file, const KzElements& t);
    int total() const;
};
// The run's one message on what it left out ("" when it left out nothing).
QString KzLeftOutText(const KzLeftOut& leftOut);

// ---- The run ------------------------------------------------------------------------

class KzPlotContext {
public:
    // A run on `settings` (paper, command set, origin; the plotter step plays
    // no part in the structural run), for the project in `folder` + `code`.
    KzPlotContext(const shared::plot::PlotSettings& settings, const QString& folder, const QString& code,
                  int16_t module, int floors);

    // The plot file, "file number 3" of the run.
    shared::plot::PlotFile out;

    // Run context.
    double pi = StructPi;
    int glyphCell = 15;  // GlyphCellPixels: a 16-pixel raster on every machine
    std::array<int, 5> scaleDenoms{0, 50, 100, 150, 200};
    double paperFactor = 1;
    int currentRow = 0;
    int16_t module = 1820;
    int floors = 1;
    QString folder, code;
    // The renderer request of the pass (8 foundation, 9 electrical, 10 plumbing).
    int16_t fileRequest = 0;

    // Slot transform (KzSlotXform).
    int16_t orientation = 1, scaleCode = 2;
    double F = 0;
    int16_t X0 = 0, Y0 = 0, minX = 0, minY = 0, W = 0;
    // Continue flag of KzPlotSeg: 1 = the pen already stands at the start.
    int16_t cont = 0;

    // Work tables (released by the pass after each drawing).
    KzElements foundation, sill, columns, roof, equipment;
    // What the readers of the pass left out.
    KzLeftOut leftOut;

    QString filePath(const QString& ext) const;

    // ---- Primitives ----
    void KzSlotXform();
    // A point in canvas units relative to the extent minimum, on the plotter.
    std::array<int16_t, 2> point(double x, double y) const;
    void KzPlotSeg(double xa, double ya, double xb, double yb);
    // Circle or arc about a plotter-unit centre (radius in plotter units,
    // angles in tenths of a degree).
    void KzArcAt(float cx, float cy, float radius, int a1, int a2);
    // A centre in canvas units relative to the extent minimum, turned and
    // scaled in single precision as the circles of the bodies are.
    std::array<float, 2> circleCentre(double cx, double cy) const;
    // One text character (X, Y in tenths, P its place in the text) as strokes.
    void KzPlotMoji(double X, double Y, int P, int16_t code);
    // A dimension figure: code x 10 + last digit of P, direction P / 10.
    void KzPlotSizeLabel(double X, double Y, int P, int code);
    void KzPlotLabelAt(int Xi, int Yi, long long value, int direction);
    double sizeDivisor() const;
    void KzCharSizeL();
    void KzCharSizeS();

private:
    std::array<int16_t, 2> plotterPoint(double x, double y) const;
};

// The bodies of the run.
void KzSillBody(KzPlotContext& ctx);
// Kind 1 of the sill body (outline and end ticks) for one element.
void KzSillOutline(KzPlotContext& ctx, double x1, double y1, double x2, double y2, int field6);
// The corners of a segment moved along (a) and across (b) by canvas units.
struct KzOffsetPoints {
    double q1x = 0, q1y = 0, q2x = 0, q2y = 0;
};
KzOffsetPoints KzOffsetSeg(double u, double v, int X1, int Y1, int X2, int Y2, double a1, double b1, double a2,
                           double b2);
void KzColBody(KzPlotContext& ctx);
// The columns of `floor` as background, in the slot transform in force.
void KzColBack(KzPlotContext& ctx, int floor);
void KzColMark(KzPlotContext& ctx, double x, double y, int kind, int position, int16_t code);
void KzRoofBlock(KzPlotContext& ctx);
void KzRoofFloor(KzPlotContext& ctx, int floor);

// The foundation and equipment renderers, called by the pass with the
// request 8 (foundation, after KzKisoLoad into ctx.foundation), 9 (electrical,
// rows 13..17) or 10 (plumbing, rows 18..22, after KzSetubiLoad into
// ctx.equipment). An empty entry plots nothing for its drawings.
struct KzPlotRenderers {
    std::function<void(KzPlotContext&)> kiso;                 // KzPlotKiso
    std::function<void(KzPlotContext&, int request)> setubi;  // KzPlotSetubi
};
KzPlotRenderers& KzRenderers();

// The header of the file by paper and origin ("DF;", "IP..;", "SC..;", "PA;",
// "SP1;" or "J1" and ETX).
void KzPlotHead(KzPlotContext& ctx, const QString& path);
// The whole file for the placed rows of SheetLayoutTable, each drawing one
// step of `trap`. The file is closed whatever happens; false when the trap
// was left.
bool KzPlotPass(KzPlotContext& ctx, const QString& path, base::Trap& trap);

}  // namespace structure
