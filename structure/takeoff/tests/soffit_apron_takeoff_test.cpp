// The soffit and apron rows of the take-off on whole houses: the roof data
// derived as 小屋伏図作成 derives it and counted as the take-off counts it,
// against areas and lengths worked by hand from the houses' walls and roofs.
// The soffit is the roofs' area in plan outside the walls and out from
// under the storey above: a roof dragged over the wall box has none,
// whatever overhang its lines store; a roof over the eaves outline has the
// outline less the wall box, each corner counted once.
#include "base/testing/test_support.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/roof_exterior/yane_syukei.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/takeoff_run.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace structure;

namespace {

// A one-storey box of 10 x 8 half-modules (9100 x 7280 mm), walls corner to corner.
const char* const BoxWalls = R"(code BOX001
place 0 0
module 1820
floors 1
foundation 500
eaves 3000
floor 1
room 0 0 4800 3840 5
wall 0 0 4800 0
wall 4800 0 4800 3840
wall 4800 3840 0 3840
wall 0 3840 0 0
)";

// Hip at 4/10 dragged over the walls: eaves on the wall lines, every line
// storing the palette's 910 mm; ridge 1456 mm above the eaves.
const char* const HipOnWalls = R"(face 1
roof 0 0 3000 4800 0 3000 1 910
roof 4800 0 3000 2880 1920 4456 4 910
roof 2880 1920 4456 1920 1920 4456 3 910
roof 1920 1920 4456 0 0 3000 4 910
face 2
roof 4800 0 3000 4800 3840 3000 1 910
roof 4800 3840 3000 2880 1920 4456 4 910
roof 2880 1920 4456 4800 0 3000 4 910
face 3
roof 4800 3840 3000 0 3840 3000 1 910
roof 0 3840 3000 1920 1920 4456 4 910
roof 1920 1920 4456 2880 1920 4456 3 910
roof 2880 1920 4456 4800 3840 3000 4 910
face 4
roof 0 3840 3000 0 0 3000 1 910
roof 0 0 3000 1920 1920 4456 4 910
roof 1920 1920 4456 0 3840 3000 4 910
)";

// Gable at 4/10 dragged over the walls: eaves on the long walls, verges on the gable walls.
const char* const GableOnWalls = R"(face 1
roof 0 0 3000 4800 0 3000 1 910
roof 4800 0 3000 4800 1920 4456 2 910
roof 4800 1920 4456 0 1920 4456 3 910
roof 0 1920 4456 0 0 3000 2 910
face 2
roof 0 1920 4456 4800 1920 4456 3 910
roof 4800 1920 4456 4800 3840 3000 2 910
roof 4800 3840 3000 0 3840 3000 1 910
roof 0 3840 3000 0 1920 4456 2 910
)";

// Hip at 4/10 dragged over the eaves outline, 910 mm (480 units) beyond the walls.
const char* const HipOverEaves = R"(face 1
roof -480 -480 3000 5280 -480 3000 1 910
roof 5280 -480 3000 2880 1920 4820 4 910
roof 2880 1920 4820 1920 1920 4820 3 910
roof 1920 1920 4820 -480 -480 3000 4 910
face 2
roof 5280 -480 3000 5280 4320 3000 1 910
roof 5280 4320 3000 2880 1920 4820 4 910
roof 2880 1920 4820 5280 -480 3000 4 910
face 3
roof 5280 4320 3000 -480 4320 3000 1 910
roof -480 4320 3000 1920 1920 4820 4 910
roof 1920 1920 4820 2880 1920 4820 3 910
roof 2880 1920 4820 5280 4320 3000 4 910
face 4
roof -480 4320 3000 -480 -480 3000 1 910
roof -480 -480 3000 1920 1920 4820 4 910
roof 1920 1920 4820 -480 4320 3000 4 910
)";

