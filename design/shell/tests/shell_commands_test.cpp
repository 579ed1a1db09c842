// The main window's commands: sibling programs, help, the version box, the
// plan modes, save and cancel, the floor and face commands.
#include "base/record_file.h"
#include "design/detail/detail_editor.h"
#include "design/face_editor/ritu_click.h"
#include "design/output/output_run.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/project_ui/form_data.h"
#include "design/project/project_index.h"
#include "design/project_ui/form_file.h"
#include "design/project_ui/form_kihon.h"
#include "design/project_ui/form_prset.h"
#include "design/shell/commands.h"
#include "design/shell/form_version.h"
#include "design/shell/shell_settings.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/ui/code_combo.h"
#include "shared/errdsp.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cerrno>

namespace design::testing {
namespace {

using testing_support::WriteAll;

class CommandsTest : public ShellTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
    // main without checking it. The environment is written before Start() and has to stay in that
    // order.
    void SetUp() override {
        ShellTest::SetUp();
        WriteEnv(Env(folder.dataPath(), "0"));
        Start();
        ASSERT_TRUE(main);
    }
    // Selects a project by hand, without the chooser dialog. No index record is written here, so a
    // test that needs a stored floor count or module calls UpdateProjectIndex itself.
    void ChooseProject(const QString& code) {
        ProjectCode = code;
        main->SetProjectEntriesEnabled(true);
    }
    // The name is appended directly, so this relies on folder.path() ending in a separator.
    QString Program(const char* name) { return folder.path() + name; }
    // A program file in the program folder (executable, with some content or none).
    void MakeProgram(const char* name, const QByteArray& content = "x") {
        // Calling this again for the same name replaces the content; passing "" turns a usable
        // program into an existing but empty one.
        WriteAll(Program(name), content);
        // The owner's execute bit is added to the permissions the file already has, so it stays
        // readable and writable.
        QFile::setPermissions(Program(name), QFile::permissions(Program(name)) | QFileDevice::ExeOwner);
    }
};

// Both programs exist from the start, so the first check shows that the missing project, not a
// missing file, is what stops the launch.
TEST_F(CommandsTest, SiblingProgramsGetTheProjectAsOneArgument) {
    MakeProgram("TLVWSXKZ");
    MakeProgram("Tlw3DHS");
    // Nothing without a project.
    main->Fmenu15_Click();
    main->Fmenu16_Click();
    EXPECT_TRUE(started.isEmpty());

    ChooseProject(QStringLiteral("AB12"));
    // The argument is the data path and the code run together, one list element, so a space in the
    // path cannot split it in two.
    const QString arg = folder.dataPath() + "AB12";
    EXPECT_EQ(ProjectLaunchArg(), arg);
    main->Fmenu16_Click();
    main->Fmenu15_Click();
    // ASSERT rather than EXPECT, because the lines below index into the list and would read past
    // its end if a start were missing.
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].first, Program("TLVWSXKZ"));
    EXPECT_EQ(started[0].second, QStringList{arg});
    EXPECT_EQ(started[1].first, Program("Tlw3DHS"));
    EXPECT_EQ(started[1].second, QStringList{arg});
    EXPECT_TRUE(boxes.shown().isEmpty());

    // An empty 3D program falls back to the other one; a code that is not
    // valid never reaches a command line.
    MakeProgram("Tlw3DHS", "");
    // Tlw3DHS still exists at this point but has no content, so a plain existence test would
    // choose it; the expected third start is TLW3DH.
    MakeProgram("TLW3DH");
    main->Fmenu15_Click();
    ASSERT_EQ(started.size(), 3);
    EXPECT_EQ(started[2].first, Program("TLW3DH"));
    // The code would climb out of the data folder. Both commands ignore it silently: the count
    // stays at 3 and no box appears.
    ProjectCode = QStringLiteral("../x");
    main->Fmenu15_Click();
    main->Fmenu16_Click();
    EXPECT_EQ(started.size(), 3);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// With the program missing these commands do nothing, not even show a box. TLVPatV is started with
// an empty argument list, unlike the sibling programs, which get the project.
TEST_F(CommandsTest, OutsideProgramsStartOnlyWhenPresent) {
    main->Smenu2_Click();
    main->Smenu3_Click();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    MakeProgram("TLVPatV");
    main->Smenu3_Click();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, Program("TLVPatV"));
    EXPECT_TRUE(started[0].second.isEmpty());

    MakeProgram("TlvPaint");
    MakeProgram("TLVWksx");
    main->Command1_Click(17);  // the start button runs the same command
    main->Smenu2_Click();
    ASSERT_EQ(started.size(), 3);
    EXPECT_EQ(started[1].first, Program("TlvPaint"));
    EXPECT_EQ(started[2].first, Program("TLVWksx"));
}

