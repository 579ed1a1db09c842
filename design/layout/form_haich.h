#pragma once
// FormHaich: the palette of the layout plan (EditMode 12). Its options choose
// the tool of the next canvas clicks (decorative lines of the kind chosen in
// "種類", hatching of the chosen pattern and spacing, text, dimensions,
// deletes and the cut-out); HaiMsg writes the step prompt of the tool.
#include <QtWidgets/QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class OptionGroup;
}

namespace design {

class FormHaich : public QWidget {
    Q_OBJECT

public:
    explicit FormHaich(QWidget* parent = nullptr);
    ~FormHaich() override;

    std::array<QRadioButton*, 8> Option1{};
    std::array<QRadioButton*, 6> Option2{};
    std::array<QRadioButton*, 4> Option3{};
    platform::OptionGroup* Options1 = nullptr;
    platform::OptionGroup* Options2 = nullptr;
    platform::OptionGroup* Options3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;

    void Form_Load();
    bool Form_Unload();  // false when the palette stays open
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Text1_GotFocus();
    void Text1_LostFocus();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open palette, or nullptr.
FormHaich* HaichPalette();

// The step prompt of the layout tools for a sub-command and pick step.
QString HaiPromptText(int subCommand, int pickStep);
// Writes the step prompt of the current tool into the main window.
void HaiMsg();
// The click procedure of EditMode 12.
void HaiClick();
// Puts the layout plan into the program (window, start, click, redraw and
// prompt hooks). Called once at start.
void RegisterLayoutPlan();

}  // namespace design
