/*
 * Checks which project codes are accepted and how typed ones are capitalised.
 */
#include "base/project_code.h"

#include <gtest/gtest.h>

namespace {

// A code has one to six characters, so "ABCDEFG" fails by length alone. Separators, dots and
// blanks are refused, as are full-width forms.
TEST(ProjectCode, OnlyCapitalsDigitsAndHalfWidthKatakana) {
    struct Case {
        const char* code;
        bool valid;
    } cases[] = {
        {"A", true},       {"ABC123", true}, {"Z9", true},      {"ｱｲｳｴｵﾝ", true}, {"ﾔﾏﾀﾞ1", true},
        {"｡ﾟ", true},      // the edges of the single-byte katakana
        {"", false},       {"ABCDEFG", false}, {"abc", false},  {"AB C", false},  {"../A", false},
        {"A\\B", false},   {"A.B", false},     {"ア", false},     {"Ａ", false},     {"A/", false},
        {" ABC", false},
    };
    for (const auto& c : cases) EXPECT_EQ(base::IsValidProjectCode(QString::fromUtf8(c.code)), c.valid) << c.code;
}

// Capitalising leaves digits and katakana alone; "house1" becomes valid only through it.
TEST(ProjectCode, TypedLowerCaseBecomesCapitals) {
    EXPECT_EQ(base::UpperProjectCode("ab1Zz"), QString("AB1ZZ"));
    EXPECT_EQ(base::UpperProjectCode(QString::fromUtf8("ｱa")), QString::fromUtf8("ｱA"));
    EXPECT_TRUE(base::IsValidProjectCode(base::UpperProjectCode("house1")));
}

}  // namespace
