// The interior elevation run on houses entered as users enter them: the
// new-user house (HOUSE1: its 和室, 洋室, 浴室 and 玄関, walls drawn through
// their openings, windows drawn right to left, plain columns, unset floor-2
// windows) and the L-shaped house of tools/projgen whose walls end on the
// plan's x = 0 and y = 0 lines. Every face is checked against values worked
// out by hand from the plan, and the 和室 against its stored ".M4".
#include "design/interior_elevation/face_scan.h"
#include "design/interior_elevation/tests/develop_room.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace design::interior_elevation {
namespace {

class TenkHouse : public ::testing::Test {
protected:
    // Loads the plan of the project `code` in the temporary data folder.
    void Load(const QString& code) {
        ResetStartState();
        FolderList(1) = tp.dataPath();
        ProjectCode = code;
        DrawingKind = 0;
        ZumenLoad();
        ASSERT_GT(PlanElementNext(1, 1), 1);
    }
    void LoadNewUserHouse() {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
        ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("HOUSE1")));
    }
    // The room pick of the plan point (x, y) of `floor` (tenths), as a click there.
    FaceSet Develop(int floor, int x, int y) { return testing::DevelopRoomAt(floor, x, y); }
    testing_support::TempProgramFolder tp;
};

// What a face shows: the frame's floor line (from its x1 to its x2), the
// lowest z and the x range of its opening lines (kind 10), and the wall
// edges and column edges standing from the ceiling line to the floor line.
struct FaceView {
    int floorX1 = 0, floorX2 = 0;
    int openX1 = 0, openX2 = 0, openTop = 0;  // all 0 when the face has no opening
    std::vector<int> edges;                   // right to left, as written
};

FaceView View(const std::vector<FaceElem>& face, int ceilingZ) {
    FaceView v;
    int lo = 30000, hi = -30000, top = 30000;
    for (const FaceElem& e : face) {
        if (e[4] == 10) {
            lo = std::min<int>({lo, e[0], e[2]});
            hi = std::max<int>({hi, e[0], e[2]});
            top = std::min<int>({top, e[1], e[3]});
        } else if (e[1] == kFloorZ && e[3] == kFloorZ && e[0] != e[2]) {
            v.floorX1 = e[0], v.floorX2 = e[2];
        } else if (e[0] == e[2] && e[1] == ceilingZ && e[3] == kFloorZ) {
            v.edges.push_back(e[0]);
        }
    }
    if (hi >= lo) v.openX1 = lo, v.openX2 = hi, v.openTop = top;
    std::sort(v.edges.rbegin(), v.edges.rend());
    return v;
}

