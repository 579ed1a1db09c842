// The elevation of the house a new user entered by clicks (project HOUSE1):
// walls drawn corner to corner with the windows and doors put on them
// afterwards, so that a wall runs on through its openings; plain columns;
// floor 2 windows whose fittings were never set. Generated through the menu,
// saved from the editor and read back by the independent decoder.
#include "design/testing/turned_listing.h"
#include "base/testing/test_support.h"
#include "base/run_error.h"
#include "design/elevation/ritu.h"
#include "design/face_editor/face_windows.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_state.h"
#include "design/roof/roof_tools.h"
#include "design/roof/yane_input.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"
#include "design/face_editor/tests/decode_faces.h"
#include "design/shell/mdihform.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/testing/open_project.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace design::testing {
namespace {

class NewUserElevation : public ShellTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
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

    // The floor level line along the foot of the walls. On faces 2 to 4 one
    // line from corner to corner, each window's span taken into it. On the
    // front it stays open under the entrance door (x 320..800, kind 4 with
    // shape 81, 1800 high with its head 1380 above the floor: it reaches
    // 1800 - 1500 = 300 mm below the floor level): the wall from the left
    // corner up to the door, and from the door's right end (after its 20
    // wide stub, x 780..800) to the right corner; nothing crosses the door.
    for (int f = 1; f <= 4; ++f) {
        SCOPED_TRACE(f);
        std::vector<std::array<int, 2>> level;
        int L = 30000, R = -30000;
        for (const auto& e : faces[f]) {
            if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 5886) L = std::min(L, e[0]), R = std::max(R, e[0]);
            if (e[4] == 1 && e[1] == 5886 && e[3] == 5886) level.push_back({std::min(e[0], e[2]), std::max(e[0], e[2])});
        }
        std::sort(level.begin(), level.end());
        if (f == 1) {
            const int s = L + 1120;
            ASSERT_EQ(level.size(), 3u);
            EXPECT_EQ(level[0], (std::array<int, 2>{-1120 + s, 320 + s}));
            EXPECT_EQ(level[1], (std::array<int, 2>{780 + s, 800 + s}));
            EXPECT_EQ(level[2], (std::array<int, 2>{800 + s, 2720 + s}));
        } else {
            ASSERT_EQ(level.size(), 1u);
            EXPECT_EQ(level[0], (std::array<int, 2>{L, R}));
        }
    }
    CloseConfirmed = 1;
}

