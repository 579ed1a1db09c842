#pragma once
// Puts the plan window into the program: registers the window "FormSakuz"
// with the shell, fills the shell's hooks SakuzOpen, SakuzDspInit,
// SakuzCroff, SakuzBmpSaku and SakuzResized, and gives the number-input
// routine its Croff hook. Called once at start.
namespace design {

void InstallDrawingWindow();

}  // namespace design
