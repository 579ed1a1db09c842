/*
 * Keeps the sheet layout table, a row of numbered fields for each drawing slot, and turns it into
 * frames on the sheet preview. FillSheetTable must run first: it reads the drawings' extents and
 * stores frame sizes at 1/100, which the frame functions then rescale by paper and scale choice.
 * PlaceSlot marks a row as placed, KeepInPlotArea shifts it into the reachable area and RemoveAt
 * takes the mark away. StdWallPrep stands apart and works on the plan's element table, lengthening
 * openings before they are drawn.
 */
#include "design/output/sheet_layout.h"

#include "shared/plot/plot_file.h"
#include "shared/dxf/dxf_work.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "design/output/plan/plan_plot.h"
#include "design/state.h"
#include "shared/plot_sender/plot_sender.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace design {

// Slot 0 and field 0 pass the check as well as the highest numbers; anything beyond raises the
// subscript error instead of touching a neighbouring row.
int16_t& SheetTable::operator()(int slot, int field) {
    if (slot < 0 || slot > SheetSlots || field < 0 || field > SheetFields) base::Raise(base::err::Subscript);
    return rows[slot][field];
}

int16_t SheetTable::operator()(int slot, int field) const {
    if (slot < 0 || slot > SheetSlots || field < 0 || field > SheetFields) base::Raise(base::err::Subscript);
    return rows[slot][field];
}

namespace {

const char* const SlotNames[SheetSlots + 1] = {
    "",         "平面1F",  "平面2F",   "平面3F",  "平面4F",  "平面5F",  "立面1面",  "立面2面",  "立面3面",  "立面4面",
    "展開A面",  "展開B面", "展開C面",  "展開D面", "外観ﾊﾟｰｽ", "鳥瞰図", "内観ﾊﾟｰｽ", "敷地図", "配置図"};

// Module sizes are scaled by the project's module length as well as by the 1/48 step; Plain sizes
// take the 1/48 step alone.
enum class SizeRule { Module, Plain };

// Where a slot's extents are in its file's header (word numbers from 1).
struct SlotSource {
    int slot;
    int firstWord;  // smallest x; then largest x, smallest y, largest y
    SizeRule rule;
    // Added to the largest y before the height is taken, so it makes the frame taller without
    // moving its smallest y.
    int extraMaxY;
};

struct FileSource {
    const char* ext;
    std::vector<SlotSource> entries;
};

// Built once, on the first call. The order of the list is the order in which FillSheetTable opens
// the files, and SlotExtension searches the same list, so a new drawing needs only an entry here
// and a name in SlotNames.
const std::vector<FileSource>& Sources() {
    static const std::vector<FileSource> files = [] {
        std::vector<FileSource> f;
        FileSource m1{".M1", {}};
        // Each floor takes nine header words, of which four are extents: floor 1 starts at word
        // 73, floor 5 at word 109.
        for (int floor = 1; floor <= 5; ++floor) m1.entries.push_back({floor, 9 * floor + 64, SizeRule::Module, 0});
        f.push_back(m1);
        for (auto [ext, first] : {std::pair{".M3", 6}, std::pair{".M4", 10}}) {
            FileSource face{ext, {}};
            // The four faces start at words 11, 16, 21 and 26; ".M3" fills slots 6 to 9 and ".M4"
            // slots 10 to 13.
            for (int n = 1; n <= 4; ++n) face.entries.push_back({first + n - 1, 5 * n + 6, SizeRule::Module, 0});
            f.push_back(face);
        }
        f.push_back({".M5", {{14, 6, SizeRule::Plain, 0}}});
        f.push_back({".M6", {{15, 6, SizeRule::Plain, 0}}});
        f.push_back({".M7", {{16, 6, SizeRule::Plain, 0}}});
        f.push_back({".M8", {{17, 12, SizeRule::Plain, 720}}});
        f.push_back({".M9", {{18, 11, SizeRule::Module, 0}}});
        return f;
    }();
    return files;
}

}  // namespace

QString SlotName(int slot) {
    if (slot < 1 || slot > SheetSlots) return {};
    return QString::fromUtf8(SlotNames[slot]);
}

QString SlotExtension(int slot) {
    for (const FileSource& f : Sources())
        for (const SlotSource& s : f.entries)
            if (s.slot == slot) return QString::fromLatin1(f.ext);
    return {};
}

QString RowName(int row) {
    if (SheetFamily.standard()) return SlotName(row);
    // The family's row count and its list of names are checked separately, since the list may be
    // shorter than the rows.
    if (row < 1 || row > SheetFamily.rows || row > SheetFamily.names.size()) return {};
    return SheetFamily.names[row - 1];
}

