#pragma once
// Pieces of the main frames of the design, structural and 3-D programs that
// are built alike: the prompt strip at the foot and the grouped command buttons.
#include <span>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace shared {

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
