// The soffit and apron rows of the take-off on whole houses: the roof data
// derived as 小屋伏図作成 derives it and counted as the take-off counts it,
// against areas and lengths worked by hand from the houses' walls and roofs.
// A roof dragged over the wall box has its edges on the walls: no soffit
// under it, whatever overhang its lines store; a roof drawn over the eaves
// outline keeps the soffit of the overhang it stores.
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
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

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
    // The box under `roof`, its roof data derived anew, counted.
    std::string box(const char* roof) {
        const QString description = tp.file(QStringLiteral("box.txt"));
        testing_support::WriteAll(description, QByteArray(BoxWalls) + roof);
        projgen::GenerateProject(description, tp.dataPath());
        ProjectCode = QStringLiteral("BOX001");
        // 軒天 plain (eaves construction 1), a gutter, 犬走り 有り.
        WriteSpec(tp.dataPath() + "BOX001.S1", {{6, 1}, {7, 1}, {14, 2}});
        StructDrawState = 4;
        StructFileRequest = 5;
        KozoLoad();
        roof_data::YaneDataGen();
        EXPECT_TRUE(QFile::exists(tp.dataPath() + "BOX001.K7"));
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

TEST_F(SoffitApron, RoofOverTheEavesOutlineKeepsItsOverhang) {
    // Eaves 2 x 10.92 + 2 x 9.10 = 40.04 m, 910 mm beyond the walls:
    // 40.04 x 0.91 = 36.4364 m², listed to the hundredth with the rest dropped.
    EXPECT_EQ(box(HipOverEaves), "軒天 36.43 ㎡ | 軒樋 40 ｍ | 基礎巾木 16.35 ㎡ | 犬走り 29.7 ｍ");
}

// The two-storey house with a one-storey wing entered by hand (HOUSE4), on
// the roof data the structural program saved with it. Floor 2's hip lies
// 910 mm beyond the walls all round: eaves 2 x 10.92 + 2 x 10.01 = 41.86 m,
// 38.0926 m². The wing's gable (floor 1): eaves 2 x 2.275 m at 910 mm beyond
// its walls, 4.1405 m²; each verge two runs of 3.05223 m sloped (2.73 m in
// plan, 1.365 m rise). The east verge stands 455 mm beyond the wing's east
// wall (x 12, y 5 .. 9), which reaches 455 mm further at each corner: 455 mm
// deep over y 4.5 .. 9.5, 910 over the rest, 530.83 mm on each run, 3.2405
// m²; the bay window under it stands out below the eaves and does not count.
// The west verge lies on the main block's wall (floor 1 y 0 .. 5, floor 2
// above it y 0 .. 9): no soffit there, 910 mm over y 9 .. 10 (a third of the
// southern run), 0.9258 m². Total 46.3994 m² where the stored overhangs
// alone give 53.34. Outline 2 x (10.92 + 8.19) = 38.22 m, taken as 38.2:
// skirting 19.1 m², apron 38.2 - 3 = 35.2 m.
TEST_F(SoffitApron, WingHouseSoffitEndsAtItsWalls) {
    ASSERT_TRUE(testing_support::CopyWingHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE4");
    EXPECT_EQ(Counted(Rows), "軒天 46.39 ㎡ | 軒樋 46.4 ｍ | 基礎巾木 19.1 ㎡ | 犬走り 35.2 ｍ");
}

// The L-shaped house entered by hand (HOUSE2), its roofs dragged over the
// wall boxes (the roof lines store 910 mm), roof data derived anew. Every
// eaves and verge lies on a wall line but where the hall joins the two
// wings (x 80 .. 1040 at y 3750, no wall there): the floor-1 hip's south
// eaves (9.10 m, a fifth of it over the hall, 0.2 x 910 = 182 mm on
// average) 9.10 x 0.182 = 1.6562 m², and the gable's north verge east of
// the ridge (2.9403 m sloped, two thirds over the hall) 2.9403 x 0.60667 =
// 1.7838 m²: 3.43998 m² where the stored overhang gives 56.05. Eaves in
// plan 52.78 m less the floor-1 hip's north and south eaves under floor 2
// (x -1840 .. 80, 2 x 3.64 m, no roof left beside them): 45.50 m. Outline
// 9.10 + 5.46 + 3.64 + 5.46 + 5.46 + 10.92 = 40.04 m:
// apron 40.0 - 3 = 37 m.
TEST_F(SoffitApron, LShapedHouseSoffitOnlyWhereNoWallIsUnderTheRoofEdge) {
    ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE2");
    WriteSpec(tp.dataPath() + "HOUSE2.S1", {{6, 1}, {7, 1}, {14, 2}});
    StructDrawState = 4;
    StructFileRequest = 5;
    KozoLoad();
    roof_data::YaneDataGen();
    EXPECT_EQ(Counted({"軒天", "軒樋", "犬走り"}), "軒天 3.43 ㎡ | 軒樋 45.5 ｍ | 犬走り 37 ｍ");
}
