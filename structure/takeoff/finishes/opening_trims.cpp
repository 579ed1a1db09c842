// The trims of the openings: the survey that measures every opening, finds
// the rooms on its two sides and tallies it by width and class, the packing
// of trim pieces into stock sticks, and the rows of head jambs, window
// stools, sills, hanging posts and window casings (kind 5).
#include "base/numbers.h"
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/finishes_run.h"
#include "structure/takeoff/geometry/segment_sides.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "structure/takeoff/timber/timber_row.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace structure {

namespace {

void Add(int16_t& counter, int n) { counter = base::I16(counter + n); }

// The two sides may match the same member of the set, so {1, 2} also accepts 1 and 1.
bool Both(int a, int b, std::initializer_list<int> set) {
    auto in = [&](int t) { return std::find(set.begin(), set.end(), t) != set.end(); };
    return in(a) && in(b);
}
bool Either(int a, int b, std::initializer_list<int> set) {
    auto in = [&](int t) { return std::find(set.begin(), set.end(), t) != set.end(); };
    return in(a) || in(b);
}

bool OpeningKind(int kind) { return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11; }

// SidePieceOfShape repeats these conditions for its full scan. Change both together, or the filed
// search and the scan will give different answers.
bool IsRegisteredFitting(int f, int i) {
    const auto F = [&](int k) { return int(PlanElementTable(k, f, i)); };
    return F(5) > 0 && OpeningKind(F(5) % 100) && F(6) % 100 >= 80 && F(7) >= 0;
}

}  // namespace

RegisteredFittingEnds::RegisteredFittingEnds(int f, int count) {
    std::vector<BoxGrid::Box> a, b;
    for (int i = 1; i <= count; ++i) {
        if (!IsRegisteredFitting(f, i)) continue;
        // `element` runs parallel to the boxes in both grids and turns a box number back into a
        // plan element number.
        element.push_back(i);
        const int x1 = PlanElementTable(1, f, i), y1 = PlanElementTable(2, f, i);
        const int x2 = PlanElementTable(3, f, i), y2 = PlanElementTable(4, f, i);
        a.push_back({x1, y1, x1, y1});
        b.push_back({x2, y2, x2, y2});
    }
    first.emplace(a);
    second.emplace(b);
}

void RegisteredFittingEnds::Near(int x1, int y1, int x2, int y2, std::vector<int>& out) const {
    out.clear();
    std::vector<int> hit;
    // A neighbour's first end within 40 units of (x2, y2), or its second
    // end within 40 units of (x1, y1): whole units, 39 at most on each axis.
    first->Meeting({x2 - 39, y2 - 39, x2 + 39, y2 + 39}, hit);
    for (const int k : hit) out.push_back(element[size_t(k)]);
    second->Meeting({x1 - 39, y1 - 39, x1 + 39, y1 + 39}, hit);
    for (const int k : hit) out.push_back(element[size_t(k)]);
    std::sort(out.begin(), out.end());
    // A fitting can be hit at both ends; sorting and removing repeats leaves each candidate once,
    // in plan order.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Tells whether element e continues a registered fitting end to end along the same line. With
// `near` only the filed candidates are tried, without it elements 1 to count; both go through the
// full test below, so the filing only saves work.
bool SidePieceOfShape(int f, int e, int count, const RegisteredFittingEnds* near) {
    auto F = [&](int k, int i) { return int(PlanElementTable(k, f, i)); };
    const auto lineClass = [](int x1, int y1, int x2, int y2, double& slope) {
        if (x1 == x2) return 1;
        if (y1 == y2) return 2;
        // The divisor is the absolute longer run, so the sign follows the drawing direction: (0,0)
        // to (480,240) gives 0.5 and the reverse gives -0.5. Sloping pieces drawn in opposite
        // directions therefore do not match.
        slope = std::abs(x2 - x1) > std::abs(y2 - y1) ? double(float(y2 - y1) / float(std::abs(x2 - x1)))
                                                      : double(float(x2 - x1) / float(std::abs(y2 - y1)));
        return 3;
    };
    // This limit and the 39-unit margin in Near belong together; widening only this one would lose
    // neighbours that the grids never return.
    const auto close = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 40 && std::abs(ay - by) < 40; };
    double ps = 0;
    const int pc = lineClass(F(1, e), F(2, e), F(3, e), F(4, e), ps);
    std::vector<int> filed;
    if (near) near->Near(F(1, e), F(2, e), F(3, e), F(4, e), filed);
    for (size_t k = 0, n = near ? filed.size() : size_t(std::max(count, 0)); k < n; ++k) {
        const int i = near ? filed[k] : int(k) + 1;
        ++FinishesRowsTried;
        if (i == e || i > count || F(5, i) <= 0 || !OpeningKind(F(5, i) % 100) || F(6, i) % 100 < 80 || F(7, i) < 0)
            continue;
        double ds = 0;
        if (lineClass(F(1, i), F(2, i), F(3, i), F(4, i), ds) != pc) continue;
        if (pc == 3 && !(std::abs(ds - ps) < 0.05)) continue;
        // Only a first end against a second end counts; two first ends that touch are no match.
        if (close(F(1, i), F(2, i), F(3, e), F(4, e)) || close(F(3, i), F(4, i), F(1, e), F(2, e))) return true;
    }
    return false;
}

