#pragma once
// FormMuTa: the chooser of registered fitting types ("ZUDUROV.tlk", fitting
// setting, EditMode 2; sub-command 1 interior fittings, 2 entrance and back
// doors) and of elevation symbols ("ZEDARER.tlk", every other mode). One
// unturned preview; the choice text goes back to the opener on "決　　定".
#include "design/symbols/symbol_turn.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class CanvasView;
class Canvas;
}  // namespace platform

namespace design::symbols {

class FormMuTa : public QDialog {
    Q_OBJECT
public:
    explicit FormMuTa(QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    platform::CanvasView* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Form_Load();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Form_Unload();

    platform::Canvas& box();
    bool fittingMode() const { return fitting_; }

private:
    bool fitting_ = false;
    bool entrance_ = false;
};

void ShowFormMuTa(const QString& caption);

}  // namespace design::symbols
