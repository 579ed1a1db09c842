/*
 * Keeps the layout of the structural sheet in the shared SheetLayoutTable, which the scan,
 * placing, fitting and removal functions all read or write. KzScanDrawings has to run first, since
 * it resets the table and gives each row its size and default scale. KzPlaceSlot then sets a row's
 * corner, orientation and scale, and KzKeepInPlotArea may shift that corner afterwards. Frame
 * sizes on the sheet are not stored: KzFrameOf works them out from the 1/100 size, so callers must
 * pass the same paper throughout.
 */
#include "structure/output/kz_sheet.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "shared/plot/plot_file.h"
#include "structure/output/dxf/kz_dxf_file.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace structure {

// Row 0 and field 0 pass the check because the arrays have one spare entry in each direction; they
// are simply unused. The result refers into the table, so assigning to it changes the layout
// directly.
int16_t& KzSheetTable::operator()(int slot, int field) {
    if (slot < 0 || slot > KzSlots || field < 0 || field > KzSheetFields) base::Raise(base::err::Subscript);
    return rows[slot][field];
}

int16_t KzSheetTable::operator()(int slot, int field) const {
    if (slot < 0 || slot > KzSlots || field < 0 || field > KzSheetFields) base::Raise(base::err::Subscript);
    return rows[slot][field];
}

QString KzSlotName(int slot) {
    static const QString floors[5] = {QStringLiteral("１Ｆ"), QStringLiteral("２Ｆ"), QStringLiteral("３Ｆ"),
                                      QStringLiteral("４Ｆ"), QStringLiteral("５Ｆ")};
    if (slot == 1) return QStringLiteral("基礎図");
    if (slot == 2) return QStringLiteral("土台伏図");
    if (slot >= 3 && slot <= 7) return QStringLiteral("柱伏") + floors[slot - 3];
    if (slot >= 8 && slot <= 12) return QStringLiteral("小屋") + floors[slot - 8];
    if (slot >= 13 && slot <= 17) return QStringLiteral("電設") + floors[slot - 13];
    if (slot >= 18 && slot <= 22) return QStringLiteral("給排") + floors[slot - 18];
    return {};
}

// From slot 3 on, each file covers five slots, so integer division finds it: slot 12 gives 3 + 9 /
// 5 = 4, ".K4", and slot 13 gives 3 + 10 / 5 = 5, ".K5".
QString KzSlotExtension(int slot) {
    if (slot == 1) return QStringLiteral(".K1");
    if (slot == 2) return QStringLiteral(".K2");
    if (slot >= 3 && slot <= 22) return QStringLiteral(".K") + QString::number(3 + (slot - 3) / 5);
    return {};
}

double KzPaperFactor(int paper) {
    switch (paper) {
    case 1: return 0.4994;
    case 2: return 0.707;
    case 3: return 1.0;
    default: return 1.4144;
    }
}

// Example: an extent of 4800 with module 1820 gives 100 x 0.91 = 91.
int16_t KzFrameSize(int e, int moduleSize) {
    return base::CInt(static_cast<double>(e) / 48.0 * static_cast<double>(moduleSize) / 2000.0);
}

namespace {

// The first slot of a file's rows, the floors it holds, and the 0-based word
// of floor f's x minimum in the header record.
struct ScanFile {
    const char* ext;
    int firstRow;
    int floors;
    int (*extentWord)(int floor);
};

// The stride differs by file: floor 2 starts at word 15 in ".K3" but at word 21 in ".K4". The four
// extent words follow one another from there.
const std::array<ScanFile, 6>& ScanFiles() {
    static const std::array<ScanFile, 6> files{{
        {".K1", 1, 1, [](int) { return 5; }},
        {".K2", 2, 1, [](int) { return 6; }},
        {".K3", 3, 5, [](int f) { return 5 * f + 5; }},
        {".K4", 8, 5, [](int f) { return 7 * f + 7; }},
        {".K5", 13, 5, [](int f) { return 5 * f + 5; }},
        {".K6", 18, 5, [](int f) { return 5 * f + 5; }},
    }};
    return files;
}

}  // namespace

