// The interior model build: room search against an independent finder, room
// heights, wall merging, element handlers, treads, battens and the
// hand-over.
#include "design/interior/nai_model.h"
#include "design/interior/nai_hidden.h"
#include "shared/hidden_line/tests/depth_oracle.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/perspective/tests/test_house.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "platform/canvas.h"
#include "design/project/zumen_load.h"
#include "design/shell/commands.h"
#include "design/drawing_window/zoom.h"
#include "design/testing/plan_input_column.h"
#include "tools/projgen/house_gen.h"
#include "design/testing/open_project.h"
#include "design/testing/tiled_house.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace design::interior {
namespace {

const char* kHouse = "../../../interior/tests/fixtures/interior_house.txt";

tyo::FloorInput Input(int floor = 1) {
    tyo::FloorInput in;
    in.plan = &PlanElementTable;
    in.planNext = PlanElementNext(1, floor);
    in.rooms = &RoomTable;
    in.roomNext = RoomNext(floor);
    in.symbols = &SymbolElementTable;
    in.symbolNext = SymbolElementNext(1, floor);
    in.floor = floor;
    in.settings = &ProjectSettings;
    in.module = 1820;
    return in;
}

class InteriorModel : public ::testing::Test {
protected:
    void SetUp() override { pers_test::LoadTestHouse(kHouse); }
    NaiWork Build(int16_t ex, int16_t ey, int16_t tx, int16_t ty, bool* found = nullptr) {
        NaiWork m;
        m.view[1] = ex, m.view[2] = ey, m.view[3] = 5325, m.view[4] = tx, m.view[5] = ty, m.view[7] = 30;
        in_ = Input();
        platform::Canvas c;
        NaiBuilder b(m, in_, nullptr);
        const bool ok = b.Build(c);
        if (found) *found = ok;
        room_ = b.room;
        return m;
    }
    tyo::FloorInput in_;
    RoomFound room_;
};

std::vector<int> Oracle(int ex, int ey, int tx, int ty) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {testing_support::SourceFile("design/interior/tests/room_oracle.py"),
             testing_support::SourceFile("design/interior/tests/fixtures/interior_house.txt"), QString::number(ex),
             QString::number(ey), QString::number(tx), QString::number(ty)});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<int> out;
    for (const QByteArray& w : p.readAllStandardOutput().trimmed().split(' '))
        if (!w.isEmpty()) out.push_back(w.toInt());
    return out;
}

TEST_F(InteriorModel, RoomSearchMatchesAnIndependentFinder) {
    struct Case {
        int ex, ey, tx, ty;
        const char* what;
    };
    const Case cases[] = {
        {1300, 3600, 2000, 2600, "和室, looking at its column"},
        {1800, 3000, 1800, 4000, "和室, looking at the door wall"},
        {4000, 4400, 4000, 2000, "L-shaped room, looking north"},
        {1600, 4400, 5000, 4400, "L-shaped room, its short arm, looking east"},
        // The outer wall runs on past the 和室, its midpoint beside it.
        {1600, 4400, 500, 4400, "L-shaped room, its short arm, looking west along the 和室's outer wall"},
        {1600, 4400, 1000, 5200, "L-shaped room, its short arm, looking south-west"},
        {500, 1500, 3000, 3000, "outside the house"},  // refused: no room
        {1000, 3000, 3000, 3000, "on a wall"},
    };
    for (const Case& c : cases) {
        Build(c.ex, c.ey, c.tx, c.ty);
        std::vector<int> found;
        for (const RoomWall& w : room_.walls) found.push_back(w.elem);
        std::sort(found.begin(), found.end());
        const bool outside = std::string(c.what) == "outside the house";
        EXPECT_EQ(room_.eyeOutsideRooms, outside) << c.what;
        EXPECT_EQ(found, outside ? std::vector<int>{} : Oracle(c.ex, c.ey, c.tx, c.ty)) << c.what;
    }
}

// Eyes beyond every element of the floor, off the whole floor's search
// canvas, stand in no room: refused as an eye in a court is, without a run
// error where the view's edge rays 3000 out or the plan's origin lie past
// 16 bits from the eye.
TEST_F(InteriorModel, EyeFarOffThePlanIsInNoRoom) {
    const int16_t views[][4] = {{-20000, 3000, -19000, 3000}, {30000, 20000, 29000, 20000},
                                {2000, -15000, 2000, -14000}, {32000, 3000, 32500, 3000}};
    for (const auto& w : views) {
        bool found = true;
        EXPECT_EQ(testing_support::ErrorOf([&] { Build(w[0], w[1], w[2], w[3], &found); }), 0) << w[0] << "," << w[1];
        EXPECT_FALSE(found) << w[0] << "," << w[1];
        EXPECT_TRUE(room_.eyeOutsideRooms) << w[0] << "," << w[1];
    }
}

TEST_F(InteriorModel, RoomFoundBeyondThePerspectiveFrame) {
    // The house moved 9000 to the right and 6000 down, past the frame of the
    // perspective window, its rooms with it: the search canvas grows with
    // the floor.
    Build(1300, 3600, 2000, 2600);
    const std::vector<RoomWall> here = room_.walls;
    for (int n = 1; n < PlanElementNext(1, 1); ++n) {
        PlanElementTable(1, 1, n) += 9000, PlanElementTable(3, 1, n) += 9000;
        PlanElementTable(2, 1, n) += 6000, PlanElementTable(4, 1, n) += 6000;
    }
    for (int r = 1; r < RoomNext(1); ++r) {
        if (RoomTable(5, 1, r) < 1 || RoomTable(5, 1, r) > 100) continue;  // the stair treads stay
        RoomTable(1, 1, r) += 9000, RoomTable(3, 1, r) += 9000;
        RoomTable(2, 1, r) += 6000, RoomTable(4, 1, r) += 6000;
    }
    Build(10300, 9600, 11000, 8600);
    ASSERT_EQ(room_.walls.size(), here.size());
    for (size_t i = 0; i < here.size(); ++i) {
        EXPECT_EQ(room_.walls[i].elem, here[i].elem);
        EXPECT_EQ(room_.walls[i].x1, here[i].x1 + 9000);
        EXPECT_EQ(room_.walls[i].y2, here[i].y2 + 6000);
    }
}

TEST_F(InteriorModel, EveryRecordedEdgeIsPreviewed) {
    NaiWork m;
    m.view[1] = 1300, m.view[2] = 3600, m.view[3] = 5325, m.view[4] = 2000, m.view[5] = 2600, m.view[7] = 30;
    in_ = Input();
    platform::Canvas preview(1296, 864);
    preview.Scale(-328, -129, 968, 735);
    preview.startRecording();
    NaiBuilder b(m, in_, &preview);
    platform::Canvas search;
    ASSERT_TRUE(b.Build(search));
    int lines = 0;
    for (const auto& call : preview.calls()) {
        lines += call.op == QStringLiteral("Line");
        EXPECT_EQ(call.color, platform::QBColor(0));
    }
    EXPECT_EQ(lines, m.edgeNext - 1);
    // The preview's picture plane lies in front of the eye.
    EXPECT_GT(b.pic, 3600);
}

TEST_F(InteriorModel, StairRecordsFoundInTheirRoom) {
    Build(3000, 3000, 5400, 4300);
    EXPECT_EQ(room_.quads, (std::vector<int>{3, 4}));
    Build(1300, 3600, 2000, 2600);
    EXPECT_TRUE(room_.quads.empty());
}

TEST_F(InteriorModel, HeightsAndWallStep) {
    tyo::FloorInput in = Input();
    EXPECT_EQ(NaiWallStep(in), 37);
    EXPECT_EQ(NaiCeilingZ(in), 4832);
    ProjectSettings(3) = 6000;
    in.floor = 2;
    EXPECT_EQ(NaiCeilingZ(in), 4567);
}

TEST(InteriorSegments, MergeAtTwentyNotThirty) {
    std::vector<Seg> a{{0, 0, 500, 0, true}, {520, 10, 900, 10, true}};
    MergeRoomSegments(a);
    EXPECT_TRUE(a[0].live);
    EXPECT_FALSE(a[1].live);
    EXPECT_EQ(a[0].x2, 900);
    EXPECT_EQ(a[0].y2, 10);
    std::vector<Seg> b{{0, 0, 500, 0, true}, {530, 10, 900, 10, true}};
    MergeRoomSegments(b);
    EXPECT_TRUE(b[0].live && b[1].live);
    std::vector<Seg> c{{0, 0, 500, 0, true}, {500, 0, 500, 900, true}};  // vertical never with horizontal
    MergeRoomSegments(c);
    EXPECT_TRUE(c[0].live && c[1].live);
    std::vector<Seg> d{{0, 0, 0, 500, true}, {29, 510, 29, 900, true}};
    MergeRoomSegments(d);
    EXPECT_FALSE(d[1].live);
    EXPECT_EQ(d[0].y2, 900);
}

// A window placed on a wall that runs through it, sharing one of the wall's
// ends, as hand entry leaves it: the merged rows still cover the whole wall,
// whichever way each is drawn and whichever is listed first. The merge moved
// the wall's end to the window's far end, and the wall face ended where the
// window starts; a piece that continues the line still lengthens it.
TEST(InteriorSegments, WallWholeOverAWindowSharingItsEnd) {
    struct Case {
        const char* name;
        std::vector<Seg> rows;
        int16_t from, to;  // the x the live rows must cover along y = 0
    };
    const Case cases[] = {
        {"with the wall, at its end", {{0, 0, 2880, 0, true}, {1440, 0, 2880, 0, true}}, 0, 2880},
        {"against the wall, at its end", {{2880, 0, 0, 0, true}, {1440, 0, 2880, 0, true}}, 0, 2880},
        {"with the wall, at its start", {{0, 0, 2880, 0, true}, {0, 0, 1440, 0, true}}, 0, 2880},
        {"against the wall, at its start", {{0, 0, 2880, 0, true}, {1440, 0, 0, 0, true}}, 0, 2880},
        {"window listed first", {{1440, 0, 0, 0, true}, {0, 0, 2880, 0, true}}, 0, 2880},
        {"continuing pieces", {{0, 0, 1440, 0, true}, {1440, 0, 2880, 0, true}, {0, 0, -960, 0, true}}, -960, 2880},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        MergeRoomSegments(c.rows);
        std::vector<std::pair<int, int>> spans;
        for (const Seg& s : c.rows)
            if (s.live) spans.push_back(std::minmax<int>(s.x1, s.x2));
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0], (std::pair<int, int>(c.from, c.to)));
    }
}

TEST(InteriorFeatures, TreadsAndBattens) {
    int16_t level0[9] = {0, 5000, 14240, -15800, -14240, -15800, -14480, -15000, -14480};
    int16_t level1[9] = {0, 5000, 14000, -15800, -14000, -15800, -14240, -15000, 14240};
    int16_t down1[9] = {0, 5000, -14000, -15800, -14000, -15800, -14240, -15000, 14240};
    EXPECT_EQ(TreadZ(level0), 6150);
    EXPECT_EQ(TreadZ(level1), 6054);
    EXPECT_EQ(TreadZ(down1), 6246);
    const auto lines = BattenLines(1000, 2000, 2440, 3920, 37);  // 1440 x 1920: along y
    ASSERT_EQ(lines.size(), 10u);
    const double step = 1444 / 6.0;  // 240.67
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(lines[2 * k - 2][0], std::lround(std::nearbyint(1000 - 37 + k * step - 10))) << k;
        EXPECT_EQ(lines[2 * k - 1][0], std::lround(std::nearbyint(1000 - 37 + k * step + 10))) << k;
        EXPECT_EQ(lines[2 * k - 2][1], 2000);
        EXPECT_EQ(lines[2 * k - 2][3], 3920);
    }
    EXPECT_TRUE(BattenLines(0, 0, 2000, 355, 37).empty());
}

