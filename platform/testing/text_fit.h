#pragma once
// Finds the texts a window cannot show whole: every label, button, check box,
// option button, group title, text box value and every item of every list and
// grid is measured in its control's font, with the frame, padding, indicator
// and arrow margins the style asks for, against the control's size.
//
// Each text is measured against the rectangle the style draws it in (asked
// of the style: QStyle::subElementRect / subControlRect, so the frame, the
// check or option indicator with its spacing, a combo box's arrow and the
// text margins are all left out) and must fit it in width and height. Labels
// use their contents rectangle less margin and indent; text boxes the
// rectangle they clip their text to; list and grid rows the size the view's
// delegate asks for (sizeFromContents of the item). A control that reaches
// past its parent's edge has that part cut as well and is reported too.
#include "platform/msgbox.h"
#include "platform/twips.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::testing {

struct ClippedText {
    QString path;  // "Window > Control (left,top width x height in twips)"
    QString text;
    QSize needed, has;  // pixels
};

// What a walk knows beyond the widgets themselves.
struct TextFitRules {
    // Controls whose text is set at run time: the longest texts they show,
    // measured instead of the current one (for lists: added to the items).
    QHash<const QWidget*, QStringList> longest;
    // Controls that cut long texts by design, with the reason (never measured).
    QHash<const QWidget*, QString> cutByDesign;
    // The window opens where its program places it, not centred.
    QString placedByDesign;
    // Each frame's border must show: no control in it hides one of its lines
    // for most of its length.
    bool frameLines = true;
    // Clear pixels a text's ink keeps from the lines of the group frame it
    // sits in (a character that ends on the line reads as cut); 0 lets it
    // touch.
    int frameClearance = 0;
    // Each push button's frame shows whole: not a pixel of it past its
    // window's or frame's edge, no edge of it under a control stacked above.
    bool wholeButtonFrames = false;
    // Texts side by side on one line stay apart: between two labels at
    // least a blank's width, so that they read as two (a number and the unit
    // after it may touch).
    bool textsApart = false;
    // A dialog keeps room for its whole title: the window manager cuts a
    // title wider than the window's title bar.
    bool wholeTitle = false;
    // Picture labels whose picture is a drawing on a plain or shaded ground
    // (a logo): the drawing stays off the picture's edges.
    QSet<const QLabel*> drawings;
    // Texts stay clear of the frames around them as their controls paint
    // them: a framed label's ink keeps a clear pixel inside its frame, and
    // a text box shows its value from the start, unscrolled.
    bool inkOffFrames = false;
    // Frames whose lines show whole: none of their controls paints over a
    // pixel of a line, and their controls do not overlap one another (a
    // row of options packed edge to edge hides the frame's side and runs
    // one option's text into the next).
    QSet<const QGroupBox*> wholeFrames;

    // Every control of class T in the window cuts by design.
    template <class T>
    void cutAll(const QWidget* top, const QString& reason) {
        for (T* w : top->findChildren<T*>()) cutByDesign.insert(w, reason);
    }
};

// The folder lists show the user's folder names, of any length; a list
// scrolls sideways to a long one.
inline const QString FolderNames = QStringLiteral("folder names of any length");

namespace detail {

inline QString PathOf(const QWidget* w, const QWidget* top) {
    const QPoint p = w->parentWidget() ? w->mapTo(top, QPoint(0, 0)) : QPoint(0, 0);
    QString name = QString::fromLatin1(w->metaObject()->className());
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    QString window = QString::fromLatin1(top->metaObject()->className());
    window = window.mid(window.lastIndexOf(QLatin1Char(':')) + 1);
    return QStringLiteral("%1 > %2 (%3,%4 %5x%6)")
        .arg(window, name)
        .arg(Tw(p.x()))
        .arg(Tw(p.y()))
        .arg(Tw(w->width()))
        .arg(Tw(w->height()));
}

// The size a text takes in the widget's font: its lines' advance, less the
// blank side bearing after each line's last character (the text is whole
// when its ink is).
inline QSize TextSize(const QWidget* w, const QString& text) {
    const QFontMetrics fm = w->fontMetrics();
    QSize size = fm.size(Qt::TextShowMnemonic, text);
    int width = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        if (line.isEmpty()) continue;
        width = std::max(width, fm.horizontalAdvance(line) - std::max(0, fm.rightBearing(line.back())));
    }
    size.setWidth(width);
    return size;
}

// Plain text of a label (rich text laid out as a document would be).
inline QString LabelText(const QLabel* l) {
    if (l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
        QTextDocument doc;
        doc.setHtml(l->text());
        return doc.toPlainText();
    }
    return l->text();
}

class Walk {
public:
    Walk(QWidget* top, const TextFitRules& rules) : top_(top), rules_(rules) {}
    QList<ClippedText> found;

    void run() {
        if (rules_.wholeTitle && qobject_cast<QDialog*>(top_) && !top_->windowTitle().isEmpty() &&
            top_->width() < TitleRoom(top_->windowTitle()))
            report(top_, top_->windowTitle() + QStringLiteral(" (title cut by the title bar)"),
                   {TitleRoom(top_->windowTitle()), 0}, {top_->width(), 0});
        check(top_);
        for (QWidget* w : top_->findChildren<QWidget*>()) {
            if (insideSkipped(w)) continue;
            check(w);
        }
    }

private:
    QWidget* top_;
    const TextFitRules& rules_;

