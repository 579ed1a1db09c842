#pragma once
// The furniture drawn on the plan with heights (boxes over rectangles, thin
// boards and sloping bars along lines), and the gable walls of hip-gable
// roofs; the step of a floor after its walls and fittings.
#include "cg3d/scene/scene_build.h"

namespace cg3d {

// The floor's furniture into s.GroupMeshBuilder (made new and empty first):
// symbol kinds 14 (box from height a to b), 16 (board), 13 (sloping bar);
// elements with both heights 0 are left out.
void Kigo(SceneModel& s, const CgModel& m, int floor, const BuildProgress& progress);

// Where a lower ridge i crosses a higher perpendicular ridge of the floor's
// 3-D roof lines: the crossing point and the higher ridge's height (mm).
struct HipGableCrossing {
    bool found = false;
    float px = 0, pz = 0;
    float H = 0;
};
HipGableCrossing FindHipGableCrossing(int floor, int i);
// A hip-gable built face by face: a higher ridge (kind 3) square to the
// level line i (the gable's foot, kind 3 or 6) that ends on it strictly
// between its ends, running away from it; the ridge's end and height.
HipGableCrossing FindHipGableFoot(int floor, int i);

// The hip-gable walls of `floor` (unless switched off) and, when furniture
// symbols are on, the floor's furniture; both into work.Main.
void HipGableAndFurniture(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, const BuildProgress& progress);

}  // namespace cg3d
