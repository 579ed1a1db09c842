/*
 * Turns the CG parts of a floor into coloured or textured meshes. CgPanelPass goes through the
 * floor's part table, CgPanelBuilt drops the kinds that the options switch off, and CgPanelPart
 * builds the shape, places it, lays its picture on it and appends it to the fitting or the
 * see-through builder. Shapes are made in the shared WorkMeshBuilder, and ApplyPanelFit relies on
 * the vertex numbering that the shape routines give them. InstallPanelPasses hooks this pass and
 * two others into the build.
 */
#include "cg3d/builders/cg_panels.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "cg3d/builders/furniture.h"
#include "cg3d/exchange/dxf_model.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <optional>
#include <utility>

namespace cg3d {

namespace {

// The four corners of a part's footprint (x, z pairs C0..C3) about (X1, Y2):
// flush with both end points, half-width a.
std::array<float, 8> FlushFootprint(float X1, float X2, float Y1, float Y2, float a) {
    // The two axis cases below sort the ends from low to high, so P0 and P3 lie at the low end
    // whichever way the part was drawn, and callers must order the end heights to match. The
    // slanted case keeps P0 and P3 at the first end.
    if (X1 == X2 && Y1 == Y2) return {-a, -a, -a, a, a, a, a, -a};
    if (X1 == X2) {
        const float zl = std::min(0.0f, Y1 - Y2), zh = std::max(0.0f, Y1 - Y2);
        return {-a, zl, -a, zh, a, zh, a, zl};
    }
    if (Y1 == Y2) {
        const float xl = std::min(0.0f, X2 - X1), xh = std::max(0.0f, X2 - X1);
        return {xl, a, xh, a, xh, -a, xl, -a};
    }
    // In local coordinates the first end is (0, Y1 - Y2) and the second (X2 - X1, 0). From (0, 4)
    // to (3, 0) L is 5, the direction (0.6, -0.8) and the normal (0.8, 0.6), so a = 0.5 puts P0 at
    // (0.4, 4.3). L is not zero here, since both coordinates differ.
    const float sx = 0, sz = Y1 - Y2, ex = X2 - X1, ez = 0;
    const float dx = std::fabs(X2 - X1), dy = std::fabs(Y2 - Y1);
    const float L = std::sqrt(dx * dx + dy * dy);
    const float ux = (ex - sx) / L, uz = (ez - sz) / L;
    const float nx = -uz, nz = ux;
    return {sx + a * nx, sz + a * nz, ex + a * nx, ez + a * nz, ex - a * nx, ez - a * nz, sx - a * nx, sz - a * nz};
}

// A box on the footprint `c` (P0..P3): top at `top1` over P0 and P3 and
// `top2` over P1 and P2, bottom likewise at `bottom1` and `bottom2`.
void FootprintBox(Dx7D3drmSupport& dx, rm::MeshBuilder& mb, const std::array<float, 8>& c, float top1, float top2,
                  float bottom1, float bottom2) {
    // Vertices 0 to 3 are the top and 4 to 7 the bottom below them in the same order. The picture
    // fits count on this numbering.
    mb.AddVertex(c[0], top1, c[1]);
    mb.AddVertex(c[2], top2, c[3]);
    mb.AddVertex(c[4], top2, c[5]);
    mb.AddVertex(c[6], top1, c[7]);
    mb.AddVertex(c[0], bottom1, c[1]);
    mb.AddVertex(c[2], bottom2, c[3]);
    mb.AddVertex(c[4], bottom2, c[5]);
    mb.AddVertex(c[6], bottom1, c[7]);
    BoxFaces(dx, mb);
}

}  // namespace

// h1 and h2 are the tops at the two ends, h3 and h4 the bottoms. AT is the half-width, unlike in
// Sikaku6.
void Sikaku5(SceneModel& s, float X1, float X2, float Y1, float Y2, float h1, float h2, float h3, float h4, float AT) {
    if (h1 != h2) {
        float L = 0;
        bool axis = true;
        if (X1 == X2) {
            if (Y1 < Y2) {
                std::swap(h1, h2);
                std::swap(h3, h4);
                L = Y2 - Y1;
            } else if (Y1 > Y2) {
                L = Y1 - Y2;
            }
        } else if (Y1 == Y2) {
            if (X1 < X2) {
                L = X2 - X1;
            } else {
                std::swap(h1, h2);
                std::swap(h3, h4);
                L = X1 - X2;
            }
        } else {
            axis = false;
        }
        // A ratio of 0 switches the adjustment off for parts slanted in plan and avoids a division
        // by a zero length.
        const float r = axis && L != 0 ? AT / L : 0.0f;
        if (r != 0 && r < 0.1f) {
            const double k = 6.0 * double(r);
            // Moves the tops of a narrow sloping part further apart and leaves the bottoms alone.
            // With AT = 1 and L = 20, r is 0.05 and k 0.3, so tops of 30 and 20 become 30.3 and
            // 19.7. The higher end always goes up, so the swap above does not affect the result.
            if (h1 >= h2 && float(h1 - h2) > 2) {
                h1 = float(h1 + k);
                h2 = float(h2 - k);
            } else if (h1 < h2 && float(h2 - h1) > 2) {
                h1 = float(h1 - k);
                h2 = float(h2 + k);
            }
        }
    }
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    // Where the tops differ, this cancels the swap made above for Y1 < Y2 and is the only swap for
    // Y1 > Y2. Both ways the first end keeps its own top, as FlushFootprint puts that end at P0 in
    // one case and at P1 in the other.
    if (X1 == X2 && Y1 != Y2) {
        std::swap(h1, h2);
        std::swap(h3, h4);
    }
    FootprintBox(dx, mb, FlushFootprint(X1, X2, Y1, Y2, AT), h1, h2, h3, h4);
}

// Builds a slab of even thickness CB on the bottoms h3 and h4; AT is the full width. The unnamed
// parameter is ignored: CgPanelPart passes field 6 there and, by way of t, again as CB.
void Sikaku6(SceneModel& s, float X1, float X2, float Y1, float Y2, float AT, float, float h3, float h4, float CB) {
    const float a = AT / 2;
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    // The footprint sorts the ends, so a part drawn from high to low needs its heights exchanged:
    // with X1 = 30 and X2 = 10, P0 lies at 10, the second end, and must take h4.
    if ((Y1 == Y2 && X1 != X2 && X1 > X2) || (X1 == X2 && Y1 > Y2)) std::swap(h3, h4);
    FootprintBox(dx, mb, FlushFootprint(X1, X2, Y1, Y2, a), h3 + CB, h4 + CB, h3, h4);
}

// For options that are 0 or 1 the tests come down to this: kinds 1 and 2 need option 20, kinds 3
// and 4 option 25, kinds 5 and 6 option 24, and kind 8 needs option 20 on and option 23 off. Kind
// 7 is not built.
bool CgPanelBuilt(float k) {
    const int o20 = CgOptions[20], o23 = CgOptions[23], o24 = CgOptions[24], o25 = CgOptions[25];
    if (!((k > 0 && k < 7) || k == 8)) return false;
    const bool any = ((k == 5 || k == 6) && o24 == 1) || (k < 5 && o20 == 1 && o23 == 0) ||
                     (k == 8 && o20 == 1 && o23 == 0) || (k < 5 && (o20 == 1 || o25 == 1));
    if (!any) return false;
    if (k < 3 && o20 == 0) return false;
    if ((k == 3 || k == 4) && o25 == 0) return false;
    return true;
}

// The text is a decimal number with red in the lowest byte: 4235519 splits into 255, 160 and 64,
// about (1.0, 0.63, 0.25). Other text raises error 13, which leaves CgPanelPart before the part is
// appended.
CgColor ColumnColor(const QString& text) {
    if (text.isEmpty()) return {0.8f, 0.6f, 0.0f};
    bool ok = false;
    const double c = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(c)) base::Raise(13, text);
    base::CLng(c);  // the colour is taken apart as a 32-bit whole number: overflow beyond it
    const long long red = base::Mod(c, 256);
    const long long green = base::IDiv(double(base::Mod(c, 65536)), 256);
    const long long blue = base::IDiv(double(base::Mod(c, 16777216)), 65536);
    const auto part = [](long long v) { return v > 0 ? float(double(v) / 255.0) : 0.0f; };
    return {part(red), part(green), part(blue)};
}

