#pragma once
// 環境設定 of the 3D program: the plan-data folder and the scene folder,
// kept in "Mucgset.isu".
#include <QtWidgets/QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace shared {
class DirList;
}

namespace cg3d {

// The folder the dialog shows for a stored value: empty or not an absolute
// path gives the program folder; a trailing separator is added.
QString ShownFolder(const QString& stored);

class ForkPRset : public QDialog {
    Q_OBJECT

public:
    explicit ForkPRset(QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton* Drive1 = nullptr;
    shared::DirList* Dir1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

    void Form_Load();
    void Command1_Click();  // 設定
    void Command2_Click();  // 取消
    void Dir1_MouseUp();
    void Option_Click(int index);
};

}  // namespace cg3d
