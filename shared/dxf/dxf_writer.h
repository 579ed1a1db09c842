#pragma once
// The ASCII DXF writer of the DXF conversions: a HEADER with the drawing
// limits of the paper and the code page "ANSI_932" (the texts are Shift_JIS),
// the flavour's table set, one entity per work record, EOF. Lines end in CR LF and are Shift_JIS. The file is written to a
// temporary file and renamed over the target, so a failure keeps an older file.
#include "shared/dxf/dxf_work.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace shared::dxf {

// The lines of a DXF file as they are made: Shift_JIS bytes, each line
// ended by CR LF.
class DxfSink {
public:
    DxfSink& operator<<(const QString& line);
    DxfSink& operator<<(const char* line);  // UTF-8
    // A part of a line: a text, or ASCII bytes; endLine() ends the line.
    DxfSink& part(const QString& text);
    DxfSink& part(const char* ascii, qsizetype size) {
        std::memcpy(room(size), ascii, size_t(size));
        size_ += size;
        return *this;
    }
    DxfSink& endLine() { return part("\r\n", 2); }
    // A number line (NumberLine's text).
    DxfSink& number(double v);
    // A number inside a line: blank or minus, the general form of 15 digits
    // and, with `trailingBlank`, a blank.
    DxfSink& general(double v, bool trailingBlank = true);
    // A whole number inside a line, as general(v) writes it: blank or minus,
    // the decimal digits, a blank; written in place.
    DxfSink& whole(int v) {
        char* p = room(12);
        p[0] = v < 0 ? '-' : ' ';
        const unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        char* end = std::to_chars(p + 1, p + 11, magnitude).ptr;
        *end++ = ' ';
        size_ += end - p;
        return *this;
    }
    void reserve(qsizetype bytes) {
        if (bytes > capacity_) grow(bytes - size_);
    }
    qsizetype size() const { return size_; }
    // Drops what was written after the first `size` bytes.
    void truncate(qsizetype size) { size_ = std::min(size_, size); }
    QByteArray bytes() const { return QByteArray(data_.get(), size_); }
    // The bytes in place, valid until the next change.
    const char* data() const { return data_.get(); }
    // The lines as texts.
    QStringList lines() const;

private:
    // Room for `n` more bytes at the end.
    char* room(qsizetype n) {
        if (capacity_ - size_ < n) grow(n);
        return data_.get() + size_;
    }
    void grow(qsizetype n);

    std::unique_ptr<char[]> data_;
    qsizetype size_ = 0, capacity_ = 0;
    // The Shift_JIS bytes of the texts met so far: a drawing repeats its
    // few texts (member marks, room names) many times.
    QHash<QString, QByteArray> sjis_;
};

// Records handed on one at a time, in order, to `each`: a whole list, or a
// work file read as it is written out.
using RecordSource = std::function<void(const std::function<void(const WorkRecord&)>& each)>;

// What differs between the conversions that write DXF: the comment of the
// header, the table set written after "$LIMMAX" (it leaves the ENTITIES
// section open), and the entity rule of one record.
struct DxfFlavour {
    QString comment;
    std::function<void(DxfSink& out)> tables;
    std::function<void(DxfSink& out, const WorkRecord& r)> entity;
};
// What differs between the drawing families that share the standard table
// set and entity rule: the dash lengths of the three broken line types, the
// dotted-line layer "121" (absent: dotted lines on layer "1"), circles of
// kind 9 on layer "120" (absent: dropped), and how a fitted text (kind 6)
// runs: along its own angle, or along x at angle 0 and along y otherwise.
struct DrawingFamily {
    struct Dashes {
        const char* length;
        std::vector<const char*> elements;
    };
    Dashes hidden, dot, dashDot;
    bool dottedLayer121 = true;
    bool circlesOn120 = true;
    bool fitAlongAngle = true;
    const char* colour120 = "     7";  // layer "120"'s colour
};
// The design program's standard drawings and the structural sheets.
const DrawingFamily& StandardFamily();
const DrawingFamily& StructuralFamily();

// The flavour of the standard drawings.
const DxfFlavour& StandardDrawingFlavour();
// Their table set and entity rule, on their own, for a family.
void StandardDrawingTables(DxfSink& out, const DrawingFamily& family = StandardFamily());
void StandardDrawingEntity(DxfSink& out, const WorkRecord& r, const DrawingFamily& family = StandardFamily());
// The same as lines of text.
void StandardDrawingTables(QStringList& out, const DrawingFamily& family = StandardFamily());
void StandardDrawingEntity(QStringList& out, const WorkRecord& r, const DrawingFamily& family = StandardFamily());

// The detail drawings: the table set with 16 layers (no "121"; "120" in
// colour 3 for the plan detail, 7 for the section detail), and the entity
// rule that keeps dotted lines on layer 1 and reads kind 6's third field as a
// direction flag (1 to the right, 0 upward). Their DXF converts every record,
// repeats included.
void DetailDrawingTables(DxfSink& out, bool planDetail);
void DetailDrawingEntity(DxfSink& out, const WorkRecord& r);
void DetailDrawingTables(QStringList& out, bool planDetail);
const DxfFlavour& PlanDetailFlavour();
const DxfFlavour& SectionDetailFlavour();

// A number line: blank or minus, the general form, a trailing blank.
QString NumberLine(double v);

// The work records the DXF writer has gone over (each once): counted for
// the growth checks, nothing reads it otherwise.
inline long long DxfRecordsTried = 0;

// The DXF file of the records for the sheet, and its lines.
QByteArray DxfBytes(const std::vector<WorkRecord>& records, SheetSize sheet, const DxfFlavour& flavour);
// The same of records handed on one at a time; `sizeHint` bytes are set aside.
QByteArray DxfBytes(const RecordSource& records, qsizetype sizeHint, SheetSize sheet, const DxfFlavour& flavour);
QStringList DxfLines(const std::vector<WorkRecord>& records, SheetSize sheet, const DxfFlavour& flavour);
// Writes the DXF file at `path` atomically (RunError on failure).
void WriteDxf(const QString& path, const std::vector<WorkRecord>& records, SheetSize sheet,
              const DxfFlavour& flavour);

}  // namespace shared::dxf
