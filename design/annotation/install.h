#pragma once
// Puts annotation input into the program: the palette window "FormKigo" that
// the shell's "記号入力" opens, the input procedure of EditMode 3 for the
// click dispatcher, the step prompt of the plan window, the picture size of
// a BMP export and the registered-symbol chooser's hand-back to the palette.
// Called once at start.
namespace design {

void RegisterAnnotationInput();

}  // namespace design
