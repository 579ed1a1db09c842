#pragma once
// The record shapes of the structural drawing files: E elements of V signed
// 16-bit values, element after element, little-endian; the rest of the
// 256-byte slot is zero. The header record has the same shape.
#include <QtCore/QByteArray>
#include <array>
#include <cstdint>

namespace structure {

inline constexpr int StructRecordBytes = 256;

template <int E, int V>
struct StructRecord {
    static constexpr int Elements = E;
    static constexpr int Values = V;
    std::array<std::array<int16_t, V>, E> element{};  // element[e-1][v-1]

    QByteArray pack() const {
        QByteArray b(StructRecordBytes, '\0');
        for (int e = 0; e < E; ++e)
            for (int v = 0; v < V; ++v) {
                const auto u = static_cast<uint16_t>(element[e][v]);
                b[2 * (e * V + v)] = static_cast<char>(u & 0xFF);
                b[2 * (e * V + v) + 1] = static_cast<char>(u >> 8);
            }
        return b;
    }
    static StructRecord unpack(const QByteArray& bytes) {
        StructRecord r;
        for (int e = 0; e < E; ++e)
            for (int v = 0; v < V; ++v) {
                const int o = 2 * (e * V + v);
                if (o + 2 > bytes.size()) continue;
                const auto lo = static_cast<uint8_t>(bytes[o]);
                const auto hi = static_cast<uint8_t>(bytes[o + 1]);
                r.element[e][v] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
            }
        return r;
    }
};

// ".K1" foundation, ".K3" columns, ".K5" electrical, ".K6" plumbing.
using FoundationRecord = StructRecord<25, 5>;
// ".K2" sill and floor framing.
using SillFramingRecord = StructRecord<20, 6>;
// ".K4" roof framing.
using RoofFramingRecord = StructRecord<18, 7>;

}  // namespace structure