// Help goes through the same recorded start path as programs: the local page arrives as a path
// ending in help/TALVEN.html, the home page as its URL.
TEST_F(CommandsTest, HelpPagesAndTheVersionBox) {
    QDir().mkpath(folder.path() + "help");
    WriteAll(folder.path() + "help/TALVEN.html", "<html></html>");
    main->Hmenu1_Click();
    main->Hmenu3_Click();
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(started[0].first.endsWith("help/TALVEN.html")) << started[0].first.toStdString();
    EXPECT_EQ(started[1].first, QString::fromUtf8(HomePageUrl));
    EXPECT_TRUE(started[1].first.startsWith("https://"));

    QString title, version;
    // Queued before Hmenu2_Click, since the box is modal and the call returns only once the
    // handler has clicked OK. The texts are copied out because they are compared after the dialog
    // has closed.
    dialogs.onShow([&](QDialog& d) {
        title = d.windowTitle();
        version = static_cast<frmAbout&>(d).lblVersion->text();
        static_cast<frmAbout&>(d).cmdOK->click();
    });
    main->Hmenu2_Click();
    EXPECT_EQ(title, QStringLiteral("ＴＡＬＶＥＮのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(version, QStringLiteral("ﾊﾞｰｼﾞｮﾝ 3.91"));
    // The minor number is padded to two digits: 5 becomes 05, so 3 and 5 read 3.05 and cannot be
    // taken for 3.5.
    EXPECT_EQ(VersionText(3, 5), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 3.05"));
    EXPECT_EQ(dialogs.pending(), 0);
}

// With no browser to open the help page (QDesktopServices::openUrl false),
// the help entries used to do nothing at all.
TEST_F(CommandsTest, HelpSaysWhenItCannotOpen) {
    // From here each start reports failure. The three boxes that follow tell the causes apart:
    // page file missing, page present but not opened, and home page not opened.
    platform::SetStartHook([](const QString&, const QStringList&) { return false; });  // no browser
    main->Hmenu1_Click();  // no page either
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("ヘルプファイルが見つかりません。")));
    QDir().mkpath(folder.path() + "help");
    WriteAll(folder.path() + "help/TALVEN.html", "<html></html>");
    main->Hmenu1_Click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("ヘルプを表示できません。")));
    // The message ends with the path of the page, so the user can still find the file.
    EXPECT_TRUE(boxes.shown()[1].text.endsWith("help/TALVEN.html"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("ヘルプ"));
    main->Hmenu3_Click();
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(boxes.shown()[2].text.startsWith(QStringLiteral("ホームページを表示できません。")));
    // A browser that opens the page: no message.
    platform::SetStartHook([](const QString&, const QStringList&) { return true; });
    // Both commands succeed now, so the count stays at the 3 boxes already shown.
    main->Hmenu1_Click();
    main->Hmenu3_Click();
    EXPECT_EQ(boxes.shown().size(), 3);
}

TEST_F(CommandsTest, ProjectAndToolWindows) {
    // The project chooser: modal, with the start panel hidden and the pick step reset.
    FolderList(1) = folder.dataPath();
    // A value other than 0, so that the reset seen inside the dialog is the command's doing and
    // not the starting state.
    PickState.pickStep = 5;
    bool chooser = false, panelHidden = false;
    // The checks run while the chooser is up, because the hidden panel and the reset step have to
    // hold at that moment, not merely after the command returns.
    dialogs.onShow([&](QDialog& d) {
        chooser = dynamic_cast<FormFile*>(&d) != nullptr;
        panelHidden = !main->StartPanelShown();
        EXPECT_EQ(PickState.pickStep, 0);
        d.reject();
    });
    main->Command1_Click(0);
    EXPECT_TRUE(chooser);
    EXPECT_TRUE(panelHidden);

    bool data = false;
    dialogs.onShow([&](QDialog& d) {
        data = dynamic_cast<FormData*>(&d) != nullptr;
        d.reject();
    });
    main->Smenu4_Click();
    EXPECT_TRUE(data);
    EXPECT_EQ(dialogs.pending(), 0);

    // The environment settings: modeless, one window however often it is chosen.
    auto settingsWindows = [] {
        // Counts only visible windows of this type, so one that is merely loaded or hidden does
        // not add to the number.
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<FormPRset*>(w) && w->isVisible()) ++n;
        return n;
    };
    main->Smenu1_Click();
    main->Smenu1_Click();
    EXPECT_EQ(settingsWindows(), 1);
    // The two titles are those of the chooser and the data window; the settings window adds none.
    EXPECT_EQ(dialogs.shownTitles().size(), 2);  // not through the modal path
    // The modeless window outlives the command, so the test deletes it. topLevelWidgets() returns
    // its list by value, which keeps the loop valid while a widget is deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<FormPRset*>(w)) delete w;
}

