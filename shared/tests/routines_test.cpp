/*
 * Checks the small shared helpers for swapping values, trimming text, splitting paths and
 * converting character codes, each by fixed inputs and their expected results.
 */
#include "shared/routines.h"

#include <QtCore/QVariant>
#include <gtest/gtest.h>

TEST(Routines, SwapIntAndSwapVar) {
    int16_t a = -5, b = 32767;
    shared::SwapInt(a, b);
    EXPECT_EQ(a, 32767);
    EXPECT_EQ(b, -5);
    QVariant x(12.5), y(QStringLiteral("abc")), z;
    shared::SwapVar(x, y);
    EXPECT_EQ(x.typeId(), QMetaType::QString);
    EXPECT_EQ(x.toString(), "abc");
    EXPECT_EQ(y.typeId(), QMetaType::Double);
    EXPECT_EQ(y.toDouble(), 12.5);
    // An unset QVariant swaps like any other value: x becomes invalid and z takes the text.
    shared::SwapVar(x, z);
    EXPECT_FALSE(x.isValid());
    EXPECT_EQ(z.toString(), "abc");
}

// The text is cut at the first NUL and then trimmed at both ends, so blanks before the NUL go too.
// The NUL is added as a QChar because a plain literal would end there.
TEST(Routines, NulTrim) {
    const struct {
        QString in, out;
    } cases[] = {
        {QString("  AB") + QChar(0) + "xyz", "AB"},
        {"  plain text  ", "plain text"},
        {"", ""},
        {QString(QChar(0)) + "abc", ""},
        {QString("AB  ") + QChar(0), "AB"},
        {"\tTab ", "\tTab"},             // only half-width blanks are trimmed
        {"　全角　", "　全角　"},
    };
    for (const auto& c : cases) EXPECT_EQ(shared::NulTrim(c.in), c.out) << c.in.toStdString();
}

// The last backslash counts only from position 3 on, counted from 1 after trimming; otherwise the
// whole trimmed text comes back.
TEST(Routines, DirPartTakesTheFolderBeforeTheLastBackslash) {
    const struct {
        QString in, out;
    } cases[] = {
        {"C:\\DATA3\\AB12.M1", "C:\\DATA3"},
        {"C:\\AB12.M1", "C:"},
        {"C:\\", "C:"},
        {"\\file", "\\file"},               // only "\" at position 1
        {"A\\file", "A\\file"},             // at position 2
        {"C:\\DATA3\\", "C:\\DATA3"},
        {" no separator ", "no separator"},
        {"  C:\\x\\y  ", "C:\\x"},
        {"a/b/c", "a/b/c"},                 // "/" is not a separator here
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shared::DirPart(c.in), c.out) << c.in.toStdString();
}

TEST(Routines, JisToSjisIsReExported) {
    int16_t code = 0x2422;
    shared::JisToSjis(code);
    // 0x82A0 is negative as int16_t (-32096), hence the cast before comparing.
    EXPECT_EQ(uint16_t(code), 0x82A0);
}
