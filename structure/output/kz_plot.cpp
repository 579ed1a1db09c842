/*
 * Draws saved structural drawings into one plotter file. KzPlotPass runs them in a fixed order as
 * trapped steps; a drawing step loads its element table from fixed-size records, lets KzSlotXform
 * set scale and origin from a layout row, and draws through the context's primitives into ctx.out.
 * Table coordinates are tenths of a drawing unit, which F, X0, Y0 and the orientation turn into
 * plotter units. The context is shared by the steps, so the module and currentRow must be set
 * before KzSlotXform, and that before coordinates are taken relative to minX and minY.
 */
#include "structure/output/kz_plot.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "shared/glyph_trace/glyph_trace.h"
#include "structure/output/kz_sheet.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace structure {

// ---- Work tables -------------------------------------------------------------------

int16_t KzElements::at(int floor, int index, int value) const {
    // An index past the stored elements is no error and reads as 0; only a negative index or a
    // wrong floor or value number raises.
    if (floor < 0 || floor > 5 || value < 0 || value > 7 || index < 0) base::Raise(base::err::Subscript);
    const auto& f = floors[floor];
    if (index >= static_cast<int>(f.size())) return 0;
    return f[index][value];
}

// Grows the floor with zeroed elements up to the index. The reference should not be kept over
// another put on the same floor, since growing may move the storage.
KzElements::Element& KzElements::put(int floor, int index) {
    if (floor < 0 || floor > 5 || index < 0) base::Raise(base::err::Subscript);
    auto& f = floors[floor];
    if (index >= static_cast<int>(f.size())) f.resize(index + 1, Element{});
    return f[index];
}

namespace {

constexpr int Rs = base::RecordFile::RecordSize;

// The records of a saved drawing, or an empty image when it holds fewer than two.
base::RecordFile ReadDrawing(const QString& path) {
    base::RecordFile file(path);
    if (file.byteSize() / Rs < 2) return base::RecordFile();
    return file;
}

int Records(const base::RecordFile& f) { return static_cast<int>(f.byteSize() / Rs); }

// Copies the present elements of record `rec` (E slots of V values, present
// when value `present` is above 0) to floor `floor` from index base + 1; one
// whose index lies past `capacity` is left out and counted.
int CopyRecord(const base::RecordFile& f, int rec, int E, int V, int present, int capacity, KzElements& out,
               int floor, int indexBase) {
    int count = 0;
    for (int e = 1; e <= E; ++e) {
        // Slots and values count from 1, words from 0: with 5 values a slot, slot 2 starts at word
        // 5 and its value 5 is word 9.
        const int w = (e - 1) * V;
        if (f.word(rec, w + present - 1) <= 0) continue;
        const long long index = static_cast<long long>(indexBase) + e;
        if (index > capacity) {
            ++out.leftOut;
            continue;
        }
        KzElements::Element& el = out.put(floor, static_cast<int>(index));
        for (int v = 1; v <= V; ++v) el[v] = f.word(rec, w + v - 1);
        ++count;
    }
    return count;
}

// The per-floor record walk of the storage loader: the floors' records follow
// one another from record 2; header word f - 1 is floor f's last record. The
// header bounds the walk only: what each record holds is checked element by
// element, so a full floor as the saver writes it (a last record that may
// stand empty) reads whole.
void WalkFloors(const base::RecordFile& f, int floors, int E, int V, int present, int capacity, KzElements& out) {
    const int records = Records(f);
    // base is the last record before the floor's own, at first the header. With last records 3 and
    // 5, floor 1 reads records 2 and 3, base becomes 3, and floor 2 reads 4 and 5.
    int base = 1;
    for (int floor = 1; floor <= std::min(floors, 5); ++floor) {
        const int last = f.word(1, floor - 1);
        int j = 1, count = 0;
        for (;;) {
            // A file shorter than its header claims ends the floor here. A last record of 0 marks
            // an empty floor, which still moves base on by one because j is 1.
            if (records < j + base || last == 0) break;
            count += CopyRecord(f, j + base, E, V, present, capacity, out, floor, (j - 1) * E);
            if (j >= last - base) break;
            ++j;
        }
        out.next[floor] = base::I16(static_cast<long long>(count + 1));
        base += j;
    }
}

// Single-floor files: `n` data records from record 2, checked element by
// element as the per-floor walk checks them.
void ReadFlat(const base::RecordFile& f, int n, int E, int V, int capacity, KzElements& out) {
    int count = 0;
    for (int i = 1; i <= n && i + 1 <= Records(f); ++i) count += CopyRecord(f, i + 1, E, V, 5, capacity, out, 0, (i - 1) * E);
    out.next[0] = base::I16(static_cast<long long>(count + 1));
}

}  // namespace

