#pragma once
// The layout plan (配置図): face 1 of FaceDrawingTable, generated once from the
// saved site plan (".M8") and then edited as a face drawing. Its module is
// DrawingParams(1, 2); it is saved as ".M9" by the face-drawing saver.
#include "design/project/drawing_files.h"

#include <QtCore/QString>

#include <array>
#include <optional>
#include <cstdint>
#include <vector>

namespace design {

// One layout element: x1, y1, x2, y2, kind (a face-element kind).
using LayoutElement = std::array<int16_t, 5>;

// The most elements the layout holds (the face-1 count stays below 1500).
inline constexpr int LayoutCapacity = 1499;
inline constexpr const char* LayoutFullText = "※この面には 内容がいっぱいで書けません｡";

// The elements a stored site plan gives, in the order they are stored:
// boundary sides closing at the first vertex, north arrows, building lines
// (solid), roof lines (dotted) and round columns (full circles).
std::vector<LayoutElement> LayoutFromSite(const SitePlanData& site);

// The four lines of a north arrow from its tail (x1, y1) to its head (x2, y2).
std::array<LayoutElement, 4> LayoutNorthArrow(int x1, int y1, int x2, int y2);

// Stores an element in face 1 (lines normalised: left to right, top to
// bottom); false when the layout is full.
bool LayoutStore(LayoutElement e);

// The hatching lines of pattern `tool` (6 horizontal, 7 vertical, 8 rising,
// 9 falling to the right on the canvas) in the box (x1, y1)-(x2, y2) in box
// order at spacing sp (PlanCoord, at least 1), solid, in the order they are
// stored; a clear band of at least one spacing stays at the far side.
std::vector<LayoutElement> LayoutHatchLines(int tool, int x1, int y1, int x2, int y2, int sp);

// Whether element e lies inside the box (X1, Y1)-(X2, Y2) in box order, by
// the layout's delete rules (circles and arcs by their whole square, texts
// and dimension numbers by their extent, lines by both ends).
bool LayoutInBox(const LayoutElement& e, int X1, int Y1, int X2, int Y2);

// The dimension number element for the entered text at (x, y) with
// orientation 1 (vertical) or 2 (horizontal): ex2 = orientation × 10 + the
// last digit, ey2 = the value without it; nothing for an empty text or a
// value of 0 or less.
std::optional<LayoutElement> LayoutDimNumber(const QString& text, int x, int y, int orientation);
// The default dimension text of a length in PlanCoord at the module (mm).
QString LayoutDimDefault(int length, int moduleMm);

// Generates the layout from the project's site file into face 1 (which the
// loader left empty): the module from the site file's header when it is a
// module (1800 to 2010), the project's module otherwise. A full layout says
// so once. The site file is only read.
void HaiLoad();

}  // namespace design

namespace design {

// Entry of the layout plan: loads the stored layout (".M9"); when there is
// none, or the user asks for a new one, generates it from the site file;
// then redraws.
void HaiStart();
// Redraws the whole layout plan on the drawing window (grid, then elements).
void HaiReDsp();
// Draws layout element `element` (face 1) on the drawing window.
void HaiElm(int element);

}  // namespace design
