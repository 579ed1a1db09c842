// The detail drawings end to end: five plan-detail floors and a section
// detail saved by the project saver, placed on an A3 sheet, plotted and
// converted. The outputs are kept as reviewed files, read by ezdxf and by the
// SXF checker, and the plot is rendered by hp2xx and laid over the editor's
// own drawing of the floor. The runs on the layout window: names, placing,
// cancelling and leaving.
#include "design/output/detail/detail_out.h"
#include "design/output/detail/tests/detail_saver.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/detail/detail_display.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/dxf_dialogs.h"
#include "design/output/form_plot.h"
#include "design/output/install.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/output/tests/hp2xx_image.h"
#include "design/output/tests/layout_window.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project_ui/form_prset.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace design {
namespace {

using design::testing::Dark;
using design::testing::DarkBounds;
using design::testing::Hp2xxImage;
using design::testing::CompareInk;
using design::testing::InkMatch;
using design::testing::InkNear;

using testing_support::ReadAll;
using testing_support::TempProgramFolder;

using Elem = testing::DetailElem;
using testing::SaveDetail;

// The literal is a plain char string, so it is read as UTF-8 first; the Shift-JIS code then fits
// one value of an element.
int16_t Code(const char* ch) { return base::SjisCode(QString::fromUtf8(ch)); }

// Floor 1: the frame of a room with a window, tiles, a circle, an arc, a
// text, a figure, a dotted, a chain and a screen-only line.
std::vector<Elem> Floor1() {
    // The fifth value of an element is its kind: 1 a plain line, 6 a rectangle, 7 tiles, 11 a
    // character, 12 a figure, and above 1000 the circle and the arc. A text takes one element for
    // each character, numbered in the third value, so 平 and 面 share the point (600, 2400).
    return {
        {0, 0, 6000, 0, 1},          {0, 0, 0, 3000, 1},           {6000, 0, 6000, 3000, 1},
        {0, 3000, 6000, 3000, 1},    {500, 500, 2500, 2000, 6},    {3000, 500, 4500, 1300, 7},
        {4000, 2200, 400, 0, 7284},  {5200, 2200, 400, 0, 1005 + 1571},
        {600, 2400, 0, Code("平"), 11}, {600, 2400, 1, Code("面"), 11},
        {3000, 2800, 0, 182, 12},    {100, 100, 5900, 100, 2},     {100, 200, 5900, 200, 3},
        {100, 300, 5900, 300, 8},
    };
}

std::vector<Elem> SmallFloor(int n) {
    // Widths and figures differ from floor to floor, 2800 and 102 on floor 2 against 4000 and 105
    // on floor 5, so floors taken for one another would change the outputs.
    const int16_t w = int16_t(2000 + 400 * n);
    return {{0, 0, w, 0, 1}, {0, 0, w, 1500, 6}, {200, 700, 0, int16_t(100 + n), 12}, {300, 300, 0, Code("室"), 11}};
}

// The figure has 10 as its third value and 91 as its fourth; the paper test expects it as "910",
// written upwards.
std::vector<Elem> Section() {
    return {
        {0, 0, 2000, 0, 1},        {0, 0, 0, 4000, 1},           {200, 200, 1800, 600, 7},
        {1000, 2000, 300, 0, 7284}, {1000, 2000, 300, 1571, 1005 + 3142},
        {300, 3000, 0, Code("矩"), 11}, {300, 3000, 1, Code("計"), 11},
        {1000, 3600, 10, 91, 12},  {100, 3800, 1900, 3800, 2},
    };
}

// Runs a checker script on a written file and returns the lines it printed, without empty ones. A
// run past 30 seconds or a non-zero exit code fails the test. These are EXPECTs because a gtest
// ASSERT cannot stand in a function that returns a value.
QStringList Python(const char* script, const QString& path, const QStringList& more = {}) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{testing_support::SourceFile(QString::fromLatin1(script)), path} + more);
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

void CompareGolden(const QString& written, const char* fixture) {
    const QString golden =
        testing_support::SourceFile(QStringLiteral("design/output/detail/tests/fixtures/") + QString::fromLatin1(fixture));
    // With the variable set, the fixture is overwritten first and the comparison below then holds
    // by itself, so such a run proves nothing about the output.
    if (qEnvironmentVariableIsSet("TLV_WRITE_GOLDEN")) testing_support::WriteAll(golden, ReadAll(written));
    EXPECT_EQ(ReadAll(written), ReadAll(golden)) << fixture;
}

