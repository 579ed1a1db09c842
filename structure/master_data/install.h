#pragma once
namespace structure {
// Registers the master-data dialogs (settings menu entries 2-4) and the
// quantity check window "数量確認" with the main window.
void InstallMasterData();
}  // namespace structure
