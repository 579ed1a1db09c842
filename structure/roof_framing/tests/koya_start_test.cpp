// 小屋伏図作成: on a roof plan without numbered faces (the sample's, with
// its face numbers taken away), the framing plan opens built from the rooms
// and says why the roof members are missing; on the sample itself and on a
// house with numbered faces (tools/projgen) it opens without a word.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/tests/hex_fixture.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/install.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <memory>

using namespace structure;

namespace {

class RoofFramingStart : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override { StartOnSample(InstallRoofFramingPlan); }
};

}  // namespace

TEST_F(RoofFramingStart, ARoofPlanWithoutFacesIsSaid) {
    // The sample's roof lines with face 0 and the next face number 1.
    QByteArray m2 = testing_support::ReadAll(tp.dataPath() + "SAMPLE.M2");
    m2[8] = 1;
    m2[9] = 0;
    for (qsizetype r = 256; r + 256 <= m2.size(); r += 256)
        for (int e = 0; e < 14; ++e) {
            const qsizetype at = r + 18 * e + 12;  // value 7
            const int v = int16_t(uint8_t(m2[at]) | (uint8_t(m2[at + 1]) << 8)) % 100;
            m2[at] = char(v & 0xFF);
            m2[at + 1] = char((v >> 8) & 0xFF);
        }
    testing_support::WriteAll(tp.dataPath() + "SAMPLE.M2", m2);
    main->StartKind(4);
    ASSERT_TRUE(SakuzWindow());
    EXPECT_EQ(roof_data::RoofFacesFound, 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("小屋伏図作成"));
    EXPECT_TRUE(boxes.shown().last().text.startsWith(QStringLiteral("屋根伏図に屋根面がありません。")));
    EXPECT_EQ(StructDrawState, 4);
    EXPECT_GT(RoofFramingCount(1), 1);  // the beams from the rooms are there
    EXPECT_TRUE(errors.isEmpty());
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    ASSERT_EQ(StructDrawState, 99);
}

TEST_F(RoofFramingStart, TheSampleOpensWithItsRoofFaces) {
    main->StartKind(4);
    ASSERT_TRUE(SakuzWindow());
    EXPECT_EQ(roof_data::RoofFacesFound, 3);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
    EXPECT_TRUE(errors.isEmpty());
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
}

TEST_F(RoofFramingStart, NumberedFacesOpenWithoutAWord) {
    main.reset();
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/hip_faces.txt")),
                             tp.dataPath());
    main.reset(KozoMain({tp.dataPath() + "HIPK7"}));
    ASSERT_TRUE(main);
    main->StartKind(4);
    ASSERT_TRUE(SakuzWindow());
    EXPECT_GT(roof_data::RoofFacesFound, 0);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
}
