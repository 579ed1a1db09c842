// The structural layout window on the sample project: the chooser after the
// scan, choosing, placing and removing on the sheet, and the paper run of
// three drawings on A3 against the golden "PLOTOUT.GL", checked by hp2xx and
// by the Python reader of the command table.
#include "base/numbers.h"
#include "base/paths.h"
#include "base/sjis.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/env_settings.h"
#include "shared/errdsp.h"
#include "platform/process.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/output/fork_plot.h"
#include "structure/output/install.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/output/tests/sheet_test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace structure;
using platform::MsgResult;

namespace {

class LayoutWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("SAMPLE");
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteProjectFiles(tp.dataPath(), ProjectCode, QStringLiteral("structure/tests/fixtures/"),
                                         {"M1", "M2", "K2", "K3", "K4"});
        kz_sheet_test::WriteHpglA3Settings();
        OpenLayoutWindow(90);
        form = PlotWindow();
    }
    void TearDown() override {
        kz_sheet_test::CloseLayoutWindow();
        base::SetReporter({});
    }
    void choose(int slot, int scale, int orientation = 0) {
        form->Combo1[1]->setCurrentIndex(scale - 1);
        form->Combo1[0]->setCurrentIndex(orientation);
        form->Combo2->setCurrentIndex(slot - 1);
        form->Combo2_Click();
    }
    testing_support::TempProgramFolder tp;
    QList<int> errors;
    ForkPlot* form = nullptr;
};

}  // namespace

TEST_F(LayoutWindow, ScanFillsTheChooserAndTheSettingsReadOut) {
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("作図"));
    EXPECT_EQ(form->Combo2->itemText(1), QStringLiteral("土台伏図"));
    EXPECT_EQ(form->Combo2->itemText(2), QStringLiteral("柱伏１Ｆ"));
    EXPECT_EQ(form->Combo2->itemText(7), QStringLiteral("小屋１Ｆ"));
    EXPECT_EQ(form->Combo2->itemText(0), QString());  // no ".K1"
    EXPECT_EQ(form->Label1[0]->text(), QStringLiteral("HP-GL"));
    EXPECT_EQ(form->Label1[2]->text(), QStringLiteral("ﾎﾟｰﾄ LPT1"));
    EXPECT_EQ(form->Label1[3]->text(), QStringLiteral("用紙  A3"));
    EXPECT_EQ(form->Label1[4]->text(), QStringLiteral("0.025mmｽﾃｯﾌﾟ"));
    EXPECT_EQ(PlotCommandSet.paper, 3);
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "SAMPLE.K1"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LayoutWindow, ChoosingPlacingAndRemoving) {
    choose(3, 1, 1);  // 柱伏１Ｆ at 1/50, 縦方向
    EXPECT_EQ(StructToolCode.code, 1);
    EXPECT_EQ(StructToolCode.inputType, 5);
    const int w = SheetLayoutTable(3, 4) * 2, h = SheetLayoutTable(3, 5) * 2;
    EXPECT_EQ(PickPointList.x[2], h);  // turned: width and height exchanged
    EXPECT_EQ(PickPointList.y[1], w);
    platform::ScriptedMsgBoxes boxes;
    // The cross-hair and frame follow the pointer and come off without a trace.
    const QImage before = form->canvas().image().copy();
    form->Picture3_MouseMove(0, 0, 180, 250);
    form->Picture3_MouseMove(0, 0, 200, 300);
    EXPECT_EQ(CrossHairShown, 1);
    EXPECT_NE(form->canvas().image(), before);
    form->Croff();
    EXPECT_EQ(form->canvas().image(), before);
    form->Picture3_MouseMove(0, 0, 200, 300);
    form->Picture3_MouseDown(1, 0, 200.6, 300.5);
    EXPECT_EQ(SheetLayoutTable(3, 6), 1);
    EXPECT_EQ(SheetLayoutTable(3, 1), 201);
    EXPECT_EQ(SheetLayoutTable(3, 2), base::CInt(300.5 - w));
    EXPECT_EQ(StructToolCode.code, 0);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(form->Combo2->itemText(2), QString());
    // A click with nothing chosen does nothing.
    form->Picture3_MouseDown(1, 0, 400, 300);
    EXPECT_EQ(boxes.beeps(), 1);
    // 配置解除: a click beside the frame keeps it, one inside takes it off.
    form->Option1.setValue(1, true);
    form->Option1_Click(1);
    EXPECT_EQ(StructToolCode.code, 2);
    form->Picture3_MouseDown(1, 0, 500, 100);
    EXPECT_EQ(SheetLayoutTable(3, 6), 1);
    form->Picture3_MouseDown(1, 0, 201 + h, 300);  // its right edge
    EXPECT_EQ(SheetLayoutTable(3, 6), 0);
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(form->Combo2->itemText(2), QStringLiteral("柱伏１Ｆ"));
    EXPECT_EQ(StructToolCode.code, 2);
}

