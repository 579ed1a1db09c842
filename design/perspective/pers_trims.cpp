// Eaves and verge trims of the exterior model: the fascia and barge boards,
// the gable faces under the verges and the soffits under the overhang (the
// roof's soffits as it stands, RoofSoffits, or on a line whose face is not
// boarded a strip one stored overhang deep).
#include "design/perspective/pers_model.h"

#include "base/numbers.h"
#include "design/state.h"
#include "shared/geometry/upper_storey.h"
#include "shared/roof_kinds/roof_kinds.h"
#include "shared/geometry/plan_boolean.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace design::pers {

float GaiAngle(double dx, double dy) {
    const float pi = 3.14159f;
    if (dx == 0) return dy > 0 ? pi / 2 : 3 * pi / 2;
    float a = std::atan(static_cast<float>(dy / dx));
    if (dx < 0)
        a += pi;
    else if (dy < 0)
        a += 2 * pi;
    return a;
}

namespace {

struct P3 {
    double x = 0, y = 0, z = 0;
};
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Down(P3 a, double dz) { return {a.x, a.y, a.z + dz}; }

// GaiTrimLine: rounded ends, swapped when x2 < x1 after rounding; EdgeCode 1.
void TrimLine(WorkModel& m, P3 a, P3 b) {
    int16_t v[6] = {base::I16(a.x), base::I16(a.y), base::I16(a.z), base::I16(b.x), base::I16(b.y), base::I16(b.z)};
    if (v[3] < v[0])
        for (int k = 0; k < 3; ++k) std::swap(v[k], v[k + 3]);
    if (m.edgeNext > ModelEdgeCapacity) {
        ++m.droppedEdges;
        return;
    }
    const int e = m.edgeNext++;
    for (int k = 0; k < 6; ++k) m.edges(k + 1, e) = v[k];
    m.edges(7, e) = 1;
}

struct Trim {
    WorkModel& m;
    const base::Table<int16_t, 3>& t;
    int outlineNext = 1;
    int rec = 0;
    const OutlineEnds* ends = nullptr;
    P3 p1, p2;
    double dx = 0, dy = 0, dz = 0, L = 0, Lp = 0, T = 0;
    int face = 0;
    // The plan's elements of each floor (null: the face under a verge stands
    // at the verge moved in by its stored overhang alone).
    const FloorElementLines* walls = nullptr;
    // The soffits of the roof as it stands (null: each line its strip).
    const RoofSoffits* soffits = nullptr;

    int Cell(int field, int r) const { return t.InBounds(1, field, r) ? t(1, field, r) : 0; }

    void Line(P3 a, P3 b) { TrimLine(m, a, b); }
    void Face(P3 a, P3 b, P3 c, P3 d) {
        const double k[4][3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, {d.x, d.y, d.z}};
        GaiMen4(m, k);
    }
    P3 OverVec() const { return {T * dx / Lp, T * dy / Lp, 0}; }

