#pragma once
// Pieces shared by the plan display's source files.
#include <QtCore/QString>

#include "design/plan_display/plan_display.h"
#include "platform/canvas.h"

namespace design::plan_detail {

// One room record in whole canvas units (a stair step keeps the tenths of
// the x of its third and the y of its fourth point).
struct RoomShape {
    enum Kind { None, Rectangle, Triangle, Stair };
    Kind kind = None;
    int type = 0;  // field 5
    int code = 0;  // field 8
    double x[4] = {0, 0, 0, 0};
    double y[4] = {0, 0, 0, 0};
};
RoomShape RoomGeometry(int floor, int room);
platform::Color RoomFillColour(int type);
void StairOutline(platform::Canvas& cv, const RoomShape& s);
void TriangleOutline(platform::Canvas& cv, const RoomShape& s, platform::Color c);
// Border fill from the centroid up to grey pixels; false (nothing filled)
// when the rounded centroid has the x or the y of the first point.
bool TriangleFill(platform::Canvas& cv, const RoomShape& s, platform::Color fill);

// Text at its top-left corner in "ＭＳ ゴシック" 9 points and the colour; the
// font size and foreground colour are put back afterwards.
void PrintAt(platform::Canvas& cv, double x, double y, const QString& text, platform::Color c);
// The running number n of an opening, centred on the midpoint of its points.
void PrintOpeningNumber(platform::Canvas& cv, const shared::ElemPoints& p, int n, int paletteColour);

}  // namespace design::plan_detail
