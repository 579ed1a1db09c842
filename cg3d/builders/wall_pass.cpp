#include "cg3d/builders/wall_pass.h"

#include "cg3d/builders/segments.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <algorithm>

namespace cg3d {

WallFrame WallFrameOf(const CgModel& m, int floor, int index) {
    const auto& ps = m.ProjectSettings;
    const double k = 96.0 / double(m.ModuleSize);
    WallFrame f;
    if (floor <= 1) {
        f.storey = double(ps[2]) * k;
        f.base = double(ps[1]) * k;
    } else {
        f.storey = (double(ps[size_t(floor + 1)]) - double(ps[size_t(floor)])) * k;
        f.base = (double(ps[size_t(floor)]) + double(ps[1])) * k;
    }
    f.T = static_cast<float>(double(ps[8]) / 2 * k);
    f.S = f.T - 0.5f;
    f.x1 = m.PlanElementTable(1, floor, index) / 10.0f;
    f.y1 = m.PlanElementTable(2, floor, index) / 10.0f;
    f.x2 = m.PlanElementTable(3, floor, index) / 10.0f;
    f.y2 = m.PlanElementTable(4, floor, index) / 10.0f;
    f.F6 = m.PlanElementTable(6, floor, index);
    f.F7 = m.PlanElementTable(7, floor, index);
    f.F8 = m.PlanElementTable(8, floor, index);
    return f;
}

void WallPieces(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, WallFrame f) {
    const double k = 96.0 / double(m.ModuleSize);
    f.y1 = -f.y1;
    f.y2 = -f.y2;
    const float keptX2 = f.x2, keptY2 = f.y2;
    float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
    int16_t n = YchkLineTo(f.x1, f.y1, f.x2, f.y2, p1x, p1y, p2x, p2y);
    if (n == 1) {
        f.x2 = p1x;
        f.y2 = p1y;
    }
    double h1 = f.storey;
    for (;;) {
        float xb1 = 0, yb1 = 0, xb2 = 0, yb2 = 0;
        Hpxy(f.x1, f.y1, f.x2, f.y2, xb1, yb1, xb2, yb2);
        float z = 0;
        const double r1 = YchkLine(f.x1, f.y1, z, xb1, yb1);
        z = 0;
        const double r2 = YchkLine(f.x2, f.y2, z, xb2, yb2);
        double h2 = f.storey;
        WallCeiling = f.storey;
        if (r1 != 0 && r2 != 0) {
            const double below = floor <= 1 ? 0.0 : double(m.ProjectSettings[size_t(floor)]);
            h1 = (r1 - below) * k;
            h2 = (r2 - below) * k;
            if (CgOptions[15] == 0) {
                h1 = std::min(h1, WallCeiling);
                h2 = std::min(h2, WallCeiling);
            }
        }
        if (CgOptions[13] == 1) {
            // The textured wall builder is not here yet: the piece is the
            // slanted-top box in the wall colour, placed the same way.
            float a = float(h1 / 10), b = float(h2 / 10);
            Sikaku2(s, f.x1 / 10, f.x2 / 10, f.y1 / 10, f.y2 / 10, a, b, f.T / 10);
            const CgColor c = CgColorTable[3];
            s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
            s.WorkMeshBuilder->Translate(f.x1 / 10 - s.PlanCentre.X, float(f.base / 10), f.y2 / 10 - s.PlanCentre.Z);
        } else {
            h1 = std::min(h1, WallCeiling);
            h1 = std::min(h1, h2);
            Sikaku(s, f.x1 / 10, f.x2 / 10, f.y1 / 10, f.y2 / 10, f.S / 5, f.S / 10);
            const CgColor c = CgColorTable[4];
            s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
            s.WorkMeshBuilder->Translate(f.x1 / 10 - s.PlanCentre.X, float((f.base + h1 - f.S) / 10),
                                         f.y2 / 10 - s.PlanCentre.Z);
        }
        w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
        if (n != 1) return;
        f.x1 = p2x;
        f.y1 = p2y;
        f.x2 = keptX2;
        f.y2 = keptY2;
        n = 0;
    }
}

void WallsAndFittings(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
    const int code = m.PlanElementTable(5, floor, index);
    const int hundreds = (code / 100) % 10, kind = code % 100;
    if (hundreds == 3) return;  // correction outer walls and bay windows come later
    const WallFrame f = WallFrameOf(m, floor, index);
    if (kind == 1) WallPieces(s, w, m, floor, f);
}

}  // namespace cg3d
