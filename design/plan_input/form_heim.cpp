/*
 * Runs the drawing-input palette: nine options, five drop-down lists, two column-size boxes and a
 * symbol label. A click on an option or a pick in a list ends as a tool number in
 * PickState.subCommand, with its pick style beside it, and the drawing code works from that shared
 * state. The lists go through applyGroup, which numbers the tool with HeimGroupTool and styles it
 * with HeimToolStyle; columns also pass their half sizes on through columnControls. Free functions
 * reach the open palette by a file-level pointer that the constructor sets and the destructor
 * clears.
 */
#include "design/plan_input/form_heim.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/plan_input/heim_input.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// The open palette, or null while there is none. It does not own the form, so those who read it
// must allow for null.
FormHeim* g_palette = nullptr;

// Kept inside a function so that it exists on first use, whatever the order of static
// initialisation. It stays empty until a chooser is set, so test it before calling.
std::function<void(FormHeim&)>& SymbolChooser() {
    static std::function<void(FormHeim&)> chooser;
    return chooser;
}

// Does nothing while the hook is unset, so the palette also works without the drawing window's
// hooks installed.
void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

// The order of the entries in these five tables is part of the tool numbering: an entry's place is
// added to its group's base in HeimGroupTool. Inserting or moving one shifts the tools after it,
// and the counts passed to MakeList, the bases and HeimToolStyle must follow.
const char* const DraftEntries[] = {"□", "＼", "○"};
const char* const WallEntries[] = {"壁のみ", "柱+壁+柱", "柱＋壁", "垂壁", "腰壁", "出窓壁", "補正外壁", "出窓腰壁"};
const char* const ColumnEntries[] = {"柱",    "半柱縦", "半柱横", "H柱縦",  "H柱横",
                                     "□型柱", "○型柱", "ＲＣ柱", "RC○柱", "出窓柱"};
const char* const SlidingEntries[] = {"２枚戸", "３枚戸", "４枚戸", "内障子", "出窓２枚戸", "出窓３枚戸", "出窓４枚戸"};
const char* const FittingEntries[] = {"片引戸",     "折り戸",     "ドア",     "両開ﾄﾞｱ",      "ﾌｨｯｸｽ",      "ｼｬｯﾀｰ",
                                      "出窓片引戸", "出窓折り戸", "出窓ドア", "出窓両開ﾄﾞｱ", "出窓ﾌｨｯｸｽ"};

// The array carries no length, so count must not exceed its entries.
QComboBox* MakeList(QWidget* parent, int left, int top, int width, const char* const* entries, int count) {
    auto* c = platform::MakeAt<QComboBox>(parent, left, top, width, 300);
    c->setEditable(false);
    for (int i = 0; i < count; ++i) c->addItem(QString::fromUtf8(entries[i]));
    // The list opens as wide as its longest entry, whatever the box's width.
    QAbstractItemView* list = c->view();
    list->setTextElideMode(Qt::ElideNone);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameGeometry().x() + 8);
    return c;
}

}  // namespace

// The bases are running totals of the list lengths 3, 8, 10 and 7, so the groups cover 0..2,
// 3..10, 11..20, 21..27 and 28..38 without gaps. For example, group 2 with index 6 (○型柱) gives 11
// + 6 = 17. The group is not checked and must be 0..4.
int HeimGroupTool(int group, int listIndex) {
    static const int base[5] = {0, 3, 11, 21, 28};
    return base[group] + listIndex;
}

// The order of the tests matters: single tools are picked out before the range that holds them.
// Tool 24 (内障子) gets 0 although 21..27 gives 1, and 32, 33 and 38 get 1 although 28..38 gives 3.
// An unlisted number keeps the current style.
int HeimToolStyle(int tool) {
    if (tool == 0) return 2;
    if (tool == 1) return 1;
    if (tool == 2) return 4;
    if (tool >= 3 && tool <= 10) return 1;
    if (tool == 11 || tool == 20) return 0;
    if (tool >= 12 && tool <= 19) return 5;
    if (tool == 24) return 0;
    if (tool >= 21 && tool <= 27) return 1;
    if (tool == 32 || tool == 33 || tool == 38) return 1;
    if (tool >= 28 && tool <= 38) return 3;
    if (tool == 39 || tool == 50) return 5;
    if (tool == 40) return 0;
    if (tool == 41) return 2;
    if (tool == 42) return 6;
    return PickState.pickStyle;
}