class DetailGolden : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        FolderList(1) = tmp.dataPath();
        ProjectCode = QStringLiteral("AB12");
        ModuleSize = 1820;
        std::vector<std::vector<Elem>> floors{Floor1()};
        for (int n = 2; n <= 5; ++n) floors.push_back(SmallFloor(n));
        SaveDetail(tmp.dataPath() + "AB12.HS", 5, floors);
        SaveDetail(tmp.dataPath() + "AB12.RS", 1, {Section()});
        ResetDesignModel();
        // Set a second time. The values above served the saver, and ResetDesignModel has run
        // since, so the tests start from known values whatever the reset leaves.
        FolderList(1) = tmp.dataPath();
        ProjectCode = QStringLiteral("AB12");
        ModuleSize = 1820;
        // The first value is the paper, 3 for A3. The second chooses the plotter language: 2 gives
        // the HP-GL that hp2xx reads, 1 the GP-GL of the overflow tests. The last is the step.
        PlotCommandSet = {3, 2, 2, 1};
    }
    void TearDown() override {
        // The sheet, its family and the command set are globals and would otherwise carry over
        // into the next test.
        SheetLayoutTable.clear();
        SheetFamily = {};
        PlotCommandSet = {};
        ResetDesignModel();
    }
    // The plan detail on A3: floor 1 at 1/50, floor 2 at 1/100 turned, floor 5 at 1/150.
    void placePlan() {
        // Has to come before the placing, because it clears the table. Rows 3 and 4 stay unplaced
        // and must not reach the outputs.
        FillDetailSheet(PlanDetailFamily(), tmp.dataPath() + "AB12.HS", 1820);
        // Stores what placing in the window would: position, orientation and scale choice, with
        // the placed mark in column 6.
        const auto put = [](int row, int x, int y, int c, int o) {
            SheetLayoutTable(row, 1) = int16_t(x);
            SheetLayoutTable(row, 2) = int16_t(y);
            SheetLayoutTable(row, 3) = int16_t(o);
            SheetLayoutTable(row, 6) = 1;
            SheetLayoutTable(row, 7) = int16_t(c);
        };
        put(1, 145, 90, 2, 1);
        put(2, 400, 100, 4, 2);
        put(5, 400, 260, 5, 1);
    }
    void placeSection() {
        FillDetailSheet(SectionDetailFamily(), tmp.dataPath() + "AB12.RS", 1820);
        SheetLayoutTable(1, 1) = 200;
        SheetLayoutTable(1, 2) = 70;
        SheetLayoutTable(1, 6) = 1;
        // The choice 1 is 1/20, where the section's text divisor is 1, so the figure size stays at
        // .18.
        SheetLayoutTable(1, 7) = 1;
    }
    // The entity pass and the writing of `format` at `path`.
    void convert(const DetailFamily& f, int format, const QString& path) {
        // Does the work of a DXF/SXF run without its dialogs: the entities become work records in
        // DXF.DUM, and the output file is made from those. A failed ASSERT leaves this helper but
        // not the calling test, which goes on and then fails on the output too.
        shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
        ASSERT_TRUE(DetailConvertAll(f, w, tmp.dataPath() + "AB12" + f.ext, 3, 1820));
        w.commit(tmp.file(QStringLiteral("DXF.DUM")));
        StdOutputParams p;
        p.format = format;
        p.paper = 3;
        p.widthCode = 2;
        p.defaultName = StdDxfDefaultName(QStringLiteral("AB12"), format, f.letter);
        // A fixed time, so that a stamp in the output cannot change the compared bytes from run to
        // run.
        p.stamp = QDateTime(QDate(2026, 12, 17), QTime(3, 20, 0));
        p.dxf = f.plan ? &shared::dxf::PlanDetailFlavour() : &shared::dxf::SectionDetailFlavour();
        p.sxf = f.plan ? &shared::sxf::PlanDetailFlavour() : &shared::sxf::SectionDetailFlavour();
        p.keepRepeats = true;
        StdDxfWrite(tmp.file(QStringLiteral("DXF.DUM")), path, p);
    }
    TempProgramFolder tmp;
};

