#pragma once
// View and projection of the exterior perspective (GaiView, GaiProj,
// GaiTileChk) and the hand-over of the projected edges to the perspective
// editor (GaiToEdit).
#include "design/perspective/pers_model.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace platform {
class Canvas;
}

namespace design::pers {

inline constexpr double Pi = 3.14159;

// The four sliders of the exterior palette.
struct ViewSliders {
    int angle = 45;     // 1..360
    int zoom = 50;      // 1..100
    int height = 50;    // 1..100
    int distance = 50;  // 1..100
};

// 0.6 x slider, raised to 1.
double ZoomOf(int slider);

struct PersView {
    double zoom = 1, ez = 0;
    double cx = 0, cy = 0, ex = 0, ey = 0;
    double s = 0, c = 1, tx = 0, ty = 0;
    double exr = 0, eyr = 0;  // the turned eye
    double P = 0;             // depth of the picture plane
    double t0 = 0;
    int16_t offset = 0;       // added to every projected vertical
    // Added to every projected horizontal: the picture is drawn about the
    // house's centre, which for a house larger than the picture frame can
    // lie past it; the picture is then moved to the frame's middle.
    double shiftX = 0;
    int back1 = 0, back2 = 0;  // the house sides turned away from the eye
};

// The two back sides for a display angle (the first matching range wins).
std::pair<int, int> BackSides(int angle);
// The whole view of a call: eye, turn, picture plane and offset.
PersView GaiView(const ViewSliders& sliders, int cx, int cy, int extent);

struct ProjectedPoint {
    int16_t x = 0, depth = 0, z = 0;  // z screen-down, the offset included
    bool operator==(const ProjectedPoint&) const = default;
};
// One model point; none when it lies at or behind the eye's depth.
std::optional<ProjectedPoint> ProjectPoint(const PersView& v, int x, int y, int z);

// Keep (true) or drop a projected tile line (fields 1..7 of ProjEdgeList).
bool GaiTileChk(const int16_t (&f)[7], double eyr, double ez);

// Projects every model edge into m.proj (m.projNext the next free slot); with
// a canvas, clears it and draws each kept edge. An edge with an end at or
// behind the eye's depth is left out. forHiddenLines: the projection the
// hidden-line step tests against the faces: the ends are projected as the
// faces' vertices are (so that an edge along a face's side lies on it), and
// the tile lines of a roof face seen from underneath are dropped too.
void GaiProj(WorkModel& m, const ViewSliders& sliders, platform::Canvas* canvas, bool forHiddenLines = false);

// The projected edges (m.proj 1 .. m.projNext - 1) become DrawingLineList,
// colour 1, each oriented left to right (top to bottom when vertical); up to
// 4999 lines, with a message when edges had to be left out. DrawingKind = 4.
// The design tables are not touched. Returns the number of edges left out.
int GaiToEdit(const WorkModel& m);

// The message of a hand-over that could not take every line (nothing when
// leftOut is 0), with the view's title.
void HandOverLeftOut(int leftOut, const QString& title);

}  // namespace design::pers