// Module 1820, walls 105 mm: half a wall is 28, the ceiling line 2984; a
// window 1800 mm high under a head of 1800 mm runs from z 3281 to the floor.
// A face of a room side L long spans L - 56, centred on 5600, the side's
// start on the viewer's left as seen from inside the room.
TEST_F(TenkHouse, NewUserHouseRoomsOfFloorOne) {
    ASSERT_NO_FATAL_FAILURE(LoadNewUserHouse());
    const int c = CeilingZ(1820);
    struct Want {
        const char* room;
        int x, y, face;
        FaceView v;
    };
    const Want wants[] = {
        // 和室 -1120..800 x 1350..2790: the window of the north wall (-640..320,
        // on a wall drawn through it) 480 from the west end; the east wall's
        // sliding door (y 1830..2310), whose heights were never set, in the
        // middle of its wall at the default 1787 mm under a head of 1818 mm,
        // as the interior perspective draws it: head z 4230 - 959 = 3271; the
        // south wall shows the columns at x -160 and 320; the west window,
        // drawn from y 2310 to 1830, in the middle of its wall.
        {"和室", 0, 2000, 1, {6532, 4668, 5148, 6052, 3281, {6532, 4668}}},
        {"和室", 0, 2000, 2, {6292, 4908, 5388, 5812, 3271, {6292, 4908}}},
        {"和室", 0, 2000, 3, {6532, 4668, 0, 0, 0, {6532, 5628, 5572, 5148, 5092, 4668}}},
        {"和室", 0, 2000, 4, {6292, 4908, 5388, 5812, 3281, {6292, 4908}}},
        // 洋室 800..2720 x 1350..4230: the east window (y 1830..2310) at the
        // north end, the south window drawn from x 2240 to 1280 across the
        // column at 1760; the west wall's hinged door (y 3270..3750, the
        // library shape of fitting 1 in the opening) centred on y 3510.
        {"洋室", 2000, 2000, 1, {6532, 4668, 0, 0, 0, {6532, 4668}}},
        {"洋室", 2000, 2000, 2, {7012, 4188, 4668, 5092, 3281, {7012, 4188}}},
        {"洋室", 2000, 2000, 3, {6532, 4668, 5148, 6052, 3281, {6532, 5628, 5572, 4668}}},
        // 浴室 -1120..-160 x 2790..4230: the south window drawn from x -160 to
        // -640 ends where its wall does, on the viewer's left.
        {"浴室", -600, 3500, 1, {6052, 5148, 0, 0, 0, {6052, 5148}}},
        {"浴室", -600, 3500, 3, {6052, 5148, 5148, 5572, 3281, {6052, 5148}}},
        {"浴室", -600, 3500, 4, {6292, 4908, 0, 0, 0, {6292, 4908}}},
        // 玄関 320..800 x 2790..4230.
        {"玄関", 500, 3500, 1, {5812, 5388, 0, 0, 0, {5812, 5388}}},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(std::string(w.room) + " face " + std::to_string(w.face));
        const FaceSet set = Develop(1, w.x, w.y);
        const FaceView v = View(set.faces[w.face - 1], c);
        EXPECT_EQ(v.floorX1, w.v.floorX1);
        EXPECT_EQ(v.floorX2, w.v.floorX2);
        EXPECT_EQ(v.openX1, w.v.openX1);
        EXPECT_EQ(v.openX2, w.v.openX2);
        EXPECT_EQ(v.openTop, w.v.openTop);
        EXPECT_EQ(v.edges, w.v.edges);
    }
    // The library shapes of the 洋室's west door and of the 玄関's doors lie
    // in the middle of their openings: y 3510 on the 洋室's face 4 (x 8390 -
    // y), the middle of the 玄関's east and south walls. The 洋室's west wall also holds the 和室's sliding door
    // (y 1830..2310: 6108..6532).
    const auto middle = [&](const FaceSet& set, int face) {
        const FaceView v = View(set.faces[face - 1], c);
        EXPECT_GT(v.openX2, v.openX1);
        return (v.openX1 + v.openX2) / 2;
    };
    {
        // Each door's lines apart: left and right of the face's middle.
        int lo[2] = {30000, 30000}, hi[2] = {-30000, -30000};
        for (const FaceElem& e : Develop(1, 2000, 2000).faces[3]) {
            if (e[4] != 10) continue;
            const int k = std::min<int>(e[0], e[2]) > 5600 ? 1 : 0;
            lo[k] = std::min<int>({lo[k], e[0], e[2]}), hi[k] = std::max<int>({hi[k], e[0], e[2]});
        }
        EXPECT_EQ((lo[0] + hi[0]) / 2, 4880);
        EXPECT_EQ(lo[1], 6108);
        EXPECT_EQ(hi[1], 6532);
    }
    EXPECT_EQ(middle(Develop(1, 500, 3500), 2), 5600);
    EXPECT_EQ(middle(Develop(1, 500, 3500), 3), 5600);
}

