// The roof of the sample houses built end to end: the project generated from
// its readable description, loaded, built by the scene build with the roof
// call, checked in the roof tables and, for the gable and the hip, in the
// 3-D DXF export read back by python3-ezdxf.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

using namespace cg3d;
using testing_support::SourceFile;

namespace {

struct RoofHouse : cg3d_testing::SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgOptions[26] = 0;
        CgOptions[28] = 0;
    }
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    void build(const char* file, const char* code) {
        projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/") + QString::fromLatin1(file)),
                                 pf.dataPath());
        CgPlanLoad(model, pf.dataPath(), QString::fromLatin1(code), pf.path());
        InstallRoofPass({});
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    }
    QStringList check(const char* roof) {
        const QString dxf = pf.file(QStringLiteral("roof.dxf"));
        QFile f(dxf);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
        f.close();
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {SourceFile(QStringLiteral("cg3d/roof/tests/roof_check.py")), dxf, QString::fromLatin1(roof),
                 QString::number(double(scene.PlanCentre.X)), QString::number(double(scene.PlanCentre.Z)),
                 QString::number(model.ModuleSize)});
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
};

}  // namespace

TEST_F(RoofHouse, GableFacesLieInTheRoofPlanes) {
    build("gable.txt", "GABLE1");
    EXPECT_EQ(RoofPieceAdded, 1);
    ASSERT_EQ(RoofFaceCount[1], 2);
    // Ridge stored once per face, in opposite directions: two 3-D lines.
    EXPECT_EQ(RoofEdgeStoreCount[1], 2);
    // Verges (class 4) and the ridge copies (class 2): six rows, no seams.
    EXPECT_EQ(RoofLineCount[1], 6);
    // Two faces: band 4 + slab 4 faces each; the export leaves out the second
    // band face along the ridge (the same corners).
    EXPECT_EQ(scene.CombinedBuilder->GetFaceCount(), 16);
    const QStringList out = check("gable");
    EXPECT_EQ(out, (QStringList{QStringLiteral("faces 11"), QStringLiteral("off 0")}));
    // A wall point under the ridge: the ridge height less the foundation.
    BuildFloor = 1;
    float H = 0;
    EXPECT_NEAR(YchkLine(200, -144, H, 200, -144), 4819 - 500, 1e-3);
}

TEST_F(RoofHouse, HipFacesLieInTheRoofPlanesAndRidgeCapsFollowTheRidge) {
    CgOptions[26] = 1;
    build("hip.txt", "HIP001");
    // Two trapezoids and two triangles.
    ASSERT_EQ(RoofFaceCount[1], 4);
    const QStringList out = check("hip");
    ASSERT_EQ(out.size(), 2);
    // Caps lie above the roof surface: count only the faces off the surface.
    const int off = out[1].mid(4).toInt();
    EXPECT_GT(off, 0);
    // The ridge cap's bar: vertices along the ridge (plan y 1440 = scene z 14.4 - centre).
    bool along = false;
    const rm::MeshBuilder& mb = *scene.CombinedBuilder;
    const float ridgeTop = float(96.0 / 1820 * 4819 / 10 + 1.2);
    for (int i = 0; i < mb.GetVertexCount(); ++i) {
        const rm::Vec3 v = mb.GetVertex(i);
        if (std::abs(v.y - ridgeTop) < 1e-3 && std::abs(v.z - (-14.4f - scene.PlanCentre.Z + 0.2f)) < 1e-3)
            along = true;
    }
    EXPECT_TRUE(along);
    CgOptions[26] = 0;
}