TEST_F(InteriorModel, HandlersStepVectorAndColumns) {
    NaiWork m;
    m.view[1] = 1300, m.view[2] = 3600, m.view[3] = 5325, m.view[4] = 2000, m.view[5] = 2600, m.view[7] = 30;
    in_ = Input();
    NaiBuilder b(m, in_, nullptr);
    platform::Canvas c;
    ASSERT_TRUE(b.Build(c));
    // The column on the outer corner stands on a plain wall's end: nothing.
    const int before = m.edgeNext, faces = m.faceNext;
    b.ModelElement(12, 1000, 2000, 1000, 2000);
    EXPECT_EQ(m.edgeNext, before);
    EXPECT_EQ(m.faceNext, faces);
    EXPECT_EQ(b.sx, 37);
    EXPECT_EQ(b.sy, 37);
    // The free column: 12 edges in view and 2 crossed faces.
    b.ModelElement(10, 2000, 2600, 2000, 2600);
    EXPECT_EQ(m.edgeNext - before, 12);
    EXPECT_EQ(m.faceNext - faces, 2);
    // A wall at 45 degrees: step vector (26, 26).
    b.ModelElement(1, 1000, 1000, 1960, 1960);
    EXPECT_EQ(b.sx, 26);
    EXPECT_EQ(b.sy, 26);
}

TEST_F(InteriorModel, WallEndEdgesOfObliqueWalls) {
    // Two oblique walls meeting end to end, slopes 1.00 and 1.04 / 1.06.
    for (auto [y2, edges] : {std::pair{3040, 1}, std::pair{3060, 2}}) {
        pers_test::LoadTestHouse(kHouse);
        int e = PlanElementNext(1, 1);
        const int16_t w[2][4] = {{1200, 2200, 2200, 3200}, {2200, 3200, 3200, static_cast<int16_t>(3200 + (y2 - 3000) * 10 / 10 + 1000)}};
        for (const auto& ww : w) {
            for (int k = 0; k < 4; ++k) PlanElementTable(k + 1, 1, e) = ww[k];
            PlanElementTable(5, 1, e) = 1;
            ++e;
        }
        PlanElementNext(1, 1) = static_cast<int16_t>(e);
        NaiWork m;
        m.view[1] = 1700, m.view[2] = 4500, m.view[3] = 5325, m.view[4] = 1700, m.view[5] = 2000, m.view[7] = 30;
        in_ = Input();
        NaiBuilder b(m, in_, nullptr);
        b.Setup();
        b.ceilingZ = 4832;
        b.room.walls = {{e - 2, 0, 0, 0, 0}, {e - 1, 0, 0, 0, 0}};
        const int before = m.edgeNext;
        b.WallEndEdges(e - 2, 1200, 2200, 2200, 3200);
        EXPECT_EQ(m.edgeNext - before, edges) << "slope " << (y2 - 3000 + 1000) / 1000.0;
    }
}

// Openings entered on a wall that runs on through them: a jamb on the wall's
// line is no wall end and gets no floor-to-ceiling line; an end that meets
// another element's end is still decided by that element (a cross wall at a
// jamb keeps its line there).
TEST_F(InteriorModel, WallEndEdgesOfOpeningsOnAWallRunningThroughThem) {
    struct Case {
        const char* what;
        std::vector<std::array<int16_t, 5>> others;  // x1 y1 x2 y2 kind, in slot order before the opening
        std::array<int16_t, 4> opening;
        std::vector<std::array<int16_t, 2>> lines;  // plan points of the full-height lines wanted
    };
    const Case cases[] = {
        {"window in the middle", {{1000, 2600, 2400, 2600, 1}}, {1400, 2600, 1900, 2600}, {}},
        {"door from the wall's end", {{1000, 2600, 2400, 2600, 1}}, {1000, 2600, 1500, 2600}, {}},
        {"jamb at a cross wall",
         {{1000, 2600, 2400, 2600, 1}, {1900, 2600, 1900, 2000, 1}},
         {1400, 2600, 1900, 2600},
         {{1900, 2600}}},
        {"window in an oblique wall", {{1000, 2000, 2400, 3400, 1}}, {1300, 2300, 1800, 2800}, {}},
        {"window in a wall of another slope", {{1000, 2000, 2400, 3200, 1}}, {1300, 2300, 1800, 2800},
         {{1300, 2300}, {1800, 2800}}},
        {"opening standing alone", {}, {1400, 2600, 1900, 2600}, {{1400, 2600}, {1900, 2600}}},
    };
    for (const Case& c : cases) {
        pers_test::LoadTestHouse(kHouse);
        int e = PlanElementNext(1, 1);
        std::vector<RoomWall> walls;
        auto add = [&](const std::array<int16_t, 4>& p, int16_t kind) {
            for (int k = 0; k < 4; ++k) PlanElementTable(k + 1, 1, e) = p[k];
            PlanElementTable(5, 1, e) = kind;
            walls.push_back({e, p[0], p[1], p[2], p[3]});
            return e++;
        };
        for (const auto& o : c.others) add({o[0], o[1], o[2], o[3]}, o[4]);
        const int opening = add(c.opening, 6);
        PlanElementTable(7, 1, opening) = 1200;
        PlanElementNext(1, 1) = static_cast<int16_t>(e);
        NaiWork m;
        m.view[1] = 1700, m.view[2] = 4500, m.view[3] = 5325, m.view[4] = 1700, m.view[5] = 2000, m.view[7] = 30;
        in_ = Input();
        NaiBuilder b(m, in_, nullptr);
        b.Setup();
        b.ceilingZ = 4832;
        b.room.walls = walls;
        b.WallEndEdges(opening, c.opening[0], c.opening[1], c.opening[2], c.opening[3]);
        std::vector<std::array<int16_t, 2>> got;
        for (int i = 0; i < m.edgeNext - 1; ++i) {
            int16_t x = 0, y = 0;
            for (const auto& p : {std::array<int16_t, 2>{c.opening[0], c.opening[1]}, std::array<int16_t, 2>{c.opening[2], c.opening[3]}}) {
                NaiTurn(b.v, p[0], p[1], x, y);
                if (m.edges[i][0] == x && m.edges[i][1] == y) got.push_back(p);
            }
        }
        EXPECT_EQ(got, c.lines) << c.what;
        EXPECT_EQ(m.edgeNext - 1, static_cast<int>(c.lines.size())) << c.what;
    }
}

