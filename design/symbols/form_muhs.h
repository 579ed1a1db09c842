#pragma once
// FormMuHs "平面詳細記号選択": the chooser of plan-detail symbols
// ("MUHSDAT.tlk") for the detail editor. Draws the clicked symbol in four
// turns; a turn button hands back the choice and the turn.
#include "design/symbols/symbol_turn.h"

#include <QtWidgets/QDialog>

#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class CanvasView;
class Canvas;
}  // namespace platform

namespace design::symbols {

// The EditMode of the detail editor, under which its palette registers its opener.
inline constexpr int DetailEditMode = 20;

class FormMuHs : public QDialog {
    Q_OBJECT
public:
    explicit FormMuHs(QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<platform::CanvasView*, 4> Picture1{};
    std::array<QPushButton*, 4> Command1{};
    QPushButton* Command2 = nullptr;

    void Form_Load();
    void List1_Click();
    void Command1_Click(int index);
    void Command2_Click();
    void Form_Unload();

    platform::Canvas& box(int i);
};

void ShowFormMuHs(const QString& caption);

}  // namespace design::symbols
