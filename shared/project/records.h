#pragma once
// Record layouts of the project files, packed and unpacked byte by byte.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>

namespace shared {

inline constexpr int RecordBytes = 256;

// Plan and roof-plan data record: 14 slots of 9 signed 16-bit values, then
// four reserved bytes. In a roof-line record of the roof plan file the first
// two of them mark the lines whose kind the user set by hand (bit s-1 for
// slot s), so that no reading judges that kind again; they are 0 in every
// other record, and in files written before, which so read as none set.
struct ElementBlockRecord {
    static constexpr int Slots = 14;
    static constexpr int Values = 9;
    static constexpr int HandSetOffset = 252;  // byte of the hand-set marks
    std::array<std::array<int16_t, Values>, Slots> slot{};  // slot[s-1][v-1]
    uint16_t handSet = 0;
    bool handSetAt(int s) const { return (handSet >> (s - 1)) & 1u; }  // s = 1..14

    void clear() {
        slot = {};
        handSet = 0;
    }
    QByteArray pack() const;
    static ElementBlockRecord unpack(const QByteArray& bytes);
};

// Generated-drawing record: 25 entries of 5 signed 16-bit values, then six
// reserved bytes.
struct LineBlockRecord {
    static constexpr int Entries = 25;
    static constexpr int Values = 5;
    std::array<std::array<int16_t, Values>, Entries> entry{};  // entry[e-1][v-1]

    void clear() { entry = {}; }
    QByteArray pack() const;
    static LineBlockRecord unpack(const QByteArray& bytes);
};

// One project of the index (42 bytes). Text fields are kept as their stored
// bytes, so an entry is written back exactly as it was read.
struct ProjectIndexEntry {
    static constexpr int Bytes = 42;
    static constexpr int FlagCount = 23;
    char inUse = '0';                                  // "1" = in use
    QByteArray code = QByteArray(6, ' ');              // blank-padded code
    uint8_t floorCount = 0;
    uint8_t structureCode = 0;
    int16_t module = 0;
    int16_t scaleCode = 0;
    QByteArray savedDate = QByteArray("000000");       // YYMMDD
    QByteArray drawingFlags = QByteArray(FlagCount, '0');

    bool isInUse() const { return inUse == '1'; }
    // The code without its padding blanks, decoded from code page 932.
    QString codeText() const;
    // The stored code with its padding (six characters as shown in a list).
    QString paddedCodeText() const;
    bool flag(int position) const;  // position 1..23
    void setFlag(int position, bool on);
    // A free entry as the saver presets it.
    static ProjectIndexEntry Free();
    QByteArray pack() const;
    static ProjectIndexEntry unpack(const QByteArray& bytes, int offset = 0);
};

// One index record: six entries and four reserved bytes.
struct ProjectIndexRecord {
    std::array<ProjectIndexEntry, 6> entries{};
    std::array<char, 4> reserved{};
    QByteArray pack() const;
    static ProjectIndexRecord unpack(const QByteArray& bytes);
};

// The blank-padded six-byte key of a project code (cut to six bytes).
QByteArray ProjectKey(const QString& code);

}  // namespace shared
