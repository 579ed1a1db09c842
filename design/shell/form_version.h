#pragma once
// The version box lives in shared/ (the structural program shows it too).
#include "shared/form_version.h"

namespace design {
using shared::frmAbout;
using shared::ProgramTitle;
using shared::VersionMajor;
using shared::VersionMinor;
using shared::VersionText;
}  // namespace design
