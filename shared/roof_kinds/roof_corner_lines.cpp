/*
 * Hands a corner of one roof face to a lower neighbour across a hip by rewriting line records.
 * Edge records are grouped into faces, chained into outlines and given planes; CornerTurns then
 * picks the triangles to hand over, and the edges around them are recut. Those triangles go out
 * through the turned list, which the tile pass takes as input, so the edge pass comes first. Both
 * passes edit the list in place: a removed record gets field 6 zeroed, its slot is reused first,
 * and the list grows by at most room records per call.
 */
#include "shared/roof_kinds/roof_corner_lines.h"

#include "base/numbers.h"
#include "shared/geometry/roof_corner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace shared {

namespace {

using shared::geometry::PlanPolygon;

// A face of the records: its floor and number, its records and its outline
// (x, y, height code) in the order they chain.
struct RecordFace {
    int floor = 0, number = 0;
    // Indices into the record list rather than pointers, because that list can grow and reallocate
    // while corners are being turned.
    std::vector<std::size_t> records;
    std::vector<std::array<double, 3>> outline;
};

// Field 6 packs the face number above two digits of kind: 304 is kind 4 of face 3. A zeroed field
// reads as kind 0 of face 0, which the edge pass skips.
int KindOf(const RoofLineFields& v) { return v[6] % 100; }
int FaceOf(const RoofLineFields& v) { return v[6] / 100; }
int FloorOf(const RoofLineFields& v) { return v[7] % 10; }

// Tests one end of a record (0 for fields 0 to 2, 1 for fields 3 to 5) against a corner, with 2
// plan units of slack in x and y and 30 in the height code.
bool Meets(const RoofLineFields& v, int end, const std::array<double, 3>& p) {
    const int o = end == 0 ? 0 : 3;
    return std::abs(v[size_t(o)] - p[0]) <= 2 && std::abs(v[size_t(o + 1)] - p[1]) <= 2 && std::abs(v[size_t(o + 2)] - p[2]) <= 30;
}

// The face's records chained end to end into its outline; false when they
// do not close into one.
bool Chain(const std::vector<RoofLineFields>& lines, RecordFace& f) {
    // Fewer than three edges cannot enclose an area.
    if (f.records.size() < 3) return false;
    std::vector<bool> used(f.records.size(), false);
    const RoofLineFields& a = lines[f.records[0]];
    used[0] = true;
    const std::array<double, 3> start{double(a[0]), double(a[1]), double(a[2])};
    std::array<double, 3> at{double(a[3]), double(a[4]), double(a[5])};
    f.outline = {start};
    // Each step takes the first unused record with an end at the current corner and walks to its
    // other end. There is no backtracking, and a record that cannot be attached fails the whole
    // face. Four chained records give an outline of four corners.
    for (std::size_t step = 1; step < f.records.size(); ++step) {
        bool found = false;
        for (std::size_t i = 0; i < f.records.size() && !found; ++i) {
            if (used[i]) continue;
            const RoofLineFields& v = lines[f.records[i]];
            for (const int end : {0, 1})
                if (!found && Meets(v, end, at)) {
                    f.outline.push_back(at);
                    const int o = end == 0 ? 3 : 0;
                    at = {double(v[size_t(o)]), double(v[size_t(o + 1)]), double(v[size_t(o + 2)])};
                    // Setting found also stops the second end from being tried against the corner
                    // just moved to.
                    used[i] = found = true;
                }
        }
        if (!found) return false;
    }
    // Closure is checked in plan; the height codes at the two ends are not compared.
    return std::abs(at[0] - start[0]) <= 2 && std::abs(at[1] - start[1]) <= 2;
}

// Even-odd test: counts the edges crossed by a ray from the point towards larger x. An edge with
// both ends at the same y fails the first condition, so the division never sees a zero.
bool Inside(const std::vector<std::array<double, 3>>& poly, double x, double y) {
    bool odd = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) odd = !odd;
    }
    return odd;
}

}  // namespace

