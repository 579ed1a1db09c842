#include "shared/dxf/dxf_work.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/sjis.h"
#include "base/text_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace shared::dxf {

SheetSize PaperSheet(int paper) {
    switch (paper) {
    case 1: return {40100, 28450};
    case 2: return {28200, 19750};
    case 3: return {19500, 13600};
    default: return {13600, 9520};
    }
}

void WorkWriter::number(double v) { text_ += base::PrintForm(v); }

void WorkWriter::textItem(const QString& t) {
    // A text holding a comma is quoted, so that it reads back whole.
    if (t.contains(u',')) text_ += u'"' + t + u'"';
    else text_ += t;
}

void WorkWriter::line(double x1, double y1, double x2, double y2) {
    const int kind = LineKind == 0 ? 1 : LineKind;
    LineKind = 1;
    if (x1 == x2 && y1 == y2) return;
    number(kind);
    for (const double v : {10 * x1 - sheet_.W, 10 * y1 - sheet_.H, 10 * x2 - sheet_.W, 10 * y2 - sheet_.H}) {
        text_ += u',';
        number(v);
    }
    text_ += QStringLiteral("\r\n");
}

void WorkWriter::circle(double x, double y, double r) {
    text_ += QStringLiteral("4,");
    number(10 * x - sheet_.W);
    text_ += u',';
    number(10 * y - sheet_.H);
    text_ += u',';
    number(10 * r);
    text_ += QStringLiteral("\r\n");
}

void WorkWriter::arc(double x, double y, double r, double a1, double a2) {
    text_ += QStringLiteral("5,");
    bool first = true;
    for (const double v : {10 * x - sheet_.W, 10 * y - sheet_.H, 10 * r, a1 / 10, a2 / 10}) {
        if (!first) text_ += u',';
        first = false;
        number(v);
    }
    text_ += QStringLiteral("\r\n");
}

void WorkWriter::uprightText(double x, double y, double angle, double height, const QString& t) {
    text_ += QStringLiteral("6,");
    for (const double v : {10 * x - sheet_.W, 10 * y - sheet_.H, angle, height}) {
        number(v);
        text_ += u',';
    }
    textItem(t);
    text_ += QStringLiteral("\r\n");
}

void WorkWriter::charText(double x, double y, double height, const QString& t) {
    text_ += QStringLiteral("7,");
    for (const double v : {10 * x - sheet_.W, 10 * y - sheet_.H, height}) {
        number(v);
        text_ += u',';
    }
    textItem(t);
    text_ += QStringLiteral("\r\n");
}

void WorkWriter::record(const WorkRecord& r) {
    const auto values = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (i) text_ += u',';
            number(r.v[i]);
        }
    };
    switch (r.kind) {
    case 4:
    case 9:
        text_ += QString::number(r.kind) + u',';
        values(3);
        break;
    case 5:
        text_ += QStringLiteral("5,");
        values(5);
        break;
    case 6:
        text_ += QStringLiteral("6,");
        values(4);
        text_ += u',';
        textItem(r.text);
        break;
    case 7:
        text_ += QStringLiteral("7,");
        values(3);
        text_ += u',';
        textItem(r.text);
        break;
    default:
        // Lines carry four values; any other kind is read back with three.
        number(r.kind);
        text_ += u',';
        values(r.kind == 1 || r.kind == 2 || r.kind == 3 || r.kind == 8 ? 4 : 3);
        break;
    }
    text_ += QStringLiteral("\r\n");
}

QByteArray WorkWriter::bytes() const {
    base::TextWriter w;
    w.print(text_);
    return w.bytes();
}

void WorkWriter::commit(const QString& path) const {
    base::TextWriter w;
    w.print(text_);
    w.commit(path);
}

namespace {

// The fields of a work file read straight from its Shift_JIS bytes, the way
// base::TextReader reads them from the decoded text: every byte that ends or
// trims a field (comma, double quote, CR, LF, blank, tab) lies below 0x40,
// where no Shift_JIS character has its second byte, so it decodes to itself
// wherever it stands, and the bytes between two of them decode on their own
// to the same text as inside the whole file.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes) : at_(bytes.constData()), end_(at_ + bytes.size()) {}

    // The next field's bytes; false at the end.
    bool next(const char*& from, const char*& to) {
        if (at_ >= end_) return false;
        while (at_ < end_ && IsBlank(*at_)) ++at_;
        if (at_ < end_ && *at_ == '"') {
            // A quoted value runs to the closing quote (or the line end);
            // what follows it up to the next comma or line end is dropped.
            from = ++at_;
            while (at_ < end_ && *at_ != '"' && !IsLineEnd(*at_)) ++at_;
            to = at_;
            if (at_ < end_ && *at_ == '"') ++at_;
            while (at_ < end_ && *at_ != ',' && !IsLineEnd(*at_)) ++at_;
        } else {
            from = at_;
            while (at_ < end_ && *at_ != ',' && !IsLineEnd(*at_)) ++at_;
            to = at_;
            while (to > from && IsBlank(to[-1])) --to;
        }
        endField();
        return true;
    }

    // The next field as a number (base::Val of its text).
    bool number(double& v) {
        if (at_ >= end_) return false;
        // The common field, read in one pass: blanks, a plain decimal of up
        // to 15 digits, blanks, the end of the field.
        const char* c = at_;
        while (c < end_ && IsBlank(*c)) ++c;
        const Plain d = ReadPlain(c, end_);
        c = d.end;
        while (c < end_ && IsBlank(*c)) ++c;
        if (d.count > 0 && d.count <= 15 && (c == end_ || *c == ',' || IsLineEnd(*c))) {
            v = Decimal(d.negative, d.whole, d.decimals);
            at_ = c;
            endField();
            return true;
        }
        const char *from, *to;
        next(from, to);
        v = Number(from, to);
        return true;
    }

