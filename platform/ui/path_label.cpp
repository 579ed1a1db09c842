#include "platform/ui/path_label.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace platform {

namespace {

bool Separator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

}  // namespace

qsizetype PathLabel::TailStart(const QString& path, int names) {
    qsizetype i = path.size();
    while (i > 0 && Separator(path[i - 1])) --i;
    for (int n = 0; n < names; ++n) {
        while (i > 0 && !Separator(path[i - 1])) --i;
        if (i == 0) return 0;
        --i;  // onto the separator before the name
        if (n + 1 < names)
            while (i > 0 && Separator(path[i - 1])) --i;
    }
    return i;
}

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {}

// The contents less margin and indent, as a plain label lays out its text
// (a framed one with the indent at both ends).
QRect PathLabel::textRect() const {
    QRect cr = contentsRect();
    const int m = margin();
    cr.adjust(m, m, -m, -m);
    int in = indent();
    if (in < 0) in = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    if (a & Qt::AlignLeft) cr.setLeft(cr.left() + in);
    else if (a & Qt::AlignRight) cr.setRight(cr.right() - in);
    // A path cut to fit ends as far from a frame of the label's own as it
    // begins: the last character of a path that fills the label would
    // otherwise stand on the frame's line.
    if (frameWidth() > 0) {
        if (a & Qt::AlignLeft) cr.setRight(cr.right() - in);
        else if (a & Qt::AlignRight) cr.setLeft(cr.left() + in);
    }
    return cr;
}

QString PathLabel::shownText() const {
    const QString whole = text();
    const QFontMetrics fm = fontMetrics();
    const int room = std::max(0, textRect().width());
    if (fm.horizontalAdvance(whole) <= room) return whole;
    // The last two folder or file names with the separator before them stay
    // whole where they can (the last alone names too little: "data/" says
    // nothing of the project it belongs to), else the last one; the start
    // fills what room is left before the ellipsis.
    const QString ellipsis(QChar(0x2026));
    for (const int names : {2, 1}) {
        const QString end = whole.mid(TailStart(whole, names));
        if (end == whole || fm.horizontalAdvance(ellipsis + end) > room) continue;
        QString start;
        for (const QChar c : whole) {
            if (fm.horizontalAdvance(start + c + ellipsis + end) > room) break;
            start += c;
        }
        return start + ellipsis + end;
    }
    return fm.elidedText(whole, Qt::ElideLeft, room);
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
