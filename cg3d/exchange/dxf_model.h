#pragma once
// The 3-D DXF models placed on the plan as CG parts (kind 7): each model
// file read line by line, its 3DFACEs placed by the part's corners,
// rotation code, scale, reference point and base height, coloured from
// their DXF colour numbers, and gathered into one builder per floor.
//
// The reader takes outside files: it never creates, changes or deletes one
// (an empty file simply gives no faces), every table index is bounded and a
// damaged value reads as 0.
#include "cg3d/scene/scene_build.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>

namespace cg3d {

// The placement of one part (double precision).
struct DxfPlacement {
    double k = 0;   // plan steps per mm: 960 / module
    double S = 0;   // plan steps per drawing unit: scale x k
    double rx = 0, ry = 0, rz = 0;  // reference point, drawing units
    double ax = 0, ay = 0, bx = 0, by = 0;  // the part's corners
    double b = 0;   // base height, plan steps
    int rotation = 0;  // 0-3; every other code acts as 3
};
DxfPlacement DxfPlacementOf(const CgModel& m, int floor, int index);

// A corner read from the file (already times S, y negated) in scene
// position: x, y (height), z.
std::array<float, 3> PlaceDxfCorner(const DxfPlacement& p, double x, double y, double z, PlanCentreT centre);

// A 16-bit colour number from a value (half to even); false when it does not fit.
bool DxfColorNumber(double value, int16_t& out);

struct DxfReadStats {
    int faces = 0;   // faces emitted
    int merges = 0;  // working builder merged into the result
    int layers = 0;  // layers recorded
};

// Reads one model file into `result`: faces gathered in a working builder
// that is merged every 500 faces and at the end. A missing, unreadable or
// empty file gives nothing.
DxfReadStats DxfModelRead(SceneModel& s, const QString& path, const DxfPlacement& p, rm::MeshBuilder& result,
                          const BuildProgress& progress = {});

// The 3-D DXF parts of `floor` into a new s.GroupMeshBuilder (left alone
// when the floor has no CG part). Returns the totals of the floor.
DxfReadStats DXFbild(SceneModel& s, const CgModel& m, int floor, const BuildProgress& progress = {});

// The step of a floor: when "3D-DXFを表示する" is on and the floor has CG
// parts, its models into work.Fitting.
void DxfPanelStep(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const BuildProgress& progress = {});

}  // namespace cg3d
