/*
 * Fills the 3D program's model from the project's files for a CG run. CgPlanLoad checks the data
 * folder, then loads the plan, the roof plan and the CG parts in that order, with JudgeRoofKinds
 * between the last two because it needs both plans. The loaders share one convention: tables count
 * from 1, and each counter in planNext, symbolNext, roomNext and the first two of roofCounters is
 * the next free index, so 1 means empty. cgPartCount differs, being a plain count with 0 for none.
 * Readers must go by these counters and not by table contents.
 */
#include "cg3d/shell/plan_load.h"

#include "base/bytes.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/text_file.h"
#include "cg3d/shell/state.h"
#include "shared/file_names.h"
#include "shared/project/plan_walk.h"
#include "shared/project/records.h"
#include "shared/roof_kinds/roof_kinds.h"

#include <QtCore/QFileInfo>

#include <cmath>

namespace cg3d {

CgModel::CgModel() { reset(); }

void CgModel::reset() {
    // A next-free index of 1 means that no element is stored.
    planNext.fill(1);
    symbolNext.fill(1);
    roomNext.fill(1);
    FloorAreaTable.fill(0);
    ModuleSize = 1820;
    ProjectSettings.fill(0);
    // Item 1 is the foundation height; items 2 to 6 are the eaves heights of five floors, 3000
    // apart. Item 10 repeats ModuleSize and must agree with it.
    ProjectSettings[1] = 500;
    ProjectSettings[2] = 3000;
    ProjectSettings[3] = 6000;
    ProjectSettings[4] = 9000;
    ProjectSettings[5] = 12000;
    ProjectSettings[6] = 15000;
    ProjectSettings[7] = 1;
    ProjectSettings[8] = 105;
    ProjectSettings[9] = 3;
    ProjectSettings[10] = 1820;
    PlanElementTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 9}, {1, 5}, {0, MaxPlanElements}});
    SymbolElementTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 8}, {1, 5}, {0, MaxSymbols}});
    RoomTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 8}, {1, 5}, {0, MaxRooms}});
    // Room for just two records; LoadRoofPlan enlarges both roof tables before it fills them.
    RoofOutline.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 10}, {1, 2}});
    RoofLines.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 9}, {1, 2}});
    roofCounters = {1, 1, 1};
    CgPartTable.ReDim(std::array<base::Bounds, 3>{base::Bounds{1, 14}, {1, 5}, {0, MaxCgParts}});
    CgPartNames.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 5}, {0, MaxCgParts}});
    cgPartCount.fill(0);
}

CgModel& Model() {
    // Built on the first call and shared by the whole program; callers get a reference, so a load
    // changes what they all see.
    static CgModel model;
    return model;
}