FormHeim* HeimPalette() { return g_palette; }

// Index 0 is the upper box (縦, or the diameter for round columns) and 1 the lower (横). With no
// palette open or an index out of range the text is empty.
QString HeimColumnSizeText(int index) {
    if (!g_palette || index < 0 || index > 1) return QString();
    return g_palette->Text1[index]->text();
}

void SetHeimSymbolChooser(std::function<void(FormHeim&)> chooser) { SymbolChooser() = std::move(chooser); }

FormHeim::FormHeim(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("図面入力"));
    platform::SizeTwips(this, 1590, 4785);
    // The palette's controls are laid out for the forms' 9-point font.
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    Options = new platform::OptionGroup(this);
    static const char* const captions[9] = {"下書線",       "壁入力",       "柱入力",       "引違戸入力", "建具入力",
                                            "登録記号入力", "削除（一点）", "削除（範囲）", "面積算出"};
    // Each option stands clear of the list below it.
    static const int tops[9] = {0, 285, 825, 1865, 2400, 2940, 3720, 3960, 4320};
    // The loop index becomes the option's number, which Option1_Click branches on; 0 to 4 are also
    // the list groups. The first option is narrower because its list sits beside it: 945 + 645
    // fills the palette's 1590.
    for (int i = 0; i < 9; ++i) {
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, tops[i], i == 0 ? 945 : 1590, 255);
        Option1[i]->setText(QString::fromUtf8(captions[i]));
        Options->add(i, Option1[i]);
    }
    Combo1 = MakeList(this, 945, 0, 645, DraftEntries, 3);
    Combo2 = MakeList(this, 405, 540, 1185, WallEntries, 8);
    Combo3 = MakeList(this, 420, 1080, 1170, ColumnEntries, 10);
    Combo4 = MakeList(this, 195, 2110, 1395, SlidingEntries, 7);
    Combo5 = MakeList(this, 195, 2655, 1395, FittingEntries, 11);
        // The two size boxes share the room between the column list and the
    // sliding-door option without covering each other.
    static const int labelTops[2] = {1410, 1660}, textTops[2] = {1380, 1630}, unitTops[2] = {1410, 1660};
    for (int i = 0; i < 2; ++i) {
        Label4[i] = platform::MakeLabel(this, i == 0 ? QStringLiteral("縦") : QStringLiteral("横"), 420, labelTops[i],
                                        420, 210);
        Text1[i] = platform::MakeTextBox(this, 780, textTops[i], 480, 250, 3);
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->setText(QStringLiteral("100"));
        // Focus changes of the boxes arrive through eventFilter, which shows the prompt and checks
        // the size.
        Text1[i]->installEventFilter(this);
        platform::KeyFilter::AllowOnly(Text1[i], QStringLiteral("0123456789"));
        Label5[i] = platform::MakeLabel(this, QStringLiteral("mm"), 1260, unitTops[i], 360, 210);
    }
    Label4[0]->setEnabled(false);
    Text1[0]->setEnabled(false);
    // Wide enough for a symbol's number and a name of four wide characters.
    Label6 = platform::MakeAt<platform::ClickLabel>(this, 240, 3195, 1215, 255);
    Label6->setAutoFillBackground(true);
    Label6->setBackgroundRole(QPalette::Base);
    Label7 = platform::MakeLabel(this, QString(), 600, 3480, 345, 210);
    Label8 = platform::MakeLabel(this, QStringLiteral("度回転"), 960, 3480, 630, 210);

    connect(Options, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    // The activated signal comes from the user's picks, also when the same entry is picked again,
    // and not from setCurrentIndex in the code.
    for (int g = 0; g < 5; ++g)
        connect(combo(g), &QComboBox::activated, this, [this, g](int) { Combo_Click(g); });
    connect(Label6, &platform::ClickLabel::Click, this, [this] { Label6_Click(); });
    // Set once the controls exist and before Form_Load, so whatever that reaches can already find
    // the palette.
    g_palette = this;
    Form_Load();
}

// The pointer is cleared just when it still names this form; a palette built later keeps its own
// entry.
FormHeim::~FormHeim() {
    if (g_palette == this) g_palette = nullptr;
}

