#pragma once
// The sheet of the structural output: the 22 drawing slots (KzDrawingSlot),
// the sheet-layout table, the scan of the project's saved drawing files into
// it (KzOutInit's data part), the frame of a slot on the sheet, placing and
// removing. Plain functions over the table, called by the layout window
// ForkPlot, the paper run and the DXF/SXF run.
#include "base/run_error.h"
#include "shared/plot/plot_file.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>

namespace structure {

// Slots 1..22: 1 基礎図 (.K1), 2 土台伏図 (.K2), 3..7 柱伏１Ｆ..５Ｆ (.K3),
// 8..12 小屋 (.K4), 13..17 電設 (.K5), 18..22 給排 (.K6).
inline constexpr int KzSlots = 22;
inline constexpr int KzSheetFields = 12;

// Row `slot`, fields 1..12 (field 0 and row 0 unused):
// 1, 2 top-left corner on the sheet; 3 orientation (1 横方向, 2 縦方向);
// 4, 5 frame width and height on paper at 1/100 (mm); 6 placed; 7 scale code
// (1 1/50 .. 4 1/200); 8 has data; 9..12 x min, x max, y min, y max (tenths).
struct KzSheetTable {
    std::array<std::array<int16_t, KzSheetFields + 1>, KzSlots + 1> rows{};
    int16_t& operator()(int slot, int field);  // error 9 outside
    int16_t operator()(int slot, int field) const;
    void clear() { rows = {}; }
};
inline KzSheetTable SheetLayoutTable;

// "基礎図" .. "給排５Ｆ"; "" outside 1..22.
QString KzSlotName(int slot);
// The drawing file extension of a slot (".K1" .. ".K6").
QString KzSlotExtension(int slot);
// The one paper factor of the structural output (preview, band, placement,
// removal and run alike): A1 0.4994, A2 0.707, A3 1, anything else 1.4144.
double KzPaperFactor(int paper);
// The mark written in a column of the column plan by its units (kind mod
// 100): "1".."4", "T", "G", "S", "0" for any other.
QString KzColumnMark(int units);

// Frame size at 1/100 from an extent difference e: e / 48 x module / 2000,
// half to even (every row, the foundation and sill plans included).
int16_t KzFrameSize(int e, int moduleSize);

// Fills the table afresh from the headers of the project's ".K1" .. ".K6"
// (folder + code + extension): extents into fields 9..12, sizes into 4 and 5,
// and every row unplaced, 横方向, 1/100, at (150, 80). A file of fewer than two
// records counts as absent; nothing is created or deleted. Each file is one
// step of `trap`; false when the trap was left.
bool KzScanDrawings(const QString& folder, const QString& code, int moduleSize, base::Trap& trap);

// The chooser texts: the name of every slot with data that is not placed, else "".
QStringList KzChooserTexts();

struct KzFrame {
    int16_t w = 0, h = 0;
};
// The frame of slot `slot` on the sheet for orientation o and scale code s,
// at the paper's factor (error 11 for scale 0, 6 past 16 bits).
KzFrame KzFrameOf(int slot, int paper, int o, int s);
// The frame of a slot by its own fields 3 and 7.
KzFrame KzPlacedFrame(int slot, int paper);

// Placing (LayoutStep 1): the slot at the pointer (px, py) with the frame
// height h: top-left corner (px, py - h) to the nearest whole unit,
// orientation o, scale s, placed.
void KzPlaceSlot(int slot, float px, float py, float h, int o, int s);
// A placed frame that would pass the plotter's area on `paper`, or come
// nearer to its edges than what its drawing stands past it, is moved in
// where it fits (the sheet preview shows the whole sheet, the plotter
// reaches less). That is a character cell (3 mm), or at a large scale the
// joint and base marks, which reach 10 drawing units past the members at the
// frame's edge (12 are kept). It is kept clear of the frames placed before
// it (shared::plot::KeepFrameInPlotArea): the new top-left corner, whether it
// lies inside the area and whether it had to come over another frame.
// For the DXF/SXF run (`dxf`) the area is also kept within the DXF sheet
// (twice its half sizes from the plot area's lower-left corner), which is
// narrower than the plotter's on A1 to A3, so that the drawing stays
// inside the file's limits with its frame.
shared::plot::FrameInArea KzKeepInPlotArea(int slot, int paper, int moduleSize, bool dxf = false);
// Removing (LayoutStep 2): every placed slot whose frame holds (px, py),
// edges included; returns the slots removed, in slot order.
QList<int> KzRemoveAt(float px, float py, int paper);

}  // namespace structure
