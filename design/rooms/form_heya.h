#pragma once
// FormHeya: the palette of room allocation (EditMode 1). Each choice makes one
// room tool current by writing the sub-command and pick style of PickState:
// room kinds 0-19 (box or triangle), stairs 20-25, deletion 26 and room
// numbering 27. It keeps HeyaValues (heya_input.h) current for the input
// procedure.
#include <QtWidgets/QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class OptionGroup;
}

namespace design {

class FormHeya : public QWidget {
    Q_OBJECT

public:
    explicit FormHeya(QWidget* parent = nullptr);
    ~FormHeya() override;

    QGroupBox* Frame1 = nullptr;           // "入力"
    std::array<QRadioButton*, 2> Option2{};  // "対角", "三角"
    QGroupBox* Frame2 = nullptr;           // "室文字"
    std::array<QRadioButton*, 2> Option3{};  // "あり", "なし"
    std::array<QRadioButton*, 4> Option1{};  // "室名設定", "階段設定", "部屋削除", "室番設定"
    platform::OptionGroup* Options1 = nullptr;
    QComboBox* Combo1 = nullptr;  // room kind = tool 0..19
    QComboBox* Combo2 = nullptr;  // "上り", "下り"
    QLineEdit* Text1 = nullptr;   // first step number
    QLabel* Label1 = nullptr;     // "段目"
    QGroupBox* Frame3 = nullptr;  // "階段種類"
    std::array<QRadioButton*, 6> Option4{};
    std::array<QLabel*, 6> Picture{};
    platform::OptionGroup* Options4 = nullptr;
    QLabel* Label3 = nullptr;     // "室番"
    QComboBox* Combo3 = nullptr;  // "なし", "Ａ１" .. "Ｈ９"

    void Form_Load();
    // Returns false when the palette stays open.
    bool Form_Unload();
    void Combo1_Click();
    void Option2_Click();
    void Option1_Click(int index);
    void Option4_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void HeyaToolSet();
    void syncValues();
};

// The open palette, or nullptr.
FormHeya* HeyaPalette();

}  // namespace design
