#include "structure/storage/drawing_files.h"

#include "base/bytes.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"
#include "shared/project/plan_walk.h"
#include "shared/project/project_index.h"
#include "structure/output/kz_plot.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"
#include "structure/storage/records.h"
#include "structure/storage/tables.h"

#include <QtCore/QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace structure {

namespace {

const KindFile kKinds[] = {
    {2, 2, names::ExtStructure1, 25, 5, 5, false, "基礎図作成"},
    {3, 3, names::ExtStructure2, 20, 6, 5, false, "土台伏図作成"},
    {4, 4, names::ExtStructure3, 25, 5, 3, true, "柱伏図作成"},
    {5, 5, names::ExtStructure4, 18, 7, 5, true, "小屋伏図作成"},
    {6, 7, names::ExtStructure5, 25, 5, 5, true, ""},
    {7, 8, names::ExtStructure6, 25, 5, 5, true, ""},
};

using Element = std::array<int16_t, 7>;

// The table of a kind, seen element by element.
struct TableView {
    int saveKind;
    int counter(int floor) const {
        switch (saveKind) {
        case 2: return static_cast<int>(FoundationCount);
        case 3: return SillFramingCount;
        case 4: return ColumnCount(floor);
        case 5: return RoofFramingCount(floor);
        default: return EquipmentCount(floor);
        }
    }
    void setCounter(int floor, int n) const {
        switch (saveKind) {
        case 2: FoundationCount = static_cast<float>(n); break;
        case 3: SillFramingCount = static_cast<int16_t>(n); break;
        case 4: ColumnCount(floor) = static_cast<int16_t>(n); break;
        case 5: RoofFramingCount(floor) = static_cast<int16_t>(n); break;
        default: EquipmentCount(floor) = static_cast<int16_t>(n); break;
        }
    }
    int capacity() const {
        switch (saveKind) {
        case 2: return FoundationTable.UBound(2);
        case 3: return SillFramingTable.UBound(2);
        case 4: return ColumnTable.UBound(3);
        case 5: return RoofFramingTable.UBound(3);
        default: return EquipmentTable.UBound(3);
        }
    }
    int16_t& at(int floor, int v, int e) const {
        switch (saveKind) {
        case 2: return FoundationTable(v, e);
        case 3: return SillFramingTable(v, e);
        case 4: return ColumnTable(floor, v, e);
        case 5: return RoofFramingTable(floor, v, e);
        default: return EquipmentTable(floor, v, e);
        }
    }
};

int Floors() { return std::clamp<int>(ProjectSettings(9), 1, MaxFloors); }

// The present elements of a block, in table order.
std::vector<Element> PresentElements(const KindFile& k, int floor) {
    const TableView t{k.saveKind};
    std::vector<Element> out;
    const int last = std::min(t.counter(floor) - 1, t.capacity());
    for (int e = 1; e <= last; ++e) {
        if (t.at(floor, k.presentValue, e) <= 0) continue;
        Element el{};
        for (int v = 1; v <= k.values; ++v) el[v - 1] = t.at(floor, v, e);
        out.push_back(el);
    }
    return out;
}

// Whether an element counts for the extents and whether it is a single point.
bool Counted(int kind, const Element& el) {
    const int v5 = el[4];
    switch (kind) {
    case 2:
    case 3: return v5 >= 1 && v5 <= 18;
    case 4: return el[2] >= 1;
    case 5: return v5 >= 1;
    default: return v5 >= 1 && v5 <= 1000;
    }
}
bool IsPoint(int kind, const Element& el) {
    const int v5 = el[4];
    switch (kind) {
    case 2: return (v5 >= 3 && v5 <= 7) || (v5 >= 12 && v5 <= 14);
    case 3: return v5 >= 12 && v5 <= 14;
    // A strut (8) is plotted as a small circle about its first point; its
    // second point is not used and stays (0, 0).
    case 5: return v5 == 8 || (v5 >= 12 && v5 <= 14);
    case 4: return true;
    case 6: return !(v5 >= 12 && v5 <= 14) && !(v5 >= 18 && v5 <= 20);
    default: return (v5 >= 1 && v5 <= 4) || (v5 >= 15 && v5 <= 17);
    }
}

Extent ExtentOf(int kind, const std::vector<Element>& els) {
    int minX = 30000, maxX = -30000, minY = 30000, maxY = -30000;
    for (const Element& el : els) {
        if (!Counted(kind, el)) continue;
        const int x1 = el[0], y1 = el[1];
        const bool point = IsPoint(kind, el);
        const int x2 = point ? x1 : el[2], y2 = point ? y1 : el[3];
        minX = std::min(minX, x1);
        maxX = std::max(maxX, x2);
        minY = std::min({minY, y1, y2});
        maxY = std::max({maxY, y1, y2});
    }
    Extent e;
    if (minX != 30000 && maxX != -30000) {
        e.minX = static_cast<int16_t>(minX);
        e.maxX = static_cast<int16_t>(maxX);
    }
    if (minY != 30000 && maxY != -30000) {
        e.minY = static_cast<int16_t>(minY);
        e.maxY = static_cast<int16_t>(maxY);
    }
    return e;
}

// Appends a block of elements packed into records of the kind's shape;
// returns the number of records written.
int AppendBlock(QByteArray& image, const KindFile& k, const std::vector<Element>& els) {
    const int records = BlockRecords(static_cast<int>(els.size()), k.elements);
    QByteArray block(records * StructRecordBytes, '\0');
    for (int i = 0; i < static_cast<int>(els.size()); ++i) {
        const int r = i / k.elements, slot = i % k.elements;
        for (int v = 0; v < k.values; ++v)
            base::PutI16(block, r * StructRecordBytes + 2 * (slot * k.values + v), els[i][v]);
    }
    image.append(block);
    return records;
}

// A stored file as the readers see it: anything but a regular file counts as absent.
base::RecordFile OpenStored(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return {};
    return base::RecordFile(path);
}

int WholeRecords(const base::RecordFile& f) { return static_cast<int>(f.byteSize() / StructRecordBytes); }

// Reads ".K1" or ".K2" into its table; the counter becomes 1 + the present elements.
void ReadSingle(const KindFile& k) {
    const base::RecordFile file = OpenStored(StructFilePath(QString::fromLatin1(k.ext)));
    const int n = WholeRecords(file);
    if (n < 2) return;  // no drawing: the file is left as it is
    const TableView t{k.saveKind};
    const int r0 = base::GetI16(file.record(1), 0);
    int count = t.counter(1);
    for (int r = 1; r <= r0 && r + 1 <= n; ++r) {
        const QByteArray rec = file.record(r + 1);
        for (int e = 1; e <= k.elements; ++e) {
            const int o = 2 * (e - 1) * k.values;
            if (base::GetI16(rec, o + 2 * (k.presentValue - 1)) <= 0) continue;
            const int index = (r - 1) * k.elements + e;
            for (int v = 1; v <= k.values; ++v) t.at(1, v, index) = base::GetI16(rec, o + 2 * (v - 1));
            t.setCounter(1, ++count);
        }
    }
}

// Reads a per-floor file floor by floor, floors 1..ProjectSettings(9).
void ReadPerFloor(const KindFile& k) {
    const base::RecordFile file = OpenStored(StructFilePath(QString::fromLatin1(k.ext)));
    const int n = WholeRecords(file);
    if (n < 2) return;
    const TableView t{k.saveKind};
    const QByteArray h = file.record(1);
    int p = 1;
    for (int f = 1; f <= Floors(); ++f) {
        CurrentFloor = static_cast<int16_t>(f);
        const int last = base::GetI16(h, 2 * (f - 1));
        int i = 1, count = 0;
        while (true) {
            if (n < p + i || last == 0) break;
            const QByteArray rec = file.record(p + i);
            for (int e = 1; e <= k.elements; ++e) {
                const int o = 2 * (e - 1) * k.values;
                if (base::GetI16(rec, o + 2 * (k.presentValue - 1)) <= 0) continue;
                const int index = (i - 1) * k.elements + e;
                for (int v = 1; v <= k.values; ++v) t.at(f, v, index) = base::GetI16(rec, o + 2 * (v - 1));
                ++count;
                t.setCounter(f, count + 1);
            }
            if (i >= last - p) break;
            ++i;
        }
        t.setCounter(f, count + 1);
        p += i;
    }
    CurrentFloor = 1;
}

// The new-drawing question: true for Yes (a new drawing).
bool AskNewDrawing(const KindFile& k) {
    platform::Beep();
    return platform::MsgBox(QStringLiteral("新規作成しますか？"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::None, 2, QString::fromUtf8(k.title)) == platform::MsgResult::Yes;
}

bool Empty(const KindFile& k) {
    const TableView t{k.saveKind};
    if (!k.perFloor) return t.counter(1) == 1;
    for (int f = 1; f <= MaxFloors; ++f)
        if (t.counter(f) != 1) return false;
    return true;
}

StructTable TableOf(int saveKind) {
    switch (saveKind) {
    case 2: return StructTable::Foundation;
    case 3: return StructTable::SillFraming;
    case 4: return StructTable::Column;
    case 5: return StructTable::RoofFraming;
    default: return StructTable::Equipment;
    }
}

// The sill sheet is plotted over the saved columns of floor 1 (a free post
// away from the sills too): its box is the sills' extent taking in those
// columns as the sheet draws them. A drawing without sills keeps 0; a column
// file the plot cannot read plots no columns and adds nothing.
Extent SillSheetExtent(Extent e) {
    if (e.minX == 0 && e.maxX == 0 && e.minY == 0 && e.maxY == 0) return e;
    KzElements columns;
    try {
        int16_t module = ModuleSize;
        columns = KzColLoad(StructFilePath(QString::fromLatin1(names::ExtStructure3)), 1, module);
    } catch (const base::RunError&) {
        return e;
    }
    for (int r = 1; r <= columns.next[1] - 1; ++r) {
        const int plotted = columns.at(1, r, 3);
        if (plotted <= 0 || plotted == 13) continue;
        const int x = columns.at(1, r, 1), y = columns.at(1, r, 2);
        e.minX = static_cast<int16_t>(std::min<int>(e.minX, x));
        e.maxX = static_cast<int16_t>(std::max<int>(e.maxX, x));
        e.minY = static_cast<int16_t>(std::min<int>(e.minY, y));
        e.maxY = static_cast<int16_t>(std::max<int>(e.maxY, y));
    }
    return e;
}

// After the column plan is saved, a stored sill drawing's box follows the
// columns now saved: its extent words alone are rewritten, from its own
// elements and the new columns; nothing else of the file changes.
void RefreshStoredSillExtent() {
    const QString path = StructFilePath(QString::fromLatin1(names::ExtStructure2));
    const base::RecordFile file = OpenStored(path);
    const int n = WholeRecords(file);
    if (n < 2) return;
    const KindFile& k = *KindOfSave(3);
    std::vector<Element> els;
    const int r0 = base::GetI16(file.record(1), 0);
    for (int r = 1; r <= r0 && r + 1 <= n; ++r) {
        const QByteArray rec = file.record(r + 1);
        for (int e = 1; e <= k.elements; ++e) {
            const int o = 2 * (e - 1) * k.values;
            if (base::GetI16(rec, o + 2 * (k.presentValue - 1)) <= 0) continue;
            Element el{};
            for (int v = 1; v <= k.values; ++v) el[v - 1] = base::GetI16(rec, o + 2 * (v - 1));
            els.push_back(el);
        }
    }
    const Extent e = SillSheetExtent(ExtentOf(3, els));
    QByteArray bytes = file.bytes();
    const int16_t words[4] = {e.minX, e.maxX, e.minY, e.maxY};
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        changed = changed || base::GetI16(bytes, 2 * (6 + i)) != words[i];
        base::PutI16(bytes, 2 * (6 + i), words[i]);
    }
    if (changed) base::WriteFileAtomic(path, bytes);
}

// The roof framing sheet is plotted over the columns of its floor: a floor
// with framing takes them into its box; a floor without keeps 0.
Extent RoofSheetExtent(Extent e, const std::vector<Element>& columns) {
    if (e.minX == 0 && e.maxX == 0 && e.minY == 0 && e.maxY == 0) return e;
    for (const Element& c : columns) {
        if (c[2] == 0) continue;
        e.minX = static_cast<int16_t>(std::min<int>(e.minX, c[0]));
        e.maxX = static_cast<int16_t>(std::max<int>(e.maxX, c[0]));
        e.minY = static_cast<int16_t>(std::min<int>(e.minY, c[1]));
        e.maxY = static_cast<int16_t>(std::max<int>(e.maxY, c[1]));
    }
    return e;
}

// After the column plan is saved, a stored roof framing drawing's boxes follow
// the columns now saved: each floor's extent words alone are rewritten, from
// its own elements and that floor's new columns; nothing else changes.
void RefreshStoredRoofExtents() {
    const QString path = StructFilePath(QString::fromLatin1(names::ExtStructure4));
    const base::RecordFile file = OpenStored(path);
    const int n = WholeRecords(file);
    if (n < 2) return;
    const KindFile& k = *KindOfSave(5);
    const KindFile& col = *KindOfSave(4);
    QByteArray bytes = file.bytes();
    bool changed = false;
    int prev = 1;  // the floors' blocks follow one another, each ending at its header word
    for (int f = 1; f <= Floors(); ++f) {
        const int last = base::GetI16(bytes, 2 * (f - 1));
        std::vector<Element> els;
        for (int r = prev + 1; r <= std::min(last, n); ++r) {
            const QByteArray rec = file.record(r);
            for (int e = 1; e <= k.elements; ++e) {
                const int o = 2 * (e - 1) * k.values;
                if (base::GetI16(rec, o + 2 * (k.presentValue - 1)) <= 0) continue;
                Element el{};
                for (int v = 1; v <= k.values; ++v) el[v - 1] = base::GetI16(rec, o + 2 * (v - 1));
                els.push_back(el);
            }
        }
        prev = std::max(prev, last);
        const Extent e = RoofSheetExtent(ExtentOf(5, els), PresentElements(col, f));
        const int16_t words[4] = {e.minX, e.maxX, e.minY, e.maxY};
        const int b = 7 * f + 7;
        for (int i = 0; i < 4; ++i) {
            changed = changed || base::GetI16(bytes, 2 * (b + i)) != words[i];
            base::PutI16(bytes, 2 * (b + i), words[i]);
        }
    }
    if (changed) base::WriteFileAtomic(path, bytes);
}

}  // namespace

