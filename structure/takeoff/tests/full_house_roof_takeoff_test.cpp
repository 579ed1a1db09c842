// The beams without a height on a whole generated house (tools/projgen
// full_house): the roof framing plan's own list and the take-off count each
// stretch of a beam line once, against a hand count of the saved ".K4" by an
// independent reader (the union of the collinear stretches). A long room
// edge lying over the one-module edges of the next room used to be counted
// with them (186.1 m listed against 178.8 m of beam lines, 56 pieces
// ordered where 53 or 54 do).
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/common/quantity_list.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/takeoff_run.h"
#include "structure/takeoff/tests/takeoff_support.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cmath>

using namespace structure;

TEST(FullHouseTakeoff, BeamsWithoutHeightCountEachStretchOfALineOnce) {
    testing_support::TempProgramFolder tp;
    ASSERT_NO_FATAL_FAILURE(takeoff_test::StartOnFullHouse(tp));
    platform::ScriptedMsgBoxes boxes;

    // The roof framing plan, built as 小屋伏図作成 builds it, listed and saved.
    StructDrawState = 4;
    StructFileRequest = 5;
    KozoLoad();
    ASSERT_EQ(StructFileRequest, 0);
    roof_data::YaneDataGen();
    StructToolCode = {};
    StructToolCode.code = 99;
    KoyaCmd();
    ASSERT_GT(RoofFramingCount(1), 20);
    StructToolCode.code = 18;
    KoyaCmd();
    StructToolCode.code = 19;
    KoyaCmd();
    StructToolCode = {};
    ASSERT_TRUE(QFile::exists(tp.dataPath() + "FULL01.K4"));

    // The hand count: the union of the stretches of the beams without a height.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/roof_framing/tests/beam_stretches.py")),
              tp.dataPath() + "FULL01.K4", QString::number(ModuleSize)});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(out.isEmpty());
    ASSERT_TRUE(out.last().startsWith("all ")) << out.join('/').toStdString();
    const double hand = out.last().section(' ', 1).toDouble();
    ASSERT_GT(hand, 50);

    // The plan's list: "未定桁長          ,178.7,ｍ" (metres to a tenth).
    const QStringList list =
        base::FromSjis(testing_support::ReadAll(QuantityListPath())).split("\r\n", Qt::SkipEmptyParts);
    double listed = -1;
    for (const QString& l : list)
        if (l.contains(QStringLiteral("未定桁長"))) listed = l.section(',', 1, 1).toDouble();
    EXPECT_NEAR(listed, hand, 0.051) << list.join('\n').toStdString();

    // The take-off's 桁梁: whole metres (each member's length in whole
    // decimetres) x 1.2 in long stock.
    KozoRun run;
    KozoSetup(run);
    KoyaCount(run);
    double pieces = -1, stock = 0;
    for (const ListRow& r : ReadListRows(run.rows.lines().bytes()))
        if (r.name.startsWith(QStringLiteral("桁梁"))) {
            pieces = r.quantity.toDouble();
            stock = r.size.section(QStringLiteral("×"), -1).trimmed().toDouble();
        }
    ASSERT_GT(stock, 0);
    // Rounding each member to the decimetre and the total to the metre moves
    // it by a metre or two here, less than one piece; the stretches counted
    // twice added more than two.
    EXPECT_LE(std::abs(pieces - hand * 1.2 / stock), 1) << pieces << " for " << hand << " m";
}
