#pragma once
// The six registered-symbol libraries of the program folder: their layouts and
// one read-only, bounds-checked reader.
//
// A library is a file of 256-byte records. The leading records are the
// directory of names (form A: 15 entries of 17 bytes, 8-byte short name; form
// B: 9 entries of 28 bytes, 28-byte name); then every symbol n owns a fixed
// block of element records, whether or not it exists. An element record holds
// a fixed number of elements of a fixed number of 16-bit values, packed from
// byte 0. An element slot is used when its marker value is at least 1; the
// first used element of a symbol is its frame.
//
// The reader never creates, writes or keeps open a library: it reads the
// file's bytes once; a missing file reads as empty. Every record it reads is
// checked against the file's whole-record count.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace shared::symlib {

enum class Lib {
    PlanSymbols,         // "MUHDAT.tlk"
    StandardAnnotation,  // "MULPDAT.tlk"
    FlatAnnotation,      // "MULFDAT.tlk"
    Fittings,            // "ZUDUROV.tlk"
    ElevationSymbols,    // "ZEDARER.tlk"
    DetailSymbols,       // "MUHSDAT.tlk"
};
inline constexpr int LibCount = 6;

struct Layout {
    Lib lib;
    const char* fileName;       // in the program folder
    const char* stem;           // the file name without extension
    bool hasBackup;             // the launcher repairs it from stem + ".X"
    int dirRecords;             // directory records 1..dirRecords
    int entriesPerRecord;       // directory entries in one record
    int entryBytes;             // bytes of one directory entry
    int nameBytes;              // bytes of the name field at the start of an entry
    int symbols;                // symbol numbers 1..symbols
    int blockRecords;           // element records of one symbol
    int elementsPerRecord;      // element slots in one record
    int valuesPerElement;       // 16-bit values of one element
    int markerValue;            // value (1-based) whose being >= 1 marks a used slot
    int capacity;               // elements of one symbol, frame included
    int minRecordsForNames;     // the choosers list names only from this record count on

    // First and last element record of symbol n, and the records a file needs
    // to hold its whole block.
    int firstRecord(int n) const { return dirRecords + (n - 1) * blockRecords + 1; }
    int lastRecord(int n) const { return firstRecord(n) + blockRecords - 1; }
    int recordsNeeded(int n) const { return lastRecord(n); }
    // Records of a complete library (directory and every block).
    int fullRecords() const { return dirRecords + symbols * blockRecords; }
    // Directory record and byte offset of symbol n's entry.
    int nameRecord(int n) const { return (n - 1) / entriesPerRecord + 1; }
    int nameOffset(int n) const { return ((n - 1) % entriesPerRecord) * entryBytes; }
    // Byte offset of element slot j (1-based) in a record.
    int elementOffset(int j) const { return (j - 1) * valuesPerElement * 2; }
};

const Layout& LayoutOf(Lib lib);
// The layout of a library by its file stem ("MUHDAT") or file name; nullptr for none.
const Layout* LayoutByName(const QString& stemOrFileName);

// One element: up to seven values, unused ones 0. v[0] is value 1.
using Element = std::array<int16_t, 7>;

// Arc angles: start value in milliradians, end-angle code = 1005 + end in
// milliradians, read back in hundredths: (code div 10 - 100) / 100 radians.
double ArcStartAngle(int startValue);
double ArcEndAngle(int endCode);

// The turn of an arc's angle pair by r = 90, 180 or 270 degrees in 16-bit
// arithmetic (a quarter turn is 1.570795 rad, a full turn 6283 mrad).
struct ArcAngles {
    int16_t start = 0;    // milliradians
    int16_t endCode = 0;  // 1005 + end milliradians, last digit rebuilt as 5
};
ArcAngles TurnArc(int startValue, int endCode, int degrees);

class SymbolLibrary {
public:
    // Reads the library `lib` from `folder` (with a trailing '/'; the program
    // folder when empty). Never creates the file.
    explicit SymbolLibrary(Lib lib, const QString& folder = {});
    // Reads the file at `path` with the layout of `lib`.
    static SymbolLibrary FromFile(Lib lib, const QString& path);
    static SymbolLibrary FromBytes(Lib lib, QByteArray bytes);

    const Layout& layout() const { return *layout_; }
    bool exists() const { return exists_; }
    // Whole records in the file (a trailing part record counts for nothing).
    int recordCount() const { return int(bytes_.size() / 256); }

    // True when the file holds enough records for the choosers to list names.
    bool hasNames() const { return recordCount() >= layout_->minRecordsForNames; }
    // The name field of symbol n as stored (padding included); empty bytes
    // when its directory record lies past the end or n is out of range.
    QByteArray nameBytes(int n) const;
    // The short name: the first 8 bytes decoded from Shift_JIS, as stored.
    QString shortName(int n) const;
    // The whole name field decoded (form B fitting types).
    QString fullName(int n) const;

    // True when the file holds the whole block of symbol n.
    bool hasBlock(int n) const;
    // The used elements of symbol n in file order, read from the records of
    // its block that exist (records past the end are skipped).
    std::vector<Element> elements(int n) const;
    // Values of slot j (1-based) of record r, zeros past the end.
    Element slot(int record, int j) const;

private:
    SymbolLibrary(const Layout* layout, QByteArray bytes, bool exists);
    const Layout* layout_;
    QByteArray bytes_;
    bool exists_ = false;
};

// A choice text of the choosers: the number as two digits and the short name
// as read, or padded with blanks to 8 characters.
QString ChoiceText(int shownNumber, const QString& shortName, bool padTo8 = true);
// The symbol number of a choice text: the numeric value of its first two
// characters, rounded; 0 for an empty text.
int ChoiceNumber(const QString& text);

}  // namespace shared::symlib
