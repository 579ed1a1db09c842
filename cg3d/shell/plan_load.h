#pragma once
// The 3D program's copy of the design model and its load for a CG run: the
// plan (".M1"), the roof plan (".M2") and the CG parts (".CGK") of the
// current project. Every build loads them again, so nothing is cached.
//
// The load reads only: it never creates or deletes a project file or the
// project index. A missing data folder is reported (error 76) before any
// table changes.
#include "base/table.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <vector>

namespace cg3d {

inline constexpr int MaxFloors = 5;
inline constexpr int MaxPlanElements = 3010;
inline constexpr int MaxSymbols = 4510;
inline constexpr int MaxRooms = 1010;
inline constexpr int MaxOutlineRecords = 500;
inline constexpr int MaxRoofLineRecords = 1500;
inline constexpr int MaxCgParts = 3000;

struct CgModel {
    // (field 1-9, floor 1-5, element 0-3010), elements from 1.
    base::Table<int16_t, 3> PlanElementTable;
    // (field 1-8, floor 1-5, element 0-4510).
    base::Table<int16_t, 3> SymbolElementTable;
    // (field 1-8, floor 1-5, room 0-1010).
    base::Table<int16_t, 3> RoomTable;
    // Next-free index per floor 1-5 (1 = the floor is empty); [0] unused.
    std::array<int16_t, 6> planNext{}, symbolNext{}, roomNext{};
    std::array<float, 6> FloorAreaTable{};
    int16_t ModuleSize = 1820;
    // Items 1-15; (1) foundation height, (2)-(6) eaves heights, (9) floor count, (10) module.
    std::array<int16_t, 16> ProjectSettings{};
    // Roof plan: outline records (field 1-10, record 1-500) and roof-line
    // records (field 1-9, record 1-1500); slots keep the file's positions.
    base::Table<int16_t, 2> RoofOutline;
    base::Table<int16_t, 2> RoofLines;
    // Counters: highest filled outline slot + 1, highest filled roof-line
    // slot + 1, and the header's count (at least 1).
    std::array<int16_t, 3> roofCounters{1, 1, 1};
    // The outline records (0-based by slot) whose kind the user set by hand:
    // no reading judges them again.
    std::vector<bool> roofHandSet;
    // CG parts (field 1-14, floor 1-5, part 0-3000), their file names and counts.
    base::Table<float, 3> CgPartTable;
    base::Table<QString, 2> CgPartNames;
    std::array<int16_t, 6> cgPartCount{};

    CgModel();
    // The empty model of start-up (counters 1, defaults of ProjectSettings).
    void reset();
    int floors() const { return ProjectSettings[9]; }
};

// The model of the running program.
CgModel& Model();

// Loads the project (data folder + code) into `model`. A data folder that
// does not exist raises 76 before anything changes. A missing or short plan
// or roof-plan file leaves its tables with empty counters and is left alone;
// a missing or malformed CG-part file keeps the parts read before the fault.
void CgPlanLoad(CgModel& model, const QString& dataFolder, const QString& projectCode, const QString& programFolder);

// The plan load of the running program under the step trap (reports through
// the program's reporter). Returns false when the load was left.
bool CgPlanLoad();

}  // namespace cg3d
