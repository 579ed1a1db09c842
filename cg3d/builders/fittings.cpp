/*
 * Builds the leaves, shutter pockets and pocket walls that stand in wall openings, one opening per
 * call. The three entry functions at the end take the opening's values by copy, shorten or halve
 * its line, and pass it on to Hiki for sliding fittings or to Leaf for the rest. Both shape a box
 * in s.WorkMeshBuilder, give it a base colour, let TAtext dress it, move it into place and append
 * it before the next box takes over that pointer. Lengths in mm become canvas units through k = 96
 * / ModuleSize, and canvas units become scene units when divided by 10.
 */
#include "cg3d/builders/fittings.h"

#include "base/numbers.h"
#include "cg3d/builders/segments.h"
#include "cg3d/builders/wall_panels.h"
#include "cg3d/builders/wall_pass.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cg3d {

// Interior classes 1-80 map to slots 13-92 and exterior classes 81-99 to slots 93-111, whatever
// the height. Exterior classes 1-8 also choose by height: class 4 starts at 3 * 3 + 112 = 121, so
// a 2000 mm leaf takes 121, a 1000 mm leaf 122 and an 800 mm leaf 123.
LeafSlot LeafTextureSlot(int16_t TGA1, int16_t A2, int16_t A3) {
    const auto byHeight = [&](int first) { return A3 >= 1800 ? first : (A3 >= 900 ? first + 1 : first + 2); };
    if (TGA1 != 0) {
        if (A2 >= 1 && A2 <= 80) return {base::I16(12 + A2), 15};
        return {};
    }
    if (A2 >= 81 && A2 <= 99) return {base::I16(12 + A2), 13};
    // Class 9 has its slots at 170-172, not at 136 where the formula for classes 1-8 would put it.
    if (A2 == 9) return {byHeight(170), 14};
    // Exterior kinds 1-8 take three slots each from 112. A kind outside them
    // (a sliding fitting of one or more than four leaves keeps its accessory
    // number) has no slot: its leaf stays untextured.
    if (A2 >= 1 && A2 <= 8) return {byHeight(base::I16(3 * (A2 - 1) + 112)), 14};
    return {};
}

namespace {

// The opacity option counts in tenths: 5 gives an alpha of 0.5.
void LeafColour(SceneModel& s, int entry, int optionAlpha) {
    const CgColor c = CgColorTable[size_t(entry)];
    s.WorkMeshBuilder->SetColor(s.wrapper().RGBA(c.r, c.g, c.b, float(CgOptions[size_t(optionAlpha)] / 10.0)));
}

}  // namespace

void TAtext(SceneModel& s, int16_t TGA1, int16_t A2, int16_t A3, int16_t A4) {
    const LeafSlot ls = LeafTextureSlot(TGA1, A2, A3);
    // Returning here keeps the colour the caller has set, so a caller must colour the box first. A
    // class without a slot has useFlag -1, passes this test and ends in the plain leaf colour.
    if (ls.useFlag >= 0 && (CgOptions[23] == 1 || TextureTable.use[size_t(ls.useFlag)] == 0)) return;
    const QString path = ls.slot >= 0 ? TextureTable.path[size_t(ls.slot)] : QString();
    if (path.isEmpty() || FilExist(path) == 0) {
        LeafColour(s, 10, 16);
        return;
    }
    const int n = txchk(s, path);
    if (n < 0 || !s.LoadedTextures[size_t(n)]) {  // past the texture slots
        LeafColour(s, 10, 16);
        return;
    }
    // Under a picture the leaf takes colour 11 with opacity option 19; without one it takes colour
    // 10 with option 16.
    LeafColour(s, 11, 19);
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    mb.SetTexture(s.LoadedTextures[size_t(n)]);
    static constexpr float kPlain[8][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}};
    static constexpr float kMirror[8][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const auto& uv = A4 == 0 ? kPlain : kMirror;
    // The tables hold one u, v pair per vertex, so they depend on the order in which Sikaku adds
    // its vertices.
    for (int i = 0; i < 8 && i < mb.GetVertexCount(); ++i) mb.SetTextureCoordinates(i, uv[i][0], uv[i][1]);
}

// Only the last two digits count: 1005 and 5 both give kind 1.
int StormShutterKind(int16_t NA) {
    switch (NA % 100) {
    case 5: case 17: case 23: case 29: return 1;
    case 6: case 18: case 24: case 30: return 2;
    case 7: case 19: case 25: case 31: return 3;
    case 8: case 20: case 26: case 32: return 4;
    case 10: case 22: case 28: case 34: return 5;
    default: return 0;
    }
}

