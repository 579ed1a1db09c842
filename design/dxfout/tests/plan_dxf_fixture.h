#pragma once
// The plan DXF tests' common start: an empty design model, a 105 mm wall at
// module 1820, standard plot settings on A3 and no sheet layout; all of it
// cleared again afterwards.
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <gtest/gtest.h>

namespace design::plan {

class PlanDxfFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        SheetLayoutTable.clear();
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        PlotCommandSet = {};
        PlotCommandSet.paper = 3;
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        PlotCommandSet = {};
        ResetDesignModel();
    }
};

}  // namespace design::plan
