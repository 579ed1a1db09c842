/*
 * Moves the plan, the roof plan and the CG parts between the shared design tables and their files.
 * The plan and roof plan files are made of 256-byte records: a header, then groups of 14-slot
 * element records whose last record numbers stand in the header; the CG parts are lines of text.
 * The readers prepare the tables first, then fill them and leave the counters one past the last
 * used row. The writers run up to those counters, skip elements that are not live, and fill in the
 * header last, once the group ends are known.
 */
#include "design/project/plan_file.h"

#include "base/bytes.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/text_file.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/project/plan_walk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace design {

namespace {

// The division drops an incomplete record at the end: 600 bytes count as 2 records.
int WholeRecords(const base::RecordFile& f) { return static_cast<int>(f.byteSize() / RecordBytes); }

// Kinds placed by their first point alone; PlanFloorExtent leaves fields 3 and 4 of these out of
// the bounds.
bool PointOnlyPlanKind(int kind) { return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17); }
bool PointOnlySymbolKind(int kind) { return kind == 8 || kind == 9 || kind == 10 || kind == 15 || kind == 16; }

// Rows 1..last of one floor of a plan table (fields 1..9 side by side, one
// row after another at a fixed stride). The table's bounds are checked once,
// for row 1 and row 2; the caller keeps every row it asks for within 1..last,
// and last within the table's bounds.
struct FloorRows {
    int16_t* first = nullptr;
    std::ptrdiff_t stride = 0;
    int last = 0;
    int16_t* at(int i) const { return first + static_cast<std::ptrdiff_t>(i - 1) * stride; }
};

template <typename Table>
FloorRows RowsOf(Table& table, int f, int last) {
    FloorRows rows;
    // With no rows, last stays 0 and first stays null, so callers that loop from 1 to last do not
    // touch the pointer.
    if (last < 1) return rows;
    rows.first = &table(1, f, 1);
    // The stride is measured between two real rows, so it follows the table's own layout. With a
    // single row it stays 0, which is enough because at(1) multiplies it by 0.
    rows.stride = last >= 2 ? &table(1, f, 2) - rows.first : 0;
    rows.last = last;
    return rows;
}

// Writes one group of 14-slot records from `first`; returns its last record number.
// copy(i, slot) fills the nine values of element i; the record's bytes are
// those ElementBlockRecord::pack gives (empty slots and the last four bytes 0,
// but for the hand-set marks of the elements `marked` names).
template <typename Stored, typename Copy, typename Marked = bool (*)(int)>
int WriteGroup(base::RecordFile& file, int first, int count, Stored stored, Copy copy,
               Marked marked = [](int) { return false; }) {
    // 14 slots of nine 2-byte values take 252 bytes; the 4 bytes left over hold the hand-set marks
    // at HandSetOffset.
    static_assert(RecordBytes == 18 * ElementBlockRecord::Slots + 4);
    char buf[RecordBytes] = {};
    const QByteArray record = QByteArray::fromRawData(buf, RecordBytes);  // no copy: buf is written in place
    int slot = 0, r = first;
    unsigned marks = 0;
    const auto putMarks = [&] {
        // Low byte first, like the values; bit 0 belongs to the first slot, and 14 slots fit in
        // the two bytes.
        buf[ElementBlockRecord::HandSetOffset] = static_cast<char>(marks & 0xFF);
        buf[ElementBlockRecord::HandSetOffset + 1] = static_cast<char>(marks >> 8);
    };
    for (int i = 1; i <= count; ++i) {
        // A skipped element uses up no slot, so the stored ones close up: with element 2 of 3
        // dead, elements 1 and 3 land in the first two slots.
        if (!stored(i)) continue;
        shared::PlanSlot v{};
        copy(i, v);
        char* out = buf + 18 * slot;
        for (int k = 0; k < ElementBlockRecord::Values; ++k) {
            const auto u = static_cast<uint16_t>(v[k]);
            out[2 * k] = static_cast<char>(u & 0xFF);
            out[2 * k + 1] = static_cast<char>(u >> 8);
        }
        if (marked(i)) marks |= 1u << slot;
        if (++slot == ElementBlockRecord::Slots) {
            putMarks();
            // The buffer is cleared and filled again right after this, so setRecord must be done
            // with the bytes when it returns.
            file.setRecord(r++, record);
            std::fill(std::begin(buf), std::end(buf), '\0');
            slot = 0;
            marks = 0;
        }
    }
    // The open record is written even when it is empty, so a group has at least one record. No
    // elements give one zero record; 14 elements give a full record and an empty one, and the
    // return value is first + 1.
    putMarks();
    file.setRecord(r, record);
    return r;
}

