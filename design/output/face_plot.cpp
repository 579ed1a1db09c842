/*
 * Turns stored drawing files into pen commands on a plot file. A reader unpacks 256-byte records
 * into FacePlotWork or LinePlotWork, and the plot functions then walk that shared table, so a file
 * must be read before its faces are plotted. A SlotTransform built from the slot's row in
 * SheetLayoutTable carries place, scale and turn, and straight strokes pass through SegPlotUnits,
 * which applies it. Arcs and texts apply the same turn and scale themselves. Elements run as
 * separate steps, so one that fails can be retried or passed over without losing the rest.
 */
#include "design/output/face_plot.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/sjis.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/records.h"
#include "design/state.h"
#include "shared/glyph_trace/glyph_trace.h"

#include <cmath>
#include <utility>

namespace design {

namespace {

constexpr double Pi = 3.14159;

// The sum is formed in 64 bits so that the narrowing to 16 bits sees the true value rather than a
// wrapped one.
int16_t Add16(long long a, long long b) { return base::I16(a + b); }

// Fills in what face drawings and perspectives share and leaves k at 0 for the caller. Column 3 is
// the turn, 7 the scale choice, 9 and 10 the least and greatest x, 11 the least y. With x from 100
// to 2100 tenths, W is 200 canvas units.
SlotTransform SlotPlace(int slot, int paper) {
    SlotTransform t;
    t.o = SheetLayoutTable(slot, 3);
    t.s = SheetLayoutTable(slot, 7);
    const PlotPoint p = SheetToPlot(SheetLayoutTable(slot, 1), SheetLayoutTable(slot, 2), paper);
    t.X0 = p.x;
    t.Y0 = p.y;
    t.ox = SheetLayoutTable(slot, 9);
    t.oy = SheetLayoutTable(slot, 11);
    t.W = base::CInt((static_cast<double>(SheetLayoutTable(slot, 10)) - SheetLayoutTable(slot, 9)) / 10);
    return t;
}

// Whole 256-byte records of a file and its records 1..n; a file too short to
// hold a drawing reads as no records.
struct DrawingRecords {
    base::RecordFile file;
    int count = 0;
    explicit DrawingRecords(const QString& path) : file(path) {
        // Integer division drops a trailing partial record, so it is never unpacked.
        count = static_cast<int>(file.byteSize() / base::RecordFile::RecordSize);
        if (count < 2) count = 0;
    }
    LineBlockRecord record(int n) const { return LineBlockRecord::unpack(file.record(n)); }
};

PlotElement Values(const LineBlockRecord& r, int e) {
    PlotElement v;
    for (int j = 0; j < 5; ++j) v[j] = r.entry[e][j];
    return v;
}

}  // namespace

// The exception carries the choice to leave out through the element loops, which return nothing
// their callers could test.
void RenderStep(base::Trap& trap, const std::function<void()>& body) {
    if (!trap.step(body)) throw PlotRunLeft{};
}

// With a module of 2000, scale choice 1 gives k = 4.16667 and choice 2 gives half of that; a
// denominator of 50 gives the same k as choice 1. If both the denominator and s are 0, k stays 0.
SlotTransform FaceSlotTransform(int slot, int paper, int moduleSize, int denominator) {
    SlotTransform t = SlotPlace(slot, paper);
    if (denominator > 0) t.k = static_cast<double>(moduleSize) / 2000 * 4.16667 * (100.0 / denominator) / 2;
    else if (t.s != 0) t.k = static_cast<double>(moduleSize) / 2000 * 4.16667 * (2.0 / t.s) / 2;
    StandardTextStyle(t);
    return t;
}

void StandardTextStyle(SlotTransform& t) {
    // Smaller from 1/150 on.
    t.grid = TextCellSize;
    // At s = 4 the divisor is 1.5, which makes the cell 2 mm; up to s = 3 the cell stays 3 mm and
    // textDiv stays 1.
    t.cell = t.s > 3 ? static_cast<float>(3 / ((t.s - 3) * 0.5 + 1)) : 3;
    t.textDiv = t.s > 3 ? 1 + (t.s - 3) * 0.5 : 1;
}

// The module size plays no part here, unlike in the face transform, and the text fields keep their
// defaults.
SlotTransform PerspSlotTransform(int slot, int paper) {
    SlotTransform t = SlotPlace(slot, paper);
    if (t.s != 0) t.k = 2.0 / t.s * 4.16667 / 2;
    return t;
}

// For a quarter turn x and y trade places and the old x is measured back from W. With W = 200 the
// point (30, 50) becomes (50, 170), so the turned drawing still starts at the slot's corner.
void SegPlotUnits(shared::plot::PlotFile& out, const SlotTransform& t, float x1, float y1, float x2, float y2,
                  bool chained) {
    if (t.o == 2) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        y1 = t.W - y1;
        y2 = t.W - y2;
    }
    // Drawing y runs down from the slot's top edge while plot Y runs up, hence the subtraction.
    // Rounding comes before the corner is added, so a drawing comes out the same in whichever slot
    // it stands.
    out.X1 = Add16(base::CInt(x1 * t.k), t.X0);
    out.Y1 = Add16(t.Y0, -base::CInt(y1 * t.k));
    out.X2 = Add16(base::CInt(x2 * t.k), t.X0);
    out.Y2 = Add16(t.Y0, -base::CInt(y2 * t.k));
    // A chained segment relies on the pen already resting at its start, where the previous stroke
    // ended.
    if (!chained) out.GlSegMove();
    out.GlSegLine();
}

