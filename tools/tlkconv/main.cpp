// tlkconv: converts the readable source of a symbol library into the library.
//
//   tlkconv SOURCE.txt OUTPUT.tlk [BACKUP.X]
//
// The library is chosen by the source's file stem ("MUHDAT.txt" -> "MUHDAT.tlk").
// With a third argument the same bytes are also written as the backup copy
// the launcher uses to repair an empty library. A refused source writes
// nothing and ends with status 1 and the reason on the error output.
#include "base/record_file.h"
#include "base/run_error.h"
#include "shared/symbol_lib/symbol_source.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: tlkconv SOURCE.txt OUTPUT.tlk [BACKUP.X]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const auto* layout = shared::symlib::LayoutByName(QFileInfo(source).completeBaseName());
    if (!layout) {
        std::fprintf(stderr, "tlkconv: %s: no symbol library of that name\n", argv[1]);
        return 1;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tlkconv: %s: cannot be read\n", argv[1]);
        return 1;
    }
    const auto result = shared::symlib::ConvertSource(layout->lib, QString::fromUtf8(in.readAll()));
    if (!result.ok()) {
        std::fprintf(stderr, "tlkconv: %s: %s\n", argv[1], result.error.toUtf8().constData());
        return 1;
    }
    try {
        for (int i = 2; i < argc; ++i) base::WriteFileAtomic(QString::fromLocal8Bit(argv[i]), result.bytes);
    } catch (const base::RunError& e) {
        std::fprintf(stderr, "tlkconv: cannot write (error %d)\n", e.number());
        return 1;
    }
    return 0;
}
