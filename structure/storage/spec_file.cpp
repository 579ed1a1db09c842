/*
 * Builds the 256-byte record images of the specification file and reads codes, quantities, texts
 * and room slots back out of it. The builders return one record apiece and leave its place in the
 * file to the caller. Reading ends in FromBytes, which holds the whole image in memory; the item
 * getters turn an item number into a record and a byte offset and go through word or record, where
 * an absent record reads as zeros.
 */
#include "structure/storage/spec_file.h"

#include "base/bytes.h"
#include "base/sjis.h"
#include "shared/file_names.h"
#include "structure/storage/drawing_files.h"

namespace structure {

namespace {

constexpr int RecordSize = base::RecordFile::RecordSize;

QByteArray Blanks(int n) { return QByteArray(n, ' '); }

// A stored text cut by whole characters and padded with blanks to `width`.
// Code-0 bytes (a member the master file does not reach) are written as blanks.
QByteArray Field(const QByteArray& sjis, int width) {
    QString text = base::FromSjis(sjis);
    text.replace(QChar(0), QLatin1Char(' '));
    return base::FixedSjis(text, width);
}

}  // namespace

QByteArray BasicInfoRecord() { return Blanks(RecordSize); }

// Three groups of 62 bytes and a last one of 70 give 3 × 62 + 70 = 256. The integers sit at bytes
// 32 and 34 of a group, where exteriorCode looks for the code, so a changed width must change in
// both places.
QByteArray ExteriorSpecRecord(const std::array<SpecItem, 4>& items) {
    QByteArray r;
    for (int g = 0; g < 4; ++g) {
        QByteArray group = Field(items[g].text, 32);
        group += QByteArray(4, '\0');
        base::PutI16(group, 32, items[g].value);
        base::PutI16(group, 34, items[g].code);
        group += Blanks(g == 3 ? 34 : 26);
        r += group;
    }
    return r;
}

// The item's value is not stored, only its text and code. Five groups of 40 bytes and a last one
// of 56 fill the 256.
QByteArray WoodSpecRecord(const std::array<SpecItem, 6>& items) {
    QByteArray r;
    for (int g = 0; g < 6; ++g) {
        QByteArray group = Field(items[g].text, 36);
        group += QByteArray(2, '\0');
        base::PutI16(group, 36, items[g].code);
        group += Blanks(g == 5 ? 18 : 2);
        r += group;
    }
    return r;
}

QByteArray OtherSpecRecord() {
    QByteArray r;
    for (int g = 0; g < 6; ++g) r += Blanks(32) + QByteArray(4, '\0') + Blanks(g == 5 ? 20 : 4);
    return r;
}

QByteArray InteriorIndexRecord(const std::array<int16_t, 5>& ends) {
    QByteArray r(RecordSize, '\0');
    for (int f = 0; f < 5; ++f) base::PutI16(r, 2 * f, ends[f]);
    return r;
}

// Ten slots of 24 bytes take 240; bytes 240-255 stay zero.
QByteArray InteriorSpecRecord(const std::array<RoomSpecSlot, RoomSlotsPerRecord>& rooms) {
    QByteArray r(RecordSize, '\0');
    for (int s = 0; s < RoomSlotsPerRecord; ++s)
        for (int v = 0; v < RoomSlotValues; ++v) base::PutI16(r, 24 * s + 2 * v, rooms[s][v]);
    return r;
}

SpecFile SpecFile::Read() {
    const QString path = SpecFilePath();
    if (path.isEmpty()) return {};
    return FromFile(base::RecordFile(path));
}

SpecFile SpecFile::FromFile(const base::RecordFile& file) { return FromBytes(file.bytes()); }

SpecFile SpecFile::FromBytes(const QByteArray& image) {
    SpecFile s;
    s.image_ = image;
    // The division drops a partial tail: 700 bytes count as 2 records.
    s.records_ = int(image.size() / RecordSize);
    return s;
}

// Only the record number is checked; the offset must leave two bytes inside the record.
int16_t SpecFile::word(int r, int offset) const {
    if (!hasRecord(r)) return 0;
    return base::GetI16(image_, (r - 1) * RecordSize + offset);
}

QByteArray SpecFile::record(int r) const {
    if (!hasRecord(r)) return QByteArray(RecordSize, '\0');
    return image_.mid((r - 1) * RecordSize, RecordSize);
}

// Item 6 lies in record 3 + 5 / 4 = 4 at offset 62, so its code is read at byte 96.
int16_t SpecFile::exteriorCode(int n) const {
    if (n < 1 || n > SpecExteriorItems) return 0;
    return word(ExteriorRecord(n), ExteriorOffset(n) + 34);
}

int16_t SpecFile::woodCode(int n) const {
    if (n < 1 || n > SpecWoodItems) return 0;
    return word(WoodRecord(n), WoodOffset(n) + 36);
}

int16_t SpecFile::otherCode(int n) const {
    if (n < 1 || n > SpecOtherItems) return 0;
    return word(OtherRecord(n), OtherOffset(n) + 32);
}

int16_t SpecFile::otherQuantity(int n) const {
    if (n < 1 || n > SpecOtherItems) return 0;
    return word(OtherRecord(n), OtherOffset(n) + 34);
}

// A number out of range gives an empty array, but an absent record gives 32 zero bytes, which
// Field would turn into blanks.
QByteArray SpecFile::exteriorText(int n) const {
    if (n < 1 || n > SpecExteriorItems) return {};
    return record(ExteriorRecord(n)).mid(ExteriorOffset(n), 32);
}

QByteArray SpecFile::woodText(int n) const {
    if (n < 1 || n > SpecWoodItems) return {};
    return record(WoodRecord(n)).mid(WoodOffset(n), 36);
}

int16_t SpecFile::interiorEnd(int f) const {
    if (f < 1 || f > 5) return 0;
    return word(SpecIndexRecord, 2 * (f - 1));
}

RoomSpecSlot SpecFile::room(int r, int s) const {
    RoomSpecSlot slot{};
    if (s < 1 || s > RoomSlotsPerRecord) return slot;
    for (int v = 0; v < RoomSlotValues; ++v) slot[v] = word(r, 24 * (s - 1) + 2 * v);
    return slot;
}

QString SpecFilePath() { return StructFilePath(QString::fromLatin1(names::ExtTakeoffSpec)); }

}  // namespace structure
