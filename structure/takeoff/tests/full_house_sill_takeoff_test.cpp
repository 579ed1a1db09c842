// The take-off on a whole generated house (tools/projgen full_house) with
// the shipped master data: the sill, sleeper and floor-post rows order the
// same lengths as the sill plan cut its members to. The plan's side is read
// from the plan's own quantity list and its piece counts recounted from the
// saved ".K2" records by an independent reader.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/common/quantity_list.h"
#include "structure/foundation/kiso.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/takeoff_run.h"
#include "structure/takeoff/tests/takeoff_support.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <map>

using namespace structure;

namespace {

// Metres of stock ordered per member ("土台", "大引", "床束"): the length
// written in the row's item or size times its count.
using Metres = std::map<QString, double>;

}  // namespace

TEST(FullHouseTakeoff, SillSleeperAndFloorPostRowsOrderWhatTheSillPlanCut) {
    testing_support::TempProgramFolder tp;
    ASSERT_NO_FATAL_FAILURE(takeoff_test::StartOnFullHouse(tp));
    platform::ScriptedMsgBoxes boxes;

    // The foundation plan, generated and saved (its post stones carry the floor posts).
    StructDrawState = 1;
    StructFileRequest = 2;
    KozoLoad();
    StructToolCode.code = 99;
    KisoCmd();
    int stones = 0;
    for (int i = 1; i < FoundationCount; ++i) stones += FoundationTable(5, i) == 4;
    ASSERT_GT(stones, 5);
    StructToolCode = {};
    StructToolCode.code = 19;
    KisoCmd();
    ASSERT_TRUE(QFile::exists(tp.dataPath() + "FULL01.K1"));

    // The sill plan, generated over it, listed and saved.
    StructDrawState = 2;
    StructFileRequest = 3;
    KozoLoad();
    StructToolCode = {};
    StructToolCode.code = 99;
    DodaiCmd();
    ASSERT_GT(SillFramingCount, 20);
    EXPECT_EQ(SillStockLengths[1].longMm, 6000);  // the shipped sill material's stock
    StructToolCode.code = 18;
    DodaiCmd();
    StructToolCode.code = 19;
    DodaiCmd();
    StructToolCode = {};
    ASSERT_TRUE(QFile::exists(tp.dataPath() + "FULL01.K2"));

    // The plan's own totals: its list's piece rows, "土　　台　  6.00ｍ,14,本".
    const QStringList list =
        base::FromSjis(testing_support::ReadAll(QuantityListPath())).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(list.size(), 8);
    Metres plan;
    double sillNeeded = 0, sleeperNeeded = 0;
    const QRegularExpression pieceRow(QStringLiteral("^\"?(\\S)[　 ]+(\\S)[　 ]+([0-9.]+)ｍ"));
    for (const QString& l : list.mid(0, 8)) {
        const QString item = l.section(',', 0, 0), unit = l.section(',', 2, 2);
        const double q = l.section(',', 1, 1).toDouble();
        if (item.contains(QStringLiteral("土台合計長"))) sillNeeded = q;
        if (item.contains(QStringLiteral("大引合計長"))) sleeperNeeded = q;
        const QRegularExpressionMatch m = pieceRow.match(item);
        if (!m.hasMatch()) continue;
        plan[m.captured(1) + m.captured(2)] += m.captured(3).toDouble() * q;
    }
    ASSERT_EQ(plan.size(), 3u) << list.join('\n').toStdString();
    // The pieces cover what the plan needs, and this house needs some of each.
    EXPECT_GT(sillNeeded, 20);
    EXPECT_GT(sleeperNeeded, 3);
    EXPECT_GE(plan[QStringLiteral("土台")], sillNeeded);
    EXPECT_GE(plan[QStringLiteral("大引")], sleeperNeeded);
    EXPECT_GT(plan[QStringLiteral("床束")], 0);

    // The sill pieces of the list as an outside reader counts them in ".K2".
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/sill/tests/check_k2.py")),
              tp.dataPath() + "FULL01.K2", QString::number(SillStockLengths[1].longMm)});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    std::map<int, int> recount;
    for (const QString& l : QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList v = l.split(' ');
        recount[v[0].toInt()] = v[1].toInt();
        EXPECT_EQ(v[1], v[2]) << "slot " << v[0].toStdString();
    }
    EXPECT_DOUBLE_EQ(plan[QStringLiteral("土台")],
                     recount[2] / 10.0 * SillStockLengths[1].longMm / 1000.0 +
                         recount[3] / 10.0 * SillStockLengths[1].shortMm / 1000.0);

    // The take-off's rows: "105×105× 6" pieces of 6 m each.
    KozoRun run;
    KozoSetup(run);
    DodaiCount(run);
    Metres takeoff;
    for (const ListRow& r : ReadListRows(run.rows.lines().bytes())) {
        const QString word = r.name.left(2);
        if (word != QStringLiteral("土台") && word != QStringLiteral("大引") && word != QStringLiteral("床束")) continue;
        takeoff[word] += r.size.section(QStringLiteral("×"), -1).trimmed().toDouble() * r.quantity.toDouble();
    }
    for (const auto& [word, metres] : plan)
        EXPECT_NEAR(takeoff[word], metres, 1e-6) << word.toStdString();
}