TEST_F(LayoutWindow, AnsweringNoWritesNothing) {
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::No);
    form->Command1_Click();
    EXPECT_EQ(StructToolCode.code, 3);
    EXPECT_FALSE(QFile::exists(tp.file("PLOTOUT.GL")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("作図開始確認"));
    EXPECT_TRUE(form->isEnabled());
}

// Three drawings at three scales on A3, HP-GL, lower-left origin.
TEST_F(LayoutWindow, SampleSheetGoldenFileHp2xxAndCommandTable) {
    platform::ScriptedMsgBoxes boxes;
    choose(2, 2);  // 土台伏図 1/100
    form->Picture3_MouseDown(1, 0, 145, 180);
    choose(3, 4);  // 柱伏１Ｆ 1/200
    form->Picture3_MouseDown(1, 0, 300, 130);
    choose(8, 3, 1);  // 小屋１Ｆ 1/150 縦方向
    form->Picture3_MouseDown(1, 0, 420, 340);
    for (int r : {2, 3, 8}) EXPECT_EQ(SheetLayoutTable(r, 6), 1) << r;
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    // The outside plot program is missing: its message, the file kept.
    ASSERT_GE(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("出力ができません")));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(platform::IsBusy());
    const QString gl = tp.file("PLOTOUT.GL");
    const QByteArray plot = testing_support::ReadAll(gl);
    const QString golden = testing_support::SourceFile(QStringLiteral("structure/output/tests/fixtures/sample_a3.gl"));
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, plot);
    EXPECT_EQ(plot, testing_support::ReadAll(golden));
    EXPECT_TRUE(plot.contains("LB 120 \x03"));  // a member depth

    // Positions worked by hand from the slot transform (A3, paper factor 1,
    // margins 10 and 5, lower-left origin): X0 = (column 1 − 140) × 10,
    // Y0 = (350 − column 2) × 10, X = X0 + round(F × x), Y = Y0 − round(F × y),
    // F = 1820 / 2000 × 4.16667 × (100 / d) / 2, x and y in canvas units from
    // the drawing's extent minimum (0, 0 for the sample's sill and columns).
    // 土台伏図 at 1/100 (F = 1.8958) placed at (145, 112): X0 = 50, Y0 = 2380.
    // The inner sill from (2400, 0) to (2400, 3600), 240 canvas units across,
    // is its centre line: X = 50 + round(455.0) = 505, Y from 2380 down to
    // 2380 − round(682.5006) = 1697, in line type 4.
    EXPECT_EQ(SheetLayoutTable(2, 1), 145);
    EXPECT_EQ(SheetLayoutTable(2, 2), 112);
    EXPECT_TRUE(plot.contains("LT4,0.8;\r\nPU 505 , 2380 ;\r\nPD 505 , 2380 , 505 , 1697 ;\r\nLT;\r\n"));
    // 柱伏１Ｆ at 1/200 (F = 0.94792) placed at (300, 96): X0 = 1600, Y0 = 2540.
    // The column at (0, 0): its 10 × 10 square from (−5, −5) to (5, 5) gives
    // round(±4.74) = ±5 plotter units about (1600, 2540), drawn as one outline,
    // and its mark "0" 2 units left and below: (1600 − 2, 2540 − 2). The column
    // at (4800, 0), 480 units across: round(0.94792 × 475) = 450 and
    // round(0.94792 × 485) = 460, so x from 2050 to 2060.
    EXPECT_EQ(SheetLayoutTable(3, 1), 300);
    EXPECT_EQ(SheetLayoutTable(3, 2), 96);
    EXPECT_TRUE(plot.contains("PU 1595 , 2545 ;\r\nPD 1595 , 2545 , 1605 , 2545 ;\r\nPD 1605 , 2545 , 1605 , 2535 ;\r\n"
                              "PD 1605 , 2535 , 1595 , 2535 ;\r\nPD 1595 , 2535 , 1595 , 2545 ;\r\n"));
    EXPECT_TRUE(plot.contains("PU 1598 , 2538 ;\r\nLB0\x03"));
    EXPECT_TRUE(plot.contains("PU 2050 , 2545 ;\r\nPD 2050 , 2545 , 2060 , 2545 ;\r\n"));

    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/output/tests/check_plotout.py")), gl, "3"});
    ASSERT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardOutput().toStdString();

    // The same sheet in GP-GL: every line one command of the GP-GL table.
    {
        shared::plot::PlotSettings gs = PlotCommandSet;
        gs.commandSet = 1;
        gs.stepFactor = 4;  // plays no part in the structural run
        KzPlotContext ctx(gs, tp.dataPath(), QStringLiteral("SAMPLE"), 1820, 2);
        base::Trap trap;
        const QString gp = tp.file("GPGL.GL");
        ASSERT_TRUE(KzPlotPass(ctx, gp, trap));
        const QString n = QStringLiteral("(?: |-)\\d+ ");
        const QRegularExpression table(QStringLiteral("^(?:J1\x03|M%1,%1\x03|D%1,%1,%1,%1\x03|W%1,%1,%1,%1,%1,%1\x03|"
                                                      "L[036]|B(?:20|100)|S (?:\\d+(?:\\.\\d+)?) |Q (?:\\d+(?:\\.\\d+)?) |"
                                                      "R(?:900|1800)|P(?:%1|[0-9A-Z]+)\x03|A|H)$")
                                           .arg(n));
        const QList<QByteArray> lines = testing_support::ReadAll(gp).split('\n');
        int checked = 0;
        for (QByteArray line : lines) {
            if (line.isEmpty()) continue;
            ASSERT_TRUE(line.endsWith('\r'));
            line.chop(1);
            EXPECT_TRUE(table.match(QString::fromLatin1(line)).hasMatch()) << line.toStdString();
            ++checked;
        }
        EXPECT_GT(checked, 100);
    }

    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    kz_sheet_test::ExpectHp2xxRenders(gl, tp.file("sheet.png"));
}

