/*
 * Reads and writes 16-bit and 32-bit integers and floats at byte offsets in a QByteArray, low byte
 * first on any host. The getters return 0 for a field not wholly inside the buffer; the putters
 * leave that check to the caller. Floats pass through the 32-bit integer pair as bit patterns.
 */
#pragma once
// Little-endian packing of record fields. Records are never cast to structs.
#include <QtCore/QByteArray>
#include <cstdint>
#include <cstring>

namespace base {

inline int16_t GetI16(const QByteArray& b, int offset) {
    if (offset < 0 || offset + 2 > b.size()) return 0;
    // Through uint8_t because char may be signed: a low byte of 0x80 would otherwise widen to
    // 0xFF80 and swamp the high byte.
    const auto lo = static_cast<uint8_t>(b[offset]);
    const auto hi = static_cast<uint8_t>(b[offset + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}
inline void PutI16(QByteArray& b, int offset, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    b[offset] = static_cast<char>(u & 0xFF);
    b[offset + 1] = static_cast<char>(u >> 8);
}
inline int32_t GetI32(const QByteArray& b, int offset) {
    if (offset < 0 || offset + 4 > b.size()) return 0;
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<uint8_t>(b[offset + k])) << (8 * k);
    return static_cast<int32_t>(u);
}
inline void PutI32(QByteArray& b, int offset, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) b[offset + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}
inline float GetF32(const QByteArray& b, int offset) {
    const int32_t i = GetI32(b, offset);
    float f;
    std::memcpy(&f, &i, 4);
    return f;
}
inline void PutF32(QByteArray& b, int offset, float f) {
    int32_t i;
    std::memcpy(&i, &f, 4);
    PutI32(b, offset, i);
}

}  // namespace base
