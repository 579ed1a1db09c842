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
// eighteen, the structural one the first sixteen).
inline constexpr Column ProjectColumns[18] = {
    {0, 495, Qt::AlignRight},     {480, 735, Qt::AlignLeft},    {1200, 495, Qt::AlignCenter},
    {1680, 615, Qt::AlignCenter}, {2280, 735, Qt::AlignRight},  {3000, 1095, Qt::AlignCenter},
    {4080, 255, Qt::AlignCenter}, {4320, 255, Qt::AlignCenter}, {4560, 255, Qt::AlignCenter},
    {4800, 255, Qt::AlignCenter}, {5040, 255, Qt::AlignCenter}, {5280, 255, Qt::AlignCenter},
    {5520, 255, Qt::AlignCenter}, {5760, 255, Qt::AlignCenter}, {6000, 255, Qt::AlignCenter},
    {6240, 255, Qt::AlignCenter}, {6480, 255, Qt::AlignCenter}, {6720, 255, Qt::AlignCenter},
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
