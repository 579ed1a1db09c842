/*
 * Builds the palette for a new bird's-eye view or interior perspective and turns its controls into
 * steps. A control writes the step to PickState.subCommand, and for the buttons and sliders
 * RunStep then calls the routine that EditMode selects. The tool options mostly just arm a step
 * with its pick style, and the clicks on the plan carry it out later. Loading and closing keep
 * OpenPalette, CloseConfirmed and the main window's menus in line with the palette. Label3 is
 * shared state as well: its text is the chosen symbol, and an empty text means none.
 */
#include "design/birdseye/form_tnew.h"

#include "design/symbols/form_muki.h"

#include "design/birdseye/tyo_run.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/perspective/palette_parts.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/twips.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QFont>
#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

namespace design {

namespace {

// The step routine of the mode: TyoDsp for the bird's-eye view, the interior
// routine otherwise.
void RunStep(bool birdsEye) {
    if (birdsEye) {
        TyoDsp();
    } else if (Hooks().NaiPers) {
        // The interior routine is a hook and may be unset; the step is then set but nothing runs.
        Hooks().NaiPers();
    }
}

}  // namespace

// Finds the palette by the object name given in the constructor, so the two strings must stay the
// same. The result is null when there is no such window, and callers have to check it.
FormTnew* TnewPalette() { return qobject_cast<FormTnew*>(FindWindow(QStringLiteral("FormTnew"))); }

FormTnew::FormTnew(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormTnew"));
    setWindowTitle(QStringLiteral("鳥瞰･内観新規作成"));
    platform::SizeTwips(this, 1590, 5770);
    const char* const buttons[2] = {"隠線消去", "修正作業へ"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(buttons[i]), this);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    platform::PlaceTwips(Command1[0], 120, 120, 1330, 370);
    platform::PlaceTwips(Command1[1], 120, 600, 1335, 375);
    const char* const options[4] = {"視点位置変更", "什器入力", "登録什器入力", "什器削除"};
    const int optionTops[4] = {1080, 1440, 2520, 3510};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(options[i]), this);
        // Qt does not let the checked button of an exclusive group be unchecked by itself.
        // Exclusion is switched off so that ClearOptions can leave all four unchecked, and the
        // click handler below does the excluding.
        Option1[i]->setAutoExclusive(false);
        platform::PlaceTwips(Option1[i], 0, optionTops[i], 1580, 260);
        GreyBack(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] {
            // Without automatic exclusion a click on a checked button would uncheck it, so it is
            // checked again. setChecked does not emit clicked, so this does not call the handler
            // again.
            Option1[i]->setChecked(true);
            for (int k = 0; k < 4; ++k)
                if (k != i) Option1[k]->setChecked(false);
            Option1_Click(i);
        });
    }
    Label2[0] = new QLabel(QStringLiteral("上端高"), this);
    platform::PlaceTwips(Label2[0], 120, 1800, 600, 240);
    Text1 = new QLineEdit(QStringLiteral("0"), this);
    Text1->setAlignment(Qt::AlignRight);
    platform::PlaceTwips(Text1, 720, 1760, 495, 270);
    Label2[2] = new QLabel(QStringLiteral("mm"), this);
    platform::PlaceTwips(Label2[2], 1230, 1800, 360, 240);
    Label2[1] = new QLabel(QStringLiteral("下端高"), this);
    platform::PlaceTwips(Label2[1], 120, 2160, 600, 240);
    Text2 = new QLineEdit(QStringLiteral("0"), this);
    Text2->setAlignment(Qt::AlignRight);
    platform::PlaceTwips(Text2, 720, 2120, 495, 270);
    Label4 = new QLabel(QStringLiteral("mm"), this);
    platform::PlaceTwips(Label4, 1230, 2160, 360, 240);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    Label3 = new QLabel(this);
    Label3->setFrameShape(QFrame::Box);
    Label3->setAutoFillBackground(true);
    QPalette white = Label3->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label3->setPalette(white);
    // The chosen symbol (its number and a name of four wide characters)
    // across the palette, its turn on the row below.
    platform::PlaceTwips(Label3, 120, 2880, 1410, 255);
    Label3->installEventFilter(this);
    Label5 = new QLabel(this);
    Label5->setAlignment(Qt::AlignRight);
    platform::PlaceTwips(Label5, 1020, 3195, 360, 240);
    Label6 = new QLabel(QStringLiteral("度"), this);
    platform::PlaceTwips(Label6, 1395, 3195, 180, 240);
    const SliderFrameSpec specs[2] = {{"倍率", 3870, 1580, 1, 100, 50, 10, {"小", "", "大"}},
                                      {"視点高", 4830, 1580, 50, 100, 75, 10, {"低", "", "高"}}};
    for (int i = 0; i < 2; ++i) Slider1[i] = AddSliderFrame(this, specs[i], Frame1[i]);
    // Comes last, because it clears labels that must exist by then.
    Form_Load();
}

