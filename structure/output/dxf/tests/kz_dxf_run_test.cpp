// The DXF/SXF run of the structural layout window (state 91) on the sample
// project: placing and removing, cancelling, and the sill, two column and two
// roof framing plans on A3 written as DXF and SXF, compared with reviewed
// files and read by ezdxf and by an independent ".sfc" reader.
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/busy.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/dxf/dxf_dialogs.h"
#include "shared/env_settings.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_run.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/fork_plot.h"
#include "structure/shell/mdikform.h"
#include "structure/output/install.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/output/tests/sheet_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace structure;
using platform::MsgResult;

namespace {

QStringList Python(const char* script, const QString& path) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {testing_support::SourceFile(QString::fromLatin1(script)), path});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString() << py.readAllStandardOutput().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class KzDxfRunFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("SAMPLE");
        ModuleSize = 1820;
        ProjectSettings(9) = 2;
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteProjectFiles(tp.dataPath(), ProjectCode, QStringLiteral("structure/tests/fixtures/"),
                                         {"M1", "M2", "K2", "K3", "K4"});
        QDir(tp.path()).mkpath(QStringLiteral("OUT"));
        shared::EnvSettings env;
        env[shared::env::DxfFolder] = tp.path() + QStringLiteral("OUT");
        env[shared::env::Paper] = QStringLiteral("A3");
        shared::WriteEnvSettings(env);
        InstallOutput();
        OpenLayoutWindow(91);
        form = PlotWindow();
        opened.clear();
        platform::SetStartHook([this](const QString& path, const QStringList&) {
            opened << path;
            return launcherFound;
        });
    }
    void TearDown() override {
        platform::SetStartHook({});
        kz_sheet_test::CloseLayoutWindow();
        base::SetReporter({});
    }
    void choose(int slot, int scale) {
        form->Combo1[1]->setCurrentIndex(scale - 1);
        form->Combo2->setCurrentIndex(slot - 1);
        form->Combo2_Click();
    }
    void placeSample() {
        platform::ScriptedMsgBoxes boxes;
        choose(2, 3);  // 土台伏図 1/150
        form->Picture3_MouseDown(1, 0, 150, 200);
        choose(3, 4);  // 柱伏１Ｆ 1/200
        form->Picture3_MouseDown(1, 0, 300, 150);
        choose(4, 4);  // 柱伏２Ｆ 1/200
        form->Picture3_MouseDown(1, 0, 440, 150);
        choose(8, 4);  // 小屋１Ｆ 1/200
        form->Picture3_MouseDown(1, 0, 300, 320);
        choose(9, 4);  // 小屋２Ｆ 1/200
        form->Picture3_MouseDown(1, 0, 440, 320);
        for (int r : {2, 3, 4, 8, 9}) EXPECT_EQ(SheetLayoutTable(r, 6), 1) << r;
    }
    // Queues the format dialog's answer (option 0..2, or -1 for 中止) and the
    // save dialog's (save or 中止する).
    static void Script(platform::ScriptedDialogs& s, int option, bool save, int width = 0) {
        s.onShow([=](QDialog& d) {
            auto& f = dynamic_cast<shared::dxf::FormSXFst&>(d);
            if (option < 0) return f.Command2->click();
            f.OptionButtons[option]->click();
            f.Combo1->setCurrentIndex(width);
            f.Command1->click();
        });
        if (option >= 0)
            s.onShow([=](QDialog& d) { (save ? dynamic_cast<shared::dxf::FormSXsave&>(d).Command2
                                             : dynamic_cast<shared::dxf::FormSXsave&>(d).Command3)
                                           ->click(); });
    }
    void run(int option, bool save, MsgResult open = MsgResult::No, int width = 0) {
        platform::ScriptedDialogs s;
        Script(s, option, save, width);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(open);
        form->Command1_Click();
        shownBoxes = boxes.shown();
        dialogs = s.shownTitles();
    }
    void compareGolden(const QString& written, const char* fixture) {
        const QString golden = testing_support::SourceFile(QStringLiteral("structure/output/dxf/tests/fixtures/") +
                                                          QString::fromLatin1(fixture));
        if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, testing_support::ReadAll(written));
        EXPECT_EQ(testing_support::ReadAll(written), testing_support::ReadAll(golden)) << fixture;
    }
    QString out(const char* name) const { return tp.path() + QStringLiteral("OUT/") + QString::fromLatin1(name); }

    testing_support::TempProgramFolder tp;
    QList<int> errors;
    ForkPlot* form = nullptr;
    bool launcherFound = true;  // false: the desktop has no program for the file
    QStringList opened, dialogs;
    QList<platform::ShownBox> shownBoxes;
};

}  // namespace

