#pragma once
// The three work files between the plan-detail generator and the assembly,
// in the program folder: "DMH.KIG" (the plan's annotation taken over),
// "DMH.HXS" (the detail lines) and "DMH.DMD" (plan elements handed over
// unchanged). Each record is a line of 16-bit values in print form, separated
// by commas (" 1 , 1200 , 350 , 1200 , 780 , 1 ").
#include "base/text_file.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace design::plan_detail {

inline constexpr int HsFloorCapacity = 5000;  // line records a floor, both files together

enum class HsFile { Kig, Hxs };

// One record in the files' text form, CR LF not included.
QString HsRecordText(const std::vector<int>& values);

// The line records of a generation and its element records, kept until the
// generator closes the files (commit). The per-floor counts start at 1; a
// record is written while its floor's count is 5000 or less.
class HsWorkFiles {
public:
    HsWorkFiles();
    // Puts the points of kinds 1 to 3 in order (x1 <= x2; y1 <= y2 when
    // x1 = x2) and writes the record. False when the floor is full: the
    // record is dropped and `full` (once a floor) reports the floor.
    bool write(HsFile file, int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int kind);
    void element(int floor, const std::array<int16_t, 8>& fields);
    int count(int floor) const { return counts_[static_cast<size_t>(floor)]; }
    // Called once for a floor whose line records first exceed the capacity.
    std::function<void(int floor)> full;

    const base::TextWriter& kig() const { return kig_; }
    const base::TextWriter& hxs() const { return hxs_; }
    const base::TextWriter& dmd() const { return dmd_; }
    // Writes the three files into `folder` (with the trailing "/").
    void commit(const QString& folder) const;

private:
    base::TextWriter kig_, hxs_, dmd_;
    std::array<int, 6> counts_{};
    std::array<bool, 6> reported_{};
};

// The paths of the three work files in the program folder.
QString HsWorkPath(const char* name);
// Removes the three work files (the assembly is done or was left).
void RemoveHsWorkFiles();

// A line record read back: floor, x1, y1, x2, y2, kind.
using HsRecord = std::array<int16_t, 6>;
// Reads the records of a line work file; values are 16-bit. A missing file
// reads as empty; a line with fewer than six values ends the reading.
std::vector<HsRecord> ReadHsLines(const QString& path);
// Reads the element records of "DMH.DMD" (floor and fields 1 to 8).
std::vector<std::array<int16_t, 9>> ReadHsElements(const QString& path);

// The capacity message of a floor (once a floor).
void ShowHsFloorFull(int floor);

}  // namespace design::plan_detail
