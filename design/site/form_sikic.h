#pragma once
// FormSikic: the palette of the site plan (EditMode 11). Its options choose
// the picking tools (boundary, site dimensions by the list's choice, north
// mark); its buttons run the one-shot tools at once; its frame shows the site
// area, and a click on the area box asks for the entered site area.
#include <QtWidgets/QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class OptionGroup;
}

namespace design {

class FormSikic : public QWidget {
    Q_OBJECT

public:
    explicit FormSikic(QWidget* parent = nullptr);
    ~FormSikic() override;

    std::array<QRadioButton*, 3> Option1{};
    platform::OptionGroup* Options = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QPushButton*, 8> Command1{};
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;  // the area
    QLabel* Label2 = nullptr;  // "㎡"

    void Form_Load();
    bool Form_Unload();  // false when the palette stays open
    void Option1_Click(int index);
    void Combo1_Click();
    void Command1_Click(int index);
    void Label1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open palette, or nullptr.
FormSikic* SikicPalette();

}  // namespace design