    // Whether record j meets s: end 2 within 30 in x, y and z, or else end 1
    // within 30 in x and z and 20 in y; far is then its other end.
    bool Meets(int j, P3 s, P3& far) const {
        auto end = [&](int o) { return P3{double(Cell(o + 1, j)), double(Cell(o + 2, j)), double(Cell(o + 3, j))}; };
        const P3 e1 = end(0), e2 = end(3);
        if (std::abs(e2.x - s.x) < 30 && std::abs(e2.y - s.y) < 30 && std::abs(e2.z - s.z) < 30) {
            far = e1;
            return true;
        }
        if (std::abs(e1.x - s.x) < 30 && std::abs(e1.y - s.y) < 20 && std::abs(e1.z - s.z) < 30) {
            far = e2;
            return true;
        }
        return false;
    }
    // GaiLineNbr: the first record of the same face with an end near s. With
    // the index, the first among those of the face with an end within 30 in
    // x, which are all that can meet s.
    bool Neighbour(P3 s, int& kind, P3& far) const {
        int found = 0;
        if (ends) {
            const auto& v = ends->ends;
            auto k = std::lower_bound(v.begin(), v.end(), OutlineEnds::End{face, int(std::floor(s.x)) - 30, 0});
            for (; k != v.end() && k->face == face && k->x <= s.x + 30; ++k) {
                if (k->rec == rec || (found && k->rec >= found)) continue;
                P3 f;
                if (Meets(k->rec, s, f)) found = k->rec, far = f;
            }
        } else {
            for (int j = 1; j < outlineNext && !found; ++j) {
                if (j == rec || Cell(7, j) == 0 || Cell(7, j) / 100 != face) continue;
                if (Meets(j, s, far)) found = j;
            }
        }
        if (!found) return false;
        kind = Cell(7, found) % 100;
        return true;
    }
    // GaiTrimDrop: the neighbour's rise over a plan run of T.
    double Drop(P3 s, P3 n) const {
        const double d = std::abs(s.x - n.x) > std::abs(s.y - n.y) ? s.x - n.x : s.y - n.y;
        if (d == 0) return 0;
        return std::abs(base::I16((s.z - n.z) * T / d));
    }
    // GaiInset: the two plan points moved by T into the roof face. reach
    // (when asked) becomes how far the face reaches in from the line, or T
    // where the points stay.
    // Whether the line is a side of its roof face's polygon, and which way
    // round the polygon runs along it (forward: from P1 to P2).
    bool SideOfFace(bool& forward) const {
        // Only the roof's own faces (slots 1 to the roof-face count - 1).
        if (face < 1 || face >= m.roofFaceNext || face >= FaceSlots || !m.faceVertices.InBounds(face)) return false;
        const int count = m.faceVertices(face);
        if (count < 3) return false;
        auto vx = [&](int v) { return double(m.faces(1, face, v)); };
        auto vy = [&](int v) { return double(m.faces(2, face, v)); };
        int a = 0, b = 0;
        for (int v = 1; v <= count; ++v) {
            if (!a && vx(v) == p1.x && vy(v) == p1.y) a = v;
            if (!b && vx(v) == p2.x && vy(v) == p2.y) b = v;
        }
        if (!a || !b) return false;
        const int d = b - a;
        if (d == 1 || d == -(count - 1))
            forward = true;
        else if (d == -1 || d == count - 1)
            forward = false;
        else
            return false;
        return true;
    }
    // Whether the soffits of the roof as it stands board this line's face:
    // the line then makes no strip of its own.
    bool Boarded() const {
        bool forward = false;
        return soffits && soffits->Boards(face) && SideOfFace(forward);
    }
    void Inset(P3& q1, P3& q2, double* reach = nullptr) const {
        q1 = p1, q2 = p2;
        if (reach) *reach = T;
        bool forward = false;
        if (!SideOfFace(forward)) return;
        const int count = m.faceVertices(face);
        auto vx = [&](int v) { return double(m.faces(1, face, v)); };
        auto vy = [&](int v) { return double(m.faces(2, face, v)); };
        double sum = 0;
        for (int i = 1; i <= count; ++i) {
            const int n = i == count ? 1 : i + 1;
            const double xi = vx(i) - vx(1), xn = vx(n) - vx(1), yi = vy(1) - vy(i), yn = vy(1) - vy(n);
            sum += (xi + xn) * (yn - yi);
        }
        const int s = sum > 0 ? 1 : sum < 0 ? -1 : 0;
        const double DX = forward ? p2.x - p1.x : p1.x - p2.x, DY = forward ? p2.y - p1.y : p1.y - p2.y;
        const float pi = 3.14159f;
        const float th = GaiAngle(DX, DY) - s * pi / 2;
        const double ox = T * std::cos(th), oy = T * std::sin(th);
        if (reach && T > 0) {
            *reach = 0;
            for (int v = 1; v <= count; ++v)
                *reach = std::max(*reach, ((vx(v) - p1.x) * ox + (vy(v) - p1.y) * oy) / T);
        }
        q1.x = base::CInt(p1.x + ox), q1.y = base::CInt(p1.y + oy);
        q2.x = base::CInt(p2.x + ox), q2.y = base::CInt(p2.y + oy);
    }
    // GaiBoardVec: the lower end offset square to the line, the other plumb.
    void BoardOffsets(double h, P3 a, P3 b, P3& ao, P3& bo) const {
        const double vx = h * dx * dz / (L * Lp), vy = h * dy * dz / (L * Lp);
        const double vz = base::I16(std::abs(h * Lp / L)), w = base::I16(std::abs(h * L / Lp));
        const bool firstLower = !(b.z > a.z);
        auto square = [&](P3 s, bool round) {
            const double ox = round ? base::I16(vx) : vx, oy = round ? base::I16(vy) : vy;
            return P3{s.x - ox, s.y - oy, s.z + vz};
        };
        ao = firstLower ? square(a, false) : Down(a, w);
        bo = firstLower ? Down(b, w) : square(b, true);
    }

