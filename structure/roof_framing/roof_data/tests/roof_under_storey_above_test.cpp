// The roof data over a stair, on houses as the design program saves them
// (floor count 3, a stair's room stored on both floors it joins, 下り on
// the upper one): a stair takes its floor's roof away only where it rises
// into a storey standing over it, as the 3D model builds it. The area of
// the written ".K7" against the roofs worked by hand.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/roof_data_file.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace structure;
using namespace structure::roof_data;

namespace {

RoofData RoofDataOf(const QString& folder, const QString& code, QList<int>* errors) {
    ResetStartState();
    InitTables();
    AllocatePlanTables();
    StructStringTable(1) = folder;
    ProjectCode = code;
    base::SetReporter([errors](int n) {
        errors->append(n);
        return base::TrapAnswer::Leave;
    });
    KozoPlanRead();
    YaneDataGen();
    base::SetReporter({});
    return ReadRoofData(folder + code + ".K7");
}

}  // namespace

// Plan units of 480 to 910 mm, every roof at 4 in 10 (√1.16). By hand:
// - two storeys (stair2.txt): floor 2's hip over 9.10 x 7.28 m, whole over
//   the stair's floor-2 room, which goes down: 71.35 m²;
// - three storeys (stair3.txt, and stair3_walled.txt with floor 3's stair
//   hall walled round without a room): floor 2's hip less floor 3's box,
//   (66.248 - 19.8744) m², and floor 3's gable over 5.46 x 7.28 m:
//   (46.3736 + 39.7488) x √1.16 = 92.76 m²; the floor-1 stair's arriving end
//   on floor 2 (1.82 x 0.91 m) keeps its roof, the floor-2 stair's box
//   under floor 3 none.
// - the hand-entered wing house: floor 2's hip over 10.92 x 10.01 m at 5 in
//   10 (√1.25), 122.21 m², and the wing's gable over 2.275 x 5.46 m, 13.89
//   m²: 136.10 m²;
// - the hand-entered L-shaped house: 85.62 m² (its stair's hall walled round
//   on floor 2 without a room keeps no roof of floor 1);
// - a floor-1 hip over 9.10 x 7.28 m under floor 2's north part (7.28 x
//   3.64 m) and a bay window's room of floor 2 over its south slope (1.82 x
//   0.455 m), which the roof stops under: 41.92 m² (through it, 42.81);
// - a main hip whose east part lies under a wing's gable (hip_eave_along_
//   wing_wall.txt), the roof as it stands: 48.98 m², as the 3D model builds it.
TEST(RoofDataUnderTheStoreyAbove, StairsAndBayWindowsTakeTheRoofOnlyWhereTheyStandOverIt) {
    const double k116 = std::sqrt(1.16);
    const struct Case {
        const char* source;  // a description, or a hand-entered project's folder
        const char* code;
        double area;
    } cases[] = {
        {"shared/geometry/tests/upper_storey_houses/stair2.txt", "STAIR2", 9.1 * 7.28 * k116},
        {"shared/geometry/tests/upper_storey_houses/stair3.txt", "STAIR3", (66.248 - 19.8744 + 39.7488) * k116},
        {"shared/geometry/tests/upper_storey_houses/stair3_walled.txt", "STAIRW", (66.248 - 19.8744 + 39.7488) * k116},
        {"design/shell/tests/fixtures/wing_house", "HOUSE4", 10.92 * 10.01 * std::sqrt(1.25) + 2.275 * 5.46 * std::sqrt(1.25)},
        {"design/shell/tests/fixtures/l_shaped_house", "HOUSE2", 85.62},
        {"shared/geometry/tests/upper_storey_houses/bay2.txt", "BAY2", (66.248 - 26.4992 - 0.8281) * k116},
        {"tools/projgen/houses/hip_eave_along_wing_wall.txt", "HIPEAW",
         (2880.0 * 1920 * std::sqrt(1.25) + 2400.0 * 2880 * k116) * (1.82 / 960) * (1.82 / 960)},
    };
    for (const Case& c : cases) {
        testing_support::TempProgramFolder tp;
        const QString from = testing_support::SourceFile(QLatin1String(c.source));
        if (from.endsWith(QLatin1String(".txt"))) {
            projgen::GenerateProject(from, tp.dataPath());
        } else {
            for (const char* ext : {".M1", ".M2"})
                ASSERT_TRUE(QFile::copy(from + u'/' + QLatin1String(c.code) + QLatin1String(ext),
                                        tp.dataPath() + QLatin1String(c.code) + QLatin1String(ext)));
            ASSERT_TRUE(QFile::copy(from + QStringLiteral("/MPLNDAT.IDX"), tp.dataPath() + QStringLiteral("MPLNDAT.IDX")));
        }
        QList<int> errors;
        const RoofData d = RoofDataOf(tp.dataPath(), QLatin1String(c.code), &errors);
        EXPECT_TRUE(errors.isEmpty()) << c.code << ' ' << errors.size();
        EXPECT_NEAR(d.header.roofAreaTenths() / 10.0, c.area, 0.1) << c.code;
    }
}


