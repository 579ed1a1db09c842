/*
 * Converts the fixed 256-byte records of the project files, and the 42-byte index entries, between
 * structs and bytes. Each `pack` and its `unpack` share the same offsets, so a change to one must
 * be made in the other or existing files read wrongly. An index record hands its six entries to
 * the entry's own `pack` and `unpack` and adds its four reserved bytes, which survive a round
 * trip.
 */
#include "shared/project/records.h"

#include "base/bytes.h"
#include "base/sjis.h"

namespace shared {

namespace {
// Exact width matters: a field of another length would shift all that follow it in an entry. For
// width 6, "AB" gains four pads and "ABCDEFGH" is cut to "ABCDEF".
QByteArray Fixed(const QByteArray& in, int width, char pad) {
    QByteArray out = in.left(width);
    if (out.size() < width) out.append(QByteArray(width - out.size(), pad));
    return out;
}
}  // namespace

QByteArray ElementBlockRecord::pack() const {
    QByteArray b(RecordBytes, '\0');
    // Little-endian words, slot after slot (the plan save packs thousands).
    char* out = b.data();
    for (int s = 0; s < Slots; ++s)
        for (int v = 0; v < Values; ++v) {
            // Unsigned, so that the shift below brings in no sign bits: -2 becomes 0xFFFE, stored
            // as FE FF.
            const auto u = static_cast<uint16_t>(slot[s][v]);
            out[18 * s + 2 * v] = static_cast<char>(u & 0xFF);
            out[18 * s + 2 * v + 1] = static_cast<char>(u >> 8);
        }
    // The mask keeps 14 bits, one for each slot.
    base::PutI16(b, HandSetOffset, static_cast<int16_t>(handSet & 0x3FFF));
    return b;
}

ElementBlockRecord ElementBlockRecord::unpack(const QByteArray& bytes) {
    ElementBlockRecord r;
    for (int s = 0; s < Slots; ++s)
        for (int v = 0; v < Values; ++v) r.slot[s][v] = base::GetI16(bytes, 18 * s + 2 * v);
    r.handSet = static_cast<uint16_t>(base::GetI16(bytes, HandSetOffset)) & 0x3FFFu;
    return r;
}

QByteArray LineBlockRecord::pack() const {
    // The entries fill 25 * 10 = 250 bytes; the last six stay zero.
    QByteArray b(RecordBytes, '\0');
    for (int e = 0; e < Entries; ++e)
        for (int v = 0; v < Values; ++v) base::PutI16(b, 10 * e + 2 * v, entry[e][v]);
    return b;
}

LineBlockRecord LineBlockRecord::unpack(const QByteArray& bytes) {
    LineBlockRecord r;
    for (int e = 0; e < Entries; ++e)
        for (int v = 0; v < Values; ++v) r.entry[e][v] = base::GetI16(bytes, 10 * e + 2 * v);
    return r;
}

QString ProjectIndexEntry::codeText() const {
    // Trims a copy, since the stored bytes must keep their padding.
    QByteArray c = code;
    while (!c.isEmpty() && c.back() == ' ') c.chop(1);
    return base::FromSjis(c);
}

QString ProjectIndexEntry::paddedCodeText() const { return base::FromSjis(code); }

bool ProjectIndexEntry::flag(int position) const {
    // Checked against the actual length, as the flags may hold fewer than `FlagCount` bytes.
    return position >= 1 && position <= drawingFlags.size() && drawingFlags[position - 1] == '1';
}

void ProjectIndexEntry::setFlag(int position, bool on) {
    if (position >= 1 && position <= drawingFlags.size()) drawingFlags[position - 1] = on ? '1' : '0';
}

ProjectIndexEntry ProjectIndexEntry::Free() { return ProjectIndexEntry{}; }

QByteArray ProjectIndexEntry::pack() const {
    QByteArray b(Bytes, '\0');
    b[0] = inUse;
    b.replace(1, 6, Fixed(code, 6, ' '));
    b[7] = static_cast<char>(floorCount);
    b[8] = static_cast<char>(structureCode);
    base::PutI16(b, 9, module);
    base::PutI16(b, 11, scaleCode);
    b.replace(13, 6, Fixed(savedDate, 6, ' '));
    // The last field: 19 + 23 = 42, the entry's full size.
    b.replace(19, FlagCount, Fixed(drawingFlags, FlagCount, '0'));
    return b;
}

ProjectIndexEntry ProjectIndexEntry::unpack(const QByteArray& bytes, int offset) {
    // Missing bytes read as zero, so an entry wholly past the end is not in use.
    const QByteArray b = Fixed(bytes.mid(offset, Bytes), Bytes, '\0');
    ProjectIndexEntry e;
    e.inUse = b[0];
    e.code = b.mid(1, 6);
    e.floorCount = static_cast<uint8_t>(b[7]);
    e.structureCode = static_cast<uint8_t>(b[8]);
    e.module = base::GetI16(b, 9);
    e.scaleCode = base::GetI16(b, 11);
    e.savedDate = b.mid(13, 6);
    e.drawingFlags = b.mid(19, FlagCount);
    return e;
}

QByteArray ProjectIndexRecord::pack() const {
    QByteArray b;
    b.reserve(RecordBytes);
    for (const auto& e : entries) b.append(e.pack());
    b.append(reserved.data(), 4);
    return b;
}

ProjectIndexRecord ProjectIndexRecord::unpack(const QByteArray& bytes) {
    ProjectIndexRecord r;
    // The last entry starts at 42 * 5 = 210 and ends at 252, where the reserved bytes begin.
    for (int i = 0; i < 6; ++i) r.entries[i] = ProjectIndexEntry::unpack(bytes, 42 * i);
    for (int k = 0; k < 4; ++k) r.reserved[k] = 252 + k < bytes.size() ? bytes[252 + k] : '\0';
    return r;
}

QByteArray ProjectKey(const QString& code) { return Fixed(base::ToSjis(code), 6, ' '); }

}  // namespace shared
