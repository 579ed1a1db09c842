// The mode-91 run on the layout window and the standard drawings to DXF and
// SXF end to end: a fixture project (an elevation with every face element
// kind, a perspective, a site plan and a layout plan) on A3, compared with
// reviewed files and read by ezdxf and by an independent ".sfc" reader.
#include "design/dxfout/std_dxf_run.h"

#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/dxfout/install.h"
#include "design/output/dxf_dialogs.h"
#include "design/output/form_plot.h"
#include "design/output/install.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/output/tests/layout_window.h"
#include "design/project/design_model.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace design {
namespace {

using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using Entry = std::array<int16_t, 5>;

// A file of 256-byte records: `header` words of record 1, then the entries
// packed 25 to a record from record 2.
QByteArray Records(std::initializer_list<std::pair<int, int16_t>> header, const std::vector<Entry>& entries,
                   int minRecords = 2) {
    // Rounds up to whole records of 25 entries: 16 entries need one, 30 need (30 + 24) / 25 = 2.
    // With no entries the default minRecords of 2 still gives one data record after the header.
    const int data = std::max<int>(minRecords - 1, int((entries.size() + 24) / 25));
    // Zero fill matters: header words not listed, unused entry slots and the 6 bytes left after 25
    // entries of 10 bytes all read as 0.
    QByteArray b(256 * (1 + data), '\0');
    // Takes a byte offset and stores the word low byte first. It does no bounds check, so the size
    // worked out above must cover each offset used below.
    const auto put = [&](int offset, int16_t v) {
        b[offset] = char(v & 0xFF);
        b[offset + 1] = char((v >> 8) & 0xFF);
    };
    // Header words count from 0, so the pair {1, 2} puts the value 2 in bytes 2 and 3.
    for (auto [w, v] : header) put(2 * w, v);
    // Entry 26 goes to record index 1 + 26 / 25 = 2, slot 1, which is byte 256 * 2 + 10 = 522.
    for (size_t i = 0; i < entries.size(); ++i)
        for (int j = 0; j < 5; ++j) put(256 * int(1 + i / 25) + 10 * int(i % 25) + 2 * j, entries[i][j]);
    return b;
}

// Gives the code-page-932 code that a kind 11 element carries in its fourth word, from a UTF-8
// literal.
int16_t Code(const char* ch) { return base::SjisCode(QString::fromUtf8(ch)); }

// Every face element kind, in tenths of a canvas unit.
std::vector<Entry> ElevationFace() {
    // The last word of an entry is its kind. For kind 12 the figure is the fourth word times ten
    // plus the last digit of the third, and a third word of 10 or more turns it vertical: {3, 182}
    // gives 1823, {10, 91} gives 910 upright. The arc ends at its kind less 1005, in thousandths
    // of a radian, so 1571 is a quarter turn.
    return {
        {0, 3500, 6000, 3500, 1},          // ground line
        {0, 0, 0, 3500, 4},                // coloured lines
        {6000, 0, 6000, 3500, 5},
        {0, 0, 6000, 0, 10},
        {0, 2000, 6000, 2000, 2},          // dotted
        {3000, 0, 3000, 3500, 3},          // dash-dot
        {500, 1000, 2500, 3000, 6},        // rectangle
        {3000, 1500, 4500, 2300, 7},       // tiles
        {100, 100, 900, 900, 8},           // nothing
        {100, 100, 900, 900, 9},           // nothing
        {4000, 700, 400, 0, 1004},         // full circle
        {5200, 700, 400, 0, 1005 + 1571},  // quarter arc
        {600, 600, 0, Code("立"), 11},      // characters
        {600, 600, 1, Code("面"), 11},
        {3000, 3300, 3, 182, 12},          // dimension 1823, horizontal
        {5800, 1500, 10, 91, 12},          // dimension 910, vertical
    };
}

// Base for both groups of tests: it points the program's global state at a temporary folder, can
// fill that folder with a fixture project, and converts it without dialogs. The window tests
// derive from it and reuse the same project.
class StdDxfOutputFiles : public ::testing::Test {
protected:
    // The reset comes first because the lines after it fill the same global state: folder, project
    // code, module size, placements and paper. The start hook stands in for the desktop, so
    // opening a file only records its path.
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        FolderList(1) = tmp.dataPath();
        ProjectCode = QStringLiteral("ABC");
        ModuleSize = 1820;
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        PlotCommandSet.paper = 3;
        opened.clear();
        // The hook reads launcherFound at the time of the call, so a test may still change it
        // after SetUp has run.
        platform::SetStartHook([this](const QString& path, const QStringList&) {
            opened << path;
            return launcherFound;
        });
    }
    // Puts back the globals that SetUp and the tests changed, so that the next test does not
    // inherit placements, windows or hooks.
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it has to be gone before the fixture is
        // destroyed.
        platform::SetStartHook({});
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        ClearWindows();
        Hooks() = ShellHooks{};
        ResetStartState();
    }
    // Writes one drawing file for each of the four placed sheets and fills their rows in
    // SheetLayoutTable. Calling it again restores both, which the test that loops over clicks
    // relies on.
    void writeProject() {
        const QString d = tmp.dataPath() + "ABC";
        const std::vector<Entry> face = ElevationFace();
        // The 16 entries fit in record 2, the number that header words 1 to 4 all hold.
        testing_support::WriteAll(d + ".M3", Records({{1, 2}, {2, 2}, {3, 2}, {4, 2}}, face));
        std::vector<Entry> persp;
        // Thirty upright lines, so the entries run over into a second data record. Every third
        // one, starting with the first, has colour 2. Only colour 1 is converted for a
        // perspective, which leaves 20 lines.
        for (int i = 0; i < 30; ++i) persp.push_back({int16_t(100 * i), 0, int16_t(100 * i), 2000, int16_t(i % 3 ? 1 : 2)});
        testing_support::WriteAll(d + ".M5", Records({{0, 2}}, persp));
        // The last word sorts the entries: 1 a boundary vertex, 2 the north mark, 3 an edge
        // length, 4 a diagonal. Lengths are split into thousands and rest, so {14, 560} reads
        // 14560, and {1, 3, 16, 860} joins vertices 1 and 3 with the length 16860.
        const std::vector<Entry> site = {
            {0, 0, 0, 0, 1},        {3000, 0, 0, 0, 1},      {3000, 2000, 0, 0, 1},   {0, 2000, 0, 0, 1},
            {2500, 1800, 2500, 1000, 2},
            {14, 560, 0, 0, 3},     {9, 100, 0, 0, 3},       {14, 560, 0, 0, 3},      {9, 100, 0, 0, 3},
            {1, 3, 16, 860, 4},
        };
        // Words 6 and 7 are the whole and hundredth parts of the area, 150.25 in the caption.
        // Words 11 to 14 hold 0, 3000, 0 and 2000, the span of the vertices in x and y.
        testing_support::WriteAll(d + ".M8",
                                  Records({{4, 100}, {6, 150}, {7, 25}, {11, 0}, {12, 3000}, {13, 0}, {14, 2000}}, site));
        testing_support::WriteAll(d + ".M9", Records({{1, 2}}, {{0, 0, 2000, 0, 1}, {0, 0, 2000, 1000, 6},
                                                               {1000, 500, 0, Code("家"), 11}}));
        const auto place = [](int slot, int x, int y, int c, int xmin, int ymin) {
            // The array index equals the table's field number, so element 0 is only padding and
            // the copy starts at 1. Field 6 set to 1 marks the row as placed; field 7 is the scale
            // choice.
            const int16_t row[13] = {0, int16_t(x), int16_t(y), 1, 0, 0, 1, int16_t(c), 1, int16_t(xmin), 0,
                                     int16_t(ymin), 0};
            for (int f = 1; f <= 12; ++f) SheetLayoutTable(slot, f) = row[f];
        };
        // Rows 6, 14, 17 and 18 belong to the elevation, the perspective, the site plan and the
        // layout plan. Choice 2 for the site plan is what makes its caption say 1/100.
        place(6, 150, 100, 2, 0, 0);
        place(14, 360, 100, 3, 0, 0);
        place(17, 150, 220, 2, 0, 0);
        place(18, 380, 250, 4, 0, 0);
    }
    // Converts the placed drawings with no window involved. It leaves the work file DXF.DUM for a
    // following StdDxfWrite and returns the records read from the same bytes, so a test can count
    // what the finished file should contain.
    std::vector<shared::dxf::WorkRecord> convert() {
        StdConvertContext c;
        c.paper = 3;
        c.folder = tmp.dataPath();
        c.code = QStringLiteral("ABC");
        shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
        EXPECT_TRUE(StdConvertAll(w, c));
        w.commit(tmp.file(QStringLiteral("DXF.DUM")));
        return shared::dxf::ReadWork(w.bytes());
    }
    // Runs a checking script from the source tree on one file and returns its non-empty output
    // lines. A run longer than 30 seconds or a non-zero exit code fails the test.
    static QStringList Python(const char* script, const QString& path) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"), {testing_support::SourceFile(QString::fromLatin1(script)), path});
        EXPECT_TRUE(py.waitForFinished(30000));
        // The streamed output is read only when the check fails. On success nothing has been taken
        // from the process yet, and the next line still gets the whole output.
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString() << py.readAllStandardOutput().toStdString();
        return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Compares byte for byte. With TLV_WRITE_GOLDEN set, the stored file is first overwritten with
    // the new output, so such a run accepts whatever was written; the changed fixture then has to
    // be looked at by hand.
    void compareGolden(const QString& written, const char* fixture) {
        const QString golden = testing_support::SourceFile(QStringLiteral("design/dxfout/tests/fixtures/") +
                                                          QString::fromLatin1(fixture));
        if (qEnvironmentVariableIsSet("TLV_WRITE_GOLDEN")) testing_support::WriteAll(golden, ReadAll(written));
        EXPECT_EQ(ReadAll(written), ReadAll(golden)) << fixture;
    }

    TempProgramFolder tmp;
    bool launcherFound = true;  // false: the desktop has no program for the file
    // Paths handed to the start hook, in order, including those where the hook answered that no
    // program was found.
    QStringList opened;
};

