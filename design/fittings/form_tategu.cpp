/*
 * Shows the fitting palette and keeps TateguValues in step with it, so that the input procedure
 * never has to touch a control. Each row holds one height twice, in 尺 and in mm; leaving an edited
 * box checks it and rewrites both, and only the mm text goes on to TateguValues. Choosing a
 * category writes PickState.subCommand, which also decides which of the two labels the chooser
 * reads and fills. Focus changes and presses on the accessory boxes arrive through eventFilter,
 * the rest through signals. Form_Load runs last in the constructor, because it resets controls
 * that must all exist by then.
 */
#include "design/fittings/form_tategu.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/fittings/tategu_set.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "design/symbols/form_muta.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "shared/ui/ui_helpers.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

FormTategu* g_palette = nullptr;

// The second row of each size frame (twips).
constexpr int SizeRow = 330;

// The palette drawing sits over this band of the palette (twips), a row
// lower than the first frame's first row.
constexpr int DrawingTop = 480, DrawingHeight = 1340;

void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

void Prompt(const QString& text) {
    if (MDIHForm* main = MainForm()) main->SetPrompt(text);
    PromptCache.clear();
}

// The picture of a fitting in its wall opening with the two heights
// dimensioned: shapes and lines at their twip positions on the palette.
class PaletteDrawing : public QWidget {
public:
    explicit PaletteDrawing(QWidget* parent) : QWidget(parent) {
        // The drawing overlaps both size frames, so presses on it have to pass through to what
        // lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        platform::PlaceTwips(this, 0, DrawingTop + SizeRow, 1590, DrawingHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        auto px = [](int tw) { return platform::Px(tw); };
        // Positions are given as on the palette without the extra row. Taking DrawingTop off makes
        // them relative to this widget, which itself stands SizeRow lower, so the whole picture
        // moves down together.
        auto shape = [&](int l, int t, int w, int h, const QColor& fill, bool border) {
            const QRect r(px(l), px(t - DrawingTop), px(w), px(h));
            p.fillRect(r, fill);
            if (border) {
                p.setPen(QPen(Qt::black, 1));
                // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's
                // right and bottom; the adjustment keeps it on the filled area.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        };
        shape(360, 600, 840, 1095, QColor(255, 255, 192), false);  // Shape4 &H00C0FFFF&
        shape(480, 720, 600, 600, QColor(192, 64, 0), true);       // Shape1 &H000040C0&
        shape(520, 760, 240, 520, Qt::white, true);                // Shape2
        shape(800, 760, 240, 525, Qt::white, true);                // Shape3
        struct L {
            int x1, y1, x2, y2, width;
        };
        // The left dimension spans the fitting and its arrow points up to the frame of the fitting
        // size; the right one runs on down to 1680, near the floor line, and its arrow points down
        // to the frame of the inner height.
        static const L dims[] = {
            {240, 720, 440, 720, 1},     {240, 1300, 440, 1300, 1},   {240, 730, 240, 1300, 2},     // Line1-3
            {120, 960, 240, 960, 2},     {120, 480, 120, 960, 2},                                   // Line4-5
            {1280, 720, 1120, 720, 1},   {1320, 1680, 1080, 1680, 1}, {1320, 730, 1320, 1680, 2},   // Line6-8
            {1440, 1200, 1320, 1200, 2}, {1440, 1200, 1440, 1800, 2},                               // Line9-10
            {40, 660, 100, 520, 1},      {200, 660, 100, 520, 1},                                   // Line12-13
            {1520, 1660, 1420, 1800, 1}, {1360, 1660, 1420, 1800, 1},                               // Line14-15
        };
        for (const L& l : dims) {
            p.setPen(QPen(QColor(255, 17, 166), l.width));
            p.drawLine(px(l.x1), px(l.y1 - DrawingTop), px(l.x2), px(l.y2 - DrawingTop));
        }
        p.setPen(QPen(Qt::black, 2));  // Line11, the floor
        p.drawLine(px(360), px(1700 - DrawingTop), px(1200), px(1700 - DrawingTop));
    }
};

QLineEdit* SizeBox(QWidget* parent, int left, int top, int width, const QString& text) {
    QLineEdit* t = platform::MakeTextBox(parent, left, top, width, 270, 4);
    t->setAlignment(Qt::AlignRight);
    t->setText(text);
    return t;
}

}  // namespace

FormTategu* TateguPalette() { return g_palette; }

FormTategu::FormTategu(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("建具設定"));
    // The sizes in 尺 ("16.5") and in mm ("1800") with their units do not
    // fit side by side across the palette: each frame holds them in two
    // rows, and what lies below a frame stands lower by a row.
    platform::SizeTwips(this, 1590, 6700 + 2 * SizeRow);
    setCursor(Qt::ArrowCursor);
    Frame1 = platform::MakeAt<QGroupBox>(this, 0, 0, 1590, 540 + SizeRow);
    Frame1->setTitle(QStringLiteral("建具寸法"));
    Frame2 = platform::MakeAt<QGroupBox>(this, 0, 1800 + SizeRow, 1590, 540 + SizeRow);
    Frame2->setTitle(QStringLiteral("内法寸法（高さ）"));
    QGroupBox* frames[2] = {Frame1, Frame2};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = SizeBox(frames[i], 120, 210, 600, QStringLiteral("5.9"));
        platform::MakeLabel(frames[i], QStringLiteral("尺"), 780, 240);
        Text2[i] = SizeBox(frames[i], 120, 210 + SizeRow, 600, QStringLiteral("1800"));
        platform::MakeLabel(frames[i], QStringLiteral("mm"), 780, 240 + SizeRow);
    }
    Drawing = new PaletteDrawing(this);

    Options1 = new platform::OptionGroup(this);
    static const char* const captions[4] = {"外部建具", "内部建具", "玄関戸・勝手口", "玄関袖"};
    static const int tops[4] = {2400, 4680, 5280, 5880}, heights[4] = {330, 225, 180, 255};
    for (int i = 0; i < 4; ++i) {
        // Both size frames stand above the options, hence two extra rows: the first option moves
        // from 2400 to 3060, just under Frame2, which ends at 3000. The minimum of 240 lifts the
        // heights 225 and 180 and leaves 330 and 255.
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, tops[i] + 2 * SizeRow, 1590, std::max(heights[i], 240));
        Option1[i]->setText(QString::fromUtf8(captions[i]));
        Options1->add(i, Option1[i]);
    }
    Frame3 = platform::MakeAt<QGroupBox>(this, 120, 2760 + 2 * SizeRow, 1455, 1800);
    Frame3->setTitle(QStringLiteral("付属品"));
    static const char* const accessories[7] = {"網戸", "面格子", "手摺り", "左雨戸", "右雨戸", "連結雨戸", "ｼｬｯﾀｰ雨戸"};
    for (int k = 0; k < 7; ++k) {
        Check1[k] = platform::MakeAt<QCheckBox>(Frame3, 120, 210 + 210 * k, 1170, 225);
        Check1[k]->setText(QString::fromUtf8(accessories[k]));
        // The filter sees the press while the box still has its old state; toggled comes after the
        // change, when the new state can be copied.
        Check1[k]->installEventFilter(this);
        connect(Check1[k], &QCheckBox::toggled, this, [this] { syncValues(); });
    }
    for (int j = 0; j < 2; ++j) {
        Label5[j] = platform::MakeAt<platform::ClickLabel>(this, 240, (j == 0 ? 4920 : 5520) + 2 * SizeRow, 1215, 255);
        connect(Label5[j], &platform::ClickLabel::Click, this, [this, j] { Label5_Click(j); });
    }
    Command1 = platform::MakeButton(this, QStringLiteral("設定リスト"), 120, 6240 + 2 * SizeRow, 1335, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Options1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });

    for (int i = 0; i < 2; ++i) {
        Text1[i]->installEventFilter(this);
        Text2[i]->installEventFilter(this);
        // Runs at each change of the text, so TateguValues follows the typing and does not wait
        // for the box to lose the focus.
        connect(Text2[i], &QLineEdit::textChanged, this, [this] { syncValues(); });
        // Return (13) moves on to the mm box of the same row. Digits, backspace (8) and the
        // decimal point pass; for other keys the result is 0.
        new platform::KeyFilter(Text1[i], [this, i](int key) {
            if (key == 13) {
                Text2[i]->setFocus();
                return 0;
            }
            return (key >= '0' && key <= '9') || key == 8 || key == '.' ? key : 0;
        });
        // Millimetres are whole, so no decimal point passes. Return goes to the 尺 box of the other
        // row, which makes it cycle through all four boxes.
        new platform::KeyFilter(Text2[i], [this, i](int key) {
            if (key == 13) {
                Text1[i == 0 ? 1 : 0]->setFocus();
                return 0;
            }
            return (key >= '0' && key <= '9') || key == 8 ? key : 0;
        });
    }
    // Set only now, when every control exists: code that gets the palette through TateguPalette
    // goes straight to Label5 and Options1.
    g_palette = this;
    Form_Load();
}

