#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

// The fixture house built whole (roof, floors, walls, fittings), exported
// and read back by outside readers.
struct HouseExport : cg3d_testing::SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        CgOptions[21] = 0;
        CgOptions[23] = 1;
        projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")), pf.dataPath());
        CgPlanLoad(model, pf.dataPath(), QStringLiteral("FULL01"), pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    }
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // DXF units (cm) of a plan point and of a height in mm.
    double dx(double px) const { return (px / 100 - scene.PlanCentre.X) * model.ModuleSize / 96.0; }
    double dy(double py) const { return (-py / 100 - scene.PlanCentre.Z) * model.ModuleSize / 96.0; }
    // The faces whose centres lie in each plan box (x, y in plan units, z in mm):
    // "count zmin zmax ymin ymax xmin xmax" per box.
    std::vector<std::vector<double>> query(const std::vector<std::array<double, 6>>& boxes) {
        const QString dxf = pf.file(QStringLiteral("house.dxf"));
        QFile f(dxf);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
        f.close();
        QStringList args{SourceFile(QStringLiteral("cg3d/builders/tests/house_check.py")), dxf};
        for (const auto& b : boxes) {
            const double x0 = dx(b[0]), x1 = dx(b[1]), y0 = dy(b[3]), y1 = dy(b[2]);
            args << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(std::min(x0, x1))
                        .arg(std::max(x0, x1))
                        .arg(std::min(y0, y1))
                        .arg(std::max(y0, y1))
                        .arg(b[4] / 10)
                        .arg(b[5] / 10);
        }
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        std::vector<std::vector<double>> out;
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines.mid(1)) {
            std::vector<double> row;
            for (const QString& v : line.split(u' ', Qt::SkipEmptyParts)) row.push_back(v.toDouble());
            out.push_back(row);
        }
        return out;
    }
};

}  // namespace

TEST_F(HouseExport, WallTopsSillsLintelsAndLeavesReadBackFromTheDxf) {
    const std::vector<std::array<double, 6>> boxes = {
        {1300, 1580, -40, 40, 600, 3510},     // floor-1 wall under floor 2 (below its floor slab)
        {5180, 5380, 2300, 2500, 600, 6000},  // slanted floor-1 wall under the lean-to
        {4900, 5660, -40, 40, 510, 1390},     // the window's sill wall
        {4900, 5660, -40, 40, 2510, 4500},    // its lintel
        {4900, 5660, -40, 40, 1410, 2490},    // its leaf
    };
    auto r = query(boxes);
    ASSERT_EQ(r.size(), boxes.size());
    for (const auto& row : r) ASSERT_EQ(row.size(), 7u);
    // Under floor 2 the wall stops at the storey top (3500 mm), its cap 0.02 over it.
    EXPECT_NEAR(r[0][2], 350 + 0.02 * 1820 / 96, 0.01);
    EXPECT_NEAR(r[0][1], 50, 0.01);
    // Under the lean-to it follows the roof above the storey top.
    EXPECT_GT(r[1][2], 360);
    EXPECT_LT(r[1][2], 482);
    // Sill from the floor to 900 mm, lintel from the 2000 mm head upwards.
    EXPECT_NEAR(r[2][1], 50, 0.01);
    EXPECT_NEAR(r[2][2], 140, 0.01);
    EXPECT_NEAR(r[3][1], 250, 0.01);
    // The leaf fills the opening's height and is half the 105 mm wall thick.
    EXPECT_NEAR(r[4][1], 140, 0.01);
    EXPECT_NEAR(r[4][2], 250, 0.01);
    EXPECT_NEAR(r[4][4] - r[4][3], 5.25, 0.01);
    // With the eaves as the limit nothing of floor 1 rises above its storey top.
    CgOptions[15] = 0;
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    r = query({boxes[1], boxes[3]});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_LE(r[0][2], 350.4);
    EXPECT_LE(r[1][2], 350.4);
}

TEST_F(HouseExport, StlReadByAdmesh) {
    const QString stl = pf.file(QStringLiteral("house.stl"));
    const QByteArray text = StlText(scene.CombinedBuilder.get(), model.ModuleSize);
    QFile f(stl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    const int written = int(text.count("facet normal"));
    ASSERT_GT(written, 1000);
    QProcess a;
    a.start(QStringLiteral("admesh"), {stl});
    ASSERT_TRUE(a.waitForFinished(60000));
    const QString out = QString::fromUtf8(a.readAllStandardOutput());
    const QRegularExpression facets(QStringLiteral("Number of facets\\s*:\\s*(\\d+)"));
    const QRegularExpressionMatch mt = facets.match(out);
    ASSERT_TRUE(mt.hasMatch()) << out.toStdString();
    EXPECT_EQ(mt.captured(1).toInt(), written);
}

TEST_F(HouseExport, XFileReadByAssimp) {
    const QString path = pf.file(QStringLiteral("house.x"));
    scene.CombinedBuilder->Save(path, rm::XFormat::Text, 63);
    int triangles = 0;
    for (const auto& f : scene.CombinedBuilder->faces())
        if (f->GetVertexCount() >= 3) triangles += f->GetVertexCount() - 2;
    QProcess p;
    p.start(QStringLiteral("assimp"), {QStringLiteral("info"), path});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    const QRegularExpressionMatch mt = QRegularExpression(QStringLiteral("Faces:\\s*(\\d+)")).match(info);
    ASSERT_TRUE(mt.hasMatch()) << info.toStdString();
    EXPECT_EQ(mt.captured(1).toInt(), triangles);
}