// The code is filled up with underscores to six characters before the M: ABC gets three, X1 gets
// four, ABCDEF none. Format 1 gives .DXF and format 3 gives .SFC.
TEST_F(StdDxfOutputFiles, DefaultNames) {
    EXPECT_EQ(StdDxfDefaultName(QStringLiteral("ABC"), 1), QStringLiteral("ABC___M.DXF"));
    EXPECT_EQ(StdDxfDefaultName(QStringLiteral("ABCDEF"), 1), QStringLiteral("ABCDEFM.DXF"));
    EXPECT_EQ(StdDxfDefaultName(QStringLiteral("X1"), 3), QStringLiteral("X1____M.SFC"));
}

TEST_F(StdDxfOutputFiles, GoldenDxfReadByEzdxf) {
    writeProject();
    // Has to run before StdDxfWrite, because it also creates the work file that StdDxfWrite reads.
    const auto records = convert();
    const QString path = tmp.file(QStringLiteral("ABC___M.DXF"));
    StdDxfWrite(tmp.file(QStringLiteral("DXF.DUM")), path, {1, 3, 1, QStringLiteral("ABC___M.DXF")});
    // Writing the drawing uses up the work file; it must not stay behind in the program folder.
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("DXF.DUM"))));
    compareGolden(path, "std_a3.dxf");
    const QStringList out = Python("shared/dxf/tests/check_dxf.py", path);
    EXPECT_TRUE(out.contains(QStringLiteral("audit 0"))) << out.join(u'\n').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("codepage ANSI_932 cp932")));
    EXPECT_TRUE(out.contains(QStringLiteral("fitzero 0")));
    EXPECT_TRUE(out.contains(QStringLiteral("outside 0")));
    // Entities per type and layer equal the records per kind.
    QMap<QString, int> expected;
    for (const auto& r : records) {
        // Solid and dash-dot lines share layer 1 and only dotted ones go to layer 121, so kinds 1
        // and 3 are counted together.
        switch (r.kind) {
        case 1:
        case 3: expected[QStringLiteral("LINE 1")]++; break;
        case 2: expected[QStringLiteral("LINE 121")]++; break;
        case 4: expected[QStringLiteral("CIRCLE 1")]++; break;
        case 5: expected[QStringLiteral("ARC 1")]++; break;
        case 6:
        case 7: expected[QStringLiteral("TEXT 90")]++; break;
        default: break;
        }
    }
    // Makes sure the fixture really yields all five combinations. Without this, a kind that
    // dropped out of the conversion would have no key and its count would not be checked.
    EXPECT_EQ(expected.size(), 5);
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_TRUE(out.contains(QStringLiteral("count ") + it.key() + u' ' + QString::number(it.value())))
            << it.key().toStdString() << " " << it.value() << "\n" << out.join(u'\n').toStdString();
    // The area comes from words 6 and 7 of the .M8 header, so this also covers reading the header
    // from the file.
    EXPECT_TRUE(out.contains(QStringLiteral("text 90 敷地図　縮尺 1/100敷地面積  150.25㎡")));
    EXPECT_TRUE(out.contains(QStringLiteral("text 90 家")));
}

