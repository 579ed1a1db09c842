/*
 * Fits drawing frames into the plotter's area and writes plot files in HP-GL or GP-GL, as the
 * settings choose. The Gl methods turn a move, line, arc, label or setting into command lines,
 * which gather in one byte buffer. Each line starts at the offset from begin and is finished by
 * end, which refuses it when no file is open and writes the buffer out once it reaches 64 KiB. So
 * Open comes before the first command and Close after the last, to write the rest and raise a
 * failure. Many pen calls pass their coordinates through the shared array P and leave them there.
 */
#include "shared/plot/plot_file.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "shared/dxf/dxf_writer.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace shared::plot {

namespace {

// Width of a print zone in bytes; an item that is neither text nor number fills the line with
// blanks to the next multiple of it.
constexpr int ZoneWidth = 14;

// The commands that set up one paper size. Both origins share one scale line because both IP
// rectangles have the same size: for A1, 32480 / 8120 = 4 plotter units per drawing unit, whether
// the rectangle starts at 0 or at -16240.
struct HpglPaper {
    const char* lowerLeft;
    const char* centre;
    const char* scale;
};

// The A4 lines end without ";": the next command ends them.
const HpglPaper& HpglPaperOf(int paper) {
    static const HpglPaper table[4] = {
        {"IP0,0,32480,22640;", "IP-16240,-11320,16240,11320;", "SC0,8120,0,5660;"},
        {"IP0,0,22640,15840;", "IP-11320,-7920,11320,7920;", "SC0,5660,0,3960;"},
        {"IP0,0,15840,10720;", "IP-7920,-5360,7920,5360;", "SC0,3960,0,2680;"},
        {"IP0,0,10720,7500", "IP-5360,-3750,5360,3750", "SC0,2680,0,1870"},
    };
    // Any number outside 1 to 3 takes the A4 row, as in PlotAreaOf.
    const int i = paper >= 1 && paper <= 3 ? paper - 1 : 3;
    return table[i];
}

}  // namespace

// Sizes in tenths of a millimetre. They repeat the upper limits of the SC lines above, so a change
// to one table needs the same change in the other.
PlotArea PlotAreaOf(int paper) {
    switch (paper) {
    case 1: return {8120, 5660};
    case 2: return {5660, 3960};
    case 3: return {3960, 2680};
    default: return {2680, 1870};
    }
}

