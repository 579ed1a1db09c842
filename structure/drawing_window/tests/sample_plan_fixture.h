#pragma once
// The structural program started on the sample project with the drawing
// window and one plan installed, message boxes and dialogs scripted and the
// errors it reports gathered; the drawing window's clicks and the palette's
// options for the test to drive it with.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/install.h"
#include "structure/drawing_window/palettes.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace kz_plan_test {

class SamplePlanTest : public ::testing::Test {
protected:
    // Writes the sample project (the drawings of the extensions `exts`),
    // starts the program on it and installs the drawing window and the plans
    // `installPlans` installs. Call it from SetUp: a program that does not
    // start stops the test.
    void StartOnSample(void (*installPlans)(), std::initializer_list<const char*> exts = {"M1", "M2"}) {
        structure::Hooks() = structure::StructHooks{};
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteSampleProject(tp.dataPath(), exts);
        main.reset(structure::KozoMain({tp.dataPath() + "SAMPLE"}));
        ASSERT_TRUE(main);
        structure::InstallDrawingWindow();
        installPlans();
    }
    // The same on the house a new user entered by hand in the design program
    // (design/shell/tests/fixtures/new_user_house, project "HOUSE1"): a plan
    // on the lattice of the drawing window's opening view.
    void StartOnHandEnteredHouse(void (*installPlans)()) {
        structure::Hooks() = structure::StructHooks{};
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
        main.reset(structure::KozoMain({tp.dataPath() + "HOUSE1"}));
        ASSERT_TRUE(main);
        structure::InstallDrawingWindow();
        installPlans();
    }
    void TearDown() override {
        structure::PaletteClose();
        structure::SakuzClose();
        main.reset();
        structure::Hooks() = structure::StructHooks{};
        base::SetReporter({});
    }

    // A click of the left button at (x, y) on the drawing window's plan.
    void click(double x, double y) {
        structure::ForkSakuz* w = structure::SakuzWindow();
        ASSERT_TRUE(w);
        w->Picture3_MouseMove(0, 0, x, y);
        w->Picture3_MouseDown(1, 0, x, y);
    }
    // Chooses the palette's option `index`.
    void option(int index) { structure::PaletteWindow()->Option1->setValue(index, true); }

    testing_support::TempProgramFolder tp;
    std::unique_ptr<structure::MDIKForm> main;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QList<int> errors;
};

}  // namespace kz_plan_test
