// The layout window and the paper run: choosing, placing and removing on the
// sheet, the run's question, and the plot file of the placed drawings,
// compared with reviewed files and rendered by hp2xx.
#include "design/output/output_run.h"

#include "base/testing/test_support.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/output/form_plot.h"
#include "design/output/install.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/shell/mdihform.h"
#include "design/shell/sys_start.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "shared/errdsp.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/env_settings.h"
#include "shared/plot_sender/plot_sender.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace design {
namespace {

using testing_support::ReadAll;
using testing_support::TempProgramFolder;

// Builds a 512-byte header, zero except for the listed 16-bit words. Words count from 1 and are
// stored low byte first, so word n takes bytes 2n-2 and 2n-1. Word 74 = 4800 (0x12C0) puts 0xC0 at
// byte 146 and 0x12 at byte 147. n must stay within 1 to 256, the size of the buffer.
QByteArray Header(std::initializer_list<std::pair<int, int16_t>> words) {
    QByteArray b(512, '\0');
    for (auto [n, v] : words) {
        b[2 * n - 2] = char(v & 0xFF);
        b[2 * n - 1] = char((v >> 8) & 0xFF);
    }
    return b;
}

// Gives each test a temporary program folder, freshly reset global tables and a loaded FormPlot.
// The tests call the form's handlers directly and read the results from the shared globals, so
// whatever SetUp installs globally has to be undone in TearDown.
class LayoutWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ShapePlanTables();
        FolderList(1) = tmp.dataPath();
        ProjectCode = QStringLiteral("ABC");
        started.clear();
        // The hook takes the place of a real program start: it records the path and reports
        // success, so a test can check which program was chosen. It captures the fixture, so it
        // must be removed before the fixture is destroyed.
        platform::SetStartHook([this](const QString& path, const QStringList&) {
            started << path;
            return true;
        });
        // The outside plot program of a parallel port, present in the program folder.
        testing_support::WriteAll(tmp.file(QStringLiteral("Qplot")), "#!/bin/sh\n");
        QFile::setPermissions(tmp.file(QStringLiteral("Qplot")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The settings file is written before the window is loaded. The form pointer is still null
        // here, so setPaper skips its reload.
        setPaper("A3", "中央");
        RegisterOutput();
        EditMode = 90;
        form = qobject_cast<FormPlot*>(LoadWindow(QStringLiteral("FormPlot")));
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        // Test renderers may hold references to a list local to the test body, so they are dropped
        // as soon as the test ends.
        PlotFamilies() = {};
        platform::SetStartHook({});
        ClearWindows();
        Hooks() = ShellHooks{};
        SheetLayoutTable.clear();
    }
    // Settings with a parallel port, so that the file is handed over and kept.
    void setPaper(const char* paper, const char* origin, bool reload = true) {
        shared::EnvSettings env;
        env[4] = QStringLiteral("LPT1");
        env[5] = QStringLiteral("HP-GL");
        env[6] = QString::fromUtf8(origin);
        env[7] = QStringLiteral("0.1");
        env[8] = QString::fromLatin1(paper);
        shared::WriteEnvSettings(env);
        // Prset makes an already loaded window take up the new settings. With reload = false the
        // file changes behind the window's back, which the settings dialog test needs.
        if (form && reload) form->Prset();
    }
    // Drawings of slots 1 (plan floor 1), 7 (elevation 2), 14 (perspective), 17 (site).
    void writeDrawings() {
        // Header-only files are enough here, because the layout needs just the extents and the
        // tests supply their own renderers. The four words are least x, greatest x, least y and
        // greatest y, at a different place in each kind of file: from word 73 in M1, 16 in M3, 6
        // in M5 and 12 in M8.
        const QString d = tmp.dataPath();
        testing_support::WriteAll(d + "ABC.M1", Header({{73, 0}, {74, 4800}, {75, 0}, {76, 2400}}));
        testing_support::WriteAll(d + "ABC.M3", Header({{16, 0}, {17, 3840}, {18, 0}, {19, 1920}}));
        testing_support::WriteAll(d + "ABC.M5", Header({{6, 0}, {7, 4800}, {8, 0}, {9, 2880}}));
        testing_support::WriteAll(d + "ABC.M8", Header({{12, 0}, {13, 2400}, {14, 0}, {15, 1680}}));
    }
    // Takes 1-based numbers as the layout table stores them, while the combo boxes count from 0:
    // choose(1, 2, 2) selects the indexes 0, 1 and 1. Orientation and scale are set before the
    // drawing, so that Combo2_Click finds both when it sizes the frame.
    void choose(int slot, int orientation, int scale) {
        form->Combo1[0]->setCurrentIndex(orientation - 1);
        form->Combo1[1]->setCurrentIndex(scale - 1);
        form->Combo2->setCurrentIndex(slot - 1);
        form->Combo2_Click();
    }
    // A press follows a move to the same point, as with a real mouse, so the frame has already
    // followed the pointer when button 1 goes down.
    void clickAt(double x, double y) {
        form->Picture3_MouseMove(0, 0, x, y);
        form->Picture3_MouseDown(1, 0, x, y);
    }
    // The file ends with CR LF. Those two bytes are cut off before the split, otherwise the list
    // would end with an additional empty string.
    QStringList plotLines() const {
        QString text = QString::fromLatin1(ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL"))));
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    TempProgramFolder tmp;
    FormPlot* form = nullptr;
    QStringList started;
};

// Without StdOutInit the chooser holds no drawing names. A choice must then leave the step at 0,
// and a click on the sheet must pass without placing or beeping.
TEST_F(LayoutWindow, ChoosingBeforeThePreparationGivesNoFrame) {
    form->Combo2->setCurrentIndex(0);  // still "1" from the form
    form->Combo2_Click();
    EXPECT_EQ(LayoutStep, 0);
    EXPECT_FALSE(LayoutFrame.follows);
    platform::ScriptedMsgBoxes boxes;
    clickAt(300, 200);
    EXPECT_EQ(boxes.beeps(), 0);
}

TEST_F(LayoutWindow, PreparationPlacingAndRemoving) {
    writeDrawings();
    platform::ScriptedMsgBoxes boxes;
    Hooks().StdOutInit();
    EXPECT_EQ(form->Combo2->itemText(0), QStringLiteral("平面1F"));
    // Slot 2 has no drawing file, so its entry stays empty but keeps its place. The index in the
    // chooser therefore remains slot - 1.
    EXPECT_EQ(form->Combo2->itemText(1), QString());
    EXPECT_EQ(form->Combo2->itemText(16), QStringLiteral("敷地図"));
    EXPECT_EQ(form->Label1[3]->text(), QStringLiteral("用紙  A3"));
    // Choosing an empty entry leaves the step at 0.
    form->Combo2->setCurrentIndex(1);
    form->Combo2_Click();
    EXPECT_EQ(LayoutStep, 0);
    choose(1, 2, 2);
    EXPECT_EQ(LayoutStep, 1);
    EXPECT_TRUE(form->Option1.value(0));
    // The drawing is 4800 by 2400. Turning swaps the sides, so 2400 gives the width 46 and 4800
    // the height 91.
    EXPECT_EQ(LayoutFrame.right, 46.f);  // turned: 2400 -> 46 wide
    EXPECT_EQ(LayoutFrame.up, 91.f);
    clickAt(200, 300);
    EXPECT_EQ(SheetLayoutTable(1, 1), 200);
    // The click sets the lower left corner, but the table keeps the upper edge: 300 - 91 = 209.
    EXPECT_EQ(SheetLayoutTable(1, 2), 209);
    EXPECT_EQ(SheetLayoutTable(1, 3), 2);
    EXPECT_EQ(SheetLayoutTable(1, 6), 1);
    EXPECT_EQ(LayoutStep, 0);
    // A placed drawing leaves the chooser, so it can't be picked a second time until it is removed
    // from the sheet.
    EXPECT_EQ(form->Combo2->itemText(0), QString());
    EXPECT_EQ(boxes.beeps(), 1);
    // The frame is drawn on the preview; the cross-hair is gone.
    EXPECT_EQ(CrossHairShown, 0);
    platform::Canvas& c = form->canvas();
    // The frame covers 200 to 246 across and 209 to 300 down, so this point lies inside it and not
    // on an edge.
    EXPECT_EQ(c.PointPx(c.PixelX(220), c.PixelY(250)), platform::RGB(102, 162, 210));
    // Remove: a click inside, then the name is back in the chooser.
    form->Option1.setValue(1, true);
    EXPECT_EQ(LayoutStep, 2);
    // 200 + 46 = 246, and 300 is the lower edge as well: a click exactly on the border still
    // counts as inside.
    clickAt(246, 300);  // the right edge
    EXPECT_EQ(SheetLayoutTable(1, 6), 0);
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(form->Combo2->itemText(0), QStringLiteral("平面1F"));
    // Removing keeps step 2, so further drawings can be removed one after another, whereas placing
    // goes back to step 0.
    EXPECT_EQ(LayoutStep, 2);
}

TEST_F(LayoutWindow, AnswerNoWritesNothingAndNothingPlacedStillPlots) {
    writeDrawings();
    Hooks().StdOutInit();
    {
        // This script of answers lives in its own block, so the second run starts with a new one
        // and an empty list of shown boxes.
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        form->Command1_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("作図開始確認"));
        EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("PLOTOUT.GL"))));
        EXPECT_TRUE(form->isEnabled());
    }
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::Yes);
    form->Command1_Click();
    EXPECT_EQ(LayoutStep, 3);
    // The IP window is symmetric about 0 because the origin is in the centre. It spans 15840 by
    // 10720 plotter units and SC maps it to 3960 by 2680, so one plot unit is 4 plotter units of
    // 0.025 mm, or 0.1 mm.
    EXPECT_EQ(plotLines(), (QStringList{"DF;", "IP-7920,-5360,7920,5360;", "SC0,3960,0,2680;", "PA;", "SP1;",
                                        "PU0,0;SP0;PG;"}));
    EXPECT_TRUE(form->isEnabled());
}