TEST_F(KzDxfRunFiles, PlacingRemovingAndCancelling) {
    ASSERT_NE(form, nullptr);
    // The clicked point is the frame's lower-left corner, always upright.
    KzPlaceSlot(10, 150, 200, 40, 1, 2);
    EXPECT_EQ(SheetLayoutTable(10, 1), 150);
    EXPECT_EQ(SheetLayoutTable(10, 2), 160);
    SheetLayoutTable(10, 6) = 0;
    placeSample();
    EXPECT_EQ(SheetLayoutTable(8, 3), 1);
    // Two frames under one click both go; a row without data is never removed.
    SheetLayoutTable(9, 1) = SheetLayoutTable(8, 1);
    SheetLayoutTable(9, 2) = SheetLayoutTable(8, 2);
    SheetLayoutTable(12, 8) = 0;
    SheetLayoutTable(12, 6) = 1;
    SheetLayoutTable(12, 1) = SheetLayoutTable(8, 1);
    SheetLayoutTable(12, 2) = SheetLayoutTable(8, 2);
    SheetLayoutTable(12, 4) = SheetLayoutTable(8, 4);
    SheetLayoutTable(12, 5) = SheetLayoutTable(8, 5);
    SheetLayoutTable(12, 7) = SheetLayoutTable(8, 7);
    form->Option1.setValue(1, true);
    form->Option1_Click(1);
    {
        platform::ScriptedMsgBoxes boxes;
        form->Picture3_MouseDown(1, 0, SheetLayoutTable(8, 1) + 1, SheetLayoutTable(8, 2) + 1);
        EXPECT_EQ(boxes.beeps(), 2);
    }
    EXPECT_EQ(SheetLayoutTable(8, 6), 0);
    EXPECT_EQ(SheetLayoutTable(9, 6), 0);
    EXPECT_EQ(SheetLayoutTable(12, 6), 1);
    EXPECT_EQ(SheetLayoutTable(2, 6), 1);
    // Cancelling the format dialog: nothing written, the next click asks again.
    run(-1, false);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("DXF・SXF変換")});
    EXPECT_EQ(StructToolCode.code, 3);
    EXPECT_TRUE(shownBoxes.isEmpty());
    // Cancelling the save dialog: no file, no work file, no question.
    run(0, false);
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(shownBoxes.isEmpty());
    EXPECT_FALSE(QFile::exists(tp.file("DXF.DUM")));
    EXPECT_EQ(QDir(tp.path() + QStringLiteral("OUT")).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(platform::IsBusy());
    EXPECT_TRUE(errors.isEmpty());
}

