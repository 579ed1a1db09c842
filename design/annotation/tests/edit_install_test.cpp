// The editing tools of annotation input in the running program: a registered
// symbol chosen in the chooser and placed turned by a click, the prepare call
// as the chooser hands back, and the golden case of a floor with annotation,
// labels, treads and CG parts cut, deleted and saved, read back with the
// independent plan decoder.
#include "design/annotation/form_kigo.h"
#include "design/annotation/install.h"
#include "design/annotation/kigo_edit.h"
#include "design/annotation/kigo_input.h"

#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "platform/ui/controls.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/symbols/form_muki.h"
#include "design/testing/sakuz_click.h"
#include "platform/ui/option_group.h"
#include "shared/symbol_lib/symbol_source.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

namespace design::testing {
namespace {

class AnnotationEditInstall : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        QFile src(testing_support::SourceFile(QStringLiteral("data/symbols/MULPDAT.txt")));
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        const auto lib =
            shared::symlib::ConvertSource(shared::symlib::Lib::StandardAnnotation, QString::fromUtf8(src.readAll()));
        ASSERT_TRUE(lib.ok());
        testing_support::WriteAll(folder.file(QStringLiteral("MULPDAT.tlk")), lib.bytes);
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("KE1")));
        main->Fmenu23_Click();
        ASSERT_TRUE(KigoPalette());
        SnapPitch = 7;  // no snap: the clicks land where they are made
        CgPanelPalette = {};
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        ClearKigoTools();
        SnapPitch = 1;
        ShellTest::TearDown();
    }
    void click(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }
    // The chooser answers with its first symbol at a turn of `quarter` x 90.
    void choose(int quarter) {
        dialogs.onShow([quarter](QDialog& d) {
            auto& m = dynamic_cast<symbols::FormMuKi&>(d);
            m.List1->setCurrentRow(0);
            m.List1_Click();
            m.Command1_Click(quarter);
        });
    }
    QStringList decode(const QStringList& args) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{testing_support::SourceFile(QStringLiteral("design/project/tests/decode_plan.py"))} + args);
        EXPECT_TRUE(py.waitForFinished(20000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        return QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(u'\n');
    }
};

