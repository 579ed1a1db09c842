/*
 * Builds, edits and counts the columns of each floor. ColumnTable is the shared state: fields 1
 * and 2 hold the position, 3 the kind, 4 the species and 5 the size class, while ColumnCount holds
 * the next free index, so 1 means an empty floor. The kind is a grade or special type plus 100 for
 * a through column or 200 for a 4 m one; 0 is a deleted record and 13 a text character. Generation
 * refills the table from the plan and the rooms, the editing functions change records in place,
 * and the list turns the table into quantity lines.
 */
#include "structure/columns/hasira_table.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/sjis.h"
#include "shared/geometry/box_grid.h"
#include "structure/common/drafting.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace structure {

namespace {

// Clamped so that a missing or wild setting still gives loops that stay within 1 to MaxFloors.
int Floors() { return std::clamp<int>(ProjectSettings(9), 1, MaxFloors); }

// The counts are next free indexes, so the last record is one less. A floor outside the table
// gives 0, which makes a loop from 1 run zero times.
int PlanLast(int f) { return PlanElementCount.InBounds(f) ? PlanElementCount(f) - 1 : 0; }
int RoomLast(int f) { return RoomCount.InBounds(f) ? RoomCount(f) - 1 : 0; }

struct Edge {
    double ax, ay, bx, by;
};

// The edges of the floor's 和室, 広縁, 床間 and 仏間, room by room.
std::vector<Edge> QualifyingEdges(int f) {
    std::vector<Edge> edges;
    const int last = std::min(RoomLast(f), RoomTable.UBound(3));
    for (int r = 1; r <= last; ++r) {
        const int type = RoomTable(5, f, r);
        if (type != 2 && type != 7 && type != 11 && type != 14) continue;
        const double x1 = RoomTable(1, f, r), y1 = RoomTable(2, f, r);
        const double x2 = RoomTable(3, f, r), y2 = RoomTable(4, f, r);
        // From 10000 up, field 8 marks a three-cornered room whose third corner is in fields 6 and
        // 7. Otherwise the two points are opposite corners of a rectangle with sides along the
        // axes.
        if (RoomTable(8, f, r) >= 10000) {
            const double x3 = RoomTable(6, f, r), y3 = RoomTable(7, f, r);
            edges.push_back({x1, y1, x2, y2});
            edges.push_back({x2, y2, x3, y3});
            edges.push_back({x1, y1, x3, y3});
        } else {
            edges.push_back({x1, y1, x2, y1});
            edges.push_back({x2, y1, x2, y2});
            edges.push_back({x1, y2, x2, y2});
            edges.push_back({x1, y1, x1, y2});
        }
    }
    return edges;
}

// Measured on each axis separately and strictly: an offset of 29 in both x and y is still at the
// end, 30 in either is not.
bool AtEnd(double px, double py, double ex, double ey) { return std::fabs(px - ex) < 30 && std::fabs(py - ey) < 30; }

// The edges filed by the reach of PointOnEdge: 20 to every side of the
// edge's box and, for a slanting edge, its rise over those 20.
shared::geometry::BoxGrid EdgeGrid(const std::vector<Edge>& edges) {
    shared::geometry::BoxGrid grid(1920);
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge& e = edges[k];
        // PointOnEdge accepts points up to 20 beyond an end in x, where the line has already
        // climbed further. For an edge from (0,0) to (1000,500) the slope is 0.5, so the box grows
        // by 10 in y. The test against 20 must stay the same as the one in PointOnEdge.
        const double rise = std::fabs(e.bx - e.ax) > 20 ? std::fabs((e.by - e.ay) / (e.bx - e.ax)) * 20 : 0;
        // One unit more than the tolerance keeps points exactly 20 away inside the box. The number
        // filed is the edge's index in `edges`, so that vector must not be reordered while the
        // grid is in use.
        grid.Add(std::min(e.ax, e.bx) - 21, std::min(e.ay, e.by) - 21 - rise, std::max(e.ax, e.bx) + 21,
                 std::max(e.ay, e.by) + 21 + rise, int(k));
    }
    return grid;
}

}  // namespace

