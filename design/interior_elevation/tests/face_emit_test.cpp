// The output step of an interior face: elements, cut, frame, mirror, shift.
#include "design/interior_elevation/face_emit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace design::interior_elevation {
namespace {

constexpr int kCeil = 2984;

FaceSegment Seg(int x1, int z1, int x2, int z2, int kind = 1) {
    return {static_cast<int16_t>(x1), 100, static_cast<int16_t>(z1), static_cast<int16_t>(x2), 100,
            static_cast<int16_t>(z2), static_cast<int16_t>(kind)};
}

TEST(TenkFaceEmit, ShiftRoundsHalfToEven) {
    EXPECT_EQ(FaceShift(3000, 3003), 2598);  // 5600 - 3001.5
    EXPECT_EQ(FaceShift(3000, 3001), 2600);  // 5600 - 3000.5
    EXPECT_EQ(FaceShift(3000, 7000), 600);
    EXPECT_EQ(FaceShift(30000, 30800), -24800);  // the sum past 16 bits on a large plan
}

TEST(TenkFaceEmit, CutMirrorAndMoveWithSevenFrameElements) {
    // Wall edges at 2944 and 7056 (half wall 28): the face runs 3000..7000.
    std::vector<FaceSegment> segs = {Seg(2944, kCeil, 2944, kFloorZ), Seg(7056, kCeil, 7056, kFloorZ),
                                     Seg(4000, 3500, 4600, 3500, 10), Seg(2000, 3600, 3500, 3600)};
    int top = -2970;
    const auto r = FaceEmit(segs, kCeil, 28, top);
    EXPECT_TRUE(r.framed);
    EXPECT_EQ(r.xMin, 3000);
    EXPECT_EQ(r.xMax, 7000);
    ASSERT_EQ(r.elems.size(), 2u + 7u);
    EXPECT_EQ(r.elems[0], (FaceElem{6600, 3500, 6000, 3500, 10}));  // ends reversed, not swapped back
    EXPECT_EQ(r.elems[1], (FaceElem{7600, 3600, 7100, 3600, 1}));   // cut back to 3000 first
    EXPECT_EQ(r.elems[8], (FaceElem{3623, 2961, 3623, kCeil, 1}));  // right end of the band, mirrored to the left
    EXPECT_EQ(top, -2970);
}

// A room left of or above the plan's origin has faces at negative x (faces 3
// and 4 keep the plan's x or y): moved along x, the face comes out the same,
// every end mirrored, so that the floor and ceiling lines span the face.
TEST(TenkFaceEmit, FacesAtNegativeXComeOutAsAnyOther) {
    const auto face = [](int dx) {
        std::vector<FaceSegment> segs = {Seg(2944 + dx, kCeil, 2944 + dx, kFloorZ),
                                         Seg(7056 + dx, kCeil, 7056 + dx, kFloorZ),
                                         Seg(4000 + dx, 3500, 4600 + dx, 3500, 10)};
        int top = -2970;
        return FaceEmit(segs, kCeil, 28, top).elems;
    };
    const auto base = face(0);
    for (int dx : {-3000, -5000, -7056, -9000}) {
        SCOPED_TRACE(dx);
        EXPECT_EQ(face(dx), base);
    }
    // The floor line of the face: from 7600 to 3600 after the move.
    EXPECT_TRUE(std::find(base.begin(), base.end(), FaceElem{7600, kFloorZ, 3600, kFloorZ, 1}) != base.end());
}

TEST(TenkFaceEmit, FrameEdgesFoundAtTheEnds) {
    struct Case {
        bool left, right;
        size_t frame;
    } cases[] = {{false, false, 7}, {true, false, 6}, {false, true, 6}, {true, true, 5}};
    for (const auto& c : cases) {
        std::vector<FaceSegment> segs = {Seg(2944, kCeil, 2944, kFloorZ), Seg(7056, kCeil, 7056, kFloorZ)};
        if (c.left) segs.push_back(Seg(3000, kFloorZ, 3000, kCeil));
        if (c.right) segs.push_back(Seg(7000, kCeil, 7000, kFloorZ));
        segs.push_back(Seg(3000, kCeil, 3000, 4000));  // stops short: no edge
        int top = -2970;
        const auto r = FaceEmit(segs, kCeil, 28, top);
        EXPECT_EQ(r.elems.size(), (c.left ? 1u : 0u) + (c.right ? 1u : 0u) + 1u + c.frame) << c.left << c.right;
    }
}

TEST(TenkFaceEmit, ShortSegmentsTopAndCapacity) {
    int top = -2970;
    auto r = FaceEmit({Seg(100, 100, 104, 104), Seg(100, -3000, 105, -3000), Seg(0, 0, 0, 0, 0)}, kCeil, 28, top);
    EXPECT_EQ(r.elems.size(), 1u);
    EXPECT_EQ(top, -3000);
    std::vector<FaceSegment> many(1600, Seg(1000, kFloorZ, 3000, kFloorZ));
    top = -2970;
    r = FaceEmit(many, kCeil, 28, top);
    EXPECT_EQ(r.elems.size(), static_cast<size_t>(kFaceElements));  // 1495 + 5 of the frame
}

// The room side is taken only where the wall edges on the floor and ceiling
// lines, narrowed by a wall at each end, would pass each other (a column at
// one corner alone): the face then runs from the side's ends less half a
// wall. Edges that frame a face keep it, whatever the side.
TEST(TenkFaceEmit, RoomSideOnlyWhereTheEdgesNarrowPastEachOther) {
    const FaceSide side{2972, 7028};
    struct Case {
        std::vector<FaceSegment> segs;
        int xMin, xMax;
    } cases[] = {
        {{Seg(2944, kCeil, 2944, kFloorZ), Seg(7056, kCeil, 7056, kFloorZ)}, 3000, 7000},
        {{Seg(4944, kCeil, 4944, kFloorZ), Seg(5056, kCeil, 5056, kFloorZ)}, 5000, 5000},  // narrowed to a point
        {{Seg(2944, kCeil, 2944, kFloorZ), Seg(3000, kCeil, 3000, kFloorZ), Seg(4000, 3500, 4600, 3500, 10)}, 3000,
         7000},
    };
    for (const Case& c : cases) {
        int top = -2970;
        const auto r = FaceEmit(c.segs, kCeil, 28, top, {}, &side);
        EXPECT_EQ(r.xMin, c.xMin);
        EXPECT_EQ(r.xMax, c.xMax);
    }
    int top = -2970;
    const auto r = FaceEmit(cases[2].segs, kCeil, 28, top, {}, &side);
    EXPECT_TRUE(std::find(r.elems.begin(), r.elems.end(), FaceElem{6600, 3500, 6000, 3500, 10}) != r.elems.end());
}

TEST(TenkFaceEmit, FaceWithoutFloorOrCeilingLinesIsCentredOnItsElements) {
    int top = -2970;
    const auto r = FaceEmit({Seg(1000, 100, 2000, 200)}, kCeil, 28, top);
    EXPECT_FALSE(r.framed);
    ASSERT_EQ(r.elems.size(), 1u);
    EXPECT_EQ(r.shift, 4100);
    EXPECT_EQ(r.elems[0], (FaceElem{6100, 100, 5100, 200, 1}));
    const auto empty = FaceEmit({}, kCeil, 28, top);
    EXPECT_TRUE(empty.elems.empty());
}

}  // namespace
}  // namespace design::interior_elevation
