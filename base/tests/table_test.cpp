/*
 * Checks Table, an array template whose number of dimensions is fixed by type and whose bounds are
 * set at run time. The tests cover index checks and rounding, the byte layout shared by ToBytes
 * and FromBytes, and what resizing does to stored values. Bad indexes and shapes are expected to
 * raise error 9, which ErrorOf turns into a value to compare; 0 stands for no error.
 */
#include "base/table.h"

#include "base/testing/test_support.h"

#include <gtest/gtest.h>

using testing_support::ErrorOf;
using base::Bounds;
using base::Table;

TEST(Table, BoundsAndOutOfBoundsAccess) {
    Table<int16_t, 3> t;
    t.ReDim({Bounds{1, 9}, Bounds{1, 5}, Bounds{0, 3010}});
    EXPECT_EQ(t.LBound(1), 1);
    EXPECT_EQ(t.UBound(2), 5);
    EXPECT_EQ(t.LBound(3), 0);
    EXPECT_EQ(t.UBound(3), 3010);
    EXPECT_EQ(t.size(), 9u * 5u * 3011u);
    // Each failing row puts a single index one step outside its bounds, so a missing check on one
    // side of one dimension shows up by itself.
    const struct {
        int i, j, k;
        int error;
    } cases[] = {
        {1, 1, 0, 0}, {9, 5, 3010, 0}, {0, 1, 0, 9}, {10, 1, 0, 9}, {1, 0, 0, 9},
        {1, 6, 0, 9}, {1, 1, -1, 9},   {1, 1, 3011, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { t(c.i, c.j, c.k) = 1; }), c.error) << c.i << "," << c.j << "," << c.k;
        EXPECT_EQ(t.InBounds(c.i, c.j, c.k), c.error == 0);
    }
    // Dimensions are numbered from 1, so 0 and 4 are both invalid for a table of three.
    EXPECT_EQ(ErrorOf([&] { (void)t.UBound(4); }), 9);
    EXPECT_EQ(ErrorOf([&] { (void)t.LBound(0); }), 9);
    // Without a ReDim no index is valid, not even 0.
    Table<int, 1> never;
    EXPECT_EQ(ErrorOf([&] { never(0) = 1; }), 9);
    EXPECT_EQ(ErrorOf([&] { never.ReDim({Bounds{5, 3}}); }), 9);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. At the upper bound, 10.5 becomes 10
// and is accepted, while 11.5 becomes 12 and fails.
TEST(Table, FloatingIndexRoundsHalfToEven) {
    Table<int, 1> t;
    t.ReDim(10);
    for (int i = 0; i <= 10; ++i) t(i) = i;
    EXPECT_EQ(t(2.5), 2);
    EXPECT_EQ(t(3.5), 4);
    EXPECT_EQ(t(2.4999f), 2);
    EXPECT_EQ(ErrorOf([&] { (void)t(10.5); }), 0);  // 10.5 rounds to 10
    EXPECT_EQ(ErrorOf([&] { (void)t(11.5); }), 9);
    // This index and the next exceed 32 bits; they must be refused, not narrowed to some other
    // index.
    EXPECT_EQ(ErrorOf([&] { (void)t(1e12); }), 9);
    EXPECT_EQ(ErrorOf([&] { (void)t(5000000000LL); }), 9);
}

TEST(Table, FirstIndexFastestInBytes) {
    Table<int16_t, 2> t;
    t.ReDim({Bounds{1, 3}, Bounds{1, 2}});
    int16_t v = 1;
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) t(i, j) = v++;
    // Replaces the 6 in the last element; the low byte comes first, so it ends the output as fe
    // ff.
    t(3, 2) = -2;  // 0xFFFE
    EXPECT_EQ(t.ToBytes(), QByteArray::fromHex("01000200030004000500feff"));
}

TEST(Table, ByteRoundTripLittleEndian) {
    Table<float, 2> f;
    f.ReDim(1, 1);
    f(0, 0) = 1.0f;    // 0x3F800000
    f(1, 0) = -2.5f;   // 0xC0200000
    f(0, 1) = 0.1f;    // 0x3DCCCCCD
    f(1, 1) = 1e30f;
    const QByteArray bytes = f.ToBytes();
    EXPECT_EQ(bytes.left(12), QByteArray::fromHex("0000803f000020c0cdcccc3d"));
    Table<float, 2> g;
    g.ReDim(1, 1);
    g.FromBytes(bytes);
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i) EXPECT_EQ(g(i, j), f(i, j));

    Table<int32_t, 1> l;
    l.ReDim(3);
    // Nine bytes fill two elements and leave a single 01, which must not turn element 2 into 1.
    l.FromBytes(QByteArray::fromHex("78563412ffffffff01"));  // short input: the rest stays zero
    EXPECT_EQ(l(0), 0x12345678);
    EXPECT_EQ(l(1), -1);
    EXPECT_EQ(l(2), 0);
    EXPECT_EQ(l(3), 0);
}

TEST(Table, ReDimClearsAndPreserveKeepsValues) {
    Table<int16_t, 2> t;
    t.ReDim({Bounds{1, 3}, Bounds{0, 2}});
    // Each value encodes its own indexes, so an element moved to the wrong place is noticed: t(3,
    // 1) holds 31.
    for (int j = 0; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) t(i, j) = static_cast<int16_t>(10 * i + j);

    t.ReDimPreserve(4);  // grow the last dimension
    EXPECT_EQ(t.UBound(2), 4);
    for (int j = 0; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(t(i, j), 10 * i + j);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t(i, 4), 0);

    t.ReDimPreserve(1);  // shrink: the kept rows stay, the cut ones are gone
    EXPECT_EQ(t(3, 1), 31);
    EXPECT_EQ(ErrorOf([&] { (void)t(1, 2); }), 9);
    // Growing again must not bring back the old 32 from the row that was cut.
    t.ReDimPreserve(2);
    EXPECT_EQ(t(3, 2), 0);
    EXPECT_EQ(ErrorOf([&] { t.ReDimPreserve(-2); }), 9);

    // The shape is the same as at the start, yet a plain ReDim still clears the values.
    t.ReDim({Bounds{1, 3}, Bounds{0, 2}});
    for (int j = 0; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(t(i, j), 0);

    Table<double, 1> one;
    one.ReDimPreserve(2);  // a table never dimensioned gets its first shape
    one(2) = 1.5;
    one.ReDimPreserve(5);
    EXPECT_EQ(one(2), 1.5);
    // Erase zeroes the elements but keeps the bounds.
    one.Erase();
    EXPECT_EQ(one(2), 0.0);
    EXPECT_EQ(one.UBound(), 5);
}
