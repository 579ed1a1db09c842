/*
 * Creates labels, buttons and text boxes at twip positions, and implements a label that reports
 * mouse clicks. The Make functions hand each control to its parent, which owns it, and place it
 * through the conversions in twips.
 */
#include "platform/ui/controls.h"

#include "platform/twips.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace platform {

// Lets the MakeAt template place widgets without its header including twips.h.
void PlaceTwipsHelper(QWidget* w, int left, int top, int width, int height) {
    PlaceTwips(w, left, top, width, height);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    // One missing dimension is enough: the other is then ignored too.
    if (width <= 0 || height <= 0) {
        l->adjustSize();
        l->move(Px(left), Px(top));
    } else {
        PlaceTwips(l, left, top, width, height);
    }
    return l;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int left, int top, int width,
                        int height) {
    auto* b = new QPushButton(text, parent);
    // Otherwise Enter in a dialog could press this button.
    b->setAutoDefault(false);
    PlaceTwips(b, left, top, width, height);
    return b;
}

QLineEdit* MakeTextBox(QWidget* parent, int left, int top, int width, int height, int maxLength) {
    auto* t = new QLineEdit(parent);
    // Without a limit, QLineEdit keeps its own default maximum.
    if (maxLength > 0) t->setMaxLength(maxLength);
    PlaceTwips(t, left, top, width, height);
    return t;
}

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) { setFrameStyle(QFrame::Box | QFrame::Plain); }
ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

// Click comes on the press, not the release. Qt sends the second press of a double click to
// mouseDoubleClickEvent, so a double click gives one Click, then one DblClick.
void ClickLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        emit Click();
        e->accept();
        return;
    }
    QLabel::mousePressEvent(e);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        emit DblClick();
        e->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(e);
}

}  // namespace platform
