#include "design/shell/sys_start.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "shared/env_settings.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>

namespace design {

MDIHForm* SysStart() {
    base::Trap trap;
    MDIHForm* main = nullptr;

    // Start values of the whole state (tables in their start-up shapes,
    // ProjectSettings, ModuleSize, EditMode 99, ZoomScale 1, CG textures ...).
    if (!trap.step([] {
            ResetStartState();
            PickStateSaved = PickRecord{};
            CursorPos = CursorPoint{};
        }))
        return nullptr;

    // The environment settings file (created empty when missing): line 16
    // says whether the window placement is kept. A value that is no small
    // number counts as 0, so one bad line never keeps the program from
    // starting (the settings dialog then offers to repair it).
    if (!trap.step([] {
            shared::TouchEnvSettings();
            const shared::EnvSettings env = shared::ReadEnvSettings();
            WindowPlaceOff = shared::WindowPlaceFlag(env);
        }))
        return nullptr;

    // The main window; its load step runs before it is shown.
    if (!trap.step([&] {
            if (!main) main = new MDIHForm;
            main->MDIForm_Load();
            main->show();
        }))
        return main;

    // The data folder: line 1, ending in a separator.
    if (!trap.step([] {
            shared::TouchEnvSettings();
            const QString folder = shared::ReadEnvSettings()[shared::env::DataFolder];
            FolderList(1) = folder.isEmpty() ? QString()
                                             : base::WithTrailingSlash(base::ResolveStoredPath(folder));
        }))
        return main;

    // Until a project is chosen only the project entry, the exit, the tools and
    // the help are available.
    trap.step([&] {
        for (QAction* a : {main->Fmenu2, main->Fmenu3, main->Fmenu4, main->Fmenu5, main->Fmenu6, main->Fmenu7,
                           main->Fmenu8, main->Fmenu9, main->Fmenu11, main->Fmenu12, main->Fmenu13, main->Emenu1,
                           main->Emenu2, main->Emenu3, main->Emenu4, main->Vmenu2, main->Vmenu3, main->Vmenu4,
                           main->Vmenu5, main->Vmenu6, main->Vmenu7, main->Vmenu8, main->Pmenu1, main->Pmenu2})
            a->setEnabled(false);
    });

    // A data folder that has gone (removed by hand, say) is made again, so
    // the project chooser never falls back to the program folder and projects
    // are never saved beside the program. Only the folder itself is made: a
    // folder whose parent is missing too (a disk not mounted) is reported.
    trap.step([] {
        const QString& folder = FolderList(1);
        if (folder.isEmpty() || QFileInfo(folder).isDir()) return;
        if (!QDir().mkdir(folder)) base::Raise(base::err::PathNotFound, folder);
    });
    return main;
}

}  // namespace design
