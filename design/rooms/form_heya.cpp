/*
 * Builds the room palette and turns its buttons and lists into the current tool. A change of tool
 * drops the cross-hair through Croff, sets pickStep back to 0 and writes pickStyle and subCommand
 * of PickState, so a half-finished pick does not carry over into another tool. The label, step,
 * direction and room number controls do not touch the tool; syncValues copies them to HeyaValues,
 * which the input procedure reads at the next pick. Form_Load sets the controls and PickState to
 * matching start values.
 */
#include "design/rooms/form_heya.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/plan_display/plan_display.h"
#include "design/rooms/heya_input.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// Set by the constructor and cleared by the destructor, which first checks that it still points to
// the palette being destroyed, so a newer one is not lost.
FormHeya* g_palette = nullptr;

void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

// The position in this list becomes tool code 0 to 19, which RoomTypeOfTool maps to the stored
// room type, so the order here and the order of its table have to change together.
const char* const RoomKinds[20] = {"和室", "洋室", "台所", "押入", "玄関", "ポーチ", "広縁", "洗面", "浴室", "ＷＣ",
                                   "床間", "仏間", "廊下", "吹抜", "板の間", "店舗", "ﾍﾞﾗﾝﾀﾞ", "事務所", "出窓", "その他"};

// The picture of a stairs kind: a filled square with dark-red lines showing
// the treads and the way up.
QPixmap StairsPicture(int kind, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const int m = 4, s = size - 2 * m;
    p.fillRect(m, m, s, s, QColor(206, 255, 206));
    p.setPen(QColor(128, 0, 0));
    // A pen-drawn rectangle reaches one pixel beyond its given size, so s - 1 keeps the frame on
    // the filled square.
    p.drawRect(m, m, s - 1, s - 1);
    // The lower corner from which the lines of kinds 1 to 4 start: left for 1 and 3, right for 2
    // and 4. Two lines stand for three winding treads, one diagonal for two, as WinderTreads makes
    // them.
    const QPoint q = (kind == 1 || kind == 3) ? QPoint(m, m + s) : QPoint(m + s, m + s);
    switch (kind) {
        case 0:
            for (int k = 1; k < 5; ++k) p.drawLine(m, m + k * s / 5, m + s, m + k * s / 5);
            p.drawLine(m + s / 2, m + s - 2, m + s / 2, m + 2);
            break;
        case 1:
        case 2:
            p.drawLine(q, QPoint(kind == 1 ? m + s : m, m + s / 2));
            p.drawLine(q, QPoint(kind == 1 ? m + s / 2 : m + s / 2, m));
            break;
        case 3:
        case 4:
            p.drawLine(q, QPoint(kind == 3 ? m + s : m, m));
            break;
        default:
            p.drawLine(m + s / 2, m + s - 2, m + s / 2, m + 2);
            break;
    }
    return pm;
}

}  // namespace

FormHeya* HeyaPalette() { return g_palette; }

