// The new-user house's drawings placed on one A1 sheet at 1/100 and plotted
// through the real renderers: the file parses in hp2xx, and its frame, pen,
// sizes and a few coordinates agree with the values worked by hand.
#include "base/testing/test_support.h"
#include "design/output/form_plot.h"
#include "design/output/install.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/sys_start.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/env_settings.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <cmath>

namespace design {
namespace {

class NewUserSheet : public ::testing::Test {
protected:
    void SetUp() override { Open(QStringLiteral("HOUSE1"), QStringLiteral("A1")); }
    // A hand-entered house copied into the data folder (HOUSE1 the new-user
    // house, HOUSE2 the L-shaped one) and the plot window opened for HP-GL
    // on the given paper, the plot program standing by.
    void Open(const QString& code, const QString& paper) {
        ResetStartState();
        ShapePlanTables();
        ASSERT_TRUE(code == QStringLiteral("HOUSE2") ? testing_support::CopyLShapedHouse(tmp.dataPath())
                                                     : testing_support::CopyNewUserHouse(tmp.dataPath()));
        FolderList(1) = tmp.dataPath();
        ProjectCode = code;
        platform::SetStartHook([](const QString&, const QStringList&) { return true; });
        testing_support::WriteAll(tmp.file(QStringLiteral("Qplot")), "#!/bin/sh\n");
        QFile::setPermissions(tmp.file(QStringLiteral("Qplot")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        shared::EnvSettings env;
        env[4] = QStringLiteral("LPT1");
        env[5] = QStringLiteral("HP-GL");
        env[6] = QStringLiteral("左下端");
        env[7] = QStringLiteral("0.1");
        env[8] = paper;
        shared::WriteEnvSettings(env);
        RegisterOutput();
        EditMode = 90;
        form = qobject_cast<FormPlot*>(LoadWindow(QStringLiteral("FormPlot")));
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        PlotFamilies() = {};
        platform::SetStartHook({});
        ClearWindows();
        Hooks() = ShellHooks{};
        SheetLayoutTable.clear();
    }
    void place(int slot, double x, double y) {  // orientation as drawn, 1/100
        form->Combo1[0]->setCurrentIndex(0);
        form->Combo1[1]->setCurrentIndex(1);
        form->Combo2->setCurrentIndex(slot - 1);
        form->Combo2_Click();
        form->Picture3_MouseMove(0, 0, x, y);
        form->Picture3_MouseDown(1, 0, x, y);
    }
    testing_support::TempProgramFolder tmp;
    FormPlot* form = nullptr;
};

// Slots placed by a click on the preview; the click is the frame's bottom-left corner.
struct Placement {
    int slot;
    double x, y;
};
const Placement Placed[] = {{1, 175, 120}, {2, 260, 120}, {6, 340, 110},  {7, 400, 110},
                            {8, 450, 110}, {9, 510, 110}, {10, 200, 200}, {11, 280, 200},
                            {12, 320, 200}, {13, 360, 200}, {14, 460, 200}, {17, 220, 290}};

QStringList Lines(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// The diagonals of a column's cross: a pen-up to one corner followed by a
// draw through the opposite corner; the centres of all such crosses.
QList<QPoint> CrossCentres(const QStringList& lines) {
    static const QRegularExpression draw(QStringLiteral(R"(^PD\s*(-?\d+) , (-?\d+) ,\s*(-?\d+) , (-?\d+) ;$)"));
    QList<QPoint> centres;
    for (const QString& l : lines) {
        const QRegularExpressionMatch m = draw.match(l);
        if (!m.hasMatch()) continue;
        const int x1 = m.captured(1).toInt(), y1 = m.captured(2).toInt();
        const int x2 = m.captured(3).toInt(), y2 = m.captured(4).toInt();
        if (x1 != x2 && std::abs(x2 - x1) == std::abs(y2 - y1)) centres << QPoint((x1 + x2) / 2, (y1 + y2) / 2);
    }
    return centres;
}

TEST_F(NewUserSheet, A1SheetAtOneHundredth) {
    Hooks().StdOutInit();
    // Frame sizes at 1/100, worked from the stored extents (module 1820):
    // plan 1F 3840 x 4320 -> 72.8, 81.9 mm; plan 2F 1920 x 2880 -> 36.4, 54.6;
    // perspective 10098 x 4100 / 48 -> 210.4, 85.4; site 6720 x (5520) / 48 -> 140, 115.
    const int sizes[][3] = {{1, 73, 82}, {2, 36, 55}, {14, 210, 85}, {17, 140, 115}};
    for (const auto& z : sizes) {
        EXPECT_EQ(SheetLayoutTable(z[0], 4), z[1]) << z[0];
        EXPECT_EQ(SheetLayoutTable(z[0], 5), z[2]) << z[0];
    }
    platform::ScriptedMsgBoxes boxes;
    for (const Placement& p : Placed) {
        place(p.slot, p.x, p.y);
        ASSERT_EQ(SheetLayoutTable(p.slot, 6), 1) << p.slot;
    }
    boxes.answer(platform::MsgResult::Yes);
    form->Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1) << qPrintable(boxes.shown().last().text);

    const QString gl = tmp.file(QStringLiteral("PLOTOUT.GL"));
    const QStringList lines = Lines(testing_support::ReadAll(gl));
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"DF;", "IP0,0,32480,22640;", "SC0,8120,0,5660;", "PA;", "SP1;"}));
    EXPECT_EQ(lines.last(), QStringLiteral("PU0,0;SP0;PG;"));
    // One pen: every selection is pen 1, and pen 0 only in the end line.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("SP")) && !lines[i].startsWith(QStringLiteral("LB")))
            EXPECT_TRUE(lines[i] == QStringLiteral("SP1;") || i == lines.size() - 1) << i << qPrintable(lines[i]);

