// The wood row and its size text.
#include "structure/takeoff/timber/timber_row.h"

#include <gtest/gtest.h>

using namespace structure;

// Checks how timber dimensions become fixed-width size text, and how a timber row passes through a
// shared writer into quoted, comma-separated lines.
TEST(TimberRowText, SizeTexts) {
    // Each number is padded with spaces to at least three characters, minus sign included, so -5
    // gives " -5"; the length text is appended as it stands, with or without its leading space.
    const struct {
        int a, b;
        const char* length;
        const char* size;
    } cases[] = {
        {105, 105, " 4", "105×105× 4"},
        {90, 45, " 3", " 90× 45× 3"},
        {5, 0, " 4", "  5×  0× 4"},
        {1050, 90, " 4", "1050× 90× 4"},  // four digits stay whole
        {-100, -5, "4", "-100× -5×4"},
        {36, 90, "3", " 36× 90×3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimberSize(c.a, c.b, QString::fromLatin1(c.length)), QString::fromUtf8(c.size)) << c.a << ' ' << c.b;
}

TEST(TimberRowText, RowTakesTheCurrentKindQuantityAndUnit) {
    TakeoffRowWriter w;
    w.row.kind = 7;
    w.row.unit = 21;
    w.row.quantity = 12.5;
    TimberRow(w, QStringLiteral("土台"), QStringLiteral(":桧 "), QStringLiteral("一等"), 105, 105, QStringLiteral(" 4"));
    EXPECT_TRUE(w.row.spec.isEmpty());
    w.row.quantity = 0;  // not written, the specification still cleared
    // Spec is already empty after the first call, so without this leftover the next check would
    // prove nothing.
    w.row.spec = QStringLiteral("x");
    TimberRow(w, QStringLiteral("土台"), QString(), QStringLiteral("一等"), 105, 105, QStringLiteral(" 3"));
    EXPECT_TRUE(w.row.spec.isEmpty());
    w.row.quantity = 3;
    TimberRow(w, QStringLiteral("大引"), QString(), QString(), 90, 90, QStringLiteral(" 3"));
    // Kind 7 and unit 21 are set once and serve both rows, the unit printing as 本.
    EXPECT_EQ(w.lines().text(), QStringLiteral("7,\"土台:桧 \",\"一等\",\"105×105× 4\",12.5,\"本\"\r\n"
                                               "7,\"大引\",\"\",\" 90× 90× 3\",3,\"本\"\r\n"));
    EXPECT_EQ(w.rowCount(), 2);
}