namespace {

void LoadPlan(CgModel& m, const QString& path) {
    for (int f = 1; f <= MaxFloors; ++f) {
        // Done before the file is looked at, so a missing or short file leaves empty floors
        // instead of the previous project's elements.
        m.planNext[f] = m.symbolNext[f] = m.roomNext[f] = 1;
        m.FloorAreaTable[f] = 0;
    }
    if (!QFileInfo::exists(path)) return;
    const base::RecordFile file(path);
    shared::PlanFileHeader header;
    // A file of fewer than two records holds no plan; it is left as it is.
    if (!shared::ReadPlanHeader(file, header)) return;
    for (int f = 1; f <= MaxFloors; ++f) m.FloorAreaTable[f] = header.floorArea(f);
    m.ModuleSize = header.module();
    for (int k = 1; k <= 11; ++k) m.ProjectSettings[k] = header.setting(k);
    // Item 10 is taken from the module and not from the header's own item, so the two cannot
    // differ.
    m.ProjectSettings[10] = m.ModuleSize;
    m.PlanElementTable.Erase();
    m.SymbolElementTable.Erase();
    m.RoomTable.Erase();
    // The settings have to be in place by now, since the walk is given the floor count from item
    // 9.
    shared::WalkPlanBlocks(file, header, m.ProjectSettings[9], [&](int table, int floor, const shared::PlanSlot& v) {
        if (floor < 1 || floor > MaxFloors) return;
        switch (table) {
        case 1:
            // Rejected elements use up no index, so the table has no gaps. Element 3010 still fits
            // and leaves the counter at 3011; further ones are dropped without an error.
            if (!shared::TakesPlanElement(v) || m.planNext[floor] > MaxPlanElements) return;
            // v counts from 0 and the table's fields from 1, hence k - 1.
            for (int k = 1; k <= 9; ++k) m.PlanElementTable(k, floor, m.planNext[floor]) = v[k - 1];
            ++m.planNext[floor];
            break;
        case 2:
            if (m.symbolNext[floor] > MaxSymbols) return;
            for (int k = 1; k <= 8; ++k) m.SymbolElementTable(k, floor, m.symbolNext[floor]) = v[k - 1];
            ++m.symbolNext[floor];
            break;
        default:
            if (m.roomNext[floor] > MaxRooms) return;
            for (int k = 1; k <= 8; ++k) m.RoomTable(k, floor, m.roomNext[floor]) = v[k - 1];
            ++m.roomNext[floor];
            break;
        }
    });
}

void LoadRoofPlan(CgModel& m, const QString& path) {
    m.RoofOutline.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 10}, {1, MaxOutlineRecords}});
    m.RoofLines.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 9}, {1, MaxRoofLineRecords}});
    m.roofCounters = {1, 1, 1};
    m.roofHandSet.clear();
    if (!QFileInfo::exists(path)) return;
    const base::RecordFile file(path);
    // Whole records only: a partial record at the end is not counted.
    const int n = static_cast<int>(file.byteSize() / base::RecordFile::RecordSize);
    if (n < 2) return;
    const QByteArray head = file.record(1);
    // The last record number of each block. Ends of 4 and 6 give records 2 to 4 for the outline
    // and 5 to 6 for the roof lines.
    const int ends[2] = {base::GetI16(head, 2), base::GetI16(head, 4)};
    m.roofCounters[2] = std::max<int16_t>(1, base::GetI16(head, 8));
    int p = 1;
    for (int block = 0; block < 2; ++block) {
        base::Table<int16_t, 2>& table = block == 0 ? m.RoofOutline : m.RoofLines;
        const int capacity = block == 0 ? MaxOutlineRecords : MaxRoofLineRecords;
        // The block reads at least the record after the running number.
        const int last = std::max(ends[block], p + 1);
        int highest = 0;
        // The test against n stops at the end of the file when the header promises more records
        // than there are.
        for (int rec = p + 1; rec <= last && rec <= n; ++rec) {
            const shared::ElementBlockRecord record = shared::ElementBlockRecord::unpack(file.record(rec));
            const int r = rec - p;
            for (int e = 1; e <= shared::ElementBlockRecord::Slots; ++e) {
                const auto& words = record.slot[size_t(e - 1)];
                if (words[6] <= 0) continue;  // word 7: the element is not in use
                // The slot follows from the position in the file, 14 to a record: element 3 of the
                // block's second record is slot 17. Unused elements therefore leave gaps, unlike
                // in LoadPlan.
                const int slot = (r - 1) * 14 + e;
                // The outline's 36th record starts at slot 491, so only its first 10 elements fit
                // within 500.
                if (slot > capacity) continue;
                for (int k = 1; k <= 9; ++k) table(k, slot) = words[size_t(k - 1)];
                if (block == 0 && record.handSetAt(e)) {
                    // Grown only as far as the last slot set by hand, so the vector may be shorter
                    // than the outline; slot 17 is index 16.
                    if (m.roofHandSet.size() < size_t(slot)) m.roofHandSet.resize(size_t(slot));
                    m.roofHandSet[size_t(slot - 1)] = true;
                }
                // With slots 1, 2 and 5 in use the counter becomes 6; with none it stays 1.
                highest = std::max(highest, slot);
            }
        }
        p = last;
        // The counter follows the highest filled slot, so slots after a gap
        // are still traced.
        m.roofCounters[block] = static_cast<int16_t>(highest + 1);
    }
}

// The roof lines' kinds judged against the plan as the design program's
// tidy-up judges them, so that a roof plan saved by an older tidy-up is
// built as a pick would have stored it.
void JudgeRoofKinds(CgModel& m) {
    // The counter is one past the last slot, hence the - 1; the table's bound caps it.
    const int last = std::min<int>(m.roofCounters[0] - 1, m.RoofOutline.UBound(2));
    std::vector<shared::RoofLineFields> lines =
        shared::RoofLinesOf(last, [&m](int f, int r) { return m.RoofOutline(f, r); });
    if (lines.empty()) return;
    const auto count = [](const std::array<int16_t, 6>& c) {
        // A floor outside the array answers 1, which reads as an empty floor.
        return [&c](int f) { return f >= 1 && f < int(c.size()) ? int(c[size_t(f)]) : 1; };
    };
    const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
        m.ModuleSize, [&m](int k) { return int(m.ProjectSettings[size_t(k)]); }, m.PlanElementTable,
        count(m.planNext), m.RoomTable, count(m.roomNext));
    if (!shared::JudgeStoredRoofLineKinds(lines, plan, m.roofHandSet)) return;
    // Only field 7 goes back, so the rest of each record stays as loaded. It is the same word that
    // LoadRoofPlan tests to see whether an element is in use.
    for (int r = 1; r <= last; ++r) m.RoofOutline(7, r) = lines[size_t(r - 1)][6];
}

