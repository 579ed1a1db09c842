/*
 * A frameless palette that chooses the drawing tool and the values used with it. Its controls talk
 * to the rest of the program through shared state: a click writes the tool, style and step into
 * PickState, and syncValues publishes the text and check boxes in KigoValues and PlanSwitches. The
 * constructor builds and connects the controls, then Form_Load sets the defaults with signals
 * blocked and publishes them once. Before another tool is set, Croff runs while the old one is
 * still current. Closing can be refused, and the CG button hides this palette and shows another in
 * its place.
 */
#include "design/annotation/form_kigo.h"

#include "base/numbers.h"
#include "design/annotation/kigo_edit.h"
#include "design/annotation/kigo_input.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/face_editor/face_windows.h"
#include "design/plan_display/plan_display.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/symbols/form_muki.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "shared/ui/palette_samples.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// The palette now open, or null; not an owner. It is set in the constructor and cleared on close
// and in the destructor.
FormKigo* g_palette = nullptr;

// Held in a function so that it exists by its first use, even when set during static
// initialisation. It stays empty until set, and Command1_Click tests for that.
std::function<void()>& CgHandOver() {
    static std::function<void()> handOver;
    return handOver;
}

void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

// Green is both the back of Frame2 and the fill of the line samples, so the two must stay equal
// for the samples to blend in.
const QColor Grey(222, 222, 222), Green(206, 255, 206), Blue(206, 206, 255);

// The samples beside the line-kind buttons: three line styles, a rectangle,
// a circle and a circle whose lower part is covered (an arc). The arc stands
// on the bottom edge here, unlike the face editor's LineSample.
QPixmap KigoLineSample(int kind, int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Green);
    QPainter p(&pm);
    QPen pen(Qt::black);
    if (kind == 1) pen.setStyle(Qt::DotLine);
    if (kind == 2) pen.setStyle(Qt::DashDotLine);
    p.setPen(pen);
    const int m = 2;
    switch (kind) {
        case 0: case 1: case 2: p.drawLine(m, h / 2, w - m, h / 2); break;
        // A one-pixel outline covers one pixel more than its width, hence the extra -1. With w =
        // 26 it runs from 2 to 23 and leaves 2 pixels on the right as on the left.
        case 3: p.drawRect(m, m, w - 2 * m - 1, h - 2 * m - 1); break;
        case 4: p.drawEllipse(QPoint(w / 2, h / 2), h / 2 - m, h / 2 - m); break;
        default:
            // The centre lies on the bottom margin and the radius reaches up to the top one: for h
            // = 16 the centre is at 14, the radius 12 and the top at 2. The fill then clears the
            // strip below the centre.
            p.drawEllipse(QPoint(w / 2, h - m), h - 2 * m, h - 2 * m);
            p.fillRect(0, h - m, w, m, Green);
            break;
    }
    return pm;
}

// Makes `tool` current with `style` unless it is current already.
void SetTool(int tool, int style) {
    if (PickState.subCommand == tool) return;
    // Comes before the fields change, so the hook still finds the old tool in PickState.
    Croff();
    PickState.pickStyle = static_cast<int16_t>(style);
    PickState.subCommand = static_cast<int16_t>(tool);
    PickState.pickStep = 0;
}

// Line kinds 0 to 2 share style 1, the rectangle has 2, the circle 4 and the arc 3; note that the
// last two are not in the order of the kinds.
int LineStyleOf(int kind) { return kind == 3 ? 2 : kind == 4 ? 4 : kind == 5 ? 3 : 1; }

// Tool 50 prepares the chosen registered symbol; then tool 15 places it.
void PrepareSymbol() {
    Croff();
    PickState.subCommand = 50;
    KigoInput();
    // KigoInput may have moved on to tool 15 itself, and then its style and step are left alone.
    // Otherwise they are set here, so tool 15 is current on return either way.
    if (PickState.subCommand != 15) {
        PickState.subCommand = 15;
        PickState.pickStyle = 5;
        PickState.pickStep = 0;
    }
}

}  // namespace

