// The DXF reader: LINE, CIRCLE and ARC of the ENTITIES section are drawn in
// file order, at one scale for both axes, fitted to the extents of the HEADER
// section together with whatever the entities reach past them, or to the
// entities' own where the header has none that make sense.
//
// Groups are pairs of lines (code, value). Lines end at CR LF, CR or LF. Codes
// are compared as numbers (" 0" and "10.0" are codes 0 and 10), values as
// exact text ("LINE " and "line" start nothing). Numbers are the leading
// number of the value, in single precision.
#include "base/numbers.h"
#include "base/run_error.h"
#include "paint/import/import_rules.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// Reads a file line by line through a fixed buffer; a line longer than
// DxfLineLimit keeps its beginning.
class LineReader {
public:
    explicit LineReader(QFile& f) : f_(f) {}
    // False at the end of the file (no further line).
    bool next(QByteArray& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ >= len_) {
                if (!fill()) return any;
            }
            const char ch = buf_[pos_++];
            any = true;
            if (pendingLf_) {
                pendingLf_ = false;
                if (ch == '\n') {
                    any = false;  // the LF of a CR LF
                    continue;
                }
            }
            if (ch == '\r') {
                pendingLf_ = true;
                return true;
            }
            if (ch == '\n') return true;
            if (line.size() < DxfLineLimit) line.append(ch);
        }
    }

private:
    bool fill() {
        const qint64 n = f_.read(buf_, sizeof buf_);
        if (n <= 0) return false;
        len_ = static_cast<int>(n);
        pos_ = 0;
        return true;
    }
    QFile& f_;
    char buf_[65536];
    int len_ = 0, pos_ = 0;
    bool pendingLf_ = false;
};

double Number(const QByteArray& text) {
    try {
        return base::Val(QString::fromLatin1(text));
    } catch (const base::RunError&) {
        throw ImportFailure{};
    }
}

// A group code: its leading number; a code that is not a whole number matches
// nothing the reader looks for.
int Code(const QByteArray& text) {
    const double v = Number(text);
    if (!std::isfinite(v) || std::fabs(v) > 1.0e6 || v != std::floor(v)) return -1;
    return static_cast<int>(v);
}

// A value as single precision; a value outside the float range is a failure.
float Single(const QByteArray& text) { return static_cast<float>(ImportDrawer::Checked(Number(text))); }

// One drawable entity as read.
struct DxfEntity {
    int kind = 0;  // 1 LINE, 2 CIRCLE, 3 ARC
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, a1 = 0, a2 = 0;
};

// The header's extents are believed only when both corners were given,
// are ordered and lie within this size; writers leave the unset extents at
// +-1e20 or leave them out.
constexpr double SaneExtent = 1.0e15;

class DxfReader {
public:
    explicit DxfReader(QFile& f) : lines_(f) {}

    // Reads the file through; throws ImportFailure where it cannot go on,
    // keeping what was read before.
    void run() {
        while (readGroup(false)) {
            if (code_ != 0) continue;
            if (value_ == "EOF") return;
            if (value_ != "SECTION") continue;
            readGroup(true);
            if (value_ == "HEADER")
                header();
            else if (value_ == "TABLES" || value_ == "BLOCKS")
                skipSection();
            else if (value_ == "ENTITIES")
                entities();
        }
    }

    std::vector<DxfEntity> found;
    bool extMinSeen = false, extMaxSeen = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;

private:
    // One group; at the end of the file false when `required` is false,
    // else a failure (the file ends inside a section).
    bool readGroup(bool required) {
        QByteArray codeLine;
        if (!lines_.next(codeLine)) {
            if (required) throw ImportFailure{};
            return false;
        }
        if (!lines_.next(value_)) throw ImportFailure{};
        code_ = Code(codeLine);
        return true;
    }

    bool endsec() const { return code_ == 0 && value_ == "ENDSEC"; }

    void skipSection() {
        do readGroup(true);
        while (!endsec());
    }

    // The extents as numbers; one out of the float range counts as absurd,
    // not as a failure of the file.
    static double Extent(const QByteArray& text) { return Number(text); }

    void header() {
        int mode = 0;
        for (;;) {
            readGroup(true);
            if (endsec()) break;
            if (value_.startsWith('$')) {
                mode = value_ == "$EXTMIN" ? 1 : value_ == "$EXTMAX" ? 2 : 0;
            } else if (code_ == 10) {
                if (mode == 1) xmin = Extent(value_), extMinSeen = true;
                if (mode == 2) xmax = Extent(value_), extMaxSeen = true;
            } else if (code_ == 20) {
                if (mode == 1) ymin = Extent(value_);
                if (mode == 2) ymax = Extent(value_);
            }
        }
    }