    // A combo box's popup, a spin box's editor and the inside of a cut-by-design
    // control belong to their control; a control inside another top-level
    // window is that window's business.
    bool insideSkipped(const QWidget* w) const {
        if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QComboBox*>(w->parentWidget()))
            return true;
        for (const QWidget* p = w->parentWidget(); p && p != top_; p = p->parentWidget()) {
            if (qobject_cast<const QComboBox*>(p)) return true;
            if (qobject_cast<const QAbstractItemView*>(p)) return true;
            if (rules_.cutByDesign.contains(p)) return true;
            if (p->isWindow()) return true;
        }
        return false;
    }

    QStringList textsOf(const QWidget* w, const QString& current) const {
        auto it = rules_.longest.find(w);
        if (it != rules_.longest.end()) return *it;
        return current.isEmpty() ? QStringList{} : QStringList{current};
    }

    void report(const QWidget* w, const QString& text, QSize needed, QSize has) {
        found.append({PathOf(w, top_), text, needed, has});
    }

    void fit(const QWidget* w, const QString& text, int neededWidth, int hasWidth, int textHeight,
             int hasHeight) {
        if (neededWidth > hasWidth || textHeight > hasHeight)
            report(w, text, {neededWidth, textHeight}, {hasWidth, hasHeight});
    }

    bool hasText(QWidget* w) const {
        if (rules_.longest.contains(w)) return true;
        if (auto* l = qobject_cast<QLabel*>(w)) return !l->text().isEmpty() || !l->pixmap().isNull();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return !b->text().isEmpty();
        if (auto* g = qobject_cast<QGroupBox*>(w)) return !g->title().isEmpty();
        return qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
               qobject_cast<QAbstractItemView*>(w);
    }

    // A control reaching past the edge of a frame, palette or window it sits
    // in is cut there. A scroll area whose scroll bar may show lets the user
    // scroll to what lies past its edge along that axis.
    void insideAncestors(QWidget* w) {
        if (w->isWindow() || !hasText(w) || qobject_cast<QGroupBox*>(w)) return;
        const QRect r(w->mapTo(top_, QPoint(0, 0)), w->size());
        constexpr int far = 1 << 24;
        bool acrossScrolls = false, downScrolls = false;  // once inside a scrolling area, for good
        for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
            QRect ar(a == top_ ? QPoint(0, 0) : a->mapTo(top_, QPoint(0, 0)), a->size());
            if (auto* area = qobject_cast<QAbstractScrollArea*>(a->parentWidget()); area && a == area->viewport()) {
                acrossScrolls = acrossScrolls || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                downScrolls = downScrolls || area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            }
            if (acrossScrolls) ar.setLeft(-far), ar.setRight(far);
            if (downScrolls) ar.setTop(-far), ar.setBottom(far);
            // A pixel or two of frame lost to rounding leaves the text whole.
            if (!ar.adjusted(-2, -2, 2, 2).contains(r)) {
                report(w, QStringLiteral("(reaches past %1)").arg(QString::fromLatin1(a->metaObject()->className())),
                       r.size(), ar.intersected(r).size());
                return;
            }
            if (a == top_) return;
        }
    }

    void check(QWidget* w) {
        if (rules_.cutByDesign.contains(w)) return;
        if (w->width() <= 0 || w->height() <= 0) return;
        if (w != top_ && w->isVisibleTo(top_)) insideAncestors(w);
        // A box or button shows its value and its frame whole: no control
        // stacked above it may cover any of it.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            coveredWhole(w);
        if (auto* b = qobject_cast<QPushButton*>(w); b && rules_.wholeButtonFrames) buttonFrame(b);
        if (auto* l = qobject_cast<QLabel*>(w)) return label(l);
        if (auto* b = qobject_cast<QPushButton*>(w)) return pushButton(b);
        if (auto* b = qobject_cast<QCheckBox*>(w)) return indicatorButton(b, QStyle::SE_CheckBoxContents);
        if (auto* b = qobject_cast<QRadioButton*>(w)) return indicatorButton(b, QStyle::SE_RadioButtonContents);
        if (auto* b = qobject_cast<QToolButton*>(w)) return toolButton(b);
        if (auto* c = qobject_cast<QComboBox*>(w)) return combo(c);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return lineEdit(e);
        if (auto* g = qobject_cast<QGroupBox*>(w)) return groupBox(g);
        if (auto* t = qobject_cast<QTableView*>(w)) return table(t);
        if (auto* v = qobject_cast<QListView*>(w)) return list(v);
    }

    void label(QLabel* l) {
        if (!l->pixmap().isNull()) picture(l);
        if (l->text().isEmpty() && !rules_.longest.contains(l)) return;
        // Without a buddy a label shows its access-key marks as they are.
        if (!l->buddy() && l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text()) &&
            l->text().contains(QRegularExpression(QStringLiteral("&(?!&)"))))
            report(l, l->text() + QStringLiteral(" (access key without a control: \"&\" shown)"), {}, {});
        if (l->inherits("platform::PathLabel")) return pathLabel(l);
        QRect cr = l->contentsRect();
        const int m = l->margin();
        cr.adjust(m, m, -m, -m);
        // The label draws its text indented from the side it is aligned to
        // (half an "x" inside a frame when no indent is set).
        int indent = l->indent();
        if (indent < 0) indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m : 0;
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (indent > 0) {
            if (a & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
            if (a & Qt::AlignRight) cr.setRight(cr.right() - indent);
            if (a & Qt::AlignTop) cr.setTop(cr.top() + indent);
            if (a & Qt::AlignBottom) cr.setBottom(cr.bottom() - indent);
        }
        for (const QString& text : textsOf(l, LabelText(l))) {
            if (l->wordWrap()) {
                const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, cr.width(), 100000),
                                                                 Qt::TextWordWrap | Qt::TextShowMnemonic, text);
                fit(l, text, need.width(), cr.width(), need.height(), cr.height());
                // A text laid out in lines of its own keeps them: none of its
                // lines wraps, leaving a word or two alone on the next.
                const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r?\\n")));
                for (const QString& line : lines.size() > 1 ? lines : QStringList{}) {
                    const int width = TextSize(l, line).width();
                    if (width > cr.width())
                        report(l, line + QStringLiteral(" (line wraps)"), {width, 0}, {cr.width(), 0});
                }
            } else {
                const QSize need = TextSize(l, text);
                fit(l, text, need.width(), cr.width(), need.height(), cr.height());
            }
            const int flags = int(a) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0) | int(Qt::TextShowMnemonic);
            const QRect textRect = l->fontMetrics().boundingRect(cr, flags, text).intersected(cr);
            uncovered(l, text, textRect);
            clearGap(l, text, textRect);
            if (rules_.textsApart) apart(l, text, textRect);
        }
    }

    // Where a label lays out its current text (one line), in its own coordinates.
    static QRect LabelTextRect(const QLabel* l, const QString& text) {
        QRect cr = l->contentsRect();
        const int m = l->margin();
        cr.adjust(m, m, -m, -m);
        int indent = l->indent();
        if (indent < 0) indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
        if (a & Qt::AlignRight) cr.setRight(cr.right() - indent);
        return l->fontMetrics().boundingRect(cr, int(a) | int(Qt::TextShowMnemonic), text).intersected(cr);
    }

    // The next label on the same line begins a blank's width or more after
    // this one's last character, unless this one is a number and that one
    // its unit.
    void apart(QLabel* l, const QString& text, const QRect& textRect) {
        QWidget* p = l->parentWidget();
        if (!p || l->isWindow() || !l->isVisibleTo(top_) || text.contains(QLatin1Char('\n'))) return;
        // A number touches its unit; a caption ending in a colon announces
        // the value after it.
        static const QRegularExpression number(QStringLiteral("^[-+0-9.,\\s]+$"));
        if (number.match(text).hasMatch() || text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) return;
        const QList<QRect> mine = Ink(l, text, textRect);
        if (mine.isEmpty()) return;
        const QRect last = mine.back().translated(l->pos());
        const int blank = l->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        for (QObject* o : p->children()) {
            auto* s = qobject_cast<QLabel*>(o);
            if (!s || s == l || s->isWindow() || !s->isVisibleTo(top_) || s->frameWidth() > 0) continue;
            const QString other = rules_.longest.contains(s) ? rules_.longest.value(s).value(0) : LabelText(s);
            if (other.trimmed().isEmpty() || other.contains(QLatin1Char('\n'))) continue;
            const QList<QRect> theirs = Ink(s, other, LabelTextRect(s, other));
            if (theirs.isEmpty()) continue;
            const QRect first = theirs.front().translated(s->pos());
            // On one line: the two characters share most of their height.
            const int shared = std::min(last.bottom(), first.bottom()) - std::max(last.top(), first.top()) + 1;
            if (shared * 2 < std::min(last.height(), first.height())) continue;
            const int gap = first.left() - last.right() - 1;
            if (first.left() <= last.left() || gap >= blank) continue;
            report(l, QStringLiteral("%1 (runs into \"%2\": %3 px apart)").arg(text, other).arg(gap), {blank, 0}, {gap, 0});
            return;
        }
    }

    // A picture label shows its whole picture: unless it scales the picture
    // to its size, the picture is no larger than the label (it may lie over
    // the label's frame, hiding no more than the frame's line). A drawing
    // the rules name (a logo on its ground) stays off the picture's edges: a
    // shape cut by an edge shows it was drawn for a larger picture.
    void picture(QLabel* l) {
        const QPixmap pm = l->pixmap();
        const QSize size = pm.deviceIndependentSize().toSize();
        if (!l->hasScaledContents() && (size.width() > l->width() || size.height() > l->height()))
            report(l, QStringLiteral("(picture cut)"), size, l->size().boundedTo(size));
        if (!rules_.drawings.contains(l)) return;
        const QString edges = CutEdges(pm.toImage());
        if (!edges.isEmpty())
            report(l, QStringLiteral("(drawing runs off the picture's %1 edge)").arg(edges), size, size);
    }

    // The edges of a drawing on a plain or shaded ground that the drawing
    // runs off. The ground of each row is its most frequent colour (a shaded
    // ground changes from row to row, not across); an edge pixel unlike its
    // ground is the drawing's. A band drawn across the whole picture meets
    // both opposite edges and is no cut.
    static QString CutEdges(const QImage& picture) {
        const QImage img = picture.convertToFormat(QImage::Format_RGB32);
        const int w = img.width(), h = img.height();
        if (w < 3 || h < 3) return {};
        const auto unlike = [](QRgb a, QRgb b) {
            return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))}) > 48;
        };
        const auto mostFrequent = [](const std::function<QRgb(int)>& at, int n) {
            QHash<QRgb, int> count;
            QRgb best = at(0);
            for (int i = 0; i < n; ++i)
                if (++count[at(i)] > count.value(best)) best = at(i);
            return best;
        };
        // Each edge's pixels of the drawing that the opposite edge does not share.
        int left = 0, right = 0, top = 0, bottom = 0;
        const auto count = [](bool a, bool b, int& ea, int& eb) {
            if (a != b) (a ? ea : eb) += 1;
        };
        for (int y = 0; y < h; ++y) {
            const QRgb ground = mostFrequent([&](int x) { return img.pixel(x, y); }, w);
            count(unlike(img.pixel(0, y), ground), unlike(img.pixel(w - 1, y), ground), left, right);
        }
        const QRgb topGround = mostFrequent([&](int x) { return img.pixel(x, 0); }, w);
        const QRgb bottomGround = mostFrequent([&](int x) { return img.pixel(x, h - 1); }, w);
        for (int x = 0; x < w; ++x)
            count(unlike(img.pixel(x, 0), topGround), unlike(img.pixel(x, h - 1), bottomGround), top, bottom);
        QStringList cut;
        // A stray pixel of smoothing aside.
        if (left >= 2) cut << QStringLiteral("left");
        if (right >= 2) cut << QStringLiteral("right");
        if (top >= 2) cut << QStringLiteral("top");
        if (bottom >= 2) cut << QStringLiteral("bottom");
        return cut.join(QStringLiteral(", "));
    }

    // A path label loses the middle of a long path: its end, the last two
    // names where the label has room for them (the last alone, "data/",
    // seldom tells which project's folder it is), else the last one, must
    // stay whole and clear of the frame around it, and the label must be
    // tall enough.
    void pathLabel(QLabel* l) {
        const QString ellipsis(QChar(0x2026));
        for (const QString& text : textsOf(l, l->text())) {
            const QString saved = l->text();
            l->setText(text);
            const QString shown = l->property("shownText").toString();
            l->setText(saved);
            QStringList names = text.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
            const QString last = names.value(names.size() - 1);
            const QString two = names.size() >= 2 ? names[names.size() - 2] + QLatin1Char('/') + last : last;
            int room = l->contentsRect().width() - 2 * l->margin();
            if (l->frameWidth() > 0) room -= l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
            const bool twoFit = l->fontMetrics().horizontalAdvance(ellipsis + QLatin1Char('/') + two + QLatin1Char('/')) <= room;
            const QString end = twoFit ? two : last;
            const QSize need = TextSize(l, end);
            if (!QString(shown).replace(QLatin1Char('\\'), QLatin1Char('/')).contains(end) ||
                need.height() > l->contentsRect().height())
                report(l, text + QStringLiteral(" (shown as \"") + shown + QStringLiteral("\")"), need,
                       l->contentsRect().size());
            clearGap(l, shown, LabelTextRect(l, shown));
        }
    }

    // What a control paints over what lies beneath it, in its parent's
    // coordinates: its whole rectangle when it fills its background, else only
    // its ink (a label's text or picture, a check box's indicator and text).
    static QRegion Paints(QWidget* s) {
        const QRect g = s->geometry();
        if (s->autoFillBackground()) return g;
        if (qobject_cast<QGroupBox*>(s) || s->metaObject() == &QWidget::staticMetaObject) return {};
        if (auto* l = qobject_cast<QLabel*>(s)) {
            if (!l->pixmap().isNull()) return g;
            // An empty framed label is a picture box: the picture fills it.
            if (l->text().isEmpty()) return l->frameShape() != QFrame::NoFrame ? QRegion(g) : QRegion();
            return l->fontMetrics()
                .boundingRect(l->contentsRect(), int(l->alignment()) | int(Qt::TextWordWrap), LabelText(l))
                .intersected(l->contentsRect())
                .translated(s->pos());
        }
        if (auto* b = qobject_cast<QAbstractButton*>(s); b && (qobject_cast<QCheckBox*>(s) || qobject_cast<QRadioButton*>(s))) {
            const bool radio = qobject_cast<QRadioButton*>(s);
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const QRect ind = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b);
            const QRect draw = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
            QRegion r(ind);
            r += b->fontMetrics().boundingRect(draw, Qt::AlignLeft | Qt::AlignVCenter, b->text()).intersected(draw);
            return r.translated(s->pos());
        }
        return g;
    }

    // Whether a sibling stacked above the control paints over any of it (a
    // pixel of rounding aside).
    void coveredWhole(QWidget* w) {
        QWidget* p = w->parentWidget();
        if (!p || w->isWindow() || !w->isVisibleTo(top_) || insideSkipped(w)) return;
        const QRect g = w->geometry();
        const QObjectList& siblings = p->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (!s || s->isWindow() || !s->isVisibleTo(top_) || !s->geometry().intersects(g)) continue;
            const QRect over = (Paints(s) & QRegion(g)).boundingRect();
            if (over.width() >= 2 && over.height() >= 2) {
                const QRect sg = s->geometry();
                report(w, QStringLiteral("(covered by %1 at %2,%3 %4x%5)")
                              .arg(QString::fromLatin1(s->metaObject()->className()))
                              .arg(Tw(sg.x()))
                              .arg(Tw(sg.y()))
                              .arg(Tw(sg.width()))
                              .arg(Tw(sg.height())),
                       g.size(), over.size());
                return;
            }
        }
    }

    static bool DrawsOwnEdge(const QWidget* s) {
        if (auto* b = qobject_cast<const QPushButton*>(s)) return !b->isFlat();
        if (auto* e = qobject_cast<const QLineEdit*>(s)) return e->hasFrame();
        if (auto* c = qobject_cast<const QComboBox*>(s)) return c->hasFrame();
        return qobject_cast<const QAbstractSpinBox*>(s) != nullptr;
    }

    // A button's frame is a line a pixel wide along each edge: the one pixel
    // that rounding lets a text lose is the whole of that line.
    void buttonFrame(QPushButton* b) {
        if (b->isFlat() || b->isWindow() || !b->isVisibleTo(top_) || insideSkipped(b)) return;
        const QRect r(b->mapTo(top_, QPoint(0, 0)), b->size());
        for (QWidget* a = b->parentWidget(); a; a = a->parentWidget()) {
            // What lies in a scrolling area can be scrolled to.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(a->parentWidget()); area && a == area->viewport()) break;
            const QRect ar(a == top_ ? QPoint(0, 0) : a->mapTo(top_, QPoint(0, 0)), a->size());
            if (!ar.contains(r)) {
                report(b, b->text() + QStringLiteral(" (frame past %1's edge)").arg(QString::fromLatin1(a->metaObject()->className())),
                       r.size(), ar.intersected(r).size());
                return;
            }
            if (a == top_) break;
        }
        QWidget* p = b->parentWidget();
        if (!p) return;
        const QRect g = b->geometry();
        const QRect edges[4] = {{g.left(), g.top(), g.width(), 1}, {g.left(), g.bottom(), g.width(), 1},
                                {g.left(), g.top(), 1, g.height()}, {g.right(), g.top(), 1, g.height()}};
        static const char* const names[4] = {"top", "bottom", "left", "right"};
        const QObjectList& siblings = p->children();
        for (qsizetype i = siblings.indexOf(b) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (!s || s->isWindow() || !s->isVisibleTo(top_) || !s->geometry().intersects(g)) continue;
            // A neighbour with a frame of its own draws a line where they
            // meet; a text leaves the line between its characters (its ink
            // is checked on its own). What hides the line fills its box: a
            // picture, a panel.
            if (DrawsOwnEdge(s)) continue;
            const QRegion paints = Paints(s);
            if (paints != QRegion(s->geometry())) continue;
            for (int e = 0; e < 4; ++e) {
                // A corner's pixel or two under a neighbour leaves the line.
                const QRect over = (paints & QRegion(edges[e])).boundingRect();
                if (std::max(over.width(), over.height()) * 3 <= std::max(edges[e].width(), edges[e].height())) continue;
                const QRect sg = s->geometry();
                report(b, b->text() + QStringLiteral(" (%1 edge under %2 at %3,%4 %5x%6)")
                                          .arg(QString::fromLatin1(names[e]), QString::fromLatin1(s->metaObject()->className()))
                                          .arg(Tw(sg.x()))
                                          .arg(Tw(sg.y()))
                                          .arg(Tw(sg.width()))
                                          .arg(Tw(sg.height())),
                       g.size(), over.size());
                return;
            }
        }
    }

    // Whether a sibling stacked above the control hides part of the ink of a
    // character of its text (one line laid out from the left of `textRect`,
    // in the control's coordinates; blanks may lie under other controls).
    void uncovered(QWidget* w, const QString& text, const QRect& textRect) {
        QWidget* p = w->parentWidget();
        if (!p || w->isWindow() || textRect.isEmpty() || !w->isVisibleTo(top_) || text.contains(QLatin1Char('\n')))
            return;
        const QFontMetrics fm = w->fontMetrics();
        QString shown = text;
        shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const QObjectList& siblings = p->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (!s || s->isWindow() || !s->isVisibleTo(top_) || !s->geometry().intersects(textRect.translated(w->pos())))
                continue;
            const QRegion paints = Paints(s);
            for (qsizetype c = 0; c < shown.size(); ++c) {
                if (shown[c].isSpace()) continue;
                // The character's ink, on the line's baseline.
                const int x = textRect.left() + fm.horizontalAdvance(shown.left(c));
                const int baseline = textRect.top() + (textRect.height() - fm.height()) / 2 + fm.ascent();
                const QRect glyph = fm.boundingRect(shown[c]).translated(x, baseline).translated(w->pos());
                if (paints.intersects(glyph)) {
                    const QRect sg = s->geometry();
                    report(w, QStringLiteral("%1 (\"%2\" covered by %3 at %4,%5 %6x%7)")
                                  .arg(text, QString(shown[c]), QString::fromLatin1(s->metaObject()->className()))
                                  .arg(Tw(sg.x()))
                                  .arg(Tw(sg.y()))
                                  .arg(Tw(sg.width()))
                                  .arg(Tw(sg.height())),
                           glyph.size(), (QRegion(glyph) - paints).boundingRect().size());
                    return;
                }
            }
        }
    }

    // The ink of each character of a text laid out in `textRect` (the
    // control's coordinates) on its line's baseline, or the whole rectangle
    // of a text of several lines.
    static QList<QRect> Ink(const QWidget* w, const QString& text, const QRect& textRect) {
        if (text.contains(QLatin1Char('\n'))) return {textRect};
        const QFontMetrics fm = w->fontMetrics();
        QString shown = text;
        shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        QList<QRect> ink;
        int x = textRect.left();
        const int baseline = textRect.top() + (textRect.height() - fm.height()) / 2 + fm.ascent();
        const QRect within = textRect.adjusted(-1, -1, 1, 1);
        for (qsizetype c = 0; c < shown.size(); ++c) {
            const QRect glyph = fm.boundingRect(shown[c]).translated(x, baseline).intersected(within);
            if (!shown[c].isSpace() && !glyph.isEmpty()) ink << glyph;
            x += fm.horizontalAdvance(shown[c]);
        }
        return ink;
    }

    // A framed label's text as it really paints: the label drawn with the
    // text and without it, the difference being its ink. No ink may lie in
    // the column or row just inside the frame: a stroke that ends on the
    // frame's line reads as cut there.
    static QImage Rendered(QLabel* l) {
        QImage img(l->size(), QImage::Format_RGB32);
        img.fill(l->palette().color(l->backgroundRole()));
        l->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return img;
    }

    void inkOffFrame(QLabel* l, const QString& text) {
        const QString saved = l->text();
        l->setText(text);
        const QImage with = Rendered(l);
        l->setText(QString());
        const QImage without = Rendered(l);
        l->setText(saved);
        const QRect cr = l->contentsRect();
        // A pixel the text darkens or lightens by more than a faint edge of anti-aliasing.
        const auto ink = [&](int x, int y) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            return std::abs(qGray(a) - qGray(b)) > 64;
        };
        QStringList sides;
        for (int y = cr.top(); y <= cr.bottom(); ++y) {
            if (ink(cr.left(), y) && !sides.contains(u"left")) sides << QStringLiteral("left");
            if (ink(cr.right(), y) && !sides.contains(u"right")) sides << QStringLiteral("right");
        }
        for (int x = cr.left(); x <= cr.right(); ++x) {
            if (ink(x, cr.top()) && !sides.contains(u"top")) sides << QStringLiteral("top");
            if (ink(x, cr.bottom()) && !sides.contains(u"bottom")) sides << QStringLiteral("bottom");
        }
        if (!sides.isEmpty())
            report(l, text + QStringLiteral(" (ink against its frame at the %1)").arg(sides.join(QStringLiteral(", "))),
                   cr.size(), cr.size());
    }

    // A sibling whose edge cuts what runs into it: a box, a button, a list, a
    // framed or picture label.
    static bool HasEdge(const QWidget* s) {
        if (auto* l = qobject_cast<const QLabel*>(s))
            return l->frameShape() != QFrame::NoFrame || !l->pixmap().isNull();
        return qobject_cast<const QLineEdit*>(s) || qobject_cast<const QPushButton*>(s) ||
               qobject_cast<const QComboBox*>(s) || qobject_cast<const QAbstractSpinBox*>(s) ||
               qobject_cast<const QAbstractScrollArea*>(s);
    }

    // A text's ink keeps clear pixels from every box, button or list it runs
    // into, whichever of the two is painted last (one to its right, `Gap`
    // below it), and stays off the frame it sits in: a character that ends
    // on an edge reads as cut.
    static constexpr int Gap = 2;

    void clearGap(QWidget* w, const QString& text, const QRect& textRect) {
        QWidget* p = w->parentWidget();
        if (!p || w->isWindow() || textRect.isEmpty() || !w->isVisibleTo(top_)) return;
        QList<QRect> glyphs = Ink(w, text, textRect);
        if (glyphs.isEmpty()) return;
        QRect all;
        for (const QRect& g : glyphs) all |= g;
        // A text in a frame of its own stays inside it; its neighbours lie
        // beyond that frame.
        // Its first and last characters keep a clear pixel from the frame's
        // sides: a stroke that ends on the frame's line reads as cut there.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->frameWidth() > 0) {
            const QRect inner = l->contentsRect();
            if (!inner.contains(all))
                report(w, text + QStringLiteral(" (ink on its frame)"), all.size(), inner.intersected(all).size());
            else if (rules_.inkOffFrames)
                inkOffFrame(l, text);
            return;
        }
        for (QObject* o : p->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s == w || s->isWindow() || !s->isVisibleTo(top_) || !HasEdge(s)) continue;
            const QRect sg = s->geometry();
            for (const QRect& g : glyphs) {
                const QRect ink = g.translated(w->pos());
                // Clear pixels between the character and the sibling (less
                // than none where they overlap).
                const int clear = std::max({sg.left() - ink.right() - 1, ink.left() - sg.right() - 1,
                                            sg.top() - ink.bottom() - 1, ink.top() - sg.bottom() - 1});
                // What lies before the text or above it is the label's own
                // box or the row above; only what the text runs into cuts it.
                if (sg.left() <= ink.left() && sg.top() <= ink.top()) continue;
                // A character's foot sits closer to its baseline than its side
                // to the next character: a box below needs the wider gap.
                const bool below = sg.top() > ink.bottom() && sg.left() <= ink.right() && sg.right() >= ink.left();
                if (clear >= (below ? Gap : 1)) continue;
                report(w, QStringLiteral("%1 (ink %2 px from %3 at %4,%5 %6x%7)")
                              .arg(text)
                              .arg(clear)
                              .arg(QString::fromLatin1(s->metaObject()->className()))
                              .arg(Tw(sg.x()))
                              .arg(Tw(sg.y()))
                              .arg(Tw(sg.width()))
                              .arg(Tw(sg.height())),
                       ink.size(), (QRegion(ink) - QRegion(sg)).boundingRect().size());
                return;
            }
        }
        // Inside the frame of the box it sits in.
        if (auto* g = qobject_cast<QGroupBox*>(p); g && !g->isFlat()) {
            const QRect ink = all.translated(w->pos());
            const int c = rules_.frameClearance;
            const QRect inner = g->rect().adjusted(1 + c, 0, -2 - c, -2 - c);
            if (!inner.contains(ink))
                report(w, text + QStringLiteral(" (ink %1 px from its frame's edge)")
                                     .arg(std::min({ink.left() - 1, g->width() - 2 - ink.right(), g->height() - 2 - ink.bottom()})),
                       ink.size(), inner.intersected(ink).size());
        }
    }

    static void buttonOption(QAbstractButton* b, QStyleOptionButton& opt, const QString& text) {
        opt.initFrom(b);
        opt.text = text;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
    }

    void pushButton(QPushButton* b) {
        for (const QString& text : textsOf(b, b->text())) {
            QStyleOptionButton opt;
            buttonOption(b, opt, text);
            if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
            if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
            QSize content = TextSize(b, text);
            if (!b->icon().isNull()) content.rwidth() += b->iconSize().width() + 4;
            opt.rect = b->rect();
            const QRect draw = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            fit(b, text, content.width() + b->width() - draw.width(), b->width(), content.height(), draw.height());
        }
    }

    void indicatorButton(QAbstractButton* b, QStyle::SubElement contents) {
        for (const QString& text : textsOf(b, b->text())) {
            QStyleOptionButton opt;
            buttonOption(b, opt, text);
            const QSize content = TextSize(b, text);
            opt.rect = b->rect();
            const QRect draw = b->style()->subElementRect(contents, &opt, b);
            fit(b, text, content.width() + b->width() - draw.width(), b->width(), content.height(),
                draw.height());
            const QRect textRect = b->fontMetrics().boundingRect(draw, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text).intersected(draw);
            uncovered(b, text, textRect);
            clearGap(b, text, textRect);
            focusRoom(b, text, textRect, contents == QStyle::SE_RadioButtonContents);
        }
    }

    // A check box or option button draws its focus frame a few pixels
    // around its text, past its own edge if need be: that room stays clear
    // of the boxes and buttons its text runs into, or the text reads as
    // part of the next control.
    void focusRoom(QAbstractButton* b, const QString& text, const QRect& textRect, bool radio) {
        QWidget* p = b->parentWidget();
        if (!p || b->isWindow() || text.isEmpty() || !b->isVisibleTo(top_)) return;
        QStyleOptionButton opt;
        buttonOption(b, opt, text);
        opt.rect = QRect(0, 0, b->width() + b->fontMetrics().height(), b->height());  // room to the right, unclipped
        // Across, the focus frame; down, the text's own line (what lies
        // above or below it is the row before or after).
        QRect focus = b->style()
                          ->subElementRect(radio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect, &opt, b)
                          .translated(b->pos());
        focus.setTop(b->y() + textRect.top());
        focus.setBottom(b->y() + textRect.bottom());
        for (QObject* o : p->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s == b || s->isWindow() || !s->isVisibleTo(top_) || !HasEdge(s)) continue;
            const QRect sg = s->geometry();
            // Only what lies after the text, which it runs into.
            if (!sg.intersects(focus) || sg.left() <= focus.left() + 3) continue;
            report(b, QStringLiteral("%1 (focus frame runs into %2 at %3,%4 %5x%6)")
                          .arg(text, QString::fromLatin1(s->metaObject()->className()))
                          .arg(Tw(sg.x()))
                          .arg(Tw(sg.y()))
                          .arg(Tw(sg.width()))
                          .arg(Tw(sg.height())),
                   focus.size(), (QRegion(focus) - QRegion(sg)).boundingRect().size());
            return;
        }
    }

    void toolButton(QToolButton* b) {
        if (b->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        for (const QString& text : textsOf(b, b->text())) {
            QStyleOptionToolButton opt;
            opt.initFrom(b);
            opt.text = text;
            opt.toolButtonStyle = b->toolButtonStyle();
            const QSize content = TextSize(b, text);
            const QSize need = b->style()->sizeFromContents(QStyle::CT_ToolButton, &opt, content, b);
            fit(b, text, need.width(), b->width(), content.height(), b->height());
        }
    }

    void combo(QComboBox* c) {
        QStringList texts;
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        if (c->isEditable() && !c->currentText().isEmpty() && !texts.contains(c->currentText()))
            texts << c->currentText();
        texts << rules_.longest.value(c);
        for (const QString& text : texts) {
            if (text.isEmpty()) continue;
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = c->isEditable();
            opt.frame = c->hasFrame();
            opt.currentText = text;
            opt.subControls = QStyle::SC_All;
            const QSize content(TextSize(c, text).width(), c->fontMetrics().height());
            opt.rect = c->rect();
            // The label is drawn one pixel in from each side of the edit field.
            const QRect draw = c->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                          QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
            fit(c, text, content.width() + c->width() - draw.width(), c->width(), content.height(),
                draw.height());
        }
    }

    void lineEdit(QLineEdit* e) {
        if (e->echoMode() != QLineEdit::Normal) return;
        for (const QString& text : textsOf(e, e->text())) {
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            opt.midLineWidth = 0;
            opt.state |= QStyle::State_Sunken;
            QRect draw = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
            const QMargins tm = e->textMargins();
            // The text box keeps two pixels clear on each side.
            draw = draw.marginsRemoved(tm).adjusted(2, 0, -2, 0);
            const QSize content = TextSize(e, text);
            fit(e, text, content.width() + e->width() - draw.width(), e->width(), content.height(),
                draw.height());
            // The box shows its text from the start only while the text's
            // whole advance and the cursor after it fit; otherwise it
            // scrolls to the cursor at the end and pushes the first
            // character against its frame.
            const int natural = e->fontMetrics().horizontalAdvance(text) + 1;
            if (rules_.inkOffFrames && content.width() <= draw.width() && natural > draw.width())
                report(e, text + QStringLiteral(" (scrolled: its start pushed against the frame)"),
                       {natural + e->width() - draw.width(), content.height()}, e->size());
        }
    }

    void groupBox(QGroupBox* g) {
        for (const QString& text : textsOf(g, g->title())) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = text;
            opt.lineWidth = 1;
            opt.midLineWidth = 0;
            opt.textAlignment = g->alignment();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
            if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
            opt.rect = g->rect();
            QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            const QRect frame = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, g);
            if (g->isCheckable())
                label = label.united(g->style()->subControlRect(QStyle::CC_GroupBox, &opt,
                                                                QStyle::SC_GroupBoxCheckBox, g));
            // The title stays inside the box's frame, clear of its corners.
            const int right = frame.right() - 2;
            fit(g, text, label.right() + 1, right + 1, label.height(), g->height());
        }
        if (rules_.frameLines) frameShown(g);
        if (rules_.wholeFrames.contains(g)) frameWhole(g);
    }

    // The frame's lines as the box paints them without its controls: what
    // differs from its background and its fill outside its title.
    static QRegion FrameLines(QGroupBox* g) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.rect = g->rect();
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QColor back = g->palette().color(g->backgroundRole());
        QImage img(g->size(), QImage::Format_RGB32);
        img.fill(back);
        g->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QRgb inside = img.pixel(img.width() / 2, img.height() - 3);
        QList<QRect> runs;
        for (int y = 0; y < img.height(); ++y) {
            int start = -1;
            for (int x = 0; x <= img.width(); ++x) {
                const bool line = x < img.width() && img.pixel(x, y) != back.rgb() &&
                                  img.pixel(x, y) != inside && !label.contains(x, y);
                if (line && start < 0) start = x;
                if (!line && start >= 0) runs << QRect(start, y, x - start, 1), start = -1;
            }
        }
        QRegion lines;
        lines.setRects(runs.constData(), int(runs.size()));
        return lines;
    }

    void frameWhole(QGroupBox* g) {
        if (g->isFlat() || !g->isVisibleTo(top_) || g->width() <= 0 || g->height() <= 0) return;
        const QRegion lines = FrameLines(g);
        QList<QWidget*> controls;
        for (QObject* o : g->children())
            if (auto* s = qobject_cast<QWidget*>(o); s && !s->isWindow() && s->isVisibleTo(top_)) controls << s;
        for (QWidget* s : controls) {
            const QRect over = (Paints(s) & lines).boundingRect();
            if (!over.isEmpty())
                report(s, g->title() + QStringLiteral(" (frame line under it at %1,%2 %3x%4 px)")
                                           .arg(over.x()).arg(over.y()).arg(over.width()).arg(over.height()),
                       {}, over.size());
        }
        // An option's or check box's text ends a blank's width before the
        // next control on its line (its indicator, for an option), or it
        // reads as part of that control.
        // So does a picture's drawing (an option's sample beside it).
        for (QWidget* w : controls) {
            QRect last;
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->pixmap().isNull()) {
                const QImage img = l->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
                QHash<QRgb, int> count;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) ++count[img.pixel(x, y)];
                QRgb ground = img.pixel(0, 0);
                for (auto it = count.cbegin(); it != count.cend(); ++it)
                    if (it.value() > count.value(ground)) ground = it.key();
                for (int x = img.width() - 1; x >= 0 && last.isNull(); --x)
                    for (int y = 0; y < img.height(); ++y)
                        if (img.pixel(x, y) != ground) last |= QRect(x, y, 1, 1);
                if (last.isNull()) continue;
                // The drawing's whole height at its rightmost column.
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        if (img.pixel(x, y) != ground) last.setTop(std::min(last.top(), y)), last.setBottom(std::max(last.bottom(), y));
                last.translate(l->pos());
                text = QStringLiteral("(picture)");
            } else {
                auto* b = qobject_cast<QAbstractButton*>(w);
                const bool radio = qobject_cast<QRadioButton*>(w);
                if (!b || !(radio || qobject_cast<QCheckBox*>(w)) || b->text().isEmpty()) continue;
                QStyleOptionButton opt;
                buttonOption(b, opt, b->text());
                opt.rect = b->rect();
                const QRect draw = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
                const QRect textRect = b->fontMetrics().boundingRect(draw, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, b->text());
                const QList<QRect> ink = Ink(b, b->text(), textRect);
                if (ink.isEmpty()) continue;
                last = ink.front();
                for (const QRect& r : ink) last = r.right() > last.right() ? r : last;
                last.translate(b->pos());
                text = b->text();
            }
            const int blank = w->fontMetrics().horizontalAdvance(QLatin1Char(' '));
            for (QWidget* s : controls) {
                if (s == w) continue;
                QRect next = s->geometry();
                if (auto* nb = qobject_cast<QAbstractButton*>(s); nb && (qobject_cast<QRadioButton*>(s) || qobject_cast<QCheckBox*>(s))) {
                    QStyleOptionButton no;
                    buttonOption(nb, no, nb->text());
                    no.rect = nb->rect();
                    next = nb->style()
                               ->subElementRect(qobject_cast<QRadioButton*>(s) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &no, nb)
                               .translated(nb->pos());
                }
                if (next.bottom() < last.top() || next.top() > last.bottom() || next.right() <= last.left()) continue;
                const int gap = next.left() - last.right() - 1;
                if (gap < blank)
                    report(w, QStringLiteral("%1 (%2 px before %3 at %4,%5)")
                                  .arg(text)
                                  .arg(gap)
                                  .arg(QString::fromLatin1(s->metaObject()->className()))
                                  .arg(Tw(s->x()))
                                  .arg(Tw(s->y())),
                           {blank, 0}, {gap, 0});
            }
        }
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                if (!(Paints(controls[i]) & Paints(controls[j])).isEmpty())
                    report(controls[i], g->title() + QStringLiteral(" (overlaps %1 at %2,%3)")
                                                         .arg(QString::fromLatin1(controls[j]->metaObject()->className()))
                                                         .arg(Tw(controls[j]->x()))
                                                         .arg(Tw(controls[j]->y())),
                           controls[i]->size(), controls[i]->geometry().intersected(controls[j]->geometry()).size());
    }

    // No control in the box paints over a line of its frame for most of its
    // length: a frame whose border disappears under a control no longer
    // shows what it holds.
    void frameShown(QGroupBox* g) {
        if (g->isFlat() || !g->isVisibleTo(top_) || g->width() <= 0 || g->height() <= 0) return;
        const QRegion lines = FrameLines(g);
        // How long the frame's line is in each row and column: a row or
        // column holds one of its lines when the line runs a third of the
        // box's width or height there (a row through the middle only
        // crosses the two side lines).
        QHash<int, int> lineRow, lineColumn;
        const auto lengths = [](const QRegion& region, QHash<int, int>& rows, QHash<int, int>& columns) {
            for (const QRect& r : region) {
                for (int y = r.top(); y <= r.bottom(); ++y) rows[y] += r.width();
                for (int x = r.left(); x <= r.right(); ++x) columns[x] += r.height();
            }
        };
        lengths(lines, lineRow, lineColumn);
        for (QObject* o : g->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s->isWindow() || !s->isVisibleTo(top_)) continue;
            // A line broken here and there by the controls on it still
            // shows the frame; one hidden for most of its length does not.
            QHash<int, int> hiddenRow, hiddenColumn;
            lengths(Paints(s) & lines, hiddenRow, hiddenColumn);
            QSize over(0, 0);
            for (auto it = hiddenRow.cbegin(); it != hiddenRow.cend(); ++it) {
                const int length = lineRow.value(it.key());
                if (length * 3 >= g->width() && it.value() * 3 > length * 2) over.setWidth(std::max(over.width(), it.value()));
            }
            for (auto it = hiddenColumn.cbegin(); it != hiddenColumn.cend(); ++it) {
                const int length = lineColumn.value(it.key());
                if (length * 3 >= g->height() && it.value() * 3 > length * 2)
                    over.setHeight(std::max(over.height(), it.value()));
            }
            if (over.isNull()) continue;
            report(g, g->title() + QStringLiteral(" (frame line covered by %1 at %2,%3 %4x%5)")
                                       .arg(QString::fromLatin1(s->metaObject()->className()))
                                       .arg(Tw(s->x()))
                                       .arg(Tw(s->y()))
                                       .arg(Tw(s->width()))
                                       .arg(Tw(s->height())),
                   g->size(), over);
            return;
        }
    }

    void list(QListView* v) {
        if (v->viewMode() == QListView::IconMode) return;
        QAbstractItemModel* m = v->model();
        if (!m) return;
        const int hasWidth = v->viewport()->width();
        for (int r = 0; r < m->rowCount(v->rootIndex()); ++r) {
            const QModelIndex i = m->index(r, v->modelColumn(), v->rootIndex());
            const QSize need = v->sizeHintForIndex(i);
            fit(v, i.data().toString(), need.width(), hasWidth, need.height(), v->viewport()->height());
        }
        for (const QString& text : rules_.longest.value(v)) {
            const int need = TextSize(v, text).width() + 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
            fit(v, text, need, hasWidth, 0, 0);
        }
    }

    void table(QTableView* t) {
        QAbstractItemModel* m = t->model();
        if (!m) return;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (t->isColumnHidden(c)) continue;
            const int has = t->columnWidth(c);
            for (int r = 0; r < m->rowCount(); ++r) {
                if (t->isRowHidden(r)) continue;
                const QModelIndex i = m->index(r, c);
                const QString text = i.data().toString();
                if (text.isEmpty()) continue;
                // Clear of the grid lines by the margin the style keeps
                // around an item's text, whatever the grid's own padding.
                const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
                // The grid line takes the column's last pixel: a cell as wide
                // as its text's size hint wraps it or elides it there.
                const int gridLine = t->showGrid() ? 1 : 0;
                const QSize need = t->sizeHintForIndex(i).expandedTo(
                    QSize(TextSize(t, text).width() + 2 * margin, 0)) + QSize(gridLine, 0);
                fit(t, QStringLiteral("[%1,%2] %3").arg(r).arg(c).arg(text), need.width(), has,
                    t->fontMetrics().height(), t->rowHeight(r));
            }
        }
    }
};

}  // namespace detail