const KindFile* KindOfSave(int saveKind) {
    for (const KindFile& k : kKinds)
        if (k.saveKind == saveKind) return &k;
    return nullptr;
}

const KindFile* KindOfOpen(int openCode) {
    for (const KindFile& k : kKinds)
        if (k.openCode == openCode) return &k;
    return nullptr;
}

int BlockRecords(int present, int elementsPerRecord) { return (present + 1) / elementsPerRecord + 1; }

QString StructFilePath(const QString& ext) {
    if (!base::IsValidProjectCode(ProjectCode) || DataFolder().isEmpty()) return {};
    return base::JoinPath(DataFolder(), ProjectCode + ext);
}

FloorExtents DrawingExtentsOf(int saveKind) {
    FloorExtents ext{};
    const KindFile* k = KindOfSave(saveKind);
    if (!k) return ext;
    if (!k->perFloor) {
        ext[1] = ExtentOf(saveKind, PresentElements(*k, 1));
        return ext;
    }
    for (int f = 1; f <= Floors(); ++f) ext[f] = ExtentOf(saveKind, PresentElements(*k, f));
    return ext;
}

QByteArray BuildDrawingFile(int saveKind, const FloorExtents& ext) {
    const KindFile* k = KindOfSave(saveKind);
    if (!k) return {};
    QByteArray header(StructRecordBytes, '\0');
    auto w = [&](int word, int v) { base::PutI16(header, 2 * word, static_cast<int16_t>(v)); };
    QByteArray data;
    if (!k->perFloor) {
        const int r = AppendBlock(data, *k, PresentElements(*k, 1));
        w(0, r);
        const Extent& e = ext[1];
        if (saveKind == 2) {
            w(1, 10), w(2, 10), w(3, ModuleSize);
            w(5, e.minX), w(6, e.maxX), w(7, e.minY), w(8, e.maxY);
            for (int i = 1; i <= 8; ++i) w(9 + i, DrawingTotals[i]);
        } else {
            w(1, 0), w(2, 10), w(3, ModuleSize);
            w(6, e.minX), w(7, e.maxX), w(8, e.minY), w(9, e.maxY);
            for (int i = 1; i <= 30; ++i) w(17 + i, DrawingTotals[i]);
        }
    } else {
        int last = 1;
        for (int f = 1; f <= Floors(); ++f) {
            CurrentFloor = static_cast<int16_t>(f);
            last += AppendBlock(data, *k, PresentElements(*k, f));
            w(f - 1, last);
        }
        const int stride = saveKind == 5 ? 7 : 5;
        if (saveKind == 5) w(7, 10), w(8, ModuleSize);
        else w(5, 10), w(6, ModuleSize);
        for (int f = 1; f <= Floors(); ++f) {
            const Extent& e = ext[f];
            const int b = stride * f + stride;
            w(b, e.minX), w(b + 1, e.maxX), w(b + 2, e.minY), w(b + 3, e.maxY);
        }
        if (saveKind == 6 || saveKind == 7)
            for (int i = 1; i <= 30; ++i) w(34 + i, DrawingTotals[i]);
    }
    return header + data;
}