// はい to the open question where the desktop has no program for the file:
// the user is told, the file stays written (before: nothing, silently).
// The prompt line keeps no notice of the conversion, neither while the
// question is asked nor after it ("※ DXFファイル書き込み中 ※" stayed).
TEST_F(KzDxfRunFiles, NoProgramToOpenTheFileIsSaid) {
    MDIKForm main;
    placeSample();
    launcherFound = false;
    QStringList prompts;
    {
        platform::ScriptedDialogs s;
        Script(s, 0, true);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(MsgResult::Yes);
        boxes.onShow([&](const platform::ShownBox&) { prompts << main.Prompt(); });
        form->Command1_Click();
        shownBoxes = boxes.shown();
    }
    EXPECT_EQ(prompts, (QStringList{QString(), QString()}));
    EXPECT_EQ(main.Prompt(), QString());
    ASSERT_TRUE(QFile::exists(out("SAMPLEK.DXF")));
    EXPECT_EQ(opened, QStringList{out("SAMPLEK.DXF")});
    ASSERT_EQ(shownBoxes.size(), 2);
    EXPECT_EQ(shownBoxes[0].text, QStringLiteral("保存したファイルを開きますか？"));
    EXPECT_EQ(shownBoxes[1].title, QStringLiteral("ファイルを開く"));
    EXPECT_EQ(shownBoxes[1].icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(shownBoxes[1].text.contains(QStringLiteral("このファイルを開くプログラムが見つかりません。")))
        << qPrintable(shownBoxes[1].text);
    EXPECT_TRUE(shownBoxes[1].text.endsWith(out("SAMPLEK.DXF"))) << qPrintable(shownBoxes[1].text);
}

TEST_F(KzDxfRunFiles, SampleSheetGoldenDxfReadByEzdxf) {
    placeSample();
    const QByteArray k3 = testing_support::ReadAll(tp.dataPath() + "SAMPLE.K3");
    run(0, true, MsgResult::Yes);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    // The proposed name: the code over the underscores.
    ASSERT_TRUE(QFile::exists(out("SAMPLEK.DXF")));
    ASSERT_EQ(shownBoxes.size(), 1);
    EXPECT_EQ(shownBoxes[0].text, QStringLiteral("保存したファイルを開きますか？"));
    EXPECT_EQ(shownBoxes[0].title, QStringLiteral("ファイルを開く"));
    EXPECT_EQ(opened, QStringList{out("SAMPLEK.DXF")});
    EXPECT_FALSE(QFile::exists(tp.file("DXF.DUM")));
    EXPECT_FALSE(platform::IsBusy());
    // The drawing files are read, never changed, created or deleted.
    EXPECT_EQ(testing_support::ReadAll(tp.dataPath() + "SAMPLE.K3"), k3);
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "SAMPLE.K1"));
    compareGolden(out("SAMPLEK.DXF"), "sample_a3.dxf");
    const QStringList o = Python("shared/dxf/tests/check_dxf.py", out("SAMPLEK.DXF"));
    EXPECT_TRUE(o.contains(QStringLiteral("audit 0"))) << o.join(u'\n').toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("codepage ANSI_932 cp932")));
    EXPECT_TRUE(o.contains(QStringLiteral("outside 0"))) << o.join(u'\n').toStdString();
    if (qEnvironmentVariableIsSet("TLV_KEEP")) QFile::copy(out("SAMPLEK.DXF"), QStringLiteral("/tmp/i54_sample.dxf"));
    EXPECT_TRUE(o.contains(QStringLiteral("fitzero 0")));
    // Entities per type and layer equal the records of the conversion.
    KzDxfContext ctx(3, 1820, 2, tp.dataPath(), QStringLiteral("SAMPLE"));
    base::Trap trap;
    ASSERT_TRUE(KzDxfPass(ctx, trap));
    QMap<QString, int> expected;
    for (const auto& r : shared::dxf::ReadWork(ctx.work.bytes(), false)) {
        switch (r.kind) {
        case 1: case 2: case 3: expected[QStringLiteral("LINE 1")]++; break;
        case 4: expected[QStringLiteral("CIRCLE 1")]++; break;
        case 5: expected[QStringLiteral("ARC 1")]++; break;
        case 6: case 7: expected[QStringLiteral("TEXT 90")]++; break;
        default: break;
        }
    }
    EXPECT_GE(expected.size(), 2);
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_TRUE(o.contains(QStringLiteral("count ") + it.key() + u' ' + QString::number(it.value())))
            << it.key().toStdString() << " " << it.value() << "\n" << o.join(u'\n').toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("text 90 0"))) << o.join(u'\n').toStdString();  // a column mark

    // Coordinates worked by hand, read back by ezdxf: hundredths of a
    // millimetre from the centre of the A3 drawing area (half sizes 19500 and
    // 13600). 柱伏１Ｆ at 1/200 placed at (300, 116): origin X = (300 − 140) × 10
    // = 1600 and Y = (350 − 116) × 10 = 2340 tenths of a millimetre, step
    // 1820 / 2000 × 4.16667 × (2 / 4) / 2 = 0.9479171. The column at (0, 0) is
    // the square of ±5 drawing units: X = 1600 ∓ 4.7396, Y = 2340 ± 4.7396,
    // so x = 10 X − 19500 = −3547.396 and −3452.604, y = 10 Y − 13600 =
    // 9847.396 and 9752.604.
    EXPECT_EQ(SheetLayoutTable(3, 1), 300);
    EXPECT_EQ(SheetLayoutTable(3, 2), 116);
    const QStringList lines = Python("structure/output/dxf/tests/dxf_lines.py", out("SAMPLEK.DXF"));
    EXPECT_TRUE(lines.contains(QStringLiteral("limits -19500.000 -13600.000 19500.000 13600.000")))
        << lines.value(0).toStdString();
    for (const char* side : {"line -3547.396 9847.396 -3452.604 9847.396", "line -3452.604 9847.396 -3452.604 9752.604",
                             "line -3452.604 9752.604 -3547.396 9752.604", "line -3547.396 9752.604 -3547.396 9847.396"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(side))) << side;
}

