// The interior perspective as a user makes it: the menu entry, the eye and
// direction picked on the plan, the sliders, the hand-over and the abandon.
#include "design/birdseye/form_tnew.h"
#include "design/birdseye/tyo_run.h"
#include "design/interior/nai_hidden.h"
#include "design/interior/nai_run.h"
#include "shared/hidden_line/tests/depth_oracle.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_palettes.h"
#include "design/perspective/tests/test_house.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include <set>

namespace design {
namespace {

using pers_test::Blacks;

// The program started, and put back after each test.
class InteriorShell : public testing::ShellTest {
protected:
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        InteriorWork.Reset();
        ShellTest::TearDown();
    }
    // Two picks on the plan: the eye, then the direction (canvas units).
    void Pick(double ex, double ey, double tx, double ty) {
        FormSakuz* plan = SakuzWindow();
        ASSERT_TRUE(plan);
        plan->Picture3_MouseMove(0, 0, ex, ey);
        plan->Picture3_MouseDown(1, 0, ex, ey);
        plan->Picture3_MouseMove(0, 0, tx, ty);
        plan->Picture3_MouseDown(1, 0, tx, ty);
    }
};

class InteriorRun : public InteriorShell {
protected:
    void SetUp() override {
        pers_test::LoadTestHouse("../../../interior/tests/fixtures/interior_house.txt");
        ASSERT_NO_FATAL_FAILURE(pers_test::SaveTestHouse(folder.dataPath(), QStringLiteral("NAI1")));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("NAI1")));
        FolderList(1) = folder.dataPath();
    }
};

TEST_F(InteriorRun, MadeLookingAtTheColumnResizedAndHandedOver) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    EXPECT_EQ(PickState.subCommand, 3);
    EXPECT_EQ(PickState.pickStyle, 1);
    EXPECT_TRUE(palette->Option1[0]->isChecked());
    EXPECT_EQ(PlanViewShown, 1);
    EXPECT_EQ(NaiMsgText(3, 0), QStringLiteral("◎室内を見る位置を指示して下さい｡"));
    EXPECT_EQ(NaiMsgText(3, 1), QStringLiteral("◎室内を見る方向を指示して下さい｡"));
    EXPECT_EQ(NaiMsgText(6, 0), QStringLiteral("◎削除する什器始点を指示して下さい｡"));
    EXPECT_EQ(NaiMsgText(1, 0), QString());

    // Picks under 4 units apart on both axes are ignored.
    Pick(130, 360, 133, 363);
    EXPECT_EQ(PickState.subCommand, 3);
    EXPECT_EQ(InteriorWork.edgeNext, 1);
    EXPECT_EQ(PlanViewShown, 1);

    // The "和室", looking at its column.
    Pick(130, 360, 200, 260);
    // The picks are snapped to the plan's pitch: the eye stays in the room.
    EXPECT_NEAR(InteriorWork.view[1], 1300, 250);
    EXPECT_NEAR(InteriorWork.view[2], 3600, 250);
    EXPECT_EQ(InteriorWork.view[1], base::CInt(PickState.x[1] * 10.0));
    EXPECT_EQ(InteriorWork.view[3], 5325);
    EXPECT_EQ(InteriorWork.view[7], 30);
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_EQ(PickState.pickStyle, 0);
    EXPECT_EQ(PlanViewShown, 0);
    EXPECT_GT(InteriorWork.edgeNext, 20);
    EXPECT_EQ(DrawingKind, 3);
    const QImage first = PszWindow()->canvas().image();
    EXPECT_GT(Blacks(first), 500);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(palette->isEnabled());
    EXPECT_TRUE(PszWindow()->isEnabled());

    // Both sliders redraw without a new model.
    const int edges = InteriorWork.edgeNext;
    palette->Slider1[0]->setValue(25);
    palette->Slider1_MouseUp(0);
    EXPECT_EQ(InteriorWork.edgeNext, edges);
    const QImage zoomed = PszWindow()->canvas().image();
    EXPECT_NE(zoomed, first);
    palette->Slider1[1]->setValue(100);
    palette->Slider1_MouseUp(1);
    EXPECT_NE(PszWindow()->canvas().image(), zoomed);

    // 什器入力 on the plan: a box with "上端高" 2400 (240 cm); 什器削除 by a window.
    palette->Option1[1]->click();
    EXPECT_EQ(PickState.subCommand, 4);
    palette->Text1->setText(QStringLiteral("2400"));
    palette->Text2->setText(QStringLiteral("0"));
    FormSakuz* plan = SakuzWindow();
    ASSERT_TRUE(plan);
    const int before = SymbolElementNext(1, CurrentFloor);
    for (auto [x, y] : {std::pair{150.0f, 120.0f}, std::pair{60.0f, 40.0f}}) {
        plan->Picture3_MouseMove(0, 0, x, y);
        plan->Picture3_MouseDown(1, 0, x, y);
    }
    ASSERT_EQ(SymbolElementNext(1, CurrentFloor), before + 1);
    EXPECT_EQ(SymbolElementTable(5, CurrentFloor, before), 14);
    EXPECT_EQ(SymbolElementTable(6, CurrentFloor, before), 240);
    EXPECT_LT(SymbolElementTable(1, CurrentFloor, before), SymbolElementTable(3, CurrentFloor, before));
    palette->Option1[3]->click();
    EXPECT_EQ(PickState.subCommand, 6);
    for (auto [x, y] : {std::pair{40.0f, 25.0f}, std::pair{170.0f, 140.0f}}) {
        plan->Picture3_MouseMove(0, 0, x, y);
        plan->Picture3_MouseDown(1, 0, x, y);
    }
    EXPECT_EQ(SymbolElementTable(5, CurrentFloor, before), 0);

    // 隠線消去: the view drawn again with only what the eye sees; the step word stays 2.
    {
        const int shown = static_cast<int>(boxes.shown().size());
        auto length = [] {
            double sum = 0;
            for (const auto& e : InteriorWork.screen)
                if (e[6] != 0) sum += std::hypot(e[3] - e[0], e[5] - e[2]);
            return sum;
        };
        const double drawn = length();
        palette->Command1_Click(0);
        EXPECT_EQ(static_cast<int>(boxes.shown().size()), shown);
        int live = 0;
        for (const auto& e : InteriorWork.screen) live += e[6] != 0;
        EXPECT_GT(live, 10);
        EXPECT_LT(length(), drawn);  // the column hides some of the wall behind it
        EXPECT_TRUE(palette->isEnabled());
        EXPECT_EQ(PickState.subCommand, 2);
    }

    // 修正作業へ: the lines go to the editor without a question; the plan
    // tables are those the view found.
    const int shown = static_cast<int>(boxes.shown().size());
    palette->Command1_Click(1);
    EXPECT_EQ(static_cast<int>(boxes.shown().size()), shown);
    EXPECT_EQ(EditMode, 10);
    EXPECT_EQ(DrawingKind, 6);
    EXPECT_GT(DrawingLineNext, 20);
    EXPECT_EQ(TnewPalette(), nullptr);
    EXPECT_TRUE(PsakuPalette());
    EXPECT_EQ(PlanElementNext(1, 1), 13);
    EXPECT_EQ(InteriorWork.edgeNext, 1);
    for (int i = 1; i < DrawingLineNext; ++i) {
        EXPECT_LE(DrawingLineList(1, i), DrawingLineList(3, i));
        EXPECT_EQ(DrawingLineList(5, i), 1);
    }
}