    // The site plan's length figures and area: a lot of 12740 by 9100 mm,
    // 12.74 x 9.10 = 115.934, shown as 115.93 with its scale.
    const QChar etx(3);
    for (const QString& label : {QStringLiteral("LB 12740 "), QStringLiteral("LB 9100 "), QStringLiteral("LB 1/100"),
                                 QStringLiteral("LB  115.93 ")})
        EXPECT_TRUE(lines.contains(label + etx)) << qPrintable(label);

    // Every plain column of floors 1 and 2 (kind 3, centred on its start point,
    // fields 6 and 7 zero as the
    // as the plan input stores them) stands as a cross at its place on the sheet:
    // X = (x - x0) / 10 * k + xoff, Y = yoff - (y - y0) / 10 * k, with
    // k = 1820 / 2000 * 4.16667 / 2 and the offsets of the placement point.
    const QList<QPoint> crosses = CrossCentres(lines);
    const double k = 1820 / 2000.0 * 4.16667 * 1 / 2;
    for (int f = 1; f <= 2; ++f) {
        const double xoff = std::nearbyint((SheetLayoutTable(f, 1) - 136) / 0.4994 * 10);
        const double yoff = std::nearbyint((355 - 6 - SheetLayoutTable(f, 2)) / 0.4994 * 10);
        int columns = 0;
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            if (PlanElementTable(5, f, e) % 100 != 3) continue;
            ++columns;
            EXPECT_EQ(PlanElementTable(6, f, e), 0);
            EXPECT_EQ(PlanElementTable(7, f, e), 0);
            const double cx = PlanElementTable(1, f, e), cy = PlanElementTable(2, f, e);  // the centre
            const QPoint at(int(std::lround((cx - SheetLayoutTable(f, 9)) / 10 * k + xoff)),
                            int(std::lround(yoff - (cy - SheetLayoutTable(f, 11)) / 10 * k)));
            bool found = false;
            for (const QPoint& c : crosses) found |= (c - at).manhattanLength() <= 2;
            EXPECT_TRUE(found) << "floor " << f << " column " << e << " at " << at.x() << "," << at.y();
        }
        EXPECT_GT(columns, 3) << f;
    }

