#pragma once
// 環境設定: edits the environment settings file (folders, plotter and serial
// line, module of new projects, keeping the main window's place). Not modal,
// one at a time; nothing is written until 設定.
#include <QtWidgets/QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class CodeCombo;
class FocusValidator;
class OptionGroup;
}  // namespace platform

namespace shared {
class DirList;
}  // namespace shared

namespace design {

using shared::DirList;

class FormPRset : public QDialog {
    Q_OBJECT
public:
    explicit FormPRset(QWidget* parent = nullptr);

    // Shows the one dialog (creating it when none is open) without making it modal.
    static FormPRset* ShowModeless(QWidget* parent = nullptr);
    // The open dialog, or nullptr.
    static FormPRset* Current();

    // Called when the dialog closes while the layout window is open for
    // output (EditMode 90 to 95), with EditMode: the layout window re-reads
    // its plotter settings from the file and prepares its sheet again.
    static void SetLayoutSettingsHook(std::function<void(int editMode)> hook);

    // Controls, named as in the window's design.
    QGroupBox* Frame1 = nullptr;  // データ設定
    QGroupBox* Frame2 = nullptr;  // プロッタ設定
    QGroupBox* Frame3 = nullptr;  // ＣＯＭポート設定
    QGroupBox* Frame4 = nullptr;  // 画面表示設定
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    platform::OptionGroup* Options = nullptr;  // Option1..3 under the indexes 1..3
    QLineEdit* Text1 = nullptr;  // data folder
    QLineEdit* Text2 = nullptr;  // DXF/SXF folder
    QLineEdit* Text3 = nullptr;  // BMP folder
    QLineEdit* Text4 = nullptr;  // module of new projects
    QPushButton* Drive1 = nullptr;  // chooses a folder for the lists (in place of a drive list)
    DirList* Dir1 = nullptr;
    std::array<platform::CodeCombo*, 5> Combo1{};  // port, command set, origin, step, paper
    std::array<platform::CodeCombo*, 5> Combo2{};  // rate, data bits, parity, stop bits, flow
    std::array<QLabel*, 5> Label2{};               // captions of Combo1
    std::array<QLabel*, 5> Label3{};               // captions of Combo2
    std::array<QLabel*, 2> Label1{};               // captions of Text4
    std::array<QCheckBox*, 2> Check1{};            // (1) keep the window's place and size
    QPushButton* Command1 = nullptr;  // 設定
    QPushButton* Command2 = nullptr;  // 取消
    QPushButton* Command3 = nullptr;  // 関連付け

    // Event handlers.
    void Form_Load();
    void Form_Unload();
    void Option_Click(int index);  // 1..3
    void Drive1_Change(const QString& folder);
    void Dir1_MouseUp();
    void Combo1_Click(int index);
    bool Text4_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // The folder box of an option (1..3).
    QLineEdit* folderBox(int option) const;

private:
    platform::FocusValidator* valid4_ = nullptr;
};

}  // namespace design
