#pragma once
// Pieces of the main frames of the design, structural and 3-D programs that
// are built alike: the prompt strip at the foot and the grouped command buttons.
#include <span>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace shared {

// Gives `frame` a central widget whose strips stand in one column without
// margins, and returns that column's layout.
QVBoxLayout* CentralColumn(QMainWindow& frame);

// The read-out strip's pieces: a boxed read-out (right-aligned, on the text
// background), a centred caption, and the pitch chooser (1/1 .. ﾌﾘｰ).
QLabel* ReadoutLabel(QWidget* parent, int left, int width);
QLabel* CaptionLabel(QWidget* parent, const QString& text, int left, int width);
QComboBox* PitchCombo(QWidget* parent, int left, int width);

// The prompt strip: "操作：", the read-only prompt line and the maker's name.
struct PromptStrip {
    QWidget* strip = nullptr;
    QLabel* caption = nullptr;  // "操作："
    QLineEdit* msg = nullptr;   // the prompt line
    QLabel* maker = nullptr;    // the maker's name
};

// Builds the strip (372 twips high) under `parent`; the widths differ by program.
PromptStrip BuildPromptStrip(QWidget* parent, int msgWidth, int makerLeft, int makerWidth);

// One frame of command buttons: buttons[first..last] stacked in it.
struct CommandGroup {
    const char* caption;
    int first, last;
    int left, top;
};

// Builds one group box per entry of `groups` into frames[g] under `parent`,
// and in it the buttons buttons[first..last] captioned from `captions`.
void BuildCommandGroups(QWidget* parent, std::span<const CommandGroup> groups, const char* const* captions,
                        QGroupBox** frames, QPushButton** buttons);

}  // namespace shared