void SegPlot(shared::plot::PlotFile& out, const SlotTransform& t, float x1, float y1, float x2, float y2,
             bool chained) {
    SegPlotUnits(out, t, x1 / 10, y1 / 10, x2 / 10, y2 / 10, chained);
}

// ---- Face drawings ------------------------------------------------------------------

int FaceFileRead(const QString& path, const FaceFileShape& shape) {
    // Emptied before the file is looked at, so a missing or short file cannot leave the previous
    // drawing to be plotted.
    FacePlotWork.clear();
    const DrawingRecords f(path);
    if (f.count == 0) return 0;
    const LineBlockRecord header = f.record(1);
    // Header words count from 1 and run on across the five-value entries: word 6 is the first
    // value of the second entry.
    const auto word = [&](int w) { return static_cast<int>(header.entry[(w - 1) / 5][(w - 1) % 5]); };
    int dropped = 0;
    const auto take = [&](std::vector<PlotElement>& elems, const LineBlockRecord& rec) {
        for (int e = 0; e < LineBlockRecord::Entries; ++e) {
            // A fifth value below 1 marks a free entry. It is skipped before the capacity test, so
            // only used entries count as dropped.
            if (rec.entry[e][4] < 1) continue;
            if (int(elems.size()) < shape.capacity) elems.push_back(Values(rec, e));
            else ++dropped;
        }
    };
    const int faces = std::clamp(shape.faces, 0, 5);
    int last = 1;  // the last record of the faces read so far
    bool fifthOpen = shape.fifthRunsOn && faces == 5;
    // With end marks 3, 0 and 5, face 1 takes records 2 and 3, face 2 nothing, and face 3 records
    // 4 and 5.
    for (int face = 1; face <= faces; ++face) {
        const int mark = shape.endWords[face] > 0 ? word(shape.endWords[face]) : 0;
        if (mark <= 0) continue;
        if (face == 5) fifthOpen = false;  // the header ends it
        // If the last record read is 4 and this mark is 3, the end becomes 5 and the face still
        // gets one record.
        const int end = shape.atLeastOneRecord ? std::max(mark, last + 1) : mark;
        for (int r = last + 1; r <= end && r <= f.count; ++r) take(FacePlotWork.faces[face], f.record(r));
        // A mark that lies before the records already read must not move the position back, or the
        // next face would take them again.
        last = std::max(last, end);
    }
    // An older save ended no fifth face: it follows face 4 up to the first
    // record whose last entry is free.
    if (fifthOpen && word(shape.endWords[4]) > 0)
        for (int r = last + 1; r <= f.count; ++r) {
            const LineBlockRecord rec = f.record(r);
            take(FacePlotWork.faces[5], rec);
            // Tested after the record is taken, so the used entries of the closing record are
            // kept.
            if (rec.entry[24][4] <= 0) break;
        }
    return dropped;
}

