#include "shared/dxf/dxf_work.h"

#include "base/numbers.h"
#include "base/text_file.h"

#include <cmath>
#include <optional>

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

std::vector<WorkRecord> Read(base::TextReader& in, bool dropRepeats) {
    std::vector<WorkRecord> out;
    WorkRecord r;  // values a kind does not carry keep what was read before
    std::optional<WorkRecord> last;
    QString field;
    const auto next = [&](double& v) {
        if (!in.tryInputText(field)) return false;
        v = base::Val(field);
        return true;
    };
    for (;;) {
        double kind = 0;
        if (!next(kind)) break;
        // A kind outside 16 bits is no kind any writer knows.
        r.kind = std::isfinite(kind) && std::fabs(kind) < 32767.5 ? static_cast<int>(base::CInt(kind)) : 0;
        if (!next(r.v[0]) || !next(r.v[1]) || !next(r.v[2])) break;
        bool whole = true;
        switch (r.kind) {
        case 1:
        case 2:
        case 3:
        case 8: whole = next(r.v[3]); break;
        case 5: whole = next(r.v[3]) && next(r.v[4]); break;
        case 6: whole = next(r.v[3]) && in.tryInputText(r.text); break;
        case 7: whole = in.tryInputText(r.text); break;
        default: break;
        }
        if (!whole) break;
        if (dropRepeats && last && *last == r) continue;
        last = r;
        out.push_back(r);
    }
    return out;
}

}  // namespace

std::vector<WorkRecord> ReadWork(const QByteArray& bytes, bool dropRepeats) {
    base::TextReader in = base::TextReader::FromBytes(bytes);
    return Read(in, dropRepeats);
}

std::vector<WorkRecord> ReadWorkFile(const QString& path, bool dropRepeats) {
    base::TextReader in(path);
    return Read(in, dropRepeats);
}

}  // namespace shared::dxf