TEST_F(KzDxfRunFiles, SampleSheetGoldenSfcReadByAnIndependentReader) {
    placeSample();
    run(1, true, MsgResult::No, 8);  // SXF on black, 2.0
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    const QString path = out("SAMPLEK.SFC");
    ASSERT_TRUE(QFile::exists(path));
    // The time stamp changes with each run: the golden file is compared without it.
    QByteArray written = testing_support::ReadAll(path);
    const QByteArray fileName = "FILE_NAME('SAMPLEK.SFC',\r\n    '";
    const qsizetype at = written.indexOf(fileName);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}T\\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(written.mid(at + fileName.size(), 19)))
                    .hasMatch());
    written.replace(at + fileName.size(), 19, "12-17-2026T00:00:00");
    const QString normal = tp.file("normal.sfc");
    testing_support::WriteAll(normal, written);
    compareGolden(normal, "sample_a3.sfc");
    const QStringList o = Python("shared/sxf/tests/check_sfc.py", path);
    ASSERT_TRUE(o.contains(QStringLiteral("ok"))) << o.join(u'\n').toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("count sfig_locate_feature 4")));
    EXPECT_TRUE(o.contains(QStringLiteral("count layer_feature 4")));
    EXPECT_TRUE(o.contains(QStringLiteral("count drawing_sheet_feature 1")));
    const QString text = base::FromSjis(testing_support::ReadAll(path));
    EXPECT_TRUE(text.contains(QStringLiteral("FILE_NAME('SAMPLEK.SFC',")));
    EXPECT_TRUE(text.contains(QStringLiteral("= line_feature('1','8','1','9','")));
    // The column at (0, 0) of 柱伏１Ｆ (1/200 at (300, 116), worked by hand in
    // the DXF test above) in millimetres from the drawing area's lower-left
    // corner: x = 160 ∓ 0.47396, y = 234 ± 0.47396.
    EXPECT_TRUE(text.contains(QStringLiteral("line_feature('1','8','1','9',' 159.5260412875',' 234.4739587125',"
                                             "' 160.4739587125',' 234.4739587125')")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("sfig_locate_feature('0',\\'縮尺１／２００，３０度\\','210.000000',"
                                             "'145.000000','30.0000000000000','0.005000','0.005000')\r\nSXF*/\r\n"
                                             "ENDSEC;\r\nEND-ISO-10303-21;\r\n")));
}

TEST_F(KzDxfRunFiles, ShortAndMissingFilesAndTheRunsOwnModule) {
    placeSample();
    // A column file too short to hold a drawing: no columns, the file kept.
    testing_support::WriteAll(tp.dataPath() + "SAMPLE.K3", QByteArray(256, '\x01'));
    QFile::remove(tp.dataPath() + "SAMPLE.K4");
    KzDxfContext ctx(3, 0, 2, tp.dataPath(), QStringLiteral("SAMPLE"));
    base::Trap trap;
    ASSERT_TRUE(KzDxfPass(ctx, trap));
    EXPECT_EQ(testing_support::ReadAll(tp.dataPath() + "SAMPLE.K3"), QByteArray(256, '\x01'));
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "SAMPLE.K4"));
    // The plan's module 0 is replaced by the sill drawing's header for this run only.
    EXPECT_EQ(ctx.module, 1820);
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_GT(ctx.work.text().size(), 0);
    // A foundation header module outside 1800..2010 is ignored.
    KzDxfContext k(3, 1820, 2, tp.dataPath(), QStringLiteral("SAMPLE"));
    k.takeModule(0, true);
    k.takeModule(2500, true);
    EXPECT_EQ(k.module, 1820);
    k.takeModule(2000, true);
    EXPECT_EQ(k.module, 2000);
    k.takeModule(1900, false);
    EXPECT_EQ(k.module, 2000);
}