// Takes the species from the project's own file first, then from the member table, and keeps
// `previous` only when both have too few records. Whatever comes out is forced into range at the
// end, with 1 as the fallback.
ColumnDefaults HasiraDefaults(const base::RecordFile& spec, const master::MemberMaterialTable& members,
                              int previous) {
    int c = previous, s = 0;
    bool settled = false;
    // Wood items 2 (柱) and 13 of the project's ".S1".
    if (const SpecFile file = SpecFile::FromFile(spec); file.records() >= 8) {
        // Codes run in blocks of 14 per class: 1 to 14 give 1, 15 to 28 give 2. A code of 0 also
        // gives 1, because -1 / 14 truncates to 0.
        c = (file.woodCode(2) - 1) / 14 + 1;
        s = (file.woodCode(13) - 1) / 14 + 1;
        // Only the species decides whether the file settles the matter. The size read here is kept
        // even when the species then comes from the member table.
        settled = c >= 1 && c <= 10;
    }
    // Else the member "柱" of the member table (record 2, entry 3), the very
    // member a take-off writes into the ".S1" as wood item 2: a column placed
    // before the first take-off takes the species it takes after it (the
    // sill brace's, record 1 entry 2, is no column's).
    constexpr int kColumnMember = 5;
    if (!settled && members.recordCount() >= 2) {
        c = (members.materialEntry(kColumnMember) - 1) / 14 + 1;
        if (c < 1 || c > 10) c = 0;
    }
    ColumnDefaults d;
    d.species = c >= 1 && c <= 10 ? c : 1;
    d.size = s >= 1 && s <= 5 ? s : 1;
    return d;
}

// Slot 12 of StructStringTable carries the species from one entry to the next as text, so it must
// be read before the new value overwrites it.
ColumnDefaults HasiraEntryStep() {
    const int previous = base::CInt(base::Val(StructStringTable(12)));
    const base::RecordFile spec(DataFolder() + ProjectCode + QStringLiteral(".S1"));
    const ColumnDefaults d = HasiraDefaults(spec, master::MemberMaterialTable::Read(), previous);
    StructStringTable(12) = base::Str(d.species);
    return d;
}

// Species k goes to slot k + 1, filling slots 2 to 11 and leaving slot 12 to HasiraEntryStep.
// Without a species list the names already there stay.
void HasiraSpeciesNames(const master::MaterialNameTable& names) {
    if (!names.hasSpeciesList()) return;
    for (int k = 1; k <= 10; ++k) StructStringTable(k + 1) = base::FromSjis(names.speciesHead(k));
}

// Tells whether a point lies within 20 of an edge, its ends included. The distance is taken along
// y for a slanting or level edge and along x for an upright one, not at right angles to the edge.
bool PointOnEdge(double px, double py, double ax, double ay, double bx, double by) {
    if (std::fabs(bx - ax) > 20) {
        // Height of the line at px. On the edge from (0,0) to (1000,500), px = 400 gives 200, so
        // py = 215 passes and py = 225 fails.
        const double yl = (by - ay) / (bx - ax) * (px - ax) + ay;
        if (std::fabs(py - yl) > 20) return false;
        // Only the x values are swapped, for the range test below. The line height has to be
        // computed before this, while ax still belongs to ay.
        if (ax > bx) std::swap(ax, bx);
        return std::fabs(ax - px) <= 20 || std::fabs(bx - px) <= 20 || (ax < px && px < bx);
    }
    // Edges spanning 20 or less in x count as upright, which also keeps the division above away
    // from a zero or tiny divisor.
    if (std::fabs(bx - px) > 20) return false;
    return std::fabs(ay - py) <= 20 || std::fabs(by - py) <= 20 || (ay < py && py < by) || (by < py && py < ay);
}

