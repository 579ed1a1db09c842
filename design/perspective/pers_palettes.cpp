/*
 * Builds the two perspective palettes and turns the user's clicks into the shared PickState, which
 * has to be set before GaiPers, PersClick or PersMsg is called. Each constructor makes its
 * controls first and then runs Form_Load, which records the palette in OpenPalette, clears
 * CloseConfirmed and puts PickState in its starting state. In FormGnew, buttons and sliders differ
 * only in the sub-command they store before GaiPers. In FormPsaku, an option picks the tool, and
 * the symbol tool also needs a symbol's text in Label1. Closing either palette goes through
 * PaletteUnload, which can refuse.
 */
#include "design/perspective/pers_palettes.h"

#include "design/dispatch/click_disp.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/palette_parts.h"
#include "design/perspective/pers_edit.h"
#include "design/perspective/pers_run.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "design/symbols/form_muta.h"
#include "platform/twips.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QFont>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

namespace design {

// Null when the window is not found or is of another class, so callers must test the result.
FormGnew* GnewPalette() { return qobject_cast<FormGnew*>(FindWindow(QStringLiteral("FormGnew"))); }
FormPsaku* PsakuPalette() { return qobject_cast<FormPsaku*>(FindWindow(QStringLiteral("FormPsaku"))); }

// ---- FormGnew ----------------------------------------------------------------------------------

FormGnew::FormGnew(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormGnew"));
    setWindowTitle(QStringLiteral("外観パース新規作成"));
    platform::SizeTwips(this, 1590, 5100);
    const char* const buttons[2] = {"隠線消去", "修正作業へ"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(buttons[i]), this);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    platform::PlaceTwips(Command1[0], 120, 120, 1340, 380);
    platform::PlaceTwips(Command1[1], 120, 600, 1340, 375);
    const SliderFrameSpec specs[4] = {{"表示角", 1200, 1560, 1, 360, 45, 90, {"1", "180", "360"}},
                                      {"倍率", 2160, 1560, 1, 100, 50, 10, {"小", "中", "大"}},
                                      {"視点高", 3120, 1560, 1, 100, 50, 20, {"低", "", "高"}},
                                      {"距離", 4080, 1560, 1, 100, 50, 20, {"近", "", "遠"}}};
    for (int i = 0; i < 4; ++i) Slider1[i] = AddSliderFrame(this, specs[i], Frame1[i]);
    Form_Load();
}

void FormGnew::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 7;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        main->Fmenu13->setEnabled(true);
    }
    GreyBack(this);
    // The drawing window may not exist yet, so it is tested before its cross state is read.
    if (FormPSZ* psz = PszWindow(); psz && psz->crossShown == 1) psz->Croff();
    PickState.subCommand = 0;
    PickState.pickStep = 0;
    PickState.pickStyle = 0;
}

bool FormGnew::Form_Unload() { return PaletteUnload(nullptr); }

// A false result from Form_Unload ignores the event, which keeps the palette open.
void FormGnew::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

bool FormGnew::eventFilter(QObject* watched, QEvent* event) {
    // A mouse button released on a slider redraws with the value it holds.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 4; ++i)
            if (watched == Slider1[i]) Slider1_MouseUp(i);
    // The release is passed on after the redraw, so the slider still gets it and can end its drag.
    return QWidget::eventFilter(watched, event);
}

void FormGnew::Command1_Click(int index) {
    StepRestoreIfZooming();
    // Button 0 gives sub-command 2 and button 1 gives 3; the value 1 belongs to the sliders.
    PickState.subCommand = static_cast<int16_t>(index + 2);
    GaiPers();
}

// Which slider moved makes no difference: all four lead to sub-command 1.
void FormGnew::Slider1_MouseUp(int) {
    PickState.subCommand = 1;
    GaiPers();
}

// ---- FormPsaku ---------------------------------------------------------------------------------

