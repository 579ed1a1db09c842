// The bird's-eye view as a user makes it: the menu entry, the first picture,
// the eye point picked on the plan, the sliders, the floor change, the
// hand-over to the editor and the abandon.
#include "design/birdseye/form_tnew.h"
#include "design/birdseye/tyo_model.h"
#include "design/birdseye/tyo_hidden.h"
#include "design/birdseye/tyo_run.h"
#include "shared/hidden_line/tests/depth_oracle.h"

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
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "shared/symbol_lib/symbol_source.h"
#include "base/numbers.h"
#include "design/shell/shell_state.h"
#include "platform/canvas.h"

#include <QtGui/QImage>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

namespace design {
namespace {

using pers_test::Blacks;

class BirdsEyeRun : public testing::ShellTest {
protected:
    void SetUp() override {
        // The perspective test house, with a second storey of one wall and a stair.
        pers_test::LoadTestHouse();
        ProjectSettings(3) = 6000;
        ProjectSettings(9) = 2;
        auto add = [](int floor, std::vector<int> f) {
            const int e = PlanElementNext(1, floor);
            for (int k = 0; k < static_cast<int>(f.size()); ++k) PlanElementTable(k + 1, floor, e) = int16_t(f[k]);
            PlanElementNext(1, floor) = int16_t(e + 1);
        };
        add(2, {1000, 2000, 3000, 2000, 1});
        add(1, {3000, 3000, 3000, 3000, 3});  // a column in the middle of floor 1
        const int tread[8] = {2000, 12600, 12800, -12600, -12800, -12700, -12000, 12700};
        const int r = RoomNext(1);
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, r) = int16_t(tread[k]);
        RoomNext(1) = int16_t(r + 1);
        ASSERT_NO_FATAL_FAILURE(pers_test::SaveTestHouse(folder.dataPath(), QStringLiteral("TYO1")));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("TYO1")));
        FolderList(1) = folder.dataPath();
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        tyo::BirdsEye.Release();
        ShellTest::TearDown();
    }
};

