// The sill sheet's box against its plot on a house with a free post: the
// sheet draws the saved columns of floor 1 over the sills, and the porch post
// of tools/projgen/houses/matrix_setback.txt stands 720 units south of the
// walls, away from every sill. Whether the column plan is saved before or
// after the sill plan, the sill drawing's stored box holds the post, and what
// the sheet plots (read by our extent reader and by hp2xx) lies in the box
// where it is placed. The box used to end at the south sills, the post
// plotted 14 mm below it at 1/100.
#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/tests/house_support.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace structure;

TEST(SillSheetBox, HoldsTheFreePostPlottedOverTheSillsInEitherSaveOrder) {
    // Plan (4560, 4560) on the drawings' grid: the foundation plan's post
    // stone under it lies at (4880, 4950); the walls' south sills at y 4230.
    constexpr int postX = 4880, postY = 4950, southSills = 4230;
    const std::vector<int> orders[] = {{1, 3, 2}, {1, 2, 3}};  // columns before, after the sills
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(order[1] == 3 ? "columns saved first" : "sills saved first");
        testing_support::TempProgramFolder tp;
        structure::testing::WriteTestHouse(QStringLiteral("tools/projgen/houses/matrix_setback.txt"), tp.dataPath());
        Hooks() = StructHooks{};
        QList<int> errors;
        base::SetReporter([&](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        platform::ScriptedMsgBoxes boxes;
        QByteArray sillAsSaved;
        std::unique_ptr<MDIKForm> main(KozoMain({tp.dataPath() + QStringLiteral("MXSET1")}));
        ASSERT_TRUE(main);
        structure::testing::InstallStructuralPlans();
        for (int kind : order) {
            main->StartKind(kind);
            ASSERT_EQ(StructDrawState, kind);
            boxes.answer(platform::MsgResult::OK);
            main->Fmenu12_Click();
            ASSERT_EQ(StructDrawState, 99) << kind;
            if (kind == 2) sillAsSaved = testing_support::ReadAll(tp.dataPath() + QStringLiteral("MXSET1.K2"));
        }
        main.reset();
        Hooks() = StructHooks{};

        // The stored box: the sills' west, east and north edges, and the post
        // to the south; the foundation's box holds its post stone.
        const QString k2 = tp.dataPath() + QStringLiteral("MXSET1.K2");
        const base::RecordFile sill(k2), foundation(tp.dataPath() + QStringLiteral("MXSET1.K1"));
        EXPECT_EQ(sill.word(1, 6), 320);
        EXPECT_EQ(sill.word(1, 7), 5120);
        EXPECT_EQ(sill.word(1, 8), 390);
        EXPECT_EQ(sill.word(1, 9), postY) << "the south sills end at " << southSills;
        // A column plan saved later changes the sill file's extent words only.
        QByteArray now = testing_support::ReadAll(k2);
        ASSERT_EQ(now.size(), sillAsSaved.size());
        for (int b = 12; b < 20; ++b) now[b] = sillAsSaved[b];
        EXPECT_TRUE(now == sillAsSaved);
        EXPECT_LE(foundation.word(1, 5), postX);
        EXPECT_GE(foundation.word(1, 6), postX);
        EXPECT_GE(foundation.word(1, 8), postY);

        InstallPlotBodies();
        base::Trap trap;
        ASSERT_TRUE(KzScanDrawings(tp.dataPath(), QStringLiteral("MXSET1"), 1820, trap));
        for (int slot : {1, 2}) {
            SCOPED_TRACE(KzSlotName(slot).toStdString());
            ASSERT_EQ(SheetLayoutTable(slot, 8), 1);
            const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
            const auto [x0, y0, x1, y1] = kz_sheet_test::PlotSlotAlone(slot, tp.dataPath(), QStringLiteral("MXSET1"), gl, trap);
            // Every pen point in the box, but for the 2.5 mm a band or a
            // column's square stands out of it at 1/100.
            const double mm = 25;
            const QString out = kz_sheet_test::RunCheckScript("structure/output/tests/plot_extents.py", {gl});
            const QStringList v = out.split(' ');
            ASSERT_EQ(v.size(), 5) << out.toStdString();
            EXPECT_GE(v[0].toDouble(), x0 - mm) << out.toStdString();
            EXPECT_LE(v[1].toDouble(), x1 + mm) << out.toStdString();
            EXPECT_GE(v[2].toDouble(), y1 - mm) << out.toStdString() << " box y " << y1 << ".." << y0;
            EXPECT_LE(v[3].toDouble(), y0 + mm) << out.toStdString();
            // hp2xx's reading of the same file, in its device steps.
            ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) << "hp2xx is missing (scripts/setup.sh installs it)";
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral("/usr/bin/hp2xx"), {"-m", "png", "-d", "50", "-f", tp.file("sill.png"), gl});
            p.closeWriteChannel();
            ASSERT_TRUE(p.waitForFinished(20000));
            EXPECT_EQ(p.exitCode(), 0);
            const QString said = QString::fromLatin1(p.readAll());
            const QRegularExpressionMatch range = QRegularExpression(
                QStringLiteral("Coordinate range: \\((-?[\\d.]+), (-?[\\d.]+)\\) \\.\\.\\. \\((-?[\\d.]+), (-?[\\d.]+)\\)")).match(said);
            ASSERT_TRUE(range.hasMatch()) << said.right(400).toStdString();
            // Its steps are 0.025 mm, four to the plot's user unit.
            const auto at = [&](int i) { return range.captured(i).toDouble() / 4; };
            EXPECT_GE(at(1), x0 - mm) << said.right(200).toStdString();
            EXPECT_GE(at(2), y1 - mm) << said.right(200).toStdString() << " box y " << y1 << ".." << y0;
            EXPECT_LE(at(3), x1 + mm) << said.right(200).toStdString();
            EXPECT_LE(at(4), y0 + mm) << said.right(200).toStdString();
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        base::SetReporter({});
        ResetStartState();
        InitTables();
    }
}