bool KzScanDrawings(const QString& folder, const QString& code, int moduleSize, base::Trap& trap) {
    // Clearing first means an absent file leaves its rows at size zero, which the closing loop
    // turns into "no data".
    SheetLayoutTable.clear();
    for (const ScanFile& f : ScanFiles()) {
        trap.step([&] {
            const base::RecordFile file(base::JoinPath(folder, code + QString::fromLatin1(f.ext)));
            // Ends only this file's step; the loop goes on with the next extension.
            if (file.byteSize() / base::RecordFile::RecordSize < 2) return;  // absent: left as it is
            for (int floor = 1; floor <= f.floors; ++floor) {
                const int row = f.firstRow + floor - 1;
                const int w = f.extentWord(floor);
                for (int k = 0; k < 4; ++k) SheetLayoutTable(row, 9 + k) = file.word(1, w + k);
                SheetLayoutTable(row, 4) =
                    KzFrameSize(int(SheetLayoutTable(row, 10)) - SheetLayoutTable(row, 9), moduleSize);
                SheetLayoutTable(row, 5) =
                    KzFrameSize(int(SheetLayoutTable(row, 12)) - SheetLayoutTable(row, 11), moduleSize);
            }
        });
        // Leaving here skips the defaults below, so the rows still have scale 0, which KzFrameOf
        // refuses.
        if (trap.left()) return false;
    }
    for (int r = 1; r <= KzSlots; ++r) {
        SheetLayoutTable(r, 3) = 1;
        // Needs the sizes from the loop above. A drawing whose width or height rounds to 0 also
        // counts as having no data: with module 2000, an extent of 20 gives 0.42, hence 0.
        SheetLayoutTable(r, 8) = SheetLayoutTable(r, 4) != 0 && SheetLayoutTable(r, 5) != 0 ? 1 : 0;
        SheetLayoutTable(r, 7) = 2;
        SheetLayoutTable(r, 1) = 150;
        SheetLayoutTable(r, 2) = 80;
    }
    return true;
}

// Slots not on offer keep an empty entry, so the list has one text per slot and entry i belongs to
// slot i + 1.
QStringList KzChooserTexts() {
    QStringList texts;
    for (int r = 1; r <= KzSlots; ++r)
        texts << (SheetLayoutTable(r, 8) == 0 || SheetLayoutTable(r, 6) == 1 ? QString() : KzSlotName(r));
    return texts;
}

KzFrame KzFrameOf(int slot, int paper, int o, int s) {
    // A floating-point division by zero would not raise by itself, so the error is raised
    // explicitly.
    if (s == 0) base::Raise(base::err::DivisionByZero);
    const double f = KzPaperFactor(paper);
    // 2 / s turns the 1/100 size into the chosen scale: s = 1 doubles it, s = 4 halves it. A
    // stored width of 91 on A2 at 1/50 becomes 0.707 x 91 x 2 = 128.67, so 129.
    KzFrame frame{base::CInt(f * SheetLayoutTable(slot, 4) * (2.0 / s)),
                  base::CInt(f * SheetLayoutTable(slot, 5) * (2.0 / s))};
    // Fields 4 and 5 stay unturned; the swap affects only the returned frame.
    if (o == 2) std::swap(frame.w, frame.h);
    return frame;
}

KzFrame KzPlacedFrame(int slot, int paper) {
    return KzFrameOf(slot, paper, SheetLayoutTable(slot, 3), SheetLayoutTable(slot, 7));
}

// Neither the data flag nor overlap with other frames is checked here. The height h must match the
// same o and s, because the stored corner is derived from it.
void KzPlaceSlot(int slot, float px, float py, float h, int o, int s) {
    SheetLayoutTable(slot, 3) = base::I16(static_cast<long long>(o));
    SheetLayoutTable(slot, 7) = base::I16(static_cast<long long>(s));
    SheetLayoutTable(slot, 1) = base::CInt(px);
    SheetLayoutTable(slot, 2) = base::CInt(static_cast<float>(py - h));
    SheetLayoutTable(slot, 6) = 1;
}