TEST_F(KzDxfRunFiles, FloorsPastTheProjectsCountAreSkipped) {
    placeSample();
    // Rows 6 and 7 (柱伏４Ｆ, ５Ｆ) and 11 (小屋４Ｆ) placed on a two-floor project.
    for (int r : {6, 7, 11}) {
        for (int f = 1; f <= KzSheetFields; ++f) SheetLayoutTable(r, f) = SheetLayoutTable(3, f);
    }
    KzDxfContext with(3, 1820, 2, tp.dataPath(), QStringLiteral("SAMPLE"));
    base::Trap trap;
    ASSERT_TRUE(KzDxfPass(with, trap));
    for (int r : {6, 7, 11}) SheetLayoutTable(r, 6) = 0;
    KzDxfContext without(3, 1820, 2, tp.dataPath(), QStringLiteral("SAMPLE"));
    ASSERT_TRUE(KzDxfPass(without, trap));
    EXPECT_EQ(with.work.text(), without.work.text());
}

TEST_F(KzDxfRunFiles, AFailedWriteKeepsTheOldFileAndAsksNothing) {
    placeSample();
    QDir(tp.path()).mkpath(QStringLiteral("OUT/SAMPLEK.DXF"));  // a folder where the file goes
    run(0, true, MsgResult::Yes);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(shownBoxes.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFileInfo(out("SAMPLEK.DXF")).isDir());
    EXPECT_FALSE(QFile::exists(tp.file("DXF.DUM")));
    EXPECT_FALSE(platform::IsBusy());
    EXPECT_EQ(QDir(tp.path() + QStringLiteral("OUT")).entryList(QDir::Files), QStringList());
}

// A sill plan whose frame lies past the sheet's top edge (the layout window
// keeps a clicked frame in the plotter's area, but a frame larger than the
// area stays where it is put on the axis it cannot fit; here the frame is
// set there): the header's extents take in everything written, as ezdxf
// measures each entity, and the limits stay the sheet's. Before, the
// extents were the sheet's and the plan's upper part lay past them.
TEST_F(KzDxfRunFiles, AFramePastTheSheetsTopEdgeStaysInsideTheHeadersExtents) {
    {
        platform::ScriptedMsgBoxes boxes;
        choose(2, 1);
        form->Picture3_MouseDown(1, 0, 150, 350);
    }
    ASSERT_EQ(SheetLayoutTable(2, 6), 1);
    SheetLayoutTable(2, 2) = 40;
    run(0, true);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    ASSERT_TRUE(QFile::exists(out("SAMPLEK.DXF")));
    const QStringList facts = Python("shared/dxf/tests/check_extents.py", out("SAMPLEK.DXF"));
    const QString all = facts.join(u'\n');
    EXPECT_TRUE(facts.contains(QStringLiteral("limits -19500 -13600 19500 13600"))) << all.toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("past 0"))) << all.toStdString();
    // The plan does pass the sheet's top.
    const QStringList ext = facts.filter(QStringLiteral("extents ")).value(0).split(u' ');
    ASSERT_EQ(ext.size(), 5) << all.toStdString();
    EXPECT_GT(facts.filter(QStringLiteral("top ")).value(0).mid(4).toDouble(), 13600) << all.toStdString();
    EXPECT_GT(ext[4].toDouble(), 13600) << all.toStdString();
}

