/*
 * Rounds doubles into bounded integers, reads numbers from text and writes them in general or
 * mask-driven form, raising numbered errors for what cannot be represented. A float or double on
 * its way to text first becomes a Decimal in ToDecimal, rounded to 15 significant digits (7 for a
 * float), and the general forms, the masks and the decimal cut then work on those digits rather
 * than on the binary value. The integer conversions from double share RoundEven, which relies on
 * the default floating-point rounding mode. No state is kept between calls.
 */
#include "base/numbers.h"

#include "base/run_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace base {

namespace {

// A finite number as decimal digits: value = 0.d1d2d3... x 10^point
// (so `point` digits stand before the decimal point). Zero has no digits.
struct Decimal {
    // False for zero, -0.0 included, so a zero never prints a minus sign.
    bool negative = false;
    std::string digits;  // no leading zeros; trailing zeros removed
    // 1200 is digits "12" with point 4; 0.00123 is digits "123" with point -2.
    int point = 0;
};

void RequireFinite(double value) {
    if (!std::isfinite(value)) Raise(err::Overflow);
}

// The value correctly rounded to `significant` digits.
Decimal ToDecimal(double value, int significant) {
    // NaN and the infinities have no digits to give, so they raise overflow here, before any text
    // is built.
    RequireFinite(value);
    Decimal d;
    d.negative = std::signbit(value) && value != 0.0;
    if (value == 0.0) return d;
    const double magnitude = std::fabs(value);
    char buf[64];
    // A whole number of no more digits than are kept: its own digits.
    if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude));
        const int n = static_cast<int>(r.ptr - buf);
        // A whole number with more digits than are kept is left to the rounding below: 12345678 at
        // 7 digits becomes 1.234568E+07.
        if (n <= significant) {
            int keep = n;
            while (keep > 0 && buf[keep - 1] == '0') --keep;
            d.digits.assign(buf, static_cast<std::size_t>(keep));
            // Counted before the zeros were stripped, so 1200 keeps its four whole places although
            // only "12" is stored.
            d.point = n;
            return d;
        }
    }
    // d.ddddde[+-]xx, as printf's %.*e writes it.
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
    const char* e = std::find(buf, r.ptr, 'e');
    for (const char* c = buf; c < e; ++c)
        if (*c >= '0' && *c <= '9') d.digits.push_back(*c);
    int exponent = 0;
    const char* x = e + 1;
    const bool negativeExponent = x < r.ptr && *x == '-';
    // from_chars takes no plus sign, so either sign is stepped over and a minus is applied
    // afterwards.
    if (x < r.ptr && (*x == '-' || *x == '+')) ++x;
    std::from_chars(x, r.ptr, exponent);
    if (negativeExponent) exponent = -exponent;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // One more than the scientific exponent, because Decimal puts the point ahead of the first
    // digit: 1.5e+03 is 0.15 x 10^4.
    d.point = exponent + 1;
    if (d.digits.empty()) d.point = 0;
    return d;
}

