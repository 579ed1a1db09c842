#pragma once
// The pick state of the structural drawing window: the picked points, the
// snapped cursor, the input kept while a zoom window is picked, the
// cross-hair flag and the prompt cache; and the plain arithmetic of picking
// (snap pitch, snapped coordinate, read-outs).
#include "structure/shell/state.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>

namespace structure {

// Points 1..20 in canvas units (index 0 unused). For the circle input point
// 2's X is the radius of the rubber circle (0: none drawn).
struct PointList {
    std::array<float, 21> x{};
    std::array<float, 21> y{};
};
inline PointList PickPointList;
inline constexpr int MaxPickPoints = 20;

struct CursorPoint {
    float x = 0, y = 0;
};
// The snapped cursor: the point a click takes.
inline CursorPoint PickCursor;

// The input that "拡  大" interrupted.
struct SavedPick {
    ToolCode tool;
    PointList points;
};
inline SavedPick PickSave;

// 1 while the cross-hair of the last move is on the canvas.
inline int16_t CrossHairShown = 0;
// The prompt line last built for the open kind.
inline QString PromptCache;

// The zoom-window command.
inline constexpr int16_t ZoomToolCode = 88;

// Snap pitch in canvas units for the pitch box index (0 = no snapping):
// 0 48, 1 24, 2 12, 3 8, 4 4, 5 2, 6 free, any other 2; the zoom window
// always snaps to 48.
int SnapPitchUnits(int snapPitch, int toolCode);
// origin + p * ((v - origin + p - 1) \ p); p 0 leaves v.
float SnapCoord(float v, double origin, int pitch);

// The read-outs X, Y and T ("#####0" millimetres) for the cursor and the
// first point when a pick is under way.
struct Readouts {
    QString x, y, t;
};
Readouts PickReadouts(const CursorPoint& cursor, const PointList& points, int step, int moduleSize);

// Keeps the current input in PickSave; StepRestore puts it back.
void SavePickForZoom();
void StepRestore();

}  // namespace structure
