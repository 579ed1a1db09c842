#pragma once
// The foundation plan ("基礎図"): start, step prompt, command processor,
// redraw and the drawer of one element.
#include <QtCore/QString>

namespace platform {
class Canvas;
}

namespace structure {

void KisoStart();
void KisoPrompt();
// "◎" + phrase + "を指示して下さい｡", or empty.
QString KisoPromptText(int tool, int step);
void KisoCmd();
void KisoReDsp();
// Draws element i of FoundationTable.
void KisoDraw(platform::Canvas& cv, int i);
// Whether an anchor bolt may stand at (x, y) tenths: the canvas shows a
// footing's fill colour (12 or 13) at that whole canvas unit.
bool AnchorOnFooting(const platform::Canvas& cv, int x, int y);
void KisoClose();

// Registers the plan with the main window's hooks and the view menu.
void InstallFoundationPlan();

}  // namespace structure
