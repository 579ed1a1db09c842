#pragma once
// The table work of the editing tools of annotation input, without any
// window: what a click or a box deletes among the annotation elements and CG
// parts of a floor, what the cut-out of a box changes, the registered
// annotation symbols as they are placed, and the row a CG part is stored as.
//
// Coordinates are plan coordinates (tenths of a canvas unit) unless said.
#include "design/annotation/kigo_rules.h"
#include "design/annotation/line_cut.h"
#include "design/rooms/room_rules.h"
#include "design/symbols/symbol_turn.h"

#include <QtCore/QString>

#include <array>
#include <vector>

namespace design {

// ---- the CG panel palette's values ---------------------------------------------------

// What the CG panel palette holds for the placing and deleting of CG parts,
// with the palette's start values.
struct CgPanelPaletteValues {
    int kindOption = 0;                          // Option3 index selected: 0 "垂直" 1 "水平" 2 "3DDXF" 3 "柱縦" 4 "柱横" 5 "水平三角"
    bool transparent = false;                    // Check1 "透明パネル"
    QString panelSize = QStringLiteral("25");    // Text1(4), mm
    QString clearSize = QStringLiteral("1");     // Text1(5), mm
    QString columnSize = QStringLiteral("90");   // Text1(6), mm
    int colour = 204 + 153 * 256;                // Picture2's colour as an RGB value (red lowest)
    std::array<bool, 5> deleteFilter{true, true, true, true, true};  // Check2(0)-(4)
};
inline CgPanelPaletteValues CgPanelPalette;

// The part kind of a kind option (before the transparent shift).
int CgKindOfOption(int option);
// Whether the range-deletion filter admits a part kind.
bool CgFilterAdmits(const std::array<bool, 5>& filter, int kind);

// ---- deletion by point and by box ---------------------------------------------------------

// The line test of the deletion by point for the ends (x1, y1)-(x2, y2);
// `single` forms the slope in single precision (CG parts). A steep line is
// hit only within 5 of its y range.
bool PointHitsLine(double x1, double y1, double x2, double y2, int px, int py, bool single = false);
// The annotation elements in use of the floor that the click (px, py) hits.
std::vector<int> KigoPointHits(int floor, int px, int py);
// The CG parts in use of the floor that the click hits.
std::vector<int> CgPointHits(int floor, int px, int py);
// The annotation elements in use of the floor lying inside the box.
std::vector<int> KigoAreaHits(int floor, const CutBox& box);
// The CG parts in use of the floor inside the box, by the kind filter.
std::vector<int> CgAreaHits(int floor, const CutBox& box, const std::array<bool, 5>& filter);

// The cut-out of a box: elements inside deleted, lines crossing the edge
// cut back to it (split lines appended), treads inside deleted.
DeletionPlan PlanKigoAreaCut(int floor, const CutBox& box);

// ---- registered annotation symbols ----------------------------------------------------------

// A registered symbol read, scaled to the module, re-based on its frame and
// turned: rows[0] is the frame, whose first end is (0, 0).
struct KigoSymbol {
    int number = 0;
    int turn = 0;
    symbols::Rows rows;
    symbols::FrameSize size;
};
// Reads symbol `choice` (the chooser's caption) of the standard ("MULPDAT")
// or flat ("MULFDAT") library of `folder` and makes it ready; no rows when
// nothing is chosen, the number is outside 1-60, the library is absent or
// shorter than two records, or the symbol is empty. Never creates a file.
KigoSymbol LoadKigoSymbol(const QString& choice, const QString& turnCaption, bool standard, int moduleSize,
                          const QString& folder = {});
// The frame box of PickState points 1 and 2 (canvas units) for the symbol.
struct FrameBox {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
FrameBox KigoFrameBox(const KigoSymbol& s);
// The elements one copy stores when clicked at (X, Y) canvas units, with
// PickState point 1 (px, py) as the prepare call left it. Library kinds
// above 6 are not placed.
std::vector<KigoSymbolElem> KigoSymbolElems(const KigoSymbol& s, float X, float Y, float px, float py);

// ---- CG parts ------------------------------------------------------------------------------------

// The picks of one CG part: P1 and P2 from the common start, the raw picked
// points 1 and 2 and the click (canvas units).
struct CgPicks {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    float X = 0, Y = 0;
    int style = 0;
};
// The two points of the part and the picked width (mm, horizontal panels).
struct CgPoints {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 0;
};
CgPoints CgPanelPoints(const CgPicks& p, const CgPanelPaletteValues& v, int moduleSize);
// One row of the CG part table: fields 1-10 and the file name.
struct CgPartRow {
    std::array<float, 10> f{};
    QString name;
};
// The row a part becomes, from the palette, CgPanelHeights, the texture and
// the 3-D DXF model state. Error 11 for a sloped beam without length.
CgPartRow CgPartRowOf(const CgPanelPaletteValues& v, const CgPoints& pts, float X, float Y, int moduleSize);

}  // namespace design