// Drawings placed against the sheet's edges on the preview (the top, the
// left, the lower right corner): the preview shows the whole A3 sheet while
// the plotter reaches only "SC0,3960,0,2680" from the margins, so each frame
// is moved in to a character cell (at 1/50 the 12 drawing units its joint
// marks stand past it) inside that area and every pen point of
// the plot lies in it, by our reading of the file and by hp2xx's coordinate
// range (plotter units of 0.025 mm: 15840 x 10720). Before, the drawings
// were plotted past the top and left of the area.
TEST_F(LayoutWindow, FramesAgainstTheSheetsEdgesArePlottedInsideThePlotArea) {
    platform::ScriptedMsgBoxes boxes;
    choose(2, 1);  // 土台伏図 1/50, its top 2 units below the sheet's top
    form->Picture3_MouseDown(1, 0, 200, 62 + PickPointList.y[1]);
    choose(3, 2);  // 柱伏１Ｆ 1/100 against the sheet's left edge
    form->Picture3_MouseDown(1, 0, 131, 300);
    choose(8, 2, 1);  // 小屋１Ｆ 1/100 縦方向 in the lower right corner
    form->Picture3_MouseDown(1, 0, 549 - PickPointList.x[2], 354);
    for (int r : {2, 3, 8}) ASSERT_EQ(SheetLayoutTable(r, 6), 1) << r;
    // On the preview: inside the area (140..536, 82..350) at least a cell (3) from its edges.
    for (int r : {2, 3, 8}) {
        SCOPED_TRACE(r);
        const KzFrame f = KzPlacedFrame(r, 3);
        EXPECT_GE(SheetLayoutTable(r, 1), 143);
        EXPECT_LE(SheetLayoutTable(r, 1) + f.w, 533);
        EXPECT_GE(SheetLayoutTable(r, 2), 85);
        EXPECT_LE(SheetLayoutTable(r, 2) + f.h, 347);
    }
    EXPECT_EQ(SheetLayoutTable(2, 1), 200);  // moved only where it passed
    EXPECT_EQ(SheetLayoutTable(3, 2), 300 - KzPlacedFrame(3, 3).h);
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    const QString gl = tp.file("PLOTOUT.GL");
    const QStringList lines = kz_sheet_test::Lines(gl);
    ASSERT_GT(lines.size(), 5);
    ASSERT_EQ(lines.at(2), QStringLiteral("SC0,3960,0,2680;"));
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    int points = 0, outside = 0;
    QPoint lo(99999, 99999), hi(-99999, -99999);
    for (const QString& line : lines) {
        for (const QString& command : line.split(u';')) {
            const QString c = command.trimmed();
            const bool arc = c.startsWith(QStringLiteral("AA"));
            if (!(c.startsWith(QStringLiteral("PU")) || c.startsWith(QStringLiteral("PD")) || arc)) continue;
            QList<int> v;
            for (auto m = number.globalMatch(c); m.hasNext();) v << m.next().captured().toInt();
            const int pairs = arc ? std::min<int>(1, int(v.size() / 2)) : int(v.size() / 2);
            for (int k = 0; k < pairs; ++k) {
                const QPoint p(v[2 * k], v[2 * k + 1]);
                ++points;
                lo = QPoint(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()));
                hi = QPoint(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()));
                if (p.x() < 0 || p.x() > 3960 || p.y() < 0 || p.y() > 2680) ++outside;
            }
        }
    }
    EXPECT_GT(points, 100);
    EXPECT_EQ(outside, 0) << "pen points from (" << lo.x() << ", " << lo.y() << ") to (" << hi.x() << ", " << hi.y()
                          << ")";
    // hp2xx reads the file and gives the range of what it drew.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) << "hp2xx is missing (scripts/setup.sh installs it)";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-m", "png", "-d", "50", "-f", tp.file("edges.png"), gl});
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString said = QString::fromLatin1(p.readAll());
    const QRegularExpressionMatch range =
        QRegularExpression(QStringLiteral("Coordinate range: \\((-?\\d+), (-?\\d+)\\) \\.\\.\\. \\((-?\\d+), (-?\\d+)\\)"))
            .match(said);
    ASSERT_TRUE(range.hasMatch()) << said.right(400).toStdString();
    EXPECT_GE(range.captured(1).toInt(), 0);
    EXPECT_GE(range.captured(2).toInt(), 0);
    EXPECT_LE(range.captured(3).toInt(), 15840);
    EXPECT_LE(range.captured(4).toInt(), 10720);
    if (qEnvironmentVariableIsSet("TLV_KEEP")) { QFile::remove("/tmp/kz_edges.png"); QFile::remove("/tmp/kz_edges.gl"); QFile::copy(tp.file("edges.png"), QStringLiteral("/tmp/kz_edges.png")); QFile::copy(gl, QStringLiteral("/tmp/kz_edges.gl")); }
}

