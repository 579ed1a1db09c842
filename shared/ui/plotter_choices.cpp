/*
 * Brings the plotter choosers and the COM port frame into line after a change in chooser 0 or 1;
 * any other index does nothing.
 */
#include "shared/ui/plotter_choices.h"

#include "platform/ui/code_combo.h"

#include <QtWidgets/QLabel>

namespace shared {

void PlotterChoiceClick(int index, const std::array<platform::CodeCombo*, 5>& choices,
                        const std::array<QLabel*, 5>& captions, QWidget* comFrame, int lastComIndex) {
    const bool printer = choices[1]->currentText() == QStringLiteral("プリンタ");
    // The index is -1 while no port is chosen, which must not count as a COM port.
    const bool comPort = choices[0]->currentIndex() >= 0 && choices[0]->currentIndex() <= lastComIndex;
    if (index == 0) {
        comFrame->setVisible(comPort && !printer);
    } else if (index == 1) {
        for (int i : {0, 2, 3}) {
            choices[i]->setEnabled(!printer);
            captions[i]->setEnabled(!printer);
        }
        // The former origin is not remembered: leaving the printer again enables the chooser with
        // "中央" still chosen.
        if (printer) {
            const int centre = choices[2]->findText(QStringLiteral("中央"));
            if (choices[2]->currentIndex() != centre) choices[2]->setListIndex(centre);
        }
        comFrame->setVisible(comPort && !printer);
    }
}

}  // namespace shared
