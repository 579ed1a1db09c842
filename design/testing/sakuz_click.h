#pragma once
// Clicks on the drawing window for the tests that drive an input procedure
// through the real window.
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"

#include <gtest/gtest.h>

namespace design::testing {

// A click on the drawing window's canvas at canvas units (x, y), the pointer
// moved there first; a failure when no drawing window is open.
inline void ClickSakuz(double x, double y) {
    FormSakuz* form = SakuzWindow();
    ASSERT_TRUE(form);
    form->Picture3_MouseMove(0, 0, x, y);
    form->Picture3_MouseDown(1, 0, x, y);
}

}  // namespace design::testing