// The digits of a general form without sign. `leadingZero` puts "0" before
// the point of a fraction.
std::string GeneralDigits(const Decimal& d, int significant, bool leadingZero) {
    if (d.digits.empty()) return "0";
    const int exponent = d.point - 1;
    // Trailing zeros are already gone, so this counts only the digits to be shown. At 15 digits,
    // 1/30 has exponent -2 and needs 15 + 2 - 1 = 16 places, one too many, while .05 needs 1 + 2 -
    // 1 = 2.
    const int digitCount = static_cast<int>(d.digits.size());
    // Exponent form when the magnitude is below 1E-04 or needs more whole
    // digits than are shown, or when a fraction's leading zeros and its
    // digits together need more places than there are significant digits
    // (1/30 is 3.33333333333333E-02, while .05 stays .05).
    const bool exponentForm = exponent < -4 || exponent >= significant ||
                              (exponent < 0 && digitCount - exponent - 1 > significant);
    std::string out;
    if (exponentForm) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        // At least two exponent digits are written, as in 1E-05; an exponent of three digits keeps
        // all three, as in 1E+100.
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(0, "0");
        out += e;
        return out;
    }
    if (d.point <= 0) {
        if (leadingZero) out.push_back('0');
        out.push_back('.');
        // For 0.05 the point is -1, so one zero goes between the decimal point and the 5.
        out.append(static_cast<std::size_t>(-d.point), '0');
        out += d.digits;
        return out;
    }
    const auto ip = static_cast<std::size_t>(d.point);
    // A whole number gets back the zeros that ToDecimal stripped: "12" with point 4 becomes 1200.
    if (d.digits.size() <= ip) {
        out = d.digits;
        out.append(ip - d.digits.size(), '0');
    } else {
        out = d.digits.substr(0, ip) + '.' + d.digits.substr(ip);
    }
    return out;
}

// The flags are all that sets the text forms apart. For 0.5, Str gives " .5", CStr "0.5",
// PrintForm " .5 " and WriteForm ".5"; for a negative number the minus takes the place of the
// leading blank.
QString SignedGeneral(double value, int significant, bool blankForPositive, bool leadingZero,
                      bool trailingBlank = false) {
    const Decimal d = ToDecimal(value, significant);
    std::string out;
    if (d.negative)
        out.push_back('-');
    else if (blankForPositive)
        out.push_back(' ');
    out += GeneralDigits(d, significant, leadingZero);
    if (trailingBlank) out.push_back(' ');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// Rounds half to even to a whole number; error 6 outside [lo, hi].
long long RoundEven(double value, double lo, double hi) {
    if (std::isnan(value)) Raise(err::Overflow);
    const double r = std::nearbyint(value);  // default rounding mode: ties to even
    // The range is tested after rounding: with a limit of 32767, a value of 32767.4 passes as
    // 32767, while 32767.5 rounds to 32768 and raises.
    if (!(r >= lo && r <= hi)) Raise(err::Overflow);
    return static_cast<long long>(r);
}

// Operands of the integer operators: 64-bit range (2^63 itself is outside).
long long IntegerOperand(double value) {
    // The upper bound is 2^63 - 1024, the largest double below 2^63, since doubles just under 2^63
    // lie 1024 apart.
    return RoundEven(value, -9223372036854775808.0, 9223372036854774784.0);
}

}  // namespace

// ---- conversions ----------------------------------------------------------

