/*
 * Does the shared arithmetic of the structural drawings: dimension figures, character positions,
 * segment hit tests and the collinear test. The functions keep no state and draw nothing, so their
 * order of calls is free. A figure goes from DimensionValueMm through DimensionFigureFields into
 * storage and comes back through DimensionFigureValue.
 */
#include "structure/common/drafting.h"

#include "base/sjis.h"

#include <cmath>
#include <cstdlib>

namespace structure {

// With module 910 a length of 4800 gives 100 * 455 / 10 = 4550.
long long DimensionValueMm(int lengthTenths, int moduleSize) {
    return static_cast<long long>(std::floor(lengthTenths / 48.0 * (moduleSize / 2.0) / 10.0));
}

// Value 4553 with direction 2 becomes 23 and 455; reading back drops the 2 and gives 455 * 10 + 3.
std::pair<int, int> DimensionFigureFields(int direction, long long value) {
    return {static_cast<int>(direction * 10 + value % 10), static_cast<int>(value / 10)};
}

long long DimensionFigureValue(int field3, int field4) { return static_cast<long long>(field4) * 10 + field3 % 10; }

std::vector<TextCharacter> TextCharacters(const QString& text, int x, bool wideDoubleByte) {
    std::vector<TextCharacter> out;
    for (const QChar ch : text) {
        // A blank is skipped before x moves, so it takes no width.
        if (ch == QLatin1Char(' ') || ch == QChar(0x3000)) continue;
        const int code = base::SjisCode(QString(ch));
        out.push_back({x, code});
        const int w = (wideDoubleByte ? (code < 0 || code > 255) : code > 255) ? 1 : 2;
        x = static_cast<int>(std::nearbyint(x + 300.0 / w));
    }
    return out;
}

bool SegmentPointHit(int x1, int y1, int x2, int y2, int px, int py, int endTolerance, int lineTolerance) {
    if (!(px + endTolerance >= x1 && x2 >= px - endTolerance)) return false;
    if (x1 != x2 && y1 != y2) {
        if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
            // From (0, 0) to (100, 200), a point at y 100 is compared with x 50.
            const double xc = x1 + static_cast<double>(x2 - x1) / std::abs(y2 - y1) * std::abs(py - y1);
            return std::fabs(px - xc) < lineTolerance;
        }
        const double yc = y1 + static_cast<double>(y2 - y1) / std::abs(x2 - x1) * std::abs(px - x1);
        return std::fabs(py - yc) < lineTolerance;
    }
    return py + endTolerance >= y1 && y2 >= py - endTolerance;
}

bool SegmentInsideWindow(int x1, int y1, int x2, int y2, int bx1, int by1, int bx2, int by2) {
    // One x test per side is enough because x1 <= x2; y may run either way, so both ends are
    // tested.
    return x1 >= bx1 && x2 <= bx2 && by1 <= y1 && y1 <= by2 && by1 <= y2 && y2 <= by2;
}

namespace {
// a * b - c * d formed in double, stored as a single.
float Diff(double a, double b, double c, double d) { return static_cast<float>(a * b - c * d); }
}  // namespace

// Each line is held as a * x - b * y = c. (0,0)-(10,0) and (20,0)-(30,0) give only zeros and pass
// despite the gap; with the second at y 5, e1 is -500.
bool CollinearPair(float X1, float Y1, float X2, float Y2, int x1, int y1, int x2, int y2, float tolerance) {
    const float a1 = Y2 - Y1, b1 = X2 - X1;
    const float a2 = static_cast<float>(y2 - y1), b2 = static_cast<float>(x2 - x1);
    const float c1 = Diff(a1, X1, b1, Y1);
    const float c2 = Diff(a2, x1, b2, y1);
    const float det = Diff(b1, a2, a1, b2);
    if (std::fabs(det) > tolerance) return false;
    const float e1 = Diff(b1, c2, b2, c1);
    const float e2 = Diff(a1, c2, a2, c1);
    return !(std::fabs(e1) > tolerance || std::fabs(e2) > tolerance);
}

}  // namespace structure