TEST_F(InteriorModel, BuildAndHandOver) {
    bool found = false;
    NaiWork m = Build(1300, 3600, 2000, 2600, &found);
    ASSERT_TRUE(found);
    EXPECT_GT(m.edgeNext, 20);
    EXPECT_GT(m.faceNext, 3);
    // The near points are written into cells 13-16.
    EXPECT_TRUE(m.view[13] != 0 || m.view[14] != 0);
    // Every edge lies in front of the eye in the eye frame.
    for (int i = 0; i < m.edgeNext - 1; ++i) {
        EXPECT_GT(m.edges[i][1], 3600) << i;
        EXPECT_GT(m.edges[i][4], 3600) << i;
        EXPECT_LE(m.edges[i][0], m.edges[i][3]);
    }
    // Battens of the "和室" are there: lines at the ceiling running along y in plan.
    platform::Canvas canvas(1296, 864);
    canvas.Scale(-328, -129, 968, 735);
    NaiDraw(m, 30, 5325, &canvas);
    int black = 0;
    for (int y = 0; y < canvas.HeightPx(); ++y)
        for (int x = 0; x < canvas.WidthPx(); ++x) black += (canvas.image().pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(black, 500);

    // An eye on a wall finds nothing: the counts stay 1 and the projection is empty.
    m.screen.assign(5, Edge{1, 1, 1, 1, 1, 1, 1});
    NaiBuilder b(m, in_, nullptr);
    m.view[1] = 1000, m.view[2] = 3000, m.view[4] = 3000, m.view[5] = 3000;
    platform::Canvas c;
    EXPECT_FALSE(b.Build(c));
    EXPECT_EQ(m.edgeNext, 1);
    EXPECT_EQ(m.faceNext, 1);
    EXPECT_TRUE(m.screen.empty());
}

TEST(InteriorDraw, EdgesAtTheEyeDepthAreSkipped) {
    NaiWork m;
    m.view[1] = 1000, m.view[2] = 1000;
    m.view[13] = 400, m.view[14] = 2000, m.view[15] = 1600, m.view[16] = 2000;
    m.edges = {Edge{900, 2600, 6150, 1100, 2600, 6150, 1}, Edge{900, 1000, 6150, 1100, 2600, 6150, 1},
               Edge{0, 0, 0, 0, 0, 0, 0}};
    m.edgeNext = 4;
    platform::Canvas c(1296, 864);
    c.Scale(-328, -129, 968, 735);
    c.startRecording();
    NaiDraw(m, 25, 5325, &c);
    EXPECT_EQ(m.screen[0], (Edge{900, 1000, 6150, 1100, 1000, 6150, 1}));  // on the picture plane
    EXPECT_EQ(m.screen[1][6], 0);  // not projected, not drawn
    EXPECT_EQ(m.screen[2][6], 0);
    int lines = 0;
    for (const auto& call : c.calls()) lines += call.op == QStringLiteral("Line");
    EXPECT_EQ(lines, 1);
    // An empty model leaves the canvas alone.
    NaiWork none;
    none.edgeNext = 1;
    NaiDraw(none, 25, 5325, &c);
    EXPECT_TRUE(none.screen.empty());
}

// Upright edges in front of the eye running down to the floor, past the
// picture's bottom: each is drawn to the picture's frame (ten canvas units
// out), its top end where it always projected, without an overflow error,
// at the default and the highest zoom; what lies wholly outside the picture
// is left out. One a quarter module in front of the
// eye lies nearer than the screen's 16-bit depth holds at the highest zoom:
// it is left out there, still without an error.
TEST(InteriorDraw, EdgesThatLandPastThePictureAreDrawnToItsFrame) {
    for (int zoom : {30, 60}) {
        NaiWork m;
        m.view[1] = 1000, m.view[2] = 1000;
        m.view[13] = 0, m.view[14] = 4000, m.view[15] = 2000, m.view[16] = 4000;
        m.edges = {Edge{1100, 1320, 4900, 1100, 1320, 6150, 1}, Edge{900, 3000, 6150, 1100, 3000, 6150, 1},
                   Edge{1100, 1240, 4900, 1100, 1240, 6150, 1}};
        m.edgeNext = 4;
        int errors = 0;
        base::SetReporter([&errors](int) {
            ++errors;
            return base::TrapAnswer::Leave;
        });
        NaiDraw(m, zoom, 5050, nullptr);
        base::SetReporter({});
        EXPECT_EQ(errors, 0) << zoom;
        ASSERT_NE(m.screen[0][6], 0) << zoom;
        // A floor line farther off stands in the picture at the default
        // zoom and wholly below it at the highest: left out there.
        EXPECT_EQ(m.screen[1][6] != 0, zoom == 30) << zoom;
        EXPECT_EQ(m.screen[2][6] != 0, zoom == 30) << zoom;
        for (int i : {0, 2}) {
            if (m.screen[i][6] == 0) continue;
            Edge top = m.edges[i];
            const double p = NaiPicPlane(1000, 1000, 0, 4000, 2000, 4000, zoom);
            ASSERT_TRUE(NaiProject(p, 1000, 1000, 5050, top[0], top[1], top[2]));
            EXPECT_EQ(m.screen[i][0], top[0]) << zoom;
            EXPECT_EQ(m.screen[i][2], top[2]) << zoom;
            EXPECT_NEAR(NaiCanvasY(m.screen[i][5]), PictureLimits.bottom + 10, 1) << zoom << " cut at the frame";
        }
    }
}

// ---- Openings ----

class InteriorOpenings : public InteriorModel {
protected:
    // Adds an opening (fields 5-8) across the view and models it alone.
    NaiWork Model(int kind, int f6, int f7, int f8, const shared::symlib::SymbolLibrary* lib = nullptr) {
        return Elements(Add({{1200, 2600, 1900, 2600, kind, f6, f7, f8}}), lib);
    }
    // Adds elements (fields 1-8) to the house; their numbers.
    std::vector<int> Add(const std::vector<std::vector<int>>& rows) {
        pers_test::LoadTestHouse(kHouse);
        std::vector<int> ids;
        for (const auto& f : rows) {
            const int e = PlanElementNext(1, 1);
            for (int k = 0; k < static_cast<int>(f.size()); ++k) PlanElementTable(k + 1, 1, e) = static_cast<int16_t>(f[k]);
            PlanElementNext(1, 1) = static_cast<int16_t>(e + 1);
            ids.push_back(e);
        }
        return ids;
    }
    // Models the given elements one by one, as the room pass does.
    NaiWork Elements(const std::vector<int>& ids, const shared::symlib::SymbolLibrary* lib) {
        NaiWork m;
        m.view[1] = 1300, m.view[2] = 3600, m.view[3] = 5325, m.view[4] = 2000, m.view[5] = 2600, m.view[7] = 30;
        in_ = Input();
        in_.fittings = lib;
        NaiBuilder b(m, in_, nullptr);
        b.Setup();
        ceiling_ = b.ceilingZ;
        for (int e : ids)
            b.ModelElement(e, PlanElementTable(1, 1, e), PlanElementTable(2, 1, e), PlanElementTable(3, 1, e),
                           PlanElementTable(4, 1, e));
        return m;
    }
    // The heights of the level edges, each with its count.
    static std::map<int, int> Levels(const NaiWork& m) {
        std::map<int, int> r;
        for (int i = 0; i < m.edgeNext - 1; ++i)
            if (m.edges[i][2] == m.edges[i][5] && !(m.edges[i][0] == m.edges[i][3] && m.edges[i][1] == m.edges[i][4]))
                ++r[m.edges[i][2]];
        return r;
    }
    int ceiling_ = 0;
};

TEST_F(InteriorOpenings, HeightsDefaultsAndWallLinesPastTheOpening) {
    int16_t head = 0, foot = 0;
    NaiBuilder::OpeningHeights(1787, 1818, 1820, head, foot);
    EXPECT_EQ(head, 5175);
    EXPECT_EQ(foot, 6118);
    struct Case {
        int kind, f7, floorPieces;  // 2 pieces beside a door, 1 line under a window
    };
    const Case cases[] = {{4, 0, 2}, {6, 1200, 1}, {6, 1750, 1}, {4, 1751, 2}, {5, 2000, 1}};
    for (const Case& c : cases) {
        const NaiWork m = Model(c.kind, 0, c.f7, c.f7 == 0 ? 0 : 1818);
        const auto lv = Levels(m);
        EXPECT_EQ(lv.count(6150) ? lv.at(6150) : 0, c.floorPieces) << c.kind << " " << c.f7;
        EXPECT_EQ(lv.count(6130) ? lv.at(6130) : 0, c.floorPieces) << c.kind << " " << c.f7;
        EXPECT_EQ(lv.at(ceiling_), 1);
        EXPECT_EQ(lv.at(ceiling_ + 10), 1);
    }
    // The default door's frame at 5175 and 6118.
    const auto lv = Levels(Model(4, 0, 0, 0));
    EXPECT_GE(lv.at(5175), 1);
    EXPECT_GE(lv.at(6118), 1);
}

// Type 44 marks both the side piece that the registered entrance fitting
// beside it takes in and the entrance door standing on the lowered entrance
// floor. The side piece adds nothing by itself; the door, with no such
// fitting beside it, is the same model as the same door with an ordinary
// code (a one-leaf door, two leaves, a sliding door). It used to be left out
// of the room, a bare hole in the entrance wall.
TEST_F(InteriorOpenings, EntranceDoorOfType44IsBuiltByItsKindUnlessARegisteredFittingTakesItIn) {
    const auto flat = [](const NaiWork& m) {
        std::vector<int> out;
        for (int i = 0; i < m.edgeNext - 1; ++i) out.insert(out.end(), m.edges[i].begin(), m.edges[i].end());
        out.push_back(-1);
        for (int i = 0; i < m.faceNext - 1; ++i)
            for (const auto& v : m.faces[i].v) out.insert(out.end(), v, v + 3);
        return out;
    };
    const struct {
        int kind, code44, plain;
    } kinds[] = {{4, 1044, 1003}, {4, 21044, 20003}, {2, 44, 3}};
    // The piece 1200..1600 on the line y 2600; the entrance door of shape 81
    // after it `gap` away (none: alone). A fitting of shape 81 takes in a
    // piece up to 39 away; registered fittings (fields 7 and 8 negative) and
    // doors of other shapes take in nothing.
    const struct {
        const char* what;
        int gap, doorCode, doorF7, doorF8;
        bool takenIn;
    } beside[] = {{"alone", -1, 0, 0, 0, false},
                  {"touching an entrance door", 0, 81, 2000, 2000, true},
                  {"39 from an entrance door", 39, 81, 2000, 2000, true},
                  {"40 from an entrance door", 40, 81, 2000, 2000, false},
                  {"beside a door of shape 3", 0, 3, 2000, 2000, false},
                  {"beside a registered entrance fitting", 0, 81, -2000, -2000, false}};
    for (const auto& k : kinds) {
        for (const auto& b : beside) {
            SCOPED_TRACE(::testing::Message() << "code " << k.code44 << ", " << b.what);
            NaiWork built[2];
            for (int i : {0, 1}) {
                std::vector<std::vector<int>> rows = {{1200, 2600, 1600, 2600, k.kind, i == 0 ? k.code44 : k.plain, 2000, 2000}};
                if (b.gap >= 0) rows.push_back({1600 + b.gap, 2600, 1900, 2600, 4, b.doorCode, b.doorF7, b.doorF8});
                built[i] = Elements({Add(rows)[0]}, nullptr);  // the piece alone is modelled
            }
            EXPECT_GT(built[1].edgeNext, 9);
            if (b.takenIn) {
                EXPECT_EQ(built[0].edgeNext, 1);
                EXPECT_EQ(built[0].faceNext, 1);
            } else {
                EXPECT_EQ(flat(built[0]), flat(built[1]));
            }
        }
    }
}

TEST_F(InteriorOpenings, ShutterSlatsAndGlazedDoorRows) {
    // 1706 mm is 900 units: 14 slats, the last at the head + 860.
    {
        const auto lv = Levels(Model(7, 0, 1706, 1818));
        int slats = 0;
        for (int k = 1; k <= 20; ++k) slats += lv.count(5175 + 20 + 60 * k) ? 1 : 0;
        EXPECT_EQ(slats, 14);
    }
    // Leaves 1000, 400 and 300 units high inside: 8, 4 and 2 rows of panes.
    for (auto [mm, rows] : std::vector<std::pair<int, int>>{{1972, 8}, {834, 4}, {645, 2}}) {
        const NaiWork m = Model(4, 20000, mm, 2200);
        int16_t head = 0, foot = 0;
        NaiBuilder::OpeningHeights(mm, 2200, 1820, head, foot);
        std::set<int> z;
        for (const auto& [h, n] : Levels(m))
            if (h > head + 20 && h < foot - 20) z.insert(h);
        EXPECT_EQ(static_cast<int>(z.size()), 2 * rows) << mm;
    }
}

TEST_F(InteriorOpenings, SlidingDoorWithOptionDigitAloneGetsItsFaceOnly) {
    const NaiWork m = Model(2, 10000, 1787, 1818);
    EXPECT_EQ(m.faceNext, 2);
    const auto lv = Levels(m);
    EXPECT_EQ(lv.count(ceiling_), 0u);  // no wall lines
    EXPECT_EQ(lv.count(6150), 0u);
}

class InteriorFittingLibrary : public InteriorOpenings {};

TEST_F(InteriorFittingLibrary, RegisteredShapeThreeReadsRecords22To26) {
    // Shape 3: its box in record 22, a diagonal in record 26; the library
    // holds exactly the records up to 26.
    QByteArray bytes(256 * 26, '\0');
    auto put = [&](int record, int slot, std::array<int16_t, 4> v) {
        for (int k = 0; k < 4; ++k) {
            const int at = (record - 1) * 256 + (slot - 1) * 8 + 2 * k;
            bytes[at] = static_cast<char>(v[k] & 0xFF);
            bytes[at + 1] = static_cast<char>((v[k] >> 8) & 0xFF);
        }
    };
    put(22, 1, {0, 0, 200, 400});
    put(26, 1, {0, 0, 200, 400});
    const auto lib = shared::symlib::SymbolLibrary::FromBytes(shared::symlib::Lib::Fittings, bytes);
    int16_t head = 0, foot = 0;
    NaiBuilder::OpeningHeights(1100, 2000, 1820, head, foot);
    const NaiWork m = Model(6, 3, -1100, -2000, &lib);
    int diagonal = 0;
    for (int i = 0; i < m.edgeNext - 1; ++i)
        diagonal += (m.edges[i][2] == head && m.edges[i][5] == foot) || (m.edges[i][2] == foot && m.edges[i][5] == head);
    EXPECT_EQ(diagonal, 1);
    // No fixed-window frame for a registered shape.
    EXPECT_EQ(Levels(m).count(head), 0u);
}

// With the shipped library, a fitting whose number it names but holds no
// lines for (interior fittings 5 and 7, entrance door 85, back door 99) is
// built by its kind, as the same opening with an ordinary code; it used to
// leave the opening with its wall lines only. An entrance door without a
// drawing is built over the side pieces it takes in, as its drawing would
// have been. Fitting 1 keeps its drawing.
TEST_F(InteriorFittingLibrary, FittingWithoutALibraryDrawingIsBuiltByItsKind) {
    const auto lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
    const auto flat = [](const NaiWork& m) {
        std::vector<int> out;
        for (int i = 0; i < m.edgeNext - 1; ++i) out.insert(out.end(), m.edges[i].begin(), m.edges[i].end());
        out.push_back(-1);
        for (int i = 0; i < m.faceNext - 1; ++i)
            for (const auto& v : m.faces[i].v) out.insert(out.end(), v, v + 3);
        return out;
    };
    const struct {
        int kind, code, height, plainCode, plainHeight;
    } cases[] = {
        {4, 5, -1700, 0, 1700},         // one leaf
        {4, 20005, -1700, 20000, 1700},  // two leaves
        {5, 7, -1700, 0, 1700},         // a single sliding door
        {2, 3005, -1700, 3000, 1700},   // three panels
        {4, 85, 2000, 3, 2000},         // an entrance door of number 85
        {2, 2099, 1800, 2003, 1800},    // a back door of number 99
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code << " height " << c.height);
        const NaiWork plain = Model(c.kind, c.plainCode, c.plainHeight, c.plainHeight > 0 ? 2000 : -2000, &lib);
        const NaiWork m = Model(c.kind, c.code, c.height, c.height > 0 ? 2000 : -2000, &lib);
        const NaiWork walls = Model(1, 0, 0, 0, &lib);
        EXPECT_GT(plain.edgeNext, walls.edgeNext + 4);
        EXPECT_EQ(flat(m), flat(plain));
    }
    // Door 85 between two type-44 parts: one door of its kind from 1200 to
    // 1900, as an ordinary door there; the parts build nothing themselves.
    const NaiWork joined = Elements(Add({{1200, 2600, 1400, 2600, 4, 44, 2000, 2000},
                                         {1400, 2600, 1700, 2600, 4, 85, 2000, 2000},
                                         {1700, 2600, 1900, 2600, 4, 44, 2000, 2000}}),
                                    &lib);
    const NaiWork wide = Model(4, 3, 2000, 2000, &lib);
    EXPECT_EQ(flat(joined), flat(wide));
    // Fitting 1 is drawn: not the door's frames.
    EXPECT_NE(flat(Model(4, 1, -1700, -2000, &lib)), flat(Model(4, 1, 1700, 2000, &lib)));
}