void FormTnew::Form_Load() {
    // Makes the next close ask for confirmation, whatever an earlier palette left here.
    CloseConfirmed = 0;
    OpenPalette = 11;
    PickState.pickStyle = 0;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        main->Fmenu13->setEnabled(true);
        main->Vmenu2->setEnabled(true);
        main->Vmenu3->setEnabled(true);
    }
    GreyBack(this);
    Label3->clear();
    Label5->setText(QStringLiteral("0"));
}

bool FormTnew::Form_Unload() {
    // A refused question returns before any state is changed, so the palette goes on as it was.
    // When closing is already confirmed, the question is skipped.
    if (CloseConfirmed == 0) {
        if (!ConfirmClose()) return false;
        CloseConfirmed = 1;
    }
    // The palette is gone: the main window's resize has nothing to size.
    OpenPalette = 0;
    if (MDIHForm* main = MainForm()) main->ZMset1();
    return true;
}

void FormTnew::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

// Catches events the child widgets offer no handler for here: releasing the mouse on a slider or
// on the symbol label, and typing in the height boxes.
bool FormTnew::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i)
            if (watched == Slider1[i]) {
                const bool r = QWidget::eventFilter(watched, event);
                // A filter sees the event before the slider does, so the step runs first and the
                // slider handles the release afterwards.
                Slider1_MouseUp(i);
                return r;
            }
        if (watched == Label3) Label3_Click();
    }
    if (event->type() == QEvent::KeyPress && (watched == Text1 || watched == Text2)) {
        // Digits and the delete-back key only.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, pass through. Returning true swallows a key, so a
        // letter does not reach the box.
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QChar(8)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormTnew::Command1_Click(int index) {
    const bool birdsEye = EditMode == 8;
    // The first button sets step 2 and the second step 7; the step stays set after the routine has
    // run.
    PickState.subCommand = static_cast<int16_t>(index == 0 ? 2 : 7);
    RunStep(birdsEye);
}

// Both sliders lead to the same step 1, so the index is not needed.
void FormTnew::Slider1_MouseUp(int) {
    PickState.subCommand = 1;
    RunStep(EditMode == 8);
}

void FormTnew::ClearOptions() {
    for (QRadioButton* o : Option1) o->setChecked(false);
}

void FormTnew::Label3_Click() {
    // The option is released before the chooser opens, so placing a symbol has to be chosen again
    // afterwards.
    Option1[2]->setChecked(false);
    symbols::ShowFormMuKi(Label3->text());
}

void FormTnew::Option1_Click(int index) {
    const bool birdsEye = EditMode == 8;
    // A pending zoom has its own value in subCommand. The interrupted step is brought back first,
    // so that the comparisons below see the real one.
    if (PickState.subCommand == ZoomSubCommand) StepRestore();
    if (index == 2) {
        // 登録什器入力: the chooser first when no symbol is chosen, then the
        // frame set-up (step 9) and the placing clicks (step 5).
        if (Label3->text().isEmpty()) Label3_Click();
        // Step 9 is borrowed just to prepare the rubber frame for the present symbol and turn. The
        // former step is put back so that the next line can tell whether placing was already
        // active; if so, the pick state is left alone.
        const int16_t kept = PickState.subCommand;
        PickState.subCommand = 9;
        if (PlanViewShown == 0) TyoView();
        if (Hooks().SakuzCroff) Hooks().SakuzCroff();
        RunStep(birdsEye);
        PickState.subCommand = kept;
        if (kept == 5) return;
        PickState.subCommand = 5;
        PickState.pickStyle = 5;
        PickState.pickStep = 0;
        return;
    }
    if (PlanViewShown == 0) TyoView();
    if (index == 0) {
        // Choosing the active tool again keeps a half-done pick.
        if (PickState.subCommand == 3) return;
        if (Hooks().SakuzCroff) Hooks().SakuzCroff();
        PickState.subCommand = 3;
        PickState.pickStep = 0;
        PickState.pickStyle = birdsEye ? 0 : 1;
        return;
    }
    // Options 0 and 2 have returned above, so this point is reached by option 1 with step 4 and
    // option 3 with step 6, both with pick style 2.
    const int steps[4] = {3, 4, 5, 6};
    if (PickState.subCommand == steps[index] && index != 2) return;
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
    PickState.subCommand = static_cast<int16_t>(steps[index]);
    PickState.pickStyle = index == 2 ? 5 : 2;
    PickState.pickStep = 0;
}

}  // namespace design
