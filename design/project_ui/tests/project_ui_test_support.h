#pragma once
// Common set-up of the project window tests: a temporary program folder with
// its data folder, the design state at its start values, scripted boxes and
// an error reporter that records the numbers it is asked about.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <QtCore/QList>
#include <gtest/gtest.h>

namespace project_ui_test {

class ProjectUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        design::ResetStartState();
        base::SetReporter([this](int n) {
            errors.append(n);
            return answer;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        design::ResetStartState();
    }
    // Texts of the boxes shown so far.
    QStringList boxTexts() const {
        QStringList out;
        for (const auto& b : boxes.shown()) out << b.text;
        return out;
    }

    testing_support::TempProgramFolder program;
    platform::ScriptedMsgBoxes boxes;
    QList<int> errors;
    base::TrapAnswer answer = base::TrapAnswer::Leave;
};

}  // namespace project_ui_test
