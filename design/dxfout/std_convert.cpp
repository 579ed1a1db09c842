/*
 * Turns the stored standard drawings into work-file records, one placed slot of the sheet layout
 * table after another. For a slot the pass reads the project file, computes a SheetPlacement, and
 * maps the elements from stored tenths of a canvas unit, less the extent origin, to sheet tenths
 * of a millimetre. FacePlotWork and LinePlotWork are shared tables, so a drawing has to be read,
 * converted and cleared before the next file is read. A setup step that fails makes the pass
 * return false at once, and a PlotRunLeft exception from inside a drawing also ends it with false.
 */
#include "design/dxfout/std_convert.h"

#include "base/numbers.h"
#include "base/sjis.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"

#include <cmath>

namespace design {

namespace {

// Five decimals are part of the results: angles are rounded to tenths of a degree after 180 / Pi,
// so a more exact value could move a figure that lies near a rounding limit.
constexpr double Pi = 3.14159;

// Rounds to a whole number in the 16-bit range; the callers rely on the rounding, since a plain
// cast would cut the fraction off.
int16_t ToInt(double v) { return base::CInt(v); }

// Only the value 1 in column 6 counts as placed here; another nonzero value is skipped by the
// whole pass.
bool SlotPlaced(int slot) { return SheetLayoutTable(slot, 6) == 1; }

}  // namespace

// The scale halves as the choice doubles: with moduleSize 1820 and choice 2 it is 0.91 x 4.16667 x
// 1 / 2 = 1.896, with choice 4 it is 0.948. A positive denominator replaces that result, and 100
// gives the same 1.896 as choice 2. The layout row still supplies the choice and the origin, so a
// zero choice fails even when a denominator is given.
SheetPlacement SheetPlacement::Of(int slot, int paper, int moduleSize, bool module, int denominator) {
    SheetPlacement sp;
    sp.p = PaperFactor(paper);
    sp.sheet = shared::dxf::PaperSheet(paper);
    if (sp.p != 1) sp.mx = sp.my = 6;
    sp.scaleChoice = SheetLayoutTable(slot, 7);
    // Dividing a double by zero would give an infinite scale and no error, so a zero choice is
    // raised here, before the first 2 / c.
    if (sp.scaleChoice == 0) base::Raise(base::err::DivisionByZero);
    const double c = sp.scaleChoice;
    sp.f = module ? moduleSize / 2000.0 * 4.16667 * (2 / c) / 2 : (2 / c) * 4.16667 / 2;
    if (denominator > 0) sp.f = moduleSize / 2000.0 * 4.16667 * (100.0 / denominator) / 2;
    // With paper factor 1 and margins 10 and 5, a layout position of (140, 100) gives x0 = (140 -
    // 140) x 10 = 0 and y0 = (355 - 5 - 100) x 10 = 2500. The vertical position is subtracted
    // because it grows downwards while sheet Y grows upwards.
    sp.x0 = ToInt((SheetLayoutTable(slot, 1) - (sp.mx + 130)) / sp.p * 10);
    sp.y0 = ToInt((355 - sp.my - SheetLayoutTable(slot, 2)) / sp.p * 10);
    // Choices up to 3 leave texts at full size; choice 4 gives 1.5, by which the converters divide
    // text heights and the offsets that depend on text length.
    sp.TextFactor = sp.scaleChoice > 3 ? 1 + 0.5 * (sp.scaleChoice - 3) : 1;
    sp.xmin = SheetLayoutTable(slot, 9);
    sp.ymin = SheetLayoutTable(slot, 11);
    return sp;
}

// ---- Face drawings ---------------------------------------------------------------

namespace {

// A segment in canvas units relative to the extent origin.
void Seg(shared::dxf::WorkWriter& out, const SheetPlacement& sp, double xa, double ya, double xb, double yb) {
    out.line(sp.X(xa), sp.Y(ya), sp.X(xb), sp.Y(yb));
}

void Tile(shared::dxf::WorkWriter& out, const SheetPlacement& sp, float x1, float y1, float x2, float y2) {
    // The joints run up and to the right from the lower-left corner of the
    // rectangle, whichever two corners were stored (as on paper).
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // The course height is stretched so that whole courses fill the rectangle: a height of 41
    // gives n = 10 and t = 4.1, not ten courses of 4 and a remainder.
    const int h = ToInt(std::fabs(y2 - y1));
    const int n = ToInt(h / 4.0);
    if (n <= 0) return;  // too low for a course: no joints
    const double t = static_cast<double>(h) / n;
    for (int m = 1; m <= n - 1; ++m) Seg(out, sp, x1, y1 + m * t, x2, y1 + m * t);
    // Each round draws two columns of upright joints, at 8c - 4 through the even courses and at 8c
    // through the odd ones, which makes the staggered bond. A width of 20 gives columns at 4, 8,
    // 12 and 16; the loop then stops because 16 + 4 is not below 20.
    for (int c = 1;; ++c) {
        for (int m = 1; m <= n / 2; ++m)
            Seg(out, sp, x1 + 8 * c - 4, y1 + (2 * m - 1) * t, x1 + 8 * c - 4, y1 + 2 * m * t);
        // The n % 2 term adds the top course when the count is odd: with n = 5 this column crosses
        // courses 1, 3 and 5, the other one 2 and 4.
        if (x1 + 8 * c < x2)
            for (int m = 1; m <= n / 2 + n % 2; ++m)
                Seg(out, sp, x1 + 8 * c, y1 + 2 * (m - 1) * t, x1 + 8 * c, y1 + (2 * m - 1) * t);
        if (!(x1 + 8 * c + 4 < x2)) break;
    }
}

// The radius is in w[2] and the start angle in w[3]; the kind itself carries the end angle as k -
// 1005. Both angles are thousandths of a radian and become tenths of a degree: w[3] = 1571 gives
// 900, and k = 4147 gives 3142 and so 1800.
void ArcElement(shared::dxf::WorkWriter& out, const SheetPlacement& sp, const PlotElement& w) {
    const int k = w[4];
    int a1 = 0, a2 = 3600;
    if (k % 10 != 4) {
        a1 = ToInt(w[3] * (180 / Pi) / 100);
        a2 = ToInt((k - 1005) * (180 / Pi) / 100);
        // Keeps the end at or after the start, so an arc from 2700 to 900 is passed on as 2700 to
        // 4500.
        if (a2 < a1) a2 += 3600;
    }
    if (sp.DoubleArcs) {
        // The details: double precision throughout; a full circle is the kind
        // ending in 4, whatever its angles.
        const double X = sp.X((w[0] - sp.xmin) / 10.0), Y = sp.Y((w[1] - sp.ymin) / 10.0);
        const double R = sp.f * (w[2] / 10.0);
        if (k % 10 == 4) out.circle(X, Y, R);
        else out.arc(X, Y, R, a1, a2);
        return;
    }
    const float f = static_cast<float>(sp.f);
    float r = w[2] / 10.f, cx = (w[0] - sp.xmin) / 10.f, cy = (w[1] - sp.ymin) / 10.f;
    r = f * r;
    cx = static_cast<float>(sp.x0) + f * cx;
    cy = static_cast<float>(sp.y0) - f * cy;
    // This branch judges by the rounded angles, so an arc from 0 to 6283 thousandths, which rounds
    // to 3600, becomes a circle too; the double precision branch above keeps it an arc.
    if (a1 == 0 && a2 == 3600) out.circle(cx, cy, r);
    else out.arc(cx, cy, r, a1, a2);
}

void CharElement(shared::dxf::WorkWriter& out, const SheetPlacement& sp, const PlotElement& w) {
    // Each step of w[2] moves the character 16 canvas units to the right. The product is formed in
    // 64 bits so that I16 receives the true value; 2048 steps would already be 32768, past the
    // 16-bit range.
    const int16_t shift = base::I16(16LL * w[2]);
    const float x = (w[0] - sp.xmin) / 10.f + shift + 1, y = (w[1] - sp.ymin) / 10.f - 1;
    out.charText(sp.X(x), sp.Y(y), sp.TextHeight / sp.TextFactor, base::FromSjisCode(w[3]));
}

// w[2] packs two things: its tens give the direction, 1 for a vertical figure, and its last digit
// is the last digit of the value. With w[2] = 17 and w[3] = 182 the direction is 1 and the text
// 1827.
void DimElement(shared::dxf::WorkWriter& out, const SheetPlacement& sp, const PlotElement& w) {
    const int16_t cx = ToInt((w[0] - sp.xmin) / 10.f), cy = ToInt((w[1] - sp.ymin) / 10.f);
    const int d = w[2] / 10;
    // The figure in 32 bits: a value past 32767 is shown, not an overflow.
    const long long v = w[3] * 10LL + w[2] % 10;
    const QString text = base::Str(v);
    // Half the run of the text at 14 sheet units per character step: four digits at text factor 1
    // give 14 x 3 / 2 = 21. It centres the figure on its point when FigureShift is -1.
    const int half = ToInt(14 / sp.TextFactor * (text.size() - 1) / 2);
    double X = sp.X(cx), Y = sp.Y(cy), angle = 0;
    if (d == 1) {
        X -= 5;
        Y -= half;
        angle = 90;
    } else {
        X += sp.FigureShift * half;
        Y += 5;
    }
    const double third = sp.DirectionFlag ? (d == 1 ? 0 : 1) : angle;
    out.uprightText(X, Y, third, sp.TextHeight / sp.TextFactor, text);
}

}  // namespace

// The kind in w[4] decides how the other four words are read, so zero and the arc kinds above 1000
// are taken out before the words are treated as two corners. Kinds without a case draw nothing and
// raise no error.
void FaceElementConvert(shared::dxf::WorkWriter& out, const SheetPlacement& sp, const PlotElement& w) {
    const int k = w[4];
    if (k == 0) return;
    if (k > 1000) return ArcElement(out, sp, w);
    const float x1 = (w[0] - sp.xmin) / 10.f, y1 = (w[1] - sp.ymin) / 10.f;
    const float x2 = (w[2] - sp.xmin) / 10.f, y2 = (w[3] - sp.ymin) / 10.f;
    switch (k) {
    case 1:
    case 4:
    case 5:
    case 10: return Seg(out, sp, x1, y1, x2, y2);
    case 2:
        // The kind must be set before the segment is written, as the writer is given no line kind
        // with the coordinates.
        out.LineKind = 2;
        return Seg(out, sp, x1, y1, x2, y2);
    case 3:
        out.LineKind = 3;
        return Seg(out, sp, x1, y1, x2, y2);
    case 6:
        Seg(out, sp, x1, y1, x2, y1);
        Seg(out, sp, x2, y1, x2, y2);
        Seg(out, sp, x2, y2, x1, y2);
        return Seg(out, sp, x1, y2, x1, y1);
    case 7: return Tile(out, sp, x1, y1, x2, y2);
    case 11: return CharElement(out, sp, w);
    case 12: return DimElement(out, sp, w);
    default: return;
    }
}

void FaceConvert(shared::dxf::WorkWriter& out, int face, const SheetPlacement& sp, base::Trap& trap) {
    // One step per element confines an error to that element's own step, rather than to the face
    // as a whole.
    for (const PlotElement& w : FacePlotWork.faces[face]) RenderStep(trap, [&] { FaceElementConvert(out, sp, w); });
}

void LineListConvert(shared::dxf::WorkWriter& out, const SheetPlacement& sp, base::Trap& trap) {
    for (const PlotElement& v : LinePlotWork)
        if (v[4] == 1)
            RenderStep(trap, [&] {
                const float x1 = float(v[0] - sp.xmin) / 10, y1 = float(v[1] - sp.ymin) / 10;
                const float x2 = float(v[2] - sp.xmin) / 10, y2 = float(v[3] - sp.ymin) / 10;
                Seg(out, sp, x1, y1, x2, y2);
            });
}

// ---- Site plan ---------------------------------------------------------------------

namespace {

struct SitePt {
    float X = 0, Y = 0;
};
// A site point on the sheet, kept in single precision (the length texts and
// the north marks work on these).
SitePt SiteSheet(const SheetPlacement& sp, int x, int y) {
    const float rx = (x - sp.xmin) / 10.f, ry = (y - sp.ymin) / 10.f;
    return {static_cast<float>(sp.X(rx)), static_cast<float>(sp.Y(ry))};
}
// The same point in double precision: only the canvas values relative to the
// extent origin are single (the boundary and the diagonals).
PointF SiteSheetExact(const SheetPlacement& sp, int x, int y) {
    const float rx = (x - sp.xmin) / 10.f, ry = (y - sp.ymin) / 10.f;
    return {sp.X(rx), sp.Y(ry)};
}

// Vertex numbers start at 1 and the boundary is closed, so with n = 5 vertex 1 has the neighbours
// 5 and 2. Such a pair is an edge, not a diagonal.
bool Adjacent(int a, int b, int n) {
    if (a == 1) return b == n || b == 2;
    if (a == n) return b == n - 1 || b == 1;
    return b == a - 1 || b == a + 1;
}

// Writes the length along its side, turned so that it starts at the left end of a flat side or at
// the lower end of a steep one. The start is moved back by half the text and 5 units to the left
// of the reading direction: for 3640 on a level side at text factor 1 that is 21 left of the
// midpoint and 5 above it.
void LengthText(shared::dxf::WorkWriter& out, const SheetPlacement& sp, const PlotElement& va, const PlotElement& vb,
                long long L) {
    SitePt a = SiteSheet(sp, va[0], va[1]), b = SiteSheet(sp, vb[0], vb[1]);
    if (std::fabs(a.X - b.X) >= std::fabs(a.Y - b.Y)) {
        if (b.X < a.X) std::swap(a, b);
    } else if (b.Y < a.Y) {
        std::swap(a, b);
    }
    const double angle = SheetDirAngle(ToInt(double(b.X) - a.X), ToInt(double(b.Y) - a.Y));
    const int mx = ToInt(((va[0] + vb[0]) / 2.0 - sp.xmin) / 10), my = ToInt(((va[1] + vb[1]) / 2.0 - sp.ymin) / 10);
    const QString t = base::Str(L);
    const int h = ToInt((t.size() - 1) / 2.0 * 14 / sp.TextFactor);
    const double X = mx * sp.f + sp.x0 + h * std::cos(angle + Pi) + 5 * std::cos(angle + Pi / 2);
    const double Y = sp.y0 - my * sp.f + h * std::sin(angle + Pi) + 5 * std::sin(angle + Pi / 2);
    out.uprightText(X, Y, angle * 180 / Pi, 275 / sp.TextFactor, t);
}

// The shaft runs from P to T, and the figure at P is built from two rays 15 degrees to either side
// of it. They are cut by a circle of radius 45 canvas units about the shaft's middle; half the way
// to each hit gives the cross line, a quarter gives the small triangle at P.
void NorthMark(shared::dxf::WorkWriter& out, const SheetPlacement& sp, const PlotElement& m) {
    const SitePt T = SiteSheet(sp, m[0], m[1]), P = SiteSheet(sp, m[2], m[3]);
    const double a = SheetDirAngle(ToInt(double(T.X) - P.X), ToInt(double(T.Y) - P.Y));
    const auto wrap = [](double v) {
        if (v > 2 * Pi) v -= 2 * Pi;
        if (v < 0) v += 2 * Pi;
        return v;
    };
    const double a1 = wrap(a + 15 * Pi / 180), a2 = wrap(a - 15 * Pi / 180);
    const double L = 45 * sp.f;
    const PointF p{P.X, P.Y}, mid{(double(T.X) + P.X) / 2, (double(T.Y) + P.Y) / 2};
    // The second point lies 100 radii out along the ray, which gives a direction of ample length
    // for the intersection.
    const auto b1 = RayCircleFar(p, {P.X + 100 * L * std::cos(a1), P.Y + 100 * L * std::sin(a1)}, mid, L);
    const auto b2 = RayCircleFar(p, {P.X + 100 * L * std::cos(a2), P.Y + 100 * L * std::sin(a2)}, mid, L);
    out.line(P.X, P.Y, T.X, T.Y);
    if (!b1 || !b2) return;  // a barb that misses the circle: the shaft alone
    const PointF h1{(p.x + b1->x) / 2, (p.y + b1->y) / 2}, h2{(p.x + b2->x) / 2, (p.y + b2->y) / 2};
    const PointF q1{(p.x + h1.x) / 2, (p.y + h1.y) / 2}, q2{(p.x + h2.x) / 2, (p.y + h2.y) / 2};
    out.line(h1.x, h1.y, h2.x, h2.y);
    out.line(p.x, p.y, q2.x, q2.y);
    out.line(q2.x, q2.y, q1.x, q1.y);
}

}  // namespace

QString SiteCaption(int scaleChoice, const std::array<int16_t, 17>& h) {
    // Header words 4..7 are at index 5..8.
    const double entered = h[7] + h[8] / 100.0;
    const double area = entered != 0 ? entered : h[5] + h[6] / 100.0;
    // The integer digits plus three characters of the decimal text, padded
    // on the left to seven characters.
    int k = 0;
    double v = area;
    // Counts how many characters to keep: 150.25 falls below 0.001 after six divisions, so k = 6
    // keeps the whole text, which is then padded to seven. The body runs once even for a zero
    // area, so at least one character remains.
    do {
        ++k;
        v /= 10;
    } while (v >= 0.001);
    const QString figure = base::Str(area).right(k).rightJustified(7, u' ');
    return QStringLiteral("敷地図　縮尺 1/") + QString::number(50 * scaleChoice) + QStringLiteral("敷地面積") +
           QStringLiteral(" ") + figure + QStringLiteral("㎡");
}

void SiteConvert(shared::dxf::WorkWriter& out, const SitePlotData& site, const SheetPlacement& sp, base::Trap& trap) {
    const int n1 = static_cast<int>(site.vertices.size());
    const auto vertex = [&](int i) -> const PlotElement& { return site.vertices[i - 1]; };
    const auto step = [&](const std::function<void()>& body) { RenderStep(trap, body); };
    const auto sideLine = [&](const PlotElement& a, const PlotElement& b) {
        const PointF p = SiteSheetExact(sp, a[0], a[1]), q = SiteSheetExact(sp, b[0], b[1]);
        out.line(p.x, p.y, q.x, q.y);
    };
    // Boundary, each edge followed by the circle at its end vertex.
    for (int i = 1; i <= n1; ++i)
        step([&] {
            const PlotElement& b = vertex(i == n1 ? 1 : i + 1);
            out.LineKind = 1;
            sideLine(vertex(i), b);
            const PointF q = SiteSheetExact(sp, b[0], b[1]);
            out.circle(ToInt(q.x), ToInt(q.y), 7);
        });
    // Diagonals: distinct, non-adjacent vertices of the boundary.
    const auto drawn = [&](const PlotElement& d) {
        const int a = d[0], b = d[1];
        return a != b && a >= 1 && b >= 1 && a <= n1 && b <= n1 && !Adjacent(a, b, n1);
    };
    for (const PlotElement& d : site.diagonals)
        if (drawn(d))
            step([&] {
                out.LineKind = 3;
                sideLine(vertex(d[0]), vertex(d[1]));
            });
    // Lengths: each edge by its own length entry, then the diagonals.
    if (!site.edges.empty()) {
        for (int i = 1; i <= n1 && i <= int(site.edges.size()); ++i) {
            const PlotElement& e = site.edges[i - 1];
            step([&] { LengthText(out, sp, vertex(i), vertex(i == n1 ? 1 : i + 1), e[0] * 1000LL + e[1]); });
        }
        for (const PlotElement& d : site.diagonals)
            if (drawn(d)) step([&] { LengthText(out, sp, vertex(d[0]), vertex(d[1]), d[2] * 1000LL + d[3]); });
    }
    for (const PlotElement& m : site.north) step([&] { NorthMark(out, sp, m); });
    step([&] {
        const auto& h = site.header;  // word w at index w + 1
        const SitePt c1 = SiteSheet(sp, h[12], h[14]), c2 = SiteSheet(sp, h[13], h[15]);
        // The caption is placed from the middle of the two header points and 150 units below the
        // lower one; the smaller Y is the lower, as sheet Y grows upwards.
        const int A = ToInt((double(c1.X) + c2.X) / 2 - 300 / sp.TextFactor);
        const int B = ToInt(std::min(c1.Y, c2.Y) - 150.0);
        out.charText(A, B, 300 / sp.TextFactor, SiteCaption(sp.scaleChoice, h));
    });
    // Leaves the writer on solid lines, since the diagonals set kind 3 and the layout plan follows
    // with the same writer.
    out.LineKind = 1;
}

void LayoutConvert(shared::dxf::WorkWriter& out, const QString& path, int paper, int moduleSize, base::Trap& trap) {
    if (SlotPlaced(18)) {
        SheetPlacement sp;
        // The placement is computed in the same step as the reading, so nothing is converted
        // unless both succeed. A failure is not returned; StdConvertAll asks the shared trap
        // afterwards.
        if (trap.step([&] {
                FaceFileRead(path);
                sp = SheetPlacement::Of(18, paper, moduleSize);
            }))
            FaceConvert(out, 1, sp, trap);
    }
    // Whatever was read is dropped (faces 2..4 of the file are never converted).
    FacePlotWork.clear();
    LinePlotWork.clear();
}

// ---- The pass ----------------------------------------------------------------------

bool StdConvertAll(shared::dxf::WorkWriter& out, const StdConvertContext& c) {
    base::Trap trap;
    const auto file = [&](const char* ext) { return c.folder + c.code + QString::fromLatin1(ext); };
    bool left = false;
    try {
        bool anyPlan = false;
        for (int s = 1; s <= 5; ++s) anyPlan = anyPlan || SlotPlaced(s);
        // Without a plan hook the placed floors are passed over and the run goes on with the
        // elevations.
        if (anyPlan && c.plans)
            if (!trap.step([&] { c.plans(out, c.wallStyle, c.roofFlag); })) return false;
        // Reads a file once for its four slots, and not at all when none is placed. The face
        // number follows the slot's place in the group: slot 8 in the group starting at 6 is face
        // 3.
        const auto faces = [&](const char* ext, int firstSlot, int count) {
            bool any = false;
            for (int n = 0; n < count; ++n) any = any || SlotPlaced(firstSlot + n);
            if (!any) return true;
            if (!trap.step([&] { FaceFileRead(file(ext)); })) return false;
            for (int n = 0; n < count; ++n)
                if (SlotPlaced(firstSlot + n)) {
                    const int slot = firstSlot + n;
                    SheetPlacement sp;
                    if (!trap.step([&] { sp = SheetPlacement::Of(slot, c.paper, c.moduleSize); })) return false;
                    FaceConvert(out, n + 1, sp, trap);
                }
            FacePlotWork.clear();
            return true;
        };
        if (!faces(".M3", 6, 4) || !faces(".M4", 10, 4)) return false;
        const char* const persp[3] = {".M5", ".M6", ".M7"};
        for (int k = 0; k < 3; ++k)
            if (SlotPlaced(14 + k)) {
                SheetPlacement sp;
                if (!trap.step([&] {
                        LineListRead(file(persp[k]));
                        sp = SheetPlacement::Of(14 + k, c.paper, c.moduleSize, false);
                    }))
                    return false;
                LineListConvert(out, sp, trap);
                LinePlotWork.clear();
            }
        if (SlotPlaced(17)) {
            std::optional<SitePlotData> site;
            SheetPlacement sp;
            if (!trap.step([&] {
                    site = SiteFileRead(file(".M8"));
                    sp = SheetPlacement::Of(17, c.paper, c.moduleSize);
                }))
                return false;
            // An empty result is not a failure: the site plan is left out and the layout plan
            // still follows.
            if (site) SiteConvert(out, *site, sp, trap);
        }
        LayoutConvert(out, file(".M9"), c.paper, c.moduleSize, trap);
        if (trap.left()) return false;
    } catch (const PlotRunLeft&) {
        left = true;
    }
    FacePlotWork.clear();
    LinePlotWork.clear();
    return !left;
}

}  // namespace design