int OpeningWidthCm(double length, bool fitted, int moduleSize) {
    // 480 units are half a module, so 960 units at module 1820 give 182 cm. Both forms are the
    // same formula in a different order of operations, and the last bit of the result can tip the
    // rounding in CInt.
    const double w = fitted ? (length / 480) * (moduleSize / 20.0) : ((length / 480) * moduleSize) / 20;
    // The result indexes the width tallies, and the passes in OpeningTrimRows read lengths from 30
    // to 600, so the clamp keeps every opening where it will be found.
    return std::clamp(int(base::CInt(w)), 30, 600);
}

int PlainOpeningClass(int kind, int field6, int field7, int a, int b) {
    // Rows 1-3 need no side rooms; the caller looks them up only after.
    if (kind == 2 && field6 / 10000 >= 1) return 2;
    if (kind == 6) return 3;
    if (kind == 4 && field6 / 10000 >= 2) return 2;
    // The first match wins, so the order of these tests matters. Rooms 2 and 7 give 3 here, though
    // the later test for either of them alone would give 2; rooms 9 and 2 give 5 when field7 is 0
    // and 2 otherwise.
    if (a == 2 && b == 2) return 3;
    if (Both(a, b, {1, 2})) return 2;
    if (Both(a, b, {2, 7})) return 3;
    if (Both(a, b, {2, 13})) return 3;
    if (Both(a, b, {2, 4})) return 2;
    if (Either(a, b, {9}) && field7 == 0) return 5;
    if (Either(a, b, {2, 7})) return 2;
    return 1;
}

// Goes through the plan floor by floor and adds each opening to the tallies that OpeningTrimRows
// later reads. An opening with a fitting number above 1 and a height of 0 or more takes the fitted
// branch; the rest are tallied as plain. The counters are only added to, so the caller must pass
// them in cleared. CurrentFloor is left at the last floor surveyed.
void OpeningSurvey(int floors, OpeningTallies& t) {
    for (int f = 1; f <= floors; ++f) {
        CurrentFloor = int16_t(f);
        const int count = PlanElementCount(f) - 1;
        std::optional<FloorRoomSides> rooms;  // read when an opening first asks
        std::optional<RegisteredFittingEnds> fittings;  // filed when a side piece first asks
        for (int e = 1; e <= count; ++e) {
            auto field = [&](int k) { return int(PlanElementTable(k, f, e)); };
            const int kind = field(5) % 100;
            if (field(9) == 999 || !(kind == 2 || kind == 4 || kind == 5 || kind == 6)) continue;
            if (field(6) % 100 == 44) {
                if (!fittings) fittings.emplace(f, count);
                // A piece that continues a registered fitting gets no trims of its own.
                if (SidePieceOfShape(f, e, count, &*fittings)) continue;
            }
            const double dx = field(3) - field(1), dy = field(4) - field(2);
            const double length = std::sqrt(dx * dx + dy * dy);
            const bool fitted = field(6) % 100 > 1 && field(7) >= 0;
            const int w = OpeningWidthCm(length, fitted, ModuleSize);
            auto sides = [&] {
                if (!rooms) rooms.emplace(f);
                return rooms->Sides(float(field(1)), float(field(2)), float(field(3)), float(field(4)));
            };
            if (fitted) {
                if (kind == 2 && field(6) / 10000 >= 1) continue;
                const int h = field(7);
                // A fitted opening of height 0 is left out altogether; it does not fall back to
                // the plain tally.
                if (h == 0) continue;
                const SegmentSideTypes s = sides();
                const int cls = Either(s.side1, s.side2, {2, 5, 7, 11, 13}) ? 2 : 5;
                const int n = h <= 1700 ? 2 : 1;
                Add(t.fitted[std::size_t(w)][std::size_t(cls)], n);
                // Each entry in `wide` becomes one 91 cm hanging post.
                if (length > 1000) Add(t.wide[std::size_t(cls)], 1);
                if (cls == 5) {
                    Add(t.casing[std::size_t(w)], n);
                    // Both jambs are measured as one length in cm: a height of 1300 mm gives 260.
                    // Over 400, as with 2100 mm giving 420, it becomes two pieces of 300, because
                    // the casing pass reads no length above 400.
                    int jamb = base::CInt(h / 10.0 + h / 10.0);
                    int pieces = 1;
                    if (jamb > 400) jamb = 300, pieces = 2;
                    // A jamb of a few millimetres (0 cm) has no slot of its own.
                    if (jamb >= 1) Add(t.casing[std::size_t(jamb)], pieces);
                }
                continue;
            }
            int cls;
            // These are the cases PlainOpeningClass settles before it looks at the rooms, so zeros
            // can stand in for them and the room lookup is saved. A change to its early tests must
            // be made here too.
            if ((kind == 2 && field(6) / 10000 >= 1) || kind == 6 || (kind == 4 && field(6) / 10000 >= 2)) {
                cls = PlainOpeningClass(kind, field(6), field(7), 0, 0);
            } else {
                const SegmentSideTypes s = sides();
                cls = PlainOpeningClass(kind, field(6), field(7), s.side1, s.side2);
            }
            const bool bath = cls == 5;
            if (!bath && field(6) % 100 <= 0 && field(7) == 0 && field(9) <= 0 && length > 1000)
                Add(t.wide[std::size_t(cls)], 1);
            Add(t.plain[std::size_t(w)][std::size_t(cls)], 1);
        }
    }
}