TEST_F(LayoutWindow, ARunLeftAfterAnErrorGivesTheWindowBackAndSendsNothing) {
    platform::ScriptedMsgBoxes boxes;
    choose(3, 2);
    form->Picture3_MouseDown(1, 0, 200, 200);
    // The placed sheet's row now holds a scale code outside the table: error
    // 9 in the column body's slot transform.
    SheetLayoutTable(3, 7) = 9;
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    EXPECT_EQ(errors, QList<int>({base::err::Subscript}));
    EXPECT_EQ(boxes.shown().size(), 1);  // the question only: nothing sent
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(platform::IsBusy());
    EXPECT_EQ(StructToolCode.code, 3);
}

// The sill drawing grown past its table (as a file from elsewhere might be):
// its records run to 55, the last one holding three lines at indexes past
// 1000. The run plots what fits, the very plot of the file as it was, and
// says once what it left out.
TEST_F(LayoutWindow, ASillDrawingPastItsTablePlotsWhatFitsAndSaysWhatWasLeftOut) {
    platform::ScriptedMsgBoxes boxes;
    choose(2, 2);  // 土台伏図 1/100
    form->Picture3_MouseDown(1, 0, 145, 180);
    ASSERT_EQ(SheetLayoutTable(2, 6), 1);
    const QString gl = tp.file("PLOTOUT.GL");
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    const QByteArray before = testing_support::ReadAll(gl);
    ASSERT_FALSE(before.isEmpty());
    const qsizetype shownBefore = boxes.shown().size();

    QByteArray k2 = testing_support::ReadAll(tp.dataPath() + "SAMPLE.K2");
    ASSERT_LT(k2.size(), 56 * 256);
    k2.resize(56 * 256, '\0');
    k2[0] = char(55);
    k2[1] = 0;
    for (int e = 0; e < 3; ++e) {
        const int o = 55 * 256 + 12 * e;
        k2[o + 2] = char(10 * (e + 1));  // y1
        k2[o + 4] = char(100);           // x2
        k2[o + 8] = char(17);            // a line
    }
    testing_support::WriteAll(tp.dataPath() + "SAMPLE.K2", k2);
    QFile::remove(gl);
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.first();
    EXPECT_EQ(testing_support::ReadAll(gl), before);
    QStringList said;
    for (qsizetype i = shownBefore; i < boxes.shown().size(); ++i) said << boxes.shown()[i].text;
    EXPECT_EQ(said.count(QStringLiteral("図面の要素が作図できる数を超えたため、次の 3 個を省略しました。\n土台伏図 3 個")), 1)
        << said.join(u'|').toStdString();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(platform::IsBusy());
}