KzElements KzKisoLoad(const QString& path, int16_t& module) {
    KzElements t;
    const base::RecordFile f = ReadDrawing(path);
    if (Records(f) < 2) return t;
    const int n = f.word(1, 0);
    // This loader sets the module whatever it held, while the sill, column and roof loaders fill
    // it only when it is 0. A drawing without data records leaves it as it was.
    module = f.word(1, 3);
    ReadFlat(f, n, 25, 5, 2000, t);
    return t;
}

KzElements KzSillLoad(const QString& path, int16_t& module) {
    KzElements t;
    const base::RecordFile f = ReadDrawing(path);
    if (Records(f) < 2) return t;
    if (module == 0) module = f.word(1, 3);
    ReadFlat(f, f.word(1, 0), 20, 6, 1000, t);
    return t;
}

KzElements KzColLoad(const QString& path, int floors, int16_t& module) {
    KzElements t;
    const base::RecordFile f = ReadDrawing(path);
    if (Records(f) < 2) return t;
    if (module == 0) module = f.word(1, 6);
    WalkFloors(f, floors, 25, 5, 3, 3000, t);
    return t;
}

KzElements KzRoofLoad(const QString& path, int floors, int16_t& module) {
    KzElements t;
    const base::RecordFile f = ReadDrawing(path);
    if (Records(f) < 2) return t;
    if (module == 0) module = f.word(1, 8);
    WalkFloors(f, floors, 18, 7, 5, 3000, t);
    return t;
}

KzElements KzSetubiLoad(const QString& path, int floors) {
    KzElements t;
    const base::RecordFile f = ReadDrawing(path);
    if (Records(f) < 2) return t;
    WalkFloors(f, floors, 25, 5, 5, 1000, t);
    return t;
}

void KzLeftOut::note(int file, const KzElements& t) {
    if (file < 1 || file > 6) return;
    // Keeps the largest count, not the sum, because one pass can load the same file again: .K3
    // serves the sill, column and roof steps, and 40 left out each time must stay 40, not 120.
    byFile[std::size_t(file)] = std::max(byFile[std::size_t(file)], t.leftOut);
}

int KzLeftOut::total() const {
    int n = 0;
    for (const int k : byFile) n += k;
    return n;
}

QString KzLeftOutText(const KzLeftOut& leftOut) {
    static const char* const names[7] = {"", "基礎図", "土台伏図", "柱伏図", "小屋伏図", "電気設備図", "給排水設備図"};
    const int total = leftOut.total();
    if (total <= 0) return {};
    QStringList parts;
    for (int k = 1; k <= 6; ++k)
        if (leftOut.byFile[std::size_t(k)] > 0)
            parts << QStringLiteral("%1 %2 個").arg(QString::fromUtf8(names[k])).arg(leftOut.byFile[std::size_t(k)]);
    return QStringLiteral("図面の要素が作図できる数を超えたため、次の %1 個を省略しました。\n").arg(total) +
           parts.join(QStringLiteral("、"));
}

// ---- Context and primitives ------------------------------------------------------------

KzPlotContext::KzPlotContext(const shared::plot::PlotSettings& settings, const QString& folder_,
                             const QString& code_, int16_t module_, int floors_)
    : module(module_), floors(floors_), folder(folder_), code(code_) {
    shared::plot::PlotSettings s = settings;
    s.stepFactor = 1;  // the structural run writes plotter units as they are
    out.setSettings(s);
    paperFactor = KzPaperFactor(settings.paper);
}

QString KzPlotContext::filePath(const QString& ext) const { return base::JoinPath(folder, code + ext); }

void KzPlotContext::KzSlotXform() {
    const int r = currentRow;
    orientation = SheetLayoutTable(r, 3);
    scaleCode = SheetLayoutTable(r, 7);
    if (scaleCode < 1 || scaleCode > 4) base::Raise(base::err::Subscript);
    const double d = scaleDenoms[scaleCode];
    // Plotter units to one drawing unit: module 1920 at 1/50 gives 0.96 x 4.16667 x 2 / 2 = 4.
    F = module / 2000.0 * 4.16667 * (100.0 / d) / 2;
    // With orientation 0 only the scale is renewed; origin, extents and W keep their former
    // values.
    if (SheetLayoutTable(r, 3) == 0) return;
    const bool a3 = out.settings().paper == 3;
    const double mx = a3 ? 10 : 6, my = a3 ? 5 : 6;
    X0 = base::CInt((SheetLayoutTable(r, 1) - (mx + 130)) / paperFactor * 10);
    Y0 = base::CInt((355 - my - SheetLayoutTable(r, 2)) / paperFactor * 10);
    minX = SheetLayoutTable(r, 9);
    minY = SheetLayoutTable(r, 11);
    W = base::CInt((static_cast<int>(SheetLayoutTable(r, 10)) - SheetLayoutTable(r, 9)) / 10.0);
}