// A bad choice raises division by zero because callers divide by the result. Standard choice 2
// gives 100, that is 1/100; a family's denominator of 0 marks a choice it does not offer.
int ScaleDenominator(int c) {
    if (SheetFamily.standard()) {
        if (c < 1) base::Raise(base::err::DivisionByZero);
        return 50 * c;
    }
    if (c < 1 || c > 5 || SheetFamily.denominators[c] == 0) base::Raise(base::err::DivisionByZero);
    return SheetFamily.denominators[c];
}

// Lengths are relative to A3: the same drawing covers about half the length on an A1 sheet, so its
// frame shrinks to 0.4994. Any number outside 1 to 3 takes the last factor.
double PaperFactor(int paper) {
    switch (paper) {
    case 1: return 0.4994;
    case 2: return 0.707;
    case 3: return 1.0;
    default: return 1.4157;
    }
}

float PaperFactorSingle(int paper) { return static_cast<float>(PaperFactor(paper)); }

// With a module of 1820, an extent of 4800 gives 4800 / 48 x 0.91 = 91.
int16_t ModuleFrameSize(int16_t d, int moduleSize) {
    return base::CInt(static_cast<double>(d) / 48.0 * (static_cast<double>(moduleSize) / 2000.0));
}

int16_t PlainFrameSize(int16_t d) { return base::CInt(static_cast<double>(d) / 48.0); }

bool FillSheetTable(const QString& folder, const QString& code, int moduleSize, base::Trap& trap) {
    SheetLayoutTable.clear();
    SheetFamily = {};
    for (const FileSource& f : Sources()) {
        const bool ok = trap.step([&] {
            const base::RecordFile file(base::JoinPath(folder, code + QString::fromLatin1(f.ext)));
            // A file too short to hold a drawing counts as absent; it is left as it is.
            if (file.byteSize() / base::RecordFile::RecordSize < 2) return;
            for (const SlotSource& s : f.entries) {
                const int r = s.slot;
                // Table fields 9 to 12 receive smallest x, largest x, smallest y and largest y.
                // Word numbers in the list count from 1 while the file's index counts from 0,
                // hence the - 1.
                for (int k = 0; k < 4; ++k) SheetLayoutTable(r, 9 + k) = file.word(1, s.firstWord - 1 + k);
                // This must come before dy is computed; slot 17's 720 adds 720 / 48 = 15 preview
                // units of height.
                SheetLayoutTable(r, 12) = base::I16(static_cast<long long>(SheetLayoutTable(r, 12)) + s.extraMaxY);
                const int16_t dx = base::I16(static_cast<long long>(SheetLayoutTable(r, 10)) - SheetLayoutTable(r, 9));
                const int16_t dy = base::I16(static_cast<long long>(SheetLayoutTable(r, 12)) - SheetLayoutTable(r, 11));
                SheetLayoutTable(r, 4) = s.rule == SizeRule::Module ? ModuleFrameSize(dx, moduleSize) : PlainFrameSize(dx);
                SheetLayoutTable(r, 5) = s.rule == SizeRule::Module ? ModuleFrameSize(dy, moduleSize) : PlainFrameSize(dy);
            }
        });
        // Leaving here skips the loop below, so rows already read keep their sizes but get neither
        // the present mark nor the defaults.
        if (!ok) return false;
    }
    for (int r = 1; r <= SheetSlots; ++r) {
        SheetLayoutTable(r, 3) = 1;
        // Field 8 marks a drawing as present only when both sizes are nonzero, so a floor without
        // extents stays out of the chooser even though its file exists.
        SheetLayoutTable(r, 8) = SheetLayoutTable(r, 4) != 0 && SheetLayoutTable(r, 5) != 0 ? 1 : 0;
        // Choice 2 is 1/100, the scale at which fields 4 and 5 are stored, so the default frame
        // needs no rescaling except for the paper.
        SheetLayoutTable(r, 7) = 2;
        SheetLayoutTable(r, 1) = 150;
        SheetLayoutTable(r, 2) = 80;
    }
    return true;
}

QStringList ChooserTexts() {
    QStringList texts;
    for (int r = 1; r <= SheetSlots; ++r)
        texts << (r <= SheetFamily.rows && SheetLayoutTable(r, 8) != 0 && SheetLayoutTable(r, 6) != 1 ? RowName(r)
                                                                                                     : QString());
    return texts;
}

