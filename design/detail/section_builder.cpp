/*
 * Turns the dialog's choices into part codes, reads each part's binary template and appends its
 * scaled elements to face 1 of the detail table. Templates hold 16-bit little-endian values, and
 * each result is range-checked before it is narrowed back to 16 bits. FaceNext(1) is the shared
 * append position: it advances only after an element's five fields are written.
 */
#include "design/detail/section_builder.h"

#include "design/detail/detail_input.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "platform/msgbox.h"

#include <QtCore/QFile>

#include <cmath>
#include <cstdint>
#include <utility>

namespace design {

namespace {

// Keeps the first digit only, so d must lie in 0 to 15 for a code to be unique.
QChar Hex(int d) { return QString::number(d, 16).toUpper().at(0); }

int To16(double v) {
    const double r = std::nearbyint(v);
    if (r < -32768 || r > 32767) base::Raise(base::err::Overflow);
    return static_cast<int>(r);
}

int16_t Shift(int v, int by) {
    const int r = v + by;
    if (r < -32768 || r > 32767) base::Raise(base::err::Overflow);
    return static_cast<int16_t>(r);
}

int16_t Le16(const QByteArray& b, qsizetype at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

}  // namespace

// Type 0 with roof 1, pitch 2, room2 0, size2 3, room1 1 and size1 4 gives Y012, F2003 and F1014.
// Type 2 takes its roof from the type 0 parts, so the same roof and pitch again give Y012.
QStringList SectionPartCodes(const SectionChoices& c) {
    if (c.type == 2) {
        return {QStringLiteral("Y0") + Hex(c.roof) + Hex(c.pitch),
                QStringLiteral("F10") + Hex(c.room1) + Hex(c.size1)};
    }
    return {QStringLiteral("Y") + Hex(c.type) + Hex(c.roof) + Hex(c.pitch),
            QStringLiteral("F2") + Hex(c.type) + Hex(c.room2) + Hex(c.size2),
            QStringLiteral("F1") + Hex(c.type) + Hex(c.room1) + Hex(c.size1)};
}

// With module 1820, 1820 mm becomes 960 units, plus 840 gives 1800.
int SectionToDrawingX(int mm, int moduleMm) { return To16(mm / (moduleMm / 96.0) * 10 + 840); }
int SectionToDrawingY(int mm, int moduleMm) { return To16(mm / (moduleMm / 96.0) * 10); }

int RsBuildFrom(const SectionChoices& c, const QString& folder) {
    ShapeDetailTable(true);
    const QStringList codes = SectionPartCodes(c);
    const bool single = c.type == 2;
    const int module = ModuleSize;
    const double f = module / 96.0;
    const int cap = DetailCapacity();
    bool told = false;
    for (int part = 0; part < codes.size(); ++part) {
        QFile file;
        if (!base::OpenRegularFile(file, folder + codes[part] + QStringLiteral(".R"))) continue;
        const QByteArray data = file.readAll();
        // A trailing piece shorter than 256 bytes is ignored. Each record holds 25 entries of 10
        // bytes; its last 6 bytes are not read.
        const qsizetype records = data.size() / 256;
        for (qsizetype r = 0; r < records; ++r) {
            for (int e = 0; e < 25; ++e) {
                const qsizetype at = r * 256 + e * 10;
                int v1 = Le16(data, at), v2 = Le16(data, at + 2), v3 = Le16(data, at + 4),
                    v4 = Le16(data, at + 6);
                const int kind = Le16(data, at + 8);
                if (kind == 0) continue;
                const bool line = kind < 4;
                // The borrowed two-storey roof is moved by 2760 in y, before scaling because the
                // shift is in template millimetres. The fourth value moves only for lines, where
                // it is a y coordinate.
                if (single && part == 0) {
                    v2 = Shift(v2, 2760);
                    if (line) v4 = Shift(v4, 2760);
                }
                v1 = To16(v1 / f * 10 + 840);
                v2 = To16(v2 / f * 10);
                if (line) {
                    v3 = To16(v3 / f * 10 + 840);
                    v4 = To16(v4 / f * 10);
                } else if (kind > 1000) {
                    v3 = To16(v3 / f * 10);
                }
                // FaceNext is 1-based, so n equal to cap still fits.
                const int n = FaceNext(1);
                if (n > cap) {
                    // The rest does not fit: say so once instead of dropping it silently.
                    if (!told) {
                        told = true;
                        platform::Beep();
                        platform::MsgBox(QString::fromUtf8(DetailFullMessage), platform::MsgButtons::OK,
                                         platform::MsgIcon::None, 1, QString::fromUtf8(DetailFullTitle));
                    }
                    continue;
                }
                if (line) {
                    // Lines are stored left to right, and vertical ones with the smaller y first.
                    // Whole end points are swapped, so (900, 5)-(840, 9) becomes (840, 9)-(900, 5)
                    // and keeps its slope.
                    if (v1 > v3) {
                        std::swap(v1, v3);
                        std::swap(v2, v4);
                    }
                    if (v1 == v3 && v2 > v4) std::swap(v2, v4);
                }
                // For kind 11 the fourth value is a character code, not a coordinate; Shift JIS
                // codes above 0x7FFF are held as negative numbers.
                if (kind == 11) {
                    int16_t code = static_cast<int16_t>(v4);
                    base::JisToSjis(code);
                    v4 = code;
                }
                FaceDrawingTable(1, 1, n) = static_cast<int16_t>(v1);
                FaceDrawingTable(1, 2, n) = static_cast<int16_t>(v2);
                FaceDrawingTable(1, 3, n) = static_cast<int16_t>(v3);
                FaceDrawingTable(1, 4, n) = static_cast<int16_t>(v4);
                FaceDrawingTable(1, 5, n) = static_cast<int16_t>(kind);
                FaceNext(1) = static_cast<int16_t>(n + 1);
            }
        }
    }
    return FaceNext(1) - 1;
}

}  // namespace design
