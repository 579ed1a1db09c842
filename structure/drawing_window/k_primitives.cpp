/*
 * Draws circles, arcs, lines, boxes and numbers on a canvas whose calls take whole units, while
 * most callers pass tenths. The circle and arc helpers all end in CirDspK or ArcDspK, which divide
 * the centre by ten but take the radius as it is. Helpers that round to whole units therefore
 * multiply by ten again before passing a centre on.
 */
#include "structure/drawing_window/k_primitives.h"

#include "base/numbers.h"
#include "platform/canvas.h"
#include "shared/sk_primitives.h"

namespace structure {

namespace {
inline float D10(double v) { return static_cast<float>(v / 10.0); }
}  // namespace

void CirDspK(platform::Canvas& cv, double x, double y, double r, int c) {
    cv.Circle(D10(x), D10(y), static_cast<float>(r), platform::QBColor(c));
}

// The fill settings belong to the canvas and outlast the call, so they are reset for the outlines
// drawn next.
void CirFillK(platform::Canvas& cv, double x, double y, double r, int c) {
    cv.SetFillStyle(platform::fill_style::Solid);
    cv.SetFillColor(platform::QBColor(c));
    CirDspK(cv, x, y, r, c);
    cv.SetFillStyle(platform::fill_style::Transparent);
    cv.SetFillColor(platform::QBColor(0));
}

void ArcDspK(platform::Canvas& cv, double x, double y, double r, float a1, float a2, int c) {
    cv.Arc(D10(x), D10(y), static_cast<float>(r), platform::QBColor(c), a1, a2);
}

void ArcElmK(platform::Canvas& cv, int x, int y, int r, int start, int kind, int c) {
    const int16_t cx = base::CInt(x / 10.0);
    const int16_t cy = base::CInt(y / 10.0);
    const float radius = static_cast<float>(r / 10.0);
    const float a1 = static_cast<float>(start / 1000.0);
    const float a2 = static_cast<float>((kind - 1005) / 1000.0);
    // Back to tenths, because CirDspK and ArcDspK divide again: x = 1234 becomes 123, then 1230.
    // The radius is already in units and is passed on unscaled.
    const int16_t x10 = base::I16(cx * 10LL), y10 = base::I16(cy * 10LL);
    // A kind of 7288 gives an end of 6.283, just under a full turn of 2 pi; with start 0 it is
    // drawn as a circle.
    if (a1 == 0 && a2 > 6.27f)
        CirDspK(cv, x10, y10, radius, c);
    else
        ArcDspK(cv, x10, y10, radius, a1, a2, c);
}

void LineX10K(platform::Canvas& cv, int x1, int y1, int x2, int y2, int c) {
    auto r = [](int v) { return base::I16(base::CInt(v / 10.0) * 10LL); };
    shared::SkLine(cv, r(x1), r(y1), r(x2), r(y2), c);
}

void BoxElmK(platform::Canvas& cv, int x1, int y1, int x2, int y2, int c) { shared::SkBox(cv, x1, y1, x2, y2, c); }

// 48 is half of the 96 units of a module: a 100 mm column in a 1000 mm module gets radius 4.8 and
// an inner circle of 4.32. moduleMm is a divisor and must not be zero.
void CirDblK(platform::Canvas& cv, double x, double y, int diameterMm, int moduleMm, int c) {
    const float r = static_cast<float>(48.0 * diameterMm / moduleMm);
    const int16_t cx = base::I16(base::CInt(x) * 10LL), cy = base::I16(base::CInt(y) * 10LL);
    CirDspK(cv, cx, cy, r, c);
    CirDspK(cv, cx, cy, 0.9f * r, c);
}

void CirSymK(platform::Canvas& cv, double x, double y, int diameterMm, int moduleMm, int c) {
    const float r = static_cast<float>(48.0 * diameterMm / moduleMm);
    const int16_t cx = base::I16(base::CInt(x) * 10LL), cy = base::I16(base::CInt(y) * 10LL);
    cv.SetFillStyle(platform::fill_style::Solid);
    cv.SetFillColor(platform::QBColor(c));
    CirDspK(cv, cx, cy, r, c);
    // Only the style is reset here; the fill colour stays at c, unlike after CirFillK.
    cv.SetFillStyle(platform::fill_style::Transparent);
}

// x and y are the caller's own variables and change from tenths to units, so they must be set
// again before another call.
void NumDspK(platform::Canvas& cv, int16_t& x, int16_t& y, int code, int value) {
    shared::SuujiDsp(cv, x, y, code, value);
    x = base::CInt(x / 10.0);
    y = base::CInt(y / 10.0);
}

}  // namespace structure
