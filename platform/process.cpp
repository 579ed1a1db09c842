/*
 * Starts programs and opens files or web pages through Qt, after checking that the target is
 * acceptable. All three launching functions share one hook, which replaces the real launch while
 * it is set. SuiteProgram launches nothing; it turns a file name into a path that can be handed to
 * StartProgram.
 */
#include "platform/process.h"

#include "base/paths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace platform {
namespace {
StartHook g_hook;
}

void SetStartHook(StartHook hook) { g_hook = std::move(hook); }

bool StartProgram(const QString& path, const QStringList& args, const QString& workingFolder) {
    // The hook comes before the file checks, so a test needs no real program; the working folder
    // is not passed to it.
    if (g_hook) return g_hook(path, args);
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile() || !fi.isExecutable()) return false;
    // Argument list, no shell; this process's working folder stays the current one.
    return QProcess::startDetached(fi.absoluteFilePath(), args, workingFolder);
}

QString SuiteProgram(const QString& exeFileName) {
    QString name = exeFileName.trimmed();
    // Only a bare file name names a suite program.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\')) return {};
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
    // Checked again because removing the extension can leave nothing usable: ".exe" becomes empty
    // and "...exe" becomes "..", the parent folder.
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..")) return {};
    const QDir folder(base::ProgramFolder());
    const QFileInfo exact(folder.filePath(name));
    if (exact.isFile() && exact.isExecutable()) return exact.absoluteFilePath();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Executable);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return folder.absoluteFilePath(e);
    return {};
}

bool OpenDocument(const QString& path) {
    if (g_hook) return g_hook(path, {});
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool OpenUrl(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        u.host().isEmpty())
        return false;
    // Here the hook comes after the checks, so a refused address returns false without reaching
    // it.
    if (g_hook) return g_hook(u.toString(), {});
    return QDesktopServices::openUrl(u);
}

}  // namespace platform
