#include "shared/sk_primitives.h"

#include <cmath>

#include "base/numbers.h"
#include "base/sjis.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>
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

// A character's text and where its ink lies in a font: the ink's middle, in
// pixels, right of the pen's origin and below the top of the line.
struct InkPlace {
    QString text;
    double middleFromLeft = 0;
    double middleFromTop = 0;
    // The pixels the character inks, from the pixel it is printed at (empty
    // for a blank).
    QRect inkPx;
};

// Worked out once per font and character, and kept: a plan redraw prints
// thousands of characters, in the one or two sizes of its zoom, and the
// conversion of the code and the measuring of the ink cost far more than
// the printing. Only plain numbers and texts are kept, no font.
const InkPlace& InkPlaceOf(const QString& name, double points, bool bold, int16_t code) {
    struct Font {
        QString name;
        double points;
        bool bold;
        std::unordered_map<int16_t, InkPlace> places;
    };
    thread_local std::vector<std::unique_ptr<Font>> fonts;
    Font* font = nullptr;
    for (const auto& f : fonts)
        if (f->points == points && f->bold == bold && f->name == name) font = f.get();
    if (!font) {
        fonts.push_back(std::make_unique<Font>(Font{name, points, bold, {}}));
        font = fonts.back().get();
    }
    const auto found = font->places.find(code);
    if (found != font->places.end()) return found->second;
    InkPlace place;
    place.text = base::FromSjisCode(code);
    const QFont qfont = platform::MakeFont(name, points, bold);
    const QFontMetrics lines(qfont);
    const QRectF ink = QFontMetricsF(qfont).tightBoundingRect(place.text);
    place.middleFromTop = ink.isEmpty() ? lines.height() / 2.0 : lines.ascent() + ink.center().y();
    place.middleFromLeft = ink.isEmpty() ? lines.horizontalAdvance(place.text) / 2.0 : ink.center().x();
    // Its ink as a canvas prints it, pixel for pixel.
    const int pad = 4 + static_cast<int>(std::ceil(points * 2));
    platform::Canvas scratch(pad * 3 + lines.horizontalAdvance(place.text), pad * 3 + lines.height());
    scratch.SetBackColor(platform::RGB(255, 255, 255));
    scratch.Cls();
    scratch.SetForeColor(platform::RGB(0, 0, 0));
    scratch.SetFontName(name);
    scratch.SetFontSize(points);
    scratch.SetFontBold(bold);
    scratch.SetCurrentX(pad);
    scratch.SetCurrentY(pad);
    scratch.Print(place.text);
    const QImage& img = scratch.image();
    for (int py = 0; py < img.height(); ++py) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(py));
        for (int px = 0; px < img.width(); ++px)
            if ((row[px] & 0xFFFFFFu) != 0xFFFFFFu) place.inkPx |= QRect(px - pad, py - pad, 1, 1);
    }
    return font->places.emplace(code, std::move(place)).first->second;
}

// Steps 3-6 of a character once x and y are whole canvas units. The cell is
// drawn first and the character after it, so that where a character at the
// zoom's size is larger than its cell on the screen, the cell's line runs
// behind its ink, not across it; and there the line leaves out its pixels
// over the character and a pixel around it: a line that touches the ink
// joins it ("U" under its cell's top reads "0", "-" between its sides "⊤").
void MojiCell(platform::Canvas& cv, int16_t& x, int16_t y, int i, int code,
              const MojiView& view) {
    const int16_t asSigned = static_cast<int16_t>(static_cast<uint16_t>(code & 0xFFFF));
    const bool single = asSigned >= 1 && asSigned <= 255;
    x = base::I16(static_cast<long long>(x) + static_cast<long long>(view.step) * i);
    const int h = view.cellHeight;
    const double right = single ? static_cast<double>(base::CInt(x + view.cellWidth / 2.0)) : x + view.cellWidth;
    const bool print = view.zoomScale > view.printAbove;
    if (!print) {
        if (view.drawCell) cv.Box(x, y - h, right, y, platform::QBColor(5));
        return;
    }
    if (view.zoomScale == 2.0f && view.pointsAt2 > 0)
        cv.SetFontSize(view.pointsAt2);
    else if (view.zoomScale == 1.0f && view.pointsAt1 > 0)
        cv.SetFontSize(view.pointsAt1);
    cv.SetFontName(QStringLiteral("ＭＳ ゴシック"));
    // The character keeps the zoom's size whatever its cell measures on the
    // screen; its ink stands in the middle of the cell, overhanging it evenly
    // where it is larger.
    const InkPlace& place = InkPlaceOf(cv.FontName(), cv.FontSize(), cv.FontBold(), asSigned);
    const double pxPerUnitX = std::fabs(cv.ToPxX(1) - cv.ToPxX(0)), pxPerUnitY = std::fabs(cv.ToPxY(1) - cv.ToPxY(0));
    const double textX = (x + right) / 2.0 - (pxPerUnitX > 0 ? place.middleFromLeft / pxPerUnitX : 0);
    const double textY = y - h / 2.0 - (pxPerUnitY > 0 ? place.middleFromTop / pxPerUnitY : 0);
    if (view.drawCell) {
        // The pixels of the cell's lines the character keeps clear, as they were.
        const QRect clear = place.inkPx.isEmpty()
                                ? QRect()
                                : place.inkPx.translated(cv.PixelX(textX), cv.PixelY(textY)).adjusted(-1, -1, 1, 1);
        const QRect cell = QRect(QPoint(cv.PixelX(x), cv.PixelY(y - h)), QPoint(cv.PixelX(right), cv.PixelY(y))).normalized();
        std::vector<std::pair<QPoint, platform::Color>> kept;
        const QRect near = clear & cell;
        for (int py = near.top(); py <= near.bottom(); ++py)
            for (int px = near.left(); px <= near.right(); ++px)
                if (px == cell.left() || px == cell.right() || py == cell.top() || py == cell.bottom())
                    kept.emplace_back(QPoint(px, py), cv.PointPx(px, py));
        cv.Box(x, y - h, right, y, platform::QBColor(5));
        for (const auto& [p, c] : kept)
            if (c != -1) cv.PutPx(p.x(), p.y(), c);
    }
    cv.SetCurrentX(textX);
    cv.SetCurrentY(textY);
    cv.Print(place.text);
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
    // their foot, and a 8 reads as a 3. Where the line runs along a wall,
    // the two pixels are kept above the wall's band: under it the foot of
    // a 9 is lost and the figure reads "g100".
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
            const int clear = static_cast<int>(std::ceil(2.0 / pxPerUnit));
            const int overBand = g.band > 0 ? static_cast<int>(std::ceil(g.band + 3.0 / pxPerUnit)) : 0;
            across = std::max({across - g.size, clear, overBand}) + size;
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
