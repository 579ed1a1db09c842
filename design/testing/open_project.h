#pragma once
// A project of the data folder opened into the design tables as 図面入力
// opens it: the start state, the plan, roof plan and CG parts of `code`
// loaded, the project's module taken, floor 1 current.
#include "design/project/zumen_load.h"
#include "design/state.h"

#include <QtCore/QString>

namespace design::testing {

inline void OpenProject(const QString& dataFolder, const QString& code = QStringLiteral("HOUSE1")) {
    ResetStartState();
    FolderList(1) = dataFolder;
    ProjectCode = code;
    DrawingKind = 0;
    ZumenLoad();
    ModuleSize = ProjectSettings(10);
    CurrentFloor = 1;
}

}  // namespace design::testing
