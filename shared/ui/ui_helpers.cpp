/*
 * Small functions that give windows, labels and list grids their common look and place. Each works
 * directly on the widget passed in and keeps no state, and sizes given in twips are converted
 * through platform.
 */
#include "shared/ui/ui_helpers.h"

#include "platform/twips.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QWidget>

namespace shared {

void SetBackColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    // Labels and windows paint the Window role, push buttons the Button role. Setting both lets
    // one call serve all of them, and BackColor need read only Window.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor BackColor(const QWidget* w) { return w->palette().color(QPalette::Window); }

QLabel* PlacedLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                    int height, Qt::Alignment align) {
    auto* l = new QLabel(caption, parent);
    l->setAlignment(align);
    platform::PlaceTwips(l, left, top, width, height);
    return l;
}

void CentreOnScreen(QWidget* w, int raiseTwips) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->availableGeometry();
    const int left = r.left() + (r.width() - w->width()) / 2;
    // Uses the window's present size, so that must be set before the call. A window 1100 high on
    // an area of 1040 from 0 would get -30; the limit below puts it at 0, so its top stays on the
    // screen.
    const int top = r.top() + (r.height() - w->height()) / 2 - platform::Px(raiseTwips);
    w->move(left, top < r.top() ? r.top() : top);
}

void MakeFixedToolWindow(QWidget* w, bool closeBox) {
    // CustomizeWindowHint switches off the default title bar buttons, leaving just those named
    // here.
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) f |= Qt::WindowCloseButtonHint;
    // Setting the flags hides a window already shown, so this belongs before show().
    w->setWindowFlags(f);
}

void SetListGridLook(QTableWidget* grid) {
    grid->verticalHeader()->setVisible(false);
    // The vertical header still governs the row heights while hidden.
    grid->verticalHeader()->setMinimumSectionSize(platform::Px(240));
    grid->verticalHeader()->setDefaultSectionSize(platform::Px(255));
    grid->horizontalHeader()->setFixedHeight(platform::Px(255));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace shared