// Sizes are stored for 1/100, so the multiplier is 2 / c: a width of 200 on A2 with choice 4
// (1/200) gives 0.707 x 200 x 0.5 = 70.7, rounded to 71. Orientation 2 swaps the sides after
// rounding.
FrameSize MenuFrame(int slot, int paper, int o, int c) {
    if (c < 1) base::Raise(base::err::DivisionByZero);
    const double factor = PaperFactor(paper);
    const double mult = 2.0 / c;
    FrameSize f{base::CInt(factor * SheetLayoutTable(slot, 4) * mult), base::CInt(factor * SheetLayoutTable(slot, 5) * mult)};
    if (o == 2) std::swap(f.w, f.h);
    return f;
}

FrameSize PreviewFrame(int slot, int paper) {
    if (!SheetFamily.standard()) {
        const double d = ScaleDenominator(SheetLayoutTable(slot, 7));
        const double p = PaperFactor(paper);
        FrameSize f{base::CInt(p * SheetLayoutTable(slot, 4) * (100 / d)),
                    base::CInt(p * SheetLayoutTable(slot, 5) * (100 / d))};
        if (SheetLayoutTable(slot, 3) == 2) std::swap(f.w, f.h);
        return f;
    }
    const float factor = PaperFactorSingle(paper);
    const int s = SheetLayoutTable(slot, 7);
    if (s == 0) base::Raise(base::err::DivisionByZero);
    const double mult = 2.0 / s;
    // The size is multiplied by the factor in single precision and only then widened. Doing it all
    // in double could round a near-half value the other way and change the frame by one unit.
    FrameSize f{base::CInt(mult * static_cast<double>(SheetLayoutTable(slot, 4) * factor)),
                base::CInt(mult * static_cast<double>(SheetLayoutTable(slot, 5) * factor))};
    if (SheetLayoutTable(slot, 3) == 2) std::swap(f.w, f.h);
    return f;
}

// The click marks the lower-left corner, as y grows downward on the preview. Field 6 set to 1
// takes the slot out of the chooser and makes KeepInPlotArea and RemoveAt count it.
void PlaceSlot(int slot, float px, float py, float h, int o, int s) {
    SheetLayoutTable(slot, 3) = base::I16(static_cast<long long>(o));
    SheetLayoutTable(slot, 7) = base::I16(static_cast<long long>(s));
    SheetLayoutTable(slot, 1) = base::CInt(px);
    SheetLayoutTable(slot, 2) = base::CInt(static_cast<float>(py - h));
    SheetLayoutTable(slot, 6) = 1;
}

