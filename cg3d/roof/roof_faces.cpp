// Roof faces: tracing the roof plan's records into closed outlines, the split
// into plane pieces with their seams, the piece's reduction, its row of
// RoofFaceTable and the texture layout of its top.
#include "base/numbers.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"

#include <algorithm>
#include <vector>

namespace cg3d {

// ---------------------------------------------------------------- tracing

void TraceRoofFaces(base::Table<int16_t, 2>& rec, int n, int floor, int module,
                    const std::function<void(int e)>& progress, const std::function<void(const RoofPolygon&)>& face) {
    // Chains edge records into closed outlines. Columns 1 to 3 and 4 to 6 give the two ends,
    // column 7 is nonzero while the record is free, and column 8 modulo 10 is the floor. A used
    // record gets 0 in column 7, so the trace spends the table and a record serves one outline at
    // most. Records AB, BC, CA give the points A, B, C with last = 2.
    const int slotCount = rec.UBound(2);
    const auto ends = [&](int r, RoofPoint& a, RoofPoint& b) {
        a = {RoofPlanX(rec(1, r)), RoofPlanY(rec(2, r)), RoofHeight(rec(3, r), module)};
        b = {RoofPlanX(rec(4, r)), RoofPlanY(rec(5, r)), RoofHeight(rec(6, r), module)};
    };
    for (int e = 1; e <= n; ++e) {
        BuildIndex = static_cast<int16_t>(e);
        if (progress) progress(e);
        if (rec(7, e) == 0 || rec(8, e) % 10 != floor) continue;
        RoofPoint P, Q, A, B;
        ends(e, P, Q);
        // Turns the first edge so that P, the growing end, is the one the next record touches, and
        // Q the start. The check against the table size makes sure that row e + 1 exists.
        if (e < slotCount) {
            ends(e + 1, A, B);
            if (Q == A || Q == B) std::swap(P, Q);
        }
        RoofPolygon poly;
        poly.p[0] = Q;
        poly.last = 0;
        rec(7, e) = 0;
        bool overflow = false;
        const auto append = [&](const RoofPoint& v) {
            // After an overflow the walk goes on without storing points, so the records it still
            // joins are spent too and do not start outlines of their own.
            if (poly.last + 1 >= MaxOutlinePoints) {
                overflow = true;
                return;
            }
            poly.p[size_t(++poly.last)] = v;
        };
        // A single forward pass: each record is tried once, against the ends as they stand at that
        // moment. The order of the records therefore decides which edges join.
        for (int j = e + 1; j <= n; ++j) {
            if (rec(7, j) == 0 || rec(8, j) % 10 != floor) continue;
            ends(j, A, B);
            bool taken = true;
            if (P == A) {
                append(P);
                P = B;
            } else if (P == B) {
                append(P);
                P = A;
            } else if (Q == A) {
                std::swap(P, Q);
                append(P);
                P = B;
            } else if (Q == B) {
                std::swap(P, Q);
                append(P);
                P = A;
            } else {
                taken = false;
            }
            if (taken) rec(7, j) = 0;
            if (poly.p[0] == P) {
                poly.closed = true;
                break;
            }
        }
        // An outline of more than 51 points is dropped whole.
        if (overflow) {
            RoofLimitsReached.outline = true;
            continue;
        }
        // An outline left open is not reported, though its records stay spent.
        if (poly.closed && face) face(poly);
    }
}

// ---------------------------------------------------------------- split

namespace {

using Points = std::vector<RoofPoint>;

// Interpolates along the edge. Y must lie strictly between the y of both ends, which the callers
// check and which keeps the divisor from being zero. The result takes Y unrounded, so later tests
// for equal levels hold. From (0, 0, 0) to (10, 40, 20) at Y = 20, t is 0.5 and the point is (5,
// 20, 10).
RoofPoint Crossing(const RoofPoint& a, const RoofPoint& b, int16_t Y) {
    const double t = (double(Y) - a.y) / (double(b.y) - a.y);
    return {base::CInt(a.x + t * (double(b.x) - a.x)), Y, base::CInt(a.z + t * (double(b.z) - a.z))};
}

void Seam(int floor, const RoofPoint& a, const RoofPoint& b) {
    // A full table sets the flag and loses this seam, while the split carries on with its pieces.
    if (RoofLineCount.at(size_t(floor)) >= MaxRoofRows) {
        RoofLimitsReached.lines = true;
        return;
    }
    const int row = ++RoofLineCount[size_t(floor)];
    const int16_t v[7] = {a.x, a.y, a.z, b.x, b.y, b.z, 1};
    for (int f = 1; f <= 7; ++f) RoofLineTable(floor, f, row) = v[f - 1];
}

RoofPolygon PieceOf(std::initializer_list<RoofPoint> pts) {
    RoofPolygon r;
    int i = 0;
    for (const RoofPoint& p : pts) r.p[size_t(i++)] = p;
    r.last = i - 1;
    return r;
}

}  // namespace

bool RoofFaceSplit(RoofPolygon face, int floor, const RoofFaceSink& sink) {
    // Cuts the face into triangles and quadrilaterals, sweeping upward through the distinct y
    // values of its corners. In x and y, the outline (10,0), (0,0), (0,5), (5,10), (10,5) gives
    // the quadrilateral (10,0), (0,0), (0,5), (10,5), a seam from (0,5) to (10,5) and the triangle
    // (0,5), (5,10), (10,5). False means the outline grew too long, and then nothing has reached
    // the sink.
    if (face.last < 2) return true;
    Points p(face.p.begin(), face.p.begin() + face.last + 1);
    int m = face.last;
    // m is the last index, not the count, and wrap reads it by reference, so each insertion or
    // removal must change m as well.
    const auto wrap = [&](int i) { return i > m ? 0 : (i < 0 ? m : i); };
    // Lowest point: smallest y, then largest x, then smallest z.
    int e = 0;
    for (int i = 1; i <= m; ++i) {
        const RoofPoint &a = p[size_t(i)], &b = p[size_t(e)];
        if (a.y < b.y || (a.y == b.y && (a.x > b.x || (a.x == b.x && a.z < b.z)))) e = i;
    }
    // Sets the direction so that the outline leaves its start toward smaller x. The square (0,0),
    // (10,0), (10,10), (0,10) becomes (10,0), (0,0), (0,10), (10,10). Reversing moves index e to m
    // - e.
    if (p[size_t(wrap(e - 1))].x < p[size_t(wrap(e + 1))].x) {
        std::reverse(p.begin(), p.end());
        e = m - e;
    }
    if (e > 0) std::rotate(p.begin(), p.begin() + e, p.end());
    const Points outline = p;  // the ordered outline, for the band

    // Levels.
    std::vector<int16_t> L{p[0].y};
    for (int i = 1; i <= m; ++i) {
        const int16_t y = p[size_t(i)].y;
        if (std::find(L.begin(), L.end(), y) != L.end()) continue;
        L.insert(std::upper_bound(L.begin(), L.end(), y), y);
    }
    const int LevelLast = int(L.size()) - 1;

    // The crossing points of the inner levels, worked out before anything is
    // built so that a face past 51 points is dropped whole.
    if (m > 2 && LevelLast >= 2) {
        for (int k = 1; k <= LevelLast - 1; ++k) {
            const int16_t Y = L[size_t(k)];
            // Starts over after each insertion because the indices have moved. The comparisons are
            // strict, so a point already on the level is not cut again and the loop ends.
            for (bool again = true; again;) {
                again = false;
                for (int u = 0; u <= m - 1; ++u) {
                    const int16_t ya = p[size_t(u)].y, yb = p[size_t(u + 1)].y;
                    if ((ya < Y && Y < yb) || (ya > Y && Y > yb)) {
                        if (m + 1 >= MaxOutlinePoints) {
                            RoofLimitsReached.outline = true;
                            return false;
                        }
                        p.insert(p.begin() + u + 1, Crossing(p[size_t(u)], p[size_t(u + 1)], Y));
                        ++m;
                        again = true;
                        break;
                    }
                }
            }
            // The closing edge from the last point back to the first is not covered by the loop
            // above.
            const int16_t ym = p[size_t(m)].y, y0 = p[0].y;
            if ((ym < Y && Y < y0) || (ym > Y && Y > y0)) {
                p.push_back(Crossing(p[0], p[size_t(m)], Y));
                ++m;
            }
        }
        if (m + 1 > MaxOutlinePoints) {
            RoofLimitsReached.outline = true;
            return false;
        }
    }

    // The band gets the ordered outline without the added crossing points, before any piece goes
    // out.
    if (sink.band) {
        RoofPolygon ordered;
        std::copy(outline.begin(), outline.end(), ordered.p.begin());
        ordered.last = int(outline.size()) - 1;
        ordered.closed = true;
        sink.band(ordered);
    }
    const auto emitPiece = [&](RoofPolygon piece) {
        // The piece is returned as it stands after the sink has had it, and the seam test below
        // reads that one.
        if (sink.piece) sink.piece(piece);
        return piece;
    };
    // A triangle goes out whole, even when its corners lie on three levels.
    if (m == 2) {
        emitPiece(PieceOf({p[0], p[1], p[2]}));
        return true;
    }
    if (LevelLast < 2) {
        // A two-level face of more than four points first loses the points
        // that lie on a level between two neighbours of the same level.
        for (bool again = m > 3; again && m > 3;) {
            again = false;
            for (int i = 0; i <= m; ++i) {
                const RoofPoint &a = p[size_t(wrap(i - 1))], &b = p[size_t(i)], &c = p[size_t(wrap(i + 1))];
                if (a.y == b.y && b.y == c.y &&
                    ((a.x < b.x && b.x < c.x) || (c.x < b.x && b.x < a.x))) {
                    p.erase(p.begin() + i);
                    --m;
                    again = true;
                    break;
                }
            }
        }
        // The removal stops at m == 3, so these four points exist.
        emitPiece(PieceOf({p[0], p[1], p[2], p[3]}));
        return true;
    }

    const auto remove = [&](int i) {
        p.erase(p.begin() + i);
        --m;
    };
    for (int k = 0; k <= LevelLast; ++k) {
        const int16_t Y = L[size_t(k)];
        for (;;) {
            int i0 = -1;
            // Finds the rightmost point on this level; with equal x the first in order wins.
            for (int i = 0; i <= m; ++i)
                if (p[size_t(i)].y == Y && (i0 < 0 || p[size_t(i)].x > p[size_t(i0)].x)) i0 = i;
            if (i0 < 0) break;
            int i1 = wrap(i0 + 1);
            int i2 = wrap(i1 + 1);
            const int ip = wrap(i0 - 1);
            RoofPolygon piece;
            // A level edge from i0 to i1 gives a quadrilateral with the neighbours on both sides.
            // Otherwise corner i0 is cut off as a triangle.
            if (ip != i2 && p[size_t(i0)].y == p[size_t(i1)].y) {
                piece = PieceOf({p[size_t(i0)], p[size_t(i1)], p[size_t(i2)], p[size_t(ip)]});
                remove(i0);
                // Erasing i0 moves the later points down by one. With i0 = 0 and i1 = 1, i1
                // becomes 0, and after the second erase the old point 2 stands at 0, where i2 must
                // point.
                if (i1 > i0) i1 = i0;
                remove(i1);
                i2 = i1 > m ? 0 : i1;
                const int iN = wrap(i2 + 1);
                // Here the remaining outline would run left to i2 and back right along the same
                // level. Dropping i2 removes that fold.
                if (p[size_t(i2)].y == p[size_t(iN)].y && p[size_t(i2)].x < p[size_t(iN)].x &&
                    p[size_t(i2)].y < L[size_t(LevelLast)])
                    remove(i2);
            } else {
                piece = PieceOf({p[size_t(i0)], p[size_t(i1)], p[size_t(ip)]});
                remove(i0);
            }
            if (m > 2) {
                // Of three successive points on one level, across the end of the list too, the
                // middle one goes.
                if (p[0].y == p[1].y && p[1].y == p[2].y) remove(1);
                else if (p[size_t(m - 1)].y == p[size_t(m)].y && p[size_t(m)].y == p[0].y) remove(m);
            }
            if (m > 2) {
                const RoofPoint &a = p[size_t(m - 3)], &b = p[size_t(m - 2)], &c = p[size_t(m - 1)];
                // The middle point sticks out to the right of both neighbours on the same level, a
                // spike without area.
                if (a.y == b.y && b.y == c.y && c.x < b.x && a.x < b.x) remove(m - 2);
            }
            piece = emitPiece(piece);
            // Records the piece's upper edge only when the next level is an inner one; on the top
            // level it is an edge of the face, not a seam.
            if (k < LevelLast - 1) {
                const int16_t Y2 = L[size_t(k + 1)];
                const RoofPoint* q = piece.p.data();
                if (piece.last == 3) {
                    if (q[1].y == Y2 && q[2].y == Y2) Seam(floor, q[1], q[2]);
                    else if (q[2].y == Y2 && q[3].y == Y2) Seam(floor, q[2], q[3]);
                } else if (q[1].y == Y2 && q[2].y == Y2) {
                    Seam(floor, q[1], q[2]);
                }
            }
            // With more than three points left, the same level is searched again before moving up.
            // Three points form the last triangle, and fewer leave nothing to emit.
            if (m > 2) continue;
            if (m == 2) emitPiece(PieceOf({p[0], p[1], p[2]}));
            return true;
        }
    }
    return true;
}

// ---------------------------------------------------------------- pieces

void ReducePiece(RoofPolygon& r) {
    // Turns a quadrilateral whose outline doubles back along its base into a triangle. In x and y,
    // (10,0), (0,0), (5,8), (6,0) becomes (6,0), (0,0), (5,8), and (10,0), (0,0), (4,0), (8,6)
    // becomes (10,0), (4,0), (8,6).
    if (r.last != 3) return;
    RoofPoint* q = r.p.data();
    if (q[0].y == q[1].y && q[3].y == q[0].y) {
        if (q[1].x < q[3].x && q[3].x < q[0].x) {
            q[0] = q[3];
            r.last = 2;
        }
    } else if (q[0].y == q[1].y && q[2].y == q[0].y) {
        if (q[1].x < q[2].x && q[2].x < q[0].x) {
            q[1] = q[2];
            q[2] = q[3];
            r.last = 2;
        }
    }
}

bool RecordRoofPiece(const RoofPolygon& r, int floor) {
    if (RoofFaceCount.at(size_t(floor)) >= MaxRoofRows) {
        RoofLimitsReached.faces = true;
        return false;
    }
    const int row = ++RoofFaceCount[size_t(floor)];
    for (int k = 0; k < 4; ++k) {
        // A row has room for four points, three columns each, so point 2 fills columns 7 to 9. A
        // triangle's fourth point is written as a default one, so that nothing stale stays in the
        // row.
        const RoofPoint v = k <= r.last ? r.p[size_t(k)] : RoofPoint{};
        RoofFaceTable(floor, 3 * k + 1, row) = v.x;
        RoofFaceTable(floor, 3 * k + 2, row) = v.y;
        RoofFaceTable(floor, 3 * k + 3, row) = v.z;
    }
    return true;
}

int16_t SlopeDir(const RoofPolygon& r) {
    const int n = r.last;
    const auto X = [&](int i) { return r.p[size_t(i)].x; };
    const auto Y = [&](int i) { return r.p[size_t(i)].y; };
    const auto Z = [&](int i) { return r.p[size_t(i)].z; };
    // The first matching test decides, so their order matters. Where z is the height, 1 means it
    // rises with y, 3 that it does not, 4 that it rises with x and 2 that it falls. A level face
    // with this bottom edge gives 3, as only a strict rise gives 1. Index 2 is read, so three
    // points are needed.
    if (X(1) < X(0) && Z(0) == Z(1) && Y(0) == Y(1)) return Z(1) < Z(2) ? 1 : 3;
    if (X(0) == X(1) && Z(0) == Z(1) && Y(0) < Y(1)) return Z(2) < Z(1) ? 2 : 4;
    if (X(0) == X(n) && Z(0) == Z(n) && Y(0) < Y(n)) return Z(n) < Z(n - 1) ? 2 : 4;
    if (X(1) < X(0) && Y(0) == Y(1)) return Z(1) < Z(0) ? 4 : 2;
    if (X(0) < X(n) && Y(0) == Y(n)) {
        if (Z(n) == Z(0)) return Z(0) < Z(1) ? 1 : 3;
        return Z(0) < Z(n) ? 4 : 2;
    }
    if (X(1) < X(2) && Y(1) == Y(2) && Z(1) == Z(2)) return Z(0) < Z(1) ? 1 : 3;
    if (X(2) < X(1) && Y(1) == Y(2)) {
        if (Z(2) == Z(1)) return Z(1) < Z(0) ? 1 : 3;
        return Z(1) < Z(2) ? 2 : 4;
    }
    if (X(1) == X(2) && Y(2) < Y(1)) return Z(1) < Z(0) ? 2 : 4;
    return 0;
}

std::array<float, 2> RoofTextureUV(int16_t dir, float X, float Y, float Z, int module) {
    // s is the length one texture repeat covers: 10 at module 960. There, direction 1 with X = 5,
    // Y = 3, Z = 2 gives u = 0.5 and v = (2 + 3) / 10 = 0.5. The inner casts round the sum to
    // float before the double division, so removing them can change the last digits.
    const double s = 9600.0 / double(module);
    switch (dir) {
    case 1: return {float(X / s), float(float(Z + Y) / s)};
    case 2: return {float(Z / s), float(1.0 - float(X - Y) / s)};
    case 3: return {float(1.0 - X / s), float(1.0 - float(Z - Y) / s)};
    case 4: return {float(1.0 - Z / s), float(float(X + Y) / s)};
    // Direction 0, SlopeDir's answer when no test matches, ends up here.
    default: return {float(X / s), float(1.0 - 2.0 * Y / s)};
    }
}

}  // namespace cg3d