int16_t I16(long long value) {
    if (value < -32768 || value > 32767) Raise(err::Overflow);
    return static_cast<int16_t>(value);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int16_t I16(double value) { return static_cast<int16_t>(RoundEven(value, -32768.0, 32767.0)); }

int16_t CInt(double value) { return I16(value); }

int32_t CLng(double value) { return static_cast<int32_t>(RoundEven(value, -2147483648.0, 2147483647.0)); }

// Rounds towards minus infinity, where Fix cuts towards zero: -2.5 gives -3 here and -2 there.
// Both results stay doubles, so neither checks a range.
double Int(double value) { return std::floor(value); }

double Fix(double value) { return std::trunc(value); }

// Both operands are rounded to whole numbers before the division, so 7.5 by 2 is 8 / 2 = 4, and a
// divisor of 0.5 rounds to 0 and raises division by zero. The quotient is cut towards zero.
long long IDiv(double a, double b) {
    const long long x = IntegerOperand(a);
    const long long y = IntegerOperand(b);
    if (y == 0) Raise(err::DivisionByZero);
    // Kept apart because the smallest long long divided by -1 has no long long result, which is
    // undefined behaviour in C++.
    if (y == -1) {
        if (x == std::numeric_limits<long long>::min()) Raise(err::Overflow);
        return -x;
    }
    return x / y;
}

// Rounds its operands as IDiv does; the result takes the sign of the dividend, so -7 by 3 gives
// -1.
long long Mod(double a, double b) {
    const long long x = IntegerOperand(a);
    const long long y = IntegerOperand(b);
    if (y == 0) Raise(err::DivisionByZero);
    // The remainder by -1 is 0 for any operand, and computing it for the smallest long long would
    // be undefined behaviour.
    if (y == -1) return 0;
    return x % y;
}

// Ties go to even, judged on the scaled value: 0.125 at 2 digits is scaled to 12.5, goes to 12 and
// gives 0.12. Format differs, as it rounds a half away from zero.
double Round(double value, int digits) {
    if (digits < 0) Raise(5);
    // NaN and infinity are handed back as they are, not raised as in the integer conversions.
    if (!std::isfinite(value)) return value;
    if (digits == 0) return std::nearbyint(value);
    // 10^22 is the largest power of ten a double holds exactly, so no larger scale is used.
    if (digits > 22) return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;  // no fraction left
    return std::nearbyint(scaled) / scale;
}

// NaN fails both comparisons and gives 0.
int Sgn(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// ---- Val ------------------------------------------------------------------

namespace {

// Reads the longest number at the start of the text and ignores what follows; with no digits there
// the result is 0. Blanks, tabs and line feeds are dropped wherever they stand, so "1 2 3" reads
// as 123.
double ValAnyLength(const QString& text) {
    std::string s;
    s.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n') continue;
        // A character outside ASCII becomes 0x7F, which matches none of the tests below and so
        // ends the number instead of being skipped.
        s.push_back(u < 128 ? static_cast<char>(u) : '\x7f');
    }
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && s[i] == '&') {
        // Octal is the default after "&": "&17" and "&O17" both read as 15, "&H17" as 23.
        int base = 8;
        ++i;
        if (i < n && (s[i] == 'H' || s[i] == 'h')) {
            base = 16;
            ++i;
        } else if (i < n && (s[i] == 'O' || s[i] == 'o')) {
            ++i;
        }
        unsigned long long v = 0;
        bool any = false;
        for (; i < n; ++i) {
            int digit;
            const char c = s[i];
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            // An 8 or 9 ends an octal number as a letter would: "&O18" reads as 1.
            if (digit >= base) break;
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            // Tested after each digit, so v is at most 32 bits wide before the next multiplication
            // and cannot wrap its 64 bits however long the text is.
            if (v > 0xFFFFFFFFull) Raise(err::Overflow);
            any = true;
        }
        if (!any) return 0.0;
        // Up to four hex digits' worth is read as a signed 16-bit number, beyond that as a signed
        // 32-bit one: &HFFFF is -1, &H10000 is 65536 and &HFFFFFFFF is -1 again.
        if (v <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // The leading 0 gives a text that starts with its point a whole part: ".5" is converted as
    // "0.5".
    std::string number = "0";
    bool any = false;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
        number.push_back(s[i]);
        any = true;
    }
    if (i < n && s[i] == '.') {
        number.push_back('.');
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            number.push_back(s[i]);
            any = true;
        }
    }
    if (!any) return 0.0;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < n && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
        bool expDigits = false;
        for (; j < n && s[j] >= '0' && s[j] <= '9'; ++j) {
            if (exponent.size() < 12) exponent.push_back(s[j]);  // beyond that it overflows anyway
            expDigits = true;
        }
        // An exponent letter without digits after it is left out, so "1E+" reads as 1. A D counts
        // as an E, since the converted text always carries 'e'.
        if (expDigits) number += exponent;
    }
    const double v = std::strtod(number.c_str(), nullptr);  // digits, '.' and 'e' only: locale-free enough
    if (!std::isfinite(v)) Raise(err::Overflow);
    return negative ? -v : v;
}

}  // namespace