// 小屋１Ｆ at 1/100 clicked over the sheet's right edge: the frame is moved
// in as on paper, but within the DXF sheet (A3: 390 mm of drawing area from
// the margin, limits -19500 .. 19500), which is 6 mm narrower than the
// plotter's 396 mm: everything written lies inside the limits, as ezdxf
// measures each entity. Before, the frame kept to the plotter's area and
// the roof framing ran past the right limit.
TEST_F(KzDxfRunFiles, AFrameClickedOverTheSheetsEdgeKeepsItsDrawingInsideTheLimits) {
    {
        platform::ScriptedMsgBoxes boxes;
        choose(8, 2);
        form->Picture3_MouseDown(1, 0, 549, 200);
    }
    ASSERT_EQ(SheetLayoutTable(8, 6), 1);
    run(0, true);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    ASSERT_TRUE(QFile::exists(out("SAMPLEK.DXF")));
    const QStringList facts = Python("shared/dxf/tests/check_extents.py", out("SAMPLEK.DXF"));
    const QString all = facts.join(u'\n');
    EXPECT_TRUE(facts.contains(QStringLiteral("limits -19500 -13600 19500 13600"))) << all.toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("past 0"))) << all.toStdString();
    const QStringList ext = facts.filter(QStringLiteral("extents ")).value(0).split(u' ');
    ASSERT_EQ(ext.size(), 5) << all.toStdString();
    EXPECT_GE(ext[1].toDouble(), -19500) << all.toStdString();
    EXPECT_GE(ext[2].toDouble(), -13600) << all.toStdString();
    EXPECT_LE(ext[3].toDouble(), 19500) << all.toStdString();
    EXPECT_LE(ext[4].toDouble(), 13600) << all.toStdString();
    // Moved in only as far as the sheet needs: its right edge within the
    // drawing area less the 3 mm cell (130 + 10 + 390 - 3 = 527 on the preview).
    const KzFrame f = KzPlacedFrame(8, 3);
    EXPECT_LE(SheetLayoutTable(8, 1) + f.w, 527);
    EXPECT_GE(SheetLayoutTable(8, 1) + f.w, 526);
}

// The sample's sill and column drawings grown past their tables (as a file
// from elsewhere might be): the sill file's records run to 55, its last one
// holding three lines at indexes past 1000, and the second floor's columns to
// 125 records, its last one holding two columns past 3000. The run writes
// what fits, the very file of the sample, and says once what it left out.
TEST_F(KzDxfRunFiles, DrawingsPastTheirTablesWriteWhatFitsAndSayWhatWasLeftOut) {
    placeSample();
    const auto grow = [&](const char* name, int headerWord, int lastRecord, int perRecord, int values, int present,
                          int count) {
        QByteArray b = testing_support::ReadAll(tp.dataPath() + QLatin1String(name));
        ASSERT_GE(b.size(), 512);
        ASSERT_LT(b.size(), lastRecord * 256);
        b.resize(lastRecord * 256, '\0');
        b[2 * headerWord] = char(lastRecord - (headerWord == 0 && perRecord == 20 ? 1 : 0));
        b[2 * headerWord + 1] = 0;
        for (int e = 0; e < count && e < perRecord; ++e) {
            const int o = (lastRecord - 1) * 256 + 2 * e * values;
            b[o] = char(10 * (e + 1));                 // x1
            b[o + 2 * (present - 1)] = char(present == 3 ? 1 : 17);
        }
        testing_support::WriteAll(tp.dataPath() + QLatin1String(name), b);
    };
    // .K2: n = 55 data records (records 2..56).
    grow("SAMPLE.K2", 0, 56, 20, 6, 5, 3);
    // .K3: floor 2's block ends at record 125 + floor 1's last.
    const QByteArray k3 = testing_support::ReadAll(tp.dataPath() + "SAMPLE.K3");
    const int floor1Last = uint8_t(k3[0]) | (uint8_t(k3[1]) << 8);
    ASSERT_LT(floor1Last + 125, 256);
    grow("SAMPLE.K3", 1, floor1Last + 125, 25, 5, 3, 2);

    platform::ScriptedDialogs s;
    Script(s, 0, true);
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::OK);
    boxes.answer(MsgResult::No);
    form->Command1_Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.first();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("図面の要素が作図できる数を超えたため、次の 5 個を省略しました。\n土台伏図 3 個、柱伏図 2 個"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("保存したファイルを開きますか？"));
    ASSERT_TRUE(QFile::exists(out("SAMPLEK.DXF")));
    compareGolden(out("SAMPLEK.DXF"), "sample_a3.dxf");
}
