/*
 * Turns three master files of 256-byte records into typed values and back. A reader's FromFile
 * counts the whole records and copies what it needs into memory. An accessor then works out record
 * and offset, cuts the block out with Slice and hands it to unpack, which fixes its length. The
 * getters and setters work on those bytes in place, so bytes outside the edited field stay as they
 * were read. Nothing here writes to disk: a caller packs the block and stores it.
 */
#include "structure/master_data/master_files.h"

#include "base/bytes.h"
#include "base/paths.h"
#include "base/sjis.h"
#include "shared/file_names.h"
#include "shared/routines.h"

#include <array>

namespace structure::master {

namespace {

// Reads a little-endian signed word: bytes 2C 01 give 0x012C = 300. The casts to uint8_t stop a
// low byte of 0x80 or more from sign-extending into the high half. Both bytes must lie inside the
// buffer, which Sized ensures for unpacked blocks.
int16_t WordAt(const QByteArray& b, int offset) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[offset]) | (static_cast<uint8_t>(b[offset + 1]) << 8));
}
void SetWordAt(QByteArray& b, int offset, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    b[offset] = static_cast<char>(u & 0xFF);
    b[offset + 1] = static_cast<char>(u >> 8);
}
// Cuts or zero-pads to exactly the given size, so the fixed offsets of the codecs stay in range
// even for a short input.
QByteArray Sized(const QByteArray& in, int size) {
    QByteArray b = in.left(size);
    if (b.size() < size) b.append(QByteArray(size - b.size(), '\0'));
    return b;
}
// Relies on FixedSjis returning exactly width bytes; any other length would shift every field
// behind this one.
void SetField(QByteArray& b, int offset, int width, const QString& text) {
    b.replace(offset, width, base::FixedSjis(text, width));
}
QByteArray Slice(const QByteArray& image, int record, int offset, int size) {
    // Records count from 1. Member 5 lies in record 2 at offset 168, so its block starts at byte
    // 256 + 168 = 424.
    const qsizetype at = qsizetype(record - 1) * RecordSize + offset;
    // A block that is only partly inside the image reads as zeros throughout, not as a mix of file
    // bytes and padding.
    if (record < 1 || at < 0 || at + size > image.size()) return QByteArray(size, '\0');
    return image.mid(at, size);
}

// The position is the member number used for the blocks and sections of ZAISET.K, so the order
// must not change; "柱", for example, is member 5.
const std::array<const char*, MemberCount> Captions = {
    "土　台", "土台火打", "大　引", "桁", "小屋火打", "柱", "通し柱", "母　屋", "隅　木",
    "棟　木", "屋根垂木", "化粧垂木", "破　風", "鼻隠し", "広小舞", "昇り淀", "１Ｆ洋根太",
    "上階洋根太", "１Ｆ和根太", "上階和根太", "押入根太", "大壁間柱", "真壁間柱", "片真間柱",
    "鴨  居", "敷  居", "洋間窓台", "廻り縁", "畳寄せ", "巾  木", "洋間廻縁", "額縁材",
    "雑布摺", "押入中框", "貫  材",
};

}  // namespace

// ---- KSIZE.K
int16_t PitchFootingRecord::slot(int k) const {
    if (k < 1 || k > PitchSlotCount) return 0;
    // Slot 9 starts at byte 32. Only the first two of its four bytes are read or written; the
    // other two stay as loaded.
    return WordAt(bytes, 4 * (k - 1));
}
void PitchFootingRecord::setSlot(int k, int16_t value) {
    if (k < 1 || k > PitchSlotCount) return;
    SetWordAt(bytes, 4 * (k - 1), value);
}
PitchFootingRecord PitchFootingRecord::unpack(const QByteArray& record) { return {Sized(record, RecordSize)}; }

// ---- ZAI01.K
int SpeciesNumber(int entry) {
    // Species take 14 entries each: entries 1-14 give 1 and entry 15 gives 2. Entry 141, the first
    // other material, would give 11 and so becomes 0 below.
    const int s = entry >= 1 ? (entry - 1) / 14 + 1 : 0;
    return s >= 1 && s <= SpeciesCount ? s : 0;
}
void MaterialEntry::setName(const QString& text) { SetField(bytes, 4, 12, text); }
void MaterialEntry::setGrade(const QString& text) { SetField(bytes, 16, 10, text); }
int16_t MaterialEntry::longCm() const { return WordAt(bytes, 46); }
int16_t MaterialEntry::shortCm() const { return WordAt(bytes, 48); }
void MaterialEntry::setLengths(int16_t l, int16_t s) {
    SetWordAt(bytes, 46, l);
    SetWordAt(bytes, 48, s);
}
int16_t MaterialEntry::value() const { return WordAt(bytes, 62); }
void MaterialEntry::setValue(int16_t v) { SetWordAt(bytes, 62, v); }
MaterialEntry MaterialEntry::unpack(const QByteArray& entry) { return {Sized(entry, EntrySize)}; }

