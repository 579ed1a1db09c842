/*
 * Computes symbol geometry on rows of 16-bit tenths, with row 0 as the frame that gives size and
 * origin. Plan rows go through RebasePlanRows and TurnPlanRows; the size that comes back feeds
 * SymbolFootprint, the footprint feeds InsertionOrigin, and PlacedElements shifts the rows to that
 * origin. Annotation rows have their own scaling, re-base and turn, because an arc holds angles
 * where a line holds its second point. Scaling, re-basing and turning change the list in place.
 */
#include "design/symbols/symbol_turn.h"

#include "base/numbers.h"

#include <cmath>
#include <utility>

namespace design::symbols {

namespace {

int16_t I(long long v) { return base::I16(v); }

bool IsHandedKind(int kindWord) {
    const int k = kindWord % 100;
    return k == 4 || k == 5 || k == 11;
}

FrameSize SizeOf(const Row& frame) {
    return {base::CInt((double(frame[2]) - frame[0]) / 10.0), base::CInt((double(frame[3]) - frame[1]) / 10.0)};
}

// Both results are worked out before either is stored, as each needs the old x and y. At 90
// degrees (c = 0, s = 1) the point (480, 0) goes to (0, -480).
void TurnPoint(int16_t& x, int16_t& y, int c, int s) {
    const int16_t nx = I(static_cast<long long>(x) * c + static_cast<long long>(y) * s);
    const int16_t ny = I(static_cast<long long>(y) * c - static_cast<long long>(x) * s);
    x = nx;
    y = ny;
}

// Rule P: the point order of a turned row.
void OrderRow(Row& r) {
    if (r[4] % 100 == 2) return;
    // The left end comes first, and on a vertical line the upper one. A wall (0, 0)-(480, 0)
    // turned by 90 degrees arrives as (0, 0)-(0, -480) and leaves as (0, -480)-(0, 0). The hand
    // digits depend on which end is first, so they flip with the swap.
    if (r[0] > r[2]) {
        std::swap(r[0], r[2]);
        std::swap(r[1], r[3]);
        if (IsHandedKind(r[4])) r[5] = I(FlipHand(r[5]));
    } else if (r[0] == r[2] && r[1] > r[3]) {
        std::swap(r[1], r[3]);
        if (IsHandedKind(r[4])) r[5] = I(FlipHand(r[5]));
    }
}

}  // namespace

bool IsColumnKind(int kindWord) {
    const int k = kindWord % 100;
    return k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17);
}

// The ten-thousands digit changes between 0 and 1 but a 2 stays, the thousands digit changes
// between 0 and 1, and the lower three are kept: 0 becomes 11000, 20005 becomes 21005.
int FlipHand(int p) {
    int t = p / 10000;
    if (t != 2) t = 1 - t;
    const int u = 1 - (p / 1000) % 10;
    return t * 10000 + u * 1000 + p % 1000;
}

FrameSize RebasePlanRows(Rows& rows) {
    if (rows.empty()) return {};
    const int ox = rows[0][0], oy = rows[0][1];
    const FrameSize size = SizeOf(rows[0]);
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        r[0] = I(r[0] - ox);
        r[1] = I(r[1] - oy);
        if (i == 0 || !IsColumnKind(r[4])) {
            r[2] = I(r[2] - ox);
            r[3] = I(r[3] - oy);
        }
    }
    return size;
}