FormPsaku::FormPsaku(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormPsaku"));
    platform::SizeTwips(this, 1590, 4815);
    // The order matters: except for index 4, Option1_Click uses the option's index directly as the
    // tool number.
    const char* const captions[6] = {"実線入力", "削除（一点）", "削除（範囲）", "面切り取り", "登録記号入力", "図面移動"};
    const int places[6][4] = {{0, 0, 1596, 372},    {0, 360, 1596, 372},  {0, 720, 1596, 372},
                              {0, 1080, 1572, 372}, {0, 1560, 1590, 255}, {0, 2280, 1575, 375}};
    for (int i = 0; i < 6; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        platform::PlaceTwips(Option1[i], places[i][0], places[i][1], places[i][2], places[i][3]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Label1 = new QLabel(this);
    Label1->setFrameShape(QFrame::Box);
    platform::PlaceTwips(Label1, 240, 1920, 1215, 255);
    // A QLabel has no clicked signal, so its mouse presses are caught in eventFilter.
    Label1->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("ペイント"), this);
    platform::PlaceTwips(Command1, 120, 2760, 1335, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Label2 = new QLabel(QStringLiteral("画像サイズ"), this);
    platform::PlaceTwips(Label2, 120, 3360, 975, 255);
    Combo1 = new QComboBox(this);
    Combo1->addItems({QStringLiteral("600 X 424"), QStringLiteral("1000 X 707"), QStringLiteral("1500 X 1061")});
    // A little wider than designed, so that "1500 X 1061" shows whole.
    platform::PlaceTwips(Combo1, 120, 3600, 1440, 300);
    Combo1->setFont(QFont(QStringLiteral("IPAPGothic"), 8));
    // Comes last because Form_Load uses the options, the label and the combo box made above.
    Form_Load();
}

void FormPsaku::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 12;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        main->Fmenu12->setEnabled(true);
        main->Fmenu13->setEnabled(true);
    }
    GreyBack(this);
    for (QRadioButton* o : Option1) GreyBack(o);
    Label1->clear();
    Combo1->setCurrentIndex(1);
    // setChecked does not emit clicked, so Option1_Click does not run here and the tool's state is
    // set by hand below.
    Option1[0]->setChecked(true);
    PickState.subCommand = pers::ToolLine;
    PickState.pickStep = 0;
    PickState.pickStyle = 1;
}

bool FormPsaku::Form_Unload() { return PaletteUnload(nullptr); }

void FormPsaku::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

bool FormPsaku::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress) {
        Label1_Click();
        // The press ends here and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Checking the button alone would not start the tool, as it emits no clicked signal, so the
// handler is called directly. For index 4, Label1 must already hold the symbol's text; otherwise
// this opens the chooser instead.
void FormPsaku::SelectOption(int index) {
    Option1[index]->setChecked(true);
    Option1_Click(index);
}

void FormPsaku::Option1_Click(int index) {
    StepRestoreIfZooming();
    FormPSZ* psz = PszWindow();
    if (index == 4) {
        // The symbol: chosen first when none is; the chooser selects this
        // option again when it closes with a choice.
        if (Label1->text().isEmpty()) {
            Label1_Click();
            // PickState is not yet changed at this point, so the earlier tool's values stand until
            // a symbol is chosen.
            return;
        }
        if (psz) psz->Croff();
        // PersClick takes no argument, so the preparing sub-command must be stored before the
        // call; ToolSymbol then replaces it. Unlike the other tools, this happens on every
        // selection, even when the symbol tool is already active, so a newly chosen symbol is
        // prepared too.
        PickState.subCommand = pers::ToolSymbolPrepare;
        PersClick();
        PickState.pickStyle = 5;
        PickState.subCommand = pers::ToolSymbol;
        PickState.pickStep = 0;
        PersMsg();
        return;
    }
    const int tool = index;
    // Choosing the active tool again keeps pickStep, so a pick already under way is not lost; only
    // the message is shown again. With another tool, picking starts over at step 0 with that
    // tool's own style.
    if (tool != PickState.subCommand) {
        if (psz) psz->Croff();
        PickState.pickStyle = static_cast<int16_t>(pers::ToolPickStyle(tool));
        PickState.subCommand = static_cast<int16_t>(tool);
        PickState.pickStep = 0;
    }
    PersMsg();
}

void FormPsaku::Label1_Click() {
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the moment of unchecking. Option 4 then stays off unless a choice selects it again, while
    // another checked option is left as it is.
    Option1[4]->setAutoExclusive(false);
    Option1[4]->setChecked(false);
    Option1[4]->setAutoExclusive(true);
    symbols::ShowFormMuTa(Label1->text());
}

void FormPsaku::Command1_Click() {
    // Without a drawing window the button does nothing.
    if (FormPSZ* psz = PszWindow()) psz->BmpSaku();
}

}  // namespace design
