#include "shared/window_place.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text_file.h"
#include "shared/file_names.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cerrno>

namespace shared {

namespace {

constexpr int TypeMismatch = 13;

// One value of the file as a 16-bit number (blanks around it are allowed).
int16_t ParseValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) base::Raise(TypeMismatch, t);
    return base::CInt(v);
}

}  // namespace

QString WindowPlacePath(const char* fileName) { return base::ProgramFolder() + QString::fromLatin1(fileName); }

void ReadWindowPlaceFile(const char* fileName, WindowPlace& place) {
    const QString path = WindowPlacePath(fileName);
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) base::Raise(base::FileErrorFromErrno(errno, path), path);
        f.close();
    }
    base::TextReader in(path);
    QString text;
    for (int line = 1; line <= 5 && in.tryInputText(text); ++line) {
        const int16_t v = ParseValue(text);
        switch (line) {
        case 1:
            if (v >= 0 && v <= 2) place.state = v;
            break;
        case 2: place.top = v; break;
        case 3: place.left = v; break;
        case 4:
            if (v > 0) place.height = v;
            break;
        case 5:
            if (v > 0) place.width = v;
            break;
        }
    }
}

void WriteWindowPlaceFile(const char* fileName, int state, int top, int left, int height, int width) {
    base::TextWriter out;
    // Kept within the 16-bit range the reader accepts (a frame wider than
    // 32767 twips would otherwise be refused at the next start).
    for (int v : {state, top, left, height, width})
        out.writeLine({base::TextValue(std::clamp(v, -32768, 32767))});
    out.commit(WindowPlacePath(fileName));
}

}  // namespace shared