// Gable at 4/10 over the eaves outline: eaves and verges 910 mm beyond the walls.
const char* const GableOverEaves = R"(face 1
roof -480 -480 3000 5280 -480 3000 1 910
roof 5280 -480 3000 5280 1920 4820 2 910
roof 5280 1920 4820 -480 1920 4820 3 910
roof -480 1920 4820 -480 -480 3000 2 910
face 2
roof -480 1920 4820 5280 1920 4820 3 910
roof 5280 1920 4820 5280 4320 3000 2 910
roof 5280 4320 3000 -480 4320 3000 1 910
roof -480 4320 3000 -480 1920 4820 2 910
)";

// A porch hip at 4/10 against the south wall, 2.73 m wide and 0.91 m deep
// (x 1680 .. 3120, y -480 .. 0), its lines storing 910 mm, over a porch;
// the hips reach the wall, so its side eaves (0.91 m) lie within the
// front eaves' 910 mm strip.
const char* const PorchHip = R"(room 1920 -480 2880 0 6
face 5
roof 1680 -480 2400 3120 -480 2400 1 910
roof 3120 -480 2400 2640 0 2764 4 910
roof 2640 0 2764 2160 0 2764 6 910
roof 2160 0 2764 1680 -480 2400 4 910
face 6
roof 1680 0 2764 1680 -480 2400 1 910
roof 1680 -480 2400 2160 0 2764 4 910
roof 2160 0 2764 1680 0 2764 6 910
face 7
roof 3120 -480 2400 3120 0 2764 1 910
roof 3120 0 2764 2640 0 2764 6 910
roof 2640 0 2764 3120 -480 2400 4 910
)";

// A storey above standing 910 mm out beyond the south wall (x 0 .. 4800,
// y -480 .. 1920), over the floor-1 hip's south eaves.
const char* const UpperOverTheSouthEaves = R"(floor 2
room 0 -480 4800 1920 3
wall 0 -480 4800 -480
wall 4800 -480 4800 1920
wall 4800 1920 0 1920
wall 0 1920 0 -480
)";

// The specification file: seven records, exterior items set (the rest 0).
void WriteSpec(const QString& path, std::initializer_list<std::pair<int, int>> items) {
    std::array<SpecItem, 21> item{};
    for (const auto& [n, code] : items) item[size_t(n)].code = int16_t(code);
    QByteArray image(512, ' ');
    for (int r = 0; r < 5; ++r)
        image += ExteriorSpecRecord({item[size_t(4 * r + 1)], item[size_t(4 * r + 2)], item[size_t(4 * r + 3)],
                                     item[size_t(4 * r + 4)]});
    testing_support::WriteAll(path, image);
}

// The rows the roof and exterior count appends: "name quantity unit" of
// the named rows, joined with " | ".
std::string Counted(const QStringList& names) {
    testing_support::WriteAll(WorkListPath(), QByteArray());
    StructFileRequest = 0;
    KozoLoad();  // the plan, as the take-off loads it before its counts
    YaneSyukei();
    QStringList out;
    for (const ListRow& r : ReadListRows(testing_support::ReadAll(WorkListPath())))
        if (names.contains(r.name)) out << r.name + u' ' + r.quantity + u' ' + r.unit;
    return out.join(QStringLiteral(" | ")).toStdString();
}

const QStringList Rows = {"軒天", "軒樋", "基礎巾木", "犬走り"};

class SoffitApron : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
        StructStringTable(1) = tp.dataPath();
    }
    // The box under `roof` (and what follows it), its roof data derived anew, counted.
    std::string box(const char* roof, const char* more = "", int floors = 1) {
        QByteArray text = QByteArray(BoxWalls) + roof + more;
        text.replace("floors 1\n", "floors " + QByteArray::number(floors) + '\n');
        return project(text);
    }
    // The project of a description, its roof data derived anew, counted.
    std::string project(const QByteArray& text, const QString& code = QStringLiteral("BOX001")) {
        const QString description = tp.file(QStringLiteral("box.txt"));
        testing_support::WriteAll(description, text);
        projgen::GenerateProject(description, tp.dataPath());
        ProjectCode = code;
        // 軒天 plain (eaves construction 1), a gutter, 犬走り 有り.
        WriteSpec(tp.dataPath() + code + ".S1", {{6, 1}, {7, 1}, {14, 2}});
        StructDrawState = 4;
        StructFileRequest = 5;
        KozoLoad();
        roof_data::YaneDataGen();
        EXPECT_TRUE(QFile::exists(tp.dataPath() + code + ".K7"));
        return Counted(Rows);
    }
    testing_support::TempProgramFolder tp;
};

}  // namespace

