#pragma once
// Window and pick state of the main window that design/state.h does not hold.
#include "design/state.h"

namespace design {

// The pick saved by a zoom button before the zoom tool starts; StepRestore
// copies sub-command, pick style, pick step and entries 1..20 back.
inline PickRecord PickStateSaved;

// The cursor position (canvas units, snapped) of the last mouse move on the
// active drawing canvas: the pending point of every pick.
struct CursorPoint {
    float x = 0.0f;
    float y = 0.0f;
};
inline CursorPoint CursorPos;

}  // namespace design
