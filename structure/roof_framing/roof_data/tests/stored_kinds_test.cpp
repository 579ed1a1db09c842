// Roof data from a roof plan saved by an older tidy-up: the kinds are judged
// against the plan as the design program's tidy-up judges them, so the roof
// is framed and measured as the roof a pick stores.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/roof_data_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/roof_exterior/yane_syukei.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace structure;
using namespace structure::roof_data;

namespace {

class StoredRoofKinds : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        StructStringTable(1) = tp.dataPath();
        base::SetReporter([this](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override { base::SetReporter({}); }
    RoofData Generate(const QString& house, const QString& code, const std::function<void(const QString&)>& edit = {}) {
        projgen::GenerateProject(testing_support::SourceFile(house), tp.dataPath());
        if (edit) edit(tp.dataPath() + code + ".M2");
        ProjectCode = code;
        KozoPlanRead();
        const QByteArray roofPlan = testing_support::ReadAll(tp.dataPath() + code + ".M2");
        YaneDataGen();
        EXPECT_TRUE(errors.empty());
        // The roof plan is only read: its stored kinds stay as they are.
        EXPECT_EQ(testing_support::ReadAll(tp.dataPath() + code + ".M2"), roofPlan);
        return ReadRoofData(tp.dataPath() + code + ".K7");
    }

    testing_support::TempProgramFolder tp;
    std::vector<int> errors;
};

}  // namespace

// The two-storey box under a gable whose south eave an older tidy-up stored
// as a wall line (the bedroom partition met it at its middle). Worked by
// hand: each face is 9100 mm long; with no pitch master the rafters stand
// 300 mm apart from the west verge, 30 spaces (9000 mm) and 31 rafters a
// face, 62 in all; both eaves are eaves (two
// outline rows of kind 1 on floor 2, none of kind 6), so the take-off orders
// gutters along both (18.2 m) and no flashing.
TEST_F(StoredRoofKinds, AnEaveStoredAsAWallLineIsFramedAsAnEave) {
    const RoofData d = Generate(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/old_kinds_box.txt"),
                                QStringLiteral("OLDKB1"));
    std::map<int, int> kinds;
    int north = 0, south = 0;
    for (const RoofDataElement& e : d.elements()) {
        if (e.floor() != 2) continue;
        ++kinds[e.kind()];
        if (e.kind() != roof_kind::Rafter) continue;
        const int y = std::min(e(2), e(5));
        (y < 1920 ? north : south) += 1;
    }
    EXPECT_EQ(kinds[roof_kind::Eaves], 2);
    EXPECT_EQ(kinds[roof_kind::WallAbutment], 0);
    EXPECT_EQ(kinds[roof_kind::Verge], 4);
    EXPECT_EQ(north, 31);
    EXPECT_EQ(south, 31);
    EXPECT_EQ(kinds[roof_kind::Rafter], 62);
    // The take-off's eaves and abutment lengths: 2 x 910 cm of gutter, no
    // flashing.
    YaneInputs in;
    in.moduleSize = 1820;
    in.elements = d.elements();
    YaneRun run(in);
    RoofEdgeRows(run);
    AbutmentRows(run);
    EXPECT_NEAR(run.eavesTotal, 2 * 910, 1);
    EXPECT_EQ(run.abutmentTotal, 0);
}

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

// The same roof with the south eave's wall line set by the user's own hand:
// that kind stays, framed as a wall line, while the north eave is an eave.
TEST_F(StoredRoofKinds, AWallLineTheUserSetByHandStaysAWallLine) {
    const RoofData d = Generate(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/old_kinds_box.txt"),
                                QStringLiteral("OLDKB1"), [](const QString& m2) { MarkKindSetByHand(m2, 6); });
    std::map<int, int> kinds;
    for (const RoofDataElement& e : d.elements())
        if (e.floor() == 2) ++kinds[e.kind()];
    EXPECT_EQ(kinds[roof_kind::Eaves], 1);
    EXPECT_EQ(kinds[roof_kind::WallAbutment], 1);
}

// A ベランダ of floor 2 beyond the south eave of floor 2's gable (the box of
// fixtures/veranda_beside_eave.txt), the eave stored 壁付: the ベランダ is a
// floor open to the sky with no walls, nothing rises beyond the eave, and the
// roof data frames it as an eave; the take-off orders gutters along both
// eaves (2 x 910 cm) and no flashing. A walled 洋室 in its place rises beyond
// the eave: a wall line, 910 cm of flashing, one eave's gutter.
TEST_F(StoredRoofKinds, AnEaveBesideTheFloorsOwnVerandaIsAnEave) {
    struct Case {
        const char* what;
        const char* room;  // the south room of floor 2
        int eaves, walls;  // floor 2's outline rows of kind 1 and 6
        double gutter, flashing;  // cm
    };
    const Case cases[] = {
        {"a ベランダ beyond the eave", "room 0 2880 4800 3840 18", 2, 0, 2 * 910, 0},
        {"a 洋室 beyond the eave", "room 0 2880 4800 3840 3\nwall 0 3840 4800 3840", 1, 1, 910, 910},
    };
    const QString fixture = QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/veranda_beside_eave.txt"))));
    ASSERT_TRUE(fixture.contains(QStringLiteral("room 0 2880 4800 3840 18")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        QString text = fixture;
        text.replace(QStringLiteral("room 0 2880 4800 3840 18"), QString::fromUtf8(c.room));
        const QString house = tp.path() + "veranda.txt";
        testing_support::WriteAll(house, text.toUtf8());
        projgen::GenerateProject(house, tp.dataPath());
        ProjectCode = QStringLiteral("VERAN1");
        KozoPlanRead();
        YaneDataGen();
        EXPECT_TRUE(errors.empty());
        const RoofData d = ReadRoofData(tp.dataPath() + "VERAN1.K7");
        std::map<int, int> kinds;
        for (const RoofDataElement& e : d.elements())
            if (e.floor() == 2) ++kinds[e.kind()];
        EXPECT_EQ(kinds[roof_kind::Eaves], c.eaves);
        EXPECT_EQ(kinds[roof_kind::WallAbutment], c.walls);
        YaneInputs in;
        in.moduleSize = 1820;
        in.elements = d.elements();
        YaneRun run(in);
        RoofEdgeRows(run);
        AbutmentRows(run);
        EXPECT_NEAR(run.eavesTotal, c.gutter, 1);
        EXPECT_NEAR(run.abutmentTotal, c.flashing, 1);
    }
}