// The counter names the next free row, so 4 means rows 1 to 3 and 1 means none; the cap keeps a
// counter beyond the table from leading outside it.
int LastIndex(int counter, int capacity) { return std::min(counter - 1, capacity); }

}  // namespace

// The counters are emptied before the header is looked at, so both ways out leave usable tables.
// WalkPlanBlocks then hands over the slots with their table number t and floor f, and the callback
// appends each accepted one at that floor's counter.
void PlanRead(const QString& path) {
    for (int f = 1; f <= MaxFloors; ++f) FloorAreaTable(f) = 0;
    EmptyPlanCounters();
    const base::RecordFile file(path);
    shared::PlanFileHeader h;
    if (!shared::ReadPlanHeader(file, h)) {
        // Absent: the settings stay; the tables are made ready for a new plan.
        ShapePlanTables();
        return;
    }
    for (int f = 1; f <= MaxFloors; ++f) FloorAreaTable(f) = h.floorArea(f);
    ModuleSize = h.module();
    for (int k = 1; k <= 11; ++k) ProjectSettings(k) = h.setting(k);
    // Setting 10 repeats the module size, so the value just taken from the header is replaced to
    // keep the two equal.
    ProjectSettings(10) = ModuleSize;
    ShapePlanTables();
    // Each table's floor is looked up once: its counter and its rows.
    struct Floor {
        int f = 0;
        // Points straight at the floor's counter, so raising it through this pointer updates the
        // model; the counters must not be reshaped during the walk.
        int16_t* next = nullptr;
        FloorRows rows;
        bool shaped = false;
    };
    Floor at[3];
    const auto floorOf = [&at](int t, int f, auto nextOf) -> Floor& {
        Floor& c = at[t - 1];
        // One floor is remembered per table. Floor number 0 marks an unused entry, and a change of
        // floor replaces both the counter pointer and the rows.
        if (c.f != f) c = Floor{f, &nextOf(f), {}, false};
        return c;
    };
    // Row i (at most the capacity) of floor c; the table's bound is checked
    // as for any element beyond the rows it was shaped with.
    const auto row = [](Floor& c, auto& table, int capacity, int i) -> int16_t* {
        if (!c.shaped) {
            c.rows = RowsOf(table, c.f, std::min(capacity, table.UBound(3)));
            c.shaped = true;
        }
        return i >= 1 && i <= c.rows.last ? c.rows.at(i) : &table(1, c.f, i);
    };
    shared::WalkPlanBlocks(file, h, ProjectSettings(9), [&](int t, int f, const shared::PlanSlot& v) {
        if (t == 1) {
            if (!shared::TakesPlanElement(v)) return;
            Floor& c = floorOf(1, f, [](int g) -> int16_t& { return PlanElementNext(1, g); });
            const int i = *c.next;
            // The counter stays as it is, so later elements of this floor are dropped in the same
            // way.
            if (i > PlanElementCapacity) return;  // no room: dropped
            std::copy_n(v.begin(), 9, row(c, PlanElementTable, PlanElementCapacity, i));  // fields 1-9 side by side
            *c.next = static_cast<int16_t>(i + 1);
        } else if (t == 2) {
            Floor& c = floorOf(2, f, [](int g) -> int16_t& { return SymbolElementNext(1, g); });
            const int i = *c.next;
            if (i > SymbolElementCapacity) return;
            int16_t* e = row(c, SymbolElementTable, SymbolElementCapacity, i);
            std::copy_n(v.begin(), 8, e);
            // Field 4 of a kind 9 annotation is a JIS character code and is converted in the table
            // row, for example hex 2422 to 82A0.
            if (v[4] == 9) base::JisToSjis(e[3]);
            *c.next = static_cast<int16_t>(i + 1);
        } else {
            Floor& c = floorOf(3, f, [](int g) -> int16_t& { return RoomNext(g); });
            const int i = *c.next;
            if (i > RoomCapacity) return;
            // Rooms, like annotations, have eight fields in memory; the slot's ninth value is not
            // taken over.
            std::copy_n(v.begin(), 8, row(c, RoomTable, RoomCapacity, i));
            *c.next = static_cast<int16_t>(i + 1);
        }
    });
}

