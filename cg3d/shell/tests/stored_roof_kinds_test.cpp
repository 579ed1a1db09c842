// A project saved by an older tidy-up, opened in the 3-D program: the roof
// plan's kinds are judged against the plan as the design program's tidy-up
// judges them, so the house is built as the roof a pick stores.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/testing/scene_fixtures.h"

#include <cmath>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

// The roof lines of `kind` in a roof plan file marked as set by hand (the
// user's 種類変更): bit s-1 of bytes 252-253 of their roof-line record.
void MarkKindSetByHand(const QString& m2, int kind) {
    QByteArray b = testing_support::ReadAll(m2);
    const int last = static_cast<uint8_t>(b[2]) | (static_cast<int8_t>(b[3]) << 8);
    for (int r = 2; r <= last && r * 256 <= b.size(); ++r) {
        unsigned marks = 0;
        for (int s = 0; s < 14; ++s) {
            const int o = (r - 1) * 256 + 18 * s + 12;
            const int field7 = static_cast<uint8_t>(b[o]) | (static_cast<int8_t>(b[o + 1]) << 8);
            if (field7 > 0 && field7 % 100 == kind) marks |= 1u << s;
        }
        b[(r - 1) * 256 + 252] = static_cast<char>(marks & 0xFF);
        b[(r - 1) * 256 + 253] = static_cast<char>(marks >> 8);
    }
    testing_support::WriteAll(m2, b);
}

struct StoredRoofKinds : cg3d_testing::SceneFixture {
    rm::MeshBuilderPtr main;

    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    void Load(const QString& source, const QString& code, int kindSetByHand = 0) {
        const QString from = SourceFile(source);
        for (const QString& name : QDir(from).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from + u'/' + name, pf.dataPath() + name));
        if (kindSetByHand) MarkKindSetByHand(pf.dataPath() + code + ".M2", kindSetByHand);
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgPlanLoad(model, pf.dataPath(), code, pf.path());
    }
    void Build() {
        InstallHousePasses();
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            main = w.Main;
            walls(s, w, m, floor, index);
        };
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
        ASSERT_TRUE(main);
    }
    // The kind of the roof line from (x1, y1) to (x2, y2) of the loaded plan, 0 when none.
    int KindAt(int x1, int y1, int x2, int y2) const {
        for (int r = 1; r < model.roofCounters[0]; ++r) {
            const auto& t = model.RoofOutline;
            if (t(7, r) > 0 && t(1, r) == x1 && t(2, r) == y1 && t(4, r) == x2 && t(5, r) == y2) return t(7, r) % 100;
        }
        return 0;
    }
    // Whether a line straight through the upright wall along x = px at plan
    // y `py`, `mm` over the ground, meets a wall face.
    bool WallAt(double px, double py, double mm) const {
        const float half = 3 * SceneHeight(double(model.ProjectSettings[8]) / 2, model.ModuleSize);
        const float x = float(px / 100 - scene.PlanCentre.X), z = float(-py / 100 - scene.PlanCentre.Z);
        const float y = SceneHeight(mm, model.ModuleSize);
        return cg3d_testing::SegmentHitsFace(*main, {x - half, y, z}, {x + half, y, z});
    }
};

}  // namespace

// The same verges set by the user's own hand (種類変更) stay verges: no
// opening judges a kind the user chose.
TEST_F(StoredRoofKinds, AKindTheUserSetByHandIsNotJudgedAgain) {
    Load(QStringLiteral("design/shell/tests/fixtures/wing_house"), QStringLiteral("HOUSE4"), 2);
    EXPECT_EQ(KindAt(2240, 2790, 2240, 4230), 2);
    EXPECT_EQ(KindAt(2240, 4230, 2240, 5670), 2);
}

// The wing-house as stored: the wing gable's west verges against the main
// block's east wall are verges (kind 2). Opened, the north one, under floor
// 2's room along its whole length, is a rising wall line, so the main block's
// east wall stands closed above the wing roof up to floor 2 (plan y 2815 to
// 3230, 3040 to 3500 mm over the ground, where the wall was cut down to the
// verge). The south one runs on 480 units past the main block's corner, a
// third of its length: one kind to a record, it stays a verge.
TEST_F(StoredRoofKinds, WingHouseMainBlockClosedAboveTheWingRoof) {
    Load(QStringLiteral("design/shell/tests/fixtures/wing_house"), QStringLiteral("HOUSE4"));
    EXPECT_EQ(KindAt(2240, 2790, 2240, 4230), 7);
    EXPECT_EQ(KindAt(2240, 4230, 2240, 5670), 2);
    // The file keeps what it holds.
    EXPECT_EQ(testing_support::ReadAll(pf.dataPath() + "HOUSE4.M2"),
              testing_support::ReadAll(SourceFile(QStringLiteral("design/shell/tests/fixtures/wing_house/HOUSE4.M2"))));
    Build();
    for (const double y : {2830.0, 3000.0, 3210.0})
        for (const double mm : {3100.0, 3300.0, 3450.0}) EXPECT_TRUE(WallAt(2240, y, mm)) << y << " " << mm;
}
