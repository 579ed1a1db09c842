#pragma once
// A column entered on the current floor as a user enters it: the plan
// palette's size boxes filled and one click of a column tool, through plan
// input's own procedure, so the record holds what plan input stores.
#include "design/plan_input/form_heim.h"
#include "design/plan_input/heim_input.h"
#include "design/state.h"
#include "design/testing/picks.h"

#include <QtCore/QString>
#include <QtWidgets/QLineEdit>

namespace design::testing {

// Tool 17 "○型柱" or 19 "RC○柱" (the diameter goes in the box "縦") at
// (x, y) canvas units. Returns the index of the stored element, 0 when
// nothing was stored.
inline int EnterRoundColumn(int tool, float x, float y, int diameterMm) {
    FormHeim palette;
    palette.Text1[0]->setText(QString::number(diameterMm));
    const int before = PlanElementNext(1, CurrentFloor);
    PickState.pickStep = static_cast<int16_t>(SetPicks(tool, 5, {{x, y}}));
    HeimInput();
    return PlanElementNext(1, CurrentFloor) > before ? before : 0;
}

}  // namespace design::testing