void YaneRead(const QString& path) {
    // The counters are reshaped when their bounds do not cover faces 1 to 4; the loop below could
    // not index them otherwise.
    if (FaceNext.LBound() > 1 || FaceNext.UBound() < 4) ShapeFaceNext(4);
    for (int f = 1; f <= 4; ++f) FaceNext(f) = 1;
    ShapeFaceTable(4, 2);
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    // Cleared so that a file without a usable header ends at the lower limit of 0.5 set at the
    // end.
    PszZoomScale = 0;
    const base::RecordFile file(path);
    const int n = WholeRecords(file);
    if (n >= 2) {
        const QByteArray h = file.record(1);
        // Header words 1 and 2 are the last records of the roof lines and the roof faces; index 0
        // is unused so that t can serve as the index.
        const int last[3] = {0, base::GetI16(h, 2), base::GetI16(h, 4)};
        // The scale is stored in tenths: 20 means 2.0.
        PszZoomScale = static_cast<float>(base::GetI16(h, 6)) / 10.0f;
        RoofPlanNext(1, 1, 3) = std::max<int16_t>(base::GetI16(h, 8), 1);
        // p is the last record before the current block, so its r-th record is p + r. With line
        // end 3, the lines take records 2 and 3, p becomes 3 and the faces begin at record 4.
        int p = 1;
        for (int t = 1; t <= 2; ++t) {
            auto& table = t == 1 ? RoofPlanData.lines : RoofPlanData.faces;
            int r = 1, m = 0;
            while (true) {
                // A header may promise more records than the file has; the block then ends here
                // with what was read.
                if (n < p + r) break;
                const ElementBlockRecord rec = ElementBlockRecord::unpack(file.record(p + r));
                for (int s = 1; s <= 14; ++s) {
                    const auto& v = rec.slot[s - 1];
                    // Field 7 holds the kind; zero or below marks an empty slot.
                    if (v[6] <= 0) continue;
                    // Record 2, slot 3 of a block is element 17.
                    const int e = 14 * (r - 1) + s;
                    // Elements keep their places: the count runs past the
                    // highest one, so an empty slot before it loses nothing.
                    m = std::max(m, e);
                    if (!table.InBounds(1, 9, e)) continue;  // no room: dropped
                    for (int k = 0; k < 9; ++k) table(1, k + 1, e) = v[k];
                    if (t == 1 && table.InBounds(1, RoofLineHandSetField, e))
                        table(1, RoofLineHandSetField, e) = rec.handSetAt(s) ? 1 : 0;
                }
                // At least one record is read per block, as WriteGroup writes at least one, even
                // if the header's end lies before it.
                if (r >= last[t] - p) break;
                ++r;
            }
            // Elements dropped for lack of room may have raised m past the table, so it is cut to
            // the last row before the counter is set.
            RoofPlanNext(1, 1, t) = static_cast<int16_t>(std::min(m, table.UBound(3)) + 1);
            p += r;
        }
    }
    if (PszZoomScale < 0.5f) PszZoomScale = 0.5f;
}

