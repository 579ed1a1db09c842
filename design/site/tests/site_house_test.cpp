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
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/entry_dialogs.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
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
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
        ASSERT_TRUE(QFile::exists(folder.dataPath() + "HOUSE1.M8"));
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
// dotted (18 lines: the ten that two faces share are drawn once), every line
// with its left end first (the upper end first when upright).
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
    ASSERT_EQ(FaceNext(1), 39);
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
    for (int i = 20; i < 38; ++i) EXPECT_EQ(got[size_t(i)][4], 2) << i;
    for (int i = 20; i < 38; ++i)
        for (int j = 20; j < i; ++j) EXPECT_NE(got[size_t(i)], got[size_t(j)]) << i << " " << j;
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

// The same house with a site entered as a user enters it: a triangle of
// 7280, 9100 and 5460 mm (4, 5 and 3 modules, a right angle between the
// first and the last side) clicked at canvas (0, 0), (384, 0), (0, 288) and
// closed, each proposed length taken as it stands; a north mark at 90
// degrees clicked at (900, 150); the building imported, turned and moved.
// The solver keeps the right triangle and centres its box, 3840 x 2880 tenths, on (5360, 3510):
// x 3440 .. 7280, y 2070 .. 4950. Its area 3840 x 2880 / 2 tenths² at
// 1.82 / 960 m a tenth is 19.8744 m², stored as 19 and 87. The north mark
// about (9000, 1500): first end (9000, 1945), head (9000, 1045), so the
// drawing extent is the boundary box widened to the mark's box and its
// 300 margin: x 3440 .. 9300, y 745 .. 4950. The layout drawn from the saved
// file: three boundary lines, the four lines of the arrow and the outline.
TEST(GeneratedHouseSite, WcHallSiteEnteredSavedAndLaidOut) {
    ResetStartState();
    ResetDesignModel();
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/wc_hall.txt")),
                             folder.dataPath());
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("WCHAL1");
    Open();
    QStringList proposals;
    const auto take = [&](const char* value) {
        dialogs.onShow([&proposals, value](QDialog& d) {
            auto& e = dynamic_cast<shared::FormSuin&>(d);
            proposals << e.Text1->text();
            if (value) e.Text1->setText(QString::fromUtf8(value));
            e.Command1->click();
        });
    };
    for (int k = 0; k < 3; ++k) take(nullptr);
    PickState.subCommand = 0;
    PickState.pickStyle = 6;
    const float pts[4][2] = {{0, 0}, {384, 0}, {0, 288}, {0, 0}};
    for (int i = 1; i <= 4; ++i) {
        PickState.x[i] = pts[i - 1][0];
        PickState.y[i] = pts[i - 1][1];
    }
    PickState.pickStep = 4;
    SikiClick();
    EXPECT_EQ(proposals, QStringList({"7280", "9100", "5460"}));
    ASSERT_EQ(Site.SiteStatus(2), 3);
    ASSERT_EQ(Site.SiteStatus(4), 1);
    std::vector<std::array<int, 2>> corners;
    for (int k = 1; k <= 4; ++k) corners.push_back({Site.SiteVertexTable(1, k), Site.SiteVertexTable(2, k)});
    // Clicked clockwise on the screen, the order the boundary keeps; record 4
    // repeats vertex 1.
    const std::vector<std::array<int, 2>> solved{{3440, 2070}, {7280, 2070}, {3440, 4950}, {3440, 2070}};
    EXPECT_EQ(corners, solved);
    EXPECT_EQ(SiteAreaText(Site.SiteValues(3)), QStringLiteral("19.87"));

    take("90");
    PickState.subCommand = 10;
    PickState.pickStyle = 0;
    PickState.pickStep = 0;
    CursorPos = {900, 150};
    SikiClick();
    ASSERT_EQ(Site.SiteStatus(12), 1);
    Import();
    ASSERT_EQ(Site.SiteStatus(15), 7);
    // Turned 90 degrees clockwise about its centre (1280, 1350), then moved
    // 3640 mm (1920 tenths) right and down: (x, y) goes to (4550 - y, x + 1990).
    take("90");
    PickState.subCommand = 7;
    SikiClick();
    take("3640");
    take("3640");
    PickState.subCommand = 8;
    SikiClick();
    const std::vector<Row> placed{{4160, 2310, 4160, 3750, 1, 0}, {4160, 3750, 4160, 4230, 1, 0},
                                  {4160, 4230, 3200, 4230, 1, 0}, {3200, 4230, 2240, 4230, 1, 0},
                                  {2240, 4230, 2240, 2310, 1, 0}, {2240, 2310, 3200, 2310, 1, 0},
                                  {3200, 2310, 4160, 2310, 1, 0}};
    EXPECT_EQ(OutlineRows(), placed);
    EXPECT_EQ(Site.SiteValues(6), 3200.0f);
    EXPECT_EQ(Site.SiteValues(7), 3270.0f);

    const QString path = folder.dataPath() + "WCHAL1.M8";
    SaveTo(path);
    const SitePlanData d = ReadSitePlanFile(path);
    ASSERT_TRUE(d.exists);
    const std::array<int16_t, 16> header{3440, 7280, 2070, 4950, 19, 87, 0, 0, 0, 13, 20, 3440, 9300, 745, 4950, 1820};
    EXPECT_EQ(d.params, header);
    ASSERT_EQ(d.records.size(), 1);
    const auto& e = d.records[0].entry;
    EXPECT_EQ(e[3], (std::array<int16_t, 5>{9000, 1945, 9000, 1045, 2}));
    for (int k = 4; k < 7; ++k) EXPECT_EQ(e[size_t(k)][4], 3);
    EXPECT_EQ((std::array<int, 3>{e[4][0] * 1000 + e[4][1], e[5][0] * 1000 + e[5][1], e[6][0] * 1000 + e[6][1]}),
              (std::array<int, 3>{7280, 9100, 5460}));
    for (int k = 0; k < 7; ++k) {
        const Row& r = placed[size_t(k)];
        EXPECT_EQ(e[size_t(k) + 7], (std::array<int16_t, 5>{int16_t(r[0]), int16_t(r[1]), int16_t(r[2]),
                                                             int16_t(r[3]), 5}));
    }
    EXPECT_EQ(e[13][4], 5);
    EXPECT_EQ(e[14][4], 0);

    ASSERT_TRUE(QFile::exists("/usr/bin/python3")) << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start("/usr/bin/python3", {testing_support::SourceFile("design/site/tests/decode_site_plan.py"), path});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    const QStringList lines = QString::fromUtf8(proc.readAllStandardOutput()).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "kinds 1 1 1 2 3 3 3 5 5 5 5 5 5 5");
    EXPECT_EQ(lines[3], "area 19.8744");

    ResetDesignModel();
    ShapeFaceTable(4, 1500);
    ShapeFaceNext(4);
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("WCHAL1");
    HaiLoad();
    ASSERT_EQ(FaceNext(1), 15);
    std::vector<Element> got;
    for (int i = 1; i < FaceNext(1); ++i)
        got.push_back({FaceDrawingTable(1, 1, i), FaceDrawingTable(1, 2, i), FaceDrawingTable(1, 3, i),
                       FaceDrawingTable(1, 4, i), FaceDrawingTable(1, 5, i)});
    // The arrow: tail to head; the cross bar through the midpoints of the
    // chords at 15 degrees either side (8887.5 and 9112.5 go to the even
    // 8888 and 9112); the barb from the head to the quarter points.
    const std::vector<Element> arrow{{9000, 1045, 9000, 1945, 1},
                                     {8888, 1465, 9112, 1465, 1},
                                     {8944, 1255, 9000, 1045, 1},
                                     {8944, 1255, 9056, 1255, 1}};
    EXPECT_EQ(std::vector<Element>(got.begin() + 3, got.begin() + 7), arrow);
    EXPECT_EQ(got[7], (Element{4160, 2310, 4160, 3750, 1}));
    EXPECT_EQ(got[9], (Element{3200, 4230, 4160, 4230, 1}));
    EXPECT_EQ(got[11], (Element{2240, 2310, 2240, 4230, 1}));
    // The boundary: side 2 from (7280, 2070) to (3440, 4950) stored west end first.
    const std::vector<Element> boundary{
        {3440, 2070, 7280, 2070, 1}, {3440, 4950, 7280, 2070, 1}, {3440, 2070, 3440, 4950, 1}};
    EXPECT_EQ(std::vector<Element>(got.begin(), got.begin() + 3), boundary);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The generated one-floor trial house of 6 x 3 modules (placed at (320, 390))