void KozoPlanRead() {
    for (int f = 1; f <= MaxFloors; ++f) {
        PlanElementCount(f) = 1;
        SymbolElementCount(f) = 1;
        RoomCount(f) = 1;
    }
    const base::RecordFile file = OpenStored(StructFilePath(QString::fromLatin1(names::ExtPlan)));
    shared::PlanFileHeader h;
    if (!shared::ReadPlanHeader(file, h)) return;  // no plan: the file is left as it is
    for (int f = 1; f <= MaxFloors; ++f) FloorAreaTable(f) = h.floorArea(f);
    ModuleSize = h.module();
    if (ShowModuleHook) ShowModuleHook(ModuleSize);
    for (int k = 1; k <= 11; ++k) ProjectSettings(k) = h.setting(k);
    AllocatePlanTables();
    shared::WalkPlanBlocks(file, h, ProjectSettings(9), [](int t, int f, const shared::PlanSlot& v) {
        if (t == 1) {
            if (!shared::TakesPlanElement(v)) return;
            const int i = PlanElementCount(f);
            for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, f, i) = v[k];
            PlanElementCount(f) = static_cast<int16_t>(i + 1);
        } else {
            auto& table = t == 2 ? SymbolElementTable : RoomTable;
            auto& count = t == 2 ? SymbolElementCount : RoomCount;
            const int i = count(f);
            for (int k = 0; k < 8; ++k) table(k + 1, f, i) = v[k];
            count(f) = static_cast<int16_t>(i + 1);
        }
    });
    CurrentFloor = 1;
}

