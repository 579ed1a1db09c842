#pragma once
// FormDansu "段数確認": the modal dialog in which the user confirms or changes
// the step count of a straight flight. The count comes in and goes back in
// shared::DialogValue (decimal text with a leading blank); only a count of 1
// to 19 closes it.
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace design {

class FormDansu : public QDialog {
    Q_OBJECT

public:
    explicit FormDansu(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;  // "O  K"

    void Form_Load();
    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;  // no Escape: it closes only through OK
    void closeEvent(QCloseEvent* e) override;

private:
    bool accepted_ = false;
};

}  // namespace design
