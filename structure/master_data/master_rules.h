#pragma once
// The value rules of the master-data dialogs, apart from their windows.
#include <QtCore/QString>
#include <cstdint>
#include <optional>

namespace structure::master {

// ForkKpit: box 0-11 -> slot of "KSIZE.K" (boxes 0-5 slots 8-13, 6-11 slots 1-6).
int KpitSlot(int box);
// The value a box shows for a stored value: outside 30-999 (boxes 0-9) or
// not above 0 (boxes 10, 11) the fallback 300 / 400, 120, 120, 120 / 500, 1500.
int16_t KpitShownValue(int box, int16_t stored);
// The box text of a value: boxes 0-9 the integer, 10-11 value ÷ 100 "##0.00".
QString KpitText(int box, int16_t value);
// A typed text: the value to store, or nothing when it is refused.
// Boxes 0-9: rounded half to even, 30-999. Boxes 10-11: hundredths rounded
// half to even, 0.01-300.00, stored × 100.
std::optional<int16_t> KpitInput(int box, const QString& text);
// The refusal message of a box.
QString KpitMessage(int box);

// ForkZaiset: a width or height typed: rounded half to even, 0-9999 (an
// exponent form whose value is outside is refused as well).
std::optional<int16_t> SectionInput(const QString& text);
// Its box text ("####": 0 shows as an empty box).
QString SectionText(int16_t value);

// A material text: 6 characters of species (or material name) and 5 of grade.
QString MaterialText(const QString& species, const QString& grade);

// A name typed into "材種名登録" (or chosen from its list) that the take-off
// could not write into its quoted-text lists and read back: true when it
// holds a double quote, a control character (a tab, a line end) or a
// character outside code page 932.
bool MaterialNameRefused(const QString& text);
// The message that refuses such a name.
QString MaterialNameMessage(const QString& text);

}  // namespace structure::master
