#include "cg3d/builders/pillars.h"

#include "cg3d/builders/segments.h"
#include "cg3d/builders/wall_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/viewer/dx7d3drm_support.h"
#include "shared/geometry/post_top.h"

#include <array>

namespace cg3d {

namespace {

constexpr float kCapGrey = 0.18f;
constexpr float kCapLift = 0.02f;

// A roof height (mm above the foundation top) in canvas units above the
// base of `floor`.
double RoofToStorey(const CgModel& m, int floor, double r) {
    const double k = 96.0 / double(m.ModuleSize);
    if (floor <= 1) return r * k;
    return (r - double(m.ProjectSettings[size_t(floor)])) * k;
}

}  // namespace

double PillarRoofAt(float x, float y) {
    float k = 0;
    return YchkLine(x, y, k, x, y);
}

namespace {

// The roof over a plan point as the post rule takes it: canvas units above
// the base of `floor`, none where no roof lies over it or it lies at or
// under the floor, not above `storey` unless the walls go up to the roof.
shared::geometry::RoofOverPoint StoreyRoof(const CgModel& m, int floor, float X1, float Y1, double storey,
                                           const PillarRoofQuery& roof, bool outlineAtCentre, bool* any) {
    return [&m, floor, X1, Y1, storey, &roof, outlineAtCentre, any](double x, double y) -> std::optional<double> {
        double r = roof(float(x), float(y));
        // The centre on the roof's outline (a pillar in a wall under the
        // edge of a roof entered over the wall box) takes the outline's
        // height there.
        if (r <= 0 && outlineAtCentre && x == X1 && y == Y1) r = YchkOutlineOver(X1, Y1, X1, Y1);
        if (r <= 0) return std::nullopt;
        // A roof at or under the floor is no roof over the post.
        double h = RoofToStorey(m, floor, r);
        if (h <= 0) return std::nullopt;
        if (any) *any = true;
        if (CgOptions[15] == 0 && h > storey) h = storey;
        return h;
    };
}

}  // namespace

double PillarTop(const CgModel& m, int floor, float X1, float Y1, float hx, float hy, double storey,
                 const PillarRoofQuery& roof, bool* covered, bool outlineAtCentre) {
    namespace geo = shared::geometry;
    bool any = false;
    const double H = geo::PostTop(geo::PostProbes(X1, Y1, hx, hy), storey,
                                  StoreyRoof(m, floor, X1, Y1, storey, roof, outlineAtCentre, &any));
    if (covered) *covered = any;
    return H;
}

std::array<double, 4> PillarCornerTops(const CgModel& m, int floor, float X1, float Y1, float hx, float hy,
                                       double storey, const PillarRoofQuery& roof, bool* covered,
                                       bool outlineAtCentre) {
    namespace geo = shared::geometry;
    bool any = false;
    // Three millimetres of the roof's own rounding.
    const double slack = 3 * 96.0 / double(m.ModuleSize);
    const auto H = geo::PostCornerTops(geo::PostProbes(X1, Y1, hx, hy), storey,
                                       StoreyRoof(m, floor, X1, Y1, storey, roof, outlineAtCentre, &any), slack);
    if (covered) *covered = any;
    return H;
}

void Hasira(SceneModel& s, const CgModel& m, int floor, float X1, float Y1, float TAT, float YAT, float h1, float h2,
            int16_t hflg, const PillarRoofQuery& roof, bool wallEnd) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilderPtr cap = dx.CreateMeshBuilder();
    const std::array<std::array<float, 2>, 4> p{
        {{X1 - YAT, Y1 + TAT}, {X1 + YAT, Y1 + TAT}, {X1 + YAT, Y1 - TAT}, {X1 - YAT, Y1 - TAT}}};
    // Each corner under the roof over it (see PostCornerTops).
    const auto tops = PillarCornerTops(m, floor, X1, Y1, wallEnd ? 0 : YAT, wallEnd ? 0 : TAT, h2, roof);
    std::array<double, 4> H{};
    for (size_t i = 0; i < 4; ++i) H[i] = tops[size_t(shared::geometry::PostCornerAt(p[i][0] - X1, p[i][1] - Y1))];
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    for (size_t i = 0; i < 4; ++i)
        mb.AddVertex(p[i][0] / 10 - s.PlanCentre.X, float((double(h1) + H[i]) / 10), p[i][1] / 10 - s.PlanCentre.Z);
    for (size_t i = 0; i < 4; ++i)
        mb.AddVertex(p[i][0] / 10 - s.PlanCentre.X, float(double(h1) / 10), p[i][1] / 10 - s.PlanCentre.Z);
    BoxFaces(dx, mb);
    const CgColor c = CgColorTable[hflg != 0 ? 4 : 3];
    mb.SetColorRGB(c.r, c.g, c.b);
    for (size_t i = 0; i < 4; ++i)
        cap->AddVertex(p[i][0] / 10 - s.PlanCentre.X, float((double(h1) + H[i]) / 10) + kCapLift,
                       p[i][1] / 10 - s.PlanCentre.Z);
    dx.AddFace2(*cap, {0, 1, 2, 3});
    cap->GenerateNormals(0, 0);
    cap->SetColorRGB(kCapGrey, kCapGrey, kCapGrey);
    mb.AddMeshBuilder(*cap, 0);
}

