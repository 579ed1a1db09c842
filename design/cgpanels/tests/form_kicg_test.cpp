// The CG panel palette in the program: "CG記号" of the annotation palette
// shows it, its heights, widths and kinds arm the CG part tools, and a part
// placed with it lands in the floor's CG part table.
#include "design/cgpanels/form_kicg.h"

#include "design/cgpanels/cg_panel_rules.h"
#include "design/cgpanels/cg_list_rules.h"
#include "design/cgpanels/form_kici.h"
#include "design/cgpanels/form_dxf.h"
#include "design/project/plan_file.h"
#include "design/program.h"
#include "platform/modal.h"
#include "platform/imaging/picture_files.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QFile>
#include <functional>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include "base/testing/test_support.h"
#include "design/annotation/form_kigo.h"
#include "design/annotation/kigo_edit.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/testing/sakuz_click.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design::testing {
namespace {

class CgPanelPaletteUse : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("CG1")));
        main->Fmenu23_Click();
        ASSERT_TRUE(KigoPalette());
        KigoPalette()->Command1->click();
        p = KicgPalette();
        ASSERT_TRUE(p);
    }
    void click(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }
    // Text typed into a box and the box left.
    bool enter(int box, const QString& text) {
        p->Text1[static_cast<size_t>(box)]->setText(text);
        return p->Text1_LostFocus(box);
    }
    FormKicg* p = nullptr;
};

TEST_F(CgPanelPaletteUse, HandOverAndBack) {
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(KigoPalette()->isVisible());
    EXPECT_EQ(PlanSwitches.cgPaletteActive, 1);
    EXPECT_EQ(PickState.subCommand, 17);
    EXPECT_TRUE(p->Option3[CgVertical]->isChecked());
    EXPECT_EQ(p->Text1[4]->text(), QStringLiteral("25"));
    // Range deletion through a filter box, then back to panel input by a kind.
    p->Check2[0]->click();
    EXPECT_EQ(PickState.subCommand, 18);
    EXPECT_FALSE(CgPanelPalette.deleteFilter[0]);
    p->Option3[CgHorizontal]->click();
    EXPECT_EQ(PickState.subCommand, 17);
    EXPECT_EQ(PickState.pickStyle, 3);
    EXPECT_EQ(p->Label3->text(), QStringLiteral("厚み"));
    p->Option3[CgTriangle]->click();
    EXPECT_FALSE(p->Check1->isEnabled());
    EXPECT_TRUE(p->Label3->text().isEmpty());
    p->Command1->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(KigoPalette()->isVisible());
    EXPECT_EQ(PlanSwitches.cgPaletteActive, 0);
    EXPECT_EQ(PickState.subCommand, 0);
}

TEST_F(CgPanelPaletteUse, HeightsWidthsAndColumnBand) {
    ProjectSettings(1) = 500;
    CurrentFloor = 1;
    p->Form_Load();
    EXPECT_TRUE(enter(0, QStringLiteral("3000")));
    EXPECT_EQ(CgPanelHeights(1), 3500);
    EXPECT_EQ(p->Text1[0]->text(), QStringLiteral("3000"));
    p->Option2[1]->click();
    EXPECT_EQ(p->Text1[0]->text(), QStringLiteral("3500"));
    // "垂直" refuses an L1 above H1 and shows the stored value again.
    EXPECT_FALSE(enter(2, QStringLiteral("4000")));
    EXPECT_EQ(p->Text1[2]->text(), QStringLiteral("500"));
    EXPECT_EQ(CgPanelHeights(3), 500);
    // Widths of 0 or less take their start values.
    EXPECT_FALSE(enter(4, QStringLiteral("0")));
    EXPECT_EQ(p->Text1[4]->text(), QStringLiteral("25"));
    EXPECT_FALSE(enter(5, QStringLiteral("-5")));
    EXPECT_EQ(p->Text1[5]->text(), QStringLiteral("1"));
    // "柱縦": the band follows every keystroke of the size box.
    p->Option3[CgColumnUp]->click();
    EXPECT_EQ(PickState.pickStyle, 5);
    p->Text1[6]->setText(QStringLiteral("1820"));
    EXPECT_FLOAT_EQ(PickState.x[1], 48);
    p->Text1[6]->setText(QStringLiteral("910"));
    EXPECT_FLOAT_EQ(PickState.x[2], 24);
    EXPECT_EQ(CgPanelPalette.columnSize, QStringLiteral("910"));
    p->Option3[CgColumnFlat]->click();
    p->Text1[6]->setText(QStringLiteral("1820"));
    EXPECT_FLOAT_EQ(PickState.x[1], 24);
}

