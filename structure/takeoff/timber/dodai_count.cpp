// The sill and floor framing count: the totals the sill plan stores in its
// ".K2" header become the rows of sills, sleepers, floor posts, post ties,
// joist ledgers and sill angle braces; the wood codes of the specification
// file, the stock pair and the first-floor joists are handed on.
#include "base/numbers.h"
#include "base/record_file.h"
#include "structure/master_data/master_files.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "structure/takeoff/timber/timber_row.h"

namespace structure {

void InstallTimberCounts() {
    TimberCountHooks& h = TimberCounts();
    h.Dodai = static_cast<void (*)(KozoRun&)>(DodaiCount);
    h.Hasira = HasiraCount;
    h.Koya = KoyaCount;
    h.Brace = BraceCount;
}

bool MaterialLookup(KozoRun& run, int n) {
    QString species = run.speciesWord;
    bool found = false;
    if (n != 0) {
        const master::MaterialNameTable table = master::MaterialNameTable::Read();
        if (n >= 1 && n <= master::EntryCount && table.hasRecord(master::EntryRecord(n))) {
            const master::MaterialEntry e = table.entry(n);
            species = QLatin1Char(':') + master::TakeoffFieldText(e.nameField(), 6);
            const QString grade = master::TakeoffFieldText(e.gradeField(), 5);
            run.gradeText = grade == QStringLiteral("     ") ? QString() : grade;
            run.stockLong = master::UnsetLongCm;
            run.stockShort = master::UnsetShortCm;
            found = true;
        }
    }
    species += QLatin1Char(' ');
    run.speciesWord = species.left(species.indexOf(QLatin1Char(' ')) + 1);
    return found;
}

std::array<int16_t, 31> SillSummaryRead() {
    std::array<int16_t, 31> summary{};
    const QString path = StructFilePath(QStringLiteral(".K2"));
    if (path.isEmpty()) return summary;
    const base::RecordFile k2(path);
    if (master::WholeRecords(k2) < 2) return summary;
    KindHeaderValue[2] = float(k2.word(1, 2)) / 10;
    for (int k = 1; k <= 30; ++k) summary[std::size_t(k)] = k2.word(1, 17 + k);
    return summary;
}

int PostTieCount(int postStones, int longCm) {
    const int t = base::CInt(postStones / 10.0 * 1.35);
    const int s = base::CInt(longCm / 100.0);
    int count = s > 0 ? t / s : 0;
    if (postStones >= 10 && count == 0) count = 1;
    return count;
}

void DodaiCount(KozoRun& run) {
    const std::array<int16_t, 31> summary = SillSummaryRead();
    // Sill section.
    int sa = run.member[1].width, sb = run.member[1].height;
    if (sa <= 0 || sb <= 0) sa = sb = 105;
    // Wood codes of a specification file of at least 7 records.
    run.woodCodes.fill(0);
    const SpecFile spec = SpecFile::Read();
    if (spec.records() >= 7)
        for (int n = 1; n <= SpecWoodItems; ++n) run.woodCodes[std::size_t(n)] = spec.woodCode(n);
    TakeoffRow& row = run.rows.row;
    row.kind = 7;
    row.unit = 21;
    MaterialLookup(run, run.woodCodes[1] ? run.woodCodes[1] : 141);
    const QString L = base::Str(run.stockLong / 100.0);
    // Each row carries the stock length the sill plan cut its pieces to, so
    // that the pieces ordered add up to the lengths the plan needs.
    const std::array<SillStock, 6> cut = DodaiStockLoad();
    for (int k = 1; k <= 5; ++k)
        run.sillPlanStockCm[std::size_t(k)] = {base::CInt(cut[std::size_t(k)].longMm / 10.0),
                                               base::CInt(cut[std::size_t(k)].shortMm / 10.0)};
    auto cutLong = [&](int k) { return base::Str(run.sillPlanStockCm[std::size_t(k)][0] / 100.0); };
    auto cutShort = [&](int k) { return base::Str(run.sillPlanStockCm[std::size_t(k)][1] / 100.0); };
    auto Q = [&](int k) { return summary[std::size_t(k)] / 10.0; };
    auto put = [&](const char* word, int m, int a, int b, const QString& length, double q) {
        row.quantity = q;
        TimberRow(run.rows, QString::fromUtf8(word), run.species[std::size_t(m)], run.grade[std::size_t(m)], a, b,
                  length);
    };
    put("土台", 1, sa, sb, cutLong(1), Q(2));
    put("土台", 1, sa, sb, cutShort(1), Q(3));
    int oa = run.member[3].width, ob = run.member[3].height;
    if (oa <= 0 || ob <= 0) oa = ob = 90;
    put("大引", 3, oa, ob, cutLong(2), Q(5));
    put("大引", 3, oa, ob, cutShort(2), Q(6));
    put("床束", 3, oa, ob, cutLong(2), Q(7));
    put("床束", 3, oa, ob, cutShort(2), Q(8));
    put("根がらみ", 3, 12, 90, L, PostTieCount(run.postStones, run.stockLong));
    put("根太掛", 3, 36, 90, cutLong(4), Q(15));
    put("根太掛", 3, 36, 90, cutShort(4), Q(16));
    // Sill angle braces: the second dimension first.
    int ha = run.member[2].height, hb = run.member[2].width;
    if (ha <= 0 || hb <= 0 || ha > 300 || hb > 300) ha = 90, hb = 45;
    put("火打", 2, ha, hb, cutLong(3), Q(9));
    put("火打", 2, ha, hb, cutShort(3), Q(10));
    // Handed on: the first-floor joists; the column table made ready.
    for (int k = 1; k <= 4; ++k) run.firstFloorJoists[std::size_t(k)] = summary[std::size_t(10 + k)];
    AllocateTable(StructTable::Column);
}

}  // namespace structure