// A click finds the room whose own corners hold it. The stair (-160..320)
// is never picked, and the 浴室 west of it (-1120..-160) ends at its own
// corner, not at the plan's x = 0 line; the 玄関 begins at 320.
TEST_F(TenkHouse, ClicksOnTheNewUserHousePickTheRoomUnderThem) {
    ASSERT_NO_FATAL_FAILURE(LoadNewUserHouse());
    struct Case {
        int x, y;
        int16_t minX;  // of the room picked; 0 = none
    } cases[] = {{-161, 3500, -1120}, {-160, 3500, -1120}, {-159, 3500, 0}, {-1, 3500, 0},
                 {319, 3500, 0},     {320, 3500, 320},    {0, 2000, -1120},  {801, 2000, 800}};
    for (const Case& c : cases) {
        const auto picked = PickRoom(1, c.x / 10.0, c.y / 10.0);
        EXPECT_EQ(picked ? picked->room[0] : int16_t(0), c.minX) << c.x << "," << c.y;
    }
}

// The 和室 as generated again equals the interior elevation stored with the
// house (".M4", generated and then edited once: one line added on face 1),
// except face 3: the stored one was left unmirrored where its x lay at or
// below 0 (the room lies west of the plan's origin), which collapsed its
// frame; it is now the mirror of the wall like the other three. Face 2 holds
// the sliding door whose heights were never set, drawn at the default
// heights now; the stored face was made without it and holds the rest. The
// run saved as ".M4" reads back unchanged.
TEST_F(TenkHouse, WashitsuAgainstItsStoredInteriorElevation) {
    ASSERT_NO_FATAL_FAILURE(LoadNewUserHouse());
    const FaceSet set = Develop(1, 0, 2000);
    ShapeFaceTable(4, 1500);
    ASSERT_TRUE(MenRead(tp.dataPath() + QStringLiteral("HOUSE1.M4")));
    for (int f : {1, 2, 4}) {
        SCOPED_TRACE(f);
        std::vector<FaceElem> face = set.faces[f - 1];
        if (f == 2) {
            const auto door = std::remove_if(face.begin(), face.end(), [](const FaceElem& e) { return e[4] == 10; });
            EXPECT_EQ(face.end() - door, 20) << "the door's frame and panels";
            face.erase(door, face.end());
        }
        ASSERT_EQ(FaceNext(f) - 1, static_cast<int>(face.size()) + (f == 1 ? 1 : 0));
        for (size_t i = 0; i < face.size(); ++i)
            for (int v = 0; v < 5; ++v) EXPECT_EQ(FaceDrawingTable(f, v + 1, static_cast<int>(i) + 1), face[i][v]) << i;
    }
    // Saved and read back.
    StoreFaces(set);
    ModuleSize = 1820;
    DrawingKind = 909;
    ASSERT_TRUE(ZumenSave());
    ShapeFaceTable(4, 1500);
    ASSERT_TRUE(MenRead(tp.dataPath() + QStringLiteral("HOUSE1.M4")));
    for (int f = 1; f <= 4; ++f) {
        const auto& face = set.faces[f - 1];
        ASSERT_EQ(FaceNext(f) - 1, static_cast<int>(face.size())) << f;
        for (size_t i = 0; i < face.size(); ++i)
            for (int v = 0; v < 5; ++v) EXPECT_EQ(FaceDrawingTable(f, v + 1, static_cast<int>(i) + 1), face[i][v]);
    }
}