void FaceSlotPlot(shared::plot::PlotFile& out, int face, int slot) {
    FacePlot(out, face, FaceSlotTransform(slot, PlotCommandSet.paper, ModuleSize));
}

void FacePlot(shared::plot::PlotFile& out, int face, const SlotTransform& t) {
    // A slot without a turn or a scale has no drawing placed in it, so nothing is written.
    if (t.o == 0 || t.s == 0) return;
    base::Trap trap;
    for (const PlotElement& w : FacePlotWork.faces[face]) RenderStep(trap, [&] { FaceElementPlot(out, t, w); });
}

void FaceElementPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w) {
    const int kind = w[4];
    if (kind == 0) return;
    // Arc kinds carry an angle in the fifth value and so have no fixed number; they must be sorted
    // out ahead of the switch.
    if (kind > 1000) return FaceArcPlot(out, t, w);
    // These offsets serve the line and tile kinds. Arcs, characters and figures get the raw
    // element and subtract ox and oy themselves.
    const float x1 = w[0] - t.ox, y1 = w[1] - t.oy, x2 = w[2] - t.ox, y2 = w[3] - t.oy;
    switch (kind) {
    case 1:
    case 4:
    case 5:
    case 10: return SegPlot(out, t, x1, y1, x2, y2);
    case 2:
        out.GlLtDot();
        SegPlot(out, t, x1, y1, x2, y2);
        return out.GlLtSolid();
    case 3:
        out.GlLtChain();
        SegPlot(out, t, x1, y1, x2, y2);
        return out.GlLtSolid();
    case 6:
        // The rectangle is one pen-up move and four joined strokes, each starting at the corner
        // where the last one ended.
        SegPlot(out, t, x1, y1, x2, y1);
        SegPlot(out, t, x2, y1, x2, y2, true);
        SegPlot(out, t, x2, y2, x1, y2, true);
        SegPlot(out, t, x1, y2, x1, y1, true);
        return;
    case 7: return TilePlot(out, t, x1 / 10.0, y1 / 10.0, x2 / 10.0, y2 / 10.0);
    case 11: return FaceCharPlot(out, t, w);
    case 12: return FaceDimPlot(out, t, w);
    default: return;  // 8, 9 (not on paper), unknown kinds
    }
}

// Draws courses about 4 units high with joints 8 apart, staggered by 4. A 16 by 12 rectangle gets
// three courses: lines at heights 4 and 8, joints at x = 4 and 12 in the middle course and at x =
// 8 in the outer two.
void TilePlot(shared::plot::PlotFile& out, const SlotTransform& t, double x1, double y1, double x2, double y2) {
    // Courses are laid from the least corner: a tile given from another
    // corner still fills its own rectangle.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const int h = base::CInt(std::fabs(y1 - y2));
    const int n = base::CInt(h / 4.0);
    if (n <= 0) return;  // no course: nothing to draw
    // The rounded course count is spread over the full height, so the courses fill it evenly: a
    // height of 13 gives three courses of 4.33.
    const double d = static_cast<double>(h) / n;
    const auto line = [&](double ax, double ay, double bx, double by) {
        SegPlotUnits(out, t, float(ax), float(ay), float(bx), float(by));
    };
    for (int i = 1; i <= n - 1; ++i) line(x1, y1 + i * d, x2, y1 + i * d);
    // The first joint row belongs to courses 2, 4 and so on, the second to courses 1, 3 and so on,
    // which gets the extra one when n is odd.
    const int nA = n / 2, nB = nA + (n % 2);
    for (int c = 1;; ++c) {
        for (int j = 1; j <= nA; ++j) {
            const double x = x1 + 4 + 8 * (c - 1), y = y1 + (2 * j - 1) * d;
            line(x, y, x, y + d);
        }
        // The comparison includes equality, so no joint is laid on the rectangle's right edge.
        if (x2 <= x1 + 8 * c) break;
        for (int j = 1; j <= nB; ++j) {
            const double x = x1 + 8 * c, y = y1 + 2 * (j - 1) * d;
            line(x, y, x, y + d);
        }
        if (!(x2 > x1 + 8 * c + 4)) break;
    }
}