// Moves a frame into the area one axis at a time. If that makes it cover a frame it did not cover
// before, the nearest free place is looked for. A frame that need not move is returned as it is,
// even when it overlaps others. The position is the frame's top left corner, with y growing
// downwards.
FrameInArea KeepFrameInPlotArea(int16_t x, int16_t y, double w, double h, int paper, double factor,
                                double margin, const std::vector<SheetBox>& others, PlotArea given) {
    const int a = paper == 3 ? 10 : 6, b = paper == 3 ? 5 : 6;
    // A given area counts only when both its sides are positive.
    const PlotArea area = given.width > 0 && given.height > 0 ? given : PlotAreaOf(paper);
    const double left = 130 + a, bottom = 355 - b;
    // For A3 with factor 1 the area runs from x 140 to 140 + 396 = 536 and from y 350 - 268 = 82
    // to 350.
    const double right = left + area.width / 10.0 * factor, top = bottom - area.height / 10.0 * factor;
    const double cell = margin * factor;
    // The whole positions of an axis the frame may take; none when it is
    // larger than the area on that axis (it stays where it was put).
    struct Range {
        // The default is an empty range, so fits is false until real limits are set.
        long long lo = 0, hi = -1;
        bool fits() const { return lo <= hi; }
    };
    const auto range = [](double size, double lo, double hi) {
        if (size > hi - lo) return Range{};
        // Rounding inwards can also leave no position: limits 10.4 and 10.8 become 11 and 10, and
        // the axis then does not fit.
        return Range{static_cast<long long>(std::ceil(lo)), static_cast<long long>(std::floor(hi - size))};
    };
    const Range rx = range(w, left + cell, right - cell), ry = range(h, top + cell, bottom - cell);
    const auto keep = [](int16_t at, const Range& r) {
        // clamp needs lo <= hi, hence the test first.
        return r.fits() ? base::I16(std::clamp<long long>(at, r.lo, r.hi)) : at;
    };
    FrameInArea kept;
    kept.x = keep(x, rx);
    kept.y = keep(y, ry);
    if (kept.x != x || kept.y != y) {
        const auto covers = [w, h](double px, double py, const SheetBox& o) {
            // Strict comparisons: frames that only touch along an edge do not cover each other.
            return px < o.x + o.w && o.x < px + w && py < o.y + o.h && o.y < py + h;
        };
        // A frame it did not cover where it was put is kept a cell away (what
        // the drawings stand past their frames), or as far as it was put
        // when that was nearer.
        std::vector<SheetBox> clear;
        for (const SheetBox& o : others) {
            if (covers(x, y, o)) continue;
            // gx and gy are the gaps along each axis, 0 where the frames overlap on it. The larger
            // one is the distance kept, at most a cell: with a cell of 5 and a frame 3 away to the
            // right, g is 3, and the place first asked for just touches the widened box and still
            // counts as free.
            const double gx = std::max({0.0, o.x - (x + w), x - (o.x + o.w)});
            const double gy = std::max({0.0, o.y - (y + h), y - (o.y + o.h)});
            const double g = std::min(cell, std::max(gx, gy));
            clear.push_back({o.x - g, o.y - g, o.w + 2 * g, o.h + 2 * g});
        }
        const auto free = [&](long long px, long long py) {
            for (const SheetBox& o : clear)
                if (covers(double(px), double(py), o)) return false;
            return true;
        };
        if (!free(kept.x, kept.y)) {
            // The nearest free place lies against the area's edges or
            // against the frames in the way, axis by axis.
            const auto places = [&](int16_t at, const Range& r, bool alongX) {
                // The clamped position stays a candidate, so a move along the other axis alone can
                // be found. An axis without a range offers nothing else.
                std::vector<long long> v{at};
                if (!r.fits()) return v;
                v.push_back(r.lo);
                v.push_back(r.hi);
                for (const SheetBox& o : clear) {
                    const double from = alongX ? o.x : o.y, size = alongX ? o.w : o.h;
                    // Rounded away from the frame in the way: an edge at 200.3 gives 201, since
                    // 200 would still overlap.
                    v.push_back(static_cast<long long>(std::ceil(from + size)));
                    v.push_back(static_cast<long long>(std::floor(from - (alongX ? w : h))));
                }
                std::erase_if(v, [&](long long p) { return p < r.lo || p > r.hi; });
                return v;
            };
            const std::vector<long long> xs = places(kept.x, rx, true), ys = places(kept.y, ry, false);
            bool found = false;
            double best = 0;
            for (const long long px : xs)
                for (const long long py : ys) {
                    if (!free(px, py)) continue;
                    // Measured from the place first asked for, not from the clamped one. Of
                    // equally near places the first found wins.
                    const double d = double(px - x) * double(px - x) + double(py - y) * double(py - y);
                    if (found && d >= best) continue;
                    found = true, best = d;
                    kept.x = base::I16(px), kept.y = base::I16(py);
                }
            // With no free place the frame stays at its clamped position and the caller learns of
            // the overlap.
            kept.covers = !found;
        }
    }
    // Tested without the margin, so a frame left in place because it fits only without the margin
    // can still be inside.
    kept.inside = kept.x >= left && kept.x + w <= right && kept.y >= top && kept.y + h <= bottom;
    return kept;
}

QString FrameCoversText() {
    return QStringLiteral("図面をプロッタの作図範囲の内側へ移動しましたが、空いた場所がないため"
                          "他の図面と重なっています。\n配置を確認して下さい。");
}