// ---- Bay windows and registered shapes over partners ----

class InteriorBay : public InteriorOpenings {
protected:
    // Runs the bay-window pass over the given elements alone.
    NaiWork Bay(const std::vector<int>& ids) {
        NaiWork m;
        m.view[1] = 1300, m.view[2] = 3600, m.view[3] = 5325, m.view[4] = 2000, m.view[5] = 2600, m.view[7] = 30;
        in_ = Input();
        NaiBuilder b(m, in_, nullptr);
        b.Setup();
        ceiling_ = b.ceilingZ;
        b.bayElements = ids;
        b.BayWindowPass();
        return m;
    }
    static std::vector<Edge> Live(const NaiWork& m) { return {m.edges.begin(), m.edges.begin() + (m.edgeNext - 1)}; }
};

TEST(InteriorBayWall, NormalStep) {
    struct Case {
        int dx, dy, nx, ny;
    };
    for (const Case& c : {Case{960, 0, 0, -37}, Case{-960, 0, 0, -37}, Case{0, 960, -37, 0}, Case{100, 100, 26, -26},
                          Case{100, -100, 26, 26}, Case{-100, 100, 26, 26}}) {
        int16_t nx = 0, ny = 0;
        NormalStep(c.dx, c.dy, 37, nx, ny);
        EXPECT_EQ(nx, c.nx) << c.dx << " " << c.dy;
        EXPECT_EQ(ny, c.ny) << c.dx << " " << c.dy;
    }
}

TEST_F(InteriorBay, HeightsTakenAlongTouchingElementsForTheViewOnly) {
    int16_t head = 0, foot = 0;
    NaiBuilder::OpeningHeights(400, 2000, 1820, head, foot);
    struct Case {
        const char* what;
        std::vector<std::vector<int>> rows;
        int edges;
        int completed;
    };
    const Case cases[] = {
        {"own heights", {{1200, 2600, 1500, 2600, 301, 0, 400, 2000}}, 4, 0},
        {"no donor", {{1200, 2600, 1500, 2600, 301, 0, 400, 0}}, 0, 0},
        {"touching at 39", {{1200, 2600, 1500, 2600, 301}, {1539, 2600, 1900, 2600, 301, 0, 400, 2000}}, 8, 1},
        {"apart by 40", {{1200, 2600, 1500, 2600, 301}, {1540, 2600, 1900, 2600, 301, 0, 400, 2000}}, 4, 0},
        // A chain: the first reaches the donor through a link without heights;
        // a neighbour with one height does not end the search.
        {"chain",
         {{1200, 2600, 1400, 2600, 301}, {1400, 2600, 1600, 2600, 301, 0, 400, 0},
          {1600, 2600, 1900, 2600, 301, 0, 400, 2000}},
         12, 2},
        {"column", {{1500, 2600, 1500, 2600, 303, 0, 400, 2000}}, 1, 0},
    };
    for (const Case& c : cases) {
        const std::vector<int> ids = Add(c.rows);
        const NaiWork m = Bay(ids);
        EXPECT_EQ(m.edgeNext - 1, c.edges) << c.what;
        EXPECT_EQ(static_cast<int>(m.completed.size()), c.completed) << c.what;
        for (const auto& h : m.completed) {
            EXPECT_EQ(h.field7, 400) << c.what;
            EXPECT_EQ(h.field8, 2000) << c.what;
            // The plan keeps what was entered.
            EXPECT_EQ(PlanElementTable(8, 1, h.element), 0) << c.what;
        }
        // The outline 30 above the head and 50 below the foot.
        if (c.edges >= 4) {
            const auto lv = Levels(m);
            EXPECT_GE(lv.count(head - 30), 1u) << c.what;
            EXPECT_GE(lv.count(foot + 50), 1u) << c.what;
        }
    }
}

TEST_F(InteriorBay, OutlineThenTheKindsHandler) {
    int16_t head = 0, foot = 0;
    NaiBuilder::OpeningHeights(1100, 2000, 1820, head, foot);
    // A window of the bay: its outline and its frame, no wall lines.
    {
        const NaiWork m = Bay(Add({{1200, 2600, 1900, 2600, 306, 0, 1100, 2000}}));
        const auto lv = Levels(m);
        EXPECT_EQ(lv.at(head - 30), 1);
        EXPECT_EQ(lv.at(foot + 50), 1);
        EXPECT_GE(lv.at(head), 1);  // the fixed window's frame
        EXPECT_EQ(lv.count(ceiling_), 0u);
        EXPECT_EQ(lv.count(6150), 0u);
        EXPECT_EQ(lv.count(6130), 0u);
        EXPECT_EQ(m.faceNext, 1);
    }
    // A bay-window wall within the bay: its two outline lines and the four
    // lines of a plain wall.
    {
        const NaiWork m = Bay(Add({{1200, 2600, 1900, 2600, 318, 0, 1100, 2000}}));
        EXPECT_EQ(m.edgeNext - 1, 6);
        const auto lv = Levels(m);
        for (int z : {head - 30, foot + 50, ceiling_, ceiling_ + 10, 6150, 6130}) EXPECT_EQ(lv.at(z), 1) << z;
    }
    // The wall below a bay window: a block 528 high, 12 edges and one face.
    {
        const std::vector<int> ids = Add({{1200, 2600, 1900, 2600, 18, 0, 1100, 2000}});
        const NaiWork m = Elements(ids, nullptr);
        EXPECT_EQ(m.edgeNext - 1, 12);
        EXPECT_EQ(m.faceNext - 1, 1);
        const auto lv = Levels(m);
        EXPECT_EQ(lv.at(6150), 4);
        EXPECT_EQ(lv.at(6150 - 528), 4);
        EXPECT_EQ(m.faces[0].v[0][2], 6150 - 528);
        EXPECT_EQ(m.faces[0].v[2][2], 6150);
    }
}

TEST_F(InteriorBay, PartnerShapeSpansThePartsOfShape44) {
    // Shape 80: its box and a line from the box's left top to its right bottom.
    QByteArray bytes(256 * ((80 - 1) * 5 + 16), '\0');
    auto put = [&](int record, int slot, std::array<int16_t, 4> v) {
        for (int k = 0; k < 4; ++k) {
            const int at = (record - 1) * 256 + (slot - 1) * 8 + 2 * k;
            bytes[at] = static_cast<char>(v[k] & 0xFF);
            bytes[at + 1] = static_cast<char>((v[k] >> 8) & 0xFF);
        }
    };
    const int first = (80 - 1) * 5 + 12;
    put(first, 1, {0, 0, 200, 400});
    put(first, 2, {0, 0, 200, 400});
    const auto lib = shared::symlib::SymbolLibrary::FromBytes(shared::symlib::Lib::Fittings, bytes);
    int16_t head = 0, foot = 0;
    NaiBuilder::OpeningHeights(2000, 2000, 1820, head, foot);
    auto diagonal = [&](const NaiWork& m) {
        for (const Edge& e : Live(m))
            if ((e[2] == head && e[5] == foot) || (e[2] == foot && e[5] == head)) return e;
        return Edge{};
    };
    // The door alone over the whole width.
    const NaiWork wide = Elements(Add({{1200, 2600, 1900, 2600, 4, 80, 2000, 2000}}), &lib);
    const Edge whole = diagonal(wide);
    ASSERT_EQ(whole[6], 1);
    struct Case {
        const char* what;
        int gap, partnerCode;
        bool spans, mirrored;
    };
    for (const Case& c : {Case{"touching", 0, 44, true, false}, Case{"39 apart", 39, 44, true, false},
                          Case{"40 apart", 40, 44, false, false}, Case{"mirrored", 0, 144, true, true}}) {
        // Partners on both sides of the door 1400-1700.
        const std::vector<int> ids = Add({{1200, 2600, 1400 - c.gap, 2600, 4, c.partnerCode, 2000, 2000},
                                          {1400, 2600, 1700, 2600, 4, 80, 2000, 2000},
                                          {1700 + c.gap, 2600, 1900, 2600, 4, c.partnerCode, 2000, 2000}});
        const NaiWork m = Elements(ids, &lib);
        const Edge d = diagonal(m);
        ASSERT_EQ(d[6], 1) << c.what;
        if (!c.spans) {
            EXPECT_NE(d, whole) << c.what;
            continue;
        }
        // The same stretch as the door alone over the whole width; the
        // wall lines run over the partners too.
        const auto lv = Levels(m), lvWide = Levels(wide);
        EXPECT_EQ(lv, lvWide) << c.what;
        if (!c.mirrored) {
            EXPECT_EQ(d, whole) << c.what;
        } else {
            // The head end now stands where the foot end stood.
            const int headX = d[2] == head ? d[0] : d[3], footX = whole[2] == foot ? whole[0] : whole[3];
            EXPECT_EQ(headX, footX) << c.what;
        }
    }
}

