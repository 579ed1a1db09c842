/*
 * Checks number conversion, rounding, text and mask formatting by running tables of inputs against
 * expected results, then feeding thousands of generated values to the C library and comparing.
 * Failures are read through ErrorOf as numbers: 5 for a bad argument, 6 for overflow, 11 for
 * division by zero. Two rounding rules live side by side: conversions, Round and integer division
 * send ties to the even neighbour, while Format sends them away from zero. Str, PrintForm and
 * WriteForm are tested together because they differ in blanks alone, and Val closes the loop by
 * reading their text back.
 */
#include "base/numbers.h"

#include "base/run_error.h"

#include "base/testing/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <functional>
#include <limits>

using testing_support::ErrorOf;
TEST(Numbers, RoundingConversions) {
    const struct {
        double v;
        int cint;
    } cases[] = {
        {2.5, 2},   {3.5, 4},     {-2.5, -2},     {352.5, 352}, {0.5, 0},      {1.5, 2},     {-1.5, -2},
        {2.4999, 2}, {-0.4, 0},   {32767.4, 32767}, {-32768.5, -32768}, {0.0, 0},
    };
    // Every row goes through the 16-bit and the 32-bit conversions alike, so a new row must stay
    // within the 16-bit range once rounded.
    for (const auto& c : cases) {
        EXPECT_EQ(base::CInt(c.v), c.cint) << c.v;
        EXPECT_EQ(base::CLng(c.v), c.cint) << c.v;
        EXPECT_EQ(base::I16(c.v), c.cint) << c.v;
    }
    EXPECT_EQ(base::CLng(2147483647.4), 2147483647);
    // A tie again: the even neighbour of -2147483648.5 is the smallest 32-bit value, so this must
    // not overflow.
    EXPECT_EQ(base::CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
    // The integer rows guard against wrapping. 65535 as uint16_t and ~0ull would both turn into -1
    // if they were cast to 16 bits before the range test; they have to be compared by their real
    // value.
    const std::function<void()> overflow[] = {
        [] { base::CInt(32767.5); },
        [] { base::CInt(-32769.0); },
        [] { base::CInt(std::nan("")); },
        [] { base::CLng(2147483647.5); },
        [] { base::CLng(1e300); },
        [] { base::I16(32768); },
        [] { base::I16(-32769LL); },
        [] { base::I16(static_cast<int>(40000)); },
        [] { base::I16(static_cast<uint16_t>(65535)); },
        [] { base::I16(~0ull); },
    };
    for (const auto& f : overflow) EXPECT_EQ(ErrorOf(f), 6);
    EXPECT_EQ(base::I16(-32768), -32768);
    // The product of an int16_t and an int is an int, so this takes the checked path from int back
    // to 16 bits.
    EXPECT_EQ(base::I16(static_cast<int16_t>(5) * 1000), 5000);
}

// Int goes down to the next whole number and Fix drops the fraction: -2.7 gives -3 and -2. They
// agree from zero upwards and on whole numbers.
TEST(Numbers, IntFixRoundSgn) {
    const struct {
        double v, intv, fixv;
        int sgn;
    } cases[] = {
        {2.7, 2, 2, 1}, {-2.7, -3, -2, -1}, {-2.0, -2, -2, -1}, {0.0, 0, 0, 0}, {-0.5, -1, -0.0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::Int(c.v), c.intv) << c.v;
        // The -0.0 expected for -0.5 compares equal to 0, so the sign of a zero result is not
        // checked here.
        EXPECT_EQ(base::Fix(c.v), c.fixv) << c.v;
        EXPECT_EQ(base::Sgn(c.v), c.sgn) << c.v;
    }
    // 0.125 and 0.375 are exact in binary, which makes them true ties at two digits: 12.5
    // hundredths go to the even 12, 37.5 to the even 38.
    const struct {
        double v;
        int digits;
        double expected;
    } rounds[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.2345, 3, 1.234},
        {123.456, 1, 123.5}, {1e20, 2, 1e20},
    };
    // Results such as 0.12 have no exact binary form, so the comparison allows a few units in the
    // last place.
    for (const auto& r : rounds) EXPECT_DOUBLE_EQ(base::Round(r.v, r.digits), r.expected) << r.v;
    EXPECT_EQ(ErrorOf([] { base::Round(1.0, -1); }), 5);
}