TEST_F(RoofHouse, HipGableLShapeAndTwoFloors) {
    struct Case {
        const char* file;
        const char* code;
        std::array<int, 3> faces;
    } cases[] = {// long sides 2 pieces each, ends 3 (cut at the gable foot and the hip ends)
                 {"hip_gable.txt", "HIPGB1", {10, 0, 0}},
                 {"l_valley.txt", "LSHAP1", {10, 0, 0}},  // faces of four levels in 3 pieces
                 {"two_floor_roofs.txt", "TWOFL1", {1, 2, 0}}};
    for (const Case& c : cases) {
        scene = SceneModel{};
        model = CgModel{};
        build(c.file, c.code);
        for (int f = 1; f <= 2; ++f)
            if (f <= model.floors()) EXPECT_EQ(RoofFaceCount[size_t(f)], c.faces[size_t(f - 1)]) << c.file << f;
        EXPECT_EQ(RoofPieceAdded, 1) << c.file;
    }
}

// The hand-entered house: hip roofs over the east wing (floor 1, eaves at
// stored height 4496 = 3136 mm, hips up to 4112 = 3864 mm, eaves depth 910 mm
// = 48 canvas units) and the west block (floor 2, 3019 = 5936 mm up to 2539 =
// 6846 mm). Values worked by hand from the roof plan: canvas x = stored / 10,
// y = -stored / 10, mm = 1820 / 960 x (6150 - stored).
TEST_F(RoofHouse, HandEnteredHouseRoofTablesAndSoffits) {
    CgOptions[28] = 1;
    ASSERT_TRUE(testing_support::CopyNewUserHouse(pf.dataPath()));
    CgPlanLoad(model, pf.dataPath(), QStringLiteral("HOUSE1"), pf.path());
    InstallRoofPass({});
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    EXPECT_EQ(RoofPieceAdded, 1);
    // Floor 1: 11 lines of kinds 3 to 7 (the west edge against the block is
    // kind 6, class 3) and 4 seams; the four faces in 8 pieces; six distinct
    // stored edges.
    EXPECT_EQ(RoofLineCount[1], 15);
    EXPECT_EQ(RoofFaceCount[1], 8);
    EXPECT_EQ(RoofEdgeStoreCount[1], 6);
    EXPECT_EQ(RoofFaceCount[2], 8);
    const auto row = [](auto& table, int floor, int fields, int i) {
        std::vector<int> v;
        for (int f = 1; f <= fields; ++f) v.push_back(int(std::lround(double(table(floor, f, i)))));
        return v;
    };
    struct Row {
        int floor, index;
        std::vector<int> values;
    };
    // The south triangle: lowest point (the hip foot on the ridge end) first,
    // then clockwise.
    const Row faces[] = {{1, 1, {176, -231, 3864, 80, -135, 3136, 272, -135, 3136, 0, 0, 0}},
                         {1, 4, {176, -327, 3864, 80, -327, 3136, 80, -231, 3136, 176, -231, 3864}},
                         {2, 1, {-16, -231, 6846, -136, -111, 5936, 104, -111, 5936, 0, 0, 0}}};
    for (const Row& r : faces) EXPECT_EQ(row(RoofFaceTable, r.floor, 12, r.index), r.values) << r.floor << r.index;
    const Row lines[] = {{1, 8, {80, -135, 3136, 80, -423, 3136, 3}},     // the wall-side line
                         {1, 12, {80, -327, 3136, 176, -327, 3864, 1}}};  // the first seam
    for (const Row& r : lines) EXPECT_EQ(row(RoofLineTable, r.floor, 7, r.index), r.values) << r.floor << r.index;
    // Soffits: each hip from an eaves corner pulled back into the 48-unit
    // square, its height scaled by 48 / 96 (floor 1) and 48 / 120 (floor 2).
    EXPECT_EQ(EavesLineCount[1], 3);
    EXPECT_EQ(EavesLineCount[2], 4);
    const Row eaves[] = {{1, 1, {80, -135, 272, -135, 3136, 910, 128, -183, 224, -183, 3500, 3500}},
                         {2, 1, {-136, -111, 104, -111, 5936, 910, -88, -159, 56, -159, 6300, 6300}}};
    for (const Row& r : eaves) EXPECT_EQ(row(EavesLineTable, r.floor, 12, r.index), r.values) << r.floor << r.index;
    CgOptions[28] = 0;
}