TEST_F(BirdsEyeRun, MadeMovedZoomedRaisedAndHandedOver) {
    main->Fmenu6_Click();
    ASSERT_EQ(EditMode, 8);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->windowTitle(), QStringLiteral("鳥瞰･内観新規作成"));
    EXPECT_EQ(OpenPalette, 11);
    ASSERT_TRUE(PszWindow());
    EXPECT_EQ(PlanViewShown, 0);
    EXPECT_EQ(DrawingKind, 3);
    // Floor 1: four walls, the column's box, the stair tread.
    const int edges = tyo::BirdsEye.edgeNext - 1;
    EXPECT_GT(edges, 30);
    EXPECT_EQ(tyo::BirdsEye.lineNext, tyo::BirdsEye.edgeNext);
    const QImage first = PszWindow()->canvas().image();
    EXPECT_GT(Blacks(first), 500);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(PszWindow()->isEnabled());

    // 視点位置変更: the plan comes to the front; a click there moves the eye.
    palette->Option1[0]->click();
    EXPECT_EQ(PickState.subCommand, 3);
    EXPECT_EQ(PlanViewShown, 1);
    FormSakuz* plan = SakuzWindow();
    ASSERT_TRUE(plan);
    plan->Picture3_MouseMove(0, 0, 100, 150);
    plan->Picture3_MouseDown(1, 0, 100, 150);
    EXPECT_NEAR(tyo::BirdsEye.eyeX, 1000, 100);
    EXPECT_NEAR(tyo::BirdsEye.eyeY, 1500, 100);
    EXPECT_EQ(tyo::BirdsEye.eyeX, base::CInt(CursorPos.x * 10.0));
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PlanViewShown, 0);
    EXPECT_FALSE(palette->Option1[0]->isChecked());
    const QImage moved = PszWindow()->canvas().image();
    EXPECT_NE(moved, first);

    // Both sliders redraw.
    palette->Slider1[0]->setValue(100);
    palette->Slider1_MouseUp(0);
    EXPECT_EQ(PickState.subCommand, 1);
    EXPECT_NE(PszWindow()->canvas().image(), moved);
    const QImage zoomed = PszWindow()->canvas().image();
    palette->Slider1[1]->setValue(50);
    palette->Slider1_MouseUp(1);
    EXPECT_NE(PszWindow()->canvas().image(), zoomed);

    // 什器入力: a box by two corners on the plan with the palette's heights,
    // shown at the next projection; 什器削除 takes it away by a window.
    palette->Option1[1]->click();
    EXPECT_EQ(PickState.subCommand, 4);
    EXPECT_EQ(PlanViewShown, 1);
    palette->Text1->setText(QStringLiteral("720"));
    palette->Text2->setText(QStringLiteral("0"));
    const int before = SymbolElementNext(1, CurrentFloor);
    for (auto [x, y] : {std::pair{150.0f, 120.0f}, std::pair{60.0f, 40.0f}}) {
        plan->Picture3_MouseMove(0, 0, x, y);
        plan->Picture3_MouseDown(1, 0, x, y);
    }
    ASSERT_EQ(SymbolElementNext(1, CurrentFloor), before + 1);
    // The corners are the picks (snapped to the plan's pitch), smaller first.
    const int near[4] = {600, 400, 1500, 1200};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(SymbolElementTable(k + 1, CurrentFloor, before), near[k], 250) << k;
    EXPECT_LT(SymbolElementTable(1, CurrentFloor, before), SymbolElementTable(3, CurrentFloor, before));
    EXPECT_LT(SymbolElementTable(2, CurrentFloor, before), SymbolElementTable(4, CurrentFloor, before));
    EXPECT_EQ(SymbolElementTable(5, CurrentFloor, before), 14);
    EXPECT_EQ(SymbolElementTable(6, CurrentFloor, before), 72);
    EXPECT_EQ(SymbolElementTable(7, CurrentFloor, before), 0);
    EXPECT_EQ(PickState.subCommand, 4);
    const int modelEdges = tyo::BirdsEye.edgeNext;
    palette->Slider1_MouseUp(0);
    EXPECT_EQ(tyo::BirdsEye.lineNext, modelEdges + 12);
    palette->Option1[3]->click();
    EXPECT_EQ(PickState.subCommand, 6);
    for (auto [x, y] : {std::pair{40.0f, 25.0f}, std::pair{170.0f, 140.0f}}) {
        plan->Picture3_MouseMove(0, 0, x, y);
        plan->Picture3_MouseDown(1, 0, x, y);
    }
    EXPECT_EQ(SymbolElementTable(5, CurrentFloor, before), 0);
    EXPECT_EQ(PickState.subCommand, 6);
    palette->Slider1_MouseUp(0);
    EXPECT_EQ(tyo::BirdsEye.lineNext, modelEdges);

    // 登録什器入力: the bed of the standard symbols turned 90 degrees, placed
    // by one click after the question.
    {
        QFile src(testing_support::SourceFile(QStringLiteral("data/symbols/MULPDAT.txt")));
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        const auto lib = shared::symlib::ConvertSource(shared::symlib::Lib::StandardAnnotation,
                                                       QString::fromUtf8(src.readAll()));
        ASSERT_TRUE(lib.ok());
        testing_support::WriteAll(folder.file(QStringLiteral("MULPDAT.tlk")), lib.bytes);
    }
    palette->Label3->setText(QStringLiteral("01ベッド"));
    palette->Label5->setText(QStringLiteral("90"));
    palette->Option1[2]->click();
    EXPECT_EQ(PickState.subCommand, 5);
    EXPECT_EQ(PickState.pickStyle, 5);
    // Turned a quarter: the frame reaches from the pointer to smaller x and y.
    EXPECT_GT(PickState.x[1], PickState.y[1]);
    EXPECT_EQ(PickState.x[2], 0);
    EXPECT_EQ(PickState.y[2], 0);
    const int placed = SymbolElementNext(1, CurrentFloor);
    boxes.answer(platform::MsgResult::Yes);
    plan->Picture3_MouseMove(0, 0, 250, 200);
    plan->Picture3_MouseDown(1, 0, 250, 200);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("選んだ記号を入れますか？"));
    ASSERT_EQ(SymbolElementNext(1, CurrentFloor), placed + 3);
    EXPECT_EQ(SymbolElementTable(5, CurrentFloor, placed), 14);
    EXPECT_GT(SymbolElementTable(3, CurrentFloor, placed) - SymbolElementTable(1, CurrentFloor, placed),
              SymbolElementTable(4, CurrentFloor, placed) - SymbolElementTable(2, CurrentFloor, placed));
    // The bed's outline fills the frame, whose far corner is the pointer.
    EXPECT_NEAR(SymbolElementTable(3, CurrentFloor, placed), CursorPos.x * 10, 10);
    EXPECT_NEAR(SymbolElementTable(4, CurrentFloor, placed), CursorPos.y * 10, 10);
    EXPECT_EQ(PickState.subCommand, 5);

    // 隠線消去: no question; fewer live lines than the projection drew, the windows usable again.
    {
        const int shown = static_cast<int>(boxes.shown().size());
        auto length = [] {
            double sum = 0;
            for (int i = 1; i < tyo::BirdsEye.lineNext; ++i)
                if (tyo::BirdsEye.proj(7, i) != 0)
                    sum += std::hypot(tyo::BirdsEye.proj(4, i) - tyo::BirdsEye.proj(1, i),
                                      tyo::BirdsEye.proj(6, i) - tyo::BirdsEye.proj(3, i));
            return sum;
        };
        const double drawn = length();
        palette->Command1_Click(0);
        EXPECT_EQ(static_cast<int>(boxes.shown().size()), shown);
        int live = 0;
        for (int i = 1; i < tyo::BirdsEye.lineNext; ++i) live += tyo::BirdsEye.proj(7, i) != 0;
        EXPECT_GT(live, 20);
        EXPECT_LT(length(), drawn * 0.97);
        EXPECT_TRUE(palette->isEnabled());
        // The same pass dumped: golden text and the depth oracle.
        const tyo::View view = tyo::MakeView(palette->Slider1[0]->value(), palette->Slider1[1]->value(),
                                             tyo::BirdsEye.eyeX, tyo::BirdsEye.eyeY);
        tyo::ProjectionPass(tyo::BirdsEye, view, nullptr);
        std::string dump;
        tyo::HiddenLinePass(tyo::BirdsEye, view, nullptr, nullptr, &dump);
        const auto r = shared::hidden_line::testing_oracle::CheckDump(
            dump, "design/birdseye/tests/fixtures/hidden_birdseye.txt", 10);
        if (r[0] >= 0) {
            EXPECT_GT(r[0], 100);
            EXPECT_EQ(r[1], 0);
            EXPECT_GT(r[2], 20);
            EXPECT_EQ(r[3], 0);
        }
    }

    // 上階へ移動: floor 2 from the default eye point. The project is stored
    // with three floors (the saver keeps at least three); the empty third is
    // refused with a message and an empty model, the count left as it is.
    const int floors = ProjectSettings(9);
    main->Vmenu2_Click();
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_EQ(tyo::BirdsEye.edgeNext - 1, 12);
    EXPECT_EQ(tyo::BirdsEye.eyeX, 3200);
    main->Vmenu2_Click();
    EXPECT_EQ(CurrentFloor, 3);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("必要な図面がまだ入っていません、終ります。"));
    EXPECT_EQ(tyo::BirdsEye.edgeNext, 1);
    EXPECT_EQ(ProjectSettings(9), floors);
    main->Vmenu3_Click();
    main->Vmenu3_Click();
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_EQ(tyo::BirdsEye.edgeNext - 1, edges);
    main->Vmenu3_Click();
    EXPECT_EQ(CurrentFloor, 1);

    // 修正作業へ: No keeps the view; Yes hands the lines to the editor.
    boxes.answer(platform::MsgResult::No);
    palette->Command1_Click(1);
    EXPECT_EQ(EditMode, 8);
    boxes.answer(platform::MsgResult::Yes);
    palette->Command1_Click(1);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("修正作業へ移りますか？"));
    EXPECT_EQ(EditMode, 10);
    EXPECT_EQ(DrawingKind, 5);
    EXPECT_GT(DrawingLineNext, 30);
    EXPECT_EQ(TnewPalette(), nullptr);
    EXPECT_NE(OpenPalette, 11);
    EXPECT_TRUE(PsakuPalette());
    EXPECT_EQ(PlanElementNext(1, 1), 6);
}