FrameSize TurnPlanRows(Rows& rows, int degrees) {
    if (rows.empty()) return {};
    // No ordering or re-basing happens on this path, so the rows must already stand on their
    // frame.
    if (degrees == 0) return SizeOf(rows[0]);
    const double rad = degrees * 3.14159 / 180.0;
    // Rounding makes both exactly 0, 1 or -1 at quarter turns, so the shortened pi shifts no
    // coordinate.
    const int c = base::CInt(std::cos(rad));
    const int s = base::CInt(std::sin(rad));
    Row& frame = rows[0];
    TurnPoint(frame[0], frame[1], c, s);
    TurnPoint(frame[2], frame[3], c, s);
    OrderRow(frame);
    // OrderRow compares y only when the x values are equal, so the frame may still run upwards:
    // 480 x 240 turned by 90 degrees gives (0, 0)-(240, -480). Exchanging the y values alone makes
    // it (0, -480)-(240, 0), upper left to lower right.
    if (frame[1] > frame[3]) std::swap(frame[1], frame[3]);
    const int ox = frame[0], oy = frame[1];
    const FrameSize size = SizeOf(frame);
    frame[0] = I(frame[0] - ox);
    frame[1] = I(frame[1] - oy);
    frame[2] = I(frame[2] - ox);
    frame[3] = I(frame[3] - oy);
    for (size_t i = 1; i < rows.size(); ++i) {
        Row& r = rows[i];
        TurnPoint(r[0], r[1], c, s);
        const bool column = IsColumnKind(r[4]);
        if (!column) {
            TurnPoint(r[2], r[3], c, s);
            OrderRow(r);
        }
        r[0] = I(r[0] - ox);
        r[1] = I(r[1] - oy);
        if (!column) {
            r[2] = I(r[2] - ox);
            r[3] = I(r[3] - oy);
        }
    }
    return size;
}

// ---- annotation symbols ---------------------------------------------------------

void ScaleAnnotationRows(Rows& rows, int moduleSize) {
    if (rows.empty() || moduleSize == 0) return;
    const double f = (2000.0 / moduleSize) * (48.0 / 50.0);
    const Row& frame = rows[0];
    const double cx = base::CInt((double(frame[0]) + frame[3]) / 2.0);
    const double cy = base::CInt((double(frame[1]) + frame[4]) / 2.0);
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        r[0] = base::CInt(cx + (r[0] - cx) * f);
        r[1] = base::CInt(cy + (r[1] - cy) * f);
        // Above 4 the row is an arc: value 3 is its radius, and values 4 and 5 describe its
        // angles, which scaling must leave alone. The frame is scaled as two points whatever its
        // value 7.
        if (i > 0 && r[6] > 4) {
            r[2] = base::CInt(r[2] * f);
        } else {
            r[3] = base::CInt(cx + (r[3] - cx) * f);
            r[4] = base::CInt(cy + (r[4] - cy) * f);
        }
    }
}

FrameSize RebaseAnnotationRows(Rows& rows) {
    if (rows.empty()) return {};
    const int ox = rows[0][0], oy = rows[0][1];
    const FrameSize size{base::CInt((double(rows[0][3]) - ox) / 10.0), base::CInt((double(rows[0][4]) - oy) / 10.0)};
    for (Row& r : rows) {
        r[0] = I(r[0] - ox);
        r[1] = I(r[1] - oy);
        if (r[6] <= 4) {
            r[3] = I(r[3] - ox);
            r[4] = I(r[4] - oy);
        }
    }
    return size;
}

namespace {

// A two-point annotation element turned, ends ordered.
void TurnTwoPoint(Row& r, int c, int s) {
    TurnPoint(r[0], r[1], c, s);
    TurnPoint(r[3], r[4], c, s);
    if (r[0] > r[3]) {
        std::swap(r[0], r[3]);
        std::swap(r[1], r[4]);
        // Values 3 and 6 belong to the two ends and move with them.
        std::swap(r[2], r[5]);
    } else if (r[0] == r[3] && r[1] > r[4]) {
        std::swap(r[1], r[4]);
        std::swap(r[2], r[5]);
    }
}

}  // namespace

FrameSize QuarterTurnAnnotationRows(Rows& rows) { return TurnAnnotationRows(rows, 90); }