void LoadCgParts(CgModel& m, const QString& path, const QString& programFolder) {
    m.cgPartCount.fill(0);
    m.CgPartTable.Erase();
    m.CgPartNames.Erase();
    if (path.isEmpty()) return;
    base::TextReader r(path);
    if (!r.exists()) return;
    QString folder = base::WithTrailingSlash(programFolder);
    // The names that get this prefix bring their own leading separator, so the folder must end
    // without one.
    folder.chop(1);
    try {
        while (!r.atEnd()) {
            const int floor = base::I16(r.inputNumber());
            const double code = static_cast<float>(r.inputNumber());
            std::array<float, 9> v{};
            for (int k = 1; k <= 8; ++k) v[k] = static_cast<float>(r.inputNumber());
            QString name = r.inputText();
            // Tested only after all eleven values are read, so that a skipped entry does not shift
            // the reading of the next one.
            if (code == 0 || floor == 0) continue;
            // The raise lands in the catch below: reading ends there and the parts stored so far
            // stay.
            if (floor < 1 || floor > MaxFloors) base::Raise(base::err::Subscript);
            const long long rounded = base::CLng(code);
            // The last digit of the code is the kind and the rest a separate value: 253 gives kind
            // 3 and 25.
            const int mKind = static_cast<int>(rounded % 10);
            if (v[6] == 0 && (mKind == 2 || mKind == 4 || mKind == 8)) v[6] = 25.0f;
            const int index = m.cgPartCount[floor] + 1;
            if (index > MaxCgParts) base::Raise(base::err::Subscript);
            for (int k = 1; k <= 8; ++k) m.CgPartTable(k, floor, index) = v[k];
            m.CgPartTable(9, floor, index) = static_cast<float>(std::abs(mKind));
            const long long q = rounded / 10;
            // A missing value becomes 25, so code 3 stores 25; kind 7 keeps its 0.
            m.CgPartTable(10, floor, index) = static_cast<float>(mKind == 7 ? q : (q == 0 ? 25 : q));
            if (mKind != 5 && mKind != 6 && name.startsWith(QLatin1Char('\\')))
                name = folder + base::NormalizeSeparators(name);
            m.CgPartNames(floor, index) = name;
            // Counted only once all fields and the name are stored, so a part cut short by an
            // error is not included.
            m.cgPartCount[floor] = static_cast<int16_t>(index);
        }
    } catch (const base::RunError&) {
        // A malformed line ends the reading; the parts before it stay.
    }
}

}  // namespace

void CgPlanLoad(CgModel& m, const QString& dataFolder, const QString& projectCode, const QString& programFolder) {
    // A data folder that does not exist ends the load before anything changes.
    const QFileInfo folder(dataFolder);
    if (dataFolder.isEmpty() || !folder.exists() || !folder.isDir()) base::Raise(base::err::PathNotFound, dataFolder);
    QString code = projectCode;
    while (code.endsWith(QLatin1Char(' '))) code.chop(1);
    // No project: no bare extension is read, but every table is reset as
    // for missing files (empty floors, areas 0, no roof, no CG parts).
    const QString stem = code.isEmpty() ? QString() : base::WithTrailingSlash(dataFolder) + code;
    // Without a project each loader gets an empty path, which it treats as a missing file.
    const auto file = [&](const char* ext) { return stem.isEmpty() ? QString() : stem + QString::fromLatin1(ext); };
    LoadPlan(m, file(names::ExtPlan));
    LoadRoofPlan(m, file(names::ExtRoofPlan));
    // Needs the rooms and plan elements of LoadPlan as well as the outline and hand-set marks of
    // LoadRoofPlan.
    JudgeRoofKinds(m);
    LoadCgParts(m, file(names::ExtCgParts), programFolder);
}

bool CgPlanLoad() {
    base::Trap trap;
    return trap.step([] { CgPlanLoad(Model(), DataFolder(), ProjectCode, base::ProgramFolder()); });
}

}  // namespace cg3d
