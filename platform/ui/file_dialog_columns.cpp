#include "platform/ui/file_dialog_columns.h"

#include <QtCore/QEvent>
#include <QtWidgets/QFileDialog>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <functional>
#include <utility>

namespace platform {

namespace {

class ViewportResized : public QObject {
public:
    ViewportResized(QObject* parent, std::function<void()> fit) : QObject(parent), fit_(std::move(fit)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) fit_();
        return false;
    }

private:
    std::function<void()> fit_;
};

}  // namespace

void FitFileDialogColumns(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!model || !tree) return;
    const auto fit = [tree] {
        const QAbstractItemModel* m = tree->model();
        if (!m) return;
        int others = 0;
        for (int c = 1; c < tree->header()->count(); ++c) {
            if (tree->isColumnHidden(c)) continue;
            int widest = tree->columnWidth(c);
            for (int r = 0; r < m->rowCount(tree->rootIndex()); ++r)
                widest = std::max(widest, tree->sizeHintForIndex(m->index(r, c, tree->rootIndex())).width());
            tree->setColumnWidth(c, widest);
            others += widest;
        }
        // The name column gives up what the others need to stay in view,
        // down to its longest name; only longer names make the list scroll.
        int longestName = tree->header()->sectionSizeHint(0);
        for (int r = 0; r < m->rowCount(tree->rootIndex()); ++r)
            longestName = std::max(longestName, tree->sizeHintForIndex(m->index(r, 0, tree->rootIndex())).width());
        tree->setColumnWidth(0, std::max(longestName, tree->viewport()->width() - others));
    };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, fit);
    // A list that grows a vertical scroll bar narrows its viewport after the
    // columns were measured: they are fitted again to the narrower width.
    tree->viewport()->installEventFilter(new ViewportResized(tree->viewport(), fit));
    fit();
}

}  // namespace platform
