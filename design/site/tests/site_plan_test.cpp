// The site plan end to end: opened from the main window's command, drawn by
// clicks on the plan window with the number dialogs answered, saved with the
// save command, compared with a hand-made file and read back by an
// independent reader; and the palette and the redraw.
#include "design/program.h"
#include "design/site/form_sikic.h"
#include "design/site/site_file.h"
#include "design/site/site_state.h"
#include "design/site/site_tools.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/zoom.h"
#include "design/dispatch/click_disp.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/testing/hex_fixture.h"
#include "design/testing/sakuz_click.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "shared/entry_dialogs.h"
#include "shared/file_names.h"
#include "shared/tests/hex_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace design {
namespace {

using platform::MsgResult;

QByteArray Fixture(const QString& path) { return testing::HexFixture(path); }

class SitePlanFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        EmptyPlanTables();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        main = std::make_unique<MDIHForm>();
        main->resize(1000, 760);
        InstallSubsystems();
        const QString data = tp.dataPath();
        testing::WriteSmallHouse(data);
        FolderList(1) = data;
        ProjectCode = QStringLiteral("PLN1");
        ModuleSize = 1820;
        EditMode = 99;
        SnapPitch = 6;  // no snapping: the clicks land where they are given
    }
    void TearDown() override {
        CloseConfirmed = 1;
        UnloadWindow(QStringLiteral("FormSikic"));
        UnloadWindow(QStringLiteral("FormSakuz"));
        main.reset();
        ClearInputProcs();
        ClearSakuzHooks();
        ClearWindows();
        Hooks() = ShellHooks{};
        base::SetReporter({});
        EditMode = 99;
        CloseConfirmed = 0;
        PickState = PickRecord{};
    }
    void Answer(std::initializer_list<const char*> values) {
        for (const char* v : values) {
            const QString value = QString::fromUtf8(v);
            dialogs.onShow([value](QDialog& d) {
                auto& e = dynamic_cast<shared::FormSuin&>(d);
                e.Text1->setText(value);
                e.Command1->click();
            });
        }
    }
    void ClickAt(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }
    void Open() {
        main->Fmenu8_Click();
        ASSERT_EQ(EditMode, 11);
        ASSERT_NE(SikicPalette(), nullptr);
        ASSERT_NE(SakuzWindow(), nullptr);
    }

    testing_support::TempProgramFolder tp;
    std::unique_ptr<MDIHForm> main;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMsgBoxes boxes;
    QList<int> errors;
};

TEST_F(SitePlanFiles, AQuadrilateralDrawnFixedMarkedSavedAndReopened) {
    Open();
    FormSikic* palette = SikicPalette();
    EXPECT_EQ(palette->Label1->text(), "0.00");
    EXPECT_EQ(PickState.pickStyle, 6);
    EXPECT_EQ(main->Prompt(), QString());
    SakuzWindow()->Picture3_MouseMove(0, 0, 100, 100);
    EXPECT_EQ(main->Prompt(), "◎隣地境界線の始点を指示して下さい。");

    // The corners, clockwise on the screen, closed on the first one.
    Answer({"3640", "2730", "3640", "2730"});
    for (auto [x, y] : {std::pair{100, 100}, {292, 100}, {292, 244}, {100, 244}, {100, 100}}) ClickAt(x, y);
    ASSERT_EQ(Site.SiteStatus(2), 4);
    EXPECT_TRUE(palette->Options->value(1));
    EXPECT_EQ(PickState.subCommand, 1);
    // One diagonal fixes the shape.
    Answer({"4550"});
    ClickAt(100, 100);
    ClickAt(292, 244);
    ASSERT_EQ(Site.SiteStatus(4), 1);
    EXPECT_EQ(palette->Label1->text(), "9.93");
    // A north mark pointing up.
    palette->Options->setValue(2, true);
    EXPECT_EQ(PickState.subCommand, 10);
    Answer({"90"});
    ClickAt(100, 300);
    ASSERT_EQ(Site.SiteStatus(12), 1);
    EXPECT_EQ(dialogs.pending(), 0);
    const float floorArea = FloorAreaTable(1);

    // Saved with the main window's command.
    boxes.answer(MsgResult::Yes);
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(errors.isEmpty());
    const QString m8 = tp.dataPath() + "PLN1.M8";
    QByteArray expect = Fixture("design/site/tests/fixtures/quadrilateral.M8.hex");
    // Words 9 and 10: the area of floor 1 of the loaded plan.
    const auto building = TwoWordDecimal(floorArea, true);
    expect[18] = char(building[0] & 0xff);
    expect[19] = char((building[0] >> 8) & 0xff);
    expect[20] = char(building[1] & 0xff);
    expect[21] = char((building[1] >> 8) & 0xff);
    EXPECT_EQ(testing_support::ReadAll(m8).toHex(' '), expect.toHex(' '));

    // An independent reader recomputes the area from the stored vertices.
    ASSERT_TRUE(QFile::exists("/usr/bin/python3")) << "python3 is missing (scripts/setup.sh installs it)";
    {
        QProcess proc;
        proc.start("/usr/bin/python3", {testing_support::SourceFile("design/site/tests/decode_site_plan.py"), m8});
        ASSERT_TRUE(proc.waitForFinished(30000));
        ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
        const QStringList lines = QString::fromUtf8(proc.readAllStandardOutput()).trimmed().split('\n');
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[1], "kinds 1 1 1 1 2 3 3 3 3 4");
        const double area = lines[3].mid(5).toDouble();
        EXPECT_NEAR(area, 9.93, 0.01);
        EXPECT_NEAR(area, Site.SiteValues(2), 0.01);
    }

    // Reopened: the same plan, fixed, in black.
    Open();
    EXPECT_EQ(Site.SiteStatus(2), 4);
    EXPECT_EQ(Site.SiteStatus(4), 1);
    EXPECT_EQ(Site.SiteStatus(12), 1);
    EXPECT_EQ(Site.SiteStatus(14), 1);
    EXPECT_EQ(Site.SiteVertexTable(1, 1), 4400);
    EXPECT_EQ(SikicPalette()->Label1->text(), "9.93");
    const platform::Canvas& c = SakuzWindow()->canvas();
    EXPECT_EQ(c.Point(540, 279), platform::QBColor(0));  // on side 1
    boxes.answer(MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
}