// Must accept the same texts as ValAnyLength, so a change to what counts as a number belongs in
// both; only the length of the text or a leading "&" decides which of them reads it.
double Val(const QString& text) {
    // Short texts (every number a file holds) are read in place, the same
    // way as below: blanks dropped, a sign, digits, a point, digits, an
    // exponent of E or D; the digits are converted as strtod would.
    constexpr qsizetype kShort = 64;
    // Measured before blanks are dropped, which keeps every write to s within its 64 places.
    if (text.size() > kShort) return ValAnyLength(text);
    char s[kShort];
    std::size_t n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n') continue;
        s[n++] = u < 128 ? static_cast<char>(u) : '\x7f';
    }
    if (n > 0 && s[0] == '&') return ValAnyLength(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Takes at most the 64 characters of s, the added 0 and the terminator for strtod: 66 of its
    // 80 places.
    char number[kShort + 16];
    std::size_t m = 0;
    number[m++] = '0';
    bool any = false;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) number[m++] = s[i], any = true;
    if (i < n && s[i] == '.') {
        number[m++] = '.';
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) number[m++] = s[i], any = true;
    }
    if (!any) return 0.0;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        char exponent[12];
        std::size_t e = 0;
        exponent[e++] = 'e';
        if (j < n && (s[j] == '+' || s[j] == '-')) exponent[e++] = s[j++];
        bool expDigits = false;
        for (; j < n && s[j] >= '0' && s[j] <= '9'; ++j) {
            if (e < 12) exponent[e++] = s[j];  // beyond that it overflows anyway
            expDigits = true;
        }
        if (expDigits)
            for (std::size_t k = 0; k < e; ++k) number[m++] = exponent[k];
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(number, number + m, v);
    // from_chars leaves v unset when the number is out of range, so strtod settles it: 1E999
    // becomes infinity and raises below, while 1E-999 comes back as 0 or next to it.
    if (ec != std::errc() || end != number + m) {
        number[m] = '\0';
        v = std::strtod(number, nullptr);
    }
    if (!std::isfinite(v)) Raise(err::Overflow);
    return negative ? -v : v;
}

// ---- number texts -----------------------------------------------------------

QString Str(double value) { return SignedGeneral(value, 15, true, false); }
// A float widened to double shows digits it never held (0.1f is 0.100000001490...), so it is
// rounded to 7 digits.
QString Str(float value) { return SignedGeneral(static_cast<double>(value), 7, true, false); }
QString Str(long long value) {
    const std::string digits = std::to_string(value);
    return (value >= 0 ? QStringLiteral(" ") : QString()) + QString::fromLatin1(digits.c_str());
}

QString CStr(double value) { return SignedGeneral(value, 15, false, true); }
QString CStr(float value) { return SignedGeneral(static_cast<double>(value), 7, false, true); }

QString PrintForm(float value) { return SignedGeneral(static_cast<double>(value), 7, true, false, true); }
QString PrintForm(double value) { return SignedGeneral(value, 15, true, false, true); }
// Writes the same characters as PrintForm(double), straight into a byte array; the two have to
// change together.
void AppendPrintForm(QByteArray& out, double value) {
    const Decimal d = ToDecimal(value, 15);
    out += d.negative ? '-' : ' ';
    const std::string digits = GeneralDigits(d, 15, false);
    out.append(digits.data(), static_cast<qsizetype>(digits.size()));
    out += ' ';
}
// Whole numbers skip Decimal, so their digits are never rounded or put in exponent form.
QString PrintForm(int value) { return Str(static_cast<long long>(value)) + QLatin1Char(' '); }
QString WriteForm(float value) { return SignedGeneral(static_cast<double>(value), 7, false, false); }
QString WriteForm(double value) { return SignedGeneral(value, 15, false, false); }
QString WriteForm(int value) { return QString::number(value); }

// ---- Format -----------------------------------------------------------------

