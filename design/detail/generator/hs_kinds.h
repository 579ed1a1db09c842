#pragma once
// The drawing routines of the plan detail for openings and columns: sliding
// doors and windows with their sashes, grilles and shutter boxes, hinged
// doors with their swings, fixed windows, shutters, hanging walls, folding
// and single sliding doors, every column kind and the waist wall. Each is a
// plain function of the opening as the element pass hands it over, and
// writes its lines and arcs through a sink.
#include "design/detail/generator/hs_gen.h"

#include <cstdint>
#include <vector>

namespace design::plan_detail {

// Where a routine's lines and arcs go: the generator's drawing entries, or a
// recorder in the tests.
class HsSink {
public:
    virtual ~HsSink() = default;
    // A line (kind 1 solid, 2 dotted) or a rectangle (kind 6).
    virtual void line(int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
    // An arc or circle: centre, radius, start angle in milliradians, kind.
    virtual void arc(int16_t x, int16_t y, int16_t r, int16_t a, int kind) = 0;
};

// What a routine needs beside the opening: the constants of the generation,
// the sink, and the face list the waist wall adds to (may be null).
struct HsKindContext {
    HsConstants k;
    HsSink* sink = nullptr;
    std::vector<WallFace>* faces = nullptr;
};

// The kind routines (kind = field 5 mod 100).
void SlidingDetail(const HsKindContext& cx, const HsHandOver& h);        // 2
void ColumnDetail(const HsKindContext& cx, const HsHandOver& h);         // 3
void HingedDetail(const HsKindContext& cx, const HsHandOver& h);         // 4
void SingleSlidingDetail(const HsKindContext& cx, const HsHandOver& h);  // 5
void FixWindowDetail(const HsKindContext& cx, const HsHandOver& h);      // 6
void ShutterDetail(const HsKindContext& cx, const HsHandOver& h);        // 7
void HangingWallDetail(const HsKindContext& cx, const HsHandOver& h);    // 8
void HalfColumnDetail(const HsKindContext& cx, const HsHandOver& h);     // 9, 10
void FoldingDoorDetail(const HsKindContext& cx, const HsHandOver& h);    // 11
void HColumnDetail(const HsKindContext& cx, const HsHandOver& h);        // 12, 13
void BoxColumnDetail(const HsKindContext& cx, const HsHandOver& h);      // 14
void RoundColumnDetail(const HsKindContext& cx, const HsHandOver& h);    // 15
void RcColumnDetail(const HsKindContext& cx, const HsHandOver& h);       // 16
void RoundRcColumnDetail(const HsKindContext& cx, const HsHandOver& h);  // 17
void WaistWallDetail(const HsKindContext& cx, const HsHandOver& h);      // 18

// The accessories of an exterior sliding window, on the frame as handed over.
void WindowAccessories(const HsKindContext& cx, const HsHandOver& h);

// The figure an accessory index of field 6 (mod 100) asks for.
enum class AccFigure { None, Grille, ShutterBeyondEnd2, ShutterBeyondEnd1 };
AccFigure AccessoryFigure(int index);

// The arc record of a quarter swing: start angle alpha reduced into
// [0, 2 pi), end angle alpha + pi/2 (less 2 pi above 2 pi); value 4 the
// start in milliradians, kind 1005 + 10 x (round(1000 end) \ 10).
struct HsArcRecord {
    int16_t a = 0;
    int kind = 0;
};
HsArcRecord QuarterArc(float alpha);
// The direction angle of a door: asin'(s) when c >= 0, else pi - asin'(s),
// with asin'(s) = atan(s / sqrt(1.00001 - s^2)).
float DoorAngle(float c, float s);

// Hangs the routines on the generator's kind table and the bay-window
// detailing on the assembly's hook.
void InstallHsKindRoutines();

}  // namespace design::plan_detail