// A site of sides 10996 and 7283 mm fixed by a 13189 mm diagonal: its area is
// stored as the palette shows it, and opening and saving it unchanged again
// and again writes the very same file. The stored area used to lose a
// hundredth at the first reopen-and-save (80.09 became 80.08).
TEST_F(SitePlanFiles, ASiteReopenedAndSavedUnchangedKeepsEveryByte) {
    Open();
    Answer({"10996", "7283", "10996", "7283"});
    for (auto [x, y] : {std::pair{100, 100}, {292, 100}, {292, 244}, {100, 244}, {100, 100}}) ClickAt(x, y);
    ASSERT_EQ(Site.SiteStatus(2), 4);
    Answer({"13189"});
    ClickAt(100, 100);
    ClickAt(292, 244);
    ASSERT_EQ(Site.SiteStatus(4), 1);
    const QString shown = SikicPalette()->Label1->text();
    EXPECT_EQ(shown, "80.09");
    boxes.answer(MsgResult::Yes);
    main->Fmenu12_Click();
    ASSERT_EQ(EditMode, 99);
    const QString m8 = tp.dataPath() + "PLN1.M8";
    const QByteArray first = testing_support::ReadAll(m8);
    ASSERT_GE(first.size(), 512);
    const auto word = [](const QByteArray& b, int w) {
        return int(int16_t(uint8_t(b[2 * w]) | (uint8_t(b[2 * w + 1]) << 8)));
    };
    // Words 4 and 5: the computed area, whole part and hundredths.
    EXPECT_EQ(QString::asprintf("%d.%02d", word(first, 4), word(first, 5)), shown);

    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        Open();
        EXPECT_EQ(SikicPalette()->Label1->text(), shown);
        boxes.answer(MsgResult::Yes);
        main->Fmenu12_Click();
        ASSERT_EQ(EditMode, 99);
        EXPECT_EQ(testing_support::ReadAll(m8).toHex(' '), first.toHex(' '));
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SitePlanFiles, PaletteChoicesAndTheRedraw) {
    Open();
    FormSikic* p = SikicPalette();
    // "頂角入力" while the boundary tool is chosen changes nothing.
    p->Combo1->setCurrentIndex(1);
    p->Combo1_Click();
    EXPECT_EQ(PickState.subCommand, 0);
    p->Options->setValue(1, true);
    EXPECT_EQ(PickState.subCommand, 2);
    EXPECT_EQ(PickState.pickStyle, 0);
    p->Combo1->setCurrentIndex(0);
    p->Combo1_Click();
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_EQ(PickState.pickStyle, 1);
    PickState.pickStep = 1;
    p->Option1_Click(1);  // the same tool again keeps the pick step
    EXPECT_EQ(PickState.pickStep, 1);
    EXPECT_EQ(main->Prompt(), "◎分割線の終点を指示して下さい。");
    // A button runs its tool at once and clears the options.
    p->Command1[1]->click();
    EXPECT_EQ(boxes.shown().last().text, "※先に境界線を設定して下さい｡");
    EXPECT_EQ(p->Options->selected(), -1);
    EXPECT_EQ(PickState.subCommand, 4);
    // "建物取込" puts the outline of the loaded house on the site, silently.
    const auto shownBefore = boxes.shown().size();
    p->Command1[3]->click();
    EXPECT_EQ(boxes.shown().size(), shownBefore);
    EXPECT_GT(Site.SiteStatus(15), 4);
    // A click on the area box asks for the entered area; the tool stays.
    Answer({"150.5"});
    p->Label1_Click();
    EXPECT_EQ(p->Label1->text(), "150.50");
    EXPECT_EQ(Site.SiteValues(1), 150.5f);
    EXPECT_EQ(PickState.subCommand, 6);
    // Site delete rewrites the area box.
    boxes.answer(MsgResult::Yes);
    p->Command1[2]->click();
    EXPECT_EQ(p->Label1->text(), "0.00");

    // The redraw: a fixed boundary in black, a mark pointing straight up
    // with its bar of 60 units and its head, a building circle of radius 15.
    SiteTablesReDim();
    auto& S = Site.SiteStatus;
    S(1) = 40, S(2) = 3, S(4) = 1, S(8) = 1, S(12) = 1, S(15) = 2;
    const int pts[4][2] = {{1000, 1000}, {2000, 1000}, {1000, 2000}, {1000, 1000}};
    for (int k = 1; k <= 4; ++k) {
        Site.SiteVertexTable(1, k) = static_cast<int16_t>(pts[k - 1][0]);
        Site.SiteVertexTable(2, k) = static_cast<int16_t>(pts[k - 1][1]);
    }
    auto& N = Site.NorthMarkTable;
    N(1, 1) = 3000, N(2, 1) = 3000, N(5, 1) = 3000, N(6, 1) = 3450, N(4, 1) = 3000, N(3, 1) = 2550;
    auto& B = Site.SiteBuildingLines;
    B(1, 1) = 4000, B(2, 1) = 4000, B(3, 1) = 150, B(5, 1) = 2;
    B(1, 2) = 0, B(2, 2) = 0, B(3, 2) = 900, B(4, 2) = 900, B(5, 2) = 3;
    platform::Canvas& c = SakuzWindow()->canvas();
    platform::Canvas::Recorder rec(c);
    SikiReDsp();
    QStringList lines;
    for (const auto& call : rec.calls()) {
        if (call.op != "Line" && call.op != "Circle") continue;
        if (call.op == "Line" && call.drawStyle == platform::draw_style::Dot) continue;  // the grid
        QStringList a;
        for (double v : call.args) a << QString::number(v);
        lines << call.op + "(" + a.join(',') + ") c" + QString::number(call.color, 16);
    }
    const QString black = QString::number(platform::QBColor(0), 16);
    const QString yellow = QString::number(platform::QBColor(6), 16);
    EXPECT_EQ(lines, QStringList({
                         "Line(100,100,200,100) c" + black,
                         "Line(200,100,100,200) c" + black,
                         "Line(100,200,100,100) c" + black,
                         "Line(300,345,300,255) c" + black,
                         "Line(270,300,330,300) c" + black,
                         "Line(300,255,290,277.5) c" + black,  // 100 either side of the point halfway up
                         "Line(300,255,310,277.5) c" + black,
                         "Circle(400,400,15,1) c" + yellow,
                     }));
}

