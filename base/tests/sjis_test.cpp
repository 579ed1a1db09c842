#include "base/sjis.h"
#include "base/testing/test_support.h"

#include <gtest/gtest.h>
#include <iconv.h>

using testing_support::Hex;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(Sjis, ConvertsBothWaysAsCodePage932) {
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"abc 123", "61626320313233"},
        {"\\~", "5c7e"},                 // backslash and tilde stay ASCII (no yen sign)
        {"あ", "82a0"},
        {"ソ表", "835c955c"},            // trail byte 0x5C
        {"㎡①", "87758740"},              // NEC symbols
        {"ｱｰﾝ", "b1b0dd"},               // half-width katakana: one byte each
        {"　。", "81408142"},
        {"～", "8160"},
        {"髙", "fbfc"},                   // IBM extension character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::ToSjis(U(c.text)), Hex(c.hex)) << c.text;
        EXPECT_EQ(base::FromSjis(Hex(c.hex)), U(c.text)) << c.text;
        EXPECT_EQ(base::SjisLength(U(c.text)), Hex(c.hex).size()) << c.text;
    }
}

TEST(Sjis, ReplacesWhatCannotBeConverted) {
    EXPECT_EQ(base::ToSjis(U("a한b😀c")), QByteArray("a?b?c"));
    EXPECT_EQ(base::FromSjis(Hex("41a042")), U("A\uFFFDB"));      // 0xA0 is not a character
    EXPECT_EQ(base::FromSjis(Hex("4182")), U("A\uFFFD"));          // lead byte cut off at the end
    EXPECT_EQ(base::FromSjis(Hex("82a0fd82a0")), U("あ\uFFFDあ"));
}

TEST(Sjis, FitsOnlyWhatComesBackUnchanged) {
    for (const char* ok : {"", "/data/a?b", "図面データ", "ﾊｰﾄﾞｳｪｱ", "㎡①", "a\\b~"})
        EXPECT_TRUE(base::FitsSjis(U(ok))) << ok;
    for (const char* bad : {"한", "café", "x😀", "\uFFFD"}) EXPECT_FALSE(base::FitsSjis(U(bad))) << bad;
}

TEST(Sjis, FixedFieldsCutByWholeCharacters) {
    struct Case {
        const char* text;
        int width;
        char pad;
        const char* hex;
    } cases[] = {
        {"あいう", 5, ' ', "82a082a220"},    // never half of "う"
        {"あいう", 6, ' ', "82a082a282a4"},
        {"aあ", 2, ' ', "6120"},
        {"abc", 2, ' ', "6162"},
        {"ab", 4, '\0', "61620000"},
        {"ｱｲ", 3, ' ', "b1b220"},
        {"", 3, ' ', "202020"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::FixedSjis(U(c.text), c.width, c.pad), Hex(c.hex)) << c.text << " " << c.width;
}

TEST(Sjis, CharacterCodesAreSigned16BitValues) {
    struct Case {
        const char* ch;
        int code;
    } cases[] = {
        {"あ", static_cast<int16_t>(0x82A0)},
        {"　", static_cast<int16_t>(0x8140)},
        {"表", static_cast<int16_t>(0x955C)},
        {"ﾝ", 0xDD},
        {"A", 0x41},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::SjisCode(U(c.ch)), c.code) << c.ch;
        EXPECT_EQ(base::FromSjisCode(static_cast<int16_t>(c.code)), U(c.ch)) << c.ch;
    }
    EXPECT_LT(base::SjisCode(U("あ")), 0);
    EXPECT_EQ(base::SjisCode(U("あい")), base::SjisCode(U("あ")));  // the first character only
    EXPECT_EQ(base::SjisCode(QString()), 0);
    EXPECT_EQ(base::FromSjisCode(0), QString());
}

// The lead and trail bytes that iconv's own EUC-JP decoder gives for a JIS code
// (EUC bytes are the JIS bytes with the high bit set); empty when it has none.
QByteArray IconvJisToSjis(int j1, int j2) {
    iconv_t cd = iconv_open("CP932", "EUC-JP");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[2] = {static_cast<char>(j1 | 0x80), static_cast<char>(j2 | 0x80)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t inLeft = 2, outLeft = sizeof out;
    const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    return QByteArray(out, static_cast<qsizetype>(dst - out));
}

TEST(Sjis, JisToSjisMatchesTheStandardMappingOfConvertedRows) {
    int compared = 0;
    for (int j1 = 0x21; j1 <= 0x7C; ++j1) {
        if (j1 >= 0x28 && j1 <= 0x2F) continue;  // rows 8-15 stay as they are
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            const QByteArray expected = IconvJisToSjis(j1, j2);
            if (expected.size() != 2) continue;  // no character at this cell
            int16_t code = static_cast<int16_t>(j1 * 256 + j2);
            base::JisToSjis(code);
            const auto u = static_cast<uint16_t>(code);
            ASSERT_EQ(u >> 8, static_cast<uint8_t>(expected[0])) << std::hex << j1 << " " << j2;
            ASSERT_EQ(u & 0xFF, static_cast<uint8_t>(expected[1])) << std::hex << j1 << " " << j2;
            ++compared;
        }
    }
    EXPECT_GT(compared, 6800);  // JIS X 0208 has 6879 characters
}

TEST(Sjis, JisToSjisEndsOfRowsAndCodesLeftAlone) {
    struct Case {
        int in, out;
    } cases[] = {
        {0x2121, 0x8140}, {0x217E, 0x819E}, {0x2221, 0x819F}, {0x2422, 0x82A0}, {0x277E, 0x849E},
        {0x3021, 0x889F}, {0x5E7E, 0x9FFC}, {0x5F21, 0xE040}, {0x7C7E, 0xEEFC},
        // unchanged: rows 8-15, above 92, high byte below 0x21, Shift_JIS codes
        {0x2821, 0x2821}, {0x2F7E, 0x2F7E}, {0x7D21, 0x7D21}, {0x7E7E, 0x7E7E}, {0x2041, 0x2041},
        {0x0041, 0x0041}, {0x0000, 0x0000}, {0x82A0, 0x82A0}, {0x8140, 0x8140},
    };
    for (const auto& c : cases) {
        int16_t code = static_cast<int16_t>(static_cast<uint16_t>(c.in));
        base::JisToSjis(code);
        EXPECT_EQ(static_cast<uint16_t>(code), c.out) << std::hex << c.in;
    }
    int16_t code = 0x2422;
    base::JisToSjis(code);
    EXPECT_LT(code, 0);
}

TEST(Sjis, HalfAndFullWidth) {
    struct Case {
        const char* half;
        const char* full;
    } cases[] = {
        {"Ab1!~ ", "Ａｂ１！～　"},
        {"ｶﾞｷﾞﾂﾞﾄﾞﾊﾞﾊﾟﾎﾟｳﾞ", "ガギヅドバパポヴ"},
        {"ｱｲｳｴｵｯｬｰﾝｦ", "アイウエオッャーンヲ"},
        {"｡｢｣､･", "。「」、・"},
        {"漢字ﾞ", "漢字゛"},  // a mark after a character that takes none stays a mark
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::ToFullWidth(U(c.half)), U(c.full)) << c.half;
        EXPECT_EQ(base::ToHalfWidth(U(c.full)), U(c.half)) << c.full;
    }
    EXPECT_EQ(base::ToFullWidth(U("ｱﾞﾏﾟ")), U("ア゛マ゜"));   // no voiced form: the mark is kept
    EXPECT_EQ(base::ToHalfWidth(U("ヶヮあ")), U("ヶヮあ"));    // no half-width form
}

}  // namespace
