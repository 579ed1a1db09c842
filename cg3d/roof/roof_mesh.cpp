// The roof modeller's meshes: the edge band, the slab of a piece with its
// finish, the ridge and hip caps, the soffits; the modeller's frame and the
// roof call of the scene build.
#include "base/numbers.h"
#include "base/run_error.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "platform/msgbox.h"
#include "shared/roof_kinds/roof_kinds.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace cg3d {

namespace {

struct Place {
    const SceneModel& s;
    int module;
    float X(double x) const { return float(x / 10.0 - double(s.PlanCentre.X)); }
    float Z(double y) const { return float(y / 10.0 - double(s.PlanCentre.Z)); }
    float Y(double mm, double lift = 0) const { return float(96.0 / double(module) * mm / 10.0 + lift); }
};

void Colour(rm::MeshBuilder& mb, int entry) {
    const CgColor c = CgColorTable[size_t(entry)];
    mb.SetColorRGB(c.r, c.g, c.b);
}

// The outline band of a face: upper ring 0.8 above, lower ring at the heights.
void RoofEdgeBand(SceneModel& s, const Place& at, const RoofPolygon& f, int floor) {
    const int m = f.last;
    if (m < 2 || CgOptions[size_t(floor - 1)] == 0) return;
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    for (int i = 0; i <= m; ++i) {
        const RoofPoint& p = f.p[size_t(i)];
        mb.AddVertex(at.X(p.x), at.Y(p.z, 0.8), at.Z(p.y));
    }
    for (int i = 0; i <= m; ++i) {
        const RoofPoint& p = f.p[size_t(i)];
        mb.AddVertex(at.X(p.x), at.Y(p.z), at.Z(p.y));
    }
    for (int i = 0; i <= m; ++i) {
        const int c = i + 1 > m ? 0 : i + 1;
        const int b = i + m + 2 > 2 * m + 1 ? m + 1 : i + m + 2;
        dx.AddFace(mb, {i, m + 1 + i, b, c});
    }
    mb.GenerateNormals(0, 0);
    Colour(mb, 1);
    s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
}

void RoofPieceFinish(SceneModel& s, rm::MeshBuilder& mb, const RoofPolygon& r, int floor, int module) {
    const int entry = floor + 6;
    const QString& path = TextureTable.path[size_t(entry)];
    int slot = -1;
    if (TextureTable.use[size_t(entry)] != 0 && !path.isEmpty() && FilExist(path) == 1 && CgOptions[23] != 1)
        slot = txchk(s, path);
    // Past the texture slots the top keeps its colour.
    if (slot < 0 || !s.LoadedTextures[size_t(slot)]) {
        const CgColor c = CgColorTable[0];
        mb.GetFace(0).SetColorRGB(c.r, c.g, c.b);
        mb.GetFace(1).SetColorRGB(c.r, c.g, c.b);
        return;
    }
    const int16_t dir = SlopeDir(r);
    mb.SetTexture(s.LoadedTextures[size_t(slot)]);
    for (int i = 0; i <= r.last; ++i) {
        const rm::Vec3 v = mb.GetVertex(i);
        const auto uv = RoofTextureUV(dir, v.x, v.y, v.z, module);
        mb.SetTextureCoordinates(i, uv[0], uv[1]);
    }
}

void RoofPieceSlab(SceneModel& s, const Place& at, RoofPolygon& r, int floor) {
    ReducePiece(r);
    if (!RecordRoofPiece(r, floor)) return;
    if (CgOptions[size_t(floor - 1)] == 0) return;
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    for (int i = 0; i <= r.last; ++i) {
        const RoofPoint& p = r.p[size_t(i)];
        mb.AddVertex(at.X(p.x), at.Y(p.z, 0.8), at.Z(p.y));
    }
    for (int i = 0; i <= r.last; ++i) {
        const RoofPoint& p = r.p[size_t(i)];
        mb.AddVertex(at.X(p.x), at.Y(p.z), at.Z(p.y));
    }
    if (r.last == 3) {
        dx.AddFace2(mb, {0, 1, 2, 3});
        dx.AddFace2(mb, {7, 6, 5, 4});
    } else {
        dx.AddFace2(mb, {0, 1, 2});
        dx.AddFace2(mb, {5, 4, 3});
    }
    mb.GenerateNormals(0, 0);
    RoofPieceFinish(s, mb, r, floor, at.module);
    const CgColor c2 = CgColorTable[2];
    mb.GetFace(2).SetColorRGB(c2.r, c2.g, c2.b);
    mb.GetFace(3).SetColorRGB(c2.r, c2.g, c2.b);
    s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
    RoofPieceAdded = 1;
}

}  // namespace

