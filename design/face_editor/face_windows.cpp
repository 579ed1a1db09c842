/*
 * Builds the palette that selects the face editor's tool, along with the plainer windows for the
 * room pick and for new elevations. A button click ends up as a command code, a pick style and a
 * step in the shared PickState, which the click handler works from. The palette's three option
 * groups are kept in step: a line or hatch kind sets its tool and then switches the main group,
 * and the main group reads the kinds back. Loading blocks their signals while defaults are set,
 * since the handlers would otherwise run.
 */
#include "design/face_editor/face_windows.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/face_editor/ritu_click.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "design/symbols/form_muta.h"
#include "platform/canvas.h"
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
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// Does not own the palette. The constructor sets it, and an accepted close or the destructor
// clears it, so RituPalette returns null afterwards.
FormRitu* g_palette = nullptr;

void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

const QColor Grey(222, 222, 222), Green(206, 255, 206), Blue(206, 206, 255);

}  // namespace

// The samples beside the line-style buttons: three line styles, a rectangle,
// a circle, and a circle half covered by a box of the frame's colour (an arc).
QPixmap LineSample(int kind, int w, int h) {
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
        // drawRect's outline reaches one pixel past the given width and height, hence the extra 1
        // that keeps the margin equal on both sides.
        case 3: p.drawRect(m, m, w - 2 * m - 1, h - 2 * m - 1); break;
        case 4: p.drawEllipse(QPoint(w / 2, h / 2), h / 2 - m, h / 2 - m); break;
        default:
            p.drawEllipse(QPoint(w / 2, h / 2), h / 2 - m, h / 2 - m);
            p.fillRect(0, h / 2 + 1, w, h, Green);
            break;
    }
    return pm;
}

// Hands the created widgets back through the reference parameters. The group's index doubles as
// the tool code 0 to 5 and as the kind of the sample, so the three must keep the same order.
void BuildLineKindFrame(QWidget* form, int top, QGroupBox*& frame, platform::OptionGroup*& group,
                        std::array<QRadioButton*, 6>& options, std::array<QLabel*, 6>& samples) {
    frame = platform::MakeAt<QGroupBox>(form, 120, top, 1455, 1170);
    frame->setTitle(QStringLiteral("種類"));
    group = new platform::OptionGroup(form);
    // The right column a blank clear of the left column's samples.
    static const int left2[6] = {105, 105, 105, 780, 780, 780};
    static const int top2[6] = {210, 525, 840, 210, 525, 840};
    for (int i = 0; i < 6; ++i) {
        options[i] = platform::MakeAt<QRadioButton>(frame, left2[i], top2[i], 255, 255);
        group->add(i, options[i]);
        samples[i] = platform::MakeAt<QLabel>(frame, left2[i] + 255, top2[i], 360, 255);
        samples[i]->setPixmap(LineSample(i, platform::Px(360), platform::Px(255)));
    }
}

// Index 0 to 3 is the hatch pattern; the palette adds 6 to get the tool code.
void BuildHatchKindFrame(QWidget* form, int top, QGroupBox*& frame, platform::OptionGroup*& group,
                         std::array<QRadioButton*, 4>& options, std::array<QLabel*, 4>& samples,
                         QLabel*& spacingLabel, QLineEdit*& spacing) {
    frame = platform::MakeAt<QGroupBox>(form, 108, top, 1485, 1485);
    frame->setTitle(QStringLiteral("種類"));
    group = new platform::OptionGroup(form);
    // The right column a blank clear of the left column's samples.
    static const int left3[4] = {120, 105, 810, 810};
    static const int top3[4] = {315, 735, 315, 735};
    for (int i = 0; i < 4; ++i) {
        // The 40 brings the button, 255 high, to about the middle of its 330 high sample.
        options[i] = platform::MakeAt<QRadioButton>(frame, left3[i], top3[i] + 40, 255, 255);
        group->add(i, options[i]);
        samples[i] = platform::MakeAt<QLabel>(frame, left3[i] + 285, top3[i], 330, 330);
        samples[i]->setPixmap(shared::HatchSample(i, platform::Px(330)));
    }
    spacingLabel = platform::MakeLabel(frame, QStringLiteral("間隔"), 120, 1155, 480, 210);
    // Tall enough for its value, clear of the "mm" beside it.
    spacing = platform::MakeTextBox(frame, 600, 1110, 435, 285, 3);
    spacing->setAlignment(Qt::AlignRight);
    // Only digits can be typed, so no sign or decimal point; the range is checked when the box
    // loses the focus.
    platform::KeyFilter::AllowOnly(spacing, QStringLiteral("0123456789"));
}