TEST_F(InteriorBay, DoorSquareToTheViewProjectsAsTheOracleScalesIt) {
    // A door 960 long on y = 2600, 1200 in front of the eye, seen straight on;
    // its foot stands above the skirting line.
    const std::vector<int> ids = Add({{1100, 2600, 2060, 2600, 4, 0, 1900, 2000}});
    NaiWork m;
    m.view[1] = 1580, m.view[2] = 3800, m.view[3] = 5325, m.view[4] = 1580, m.view[5] = 2600, m.view[7] = 30;
    in_ = Input();
    NaiBuilder b(m, in_, nullptr);
    b.Setup();
    b.ModelElement(ids[0], 1100, 2600, 2060, 2600);
    // The picture plane through the wall's ends as the hand-over gives them.
    int16_t h1x = 0, h1y = 0, h2x = 0, h2y = 0;
    NaiTurn(b.v, 1100, 2600, h1x, h1y);
    NaiTurn(b.v, 2060, 2600, h2x, h2y);
    m.view[13] = h1x, m.view[14] = h1y, m.view[15] = h2x, m.view[16] = h2y;
    const int zoom = 30;
    NaiDraw(m, zoom, 5325, nullptr);
    const double p = NaiPicPlane(1580, 3800, h1x, h1y, h2x, h2y, zoom);
    // The door's frame: the outermost projected lines of the fitting.
    int16_t head = 0, foot = 0;
    NaiBuilder::OpeningHeights(1900, 2000, 1820, head, foot);
    int x1 = 32767, x2 = -32768, z1 = 32767, z2 = -32768;
    for (int i = 0; i < m.edgeNext - 1; ++i) {
        const Edge& model = m.edges[i];
        const Edge& e = m.screen[i];
        if (e[6] == 0 || model[2] < head || model[5] < head || model[2] > foot || model[5] > foot) continue;
        x1 = std::min<int>({x1, e[0], e[3]}), x2 = std::max<int>({x2, e[0], e[3]});
        z1 = std::min<int>({z1, e[2], e[5]}), z2 = std::max<int>({z2, e[2], e[5]});
    }
    QProcess proc;
    proc.start(QStringLiteral("/usr/bin/python3"),
               {testing_support::SourceFile("design/interior/tests/door_oracle.py"), "1580", "3800", "5325",
                QString::number(p, 'f', 6), "1200", QString::number(1100 + 37 - 1580), QString::number(2060 - 37 - 1580),
                QString::number(head), QString::number(foot)});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    const QStringList want = QString::fromUtf8(proc.readAllStandardOutput()).trimmed().split(' ');
    ASSERT_EQ(want.size(), 4);
    EXPECT_NEAR(x1, want[0].toInt(), 1);
    EXPECT_NEAR(x2, want[1].toInt(), 1);
    EXPECT_NEAR(z1, want[2].toInt(), 1);
    EXPECT_NEAR(z2, want[3].toInt(), 1);
    // The frame is a rectangle: level lines at its top and foot, upright ones
    // at its sides.
    int level = 0, upright = 0;
    for (const Edge& e : m.screen) {
        if (e[6] == 0) continue;
        level += e[2] == e[5] && (e[2] == z1 || e[2] == z2) && std::min(e[0], e[3]) == x1 && std::max(e[0], e[3]) == x2;
        upright += e[0] == e[3] && (e[0] == x1 || e[0] == x2) && std::min(e[2], e[5]) == z1 && std::max(e[2], e[5]) == z2;
    }
    EXPECT_GE(level, 2);
    EXPECT_GE(upright, 2);
}

// ---- Furniture ----

TEST(InteriorFurniture, HeightsToModelZ) {
    for (auto [v, z] : {std::pair{240, 4998}, std::pair{0, 6150}, std::pair{70, 5814}}) EXPECT_EQ(FurnitureZ(v), z) << v;
}

class InteriorFurnitureBuild : public InteriorModel {
protected:
    // The whole build with one annotation element (fields 1-7) in the room
    // in front of the eye, and the same build without it.
    NaiWork Model(std::vector<int> f, NaiWork* bare = nullptr) {
        pers_test::LoadTestHouse(kHouse);
        if (bare) *bare = Build(1300, 3600, 2000, 2600);
        const int e = SymbolElementNext(1, 1);
        for (int k = 0; k < static_cast<int>(f.size()); ++k) SymbolElementTable(k + 1, 1, e) = static_cast<int16_t>(f[k]);
        SymbolElementNext(1, 1) = static_cast<int16_t>(e + 1);
        return Build(1300, 3600, 2000, 2600);
    }
};

TEST_F(InteriorFurnitureBuild, BoxesLinesPanelsAndTheNearFrame) {
    struct Case {
        std::vector<int> element;
        int edges, faces;  // besides the four frame edges
    };
    const Case cases[] = {
        {{1650, 2550, 1800, 2650, 14, 240, 0}, 12, 5},  // a full box
        {{1650, 2550, 1800, 2650, 14, 70, 70}, 4, 1},   // flat: top outline and face
        {{1650, 2550, 1800, 2550, 14, 240, 0}, 5, 2},   // no depth
        {{1720, 2550, 1720, 2650, 14, 240, 0}, 4, 2},   // no width: its line at the bottom too
        {{1650, 2550, 1800, 2650, 16, 240, 0}, 4, 0},   // a panel
        {{1650, 2550, 1800, 2650, 13, 70, 0}, 1, 0},    // a line of registered furniture
        {{1650, 2550, 1800, 2650, 13, 0, 0}, 0, 0},     // no heights: nothing
        {{1650, 2550, 1800, 2650, 6}, 1, 0},            // a solid plan line on the floor
        {{1650, 2550, 1800, 2650, 1}, 0, 0},            // a thin line: nothing
    };
    for (const Case& c : cases) {
        NaiWork bare;
        const NaiWork m = Model(c.element, &bare);
        EXPECT_EQ(m.edgeNext - bare.edgeNext, c.edges) << c.element[4] << " " << c.element.size();
        EXPECT_EQ(m.faceNext - bare.faceNext, c.faces) << c.element[4];
    }
    // The box's heights: its top at 4998, its foot on the floor; the frame
    // last, from the ceiling to the floor.
    NaiWork bare;
    const NaiWork m = Model({1650, 2550, 1800, 2650, 14, 240, 0}, &bare);
    std::set<int> z;
    for (int i = bare.edgeNext - 1 - 4; i < m.edgeNext - 1 - 4; ++i) z.insert(m.edges[i][2]), z.insert(m.edges[i][5]);
    EXPECT_EQ(z, (std::set<int>{4998, 6150}));
    EXPECT_EQ(m.edges[m.edgeNext - 2][5], 6150);
    // A full list keeps the last four slots for the frame.
    NaiWork full;
    full.view[1] = 1300, full.view[2] = 3600, full.view[3] = 5325, full.view[4] = 2000, full.view[5] = 2600;
    in_ = Input();
    NaiBuilder b(full, in_, nullptr);
    b.Setup();
    full.edgeNext = kEdgeCapacity - 3;
    b.AddEdge(1550, 3000, 6150, 1750, 3000, 6150);
    EXPECT_EQ(full.edgeNext, kEdgeCapacity - 3);
    b.NearFrame();
    EXPECT_EQ(full.edgeNext, kEdgeCapacity + 1);
    EXPECT_EQ(full.edges[kEdgeCapacity - 1][6], 1);
}


// ---- Eye points anywhere in a room ----

// A project as the program loads it: a projgen house, or a copy of the house
// a new user entered by clicks.
class InteriorRoomSweep : public ::testing::Test {
protected:
    void LoadGenerated(const char* description, const char* code) {
        projgen::GenerateProject(testing_support::SourceFile(QString::fromLatin1(description)), tp_.dataPath());
        Open(QString::fromLatin1(code));
    }
    void LoadNewUserHouse() {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(tp_.dataPath()));
        Open(QStringLiteral("HOUSE1"));
    }
    void Open(const QString& code) {
        design::testing::OpenProject(tp_.dataPath(), code);
        ASSERT_GT(PlanElementNext(1, 1), 2);
    }
    struct Result {
        bool found = false, onWall = false;
        NaiWork m;
        NaiClipper v;
    };
    static Result Look(int ex, int ey, int tx, int ty) {
        Result r;
        r.m.view[1] = static_cast<int16_t>(ex), r.m.view[2] = static_cast<int16_t>(ey), r.m.view[3] = 5325;
        r.m.view[4] = static_cast<int16_t>(tx), r.m.view[5] = static_cast<int16_t>(ty), r.m.view[7] = 30;
        tyo::FloorInput in = Input();
        in.module = ModuleSize;
        NaiBuilder b(r.m, in, nullptr);
        platform::Canvas c;
        r.found = b.Build(c);
        r.onWall = b.room.eyeOnWall;
        r.v = b.v;
        return r;
    }
    // The room's sides that the view meets (more than a degree inside its
    // edges) without a floor line of their own among the model's edges, the
    // near frame's four left out.
    static std::vector<int> SidesMissing(const Result& r, int x1, int y1, int x2, int y2) {
        const int corner[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        std::vector<int> missing;
        const double theta = NaiAngle(r.v.tx - r.v.ex, r.v.ty - r.v.ey);
        for (int s = 0; s < 4; ++s) {
            const auto [ax, ay] = std::pair{corner[s][0], corner[s][1]};
            const auto [bx, by] = std::pair{corner[s + 1][0], corner[s + 1][1]};
            bool seen = false;
            for (int k = 0; k <= 100 && !seen; ++k) {
                const double px = ax + (bx - ax) * k / 100.0, py = ay + (by - ay) * k / 100.0;
                double off = std::abs(NaiAngle(px - r.v.ex, py - r.v.ey) - theta);
                off = std::min(off, 2 * kPi - off);
                seen = off < 49 * kPi / 180;
            }
            if (!seen) continue;
            int16_t tax, tay, tbx, tby;
            NaiTurn(r.v, static_cast<int16_t>(ax), static_cast<int16_t>(ay), tax, tay);
            NaiTurn(r.v, static_cast<int16_t>(bx), static_cast<int16_t>(by), tbx, tby);
            const double len = std::hypot(tbx - tax, tby - tay);
            auto off = [&](int x, int y) { return std::abs((tbx - tax) * (y - tay) - (tby - tay) * (x - tax)) / len; };
            bool drawn = false;
            for (int i = 0; i < r.m.edgeNext - 1 - kFrameSlots && !drawn; ++i) {
                const Edge& e = r.m.edges[i];
                drawn = e[2] == 6150 && e[5] == 6150 && std::hypot(e[3] - e[0], e[4] - e[1]) > 5 && off(e[0], e[1]) <= 3 &&
                        off(e[3], e[4]) <= 3;
            }
            if (!drawn) missing.push_back(s + 1);
        }
        return missing;
    }
    // Every point of the 240 lattice strictly inside the room (x1, y1)-(x2,
    // y2), looking east, south, west and north: the views that do not show
    // each side they meet.
    static QStringList Sweep(int x1, int y1, int x2, int y2) {
        QStringList bad;
        for (int ex = x1 + 240; ex < x2; ex += 240)
            for (int ey = y1 + 240; ey < y2; ey += 240)
                for (auto [dx, dy] : {std::pair{2000, 0}, std::pair{0, 2000}, std::pair{-2000, 0}, std::pair{0, -2000}}) {
                    const Result r = Look(ex, ey, ex + dx, ey + dy);
                    const std::vector<int> missing = r.found ? SidesMissing(r, x1, y1, x2, y2) : std::vector<int>{0};
                    const QString view = QStringLiteral("(%1,%2)->(%3,%4)").arg(ex).arg(ey).arg(ex + dx).arg(ey + dy);
                    if (!missing.empty()) {
                        QString sides;
                        for (int s : missing) sides += QString::number(s);
                        bad << view + QStringLiteral(" sides ") + sides;
                    }
                    if (!r.found) continue;
                    // The whole view, near frame included, stands in the
                    // picture at the default zoom, the eye at either end of its slider.
                    for (int16_t eye : {int16_t(5050), int16_t(5600)}) {
                        NaiWork m = r.m;
                        NaiDraw(m, 30, eye, nullptr);
                        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
                        for (const Edge& e : m.screen)
                            for (int k = 0; k < 2 && e[6] != 0; ++k) {
                                const double X = NaiCanvasX(e[3 * k], m.view[1]), Y = NaiCanvasY(e[3 * k + 2]);
                                left = std::min(left, X), right = std::max(right, X);
                                top = std::min(top, Y), bottom = std::max(bottom, Y);
                            }
                        if (left < PictureLimits.left || right > PictureLimits.right - 1 || top < PictureLimits.top ||
                            bottom > PictureLimits.bottom - 1)
                            bad << view + QStringLiteral(" eye %1 drawn over (%2,%3)-(%4,%5)")
                                              .arg(eye).arg(left).arg(top).arg(right).arg(bottom);
                    }
                }
        return bad;
    }
    // Every point of the 240 lattice on the room's sides, corners included,
    // with the same four directions: the views that find a room.
    static QStringList SweepSides(int x1, int y1, int x2, int y2) {
        QStringList bad;
        std::vector<std::pair<int, int>> eyes;
        for (int x = x1; x <= x2; x += 240) eyes.push_back({x, y1}), eyes.push_back({x, y2});
        for (int y = y1 + 240; y < y2; y += 240) eyes.push_back({x1, y}), eyes.push_back({x2, y});
        for (auto [ex, ey] : eyes)
            for (auto [dx, dy] : {std::pair{2000, 0}, std::pair{0, 2000}, std::pair{-2000, 0}, std::pair{0, -2000}}) {
                const Result r = Look(ex, ey, ex + dx, ey + dy);
                if (r.found || !r.onWall || r.m.edgeNext != 1)
                    bad << QStringLiteral("(%1,%2)->(%3,%4)").arg(ex).arg(ey).arg(ex + dx).arg(ey + dy);
            }
        return bad;
    }
    testing_support::TempProgramFolder tp_;
};

