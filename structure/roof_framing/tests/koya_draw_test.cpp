// The roof framing drawer by member kind, the column symbols and the roof
// outline overlay, through the canvas recorder.
#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "shared/plan_draw/tests/call_text.h"
#include "structure/roof_framing/koya_draw.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// Reallocating the table on each call leaves this one member on floor 1, so the recorded calls
// belong to it alone. They come out at a tenth of the stored coordinates: 960 becomes 96.
QStringList Draw(int x1, int y1, int x2, int y2, int kind, int f6 = 0, int f7 = 0) {
    AllocateTable(StructTable::RoofFraming);
    KoyaStorePlain(1, {0, x1, y1, x2, y2, kind, f6, f7});
    platform::Canvas cv(800, 800);
    platform::Canvas::Recorder rec(cv);
    KoyaDraw(cv, 1, 1);
    return plan_draw_testing::CallTexts(rec.calls());
}

}  // namespace

TEST(RoofDraw, MembersByKind) {
    // A beam with no size is a band reaching 2 to either side of its axis in colour 2, plus a tick
    // of 10 either way at each end: three calls.
    EXPECT_EQ(Draw(0, 0, 960, 0, 1), (QStringList{"Box(0,-2,96,2) c2", "Line(0,-10,0,10) c9", "Line(96,-10,96,10) c9"}));
    // A size turns the band to colour 9 and adds calls beyond those three. Both a list code (3)
    // and a plain height (455) count as a size.
    const QStringList sized = Draw(0, 0, 960, 0, 1, 3);
    ASSERT_GT(sized.size(), 3);
    EXPECT_EQ(sized[0], "Box(0,-2,96,2) c9");
    EXPECT_GT(Draw(0, 0, 960, 0, 1, 455).size(), 3);
    // The upright band is expected as four joined edges, not one Box call, so the two end ticks
    // follow at positions 5 and 6.
    EXPECT_EQ(Draw(0, 0, 0, 960, 1).mid(0, 6),
              (QStringList{"Line(-2,0,2,0) c2", "LineTo(2,0,2,96) c2", "LineTo(2,96,-2,96) c2", "LineTo(-2,96,-2,0) c2",
                           "Line(-10,0,10,0) c9", "Line(-10,96,10,96) c9"}));
    // Both lines meet at a point 30 along the member and 15 off it. With 10000 in the seventh
    // field the point is measured from the other end: 96 - 30 = 66.
    EXPECT_EQ(Draw(0, 0, 960, 0, 2).mid(1), (QStringList{"Line(0,0,30,15) c2", "Line(96,0,30,15) c2"}));
    EXPECT_EQ(Draw(0, 0, 960, 0, 2, 0, 10000).mid(1), (QStringList{"Line(0,0,66,15) c2", "Line(96,0,66,15) c2"}));
    EXPECT_EQ(Draw(0, 0, 0, 960, 2, 1).mid(1), (QStringList{"Line(0,0,15,30) c3", "Line(0,96,15,30) c3"}));
    // On an upright member 10000 also moves the point to the other side, from x = 15 to x = -15.
    EXPECT_EQ(Draw(0, 0, 0, 960, 2, 0, 10000).mid(1), (QStringList{"Line(0,0,-15,66) c2", "Line(0,96,-15,66) c2"}));
    const QStringList rail = Draw(0, 0, 960, 0, 6, 3);
    ASSERT_GE(rail.size(), 4);
    EXPECT_EQ(rail.mid(0, 4), (QStringList{"Line(0,0,96,0) c3", "Line(0,0,15,5) c3", "LineTo(15,5,81,5) c3",
                                           "LineTo(81,5,96,0) c3"}));
    EXPECT_EQ(Draw(0, 0, 960, 0, 3), QStringList{"Line(0,0,96,0) c14"});
    EXPECT_EQ(Draw(0, 0, 960, 0, 15), QStringList{"Line(0,0,96,0) c0"});
    EXPECT_TRUE(Draw(0, 0, 960, 0, 7).isEmpty());
    EXPECT_TRUE(Draw(0, 0, 960, 0, 14).isEmpty());
    // A small value is looked up as a code (3 gives 150), while 455 is already the height.
    EXPECT_EQ(BeamHeightOf(3), 150);
    EXPECT_EQ(BeamHeightOf(455), 455);
}

TEST(RoofDraw, ColumnSymbolsAndTitle) {
    auto sym = [](int code) {
        platform::Canvas cv(800, 800);
        platform::Canvas::Recorder rec(cv);
        KoyaColumnSymbol(cv, 1000, 1000, code);
        return plan_draw_testing::CallTexts(rec.calls());
    };
    const QStringList c208 = sym(208), c150 = sym(150), c0 = sym(0);
    EXPECT_TRUE(c208[0].endsWith("c2"));
    EXPECT_TRUE(c150[0].endsWith("c0"));
    EXPECT_EQ(c208.size(), c0.size() + 1);
    EXPECT_TRUE(c208.join(' ').contains("(99,98,101,102)"));  // upright: 1 wide, 2 high
    EXPECT_TRUE(c150.join(' ').contains("(98,99,102,101)"));  // lying
    EXPECT_EQ(KoyaTitle(1), QStringLiteral(" 1階 小屋伏図"));
}

TEST(RoofDataFiles, OutlineOverlayByFloor) {
    QTemporaryDir dir;
    QByteArray b(256 * 2, '\0');
    // Writes element e as nine little-endian 16-bit words after the first 256-byte record, which
    // stays zero. Element 1 starts at 256 + 18 = 274; 6001 is stored as bytes 0x71, 0x17.
    auto put = [&](int e, std::array<int, 9> v) {
        for (int k = 0; k < 9; ++k) {
            const int at = 256 + 2 * (e * 9 + k);
            b[at] = char(v[k] & 0xff), b[at + 1] = char((v[k] >> 8) & 0xff);
        }
    };
    // Word 6 holds the kind and the last digit of word 7 the floor, so 6001 belongs to floor 1.
    put(0, {0, 0, 0, 960, 0, 0, 1, 6001, 0});
    put(1, {0, 480, 0, 960, 480, 0, 11, 1, 0});
    put(2, {0, 480, 0, 960, 480, 0, 12, 1, 0});
    put(3, {500, 500, 0, 0, 0, 0, 14, 1, 0});
    // Neither this kind 13 element nor the next one, on floor 2, adds a call: six elements give
    // four calls.
    put(4, {0, 0, 0, 960, 960, 0, 13, 1, 0});
    put(5, {0, 0, 0, 960, 960, 0, 1, 2, 0});
    const QString path = dir.filePath("A.K7");
    testing_support::WriteAll(path, b);
    const base::RecordFile k7(path);
    platform::Canvas cv(800, 800);
    platform::Canvas::Recorder rec(cv);
    YaneDspK(cv, k7, 1);
    const QStringList calls = plan_draw_testing::CallTexts(rec.calls());
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0], "Line(0,0,96,0) c0");
    EXPECT_TRUE(calls[1].contains("c6"));
    EXPECT_TRUE(calls[2].contains("c4"));
    EXPECT_TRUE(calls[3].startsWith("Circle"));
    platform::Canvas cv2(800, 800);
    platform::Canvas::Recorder rec2(cv2);
    // With no file at this path the overlay draws nothing, and opening it for reading must not
    // create one.
    YaneDspK(cv2, base::RecordFile(dir.filePath("B.K7")), 1);
    EXPECT_TRUE(rec2.calls().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("B.K7")));
}
