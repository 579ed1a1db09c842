#pragma once
// The projection of the bird's-eye model from an eye point above the floor
// onto a horizontal picture plane, and the hand-over of the projected edges
// to the perspective editor.
#include "design/birdseye/tyo_model.h"

namespace platform {
class Canvas;
}

namespace design::tyo {

// Zoom step Z from the zoom slider (1..100): 0.6 x value, half to even,
// held to 1..60.
int ZoomStep(int slider);
// Eye depth H from the eye-height slider (50..100): 2514 - 50 x value.
int16_t EyeDepth(int slider);

struct View {
    int16_t ex = 0, ey = 0;  // eye point, plan units
    int16_t h = 0;           // eye depth
    double p = 0;            // picture-plane value (the plane lies at depth 10 x p)
};
View MakeView(int zoomSlider, int heightSlider, int16_t ex, int16_t ey);

// Projects fields 1..6 of one edge in place (x1 z1 y1 x2 z2 y2, depths in the
// picture frame). False, with nothing changed, when an end lies at or above
// the eye's depth: such an edge cannot be drawn.
bool ProjectEdge(const View& v, int16_t (&f)[6]);

// Creates the picture array (step 0 of the view).
void CreatePicture(TyoWork& m);
// The projection pass: every model edge projected into m.proj; with a canvas
// (and unless hidden lines are to follow) cleared and drawn.
void ProjectionPass(TyoWork& m, const View& v, platform::Canvas* canvas);

// The live projected edges become DrawingLineList (colour 1, left to right,
// top to bottom when vertical); edges shorter than 5 tenths in both
// directions are left out. DrawingKind 5. Returns the number of lines.
int TyoToEdit(const TyoWork& m);

}  // namespace design::tyo
