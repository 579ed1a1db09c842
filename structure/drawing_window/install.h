#pragma once
namespace structure {

// Registers the drawing window with the main window's hooks: cross-hair off,
// picture hand-over, view menu, fitting on a resize, and a plain quantity
// window when no other is registered.
void InstallDrawingWindow();

}  // namespace structure
