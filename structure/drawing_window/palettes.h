#pragma once
// The element palettes of the structural drawing kinds: one column of
// option buttons that set StructToolCode, with the boxes of their
// parameters (line style, joist pitch and direction, beam size, fixture
// kind, decorative-line style). One class serves the six palettes; each
// has its table of options.
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class CodeCombo;
class OptionGroup;
}  // namespace platform

namespace structure {

enum class PaletteKind { Kiso, Dodai, Hasir, Koya, Denki, Haisui };

struct PaletteOption {
    int index;        // Option1 index
    const char* caption;
    int tool;         // tool code (the base of a sub-choice)
    int inputType;
};
// The option table of a palette, top to bottom.
const std::vector<PaletteOption>& PaletteOptions(PaletteKind kind);
// The StructPalette number of a palette (1 ForkDenki .. 7 ForkKoya).
int PaletteNumber(PaletteKind kind);
// The drawing kind (StructDrawState) a palette belongs to.
int PaletteDrawState(PaletteKind kind);

// The tool code and input type an option selects, with the sub-choices:
// line style (list position), decorative style (Option2 index) and fixture
// kind (list position).
struct ToolChoice {
    int tool;
    int inputType;
};
ToolChoice OptionTool(PaletteKind kind, int optionIndex, int lineStyle, int decorStyle, int fixture);

// The pitch box's lost-focus rule: the text to show, or nothing when the
// value is refused (empty, below 30 or above 999).
std::optional<QString> PitchBoxText(const QString& text);

// "材種設定" of the column palette (the species page of the column plan).
inline std::function<void()> SpeciesPageHook;

class ForkPalette : public QWidget {
    Q_OBJECT

public:
    explicit ForkPalette(PaletteKind kind, QWidget* parent = nullptr);
    ~ForkPalette() override;

    PaletteKind kind() const { return kind_; }

    platform::OptionGroup* Option1 = nullptr;
    platform::OptionGroup* Option2 = nullptr;  // decorative style (Denki, Haisui)
    platform::CodeCombo* Combo1 = nullptr;     // fixture kind (Haisui) or beam size (Koya)
    platform::CodeCombo* Combo2 = nullptr;     // line style (Kiso, Dodai, Koya)
    platform::CodeCombo* Combo3 = nullptr;     // joist direction (Dodai, Koya)
    QLineEdit* Text1 = nullptr;                // joist pitch (Dodai, Koya)
    QPushButton* Command1 = nullptr;           // "土間コン削除" / "材種設定"

    void Form_Load();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    // The selected option's index in Option1 (-1 none).
    int selectedOption() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void apply(const ToolChoice& choice);
    PaletteKind kind_;
};

// The loaded palette, or nullptr.
ForkPalette* PaletteWindow();
// Loads the palette of a kind into the main window at (0, 0), 1590 twips
// wide and the main window's height less 1590 high, and shows it.
ForkPalette* PaletteOpen(PaletteKind kind);
// The height of the open palette beside the plan, twips, for a main window
// `mainHeightTw` high: the main window's height less the strips above and
// below (at least 1500), and never less than its controls reach (the MDI
// area then scrolls to the palette's foot).
int PaletteHeightTw(const QWidget* palette, int mainHeightTw);
// Unloads the palette without a question (ExitConfirmed is set by the caller).
void PaletteClose();

}  // namespace structure