void TrimMaterialLookup(FinishesRun& run, int e) {
    run.rows.row.rowClass = 1;
    run.rows.row.selection = e;
    if (e == 0) {
        MaterialLookup(run, 0);
        return;
    }
    // Only a true result puts in the fixed lengths, longest first with slot 0 unused; otherwise
    // this function leaves trimStock as it is.
    if (MaterialLookup(run, e)) run.trimStock = {0, 400, 300, 200, 100, 500};
}

// Adds n pieces of p cm to the stick counts, relying on stock lengths 1 to 4 running from longest
// to shortest. With 400, 300, 200 and 100, seven pieces of 130 become three sticks of 300 holding
// two each, and the last piece goes on a 200. A piece longer than stock 1 is not counted at all,
// so the caller has to write it.
void StockPack(FinishesRun& run, int p, int n) {
    const int s1 = run.trimStock[1], s2 = run.trimStock[2], s3 = run.trimStock[3], s4 = run.trimStock[4];
    auto& c = run.stockCount;
    auto fit = [&](int stock, int k) {
        // Both the count and the remainder hang on the condition: eight pieces of 30 on a 100
        // stick fill two sticks by threes, and the two left over share a third.
        if (stock > 0 && 3 * p <= stock) Add(c[k], n / 3), n %= 3;
        if (stock > 0 && 2 * p <= stock) Add(c[k], n / 2), n %= 2;
    };
    // Three or two to the shortest stick that takes them, else one each.
    fit(s4, 4);
    if (p <= s4) return Add(c[4], n);
    fit(s3, 3);
    fit(s2, 2);
    if (p <= s3) return Add(c[3], n);
    if (p <= s2) return Add(c[2], n);
    fit(s1, 1);
    if (p <= s1) Add(c[1], n);
}

// The length c comes in cm and is written in metres. The quantity is not set here, so the caller
// must put it in the row first.
void TrimRow(FinishesRun& run, const QString& word, const QString& species, const QString& grade, int a, int b,
             int c) {
    run.rows.row.unit = 21;
    TimberRow(run.rows, word, species, grade, a, b, base::Str(c / 100.0));
}

namespace {

// The species block start and grade group of a material entry.
struct EntryBlock {
    int start, group;
};
// Entries below 141 lie in blocks of 14: entry 20 gives start 15 and group (5 + 1) / 4 = 1. From
// 141 on an entry is its own block.
EntryBlock BlockOf(int e) {
    if (e < 141) return {((e - 1) / 14) * 14 + 1, ((e - 1) % 14 + 1) / 4};
    return {e, 1};
}

struct Section {
    int a, b;
};

}  // namespace