    // The next field as a text.
    bool text(QString& out) {
        const char *from, *to;
        if (!next(from, to)) return false;
        const std::string_view bytes(from, size_t(to - from));
        // A drawing repeats its few texts: the last one is kept and shared.
        if (bytes != lastBytes_ || bytes.empty()) {
            lastBytes_.assign(bytes);
            bool ascii = true;
            for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            lastText_ = ascii ? QString::fromLatin1(from, qsizetype(bytes.size()))
                              : base::FromSjis(QByteArray(from, qsizetype(bytes.size())));
        }
        out = lastText_;
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

    // Past the comma or the line end after a field.
    void endField() {
        if (at_ < end_ && *at_ == ',') ++at_;
        else if (at_ < end_ && *at_ == '\r') {
            ++at_;
            if (at_ < end_ && *at_ == '\n') ++at_;
        } else if (at_ < end_ && *at_ == '\n')
            ++at_;
    }

    // A plain decimal at c: [sign] digits [. digits], read up to the first
    // byte that does not continue it (`end`); its digits as a whole number
    // (the first 18 of them) and how many follow the point (-1: no point).
    struct Plain {
        bool negative;
        std::int64_t whole;
        int count, decimals;
        const char* end;
    };
    static Plain ReadPlain(const char* c, const char* to) {
        Plain d{c < to && *c == '-', 0, 0, -1, c};
        if (c < to && (*c == '-' || *c == '+')) ++c;
        for (; c < to; ++c) {
            if (*c >= '0' && *c <= '9') {
                if (d.count < 18) d.whole = d.whole * 10 + (*c - '0');
                ++d.count;
                if (d.decimals >= 0) ++d.decimals;
            } else if (*c == '.' && d.decimals < 0) {
                d.decimals = 0;
            } else {
                break;
            }
        }
        d.end = c;
        return d;
    }

    // Up to 15 digits make an exact whole number, and a power of ten up to
    // 10^15 is exact: their quotient is the correctly rounded value, as
    // from_chars gives it.
    static double Decimal(bool negative, std::int64_t whole, int decimals) {
        static constexpr double kTens[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double v = static_cast<double>(whole) / kTens[decimals < 0 ? 0 : decimals];
        return negative ? -v : v;
    }
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

    // A plain decimal ([sign] digits [. digits]) is read here as base::Val
    // reads it; anything else goes to base::Val itself.
    static double Number(const char* from, const char* to) {
        const Plain plain = ReadPlain(from, to);
        const char* c = plain.end;
        const bool negative = plain.negative;
        const int count = plain.count;
        if (c == to && count > 0 && count <= 15) return Decimal(negative, plain.whole, plain.decimals);
        if (c == to && count > 0 && to - from <= 40) {
            // More digits: as base::Val converts them.
            char digits[48];
            qsizetype m = 0;
            digits[m++] = '0';
            for (const char* d = negative || *from == '+' ? from + 1 : from; d < to; ++d) digits[m++] = *d;
            double v = 0;
            const auto [end, ec] = std::from_chars(digits, digits + m, v);
            if (ec != std::errc() || end != digits + m) {
                digits[m] = '\0';
                v = std::strtod(digits, nullptr);
            }
            return negative ? -v : v;
        }
        return base::Val(base::FromSjis(QByteArray(from, to - from)));
    }

    const char* at_;
    const char* end_;
    std::string lastBytes_;
    QString lastText_;
};

}  // namespace

void ForEachWorkRecord(const QByteArray& bytes, bool dropRepeats, const std::function<void(const WorkRecord&)>& each) {
    FieldReader in(bytes);
    WorkRecord r;  // values a kind does not carry keep what was read before
    WorkRecord last;
    bool haveLast = false;
    for (;;) {
        double kind = 0;
        if (!in.number(kind)) break;
        // A kind outside 16 bits is no kind any writer knows.
        r.kind = std::isfinite(kind) && std::fabs(kind) < 32767.5 ? static_cast<int>(base::CInt(kind)) : 0;
        if (!in.number(r.v[0]) || !in.number(r.v[1]) || !in.number(r.v[2])) break;
        bool whole = true;
        switch (r.kind) {
        case 1:
        case 2:
        case 3:
        case 8: whole = in.number(r.v[3]); break;
        case 5: whole = in.number(r.v[3]) && in.number(r.v[4]); break;
        case 6: whole = in.number(r.v[3]) && in.text(r.text); break;
        case 7: whole = in.text(r.text); break;
        default: break;
        }
        if (!whole) break;
        if (dropRepeats) {
            if (haveLast && last == r) continue;
            last = r;
            haveLast = true;
        }
        each(r);
    }
}

std::vector<WorkRecord> ReadWork(const QByteArray& bytes, bool dropRepeats) {
    std::vector<WorkRecord> out;
    ForEachWorkRecord(bytes, dropRepeats, [&](const WorkRecord& r) { out.push_back(r); });
    return out;
}

std::vector<WorkRecord> ReadWorkFile(const QString& path, bool dropRepeats) {
    return ReadWork(base::ReadFileBytes(path), dropRepeats);
}

}  // namespace shared::dxf