TEST_F(StdDxfOutputFiles, GoldenSfcReadByAnIndependentReader) {
    writeProject();
    const auto records = convert();
    const QString path = tmp.file(QStringLiteral("ABC___M.SFC"));
    // The time is passed in rather than taken from the clock, since the output has to match a
    // stored file byte for byte.
    StdOutputParams p{3, 3, 2, QStringLiteral("ABC___M.SFC"), QDateTime(QDate(2026, 12, 17), QTime(1, 2, 3))};
    StdDxfWrite(tmp.file(QStringLiteral("DXF.DUM")), path, p);
    compareGolden(path, "std_a3.sfc");
    const QStringList out = Python("shared/sxf/tests/check_sfc.py", path);
    ASSERT_TRUE(out.contains(QStringLiteral("ok"))) << out.join(u'\n').toStdString();
    QMap<QString, int> expected;
    for (const auto& r : records) {
        // Unlike the DXF count above, the three line styles fall under one feature name here, so
        // only their sum is compared.
        switch (r.kind) {
        case 1:
        case 2:
        case 3:
        case 8: expected[QStringLiteral("line_feature")]++; break;
        case 4:
        case 9: expected[QStringLiteral("circle_feature")]++; break;
        case 5: expected[QStringLiteral("arc_feature")]++; break;
        case 6:
        case 7: expected[QStringLiteral("text_string_feature")]++; break;
        default: break;
        }
    }
    int features = 0;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        features += it.value();
        EXPECT_TRUE(out.contains(QStringLiteral("count ") + it.key() + u' ' + QString::number(it.value())))
            << it.key().toStdString() << "\n" << out.join(u'\n').toStdString();
    }
    // The total is the drawn features plus a fixed 41. An instance too many or too few is noticed
    // even when its type is not among the names counted above.
    EXPECT_TRUE(out.contains(QStringLiteral("instances ") + QString::number(35 + features + 6)));
}