// The drawing direction matters because the footprint sorts axis-parallel parts, so the vertices
// at the first end change with it. Coordinates are only compared with each other, so their scale
// has no effect.
PanelFit PanelFitOf(int kind, float x1, float z1, float x2, float z2) {
    switch (kind) {
    case 1:
        return PanelFit::Upright;
    case 2:
        if (x1 == x2) return z1 < z2 ? PanelFit::LevelDepthUp : PanelFit::LevelDepthDown;
        if (z1 == z2) return x1 < x2 ? PanelFit::LevelXUp : PanelFit::LevelXDown;
        return PanelFit::LevelSlanted;
    case 8:
        return PanelFit::Triangle;
    case 3:
        if ((x1 == x2 && z1 > z2) || (z1 == z2 && x1 > x2)) return PanelFit::PictureB;
        return PanelFit::PictureA;
    case 4:
        if ((x1 == x2 && z1 < z2) || (x1 != x2 && z1 == z2 && x1 < x2)) return PanelFit::PictureC;
        if (x1 == x2 || z1 == z2) return PanelFit::PictureD;
        return PanelFit::PictureE;
    default:
        return PanelFit::None;
    }
}

// Reads the vertices as they stand, so the caller moves the part into place first. Outside the
// Picture fits, coordinates are divided by upm, the scene units per metre: at upm = 10 an upright
// vertex at height 25 gets v = 1 - 2.5 = -1.5.
void ApplyPanelFit(rm::MeshBuilder& mb, const rm::TexturePtr& tex, PanelFit fit, float x1, float z1, float x2,
                   float z2, double upm) {
    mb.SetTexture(tex);
    const auto V = [&](int i) { return mb.GetVertex(i); };
    const auto M = [&](float c) { return double(c) / upm; };
    const auto uv = [&](int i, double u, double v) { mb.SetTextureCoordinates(i, float(u), float(v)); };
    switch (fit) {
    case PanelFit::None:
        return;
    case PanelFit::Upright: {
        const bool slanted = x1 != x2 && z1 != z2;
        double u7 = 0, u2 = 0, u4 = 0, u1 = 0;
        if (slanted) {
            const rm::Vec3 a = V(7), b = V(2);
            const double L = std::hypot(double(b.x) - a.x, double(b.z) - a.z);
            // Stretches x to the length along the part: 3 units in x and 4 in z make L = 5 and K =
            // 5/3, so the picture keeps its width on a slant. The divisor is the part's extent in
            // x, which a slanted part has.
            const double K = L / std::fabs(double(b.x) - double(a.x));
            const auto u = [&](int i) { return double(V(i).x) * K / upm; };
            u7 = u(7), u2 = u(2), u4 = u(4), u1 = u(1);
            if (x1 > x2) u7 = 1 - u7, u2 = 1 - u2;
            if (x1 < x2) u4 = 1 - u4, u1 = 1 - u1;
        } else {
            // Along an axis only x or z changes, so the sum advances with the length and the other
            // coordinate merely shifts it. The long side with vertices 0, 1, 4 and 5 runs the
            // opposite way through 1 - sum.
            const auto sum = [&](int i) { return M(V(i).x) + M(V(i).z); };
            u7 = sum(7), u2 = sum(2), u4 = 1 - sum(4), u1 = 1 - sum(1);
        }
        // Vertices above one another share u: 7 with 3, 2 with 6, 4 with 0 and 1 with 5.
        const std::array<std::pair<int, double>, 8> order{
            {{7, u7}, {3, u7}, {2, u2}, {6, u2}, {4, u4}, {0, u4}, {1, u1}, {5, u1}}};
        for (const auto& [i, u] : order) uv(i, u, 1 - M(V(i).y));
        return;
    }
    case PanelFit::LevelDepthUp:
    case PanelFit::LevelDepthDown:
    case PanelFit::LevelXUp:
    case PanelFit::LevelXDown: {
        const bool depth = fit == PanelFit::LevelDepthUp || fit == PanelFit::LevelDepthDown;
        // Each pair in this order is the two corners at one end of the part. v is worked out at
        // even n and kept for the odd n that follows, so the order and that test must change
        // together.
        const std::array<int, 8> order = depth ? std::array<int, 8>{1, 2, 3, 0, 5, 6, 7, 4}
                                               : std::array<int, 8>{0, 3, 2, 1, 4, 7, 6, 5};
        double v = 0;
        for (int n = 0; n < 8; ++n) {
            const int i = order[size_t(n)];
            const rm::Vec3 p = V(i);
            const double X = M(p.x), Y = M(p.y), Z = M(p.z);
            const bool top = i < 4;
            double u = 0;
            switch (fit) {
            case PanelFit::LevelDepthUp:
                u = X;
                if (n % 2 == 0) v = top ? 1 - Z - Y : 1 - Z + Y;
                break;
            case PanelFit::LevelDepthDown:
                u = 1 - X;
                if (n % 2 == 0) v = top ? Z - Y : Z + Y;
                break;
            case PanelFit::LevelXUp:
                u = 1 - Z;
                if (n % 2 == 0) v = top ? 1 - (X + Y) : 1 - (X - Y);
                break;
            default:
                u = Z;
                if (n % 2 == 0) v = top ? X + Y : X - Y;
                break;
            }
            uv(i, u, v);
        }
        return;
    }
    case PanelFit::LevelSlanted: {
        const auto face = [&](int a, int b, int c, int d, bool first) {
            const rm::Vec3 pa = V(a), pb = V(b), pc = V(c);
            // A is the length from a to b and B the width from a to c, in metres. A panel of 4 m
            // by 1 m thus spans 4 in v and 1 in u however it is slanted.
            const double A = std::hypot(double(pb.x) - pa.x, double(pb.z) - pa.z) / upm;
            const double B = std::hypot(double(pc.x) - pa.x, double(pc.z) - pa.z) / upm;
            const double D = std::hypot(double(pa.x), double(pa.z)) / upm;
            const double X = M(pa.x);
            const double v0 = first ? 1 - D : D;
            uv(a, X, v0);
            uv(c, X - B, v0);
            uv(d, X - B, v0 - A);
            uv(b, X, v0 - A);
        };
        face(3, 2, 0, 1, true);
        face(7, 6, 4, 5, false);
        return;
    }
    case PanelFit::Triangle:
        for (int i = 0; i < 6; ++i) {
            const rm::Vec3 p = V(i);
            const float sum = p.x + p.y;
            uv(i, 1 - M(p.z), double(sum) / upm);
        }
        return;
    default: {
        static constexpr std::array<std::array<int, 8>, 5> orders{{{7, 3, 2, 6, 5, 1, 0, 4},
                                                                  {6, 2, 3, 7, 4, 0, 1, 5},
                                                                  {4, 5, 6, 7, 3, 2, 1, 0},
                                                                  {6, 7, 4, 5, 1, 0, 3, 2},
                                                                  {4, 5, 6, 7, 3, 2, 1, 0}}};
        static constexpr std::array<std::array<float, 2>, 8> corner{
            {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}}};
        // The row is the distance from PictureA, so the five Picture values must be consecutive
        // and in the order of the rows. The whole picture goes once onto each group of four
        // vertices, whatever their size: in the first row vertex 7 gets (0, 1) and vertex 3 above
        // it (0, 0).
        const auto& order = orders[size_t(int(fit) - int(PanelFit::PictureA))];
        for (int n = 0; n < 8; ++n) {
            const int i = order[size_t(n)];
            (void)V(i);
            uv(i, corner[size_t(n)][0], corner[size_t(n)][1]);
        }
        return;
    }
    }
}