TEST_F(DetailGolden, PlanDetailOnPaperAgreesWithTheEditorsDrawing) {
    placePlan();
    ASSERT_TRUE(DetailPlotBody(PlanDetailFamily()));
    const QString gl = tmp.file(QStringLiteral("PLOTOUT.GL"));
    // The plot is compared as written; the frame for hp2xx goes into a copy further down.
    CompareGolden(gl, "plan_detail_a3.gl");
    // The database files are read only.
    EXPECT_EQ(ReadAll(tmp.dataPath() + "AB12.HS").size() % 256, 0);

    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    // A frame around the whole plot area gives hp2xx's scale.
    QByteArray bytes = ReadAll(gl);
    const auto area = shared::plot::PlotAreaOf(3);
    // Goes in just before the closing commands and runs through (0, height), (width, height),
    // (width, 0) and back to (0, 0). As the outermost ink it lets DarkBounds find the edges of the
    // plot area.
    bytes.replace("PU0,0;SP0;PG;", QStringLiteral("PU0,0;PD0,%1,%2,%1,%2,0,0,0;PU0,0;SP0;PG;")
                                       .arg(area.height)
                                       .arg(area.width)
                                       .toLatin1());
    const QString framed = tmp.file(QStringLiteral("framed.gl")), png = tmp.file(QStringLiteral("sheet.png"));
    testing_support::WriteAll(framed, bytes);
    const QImage img = Hp2xxImage(framed, png);
    ASSERT_FALSE(img.isNull());
    int left, right, top, bottom;
    DarkBounds(img, left, right, top, bottom);
    // Pixels per plot unit: the ink bounds are the frame, whose size in plot units is known.
    const double sx = double(right - left) / area.width, sy = double(bottom - top) / area.height;

    // The editor draws floor 1 in canvas units; the canvas is scaled so that
    // its units fall where the plot puts them.
    const SlotTransform t = DetailSlotTransform(PlanDetailFamily(), 1, 3, 1820);
    // Resets the model and shapes the face table anew, so that the editor's drawing is made from
    // the elements entered below.
    ResetDesignModel();
    ShapeFaceTable(5, 5000);
    ShapeFaceNext(5);
    const auto f1 = Floor1();
    std::vector<Elem> shown;
    for (const Elem& e : f1)
        if (e[4] == 1 || e[4] == 6 || e[4] > 1000) shown.push_back(e);  // texts, tiles and line types masked
    for (size_t i = 0; i < shown.size(); ++i)
        for (int j = 0; j < 5; ++j) FaceDrawingTable(1, j + 1, int(i) + 1) = shown[i][j];
    // The next free place, counted from 1: the four sides, the rectangle, the circle and the arc
    // make seven elements, so this is 8.
    FaceNext(1) = int16_t(shown.size() + 1);
    EditMode = 20;
    platform::Canvas c(img.width(), img.height());
    const double ux = sx * t.k, uy = sy * t.k;  // pixels per canvas unit
    // Solves for the canvas corner that makes the two images coincide. The file point (ox, oy), a
    // tenth of that in canvas units, has to land on the plot point (X0, Y0). Pixel rows count
    // downwards while plot Y counts upwards, hence bottom - sy * Y0.
    const double x0 = t.ox / 10.0 - (left + sx * t.X0) / ux, y0 = t.oy / 10.0 - (bottom - sy * t.Y0) / uy;
    c.Scale(x0, y0, x0 + img.width() / ux, y0 + img.height() / uy);
    c.Cls();
    DetDraw(c, 1);
    c.Box(x0 + (left - 0.0) / ux, y0 + top / uy, x0 + right / ux, y0 + bottom / uy, platform::QBColor(0));
    const QImage& drawn = c.image();
    EditMode = 99;
    if (qEnvironmentVariableIsSet("TLV_DUMP_IMAGES")) {
        img.save(QStringLiteral("/tmp/detail_plot.png"));
        drawn.save(QStringLiteral("/tmp/detail_drawn.png"));
    }

    // Compared inside floor 1's frame, its texts, tiles and line types masked.
    const auto unit = [&](int px, int py) { return std::pair{x0 + px / ux, y0 + py / uy}; };
    // The boxes are in canvas units, a tenth of the file's: the room of 6000 by 3000 is 600 by
    // 300, and the tiles from (3000, 500) to (4500, 1300) cover 300 to 450 by 50 to 130, each with
    // a margin of 5. `frame` is true inside the room, so everything outside it, the other floors
    // included, is left out.
    const auto masked = [&](int px, int py) {
        const auto [u, v] = unit(px, py);
        const bool border = px <= left + 3 || px >= right - 3 || py <= top + 3 || py >= bottom - 3;
        const bool frame = u >= -5 && u <= 605 && v >= -5 && v <= 305;
        const bool tiles = u > 295 && u < 455 && v > 45 && v < 135;
        const bool lines = v > 5 && v < 35;
        const bool text = u > 55 && u < 110 && v > 200 && v < 245;
        const bool dim = u > 270 && u < 330 && v > 255 && v < 285;
        return border || !frame || tiles || lines || text || dim;
    };
    const InkMatch match = CompareInk(img, drawn, masked);
    // Two empty images would agree as well, so a least amount of compared ink is asked for.
    EXPECT_GT(match.plotted, 1500);
    EXPECT_EQ(match.missing, 0);
    EXPECT_EQ(match.extra, 0);
}