TEST_F(StdDxfOutputFiles, ShortDrawingFilesAreLeftAlone) {
    writeProject();
    // One record each: too short to hold a drawing; nothing converted, nothing deleted.
    for (const char* ext : {".M3", ".M5", ".M8", ".M9"})
        testing_support::WriteAll(tmp.dataPath() + "ABC" + ext, QByteArray(256, '\x01'));
    // convert also expects StdConvertAll to return true, so a file that is too short counts as
    // nothing to draw and not as a failure.
    EXPECT_TRUE(convert().empty());
    // The files were filled with ones, so a rewrite with zeros or a changed length would show
    // here.
    for (const char* ext : {".M3", ".M5", ".M8", ".M9"})
        EXPECT_EQ(ReadAll(tmp.dataPath() + "ABC" + ext), QByteArray(256, '\x01')) << ext;
    // A missing file is not created.
    QFile::remove(tmp.dataPath() + "ABC.M3");
    // Covers a missing file beside short ones: the conversion still succeeds, and trying to read
    // the file must not leave an empty one behind.
    EXPECT_TRUE(convert().empty());
    EXPECT_FALSE(QFile::exists(tmp.dataPath() + "ABC.M3"));
}

// ---- The run on the layout window ----

class StdDxfRunWindow : public StdDxfOutputFiles {
protected:
    // The base SetUp goes first because it resets the state that the registrations, the mode and
    // the window are then built on. If the window does not load, the fatal assertion keeps the
    // test body from running, so tests can use form without checking it.
    void SetUp() override {
        StdDxfOutputFiles::SetUp();
        RegisterOutput();
        RegisterDxfOut();
        EditMode = 91;
        form = design::testing::LoadLayoutWindow(tmp.path());
        ASSERT_NE(form, nullptr);
    }
    // Queues the format dialog's answer (option 0..2, or -1 for 中止) and the
    // save dialog's (save or 中止する).
    void script(platform::ScriptedDialogs& s, int option, bool save) {
        design::testing::ScriptDxfDialogs(s, option, save);
    }
    // Not deleted here; the inherited TearDown calls ClearWindows.
    FormPlot* form = nullptr;
};