void HasiraO(SceneModel& s, const CgModel& m, int floor, float X1, float Y1, float TAT, float YAT, float h1, float h2,
             const PillarRoofQuery& roof, bool wallEnd) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilderPtr cap = dx.CreateMeshBuilder();
    // The lowest roof over the pillar, whichever of its probe points has one:
    // a pillar half out beyond the roof's edge stops under the roof too.
    const double H = PillarTop(m, floor, X1, Y1, wallEnd ? 0 : YAT, wallEnd ? 0 : TAT, h2, roof);
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    dx.Cylinder(mb, 24, TAT / 10, TAT / 10, float(H / 10));
    const CgColor c = CgColorTable[3];
    mb.SetColorRGB(c.r, c.g, c.b);
    mb.Translate(X1 / 10 - s.PlanCentre.X, float(double(h1) / 10 + H / 20), Y1 / 10 - s.PlanCentre.Z);
    dx.Cylinder(*cap, 24, TAT / 10, TAT / 10, kCapLift);
    cap->SetColorRGB(kCapGrey, kCapGrey, kCapGrey);
    cap->Translate(X1 / 10 - s.PlanCentre.X, float(double(h1) / 10 + H / 10), Y1 / 10 - s.PlanCentre.Z);
    mb.AddMeshBuilder(*cap, 0);
}

void PillarColumn(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int kind, WallFrame f,
                  const PillarRoofQuery& roof) {
    if (kind == 12 || kind == 13) return;  // H-section columns get no shape
    f.y1 = -f.y1;
    const float B = float(f.base), S = float(f.storey);
    const double half = 48.0 / double(m.ModuleSize);  // mm -> half size in canvas units
    // A pillar a wall ends on stands as the wall's line does.
    const bool wallEnd = WallEndAt(m, floor, f.x1, f.y1, false);
    if (kind == 9) {
        Hasira(s, m, floor, f.x1, f.y1, f.T - 0.5f, f.T / 2, B, S, 1, roof, wallEnd);
    } else if (kind == 10) {
        Hasira(s, m, floor, f.x1, f.y1, f.T / 2, f.T - 0.5f, B, S, 1, roof, wallEnd);
    } else if (kind == 14 || kind == 16) {
        Hasira(s, m, floor, f.x1, f.y1, float(f.F7 * half), float(f.F6 * half), B, S, 0, roof, wallEnd);
    } else if (kind == 15 || kind == 17) {
        const float radius = float(f.F6 * half);
        HasiraO(s, m, floor, f.x1, f.y1, radius, radius, B, S, roof, wallEnd);
    } else {
        return;
    }
    w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

}  // namespace cg3d
