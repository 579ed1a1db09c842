// The interior's faces projected for the hidden-line pass, and the pass on a
// wall with a column in front of it.
#include "design/interior/nai_hidden.h"
#include "design/interior/nai_geom.h"

#include <gtest/gtest.h>

namespace design::interior {
namespace {

NaiWork Room() {
    NaiWork m;
    m.view[1] = 1000, m.view[2] = 1000;  // the eye
    m.view[13] = 0, m.view[14] = 4000, m.view[15] = 2000, m.view[16] = 4000;  // the ray ends
    return m;
}

void AddFace(NaiWork& m, std::array<std::array<int16_t, 3>, 4> v) {
    Face f;
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) f.v[k][c] = v[k][c];
    m.faces.push_back(f);
    m.faceNext = static_cast<int>(m.faces.size()) + 1;
}

// A side wall from abreast of the eye (y = 1000) to the far wall is cut
// where the model's edges are cut, at the near plane, and at the picture's
// sides: it takes part in the pass with every corner in the screen's range,
// none nearer than the near plane. A face wholly beyond them is kept as it is.
TEST(NaiHiddenFaces, FaceReachingTheEyesDepthIsCutAtTheNearPlane) {
    NaiWork m = Room();
    AddFace(m, {{{1500, 1000, 4832}, {1500, 4000, 4832}, {1500, 4000, 6150}, {1500, 1000, 6150}}});
    std::vector<ScreenFace> f;
    ASSERT_NO_THROW(f = NaiProjectFaces(m, 30, 5325));
    ASSERT_EQ(f.size(), 1u);
    ASSERT_GE(f[0].n, 4);
    const double p = NaiPicPlane(m.view[1], m.view[2], m.view[13], m.view[14], m.view[15], m.view[16], 30);
    int16_t nx = 1500, ny = int16_t(1000 + kNaiNearClipDepth), nz = 6150;
    ASSERT_TRUE(NaiProject(p, m.view[1], m.view[2], 5325, nx, ny, nz));
    for (int k = 0; k < f[0].n; ++k) EXPECT_GE(f[0].v[k][1], ny - 1) << k;
    // Farther in front, inside the picture: the four corners as projected.
    m.faces[0].v[0][1] = m.faces[0].v[3][1] = 3000;
    f = NaiProjectFaces(m, 30, 5325);
    ASSERT_EQ(f[0].n, 4);
    int16_t x = 1500, y = 3000, z = 4832;
    ASSERT_TRUE(NaiProject(p, m.view[1], m.view[2], 5325, x, y, z));
    EXPECT_EQ((std::array<int, 3>{f[0].v[0][0], f[0].v[0][1], f[0].v[0][2]}), (std::array<int, 3>{x, y, z}));
}

TEST(NaiHiddenPass, ColumnHidesTheWallLineBehindIt) {
    NaiWork m = Room();
    // The far wall's floor line, and a column face in front of it.
    m.edges.push_back({500, 4000, 6150, 1500, 4000, 6150, 1});
    m.edgeNext = 2;
    AddFace(m, {{{900, 3000, 4832}, {1100, 3000, 4832}, {1100, 3000, 6150}, {900, 3000, 6150}}});
    NaiDraw(m, 30, 5325, nullptr);
    ASSERT_EQ(m.screen.size(), 1u);
    std::string dump;
    NaiHidden(m, 30, 5325, nullptr, &dump);
    // Two pieces either side of the column: the first appended, the last in place.
    ASSERT_EQ(m.screen.size(), 2u);
    EXPECT_NE(m.screen[0][6], 0);
    EXPECT_NE(m.screen[1][6], 0);
    EXPECT_LT(m.screen[1][3], m.screen[0][0]);
}

}  // namespace
}  // namespace design::interior