// A face that comes down onto a wall rather than to an eave is framed from
// that foot up the slope, as the eaves faces are from their eaves (rafter
// pitch 300 mm = 158.24 units at module 1820, plan offset 320, 390):
// - a wing's gable against a two-storey block (wing_gable_foot_on_wall.txt):
//   its west face, 1920 along the block's wall and 960 up to the ridge, takes
//   rafters at 0, 158.24, .. 1898.9 along the wall: 13 of 960 units; the east
//   face its 13 from the eave as before: 26;
// - a floor-1 hip against the storey above it (hip_foot_on_upper_wall.txt):
//   its west triangle, foot 1920 on the storey's wall, apex 960 in, takes 12
//   (the first foot is the corner): d = 158.24 i long for i = 1 .. 6 and
//   1920 - d for i = 7 .. 12, 5823.3 units in all; the long faces 18 each
//   and the east triangle 12 from their eaves: 60.
TEST(RoofDataUnderTheStoreyAbove, AFaceWhoseFootStandsOnAWallTakesRaftersFromItsFoot) {
    const struct Case {
        const char* source;
        const char* code;
        int all;         // rafters of the roof
        int onFoot;      // of them, those rising from the foot at x 2240
        double footRun;  // their plan lengths together
    } cases[] = {
        {"structure/roof_framing/roof_data/tests/fixtures/wing_gable_foot_on_wall.txt", "WINGWF", 26, 13, 13 * 960.0},
        {"structure/roof_framing/roof_data/tests/fixtures/hip_foot_on_upper_wall.txt", "HIPWF", 60, 12, 5823.3},
    };
    for (const Case& c : cases) {
        testing_support::TempProgramFolder tp;
        projgen::GenerateProject(testing_support::SourceFile(QLatin1String(c.source)), tp.dataPath());
        QList<int> errors;
        const RoofData d = RoofDataOf(tp.dataPath(), QLatin1String(c.code), &errors);
        EXPECT_TRUE(errors.isEmpty()) << c.code << ' ' << errors.size();
        int all = 0, onFoot = 0;
        double run = 0;
        bool footKept = false;
        for (const RoofDataElement& e : d.elements()) {
            if (e.kind() == roof_kind::WallAbutment && e(1) == 2240 && e(4) == 2240) footKept = true;
            if (e.kind() != roof_kind::Rafter) continue;
            ++all;
            if (e(1) != 2240) continue;
            ++onFoot;
            // At right angles to the foot, from its height up the slope.
            EXPECT_EQ(e(2), e(5)) << c.code;
            EXPECT_EQ(e(3), 4779) << c.code;
            EXPECT_LT(e(6), e(3)) << c.code;
            EXPECT_EQ(e.floor(), 1) << c.code;
            run += e(4) - e(1);
        }
        EXPECT_TRUE(footKept) << c.code << ": the foot is no wall line";
        EXPECT_EQ(all, c.all) << c.code;
        EXPECT_EQ(onFoot, c.onFoot) << c.code;
        EXPECT_NEAR(run, c.footRun, 8) << c.code;
    }
}