TEST_F(StdDxfRunWindow, PlacingTakesTheUprightOrientation) {
    writeProject();
    SheetLayoutTable(7, 8) = 1;
    SheetLayoutTable(7, 4) = 60;
    SheetLayoutTable(7, 5) = 40;
    // Combo indexes count from 0 and table values from 1: index 3 of the second box becomes scale
    // choice 4, and index 6 of Combo2 selects row 7. The first box is put on index 1, yet field 3
    // is expected to be 1.
    form->Combo1[0]->setCurrentIndex(1);
    form->Combo1[1]->setCurrentIndex(3);
    form->Combo2->setCurrentIndex(6);
    // The row stores the top of the frame, which is the click less the height above it: 300 - 20 =
    // 280. The x of 200.4 is stored as the whole number 200.
    LayoutFrame.up = 20;
    CursorPos = {200.4f, 300.f};
    LayoutStep = 1;
    platform::ScriptedMsgBoxes boxes;
    CallOutputRun();
    EXPECT_EQ(SheetLayoutTable(7, 1), 200);
    EXPECT_EQ(SheetLayoutTable(7, 2), 280);
    EXPECT_EQ(SheetLayoutTable(7, 3), 1);
    EXPECT_EQ(SheetLayoutTable(7, 7), 4);
    EXPECT_EQ(SheetLayoutTable(7, 6), 1);
    // Step 1 places a drawing and falls back to 0 when done, while the tests below set step 3 to
    // start the output.
    EXPECT_EQ(LayoutStep, 0);
}

TEST_F(StdDxfRunWindow, CancelledDialogsWriteNothing) {
    writeProject();
    LayoutStep = 3;
    const QString out = tmp.path() + QStringLiteral("OUT/ABC___M.DXF");
    {
        platform::ScriptedDialogs s;
        // Leaving the format dialog must end the run at once, so only one title is recorded and
        // the save dialog does not appear.
        script(s, -1, false);
        platform::ScriptedMsgBoxes boxes;
        CallOutputRun();
        EXPECT_EQ(s.shownTitles(), QStringList{QStringLiteral("DXF・SXF変換")});
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    {
        platform::ScriptedDialogs s;
        // Here a format is chosen and the save dialog is cancelled, hence two titles.
        script(s, 0, false);
        platform::ScriptedMsgBoxes boxes;
        CallOutputRun();
        EXPECT_EQ(s.shownTitles().size(), 2);
        EXPECT_TRUE(boxes.shown().isEmpty());  // no open question
    }
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("DXF.DUM"))));
    EXPECT_FALSE(QFile::exists(out));
    // Cancelling leaves the step as it was, unlike placing, which resets it.
    EXPECT_EQ(LayoutStep, 3);
}

TEST_F(StdDxfRunWindow, NothingPlacedGivesTheFixedPartsAndOpens) {
    // writeProject is not called, so there are neither drawing files nor placed rows. The run must
    // still write a complete file rather than stop.
    LayoutStep = 3;
    platform::ScriptedDialogs s;
    script(s, 0, true);
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::Yes);
    CallOutputRun();
    const QString out = tmp.path() + QStringLiteral("OUT/ABC___M.DXF");
    ASSERT_TRUE(QFile::exists(out));
    const QByteArray dxf = ReadAll(out);
    // ENDSEC follows directly on ENTITIES: the section is there but empty.
    EXPECT_TRUE(dxf.endsWith("  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存したファイルを開きますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ファイルを開く"));
    EXPECT_EQ(opened, QStringList{out});
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("DXF.DUM"))));
}

