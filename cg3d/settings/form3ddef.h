#pragma once
// "３Ｄ－ＣＧ設定": the build settings dialog. It shows the build options and
// colours of the tables in memory; 開始 stores them in the project's files and
// asks for a build (CgState 9), 中止 leaves CgState 7.
#include <QtWidgets/QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace cg3d {

class Form3Ddef : public QDialog {
    Q_OBJECT

public:
    explicit Form3Ddef(QWidget* parent = nullptr);
    ~Form3Ddef() override;

    std::array<QCheckBox*, 5> Check1{};  // roofs of floors 1-5
    std::array<QCheckBox*, 5> Check2{};  // walls of floors 1-5
    // Check3..Check17 by number (Check6 "表示位置を保持する").
    std::array<QCheckBox*, 18> Check{};
    std::array<QRadioButton*, 2> Option1{};  // 桁高, 屋根
    std::array<QRadioButton*, 2> Option2{};  // 壁表示, 柱表示
    QSlider *Slider1 = nullptr, *Slider2 = nullptr;
    std::array<QPushButton*, 15> Picture1{};
    std::array<int, 15> boxColor{};  // red + 256 green + 65536 blue
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr;

    void Form_Load();
    // Steps 2-9 of the load: controls from CgOptions and CgColorTable.
    void FillControls();
    // Controls back into CgOptions and CgColorTable.
    void ReadControls();
    void Command1_Click();  // 開始
    void Command2_Click();  // 中止
    void Command3_Click();  // ﾃｸｽﾁｬ設定
    void Command4_Click();  // 設定保存
    void Command5_Click();  // 初期値
    void Picture1_Click(int index);
    void setBoxColor(int index, int color);

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace cg3d
