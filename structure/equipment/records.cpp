/*
 * Builds equipment rows from picked points and tests whether a click or window hits them. A record
 * uses indexes 1 to 5, matching the table fields, with the kind last; index 0 is unused. The kind
 * decides how the other fields are read, so the builders and both hit tests must agree on its
 * ranges. Nothing here touches shared state: the plan and module size come in as arguments.
 */
#include "structure/equipment/records.h"

#include "base/numbers.h"
#include "structure/common/drafting.h"
#include "shared/three_point_arc/three_point_arc.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace structure {

namespace {
int R(double v) { return static_cast<int>(std::nearbyint(v)); }
// From 1000 up, a last digit of 5 marks an arc and any other a circle: 1235 is an arc, 1000 a
// circle.
bool IsArc(int kind) { return kind >= 1000 && kind % 10 == 5; }
bool IsCircle(int kind) { return kind >= 1000 && kind % 10 != 5; }
}  // namespace

// The larger distance picks the axis, a tie going to y. From (100, 100) to (160, 130), 60 beats 30
// and x grows, giving 2. Two equal points give 1.
int WallSide(int wx, int wy, double x2, double y2) {
    const int dx = R(std::fabs(wx - x2)), dy = R(std::fabs(wy - y2));
    if (dx > dy) return x2 < wx ? 4 : 2;
    return wy < y2 ? 3 : 1;
}