// The cut goes downwards, not towards zero: -0.001 at two decimals gives -0.01 and -2.345 gives
// -2.35, as Int would do on the scaled decimal text.
TEST(Numbers, CutDecimals) {
    // The decimal text is cut, so a value that reads 2.3 stays 2.3.
    const struct {
        double v;
        int decimals;
        double expected;
    } cases[] = {
        {2.999, 2, 2.99}, {2.3, 2, 2.3}, {0.004, 2, 0}, {1.0 / 3, 2, 0.33}, {110.75, 2, 110.75},
        {123.45, 1, 123.4}, {0.96, 1, 0.9}, {16, 1, 16}, {1e20, 2, 1e20}, {0, 2, 0},
        {-1, 2, -1}, {-0.001, 2, -0.01}, {-2.345, 2, -2.35}, {0.07 * 100, 0, 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(base::CutDecimals(c.v, c.decimals), c.expected) << c.v;
    // Where Int(q * 100) / 100 of the binary value loses a hundredth.
    EXPECT_EQ(std::floor(2.3 * 100) / 100, 2.29);
    // The single nearest to 25.4 lies just below it, near 25.3999996, so widening it to double and
    // flooring gives 2539 hundredths. The next check shows CutDecimals avoiding that.
    EXPECT_EQ(std::floor(double(25.4f) * 100) / 100, 25.39);
    // Singles are compared exactly, so the result must be the very single value written on the
    // right; a cut worked out from the widened double would miss it.
    EXPECT_EQ(base::CutDecimals(25.4f, 2), 25.4f);
    EXPECT_EQ(base::CutDecimals(39.748f, 1), 39.7f);
    EXPECT_EQ(base::CutDecimals(60.5f + 50.25f, 2), 110.75f);
}

// Both operands are rounded to whole numbers, ties to even, before dividing. 19.6 and 3.4 become
// 20 and 3, giving 6 remainder 2. The quotient is cut towards zero and the remainder takes the
// sign of the dividend: -7 by 2 gives -3 and -1, so b * div + mod is again a for the rounded
// operands.
TEST(Numbers, IntegerDivisionAndRemainder) {
    const struct {
        double a, b;
        long long div, mod;
    } cases[] = {
        {7, 2, 3, 1},       {-7, 2, -3, -1},  {7, -2, -3, 1},  {-7, -2, 3, -1},
        {2.5, 1, 2, 0},     {3.5, 1, 4, 0},   {7, 2.5, 3, 1},  // 2.5 rounds to 2
        {19.6, 3.4, 6, 2},  {0, 5, 0, 0},     {100000, 7, 14285, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::IDiv(c.a, c.b), c.div) << c.a << " \\ " << c.b;
        EXPECT_EQ(base::Mod(c.a, c.b), c.mod) << c.a << " Mod " << c.b;
    }
    EXPECT_EQ(ErrorOf([] { base::IDiv(5, 0); }), 11);
    EXPECT_EQ(ErrorOf([] { base::IDiv(5, 0.4); }), 11);  // the divisor rounds to 0
    // -0.5 is a tie that rounds to zero, so Mod reports division by zero just as IDiv does.
    EXPECT_EQ(ErrorOf([] { base::Mod(5, -0.5); }), 11);
    // The divisor is fine here; 1e30 is too large for an integer operand, hence overflow and not
    // 11.
    EXPECT_EQ(ErrorOf([] { base::IDiv(1e30, 2); }), 6);
}

// Val reads as much of the text as forms a number and ignores the rest, so text without a number
// gives 0 rather than an error. Blanks, tabs and line breaks are skipped even between digits: "1
// 2" is 12. An exponent mark without digits is dropped, and D works like E.
TEST(Numbers, Val) {
    // Hexadecimal values wrap by size: &HFFFF is read as 16 bits and gives -1, &H10000 needs more
    // and gives 65536, and &HFFFFFFFF fills 32 bits and gives -1 again. Full-width digits are not
    // digits here.
    const struct {
        const char16_t* text;
        double expected;
    } cases[] = {
        {u" 12abc", 12},   {u"-.5", -0.5},   {u"1E3", 1000},      {u"&H1F", 31},    {u"abc", 0},
        {u"1 2", 12},      {u"", 0},         {u"  3.25  ", 3.25}, {u"+7", 7},       {u"1.2.3", 1.2},
        {u"1e", 1},        {u"2.5E-2x", 0.025}, {u"1D2", 100},    {u"&HFFFF", -1},  {u"&H8000", -32768},
        {u"&H10000", 65536}, {u"&HFFFFFFFF", -1}, {u"&O17", 15},  {u"&H", 0},       {u"-", 0},
        {u"\t-\n4", -4},   {u" 1820\r\n", 1820}, {u"12,345", 12},  {u"１２", 0},      {u"00042", 42},
        {u".", 0},         {u"-0", 0},       {u"1E+02", 100},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(base::Val(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(ErrorOf([] { base::Val(QStringLiteral("1E400")); }), 6);
    // This needs 33 bits, one more than the widest hexadecimal value accepted.
    EXPECT_EQ(ErrorOf([] { base::Val(QStringLiteral("&H100000000")); }), 6);
    // Too small a value quietly becomes zero, while too large a one raises overflow.
    EXPECT_EQ(base::Val(QStringLiteral("1E-400")), 0.0);
}

// Str puts a blank where a minus would stand and drops the zero before the point. PrintForm adds
// one trailing blank, and WriteForm has neither blank. Doubles show at most 15 significant digits,
// singles 7.
TEST(Numbers, StrAndPrintForms) {
    // The choice between plain and exponent form depends on the rounded digits. 1/30 would need 16
    // places to show 15 digits, so it turns to 3.33333333333333E-02, while 0.05 stays plain. 1e15
    // has 16 digits before the point and turns too.
    const struct {
        double v;
        const char* str;
    } doubles[] = {
        {3, " 3"},
        {-0.5, "-.5"},
        {0.16, " .16"},
        {0, " 0"},
        {-0.0, " 0"},
        {46.0 / 3.0, " 15.3333333333333"},
        {0.16 / 1.5, " .106666666666667"},
        {1234.5, " 1234.5"},
        {-40100, "-40100"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {-0.000015, "-1.5E-05"},
        {1.11022302462516e-16, " 1.11022302462516E-16"},
        {123456789012345.0, " 123456789012345"},
        {1e15, " 1E+15"},
        {1.5e15, " 1.5E+15"},
        {1e100, " 1E+100"},
        {1e-300, " 1E-300"},
        {72.8000028928121, " 72.8000028928121"},
        {0.707106781186547524, " .707106781186548"},
        {999999999999999.9, " 1E+15"},  // rounds up to 16 digits
        {0.1 + 0.2, " .3"},
        {1.0 / 3.0, " .333333333333333"},
        {1.0 / 30.0, " 3.33333333333333E-02"},  // leading zeros count against the 15 places
        {0.05, " .05"},
        {0.000123, " .000123"},
        {1.0 / 3000.0, " 3.33333333333333E-04"},
    };
    for (const auto& c : doubles) {
        const QString s = QString::fromLatin1(c.str);
        EXPECT_EQ(base::Str(c.v), s) << c.v;
        EXPECT_EQ(base::PrintForm(c.v), s + ' ') << c.v;
        EXPECT_EQ(base::WriteForm(c.v), s.trimmed()) << c.v;
    }
    // A single must be formatted at its own precision: widened to double first, 0.1f would show
    // the digits of 0.100000001490116. 12345678 has eight digits, one too many, and becomes
    // 1.234568E+07.
    const struct {
        float v;
        const char* str;
    } floats[] = {
        {46.0f / 3.0f, " 15.33333"}, {0.1f, " .1"}, {-0.5f, "-.5"},   {1234567.0f, " 1234567"},
        {12345678.0f, " 1.234568E+07"}, {0.00001f, " 1E-05"}, {2.675f, " 2.675"}, {1820.0f, " 1820"},
        {1.0f / 255.0f, " 3.921569E-03"}, {128.0f / 255.0f, " .5019608"}, {0.25f, " .25"},
    };
    for (const auto& c : floats) {
        const QString s = QString::fromLatin1(c.str);
        EXPECT_EQ(base::Str(c.v), s) << c.v;
        EXPECT_EQ(base::PrintForm(c.v), s + ' ') << c.v;
        EXPECT_EQ(base::WriteForm(c.v), s.trimmed()) << c.v;
    }
    // The smallest int is written as a subtraction because 2147483648 on its own does not fit an
    // int.
    const struct {
        int v;
        const char* print;
    } ints[] = {{5, " 5 "}, {-25, "-25 "}, {0, " 0 "}, {100, " 100 "}, {-2147483647 - 1, "-2147483648 "}};
    for (const auto& c : ints) {
        EXPECT_EQ(base::PrintForm(c.v), QString::fromLatin1(c.print)) << c.v;
        EXPECT_EQ(base::WriteForm(c.v), QString::fromLatin1(c.print).trimmed()) << c.v;
        EXPECT_EQ(base::Str(c.v) + ' ', QString::fromLatin1(c.print)) << c.v;
    }
    EXPECT_EQ(base::Str(static_cast<int16_t>(5)), QStringLiteral(" 5"));
    EXPECT_EQ(base::Str(std::size_t{12}), QStringLiteral(" 12"));
    EXPECT_EQ(base::PrintForm(static_cast<int16_t>(-7)), QStringLiteral("-7 "));
    // CStr keeps the zero before the point and sets no blank for the sign, unlike Str, which gives
    // " .5" for the same value.
    EXPECT_EQ(base::CStr(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(base::CStr(-12.345f), QStringLiteral("-12.345"));
    EXPECT_EQ(base::CStr(300.0f), QStringLiteral("300"));
    // Infinity and NaN have no text form, so they raise overflow instead of printing a word.
    EXPECT_EQ(ErrorOf([] { base::Str(std::numeric_limits<double>::infinity()); }), 6);
    EXPECT_EQ(ErrorOf([] { base::PrintForm(std::nanf("")); }), 6);
}

TEST(Numbers, FormatMasks) {
    // A comma between places groups by thousands wherever it stands: 12345 under "##,####" gives
    // 12,345. The point stays even when no decimals follow, so 1 under "#.##" gives "1.". Quotes
    // and a backslash make mask characters literal, and an empty mask gives the plain text of the
    // number.
    const struct {
        double v;
        const char* mask;
        const char* expected;
    } cases[] = {
        {123.4, "###0.00", "123.40"},
        {0, "###0.00", "0.00"},
        {35, "###0.00", "35.00"},
        {54.65, "###0.00", "54.65"},
        {12345.678, "###0.00", "12345.68"},
        {2.675, "###0.00", "2.68"},     // the decimal value, not the binary one
        {1.005, "###0.00", "1.01"},
        {0.125, "0.00", "0.13"},        // half away from zero
        {-0.125, "0.00", "-0.13"},
        {-0.004, "0.00", "0.00"},       // no minus on a zero
        {12.5, "####0.00", "12.50"},
        {0.004, "####0.00", "0.00"},
        {3, "####0", "3"},
        {0.004, "####0", "0"},
        {4, "#0.0", "4.0"},
        {5.9, "#0.0", "5.9"},
        {1800.0 / 303.0, "#0.0", "5.9"},
        {16.55, "#0.0", "16.6"},
        {1.82, "##0.000", "1.820"},
        {0.5, "##0.000", "0.500"},
        {1820, "####0", "1820"},
        {0, "####0", "0"},
        {90, "##0", "90"},
        {0, "##0", "0"},
        {49.5, "##0", "50"},
        {-2.5, "##0", "-3"},
        {1234.4, "#####0", "1234"},
        {1234567, "#####0", "1234567"},  // more digits than places: all shown
        {0, "######", ""},
        {0.4, "######", ""},
        {1500, "######", "1500"},
        {1817.6, "####", "1818"},
        {0, "####", ""},
        {50, "###", "50"},
        {3, "#0", "3"},
        {3.91, "#0", "4"},
        {5, "00", "05"},
        {91, "00", "91"},
        {123, "00", "123"},
        {1234, "#,###", "1,234"},
        {1234567, "#,###", "1,234,567"},
        {0, "#,###", ""},
        {910, "#,###", "910"},
        {-1234, "#,###", "-1,234"},
        {1234567, "##,####", "1,234,567"},
        {12345, "##,####", "12,345"},
        {0.5, "0.0", "0.5"},
        {-0.25, "0.0", "-0.3"},
        {2, "0.00", "2.00"},
        {0.0005, "0.000", "0.001"},
        {1.5, "#.##", "1.5"},
        {0.5, "#.##", ".5"},
        {1, "#.##", "1."},
        {1.256, "0.0#", "1.26"},
        {1.2, "0.0#", "1.2"},
        {2500, "#,##0,", "3"},           // a trailing comma divides by a thousand
        {12.5, "0.00mm", "12.50mm"},
        {7, "\"No.\"00", "No.07"},
        {7, "\\#0", "#7"},
        {1e20, "####0", "100000000000000000000"},
        {12.5, ".00", "12.50"},
        {0.5, "", "0.5"},
        {99.995, "#0.00", "100.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::Format(c.v, QString::fromLatin1(c.mask)), QString::fromLatin1(c.expected))
            << c.v << " \"" << c.mask << "\"";
    // A single value rounds from its own seven-digit text.
    EXPECT_EQ(base::Format(2.675f, QStringLiteral("0.00")), QStringLiteral("2.68"));
    EXPECT_EQ(base::Format(4.0f, QStringLiteral("#0.0")), QStringLiteral("4.0"));
    EXPECT_EQ(base::Format(270, QStringLiteral("##0")), QStringLiteral("270"));
    EXPECT_EQ(base::Format(static_cast<int16_t>(3), QStringLiteral("00")), QStringLiteral("03"));
    // The truncation the site area uses: Int(value * 100) / 100.
    EXPECT_EQ(base::Format(base::Int(123.456 * 100) / 100, QStringLiteral("###0.00")), QStringLiteral("123.45"));
    EXPECT_EQ(ErrorOf([] { base::Format(std::nan(""), QStringLiteral("0")); }), 6);
}

// PrintForm output carries blanks and perhaps an exponent, which Val has to take. Only 15 digits
// survive, so the value may differ by up to 5 parts in 1e15, while the text made from it again
// must be identical.
TEST(Numbers, PrintFormReadsBack) {
    const double values[] = {1234.5, -0.5, 1e-5, -1.5e15, 0.0001, 123456789012345.0, 1.0 / 3.0, 1.0 / 30.0, -3e-300};
    for (double v : values) {
        const double back = base::Val(base::PrintForm(v));
        EXPECT_EQ(base::Str(back), base::Str(v)) << v;
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

// The print form keeps the decimal value printf rounds to 15 (double) or
// 7 (single) significant digits: whole numbers, fractions, the edges of the
// digit counts and a spread of random magnitudes.
TEST(Numbers, StrKeepsPrintfsRoundedValue) {
    // The values sit on both sides of the digit limits: 999999999999999 has 15 digits and 1e15 has
    // 16; 1234567 has seven and 12345678 eight.
    std::vector<double> values = {1,         -7,          10,         100000,      999999999999999.0,  1e15,
                                  1e16,      123456789012345678.0, 0.5,  -0.125,      2.5e-7,             1e300,
                                  4503599627370497.0, 1234567.0, 12345678.0, 99999999.0, 1e-5, 0.1 + 0.2};
    // A fixed seed makes a failure repeatable; the unsigned arithmetic wraps by definition.
    unsigned seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double mantissa = double(seed % 1000000007u) / 1000000007.0;
        // The shift leaves 24 bits, so the int is not negative and the exponent runs from -20 to
        // 19. Multiplied by 3 it scales the mantissa by powers of two from -60 to 57.
        const int exponent = int(seed >> 8) % 40 - 20;
        const double v = std::ldexp(mantissa, exponent * 3) * (i % 2 ? -1 : 1);
        values.push_back(v);
        values.push_back(std::round(v * 1e6));
    }
    for (double v : values) {
        char buf[64];
        // One digit before the point and 14 after make the 15 significant digits Str keeps; "%.6e"
        // below makes 7 for singles.
        std::snprintf(buf, sizeof buf, "%.14e", v);
        EXPECT_EQ(base::Val(base::Str(v)), std::strtod(buf, nullptr)) << buf;
        const float f = static_cast<float>(v);
        // 1e300 is in the list and has no finite single value, and an infinity has no text to
        // compare.
        if (!std::isfinite(f)) continue;
        std::snprintf(buf, sizeof buf, "%.6e", double(f));
        EXPECT_EQ(base::Val(base::Str(f)), std::strtod(buf, nullptr)) << buf;
    }
}

// Every plain number text reads as the C library reads it, to the last bit:
// random values in the forms the files hold (shortest round trip, fixed,
// exponent), near the ends of the range, and digit strings longer than any
// file holds.
TEST(Numbers, ValReadsNumbersAsStrtodDoes) {
    unsigned long long seed = 5;
    // Each call advances the shared seed, so adding or dropping a call changes every value after
    // it.
    const auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed;
    };
    const char* forms[] = {"%.17g", "%.6f", "%g", "%.3e", "%.15g", "%.0f"};
    int checked = 0;
    for (int k = 0; k < 20000; ++k) {
        const unsigned long long bits = next();
        double v;
        // As k also picks the form by k % 6, each kind of value meets two forms: plan-like values
        // get "%.17g" and "%.3e", the middle range "%.6f" and "%.15g", the widest "%g" and "%.0f".
        switch (k % 3) {
        case 0: v = double(bits % 200000000) / 100.0 - 1e6; break;  // plan-like values
        // Shifting by 11 leaves 53 bits, which a double holds exactly; the -53 brings them below 1
        // before the random power of two is applied.
        case 1: v = std::ldexp(double(bits >> 11), int(next() % 600) - 330 - 53); break;
        default: v = std::ldexp(double(bits >> 11), int(next() % 2000) - 1000 - 53); break;
        }
        if (!std::isfinite(v)) continue;
        // The longest text comes from "%.0f" on a value just under 2 to the power 999, about 301
        // digits.
        char text[400];
        std::snprintf(text, sizeof text, forms[k % 6], v);
        const double expected = std::strtod(text, nullptr);
        if (!std::isfinite(expected)) continue;
        const double got = base::Val(QString::fromLatin1(text));
        // Comparing bytes catches a difference in the last bit, which EXPECT_DOUBLE_EQ would let
        // pass. The first mismatch ends the test instead of repeating thousands of times.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
        ++checked;
    }
    // Long digit strings and values that underflow.
    for (const char* text : {"123456789012345678901234567890123456789012345678901234567890.123456789012345678901",
                             "0.000000000000000000000000000000000000000000000000000000000000000000001234567",
                             "2.4703282292062328e-324", "2.4703282292062327e-324", "4.9e-324", "1e-320",
                             "1.7976931348623157e308", "9007199254740993", "0.1", "-2345.675"}) {
        // The two texts near 2.47e-324 lie just above and just below half the smallest double, so
        // one rounds up to it and the other to zero. 9007199254740993 falls midway between two
        // doubles and goes to the even one.
        const double expected = std::strtod(text, nullptr);
        const double got = base::Val(QString::fromLatin1(text));
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
    }
    // Skipped values are not counted, so this keeps the loop from passing with little compared.
    EXPECT_GT(checked, 19000);
}