// The design program started first on a program folder without any settings
// file: it creates the file empty, the layout window shows the installation
// defaults, and 作図開始 hands the sheet to the outside plot program those
// defaults choose (the printer), with no error box.
TEST(LayoutWindowFirstRun, APlotOnAFreshProgramFolderEndsWithoutAnErrorBox) {
    // The LayoutWindow fixture is not used, since its SetUp would write the settings file whose
    // absence is tested here. The set-up and clean-up are therefore done by hand.
    TempProgramFolder tmp;
    ASSERT_FALSE(QFile::exists(tmp.file("Muprset.isu")));
    const QString plotter = tmp.file(QStringLiteral("TLVPLOT"));
    testing_support::WriteAll(plotter, "#!/bin/sh\n");
    QFile::setPermissions(plotter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList started;
    platform::SetStartHook([&](const QString& path, const QStringList&) {
        started << path;
        return true;
    });
    // The program's own reporter is installed so that a run error would come up as a box and upset
    // the count of boxes after the plot.
    base::SetReporter(shared::ErrDspReporter());
    platform::ScriptedMsgBoxes boxes;
    std::unique_ptr<MDIHForm> main(SysStart());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(QFile::exists(tmp.file("Muprset.isu")));
    FolderList(1) = tmp.dataPath();
    ProjectCode = QStringLiteral("ABC");
    RegisterOutput();
    EditMode = 90;
    auto* form = qobject_cast<FormPlot*>(LoadWindow(QStringLiteral("FormPlot")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Label1[0]->text(), QStringLiteral("プリンタ"));
    EXPECT_EQ(form->Label1[2]->text(), QStringLiteral("ﾎﾟｰﾄ LPT1"));
    EXPECT_EQ(form->Label1[3]->text(), QStringLiteral("用紙  A3"));
    // A known text goes into the prompt first. Finding it empty after the run then shows that the
    // run itself cleared the line.
    main->SetPrompt(QStringLiteral("before"));
    boxes.answer(platform::MsgResult::Yes);
    form->Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1);  // the question only
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("作図開始確認"));
    EXPECT_EQ(started, QStringList{plotter});
    // A3 with the origin in the centre of the sheet.
    EXPECT_TRUE(ReadAll(tmp.file("PLOTOUT.GL")).startsWith("DF;\r\nIP-7920,-5360,7920,5360;\r\n"));
    EXPECT_EQ(base::FromSjis(ReadAll(tmp.file("PLOTOUT.TXT"))),
              QStringLiteral("LPT1\r\nﾌﾟﾘﾝﾀ\r\n") + tmp.file("BMP/ABCBM.BMP") + QStringLiteral("\r\nA3\r\n"));
    // The plot is out: no notice of it stays in the prompt line (the start
    // step has no prompt of its own).
    EXPECT_EQ(main->Prompt(), QString());
    // The start hook refers to the local list and must go before that list does. The windows are
    // cleared while the main window still exists, and main is destroyed after them.
    PlotFamilies() = {};
    platform::SetStartHook({});
    ClearWindows();
    main.reset();
    Hooks() = ShellHooks{};
    SheetLayoutTable.clear();
    base::SetReporter({});
}