// A generated house with one-step roofs entered over the given boxes (from
// the plan's corner) as the roof palette enters them, and the elevation's
// faces built by the first stage as the generator runs it.
struct RoofBox {
    int floor, form, x1, y1, x2, y2;
};
design::elevation::BuiltFaces FacesWithRoofs(const QString& house, const QString& code,
                                             std::initializer_list<RoofBox> roofs, int& ox, int& oy) {
    namespace el = design::elevation;
    testing_support::TempProgramFolder tp;
    projgen::GenerateProject(testing_support::SourceFile(house), tp.dataPath());
    design::testing::OpenProject(tp.dataPath(), code);
    ox = oy = 32767;
    for (int e = 1; e < PlanElementNext(1, 1); ++e) {
        ox = std::min({ox, int(PlanElementTable(1, 1, e)), int(PlanElementTable(3, 1, e))});
        oy = std::min({oy, int(PlanElementTable(2, 1, e)), int(PlanElementTable(4, 1, e))});
    }
    {
        platform::ScriptedMsgBoxes boxes;
        EditMode = 4;
        YaneWkInit();
        for (const RoofBox& r : roofs) {
            CurrentFloor = r.floor;
            LinesAddedFlag = 0;
            RoofPaletteValues palette = ReadRoofPalette();
            palette.oneStepKind = r.form;
            OneStepRoofInput({float(ox + r.x1), float(oy + r.y1)}, {float(ox + r.x2), float(oy + r.y2)},
                             RoofValues(palette, 9), nullptr);
            EXPECT_EQ(LinesAddedFlag, 1);
            YaneSeiri();
        }
        CurrentFloor = 1;
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    int failed = 0;
    base::Trap trap([&failed](int) {
        ++failed;
        return base::TrapAnswer::Ignore;
    });
    const int floors = ProjectSettings(9) == 0 ? 3 : ProjectSettings(9);
    el::StageData data;
    el::StageFromDesign(data, floors, trap);
    el::BuiltFaces built = el::BuildFaces(data, &trap);
    EXPECT_EQ(failed, 0);
    return built;
}

// tools/projgen/houses/box_porch.txt, entered as a user enters it: a
// two-storey box (x 0..4800, y 0..3840 from its corner) whose walls are
// drawn corner to corner through their openings (floor 1 on the south wall:
// a window x 480..2400 and the entrance door x 3360..4320; floor 2: a window
// x 960..1920), with a one-step gable over floor 2 and a one-step hip over
// the porch entered with the roof palette. Face 1 looks at the south wall:
// the only upright plain lines of each storey are its two corners (and, on
// floor 1, their set-backs), 4800 apart; at no jamb does a line run through
// the storey.
TEST(ElevationHandEnteredHouse, NoWallEndLineAtTheJambsOfOpeningsOnThroughWalls) {
    namespace el = design::elevation;
    int ox = 0, oy = 0;
    const el::BuiltFaces built = FacesWithRoofs("tools/projgen/houses/box_porch.txt", QStringLiteral("BOXPO1"),
                                                {{2, 1, 0, 0, 4800, 3840}, {1, 0, 2880, 3840, 4800, 4800}}, ox, oy);
    // Floor 1 from the floor level (z 5886) up to its eaves (4304), floor 2
    // from there up to its eaves, 6150 - 6400 / 1820 x 960 = 2774.2.
    std::vector<std::array<int, 3>> storey1, storey2;
    const el::FaceOutput& front = built.faces[1];
    int frames = 0;
    for (int i = 1; i < front.next; ++i) {
        const auto& e = front.elements[i];
        if (e[4] == 10) ++frames;
        if (e[4] != 1 || e[0] != e[2]) continue;
        const int top = std::min(e[1], e[3]), bottom = std::max(e[1], e[3]);
        if (bottom > 5000) storey1.push_back({e[0], top, bottom});
        else if (top < 4000 && bottom > 3200) storey2.push_back({e[0], top, bottom});
    }
    std::sort(storey1.begin(), storey1.end());
    std::sort(storey2.begin(), storey2.end());
    ASSERT_EQ(storey1.size(), 4u);
    ASSERT_EQ(storey2.size(), 2u);
    const int L = storey1[0][0], R = storey1[3][0];
    EXPECT_EQ(R - L, 4800);
    EXPECT_EQ(storey1[1], (std::array<int, 3>{L + 25, 5886, 6150}));
    EXPECT_EQ(storey1[2], (std::array<int, 3>{R - 25, 5886, 6150}));
    EXPECT_EQ(storey2[0][0], L);
    EXPECT_EQ(storey2[1][0], R);
    EXPECT_GE(frames, 3 * 8) << "the two windows and the door";
}


// Each face keeps the centring it was shifted by: a plan point lands at its
// turned place (TurnPoint's h) plus the face's shift. On box_porch.txt's box
// (x 0..4800, y 0..3840 from its corner) the house's two corners on every
// face, the outermost uprights standing on the floor level (z 5886), are the
// box's corners turned to the face and shifted so.
TEST(ElevationHandEnteredHouse, FaceShiftPlacesThePlanCornersWhereTheyAreDrawn) {
    namespace el = design::elevation;
    int ox = 0, oy = 0;
    const el::BuiltFaces built = FacesWithRoofs("tools/projgen/houses/box_porch.txt", QStringLiteral("BOXPO1"),
                                                {{2, 1, 0, 0, 4800, 3840}, {1, 0, 2880, 3840, 4800, 4800}}, ox, oy);
    for (int face = 1; face <= 4; ++face) {
        const el::FaceOutput& out = built.faces[size_t(face)];
        int lo = 32767, hi = -32768;
        for (int i = 1; i < out.next; ++i) {
            const auto& e = out.elements[size_t(i)];
            if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 5886 && std::min(e[1], e[3]) < 5000)
                lo = std::min(lo, int(e[0])), hi = std::max(hi, int(e[0]));
        }
        const int a = int(std::lround(el::TurnPoint(face, float(ox), float(oy)).h)) + out.shift;
        const int b = int(std::lround(el::TurnPoint(face, float(ox + 4800), float(oy + 3840)).h)) + out.shift;
        EXPECT_EQ(lo, std::min(a, b)) << "face " << face;
        EXPECT_EQ(hi, std::max(a, b)) << "face " << face;
        EXPECT_NE(out.shift, 0) << "face " << face << ": centred";
    }
}