// Null while no palette is open, so callers must test the result.
FormKigo* KigoPalette() { return g_palette; }

void SetCgPaletteHandOver(std::function<void()> handOver) { CgHandOver() = std::move(handOver); }

FormKigo::FormKigo(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("記号入力"));
    // Every control stands in the 7410 twips an 800 x 600 screen leaves the
    // palette (the main window's height less 1590), in the order of the
    // palette's commands: the rows no taller than their texts need.
    platform::SizeTwips(this, 1590, 7350);
    setCursor(Qt::ArrowCursor);
    // The button ends a pixel above the first option, which would paint over
    // its bottom edge.
    Command1 = platform::MakeButton(this, QStringLiteral("CG記号"), 360, 0, 975, 330);

    Options1 = new platform::OptionGroup(this);
    // The order is fixed: Option1_Click uses the same index to pick the tool.
    static const char* const captions[10] = {"装飾線入力", "ハッチング入力", "文字入力", "寸法線入力", "寸法文字入力",
                                             "削除（一点）", "削除（範囲）", "面切取り", "登録記号入力", "BMPﾌｧｲﾙ作成"};
    // The gaps hold the frames of the option above: Frame2 ends at 585 + 1005 = 1590, Frame1 at
    // 1845 + 1230 = 3075 and Frame4 at 4770 + 1050 = 5820, each where the next option starts.
    // Moving one means moving the other.
    static const int tops[10] = {330, 1590, 3075, 3315, 3555, 3795, 4035, 4275, 4515, 5820};
    for (int i = 0; i < 10; ++i) {
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, tops[i], 1590, 255);
        Option1[i]->setText(QString::fromUtf8(captions[i]));
        Options1->add(i, Option1[i]);
    }

    Frame2 = platform::MakeAt<QGroupBox>(this, 120, 585, 1455, 1005);
    Frame2->setTitle(QStringLiteral("種類"));
    Options2 = new platform::OptionGroup(this);
    for (int i = 0; i < 6; ++i) {
        // Filled down the columns: kind 4 is in the right column, second row, at top 225 + 240 =
        // 465.
        const int left = i < 3 ? 60 : 760, top = 225 + (i % 3) * 240;
        Option2[i] = platform::MakeAt<QRadioButton>(Frame2, left, top, 255, 240);
        Options2->add(i, Option2[i]);
        Sample2[i] = platform::MakeAt<QLabel>(Frame2, left + 270, top, 390, 240);
        Sample2[i]->setPixmap(KigoLineSample(i, platform::Px(390), platform::Px(240)));
    }

    Frame1 = platform::MakeAt<QGroupBox>(this, 120, 1845, 1470, 1230);
    Frame1->setTitle(QStringLiteral("種類"));
    Options3 = new platform::OptionGroup(this);
    for (int i = 0; i < 4; ++i) {
        // The right column a blank clear of the left column's samples.
        const int left = i % 2 == 0 ? 60 : 780, top = 210 + (i / 2) * 360;
        Option3[i] = platform::MakeAt<QRadioButton>(Frame1, left, top + 45, 255, 255);
        Options3->add(i, Option3[i]);
        Sample3[i] = platform::MakeAt<QLabel>(Frame1, left + 300, top, 345, 345);
        Sample3[i]->setPixmap(shared::HatchSample(i, platform::Px(345)));
    }
    Label1 = platform::MakeLabel(Frame1, QStringLiteral("間隔"), 60, 960, 480, 210);
    Text1 = platform::MakeTextBox(Frame1, 600, 945, 480, 255, 3);
    Text1->setAlignment(Qt::AlignRight);
    platform::KeyFilter::AllowOnly(Text1, QStringLiteral("0123456789"));
    // Brings the focus changes of Text1 to eventFilter, which runs the prompt and the range check.
    Text1->installEventFilter(this);
    Label2 = platform::MakeLabel(Frame1, QStringLiteral("mm"), 1095, 960, 345, 210);

    Frame4 = platform::MakeAt<QGroupBox>(this, 0, 4770, 1590, 1050);
    Options4 = new platform::OptionGroup(this);
    Option4[0] = platform::MakeAt<QRadioButton>(Frame4, 60, 60, 1300, 240);
    Option4[0]->setText(QStringLiteral("標準記号"));
    Option4[1] = platform::MakeAt<QRadioButton>(Frame4, 60, 300, 1395, 240);
    Option4[1]->setText(QStringLiteral("フラット記号"));
    Options4->add(0, Option4[0]);
    Options4->add(1, Option4[1]);
    // The chosen symbol (its number and a name of four wide characters)
    // across the frame, its turn on the row below.
    Label3 = platform::MakeAt<platform::ClickLabel>(Frame4, 40, 555, 1470, 255);
    Label3->setAutoFillBackground(true);
    {
        QPalette pal = Label3->palette();
        pal.setColor(QPalette::Window, Qt::white);
        Label3->setPalette(pal);
    }
    Label4 = platform::MakeLabel(Frame4, QStringLiteral("0"), 1020, 825, 345, 210);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5 = platform::MakeLabel(Frame4, QStringLiteral("度"), 1380, 825, 195, 210);

    Frame3 = platform::MakeAt<QGroupBox>(this, 0, 6075, 1590, 1020);
    Frame3->setTitle(QStringLiteral("画像ｻｲｽﾞ"));
    Combo1 = platform::MakeAt<QComboBox>(Frame3, 15, 210, 1560, 300);
    for (const char* s : {"600 X 424", "1000 X 707", "1500 X 1061"}) Combo1->addItem(QString::fromUtf8(s));
    Check1 = platform::MakeAt<QCheckBox>(Frame3, 60, 525, 1300, 220);
    Check1->setText(QStringLiteral("ｸﾞﾘｯﾄﾞ有り"));
    Check2 = platform::MakeAt<QCheckBox>(Frame3, 60, 750, 1300, 220);
    Check2->setText(QStringLiteral("部屋色有り"));
    Check3 = platform::MakeAt<QCheckBox>(this, 20, 7095, 1570, 255);
    Check3->setText(QStringLiteral("3DDXFを表示"));

    // The connections stand before Form_Load runs, which is why that method has to block signals
    // while it sets the defaults.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Options1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Options2, &platform::OptionGroup::Click, this, [this](int i) { Option2_Click(i); });
    connect(Options3, &platform::OptionGroup::Click, this, [this](int i) { Option3_Click(i); });
    connect(Options4, &platform::OptionGroup::Click, this, [this](int i) { Option4_Click(i); });
    connect(Label3, &platform::ClickLabel::Click, this, [this] { Label3_Click(); });
    // Publishes the text at each change, so what is being typed goes out before the range check
    // made on leaving the field.
    connect(Text1, &QLineEdit::textChanged, this, [this] { syncValues(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { syncValues(); });
    connect(Check2, &QCheckBox::toggled, this, [this] { syncValues(); });
    // Uses clicked, not toggled, so only the user's click causes a redraw and a setChecked from
    // code does not.
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    // Set before Form_Load, so code called from there already finds this palette through
    // KigoPalette.
    g_palette = this;
    Form_Load();
}

FormKigo::~FormKigo() {
    // Text1 is a child and is deleted later, by QWidget's destructor. Taking the filter off first
    // keeps focus changes during the tear-down away from this object.
    Text1->removeEventFilter(this);
    // Only when it is still this one: a newer palette may have registered itself before an old one
    // is deleted.
    if (g_palette == this) g_palette = nullptr;
    PlanSwitches.show3dDxf = false;
    PlanSwitches.cgPaletteActive = 0;
}

// Copies the controls to the shared values in one go. Form_Load has to call it directly, as its
// blocked signals do not.
void FormKigo::syncValues() {
    KigoValues.pitchText = Text1->text();
    PlanSwitches.gridInBitmap = Check1->isChecked();
    PlanSwitches.roomColoursInBitmap = Check2->isChecked();
    PlanSwitches.show3dDxf = Check3->isChecked();
}

void FormKigo::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 4;
    PlanSwitches.cgPaletteActive = 0;
    // The CG panel palette's values start afresh with the mode.
    CgPanelPalette = {};
    // Paired with PaletteUnload in Form_Unload, which must name the same menu.
    PaletteLoadMenus(&MDIHForm::Fmenu23);
    // "CG記号" only once the CG panel palette is in the program.
    Command1->setEnabled(HasWindow(QStringLiteral("FormKicg")));
    {
        // Without the blockers, the first change would publish values from controls that are not
        // yet set; syncValues runs once below instead.
        const QSignalBlocker b1(Combo1), b2(Text1), b3(Check1), b4(Check2), b5(Check3);
        Combo1->setCurrentIndex(1);
        Text1->setText(QStringLiteral("100"));
        Check1->setChecked(true);
        Check2->setChecked(true);
        Check3->setChecked(false);
    }
    shared::SetBackColor(this, Grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, Grey);
    shared::SetBackColor(Check3, Grey);
    shared::SetBackColor(Frame2, Green);
    for (QRadioButton* o : Option2) shared::SetBackColor(o, Green);
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame4),
                       static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2)})
        shared::SetBackColor(w, Blue);
    for (QRadioButton* o : Option3) shared::SetBackColor(o, Blue);
    for (QRadioButton* o : Option4) shared::SetBackColor(o, Blue);
    {
        // Unblocked, these could run the click handlers, which change the tool, and Option4_Click
        // would even open the symbol window.
        const QSignalBlocker b1(Options1), b2(Options2), b3(Options3), b4(Options4);
        Options1->setValue(0, true);
        Options2->setValue(0, true);
        Options3->setValue(0, true);
        Options4->setValue(0, true);
    }
    syncValues();
    if (CrossHairShown) Croff();
    // Matches the first option and line kind 0, whose style is 1. Written directly because SetTool
    // does nothing when the tool is already 0, and would leave an old style or step in place.
    PickState.pickStyle = 1;
    PickState.subCommand = 0;
    PickState.pickStep = 0;
    Label3->setText(QString());
    Label4->setText(base::Format(0, QStringLiteral("##0")));
}