QString FrameCoversTitle() { return QStringLiteral("図面配置"); }

QString LineText(const std::vector<PlotItem>& items) {
    QString line;
    for (const PlotItem& item : items) {
        if (const auto* s = std::get_if<QString>(&item)) {
            line += *s;
        } else if (const auto* c = std::get_if<const char*>(&item)) {
            line += QString::fromUtf8(*c);
        } else if (const auto* i = std::get_if<int>(&item)) {
            line += base::PrintForm(*i);
        } else if (const auto* f = std::get_if<float>(&item)) {
            line += base::PrintForm(*f);
        } else if (const auto* d = std::get_if<double>(&item)) {
            line += base::PrintForm(*d);
        } else {
            // Columns are counted in bytes of the file, as the plotter reads them.
            const int col = base::SjisLength(line);
            // From column 5 this adds 9 blanks; at a multiple of 14 it adds a whole zone of 14,
            // never none.
            line += QString(ZoneWidth - col % ZoneWidth, QLatin1Char(' '));
        }
    }
    return line;
}

PlotFile::PlotFile(const PlotSettings& settings)
    : settings_(settings), buffer_(std::make_unique<dxf::DxfSink>()) {}

namespace {
// The lines gathered before they go to the file.
constexpr qsizetype BufferSize = 64 * 1024;

// Decides whether putItems may build a line straight in the buffer, where one character must be
// one byte for the columns to be right.
bool Ascii(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative and pass as ASCII.
bool Ascii(const char* s) {
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80) return false;
    return true;
}
}  // namespace

// Writes what is left, but a failure goes unreported because a destructor must not throw. Call
// Close first to have it raised.
PlotFile::~PlotFile() {
    if (!file_) return;
    if (buffer_->size() > 0) file_->write(buffer_->bytes());
    file_->close();
}

// A file still open is finished first. The new one becomes file_ only after it has opened, so a
// failed open leaves the object closed.
void PlotFile::Open(const QString& path) {
    if (file_) {
        if (buffer_->size() > 0) file_->write(buffer_->bytes());
        buffer_->truncate(0);
        file_->close();
        file_.reset();
    }
    // The plot is written as it is drawn, so not beside and renamed; a link
    // out of the file's folder is refused all the same (70).
    auto f = std::make_unique<QFile>(base::SaveTargetOf(path));
    // Cleared so that an older error is not reported; if the open fails without setting errno,
    // EACCES stands in.
    errno = 0;
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        base::Raise(base::FileErrorFromErrno(errno ? errno : EACCES, path), path);
    file_ = std::move(f);
    path_ = path;
    // The size is checked only after a line is added, so the buffer may pass BufferSize by one
    // line; the spare 256 bytes leave room for it.
    buffer_->reserve(BufferSize + 256);
}

bool PlotFile::IsOpen() const { return file_ != nullptr; }

// Does nothing when no file is open. On failure too the file is closed and released before the
// error goes on, so the object can be opened again.
void PlotFile::Close() {
    if (!file_) return;
    try {
        flushBuffer();
    } catch (...) {
        file_->close();
        file_.reset();
        throw;
    }
    // The result is taken before close, which returns none.
    const bool ok = file_->flush();
    file_->close();
    file_.reset();
    if (!ok) base::Raise(base::err::DeviceIO, path_);
}

void PlotFile::flushBuffer() {
    const qsizetype size = buffer_->size();
    if (size == 0) return;
    // Written from the buffer in place: no copy of the gathered lines.
    errno = 0;
    // A short write counts as a failure. The buffer is emptied before raising, so the same lines
    // are not written a second time by a later flush or the destructor.
    const bool written = file_->write(buffer_->data(), size) == size;
    buffer_->truncate(0);
    if (!written) base::Raise(base::FileErrorFromErrno(errno ? errno : EIO, path_), path_);
}