TEST_F(BirdsEyeRun, PromptsAndAnErrorLeftInsideALockedPass) {
    main->Fmenu6_Click();
    ASSERT_EQ(EditMode, 8);
    EXPECT_EQ(TyoMsgText(3, 0), QStringLiteral("◎鳥瞰図を見る位置を指示して下さい｡"));
    EXPECT_EQ(TyoMsgText(4, 1), QStringLiteral("◎什器の対角の終点を指示して下さい｡"));
    EXPECT_EQ(TyoMsgText(6, 1), QStringLiteral("◎削除する什器を指示して下さい｡"));
    EXPECT_EQ(TyoMsgText(0, 0), QStringLiteral("◎始点を指示して下さい｡"));
    // An eye far off overflows a projected coordinate; leaving the pass
    // through the error reporter leaves the windows usable.
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    tyo::BirdsEye.eyeX = -32000;
    PickState.subCommand = 1;
    TyoDsp();
    base::SetReporter({});
    EXPECT_EQ(errors, std::vector<int>{6});
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(TnewPalette()->isEnabled());
    EXPECT_TRUE(PszWindow()->isEnabled());
}

TEST_F(BirdsEyeRun, AbandonedFromTheCancelCommand) {
    main->Fmenu6_Click();
    ASSERT_EQ(EditMode, 8);
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("新規作成を中止してよろしいですか？"));
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_EQ(DrawingKind, 0);
    EXPECT_EQ(DrawingLineNext, 1);
    EXPECT_EQ(TnewPalette(), nullptr);
    EXPECT_EQ(PszWindow(), nullptr);
    EXPECT_EQ(OpenPalette, 0);
    EXPECT_TRUE(main->isEnabled());
}

