// Annotation input put into the program: "記号入力" of the main window opens
// the annotation palette over the plan (alone while the CG panel palette is
// not in the program), and clicks of EditMode 3 reach KigoInput. The golden
// case enters every element kind through the palette and the plan window and
// reads the saved plan back with the independent plan decoder.
#include "design/annotation/install.h"

#include "base/testing/test_support.h"
#include "design/annotation/form_kigo.h"
#include "design/annotation/kigo_input.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/testing/entry_answer.h"
#include "design/testing/sakuz_click.h"
#include "platform/canvas.h"
#include "platform/ui/option_group.h"
#include "shared/entry_dialogs.h"

#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace design::testing {
namespace {

class AnnotationInputInstall : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("KG1")));
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        ClearKigoTools();
        SnapPitch = 1;
        ShellTest::TearDown();
    }
    // A click on the plan canvas at canvas units (x, y), the pointer moved there first.
    void click(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }
    void answer(const QString& text) {
        design::testing::AnswerEntry(dialogs, text);
    }
};

TEST_F(AnnotationInputInstall, MenuOpensThePaletteAloneAndClicksStoreAnnotation) {
    main->Fmenu23_Click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(EditMode, 3);
    ASSERT_TRUE(KigoPalette());
    EXPECT_TRUE(FindWindow("FormKigo")->isVisible());
    // The CG panel palette is loaded hidden beside it; "CG記号" shows it.
    ASSERT_TRUE(FindWindow("FormKicg"));
    EXPECT_FALSE(FindWindow("FormKicg")->isVisible());
    EXPECT_TRUE(KigoPalette()->Command1->isEnabled());
    EXPECT_EQ(OpenPalette, 4);
    EXPECT_TRUE(main->Fmenu23->isChecked());
    EXPECT_EQ(BmpSizeIndex(), 1);
    // The step prompt comes with the first move over the canvas.
    SnapPitch = 7;
    ASSERT_TRUE(SakuzWindow());
    SakuzWindow()->Picture3_MouseMove(0, 0, 50, 50);
    EXPECT_EQ(main->Prompt(), QStringLiteral("線の始点を指示してください。"));
    click(48, 48);
    click(144, 48);
    ASSERT_EQ(SymbolElementNext(1, 1), 2);
    EXPECT_EQ(SymbolElementTable(3, 1, 1), 1440);
    // Leaving the mode closes the palette without a question.
    main->Fmenu21_Click();
    EXPECT_EQ(EditMode, 0);
    EXPECT_FALSE(KigoPalette());
    EXPECT_FALSE(main->Fmenu23->isChecked());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AnnotationInputInstall, EveryKindEnteredSavedAndDecoded) {
    main->Fmenu23_Click();
    FormKigo* p = KigoPalette();
    ASSERT_TRUE(p);
    SnapPitch = 7;  // no snap: the clicks land where they are made
    ASSERT_TRUE(SakuzWindow());
    platform::Canvas& cv = SakuzWindow()->canvas();

    click(48, 48), click(240, 48);  // solid line
    p->Options2->setValue(1, true);
    click(48, 96), click(240, 96);  // dotted
    p->Options2->setValue(2, true);
    click(240, 144), click(48, 144);  // dash-dot, picked from the right
    p->Options2->setValue(3, true);
    click(400, 120), click(300, 48);  // rectangle
    p->Options2->setValue(4, true);
    click(500, 100), click(540, 110);  // circle of radius 40
    p->Options2->setValue(5, true);
    click(48, 300), click(148, 300), click(98, 280);  // arc over the top
    // The drawn arc passes within one canvas unit of the picked middle point.
    bool nearMiddle = false;
    for (double dx = -1; dx <= 1; dx += 0.25)
        for (double dy = -1; dy <= 1; dy += 0.25)
            if (cv.Point(98 + dx, 280 + dy) == platform::QBColor(3)) nearMiddle = true;
    EXPECT_TRUE(nearMiddle);
    p->Options1->setValue(1, true);
    click(330, 230), click(300, 200);  // horizontal hatching, 100 mm
    p->Options1->setValue(2, true);
    answer(QStringLiteral("窓 A"));
    click(400, 300);  // text
    p->Options1->setValue(3, true);
    click(144, 400), click(48, 400), click(100, 430);  // dimension line
    p->Options1->setValue(4, true);
    answer(QStringLiteral("455"));
    click(300, 400), click(340, 402);  // dimension figure
    ASSERT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0);

    DrawingKind = 100;
    ZumenSave();
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/project/tests/decode_plan.py")),
              QStringLiteral("--symbols"), folder.dataPath() + QStringLiteral("KG1.M1"), QStringLiteral("1")});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList want{
        "line 1 480,480 2400,480",
        "line 2 480,960 2400,960",
        "line 3 480,1440 2400,1440",
        "line 1 3000,480 4000,480",
        "line 1 3000,1200 4000,1200",
        "line 1 3000,480 3000,1200",
        "line 1 4000,480 4000,1200",
        "circle 5000,1000 400",
        "arc 980,3519 720 804 2330",
        "line 1 3000,2053 3300,2053",
        "line 1 3000,2106 3300,2106",
        "line 1 3000,2159 3300,2159",
        "line 1 3000,2212 3300,2212",
        "char 4000,3000 0 窓",
        "char 4300,3000 0 A",
        "circle 480,4000 20",
        "circle 1440,4000 20",
        "line 4 480,4000 1440,4000",
        "line 4 480,4000 480,4300",
        "line 4 1440,4000 1440,4300",
        "figure 960,4000 2 1820",
        "figure 3000,4000 2 455",
    };
    const QStringList got = QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(u'\n');
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace design::testing