// はい to the open question where the desktop has no program for the file
// (nothing could be started): the user is told, the file stays written.
// Before, nothing happened and nothing was said.
TEST_F(StdDxfRunWindow, NoProgramToOpenTheFileIsSaid) {
    LayoutStep = 3;
    // From here the start hook still records the path but reports that nothing could be started.
    launcherFound = false;
    const QString out = tmp.path() + QStringLiteral("OUT/ABC___M.DXF");
    struct Case {
        platform::MsgResult answer;
        int boxes;
    } cases[] = {{platform::MsgResult::No, 1}, {platform::MsgResult::Yes, 2}};
    // Both answers go through the same output path, so the second pass also writes over an
    // existing file. The recorded paths are cleared each time to keep the passes apart.
    for (const Case& c : cases) {
        opened.clear();
        platform::ScriptedDialogs s;
        script(s, 0, true);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(c.answer);
        CallOutputRun();
        ASSERT_TRUE(QFile::exists(out));
        ASSERT_EQ(boxes.shown().size(), c.boxes);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存したファイルを開きますか？"));
        // After No there is neither a start attempt nor a second box. Going on here also avoids
        // reading shown()[1], which does not exist in that case.
        if (c.boxes < 2) {
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        EXPECT_EQ(opened, QStringList{out});
        const platform::ShownBox& said = boxes.shown()[1];
        EXPECT_EQ(said.title, QStringLiteral("ファイルを開く"));
        EXPECT_EQ(said.buttons, platform::MsgButtons::OK);
        EXPECT_EQ(said.icon, platform::MsgIcon::Exclamation);
        EXPECT_TRUE(said.text.contains(QStringLiteral("このファイルを開くプログラムが見つかりません。")))
            << qPrintable(said.text);
        // The message ends with the full path, so the user can find the file that was written.
        EXPECT_TRUE(said.text.endsWith(out)) << qPrintable(said.text);
    }
}

TEST_F(StdDxfRunWindow, SxfRunOnTheWhiteBackground) {
    writeProject();
    LayoutStep = 3;
    platform::ScriptedDialogs s;
    // Option 2 leads to an .SFC file, where option 0 in the other tests gives a .DXF.
    script(s, 2, true);
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::No);
    CallOutputRun();
    const QString out = tmp.path() + QStringLiteral("OUT/ABC___M.SFC");
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_TRUE(opened.isEmpty());
    // The file is in code page 932 and has to be decoded before it can be searched as text.
    const QString text = base::FromSjis(ReadAll(out));
    EXPECT_TRUE(text.contains(QStringLiteral("FILE_NAME('ABC___M.SFC',")));
    EXPECT_TRUE(text.contains(QStringLiteral("= line_feature('1','1','1','1','")));
    EXPECT_TRUE(Python("shared/sxf/tests/check_sfc.py", out).contains(QStringLiteral("ok")));
    // The drawing files are read, never changed or deleted.
    EXPECT_TRUE(QFile::exists(tmp.dataPath() + "ABC.M3"));
}

TEST_F(StdDxfRunWindow, AFailedWriteKeepsTheOldFileAndAsksNothing) {
    writeProject();
    LayoutStep = 3;
    // The output path is a folder: the write fails, the user leaves.
    QDir(tmp.path()).mkpath(QStringLiteral("OUT/ABC___M.DXF"));
    platform::ScriptedDialogs s;
    script(s, 0, true);
    QList<int> reported;
    // Records the error number and answers Leave, so the run gives up instead of waiting for a
    // user.
    base::SetReporter([&](int n) {
        reported << n;
        return base::TrapAnswer::Leave;
    });
    platform::ScriptedMsgBoxes boxes;
    CallOutputRun();
    // The reporter refers to the local list above, so it is removed before that list goes out of
    // scope.
    base::SetReporter({});
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(QFileInfo(tmp.path() + QStringLiteral("OUT/ABC___M.DXF")).isDir());
    // The work file is cleared away after a failed write too, not only after a successful one.
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("DXF.DUM"))));
    EXPECT_TRUE(opened.isEmpty());
    // The folder standing at the output path is not listed with QDir::Files, so an empty list
    // means that no partly written file was left beside it.
    EXPECT_EQ(QDir(tmp.path() + QStringLiteral("OUT")).entryList(QDir::Files), QStringList());
}

