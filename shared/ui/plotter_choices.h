#pragma once
// The plotter part of the environment settings dialogs: port, command set,
// origin, step size and paper choosers, and the COM port frame beside them.
#include <array>

class QLabel;
class QWidget;
namespace platform {
class CodeCombo;
}

namespace shared {

// Follows a change of the port (index 0) or the command set (index 1): the
// printer needs no port, origin or step (they are disabled, the origin goes
// to "中央"); the COM port frame shows only for a COM port, whose entries are
// the port list's items 0..lastComIndex, and not for the printer.
void PlotterChoiceClick(int index, const std::array<platform::CodeCombo*, 5>& choices,
                        const std::array<QLabel*, 5>& captions, QWidget* comFrame, int lastComIndex);

}  // namespace shared