    void Fascia();
    void Verge();
};

void Trim::Fascia() {
    const P3 u{10 * dx / Lp, 10 * dy / Lp, 0};
    const P3 ui{double(base::I16(u.x)), double(base::I16(u.y)), 0};
    const P3 a = p1 + u, b = p2 - u;
    Line(Down(a, 10), Down(b, 10));
    Line(Down(a, 30), Down(b, 30));
    Line(a, Down(a, 40));
    Line(b, Down(b, 40));
    Face(a, b, Down(b, 30), Down(a, 30));
    if (Boarded()) return;
    // The soffit reaches in no deeper than its roof face does: on a roof
    // narrower than twice the overhang the soffits of two eaves would pass
    // each other and stand out above the far slope.
    P3 q1, q2;
    double reach = T;
    Inset(q1, q2, &reach);
    if (reach > 0 && reach < T - 0.5) {
        T = reach;
        Inset(q1, q2);
    }
    const P3 e = OverVec();
    q1.z = p1.z, q2.z = p2.z;
    double drop = 0;
    bool dropTaken = false;
    // How each end moves along the line: -1 out beyond it, 0 not, 1 pulled
    // back; and whether the drop was taken at a pulled-back end.
    int along1 = 0, along2 = 0;
    bool dropPulled = false;
    int kind = 0;
    P3 far;
    const bool n1 = Neighbour(p1, kind, far);
    // Where a hip rises from an end, the soffit of the next eave meets this
    // one along the hip: the soffit reaches the corner there, so that no gap
    // is left open between the two.
    const bool hip1 = n1 && kind == 4;
    if (n1 && kind == 5) {
        q1 = q1 - e, along1 = -1, drop = Drop(p1, far), dropTaken = true;
    } else if (n1 && kind == 7) {
        drop = Drop(p1, far), dropTaken = true;
    } else if ((n1 ? far.z : p1.z + 10) > p1.z) {
        q1 = q1 - e, along1 = -1;
    } else {
        q1 = q1 + e, along1 = 1, drop = Drop(p1, far), dropTaken = dropPulled = true;
    }
    const bool n2 = Neighbour(p2, kind, far);
    const bool hip2 = n2 && kind == 4;
    bool takeHere = false;
    if (n2 && kind == 5) {
        q2 = q2 + e, along2 = -1, takeHere = true;
    } else if (n2 && kind == 7) {
        takeHere = true;
    } else if ((n2 ? far.z : p2.z + 10) > p2.z) {
        q2 = q2 + e, along2 = -1;
    } else {
        q2 = q2 - e, along2 = 1, takeHere = true;
    }
    if (takeHere && !dropTaken) drop = Drop(p2, far), dropTaken = true, dropPulled = along2 == 1;
    if (!dropTaken) return;
    // On an eave shorter than the two pull-backs the inset ends would pass
    // each other and the soffit cross over itself: the pull-backs stop where
    // they meet (the eave's middle when both ends pull back), and the rise
    // is taken over the shorter run.
    const double back = T * ((along1 == 1) + (along2 == 1)), room = Lp + T * ((along1 == -1) + (along2 == -1));
    if (back > room) {
        const double k = room / back;
        if (along1 == 1) q1 = q1 - e + P3{e.x * k, e.y * k, 0};
        if (along2 == 1) q2 = q2 + e - P3{e.x * k, e.y * k, 0};
        if (dropPulled) drop = std::abs(base::I16(drop * k));
    }
    q1.z -= drop, q2.z -= drop;
    // Inset ends that met leave no soffit line, only the face.
    if (base::I16(q1.x) != base::I16(q2.x) || base::I16(q1.y) != base::I16(q2.y) || base::I16(q1.z) != base::I16(q2.z))
        Line(Down(q1, 55), Down(q2, 55));
    const P3 c1 = hip1 ? p1 : P3{p1.x + ui.x, p1.y + ui.y, p1.z}, c2 = hip2 ? p2 : P3{p2.x - ui.x, p2.y - ui.y, p2.z};
    Face(Down(c1, 40), Down(c2, 40), Down(q2, 40), Down(q1, 40));
}

void Trim::Verge() {
    const P3 p1o{double(base::I16(p1.x)), double(base::I16(p1.y)), double(base::I16(p1.z))};
    const P3 p2o{double(base::I16(p2.x)), double(base::I16(p2.y)), double(base::I16(p2.z))};
    const P3 tv{20 * dx / L, 20 * dy / L, std::abs(20 * dz / L)};
    // The barge board from q1 to q2 (the whole verge, or a free part of
    // it); its lower edge's ends in a2, b2.
    P3 a2, b2;
    const auto board = [&](P3 q1, P3 q2, bool made) {
        P3 a, b;
        BoardOffsets(20, q1, q2, a, b);
        P3 c1 = a, c2 = b;
        if (c2.z > c1.z)
            c2 = P3{c2.x - tv.x, c2.y - tv.y, c2.z - tv.z};
        else
            c1 = P3{c1.x + tv.x, c1.y + tv.y, c1.z - tv.z};
        BoardOffsets(40, c1, c2, a2, b2);
        if (!made) return;
        Line(a, b);
        Line(a, q1);
        Line(q2, b);
        Line(a2, b2);
        Line(a2, c1);
        Line(c2, b2);
        const P3 q1o{double(base::I16(q1.x)), double(base::I16(q1.y)), double(base::I16(q1.z))};
        const P3 q2o{double(base::I16(q2.x)), double(base::I16(q2.y)), double(base::I16(q2.z))};
        Face(q1o, q2o, b2, a2);
    };
    const std::vector<std::pair<double, double>>* along = soffits ? &soffits->VergeWalls(rec) : nullptr;
    if (!along || along->empty()) {
        board(p1, p2, true);
    } else {
        // Along the wall of the storey above the roof meets the wall: the
        // board only on the free parts.
        const auto at = [&](double s) { return P3{p1.x + s * dx, p1.y + s * dy, p1.z + s * dz}; };
        shared::geometry::ForEachStretch(*along, [&](double s0, double s1, bool wall) {
            const P3 q1 = at(s0), q2 = at(s1);
            if (!wall && std::hypot(q2.x - q1.x, q2.y - q1.y) >= 2) board(q1, q2, true);
        });
        board(p1, p2, false);  // the whole verge's lower edge, for the soffit
    }
    a2 = {double(base::I16(a2.x)), double(base::I16(a2.y)), double(base::I16(a2.z))};
    b2 = {double(base::I16(b2.x)), double(base::I16(b2.y)), double(base::I16(b2.z))};
    // The face under the verge stands on the wall of the roof's storey under
    // it; under a verge with no wall beneath it only the soffit is made.
    bool standing = true;
    if (walls) {
        const int floor = Cell(8, rec) % 10;
        std::optional<double> under;
        if (floor >= 1 && floor < int(walls->size())) {
            const double stored = T;
            P3 i1, i2;
            T = 1000;
            Inset(i1, i2);
            T = stored;
            // A line that is no edge of its roof face has no inside to look
            // into: its face stands as the stored overhang puts it.
            if (i1.x == p1.x && i1.y == p1.y && i2.x == p2.x && i2.y == p2.y) {
                under = T;
            } else {
                under = shared::geometry::WallUnderVerge(p1.x, p1.y, p2.x, p2.y, i1.x, i1.y, i2.x, i2.y,
                                                         (*walls)[size_t(floor)]);
            }
        }
        if (under)
            T = *under;
        else
            standing = false;
    }
    const P3 e = OverVec();
    const double d = std::abs(dy) >= std::abs(dx) ? dy : dx;
    const double d2 = std::abs(base::I16(dz * T / d));
    P3 q1, q2;
    Inset(q1, q2);
    q1.z = p1o.z, q2.z = p2o.z;
    bool hipMet = false;
    P3 hip, last;
    int kind = 0;
    P3 far;
    if (Neighbour(p1, kind, far)) {
        last = far;
        if (p1.z < p2.z && kind == 4) {
            q1 = q1 - e, q1.z -= d2, hip = far, hipMet = true;
        } else if (kind == 1) {
            q1.z -= d2;
            q1 = p1.z < p2.z ? q1 - e : q1 + e;
        }
    }
    if (Neighbour(p2, kind, far)) {
        last = far;
        if (p2.z < p1.z && kind == 4) {
            q2 = q2 + e, q2.z -= d2, hip = far;
        } else if (kind == 1) {
            q2.z -= d2;
            q2 = p2.z < p1.z ? q2 + e : q2 - e;
        }
    }
    if (!Boarded()) {
        Line(Down(q1, 50), Down(q2, 50));
        Face(a2, b2, Down(q2, 50), Down(q1, 50));
    }
    if (!standing) return;
    const P3 g = q1.z > q2.z ? P3{q2.x, q2.y, q1.z} : P3{q1.x, q1.y, q2.z};
    if (!hipMet) {
        if (m.faceNext >= FaceSlots) {
            ++m.droppedFaces;
            return;
        }
        const int f = m.faceNext++;
        const P3 v[3] = {q1, q2, g};
        for (int i = 0; i < 3; ++i) {
            m.faces(1, f, i + 1) = base::I16(v[i].x);
            m.faces(2, f, i + 1) = base::I16(v[i].y);
            m.faces(3, f, i + 1) = base::I16(v[i].z);
        }
        m.faceVertices(f) = 3;
        return;
    }
    P3 fp;
    const double DX = p2o.x - p1o.x, DY = p2o.y - p1o.y;
    if (p1o.y == p2o.y) {
        fp = {hip.x, q1.y, 0};
    } else if (p1o.x == p2o.x) {
        fp = {q1.x, hip.y, 0};
    } else {  // an oblique verge: the foot of the perpendicular from the hip's end
        fp.x = (last.x * DY * DY + hip.x * DX * DX + (hip.y - last.y) * DX * DY) / (DX * DX + DY * DY);
        fp.y = last.y + (fp.x - last.x) * DY / DX;
    }
    Face(q1, q2, P3{fp.x, fp.y, g.z}, P3{fp.x, fp.y, q1.z});
}

}  // namespace