// False means that the palette may not close, and closeEvent then ignores the event.
bool FormKigo::Form_Unload() {
    return PaletteUnload(&MDIHForm::Fmenu23);
}

void FormKigo::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closed for good: the plan no longer reads this palette's values.
    if (g_palette == this) g_palette = nullptr;
    PlanSwitches.show3dDxf = false;
}

void FormKigo::Option1_Click(int index) {
    StepRestoreIfZooming();
    if (index == 0) {
        // The line kinds are themselves tools 0 to 5. The max turns a negative result, such as for
        // no selection, into the first kind.
        const int kind = std::max(0, Options2->selected());
        SetTool(kind, LineStyleOf(kind));
    } else if (index == 1) {
        // The four hatchings are tools 6 to 9, so hatching 3 gives tool 9.
        SetTool(6 + std::max(0, Options3->selected()), 2);
    } else if (index >= 2 && index <= 9 && index != 8) {
        // Both tables are indexed by the option, and places 0, 1 and 8 are only fillers, as those
        // options have branches of their own. Option 5 gives tool 13 with style 0; option 7 gives
        // tool 16 with style 2.
        static const int tools[10] = {0, 0, 10, 11, 12, 13, 14, 16, 0, 60};
        static const int styles[10] = {0, 0, 0, 3, 1, 0, 2, 2, 0, 2};
        SetTool(tools[index], styles[index]);
    } else if (index == 8) {
        // With no symbol chosen yet, the chooser opens first, so that PrepareSymbol has something
        // to work with.
        if (Label3->text().isEmpty()) Label3_Click();
        PrepareSymbol();
    }
    KigoMsg();
}

