/*
 * Runs the tool palette of the detail editor and turns its choices into the state the click input
 * works from. A click in an option group or the shape list ends in a tool number, pick style and
 * pick step in PickState, and DetMsg then shows the matching prompt. Spacing and replace-copy are
 * mirrored into DetailValues, so the tools never touch the widgets. The constructor builds and
 * connects the controls before Form_Load sets the start values. One palette at a time is known
 * through g_palette, which closing or destroying it clears.
 */
#include "design/detail/detail_palette.h"

#include "base/numbers.h"
#include "design/detail/detail_input.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/face_editor/face_windows.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/symbols/form_muhs.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// Not an owner: the constructor sets it, and both closing and destruction clear it.
FormHSsk* g_palette = nullptr;

const QColor Grey(222, 222, 222), Green(206, 255, 206), Blue(206, 206, 255);

void Croff() {
    // The hook may be unset; the cross-hair is then left alone.
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

// The rule of every choice: a different tool takes the cross-hair off and
// starts its pick; the current tool again leaves a pick in progress alone.
void Select(int code, int style) {
    // Only the tool number is compared, so choosing the current tool with another style keeps the
    // style already set.
    if (PickState.subCommand == code) return;
    Croff();
    PickState.pickStyle = static_cast<int16_t>(style);
    PickState.subCommand = static_cast<int16_t>(code);
    PickState.pickStep = 0;
}

// Pick style of the line kinds of Frame2.
int LineStyle(int k) { return k == 3 ? 2 : k == 4 ? 4 : k == 5 ? 3 : 1; }

}  // namespace

FormHSsk* DetailPalette() { return g_palette; }

// ---- Prompts ------------------------------------------------------------------------

QString DetPrompt(int tool, int pickStep) {
    // Any step other than 0 or 1 takes the third text. Two-point tools therefore pass their
    // end-point text twice, while the arc and the dimension line name a real third point.
    auto steps = [&](const char* stem, const char* s0, const char* s1, const char* s2) {
        return QString::fromUtf8(stem) + QString::fromUtf8(pickStep == 0 ? s0 : pickStep == 1 ? s1 : s2);
    };
    QString what;
    switch (tool) {
        case 0: case 6: case 9: case 10: case 11: case 12:
            what = steps("表示領域の対角の", "始点", "終点", "終点");
            break;
        case 1: case 3: case 4: case 5: what = steps("線の", "始点", "終点", "終点"); break;
        case 2: case 7: what = steps("円の", "中心点", "外周点", "外周点"); break;
        case 8: what = steps("円弧の", "始点", "終点", "中間点"); break;
        case 13: what = QStringLiteral("文字を表示させる左側の下端"); break;
        case 14: what = steps("寸法線の", "始点", "終点", "引出線を延ばす位置"); break;
        case 15: what = steps("寸法の表示", "位置の中心の下端", "方向", "方向"); break;
        case 16: what = QStringLiteral("削除する線"); break;
        case 17: what = steps("削除領域の対角の", "始点", "終点", "終点"); break;
        case 18: what = steps("切取り領域の対角の", "始点", "終点", "終点"); break;
        case 19:
            what = QStringLiteral("登録記号の表示領域の") + base::Str(pickStep + 1) + QStringLiteral("点目");
            break;
        // Returns before the frame of the sentence is added, so an unknown tool gives an empty
        // prompt and not a sentence without an object.
        default: return {};
    }
    return QStringLiteral("◎") + what + QStringLiteral("を指示して下さい。");
}

void DetMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(DetPrompt(PickState.subCommand, PickState.pickStep));
}

// ---- The palette --------------------------------------------------------------------------

