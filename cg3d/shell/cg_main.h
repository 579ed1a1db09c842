#pragma once
// The start-up of the 3D program, the opening of a CG run and the services
// the windows share: the prompt line, the scene menus, the settings dialog.
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace cg3d {

class MDIHForm;

// The name of the program's single-instance lock.
inline constexpr const char* InstanceName = "Tlw3DHS";
// The page "DirectXダウンロード" opens: our own help page (nothing to download).
inline constexpr const char* RuntimePageName = "VISKA-TL.chm";

// The project of a command tail: data folder (with a trailing separator) and
// code. An empty tail, or a code that fails the project-code check, gives
// no project (valid false).
struct LaunchProject {
    bool valid = false;
    QString dataFolder;
    QString code;
};
LaunchProject ParseCommandTail(const QString& tail);

// The place of the view window in a main window of the given size (twips):
// top 0, left 1590, width - 1780, height - 1590.
QRect Form3dRect(int mainWidth, int mainHeight);

// The heights text of the main window: "基礎 " + foundation ("#####") + "mm",
// then for each floor 1..floors whose room counter is above 1: four blanks,
// the floor, "階桁高 ", the eaves height ("######") and "mm".
QString HeightsText(int foundation, int floors, const int16_t* eaves /*1..5*/, const int16_t* roomNext /*1..5*/);

// Start-up: settings files, the main window and the project of the command
// tail (opened at once through CGget). Returns the main window.
MDIHForm* CgMain(const QString& commandTail);

// Loads the start-up settings ("Mucgkan.cgs", "Mucgtset.isu", "Mucgset.isu")
// into the program state, creating each one that is missing (the first two
// empty). Reports a bad value through the reporter and goes on.
void LoadStartupSettings();

// Opens a CG run: view window and navigation panel, plan load, settings
// dialog, and the build when the dialog ends with 開始. Leaves CgState 7.
void CGopen();
// Places and shows the view window.
void Form3dOpen();

// Shows the build settings dialog modally.
void ShowForm3Ddef();
// The main window's prompt line.
void SetPrompt(const QString& text);
QString Prompt();
// After a build: the export and scene entries of the main window enabled.
void EnableSceneMenus();

}  // namespace cg3d
