#pragma once
// Puts room allocation into the program: the palette window "FormHeya" that
// the shell's "部屋割付設定" opens, the input procedure of EditMode 1 for the
// click dispatcher and the step prompt of the plan window. Called once at start.
namespace design {

void RegisterRoomInput();

}  // namespace design