void CgRead(const QString& path) {
    ShapeCgTables();
    try {
        // Opening lies inside the try block too, so an error there also ends the reading quietly.
        base::TextReader in(path);
        if (!in.exists()) return;
        while (!in.atEnd()) {
            // A number beyond the single-precision range ends the reading like
            // any other bad value: it could never be written back.
            const auto single = [&in] {
                const float x = static_cast<float>(in.inputNumber());
                if (!std::isfinite(x)) base::Raise(base::err::Overflow);
                return x;
            };
            const int floor = base::CInt(in.inputNumber());
            const float code = single();
            float v[9];
            for (int k = 1; k <= 8; ++k) v[k] = single();
            QString name = in.inputText();
            // The whole line has been consumed by now, so skipping it leaves the reader at the
            // start of the next one.
            if (code == 0 || floor == 0) continue;
            if (floor < 1 || floor > MaxFloors) return;  // ends the reading
            const int k = base::CLng(code);
            // The remainder keeps the sign of the code: -23 gives m = -3 and k / 10 = -2. Field 9
            // stores the absolute value 3, and CgPartCode joins 3 and -2 to -23 again.
            const int m = k % 10;
            if ((m == 2 || m == 4 || m == 8) && v[6] == 0) v[6] = 25;
            const int i = CgPartCount(floor) + 1;
            if (i > CgPartCapacity) return;
            for (int j = 1; j <= 8; ++j) CgPartTable(j, floor, i) = v[j];
            CgPartTable(9, floor, i) = static_cast<float>(std::abs(m));
            int f10 = k / 10;
            // A code without tens gets 25, so code 2 is written back as 252; kind 7 keeps its 0.
            if (m != 7 && f10 == 0) f10 = 25;
            CgPartTable(10, floor, i) = static_cast<float>(f10);
            // "\\rest" is relative to the program folder; "/..." is an absolute path and kept.
            if (m != 5 && m != 6 && !name.isEmpty() && name.startsWith(QLatin1Char('\\')))
                name = ProgramFolder().chopped(1) + base::NormalizeSeparators(name);
            CgPartNames(floor, i) = name;
            // Raised last, once the row is complete, so an error in the next line leaves whole
            // parts behind the count.
            CgPartCount(floor) = static_cast<int16_t>(i);
        }
    } catch (const base::RunError&) {
        // Any error ends the reading; the parts read so far stay.
    }
}

