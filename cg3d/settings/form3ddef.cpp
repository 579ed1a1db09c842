/*
 * Builds the 3D settings dialog in code and carries its values between the controls and the tables
 * CgOptions and CgColorTable. The constructor makes the controls and then loads them. FillControls
 * and ReadControls are mirror images, so the index of an option has to agree in both. Colours pass
 * through boxColor, which holds what the boxes show until ReadControls converts it back. The
 * user's edits stay in the controls until 開始 or 設定保存 reads them, and the outcome is left in
 * CgState as well as in the dialog result.
 */
#include "cg3d/settings/form3ddef.h"
#include "cg3d/settings/form_txset.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "shared/file_names.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

namespace cg3d {

namespace {

// Positions and sizes are in twips relative to the parent, which also owns the widget, so nothing
// made here is deleted by hand. A check box does not wrap its caption: a long one needs a larger w
// than the default.
QCheckBox* CheckAt(QWidget* parent, const QString& caption, int l, int t, int w = 1800) {
    auto* c = new QCheckBox(caption, parent);
    platform::PlaceTwips(c, l, t, w, 255);
    return c;
}

QLabel* LabelAt(QWidget* parent, const QString& caption, int l, int t, int w = 600) {
    auto* c = new QLabel(caption, parent);
    platform::PlaceTwips(c, l, t, w, 240);
    return c;
}

QGroupBox* FrameAt(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* g = new QGroupBox(caption, parent);
    platform::PlaceTwips(g, l, t, w, h);
    return g;
}

// Shared by the roof and the wall grid; index 0 is floor 1. The strings are UTF-8 and have to go
// through QString::fromUtf8.
const char* const kFloors[5] = {"１Ｆ", "２Ｆ", "３Ｆ", "４Ｆ", "５Ｆ"};

}  // namespace

// The index numbers given here bind the rest of the class: a Picture1 index is the position in
// CgColorTable, and a Check index decides which option FillControls and ReadControls use. Check[3]
// to Check[17] are all created here, while entries 0 to 2 stay null, so no loop over Check may
// start below 3.
Form3Ddef::Form3Ddef(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3Ddef"));
    setWindowTitle(QStringLiteral("３Ｄ－ＣＧ設定"));
    platform::SizeTwips(this, 4590, 6945);
    // The index is captured by value because the click handler outlives the constructor. The
    // button gets no colour yet; setBoxColor paints it during the load.
    const auto box = [this](QWidget* parent, int index, int l, int t) {
        auto* b = new QPushButton(parent);
        platform::PlaceTwips(b, l, t, 375, 255);
        b->setFlat(true);
        b->setAutoFillBackground(true);
        Picture1[size_t(index)] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { Picture1_Click(index); });
        return b;
    };
    // 屋根 (the colour boxes stand below their captions, and the side and
    // soffit boxes below the check boxes: the rows under them, and the
    // sections below the two frames, sit lower to make the room)
    QGroupBox* roof = FrameAt(this, QStringLiteral("屋根"), 60, 0, 2220, 2880);
    QGroupBox* roofColour = FrameAt(roof, QStringLiteral("色"), 60, 200, 2100, 690);
    const char* roofLabels[4] = {"表面", "側面", "裏面", "壁"};
    // The fourth box is number 12, outside the run 0 to 2, so the number comes from this table and
    // not from i. For i = 3 the box stands at x = 80 + 1500 = 1580.
    const int roofBoxes[4] = {0, 1, 2, 12};
    for (int i = 0; i < 4; ++i) {
        LabelAt(roofColour, QString::fromUtf8(roofLabels[i]), 80 + 500 * i, 180, 480);
        box(roofColour, roofBoxes[i], 80 + 500 * i, 420);
    }
    QGroupBox* roofShow = FrameAt(roof, QStringLiteral("表示"), 60, 920, 2100, 900);
    // Three boxes to a row: floor 5 (i = 4) falls in column 1 of row 1, at x = 740 and y = 520.
    // All five are made whatever the plan holds, and FillControls hides those above its top floor.
    for (int i = 0; i < 5; ++i)
        Check1[size_t(i)] = CheckAt(roofShow, QString::fromUtf8(kFloors[i]), 80 + 660 * (i % 3), 220 + 300 * (i / 3), 630);
    // The longest caption ends clear of the frame's right line.
    Check[15] = CheckAt(roof, QStringLiteral("棟を作成する"), 90, 1840);
    Check[16] = CheckAt(roof, QStringLiteral("入母屋壁を作成しない"), 90, 2080, 2085);
    Check[17] = CheckAt(roof, QStringLiteral("軒天井を付ける"), 90, 2320);
    LabelAt(roof, QStringLiteral("側"), 360, 2590, 200);
    box(roof, 13, 580, 2580);
    LabelAt(roof, QStringLiteral("底"), 1160, 2590, 200);
    box(roof, 14, 1380, 2580);
    // 壁・柱
    QGroupBox* wall = FrameAt(this, QStringLiteral("壁・柱"), 2340, 0, 2190, 2880);
    QGroupBox* wallColour = FrameAt(wall, QStringLiteral("色"), 60, 200, 2070, 500);
    LabelAt(wallColour, QStringLiteral("壁"), 100, 200, 240);
    box(wallColour, 3, 360, 190);
    LabelAt(wallColour, QStringLiteral("柱"), 1000, 200, 240);
    box(wallColour, 4, 1260, 190);
    QGroupBox* wallShow = FrameAt(wall, QStringLiteral("表示"), 60, 730, 2070, 900);
    for (int i = 0; i < 5; ++i)
        Check2[size_t(i)] = CheckAt(wallShow, QString::fromUtf8(kFloors[i]), 80 + 660 * (i % 3), 220 + 300 * (i / 3), 630);
    QGroupBox* limit = FrameAt(wall, QStringLiteral("上限位置"), 60, 1660, 2070, 480);
    Option1[0] = new QRadioButton(QStringLiteral("桁高"), limit);
    platform::PlaceTwips(Option1[0], 100, 200, 900, 255);
    Option1[1] = new QRadioButton(QStringLiteral("屋根"), limit);
    platform::PlaceTwips(Option1[1], 1000, 200, 900, 255);
    // This plain widget gives the pair a parent of its own. Radio buttons with a common parent
    // exclude each other, so sharing one with Option1 would leave a single choice among four
    // buttons.
    auto* showWrap = new QWidget(wall);
    platform::PlaceTwips(showWrap, 60, 2200, 2070, 400);
    Option2[0] = new QRadioButton(QStringLiteral("壁表示"), showWrap);
    platform::PlaceTwips(Option2[0], 100, 60, 900, 255);
    Option2[1] = new QRadioButton(QStringLiteral("柱表示"), showWrap);
    platform::PlaceTwips(Option2[1], 1000, 60, 900, 255);
    // Middle
    Check[3] = CheckAt(this, QStringLiteral("天井を付ける"), 120, 2940);
    const char* midLabels[3] = {"什器色", "地面色", "背景色"};
    // Captions and boxes both step by 800, each box 150 to the right of its caption's left edge:
    // boxes 5, 6 and 7 stand at x = 2250, 3050 and 3850.
    for (int i = 0; i < 3; ++i) {
        LabelAt(this, QString::fromUtf8(midLabels[i]), 2100 + 800 * i, 2940, 700);
        box(this, 5 + i, 2250 + 800 * i, 3180);
    }
    Check[9] = CheckAt(this, QStringLiteral("CGパネルを表示する"), 120, 3480, 2100);
    Check[14] = CheckAt(this, QStringLiteral("透明CGパネルを表示"), 120, 3740, 2100);
    Check[13] = CheckAt(this, QStringLiteral("CG柱を表示する"), 120, 4000, 2100);
    Check[11] = CheckAt(this, QStringLiteral("3D-DXFを表示する"), 120, 4260, 2100);
    Check[8] = CheckAt(this, QStringLiteral("什器記号を表示する"), 2340, 3480, 2200);
    Check[10] = CheckAt(this, QStringLiteral("地面を表示する"), 2340, 3740, 2200);
    Check[12] = CheckAt(this, QStringLiteral("ﾃｸｽﾁｬを全て使用しない"), 2340, 4000, 2200);
    // 建具
    QGroupBox* fit = FrameAt(this, QStringLiteral("建具"), 60, 4560, 4470, 1380);
    Check[4] = CheckAt(fit, QStringLiteral("外部建具"), 100, 240, 1100);
    box(fit, 8, 1200, 240);
    Check[7] = CheckAt(fit, QStringLiteral("雨戸"), 1700, 240, 800);
    Check[5] = CheckAt(fit, QStringLiteral("内部建具"), 2600, 240, 1100);
    box(fit, 9, 3700, 240);
    QGroupBox* glass = FrameAt(fit, QStringLiteral("ガラス"), 60, 540, 4350, 800);
    // Makes one glass row and returns its slider. The range 0 to 10 also limits what the dialog
    // can carry: QSlider clamps a value outside it, and ReadControls would then store the clamped
    // one.
    const auto sliderRow = [&](int top, const char* caption, int colour) {
        LabelAt(glass, QString::fromUtf8(caption), 80, top, 1000);
        box(glass, colour, 1100, top);
        LabelAt(glass, QStringLiteral("透明"), 1550, top, 450);
        auto* s = new QSlider(Qt::Horizontal, glass);
        platform::PlaceTwips(s, 2000, top, 1600, 255);
        s->setRange(0, 10);
        s->setSingleStep(1);
        s->setPageStep(1);
        LabelAt(glass, QStringLiteral("不透明"), 3650, top, 650);
        return s;
    };
    Slider1 = sliderRow(220, "ﾃｸｽﾁｬ無し", 10);
    Slider2 = sliderRow(500, "ﾃｸｽﾁｬ有り", 11);
    // Bottom
    Command1 = new QPushButton(QStringLiteral("開　　始"), this);
    platform::PlaceTwips(Command1, 120, 6000, 1395, 405);
    Command3 = new QPushButton(QStringLiteral("ﾃｸｽﾁｬ設定"), this);
    platform::PlaceTwips(Command3, 1600, 6000, 1395, 405);
    Command2 = new QPushButton(QStringLiteral("中　　止"), this);
    platform::PlaceTwips(Command2, 3080, 6000, 1395, 405);
    Check[6] = CheckAt(this, QStringLiteral("表示位置を保持する"), 120, 6540, 1900);
    Command4 = new QPushButton(QStringLiteral("設定保存"), this);
    platform::PlaceTwips(Command4, 2100, 6480, 1150, 375);
    Command5 = new QPushButton(QStringLiteral("初期値"), this);
    platform::PlaceTwips(Command5, 3330, 6480, 1150, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    // Enter starts the build unless another button has the focus.
    Command1->setDefault(true);
    // Has to come last: it sets values in the controls made above, and their pointers are null
    // until then.
    Form_Load();
}

// Takes back the prompt that Form_Load put up, whichever way the dialog was closed.
Form3Ddef::~Form3Ddef() { SetPrompt(QString()); }

// Stores the number that ReadControls will read and paints the button to match, so the two stay in
// step as long as changes go through here. Red is the low byte: 16744448 gives red 0, then 65408 %
// 256 = 128 for green, then 255 for blue.
void Form3Ddef::setBoxColor(int index, int color) {
    boxColor[size_t(index)] = color;
    QPushButton* b = Picture1[size_t(index)];
    b->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border: 1px solid black;")
                         .arg(color % 256)
                         .arg((color / 256) % 256)
                         .arg((color / 65536) % 256));
}

