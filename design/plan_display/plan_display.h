#pragma once
// The floor plan on the drawing window's canvas: the redraw by edit mode and
// floor, its views, and the drawers of one room, label set, annotation
// element, plan element and roof line of CurrentFloor.
//
// Each per-element drawer takes the index of the element it draws. The views
// walk every index up to the table's next-free counter (deleted elements
// included: each drawer skips what it does not draw) and leave the pick step
// of PickState at 0, so a redraw puts a running pick back to its first step.
// Only PlanReDsp clears the canvas.
#include <QtCore/QString>

#include <cstdint>
#include <functional>

#include "shared/plan_draw/plan_draw.h"

class QImage;

namespace platform {
class Canvas;
}

namespace design {

// The palette switches the plan display reads. The annotation palette, the
// room palette and the CG panel palette set them.
struct PlanViewSwitches {
    bool gridInBitmap = false;        // FormKigo.Check1 "ｸﾞﾘｯﾄﾞ有り"
    bool roomColoursInBitmap = false; // FormKigo.Check2 "部屋色有り"
    bool show3dDxf = false;           // FormKigo.Check3 "3DDXFを表示"
    bool roomCodeOption = false;      // FormHeya.Option1(3) "室番設定" selected
    int16_t cgPaletteActive = 0;      // 1 while the CG panel palette stands in for FormKigo
};
inline PlanViewSwitches PlanSwitches;

// The whole-unit points of the plan element drawn last.
inline shared::ElemPoints ElemPts;

// Sub-command of a redraw that renders the canvas for a bitmap export.
inline constexpr int kBitmapSubCommand = 61;

// Clears the canvas and draws the module grid (the drawing window's DspInit).
// The drawing window installs its own; the default clears the canvas and
// draws the dotted grid every 48 units from the canvas's top-left corner.
void SetPlanBackground(std::function<void(platform::Canvas&)> dspInit);
void DefaultPlanBackground(platform::Canvas& cv);

// Half wall thicknesses: a (plan elements) and R (room bands, whole units).
double PlanHalfWall();
int RoomHalfWall();

// ---- the redraw and its views --------------------------------------------------
void PlanReDsp(platform::Canvas& cv);
void PlanDspStd(platform::Canvas& cv);
void PlanDspHeya(platform::Canvas& cv);
void PlanDspKigo(platform::Canvas& cv);
void PlanDspTategu(platform::Canvas& cv);
void PlanDspYane(platform::Canvas& cv);
void FloorOverDsp(platform::Canvas& cv);
// What lay under figures a tool has just painted over in the background
// colour (a deletion erasing what it removed), drawn again: `before` is the
// canvas's image as it stood before the erase. Every pixel changed since
// then takes the pixel of the current view drawn afresh (the grid, the
// rooms, the walls and whatever else the edit mode shows); the rest of the
// canvas keeps what the tools have drawn on it since the last redraw (the
// roof input's snap marks among it). The pick step and the work lists are
// left alone. When the fresh drawing fails the canvas stays as it is.
void PlanReDspUnder(platform::Canvas& cv, const QImage& before);
// The same, knowing how the view was drawn before the edit as well
// (`drawnBefore`, from PlanDrawnAfresh taken then): every pixel where the
// view as drawn now differs from the view as drawn then takes the fresh
// pixel too, so that nothing of a deleted element stays where the tool's
// strokes did not reach (a wall's end at a door's jamb, a window's tag);
// pixels neither drawing changes keep what the tools drew.
void PlanReDspUnder(platform::Canvas& cv, const QImage& before, const QImage& drawnBefore);
// The current view drawn afresh on a canvas of cv's size, scale and pens,
// the canvas itself untouched; a null image when the drawing fails.
QImage PlanDrawnAfresh(platform::Canvas& cv);
// The floor read-out of the main window: " 2階 54.65㎡".
QString PlanFloorLabel();

// ---- one element ---------------------------------------------------------------
void HeyaDsp(platform::Canvas& cv, int room);
void HeyaMeiDsp(platform::Canvas& cv);
void KigoElmDsp(platform::Canvas& cv, int element);
void SunpoDsp(platform::Canvas& cv);
void HeiElmDsp(platform::Canvas& cv, int element);
void YaneLineDsp(platform::Canvas& cv, int line);
void YaneOverDsp(platform::Canvas& cv);

// Room name of a room type 1..22 ("" otherwise) and the text of a room code
// ("A1", "B/", "/3"; "" for none).
QString RoomTypeName(int type);
QString RoomCodeText(int field8);

// ---- CG parts (cg_parts.cpp) ------------------------------------------------------
void CGPartDsp(platform::Canvas& cv, int part);
void CGPartDsp2(platform::Canvas& cv, int part);
// True when a part's picture may be read: it lies in the program folder or the
// data folder (links and ".." resolved). A ".CGK" file can name any path;
// every reader of a picture the parts name asks here first.
bool CgPictureAllowed(const QString& picture);

}  // namespace design
