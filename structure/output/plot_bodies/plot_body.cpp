/*
 * Turns lines, arcs and texts given in drawing or element units into plotter commands, DXF work
 * records or a gathered extent. RowState has to run first, because the scale, origin and
 * orientation it sets are read by every placement after it. Shapes pass through shared registers:
 * the drawing blocks fill the segment or arc registers, transform them into the output registers,
 * and the output primitives send those to the plotter or the extent. The DXF route branches off
 * earlier, inside the blocks, and does not use the output registers. Helpers for offsets,
 * directions and wall policy close the code.
 */
#include "structure/common/struct_pi.h"
#include "structure/output/plot_bodies/plot_body.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "shared/glyph_trace/glyph_trace.h"
#include "structure/output/kz_sheet.h"
#include "structure/shell/state.h"

#include <algorithm>
#include <cmath>

namespace structure {

namespace {

// RowState divides sheet positions by this factor, so 1 keeps them and 0.707 spreads them about
// 1.41 times. Codes other than 1 to 3 take the last value.
double BodyPaperFactor(int paper) {
    switch (paper) {
    case 1: return 0.4994;
    case 2: return 0.707;
    case 3: return 1;
    default: return 1.4144;
    }
}

}  // namespace

KzBody::KzBody(KzPlotContext& c, bool foundation) : ctx(c), kiso(foundation) {
    paperFactor = BodyPaperFactor(ctx.out.settings().paper);
    glyphCell = ctx.glyphCell;
    module = ctx.module;
    // Half the wall thickness on the scale of 96 units per module: setting 120 with module 1820
    // gives about 3.165. The foundation body keeps it double, while the equipment body narrows it
    // to single.
    const double hw = 96.0 / module * ProjectSettings(8) / 2;
    halfWall = kiso ? hw : static_cast<float>(hw);
}

// Scales up to 3 keep full text size; 4 gives 1.5 and 5 gives 2.
double KzBody::SizeDiv() const { return RowScale > 3 ? 1 + 0.5 * (RowScale - 3) : 1; }

void KzBody::RowState(int row) {
    RowOrient = SheetLayoutTable(row, 3);
    RowScale = SheetLayoutTable(row, 7);
    // The scale divides in both step formulas below, so a zero is raised before either is reached.
    if (RowScale == 0) base::Raise(base::err::DivisionByZero);
    if (dxf) {
        // The DXF twin: double precision, never turned.
        RowOrient = 1;
        // Plotter units per drawing unit: module 1820 at scale 2 gives about 1.896, so a 96-unit
        // module plots about 182 units long.
        RowStep = module / 2000.0 * 4.16667 * (2.0 / RowScale) / 2;
        const bool a3 = ctx.out.settings().paper == 3;
        const int mx = a3 ? 10 : 6, my = a3 ? 5 : 6;
        // The origins are whole plotter units (16 bits), as on paper.
        RowOriginX = base::CInt((SheetLayoutTable(row, 1) - (mx + 130)) / paperFactor * 10);
        RowOriginY = base::CInt((355.0 - my - SheetLayoutTable(row, 2)) / paperFactor * 10);
        RowMinX = SheetLayoutTable(row, 9);
        RowMinY = SheetLayoutTable(row, 11);
        // The row's width in drawing units, needed to turn points in portrait rows.
        RowWidth10 = base::CInt((static_cast<int>(SheetLayoutTable(row, 10)) - SheetLayoutTable(row, 9)) / 10.0);
        return;
    }
    // Both forms are algebraically equal; they differ in precision, and so in which way a
    // borderline coordinate rounds.
    if (kiso) RowStep = module / 2000.0 * 4.16667 / RowScale;
    else RowStep = static_cast<float>(module / 2000.0 * 4.16667 * (2.0 / RowScale) / 2);
    const bool a3 = ctx.out.settings().paper == 3;
    const int mx = a3 ? 10 : 6, my = a3 ? 5 : 6;
    const double ox = (SheetLayoutTable(row, 1) - (mx + 130)) / paperFactor * 10;
    const double oy = (355.0 - my - SheetLayoutTable(row, 2)) / paperFactor * 10;
    if (kiso) {
        RowOriginX = base::CInt(ox);
        RowOriginY = base::CInt(oy);
    } else {
        // X is narrowed to single here, but Y stays double until XformSingle has subtracted from
        // it. Making the two alike could shift points by a plotter unit.
        RowOriginX = static_cast<float>(ox);
        RowOriginY = oy;
    }
    RowMinX = SheetLayoutTable(row, 9);
    RowMinY = SheetLayoutTable(row, 11);
    RowWidth10 = base::CInt((static_cast<int>(SheetLayoutTable(row, 10)) - SheetLayoutTable(row, 9)) / 10.0);
}

namespace {

// The single-precision form of the transform: the equipment body's for every
// point, the foundation body's for arc centres.
std::array<int16_t, 2> XformSingle(const KzBody& b, float x, float y) {
    const float step = static_cast<float>(b.RowStep);
    // The X sum is taken in single, while the Y difference is taken in double and then narrowed. Y
    // is subtracted because drawing y runs against plotter Y.
    const float X = static_cast<float>(x * step) + static_cast<float>(b.RowOriginX);
    const float Y = static_cast<float>(b.RowOriginY - static_cast<float>(y * step));
    return {base::CInt(X), base::CInt(Y)};
}

}  // namespace

std::array<int16_t, 2> KzBody::Xform(float x, float y) const {
    // A portrait row maps (x, y) to (y, width - x): with width 100, (30, 20) becomes (20, 70).
    if (RowOrient == 2) {
        const float t = x;
        x = y;
        y = static_cast<float>(RowWidth10) - t;
    }
    if (!kiso) return XformSingle(*this, x, y);
    // The foundation body rounds the product before adding its whole origin, and the equipment
    // body rounds only the sum. A product of 10.4 on an origin of 100.4 gives 111 in the latter,
    // where separate rounding would give 110.
    const long long X = static_cast<long long>(base::CInt(x * RowStep)) + static_cast<long long>(RowOriginX);
    const long long Y = static_cast<long long>(RowOriginY) - base::CInt(y * RowStep);
    return {base::I16(X), base::I16(Y)};
}

// ---- Output primitives ------------------------------------------------------------------

void KzExtent::add(double x, double y) {
    // The first point sets all four limits; otherwise the initial zeros would count as a plotted
    // point.
    if (!any) {
        minX = maxX = x, minY = maxY = y, any = true;
        return;
    }
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
}

void KzExtent::arc(double cx, double cy, double r, int a1, int a2) {
    // The plotter starts at a1 and turns by the whole degrees of a2 - a1.
    const double from = a1 / 10.0, sweep = base::CInt((a2 - a1) / 10.0);
    const double lo = std::min(from, from + sweep), hi = std::max(from, from + sweep);
    const auto at = [&](double deg) {
        const double a = deg * StructPi / 180;
        add(cx + r * std::cos(a), cy + r * std::sin(a));
    };
    at(lo);
    at(hi);
    // Between its ends an arc can reach furthest only at quarter turns. From 3000 to 3900 the ends
    // are 300 and 390 degrees, and 360 is added for the rightmost point.
    for (double q = std::ceil(lo / 90) * 90; q < hi; q += 90) at(q);
}

void KzBody::PlPenUp() {
    // A move draws nothing, so it leaves the extent alone.
    if (extent) return;
    ctx.out.GlPenMove(OutX1, OutY1);
}
void KzBody::PlPenDown() {
    if (extent) {
        extent->add(OutX1, OutY1);
        return extent->add(OutX2, OutY2);
    }
    ctx.out.GlPenLine(OutX1, OutY1, OutX2, OutY2);
}
void KzBody::PlArc() {
    // OutX2 holds the radius for an arc, not a coordinate, as PlArcPlace fills it.
    if (extent) return extent->arc(OutX1, OutY1, OutX2, OutA1, OutA2);
    ctx.out.GlArcFeed(OutX1, OutY1, OutX2, OutY2, OutA1, OutA2);
}
void KzBody::PlLtSolid() {
    // The DXF route only notes the kind; PlSegment hands it to the writer with each line.
    if (dxf) return void(DxLineKind = 1);
    if (extent) return;
    ctx.out.GlLtSolid();
}
// Both bodies take the shared line types: the foundation sheet's own HP-GL
// "LT2,20;" stretched its dots over a fifth of the sheet.
void KzBody::PlLtDot() {
    if (dxf) return void(DxLineKind = 2);
    if (extent) return;
    ctx.out.GlLtDot();
}
void KzBody::PlLtChain() {
    if (dxf) return void(DxLineKind = 3);
    if (extent) return;
    ctx.out.GlLtChain();
}

void KzBody::PlLtDash() {
    if (dxf) return void(DxLineKind = 2);  // the shutter's line: dotted in DXF
    if (extent) return;
    // HP-GL settings take one command, and other settings take two separate ones.
    if (ctx.out.settings().hpgl()) return ctx.out.Text(QStringLiteral("LT3,0.5;"));
    ctx.out.Text(QStringLiteral("B30"));
    ctx.out.Text(QStringLiteral("L4"));
}

void KzBody::PlDirReset() {
    if (!extent) ctx.out.GlDirReset();
}
void KzBody::PlDir90() {
    if (!extent) ctx.out.GlDir90();
}
void KzBody::PlDir180() {
    if (!extent) ctx.out.GlDir180();
}
void KzBody::PlTextSize() {
    if (!extent) ctx.out.GlCharSizeS(TextSizeDiv);
}

void KzBody::PlLabel() {
    if (extent) return extent->add(OutX1, OutY1);  // the label's place (PlTextMove)
    // LabelValue holds either a number or a string, and the alternative it holds picks the GlLabel
    // call.
    if (const auto* n = std::get_if<long long>(&LabelValue)) return ctx.out.GlLabel(*n);
    ctx.out.GlLabel(std::get<QString>(LabelValue));
}

void KzBody::PlTextMove() {
    OutX1 = TextX;
    OutY1 = TextY;
    PlPenUp();  // with the extent sink: the place PlLabel takes
}

void KzBody::PlGlyphStroke(int c1, int r1, int c2, int r2) {
    // Cells count from 1 and rows from the top, so N - r turns a row into a height. With a cell of
    // 15, N is 16, and column 9 of a glyph 3 wide lies 1.5 to the right of its origin.
    const double N = glyphCell + 1;
    const double hf = GlyphHF == 0 ? 1 : GlyphHF;
    const auto map = [&](int c, int r) -> std::array<int16_t, 2> {
        if (GlyphVertical != 2)
            return {base::CInt((GlyphX0 + (c - 1) * GlyphW / N) * 10),
                    base::CInt((GlyphY0 + (N - r) * GlyphH * hf / N) * 10)};
        // In portrait rows the glyph is turned a quarter counter-clockwise: its columns run up Y
        // and its height runs towards smaller X.
        return {base::CInt((GlyphX0 - (N - r) * GlyphH * hf / N) * 10), base::CInt((GlyphY0 + (c - 1) * GlyphW / N) * 10)};
    };
    const auto a = map(c1, r1), e = map(c2, r2);
    OutX1 = a[0];
    OutY1 = a[1];
    OutX2 = e[0];
    OutY2 = e[1];
    PlPenUp();
    PlPenDown();
}

// ---- Drawing blocks --------------------------------------------------------------------

void KzBody::PlSegment() {
    if (dxf) {
        // Each DXF line carries both its ends, so SegJoin plays no part on this route.
        dxf->LineKind = DxLineKind;
        return dxf->line(SegX1 * RowStep + RowOriginX, RowOriginY - SegY1 * RowStep, SegX2 * RowStep + RowOriginX,
                         RowOriginY - SegY2 * RowStep);
    }
    const auto a = Xform(SegX1, SegY1), e = Xform(SegX2, SegY2);
    OutX1 = a[0];
    OutY1 = a[1];
    OutX2 = e[0];
    OutY2 = e[1];
    // With SegJoin 1 the pen already stands at this segment's start. Setting it for a segment that
    // starts elsewhere would skip the needed move.
    if (SegJoin != 1) PlPenUp();
    PlPenDown();
}

void KzBody::PlSegmentVar(double x1, double y1, double x2, double y2) {
    SegX1 = static_cast<float>(x1);
    SegY1 = static_cast<float>(y1);
    SegX2 = static_cast<float>(x2);
    SegY2 = static_cast<float>(y2);
    PlSegment();
}

void KzBody::PlSegmentTenths() {
    // The registers are divided in place and stay in drawing units, so a second call without
    // refilling them would shrink the segment tenfold again.
    SegX1 /= 10;
    SegY1 /= 10;
    SegX2 /= 10;
    SegY2 /= 10;
    PlSegment();
}

void KzBody::Seg(float x1, float y1, float x2, float y2) {
    SegX1 = x1;
    SegY1 = y1;
    SegX2 = x2;
    SegY2 = y2;
    PlSegment();
}

void KzBody::SegTenths(float x1, float y1, float x2, float y2) {
    SegX1 = x1;
    SegY1 = y1;
    SegX2 = x2;
    SegY2 = y2;
    PlSegmentTenths();
}

void KzBody::QuadTenths(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    SegTenths(x1, y1, x2, y2);
    SegJoin = 1;
    SegTenths(x2, y2, x3, y3);
    SegTenths(x3, y3, x4, y4);
    SegTenths(x4, y4, x1, y1);
    SegJoin = 0;
}

void KzBody::PlElemLine() { SegTenths(ElemX1, ElemY1, ElemX2, ElemY2); }

void KzBody::PlDotLine() {
    PlLtDot();
    PlElemLine();
    // Restores solid so that later lines do not inherit the dots.
    PlLtSolid();
}

void KzBody::PlChainLine() {
    PlLtChain();
    PlElemLine();
    PlLtSolid();
}

void KzBody::PlArcElem(int16_t radiusField, int16_t startField, int16_t arcKind) {
    ArcIsCircle = arcKind % 10 == 4;
    // A kind ending in 4 is a full circle; otherwise the kind less 1005 is the end angle. Both
    // angles are in thousandths of a radian and become tenths of a degree: start 0 with kind 2575
    // gives 0 to 900.
    if (arcKind % 10 == 4) {
        ArcA1 = 0;
        ArcA2 = 3600;
    } else {
        ArcA1 = base::CInt(180 / pi * startField / 100);
        int a2 = base::CInt(180 / pi * (arcKind - 1005) / 100);
        // An end before the start gets a full turn, keeping the sweep counter-clockwise: 2700 to
        // 900 becomes 2700 to 4500.
        if (ArcA1 > a2) a2 += 3600;
        ArcA2 = base::I16(static_cast<long long>(a2));
        // The portrait turn of points rotates directions by 90 degrees, so the angles must follow.
        // A full circle has no need of it.
        if (RowOrient == 2) {
            ArcA1 = base::I16(static_cast<long long>(ArcA1) + 900);
            ArcA2 = base::I16(static_cast<long long>(ArcA2) + 900);
        }
    }
    ArcR = static_cast<float>(radiusField / 10.0);
    ArcCX = ElemX1 / 10;
    ArcCY = ElemY1 / 10;
    PlArcPlace();
}

void KzBody::PlArcTenths() {
    // Makes an arc that crosses zero run forwards, as with 3300 and 600, which becomes 3300 to
    // 4200. The angle registers are changed in place, so callers refill them before another arc.
    if (ArcA1 > ArcA2) ArcA2 = base::I16(static_cast<long long>(ArcA2) + 3600);
    if (RowOrient == 2) {
        ArcA1 = base::I16(static_cast<long long>(ArcA1) + 900);
        ArcA2 = base::I16(static_cast<long long>(ArcA2) + 900);
    }
    PlArcPlace();
}

void KzBody::PlArcPlace() {
    if (dxf) {
        const double X = ArcCX * RowStep + RowOriginX, Y = RowOriginY - ArcCY * RowStep, r = ArcR * RowStep;
        if (ArcIsCircle) dxf->circle(X, Y, r);
        else dxf->arc(X, Y, r, ArcA1, ArcA2);
        // Cleared after use, or the next arc would also be written as a circle.
        ArcIsCircle = false;
        return;
    }
    float x = ArcCX, y = ArcCY;
    // Only the centre is turned here; PlArcElem and PlArcTenths have already turned the angles.
    if (RowOrient == 2) {
        const float t = x;
        x = y;
        y = static_cast<float>(RowWidth10) - t;
    }
    const auto c = XformSingle(*this, x, y);
    OutX1 = c[0];
    OutY1 = c[1];
    // The pen goes to the centre before OutX2 and OutY2 both take the radius that PlArc passes on.
    PlPenUp();
    const int16_t r = base::CInt(static_cast<float>(ArcR * static_cast<float>(RowStep)));
    OutX2 = r;
    OutY2 = r;
    OutA1 = ArcA1;
    OutA2 = ArcA2;
    PlArc();
}

// ---- Texts -------------------------------------------------------------------------------

void KzBody::PlTextChar(int16_t c, int16_t code) {
    // Characters stand 16 drawing units apart: index 2 starts 33 units right of the element's
    // point.
    float x = ElemX1 / 10 + c * 16.0f + 1, y = ElemY1 / 10 - 1;
    // The extent counts the place before the code is decoded, so a character that decodes to
    // nothing still counts.
    if (extent) return extent->add(x * RowStep + RowOriginX, RowOriginY - y * RowStep);
    const QString ch = base::FromSjisCode(code);
    if (dxf) {
        if (ch.isEmpty()) return;
        const int16_t X = base::CInt(base::CInt(static_cast<double>(x) * RowStep) + RowOriginX);
        const int16_t Y = base::CInt(RowOriginY - base::CInt(static_cast<double>(y) * RowStep));
        QString t = ch;
        t.replace(u'"', QStringLiteral("＂"));  // a lone quote would open a quoted field
        return dxf->charText(X, Y, 275 / SizeDiv(), t);
    }
    if (RowOrient == 2) {
        const float t = x;
        x = y;
        y = static_cast<float>(RowWidth10) - t;
    }
    int16_t X = base::CInt(x * RowStep), Y = base::CInt(y * RowStep);
    X = base::CInt(X + RowOriginX);
    Y = base::CInt(RowOriginY - Y);
    const double k = SizeDiv();
    // Glyph origins are tenths of plotter units' scale, and PlGlyphStroke multiplies by 10 to get
    // back.
    GlyphX0 = X / 10.0;
    GlyphY0 = Y / 10.0;
    GlyphW = GlyphH = 3 / k;
    GlyphHF = 1;
    GlyphVertical = RowOrient;
    if (!ch.isEmpty()) {
        const auto raster = shared::glyph_trace::RasterizeGlyph(ch, glyphCell);
        // The character is drawn as pen strokes, one for each run traced from its raster, and not
        // as a plotter label.
        for (const auto& run : shared::glyph_trace::TraceGlyph(raster)) PlGlyphStroke(run.xs, run.ys, run.xe, run.ye);
    }
    PlDirReset();
}

void KzBody::PlTextNumber(int16_t field3, int16_t field4) {
    int16_t x = base::CInt(ElemX1 / 10.0), y = base::CInt(ElemY1 / 10.0);
    // Field3 12 with field4 364 gives direction 1 and the figure 3642.
    const int direction = field3 / 10;
    // Held in 32 bits: the editors store figures up to 99,999.
    const long long value = static_cast<long long>(field4) * 10 + field3 % 10;
    if (dxf) {
        const double k = SizeDiv();
        const int X = base::CInt(x * RowStep + RowOriginX), Y = base::CInt(RowOriginY - y * RowStep);
        const QString text = base::Str(value);
        const int hw = base::CInt((text.size() - 1) / 2.0 * 14 / k);
        if (direction == 1) return dxf->uprightText(X - 5, Y - hw, 90, 275 / k, text);
        return dxf->uprightText(X - hw, Y + 5, 0, 275 / k, text);
    }
    if (RowOrient == 2) {
        // The same portrait turn as in Xform, but on whole drawing units: after the swap y holds
        // the old x.
        std::swap(x, y);
        y = base::I16(static_cast<long long>(RowWidth10) - y);
    }
    const double k = SizeDiv();
    TextSizeDiv = k;
    PlTextSize();
    const int n = static_cast<int>(base::Str(value).size());
    // Half the span between the first and last digits, used to centre the figure: four digits give
    // 45. The foundation body does not shrink it with k.
    const int hw = base::CInt(kiso ? (n - 1) / 2.0 * 30 : (n - 1) / 2.0 * 30 / k);
    const int X = base::CInt(x * RowStep), Y = base::CInt(y * RowStep);
    const bool vertical = direction == 1;
    int dir = 0;
    // The start is moved back by hw along the reading direction and 5 units across it. An upright
    // figure in an unturned row and a level one in a turned row both read at 90 degrees; an
    // upright one in a turned row reads at 180.
    if (RowOrient != 2 && !vertical) {
        TextX = base::CInt(X + RowOriginX - hw);
        TextY = base::CInt(RowOriginY - Y + 5);
    } else if (RowOrient != 2) {
        TextX = base::CInt(X + RowOriginX - 5);
        TextY = base::CInt(RowOriginY - Y - hw);
        dir = 90;
    } else if (!vertical) {
        TextX = base::CInt(X + RowOriginX - 5);
        TextY = base::CInt(RowOriginY - Y - hw);
        dir = 90;
    } else {
        TextX = base::CInt(X + RowOriginX + hw);
        TextY = base::CInt(RowOriginY - Y - 5);
        dir = 180;
    }
    PlTextMove();
    if (dir == 90) PlDir90();
    if (dir == 180) PlDir180();
    LabelValue = value;
    PlLabel();
    // The direction is reset so that it does not carry over to the next text.
    PlDirReset();
}

// ---- Plane geometry ------------------------------------------------------------------------

std::pair<KzPt, KzPt> OffsetPoints(double x1, double y1, double x2, double y2, double bx, double by, double dist,
                                   int joinTol) {
    const double dx = x2 - x1, dy = y2 - y1;
    // Tested first, so a segment short both ways counts as vertical. The x comes from the
    // segment's first end, not from the base point.
    if (std::fabs(dx) <= joinTol) return {{x1 - dist, by}, {x1 + dist, by}};
    if (std::fabs(dy) <= joinTol) return {{bx, y1 - dist}, {bx, y1 + dist}};
    // e is the x share of the distance and k the slope of the perpendicular. For (0, 0) to (30,
    // 40) with the base at the origin and dist 10, e is 8 and k -0.75, giving (-8, 6) and (8, -6).
    // The level case has returned already, which keeps a zero dy out of k when joinTol is not
    // negative.
    const float e = static_cast<float>(std::sqrt(dist * dist * dy * dy / (dx * dx + dy * dy)));
    const double k = -dx / dy;
    const float ax = static_cast<float>(bx - e), cx = static_cast<float>(bx + e);
    return {{ax, static_cast<float>(k * (ax - bx) + by)}, {cx, static_cast<float>(k * (cx - bx) + by)}};
}

double DirAngle(double dx, double dy) { return shared::wall_bands::DirAngle(dx, dy, StructPi); }

shared::wall_bands::Policy KzWallPolicy() {
    // Settings not assigned below keep the defaults of the shared policy type.
    shared::wall_bands::Policy p;
    p.single = true;
    p.pi = StructPi;
    p.clipTolerance = 10;
    p.roundCapOffset = true;
    p.sideSlope = 1e-9;  // C1 on A's side when the slopes are equal
    p.maxJoints = 8;
    p.pairTolerance = 0.015;
    p.rcEndsWithin = true;
    return p;
}

}  // namespace structure
