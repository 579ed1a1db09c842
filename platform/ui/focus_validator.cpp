#include "platform/ui/focus_validator.h"

#include "platform/msgbox.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QLineEdit>

namespace platform {

FocusValidator::FocusValidator(QLineEdit* box, std::function<bool(const QString&)> check)
    : QObject(box), box_(box), check_(std::move(check)), old_(box->text()) {
    box->installEventFilter(this);
}

bool FocusValidator::validate() {
    if (checking_) return true;
    checking_ = true;
    const bool ok = !check_ || check_(box_->text());
    checking_ = false;
    if (ok) {
        old_ = box_->text();
        return true;
    }
    Beep();
    box_->setText(old_);
    QPointer<QLineEdit> box = box_;
    box_->setFocus(Qt::OtherFocusReason);
    // The focus is moving on when the event arrives: put it back afterwards too.
    QTimer::singleShot(0, box_, [box] {
        if (box) box->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

bool FocusValidator::eventFilter(QObject* watched, QEvent* e) {
    if (watched == box_) {
        if (e->type() == QEvent::FocusIn) {
            old_ = box_->text();
        } else if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // A box or window coming up is not the user leaving the field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                validate();
        }
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace platform