// Another project chosen with ファイル名設定: the X, Y and T read-outs of the
// drawing worked on before are emptied with the code and the module (they
// showed the last house's 16077 / 14844 in the new project's editor).
TEST_F(CommandsTest, ChoosingAProjectEmptiesTheMeasuredReadouts) {
    // The project must be in the index before the chooser opens, because the dialog handler picks
    // its first entry and accepts it.
    const QString data = folder.dataPath();
    IndexUpdateData saved;
    saved.flagPosition = 1;
    saved.floorCount = 2;
    saved.module = 1910;
    UpdateProjectIndex(data, QStringLiteral("AB12"), saved);
    FolderList(1) = data;
    // Read-outs 2 to 4 get values first; if they started empty, the final check would pass without
    // anything having been cleared.
    main->SetReadout(2, QStringLiteral("16077"));
    main->SetReadout(3, QStringLiteral("14844"));
    main->SetReadout(4, QStringLiteral("910"));
    dialogs.onShow([](QDialog& d) {
        auto& chooser = dynamic_cast<FormFile&>(d);
        // Label2_Click(0) picks the first entry and Command1 accepts it, which ends the modal
        // dialog. Without the click on Command1 the command under test would not return.
        chooser.Label2_Click(0);
        chooser.Command1->click();
    });
    main->Fmenu1_Click();
    ASSERT_EQ(ProjectCode, "AB12");
    EXPECT_EQ(main->Readout(0), QStringLiteral("AB12"));
    // This comes from the module saved in the index record, 1910, so it shows that the read-outs
    // are refilled and not just blanked.
    EXPECT_EQ(main->Readout(1), QStringLiteral("1910"));
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(main->Readout(i), QString()) << i;
}

// ファイル名設定 → 新規作成 → 基本設定 → 中止: the main window is left as it
// shows itself. With a project open before, that project stays open and its
// commands on; with none, none is shown and the commands stay off. Either
// way the prompt of the settings' fields is gone.
TEST_F(CommandsTest, NewProjectCancelledInTheBasicSettings) {
    const QString data = folder.dataPath();
    IndexUpdateData saved;
    saved.flagPosition = 1;
    saved.floorCount = 2;
    saved.module = 1910;
    UpdateProjectIndex(data, QStringLiteral("AB12"), saved);
    // The same cancel is run twice, with a project open and with none, because the expected end
    // state differs: commands 1 to 23 on in one case, off in the other.
    for (const bool projectOpen : {true, false}) {
        SCOPED_TRACE(projectOpen);
        // Each pass starts from no project at all; otherwise the second would inherit AB12 and its
        // enabled commands from the first.
        ProjectCode.clear();
        main->RefreshProjectReadouts();
        main->RefreshProjectLabel();
        main->SetProjectEntriesEnabled(false);
        FolderList(1) = data;
        if (projectOpen) {
            dialogs.onShow([](QDialog& d) {
                auto& chooser = dynamic_cast<FormFile&>(d);
                chooser.Label2_Click(0);
                chooser.Command1->click();
            });
            main->Fmenu1_Click();
            ASSERT_EQ(ProjectCode, "AB12");
        }
        // Entry 9 is the floor count. The settings dialog below picks another entry in its floor
        // combo, so finding 2 again afterwards shows that the cancelled choice did not stick.
        ProjectSettings(9) = 2;
        // Taken after the optional project choice, so the comparison is with what the window
        // showed just before the cancelled command.
        const QString shownCode = main->Readout(0), shownModule = main->Readout(1);
        const int module = ModuleSize;
        // Two handlers are queued for one command. The chooser's Command4 leads on to the basic
        // settings, which take the second handler, so the order of the two onShow calls matters.
        dialogs.onShow([](QDialog& d) { dynamic_cast<FormFile&>(d).Command4->click(); });
        bool kihonShown = false;
        dialogs.onShow([&](QDialog& d) {
            auto& kihon = dynamic_cast<FormKihon&>(d);
            kihonShown = true;
            // The floor count is chosen and the dialog then cancelled.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            // sendEvent delivers at once, so the prompt can be checked on the next line without
            // running the event loop or depending on which window really has the focus.
            QCoreApplication::sendEvent(kihon.Combo1, &in);
            EXPECT_EQ(main->Prompt(), QStringLiteral("作成する階数を選択して下さい。"));
            kihon.Combo1->setCurrentIndex(4);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            // The field loses the focus before the cancel button is clicked, as it would for a
            // user who moves on to that button.
            QCoreApplication::sendEvent(kihon.Combo1, &out);
            kihon.Command2->click();
        });
        main->Fmenu1_Click();
        ASSERT_TRUE(kihonShown);
        // Nothing pending means that both queued dialogs were really shown.
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(main->Prompt(), QString());
        EXPECT_TRUE(main->StartPanelShown());
        EXPECT_EQ(main->Readout(0), shownCode);
        EXPECT_EQ(main->Readout(1), shownModule);
        if (projectOpen) {
            EXPECT_EQ(ProjectCode, "AB12");
            EXPECT_EQ(FolderList(1), data);
            EXPECT_EQ(ModuleSize, module);
            EXPECT_EQ(ModuleSize, 1910);
            EXPECT_EQ(ProjectSettings(9), 2);
            EXPECT_EQ(main->Label5->text(), QStringLiteral("ファイル名：AB12"));
            for (int b = 1; b <= 23; ++b) EXPECT_TRUE(main->Command1[b]->isEnabled()) << b;
            EXPECT_TRUE(main->Fmenu2->isEnabled());
        } else {
            EXPECT_TRUE(ProjectCode.isEmpty());
            EXPECT_TRUE(main->Readout(0).isEmpty());
            EXPECT_EQ(main->Label5->text(), QStringLiteral("※最初にファイル名を設定して下さい。"));
            for (int b = 1; b <= 23; ++b) EXPECT_FALSE(main->Command1[b]->isEnabled()) << b;
            EXPECT_FALSE(main->Fmenu2->isEnabled());
        }
    }
}