QComboBox* FormHeim::combo(int group) const {
    switch (group) {
        case 0: return Combo1;
        case 1: return Combo2;
        case 2: return Combo3;
        case 3: return Combo4;
        default: return Combo5;
    }
}

void FormHeim::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 1;
    PaletteLoadMenus(&MDIHForm::Fmenu21);
    if (MDIHForm* main = MainForm())
        for (QAction* a : {main->Emenu1, main->Emenu2, main->Emenu3})
            if (a) a->setEnabled(true);
    const QColor grey(222, 222, 222);
    shared::SetBackColor(this, grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, grey);
    for (int g = 0; g < 5; ++g) {
        QSignalBlocker block(combo(g));
        // The wall list starts on its second entry, so choosing the wall option straight away
        // gives tool 3 + 1 = 4.
        combo(g)->setCurrentIndex(g == 1 ? 1 : 0);  // "□", "柱+壁+柱", "柱", "２枚戸", "片引戸"
    }
    Label6->clear();
    Label7->setText(base::Format(0, QStringLiteral("##0")));
    if (CrossHairShown) Croff();
    // The starting state is tool 0 at its first step; the style 2 below is what HeimToolStyle
    // gives for tool 0.
    PickState.subCommand = 0;
    PickState.pickStep = 0;
    PickState.pickStyle = 2;
}

bool FormHeim::Form_Unload() {
    return PaletteUnload(&MDIHForm::Fmenu21);
}

// A false result from Form_Unload keeps the palette open.
void FormHeim::closeEvent(QCloseEvent* event) {
    if (Form_Unload()) event->accept();
    else event->ignore();
}

// Sets the size boxes for the chosen column and stores its half sizes in units of 96 to the
// module. With a module of 960 mm, a 100 mm column gives 100 * 96 / 960 / 2 = 5.
void FormHeim::columnControls(int tool) {
    const double wall = ProjectSettings(8);
    const double module = ModuleSize;
    // Negative means no size was worked out: tools 11 and 20 leave PickState's sizes as they were.
    double fx = -1, fy = -1;
    auto size = [&](int i) { return base::Val(Text1[i]->text()) * 96.0 / module / 2.0; };
    if (tool == 11 || tool == 20 || tool == 12 || tool == 13) {
        for (int i = 0; i < 2; ++i) {
            Label4[i]->setEnabled(false);
            Text1[i]->setEnabled(false);
        }
        // Half columns take no typed size: one half extent is 1 unit, the other half of the wall
        // setting, and tool 13 swaps the two.
        if (tool == 12) fx = 1, fy = wall * 96.0 / module / 2.0;
        if (tool == 13) fx = wall * 96.0 / module / 2.0, fy = 1;
    } else if (tool == 17 || tool == 19) {
        // Round columns use the first box as the diameter for both directions; the second is
        // emptied of its label and disabled.
        Label4[0]->setText(QStringLiteral("直径"));
        Label4[0]->setEnabled(true);
        Text1[0]->setEnabled(true);
        Label4[1]->setText(QString());
        Label4[1]->setEnabled(false);
        Text1[1]->setEnabled(false);
        fx = fy = size(0);
    } else {
        Label4[0]->setText(QStringLiteral("縦"));
        Label4[1]->setText(QStringLiteral("横"));
        for (int i = 0; i < 2; ++i) {
            Label4[i]->setEnabled(true);
            Text1[i]->setEnabled(true);
        }
        // The axes cross over here: x comes from the second box (横), y from the first (縦).
        fx = size(1);
        fy = size(0);
    }
    if (fx >= 0) {
        PickState.x[1] = PickState.x[2] = static_cast<float>(fx);
        PickState.y[1] = PickState.y[2] = static_cast<float>(fy);
    }
}

void FormHeim::applyGroup(int group) {
    // A list without a selection reports -1, which is taken as its first entry.
    const int tool = HeimGroupTool(group, std::max(0, combo(group)->currentIndex()));
    // Choosing the current tool again leaves its style and step alone. On a change, just the
    // drafting and wall groups go back to the first step; columns, doors and fittings keep the
    // step they find.
    if (tool != PickState.subCommand) {
        Croff();
        PickState.pickStyle = static_cast<int16_t>(HeimToolStyle(tool));
        PickState.subCommand = static_cast<int16_t>(tool);
        if (group <= 1) PickState.pickStep = 0;
    }
    // Outside the test above, so picking the same column again reads the size boxes anew.
    if (group == 2) columnControls(tool);
}

