#pragma once
// The set-ups the scene and builder tests share.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <array>

namespace cg3d_testing {

// A temporary program folder, a 320 x 240 view with no texture used yet, and
// the program state reset before and after each test.
struct SceneFixture : ::testing::Test {
    testing_support::TempProgramFolder pf;
    QWidget view;
    cg3d::SceneModel scene;
    cg3d::CgModel model;

    void SetUp() override {
        cg3d::ResetProgramState();
        view.resize(320, 240);
        cg3d::UsedTextureList.clear();
    }
    void TearDown() override { cg3d::ResetProgramState(); }

    // A 4 x 4 texture picture of one colour in the program folder; returns its path.
    QString texture(const QString& name) {
        const QString p = pf.file(name);
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(qRgb(10, 20, 30));
        img.save(p);
        return p;
    }
};

// The builders' tests: a model made by hand on the 1820 module, foundation
// 500 and storey 3000, and the work builders the passes fill.
struct BuilderFixture : SceneFixture {
    cg3d::WorkBuilders w;

    void SetUp() override {
        SceneFixture::SetUp();
        model.ModuleSize = 1820;
        model.ProjectSettings[1] = 500;
        model.ProjectSettings[2] = 3000;
    }

    // Two storeys (the upper one 6000 over the ground), walls 120, floor 1
    // being built, the roof tables and the roof edge store empty.
    void twoStoreys() {
        model.ProjectSettings[3] = 6000;
        model.ProjectSettings[8] = 120;
        model.ProjectSettings[9] = 2;
        cg3d::BuildFloor = 1;
        cg3d::ClearRoofTables(2);
        cg3d::ClearRoofEdgeStore();
    }

    // Appends a plan element (words 1 to 8) to `floor`; returns its index.
    int addElement(int floor, std::array<int16_t, 8> v) {
        const int i = model.planNext[size_t(floor)]++;
        for (int k = 1; k <= 8; ++k) model.PlanElementTable(k, floor, i) = v[size_t(k - 1)];
        return i;
    }
    // Appends a room (words 1 to 8) to `floor`; returns its index.
    int addRoom(int floor, std::array<int16_t, 8> v) {
        const int i = model.roomNext[size_t(floor)]++;
        for (int k = 1; k <= 8; ++k) model.RoomTable(k, floor, i) = v[size_t(k - 1)];
        return i;
    }
    // Appends a CG part (values 1 to 10 and its name) to `floor`; returns its index.
    int addPart(int floor, std::array<float, 10> f, const QString& name = {}) {
        const int i = ++model.cgPartCount[size_t(floor)];
        for (int k = 1; k <= 10; ++k) model.CgPartTable(k, floor, i) = f[size_t(k - 1)];
        model.CgPartNames(floor, i) = name;
        return i;
    }
};

}  // namespace cg3d_testing
