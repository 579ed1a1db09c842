#include "platform/ui/file_dialog_columns.h"

#include <QtWidgets/QFileDialog>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace platform {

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
    fit();
}

}  // namespace platform