// A case (S = 5) keeps the opening's full length and moves sideways by 2 * AT. A pocket is one
// leaf wide, so Mi must not be 0 for it. The order of the ends in the result matters, because Hiki
// places the box by the first X and the second Y.
std::array<float, 4> ShutterBox(float X1, float X2, float Y1, float Y2, float AT, int Mi, int S) {
    const float W = 2 * AT;
    if (S == 5) {  // the roller-shutter case, to the left of the direction
        if (X1 == X2) {
            const float o = Y1 < Y2 ? -W : W;
            return {X1 + o, X2 + o, Y1, Y2};
        }
        if (Y1 == Y2) {
            const float o = X1 < X2 ? W : -W;
            return {X1, X2, Y1 + o, Y2 + o};
        }
        const float ox = X1 < X2 ? -W : W, oy = Y1 < Y2 ? W : -W;
        return {X1 + ox, X2 + ox, Y1 + oy, Y2 + oy};
    }
    // D is -1 for a line towards positive X, or straight towards positive Y, and 1 otherwise.
    const float D = (X1 < X2 || (X1 == X2 && Y1 < Y2)) ? -1.0f : 1.0f;
    if (X1 != X2 && Y1 != Y2) {  // oblique
        const float Lx = std::fabs(X2 - X1) / float(Mi), Ly = std::fabs(Y2 - Y1) / float(Mi);
        const float sg = Y1 < Y2 ? 1.0f : -1.0f;
        switch (S) {
        case 1: return {X2, X2 - Lx, Y2 - W, Y2 + sg * Ly - W};
        case 2: return {X1 - Lx, X1, Y1 - sg * Ly + W, Y1 + W};
        case 3: return {X2, X2 + Lx, Y2 + W, Y2 + sg * Ly + W};
        default: return {X1 + Lx, X1, Y1 - sg * Ly - W, Y1 - W};
        }
    }
    // Along an axis the pocket lies just past one end of the opening, 2 * AT off its line when
    // twoAT holds and AT otherwise. For X 0 to 180 at Y 0 with AT 6 and Mi 2, L is 90 and D is -1:
    // S = 1 gives {270, 180, 6, 6}, S = 2 gives {0, -90, 12, 12}.
    const bool alongX = Y1 == Y2;
    const float lo = alongX ? std::min(X1, X2) : std::min(Y1, Y2), hi = alongX ? std::max(X1, X2) : std::max(Y1, Y2);
    const float L = (hi - lo) / float(Mi);
    const bool twoAT = D > 0 ? (S == 1 || S == 2) : (S == 2 || S == 4);
    if (twoAT) {
        if (alongX) {
            const float T = S == 2 ? 2 * AT : -2 * AT * D;
            return {lo, lo - L, Y1 + T, Y1 + T};
        }
        const float T = S == 1 ? 2 * AT : -2 * AT;
        if (S == 1 || S == 2) return {X1 - T, X1 - T, hi, hi + L};
        return {X1 + T, X1 + T, lo, lo - L};
    }
    if (alongX) {
        const float T = S == 3 ? AT : -AT * D;
        return {hi + L, hi, Y1 + T, Y1 + T};
    }
    if (S == 1 || S == 4) return {X1 - AT, X1 - AT, hi + L, hi};
    return {X1 + AT, X1 + AT, lo - L, lo};
}

