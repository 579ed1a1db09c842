/*
 * Builds the site plan's palette and turns each click on it into settings in PickState. The
 * options and the list only set up a tool (subCommand, pickStyle, pickStep) for later picks, while
 * the buttons and the area box set subCommand and call SikiClick at once. The constructor lays out
 * the controls, connects their signals and then runs Form_Load, which sets the starting tool.
 */
#include "design/site/form_sikic.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/site/site_tools.h"
#include "design/state.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

FormSikic* g_palette = nullptr;

// The hook may be empty, in which case the call does nothing.
void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

}  // namespace

FormSikic* SikicPalette() { return g_palette; }

FormSikic::FormSikic(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("敷地図作成"));
    setCursor(Qt::ArrowCursor);
    platform::SizeTwips(this, 1590, 5220);
    Options = new platform::OptionGroup(this);
    auto option = [&](int i, const char* caption, int top) {
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, top, 1590, 300);
        Option1[i]->setText(QString::fromUtf8(caption));
        Options->add(i, Option1[i]);
    };
    option(0, "境界線入力", 0);
    option(1, "敷地寸法入力", 360);
    Combo1 = platform::MakeAt<QComboBox>(this, 360, 720, 1170, 300);
    Combo1->setEditable(false);
    Combo1->addItem(QStringLiteral("対角入力"));
    Combo1->addItem(QStringLiteral("頂角入力"));
    static const char* const captions[8] = {"敷地回転", "敷地移動", "敷地削除", "建物取込",
                                            "建物回転", "建物移動", "建物削除", "方位削除"};
    for (int i = 0; i < 8; ++i) {
        // Buttons 0 to 6 stand 360 twips apart, from 1080 to 3240. Button 7 goes down to 3960 to
        // leave room at 3600 for option 2.
        const int top = i < 7 ? 1080 + 360 * i : 3960;
        Command1[i] = platform::MakeButton(this, QString::fromUtf8(captions[i]), 120, top, 1350, 330);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    option(2, "方位設定", 3600);
    Frame1 = platform::MakeAt<QGroupBox>(this, 120, 4440, 1350, 690);
    Frame1->setTitle(QStringLiteral("敷地面積"));
    Label1 = platform::MakeLabel(Frame1, QStringLiteral("0.00"), 90, 300, 930, 285);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setToolTip(QStringLiteral("クリックすると敷地面積を入力できます"));
    // A QLabel has no clicked signal, so mouse events on the area box are caught in eventFilter.
    Label1->installEventFilter(this);
    Label2 = platform::MakeLabel(Frame1, QStringLiteral("㎡"), 1050, 330, 255, 255);
    connect(Options, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    g_palette = this;
    Form_Load();
}

FormSikic::~FormSikic() {
    // Clears the pointer only when it still names this palette, so that destroying an older one
    // does not lose a newer one.
    if (g_palette == this) g_palette = nullptr;
}

void FormSikic::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 9;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        for (QAction* a : {main->Fmenu12, main->Fmenu13, main->Emenu4})
            if (a) a->setEnabled(true);
    }
    const QColor grey(222, 222, 222), blue(206, 206, 255);
    shared::SetBackColor(this, grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, grey);
    shared::SetBackColor(Frame1, blue);
    {
        QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(0);
    }
    if (CrossHairShown) Croff();
    {
        // The signals are already connected here. Blocking them keeps the selection of option 0
        // from running Option1_Click; the same tool state is set directly below.
        QSignalBlocker block(Options);
        Options->setValue(0, true);
    }
    PickState.subCommand = 0;
    PickState.pickStyle = 6;
    PickState.pickStep = 0;
}

bool FormSikic::Form_Unload() {
    return PaletteUnload(nullptr);
}

void FormSikic::closeEvent(QCloseEvent* event) {
    // An ignored close event keeps the widget open, so a refusal by PaletteUnload reaches Qt this
    // way.
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

bool FormSikic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Label1_Click();
        // The release of any mouse button on the label is consumed, but only the left one starts
        // the area input.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The comparisons with subCommand keep a click on the tool already in use from resetting pickStep
// in the middle of a pick. The prompt is renewed in every case.
void FormSikic::Option1_Click(int index) {
    StepRestoreIfZooming();
    auto& p = PickState;
    if (index == 0 && p.subCommand != 0) {
        Croff();
        p.subCommand = 0;
        p.pickStyle = 6;
        p.pickStep = 0;
    } else if (index == 1) {
        Combo1_Click();
    } else if (index == 2 && p.subCommand != 10) {
        Croff();
        p.subCommand = 10;
        p.pickStyle = 0;
        p.pickStep = 0;
    }
    SikiMsg();
}

void FormSikic::Combo1_Click() {
    if (!Options->value(1)) return;
    // Row 0 gives subCommand 1 with pickStyle 1, row 1 gives subCommand 2 with pickStyle 0. An
    // index of -1 (no selection) counts as row 0.
    const int i = std::max(0, Combo1->currentIndex());
    auto& p = PickState;
    if (p.subCommand == i + 1) return;
    Croff();
    p.subCommand = static_cast<int16_t>(i + 1);
    p.pickStep = 0;
    p.pickStyle = p.subCommand == 1 ? 1 : 0;
}

void FormSikic::Command1_Click(int index) {
    StepRestoreIfZooming();
    // Buttons 0 to 6 give 3 to 9, so button 3 gives 6. Button 7 gives 11, because 10 belongs to
    // the north mark option.
    PickState.subCommand = static_cast<int16_t>(index == 7 ? 11 : index + 3);
    Options->clearAll();
    SikiClick();
}

void FormSikic::Label1_Click() {
    // The area input runs once; the current tool stays.
    const int16_t tool = PickState.subCommand;
    // 12 lies outside the numbers 0 to 11 used by the options, the list and the buttons.
    PickState.subCommand = 12;
    SikiClick();
    PickState.subCommand = tool;
}

}  // namespace design
