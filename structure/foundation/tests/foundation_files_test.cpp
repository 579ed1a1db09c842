// The foundation plan end to end on the sample project: generated, a slab
// and an anchor bolt added through the drawing window, listed and saved;
// an independent reader checks ".K1" and "Work.TXT".
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/install.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/foundation/kiso.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "shared/errdsp.h"
#include "shared/tests/hex_fixture.h"
#include "structure/storage/drawing_files.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <tuple>

using namespace structure;

namespace {

QStringList Table() {
    QStringList out;
    for (int i = 1; i <= FoundationLast() - 1; ++i) {
        QStringList v;
        for (int f = 1; f <= 5; ++f) v << QString::number(FoundationTable(f, i));
        out << v.join(' ');
    }
    return out;
}

class FoundationFiles : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override { StartOnSample(InstallFoundationPlan); }
    void TearDown() override {
        SamplePlanTest::TearDown();
        KisoDrawSink = nullptr;
    }
};

}  // namespace

TEST_F(FoundationFiles, GeneratedEditedListedAndSaved) {
    main->StartKind(1);
    ASSERT_TRUE(SakuzWindow());
    ASSERT_TRUE(PaletteWindow());
    EXPECT_EQ(StructDrawState, 1);
    EXPECT_EQ(StructToolCode.code, 0);
    EXPECT_EQ(StructToolCode.inputType, 1);
    const QStringList generated = Table();
    // The outer walls, the partitions, the bath's footings and the post stones of the rooms.
    EXPECT_TRUE(generated.contains("0 0 4800 0 1")) << generated.join('|').toStdString();
    EXPECT_TRUE(generated.contains("0 0 0 3600 1"));
    EXPECT_GT(generated.filter(QRegularExpression(" 4$")).size(), 0);
    EXPECT_TRUE(generated.filter(QRegularExpression(" 3$")).isEmpty());  // every column stands in a wall
    SnapPitch = 6;  // free
    // An anchor bolt on the footing along y = 0, one off its band.
    option(3);
    click(100, 1);
    click(100, 4);
    // A slab over the western room.
    option(5);
    for (auto [x, y] : {std::pair{0, 0}, {240, 0}, {240, 180}, {0, 180}, {0, 0}}) click(x, y);
    EXPECT_EQ(StructToolCode.step, 0);
    const QStringList edited = Table();
    EXPECT_EQ(edited.filter(QRegularExpression(" 5$")), QStringList{"1000 10 1000 10 5"});
    EXPECT_EQ(edited.filter(QRegularExpression(" 8$")).size(), 4);
    EXPECT_GT(edited.filter(QRegularExpression(" 15$")).size(), 4);
    SakuzWindow()->Picture3_MouseMove(0, 0, 10, 10);
    EXPECT_EQ(main->Prompt(), QStringLiteral("◎土間コンクリートを入れる領域の１点目を指示して下さい｡"));
    main->Emenu1_Click();
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(errors.isEmpty());
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/foundation/tests/check_k1.py")),
              tp.dataPath() + "SAMPLE.K1", QStringLiteral("1820"), QuantityListPath()});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QString out = QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError());
    EXPECT_EQ(py.exitCode(), 0) << out.toStdString();
    if (qEnvironmentVariableIsSet("TLV_SHOW")) std::printf("%s\n%s\n", qPrintable(generated.join(QLatin1Char('|'))), qPrintable(out));
    // The slab of 2400 x 1800 tenths is 4.55 x 3.4125 m = 15.5 m2.
    EXPECT_TRUE(out.contains(QStringLiteral(" 155 0\n"))) << out.toStdString();
}

TEST_F(FoundationFiles, SameTablesAtAnyWindowSizeAndZoom) {
    QStringList first;
    for (auto [w, h, zoom] : {std::tuple{800, 600, 1.0f}, {1400, 1000, 2.0f}}) {
        main->resize(w, h);
        ZoomScale = zoom;
        main->StartKind(1);
        ASSERT_TRUE(SakuzWindow());
        const QStringList t = Table();
        if (first.isEmpty()) first = t;
        else EXPECT_EQ(t, first);
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu13_Click();
        EXPECT_EQ(StructDrawState, 99);
    }
}

// 保存終了 into a folder that cannot be written: the box offers 再試行 and
// キャンセル; キャンセル goes back to the drawing with what was entered, and
// nothing is written. With the folder writable again the same command saves
// and ends.
TEST_F(FoundationFiles, FailedSaveGoesBackToTheDrawingWithItsEdits) {
    main->StartKind(1);
    ASSERT_TRUE(SakuzWindow());
    SnapPitch = 6;
    option(3);
    click(100, 1);
    click(100, 4);
    const QStringList edited = Table();
    base::SetReporter(shared::ErrDspKReporter());  // as the program reports
    base::testing_hooks::SetWriteFailure(EACCES);
    boxes.answer(platform::MsgResult::OK);      // 保存して作図を終了します。
    boxes.answer(platform::MsgResult::Cancel);  // 書き込みできません｡
    main->Fmenu12_Click();
    base::testing_hooks::SetWriteFailure(0);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.startsWith(QStringLiteral("書き込みできません"))) << boxes.shown().last().text.toStdString();
    EXPECT_EQ(StructDrawState, 1);
    EXPECT_TRUE(SakuzWindow());
    EXPECT_TRUE(PaletteWindow());
    EXPECT_EQ(ExitConfirmed, 0);
    EXPECT_TRUE(DrawingSaveFailed);
    // The sums and packing of the save may order the table; nothing entered is lost.
    QStringList now = Table(), before = edited;
    now.sort();
    before.sort();
    for (const QString& row : before) EXPECT_TRUE(now.contains(row)) << row.toStdString();
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "SAMPLE.K1"));

    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_FALSE(DrawingSaveFailed);
    EXPECT_TRUE(QFile::exists(tp.dataPath() + "SAMPLE.K1"));
}