FormHSsk::FormHSsk(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    // Read once here; the palette keeps its kind even if EditMode changes while it is open.
    section_ = EditMode == 21;
    setWindowTitle(section_ ? QStringLiteral("矩計詳細図作成") : QStringLiteral("平面詳細図作成"));
    platform::SizeTwips(this, 1590, 6600);
    setCursor(Qt::ArrowCursor);
    Options1 = new platform::OptionGroup(this);
    static const char* const captions[10] = {"下書線",       "装飾線入力",   "ハッチング入力", "文字入力",
                                             "寸法線入力",   "寸法文字入力", "削除（一点）",   "削除（範囲）",
                                             "面切り取り",   "登録記号入力"};
    static const int tops[10] = {0, 600, 2040, 3840, 4080, 4320, 4560, 4800, 5040, 5340};
    for (int i = 0; i < 10; ++i) {
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, tops[i], 1596, 252);
        Option1[i]->setText(QString::fromUtf8(captions[i]));
        Options1->add(i, Option1[i]);
    }
    Combo1 = platform::MakeAt<platform::CodeCombo>(this, 240, 270, 1200, 300);
    Combo1->addItems({QStringLiteral("□"), QStringLiteral("＼"), QStringLiteral("〇")});

    BuildLineKindFrame(this, 840, Frame2, Options2, Option2, Sample2);
    BuildHatchKindFrame(this, 2280, Frame1, Options3, Option3, Sample3, Label1, Text1);
    // The spacing box shows its three digits unscrolled, clear of its frame.
    platform::PlaceTwips(Text1, 600, 1110, 465, 285);
    // The focus handlers of the spacing box run from this filter, see eventFilter.
    Text1->installEventFilter(this);
    Label2 = platform::MakeLabel(Frame1, QStringLiteral("mm"), 1100, 1155, 360, 210);

    Check1 = platform::MakeAt<QCheckBox>(this, 195, 5600, 1395, 252);
    Check1->setText(QStringLiteral("置換複写する"));
    Label3 = platform::MakeAt<platform::ClickLabel>(this, 240, 5880, 1215, 255);
    Label3->setFrameShape(QFrame::Box);
    Label3->setAutoFillBackground(true);
    Label4 = platform::MakeAt<QLabel>(this, 240, 6180, 600, 255);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5 = platform::MakeLabel(this, QStringLiteral("度"), 900, 6180, 300, 255);

    connect(Options1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Options2, &platform::OptionGroup::Click, this, [this](int i) { Option2_Click(i); });
    connect(Options3, &platform::OptionGroup::Click, this, [this](int i) { Option3_Click(i); });
    connect(Combo1, &platform::CodeCombo::Click, this, [this] { Combo1_Click(); });
    connect(Label3, &platform::ClickLabel::Click, this, [this] { Label3_Click(); });
    // Follows each change of the text, so the tools can read a spacing that the range check on
    // leaving the box has not seen yet.
    connect(Text1, &QLineEdit::textChanged, this, [this] { DetailValues.spacingText = Text1->text(); });
    connect(Check1, &QCheckBox::toggled, this, [](bool on) { DetailValues.replaceCopy = on; });
    g_palette = this;
    Form_Load();
}

FormHSsk::~FormHSsk() {
    // Child widgets are destroyed by the base class after this body has run; without the filter, a
    // late focus event of the box no longer comes here.
    Text1->removeEventFilter(this);
    // The pointer is cleared only if it still means this palette; a newer one may have taken its
    // place.
    if (g_palette == this) g_palette = nullptr;
}

void FormHSsk::Form_Load() {
    // Arms the confirmation: Form_Unload asks the user only while this is 0.
    CloseConfirmed = 0;
    OpenPalette = 13;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        for (QAction* a : {main->Fmenu12, main->Fmenu13, main->Emenu4})
            if (a) a->setEnabled(true);
        if (!section_)
            for (QAction* a : {main->Vmenu2, main->Vmenu3})
                if (a) a->setEnabled(true);
    }
    shared::SetBackColor(this, Grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, Grey);
    shared::SetBackColor(Frame1, Blue);
    for (QRadioButton* o : Option3) shared::SetBackColor(o, Blue);
    shared::SetBackColor(Frame2, Green);
    for (QRadioButton* o : Option2) shared::SetBackColor(o, Green);
    {
        // The controls are already connected. Blocking their signals lets the start values be set
        // without running the click handlers, which would change the tool.
        const QSignalBlocker b1(Options1), b2(Options2), b3(Options3), b4(Text1), b5(Combo1), b6(Check1);
        Options1->setValue(0, true);
        Options2->setValue(0, true);
        Options3->setValue(0, true);
        Text1->setText(QStringLiteral("100"));
        Combo1->setCurrentIndex(0);
        Check1->setChecked(true);
    }
    // The blocked signals did not mirror anything, so the values are reset separately. Their
    // defaults have to agree with the controls set above: spacing 100 and replace-copy on.
    DetailValues = DetailPaletteValues{};
    if (!section_) {
        shared::SetBackColor(Option1[9], Grey);
        shared::SetBackColor(Check1, Grey);
        Label3->setText(QString());
        Label4->setText(base::Format(0, QStringLiteral("##0")));
        Check1->show();
    } else {
        // Check1 stays ticked but is hidden for a section detail, so the value has to be switched
        // off here by hand.
        DetailValues.replaceCopy = false;
        for (QWidget* w : std::initializer_list<QWidget*>{Option1[9], Label3, Label4, Label5, Check1}) w->hide();
    }
    if (CrossHairShown == 1) Croff();
}

bool FormHSsk::Form_Unload() {
    if (CloseConfirmed == 0) {
        // A refusal returns before any state is changed, and the palette stays open. After consent
        // CloseConfirmed is 1, so a second close does not ask again.
        if (!ConfirmClose()) return false;
        OpenPalette = 0;
        CloseConfirmed = 1;
    }
    if (MDIHForm* main = MainForm()) main->ZMset1();
    return true;
}

