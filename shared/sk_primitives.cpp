#include "shared/sk_primitives.h"

#include <cmath>

#include "base/numbers.h"
#include "base/sjis.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

#include <algorithm>
#include "shared/digit_draw.h"

namespace shared {

namespace {

inline float D10(double v) { return static_cast<float>(v / 10.0); }

void Styled(platform::Canvas& cv, int style, double x1, double y1, double x2, double y2, int c) {
    const platform::Color color = platform::QBColor(c);
    cv.SetDrawStyle(style);
    cv.Line(D10(x1), D10(y1), D10(x2), D10(y2), color);
    cv.SetDrawStyle(platform::draw_style::Solid);
}

}  // namespace

void SkLine(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    cv.Line(D10(x1), D10(y1), D10(x2), D10(y2), platform::QBColor(c));
}

void SkLineTo(platform::Canvas& cv, double x, double y, int c) {
    cv.LineTo(D10(x), D10(y), platform::QBColor(c));
}

void SkDot(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    Styled(cv, platform::draw_style::Dot, x1, y1, x2, y2, c);
}

void SkDashDot(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    Styled(cv, platform::draw_style::DashDot, x1, y1, x2, y2, c);
}

void SkDashDD(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    Styled(cv, platform::draw_style::DashDotDot, x1, y1, x2, y2, c);
}

void SkBox(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    cv.Box(D10(x1), D10(y1), D10(x2), D10(y2), platform::QBColor(c));
}

void SkBoxF(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    cv.BoxF(D10(x1), D10(y1), D10(x2), D10(y2), platform::QBColor(c));
}

void SkCircle(platform::Canvas& cv, double x, double y, double r, int c) {
    cv.Circle(D10(x), D10(y), D10(r), platform::QBColor(c));
}

void SkArc(platform::Canvas& cv, double x, double y, double r, double a1, double a2, int c) {
    cv.Arc(D10(x), D10(y), D10(r), platform::QBColor(c), a1, a2);
}

void SkArcCir(platform::Canvas& cv, double x, double y, double r, double s, double e, int c) {
    const double start = s / 1000.0;
    const double end = (e - 1005.0) / 1000.0;
    if (start == 0 && end > 6.27)
        SkCircle(cv, x, y, r, c);
    else
        SkArc(cv, x, y, r, start, end, c);
}

void SkLine2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    SkLine(cv, x1, y1, x2, y2, c);
}

void SkDot2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    SkDot(cv, x1, y1, x2, y2, c);
}

void SkDashDot2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    SkDashDot(cv, x1, y1, x2, y2, c);
}

void SkBox2(platform::Canvas& cv, double x1, double y1, double x2, double y2, int u, int c) {
    SkBox(cv, x1, y1, x2, y2, c);
}

namespace {

// The largest size, in points of whole pixels and no larger than `points`,
// at which the character's ink fits within a cell of the given pixel size
// (its frame lines included: a glyph any smaller than the cell's height
// no longer reads).
double FittedPoints(const QString& ch, const QString& name, double points, bool bold, double cellWidthPx,
                    double cellHeightPx) {
    const double wide = std::floor(cellWidthPx), high = std::floor(cellHeightPx);
    int px = std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
    for (; px > 1; --px) {
        const QRectF ink = QFontMetricsF(platform::MakeFont(name, px * 72.0 / 96.0, bold)).tightBoundingRect(ch);
        if (ink.right() <= wide && ink.height() <= high) break;
    }
    return px * 72.0 / 96.0;
}

// Steps 3-6 of a character once x and y are whole canvas units.
void MojiCell(platform::Canvas& cv, int16_t& x, int16_t y, int i, int code,
              const MojiView& view) {
    const int16_t asSigned = static_cast<int16_t>(static_cast<uint16_t>(code & 0xFFFF));
    const bool single = asSigned >= 1 && asSigned <= 255;
    x = base::I16(static_cast<long long>(x) + static_cast<long long>(view.step) * i);
    const int h = view.cellHeight;
    if (view.zoomScale > view.printAbove) {
        if (view.zoomScale == 2.0f && view.pointsAt2 > 0)
            cv.SetFontSize(view.pointsAt2);
        else if (view.zoomScale == 1.0f && view.pointsAt1 > 0)
            cv.SetFontSize(view.pointsAt1);
        cv.SetFontName(QStringLiteral("ＭＳ ゴシック"));
        const QString ch = base::FromSjisCode(asSigned);
        // A framed character never grows past its cell: on a small window a
        // glyph of the zoom's (or the canvas's) size would be half again as
        // large as its cell, with the frame across it and the next
        // character over it. Where the cell holds it, that size is kept.
        const double keptSize = cv.FontSize();
        if (view.drawCell && view.fitCell) {
            // A single-byte character's cell is half as wide, yet its step
            // is a whole one: it is held to a whole cell's width, as at the
            // zoom's own size.
            cv.SetFontSize(FittedPoints(ch, cv.FontName(), keptSize, cv.FontBold(),
                                        std::fabs(cv.ToPxX(view.cellWidth) - cv.ToPxX(0)),
                                        std::fabs(cv.ToPxY(h) - cv.ToPxY(0))));
        }
        // The character's ink stands in the middle of its cell: a font
        // taller than the cell at this zoom overhangs it evenly above and
        // below instead of hanging below it.
        const QFont font = platform::MakeFont(cv.FontName(), cv.FontSize(), cv.FontBold());
        const QFontMetrics lines(font);
        const QRectF ink = QFontMetricsF(font).tightBoundingRect(ch);
        const double inkMiddleFromTop = ink.isEmpty() ? lines.height() / 2.0 : lines.ascent() + ink.center().y();
        const double unitsPerPixel = cv.TextHeight(ch) / std::max(1, lines.height());
        cv.SetCurrentX(x);
        cv.SetCurrentY(y - h / 2.0 - inkMiddleFromTop * unitsPerPixel);
        cv.Print(ch);
        cv.SetFontSize(keptSize);
    }
    if (!view.drawCell) return;
    const double right = single ? static_cast<double>(base::CInt(x + view.cellWidth / 2.0)) : x + view.cellWidth;
    cv.Box(x, y - h, right, y, platform::QBColor(5));
}

}  // namespace