// with a bay window on its north wall and every opening kind: the outline
// holds its outer walls, the two bay-window walls across the bay's opening
// (kind 18), and the openings on the outer walls (hinged door, sliding
// windows, fixed window, single sliding door, shutter, folding door), each
// on its own line in plan order. The bay's side walls, its window and fixed
// window (entered with the bay-window tools) give none; the inner walls and
// doors, the waist wall and hanging wall inside and every column, all with
// rooms on both sides or touching a room, give none either.
TEST(GeneratedHouseSite, BayWindowHouseOutline) {
    ResetStartState();
    ResetDesignModel();
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/bay_window.txt")),
                             folder.dataPath());
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("BAY1");
    Open();
    Import();
    // Plan (x, y) at (x + 320, y + 390).
    const std::vector<Row> outline{
        {320, 390, 1280, 390, 1, 0},    {1280, 390, 2240, 390, 1, 0},   {2240, 390, 3200, 390, 1, 0},
        {3200, 390, 5120, 390, 1, 0},   {5120, 390, 6080, 390, 1, 0},   {320, 390, 320, 1350, 1, 0},
        {320, 2310, 320, 1350, 1, 0},   {320, 2310, 320, 3270, 1, 0},   {320, 3270, 1280, 3270, 1, 0},
        {3200, 3270, 1280, 3270, 1, 0}, {4160, 3270, 3200, 3270, 1, 0}, {5120, 3270, 4160, 3270, 1, 0},
        {6080, 3270, 5120, 3270, 1, 0}, {6080, 390, 6080, 1350, 1, 0},  {6080, 1350, 6080, 2310, 1, 0},
        {6080, 2310, 6080, 3270, 1, 0}};
    EXPECT_EQ(OutlineRows(), outline);
    EXPECT_EQ(Site.SiteValues(6), 3200.0f);
    EXPECT_EQ(Site.SiteValues(7), 1830.0f);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
}  // namespace design
