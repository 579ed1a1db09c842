#pragma once
// The project's specification file, code + ".S1" in the data folder: the
// specification choices of the quantity take-off in 256-byte records.
//   1-2    basic information (all blanks)
//   3-7    exterior items 1-20, four groups of 62 bytes a record
//          (text 32, value, code, note)
//   8-10   wood items 1-18, six groups of 40 bytes a record (text 36, code, note)
//   11-20  further items 1-60, six groups of 40 bytes a record
//          (text 32, code, quantity, note)
//   21     where each floor's interior records end (integers 1-5)
//   22-    interior records: ten room slots of twelve integers a record,
//          floor by floor (floor f owns records P(f-1) + 21 .. P(f) + 20,
//          P(0) = 1 and P(f) = integer f of record 21)
// Integers are little-endian 16-bit; texts Shift_JIS, blank-padded. Readers
// never create the file: a missing file has no records and a reader keeps its
// own defaults for the records the file does not reach.
#include "base/record_file.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <vector>

namespace structure {

inline constexpr int SpecExteriorItems = 20, SpecWoodItems = 18, SpecOtherItems = 60;
inline constexpr int SpecExteriorFirst = 3, SpecWoodFirst = 8, SpecOtherFirst = 11;
inline constexpr int SpecIndexRecord = 21, SpecInteriorFirst = 22;
inline constexpr int RoomSlotsPerRecord = 10, RoomSlotValues = 12;

// Record and byte offset of the code of exterior item n (1-20), wood item n
// (1-18) and further item n (1-60; its quantity follows the code).
inline int ExteriorRecord(int n) { return SpecExteriorFirst + (n - 1) / 4; }
inline int ExteriorOffset(int n) { return 62 * ((n - 1) % 4); }
inline int WoodRecord(int n) { return SpecWoodFirst + (n - 1) / 6; }
inline int WoodOffset(int n) { return 40 * ((n - 1) % 6); }
inline int OtherRecord(int n) { return SpecOtherFirst + (n - 1) / 6; }
inline int OtherOffset(int n) { return 40 * ((n - 1) % 6); }

// An exterior or wood item as the builder makes it; the text is Shift_JIS.
struct SpecItem {
    QByteArray text;
    int16_t value = 0;
    int16_t code = 0;
};
// One room of the interior records: twelve integers (corners, type, three
// interior codes, ceiling height, room code, third vertex).
using RoomSpecSlot = std::array<int16_t, RoomSlotValues>;

// ---- record images --------------------------------------------------------
QByteArray BasicInfoRecord();                                       // 256 blanks
QByteArray ExteriorSpecRecord(const std::array<SpecItem, 4>& items);
QByteArray WoodSpecRecord(const std::array<SpecItem, 6>& items);
QByteArray OtherSpecRecord();                                       // blank texts, zero integers
QByteArray InteriorIndexRecord(const std::array<int16_t, 5>& ends);
QByteArray InteriorSpecRecord(const std::array<RoomSpecSlot, RoomSlotsPerRecord>& rooms);

// The number of interior records of a floor with W rooms: (W + 1) div 10 + 1,
// so the last record always ends in at least one empty slot.
inline int InteriorRecordsOf(int rooms) { return (rooms + 1) / 10 + 1; }

// ---- the reader --------------------------------------------------------------
class SpecFile {
public:
    // The open project's file (data folder + ProjectCode + ".S1").
    static SpecFile Read();
    static SpecFile FromFile(const base::RecordFile& file);
    static SpecFile FromBytes(const QByteArray& image);

    // Whole records (a partial last record counts as absent).
    int records() const { return records_; }
    bool hasRecord(int r) const { return r >= 1 && r <= records_; }
    // The codes; 0 where the record is absent.
    int16_t exteriorCode(int n) const;
    int16_t woodCode(int n) const;
    int16_t otherCode(int n) const;
    int16_t otherQuantity(int n) const;
    QByteArray exteriorText(int n) const;  // 32 bytes as stored
    QByteArray woodText(int n) const;      // 36 bytes as stored
    // Integer f (1-5) of record 21.
    int16_t interiorEnd(int f) const;
    // Slot s (1-10) of record r.
    RoomSpecSlot room(int r, int s) const;
    QByteArray record(int r) const;

private:
    int16_t word(int r, int offset) const;
    QByteArray image_;
    int records_ = 0;
};

// The path of the open project's file (empty for a project code that fails the check).
QString SpecFilePath();

}  // namespace structure
