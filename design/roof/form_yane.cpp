/*
 * Builds the roof plan palette and turns its controls into the tool, pick style and pick step held
 * in PickState. Radio buttons arrive at Option1_Click; a change of the reference list Combo2
 * switches option 3 off and on again, so it ends in the same handler. The number boxes are watched
 * by an event filter that checks them when they lose the focus and puts a default back if they are
 * out of range. Form_Load sets controls and shared state together to tool 0, and closing goes
 * through Form_Unload, which can refuse.
 */
#include "design/roof/form_yane.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/roof/roof_state.h"
#include "design/roof/yane_input.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// Does not own the palette. The constructor sets it and the destructor clears it.
FormYane* g_palette = nullptr;

void Croff() {
    // The hook may be unset, in which case nothing is done.
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

// Both bounds are themselves allowed values.
struct FieldRule {
    double minimum, maximum;
    const char* prompt;
};
// Indexed like Text1: eaves height, eaves width, pitch, ridge height. The numbers in each prompt
// repeat the bounds beside it, so change them together.
const FieldRule Rules[4] = {
    {1500, 20000, "基礎上端からの桁高寸法(1500～20000mm)を入れて下さい。"},
    {0, 2000, "軒出寸法(0～2000mm)を入れて下さい。"},
    {1, 16.5, "勾配寸法(1.0～16.5寸)を入れて下さい。"},
    {1500, 20000, "基礎上端からの棟高寸法(1500～20000mm)を入れて下さい。"},
};

QString FloorEaves(const QString& mask) {
    // The heights sit one entry above the floor number: floor 1 reads entry 2. An index outside
    // the array gives 0 instead of an access out of bounds.
    const int i = CurrentFloor + 1;
    return base::Format(ProjectSettings.InBounds(i) ? ProjectSettings(i) : 0, mask);
}

// Gives the text that replaces a refused entry. With a module of 1820 the eaves width becomes 910,
// the pitch becomes 4.0, and both heights, 0 and 3, fall to the default branch and take the
// floor's height.
QString PutBack(int index) {
    switch (index) {
        case 1: return base::Format(ModuleSize / 2.0, QStringLiteral("####0"));
        case 2: return base::Format(4.0, QStringLiteral("#0.0"));
        default: return FloorEaves(QStringLiteral("####0"));
    }
}

void SetPrompt(const QString& text) {
    if (MDIHForm* main = MainForm()) main->SetPrompt(text);
}

QComboBox* MakeList(QWidget* parent, int left, int top, int width, std::initializer_list<const char*> entries) {
    auto* c = platform::MakeAt<QComboBox>(parent, left, top, width, 300);
    c->setEditable(false);
    for (const char* e : entries) c->addItem(QString::fromUtf8(e));
    return c;
}

}  // namespace

// Option 3 spreads over four tools, one for each reference, which pushes the later options up by
// three. Option 3 with reference 2 gives tool 5, and options 4, 5 and 6 give 7, 8 and 9. A
// reference of -1, nothing selected, counts as 0.
int YaneOptionTool(int index, int reference) {
    if (index >= 0 && index <= 2) return index;
    if (index == 3) return 3 + std::max(0, reference);
    return index + 3;
}

// Takes the tool number, not the option index: tools 3 to 6 are the four references of option 3,
// and 9 is option 6, which shares style 2 with tool 0. Tools 7 and 8 fall through to 0.
int YaneToolStyle(int tool) {
    if (tool == 0 || tool == 9) return 2;
    if (tool == 1 || tool == 2) return 1;
    if (tool >= 3 && tool <= 6) return 6;
    return 0;
}

FormYane* YanePalette() { return g_palette; }

