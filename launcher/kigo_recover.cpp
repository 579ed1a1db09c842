#include "launcher/kigo_recover.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "shared/file_names.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

namespace launcher {

namespace {

// The library file names of the repair list, in order, as the other programs
// read them.
const char* const RepairList[] = {names::FittingLib, names::ElevationSymbolLib, names::UnusedSymbolLib,
                                  names::PlanSymbolLib};

// The existing file of that name in the folder (exact case first, then any
// case), or the path under the given name when there is none.
QString FindFile(const QString& folder, const QString& name) {
    const QString exact = base::JoinPath(folder, name);
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return base::JoinPath(folder, e);
    return exact;
}

void Remove(const QString& path) {
    QFile f(path);
    if (f.exists() && !f.remove()) base::Raise(base::err::PermissionDenied, path);
}

void RepairOne(const QString& folder, const QString& libName) {
    const QString lib = FindFile(folder, libName);
    if (base::FileLength(lib) != 0) return;
    Remove(lib);
    const QString stem = libName.left(libName.lastIndexOf(u'.'));
    const QString backup = FindFile(folder, stem + names::ExtSymbolLibBackup);
    if (base::FileLength(backup) == 0) {
        Remove(backup);
        return;
    }
    // The library takes the name the other programs read.
    if (!QFile::rename(backup, base::JoinPath(folder, libName))) base::Raise(base::err::PermissionDenied, backup);
}

}  // namespace

void KigoRecover() {
    const QString folder = base::ProgramFolder();
    for (const char* name : RepairList) {
        try {
            RepairOne(folder, QString::fromUtf8(name));
        } catch (const base::RunError&) {
            // Nothing is shown: this name is abandoned, the next one goes on.
        }
    }
}

}  // namespace launcher
