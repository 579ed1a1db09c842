#pragma once
// Puts the face drawing editor into the program: the shell's "立面図作成" and
// "展開図作成" (RituStart) and face redraw (MenReDsp), the click procedure of
// EditMode 5 and 6, the step prompts, the windows FormRitu, FormTenk and
// FormRnew, and the symbol chooser's hand-back to the palette. Called once
// at start.
namespace design {

void RegisterFaceEditor();

}  // namespace design