// The box's outline at the wall centre lines: 2 x (9.10 + 7.28) = 32.76 m,
// taken as 32.7 m; skirting 32.7 x 0.5 = 16.35 m², apron 32.7 - 3 = 29.7 m.
TEST_F(SoffitApron, RoofsDraggedOverTheWallsHaveNoSoffit) {
    // Eaves 2 x 9.10 + 2 x 7.28 = 32.76 m, all on the walls: no soffit (the
    // stored 910 mm would make 29.81 m²).
    EXPECT_EQ(box(HipOnWalls), "軒樋 32.7 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ");
    // Eaves 2 x 9.10 m on the long walls, verges on the gable walls: none
    // either (the stored 910 mm would make 16.56 + 14.27 m²).
    EXPECT_EQ(box(GableOnWalls), "軒樋 18.2 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ");
}

// By area, each corner once, where the stored overhang times the eaves and
// verge lengths counts every corner square twice.
TEST_F(SoffitApron, SoffitIsTheRoofsAreaOutsideTheWallsAndTheStoreyAbove) {
    const struct {
        const char* what;
        const char* roof;
        const char* more;
        int floors;
        const char* rows;
    } cases[] = {
        // Eaves outline 10.92 x 9.10 = 99.372 m² less the wall box 9.10 x
        // 7.28 = 66.248 m²: 33.124 m², listed to the hundredth with the rest
        // dropped (the eaves' 40.04 x 0.91 would make 36.4364). Eaves
        // 2 x 10.92 + 2 x 9.10 = 40.04 m.
        {"hip over the eaves outline", HipOverEaves, "", 1,
         "軒天 33.12 ㎡ | 軒樋 40 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ"},
        // The same outline (the eaves and verges 19.8744 + 4 x 4.9005 x 0.91
        // would make 37.71); eaves 2 x 10.92 m.
        {"gable over the eaves outline", GableOverEaves, "", 1,
         "軒天 33.12 ㎡ | 軒樋 21.8 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ"},
        // The main hip on the walls has none; the porch hip's plan 2.73 x
        // 0.91 = 2.4843 m² lies wholly outside the walls, the porch under it
        // no room of the house (the lines' 2.73 x 0.91 + 2 x 0.91 x 0.91
        // would make 4.1405). Eaves 32.76 + 2.73 + 2 x 0.91 = 37.31 m.
        {"porch hip beside a hip on the walls", HipOnWalls, PorchHip, 1,
         "軒天 2.48 ㎡ | 軒樋 37.3 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ"},
        // The hip over the eaves outline less the 9.10 x 0.91 = 8.281 m² of
        // its south strip that floor 2 stands over: 24.843 m². The south
        // eaves run under floor 2's wall, no eaves there: gutter 40.04 -
        // 10.92 = 29.12 m.
        {"storey above over the south eaves", HipOverEaves, UpperOverTheSouthEaves, 2,
         "軒天 24.84 ㎡ | 軒樋 29.1 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ"},
    };
    for (const auto& c : cases) EXPECT_EQ(box(c.roof, c.more, c.floors), c.rows) << c.what;
}

