// The one place where the font names used by the programs become the fonts
// installed on the system.
#pragma once

#include <QtCore/QString>

class QFont;

namespace platform {

// The installed family for a font name of the programs ("ＭＳ ゴシック" ->
// "IPAGothic", "ＭＳ Ｐゴシック" -> "IPAPGothic", "ＭＳ 明朝" -> "IPAMincho");
// any other name is returned unchanged.
QString MapFontFamily(const QString& name);

// A font of that name and size in points (96 pixels to the inch), drawn
// without antialiasing unless bold.
QFont MakeFont(const QString& name, double points, bool bold = false);

}  // namespace platform
