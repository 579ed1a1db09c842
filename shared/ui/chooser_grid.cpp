/*
 * Makes the labels and buttons of a chooser grid as separate child widgets placed in twips, with
 * no table widget behind them. Cells and headers take their left edge and width from the same
 * Column, so both line up. ColourRow knows the code cell only by its index 1, so a row's labels
 * must be listed in column order.
 */
#include "shared/ui/chooser_grid.h"

#include "platform/twips.h"
#include "shared/ui/ui_helpers.h"

#include <QtCore/QList>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace shared::chooser {

QLabel* Cell(QWidget* parent, const Column& column, int top) {
    return PlacedLabel(parent, QString(), column.left, top, column.width, 255, column.align | Qt::AlignVCenter);
}

QLabel* Header(QWidget* parent, const QString& caption, const Column& column, bool upright, int lineTop,
               int uprightTop) {
    QLabel* l = PlacedLabel(parent, caption, column.left, upright ? uprightTop : lineTop, column.width,
                            upright ? 615 : 255, Qt::AlignCenter);
    l->setWordWrap(upright);
    l->setFrameShape(QFrame::Box);
    SetBackColor(l, HeaderColor);
    return l;
}

void ColourRow(const QList<QLabel*>& cells, bool selected) {
    // Starting at 1 also leaves a list that is empty or holds only the number cell untouched.
    for (int c = 1; c < cells.size(); ++c)
        SetBackColor(cells[c], selected ? (c == 1 ? SelectedCodeColor : SelectedCellColor) : QColor(Qt::white));
}

void PlaceButtons(QWidget* parent, std::span<const Button> buttons, int top) {
    // `member` is the address of the caller's pointer variable, which receives the new button;
    // `parent` owns the button itself.
    for (const Button& b : buttons) {
        *b.member = new QPushButton(QString::fromUtf8(b.caption), parent);
        platform::PlaceTwips(*b.member, b.left, top, b.width, 495);
        (*b.member)->setAutoDefault(false);
    }
}

}  // namespace shared::chooser
