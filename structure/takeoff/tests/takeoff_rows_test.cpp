// Take-off rows: the row writer with its current row, the work list and the
// final list grouped by kind.
#include "base/sjis.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/tests/takeoff_support.h"

#include <gtest/gtest.h>

using namespace structure;

namespace {

QString Lines(const TakeoffRowWriter& w) { return w.lines().text(); }

}  // namespace

TEST(TakeoffRows, UnitWords) {
    EXPECT_EQ(TakeoffUnit(1), QStringLiteral("　"));
    EXPECT_EQ(TakeoffUnit(8), QStringLiteral("ｍ"));
    EXPECT_EQ(TakeoffUnit(15), QStringLiteral("ｍ"));
    EXPECT_EQ(TakeoffUnit(18), QStringLiteral("立米"));
    EXPECT_EQ(TakeoffUnit(23), QStringLiteral("式"));
    EXPECT_EQ(TakeoffUnit(23, true), QStringLiteral("一式"));
    EXPECT_EQ(TakeoffUnit(30), QStringLiteral("台"));
    EXPECT_TRUE(TakeoffUnit(0).isEmpty());
    EXPECT_TRUE(TakeoffUnit(31).isEmpty());
}

TEST(TakeoffRows, WriterCutsQuantitiesAndKeepsTheRow) {
    const struct {
        double q;
        const char* line;  // empty: no row
        double kept;
    } cases[] = {{0.004, "", 0},
                 {2.999, "6,\"布基礎\",\"\",\"\",2.99,\"ｍ\"\r\n", 2.99},
                 {2.3, "6,\"布基礎\",\"\",\"\",2.3,\"ｍ\"\r\n", 2.3},
                 {-1, "", -1},
                 {25.4, "6,\"布基礎\",\"\",\"\",25.4,\"ｍ\"\r\n", 25.4},
                 {0.5, "6,\"布基礎\",\"\",\"\",.5,\"ｍ\"\r\n", 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        TakeoffRowWriter w;
        w.row = {6, QStringLiteral("布基礎"), {}, {}, c.q, 15};
        w.write();
        EXPECT_EQ(Lines(w), QString::fromUtf8(c.line));
        EXPECT_DOUBLE_EQ(w.row.quantity, c.kept);
    }
    // A single 25.4 is 25.4, not 25.39.
    TakeoffRowWriter w;
    w.row.quantity = FromSingle(25.4f);
    w.row.unit = 8;
    w.write();
    EXPECT_EQ(Lines(w), QStringLiteral("0,\"\",\"\",\"\",25.4,\"ｍ\"\r\n"));
}

TEST(TakeoffRows, UnitOutsideTheTableBecomesTheBlankAndStays) {
    for (int unit : {0, 31}) {
        TakeoffRowWriter w;
        w.row = {9, QStringLiteral("什器"), {}, {}, 3, unit};
        w.write();
        EXPECT_EQ(w.row.unit, 1);
        // A count that sets only name and quantity keeps the rest.
        w.row.name = QStringLiteral("次");
        w.row.quantity = 1;
        w.write();
        EXPECT_EQ(Lines(w), QStringLiteral("9,\"什器\",\"\",\"\",3,\"　\"\r\n9,\"次\",\"\",\"\",1,\"　\"\r\n"));
    }
}

TEST(TakeoffRows, FinalListByKind) {
    const QByteArray work = base::ToSjis(QStringLiteral(
        "7,\"柱\",\"杉\",\"3.0m\",12,\"本\"\r\n"
        "0,\"残土処理\",\"\",\"\",39.7,\"㎡\"\r\n"
        "10,\"外\",\"\",\"\",1,\"式\"\r\n"
        "7,\"土台\",\"桧\",\"\",.5,\"本\"\r\n"
        "-1,\"外\",\"\",\"\",1,\"式\"\r\n"
        "1,\"室\",\"\",\"\",2.25,\"㎡\"\r\n"));
    const QString list = base::FromSjis(FinalListBytes(work));
    EXPECT_EQ(list, QStringLiteral("0,\"残土処理\",\"\",\"\",39.7,\"㎡\"\r\n"
                                   "1,\"室\",\"\",\"\",2.25,\"㎡\"\r\n"
                                   "7,\"柱\",\"杉\",\"3.0m\",12,\"本\"\r\n"
                                   "7,\"土台\",\"桧\",\"\",.5,\"本\"\r\n"));
    EXPECT_TRUE(FinalListBytes({}).isEmpty());
    // A work list that ends inside a row is a failure (past the end).
    EXPECT_EQ(testing_support::ErrorOf([&] { FinalListBytes(work + "3,\"x\""); }), 62);
    // The reader of the list window keeps the whole rows.
    EXPECT_EQ(ReadListRows(work + "3,\"x\"").size(), 6u);
}

TEST(TakeoffRowsFiles, WorkListAndFinalList) {
    takeoff_test::Project p;
    const QString work = p.data(QStringLiteral(".SS")), list = p.data(QStringLiteral(".S2"));
    // An old list and an aborted run's work list.
    testing_support::WriteAll(list, "9,\"old\",\"\",\"\",1,\"ケ\"\r\n");
    testing_support::WriteAll(work, "9,\"stale\",\"\",\"\",1,\"ケ\"\r\n");
    WorkListCreate(WorkListPath());
    EXPECT_TRUE(testing_support::ReadAll(work).isEmpty());
    TakeoffRowWriter w;
    w.row = {7, QStringLiteral("柱"), {}, {}, 2, 21};
    w.write();
    w.row.kind = 0;
    w.write();
    w.appendTo(WorkListPath());
    w.row.kind = 1;
    w.write();
    w.appendTo(WorkListPath());
    FinalListBuild();
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_EQ(base::FromSjis(testing_support::ReadAll(list)),
              QStringLiteral("0,\"柱\",\"\",\"\",2,\"本\"\r\n1,\"柱\",\"\",\"\",2,\"本\"\r\n7,\"柱\",\"\",\"\",2,\"本\"\r\n"));
    // No work list: error 53, and the list stays as it is.
    EXPECT_EQ(testing_support::ErrorOf([] { FinalListBuild(); }), 53);
    EXPECT_EQ(base::FromSjis(testing_support::ReadAll(list)).count(u'\n'), 3);
    // An empty work list gives an empty final list.
    WorkListCreate(WorkListPath());
    FinalListBuild();
    EXPECT_TRUE(QFile::exists(list));
    EXPECT_TRUE(testing_support::ReadAll(list).isEmpty());
}
