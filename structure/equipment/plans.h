#pragma once
// The electrical and plumbing plans: start, step prompt, redraw of the
// current floor, the command processors (symbols, fixtures, pipes and the
// common drawing tools) and the quantity lists.
#include "structure/common/quantity_list.h"

#include <array>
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
// The kind totals of the open plan over floors 1 to the floor count, by
// EquipmentKind 1..11 (index 0 unused): the electrical plan counts the
// symbols of kinds 1-9; the plumbing plan counts the fixtures of kinds 1-4
// and adds up the plan lengths of the pipes of kinds 5-9 in tenths of a
// metre. The save puts them into the drawing file's header, where the
// quantity take-off reads them. A total past 16 bits raises overflow.
using EquipmentTotals = std::array<int, 12>;
EquipmentTotals DenkiTotals();
EquipmentTotals HaisuiTotals();
// The quantity lines of the open plan over floors 1 to the floor count.
std::vector<QuantityLine> DenkiQuantities();
std::vector<QuantityLine> HaisuiQuantities();

// Closes the palette and the drawing window of the open plan.
void EquipmentClose();

// Registers the two plans with the main window's hooks.
void InstallEquipmentPlans();

}  // namespace structure
