#include "platform/application.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

namespace platform {

bool InstallToolkitTranslation(QCoreApplication& app) {
    // Owned by the application: it lives as long as the dialogs it translates.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

// Dates and times in the toolkit's dialogs (the file dialog's 更新日時) in
// the Japanese form, unless the user chose a form of their own. Read when the
// application starts, so set before it.
int& JapaneseDates(int& argc) {
    const auto chosen = [](const char* name) {
        const QByteArray v = qgetenv(name);
        return !v.isEmpty() && v != "C" && v != "POSIX" && !v.startsWith("C.");
    };
    if (!chosen("LC_ALL") && !chosen("LC_TIME")) qputenv("LC_TIME", "ja_JP.UTF-8");
    return argc;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(JapaneseDates(argc), argv) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    InstallToolkitTranslation(*this);
}

}  // namespace platform
