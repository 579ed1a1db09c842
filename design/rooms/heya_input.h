#pragma once
// Room allocation (EditMode 1): the input procedure that acts on every
// completed pick of the plan window, its step prompt and the values of the
// room palette that it reads at each pick.
#include <QtCore/QString>

#include <cstdint>

namespace design {

// What the room palette FormHeya holds for the input procedure; the palette
// keeps it current, and it has the palette's start values while none is open.
struct HeyaPaletteValues {
    bool labelOn = true;                   // "室文字" あり
    QString firstStepText = QStringLiteral("1");  // "段目"
    int direction = 0;                     // Combo2: 0 "上り", 1 "下り"
    int roomNumberIndex = 0;               // Combo3: 0 "なし", 1 "Ａ１" .. 72 "Ｈ９"
};
inline HeyaPaletteValues HeyaValues;

// The step prompt of a room tool (tool code, pick style, pick step).
QString HeyaPrompt(int tool, int style, int step);
// Writes the step prompt of the current tool into the main window's prompt line.
void HeyaMsg();

// The input procedure: one whole command per completed pick, by the tool in
// the sub-command of PickState. Each command is planned in full and then
// stored as a whole, or refused with its message and nothing stored.
void HeyaInput();

// Asks for the step count of a straight flight with FormDansu, proposing
// `proposed`; returns the count the user confirmed.
int AskStepCount(int proposed);

}  // namespace design
