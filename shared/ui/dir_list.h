#pragma once
// A folder list: the current folder's parent entry ("..") and its subfolders.
// A double click (or Enter) on an entry opens it and makes it the current
// path; pathChanged is raised for every change of the current path, also one
// made by the program. mouseReleased is raised when a mouse button is let go
// over the list.
#include <QtWidgets/QListWidget>

namespace shared {

class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);

    // The current folder, with '/' separators and no trailing '/' (except the root).
    QString path() const { return path_; }
    // Moves to a folder. Raises RunError 76 when it does not exist.
    void setPath(const QString& folder);

signals:
    void pathChanged(const QString& path);
    void mouseReleased();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void open(QListWidgetItem* item);
    void refill();
    QString path_;
};

// Moves the list to a folder from a settings box: a folder that does not
// exist is passed over without a message; other errors go to the current reporter.
void ShowFolderQuietly(DirList& list, const QString& folder);

// A folder path with exactly one trailing separator; "" stays "". Both '\' and
// '/' count as a separator; the result uses '/'.
QString WithSeparator(const QString& folder);

}  // namespace shared