// Call after KzPlaceSlot, as it starts from the stored corner, orientation and scale.
shared::plot::FrameInArea KzKeepInPlotArea(int slot, int paper, int moduleSize, bool dxf) {
    const int s = SheetLayoutTable(slot, 7);
    // Returns the corner unchanged for an unknown scale code, which also keeps 2.0 / s below from
    // dividing by zero.
    if (s < 1 || s > 4) return {SheetLayoutTable(slot, 1), SheetLayoutTable(slot, 2)};
    const KzFrame f = KzPlacedFrame(slot, paper);
    // Millimetres on paper of one drawing unit at the slot's scale (as the
    // plot's slot transform gives it).
    const double unit = moduleSize / 2000.0 * 4.16667 * (2.0 / s) / 2 / 10;
    // With module 2000, a unit at 1/100 is about 0.208 mm, so 12 units make 2.5 and the 3 mm
    // minimum applies; at 1/50 they make 5 mm.
    const double margin = std::max(3.0, 12 * unit);
    // The frames placed before: a frame moved in is kept clear of them.
    std::vector<shared::plot::SheetBox> others;
    for (int r = 1; r <= KzSlots; ++r) {
        if (r == slot || SheetLayoutTable(r, 8) != 1 || SheetLayoutTable(r, 6) <= 0) continue;
        const KzFrame o = KzPlacedFrame(r, paper);
        others.push_back({double(SheetLayoutTable(r, 1)), double(SheetLayoutTable(r, 2)), double(o.w), double(o.h)});
    }
    shared::plot::PlotArea area = shared::plot::PlotAreaOf(paper);
    if (dxf) {
        const shared::dxf::SheetSize sheet = KzHalfSheet(paper);
        // Taking the minimum can only shrink the area, so the plotter's own limits still hold.
        area.width = std::min(area.width, 2 * sheet.W / 10);
        area.height = std::min(area.height, 2 * sheet.H / 10);
    }
    const shared::plot::FrameInArea kept =
        shared::plot::KeepFrameInPlotArea(SheetLayoutTable(slot, 1), SheetLayoutTable(slot, 2), f.w, f.h, paper,
                                          KzPaperFactor(paper), margin, others, area);
    // The moved corner is written back, so later placing, removal and plotting see the frame where
    // it now stands.
    SheetLayoutTable(slot, 1) = kept.x;
    SheetLayoutTable(slot, 2) = kept.y;
    return kept;
}

// Frames that overlap at the pointer are all removed, not just one.
QList<int> KzRemoveAt(float px, float py, int paper) {
    QList<int> removed;
    for (int r = 1; r <= KzSlots; ++r) {
        if (SheetLayoutTable(r, 8) != 1 || SheetLayoutTable(r, 6) <= 0) continue;
        const float x1 = SheetLayoutTable(r, 1), y1 = SheetLayoutTable(r, 2);
        const KzFrame f = KzPlacedFrame(r, paper);
        const float x2 = x1 + f.w, y2 = y1 + f.h;
        if (x1 <= px && px <= x2 && y1 <= py && py <= y2) {
            // Only the placed flag is cleared; corner, orientation and scale stay in the row until
            // it is placed again or rescanned.
            SheetLayoutTable(r, 6) = 0;
            removed << r;
        }
    }
    return removed;
}

QString KzColumnMark(int units) {
    switch (units) {
    case 3: return QStringLiteral("1");
    case 4: return QStringLiteral("2");
    case 5: return QStringLiteral("3");
    case 6: return QStringLiteral("4");
    case 9: return QStringLiteral("T");
    case 10: return QStringLiteral("G");
    case 11: return QStringLiteral("S");
    default: return QStringLiteral("0");
    }
}

}  // namespace structure