FormTategu::~FormTategu() {
    // A newer palette may have taken the pointer over already; only the palette it still names may
    // clear it.
    if (g_palette == this) g_palette = nullptr;
    TateguValues = {};
}

// Copies the whole state each time, so callers need not know what changed. The 尺 texts are left
// out, since the input works in mm.
void FormTategu::syncValues() {
    for (int i = 0; i < 2; ++i) {
        TateguValues.mm[i] = Text2[i]->text();
        TateguValues.labels[i] = Label5[i]->text();
    }
    for (int k = 0; k < 7; ++k) TateguValues.checks[k] = Check1[k]->isChecked() ? 1 : 0;
}

void FormTategu::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 3;
    PaletteLoadMenus(&MDIHForm::Fmenu22);
    const QColor grey(222, 222, 222), green(206, 255, 206), blue(206, 206, 255);
    shared::SetBackColor(this, grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, grey);
    shared::SetBackColor(Frame1, green);
    shared::SetBackColor(Frame2, green);
    shared::SetBackColor(Frame3, blue);
    for (QCheckBox* c : Check1) shared::SetBackColor(c, blue);
    Drawing->raise();
    if (CrossHairShown) Croff();
    PickState.subCommand = 0;
    PickState.pickStyle = 0;
    PickState.pickStep = 0;
    {
        // Option1_Click must not run during the reset; the sub-command for option 0 has been set
        // directly above.
        const QSignalBlocker b(Options1);
        Options1->setValue(0, true);
    }
    // Every box is enabled again as well as cleared, because Check1_MouseDown may have disabled
    // some. Blocked signals keep syncValues from running on a half-reset palette.
    for (QCheckBox* c : Check1) {
        const QSignalBlocker b(c);
        c->setChecked(false);
        c->setEnabled(true);
    }
    for (int i = 0; i < 2; ++i) {
        showSize(i, QStringLiteral("5.9"), QStringLiteral("1800"));
        Label5[i]->setText(QString());
    }
    // The palette opens with the category in focus, not a size box: a box
    // that had the focus only by being first would rewrite its millimetres
    // from the rounded 尺 value when the first click on the plan takes it away.
    Option1[0]->setFocus();
    // Needed here because the boxes were cleared with their signals blocked and the labels have no
    // signal tied to syncValues.
    syncValues();
}

