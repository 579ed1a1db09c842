#pragma once
#include <string>
// Hidden-line removal of the exterior perspective and the fitting of the
// walls under the roof: the face set-up GaiFaceSet, the roof height lookup
// GaiFaceHit, the wall faces and wall-end edges GaiWallPrep, and the
// hidden-line step GaiInsen. The geometry is the shared hidden-line kernel
// under the exterior policy.
#include "design/perspective/pers_proj.h"

#include <functional>

namespace platform {
class Canvas;
}

namespace design::pers {

// The projection side of the work model created, with the roof faces and
// their vertex counts copied in (model coordinates).
void GaiProjectionTables(WorkModel& m);

// Plane and extent of every face 1 .. faceCount - 1 with vertices (in the
// coordinates facePoly holds), the sentinel plane in the empty slots up to
// 200. Switches off a face whose normal is zero.
void GaiFaceSet(WorkModel& m, int faceCount);

// The lowest roof surface (largest z) over one or two plan points, among the
// roof faces 1 .. roofFaceNext - 1 as GaiFaceSet left them in model
// coordinates. results start as the caller's values (-1000 far above).
struct FaceHit {
    double z1 = -1000, z2 = -1000;
    int hits1 = 0, hits2 = 0;
};
FaceHit GaiFaceHit(const WorkModel& m, int mode, int x1, int y1, int x2, int y2, double vertical1,
                   double vertical2);

// The wall faces of every floor fitted under the roof, appended from the
// builder's face count (so a repeated first projection makes them once), and
// the upper ends of the wall-end edges moved up to the roof. Each lookup of
// the roof over a point tries the roof faces filed near it; with everyFace
// every roof face, as a check.
void GaiWallPrep(WorkModel& m, const base::Table<int16_t, 1>& settings, int module, bool everyFace = false);
// One floor's wall lines (x1 y1 x2 y2 kind) into faces.
struct WallLine {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, kind = 0, top1 = 0, top2 = 0;
};
void GaiWallFloor(WorkModel& m, std::vector<WallLine>& lines, int floor, const base::Table<int16_t, 1>& settings,
                  int module);

// The hidden-line step: a fresh projection with the sliders (nothing drawn),
// tile lines dropped when hideTiles, the faces projected and set up, and the
// pass; each visible edge is drawn on the canvas when one is given. The
// projected edge list grows to hold the pieces. Runs each edge-face pair as
// a step of the trap when one is given.
// dump, when given, receives the faces and edges before the pass (E) and the
// kept pieces after it (K) as text.
void GaiInsen(WorkModel& m, const ViewSliders& sliders, bool hideTiles, platform::Canvas* canvas,
              base::Trap* trap = nullptr, std::string* dump = nullptr);

// Projection of one face vertex (model x, y, z) with the view, without
// rounding the turned values; a vertex at or behind the eye's depth is taken
// one unit in front of it.
ProjectedPoint GaiFaceVertex(const PersView& v, int x, int y, int z);

}  // namespace design::pers