// The leaves are drawn as one box whatever their number; Mi only selects the texture class and the
// pocket width. The result stays in s.GroupMeshBuilder, and the caller appends it to the scene
// parts.
void Hiki(SceneModel& s, const CgModel& m, int16_t Tgfk, float X1, float X2, float Y1, float Y2, int16_t TH,
          int16_t hi, int16_t Mi, float AT, int16_t NA) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.GroupMeshBuilder = dx.CreateMeshBuilder();
    // With a ModuleSize of 960, k is 0.1: a 2000 mm fitting is 200 canvas units, or 20 scene
    // units, high.
    const double k = 96.0 / double(m.ModuleSize);
    const float a = float(CgOptions[16] / 10.0);
    const float height = float(TH * k / 10);
    // AT / 30 is a third of the wall's half thickness in scene units, which keeps the panel inside
    // the wall faces.
    Sikaku(s, X1 / 10, X2 / 10, Y1 / 10, Y2 / 10, height, AT / 30);
    const CgColor c10 = CgColorTable[10];
    s.WorkMeshBuilder->SetColor(dx.RGBA(c10.r, c10.g, c10.b, a));
    s.WorkMeshBuilder->SetMaterial(dx.CreateMaterial(50.0f));
    int16_t A2 = int16_t(NA % 100);
    // Exterior classes below 81 follow the leaf count: 2, 3 or 4 leaves give class 1, 2 or 3.
    if (Tgfk == 0 && A2 < 81) {
        if (Mi == 2) A2 = 1;
        else if (Mi == 3) A2 = 2;
        else if (Mi == 4) A2 = 3;
    }
    const int16_t A4 = ((X1 == X2 && Y1 < Y2) || (Y1 == Y2 && X1 < X2)) ? 1 : 0;
    TAtext(s, Tgfk, A2, TH, A4);
    // The middle is measured down from the head: hi 2500 and TH 2000 give 500 + 1000 = 1500 mm
    // before scaling.
    const double centre = (double(base::I16(hi - TH)) + TH / 2.0) * k / 10;
    // The box has its local origin at X1 and Y2, hence the ends of different points in this move.
    s.WorkMeshBuilder->Translate(X1 / 10 - s.PlanCentre.X, float(centre), Y2 / 10 - s.PlanCentre.Z);
    s.GroupMeshBuilder->AddMeshBuilder(*s.WorkMeshBuilder, 0);
    if (Tgfk != 0 || CgOptions[18] != 1) return;
    const int S = StormShutterKind(NA);
    if (S == 0) return;
    const std::array<float, 4> b = ShutterBox(X1, X2, Y1, Y2, AT, Mi, S);
    float h = 0, half = 0, y = float(centre);
    // The case is 150 mm high and centred on the head of the opening, not on the leaf. Its half
    // thickness, 2 * AT / 20, equals that of the wall.
    if (S == 5) {
        h = float(150 * k / 10);
        half = 2 * AT / 20;
        y = float(hi * k / 10);
    } else if (X1 != X2 && Y1 != Y2) {
        h = float(TH * k / 10 - 2 * AT / 20);
        half = 2 * AT / 20;
    } else {
        // A pocket along an axis is half as thick as the wall and a little lower than the leaf: 20
        // scene units with AT 6 give a height of 19.7 and a half thickness of 0.3.
        h = float(TH * k / 10 - AT / 20);
        half = AT / 20;
    }
    Sikaku(s, b[0] / 10, b[1] / 10, b[2] / 10, b[3] / 10, h, half);
    const CgColor c8 = CgColorTable[8];
    s.WorkMeshBuilder->SetColorRGB(c8.r, c8.g, c8.b);
    s.WorkMeshBuilder->Translate(b[0] / 10 - s.PlanCentre.X, y, b[3] / 10 - s.PlanCentre.Z);
    s.GroupMeshBuilder->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

// Interior fittings and codes ending in 81-99 keep their last two digits as the class; other
// exterior fittings get it from the element kind. On false, out is left untouched, so the result
// must be tested before out is used.
bool FittingLeafClass(const CgModel& m, int floor, int index, int16_t interior, int16_t code, LeafClass& out) {
    int16_t cls = int16_t(code % 100);
    if (interior == 0 && cls < 81) {
        switch (m.PlanElementTable(5, floor, index) % 100) {
        // The ten-thousands digit splits this kind: code 20004 gives class 5, code 10004 class 4.
        case 4: cls = code / 10000 > 1 ? 5 : 4; break;
        case 5: cls = 8; break;
        case 6: cls = 6; break;
        case 7: cls = 9; break;
        case 11: cls = 7; break;
        default: return false;
        }
    }
    const int x1 = m.PlanElementTable(1, floor, index), y1 = m.PlanElementTable(2, floor, index);
    const int x2 = m.PlanElementTable(3, floor, index), y2 = m.PlanElementTable(4, floor, index);
    out.cls = cls;
    // The plan table's y is not negated as the canvas y is. An oblique line gives 0.
    out.reverse = ((x1 == x2 && y1 > y2) || (y1 == y2 && x1 > x2)) ? 1 : 0;
    return true;
}