// Every text of the window `top` and its child controls (top-level windows it
// owns are walked on their own) that its control cannot show whole.
inline QList<ClippedText> ClippedTexts(QWidget* top, const TextFitRules& rules = {}) {
    detail::Walk walk(top, rules);
    walk.run();
    return walk.found;
}

// One line per clipped text, for a test's failure message.
inline QString Describe(const QList<ClippedText>& clipped) {
    QStringList lines;
    for (const ClippedText& c : clipped)
        lines << QStringLiteral("%1 \"%2\": needs %3x%4 px, has %5x%6")
                     .arg(c.path, c.text)
                     .arg(c.needed.width())
                     .arg(c.needed.height())
                     .arg(c.has.width())
                     .arg(c.has.height());
    return lines.join(QLatin1Char('\n'));
}

// Shows a program's windows one after another and walks each, gathering the
// texts they cut and the windows walked. A legibility test derives its fixture
// from it (or keeps one) and ends with what it found.
class WindowWalker {
public:
    QList<ClippedText> clipped;
    QStringList walked;  // class names of the windows walked
    // Every window walked checks its texts against their frames as painted.
    bool inkOffFrames = false;

    // Every window walked from now on has each control of class T cut by
    // design, for `reason` (the program's folder lists, say).
    template <class T>
    void cutInEveryWindow(const QString& reason) {
        everyWindow_.push_back([reason](const QWidget* top, TextFitRules& r) { r.cutAll<T>(top, reason); });
    }
    // Every window walked from now on keeps texts `pixels` clear of frames.
    void frameClearanceInEveryWindow(int pixels) {
        everyWindow_.push_back([pixels](const QWidget*, TextFitRules& r) { r.frameClearance = pixels; });
    }
    // Every window walked from now on gets this rule added to its own.
    void inEveryWindow(std::function<void(const QWidget*, TextFitRules&)> add) { everyWindow_.push_back(std::move(add)); }

