// The site plan and the layout plan on real houses: the house a new user
// entered by clicks (its ".M8" written by the site plan as generated and
// edited once) and a generated house drawn as a user draws it (walls split
// where they meet and run on through the WC's door, plain columns stored as
// points at the wall ends), opened, imported, saved and generated anew.
#include "base/testing/test_support.h"
#include "design/layout/layout_plan.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/shell/shell_state.h"
#include "design/site/site_building.h"
#include "design/site/site_file.h"
#include "design/site/site_state.h"
#include "design/site/site_tools.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace design {
namespace {

using Row = std::array<int, 6>;
using Element = std::array<int, 5>;

std::vector<Row> OutlineRows() {
    std::vector<Row> rows;
    const auto& B = Site.SiteBuildingLines;
    for (int k = 1; k <= Site.SiteStatus(15); ++k)
        rows.push_back({B(1, k), B(2, k), B(3, k), B(4, k), B(5, k), B(6, k)});
    return rows;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the site plan as the main window's command does and saves it as
// "保存して作図終了" does.
void Open() {
    EditMode = 11;
    SikiStart();
}
void SaveTo(const QString& path) {
    PickState.subCommand = 16;
    SikiClick();
    ASSERT_EQ(DrawingKind, 700);
    SikiWrite(path, SiteSaveHeader);
}
void Import() {
    PickState.subCommand = 6;
    SikiClick();
}

class NewUserHouseSite : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ResetDesignModel();
        const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house"));
        const QStringList names = QDir(from).entryList(QDir::Files);
        ASSERT_TRUE(names.contains(QStringLiteral("HOUSE1.M8")));
        for (const QString& name : names) {
            ASSERT_TRUE(QFile::copy(from + u'/' + name, folder.dataPath() + name));
            QFile(folder.dataPath() + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        FolderList(1) = folder.dataPath();
        ProjectCode = QStringLiteral("HOUSE1");
        original = Bytes(folder.dataPath() + "HOUSE1.M8");
    }
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    QByteArray original;
};

// The stored plan: a 4-vertex boundary of 6720 x 4800 tenths (at 1820 mm a
// module, 12.74 x 9.1 m = 115.934 m², stored as 115 and 93), its four side
// lengths, the 16 outline lines of floor 1 and 28 roof lines; no north mark,
// and the building area stored as 0 (the plan file's floor 1 has no area).
// Opened and saved unchanged, the file comes back byte for byte; the building
// imported again from the plan gives the rows the file holds, in its order,
// centred on the middle of the floor-1 outline.
TEST_F(NewUserHouseSite, OpenedAndSavedUnchangedAndReimportedAsStored) {
    ASSERT_EQ(original.size(), 1024);
    Open();
    EXPECT_EQ(Site.SiteStatus(2), 4);
    EXPECT_EQ(Site.SiteStatus(8), 1);
    EXPECT_EQ(Site.SiteStatus(12), 0);
    EXPECT_EQ(Site.SiteStatus(15), 44);
    EXPECT_EQ(SiteAreaText(Site.SiteValues(3)), QStringLiteral("115.93"));
    const std::vector<Row> stored = OutlineRows();
    // Floor 1's outline: x -1120 .. 2720, y 1350 .. 4230.
    EXPECT_EQ(Site.SiteValues(6), 800.0f);
    EXPECT_EQ(Site.SiteValues(7), 2790.0f);

    const QString saved = folder.dataPath() + "SAVED.M8";
    SaveTo(saved);
    EXPECT_EQ(Bytes(saved), original);

    Open();
    Import();
    EXPECT_EQ(OutlineRows(), stored);
    EXPECT_EQ(Site.SiteValues(6), 800.0f);
    EXPECT_EQ(Site.SiteValues(7), 2790.0f);
    // The walls run on through their openings: the window of the south wall
    // from x 320 to 800 lies on the wall piece it was drawn on.
    EXPECT_EQ(stored[7], (Row{320, 4230, 800, 4230, 1, 0}));
    EXPECT_EQ(stored[13], (Row{320, 4230, 800, 4230, 1, 0}));
    SaveTo(folder.dataPath() + "AGAIN.M8");
    EXPECT_EQ(Bytes(folder.dataPath() + "AGAIN.M8"), original);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The layout generated from the house's site file: the boundary closed in
// four solid lines, then the outline's 16 solid lines and the 28 roof lines
// dotted, every line with its left end first (the upper end first when
// upright).
TEST_F(NewUserHouseSite, LayoutFromTheStoredSitePlan) {
    const SitePlanData site = ReadSitePlanFile(folder.dataPath() + "HOUSE1.M8");
    ASSERT_TRUE(site.exists);
    EXPECT_EQ(site.params[15], 1820);
    ResetDesignModel();
    ShapeFaceTable(4, 1500);
    ShapeFaceNext(4);
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingParams(1, 2) = 1910;
    ModuleSize = 1910;
    HaiLoad();
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_EQ(DrawingParams(1, 2), 1820);
    ASSERT_EQ(FaceNext(1), 49);
    std::vector<Element> got;
    for (int i = 1; i < FaceNext(1); ++i)
        got.push_back({FaceDrawingTable(1, 1, i), FaceDrawingTable(1, 2, i), FaceDrawingTable(1, 3, i),
                       FaceDrawingTable(1, 4, i), FaceDrawingTable(1, 5, i)});
    const std::vector<Element> boundary{{-2080, 870, 4640, 870, 1},
                                        {4640, 870, 4640, 5670, 1},
                                        {-2080, 5670, 4640, 5670, 1},
                                        {-2080, 870, -2080, 5670, 1}};
    EXPECT_EQ(std::vector<Element>(got.begin(), got.begin() + 4), boundary);
    // Outline row 1 (-1120, 1350)-(800, 1350) as it is; row 4 drawn west from
    // (2240, 4230) to (1280, 4230) and row 7 up from (-1120, 2310) to
    // (-1120, 1830) turned round.
    EXPECT_EQ(got[4], (Element{-1120, 1350, 800, 1350, 1}));
    EXPECT_EQ(got[7], (Element{1280, 4230, 2240, 4230, 1}));
    EXPECT_EQ(got[10], (Element{-1120, 1830, -1120, 2310, 1}));
    // Roof line 2 (1760, 2310)-(2720, 1350) and roof line 3 as stored.
    EXPECT_EQ(got[21], (Element{1760, 2310, 2720, 1350, 2}));
    EXPECT_EQ(got[22], (Element{800, 1350, 1760, 2310, 2}));
    for (int i = 4; i < 20; ++i) EXPECT_EQ(got[size_t(i)][4], 1) << i;
    for (int i = 20; i < 48; ++i) EXPECT_EQ(got[size_t(i)][4], 2) << i;
    for (const Element& e : got) EXPECT_TRUE(e[0] < e[2] || (e[0] == e[2] && e[1] <= e[3]));
}

// The generated one-floor house: three rooms (洗面 and ＷＣ along the north,
// the hall along the south) on a 2 x 2 module box, its walls split where
// they meet, the WC's door drawn on the wall between WC and hall, a plain
// column at every wall end. Placed by the generator at (320, 390). Every
// column touches a room and the door and the two inner walls have rooms on
// both sides, so the outline is the seven outer wall pieces, in plan order;
// the centre is the middle of x 320 .. 2240, y 390 .. 2310. With no boundary
// and no north mark, the save stores zero extents, the floor-1 area 13.2 as
// the building area (13 and 20), and the outline as kind-5 records; the
// layout generated from that file holds the seven lines.
TEST(GeneratedHouseSite, WcHallOutlineSaveAndLayout) {
    ResetStartState();
    ResetDesignModel();
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/wc_hall.txt")),
                             folder.dataPath());
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("WCHAL1");
    Open();
    EXPECT_EQ(Site.SiteStatus(15), 0);
    Import();
    const std::vector<Row> outline{{320, 390, 1760, 390, 1, 0},    {1760, 390, 2240, 390, 1, 0},
                                   {2240, 390, 2240, 1350, 1, 0},  {2240, 1350, 2240, 2310, 1, 0},
                                   {2240, 2310, 320, 2310, 1, 0},  {320, 2310, 320, 1350, 1, 0},
                                   {320, 1350, 320, 390, 1, 0}};
    EXPECT_EQ(OutlineRows(), outline);
    EXPECT_EQ(Site.SiteValues(6), 1280.0f);
    EXPECT_EQ(Site.SiteValues(7), 1350.0f);
    // The plan tables keep every element: the filter marks nothing deleted.
    int live = 0;
    for (int i = 1; i < PlanElementNext(1, 1); ++i) live += PlanElementTable(5, 1, i) > 0;
    EXPECT_EQ(live, 19);

    const QString path = folder.dataPath() + "WCHAL1.M8";
    SaveTo(path);
    const SitePlanData d = ReadSitePlanFile(path);
    ASSERT_TRUE(d.exists);
    const std::array<int16_t, 16> header{0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 20, 0, 0, 0, 0, 1820};
    EXPECT_EQ(d.params, header);
    ASSERT_EQ(d.records.size(), 1);
    for (int e = 0; e < 7; ++e) {
        const auto& r = outline[size_t(e)];
        EXPECT_EQ(d.records[0].entry[e], (std::array<int16_t, 5>{int16_t(r[0]), int16_t(r[1]), int16_t(r[2]),
                                                                 int16_t(r[3]), 5}));
    }
    EXPECT_EQ(d.records[0].entry[7][4], 0);
    EXPECT_EQ(Bytes(path).size(), 512);

    const std::vector<LayoutElement> layout = LayoutFromSite(d);
    ASSERT_EQ(layout.size(), 7u);
    EXPECT_EQ(layout[4], (LayoutElement{2240, 2310, 320, 2310, 1}));  // ordered when stored
    ResetDesignModel();
    ShapeFaceTable(4, 1500);
    ShapeFaceNext(4);
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("WCHAL1");
    HaiLoad();
    ASSERT_EQ(FaceNext(1), 8);
    EXPECT_EQ((Element{FaceDrawingTable(1, 1, 5), FaceDrawingTable(1, 2, 5), FaceDrawingTable(1, 3, 5),
                       FaceDrawingTable(1, 4, 5), FaceDrawingTable(1, 5, 5)}),
              (Element{320, 2310, 2240, 2310, 1}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
}  // namespace design