FormHeya::FormHeya(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("部屋割付設定"));
    platform::SizeTwips(this, 1590, 4455);
    setCursor(Qt::ArrowCursor);
    Frame1 = platform::MakeAt<QGroupBox>(this, 0, 0, 810, 735);
    Frame1->setTitle(QStringLiteral("入力"));
    Option2[0] = platform::MakeAt<QRadioButton>(Frame1, 60, 240, 700, 210);
    Option2[0]->setText(QStringLiteral("対角"));
    Option2[1] = platform::MakeAt<QRadioButton>(Frame1, 60, 480, 700, 210);
    Option2[1]->setText(QStringLiteral("三角"));
    Frame2 = platform::MakeAt<QGroupBox>(this, 795, 0, 810, 735);
    Frame2->setTitle(QStringLiteral("室文字"));
    Option3[0] = platform::MakeAt<QRadioButton>(Frame2, 60, 240, 700, 210);
    Option3[0]->setText(QStringLiteral("あり"));
    Option3[1] = platform::MakeAt<QRadioButton>(Frame2, 60, 480, 700, 210);
    Option3[1]->setText(QStringLiteral("なし"));

    Options1 = new platform::OptionGroup(this);
    static const char* const captions[4] = {"室名設定", "階段設定", "部屋削除", "室番設定"};
    static const int tops[4] = {720, 1320, 3600, 3840};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, tops[i], 1590, 255);
        Option1[i]->setText(QString::fromUtf8(captions[i]));
        Options1->add(i, Option1[i]);
    }
    Combo1 = platform::MakeAt<QComboBox>(this, 600, 960, 960, 300);
    for (const char* k : RoomKinds) Combo1->addItem(QString::fromUtf8(k));
    Combo2 = platform::MakeAt<QComboBox>(this, 60, 1560, 780, 300);
    Combo2->addItem(QStringLiteral("上り"));
    Combo2->addItem(QStringLiteral("下り"));
    Text1 = platform::MakeTextBox(this, 840, 1560, 375, 270);
    platform::KeyFilter::AllowOnly(Text1, QStringLiteral("0123456789"));
    Label1 = platform::MakeLabel(this, QStringLiteral("段目"), 1230, 1590, 360, 210);
    Frame3 = platform::MakeAt<QGroupBox>(this, 0, 1920, 1590, 1620);
    Frame3->setTitle(QStringLiteral("階段種類"));
    Options4 = new platform::OptionGroup(this);
    for (int i = 0; i < 6; ++i) {
        const int left = i < 3 ? 60 : 840, top = 240 + (i % 3) * 465;
        Option4[i] = platform::MakeAt<QRadioButton>(Frame3, left, top + 120, 200, 210);
        Options4->add(i, Option4[i]);
        Picture[i] = platform::MakeAt<QLabel>(Frame3, left + 240, top, 435, 435);
        Picture[i]->setFrameShape(QFrame::Box);
        Picture[i]->setPixmap(StairsPicture(i, platform::Px(435)));
    }
    Label3 = platform::MakeLabel(this, QStringLiteral("室番"), 60, 4125, 480, 210);
    Combo3 = platform::MakeAt<QComboBox>(this, 600, 4080, 780, 300);
    Combo3->addItem(QStringLiteral("なし"));
    // 8 letters by 9 digits give entries 1 to 72 behind "なし". RoomNumberOfEntry works letter and
    // digit back out of the index, for example index 10 as Ｂ１, so the order must stay.
    for (int l = 0; l < 8; ++l)
        for (int d = 1; d <= 9; ++d) Combo3->addItem(QString(QChar(0xFF21 + l)) + QChar(0xFF10 + d));

    connect(Options1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Options4, &platform::OptionGroup::Click, this, [this](int i) { Option4_Click(i); });
    // activated comes only from the user, also when the same kind is picked again; that is how
    // picking a kind leads back from stairs or deletion to the room tool.
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    for (QRadioButton* o : Option2)
        connect(o, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    for (QRadioButton* o : Option3) connect(o, &QRadioButton::toggled, this, [this] { syncValues(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { syncValues(); });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { syncValues(); });
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this] { syncValues(); });
    g_palette = this;
    Form_Load();
}

FormHeya::~FormHeya() {
    if (g_palette == this) g_palette = nullptr;
    // Switched off here as well, so that the switch does not stay on after the palette has gone
    // while room numbering was chosen.
    PlanSwitches.roomCodeOption = false;
}

// Reads all four values afresh whichever control changed. An index of -1 (nothing selected)
// becomes 0; the step text is kept as typed and turned into a number only at the pick.
void FormHeya::syncValues() {
    HeyaValues.labelOn = Option3[0]->isChecked();
    HeyaValues.firstStepText = Text1->text();
    HeyaValues.direction = std::max(0, Combo2->currentIndex());
    HeyaValues.roomNumberIndex = std::max(0, Combo3->currentIndex());
}

