#pragma once
// The application object every program (and every windowed test) starts with:
// a QApplication that speaks the interface's language in the toolkit's own
// dialogs (file, print and colour dialogs, standard buttons) as well.
#include <QtWidgets/QApplication>

class QTranslator;

namespace platform {

// Loads the toolkit's Japanese translation ("qtbase_ja.qm" in the toolkit's
// translations folder) into the application. Returns false when it is not
// installed; the toolkit's dialogs then stay in English.
bool InstallToolkitTranslation(QCoreApplication& app);

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
};

}  // namespace platform