namespace {

// Digit is a '#', which shows nothing where the number has no digit; ZeroDigit is a '0', which
// shows a zero there.
struct MaskItem {
    enum Kind { Digit, ZeroDigit, Literal } kind;
    QString text;  // the literal
};

struct Mask {
    std::vector<MaskItem> integer;   // before the decimal point
    std::vector<MaskItem> fraction;  // after it
    bool hasPoint = false;
    bool grouping = false;
    // Each comma counted here divides the shown value by 1000.
    int scaleThousands = 0;
};

// Splits a mask at its first decimal point. Characters with no role of their own are literals, and
// so are a comma or another point after the first one.
Mask ParseMask(const QString& mask) {
    Mask m;
    std::vector<MaskItem>* part = &m.integer;
    // Commas seen in the integer part since the last digit placeholder.
    int pendingCommas = 0;
    bool digitSeen = false;
    auto literal = [&](const QString& t) {
        if (!part->empty() && part->back().kind == MaskItem::Literal)
            part->back().text += t;
        else
            part->push_back({MaskItem::Literal, t});
    };
    // What follows a run of commas gives it its meaning: a digit placeholder asks for grouping,
    // the point or the end of the mask for scaling. In "#,##0," the first comma groups and the
    // last one scales, so 1234567 shows as 1,235. Commas with no placeholder on either side do
    // nothing.
    auto flushCommas = [&](bool digitFollows) {
        if (pendingCommas == 0) return;
        if (digitFollows && digitSeen)
            m.grouping = true;
        else if (!digitFollows && digitSeen)
            m.scaleThousands += pendingCommas;
        else if (digitFollows)
            m.grouping = true;  // a comma ahead of every digit still asks for grouping
        pendingCommas = 0;
    };
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('\\')) {
            // The next character is taken literally whatever it is; a backslash at the very end of
            // the mask is dropped.
            if (i + 1 < mask.size()) literal(QString(mask[++i]));
            continue;
        }
        if (c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed runs to the end of the mask.
            const qsizetype stop = end < 0 ? mask.size() : end;
            literal(mask.mid(i + 1, stop - i - 1));
            i = stop;
            continue;
        }
        if (part == &m.integer) {
            if (c == QLatin1Char(',')) {
                ++pendingCommas;
                continue;
            }
            if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
                flushCommas(true);
                digitSeen = true;
                part->push_back({c == QLatin1Char('0') ? MaskItem::ZeroDigit : MaskItem::Digit, {}});
                continue;
            }
            if (c == QLatin1Char('.')) {
                flushCommas(false);
                m.hasPoint = true;
                part = &m.fraction;
                continue;
            }
            literal(QString(c));
        } else {
            if (c == QLatin1Char('#') || c == QLatin1Char('0'))
                part->push_back({c == QLatin1Char('0') ? MaskItem::ZeroDigit : MaskItem::Digit, {}});
            else
                literal(QString(c));
        }
    }
    // Only for a mask without a decimal point; otherwise the point has already settled the commas
    // before it.
    if (part == &m.integer) flushCommas(false);
    return m;
}

