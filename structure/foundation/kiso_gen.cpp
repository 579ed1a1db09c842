// Generation of a first foundation plan from floor 1 of the design's plan.
#include "base/numbers.h"
#include "structure/foundation/kiso_table.h"
#include "structure/storage/tables.h"
#include "shared/fitting_code.h"
#include "shared/geometry/box_grid.h"
#include "shared/plan_draw/bay_groups.h"
#include "shared/plan_draw/plan_draw.h"
#include "structure/shell/state.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace structure {

namespace {

int R(double v) { return base::I16(static_cast<int>(std::nearbyint(v))); }
int F(int i, int k) {
    ++FoundationRowsRead;
    return FoundationTable(k, i);
}
int Plan(int field, int i) { return PlanElementTable(field, 1, i); }
int Room(int field, int r) { return RoomTable(field, 1, r); }

struct Opening {
    float x1, y1, x2, y2;
};

// Two footings about 480 long at the ends of an element of 1400 or more.
void EndPieces(int i) {
    const int x1 = Plan(1, i), y1 = Plan(2, i), x2 = Plan(3, i), y2 = Plan(4, i);
    const double L = std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
    if (L < 1400) return;
    const int ox = R((x2 - x1) / L * 480), oy = R((y2 - y1) / L * 480);
    KisoAdd(x1, y1, x1 + ox, y1 + oy, 1);
    KisoAdd(Plan(3, i) - ox, Plan(4, i) - oy, Plan(3, i), Plan(4, i), 1);
}

void Defer(std::vector<Opening>& list, int i) {
    const Opening o{float(Plan(1, i)), float(Plan(2, i)), float(Plan(3, i)), float(Plan(4, i))};
    for (const Opening& e : list)
        if (std::fabs(e.x1 - o.x1) < 50 && std::fabs(e.y1 - o.y1) < 50 && std::fabs(e.x2 - o.x2) < 50 &&
            std::fabs(e.y2 - o.y2) < 50)
            return;
    list.push_back(o);
}

// Whether an opening of kinds 2, 4, 5, 6, 11 with fields 6 and 7 is a
// floor-level doorway: one whose height is set at the floor's level. An
// opening never set is a window until it is (the rule every view draws it
// by), so the footing runs on under it.
bool FloorLevelOpening(int f7) { return !shared::fitting::IsUnsetOpening(f7) && f7 % 1000 <= 1; }

// Whether opening i leaves its middle without a footing of its own: a
// floor-level doorway (end pieces or nothing), an entrance door (nothing)
// or a shutter (a garage's car opening). A window gets a footing along its
// whole length.
bool OpenUnderneath(int i) {
    const int f5 = Plan(5, i), f6 = Plan(6, i), f7 = Plan(7, i);
    if (f5 % 100 == 7) return true;
    return FloorLevelOpening(f7) || (f7 != 0 && f6 % 100 >= 80);
}

// The floor-level doorways of floor 1, each as its two ends: a wall drawn
// through them from corner to corner gets its footing only beside them, as
// if it had been entered in pieces; each doorway then gets what it gets of
// its own. A shutter opens the wall as a doorway does (nothing of its own
// stands under it). A fixed window is never walked through, and parts of bay
// windows are not doorways (a bay fitting no bay window gathers counts as
// its kind): the wall's footing runs on under them.
std::vector<shared::PlanSeg> Doorways(int n, const std::vector<bool>& lone) {
    std::vector<shared::PlanSeg> out;
    for (int i = 1; i <= n - 1; ++i) {
        const int f5 = Plan(5, i);
        const int kind = f5 % 100;
        if (f5 == 0 || ((f5 % 1000) / 100 == 3 && !lone[size_t(i)])) continue;
        if (kind != 2 && kind != 4 && kind != 5 && kind != 7 && kind != 11) continue;
        if (!OpenUnderneath(i)) continue;
        out.push_back({base::I16(Plan(1, i)), base::I16(Plan(2, i)), base::I16(Plan(3, i)), base::I16(Plan(4, i))});
    }
    return out;
}

void PlanElements(std::vector<Opening>& deferred) {
    const int n = PlanElementCount.InBounds(1) ? PlanElementCount(1) : 1;
    // A bay fitting that no bay window gathers is an opening of its kind: a
    // window stands on the strip footing as any window of its kind does.
    const std::vector<bool> lone = shared::LoneBayFittings(std::max(0, n - 1), [](int k, int e) { return Plan(k, e); });
    const shared::FloorOpeningFiling doorways = Doorways(n, lone);  // filed once for the walls
    // An opening sits in a wall when both its ends lie within half the wall's
    // thickness of the wall's line.
    const double band = ModuleSize > 0 ? 10 * shared::HalfWallThickness(ModuleSize, ProjectSettings(8)) : 0;
    for (int i = 1; i <= n - 1; ++i) {
        const int f5 = Plan(5, i);
        if (f5 == 0) continue;
        const int kind = f5 % 100;
        const int hundreds = (f5 % 1000) / 100;
        if (hundreds == 3 && kind != 18 && !lone[size_t(i)]) continue;
        const int x1 = Plan(1, i), y1 = Plan(2, i), x2 = Plan(3, i), y2 = Plan(4, i);
        switch (kind) {
            case 1:
                for (const shared::PlanSeg& p : shared::WallPieces({base::I16(x1), base::I16(y1), base::I16(x2),
                                                                     base::I16(y2)},
                                                                    doorways, band))
                    KisoAdd(p.x1, p.y1, p.x2, p.y2, 1);
                break;
            case 18: KisoAdd(x1, y1, x2, y2, 1); break;
            case 2:
            case 4:
            case 5:
            case 6:
            case 11: {
                const int f6 = Plan(6, i), f7 = Plan(7, i);
                const bool deferredDoor = kind == 2 && f6 / 10000 >= 1;
                if (!FloorLevelOpening(f7)) {
                    if (f7 != 0 && f6 % 100 >= 80) break;
                    if (deferredDoor) Defer(deferred, i);
                    else KisoAdd(x1, y1, x2, y2, 1);
                } else if (!deferredDoor) {
                    EndPieces(i);
                }
                break;
            }
            case 3:
            case 12:
            case 13:
            case 14:
            case 15:
            case 16:
            case 17: KisoAdd(x1, y1, x1, y1, 3); break;
            case 8: EndPieces(i); break;
            default: break;
        }
    }
}

// Whether strip footing i covers (x, y) with its drawn band.
bool OnFootingBand(int i, int x, int y) {
    if (F(i, 5) != 1) return false;
    const int x1 = F(i, 1), y1 = F(i, 2), x2 = F(i, 3), y2 = F(i, 4);
    if (x1 == x2 || y1 == y2)
        return std::min(x1, x2) - 20 <= x && x <= std::max(x1, x2) + 20 && std::min(y1, y2) - 20 <= y &&
               y <= std::max(y1, y2) + 20;
    // An oblique footing: within 20 of its axis, from 20 before its start to 20 beyond its end.
    const double dx = x2 - x1, dy = y2 - y1, L = std::sqrt(dx * dx + dy * dy);
    const double along = ((x - x1) * dx + (y - y1) * dy) / L;
    const double across = std::fabs((x - x1) * dy - (y - y1) * dx) / L;
    return across <= 20 && along >= -20 && along <= L + 20;
}

// The strip footings stored so far, filed by their bands' boxes (20 to
// each side and beyond each end, 29 for an oblique band's corners). The
// generation only adds elements, so each is filed once, when first asked.
class FootingBandGrid {
public:
    explicit FootingBandGrid(bool everyPair) : everyPair_(everyPair) {}

