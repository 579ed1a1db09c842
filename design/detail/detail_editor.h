#pragma once
// The detail editor's way in: the menu commands 平面詳細図作成 and
// 矩計詳細図作成 (DetMenu), the opening of the editor (DetOpen) and the
// dialog FormRSnew "矩計詳細新規作成" whose start button builds a new
// section detail from template parts.
#include "design/detail/section_builder.h"

#include <QtWidgets/QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace platform {
class CodeCombo;
}

namespace design {

// Makes a new plan detail (the generator and the assembly), ending in
// DetOpen. Registered by the subsystem that builds it; without one a new
// plan detail says that the function is not available.
inline std::function<void()> PlanDetailNew;

// Body of the two menu commands: EditMode 20 (plan detail) or 21 (section
// detail) is set. Loads the stored drawing and opens it, or makes a new one.
void DetMenu();
// Opens the editor on the detail drawing in memory: drawing window, palette,
// tool 0, floor 1, redraw, floor label.
void DetOpen();
// Back to idle after a new drawing that is not made (EditMode 99, start panel).
void DetBackToIdle();

class FormRSnew : public QDialog {
    Q_OBJECT
public:
    explicit FormRSnew(QWidget* parent = nullptr);

    std::array<QLabel*, 7> Label1{};
    platform::CodeCombo *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr,
                        *Combo5 = nullptr, *Combo6 = nullptr, *Combo7 = nullptr;
    QPushButton* Command1 = nullptr;  // "作成開始"
    QPushButton* Command2 = nullptr;  // "作成中止"

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    // The seven list positions.
    SectionChoices choices() const;
    // True once RsBuild has built the drawing.
    bool built() const { return built_; }

private:
    bool built_ = false;
};

// The builder behind "作成開始": the table built from the dialog's choices
// and the program folder's "RSTBL/"; false when a failure left it
// (the dialog then stays open).
bool RsBuild(const SectionChoices& choices);

}  // namespace design