TEST_F(DetailGolden, SectionDetailOnPaper) {
    placeSection();
    ASSERT_TRUE(DetailPlotBody(SectionDetailFamily()));
    CompareGolden(tmp.file(QStringLiteral("PLOTOUT.GL")), "section_detail_a3.gl");
    const QByteArray gl = ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL")));
    EXPECT_TRUE(gl.contains("SI .18 , .18 ;\r\nES0;\r\n"));
    // DI0,1 makes the writing run upwards, and the character 3 ends an HP-GL label.
    EXPECT_TRUE(gl.contains("DI0,1;\r\nLB 910 \x03\r\n"));
}

TEST_F(DetailGolden, NothingPlacedIsTheHeaderAndTheEnd) {
    // Preparation gives the rows a position and a scale but no placed mark, so the plot has no
    // drawing in it. In the expected text the SC values are a quarter of the IP values: 32480 / 4
    // = 8120 and 22640 / 4 = 5660.
    FillDetailSheet(PlanDetailFamily(), tmp.dataPath() + "AB12.HS", 1820);
    PlotCommandSet = {1, 2, 2, 1};
    ASSERT_TRUE(DetailPlotBody(PlanDetailFamily()));
    EXPECT_EQ(ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL"))),
              QByteArray("DF;\r\nIP0,0,32480,22640;\r\nSC0,8120,0,5660;\r\nPA;\r\nSP1;\r\nPU0,0;SP0;PG;\r\n"));
}

TEST_F(DetailGolden, LeavingAtAnOverflowReportsOnce) {
    placePlan();
    // GP-GL with the step 4 on A1 runs past 16 bits.
    PlotCommandSet = {1, 1, 2, 4};
    // Moves floor 1 far to the right, which takes its coordinates past the range at this step.
    SheetLayoutTable(1, 1) = 500;
    int reports = 0;
    // Stands in for the user's answer and counts the questions. After Leave, neither the remaining
    // rows nor the closing step may report again.
    base::SetReporter([&](int) {
        ++reports;
        return base::TrapAnswer::Leave;
    });
    EXPECT_FALSE(DetailPlotBody(PlanDetailFamily()));
    // Taken back before the checks, as the reporter is global and the lambda refers to a local
    // counter.
    base::SetReporter({});
    EXPECT_EQ(reports, 1);
    // A run that was left must not keep its elements in the shared buffer.
    EXPECT_TRUE(FacePlotWork.faces[1].empty());
}

