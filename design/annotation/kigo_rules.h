#pragma once
// The table work of annotation input (EditMode 3), without any window: the
// elements each drawing command of the annotation palette stores, and the
// prompt of each tool. Every command is built in full first and then stored
// as a whole (KigoStore, kigo_input.h), or refused as a whole when the floor
// cannot take it.
//
// Coordinates are plan coordinates: tenths of a canvas unit, 16-bit.
#include "design/rooms/room_rules.h"

#include <QtCore/QString>

#include <array>
#include <optional>
#include <vector>

namespace design {

inline constexpr const char* KigoFullMessage = "データの最大容量に達しました｡保存して終って下さい｡";
inline constexpr const char* KigoFullTitle = "確認";
// A text holding a character that a stored text cannot hold.
inline constexpr const char* KigoBadCharMessage = "使用できない文字が含まれています｡";
inline constexpr const char* KigoTextTitle = "文字入力";

// The pen advance of a text character (blanks included).
inline constexpr int KigoTextPitch = 150;

// One element in the end order of a stored line (x1 <= x2; y1 <= y2 when x1 = x2).
MarkElem KigoLineElem(int x1, int y1, int x2, int y2, int kind);
// An element of a placed registered symbol (KigoAdd7): fields 1-7, ends
// ordered as a line's with fields 6 and 7 (one value belonging to each end)
// exchanged with them; a rectangle (kind 14) also has its y values ordered.
// Field 8 holds the symbol's number on the first element of each placed
// symbol (`withField8`) and is left untouched on the others.
struct KigoSymbolElem {
    std::array<int16_t, 8> f{};
    bool withField8 = false;
    bool fiveFields = false;  // an arc or circle (KigoAdd): fields 6 and 7 are not written
    bool operator==(const KigoSymbolElem&) const = default;
};
KigoSymbolElem KigoAdd7Elem(int e1, int e2, int e3, int e4, int kind, int e6, int e7);

// Full circle (kind 7284) of centre (x, y) and radius r.
MarkElem KigoCircleElem(int x, int y, int r);

// Tool 3: the four sides of the box (corners in any order): top, bottom,
// left, right.
std::vector<MarkElem> RectangleElems(int xa, int ya, int xb, int yb);

// The hatching step in plan units: pitch x 10 / module x 96, rounded half to
// even; for the diagonals then x sqrt 2, rounded again.
int HatchStep(double pitchMm, int moduleMm, bool diagonal);
// Tools 6-9: the hatching lines of the box (corners in any order) at step S.
// Sums are 16-bit (error 6 on overflow).
std::vector<MarkElem> HatchElems(int tool, int xa, int ya, int xb, int yb, int S);

// Tool 10: one kind-9 element per character from (x, y), the pen moving by
// 150 per character; a blank stores nothing but moves the pen. Nothing when
// a character has no code-page-932 code (see TextFits).
std::vector<MarkElem> TextElems(int x, int y, const QString& text);
// Whether every character of the text has a code-page-932 code.
bool TextFits(const QString& text);

// The value in mm of a dimension of length `ld` plan units: floor(ld / 48 x module / 2 / 10).
int DimensionValue(int ld, int moduleMm);
// A dimension figure: direction 1 vertical, 2 horizontal; value 0-99999.
MarkElem FigureElem(int x, int y, int direction, int value);
// Tool 11: the end circles, the dimension line, the two extension lines
// drawn to the clicked x (vertical) or y (horizontal), and the figure.
std::vector<MarkElem> DimensionElems(int x1, int y1, int x2, int y2, int ex, int ey, int moduleMm);
// Tool 12: the direction of a figure placed at P1 and pointed at P2.
int FigureDirection(int x1, int y1, int x2, int y2);

// The step prompt of annotation input (empty for tools without one).
QString KigoPrompt(int tool, int style, int step);

}  // namespace design