// Rebuilds every floor in use from the plan, discarding its earlier columns. The passes depend on
// their order: the second sets the grade from the rooms and the third raises that grade. With
// everyPair the grid is bypassed but the exact tests stay the same, and ColumnPairsTried counts
// the pairs tested either way.
void HasiraGen(const ColumnDefaults& d, bool everyPair) {
    const int floors = Floors();
    // The filed candidates near (x, y), or with everyPair all `count` of them.
    const auto near = [everyPair](const shared::geometry::BoxGrid& grid, double x, double y, int count,
                                  std::vector<int>& out) {
        if (!everyPair) {
            grid.Meeting(x, y, x, y, out);
            return;
        }
        out.resize(std::size_t(std::max(count, 0)));
        for (int k = 0; k < count; ++k) out[std::size_t(k)] = k;
    };
    // Pass 1: the plan's columns and half columns in plan order.
    for (int f = 1; f <= floors; ++f) {
        ColumnCount(f) = 1;
        for (int i = 1; i <= PlanLast(f); ++i) {
            const int word = PlanElementTable(5, f, i);
            if (word <= 0) continue;
            // The last two digits of the word are the element kind. A word with a nonzero hundreds
            // digit is passed over below, so 3 is taken and 103 is not.
            const int k = word % 100;
            if (k != 3 && k != 9 && k != 10) continue;
            if ((word / 100) % 10 != 0) continue;
            const int n = ColumnCount(f);
            // n is the slot about to be filled, so the floor can hold exactly ColumnFloorLimit
            // records; further elements are dropped.
            if (n > ColumnFloorLimit) continue;
            ColumnTable(f, 1, n) = PlanElementTable(1, f, i);
            ColumnTable(f, 2, n) = PlanElementTable(2, f, i);
            // Plan kind 3 becomes grade 2, 9 becomes 8 and 10 becomes 7. Kinds 7 and 8 are the
            // half columns, which the two grading passes leave alone.
            ColumnTable(f, 3, n) = base::I16(k == 3 ? 2 : 17 - k);
            ColumnTable(f, 4, n) = base::I16(d.species);
            ColumnTable(f, 5, n) = base::I16(d.size);
            ColumnCount(f) = base::I16(n + 1);
        }
    }
    // Pass 2: faces shown to the qualifying rooms (an edge's ends do not count).
    for (int f = 1; f <= floors; ++f) {
        const std::vector<Edge> edges = QualifyingEdges(f);
        const shared::geometry::BoxGrid grid = EdgeGrid(edges);
        std::vector<int> cands;
        for (int r = 1; r <= ColumnCount(f) - 1; ++r) {
            const int kind = ColumnTable(f, 3, r);
            if (kind != 1 && kind != 2) continue;
            const double px = ColumnTable(f, 1, r), py = ColumnTable(f, 2, r);
            int faces = 0;
            near(grid, px, py, int(edges.size()), cands);
            for (const int c : cands) {
                const Edge& e = edges[std::size_t(c)];
                ++ColumnPairsTried;
                // The point must be on the edge yet not at either end, so a column at a room's
                // corner gains nothing from that room, while one along a wall gains a face.
                if (PointOnEdge(px, py, e.ax, e.ay, e.bx, e.by) && !AtEnd(px, py, e.ax, e.ay) && !AtEnd(px, py, e.bx, e.by))
                    ++faces;
            }
            // Grade 2 is the base without a face. One face gives 3 (一方無地) and two give 4 (二方無地).
            ColumnTable(f, 3, r) = base::I16(2 + faces);
        }
    }
    // Pass 3: openings that end at a column add a face each, up to 四方無地.
    for (int f = 1; f <= floors; ++f) {
        const std::vector<Edge> edges = QualifyingEdges(f);
        const shared::geometry::BoxGrid grid = EdgeGrid(edges);
        std::vector<int> marked, cands;
        for (int i = 1; i <= PlanLast(f); ++i) {
            const int k = PlanElementTable(5, f, i) % 100;
            if (k != 2 && k != 4 && k != 6) continue;
            const double x1 = PlanElementTable(1, f, i), y1 = PlanElementTable(2, f, i);
            const double x2 = PlanElementTable(3, f, i), y2 = PlanElementTable(4, f, i);
            bool mark = false;
            // An opening of kind 2 with field 7 at 0 or below counts wherever it stands. The
            // others need field 6 below 10000 and both ends on one and the same room edge.
            if (k == 2 && PlanElementTable(7, f, i) <= 0) {
                mark = true;
            } else if (PlanElementTable(6, f, i) < 10000) {
                // Looking near the first end is enough, since an edge that carries both ends must
                // also pass this one.
                near(grid, x1, y1, int(edges.size()), cands);
                for (const int c : cands) {
                    const Edge& e = edges[std::size_t(c)];
                    ++ColumnPairsTried;
                    if (PointOnEdge(x1, y1, e.ax, e.ay, e.bx, e.by) && PointOnEdge(x2, y2, e.ax, e.ay, e.bx, e.by)) {
                        mark = true;
                        break;
                    }
                }
            }
            if (mark) marked.push_back(i);
        }
        // The marked openings by their ends, within AtEnd's reach.
        shared::geometry::BoxGrid ends(1920);
        for (std::size_t m = 0; m < marked.size(); ++m)
            for (int end = 0; end < 2; ++end) {
                const int x = PlanElementTable(1 + 2 * end, f, marked[m]), y = PlanElementTable(2 + 2 * end, f, marked[m]);
                // What is filed is the position in `marked`, not the plan index, so each candidate
                // has to be translated back through `marked` below.
                ends.Add(x - 30, y - 30, x + 30, y + 30, int(m));
            }
        for (int r = 1; r <= ColumnCount(f) - 1; ++r) {
            const int kind = ColumnTable(f, 3, r);
            // Leaves out half columns and anything else without a grade from 1 to 6.
            if (kind < 1 || kind > 6) continue;
            const double px = ColumnTable(f, 1, r), py = ColumnTable(f, 2, r);
            int n = 0;
            near(ends, px, py, int(marked.size()), cands);
            for (const int m : cands)
                if (const int i = marked[std::size_t(m)]; ++ColumnPairsTried, AtEnd(px, py, PlanElementTable(1, f, i), PlanElementTable(2, f, i)) ||
                    AtEnd(px, py, PlanElementTable(3, f, i), PlanElementTable(4, f, i)))
                    ++n;
            // Grade 3 with two openings becomes 5; grade 5 with three stops at 6.
            ColumnTable(f, 3, r) = base::I16(std::min(6, kind + n));
        }
    }
}