namespace {

// A pseudo-terminal standing in for a plotter on serial port `n`: what the
// program sends is read off its other end as it comes.
class PlotterOnPty {
public:
    explicit PlotterOnPty(int n) : var_(QStringLiteral("TLV_COM%1").arg(n).toLatin1()) {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        qputenv(var_.constData(), name);
        reader_ = std::thread([this] {
            char buf[4096];
            while (!stop_) {
                const ssize_t got = read(master_, buf, sizeof buf);
                if (got > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    bytes_.append(buf, got);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        });
    }
    ~PlotterOnPty() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        qunsetenv(var_.constData());
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    bool ok() const { return master_ >= 0; }
    QByteArray received() {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }

private:
    QByteArray var_;
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::mutex mutex_;
    QByteArray bytes_;
};

}  // namespace

// The structural program started first on a program folder without any
// settings file: it creates the file empty, the layout window shows this
// program's own presets, and 作図開始 sends the sheet to the plotter those
// presets choose (HP-GL on COM1, 2400 baud), with no error box. A run that
// fails later reports its error and gives the prompt line back.
TEST(LayoutWindowFirstRun, APlotOnAFreshProgramFolderGoesToThePresetPlotter) {
    testing_support::TempProgramFolder tp;
    ASSERT_FALSE(QFile::exists(tp.file("Muprset.isu")));
    PlotterOnPty plotter(1);
    ASSERT_TRUE(plotter.ok());
    QStringList started;
    platform::SetStartHook([&](const QString& p, const QStringList&) {
        started << p;
        return true;
    });
    base::SetReporter(shared::ErrDspKReporter());
    platform::ScriptedMsgBoxes boxes;
    std::unique_ptr<MDIKForm> main(KozoMain({}));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(QFile::exists(tp.file("Muprset.isu")));
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("SAMPLE");
    kz_sheet_test::WriteProjectFiles(tp.dataPath(), ProjectCode, QStringLiteral("structure/tests/fixtures/"),
                                     {"M1", "M2", "K2", "K3", "K4"});
    OpenLayoutWindow(90);
    ForkPlot* form = PlotWindow();
    ASSERT_NE(form, nullptr);
    const QStringList labels = {form->Label1[0]->text(), form->Label1[1]->text(), form->Label1[2]->text(),
                                form->Label1[3]->text(), form->Label1[4]->text()};
    EXPECT_EQ(labels, QStringList({"HP-GL", QStringLiteral("原点 左下端"), QStringLiteral("ﾎﾟｰﾄ COM1"),
                                   QStringLiteral("用紙  A1"), QStringLiteral("0.1mmｽﾃｯﾌﾟ")}));
    EXPECT_EQ(PlotCommandSet.commandSet, 2);
    EXPECT_EQ(PlotCommandSet.paper, 1);
    EXPECT_EQ(PlotCommandSet.origin, 2);
    form->Combo1[1]->setCurrentIndex(1);
    form->Combo1[0]->setCurrentIndex(0);
    form->Combo2->setCurrentIndex(2);  // 柱伏１Ｆ
    form->Combo2_Click();
    form->Picture3_MouseDown(1, 0, 200, 200);
    ASSERT_EQ(SheetLayoutTable(3, 6), 1);
    main->SetPrompt(QStringLiteral("before"));
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1);  // the question only
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("作図開始確認"));
    EXPECT_TRUE(started.isEmpty());
    // The serial line the structural dialog shows for an empty file.
    EXPECT_EQ(form->MSComm1.CommPort(), 1);
    EXPECT_EQ(form->MSComm1.Settings(), QStringLiteral("2400,N,8,1"));
    EXPECT_EQ(form->MSComm1.Handshaking(), 0);
    EXPECT_TRUE(plotter.received().startsWith("DF;"));
    // Sent: both files are gone.
    EXPECT_FALSE(QFile::exists(tp.file("PLOTOUT.GL")));
    EXPECT_FALSE(QFile::exists(tp.file("PLOTOUT.TXT")));
    // The plot is out: no notice of it stays in the prompt line (the start
    // step has no prompt of its own).
    EXPECT_EQ(main->Prompt(), QString());

