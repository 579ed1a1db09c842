// The project index after the structural saves of the house a new user
// entered in the design program (HOUSE1: two floors, 木造, module 1820): each
// save records its drawing and today's date in the project's entry and
// leaves the floor count, structure and module the design program wrote.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/columns/hasira.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/roof_framing/koya.h"
#include "structure/sill/dodai.h"
#include "structure/shell/state.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// The index entry of HOUSE1 as the file holds it (entries of 42 bytes, six
// a record): floor count byte 7, structure byte 8, module bytes 9-10, the
// date bytes 13-18 and the 23 drawing flags bytes 19-41.
struct RawEntry {
    int floors = -1, structure = -1, module = -1;
    QByteArray date, flags;
};
RawEntry House1Entry(const QString& index) {
    const QByteArray idx = testing_support::ReadAll(index);
    for (int r = 0; r + 256 <= idx.size(); r += 256)
        for (int k = 0; k < 6; ++k) {
            const QByteArray e = idx.mid(r + 42 * k, 42);
            if (e.left(7) != "1HOUSE1") continue;
            return {uint8_t(e[7]), uint8_t(e[8]), uint8_t(e[9]) | uint8_t(e[10]) << 8, e.mid(13, 6), e.mid(19, 23)};
        }
    return {};
}

class HandEnteredIndex : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        StartOnHandEnteredHouse([] {
            InstallFoundationPlan();
            InstallSillPlan();
            InstallColumnPlan();
            InstallRoofFramingPlan();
            InstallEquipmentPlans();
        });
    }
};

TEST_F(HandEnteredIndex, EachStructuralSaveKeepsTheFloorCountAndSetsItsFlag) {
    const QString index = tp.dataPath() + "MPLNDAT.IDX";
    const RawEntry before = House1Entry(index);
    ASSERT_EQ(before.floors, 2);
    ASSERT_EQ(before.flags.mid(11, 8), QByteArray("00000000"));
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        main->StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        boxes.answer(platform::MsgResult::OK);
        main->Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99);
        const RawEntry after = House1Entry(index);
        EXPECT_EQ(after.floors, 2);
        EXPECT_EQ(after.structure, before.structure);
        EXPECT_EQ(after.module, before.module);
        EXPECT_EQ(after.date, QDate::currentDate().toString(QStringLiteral("yyMMdd")).toLatin1());
        // Flags 12-17: the drawings saved so far; the design program's keep theirs.
        EXPECT_EQ(after.flags.mid(11, 6), QByteArray(kind, '1') + QByteArray(6 - kind, '0'));
        EXPECT_EQ(after.flags.left(11), before.flags.left(11));
        EXPECT_EQ(after.flags.mid(17), before.flags.mid(17));
    }
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
