#pragma once
// Puts plan input into the program: the shell's hooks PlanStart, HeimInput
// and HeimFirstTool, the palette window "FormHeim", the input procedure of
// EditMode 0 for the click dispatcher and the step prompt of the plan window.
// Called once at start.
namespace design {

void RegisterPlanInput();

}  // namespace design
