#pragma once
// Building controls at their designed positions (twips), control arrays,
// bordered clickable labels and the re-entrancy guard.
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtWidgets/QLabel>

class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {

void PlaceTwipsHelper(QWidget* w, int left, int top, int width, int height);

// Creates a W child of parent placed at left, top, width, height (twips).
template <class W>
W* MakeAt(QWidget* parent, int left, int top, int width, int height) {
    W* w = new W(parent);
    PlaceTwipsHelper(w, left, top, width, height);
    return w;
}

// A label; a width or height of 0 sizes the label to its text (placed at left, top).
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width = 0,
                  int height = 0);
QPushButton* MakeButton(QWidget* parent, const QString& text, int left, int top, int width,
                        int height);
// A text box; maxLength 0 means no limit (characters, not bytes).
QLineEdit* MakeTextBox(QWidget* parent, int left, int top, int width, int height,
                       int maxLength = 0);

// A control array: controls addressed by their index (indexes need not be
// contiguous). operator[] of a missing index gives nullptr.
template <class T>
class ControlArray {
public:
    void set(int index, T* control) { items_[index] = control; }
    T* operator[](int index) const { return items_.value(index, nullptr); }
    bool has(int index) const { return items_.contains(index); }
    int count() const { return int(items_.size()); }
    QList<int> indexes() const { return items_.keys(); }
    int lbound() const { return items_.isEmpty() ? 0 : items_.firstKey(); }
    int ubound() const { return items_.isEmpty() ? -1 : items_.lastKey(); }
    // The index of a control of the array, -1 when it is not one of them.
    int indexOf(const QObject* control) const {
        for (auto it = items_.cbegin(); it != items_.cend(); ++it)
            if (it.value() == control) return it.key();
        return -1;
    }
    QList<T*> controls() const { return items_.values(); }

private:
    QMap<int, T*> items_;
};

// A label with a single border that raises Click on a left press.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
    ClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Guards a handler that pumps events against running again inside itself:
//   static bool running; ReentryGuard g(running); if (!g) return;
class ReentryGuard {
public:
    explicit ReentryGuard(bool& flag) : flag_(flag), entered_(!flag) {
        if (entered_) flag_ = true;
    }
    ~ReentryGuard() {
        if (entered_) flag_ = false;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    explicit operator bool() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

}  // namespace platform
