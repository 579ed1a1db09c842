#pragma once
// Plan input (EditMode 0): the start of an open plan, the step prompt and the
// input procedure that acts on every completed pick of the plan window.
#include <QtCore/QString>

#include <functional>

namespace design {

// Shows the plan window, empties the design tables, loads the current
// project and puts the user on floor 1.
void PlanStart();

// The step prompt of a plan tool at a pick step ("" for tools without one).
QString HeimPrompt(int tool, int step);
// Writes the step prompt of the current tool into the main window's prompt line.
void HeimMsg();

// The input procedure: acts on the pick in PickState (and CursorPos) by the
// current tool, the sub-command of PickState. Menu commands call it with
// sub-commands 43 (up-down mirror), 44 (left-right mirror) and 45 (floor copy).
void HeimInput();

// The floor copy of sub-command 45: asks for the target floor with FormKai,
// copies the current floor onto it and makes it the current floor.
void KaiCopy();
// The floor area of sub-command 42: the closed outline of PickState points
// 1..pick step, added to the current floor's area and shown in the floor label.
void MensekiCalc();
// The two mirrors (sub-commands 43 and 44) of the current floor.
void HantenY();
void HantenX();

// The registered-symbol placement (tools 39 and 50) lives with the symbol
// library; it plugs in here. Without one those tools do nothing.
void SetRegisteredSymbolInput(std::function<void()> proc);

}  // namespace design
