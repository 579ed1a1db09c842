// The whole finishes count on a small project: fittings, the trims of its
// openings, a bath door and a triangular porch, ending with the final list.
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/takeoff/finishes/tests/finishes_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace structure;
using namespace finishes_test;
using takeoff_test::Project;

namespace {

// Decodes the project's ".S2" from Shift-JIS and cuts it at CRLF. Empty parts are skipped, so the
// line break after the last row adds no entry.
QStringList FinalList(const Project& p) {
    return base::FromSjis(testing_support::ReadAll(p.data(QStringLiteral(".S2"))))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

TEST(FinishesRunFiles, FittingsTrimsPorchAndFinalList) {
    Project p;
    // Sets the plan scale: 960 units are 1820 mm, so a 480-unit opening spans 910 mm.
    ModuleSize = 1820;
    FittingLibrary(p, {{5, QStringLiteral("木製扉")}, {85, QStringLiteral("玄関ドア")}});
    Spec(p, {{12, 2}}, {{2, 4}, {4, 4}, {13, 1}});
    p.room(1, 0, 0, 960, 960, 2);                      // 和室
    p.room(1, 960, 0, 1920, 960, 9);                   // 浴室
    // A code of 10000 or more makes the room a triangle of its two corners and the third vertex,
    // here (0, 0). Half of 1.82 × 1.82 is 1.6562, which the row shows cut to 1.6; rounding would
    // give 1.7.
    p.room(1, 0, -960, 960, -960, 6, 10011, 0, 0);     // triangular porch: 1.6 ㎡
    // Lies on x = 960, the edge both rooms share, which makes it an interior fitting. Its 5
    // selects 木製扉 from the library, and the height of -2000 appears in the row without its sign.
    Element(1, {960, 0, 960, 480, 4, 5, -2000, -1900, 0});   // interior door 和室 | 浴室
    Element(1, {960, 960, 1440, 960, 5, 0, 0, 0, 0});        // bath door (no row of its own)
    // The only opening 960 units long, so both rows 1654 wide come from it, one with the height
    // and one without.
    Element(1, {960, 0, 1920, 0, 2, 2015, 1100, 0, 0});      // bath window: screen, handrail
    Element(1, {0, 0, 0, 480, 4, 85, 2000, 0, 0});           // entrance into the 和室
    // Rows already waiting in the work file, kind 7 before kind 0. The final list must hold both,
    // sorted in among the counted rows by kind.
    testing_support::WriteAll(p.data(QStringLiteral(".SS")),
                              QByteArray("7,\"x\",\"\",\"\",1,\"\x96\x7b\"\r\n0,\"y\",\"\",\"\",2,\"\x8e\xae\"\r\n"));
    // A list left by an earlier run. Its row is absent from the expected list because the run
    // replaces ".S2" instead of adding to it.
    testing_support::WriteAll(p.data(QStringLiteral(".S2")), "0,\"old\",\"\",\"\",1,\"\"\r\n");
    SonotaSyukei();
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".SS"))));
    EXPECT_EQ(CurrentFloor, 2);
    ExpectRows(FinalList(p), {
                                 "0,\"y\",\"\",\"\",2,\"式\"",
                                 "1,\"ポーチ土間\",\"\",\"\",1.6,\"㎡\"",
                                 "3,\"内部建具1F:ドア(木製扉     )\",\"\",\" 827× 2000\",1,\"本\"",
                                 "4,\"外部建具1F:引違2枚 網戸付 手摺付\",\"\",\" 1654\",1,\"本\"",
                                 "4,\"外部建具1F:引違2枚 網戸付 手摺付\",\"\",\" 1654× 1100\",1,\"本\"",
                                 "4,\"外部建具1F:玄関･勝手(玄関ドア    )\",\"\",\" 827× 2000\",1,\"本\"",
                                 "5,\"鴨居:桧     \",\"上小節  \",\" 40×105× 1\",1,\"本\"",
                                 "5,\"鴨居:桧     \",\"上小節  \",\" 40×105× 1\",1,\"本\"",
                                 "5,\"窓台:杉     \",\"一等   \",\" 30×105× 1\",1,\"本\"",
                                 "5,\"窓台:杉     \",\"一等   \",\" 30×105× 2\",2,\"本\"",
                                 "5,\"敷居:桧     \",\"上小節  \",\" 45×105× 1\",2,\"本\"",
                                 "5,\"窓額縁:集成材   \",\"一等   \",\" 21×120× 3\",1,\"本\"",
                                 "5,\"窓額縁:集成材   \",\"一等   \",\" 21×120× 2\",2,\"本\"",
                                 "7,\"x\",\"\",\"\",1,\"本\"",
                             });
}

TEST(FinishesRunFiles, MissingMasterFilesAreNeverCreated) {
    testing_support::TempProgramFolder folder;
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    StructStringTable(1) = folder.dataPath();
    ProjectCode = QStringLiteral("ABC");
    QDir().mkpath(folder.dataPath());
    Element(1, {0, 0, 960, 0, 2, 2001, 1800, 0, 0});  // option 1: plain for the trims
    Element(1, {0, 0, 960, 0, 4, 0, 0, 0, 0});
    const QString work = folder.dataPath() + QStringLiteral("ABC.SS");
    // Even an empty work file must be gone after the run.
    testing_support::WriteAll(work, QByteArray());
    SonotaSyukei();
    for (const char* name : {"ZAISET.K", "ZAI01.K", "ZUDUROV.tlk"})
        EXPECT_FALSE(QFile::exists(folder.file(QLatin1String(name)))) << name;
    EXPECT_FALSE(QFile::exists(folder.dataPath() + QStringLiteral("ABC.S1")));
    EXPECT_FALSE(QFile::exists(work));
    // No member names (an unread species is ":" alone, every run alike), no
    // stock lengths: the trims at their own length.
    const QStringList rows = base::FromSjis(testing_support::ReadAll(folder.dataPath() + QStringLiteral("ABC.S2")))
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(rows.contains(QStringLiteral("4,\"外部建具1F:引違2枚\",\"\",\" 1654× 1800\",1,\"本\"")));
    // The length is the opening's own 960 units, 1.82 m, where the first test has whole metres.
    EXPECT_TRUE(rows.contains(QStringLiteral("5,\"鴨居:\",\"\",\" 90× 45× 1.82\",2,\"本\""))) << rows.join(u'\n').toStdString();
    // A second run reads the names anew: still one colon.
    testing_support::WriteAll(work, QByteArray());
    // The tables are not reset between the runs, so names added to those of the first run would
    // show here as a second colon.
    SonotaSyukei();
    EXPECT_EQ(base::FromSjis(testing_support::ReadAll(folder.dataPath() + QStringLiteral("ABC.S2")))
                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              rows);
}

TEST(FinishesRunFiles, InstalledOnTheTakeoffHook) {
    // Starts from empty hooks, so that a set hook can only come from InstallFinishes.
    Hooks() = StructHooks{};
    InstallFinishes();
    EXPECT_TRUE(bool(Hooks().SonotaSyukei));
    // The hooks outlive the test; clearing them keeps the installed count out of later tests.
    Hooks() = StructHooks{};
}
