#pragma once

namespace design {

// Puts roof plan input into the program: its input procedure and prompt for
// EditMode 4, the shell's hooks YaneWkInit and ShowRoofEaves, the palette
// window FormYane and the snap points of the plan window's polyline pick.
void RegisterRoofInput();

}  // namespace design
