#pragma once
// The project's roof data file (the project code and ".K7" in the data
// folder), written whole by the roof data generation and read by the roof
// outline overlay, the first framing of a new roof framing plan and the
// quantity take-off.
//
// Layout: 256-byte records of 14 elements of nine little-endian signed
// 16-bit Integers (element e, Integer f at byte ((e − 1) × 9 + f − 1) × 2;
// bytes 252-255 carry nothing). Record 1 is the header, records 2 .. n + 1
// the elements. Readers count the element records by the file length, not
// by the header's n.
//
// Header (element, Integer):
//   (1, 1) n, the number of element records        (1, 2) 0
//   (2, 1) roof area in 0.1 m²                      (2, 2) net exterior wall area in 0.1 m²
//   (2, 3) the planning module in mm                (2, 4) ground floor wall length in cm
//   (3, 1..9) read by the take-off modulo 61 (the generator writes 0)
//   (4, 1..4) the roof area split into four parts   (4, 1) = (2, 1) as generated
//   (5, 1..4) the wall area split into four parts   (5, 1) = (2, 2) as generated
//   (6, 1..9) exterior openings by width class 1-9
// Every other Integer of record 1 is written 0.
//
// Element (present when Integer 7, the kind, is 1 or more; absent ones are
// all zero and come only after the last present one):
//   kind 1-7  an edge of the roof outline (its roof line kind 1 鼻隠し .. 7 昇壁付)
//   kind 11   purlin line        kind 12  ridge beam line   kind 13  rafter line
//             Integers 1-3 and 4-6: x, y, height of the two ends (ordered:
//             1 <= 4, and 2 <= 5 when equal); 8: the floor in its units digit
//             (kinds 1-7: + 10 × the eaves overhang in mm); 9: a height
//   kind 14   roof strut: 1, 2 = x, y; 3 = top height; 4 = bottom height
// Heights are the downward height coordinate: 6150 is the ground line, a
// point h mm higher is 6150 − h × 960 / module.
#include "base/record_file.h"
#include "structure/storage/records.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <vector>

namespace structure {

using RoofDataRecord = StructRecord<14, 9>;
inline constexpr int RoofDataElementsPerRecord = 14;

// Roof data element kinds (Integer 7).
namespace roof_kind {
inline constexpr int Eaves = 1, Verge = 2, Ridge = 3, Hip = 4, Valley = 5, WallAbutment = 6, RisingWall = 7;
inline constexpr int Purlin = 11, RidgeBeam = 12, Rafter = 13, Strut = 14;
}  // namespace roof_kind

// One element: Integers 1-9 (v[0] is Integer 1).
struct RoofDataElement {
    std::array<int16_t, 9> v{};
    int16_t& operator()(int f) { return v[f - 1]; }
    int16_t operator()(int f) const { return v[f - 1]; }
    int kind() const { return v[6]; }
    int floor() const { return v[7] % 10; }
    bool present() const { return v[6] >= 1; }
    bool operator==(const RoofDataElement&) const = default;
};

// Record 1.
struct RoofDataHeader {
    RoofDataRecord block;
    int16_t& at(int e, int f) { return block.element[e - 1][f - 1]; }
    int16_t at(int e, int f) const { return block.element[e - 1][f - 1]; }

    int16_t elementRecords() const { return at(1, 1); }
    int16_t roofAreaTenths() const { return at(2, 1); }      // 0.1 m²
    int16_t netWallAreaTenths() const { return at(2, 2); }   // 0.1 m²
    int16_t moduleSize() const { return at(2, 3); }          // mm
    int16_t groundWallLengthCm() const { return at(2, 4); }  // cm
    // Parts 1-4 of the roof area split and of the wall area split.
    int16_t roofAreaPart(int k) const { return at(4, k); }
    int16_t wallAreaPart(int k) const { return at(5, k); }
    // Exterior openings of width class 1-9.
    int16_t openingWidthCount(int k) const { return at(6, k); }
    // Material code of area part 1-9 (roof parts 1-4 and 5, wall parts 1-4
    // as 6-9), modulo 61 as the take-off reads it (61 and 122 are 0).
    int16_t partCode(int p) const { return int16_t(at(3, p) % 61); }
};

// What the generator puts into the header (the counts of records are the writer's).
struct RoofDataTotals {
    int16_t roofAreaTenths = 0;
    int16_t netWallAreaTenths = 0;
    int16_t moduleSize = 0;
    int16_t groundWallLengthCm = 0;
    std::array<int16_t, 10> openingWidthCounts{};  // 1..9 used
};

// A whole file as read: the header and the element records 2 .. (length \ 256).
struct RoofData {
    RoofDataHeader header;
    std::vector<RoofDataRecord> records;  // records[0] is record 2
    // The present elements in file order.
    std::vector<RoofDataElement> elements() const;
    static RoofDataElement element(const RoofDataRecord& r, int e);  // e 1..14
};

// Reads the file; a missing file or one of less than one whole record gives
// no header values and no records. Never creates or deletes the file.
RoofData ReadRoofData(const base::RecordFile& file);
RoofData ReadRoofData(const QString& path);

// The bytes of a roof data file from the generation's rows (rows[0] is row 1)
// and the index one past the last row that may hold an element (the strut
// stage's end row): present rows packed 14 to a record in order, rows of
// kind 0 left out, the last block filled with absent elements; a block is
// written even when no row is left for it, so 0 or a multiple of 14 rows
// end with an all-absent record. The header's n is the number of element
// records; the Integers the totals do not name are 0.
QByteArray PackRoofData(const std::vector<RoofDataElement>& rows, int lastRow, const RoofDataTotals& totals);
// The file written whole and atomically (a failure leaves the old file whole
// and raises the run-time error).
void RoofDataWrite(const QString& path, const std::vector<RoofDataElement>& rows, int lastRow,
                   const RoofDataTotals& totals);

// The take-off's rewrite of the area split: (2, 1), (2, 2), (4, 1..4) and
// (5, 1..3) of record 1, every other byte of the file kept. A missing file,
// or one of less than one whole record, is left as it is: false.
bool RoofDataWriteAreaSplit(const QString& path, int16_t roofAreaTenths, int16_t netWallAreaTenths,
                            const std::array<int16_t, 4>& roofParts, const std::array<int16_t, 3>& wallParts);

// The project's ".K7" in the data folder.
QString RoofDataPath();

}  // namespace structure