void FormHeya::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 2;
    PaletteLoadMenus(&MDIHForm::Fmenu20);
    const QColor grey(222, 222, 222), green(206, 255, 206), blue(206, 206, 255);
    shared::SetBackColor(this, grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, grey);
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Option2[0]),
                       static_cast<QWidget*>(Option2[1]), static_cast<QWidget*>(Option3[0]),
                       static_cast<QWidget*>(Option3[1])})
        shared::SetBackColor(w, green);
    shared::SetBackColor(Frame3, blue);
    for (QRadioButton* o : Option4) shared::SetBackColor(o, blue);
    {
        // Blocked so that the setters do not run syncValues on half-set controls; the one call
        // further down covers them together.
        const QSignalBlocker b1(Combo1), b2(Combo2), b3(Combo3), b4(Text1);
        Combo1->setCurrentIndex(0);
        Combo2->setCurrentIndex(0);
        Combo3->setCurrentIndex(0);
        Text1->setText(QStringLiteral("1"));
    }
    Option2[0]->setChecked(true);
    Option3[0]->setChecked(true);
    {
        // Blocked so that neither Option1_Click nor Option4_Click runs while PickState still holds
        // the values from before the palette opened.
        const QSignalBlocker b1(Options1), b4(Options4);
        Options1->setValue(0, true);
        Options4->setValue(0, true);
    }
    PlanSwitches.roomCodeOption = false;
    syncValues();
    if (CrossHairShown) Croff();
    // Tool 0 with style 2 matches the first room kind and the "対角" button selected above.
    PickState.subCommand = 0;
    PickState.pickStyle = 2;
    PickState.pickStep = 0;
}

bool FormHeya::Form_Unload() {
    return PaletteUnload(&MDIHForm::Fmenu20);
}

void FormHeya::closeEvent(QCloseEvent* event) {
    if (Form_Unload()) event->accept();
    else event->ignore();
}

// Style 2 is a box from two picks, style 3 a triangle from three. If neither tool nor style
// changes it returns early, so a pick already started goes on.
void FormHeya::HeyaToolSet() {
    const int tool = std::max(0, Combo1->currentIndex());
    const int style = Option2[0]->isChecked() ? 2 : 3;
    if (tool == PickState.subCommand && style == PickState.pickStyle) return;
    Croff();
    PickState.pickStep = 0;
    PickState.pickStyle = static_cast<int16_t>(style);
    PickState.subCommand = static_cast<int16_t>(tool);
}

void FormHeya::Combo1_Click() {
    Options1->setValue(0, true);  // raises Option1_Click when it was not selected
    // Needed when "室名設定" was already selected and no click was raised. After a raised click the
    // tool is already set and this call changes nothing.
    HeyaToolSet();
    HeyaMsg();
}

void FormHeya::Option2_Click() { Combo1_Click(); }

// Makes the tool of the chosen main option current. The previous tool is kept in before, because
// entering or leaving numbering (tool 27) needs a full redraw, while changes among the other tools
// do not.
void FormHeya::Option1_Click(int index) {
    StepRestoreIfZooming();
    const int before = PickState.subCommand;
    auto setTool = [](int tool, int style) {
        if (PickState.subCommand == tool) return false;
        Croff();
        PickState.pickStyle = static_cast<int16_t>(style);
        PickState.pickStep = 0;
        PickState.subCommand = static_cast<int16_t>(tool);
        return true;
    };
    // Written before either redraw below, so that the plan is redrawn with the new setting of the
    // switch.
    PlanSwitches.roomCodeOption = index == 3;
    if (index == 0) {
        HeyaToolSet();
    } else if (index == 1) {
        // Kind 5 is the answer when none of the first five buttons is checked.
        int i = 5;
        for (int k = 0; k <= 4; ++k)
            if (Option4[k]->isChecked()) {
                i = k;
                break;
            }
        Option4_Click(i);
    } else if (index == 2) {
        setTool(26, 2);
    } else if (index == 3) {
        if (setTool(27, 0)) CallRedraw(RedrawProc::PlanReDsp);
    }
    // Tool 27 was current and no longer is: the redraw follows with roomCodeOption already off.
    if (PickState.subCommand != 27 && before == 27) CallRedraw(RedrawProc::PlanReDsp);
    HeyaMsg();
}

void FormHeya::Option4_Click(int index) {
    // While another main option is selected, a click on a stairs kind only marks it;
    // Option1_Click(1) looks up the marked kind later. Stairs take style 3: two ends of the
    // entrance and a third point for the depth. Index 0 to 5 gives tool 20 to 25.
    if (!Option1[1]->isChecked()) return;
    const int tool = 20 + index;
    if (tool == PickState.subCommand) return;
    Croff();
    PickState.pickStep = 0;
    PickState.pickStyle = 3;
    PickState.subCommand = static_cast<int16_t>(tool);
}

}  // namespace design