TEST_F(CgPanelPaletteUse, FirstModelChoiceWithoutAModelFallsBackToVertical) {
    int opened = 0;
    SetDxfDialogOpener([&] { ++opened; });
    DxfPanelFile.clear();
    p->Option3[CgDxfModel]->click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(p->Option3[CgVertical]->isChecked());
    // "DXFInfo.tmp" is read, not created.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DXFInfo.tmp"))));
    // A confirmed model is reused without the dialog.
    SetDxfDialogOpener([&] {
        ++opened;
        DxfPanelFile = QStringLiteral("/m.dxf");
        DxfPanelParams(6) = -96, DxfPanelParams(7) = 48;
    });
    p->Option3[CgDxfModel]->click();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(p->Option3[CgDxfModel]->isChecked());
    EXPECT_EQ(p->Label8->text(), QStringLiteral("下端"));
    EXPECT_FLOAT_EQ(PickState.x[1], -96);
    EXPECT_FLOAT_EQ(PickState.y[1], 48);
    p->Option3[CgVertical]->click();
    p->Option3[CgDxfModel]->click();
    EXPECT_EQ(opened, 2);
    SetDxfDialogOpener({});
}

TEST_F(CgPanelPaletteUse, AVerticalPanelIsPlaced) {
    SnapPitch = 7;
    const int before = CgPartCount(CurrentFloor);
    click(48, 48);
    click(240, 48);
    ASSERT_EQ(CgPartCount(CurrentFloor), before + 1);
    EXPECT_EQ(CgPartNames(CurrentFloor, before + 1), CgWallTexture);
    EXPECT_EQ(PickState.subCommand, 17);
}

TEST_F(CgPanelPaletteUse, APictureThatFailsToLoadIsNotTaken) {
    const QString bad = folder.file(QStringLiteral("bad.bmp"));
    testing_support::WriteAll(bad, "not a picture");
    const QString before = CgPanelTexture;
    platform::ScriptedDialogs scripted;
    scripted.onShow([&](QDialog& d) { dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(bad); });
    p->LEAD1_Click();
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_EQ(CgPanelTexture, before);
}

// A picture cut short that the user chooses, for the palette and for a
// part's change dialog, opens with what it holds and the user is told, in
// the words of the paint program; a whole one opens without a word.
TEST_F(CgPanelPaletteUse, APictureCutShortIsToldWhenChosen) {
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(0xFF2040A0);
    const QString whole = folder.dataPath() + "whole.bmp", cut = folder.dataPath() + "cut.bmp";
    ASSERT_TRUE(pic.save(whole, "BMP"));
    const QByteArray bytes = testing_support::ReadAll(whole);
    testing_support::WriteAll(cut, bytes.left(bytes.size() * 3 / 5));
    SnapPitch = 7;
    click(48, 48);
    click(240, 48);  // a vertical panel: part 1
    ASSERT_EQ(CgPartCount(CurrentFloor), 1);
    // The boxes shown while the picture is chosen.
    const auto chosenIn = [&](const std::function<void()>& click, const QString& chosen) {
        platform::ScriptedDialogs scripted;
        scripted.onShow([&](QDialog& d) { dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(chosen); });
        const qsizetype before = boxes.shown().size();
        click();
        return boxes.shown().mid(before);
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "palette" : "change dialog");
        Formkicisy change(1);
        const std::function<void()> click = [&] { k == 0 ? p->LEAD1_Click() : change.LEAD1_Click(); };
        EXPECT_TRUE(chosenIn(click, whole).isEmpty());
        EXPECT_EQ(CgPanelTexture, whole);
        const auto shown = chosenIn(click, cut);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, platform::imaging::CutPictureMessage(cut));
        EXPECT_TRUE(shown[0].text.contains(QStringLiteral("途中で切れています")));
        EXPECT_EQ(shown[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        EXPECT_EQ(CgPanelTexture, cut);
    }
}

TEST_F(CgPanelPaletteUse, ListChangesMovesAndDeletes) {
    SnapPitch = 7;
    click(48, 48);
    click(240, 48);  // a vertical panel
    p->Option3[CgColumnFlat]->click();
    click(48, 144);
    click(240, 144);  // a horizontal column
    const int f = CurrentFloor;
    ASSERT_EQ(CgPartCount(f), 2);
    EXPECT_TRUE(p->Command3->isEnabled());
    Formkici list;
    EXPECT_EQ(list.Row[1][1]->text(), QStringLiteral("垂直"));
    EXPECT_EQ(list.Row[2][1]->text(), QStringLiteral("柱横"));
    EXPECT_FALSE(list.Command3->isEnabled());
    EXPECT_FALSE(list.Command5[3]->isEnabled());
    // "変更" on the column: L1 1000, L2 1200, 幅 150 → H1 1150, H2 1350.
    dialogs.onShow([](QDialog& d) {
        auto& c = dynamic_cast<Formkicisy&>(d);
        EXPECT_EQ(c.Label2->text(), QStringLiteral("柱横"));
        c.Text1[1]->setText(QStringLiteral("1000"));
        c.Text1[3]->setText(QStringLiteral("1200"));
        c.Text1[4]->setText(QStringLiteral("150"));
        c.Command1->click();
    });
    list.Command5[2]->click();
    EXPECT_EQ(CgPartTable(5, f, 2), 1150);
    EXPECT_EQ(CgPartTable(6, f, 2), 1350);
    EXPECT_EQ(list.Row[2][11]->text(), QStringLiteral("1200"));
    // "移動" of the panel 100 mm to the right.
    const float x1 = CgPartTable(1, f, 1);
    dialogs.onShow([this](QDialog& d) {
        auto& c = dynamic_cast<Formkicisy&>(d);
        dialogs.onShow([](QDialog& m) {
            auto& mv = dynamic_cast<Formkicimv&>(m);
            mv.Text1->setText(QStringLiteral("100"));
            mv.Command1[2]->click();
        });
        c.Command3->click();
        c.Command2->click();
    });
    list.Command5[1]->click();
    EXPECT_FLOAT_EQ(CgPartTable(1, f, 1), x1 + static_cast<float>(100.0 * 96 / ModuleSize * 10));
    // "削除" answered Yes: field 9 only; the row becomes blank.
    // (The shell's start texture is not in the test's program folder: the
    // thumbnails report it, and the list goes on.)
    dialogs.onShow([this](QDialog& d) {
        boxes.answer(platform::MsgResult::Yes);
        dynamic_cast<Formkicisy&>(d).Command4->click();
    });
    list.Command5[1]->click();
    EXPECT_EQ(CgPartTable(9, f, 1), 0);
    EXPECT_NE(CgPartTable(1, f, 1), 0);
    EXPECT_TRUE(list.Row[1][1]->text().isEmpty());
    EXPECT_FALSE(list.Command5[1]->isEnabled());
}

