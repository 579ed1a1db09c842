#pragma once

namespace structure {

// Fills the output entries of the program's hooks: the layout window of the
// two output commands, its Prset and KzOutInit for the settings dialog.
void InstallOutput();

}  // namespace structure
