// The column count: the ".K3" column plan read into the column table, every
// column sorted into a class of floor, species, length, size and grade, one
// row per class that holds a column.
#include "base/numbers.h"
#include "base/record_file.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/records.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "structure/takeoff/timber/timber_row.h"

#include <vector>

namespace structure {

// Record 1 of the plan holds, for each floor, the number of that floor's last record; the floors'
// records follow one another from record 2. With last values 4 and 7, floor 1 takes records 2 to 4
// and floor 2 takes 5 to 7. floors must not exceed 5, the size of last.
void ColumnK3Read(int floors) {
    const QString path = StructFilePath(QStringLiteral(".K3"));
    if (path.isEmpty()) return;
    const base::RecordFile k3(path);
    const int records = master::WholeRecords(k3);
    if (records < 2) return;  // no drawing: the table stays empty; the file is left alone
    std::array<int, 6> last{};
    for (int f = 1; f <= 5; ++f) last[std::size_t(f)] = k3.word(1, f - 1);
    KindHeaderValue[3] = float(k3.word(1, 5)) / 10;
    const int perFloor = ColumnCapacity / FoundationRecord::Elements;  // 28 records fill a floor
    // The last record already consumed; it starts at 1 for the header, so base + r is the floor's
    // r-th record.
    int base = 1;
    for (int f = 1; f <= floors; ++f) {
        CurrentFloor = int16_t(f);
        int n = 0, r = 1;
        for (;;) {
            if (records < base + r || last[std::size_t(f)] == 0) break;
            // Records past the floor's capacity are not unpacked but still stepped over, so that
            // base ends where the next floor begins.
            if (r <= perFloor) {
                const FoundationRecord rec = FoundationRecord::unpack(k3.record(base + r));
                for (int k = 1; k <= FoundationRecord::Elements; ++k) {
                    const auto& e = rec.element[std::size_t(k - 1)];
                    if (e[2] < 1) continue;
                    ++n;
                    for (int v = 1; v <= 5; ++v) ColumnTable(f, v, (r - 1) * 25 + k) = e[std::size_t(v - 1)];
                }
            }
            if (r >= last[std::size_t(f)] - base) break;
            ++r;
        }
        // Stored one above the number of elements taken: an empty floor holds 1, and a loop to
        // ColumnCount - 1 does not run.
        ColumnCount(f) = base::I16(n + 1);
        // A floor whose last value is 0 leaves r at 1 and so still moves base on by one record.
        base += r;
    }
    CurrentFloor = 1;
}

namespace {

// Counters (floor 1-5, species 1-11, length 1-3, size 1-9, grade 1-6).
struct ColumnClasses {
    // Index 0 of every dimension stays unused, so classes are addressed by their own 1-based
    // numbers; the highest, (5, 11, 3, 9, 6), is element 20159 of 20160.
    std::vector<int> n = std::vector<int>(6 * 12 * 4 * 10 * 7, 0);
    int& at(int f, int s, int l, int z, int g) { return n[std::size_t((((f * 12 + s) * 4 + l) * 10 + z) * 7 + g)]; }
};

}  // namespace

// DodaiCount has to run first: it allocates the column table filled here and sets the wood codes
// that give the default species.
void HasiraCount(KozoRun& run) {
    ColumnK3Read(run.floors);
    // The default species class: wood item 2 ("柱"); 0 (or a code outside
    // the species entries) counts as 1.
    int c = run.woodCodes[2];
    if (c < 1 || c > 140) c = 1;
    // Each species spans 14 codes: 1 to 14 give 1, 15 gives 2, 140 gives 10.
    const int defaultSpecies = (c - 1) / 14 + 1;
    ColumnClasses classes;
    for (int f = 1; f <= run.floors; ++f)
        for (int i = 1; i <= ColumnCount(f) - 1; ++i) {
            const int code = ColumnTable(f, 3, i);
            if (code < 1 || code >= 400) continue;
            const int kind = code % 100;
            if (kind < 1 || kind > 11) continue;  // empty, text characters, codes the plan never writes
            // The hundreds of the code choose the length: none or 3 gives class 1 (3 m), 2 gives
            // class 2 (4 m), 1 gives class 3 (6 m). Code 203 is kind 3 at 4 m.
            const int lengthClass = code > 100 ? 4 - code / 100 : 1;
            // A 通柱 is counted from floors 1, 3 and 5; without this skip, marks on floors 2 and 4
            // would add rows of their own.
            if (lengthClass == 3 && (f == 2 || f == 4)) continue;
            // Kinds 9 to 11 keep species 11 and grade 1, a slot apart from the timber species 1 to
            // 10.
            int size = 0, grade = 1, species = 11;
            const int field4 = ColumnTable(f, 4, i), field5 = ColumnTable(f, 5, i);
            if (kind <= 8) {
                if (field4 < 0 || field4 > 10) continue;
                species = field4 ? field4 : defaultSpecies;
                // Kinds 1 to 6 are themselves the grade and take their size from field 5; kinds 7
                // and 8 both fall into size 6, the 半柱, with grade 1.
                if (kind <= 6) {
                    if (field5 < 1 || field5 > 5) continue;
                    size = field5, grade = kind;
                } else {
                    size = 6;
                }
            } else {
                size = kind - 2;  // 床柱 7, 玄関柱 8, 鉄骨 9
            }
            // Code 203 on floor 1 with field 4 at 2 and field 5 at 2 lands in (1, 2, 2, 2, 3):
            // species 2, 4 m, 4.0寸, 一方無地.
            ++classes.at(f, species, lengthClass, size, grade);
        }
    static const char* const grades[7] = {"", "一等並", "一等", "一方無地", "二方無地", "三方無地", "四方無地"};
    static const char* const sizeTexts[6] = {"", "3.5寸", "4.0寸", "4.5寸", "5.0寸", "5.5寸"};
    static const char* const lengthWords[4] = {"", "３ｍ柱", "４ｍ柱 ", "通柱 "};
    static const int lengths[4] = {0, 3, 4, 6};
    int w1 = run.member[6].width, h1 = run.member[6].height;
    if (w1 <= 0 || h1 <= 0 || w1 > 300 || h1 > 300) w1 = h1 = 105;
    // Only size 1 follows the specified member section; sizes 2 to 5 are fixed squares and size 6
    // is the 45 side of a 45 × 105 piece.
    const int sections[7] = {0, w1, 120, 135, 150, 165, 45};
    TakeoffRow& row = run.rows.row;
    row.kind = 7;
    row.unit = 21;
    for (int f = 1; f <= run.floors; ++f) {
        const QString floor = QString::number(f) + QStringLiteral("階 ");
        for (int s = 1; s <= 11; ++s)
            for (int l = 1; l <= 3; ++l)
                for (int z = 1; z <= 9; ++z)
                    for (int g = 1; g <= 6; ++g) {
                        const int n = classes.at(f, s, l, z, g);
                        if (n <= 0) continue;
                        row.quantity = n;
                        const QString length = QLatin1Char(' ') + QString::number(lengths[l]);
                        if (z <= 6) {
                            // Must precede TimberRow, which takes the species from
                            // run.speciesWord; if the entry is not found, the word left by the
                            // previous lookup stays.
                            MaterialLookup(run, master::SpeciesGradeEntry(s, 1));
                            const QString word = z <= 5 ? floor + QString::fromUtf8(lengthWords[l]) +
                                                              QString::fromUtf8(sizeTexts[z])
                                                        : floor + QStringLiteral("半柱");
                            const int a = sections[z], b = z == 6 ? 105 : sections[z];
                            TimberRow(run.rows, word, run.speciesWord, QString::fromUtf8(grades[z == 6 ? 1 : g]), a,
                                      b, length);
                        } else {
                            row.name = z == 7   ? floor + QStringLiteral("床柱")
                                       : z == 8 ? QStringLiteral("玄関柱")
                                                : floor + QStringLiteral("鉄骨柱");
                            // The row is shared with the timber rows written before, so their spec
                            // and size would otherwise carry over into this one.
                            row.spec.clear();
                            row.size.clear();
                            run.rows.write();
                        }
                    }
    }
    // The column table back to its empty state; the roof framing table made ready.
    CutTable(StructTable::Column);
    AllocateTable(StructTable::RoofFraming);
    CurrentFloor = 1;
}

}  // namespace structure