TEST_F(CommandsTest, ReadoutLabels) {
    // The area is printed with two decimals, 123.4 as 123.40, and an area of zero is still
    // printed. With the last argument true it is left out and only the floor and its trailing
    // space remain.
    EXPECT_EQ(FloorLabel(2, 123.4f, false), QStringLiteral(" 2階 123.40㎡"));
    EXPECT_EQ(FloorLabel(1, 0.0f, false), QStringLiteral(" 1階 0.00㎡"));
    EXPECT_EQ(FloorLabel(3, 55.5f, true), QStringLiteral(" 3階 "));
    EXPECT_EQ(FaceLabel(4), QStringLiteral(" 4面"));
    // Interior faces are lettered one step on from A: 1 gives B and 4 gives E. Outside faces use
    // the number itself.
    EXPECT_EQ(InteriorFaceLabel(1), QStringLiteral("B面"));
    EXPECT_EQ(InteriorFaceLabel(4), QStringLiteral("E面"));
}

// The program connects every subsystem before its window opens, so each menu
// entry and start button reaches its own procedure and window.
TEST_F(CommandsTest, TheProgramConnectsEveryGenerator) {
    InstallSubsystems();
    const ShellHooks& h = Hooks();
    const std::pair<const char*, bool> hooks[] = {
        {"ZumenSave", bool(h.ZumenSave)},       {"ZumenLoad", bool(h.ZumenLoad)},
        {"PlanStart", bool(h.PlanStart)},       {"PlanReDsp", bool(h.PlanReDsp)},
        {"YaneWkInit", bool(h.YaneWkInit)},     {"HeimInput", bool(h.HeimInput)},
        {"FloorOverDsp", bool(h.FloorOverDsp)}, {"YaneOverDsp", bool(h.YaneOverDsp)},
        {"RituStart", bool(h.RituStart)},       {"MenReDsp", bool(h.MenReDsp)},
        {"PersStart", bool(h.PersStart)},       {"GaiPers", bool(h.GaiPers)},
        {"NaiPers", bool(h.NaiPers)},           {"TyoModel", bool(h.TyoModel)},
        {"TyoDsp", bool(h.TyoDsp)},             {"SikiStart", bool(h.SikiStart)},
        {"SikiClick", bool(h.SikiClick)},       {"HaiStart", bool(h.HaiStart)},
        {"DetMenu", bool(h.DetMenu)},           {"DetReDsp", bool(h.DetReDsp)},
        {"StdOutInit", bool(h.StdOutInit)},     {"HsOutInit", bool(h.HsOutInit)},
        {"RsOutInit", bool(h.RsOutInit)},       {"SakuzOpen", bool(h.SakuzOpen)},
        {"SakuzDspInit", bool(h.SakuzDspInit)}, {"SakuzCroff", bool(h.SakuzCroff)},
        {"SakuzBmpSaku", bool(h.SakuzBmpSaku)}, {"SakuzResized", bool(h.SakuzResized)},
        {"PszResized", bool(h.PszResized)},     {"HeimFirstTool", bool(h.HeimFirstTool)},
        {"ShowRoofEaves", bool(h.ShowRoofEaves)}, {"ShowCgPanelHeights", bool(h.ShowCgPanelHeights)},
    };
    for (const auto& [name, set] : hooks) EXPECT_TRUE(set) << name;
    EXPECT_TRUE(Generators().RituNew && Generators().RituSaku && Generators().roomPick);
    EXPECT_TRUE(PlanDetailNew);
    // Each output mode from 91 to 95 needs a run registered for it.
    for (int mode = 91; mode <= 95; ++mode) EXPECT_TRUE(HasOutputRun(mode)) << mode;
    // Windows are looked up by name, so a misspelt registration shows up here and not when a user
    // picks the command.
    for (const char* window : {"FormHeim", "FormHeya", "FormTategu", "FormKigo", "FormYane", "FormKicg",
                               "FormHirosu", "FormSakuz", "FormPSZ", "FormRitu", "FormRnew", "FormTenk",
                               "FormTnew", "FormGnew", "FormPsaku", "FormSikic", "FormHaich", "FormHSnew",
                               "FormHSsk", "FormPlot"})
        EXPECT_TRUE(HasWindow(QString::fromUtf8(window))) << window;
}

// A stand-in palette: its load and unload switch the main window's menus.
class StubWindow : public QWidget {
public:
    // A null main gives a window that leaves the menus alone, as used for the windows that are not
    // palettes. The pointer is borrowed, not owned.
    explicit StubWindow(MDIHForm* main) : main_(main) {
        if (main_) main_->ZMset0();
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        // Undoes the constructor's ZMset0. It hangs on the close event, so the window has to be
        // closed; plain deletion would not reach this override.
        if (main_) main_->ZMset1();
        e->accept();
    }

private:
    MDIHForm* main_;
};