// Works out the frame as placed, widens it by what the drawing reaches past it, lets the shared
// routine move the widened box, then takes the widening off again and stores the corner in the
// table.
shared::plot::FrameInArea KeepInPlotArea(int slot, int paper, bool dxf) {
    const int s = SheetLayoutTable(slot, 7);
    // A slot without a scale choice has no frame size, so its stored corner goes back unmoved,
    // before any division by s.
    if (s == 0) return {SheetLayoutTable(slot, 1), SheetLayoutTable(slot, 2)};
    const double factor = PaperFactor(paper);
    const double mult = SheetFamily.standard() ? 2.0 / s : 100.0 / ScaleDenominator(s);
    double w = base::CInt(SheetLayoutTable(slot, 4) * factor * mult);
    double h = base::CInt(SheetLayoutTable(slot, 5) * factor * mult);
    if (SheetLayoutTable(slot, 3) == 2) std::swap(w, h);
    // A floor plan draws its openings from the stored box, which stops at the
    // walls: a door leaf swung out beyond a wall lies past it. What lies past
    // is kept inside the area with the frame (preview units, whole units out).
    double left = 0, right = 0, top = 0, bottom = 0;
    if (SheetFamily.standard() && slot >= 1 && slot <= 5) {
        const plan::PlanReach r = plan::OpeningReach(slot, ModuleSize);
        // 4.16667 / 2 / 10 is 10 / 48, the step of ModuleFrameSize for lengths counted ten times
        // coarser. With module 2000, choice 2 and A3, k is about 0.208, so a reach of 10 becomes
        // 2.08 and rounds out to 3.
        const double k = ModuleSize / 2000.0 * 4.16667 * (2.0 / s) / 2 * factor / 10;
        const auto out = [k](double v) { return std::ceil(v * k); };
        if (SheetLayoutTable(slot, 3) == 2) {
            // Turned: the stored top comes to the left, the right to the top.
            left = out(r.top), right = out(r.bottom), top = out(r.right), bottom = out(r.left);
        } else {
            left = out(r.left), right = out(r.right), top = out(r.top), bottom = out(r.bottom);
        }
    }
    // The frames placed before, as the preview draws them: a frame moved in
    // is kept clear of them, what it draws past its frame included.
    std::vector<shared::plot::SheetBox> others;
    for (int r = 1; r <= SheetFamily.rows && r <= SheetSlots; ++r) {
        // The slot itself must be left out, or it would be kept clear of its own old position.
        if (r == slot || SheetLayoutTable(r, 6) != 1 || SheetLayoutTable(r, 8) != 1) continue;
        const FrameSize f = PreviewFrame(r, paper);
        others.push_back({double(SheetLayoutTable(r, 1)), double(SheetLayoutTable(r, 2)), double(f.w), double(f.h)});
    }
    shared::plot::PlotArea area = shared::plot::PlotAreaOf(paper);
    if (dxf) {
        // The file's sheet is +-W by +-H in 0.01 mm about its centre.
        const shared::dxf::SheetSize sheet = shared::dxf::PaperSheet(paper);
        // W is half the sheet in 0.01 mm and the area is in 0.1 mm: a W of 20000 allows 2 x 20000
        // / 10 = 4000. The minimum can only narrow the plotter's area.
        area.width = std::min(area.width, 2 * sheet.W / 10);
        area.height = std::min(area.height, 2 * sheet.H / 10);
    }
    shared::plot::FrameInArea kept = shared::plot::KeepFrameInPlotArea(
        base::I16(static_cast<long long>(SheetLayoutTable(slot, 1) - left)),
        base::I16(static_cast<long long>(SheetLayoutTable(slot, 2) - top)), w + left + right, h + top + bottom, paper,
        factor, 3, others, area);
    // Undoes the shift made for the call: a corner at 150 with a left reach of 3 goes in as 147,
    // and if it comes back unmoved it is stored as 150 again.
    kept.x = base::I16(static_cast<long long>(kept.x + left));
    kept.y = base::I16(static_cast<long long>(kept.y + top));
    SheetLayoutTable(slot, 1) = kept.x;
    SheetLayoutTable(slot, 2) = kept.y;
    return kept;
}

// Overlapping frames under the point all go in one call. Only the placed mark is cleared, so size,
// scale and orientation stay in the row.
int RemoveAt(float px, float py, int paper) {
    const double factor = PaperFactor(paper);
    int removed = 0;
    for (int r = 1; r <= SheetFamily.rows && r <= SheetSlots; ++r) {
        if (SheetLayoutTable(r, 8) != 1 || SheetLayoutTable(r, 6) <= 0) continue;
        const int s = SheetLayoutTable(r, 7);
        // Rows unmarked earlier in the loop stay unmarked when a later row raises here.
        if (s == 0) base::Raise(base::err::DivisionByZero);
        const float x = SheetLayoutTable(r, 1), y = SheetLayoutTable(r, 2);
        // Standard drawings: 2 / c; a detail family: 100 / its denominator.
        const double mult = SheetFamily.standard() ? 2.0 / s : 100.0 / ScaleDenominator(s);
        int16_t w = base::CInt(SheetLayoutTable(r, 4) * factor * mult);
        int16_t h = base::CInt(SheetLayoutTable(r, 5) * factor * mult);
        if (SheetLayoutTable(r, 3) == 2) std::swap(w, h);
        if (x <= px && px <= x + w && y <= py && py <= y + h) {
            SheetLayoutTable(r, 6) = 0;
            ++removed;
        }
    }
    return removed;
}

// Takes off the preview's margins, undoes the paper factor and turns y upward in tenths. On A3 the
// origin is preview point (140, 350), so (240, 250) becomes (1000, 1000).
PlotPoint SheetToPlot(double x, double y, int paper) {
    const double factor = PaperFactor(paper);
    const double a = paper == 3 ? 10 : 6, b = paper == 3 ? 5 : 6;
    return {base::CInt((x - (a + 130)) / factor * 10), base::CInt((355 - b - y) / factor * 10)};
}

QString OutputPort(const QString& stored) { return shared::plot_sender::OutputPort(stored); }

PrsetResult PrsetFrom(const shared::EnvSettings& env, int mode, const shared::plot::PlotSettings& previous) {
    return shared::plot::PrsetFrom(env, mode == 90 || mode == 92 || mode == 94, previous);
}