void Form3Ddef::Form_Load() {
    shared::CentreOnScreen(this);
    FillControls();
    // Check[6] has no place in CgOptions. It starts ticked and is shown only when ViewStateKept is
    // 1; while hidden it stays ticked, so Command1_Click leaves ViewStateKept as it is.
    Check[6]->setChecked(true);
    Check[6]->setVisible(ViewStateKept == 1);
    SetPrompt(QStringLiteral("ＣＧを作成する設定を指定して下さい。"));
}

// Command5_Click runs this again on a dialog already in use, so each control is set outright, on
// or off. Check[6] is not touched and keeps the user's choice.
void Form3Ddef::FillControls() {
    const CgModel& m = Model();
    const int floors = m.floors();
    for (int i = 0; i < 5; ++i) {
        Check1[size_t(i)]->setChecked(CgOptions[size_t(i)] != 0);
        Check2[size_t(i)]->setChecked(CgOptions[size_t(i + 5)] != 0);
        // Floors count from 1 and i from 0, hence i + 1. With floors = 2 only the boxes for i = 0
        // and 1 show. A floor of the plan whose roomNext is below 2 stays visible but greyed. The
        // ticks are set in all these cases, so ReadControls gives back the on or off state of a
        // box the user cannot reach.
        const bool shown = i + 1 <= floors;
        const bool rooms = m.roomNext[size_t(i + 1)] >= 2;
        for (QCheckBox* c : {Check1[size_t(i)], Check2[size_t(i)]}) {
            c->setVisible(shown);
            c->setEnabled(rooms);
        }
    }
    Check[3]->setChecked(CgOptions[10] != 0);
    Check[4]->setChecked(CgOptions[11] != 0);
    Check[5]->setChecked(CgOptions[12] != 0);
    // Option 13 alone decides here, and any value but 1 selects 柱表示. Ticking one radio button
    // releases its partner, so no setChecked(false) is needed.
    Option2[CgOptions[13] == 1 ? 0 : 1]->setChecked(true);
    Option1[CgOptions[15] != 0 ? 1 : 0]->setChecked(true);
    Slider1->setValue(CgOptions[16]);
    Slider2->setValue(CgOptions[19]);
    Check[8]->setChecked(CgOptions[17] != 0);
    // Boxes 9 to 17 follow one rule, option = box number + 11, which gives options 20 to 28. Boxes
    // 3, 4, 5, 7 and 8 do not fit it and have lines of their own.
    for (int n = 9; n <= 17; ++n) Check[size_t(n)]->setChecked(CgOptions[size_t(n + 11)] != 0);
    for (int i = 0; i < CgColorCount; ++i) setBoxColor(i, ColorToBox(CgColorTable[size_t(i)]));
    Check[7]->setChecked(CgOptions[18] != 0);
}

