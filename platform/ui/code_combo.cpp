#include "platform/ui/code_combo.h"

namespace platform {

CodeCombo::CodeCombo(QWidget* parent) : QComboBox(parent) {
    // A person's choice from the list raises Click.
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

void CodeCombo::setListIndex(int index) {
    if (index < -1 || index >= count()) index = -1;
    setCurrentIndex(index);
    emit Click();
}

}  // namespace platform