qsizetype PlotFile::begin() { return buffer_->size(); }

void PlotFile::put(const char* ascii, qsizetype size) { buffer_->part(ascii, size); }

// Numbers in the print form: a blank or minus, the digits, a blank. A whole
// number (at most ten digits, which the 15-digit form writes as they are)
// does without the floating-point formatter.
void PlotFile::put(int value) { buffer_->whole(value); }
void PlotFile::put(double value) { buffer_->general(value); }

void PlotFile::end(qsizetype start) {
    if (!file_) {
        // Open does not clear the buffer when no file was open, so without this cut the refused
        // line would end up at the head of the next file.
        buffer_->truncate(start);
        base::Raise(base::err::BadFileName);  // writing to a file that is not open
    }
    buffer_->endLine();
    // Tested only at the end of a line, so the file receives whole lines.
    if (buffer_->size() >= BufferSize) flushBuffer();
}

template <class... T>
void PlotFile::line(const T&... items) {
    // The items go straight into the buffer from left to right, without a vector of PlotItem.
    const qsizetype start = begin();
    (put(items), ...);
    end(start);
}

void PlotFile::putItems(const std::vector<PlotItem>& items) {
    // A line with a text beyond ASCII is made as a text first: its zones
    // count the Shift_JIS bytes of the whole line.
    for (const PlotItem& item : items) {
        const auto* s = std::get_if<QString>(&item);
        const auto* c = std::get_if<const char*>(&item);
        if ((s && !Ascii(*s)) || (c && !Ascii(*c))) {
            buffer_->part(LineText(items));
            return;
        }
    }
    // The buffer also holds earlier lines; the columns of this one count from here.
    const qsizetype start = buffer_->size();
    for (const PlotItem& item : items) {
        if (const auto* s = std::get_if<QString>(&item)) {
            buffer_->part(*s);
        } else if (const auto* c = std::get_if<const char*>(&item)) {
            put(*c, qsizetype(std::strlen(*c)));
        } else if (const auto* i = std::get_if<int>(&item)) {
            put(*i);
        } else if (const auto* f = std::get_if<float>(&item)) {
            // A float keeps its own print form: widened to double, 0.1f would show as
            // 0.100000001490116.
            buffer_->part(base::PrintForm(*f));
        } else if (const auto* d = std::get_if<double>(&item)) {
            put(*d);
        } else {
            // Columns are counted in bytes of the file, as the plotter reads them.
            static const char blanks[ZoneWidth + 1] = "              ";
            const qsizetype col = buffer_->size() - start;
            put(blanks, ZoneWidth - col % ZoneWidth);
        }
    }
}

void PlotFile::writeRaw(const QString& text) {
    const qsizetype start = begin();
    buffer_->part(text);
    end(start);
}

void PlotFile::Line(const std::vector<PlotItem>& items) {
    const qsizetype start = begin();
    try {
        putItems(items);
    } catch (...) {
        // Takes back the half-built line. The call to end stays outside the try because a failed
        // flush has already emptied the buffer, and start is then no place in it.
        buffer_->truncate(start);
        throw;
    }
    end(start);
}

void PlotFile::Text(const QString& text) { writeRaw(text); }

// DF comes first because it restores the plotter's defaults, which would undo a scale set before
// it.
void PlotFile::Header(bool closedA4) {
    if (!settings_.hpgl()) {
        Text(QStringLiteral("J1") + EtxText);
        return;
    }
    const HpglPaper& p = HpglPaperOf(settings_.paper);
    Text(QStringLiteral("DF;"));
    // Only the scale line is looked at, but the ending goes on both lines, so a table row must
    // have ";" on all its texts or on none.
    const QString end = closedA4 && !QByteArray(p.scale).endsWith(';') ? QStringLiteral(";") : QString();
    Text(QString::fromLatin1(settings_.origin == 1 ? p.centre : p.lowerLeft) + end);
    Text(QString::fromLatin1(p.scale) + end);
    Text(QStringLiteral("PA;"));
    Text(QStringLiteral("SP1;"));
}

