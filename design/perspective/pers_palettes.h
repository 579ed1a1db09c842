#pragma once
// The two palettes of the perspectives: FormGnew ("外観パース新規作成"), the
// view sliders and steps of a new exterior perspective, and FormPsaku, the
// tools of the perspective editor.
#include <QtWidgets/QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace design {

class FormGnew : public QWidget {
    Q_OBJECT
public:
    explicit FormGnew(QWidget* parent = nullptr);
    std::array<QPushButton*, 2> Command1{};  // "隠線消去", "修正作業へ"
    std::array<QGroupBox*, 4> Frame1{};      // "表示角", "倍率", "視点高", "距離"
    std::array<QSlider*, 4> Slider1{};

    void Form_Load();
    bool Form_Unload();
    void Command1_Click(int index);
    void Slider1_MouseUp(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class FormPsaku : public QWidget {
    Q_OBJECT
public:
    explicit FormPsaku(QWidget* parent = nullptr);
    std::array<QRadioButton*, 6> Option1{};
    QLabel* Label1 = nullptr;  // the chosen symbol
    QLabel* Label2 = nullptr;  // "画像サイズ"
    QPushButton* Command1 = nullptr;  // "ペイント"
    QComboBox* Combo1 = nullptr;      // picture size

    void Form_Load();
    bool Form_Unload();
    void Option1_Click(int index);
    void Label1_Click();
    void Command1_Click();
    // Selects an option as a click of the user does.
    void SelectOption(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

FormGnew* GnewPalette();
FormPsaku* PsakuPalette();

}  // namespace design
