#pragma once
// 基本設定: a project's code and data folder, and the basic building data
// (module, structure, floors, wall thickness, foundation and eaves heights).
// Each field writes its value into the shared state when it loses the focus;
// 決定 takes the code, the folder and the structure and closes.
#include <QtWidgets/QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class CodeCombo;
class FocusValidator;
}  // namespace platform

namespace shared {
class DirList;
}  // namespace shared

namespace design {

using shared::DirList;

class FormKihon : public QDialog {
    Q_OBJECT
public:
    explicit FormKihon(QWidget* parent = nullptr);

    // Controls, named as in the window's design.
    QPushButton* Drive1 = nullptr;  // chooses the folder (in place of a drive list)
    DirList* Dir1 = nullptr;
    QLineEdit* Text6 = nullptr;     // data folder
    QLineEdit* Text1 = nullptr;     // project code
    QLineEdit* Text2 = nullptr;     // module
    platform::CodeCombo* Combo2 = nullptr;  // structure
    platform::CodeCombo* Combo1 = nullptr;  // number of floors
    QLineEdit* Text3 = nullptr;     // wall thickness
    QLineEdit* Text4 = nullptr;     // foundation height
    QGroupBox* Frame1 = nullptr;    // eaves heights
    std::array<QLineEdit*, 5> Text5{};
    std::array<QLabel*, 10> Label2{};  // (0)..(4) "１階".."５階", (5)..(9) "mm"
    std::array<QLabel*, 10> Label1{};  // the other captions
    QPushButton* Command1 = nullptr;   // 決定
    QPushButton* Command2 = nullptr;   // 中止

    // Event handlers.
    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void Command2_Click();
    void Text1_LostFocus();
    // The numeric fields' lost-focus checks; false when the entry was refused
    // (beep, old value back, focus back in the field).
    bool Text2_LostFocus();
    bool Text3_LostFocus();
    bool Text4_LostFocus();
    bool Text5_LostFocus(int index);
    void Combo1_LostFocus();
    void Drive1_Change(const QString& folder);
    void Dir1_MouseUp();

    // Code field typing: the character code to type (0 drops the key).
    static int CodeKeyAscii(int keyAscii);
    // Code field leaving: the text rebuilt (cut to 6, capitals, strange characters dropped).
    static QString RebuildCode(const QString& text);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEaves();
    void enableFloors(int floors);
    void closeWindow(int result);

    platform::FocusValidator* valid2_ = nullptr;
    platform::FocusValidator* valid3_ = nullptr;
    platform::FocusValidator* valid4_ = nullptr;
    std::array<platform::FocusValidator*, 5> valid5_{};
    int shownFloors_ = 0;  // the floor count the list showed at opening
};

}  // namespace design