TEST_F(DetailGolden, PlanDetailDxfAndSfc) {
    placePlan();
    const QString dxf = tmp.file(QStringLiteral("AB12__H.DXF"));
    convert(PlanDetailFamily(), 1, dxf);
    CompareGolden(dxf, "plan_detail_a3.dxf");
    const QStringList out = Python("shared/dxf/tests/check_dxf.py", dxf);
    EXPECT_TRUE(out.contains(QStringLiteral("audit 0"))) << out.join(u'\n').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("codepage ANSI_932 cp932")));
    EXPECT_TRUE(out.contains(QStringLiteral("fitzero 0")));
    EXPECT_TRUE(out.contains(QStringLiteral("outside 0")));
    // Floor 1: 4 lines, a rectangle, 13 tile lines, a chain; the dotted line
    // on layer 1; floors 2 and 5: a line and a rectangle each.
    // 4 sides, a rectangle, 19 courses and 370 joints of tiles, the dotted
    // and the chain line; a line and a rectangle on floors 2 and 5.
    EXPECT_TRUE(out.contains(QStringLiteral("count LINE 1 %1").arg(4 + 4 + 389 + 1 + 1 + 2 * 5)))
        << out.join(u'\n').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("count CIRCLE 1 1")));
    EXPECT_TRUE(out.contains(QStringLiteral("count ARC 1 1")));
    // Floor 1 gives two characters and a figure, floors 2 and 5 one of each: 7 texts, on layer 90.
    EXPECT_TRUE(out.contains(QStringLiteral("count TEXT 90 %1").arg(2 + 1 + 2 * 2)));
    EXPECT_TRUE(out.contains(QStringLiteral("text 90 平")));
    const QStringList tables = Python("design/output/detail/tests/check_detail_dxf.py", dxf,
                                      {QStringLiteral("plan"), QStringLiteral("19500"), QStringLiteral("13600")});
    // The 409 lines are 4 + 4 + 389 + 1 + 1 + 10, where the 10 is a line and four rectangle sides
    // on each small floor. The screen-only line of floor 1 adds nothing.
    EXPECT_EQ(tables.join(u'|').toStdString(), "lines 409 texts 7 circles 1 arcs 1");

    const QString sfc = tmp.file(QStringLiteral("AB12__H.SFC"));
    convert(PlanDetailFamily(), 2, sfc);
    CompareGolden(sfc, "plan_detail_a3.sfc");
    const QStringList s = Python("shared/sxf/tests/check_sfc.py", sfc);
    ASSERT_TRUE(s.contains(QStringLiteral("ok"))) << s.join(u'\n').toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("count circle_feature 1")));
    // The helper does not remove the work file itself, so this shows that the writing took it
    // away.
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("DXF.DUM"))));
}

TEST_F(DetailGolden, SectionDetailDxfAndSfc) {
    placeSection();
    const QString dxf = tmp.file(QStringLiteral("AB12__R.DXF"));
    convert(SectionDetailFamily(), 1, dxf);
    CompareGolden(dxf, "section_detail_a3.dxf");
    const QStringList out = Python("shared/dxf/tests/check_dxf.py", dxf);
    EXPECT_TRUE(out.contains(QStringLiteral("audit 0"))) << out.join(u'\n').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("codepage ANSI_932 cp932")));
    EXPECT_TRUE(out.contains(QStringLiteral("fitzero 0")));
    const QString sfc = tmp.file(QStringLiteral("AB12__R.SFC"));
    // Format 3 where the plan test uses 2: both write an SFC file, and the two tests together
    // cover both codes.
    convert(SectionDetailFamily(), 3, sfc);
    CompareGolden(sfc, "section_detail_a3.sfc");
    const QStringList s = Python("shared/sxf/tests/check_sfc.py", sfc);
    ASSERT_TRUE(s.contains(QStringLiteral("ok"))) << s.join(u'\n').toStdString();
    const QString text = base::FromSjis(ReadAll(sfc));
    EXPECT_TRUE(text.contains(QStringLiteral("FILE_NAME('AB12__R.SFC',")));
    // The header, the tables with layer "120" in colour 7, the fitted texts.
    const QStringList tables = Python("design/output/detail/tests/check_detail_dxf.py", dxf,
                                      {QStringLiteral("section"), QStringLiteral("19500"), QStringLiteral("13600")});
    // Stops the test before tables[0] is read, which would be out of range if the script printed
    // nothing.
    ASSERT_EQ(tables.size(), 1);
    EXPECT_TRUE(tables[0].startsWith(QStringLiteral("lines "))) << tables[0].toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'2.500000','2.500000'")));
}

// ---- The runs on the layout window ----

