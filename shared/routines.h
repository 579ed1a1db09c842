#pragma once
// Small routines the input, drawing, file and output procedures share, and
// the three modal input routines that hand their value back through
// DialogValue. None of them traps errors: a failure goes to the caller's trap.
#include "base/sjis.h"
#include "shared/dialog_value.h"

#include <QtCore/QString>
#include <cstdint>
#include <functional>

class QVariant;

namespace shared {

using base::JisToSjis;

void SwapInt(int16_t& a, int16_t& b);
// Exchanges two general values, type included.
void SwapVar(QVariant& a, QVariant& b);

// The text cut before its first code-0 character, trimmed of half-width blanks.
QString NulTrim(const QString& text);

// The folder part of a stored path without its final "\" (a last "\" at
// position 1 or 2, or none, keeps the whole path), trimmed of blanks.
// Only "\" counts as the separator here.
QString DirPart(const QString& path);

// The file-name part of a path ('\\' or '/'): the text after the last
// separator when that lies past position 2, else the whole path; trimmed.
QString PathFname(const QString& path);

// Text input (FormMojin). DialogValue holds the text entered, "" after 中止.
void MojiInput();
// Dimension input (FormSojin), the blanks removed from the initial text.
// DialogValue holds the digits entered, "0" after 中止 or an empty box.
void SunpoInput();
// Number input (FormSuin) with its window title and the three labels (left of
// the box, right of it, the instruction line above). Takes the cross-hair off
// the drawing window first (the Croff hook). DialogValue holds the entry,
// "0" after 中止 or an empty box. Returns whether Ｏ　Ｋ was pressed.
bool SuchiInput(const QString& caption, const QString& label1, const QString& label2,
                const QString& label3);

// Set by the drawing window: takes its cross-hair and rubber band off the canvas.
void SetCroffHook(std::function<void()> hook);

}  // namespace shared
