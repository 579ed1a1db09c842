/*
 * Builds the three small entry dialogs on one shared base class. Each derived constructor makes
 * its labels and Text1 first, then calls build() for the buttons, key filter and tab order, and
 * finally Form_Load() to fill the box and place the window. Text comes in and goes out through the
 * shared DialogValue, which both button handlers overwrite before they close the dialog.
 */
#include "shared/entry_dialogs.h"

#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"
#include "shared/dialog_value.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace shared {
namespace {
const QString kUiFont = QStringLiteral("ＭＳ Ｐゴシック");
}

// With CustomizeWindowHint the window gets only the title bar parts listed here, so leaving out
// the close button hint is what removes the close box.
EntryDialog::EntryDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {}

// Text1 must already exist: its font, key filter, tab order and focus are all set here through the
// pointer.
void EntryDialog::build(const QString& caption, int width, int height, const QString& okText,
                        const QString& cancelText, int okLeft, int okTop, int okWidth,
                        int cancelLeft, int cancelTop, int cancelWidth, const QString& allowed) {
    allowed_ = allowed;
    setWindowTitle(caption);
    setFont(platform::MakeFont(kUiFont, 9));
    setFixedSize(platform::Px(width), platform::Px(height));
    Command1 = platform::MakeButton(this, okText, okLeft, okTop, okWidth, 375);
    Command2 = platform::MakeButton(this, cancelText, cancelLeft, cancelTop, cancelWidth, 375);
    // A focused button is pressed by Enter.
    Command1->setAutoDefault(true);
    Command2->setAutoDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Text1->setFont(platform::MakeFont(kUiFont, 12));
    new platform::KeyFilter(Text1, [this](int k) { return Text1_KeyPress(k); });
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();
}

// The key to let through, or 0 to drop it. With "0123456789" allowed, "5" (53) comes back as 53
// and "a" (97) as 0. Enter is dropped too, but moves the focus to OK, so a second Enter presses
// that button.
int EntryDialog::Text1_KeyPress(int keyAscii) {
    if (keyAscii == 13) {
        Command1->setFocus(Qt::TabFocusReason);
        return 0;
    }
    if (allowed_.isEmpty() || keyAscii == 8) return keyAscii;
    return allowed_.contains(QChar(char16_t(keyAscii))) ? keyAscii : 0;
}

// Needs the fixed size from build(), since centring uses width() and height(): a 300 pixel dialog
// on a 1920 pixel screen starts 810 pixels from its left edge. Without a screen the text is still
// set and the position left alone.
void EntryDialog::Form_Load(int topTwips) {
    Text1->setText(DialogValue);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const int left = area.left() + (area.width() - width()) / 2;
    const int top = topTwips >= 0 ? area.top() + platform::Px(topTwips)
                                  : area.top() + (area.height() - height()) / 2;
    move(left, top);
}

void EntryDialog::Command1_Click() {
    DialogValue = Text1->text();
    done(QDialog::Accepted);
}

// Closes through done() because reject() is overridden to do nothing. An empty box confirmed with
// OK also leaves "", so only the result code tells the two apart.
void EntryDialog::Command2_Click() {
    DialogValue.clear();
    done(QDialog::Rejected);
}

void EntryDialog::reject() {}

FormMojin::FormMojin(QWidget* parent) : EntryDialog(parent) {
    Label1 = platform::MakeLabel(this, QStringLiteral("文字を入力して下さい。"), 240, 120);
    Text1 = platform::MakeTextBox(this, 120, 480, 2535, 375);
    build(QStringLiteral("文字入力"), 2745, 1425, QStringLiteral("Ｏ　　Ｋ"),
          QStringLiteral("中　　止"), 240, 960, 1095, 1560, 960, 975, QString());
    Form_Load();
}

FormSojin::FormSojin(QWidget* parent) : EntryDialog(parent) {
    // Wide enough for the whole title in the title bar, the rows in the
    // middle.
    constexpr int in = 180;
    Label1 = platform::MakeLabel(this, QStringLiteral("寸法"), in + 120, 150);
    Label1->setFont(platform::MakeFont(kUiFont, 11.25));
    // The label was sized before the larger font was set, so it has to be measured again.
    Label1->adjustSize();
    Text1 = platform::MakeTextBox(this, in + 700, 80, 800, 360, 5);
    Label2 = platform::MakeLabel(this, QStringLiteral("mm"), in + 1560, 180);
    Label2->setFont(platform::MakeFont(kUiFont, 9.75));
    Label2->adjustSize();
    // The margin counts on both sides: 2055 + 2 * 180 = 2415 twips.
    build(QStringLiteral("寸法入力"), 2055 + 2 * in, 915, QStringLiteral("Ｏ　Ｋ"), QStringLiteral("中　止"),
          in + 120, 480, 855, in + 1080, 480, 855, QStringLiteral("0123456789"));
    Form_Load();
}

FormSuin::FormSuin(QWidget* parent) : EntryDialog(parent) {
    Label3 = platform::MakeLabel(this, QString(), 120, 120, 3495, 375);
    // Right-aligned against the entry box.
    Label1 = platform::MakeLabel(this, QStringLiteral("寸法"), 240, 720, 1020, 255);
    // The label ends at 240 + 1020 = 1260, 60 twips before the box.
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label1->setFont(platform::MakeFont(kUiFont, 11.25));
    Text1 = platform::MakeTextBox(this, 1320, 600, 855, 360, 6);
    Label2 = platform::MakeLabel(this, QStringLiteral("mm"), 2280, 720, 1320, 255);
    Label2->setFont(platform::MakeFont(kUiFont, 9.75));
    build(QStringLiteral("寸法入力"), 4650, 1020, QStringLiteral("Ｏ　Ｋ"), QStringLiteral("中　止"),
          3720, 120, 855, 3720, 600, 855, QStringLiteral("0123456789-."));
    Form_Load(500);
}

}  // namespace shared