class DetailRunWindow : public DetailGolden {
protected:
    void SetUp() override {
        DetailGolden::SetUp();
        opened.clear();
        // Records the path of a file to be opened instead of starting a program. The hook holds
        // `this`, so TearDown has to take it back before the fixture is destroyed.
        platform::SetStartHook([this](const QString& path, const QStringList&) {
            opened << path;
            return true;
        });
        RegisterOutput();
        // mode() is called here and not in a constructor, where the derived fixtures' overrides
        // would not take effect yet.
        EditMode = mode();
        form = design::testing::LoadLayoutWindow(tmp.path());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use form
        // without checking it.
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        platform::SetStartHook({});
        // The windows go before the hooks and the model, which they may still call while closing;
        // the base fixture clears the rest last.
        ClearWindows();
        Hooks() = ShellHooks{};
        EditMode = 99;
        DetailGolden::TearDown();
    }
    void script(platform::ScriptedDialogs& s, int option, bool save) {
        design::testing::ScriptDxfDialogs(s, option, save);
    }
    // Picks the run that CallOutputRun starts: 93 is the plan's DXF/SXF run, 95 the section's, and
    // 92 the plan's paper run.
    virtual int mode() const { return 93; }
    FormPlot* form = nullptr;
    QStringList opened;
};

class SectionRunWindow : public DetailRunWindow {
protected:
    int mode() const override { return 95; }
};

class PlanPaperWindow : public DetailRunWindow {
protected:
    int mode() const override { return 92; }
};

TEST_F(PlanPaperWindow, LeavingARunSendsNothingAndGivesTheWindowsBack) {
    Hooks().HsOutInit();
    // Fills the table a second time after the window's own preparation, now with three rows
    // placed.
    placePlan();
    SheetLayoutTable(1, 1) = 500;
    PlotCommandSet = {1, 1, 2, 4};  // GP-GL, step 4, A1: past 16 bits
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    // At step 3 CallOutputRun starts the output; at step 1, used in the tests below, it places the
    // chosen drawing.
    LayoutStep = 3;
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::Yes);
        CallOutputRun();
        // Ends the test when no box came up, since shown()[0] is read next.
        ASSERT_GE(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("◎用紙への作図準備は出来ていますか？"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("作図開始確認"));
    }
    base::SetReporter({});
    // DetailPlotBody opens the plot file before the error comes, so the run around it has to see
    // that none is left.
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("PLOTOUT.GL"))));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(LayoutStep, 3);
}

TEST_F(DetailRunWindow, NamesOfTheDetailFiles) {
    // The code is filled up to six characters with underscores, and a blank becomes one too: "A B"
    // gives "A_B___", an empty code six of them. The family's letter follows, then DXF for format
    // 1 or SFC for format 3.
    EXPECT_EQ(StdDxfDefaultName(QStringLiteral("AB12"), 1, u'H'), QStringLiteral("AB12__H.DXF"));
    EXPECT_EQ(StdDxfDefaultName(QStringLiteral("A B"), 1, u'H'), QStringLiteral("A_B___H.DXF"));
    EXPECT_EQ(StdDxfDefaultName(QStringLiteral("K01"), 3, u'R'), QStringLiteral("K01___R.SFC"));
    EXPECT_EQ(StdDxfDefaultName(QString(), 1, u'H'), QStringLiteral("______H.DXF"));
}

TEST_F(DetailRunWindow, PreparingPlacingAndConverting) {
    Hooks().HsOutInit();
    EXPECT_EQ(form->Combo2->itemText(0), QStringLiteral("平詳1F"));
    EXPECT_EQ(form->Combo2->itemText(4), QStringLiteral("平詳5F"));
    // The sheet has five rows, so the list offers nothing after the fifth.
    EXPECT_EQ(form->Combo2->itemText(5), QString());
    // Place floor 1: the click (250.5, 180.4) with a frame 60 high.
    form->Combo1[1]->setCurrentIndex(1);
    form->Combo2->setCurrentIndex(0);
    LayoutFrame.up = 60;
    // A half goes to the even number: 250.5 is stored as 250, while 201.5 in the section test
    // becomes 202. The stored y is the click less the frame's height, 180.4 - 60 = 120.4, kept as
    // 120.
    CursorPos = {250.5f, 180.4f};
    LayoutStep = 1;
    {
        platform::ScriptedMsgBoxes boxes;
        CallOutputRun();
    }
    EXPECT_EQ(SheetLayoutTable(1, 1), 250);
    EXPECT_EQ(SheetLayoutTable(1, 2), 120);
    EXPECT_EQ(SheetLayoutTable(1, 6), 1);
    EXPECT_EQ(LayoutStep, 0);
    EXPECT_EQ(form->Combo2->itemText(0), QString());  // placed: no longer offered
    // A cancelled name: nothing written, no work file, the windows usable.
    LayoutStep = 3;
    {
        platform::ScriptedDialogs s;
        script(s, 0, false);
        platform::ScriptedMsgBoxes boxes;
        CallOutputRun();
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("DXF.DUM"))));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("OUT/AB12__H.DXF")));
    EXPECT_TRUE(form->isEnabled());
    // Saved and opened.
    {
        platform::ScriptedDialogs s;
        // Option 1 gives the SFC file. The Yes below has it opened, so the start hook must have
        // recorded this one path and no other.
        script(s, 1, true);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::Yes);
        CallOutputRun();
    }
    const QString out = tmp.path() + QStringLiteral("OUT/AB12__H.SFC");
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_EQ(opened, QStringList{out});
    EXPECT_EQ(LayoutStep, 3);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(ReadAll(tmp.dataPath() + "AB12.HS").isEmpty(), false);
}

