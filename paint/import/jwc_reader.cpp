// The JW-CAD DOS reader: a comma-separated header gives the counts of line
// and circle records, the paper and a drawing width; a table of 256 layer
// bytes says which layers are drawn; the records follow at fixed offsets.
// Every record is read only when it lies wholly inside the file.
#include "base/numbers.h"
#include "base/run_error.h"
#include "paint/import/import_rules.h"

#include <QtCore/QFile>
#include <QtCore/QList>

#include <cmath>
#include <cstring>

namespace paint {

namespace {

constexpr qint64 HeaderText = 200;
constexpr int HeaderLength = 200;
constexpr qint64 LayerTable = 2117;
constexpr qint64 FirstRecord = 2389;
constexpr int LineSize = 22;
constexpr int CircleSize = 32;

// Exactly `n` bytes at `offset`, or a failure.
QByteArray ReadAt(QFile& f, qint64 offset, int n) {
    if (offset < 0 || offset + n > f.size() || !f.seek(offset)) throw ImportFailure{};
    QByteArray b = f.read(n);
    if (b.size() != n) throw ImportFailure{};
    return b;
}

float F32(const QByteArray& b, int at) {
    quint32 u = quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
                quint32(quint8(b[at + 3])) << 24;
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}
qint16 I16(const QByteArray& b, int at) { return qint16(quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8); }
qint32 I32(const QByteArray& b, int at) {
    return qint32(quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
                  quint32(quint8(b[at + 3])) << 24);
}

// The header fields: text between commas, bytes 0 .. 32 left out, at most 32.
QList<QByteArray> HeaderFields(const QByteArray& text) {
    QList<QByteArray> fields;
    QByteArray field;
    for (char ch : text) {
        if (ch == ',') {
            fields.append(field);
            field.clear();
            if (fields.size() == 32) return fields;
            continue;
        }
        if (quint8(ch) > 32) field.append(ch);
    }
    fields.append(field);
    return fields;
}

double FieldNumber(const QByteArray& f) {
    try {
        return base::Val(QString::fromLatin1(f));
    } catch (const base::RunError&) {
        throw ImportFailure{};
    }
}

// A record count: 0 unless the field holds a number above 0; it must fit 16 bits.
int RecordCount(const QList<QByteArray>& fields, int index) {
    if (fields.size() < index || fields[index - 1].isEmpty()) return 0;
    const double v = FieldNumber(fields[index - 1]);
    if (!(v > 0)) return 0;
    const double whole = std::nearbyint(v);
    if (whole > 32767) throw ImportFailure{};
    return static_cast<int>(whole);
}

// An angle of a circle record (1/65536 degree) in whole degrees; 0 stays 0.
double RecordDegrees(qint32 raw) { return raw == 0 ? 0.0 : std::nearbyint(raw / 65536.0); }

}  // namespace

ReadOutcome ReadJwc(const QString& path, ImportTarget& target) {
    target.ShowPath(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ReadOutcome::Failed;
    try {
        ImportDrawer d(target);
        const qint64 v = ReadAt(f, 22, 1)[0] == 'f' ? 32 : 0;
        const QList<QByteArray> fields = HeaderFields(ReadAt(f, HeaderText, HeaderLength));
        const int lines = RecordCount(fields, 1);
        const int circles = RecordCount(fields, 2);
        const bool hasPaper = fields.size() >= 12 && !fields[11].isEmpty();
        JwPaper paper = JwPaperSize(hasPaper ? FieldNumber(fields[11]) : 0, hasPaper);
        if (fields.size() >= 31 && !fields[30].isEmpty()) {
            const float w = static_cast<float>(ImportDrawer::Checked(FieldNumber(fields[30])));
            paper.height = paper.height * (w / paper.width);
            paper.width = w;
        }
        d.SetScale(0, paper.height, paper.width, 0);
        const QByteArray layers = ReadAt(f, LayerTable + v, 256);
        qint64 at = FirstRecord + v;
        for (int i = 0; i < lines; ++i, at += LineSize) {
            const QByteArray r = ReadAt(f, at, LineSize);
            if (layers[quint8(r[18])] != 0) {
                d.Line(F32(r, 0), F32(r, 4), F32(r, 8), F32(r, 12));
                d.Step();
            }
            if (d.Cancelled()) return ReadOutcome::Cancelled;
        }
        for (int i = 0; i < circles; ++i, at += CircleSize) {
            const QByteArray r = ReadAt(f, at, CircleSize);
            if (layers[quint8(r[28])] != 0) {
                const double start = RecordDegrees(I32(r, 14));
                const double end = RecordDegrees(I32(r, 18));
                const double rotation = RecordDegrees(I32(r, 22));
                const qint16 flatness = I16(r, 12);
                double fa = flatness != 0 ? flatness / 10000.0 : 1.0;
                if (fa < 1) fa += 1;
                if (fa == 0) throw ImportFailure{};
                const double aspect = 1.0 / fa;
                if (start == 0 && end == 0)
                    d.Ellipse(F32(r, 0), F32(r, 4), F32(r, 8), aspect);
                else
                    d.Arc(F32(r, 0), F32(r, 4), F32(r, 8), start + rotation, end + rotation, aspect);
                d.Step();
            }
            if (d.Cancelled()) return ReadOutcome::Cancelled;
        }
        return ReadOutcome::Completed;
    } catch (const ImportFailure&) {
        return ReadOutcome::Failed;
    }
}

}  // namespace paint