// The list and its change dialog read the pictures the parts name only from
// where the plan display reads them (the program and data folders): one
// elsewhere, also a model's picture beside its ".DXF", counts as missing.
TEST_F(CgPanelPaletteUse, ListReadsPicturesOfTheSuiteFoldersOnly) {
    SnapPitch = 7;
    click(48, 48);
    click(240, 48);  // a vertical panel: part 1
    click(48, 144);
    click(240, 144);  // part 2
    const int f = CurrentFloor;
    ASSERT_EQ(CgPartCount(f), 2);
    QTemporaryDir outside;
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(0xFFFF0000);
    ASSERT_TRUE(pic.save(outside.filePath("m.bmp"), "BMP"));
    ASSERT_TRUE(pic.save(folder.dataPath() + "in.bmp", "BMP"));
    ASSERT_TRUE(QFile::link(outside.filePath("m.bmp"), folder.dataPath() + "link.bmp"));
    struct Case {
        const char* what;
        int kind;
        QString name;
        bool read;
    } cases[] = {
        {"a picture elsewhere", 1, outside.filePath("m.bmp"), false},
        {"out through ..", 1, folder.dataPath() + QStringLiteral("../").repeated(12) + outside.path().mid(1) + "/m.bmp", false},
        {"a link out of the data folder", 1, folder.dataPath() + "link.bmp", false},
        {"a model's picture elsewhere", 7, outside.filePath("m.dxf"), false},
        {"a picture of the data folder", 1, folder.dataPath() + "in.bmp", true},
        {"a model's picture in the data folder", 7, folder.dataPath() + "in.dxf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CgPartTable(9, f, 1) = static_cast<float>(c.kind);
        CgPartNames(f, 1) = c.name;
        const qsizetype before = boxes.shown().size();
        Formkici list;
        const QPixmap thumb = list.LEAD1[0]->pixmap();
        EXPECT_EQ(!thumb.isNull(), c.read);
        if (!c.read) {
            ASSERT_GT(boxes.shown().size(), before);
            EXPECT_TRUE(boxes.shown()[before].text.contains(QStringLiteral("20010")));
        }
        Formkicisy change(1);
        EXPECT_EQ(!change.LEAD1->pixmap().isNull(), c.read);
    }
}

TEST_F(CgPanelPaletteUse, AModelPlacedFromTheCubeSurvivesTheCgFile) {
    SnapPitch = 7;
    const QString cube = testing_support::SourceFile(QStringLiteral("shared/dxf3d/tests/fixtures/cube.dxf"));
    SetDxfDialogOpener([&] {
        FormDXF d;
        d.DxfLoad(cube);
        d.Command3_Click(2);
    });
    p->Option3[CgDxfModel]->click();
    ASSERT_TRUE(p->Option3[CgDxfModel]->isChecked());
    EXPECT_EQ(DxfPanelFile, cube);
    EXPECT_FLOAT_EQ(DxfPanelParams(1), 2);
    click(480, 480);
    const int f = CurrentFloor;
    const int n = CgPartCount(f);
    ASSERT_GE(n, 1);
    EXPECT_EQ(CgPartKind(f, n), 7);
    std::array<float, 10> before{};
    for (int i = 0; i < 10; ++i) before[static_cast<size_t>(i)] = CgPartTable(i + 1, f, n);
    const QString path = folder.file(QStringLiteral("CG1.CGK"));
    WriteCgPartsFile(path);
    ShapeCgTables();
    CgRead(path);
    ASSERT_EQ(CgPartCount(f), n);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(CgPartTable(i + 1, f, n), before[static_cast<size_t>(i)]) << i + 1;
    EXPECT_EQ(CgPartNames(f, n), cube);
    SetDxfDialogOpener({});
}

}  // namespace
}  // namespace design::testing