// The two-storey house with a one-storey wing entered by hand (HOUSE4), on
// the roof data the structural program saved with it. Floor 2's hip lies
// 910 mm beyond the walls all round: 10.92 x 10.01 = 109.3092 m² less the
// floor-2 box 9.10 x 8.19 = 74.529 m², 34.7802 m². The wing's gable (floor
// 1) over x 2240 .. 3440, y 2790 .. 5670 (2.275 x 5.46 = 12.4215 m²) less
// the part of the room under it (the room x 1280 .. 3200, y 3270 .. 5190;
// under the wing x 2240 .. 3200, 1.82 x 3.64 = 6.6248 m²): 5.7967 m². Total 40.5769 m², where the eaves and verges times their stored
// overhangs, capped at the walls, gave 46.39. Outline 2 x (10.92 + 8.19) =
// 38.22 m, taken as 38.2: skirting 19.1 m², apron 38.2 - 3 = 35.2 m.
TEST_F(SoffitApron, WingHouseSoffitEndsAtItsWalls) {
    ASSERT_TRUE(testing_support::CopyWingHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE4");
    EXPECT_EQ(Counted(Rows), "軒天 40.57 ㎡ | 軒樋 46.4 ｍ | 基礎巾木 19.1 ㎡ | 犬走り 35.2 ｍ");
}

// The L-shaped house entered by hand (HOUSE2), its roofs dragged over the
// wall boxes (the roof lines store 910 mm), roof data derived anew. Every
// roof face lies over the rooms of its floor: the floor-1 hip's south eaves
// run over the hall where the wing's gable goes on (no wall under them),
// and floor 2's gable over the stairwell (x -1840 .. 80, y 2310 .. 2790),
// no room of floor 2 but the stairs of floor 1 rising through it: no
// soffit anywhere (the eaves and verges capped at the walls gave 3.43 m²,
// the stairwell strip alone would be 3.64 x 0.91 = 3.31). Eaves in plan
// 52.78 m less the floor-1 hip's north and south eaves under floor 2
// (x -1840 .. 80, 2 x 3.64 m, no roof left beside them): 45.50 m. Outline 9.10 + 5.46 + 3.64 + 5.46 + 5.46 + 10.92 = 40.04 m:
// apron 40.0 - 3 = 37 m.
TEST_F(SoffitApron, LShapedHouseHasNoSoffitOverItsRooms) {
    ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE2");
    WriteSpec(tp.dataPath() + "HOUSE2.S1", {{6, 1}, {7, 1}, {14, 2}});
    StructDrawState = 4;
    StructFileRequest = 5;
    KozoLoad();
    roof_data::YaneDataGen();
    EXPECT_EQ(Counted({"軒天", "軒樋", "犬走り"}), "軒樋 45.5 ｍ | 犬走り 37 ｍ");
}

// The box with one 1820 mm door in its south wall (x 1440 .. 2400), the wall
// drawn up to it from either side, under the hip on the walls: a sliding
// door and a folding door of the same size are both openings of the wall.
// The wall line runs on through the door: ground wall length 32.76 m,
// skirting 32.7 x 0.5 = 16.35 m², apron 29.7 m (without the door 30.94 m
// would give 15.45 m² and 27.9 m). Net wall area: the walls 2.5 m high
// (the foundation's 0.5 m up to the eaves at 3.0 m), 32.76 x 2.5 = 81.9 m²,
// less the door's 1.82 x 2.0 = 3.64 m² taken as 4: 77.9 m².
TEST_F(SoffitApron, AFoldingDoorIsAnOpeningOfItsWallAsASlidingDoorIs) {
    for (const int kind : {2, 11}) {
        QByteArray text = QByteArray(BoxWalls) + HipOnWalls;
        text.replace("wall 0 0 4800 0\n", "wall 0 0 1440 0\nplan 1440 0 2400 0 " + QByteArray::number(kind) +
                                               " 3 2000 2000 0\nwall 2400 0 4800 0\n");
        EXPECT_EQ(project(text), "軒樋 32.7 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ") << kind;
        const RoofData data = ReadRoofData(tp.dataPath() + "BOX001.K7");
        EXPECT_EQ(data.header.groundWallLengthCm(), 3276) << kind;
        EXPECT_EQ(data.header.netWallAreaTenths(), 779) << kind;
    }
}

// Three storeys as the design program saves them (shared/geometry/tests/
// upper_storey_houses): the floor-1 stair arrives on floor 2 at x 1920 .. 2880,
// y 0 .. 480 (stored there going down), half of it under floor 3's east
// eaves; floor 2's stair rises into floor 3, whose stair hall stores the
// room going down or (walled) has none but is walled round. Floor 2's hip
// over the eaves outline 9.10 x 7.28 = 66.248 m² less the floor-2 box 7.28
// x 5.46 = 39.7488 m²: 26.4992 m²; floor 3's gable over 5.46 x 7.28 =
// 39.7488 m² less floor 3's box 3.64 x 5.46 = 19.8744 m² (the walled stair
// hall, which the rising stair stands for, in it): 19.8744 m². Total 46.3736
// m²; the arriving stair's 0.91 x 0.91 under floor 3's eaves is soffit (with
// it taken for the storey above, 45.5455).
TEST_F(SoffitApron, AStairArrivingUnderTheEavesAboveLeavesTheirSoffit) {
    for (const char* file : {"stair3.txt", "stair3_walled.txt"}) {
        QByteArray text = testing_support::ReadAll(
            testing_support::SourceFile(QStringLiteral("shared/geometry/tests/upper_storey_houses/") + QLatin1String(file)));
        const qsizetype end = text.indexOf('\n');
        text = "code BOX001" + text.mid(end);
        project(text);
        EXPECT_EQ(Counted({"軒天"}), "軒天 46.37 ㎡") << file;
    }
}

// The house cut by an oblique wall under a gable over its eaves outline
// (the 3D model boards the same 34.78 m²): the outline 10.92 x 9.10 m less
// the walls' plan, the triangle outside the oblique wall and the verges
// counted with the eaves.
TEST_F(SoffitApron, SoffitOutsideAnObliqueWallAndUnderTheVerges) {
    const QByteArray house =
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/oblique_soffit.txt")));
    const std::string rows = project(house, QStringLiteral("OBLQ01"));
    EXPECT_EQ(rows.substr(0, rows.find(" | ")), "軒天 34.78 ㎡") << rows;
}

namespace {

// A gable over the box's east half (x 2400 .. 4800) whose west verges run
// up along the east wall of a storey standing on the west half: sloping
// wall lines (kind 7), each 1920 units (3.64 m) in plan rising 1456 mm.
const char* const GableAgainstTheStoreyAbove = R"(face 1
roof 2400 0 3000 4800 0 3000 1 910
roof 4800 0 3000 4800 1920 4456 2 910
roof 4800 1920 4456 2400 1920 4456 3 910
roof 2400 1920 4456 2400 0 3000 7 910
face 2
roof 2400 1920 4456 4800 1920 4456 3 910
roof 4800 1920 4456 4800 3840 3000 2 910
roof 4800 3840 3000 2400 3840 3000 1 910
roof 2400 3840 3000 2400 1920 4456 7 910
)";
const char* const StoreyOnTheWestHalf = R"(floor 2
room 0 0 2400 3840 3
wall 0 0 2400 0
wall 2400 0 2400 3840
wall 2400 3840 0 3840
wall 0 3840 0 0
)";