OutlineEnds::OutlineEnds(const base::Table<int16_t, 3>& t, int outlineNext) {
    auto cell = [&](int field, int r) { return t.InBounds(1, field, r) ? int(t(1, field, r)) : 0; };
    for (int r = 1; r < outlineNext; ++r) {
        if (cell(7, r) == 0) continue;
        const int face = cell(7, r) / 100;
        ends.push_back({face, cell(1, r), r});
        ends.push_back({face, cell(4, r), r});
    }
    std::sort(ends.begin(), ends.end());
}

void GaiRoofTrim(WorkModel& m, const base::Table<int16_t, 3>& t, int outlineNext, int rec, int module,
                 const OutlineEnds* ends, const FloorElementLines* walls, const RoofSoffits* soffits) {
    Trim tr{m, t, outlineNext, rec, ends};
    tr.walls = walls;
    tr.soffits = soffits;
    auto c = [&](int f) { return double(tr.Cell(f, rec)); };
    tr.p1 = {c(1), c(2), c(3)};
    tr.p2 = {c(4), c(5), c(6)};
    tr.dx = tr.p2.x - tr.p1.x, tr.dy = tr.p2.y - tr.p1.y, tr.dz = tr.p2.z - tr.p1.z;
    tr.L = std::sqrt(tr.dx * tr.dx + tr.dy * tr.dy + tr.dz * tr.dz);
    tr.Lp = std::sqrt(tr.dx * tr.dx + tr.dy * tr.dy);
    // A line of no plan length has no direction: it keeps its edge, no trims.
    if (tr.Lp == 0) return;
    tr.T = (tr.Cell(8, rec) / 10) * 960.0 / module;
    tr.face = tr.Cell(7, rec) / 100;
    const int kind = tr.Cell(7, rec) % 100;
    if (kind == 1)
        tr.Fascia();
    else if (kind == 2)
        tr.Verge();
}


