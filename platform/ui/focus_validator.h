#pragma once
// Lost-focus validation of a text box: when the box loses the focus to
// another control, check() decides on its text; a refused text is answered
// with a beep, the old value back in the box and the focus back in it. The
// old value is the text when the box got the focus (or the last one accepted).
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QLineEdit;

namespace platform {

class FocusValidator : public QObject {
    Q_OBJECT
public:
    // check returns true to accept (and commit) the text. Owned by the box.
    FocusValidator(QLineEdit* box, std::function<bool(const QString&)> check);

    // Runs the check on the box's text now, as losing the focus does.
    bool validate();
    QString oldValue() const { return old_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* box_;
    std::function<bool(const QString&)> check_;
    QString old_;
    bool checking_ = false;
};

}  // namespace platform