    void entities() {
        DxfEntity e;
        for (;;) {
            readGroup(true);
            if (code_ == 0) {
                if (e.kind != 0) found.push_back(e);
                if (value_ == "ENDSEC") return;
                e = DxfEntity{};
                e.kind = value_ == "LINE" ? 1 : value_ == "CIRCLE" ? 2 : value_ == "ARC" ? 3 : 0;
                continue;
            }
            if (e.kind == 0) continue;
            switch (code_) {
                case 10: e.x1 = Single(value_); break;
                case 20: e.y1 = Single(value_); break;
                case 11: if (e.kind == 1) e.x2 = Single(value_); break;
                case 21: if (e.kind == 1) e.y2 = Single(value_); break;
                case 40: if (e.kind != 1) e.x2 = Single(value_); break;
                case 50: if (e.kind == 3) e.a1 = Single(value_); break;
                case 51: if (e.kind == 3) e.a2 = Single(value_); break;
                default: break;
            }
        }
    }

    LineReader lines_;
    int code_ = -1;
    QByteArray value_;
};

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    void add(double x, double y) {
        if (!any) {
            left = right = x, bottom = top = y, any = true;
            return;
        }
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
};

// The extents of what is drawn: line ends, circles whole, arcs by their ends
// and the quarter points their sweep passes (angles as they are drawn).
Box EntityBox(const std::vector<DxfEntity>& list) {
    Box b;
    for (const DxfEntity& e : list) {
        if (e.kind == 1) {
            b.add(e.x1, e.y1);
            b.add(e.x2, e.y2);
            continue;
        }
        const double r = std::fabs(double(e.x2));
        int from = 0, to = 0;
        const bool whole = e.kind == 2 || !WholeDegrees(e.a1, from) || !WholeDegrees(e.a2, to) || from == to;
        if (whole) {
            b.add(e.x1 - r, e.y1 - r);
            b.add(e.x1 + r, e.y1 + r);
            continue;
        }
        auto at = [&](int deg) {
            const double a = AngleRadians(deg);
            b.add(e.x1 + r * std::cos(a), e.y1 + r * std::sin(a));
        };
        at(from);
        at(to);
        const int sweep = (to - from + 360) % 360;
        for (int q = 0; q < 360; q += 90)
            if ((q - from + 360) % 360 < sweep) at(q);
    }
    return b;
}

}  // namespace

ReadOutcome ReadDxf(const QString& path, ImportTarget& target) {
    target.ShowPath(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ReadOutcome::Failed;
    DxfReader reader(f);
    bool failed = false;
    try {
        reader.run();
    } catch (const ImportFailure&) {
        failed = true;  // what was read before the fault is still drawn
    }
    if (reader.found.empty()) return ReadOutcome::Nothing;  // whether the file is whole or not
    try {
        ImportDrawer d(target);
        const bool headerSane = reader.extMinSeen && reader.extMaxSeen && reader.xmin < reader.xmax &&
                                reader.ymin < reader.ymax &&
                                std::fabs(reader.xmin) < SaneExtent && std::fabs(reader.xmax) < SaneExtent &&
                                std::fabs(reader.ymin) < SaneExtent && std::fabs(reader.ymax) < SaneExtent;
        if (headerSane) {
            // A drawing placed past its sheet reaches beyond the extents its
            // header gives: the surface takes in both, so that nothing read
            // is cut off.
            Box b = EntityBox(reader.found);
            b.add(reader.xmin, reader.ymin);
            b.add(reader.xmax, reader.ymax);
            d.SetScale(float(b.left), float(b.top), float(b.right), float(b.bottom), ImportDrawer::OneScale);
        } else {
            // No usable extents: the drawing's own, with a margin of a
            // twentieth of its larger side all round.
            const Box b = EntityBox(reader.found);
            double w = b.right - b.left, h = b.top - b.bottom;
            const double margin = std::max(std::max(w, h) / 20.0, 1.0e-3);
            d.SetScale(b.left - margin, b.top + margin, b.right + margin, b.bottom - margin, ImportDrawer::OneScale);
        }
        for (const DxfEntity& e : reader.found) {
            if (e.kind == 1)
                d.Line(e.x1, e.y1, e.x2, e.y2);
            else if (e.kind == 2)
                d.Ellipse(e.x1, e.y1, e.x2);
            else
                d.Arc(e.x1, e.y1, e.x2, e.a1, e.a2);
            d.Step();
            if (d.Cancelled()) return ReadOutcome::Cancelled;
        }
    } catch (const ImportFailure&) {
        return ReadOutcome::Failed;
    }
    return failed ? ReadOutcome::Failed : ReadOutcome::Completed;
}

}  // namespace paint
