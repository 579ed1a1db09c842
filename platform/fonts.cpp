#include "platform/fonts.h"

#include <cmath>

#include <QtGui/QFont>

namespace platform {

QString MapFontFamily(const QString& name) {
    struct Entry {
        const char* from;
        const char* to;
    };
    static const Entry kTable[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
    };
    const QString trimmed = name.trimmed();
    for (const Entry& e : kTable)
        if (trimmed == QString::fromUtf8(e.from)) return QString::fromLatin1(e.to);
    return name;
}

QFont MakeFont(const QString& name, double points, bool bold) {
    QFont font(MapFontFamily(name));
    // Sizes are set in pixels so that the result does not depend on the
    // screen's resolution: 96 pixels to the inch, as the twips helpers assume.
    const int px = std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setPixelSize(px);
    font.setBold(bold);
    // Plain text is drawn solid. The installed Japanese families have no bold
    // face: the emboldened strokes of a dense character (設, 機) run into one
    // blot at caption sizes unless their edges are shaded.
    font.setStyleStrategy(bold ? QFont::PreferAntialias : QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace platform
