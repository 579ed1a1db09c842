#pragma once
// The column plan ("柱伏図"): start, prompt, command processor, the redraw of
// the current floor, the drawer of one record and the species-page mark view.
#include <QtCore/QString>

namespace platform {
class Canvas;
}

namespace structure {

void HasiraStart();
// "◎" + phrase + "を指示して下さい｡" for a tool.
QString HasiraPromptText(int tool);
void HasiraPrompt();
void HasiraCmd();
void HasiraReDsp();
void HasiraMarkReDsp();
// Record r of CurrentFloor: the column with its length mark and grade label,
// or the text character.
void HasiraDraw(platform::Canvas& cv, int r);
// Record r of CurrentFloor in the mark view: species fill and size ring.
void HasiraMarkDsp(platform::Canvas& cv, int r);
// The species colour of a class (0 and 11 white).
int SpeciesColour(int speciesClass);
void HasiraClose();

// Registers the plan with the main window's hooks and the species-page switch.
void InstallColumnPlan();

}  // namespace structure
