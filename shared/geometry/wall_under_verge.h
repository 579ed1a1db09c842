#pragma once
// The wall a roof's verge stands over: the face under a verge (the gable's
// triangle under the verge board) stands on it in every view that builds
// one, the elevations and the exterior perspective alike. A verge drawn
// over the eaves outline of a face entered by its corners stores no
// overhang of its own though it lies outside the wall, so the stored
// overhang alone does not tell where the face stands; under a verge with
// no wall beneath it (an open porch's side) nothing stands at all, and the
// posts and walls behind the verge board show up to it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace shared::geometry {

// A plan element of the roof's storey: its ends and its field 5 (walls are
// of kind 1 in the last two digits).
struct PlanElementLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int field5 = 0;
};

// How far in from the verge (vx1, vy1)-(vx2, vy2) the nearest wall among
// `elements` lies, toward the side the same line moved into its roof face,
// (ix1, iy1)-(ix2, iy2), lies on (moved by any distance): a wall parallel
// to the verge in plan (its ends at the same distance within 2), at most two
// modules (960 units) in and not outside it, beside the verge along a tenth
// of the verge's length at least. None when no wall stands under the verge,
// when the verge has no length or when the moved line does not move.
inline std::optional<double>
WallUnderVerge(double vx1, double vy1, double vx2, double vy2, double ix1,
               double iy1, double ix2, double iy2,
               std::span<const PlanElementLine> elements) {
  const double dx = vx2 - vx1, dy = vy2 - vy1, L = std::hypot(dx, dy);
  if (L < 1)
    return std::nullopt;
  const double ux = dx / L, uy = dy / L;
  double nx = (ix1 + ix2) / 2.0 - (vx1 + vx2) / 2.0,
         ny = (iy1 + iy2) / 2.0 - (vy1 + vy2) / 2.0;
  const double nl = std::hypot(nx, ny);
  if (nl < 1)
    return std::nullopt;
  nx /= nl, ny /= nl;
  const double reach = 2 * 480.0;
  std::optional<double> best;
  for (const PlanElementLine &E : elements) {
    if (E.field5 <= 0 || E.field5 % 100 != 1)
      continue;
    const double d1 = (E.x1 - vx1) * nx + (E.y1 - vy1) * ny,
                 d2 = (E.x2 - vx1) * nx + (E.y2 - vy1) * ny;
    if (std::abs(d1 - d2) > 2 || std::min(d1, d2) < -2 ||
        std::max(d1, d2) > reach)
      continue;
    double a = (E.x1 - vx1) * ux + (E.y1 - vy1) * uy,
           b = (E.x2 - vx1) * ux + (E.y2 - vy1) * uy;
    if (a > b)
      std::swap(a, b);
    if (std::min(b, L) - std::max(a, 0.0) < L / 10)
      continue;
    const double d = std::max(0.0, (d1 + d2) / 2);
    if (!best || d < *best)
      best = d;
  }
  return best;
}

} // namespace shared::geometry
