#pragma once
// The classic numeric conversions and formats, written once and used everywhere.
//
// Every conversion that cannot give a sound result raises a base::RunError
// with the classic number: 6 overflow (also for an infinite or NaN value
// that is to be written as text), 11 division by zero, 5 a bad argument.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace base {

// Checked narrowing to 16 bits: error 6 (overflow) instead of wrapping.
int16_t I16(long long value);
int16_t I16(double value);  // rounds half to even first, like an assignment to a 16-bit variable
template <std::integral T>
    requires(!std::same_as<T, long long>)
int16_t I16(T value) {
    if constexpr (std::is_unsigned_v<T>) {
        if (value > 32767u) return I16(32768LL);  // raises error 6
    }
    return I16(static_cast<long long>(value));
}

int16_t CInt(double value);   // half to even; error 6 outside -32768..32767
int32_t CLng(double value);   // half to even; error 6 outside the 32-bit range
double Int(double value);     // floor
double Fix(double value);     // truncation toward zero
// Integer division: both operands rounded half to even, then divided truncating.
// Error 11 when the divisor rounds to 0.
long long IDiv(double a, double b);
// Remainder: operands rounded like IDiv, result with the sign of the dividend. Error 11 on 0.
long long Mod(double a, double b);
double Round(double value, int digits = 0);  // half to even at the given decimals (error 5 below 0)
int Sgn(double value);

// The leading number of a text, 0 if none. Blanks, tabs and line feeds are
// dropped first, wherever they stand ("1 2" reads 12); then an optional sign,
// digits with one decimal point, an optional exponent ("E" or "D"), or
// "&H" hex / "&O" octal (16-bit signed when it fits in four hex digits).
// Error 6 when the number is too large for a double.
double Val(const QString& text);

// Cuts a value to `decimals` places by its decimal text (15 significant
// digits, 7 for single), towards minus infinity: 2.999 gives 2.99, while 2.3
// stays 2.3 (where Int(2.3 * 100) / 100 of the binary value gives 2.29).
double CutDecimals(double value, int decimals);
float CutDecimals(float value, int decimals);

// Number to text: leading blank for non-negative values, shortest form with
// 15 significant digits for double ("-.5" style: no leading zero); exponent
// form ("1E-05", "1.5E+15") when the decimal exponent is below -4 or not
// below the number of digits.
QString Str(double value);
QString Str(float value);  // 7 significant digits
QString Str(long long value);
template <std::integral T>
    requires(!std::same_as<T, long long>)
QString Str(T value) {
    if constexpr (std::is_unsigned_v<T>) {
        if (value > static_cast<unsigned long long>(9223372036854775807LL)) return Str(static_cast<double>(value));
    }
    return Str(static_cast<long long>(value));
}

// The general text of a number as the string conversion gives it: no blank,
// a zero before the point of a fraction ("0.5", "-12.35"), 15 or 7 digits.
QString CStr(double value);
QString CStr(float value);

// Format(value, mask) for the masks in use: "###0.00", "####0.00", "#0.0",
// "##0.000", "####0", "##0", "#####0", "######" (0 gives ""), "####", "###",
// "#0", "00", "#,###", "##,####", "0.0", "0.00" ... ("#" optional digit,
// "0" forced digit, "," thousands grouping (a "," right of the last integer
// digit divides by 1000), "." decimal point, other characters copied, "\x"
// and "..." literal; half away from zero at the last shown decimal of the
// number's decimal text, as the classic Format does). A negative value that
// rounds to zero is shown without its minus sign. An empty mask gives CStr.
QString Format(double value, const QString& mask);
QString Format(float value, const QString& mask);  // rounds the 7-digit decimal text
template <std::integral T>
QString Format(T value, const QString& mask) {
    return Format(static_cast<double>(value), mask);
}

// The print form of a number in a work file ("Print #"): leading blank or "-",
// no leading zero before the point, a trailing blank; 7 significant digits for
// single, 15 for double; exponent form such as "1E-05", "1.11022302462516E-16".
QString PrintForm(float value);
QString PrintForm(double value);
// PrintForm(value)'s characters (all ASCII) appended to `out`.
void AppendPrintForm(QByteArray& out, double value);
QString PrintForm(int value);
// The write form of a number ("Write #"): the same digits, no blanks.
QString WriteForm(float value);
QString WriteForm(double value);
QString WriteForm(int value);
template <std::integral T>
    requires(!std::same_as<T, int>)
QString PrintForm(T value) {
    return PrintForm(static_cast<double>(value));
}
template <std::integral T>
    requires(!std::same_as<T, int>)
QString WriteForm(T value) {
    return WriteForm(static_cast<double>(value));
}

}  // namespace base
