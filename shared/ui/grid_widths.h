#pragma once
// Column widths of the read-only list grids.
class QTableWidget;

namespace shared {

// Widens each column of a filled grid to its widest cell, keeping its own
// width where that is more; the grid then scrolls sideways to what no
// longer fits.
void WidenColumnsToCells(QTableWidget* grid);

}  // namespace shared
