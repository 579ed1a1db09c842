#pragma once
// The detail editor's tools that make or remove several elements: hatching,
// text, dimension lines and figures, deletion by point and by range, the
// face cut-out and registered symbols. Picks are tenths of a canvas unit;
// they store through DetAddOne / DetAddLine (detail_input.h), and a tool
// that makes several elements counts them first: all or nothing.
#include <QtCore/QString>

#include <array>
#include <vector>

namespace design {

// The hatch spacing in tenths: mm x 10 / module x 96, rounded, in that order.
int DetHatchSpacing(double mm, int moduleMm);
// Tools 9-12: the hatch lines of the box P1-P2, `spacing` tenths apart.
void DetHatchTool(int code, int x1, int y1, int x2, int y2, int spacing);
// Tool 13: asks for a text and stores its characters from (x, y).
void DetTextTool(int x, int y);
// Tool 14: dimension line P1-P2 with its extension lines to P3 and figure.
// A slanted pick stores nothing.
void DetDimensionTool(int x1, int y1, int x2, int y2, int x3, int y3);
// Tool 15: a figure at P1, upright or turned by the direction to P2.
void DetFigureTool(int x1, int y1, int x2, int y2);
// The figure step: asks with the proposal, stores v (mod 100000) as a kind
// 12 figure; nothing for 0, a negative value or no number.
void DetFigureStep(const QString& proposal, int orientation, int x, int y);

// Tool 16: deletes what lies at P (no redraw). Returns the deleted count.
int DetPointDelete(int px, int py);
// Tool 17: deletes what lies wholly in the range (ordered on both axes).
int DetRangeDelete(int x1, int y1, int x2, int y2);
// Tool 18: clears the box: deletes what lies inside, cuts lines back to the
// border (no redraw).
void DetCutOut(int x1, int y1, int x2, int y2);

// A registered detail symbol read from "MUHSDAT.tlk", re-based on its frame
// and turned; values as single floats, tenths.
struct DetSymbol {
    std::vector<std::array<float, 5>> elems;  // the used elements, frame first
    int w = 0, h = 0;                          // frame size, canvas units (after the turn)
    int ox = 0, oy = 0;                        // insertion point from the frame (before the turn)
    int turn = 0;                              // 0, 90, 180 or 270
};
// The symbol of the chooser's line `label` turned by `turnText`; false when
// there is none (no number 1-99, no library, fewer than two elements).
bool DetLoadSymbol(const QString& label, const QString& turnText, DetSymbol& out);
// The footprint offsets left, right, up, down (canvas units) of a loaded symbol.
std::array<int, 4> DetSymbolFootprint(const DetSymbol& s);
// Tool 50: the footprint into PickState (points 1 and 2). False when no symbol.
bool DetPrepareSymbol(const QString& label, const QString& turnText);
// Tool 19: asks, cuts the footprint out when replaceCopy, places the
// symbol with the click at (cx, cy) canvas units. False when nothing placed.
bool DetPlaceSymbol(const QString& label, const QString& turnText, bool replaceCopy, float cx, float cy);

}  // namespace design