// ---- The soffits of the roof as it stands ---------------------------------------------------

RoofSoffits::RoofSoffits(const WorkModel& m, const base::Table<int16_t, 3>& t, int outlineNext, const PlanWork& w) {
    using shared::geometry::UpperStorey;
    for (int f = 1; f <= 5; ++f) {
        for (int r = 1; r < w.RoomEnd(f) && w.rooms.InBounds(8, f, r); ++r)
            region_.AddRoom(f, w.rooms(1, f, r), w.rooms(2, f, r), w.rooms(3, f, r), w.rooms(4, f, r), w.rooms(5, f, r),
                            w.rooms(6, f, r), w.rooms(7, f, r), w.rooms(8, f, r));
        for (int e = 1; e < w.Next(f); ++e)
            if (UpperStorey::WallElement(w.F(5, f, e))) region_.AddWall(f, w.F(1, f, e), w.F(2, f, e), w.F(3, f, e), w.F(4, f, e));
    }
    const int faces = std::clamp(m.roofFaceNext, 1, FaceSlots);
    number_.assign(size_t(faces), -1);
    floor_.assign(size_t(faces), 0);
    plane_.assign(size_t(faces), Plane{});
    outline_.assign(size_t(faces), {});
    // A face's floor is that of its eaves, else of any line of it.
    for (int r = 1; r < outlineNext && t.InBounds(1, 8, r); ++r) {
        const int code = t(1, 7, r), f = code / 100, kind = code % 100, floor = t(1, 8, r) % 10;
        if (f < 1 || f >= faces || floor < 1) continue;
        if (floor_[size_t(f)] == 0 || kind == 1) floor_[size_t(f)] = floor;
    }
    for (int& floor : floor_) floor = std::clamp(floor, 1, 5);  // none stored: floor 1
    // The verges' stretches along the wall of the storey above, the plan and
    // the roof's faces filed once for all of them.
    vergeWalls_.assign(size_t(std::max(outlineNext, 1)), {});
    if (outlineNext > 1 && t.InBounds(1, 9, outlineNext - 1)) {
        std::vector<shared::RoofLineFields> records(size_t(outlineNext - 1));
        bool any = false;
        for (int r = 1; r < outlineNext; ++r) {
            for (int f = 1; f <= 9; ++f) records[size_t(r - 1)][size_t(f - 1)] = t(1, f, r);
            const int kind = t(1, 7, r) % 100;
            any = any || (t(1, 7, r) > 0 && (kind == 2 || kind == 7));
        }
        if (any) {
            const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
                w.module, [](int k) { return ProjectSettings.InBounds(k) ? int(ProjectSettings(k)) : 0; }, w.plan,
                [&w](int f) { return w.Next(f); }, w.rooms, [&w](int f) { return w.RoomEnd(f); });
            const shared::RoofStretchFiling stretches(records, plan);
            for (int r = 1; r < outlineNext; ++r) {
                const int kind = t(1, 7, r) % 100;
                if (t(1, 7, r) > 0 && (kind == 2 || kind == 7)) vergeWalls_[size_t(r)] = stretches(r);
            }
        }
    }
    for (int f = 1; f < faces; ++f) {
        const int n = m.faceVertices.InBounds(f) ? std::min<int>(m.faceVertices(f), FaceVertexSlots) : 0;
        if (n < 3) continue;
        shared::geometry::PlanPolygon plan;
        std::vector<double> z;
        for (int v = 1; v <= n; ++v) {
            const std::array<double, 2> q{double(m.faces(1, f, v)), double(m.faces(2, f, v))};
            if (!plan.empty() && plan.back() == q) continue;
            plan.push_back(q), z.push_back(double(m.faces(3, f, v)));
        }
        while (plan.size() > 1 && plan.front() == plan.back()) plan.pop_back(), z.pop_back();
        if (plan.size() < 3) continue;
        // The face's plane (Newell's normal, about the corners' centre).
        Plane p;
        for (size_t i = 0; i < plan.size(); ++i) {
            const size_t j = (i + 1) % plan.size();
            const double x1 = plan[i][0], y1 = plan[i][1], z1 = z[i], x2 = plan[j][0], y2 = plan[j][1], z2 = z[j];
            p.a += (y1 - y2) * (z1 + z2);
            p.b += (z1 - z2) * (x1 + x2);
            p.c += (x1 - x2) * (y1 + y2);
            p.x0 += x1, p.y0 += y1, p.z0 += z1;
        }
        const double k = double(plan.size());
        p.x0 /= k, p.y0 /= k, p.z0 /= k;
        // A face standing upright has no underside to board.
        if (std::abs(p.c) <= 1e-9 * std::max(1.0, std::hypot(p.a, p.b))) continue;
        p.ok = true;
        std::vector<double> heights;
        for (const double c : z) heights.push_back(-c);  // z counts downwards
        plane_[size_t(f)] = p;
        outline_[size_t(f)] = plan;
        number_[size_t(f)] = region_.AddFace(floor_[size_t(f)], plan, heights);
    }
    Cut();
}