// tools/projgen/houses/porch_post.txt: box_porch.txt's box with a plain post
// standing free at the porch's outer corner (2880, 4800), under the eave
// corner of the one-step hip dragged over the porch from the south wall's
// corner to the post. On face 1 (the south face, the post in front) the
// post's two edges stand from the ground (6150) up to the underside of the
// porch roof over the post's centre: both at one height, well under floor
// 1's top (4304, where the edge beside the roof's outline was left), and at
// most 25 units from the eave's own line there (the porch roof's lowest
// level line on the face).
TEST(ElevationHandEnteredHouse, PorchPostStopsUnderTheEaveCornerAboveIt) {
    int ox = 0, oy = 0;
    const design::elevation::BuiltFaces built =
        FacesWithRoofs(QStringLiteral("tools/projgen/houses/porch_post.txt"), QStringLiteral("PPOST1"),
                       {{2, 1, 0, 0, 4800, 3840}, {1, 0, 2880, 3840, 4800, 4800}}, ox, oy);
    const design::elevation::FaceOutput& front = built.faces[1];
    // The house's corner x 0: its set-back line stands 25 inside it from the
    // floor level (5886) down to the ground.
    int L = 30000;
    for (int i = 1; i < front.next; ++i) {
        const auto& e = front.elements[i];
        if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 6150 && std::min(e[1], e[3]) == 5886)
            L = std::min(L, e[0] - 25);
    }
    const int post = L + 2880;
    std::vector<std::array<int, 3>> edges;  // h, top, bottom
    for (int i = 1; i < front.next; ++i) {
        const auto& e = front.elements[i];
        if (e[4] != 1 || e[0] != e[2] || std::abs(e[0] - post) != 32 || std::max(e[1], e[3]) != 6150) continue;
        edges.push_back({e[0], std::min(e[1], e[3]), std::max(e[1], e[3])});
    }
    std::sort(edges.begin(), edges.end());
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0][1], edges[1][1]);
    for (const auto& e : edges) {
        SCOPED_TRACE(e[0] - post);
        EXPECT_EQ(e[2], 6150);
        EXPECT_GT(e[1], 4304 + 100) << "the post rises above the eave";
    }
}

// tools/projgen/houses/bay_group_east.txt, bay_group_east_split.txt and
// bay_group_east_pieces.txt: a one-storey box (x 0..3840, y 0..2880) with a
// bay window built as a group on its east wall (its waist wall on the wall's
// line from y 960 to 1920, side walls and a sash 455 mm out at x 4080), the
// east wall drawn on through the bay or in two pieces beside it, each with a
// room drawn over the bay, or split at the bay's ends into three pieces, one
// lying along the waist wall, without one; a one-step gable over the wall
// box. The bay does not reach the ground: on
// every face the floor level line (z 5886) runs whole from corner to corner
// of the house, 3840 across the front and back and 2880 across the sides,
// under the bay too; and on the east face (4) no line stands at the bay's
// ends (y 960 and 1920) from the wall's top down to the ground.
TEST(ElevationHandEnteredHouse, FloorLevelLineRunsOnUnderABayBuiltAsAGroup) {
    for (const auto& [house, code] : {std::pair{"bay_group_east.txt", "BAYEA1"}, std::pair{"bay_group_east_split.txt", "BAYEA2"},
                                      std::pair{"bay_group_east_pieces.txt", "BAYEA3"}}) {
        SCOPED_TRACE(house);
        int ox = 0, oy = 0;
        const design::elevation::BuiltFaces built =
            FacesWithRoofs(QStringLiteral("tools/projgen/houses/") + house, QString::fromUtf8(code),
                           {{1, 1, 0, 0, 3840, 2880}}, ox, oy);
        const int across[5] = {0, 3840, 2880, 3840, 2880};
        for (int f = 1; f <= 4; ++f) {
            SCOPED_TRACE(f);
            const design::elevation::FaceOutput& face = built.faces[f];
            std::vector<std::array<int, 2>> level;
            std::vector<int> toGround;  // h of the upright plain lines from above the floor level to the ground
            int L = 30000, R = -30000;
            for (int i = 1; i < face.next; ++i) {
                const auto& e = face.elements[i];
                if (e[4] != 1) continue;
                // The set-backs of the corners, 25 inside them, from the floor level to the ground.
                if (e[0] == e[2] && std::min(e[1], e[3]) == 5886 && std::max(e[1], e[3]) == 6150)
                    L = std::min(L, e[0] - 25), R = std::max(R, e[0] + 25);
                if (e[0] == e[2] && std::min(e[1], e[3]) < 5000 && std::max(e[1], e[3]) == 6150) toGround.push_back(e[0]);
                if (e[1] == 5886 && e[3] == 5886) level.push_back({std::min(e[0], e[2]), std::max(e[0], e[2])});
            }
            EXPECT_EQ(R - L, across[f]);
            std::sort(level.begin(), level.end());
            int reach = L;
            for (const auto& [a, b] : level)
                if (a <= reach + 1) reach = std::max(reach, b);
            EXPECT_GE(reach, R) << "the floor level line stops at " << reach - L;
            for (const int h : toGround) ADD_FAILURE() << "a line from the wall's top to the ground at " << h - L;
        }
    }
}

