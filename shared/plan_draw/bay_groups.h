#pragma once
// The bay windows (出窓) of a floor's plan elements as groups: a bay window is
// a chain of elements with the bay-window mark (hundreds digit 3 of field 5)
// that starts at a bay-window waist wall (318). A bay fitting that no group
// collects (a 出窓 sash placed alone on a wall, with no waist wall and no
// side walls around it) is an ordinary opening of its kind to every reader.
#include <functional>
#include <vector>

namespace shared {

// Whether a plan element code (field 5) is a bay-window fitting: hundreds
// digit 3 with kind 2, 4, 5, 6, 7 or 11.
bool IsBayFitting(int code);

// The elements the bay-window groups tried against a chain's end, one for
// each element looked at in a sweep (read by the tests of how the work of
// its callers grows).
inline long long BayGroupRowsTried = 0;

// Field `field` (1..9) of element `e` (1..count) of one floor.
using PlanFieldFn = std::function<int(int field, int e)>;

// For elements 0..count, whether the group of some bay-window waist wall of
// the floor collects it (the waist walls that start a group included). A
// group grows from its waist wall's second end through the marked elements
// of kinds 1, 2, 4, 5, 6, 7, 11 and 18 that share an end exactly with the
// chain's current end, in element order, sweep after sweep, until a sweep adds
// nothing or the chain comes back to its start; it holds ten members besides
// its waist wall. The marked elements are filed by their ends, so that a
// sweep asks only those ending at the chain's end, in element order;
// everyElement tries every element at every step, as a check of the former.
std::vector<bool> BayGroupMembers(int count, const PlanFieldFn& field, bool everyElement = false);

// For elements 0..count: the bay fittings that no group collects.
std::vector<bool> LoneBayFittings(int count, const PlanFieldFn& field);

// For elements 0..count: the bay fittings that no group collects and whose
// ends lie off every other bay-window element's ends (`near` plan units or
// more apart on either axis): a bay sash standing alone, with nothing of a
// bay window joined to it. The drawings that gather a bay window's side
// walls and sashes by their touching ends, waist wall or not, draw only
// these as ordinary openings.
std::vector<bool> IsolatedBayFittings(int count, const PlanFieldFn& field, int near = 40);

}  // namespace shared
