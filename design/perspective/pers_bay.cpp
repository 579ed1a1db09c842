// Bay-window top boards of the exterior model: the chains of bay pieces, the
// board outline 50 out from the openings and flush with the bay's walls, and
// the board's edges and faces just above the heads of the bay's openings.
#include "design/perspective/pers_model.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace design::pers {

namespace {

constexpr int PieceSlots = 51;  // pieces 0-50 of a chain or an outline
constexpr double Offset = 50;

bool Same(int ax, int ay, int bx, int by) { return ax == bx && ay == by; }

// Turns loose bay pieces into a closed outline. Order chains the pieces end to end and sets corner
// i, the joint of pieces i and i + 1, as one point on either side of the path. Outer then brings
// the outer points into c[i][0] and c[i][1], and Flush pulls them back to the wall lines. The
// steps must run in this order, as each works on the corners the one before left.
struct Outline {
    std::vector<BaySeg> s;                 // pieces, 1-based (slot 0 unused)
    std::vector<std::array<int, 4>> c;     // corners, 1-based
    // Slot of each wall in s, updated whenever Order swaps pieces. Walls after the tenth are not
    // tracked and keep the full offset of 50.
    std::array<int, 11> wallPos{};         // wall pieces 1-10
    int n = 0;
    bool error = false;

    bool Put(int at, BaySeg seg) {
        if (at >= PieceSlots) {
            error = true;
            return false;
        }
        s[at] = seg;
        return true;
    }
    static void Reverse(BaySeg& p) {
        std::swap(p.x1, p.x2);
        std::swap(p.y1, p.y2);
    }

    // GaiTenCorner: the two points d away from both pieces meeting at C.
    void Corner(int i, double ax, double ay, double cx, double cy, double bx, double by) {
        const float pi = 3.14159f;
        const float a1 = GaiAngle(ax - cx, ay - cy), a2 = GaiAngle(bx - cx, by - cy);
        const float lo = std::min(a1, a2), hi = std::max(a1, a2);
        const float h = std::abs((lo - hi) / 2);
        // Both points lie on the bisector of the two arms, at the distance that puts them 50 from
        // either line. For a square corner the cosine is 0.7071 and r is 70.7, which is 50 along
        // and 50 across. Arms folded onto each other give a cosine near zero and a huge r, which
        // coord rejects.
        const double r = std::abs(Offset / std::cos((lo - hi + pi) / 2));
        const double t1 = lo + h - pi, t2 = lo + h;
        auto coord = [&](double v) {
            // 31000 stays inside the int16_t that GaiTenban later stores. Testing before CInt
            // keeps infinite or huge values out of the conversion.
            if (!std::isfinite(v) || std::abs(v) > 31000) {
                error = true;
                return 0;
            }
            const int k = static_cast<int>(base::CInt(v));
            if (std::abs(k) > 31000) {
                error = true;
                return 0;
            }
            return k;
        };
        const int p1x = coord(cx + r * std::cos(t1)), p1y = coord(cy + r * std::sin(t1));
        const int p2x = coord(cx + r * std::cos(t2)), p2y = coord(cy + r * std::sin(t2));
        // The pairs are swapped according to the turn, so that c[i][0] and c[i][1] stay on the
        // same hand of the path at each corner and Outer can compare whole sides.
        c[i] = a1 < a2 ? std::array<int, 4>{p1x, p1y, p2x, p2y} : std::array<int, 4>{p2x, p2y, p1x, p1y};
    }