// Returns whether records were rewritten. Found corners are appended to turned, if given, without
// clearing it first.
bool TurnRoofLineCorners(std::vector<RoofLineFields>& lines, std::size_t room, std::vector<TurnedRoofCorner>* turned) {
    // The faces, by floor and number.
    std::map<std::pair<int, int>, RecordFace> byNumber;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const RoofLineFields& v = lines[r];
        const int kind = KindOf(v);
        if (kind < 1 || kind > 7 || FaceOf(v) < 1) continue;
        RecordFace& f = byNumber[{FloorOf(v), FaceOf(v)}];
        f.floor = FloorOf(v), f.number = FaceOf(v);
        f.records.push_back(r);
    }
    // Faces that do not chain into a closed outline are left out here, so they neither give nor
    // receive a corner.
    std::map<int, std::vector<RecordFace>> floors;
    for (auto& [key, f] : byNumber)
        if (Chain(lines, f)) floors[f.floor].push_back(std::move(f));
    // Plan units; heights turned round so that higher is larger: 3 units (6
    // mm at a module of 1820) close a step, 26 (50 mm) open it.
    shared::geometry::CornerTolerances tol;
    tol.onSeam = 5, tol.shortest = 20, tol.closed = 3, tol.step = 26;
    constexpr double OnLine = 2;
    bool changed = false;
    // Counted over all floors and corners, so room limits the growth of the whole call.
    std::size_t appended = 0;
    for (auto& [floor, faces] : floors) {
        std::vector<shared::geometry::RoofPieceOutline> pieces;
        for (const RecordFace& f : faces) {
            shared::geometry::RoofPieceOutline p;
            for (const auto& c : f.outline) p.plan.push_back({c[0], c[1]});
            // The plane through the corners that span the largest triangle.
            double best = 0;
            const auto& o = f.outline;
            for (std::size_t a = 0; a < o.size(); ++a)
                for (std::size_t b = a + 1; b < o.size(); ++b)
                    for (std::size_t c = b + 1; c < o.size(); ++c) {
                        // Twice the triangle's plan area, which is enough for comparing. The
                        // widest triangle makes the plane least sensitive to rounded coordinates,
                        // and the heights are negated so that up is positive.
                        const double area = std::abs((o[b][0] - o[a][0]) * (o[c][1] - o[a][1]) -
                                                     (o[b][1] - o[a][1]) * (o[c][0] - o[a][0]));
                        if (area <= best) continue;
                        best = area;
                        p.plane = shared::geometry::RoofPlane::Through({o[a][0], o[a][1], -o[a][2]}, {o[b][0], o[b][1], -o[b][2]},
                                                                       {o[c][0], o[c][1], -o[c][2]});
                    }
            // The empty piece is still pushed, because turn.piece and turn.lower index both pieces
            // and faces.
            if (best == 0) p.plan.clear();  // no face to speak of
            pieces.push_back(std::move(p));
        }
        for (const shared::geometry::CornerTurn& turn : shared::geometry::CornerTurns(pieces, tol)) {
            const RecordFace& high = faces[size_t(turn.piece)];
            const RecordFace& low = faces[size_t(turn.lower)];
            const shared::geometry::RoofPlane& lower = pieces[size_t(turn.lower)].plane;
            const PlanPolygon& t = turn.turned;
            if (turned) turned->push_back({floor, high.number, low.number, t, lower});
            // Height code of the lower plane at a plan point, negated back into the records'
            // downward sense.
            const auto code = [&](double x, double y) { return base::CInt(-lower(x, y)); };
            std::vector<std::size_t> freed;
            // Fills the most recently freed slot before appending. Once room is used up and no
            // slot is free, the record is dropped.
            const auto put = [&](const RoofLineFields& v) {
                if (!freed.empty()) {
                    lines[freed.back()] = v;
                    freed.pop_back();
                } else if (appended < room) {
                    lines.push_back(v);
                    ++appended;
                }
            };
            // Copied by value, since put may overwrite the source slot or reallocate the list.
            RoofLineFields like = lines[high.records[0]];
            double cx = 0, cy = 0;
            for (const auto& c : t) cx += c[0] / double(t.size()), cy += c[1] / double(t.size());
            for (std::size_t e = 0; e < t.size(); ++e) {
                const auto& u = t[e];
                const auto& w = t[(e + 1) % t.size()];
                const double ex = w[0] - u[0], ey = w[1] - u[1], len = std::hypot(ex, ey);
                if (len < tol.shortest) continue;
                // Height of the higher face's plane above the lower one at a corner. Where it is
                // near zero at both ends of an edge, the planes meet along that edge.
                const auto d = [&](const std::array<double, 2>& q) {
                    return pieces[size_t(turn.piece)].plane(q[0], q[1]) - lower(q[0], q[1]);
                };
                if (std::abs(d(u)) < tol.closed && std::abs(d(w)) < tol.closed) continue;  // the hip
                double nx = -ey / len, ny = ex / len;
                const double mx = (u[0] + w[0]) / 2, my = (u[1] + w[1]) / 2;
                // The normal is flipped if it points towards the triangle's centre, so it ends up
                // pointing outwards.
                if (nx * (cx - mx) + ny * (cy - my) > 0) nx = -nx, ny = -ny;
                // Probes 4 units outside the edge's middle. If that lands in the lower face, the
                // edge is a seam between the two and its records just go; otherwise it is an outer
                // edge, and the lower face needs a new one there.
                const bool seam = Inside(low.outline, mx + 4 * nx, my + 4 * ny);
                bool outerDone = seam;
                // Fixed before the loop so that records appended for this edge are not visited in
                // the same pass.
                const std::size_t count = lines.size();
                for (std::size_t r = 0; r < count; ++r) {
                    RoofLineFields& v = lines[r];
                    const int kind = KindOf(v);
                    if (kind < 1 || kind > 7 || FloorOf(v) != floor || (FaceOf(v) != high.number && FaceOf(v) != low.number))
                        continue;
                    // Distance of a point from the edge's infinite line; both ends of a record
                    // must be within OnLine of it.
                    const auto off = [&](double x, double y) { return std::abs((x - u[0]) * ey - (y - u[1]) * ex) / len; };
                    if (off(v[0], v[1]) > OnLine || off(v[3], v[4]) > OnLine) continue;
                    const double rx = v[3] - v[0], ry = v[4] - v[1], rl = std::hypot(rx, ry);
                    if (rl == 0) continue;
                    // The edge's ends as fractions along the record, clamped to 0 and 1. For a
                    // record from x 0 to 100 and an edge from 30 to 70 they are 0.3 and 0.7: the
                    // middle goes, and 0 to 30 and 70 to 100 stay.
                    double s0 = ((u[0] - v[0]) * rx + (u[1] - v[1]) * ry) / (rl * rl);
                    double s1 = ((w[0] - v[0]) * rx + (w[1] - v[1]) * ry) / (rl * rl);
                    if (s0 > s1) std::swap(s0, s1);
                    s0 = std::max(s0, 0.0), s1 = std::min(s1, 1.0);
                    if ((s1 - s0) * rl <= OnLine) continue;
                    changed = true;
                    // Everything after this works from the copy, because put can reallocate the
                    // list and leave v dangling.
                    const RoofLineFields old = v;
                    const auto piece = [&](double a, double b) {
                        RoofLineFields q = old;
                        q[0] = base::CInt(old[0] + a * rx), q[1] = base::CInt(old[1] + a * ry);
                        q[2] = base::CInt(old[2] + a * (old[5] - old[2]));
                        q[3] = base::CInt(old[0] + b * rx), q[4] = base::CInt(old[1] + b * ry);
                        q[5] = base::CInt(old[2] + b * (old[5] - old[2]));
                        return q;
                    };
                    // What of the record lies off the edge stays.
                    std::vector<RoofLineFields> keep;
                    if (s0 * rl > OnLine) keep.push_back(piece(0, s0));
                    if ((1 - s1) * rl > OnLine) keep.push_back(piece(s1, 1));
                    v[6] = 0;
                    // Freed before the kept pieces are put, so the first of them lands back in
                    // this same slot and needs no room.
                    freed.push_back(r);
                    for (const RoofLineFields& q : keep) put(q);
                    if (!outerDone && FaceOf(old) == high.number) {
                        // The lower face's edge along the outer side.
                        RoofLineFields q = piece(s0, s1);
                        q[2] = code(q[0], q[1]), q[5] = code(q[3], q[4]);
                        // Kind 1 when the two height codes differ by less than 3, otherwise 2. For
                        // lower face 5 with codes 120 and 150 this gives 502.
                        q[6] = base::I16((std::abs(q[2] - q[5]) < tol.closed ? 1 : 2) + 100 * low.number);
                        put(q);
                        outerDone = true;
                    }
                }
            }
            // The hip, an edge of each face.
            for (const RecordFace* f : {&high, &low}) {
                RoofLineFields q = like;
                q[0] = base::CInt(turn.hip[0][0]), q[1] = base::CInt(turn.hip[0][1]), q[2] = base::CInt(-turn.hip[0][2]);
                q[3] = base::CInt(turn.hip[1][0]), q[4] = base::CInt(turn.hip[1][1]), q[5] = base::CInt(-turn.hip[1][2]);
                q[6] = base::I16(4 + 100 * f->number);
                q[7] = base::I16(floor);
                put(q);
                changed = true;
            }
        }
    }
    return changed;
}

