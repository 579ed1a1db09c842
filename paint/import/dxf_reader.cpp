// The DXF reader: the extents of the HEADER section set the scale; LINE,
// CIRCLE and ARC of the ENTITIES section are drawn in file order.
//
// Groups are pairs of lines (code, value). Lines end at CR LF, CR or LF. Codes
// are compared as numbers (" 0" and "10.0" are codes 0 and 10), values as
// exact text ("LINE " and "line" start nothing). Numbers are the leading
// number of the value, in single precision.
#include "base/numbers.h"
#include "base/run_error.h"
#include "paint/import/import_rules.h"

#include <QtCore/QFile>

#include <cmath>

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

class DxfReader {
public:
    DxfReader(QFile& f, ImportDrawer& d) : lines_(f), d_(d) {}

    // Completed or Cancelled; throws ImportFailure.
    ReadOutcome run() {
        while (readGroup(false)) {
            if (code_ != 0) continue;
            if (value_ == "EOF") return ReadOutcome::Completed;
            if (value_ != "SECTION") continue;
            readGroup(true);
            if (value_ == "HEADER")
                header();
            else if (value_ == "TABLES" || value_ == "BLOCKS")
                skipSection();
            else if (value_ == "ENTITIES") {
                if (!entities()) return ReadOutcome::Cancelled;
            }
        }
        return ReadOutcome::Completed;
    }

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

    void header() {
        float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        int mode = 0;
        for (;;) {
            readGroup(true);
            if (endsec()) break;
            if (value_.startsWith('$')) {
                mode = value_ == "$EXTMIN" ? 1 : value_ == "$EXTMAX" ? 2 : 0;
            } else if (code_ == 10) {
                if (mode == 1) xmin = Single(value_);
                if (mode == 2) xmax = Single(value_);
            } else if (code_ == 20) {
                if (mode == 1) ymin = Single(value_);
                if (mode == 2) ymax = Single(value_);
            }
        }
        d_.SetScale(xmin, ymax, xmax, ymin);
    }

    // False when the user stopped the read.
    bool entities() {
        int kind = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, a1 = 0, a2 = 0;
        auto drawPending = [&]() -> bool {
            if (kind == 0) return true;
            if (kind == 1)
                d_.Line(x1, y1, x2, y2);
            else if (kind == 2)
                d_.Ellipse(x1, y1, x2);
            else
                d_.Arc(x1, y1, x2, a1, a2);
            kind = 0;
            d_.Step();
            return !d_.Cancelled();
        };
        for (;;) {
            readGroup(true);
            if (code_ == 0) {
                if (!drawPending()) return false;
                if (value_ == "ENDSEC") return true;
                kind = value_ == "LINE" ? 1 : value_ == "CIRCLE" ? 2 : value_ == "ARC" ? 3 : 0;
                x1 = y1 = x2 = y2 = a1 = a2 = 0;
                continue;
            }
            if (kind == 0) continue;
            switch (code_) {
                case 10: x1 = Single(value_); break;
                case 20: y1 = Single(value_); break;
                case 11: if (kind == 1) x2 = Single(value_); break;
                case 21: if (kind == 1) y2 = Single(value_); break;
                case 40: if (kind != 1) x2 = Single(value_); break;
                case 50: if (kind == 3) a1 = Single(value_); break;
                case 51: if (kind == 3) a2 = Single(value_); break;
                default: break;
            }
        }
    }

    LineReader lines_;
    ImportDrawer& d_;
    int code_ = -1;
    QByteArray value_;
};

}  // namespace

ReadOutcome ReadDxf(const QString& path, ImportTarget& target) {
    target.ShowPath(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ReadOutcome::Failed;
    try {
        ImportDrawer d(target);
        DxfReader reader(f, d);
        return reader.run();
    } catch (const ImportFailure&) {
        return ReadOutcome::Failed;
    }
}

}  // namespace paint
