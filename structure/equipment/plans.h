#pragma once
// The electrical and plumbing plans: start, step prompt, redraw of the
// current floor, the command processors (symbols, fixtures, pipes and the
// common drawing tools) and the quantity lists.
#include "structure/common/quantity_list.h"

#include <vector>

namespace structure {

void DenkiStart();
void HaisuiStart();
void DenkiPrompt();
void HaisuiPrompt();
// The prompt text for a tool and step (empty: none).
QString DenkiPromptText(int tool, int step);
QString HaisuiPromptText(int tool, int step);
void DenkiReDsp();
void HaisuiReDsp();
void DenkiCmd();
void HaisuiCmd();

// Duplicate symbols (same kind on the same point, kinds 1..11 electrical,
// 1..4 plumbing) get kind 0 on floors 1 to the floor count.
void RemoveDuplicateSymbols(bool plumbing);
// The quantity lines of the open plan over floors 1 to the floor count.
std::vector<QuantityLine> DenkiQuantities();
std::vector<QuantityLine> HaisuiQuantities();

// Closes the palette and the drawing window of the open plan.
void EquipmentClose();

// Registers the two plans with the main window's hooks.
void InstallEquipmentPlans();

}  // namespace structure