// Plan modes with stand-in palettes and procedures.
class PlanModesTest : public CommandsTest {
protected:
    // Runs after the base SetUp because the factories and hooks use main and folder. A test may
    // replace any hook afterwards, as the failed save test does with the real save and load.
    void SetUp() override {
        CommandsTest::SetUp();
        for (const char* name : {"FormHeim", "FormHeya", "FormTategu", "FormKigo", "FormKicg", "FormYane",
                                 "FormSakuz"})
            RegisterWindow(QString::fromUtf8(name), [this, name] {
                const QString n = QString::fromUtf8(name);
                // Five of the seven windows count as palettes and get main. FormSakuz and FormKicg
                // get null, so opening or closing them does not switch the menus.
                const bool palette = n != "FormSakuz" && n != "FormKicg";
                auto* w = new StubWindow(palette ? main.get() : nullptr);
                w->setObjectName(n);
                return w;
            });
        // Opens the plan window as well as logging, since the tests later check whether FormSakuz
        // is still there.
        Hooks().PlanStart = [this] {
            calls << "PlanStart";
            LoadWindow("FormSakuz")->show();
        };
        Hooks().PlanReDsp = [this] { calls << "PlanReDsp"; };
        Hooks().YaneWkInit = [this] { calls << "YaneWkInit"; };
        Hooks().HeimFirstTool = [this] { calls << "HeimFirstTool"; };
        Hooks().ZumenSave = [this] {
            // The kind is logged before it is reduced, so a plan save appears as "ZumenSave 100".
            // The remainder then takes the save code off again, 100 becoming 0, and the load that
            // follows logs 0.
            calls << QStringLiteral("ZumenSave %1").arg(DrawingKind);
            DrawingKind = static_cast<int16_t>(DrawingKind % 100);
            return saveSucceeds;
        };
        Hooks().ZumenLoad = [this] { calls << QStringLiteral("ZumenLoad %1").arg(DrawingKind); };
        ChooseProject(QStringLiteral("AB12"));
        FolderList(1) = folder.dataPath();
    }
    QStringList calls;
    bool saveSucceeds = true;
};