void KozoLoad() {
    const int code = StructFileRequest;
    base::Trap trap;
    // 1. Reset: every counter 1, the plan tables at full size, the structural tables cut.
    if (!trap.step([] {
            ResetCounters();
            AllocatePlanTables();
            for (StructTable t : {StructTable::Foundation, StructTable::SillFraming, StructTable::Column,
                                  StructTable::RoofFraming, StructTable::Equipment})
                CutTable(t);
        }))
        return;
    // 2. The project code without trailing blanks (a code of blanks only stays).
    if (!ProjectCode.trimmed().isEmpty()) {
        while (ProjectCode.endsWith(QLatin1Char(' '))) ProjectCode.chop(1);
    }
    const KindFile* k = KindOfOpen(code);
    if (code != 0 && !k) return;
    if (k) {
        if (!trap.step([&] { AllocateTable(TableOf(k->saveKind)); })) return;
    }
    if (!trap.step([] { KozoPlanRead(); })) return;
    if (!k) return;
    if (!trap.step([&] { k->perFloor ? ReadPerFloor(*k) : ReadSingle(*k); })) return;
    if (code == 7 || code == 8) return;  // never asks; the result keeps the open code
    if (Empty(*k)) {
        StructFileRequest = 0;
    } else if (AskNewDrawing(*k)) {
        // A new drawing: the table is emptied, so nothing of the old one remains.
        StructFileRequest = 0;
        if (!trap.step([&] { AllocateTable(TableOf(k->saveKind)); })) return;
    }
    // Background of the sill plan (foundation) and the roof framing plan (columns).
    if (code == 3) {
        trap.step([] {
            AllocateTable(StructTable::Foundation);
            ReadSingle(*KindOfSave(2));
        });
    } else if (code == 5) {
        trap.step([] {
            AllocateTable(StructTable::Column);
            ReadPerFloor(*KindOfSave(4));
        });
    }
}