// Angles are stored in thousandths of a radian, the end with 1005 added. Values 1571 and 4147 give
// 900 and 1800, a quarter from 90 to 180 degrees. A fifth value ending in 4 is a full circle
// whatever the fourth holds.
std::pair<int16_t, int16_t> ArcAngles(int w4, int w5) {
    if (w5 % 10 == 4) return {0, 3600};
    const int16_t a1 = base::CInt(w4 * 180 / Pi / 100);
    int16_t a2 = base::CInt((w5 - 1005) * 180 / Pi / 100);
    // An arc passing through zero keeps its end above its start: 2700 to 900 becomes 2700 to 4500.
    if (a2 < a1) a2 = base::I16(static_cast<long long>(a2) + 3600);
    return {a1, a2};
}

void FaceArcPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w) {
    auto [a1, a2] = ArcAngles(w[3], w[4]);
    if (t.o == 2) {
        // Both ends move by 90 degrees, so the sweep is unchanged; a full circle runs from 900 to
        // 4500.
        a1 = base::I16(static_cast<long long>(a1) + 900);
        a2 = base::I16(static_cast<long long>(a2) + 900);
    }
    float r = w[2] / 10.f, cx = (w[0] - t.ox) / 10.f, cy = (w[1] - t.oy) / 10.f;
    if (t.o == 2) {
        std::swap(cx, cy);
        cy = t.W - cy;
    }
    r = static_cast<float>(r * t.k);
    cx = static_cast<float>(cx * t.k + t.X0);
    cy = static_cast<float>(t.Y0 - cy * t.k);
    // The floats stay unrounded for the zoned GP-GL line below; the other forms use these whole
    // plot units.
    const int16_t px = base::CInt(cx), py = base::CInt(cy), pr = base::CInt(r);
    out.GlPenMove(px, py);
    if (!t.zonedArcs) return out.GlArcFeed(px, py, pr, pr, a1, a2);
    if (out.settings().hpgl()) {
        int sweep = a2 - a1;
        double a = a1;
        if (a != 0) a = a / 10 * Pi / 180;
        if (sweep != 0) sweep = base::CInt(sweep / 10.0);
        // HP-GL's AA draws from the current pen position around the given centre, so the pen first
        // goes to the start point on the circle. Its sweep is in degrees, while a1 and a2 are
        // tenths.
        out.Line({"PU", pr * std::cos(a) + px, ",", pr * std::sin(a) + py, ";"});
        out.Line({"PD;AA", int(px), ",", int(py), ",", sweep, ";"});
        return;
    }
    using shared::plot::Zone;
    const float m = out.settings().stepFactor;
    out.Line({"W", Zone{}, cx * m, Zone{}, cy * m, Zone{}, r * m, Zone{}, r * m, Zone{}, int(a1), Zone{}, int(a2),
              shared::plot::EtxText});
}

void FaceCharPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w) {
    const float x = (w[0] - t.ox) / 10.f, y = (w[1] - t.oy) / 10.f;
    // The third value is the character's place in its row, 16 canvas units apiece: a value of 2
    // puts it 33 units right of the anchor. The offset is added before the turn so that the row
    // turns with the drawing.
    float fx = x + 16 * w[2] + 1, fy = y - 1;
    const QString ch = base::FromSjisCode(w[3]);
    if (t.o == 2) {
        std::swap(fx, fy);
        fy = t.W - fy;
    }
    const int16_t X = Add16(base::CInt(fx * t.k), t.X0);
    const int16_t Y = Add16(t.Y0, -base::CInt(fy * t.k));
    shared::glyph_trace::GlyphPlace p;
    // Plot units are tenths of a millimetre, and the glyph is placed in millimetres.
    p.bx = X / 10.0;
    p.by = Y / 10.0;
    p.hc = p.wc = t.cell;
    p.q = 1;
    p.d = t.o;
    p.n = t.grid;
    if (!ch.isEmpty()) shared::glyph_trace::GlyphPlot(out, ch, p);
    out.GlDirReset();
}