TEST_F(SectionRunWindow, PlacedOrNot) {
    Hooks().RsOutInit();
    EXPECT_EQ(form->Combo2->itemText(0), QStringLiteral("矩計詳細"));
    // Not placed: the format is asked, then nothing.
    LayoutStep = 3;
    {
        platform::ScriptedDialogs s;
        // Chooses the first format and confirms it. A name dialog coming after it would raise the
        // number of shown titles above 1.
        s.onShow([](QDialog& d) {
            auto& f = dynamic_cast<FormSXFst&>(d);
            f.OptionButtons[0]->click();
            f.Command1->click();
        });
        platform::ScriptedMsgBoxes boxes;
        CallOutputRun();
        EXPECT_EQ(s.shownTitles().size(), 1);
    }
    // Placing at (201.5, 250) stores 202; the frame's top at 170 would take
    // its foot past the sheet, so it is moved up inside it, as on paper.
    form->Combo2->setCurrentIndex(0);
    LayoutFrame.up = 80;
    CursorPos = {201.5f, 250.f};
    LayoutStep = 1;
    CallOutputRun();
    EXPECT_EQ(SheetLayoutTable(1, 1), 202);
    EXPECT_EQ(SheetLayoutTable(1, 2), 94);
    EXPECT_EQ(SheetLayoutTable(1, 3), 1);
    LayoutStep = 3;
    {
        platform::ScriptedDialogs s;
        script(s, 0, true);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        CallOutputRun();
    }
    const QByteArray dxf = ReadAll(tmp.path() + QStringLiteral("OUT/AB12__R.DXF"));
    // A text on layer 90 shows that the entities arrived, and the EOF mark below that the file was
    // written to its end.
    EXPECT_TRUE(dxf.contains("  0\r\nTEXT\r\n  8\r\n90\r\n"));
    EXPECT_TRUE(dxf.endsWith("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
}

// Closing the settings dialog on the section detail's layout window takes
// the settings again and prepares the sheet anew, as for every other family
// (the settings button warned "配置した内容は無効になります。"): the drawing
// is no longer placed, its row is back at the preparation's values and it is
// offered for placing again.
TEST_F(SectionRunWindow, ClosingTheSettingsPreparesTheSheetAnew) {
    Hooks().RsOutInit();
    form->Combo2->setCurrentIndex(0);
    LayoutFrame.up = 80;
    CursorPos = {201.5f, 250.f};
    LayoutStep = 1;
    CallOutputRun();
    // Makes sure the drawing really was placed; otherwise the values checked at the end could be
    // those of the first preparation.
    ASSERT_EQ(SheetLayoutTable(1, 1), 202);
    ASSERT_EQ(SheetLayoutTable(1, 6), 1);
    ASSERT_EQ(form->Combo2->itemText(0), QString());
    {
        FormPRset settings;
        settings.Command2->click();  // 取消 closes it
    }
    // The values FillDetailSheet gives a row it has read; the placed mark is 0 again because the
    // table was cleared.
    EXPECT_EQ(SheetLayoutTable(1, 1), 150);
    EXPECT_EQ(SheetLayoutTable(1, 2), 80);
    EXPECT_EQ(SheetLayoutTable(1, 6), 0);
    EXPECT_EQ(form->Combo2->itemText(0), QStringLiteral("矩計詳細"));
    EXPECT_TRUE(form->isEnabled());
}

}  // namespace
}  // namespace design
