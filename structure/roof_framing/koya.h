#pragma once
// The roof framing plan ("小屋伏図"): start, command processor, redraw, step
// prompt and closing, hung on the structural main window's hooks.
#include <QtCore/QString>

#include <functional>

namespace structure {

// The derivation of the roof data and of the framing from the rooms for a
// new drawing (filled by the roof data generation; empty: nothing derived).
inline std::function<void()> RoofDataGenHook;

void KoyaStart();
void KoyaCmd();
void KoyaReDsp();
void KoyaPrompt();
void KoyaClose();
// "屋根表示": the roof data of the current floor over the drawing.
void YaneDspK();

// The step prompt of a tool after s picks (empty for the strut and others).
QString KoyaPromptText(int tool, int s);
// The beam height for the palette list's index (0-based): the code 1-10 or,
// for "任意" (10), a typed height of 30-999 mm asked until one is given.
int BeamHeightEntry(int listIndex);
// The same for the palette's current choice.
int BeamHeightEntry();

void InstallRoofFramingPlan();

}  // namespace structure