double HalfWallPush(int moduleSize, int wallThickness) {
    if (moduleSize == 0) base::Raise(base::err::DivisionByZero);
    // The thickness is cut to whole units before halving: 105 on a module of 1820 is 5.54, cut to
    // 5, which gives a push of 25.
    return 10.0 * base::Int(96.0 / moduleSize * wallThickness) / 2.0;
}

namespace {

// This list and the next share no kind. StdWallPrep moves only these and looks for joints only
// among the others, which is why it may file the wall ends once per floor.
bool IsOpening(int kind) { return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11; }
bool IsWallLike(int kind) { return kind == 1 || kind == 3 || kind == 8 || kind == 9 || kind == 10 || kind == 18; }

// One coordinate of an end moved away from the other end by `delta`: the start
// moves down when it is the smaller, the end moves up when the start is the
// smaller (so equal coordinates move the start up and the end down).
double Away(double v, double other, double delta, bool isEnd) {
    // With a delta of 25, a start at 100 facing an end at 300 goes to 75, and the end goes to 325.
    if (isEnd) return other < v ? v + delta : v - delta;
    return v < other ? v - delta : v + delta;
}

}  // namespace

void StdWallPrep(base::Table<int16_t, 3>& t, const base::Table<int16_t, 2>& next, int floors, double push,
                 bool everyPair) {
    // The floor count is held to 1..5, so a count of 0 still treats floor 1.
    const int last = std::min(std::max(floors, 1), 5);
    // Packs both coordinates into one number. Going through 16 unsigned bits keeps a negative y
    // from spilling its sign into the half that holds x.
    const auto key = [](int x, int y) { return std::uint32_t(std::uint16_t(x)) << 16 | std::uint16_t(y); };
    std::unordered_set<std::uint32_t> ends;
    for (int f = 1; f <= last; ++f) {
        // The counter names the next free element, so the elements in use are 1 to n - 1 and a
        // counter of 1 means an empty floor.
        const int n = next(1, f);
        if (n <= 1) continue;
        // The wall ends of the floor, filed once: the pass moves only
        // openings, so they stay as they are throughout.
        ends.clear();
        if (!everyPair)
            for (int i = 1; i <= n - 1; ++i)
                if (IsWallLike(t(5, f, i) % 100)) ends.insert(key(t(1, f, i), t(2, f, i))), ends.insert(key(t(3, f, i), t(4, f, i)));
        // An end counts as joined only when it matches a wall end exactly; one that meets a wall
        // midway along its length is free and gets pushed.
        const auto joined = [&](int x, int y) {
            if (!everyPair) return ends.count(key(x, y)) != 0;
            for (int i = 1; i <= n - 1; ++i) {
                if (!IsWallLike(t(5, f, i) % 100)) continue;
                if ((t(1, f, i) == x && t(2, f, i) == y) || (t(3, f, i) == x && t(4, f, i) == y)) return true;
            }
            return false;
        };
        for (int j = 1; j <= n - 1; ++j) {
            // The kind is the last two digits, so 205 is treated as kind 5.
            if (t(5, f, j) == 0 || !IsOpening(t(5, f, j) % 100)) continue;
            const double x1 = t(1, f, j), y1 = t(2, f, j), x2 = t(3, f, j), y2 = t(4, f, j);
            const bool startJoined = joined(t(1, f, j), t(2, f, j));
            const bool endJoined = joined(t(3, f, j), t(4, f, j));
            // Moves (x, y) away from (ox, oy); the other end keeps its loaded value.
            const auto moved = [&](double x, double y, double ox, double oy, bool isEnd) {
                if (x == ox) return std::pair{x, Away(y, oy, push, isEnd)};
                if (y == oy) return std::pair{Away(x, ox, push, isEnd), y};
                const double dx = std::abs(ox - x), dy = std::abs(oy - y);
                const double len = std::sqrt(dx * dx + dy * dy);
                // The push is shared out along the slope: from (0, 0) to (30, 40) with a push of
                // 25, the start moves by 15 and 20 to (-15, -20). Both differences are nonzero
                // here, so len cannot be 0.
                return std::pair{Away(x, ox, push * dx / len, isEnd), Away(y, oy, push * dy / len, isEnd)};
            };
            if (!startJoined) {
                const auto [nx, ny] = moved(x1, y1, x2, y2, false);
                t(1, f, j) = base::CInt(nx);
                t(2, f, j) = base::CInt(ny);
            }
            if (!endJoined) {
                const auto [nx, ny] = moved(x2, y2, x1, y1, true);
                t(3, f, j) = base::CInt(nx);
                t(4, f, j) = base::CInt(ny);
            }
        }
    }
}

}  // namespace design