    // GaiTenClose: a closing piece from end 2 of piece i.
    bool Close(int i) {
        if (n > 2) {
            auto freeEnd = [&](int k, int x, int y) {
                for (int m = 1; m <= n; ++m)
                    if (m != k && (Same(s[m].x1, s[m].y1, x, y) || Same(s[m].x2, s[m].y2, x, y))) return false;
                return true;
            };
            // The new piece runs from end 2 of piece i to the first free end of another piece, in
            // slot order. Order does not advance i after this, so its next pass finds the new
            // piece as the match.
            for (int k = 1; k <= n; ++k) {
                if (k == i) continue;
                int ex = 0, ey = 0;
                if (freeEnd(k, s[k].x1, s[k].y1))
                    ex = s[k].x1, ey = s[k].y1;
                else if (freeEnd(k, s[k].x2, s[k].y2))
                    ex = s[k].x2, ey = s[k].y2;
                else
                    continue;
                if (!Put(n + 1, {s[i].x2, s[i].y2, ex, ey})) return false;
                ++n;
                return true;
            }
            error = true;  // no free end: the path cannot be closed
            return false;
        }
        // One opening and one wall: two pieces to the fourth corner.
        const double dx = s[2].x2 - s[2].x1, dy = s[2].y2 - s[2].y1;
        const double ax = s[1].x1, ay = s[1].y1, bx = s[2].x2, by = s[2].y2;
        const double d2 = dx * dx + dy * dy;
        // Drops a perpendicular from the end of piece 2 onto the line through the start of piece 1
        // that is parallel to piece 2. With pieces (0,0)-(1000,0) and (1000,0)-(1000,600), d2 is
        // 360000, t is 1 and the fourth corner is (0,600).
        const double t = d2 == 0 ? 0 : ((bx - ax) * dx + (by - ay) * dy) / d2;
        const int kx = static_cast<int>(base::CInt(ax + t * dx)), ky = static_cast<int>(base::CInt(ay + t * dy));
        if (!Put(n + 1, {s[2].x2, s[2].y2, kx, ky}) || !Put(n + 2, {kx, ky, s[1].x1, s[1].y1})) return false;
        n += 2;
        return true;
    }

    // Grows the chain from slot 1: the piece that meets end 2 of piece i is turned if need be and
    // swapped into slot i + 1, then corner i is set. Ends must match exactly. Without a match,
    // piece 1 is first tried from its other end; after that Close supplies a piece and the same i
    // is tried again.
    void Order(int nO, int nW) {
        for (int w = 1; w <= nW; ++w)
            if (w <= 10) wallPos[w] = nO + w;
        int r = 0;
        int guard = 0;
        for (int i = 1; i <= n && !error;) {
            if (++guard > 10000) {
                error = true;
                break;
            }
            const int ex = s[i].x2, ey = s[i].y2;
            int match = 0;
            // From the last piece the search returns to the start of the chain. That match is
            // swapped with the blank slot n + 1, corner n closes the loop, and slots 1 to n then
            // no longer hold all the pieces.
            const int from = i == n ? 1 : i + 1, to = i == n ? n - 1 : n;
            for (int j = from; j <= to; ++j) {
                if (j == i) continue;
                if (Same(s[j].x1, s[j].y1, ex, ey)) {
                    match = j;
                } else if (Same(s[j].x2, s[j].y2, ex, ey)) {
                    Reverse(s[j]);
                    match = j;
                }
                if (match) break;
            }
            if (match) {
                const int next = i + 1;
                if (next >= PieceSlots) {
                    error = true;
                    break;
                }
                std::swap(s[match], s[next]);
                for (int w = 1; w <= 10; ++w) {
                    if (wallPos[w] == match)
                        wallPos[w] = next;
                    else if (wallPos[w] == next)
                        wallPos[w] = match;
                }
                Corner(i, s[i].x1, s[i].y1, ex, ey, s[next].x2, s[next].y2);
                r = 0;
                ++i;
                continue;
            }
            if (i == 1 && r == 0) {
                r = 1;
                Reverse(s[1]);
                continue;
            }
            if (!Close(i)) break;
            r = 0;
        }
    }

    // The longer offset line is taken as the outer one: a square of 1000 has sides of 1100 outside
    // and 900 inside. The first side whose two lengths differ decides for all corners.
    void Outer() {
        auto len = [&](int i, int o) {
            const int k = i == n ? 1 : i + 1;
            return base::CInt(std::hypot(double(c[k][o] - c[i][o]), double(c[k][o + 1] - c[i][o + 1])));
        };
        for (int i = 1; i <= n; ++i) {
            const auto a = len(i, 0), b = len(i, 2);
            if (a == b) continue;
            if (b > a)
                for (int k = 1; k <= n; ++k) std::swap(c[k][0], c[k][2]), std::swap(c[k][1], c[k][3]);
            return;
        }
    }