void PlotFile::GlPlotEnd() { Text(settings_.hpgl() ? QStringLiteral("PU0,0;SP0;PG;") : QStringLiteral("H")); }

// Codes outside 0 to 8 write nothing. GP-GL takes the code itself, HP-GL a pattern and its length:
// 5 gives "L 5 " or "LT4,0.8;".
void PlotFile::GlLtCode(int code) {
    if (code < 0 || code > 8) return;
    if (!settings_.hpgl()) {
        Line({"L", code});
        return;
    }
    static const char* const hp[9] = {"LT;",      "LT1,0.1;", "LT1,0.1;", "LT2,0.2;", "LT3,0.5;",
                                      "LT4,0.8;", "LT5,1;",   "LT6,1.2;", "LT6,1.2;"};
    Text(QString::fromLatin1(hp[code]));
}

void PlotFile::GlPenUp() { Text(settings_.hpgl() ? QStringLiteral("PU0,0;") : QStringLiteral("H")); }
void PlotFile::GlLtChain() { Text(settings_.hpgl() ? QStringLiteral("LT4,0.8;") : QStringLiteral("L6")); }

void PlotFile::GlLtDot() {
    if (settings_.hpgl()) return Text(QStringLiteral("LT2,0.2;"));
    Text(QStringLiteral("B20"));
    Text(QStringLiteral("L3"));
}

// Writes nothing for HP-GL, where the pattern length is part of the LT command.
void PlotFile::GlLtScale(int16_t n) {
    if (settings_.commandSet == 1) Line({"B", int(n)});
}

// The GP-GL angles are in tenths of a degree, so R900 is 90 degrees.
void PlotFile::GlDir0() { Text(settings_.hpgl() ? QStringLiteral("DI1,0;") : QStringLiteral("R000")); }
void PlotFile::GlDir90() { Text(settings_.hpgl() ? QStringLiteral("DI0,1;") : QStringLiteral("R900")); }
void PlotFile::GlDir180() { Text(settings_.hpgl() ? QStringLiteral("DI-1,0;") : QStringLiteral("R1800")); }

// GP-GL gets B100 besides L0, which replaces the B20, B25 or B30 of the dotted and dashed types.
void PlotFile::GlLtSolid() {
    if (settings_.hpgl()) return Text(QStringLiteral("LT;"));
    Text(QStringLiteral("B100"));
    Text(QStringLiteral("L0"));
}

void PlotFile::GlLtDot25() {
    if (settings_.hpgl()) return Text(QStringLiteral("LT2,0.25;"));
    Text(QStringLiteral("B25"));
    Text(QStringLiteral("L3"));
}

void PlotFile::GlLtDash() {
    if (settings_.hpgl()) return Text(QStringLiteral("LT3,0.3;"));
    Text(QStringLiteral("B30"));
    Text(QStringLiteral("L4"));
}

void PlotFile::GlPenSel() { Text(settings_.hpgl() ? QStringLiteral("SP1;") : QStringLiteral("J1,")); }
void PlotFile::GlLtChain5() { Text(settings_.hpgl() ? QStringLiteral("LT5;") : QStringLiteral("L6")); }
void PlotFile::GlDirReset() { Text(settings_.hpgl() ? QStringLiteral("DI;") : QStringLiteral("A")); }

// Drawing units to plotter steps. The product is taken in long long so that I16 sees its true
// value: at factor 4 the A1 width gives 8120 * 4 = 32480, just within 16 bits, while 9000 would
// give 36000.
int16_t PlotFile::gp(int16_t v) const {
    return base::I16(static_cast<long long>(v) * settings_.stepFactor);
}