TEST_F(InteriorRoomSweep, EveryEyeInsideTheRoomDrawsItsWalls) {
    LoadGenerated("tools/projgen/houses/box_porch.txt", "BOXPO1");
    const QStringList ldk = Sweep(0, 960, 2880, 3840);
    EXPECT_TRUE(ldk.isEmpty()) << ldk.size() << " views: " << ldk.mid(0, 12).join(u"; ").toStdString();
    // The views a user reported drawing the near frame alone, off the lattice.
    for (auto [ex, ey, tx, ty] : {std::array{1520, 3270, 1520, 3990}, std::array{910, 3250, 910, 5250}}) {
        const Result r = Look(ex, ey, tx, ty);
        ASSERT_TRUE(r.found) << ex << "," << ey;
        EXPECT_GT(r.m.edgeNext - 1, kFrameSlots + 4) << ex << "," << ey;
        EXPECT_TRUE(SidesMissing(r, 0, 960, 2880, 3840).empty()) << ex << "," << ey;
    }
    const QStringList ldkSides = SweepSides(0, 960, 2880, 3840);
    EXPECT_TRUE(ldkSides.isEmpty()) << "on the LDK's walls: " << ldkSides.join(u"; ").toStdString();
    // A ＷＣ of 0.91 x 1.82 m, written on the lattice of hand entry.
    LoadGenerated("tools/projgen/houses/wc_hall.txt", "WCHAL1");
    const int wx = projgen::HandLatticeX, wy = projgen::HandLatticeY;
    const QStringList wc = Sweep(wx + 1440, wy, wx + 1920, wy + 960);
    EXPECT_TRUE(wc.isEmpty()) << "ＷＣ: " << wc.join(u"; ").toStdString();
    const QStringList wcSides = SweepSides(wx + 1440, wy, wx + 1920, wy + 960);
    EXPECT_TRUE(wcSides.isEmpty()) << "on the walls of the ＷＣ: " << wcSides.join(u"; ").toStdString();
    LoadNewUserHouse();
    {
        const Result r = Look(2100, 3640, 2100, 5640);  // the 洋室, reported
        ASSERT_TRUE(r.found);
        EXPECT_TRUE(SidesMissing(r, 800, 1350, 2720, 4230).empty());
    }
    struct Room {
        const char* what;
        int x1, y1, x2, y2;
    };
    for (const Room& room : {Room{"洋室", 800, 1350, 2720, 4230}, Room{"玄関, 0.91 m wide", 320, 2790, 800, 4230}}) {
        const QStringList bad = Sweep(room.x1, room.y1, room.x2, room.y2);
        EXPECT_TRUE(bad.isEmpty()) << room.what << ": " << bad.size() << " views: " << bad.mid(0, 12).join(u"; ").toStdString();
        const QStringList sides = SweepSides(room.x1, room.y1, room.x2, room.y2);
        EXPECT_TRUE(sides.isEmpty()) << "on the walls of the " << room.what << ": " << sides.join(u"; ").toStdString();
    }
}

// A round column entered through plan input in the 洋室 of the new-user house
// keeps its diameter alone (field 7 = 0). Seen from the room, its body stands
// as deep as it is wide: 120 mm with module 1820 is a half size of 32 both
// ways, so its two faces cross along the diagonals of a square instead of
// lying on one line. (The view looks along -y: the turn to the view keeps the
// offsets from the column's centre, mirrored.)
TEST_F(InteriorRoomSweep, RoundColumnEnteredThroughPlanInputIsAsDeepAsWide) {
    LoadNewUserHouse();
    CurrentFloor = 1;
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const int e = design::testing::EnterRoundColumn(17, 176, 240, 120);
    base::SetReporter({});
    ASSERT_GT(e, 0);
    ASSERT_EQ(PlanElementTable(7, 1, e), 0);
    const Result r = Look(1500, 3800, 1500, 1800);
    ASSERT_TRUE(r.found);
    int16_t cx = 0, cy = 0;
    NaiTurn(r.v, 1760, 2400, cx, cy);
    std::set<std::array<int, 2>> corners;
    int faces = 0;
    for (int f = 0; f < r.m.faceNext - 1; ++f) {
        const auto& v = r.m.faces[f].v;
        bool column = true;
        for (int i = 0; i < 4; ++i) column &= std::abs(v[i][0] - cx) <= 100 && std::abs(v[i][1] - cy) <= 100;
        if (!column) continue;
        ++faces;
        EXPECT_NE(v[0][1], v[1][1]) << "a face along a diagonal";
        for (int i = 0; i < 4; ++i) corners.insert({v[i][0] - cx, v[i][1] - cy});
    }
    EXPECT_EQ(faces, 2);
    EXPECT_EQ(corners, (std::set<std::array<int, 2>>{{-32, -32}, {-32, 32}, {32, -32}, {32, 32}}));
}

// A round column standing free in the 洋室 of the new-user house, the eye
// 910 mm from it: looking across the room, with the column on the line of
// sight and beside it, its four corner lines stand whole from the ceiling to
// the floor, in front of the line along which the view's edges meet the side
// walls, and they project into the picture.
TEST_F(InteriorRoomSweep, FreeColumnNearTheEyeIsDrawn) {
    LoadNewUserHouse();
    CurrentFloor = 1;
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const int e = design::testing::EnterRoundColumn(17, 176, 240, 300);
    base::SetReporter({});
    ASSERT_GT(e, 0);
    ASSERT_EQ(PlanElementTable(7, 1, e), 0);
    struct View {
        int ex, ey, tx, ty;
    } views[] = {
        {1760, 2880, 1760, 880},   // 480 south of it, looking north
        {1760, 2880, 1260, 880},   // the same eye, the column off the line of sight
        {1280, 2400, 3280, 2400},  // 480 west of it, looking east
    };
    for (const View& w : views) {
        const std::string at = std::to_string(w.ex) + "," + std::to_string(w.ey) + " -> " + std::to_string(w.tx) +
                               "," + std::to_string(w.ty);
        Result r = Look(w.ex, w.ey, w.tx, w.ty);
        ASSERT_TRUE(r.found) << at;
        // The column's centre in the eye frame; its half size, 300 mm, is 79,
        // so its corners stand 79 x sqrt 2 from the centre in any turn.
        int16_t cx = 0, cy = 0;
        NaiTurn(r.v, 1760, 2400, cx, cy);
        int upright = 0;
        for (int i = 0; i < r.m.edgeNext - 1 - kFrameSlots; ++i) {
            const Edge& g = r.m.edges[i];
            if (g[0] == g[3] && g[1] == g[4] && std::abs(std::hypot(g[0] - cx, g[1] - cy) - 79 * std::sqrt(2.0)) <= 2 &&
                std::min(g[2], g[5]) < 5000 && std::max(g[2], g[5]) == 6150)
                ++upright;
        }
        EXPECT_EQ(upright, 4) << at;
        NaiDraw(r.m, 30, 5325, nullptr);
        int projected = 0;
        for (const Edge& g : r.m.screen) projected += g[6] != 0;
        EXPECT_GT(projected, 20) << at;
        // Built at the highest zoom with the preview drawn, and drawn with
        // the eye at its highest: the column's foot lands past the picture
        // and is drawn to its frame, without an error.
        int errors = 0;
        base::SetReporter([&errors](int) {
            ++errors;
            return base::TrapAnswer::Leave;
        });
        NaiWork m;
        m.view[1] = int16_t(w.ex), m.view[2] = int16_t(w.ey), m.view[3] = 5050;
        m.view[4] = int16_t(w.tx), m.view[5] = int16_t(w.ty), m.view[7] = 60;
        tyo::FloorInput in = Input();
        in.module = ModuleSize;
        platform::Canvas preview(1296, 864);
        preview.Scale(-328, -129, 968, 735);
        NaiBuilder b(m, in, &preview);
        platform::Canvas search;
        EXPECT_NO_THROW(EXPECT_TRUE(b.Build(search))) << at;
        EXPECT_NO_THROW(NaiDraw(m, 60, 5050, nullptr)) << at;
        base::SetReporter({});
        EXPECT_EQ(errors, 0) << at;
    }
}

// A round column 300 mm across standing free in the 洋室 of the new-user
// house, its centre half a metre (263 plan units) in front of the eye, on the
// line of sight: the near plane cuts its front away. After the hidden-line
// pass the column still stands in the picture with upright lines of its own
// on both sides of the line of sight (where the near plane cuts it and its
// far corners), and it hides the far wall behind it, at every zoom and eye
// height: its faces are cut where its edges are, not dropped or kept whole.
TEST_F(InteriorRoomSweep, FreeColumnCutByTheNearPlaneKeepsItsOutlineAfterHiddenLines) {
    LoadNewUserHouse();
    CurrentFloor = 1;
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const int e = design::testing::EnterRoundColumn(17, 176, 240, 300);
    base::SetReporter({});
    ASSERT_GT(e, 0);
    const Result r = Look(1760, 2663, 1760, 400);
    ASSERT_TRUE(r.found);
    for (int zoom : {30, 60})
        for (int16_t eye : {int16_t(5050), int16_t(5325), int16_t(5600)}) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", eye " << eye);
            NaiWork m = r.m;
            int errors = 0;
            base::SetReporter([&errors](int) {
                ++errors;
                return base::TrapAnswer::Leave;
            });
            NaiDraw(m, zoom, eye, nullptr);
            NaiHidden(m, zoom, eye, nullptr, nullptr);
            base::SetReporter({});
            EXPECT_EQ(errors, 0);
            const int ex = m.view[1];
            int left = 0, right = 0, across = 0;
            for (const Edge& g : m.screen) {
                if (g[6] == 0) continue;
                // The column's upright lines, within its width around the line of sight.
                if (g[0] == g[3] && std::abs(g[2] - g[5]) > 400 && std::abs(g[0] - ex) < 2400)
                    (g[0] < ex ? left : right) += 1;
                // A level line of the far wall running on behind the column.
                if (g[2] == g[5] && std::min(g[0], g[3]) < ex - 50 && std::max(g[0], g[3]) > ex + 50) ++across;
            }
            EXPECT_GE(left, 1);
            EXPECT_GE(right, 1);
            EXPECT_EQ(across, 0);
        }
}