TEST_F(InteriorRun, ErrorInsideTheLockedRedrawLeavesTheWindowsUsable) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    Pick(130, 360, 200, 260);
    ASSERT_GT(InteriorWork.edgeNext, 2);
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    // The view moved to the left end of the 16-bit range: the picture's
    // left edge lies past it.
    for (const int k : {1, 4, 13, 15}) InteriorWork.view[k] = int16_t(InteriorWork.view[k] - 32300);
    for (auto& e : InteriorWork.edges) e[0] = int16_t(e[0] - 32300), e[3] = int16_t(e[3] - 32300);
    for (auto& f : InteriorWork.faces)
        for (auto& c : f.v) c[0] = int16_t(c[0] - 32300);
    PickState.subCommand = 1;
    NaiPers();
    base::SetReporter({});
    EXPECT_EQ(errors, std::vector<int>{6});
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(TnewPalette()->isEnabled());
    EXPECT_TRUE(PszWindow()->isEnabled());
}

// A model that projects no line (every edge left out) leaves no white
// picture without a word, on a redraw or on 隠線消去: the user is told over
// the plan and the next two picks are again the eye and the direction.
TEST_F(InteriorRun, APictureWithNoLineIsToldAndTheEyeTakenAgain) {
    for (const int step : {1, 2}) {
        SCOPED_TRACE(step);
        main->Fmenu7_Click();
        ASSERT_EQ(EditMode, 9);
        Pick(130, 360, 200, 260);
        ASSERT_GT(InteriorWork.edgeNext, 20);
        const int before = static_cast<int>(boxes.shown().size());
        int planShown = -1;
        boxes.onShow([&](const platform::ShownBox&) { planShown = PlanViewShown; });
        for (auto& e : InteriorWork.edges) e[6] = 0;
        PickState.subCommand = step;
        NaiPers();
        ASSERT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
        EXPECT_EQ(boxes.shown().back().text,
                  QStringLiteral("この視点からは描ける線がありません。視点と見る方向を指示し直して下さい。"));
        EXPECT_EQ(planShown, 1) << "the box stands over the plan";
        EXPECT_EQ(PickState.subCommand, 3);
        EXPECT_EQ(PickState.pickStep, 0);
        EXPECT_EQ(PickState.pickStyle, 1);
        EXPECT_TRUE(TnewPalette()->Option1[0]->isChecked());
        EXPECT_TRUE(main->isEnabled());
        boxes.onShow({});
        // The next two picks draw the room again.
        Pick(130, 360, 200, 260);
        EXPECT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
        EXPECT_EQ(PickState.subCommand, 1);
        EXPECT_GT(Blacks(PszWindow()->canvas().image()), 500);
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
    }
}

