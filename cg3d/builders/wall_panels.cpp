#include "cg3d/builders/wall_panels.h"

#include "cg3d/builders/room_lookup.h"
#include "base/run_error.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <cmath>
#include <utility>
#include <vector>

namespace cg3d {

int InnerWallTextureEntry(int t) {
    if (t >= 1 && t <= 5) return t + 135;
    if (t >= 7 && t <= 11) return t + 134;
    if (t >= 13 && t <= 17) return t + 133;
    if (t == 20) return 151;
    return 0;
}

namespace {

struct P2 {
    float x = 0, z = 0;
};
P2 Mid(P2 a, P2 b) { return {(a.x + b.x) / 2, (a.z + b.z) / 2}; }

enum class WallClass { AlongX, AlongZ, Slanted, Point };

WallClass ClassOf(float X1, float X2, float Y1, float Y2) {
    if (Y1 == Y2 && X1 != X2) return WallClass::AlongX;
    if (X1 == X2 && Y1 != Y2) return WallClass::AlongZ;
    if (X1 != X2 && Y1 != Y2) return WallClass::Slanted;
    return WallClass::Point;
}

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Where the top and bottom vertex of footprint corner c (0..3) of a piece lie:
// the box pieces have the top ring 0-3 over the bottom ring 4-7, the prisms
// each corner's top and bottom side by side.
struct Layout {
    int top(int c) const { return prism ? 2 * c : c; }
    int bottom(int c) const { return prism ? 2 * c + 1 : c + 4; }
    bool prism = false;
};

void WallColour(rm::MeshBuilder& mb) {
    const CgColor c = CgColorTable[3];
    mb.SetColorRGB(c.r, c.g, c.b);
}

// A texture file on the piece, one repeat per 1000 mm of scene position.
void ApplyTexture(SceneModel& s, const CgModel& m, rm::MeshBuilder& mb, const QString& path, Layout L, float X1,
                  float X2, float Y1, float Y2) {
    if (FilExist(path) == 0) {
        WallColour(mb);
        return;
    }
    const int slot = txchk(s, path);
    if (slot < 0 || !s.LoadedTextures[size_t(slot)]) {  // past the texture slots: the colour
        WallColour(mb);
        return;
    }
    const double k = 9600.0 / double(m.ModuleSize);
    mb.SetTexture(s.LoadedTextures[size_t(slot)]);
    std::array<float, 4> u{};
    const rm::Vec3 far = mb.GetVertex(L.bottom(3)), near = mb.GetVertex(L.top(2));
    const float dxFar = std::fabs(near.x - far.x);
    // A slanted piece whose two reference corners share their x has no
    // divisor: it takes the mapping of a wall along an axis.
    if (X1 == X2 || Y1 == Y2 || dxFar == 0) {
        for (int c = 0; c < 4; ++c) {
            const rm::Vec3 v = mb.GetVertex(L.bottom(c));
            const double w = double(v.x + v.z) / k;
            u[size_t(c)] = float(c >= 2 ? w : 1.0 - w);
        }
    } else {
        const double d = std::hypot(double(near.x) - far.x, double(near.z) - far.z);
        const double f = d / double(dxFar);
        for (int c = 0; c < 4; ++c) {
            const rm::Vec3 v = mb.GetVertex(L.bottom(c));
            double w = double(v.x) * f / k;
            if ((c >= 2 && X1 > X2) || (c < 2 && X1 < X2)) w = 1.0 - w;
            u[size_t(c)] = float(w);
        }
    }
    for (int c = 0; c < 4; ++c)
        for (int vi : {L.top(c), L.bottom(c)}) {
            const rm::Vec3 v = mb.GetVertex(vi);
            mb.SetTextureCoordinates(vi, u[size_t(c)], float(1.0 - double(v.y) / k));
        }
}

void OuterFinish(SceneModel& s, const CgModel& m, rm::MeshBuilder& mb, Layout L, float X1, float X2, float Y1,
                 float Y2) {
    const int e = BuildFloor - 1;
    if (e < 0 || e > 4) base::Raise(base::err::Subscript, QStringLiteral("outer wall texture"));
    const QString& path = TextureTable.path[size_t(e)];
    if (TextureTable.use[size_t(e)] != 0 && !path.isEmpty() && CgOptions[23] != 1)
        ApplyTexture(s, m, mb, path, L, X1, X2, Y1, Y2);
    else
        WallColour(mb);
}

void RoomFinish(SceneModel& s, const CgModel& m, rm::MeshBuilder& mb, int kind, Layout L, float X1, float X2,
                float Y1, float Y2) {
    int e = 0;
    if (TextureTable.use[16] != 0 && CgOptions[23] != 1) e = InnerWallTextureEntry(kind);
    if (e == 0 || TextureTable.path[size_t(e)].isEmpty()) {
        WallColour(mb);
        return;
    }
    ApplyTexture(s, m, mb, TextureTable.path[size_t(e)], L, X1, X2, Y1, Y2);
}

struct Geometry {
    float X1, X2, Y1, Y2, AT, POX, POH, POY;
    bool flat = false;
    float h = 0;  // the flat piece's height
};

// Leaves out of the piece its upright face over the plan line p-q (local
// coordinates): the face where the wall's two halves meet lies inside the
// wall, not on its outside.
// Every face over the line goes (both sides of a two-sided one); the others
// are made again corner for corner, in their order.
void DropUprightFace(Dx7D3drmSupport& dx, rm::MeshBuilder& mb, P2 p, P2 q, float creaseAngle, int flags) {
    const double ex = double(q.x) - p.x, ez = double(q.z) - p.z, len = std::hypot(ex, ez);
    if (len <= 0) return;
    std::vector<rm::Vec3> vertices;
    for (int i = 0; i < mb.GetVertexCount(); ++i) vertices.push_back(mb.GetVertex(i));
    std::vector<IndexArray> kept;
    bool dropped = false;
    for (int f = 0; f < mb.GetFaceCount(); ++f) {
        const rm::Face& face = mb.GetFace(f);
        IndexArray list;
        bool onLine = face.GetVertexCount() >= 3;
        for (int k = 0; k < face.GetVertexCount(); ++k) {
            const int i = face.GetVertexIndex(k);
            list.items.push_back(i);
            const rm::Vec3& v = vertices[size_t(i)];
            onLine = onLine && std::abs((double(v.x) - p.x) * ez - (double(v.z) - p.z) * ex) / len < 1e-4;
        }
        if (onLine) dropped = true;
        else kept.push_back(std::move(list));
    }
    if (!dropped) return;
    mb.Empty();
    for (const rm::Vec3& v : vertices) mb.AddVertex(v.x, v.y, v.z);
    for (const IndexArray& list : kept) dx.AddFace(mb, list);
    mb.GenerateNormals(creaseAngle, flags);
}

// One piece from its four footprint corners (local coordinates) and the
// heights over corners 0/3 (ha) and 1/2 (hb). With `inner` 0 to 3, the
// piece has no upright face over its footprint's edge from corner inner to
// the next (where it meets the wall's other half).
void Piece(SceneModel& s, const CgModel& m, const Geometry& g, const std::array<P2, 4>& c, float ha, float hb,
           int kind, bool roomFinish, int inner = -1) {
    Dx7D3drmSupport& dx = s.wrapper();
    rm::MeshBuilderPtr piece = dx.CreateMeshBuilder();
    Layout L{g.flat};
    if (g.flat) {
        std::vector<float> outline;
        for (const P2& p : c) {
            outline.push_back(p.x);
            outline.push_back(p.z);
        }
        dx.FreeColumn(*piece, &outline, &outline, g.h, 0);
        if (inner >= 0)
            DropUprightFace(dx, *piece, c[size_t(inner)], c[size_t((inner + 1) % 4)], 0,
                            rm::kNormalsPrecompact | rm::kNormalsUseCreaseAngle);
    } else {
        const float hs[4] = {ha, hb, hb, ha};
        for (int i = 0; i < 4; ++i) piece->AddVertex(c[size_t(i)].x, hs[i], c[size_t(i)].z);
        for (int i = 0; i < 4; ++i) piece->AddVertex(c[size_t(i)].x, 0, c[size_t(i)].z);
        BoxFaces(dx, *piece);
        if (inner >= 0) DropUprightFace(dx, *piece, c[size_t(inner)], c[size_t((inner + 1) % 4)], 0, 0);
    }
    piece->Translate(g.POX, g.POH, g.POY);
    if (roomFinish && kind != 0) RoomFinish(s, m, *piece, kind, L, g.X1, g.X2, g.Y1, g.Y2);
    else OuterFinish(s, m, *piece, L, g.X1, g.X2, g.Y1, g.Y2);
    s.WorkMeshBuilder->AddMeshBuilder(*piece, 0);
}

void WallPanel(SceneModel& s, const CgModel& m, Geometry g, float& h1, float& h2, const WallPanelSwitches& sw) {
    const float X1 = g.X1, X2 = g.X2, Y1 = g.Y1, Y2 = g.Y2, AT = g.AT;
    const WallClass cls = ClassOf(X1, X2, Y1, Y2);
    // 1. A steep slope on a short piece is stretched a little.
    if (!g.flat && h1 != h2) {
        float r = 0;
        if (cls == WallClass::AlongX) r = AT / std::fabs(X1 - X2);
        else if (cls == WallClass::AlongZ) r = AT / std::fabs(Y1 - Y2);
        if (r != 0 && r < 0.1f) {
            const float st = 6 * r;
            float& hi = h1 >= h2 ? h1 : h2;
            float& lo = h1 >= h2 ? h2 : h1;
            if (float(hi - lo) > 2) {
                hi += st;
                lo -= st;
            }
        }
    }
    s.WorkMeshBuilder = s.wrapper().CreateMeshBuilder();
    // 3. Footprint corners (scene position), then local about (X1, Y2).
    P2 A, B, C, D;
    switch (cls) {
    case WallClass::AlongX: {
        const float xl = std::min(X1, X2), xh = std::max(X1, X2);
        A = {xl - AT, Y1 + AT}, B = {xl - AT, Y1 - AT}, C = {xh + AT, Y1 + AT}, D = {xh + AT, Y1 - AT};
        break;
    }
    case WallClass::AlongZ: {
        const float zl = std::min(Y1, Y2), zh = std::max(Y1, Y2);
        A = {X1 - AT, zl - AT}, B = {X1 + AT, zl - AT}, C = {X1 - AT, zh + AT}, D = {X1 + AT, zh + AT};
        break;
    }
    case WallClass::Slanted: {
        const float dx = X2 - X1, dz = Y2 - Y1;
        const float len = std::sqrt(dx * dx + dz * dz);
        const float ex = Sign(dx) * (std::fabs(dx) / len), ez = Sign(dz) * (std::fabs(dz) / len);
        const float nx = -ez, nz = ex;
        A = {X1 + AT * nx, Y1 + AT * nz}, B = {X1 - AT * nx, Y1 - AT * nz};
        C = {X2 + AT * nx, Y2 + AT * nz}, D = {X2 - AT * nx, Y2 - AT * nz};
        break;
    }
    case WallClass::Point:
        A = {X1 - AT, Y1 - AT}, B = {X1 + AT, Y1 - AT}, C = {X1 - AT, Y1 + AT}, D = {X1 + AT, Y1 + AT};
        break;
    }
    if (!g.flat && cls == WallClass::AlongZ) std::swap(h1, h2);
    // 4. The rooms on the two sides.
    float ox = -1, oz = 1;
    if (cls == WallClass::AlongX) ox = 1, oz = 1;
    else if (cls == WallClass::Slanted) ox = 2 * Sign(Y1 - Y2), oz = Sign(X2 - X1);
    const float mx = (X1 + X2) / 2 * 10, mz = (Y1 + Y2) / 2 * 10;
    int16_t k1 = HYchk(m, mx + ox, mz + oz), k2 = HYchk(m, mx - ox, mz - oz);
    const bool roomBeside = k1 != 0 || k2 != 0;
    if (sw.stairsAsCorridor) {
        if (k1 == 12) k1 = 13;
        if (k2 == 12) k2 = 13;
    }
    // 5. A wall beside a room is cut back 0.05 at each end.
    float SX = 0, SZ = 0;
    if (roomBeside) {
        if (A.z == C.z) {
            const float d = A.x < C.x ? 0.05f : -0.05f;
            A.x += d, B.x += d, C.x -= d, D.x -= d;
            SX = d;
        } else if (A.x == C.x) {
            const float d = A.z < C.z ? 0.05f : -0.05f;
            A.z += d, B.z += d, C.z -= d, D.z -= d;
            SZ = d;
        }
    }
    const auto local = [&](P2 p) { return P2{p.x - X1, p.z - Y2}; };
    // 6. The side panels.
    bool room1 = true, room2 = true;
    if (sw.leftSideOnly) {
        room1 = (X1 != X2 || Y1 <= Y2) && (Y1 != Y2 || X1 <= X2);
        room2 = (X1 != X2 || Y1 >= Y2) && (Y1 != Y2 || X1 >= X2) && (X1 == X2 || Y1 == Y2);
    }
    const float ha = g.flat ? g.h : h1, hb = g.flat ? g.h : h2;
    // The two halves meet on the wall's line: neither has a face there, so
    // that the wall is one solid with no face inside it (a waist wall is
    // one parapet, not two skins with a third face on its line).
    Piece(s, m, g, {local(A), local(C), local(Mid(C, D)), local(Mid(A, B))}, ha, hb, k1, room1, 2);
    Piece(s, m, g, {local(Mid(A, B)), local(Mid(C, D)), local(D), local(B)}, ha, hb, k2, room2, 0);
    // 7. The cap.
    if (sw.cap) {
        Dx7D3drmSupport& dx = s.wrapper();
        rm::MeshBuilderPtr cap = dx.CreateMeshBuilder();
        const float ta = static_cast<float>(double(h1) + 0.02), tb = static_cast<float>(double(h2) + 0.02);
        for (const auto& [p, t] : {std::pair{A, ta}, {C, tb}, {D, tb}, {B, ta}}) {
            const P2 q = local(p);
            cap->AddVertex(q.x, t, q.z);
        }
        dx.AddFace2(*cap, {0, 1, 2, 3});
        cap->GenerateNormals(0, 0);
        cap->SetColorRGB(0.18f, 0.18f, 0.18f);
        cap->Translate(g.POX, g.POH, g.POY);
        s.WorkMeshBuilder->AddMeshBuilder(*cap, 0);
    }
    // 8. End pieces where an end of such a wall meets no room.
    WallPanelReport report{k1, k2, SX, SZ, false, false};
    if (SX != 0 || SZ != 0) {
        float sx = 0, sz = 0, px = 1, pz = 0;
        if (cls == WallClass::AlongX) sx = Sign(X2 - X1), px = 0, pz = 1;
        else if (cls == WallClass::AlongZ) sz = Sign(Y2 - Y1);
        else sz = -1;
        const auto open = [&](float bx, float bz) {
            return HYchk(m, bx + px, bz + pz) == 0 && HYchk(m, bx - px, bz - pz) == 0;
        };
        const P2 S{SX, SZ};
        const auto minus = [](P2 a, P2 b) { return P2{a.x - b.x, a.z - b.z}; };
        const auto plus = [](P2 a, P2 b) { return P2{a.x + b.x, a.z + b.z}; };
        const bool first = Y1 > Y2 ? open(10 * X2 + sx, 10 * Y2 + sz) : open(10 * X1 - sx, 10 * Y1 - sz);
        if (first) {
            Piece(s, m, g, {local(minus(A, S)), local(A), local(B), local(minus(B, S))}, ha, ha, 0, false);
            report.end1 = true;
        }
        const bool second = Y1 > Y2 ? open(10 * X1 - sx, 10 * Y1 - sz) : open(10 * X2 + sx, 10 * Y2 + sz);
        if (second) {
            Piece(s, m, g, {local(C), local(plus(C, S)), local(plus(D, S)), local(D)}, hb, hb, 0, false);
            report.end2 = true;
        }
    }
    LastWallPanel = report;
}

}  // namespace

void Sikaku3(SceneModel& s, const CgModel& m, float X1, float X2, float Y1, float Y2, float& h1, float& h2, float AT,
             float POX, float POH, float POY) {
    WallPanel(s, m, {X1, X2, Y1, Y2, AT, POX, POH, POY}, h1, h2, kSloped);
}

void Sikaku7(SceneModel& s, const CgModel& m, float X1, float X2, float Y1, float Y2, float& h1, float& h2, float AT,
             float POX, float POH, float POY) {
    WallPanel(s, m, {X1, X2, Y1, Y2, AT, POX, POH, POY}, h1, h2, kOneSided);
}

void Sikaku4(SceneModel& s, const CgModel& m, float X1, float X2, float Y1, float Y2, float h, float AT, float POX,
             float POH, float POY) {
    float h1 = h, h2 = h;
    WallPanel(s, m, {X1, X2, Y1, Y2, AT, POX, POH, POY, true, h}, h1, h2, kFlat);
}

}  // namespace cg3d