namespace {

bool FittingShown(int16_t interior) {
    return (interior == 0 && CgOptions[11] == 1) || (interior != 0 && CgOptions[12] == 1);
}

// The leaf of a hinged door, window, shutter, folding door or single sliding
// door over (x1, y1)-(x2, y2), its middle at scene height `centre`.
void Leaf(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index, const WallFrame& f,
          const OpeningValues& o, float x1, float y1, float x2, float y2, double centre) {
    Dx7D3drmSupport& dx = s.wrapper();
    const double k = 96.0 / double(m.ModuleSize);
    Sikaku(s, x1 / 10, x2 / 10, y1 / 10, y2 / 10, float(o.F * k / 10), f.T / 20);
    const CgColor c10 = CgColorTable[10];
    // This colour remains when the leaf has no texture class or TAtext finds its textures switched
    // off.
    s.WorkMeshBuilder->SetColor(dx.RGBA(c10.r, c10.g, c10.b, float(CgOptions[16] / 10.0)));
    s.WorkMeshBuilder->SetMaterial(dx.CreateMaterial(50.0f));
    LeafClass lc;
    if (FittingLeafClass(m, floor, index, o.interior, f.F6, lc)) TAtext(s, o.interior, lc.cls, o.F, lc.reverse);
    s.WorkMeshBuilder->Translate(x1 / 10 - s.PlanCentre.X, float(centre), y2 / 10 - s.PlanCentre.Z);
    w.Fitting->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

// f.base is already in canvas units and only needs the division by 10, while H and F are in mm.
// With ModuleSize 960, base 50 and H and F both 2000, the middle is 5 + 10 = 15.
double LeafCentre(const CgModel& m, const WallFrame& f, const OpeningValues& o) {
    const double k = 96.0 / double(m.ModuleSize);
    return f.base / 10 + ((o.H - o.F) + o.F / 2.0) * k / 10;
}

}  // namespace

void SlidingDoorFitting(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const WallFrame& f,
                        OpeningValues o) {
    if (!FittingShown(o.interior)) return;
    // The thousands digit holds the number of leaves. A 0 counts as two, which also keeps
    // ShutterBox from dividing by 0.
    int16_t panels = int16_t((f.F6 / 1000) % 10);
    if (panels == 0) panels = 2;
    LineShrink(m, floor, o.x1, o.y1, o.x2, o.y2, 1.5f * f.T);
    const auto& ps = m.ProjectSettings;
    // Hiki wants the head above the ground, so the storey's level is added: ps[1] alone on the
    // lowest floor, ps[1] + ps[floor] above it.
    const int16_t head = floor <= 1 ? base::I16(o.H + ps[1]) : base::I16(o.H + ps[1] + ps[size_t(floor)]);
    Hiki(s, m, o.interior, o.x1, o.x2, o.y1, o.y2, o.F, head, panels, f.T, f.F6);
    w.Fitting->AddMeshBuilder(*s.GroupMeshBuilder, 0);
}

void LeafFitting(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index, const WallFrame& f,
                 OpeningValues o) {
    if (!FittingShown(o.interior)) return;
    LineShrink(m, floor, o.x1, o.y1, o.x2, o.y2, 1.5f * f.T);
    const int kind = m.PlanElementTable(5, floor, index) % 100;
    if (kind != 4 && kind != 6 && kind != 7 && kind != 11) return;
    Leaf(s, w, m, floor, index, f, o, o.x1, o.y1, o.x2, o.y2, LeafCentre(m, f, o));
}

// A leafSide of 1 puts the leaf on the half from end 1 to the middle and the pocket on the other
// half; any other value swaps them. The pocket goes to w.Main with the walls, the leaf to
// w.Fitting.
void SingleSlidingDoor(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index, const WallFrame& f,
                       OpeningValues o) {
    const double k = 96.0 / double(m.ModuleSize);
    const int leafSide = f.F6 / 10000;
    const float mx = (o.x1 + o.x2) / 2, my = (o.y1 + o.y2) / 2;
    const double c = LeafCentre(m, f, o);
    // The pocket wall over the other half, built whether the leaf is shown or not.
    if (CgOptions[13] == 1) {
        const float h = float(o.F * k / 10);
        if (leafSide == 1)
            Sikaku4(s, m, mx / 10, o.x2 / 10, my / 10, o.y2 / 10, h, f.T / 10, mx / 10 - s.PlanCentre.X, float(c),
                    o.y2 / 10 - s.PlanCentre.Z);
        else
            Sikaku4(s, m, o.x1 / 10, mx / 10, o.y1 / 10, my / 10, h, f.T / 10, o.x1 / 10 - s.PlanCentre.X, float(c),
                    my / 10 - s.PlanCentre.Z);
    } else {
        // In this mode a short piece at the middle replaces the pocket wall, as high as it is
        // thick: T 6 gives R 5.5, a height of 1.1 and a half thickness of 0.55.
        const double R = double(f.T) - 0.5;
        Sikaku(s, mx / 10, mx / 10, my / 10, my / 10, float(R / 5), float(R / 10));
        const CgColor c4 = CgColorTable[4];
        s.WorkMeshBuilder->SetColorRGB(c4.r, c4.g, c4.b);
        s.WorkMeshBuilder->Translate(mx / 10 - s.PlanCentre.X, float(c), my / 10 - s.PlanCentre.Z);
    }
    w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
    if (!FittingShown(o.interior)) return;
    // The ends are overwritten only now, since the pocket above needs the whole line. The
    // shortening comes after the halving, so it applies to the leaf's own half.
    if (leafSide == 1) o.x2 = mx, o.y2 = my;
    else o.x1 = mx, o.y1 = my;
    LineShrink(m, floor, o.x1, o.y1, o.x2, o.y2, 1.5f * f.T);
    Leaf(s, w, m, floor, index, f, o, o.x1, o.y1, o.x2, o.y2, c);
}

}  // namespace cg3d
