#pragma once
// Small helpers shared by the project windows: colours and placed controls.
#include <QtCore/Qt>
#include <QtGui/QColor>
#include <QtWidgets/QLabel>

class QTableWidget;
class QWidget;

namespace shared {

// Background colour of a window, frame, label or button.
void SetBackColor(QWidget* w, const QColor& c);
QColor BackColor(const QWidget* w);

// A label placed in twips with the given caption and alignment.
QLabel* PlacedLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                    int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// Centres a window on its screen, moved up by `raiseTwips`.
void CentreOnScreen(QWidget* w, int raiseTwips = 0);

// Fixed tool window without minimise, maximise or close box.
void MakeFixedToolWindow(QWidget* w, bool closeBox = false);

// The look of a read-only list grid: no row headers, rows of 255 twips (240
// at the least) under a column header of 255 twips, cells not editable.
void SetListGridLook(QTableWidget* grid);

}  // namespace shared