// tools/projgen/houses/oblique_corner.txt and oblique_corner_split.txt: a
// one-storey box (x 0..3840, y 0..2880) whose south-east corner is cut at 45
// degrees by a wall from (2880, 2880) to (3840, 1920), with a window on the
// cut from (3120, 2640) to (3600, 2160); the cut drawn whole through the
// window, or in two pieces beside it; a gable over the box. Every
// face comes out line for line as for the split cut (counted from the
// house's left corner): no line at the window's jambs from the wall's top
// down to the ground on the south and east faces that see the cut, and the
// floor-level line drawn once under it.
TEST(ElevationHandEnteredHouse, ObliqueWallDrawnThroughItsWindowAsTheSplitOne) {
    std::vector<std::array<int, 5>> lines[2][5];
    for (int v = 0; v < 2; ++v) {
        const char* house = v == 0 ? "oblique_corner.txt" : "oblique_corner_split.txt";
        SCOPED_TRACE(house);
        int ox = 0, oy = 0;
        const design::elevation::BuiltFaces built = FacesWithRoofs(QStringLiteral("tools/projgen/houses/") + house,
                                                                   QString::fromLatin1(v == 0 ? "OBLQ01" : "OBLQ02"),
                                                                   {}, ox, oy);
        for (int f = 1; f <= 4; ++f) {
            const design::elevation::FaceOutput& face = built.faces[f];
            int L = 30000;
            for (int i = 1; i < face.next; ++i) {
                const auto& e = face.elements[i];
                if (e[4] == 1 && e[0] == e[2] && std::min(e[1], e[3]) == 5886 && std::max(e[1], e[3]) == 6150)
                    L = std::min(L, e[0] - 25);
            }
            ASSERT_LT(L, 30000);
            for (int i = 1; i < face.next; ++i) {
                const auto& e = face.elements[i];
                lines[v][f].push_back({e[0] - L, e[1], e[2] - L, e[3], e[4]});
            }
            std::sort(lines[v][f].begin(), lines[v][f].end());
        }
    }
    // The jambs across the south face (1) and the east face (4).
    const int jambs[5][2] = {{}, {3120, 3600}, {-1, -1}, {-1, -1}, {240, 720}};
    for (int f = 1; f <= 4; ++f) {
        SCOPED_TRACE(f);
        for (const auto& e : lines[0][f])
            if (!std::binary_search(lines[1][f].begin(), lines[1][f].end(), e))
                ADD_FAILURE() << "drawn through only: " << e[0] << "," << e[1] << " - " << e[2] << "," << e[3] << " kind " << e[4];
        for (const auto& e : lines[1][f])
            if (!std::binary_search(lines[0][f].begin(), lines[0][f].end(), e))
                ADD_FAILURE() << "split only: " << e[0] << "," << e[1] << " - " << e[2] << "," << e[3] << " kind " << e[4];
        for (const auto& e : lines[0][f])
            for (const int h : jambs[f])
                if (e[4] == 1 && e[0] == h && e[2] == h && std::max(e[1], e[3]) == 6150)
                    ADD_FAILURE() << "a line down to the ground at the jamb " << h;
    }
}

}  // namespace