// Splits |d| into whole and fraction digits, rounded half away from zero to
// `fractionDigits` decimals. Returns the whole digits without leading zeros.
void FixedDigits(const Decimal& d, int fractionDigits, std::string& whole, std::string& fraction) {
    std::string all;  // whole digits followed by every fraction digit
    int wholeCount;
    if (d.point >= 0) {
        all = d.digits;
        if (static_cast<int>(all.size()) < d.point) all.append(static_cast<std::size_t>(d.point) - all.size(), '0');
        wholeCount = d.point;
    } else {
        // The zeros after the point are written out so that the rounding position indexes real
        // digits: 0.05 becomes "05", and at no decimals the 0 is looked at, not the 5.
        all = std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
        wholeCount = 0;
    }
    const std::size_t keep = static_cast<std::size_t>(wholeCount + fractionDigits);
    if (all.size() > keep) {
        // Decided on decimal digits, not on the binary value: 1.005 arrives as "1005" and gives
        // 1.01 at two places, although the double lies slightly below 1.005.
        const bool up = all[keep] >= '5';
        all.resize(keep);
        if (up) {
            int k = static_cast<int>(keep) - 1;
            for (; k >= 0; --k) {
                if (all[static_cast<std::size_t>(k)] == '9') {
                    all[static_cast<std::size_t>(k)] = '0';
                } else {
                    ++all[static_cast<std::size_t>(k)];
                    break;
                }
            }
            // The carry ran past the first digit, so the number gains a whole place: 9.96 at one
            // decimal goes from "99" to "00" to "100", read as 10.0. With no digits kept, 0.5
            // becomes 1 the same way.
            if (k < 0) {
                all.insert(0, "1");
                ++wholeCount;
            }
        }
    } else {
        all.append(keep - all.size(), '0');
    }
    whole = all.substr(0, static_cast<std::size_t>(wholeCount));
    fraction = all.substr(static_cast<std::size_t>(wholeCount));
    // A whole part of zeros ends up empty, which lets "#.0" show 0.5 as ".5"; only a '0' in the
    // mask puts the zero back.
    const auto nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
}

QString FormatDecimal(const Decimal& d, const QString& mask) {
    const Mask m = ParseMask(mask);
    Decimal v = d;
    // Moving the point by three places per comma divides exactly, before any rounding to the
    // mask's decimals.
    if (m.scaleThousands > 0 && !v.digits.empty()) v.point -= 3 * m.scaleThousands;

    int fractionPlaces = 0, fractionForced = 0;
    for (const MaskItem& it : m.fraction) {
        if (it.kind == MaskItem::Literal) continue;
        ++fractionPlaces;
        // The last '0' counts, and it forces the '#' places before it too: ".#0" always shows two
        // decimals.
        if (it.kind == MaskItem::ZeroDigit) fractionForced = fractionPlaces;
    }
    std::string whole, fraction;
    FixedDigits(v, fractionPlaces, whole, fraction);

    // Forced whole digits: every placeholder from the leftmost "0" on.
    int wholePlaces = 0, firstZero = 0;
    for (const MaskItem& it : m.integer) {
        if (it.kind == MaskItem::Literal) continue;
        ++wholePlaces;
        if (it.kind == MaskItem::ZeroDigit && firstZero == 0) firstZero = wholePlaces;
    }
    // In "0##" the zero is place 1 of 3, so three digits are forced and 5 shows as 005.
    const int wholeForced = firstZero > 0 ? wholePlaces - firstZero + 1 : 0;
    if (static_cast<int>(whole.size()) < wholeForced)
        whole.insert(0, static_cast<std::size_t>(wholeForced) - whole.size(), '0');

    // Shown fraction digits: the forced ones and any non-zero digit after them.
    int fractionShown = fractionForced;
    // With "0.0##", 1.25 has the fraction "250": the last 0 is hidden, the 5 is not, and two
    // places are shown.
    for (int k = fractionPlaces - 1; k >= fractionForced; --k)
        if (fraction[static_cast<std::size_t>(k)] != '0') {
            fractionShown = k + 1;
            break;
        }

    // Judged after rounding, so -0.001 under "0.00" shows as 0.00 without a minus.
    const bool isZero = whole.find_first_not_of('0') == std::string::npos &&
                        fraction.find_first_not_of('0') == std::string::npos;
    QString out;
    if (v.negative && !isZero) out += QLatin1Char('-');

    // Whole part: digits fill the placeholders from the right; the leftmost
    // placeholder takes every digit left over.
    const int totalWhole = static_cast<int>(whole.size());
    int next = 0;  // index into whole
    int placeholder = 0;
    auto emitDigit = [&](int index) {
        out += QLatin1Char(whole[static_cast<std::size_t>(index)]);
        // Counts the digits still to come, so separators fall right even where literals stand
        // between placeholders.
        const int right = totalWhole - index - 1;
        if (m.grouping && right > 0 && right % 3 == 0) out += QLatin1Char(',');
    };
    for (const MaskItem& it : m.integer) {
        if (it.kind == MaskItem::Literal) {
            out += it.text;
            continue;
        }
        ++placeholder;
        // With "0-00" and 1234, two places follow the first one, so it takes 4 - 2 = 2 digits and
        // the result is 12-34. When digits are short the count is zero or less and the place shows
        // nothing.
        const int remainingPlaces = wholePlaces - placeholder;  // placeholders after this one
        // Digits this placeholder shows: all but the ones the later placeholders take.
        const int upto = totalWhole - remainingPlaces;
        while (next < upto) emitDigit(next++);
    }
    if (wholePlaces == 0)
        while (next < totalWhole) emitDigit(next++);  // a mask without whole placeholders still shows them
    // Written even when no decimal is shown: 3 under "0.##" gives "3.".
    if (m.hasPoint) out += QLatin1Char('.');
    int fk = 0;
    for (const MaskItem& it : m.fraction) {
        if (it.kind == MaskItem::Literal) {
            out += it.text;
            continue;
        }
        if (fk < fractionShown) out += QLatin1Char(fraction[static_cast<std::size_t>(fk)]);
        ++fk;
    }
    return out;
}

}  // namespace

