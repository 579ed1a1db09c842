#pragma once
// The helpers of the project windows live in shared/ (the structural windows use them too).
#include "shared/ui/ui_helpers.h"

namespace design::project_ui {
using shared::BackColor;
using shared::CentreOnScreen;
using shared::MakeFixedToolWindow;
using shared::PlacedLabel;
using shared::SetBackColor;
}  // namespace design::project_ui
