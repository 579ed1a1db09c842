#pragma once
// FormKai: the small modal dialog "複写する階選択" in which the user picks the
// floor that the current floor is copied onto. A floor button leaves its
// digit ("1".."5") in shared::DialogValue, "中止" leaves the empty text.
#include <QtWidgets/QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace design {

class FormKai : public QDialog {
    Q_OBJECT

public:
    explicit FormKai(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    std::array<QPushButton*, 5> Command1{};  // "１階" .. "５階"
    QPushButton* Command2 = nullptr;         // "中止"

    void Form_Load();
    void Command1_Click(int index);
    void Command2_Click();
};

}  // namespace design
