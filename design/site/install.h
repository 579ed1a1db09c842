#pragma once
// Puts the site plan into the program: the palette window "FormSikic", the
// shell's SikiStart and SikiClick, the click procedure of EditMode 11 and its
// redraw and prompt hooks. Called once at start.
namespace design {

void RegisterSitePlan();

}  // namespace design