TEST_F(LayoutWindow, PlanTypeFromTheListsOrTwoForOtherStructures) {
    EXPECT_EQ(StdPlanType(2, 1), 13);
    EXPECT_EQ(StdPlanType(0, 0), 1);
    ProjectSettings(7) = 2;
    // With setting 7 at 2 the lists no longer count: the same arguments (2, 1) that gave 13 now
    // give 2.
    EXPECT_EQ(StdPlanType(2, 1), 2);
}

TEST_F(LayoutWindow, OtherModesCallTheirOwnRun) {
    EditMode = 93;
    // An empty function stands for a mode without a run. CallOutputRun must then return quietly,
    // with no box, even at step 3.
    SetOutputRun(93, {});  // as before a family hangs its run on the mode
    platform::ScriptedMsgBoxes boxes;
    LayoutStep = 3;
    CallOutputRun();
    EXPECT_TRUE(boxes.shown().isEmpty());
    int called = 0;
    SetOutputRun(93, [&] { ++called; });
    CallOutputRun();
    EXPECT_EQ(called, 1);
    // The registered run refers to the local counter, so it is taken out before the test returns.
    SetOutputRun(93, {});
}

// ---- The plot file of placed drawings ----------------------------------------------

struct Rect {
    // y grows up the sheet in plot units, so y0 is the larger of the two y values.
    int x0, y0, x1, y1;  // plot units: top-left and bottom-right corners
};