void FaceDimPlot(shared::plot::PlotFile& out, const SlotTransform& t, const PlotElement& w) {
    int x = base::CInt((w[0] - t.ox) / 10.0), y = base::CInt((w[1] - t.oy) / 10.0);
    // The third value packs two things: its tens give the reading direction and its last digit is
    // the last digit of the figure. With 13 and 364, the direction is 1 and the figure is 3643.
    const int a = w[2] / 10;
    if (t.o == 2) {
        std::swap(x, y);
        y = t.W - y;
    }
    const long long wide = static_cast<long long>(w[3]) * 10 + w[2] % 10;
    const long long v = t.wideFigures ? wide : base::I16(wide);
    const double sz = t.textDiv;
    out.GlCharSize(t.labelCm, t.labelGp, sz);
    const QString text = base::Str(v);
    // Half the text's length, used to centre it on its point: four characters at full size give 30
    // x 3 / 2 = 45 plot units. The 5 holds the text half a millimetre off its line.
    int half = base::CInt(t.pitch / sz * (text.size() - 1) / 2), up = -5;
    int X = base::CInt(x * t.k), Y = base::CInt(y * t.k);
    // On an upright sheet the two offsets trade roles, so below `half` is the small gap and `up`
    // the centring. For direction 1 the text then starts 45 lower and 5 to the left, and reads
    // upwards.
    if (t.o == 1) std::swap(half, up);
    else up = 5;
    if (a == 1) {
        Y = t.Y0 - Y - up;
        X = X + t.X0 + half;
        out.GlPenMove(X, Y);
        if (t.o == 1) out.GlDir90();
        else out.GlDir180();
    } else {
        Y = t.Y0 - Y - half;
        X = X + t.X0 - up;
        out.GlPenMove(X, Y);
        if (t.o != 1) out.GlDir90();
    }
    out.GlLabel(v);
    // An upright figure of another direction sets none itself, so it depends on the previous text
    // having put the direction back.
    out.GlDirReset();
}

// ---- Perspectives -------------------------------------------------------------------

int LineListRead(const QString& path) {
    LinePlotWork.clear();
    const DrawingRecords f(path);
    if (f.count == 0) return 1;
    // The header's count, at least one record, within the file and the list.
    const int n = std::max<int>(1, f.record(1).entry[0][0]);
    // Bounding the records rather than the lines keeps the list within its capacity even when
    // every entry is used: 5000 lines at 25 a record end at record 201, the header included.
    const int lastRecord = std::min({n + 1, f.count, LinePlotCapacity / LineBlockRecord::Entries + 1});
    for (int r = 2; r <= lastRecord; ++r) {
        const LineBlockRecord rec = f.record(r);
        for (int e = 0; e < LineBlockRecord::Entries; ++e)
            if (rec.entry[e][4] > 0) LinePlotWork.push_back(Values(rec, e));
    }
    return static_cast<int>(LinePlotWork.size()) + 1;
}

void PerspPlot(shared::plot::PlotFile& out, int slot, const QString& path) {
    LineListRead(path);
    const SlotTransform t = PerspSlotTransform(slot, PlotCommandSet.paper);
    if (t.o != 0 && t.s != 0) {
        const int16_t x0 = t.ox, y0 = t.oy;
        base::Trap trap;
        // Only elements of kind 1 are drawn; the reader also keeps the other used kinds.
        for (const PlotElement& v : LinePlotWork)
            if (v[4] == 1)
                RenderStep(trap, [&] {
                    SegPlot(out, t, float(v[0] - x0), float(v[1] - y0), float(v[2] - x0), float(v[3] - y0));
                });
    }
    // The pen is lifted even when the slot is not set. When the user leaves the run these two
    // lines are passed over, and the next read empties the list.
    out.GlPenUp();
    LinePlotWork.clear();
}

}  // namespace design