FrameSize TurnAnnotationRows(Rows& rows, int degrees) {
    if (rows.empty()) return {};
    // Zero degrees has no shortcut here: the points stay, but ends are still ordered and rows
    // re-based.
    const int s = base::CInt(std::sin(degrees * 0.017453277));
    const int c = base::CInt(std::cos(degrees * 0.017453277));
    Row& frame = rows[0];
    TurnTwoPoint(frame, c, s);
    if (frame[1] > frame[4]) {
        std::swap(frame[1], frame[4]);
        std::swap(frame[2], frame[5]);
    }
    const int ox = frame[0], oy = frame[1];
    const FrameSize size{base::CInt((double(frame[3]) - ox) / 10.0), base::CInt((double(frame[4]) - oy) / 10.0)};
    frame[0] = I(frame[0] - ox);
    frame[1] = I(frame[1] - oy);
    frame[3] = I(frame[3] - ox);
    frame[4] = I(frame[4] - oy);
    for (size_t i = 1; i < rows.size(); ++i) {
        Row& r = rows[i];
        if (r[6] > 4) {
            TurnPoint(r[0], r[1], c, s);
            r[0] = I(r[0] - ox);
            r[1] = I(r[1] - oy);
            if (r[4] % 10 != 4) {
                const auto t = shared::symlib::TurnArc(r[3], r[4], degrees);
                r[3] = t.start;
                r[4] = t.endCode;
            }
        } else {
            TurnTwoPoint(r, c, s);
            r[0] = I(r[0] - ox);
            r[1] = I(r[1] - oy);
            r[3] = I(r[3] - ox);
            r[4] = I(r[4] - oy);
        }
    }
    return size;
}

// ---- placement ---------------------------------------------------------------------

Footprint SymbolFootprint(FrameSize size, int degrees) {
    Footprint f;
    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    // The first pair reaches left of and above the cursor, the second right of and below it. The
    // cursor thus stays on one corner of the symbol, the lower left when unturned; 90 degrees
    // brings that corner to the lower right, so the symbol lies left and above.
    switch (degrees) {
        case 90: f.x1 = w; f.y1 = h; break;
        case 180: f.x1 = w; f.y2 = h; break;
        case 270: f.x2 = w; f.y2 = h; break;
        default: f.x2 = w; f.y1 = h; break;
    }
    return f;
}

Origin InsertionOrigin(float x, float y, const Footprint& fp, int degrees) {
    auto r10 = [](double v) { return static_cast<int>(base::I16(static_cast<long long>(base::CInt(v)) * 10)); };
    // The origin is the upper left corner of the turned symbol. At 90 degrees a click at (100,
    // 200) with a 24 x 48 footprint gives (76, 152), returned as (760, 1520).
    switch (degrees) {
        case 90: return {r10(double(x) - fp.x1), r10(double(y) - fp.y1)};
        case 180: return {r10(double(x) - fp.x1), r10(y)};
        case 270: return {r10(x), r10(y)};
        default: return {r10(x), r10(double(y) - fp.y1)};
    }
}

int RotationOf(const QString& caption) {
    const double v = base::Val(caption);
    if (v < 0 || v > 270) return 0;
    return base::CInt(v);
}

std::vector<PlacedElement> PlacedElements(const Rows& rows, Origin o, int symbolNumber, bool wooden) {
    std::vector<PlacedElement> out;
    auto at = [&](int base, int v) { return I(static_cast<long long>(base) + v); };
    // Starts after the frame, which is not stored, so a symbol with only a frame gives an empty
    // list.
    for (size_t i = 1; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const int kind = r[4] % 100;
        PlacedElement e;
        e.f[0] = at(o.x, r[0]);
        e.f[1] = at(o.y, r[1]);
        if (kind == 19) {
            e.annotation = true;
            e.f[2] = at(o.x, r[2]);
            e.f[3] = at(o.y, r[3]);
            e.f[4] = 1;
            out.push_back(e);
            continue;
        }
        const bool column = IsColumnKind(r[4]);
        e.f[2] = column ? int16_t{0} : at(o.x, r[2]);
        e.f[3] = column ? int16_t{0} : at(o.y, r[3]);
        e.f[4] = r[4];
        e.f[5] = r[5];
        e.f[6] = 0;
        e.f[8] = static_cast<int16_t>(i == 1 ? symbolNumber : 999);
        e.hasField9 = true;
        out.push_back(e);
        // Three digits are compared, so kind words 1 and 1001 get end columns but 101 does not.
        // The columns keep the higher digits: 1001 gives 1003.
        if (r[4] % 1000 == 1 && wooden) {
            for (int end = 0; end < 2; ++end) {
                PlacedElement c;
                c.f[0] = at(o.x, r[end * 2]);
                c.f[1] = at(o.y, r[end * 2 + 1]);
                c.f[4] = I((r[4] / 10) * 10 + 3);
                c.f[5] = r[5];
                out.push_back(c);
            }
        }
    }
    return out;
}

}  // namespace design::symbols
