// texgen LIST OUTFOLDER STAMP: draws every texture of LIST into OUTFOLDER as
// an 8-bit BMP with the fixed palette, reads each back, then writes STAMP.
#include "platform/imaging/texture_bitmap.h"
#include "tools/texgen/texgen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstdio>

// A wrong argument count returns 2; a list, texture or stamp failure returns 1. The first texture
// that fails ends the run: pictures already written stay in the folder and the stamp is not
// touched.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: texgen LIST OUTFOLDER STAMP\n");
        return 2;
    }
    const QString list = QString::fromLocal8Bit(argv[1]), folder = QString::fromLocal8Bit(argv[2]);
    QFile in(list);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "texgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto parsed = texgen::ParseList(QString::fromUtf8(in.readAll()));
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "texgen: %s: %s\n", argv[1], parsed.error.toUtf8().constData());
        return 1;
    }
    for (const auto& spec : parsed.specs) {
        const QString path = folder + QLatin1Char('/') + spec.path;
        // The listed path may hold subfolders, so its parent folder is made before the picture is
        // written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            platform::imaging::WriteBmp8(path, platform::imaging::ReduceTo8Bit(texgen::Render(spec)));
        } catch (...) {
            std::fprintf(stderr, "texgen: cannot write %s\n", path.toUtf8().constData());
            return 1;
        }
        // QImage is null when the file is missing or cannot be decoded; the other two tests catch
        // a picture that opens with another size or without its palette.
        const QImage back(path);
        if (back.isNull() || back.size() != spec.size || back.format() != QImage::Format_Indexed8) {
            std::fprintf(stderr, "texgen: %s does not read back as an 8-bit picture\n", path.toUtf8().constData());
            return 1;
        }
    }
    QFile stamp(QString::fromLocal8Bit(argv[3]));
    // Reached only after the whole list has passed; the stamp holds the number of textures, 0 for
    // an empty list.
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(QByteArray::number(qsizetype(parsed.specs.size())) + "\n") < 0) return 1;
    return 0;
}
