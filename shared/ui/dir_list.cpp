/*
 * Lists the subfolders of one folder and lets the user walk the tree. Every move goes through
 * setPath, which checks the folder, stores it, rebuilds the items and then signals; a double click
 * or Enter gets there through open. Each item carries its full target path under PathRole, so its
 * visible text is never parsed.
 */
#include "shared/ui/dir_list.h"

#include "base/paths.h"
#include "base/run_error.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

namespace shared {

namespace {
constexpr int PathRole = Qt::UserRole + 1;

QString Clean(const QString& folder) {
    // An empty folder becomes the root, so the text handed on is never empty.
    QString p = QDir::cleanPath(base::NormalizeSeparators(folder));
    return p.isEmpty() ? QStringLiteral("/") : p;
}
}  // namespace

void ShowFolderQuietly(DirList& list, const QString& folder) {
    // Ignoring the error leaves the list at its former folder, since setPath raises before it
    // touches path_.
    base::Trap trap([](int number) {
        if (number == base::err::PathNotFound) return base::TrapAnswer::Ignore;
        const base::Reporter& r = base::CurrentReporter();
        return r ? r(number) : base::TrapAnswer::Leave;
    });
    trap.step([&] { list.setPath(folder); });
}

QString WithSeparator(const QString& folder) {
    if (folder.isEmpty()) return folder;
    QString f = folder;
    if (!f.endsWith(u'/') && !f.endsWith(u'\\')) f += u'/';
    return base::NormalizeSeparators(f);
}

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { open(it); });
}

void DirList::setPath(const QString& folder) {
    const QString p = Clean(folder);
    if (!QFileInfo(p).isDir()) base::Raise(base::err::PathNotFound, p);
    // The items are read again even for the same folder, which picks up changes on disk; the
    // signal is kept for a real move.
    const bool changed = p != path_;
    path_ = p;
    refill();
    if (changed) emit pathChanged(path_);
}

void DirList::refill() {
    clear();
    QDir dir(path_);
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), this);
        up->setData(PathRole, Clean(path_ + QStringLiteral("/..")));
    }
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& s : subs) {
        auto* it = new QListWidgetItem(s, this);
        it->setData(PathRole, Clean(base::JoinPath(path_, s)));
    }
}

void DirList::open(QListWidgetItem* item) {
    if (!item) return;
    // Taken as a copy first: setPath refills the list, and clear() deletes `item`.
    const QString target = item->data(PathRole).toString();
    base::Trap trap;
    trap.step([&] { setPath(target); });
}

void DirList::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    emit mouseReleased();
}

void DirList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // currentItem() is null when nothing is current; open() passes over that.
        open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

}  // namespace shared
