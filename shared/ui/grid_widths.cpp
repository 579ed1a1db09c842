#include "shared/ui/grid_widths.h"

#include <QtWidgets/QTableWidget>

#include <algorithm>

namespace shared {

void WidenColumnsToCells(QTableWidget* grid) {
    for (int c = 0; c < grid->columnCount(); ++c) {
        int widest = grid->columnWidth(c);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* it = grid->item(r, c);
            if (!it || it->text().isEmpty()) continue;
            widest = std::max(widest, grid->sizeHintForIndex(grid->model()->index(r, c)).width());
        }
        grid->setColumnWidth(c, widest);
    }
}

}  // namespace shared
