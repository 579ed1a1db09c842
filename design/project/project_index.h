#pragma once
// The project index lives in shared/ (the structural program updates it
// too); the design program names its parts here.
#include "design/project/records.h"
#include "shared/project/project_index.h"

namespace design {
using shared::CompactIndexSlots;
using shared::DeleteProjectFiles;
using shared::IdxDel;
using shared::IdxList;
using shared::IndexDateText;
using shared::IndexListing;
using shared::IndexPage;
using shared::IndexPageRows;
using shared::IndexMarkColumns;
using shared::IndexRowCells;
using shared::IndexRowText;
using shared::IndexUpdateData;
using shared::ProjectFileExtensions;
using shared::ProjectIndexPath;
using shared::ReadProjectIndex;
using shared::StageProjectIndexUpdate;
using shared::StructureName;
using shared::UpdateProjectIndex;
}  // namespace design