void FormKigo::Option2_Click(int index) {
    const int style = LineStyleOf(index);
    if (index != PickState.subCommand) {
        Croff();
        // Only the circle has style 4, and it must not start with an x[2] left from earlier picks.
        if (style == 4) PickState.x[2] = 0;
        PickState.pickStyle = static_cast<int16_t>(style);
        PickState.pickStep = 0;
        PickState.subCommand = static_cast<int16_t>(index);
    }
    // Comes after the tool is set: should this count as a click, Option1_Click finds the tool
    // current and SetTool leaves it alone. The other way round, SetTool would make the change and
    // x[2] would not be cleared.
    Options1->setValue(0, true);
}

void FormKigo::Option3_Click(int index) {
    if (6 + index != PickState.subCommand) {
        Croff();
        PickState.pickStyle = 2;
        PickState.pickStep = 0;
        PickState.subCommand = static_cast<int16_t>(6 + index);
    }
    // Last for the same reason as in Option2_Click: the tool is then current already.
    Options1->setValue(1, true);
}

void FormKigo::Option4_Click(int) {
    // Cleared first because Label3_Click hands this text to the chooser, which must not start from
    // a symbol of the other kind.
    Label3->setText(QString());
    Label3_Click();
    PrepareSymbol();
}

void FormKigo::PrepareRegisteredSymbol() { PrepareSymbol(); }