// Floor 2 of the new-user house: the three windows whose fittings were never
// set (heights 0) are drawn at the default 1787 mm under a head of 1818 mm
// (head z 4230 - 959 = 3271, sill 3271 + 943 = 4214), each a sliding window
// of two panels in the middle of its wall: north (960 long, 904 inside the
// half walls) and east (480, 424 inside) of the room at y 2000, south (960)
// of the one at y 3500.
// The other faces are their frame alone.
TEST_F(TenkHouse, NewUserHouseUnsetWindowsOfFloorTwo) {
    ASSERT_NO_FATAL_FAILURE(LoadNewUserHouse());
    const int c = CeilingZ(1820);
    for (int y : {2000, 3500}) {
        const FaceSet set = Develop(2, 0, y);
        for (int f = 1; f <= 4; ++f) {
            SCOPED_TRACE(::testing::Message() << "y " << y << " face " << f);
            const bool window = y == 2000 ? f <= 2 : f == 3;
            EXPECT_EQ(set.faces[f - 1].size(), window ? 27u : 7u);
            const FaceView v = View(set.faces[f - 1], c);
            EXPECT_EQ(v.floorX1 - v.floorX2, f % 2 ? 1864 : 1384);
            EXPECT_EQ(v.openTop, window ? 3271 : 0);
            const int half = y == 2000 && f == 2 ? 212 : 452;
            EXPECT_EQ(v.openX1, window ? 5600 - half : 0);
            EXPECT_EQ(v.openX2, window ? 5600 + half : 0);
            int sill = 0;
            for (const FaceElem& e : set.faces[f - 1]) if (e[4] == 10) sill = std::max<int>({sill, e[1], e[3]});
            EXPECT_EQ(sill, window ? 4214 : 0);
        }
    }
}

// The L-shaped house of tools/projgen entered as a user draws it: walls split
// where they meet and drawn either way, no columns, windows placed from a
// wall's end. Its rooms touch the plan's x = 0 and y = 0 lines. Each room of
// 2880 x 2880 gives four faces of 2824 with no other column edge, and the
// windows (1440 wide, head 2000 mm: z 3175) lie at the wall end they were
// placed from.
TEST_F(TenkHouse, ProjgenLHouseRoomsOnTheAxes) {
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/l_hand_windows.txt")),
                             tp.dataPath());
    ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("LHWIN1")));
    const int c = CeilingZ(1820);
    struct Want {
        int x, y, face, openX1, openX2;
    };
    const Want wants[] = {
        // The room at the origin: the north window x 1440..2880 runs to the
        // wall's east end, on the viewer's right.
        {1000, 1000, 1, 5628, 7012}, {1000, 1000, 2, 0, 0}, {1000, 1000, 3, 0, 0}, {1000, 1000, 4, 0, 0},
        // The wing: the window drawn east to west from x 4320 to 2880 on its
        // south wall reaches the west end, on the right as seen facing south.
        {4000, 1000, 1, 0, 0}, {4000, 1000, 2, 0, 0}, {4000, 1000, 3, 5628, 7012}, {4000, 1000, 4, 0, 0},
        // The room south of the origin, whose west wall continues the one of
        // the room at the origin along x = 0.
        {1000, 4000, 1, 0, 0}, {1000, 4000, 2, 0, 0}, {1000, 4000, 3, 0, 0}, {1000, 4000, 4, 0, 0},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(std::to_string(w.x) + "," + std::to_string(w.y) + " face " + std::to_string(w.face));
        const FaceSet set = Develop(1, w.x, w.y);
        const FaceView v = View(set.faces[w.face - 1], c);
        EXPECT_EQ(v.floorX1, 7012);
        EXPECT_EQ(v.floorX2, 4188);
        EXPECT_EQ(v.edges, (std::vector<int>{7012, 4188}));
        EXPECT_EQ(v.openX1, w.openX1);
        EXPECT_EQ(v.openX2, w.openX2);
        if (w.openX1) EXPECT_EQ(v.openTop, 3175);
    }
}

