/*
 * Computes the element lists of the drawing commands from plain numbers, without touching tables,
 * windows or shared state. Stored lines are built by KigoLineElem, which gives them one end order,
 * and coordinates are narrowed through S16, which raises an error instead of wrapping. HatchStep
 * supplies the step for HatchElems, TextFits guards TextElems, and DimensionValue supplies the
 * number that FigureElem packs. Because a list is complete before it is returned, an error on the
 * way leaves the caller with nothing to store.
 */
#include "design/annotation/kigo_rules.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace design {

namespace {

// Range-checked narrowing: 40000 raises error 6 rather than turning into -25536.
int16_t S16(long long v) { return base::I16(v); }

}  // namespace

MarkElem KigoLineElem(int x1, int y1, int x2, int y2, int kind) {
    // Whole ends are exchanged, so y may still fall along the line: (50, 10)-(20, 90) becomes (20,
    // 90)-(50, 10).
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {S16(x1), S16(y1), S16(x2), S16(y2), S16(kind)};
}

KigoSymbolElem KigoAdd7Elem(int e1, int e2, int e3, int e4, int kind, int e6, int e7) {
    if (e1 > e3) {
        std::swap(e1, e3);
        std::swap(e2, e4);
        std::swap(e6, e7);
    } else if (e1 == e3 && e2 > e4) {
        // The x values are equal here, so only the y values and the two end values need
        // exchanging.
        std::swap(e2, e4);
        std::swap(e6, e7);
    }
    // Ordering by x can leave a rectangle's y values falling: corners (10, 80) and (40, 20) become
    // (10, 20) and (40, 80), and fields 6 and 7 change places once more.
    if (kind == 14 && e2 > e4) {
        std::swap(e2, e4);
        std::swap(e6, e7);
    }
    KigoSymbolElem out;
    out.f = {S16(e1), S16(e2), S16(e3), S16(e4), S16(kind), S16(e6), S16(e7), 0};
    return out;
}

MarkElem KigoCircleElem(int x, int y, int r) { return {S16(x), S16(y), S16(r), 0, 7284}; }

std::vector<MarkElem> RectangleElems(int xa, int ya, int xb, int yb) {
    // Sorting first makes the order of the sides independent of how the box was picked. A flat box
    // still gives four elements, two of them of zero length.
    const int x1 = std::min(xa, xb), x2 = std::max(xa, xb), y1 = std::min(ya, yb), y2 = std::max(ya, yb);
    return {KigoLineElem(x1, y1, x2, y1, 1), KigoLineElem(x1, y2, x2, y2, 1), KigoLineElem(x1, y1, x1, y2, 1),
            KigoLineElem(x2, y1, x2, y2, 1)};
}

int HatchStep(double pitchMm, int moduleMm, bool diagonal) {
    // A floating-point division by zero would give infinity, so the division error is raised
    // explicitly.
    if (moduleMm == 0) throw base::RunError(11);
    // Pitch 100 with module 910 gives 105.49, so 105.
    int s = base::CInt(pitchMm * 10 / moduleMm * 96);
    // Diagonal lines are stepped along a horizontal edge, and at 45 degrees a horizontal step of S
    // x sqrt 2 leaves S between the lines: 105 becomes 148.
    if (diagonal) s = base::CInt(s * std::sqrt(2.0));
    return s;
}

std::vector<MarkElem> HatchElems(int tool, int xa, int ya, int xb, int yb, int S) {
    const int X1 = std::min(xa, xb), X2 = std::max(xa, xb), Y1 = std::min(ya, yb), Y2 = std::max(ya, yb);
    std::vector<MarkElem> out;
    // A step below 1 would never leave the box.
    if (S < 1) return out;
    // A 45 degree line crossing the full height of the box moves sideways by this same amount.
    const int H = S16(static_cast<long long>(Y2) - Y1);
    for (int i = 1;; i = S16(static_cast<long long>(i) + 1)) {
        const int off = S16(static_cast<long long>(S) * i);
        if (tool == 6) {
            const int y = S16(static_cast<long long>(Y1) + off);
            // Lines start one step inside the box and stop once no more than one step remains:
            // from 0 to 500 at step 100 they lie at 100, 200 and 300.
            if (y >= S16(static_cast<long long>(Y2) - S)) break;
            out.push_back(KigoLineElem(X1, y, X2, y, 1));
        } else if (tool == 7) {
            const int x = S16(static_cast<long long>(X1) + off);
            if (x >= S16(static_cast<long long>(X2) - S)) break;
            out.push_back(KigoLineElem(x, Y1, x, Y2, 1));
        } else if (tool == 8 || tool == 9) {
            // 8 rises to the right (A on the upper edge), 9 falls (A on the lower edge).
            const bool rising = tool == 8;
            const int ax0 = S16(static_cast<long long>(X1) + off);
            int ax = ax0, ay = rising ? Y1 : Y2;
            int bx = S16(static_cast<long long>(ax) - H), by = rising ? Y2 : Y1;
            // The end lies left of the box, so it slides up or down the left edge. In a box 300
            // wide and 100 high at step 50, the first rising line runs from (50, 0) to (0, 50)
            // instead of to (-50, 100).
            if (bx < X1) {
                bx = X1;
                by = rising ? S16(static_cast<long long>(Y1) + (ax0 - X1)) : S16(static_cast<long long>(Y2) - (ax0 - X1));
            }
            // This must follow the left clipping, since it measures from the final B. In a box 100
            // wide and 300 high, an offset of 150 first gives B = (0, 150) and then A = (100, 50).
            if (ax > X2) {
                ax = X2;
                ay = rising ? S16(static_cast<long long>(by) - (X2 - bx)) : S16(static_cast<long long>(by) + (X2 - bx));
            }
            if (bx >= X2) break;
            out.push_back(KigoLineElem(ax, ay, bx, by, 1));
        } else {
            // The loop has no end condition of its own, so an unknown tool has to leave it here.
            break;
        }
    }
    return out;
}