// Writes options 0 to 28 and the colours, with each flag brought to 0 or 1. Command4_Click calls
// it too, so saving the defaults also updates the tables in memory.
void Form3Ddef::ReadControls() {
    for (int i = 0; i < 5; ++i) {
        CgOptions[size_t(i)] = Check1[size_t(i)]->isChecked() ? 1 : 0;
        CgOptions[size_t(i + 5)] = Check2[size_t(i)]->isChecked() ? 1 : 0;
    }
    CgOptions[10] = Check[3]->isChecked() ? 1 : 0;
    CgOptions[11] = Check[4]->isChecked() ? 1 : 0;
    CgOptions[12] = Check[5]->isChecked() ? 1 : 0;
    CgOptions[18] = Check[7]->isChecked() ? 1 : 0;
    for (int n = 9; n <= 17; ++n) CgOptions[size_t(n + 11)] = Check[size_t(n)]->isChecked() ? 1 : 0;
    CgOptions[17] = Check[8]->isChecked() ? 1 : 0;
    const bool walls = Option2[0]->isChecked();
    // Options 13 and 14 are kept as opposites: 1 and 0 for walls, 0 and 1 for columns.
    // FillControls looks only at 13, so a change to one must be made to both.
    CgOptions[13] = walls ? 1 : 0;
    CgOptions[14] = walls ? 0 : 1;
    CgOptions[15] = Option1[0]->isChecked() ? 0 : 1;
    CgOptions[16] = static_cast<int16_t>(Slider1->value());
    CgOptions[19] = static_cast<int16_t>(Slider2->value());
    for (int i = 0; i < CgColorCount; ++i) CgColorTable[size_t(i)] = ColorFromBox(boxColor[size_t(i)]);
}

