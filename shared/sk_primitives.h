// Canvas primitives of the plan drawers. Coordinates and radii are stored
// values in tenths of a canvas unit (16-bit integers or floats); each is
// divided by 10 and drawn as a single float. Colours are indexes 0..15 of the
// standard palette. No primitive changes the canvas's draw mode; the styled
// lines set their style for the one line and always leave the style solid.
#pragma once

#include <cstdint>

namespace platform {
class Canvas;
}

namespace shared {

void SkLine(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
// From the canvas's current point to (x/10, y/10), which becomes the current point.
void SkLineTo(platform::Canvas& cv, double x, double y, int c);
void SkDot(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkDashDot(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkDashDD(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkBox(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkBoxF(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkCircle(platform::Canvas& cv, double x, double y, double r, int c);
// Arc from angle a1 to a2 (radians, not divided; counter-clockwise on the screen).
void SkArc(platform::Canvas& cv, double x, double y, double r, double a1, double a2, int c);
// The circle or arc coded in an annotation element: start s / 1000, end
// (e - 1005) / 1000 radians; a start of 0 with an end beyond 6.27 is a full circle.
void SkArcCir(platform::Canvas& cv, double x, double y, double r, double s, double e, int c);

void SkLine2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkDot2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkDashDot2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c);
void SkBox2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int u, int c);

// How a character is shown: the view state of the drawing window (0 fitted,
// above 0 zoomed; exactly 2.0 prints at 10 points, exactly 1.0 at 8 points)
// and whether the magenta character cell is drawn (the design program leaves
// it out while it renders a region bitmap; the structural program always
// draws it).
struct MojiView {
    float zoomScale = 0;
    bool drawCell = true;
    // The geometry of the drawing family: canvas units per character step,
    // the zoom above which characters print, the point sizes at zoom 2 and
    // zoom 1 (0 keeps the canvas's size), and the cell of a double-byte
    // character (a single-byte one is half as wide, rounded half to even).
    int step = 15;
    float printAbove = 0;
    int pointsAt2 = 10;
    int pointsAt1 = 8;
    int cellHeight = 14;
    int cellWidth = 13;
};

// Where the stroke digits of a figure stand: their size, the distance from
// one digit to the next, and the offsets of the digit row from the figure's
// point (across the row, and along it for a turned figure).
struct SuujiGeometry {
    int size = 8;
    int apart = 7;
    int across = 10;
    int along = 7;
    // Half the thickness, in canvas units, of a band the figure's line may
    // run along (a plan's wall): a figure standing clear of its line keeps
    // its foot clear of the band as well.
    double band = 0;
};

// One character (code page 932 code; 1..255 single-byte, else double-byte)
// as the i-th character of a text at (x, y) in tenths. x and y are rounded to
// whole canvas units, x is moved 15 units per character, and both are written
// back. c is not used: the text takes the canvas's ForeColor.
void MojiDsp(platform::Canvas& cv, int16_t& x, int16_t& y, int i, int code, int c,
             const MojiView& view);
void MojiDsp(platform::Canvas& cv, float& x, float& y, int i, int code, int c,
             const MojiView& view);

// A dimension figure in stroke digits centred on (x, y) in tenths: the
// figure is v * 10 + (d mod 10); d \ 10 = 1 runs the digits upwards, any
// other orientation runs them to the right. The sign is not drawn.
void SuujiDsp(platform::Canvas& cv, double x, double y, int d, int v, const SuujiGeometry& g = {});

}  // namespace shared
