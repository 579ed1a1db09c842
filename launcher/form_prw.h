#pragma once
// The launcher's environment settings dialog "環境設定".
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace launcher {

// A folder list: the open folder with its parents above and its subfolders
// below; a double-click opens a folder. MouseUp is raised when a mouse button
// is released over the list.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    QString path() const { return path_; }
    // Opens a folder; RunError 76 when it is not an existing folder.
    void setPath(const QString& folder);

signals:
    void MouseUp();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void fill();
    QString path_;
};

class FormPRW : public QDialog {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 5580;
    static constexpr int HeightTwips = 6105;

    explicit FormPRW(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;  // "プロッタ設定"
    QGroupBox* Frame2 = nullptr;  // "データ設定"
    QGroupBox* Frame3 = nullptr;  // "ＣＯＭポート設定"
    QGroupBox* Frame4 = nullptr;  // "画面表示設定"
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QComboBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 5> Label2{};
    std::array<QComboBox*, 5> Combo1{};
    std::array<QLabel*, 5> Label7{};
    std::array<QComboBox*, 5> Combo2{};
    std::array<QCheckBox*, 2> Check1{};  // Check1(1) only
    QPushButton* Command1 = nullptr;      // "設　　　定"
    QPushButton* Command2 = nullptr;      // "取　　　消"
    QPushButton* Command3 = nullptr;      // "関連付け"

    // Sets an element of Combo1 to one of its items and applies its rules,
    // as a choice by the user does.
    void SetCombo1(int index, const QString& value);

    void Form_Load();
    void Combo1_Click(int index);
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Drive1_Change();
    void Dir1_MouseUp();
    void Text4_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void optionClick(QLineEdit* box);
    bool dialogMovesDir_ = false;
};

}  // namespace launcher
