#pragma once
// A combo box whose index set by code raises Click, as a person's choice does.
#include <QtWidgets/QComboBox>

namespace platform {

class CodeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CodeCombo(QWidget* parent = nullptr);

    // ListIndex = index (-1 clears the choice); raises Click every time,
    // also when the index does not change.
    void setListIndex(int index);
    int listIndex() const { return currentIndex(); }

signals:
    void Click();
};

}  // namespace platform
