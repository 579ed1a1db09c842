/*
 * Shows message boxes with fixed Japanese button texts, or answers them from a script when one is
 * installed. MsgBox gets its buttons from ButtonsOf, and the position in that list links a clicked
 * button back to its result. With a script active no window opens: the box is recorded and the
 * next queued answer is returned. Scripts form a chain through outer_, with g_script pointing at
 * the innermost, and Beep goes to that script too.
 */
#include "platform/msgbox.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace platform {
namespace {
// Null means real boxes are shown. The pointer does not own the script; the constructor and
// destructor of ScriptedMsgBoxes set and restore it.
ScriptedMsgBoxes* g_script = nullptr;

// Several results share a role, so a role cannot tell which button was clicked. MsgBox compares
// the buttons themselves for that.
QMessageBox::ButtonRole RoleOf(MsgResult r) {
    switch (r) {
    case MsgResult::OK: return QMessageBox::AcceptRole;
    case MsgResult::Yes: return QMessageBox::YesRole;
    case MsgResult::No: return QMessageBox::NoRole;
    case MsgResult::Cancel: return QMessageBox::RejectRole;
    case MsgResult::Abort: return QMessageBox::RejectRole;
    case MsgResult::Retry: return QMessageBox::AcceptRole;
    case MsgResult::Ignore: return QMessageBox::AcceptRole;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The answer the box gives when closed with Esc or the close box: Cancel
// where the set has it, otherwise the button that declines (OK, Abort, No).
MsgResult EscapeAnswer(MsgButtons b) {
    // The answer for each set must also be in the list ButtonsOf gives for it, because MsgBox uses
    // its position there to pick the escape button.
    switch (b) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}
}  // namespace

// The order matters: defaultButton counts along this list from 1.
QList<MsgResult> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    }
    return {MsgResult::OK};
}

QString ButtonText(MsgResult button) {
    switch (button) {
    case MsgResult::OK: return QStringLiteral("OK");
    case MsgResult::Cancel: return QStringLiteral("キャンセル");
    case MsgResult::Abort: return QStringLiteral("中止");
    case MsgResult::Retry: return QStringLiteral("再試行");
    case MsgResult::Ignore: return QStringLiteral("無視");
    case MsgResult::Yes: return QStringLiteral("はい");
    case MsgResult::No: return QStringLiteral("いいえ");
    }
    return {};
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, int defaultButton,
                 const QString& title) {
    const QList<MsgResult> set = ButtonsOf(buttons);
    // An out-of-range number falls back to the first button. For YesNoCancel, 2 means No, while 0
    // or 4 means Yes.
    if (defaultButton < 1 || defaultButton > set.size()) defaultButton = 1;
    const MsgResult deflt = set[defaultButton - 1];
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;

    if (g_script) {
        ShownBox box;
        box.text = text;
        box.title = caption;
        box.buttons = buttons;
        box.icon = icon;
        box.defaultButton = defaultButton;
        ScriptedMsgBoxes* script = g_script;
        // With no answer left the default button is taken and the box is marked unanswered, so a
        // test can notice a box it did not expect.
        if (script->answers_.isEmpty()) {
            box.unanswered = true;
            box.result = deflt;
        } else {
            box.result = script->answers_.takeFirst();
        }
        // Recorded before the callback runs, so onShow_ already finds this box in the list.
        script->shown_.append(box);
        if (script->onShow_) script->onShow_(box);
        return box.result;
    }

    QMessageBox mb(QApplication::activeWindow());
    mb.setWindowTitle(caption);
    mb.setText(text);
    mb.setIcon(QtIcon(icon));
    // Runs parallel to set: made[i] is the button for set[i]. The message box owns the buttons.
    QList<QAbstractButton*> made;
    for (MsgResult r : set) {
        QPushButton* b = mb.addButton(ButtonText(r), RoleOf(r));
        made.append(b);
        if (r == deflt) mb.setDefaultButton(b);
    }
    // Qt cannot work out an escape button for each of these sets by itself, so Esc and the close
    // box are tied to one here.
    mb.setEscapeButton(made[set.indexOf(EscapeAnswer(buttons))]);
    // A box narrower than its title has it cut by the window manager
    // ("外観パ… 規作成"): the box keeps room for the whole title.
    if (auto* grid = qobject_cast<QGridLayout*>(mb.layout()))
        grid->addItem(new QSpacerItem(TitleRoom(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, std::max(1, grid->columnCount()));
    mb.exec();
    // For buttons with custom text the value returned by exec() does not identify the result, so
    // the clicked button is looked up instead. If it is none of ours, the box counts as dismissed.
    const int i = made.indexOf(mb.clickedButton());
    return i >= 0 ? set[i] : EscapeAnswer(buttons);
}

// Gives the least width, in pixels, that MsgBox reserves through a spacer of no height. A title
// 200 pixels wide in the application font gives 200 * 5 / 4 + 100 = 350.
int TitleRoom(const QString& title) {
    const QFontMetrics fm(QApplication::font());
    // The title bar's own font is usually larger and bold; its buttons and
    // margins take about a hundred pixels.
    return fm.horizontalAdvance(title) * 5 / 4 + 100;
}

// Under a script the beep is counted and makes no sound. Only the innermost script counts it, not
// the ones outside it.
void Beep() {
    if (g_script) {
        ++g_script->beeps_;
        return;
    }
    QApplication::beep();
}

ScriptedMsgBoxes::ScriptedMsgBoxes() : outer_(g_script) { g_script = this; }
// Puts back the script that was active before, so nested scripts must be destroyed in the reverse
// order of their creation.
ScriptedMsgBoxes::~ScriptedMsgBoxes() { g_script = outer_; }
// Answers are used in the order they were queued, one for each box.
void ScriptedMsgBoxes::answer(MsgResult r) { answers_.append(r); }

}  // namespace platform
