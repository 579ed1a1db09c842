#pragma once
// The paper renderers of the face drawings (elevations ".M3", interior
// elevations ".M4", the layout plan ".M9") and of the perspectives (".M5",
// ".M6", ".M7"): each drawing file is read into the run's own work table,
// never into the design tables, and every placed slot is mapped onto its
// place, scale and turn on the sheet.
#include "shared/plot/plot_file.h"

#include "base/run_error.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace design {

// Thrown out of a renderer when the user leaves the run at an error; the plot
// body ends the run without a second report.
struct PlotRunLeft {};
// One step of a renderer (an element, a line, a part of the site plan): a
// failure is reported, retry runs it again, ignore goes on with the next step,
// leave ends the run (PlotRunLeft).
void RenderStep(base::Trap& trap, const std::function<void()>& body);

// One element of a face or a line drawing: values 1..5 (index 0..4).
using PlotElement = std::array<int16_t, 5>;

// The faces 1..4 of the face drawing being plotted (sheets 1..5 of a plan
// detail; index 0 unused); at most the shape's capacity a face, packed in
// file order.
inline constexpr int FaceElementCapacity = 1500;
struct FacePlotTable {
    std::array<std::vector<PlotElement>, 6> faces;
    void clear() { faces = {}; }
};

// Where the faces of a drawing file end: header word (1-based) of each face's
// last record, index 1..faces; the capacity of a face; and whether a fifth
// face of an older plan-detail file, whose header has no end for it, runs on
// after face 4 up to the record whose last entry is free.
struct FaceFileShape {
    int faces = 4;
    std::array<int, 6> endWords{0, 2, 3, 4, 5, 0};
    int capacity = FaceElementCapacity;
    bool fifthRunsOn = false;
    // A face with an end mark takes at least the record after the last one
    // read, also when its mark lies before it (the details).
    bool atLeastOneRecord = false;
};
inline FacePlotTable FacePlotWork;

// The lines of the perspective being plotted, packed in file order; at most 5000.
inline constexpr int LinePlotCapacity = 5000;
inline std::vector<PlotElement> LinePlotWork;

// Where a drawing lands on the sheet.
struct SlotTransform {
    int16_t o = 0;   // orientation: 1 upright, 2 turned a quarter turn, 0 not set
    int16_t s = 2;   // scale choice 1..4 (1/50 .. 1/200)
    double k = 0;    // plot units (0.1 mm) per canvas unit
    int16_t X0 = 0, Y0 = 0;  // the slot's top-left corner in plot units
    int16_t ox = 0, oy = 0;  // the drawing's least x and least y (tenths of a canvas unit)
    int16_t W = 0;           // the drawing's width in canvas units (the turn width)
    // Texts: the traced character's cell (mm) and raster (TextCellSize); the
    // figures' label size (cm, and GP-GL units before the step) and length
    // per character (0.1 mm), each divided by textDiv.
    float cell = 3;
    int grid = 15;
    double labelCm = .16, labelGp = 23, pitch = 30, textDiv = 1;
    // Arcs as the detail runs write them: the HP-GL start point unfloored,
    // the GP-GL "W" line of unrounded values in print zones.
    bool zonedArcs = false;
    // Figures past 16 bits are written as they are (the details) instead of
    // raising the overflow.
    bool wideFigures = false;
};
// The transform of a face drawing or the site plan in `slot`: k carries the
// module (ModuleSize / 2000 x 4.16667 x (2 / s) / 2); with a `denominator`
// (the details) ModuleSize / 2000 x 4.16667 x (100 / denominator) / 2.
SlotTransform FaceSlotTransform(int slot, int paper, int moduleSize, int denominator = 0);
// The texts of the standard drawings by the scale choice s: a 3 mm cell and
// full-size figures up to 1/100, divided by 1 + (s - 3) / 2 beyond; the
// raster of TextCellSize.
void StandardTextStyle(SlotTransform& t);
// The transform of a perspective: k = 2 / s x 4.16667 / 2.
SlotTransform PerspSlotTransform(int slot, int paper);

// One segment of drawing coordinates in tenths of a canvas unit, relative to
// (ox, oy): a pen-up move to its start unless `chained`, then the stroke.
void SegPlot(shared::plot::PlotFile& out, const SlotTransform& t, float x1, float y1, float x2, float y2,
             bool chained = false);
// The same from canvas units (the tile pattern).
void SegPlotUnits(shared::plot::PlotFile& out, const SlotTransform& t, float x1, float y1, float x2, float y2,
                  bool chained = false);

// ---- Face drawings ----

// Reads the face drawing at `path` into FacePlotWork (emptied first). Face f
// runs from the record after the last non-zero end mark before it to its own
// end mark (a face with end mark 0 is empty and moves nothing on); records
// past the end of the file are not read. A file of fewer than two records
// reads as empty and is left as it is. Returns the number of used entries
// left out because a face was full.
int FaceFileRead(const QString& path, const FaceFileShape& shape = {});
// Plots face `face` of FacePlotWork into `slot`.
void FaceSlotPlot(shared::plot::PlotFile& out, int face, int slot);
// Plots face `face` of FacePlotWork with the transform `t`, element by element.
void FacePlot(shared::plot::PlotFile& out, int face, const SlotTransform& t);
// One element of a face by its kind (value 5).
void FaceElementPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w);
// The tile pattern inside the rectangle of two corners (canvas units, any
// two opposite corners); nothing when the height gives no course.
void TilePlot(shared::plot::PlotFile& out, const SlotTransform& t, double x1, double y1, double x2, double y2);
// Circle or arc element (value 5 above 1000).
void FaceArcPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w);
// The angles of an arc element in tenths of a degree (before a turn).
std::pair<int16_t, int16_t> ArcAngles(int w4, int w5);
// Text character element (kind 11) and dimension number element (kind 12).
void FaceCharPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w);
void FaceDimPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w);

// ---- Perspectives ----

// Reads a line drawing into LinePlotWork; returns the count (1 + lines taken).
// The header's count is bounded by the records present and the list's capacity.
int LineListRead(const QString& path);
// Plots the perspective at `path` into slot 14, 15 or 16.
void PerspPlot(shared::plot::PlotFile& out, int slot, const QString& path);

}  // namespace design