namespace {

// Makes code c with style p the current tool.
void ChangeTool(int c, int p) {
    // Croff runs while the old style and step are still set. The step then goes to 0, which drops
    // a half-finished pick of the previous tool.
    Croff();
    PickState.pickStyle = static_cast<int16_t>(p);
    PickState.subCommand = static_cast<int16_t>(c);
    PickState.pickStep = 0;
}

int StyleOfLine(int index) { return index <= 2 ? 1 : index == 3 ? 2 : index == 4 ? 4 : 3; }

}  // namespace

FormRitu* RituPalette() { return g_palette; }

FormRitu::FormRitu(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("立面図修正"));
    platform::SizeTwips(this, 1590, 6000);
    setCursor(Qt::ArrowCursor);
    Options1 = new platform::OptionGroup(this);
    static const char* const captions[12] = {"装飾線入力", "ハッチング入力", "タイル入力", "垂木入力",
                                             "窓上下移動", "文字入力", "寸法線入力", "寸法文字入力",
                                             "削除（一点）", "削除（範囲）", "面切取り", "登録記号入力"};
    for (int i = 0; i < 12; ++i) {
        // The first two buttons stand above their frames: the line frame fills 240 to 1410 and the
        // hatch frame 1680 to 3165. The other ten follow from 3240 in steps of 240.
        const int top = i == 0 ? 0 : i == 1 ? 1440 : 3240 + (i - 2) * 240;
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, top, 1596, 252);
        Option1[i]->setText(QString::fromUtf8(captions[i]));
        Options1->add(i, Option1[i]);
    }
    BuildLineKindFrame(this, 240, Frame2, Options2, Option2, Sample2);
    BuildHatchKindFrame(this, 1680, Frame1, Options3, Option3, Sample3, Label1, Text1);
    {
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSizeF(8.25);
        Text1->setFont(f);
    }
    // Focus changes of the text box arrive through eventFilter, which calls the two focus
    // handlers.
    Text1->installEventFilter(this);
    Label2 = platform::MakeLabel(Frame1, QStringLiteral("mm"), 1065, 1155, 345, 210);
    Label3 = platform::MakeAt<platform::ClickLabel>(this, 240, 5650, 1215, 255);
    Label3->setFrameShape(QFrame::Box);
    Label3->setAutoFillBackground(true);

    connect(Options1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Options2, &platform::OptionGroup::Click, this, [this](int i) { Option2_Click(i); });
    connect(Options3, &platform::OptionGroup::Click, this, [this](int i) { Option3_Click(i); });
    connect(Label3, &platform::ClickLabel::Click, this, [this] { Label3_Click(); });
    // Copies each change as it is typed, before any range check.
    connect(Text1, &QLineEdit::textChanged, this, [this] { RituValues.spacingText = Text1->text(); });
    g_palette = this;
    Form_Load();
}

FormRitu::~FormRitu() {
    // Text1 is deleted later, by the base class, so the filter is taken off first and no focus
    // event of its teardown comes back here.
    Text1->removeEventFilter(this);
    if (g_palette == this) g_palette = nullptr;
}

