/*
 * Carries the site plan between its stored records and the working tables in Site. SiteLoadRecords
 * shapes the tables, sorts the records into them by kind, closes the boundary and derives the
 * shown area and the building's centre. For a save, SikiSavePrep computes the extents, has
 * SikiRecSet write the records to DrawingLineList and returns the header words. Both directions
 * share the kinds 1 to 7, their field layouts and the word pairs for lengths and areas, so a
 * change to one side needs the same change on the other.
 */
#include "design/site/site_file.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/site/site_geometry.h"
#include "design/site/site_state.h"
#include "design/state.h"

#include <algorithm>
#include <cmath>

namespace design {

void SiteTablesReDim() {
    Site.SiteStatus.ReDim(15);
    // The additional column takes the copy of vertex 1 that closes the boundary when the table is
    // full.
    Site.SiteVertexTable.ReDim(6, SiteVertexCapacity + 1);
    Site.NorthMarkTable.ReDim(6, SiteMarkCapacity);
    Site.SiteBuildingLines.ReDim(7, SiteBuildingCapacity);
    Site.SiteValues.ReDim(7);
    Site.VertexDistance = 0;
    SiteDimensionTablesReDim();
}

void SiteDimensionTablesReDim() {
    Site.SiteDivisionTable.ReDim(10, SiteLineCapacity);
    Site.SiteVertexLinks.ReDim(SiteVertexCapacity, SiteLineCapacity);
    Site.SiteLengthTable.ReDim(4, SiteLineCapacity);
}

void SiteBoundaryClear() {
    auto& S = Site.SiteStatus;
    S(1) = 40;
    // Entries 12 and 15, the counts of north marks and building lines, are left out, so both
    // survive when the boundary is cleared.
    for (int c : {2, 3, 4, 14, 5, 6, 7, 8, 9, 10}) S(c) = 0;
    if (S(11) == 1) SiteDimensionTablesReDim();
}

namespace {

// The value in whole hundredths, cut down. A single float holds a two-decimal
// value only as the nearest single (98.85 is held as 98.8499985, 80.09 as
// 80.0899963), which may lie half a unit of its last place below it: the cut
// allows that half unit, so that a value read back from its two words, or
// shown with two decimals, cuts to the same hundredths again. (The product
// with 100 and the sum are exact in double precision.)
double HundredthsCut(float value) {
    const float size = std::fabs(value);
    const double halfUlp = (static_cast<double>(std::nextafter(size, HUGE_VALF)) - size) / 2;
    // For 98.85, held as 98.8499985, the product is 9884.99985. Half a unit is about 0.0000038,
    // which adds 0.00038 after scaling, and the floor gives 9885 instead of 9884.
    return std::floor(static_cast<double>(value) * 100 + 100 * halfUlp);
}

}  // namespace

std::array<int16_t, 2> TwoWordDecimal(float value, bool nearest) {
    if (!nearest) {
        const double cut = HundredthsCut(value);
        // Floor keeps the second word between 0 and 99 for negative values too: -1.25 is cut to
        // -125 and gives -2 and 75, which FromTwoWords joins to -1.25 again.
        const double whole = std::floor(cut / 100);
        return {base::I16(static_cast<long long>(whole)), base::I16(static_cast<long long>(cut - 100 * whole))};
    }
    const double whole = std::floor(static_cast<double>(value));
    const double h = (static_cast<double>(value) - whole) * 100;
    return {base::I16(static_cast<long long>(whole)), base::CInt(h)};
}

float FromTwoWords(int whole, int hundredths) { return static_cast<float>(whole + hundredths / 100.0); }

std::array<int16_t, 2> LengthWords(float planLength) {
    // A length typed in whole mm is held as a single float in plan units and
    // comes back a hair below or above the typed value: it is stored as the
    // nearest whole mm, so that every save and reload keeps it unchanged.
    const double mm = std::floor(ModuleSize * static_cast<double>(planLength) / 480 / 2 + 0.5);
    // The split keeps long lengths within 16-bit words: 45678 mm would not fit one, but is stored
    // as 45 and 678.
    const double thousands = std::floor(mm / 1000);
    const double rest = mm - 1000 * thousands;
    return {base::I16(static_cast<long long>(thousands)), base::I16(static_cast<long long>(rest))};
}

float MmToPlanSingle(float mm) {
    const float perModule = mm / static_cast<float>(ModuleSize);
    return perModule * 960.0f;
}

// The reverse of LengthWords: 45 and 678 become 45678 mm, then plan units at 960 to the module.
float LengthFromWords(int thousands, int remainder) {
    return static_cast<float>((thousands * 1000.0 + remainder) / ModuleSize * 960);
}

QString SiteAreaText(float area) {
    return base::Format(HundredthsCut(area) / 100, QStringLiteral("###0.00"));
}

void SiteLoadRecords(const SitePlanData& data) {
    // This must come first, as the counters in S are raised from here for each record taken.
    SiteTablesReDim();
    auto& S = Site.SiteStatus;
    auto& SV = Site.SiteValues;
    if (data.exists) {
        const auto& h = data.params;
        // Words 4 to 10 are read in the layout that SikiSavePrep writes.
        SV(2) = FromTwoWords(h[4], h[5]);
        SV(1) = FromTwoWords(h[6], h[7]);
        SV(5) = h[8];
        SV(4) = FromTwoWords(h[9], h[10]);
        SV(3) = SV(2);
    }
    S(1) = 40;
    S(11) = 1;
    auto& V = Site.SiteVertexTable;
    auto& N = Site.NorthMarkTable;
    auto& L = Site.SiteLengthTable;
    auto& D = Site.SiteDivisionTable;
    auto& B = Site.SiteBuildingLines;
    // The records in file order; the list ends at the first empty entry and
    // holds at most SiteRecordCapacity records.
    int position = 0;
    bool ended = false;
    for (const LineBlockRecord& rec : data.records) {
        for (const auto& e : rec.entry) {
            // The position runs on across the blocks. A kind of 0 or less ends the whole list, not
            // just its block.
            if (++position > SiteRecordCapacity || e[4] <= 0) {
                ended = true;
                break;
            }
            switch (e[4]) {
            case 1:
                // Only the start point of a boundary edge is kept, since its end is the start of
                // the next edge.
                if (S(2) < SiteVertexCapacity) {
                    const int n = ++S(2);
                    V(1, n) = e[0];
                    V(2, n) = e[1];
                }
                break;
            case 2:
                if (S(12) < SiteMarkCapacity) {
                    const int k = ++S(12);
                    N(5, k) = e[0];
                    N(6, k) = e[1];
                    // The mark's second end is held with x in field 4 and y in field 3. Fields 1
                    // and 2 take the midpoint, which is not stored in the file.
                    N(4, k) = e[2];
                    N(3, k) = e[3];
                    N(1, k) = base::CInt((e[0] + e[2]) / 2.0);
                    N(2, k) = base::CInt((e[1] + e[3]) / 2.0);
                }
                break;
            case 3:
                // Length records carry no vertex number. The s-th one belongs to the s-th edge, so
                // their order matters.
                if (S(13) < SiteVertexCapacity) {
                    const int s = ++S(13);
                    L(1, s) = LengthFromWords(e[0], e[1]);
                }
                break;
            case 4: {
                const int a = e[0], b = e[1], n = S(2);
                // A dividing line must join two different vertices already read, so the boundary
                // records have to come before these.
                if (a == b || a <= 0 || b <= 0 || a > n || b > n) break;
                const auto [prev, next] = PrevNext(a, n);
                // A line between neighbours would repeat a boundary edge. With five vertices, 1 to
                // 3 is kept and 1 to 2 is skipped.
                if (b == prev || b == next || S(14) >= SiteLineCapacity) break;
                const int d = ++S(14);
                D(1, d) = static_cast<int16_t>(a);
                D(2, d) = static_cast<int16_t>(b);
                L(2, d) = LengthFromWords(e[2], e[3]);
                break;
            }
            case 5:
            case 6:
            case 7:
                if (S(15) < SiteBuildingCapacity) {
                    const int k = ++S(15);
                    for (int v = 1; v <= 4; ++v) B(v, k) = e[v - 1];
                    // Kinds 5, 6 and 7 become styles 1, 2 and 3: line, circle and roof line.
                    B(5, k) = static_cast<int16_t>(e[4] - 4);
                }
                break;
            default: break;
            }
        }
        if (ended) break;
    }
    const int n = S(2);
    // The copy of vertex 1 after the last one lets SikiRecSet write the closing edge like the
    // others.
    V(1, n + 1) = V(1, 1);
    V(2, n + 1) = V(2, 1);
    // Fewer than three vertices enclose no area, so the boundary is dropped while marks and
    // building stay loaded.
    if (n < 3) {
        SiteBoundaryClear();
    } else {
        S(4) = 1;
        S(8) = 1;
    }
    // A nonzero entered area goes before the computed one: with 120.5 in SV(1) and 118.25 in
    // SV(2), SV(3) is 120.5.
    SV(3) = SV(1) != 0 ? SV(1) : SV(2);
    // The centre of a loaded building, as the import computes it: the
    // midpoint of the extent of its lines (style 1) and circle centres (style 2).
    bool first = true;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int k = 1; k <= S(15); ++k) {
        const int style = B(5, k);
        if (style != 1 && style != 2) continue;
        auto widen = [&](int x, int y) {
            if (first) {
                x0 = x1 = x;
                y0 = y1 = y;
                first = false;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        };
        widen(B(1, k), B(2, k));
        // A circle row holds its radius in field 3, so its second pair must not widen the extent.
        if (style == 1) widen(B(3, k), B(4, k));
    }
    if (!first) {
        SV(6) = static_cast<float>(base::I16(x0 + x1) / 2.0);
        SV(7) = static_cast<float>(base::I16(y0 + y1) / 2.0);
    }
}

void SikiRecSet() {
    ShapeLineList(SiteRecordCapacity);
    const auto& S = Site.SiteStatus;
    const auto& V = Site.SiteVertexTable;
    const auto& N = Site.NorthMarkTable;
    const auto& L = Site.SiteLengthTable;
    const auto& D = Site.SiteDivisionTable;
    const auto& B = Site.SiteBuildingLines;
    const int n = S(2), m = S(12);
    int p = 0;
    auto put = [&](int a, int b, int c, int d, int kind) {
        ++p;
        DrawingLineList(1, p) = static_cast<int16_t>(a);
        DrawingLineList(2, p) = static_cast<int16_t>(b);
        DrawingLineList(3, p) = static_cast<int16_t>(c);
        DrawingLineList(4, p) = static_cast<int16_t>(d);
        DrawingLineList(5, p) = static_cast<int16_t>(kind);
    };
    // The order of the groups is part of the format, as the loader checks dividing lines against
    // the vertices it has read so far.
    for (int k = 1; k <= n; ++k) put(V(1, k), V(2, k), V(1, k + 1), V(2, k + 1), 1);
    for (int k = 1; k <= m; ++k) put(N(5, k), N(6, k), N(4, k), N(3, k), 2);
    // Fields 4 and 3 are given in this order to write x before y.
    for (int k = 1; k <= n; ++k) {
        // A length is written for each edge, even when it is zero, so that the later ones keep
        // their positions.
        const auto w = LengthWords(L(1, k));
        put(w[0], w[1], 0, 0, 3);
    }
    for (int d = 1; d <= S(14); ++d) {
        const int a = D(1, d), b = D(2, d);
        // Rows with an empty end are left out here, and lines between neighbours just below, by
        // the same test as in the loader.
        if (a == 0 || b == 0) continue;
        const auto [prev, next] = PrevNext(a, n);
        if (b == prev || b == next) continue;
        const auto w = LengthWords(L(2, d));
        put(a, b, w[0], w[1], 4);
    }
    for (int k = 1; k <= S(15); ++k) {
        const int style = B(5, k);
        put(B(1, k), B(2, k), B(3, k), B(4, k), style >= 1 && style <= 3 ? style + 4 : 0);
    }
    DrawingLineNext = static_cast<int16_t>(p + 1);
    // The zero kind after the last record marks the end of the list.
    DrawingLineList(5, p + 1) = 0;
}

std::array<int16_t, 16> SikiSavePrep() {
    const auto& S = Site.SiteStatus;
    const auto& V = Site.SiteVertexTable;
    const auto& N = Site.NorthMarkTable;
    auto& SV = Site.SiteValues;
    const int n = S(2), m = S(12);
    // Boundary box and north-mark box; a plan without marks or without a
    // boundary takes the extent of what it has.
    int bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
    // Without vertices the boundary box stays all zero, and goes into the header like that.
    if (n >= 1) {
        bx0 = bx1 = V(1, 1);
        by0 = by1 = V(2, 1);
        for (int k = 2; k <= n; ++k) {
            bx0 = std::min<int>(bx0, V(1, k));
            bx1 = std::max<int>(bx1, V(1, k));
            by0 = std::min<int>(by0, V(2, k));
            by1 = std::max<int>(by1, V(2, k));
        }
    }
    int x0 = bx0, x1 = bx1, y0 = by0, y1 = by1;
    if (m >= 1) {
        int nx0 = N(5, 1), nx1 = N(5, 1), ny0 = N(6, 1), ny1 = N(6, 1);
        for (int k = 1; k <= m; ++k) {
            if (k >= 2) {
                nx0 = std::min<int>(nx0, N(5, k));
                nx1 = std::max<int>(nx1, N(5, k));
                ny0 = std::min<int>(ny0, N(6, k));
                ny1 = std::max<int>(ny1, N(6, k));
            }
            // Either end of a mark may be the outer one, so both are compared.
            nx0 = std::min<int>(nx0, N(4, k));
            nx1 = std::max<int>(nx1, N(4, k));
            ny0 = std::min<int>(ny0, N(3, k));
            ny1 = std::max<int>(ny1, N(3, k));
        }
        // The marks' box gets a margin of 300 plan units on each side: x from 100 to 200 becomes
        // -200 to 500.
        nx0 = base::I16(nx0 - 300);
        ny0 = base::I16(ny0 - 300);
        nx1 = base::I16(nx1 + 300);
        ny1 = base::I16(ny1 + 300);
        // The boxes are joined only when there is a boundary. Otherwise the zero box would pull
        // the origin into the extent.
        if (n >= 1) {
            x0 = std::min(bx0, nx0);
            y0 = std::min(by0, ny0);
            x1 = std::max(bx1, nx1);
            y1 = std::max(by1, ny1);
        } else {
            x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
        }
    }
    SikiRecSet();
    std::array<int16_t, 16> h{};
    h[0] = static_cast<int16_t>(bx0);
    h[1] = static_cast<int16_t>(bx1);
    h[2] = static_cast<int16_t>(by0);
    h[3] = static_cast<int16_t>(by1);
    // Both areas are cut and not rounded, so that repeated loading and saving does not change
    // their words.
    const auto computed = TwoWordDecimal(SV(2), false);
    h[4] = computed[0];
    h[5] = computed[1];
    const auto entered = TwoWordDecimal(SV(1), false);
    h[6] = entered[0];
    h[7] = entered[1];
    h[8] = base::CInt(SV(5));
    // The floor area is filled in only where none is set, and it stays in SiteValues after the
    // save. Without a floor table the value remains 0.
    if (SV(4) == 0 && FloorAreaTable.InBounds(1)) SV(4) = FloorAreaTable(1);
    const auto building = TwoWordDecimal(SV(4), true);
    h[9] = building[0];
    h[10] = building[1];
    // Words 11 to 14 hold the joined extent with the marks, words 0 to 3 the boundary alone.
    h[11] = static_cast<int16_t>(x0);
    h[12] = static_cast<int16_t>(x1);
    h[13] = static_cast<int16_t>(y0);
    h[14] = static_cast<int16_t>(y1);
    h[15] = ModuleSize;
    return h;
}

}  // namespace design