// Drawing y grows downwards and plotter y upwards, hence the subtraction from Y0. The scaled value
// is rounded before the whole-numbered origin is added.
std::array<int16_t, 2> KzPlotContext::plotterPoint(double x, double y) const {
    return {base::I16(static_cast<long long>(base::CInt(F * x)) + X0),
            base::I16(static_cast<long long>(Y0) - base::CInt(F * y))};
}

// Orientation 2 turns the drawing by a quarter before scaling: with W 100 the point (30, 10)
// becomes (10, 70).
std::array<int16_t, 2> KzPlotContext::point(double x, double y) const {
    if (orientation == 2) return plotterPoint(y, W - x);
    return plotterPoint(x, y);
}

// With cont at 1 the pen is not moved first, so the segment goes on from the last one's end.
// Outlines set it after their first side and must put it back to 0.
void KzPlotContext::KzPlotSeg(double xa, double ya, double xb, double yb) {
    const auto a = point(static_cast<float>(xa), static_cast<float>(ya));
    const auto b = point(static_cast<float>(xb), static_cast<float>(yb));
    out.X1 = a[0];
    out.Y1 = a[1];
    out.X2 = b[0];
    out.Y2 = b[1];
    if (cont != 1) out.GlSegMove();
    out.GlSegLine();
}

// Centre and radius are plotter units already, as circleCentre returns them; callers multiply the
// radius by F themselves.
void KzPlotContext::KzArcAt(float cx, float cy, float radius, int a1, int a2) {
    const int16_t x1 = base::CInt(cx), y1 = base::CInt(cy), r = base::CInt(radius);
    out.GlPenMove(x1, y1);
    out.GlArcFeed(x1, y1, r, r, a1, a2);
}

std::array<float, 2> KzPlotContext::circleCentre(double cx, double cy) const {
    float x = static_cast<float>(cx), y = static_cast<float>(cy);
    if (orientation == 2) {
        const float t = x;
        x = y;
        y = static_cast<float>(W) - t;
    }
    const float f = static_cast<float>(F);
    return {f * x + X0, Y0 - f * y};
}

// Scale codes 1 to 3 give 1 and code 4 gives 1.5, which shrinks characters to two thirds.
double KzPlotContext::sizeDivisor() const { return scaleCode > 3 ? 1 + 0.5 * (scaleCode - 3) : 1; }

void KzPlotContext::KzCharSizeL() { out.GlCharSizeS(sizeDivisor()); }

void KzPlotContext::KzCharSizeS() {
    const double k = sizeDivisor();
    if (out.settings().hpgl()) {
        out.Line({"SI", .15 / k, ",", .15 / k, ";"});
        out.Text(QStringLiteral("ES0;"));
        return;
    }
    out.Line({"S", 20 / k});
}

void KzPlotContext::KzPlotMoji(double X, double Y, int P, int16_t code) {
    X /= 10;
    Y /= 10;
    // Places are 16 drawing units apart: place 2 starts 16 x 2 + 1 = 33 units right of the element
    // and 1 above it. As a double, place 3000 still gives 48001.
    const double x = X + 16.0 * P + 1, y = Y - 1;
    const QString ch = base::FromSjisCode(code);
    const auto p = point(static_cast<float>(x), static_cast<float>(y));
    shared::glyph_trace::GlyphPlace place;
    place.bx = p[0] / 10.0;
    place.by = p[1] / 10.0;
    const float c = static_cast<float>(3 / sizeDivisor());
    place.hc = c;
    place.wc = c;
    place.q = 1;
    place.d = orientation == 2 ? 2 : 1;
    place.n = glyphCell;
    if (!ch.isEmpty()) shared::glyph_trace::GlyphPlot(out, ch, place);
    out.GlDirReset();
}

void KzPlotContext::KzPlotSizeLabel(double X, double Y, int P, int code) {
    const int Xi = base::CInt(X / 10), Yi = base::CInt(Y / 10);
    // P packs two things: its tens are the direction, its last digit ends the figure. P 10 with
    // code 91 gives a vertical 910, and P 9 with code 9999 gives 99999, past 16 bits.
    const int direction = P / 10;
    const long long value = static_cast<long long>(code) * 10 + P % 10;
    KzPlotLabelAt(Xi, Yi, value, direction);
}

