#pragma once
// The picture of the text tool, free of windows: the text drawn without
// antialiasing on a white 525 x 500 work image, so every glyph pixel keeps
// the text's exact colour, and the glyphs' bounding box.
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace paint {

// What the text dialog gives (kept between uses by the main window).
struct TextSettings {
    QString fontName = QStringLiteral("ＭＳ ゴシック");  // through the font mapping
    double points = 12;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    QRgb colour = 0xFF000000;
    int alignment = 0;  // 0 left, 1 centre, 2 right
};

constexpr int TextWorkWidth = 525, TextWorkHeight = 500;

struct TextPiece {
    QImage image;  // the 525 x 500 work image, white around the glyphs
    QRect glyphs;  // the box of its non-white pixels; empty: nothing to place
};

// The text in a box of boxWidth x boxHeight pixels (each at least 1) at the
// work image's top left, cut at the work image's edges.
TextPiece DrawTextPiece(const QString& text, const TextSettings& settings, int boxWidth, int boxHeight);

}  // namespace paint
