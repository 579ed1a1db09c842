#pragma once
// The save dialog of the common-dialog control: a filter, an initial file
// name, a hidden read-only box, and a cancel that changes nothing. It runs
// through ShowModal, so tests fill it with a ScriptedDialogs.
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace platform {

// The chosen file name, or nothing when the user cancelled. `filter` is in the
// form "DXFファイル (*.dxf)".
// `title` is the window title ("" keeps the dialog's own). Without
// `askBeforeReplacing` the dialog asks nothing about a file that exists: for
// a caller that fixes the name (its extension) afterwards and asks about the
// file it will write with MayReplaceFile.
std::optional<QString> SaveFileDialog(QWidget* parent, const QString& filter, const QString& initialName,
                                      const QString& title = {}, bool askBeforeReplacing = true);

// Asked once a save's name is fixed: true when no file of that name exists or
// the user answers Yes to replacing it (No is the default). `title` is the
// box's title.
bool MayReplaceFile(const QString& path, const QString& title);

}  // namespace platform