    // The walls of floor 1 were drawn through from corner to corner and the
    // windows and doors placed on them; on paper a wall stops at each opening.
    // The sliding window (-640, 1350)-(320, 1350) in the wall (-1120, 1350)-
    // (800, 1350): no line of the wall band (faces at 2.769 canvas units
    // either side, finish lines 1.2 inside them) runs on past both of its ends,
    // and none of the wall's stud marks (6 plotter units across the wall)
    // stands in it. The window's own lines stay within its ends.
    {
        static const QRegularExpression draw(QStringLiteral(R"(^PD\s*(-?\d+) , (-?\d+) ,\s*(-?\d+) , (-?\d+) ;$)"));
        const double xoff = std::nearbyint((SheetLayoutTable(1, 1) - 136) / 0.4994 * 10);
        const double yoff = std::nearbyint((355 - 6 - SheetLayoutTable(1, 2)) / 0.4994 * 10);
        const auto X = [&](double x) { return (x - SheetLayoutTable(1, 9)) / 10 * k + xoff; };
        const double Y = yoff - (1350 - SheetLayoutTable(1, 11)) / 10 * k;
        const double band = 2.769 * k + 1;
        const double wx1 = X(-640), wx2 = X(320);
        int windowLines = 0;
        for (const QString& l : lines) {
            const QRegularExpressionMatch m = draw.match(l);
            if (!m.hasMatch()) continue;
            const int x1 = m.captured(1).toInt(), y1 = m.captured(2).toInt();
            const int x2 = m.captured(3).toInt(), y2 = m.captured(4).toInt();
            if (std::abs(y1 - Y) > band || std::abs(y2 - Y) > band) continue;
            if (y1 == y2 && std::min(x1, x2) > wx1 && std::max(x1, x2) < wx2) ++windowLines;
            EXPECT_FALSE(y1 == y2 && std::min(x1, x2) < wx1 - 3 && std::max(x1, x2) > wx2 + 3) << qPrintable(l);
            const int across = std::abs(y2 - y1);
            EXPECT_FALSE(x1 == x2 && x1 > wx1 + 3 && x1 < wx2 - 3 && across >= 5 && across <= 8) << qPrintable(l);
        }
        EXPECT_GE(windowLines, 6);  // two panels and two face lines
    }

    // hp2xx reads the whole file and draws the sheet.
    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    const QString png = tmp.file(QStringLiteral("sheet.png"));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-m", "png", "-d", "50", "-f", png, gl});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(p.readAllStandardError().contains("rror")) << "hp2xx complained";
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
}

// The L-shaped house (project HOUSE2) on an A3 sheet at 1/100.
class LShapedSheet : public NewUserSheet {
protected:
    void SetUp() override { Open(QStringLiteral("HOUSE2"), QStringLiteral("A3")); }
};

// The pen points of a plot file, in the order written, each with the number
// of the floor pass it belongs to (floor passes end with "SP1;"; 0 before the
// first). The header and the closing line are not counted.
struct PenPoint {
    int pass;
    QPoint at;
};
QList<PenPoint> PenPoints(const QStringList& lines) {
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    QList<PenPoint> points;
    int pass = 0;
    for (int i = 5; i < lines.size() - 1; ++i) {
        if (lines[i] == QStringLiteral("SP1;")) ++pass;
        for (const QString& command : lines[i].split(u';')) {
            const QString c = command.trimmed();
            if (!(c.startsWith(QStringLiteral("PU")) || c.startsWith(QStringLiteral("PD")) ||
                  c.startsWith(QStringLiteral("AA"))))
                continue;
            QList<int> v;
            for (auto m = number.globalMatch(c); m.hasNext();) v << m.next().captured().toInt();
            const int pairs = c.startsWith(QStringLiteral("AA")) ? std::min<int>(1, v.size() / 2) : v.size() / 2;
            for (int k = 0; k < pairs; ++k) points << PenPoint{pass, QPoint(v[2 * k], v[2 * k + 1])};
        }
    }
    return points;
}

