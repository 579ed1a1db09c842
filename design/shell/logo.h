#pragma once
// The product logo lives in shared/ (drawn by the version box of every program).
#include "shared/logo.h"

namespace design {
using shared::MakeLogo;
}  // namespace design
