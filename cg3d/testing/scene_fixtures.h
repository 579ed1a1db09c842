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
#include <cmath>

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

// Whether the segment a-b crosses a face of the builder (each face fanned
// into triangles from its first corner).
inline bool SegmentHitsFace(const cg3d::rm::MeshBuilder& mb, cg3d::rm::Vec3 a, cg3d::rm::Vec3 b) {
    namespace rm = cg3d::rm;
    const auto sub = [](rm::Vec3 p, rm::Vec3 q) { return rm::Vec3{p.x - q.x, p.y - q.y, p.z - q.z}; };
    const auto cross = [](rm::Vec3 p, rm::Vec3 q) {
        return rm::Vec3{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
    };
    const auto dot = [](rm::Vec3 p, rm::Vec3 q) { return double(p.x) * q.x + double(p.y) * q.y + double(p.z) * q.z; };
    const rm::Vec3 d = sub(b, a);
    for (int f = 0; f < mb.GetFaceCount(); ++f) {
        const rm::Face& face = mb.GetFace(f);
        const rm::Vec3 v0 = mb.GetVertex(face.GetVertexIndex(0));
        for (int k = 1; k + 1 < face.GetVertexCount(); ++k) {
            const rm::Vec3 v1 = mb.GetVertex(face.GetVertexIndex(k)), v2 = mb.GetVertex(face.GetVertexIndex(k + 1));
            const rm::Vec3 e1 = sub(v1, v0), e2 = sub(v2, v0), p = cross(d, e2);
            const double det = dot(e1, p);
            if (std::fabs(det) < 1e-12) continue;
            const rm::Vec3 s = sub(a, v0), q = cross(s, e1);
            const double u = dot(s, p) / det, v = dot(d, q) / det, t = dot(e2, q) / det;
            if (u >= 0 && v >= 0 && u + v <= 1 && t >= 0 && t <= 1) return true;
        }
    }
    return false;
}

}  // namespace cg3d_testing