// Only GP-GL coordinates take the step factor; for HP-GL the SC line of the header does the
// scaling.
void PlotFile::GlPenMove() {
    if (settings_.hpgl()) return line("PU", int(P[1]), ",", int(P[2]), ";");
    // Every product is checked before anything is written.
    const int x = gp(P[1]), y = gp(P[2]);
    line("M", x, ",", y, "\x03");
}

// The pen goes down before it travels to the first point, so it must already stand there, as after
// GlPenMove; otherwise a line to that point is drawn too.
void PlotFile::GlPenLine() {
    if (settings_.hpgl())
        return line("PD", int(P[1]), ",", int(P[2]), ",", int(P[3]), ",", int(P[4]), ";");
    const int x1 = gp(P[1]), y1 = gp(P[2]), x2 = gp(P[3]), y2 = gp(P[4]);
    line("D", x1, ",", y1, ",", x2, ",", y2, "\x03");
}

void PlotFile::GlSegMove() {
    P[1] = X1;
    P[2] = Y1;
    GlPenMove();
}

void PlotFile::GlSegLine() {
    P[1] = X1;
    P[2] = Y1;
    P[3] = X2;
    P[4] = Y2;
    GlPenLine();
}

void PlotFile::GlPenMove(int x, int y) {
    P[1] = base::I16(static_cast<long long>(x));
    P[2] = base::I16(static_cast<long long>(y));
    GlPenMove();
}

void PlotFile::GlPenLine(int x1, int y1, int x2, int y2) {
    P[1] = base::I16(static_cast<long long>(x1));
    P[2] = base::I16(static_cast<long long>(y1));
    P[3] = base::I16(static_cast<long long>(x2));
    P[4] = base::I16(static_cast<long long>(y2));
    GlPenLine();
}

// ---- Arcs -------------------------------------------------------------------------

namespace {
constexpr double Pi = 3.14159;  // the constant of the plot runs
}

// P holds the centre, the start and end radius, and the start and end angle in tenths of a degree.
// HP-GL draws a circular arc from the start radius alone and turns P[6] into the sweep, so P must
// be filled again before the next arc.
void PlotFile::GlArc() {
    if (!settings_.hpgl()) {
        const int x = gp(P[1]), y = gp(P[2]), r1 = gp(P[3]), r2 = gp(P[4]);
        line("W", x, ",", y, ",", r1, ",", r2, ",", int(P[5]), ",", int(P[6]), "\x03");
        return;
    }
    P[6] = base::I16(static_cast<long long>(P[6]) - P[5]);
    double a = P[5];
    if (a != 0) a = P[5] / 10.0 * Pi / 180;
    if (P[6] != 0) P[6] = base::CInt(P[6] / 10.0);
    // AA starts at the pen's position and takes its radius from there, so the pen must first move
    // to the start point. Centre (1000, 1000), radius 500 and angles 0 to 900 give a move to
    // (1500, 1000) and a sweep of 90.
    const double sx = base::Int(P[3] * std::cos(a)) + P[1];
    const double sy = base::Int(P[3] * std::sin(a)) + P[2];
    line("PU", sx, ",", sy, ";");
    line("PD;AA", int(P[1]), ",", int(P[2]), ",", int(P[6]), ";");
}

void PlotFile::GlArcFeed(int cx, int cy, int r1, int r2, int a1, int a2) {
    P[1] = base::I16(static_cast<long long>(cx));
    P[2] = base::I16(static_cast<long long>(cy));
    P[3] = base::I16(static_cast<long long>(r1));
    P[4] = base::I16(static_cast<long long>(r2));
    P[5] = base::I16(static_cast<long long>(a1));
    P[6] = base::I16(static_cast<long long>(a2));
    GlArc();
}

// ---- Run writers ------------------------------------------------------------------

void PlotFile::GlLtPitch(int n) {
    // Outside this range nothing is written; inside it the cast to int16_t loses nothing.
    if (n < 0 || n > 16383) return;
    GlLtScale(static_cast<int16_t>(n));
}