// The order matters: the controls are read into the tables before the tables are written, and
// CgState is set before accept() ends the dialog.
void Form3Ddef::Command1_Click() {
    UsedTextureList.clear();
    ReadControls();
    if (!Check[6]->isChecked()) ViewStateKept = 0;
    // A failed write is reported; the build still uses the settings in memory.
    base::Trap trap;
    const QString cgd = ProjectFile(names::ExtCgOptions);
    const QString cgt = ProjectFile(names::ExtCgTextures);
    trap.step([&] { WriteProjectCgSettings(cgd, cgt, CgOptions, CgColorTable, TextureTable, base::ProgramFolder()); });
    CgState = 9;
    accept();
}

void Form3Ddef::Command2_Click() {
    CgState = 7;
    reject();
}

// The dialog result is not needed: the texture dialog works on the shared TextureTable, which
// Command1_Click later writes with the other settings.
void Form3Ddef::Command3_Click() {
    FormTXset dialog(this);
    platform::ShowModal(dialog);
}

// Stores options and colours as the program-wide defaults and leaves the dialog open. TextureTable
// is not passed on. ReadControls runs only after a Yes, so any other answer leaves the tables as
// they were.
void Form3Ddef::Command4_Click() {
    platform::Beep();
    const auto r = platform::MsgBox(QStringLiteral("設定内容を保存しますか？\r\n"
                                                   "※ﾃｸｽﾁｬ設定以外の設定内容を新規作成用に記憶されます。"),
                                    platform::MsgButtons::YesNo, platform::MsgIcon::Question, 2,
                                    QStringLiteral("３Ｄ－ＣＧ設定"));
    if (r != platform::MsgResult::Yes) return;
    ReadControls();
    base::Trap trap;
    trap.step([] {
        WriteCgSettingsFile(base::ProgramFolder() + QString::fromUtf8(names::CgDefaultOptionsFile), CgOptions,
                            CgColorTable);
    });
}