// An elevation placed by one click with its frame over an edge of the sheet:
// the frame is moved in as the paper run moves it, within the file's sheet
// (A3: limits +-19500 by +-13600), so everything written lies inside the
// limits and the header's extents take in all of it, as ezdxf measures each
// entity. Before, the frame was converted where it was clicked and its lines
// ran up to 80 mm past the sheet ($EXTMAX y 21608).
TEST_F(StdDxfRunWindow, AFrameClickedOverTheSheetsEdgeIsMovedInsideTheLimits) {
    struct Click {
        const char* edge;
        float x, y;
    };
    // With a frame 114 wide and 67 high, each click crosses one edge of the area 140 .. 530 by 78
    // .. 350. The top one would start at 60 - 67 = -7, the right one at 540, the left one at 100,
    // and the bottom one would reach down to 380.
    for (const Click c : {Click{"top", 200.f, 60.f}, Click{"right", 540.f, 250.f}, Click{"left", 100.f, 250.f},
                          Click{"bottom", 300.f, 380.f}}) {
        SCOPED_TRACE(c.edge);
        writeProject();
        // Takes the other three drawings off the sheet, so the extents measured below come from
        // the elevation alone.
        for (int slot : {14, 17, 18}) SheetLayoutTable(slot, 6) = 0;
        SheetLayoutTable(6, 6) = 0;
        // The face's frame as the scan sizes it: 6000 x 3500 units at 1/100.
        SheetLayoutTable(6, 4) = 114;
        // At this scale a canvas unit is 1.89583 tenths of a millimetre: 600 units make 113.75 mm
        // and 350 make 66.35 mm, rounded up to 114 and 67 so that the frame covers the drawing.
        SheetLayoutTable(6, 5) = 67;
        form->Combo1[1]->setCurrentIndex(1);
        form->Combo2->setCurrentIndex(5);
        LayoutFrame.up = 67;
        CursorPos = {c.x, c.y};
        LayoutStep = 1;
        {
            // The inner scope ends this set of scripted boxes before the output run below installs
            // its own.
            platform::ScriptedMsgBoxes boxes;
            CallOutputRun();
        }
        ASSERT_EQ(SheetLayoutTable(6, 6), 1);
        // Inside the sheet's drawing area on the preview (A3: 140 .. 530
        // across, 350 - 272 = 78 .. 350 down).
        EXPECT_GE(SheetLayoutTable(6, 1), 140);
        // Field 2 is the top of the frame, so these two checks alone do not show that the bottom
        // fits. The extents read from the written file settle that, and the right edge as well.
        EXPECT_GE(SheetLayoutTable(6, 2), 78);
        EXPECT_LE(SheetLayoutTable(6, 2), 350);
        LayoutStep = 3;
        platform::ScriptedDialogs s;
        script(s, 0, true);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        boxes.answer(platform::MsgResult::No);
        CallOutputRun();
        const QString out = tmp.path() + QStringLiteral("OUT/ABC___M.DXF");
        ASSERT_TRUE(QFile::exists(out));
        // Measures the written file itself, so an error between the placement row and the finished
        // drawing would also be caught.
        const QStringList facts = Python("shared/dxf/tests/check_extents.py", out);
        const QString all = facts.join(u'\n');
        EXPECT_TRUE(facts.contains(QStringLiteral("limits -19500 -13600 19500 13600"))) << all.toStdString();
        EXPECT_TRUE(facts.contains(QStringLiteral("past 0"))) << all.toStdString();
        // The line is the word "extents" and four numbers, so five parts. If it is missing,
        // value(0) gives an empty string, the split has one part, and the assertion stops the test
        // before ext[1] to ext[4] are read.
        const QStringList ext = facts.filter(QStringLiteral("extents ")).value(0).split(u' ');
        ASSERT_EQ(ext.size(), 5) << all.toStdString();
        EXPECT_GE(ext[1].toDouble(), -19500) << all.toStdString();
        EXPECT_GE(ext[2].toDouble(), -13600) << all.toStdString();
        EXPECT_LE(ext[3].toDouble(), 19500) << all.toStdString();
        EXPECT_LE(ext[4].toDouble(), 13600) << all.toStdString();
        const QString top = facts.filter(QStringLiteral("top ")).value(0).mid(4);
        EXPECT_LE(top.toDouble(), 13600) << all.toStdString();
        // Without this, the file from one click would satisfy the existence check of the next even
        // if that run wrote nothing.
        QFile::remove(out);
    }
}

}  // namespace
}  // namespace design