bool TextFits(const QString& text) {
    for (QChar ch : text) {
        // A character outside the 16-bit range arrives as two surrogates, and neither has a code
        // of its own.
        if (ch.isSurrogate()) return false;
        // Blanks need no code because TextElems stores no element for them.
        if (ch == u' ' || ch == u'\u3000') continue;
        if (!base::FitsSjis(QString(ch)) || base::SjisCode(QString(ch)) == 0) return false;
    }
    return true;
}

std::vector<MarkElem> TextElems(int x, int y, const QString& text) {
    std::vector<MarkElem> out;
    if (!TextFits(text)) return out;
    for (QChar ch : text) {
        // A blank stores nothing but takes its place, so a typed gap stays.
        if (ch != u' ' && ch != u'\u3000') out.push_back({S16(x), S16(y), 0, base::SjisCode(QString(ch)), 9});
        x = S16(static_cast<long long>(x) + KigoTextPitch);
    }
    return out;
}

int DimensionValue(int ld, int moduleMm) {
    // With module 910, 960 plan units give 960 / 48 x 455 / 10 = 910 mm, so 960 units are one
    // module, the same scale as in HatchStep.
    return static_cast<int>(std::floor(ld / 48.0 * (moduleMm / 2.0) / 10));
}

MarkElem FigureElem(int x, int y, int direction, int value) {
    // The last digit travels with the direction so that five digits fit 16-bit fields: 1234
    // horizontal is stored as 24 and 123, and 99999 needs only 9999 in field 4.
    return {S16(x), S16(y), S16(static_cast<long long>(direction) * 10 + value % 10), S16(value / 10), 10};
}

std::vector<MarkElem> DimensionElems(int x1, int y1, int x2, int y2, int ex, int ey, int moduleMm) {
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const bool vertical = x1 == x2;
    // Only an exactly equal x counts as vertical; any other line is measured by its horizontal
    // span, so (0, 0)-(300, 400) has length 300.
    const int ld = vertical ? y2 - y1 : x2 - x1;
    std::vector<MarkElem> out{KigoCircleElem(x1, y1, 20), KigoCircleElem(x2, y2, 20), KigoLineElem(x1, y1, x2, y2, 4)};
    int fx, fy;
    if (vertical) {
        out.push_back(KigoLineElem(x1, y1, ex, y1, 4));
        out.push_back(KigoLineElem(x1, y2, ex, y2, 4));
        fx = x1;
        fy = base::CInt((static_cast<double>(y1) + y2) / 2);
    } else {
        out.push_back(KigoLineElem(x1, y1, x1, ey, 4));
        out.push_back(KigoLineElem(x2, y1, x2, ey, 4));
        fx = base::CInt((static_cast<double>(x1) + x2) / 2);
        fy = y1;
    }
    out.push_back(FigureElem(fx, fy, vertical ? 1 : 2, DimensionValue(ld, moduleMm)));
    return out;
}

// Equal distances count as vertical.
int FigureDirection(int x1, int y1, int x2, int y2) { return std::abs(x2 - x1) > std::abs(y2 - y1) ? 2 : 1; }

QString KigoPrompt(int tool, int style, int step) {
    // Steps below 1 share the first wording and steps above 1 the third, so no step is left
    // without a text.
    auto by = [&](const char* s0, const char* s1, const char* s2) {
        return QString::fromUtf8(step <= 0 ? s0 : (step == 1 ? s1 : s2));
    };
    QString first, piece;
    switch (tool) {
        case 0: case 1: case 2: first = QStringLiteral("線の"); piece = by("始点", "終点", "終点"); break;
        case 3: first = QStringLiteral("四角の対角の"); piece = by("始点", "終点", "終点"); break;
        case 4: first = QStringLiteral("円の"); piece = by("中心点", "外周点", "外周点"); break;
        case 5: first = QStringLiteral("円弧の"); piece = by("始点", "終点", "中間点"); break;
        case 6: case 7: case 8: case 9:
            first = QStringLiteral("ハッチングする矩形の");
            piece = by("始点", "終点", "終点");
            break;
        case 10: first = QStringLiteral("文字を表示する位置の左下端"); break;
        case 11: piece = by("寸法線の始点", "寸法線の終点", "引出線を延ばす位置"); break;
        case 12: first = QStringLiteral("寸法を表示する"); piece = by("位置の中心の下端", "方向", "方向"); break;
        case 13: first = QStringLiteral("削除する記号"); break;
        case 14: case 18: first = QStringLiteral("削除する領域の対角の"); piece = by("始点", "終点", "終点"); break;
        case 16: first = QStringLiteral("切り取りする領域の対角の"); piece = by("始点", "終点", "終点"); break;
        case 17:
            first = QStringLiteral("CGパネルの");
            if (style == 0) piece = by("始点", "終点", "終点");
            else if (style == 5) piece = by("配置位置", "配置位置", "配置位置");
            else piece = by("幅の１点目", "幅の２点目", "終点");
            break;
        default: break;
    }
    const QString text = first + piece;
    // A tool without wording gets an empty prompt, not the bare ending of the sentence.
    return text.isEmpty() ? QString() : text + QStringLiteral("を指示してください。");
}

}  // namespace design
