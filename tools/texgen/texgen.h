// texgen: the suite's own textures, drawn from a readable list.
//
// Each line of the list (data/textures/textures.txt) names one file:
//   <path under CG部品> <width>x<height> <kind> [key=value ...]
// A line starting with '#' is a comment. Sides are powers of two from 64 to 256. Colours are
// #rrggbb. The kinds are the material patterns (siding, spray, brick, stone,
// rooftile, gravel, grass, concrete, tatami, wood, tile, cloth) and "fitting"
// (a door, window or screen drawn leaf by leaf) and "gate" (bars on white,
// for see-through panels).
#pragma once

#include <QtCore/QMap>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <vector>

namespace texgen {

struct TextureSpec {
    int line = 0;
    QString path;  // relative, '/' separated
    QSize size;
    QString kind;
    QMap<QString, QString> params;
};

struct ParseResult {
    std::vector<TextureSpec> specs;
    QString error;  // empty when the whole list is good
};

// Reads the list; the first bad line gives an error naming its line number.
ParseResult ParseList(const QString& text);

// Draws one texture at 32 bits (before the reduction to 8 bits).
QImage Render(const TextureSpec& spec);

}  // namespace texgen