// Puts the end with the smaller x first, or the smaller y on a vertical line. A slanted line swaps
// whole points, so its slope is kept.
void OrderSegment(int& xa, int& ya, int& xb, int& yb) {
    if (ya == yb && xa > xb) std::swap(xa, xb);
    if (xa == xb && ya > yb) std::swap(ya, yb);
    if (xa != xb && ya != yb && xa > xb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
}

EquipmentRecord DimensionFigure(int x, int y, int direction, long long value) {
    // Only the last five digits are kept: 123456 becomes 23456.
    const auto [f3, f4] = DimensionFigureFields(direction, value % 100000);
    return {0, x, y, f3, f4, 17};
}

std::vector<EquipmentRecord> DimensionLineRecords(double x1, double y1, double x2, double y2, int xe, int ye,
                                                  int moduleSize) {
    int ax = R(x1), ay = R(y1), bx = R(x2), by = R(y2);
    OrderSegment(ax, ay, bx, by);
    // Checked after rounding, so ends less than a tenth apart can still count as level. A slanted
    // line gives no records, and the caller beeps.
    if (ax != bx && ay != by) return {};
    const bool level = ax != bx;
    const int length = level ? bx - ax : by - ay;
    if (length < 1) return {};
    std::vector<EquipmentRecord> out;
    auto segment = [&](int xa, int ya, int xb, int yb) {
        OrderSegment(xa, ya, xb, yb);
        out.push_back({0, xa, ya, xb, yb, 18});
    };
    segment(ax, ay, bx, by);
    // Extension lines run from both ends to the third point. For a line from (1000, 500) to (3000,
    // 500) with ye at 800, they go down x 1000 and x 3000 between 500 and 800, and the figure
    // stands at (2000, 500).
    if (level) {
        segment(ax, ay, ax, ye);
        segment(bx, ay, bx, ye);
    } else {
        segment(ax, ay, xe, ay);
        segment(ax, by, xe, by);
    }
    const long long value = DimensionValueMm(length, moduleSize);
    if (level)
        out.push_back(DimensionFigure(R((ax + bx) / 2.0), ay, 2, value));
    else
        out.push_back(DimensionFigure(ax, R((ay + by) / 2.0), 1, value));
    return out;
}

std::vector<EquipmentRecord> TextRecords(const QString& text, int x, int y) {
    std::vector<EquipmentRecord> out;
    for (const TextCharacter& c : TextCharacters(text, x)) out.push_back({0, c.x, y, 0, c.code, 16});
    return out;
}

bool PointHit(EquipmentPlan plan, const EquipmentRecord& r, int px, int py) {
    const int k = r[5];
    if (k == 0) return false;
    const int x = r[1], y = r[2];
    const bool electrical = plan == EquipmentPlan::Electrical;
    if (k == 15 || k == 16) return x <= px && px <= x + 160 && y - 160 <= py && py <= y;
    if (k == 17) {
        if (r[3] / 10 == 1) return x - 140 <= px && px <= x + 70 && y - 100 < py && py < y + 100;
        return x - 100 < px && px < x + 100 && y - 70 <= py && py <= y;
    }
    if ((electrical && k >= 1 && k <= 9) || (!electrical && k >= 1 && k <= 4))
        return std::abs(px - x) < 40 && std::abs(py - y) < 40;
    // Takes the remaining kinds below 1000 as lines, so the text and figure tests above must come
    // first.
    if (k >= (electrical ? 10 : 5) && k <= 999) {
        return SegmentPointHit(r[1], r[2], r[3], r[4], px, py, 8, 20);
    }
    if (IsArc(k)) {
        const shared::Chord c = shared::ArcChord(r[1], r[2], r[3], r[4], k);
        if (!(c.xa - 10 <= px && px <= c.xb + 10)) return false;
        // An arc is hit along its chord, not its curve. For a chord from (100, 100) to (200, 300),
        // a click at x 150 compares with y 200. The width check also keeps the division away from
        // zero.
        if (std::abs(c.xb - c.xa) > 30 && std::abs(c.yb - c.ya) > 30) {
            const double yp = c.ya + static_cast<double>(c.yb - c.ya) * std::abs(px - c.xa) / std::abs(c.xb - c.xa);
            return std::fabs(py - yp) < 40;
        }
        return c.ya <= py && py <= c.yb;
    }
    if (IsCircle(k)) {
        const double d = std::hypot(static_cast<double>(px - x), static_cast<double>(py - y));
        // Only the outline counts: with radius 300, a click 280 to 320 from the centre hits.
        return std::fabs(d - r[3]) <= 20;
    }
    return false;
}

// Lines, arcs and circles must lie wholly inside the window, while point symbols need only their
// position inside. The caller passes the smaller corner first.
bool WindowHit(EquipmentPlan plan, const EquipmentRecord& r, int x1, int y1, int x2, int y2) {
    const int k = r[5];
    if (k == 0) return false;
    const int x = r[1], y = r[2];
    const bool electrical = plan == EquipmentPlan::Electrical;
    const bool point = electrical ? (k >= 1 && k <= 11) : ((k >= 1 && k <= 5) || k == 10 || k == 11);
    if (point) return x1 <= x && x <= x2 && y1 <= y && y <= y2;
    if (k == 15 || k == 16) return x1 <= x && x + 150 <= x2 && y1 <= y - 150 && y <= y2;
    if (k == 17) {
        if (r[3] / 10 == 1) return x1 <= x && x + 7 <= x2 && y1 <= y - 10 && y + 10 <= y2;
        return x1 <= x - 10 && x + 10 <= x2 && y1 <= y && y + 7 <= y2;
    }
    auto segmentInside = [&](int xa, int ya, int xb, int yb) {
        return SegmentInsideWindow(xa, ya, xb, yb, x1, y1, x2, y2);
    };
    const bool segment = (k >= 12 && k <= 14) || (k >= 18 && k <= 20) || (!electrical && k >= 6 && k <= 9);
    if (segment) return segmentInside(r[1], r[2], r[3], r[4]);
    if (IsArc(k)) {
        const shared::Chord c = shared::ArcChord(r[1], r[2], r[3], r[4], k);
        return segmentInside(c.xa, c.ya, c.xb, c.yb);
    }
    if (IsCircle(k)) {
        const int rr = r[3];
        return x1 <= x - rr && x + rr <= x2 && y1 <= y - rr && y + rr <= y2;
    }
    return false;
}

int PipeLengthTenths(const EquipmentRecord& r, int moduleSize) {
    const double dx = r[3] - r[1], dy = r[4] - r[2];
    const double d = static_cast<double>(R(std::sqrt(dx * dx + dy * dy)));
    // At module size 1000 a metre is 480 / 0.5 = 960 drawing tenths, so a pipe 1440 long gives 15,
    // or 1.5 metres.
    return R(d / (480.0 / (moduleSize / 2000.0)) * 10.0);
}

}  // namespace structure
