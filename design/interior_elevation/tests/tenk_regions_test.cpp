// The interior elevation of rooms entered as several regions and of
// triangular rooms: every region is picked by a click inside it, and every
// opening standing on the wall of a face of the region clicked shows on that
// face, on the three-storey houses of tools/projgen (walls drawn through,
// doors placed afterwards and drawn either way, an L of two boxes, a
// triangular room in a corner cut at 45 degrees, two triangles of one box
// split by an oblique wall, interior doors of a fitting the library has no
// drawing for).
#include "design/interior_elevation/face_polys.h"
#include "design/interior_elevation/face_scan.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace design::interior_elevation {
namespace {

namespace hl = shared::hidden_line;

bool IsOpening(int kind) { return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11; }

// A point strictly inside the region: the middle of a box, the centroid of a
// triangle.
std::array<double, 2> Inside(const TenkRoomRow& r) {
    if (r[7] >= 1000) return {(r[0] + r[2] + r[5]) / 3.0, (r[1] + r[3] + r[6]) / 3.0};
    return {(r[0] + r[2]) / 2.0, (r[1] + r[3]) / 2.0};
}

TEST(TenkRegions, EveryOpeningOnTheWallOfAClickedRegionShowsOnItsFace) {
    const struct {
        const char* file;
        const char* code;
        int floors;
        int atLeast;  // openings checked on the house's faces
    } houses[] = {{"three_storey_corner.txt", "CORN03", 3, 28}, {"three_floor.txt", "FULL03", 3, 20}};
    for (const auto& h : houses) {
        SCOPED_TRACE(h.code);
        testing_support::TempProgramFolder tp;
        projgen::GenerateProject(
            testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QString::fromLatin1(h.file)),
            tp.dataPath());
        ResetStartState();
        FolderList(1) = tp.dataPath();
        ProjectCode = QString::fromLatin1(h.code);
        DrawingKind = 0;
        ZumenLoad();
        int checked = 0;
        for (int floor = 1; floor <= h.floors; ++floor) {
            for (int r = 1; r < RoomNext(floor); ++r) {
                TenkRoomRow room{};
                for (int f = 1; f <= 8; ++f) room[f - 1] = RoomTable(f, floor, r);
                const int type = room[4];
                if (type < 1 || type > 22 || type == 6 || type == 12 || type == 18 || type == 19) continue;
                SCOPED_TRACE("floor " + std::to_string(floor) + " room " + std::to_string(room[0]) + "," +
                             std::to_string(room[1]) + " type " + std::to_string(type));
                const auto at = Inside(room);
                const auto picked = PickRoom(floor, at[0] / 10.0, at[1] / 10.0);
                ASSERT_TRUE(picked);
                EXPECT_EQ(picked->room, room);  // the region clicked, not another one whose box holds the click
                TenkPlan plan;
                plan.room = picked->room;
                plan.elems = picked->elems;
                plan.module = ProjectSettings(10);
                plan.halfWall = HalfWall(ProjectSettings(8), plan.module);
                plan.libFolder = testing_support::BuildProgramFolder();
                for (int face = 1; face <= 4; ++face) {
                    const auto side = RoomSide(face, plan.room);
                    if (side.h2 == side.h1) continue;
                    hl::Scene scene(InteriorPolicy());
                    ASSERT_TRUE(FaceScan(face, plan, scene));
                    ASSERT_TRUE(FaceHide(scene));
                    const auto segs = SceneSegments(scene);
                    for (const auto& e : plan.elems) {
                        const int kind = e[4] % 100;
                        // Openings whose heights were set, wider than two walls.
                        if (!IsOpening(kind) || e[6] == 0 || e[7] == 0 || e[5] % 100 == 44) continue;
                        const auto t = FaceTurn(face, kind, e[0], e[1], e[2], e[3]);
                        if (t.h2 - t.h1 < 60) continue;
                        const double mx = (t.h1 + t.h2) / 2.0, md = (t.d1 + t.d2) / 2.0;
                        if (mx < side.h1 || mx > side.h2) continue;
                        const double sd = double(side.d2 - side.d1) / (side.h2 - side.h1) * (mx - side.h1) + side.d1;
                        if (std::abs(md - sd) > 4) continue;  // not on the face's wall
                        ++checked;
                        int shown = 0;
                        for (const auto& s : segs)
                            if (s[6] == kSegOpening && std::min(s[0], s[3]) >= t.h1 - 2 && std::max(s[0], s[3]) <= t.h2 + 2)
                                ++shown;
                        EXPECT_GT(shown, 0) << "face " << face << ": the opening " << e[0] << "," << e[1] << " - "
                                            << e[2] << "," << e[3] << " kind " << kind;
                    }
                }
            }
        }
        EXPECT_GE(checked, h.atLeast);
    }
}

// A right-angled triangle with its legs along the plan's axes and its long
// side on a corner cut at 45 degrees, entered with its vertices in any
// order: the long side is the wall of the two faces that look at it from
// outside (upper and right here), each leg the wall of its own face (lower,
// left), with the room behind it as behind a box room's side. The wall
// used to follow the order of the picks, so that the lower and left faces
// showed the long side from inside, behind the legs and what stands beyond
// them.
TEST(TenkRegions, TheFacesOfATriangleAreItsSidesWhateverTheOrderOfItsVertices) {
    // The 洗面 of the corner house as placed: (5120, 390), (6080, 1350), (5120, 1350).
    const std::array<std::array<int16_t, 2>, 3> v{{{5120, 390}, {6080, 1350}, {5120, 1350}}};
    const std::array<int, 4> want[4] = {
        {11200 - 6080, 1350 + 4000, 11200 - 5120, 390 + 4000},   // face 1: the long side
        {7500 - 1350, 16000 - 6080, 7500 - 390, 16000 - 5120},   // face 2: the long side
        {5120, 11000 - 1350, 6080, 11000 - 1350},                // face 3: the leg y = 1350
        {390, 5120 + 4500, 1350, 5120 + 4500},                   // face 4: the leg x = 5120
    };
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& o : orders) {
        const TenkRoomRow room{v[o[0]][0], v[o[0]][1], v[o[1]][0], v[o[1]][1], 8, v[o[2]][0], v[o[2]][1], 10000};
        for (int face = 1; face <= 4; ++face) {
            const auto s = RoomSide(face, room);
            EXPECT_EQ((std::array<int, 4>{s.h1, s.d1, s.h2, s.d2}), want[face - 1])
                << "order " << o[0] << o[1] << o[2] << " face " << face;
        }
    }
}

}  // namespace
}  // namespace design::interior_elevation
