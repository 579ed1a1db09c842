#pragma once
// Geometry of the interior perspective: the slider values, the 100-degree
// view wedge with its side planes, the clipping of a segment to the wedge and
// the near plane, the turn into the eye frame and the point projection.
// Plain functions on a work structure of their own, so each rule can be
// called and tested alone.
#include <array>
#include <cstdint>
#include <vector>

namespace design::interior {

constexpr double kPi = 3.14159;

// Zoom from slider 0 ("倍率", 1..100): 0.6 x value, half to even, 1..60.
int NaiZoom(int slider);
// Eye height from slider 1 ("視点高", 50..100): 6150 - 11 x value.
int16_t NaiEyeHeight(int slider);
// A direction pick is taken when it lies 4 canvas units (40 plan units) or
// more from the eye on at least one axis.
bool NaiPickAccepted(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Angle of a plan direction in [0, 2 pi).
double NaiAngle(double dx, double dy);

struct Point3 {
    int16_t x = 0, y = 0, z = 0;
};
struct Plane {
    double a = 0, b = 0, c = 0, d = 0;
    int16_t rx = 0, ry = 0;  // direction of the plane's defining segment
};
// Plane through three points by Cramer's rule, in double.
Plane NaiPlane3(const Point3& p1, const Point3& p2, const Point3& p3);

struct Segment {
    int16_t x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
};

// Depth from the eye, along the line of sight, of the near plane that cuts
// the model: a quarter module (455 mm with the 1820 module), the distance
// within which an edge ray's wall hit does not count either.
constexpr int kNaiNearClipDepth = 240;

// The view of one build: eye, wedge, side planes, near plane and the nearest
// wall hits of the two edge rays.
struct NaiClipper {
    int16_t ex = 0, ey = 0, ez = 0;  // eye
    int16_t tx = 0, ty = 0;          // point looked at
    double theta = 0, a1 = 0, a2 = 0, lo = 0, up = 0;
    int16_t e1x = 0, e1y = 0, e2x = 0, e2y = 0;  // edge-ray ends, 3000 out
    Plane plane[4];                              // 1, 2 side planes; 3 near plane
    bool nearBuilt = false;
    int16_t hitDist[3] = {0, 30000, 30000};
    int16_t hitX[3] = {0, 0, 0}, hitY[3] = {0, 0, 0};
    int clipMode = 1;

    // Eye, target and eye height; sets the wedge and side planes and resets
    // the hits and the near plane.
    void WedgeSet(int16_t eyeX, int16_t eyeY, int16_t eyeZ, int16_t targetX, int16_t targetY);
    bool InWedge(double x, double y) const;
    // Crossing of the line P1P2 with plane k. False when den = 0 (no
    // crossing); else q holds it and valid tells whether it counts.
    bool SegPlane(int k, const Point3& p1, const Point3& p2, double (&q)[3], bool& valid,
                  bool noDirection) const;
    int WedgeClip(Segment& s) const;
    void RayHit(const Segment& s);
    // Freezes the hits into the near points. Where an edge ray met no wall
    // both near points go 960 out along the edge rays; hits of both rays stay
    // where they are, however close together (a narrow room seen along its
    // length, a corner), so the near plane never lies beyond a wall in view.
    void RayDefault();
    // The near-plane step: what lies wholly between the eye and the near
    // plane is dropped, an edge crossing it keeps its far part.
    int ChordClip(Segment& s, int result);
    // The whole gate: wedge, then the step of clipMode, then the short rule.
    int Clip(Segment& s);
    Plane PlaneFrom(const Point3& p1, const Point3& p2) const;
};

// Turn of a plan point about the eye into the eye frame (the viewing
// direction becomes +y).
void NaiTurn(const NaiClipper& v, int16_t x, int16_t y, int16_t& xo, int16_t& yo);

// Depth P of the picture plane from the eye, the two ray ends and the zoom,
// kept where the whole view fits the picture at the default zoom
// (NaiFitPicPlane).
double NaiPicPlane(int16_t ex, int16_t ey, int16_t c13, int16_t c14, int16_t c15, int16_t c16,
                   int zoom);
// Depth in the eye frame of the nearer of the two near points, which lie on
// the edge rays, 50 degrees off the line of sight.
double NaiNearDepth(int16_t ex, int16_t ey, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Every point of the 100-degree view lands within tan 50 x (P - ey) of the
// eye's line of sight across the screen, and that line stands at canvas X
// 536, 432 canvas units (4320 on the screen) from the picture's right edge
// at 968. Nothing of the view lies nearer than the near frame (nearDepth),
// and its floor line there stands (6150 - eye height) x (P - ey) / nearDepth
// below the eye on the screen. The picture plane of a room whose view edges
// run far, or whose near frame comes close to the eye (an eye by a wall), is
// brought in so that the whole view, its near frame included, stands in the
// picture at the default zoom 30 with the eye at its highest; other zooms
// keep their proportion to it. A nearer picture plane is kept.
double NaiFitPicPlane(double p, int16_t ey, int zoom, double nearDepth);
// Point projection in place; false (nothing changed) for a point at the
// eye's depth, which cannot be projected.
bool NaiProject(double p, int16_t ex, int16_t ey, int16_t ez, int16_t& x, int16_t& y,
                int16_t& z);
// A point of the eye frame (x across, y the depth axis, z down) in double,
// as clipping leaves it between whole units.
using NaiPoint = std::array<double, 3>;
// The screen box that the perspective's picture (canvas X -328 to 968, Y -129
// to 735) shows, ten canvas units wider on every side, and the nearest depth
// whose projected depth the 16-bit screen can still hold. What projects
// outside the box is cut at its edges, never skipped: an edge running from the
// picture past its frame (a column or a piece of furniture close to the eye at
// a high zoom) is drawn to the frame.
struct NaiPictureClip {
    double p = 0;                      // depth of the picture plane (NaiPicPlane)
    double ex = 0, ey = 0, ez = 0;     // eye, ez its height on the screen's z
    double nearDepth = 1;              // depth from the eye below which nothing stays
    NaiPictureClip(double p, int16_t ex, int16_t ey, int16_t ez, double nearDepth = 0);
    // The room's near frame in the eye frame: its two sides' feet (x, depth)
    // and the heights of its top and bottom lines. Everything is then cut to
    // what is seen through the frame, as the room itself is: a column or a
    // piece of furniture nearer the eye than the frame ends at the frame's
    // ceiling and floor lines, as the room's picture does.
    void SetFrame(double x1, double y1, double x2, double y2, double topZ, double bottomZ);
    // The planes through the eye and the frame's top and bottom lines,
    // (a, b, c) of a u + b w + c h >= 0 about the eye, of unit length; all
    // zero when unset.
    std::array<std::array<double, 3>, 2> frame{};
    double frameDepth = 1;  // the nearer of the frame's two sides
    // Cuts the segment a-b to the box; false when nothing of it is left.
    bool Segment(NaiPoint& a, NaiPoint& b) const;
    // Cuts a polygon to the box (its corners in order); empty when nothing is left.
    std::vector<NaiPoint> Polygon(std::vector<NaiPoint> poly) const;
    // The screen point of an eye-frame point inside the box, rounded as
    // NaiProject rounds.
    void Project(const NaiPoint& q, int16_t& x, int16_t& y, int16_t& z) const;
};
// Canvas X of a screen x' (the 16-bit sum x' + 5360 - ex, over 10).
double NaiCanvasX(int16_t xs, int16_t ex);
inline double NaiCanvasY(int16_t zs) { return zs / 10.0 - 150; }

}  // namespace design::interior
