#pragma once
// FormTnew ("鳥瞰･内観新規作成"): the palette of a new bird's-eye view
// (EditMode 8) and of a new interior perspective (EditMode 9). Its controls
// set the step word and call the step routine of the mode: TyoDsp for the
// bird's-eye view, the interior routine otherwise.
#include <QtWidgets/QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace design {

class FormTnew : public QWidget {
    Q_OBJECT
public:
    explicit FormTnew(QWidget* parent = nullptr);
    std::array<QPushButton*, 2> Command1{};    // "隠線消去", "修正作業へ"
    std::array<QRadioButton*, 4> Option1{};    // eye point, furniture box, registered, delete
    std::array<QLabel*, 3> Label2{};           // "上端高", "下端高", "mm"
    QLineEdit* Text1 = nullptr;                // top height of a furniture box (mm)
    QLineEdit* Text2 = nullptr;                // bottom height (mm)
    QLabel* Label3 = nullptr;                  // the chosen registered symbol
    QLabel* Label4 = nullptr;                  // "mm"
    QLabel* Label5 = nullptr;                  // its rotation
    QLabel* Label6 = nullptr;                  // "度"
    std::array<QGroupBox*, 2> Frame1{};        // "倍率", "視点高"
    std::array<QSlider*, 2> Slider1{};

    void Form_Load();
    bool Form_Unload();
    void Command1_Click(int index);
    void Slider1_MouseUp(int index);
    void Option1_Click(int index);
    void Label3_Click();
    // Sets every tool option to not chosen (no click raised).
    void ClearOptions();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

FormTnew* TnewPalette();

}  // namespace design
