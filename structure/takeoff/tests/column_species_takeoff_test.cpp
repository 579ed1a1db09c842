// The column rows of the take-off on the L-shaped house a user entered by
// hand (shared/fixtures/l-shaped-house, HOUSE2), run through the structural
// program's own windows as the user runs them: the four plans generated and
// saved, then 数量自動集計 with the confirmation window's defaults, which
// writes the project's ".S1". The column plan made again after that
// (新規作成, its species then read from the ".S1" the take-off wrote) and
// the take-off run again give the same column rows: the species of the
// member "柱" both times (杉 in the shipped master data), and on floor 1
// the plan's 22 columns (20 plain 一等, 2 一方無地 beside the marked
// openings), on floor 2 its 6.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/roof_framing/koya.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/takeoff/takeoff_windows.h"
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace structure;

namespace {

class LShapedHouseColumns : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
        structure::Hooks() = structure::StructHooks{};
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
        main.reset(structure::KozoMain({tp.dataPath() + "HOUSE2"}));
        ASSERT_TRUE(main);
        structure::InstallDrawingWindow();
        InstallFoundationPlan();
        InstallSillPlan();
        InstallColumnPlan();
        InstallRoofFramingPlan();
        InstallEquipmentPlans();
        InstallTakeoff();
    }
    void saveAndEnd() {
        boxes.answer(platform::MsgResult::OK);
        main->Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99);
    }
    QStringList columnRows() {
        dialogs.onShow([](QDialog& d) { static_cast<ForkYGsu&>(d).Command1->click(); });  // 集計開始
        dialogs.onShow([](QDialog& d) { d.reject(); });                                   // the result window
        main->Fmenu21_Click();
        const QStringList lines =
            base::FromSjis(testing_support::ReadAll(tp.dataPath() + "HOUSE2.S2")).split("\r\n", Qt::SkipEmptyParts);
        return lines.filter(QRegularExpression("^7,\"[0-9]階 .*柱"));
    }
};

TEST_F(LShapedHouseColumns, ColumnRowsKeepTheirSpeciesOnceATakeoffWroteTheSpecification) {
    for (int kind = 1; kind <= 4; ++kind) {
        main->StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        ASSERT_NO_FATAL_FAILURE(saveAndEnd());
    }
    const QStringList expected = {"7,\"1階 ３ｍ柱3.5寸:杉 \",\"一等\",\"105×105× 3\",20,\"本\"",
                                  "7,\"1階 ３ｍ柱3.5寸:杉 \",\"一方無地\",\"105×105× 3\",2,\"本\"",
                                  "7,\"2階 ３ｍ柱3.5寸:杉 \",\"一等\",\"105×105× 3\",6,\"本\""};
    EXPECT_EQ(columnRows().join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << "before the .S1";
    ASSERT_TRUE(QFile::exists(tp.dataPath() + "HOUSE2.S1"));
    boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
    main->StartKind(3);
    ASSERT_EQ(StructDrawState, 3);
    ASSERT_NO_FATAL_FAILURE(saveAndEnd());
    EXPECT_EQ(columnRows().join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << "after the .S1";
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