void Form3Ddef::Command5_Click() {
    platform::Beep();
    const auto r = platform::MsgBox(QStringLiteral("設定内容を初期値に戻しますか？\r\n※テクスチャ設定は変更されません。"),
                                    platform::MsgButtons::YesNo, platform::MsgIcon::Question, 2,
                                    QStringLiteral("３Ｄ－ＣＧ設定"));
    if (r != platform::MsgResult::Yes) return;
    // Changes memory only; no file is written until 開始 or 設定保存. The controls must be refilled at
    // once, or the next ReadControls would copy their old values over the defaults.
    CgOptions = DefaultCgOptions();
    CgColorTable = DefaultCgColors();
    FillControls();
}

// Changes the box alone; the colour reaches CgColorTable with the next ReadControls. A cancelled
// dialog or an invalid colour leaves the box as it was. The packing reverses the split in
// setBoxColor: red 0, green 128, blue 255 gives 128 * 256 + 255 * 65536 = 16744448. Alpha is
// dropped.
void Form3Ddef::Picture1_Click(int index) {
    QColorDialog dialog(this);
    const int c = boxColor[size_t(index)];
    dialog.setCurrentColor(QColor(c % 256, (c / 256) % 256, (c / 65536) % 256));
    if (platform::ShowModal(dialog) != QDialog::Accepted) return;
    const QColor chosen = dialog.currentColor();
    if (!chosen.isValid()) return;
    setBoxColor(index, chosen.red() + 256 * chosen.green() + 65536 * chosen.blue());
}

void Form3Ddef::closeEvent(QCloseEvent* e) {
    // Closing by the window's own button comes here and not through Command2_Click, so the
    // cancelled state is set here as well. An accepted result is left out so that the 9 set by
    // Command1_Click stands.
    if (result() != QDialog::Accepted) CgState = 7;
    QDialog::closeEvent(e);
}

}  // namespace cg3d