// Collects the records through RoofLinesOf and turns their corners at once. The returned list is
// the recut one, and turned can be handed on to TurnRoofTileCorners.
std::vector<RoofLineFields> RoofLinesAsTheyStand(int last, std::size_t room,
                                                 const std::function<int16_t(int, int)>& at,
                                                 std::vector<TurnedRoofCorner>* turned) {
    std::vector<RoofLineFields> lines = RoofLinesOf(last, at);
    TurnRoofLineCorners(lines, room, turned);
    return lines;
}

namespace {

// The stretch [t0, t1] of the segment p + t (q - p), t in [0, 1], inside
// the convex polygon `c`; false when it misses it (or only touches it).
bool ClipToConvex(const PlanPolygon& c, double px, double py, double qx, double qy, double& t0, double& t1) {
    t0 = 0, t1 = 1;
    // The sign of the area makes the normals point outwards for either winding.
    const double sg = shared::geometry::SignedArea(c) > 0 ? 1 : -1;
    const double dx = qx - px, dy = qy - py;
    for (std::size_t e = 0; e < c.size(); ++e) {
        const auto& a = c[e];
        const auto& b = c[(e + 1) % c.size()];
        // Outward normal of the edge; inside where the distance is at most 0.
        const double nx = sg * (b[1] - a[1]), ny = -sg * (b[0] - a[0]), nl = std::hypot(nx, ny);
        if (nl == 0) continue;
        const double at0 = (nx * (px - a[0]) + ny * (py - a[1])) / nl, rate = (nx * dx + ny * dy) / nl;
        // The segment runs parallel to this edge: it is either wholly outside, or the edge does
        // not limit it.
        if (std::abs(rate) < 1e-12) {
            if (at0 > 1e-6) return false;
            continue;
        }
        // Where the segment crosses the edge's line. A start 3 inside (at0 -3) with rate 10 leaves
        // at t 0.3, which lowers t1; a negative rate means it is entering, which raises t0.
        const double cut = -at0 / rate;
        if (rate > 0) t1 = std::min(t1, cut);
        else t0 = std::max(t0, cut);
    }
    return t1 > t0;
}

}  // namespace