// Both floors placed with their frames a few millimetres below the top of
// the A3 sheet on the preview, the elevation near its bottom: the frames are
// kept inside the plotter's area (which leaves a 22 mm strip at the top of the
// sheet and 14 mm at the right), so every pen point lies inside the plot area
// ("SC0,3960,0,2680") and each floor's points inside its frame on paper,
// give or take one character cell (3 mm) for the texts and wall faces that
// stand past the stored extents. Before, 431 points of floor 1 lay above
// the plot area.
TEST_F(LShapedSheet, FramesNearTheSheetsEdgesArePlottedInsideThePlotArea) {
    Hooks().StdOutInit();
    platform::ScriptedMsgBoxes boxes;
    place(1, 150, 68 + SheetLayoutTable(1, 5));
    place(2, 300, 68 + SheetLayoutTable(2, 5));
    place(6, 540 - SheetLayoutTable(6, 4), 350);
    for (int slot : {1, 2, 6}) ASSERT_EQ(SheetLayoutTable(slot, 6), 1) << slot;
    // Moved in on the preview: below the strip the plotter cannot reach.
    EXPECT_GE(SheetLayoutTable(1, 2), 350 - 268 + 3);
    EXPECT_GE(SheetLayoutTable(2, 2), 350 - 268 + 3);
    EXPECT_LE(SheetLayoutTable(6, 1) + SheetLayoutTable(6, 4), 140 + 396 - 3);
    boxes.answer(platform::MsgResult::Yes);
    form->Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1) << qPrintable(boxes.shown().last().text);
    const QStringList lines = Lines(testing_support::ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL"))));
    ASSERT_EQ(lines.at(2), QStringLiteral("SC0,3960,0,2680;"));
    const QList<PenPoint> points = PenPoints(lines);
    ASSERT_GT(points.size(), 1000);
    // Frames on paper (0.1 mm, y up) from the placement, at 1/100.
    const auto frame = [](int slot) {
        const int x0 = (SheetLayoutTable(slot, 1) - 140) * 10, y0 = (350 - SheetLayoutTable(slot, 2)) * 10;
        return QRect(QPoint(x0, y0 - SheetLayoutTable(slot, 5) * 10), QPoint(x0 + SheetLayoutTable(slot, 4) * 10, y0));
    };
    int outsideArea = 0, outsideFrame = 0;
    for (const PenPoint& p : points) {
        if (p.at.x() < 0 || p.at.x() > 3960 || p.at.y() < 0 || p.at.y() > 2680) ++outsideArea;
        if (p.pass == 0 && !frame(1).adjusted(-30, -30, 30, 30).contains(p.at)) ++outsideFrame;
        if (p.pass == 1 && !frame(2).adjusted(-30, -30, 30, 30).contains(p.at)) ++outsideFrame;
        if (p.pass >= 2 && !frame(6).adjusted(-30, -30, 30, 30).contains(p.at)) ++outsideFrame;
    }
    EXPECT_EQ(outsideArea, 0);
    EXPECT_EQ(outsideFrame, 0);
    // hp2xx reads the file whole.
    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-m", "png", "-d", "50", "-f", tmp.file(QStringLiteral("sheet.png")),
                                               tmp.file(QStringLiteral("PLOTOUT.GL"))});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    if (qEnvironmentVariableIsSet("TLV_KEEP")) QFile::copy(tmp.file(QStringLiteral("sheet.png")), QStringLiteral("/tmp/wui_sheet.png"));
}

