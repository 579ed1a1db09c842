// The elevation of the house a new user entered by clicks (project HOUSE1):
// walls drawn corner to corner with the windows and doors put on them
// afterwards, so that a wall runs on through its openings; plain columns;
// floor 2 windows whose fittings were never set. Generated through the menu,
// saved from the editor and read back by the independent decoder.
#include "base/testing/test_support.h"
#include "design/elevation/ritu.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/tests/decode_faces.h"
#include "design/shell/mdihform.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace design::testing {
namespace {

class NewUserElevation : public ShellTest {
protected:
    void SetUp() override {
        const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house"));
        for (const QString& name : QDir(from).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(from + u'/' + name, folder.dataPath() + name));
            QFile(folder.dataPath() + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", folder.file("ZUDUROV.tlk")));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HOUSE1")));
    }
    void TearDown() override {
        design::elevation::Stage() = design::elevation::StageData{};
        ShellTest::TearDown();
    }
};

// The four faces as saved. Each shows the house's outer walls: below the
// eaves of floor 1 (z 6150 - 3500 / 1820 x 960 = 4303.85) the only upright
// plain lines that reach into the storey are the two corners of the house,
// from the wall top (or the wing's roof) to the floor level (z 6150 - 500 / 1820 x 960 =
// 5886.26), and the corner set-backs 25 inside them from the floor level
// to the ground line. The windows put on walls that run on through them
// (floor 1: x -640..-160 and 1280..2240 on the front, y 1830..2310 on both
// sides, x -640..320 at the back) are their fitting frames alone: no wall
// end line at a jamb runs through the storey and the frame.
TEST_F(NewUserElevation, WallsRunOnThroughTheirOpenings) {
    boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
    boxes.answer(platform::MsgResult::Yes);  // のし瓦
    boxes.answer(platform::MsgResult::Yes);  // 修正作業へ移りますか？
    main->Fmenu3_Click();
    ASSERT_TRUE(RituPalette());
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu12_Click();
    std::map<int, std::vector<std::array<int, 5>>> faces;
    int face = 0;
    for (const QString& line : DecodedFaces(folder.dataPath() + QStringLiteral("HOUSE1.M3"))) {
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.size() == 3 && w[0] == QStringLiteral("face")) face = w[1].toInt();
        if (w.size() == 5 && face > 0)
            faces[face].push_back({w[0].toInt(), w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toInt()});
    }
    ASSERT_EQ(faces.size(), 4u);
    // The plan's outer walls: x -1120..2720, y 1350..4230; across faces 1
    // and 3 the house is 3840 wide, across faces 2 and 4 2880.
    const std::array<int, 5> across = {0, 3840, 2880, 3840, 2880};
    for (int f = 1; f <= 4; ++f) {
        SCOPED_TRACE(f);
        std::vector<std::array<int, 3>> corners, setBacks;  // x, upper z, lower z
        int frames = 0;
        for (const auto& e : faces[f]) {
            if (e[4] == 10) ++frames;
            if (e[4] != 1 || e[0] != e[2]) continue;
            const int top = std::min(e[1], e[3]), bottom = std::max(e[1], e[3]);
            if (bottom <= 5000) continue;  // the roofs and what lies above floor 1's sills
            (bottom == 5886 ? corners : setBacks).push_back({e[0], top, bottom});
        }
        std::sort(corners.begin(), corners.end());
        std::sort(setBacks.begin(), setBacks.end());
        ASSERT_EQ(corners.size(), 2u);
        ASSERT_EQ(setBacks.size(), 2u);
        const int L = corners[0][0], R = corners[1][0];
        EXPECT_EQ(R - L, across[size_t(f)]);
        for (const auto& c : corners) {
            // The wall top, or the underside of the wing's lower roof found above it.
            EXPECT_GE(c[1], 4304 - 300);
            EXPECT_LE(c[1], 4304 + 300);
        }
        EXPECT_EQ(setBacks[0], (std::array<int, 3>{L + 25, 5886, 6150}));
        EXPECT_EQ(setBacks[1], (std::array<int, 3>{R - 25, 5886, 6150}));
        EXPECT_GE(frames, 8) << "a set window's frame";
    }
    // The front window x 1280..2240, fitting 1800 high with its head 1800
    // above the floor: its frame 20 inside the opening, the head at 5886.26 -
    // round((1800 + 120) / 1820 x 960 = 1012.75) = 4873, the sill
    // round(1800 / 1820 x 960 = 949.45) = 949 lower, at 5822.
    int left = 30000;
    for (const auto& e : faces[1])
        if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 5886) left = std::min(left, e[0]);
    const int shift = left + 1120;
    const auto has = [&](int a, int b, int c, int d) {
        return std::any_of(faces[1].begin(), faces[1].end(), [&](const std::array<int, 5>& e) {
            return e[4] == 10 && ((e[0] == a && e[1] == b && e[2] == c && e[3] == d) ||
                                  (e[0] == c && e[1] == d && e[2] == a && e[3] == b));
        });
    };
    EXPECT_TRUE(has(1300 + shift, 4873, 2220 + shift, 4873)) << "head";
    EXPECT_TRUE(has(1300 + shift, 5822, 2220 + shift, 5822)) << "sill";
    CloseConfirmed = 1;
}

}  // namespace
}  // namespace design::testing
