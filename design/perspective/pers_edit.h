#pragma once
// The perspective editor's work on the open line drawing (DrawingLineList,
// DrawingLineNext): the tools of PersClick, the face cut, the registered
// symbols, the full redraw and the prompt texts.
//
// Coordinates of the list are tenths of the perspective frame's units. An
// entry of colour 0 is deleted; an entry whose y2 is 30000 is a position, not
// a line. The tools draw on the canvas they are given (none in a pure test).
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
}

namespace design::pers {

inline constexpr int16_t PositionMark = 30000;

// The tools (PickState sub-command in EditMode 10).
enum PersTool : int16_t {
    ToolLine = 0,
    ToolPointDelete = 1,
    ToolRangeDelete = 2,
    ToolFaceCut = 3,
    ToolSymbol = 4,
    ToolMove = 5,
    ToolSymbolPrepare = 50,
};
// The pick style of a tool (line, point, box, footprint).
int ToolPickStyle(int tool);

// The prompt of the editor for a tool and pick step, "◎...を指示して下さい｡".
QString PersMsgText(int tool, int pickStep);
// The text shown when the list is full.
QString ListFullText();

struct TenthPoint {
    int x = 0, y = 0;
};

// The appender: false (and a beep, and the full-list text on the prompt line)
// when the list holds 4999 lines; else the line is stored and drawn.
bool AppendLine(int x1, int y1, int x2, int y2, int colour, platform::Canvas* canvas);

// The ordering of PersClick's two picks for the line tool and the box tools.
void OrderLinePicks(TenthPoint& a, TenthPoint& b);
void OrderBoxPicks(TenthPoint& a, TenthPoint& b);

// Point delete at c: every colour-1 entry passing within 20 tenths; a
// zero-length entry counts as a point. Returns the number deleted (one beep each).
int PointDelete(TenthPoint c);
// Range delete: every colour-1 entry wholly inside the box a..b.
int RangeDelete(TenthPoint a, TenthPoint b);
// Moves the drawing by d; false (nothing changed) when it would go beyond
// 25000 tenths from the origin.
bool MoveDrawing(TenthPoint d, platform::Canvas* canvas);
// The face cut of the box a..b (a the smaller corner). False when the list
// filled up during the cut.
bool FaceCut(TenthPoint a, TenthPoint b, platform::Canvas* canvas);

// One registered symbol of the perspective library, relative to its frame.
struct SymbolShape {
    std::vector<std::array<int16_t, 5>> elements;  // element 1 (index 0) the frame
    int width = 0, height = 0;                      // frame size, canvas units
};
// Reads symbol n (1..60) of "ZEDARER.tlk" in the program folder read-only;
// empty for any other number, a missing library or a symbol without elements.
SymbolShape ReadPersSymbol(int n);
// The symbol number of the palette's label (its first two characters).
int SymbolNumberOf(const QString& label);
// Inserts the symbol's kind-1 lines with the frame's lower left corner at the
// origin (tenths). False when the list filled up.
bool PlaceSymbol(const SymbolShape& shape, TenthPoint origin, platform::Canvas* canvas);

// The full redraw of the list on a canvas: every live line with an end dot.
void PersReDsp(platform::Canvas& canvas);

}  // namespace design::pers
