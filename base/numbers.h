#pragma once
// The classic numeric conversions and formats, written once and used everywhere.
#include <QtCore/QString>
#include <cstdint>

namespace base {

// Checked narrowing to 16 bits: error 6 (overflow) instead of wrapping.
int16_t I16(long long value);
int16_t I16(double value);  // rounds half to even first, like an assignment to a 16-bit variable

int16_t CInt(double value);   // half to even; error 6 outside -32768..32767
int32_t CLng(double value);   // half to even; error 6 outside the 32-bit range
double Int(double value);     // floor
double Fix(double value);     // truncation toward zero
// Integer division: both operands rounded half to even, then divided truncating.
// Error 11 when the divisor rounds to 0.
long long IDiv(double a, double b);
// Remainder: operands rounded like IDiv, result with the sign of the dividend. Error 11 on 0.
long long Mod(double a, double b);
double Round(double value, int digits = 0);  // half to even at the given decimals
int Sgn(double value);

// The leading number of a text (blanks skipped, "&H" hex, exponent), 0 if none.
double Val(const QString& text);
// Number to text: leading blank for non-negative values, shortest form with
// 15 significant digits for double ("-.5" style: no leading zero).
QString Str(double value);
QString Str(float value);  // 7 significant digits

// Format(value, mask) for the masks in use: "###0.00", "####0.00", "#0.0",
// "##0.000", "####0", "##0", "#####0", "######" (0 gives ""), "####", "###",
// "#0", "00", "#,###", "##,####", "0.0", "0.00" ... ("#" optional digit,
// "0" forced digit, "," thousands grouping, "." decimal point; half away from
// zero at the last shown decimal, as the classic Format does).
QString Format(double value, const QString& mask);

// The print form of a number in a work file ("Print #"): leading blank or "-",
// no leading zero before the point, a trailing blank; 7 significant digits for
// single, 15 for double; exponent form such as "1E-05", "1.11022302462516E-16".
QString PrintForm(float value);
QString PrintForm(double value);
QString PrintForm(int value);
// The write form of a number ("Write #"): the same digits, no blanks.
QString WriteForm(float value);
QString WriteForm(double value);
QString WriteForm(int value);

}  // namespace base
