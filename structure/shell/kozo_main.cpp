#include "structure/shell/kozo_main.h"

#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "shared/env_settings.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtWidgets/QLabel>

namespace structure {

void KozoDispatch() {
    const int state = StructDrawState;
    if (state < 1 || state > 6) return;
    if (const auto& cmd = Hooks().Cmd[state]) cmd();
}

MDIKForm* KozoMain(const QStringList& arguments) {
    base::Trap trap;
    MDIKForm* main = nullptr;
    // 2. Program state words.
    DrawWinOpen = 0;
    StructPalette = 0;
    // 3. The main window and its load.
    if (!trap.step([&] {
            if (!main) main = new MDIKForm;
            main->MDIForm_Load();
            main->show();
        }))
        return main;
    // 4-6. Tables, project values, state.
    if (!trap.step([] {
            InitTables();
            ResetStartState();
        }))
        return main;
    // 7. The data folder from the settings file (created empty when missing).
    if (!trap.step([] {
            shared::TouchEnvSettings();
            const QString folder = shared::ReadEnvSettings()[shared::env::DataFolder];
            StructStringTable(1) = folder.isEmpty() ? QString()
                                                    : base::WithTrailingSlash(base::ResolveStoredPath(folder));
        }))
        return main;
    // 8. The menus without a project.
    if (!trap.step([&] { main->SetNoProjectMenus(); })) return main;
    // 9-12. The project of the command tail.
    const QString tail = arguments.join(QLatin1Char(' ')).trimmed();
    if (tail.isEmpty()) return main;
    trap.step([&] {
        const QString code = PathFname(tail);
        // A code that fails the check never reaches a path: no project.
        if (!base::IsValidProjectCode(code)) return;
        StructStringTable(1) = base::WithTrailingSlash(base::DirPart(tail));
        ProjectCode = code;
        main->Label2[0]->setText(ProjectCode);
        StructFileRequest = 0;
        StructToolCode.step = 0;
        CurrentFloor = 1;
        main->Label2[5]->clear();
        main->SetProjectMenus();
    });
    return main;
}

}  // namespace structure