TEST_F(AnnotationEditInstall, ChosenSymbolIsPreparedAndPlacedTurned) {
    FormKigo* p = KigoPalette();
    choose(1);
    p->Options1->setValue(8, true);
    EXPECT_EQ(p->Label3->text().left(2), QStringLiteral("01"));
    EXPECT_EQ(p->Label4->text(), QStringLiteral("90"));
    EXPECT_EQ(PickState.subCommand, 15);
    EXPECT_EQ(PickState.pickStyle, 5);
    // The bed's frame at 90: 105 by 53 canvas units, left of and above the cursor.
    EXPECT_EQ(PickState.x[1], 105.0f);
    EXPECT_EQ(PickState.y[1], 53.0f);
    EXPECT_EQ(PickState.x[2], 0.0f);
    EXPECT_EQ(PickState.y[2], 0.0f);
    // No leaves everything as it was.
    boxes.answer(platform::MsgResult::No);
    click(500, 100);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("表示した登録記号を入れますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(SymbolElementNext(1, 1), 1);
    EXPECT_EQ(PickState.x[1], 105.0f);
    // A new choice through the label gets its own frame box at once.
    choose(0);
    p->Label3_Click();
    EXPECT_EQ(p->Label4->text(), QStringLiteral("0"));
    EXPECT_EQ(PickState.x[1], 0.0f);
    EXPECT_EQ(PickState.y[1], 105.0f);
    EXPECT_EQ(PickState.x[2], 53.0f);
    EXPECT_EQ(PickState.y[2], 0.0f);
    EXPECT_EQ(PickState.subCommand, 15);
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(AnnotationEditInstall, GoldenFloorCutDeletedAndSaved) {
    FormKigo* p = KigoPalette();
    auto add = [](std::array<int, 5> f) {
        const int n = SymbolElementNext(1, 1);
        for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, 1, n) = static_cast<int16_t>(f[k]);
        SymbolElementNext(1, 1) = static_cast<int16_t>(n + 1);
    };
    auto room = [](RoomRow r) {
        const int n = RoomNext(1);
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, n) = r[k];
        RoomNext(1) = static_cast<int16_t>(n + 1);
    };
    auto tread = [](int x1, int y1, int x2, int y2) {
        return RoomRow{int16_t(x1),         int16_t(y1 + 10000), int16_t(x2 + 10000), int16_t(y1 + 10000),
                       int16_t(x2 + 10000), int16_t(y2 + 10000), int16_t(x1 + 10000), int16_t(y2 + 10000)};
    };
    add({480, 1500, 2400, 1500, 1});                              // through the cut box: split
    add({1000, 1000, 0, base::SjisCode(QStringLiteral("和")), 9});  // a room label inside: goes
    add({1200, 1200, 1800, 1200, 6});                             // a tatami joint inside: goes
    add({3000, 3000, 3500, 3000, 1});                             // deleted by point
    add({3000, 4000, 3600, 4000, 2});                             // deleted by box
    add({5000, 5000, 100, 0, 7284});                              // a circle: stays
    room({1100, 1100, 1900, 1900, 12, 0, 0, 0});                  // the stairwell stays
    room(tread(1100, 1100, 1900, 1300));                          // inside: goes
    room(tread(1100, 1800, 1900, 2100));                          // partly outside: stays

    // CG parts: a vertical panel, a column and a beam, then the panel deleted by point.
    CgPanelHeights(1) = 2500, CgPanelHeights(2) = 2500, CgPanelHeights(3) = 500, CgPanelHeights(4) = 500;
    PickState.subCommand = 17, PickState.pickStyle = 1, PickState.pickStep = 0;
    click(100, 300), click(200, 300);
    CgPanelPalette.kindOption = 3;
    PickState.pickStyle = 5;
    click(300, 300);
    CgPanelPalette.kindOption = 4;
    PickState.pickStyle = 1;
    click(100, 400), click(196, 400);
    ASSERT_EQ(CgPartCount(1), 3);
    PickState.subCommand = 19, PickState.pickStyle = 0, PickState.pickStep = 0;
    click(150, 300);
    EXPECT_EQ(CgPartTable(9, 1, 1), 0.0f);

    p->Options1->setValue(7, true);  // 面切取り
    click(80, 80), click(200, 200);
    p->Options1->setValue(5, true);  // 削除（一点）
    click(320, 300);
    p->Options1->setValue(6, true);  // 削除（範囲）
    click(370, 410), click(290, 390);
    choose(1);
    p->Options1->setValue(8, true);  // 登録記号入力: the bed at 90
    boxes.answer(platform::MsgResult::Yes);
    click(500, 100);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(boxes.shown().size(), 1);

    DrawingKind = 100;
    ZumenSave();
    const QString plan = folder.dataPath() + QStringLiteral("KE1.M1");
    EXPECT_EQ(decode({QStringLiteral("--symbols"), plan, QStringLiteral("1")}),
              (QStringList{
                  "line 1 480,1500 800,1500",
                  "circle 5000,5000 100",
                  "line 1 2000,1500 2400,1500",
                  "symbol 14 3950,470 5004,998 45 0 1",
                  "symbol 13 4161,470 4161,998 45 45 0",
                  "symbol 14 4002,523 4139,945 45 45 0",
              }));
    EXPECT_EQ(decode({QStringLiteral("--rooms"), plan, QStringLiteral("1")}),
              (QStringList{
                  "box 12 1100,1100 1900,1900 number 0",
                  "tread 63 up 1100,1800 1900,1800 1900,2100 1100,2100",
              }));
    EXPECT_EQ(decode({QStringLiteral("--cgparts"), folder.dataPath() + QStringLiteral("KE1.CGK")}),
              (QStringList{
                  "part 1 kind 5 size 90 2976 3000 3024 3000 2500 2500 500 500 39372",
                  "part 1 kind 6 size 90 1000 4000 1960 4000 590 590 500 500 39372",
              }));
}

}  // namespace
}  // namespace design::testing
