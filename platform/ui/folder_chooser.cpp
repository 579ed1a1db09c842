/*
 * Runs Qt's own file dialog in folder mode through ShowModal and hands back the first selected
 * path, or an empty string when it is not accepted.
 */
#include "platform/ui/folder_chooser.h"

#include "platform/modal.h"
#include "platform/ui/file_dialog_columns.h"

#include <QtWidgets/QFileDialog>

namespace platform {

QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) {
    QFileDialog dlg(parent, title, start);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // Needs the non-native option set first, as it looks for Qt child widgets.
    FitFileDialogColumns(dlg);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (ShowModal(dlg) != QDialog::Accepted) return {};
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace platform