void OpeningTrimRows(FinishesRun& run, const OpeningTallies& t) {
    // The wood values of ".S1" (records 8-10 of a file of more than 6 records).
    run.woodCodes.fill(0);
    {
        const SpecFile spec = SpecFile::Read();
        // With 6 records or fewer the codes stay 0, and the defaults below apply.
        if (spec.records() > 6)
            for (int n = 1; n <= SpecWoodItems; ++n) run.woodCodes[std::size_t(n)] = spec.woodCode(n);
    }
    TakeoffRow& row = run.rows.row;
    row.kind = 5;
    // Code 0 gives a depth of 90 and code 1 gives 105.
    const int dw = run.woodCodes[13] * 15 + 90;
    auto section = [&](int member, int defaultB) -> Section {
        const MemberMat& m = run.member[std::size_t(member)];
        // The member's own section counts only at a depth of 105; at 90 the result is 90 by the
        // default, even when the member has a size.
        if (m.height != 0 && dw == 105) return {m.height, m.width};
        return {dw, defaultB};
    };
    // One pass: lookup, the member's texts, the pieces of length 30..last.
    auto pass = [&](const QString& word, int e, int member, Section s, auto pieces, int last) {
        TrimMaterialLookup(run, e);
        const QString species = run.species[std::size_t(member)], grade = run.grade[std::size_t(member)];
        // StockPack adds to what is there, so without this the sticks of the previous pass would
        // be written again.
        run.stockCount.fill(0);
        for (int len = 30; len <= last; ++len) {
            const int n = pieces(len);
            if (n <= 0) continue;
            // StockPack drops pieces longer than the longest stick, so they get a row here at
            // their own length.
            if (len > run.trimStock[1]) {
                row.quantity = n;
                TrimRow(run, word, species, grade, s.a, s.b, len);
            } else {
                StockPack(run, len, n);
            }
        }
        // The sticks are written after the last length, so pieces of different widths on the same
        // stock share one row.
        for (int k = 1; k <= 4; ++k)
            if (run.stockCount[std::size_t(k)] > 0) {
                row.quantity = run.stockCount[std::size_t(k)];
                TrimRow(run, word, species, grade, s.a, s.b, run.trimStock[std::size_t(k)]);
            }
    };
    // Head jambs and window stools: one pass per class.
    int e = run.woodCodes[4] == 0 ? 1 : run.woodCodes[4];
    EntryBlock blk = BlockOf(e);
    auto classEntry = [&](const EntryBlock& b, int c, int offset) {
        // Block start 15, group 1, class 3 and offset 1 give entry 19; group 2 gives 23. Class 5
        // takes the block's first entry.
        return c < 5 ? b.start + c + offset + (b.group - 1) * 4 : b.start;
    };
    for (int c = 1; c <= 5; ++c)
        pass(QStringLiteral("鴨居"), classEntry(blk, c, 1), 25, section(25, 45),
             [&](int len) { return int(t.plain[std::size_t(len)][std::size_t(c)]); }, 600);
    for (int c = 1; c <= 5; ++c)
        pass(QStringLiteral("窓台"), classEntry(blk, c, 1), 27, section(27, 45),
             [&](int len) { return int(t.fitted[std::size_t(len)][std::size_t(c)]); }, 600);
    // Sills: every class together.
    e = run.woodCodes[5] == 0 ? 2 : run.woodCodes[5];
    // Codes below 141 are one above the entry looked up, so the default 2 reads entry 1.
    if (e < 141) --e;
    pass(QStringLiteral("敷居"), e, 26, section(26, 45),
         [&](int len) {
             int n = 0;
             // These are the same plain tallies the head jambs used; the class only chose the
             // material there, so here it is summed away.
             for (int c = 1; c <= 5; ++c) n += t.plain[std::size_t(len)][std::size_t(c)];
             return n;
         },
         600);
    // Hanging posts: 91 cm pieces, always packed.
    e = run.woodCodes[2] == 0 ? 1 : run.woodCodes[2];
    blk = BlockOf(e);
    const MemberMat& post = run.member[6];
    // The post takes width before height, the reverse of `section`, and falls back to a square of
    // the depth.
    const Section postSection = post.height != 0 && dw == 105 ? Section{post.width, post.height} : Section{dw, dw};
    for (int c = 1; c <= 5; ++c) {
        TrimMaterialLookup(run, classEntry(blk, c, 2));
        run.stockCount.fill(0);
        // With the fixed stock lengths a 91 cm post fits a 100 stick singly, so five posts take
        // five sticks.
        if (t.wide[std::size_t(c)] > 0) StockPack(run, 91, t.wide[std::size_t(c)]);
        for (int k = 1; k <= 4; ++k)
            if (run.stockCount[std::size_t(k)] > 0) {
                row.quantity = run.stockCount[std::size_t(k)];
                TrimRow(run, QStringLiteral("吊束"), run.species[6], run.grade[6], postSection.a, postSection.b,
                        run.trimStock[std::size_t(k)]);
            }
    }
    // Window casings: pieces up to 400 cm.
    const MemberMat& casing = run.member[32];
    // The casing's section comes straight from the member, whatever the depth, and a missing entry
    // falls back to 1.
    pass(QStringLiteral("窓額縁"), casing.entry == 0 ? 1 : casing.entry, 32, Section{casing.width, casing.height},
         [&](int len) { return int(t.casing[std::size_t(len)]); }, 400);
}

}  // namespace structure
