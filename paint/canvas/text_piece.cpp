/*
 * Draws the text in one solid colour on a white image of fixed size, then scans the pixels for the
 * smallest box that holds everything not white. An empty text skips both steps and leaves the box
 * empty.
 */
#include "paint/canvas/text_piece.h"

#include "platform/fonts.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace paint {

TextPiece DrawTextPiece(const QString& text, const TextSettings& s, int boxWidth, int boxHeight) {
    TextPiece piece;
    piece.image = QImage(TextWorkWidth, TextWorkHeight, QImage::Format_RGB32);
    piece.image.fill(Qt::white);
    if (text.isEmpty()) return piece;
    QFont font = platform::MakeFont(s.fontName, s.points, s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    font.setStrikeOut(s.strikeOut);
    font.setStyleStrategy(QFont::NoAntialias);
    {
        // The inner block ends the painter before the scan reads the pixels.
        QPainter p(&piece.image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(QColor::fromRgb(s.colour));
        const int align = s.alignment == 1 ? Qt::AlignHCenter : s.alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
        p.drawText(QRect(0, 0, std::max(1, boxWidth), std::max(1, boxHeight)), align | Qt::AlignTop | Qt::TextWordWrap,
                   text);
    }
    // The box starts inside out, so the first coloured pixel sets all four sides; right stays -1
    // if there is none.
    int left = TextWorkWidth, top = TextWorkHeight, right = -1, bottom = -1;
    for (int y = 0; y < TextWorkHeight; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(piece.image.constScanLine(y));
        for (int x = 0; x < TextWorkWidth; ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // Both corners are inclusive: left 3 and right 7 make a width of 5.
    if (right >= 0) piece.glyphs = QRect(QPoint(left, top), QPoint(right, bottom));
    return piece;
}

}  // namespace paint
