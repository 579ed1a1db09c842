#pragma once
// The plan file (".M1") as both programs read it: the header record and the
// walk over its blocks of 14-slot element records. The caller fills its own
// tables from the slots the walk hands it.
#include <array>
#include <cstdint>
#include <cstddef>

namespace base {
class RecordFile;
}

namespace shared {

// Record 1 of a plan file, as 126 signed 16-bit words (14 groups of 9).
struct PlanFileHeader {
    std::array<int16_t, 126> w{};

    // Last record of block (table 1..3, floor 1..6); 0 = the block is absent.
    int blockEnd(int table, int floor) const { return w[9 * (table - 1) + floor - 1]; }
    // Floor area of floor 1..5 in square metres (whole part + thousandths).
    float floorArea(int floor) const;
    // The module in mm; outside 1800..2010 it reads as 1820.
    int16_t module() const;
    // Project setting 1..11 as stored (8 from word 53 + k, 9..11 from 54 + k);
    // a floor count (9) outside 1..5 reads as 3.
    int16_t setting(int k) const;
    // Plan extents of floor 1..5: least X, greatest X, least Y, greatest Y.
    std::array<int16_t, 4> floorExtent(int floor) const;
};

// The whole records of a plan file.
int PlanFileRecords(const base::RecordFile& file);
// Reads the header; false (header untouched) when the file holds fewer than
// two records, which means no plan.
bool ReadPlanHeader(const base::RecordFile& file, PlanFileHeader& header);

// One slot of an element record: values 1..9 as v[0]..v[8].
using PlanSlot = std::array<int16_t, 9>;
// The bytes of the file's whole records (PlanFileRecords of them), 256 each.
const char* PlanFileBytes(const base::RecordFile& file);
// Walks the blocks of tables 1 (plan elements), 2 (annotations) and 3 (rooms),
// each for floors 1..floors, and calls visit(table, floor, slot) for every
// slot whose value 5 is not 0, in file order. Reading stops at the end of the
// file and at each block's last record; a block end that points backwards
// reads one record, so the walk always ends. The visitor is called directly
// (a plan holds tens of thousands of slots).
template <typename Visit>
void WalkPlanBlocks(const base::RecordFile& file, const PlanFileHeader& header, int floors, Visit&& visit) {
    constexpr int RecordSize = 256;
    const int n = PlanFileRecords(file);
    const char* image = PlanFileBytes(file);
    int p = 1;
    for (int t = 1; t <= 3; ++t) {
        for (int f = 1; f <= floors; ++f) {
            const int last = header.blockEnd(t, f);
            int r = 1;
            while (true) {
                if (n < p + r || last == 0) break;
                // Read in place: the record is a whole one of the file (n counts whole records).
                const char* rec = image + static_cast<std::ptrdiff_t>(p + r - 1) * RecordSize;
                for (int s = 0; s < 14; ++s) {
                    const auto* slot = reinterpret_cast<const uint8_t*>(rec + 18 * s);
                    if (slot[8] == 0 && slot[9] == 0) continue;  // field 5 of 0: an empty slot
                    PlanSlot v;
                    for (int k = 0; k < 9; ++k)
                        v[k] = static_cast<int16_t>(static_cast<uint16_t>(slot[2 * k] | (slot[2 * k + 1] << 8)));
                    visit(t, f, static_cast<const PlanSlot&>(v));
                }
                if (r >= last - p) break;
                ++r;
            }
            p += r;
        }
    }
}

// The kind of a plan element: value 5 modulo 100 with the sign of value 5.
inline int PlanElementKind(int value5) { return value5 % 100; }
// Whether a plan element (table 1) is taken into the plan table: its kind is
// above 0, and a wall or opening (kinds 1, 2, 4-8, 11, 18) has two distinct points.
inline bool TakesPlanElement(const PlanSlot& v) {
    const int kind = PlanElementKind(v[4]);
    if (kind <= 0) return false;
    const bool twoPoint = kind < 3 || (kind >= 4 && kind <= 8) || kind == 11 || kind == 18;
    return !(twoPoint && v[0] == v[2] && v[1] == v[3]);
}

}  // namespace shared