// For each turned corner, first cuts the higher face's tile lines out of the triangle, then
// continues the lower face's pattern across it. Returns whether tile records changed.
bool TurnRoofTileCorners(std::vector<RoofLineFields>& tiles, const std::vector<TurnedRoofCorner>& turned,
                         std::size_t room) {
    constexpr double Shortest = 2;  // plan units: a shorter tile line is none
    bool changed = false;
    std::size_t appended = 0;
    // Field 6 of a tile record is compared as the plain face number, with no kind packed in. Lines
    // without plan length are refused, which keeps the length divided by below above zero.
    const auto on = [](const RoofLineFields& v, int face, int floor) {
        return v[6] == face && v[7] % 10 == floor && (v[0] != v[3] || v[1] != v[4]);
    };
    for (const TurnedRoofCorner& c : turned) {
        if (c.triangle.size() < 3) continue;
        std::vector<std::size_t> freed;
        const auto put = [&](const RoofLineFields& v) {
            if (!freed.empty()) {
                tiles[freed.back()] = v;
                freed.pop_back();
            } else if (appended < room) {
                tiles.push_back(v);
                ++appended;
            }
        };
        // The higher face's lines: what lies over the triangle goes.
        const std::size_t count = tiles.size();
        // Slots freed here lie at or before r and appended ones at or beyond count, so pieces put
        // back are not cut again for this corner.
        for (std::size_t r = 0; r < count; ++r) {
            const RoofLineFields old = tiles[r];
            if (!on(old, c.high, c.floor)) continue;
            const double rx = old[3] - old[0], ry = old[4] - old[1], rl = std::hypot(rx, ry);
            double t0 = 0, t1 = 0;
            if (!ClipToConvex(c.triangle, old[0], old[1], old[3], old[4], t0, t1) || (t1 - t0) * rl < Shortest) continue;
            const auto piece = [&](double a, double b) {
                RoofLineFields q = old;
                q[0] = base::CInt(old[0] + a * rx), q[1] = base::CInt(old[1] + a * ry), q[2] = base::CInt(old[2] + a * (old[5] - old[2]));
                q[3] = base::CInt(old[0] + b * rx), q[4] = base::CInt(old[1] + b * ry), q[5] = base::CInt(old[2] + b * (old[5] - old[2]));
                return q;
            };
            tiles[r][6] = 0;
            freed.push_back(r);
            changed = true;
            if (t0 * rl >= Shortest) put(piece(0, t0));
            if ((1 - t1) * rl >= Shortest) put(piece(t1, 1));
        }
        // The lower face's lines run on over it: their direction and spacing.
        const RoofLineFields* like = nullptr;
        std::vector<double> offsets;
        double ux = 0, uy = 0;
        for (const RoofLineFields& v : tiles) {
            if (!on(v, c.low, c.floor)) continue;
            if (!like) {
                const double l = std::hypot(v[3] - v[0], v[4] - v[1]);
                like = &v, ux = -(v[4] - v[1]) / l, uy = (v[3] - v[0]) / l;
            }
            const double dx = v[3] - v[0], dy = v[4] - v[1];
            if (std::abs(dx * ux + dy * uy) > 1e-3 * std::hypot(dx, dy)) continue;  // not parallel
            offsets.push_back(v[0] * ux + v[1] * uy);
        }
        if (!like) continue;
        std::sort(offsets.begin(), offsets.end());
        // The pitch is the smallest gap of at least 1 between neighbouring offsets, so
        // near-duplicates do not count. Offsets 10, 10, 40, 100 have gaps 0, 30, 60 and give 30; a
        // single line gives no pitch, and nothing is added.
        double pitch = 0;
        for (std::size_t i = 1; i < offsets.size(); ++i)
            if (offsets[i] - offsets[i - 1] >= 1 && (pitch == 0 || offsets[i] - offsets[i - 1] < pitch)) pitch = offsets[i] - offsets[i - 1];
        if (pitch < 1) continue;
        // Copied before put is called, since growing the list would invalidate the pointer.
        const RoofLineFields tpl = *like;
        const double vx = uy, vy = -ux;  // along the lines
        // The triangle's extent across the lines (lo, hi) and along them (alo, ahi).
        double lo = 1e18, hi = -1e18, alo = 1e18, ahi = -1e18;
        for (const auto& p : c.triangle) {
            lo = std::min(lo, p[0] * ux + p[1] * uy), hi = std::max(hi, p[0] * ux + p[1] * uy);
            alo = std::min(alo, p[0] * vx + p[1] * vy), ahi = std::max(ahi, p[0] * vx + p[1] * vy);
        }
        const double from = offsets.front();
        // Steps on the lower face's own grid, from the first offset at least 0.5 inside the
        // triangle. With from 10, pitch 30, lo 95 and hi 165, ceil(85.5 / 30) is 3, so the offsets
        // tried are 100, 130 and 160.
        for (double o = from + std::ceil((lo + 0.5 - from) / pitch) * pitch; o < hi - 0.5; o += pitch) {
            bool there = false;  // a line of the face's own already on that offset over the triangle
            for (const double a : offsets) there = there || std::abs(a - o) < 0.5;
            if (there) continue;
            // The trial line overshoots the triangle by 1 unit at both ends, so the clip alone
            // decides where it starts and stops.
            const double px = o * ux + (alo - 1) * vx, py = o * uy + (alo - 1) * vy;
            const double qx = o * ux + (ahi + 1) * vx, qy = o * uy + (ahi + 1) * vy;
            double t0 = 0, t1 = 0;
            if (!ClipToConvex(c.triangle, px, py, qx, qy, t0, t1)) continue;
            const double x1 = px + t0 * (qx - px), y1 = py + t0 * (qy - py), x2 = px + t1 * (qx - px), y2 = py + t1 * (qy - py);
            if (std::hypot(x2 - x1, y2 - y1) < Shortest) continue;
            // The template supplies the face number, the floor and the other fields; the ends are
            // replaced, with heights taken from the lower plane.
            RoofLineFields q = tpl;
            q[0] = base::CInt(x1), q[1] = base::CInt(y1), q[2] = base::CInt(-c.lowerPlane(x1, y1));
            q[3] = base::CInt(x2), q[4] = base::CInt(y2), q[5] = base::CInt(-c.lowerPlane(x2, y2));
            // Ordered as the face's own run (from its first end's side).
            if ((tpl[3] - tpl[0]) * (q[3] - q[0]) + (tpl[4] - tpl[1]) * (q[4] - q[1]) < 0)
                std::swap(q[0], q[3]), std::swap(q[1], q[4]), std::swap(q[2], q[5]);
            put(q);
            changed = true;
        }
    }
    return changed;
}

}  // namespace shared
