#pragma once
// The face drawing editor (EditMode 5 elevations, 6 interior elevations):
// the click handler RituClick with its tools, the two append steps, the
// redraw of the current face and the step prompts.
//
// The current face is CurrentFloor (1..4); its elements are those of
// FaceDrawingTable, FaceNext(face) being the next free element. Coordinates
// are tenths of a canvas unit, y down (shared/face_draw/face_draw.h).
#include "shared/face_draw/face_draw.h"

#include <QtCore/QString>

#include <functional>

namespace platform {
class Canvas;
}

namespace design {

// Elements a face holds at most: the append refuses at a count of 1500.
inline constexpr int FaceCapacity = 1500;
inline constexpr const char* FaceFullMessage = "データの最大容量に達しました。";
inline constexpr const char* FaceFullTitle = "立面図修正";

// What the palette FormRitu holds for the tools; the palette keeps it
// current, and it has the palette's start values while none is open.
struct RituPaletteValues {
    QString spacingText = QStringLiteral("100");  // Text1, hatch spacing in mm
    QString symbolName;                           // Label3, the chosen registered symbol
};
inline RituPaletteValues RituValues;

// Draws element e of face f of FaceDrawingTable.
void FaceElmDsp(platform::Canvas& cv, int face, int e);

// The redraw of the current face on the drawing window's canvas: grid, then
// every element. Errors go to the caller.
void MenReDsp();
// The same on a given canvas without the grid (tests and the benchmark).
void MenDraw(platform::Canvas& cv, int face);

// The click handler of the editor: one completed pick of PickState and
// CursorPos, by the tool in the sub-command.
void RituClick();

// Step prompts: the editor's by tool and pick step, and the room pick's.
QString RituPrompt(int tool, int pickStyle, int pickStep);
void RituMsg();
void TenkMsg();

// The generators that a new drawing needs. An elevation runs RituNew, then,
// when it left DrawingKind 1, RituSaku; an interior elevation starts the room
// pick, whose clicks go to TenkNew. Each is registered by its subsystem;
// without one a new drawing says that the function is not available.
struct FaceGenerators {
    std::function<void()> RituNew;
    std::function<void()> RituSaku;
    bool roomPick = false;  // TenkNew is in the program
};
FaceGenerators& Generators();

// Starts an elevation (EditMode 5) or interior elevation (6) from the menu.
void RituStart();
// Opens the editor on the drawing in FaceDrawingTable, face 1.
void RituEdit();

}  // namespace design
