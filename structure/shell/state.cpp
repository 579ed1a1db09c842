/*
 * Puts the shared project context and mode words back to their no-project start values in one
 * pass.
 */
#include "structure/shell/state.h"

namespace structure {

void ResetStartState() {
    ModuleSize = 1820;
    ProjectSettings.ReDim(std::array<base::Bounds, 1>{base::Bounds{1, 15}});
    ProjectSettings(1) = 500;
    // Slots 2 to 6 rise by 3000 per floor: 3000 up to 15000.
    for (int k = 2; k <= 6; ++k) ProjectSettings(k) = static_cast<int16_t>((k - 1) * 3000);
    ProjectSettings(7) = 1;
    ProjectSettings(8) = 105;
    ProjectSettings(9) = 3;
    ProjectSettings(10) = ModuleSize;
    ProjectCode.clear();
    StructToolCode = {};
    StructDrawState = 99;
    ZoomScale = 1.0f;
    StructFileRequest = 0;
    ExitConfirmed = 0;
    DrawWinOpen = 0;
    StructPalette = 0;
    CurrentFloor = 1;
    SnapPitch = 1;
    EntryText.clear();
    // Slot 1 is the data folder, so callers set it after this reset.
    for (int k = 1; k <= 12; ++k) StructStringTable(k).clear();
}

}  // namespace structure