// Entering from idle starts the plan and then redraws it. Changing from symbol to plan input
// closes the symbol windows but keeps FormSakuz, so PlanStart is absent from the second log.
TEST_F(PlanModesTest, SymbolInputFromIdleThenPlanInputWithoutAQuestion) {
    main->Fmenu23_Click();
    EXPECT_EQ(EditMode, 3);
    EXPECT_FALSE(main->StartPanelShown());
    EXPECT_TRUE(main->Fmenu17->isVisible());
    ASSERT_TRUE(FindWindow("FormKigo"));
    EXPECT_TRUE(FindWindow("FormKigo")->isVisible());
    ASSERT_TRUE(FindWindow("FormKicg"));
    EXPECT_FALSE(FindWindow("FormKicg")->isVisible());
    EXPECT_EQ(calls, (QStringList{"PlanStart", "PlanReDsp"}));

    calls.clear();
    main->Fmenu23_Click();  // already there
    EXPECT_TRUE(calls.isEmpty());

    main->Fmenu21_Click();
    EXPECT_EQ(EditMode, 0);
    EXPECT_FALSE(FindWindow("FormKigo"));
    EXPECT_FALSE(FindWindow("FormKicg"));
    EXPECT_TRUE(FindWindow("FormHeim"));
    EXPECT_TRUE(FindWindow("FormSakuz"));  // the plan stays open
    EXPECT_EQ(calls, (QStringList{"HeimFirstTool", "PlanReDsp"}));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Not while another drawing is open: a beep and nothing else.
    EditMode = 5;
    calls.clear();
    // Mode 5 was set by hand, so no face drawing is really open; the command has to refuse on the
    // mode alone.
    main->Fmenu20_Click();
    EXPECT_EQ(EditMode, 5);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(PlanModesTest, SaveAndEndAsksAgainAfterTheSettingsAndSavesThePlan) {
    main->Fmenu20_Click();
    ASSERT_EQ(EditMode, 1);
    calls.clear();

    // Cancel: nothing changes.
    boxes.answer(platform::MsgResult::Cancel);
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 1);
    EXPECT_TRUE(FindWindow("FormHeya"));
    EXPECT_TRUE(calls.isEmpty());

    // No: the basic settings open (here they change the code), then the question again.
    boxes.answer(platform::MsgResult::No);
    // Two answers for one command: No to the first question, which opens the settings, then Yes to
    // the question asked again.
    boxes.answer(platform::MsgResult::Yes);
    // The dialog changes the code and is then rejected. NEW1 in the second question proves that
    // its text is built afresh after the settings close.
    dialogs.onShow([](QDialog& d) {
        ProjectCode = QStringLiteral("NEW1");
        d.reject();
    });
    main->Fmenu12_Click();
    // One box from the cancelled attempt and two from this one.
    ASSERT_EQ(boxes.shown().size(), 3);
    const platform::ShownBox& again = boxes.shown()[2];
    EXPECT_EQ(again.title, QStringLiteral("平面図保存確認"));
    EXPECT_EQ(again.buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(again.text, QStringLiteral("保存場所   ") + folder.dataPath() +
                              QStringLiteral("\r\nファイル名 NEW1\r\nこのまま保存する場合は「はい」変更する場合は「いいえ」。"));
    EXPECT_EQ(calls, QStringList{"ZumenSave 100"});
    // 99 is the idle mode: the plan and palette are gone and the start panel is back.
    EXPECT_EQ(EditMode, 99);
    EXPECT_EQ(ZoomScale, 1.0f);
    EXPECT_FALSE(FindWindow("FormHeya"));
    EXPECT_FALSE(FindWindow("FormSakuz"));
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_FALSE(main->Fmenu17->isVisible());
    EXPECT_EQ(CloseConfirmed, 1);
    EXPECT_TRUE(main->Fmenu1->isEnabled());
}

// A full disk while saving the plan: "上書き保存する" neither empties nor
// reloads the tables, the 3D command starts nothing on the stale files, and
// "保存して作図終了" keeps the palette and the plan open with the wall entered.
TEST_F(PlanModesTest, FailedSavesKeepThePlanOpenWithWhatWasEntered) {
    Hooks().ZumenSave = [this] {
        calls << "ZumenSave";
        return ZumenSave();
    };
    Hooks().ZumenLoad = [this] {
        calls << "ZumenLoad";
        ZumenLoad();
    };
    MakeProgram("Tlw3DHS");
    base::SetReporter(shared::ErrDspReporter());  // as the program reports
    main->Fmenu20_Click();
    ASSERT_EQ(EditMode, 1);
    // One element of nine values. The third, 1820, is the one read back from disk at the end of
    // the test.
    const int16_t wall[9] = {0, 0, 1820, 0, 1, 0, 0, 0, 0};
    for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 1, 1) = wall[k];
    // The index of the next free entry; 2 means that one element is in use, and the same value is
    // expected after the reload.
    PlanElementNext(1, 1) = 2;
    // Copies the whole table as bytes and adds the next index, so any change to any entry makes
    // the later comparison fail, not only a change to the wall.
    const auto tablesNow = [] {
        return QByteArray(reinterpret_cast<const char*>(PlanElementTable.data()),
                          static_cast<qsizetype>(PlanElementTable.size() * sizeof(int16_t))) +
               QByteArray::number(PlanElementNext(1, 1));
    };
    const QByteArray before = tablesNow();
    calls.clear();

    base::testing_hooks::SetWriteFailure(ENOSPC);
    boxes.answer(platform::MsgResult::Yes);     // 上書き保存しますか？
    // The failed write raises a second box after the overwrite question, so this command uses two
    // answers. The 3D command below asks nothing before its save and needs only the one for the
    // disk box.
    boxes.answer(platform::MsgResult::Cancel);  // the disk-full box
    main->Fmenu17_Click();
    EXPECT_TRUE(boxes.shown().last().text.startsWith(QStringLiteral("ディスクの空き容量が不足")));
    boxes.answer(platform::MsgResult::Cancel);
    main->Fmenu15_Click();
    EXPECT_TRUE(started.isEmpty());
    boxes.answer(platform::MsgResult::Yes);
    boxes.answer(platform::MsgResult::Cancel);
    main->Fmenu12_Click();
    // Cleared before the checks so that the later save can succeed.
    base::testing_hooks::SetWriteFailure(0);

    // Three saves and nothing else: no load follows the failed overwrite, and no redraw either.
    EXPECT_EQ(calls, (QStringList{"ZumenSave", "ZumenSave", "ZumenSave"}));
    EXPECT_EQ(tablesNow(), before);
    EXPECT_EQ(EditMode, 1);
    EXPECT_TRUE(FindWindow("FormHeya"));
    EXPECT_TRUE(FindWindow("FormSakuz"));
    EXPECT_TRUE(main->Fmenu17->isVisible());
    EXPECT_FALSE(main->StartPanelShown());
    EXPECT_EQ(DrawingKind, 0);
    // Hidden files are listed too, so a leftover temporary file would also be noticed.
    EXPECT_EQ(QDir(folder.dataPath()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // With room on the disk the same command saves and closes.
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_FALSE(FindWindow("FormSakuz"));
    // Empties the model first, so that the wall found below can only have come from the files. The
    // folder, code and kind are set again because the load depends on them.
    ResetDesignModel();
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("AB12");
    DrawingKind = 0;
    ZumenLoad();
    // Removes the reporter installed above so that it does not carry over into later tests.
    base::SetReporter({});
    ASSERT_EQ(PlanElementNext(1, 1), 2);
    EXPECT_EQ(PlanElementTable(3, 1, 1), 1820);
}

// The plan save may wait seconds for the project index: every save command
// shows the busy pointer while it runs and puts the earlier pointer back
// after it, whether the save wrote its files or failed.
TEST_F(PlanModesTest, SavesShowTheBusyPointerAndRestoreItAfterwards) {
    QList<platform::Pointer> during;
    Hooks().ZumenSave = [&] {
        // Read inside the save, because the pointer is put back before the command returns.
        during << platform::CurrentPointer();
        DrawingKind = static_cast<int16_t>(DrawingKind % 100);
        return saveSucceeds;
    };
    MakeProgram("Tlw3DHS");
    main->Fmenu20_Click();
    ASSERT_EQ(EditMode, 1);
    // Failure comes first: a successful save and end leaves mode 99, after which there would be no
    // plan for a second pass.
    for (const bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds ? "written" : "failed");
        saveSucceeds = succeeds;
        during.clear();
        platform::SetPointer(platform::Pointer::Default);
        boxes.answer(platform::MsgResult::Yes);  // 上書き保存しますか？
        main->Fmenu17_Click();
        main->Fmenu15_Click();  // the 3D program after its save
        boxes.answer(platform::MsgResult::Yes);  // 保存確認
        main->Fmenu12_Click();
        // One entry for each command: overwrite, 3D start, and save and end.
        EXPECT_EQ(during, QList<platform::Pointer>(3, platform::Pointer::Hourglass));
        EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
        EXPECT_EQ(EditMode, succeeds ? 99 : 1);
    }
}

TEST_F(PlanModesTest, SaveKindsByMode) {
    // In mode 10 the kind decides: 4, 5 and 6 give 408, 508 and 608, while 3 gives 1008. Idle mode
    // 99 gives 0 and an empty name, as there is nothing to save.
    struct Case {
        int mode, kind, save;
        const char* name;
    } cases[] = {{0, 0, 100, "平面図"},  {4, 0, 100, "平面図"},    {5, 2, 300, "立面図"},
                 {6, 9, 900, "展開図"},  {10, 4, 408, "外観パース"}, {10, 5, 508, "鳥瞰図"},
                 {10, 6, 608, "内観パース"}, {10, 3, 1008, "着色図"}, {11, 0, 700, "敷地図"},
                 {12, 0, 800, "配置図"}, {20, 0, 1100, "平面詳細図"}, {21, 0, 1200, "矩計詳細図"},
                 {99, 0, 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(SaveKind(c.mode, c.kind), c.save) << c.mode;
        EXPECT_EQ(SaveDrawingName(c.mode, c.kind), QString::fromUtf8(c.name)) << c.mode;
    }
}

TEST_F(PlanModesTest, OverwriteKeepsTheModeAndReloadsThePlan) {
    main->Fmenu24_Click();
    ASSERT_EQ(EditMode, 4);
    // Floor 2 is not the starting floor, so it shows that the reload does not send the user back
    // to floor 1.
    CurrentFloor = 2;
    calls.clear();
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu17_Click();
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("上書き保存確認"));
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("上書き保存しますか？"));
    // The load sees kind 0 because the save has already taken its 100 off. The roof work data is
    // set up after the load and before the redraw.
    EXPECT_EQ(calls, (QStringList{"ZumenSave 100", "ZumenLoad 0", "YaneWkInit", "PlanReDsp"}));
    EXPECT_EQ(EditMode, 4);
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_TRUE(FindWindow("FormYane"));
}