// Counts the columns into a flat table first and then walks it in fixed order, so the lines come
// out by floor, species, length, section and grade whatever the order of the records. `species` is
// read at 1 to 10.
std::vector<QuantityLine> HasiraList(const std::array<QString, 11>& species) {
    // counts[f][species group][length group][section item][grade], all 1-based.
    static constexpr int F = 6, S = 12, L = 4, I = 10, G = 7;
    std::vector<long> counts(F * S * L * I * G, 0);
    // Row-major index into the flat table. Each dimension is one larger than its highest index
    // because the indexes start at 1; S = 12, for instance, serves groups 1 to 11.
    auto at = [&](int f, int s, int l, int i, int g) -> long& { return counts[(((f * S + s) * L + l) * I + i) * G + g]; };
    const int floors = Floors();
    for (int f = 1; f <= floors; ++f) {
        const int last = std::min<int>(ColumnCount(f) - 1, ColumnTable.UBound(3));
        for (int r = 1; r <= last; ++r) {
            const int word = ColumnTable(f, 3, r);
            if (word <= 0 || word == 13) continue;
            const int hundreds = word / 100;
            // The hundreds digit gives the length group: 103 is a through column, 203 a 4 m one
            // and plain 3 a 3 m one.
            const int lg = hundreds == 1 ? 3 : hundreds == 2 ? 2 : 1;
            if (f % 2 == 0 && lg == 3) continue;  // a through column is counted on its lower floor
            const int k = word % 100;
            int sg = ColumnTable(f, 4, r);
            // Group 11 collects columns without a usable species; their lines are printed without
            // a species name.
            if (sg < 1 || sg > 10) sg = 11;
            int item, grade = 1;
            if (k == 7 || k == 8) {
                item = 6;
            } else if (k >= 9 && k <= 11) {
                // Kinds 9, 10 and 11 become items 7, 8 and 9. They are listed without species or
                // grade, so all go to group 11 with grade 1.
                item = k - 2, sg = 11;
            } else if (k <= 6) {
                // Two departures from the plain rule "section item = size class,
                // grade = kind", both to count every column the plan shows
                // instead of failing on a record the rule has no row for: a
                // size class outside 1-5 (a record written by hand or by an
                // older generator) counts in the nearest of the five section
                // rows, and kind 0 -- a bare 100 or 200, a through or 4 m
                // column without a grade -- counts as 一等並柱, the plain grade.
                item = std::clamp<int>(ColumnTable(f, 5, r), 1, 5);
                grade = std::max(k, 1);
            } else {
                continue;  // no column kind
            }
            ++at(f, sg, lg, item, grade);
        }
    }
    static const QString lengthText[] = {{}, QStringLiteral(" ３ｍ柱 "), QStringLiteral(" ４ｍ柱 "),
                                         QStringLiteral(" 通し柱 ")};
    static const QString itemText[] = {{},
                                       QStringLiteral(" 3.5寸"),
                                       QStringLiteral(" 4.0寸"),
                                       QStringLiteral(" 4.5寸"),
                                       QStringLiteral(" 5.0寸"),
                                       QStringLiteral(" 5.5寸"),
                                       QStringLiteral("半　柱"),
                                       QStringLiteral("床　柱"),
                                       QStringLiteral("玄関柱"),
                                       QStringLiteral("鉄骨柱")};
    static const QString gradeText[] = {{},
                                        QStringLiteral("一等並柱"),
                                        QStringLiteral("一 等 柱"),
                                        QStringLiteral("一方無地"),
                                        QStringLiteral("二方無地"),
                                        QStringLiteral("三方無地"),
                                        QStringLiteral("四方無地")};
    std::vector<QuantityLine> lines;
    for (int f = 1; f <= MaxFloors; ++f)
        for (int s = 1; s <= 11; ++s)
            for (int l = 1; l <= 3; ++l)
                for (int i = 1; i <= 9; ++i)
                    for (int g = 1; g <= 6; ++g) {
                        const long n = at(f, s, l, i, g);
                        if (n <= 0) continue;
                        QString item = QString::number(f) + QStringLiteral("階 ");
                        if (s <= 10) item += base::ToFullWidth(species[s].left(5));
                        item += lengthText[l] + itemText[i];
                        // Items 7 to 9 have no grade to show. Half columns are item 6 and carry
                        // the default grade 1.
                        if (i <= 6) item += QStringLiteral(" ") + gradeText[g];
                        lines.push_back({item, double(n), QStringLiteral("本")});
                    }
    return lines;
}

}  // namespace structure

