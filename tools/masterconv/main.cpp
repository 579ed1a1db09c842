// masterconv: the readable master data under data/master/ -> the program
// folder's "KSIZE.K", "ZAI01.K" and "ZAISET.K".
//   masterconv KSIZE  KSIZE.txt  KSIZE.K
//   masterconv ZAI01  ZAI01.txt  ZAI01.K
//   masterconv ZAISET ZAISET.txt ZAISET.K
// Lines hold tab-separated fields; '#' starts a comment line. The converter
// refuses a line it cannot place, a number outside 16 bits, a text that code
// page 932 cannot hold or that is too long for its field, and a missing or
// doubled slot, entry or member.
#include "base/record_file.h"
#include "base/sjis.h"
#include "structure/master_data/master_files.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace m = structure::master;

namespace {

// The number is the line's place in the source file counted from 1, so that a message points at
// the line an editor shows.
struct Line {
    int number;
    QStringList fields;
};

[[noreturn]] void Fail(const QString& where, const QString& what) {
    throw std::runtime_error((where + QStringLiteral(": ") + what).toStdString());
}

std::vector<Line> ReadLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(path, QStringLiteral("cannot be read"));
    const QString all = QString::fromUtf8(f.readAll());
    std::vector<Line> out;
    int n = 0;
    for (QString line : all.split(QLatin1Char('\n'))) {
        ++n;
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // A '#' marks a comment in the first column alone; further on it is part of a field.
        // Skipped lines have been counted already, so the numbers of later ones still fit the
        // file.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // The split keeps empty fields, so two tabs in a row leave the later fields at their
        // places.
        out.push_back({n, line.split(QLatin1Char('\t'))});
    }
    return out;
}

// Reads the fields of one line at a time. The line pointer has to be set before any of the calls,
// since each of them follows it.
struct Ctx {
    QString path;
    const Line* line = nullptr;
    QString where() const { return path + QStringLiteral(":") + QString::number(line->number); }
    // Field i counts from 0 here and from 1 in the message. A field past the end of the line reads
    // as empty text, which is no number and is refused too. The default limits are those of
    // int16_t, so the cast loses nothing.
    int16_t num(int i, int lo = -32768, int hi = 32767) const {
        bool ok = false;
        const int v = line->fields.value(i).trimmed().toInt(&ok);
        if (!ok || v < lo || v > hi)
            Fail(where(), QStringLiteral("field %1 must be a whole number from %2 to %3").arg(i + 1).arg(lo).arg(hi));
        return static_cast<int16_t>(v);
    }
    QString text(int i, int width) const {
        const QString t = line->fields.value(i);
        if (!base::FitsSjis(t)) Fail(where(), QStringLiteral("\"%1\" has a character outside code page 932").arg(t));
        // The width is in bytes of the encoded text, not in characters: 12 bytes hold six two-byte
        // characters.
        if (base::SjisLength(t) > width)
            Fail(where(), QStringLiteral("\"%1\" is longer than its field of %2 bytes").arg(t).arg(width));
        return t;
    }
    // Sets a minimum; further fields are ignored. It has to run before a direct fields[n], which
    // needs the index to exist, while value() gives empty text.
    void fieldCount(int n) const {
        if (line->fields.size() < n) Fail(where(), QStringLiteral("needs %1 fields").arg(n));
    }
};

// Records count from 1, offsets from 0. As many bytes go in as are taken out, so a piece lying
// inside the image leaves the records behind it where they are.
void Put(QByteArray& image, int record, int offset, const QByteArray& bytes) {
    image.replace(qsizetype(record - 1) * m::RecordSize + offset, bytes.size(), bytes);
}