TEST_F(PlanModesTest, CancelInTheSitePlanRestoresTheBorrowedTables) {
    EditMode = 11;
    using B = base::Bounds;
    // Gives the tables the large bounds of the site plan. The cancel has to shrink them again, for
    // example the last dimension of FaceDrawingTable from 5000 to 2.
    FaceDrawingTable.ReDim(std::array<B, 3>{B{1, 1}, B{1, 5}, B{1, 5000}});
    DrawingLineList.ReDim(std::array<B, 2>{B{1, 5}, B{1, 5000}});
    WorkIntA.ReDim(std::array<B, 1>{B{1, 900}});
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("敷地図作成"));
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("作図内容を保存せず終了してよろしいですか？"));
    EXPECT_EQ(EditMode, 99);
    EXPECT_EQ(FaceDrawingTable.UBound(1), 4);
    EXPECT_EQ(FaceDrawingTable.UBound(3), 2);
    EXPECT_EQ(DrawingLineList.UBound(2), 2);
    EXPECT_EQ(WorkIntA.UBound(1), 0);
    EXPECT_TRUE(calls.isEmpty());  // nothing written
}

TEST_F(PlanModesTest, CancelQuestionsByMode) {
    // The sub-command is logged at the moment of the call, since it is back at 0 once the command
    // has finished.
    Hooks().GaiPers = [this] { calls << QStringLiteral("GaiPers %1").arg(PickState.subCommand); };
    Hooks().TyoDsp = [this] { calls << QStringLiteral("TyoDsp %1").arg(PickState.subCommand); };
    Hooks().NaiPers = [this] { calls << QStringLiteral("NaiPers %1").arg(PickState.subCommand); };
    const QString keep = QStringLiteral("作図内容を保存せず終了してよろしいですか？");
    const QString stop = QStringLiteral("新規作成を中止してよろしいですか？");
    struct Case {
        int mode, kind;
        bool saveEntry;
        QString title, text;
    } cases[] = {
        {2, 0, true, "平面図作成", keep},      {5, 2, true, "立面図作成", keep},
        {6, 9, true, "展開図作成", keep},      {6, 0, false, "展開図新規作成", stop},
        {7, 0, false, "外観パース新規作成", stop}, {8, 0, false, "鳥瞰図新規作成", stop},
        {9, 0, false, "内観パース新規作成", stop}, {10, 4, true, "外観パース作成", keep},
        {10, 5, true, "鳥瞰図作成", keep},     {10, 1, true, "内観パース作成", keep},
        {12, 0, true, "配置図作成", keep},     {20, 0, true, "平面詳細図作成", keep},
        {21, 0, true, "矩計詳細図作成", keep},
    };
    for (const Case& c : cases) {
        EditMode = static_cast<int16_t>(c.mode);
        DrawingKind = static_cast<int16_t>(c.kind);
        // Cases with the save entry off are new drawings still being set up, and expect the
        // question about abandoning the creation; those with it on are asked about ending without
        // saving.
        main->Fmenu12->setEnabled(c.saveEntry);
        boxes.answer(platform::MsgResult::No);
        main->Fmenu13_Click();
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().title, c.title) << c.mode;
        EXPECT_EQ(boxes.shown().last().text, c.text) << c.mode;
        EXPECT_EQ(boxes.shown().last().buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(EditMode, c.mode);  // No changes nothing
    }
    // One beep for each question, and none of the No answers reached a step routine.
    EXPECT_EQ(boxes.beeps(), int(std::size(cases)));
    EXPECT_TRUE(calls.isEmpty());

    // Yes in a generator abandons it through its own step routine.
    EditMode = 8;
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    // Mode 8 goes to TyoDsp with sub-command 8, not to the GaiPers or NaiPers routines that are
    // hooked as well.
    EXPECT_EQ(calls, QStringList{"TyoDsp 8"});
    EXPECT_EQ(EditMode, 99);
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_TRUE(main->StartPanelShown());
}