QString Format(double value, const QString& mask) {
    if (mask.isEmpty()) return CStr(value);
    return FormatDecimal(ToDecimal(value, 15), mask);
}

QString Format(float value, const QString& mask) {
    if (mask.isEmpty()) return CStr(value);
    return FormatDecimal(ToDecimal(static_cast<double>(value), 7), mask);
}

namespace {

// The value of the digits of a decimal text kept up to `decimals` places,
// towards minus infinity.
double CutDecimalText(const Decimal& d, int decimals) {
    if (d.digits.empty()) return 0.0;
    // Digits that stay: 1.239 at 2 decimals has point 1 and keeps 3, giving 1.23. Negative
    // decimals cut whole places, so 1234 at -2 gives 1200.
    const int keep = std::max(0, d.point + decimals);
    bool dropped = false;
    for (std::size_t i = static_cast<std::size_t>(keep); i < d.digits.size(); ++i)
        if (d.digits[i] != '0') dropped = true;
    std::string text = d.negative ? "-0." : "0.";
    text.append(d.digits, 0, std::min(d.digits.size(), static_cast<std::size_t>(keep)));
    // Nothing was kept, only the sign and "0." are there; a zero completes the number.
    if (text.size() == (d.negative ? 3u : 2u)) text.push_back('0');
    text += "e" + std::to_string(d.point);
    double v = std::strtod(text.c_str(), nullptr);
    // A negative number that lost a non-zero digit still has to go one step down: -1.231 at 2
    // decimals is cut to -1.23 and then becomes -1.24, while -1.23 itself stays.
    if (d.negative && dropped) {
        // Down to the next step below: the cut goes towards minus infinity.
        const std::string step = "1e" + std::to_string(-decimals);
        v -= std::strtod(step.c_str(), nullptr);
        // The subtraction can leave a binary remainder; printing to the wanted decimals and
        // reading back gives the double nearest to the decimal result.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, decimals), v);
        v = std::strtod(buf, nullptr);
    }
    return v == 0.0 ? 0.0 : v;
}

}  // namespace

// Rounding to 15 digits first keeps a value just under a step from losing it: 0.29 * 100 is
// slightly below 29 in binary, yet cuts to 29 at 0 decimals.
double CutDecimals(double value, int decimals) { return CutDecimalText(ToDecimal(value, 15), decimals); }
float CutDecimals(float value, int decimals) {
    return static_cast<float>(CutDecimalText(ToDecimal(static_cast<double>(value), 7), decimals));
}

}  // namespace base