void FormKigo::Label3_Click() { symbols::ShowFormMuKi(Label3->text()); }

void FormKigo::Command1_Click() {
    if (!HasWindow(QStringLiteral("FormKicg"))) return;
    Croff();
    QWidget* cg = LoadWindow(QStringLiteral("FormKicg"));
    if (!cg) return;
    // Inside the MDI area the widget sits in a QMdiSubWindow, and hiding the widget alone would
    // leave an empty frame. Outside it, the widget is its own frame.
    auto frameOf = [](QWidget* w) -> QWidget* {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        return sub ? static_cast<QWidget*>(sub) : w;
    };
    frameOf(this)->hide();
    frameOf(cg)->show();
    // Needed besides the frame: Qt does not show a child again with its parent if the child was
    // hidden explicitly.
    cg->show();
    // Runs before the tool is set, so tool 17 and style 1 stand whatever the callback leaves in
    // PickState.
    if (CgHandOver()) CgHandOver()();
    PickState.subCommand = 17;
    PickState.pickStyle = 1;
    PlanSwitches.cgPaletteActive = 1;
    // Last, so the plan is redrawn with the new tool and the active flag in place.
    CallRedraw(RedrawProc::PlanReDsp);
}

void FormKigo::Check3_Click() {
    // The redraw comes second because show3dDxf has to hold the new state by then.
    syncValues();
    CallRedraw(RedrawProc::PlanReDsp);
}

void FormKigo::Text1_GotFocus() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QStringLiteral("間隔サイズ(10～500mm)を入れて下さい。"));
    PromptCache.clear();
}

// Brings the pitch into 10 to 500 and tidies its form: 120 stays, while 5 or 501 beeps, becomes 50
// and takes the focus back. A changed text reaches KigoValues through textChanged.
void FormKigo::Text1_LostFocus() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QString());
    PromptCache.clear();
    double v = base::Val(Text1->text());
    const bool bad = v < 10 || v > 500;
    if (bad) {
        platform::Beep();
        v = 50;
    }
    Text1->setText(base::Format(v, QStringLiteral("##0")));
    // Returning the focus runs Text1_GotFocus again, which puts back the prompt cleared above.
    if (bad) Text1->setFocus();
}

bool FormKigo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1) {
        if (event->type() == QEvent::FocusIn) Text1_GotFocus();
        if (event->type() == QEvent::FocusOut) Text1_LostFocus();
    }
    // The event is only watched, not consumed: the base returns false, so Text1 still handles its
    // focus change.
    return QWidget::eventFilter(watched, event);
}

}  // namespace design