using WallFlashing = SoffitApron;

}  // namespace

// Where a roof's verge rises along the wall of the storey above, the wall
// is flashed along it as along a level wall line: 2 x √(3.64² + 1.456²) =
// 2 x 3.9204 = 7.8408 m of 壁のし瓦 and 水切板金, taken as 7.8 (none were
// listed before).
TEST_F(WallFlashing, ASlopingWallLineIsFlashedBySlopedLength) {
    box(GableAgainstTheStoreyAbove, StoreyOnTheWestHalf, 2);
    int sloping = 0;
    for (const RoofDataElement& e : ReadRoofData(tp.dataPath() + "BOX001.K7").elements())
        sloping += e.kind() == roof_kind::RisingWall;
    EXPECT_EQ(sloping, 2);
    EXPECT_EQ(Counted({"壁のし瓦", "水切板金"}), "壁のし瓦 7.8 ｍ | 水切板金 7.8 ｍ");
}

namespace {

// An L of floor 1 (x 0 .. 2880, y 0 .. 1920 and a wing x -960 .. 2880, y
// 1920 .. 3840) with floor 2 over x 0 .. 1440, y 0 .. 1920, no roof of its
// own. The wing's gable (eaves 3000 mm at x -960 and 2880, ridge 4456 mm
// at x 960) has its south verges along y 1920, each running along floor
// 2's south wall for part of its length: the west one over x 0 .. 960
// (outside beyond it west of x 0), the east one over x 960 .. 1440 (beyond
// it a lean-to of the same slope against floor 2's east wall, its high
// edge 4092 mm at x 1440, eave at x 2880). All 4 in 10 up.
const char* const VergesPartlyAlongTheStoreyAbove = R"(code VERGEL
place 0 0
module 1820
floors 2
foundation 500
eaves 3000 6000
floor 1
room 0 0 2880 1920 5
room -960 1920 2880 3840 5
wall 0 0 2880 0
wall 2880 0 2880 3840
wall 2880 3840 -960 3840
wall -960 3840 -960 1920
wall -960 1920 0 1920
wall 0 1920 0 0
floor 2
room 0 0 1440 1920 3
wall 0 0 1440 0
wall 1440 0 1440 1920
wall 1440 1920 0 1920
wall 0 1920 0 0
floor 1
face 1 3500
roof -960 1920 3000 960 1920 4456 2
roof 960 1920 4456 960 3840 4456 3
roof 960 3840 4456 -960 3840 3000 2
roof -960 3840 3000 -960 1920 3000 1
face 2 3500
roof 960 1920 4456 2880 1920 3000 2
roof 2880 1920 3000 2880 3840 3000 1
roof 2880 3840 3000 960 3840 4456 2
roof 960 3840 4456 960 1920 4456 3
face 3 3500
roof 1440 0 4092 2880 0 3000 2
roof 2880 0 3000 2880 1920 3000 1
roof 2880 1920 3000 1440 1920 4092 2
roof 1440 1920 4092 1440 0 4092 3
)";

