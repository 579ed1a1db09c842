#pragma once
// Test support of the structural program: a house written into a data folder,
// and the drawing window and the plans of the six drawing kinds installed as
// the program installs them.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/install.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/roof_framing/koya.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace structure::testing {

// A generated house from its element list (a ".txt" file), or a copy of a
// project folder with every file writable; `source` is relative to the
// source tree. Call under ASSERT_NO_FATAL_FAILURE.
inline void WriteTestHouse(const QString& source, const QString& dataFolder) {
    const QString path = testing_support::SourceFile(source);
    if (path.endsWith(QLatin1String(".txt"))) {
        projgen::GenerateProject(path, dataFolder);
        return;
    }
    for (const QString& name : QDir(path).entryList(QDir::Files)) {
        QFile::remove(dataFolder + name);
        ASSERT_TRUE(QFile::copy(path + u'/' + name, dataFolder + name)) << name.toStdString();
        QFile(dataFolder + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The drawing window and the foundation, sill, column, roof framing and
// equipment plans.
inline void InstallStructuralPlans() {
    InstallDrawingWindow();
    InstallFoundationPlan();
    InstallSillPlan();
    InstallColumnPlan();
    InstallRoofFramingPlan();
    InstallEquipmentPlans();
}

// Each of the six drawings opened from the main window, generated from the
// plan, and saved as it stands with 保存して作図終了. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void SaveEveryDrawingAsGenerated(MDIKForm& main, platform::ScriptedMsgBoxes& boxes) {
    for (int kind = 1; kind <= 6; ++kind) {
        main.StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        boxes.answer(platform::MsgResult::OK);  // 保存して作図を終了します。
        main.Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99) << kind;
    }
}

}  // namespace structure::testing
