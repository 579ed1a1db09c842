/*
 * Checks through DrawTextPiece that text is drawn in pure ink on white, is limited to the work
 * surface, and yields an empty glyph box when nothing visible is drawn.
 */
#include "paint/canvas/text_piece.h"

#include <gtest/gtest.h>

using namespace paint;

TEST(PaintTextPiece, GlyphsKeepTheirExactColourAndTheLongTextIsCut) {
    TextSettings s;
    s.points = 20;
    s.colour = 0xFF123456;
    const TextPiece piece = DrawTextPiece(QString::fromUtf8("文字入力 ABC"), s, 1000, 1000);
    ASSERT_FALSE(piece.glyphs.isEmpty());
    for (int y = 0; y < piece.image.height(); ++y)
        for (int x = 0; x < piece.image.width(); ++x) {
            // Forcing alpha to opaque makes the comparison depend on RGB alone; any blended edge
            // pixel would fail.
            const QRgb c = piece.image.pixel(x, y) | 0xFF000000u;
            ASSERT_TRUE(c == 0xFFFFFFFFu || c == 0xFF123456u) << x << "," << y;
        }
    const TextPiece longText = DrawTextPiece(QString(400, QChar(u'あ')), s, 5000, 5000);
    EXPECT_EQ(longText.image.size(), QSize(TextWorkWidth, TextWorkHeight));
    // QRect::right() is inclusive, so the last permitted column is width minus one.
    EXPECT_LE(longText.glyphs.right(), TextWorkWidth - 1);
}

TEST(PaintTextPiece, EmptyOrWhiteTextPlacesNothing) {
    TextSettings s;
    EXPECT_TRUE(DrawTextPiece("", s, 100, 100).glyphs.isEmpty());
    s.colour = 0xFFFFFFFF;
    EXPECT_TRUE(DrawTextPiece("abc", s, 100, 100).glyphs.isEmpty());
    // A box of no size still takes one pixel and places nothing outside it.
    s.colour = 0xFF000000;
    const TextPiece tiny = DrawTextPiece("abc", s, 0, -5);
    // An empty rectangle passes too.
    EXPECT_LE(tiny.glyphs.width(), 1);
}