// Room sides made of openings only, with a column at one corner and none at
// the other: the face spans the room side less half a wall at each end, as a
// walled side does, and keeps its openings. The full house's room 1920..2880
// x 0..960 has a three-pane window across its north side (head 2000 mm: z
// 3175) and a column only at (1920, 0): face 1 runs 8348..9252 (11200 - x),
// centred 5148..6052, and the window fills it. The bay-window house's middle
// room (3200..5120 x 390..3270 as placed) has three unset doors on its east
// side and a column only at its north end: face 2 (7500 - y) runs
// 4258..7082, centred 4188..7012; the doors, drawn at the default heights
// (head z 3271, sill 4214, off the floor line), fill it as two frames each
// (24 lines) and leave its frame as it is.
TEST_F(TenkHouse, ProjgenSidesOfOpeningsOnly) {
    const int c = CeilingZ(1820);
    {
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")),
                                 tp.dataPath());
        ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("FULL01")));
        const FaceView v = View(Develop(1, 2400, 480).faces[0], c);
        EXPECT_EQ(v.floorX1, 6052);
        EXPECT_EQ(v.floorX2, 5148);
        EXPECT_EQ(v.edges, (std::vector<int>{6052, 5148}));
        EXPECT_EQ(v.openX1, 5148);
        EXPECT_EQ(v.openX2, 6052);
        EXPECT_EQ(v.openTop, 3175);
    }
    {
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/bay_window.txt")),
                                 tp.dataPath());
        ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("BAY1")));
        const FaceSet set = Develop(1, 4000, 1500);
        const FaceView v = View(set.faces[1], c);
        EXPECT_EQ(v.floorX1, 7012);
        EXPECT_EQ(v.floorX2, 4188);
        EXPECT_EQ(v.edges, (std::vector<int>{7012, 4188}));
        EXPECT_EQ(v.openX1, 4188);
        EXPECT_EQ(v.openX2, 7012);
        EXPECT_EQ(v.openTop, 3271);
        EXPECT_EQ(set.faces[1].size(), 31u);
    }
}

// The entrance of a house whose walls are drawn through their openings: the
// lowered entrance door (type code 44, 2000 mm under a head of 2000 mm) on
// the north wall of the 玄関 (plan x 2880..3360 of the description, placed
// at 320, 390) shows on the 玄関's north face as the same door with an
// ordinary code does; it used to leave the face without an opening.
TEST_F(TenkHouse, LoweredEntranceDoorShowsOnItsRoomsFace) {
    const int c = CeilingZ(1820);
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/through_side_piece.txt")),
                             tp.dataPath());
    ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("MXTHR1")));
    const FaceView v = View(Develop(1, 2880 + 320, 1440 + 390).faces[0], c);
    // The 玄関's north side (1920 long) spans 4668..6532 from its west end
    // (4640 less the half walls); the door 960..1440 along it, its frame a
    // half wall inside its ends; head at 2000 mm: z 4230 - 1055.
    EXPECT_EQ(v.floorX2, 4668);
    EXPECT_EQ(v.openX1, 4640 + 960 + 28);
    EXPECT_EQ(v.openX2, 4640 + 1440 - 28);
    EXPECT_EQ(v.openTop, 4230 - 1055);
}

// The L-shaped house of tools/projgen whose two rooms (placed at 320, 390)
// are open to each other: the long room 320..4160 x 390..2310 has no wall
// along the part of its lower side that it shares with the room below it.
// Its faces are as wide as its sides, less a wall; the columns of the lower
// room's far corners stand beyond the ends of the east and west walls and are
// not on those faces. The south face shows the corner of the L at x 2240.
TEST_F(TenkHouse, ProjgenLShapedOpenPlan) {
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/l_valley.txt")),
                             tp.dataPath());
    ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("LSHAP1")));
    const int c = CeilingZ(1820);
    const FaceSet set = Develop(1, 1000, 1000);
    const std::vector<int> edges[4] = {{7492, 3708}, {6532, 4668}, {7492, 5628, 5572, 3708}, {6532, 4668}};
    for (int f = 1; f <= 4; ++f) {
        SCOPED_TRACE(f);
        const FaceView v = View(set.faces[f - 1], c);
        EXPECT_EQ(v.floorX1 - v.floorX2, f % 2 ? 3840 - 56 : 1920 - 56);
        EXPECT_EQ(v.edges, edges[f - 1]);
    }
}


