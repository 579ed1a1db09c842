// The first framing from the roof data and the stock lengths of the four
// stock-length classes, read from hand-made record files.
#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "structure/master_data/master_files.h"
#include "structure/roof_framing/koya_roof_data.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/roof_framing/koya.h"
#include "structure/storage/spec_file.h"
#include "structure/takeoff/siyo_seiri.h"
#include "structure/takeoff/takeoff_run.h"
#include "structure/takeoff/timber/timber_counts.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace structure;

namespace {

QByteArray Words(int records, std::initializer_list<std::tuple<int, int, int>> words) {
    QByteArray b(256 * records, '\0');
    for (auto [r, byte, v] : words) {
        b[256 * (r - 1) + byte] = char(v & 0xff);
        b[256 * (r - 1) + byte + 1] = char((v >> 8) & 0xff);
    }
    return b;
}

// Roof data element e (0-13) of record r: points, kind (Integer 7), floor (Integer 8).
void Element(QByteArray& b, int r, int e, int x1, int y1, int x2, int y2, int kind, int floor) {
    const int v[9] = {x1, y1, 0, x2, y2, 0, kind, floor, 0};
    for (int k = 0; k < 9; ++k) {
        const int at = 256 * (r - 1) + 2 * (e * 9 + k);
        b[at] = char(v[k] & 0xff);
        b[at + 1] = char((v[k] >> 8) & 0xff);
    }
}

QStringList Rows(int floor) {
    QStringList out;
    for (int i = 1; i < RoofFramingCount(floor); ++i) {
        QStringList v;
        for (int k = 1; k <= 7; ++k) v << QString::number(RoofFramingTable(floor, k, i));
        out << v.join(' ');
    }
    return out;
}

base::RecordFile File(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile::remove(path);
    if (!bytes.isNull()) testing_support::WriteAll(path, bytes);
    return base::RecordFile(path);
}

}  // namespace

TEST(RoofDataFiles, LinesAndStrutsCopiedFloorByFloor) {
    QTemporaryDir dir;
    AllocateTable(StructTable::RoofFraming);
    KoyaStorePlain(1, {0, 1, 1, 2, 2, 1, 0, 0});  // already on the floor: kept first
    QByteArray b(256 * 3, '\0');
    Element(b, 2, 0, 960, 480, 0, 480, 1, 1);     // eaves: solid, ends ordered
    Element(b, 2, 1, 500, 300, 0, 0, 14, 12);     // strut on floor 2
    Element(b, 2, 2, 0, 0, 960, 960, 13, 1);      // rafter line: never copied
    Element(b, 2, 3, 0, 0, 960, 0, 0, 1);         // no kind
    Element(b, 2, 4, 0, 0, 960, 0, 15, 1);        // unknown kind
    Element(b, 2, 5, 0, 0, 0, 960, 3, 1);         // ridge: dashed
    Element(b, 3, 13, 0, 960, 480, 480, 12, 2);   // ridge beam line: dash-dot
    Element(b, 3, 0, 10, 10, 20, 20, -1, 1);      // negative kind
    const base::RecordFile k7 = File(dir, "A.K7", b);
    EXPECT_TRUE(KoyaRoofDataCopy(k7, 2));
    EXPECT_EQ(Rows(1), (QStringList{"1 1 2 2 1 0 0", "0 480 960 480 9 0 0", "0 0 0 960 10 0 0"}));
    EXPECT_EQ(Rows(2), (QStringList{"500 300 0 0 8 0 0", "0 960 480 480 11 0 0"}));
}

TEST(RoofDataFiles, HeaderOnlyFileAddsNothingAndStays) {
    QTemporaryDir dir;
    AllocateTable(StructTable::RoofFraming);
    QByteArray b(256 + 200, '\0');
    Element(b, 2, 0, 0, 0, 960, 0, 1, 1);  // in a partial second record
    const base::RecordFile k7 = File(dir, "A.K7", b.left(256 + 200));
    EXPECT_TRUE(KoyaRoofDataCopy(k7, 1));
    EXPECT_EQ(RoofFramingCount(1), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath("A.K7")));
    EXPECT_TRUE(KoyaRoofDataCopy(File(dir, "B.K7", {}), 1));
    EXPECT_FALSE(QFile::exists(dir.filePath("B.K7")));
}

