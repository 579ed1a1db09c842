#include "platform/ui/path_label.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace platform {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {}

// The contents less margin and indent, as a plain label lays out its text.
QRect PathLabel::textRect() const {
    QRect cr = contentsRect();
    const int m = margin();
    cr.adjust(m, m, -m, -m);
    int in = indent();
    if (in < 0) in = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    if (a & Qt::AlignLeft) cr.setLeft(cr.left() + in);
    else if (a & Qt::AlignRight) cr.setRight(cr.right() - in);
    return cr;
}

QString PathLabel::shownText() const {
    const QString whole = text();
    const QFontMetrics fm = fontMetrics();
    const int room = std::max(0, textRect().width());
    if (fm.horizontalAdvance(whole) <= room) return whole;
    // The last folder or file name with the separator before it stays whole
    // where it can; the start fills what room is left before the ellipsis.
    QString end = whole;
    while (end.endsWith(QLatin1Char('/')) || end.endsWith(QLatin1Char('\\'))) end.chop(1);
    const qsizetype cut = std::max(end.lastIndexOf(QLatin1Char('/')), end.lastIndexOf(QLatin1Char('\\')));
    end = whole.mid(std::max<qsizetype>(0, cut));
    const QString ellipsis(QChar(0x2026));
    if (fm.horizontalAdvance(ellipsis + end) > room) return fm.elidedText(whole, Qt::ElideLeft, room);
    QString start;
    for (const QChar c : whole) {
        if (fm.horizontalAdvance(start + c + ellipsis + end) > room) break;
        start += c;
    }
    return start + ellipsis + end;
}

void PathLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&p, textRect(), int(a), palette(), isEnabled(), shownText(), foregroundRole());
}

bool PathLabel::event(QEvent* e) {
    // The whole path, whenever the label cannot show it.
    if (e->type() == QEvent::ToolTip) {
        if (shownText() != text())
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

}  // namespace platform
