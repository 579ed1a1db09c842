#pragma once
// FormYch "屋根線変更": the modal dialog that changes the kind of the roof
// line shown by the palette (ShownRoofLine) to another kind of its family.
#include <QtWidgets/QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace design {

class FormYch : public QDialog {
    Q_OBJECT

public:
    explicit FormYch(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // 現在の種類
    QLabel* Label2 = nullptr;  // the current kind's name
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 7> Option1{};
    QPushButton* Command1 = nullptr;  // 変  更
    QPushButton* Command2 = nullptr;  // 中  止

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
};

}  // namespace design
