/*
 * Draws the site drawing of sheet slot 17 into a plot file. SikiPlot reads the drawing's records,
 * fetches the slot's transform and passes both to SikiPlotData, which draws the boundary,
 * diagonals, length figures, north arrow and title in that order. File points reach the sheet
 * through one transform that takes off the origin, turns the drawing if asked, scales it and flips
 * y. Text placing relies on SheetDirAngle for its direction and on a title cursor that is kept in
 * step with the pen.
 */
#include "design/output/site_plot.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "design/output/output_state.h"
#include "design/project/records.h"
#include "design/state.h"
#include "shared/glyph_trace/glyph_trace.h"

#include <cmath>

namespace design {

namespace {

constexpr double Pi = 3.14159;

// Lettering keeps its full size up to scale choice 3 and then shrinks: choice 4 divides by 1.5,
// choice 6 by 2.5.
double SizeDivisor(int s) { return s > 3 ? 1 + (s - 3) * 0.5 : 1; }

// A file point on the sheet, single precision.
struct PlotPt {
    float x = 0, y = 0;
};
// With orientation 1, zero origin, k 2, X0 100 and Y0 3000, the file point (500, 200) becomes (50,
// 20) and then (200, 2960). Orientation 2 swaps the axes and mirrors the new y within W before
// scaling.
PlotPt SitePoint(const SlotTransform& t, int x, int y) {
    float px = (x - t.ox) / 10.f, py = (y - t.oy) / 10.f;
    if (t.o == 2) {
        std::swap(px, py);
        py = t.W - py;
    }
    return {static_cast<float>(px * t.k + t.X0), static_cast<float>(t.Y0 - py * t.k)};
}

// The boundary is a closed ring, so vertex 1 and vertex n are neighbours too.
bool Neighbours(int a, int b, int n) {
    if (a == 1) return b == n || b == 2;
    if (a == n) return b == n - 1 || b == 1;
    return b == a - 1 || b == a + 1;
}

// The diagonals the sheet draws: distinct vertices of the boundary, not neighbours.
bool DrawnDiagonal(const PlotElement& d, int n) {
    const int a = d[0], b = d[1];
    // The range test guards the later vertex look-ups, which index the list without a check of
    // their own.
    if (a == b || a <= 0 || b <= 0 || a > n || b > n) return false;
    return !Neighbours(a, b, n);
}

void Figure(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& va, const PlotElement& vb,
            long long value) {
    PlotPt p = SitePoint(t, va[0], va[1]), q = SitePoint(t, vb[0], vb[1]);
    // Orders the two ends so that the figure reads left to right, or upward along a line steeper
    // than 45 degrees, whichever way the side was entered.
    if (std::fabs(p.y - q.y) <= std::fabs(p.x - q.x)) {
        if (q.x < p.x) std::swap(p, q);
    } else if (q.y < p.y) {
        std::swap(p, q);
    }
    const double theta = SheetDirAngle(base::CInt(double(q.x) - p.x), base::CInt(double(q.y) - p.y));
    // The midpoint stays in file orientation, because SikiDimText does the turning, scaling and
    // flipping itself.
    const double mx = ((va[0] + vb[0]) / 2.0 - t.ox) / 10, my = ((va[1] + vb[1]) / 2.0 - t.oy) / 10;
    SikiDimText(out, t, theta, mx, my, value);
}

}  // namespace

std::optional<SitePlotData> SiteFileRead(const QString& path) {
    const base::RecordFile file(path);
    const int n = static_cast<int>(file.byteSize() / base::RecordFile::RecordSize);
    if (n < 2) return std::nullopt;
    SitePlotData d;
    for (int w = 1; w <= 16; ++w) d.header[w] = file.word(1, w - 1);
    int largest = 0, taken = 0;
    // Record 1 is the header, so entries start at record 2. The capacity counts each entry with a
    // positive type, including those dropped below.
    for (int r = 2; r <= n && taken < LinePlotCapacity; ++r) {
        const LineBlockRecord rec = LineBlockRecord::unpack(file.record(r));
        for (int e = 0; e < LineBlockRecord::Entries && taken < LinePlotCapacity; ++e) {
            PlotElement v;
            for (int j = 0; j < 5; ++j) v[j] = rec.entry[e][j];
            if (v[4] <= 0) continue;
            ++taken;
            // Types must not fall along the file: in the order 1, 1, 3, 2 the last entry is
            // dropped. A type above 4 is stored nowhere but still shuts out all lower types after
            // it.
            if (v[4] < largest) continue;
            largest = v[4];
            switch (v[4]) {
            case 1: d.vertices.push_back(v); break;
            case 2: d.north.push_back(v); break;
            case 3: d.edges.push_back(v); break;
            case 4: d.diagonals.push_back(v); break;
            default: break;
            }
        }
    }
    return d;
}

// Gives an angle from 0 to 2 Pi. A dx within 10 units counts as vertical, which also avoids
// dividing by 0; (-100, 100) gives -Pi/4 + Pi = 3 Pi/4.
double SheetDirAngle(int dx, int dy) {
    if (std::abs(dx) <= 10) return dy > 0 ? Pi / 2 : 3 * Pi / 2;
    double a = std::atan(static_cast<double>(dy) / dx);
    if (dx < 0) a += Pi;
    else if (dy < 0) a += 2 * Pi;
    return a;
}

// Solves the quadratic for the whole line through a and b and returns the crossing away from a;
// nothing comes back if a equals b or the line misses. From (0, 0) towards (1, 0), with centre
// (10, 0) and r 10, the crossings are x 0 and 20. The first lies within r / 2 of a, so 20 is
// returned.
std::optional<PointF> RayCircleFar(PointF a, PointF b, PointF c, double r) {
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double qa = ux * ux + uy * uy;
    if (qa == 0) return std::nullopt;
    const double fx = a.x - c.x, fy = a.y - c.y;
    const double qb = 2 * (ux * fx + uy * fy), qc = fx * fx + fy * fy - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return std::nullopt;
    const double root = std::sqrt(disc);
    PointF p1{a.x + ux * (-qb - root) / (2 * qa), a.y + uy * (-qb - root) / (2 * qa)};
    PointF p2{a.x + ux * (-qb + root) / (2 * qa), a.y + uy * (-qb + root) / (2 * qa)};
    // The first crossing is the one of least x (least y on a vertical ray),
    // unless it is the start point itself.
    if (ux != 0 ? p2.x < p1.x : p2.y < p1.y) std::swap(p1, p2);
    const double h = r / 2;
    if (std::fabs(a.x - p1.x) <= h && std::fabs(a.y - p1.y) <= h) std::swap(p1, p2);
    return PointF{static_cast<float>(p1.x), static_cast<float>(p1.y)};
}

void SikiDimText(shared::plot::PlotFile& out, const SlotTransform& t, double theta, double mx, double my,
                 long long value) {
    int xm = base::CInt(mx), ym = base::CInt(my);
    if (t.o == 2) {
        std::swap(xm, ym);
        ym = t.W - ym;
    }
    const double sz = SizeDivisor(t.s);
    out.GlCharSizeS(sz);
    const QString text = base::Str(value);
    // Half the text's run, with one character left out of the count: six characters at full size
    // give 30 x 5 / 2 = 75. The start is moved back by this along the line, and 5 units to the
    // side to clear it.
    const int hw = base::CInt(30 / sz * (text.size() - 1) / 2);
    const int X = base::CInt(xm * t.k), Y = base::CInt(ym * t.k);
    const int ys = base::CInt((t.Y0 - Y) + hw * std::sin(Pi + theta) + 5 * std::sin(Pi / 2 + theta));
    const int xs = base::CInt((X + t.X0) + hw * std::cos(Pi + theta) + 5 * std::cos(Pi / 2 + theta));
    out.GlMoveTo(xs, ys);
    out.GlDirRad(theta);
    out.GlLabel(value);
    out.GlDirReset();
}

void SikiGlyphStr(shared::plot::PlotFile& out, TitleCursor& c, const QString& text) {
    for (const QChar ch : text) {
        shared::glyph_trace::GlyphPlace g;
        g.bx = c.cx;
        g.by = c.cy;
        g.hc = static_cast<float>(c.o == 2 ? c.a : c.hg);
        g.wc = static_cast<float>(c.o == 2 ? c.hg : c.a);
        g.q = 1;
        g.d = c.o;
        g.n = TextCellSize;
        shared::glyph_trace::GlyphPlot(out, QString(ch), g);
        c.advance(c.a);
    }
    // The glyph strokes leave the pen anywhere, so it is set to the cursor, in tenths, for the
    // label that may follow.
    out.GlMoveTo(base::CInt(c.cx * 10), base::CInt(c.cy * 10));
}

// n comes to the digits before the point plus three, for the point and two decimals: 123.45 gives
// 6, so one blank pads it to seven.
QString SiteAreaLabel(double area) {
    int n = 0;
    double v = area;
    do {
        ++n;
        v /= 10;
    } while (v >= 0.001);
    const QString s = base::Str(area);
    const QString tail = s.size() > n ? s.right(n) : s;
    return QStringLiteral(" ") + QString(std::max(0, 7 - n), QLatin1Char(' ')) + tail + QStringLiteral(" ");
}

void SikiTitle(shared::plot::PlotFile& out, const SlotTransform& t, const SitePlotData& site) {
    const auto& h = site.header;
    const PlotPt c1 = SitePoint(t, h[12], h[14]), c2 = SitePoint(t, h[13], h[15]);
    int p, q;
    if (t.o == 2) {
        out.GlDir90();
        // The title stands 150 units past the drawing's extents, header words 12 to 15: to the
        // right and turned when the slot is turned, otherwise below.
        p = base::CInt(std::max(c1.x, c2.x) + 150.0);
        q = base::CInt((double(c1.y) + c2.y) / 2 - 500);
    } else {
        out.GlDir0();
        p = base::CInt((double(c1.x) + c2.x) / 2 - 300);
        q = base::CInt(std::min(c1.y, c2.y) - 150.0);
    }
    out.GlMoveTo(p, q);
    const double sz = SizeDivisor(t.s);
    out.GlCharSizeL(sz);
    TitleCursor cur;
    cur.a = 4.0 / sz;
    cur.hg = 4.3 / sz;
    cur.cx = p / 10.0;
    cur.cy = q / 10.0;
    cur.o = t.o;
    const double a = cur.a;
    const auto advance = [&](double d) { cur.advance(d); };
    const auto glyphs = [&](const QString& text) { SikiGlyphStr(out, cur, text); };
    glyphs(QStringLiteral("敷地図"));
    advance(2 * a);
    glyphs(QStringLiteral("縮尺"));
    const QString t1 = QStringLiteral(" 1/") + base::Str(static_cast<long long>(t.s) * 50).mid(1);
    out.GlLabel(t1);
    // GlLabel does not move the cursor, so it is advanced by hand: " 1/100" has 6 characters,
    // which makes (6 + 5) / 2 = 5.5 cells.
    advance(a * (t1.size() + 5) / 2);
    glyphs(QStringLiteral("敷地面積"));
    const double entered = h[7] + h[8] / 100.0;
    // The area in words 7 and 8 wins unless it is zero, then words 5 and 6 are used; 120 and 50
    // read as 120.5.
    const double area = entered != 0 ? entered : h[5] + h[6] / 100.0;
    const QString t2 = SiteAreaLabel(area);
    out.GlLabel(t2);
    advance(a * (t2.size() + 5) / 2);
    glyphs(QStringLiteral("㎡"));
}

void SikiPlotData(shared::plot::PlotFile& out, const SitePlotData& site, const SlotTransform& t) {
    const int n1 = static_cast<int>(site.vertices.size());
    const auto vertex = [&](int i) -> const PlotElement& { return site.vertices[i - 1]; };
    const auto seg = [&](const PlotElement& a, const PlotElement& b) {
        SegPlot(out, t, float(a[0] - t.ox), float(a[1] - t.oy), float(b[0] - t.ox), float(b[1] - t.oy));
    };
    // Each edge, diagonal, figure and arrow is a step of its own.
    base::Trap trap;
    const auto step = [&](const std::function<void()>& body) { RenderStep(trap, body); };
    // Boundary, a circle at every vertex.
    step([&] { out.GlLtCode(0); });
    for (int i = 1; i <= n1; ++i)
        step([&] {
            seg(vertex(i), vertex(i == n1 ? 1 : i + 1));
            // The circle is centred on the plot file's X2 and Y2, so it must directly follow the
            // segment of its own side.
            out.GlArcFeed(out.X2, out.Y2, 7, 7, 0, 3600);
        });
    // Diagonals.
    step([&] {
        out.GlLtCode(6);
        out.GlLtPitch(200);
    });
    for (const PlotElement& d : site.diagonals)
        if (DrawnDiagonal(d, n1)) step([&] { seg(vertex(d[0]), vertex(d[1])); });
    // Length figures, only with edge lengths.
    if (!site.edges.empty()) {
        // Lengths are matched to sides by order, entry i to the side from vertex i; surplus
        // entries are ignored. The two words join as 12 and 345 to 12345.
        for (int i = 1; i <= n1 && i <= int(site.edges.size()); ++i) {
            const PlotElement& e = site.edges[i - 1];
            step([&] { Figure(out, t, vertex(i), vertex(i == n1 ? 1 : i + 1), e[0] * 1000LL + e[1]); });
        }
        for (const PlotElement& d : site.diagonals)
            if (DrawnDiagonal(d, n1)) step([&] { Figure(out, t, vertex(d[0]), vertex(d[1]), d[2] * 1000LL + d[3]); });
        step([&] { out.GlDirTenth(0); });
    }
    // North arrow.
    step([&] { out.GlLtCode(0); });
    for (const PlotElement& m : site.north) step([&] {
        const PlotPt A = SitePoint(t, m[0], m[1]), B = SitePoint(t, m[2], m[3]);
        const double theta = SheetDirAngle(base::CInt(double(A.x) - B.x), base::CInt(double(A.y) - B.y));
        const auto wrap = [](double a) {
            if (a > 2 * Pi) a -= 2 * Pi;
            if (a < 0) a += 2 * Pi;
            return a;
        };
        const double tp = wrap(theta + 15 * Pi / 180), tm = wrap(theta - 15 * Pi / 180);
        const double r = 45 * t.k;
        const PointF b{B.x, B.y}, c{(double(A.x) + B.x) / 2, (double(A.y) + B.y) / 2};
        // The aim point 100 radii out only sets the direction, 15 degrees to either side of the
        // arrow's line from B. The circle is centred on the middle of AB.
        const auto pp = RayCircleFar(b, {B.x + r * std::cos(tp) * 100, B.y + r * std::sin(tp) * 100}, c, r);
        const auto pm = RayCircleFar(b, {B.x + r * std::cos(tm) * 100, B.y + r * std::sin(tm) * 100}, c, r);
        out.GlMoveTo(base::CInt(B.x), base::CInt(B.y));
        out.GlDrawTo(base::CInt(A.x), base::CInt(A.y));
        if (!pp || !pm) return;  // the ray misses: no head and no crossbar
        const PointF hp{(b.x + pp->x) / 2, (b.y + pp->y) / 2}, hm{(b.x + pm->x) / 2, (b.y + pm->y) / 2};
        out.GlMoveTo(base::CInt(hp.x), base::CInt(hp.y));
        out.GlDrawTo(base::CInt(hm.x), base::CInt(hm.y));
        out.GlMoveTo(base::CInt(B.x), base::CInt(B.y));
        // hm and hp are already halfway to the crossings, so these points lie a quarter of the way
        // from B.
        out.GlDrawTo(base::CInt((hm.x + b.x) / 2), base::CInt((hm.y + b.y) / 2));
        out.GlDrawTo(base::CInt((hp.x + b.x) / 2), base::CInt((hp.y + b.y) / 2));
    });
    step([&] { SikiTitle(out, t, site); });
}

void SikiPlot(shared::plot::PlotFile& out, const QString& path) {
    const std::optional<SitePlotData> site = SiteFileRead(path);
    if (!site) return;
    const SlotTransform t = FaceSlotTransform(17, PlotCommandSet.paper, ModuleSize);
    // A slot without orientation or scale choice draws nothing, and a file of fewer than two
    // records has already returned above.
    if (t.o == 0 || t.s == 0) return;
    SikiPlotData(out, *site, t);
}

}  // namespace design