TEST(RoofStockFiles, StockLengthsOfTheFourClasses) {
    QTemporaryDir dir;
    // Entry 5: 450 / 350 cm; entry 10: 600 / unset.
    const QByteArray zai01 = Words(40, {{2, 46, 450}, {2, 48, 350}, {3, 64 + 46, 600}});
    // Beam 5, brace 10, western joist 201 and Japanese joist 0 keep the brace's.
    const QByteArray zaiset = Words(7, {{2, 0, 5}, {2, 84, 10}, {6, 168, 201}, {7, 84, 0}});
    auto load = [&](const QByteArray& spec, const QByteArray& members, const QByteArray& names) {
        const auto s = KoyaStockLoad(File(dir, "A.S1", spec), master::MemberMaterialTable::FromFile(File(dir, "ZAISET.K", members)),
                                     master::MaterialNameTable::FromFile(File(dir, "ZAI01.K", names)));
        std::vector<int> v;
        for (int k = 1; k <= 4; ++k) v.push_back(s[k].longMm), v.push_back(s[k].shortMm);
        return v;
    };
    EXPECT_EQ(load({}, zaiset, zai01), (std::vector<int>{4500, 3500, 6000, 3000, 6000, 3000, 6000, 3000}));
    // The ".S1" file's beam (wood entry 3: record 8, bytes 116-117) and joists
    // (wood entry 12: record 9, bytes 236-237) override; its sill (wood entry
    // 1, bytes 36-37 of record 8) is not the beams'.
    EXPECT_EQ(load(Words(9, {{8, 116, 10}, {9, 236, 5}}), zaiset, zai01),
              (std::vector<int>{6000, 3000, 6000, 3000, 4500, 3500, 4500, 3500}));
    EXPECT_EQ(load(Words(9, {{8, 36, 10}}), zaiset, zai01),
              (std::vector<int>{4500, 3500, 6000, 3000, 6000, 3000, 6000, 3000}));
    // Fewer records: the classes they do not hold keep the one before.
    EXPECT_EQ(load({}, Words(2, {{2, 0, 5}}), zai01), (std::vector<int>{4500, 3500, 4500, 3500, 4500, 3500, 4500, 3500}));
    // No material lengths: the defaults.
    EXPECT_EQ(load({}, zaiset, {}), (std::vector<int>{4000, 3000, 4000, 3000, 4000, 3000, 4000, 3000}));
    EXPECT_FALSE(QFile::exists(dir.filePath("A.S1")));
    EXPECT_FALSE(QFile::exists(dir.filePath("ZAI01.K")));
}

// The house a new user entered, with the shipped master data: once the
// take-off has written the project's specification, the roof framing plan
// cuts its beams from the specification's beam stock (wood item 3, 米松 at
// 4.0 and 3.0 m), the one the take-off's roof count cuts them from, not from
// the sill's (wood item 1, 桧 at 6.0 and 4.0 m).
class HandEnteredRoofStock : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        for (const char* name : {"ZAISET.K", "ZAI01.K"})
            ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
        StartOnHandEnteredHouse(InstallRoofFramingPlan);
    }
};

TEST_F(HandEnteredRoofStock, BeamsCutFromTheSpecificationsBeamStockAsTheTakeoffCutsThem) {
    PickPointList.y[4] = 2400;  // as the take-off's confirmation leaves the choices
    SiyoSeiri();
    const SpecFile spec = SpecFile::Read();
    ASSERT_EQ(spec.woodCode(1), 15);  // 土台: 桧 一等
    ASSERT_EQ(spec.woodCode(3), 29);  // 桁: 米松 一等
    main->StartKind(4);
    ASSERT_EQ(StructDrawState, 4);
    ASSERT_GT(RoofFramingCount(1), 1);
    EXPECT_EQ(RoofStockLengths[1].longMm, 4000);
    EXPECT_EQ(RoofStockLengths[1].shortMm, 3000);
    // The take-off's roof count on the same specification.
    KozoRun run;
    for (int n = 1; n <= SpecWoodItems; ++n) run.woodCodes[std::size_t(n)] = spec.woodCode(n);
    MemberMaterialsRead(run);
    const RoofTally t = KoyaTally(run);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(RoofStockLengths[std::size_t(k)].longMm, t.longMm[std::size_t(k)]) << k;
        EXPECT_EQ(RoofStockLengths[std::size_t(k)].shortMm, t.shortMm[std::size_t(k)]) << k;
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The roof data file of the same house, read by an independent reader: two
// hip roofs of 4 in 10 over 3640 × 5460 mm (the east wing) and 4550 × 6370 mm
// (the west block) have a sloped area of (19.8744 + 28.9835) m² × √1.16 =
// 52.6 m², not the plan area times the rise along a hip; the ground floor's
// outline is the rectangle of 3840 × 2880 units, 2548 cm round; every purlin
// and rafter end lies on its face.
TEST_F(HandEnteredRoofStock, RoofDataOfHipRoofsEnteredByClicks) {
    main->StartKind(4);
    ASSERT_EQ(StructDrawState, 4);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/check_k7.py")),
              tp.dataPath() + "HOUSE1.K7", tp.dataPath() + "HOUSE1.M2",
              QString::number((3640 * 5460 + 4550 * 6370) / 1e6, 'f', 6), QStringLiteral("0.4"), QStringLiteral("2548")});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QString out = QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError());
    EXPECT_EQ(py.exitCode(), 0) << out.toStdString();
    // 7 eaves and 1 wall-side outline edges, 8 hips, 2 ridges with their
    // beams; a purlin half a module up from the wall plate on each face:
    // the wing's three with eaves (its eaves lie on its walls, the plate
    // there, the ridge 960 units up) and its fourth from its foot on the
    // block's wall, and the upper block's four (its walls 240 units in, the
    // ridge 1200).
    EXPECT_TRUE(out.startsWith(QStringLiteral("1:7 3:2 4:8 6:1 11:8 12:2 "))) << out.toStdString();
    EXPECT_TRUE(errors.isEmpty());
}