// A listing turned `turns` quarters round ((x, y) to (3840 - y, x) each
// time), each room's corners kept lower first.
QByteArray Turned(const char* text, int turns) {
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (int t = 0; t < turns; ++t)
        for (QString& l : lines) {
            QStringList w = l.split(u' ', Qt::SkipEmptyParts);
            if (w.isEmpty()) continue;
            std::vector<std::pair<int, int>> points;
            if (w[0] == QStringLiteral("room") || w[0] == QStringLiteral("wall")) points = {{1, 2}, {3, 4}};
            else if (w[0] == QStringLiteral("roof")) points = {{1, 2}, {4, 5}};
            for (const auto& [a, b] : points) {
                const int x = w[a].toInt(), y = w[b].toInt();
                w[a] = QString::number(3840 - y), w[b] = QString::number(x);
            }
            if (w[0] == QStringLiteral("room")) {
                const int x1 = w[1].toInt(), y1 = w[2].toInt(), x2 = w[3].toInt(), y2 = w[4].toInt();
                w[1] = QString::number(std::min(x1, x2)), w[3] = QString::number(std::max(x1, x2));
                w[2] = QString::number(std::min(y1, y2)), w[4] = QString::number(std::max(y1, y2));
            }
            l = w.join(u' ');
        }
    return lines.join(u'\n').toUtf8();
}

}  // namespace

