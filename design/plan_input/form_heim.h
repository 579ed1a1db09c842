#pragma once
// FormHeim: the palette of plan input (EditMode 0). Each choice makes one
// plan tool current by writing the sub-command and pick style of PickState;
// the palette also holds the column sizes and the floor-area tool.
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class ClickLabel;
class OptionGroup;
}  // namespace platform

namespace design {

class FormHeim : public QWidget {
    Q_OBJECT

public:
    explicit FormHeim(QWidget* parent = nullptr);
    ~FormHeim() override;

    // Controls
    std::array<QRadioButton*, 9> Option1{};
    platform::OptionGroup* Options = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr, *Combo5 = nullptr;
    std::array<QLabel*, 2> Label4{};     // size captions "縦" / "横"
    std::array<QLineEdit*, 2> Text1{};   // column sizes, mm
    std::array<QLabel*, 2> Label5{};     // "mm"
    platform::ClickLabel* Label6 = nullptr;  // chosen registered symbol
    QLabel* Label7 = nullptr;                // its rotation
    QLabel* Label8 = nullptr;                // "度回転"

    // Events
    void Form_Load();
    // Returns false when the palette stays open.
    bool Form_Unload();
    void Combo_Click(int group);  // Combo1..Combo5 = groups 0..4
    void Option1_Click(int index);
    void Label6_Click();
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGroup(int group);
    void columnControls(int tool);
    QComboBox* combo(int group) const;
};

// The open palette, or nullptr.
FormHeim* HeimPalette();
// Text of the palette's size box Text1(index); "" without a palette.
QString HeimColumnSizeText(int index);

// The chooser of registered symbols (it belongs to the symbol library): fills
// the palette's Label6 with the symbol and Label7 with its rotation.
void SetHeimSymbolChooser(std::function<void(FormHeim&)> chooser);

// Tool code and pick style of a list entry of a palette group (0..4).
int HeimGroupTool(int group, int listIndex);
int HeimToolStyle(int tool);

}  // namespace design