// ---- ZAISET.K
QString MemberCaption(int m) {
    return m >= 0 && m < MemberCount ? QString::fromUtf8(Captions[std::size_t(m)]) : QString();
}
int16_t MemberBlock::entry() const { return WordAt(bytes, 0); }
void MemberBlock::setEntry(int16_t n) { SetWordAt(bytes, 0, n); }
void MemberBlock::setSpecies(const QString& text) { SetField(bytes, 2, 12, text); }
void MemberBlock::setGrade(const QString& text) { SetField(bytes, 14, 10, text); }
MemberBlock MemberBlock::unpack(const QByteArray& block) { return {Sized(block, MemberSize)}; }
int16_t SectionSlot::width() const { return WordAt(bytes, 0); }
int16_t SectionSlot::height() const { return WordAt(bytes, 2); }
void SectionSlot::setSize(int16_t w, int16_t h) {
    SetWordAt(bytes, 0, w);
    SetWordAt(bytes, 2, h);
}
SectionSlot SectionSlot::unpack(const QByteArray& slot) { return {Sized(slot, SectionSize)}; }

// ---- text fields
QString FieldText(const QByteArray& field, int count) {
    QByteArray b = field;
    // Shift-JIS trail bytes are never 0, so this cannot split a double-byte character, and text
    // behind a zero byte keeps its place.
    b.replace('\0', ' ');
    // The width counts characters, not bytes: a 12-byte field with one double-byte character and
    // ten blanks decodes to 11 characters and is cut to 6.
    QString t = base::FromSjis(b).left(count);
    while (t.size() < count) t += QLatin1Char(' ');
    return t;
}

QString TakeoffFieldText(const QByteArray& field, int count) {
    QString t = FieldText(field, count);
    // Each replacement is one character for one, which keeps the width FieldText has set.
    for (QChar& c : t) {
        if (c == u'"') c = QChar(0x201D);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    }
    return t;
}

// ---- paths
QString PitchFootingPath() { return base::JoinPath(base::ProgramFolder(), QString::fromUtf8(names::PitchMasterFile)); }
QString MaterialNamePath() { return base::JoinPath(base::ProgramFolder(), QString::fromUtf8(names::MaterialNameFile)); }
QString MemberMaterialPath() {
    return base::JoinPath(base::ProgramFolder(), QString::fromUtf8(names::MemberMaterialFile));
}

// Integer division drops a partial tail: 600 bytes count as 2 records.
int WholeRecords(const base::RecordFile& file) { return int(file.byteSize() / RecordSize); }

// ---- accessors
PitchFootingSettings PitchFootingSettings::Read() { return FromFile(base::RecordFile(PitchFootingPath())); }
PitchFootingSettings PitchFootingSettings::FromFile(const base::RecordFile& file) {
    PitchFootingSettings s;
    s.present_ = WholeRecords(file) >= 1;
    // Without record 1 the default record of zeros remains, so slot() gives 0.
    if (s.present_) s.record_ = PitchFootingRecord::unpack(file.record(1));
    return s;
}

MaterialNameTable MaterialNameTable::Read() { return FromFile(base::RecordFile(MaterialNamePath())); }
MaterialNameTable MaterialNameTable::FromFile(const base::RecordFile& file) {
    MaterialNameTable t;
    t.records_ = WholeRecords(file);
    // The partial tail is cut off here too, so Slice agrees with recordCount() about where the
    // file ends.
    t.image_ = file.bytes().left(qsizetype(t.records_) * RecordSize);
    return t;
}
MaterialEntry MaterialNameTable::entry(int n) const {
    if (n < 1 || n > EntryCount) return {};
    return MaterialEntry::unpack(Slice(image_, EntryRecord(n), EntryOffset(n), EntrySize));
}
QString MaterialNameTable::species(int s) const {
    if (s < 1 || s > SpeciesCount) return {};
    // The name is repeated in all 14 grade entries of a species; the grade 1 entry is the one
    // read, entry 15 for species 2.
    return shared::NulTrim(base::FromSjis(entry(SpeciesGradeEntry(s, 1)).nameField()));
}
QString MaterialNameTable::grade(int g) const {
    if (g < 1 || g > GradeCount) return {};
    // Entry g is species 1 with grade g, so the grade names come from the first 14 entries.
    return shared::NulTrim(base::FromSjis(entry(g).gradeField()));
}
QString MaterialNameTable::otherMaterial(int k) const {
    if (k < 1 || k > OtherMaterialCount) return {};
    return shared::NulTrim(base::FromSjis(entry(140 + k).nameField()));
}

QString MaterialNameTable::entryName(int n) const { return shared::NulTrim(base::FromSjis(entry(n).nameField())); }
QString MaterialNameTable::entryGrade(int n) const { return shared::NulTrim(base::FromSjis(entry(n).gradeField())); }

MemberMaterialTable MemberMaterialTable::Read() { return FromFile(base::RecordFile(MemberMaterialPath())); }
MemberMaterialTable MemberMaterialTable::FromFile(const base::RecordFile& file) {
    MemberMaterialTable t;
    t.records_ = WholeRecords(file);
    t.image_ = file.bytes().left(qsizetype(t.records_) * RecordSize);
    return t;
}
MemberBlock MemberMaterialTable::member(int m) const {
    // Accepts all 45 slots of records 1-15, although captions exist only for members 0-34.
    if (m < 0 || m >= MemberSlotCount) return {};
    return MemberBlock::unpack(Slice(image_, MemberRecord(m), MemberOffset(m), MemberSize));
}
SectionSlot MemberMaterialTable::section(int m) const {
    if (m < 0 || m >= MemberSlotCount) return {};
    // Fifteen sections fill 180 bytes of a record: member 14 is the last in record 16, and member
    // 15 starts record 17.
    return SectionSlot::unpack(Slice(image_, SectionRecord(m), SectionOffset(m), SectionSize));
}

}  // namespace structure::master