bool FormTategu::Form_Unload() {
    return PaletteUnload(&MDIHForm::Fmenu22);
}

void FormTategu::closeEvent(QCloseEvent* event) {
    if (Form_Unload()) event->accept();
    else event->ignore();
}

void FormTategu::Option1_Click(int index) {
    StepRestoreIfZooming();
    // Only a real change of category clears the pick in progress. A sub-command below 0 counts as
    // external, so choosing option 0 then changes nothing.
    auto setCategory = [](int sub) {
        const bool same = sub == 0 ? PickState.subCommand <= 0 : PickState.subCommand == sub;
        if (same) return;
        Croff();
        PickState.pickStep = 0;
        PickState.pickStyle = 0;
        PickState.subCommand = static_cast<int16_t>(sub);
    };
    setCategory(index);
    // These two categories need a registered fitting, so the chooser opens by itself as long as
    // none is shown. Options 1 and 2 belong to labels 0 and 1.
    if ((index == 1 || index == 2) && Label5[index - 1]->text().isEmpty()) Label5_Click(index - 1);
    TateguMsg();
}

void FormTategu::Label5_Click(int index) {
    StepRestoreIfZooming();
    // Must come before the chooser opens, since its callbacks pick the label to read and fill by
    // this value. It also means that when the chooser switches the option on, Option1_Click finds
    // the category unchanged and keeps the pick state.
    PickState.subCommand = static_cast<int16_t>(index + 1);
    symbols::ShowFormMuTa(Label5[index]->text());
    syncValues();
}

// Runs before the box toggles, so an unticked box is about to be ticked. Ticking disables the
// boxes listed for it and unticking enables them: 左雨戸 (3) acts on 1, 4, 5 and 6 and leaves 網戸 and
// 手摺り alone. The other boxes' ticks are not changed.
void FormTategu::Check1_MouseDown(int index) {
    const bool ticking = !Check1[index]->isChecked();
    static const std::array<std::vector<int>, 7> others = {{
        {}, {2, 3, 4, 5, 6}, {1}, {1, 4, 5, 6}, {1, 3, 5, 6}, {1, 3, 4, 6}, {1, 3, 4, 5},
    }};
    for (int k : others[index]) Check1[k]->setEnabled(!ticking);
}

