#pragma once
// Choosing a folder (a modal dialog through ShowModal, so tests can script it).
#include <QtCore/QString>

class QWidget;

namespace platform {

// The folder chosen, "" when the person cancelled.
QString ChooseFolder(QWidget* parent, const QString& title, const QString& start);

}  // namespace platform