void MojiDsp(platform::Canvas& cv, int16_t& x, int16_t& y, int i, int code, int c,
             const MojiView& view) {
    x = base::CInt(x / 10.0);
    y = base::CInt(y / 10.0);
    MojiCell(cv, x, y, i, code, view);
}

void MojiDsp(platform::Canvas& cv, float& x, float& y, int i, int code, int c,
             const MojiView& view) {
    int16_t ix = base::CInt(x / 10.0);
    int16_t iy = base::CInt(y / 10.0);
    x = ix;
    y = iy;
    MojiCell(cv, ix, iy, i, code, view);
    x = ix;
}

void SuujiDsp(platform::Canvas& cv, double x, double y, int d, int v, const SuujiGeometry& g) {
    const int orientation = d / 10;  // truncates toward zero
    // The figure is formed in 32 bits, so a value beyond the 16-bit range is
    // still drawn with all its digits.
    const long long n = static_cast<long long>(v) * 10 + d % 10;
    const int16_t ix = base::CInt(x / 10.0);
    const int16_t iy = base::CInt(y / 10.0);
    const QString s = base::Str(n);
    const int len = static_cast<int>(s.size());
    // A figure meant to stand clear of its dimension line (the plan's) stays
    // readable however far the view is zoomed out: its digits at least six
    // pixels high and six apart, and two whole pixels between its foot and
    // the line; otherwise the digits run together and the line runs through
    // their foot, and a 8 reads as a 3.
    int size = g.size, apart = g.apart, across = g.across, along = g.along;
    if (g.across > g.size) {
        const double pxPerUnit = orientation == 1 ? std::fabs(cv.ToPxX(1) - cv.ToPxX(0))
                                                  : std::fabs(cv.ToPxY(1) - cv.ToPxY(0));
        if (pxPerUnit > 0) {
            const int least = static_cast<int>(std::ceil(6.0 / pxPerUnit));
            if (size < least) {
                along = static_cast<int>(std::ceil(static_cast<double>(along) * least / size));
                size = least;
                apart = std::max(apart, least);
            }
            across = std::max(across - g.size, static_cast<int>(std::ceil(2.0 / pxPerUnit))) + size;
        }
    }
    for (int k = 2; k <= len; ++k) {
        const QChar ch = s.at(k - 1);
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) continue;
        const int16_t digit = static_cast<int16_t>(ch.unicode() - '0');
        const int off = base::CInt(static_cast<double>(apart) * (k - 2) - apart * (len - 1) / 2.0);
        if (orientation == 1)
            DigitDraw(cv, 1, base::I16(static_cast<long long>(ix) - across),
                      base::I16(static_cast<long long>(iy) - off - along), digit, static_cast<int16_t>(size));
        else
            DigitDraw(cv, static_cast<int16_t>(orientation), base::I16(static_cast<long long>(ix) + off),
                      base::I16(static_cast<long long>(iy) - across), digit, static_cast<int16_t>(size));
    }
}

}  // namespace shared
