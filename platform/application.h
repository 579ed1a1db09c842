#pragma once
// The application object every program (and every windowed test) starts with:
// a QApplication that speaks the interface's language in the toolkit's own
// dialogs (file, print and colour dialogs, standard buttons) as well.
#include <QtWidgets/QApplication>

#include <functional>

class QTranslator;

namespace platform {

// Loads the toolkit's Japanese translation ("qtbase_ja.qm" in the toolkit's
// translations folder) into the application. Returns false when it is not
// installed; the toolkit's dialogs then stay in English.
bool InstallToolkitTranslation(QCoreApplication& app);

// Runs the delivery of one event. A run-time error (base::RunError) that an
// event handler let out is told through the program's reporter (the error
// box) and the event counts as not handled: a failure never leaves through
// the event loop, which would end the program and lose the open work.
bool DeliverReportingRunErrors(const std::function<bool()>& deliver);

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
