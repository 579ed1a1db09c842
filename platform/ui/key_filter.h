#pragma once
// Key filters for text boxes. The handler sees each typed character as its
// character code (8 for backspace, 13 for Enter, 27 for Esc) before the box
// does, and answers 0 to drop the key, the same code to let it through, or
// another code to type that character instead. Keys without a character
// (arrows, Delete, function keys) and Ctrl/Alt combinations always pass.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QWidget;

namespace platform {

class KeyFilter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(int keyAscii)>;
    // Installs itself on target and is owned by it.
    KeyFilter(QWidget* target, Handler handler);

    // A filter taking only the characters of allowed (e.g. "0123456789",
    // "0123456789-."), backspace and Enter; other characters are dropped.
    static KeyFilter* AllowOnly(QWidget* target, const QString& allowed);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* target_;
    Handler handler_;
    bool resending_ = false;
};

// The character code a key press gives (0 when it types no character).
int KeyAsciiOf(int qtKey, const QString& text);

}  // namespace platform