// Furniture entered in the view lives in the plan's annotation table, and
// 作図を中止する leaves it there for the next save and the plan outputs: the
// user is told so after the question, with the count of boxes entered and
// of furniture deleted.
TEST_F(InteriorRun, AbandonKeepingFurnitureSaysSo) {
    struct Case {
        int entered;
        bool deleteOld;
        QString text;
    };
    const Case cases[] = {
        {2, true, QStringLiteral("作図を中止しても、入力した什器 2 個は平面図に残ります。削除した什器 1 個は平面図から除かれたままです。標準図面出力・標準図面変換の平面図にも表れます。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        // A box the plan already holds, 1200 mm high, in the "和室".
        const int old = SymbolElementNext(1, 1);
        const int16_t box[7] = {1780, 2780, 1960, 2960, 14, 120, 0};
        for (int k = 0; k < 7; ++k) SymbolElementTable(k + 1, 1, old) = box[k];
        SymbolElementNext(1, 1) = int16_t(old + 1);
        ASSERT_NO_FATAL_FAILURE(pers_test::SaveTestHouse(folder.dataPath(), QStringLiteral("NAI1")));
        main->Fmenu7_Click();
        ASSERT_EQ(EditMode, 9);
        Pick(130, 360, 200, 260);
        FormTnew* palette = TnewPalette();
        ASSERT_TRUE(palette);
        palette->Option1[1]->click();
        palette->Text1->setText(QStringLiteral("900"));
        palette->Text2->setText(QStringLiteral("0"));
        FormSakuz* plan = SakuzWindow();
        ASSERT_TRUE(plan);
        const int before = SymbolElementNext(1, CurrentFloor);
        for (int i = 0; i < c.entered; ++i)
            for (auto [x, y] : {std::pair{150.0f - 40 * i, 120.0f}, std::pair{120.0f - 40 * i, 90.0f}}) {
                plan->Picture3_MouseMove(0, 0, x, y);
                plan->Picture3_MouseDown(1, 0, x, y);
            }
        ASSERT_EQ(SymbolElementNext(1, CurrentFloor), before + c.entered);
        if (c.deleteOld) {
            palette->Option1[3]->click();
            for (auto [x, y] : {std::pair{130.0f, 230.0f}, std::pair{230.0f, 330.0f}}) {
                plan->Picture3_MouseMove(0, 0, x, y);
                plan->Picture3_MouseDown(1, 0, x, y);
            }
        }
        const int shown = static_cast<int>(boxes.shown().size());
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
        ASSERT_EQ(static_cast<int>(boxes.shown().size()), shown + 2);
        EXPECT_EQ(boxes.shown()[shown].text, QStringLiteral("新規作成を中止してよろしいですか？"));
        EXPECT_EQ(boxes.shown().back().text, c.text);
        EXPECT_EQ(boxes.shown().back().buttons, platform::MsgButtons::OK);
        // What the user is told: the boxes are in the plan's table.
        EXPECT_EQ(SymbolElementTable(5, 1, before), 14);
        EXPECT_EQ(SymbolElementTable(6, 1, before), 90);
        EXPECT_EQ(SymbolElementTable(5, 1, old), c.deleteOld ? 0 : 14);
    }
}

TEST_F(InteriorRun, AbandonedFromTheCancelCommand) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    Pick(400, 440, 400, 200);
    EXPECT_GT(InteriorWork.edgeNext, 2);
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("新規作成を中止してよろしいですか？"));
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_EQ(DrawingKind, 0);
    EXPECT_EQ(TnewPalette(), nullptr);
    EXPECT_EQ(PszWindow(), nullptr);
    EXPECT_EQ(InteriorWork.edgeNext, 1);
    EXPECT_TRUE(main->isEnabled());
}