// Furniture entered in the view stays with the plan when the view ends: it is
// in the annotation table when plan editing starts, 上書き保存する writes it,
// it is read back with the plan and shown by the next view.
TEST_F(BirdsEyeRun, FurnitureIsKeptWithThePlan) {
    main->Fmenu6_Click();
    ASSERT_EQ(EditMode, 8);
    EXPECT_EQ(tyo::BirdsEye.lineNext, tyo::BirdsEye.edgeNext);  // no furniture yet
    const int planElements = PlanElementNext(1, 1);
    FormTnew* palette = TnewPalette();
    ASSERT_TRUE(palette);
    palette->Option1[1]->click();
    ASSERT_EQ(PickState.subCommand, 4);
    palette->Text1->setText(QStringLiteral("720"));
    palette->Text2->setText(QStringLiteral("0"));
    FormSakuz* plan = SakuzWindow();
    ASSERT_TRUE(plan);
    const int slot = SymbolElementNext(1, 1);
    for (auto [x, y] : {std::pair{150.0f, 120.0f}, std::pair{60.0f, 40.0f}}) {
        plan->Picture3_MouseMove(0, 0, x, y);
        plan->Picture3_MouseDown(1, 0, x, y);
    }
    ASSERT_EQ(SymbolElementNext(1, 1), slot + 1);
    std::array<int16_t, 7> box{};
    for (int k = 0; k < 7; ++k) box[size_t(k)] = SymbolElementTable(k + 1, 1, slot);
    ASSERT_EQ(box[4], 14);
    ASSERT_EQ(box[5], 72);

    // 作図を中止する: the view ends; plan editing starts with the furniture.
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    ASSERT_EQ(EditMode, 99);
    EXPECT_EQ(PlanElementNext(1, 1), planElements);
    main->Fmenu21_Click();
    ASSERT_EQ(EditMode, 0);
    ASSERT_EQ(SymbolElementNext(1, 1), slot + 1);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(SymbolElementTable(k + 1, 1, slot), box[size_t(k)]) << k;

    // 上書き保存する writes it; the project read anew holds it.
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu17_Click();
    EXPECT_FALSE(HeldAnnotationsPending());
    EmptyPlanTables();
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(SymbolElementNext(1, 1), slot + 1);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(SymbolElementTable(k + 1, 1, slot), box[size_t(k)]) << k;
    EXPECT_EQ(PlanElementNext(1, 1), planElements);

    // The next view draws it: furniture edges follow the model's edges.
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    ASSERT_EQ(EditMode, 99);
    main->Fmenu6_Click();
    ASSERT_EQ(EditMode, 8);
    EXPECT_EQ(tyo::BirdsEye.lineNext - tyo::BirdsEye.edgeNext, 12);  // the box's twelve edges
}

