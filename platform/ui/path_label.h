#pragma once
// A label that shows a folder or file path: a path longer than the label
// loses its middle ("/home/…/図面/"), so that its start and its end (the
// folder that differs) stay readable; the whole path is its tool tip.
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

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    QRect textRect() const;
};

}  // namespace platform