void FormHSsk::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // A closed Qt widget may live on hidden, so DetailPalette must stop returning it now and not
    // only at destruction.
    if (g_palette == this) g_palette = nullptr;
}

void FormHSsk::draftRule() {
    // The list order gives box, line and circle as tools 0, 1 and 2, with the pick styles for two
    // corners, two ends and a radius. No selection falls to tool 0 picked with the cursor only.
    switch (Combo1->currentIndex()) {
        case 0: Select(0, 2); break;
        case 1: Select(1, 1); break;
        case 2: Select(2, 4); break;
        default: Select(0, 0); break;
    }
}

void FormHSsk::Option1_Click(int index) {
    StepRestoreIfZooming();
    switch (index) {
        case 0: draftRule(); break;
        case 1: {
            // With no line kind selected the first one is taken. The index gives tool and style
            // together: 0 to 2 are lines (tools 3 to 5), 3 the rectangle (tool 6), 4 the circle
            // (tool 7) and 5 the arc (tool 8, three points).
            const int k = std::max(0, Options2->selected());
            const int code = k + 3, style = LineStyle(k);
            // Unlike Select this compares the style too, so a line tool left with a wrong pick
            // style is started afresh.
            if (PickState.subCommand != code || PickState.pickStyle != style) {
                Croff();
                PickState.pickStyle = static_cast<int16_t>(style);
                PickState.subCommand = static_cast<int16_t>(code);
                PickState.pickStep = 0;
            }
            break;
        }
        case 2: Select(9 + std::max(0, Options3->selected()), 2); break;
        case 3: Select(13, 0); break;
        case 4: Select(14, 3); break;
        case 5: Select(15, 1); break;
        case 6: Select(16, 0); break;
        case 7: Select(17, 2); break;
        case 8:
            // Clears the second point left by an earlier tool, but only on entering the cut-out; a
            // cut-out pick in progress keeps its points.
            if (PickState.subCommand != 18) {
                PickState.x[2] = 0;
                PickState.y[2] = 0;
            }
            Select(18, 2);
            break;
        case 9:
            if (section_) break;
            // Without a chosen symbol the chooser is opened first.
            if (Label3->text().isEmpty()) Label3_Click();
            Croff();
            // Tool 50 is a preparation run at once, not a pick: DetClick loads the symbol and
            // leaves its extents around the insertion point in PickState. Only then is placing
            // tool 19 set, with style 5, which uses the cursor alone. Reversing the two would
            // place with stale extents.
            PickState.subCommand = 50;
            DetClick();
            if (PickState.subCommand != 19) {
                PickState.subCommand = 19;
                PickState.pickStyle = 5;
                PickState.pickStep = 0;
            }
            break;
        default: break;
    }
    DetMsg();
}

void FormHSsk::Option2_Click(int index) {
    const int code = index + 3, style = LineStyle(index);
    if (code != PickState.subCommand) {
        Croff();
        // The circle tool takes its radius from here, so a value left by another tool must go.
        if (style == 4) PickState.x[2] = 0;
        PickState.pickStyle = static_cast<int16_t>(style);
        PickState.pickStep = 0;
        PickState.subCommand = static_cast<int16_t>(code);
    }
    // Comes after the tool is set: should this run Option1_Click, it finds tool and style already
    // matching and leaves the pick alone.
    Options1->setValue(1, true);
}

void FormHSsk::Option3_Click(int index) {
    Select(9 + index, 2);
    Options1->setValue(2, true);
}

void FormHSsk::Combo1_Click() {
    Options1->setValue(0, true);
    // Called directly too, for the case that the option was already on. A second run is harmless,
    // as Select ignores the current tool.
    draftRule();
}

void FormHSsk::Label3_Click() {
    if (section_) return;
    {
        // Releases the symbol option without running its handler, so that opening the chooser does
        // not itself start a placement.
        const QSignalBlocker block(Options1);
        Options1->setValue(9, false);
    }
    symbols::ShowFormMuHs(Label3->text());
}

void FormHSsk::Text1_GotFocus() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QStringLiteral("線の間隔サイズ(10～500mm)を入れて下さい。"));
    PromptCache.clear();
}

void FormHSsk::Text1_LostFocus() {
    double v = base::Val(Text1->text());
    // Limits are inclusive: 10 and 500 pass, while 5 or 600 beeps, becomes 50 and brings the focus
    // back so the user sees the replaced value.
    const bool bad = v < 10 || v > 500;
    if (bad) {
        platform::Beep();
        v = 50;
    }
    Text1->setText(base::Format(v, QStringLiteral("###")));
    if (bad) Text1->setFocus();
}

bool FormHSsk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1) {
        if (event->type() == QEvent::FocusIn) Text1_GotFocus();
        if (event->type() == QEvent::FocusOut) Text1_LostFocus();
    }
    // The event is passed on after the handler, so the line edit still does its own focus work.
    return QWidget::eventFilter(watched, event);
}

}  // namespace design
