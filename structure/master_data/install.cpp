/*
 * Fills the shared hook table with functions that open the dialogs. MainForm() is asked for the
 * parent window when a hook runs, not when it is installed.
 */
#include "structure/master_data/install.h"

#include "structure/takeoff/fork_suryo.h"
#include "structure/master_data/master_dialogs.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"

namespace structure {

void InstallMasterData() {
    StructHooks& h = Hooks();
    h.MasterDialog[2] = [] { ShowForkKpit(MainForm()); };
    h.MasterDialog[3] = [] { ShowForkZaishu(MainForm()); };
    h.MasterDialog[4] = [] { ShowForkZaiset(MainForm()); };
    h.ShowQuantityList = [] { ShowForkSuryo(MainForm()); };
}

}  // namespace structure