// The hidden-line pass of a view where a furniture box stands between the eye
// and the column and walls of the "和室": its dump matches the reviewed golden
// text, and the independent depth oracle finds every kept point in front and
// points that the box and the column do hide.
TEST_F(InteriorRun, HiddenLinesBehindAFurnitureBox) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    // A box 1200 mm high on the floor of the "和室", on the line of sight.
    const int16_t box[7] = {1780, 2780, 1960, 2960, 14, 120, 0};
    const int n = SymbolElementNext(1, 1);
    for (int k = 0; k < 7; ++k) SymbolElementTable(k + 1, 1, n) = box[k];
    SymbolElementNext(1, 1) = int16_t(n + 1);
    Pick(130, 360, 200, 260);
    ASSERT_GT(InteriorWork.edgeNext, 20);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    palette->Command1_Click(0);
    const int zoom = interior::NaiZoom(palette->Slider1[0]->value());
    const int16_t eye = interior::NaiEyeHeight(palette->Slider1[1]->value());
    interior::NaiDraw(InteriorWork, zoom, eye, nullptr);
    std::string dump;
    interior::NaiHidden(InteriorWork, zoom, eye, nullptr, &dump);
    const auto r = shared::hidden_line::testing_oracle::CheckDump(
        dump, "design/interior/tests/fixtures/hidden_interior.txt", 20);
    ASSERT_GE(r[0], 0) << "the depth oracle (python3) did not run";
    EXPECT_GT(r[0], 100);  // kept samples
    EXPECT_EQ(r[1], 0);    // none of them behind a face
    EXPECT_GT(r[2], 20);   // hidden samples
    EXPECT_EQ(r[3], 0);    // none of them in front
}

// 上階へ移動 and 下階へ移動 alike start the view of the new floor anew: the
// next click picks a new eye on that floor's plan.
TEST_F(InteriorRun, FloorChangeEitherWayStartsAnew) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    Pick(130, 360, 200, 260);
    ASSERT_GT(InteriorWork.edgeNext, 2);
    ProjectSettings(9) = 2;
    struct Step {
        void (MDIHForm::*command)();
        int floor;
    };
    for (const Step& s : {Step{&MDIHForm::Vmenu2_Click, 2}, Step{&MDIHForm::Vmenu3_Click, 1}}) {
        PickState.subCommand = 2;
        (main.get()->*s.command)();
        EXPECT_EQ(CurrentFloor, s.floor);
        EXPECT_EQ(PickState.subCommand, 0) << "floor " << s.floor;
        EXPECT_EQ(EditMode, 9);
    }
}

// The two-storey box of tools/projgen/houses/box_porch.txt (9.1 x 7.3 m)
// with its 5.5 x 5.5 m LDK (plan x 0 .. 2880, y 960 .. 3840), as the user
// opens it.
class InteriorBoxRun : public InteriorShell {
protected:
    void SetUp() override {
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/box_porch.txt")),
                                 folder.dataPath());
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("BOXPO1")));
        FolderList(1) = folder.dataPath();
    }
};