    // Shows the window, lets it lay itself out and walks it.
    void Walk(QWidget* w, TextFitRules rules = {}) {
        w->show();
        QCoreApplication::processEvents();
        for (const auto& add : everyWindow_) add(w, rules);
        rules.inkOffFrames = rules.inkOffFrames || inkOffFrames;
        clipped += ClippedTexts(w, rules);
        if (qobject_cast<QDialog*>(w) && rules.placedByDesign.isEmpty()) centred(w);
        walked << QString::fromLatin1(w->metaObject()->className());
    }

    // Builds a window as the program does (construction, then its load
    // procedure), shows it and walks it.
    template <class F, class... Args>
    void Open(Args... args) {
        OpenWith<F>([](F&, TextFitRules&) {}, args...);
    }
    // The same, with the window's run-time texts and cut-by-design controls.
    template <class F, class Rules, class... Args>
    void OpenWith(Rules rules, Args... args) {
        auto f = std::make_unique<F>(args...);
        if constexpr (requires { f->Form_Load(); }) f->Form_Load();
        TextFitRules r;
        rules(*f, r);
        Walk(f.get(), r);
    }

private:
    std::vector<std::function<void(const QWidget*, TextFitRules&)>> everyWindow_;

    // A dialog opens centred across its screen or over the window it belongs
    // to (some stand higher or lower by design), not at the screen's corner.
    void centred(QWidget* w) {
        QScreen* s = w->screen();
        if (!s) return;
        const QPoint c = w->geometry().center();
        const int tolerance = s->geometry().width() / 8;
        const auto near = [&](QPoint ref) { return std::abs(c.x() - ref.x()) <= tolerance; };
        QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        if (near(s->geometry().center()) || near(s->availableGeometry().center()) ||
            (owner && near(owner->geometry().center())))
            return;
        clipped.append({QString::fromLatin1(w->metaObject()->className()),
                        QStringLiteral("(opens at %1,%2, not centred)").arg(w->x()).arg(w->y()),
                        w->size(), s->geometry().size()});
    }
};

}  // namespace platform::testing
