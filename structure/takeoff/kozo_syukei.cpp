/*
 * Runs the quantity take-off of a project, from setup through the foundation, timber and equipment
 * counts to the general items, and appends the resulting rows to the work list. The steps share
 * one KozoRun, whose current row is filled in and written again and again. Fields set once are
 * relied on for several rows, so each step must set or clear what it does not want to inherit.
 * KisoCount must run before SonotaItems, which uses the termite code it hands on.
 */
#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/takeoff_run.h"

#include <QtCore/QCoreApplication>

namespace structure {

// Processing events lets the window show the new text while the count holds the thread. Other
// pending events are handled here too, so their handlers can run between two stages.
void TakeoffStage(const QString& text) {
    if (Hooks().ProgressText) Hooks().ProgressText(text);
    QCoreApplication::processEvents();
}

// Settings 1 to 5 are taken as they are; anything else, such as 0 or 6, gives 3 floors.
int TakeoffFloors(int setting) { return setting < 1 || setting > 5 ? 3 : setting; }

// One set of hooks for the whole program, created on the first call and returned by reference so
// that the timber counts can be assigned to it. KozoSyukei skips a hook that is not set.
TimberCountHooks& TimberCounts() {
    static TimberCountHooks hooks;
    return hooks;
}

namespace {

// A project drawing file; none when the project code fails the check.
base::RecordFile DrawingFile(const QString& ext) {
    const QString path = StructFilePath(ext);
    if (path.isEmpty()) return {};
    return base::RecordFile(path);
}

}  // namespace

// InBounds passes over floors for which a counter table has no slot. The foundation and sill
// counters are single values and are reset only on request; KozoSetup leaves them alone.
void StructCountersReset(bool withFoundation) {
    for (int f = 1; f <= MaxFloors; ++f) {
        for (auto* count : {&ColumnCount, &RoofFramingCount, &EquipmentCount})
            if (count->InBounds(f)) (*count)(f) = 1;
    }
    if (withFoundation) {
        FoundationCount = 1.0f;
        SillFramingCount = 1;
    }
}

void MemberMaterialsRead(KozoRun& run) {
    run.member.fill({});
    run.species.fill({});
    run.grade.fill({});
    // Member materials: only a complete "ZAISET.K" counts.
    const master::MemberMaterialTable table = master::MemberMaterialTable::Read();
    if (table.complete()) {
        for (int m = 1; m <= master::MemberSlotCount; ++m) {
            // The table counts its members from 0 and the run's arrays from 1.
            const master::MemberBlock b = table.member(m - 1);
            run.member[m].entry = b.entry();
            run.species[m] = master::TakeoffFieldText(b.speciesField(), 6);
            run.grade[m] = master::TakeoffFieldText(b.gradeField(), 5);
            const master::SectionSlot s = table.section(m - 1);
            run.member[m].width = s.width();
            run.member[m].height = s.height();
        }
    }
    for (int m = 1; m <= master::MemberCount; ++m) {
        // An unused species is exactly six blanks, the width asked for above, and becomes empty;
        // any other text gets its colon here. The grade is compared with five blanks in the same
        // way but takes no colon.
        run.species[m] = run.species[m] == QStringLiteral("      ") ? QString() : QStringLiteral(":") + run.species[m];
        if (run.grade[m] == QStringLiteral("     ")) run.grade[m].clear();
    }
}

void KozoSetup(KozoRun& run) {
    run.rows = TakeoffRowWriter();
    run.floors = TakeoffFloors(ProjectSettings(9));
    WorkListCreate(WorkListPath());
    StructCountersReset(false);
    MemberMaterialsRead(run);
    // Exterior codes from a specification file of at least 7 records.
    run.exteriorCodes.fill(0);
    const SpecFile spec = SpecFile::Read();
    // With a shorter file the codes stay 0. KisoCount then lists lengths instead of volumes, and
    // SonotaItems takes the 防腐処理 row.
    if (spec.records() >= 7)
        for (int n = 1; n <= SpecExteriorItems; ++n) run.exteriorCodes[n] = spec.exteriorCode(n);
}

void KisoCount(KozoRun& run) {
    // 1. The foundation totals of the ".K1" header (tens of their values).
    std::array<int16_t, 9> tally{};
    {
        const base::RecordFile k1 = DrawingFile(QStringLiteral(".K1"));
        if (master::WholeRecords(k1) >= 2) {
            KindHeaderValue[1] = float(k1.word(1, 2)) / 10;
            // The totals are words 10 to 17, kept at indexes 1 to 8. If the file has fewer than
            // two whole records they stay 0.
            for (int k = 1; k <= 8; ++k) tally[k] = k1.word(1, 9 + k);
        }
    }
    // The file holds tenths: a tally of 305 is a quantity of 30.5.
    auto T = [&](int k) { return tally[k] / 10.0; };
    // 2. Footing sizes and rebar weights.
    double h = 0, w = 0, t = 0, g = 0, r1 = 0, r2 = 0;
    {
        const master::PitchFootingSettings k = master::PitchFootingSettings::Read();
        if (k.present()) {
            h = k.slot(master::BaseHeight), w = k.slot(master::BaseWidth), t = k.slot(master::BasePlusGap);
            g = k.slot(master::GravelBed), r1 = k.slot(master::RebarFooting) / 100.0;
            r2 = k.slot(master::RebarBase) / 100.0;
        }
    }
    const float A = base::CutDecimals(FloorAreaTable(1), 1);
    TakeoffRow& row = run.rows.row;
    // A unit of 0 leaves the row's unit as it was.
    auto put = [&](const char* name, double q, int unit = 0) {
        row.name = QString::fromUtf8(name);
        row.quantity = q;
        if (unit) row.unit = unit;
        run.rows.write();
    };
    // 3. Surplus soil.
    row.size.clear();
    row.kind = 0;
    put("残土処理", FromSingle(A), 16);
    // 4.
    row.kind = 6;
    // Kinds 3 and 4 list concrete volumes and all others list lengths. Kinds 2 and 4 also get a
    // rebar row; only kind 4 adds the weight for the base.
    const int kind = run.exteriorCodes[1];
    if (kind == 3 || kind == 4) {
        // 5. Volumes.
        if (h <= 0 || w <= 0) h = 450, w = 120;
        // The height and width fall back together to 450 and 120 if either is not positive. Sizes
        // are divided by 1000 to match lengths in metres: 30 m at 450 by 120 is 1.62, written as
        // 1.6.
        put("布基礎コンクリート", base::CutDecimals(T(1) * h / 1000 * w / 1000, 1), 18);
        if (t < 1) t = 120;
        put("ベースコンクリート", base::CutDecimals(T(7) * t / 1000, 1), 18);
        put("栗石", base::CutDecimals(T(7) * g / 1000, 1), 18);
        // Length times height, doubled for the two faces: 30 m at 450 gives 27.
        put("型枠", base::CutDecimals(T(1) * h / 1000 * 2, 1), 16);
        if (kind == 4) {
            row.size = QStringLiteral("布基礎ベース共");
            put("鉄筋", base::CutDecimals(T(1) * r1 + T(7) * r2, 1), 11);
        }
        // The size text belongs to the rebar row alone and must not carry over to the rows below.
        row.size.clear();
        put("ブロック基礎", T(2), 8);
        put("独立基礎", T(3), 24);
        put("アンカーボルト", T(5), 21);
        put("換気孔", T(6), 24);
        put("束石", T(4), 29);
    } else {
        // 6. Lengths.
        put("布基礎", T(1), 8);
        if (kind == 2) {
            row.size = QStringLiteral("布基礎ベース共");
            put("鉄筋", base::CutDecimals(T(1) * r1, 1), 11);
        }
        row.size.clear();
        put("ブロック基礎", T(2), 8);
        put("独立基礎", T(3), 24);
        put("アンカーボルト", T(5), 21);
        put("換気孔", T(6), 24);
        // The total that the volume branch multiplies by a thickness is written here as it stands.
        put("土間コンクリート", T(7), 16);
        put("束石", T(4), 29);
    }
    // 7. Site levelling.
    put("整地", FromSingle(A), 16);
    // 8. Handed on.
    run.termiteCode = run.exteriorCodes[15];
    // Cleared only after the termite code has been taken from slot 15.
    run.exteriorCodes.fill(0);
    // Handed on as the raw tally in tenths, unlike the 束石 row: a tally of 120 is written there as
    // 12 but passed on as 120.
    run.postStones = tally[4];
}

// Words 35 to 64 become tallies 1 to 30, all 0 if the file has fewer than two whole records.
// CurrentFloor is set to 1 in either case.
std::array<int16_t, 31> SetubiTallyRead(const QString& ext) {
    std::array<int16_t, 31> tally{};
    const base::RecordFile file = DrawingFile(QLatin1Char('.') + ext);
    if (master::WholeRecords(file) >= 2)
        for (int k = 1; k <= 30; ++k) tally[k] = file.word(1, 34 + k);
    CurrentFloor = 1;
    return tally;
}

void SetubiCount(KozoRun& run) {
    TakeoffRow& row = run.rows.row;
    row.spec.clear();
    row.size.clear();
    // Electrical: one point a symbol.
    std::array<int16_t, 31> tally = SetubiTallyRead(QStringLiteral("K5"));
    row.kind = 8;
    row.unit = 24;
    const struct {
        const char* name;
        int slot;
    } electrical[] = {{"コンセント", 1}, {"スイッチ", 2}, {"天井照明", 3}, {"壁照明", 4},
                      {"電話配管", 6},   {"ＴＶ配管", 7}, {"チャイム", 8}, {"分電盤", 9}};
    // Every electrical row is written, even with a quantity of 0, whereas the plumbing loop below
    // leaves out empty tallies. Kind and unit are set once before the loop and serve all its rows.
    for (const auto& e : electrical) {
        row.name = QString::fromUtf8(e.name);
        row.quantity = tally[e.slot];
        run.rows.write();
    }
    // Plumbing: fixtures by count, pipes by length in tenths of a metre.
    tally = SetubiTallyRead(QStringLiteral("K6"));
    row.kind = 9;
    const struct {
        const char* name;
        int slot, unit;
        bool tenths;
    } plumbing[] = {{"給水口", 1, 24, false},
                    {"排水口", 2, 24, false},
                    {"雑排桝", 3, 29, false},
                    {"汚水桝", 4, 29, false},
                    {"給水管（水平距離)", 6, 15, true},
                    {"給湯管（水平距離）", 7, 15, true},
                    {"雑排水管（水平距離）", 8, 15, true},
                    {"汚水管（水平距離）", 9, 15, true}};
    for (const auto& p : plumbing) {
        if (tally[p.slot] <= 0) continue;
        row.name = QString::fromUtf8(p.name);
        // A pipe tally of 125 becomes 12.5, while a fixture tally of 125 stays 125.
        row.quantity = p.tenths ? tally[p.slot] / 10.0 : tally[p.slot];
        row.unit = p.unit;
        run.rows.write();
    }
    row.name.clear();
}

void SonotaItems(KozoRun& run) {
    TakeoffRow& row = run.rows.row;
    row.name.clear();
    // Fixture items of the further records 11-20 (a quantity above 100 is ignored).
    std::array<int16_t, 61> code{}, quantity{};
    const SpecFile spec = SpecFile::Read();
    if (spec.records() >= 12)
        for (int i = 1; i <= SpecOtherItems; ++i) {
            code[i] = spec.otherCode(i);
            quantity[i] = spec.otherQuantity(i);
            // A quantity of 100 is still accepted; from 101 both values are zeroed, so the loop
            // below skips the item.
            if (quantity[i] > 100) code[i] = quantity[i] = 0;
        }
    for (int i = 1; i <= SpecOtherItems; ++i) {
        if (quantity[i] < 1 || code[i] == 0) continue;
        row.name = QStringLiteral("什器");
        row.quantity = quantity[i];
        row.unit = 2;
        run.rows.write();
    }
    // Lump items: A over every floor of the house, A1 the first floor.
    float A = 0;
    // Adds up only the floors the project uses, as settled by TakeoffFloors in KozoSetup.
    for (int f = 1; f <= run.floors; ++f) A += FloorAreaTable(f);
    const float A1 = FloorAreaTable(1);
    row.kind = 0;
    auto put = [&](const char* name, double q, int unit) {
        row.name = QString::fromUtf8(name);
        row.quantity = q;
        row.unit = unit;
        run.rows.write();
    };
    put("仮設電気", 1, 23);
    put("仮設水道", 1, 23);
    for (const char* name : {"養生", "美装", "現場清掃費", "内部足場"}) put(name, FromSingle(A), 16);
    // The code picks both the name and the area. With floors of 50 and 40, code 2 gives 防蟻処理 over
    // 90, and any other code gives 防腐処理 over the first floor's 50.
    if (run.termiteCode == 2)
        put("防蟻処理", FromSingle(A), 16);
    else
        put("防腐処理", FromSingle(A1), 16);
    put("大工手間", FromSingle(A), 16);
    put("釘・金物・接着剤費", FromSingle(A), 16);
}

void KozoSyukei() {
    KozoRun run;
    // Must come first: it creates the work list that the last step appends to and fills the
    // materials, floors and codes the counts read.
    KozoSetup(run);
    const QString work = WorkListPath();
    TakeoffStage(QStringLiteral("基礎図集計中"));
    KisoCount(run);
    const TimberCountHooks& timber = TimberCounts();
    TakeoffStage(QStringLiteral("土台伏図集計中"));
    if (timber.Dodai) timber.Dodai(run);
    TakeoffStage(QStringLiteral("柱伏図集計中"));
    if (timber.Hasira) timber.Hasira(run);
    TakeoffStage(QStringLiteral("小屋伏図集計中"));
    if (timber.Koya) timber.Koya(run);
    // Runs under the stage text of the roof framing, with no text of its own.
    if (timber.Brace) timber.Brace(run);
    SetubiCount(run);
    SonotaItems(run);
    // The rows gathered by the steps reach the work list in this one append, so an exception in an
    // earlier step leaves them out of it.
    run.rows.appendTo(work);
}

}  // namespace structure