// The frame of a placed slot on paper, in plot units.
Rect FrameOnPaper(int slot) {
    const PlotPoint p = SheetToPlot(SheetLayoutTable(slot, 1), SheetLayoutTable(slot, 2), PlotCommandSet.paper);
    // Columns 4 and 5 hold the size before turning, and column 7 the scale choice, which must not
    // be 0. Multiplying before the integer division keeps the precision: 91 * 20 / 3 is 606, while
    // 91 * (20 / 3) would be 546.
    int w = SheetLayoutTable(slot, 4) * 20 / SheetLayoutTable(slot, 7);
    int h = SheetLayoutTable(slot, 5) * 20 / SheetLayoutTable(slot, 7);
    if (SheetLayoutTable(slot, 3) == 2) std::swap(w, h);
    return {p.x, p.y, p.x + w, p.y - h};
}

// Moves to the upper left corner with the pen up, then draws top, right, bottom and left, ending
// where it began.
void DrawRect(shared::plot::PlotFile& f, const Rect& r) {
    f.GlPenMove(r.x0, r.y0);
    f.GlPenLine(r.x0, r.y0, r.x1, r.y0);
    f.GlPenLine(r.x1, r.y0, r.x1, r.y1);
    f.GlPenLine(r.x1, r.y1, r.x0, r.y1);
    f.GlPenLine(r.x0, r.y1, r.x0, r.y0);
}

