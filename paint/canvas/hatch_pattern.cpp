/*
 * Turns a four-cornered frame and two line counts into hatch segments, paints them into a bitmap,
 * and lets the frame be grabbed and dragged. Corners run 0 top left, 1 top right, 2 bottom right,
 * 3 bottom left. HatchLines joins points at equal fractions of the edges, so the pattern follows a
 * skewed frame. HatchGripAt gives the grip number that HatchDrag takes to change the frame in
 * place. DrawHatch draws the segments from HatchLines on a mask, then inks the target from it.
 */
#include "paint/canvas/hatch_pattern.h"

#include "base/numbers.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <algorithm>

namespace paint {

namespace {

struct P {
    double x, y;
};

P At(const QPointF& a, const QPointF& b, double t) {
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t};
}
P At(const P& a, const P& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void Add(std::vector<HatchLine>& out, const P& a, const P& b) {
    out.push_back({float(a.x), float(a.y), float(b.x), float(b.y)});
}

// The division count of a line count: count + 1, half to even; 0 when the
// count lies outside the range a box may give.
int Divisions(double count) {
    // The negated test also turns NaN into 0. A count of 3 gives 4 divisions and so 3 inner lines;
    // 1.5 becomes 2.5, rounds to 2 and gives one.
    if (!(count >= 0 && count <= HatchMaxCount)) return 0;
    return base::CInt(count + 1);
}

}  // namespace

double HatchCount(const QString& boxText) { return base::Val(boxText); }

std::vector<HatchLine> HatchLines(int kind, const HatchFrame& f, double h, double v) {
    std::vector<HatchLine> out;
    const int R = Divisions(h), C = Divisions(v);
    // These four divide by R or C, so they may be called only when that count is not 0; the loop
    // bounds and early returns below see to it.
    auto L = [&](int k) { return At(f[0], f[3], double(k) / R); };
    auto Rt = [&](int k) { return At(f[1], f[2], double(k) / R); };
    auto T = [&](int k) { return At(f[0], f[1], double(k) / C); };
    auto B = [&](int k) { return At(f[3], f[2], double(k) / C); };
    auto horizontal = [&] {
        for (int k = 1; k <= R - 1; ++k) Add(out, L(k), Rt(k));
    };
    auto vertical = [&] {
        for (int k = 1; k <= C - 1; ++k) Add(out, T(k), B(k));
    };
    // Starts climb the left edge from the bottom and then follow the top; ends follow the bottom
    // and then climb the right edge. With R = 2 and C = 3 there are 4 lines, the second from
    // corner 0 to two thirds along the bottom. Lines are parallel in a rectangle only when R
    // equals C.
    auto fallingRight = [&] {
        if (R < 1 || C < 1) return;
        const int n = R + C - 1;
        std::vector<P> s(n), e(n);
        for (int i = 0; i <= R - 1; ++i) s[i] = At(f[3], f[0], double(i + 1) / R);
        for (int i = R; i <= R + C - 2; ++i) s[i] = T(i - R + 1);
        for (int i = 0; i <= C - 1; ++i) e[i] = B(i + 1);
        for (int i = C; i <= R + C - 2; ++i) e[i] = At(f[2], f[1], double(i - C + 1) / R);
        for (int i = 0; i < n; ++i) Add(out, s[i], e[i]);
    };
    // The mirror image: starts go along the top and down the right edge, ends down the left edge
    // and along the bottom.
    auto fallingLeft = [&] {
        if (R < 1 || C < 1) return;
        const int n = R + C - 1;
        std::vector<P> s(n), e(n);
        for (int i = 0; i <= C - 1; ++i) s[i] = T(i + 1);
        for (int i = C; i <= R + C - 2; ++i) s[i] = At(f[1], f[2], double(i - C + 1) / R);
        for (int i = 0; i <= R - 1; ++i) e[i] = L(i + 1);
        for (int i = R; i <= R + C - 2; ++i) e[i] = B(i - R + 1);
        for (int i = 0; i < n; ++i) Add(out, s[i], e[i]);
    };
    switch (kind) {
    case 0: horizontal(); break;
    case 1: vertical(); break;
    case 2:
        horizontal();
        vertical();
        break;
    case 3:
        horizontal();
        if (R >= 1)
            for (int k = 1; k <= C - 1; ++k) {
                const P t = T(k), b = B(k);
                // Brick joints: odd verticals fill rows 0, 2, 4 and even ones rows 1, 3, 5, so
                // neighbouring joints are staggered.
                for (int j = (k % 2 == 1) ? 0 : 1; j <= R - 1; j += 2)
                    Add(out, At(t, b, double(j) / R), At(t, b, double(j + 1) / R));
            }
        break;
    case 4: fallingRight(); break;
    case 5: fallingLeft(); break;
    case 6:
        fallingRight();
        fallingLeft();
        break;
    default: break;
    }
    return out;
}

HatchFrame DefaultHatchFrame() {
    return {QPointF(30, 30), QPointF(2000, 30), QPointF(2000, 2000), QPointF(30, 2000)};
}

// Returns corner + 1 for a corner, 5 for the inside and 0 for outside. Corners come first, so a
// grip still works where its box overlaps the inside; where corner boxes overlap, the order 0, 2,
// 1, 3 decides.
int HatchGripAt(const HatchFrame& f, float x, float y, int* pointer) {
    auto near = [&](int k) {
        const double cx = float(f[size_t(k)].x()), cy = float(f[size_t(k)].y());
        return cx - 100 < x && x < cx + 100 && cy - 100 < y && y < cy + 100;
    };
    struct Try {
        int corner, grip, pointer;
    };
    for (const Try& t : {Try{0, 1, 8}, Try{2, 3, 8}, Try{1, 2, 6}, Try{3, 4, 6}})
        if (near(t.corner)) {
            if (pointer) *pointer = t.pointer;
            return t.grip;
        }
    const double left = std::min(f[0].x(), f[3].x()), right = std::max(f[1].x(), f[2].x());
    const double top = std::min(f[0].y(), f[1].y()), bottom = std::max(f[2].y(), f[3].y());
    if (left < x && x < right && top < y && y < bottom) {
        if (pointer) *pointer = 5;
        return 5;
    }
    if (pointer) *pointer = 2;
    return 0;
}

// Each axis is checked on its own against the neighbouring corner, so a corner pulled past it
// stops on that axis but still follows on the other. Only the gripped corner moves, which can skew
// the frame.
void HatchDrag(HatchFrame& f, int grip, float x, float y, float& bandX, float& bandY) {
    auto X = [&](int k) -> double { return f[size_t(k)].x(); };
    auto Y = [&](int k) -> double { return f[size_t(k)].y(); };
    auto setX = [&](int k) { f[size_t(k)].setX(x); };
    auto setY = [&](int k) { f[size_t(k)].setY(y); };
    switch (grip) {
    case 1:
        if (x < X(1)) setX(0);
        if (y < Y(3)) setY(0);
        break;
    case 2:
        if (x > X(0)) setX(1);
        if (y < Y(2)) setY(1);
        break;
    case 3:
        if (x > X(3)) setX(2);
        if (y > Y(1)) setY(2);
        break;
    case 4:
        if (x < X(2)) setX(3);
        if (y > Y(0)) setY(3);
        break;
    case 5:
        // The shift is measured from the band point, which then moves to the pointer. The caller
        // must set it to the starting position before the first call.
        for (QPointF& p : f) p += QPointF(float(x - bandX), float(y - bandY));
        bandX = x;
        bandY = y;
        break;
    default: break;
    }
}

void DrawHatch(platform::imaging::Bitmap& target, const HatchFrame& f, int kind, double h, double v, QRgb colour,
               int width, bool outline) {
    if (target.width() <= 0 || target.height() <= 0) return;
    QImage mask(target.width(), target.height(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The frame's quadrilateral, pixel centres inside it (alternate fill).
        QPolygonF quad;
        for (const QPointF& c : f) quad << c + QPointF(0.5, 0.5);
        QPainterPath clip;
        clip.setFillRule(Qt::OddEvenFill);
        clip.addPolygon(quad);
        clip.closeSubpath();
        // The band of the outline's width around the edges counts as inside,
        // so the outline keeps its whole width.
        QPainterPathStroker edge;
        // The outline pen is 2 * width wide and reaches width to each side; this band reaches half
        // a pixel more. For width 3 that is 3 against 3.5.
        edge.setWidth(2.0 * std::max(1, width) + 1.0);
        p.setClipPath(clip.united(edge.createStroke(clip)));
        auto pen = [&](int w) {
            return QPen(Qt::white, w <= 1 ? 0 : w, Qt::SolidLine, w <= 1 ? Qt::SquareCap : Qt::RoundCap,
                        w <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
        };
        if (outline) {
            p.setPen(pen(2 * width));
            for (int k = 0; k < 4; ++k) p.drawLine(f[size_t(k)], f[size_t((k + 1) % 4)]);
        }
        p.setPen(pen(width));
        for (const HatchLine& l : HatchLines(kind, f, h, v)) p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    // An empty vector stands for no region, and then the whole target may be inked.
    const std::vector<std::uint8_t> region = target.hasRgn() ? target.rgnMask() : std::vector<std::uint8_t>{};
    const QRgb ink = target.storable(colour);
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            if (qRed(row[x]) == 0) continue;
            if (!region.empty() && !region[size_t(y) * size_t(mask.width()) + size_t(x)]) continue;
            target.setPixel(x, y, ink);
        }
    }
}

}  // namespace paint
