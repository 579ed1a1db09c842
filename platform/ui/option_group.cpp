/*
 * Keeps at most one radio button set, by hand instead of through Qt's exclusivity. Clicks come in
 * through userClicked and code through setValue; both clear the other buttons before they emit
 * Click, so a slot already sees the new selection.
 */
#include "platform/ui/option_group.h"

#include <QtWidgets/QRadioButton>

namespace platform {

OptionGroup::OptionGroup(QObject* parent) : QObject(parent) {}

void OptionGroup::add(int index, QRadioButton* b) {
    buttons_[index] = b;
    // Qt's automatic exclusivity would not let the last set button be cleared, which
    // setValue(index, false) and clearAll need.
    b->setAutoExclusive(false);
    connect(b, &QAbstractButton::clicked, this, [this, index] { userClicked(index); });
}

void OptionGroup::userClicked(int index) {
    QRadioButton* b = buttons_.value(index);
    if (!b) return;
    // A non-exclusive radio button toggles on a click; a click on the set
    // option must leave it set and raise nothing.
    if (!b->isChecked()) {
        b->setChecked(true);
        return;
    }
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        if (it.key() != index) it.value()->setChecked(false);
    emit Click(index);
}

void OptionGroup::setValue(int index, bool on) {
    QRadioButton* b = buttons_.value(index);
    if (!b) return;
    if (!on) {
        b->setChecked(false);
        return;
    }
    if (b->isChecked()) return;
    // setChecked does not emit clicked, so userClicked is not entered from here and Click is
    // raised once.
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setChecked(it.key() == index);
    emit Click(index);
}

bool OptionGroup::value(int index) const {
    QRadioButton* b = buttons_.value(index);
    return b && b->isChecked();
}

int OptionGroup::selected() const {
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        if (it.value()->isChecked()) return it.key();
    return -1;
}

void OptionGroup::clearAll() {
    for (QRadioButton* b : buttons_) b->setChecked(false);
}

}  // namespace platform
