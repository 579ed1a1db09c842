#pragma once
namespace design {

// Hangs the layout window, the standard-drawing preparation and the paper run
// on the main window's output commands.
void RegisterOutput();

}  // namespace design
