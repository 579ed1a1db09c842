#pragma once
// The folder list lives in shared/ (the structural chooser uses it too).
#include "shared/ui/dir_list.h"

namespace design {
using shared::DirList;
using shared::WithSeparator;
}  // namespace design
