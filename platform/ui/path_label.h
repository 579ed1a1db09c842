#pragma once
// A label that shows a folder or file path: a path longer than the label
// loses its middle ("/home/…/山田邸/図面/"), so that its start and its end
// (the last two names, where they fit) stay readable; the whole path is its
// tool tip.
// text() stays the whole path.
#include <QtWidgets/QLabel>

namespace platform {

class PathLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
public:
    explicit PathLabel(QWidget* parent = nullptr);
    // The text as the label draws it in its present size.
    QString shownText() const;
    // Where the last `names` names of a path begin: the index of the
    // separator before them (trailing separators belong to the last name),
    // 0 when the path has no more names than that.
    static qsizetype TailStart(const QString& path, int names);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    QRect textRect() const;
};

}  // namespace platform