// The same faces take their purlins from the foot: the first line lies on
// the wall at x 2240 (the fixture's 1920 on the file's plan; the wall
// plate, 2600 mm: height 4779) and gives no purlin, the next half a module
// up at x 2720 (3055 mm: 6150 - 3055 x 960 / 1820 = 4538.6), and the ridge
// at x 3200 is then nearer than 1200 mm: one purlin on each face, across
// the wing (y 390 .. 2310, the verges' overhangs included) and across the
// hip end between its hips (y 870 .. 1830). The struts under it stand
// every module from its ends, over the floor's rooms; on the hip end its
// ends meet those of the side faces' purlins, whose struts they share.
TEST(RoofDataUnderTheStoreyAbove, AFaceWhoseFootStandsOnAWallTakesPurlinsAndStrutsFromItsFoot) {
    const struct Case {
        const char* source;
        const char* code;
        int y1, y2;                    // the purlin's ends at x 2720
        std::vector<int> strutY;       // the struts under it at x 2720
    } cases[] = {
        {"structure/roof_framing/roof_data/tests/fixtures/wing_gable_foot_on_wall.txt", "WINGWF", 390, 2310, {390, 1350, 2310}},
        {"structure/roof_framing/roof_data/tests/fixtures/hip_foot_on_upper_wall.txt", "HIPWF", 870, 1830, {870, 1830}},
    };
    for (const Case& c : cases) {
        testing_support::TempProgramFolder tp;
        projgen::GenerateProject(testing_support::SourceFile(QLatin1String(c.source)), tp.dataPath());
        QList<int> errors;
        const RoofData d = RoofDataOf(tp.dataPath(), QLatin1String(c.code), &errors);
        EXPECT_TRUE(errors.isEmpty()) << c.code << ' ' << errors.size();
        int onFace = 0;
        std::vector<int> strutY;
        for (const RoofDataElement& e : d.elements()) {
            if (e.kind() == roof_kind::Purlin && e(1) == e(4) && e(1) < 3200) {  // across the face, not along x
                ++onFace;
                EXPECT_EQ(e(1), 2720) << c.code;
                EXPECT_EQ(e(4), 2720) << c.code;
                EXPECT_EQ(e(2), c.y1) << c.code;
                EXPECT_EQ(e(5), c.y2) << c.code;
                EXPECT_EQ(e(3), 4539) << c.code;
                EXPECT_EQ(e(6), 4539) << c.code;
                EXPECT_EQ(e(9), 4779) << c.code << ": the wall plate on the foot's wall";
                EXPECT_EQ(e.floor(), 1) << c.code;
            }
            if (e.kind() == roof_kind::Strut && e(1) == 2720) {
                strutY.push_back(e(2));
                EXPECT_EQ(e(3), 4539) << c.code;
                EXPECT_EQ(e(4), 4779) << c.code;
            }
        }
        std::sort(strutY.begin(), strutY.end());
        EXPECT_EQ(onFace, 1) << c.code;
        EXPECT_EQ(strutY, c.strutY) << c.code;
    }
}