// A tool chosen on the palette shows its own prompt as soon as the pointer
// moves over the plan (an option at once), and keeps it as it moves; no press
// on the canvas is needed.
TEST_F(SitePlanFiles, TheChosenToolsPromptReplacesTheLastOne) {
    Open();
    FormSikic* p = SikicPalette();
    FormSakuz* form = SakuzWindow();
    p->Options->setValue(1, true);  // "敷地寸法入力" with "対角入力"
    form->Picture3_MouseMove(0, 0, 100, 100);
    ASSERT_EQ(main->Prompt(), "◎分割線の始点を指示して下さい。");
    struct Case {
        const char* choice;
        std::function<void()> choose;
        const char* prompt;
        bool atOnce;  // an option rewrites the prompt; the list and a button wait for the pointer
    };
    const Case cases[] = {
        {"頂角入力", [&] { p->Combo1->setCurrentIndex(1); emit p->Combo1->activated(1); }, "◎頂点の位置を指示して下さい。", false},
        {"対角入力", [&] { p->Combo1->setCurrentIndex(0); emit p->Combo1->activated(0); }, "◎分割線の始点を指示して下さい。", false},
        {"方位設定", [&] { p->Options->setValue(2, true); }, "◎方位記号の中心を指示して下さい。", true},
        {"境界線入力", [&] { p->Options->setValue(0, true); }, "◎隣地境界線の始点を指示して下さい。", true},
        {"建物削除", [&] { p->Command1[6]->click(); }, "", false},
        {"敷地寸法入力", [&] { p->Options->setValue(1, true); }, "◎分割線の始点を指示して下さい。", true},
    };
    double x = 100;
    for (const Case& c : cases) {
        c.choose();
        if (c.atOnce) {
            EXPECT_EQ(main->Prompt(), QString::fromUtf8(c.prompt)) << c.choice << ", chosen";
        }
        for (int moves = 0; moves < 3; ++moves) {
            form->Picture3_MouseMove(0, 0, x += 12, 150);
            EXPECT_EQ(main->Prompt(), QString::fromUtf8(c.prompt)) << c.choice << ", move " << moves + 1;
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace design
