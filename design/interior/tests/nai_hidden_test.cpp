// The interior's faces projected for the hidden-line pass, and the pass on a
// wall with a column in front of it.
#include "design/interior/nai_hidden.h"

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

TEST(NaiHiddenFaces, VertexAtTheEyesDepthIsTakenInFront) {
    NaiWork m = Room();
    // A side wall from abreast of the eye (y = 1000) to the far wall.
    AddFace(m, {{{1500, 1000, 4832}, {1500, 4000, 4832}, {1500, 4000, 6150}, {1500, 1000, 6150}}});
    std::vector<ScreenFace> f;
    ASSERT_NO_THROW(f = NaiProjectFaces(m, 30, 5325));
    ASSERT_EQ(f.size(), 1u);
    // One unit in front of the eye the projection leaves the 16-bit range:
    // the face takes no part rather than stopping the pass.
    EXPECT_EQ(f[0].n, 0);
    // A vertex farther in front projects.
    m.faces[0].v[0][1] = m.faces[0].v[3][1] = 1300;
    f = NaiProjectFaces(m, 30, 5325);
    EXPECT_EQ(f[0].n, 4);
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
