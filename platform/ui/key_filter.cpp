/*
 * Turns each key press on the target into a character code, asks the handler about it, then
 * passes, swallows or replaces the key. A replacement goes to the same widget as a new event and
 * so meets this filter again, where resending_ lets it by without asking the handler twice.
 */
#include "platform/ui/key_filter.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

namespace platform {

int KeyAsciiOf(int qtKey, const QString& text) {
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return 0;
    default: break;
    }
    if (text.isEmpty()) return 0;
    const QChar c = text.at(0);
    if (c.unicode() < 32 || c.unicode() == 127) return 0;
    return c.unicode();
}

KeyFilter::KeyFilter(QWidget* target, Handler handler)
    : QObject(target), target_(target), handler_(std::move(handler)) {
    target->installEventFilter(this);
}

KeyFilter* KeyFilter::AllowOnly(QWidget* target, const QString& allowed) {
    return new KeyFilter(target, [allowed](int k) {
        if (k == 8 || k == 13) return k;
        return allowed.contains(QChar(char16_t(k))) ? k : 0;
    });
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* e) {
    if (watched != target_ || e->type() != QEvent::KeyPress || resending_ || !handler_)
        return QObject::eventFilter(watched, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    // Shortcuts such as Ctrl+C reach the box without the handler being asked.
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int code = KeyAsciiOf(ke->key(), ke->text());
    if (code == 0) return false;
    const int answer = handler_(code);
    if (answer == code) return false;
    if (answer == 0) return true;
    // Another character: type it in place of the key.
    const QString text{QChar(char16_t(answer))};
    // Qt's key codes for letters are those of the capitals: answer 97 ('a') is sent as key 65 with
    // text "a". From 128 up the key stays unknown and only the text carries the character.
    int key = Qt::Key_unknown;
    if (answer == 8) key = Qt::Key_Backspace;
    else if (answer == 13) key = Qt::Key_Return;
    else if (answer < 128) key = QChar(char16_t(answer)).toUpper().unicode();
    QKeyEvent replacement(QEvent::KeyPress, key, Qt::NoModifier, text);
    resending_ = true;
    QCoreApplication::sendEvent(target_, &replacement);
    resending_ = false;
    return true;
}

}  // namespace platform