// ---------------------------------------------------------------- caps

namespace {

// The parts of the ridge from (x1, y1) to (x2, y2) (canvas units) of floor
// F that run along a wall (a lean-to's high edge entered as a ridge, set
// against the storey above and running on past its wall's end): the
// stretches of the floor's kind-3 roof-line records over those ends, as the
// shared judging gives them, as parts of the ridge from its first end.
std::vector<std::pair<double, double>> RidgeAlongWalls(const std::vector<shared::RoofLineFields>& lines,
                                                       const shared::RoofKindPlan& plan, int F, int x1, int y1, int x2,
                                                       int y2) {
    std::vector<std::pair<double, double>> out;
    for (int r = 1; r <= int(lines.size()); ++r) {
        const shared::RoofLineFields& v = lines[size_t(r - 1)];
        if (v[6] <= 0 || v[6] % 10 != 3 || v[7] % 10 != F) continue;
        const int ax = RoofPlanX(v[0]), ay = RoofPlanY(v[1]), bx = RoofPlanX(v[3]), by = RoofPlanY(v[4]);
        const bool same = ax == x1 && ay == y1 && bx == x2 && by == y2;
        const bool back = ax == x2 && ay == y2 && bx == x1 && by == y1;
        if (!same && !back) continue;
        for (auto [t0, t1] : shared::RoofLineWallStretches(lines, r, plan)) {
            if (back) std::tie(t0, t1) = std::pair{1 - t1, 1 - t0};
            out.push_back({t0, t1});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void RoofCaps(SceneModel& s, const CgModel& m, int F) {
    if (CgOptions[size_t(F - 1)] != 1 || CgOptions[26] != 1 || RoofEdgeStoreCount.at(size_t(F)) < 1) return;
    const Place at{s, m.ModuleSize};
    const int count = RoofEdgeStoreCount[size_t(F)];
    const auto field = [&](int f, int i) { return base::CInt(double(RoofEdgeStore(F, f, i))); };
    // The roof-line records and the plan the ridges are judged against.
    const int lastRecord = std::max(0, m.roofCounters[0] - 1);
    const std::vector<shared::RoofLineFields> lines =
        shared::RoofLinesOf(lastRecord, [&m](int f, int r) { return m.RoofOutline(f, r); });
    const auto next = [](const std::array<int16_t, 6>& c) {
        return [&c](int f) { return f >= 1 && f < int(c.size()) ? int(c[size_t(f)]) : 1; };
    };
    const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
        m.ModuleSize, [&m](int k) { return int(m.ProjectSettings[size_t(k)]); }, m.PlanElementTable,
        next(m.planNext), m.RoomTable, next(m.roomNext));
    for (int i = 1; i <= count; ++i) {
        BuildIndex = static_cast<int16_t>(i);
        const int16_t kind = field(7, i);
        if (kind != 3 && kind != 4) continue;
        const int16_t ex1 = field(1, i), ey1 = field(2, i), ez1 = field(3, i);
        const int16_t ex2 = field(4, i), ey2 = field(5, i), ez2 = field(6, i);
        // A ridge is capped only off the stretches where it runs along a
        // wall; its ends there meet the wall and take no end block.
        std::vector<std::pair<double, double>> parts{{0.0, 1.0}};
        if (kind == 3 && ez1 == ez2) {
            const auto walls = RidgeAlongWalls(lines, plan, F, ex1, ey1, ex2, ey2);
            if (!walls.empty()) {
                parts.clear();
                double from = 0;
                for (const auto& [t0, t1] : walls) {
                    if (t0 > from) parts.push_back({from, t0});
                    from = std::max(from, t1);
                }
                if (from < 1) parts.push_back({from, 1.0});
            }
        }
        const double elen = std::hypot(double(ex2) - ex1, double(ey2) - ey1);
        for (const auto& [t0, t1] : parts) {
            if (elen > 0 && (t1 - t0) * elen < 2) continue;  // nothing left to cap
            const auto along = [&](double t, int16_t a, int16_t b) { return base::CInt(a + t * (double(b) - a)); };
            int16_t x1 = along(t0, ex1, ex2), y1 = along(t0, ey1, ey2), z1 = along(t0, ez1, ez2);
            int16_t x2 = along(t1, ex1, ex2), y2 = along(t1, ey1, ey2), z2 = along(t1, ez1, ez2);
            const bool atWall1 = t0 > 0, atWall2 = t1 < 1;
            if (kind == 3) {
                const double mx = base::I16(x1 + x2) / 2.0, my = base::I16(y1 + y2) / 2.0;
                const float q1x = float((x1 + mx) / 2.0), q1y = float((y1 + my) / 2.0);
                const float q2x = float((x2 + mx) / 2.0), q2y = float((y2 + my) / 2.0);
                if (YchkMen(q1x, q1y, float(z1)) != 0 || YchkMen(q2x, q2y, float(z1)) != 0) continue;
            }
            const auto sharedEnd = [&](int16_t x, int16_t y, int16_t z) {
                for (int j = 1; j <= count; ++j) {
                    if (j == i) continue;
                    if ((RoofEdgeStore(F, 1, j) == x && RoofEdgeStore(F, 2, j) == y && RoofEdgeStore(F, 3, j) == z) ||
                        (RoofEdgeStore(F, 4, j) == x && RoofEdgeStore(F, 5, j) == y && RoofEdgeStore(F, 6, j) == z))
                        return true;
                }
                return false;
            };
            const bool joined1 = atWall1 || z1 > z2 || sharedEnd(x1, y1, z1);
            const bool joined2 = atWall2 || z2 > z1 || sharedEnd(x2, y2, z2);
            int16_t H1 = z1, H2 = z2;
            // Trims a free end (a, b, za) 10 units into the line towards (c, d, zc).
            const auto trim = [](int16_t& a, int16_t& b, int16_t& za, int16_t& H, int16_t c, int16_t d, int16_t zc) {
                if (za == zc) {
                    H = za;
                } else {
                    double L;
                    if (a == c) L = std::abs(d - b);
                    else if (b == d) L = std::abs(c - a);
                    else L = std::sqrt(double(c - a) * (c - a) + double(d - b) * (d - b));
                    // A sloping line whose ends share one plan point has no length.
                    if (L == 0) base::Raise(base::err::DivisionByZero);
                    H = base::CInt(zc - double(base::I16(zc - za)) * (1.0 - 9.0 / L));
                    za = base::CInt(zc - double(base::I16(zc - za)) * (1.0 - 10.0 / L));
                }
                if (a == c) {
                    b = base::I16(b < d ? b + 10 : b - 10);
                } else if (b == d) {
                    a = base::I16(a < c ? a + 10 : a - 10);
                } else {
                    a = base::I16(a < c ? a + 7 : a - 7);
                    b = base::I16(b < d ? b + 7 : b - 7);
                }
            };
            if (!joined1) trim(x1, y1, z1, H1, x2, y2, z2);
            if (!joined2) trim(x2, y2, z2, H2, x1, y1, z1);

            // Layout: side vector s, outward vectors of the end blocks.
            struct V2 {
                int x, y;
            };
            bool diagonal = false;
            V2 sv{}, u1{}, u2{}, s1{}, s2{};
            if (x1 == x2) {
                const int o1 = y1 < y2 ? -1 : 1;
                sv = s1 = s2 = {-1, 0};
                u1 = {0, o1};
                u2 = {0, -o1};
            } else if (y1 == y2) {
                const int o1 = x1 < x2 ? -1 : 1;
                sv = s1 = s2 = {0, 1};
                u1 = {o1, 0};
                u2 = {-o1, 0};
            } else {
                diagonal = true;
                if (x1 < x2 && y1 < y2) sv = {-1, 1}, s1 = {-1, 1}, u1 = {-1, -1}, s2 = {1, -1}, u2 = {1, 1};
                else if (x1 < x2) sv = {1, 1}, s1 = {1, 1}, u1 = {-1, 1}, s2 = {-1, -1}, u2 = {1, -1};
                else if (y1 < y2) sv = {-1, -1}, s1 = {-1, -1}, u1 = {1, -1}, s2 = {1, 1}, u2 = {-1, 1};
                else sv = {-1, 1}, s1 = {1, -1}, u1 = {1, 1}, s2 = {-1, 1}, u2 = {-1, -1};
            }
            struct CapV {
                double x, y, z, lift;
            };
            const double a = diagonal ? 3 : 5, b = diagonal ? 1 : 2;
            std::array<CapV, 8> bar{};
            const auto barV = [&](int k, double ex, double ey, double z, double f, double lift) {
                bar[size_t(k)] = {ex + f * sv.x, ey + f * sv.y, z, lift};
            };
            barV(0, x1, y1, z1, a, 0.7);
            barV(1, x2, y2, z2, a, 0.7);
            barV(2, x1, y1, z1, -a, 0.7);
            barV(3, x2, y2, z2, -a, 0.7);
            barV(4, x1, y1, z1, b, 1.2);
            barV(5, x2, y2, z2, b, 1.2);
            barV(6, x1, y1, z1, -b, 1.2);
            barV(7, x2, y2, z2, -b, 1.2);
            const auto block = [&](double ex, double ey, V2 s2v, V2 u, double H, double z) {
                std::array<CapV, 8> v{};
                const double big = diagonal ? 3 : 6, small = diagonal ? 1.5 : 3;
                const double uo = diagonal ? 1 : 1, ui = diagonal ? -1 : 0;  // outer and inner offsets along u
                const double uo2 = diagonal ? 0.5 : 1, ui2 = diagonal ? -0.5 : 0;
                const double sf[8] = {big, big, -big, -big, small, small, -small, -small};
                const double uf[8] = {uo, ui, uo, ui, uo2, ui2, uo2, ui2};
                for (int k = 0; k < 8; ++k)
                    v[size_t(k)] = {ex + sf[k] * s2v.x + uf[k] * u.x, ey + sf[k] * s2v.y + uf[k] * u.y,
                                    k % 2 == 0 ? H : z, k < 4 ? 0.7 : 1.3};
                return v;
            };
            // Cover test at the bar's four lower corners.
            double ans[4];
            for (int k = 0; k < 4; ++k)
                ans[k] = YchkMen(float(bar[size_t(k)].x), float(bar[size_t(k)].y), float(k % 2 == 0 ? z1 : z2));
            if (kind == 4 && !(ans[0] == 0 && ans[1] == 0 && ans[2] == 0 && ans[3] == 0)) continue;
            if (kind == 3 && !((ans[0] == 0 || ans[1] == 0) && (ans[2] == 0 || ans[3] == 0))) continue;

            const auto build = [&](const std::array<CapV, 8>& v, bool isBar) {
                Dx7D3drmSupport& dx = s.wrapper();
                s.WorkMeshBuilder = dx.CreateMeshBuilder();
                rm::MeshBuilder& mb = *s.WorkMeshBuilder;
                for (const CapV& c : v) mb.AddVertex(at.X(c.x), at.Y(c.z, c.lift), at.Z(c.y));
                dx.AddFace2(mb, {0, 1, 5, 4});
                dx.AddFace2(mb, {2, 6, 7, 3});
                dx.AddFace2(mb, {4, 5, 7, 6});
                dx.AddFace2(mb, {0, 4, 6, 2});
                if (isBar) dx.AddFace2(mb, {1, 3, 7, 5});
                else dx.AddFace2(mb, {7, 5, 1, 3});
                mb.GenerateNormals(0, 0);
                Colour(mb, 0);
                s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
            };
            build(bar, true);
            if (!joined1) build(block(x1, y1, s1, u1, H1, z1), false);
            if (!joined2) build(block(x2, y2, s2, u2, H2, z2), false);
        }
    }
}

// ---------------------------------------------------------------- soffits

void YaneUra(SceneModel& s, const CgModel& m) {
    if (EavesLineTable.size() == 0)
        EavesLineTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, MaxFloors}, {1, 12}, {1, MaxRoofRows}});
    const int floors = std::clamp<int>(m.floors(), 1, MaxFloors);
    const int n = m.roofCounters[0] - 1;
    const int module = m.ModuleSize;
    const Place at{s, module};
    // Whether each end met a sloping line (a found point may lie on x = 0 or y = 0).
    std::array<std::array<std::array<bool, 2>, MaxRoofRows + 1>, MaxFloors + 1> found{};
    for (int F = 1; F <= floors; ++F) {
        BuildFloor = static_cast<int16_t>(F);
        EavesLineCount[size_t(F)] = 0;
        for (int e = 1; e <= n; ++e) {
            BuildIndex = static_cast<int16_t>(e);
            if (m.RoofOutline(7, e) == 0 || m.RoofOutline(8, e) % 10 != F || m.RoofOutline(7, e) % 10 != 1) continue;
            if (EavesLineCount[size_t(F)] >= MaxRoofRows) {
                RoofLimitsReached.eaves = true;
                continue;
            }
            const int k = ++EavesLineCount[size_t(F)];
            const float v[6] = {float(m.RoofOutline(1, e) / 10.0), float(-m.RoofOutline(2, e) / 10.0),
                                float(m.RoofOutline(4, e) / 10.0), float(-m.RoofOutline(5, e) / 10.0),
                                float((6150.0 - m.RoofOutline(3, e)) * module / 960.0),
                                float(m.RoofOutline(8, e) / 10)};
            for (int f = 1; f <= 6; ++f) EavesLineTable(F, f, k) = v[f - 1];
            for (int f = 7; f <= 12; ++f) EavesLineTable(F, f, k) = 0;
            found[size_t(F)][size_t(k)] = {false, false};
        }
    }
    const auto rounded = [](float v) { return base::CInt(double(v)); };
    for (int F = 1; F <= floors; ++F) {
        for (int k = 1; k <= EavesLineCount[size_t(F)]; ++k) {
            const RoofPoint S{rounded(EavesLineTable(F, 1, k)), rounded(EavesLineTable(F, 2, k)),
                              rounded(EavesLineTable(F, 5, k))};
            const RoofPoint E{rounded(EavesLineTable(F, 3, k)), rounded(EavesLineTable(F, 4, k)), S.z};
            for (int e = 1; e <= n; ++e) {
                const int kind = m.RoofOutline(7, e) % 10;
                if (m.RoofOutline(7, e) == 0 || m.RoofOutline(8, e) % 10 != F) continue;
                if (kind != 2 && kind != 4 && kind != 5 && kind != 7) continue;
                const RoofPoint A{RoofPlanX(m.RoofOutline(1, e)), RoofPlanY(m.RoofOutline(2, e)),
                                  RoofHeight(m.RoofOutline(3, e), module)};
                const RoofPoint B{RoofPlanX(m.RoofOutline(4, e)), RoofPlanY(m.RoofOutline(5, e)),
                                  RoofHeight(m.RoofOutline(6, e), module)};
                const auto put = [&](int side, const RoofPoint& p) {
                    EavesLineTable(F, side == 0 ? 7 : 9, k) = p.x;
                    EavesLineTable(F, side == 0 ? 8 : 10, k) = p.y;
                    EavesLineTable(F, side == 0 ? 11 : 12, k) = p.z;
                    found[size_t(F)][size_t(k)][size_t(side)] = true;
                };
                if (S == A) put(0, B);
                else if (S == B) put(0, A);
                else if (E == A) put(1, B);
                else if (E == B) put(1, A);
            }
        }
    }
    Dx7D3drmSupport& dx = s.wrapper();
    for (int F = 1; F <= floors; ++F) {
        BuildFloor = static_cast<int16_t>(F);
        for (int k = 1; k <= EavesLineCount[size_t(F)]; ++k) {
            BuildIndex = static_cast<int16_t>(k);
            const int16_t x1 = rounded(EavesLineTable(F, 1, k)), y1 = rounded(EavesLineTable(F, 2, k));
            const int16_t x2 = rounded(EavesLineTable(F, 3, k)), y2 = rounded(EavesLineTable(F, 4, k));
            const int16_t z = rounded(EavesLineTable(F, 5, k));
            int16_t xs = rounded(EavesLineTable(F, 7, k)), ys = rounded(EavesLineTable(F, 8, k));
            int16_t xe = rounded(EavesLineTable(F, 9, k)), ye = rounded(EavesLineTable(F, 10, k));
            int16_t zs = rounded(EavesLineTable(F, 11, k)), ze = rounded(EavesLineTable(F, 12, k));
            // An end that met no sloping line keeps the eaves end itself.
            if (!found[size_t(F)][size_t(k)][0]) xs = x1, ys = y1, zs = z;
            if (!found[size_t(F)][size_t(k)][1]) xe = x2, ye = y2, ze = z;
            if (zs < z) {
                zs = base::I16(2 * z - zs);
                xs = base::I16(2 * x1 - xs);
                ys = base::I16(2 * y1 - ys);
            }
            if (ze < z) {
                ze = base::I16(2 * z - ze);
                xe = base::I16(2 * x2 - xe);
                ye = base::I16(2 * y2 - ye);
            }
            const int d = base::CInt(96.0 / module * double(EavesLineTable(F, 6, k)));
            const auto clamp = [&](int16_t c, int16_t& v) {
                if (c < v) {
                    if (c + d < v) v = base::I16(c + d);
                } else if (c - d > v) {
                    v = base::I16(c - d);
                }
            };
            const auto pull = [&](int16_t cx, int16_t cy, int16_t& px, int16_t& py, int16_t& pz) {
                const int16_t ox = px, oy = py;
                clamp(cx, px);
                clamp(cy, py);
                if (px == ox && py == oy) return;
                const double Lc = std::hypot(double(px - cx), double(py - cy));
                const double Lo = std::hypot(double(ox - cx), double(oy - cy));
                pz = base::CInt(z + double(pz - z) * Lc / Lo);
            };
            pull(x1, y1, xs, ys, zs);
            pull(x2, y2, xe, ye, ze);
            EavesLineTable(F, 7, k) = xs;
            EavesLineTable(F, 8, k) = ys;
            EavesLineTable(F, 9, k) = xe;
            EavesLineTable(F, 10, k) = ye;
            EavesLineTable(F, 11, k) = zs;
            EavesLineTable(F, 12, k) = ze;
            const auto vertex = [&](rm::MeshBuilder& mb, int16_t x, int16_t y, int16_t h) {
                mb.AddVertex(at.X(x), float(double(h) * 96.0 / module / 10.0), at.Z(y));
            };
            s.WorkMeshBuilder = dx.CreateMeshBuilder();
            rm::MeshBuilder& soffit = *s.WorkMeshBuilder;
            vertex(soffit, x1, y1, z);
            vertex(soffit, x2, y2, z);
            vertex(soffit, xe, ye, z);
            vertex(soffit, xs, ys, z);
            dx.AddFace2(soffit, {0, 1, 2, 3});
            soffit.GenerateNormals(0, 0);
            Colour(soffit, 14);
            s.GroupMeshBuilder->AddMeshBuilder(soffit, 0);
            s.WorkMeshBuilder = dx.CreateMeshBuilder();
            rm::MeshBuilder& side = *s.WorkMeshBuilder;
            vertex(side, x1, y1, z);
            vertex(side, x2, y2, z);
            vertex(side, xe, ye, z);
            vertex(side, xs, ys, z);
            vertex(side, xe, ye, ze);
            vertex(side, xs, ys, zs);
            dx.AddFace2(side, {3, 5, 4, 2});
            dx.AddFace2(side, {0, 5, 3});
            dx.AddFace2(side, {1, 4, 2});
            side.GenerateNormals(0, 0);
            Colour(side, 13);
            s.GroupMeshBuilder->AddMeshBuilder(side, 0);
        }
    }
}