DrawingExtent PlanFloorExtent(int f) {
    // The bounds of ExtentBuilder, kept in registers.
    int minX = 30000, maxX = -30000, minY = 30000, maxY = -30000;
    const auto add = [&](int x, int y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    // Rows beyond the counter are left over or unused and must not widen the bounds.
    const FloorRows plans = RowsOf(PlanElementTable, f, LastIndex(PlanElementNext(1, f), PlanElementTable.UBound(3)));
    for (int i = 1; i <= plans.last; ++i) {
        const int16_t* e = plans.at(i);  // fields 1-9 side by side
        const int kind = PlanKind(e[4]);
        // Removed elements, whose field 5 is 0, fall out here together with unknown kinds.
        if (kind < 1 || kind > 18) continue;
        add(e[0], e[1]);
        if (!PointOnlyPlanKind(kind)) add(e[2], e[3]);
    }
    const FloorRows symbols =
        RowsOf(SymbolElementTable, f, LastIndex(SymbolElementNext(1, f), SymbolElementTable.UBound(3)));
    for (int i = 1; i <= symbols.last; ++i) {
        const int16_t* e = symbols.at(i);
        const int kind = e[4];
        if (kind < 1 || kind > 16) continue;
        add(e[0], e[1]);
        if (!PointOnlySymbolKind(kind)) add(e[2], e[3]);
    }
    DrawingExtent e;
    // Bounds still at their starting values mean that no point was added; the result then keeps
    // its default for that axis.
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

// Records are laid out by table first and floor second: the plan groups of floors 1 to floors,
// then the annotation groups, then the rooms. floors may be at most 5, the size of the array of
// group ends. Three empty floors give 1 + 9 records.
void WritePlanFile(const QString& path, int floors, const DrawingExtents& ext, base::FileBatch* batch) {
    // Every record after the header is written anew: only the header's words are kept.
    base::RecordFile file = base::RecordFile::Head(path, 1);
    // A new file starts from a zero header, so the words not set below read as 0.
    if (file.byteSize() < RecordBytes) file.setRecord(1, QByteArray(RecordBytes, '\0'));
    int ends[3][6] = {};
    int r = 2;
    for (int t = 0; t < 3; ++t) {
        for (int f = 1; f <= floors; ++f) {
            int last;
            if (t == 0) {
                const FloorRows rows =
                    RowsOf(PlanElementTable, f, LastIndex(PlanElementNext(1, f), PlanElementTable.UBound(3)));
                last = WriteGroup(
                    file, r, rows.last, [&](int i) { return IsLivePlanElement(rows.at(i)[4]); },
                    [&](int i, auto& s) { std::copy_n(rows.at(i), 9, s.begin()); });
            } else if (t == 1) {
                const FloorRows rows =
                    RowsOf(SymbolElementTable, f, LastIndex(SymbolElementNext(1, f), SymbolElementTable.UBound(3)));
                last = WriteGroup(
                    file, r, rows.last, [&](int i) { return IsLiveSymbolElement(rows.at(i)[4]); },
                    [&](int i, auto& s) {
                        std::copy_n(rows.at(i), 8, s.begin());
                        // The table has no ninth field for annotations, so the slot's last value
                        // is written as 0.
                        s[8] = 0;
                    });
            } else {
                const FloorRows rows = RowsOf(RoomTable, f, LastIndex(RoomNext(f), RoomTable.UBound(3)));
                last = WriteGroup(
                    file, r, rows.last, [&](int i) { return IsLiveRoom(rows.at(i)[4]); },
                    [&](int i, auto& s) {
                        std::copy_n(rows.at(i), 8, s.begin());
                        s[8] = 0;
                    });
            }
            ends[t][f] = last;
            // The next group begins right after this one, without a gap, so its start needs no
            // header word.
            r = last + 1;
        }
    }
    QByteArray h = file.record(1);
    auto put = [&](int word, int value) { base::PutI16(h, 2 * word, base::I16(static_cast<long long>(value))); };
    for (int t = 0; t < 3; ++t) {
        // The tables' end words start at 0, 9 and 18. Three empty floors give 2, 3, 4 for the
        // plan, 5, 6, 7 for annotations and 8, 9, 10 for rooms; floors not written get 0.
        for (int f = 1; f <= 5; ++f) put(9 * t + f - 1, ends[t][f]);
        put(9 * t + 5, 0);
    }
    for (int f = 1; f <= 5; ++f) {
        // Rounded to thousandths before it is split, so a carry reaches the whole part: 12.9996
        // gives 13 and 0, 45.6789 gives 45 and 679.
        const long long milli = base::CLng(static_cast<double>(FloorAreaTable(f)) * 1000.0);
        put(26 + f, static_cast<int>(milli / 1000));
        put(35 + f, static_cast<int>(milli % 1000));
    }
    put(45, ModuleSize);
    put(46, 10);
    for (int k = 1; k <= 8; ++k) put(53 + k, ProjectSettings(k));
    // Settings 9 to 11 go to words 63 to 65; word 62 is passed over and keeps what the header
    // held.
    for (int k = 9; k <= 11; ++k) put(54 + k, ProjectSettings(k));
    for (int f = 1; f <= 5; ++f) {
        const DrawingExtent e = f <= floors ? ext[f] : DrawingExtent{};
        // Floors lie nine words apart, and four of the nine are written: floor 1 uses words 72 to
        // 75, floor 2 words 81 to 84.
        const int w = 72 + 9 * (f - 1);
        put(w, e.minX);
        put(w + 1, e.maxX);
        put(w + 2, e.minY);
        put(w + 3, e.maxY);
    }
    file.setRecord(1, h);
    // The file ends with the last room group: records a larger plan left
    // behind it would carry what the user has deleted.
    file.truncateAfter(r - 1);
    if (batch) file.commit(*batch);
    else file.commit();
}

void WriteRoofPlanFile(const QString& path, base::FileBatch* batch) {
    base::RecordFile file = base::RecordFile::Head(path, 1);
    if (file.byteSize() < RecordBytes) {
        QByteArray h(RecordBytes, '\0');
        base::PutI16(h, 0, 1);
        file.setRecord(1, h);
    }
    int last[3] = {0, 0, 0};
    int r = 2;
    for (int t = 1; t <= 2; ++t) {
        const auto& table = t == 1 ? RoofPlanData.lines : RoofPlanData.faces;
        const int count = LastIndex(RoofPlanNext(1, 1, t), table.UBound(3));
        // A roof line's field 10 is kept only as its hand-set mark.
        last[t] = WriteGroup(
            file, r, count, [&](int i) { return IsLiveRoofElement(table(1, 7, i)); },
            [&](int i, auto& s) { for (int k = 0; k < 9; ++k) s[k] = table(1, k + 1, i); },
            [&](int i) {
                // The bounds test comes first because the table may have been shaped without the
                // hand-set field; faces carry no mark.
                return t == 1 && table.InBounds(1, RoofLineHandSetField, i) && table(1, RoofLineHandSetField, i) == 1;
            });
        r = last[t] + 1;
    }
    QByteArray h = file.record(1);
    base::PutI16(h, 0, 1);
    // YaneRead works out both block lengths from these two ends, so they must match the records
    // just written.
    base::PutI16(h, 2, static_cast<int16_t>(last[1]));
    base::PutI16(h, 4, static_cast<int16_t>(last[2]));
    base::PutI16(h, 6, base::CInt(static_cast<double>(PszZoomScale) * 10.0));
    base::PutI16(h, 8, RoofPlanNext(1, 1, 3));
    file.setRecord(1, h);
    file.truncateAfter(last[2]);  // ends with the roof faces, as the plan file with its rooms
    if (batch) file.commit(*batch);
    else file.commit();
}

// Field 9 is the last digit and field 10 the part before it. For a negative field 10 the digit is
// subtracted so that it still reads as the last one: 2 and -3 give -32, where adding would give
// -28.
float CgPartCode(float field9, float field10) {
    return field10 < 0 ? field10 * 10.0f - field9 : field10 * 10.0f + field9;
}

QString CgStoredName(const QString& name, int kind) {
    if (kind == 5 || kind == 6 || name.isEmpty()) return name;
    const QString folder = ProgramFolder();
    // The normalized copy is for the comparison alone. The rest is cut from the original name by
    // position, which needs both to have the same length.
    const QString norm = base::NormalizeSeparators(name);
    if (norm.size() < folder.size()) return name;
    for (int i = 0; i < folder.size(); ++i) {
        QChar a = norm[i], b = folder[i];
        // ASCII letters compare without regard to case; other characters must match exactly.
        if (a.unicode() >= 'a' && a.unicode() <= 'z') a = QChar(a.unicode() - 32);
        if (b.unicode() >= 'a' && b.unicode() <= 'z') b = QChar(b.unicode() - 32);
        if (a != b) return name;
    }
    // The folder's closing separator is cut off with it and put back as a backslash: with folder
    // "/p/", "/p/CG/a.bmp" becomes "\CG\a.bmp".
    QString rest = name.mid(folder.size());
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("\\") + rest;
}

void WriteCgPartsFile(const QString& path, base::FileBatch* batch) {
    base::TextWriter out;
    for (int f = 1; f <= MaxFloors; ++f) {
        // A count of 0 hides the floor even if its rows hold live parts.
        if (CgPartCount(f) <= 0) continue;
        // The scan covers the full capacity and not just the count, since live parts may lie
        // behind gaps. CgRead numbers them anew: a lone part in row 3000 comes back as row 1.
        for (int i = 1; i <= CgPartCapacity; ++i) {
            const float kind = CgPartTable(9, f, i);
            if (!IsLiveCgPart(kind)) continue;
            std::vector<base::TextValue> line;
            line.emplace_back(f);
            line.emplace_back(CgPartCode(kind, CgPartTable(10, f, i)));
            for (int k = 1; k <= 8; ++k) line.emplace_back(CgPartTable(k, f, i));
            line.emplace_back(CgStoredName(CgPartNames(f, i), static_cast<int>(kind)));
            out.writeLine(line);
        }
    }
    if (batch) out.commit(path, *batch);
    else out.commit(path);
}

}  // namespace design