// Test renderers: each draws its placed frames; the plans also draw the border
// of the plot area, so that the rendering can be measured against it.
void FrameRenderers(QList<int>& order) {
    // The plans hook gets no slot and looks through slots 1 to 5 for placed ones itself, while
    // face and perspective are told theirs and site is slot 17. The hooks keep a reference to
    // order, which must outlive the run.
    PlotFamilyHooks& h = PlotFamilies();
    h.plans = [&order](shared::plot::PlotFile& f) {
        const shared::plot::PlotArea a = shared::plot::PlotAreaOf(PlotCommandSet.paper);
        DrawRect(f, {0, a.height, a.width, 0});
        for (int s = 1; s <= 5; ++s)
            if (SheetLayoutTable(s, 6) == 1) order << s, DrawRect(f, FrameOnPaper(s));
    };
    h.face = [&order](shared::plot::PlotFile& f, int slot, int) { order << slot, DrawRect(f, FrameOnPaper(slot)); };
    h.perspective = [&order](shared::plot::PlotFile& f, int slot, const QString&) {
        order << slot, DrawRect(f, FrameOnPaper(slot));
    };
    h.site = [&order](shared::plot::PlotFile& f, const QString&) { order << 17, DrawRect(f, FrameOnPaper(17)); };
}

struct Box {
    // The limits start inside out, so the first dark pixel sets all four. If none is found, right
    // and bottom stay at -1 and the position checks fail.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Finds the bounds of the pixels darker than mid-grey. Both corners are inclusive and are clamped
// to the image, so callers may pass its full width and height or a window reaching over the edge.
Box DarkBox(const QImage& img, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class PlacedSheet : public LayoutWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlacedSheet, FramesStandWherePlaced) {
    const bool a1 = QString::fromLatin1(GetParam()) == QStringLiteral("A1");
    // The two papers also cover two origins: A1 starts from the lower left corner, A3 from the
    // centre.
    setPaper(GetParam(), a1 ? "左下端" : "中央");
    writeDrawings();
    Hooks().StdOutInit();
    platform::ScriptedMsgBoxes boxes;
    // Placed in an order other than the file's: site, perspective turned, plan, elevation.
    choose(17, 1, 1), clickAt(420, 330);
    choose(14, 2, 2), clickAt(160, 340);
    choose(1, 1, 2), clickAt(300, 200);
    choose(7, 1, 3), clickAt(430, 180);
    QList<int> order;
    FrameRenderers(order);
    boxes.answer(platform::MsgResult::Yes);
    form->Command1_Click();
    // The drawings were placed as 17, 14, 1, 7, but the run goes through them by slot number,
    // whatever the order of placing.
    EXPECT_EQ(order, (QList<int>{1, 7, 14, 17}));
    EXPECT_EQ(started, QStringList{tmp.file(QStringLiteral("Qplot"))});
    const QString gl = tmp.file(QStringLiteral("PLOTOUT.GL"));
    const QString golden = testing_support::SourceFile(QStringLiteral("design/output/tests/fixtures/placed_") +
                                                       QString::fromLatin1(GetParam()).toLower() + ".gl");
    // TLV_UPDATE_GOLDEN=1 rewrites the reviewed file from this run.
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, ReadAll(gl));
    // The comparison is byte for byte, so line ends and the order of commands count too. After a
    // rewrite both sides are the same run, and the new file has to be judged by eye.
    EXPECT_EQ(ReadAll(gl), ReadAll(golden));

    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    const QString png = tmp.file(QStringLiteral("sheet.png"));
    QProcess p;
    // Draws the plot file as a PNG in true size at 75 dots per inch, where one pixel is about 0.34
    // mm, or some 3.4 plot units.
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-q", "-m", "png", "-t", "-d", "75", "-f", png, gl});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0);
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    // The border drawn by the plans hook is the outermost ink, so its box ties pixels to plot
    // units without relying on the margins hp2xx leaves.
    const Box border = DarkBox(img, 0, 0, img.width(), img.height());
    const shared::plot::PlotArea area = shared::plot::PlotAreaOf(PlotCommandSet.paper);
    const double sx = double(border.right - border.left) / area.width;
    const double sy = double(border.bottom - border.top) / area.height;
    for (int slot : {1, 7, 14, 17}) {
        const Rect r = FrameOnPaper(slot);
        const int px0 = int(border.left + r.x0 * sx), px1 = int(border.left + r.x1 * sx);
        // Image rows run downwards and plot units upwards, so y is subtracted from the bottom of
        // the border.
        const int py0 = int(border.bottom - r.y0 * sy), py1 = int(border.bottom - r.y1 * sy);
        // Two pixels more on each side let a frame that is slightly off be measured instead of cut
        // off. Other ink inside that margin would shift the result, so the placed frames must keep
        // clear of each other.
        const Box b = DarkBox(img, px0 - 2, py0 - 2, px1 + 2, py1 + 2);
        EXPECT_NEAR(b.left, border.left + r.x0 * sx, 1.0) << slot;
        EXPECT_NEAR(b.right, border.left + r.x1 * sx, 1.0) << slot;
        EXPECT_NEAR(b.top, border.bottom - r.y0 * sy, 1.0) << slot;
        EXPECT_NEAR(b.bottom, border.bottom - r.y1 * sy, 1.0) << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, PlacedSheet, ::testing::Values("A3", "A1"));

}  // namespace
}  // namespace design

