/*
 * Tidies the plan elements in memory, floor by floor: doubled columns are removed, then walls are
 * cut where other elements meet them. Removal sets field 5 to 0 and leaves the row in place, so
 * row numbers stay valid during the loops. Columns go first so that the splitting passes over the
 * removed ones. A cut shortens the wall in its own row and appends the remainder at the floor's
 * counter, where the same loops reach it later.
 */
#include "design/project/plan_save.h"

#include "base/numbers.h"
#include "design/project/design_model.h"

#include <algorithm>
#include <cmath>

namespace design {

namespace {
bool IsColumnKind(int kind) { return kind == 3 || kind == 9 || kind == 10; }
bool IsPointKind(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }
int16_t& P(int field, int f, int i) { return PlanElementTable(field, f, i); }
}  // namespace

void ColumnDedup(int floors) {
    for (int f = 1; f <= floors; ++f) {
        const int last = std::min<int>(PlanElementNext(1, f) - 1, PlanElementTable.UBound(3));
        for (int i = 1; i <= last; ++i) {
            int ki = PlanKind(P(5, f, i));
            if (!IsColumnKind(ki)) continue;
            const int xi = P(1, f, i), yi = P(2, f, i);
            // Starts at 1 and not behind i, because the outcome depends on which column is i: a
            // kind 9 or 10 column also removes an earlier one at the same point.
            for (int j = 1; j <= last; ++j) {
                if (j == i) continue;
                const int kj = PlanKind(P(5, f, j));
                if (!IsColumnKind(kj)) continue;
                const int xj = P(1, f, j), yj = P(2, f, j);
                // At exactly the same point, kinds 9 and 10 remove the other column whatever its
                // kind.
                if ((ki == 9 || ki == 10) && xi == xj && yi == yj) {
                    P(5, f, j) = 0;
                    continue;
                }
                // Near means less than 30 apart on both axes. Two kind 3 columns at (100, 100) and
                // (120, 110) differ by 20 and 10, so the later row is removed.
                if (std::abs(xi - xj) < 30 && std::abs(yi - yj) < 30) {
                    if (ki == kj) {
                        P(5, f, j) = 0;
                    } else {
                        P(5, f, i) = 0;
                        // Column i is gone but ki still holds its old kind; going on would let it
                        // remove others.
                        break;
                    }
                }
            }
        }
    }
}

void WallSplit(int floors) {
    ColumnDedup(floors);
    for (int f = 1; f <= floors; ++f) {
        // The counter is read again on each pass, so parts appended by a cut are examined as walls
        // themselves.
        for (int i = 1; i < PlanElementNext(1, f); ++i) {
            if (PlanElementNext(1, f) > 3000) break;
            // Walls with 3 as the hundreds digit of field 5, such as 301, are not cut.
            if (PlanKind(P(5, f, i)) != 1 || (P(5, f, i) / 100) % 10 == 3) continue;
            // The fields of one element lie side by side (first index fastest),
            // so each element is reached through one checked access.
            const int16_t* a = &P(1, f, i);
            for (int j = 1; j < PlanElementNext(1, f); ++j) {
                if (j == i) continue;
                const int16_t* b = &P(1, f, j);
                if (b[4] == 0) continue;
                // Read again for each j, since a cut moves the end of wall i.
                const double ax1 = a[0], ay1 = a[1], ax2 = a[2], ay2 = a[3];
                const int kj = PlanKind(b[4]);
                const bool point = IsPointKind(kj);
                const double bx1 = b[0], by1 = b[1];
                const double bx2 = point ? bx1 : b[2], by2 = point ? by1 : b[3];
                auto inA = [&](double x, double y) {
                    return x >= std::min(ax1, ax2) && x <= std::max(ax1, ax2) && y >= std::min(ay1, ay2) &&
                           y <= std::max(ay1, ay2);
                };
                auto inB = [&](double x, double y) {
                    return x >= std::min(bx1, bx2) && x <= std::max(bx1, bx2) && y >= std::min(by1, by2) &&
                           y <= std::max(by1, by2);
                };
                // Skips pairs whose bounding boxes lie apart; boxes that just touch go on to the
                // exact test.
                if (std::max(ax1, ax2) < std::min(bx1, bx2) || std::max(bx1, bx2) < std::min(ax1, ax2) ||
                    std::max(ay1, ay2) < std::min(by1, by2) || std::max(by1, by2) < std::min(ay1, ay2))
                    continue;
                double px, py;
                bool meet;
                if (point) {
                    px = bx1;
                    py = by1;
                    // A vertical wall is compared by x alone, as its slope would divide by zero.
                    const bool onLine = ax1 == ax2 ? px == ax1 : py == ay1 + (ay2 - ay1) / (ax2 - ax1) * (px - ax1);
                    meet = onLine && inA(px, py);
                } else {
                    const double dax = ax2 - ax1, day = ay2 - ay1, dbx = bx2 - bx1, dby = by2 - by1;
                    // Parallel elements and those of zero length have no single crossing point;
                    // this also keeps the divisor below from being 0.
                    if (dax * dby == day * dbx) continue;
                    // t is the crossing's place along the wall. Wall (0, 0)-(1000, 0) and element
                    // (500, -100)-(500, 100) give 100000 / 200000 = 0.5, hence the point (500, 0).
                    const double t = ((bx1 - ax1) * dby - (by1 - ay1) * dbx) / (dax * dby - day * dbx);
                    px = ax1 + t * dax;
                    py = ay1 + t * day;
                    meet = inA(px, py) && inB(px, py);
                }
                if (!meet) continue;
                // A meeting point within 20 of an end on both axes makes no cut. This also stops a
                // wall from being cut again at the point where it now ends.
                if (std::abs(px - ax1) < 20 && std::abs(py - ay1) < 20) continue;
                if (std::abs(px - ax2) < 20 && std::abs(py - ay2) < 20) continue;
                const int n = PlanElementNext(1, f);
                if (n > PlanElementTable.UBound(3)) break;
                const int16_t rx = base::CInt(px), ry = base::CInt(py);
                P(1, f, n) = rx;
                P(2, f, n) = ry;
                // The old end must be copied before row i is shortened below. In the example, the
                // new row runs from (500, 0) to (1000, 0) and row i keeps (0, 0) to (500, 0).
                for (int k = 3; k <= 8; ++k) P(k, f, n) = P(k, f, i);
                P(9, f, n) = 0;
                PlanElementNext(1, f) = static_cast<int16_t>(n + 1);
                P(3, f, i) = rx;
                P(4, f, i) = ry;
            }
        }
    }
}

}  // namespace design