// From near each corner of the LDK, looking towards the opposite corner at
// the default 倍率 (and the eye-height slider at either end):
// every line of the picture, the near frame's right edge included, lies
// within the picture's frame (-328, -129)-(968, 735), so the window's canvas
// and a saved picture hold it whole. With the picture plane worked out from
// the room alone, the frame's sides stood at X 536 +- 1.19 x 1.2 x (L / 2 + D)
// / 10: past 968 for a view whose edges run more than about 2 m.
TEST_F(InteriorBoxRun, TheWholeViewStandsInThePictureAtTheDefaultZoom) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->Slider1[0]->value(), 50);
    FormSakuz* plan = SakuzWindow();
    ASSERT_TRUE(plan);
    struct View {
        double ex, ey, tx, ty;
    };
    const View views[] = {
        {32, 368, 272, 128}, {32, 128, 272, 368}, {272, 128, 32, 368}, {272, 368, 32, 128},
    };
    for (const View& v : views) {
        for (int height : {50, 100}) {
            SCOPED_TRACE(::testing::Message() << "eye " << v.ex << "," << v.ey << " towards " << v.tx << "," << v.ty
                                            << " height slider " << height);
            palette->Slider1[1]->setValue(height);
            palette->Option1[0]->click();
            ASSERT_EQ(PickState.subCommand, 3);
            plan = SakuzWindow();
            ASSERT_TRUE(plan);
            plan->Picture3_MouseMove(0, 0, v.ex, v.ey);
            plan->Picture3_MouseDown(1, 0, v.ex, v.ey);
            plan->Picture3_MouseMove(0, 0, v.tx, v.ty);
            plan->Picture3_MouseDown(1, 0, v.tx, v.ty);
            ASSERT_GT(InteriorWork.edgeNext, 10);
            ASSERT_EQ(InteriorWork.view[7], 30);
            double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
            const int16_t ex = InteriorWork.view[1];
            for (const auto& e : InteriorWork.screen) {
                if (e[6] == 0) continue;
                for (int k = 0; k < 2; ++k) {
                    const double X = interior::NaiCanvasX(e[3 * k], ex), Y = interior::NaiCanvasY(e[3 * k + 2]);
                    left = std::min(left, X), right = std::max(right, X);
                    top = std::min(top, Y), bottom = std::max(bottom, Y);
                }
            }
            EXPECT_GE(left, PictureLimits.left);
            EXPECT_LE(right, PictureLimits.right - 1);
            EXPECT_GE(top, PictureLimits.top);
            EXPECT_LE(bottom, PictureLimits.bottom - 1);
        }
    }
}

// The house a new user entered by clicks (HOUSE1), opened from a copy, the
// plan's snap at its default pitch: its walls stand on the lattice.
class InteriorNewUserRun : public InteriorShell {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HOUSE1")));
        FolderList(1) = folder.dataPath();
    }
    // After a refused eye: nothing was modelled, and the next two picks are
    // again the eye and the direction, on the plan, with the eye's prompt.
    void ExpectEyeTakenAgain(const FormTnew* palette) {
        EXPECT_EQ(InteriorWork.edgeNext, 1);
        EXPECT_EQ(PickState.subCommand, 3);
        EXPECT_EQ(PickState.pickStep, 0);
        EXPECT_EQ(PickState.pickStyle, 1);
        EXPECT_EQ(PlanViewShown, 1);
        EXPECT_TRUE(palette->Option1[0]->isChecked());
        EXPECT_EQ(main->Prompt(), QStringLiteral("◎室内を見る位置を指示して下さい｡"));
        EXPECT_TRUE(main->isEnabled());
    }
};

// A click a little before the 洋室's south wall snaps onto the wall's line:
// no room lies around such an eye. The user is told so and the next two
// picks are again the eye and the direction, on the plan; an eye inside the
// room then draws it.
TEST_F(InteriorNewUserRun, EyeSnappedOntoAWallIsTakenAgain) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    const int before = static_cast<int>(boxes.shown().size());
    int planShown = -1;
    boxes.onShow([&](const platform::ShownBox&) { planShown = PlanViewShown; });
    Pick(200, 410, 200, 300);
    EXPECT_EQ(planShown, 1) << "the box stands over the plan";
    ASSERT_EQ(InteriorWork.view[2], 4230) << "the click did not snap onto the wall";
    ASSERT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("視点が壁の上にあります。部屋の内側を指示して下さい。"));
    EXPECT_EQ(boxes.shown().back().buttons, platform::MsgButtons::OK);
    ExpectEyeTakenAgain(palette);

    Pick(200, 380, 200, 300);
    EXPECT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_EQ(PlanViewShown, 0);
    EXPECT_GT(InteriorWork.edgeNext - 1, interior::kFrameSlots + 10);
    EXPECT_GT(Blacks(PszWindow()->canvas().image()), 500);
}

// An eye south of the house stands in no room, whether it looks away from
// the house or at it: rather than the outer walls drawn as a room, the user
// is told so over the plan and picks the eye again; an eye inside a room
// then draws it.
TEST_F(InteriorNewUserRun, EyeOutsideLookingAwayIsTakenAgain) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    int planShown = -1;
    boxes.onShow([&](const platform::ShownBox&) { planShown = PlanViewShown; });
    for (const double ty : {620.0, 300.0}) {
        SCOPED_TRACE(ty);
        const int before = static_cast<int>(boxes.shown().size());
        Pick(150, 500, 150, ty);
        ASSERT_GT(InteriorWork.view[2], 4230) << "the eye is not south of the house";
        ASSERT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
        EXPECT_EQ(boxes.shown().back().text, QStringLiteral("視点が部屋の外にあります。部屋の内側を指示して下さい。"));
        EXPECT_EQ(boxes.shown().back().buttons, platform::MsgButtons::OK);
        EXPECT_EQ(planShown, 1) << "the box stands over the plan";
        ExpectEyeTakenAgain(palette);
    }
    const int before = static_cast<int>(boxes.shown().size());
    Pick(200, 380, 200, 300);
    EXPECT_EQ(static_cast<int>(boxes.shown().size()), before);
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_EQ(PlanViewShown, 0);
    EXPECT_GT(InteriorWork.edgeNext - 1, interior::kFrameSlots + 4);
    EXPECT_GT(Blacks(PszWindow()->canvas().image()), 200);
}

