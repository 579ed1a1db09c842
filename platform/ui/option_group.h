#pragma once
// A group of option buttons that can be all clear. Setting an option by code
// raises Click only when it was not already set; a person's click on an
// unset option sets it and raises Click, on the set one does nothing.
#include <QtCore/QMap>
#include <QtCore/QObject>

class QRadioButton;

namespace platform {

class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr);

    // Adds an option under an index (the group takes no ownership).
    void add(int index, QRadioButton* button);
    QRadioButton* button(int index) const { return buttons_.value(index, nullptr); }

    // Option(index).Value = on. Setting an unset option clears the others and
    // raises Click(index); clearing one raises nothing.
    void setValue(int index, bool on);
    bool value(int index) const;
    // The set option, -1 when all are clear.
    int selected() const;
    // Clears every option without raising Click.
    void clearAll();

signals:
    void Click(int index);

private:
    void userClicked(int index);
    QMap<int, QRadioButton*> buttons_;
};

}  // namespace platform