// A storey standing on the lower roof's face at the front wall
// (storey_on_front_wall.txt: one module square at x 1920 .. 2880, y 0 ..
// 960, flush with the ground floor's south wall, the lower roof's south
// face running on under the eaves in front of it to y -480): the roof data
// meets the storey's walls where they stand on the roof, its west and east
// walls from y 0 to 960 and its north and south walls from x 1920 to 2880,
// and runs no wall line on out over the eaves (4 x 960 units in all).
TEST(RoofDataUnderTheStoreyAbove, WallLinesEndAtTheCornersOfTheStoreyAbove) {
    testing_support::TempProgramFolder tp;
    projgen::GenerateProject(
        testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/storey_on_front_wall.txt")),
        tp.dataPath());
    QList<int> errors;
    const RoofData d = RoofDataOf(tp.dataPath(), QStringLiteral("STFRNT"), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    double length = 0;
    int lines = 0;
    for (const RoofDataElement& e : d.elements()) {
        if (e.kind() != roof_kind::WallAbutment && e.kind() != roof_kind::RisingWall) continue;
        ++lines;
        length += std::hypot(e(4) - e(1), e(5) - e(2));
        for (const auto& [x, y] : {std::pair{e(1), e(2)}, std::pair{e(4), e(5)}}) {
            EXPECT_TRUE(x >= 1919 && x <= 2881 && y >= -1 && y <= 961) << "a wall line's end at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_NEAR(length, 4 * 960, 2);
}

// Three roofs entered over each other (porch_in_a_corner_valley.txt): the
// porch's east face meets the wing's west face in a valley at x 660, which
// runs in under the main roof's north face south of y 3180; the main face
// meets the wing's west face in a valley from there to the wing's north-west
// corner under it, (960, 2880), and would meet it on to the main eave (480,
// 3360) but for the porch over that stretch. By hand, with each face's plane
// (mm over the eaves: main 0.947917 (3360 - y), wing 0.947917 (x - 480),
// porch 0.56875 (960 - x)), no valley of the roof data lies under a third
// face, and these two run exactly so far.
TEST(RoofDataUnderTheStoreyAbove, AValleyEndsWhereItGoesInUnderAThirdRoof) {
    testing_support::TempProgramFolder tp;
    projgen::GenerateProject(
        testing_support::SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/porch_in_a_corner_valley.txt")),
        tp.dataPath());
    QList<int> errors;
    const RoofData d = RoofDataOf(tp.dataPath(), QStringLiteral("PORCHV"), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.size();
    // The roof over a plan point, mm over the eaves: the highest face there.
    const auto top = [](double x, double y) {
        double h = 0;
        if (x >= -480 && x <= 4800 && y >= 1440 && y <= 3360) h = std::max(h, 0.947917 * (3360 - y));
        if (x >= 480 && x <= 2400 && y >= 2880 && y <= 5280) h = std::max(h, 0.947917 * (x - 480));
        if (x >= 360 && x <= 960 && y >= 2640 + (960 - x) && y <= 4080 - (960 - x)) h = std::max(h, 0.56875 * (960 - x));
        return h;
    };
    const struct Expected {
        double ax, ay, bx, by;
    } expected[] = {{660, 3180, 660, 3780}, {660, 3180, 960, 2880}};
    std::vector<bool> found(std::size(expected));
    for (const RoofDataElement& e : d.elements()) {
        if (e.kind() != roof_kind::Valley) continue;
        const double mm = 1820.0 / 960;
        for (int i = 1; i < 10; ++i) {
            const double t = i / 10.0, x = e(1) + t * (e(4) - e(1)), y = e(2) + t * (e(5) - e(2));
            const double z = (6150 - (e(3) + t * (e(6) - e(3)))) * mm - 3000;
            EXPECT_LT(top(x, y) - z, 4) << "valley (" << e(1) << ", " << e(2) << ")-(" << e(4) << ", " << e(5) << ") under a roof at " << t;
        }
        for (size_t k = 0; k < std::size(expected); ++k) {
            const Expected& w = expected[k];
            const auto near = [](double a, double b, double c, double dd) { return std::abs(a - c) <= 4 && std::abs(b - dd) <= 4; };
            if ((near(e(1), e(2), w.ax, w.ay) && near(e(4), e(5), w.bx, w.by)) || (near(e(1), e(2), w.bx, w.by) && near(e(4), e(5), w.ax, w.ay)))
                found[k] = true;
        }
    }
    for (size_t k = 0; k < std::size(expected); ++k)
        EXPECT_TRUE(found[k]) << "no valley (" << expected[k].ax << ", " << expected[k].ay << ")-(" << expected[k].bx << ", " << expected[k].by << ")";
}
