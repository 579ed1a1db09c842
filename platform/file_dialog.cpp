#include "platform/file_dialog.h"

#include "platform/modal.h"
#include "platform/ui/file_dialog_columns.h"

#include <QtWidgets/QFileDialog>

namespace platform {

std::optional<QString> SaveFileDialog(QWidget* parent, const QString& filter, const QString& initialName,
                                      const QString& title) {
    QFileDialog d(parent);
    if (!title.isEmpty()) d.setWindowTitle(title);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    FitFileDialogColumns(d);
    d.setNameFilter(filter);
    if (!initialName.isEmpty()) d.selectFile(initialName);
    if (ShowModal(d) != QDialog::Accepted) return std::nullopt;
    const QStringList files = d.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

}  // namespace platform