    // The placed sheet's row now holds a scale code outside the table: the
    // error is reported with its text, and the prompt line is what it was.
    SheetLayoutTable(3, 7) = 9;
    main->SetPrompt(QStringLiteral("before"));
    boxes.answer(MsgResult::Yes);
    form->Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].title, QStringLiteral("エラー確認"));
    EXPECT_FALSE(boxes.shown()[2].text.startsWith(QStringLiteral("\r\n"))) << boxes.shown()[2].text.toStdString();
    EXPECT_EQ(main->Prompt(), QStringLiteral("before"));
    EXPECT_TRUE(started.isEmpty());

    kz_sheet_test::CloseLayoutWindow();
    main.reset();
    platform::SetStartHook({});
    base::SetReporter({});
}

TEST_F(LayoutWindow, SheetPreviewBoxesNamesAndGrid) {
    SheetLayoutTable(3, 4) = 100;
    SheetLayoutTable(3, 5) = 60;
    SheetLayoutTable(3, 6) = 1;
    struct Case { int scale, orientation; double x2, y2; };
    for (const Case c : {Case{2, 1, 250, 140}, Case{4, 1, 200, 110}, Case{2, 2, 210, 180}}) {
        SheetLayoutTable(3, 1) = 150;
        SheetLayoutTable(3, 2) = 80;
        SheetLayoutTable(3, 3) = int16_t(c.orientation);
        SheetLayoutTable(3, 7) = int16_t(c.scale);
        platform::Canvas::Recorder rec(form->canvas());
        KzSheetDsp();
        std::vector<platform::CanvasCall> boxes, dots;
        QString name;
        for (const auto& call : rec.calls()) {
            if (call.op == "BoxF") boxes.push_back(call);
            if (call.op == "Print") name = call.text;
            if (call.op == "Line" && call.drawStyle == platform::draw_style::Dot) dots.push_back(call);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].args, (std::vector<double>{150, 80, c.x2, c.y2}));
        EXPECT_EQ(name, QStringLiteral("柱伏１Ｆ"));
        EXPECT_EQ(dots.size(), 4u);
    }
    EXPECT_EQ(form->Combo2->itemText(2), QString());  // placed: not offered
}

TEST_F(LayoutWindow, TheMainWindowsOutputCommandOpensAndEndsIt) {
    form->closeConfirmed = true;
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(PlotWindow(), nullptr);
    StructDrawState = 99;
    Hooks() = StructHooks{};
    InstallOutput();
    std::unique_ptr<MDIKForm> main(KozoMain({tp.dataPath() + "SAMPLE"}));
    ASSERT_TRUE(main);
    main->Pmenu11_Click();
    ForkPlot* w = PlotWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(StructDrawState, 90);
    EXPECT_FALSE(main->ButtonPanelShown());
    EXPECT_FALSE(main->Pmenu1->isEnabled());
    EXPECT_EQ(w->Combo2->itemText(1), QStringLiteral("土台伏図"));
    EXPECT_EQ(w->Command1->text(), QStringLiteral("作図開始"));
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(MsgResult::No);
        w->Command2_Click();
        EXPECT_EQ(PlotWindow(), w);
        boxes.answer(MsgResult::Yes);
        w->Command2_Click();
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("作図を終了してよろしいですか？"));
        EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("用紙に印刷"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PlotWindow(), nullptr);
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(main->ButtonPanelShown());
    EXPECT_TRUE(main->Pmenu1->isEnabled());
    // The conversion entry opens the same window in conversion mode.
    main->Pmenu21_Click();
    ASSERT_NE(PlotWindow(), nullptr);
    EXPECT_EQ(PlotWindow()->Command1->text(), QStringLiteral("変換開始"));
    EXPECT_TRUE(PlotWindow()->Combo1[0]->isHidden());
    // Closing the main window: the layout window asks; No keeps both.
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(MsgResult::No);
        EXPECT_FALSE(main->close());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("終了してよろしいですか？"));
        EXPECT_NE(PlotWindow(), nullptr);
        EXPECT_EQ(StructDrawState, 91);
    }
    Hooks() = StructHooks{};
}
