// Drawers of the plan elements (walls, columns and openings) on a canvas.
//
// Points are whole canvas units; the drawers hand the canvas primitives ten
// times those values (the primitives divide by 10). Every computed end of a
// line or corner of a box is rounded half to even to a whole unit unless a
// drawer says otherwise. Colours are indexes of the 16-colour palette.
//
// Notation: P1 = (x1, y1), P2 = (x2, y2), L = |P1P2|, u = (P2 - P1) / L,
// v = (-uy, ux); a is the half wall thickness (HalfWallThickness).
//
// The same drawers serve the design program's plan and the structural
// program's plan background; PlanDrawProfile carries the differences.
#pragma once

#include "base/table.h"
#include "shared/geometry/box_grid.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
}

namespace shared {

// The whole-unit points of the element being drawn.
struct ElemPoints {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What differs between the callers of the drawers.
struct PlanDrawProfile {
    // Axis walls as filled boxes (the design program's annotation mode).
    bool fillAxisWalls = false;
    // The fitting mark of sliding doors (left out while a bitmap is rendered).
    bool fittingMark = true;
    // The structural program's plan background: grey for projecting elements
    // and steel columns, black instead of yellow and magenta, axis walls as
    // unrounded outlines, fitting marks only on slanting sliding doors, no
    // silent skip of a failing column.
    bool structural = false;
};

// Int(96 / module x wall) / 2 + 0.1 canvas units (2.6 for 1820 and 105 mm).
// Error 11 for a module of 0.
double HalfWallThickness(int moduleSize, int wallMm);

// Walls (kinds 1 and 18).
void WallDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c,
             const PlanDrawProfile& profile = {});
// Column of kind 3; cos1000 and sin1000 are its turn (cosine and sine x 1000,
// both 0 for an unturned column).
void HasiraDsp(platform::Canvas& cv, int x, int y, int cos1000, int sin1000, double a,
               int diagonalColour, int sideColour, const PlanDrawProfile& profile = {});
// Half columns (kinds 9 and 10).
void HanHasVDsp(platform::Canvas& cv, int x, int y, double a, int c);
void HanHasHDsp(platform::Canvas& cv, int x, int y, double a, int c);
// Steel and concrete columns (kinds 12, 13, 14, 16): width and depth in mm.
void HHasVDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c);
void HHasHDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c);
void KakuHasDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c);
void RCHasDsp(platform::Canvas& cv, int x, int y, int widthMm, int depthMm, int moduleSize, int c);
// Round columns (kinds 15 and 17): diameter in mm.
void MaruHasDsp(platform::Canvas& cv, int x, int y, int diameterMm, int moduleSize, int c);
void RCMaruDsp(platform::Canvas& cv, int x, int y, int diameterMm, int moduleSize, int c);

// Openings. An opening whose ends round to one point (stored 1 to 4 tenths
// long, or of no length) is drawn as that point: kinds 5, 6, 7 and 8 as one
// pixel in their colour, kinds 4 and 11 as their dotted line (one pixel).
// Sliding door (kind 2): f6 holds the panel count and accessory number, a
// storm-shutter pocket is drawn only when f7 >= 0.
void HikiDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, int f6, int f7, double a, int c,
             const PlanDrawProfile& profile = {});
// Hinged door (kind 4). A two-leaf door leaves the first point of pts at the
// midpoint of the opening.
void DoorDsp(platform::Canvas& cv, ElemPoints& pts, int f6, double a, int c, int dottedColour);
// Single sliding door (kind 5).
void KatabikiDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, int f6, double a, int c);
// Fixed window (kind 6) and shutter (kind 7).
void FixDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c);
void ShutterDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c);
// Hanging wall (kind 8).
void TarekabeDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, double a, int c);
// Folding door (kind 11); moduleSize is not used.
void OridoDsp(platform::Canvas& cv, int x1, int y1, int x2, int y2, int f6, int moduleSize,
              int dottedColour, int c);

// Kind of an opening: 2, 4, 5, 6, 7 and 11.
bool IsOpeningKind(int kind);

// A segment of the plan in PlanCoord (tenths of a canvas unit).
struct PlanSeg {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const PlanSeg&) const = default;
};

// The pieces of a wall left between the openings that sit in it. A user
// draws a wall through from corner to corner and then places the doors and
// windows on it; the wall is drawn only between them, as if it had been
// entered piece by piece, so that its faces, finish lines and studs do not
// run across a doorway. An opening sits in the wall when both its ends lie
// less than `band` (half the wall thickness, PlanCoord) from the wall's line
// and it covers some of the wall's length; its ends, taken along the wall,
// cut the wall there. The pieces keep the wall's direction and run in it;
// every cut end is rounded half to even. A wall that no opening covers is
// one piece, the wall itself; a wall covered end to end has no pieces.
std::vector<PlanSeg> WallPieces(const PlanSeg& wall, const std::vector<PlanSeg>& openings, double band);

// The openings tried against walls by WallPieces, one for each wall and
// opening looked at (read by the tests of how the work grows).
inline long long WallOpeningPairsTried = 0;

// The openings of a floor filed once by their boxes, so that each wall asks
// only the openings near it instead of every one of the floor. An opening
// that sits in a wall has a point within `band` of the wall, so its box
// meets the wall's box widened by the band: the pieces are those of the
// whole list.
class FloorOpeningFiling {
public:
    FloorOpeningFiling() = default;
    // The list as given (implicit: a floor's openings are filed where a
    // list was taken).
    FloorOpeningFiling(std::vector<PlanSeg> openings);
    const std::vector<PlanSeg>& all() const { return openings_; }
    bool empty() const { return openings_.empty(); }
    std::size_t size() const { return openings_.size(); }
    // The openings, in list order, whose boxes meet wall w's box widened by
    // band (and a unit more, for rounding).
    void Near(const PlanSeg& w, double band, std::vector<PlanSeg>& out) const;

private:
    std::vector<PlanSeg> openings_;
    geometry::BoxGrid grid_;
};
std::vector<PlanSeg> WallPieces(const PlanSeg& wall, const FloorOpeningFiling& openings, double band);

// The openings (kinds 2, 4, 5, 6, 7, 11) among elements 1..count of floor
// f of a plan table, each as its two ends: the cuts of the floor's walls.
// Elements beyond the table's bounds are not read.
std::vector<PlanSeg> FloorOpenings(const base::Table<int16_t, 3>& table, int f, int count);

// One plan element by its kind. fields[1..9] are the stored fields (index 0
// unused); pts receives fields 1-4 / 10 rounded half to even. Kinds outside
// 1..18 (field 5 mod 100, also 0 and negative values) draw nothing.
void PlanElementDraw(platform::Canvas& cv, const std::array<int16_t, 10>& fields, double a,
                     int moduleSize, const PlanDrawProfile& profile, ElemPoints& pts);

}  // namespace shared
