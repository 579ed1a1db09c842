#pragma once
// Puts fitting setting into the program: the palette window "FormTategu" that
// the shell's "建具設定" opens, the input procedure of EditMode 2 for the click
// dispatcher, the step prompt of the plan window, and the hand-back of the
// registered-fitting chooser. Called once at start.
namespace design {

void RegisterFittingInput();

}  // namespace design