// Centres the figure on the point along its reading direction and sets it 5 plotter units off
// across it. Direction 1 is vertical, and any other value horizontal.
void KzPlotContext::KzPlotLabelAt(int Xi, int Yi, long long value, int direction) {
    if (orientation == 2) {
        const int t = Xi;
        Xi = Yi;
        Yi = W - t;
    }
    const double k = sizeDivisor();
    KzCharSizeL();
    const int digits = static_cast<int>(QString::number(std::llabs(value)).size());
    // h is half the text length at 30 plotter units a digit, so 45 for three digits at full size.
    // In the flat placement the swap gives that half to e, which shifts vertical text in y and
    // horizontal text in x.
    int h = base::CInt(digits / 2.0 * 30 / k), e = -5;
    int X1 = base::CInt(F * Xi), Y1 = base::CInt(F * Yi);
    if (orientation != 2) std::swap(h, e);
    else e = 5;
    if (direction == 1) {
        Y1 = Y0 - Y1 - e;
        X1 = X1 + X0 + h;
        out.GlPenMove(X1, Y1);
        if (orientation != 2) out.GlDir90();
        else out.GlDir180();
    } else {
        Y1 = Y0 - Y1 - h;
        X1 = X1 + X0 - e;
        out.GlPenMove(X1, Y1);
        if (orientation == 2) out.GlDir90();
    }
    out.GlLabel(value);
    out.GlDirReset();
}

// ---- Sill and floor framing ------------------------------------------------------------

KzOffsetPoints KzOffsetSeg(double u, double v, int X1, int Y1, int X2, int Y2, double a1, double b1, double a2,
                           double b2) {
    // The a values move an end along the segment and the b values across it, in drawing units,
    // while the ends come in tenths. v is the negated y direction, so along is (u, -v) and across
    // is (v, u).
    return {a1 * u + b1 * v + X1 / 10.0, -a1 * v + b1 * u + Y1 / 10.0, a2 * u + b2 * v + X2 / 10.0,
            -a2 * v + b2 * u + Y2 / 10.0};
}

namespace {

// Strokes across the sill at one end, 100 tenths to each side. A horizontal sill has its own case
// because the slope of the stroke divides by dy.
void SillTick(KzPlotContext& ctx, int cx, int cy, double x1, double y1, double x2, double y2) {
    double ax, ay, bx, by;
    if (y1 == y2) {
        ax = cx, ay = cy - 100, bx = cx, by = cy + 100;
    } else {
        const double dx = x2 - x1, dy = y2 - y1;
        // h is the stroke's half extent in x. For dx = dy = 300 it is 71 and the slope t is -1, so
        // the stroke runs from (-71, 71) to (71, -71) around the end.
        const int h = base::CInt(std::sqrt(100.0 * 100.0 * dy * dy / (dx * dx + dy * dy)));
        const float t = static_cast<float>(-dx / dy);
        ax = cx - h;
        ay = base::CInt(t * (-h) + cy);
        bx = cx + h;
        by = base::CInt(t * h + cy);
    }
    ctx.KzPlotSeg(static_cast<float>(ax / 10), static_cast<float>(ay / 10), static_cast<float>(bx / 10),
                  static_cast<float>(by / 10));
}

}  // namespace