    // GaiLineCross: the wall's line against the line L1-L2.
    static bool Cross(const BaySeg& w, int l1x, int l1y, int l2x, int l2y, int& x, int& y) {
        // Both count as endless lines, so the crossing may lie beyond the pieces. Parallel lines
        // give det 0 and leave x and y untouched.
        const double sdx = w.x2 - w.x1, sdy = w.y2 - w.y1, ldx = l2x - l1x, ldy = l2y - l1y;
        const double k1 = sdy * w.x1 - sdx * w.y1, k2 = ldy * l1x - ldx * l1y;
        const double det = sdx * ldy - sdy * ldx;
        if (det == 0) return false;
        x = static_cast<int>(base::CInt((sdx * k2 - ldx * k1) / det));
        y = static_cast<int>(base::CInt((sdy * k2 - ldy * k1) / det));
        return true;
    }

    // Corners p - 1 and p bound the outline side along wall piece p. Each slides along the
    // neighbouring side to where that side crosses the wall's own line. With an opening side at y
    // = -50 and a wall at x = 1000, corner (1050,-50) becomes (1000,-50).
    void Flush(int nW) {
        for (int w = 1; w <= std::min(nW, 10); ++w) {
            const int p = wallPos[w];
            if (p < 1 || p > n) continue;
            const int c0 = p == 1 ? n : p - 1, c1 = p;
            const int c00 = c0 == 1 ? n : c0 - 1, c11 = c1 == n ? 1 : c1 + 1;
            int x = 0, y = 0;
            if (Cross(s[p], c[c00][0], c[c00][1], c[c0][0], c[c0][1], x, y)) c[c0][0] = x, c[c0][1] = y;
            if (Cross(s[p], c[c1][0], c[c1][1], c[c11][0], c[c11][1], x, y)) c[c1][0] = x, c[c1][1] = y;
        }
    }
};

}  // namespace

bool GaiTenOutline(const std::vector<BaySeg>& openings, const std::vector<BaySeg>& walls,
                   std::vector<std::array<int, 2>>& corners) {
    corners.clear();
    const int nO = static_cast<int>(openings.size()), nW = static_cast<int>(walls.size());
    // At most 30 pieces come in, which leaves the slots up to 50 for those Close adds.
    if (nO + nW > 30) return false;
    Outline o;
    o.s.assign(PieceSlots + 1, BaySeg{});
    o.c.assign(PieceSlots + 2, std::array<int, 4>{});
    // Openings go first because Order expects wall w to start in slot nO + w.
    for (int i = 0; i < nO; ++i) o.s[i + 1] = openings[i];
    for (int w = 0; w < nW; ++w) o.s[nO + w + 1] = walls[w];
    o.n = nO + nW;
    o.Order(nO, nW);
    if (o.error) return false;
    o.Outer();
    o.Flush(nW);
    for (int i = 1; i <= o.n; ++i) corners.push_back({o.c[i][0], o.c[i][1]});
    return true;
}