// The roof framing sheet is plotted over the columns of its floor: a post the
// column plan gains after the roof framing plan was saved (south of
// everything the framing draws) is taken into the stored roof framing box
// when the column plan is saved, and nothing else of that file changes. The
// box used to keep the columns held when the framing was saved, the new post
// plotted below it.
TEST(RoofFramingSheetBox, HoldsAPostTheColumnPlanGainsAfterTheFramingIsSaved) {
    testing_support::TempProgramFolder tp;
    structure::testing::WriteTestHouse(QStringLiteral("design/shell/tests/fixtures/new_user_house"), tp.dataPath());
    Hooks() = StructHooks{};
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    platform::ScriptedMsgBoxes boxes;
    std::unique_ptr<MDIKForm> main(KozoMain({tp.dataPath() + QStringLiteral("HOUSE1")}));
    ASSERT_TRUE(main);
    structure::testing::InstallStructuralPlans();
    for (int kind : {3, 4}) {
        main->StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        boxes.answer(platform::MsgResult::OK);
        main->Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99) << kind;
    }
    const QString k4 = tp.dataPath() + QStringLiteral("HOUSE1.K4");
    const QByteArray roofAsSaved = testing_support::ReadAll(k4);
    // The floor with framing, and its box as saved (x west..east, y north..south).
    int floor = 0;
    int box[4] = {};
    {
        const base::RecordFile roof(k4);
        for (int f = 2; f >= 1 && floor == 0; --f) {
            for (int i = 0; i < 4; ++i) box[i] = roof.word(1, 7 * f + 7 + i);
            if (box[1] > box[0] && box[3] > box[2]) floor = f;
        }
    }
    ASSERT_NE(floor, 0) << "no floor with roof framing";
    const int postX = (box[0] + box[1]) / 2, postY = box[3] + 720;

    // The column plan opened again (its drawing kept), a post added south of
    // the framing, and saved.
    boxes.answer(platform::MsgResult::No);  // 新規作成しますか？ no: the saved columns
    main->StartKind(3);
    ASSERT_EQ(StructDrawState, 3);
    const int i = ColumnCount(floor);
    ASSERT_LE(i, ColumnTable.UBound(3));
    ASSERT_GT(i, 1) << "the saved columns were not read back";
    ColumnTable(floor, 1, i) = static_cast<int16_t>(postX);
    ColumnTable(floor, 2, i) = static_cast<int16_t>(postY);
    ColumnTable(floor, 3, i) = 1;
    ColumnCount(floor) = static_cast<int16_t>(i + 1);
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    main.reset();
    Hooks() = StructHooks{};

    {
        const base::RecordFile roof(k4);
        const int b = 7 * floor + 7;
        EXPECT_EQ(roof.word(1, b), box[0]);
        EXPECT_EQ(roof.word(1, b + 1), box[1]);
        EXPECT_EQ(roof.word(1, b + 2), box[2]);
        EXPECT_EQ(roof.word(1, b + 3), postY) << "the framing ends at " << box[3];
        // Only that floor's extent words changed.
        QByteArray now = testing_support::ReadAll(k4);
        ASSERT_EQ(now.size(), roofAsSaved.size());
        for (int w = b; w < b + 4; ++w) now[2 * w] = roofAsSaved[2 * w], now[2 * w + 1] = roofAsSaved[2 * w + 1];
        EXPECT_TRUE(now == roofAsSaved);
    }

    InstallPlotBodies();
    base::Trap trap;
    ASSERT_TRUE(KzScanDrawings(tp.dataPath(), QStringLiteral("HOUSE1"), 1820, trap));
    const int slot = 7 + floor;
    SCOPED_TRACE(KzSlotName(slot).toStdString());
    ASSERT_EQ(SheetLayoutTable(slot, 8), 1);
    const QString gl = tp.file(QStringLiteral("PLOTOUT.GL"));
    const auto [x0, y0, x1, y1] = kz_sheet_test::PlotSlotAlone(slot, tp.dataPath(), QStringLiteral("HOUSE1"), gl, trap);
    // Every pen point in the box, but for the 2.5 mm a column's square or a
    // strut's circle stands out of it at 1/100.
    const double mm = 25;
    const QString out = kz_sheet_test::RunCheckScript("structure/output/tests/plot_extents.py", {gl});
    const QStringList v = out.split(' ');
    ASSERT_EQ(v.size(), 5) << out.toStdString();
    EXPECT_GE(v[0].toDouble(), x0 - mm) << out.toStdString();
    EXPECT_LE(v[1].toDouble(), x1 + mm) << out.toStdString();
    EXPECT_GE(v[2].toDouble(), y1 - mm) << out.toStdString() << " box y " << y1 << ".." << y0;
    EXPECT_LE(v[3].toDouble(), y0 + mm) << out.toStdString();
    // hp2xx's reading of the same file, in its device steps (four to a unit).
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) << "hp2xx is missing (scripts/setup.sh installs it)";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-m", "png", "-d", "50", "-f", tp.file("roof.png"), gl});
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString said = QString::fromLatin1(p.readAll());
    const QRegularExpressionMatch range = QRegularExpression(
        QStringLiteral("Coordinate range: \\((-?[\\d.]+), (-?[\\d.]+)\\) \\.\\.\\. \\((-?[\\d.]+), (-?[\\d.]+)\\)")).match(said);
    ASSERT_TRUE(range.hasMatch()) << said.right(400).toStdString();
    const auto at = [&](int k) { return range.captured(k).toDouble() / 4; };
    EXPECT_GE(at(1), x0 - mm) << said.right(200).toStdString();
    EXPECT_GE(at(2), y1 - mm) << said.right(200).toStdString() << " box y " << y1 << ".." << y0;
    EXPECT_LE(at(3), x1 + mm) << said.right(200).toStdString();
    EXPECT_LE(at(4), y0 + mm) << said.right(200).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    base::SetReporter({});
    ResetStartState();
    InitTables();
}
