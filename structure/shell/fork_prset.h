#pragma once
// 環境設定 of the structural program: edits the folders, the default module
// and the plotter and serial-port lines of the environment settings file.
// Not modal, but the main window is disabled while it is open.
#include "shared/env_settings.h"

#include <QtWidgets/QDialog>
#include <array>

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
}

namespace structure {

// The value the dialog shows for a stored line 1..14: folders must be
// absolute (else program folder + "SAMPLE/", "DXF/", "BMP/", with a trailing
// separator); port "COM1" for a wrong prefix; the choice lines fall back to
// "HP-GL", "左下端", "0.1", "A1", "2400", "8", "なし", "1", "なし"; the module
// to "1820" outside 1800..2010.
QString StructEnvValue(int line, const QString& stored);

class ForkPRset : public QDialog {
    Q_OBJECT

public:
    explicit ForkPRset(QWidget* parent = nullptr);

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    platform::OptionGroup* Options = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QPushButton* Drive1 = nullptr;
    shared::DirList* Dir1 = nullptr;
    std::array<platform::CodeCombo*, 5> Combo1{};  // port, command, origin, step, paper
    std::array<platform::CodeCombo*, 5> Combo2{};  // rate, data bits, parity, stop bits, flow
    std::array<QLabel*, 5> Label2{};
    std::array<QLabel*, 5> Label7{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

    void Form_Load();
    void Form_Unload();
    void Option_Click(int index);
    void Dir1_MouseUp();
    void Combo1_Click(int index);
    void Command1_Click();
    QLineEdit* folderBox(int option) const;

private:
    shared::EnvSettings loaded_;  // as read: lines 15 and 16 are written back unchanged
    platform::FocusValidator* valid4_ = nullptr;
};

// Shows the one dialog without waiting (the main window's 環境設定).
ForkPRset* ShowForkPRset(QWidget* parent);

}  // namespace structure
