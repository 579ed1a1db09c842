/*
 * Runs the save dialog and, as a separate step, the question about replacing an existing file, so
 * a caller can settle the final name between the two.
 */
#include "platform/file_dialog.h"

#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/file_dialog_columns.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QFileDialog>

namespace platform {

std::optional<QString> SaveFileDialog(QWidget* parent, const QString& filter, const QString& initialName,
                                      const QString& title, bool askBeforeReplacing) {
    QFileDialog d(parent);
    if (!title.isEmpty()) d.setWindowTitle(title);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    // Qt's option is a negative, so it is set exactly when the caller wants no question.
    d.setOption(QFileDialog::DontConfirmOverwrite, !askBeforeReplacing);
    FitFileDialogColumns(d);
    d.setNameFilter(filter);
    if (!initialName.isEmpty()) d.selectFile(initialName);
    if (ShowModal(d) != QDialog::Accepted) return std::nullopt;
    const QStringList files = d.selectedFiles();
    // Accepted without a file counts as cancelled; first() needs a non-empty list.
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

bool MayReplaceFile(const QString& path, const QString& title) {
    const QFileInfo file(path);
    // exists() is also true for a folder, so that asks too.
    if (!file.exists()) return true;
    return MsgBox(QStringLiteral("'") + file.fileName() + QStringLiteral("' は既に存在します。\r\n置き換えますか？\r\n保存先: ") +
                      file.absolutePath(),
                  MsgButtons::YesNo, MsgIcon::Exclamation, 2, title) == MsgResult::Yes;
}

}  // namespace platform
