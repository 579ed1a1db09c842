#pragma once
// The small geometry routines of the site tools: segment crossing, the angle
// of a triangle from its sides, the direction of a vector, the neighbours of
// a boundary vertex, the side between two vertices and the site area.
#include <optional>
#include <utility>

namespace design {

// Tolerance of CrossChk in PlanCoord (half a canvas unit).
inline constexpr double CrossTolerance = 5;

// Segment A (x1, y1)-(x2, y2) against segment B (x3, y3)-(x4, y4):
// 0 no crossing (touching, or meeting within 5 of an end, counts as none),
// 1 crossing strictly inside both, 2 both on one line.
int CrossChk(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// Angle between sides a and b (opposite c), 0..pi; none when the three
// lengths form no triangle.
std::optional<double> TriAngle(double a, double b, double c);

// Direction of the vector from start to end, -pi/2 .. 3pi/2.
double DirAngle(int xs, int ys, int xe, int ye);

// Previous and next vertex of vertex i of a boundary of n vertices.
std::pair<int, int> PrevNext(int i, int n);
// The same with n = SiteStatus(2).
std::pair<int, int> PrevNext(int i);

// The side joining vertices a and b of a boundary of n vertices, or 0.
int SideNo(int a, int b, int n);
int SideNo(int a, int b);

// The middle of an extent lo..hi: the 16-bit sum halved, halves to the even
// integer (2500.5 gives 2500, 2501.5 gives 2502).
int ExtentMiddle(int lo, int hi);

// Site area of the boundary into SiteValues(2) (square metres) and the sign
// of its orientation (-1, 0, +1); with fewer than three vertices a beep and
// no sign.
std::optional<int> AreaCal();

}  // namespace design
