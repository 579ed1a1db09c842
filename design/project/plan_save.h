#pragma once
// Putting the plan in order before it is saved: doubled columns removed and
// walls split where other elements meet them.
namespace design {

// Removes doubled columns on floors 1..floors (field 5 set to 0).
void ColumnDedup(int floors);
// ColumnDedup, then splits walls at meeting points on floors 1..floors.
void WallSplit(int floors);

}  // namespace design