// The matrix house with its walls drawn through their openings: its entrance
// door on the wall at y 0 is lowered (type code 44, no registered fitting
// beside it). Every face comes out as for the same door with an ordinary code
// (3): on the face that looks at it, the door's frame and leaf and its ground
// span. The lowered door used to leave a blank stretch of wall.
TEST(ElevationHandEnteredHouse, LoweredEntranceDoorDrawnAsTheSameDoorWithAnotherCode) {
    namespace el = design::elevation;
    QString text;
    {
        QFile f(testing_support::SourceFile("tools/projgen/houses/through_side_piece.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(f.readAll());
    }
    const QString door = QStringLiteral("plan 2880 0 3360 0 4 1044 2000 2000 0");
    ASSERT_TRUE(text.contains(door));
    const auto build = [&](const QString& body, int& doorLines) {
        testing_support::TempProgramFolder tp;
        QFile src(tp.file("house.txt"));
        EXPECT_TRUE(src.open(QIODevice::WriteOnly));
        src.write(body.toUtf8());
        src.close();
        projgen::GenerateProject(tp.file("house.txt"), tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("MXTHR1"));
        int failed = 0;
        base::Trap trap([&failed](int) {
            ++failed;
            return base::TrapAnswer::Ignore;
        });
        el::StageData data;
        el::StageFromDesign(data, 1, trap);
        const el::BuiltFaces built = el::BuildFaces(data, &trap);
        EXPECT_EQ(failed, 0);
        std::vector<std::vector<std::array<int16_t, 5>>> faces;
        for (const el::FaceOutput& f : built.faces)
            faces.emplace_back(f.elements.begin() + 1, f.elements.begin() + std::max(1, f.next));
        // Face 3 looks at the wall at y 0 from the north: the door (480
        // long) is its first fitting from the left, the window (960) beyond.
        doorLines = 0;
        int left = 32767;
        for (const auto& e : faces[3])
            if (e[4] == 10) left = std::min({left, int(e[0]), int(e[2])});
        for (const auto& e : faces[3])
            if (e[4] == 10 && std::max(e[0], e[2]) <= left + 480) ++doorLines;
        return faces;
    };
    int loweredLines = 0, plainLines = 0;
    const auto lowered = build(text, loweredLines);
    QString plainText = text;
    plainText.replace(door, QStringLiteral("plan 2880 0 3360 0 4 3 2000 2000 0"));
    const auto plain = build(plainText, plainLines);
    EXPECT_GE(plainLines, 8) << "frame and leaf";
    EXPECT_EQ(loweredLines, plainLines);
    ASSERT_EQ(lowered.size(), plain.size());
    for (size_t f = 0; f < plain.size(); ++f) EXPECT_EQ(lowered[f], plain[f]) << "face " << f;
}

}  // namespace design::testing

namespace design::testing {
namespace {

// The faces of a hand-entered house (a copy of the fixture folder under
// design/shell/tests/fixtures) as the elevation builds them from the stored
// plan and roof plan.
design::elevation::BuiltFaces StoredHouseFaces(const std::function<bool(const QString&)>& copy, const QString& code) {
    namespace el = design::elevation;
    testing_support::TempProgramFolder tp;
    EXPECT_TRUE(copy(tp.dataPath()));
    design::testing::OpenProject(tp.dataPath(), code);
    int failed = 0;
    base::Trap trap([&failed](int) {
        ++failed;
        return base::TrapAnswer::Ignore;
    });
    el::StageData data;
    el::StageFromDesign(data, ProjectSettings(9) == 0 ? 3 : ProjectSettings(9), trap);
    el::BuiltFaces built = el::BuildFaces(data, &trap);
    EXPECT_EQ(failed, 0);
    return built;
}

// design/elevation/tests/fixtures/corner_under_eave.txt and
// corner_under_north_eave.txt with a one-step gable dragged over the wall
// box: the eaves run along the south and north walls' lines, each fascia
// hanging 40 under its eave's line in front of the wall's top. The corner
// where the wall meets the cut (x 2880, on y 2880 or y 0) stands under the
// fascia: seen from that side (face 1 from the south, counted from the
// house's corner at x 0; face 3 from the north, from x 3840) its line up
// from the ground stops at the fascia's foot, neither at the storey's top
// (4304) behind the roof nor at the eave's line.
TEST(ElevationHandEnteredHouse, CornerOnAnEaveLineStopsAtTheFasciasFoot) {
    struct Case {
        const char* house;
        const char* code;
        int face, along;  // the corner's place along the face from its left corner
    };
    for (const Case c : {Case{"corner_under_eave.txt", "OBLQ05", 1, 2880}, Case{"corner_under_north_eave.txt", "OBLQ06", 3, 960}}) {
        SCOPED_TRACE(c.house);
        int ox = 0, oy = 0;
        const design::elevation::BuiltFaces built =
            FacesWithRoofs(QStringLiteral("design/elevation/tests/fixtures/") + QString::fromLatin1(c.house),
                           QString::fromLatin1(c.code), {{1, 1, 0, 0, 3840, 2880}}, ox, oy);
        const design::elevation::FaceOutput& face = built.faces[size_t(c.face)];
        // The house's left corner: its set-back line 25 inside it from the
        // floor level (5886) to the ground.
        int L = 30000;
        for (int i = 1; i < face.next; ++i) {
            const auto& e = face.elements[i];
            if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 6150 && std::min(e[1], e[3]) == 5886)
                L = std::min(L, e[0] - 25);
        }
        ASSERT_LT(L, 30000);
        // The eave's level lines across the whole face: its line and, lowest,
        // the fascia's foot.
        int eave = 0, foot = 0;
        for (int i = 1; i < face.next; ++i) {
            const auto& e = face.elements[i];
            if (e[4] != 1 || e[1] != e[3] || std::min(e[0], e[2]) > L + 20 || std::max(e[0], e[2]) < L + 3840 - 20) continue;
            if (e[1] < 4304 || e[1] > 5000) continue;
            if (eave == 0 || e[1] < eave) eave = e[1];
            foot = std::max(foot, int(e[1]));
        }
        ASSERT_GT(eave, 0);
        EXPECT_EQ(foot - eave, 40) << "the fascia";
        int top = 30000;
        for (int i = 1; i < face.next; ++i) {
            const auto& e = face.elements[i];
            if (e[4] == 1 && e[0] == e[2] && e[0] == L + c.along && std::max(e[1], e[3]) >= 5886)
                top = std::min(top, int(std::min(e[1], e[3])));
        }
        EXPECT_EQ(top, foot) << "the corner line's top";
    }
}

// The wing-house (design/shell/tests/fixtures/wing_house) seen from the east
// (face 4): its plain porch post at (11, 4) in its README's 910 mm units
// stands on the wing's north eave line under the corner of the floor-2
// hip's outline, the round post at (11, 2) 960 units north of it (further
// right on this face) under nothing but the hip high above. The plain
// post's two edges (64 apart) stand from the ground under the wing's eave,
// 2545 mm over the floor (z 6150 - 3045 / 1820 x 960 = 4543.8), its south
// edge no longer through the wing roof to floor 1's top (4304); the round
// post's (80 apart) rise to floor 1's top.
TEST(ElevationHandEnteredHouse, WingHousePorchPostStaysUnderTheWingRoof) {
    const design::elevation::BuiltFaces built = StoredHouseFaces(&testing_support::CopyWingHouse, QStringLiteral("HOUSE4"));
    const design::elevation::FaceOutput& east = built.faces[4];
    std::map<int, int> tops;  // h -> top of the upright plain lines from the ground
    for (int i = 1; i < east.next; ++i) {
        const auto& e = east.elements[i];
        if (e[4] != 1 || e[0] != e[2] || std::max(e[1], e[3]) != 6150) continue;
        const int top = std::min(e[1], e[3]);
        auto [at, fresh] = tops.emplace(e[0], top);
        if (!fresh) at->second = std::min(at->second, top);
    }
    int found = 0;
    for (const auto& [h, top] : tops) {
        // The round post's pair, and the plain post's 960 to its left.
        if (!tops.count(h + 80) || !tops.count(h + 40 - 960 - 32) || !tops.count(h + 40 - 960 + 32)) continue;
        ++found;
        EXPECT_EQ(top, 4304);
        EXPECT_EQ(tops[h + 80], 4304);
        for (const int edge : {h + 40 - 960 - 32, h + 40 - 960 + 32}) {
            SCOPED_TRACE(edge);
            EXPECT_GE(tops[edge], 4544 - 2) << "the post rises into the wing roof";
            EXPECT_LE(tops[edge], 4544 + 80) << "the post stops short of the wing roof";
        }
    }
    EXPECT_EQ(found, 1);
}

// The free posts of design/shell/tests/fixtures/free_posts_under_roofs.txt
// seen from the side (face 2, where the plain post does not stand in front
// of the others), where the porch hip's south face slopes across the picture, rising 192 units over 480 (364 mm over a
// module): the RC post (300, edges 158 apart) in the middle of that face
// meets it at both its front corners, its two edges standing from the
// ground to heights 63 apart (a flat top, under the face's lower side, left
// a gap under its higher side); the round post beside it keeps one flat top.
TEST(ElevationHandEnteredHouse, SquarePostInTheMiddleOfASlopingFaceMeetsIt) {
    const design::elevation::BuiltFaces built = StoredHouseFaces(
        [](const QString& data) {
            projgen::GenerateProject(
                testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/free_posts_under_roofs.txt")), data);
            return true;
        },
        QStringLiteral("PSTBL1"));
    {
        const auto& face = built.faces[2];
        std::map<int, int> tops;  // h -> top of the upright plain lines from the ground
        for (int i = 1; i < face.next; ++i) {
            const auto& e = face.elements[i];
            if (e[4] != 1 || e[0] != e[2] || std::max(e[1], e[3]) != 6150) continue;
            const int top = std::min(e[1], e[3]);
            auto [at, fresh] = tops.emplace(e[0], top);
            if (!fresh) at->second = std::min(at->second, top);
        }
        int sloped = 0, round = 0;
        for (const auto& [h, top] : tops) {
            for (const int w : {157, 158, 159})
                if (tops.count(h + w) && std::abs(std::abs(tops[h + w] - top) - 63) <= 3) ++sloped;
            if (tops.count(h + 80) && tops[h + 80] == top && top > 4400 && top < 4496) ++round;
        }
        EXPECT_EQ(sloped, 1) << "the RC post's top does not follow the face";
        EXPECT_EQ(round, 1) << "the round post's top is not flat under the face";
    }
}

// The same house from the front (face 1): the posts standing on the porch
// hip's south eave line and under its eave corners (y 4800) stand in front
// of the eave's fascia, which hangs 40 under the eave's line, 3136 mm over
// the ground (z 6150 - 3136 / 1820 x 960 = 4495.9): each of their uprights
// from the ground stops at the fascia's foot (4536), none past it to the
// eave's line behind the fascia drawn across it; the posts under the
// sloping face behind them are hidden above that foot too.
TEST(ElevationHandEnteredHouse, PostsOnAnEaveLineStopAtTheFasciasFoot) {
    const design::elevation::BuiltFaces built = StoredHouseFaces(
        [](const QString& data) {
            projgen::GenerateProject(
                testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/free_posts_under_roofs.txt")), data);
            return true;
        },
        QStringLiteral("PSTBL1"));
    const auto& face = built.faces[1];
    int fascia = 0, uprights = 0;
    for (int i = 1; i < face.next; ++i) {
        const auto& e = face.elements[i];
        if (e[4] != 1) continue;
        if (e[1] == e[3] && e[1] == 4536 && std::abs(e[2] - e[0]) > 900) ++fascia;
        // The posts' uprights (the house's corners stop at the floor level).
        if (e[0] != e[2] || std::max(e[1], e[3]) != 6150 || std::min(e[1], e[3]) > 5800) continue;
        ++uprights;
        SCOPED_TRACE(e[0]);
        EXPECT_GE(std::min(e[1], e[3]), 4536) << "a post rises past the fascia's foot";
        EXPECT_LE(std::min(e[1], e[3]), 4536 + 2) << "a post stops short of the fascia";
    }
    EXPECT_EQ(fascia, 1) << "the porch eave's fascia foot";
    EXPECT_GE(uprights, 10) << "the five posts on the eave line, two edges each";
}

// design/elevation/tests/fixtures/lean_to_porch_post.txt: the posts of an
// open porch stand under a lean-to's verges, 480 units inside the eave and
// inside the verges, which lie 480 outside the house's side walls and store
// no overhang of their own (the lean-to entered by its corners). Seen from
// the side the near post stands behind the verge board and shows up to its
// foot: each edge's top follows the slope (rising 0.2 in 1, its two edges
// 64 apart: 12.8 units apart), between the roof over it (the lean-to at
// 3024 mm over the edge nearer the eave, 3048 over the other: z 4555 and
// 4542) and the board's foot some 60 under it, not at the eave's height
// (4645) where the face under the verge, stood at the verge itself,
// hid it. Turned a quarter round, faces 1 and 3 are the sides.
TEST(ElevationHandEnteredHouse, PorchPostUnderALeanTosVergeRisesToTheVergeBoard) {
    const QString text = QString::fromUtf8(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("design/elevation/tests/fixtures/lean_to_porch_post.txt"))));
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        const QByteArray listing = design::testing::TurnedListing(text.toUtf8(), turned ? 1 : 0, 4320);
        const design::elevation::BuiltFaces built = StoredHouseFaces(
            [&listing](const QString& data) {
                testing_support::WriteAll(data + QStringLiteral("house.txt"), listing);
                projgen::GenerateProject(data + QStringLiteral("house.txt"), data);
                return true;
            },
            QStringLiteral("LEANPP"));
        for (const int f : turned ? std::array{1, 3} : std::array{2, 4}) {
            SCOPED_TRACE(f);
            const auto& face = built.faces[f];
            std::vector<std::pair<int, int>> edges;  // top, h of the posts' uprights from the ground
            for (int i = 1; i < face.next; ++i) {
                const auto& e = face.elements[i];
                if (e[4] != 1 || e[0] != e[2] || std::max(e[1], e[3]) != 6150) continue;
                const int top = std::min(e[1], e[3]);
                if (top < 5800) edges.push_back({top, e[0]});
            }
            std::sort(edges.begin(), edges.end());
            ASSERT_EQ(edges.size(), 2u);
            EXPECT_EQ(std::abs(edges[1].second - edges[0].second), 64);
            // The lower top stands under the lower part of the roof.
            EXPECT_NEAR(edges[1].first - edges[0].first, 12.8, 3) << "the post's top does not follow the verge";
            EXPECT_GE(edges[0].first, 4542) << "the post rises into the roof";
            EXPECT_GE(edges[1].first, 4555) << "the post rises into the roof";
            EXPECT_LE(edges[0].first, 4542 + 70) << "the post stops short of the verge board";
            EXPECT_LE(edges[1].first, 4555 + 70) << "the post stops short of the verge board";
        }
    }
}

}  // namespace
}  // namespace design::testing

namespace design::testing {
namespace {

// The three floor-2 windows of HOUSE1 were never set (heights 0): each is
// drawn on the face that looks at its wall as the default window, 1787 mm
// high under a head of 1818 mm, its frame 943 units high
// (round(1787 / 1820 x 960)); before, nothing of them was drawn.
TEST_F(NewUserElevation, WindowsNeverSetAreDrawnAtTheDefaultHeights) {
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
    // In floor 2 (above floor 1's eaves at z 4304) each window shows its
    // outer frame: a head and a sill line 943 apart. Two of the windows are
    // on the front and back (faces 1 and 3), the third on face 4.
    std::vector<int> framed;
    for (int f = 1; f <= 4; ++f) {
        std::vector<int> level;
        for (const auto& e : faces[f])
            if (e[4] == 10 && e[1] == e[3] && e[0] != e[2] && e[1] < 4304) level.push_back(e[1]);
        const bool frame = std::any_of(level.begin(), level.end(), [&](int z) {
            return std::find(level.begin(), level.end(), z + 943) != level.end();
        });
        if (frame) framed.push_back(f);
    }
    EXPECT_EQ(framed, (std::vector<int>{1, 3, 4}));
}

}  // namespace
}  // namespace design::testing