// 作図を中止する leaves the furniture entered or deleted in the view in the
// plan, as the interior perspective's does: the user is told so after the
// question, and a view that changed no furniture ends without a word more.
TEST_F(BirdsEyeRun, AbandonKeepingFurnitureSaysSo) {
    struct Case {
        int entered;
        bool deleteOld;
        QString text;  // empty: no box after the question
    };
    const QString tail = QStringLiteral("標準図面出力・標準図面変換の平面図にも表れます。");
    const Case cases[] = {
        {1, false, QStringLiteral("作図を中止しても、入力した什器 1 個は平面図に残ります。") + tail},
        {0, true, QStringLiteral("作図を中止しても、削除した什器 1 個は平面図から除かれたままです。") + tail},
        {0, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered * 10 + c.deleteOld);
        // Each case starts from the test house, nothing held from the last.
        DropHeldAnnotations();
        EmptyPlanTables();
        pers_test::LoadTestHouse();
        // A box the plan already holds, 1200 mm high, where the new ones go.
        const int old = SymbolElementNext(1, 1);
        const int16_t box[7] = {1780, 2780, 1960, 2960, 14, 120, 0};
        for (int k = 0; k < 7; ++k) SymbolElementTable(k + 1, 1, old) = box[k];
        SymbolElementNext(1, 1) = int16_t(old + 1);
        ASSERT_NO_FATAL_FAILURE(pers_test::SaveTestHouse(folder.dataPath(), QStringLiteral("TYO1")));
        main->Fmenu6_Click();
        ASSERT_EQ(EditMode, 8);
        FormTnew* palette = TnewPalette();
        ASSERT_TRUE(palette);
        FormSakuz* plan = SakuzWindow();
        ASSERT_TRUE(plan);
        const int before = SymbolElementNext(1, 1);
        if (c.entered > 0) {
            palette->Option1[1]->click();
            ASSERT_EQ(PickState.subCommand, 4);
            palette->Text1->setText(QStringLiteral("720"));
            palette->Text2->setText(QStringLiteral("0"));
            for (auto [x, y] : {std::pair{150.0f, 120.0f}, std::pair{120.0f, 90.0f}}) {
                plan->Picture3_MouseMove(0, 0, x, y);
                plan->Picture3_MouseDown(1, 0, x, y);
            }
            ASSERT_EQ(SymbolElementNext(1, 1), before + c.entered);
        }
        if (c.deleteOld) {
            palette->Option1[3]->click();
            ASSERT_EQ(PickState.subCommand, 6);
            for (auto [x, y] : {std::pair{130.0f, 230.0f}, std::pair{230.0f, 330.0f}}) {
                plan->Picture3_MouseMove(0, 0, x, y);
                plan->Picture3_MouseDown(1, 0, x, y);
            }
            ASSERT_EQ(SymbolElementTable(5, 1, old), 0);
        }
        const int shown = static_cast<int>(boxes.shown().size());
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
        ASSERT_GT(static_cast<int>(boxes.shown().size()), shown);
        EXPECT_EQ(boxes.shown()[shown].text, QStringLiteral("新規作成を中止してよろしいですか？"));
        if (c.text.isEmpty()) {
            EXPECT_EQ(static_cast<int>(boxes.shown().size()), shown + 1) << boxes.shown().back().text.toStdString();
        } else {
            ASSERT_EQ(static_cast<int>(boxes.shown().size()), shown + 2);
            EXPECT_EQ(boxes.shown().back().text, c.text);
            EXPECT_EQ(boxes.shown().back().title, QStringLiteral("鳥瞰図新規作成"));
            EXPECT_EQ(boxes.shown().back().buttons, platform::MsgButtons::OK);
        }
        // What the user is told: the tables hold it.
        EXPECT_EQ(SymbolElementTable(5, 1, old), c.deleteOld ? 0 : 14);
        if (c.entered > 0) {
            EXPECT_EQ(SymbolElementTable(6, 1, before), 72);
        }
        EXPECT_EQ(SymbolElementNext(1, 1), before + c.entered);
    }
}

// A table a view left for one project is not read into another.
TEST_F(BirdsEyeRun, HeldFurnitureBelongsToItsProject) {
    for (const char* ext : {".M1", ".M2", ".CGK"})
        QFile::copy(folder.dataPath() + "TYO1" + ext, folder.dataPath() + "TYO2" + ext);
    main->Fmenu6_Click();
    ASSERT_EQ(EditMode, 8);
    const int16_t stored = SymbolElementNext(1, 1);
    SymbolElementNext(1, 1) = int16_t(stored + 5);
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_TRUE(HeldAnnotationsPending());
    ProjectCode = QStringLiteral("TYO2");
    EmptyPlanTables();
    DrawingKind = 0;
    ZumenLoad();
    EXPECT_FALSE(HeldAnnotationsPending());
    EXPECT_EQ(SymbolElementNext(1, 1), stored);
}

}  // namespace
}  // namespace design
