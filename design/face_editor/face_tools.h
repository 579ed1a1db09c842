#pragma once
// The tools of the face editor's click handler, on the current face
// (CurrentFloor) of FaceDrawingTable. RituClick (ritu_click.h) converts the
// picks and calls them inside its trap; sums of coordinates are 16-bit
// (error 6 on overflow).
#include "design/annotation/kigo_input.h"
#include "shared/face_draw/face_draw.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace design {

// Thrown by the append step after the capacity message: the click ends with
// the elements appended so far kept.
struct FaceFull {};

// Appends the element to the current face and draws it; at a count of 1500
// beeps, shows the capacity message and throws FaceFull.
void ElmAdd(shared::FaceElem e);
// The same after putting the left end first (the upper one when x is equal).
void ElmOrdAdd(shared::FaceElem e);
// The capacity check alone (a tool that must not change anything before an
// append that would be refused).
void EnsureFaceRoom();

void LineOrder(int& x1, int& y1, int& x2, int& y2);
void BoxOrder(int& x1, int& y1, int& x2, int& y2);

// The picks of one click in face-drawing coordinates: (x1, y1), (x2, y2) by
// the pick style, and the current click (cx, cy).
struct FacePicks {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int cx = 0, cy = 0;
};

void LineTool(int tool, FacePicks p);            // 0-2
void RectangleTool(FacePicks p);                 // 3
void CircleTool(FacePicks p, int radius);        // 4
void ArcTool(FacePicks p);                       // 5 (beeps when no arc)
// Hatch spacing in tenths from the palette's millimetres.
int HatchSpacing(double mm, int moduleMm);
void HatchTool(int tool, FacePicks p, int s);    // 6-9
// The hatch lines of a box picked as p (ordered first), s tenths apart:
// pattern 0 horizontal, 1 vertical, 2 rising and 3 falling diagonals, each
// no closer than s to the box's sides. Sums are 16-bit (error 6).
std::vector<shared::FaceElem> HatchLines(int pattern, FacePicks p, int s);
void TileTool(FacePicks p);                      // 10
void RafterTool(FacePicks p);                    // 11
void TextTool(FacePicks p);                      // 13 (asks for the text)
// The text is asked by TextAsked (design/annotation/kigo_input.h).
// The kind 11 characters of a text from (x, y): blanks leave no element and
// no gap; the next character starts 150 tenths on after a full-width one and
// 75 after a half-width one.
std::vector<shared::FaceElem> TextElements(int x, int y, const QString& text);
void DimensionTool(FacePicks p);                 // 14 (asks for the figure)
void FigureTool(FacePicks p);                    // 15
void PointDelete(int px, int py);                // 16 (no redraw)
void RangeDelete(FacePicks p);                   // 19 (no redraw)
// 12: the box click; returns the box in tenths for the caller to keep.
struct FaceBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// 12: the move click; false when refused (beep) or nothing moved.
bool WindowMove(const FaceBox& box, int py);
// A store that takes the outer piece of a line cut in two in place of the
// face editor's append; false: no room, the line stays whole and the click
// ends with FaceFull.
using CutPieceStore = std::function<bool(const shared::FaceElem&)>;
// What differs between the face, layout and detail cut-outs: the store of the
// cut lines' far pieces (empty: the face's) and the margins of a figure that
// must lie inside the box (upright: orientation 1).
struct CutOutPolicy {
    struct Margins {
        int left, right, up, down;
    };
    CutPieceStore storePiece;                               // checks and stores at once
    std::function<void()> ensureRoom;                       // throws when full
    std::function<void(const shared::FaceElem&)> addLine;   // ends ordered
    Margins upright{0, 7, 10, 10};
    Margins across{10, 10, 0, 7};
};
void CutOut(FacePicks p, const CutOutPolicy& policy = {});  // 17 (no redraw)

// Registered symbols ("ZEDARER.tlk").
struct SymbolFrame {
    int width = 0, height = 0;  // canvas units
    bool ok = false;
};
SymbolFrame PrepareSymbol(const QString& label);           // 50
// 18: places the symbol with the click at (clickX, clickY) canvas units and
// the height that tool 50 left; asks first. False when nothing was placed.
bool PlaceSymbol(const QString& label, float clickX, float clickY, float height);

// The value in mm of a dimension: DimensionValue of annotation input
// (design/annotation/kigo_rules.h), length x module / 960 floored.

}  // namespace design