// Frames on the preview as the sheet draws them.
QRect PreviewRect(int slot) {
    const FrameSize f = PreviewFrame(slot, PlotCommandSet.paper);
    return QRect(SheetLayoutTable(slot, 1), SheetLayoutTable(slot, 2), f.w, f.h);
}
bool Cover(const QRect& a, const QRect& b) {
    return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && a.y() < b.y() + b.height() &&
           b.y() < a.y() + a.height();
}

// The first floor dropped just above the second floor's frame with its own
// top past the plot area: moved in, it would come down over the frame below.
// It goes where it covers no frame, inside the area, and nothing is said.
// Before, it was moved straight down, over the second floor's frame.
TEST_F(LShapedSheet, AFrameMovedIntoThePlotAreaCoversNoOtherFrame) {
    Hooks().StdOutInit();
    platform::ScriptedMsgBoxes boxes;
    place(2, 250, 190);
    const QRect second = PreviewRect(2);
    ASSERT_LT(second.y() - 2 - SheetLayoutTable(1, 5), 85) << "the first floor must pass the area's top";
    place(1, 250, second.y() - 2);
    ASSERT_EQ(SheetLayoutTable(1, 6), 1);
    const QRect first = PreviewRect(1);
    EXPECT_EQ(PreviewRect(2), second);  // the frame placed before stays
    EXPECT_FALSE(Cover(first, second)) << first.x() << "," << first.y() << " " << first.width() << "x"
                                       << first.height();
    // Inside the plot area (140..536, 82..350), a cell from its edges.
    EXPECT_GE(first.left(), 143);
    EXPECT_GE(first.top(), 85);
    EXPECT_LE(first.x() + first.width(), 533);
    EXPECT_LE(first.y() + first.height(), 347);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// No room: a drawing fills the area below the top strip, so the first floor,
// moved in, must come over it. It is moved in all the same, and the user is
// told. Before, nothing was said.
TEST_F(LShapedSheet, AFrameMovedOverAnotherForWantOfRoomIsSaid) {
    Hooks().StdOutInit();
    // The layout plan's row standing for a drawing that fills the area's
    // lower part: 388 x 190 at 1/100 from (143, 150).
    const int16_t row[] = {0, 143, 150, 1, 388, 190, 1, 2, 1};
    for (int f = 1; f <= 8; ++f) SheetLayoutTable(18, f) = row[f];
    ASSERT_GT(85 + SheetLayoutTable(1, 5), 150);
    platform::ScriptedMsgBoxes boxes;
    place(1, 250, 100);
    ASSERT_EQ(SheetLayoutTable(1, 6), 1);
    EXPECT_GE(SheetLayoutTable(1, 2), 85);  // in the area all the same
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("図面配置"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("図面をプロッタの作図範囲の内側へ移動しましたが、空いた場所がないため"
                                                    "他の図面と重なっています。\n配置を確認して下さい。"));
    EXPECT_EQ(boxes.shown()[0].icon, platform::MsgIcon::Exclamation);
    // A frame placed inside the area over another is the user's choice: nothing moves, nothing is said.
    platform::ScriptedMsgBoxes quiet;
    place(2, 300, 300);
    EXPECT_EQ(SheetLayoutTable(2, 1), 300);
    EXPECT_TRUE(quiet.shown().isEmpty());
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// A generated one-storey house whose entrance door on the north wall opens
// outward: its leaf is drawn up to 0.9 m past the wall, which is the top of
// the drawing's stored box. Dropped at the plot area's top-left corner on an
// A3 sheet at 1/100, as drawn and turned, the floor is kept in the plotter's
// area with its leaf: every pen point lies inside "SC0,3960,0,2680". Before,
// the box alone was kept inside and the leaf was plotted above the area
// (turned: left of it).
class OutwardDoorSheet : public NewUserSheet {
protected:
    void SetUp() override {
        NewUserSheet::SetUp();
        QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/matrix_through.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const projgen::House house = projgen::ParseHouse(QString::fromUtf8(f.readAll()));
        projgen::WriteHouse(house, tmp.dataPath());
        ProjectCode = house.code;
        // Saved once, as the user saves a plan: the header gets its box.
        DrawingKind = 0;
        ZumenLoad();
        ModuleSize = ProjectSettings(10);
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        shared::EnvSettings env = shared::ReadEnvSettings();
        env[8] = QStringLiteral("A3");
        shared::WriteEnvSettings(env);
        ClearWindows();
        RegisterOutput();
        form = qobject_cast<FormPlot*>(LoadWindow(QStringLiteral("FormPlot")));
        ASSERT_NE(form, nullptr);
    }
};

class OutwardDoorSheetTurned : public OutwardDoorSheet, public ::testing::WithParamInterface<int> {};

TEST_P(OutwardDoorSheetTurned, TheLeafOfADoorOpeningOutwardIsPlottedInsideThePlotArea) {
    const int o = GetParam();
    {
        Hooks().StdOutInit();
        ASSERT_EQ(SheetLayoutTable(1, 8), 1);
        const int h = o == 1 ? SheetLayoutTable(1, 5) : SheetLayoutTable(1, 4);
        // One unit inside the plot area's top-left corner (140, 82).
        form->Combo1[0]->setCurrentIndex(o - 1);
        form->Combo1[1]->setCurrentIndex(1);
        form->Combo2->setCurrentIndex(0);
        form->Combo2_Click();
        form->Picture3_MouseMove(0, 0, 141, 83 + h);
        form->Picture3_MouseDown(1, 0, 141, 83 + h);
        ASSERT_EQ(SheetLayoutTable(1, 6), 1);
        ASSERT_EQ(SheetLayoutTable(1, 3), o);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::Yes);
        form->Command1_Click();
        const QStringList lines = Lines(testing_support::ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL"))));
        ASSERT_EQ(lines.at(2), QStringLiteral("SC0,3960,0,2680;"));
        const QList<PenPoint> points = PenPoints(lines);
        ASSERT_GT(points.size(), 50);
        // The frame on paper (0.1 mm, y up) from the placement.
        const int x0 = (SheetLayoutTable(1, 1) - 140) * 10, y0 = (350 - SheetLayoutTable(1, 2)) * 10;
        int outsideArea = 0, pastTheBox = 0;
        for (const PenPoint& p : points) {
            if (p.at.x() < 0 || p.at.x() > 3960 || p.at.y() < 0 || p.at.y() > 2680) ++outsideArea;
            if (o == 1 ? p.at.y() > y0 + 60 : p.at.x() < x0 - 60) ++pastTheBox;
        }
        EXPECT_GT(pastTheBox, 0) << "the leaf is drawn past the wall's box";
        EXPECT_EQ(outsideArea, 0);
        // The box itself is still as near the corner as the leaf allows: the
        // leaf (0.9 m, 9 mm at 1/100) and one character cell.
        if (o == 1) EXPECT_LE(SheetLayoutTable(1, 2), 82 + 3 + 10);
        else EXPECT_LE(SheetLayoutTable(1, 1), 140 + 3 + 10);
        // hp2xx reads the file whole.
        if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
        const QString png = tmp.file(QStringLiteral("sheet.png"));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/hp2xx"), {"-m", "png", "-d", "50", "-f", png, tmp.file(QStringLiteral("PLOTOUT.GL"))});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0);
        if (qEnvironmentVariableIsSet("TLV_KEEP"))
            QFile::copy(png, QStringLiteral("/tmp/leaf_sheet_%1.png").arg(o));
    }
}
INSTANTIATE_TEST_SUITE_P(Orientations, OutwardDoorSheetTurned, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "AsDrawn" : "Turned"; });

}  // namespace
}  // namespace design
