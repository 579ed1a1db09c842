#pragma once
// "テクスチャ設定": the texture settings dialog. Eight pages of rows (path
// box, 参照, preview, 使用する/使用しない) over TextureTable. Rows fed by a
// list write each change of their path box into the table at once; entries
// 0-12 and the use flags are taken only by 設定登録, which also writes the
// default texture file.
#include <QtWidgets/QDialog>

#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;

namespace platform {
class CanvasView;
}

namespace cg3d {

class FormTXset : public QDialog {
    Q_OBJECT

public:
    explicit FormTXset(QWidget* parent = nullptr);
    ~FormTXset() override;

    QTabBar* TabStrip1 = nullptr;
    std::array<QWidget*, 8> Picture1{};
    std::array<QLineEdit*, 20> Text1{};
    std::array<QPushButton*, 20> Command1{};
    std::array<QLabel*, 20> LEAD1{};
    std::array<QRadioButton*, 36> Option1{};
    std::array<QComboBox*, 5> Combo1{};
    std::array<platform::CanvasView*, 2> Picture2{};
    std::array<QLabel*, 3> Label1{};
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

    void Form_Load();
    void TabStrip1_Click();
    void Combo1_Click(int x);
    void Text1_Change(int i);
    void Command1_Click(int i);  // 参照
    void Command2_Click();       // 設定登録
    void Command3_Click();       // 中止
    void Command4_Click();       // 標準設定に戻す

    // Selects a list position as a person would: the list handling runs when
    // the position changes (an empty list or a position past its end selects
    // nothing and runs nothing).
    void selectList(int x, int position);
    // Sets a path box; the same text again changes nothing.
    void setPath(int i, const QString& text);
    // Draws the outline of fitting n into Picture2(j).
    void drawOutline(int j, int n);

private:
    void buildControls();
    QLabel* preview(int i) const;
    std::array<QButtonGroup*, 18> pairs_{};
};

}  // namespace cg3d
