// The run-wide steps of the interior elevation: the vertical fit over all
// four faces and the store into FaceDrawingTable.
#include "design/interior_elevation/face_run.h"

#include "design/project/design_model.h"

#include <gtest/gtest.h>

namespace design::interior_elevation {
namespace {

TEST(TenkFaceTurn, FramesOfTheFourFaces) {
    struct Case {
        int face;
        elevation::FaceSeg want;
    } cases[] = {
        {1, {9200, 5000, 10200, 5000}},   // depth y + 4000, x 11200 - x
        {2, {6500, 15000, 6500, 14000}},  // depth 16000 - x, x 7500 - y
        {3, {1000, 10000, 2000, 10000}},  // depth 11000 - y, x unchanged
        {4, {1000, 5500, 1000, 6500}},    // depth x + 4500, x y
    };
    for (const auto& c : cases) {
        // A horizontal wall at y 1000 from x 1000 to 2000; faces 2 and 4
        // see it end-on (equal x keep their order).
        const elevation::FaceSeg s = FaceTurn(c.face, 1, 1000, 1000, 2000, 1000);
        EXPECT_EQ(s.h1, c.want.h1) << c.face;
        EXPECT_EQ(s.d1, c.want.d1) << c.face;
        EXPECT_EQ(s.h2, c.want.h2) << c.face;
        EXPECT_EQ(s.d2, c.want.d2) << c.face;
    }
    const elevation::FaceSeg col = FaceTurn(3, 3, 1000, 1000, 0, 0);  // a column is its first point
    EXPECT_EQ(col.h2, 1000);
    EXPECT_EQ(col.d2, 10000);
}

TEST(TenkVerticalFit, Shift) {
    struct Case {
        int topZ, shift;
    } cases[] = {{-2970, 0}, {-2000, 0}, {-2971, 481}, {-3000, 510}};
    for (const auto& c : cases) EXPECT_EQ(VerticalFitShift(c.topZ), c.shift) << c.topZ;
}

TEST(TenkVerticalFit, UsesTheHighestOfAllFourFacesAndSkipsKindZero) {
    FaceSet set;
    set.faces[0] = {{0, -3000, 100, -3000, 1}, {0, -100, 0, -100, 0}};
    set.faces[3] = {{0, -2000, 100, -1000, 2}};
    set.topZ = {-3000, -2970, -2970, -2970};  // only face 1 reaches above the line
    EXPECT_EQ(ApplyVerticalFit(set), 510);
    EXPECT_EQ(set.faces[0][0], (FaceElem{0, -2490, 100, -2490, 1}));
    EXPECT_EQ(set.faces[0][1], (FaceElem{0, -100, 0, -100, 0}));
    EXPECT_EQ(set.faces[3][0], (FaceElem{0, -1490, 100, -490, 2}));
}

TEST(TenkVerticalFit, StoreFillsTheFaceTable) {
    FaceSet set;
    set.faces[1] = {{1, 2, 3, 4, 5}};
    StoreFaces(set);
    EXPECT_EQ(FaceNext(1), 1);
    EXPECT_EQ(FaceNext(2), 2);
    EXPECT_EQ(FaceDrawingTable(2, 5, 1), 5);
    EXPECT_EQ(FaceDrawingTable(2, 1, 1), 1);
}

}  // namespace
}  // namespace design::interior_elevation
