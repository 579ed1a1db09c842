// The column plan's species page ("材種設定") opened over the house a new
// user entered by hand: the view menus stay at hand on the page, the save
// and abort entries wait for the column page.
#include "platform/ui/option_group.h"
#include "structure/columns/fork_hasir2.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/shell/state.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace structure;

namespace {

class SpeciesPageOnHouse : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override { StartOnHandEnteredHouse([] { InstallColumnPlan(); }); }
    void TearDown() override {
        SpeciesPageClose();
        SamplePlanTest::TearDown();
    }
    bool enabled(std::initializer_list<int> views) const {
        for (int v : views)
            if (!main->VmenuN[size_t(v)]->isEnabled()) return false;
        return true;
    }
};

}  // namespace

TEST_F(SpeciesPageOnHouse, FloorsCanBeChangedOnThePageAndSavingWaitsForTheColumnPage) {
    main->StartKind(3);
    ASSERT_EQ(StructDrawState, 3);
    ASSERT_TRUE(PaletteWindow());
    ASSERT_TRUE(PaletteWindow()->Command1);
    ExitConfirmed = 1;
    PaletteWindow()->Command1->click();  // 材種設定
    // The column page's window goes as the event loop runs on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(SpeciesPage());
    EXPECT_EQ(StructPalette, 5);
    EXPECT_EQ(StructToolCode.code, 21);
    EXPECT_EQ(ExitConfirmed, 0);
    // 平面図表示, 上階柱表示, 下階柱表示, 上階へ移動 and 下階へ移動.
    EXPECT_TRUE(enabled({1, 2, 4, 7, 8}));
    EXPECT_TRUE(main->Emenu1->isEnabled());
    EXPECT_FALSE(main->Fmenu12->isEnabled());
    EXPECT_FALSE(main->Fmenu13->isEnabled());
    // The drawing-name box names the floor the marks are shown for.
    EXPECT_EQ(main->Label2[5]->text(), QStringLiteral(" 1階 柱伏図"));
    main->VmenuN[7]->trigger();
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_EQ(main->Label2[5]->text(), QStringLiteral(" 2階 柱伏図"));
    main->VmenuN[8]->trigger();
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_EQ(main->Label2[5]->text(), QStringLiteral(" 1階 柱伏図"));
    SpeciesPage()->Command1->click();  // 戻　　る
    EXPECT_FALSE(SpeciesPage());
    EXPECT_EQ(StructPalette, 4);
    EXPECT_EQ(StructToolCode.code, 0);
    EXPECT_TRUE(enabled({1, 2, 4, 7, 8}));
    EXPECT_TRUE(main->Fmenu12->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}