// A picture fault is returned, not thrown, so that the part is still appended; other errors leave
// as exceptions.
std::optional<base::RunError> CgPanelPart(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index) {
    const auto F = [&](int f) { return m.CgPartTable(f, floor, index); };
    const int kind = int(F(9));
    const QString name = m.CgPartNames(floor, index);
    const double k = 96.0 / double(m.ModuleSize);
    const float x1 = F(1) / 10, z1 = -F(2) / 10, x2 = F(3) / 10, z2 = -F(4) / 10;
    // For kind 8, fields 7 and 8 are the third corner, and E7 and E8 are not used.
    double E5 = double(F(5)) * k, E6 = double(F(6)) * k;
    const double E7 = double(F(7)) * k, E8 = double(F(8)) * k;
    float t = 0;
    int16_t repeat = 0;
    float x3 = 0, z3 = 0;
    switch (kind) {
    case 3:
        t = F(10);
        repeat = t > 50 ? 1 : 0;
        break;
    case 4:
        t = F(6);
        repeat = t > 50 ? 1 : 0;
        break;
    case 2:
        t = F(6);
        break;
    case 8:
        t = F(6);
        x3 = F(7) / 10;
        z3 = -F(8) / 10;
        break;
    default:
        t = F(10);
        break;
    }
    std::optional<base::RunError> pictureFault;
    // Kinds 3 and 4 with t above 50 are built in layers, each 50 less than the last: t = 120 gives
    // 120, 70 and 20, and t = 100 gives 100 and 50. Other kinds leave after one pass.
    for (;;) {
        // Shape.
        if (kind == 2 || kind == 4) {
            Sikaku6(s, x1 / 10, x2 / 10, z1 / 10, z2 / 10, float(E5 / 10), float(E6 / 10), float(E7 / 10),
                    float(E8 / 10), float(double(t) / 10 * k));
        } else if (kind == 8) {
            Sankaku2(s, x1 / 10, x2 / 10, x3 / 10, z1 / 10, z2 / 10, z3 / 10, float(E5 / 10), float(E6 / 10));
        } else {
            // An end whose top equals its bottom is raised by 40 mm. The change outlasts this pass
            // of the loop, but the values then differ, so a repeat does not add it again.
            if (E5 == E7) E5 += 40 * k;
            if (E6 == E8) E6 += 40 * k;
            Sikaku5(s, x1 / 10, x2 / 10, z1 / 10, z2 / 10, float(E5 / 10), float(E6 / 10), float(E7 / 10),
                    float(E8 / 10), float(double(t) / 20 * k));
        }
        rm::MeshBuilder& mb = *s.WorkMeshBuilder;
        // Colour.
        if (kind == 5 || kind == 6) {
            const CgColor c = ColumnColor(name);
            mb.SetColorRGB(c.r, c.g, c.b);
        } else if (name.isEmpty()) {
            const CgColor c = CgColorTable[3];
            mb.SetColorRGB(c.r, c.g, c.b);
        }
        // Place.
        if (kind == 8) mb.Translate(-s.PlanCentre.X, 0, -s.PlanCentre.Z);
        else mb.Translate(x1 / 10 - s.PlanCentre.X, 0, z2 / 10 - s.PlanCentre.Z);
        // Picture: a file that cannot be loaded leaves the part in colour 3.
        if (kind != 5 && kind != 6 && !name.isEmpty()) {
            int slot = -1;
            try {
                slot = txchk(s, name);
            } catch (const base::RunError& e) {
                // Repeats ask for the same picture, so only the first fault is kept.
                if (!pictureFault) pictureFault = e;
            }
            const rm::TexturePtr tex = slot >= 0 ? s.LoadedTextures[size_t(slot)] : nullptr;
            if (!tex) {
                const CgColor c = CgColorTable[3];
                mb.SetColorRGB(c.r, c.g, c.b);
            } else {
                if (kind == 3 || kind == 4) {
                    tex->setDecalTransparentColor(s.wrapper().RGB(1, 1, 1));
                    tex->setDecalTransparency(true);
                }
                ApplyPanelFit(mb, tex, PanelFitOf(kind, x1, z1, x2, z2), x1, z1, x2, z2, s.UnitsPerMetre);
            }
        }
        // Append.
        if (kind == 3 || kind == 4) w.SeeThroughPanel->AddMeshBuilder(mb, 0);
        else w.Fitting->AddMeshBuilder(mb, 0);
        if (repeat != 1) break;
        t -= 50;
        if (!(t > 0)) break;
    }
    return pictureFault;
}