// Puts the palette, the shared pick state and the current face back to their starting values, so
// opening the palette gives up any tool in progress.
void FormRitu::Form_Load() {
    CurrentFloor = 1;
    CloseConfirmed = 0;
    OpenPalette = 6;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        for (QAction* a : {main->Fmenu12, main->Fmenu13, main->Emenu4, main->Vmenu4, main->Vmenu5})
            if (a) a->setEnabled(true);
    }
    shared::SetBackColor(this, Grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, Grey);
    shared::SetBackColor(Frame2, Green);
    for (QRadioButton* o : Option2) shared::SetBackColor(o, Green);
    shared::SetBackColor(Frame1, Blue);
    for (QRadioButton* o : Option3) shared::SetBackColor(o, Blue);
    {
        // Without the blockers a changed button could run its click handler, which would choose a
        // tool during loading.
        const QSignalBlocker b1(Options1), b2(Options2), b3(Options3), b4(Text1);
        Options1->setValue(0, true);
        Options2->setValue(0, true);
        Options3->setValue(0, true);
        Text1->setText(QStringLiteral("100"));
    }
    // The blocked text change above does not reach spacingText, so the values come from the
    // defaults of the struct.
    RituValues = RituPaletteValues{};
    PickState.subCommand = 0;
    PickState.pickStep = 0;
    // Style 1 belongs to line kind 0, in agreement with the buttons set above.
    PickState.pickStyle = 1;
    Label3->setText(QString());
}

bool FormRitu::Form_Unload() { return PaletteUnload(nullptr); }

void FormRitu::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // A closed widget may still exist, so the pointer is cleared here and not left to the
    // destructor.
    if (g_palette == this) g_palette = nullptr;
}

void FormRitu::Option1_Click(int index) {
    StepRestoreIfZooming();
    // Choosing the tool that is already active changes nothing, so its picks so far are kept.
    auto choose = [](int code, int style) {
        if (PickState.subCommand != code) ChangeTool(code, style);
    };
    switch (index) {
        case 0: {
            // Starts from the last kind, 5, and looks only at the first five buttons. The style is
            // compared too, since the code alone could match while the pick style does not.
            int code = 5;
            for (int i = 0; i <= 4; ++i)
                if (Options2->value(i)) {
                    code = i;
                    break;
                }
            const int style = StyleOfLine(code);
            if (PickState.subCommand != code || PickState.pickStyle != style) ChangeTool(code, style);
            break;
        }
        case 1: {
            // Same scheme for the hatches: with none of the first three set, the code is 9.
            int code = 9;
            for (int i = 0; i <= 2; ++i)
                if (Options3->value(i)) {
                    code = 6 + i;
                    break;
                }
            choose(code, 2);
            break;
        }
        case 2: choose(10, 2); break;
        case 3: choose(11, 2); break;
        case 4: choose(12, 2); break;
        case 5: choose(13, 0); break;
        case 6: choose(14, 3); break;
        case 7: choose(15, 1); break;
        case 8: choose(16, 0); break;
        case 9: choose(19, 2); break;
        case 10: choose(17, 2); break;
        case 11:
            // Without a chosen symbol the selection window is opened first.
            if (Label3->text().isEmpty()) Label3_Click();
            Croff();
            // Command 50 is run at once through RituClick to prepare the symbol, and placing it is
            // command 18. If RituClick has not switched to 18 itself, the switch is made here with
            // style 5 and the first step.
            PickState.subCommand = 50;
            RituClick();
            if (PickState.subCommand != 18) {
                PickState.subCommand = 18;
                PickState.pickStyle = 5;
                PickState.pickStep = 0;
            }
            break;
        default: break;
    }
    // Comes last so that the message is made with the new tool in place.
    RituMsg();
}