// ---------------------------------------------------------------- frame

void Yane(SceneModel& s, CgModel& m, const BuildProgress& progress, const std::function<void()>& reload) {
    // The plan, roof plan and CG parts are read again: the roof and the
    // passes after it work on a fresh copy.
    if (reload) {
        const int16_t mode = PlanLoadMode;
        PlanLoadMode = 2;
        reload();
        PlanLoadMode = mode;
    }
    if (m.ProjectSettings[1] < 1) m.ProjectSettings[1] = 1;
    RoofFoundationHeight = m.ProjectSettings[1];
    Dx7D3drmSupport& dx = s.wrapper();
    s.GroupMeshBuilder = dx.CreateMeshBuilder();
    if (CgOptions[28] == 1) YaneUra(s, m);
    RoofPlanCleanUp(m);
    const int n = m.roofCounters[0] - 1;
    if (n < 2) return;
    const int floors = std::clamp<int>(m.floors(), 1, MaxFloors);
    ClearRoofTables(floors);
    RoofLinePass(m, floors, n);
    RoofPieceAdded = 0;
    RoofFaceCount.fill(0);
    // The tracing marks the records it uses in its own copy.
    base::Table<int16_t, 2> records = m.RoofOutline;
    const Place at{s, m.ModuleSize};
    for (int F = 1; F <= floors; ++F) {
        BuildFloor = static_cast<int16_t>(F);
        if (progress.caption) progress.caption(QString::number(F) + QStringLiteral("階の屋根整理中"));
        if (progress.bar) progress.bar(1, float(n), 1);
        QCoreApplication::processEvents();
        const auto step = [&](int e) {
            if (progress.count) progress.count(QString::number(e) + QLatin1Char('/') + QString::number(n));
            if (progress.bar) progress.bar(1, float(n), float(e));
            QCoreApplication::processEvents();
        };
        const RoofFaceSink sink{[&](const RoofPolygon& f) { RoofEdgeBand(s, at, f, F); },
                                [&](RoofPolygon& piece) { RoofPieceSlab(s, at, piece, F); }};
        TraceRoofFaces(records, n, F, m.ModuleSize, step,
                       [&](const RoofPolygon& face) { RoofFaceSplit(face, F, sink); });
        RoofCaps(s, m, F);
    }
}

void RoofCall(SceneModel& s, WorkBuilders& w, CgModel& m, const BuildProgress& progress,
              const std::function<void()>& reload) {
    ClearRoofEdgeStore();
    ClearRoofTables(m.floors());
    RoofPieceAdded = 0;
    Yane(s, m, progress, reload);
    if (RoofPieceAdded == 1 && w.Roof && s.GroupMeshBuilder) w.Roof->AddMeshBuilder(*s.GroupMeshBuilder, 0);
}

void InstallRoofPass(const BuildProgress& progress, const std::function<void()>& reload) {
    RoofLimitsReached = {};
    Passes().roof = [progress, reload](SceneModel& s, WorkBuilders& w, CgModel& m, int) {
        RoofCall(s, w, m, progress, reload);
    };
}

void ShowRoofLimits() {
    if (!RoofLimitsReached.any()) return;
    platform::MsgBox(RoofLimitsReached.message(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    RoofLimitsReached = {};
}

}  // namespace cg3d
