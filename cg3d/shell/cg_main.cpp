/*
 * Brings the 3D program from its command tail to a main window, and later runs one CG session from
 * plan load to build. CgMain resets the shared state, loads the settings, shows the window and
 * only then applies the project, whose folder replaces the one from the settings. CGopen passes
 * through the view window, the plan load and the modal settings dialog; CgState tells it
 * afterwards whether to build. The small functions at the end let other windows reach the main
 * window without holding a pointer to it.
 */
#include "cg3d/shell/cg_main.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/settings/form3ddef.h"
#include "cg3d/shell/mdihform.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3d.h"
#include "cg3d/view/form3dmenu.h"
#include "platform/modal.h"
#include "shared/file_names.h"
#include "shared/routines.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace cg3d {

// The early returns leave folder and code empty, so a caller must test valid before using either.
LaunchProject ParseCommandTail(const QString& tail) {
    LaunchProject p;
    if (tail.trimmed().isEmpty()) return p;
    // Only a code that passes the check reaches a path.
    const QString code = shared::PathFname(tail);
    if (!base::IsValidProjectCode(code)) return p;
    p.valid = true;
    p.code = code;
    p.dataFolder = base::WithTrailingSlash(base::NormalizeSeparators(base::DirPart(tail)));
    return p;
}

// A main window of 12000 by 9000 gives a view 10220 wide and 7410 high.
QRect Form3dRect(int mainWidth, int mainHeight) { return QRect(1590, 0, mainWidth - 1780, mainHeight - 1590); }

QString HeightsText(int foundation, int floors, const int16_t* eaves, const int16_t* roomNext) {
    QString text = QStringLiteral("基礎 ") + base::Format(foundation, QStringLiteral("#####")) + QStringLiteral("mm");
    for (int f = 1; f <= floors && f <= MaxFloors; ++f) {
        // A skipped floor does not renumber the others: with rooms on floors 1 and 3 only, the
        // text names 1 and 3.
        if (roomNext[f] <= 1) continue;
        text += QStringLiteral("    ") + QString::number(f) + QStringLiteral("階桁高 ") +
                base::Format(eaves[f], QStringLiteral("######")) + QStringLiteral("mm");
    }
    return text;
}

void LoadStartupSettings() {
    const QString pf = base::ProgramFolder();
    base::Trap trap;
    // The defaults go in before the file is read, so entries the reader does not reach still hold
    // usable values.
    CgOptions = DefaultCgOptions();
    CgColorTable = DefaultCgColors();
    // A value that cannot be read is reported; the values before it stay and
    // start-up goes on.
    trap.step([&] { ReadCgSettingsFile(pf + QString::fromUtf8(names::CgDefaultOptionsFile), CgOptions, CgColorTable); });
    trap.step([&] {
        TextureTable = {};
        LoadStartupTextures(pf + QString::fromUtf8(names::CgDefaultTexturesFile), TextureTable, pf);
    });
    trap.step([&] {
        // The folders are copied only after the load has returned, so a failure leaves both
        // FolderList entries as they were.
        const CgFolders f = LoadFolderSettings(pf + QString::fromUtf8(names::CgSettingsFile), pf);
        FolderList[1] = f.data;
        FolderList[2] = f.scene;
    });
}

MDIHForm* CgMain(const QString& commandTail) {
    ResetProgramState();
    Model().reset();
    LoadStartupSettings();
    auto* main = new MDIHForm;
    main->MDIForm_Load();
    main->show();
    // FormFile::Form_Unload tests for this value when it decides whether to enable Fmenu3 again.
    CgState = 99;
    main->SetNoProjectMenus();
    CommandTail = commandTail;
    const LaunchProject p = ParseCommandTail(commandTail);
    if (!p.valid) {
        // No project (or one that fails the check): the user picks one.
        CommandTail.clear();
        return main;
    }
    FolderList[1] = p.dataFolder;
    ProjectCode = p.code;
    main->Label2[0]->setText(ProjectCode);
    CurrentFloor = 1;
    ChooserRow = 0;
    for (QAction* a : {main->Fmenu7, main->Fmenu6, main->Fmenu9, main->Fmenu8, main->Fmenu4, main->Fmenu5})
        a->setEnabled(true);
    // CGget comes last, once the folder, code, floor and chooser row of the project are in place.
    main->CGget();
    return main;
}

void Form3dOpen() {
    if (MDIHForm* main = MainForm()) main->OpenRunWindows();
}

void CGopen() {
    base::Trap trap;
    trap.step([] { Form3dOpen(); });
    CgState = 7;
    // Mode 2 is meant for this one load and is put back to 0 straight after it.
    PlanLoadMode = 2;
    CgPlanLoad();
    PlanLoadMode = 0;
    CurrentFloor = 1;
    BuildFloor = 1;
    BuildIndex = 0;
    ChooserPageStart = 0;
    trap.step([] { ShowForm3Ddef(); });
    // CgState was 7 before the load; 9 at this point asks for the build. Without a navigation
    // panel the build is skipped, and the state returns to 7 either way.
    if (CgState == 9) {
        if (Form3dmenu* panel = NavPanel()) trap.step([panel] { panel->CGSAKU(); });
    }
    CgState = 7;
}

void ShowForm3Ddef() {
    // The dialog is destroyed on return, so its outcome has to travel through shared state such as
    // CgState.
    Form3Ddef dialog(MainForm());
    platform::ShowModal(dialog);
}

void SetPrompt(const QString& text) {
    if (MDIHForm* main = MainForm()) main->Msg->setText(text);
}

// Without a main window the prompt reads as empty, just as SetPrompt then drops its text.
QString Prompt() {
    MDIHForm* main = MainForm();
    return main ? main->Msg->text() : QString();
}

void EnableSceneMenus() {
    if (MDIHForm* main = MainForm()) main->ShowSceneEntries(true);
}

}  // namespace cg3d