QByteArray Ksize(const QString& path) {
    m::PitchFootingRecord rec;
    std::map<int, bool> seen;
    Ctx c{path};
    for (const Line& l : ReadLines(path)) {
        c.line = &l;
        c.fieldCount(2);
        const int k = c.num(0, 1, m::PitchSlotCount);
        if (seen[k]) Fail(c.where(), QStringLiteral("slot %1 twice").arg(k));
        seen[k] = true;
        rec.setSlot(k, c.num(1));
    }
    // Keys outside the range and repeated keys were refused above, so the number of keys alone
    // shows that no slot is missing.
    if (int(seen.size()) != m::PitchSlotCount) Fail(path, QStringLiteral("needs all 13 slots"));
    return rec.pack();
}

QByteArray Zai01(const QString& path) {
    // The image has its full size from the start, so entries may come in any order and bytes that
    // no entry covers stay 0.
    QByteArray image(qsizetype(m::MaterialRecords) * m::RecordSize, '\0');
    std::map<int, bool> seen;
    Ctx c{path};
    for (const Line& l : ReadLines(path)) {
        c.line = &l;
        c.fieldCount(6);
        const int n = c.num(0, 1, m::EntryCount);
        if (seen[n]) Fail(c.where(), QStringLiteral("entry %1 twice").arg(n));
        seen[n] = true;
        m::MaterialEntry e;
        e.setName(c.text(1, 12));
        // A lone "-" becomes empty text before the check below, so entries 141 to 160 may carry
        // it.
        const QString grade = l.fields[2] == QStringLiteral("-") ? QString() : c.text(2, 10);
        if (n > 140 && !grade.isEmpty()) Fail(c.where(), QStringLiteral("an other material has no grade"));
        e.setGrade(grade);
        e.setLengths(c.num(3, 0), c.num(4, 0));
        e.setValue(c.num(5));
        Put(image, m::EntryRecord(n), m::EntryOffset(n), e.pack());
    }
    if (int(seen.size()) != m::EntryCount) Fail(path, QStringLiteral("needs all 160 entries"));
    return image;
}

QByteArray Zaiset(const QString& path) {
    QByteArray image(qsizetype(m::MemberRecords) * m::RecordSize, '\0');
    std::map<int, bool> seen;
    Ctx c{path};
    for (const Line& l : ReadLines(path)) {
        c.line = &l;
        c.fieldCount(7);
        const int mm = c.num(0, 0, m::MemberCount - 1);
        if (seen[mm]) Fail(c.where(), QStringLiteral("member %1 twice").arg(mm));
        seen[mm] = true;
        // The caption is compared but not stored: it catches a line whose number and member have
        // come apart.
        if (l.fields[1] != m::MemberCaption(mm))
            Fail(c.where(), QStringLiteral("member %1 is \"%2\"").arg(mm).arg(m::MemberCaption(mm)));
        m::MemberBlock b;
        b.setEntry(c.num(2, 0, m::EntryCount));
        b.setSpecies(c.text(3, 12));
        b.setGrade(c.text(4, 10));
        // One source line fills two places: this block in the member's record and, below, the size
        // in its section record.
        Put(image, m::MemberRecord(mm), m::MemberOffset(mm), b.pack());
        m::SectionSlot s;
        s.setSize(c.num(5, 0, 9999), c.num(6, 0, 9999));
        Put(image, m::SectionRecord(mm), m::SectionOffset(mm), s.pack());
    }
    if (int(seen.size()) != m::MemberCount) Fail(path, QStringLiteral("needs all 35 members"));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: masterconv KSIZE|ZAI01|ZAISET source.txt output\n");
        return 2;
    }
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString src = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    try {
        QByteArray bytes;
        if (kind == QStringLiteral("KSIZE")) bytes = Ksize(src);
        else if (kind == QStringLiteral("ZAI01")) bytes = Zai01(src);
        else if (kind == QStringLiteral("ZAISET")) bytes = Zaiset(src);
        else Fail(kind, QStringLiteral("unknown master file"));
        // Reached after the whole source has been converted, so a refused line leaves an earlier
        // output file as it was.
        base::WriteFileAtomic(out, bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "masterconv: %s\n", e.what());
        return 1;
    } catch (...) {
        // Whatever arrives here is not a std::exception, so there is no what() to print and the
        // output path is named instead.
        std::fprintf(stderr, "masterconv: %s cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
