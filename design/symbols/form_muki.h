#pragma once
// FormMuKi "登録記号呼出": lists the 60 entries of the plan library (plan input)
// or an annotation library (annotation input, perspectives), draws the clicked
// symbol in four turns and hands the choice and the turn back to the opener.
#include "design/symbols/symbol_turn.h"

#include <QtWidgets/QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class CanvasView;
class Canvas;
}  // namespace platform

namespace design::symbols {

class FormMuKi : public QDialog {
    Q_OBJECT
public:
    explicit FormMuKi(QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<platform::CanvasView*, 4> Picture1{};
    std::array<QPushButton*, 4> Command1{};
    QPushButton* Command2 = nullptr;

    void Form_Load();
    void List1_Click();
    void Command1_Click(int index);
    void Command2_Click();
    // After the window has closed: the opener's option on when its result is not empty.
    void Form_Unload();

    platform::Canvas& box(int i);

private:
    void planPreviews(int n);
    void annotationPreviews(int n);
    QString libraryFile() const;
};

// Opens the chooser modally for the current EditMode with `caption` in Text1
// and closes it as the window does.
void ShowFormMuKi(const QString& caption);

}  // namespace design::symbols
