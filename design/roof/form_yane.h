#pragma once
// FormYane: the palette of roof plan input (EditMode 4). It chooses the roof
// tool (sub-command and pick style of PickState), holds the settings every
// pick reads afresh (heights, pitch, eaves width, tile direction, reference,
// one-step roof form) and shows the settings of a picked line.
#include <QtWidgets/QWidget>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class OptionGroup;
}

namespace design {

class FormYane : public QWidget {
    Q_OBJECT

public:
    explicit FormYane(QWidget* parent = nullptr);
    ~FormYane() override;

    // Controls
    std::array<QRadioButton*, 7> Option1{};
    platform::OptionGroup* Options = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    std::array<QLineEdit*, 4> Text1{};  // 桁高, 軒出, 勾配, 棟高
    std::array<QLabel*, 7> Label1{};    // 瓦線, 桁高/棟高/軒先, 軒出, 勾配, mm, mm, 寸
    std::array<QLabel*, 13> Label2{};   // (2)..(7) captions, (8)..(12) units of the display
    std::array<QLabel*, 6> Label3{};    // the shown line: name, H1, H2, pitch, eaves height, eaves width
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr;    // 種類変更
    QFrame *Shape1 = nullptr, *Shape2 = nullptr;

    // Events
    void Form_Load();
    bool Form_Unload();  // false when the palette stays open
    void Option1_Click(int index);
    void Combo2_Click();
    void Command1_Click();
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);
    void RefreshFields();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open palette, or nullptr.
FormYane* YanePalette();

// The roof tool of a palette option (Combo2 gives the reference of option 3)
// and the pick style of a tool.
int YaneOptionTool(int index, int reference);
int YaneToolStyle(int tool);

}  // namespace design
