#pragma once
// The installation's master data in the program folder, shared by the
// structural drawings and the quantity take-off:
//   "KSIZE.K"  PitchFootingSettings: pitches, footing sizes, rebar weights
//              (record 1: thirteen 4-byte slots, the value in the first two).
//   "ZAI01.K"  MaterialNameTable: 160 entries of 64 bytes, four a record
//              (entries 1-140 species × grade, species-major; 141-160 other
//              materials), each with its two stock lengths and entry value.
//   "ZAISET.K" MemberMaterialTable: 35 members of 84 bytes, three a record
//              (records 1-15), their sections in 12-byte slots of records 16-18.
// Every record is 256 bytes; readers never create a file, a missing file
// holds no records and a record past the end reads as zeros. The codecs keep
// every byte they do not interpret, so an edit writes the rest back unchanged.
#include "base/record_file.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>

namespace structure::master {

inline constexpr int RecordSize = 256;

// ---- "KSIZE.K" ----------------------------------------------------------
inline constexpr int PitchSlotCount = 13;
// Slots 1-13 of record 1 (slot k at byte 4 × (k − 1)).
struct PitchFootingRecord {
    QByteArray bytes = QByteArray(RecordSize, '\0');
    int16_t slot(int k) const;
    void setSlot(int k, int16_t value);
    static PitchFootingRecord unpack(const QByteArray& record);
    QByteArray pack() const { return bytes; }
};
// Slot numbers.
enum PitchSlot : int {
    BaseHeight = 1, BaseWidth = 2, BasePlusGap = 3, GravelBed = 4, RebarFooting = 5, RebarBase = 6,
    JoistGroundBoard = 8, JoistGroundTatami = 9, JoistUpperBoard = 10, JoistUpperTatami = 11,
    RafterPitch = 12, ExposedRafterPitch = 13,
};

// ---- "ZAI01.K" ----------------------------------------------------------
inline constexpr int SpeciesCount = 10, GradeCount = 14, OtherMaterialCount = 20;
inline constexpr int EntryCount = 160, EntrySize = 64, MaterialRecords = 40;
inline constexpr int UnsetLongCm = 400, UnsetShortCm = 300;
// The record (1-40) and byte offset of entry n (1-160).
inline int EntryRecord(int n) { return (n - 1) / 4 + 1; }
inline int EntryOffset(int n) { return 64 * ((n - 1) % 4); }
// The entry of species s (1-10) with grade g (1-14), and back.
inline int SpeciesGradeEntry(int s, int g) { return 14 * (s - 1) + g; }
inline int SpeciesOfEntry(int n) { return (n - 1) / 14 + 1; }
inline int GradeOfEntry(int n) { return (n - 1) % 14 + 1; }
// The species number (1-10) a member's material entry names, 0 outside 1-10.
int SpeciesNumber(int entry);

struct MaterialEntry {
    QByteArray bytes = QByteArray(EntrySize, '\0');
    QByteArray nameField() const { return bytes.mid(4, 12); }
    QByteArray gradeField() const { return bytes.mid(16, 10); }
    void setName(const QString& text);   // blank-padded, cut to 12 bytes
    void setGrade(const QString& text);  // blank-padded, cut to 10 bytes
    int16_t longCm() const;              // as stored (0 = not set)
    int16_t shortCm() const;
    void setLengths(int16_t longCm, int16_t shortCm);
    int16_t value() const;               // the entry value (bytes 62-63)
    void setValue(int16_t v);
    // The stock lengths with the unset fallback (400 and 300 cm).
    int longOrDefaultCm() const { return longCm() ? longCm() : UnsetLongCm; }
    int shortOrDefaultCm() const { return shortCm() ? shortCm() : UnsetShortCm; }
    static MaterialEntry unpack(const QByteArray& entry);
    QByteArray pack() const { return bytes; }
};

// ---- "ZAISET.K" ---------------------------------------------------------
inline constexpr int MemberCount = 35, MemberSlotCount = 45, MemberSize = 84, SectionSize = 12;
inline constexpr int MemberRecords = 18, SectionFirstRecord = 16;
inline int MemberRecord(int m) { return m / 3 + 1; }
inline int MemberOffset(int m) { return 84 * (m % 3); }
inline int SectionRecord(int m) { return 16 + m / 15; }
inline int SectionOffset(int m) { return 12 * (m % 15); }
// The caption of member m (0-34) as the dialog labels it ("土　台" ..).
QString MemberCaption(int m);

struct MemberBlock {
    QByteArray bytes = QByteArray(MemberSize, '\0');
    int16_t entry() const;
    void setEntry(int16_t n);
    QByteArray speciesField() const { return bytes.mid(2, 12); }
    QByteArray gradeField() const { return bytes.mid(14, 10); }
    void setSpecies(const QString& text);
    void setGrade(const QString& text);
    static MemberBlock unpack(const QByteArray& block);
    QByteArray pack() const { return bytes; }
};
struct SectionSlot {
    QByteArray bytes = QByteArray(SectionSize, '\0');
    int16_t width() const;
    int16_t height() const;
    void setSize(int16_t width, int16_t height);
    static SectionSlot unpack(const QByteArray& slot);
    QByteArray pack() const { return bytes; }
};

// ---- text fields ----------------------------------------------------------
// The first `count` characters of a stored text field, blanks included and
// code-0 bytes read as blanks, always `count` characters wide.
QString FieldText(const QByteArray& field, int count);
// FieldText as the take-off writes it into its quoted-text lists: a double
// quote becomes the full-width closing quote "”" and a control character a
// blank, so that a name stored before the dialogs refused such characters
// still gives lists that read back (same width in characters).
QString TakeoffFieldText(const QByteArray& field, int count);

// ---- file paths -----------------------------------------------------------
QString PitchFootingPath();   // program folder + "KSIZE.K"
QString MaterialNamePath();   // program folder + "ZAI01.K"
QString MemberMaterialPath(); // program folder + "ZAISET.K"

// ---- the readers' accessors -------------------------------------------------
// Each reads its file once; a file short of the records a reader needs is
// skipped by that reader, which keeps its own defaults.

class PitchFootingSettings {
public:
    static PitchFootingSettings Read();
    static PitchFootingSettings FromFile(const base::RecordFile& file);
    bool present() const { return present_; }  // record 1 exists
    int16_t slot(int k) const { return record_.slot(k); }  // 0 when absent

private:
    bool present_ = false;
    PitchFootingRecord record_;
};

class MaterialNameTable {
public:
    static MaterialNameTable Read();
    static MaterialNameTable FromFile(const base::RecordFile& file);
    int recordCount() const { return records_; }
    bool hasRecord(int r) const { return r >= 1 && r <= records_; }
    // Entry n (1-160; zeros outside the file or the range).
    MaterialEntry entry(int n) const;
    // Species s (1-10), grade g (1-14), other material k (1-20): the stored
    // name cut at its first code 0 and trimmed.
    QString species(int s) const;
    QString grade(int g) const;
    QString otherMaterial(int k) const;
    // The name and grade of entry n (1-160) as stored, cut at code 0 and trimmed.
    QString entryName(int n) const;
    QString entryGrade(int n) const;
    // The column plan's species list needs at least 32 records; it takes the
    // first 10 bytes of each species name (s 1-10).
    static constexpr int SpeciesListRecords = 32;
    bool hasSpeciesList() const { return records_ >= SpeciesListRecords; }
    QByteArray speciesHead(int s) const { return entry(SpeciesGradeEntry(s, 1)).nameField().left(10); }
    // Stock lengths of an entry in mm (stored cm × 10; unset: 4000 and 3000).
    int longLengthMm(int n) const { return entry(n).longOrDefaultCm() * 10; }
    int shortLengthMm(int n) const { return entry(n).shortOrDefaultCm() * 10; }

private:
    QByteArray image_;
    int records_ = 0;
};

class MemberMaterialTable {
public:
    static MemberMaterialTable Read();
    static MemberMaterialTable FromFile(const base::RecordFile& file);
    int recordCount() const { return records_; }
    bool hasRecord(int r) const { return r >= 1 && r <= records_; }
    // The take-off takes the table only when it has all 18 records.
    bool complete() const { return records_ >= MemberRecords; }
    MemberBlock member(int m) const;    // m 0-44; zeros past the end
    SectionSlot section(int m) const;   // m 0-44 (35-44 as the file holds them)
    int16_t materialEntry(int m) const { return member(m).entry(); }
    QString species(int m) const { return FieldText(member(m).speciesField(), 6); }
    QString grade(int m) const { return FieldText(member(m).gradeField(), 5); }

private:
    QByteArray image_;
    int records_ = 0;
};

// Whole records of a file (a partial last record counts as absent).
int WholeRecords(const base::RecordFile& file);

}  // namespace structure::master
