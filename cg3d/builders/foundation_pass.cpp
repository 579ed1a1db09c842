#include "cg3d/builders/foundation_pass.h"

#include "base/numbers.h"
#include "cg3d/builders/bay_window.h"
#include "cg3d/builders/segments.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "shared/fitting_code.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cg3d {

void FoundationTexture(SceneModel& s) {
    if (TextureTable.use[6] == 0 || CgOptions[23] == 1) return;
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    const QString& path = TextureTable.path[6];
    int slot = -1;
    if (FilExist(path) != 0) slot = txchk(s, path);
    if (slot < 0 || !s.LoadedTextures[size_t(slot)]) {  // missing, or past the texture slots
        mb.SetColorRGB(0.7f, 0.7f, 0.7f);
        return;
    }
    mb.SetTexture(s.LoadedTextures[size_t(slot)]);
    const double U = s.UnitsPerMetre;
    // Corner by corner (top vertex 2i, bottom 2i + 1): along the wall on one
    // side, mirrored on the other; v from the height.
    for (int c = 0; c < 4 && 2 * c + 1 < mb.GetVertexCount(); ++c) {
        const rm::Vec3 ref = mb.GetVertex(2 * c + 1);
        const double along = double(ref.x) / U + double(ref.z) / U;
        const float u = float(c >= 2 ? along : 1.0 - along);
        for (int vi : {2 * c, 2 * c + 1}) mb.SetTextureCoordinates(vi, u, float(1.0 - double(mb.GetVertex(vi).y) / U));
    }
}

namespace {

struct Element {
    float x1, y1, x2, y2;
};

// A box along the element, `h` scene units high from the ground: grey, or
// dressed with the foundation texture.
void Box(SceneModel& s, WorkBuilders& w, const Element& e, float h, float a) {
    Sikaku(s, e.x1 / 10, e.x2 / 10, e.y1 / 10, e.y2 / 10, h, a);
    if (TextureTable.use[6] == 0 || CgOptions[23] == 1) s.WorkMeshBuilder->SetColorRGB(0.7f, 0.7f, 0.7f);
    s.WorkMeshBuilder->Translate(e.x1 / 10 - s.PlanCentre.X, h / 2, e.y2 / 10 - s.PlanCentre.Z);
    FoundationTexture(s);
    w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

void WallFoundation(SceneModel& s, WorkBuilders& w, const Element& e, double F, float T) {
    const double S = double(T) - 0.5;
    if (CgOptions[13] != 1 && CgOptions[5] != 0) {
        Box(s, w, e, float(F / 10 - S / 5), T / 10);
        Sikaku(s, e.x1 / 10, e.x2 / 10, e.y1 / 10, e.y2 / 10, float(S / 5), float(S / 10));
        const CgColor c = CgColorTable[4];
        s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
        s.WorkMeshBuilder->Translate(e.x1 / 10 - s.PlanCentre.X, float((F - S) / 10), e.y2 / 10 - s.PlanCentre.Z);
        w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
        return;
    }
    Box(s, w, e, float(F / 10), T / 10);
}

bool IsOpeningKind(int kind) {
    return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
}

// How far (mm) the bottom of the opening `index` lies under the floor, the
// entrance door's head lowered by the entrance step; 0 or less where it
// stands on the floor or above it.
int OpeningDepth(const SceneModel& s, const CgModel& m, int floor, int index) {
    int F7 = m.PlanElementTable(7, floor, index);
    const int type = F7 > 1 ? m.PlanElementTable(6, floor, index) % 100 : 0;
    int head = std::abs(int(m.PlanElementTable(8, floor, index)));
    if (shared::fitting::TakeUnsetHeights(F7, head)) head = std::abs(head);
    if (type == 44) head -= s.EntranceDrop;
    return std::abs(F7) - head;
}

// A wall's band, left out under the openings on it whose bottom lies under
// the floor: those have the lower foundation of their own (a wall drawn
// through them stands beside them only, as in the walls pass).
void WallBand(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index, double F, float T) {
    const auto& t = m.PlanElementTable;
    const auto piece = [&](double x1, double y1, double x2, double y2) {
        if (std::hypot(x2 - x1, y2 - y1) < 1) return;  // nothing left beside the opening
        WallFoundation(s, w, {float(x1) / 10.0f, -(float(y1) / 10.0f), float(x2) / 10.0f, -(float(y2) / 10.0f)}, F,
                       T);
    };
    double x = t(1, floor, index), y = t(2, floor, index);
    for (const WallGap& g : WallOpenings(m, floor, index)) {
        const bool sunken = std::any_of(g.openings.begin(), g.openings.end(), [&](int o) {
            return IsOpeningKind(t(5, floor, o) % 100) && OpeningDepth(s, m, floor, o) > 0;
        });
        if (!sunken) continue;
        piece(x, y, g.x1, g.y1);
        x = g.x2;
        y = g.y2;
    }
    piece(x, y, t(3, floor, index), t(4, floor, index));
}

}  // namespace

void Foundation(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
    const double k = 96.0 / double(m.ModuleSize);
    const auto& ps = m.ProjectSettings;
    const int code = m.PlanElementTable(5, floor, index);
    // A bay-window fitting that no group collects stands as an opening of its kind.
    const int hundreds = LoneBayFitting(m, floor, index) ? 0 : (code / 100) % 10, kind = code % 100;
    const double F = double(ps[1]) * k;
    const float T = static_cast<float>(double(ps[8]) / 2 * k);
    const Element e{m.PlanElementTable(1, floor, index) / 10.0f, -m.PlanElementTable(2, floor, index) / 10.0f,
                    m.PlanElementTable(3, floor, index) / 10.0f, -m.PlanElementTable(4, floor, index) / 10.0f};
    if (hundreds == 3) {
        if (kind == 18) WallFoundation(s, w, e, F, T);
        return;
    }
    if (kind == 1) {
        WallBand(s, w, m, floor, index, F, T);
        return;
    }
    if (kind == 18) {
        WallFoundation(s, w, e, F, T);
        return;
    }
    if (!IsOpeningKind(kind)) return;
    const int d = OpeningDepth(s, m, floor, index);
    if (d <= 0) {
        WallFoundation(s, w, e, F, T);
        return;
    }
    if (d > ps[1]) return;
    const double H = d == ps[1] ? k : (double(ps[1]) - d) * k;
    Box(s, w, e, float(H / 10), T / 10);
}

}  // namespace cg3d