    bool Covers(int x, int y) {
        if (everyPair_) return OnStripFootingBand(x, y);
        for (const int last = FoundationLast() - 1; filed_ < last;) {
            const int i = ++filed_;
            if (F(i, 5) != 1) continue;
            const int x1 = F(i, 1), y1 = F(i, 2), x2 = F(i, 3), y2 = F(i, 4);
            const int m = (x1 == x2 || y1 == y2) ? 20 : 30;
            grid_.Add(std::min(x1, x2) - m, std::min(y1, y2) - m, std::max(x1, x2) + m, std::max(y1, y2) + m, i);
        }
        grid_.Holding(x, y, near_);
        for (int i : near_)
            if (OnFootingBand(i, x, y)) return true;
        return false;
    }

private:
    bool everyPair_;
    int filed_ = 0;
    shared::geometry::BoxGrid grid_{1920};
    std::vector<int> near_;
};

void PostStone(FootingBandGrid& bands, int x, int y) {
    if (!bands.Covers(x, y)) KisoAdd(x, y, x, y, 4);
}

void Rooms(bool everyPair) {
    FootingBandGrid bands(everyPair);
    const int n = RoomCount.InBounds(1) ? RoomCount(1) : 1;
    for (int r = 1; r <= n - 1; ++r) {
        const int type = Room(5, r);
        if (type == 0 || std::abs(type) > 100 || Room(8, r) >= 1000) continue;
        const int x1 = Room(1, r), y1 = Room(2, r), x2 = Room(3, r), y2 = Room(4, r);
        switch (type) {
            case 5:
            case 6:
            case 18:
            case 19: break;
            case 9:
            case 10:
                KisoAdd(x1, y1, x2, y1, 1);
                KisoAdd(x1, y1, x1, y2, 1);
                KisoAdd(x1, y2, x2, y2, 1);
                KisoAdd(x2, y1, x2, y2, 1);
                break;
            default: {
                if (std::abs(x1 - x2) < 500 || std::abs(y1 - y2) < 500) break;
                for (int y = y1;; y += 480) {
                    int x = x1;
                    while (true) {
                        PostStone(bands, x, y);
                        if (x + 480 <= x2) x += 480;
                        else break;
                    }
                    PostStone(bands, x2, y);
                    if (!(y + 480 <= y2)) break;
                }
                break;
            }
        }
    }
}

// The deferred doors added as footings, each end snapped in turn to the end
// of any footing within 49 of where it stands by then. The footings' ends
// are filed by place; after a snap the search goes on from the same footing
// around the end's new place.
void DeferredOpenings(const std::vector<Opening>& deferred, bool everyPair) {
    shared::geometry::BoxGrid ends(480);
    int filed = 0;
    std::vector<int> near;
    const auto snap = [&](int& x, int& y, int j) {
        const int a1 = F(j, 1), b1 = F(j, 2), a2 = F(j, 3), b2 = F(j, 4);
        if (std::abs(a1 - x) < 50 && std::abs(b1 - y) < 50) x = a1, y = b1;
        else if (std::abs(a2 - x) < 50 && std::abs(b2 - y) < 50) x = a2, y = b2;
    };
    const auto isFooting = [](int j) { return F(j, 5) == 1 || F(j, 5) == 2; };
    for (const Opening& o : deferred) {
        int x1 = R(o.x1), y1 = R(o.y1), x2 = R(o.x2), y2 = R(o.y2);
        const int last = FoundationLast() - 1;
        if (everyPair) {
            for (int j = 1; j <= last; ++j) {
                if (!isFooting(j)) continue;
                snap(x1, y1, j);
                snap(x2, y2, j);
            }
        } else {
            for (; filed < last;) {
                const int j = ++filed;
                if (!isFooting(j)) continue;
                ends.Add(F(j, 1), F(j, 2), F(j, 1), F(j, 2), j);
                ends.Add(F(j, 3), F(j, 4), F(j, 3), F(j, 4), j);
            }
            // The two ends never look at each other, so each goes its own way.
            for (int* p : {&x1, &x2}) {
                int& x = *p;
                int& y = p == &x1 ? y1 : y2;
                ends.Meeting(x - 49, y - 49, x + 49, y + 49, near);
                for (std::size_t n = 0; n < near.size(); ++n) {
                    const int j = near[n];
                    if (!isFooting(j)) continue;
                    const int wx = x, wy = y;
                    snap(x, y, j);
                    if (x == wx && y == wy) continue;
                    ends.Meeting(x - 49, y - 49, x + 49, y + 49, near);
                    n = std::size_t(std::upper_bound(near.begin(), near.end(), j) - near.begin()) - 1;
                }
            }
        }
        KisoAdd(x1, y1, x2, y2, 1);
    }
}

bool PointOnFooting(float X1, float Y1, float X2, float Y2, float px, float py) {
    if (std::fabs(X2 - X1) <= 20)
        return std::fabs(X2 - px) <= 20 && (std::fabs(Y1 - py) <= 20 || std::fabs(Y2 - py) <= 20 || (Y1 < py && py < Y2));
    const float s = (Y2 - Y1) / (X2 - X1);
    const float yL = Y1 + (px - X1) * s;
    return std::fabs(yL - py) <= 20 && (std::fabs(X1 - px) <= 20 || std::fabs(X2 - px) <= 20 || (X1 < px && px < X2));
}

// The points (kinds 3 to 7) on a strip footing cleared. The points are
// filed by place; a footing asks for those in the reach of its test, its
// box widened by 20 and, for a slanting one, by its line's rise over the 20
// beyond each end (and a unit for the single-precision working).
void PointsOnFootings(bool everyPair) {
    const int last = FoundationLast() - 1;
    shared::geometry::BoxGrid points(1920);
    for (int j = 1; j <= last && !everyPair; ++j) {
        const int k = F(j, 5);
        if (k >= 3 && k <= 7) points.Add(F(j, 1), F(j, 2), F(j, 1), F(j, 2), j);
    }
    std::vector<int> near, all;
    for (int j = 1; j <= last && everyPair; ++j) all.push_back(j);
    for (int i = 1; i <= last; ++i) {
        if (F(i, 5) != 1) continue;
        const float X1 = F(i, 1), Y1 = F(i, 2), X2 = F(i, 3), Y2 = F(i, 4);
        if (!everyPair) {
            const double xlo = std::min(X1, X2) - 21, xhi = std::max(X1, X2) + 21;
            double ylo = std::min(Y1, Y2) - 21, yhi = std::max(Y1, Y2) + 21;
            if (std::fabs(X2 - X1) > 20) {
                const double s = (double(Y2) - Y1) / (double(X2) - X1);
                const double ya = Y1 + (xlo - X1) * s, yb = Y1 + (xhi - X1) * s;
                const double slack = 22 + 1e-4 * (std::fabs(ya) + std::fabs(yb));
                ylo = std::min({ylo, ya - slack, yb - slack});
                yhi = std::max({yhi, ya + slack, yb + slack});
            }
            points.Meeting(xlo, ylo, xhi, yhi, near);
        }
        for (int j : everyPair ? all : near) {
            const int k = F(j, 5);
            if (k < 3 || k > 7) continue;
            if (PointOnFooting(X1, Y1, X2, Y2, float(F(j, 1)), float(F(j, 2)))) FoundationTable(5, j) = 0;
        }
    }
}

}  // namespace

bool OnStripFootingBand(int x, int y) {
    for (int i = 1; i <= FoundationLast() - 1; ++i)
        if (OnFootingBand(i, x, y)) return true;
    return false;
}

void KisoGen(bool everyPair) {
    // One entry per plan element at most, so the list cannot overrun.
    std::vector<Opening> deferred;
    PlanElements(deferred);
    Rooms(everyPair);
    DeferredOpenings(deferred, everyPair);
    PointsOnFootings(everyPair);
    KisoPack(everyPair);
}

}  // namespace structure
