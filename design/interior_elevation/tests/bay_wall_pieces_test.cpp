// A bay window built as a group, seen from the room behind it, whatever way
// the wall it stands on was entered: stopped at the bay in two pieces, drawn
// on through it, or split at its ends into pieces of which one lies along
// the bay's waist wall (as a plan save leaves a wall drawn through a bay).
#include "design/interior_elevation/face_scan.h"
#include "design/interior_elevation/tests/develop_room.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace design::interior_elevation {
namespace {

void Load(const QString& code, const QString& folder) {
    ResetStartState();
    FolderList(1) = folder;
    ProjectCode = code;
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_GT(PlanElementNext(1, 1), 1);
}

// The main room's faces of a one-storey box of tools/projgen/houses (x
// 0..3840, y 0..2880 from its corner), developed from a click at its middle.
FaceSet BoxRoomFaces(const char* house, const char* code) {
    testing_support::TempProgramFolder tp;
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + house), tp.dataPath());
    Load(QString::fromLatin1(code), tp.dataPath());
    int ox = 32767, oy = 32767;
    for (int e = 1; e < PlanElementNext(1, 1); ++e) {
        ox = std::min({ox, int(PlanElementTable(1, 1, e)), int(PlanElementTable(3, 1, e))});
        oy = std::min({oy, int(PlanElementTable(2, 1, e)), int(PlanElementTable(4, 1, e))});
    }
    return testing::DevelopRoomAt(1, ox + 1920, oy + 1440);
}

// bay_group_east_split.txt stops the east wall at the bay window's ends;
// bay_group_east.txt draws it on through the bay, bay_group_east_pieces.txt
// splits it there into three pieces, the middle one along the waist wall.
// The room's four faces are those of the split wall, line for line: on the
// east face the bay's sash and, at the bay's ends, the wall's edges.
TEST(InteriorElevationBayWall, WallDrawnThroughOrAlongTheBayIsDevelopedAsTheWallStoppedAtIt) {
    const FaceSet split = BoxRoomFaces("bay_group_east_split.txt", "BAYEA2");
    size_t openings = 0;
    for (const FaceElem& e : split.faces[1]) openings += e[4] == 10;
    ASSERT_GE(openings, 12u) << "the sash on the east face";
    for (const auto& [house, code] : {std::pair{"bay_group_east.txt", "BAYEA1"}, std::pair{"bay_group_east_pieces.txt", "BAYEA3"}}) {
        SCOPED_TRACE(house);
        const FaceSet faces = BoxRoomFaces(house, code);
        for (size_t f = 0; f < 4; ++f) {
            SCOPED_TRACE(f + 1);
            std::vector<FaceElem> a = faces.faces[f], b = split.faces[f];
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
        }
    }
}

// The wing-house's 和室 (plan x 1280..3200, y 3270..5190; HOUSE4,
// design/shell/tests/fixtures/wing_house): its east wall was split by the
// plan save at the ends of the bay window on it (waist wall y 3750..4710),
// one piece lying along the waist wall. Face 2 looks at that wall: 1920
// long, it spans 4668..6532 with the bay in its middle, 5120..6080. The
// sash shows inside the bay (its frame 5148..6052), and the only wall edges
// from the ceiling line (2984) to the floor line (4230) are the face's ends
// and the wall's at the bay's ends, 28 outside them; none stands inside the
// bay.
TEST(InteriorElevationBayWall, WingHouseWashitsuShowsTheBayOnItsSplitWall) {
    testing_support::TempProgramFolder tp;
    ASSERT_TRUE(testing_support::CopyWingHouse(tp.dataPath()));
    ASSERT_NO_FATAL_FAILURE(Load(QStringLiteral("HOUSE4"), tp.dataPath()));
    const FaceSet set = testing::DevelopRoomAt(1, 2240, 4230);
    int lo = 30000, hi = -30000;
    std::vector<int> edges;
    for (const FaceElem& e : set.faces[1]) {
        if (e[4] == 10) lo = std::min<int>({lo, e[0], e[2]}), hi = std::max<int>({hi, e[0], e[2]});
        if (e[0] == e[2] && std::min(e[1], e[3]) == 2984 && std::max(e[1], e[3]) == kFloorZ) edges.push_back(e[0]);
    }
    EXPECT_EQ(lo, 5148) << "the bay's sash";
    EXPECT_EQ(hi, 6052) << "the bay's sash";
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(edges, (std::vector<int>{4668, 5092, 6108, 6532}));
}

}  // namespace
}  // namespace design::interior_elevation