// A living room (the 洋室 of the new-user house) with a round column 300 mm
// across standing free and a box 900 mm high on its floor, seen from 455 mm
// in front of either (each side of the column, and the box from the south
// and the east): the room's picture ends at its near frame, the frame's
// ceiling line above and its floor line below. The column and the box, both
// nearer than the frame, end there too, before and after the hidden lines,
// at the zooms and eye heights a user can set; with no cut the column ran
// from the picture's top to its bottom and the box below the frame.
TEST_F(InteriorRoomSweep, ColumnAndBoxNearTheEyeEndAtTheNearFrame) {
    LoadNewUserHouse();
    CurrentFloor = 1;
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    const int e = design::testing::EnterRoundColumn(17, 176, 240, 300);
    base::SetReporter({});
    ASSERT_GT(e, 0);
    // The box 1100..1400 x 3300..3600 (plan units), 900 mm high.
    const int n = SymbolElementNext(1, 1);
    const int16_t box[7] = {1100, 3300, 1400, 3600, 14, 90, 0};
    for (int k = 0; k < 7; ++k) SymbolElementTable(k + 1, 1, n) = box[k];
    SymbolElementNext(1, 1) = int16_t(n + 1);
    // 455 mm is 240 plan units; the column's half size is 79.
    struct View {
        int ex, ey, tx, ty;
    } views[] = {
        {1760, 2719, 1760, 719}, {1760, 2081, 1760, 4081}, {1441, 2400, 3441, 2400}, {2079, 2400, 79, 2400},
        {1250, 3840, 1250, 1840}, {1640, 3450, -360, 3450},
    };
    for (const View& w : views) {
        const Result r = Look(w.ex, w.ey, w.tx, w.ty);
        ASSERT_TRUE(r.found) << w.ex << "," << w.ey;
        for (int zoom : {30, 60})
            for (int16_t eye : {int16_t(5050), int16_t(5600)}) {
                SCOPED_TRACE(::testing::Message() << w.ex << "," << w.ey << " -> " << w.tx << "," << w.ty << " zoom "
                                                  << zoom << " eye " << eye);
                NaiWork m = r.m;
                NaiDraw(m, zoom, eye, nullptr);
                // The frame's ceiling and floor lines on the screen, projected
                // from its first two edges, the last four of the model.
                const NaiPictureClip clip(NaiPicPlane(m.view[1], m.view[2], m.view[13], m.view[14], m.view[15],
                                                      m.view[16], zoom),
                                          m.view[1], m.view[2], eye);
                auto screen = [&](const Edge& l) {
                    Edge s = l;
                    clip.Project({double(l[0]), double(l[1]), double(l[2])}, s[0], s[1], s[2]);
                    clip.Project({double(l[3]), double(l[4]), double(l[5])}, s[3], s[4], s[5]);
                    return s;
                };
                const Edge top = screen(m.edges[size_t(m.edgeNext - 1 - 4)]);
                const Edge bottom = screen(m.edges[size_t(m.edgeNext - 1 - 3)]);
                auto at = [](const Edge& l, double x) {
                    return l[0] == l[3] ? double(l[2]) : l[2] + (l[5] - l[2]) * (x - l[0]) / double(l[3] - l[0]);
                };
                // A line along the frame is kept within a unit of it: under a
                // canvas unit at the default zoom.
                const double tol = 10.0 * zoom / 30;
                int past = 0, column = 0;
                std::string first;
                auto check = [&](const Edge& g) {
                    if (g[6] == 0) return;
                    for (int k = 0; k < 2; ++k) {
                        const double x = g[3 * k], z = g[3 * k + 2];
                        if (z < at(top, x) - tol || z > at(bottom, x) + tol) {
                            if (!past++)
                                first = std::to_string(g[0]) + "," + std::to_string(g[2]) + " - " + std::to_string(g[3]) +
                                        "," + std::to_string(g[5]);
                        }
                    }
                };
                for (const Edge& g : m.screen) {
                    check(g);
                    column += g[6] != 0 && g[0] == g[3] && std::abs(g[0] - m.view[1]) < 2400;
                }
                EXPECT_EQ(past, 0) << "ends past the frame, the first on " << first;
                // What stands near the eye is still drawn, cut.
                if (zoom == 30) EXPECT_GT(column, 0);
                NaiHidden(m, zoom, eye, nullptr, nullptr);
                past = 0;
                for (const Edge& g : m.screen) check(g);
                EXPECT_EQ(past, 0) << "after hidden lines, the first on " << first;
            }
    }
}

// A bay window whose wall the user drew through its opening is modelled as
// on the plan where the wall stops at the opening: the room reaches into the
// bay, the bay is drawn between its heights and the wall runs only beside it.
// The sash of the bay gets its fitting (900 mm, head 1800 mm) in both houses.
TEST_F(InteriorRoomSweep, BayWindowOnAWallDrawnThroughItIsModelledAsOnASplitWall) {
    struct Model {
        std::multiset<std::array<int, 6>> edges;
        std::multiset<std::array<int, 12>> faces;
        std::set<std::array<int, 6>> handEdges;  // the hand-worked edges found
    };
    // Plan ends and z of bay-window edges, worked by hand: head z = 6150 -
    // (1800 + 30) / 1820 x 960 = 5185, foot z = 5185 + 900 / 1820 x 960 =
    // 5660; the outline runs 30 above the head and 50 below the foot.
    const std::array<int, 6> hand[] = {
        {1280, 3270, 5155, 2240, 3270, 5155},  // along the bay's wall on the main wall's line
        {1280, 3270, 5710, 2240, 3270, 5710},
        {2240, 3270, 5155, 2240, 3510, 5155},  // a side wall
        {1280, 3270, 5710, 1280, 3510, 5710},  // the other side wall
        {1280, 3510, 5710, 2240, 3510, 5710},  // the sash across the front
        {1280, 3510, 5155, 1280, 3510, 5710},  // a front corner
    };
    auto build = [&](const char* file, const char* code) {
        LoadGenerated(file, code);
        int sash = 0;
        for (int n = 1; n < PlanElementNext(1, 1); ++n)
            if (PlanElementTable(5, 1, n) == 302) sash = n;
        EXPECT_GT(sash, 0) << code;
        PlanElementTable(7, 1, sash) = 900, PlanElementTable(8, 1, sash) = 1800;
        const Result r = Look(1760, 1800, 1760, 3800);
        EXPECT_TRUE(r.found) << code;
        Model out;
        for (int i = 0; i < r.m.edgeNext - 1; ++i) {
            const Edge& e = r.m.edges[i];
            out.edges.insert({e[0], e[1], e[2], e[3], e[4], e[5]});
        }
        for (int f = 0; f < r.m.faceNext - 1; ++f) {
            std::array<int, 12> v{};
            for (int k = 0; k < 12; ++k) v[k] = r.m.faces[f].v[k / 3][k % 3];
            out.faces.insert(v);
        }
        for (const auto& h : hand) {
            int16_t ax, ay, bx, by;
            NaiTurn(r.v, int16_t(h[0]), int16_t(h[1]), ax, ay);
            NaiTurn(r.v, int16_t(h[3]), int16_t(h[4]), bx, by);
            for (const auto& e : out.edges)
                if ((e == std::array<int, 6>{ax, ay, h[2], bx, by, h[5]}) ||
                    (e == std::array<int, 6>{bx, by, h[5], ax, ay, h[2]}))
                    out.handEdges.insert(h);
        }
        return out;
    };
    const Model through = build("tools/projgen/houses/hand_gable_bay.txt", "HGBAY1");
    const Model split = build("tools/projgen/houses/hand_gable_bay_split.txt", "HGBAY2");
    for (const auto& h : hand) {
        EXPECT_EQ(split.handEdges.count(h), 1u) << "split wall: " << h[0] << "," << h[1] << "," << h[2];
        EXPECT_EQ(through.handEdges.count(h), 1u) << "wall drawn through: " << h[0] << "," << h[1] << "," << h[2];
    }
    EXPECT_EQ(through.edges, split.edges);
    EXPECT_EQ(through.faces, split.faces);
}

// Two views of the full house from near a room's corner, the eye at the foot
// of its slider, with the stair's treads in sight: edges of the treads lie
// on the treads' own faces, but with their ends held to whole screen units
// they stood a little more than the tolerance behind those faces' planes,
// were judged hidden by their own face and lost in part, nothing in front
// of them. The dumps match their reviewed golden texts; the independent
// depth oracle (which lets no face hide a line lying on it) finds no kept
// point behind a face and no lost point with none in front.
TEST_F(InteriorRoomSweep, LinesOnTheirOwnFaceAreKeptWhenTheFaceIsSeenSteeply) {
    LoadGenerated("tools/projgen/houses/full_house.txt", "FULL01");
    const struct {
        int ex, ey, tx, ty;
        const char* golden;
    } views[] = {{360, 120, 2360, 420, "design/interior/tests/fixtures/hidden_full_house_east.txt"},
                 {1080, 360, 780, 2360, "design/interior/tests/fixtures/hidden_full_house_south.txt"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.golden);
        const Result r = Look(v.ex, v.ey, v.tx, v.ty);
        ASSERT_TRUE(r.found);
        NaiWork m = r.m;
        NaiDraw(m, 30, 5050, nullptr);
        std::string dump;
        NaiHidden(m, 30, 5050, nullptr, &dump);
        const auto c = shared::hidden_line::testing_oracle::CheckDump(dump, v.golden, 20);
        ASSERT_GE(c[0], 0) << "the depth oracle (python3) did not run";
        EXPECT_GT(c[0], 900);  // kept samples (the picture ends at the near frame)
        EXPECT_EQ(c[1], 0);     // none of them behind a face
        EXPECT_GT(c[2], 50);    // hidden samples
        EXPECT_EQ(c[3], 0);     // none of them with no face in front
    }
}

