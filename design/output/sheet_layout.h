#pragma once
// The sheet of the standard drawings: slots, frame sizes, placing and removing
// on the preview, the plot point of a frame, the plot settings from the
// environment settings, and the wall pre-pass of the plan that the output draws.
// Plain functions over the tables, called by FormPlot and the runs.
#include "base/run_error.h"
#include "design/output/output_state.h"
#include "shared/env_settings.h"
#include "shared/plot/layout_settings.h"
#include "shared/plot/plot_file.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace design {

// ---- Slots and papers ----

// "平面1F" .. "配置図" for slots 1..18; "" outside.
QString SlotName(int slot);
// The name of a row in the sheet's family (SheetFamily); "" outside its rows.
QString RowName(int row);
// The scale denominator of choice c in the sheet's family (50 x c for the
// standard drawings); error 11 for a choice the family does not have.
int ScaleDenominator(int c);
// The drawing file extension of a slot (".M1" .. ".M9").
QString SlotExtension(int slot);
// Scale between the paper and the preview: A1 0.4994, A2 0.707, A3 1, other 1.4157.
double PaperFactor(int paper);
float PaperFactorSingle(int paper);

// ---- Preparation ----

// Frame sizes at 1/100 from an extent difference d.
int16_t ModuleFrameSize(int16_t d, int moduleSize);
int16_t PlainFrameSize(int16_t d);
// Fills SheetLayoutTable afresh from the project's drawing file headers
// (folder + code + extension). A file of fewer than two records is absent and
// left as it is; nothing is created or deleted. Runs each file as a step of
// `trap`; false when the trap was left.
bool FillSheetTable(const QString& folder, const QString& code, int moduleSize, base::Trap& trap);
// Slot texts of the drawing chooser: the name of every present and unplaced
// slot, else "" (index slot - 1).
QStringList ChooserTexts();

// ---- Frames on the preview ----

struct FrameSize {
    int16_t w = 0, h = 0;
};
// MENUX: the frame of a slot on the preview for the paper, orientation o and
// scale choice c (denominators 50 x c). Rounded half to even; error 6 past 16 bits.
FrameSize MenuFrame(int slot, int paper, int o, int c);
// The frame of a placed slot on the preview (single-precision factor, as drawn);
// a detail row is P x field x (100 / D) in double precision.
FrameSize PreviewFrame(int slot, int paper);
// Placing at the click point (px, py) with the frame height h: top-left corner
// (px, py - h), orientation, scale choice, placed.
void PlaceSlot(int slot, float px, float py, float h, int o, int s);
// Removes every placed slot whose frame contains (px, py), edges included;
// returns how many were removed.
int RemoveAt(float px, float py, int paper);
// The plotter reaches only its plot area, which on the sheet preview begins
// at the paper's margins from the sheet's lower-left corner: a placed frame
// that would pass an edge of it, or come nearer than one character cell
// (3 mm on paper, what a drawing's texts and wall faces stand past its
// frame), is moved in, where it fits, clear of the frames placed before it
// (shared::plot::KeepFrameInPlotArea). The frame's new top-left corner,
// whether it lies inside, and whether it had to come over another frame.
// For a DXF/SXF file (`dxf`) the area is also kept within the file's sheet
// (its limits), which may be narrower than the plotter's.
shared::plot::FrameInArea KeepInPlotArea(int slot, int paper, bool dxf = false);
// The plot point (0.1 mm, y up) of a preview point, by paper and its margins.
struct PlotPoint {
    int16_t x = 0, y = 0;
};
PlotPoint SheetToPlot(double x, double y, int paper);

// ---- Plot settings ----

// The output window's read-out of the settings and the command set it loads.
using PrsetResult = shared::plot::LayoutSettings;
// For the paper modes (90, 92, 94) and the DXF/SXF modes; `previous` gives the
// origin kept for GP-GL.
PrsetResult PrsetFrom(const shared::EnvSettings& env, int mode, const shared::plot::PlotSettings& previous);
// The port treatment of the output: padded to 4 and cut, "COM1" unless it
// starts with "COM" or "LPT", a fourth character outside 1..4 becomes "1".
QString OutputPort(const QString& stored);

// ---- Wall pre-pass ----

// Half the wall thickness in tenths of a canvas unit.
double HalfWallPush(int moduleSize, int wallThickness);
// Lengthens the free ends of the openings of floors 1..floors in `table`
// (PlanElementTable's shape), with `next` the per-floor next-free counters.
// The wall ends are looked up in a table of them; everyPair goes over every
// element for each end instead, as a check of the former.
void StdWallPrep(base::Table<int16_t, 3>& table, const base::Table<int16_t, 2>& next, int floors, double push,
                 bool everyPair = false);

}  // namespace design