void CgPanelPass(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, const BuildProgress& progress) {
    const int count = m.cgPartCount[size_t(floor)];
    if (count <= 0) return;
    if (progress.caption) progress.caption(QString::number(floor) + QStringLiteral("階CGパネル整理中"));
    if (progress.bar) progress.bar(1, float(count + 1), 1);
    base::Trap trap;
    // Slot 0 is visited too; CgPanelBuilt drops it if its kind is 0. BuildIndex follows the
    // current part and stays on it when the pass returns early.
    for (int i = 0; i <= count && i <= MaxCgParts; ++i) {
        BuildIndex = static_cast<int16_t>(i);
        if (progress.bar) progress.bar(1, float(count + 1), float(i + 1));
        if (!CgPanelBuilt(m.CgPartTable(9, floor, i))) continue;
        // Each part is a step of its own: a failure is reported and only
        // that part (or, for a picture, only its picture) is missing.
        std::optional<base::RunError> fault;
        if (!trap.step([&] { fault = CgPanelPart(s, w, m, floor, i); }) && trap.left()) return;
        // Throwing the returned fault inside a step sends it the same way as other errors, after
        // the part has been appended without its picture.
        if (fault && !trap.step([&] { throw *fault; }) && trap.left()) return;
    }
    BuildIndex = static_cast<int16_t>(count + 1);
}

void InstallPanelPasses(const BuildProgress& progress) {
    // The hooks outlive this call, so each takes its own copy of progress; a captured reference
    // could dangle.
    Passes().hipGableAndFurniture = [progress](SceneModel& s, WorkBuilders& w, CgModel& m, int floor) {
        HipGableAndFurniture(s, w, m, floor, progress);
    };
    Passes().cgPanels = [progress](SceneModel& s, WorkBuilders& w, CgModel& m, int floor) {
        CgPanelPass(s, w, m, floor, progress);
    };
    Passes().dxfPanels = [progress](SceneModel& s, WorkBuilders& w, CgModel& m, int floor) {
        DxfPanelStep(s, w, m, floor, progress);
    };
}

}  // namespace cg3d