// The full house tiled 4 x 4 (x up to 25 920, y 23 040): from a room at its
// far corner, the walls of the copies far behind the eye turn past 16 bits
// about it. Those edges are left out and counted; the view is still made.
TEST(NaiLargePlan, EdgesTurnedPast16BitsAreLeftOutAndCounted) {
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const projgen::House house = projgen::TileHouse(projgen::ParseHouse(QString::fromUtf8(f.readAll())), 4, 4);
    testing_support::TempProgramFolder pf;
    projgen::WriteHouse(house, pf.dataPath());
    design::testing::OpenProject(pf.dataPath(), house.code);
    CurrentFloor = 1;
    // The box room farthest from the plan's origin.
    int best = 0;
    for (int r = 1; r < RoomNext(1); ++r) {
        if (std::abs(int(RoomTable(5, 1, r))) > 100 || RoomTable(6, 1, r) != 0 || RoomTable(1, 1, r) >= RoomTable(3, 1, r) ||
            RoomTable(2, 1, r) >= RoomTable(4, 1, r))
            continue;
        if (best == 0 || RoomTable(3, 1, r) + RoomTable(4, 1, r) > RoomTable(3, 1, best) + RoomTable(4, 1, best)) best = r;
    }
    ASSERT_GT(best, 0);
    const int x1 = RoomTable(1, 1, best), y1 = RoomTable(2, 1, best), x2 = RoomTable(3, 1, best), y2 = RoomTable(4, 1, best);
    const int16_t ex = int16_t(x1 + (x2 - x1) / 3 + 7), ey = int16_t(y1 + (y2 - y1) / 3 + 5);
    int dropped = 0;
    for (const auto& d : {std::array<int, 2>{-1000, 0}, {0, -1000}}) {
        NaiWork w;
        w.view[1] = ex, w.view[2] = ey, w.view[3] = NaiEyeHeight(50);
        w.view[4] = int16_t(ex + d[0]), w.view[5] = int16_t(ey + d[1]);
        w.view[7] = static_cast<int16_t>(NaiZoom(50));
        platform::Canvas search;
        NaiBuilder b(w, tyo::CurrentFloorInput(), nullptr);
        bool built = false;
        EXPECT_EQ(testing_support::ErrorOf([&] { built = b.Build(search); }), 0);
        EXPECT_TRUE(built);
        EXPECT_GT(w.edgeNext, 10);
        // A line of the room far down the plan along the view: its far end
        // turned about the eye lies past 16 bits, and it is left out, counted.
        const int before = w.droppedEdges;
        const int16_t ax = int16_t(ex + d[0] * 31 + 300), ay = int16_t(ey + d[1] * 31 + 300);
        b.AddEdge(ax, ay, 5000, int16_t(ax - d[0]), int16_t(ay - d[1]), 5000);
        EXPECT_EQ(w.droppedEdges, before + 1) << "edges " << w.edgeNext << " view " << d[0] << "," << d[1];
        dropped += w.droppedEdges + w.droppedFaces;
    }
    EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace design::interior

namespace design::interior {
namespace {

// Random house 85 tiled 4 x 4: every room of the far copies seen from a
// third of the way across, along +x, +y, -x and -y, is built, drawn and
// rid of hidden lines without a run error (the depths reached, past 16
// bits, are worked out wide), and the picture shows the room.
TEST(NaiLargePlan, EveryViewOfTheTiledHouseIsBuilt) {
    testing_support::TempProgramFolder pf;
    design::testing::OpenTiledRandomHouse(pf.dataPath(), 85, 4);
    int views = 0, errors = 0, refused = 0;
    for (int floor = 1; floor <= 2; ++floor) {
        CurrentFloor = floor;
        for (int r = 1; r < RoomNext(floor); ++r) {
            const int x1 = RoomTable(1, floor, r), y1 = RoomTable(2, floor, r);
            const int x2 = RoomTable(3, floor, r), y2 = RoomTable(4, floor, r);
            if (std::abs(int(RoomTable(5, floor, r))) > 100 || x1 >= x2 || y1 >= y2 || RoomTable(6, floor, r) != 0) continue;
            const int16_t ex = int16_t(x1 + (x2 - x1) / 3 + 7), ey = int16_t(y1 + (y2 - y1) / 3 + 5);
            // The rooms of the last row and column of copies, where the
            // depths reached pass 16 bits.
            if (ex < 16000 && ey < 16000) continue;
            for (const auto& d : {std::array<int, 2>{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}) {
                NaiWork w;
                w.view[1] = ex, w.view[2] = ey, w.view[3] = NaiEyeHeight(50);
                w.view[4] = int16_t(ex + d[0]), w.view[5] = int16_t(ey + d[1]);
                w.view[7] = static_cast<int16_t>(NaiZoom(50));
                platform::Canvas search;
                NaiBuilder b(w, tyo::CurrentFloorInput(), nullptr);
                bool built = false;
                int drawn = 0;
                const int e = testing_support::ErrorOf([&] {
                    built = b.Build(search);
                    if (!built) return;
                    NaiDraw(w, NaiZoom(50), NaiEyeHeight(50), nullptr);
                    NaiHidden(w, NaiZoom(50), NaiEyeHeight(50), nullptr);
                    for (int i = 0; i < w.edgeNext - 1 - kFrameSlots; ++i) drawn += w.screen[size_t(i)][6] != 0;
                });
                ++views;
                errors += e != 0;
                refused += e == 0 && !built;
                EXPECT_EQ(e, 0) << "floor " << floor << " room " << r << " looking " << d[0] << "," << d[1];
                // The room is drawn: never an empty picture.
                if (e == 0 && built) EXPECT_GT(drawn, 4) << "floor " << floor << " room " << r;
            }
        }
    }
    EXPECT_GT(views, 150);
    EXPECT_EQ(errors, 0);
    EXPECT_LT(refused, views / 10);
}

}  // namespace
}  // namespace design::interior

namespace design::interior {
namespace {

// Counted work of the room search per view as the house grows: random house
// 85 tiled 1 x 1, 2 x 2 and 4 x 4, the rooms of the first copy (the same
// plan points in each) seen along +x and -y. The canvas cleared for the
// middle view stays the size of its room (the small plan is searched whole);
// over all the views (a porch open to the outside takes the whole floor) the
// pixels and the plan lines drawn grow at most 5 times for each 4 times the
// plan.
TEST(NaiLargePlan, SearchWorkGrowsNoFasterThanTheHouse) {
    double pixels[3] = {}, elements[3] = {}, middle[3] = {};
    int views[3] = {};
    for (int k = 0; k < 3; ++k) {
        testing_support::TempProgramFolder pf;
        design::testing::OpenTiledRandomHouse(pf.dataPath(), 85, 1 << k);
        CurrentFloor = 1;
        std::vector<long long> each;
        for (int r = 1; r < RoomNext(1); ++r) {
            const int x1 = RoomTable(1, 1, r), y1 = RoomTable(2, 1, r), x2 = RoomTable(3, 1, r), y2 = RoomTable(4, 1, r);
            if (std::abs(int(RoomTable(5, 1, r))) > 100 || x1 >= x2 || y1 >= y2 || RoomTable(6, 1, r) != 0) continue;
            if (x2 > 9000 || y2 > 9000) continue;  // beyond the first copy
            const int16_t ex = int16_t(x1 + (x2 - x1) / 3 + 7), ey = int16_t(y1 + (y2 - y1) / 3 + 5);
            for (const auto& d : {std::array<int, 2>{1000, 0}, {0, -1000}}) {
                NaiWork w;
                w.view[1] = ex, w.view[2] = ey, w.view[3] = NaiEyeHeight(50);
                w.view[4] = int16_t(ex + d[0]), w.view[5] = int16_t(ey + d[1]);
                w.view[7] = static_cast<int16_t>(NaiZoom(50));
                platform::Canvas search;
                NaiBuilder b(w, tyo::CurrentFloorInput(), nullptr);
                if (testing_support::ErrorOf([&] { b.Build(search); }) != 0) continue;
                pixels[k] += double(w.searchPixels);
                elements[k] += double(w.searchElements);
                each.push_back(w.searchPixels);
                ++views[k];
            }
        }
        if (each.empty()) continue;
        std::nth_element(each.begin(), each.begin() + long(each.size() / 2), each.end());
        middle[k] = double(each[each.size() / 2]);
    }
    ASSERT_GE(views[0], 10);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(1 << (2 * k));
        ASSERT_EQ(views[k], views[0]);
        EXPECT_LE(middle[k], 1.25 * middle[0]) << middle[k] << " pixels for the middle view, " << middle[0] << " at 1x";
        if (k == 0) continue;
        EXPECT_LE(pixels[k], 5 * pixels[k - 1]);
        EXPECT_LE(elements[k], 5 * elements[k - 1]);
    }
}

}  // namespace
}  // namespace design::interior

namespace design::interior {
namespace {

// Eyes on a lattice in every room of the hand-entered houses and of the
// town house (an LDK of two boxes, a garage entered as その他, a balcony
// railed by 腰壁), looking four ways: each one inside a room either stands
// on a wall line, and is refused, or draws a picture, and 隠線消去 leaves
// lines in it.
TEST(NaiEveryEye, EachEyeInARoomDrawsAPicture) {
    struct H {
        const char* name;
        std::function<void(const QString&)> open;
    };
    const H houses[] = {
        {"HOUSE1", [](const QString& d) { testing_support::CopyNewUserHouse(d); design::testing::OpenProject(d, "HOUSE1"); }},
        {"HOUSE2", [](const QString& d) { testing_support::CopyLShapedHouse(d); design::testing::OpenProject(d, "HOUSE2"); }},
        {"HOUSE4", [](const QString& d) { testing_support::CopyWingHouse(d); design::testing::OpenProject(d, "HOUSE4"); }},
        {"TOWN1",
         [](const QString& d) {
             projgen::GenerateProject(testing_support::SourceFile("design/interior/tests/fixtures/town_house.txt"), d);
             design::testing::OpenProject(d, "TOWN1");
         }},
    };
    for (const H& h : houses) {
        testing_support::TempProgramFolder pf;
        h.open(pf.dataPath());
        int views = 0;
        for (int floor = 1; floor <= 2; ++floor) {
            CurrentFloor = floor;
            for (int r = 1; r < RoomNext(floor); ++r) {
                const int type = RoomTable(5, floor, r);
                if (type < 1 || type > 100) continue;
                const int x1 = std::min(RoomTable(1, floor, r), RoomTable(3, floor, r));
                const int x2 = std::max(RoomTable(1, floor, r), RoomTable(3, floor, r));
                const int y1 = std::min(RoomTable(2, floor, r), RoomTable(4, floor, r));
                const int y2 = std::max(RoomTable(2, floor, r), RoomTable(4, floor, r));
                for (int ex = x1 + 120; ex < x2; ex += 480)
                    for (int ey = y1 + 120; ey < y2; ey += 480)
                        for (int a = 0; a < 4; ++a) {
                            SCOPED_TRACE(::testing::Message() << h.name << " floor " << floor << " room " << r << " eye "
                                                              << ex << "," << ey << " looking " << 90 * a);
                            NaiWork w;
                            w.view[1] = int16_t(ex), w.view[2] = int16_t(ey), w.view[3] = 5325;
                            w.view[4] = int16_t(ex + 1000 * std::lround(std::cos(a * kPi / 2)));
                            w.view[5] = int16_t(ey + 1000 * std::lround(std::sin(a * kPi / 2)));
                            w.view[7] = 30;
                            platform::Canvas search;
                            NaiBuilder b(w, tyo::CurrentFloorInput(), nullptr);
                            bool built = false;
                            ASSERT_EQ(testing_support::ErrorOf([&] { built = b.Build(search); }), 0);
                            EXPECT_FALSE(b.room.eyeOutsideRooms);
                            if (!built) {
                                EXPECT_TRUE(b.room.eyeOnWall);
                                continue;
                            }
                            ++views;
                            // Lines of the room, the near frame (the last four edges) aside.
                            auto live = [&] {
                                int n = 0;
                                for (int i = 0; i < w.edgeNext - 1 - kFrameSlots; ++i) n += w.screen[size_t(i)][6] != 0;
                                return n;
                            };
                            // An eye nearer the wall ahead than the near plane
                            // sees nothing of it: the window tells that.
                            const int ahead = a == 0 ? x2 - ex : a == 1 ? y2 - ey : a == 2 ? ex - x1 : ey - y1;
                            NaiDraw(w, 30, 5325, nullptr);
                            if (live() == 0 && ahead < kNaiNearClipDepth) continue;
                            EXPECT_GT(live(), 0);
                            NaiHidden(w, 30, 5325, nullptr);
                            EXPECT_GT(live(), 0) << "after hidden lines";
                        }
            }
        }
        EXPECT_GT(views, 100) << h.name;
    }
}

}  // namespace
}  // namespace design::interior