namespace structure {

namespace {

// Returns a reference, so assigning to the result writes straight into ColumnTable.
int16_t& Col(int f, int field, int r) { return ColumnTable(f, field, r); }

// The first record of floor f at exactly (X, Y) that passes `take`, or 0.
template <typename Pred>
int FindAt(int f, int X, int Y, Pred take) {
    // The predicate receives the whole kind word, hundreds included, so a test such as k != 7 does
    // not exclude 107.
    for (int r = 1; r <= ColumnCount(f) - 1; ++r)
        if (Col(f, 1, r) == X && Col(f, 2, r) == Y && take(int(Col(f, 3, r)))) return r;
    return 0;
}

// Pairs record r of floor f with the column at the same point of the
// partner floor; `code` is 100 or 102. False when no partner exists.
bool PairThrough(int f, int r, int code, const ColumnDefaults& d) {
    const int pf = PartnerFloor(f);
    const int X = Col(f, 1, r), Y = Col(f, 2, r);
    // Deleted records, text characters and half columns cannot be the other half of a through
    // column.
    const int p = FindAt(pf, X, Y, [](int k) { return k != 0 && k != 13 && k != 7 && k != 8; });
    if (p == 0) return false;
    // Each side keeps its own grade under the new hundreds: with code 100, grades 3 and 4 become
    // 103 and 104. Code 102 is for a new record whose kind is still 0, which gives it grade 2.
    Col(pf, 3, p) = base::I16(Col(pf, 3, p) % 100 + 100);
    Col(f, 3, r) = base::I16(code + Col(f, 3, r) % 100);
    // Above 108 are the special columns, 109 to 111. Such a kind is copied to the other floor so
    // that both halves agree; if both have one, record r wins.
    if (Col(f, 3, r) > 108) Col(pf, 3, p) = Col(f, 3, r);
    else if (Col(pf, 3, p) > 108) Col(f, 3, r) = Col(pf, 3, p);
    // Size 1 is treated as unset, so a larger class on either side spreads to the other, with
    // record r going first.
    if (Col(f, 5, r) > 1) Col(pf, 5, p) = Col(f, 5, r);
    else if (Col(pf, 5, p) > 1) Col(f, 5, r) = Col(pf, 5, p);
    if (Col(f, 4, r) == 0) Col(f, 4, r) = base::I16(d.species);
    const int ps = Col(pf, 4, p), rs = Col(f, 4, r);
    // A species other than the default wins over the default, and the partner's wins if both
    // differ. With default 1, record 3 and partner 5 both end as 5; record 3 and partner 1 both
    // end as 3.
    if (ps != d.species && ps != rs) Col(f, 4, r) = base::I16(ps);
    else if (rs != d.species && rs != ps) Col(pf, 4, p) = base::I16(rs);
    return true;
}

}  // namespace

int PartnerFloor(int f) { return f == 2 ? 1 : 2; }

// Changes the record already at the exact point, or appends a new one if there is none. A through
// column also needs a column at the same point of the partner floor; without one, noPartner is set
// and nothing is paired.
PlaceResult HasiraPlace(int f, int tool, int X, int Y, const ColumnDefaults& d) {
    static constexpr int kCode[13] = {1, 2, 3, 4, 5, 6, 10, 7, 8, 100, 9, 200, 11};
    PlaceResult result;
    if (tool < 0 || tool > 12 || ColumnCount(f) >= ColumnFloorLimit + 1) return result;
    int code = kCode[tool];
    // Deleted records match too, so placing on one brings its slot back with the species and size
    // it had.
    const int r = FindAt(f, X, Y, [](int k) { return k != 13; });
    if (r != 0) {
        const int k = Col(f, 3, r);
        if (tool == 9) {
            if (k == 7 || k == 8) return result;
            result.noPartner = !PairThrough(f, r, 100, d);
        } else if (tool == 11) {
            Col(f, 3, r) = base::I16(200 + k % 100);
        } else {
            // Integer division keeps the length part: tool 4 on 103 gives 105.
            Col(f, 3, r) = base::I16(k / 100 * 100 + code);
        }
        return result;
    }
    // A new through or 4 m column has no earlier grade to keep, so it starts with grade 2, as 102
    // or 202.
    if (code == 100 || code == 200) code += 2;
    const int n = ColumnCount(f);
    // PairThrough reads the record from the table, so it must be filled in before that call. It
    // joins the floor only when ColumnCount is raised at the end, which is why a failed pairing
    // can simply clear the slot.
    Col(f, 1, n) = base::I16(X), Col(f, 2, n) = base::I16(Y);
    Col(f, 3, n) = 0, Col(f, 4, n) = 0, Col(f, 5, n) = 0;
    if (code == 102) {
        if (!PairThrough(f, n, 102, d)) {
            Col(f, 1, n) = Col(f, 2, n) = Col(f, 3, n) = Col(f, 4, n) = 0;
            result.noPartner = true;
            return result;
        }
        // The size is still 0 unless the partner passed on a class above 1.
        if (Col(f, 5, n) < 1) Col(f, 5, n) = 1;
    } else {
        Col(f, 3, n) = base::I16(code);
        Col(f, 4, n) = base::I16(d.species);
        Col(f, 5, n) = 1;
    }
    ColumnCount(f) = base::I16(n + 1);
    result.stored = n;
    return result;
}

// Stores each character as a record of its own, with kind 13 and the character code in the field
// that holds the size for columns. Characters that no longer fit on the floor are dropped, and the
// indexes of those stored are returned.
std::vector<int> HasiraText(int f, const QString& text, int X, int Y) {
    std::vector<int> stored;
    for (const TextCharacter& c : TextCharacters(text, X)) {
        const int n = ColumnCount(f);
        if (n >= ColumnFloorLimit + 1) continue;
        Col(f, 1, n) = base::I16(c.x), Col(f, 2, n) = base::I16(Y);
        Col(f, 3, n) = 13, Col(f, 4, n) = 0, Col(f, 5, n) = base::I16(c.code);
        ColumnCount(f) = base::I16(n + 1);
        stored.push_back(n);
    }
    return stored;
}

// Deletes whatever lies under the point, not just the first hit, and returns the number of beeps:
// one for a character, two for a column. Deleting sets the kind to 0 and leaves the record in
// place, so the other indexes stay valid.
int HasiraDeletePoint(int f, int X, int Y) {
    int beeps = 0;
    for (int r = 1; r <= ColumnCount(f) - 1; ++r) {
        const int k = Col(f, 3, r);
        if (k == 0) continue;
        const int x = Col(f, 1, r), y = Col(f, 2, r);
        if (k == 13) {
            // A character is hit anywhere in its cell, which reaches 160 to the right of its
            // anchor and 160 towards smaller y.
            if (x <= X && X <= x + 160 && y - 160 <= Y && Y <= y) Col(f, 3, r) = 0, ++beeps;
            continue;
        }
        if (std::abs(x - X) > 20 || std::abs(y - Y) > 20) continue;
        ++beeps;
        if (k / 100 == 1) {
            // The partner is the first column at the point: a text character
            // anchored there or a deleted record before it would take the
            // clearing and leave the partner a through column whose pair is
            // gone (never listed on floor 2).
            const int pf = PartnerFloor(f);
            // Dropping the hundreds turns the partner back into a plain column of its own grade,
            // 103 into 3.
            if (const int p = FindAt(pf, x, y, [](int kind) { return kind != 0 && kind != 13; }))
                Col(pf, 3, p) = base::I16(Col(pf, 3, p) % 100);
        }
        Col(f, 3, r) = 0;
        ++beeps;
    }
    return beeps;
}

// Expects ordered corners, X1 <= X2 and Y1 <= Y2. Columns on the border count as inside, and the
// beeps are counted as in HasiraDeletePoint.
int HasiraDeleteWindow(int f, int X1, int Y1, int X2, int Y2) {
    int beeps = 0;
    for (int r = 1; r <= ColumnCount(f) - 1; ++r) {
        const int k = Col(f, 3, r);
        if (k == 0) continue;
        const int x = Col(f, 1, r), y = Col(f, 2, r);
        if (k == 13) {
            // Across, the character must lie wholly inside the window, taken as 150 wide; in
            // height, touching it is enough.
            if (y >= Y1 && y - 160 <= Y2 && x >= X1 && x + 150 <= X2) Col(f, 3, r) = 0, ++beeps;
        } else if (X1 <= x && x <= X2 && Y1 <= y && y <= Y2) {
            Col(f, 3, r) = 0;
            beeps += 2;
        }
    }
    return beeps;
}

// Tools 21 to 30 set species 1 to 10 and tools 31 to 35 set sizes 1 to 5. Tool 36 resets to size 1
// and species 0, which HasiraList counts among the columns without a species. Returns the record
// found, or 0 when there is none to change.
int HasiraSetClass(int f, int tool, int X, int Y) {
    const int r = FindAt(f, X, Y, [](int k) { return k != 13; });
    // Kinds 9 to 11 are listed without species or size, so they are refused, also under a hundreds
    // digit, as with 109.
    if (r == 0 || Col(f, 3, r) % 100 >= 9) return 0;
    if (tool >= 21 && tool <= 30) Col(f, 4, r) = base::I16(tool - 20);
    else if (tool >= 31 && tool <= 35) Col(f, 5, r) = base::I16(tool - 30);
    else if (tool == 36) Col(f, 5, r) = 1, Col(f, 4, r) = 0;
    return r;
}

}  // namespace structure