// Where a verge runs along the wall of the storey above for part of its
// length, the roof meets the wall along that stretch and it is flashed
// there, by sloped length, as a sloping wall line is: the west verge from
// floor 2's west wall's outer face (x -27.7, half the 105 mm wall) to the
// ridge, 987.7 units, the east one from the ridge to the east wall's outer
// face (x 1467.7), 507.7: 1495.4 units in plan = 283.50 cm, sloped (4 in 10)
// 305.34 cm; with the lean-to's high edge along floor 2's east wall, 1920
// units = 364 cm: 669.34 cm, 6.6 m (before: the verges judged whole, as
// verges, 3.6 m). The roof data keeps each verge one line, a verge.
TEST_F(WallFlashing, AVergesStretchAlongTheWallOfTheStoreyAboveIsFlashed) {
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        project(Turned(VergesPartlyAlongTheStoreyAbove, turns), QStringLiteral("VERGEL"));
        int verges = 0, wallLines = 0;
        for (const RoofDataElement& e : ReadRoofData(tp.dataPath() + "VERGEL.K7").elements()) {
            verges += e.kind() == roof_kind::Verge;
            wallLines += e.kind() == roof_kind::RisingWall;
        }
        EXPECT_EQ(wallLines, 0);
        EXPECT_GE(verges, 2);
        EXPECT_EQ(Counted({"壁のし瓦", "水切板金"}), "壁のし瓦 6.6 ｍ | 水切板金 6.6 ｍ");
    }
    // A verge whose kind the user set by hand is what its kind says: the
    // west verge marked so in the roof plan file, its stretch (987.7 units,
    // 201.67 cm sloped) is not flashed: 467.67 cm, 4.6 m.
    project(VergesPartlyAlongTheStoreyAbove, QStringLiteral("VERGEL"));
    const QString m2 = tp.dataPath() + "VERGEL.M2";
    QByteArray bytes = testing_support::ReadAll(m2);
    bool marked = false;
    for (int r = 1; r < int(bytes.size()) / 256 && !marked; ++r)
        for (int slot = 0; slot < 14 && !marked; ++slot) {
            const auto word = [&](int v) {
                const int at = r * 256 + slot * 18 + 2 * v;
                return int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
            };
            if (word(0) != -960 || word(1) != 1920 || word(3) != 960 || word(4) != 1920 || word(6) <= 0) continue;
            bytes[r * 256 + 252] = char(uint8_t(bytes[r * 256 + 252]) | (1u << slot) & 0xFF);
            bytes[r * 256 + 253] = char(uint8_t(bytes[r * 256 + 253]) | ((1u << slot) >> 8));
            marked = true;
        }
    ASSERT_TRUE(marked);
    testing_support::WriteAll(m2, bytes);
    StructDrawState = 4;
    StructFileRequest = 5;
    KozoLoad();
    roof_data::YaneDataGen();
    EXPECT_EQ(Counted({"壁のし瓦", "水切板金"}), "壁のし瓦 4.6 ｍ | 水切板金 4.6 ｍ");
}

// Roofs of one floor entered over each other: each stretch of overhang has
// one soffit, under the roof as it stands (the higher face over it), where
// each face counted alike gave the overlap twice. Plan units, 1.82 m to 960.
// - A hip-gable roof over the eaves box x -480 .. 4320, y -480 .. 3360 and
//   a lower wing's hip (eaves 2100 mm, ridge 2919, under the main eave at
//   3000 everywhere) over x 1440 .. 4320, y -3120 .. 240: the main roof
//   4800 x 3840 less its room 3840 x 2880 and the wing room's part y -480
//   .. 0, 1920 x 480: 6451200; the wing 2880 x 3360 less its room 1920 x
//   2640 and the main room's x 1440 .. 3840, y 0 .. 240, and less the strip
//   y -480 .. 240 that the main roof covers (480 x 480 west, 480 x 720
//   east, the rest over rooms): 3456000; 9907200 units², 35.6083 m² (with
//   the wing's strip again, 37.6786).
// - A コの字 courtyard house under three hips over their eaves outlines
//   (480 out), overlapping in the two north corners: the outlines' union
//   41472000 less the rooms 25804800, 15667200 units², 56.3108 m² (each
//   hip alike, the corners' 2 x 691200 again: 61.2795).
TEST_F(SoffitApron, RoofsEnteredOverEachOtherHaveOneSoffit) {
    const struct {
        const char* file;
        const char* code;
        const char* soffit;
    } cases[] = {
        {"structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_wing.txt", "HGWING", "軒天 35.6 ㎡"},
        {"structure/roof_framing/roof_data/tests/fixtures/courtyard_hips.txt", "COURT1", "軒天 56.31 ㎡"},
    };
    for (const auto& c : cases) {
        const QByteArray house = testing_support::ReadAll(testing_support::SourceFile(QString::fromLatin1(c.file)));
        const std::string rows = project(house, QString::fromLatin1(c.code));
        EXPECT_EQ(rows.substr(0, rows.find(" | ")), c.soffit) << c.file;
    }
}
