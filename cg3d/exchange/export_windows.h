#pragma once
// The two small windows of the scene exports: the progress window Formxbld
// (title, file, status and the duplicate count) and the format question
// FormXsv of the ".x" export, with its answer XSaveFormat.
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>

class QCheckBox;
class QLabel;
class QPushButton;

namespace cg3d {

// The answer of FormXsv: 0 cancelled (and before the first answer), 1 binary, 2 text.
// Only "保　存" accepts the question; every other way out of it sets 0.
inline float XSaveFormat = 0;

// No title bar, a fixed single border round the inside the labels stand in.
class Formxbld : public QFrame {
    Q_OBJECT
public:
    Formxbld();
    ~Formxbld() override;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
};

// The progress window shown at the moment (nullptr when none); tests read it.
Formxbld* ShownFormxbld();

class FormXsv : public QDialog {
    Q_OBJECT
public:
    explicit FormXsv(QWidget* parent = nullptr);
    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton *Command1, *Command2;
    void Command1_Click();
    void Command2_Click();
    // Esc and the window's close button answer as "中　止" does.
    void reject() override;
};

}  // namespace cg3d