FormYane::FormYane(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("屋根伏図入力"));
    platform::SizeTwips(this, 1590, 6855);
    // The two coloured frames are made first because Qt stacks later siblings on top; made last,
    // they would cover the controls.
    Shape1 = platform::MakeAt<QFrame>(this, 0, 0, 1590, 1170);
    Shape2 = platform::MakeAt<QFrame>(this, 0, 1200, 1590, 2640);

    Label1[2] = platform::MakeLabel(this, QStringLiteral("軒出"), 60, 75, 480, 210);
    Text1[1] = platform::MakeTextBox(this, 540, 30, 690, 285, 4);
    Label1[4] = platform::MakeLabel(this, QStringLiteral("mm"), 1245, 75, 345, 210);

    Options = new platform::OptionGroup(this);
    auto option = [&](int i, const char* caption, int top) {
        // The index given here is what Option1_Click receives and YaneOptionTool maps, so it must
        // stay fixed even where the buttons stand in another order, as 6 does above 4.
        Option1[i] = platform::MakeAt<QRadioButton>(this, 30, top, 1530, 255);
        Option1[i]->setText(QString::fromUtf8(caption));
        Options->add(i, Option1[i]);
    };
    option(0, "軒出範囲表示", 375);
    option(1, "軒出線表示", 630);
    option(2, "下書線", 885);
    option(3, "屋根入力", 1230);
    Combo2 = MakeList(this, 120, 1500, 1380, {"軒基準", "棟基準", "軒先基準", "陸屋根"});
    Label1[0] = platform::MakeLabel(this, QStringLiteral("瓦線"), 60, 1875, 480, 210);
    Combo1 = MakeList(this, 540, 1830, 960, {"垂直", "水平"});
    Label1[3] = platform::MakeLabel(this, QStringLiteral("勾配"), 60, 2235, 480, 210);
    Text1[2] = platform::MakeTextBox(this, 540, 2190, 660, 285, 4);
    Label1[6] = platform::MakeLabel(this, QStringLiteral("寸"), 1230, 2235, 330, 210);
    Label1[1] = platform::MakeLabel(this, QStringLiteral("桁高"), 60, 2595, 480, 210);
    Text1[0] = platform::MakeTextBox(this, 540, 2550, 690, 285, 6);
    // Lies exactly over Text1[0]. RefreshFields shows the one that fits the reference and hides
    // the other.
    Text1[3] = platform::MakeTextBox(this, 540, 2550, 690, 285, 6);
    Label1[5] = platform::MakeLabel(this, QStringLiteral("mm"), 1245, 2595, 345, 210);
    Label4 = platform::MakeLabel(this, QStringLiteral("基礎天からの高さ"), 60, 2880, 1500, 210);
    option(6, "一括屋根入力", 3150);
    Combo3 = MakeList(this, 120, 3420, 1380, {"寄せ棟", "切妻横分割", "切妻縦分割"});
    option(4, "内容表示", 3900);
    Command1 = platform::MakeButton(this, QStringLiteral("種類変更"), 300, 4170, 990, 300);
    static const char* const captions[6] = {"名称", "Ｈ１", "Ｈ２", "勾配", "軒高", "軒出"};
    static const char* const units[5] = {"mm", "mm", "寸", "mm", "mm"};
    for (int i = 0; i < 6; ++i) {
        const int top = 4560 + 270 * i;
        // Captions fill entries 2 to 7 and units 8 to 12, so entries 0 and 1 stay null. The name
        // in row 0 has no unit; row 1 puts its unit in entry 8.
        Label2[2 + i] = platform::MakeLabel(this, QString::fromUtf8(captions[i]), 60, top, 450, 240);
        Label3[i] = platform::MakeLabel(this, QString(), 510, top, i == 0 ? 1020 : 690, 240);
        Label3[i]->setAlignment(i == 0 ? Qt::AlignLeft : Qt::AlignRight);
        if (i >= 1) Label2[7 + i] = platform::MakeLabel(this, QString::fromUtf8(units[i - 1]), 1230, top, 360, 240);
    }
    option(5, "屋根削除", 6300);

    for (int i = 0; i < 4; ++i) {
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->installEventFilter(this);
        // Only the pitch box takes a decimal point, and none takes a minus sign.
        platform::KeyFilter::AllowOnly(Text1[i], i == 2 ? QStringLiteral("0123456789.") : QStringLiteral("0123456789"));
    }
    connect(Options, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    // activated fires only on a user's choice, also when the same entry is chosen again, and not
    // on setCurrentIndex.
    connect(Combo2, &QComboBox::activated, this, [this](int) { Combo2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    g_palette = this;
    // Comes last because it writes to all the controls made above.
    Form_Load();
}

FormYane::~FormYane() {
    // A newer palette may have taken the pointer already; it must not be cleared then.
    if (g_palette == this) g_palette = nullptr;
}

void FormYane::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 5;
    PaletteLoadMenus(&MDIHForm::Fmenu24);
    if (MDIHForm* main = MainForm())
        if (main->Vmenu8) main->Vmenu8->setEnabled(false);
    const QColor green(206, 255, 206), blue(206, 206, 255), grey(222, 222, 222);
    shared::SetBackColor(this, grey);
    shared::SetBackColor(Shape1, green);
    shared::SetBackColor(Shape2, blue);
    for (int i : {0, 1, 2}) shared::SetBackColor(Option1[i], green);
    for (int i : {3, 6}) shared::SetBackColor(Option1[i], blue);
    for (int i : {4, 5}) shared::SetBackColor(Option1[i], grey);
    for (QComboBox* c : {Combo1, Combo2, Combo3}) {
        // Keeps the reset of the lists from sending signals while the palette is only half set up.
        QSignalBlocker block(c);
        c->setCurrentIndex(0);
    }
    Text1[0]->setText(FloorEaves(QStringLiteral("#####")));
    Text1[1]->setText(base::Format(ModuleSize / 2.0, QStringLiteral("#####")));
    Text1[2]->setText(base::Format(4.0, QStringLiteral("#0.0")));
    Text1[3]->setText(FloorEaves(QStringLiteral("####0")));
    Label3[0]->clear();
    for (int i : {1, 2, 4, 5}) Label3[i]->setText(base::Format(0.0, QStringLiteral("####0")));
    Label3[3]->setText(base::Format(0.0, QStringLiteral("#0.0")));
    for (int i = 1; i <= 6; ++i) Label1[i]->setVisible(true);
    for (int i = 0; i <= 2; ++i) Text1[i]->setVisible(true);
    // Matches reference 0, which the lists were just set to: eaves height shown, ridge height
    // hidden.
    Text1[3]->setVisible(false);
    Label1[1]->setText(QStringLiteral("桁高"));
    {
        // Without the blocker this would run Option1_Click; the pick state is set directly below
        // instead.
        QSignalBlocker block(Options);
        Options->setValue(0, true);
    }
    Command1->setEnabled(false);
    if (CrossHairShown) Croff();
    // Zero means that no line is shown. FormYch refuses to change anything in that state.
    ShownRoofLine = 0;
    ShownRoofLineKind = 0;
    PickState.subCommand = 0;
    // The same style YaneToolStyle gives for tool 0; keep the two in step.
    PickState.pickStyle = 2;
    PickState.pickStep = 0;
}

bool FormYane::Form_Unload() {
    return PaletteUnload(&MDIHForm::Fmenu24);
}

void FormYane::closeEvent(QCloseEvent* event) {
    // An ignored event keeps the window open, which is how a false from Form_Unload takes effect.
    if (Form_Unload()) event->accept();
    else event->ignore();
}

void FormYane::Option1_Click(int index) {
    StepRestoreIfZooming();
    const int tool = YaneOptionTool(index, Combo2->currentIndex());
    // Clicking the tool already in use leaves a pick in progress alone; only a real change starts
    // again at step 0. With option 3 a new reference is such a change, for example from tool 3 to
    // 4. The message is renewed in both cases.
    if (tool != PickState.subCommand) {
        Croff();
        PickState.subCommand = static_cast<int16_t>(tool);
        PickState.pickStep = 0;
        PickState.pickStyle = static_cast<int16_t>(YaneToolStyle(tool));
    }
    YaneMsg();
}

void FormYane::Combo2_Click() {
    // Option 3 is switched off first so that switching it on counts as a change and runs
    // Option1_Click even if it was chosen before. The fields are refreshed in between, so they
    // already fit the new reference when the handler runs.
    Options->setValue(3, false);
    RefreshFields();
    Options->setValue(3, true);
}

void FormYane::RefreshFields() {
    const int reference = Combo2->currentIndex();
    static const char* const names[4] = {"桁高", "棟高", "軒先", "桁高"};
    // A reference outside 0 to 3, such as -1 for no selection, takes the last name instead of
    // reading past the table.
    Label1[1]->setText(QString::fromUtf8(names[reference >= 0 && reference <= 3 ? reference : 3]));
    Text1[0]->setVisible(reference != 1);
    Text1[3]->setVisible(reference == 1);
    // The flat roof, reference 3, has no pitch, so its box, caption and unit disappear.
    const bool pitch = reference >= 0 && reference <= 2;
    for (QWidget* w : {static_cast<QWidget*>(Text1[2]), static_cast<QWidget*>(Label1[3]), static_cast<QWidget*>(Label1[6])})
        w->setVisible(pitch);
    Label1[5]->setVisible(true);
}

void FormYane::Command1_Click() {
    if (RoofHooks().kindChange) RoofHooks().kindChange();
}

void FormYane::Text1_GotFocus(int index) {
    SetPrompt(QString::fromUtf8(Rules[index].prompt));
    platform::Beep();
}

void FormYane::Text1_LostFocus(int index) {
    const double v = base::Val(Text1[index]->text());
    // A pitch of 20 exceeds 16.5, so the box goes back to 4.0 and takes the focus again.
    if (v < Rules[index].minimum || v > Rules[index].maximum) {
        Text1[index]->setText(PutBack(index));
        SetPrompt(QString::fromUtf8(Rules[index].prompt));
        PromptCache.clear();
        platform::Beep();
        Text1[index]->setFocus();
        // Falls back to tool 0 through Option1_Click, so roof input does not go on with the
        // refused entry.
        Options->setValue(0, true);
        return;
    }
    // Rewrites an accepted value in its standard form, so a pitch typed as 4 reads 4.0.
    Text1[index]->setText(base::Format(v, index == 2 ? QStringLiteral("#0.0") : QStringLiteral("####0")));
    SetPrompt(QString());
    PromptCache.clear();
}

bool FormYane::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 4; ++i) {
        if (watched != Text1[i]) continue;
        if (event->type() == QEvent::FocusIn) Text1_GotFocus(i);
        if (event->type() == QEvent::FocusOut) Text1_LostFocus(i);
    }
    // The event is passed on, not swallowed, so the box still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

}  // namespace design
