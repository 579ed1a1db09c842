#include "shared/ui/grid_widths.h"

#include <QtWidgets/QTableWidget>

#include <algorithm>

namespace shared {

void WidenColumnsToCells(QTableWidget* grid) {
    // The grid line takes the last pixel of each column: without it a cell
    // just as wide as its text wraps the text at a blank or elides it.
    const int gridLine = grid->showGrid() ? 1 : 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        int widest = grid->columnWidth(c);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* it = grid->item(r, c);
            if (!it || it->text().isEmpty()) continue;
            widest = std::max(widest, grid->sizeHintForIndex(grid->model()->index(r, c)).width() + gridLine);
        }
        grid->setColumnWidth(c, widest);
    }
}

}  // namespace shared
