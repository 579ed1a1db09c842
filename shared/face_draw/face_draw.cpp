/*
 * Draws face elements on a canvas, turning their tenths into whole canvas units. ElmDsp picks the
 * drawing routine from an element's kind: lines, boxes, circles and arcs go to the Elm primitives,
 * tile areas to TileDsp, and characters and figures to MojiDsp and SuujiDsp. Nothing is kept
 * between calls except what is set on the canvas.
 */
#include "shared/face_draw/face_draw.h"

#include "base/numbers.h"
#include "platform/canvas.h"
#include "shared/digit_draw.h"
#include "shared/sk_primitives.h"

#include <cmath>
#include <cstdlib>

namespace shared {

namespace {

// Tenths to whole canvas units, halves to even.
int U(double tenths) { return base::CInt(tenths / 10.0); }

// Leaves the canvas on Solid rather than on the style it had before, so plain lines drawn next
// come out solid.
void StyledLine(platform::Canvas& cv, int style, int x1, int y1, int x2, int y2, int colour) {
    cv.SetDrawStyle(style);
    cv.Line(x1, y1, x2, y2, platform::QBColor(colour));
    cv.SetDrawStyle(platform::draw_style::Solid);
}

}  // namespace

void ElmLine0(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour) {
    cv.Line(x1, y1, x2, y2, platform::QBColor(colour));
}

void ElmLine2(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour) {
    StyledLine(cv, platform::draw_style::Dot, x1, y1, x2, y2, colour);
}

void ElmLine3(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour) {
    StyledLine(cv, platform::draw_style::DashDot, x1, y1, x2, y2, colour);
}

void ElmBox(platform::Canvas& cv, int x1, int y1, int x2, int y2, int colour) {
    cv.Box(x1, y1, x2, y2, platform::QBColor(colour));
}

void ElmCir(platform::Canvas& cv, int x, int y, double radius, int colour) {
    cv.Circle(x, y, static_cast<float>(radius), platform::QBColor(colour));
}

void ElmArc(platform::Canvas& cv, int x, int y, double radius, double start, double end, int colour) {
    cv.Arc(x, y, radius, platform::QBColor(colour), static_cast<float>(start), static_cast<float>(end));
}

void TileDsp(platform::Canvas& cv, int a, int b, int c, int d) {
    const int h = std::abs(d - b);
    // Halves round to even: a height of 72 gives 1.5 and so two courses, while exactly 24 gives
    // 0.5 and so none.
    const int n = base::CInt(h / 48.0);
    if (n <= 0) return;  // too low for one course
    // Stretches the courses to fill the height exactly: 500 high gives 10 courses of 50.
    const double s = static_cast<double>(h) / n;
    // Course lines.
    for (int i = 1; i <= n - 1; ++i) {
        const int y = base::CInt(b + i * s);
        ElmLine0(cv, U(a), U(y), U(c), U(y), 0);
    }
    // Joints, column by column.
    auto joint = [&](int x, int k) {
        const int top = base::CInt(b + k * s);
        const int bottom = base::CInt(top + s);
        ElmLine0(cv, U(x), U(top), U(x), U(bottom), 0);
    };
    // The last odd and even course below n: five courses give 3 and 4, while a single course gives
    // -1 and 0, so the odd loop does not run.
    const int lastOdd = 2 * (n / 2) - 1;
    const int lastEven = 2 * ((n + 1) / 2) - 2;
    for (long long j = 1;; ++j) {
        const long long odd = a + 30 + 60 * (j - 1);
        for (int k = 1; k <= lastOdd; k += 2) joint(static_cast<int>(odd), k);
        const long long even = a + 60 * j;
        // A joint that would fall on the right edge is left out.
        if (even < c)
            for (int k = 0; k <= lastEven; k += 2) joint(static_cast<int>(even), k);
        // Even + 30 is the next odd joint. From 0 to 200 the pass with 150 and 180 is the last,
        // since 210 lies past the edge.
        if (even + 30 >= c) break;
    }
}

void ElmDsp(platform::Canvas& cv, const FaceElem& e, float zoomScale, const FaceDrawPolicy& policy) {
    const int kind = e[4];
    const int X1 = U(e[0]), Y1 = U(e[1]), X2 = U(e[2]), Y2 = U(e[3]);
    if (kind > 1000) {
        const int R = U(e[2]);
        const double start = e[3] / 1000.0;
        const double end = (kind - 1005) / 1000.0;
        // An end just short of a full turn counts as closed: kind 7284 gives 6.279, which with
        // start 0 draws a circle.
        if (start == 0 && end > 6.27)
            ElmCir(cv, X1, Y1, R, 0);
        else
            ElmArc(cv, X1, Y1, R, start, end, 0);
        return;
    }
    switch (kind) {
        case 1: case 8: case 9: case 10: ElmLine0(cv, X1, Y1, X2, Y2, 0); break;
        case 2: ElmLine2(cv, X1, Y1, X2, Y2, 0); break;
        case 3: ElmLine3(cv, X1, Y1, X2, Y2, 0); break;
        case 4: ElmLine0(cv, X1, Y1, X2, Y2, 11); break;
        case 5: ElmLine0(cv, X1, Y1, X2, Y2, 6); break;
        case 6: ElmBox(cv, X1, Y1, X2, Y2, 0); break;
        // Tiles, characters and figures get the raw element values, because their routines do
        // their own scaling.
        case 7: TileDsp(cv, e[0], e[1], e[2], e[3]); break;
        case 11: {
            int16_t x = e[0], y = e[1];
            // Works on a copy, so the caller's policy keeps its own zoomScale.
            MojiView view = policy.text;
            view.zoomScale = zoomScale;
            MojiDsp(cv, x, y, e[2], e[3], 0, view);
            break;
        }
        case 12: SuujiDsp(cv, e[0], e[1], e[2], e[3], policy.digits); break;
        default: break;
    }
}

}  // namespace shared
