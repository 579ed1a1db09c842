#pragma once
// A started design program in a temporary program folder, with message boxes,
// dialogs and program starts scripted.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/program.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/sys_start.h"
#include "design/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/testing/recorded_effects.h"

#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace design::testing {

class ShellTest : public ::testing::Test, protected platform::testing::RecordedEffects {
protected:
    void TearDown() override {
        main.reset();
        ClearWindows();
        Hooks() = ShellHooks{};
    }

    // Writes "Muprset.isu" with the given lines (quoted, CR LF).
    void WriteEnv(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& l : lines) bytes += "\"" + l.toUtf8() + "\"\r\n";
        testing_support::WriteAll(folder.file(QStringLiteral("Muprset.isu")), bytes);
    }

    // Env lines with the data folder in line 1 and the placement flag in line 16.
    static QStringList Env(const QString& dataFolder, const QString& placeOff) {
        QStringList l{dataFolder, "", "", "LPT1", "HP-GL", "左下端", "0.1", "A3", "9600", "8", "なし", "1", "なし",
                      "1820", "1", placeOff};
        return l;
    }

    void Start() { main.reset(SysStart()); }

    // Starts the program with every subsystem installed, on the data folder
    // of the temporary program folder, with project `code` chosen. Call it
    // through ASSERT_NO_FATAL_FAILURE: it stops when the program did not start.
    void StartWithProject(const QString& code) {
        WriteEnv(Env(folder.dataPath(), "0"));
        InstallSubsystems();
        Start();
        ASSERT_TRUE(main);
        ProjectCode = code;
        main->SetProjectEntriesEnabled(true);
    }

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<MDIHForm> main;
};

}  // namespace design::testing
