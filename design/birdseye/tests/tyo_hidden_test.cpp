// The bird's-eye faces projected for the hidden-line pass.
#include "design/birdseye/tyo_hidden.h"

#include "base/run_error.h"

#include <gtest/gtest.h>

namespace design::tyo {
namespace {

TEST(TyoHiddenFaces, ProjectedLikeTheEdgesAndAtTheEyeInFront) {
    TyoWork m;
    m.ResetModel();
    const View v = MakeView(50, 75, 3200, 3200);
    // A wall face from the floor (depth 0 + 5000) up to 1000 above it.
    const FaceVertex quad[4] = {{1000, 1000, 6150}, {3000, 1000, 6150}, {3000, 1000, 5150}, {1000, 1000, 5150}};
    AddModelFace(m, quad);
    m.pictureFaceNext = m.faceNext;
    std::vector<ProjectedFace> f = ProjectFaces(m, v);
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(f[0].n, 4);
    // Face vertex and edge end through the same arithmetic.
    int16_t e[6] = {1000, 5000, 1000, 3000, 5000, 1000};
    ASSERT_TRUE(ProjectEdge(v, e));
    EXPECT_EQ(f[0].v[0][0], e[0]);
    EXPECT_EQ(f[0].v[0][1], e[1]);
    EXPECT_EQ(f[0].v[0][2], e[2]);
    // A vertex at the eye's depth is taken one unit below it instead of
    // dividing by zero; where that leaves the 16-bit range the face takes no
    // part rather than stopping the pass.
    m.faces(1, 2, 3) = static_cast<int16_t>(v.h - 5000);
    ASSERT_NO_THROW(f = ProjectFaces(m, v));
    EXPECT_EQ(f[0].n, 0);
}

}  // namespace
}  // namespace design::tyo
