// The JW-CAD for Windows reader: the paper and the states of the 256 layers
// come from fixed places of the header; the file is then scanned for the
// class names "CDataSen" (lines) and "CDataEnko" (circles, arcs, ellipses),
// and the records after each name are read at a fixed stride until a window
// holding "CData" or the end of the file. No byte beyond the end is read: a
// record cut by the end ends its run undrawn.
#include "paint/import/import_rules.h"

#include <QtCore/QFile>

#include <array>
#include <cmath>
#include <cstring>

namespace paint {

namespace {

constexpr double Pi = 3.14159;

// Radians into degrees. The stored radians of a half degree come back as a
// hair above or below the half; the result is snapped to 1e-9 degree so that
// the half-to-even rule, not the noise, decides (10.5 gives 10, 11.5 gives 12).
double Degrees(double radians) {
    const double d = radians / Pi * 180;
    return std::fabs(d) < 1.0e6 ? std::nearbyint(d * 1.0e9) / 1.0e9 : d;
}

class Bytes {
public:
    Bytes(const uchar* p, qint64 n) : p_(p), n_(n) {}
    qint64 size() const { return n_; }
    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at <= n_ - n; }
    bool is(qint64 at, const char* text) const {
        const qint64 n = qint64(std::strlen(text));
        return has(at, n) && std::memcmp(p_ + at, text, size_t(n)) == 0;
    }
    quint8 u8(qint64 at) const {
        if (!has(at, 1)) throw ImportFailure{};
        return p_[at];
    }
    qint16 i16(qint64 at) const {
        if (!has(at, 2)) throw ImportFailure{};
        return qint16(quint16(p_[at]) | quint16(p_[at + 1]) << 8);
    }
    qint32 i32(qint64 at) const {
        if (!has(at, 4)) throw ImportFailure{};
        quint32 u = 0;
        for (int i = 3; i >= 0; --i) u = u << 8 | p_[at + i];
        return qint32(u);
    }
    double f64(qint64 at) const {
        if (!has(at, 8)) throw ImportFailure{};
        quint64 u = 0;
        for (int i = 7; i >= 0; --i) u = u << 8 | p_[at + i];
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    // "CData" anywhere in the window of `n` bytes at `at` (cut by the end).
    bool classInWindow(qint64 at, qint64 n) const {
        const qint64 end = std::min(at + n, n_);
        for (qint64 s = at; s + 5 <= end; ++s)
            if (std::memcmp(p_ + s, "CData", 5) == 0) return true;
        return false;
    }

private:
    const uchar* p_;
    qint64 n_;
};

class JwwReader {
public:
    JwwReader(const Bytes& b, ImportDrawer& d) : b_(b), d_(d) {}

    ReadOutcome run() {
        const int n = b_.u8(12);
        const qint16 code = b_.i16(13 + n);
        const JwPaper paper = JwPaperSize(code);
        d_.SetScale(-paper.width / 2.0, paper.height / 2.0, paper.width / 2.0, -paper.height / 2.0);
        for (int g = 0; g < 16; ++g)
            for (int l = 0; l < 16; ++l) shown_[size_t(g * 16 + l)] = b_.u8(49 + n + 148 * g + 8 * l) != 0;

        qint64 s = 35;
        while (s + 6 <= b_.size()) {
            if (!b_.is(s, "CData")) {
                ++s;
                continue;
            }
            qint64 last = -1;
            if (b_.is(s, "CDataSen"))
                last = runOf(s + 8, false);
            else if (b_.is(s, "CDataEnko"))
                last = runOf(s + 9, true);
            if (cancelled_ || d_.Cancelled()) return ReadOutcome::Cancelled;
            s = last >= 0 ? last + 3 : s + 1;
        }
        return ReadOutcome::Completed;
    }

private:
    // Reads one run; the offset of the last record it examined.
    qint64 runOf(qint64 D, bool arcs) {
        const qint64 stride = arcs ? 77 : 49;
        const qint64 size = arcs ? 75 : 47;
        int examined = 0;
        for (;;) {
            if (++examined > 32767) throw ImportFailure{};
            if (b_.classInWindow(D + 2, 10)) return D;
            if (!b_.has(D, size)) return D;  // cut by the end of the file: not drawn
            const int index = int(b_.i16(D + 11)) * 16 + int(b_.i16(D + 9));
            if (index < 0 || index > 255) throw ImportFailure{};
            if (shown_[size_t(index)]) {
                if (arcs)
                    arc(D);
                else
                    d_.Line(b_.f64(D + 15), b_.f64(D + 23), b_.f64(D + 31), b_.f64(D + 39));
                d_.Step();
            }
            if (d_.Cancelled()) {
                cancelled_ = true;
                return D;
            }
            if (!(D + stride + 1 < b_.size())) return D;
            D += stride;
        }
    }

    void arc(qint64 D) {
        const double cx = b_.f64(D + 15), cy = b_.f64(D + 23), r = b_.f64(D + 31);
        const double startRad = ImportDrawer::Checked(b_.f64(D + 39));
        const double sweepRad = ImportDrawer::Checked(b_.f64(D + 47));
        const double tiltRad = ImportDrawer::Checked(b_.f64(D + 55));
        double f = ImportDrawer::Checked(b_.f64(D + 63));
        const bool whole = b_.i32(D + 71) != 0;
        if (f < 1) f += 1;
        if (f == 0) throw ImportFailure{};
        const double aspect = 1.0 / f;
        if (whole) {
            d_.Ellipse(cx, cy, r, aspect);
            return;
        }
        const double tilt = Degrees(tiltRad);
        double a = Degrees(startRad) + tilt;
        double b = Degrees(startRad + sweepRad) + tilt;
        // A negative sweep runs clockwise: the same arc from its end to its start.
        if (sweepRad < 0) std::swap(a, b);
        d_.Arc(cx, cy, r, a, b, aspect);
    }

    const Bytes& b_;
    ImportDrawer& d_;
    std::array<bool, 256> shown_{};
    bool cancelled_ = false;
};

}  // namespace

ReadOutcome ReadJww(const QString& path, ImportTarget& target) {
    target.ShowPath(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ReadOutcome::Failed;
    try {
        ImportDrawer d(target);
        const qint64 size = f.size();
        // Mapped, not read: the scan touches the file's pages once each.
        const uchar* p = size > 0 ? f.map(0, size) : nullptr;
        QByteArray copy;
        if (!p && size > 0) {
            if (size > (qint64(1) << 28)) return ReadOutcome::Failed;
            copy = f.readAll();
            p = reinterpret_cast<const uchar*>(copy.constData());
        }
        const Bytes bytes(p, p ? size : 0);
        JwwReader reader(bytes, d);
        return reader.run();
    } catch (const ImportFailure&) {
        return ReadOutcome::Failed;
    }
}

}  // namespace paint
