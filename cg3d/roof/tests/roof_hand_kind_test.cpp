// A roof line's kind set by hand (種類変更, the mark in bytes 252-253 of its
// roof-line record) is built as the stored kind says: the hand-entered wing
// house's wing gable has its south eave (x 2240 .. 3440, y 5670, 3045 mm)
// made a ridge, as the elevation and the take-off already read it. The
// roof builder's 3-D DXF export is read back by python3-ezdxf
// (faces_along_line.py).
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include "base/testing/test_support.h"
#include "cg3d/builders/cg_panels.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/testing/scene_fixtures.h"

using namespace cg3d;
using testing_support::SourceFile;

namespace {

struct RoofHandKind : cg3d_testing::SceneFixture {
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
};

}  // namespace

// Stored as an eave it gets its band and no cap; set by hand to a ridge
// (field 7 of record 2's slot 7 from 201 to 203, its hand-set bit 6), a cap
// along its whole length and no band, as a ridge.
TEST_F(RoofHandKind, AnEaveSetToARidgeByHandIsCappedWithNoBand) {
    const struct {
        bool byHand;
        int band, capped;  // capped: whether any cap face lies along it
    } cases[] = {{false, 1, 0}, {true, 0, 1}};
    for (const auto& c : cases) {
        const QString from = SourceFile(QStringLiteral("design/shell/tests/fixtures/wing_house"));
        for (const QString& name : QDir(from).entryList(QDir::Files)) {
            QFile::remove(pf.dataPath() + name);
            ASSERT_TRUE(QFile::copy(from + u'/' + name, pf.dataPath() + name));
        }
        const QString m2 = pf.dataPath() + QStringLiteral("HOUSE4.M2");
        QByteArray b = testing_support::ReadAll(m2);
        const int field7 = 256 + 18 * 6 + 12;
        ASSERT_EQ(static_cast<uint8_t>(b[field7]) | (static_cast<uint8_t>(b[field7 + 1]) << 8), 201);
        if (c.byHand) {
            b[field7] = char(203);
            b[256 + 252] = char(1 << 6);
            b[256 + 253] = 0;
            testing_support::WriteAll(m2, b);
        }
        scene = SceneModel{};
        model = CgModel{};
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgOptions[26] = 1;  // caps
        CgPlanLoad(model, pf.dataPath(), QStringLiteral("HOUSE4"), pf.path());
        rm::MeshBuilderPtr roof;
        InstallHousePasses();
        InstallPanelPasses({});
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [&roof, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            roof = w.Roof;
            walls(s, w, m, floor, index);
        };
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
        ASSERT_TRUE(roof);
        const QString dxf = pf.file(QStringLiteral("roof.dxf"));
        testing_support::WriteAll(dxf, Dxf3DText(roof.get(), model.ModuleSize));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {SourceFile(QStringLiteral("cg3d/roof/tests/faces_along_line.py")), dxf,
                 QString::number(double(scene.PlanCentre.X), 'g', 9), QString::number(double(scene.PlanCentre.Z), 'g', 9),
                 QString::number(model.ModuleSize), QStringLiteral("2240"), QStringLiteral("5670"), QStringLiteral("3440"),
                 QStringLiteral("5670"), QStringLiteral("3045")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(out.size(), 2);
        EXPECT_EQ(out[0], QStringLiteral("band %1").arg(c.band)) << c.byHand;
        EXPECT_EQ(out[1].mid(4).toInt() > 0, c.capped != 0) << c.byHand << ' ' << out[1].toStdString();
        Passes() = {};
    }
}
