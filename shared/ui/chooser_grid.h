#pragma once
// The grid of the project choosers ("ファイル選択") of the design, structural
// and 3-D programs: its colours, its columns, its cells, the colouring of the
// chosen row and the row of command buttons below.
#include <QtCore/Qt>
#include <QtGui/QColor>

#include <span>

class QLabel;
class QPushButton;
class QWidget;
template <typename T>
class QList;

namespace shared::chooser {

inline const QColor FormColor(222, 222, 222);
inline const QColor HeaderColor(206, 255, 206);
inline const QColor SelectedCodeColor(0, 255, 0);    // palette colour 10
inline const QColor SelectedCellColor(0, 255, 255);  // palette colour 11

// A column of the grid: left and width in twips, and the alignment of its cells.
struct Column {
    int left, width;
    Qt::Alignment align;
};

// The columns of the design and structural choosers: number, code, floors,
// structure, module, date, then the drawing marks (the design chooser has
// eighteen, the structural one the first sixteen). The code column holds six
// of the widest capitals.
inline constexpr Column ProjectColumns[18] = {
    {0, 495, Qt::AlignRight}, {480, 885, Qt::AlignLeft}, {1350, 495, Qt::AlignCenter},
    {1830, 615, Qt::AlignCenter}, {2430, 735, Qt::AlignRight}, {3150, 1095, Qt::AlignCenter},
    {4230, 255, Qt::AlignCenter}, {4470, 255, Qt::AlignCenter}, {4710, 255, Qt::AlignCenter},
    {4950, 255, Qt::AlignCenter}, {5190, 255, Qt::AlignCenter}, {5430, 255, Qt::AlignCenter},
    {5670, 255, Qt::AlignCenter}, {5910, 255, Qt::AlignCenter}, {6150, 255, Qt::AlignCenter},
    {6390, 255, Qt::AlignCenter}, {6630, 255, Qt::AlignCenter}, {6870, 255, Qt::AlignCenter},
};

// An empty cell of a row whose top is `top` (twips), 255 twips high.
QLabel* Cell(QWidget* parent, const Column& column, int top);

// A column header (boxed, on the header colour): on the header line at
// `lineTop`, or standing upright (615 twips high, wrapped) at `uprightTop`.
QLabel* Header(QWidget* parent, const QString& caption, const Column& column, bool upright, int lineTop,
               int uprightTop);

// Colours a row: cells[0] (the number) is left alone; when chosen the code
// cell (cells[1]) turns green and the others cyan, otherwise all turn white.
void ColourRow(const QList<QLabel*>& cells, bool selected);

// The buttons below the grid, all at `top`, 495 twips high, never default.
struct Button {
    QPushButton** member;
    const char* caption;
    int left, width;
};
void PlaceButtons(QWidget* parent, std::span<const Button> buttons, int top);

}  // namespace shared::chooser