// Two clicks at one point give the eye and no direction: the user is told so
// over the plan and picks the eye and the direction again; apart, they draw
// the room.
TEST_F(InteriorNewUserRun, DirectionAtTheEyeIsTakenAgain) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    const int before = static_cast<int>(boxes.shown().size());
    int planShown = -1;
    boxes.onShow([&](const platform::ShownBox&) { planShown = PlanViewShown; });
    Pick(200, 380, 200, 380);
    ASSERT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("見る方向が視点と同じ位置です。視点と見る方向を離して指示して下さい。"));
    EXPECT_EQ(boxes.shown().back().buttons, platform::MsgButtons::OK);
    EXPECT_EQ(planShown, 1) << "the box stands over the plan";
    ExpectEyeTakenAgain(palette);

    Pick(200, 380, 200, 300);
    EXPECT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_GT(InteriorWork.edgeNext - 1, interior::kFrameSlots + 10);
}

// A house round an open courtyard: an eye in the court, which the walls
// close round and no room holds, is refused as an eye on a wall is, and the
// next two picks are again the eye and the direction; an eye in the 洋室
// north of it draws the room; an eye outside the house looking at it is
// refused as the court's is.
class InteriorCourtyardRun : public InteriorNewUserRun {
protected:
    void SetUp() override {
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("design/interior/tests/fixtures/courtyard_house.txt")),
                                 folder.dataPath());
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("COURT1")));
        FolderList(1) = folder.dataPath();
    }
};

TEST_F(InteriorCourtyardRun, EyeInTheOpenCourtIsTakenAgain) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    const int before = static_cast<int>(boxes.shown().size());
    Pick(144, 144, 144, 48);  // the court's middle, looking north
    ASSERT_GT(InteriorWork.view[1], 960);
    ASSERT_LT(InteriorWork.view[1], 1920);
    ASSERT_GT(InteriorWork.view[2], 960);
    ASSERT_LT(InteriorWork.view[2], 1920);
    ASSERT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("視点が部屋の外にあります。部屋の内側を指示して下さい。"));
    EXPECT_EQ(boxes.shown().back().buttons, platform::MsgButtons::OK);
    ExpectEyeTakenAgain(palette);

    Pick(144, 48, 24, 48);  // in the 洋室, looking west
    EXPECT_EQ(static_cast<int>(boxes.shown().size()), before + 1);
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_GT(InteriorWork.edgeNext - 1, interior::kFrameSlots + 4);

    palette->Option1[0]->click();
    Pick(144, 340, 144, 200);  // south of the house, looking at it: in no room either
    ASSERT_EQ(static_cast<int>(boxes.shown().size()), before + 2);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("視点が部屋の外にあります。部屋の内側を指示して下さい。"));
    ExpectEyeTakenAgain(palette);
}