namespace design {
namespace {

TEST_F(LayoutWindow, SerialErrorEventsReachTheSender) {
    platform::ScriptedMsgBoxes boxes;
    // The stop flag is global and may be left over from an earlier run. Event 1010 must pass
    // without a box, while 1004 shows its number and raises the flag.
    shared::plot_sender::PlotSendStop = 0;
    form->MSComm1.RaiseEvent(1010);
    EXPECT_TRUE(boxes.shown().isEmpty());
    form->MSComm1.RaiseEvent(1004);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("ERR=1004")));
    EXPECT_EQ(shared::plot_sender::PlotSendStop, 1);
}

TEST_F(LayoutWindow, LeavingTheWindow) {
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::No);
    form->Command2_Click();
    EXPECT_EQ(EditMode, 90);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("作図を終了してよろしいですか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("用紙に印刷"));
    boxes.answer(platform::MsgResult::Yes);
    form->Command2_Click();
    EXPECT_EQ(EditMode, 99);
    // Yes takes the window out of the list of loaded windows, so the test makes no further use of
    // form.
    EXPECT_EQ(FindWindow(QStringLiteral("FormPlot")), nullptr);
}

}  // namespace
}  // namespace design

#include "design/project_ui/form_prset.h"

namespace design {
namespace {

TEST_F(LayoutWindow, ClosingTheSettingsDialogReloadsAndPreparesAnew) {
    writeDrawings();
    platform::ScriptedMsgBoxes boxes;
    Hooks().StdOutInit();
    choose(1, 1, 2);
    clickAt(300, 200);
    ASSERT_EQ(SheetLayoutTable(1, 6), 1);
    // Without the reload the window still works with A3, so the A4 values checked below can come
    // only from Form_Unload.
    setPaper("A4", "中央", false);  // the dialog wrote new settings
    // Puts the window in the disabled state that Form_Unload has to lift again.
    form->setEnabled(false);
    FormPRset dialog;
    dialog.Form_Unload();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(PlotCommandSet.paper, 4);
    EXPECT_EQ(form->Label1[3]->text(), QStringLiteral("用紙  A4"));
    EXPECT_EQ(SheetLayoutTable(1, 6), 0);  // placements dropped
    EXPECT_EQ(form->Combo2->itemText(0), QStringLiteral("平面1F"));
}

}  // namespace
}  // namespace design