// tools/projgen/houses/oblique_corner.txt: the triangular room behind the
// corner cut at 45 degrees (placed at 320, 390), the cut drawn whole through
// the window on it. Faces 2 and 3 see the cut and its window; each stands
// between its two end edges with no other edge from the ceiling line to the
// floor: none at the window's jambs.
TEST_F(TenkHouse, ObliqueWallDrawnThroughItsWindowHasNoEdgesAtItsJambs) {
    const int c = CeilingZ(1820);
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/oblique_corner.txt")),
                             tp.dataPath());
    ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("OBLQ01")));
    const FaceSet set = Develop(1, 3100 + 320, 2100 + 390);
    for (int f = 1; f <= 4; ++f) {
        const FaceView v = View(set.faces[size_t(f - 1)], c);
        SCOPED_TRACE(f);
        EXPECT_EQ(v.edges, (std::vector<int>{6052, 5148}));
        EXPECT_EQ(v.floorX1, 6052);
        EXPECT_EQ(v.floorX2, 5148);
        if (f == 2 || f == 3) EXPECT_EQ(v.openTop, 3175) << "the window on the cut";
    }
}

// design/interior_elevation/tests/fixtures/seam_window.txt and
// seam_window_through.txt (placed at 320, 390): a room entered as two boxes
// and a triangle, a window on the south wall from x 720 to 1680 across the
// boxes' seam at x 960, the wall split beside the window or drawn through
// it. Each box holds the window's part on its side of the seam, seen from
// inside on face 3 (a side L long from x0: x at 5600 + L / 2 - (x - x0)),
// the face between the edges of the side's ends (a half wall inside them)
// as with the wall drawn through the window; the split wall's pieces add
// the edges of their ends' columns at the jamb (+- 28). The east box
// (x 960..2880): its part from the seam (6560) to x 1680 (5840); the west
// box (x 0..960): from x 720 (5360) to the seam (5120).
TEST_F(TenkHouse, WindowAcrossTheSeamOfARoomsBoxesShowsOnEachBox) {
    const int c = CeilingZ(1820);
    struct Box {
        int x, y;        // a click inside it
        int jamb;        // the window's jamb on it
        int from, to;    // the side's ends on the face
        int open1, open2;  // the window's part on it, a half wall inside its ends
    };
    const Box east{1900, 1400, 5840, 4640, 6560, 5840 + 28, 6560 - 28};
    const Box west{400, 2000, 5360, 5120, 6080, 5120 + 28, 5360 - 28};
    for (const bool split : {true, false}) {
        const char* house = split ? "seam_window.txt" : "seam_window_through.txt";
        SCOPED_TRACE(house);
        projgen::GenerateProject(
            testing_support::SourceFile(QStringLiteral("design/interior_elevation/tests/fixtures/") + QString::fromLatin1(house)),
            tp.dataPath());
        ASSERT_NO_FATAL_FAILURE(Load(QString::fromLatin1(split ? "SEAMW1" : "SEAMW2")));
        for (const Box& b : {east, west}) {
            SCOPED_TRACE(b.x);
            const FaceView v = View(Develop(1, b.x + 320, b.y + 390).faces[2], c);
            EXPECT_EQ(v.floorX1, b.to - 28);
            EXPECT_EQ(v.floorX2, b.from + 28);
            std::vector<int> edges{b.to - 28, b.from + 28};
            if (split) edges = {b.to - 28, b.jamb + 28, b.jamb - 28, b.from + 28};
            std::sort(edges.rbegin(), edges.rend());
            EXPECT_EQ(v.edges, edges);
            EXPECT_EQ(v.openX1, b.open1) << "the window's part on the box";
            EXPECT_EQ(v.openX2, b.open2);
        }
    }
}

}  // namespace
}  // namespace design::interior_elevation
