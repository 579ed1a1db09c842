#pragma once
// Shift_JIS (code page 932) text, through iconv "CP932".
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>

namespace base {

QByteArray ToSjis(const QString& text);        // unmappable characters become "?"
QString FromSjis(const QByteArray& bytes);     // invalid bytes become U+FFFD
int SjisLength(const QString& text);           // byte length in CP932 (LenB)
// True when the text survives the way to CP932 and back unchanged (no
// character that ToSjis would turn into "?" or into another character).
bool FitsSjis(const QString& text);

// A fixed-width field: cut by whole characters (never inside a double-byte
// character) and padded with `pad` to exactly `width` bytes.
QByteArray FixedSjis(const QString& text, int width, char pad = ' ');

// One double-byte character as its Shift_JIS code held in 16 bits (signed:
// lead byte high, so codes >= 0x8000 are negative); a single-byte character
// gives its byte value. Empty text gives 0.
int16_t SjisCode(const QString& oneChar);
// The character of a stored 16-bit code (double-byte when the high byte is a
// lead byte, else the single byte); 0 gives an empty text.
QString FromSjisCode(int16_t code);

// JIS X 0208 code to Shift_JIS, in place, for rows 1-7 and 16-92; every other
// code keeps its value.
void JisToSjis(int16_t& code);

// Half-width <-> full-width (ASCII, blank, and half-width katakana with voiced
// and semi-voiced marks combining into one full-width character).
QString ToFullWidth(const QString& text);
QString ToHalfWidth(const QString& text);

}  // namespace base