void FormHeim::Combo_Click(int group) {
    // When this raises Option1_Click the tool is already set and the next call finds nothing to
    // change; when the option was selected before, the next call does the work.
    Options->setValue(group, true);  // raises Option1_Click when it was not selected
    applyGroup(group);
    HeimMsg();
}

void FormHeim::Option1_Click(int index) {
    StepRestoreIfZooming();
    // Must run before the tool changes below, since it recognises leaving the area tool by
    // subCommand still being 42.
    if (index != 8 && PickState.subCommand == 42) CallRedraw(RedrawProc::PlanReDsp);
    // Returns whether the tool really changed, so that the area branch asks its question on entry
    // and not on a repeated click.
    auto setTool = [](int tool, int style) {
        if (PickState.subCommand == tool) return false;
        Croff();
        PickState.pickStyle = static_cast<int16_t>(style);
        PickState.pickStep = 0;
        PickState.subCommand = static_cast<int16_t>(tool);
        return true;
    };
    if (index >= 0 && index <= 4) {
        applyGroup(index);
    } else if (index == 5) {
        // With no symbol chosen yet, the chooser comes first. HeimInput then runs with subCommand
        // at 50; if it has not moved on to 39 itself, the lines after it do so and start at the
        // first step.
        if (Label6->text().isEmpty()) Label6_Click();
        Croff();
        PickState.subCommand = 50;
        HeimInput();
        if (PickState.subCommand != 39) {
            PickState.subCommand = 39;
            PickState.pickStyle = 5;
            PickState.pickStep = 0;
        }
    } else if (index == 6) {
        setTool(40, 0);
    } else if (index == 7) {
        setTool(41, 2);
    } else if (index == 8) {
        if (setTool(42, 6)) {
            const int floor = CurrentFloor;
            // The question appears just for a floor with a stored area. Any answer but Yes keeps
            // the figure, and the readout is refreshed either way.
            if (FloorAreaTable(floor) != 0.0f) {
                platform::Beep();
                if (platform::MsgBox(QStringLiteral("現在の面積を初期化しますか？"), platform::MsgButtons::YesNo,
                                     platform::MsgIcon::None, 1, QStringLiteral("面積算出")) == platform::MsgResult::Yes)
                    FloorAreaTable(floor) = 0.0f;
                if (MDIHForm* main = MainForm())
                    main->SetReadout(5, FloorLabel(floor, FloorAreaTable(floor), false));
            }
        }
    }
    HeimMsg();
}

void FormHeim::Label6_Click() {
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness is
    // lifted for the moment of clearing it.
    Option1[5]->setAutoExclusive(false);
    Option1[5]->setChecked(false);
    Option1[5]->setAutoExclusive(true);
    if (SymbolChooser()) SymbolChooser()(*this);
}

void FormHeim::Text1_GotFocus(int) {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QStringLiteral("柱サイズ(10～999mm)を入れて下さい。"));
    PromptCache.clear();
    platform::Beep();
}

void FormHeim::Text1_LostFocus(int) {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QString());
    PromptCache.clear();
    // Both boxes are checked whichever one lost the focus. The first that is empty or outside
    // 10..999 goes back to 100 and takes the focus again, so 9 and 1000 are refused while 10 and
    // 999 stand; the other box waits until the next loss of focus.
    for (int i = 0; i < 2; ++i) {
        const QString t = Text1[i]->text();
        const int v = t.isEmpty() ? 0 : static_cast<int>(base::Round(base::Val(t)));
        if (t.isEmpty() || v < 10 || v >= 1000) {
            platform::Beep();
            Text1[i]->setText(QStringLiteral("100"));
            Text1[i]->setFocus();
            return;
        }
    }
}

bool FormHeim::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != Text1[i]) continue;
        if (event->type() == QEvent::FocusIn) Text1_GotFocus(i);
        if (event->type() == QEvent::FocusOut) Text1_LostFocus(i);
    }
    // The event is passed on after handling, so the text box still gets its own focus behaviour.
    return QWidget::eventFilter(watched, event);
}

}  // namespace design
