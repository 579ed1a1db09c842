#pragma once
// Face-drawing elements and their renderer: the elevations, the interior
// elevations and the layout plan keep their drawings as elements of five
// 16-bit values (x1, y1, x2, y2, kind) in tenths of a canvas unit, y down.
//
// Kinds (value 5): 1, 8, 9, 10 solid line; 2 dotted; 3 dash-dot; 4 solid in
// colour 11; 5 solid in colour 6; 6 rectangle; 7 tile area (left, top, right,
// bottom); 11 one character (value 3 its offset in steps of 15 canvas units,
// value 4 its code-page-932 code); 12 dimension figure (value 3 orientation x
// 10 + last digit, value 4 the number \ 10); 1001 and above circle or arc
// (centre, radius, start in milliradians; the kind is 1005 + the end in
// milliradians); 0 and below deleted; every other kind draws nothing.
//
// The renderer draws with the canvas's current draw mode and width; it only
// sets the line style around styled lines, and the font for characters.
#include "shared/sk_primitives.h"

#include <array>
#include <cstdint>

namespace platform {
class Canvas;
}

namespace shared {

using FaceElem = std::array<int16_t, 5>;  // [0] x1 .. [4] kind

// Kinds the editors and generators write.
namespace face_kind {
inline constexpr int Solid = 1;
inline constexpr int Dotted = 2;
inline constexpr int DashDot = 3;
inline constexpr int Cyan = 4;
inline constexpr int Brown = 5;
inline constexpr int Rect = 6;
inline constexpr int Tiles = 7;
inline constexpr int Opening = 10;  // lines of openings and fittings (drawn as 1)
inline constexpr int Char = 11;
inline constexpr int Figure = 12;
inline constexpr int FullCircle = 7284;  // 1005 + 6279
}  // namespace face_kind

// The six primitives, in canvas units with a colour index 0..15.
void ElmLine0(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour);
void ElmLine2(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour);  // dotted
void ElmLine3(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour);  // dash-dot
void ElmBox(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour);
void ElmCir(platform::Canvas& cv, int x, int y, double radius, int colour);
void ElmArc(platform::Canvas& cv, int x, int y, double radius, double start, double end, int colour);

// Draws one element. zoomScale is the drawing window's view state: characters
// print at 10 points when it is exactly 2.0, 8 points when exactly 1.0, the
// current size otherwise, and not at all (only their frames) at 0 or below.
// A drawing family's geometry of characters and figures (the detail
// drawings step and size them differently); zoomScale of `text` is ignored.
struct FaceDrawPolicy {
    MojiView text{};
    SuujiGeometry digits{};
};
void ElmDsp(platform::Canvas& cv, const FaceElem& e, float zoomScale, const FaceDrawPolicy& policy = {});

// The tile pattern of a kind-7 area (left a, top b, right c, bottom d in
// tenths): courses of about 48 tenths filling the height, joints 60 apart,
// odd courses offset by 30. An area under 24 tenths high has no course and
// draws nothing.
void TileDsp(platform::Canvas& cv, int a, int b, int c, int d);

}  // namespace shared