TEST_F(PlanModesTest, EditCommandsGiveTheirSubCommandAndPutTheOldOneBack) {
    main->Fmenu21_Click();
    // Any value other than 43 to 45 would do; finding 7 afterwards shows that each command
    // restores the tool in use.
    PickState.subCommand = 7;
    QList<int> given;
    // The values are gathered within the hook because the commands put the old sub-command back
    // before they return.
    Hooks().HeimInput = [&] { given << PickState.subCommand; };
    main->Emenu1_Click();
    main->Emenu2_Click();
    main->Emenu3_Click();
    EXPECT_EQ(given, (QList<int>{45, 44, 43}));
    EXPECT_EQ(PickState.subCommand, 7);
    EXPECT_EQ(boxes.beeps(), 3);
}

TEST_F(PlanModesTest, FloorCommandsStopAtTheLimits) {
    main->Fmenu21_Click();
    // With two floors, floor 2 is the top, so the second step up must stop.
    ProjectSettings(9) = 2;
    FloorAreaTable(2) = 123.4f;
    calls.clear();
    main->Vmenu3_Click();  // floor 1: nothing
    EXPECT_EQ(CurrentFloor, 1);
    main->Vmenu2_Click();
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_EQ(main->Readout(5), QStringLiteral(" 2階 123.40㎡"));
    main->Vmenu2_Click();  // top floor: nothing
    EXPECT_EQ(CurrentFloor, 2);
    // Three commands but one redraw: the two stopped at a limit do not draw.
    EXPECT_EQ(calls, QStringList{"PlanReDsp"});

    // Symbol input with a CG panel tool: the heights follow the floor.
    EditMode = 3;
    PickState.subCommand = 18;
    QList<int> shown;
    Hooks().ShowCgPanelHeights = [&](int a, int b, int c, int d) { shown = {a, b, c, d}; };
    main->Vmenu3_Click();
    EXPECT_EQ(CurrentFloor, 1);
    // The table holds 3500 and 500 while the hook is given 3000 and 0, each 500 lower than the
    // stored value.
    EXPECT_EQ(CgPanelHeights(1), 3500);
    EXPECT_EQ(CgPanelHeights(3), 500);
    EXPECT_EQ(shown, (QList<int>{3000, 3000, 0, 0}));
}

TEST_F(PlanModesTest, FacesRunFromOneToFour) {
    // In this mode CurrentFloor holds the face number, not a floor.
    EditMode = 6;
    CurrentFloor = 1;
    Hooks().MenReDsp = [this] { calls << "MenReDsp"; };
    for (int i = 0; i < 4; ++i) main->Vmenu4_Click();
    EXPECT_EQ(CurrentFloor, 4);
    EXPECT_EQ(main->Readout(5), QStringLiteral("E面"));
    // Four calls from face 1 go to 2, 3 and 4 and then stop; the last neither wraps to 1 nor
    // redraws, so only three redraws are logged.
    EXPECT_EQ(calls.count("MenReDsp"), 3);
}

}  // namespace
}  // namespace design::testing
