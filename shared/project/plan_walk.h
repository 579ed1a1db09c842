#pragma once
// The plan file (".M1") as both programs read it: the header record and the
// walk over its blocks of 14-slot element records. The caller fills its own
// tables from the slots the walk hands it.
#include <array>
#include <cstdint>
#include <functional>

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
// Walks the blocks of tables 1 (plan elements), 2 (annotations) and 3 (rooms),
// each for floors 1..floors, and calls visit(table, floor, slot) for every
// slot whose value 5 is not 0, in file order. Reading stops at the end of the
// file and at each block's last record; a block end that points backwards
// reads one record, so the walk always ends.
void WalkPlanBlocks(const base::RecordFile& file, const PlanFileHeader& header, int floors,
                    const std::function<void(int table, int floor, const PlanSlot& slot)>& visit);

// The kind of a plan element: value 5 modulo 100 with the sign of value 5.
inline int PlanElementKind(int value5) { return value5 % 100; }
// Whether a plan element (table 1) is taken into the plan table: its kind is
// above 0, and a wall or opening (kinds 1, 2, 4-8, 11, 18) has two distinct points.
bool TakesPlanElement(const PlanSlot& slot);

}  // namespace shared