namespace {
// The GP-GL character size: the plotter's size times the step factor.
double GpSize(double base, double sz, int g) { return base / sz * g; }
}  // namespace

void PlotFile::GlCharSizeS(double sz) { GlCharSize(.16, 23, sz); }

// sz divides the size, so it must not be 0 and a larger one gives smaller characters. With .16, 23
// and sz 2, HP-GL gets .08 cm both ways and GP-GL 11.5, or 46 at step factor 4.
void PlotFile::GlCharSize(double cm, double gpBase, double sz) {
    if (settings_.hpgl()) {
        Line({"SI", cm / sz, ",", cm / sz, ";"});
        return Text(QStringLiteral("ES0;"));
    }
    Line({"S", GpSize(gpBase, sz, settings_.stepFactor)});
    Line({"Q", GpSize(gpBase, sz, settings_.stepFactor)});
}

void PlotFile::GlCharSizeL(double sz) {
    if (settings_.hpgl()) {
        Line({"SI", .24 / sz, ",", .24 / sz, ";"});
        return Text(QStringLiteral("ES0;"));
    }
    Line({"S", GpSize(35, sz, settings_.stepFactor)});
    Line({"Q", GpSize(35, sz, settings_.stepFactor)});
}

namespace {
// "DI" run and rise of a direction in whole degrees, two decimals cut downward.
std::pair<double, double> DirRunRise(int degrees) {
    // Downward also for negatives: at 150 degrees the run -86.6 becomes -87, so the pair is -0.87
    // and 0.5. DI uses only the ratio of the two.
    const double c = base::Int(std::cos(degrees * Pi / 180) * 100) / 100;
    const double s = base::Int(std::sin(degrees * Pi / 180) * 100) / 100;
    return {c, s};
}
}  // namespace

// HP-GL gets the angle rounded to whole degrees, GP-GL in tenths of a degree.
void PlotFile::GlDirRad(double a) {
    if (settings_.hpgl()) {
        const auto [c, s] = DirRunRise(base::CInt(a * 180 / Pi * 10 / 10));
        return Line({"DI", c, ",", s, ";"});
    }
    Text(QStringLiteral("R") + base::Str(a * 180 / Pi * 10) + EtxText);
}

void PlotFile::GlDirTenth(int16_t t) {
    // This value writes no direction, so the one set before stays in force.
    if (t == -32768) return;
    if (settings_.hpgl()) {
        const auto [c, s] = DirRunRise(base::CInt(t / 10.0));
        return Line({"DI", c, ",", s, ";"});
    }
    Line({"R", int(t), EtxText});
}

void PlotFile::GlLabel(long long value) {
    // A value beyond the int range goes as a double, since PlotItem is given no long long here.
    const PlotItem v = (value >= INT32_MIN && value <= INT32_MAX) ? PlotItem(int(value)) : PlotItem(double(value));
    Line({settings_.hpgl() ? "LB" : "P", v, EtxText});
}

void PlotFile::GlLabel(const QString& text) {
    // The text is sent as it stands, and the closing mark ends the label, so a ";" within it is
    // drawn rather than read as the end of a command.
    Text(QString::fromLatin1(settings_.hpgl() ? "LB" : "P") + text + EtxText);
}

void PlotFile::GlMoveTo(int x, int y) { GlPenMove(x, y); }

// Draws from wherever the pen stands to one point and, unlike GlPenLine, leaves P as it was.
void PlotFile::GlDrawTo(int x, int y) {
    const int16_t px = base::I16(static_cast<long long>(x)), py = base::I16(static_cast<long long>(y));
    if (settings_.hpgl()) return line("PD", int(px), ",", int(py), ";");
    const int gx = gp(px), gy = gp(py);
    line("D", gx, ",", gy, "\x03");
}

}  // namespace shared::plot