bool KozoSave() {
    const int code = StructFileRequest;
    const int kind = code / 100;
    StructFileRequest = static_cast<int16_t>(code % 100);
    DrawingSaveFailed = false;
    const KindFile* k = KindOfSave(kind);
    if (!k) return false;
    // The index update may wait seconds for its lock: the busy pointer shows
    // meanwhile and the one before comes back on every way out.
    platform::BusyPointer busy;
    // Every way out before the file is written counts as a failed save.
    struct Outcome {
        bool written = false;
        ~Outcome() { DrawingSaveFailed = !written; }
    } outcome;
    base::Trap trap;
    FloorExtents ext{};
    if (!trap.step([&] { ext = DrawingExtentsOf(kind); })) return false;
    if (kind == 6 || kind == 7) {
        // The equipment plans are plotted over the floor plan: each floor's
        // box is what the plot draws there, the plan (walls, fittings with
        // their swings and bays, columns, annotation lines, stairs) and the
        // equipment symbols. A floor with nothing to plot takes in the plan
        // file's own extents.
        if (!trap.step([&] {
                const base::RecordFile plan = OpenStored(StructFilePath(QString::fromLatin1(names::ExtPlan)));
                shared::PlanFileHeader h;
                const bool hasHeader = shared::ReadPlanHeader(plan, h);
                for (int f = 1; f <= Floors(); ++f) {
                    KzElements equipment;
                    int index = 0;
                    for (const Element& el : PresentElements(*k, f)) {
                        KzElements::Element& put = equipment.put(f, ++index);
                        for (int v = 1; v <= k->values; ++v) put[std::size_t(v)] = el[std::size_t(v - 1)];
                    }
                    equipment.next[std::size_t(f)] = static_cast<int16_t>(index + 1);
                    Extent& e = ext[f];
                    if (const auto drawn = KzSetubiExtent(f, kind == 6 ? 9 : 10, equipment, ModuleSize)) {
                        // A stroke past the 16-bit range (a text far out) is held at its edge.
                        const auto held = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
                        e.minX = held((*drawn)[0]);
                        e.maxX = held((*drawn)[1]);
                        e.minY = held((*drawn)[2]);
                        e.maxY = held((*drawn)[3]);
                    } else if (hasHeader) {
                        const auto p = h.floorExtent(f);
                        e.minX = static_cast<int16_t>(std::min<int>(e.minX, p[0]));
                        e.maxX = static_cast<int16_t>(std::max<int>(e.maxX, p[1]));
                        e.minY = static_cast<int16_t>(std::min<int>(e.minY, p[2]));
                        e.maxY = static_cast<int16_t>(std::max<int>(e.maxY, p[3]));
                    }
                }
            }))
            return false;
    }
    if (kind == 5) {
        // The roof framing plan is plotted over the columns of its floor.
        if (!trap.step([&] {
                for (int f = 1; f <= Floors(); ++f) {
                    if (ColumnCount.empty() || f > ColumnCount.UBound(1)) continue;
                    std::vector<Element> columns;
                    const int last = std::min<int>(ColumnCount(f) - 1, ColumnTable.UBound(3));
                    for (int r = 1; r <= last; ++r)
                        columns.push_back(Element{ColumnTable(f, 1, r), ColumnTable(f, 2, r), ColumnTable(f, 3, r)});
                    ext[f] = RoofSheetExtent(ext[f], columns);
                }
            }))
            return false;
    }
    // The drawing and its index flag are one batch, made under the index
    // lock (as a restore or a delete of the project holds it): a save never
    // lands in the middle of one, to be undone by it. What the save reads of
    // the project's other drawings is read under the lock too. Only a
    // written file is recorded, and a recorded one is always written.
    bool& written = outcome.written;
    if (!trap.step([&] {
            const QString path = StructFilePath(QString::fromLatin1(k->ext));
            if (path.isEmpty()) base::Raise(base::err::BadFileName, ProjectCode);
            // The project's own entry keeps the design program's floor
            // count, structure and module; an entry the save adds takes
            // the plan's.
            shared::IndexUpdateData data;
            data.flagPosition = kind + 10;
            data.floorCount = ProjectSettings(9);
            data.structureCode = ProjectSettings(7);
            data.module = ModuleSize;
            data.keepProjectValues = true;
            FloorExtents saved = ext;
            const auto stage = [&](base::FileBatch& batch) {
                if (kind == 3) saved[1] = SillSheetExtent(saved[1]);
                batch.stage(path, BuildDrawingFile(kind, saved));
            };
            // After the columns, a stored sill drawing's box and the roof
            // framing drawing's boxes follow the columns now saved; one that
            // cannot be read or written keeps its box.
            const auto refresh = [] {
                try {
                    RefreshStoredSillExtent();
                } catch (const base::RunError&) {
                }
                try {
                    RefreshStoredRoofExtents();
                } catch (const base::RunError&) {
                }
            };
            shared::SaveProjectFiles(DataFolder(), ProjectCode, &data, stage,
                                     kind == 4 ? std::function<void()>(refresh) : std::function<void()>());
            written = true;
        }))
        return false;
    if (!written) return false;  // "ignore" on the write: the drawing stays unsaved and open
    if (kind == 6 || kind == 7)
        for (int f = 1; f <= MaxFloors; ++f) EquipmentCount(f) = 1;
    DrawingTotals.fill(0);
    StructFileRequest = 0;
    CurrentFloor = 1;
    return true;
}

}  // namespace structure
