#pragma once
// State of the output window FormPlot that the preparations, the runs and the
// renderers of every output family share (standard drawings, details, DXF/SXF).
#include "base/table.h"
#include "shared/plot/plot_file.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <cstdint>

namespace design {

// The step of the layout window: 0 nothing chosen (sheet clicks ignored),
// 1 placing the chosen drawing, 2 removing placed drawings, 3 run started.
inline int16_t LayoutStep = 0;

// Paper, command set, origin and step factor, loaded by FormPlot::Prset from
// the environment settings whenever the window opens and the settings close.
inline shared::plot::PlotSettings PlotCommandSet;

// One row per drawing slot 1..18 (row 0 unused), fields 1..12 (field 0 unused):
// 1, 2 top-left corner on the preview; 3 orientation (1 横方向, 2 縦方向);
// 4, 5 frame width and height on paper at 1/100 (mm); 6 placed; 7 scale choice;
// 8 present; 9..12 smallest x, largest x, smallest y, largest y of the drawing.
inline constexpr int SheetSlots = 18;
inline constexpr int SheetFields = 12;
struct SheetTable {
    std::array<std::array<int16_t, SheetFields + 1>, SheetSlots + 1> rows{};
    // Row `slot`, field `field`; error 9 outside the table.
    int16_t& operator()(int slot, int field);
    int16_t operator()(int slot, int field) const;
    void clear() { rows = {}; }
};
inline SheetTable SheetLayoutTable;

// The family of drawings that the sheet holds. The standard drawings use all
// 18 slots with the scale choices 1/50 x c; a detail family uses its first
// `rows` slots under names of its own, each scale choice c naming the
// denominator denominators[c]. Each preparation sets it.
struct SheetFamilyInfo {
    int rows = 18;
    QStringList names;                      // row r is names[r - 1]; empty: the standard names
    std::array<int16_t, 6> denominators{};  // index 1..5; all 0 for the standard drawings
    bool standard() const { return names.isEmpty(); }
};
inline SheetFamilyInfo SheetFamily;

// The frame that follows the cursor while a drawing is being placed: it spans
// from x - left to x + right and from y - up to y + down around the cursor
// point. `follows` is set while the frame is drawn with the cross-hair.
struct LayoutFrameExtent {
    float left = 0, right = 0, up = 0, down = 0;
    bool follows = false;
};
inline LayoutFrameExtent LayoutFrame;

// The plan as the output draws it: a copy of PlanElementTable taken by the
// preparation, with the free ends of its openings lengthened (StdWallPrep).
// The plan renderers and the DXF/SXF conversion of the standard drawings read
// it; the design tables themselves stay as loaded.
inline base::Table<int16_t, 3> OutputPlanTable;

// The plan type of a standard paper run: WallStyle + 10 x RoofOption.
inline int16_t PlanType = 2;

// The 240-twip probe of the layout window: the raster of the characters that
// the renderers trace (15, or 19 when the screen font is large).
inline int16_t TextCellSize = 15;

}  // namespace design