void FormRitu::Option2_Click(int index) {
    const int style = StyleOfLine(index);
    if (index != PickState.subCommand) {
        // The pick restarts only when the style changes: going from line kind 0 to 2 keeps the
        // first point, going from 0 to 3 drops it.
        if (style != PickState.pickStyle) {
            Croff();
            PickState.pickStyle = static_cast<int16_t>(style);
            PickState.pickStep = 0;
        }
        PickState.subCommand = static_cast<int16_t>(index);
    }
    // The tool is already set at this point, so if this runs Option1_Click, it finds the same code
    // and style.
    Options1->setValue(0, true);
}

void FormRitu::Option3_Click(int index) {
    const int code = index + 6;
    // Codes 6 to 9 share pick style 2. The tool is set before the main group is switched, for the
    // same reason as in Option2_Click.
    if (code != PickState.subCommand) ChangeTool(code, 2);
    Options1->setValue(1, true);
}

void FormRitu::Label3_Click() {
    {
        // Option1_Click calls this method when the label is empty; with the signal unblocked,
        // marking button 11 could lead back into it.
        const QSignalBlocker block(Options1);
        Options1->setValue(11, false);
    }
    symbols::ShowFormMuTa(Label3->text());
}

void FormRitu::Text1_GotFocus() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QStringLiteral("間隔サイズ(10～500mm)を入れて下さい。"));
    PromptCache.clear();
}

void FormRitu::Text1_LostFocus() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QString());
    PromptCache.clear();
    // Text that is empty counts as 0. A value outside 10 to 500, such as 5, is replaced by 50 and
    // the focus goes back to the box; the new text also reaches RituValues through textChanged.
    double v = base::Val(Text1->text());
    const bool bad = v < 10 || v > 500;
    if (bad) v = 50;
    Text1->setText(base::Format(v, QStringLiteral("##0")));
    if (bad) Text1->setFocus();
}

bool FormRitu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1) {
        if (event->type() == QEvent::FocusIn) Text1_GotFocus();
        if (event->type() == QEvent::FocusOut) Text1_LostFocus();
    }
    // The event is passed on, so the text box still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

// ---- FormTenk ------------------------------------------------------------------------------

FormTenk::FormTenk(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("展開図新規作成"));
    platform::SizeTwips(this, 1590, 6000);
    Form_Load();
}

// Sets neither the pick state nor the current floor; StartRoomPick does that after showing this
// palette.
void FormTenk::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 10;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        for (QAction* a : {main->Fmenu13, main->Vmenu2, main->Vmenu3})
            if (a) a->setEnabled(true);
    }
    shared::SetBackColor(this, Grey);
}

bool FormTenk::Form_Unload() { return PaletteUnload(nullptr); }

void FormTenk::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) event->ignore();
    else event->accept();
}

// ---- FormRnew -------------------------------------------------------------------------------

FormRnew::FormRnew(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("立面図新規作成"));
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    for (auto*& view : Picture1) {
        view = new platform::CanvasView(this);
        // All four views get the same logical area, so one set of coordinates fits each of them.
        view->canvas().Scale(-568, -369, 1640, 1070);
    }
    Form_Load();
}

void FormRnew::Form_Load() { CloseConfirmed = 0; }

bool FormRnew::Form_Unload() {
    // Asks only while CloseConfirmed is 0; a refusal keeps the window open, because closeEvent
    // then ignores the event.
    if (CloseConfirmed == 0 && !ConfirmClose()) return false;
    return true;
}

void FormRnew::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) event->ignore();
    else event->accept();
}

void FormRnew::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width() / 2, h = height() / 2;
    for (int i = 0; i < 4; ++i) {
        // Lays the views out two by two: i % 2 is the column and i / 2 the row, so view 2 is at
        // the lower left.
        Picture1[i]->setGeometry((i % 2) * w, (i / 2) * h, w, h);
        // The scale is set again after the size has changed, so that the same logical area spans
        // the new size.
        Picture1[i]->canvas().Scale(-568, -369, 1640, 1070);
    }
}

}  // namespace design