const std::vector<std::pair<double, double>>& RoofSoffits::VergeWalls(int rec) const {
    static const std::vector<std::pair<double, double>> none;
    return rec >= 1 && size_t(rec) < vergeWalls_.size() ? vergeWalls_[size_t(rec)] : none;
}

bool RoofSoffits::Boards(int face) const {
    return face >= 1 && size_t(face) < number_.size() && number_[size_t(face)] >= 0;
}

std::vector<shared::geometry::PlanPolygon> RoofSoffits::Parts(int face) const {
    if (!Boards(face)) return {};
    return region_.FaceParts(number_[size_t(face)]);
}

double RoofSoffits::BoardZ(int face, double x, double y) const {
    if (!Boards(face)) return 0;
    return plane_[size_t(face)].z(x, y) + Depth;
}

namespace {

using shared::geometry::PlanPolygon;

// p without the corners on a straight run between their neighbours.
PlanPolygon WithoutStraightCorners(PlanPolygon p) {
    for (size_t i = 0; p.size() > 3 && i < p.size();) {
        const auto& a = p[(i + p.size() - 1) % p.size()];
        const auto& b = p[i];
        const auto& c = p[(i + 1) % p.size()];
        const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        const double l = std::hypot(c[0] - a[0], c[1] - a[1]);
        if (std::abs(cross) <= 0.25 * std::max(1.0, l))  // within a quarter unit of the line
            p.erase(p.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    return p;
}

// Whether p turns the same way at every corner (a straight corner allowed).
bool Convex(const PlanPolygon& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        const double l = std::hypot(c[0] - a[0], c[1] - a[1]);
        if (std::abs(cross) <= 0.25 * std::max(1.0, l)) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// The convex parts of one face joined where two of them share a side and
// make a convex part together: fewer boards for the same soffit.
void JoinConvexParts(std::vector<PlanPolygon>& parts) {
    const auto same = [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
        return std::abs(a[0] - b[0]) < 0.01 && std::abs(a[1] - b[1]) < 0.01;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < parts.size() && !joined; ++i)
            for (size_t j = i + 1; j < parts.size() && !joined; ++j) {
                const PlanPolygon& p = parts[i];
                const PlanPolygon& q = parts[j];
                for (size_t k = 0; k < p.size() && !joined; ++k)
                    for (size_t l = 0; l < q.size() && !joined; ++l) {
                        const auto& a = p[k];
                        const auto& b = p[(k + 1) % p.size()];
                        if (!same(q[l], b) || !same(q[(l + 1) % q.size()], a)) continue;
                        PlanPolygon u;
                        for (size_t n = 0; n < p.size(); ++n) u.push_back(p[(k + 1 + n) % p.size()]);  // b .. a
                        for (size_t n = 2; n < q.size(); ++n) u.push_back(q[(l + n) % q.size()]);     // after a .. before b
                        u = WithoutStraightCorners(std::move(u));
                        if (u.size() < 3 || u.size() > size_t(FaceVertexSlots) || !Convex(u)) continue;
                        parts[i] = std::move(u);
                        parts.erase(parts.begin() + std::ptrdiff_t(j));
                        joined = true;
                    }
            }
    }
}

}  // namespace

void RoofSoffits::Cut() {
    for (int f = 1; size_t(f) < number_.size(); ++f) {
        std::vector<PlanPolygon> parts = Parts(f);
        JoinConvexParts(parts);
        for (PlanPolygon& p : parts) pieces_.push_back({f, std::move(p)});
    }
    // The inner lines: the stretches of the parts' sides that run along no
    // side of their own roof face (the eaves, verges and hips have their
    // boards and lines) and along no side of another board at its height.
    constexpr double Slack = 0.5;
    lines_.assign(number_.size(), {});
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& c = pieces_[i];
        for (size_t k = 0; k < c.p.size(); ++k) {
            const auto& u = c.p[k];
            const auto& v = c.p[(k + 1) % c.p.size()];
            const double dx = v[0] - u[0], dy = v[1] - u[1], len = std::hypot(dx, dy);
            if (len < 1) continue;
            const auto off = [&](const std::array<double, 2>& q) {
                return std::abs(dx * (q[1] - u[1]) - dy * (q[0] - u[0])) / len;
            };
            const auto along = [&](const std::array<double, 2>& q) {
                return (dx * (q[0] - u[0]) + dy * (q[1] - u[1])) / (len * len);
            };
            std::vector<std::pair<double, double>> covered;
            const auto cover = [&](const std::array<double, 2>& a, const std::array<double, 2>& b, int face) {
                if (off(a) > Slack || off(b) > Slack) return;
                const double t0 = std::max(0.0, std::min(along(a), along(b)));
                const double t1 = std::min(1.0, std::max(along(a), along(b)));
                if (t1 <= t0) return;
                if (face != c.face) {
                    const double t = (t0 + t1) / 2, x = u[0] + t * dx, y = u[1] + t * dy;
                    if (std::abs(BoardZ(face, x, y) - BoardZ(c.face, x, y)) > 2) return;
                }
                covered.push_back({t0, t1});
            };
            const PlanPolygon& o = outline_[size_t(c.face)];
            for (size_t s = 0; s < o.size(); ++s) cover(o[s], o[(s + 1) % o.size()], c.face);
            for (size_t j = 0; j < pieces_.size(); ++j) {
                if (j == i || floor_[size_t(pieces_[j].face)] != floor_[size_t(c.face)]) continue;
                const PlanPolygon& q = pieces_[j].p;
                for (size_t s = 0; s < q.size(); ++s) cover(q[s], q[(s + 1) % q.size()], pieces_[j].face);
            }
            std::sort(covered.begin(), covered.end());
            auto& out = lines_[size_t(c.face)];
            const auto line = [&](double t0, double t1) {
                if ((t1 - t0) * len > Slack) out.push_back({u[0] + t0 * dx, u[1] + t0 * dy, u[0] + t1 * dx, u[1] + t1 * dy});
            };
            double from = 0;
            for (const auto& [t0, t1] : covered) {
                if (t0 > from) line(from, t0);
                from = std::max(from, t1);
            }
            if (from < 1) line(from, 1);
        }
    }
    // A line the parts' sides give in pieces is one line.
    for (auto& face : lines_)
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < face.size() && !joined; ++i)
                for (size_t j = i + 1; j < face.size() && !joined; ++j) {
                    auto& a = face[i];
                    const auto& b = face[j];
                    const double dx = a[2] - a[0], dy = a[3] - a[1], len = std::hypot(dx, dy);
                    const auto off = [&](double x, double y) { return std::abs(dx * (y - a[1]) - dy * (x - a[0])) / len; };
                    if (off(b[0], b[1]) > Slack || off(b[2], b[3]) > Slack) continue;
                    const auto t = [&](double x, double y) { return (dx * (x - a[0]) + dy * (y - a[1])) / (len * len); };
                    const double tb0 = t(b[0], b[1]), tb1 = t(b[2], b[3]);
                    const double lo = std::min(tb0, tb1), hi = std::max(tb0, tb1), slack = Slack / len;
                    if (lo > 1 + slack || hi < -slack) continue;  // apart
                    const double n0 = std::min(0.0, lo), n1 = std::max(1.0, hi);
                    a = {a[0] + n0 * dx, a[1] + n0 * dy, a[0] + n1 * dx, a[1] + n1 * dy};
                    face.erase(face.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
        }
    done_.assign(number_.size(), false);
}

void RoofSoffits::Build(WorkModel& m, int face) {
    if (face < 1 || size_t(face) >= done_.size() || done_[size_t(face)]) return;
    done_[size_t(face)] = true;
    // The boards: each part a face (a fan of faces where it has more corners
    // than a face keeps).
    for (const Piece& c : pieces_) {
        if (c.face != face) continue;
        const size_t n = c.p.size();
        for (size_t from = 1; from + 1 < n; from += FaceVertexSlots - 2) {
            const size_t to = std::min(n, from + FaceVertexSlots - 1);  // one past the fan's last corner
            if (m.faceNext >= FaceSlots) {
                ++m.droppedFaces;
                continue;
            }
            const int f = m.faceNext++;
            int v = 0;
            auto put = [&](const std::array<double, 2>& q) {
                ++v;
                m.faces(1, f, v) = base::I16(q[0]);
                m.faces(2, f, v) = base::I16(q[1]);
                m.faces(3, f, v) = base::I16(BoardZ(c.face, q[0], q[1]));
            };
            put(c.p[0]);
            for (size_t i = from; i < to; ++i) put(c.p[i]);
            m.faceVertices(f) = static_cast<int16_t>(v);
        }
    }
    const Plane& p = plane_[size_t(face)];
    for (const auto& l : lines_[size_t(face)])
        TrimLine(m, {l[0], l[1], p.z(l[0], l[1]) + LineDepth}, {l[2], l[3], p.z(l[2], l[3]) + LineDepth});
}

void RoofSoffits::BuildRest(WorkModel& m) {
    for (int f = 1; size_t(f) < done_.size(); ++f) Build(m, f);
}

}  // namespace design::pers
