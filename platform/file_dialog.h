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
// `title` is the window title ("" keeps the dialog's own).
std::optional<QString> SaveFileDialog(QWidget* parent, const QString& filter, const QString& initialName,
                                      const QString& title = {});

}  // namespace platform
