#pragma once
// State of the plan window FormSakuz that the input and drawing procedures
// share with it.
#include <cstdint>

namespace design {

// 1 while the cross-hair is drawn on the plan canvas.
inline int16_t CrossHairShown = 0;
// In EditMode 8 and 9: 1 while the plan canvas (not the perspective window)
// is the visible one of the two.
inline int16_t PlanViewShown = 0;

}  // namespace design
