#pragma once
// Square and round pillars (half, hollow square, reinforced-concrete and
// round columns): placed, coloured and capped in scene.WorkMeshBuilder.
#include <array>
#include <cstdint>
#include <functional>

namespace cg3d {

struct CgModel;
struct SceneModel;
struct WorkBuilders;
struct WallFrame;

// The roof over a point of the plan frame (canvas units, y reversed), in
// millimetres above the foundation top; not above 0 where there is none.
using PillarRoofQuery = std::function<double(float x, float y)>;
// The build's own roof query (the point is both the line and the plane point).
double PillarRoofAt(float x, float y);

// The height over its floor's base (canvas units) at which a pillar of half
// sizes hx along x and hy along y stands flat on top: under the lowest roof
// over its four corners and its centre, or `storey` where none of them has
// a roof (not above `storey` unless the walls go up to the roof). With
// `outlineAtCentre` a centre on the roof's outline takes the outline's
// height there. `covered` tells whether any of them had a roof.
double PillarTop(const CgModel& m, int floor, float X1, float Y1, float hx, float hy, double storey,
                 const PillarRoofQuery& roof = PillarRoofAt, bool* covered = nullptr, bool outlineAtCentre = true);
// The same for a square pillar whose top follows the roof: the heights of
// its corners in shared::geometry::PostProbes' order, each under the roof
// over it (shared::geometry::PostCornerTops).
std::array<double, 4> PillarCornerTops(const CgModel& m, int floor, float X1, float Y1, float hx, float hy,
                                       double storey, const PillarRoofQuery& roof = PillarRoofAt,
                                       bool* covered = nullptr, bool outlineAtCentre = true);
// A four-sided pillar, each corner of its top under the roof over it (with
// `wallEnd`, a pillar a wall ends on, the roof over its centre alone
// decides, as for the wall's line: one flat top). (X1, Y1)
// centre, TAT half-size along y, YAT along x, h1 the floor's base and h2 the
// storey height, all canvas units; hflg != 0 takes colour entry 4, else 3.
void Hasira(SceneModel& s, const CgModel& m, int floor, float X1, float Y1, float TAT, float YAT, float h1, float h2,
            int16_t hflg, const PillarRoofQuery& roof = PillarRoofAt, bool wallEnd = false);
// A 24-sided round pillar of radius TAT, one height: the lowest roof over the
// four corners of its square and its centre, or the storey height where none
// of them has a roof.
void HasiraO(SceneModel& s, const CgModel& m, int floor, float X1, float Y1, float TAT, float YAT, float h1, float h2,
             const PillarRoofQuery& roof = PillarRoofAt, bool wallEnd = false);

// The column branch of the walls pass for kinds 9, 10, 14, 15, 16 and 17
// (12 and 13 build nothing); the pillar goes into the work builders' Main.
void PillarColumn(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int kind, WallFrame f,
                  const PillarRoofQuery& roof = PillarRoofAt);

}  // namespace cg3d
