// The sample project (structure/tests/fixtures): the plan it holds, and the
// structural drawings, which a load and a save give back byte for byte.
#include "base/bytes.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/kozo_index.h"
#include "structure/storage/roof_data_file.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/output/tests/sheet_test_support.h"
#include "structure/storage/tables.h"
#include "shared/tests/hex_fixture.h"

#include <QtCore/QFile>
#include <cmath>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// The bytes of a hex fixture: '#' starts a comment to the line end.
QByteArray Fixture(const char* name) {
    return shared_test::HexFixture(QStringLiteral("structure/tests/fixtures/") + QString::fromLatin1(name));
}

class SampleProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("SAMPLE");
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteSampleProject(tp.dataPath());
    }
    void TearDown() override { base::SetReporter({}); }
    testing_support::TempProgramFolder tp;
    QList<int> errors;
};

TEST_F(SampleProjectFiles, ThePlanOfTheSampleProject) {
    StructFileRequest = 0;
    KozoLoad();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(ProjectSettings(9), 2);
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_EQ(PlanElementCount(1), 16);
    EXPECT_EQ(PlanElementCount(2), 8);
    EXPECT_EQ(SymbolElementCount(1), 2);
    ASSERT_EQ(RoomCount(1), 4);
    EXPECT_EQ(RoomTable(5, 1, 1), 2);  // 和室
    EXPECT_EQ(RoomTable(5, 1, 2), 9);  // 浴室
    EXPECT_NEAR(FloorAreaTable(1), 39.748f, 1e-4);
    const KozoPage page = KozoIdxList(tp.dataPath(), 0);
    ASSERT_EQ(page.count, 1);
    EXPECT_EQ(page.rows[0].code, "SAMPLE");
    EXPECT_EQ(page.rows[0].floors, "2");
    EXPECT_EQ(page.rows[0].flags[0], QStringLiteral("★"));
    EXPECT_EQ(page.rows[0].flags[1], QStringLiteral("★"));
}

TEST_F(SampleProjectFiles, LoadAndSaveGiveTheFixtureBack) {
    struct Kind {
        int open, save;
        const char* ext;
    } kinds[] = {{2, 200, "K1"}, {3, 300, "K2"}, {4, 400, "K3"}, {5, 500, "K4"}, {7, 600, "K5"}, {8, 700, "K6"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.ext);
        const QByteArray fixture = Fixture((std::string("SAMPLE.") + k.ext + ".hex").c_str());
        const QString path = tp.dataPath() + "SAMPLE." + k.ext;
        testing_support::WriteAll(path, fixture);
        {
            platform::ScriptedMsgBoxes boxes;
            boxes.answer(platform::MsgResult::No);
            StructFileRequest = static_cast<int16_t>(k.open);
            KozoLoad();
        }
        ASSERT_EQ(StructFileRequest, k.open);
        // The command processor hands the totals back to the save.
        const int first = k.save == 200 ? 10 : k.save == 300 ? 18 : 35;
        const int count = k.save == 200 ? 8 : 30;
        if (k.save != 400 && k.save != 500)
            for (int i = 1; i <= count; ++i) DrawingTotals[i] = base::GetI16(fixture, 2 * (first + i - 1));
        StructFileRequest = static_cast<int16_t>(k.save);
        KozoSave();
        EXPECT_EQ(testing_support::ReadAll(path), fixture);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Every structural drawing of the sample has content: the saved foundation,
// sill, column, roof framing, electrical and plumbing drawings, and the roof
// data a new roof framing plan generates from the roof plan's numbered
// faces (its outline, purlins, rafters and struts).
TEST_F(SampleProjectFiles, EveryStructuralDrawingHasContent) {
    struct Kind {
        int open;
        const char* ext;
        std::function<int()> elements;
    } kinds[] = {
        {2, "K1", [] { return int(FoundationCount) - 1; }},
        {3, "K2", [] { return SillFramingCount - 1; }},
        {4, "K3", [] { return ColumnCount(1) - 1 + ColumnCount(2) - 1; }},
        {5, "K4", [] { return RoofFramingCount(1) - 1 + RoofFramingCount(2) - 1; }},
        {7, "K5", [] { return EquipmentCount(1) - 1 + EquipmentCount(2) - 1; }},
        {8, "K6", [] { return EquipmentCount(1) - 1 + EquipmentCount(2) - 1; }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.ext);
        testing_support::WriteAll(tp.dataPath() + "SAMPLE." + k.ext,
                                  Fixture((std::string("SAMPLE.") + k.ext + ".hex").c_str()));
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        StructFileRequest = static_cast<int16_t>(k.open);
        KozoLoad();
        EXPECT_GT(k.elements(), 0);
    }
    StructFileRequest = 0;
    KozoLoad();
    roof_data::YaneDataGen();
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
    const RoofData d = ReadRoofData(tp.dataPath() + "SAMPLE.K7");
    std::map<int, int> count;
    for (const RoofDataElement& e : d.elements()) ++count[e.kind()];
    // The outline: six eaves pieces, the two verges, the ridge, two hips.
    EXPECT_EQ(count[roof_kind::Eaves], 6);
    EXPECT_EQ(count[roof_kind::Verge], 2);
    EXPECT_EQ(count[roof_kind::Ridge], 1);
    EXPECT_EQ(count[roof_kind::Hip], 2);
    EXPECT_EQ(count[roof_kind::RidgeBeam], 1);
    EXPECT_GT(count[roof_kind::Purlin], 0);
    EXPECT_GT(count[roof_kind::Rafter], 0);
    EXPECT_GT(count[roof_kind::Strut], 0);
    // About the roof over the eaves rectangle of 5700 x 4500 units at 0.4 to
    // 1: 99.3 m² (the generator's own sum of its faces gives 97.3).
    const double plan = (5700 / 960.0 * 1.82) * (4500 / 960.0 * 1.82);
    EXPECT_NEAR(d.header.roofAreaTenths(), plan * std::sqrt(1 + 0.4 * 0.4) * 10, 30);
}

}  // namespace