void FormTategu::Text1_GotFocus(int) { Prompt(QStringLiteral("寸法(1.0～16.5尺)を入れて下さい。")); }

void FormTategu::Text2_GotFocus(int) { Prompt(QStringLiteral("寸法(300～5000mm)を入れて下さい。")); }

void FormTategu::showSize(int i, const QString& shaku, const QString& mm) {
    Text1[i]->setText(shaku);
    Text2[i]->setText(mm);
    shownShaku_[size_t(i)] = shaku;
    shownMm_[size_t(i)] = mm;
}

// A box is read back only when its text is not what the palette last put
// there: the focus passing through a box (Tab, Return, a click on the plan)
// leaves both of its row as they are.
void FormTategu::Text1_LostFocus(int i) {
    if (Text1[i]->text() == shownShaku_[size_t(i)]) {
        syncValues();
        return;
    }
    // One 尺 counts as 303 mm, so 6 becomes "6.0" and "1818". A value outside 1 to 16.5 becomes
    // 5.9, which gives 1788 mm, and the box takes the focus back. The handlers do not run again
    // for that setFocus, because eventFilter holds validating_ meanwhile.
    double v = base::Val(Text1[i]->text());
    if (v < 1 || v > 16.5) {
        v = 5.9;
        Text1[i]->setFocus();
        platform::Beep();
    }
    showSize(i, base::Format(v, QStringLiteral("#0.0")), base::Format(303 * v, QStringLiteral("####")));
    // Raises the inner height to the fitting height when the latter is larger: 7.0 above 5.9 sets
    // the second row to 7.0 and 2121. An edit of the second row leaves the first as it is.
    if (i == 0 && v > base::Val(Text1[1]->text()))
        showSize(1, base::Format(v, QStringLiteral("#0.0")), base::Format(303 * v, QStringLiteral("####")));
    syncValues();
}

void FormTategu::Text2_LostFocus(int i) {
    if (Text2[i]->text() == shownMm_[size_t(i)]) {
        syncValues();
        return;
    }
    // Here the millimetres stay as typed and only the 尺 value is rounded: 2000 shows as 6.6,
    // though 6.6 * 303 would give 2000 only after rounding. The limits agree with those in 尺, as
    // 300 / 303 shows as 1.0 and 5000 / 303 as 16.5.
    double v = base::Val(Text2[i]->text());
    if (v < 300 || v > 5000) {
        v = 1800;
        Text2[i]->setFocus();
        platform::Beep();
    }
    showSize(i, base::Format(v / 303, QStringLiteral("#0.0")), base::Format(v, QStringLiteral("####0")));
    // Compared in mm, so a difference too small for the 尺 boxes still counts: 1800 against 1790
    // raises the second row, though both show 5.9.
    if (i == 0 && v > base::Val(Text2[1]->text()))
        showSize(1, base::Format(v / 303, QStringLiteral("#0.0")), base::Format(v, QStringLiteral("####0")));
    syncValues();
}

void FormTategu::Command1_Click() {
    const QString list = QStringLiteral("FormHirosu");
    if (!HasWindow(list)) return;
    QWidget* w = LoadWindow(list);
    if (auto* d = qobject_cast<QDialog*>(w)) {
        // A modal list is a window of its own, not a child of the MDI area.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(d->parentWidget())) {
            // The dialog has to leave the MDI frame before the frame is deleted, or it would be
            // destroyed with it as its child. setParent with the dialog flags then makes it a
            // window of its own, and deleteLater puts off the frame's end until control is back in
            // the event loop.
            sub->setWidget(nullptr);
            d->setParent(window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            sub->deleteLater();
        }
        platform::ShowModal(*d);
        UnloadWindow(list);
    } else if (w) {
        w->show();
    }
}

// Only watches: every event goes on to the base class, so the boxes still toggle and edit as
// usual. A press on a disabled accessory box is ignored.
bool FormTategu::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 7; ++k)
        if (watched == Check1[k] && event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Check1[k]->isEnabled())
            Check1_MouseDown(k);
    const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
    if ((in || out) && !validating_) {
        for (int i = 0; i < 2; ++i) {
            if (watched != Text1[i] && watched != Text2[i]) continue;
            // A handler may call setFocus, which sends further focus events through this filter at
            // once. While the guard holds, those are passed over, so a rejected value is not
            // checked a second time.
            platform::ReentryGuard g(validating_);
            const bool shaku = watched == Text1[i];
            if (in) shaku ? Text1_GotFocus(i) : Text2_GotFocus(i);
            else shaku ? Text1_LostFocus(i) : Text2_LostFocus(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace design