// The windows of the hand-entered house stand on walls drawn on through
// them. A wall end shows as a line from the ceiling to the floor; the jambs
// of such a window are no wall ends, so the model holds no such line there,
// while the room's corners keep theirs. Each view turns the plan so that the
// jambs land at the x' given (worked by hand from the turn about the eye).
TEST_F(InteriorNewUserRun, WindowOnAWallRunningThroughItHasNoFullHeightJambLines) {
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    struct View {
        const char* room;
        int16_t ex, ey, tx, ty;
        std::set<int> corners, jambs;  // x' of full-height lines wanted / not wanted
    };
    const View views[] = {
        // North wall of the 和室 (y 1350) with its window from x -640 to 320;
        // looking north x' = x.
        {"和室", -160, 2300, -160, 1800, {-1120, 800}, {-640, 320}},
        // East wall of the 洋室 (x 2720) with its window from y 1830 to 2310;
        // looking east x' = y - 1030.
        {"洋室", 1760, 2790, 2720, 2790, {}, {800, 1280}},
    };
    for (const View& v : views) {
        interior::NaiWork m;
        m.view[1] = v.ex, m.view[2] = v.ey, m.view[3] = 5325, m.view[4] = v.tx, m.view[5] = v.ty, m.view[7] = 30;
        const tyo::FloorInput in = tyo::CurrentFloorInput();
        platform::Canvas c;
        interior::NaiBuilder b(m, in, nullptr);
        ASSERT_TRUE(b.Build(c)) << v.room;
        ASSERT_EQ(b.ceilingZ, 4832);
        std::set<int> full, fitting;
        for (int i = 0; i < m.edgeNext - 1; ++i) {
            const interior::Edge& e = m.edges[i];
            if (e[0] != e[3] || e[1] != e[4]) continue;
            if (std::minmax(e[2], e[5]) == std::minmax<int16_t>(b.ceilingZ, b.floorZ)) full.insert(e[0]);
            else fitting.insert(e[0]);
        }
        for (int x : v.corners) EXPECT_TRUE(full.count(x)) << v.room << ": no corner line at " << x;
        for (int x : v.jambs) {
            EXPECT_FALSE(full.count(x)) << v.room << ": a wall-end line at the jamb " << x;
            // The window's frame stands 37 (the wall step) inside each jamb.
            EXPECT_TRUE(fitting.count(x < *v.jambs.rbegin() ? x + 37 : x - 37)) << v.room << ": no frame near " << x;
        }
    }
}

TEST(InteriorHandOver, LinesFromTheProjectedEdges) {
    interior::NaiWork m;
    m.view[1] = 1000;
    m.screen = {
        {10, 0, 100, 12, 0, 103, 1},    // under 5 both ways: dropped
        {10, 0, 100, 10, 0, 105, 1},    // kept
        {900, 0, 2000, 500, 0, 1900, 1},  // right to left: turned round
        {700, 0, 2600, 700, 0, 2000, 1},  // vertical, upwards: top first
        {300, 0, 300, 800, 0, 900, 0},   // deleted
    };
    m.edgeNext = 6;
    EXPECT_EQ(NaiToEdit(m), 3);
    EXPECT_EQ(DrawingLineNext, 4);
    const int want[3][5] = {{4370, -1400, 4370, -1395, 1}, {4860, 400, 5260, 500, 1}, {5060, 500, 5060, 1100, 1}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 5; ++k) EXPECT_EQ(DrawingLineList(k + 1, i + 1), want[i][k]) << i << "," << k;
    // Before any eye: an empty list.
    interior::NaiWork empty;
    EXPECT_EQ(NaiToEdit(empty), 0);
    EXPECT_EQ(DrawingLineNext, 1);
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// Houses of projgen descriptions, opened as the user opens them.
class InteriorHouseRun : public InteriorNewUserRun {
protected:
    void SetUp() override {}
    void Open(const char* file, const char* code) {
        projgen::GenerateProject(
            testing_support::SourceFile(QStringLiteral("design/interior/tests/fixtures/") + QString::fromUtf8(file)),
            folder.dataPath());
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QString::fromUtf8(code)));
        FolderList(1) = folder.dataPath();
    }
};

// An eye in a court, closed on four sides or open on one, is in no room of
// the floor, whatever the rooms round it: refused with the message, the
// eye taken again. In the ring house the middle and two quarter points of
// the triangles' box lie on their oblique wall's line; in the U-shaped house
// the court's fill runs out round the whole plan. An eye in the 洋室 draws.
TEST_F(InteriorHouseRun, EyeInACourtOfAnyShapeIsRefused) {
    struct Case {
        const char* file;
        const char* code;
        double ex, ey;     // the court, canvas units
        double rx, ry;     // a room of the house
    };
    const Case cases[] = {
        {"court_ring_house.txt", "RING1", 176, 183, 176, 87},  // ロの字, the 台所 in two triangles
        {"court_open_house.txt", "OPEN1", 176, 231, 176, 87},   // a court open to the south
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NO_FATAL_FAILURE(Open(c.file, c.code));
        main->Fmenu7_Click();
        ASSERT_EQ(EditMode, 9);
        FormTnew* palette = TnewPalette();
        ASSERT_TRUE(palette);
        for (const double ty : {c.ey - 80, c.ey + 80}) {
            const int before = static_cast<int>(boxes.shown().size());
            Pick(c.ex, c.ey, c.ex, ty);
            ASSERT_EQ(static_cast<int>(boxes.shown().size()), before + 1) << "looking to " << ty;
            EXPECT_EQ(boxes.shown().back().text, QStringLiteral("視点が部屋の外にあります。部屋の内側を指示して下さい。"));
            ExpectEyeTakenAgain(palette);
        }
        const int before = static_cast<int>(boxes.shown().size());
        Pick(c.rx, c.ry, c.rx - 60, c.ry);
        EXPECT_EQ(static_cast<int>(boxes.shown().size()), before);
        EXPECT_EQ(PickState.subCommand, 1);
        EXPECT_GT(InteriorWork.edgeNext - 1, interior::kFrameSlots + 4);
        EXPECT_GT(Blacks(PszWindow()->canvas().image()), 200);
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
    }
}

