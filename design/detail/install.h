#pragma once
// Puts the detail editor into the program: the menu commands, the palette
// FormHSsk, the click input, the redraw and the step prompt. Called once at
// start.
namespace design {

void RegisterDetailEditor();

}  // namespace design
