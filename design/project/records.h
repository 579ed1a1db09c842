#pragma once
// The record layouts of the project files live in shared/ (the structural
// program reads and writes them too); the design program names them here.
#include "shared/project/records.h"

namespace design {
using shared::ElementBlockRecord;
using shared::LineBlockRecord;
using shared::ProjectIndexEntry;
using shared::ProjectIndexRecord;
using shared::ProjectKey;
using shared::RecordBytes;
}  // namespace design