void KzSillOutline(KzPlotContext& ctx, double x1, double y1, double x2, double y2, int field6) {
    // Leaving out elements under 10 tenths both ways also keeps L from being 0 in the divisions.
    if (std::abs(x2 - x1) < 10 && std::abs(y2 - y1) < 10) return;
    const float L = static_cast<float>(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
    const float u = static_cast<float>(x2 - x1) / L, v = static_cast<float>(y1 - y2) / L;
    const int X1 = base::CInt(x1), Y1 = base::CInt(y1), X2 = base::CInt(x2), Y2 = base::CInt(y2);
    const double w = 3;
    // The sides lie 3 units off the axis and reach 3 past the ends: (0, 0) to (1000, 0) in tenths
    // gives a rectangle from (-3, -3) to (103, 3).
    const KzOffsetPoints ab = KzOffsetSeg(u, v, X1, Y1, X2, Y2, -w, -w, w, -w);
    const KzOffsetPoints cd = KzOffsetSeg(u, v, X1, Y1, X2, Y2, -w, w, w, w);
    ctx.KzPlotSeg(ab.q1x, ab.q1y, ab.q2x, ab.q2y);
    ctx.cont = 1;
    ctx.KzPlotSeg(ab.q2x, ab.q2y, cd.q2x, cd.q2y);
    ctx.KzPlotSeg(cd.q2x, cd.q2y, cd.q1x, cd.q1y);
    ctx.KzPlotSeg(cd.q1x, cd.q1y, ab.q1x, ab.q1y);
    ctx.cont = 0;
    // The hundreds digit of field6 asks for a stroke at the first end, the tens digit at the
    // second: 110 marks both, 10 only the second.
    if ((field6 % 1000) / 100 == 1) SillTick(ctx, X1, Y1, x1, y1, x2, y2);
    if ((field6 % 100) / 10 == 1) SillTick(ctx, X2, Y2, x1, y1, x2, y2);
}

// The caller sets currentRow. Loading comes before KzSlotXform because the file may supply the
// module that the scale needs, and minX and minY hold for this drawing only afterwards.
void KzSillBody(KzPlotContext& ctx) {
    ctx.sill = KzSillLoad(ctx.filePath(QStringLiteral(".K2")), ctx.module);
    ctx.leftOut.note(2, ctx.sill);
    ctx.KzSlotXform();
    const KzElements& t = ctx.sill;
    for (int e = 1; e <= t.next[0] - 1; ++e) {
        const int kind = t.at(0, e, 5);
        if (kind == 0) continue;
        const float x1 = static_cast<float>(t.at(0, e, 1) - ctx.minX), y1 = static_cast<float>(t.at(0, e, 2) - ctx.minY);
        const float x2 = static_cast<float>(t.at(0, e, 3) - ctx.minX), y2 = static_cast<float>(t.at(0, e, 4) - ctx.minY);
        switch (kind) {
        case 2: case 3: case 4: case 5: case 9: case 10: case 11: case 16: case 17: case 18: {
            const bool chain = kind == 2 || kind == 3 || kind == 11;
            const bool dot = kind == 4 || kind == 5 || kind == 10;
            if (chain) ctx.out.GlLtChain();
            if (dot) ctx.out.GlLtDot();
            ctx.KzPlotSeg(x1 / 10, y1 / 10, x2 / 10, y2 / 10);
            // A line type holds until it is changed, so solid is restored before the next element.
            if (chain || dot) ctx.out.GlLtSolid();
            break;
        }
        // In figures and characters values 3 and 4 are the place and the code, not a second point.
        case 12: ctx.KzPlotSizeLabel(x1, y1, t.at(0, e, 3), t.at(0, e, 4)); break;
        case 13:
        case 14: ctx.KzPlotMoji(x1, y1, t.at(0, e, 3), t.at(0, e, 4)); break;
        case 1: KzSillOutline(ctx, x1, y1, x2, y2, t.at(0, e, 6)); break;
        default: break;
        }
    }
    ctx.sill.clear();
}

// ---- Columns -------------------------------------------------------------------------

namespace {

void ColSquare(KzPlotContext& ctx, double x, double y, double hx, double hy) {
    const double cx = x / 10, cy = y / 10;
    ctx.KzPlotSeg(cx - hx, cy - hy, cx + hx, cy - hy);
    ctx.cont = 1;
    ctx.KzPlotSeg(cx + hx, cy - hy, cx + hx, cy + hy);
    ctx.KzPlotSeg(cx + hx, cy + hy, cx - hx, cy + hy);
    ctx.KzPlotSeg(cx - hx, cy + hy, cx - hx, cy - hy);
    ctx.cont = 0;
}

void ThroughCircle(KzPlotContext& ctx, double x, double y) {
    const auto c = ctx.circleCentre(x / 10, y / 10);
    ctx.KzArcAt(c[0], c[1], static_cast<float>(ctx.F) * 10, 0, 3600);
}

}  // namespace

void KzColMark(KzPlotContext& ctx, double x, double y, int kind, int position, int16_t code) {
    // The hundreds add a surround and the last two digits choose the mark: 107 draws a circle and
    // a 10 x 4 rectangle, 208 a 16 x 16 square and a 4 x 10 rectangle.
    if (kind > 200) ColSquare(ctx, x, y, 8, 8);
    else if (kind > 100) ThroughCircle(ctx, x, y);
    const int units = kind % 100;
    if (units == 7) return ColSquare(ctx, x, y, 5, 2);
    if (units == 8) return ColSquare(ctx, x, y, 2, 5);
    if (units == 13) return ctx.KzPlotMoji(x, y, position, code);
    ColSquare(ctx, x, y, 5, 5);
    const double lx = x / 10 - 2, ly = y / 10 + 2;
    ctx.KzCharSizeS();
    if (ctx.orientation == 2) ctx.out.GlDir90();
    const auto p = ctx.point(lx, ly);
    ctx.out.GlPenMove(p[0], p[1]);
    ctx.out.GlLabel(KzColumnMark(units));
    ctx.out.GlDirReset();
}

void KzColBody(KzPlotContext& ctx) {
    bool any = false;
    for (int r = 3; r <= 7; ++r) any = any || SheetLayoutTable(r, 6) == 1;
    if (!any) return;
    ctx.columns = KzColLoad(ctx.filePath(QStringLiteral(".K3")), ctx.floors, ctx.module);
    ctx.leftOut.note(3, ctx.columns);
    for (int f = 1; f <= std::min(ctx.floors, 5); ++f) {
        if (SheetLayoutTable(f + 2, 6) != 1) continue;
        ctx.currentRow = f + 2;
        ctx.KzSlotXform();
        const KzElements& t = ctx.columns;
        for (int i = 1; i <= t.next[f] - 1; ++i) {
            const int kind = t.at(f, i, 3);
            if (kind <= 0) continue;
            KzColMark(ctx, t.at(f, i, 1) - ctx.minX, t.at(f, i, 2) - ctx.minY, kind, t.at(f, i, 4), t.at(f, i, 5));
        }
    }
    ctx.columns.clear();
}

// Draws the columns small, as background to a sill or roof drawing, without marks or the outer
// squares. It needs ctx.columns loaded and KzSlotXform already run for the caller's row.
void KzColBack(KzPlotContext& ctx, int floor) {
    const KzElements& t = ctx.columns;
    for (int i = 1; i <= t.next[floor] - 1; ++i) {
        const int kind = t.at(floor, i, 3);
        if (kind <= 0 || kind == 13) continue;
        const double x = t.at(floor, i, 1) - ctx.minX, y = t.at(floor, i, 2) - ctx.minY;
        if (kind > 100 && kind < 200) ThroughCircle(ctx, x, y);
        const int units = kind % 100;
        if (units == 7) ColSquare(ctx, x, y, 3, 2);
        else if (units == 8) ColSquare(ctx, x, y, 2, 3);
        else ColSquare(ctx, x, y, 3, 3);
    }
}

// ---- Roof framing ----------------------------------------------------------------------

namespace {

constexpr int BeamDepthList[11] = {0, 105, 120, 150, 180, 210, 240, 270, 300, 330, 360};

void Stroke(KzPlotContext& ctx, double xa, double ya, double xb, double yb) {
    ctx.KzPlotSeg(static_cast<float>(xa) / 10, static_cast<float>(ya) / 10, static_cast<float>(xb) / 10,
                  static_cast<float>(yb) / 10);
}

void DepthLabel(KzPlotContext& ctx, int depth, double ax, double ay, bool vertical) {
    if (depth == 0) return;
    // Values 1 to 10 are places in the list and larger ones the figure itself: 3 prints 150, 210
    // prints 210.
    const long long value = depth > 10 ? depth : (depth >= 1 ? BeamDepthList[depth] : depth);
    ctx.KzPlotLabelAt(base::CInt(ax), base::CInt(ay), value, vertical ? 1 : 2);
}

// Dividing the sum of both ends by 20 halves it and turns tenths into units: 0 and 1000 give 50.
// The label sits 2 units above a horizontal line and 2 left of a vertical one.
void KetaLabel(KzPlotContext& ctx, int depth, double x1, double y1, double x2, double y2) {
    if (y1 == y2) return DepthLabel(ctx, depth, (x1 + x2) / 20, y1 / 10 - 2, false);
    if (x1 == x2) return DepthLabel(ctx, depth, x1 / 10 - 2, (y1 + y2) / 20, true);
    DepthLabel(ctx, depth, (x1 + x2) / 20, (y1 + y2) / 20, false);
}

void PlotKeta(KzPlotContext& ctx, double x1, double y1, double x2, double y2, int depth) {
    if (std::abs(x2 - x1) < 10 && std::abs(y2 - y1) < 10) return;
    const double L = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    const double ux = (x2 - x1) / L, uy = (y2 - y1) / L;
    // The offset takes its across direction as (v, u) with v = -uy.
    const int X1 = base::CInt(x1), Y1 = base::CInt(y1), X2 = base::CInt(x2), Y2 = base::CInt(y2);
    const KzOffsetPoints a = KzOffsetSeg(ux, -uy, X1, Y1, X2, Y2, 0, -3, 0, -3);
    const KzOffsetPoints b = KzOffsetSeg(ux, -uy, X1, Y1, X2, Y2, 0, 3, 0, 3);
    ctx.KzPlotSeg(a.q1x, a.q1y, a.q2x, a.q2y);
    ctx.KzPlotSeg(b.q2x, b.q2y, b.q1x, b.q1y);
    KetaLabel(ctx, depth, x1, y1, x2, y2);
}

// Draws the member and two strokes from its ends to a tip 300 tenths along and 150 aside. field7
// from 10000 to 19999 measures from the second end, otherwise the first counts.
void PlotMaruta(KzPlotContext& ctx, double x1, double y1, double x2, double y2, int depth, int field7) {
    Stroke(ctx, x1, y1, x2, y2);
    const bool second = field7 / 10000 == 1;
    const double px = second ? x2 : x1, py = second ? y2 : y1;
    const int s = second ? -1 : 1;
    double qx, qy;
    if (x1 == x2) {
        qx = px + 150 * s;
        qy = py + 300 * s;
    } else {
        const double k = (y2 - y1) / (x2 - x1);
        // (b, a) is the perpendicular offset of length 150 and q the x of the tip's foot on the
        // line. For (0, 0) to (1000, 0) the tip is (300, 150) from the first end and (700, 150)
        // from the second.
        const int a = base::CInt(std::sqrt(150.0 * 150.0 / (k * k + 1)));
        const int b = base::CInt(-k * a);
        const int q = base::CInt(px + s * std::sqrt(300.0 * 300.0 / (k * k + 1)));
        qy = base::CInt(k * (q - px) + py + a);
        qx = q + b;
    }
    Stroke(ctx, x1, y1, qx, qy);
    Stroke(ctx, x2, y2, qx, qy);
    KetaLabel(ctx, depth, x1, y1, x2, y2);
}

void PlotUkebari(KzPlotContext& ctx, double x1, double y1, double x2, double y2, int depth) {
    Stroke(ctx, x1, y1, x2, y2);
    double q1x, q1y, q2x, q2y;
    if (x1 == x2) {
        q1x = x1 + 50, q1y = y1 + 150, q2x = x1 + 50, q2y = y2 - 150;
    } else {
        const double k = (y2 - y1) / (x2 - x1);
        const int a = base::CInt(std::sqrt(50.0 * 50.0 / (k * k + 1)));
        const int b = base::CInt(-k * a);
        const double d = std::sqrt(150.0 * 150.0 / (k * k + 1));
        const int c1 = base::CInt(x1 + d), c2 = base::CInt(x2 - d);
        q1x = c1 + b;
        q1y = base::CInt((c1 - x1) * k + y1 + a);
        q2x = c2 + b;
        q2y = base::CInt((c2 - x2) * k + y2 + a);
    }
    Stroke(ctx, x1, y1, q1x, q1y);
    Stroke(ctx, q1x, q1y, q2x, q2y);
    Stroke(ctx, q2x, q2y, x2, y2);
    if (depth == 0) return;
    if (y1 == y2) return DepthLabel(ctx, depth, (x1 + x2) / 20, y1 / 10 + 11, false);
    if (x1 == x2) return DepthLabel(ctx, depth, x1 / 10 + 13, (y1 + y2) / 20, true);
    DepthLabel(ctx, depth, (x1 + x2) / 20, (y1 + y2) / 20, false);
}

}  // namespace

// The caller sets currentRow and loads ctx.roof. The placement set here stays in force for the
// KzColBack call that follows.
void KzRoofFloor(KzPlotContext& ctx, int floor) {
    ctx.KzSlotXform();
    const KzElements& t = ctx.roof;
    for (int m = 1; m <= t.next[floor] - 1; ++m) {
        const int kind = t.at(floor, m, 5);
        if (kind < 1) continue;
        const double x1 = t.at(floor, m, 1) - ctx.minX, y1 = t.at(floor, m, 2) - ctx.minY;
        const double x2 = t.at(floor, m, 3) - ctx.minX, y2 = t.at(floor, m, 4) - ctx.minY;
        const int depth = t.at(floor, m, 6);
        switch (kind) {
        case 3: case 11:
            ctx.out.GlLtChain();
            Stroke(ctx, x1, y1, x2, y2);
            ctx.out.GlLtSolid();
            break;
        case 4: case 5: case 10:
            ctx.out.GlLtDot();
            Stroke(ctx, x1, y1, x2, y2);
            ctx.out.GlLtSolid();
            break;
        case 9: case 15: case 16: case 17: Stroke(ctx, x1, y1, x2, y2); break;
        case 8: {
            const auto c = ctx.circleCentre(x1 / 10, y1 / 10);
            ctx.KzArcAt(c[0], c[1], 6 * static_cast<float>(ctx.F), 0, 3600);
            break;
        }
        case 12: ctx.KzPlotSizeLabel(x1, y1, t.at(floor, m, 3), t.at(floor, m, 4)); break;
        case 13: case 14: ctx.KzPlotMoji(x1, y1, t.at(floor, m, 3), t.at(floor, m, 4)); break;
        case 1: PlotKeta(ctx, x1, y1, x2, y2, depth); break;
        case 2: PlotMaruta(ctx, x1, y1, x2, y2, depth, t.at(floor, m, 7)); break;
        case 6: PlotUkebari(ctx, x1, y1, x2, y2, depth); break;
        default: break;
        }
    }
}

void KzRoofBlock(KzPlotContext& ctx) {
    bool any = false;
    for (int r = 8; r <= 12; ++r) any = any || SheetLayoutTable(r, 6) == 1;
    if (!any) return;
    ctx.columns = KzColLoad(ctx.filePath(QStringLiteral(".K3")), ctx.floors, ctx.module);
    ctx.leftOut.note(3, ctx.columns);
    ctx.roof = KzRoofLoad(ctx.filePath(QStringLiteral(".K4")), ctx.floors, ctx.module);
    ctx.leftOut.note(4, ctx.roof);
    for (int f = 1; f <= std::min(ctx.floors, 5); ++f) {
        if (SheetLayoutTable(f + 7, 6) != 1) continue;
        ctx.currentRow = f + 7;
        KzRoofFloor(ctx, f);
        KzColBack(ctx, f);
    }
    ctx.columns.clear();
    ctx.roof.clear();
}

// ---- The pass ---------------------------------------------------------------------------

KzPlotRenderers& KzRenderers() {
    static KzPlotRenderers renderers;
    return renderers;
}

void KzPlotHead(KzPlotContext& ctx, const QString& path) {
    ctx.out.Close();
    ctx.out.Open(path);
    ctx.out.Header(true);
}

// Traps each step on its own, so an error in one drawing need not lose the others. It returns
// false when the file cannot be started or the trap is left; true may still mean that a step
// failed and was passed over.
bool KzPlotPass(KzPlotContext& ctx, const QString& path, base::Trap& trap) {
    const auto placed = [](int r) { return SheetLayoutTable(r, 6) == 1; };
    const auto anyPlaced = [&](int from, int to) {
        for (int r = from; r <= to; ++r)
            if (placed(r)) return true;
        return false;
    };
    const auto finish = [&] {
        // This also runs after a failure, so a further error from Close is dropped. The tables are
        // cleared here because a step that raised never reached its own clear.
        try {
            ctx.out.Close();
        } catch (const base::RunError&) {
        }
        ctx.foundation.clear();
        ctx.sill.clear();
        ctx.columns.clear();
        ctx.roof.clear();
        ctx.equipment.clear();
    };
    if (!trap.step([&] { KzPlotHead(ctx, path); }) || !ctx.out.IsOpen()) {
        finish();
        return false;
    }
    const std::function<void()> steps[] = {
        [&] {
            if (!placed(1)) return;
            // This load has to come first: it overwrites the module, and the later loaders keep a
            // value that is not 0.
            ctx.foundation = KzKisoLoad(ctx.filePath(QStringLiteral(".K1")), ctx.module);
            ctx.leftOut.note(1, ctx.foundation);
            ctx.fileRequest = 8;
            ctx.currentRow = 1;
            if (KzRenderers().kiso) KzRenderers().kiso(ctx);
            ctx.foundation.clear();
        },
        [&] {
            if (!placed(2)) return;
            ctx.columns = KzColLoad(ctx.filePath(QStringLiteral(".K3")), ctx.floors, ctx.module);
            ctx.leftOut.note(3, ctx.columns);
            ctx.currentRow = 2;
            // KzSillBody sets the placement that KzColBack draws with, so it must run first.
            KzSillBody(ctx);
            KzColBack(ctx, 1);  // only the columns of floor 1
            ctx.columns.clear();
        },
        [&] { KzColBody(ctx); },
        [&] { KzRoofBlock(ctx); },
        [&] {
            if (!anyPlaced(13, 17)) return;
            ctx.equipment = KzSetubiLoad(ctx.filePath(QStringLiteral(".K5")), ctx.floors);
            ctx.leftOut.note(5, ctx.equipment);
            ctx.fileRequest = 9;
            // The number tells the shared renderer which of the two equipment drawings is loaded:
            // 9 for .K5, 10 for .K6.
            if (KzRenderers().setubi) KzRenderers().setubi(ctx, 9);
            ctx.equipment.clear();
        },
        [&] {
            if (!anyPlaced(18, 22)) return;
            ctx.equipment = KzSetubiLoad(ctx.filePath(QStringLiteral(".K6")), ctx.floors);
            ctx.leftOut.note(6, ctx.equipment);
            ctx.fileRequest = 10;
            if (KzRenderers().setubi) KzRenderers().setubi(ctx, 10);
            ctx.equipment.clear();
        },
        [&] {
            ctx.cont = 0;
            ctx.out.GlDirReset();
            ctx.out.GlPlotEnd();
        },
        [&] { ctx.out.Close(); },
    };
    for (const auto& s : steps) {
        if (!trap.step(s)) {
            if (trap.left()) {
                finish();
                return false;
            }
        }
        // An error inside an outline can leave cont at 1, and the next step's first segment would
        // then start from a stale pen position.
        ctx.cont = 0;
    }
    finish();
    return true;
}

}  // namespace structure