// Starts from each kind 18 piece still in the list, gathers the pieces that touch on from it and
// builds one board per chain. Taken pieces become 0 in the caller's list, even when no board
// results, so none is used twice. innerHeight carries over from chain to chain and back to the
// caller.
void GaiTenban(WorkModel& m, const PlanWork& w, int f, std::vector<int>& pieces, double floorLevel,
               int& innerHeight) {
    auto kindOf = [&](int e) { return w.F(5, f, e) % 100; };
    auto isColumn = [](int k) { return k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17); };
    const int count = static_cast<int>(pieces.size());
    for (int k = 0; k < count; ++k) {
        const int e = pieces[k];
        if (e == 0 || kindOf(e) != 18) continue;
        std::vector<BaySeg> walls, opens;
        bool taken = false;
        auto take = [&](int mm, int idx) {
            taken = true;
            pieces[idx] = 0;
            // The last taken piece with a value in field 8 sets the height from its lower four
            // digits: -12100 gives 2100.
            if (w.F(8, f, mm) != 0) innerHeight = std::abs(w.F(8, f, mm) % 10000);
            const BaySeg seg{w.F(1, f, mm), w.F(2, f, mm), w.F(3, f, mm), w.F(4, f, mm)};
            auto& list = kindOf(mm) == 18 ? walls : opens;
            if (static_cast<int>(list.size()) < PieceSlots) list.push_back(seg);
        };
        double endX = 0, endY = 0, tx = 0, ty = 0;
        // Walks on from (endX, endY): a piece with an end less than 60 away in x and y is taken,
        // and its other end becomes the new end. The scan restarts after each take and stops when
        // the walk comes within 40 of (tx, ty) or nothing more fits.
        auto next = [&] {
            for (bool again = true; again;) {
                again = false;
                for (int j = 0; j < count; ++j) {
                    const int mm = pieces[j];
                    if (mm == 0 || mm == e || isColumn(kindOf(mm))) continue;
                    const double m1x = w.F(1, f, mm), m1y = w.F(2, f, mm), m2x = w.F(3, f, mm), m2y = w.F(4, f, mm);
                    if (std::abs(m2x - endX) < 60 && std::abs(m2y - endY) < 60) {
                        take(mm, j);
                        endX = m1x, endY = m1y;
                    } else if (std::abs(m1x - endX) < 60 && std::abs(m1y - endY) < 60) {
                        take(mm, j);
                        endX = m2x, endY = m2y;
                    } else {
                        continue;
                    }
                    if (std::abs(endX - tx) < 40 && std::abs(endY - ty) < 40) return;
                    again = true;
                    break;
                }
            }
        };
        take(e, k);
        endX = w.F(1, f, e), endY = w.F(2, f, e), tx = w.F(3, f, e), ty = w.F(4, f, e);
        // Taking piece e has set the flag; clearing it lets the test below tell whether a
        // neighbour was found.
        taken = false;
        next();
        if (!taken) {
            endX = w.F(3, f, e), endY = w.F(4, f, e), tx = w.F(1, f, e), ty = w.F(2, f, e);
            next();
            if (!taken) continue;
        }
        // GaiTenMake
        if (walls.empty() || opens.empty()) continue;
        std::vector<std::array<int, 2>> corners;
        if (!GaiTenOutline(opens, walls, corners)) continue;
        if (innerHeight == 0) innerHeight = 1818;
        // Higher points have smaller values. With innerHeight 1818 and a module of 960, ot is
        // floorLevel - 1938, and the board lies between floorLevel - 1968 and floorLevel - 1993.
        const double ot = floorLevel - (innerHeight + 120) * 960.0 / w.module;
        const int n = static_cast<int>(corners.size());
        // The top face keeps up to 20 corners; a board past the last face slot has none.
        const int face = m.faceNext < FaceSlots ? m.faceNext++ : 0;
        if (face == 0) ++m.droppedFaces;
        for (int i = 0; i < n; ++i) {
            const auto& p = corners[i];
            const auto& q = corners[(i + 1) % n];
            GaiLineH(m, p[0], p[1], q[0], q[1], ot - 30, 100);
            GaiLineH(m, p[0], p[1], q[0], q[1], ot - 55, 100);
            // The upright at q is drawn when q becomes p of the next side.
            GaiLine(m, p[0], p[1], ot - 55, p[0], p[1], ot - 30, 100);
            const double c[4][3] = {{double(p[0]), double(p[1]), ot - 55}, {double(q[0]), double(q[1]), ot - 55},
                                    {double(q[0]), double(q[1]), ot - 30}, {double(p[0]), double(p[1]), ot - 30}};
            GaiMen4(m, c);
            if (face && i < FaceVertexSlots) {
                m.faces(1, face, i + 1) = static_cast<int16_t>(p[0]);
                m.faces(2, face, i + 1) = static_cast<int16_t>(p[1]);
                m.faces(3, face, i + 1) = base::I16(ot - 55);
            }
        }
        if (face) m.faceVertices(face) = static_cast<int16_t>(std::min(n, FaceVertexSlots));
    }
}

}  // namespace design::pers