// The town house's floor-2 LDK, entered as two room boxes: a box 1.4 m wide
// and 0.9 m deep with its top 900 mm high (a 什器 record as 什器入力 stores
// it) stands straight ahead of an eye looking north, its near face 0.5 to
// 2.5 m away. From every distance its top shows in the picture, before and
// after 隠線消去, and nothing of the picture runs past the near frame's
// ceiling and floor lines.
TEST_F(InteriorHouseRun, FurnitureCloseAheadIsCutAtTheFrameNotDropped) {
    ASSERT_NO_FATAL_FAILURE(Open("town_house.txt", "TOWN1"));
    main->Fmenu7_Click();
    ASSERT_EQ(EditMode, 9);
    main->Vmenu2_Click();
    NaiPers();
    ASSERT_EQ(CurrentFloor, 2);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    const int16_t top = interior::FurnitureZ(90);
    const int n = SymbolElementNext(1, 2);
    SymbolElementNext(1, 2) = int16_t(n + 1);
    for (const double metres : {0.5, 1.0, 1.4, 2.5}) {
        SCOPED_TRACE(metres);
        // The eye at plan (2240, 9030); 527.5 plan units a metre.
        const int16_t y2 = int16_t(9030 - std::lround(metres * 527.5)), y1 = int16_t(y2 - 475);
        const int16_t box[7] = {1871, y1, 2609, y2, 14, 90, 0};
        for (int k = 0; k < 7; ++k) SymbolElementTable(k + 1, 2, n) = box[k];
        palette->Option1[0]->click();
        const int before = static_cast<int>(boxes.shown().size());
        Pick(224, 903, 224, 600);
        ASSERT_EQ(static_cast<int>(boxes.shown().size()), before);
        ASSERT_EQ(PickState.subCommand, 1);
        for (const bool hidden : {false, true}) {
            if (hidden) palette->Command1_Click(0);
            int topLines = 0;
            for (size_t i = 0; i < InteriorWork.screen.size(); ++i)
                topLines += InteriorWork.screen[i][6] != 0 && InteriorWork.edges[i][2] == top && InteriorWork.edges[i][5] == top;
            EXPECT_GT(topLines, 0) << (hidden ? "after hidden lines" : "drawn");
            // The frame's top and bottom lines, the last four model edges' first two.
            const int zoom = interior::NaiZoom(palette->Slider1[0]->value());
            const int16_t eye = interior::NaiEyeHeight(palette->Slider1[1]->value());
            const interior::NaiPictureClip clip(
                interior::NaiPicPlane(InteriorWork.view[1], InteriorWork.view[2], InteriorWork.view[13],
                                      InteriorWork.view[14], InteriorWork.view[15], InteriorWork.view[16], zoom),
                InteriorWork.view[1], InteriorWork.view[2], eye);
            auto screen = [&](const interior::Edge& l) {
                interior::Edge s = l;
                clip.Project({double(l[0]), double(l[1]), double(l[2])}, s[0], s[1], s[2]);
                clip.Project({double(l[3]), double(l[4]), double(l[5])}, s[3], s[4], s[5]);
                return s;
            };
            const interior::Edge ft = screen(InteriorWork.edges[size_t(InteriorWork.edgeNext - 1 - 4)]);
            const interior::Edge fb = screen(InteriorWork.edges[size_t(InteriorWork.edgeNext - 1 - 3)]);
            auto at = [](const interior::Edge& l, double x) {
                return l[0] == l[3] ? double(l[2]) : l[2] + (l[5] - l[2]) * (x - l[0]) / double(l[3] - l[0]);
            };
            int past = 0;
            for (const auto& g : InteriorWork.screen)
                if (g[6] != 0)
                    for (int k = 0; k < 2; ++k)
                        past += g[3 * k + 2] < at(ft, g[3 * k]) - 10 || g[3 * k + 2] > at(fb, g[3 * k]) + 10;
            EXPECT_EQ(past, 0) << (hidden ? "after hidden lines" : "drawn");
        }
    }
}

}  // namespace
}  // namespace design
