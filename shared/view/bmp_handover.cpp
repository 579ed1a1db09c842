/*
 * Hands a drawing over as a bitmap in three independent steps: BmpSakuPath names the file,
 * BmpBytes encodes the picture in memory, and PaintLaunch starts an editor on a path. None of them
 * writes the file, so the caller must do that before the launch.
 */
#include "shared/view/bmp_handover.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "platform/process.h"
#include "shared/file_names.h"

#include <QtCore/QBuffer>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

namespace shared {

QString BmpSakuPath(const QString& bmpFolder, const QString& dataFolder) {
    // Trimmed first, so a setting made of blanks counts as empty and the data folder is used.
    QString folder = bmpFolder.trimmed();
    if (folder.isEmpty()) folder = dataFolder.trimmed();
    const QString name = QStringLiteral("無題.bmp");
    if (folder.isEmpty()) return name;
    return base::JoinPath(base::ResolveStoredPath(folder), name);
}

QByteArray BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image also fails to save and ends up here.
    if (!image.save(&buffer, "BMP")) base::Raise(base::err::OutOfMemory);
    return bytes;
}

bool PaintLaunch(const QString& path, PaintEditor editor) {
    const QStringList args{path};
    if (editor == PaintEditor::Structural) {
        const QString older = platform::SuiteProgram(QString::fromUtf8(names::RasterEditorL));
        if (!older.isEmpty()) return platform::StartProgram(older, args);
        return platform::OpenDocument(path);
    }
    const QString paint = platform::SuiteProgram(QStringLiteral("TLVPAINT.EXE"));
    // A paint program that is found but does not start lets the search go on. The older editor,
    // once found, settles the result alone: if its start fails, the system's program is not tried.
    if (!paint.isEmpty() && platform::StartProgram(paint, args)) return true;
    const QString older = platform::SuiteProgram(QString::fromUtf8(names::RasterEditorL));
    if (!older.isEmpty()) return platform::StartProgram(older, args);
    const QString system = QStandardPaths::findExecutable(QStringLiteral("pbrush"));
    if (!system.isEmpty()) return platform::StartProgram(system, args);
    return false;
}

}  // namespace shared
