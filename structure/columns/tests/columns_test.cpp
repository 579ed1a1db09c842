// Column plan rules: defaults from the master data, generation with grading,
// and the column list.
#include "base/paths.h"
#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "structure/columns/hasira_table.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace structure;

namespace {

class ColumnGen : public ::testing::Test {
protected:
    void SetUp() override {
        AllocatePlanTables();
        AllocateTable(StructTable::Column);
        ProjectSettings(9) = 2;
    }
    static void element(int f, std::array<int, 7> v) {
        const int n = PlanElementCount(f);
        for (int k = 1; k <= 7; ++k) PlanElementTable(k, f, n) = static_cast<int16_t>(v[k - 1]);
        PlanElementCount(f) = static_cast<int16_t>(n + 1);
    }
    static void column(int x, int y, int word = 3) { element(1, {x, y, 0, 0, word, 0, 0}); }
    static void room(int x1, int y1, int x2, int y2, int type, int code = 1, int x3 = 0, int y3 = 0) {
        const int n = RoomCount(1);
        const int v[8] = {x1, y1, x2, y2, type, x3, y3, code};
        for (int k = 1; k <= 8; ++k) RoomTable(k, 1, n) = static_cast<int16_t>(v[k - 1]);
        RoomCount(1) = static_cast<int16_t>(n + 1);
    }
    static std::vector<int> kinds(int f = 1) {
        std::vector<int> out;
        for (int r = 1; r < ColumnCount(f); ++r) out.push_back(ColumnTable(f, 3, r));
        return out;
    }
};

TEST(ColumnEdge, PointOnEdge) {
    struct Case {
        double px, py, ax, ay, bx, by;
        bool on;
    } cases[] = {
        {500, 10, 0, 0, 960, 0, true},       // within 20 of a horizontal edge
        {500, 21, 0, 0, 960, 0, false},      // 21 off
        {980, 0, 0, 0, 960, 0, true},        // 20 past the end still counts
        {990, 0, 0, 0, 960, 0, false},
        {500, 0, 960, 0, 0, 0, true},        // stored right to left
        {0, 500, 0, 960, 0, 0, true},        // near vertical, stored from the lower end
        {0, 500, 0, 0, 0, 960, true},
        {25, 500, 0, 0, 0, 960, false},
        {480, 480, 0, 0, 960, 960, true},    // oblique
        {480, 520, 0, 0, 960, 960, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOnEdge(c.px, c.py, c.ax, c.ay, c.bx, c.by), c.on) << c.px << "," << c.py;
}

TEST_F(ColumnGen, ColumnsFromThePlan) {
    element(2, {300, 400, 0, 0, 3, 0, 0});
    column(100, 100, 103);  // hundreds digit: not taken
    column(200, 100, 14);   // a round column: not taken
    column(300, 100, 9);    // vertical half column
    column(400, 100, 10);   // horizontal half column
    HasiraGen({4, 2});
    EXPECT_EQ(kinds(1), (std::vector<int>{8, 7}));
    ASSERT_EQ(kinds(2), std::vector<int>{2});
    EXPECT_EQ(ColumnTable(2, 1, 1), 300);
    EXPECT_EQ(ColumnTable(2, 2, 1), 400);
    EXPECT_EQ(ColumnTable(2, 4, 1), 4);
    EXPECT_EQ(ColumnTable(2, 5, 1), 2);
}

TEST_F(ColumnGen, FacesToJapaneseRooms) {
    room(0, 0, 960, 960, 2);       // 和室
    room(960, 0, 1920, 960, 1);    // 洋室
    room(0, 960, 960, 1920, 14);   // 仏間
    column(0, 0);        // corner of the 和室
    column(960, 480);    // wall 和室 / 洋室
    column(480, 960);    // wall 和室 / 仏間
    column(25, 0);       // 25 from the corner: still at the end
    column(30, 0);       // 30 from it: one face
    column(1400, 0);     // only by the 洋室
    column(960, 1);      // a half column inside a wall keeps its kind
    PlanElementTable(5, 1, 7) = 10;
    HasiraGen({1, 1});
    EXPECT_EQ(kinds(), (std::vector<int>{2, 3, 4, 2, 3, 2, 7}));
}

TEST_F(ColumnGen, TriangularRoomEdges) {
    room(0, 0, 960, 0, 2, 10000, 0, 960);
    column(480, 0);
    column(480, 480);  // on the hypotenuse B-C
    column(0, 480);
    HasiraGen({1, 1});
    EXPECT_EQ(kinds(), (std::vector<int>{3, 3, 3}));
}

TEST_F(ColumnGen, OpeningsBesideColumns) {
    column(0, 0);
    column(960, 0);
    column(1920, 0);
    element(1, {0, 0, 960, 0, 2, 0, 0});     // sliding door, field 7 = 0
    element(1, {960, 0, 1920, 0, 2, 0, 0});
    element(1, {0, 5000, 960, 5000, 4, 0, 0});  // hinged door away from any 和室
    HasiraGen({1, 1});
    EXPECT_EQ(kinds(), (std::vector<int>{3, 4, 3}));
}

TEST_F(ColumnGen, HingedDoorNeedsBothEndsOnOneEdge) {
    room(0, 0, 960, 960, 2);
    column(0, 0);
    column(3000, 0);
    element(1, {0, 0, 3000, 0, 4, 0, 5});   // second end off the edge
    element(1, {0, 0, 960, 0, 6, 10000, 5});  // field 6 of 10000: left unmarked
    HasiraGen({1, 1});
    EXPECT_EQ(kinds(), (std::vector<int>{2, 2}));
}

TEST_F(ColumnGen, KindCapsAtFourClearFaces) {
    room(0, 0, 960, 960, 2);
    room(960, 0, 1920, 960, 2);
    column(960, 480);
    for (int k = 0; k < 3; ++k) element(1, {960, 480, 960 + 100 * (k + 1), 2000, 2, 0, 0});
    HasiraGen({1, 1});
    EXPECT_EQ(kinds(), std::vector<int>{6});
}

TEST_F(ColumnGen, FloorLimit) {
    for (int i = 0; i < 720; ++i) column(10 * i, 0);
    HasiraGen({1, 1});
    EXPECT_EQ(ColumnCount(1), 700);
    EXPECT_EQ(ColumnTable(1, 1, 699), 6980);
}

class ColumnList : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateTable(StructTable::Column);
        ProjectSettings(9) = 3;
        names = {};
        names[3] = QStringLiteral("ﾋﾉｷ  ");
        names[4] = QStringLiteral("杉材料名称");
    }
    static void put(int f, int word, int species = 0, int size = 1) {
        const int n = ColumnCount(f);
        const int v[5] = {100, 100, word, species, size};
        for (int k = 1; k <= 5; ++k) ColumnTable(f, k, n) = static_cast<int16_t>(v[k - 1]);
        ColumnCount(f) = static_cast<int16_t>(n + 1);
    }
    QStringList rows() const {
        QStringList out;
        for (const QuantityLine& l : HasiraList(names)) out << l.item + "|" + QString::number(l.quantity) + l.unit;
        return out;
    }
    std::array<QString, 11> names;
};

TEST_F(ColumnList, RowsOrderAndTexts) {
    EXPECT_TRUE(rows().isEmpty());
    put(1, 3, 4, 2);
    put(1, 3, 4, 2);
    put(1, 2, 3, 1);
    put(1, 0, 3, 1);    // deleted
    put(1, 13, 0, 65);  // text
    put(1, 101, 0, 1);
    put(2, 101, 0, 1);  // the through column's upper record
    put(2, 9, 5, 3);
    put(2, 202, 0, 5);
    put(3, 7, 3, 1);
    put(3, 100, 0, 1);  // a reused record of grade 0
    EXPECT_EQ(rows(), (QStringList{
                          "1階 ヒノキ　　 ３ｍ柱  3.5寸 一 等 柱|1本",
                          "1階 杉材料名称 ３ｍ柱  4.0寸 一方無地|2本",
                          "1階  通し柱  3.5寸 一等並柱|1本",
                          "2階  ３ｍ柱 床　柱|1本",
                          "2階  ４ｍ柱  5.5寸 一 等 柱|1本",
                          "3階 ヒノキ　　 ３ｍ柱 半　柱 一等並柱|1本",
                          "3階  通し柱  3.5寸 一等並柱|1本",
                      }));
}

}  // namespace

namespace {

// n records of zeros with the given words; words of records past n are left out
// (a short file simply does not hold them).
QByteArray Records(int n, std::initializer_list<std::tuple<int, int, int>> words) {
    QByteArray b(256 * n, '\0');
    for (auto [r, byte, v] : words) {
        if (r > n) continue;
        b[256 * (r - 1) + byte] = char(v & 0xff);
        b[256 * (r - 1) + byte + 1] = char((v >> 8) & 0xff);
    }
    return b;
}

}  // namespace

TEST(ColumnMasterFiles, DefaultClassesFromTheS1FileAndMembers) {
    QTemporaryDir dir;
    base::SetProgramFolderOverride(dir.path() + "/");
    StructStringTable(1) = dir.path() + "/";
    ProjectCode = QStringLiteral("ABC");
    const QString s1 = dir.path() + "/ABC.S1", zaiset = dir.path() + "/ZAISET.K";
    auto run = [&] { return HasiraEntryStep(); };
    struct Case {
        int s1Records, s1Material, s1Size, zaisetMaterial;  // zaisetMaterial -1: no file
        int species, size;
    } cases[] = {
        {10, 29, 15, -1, 3, 2},   // 29 → 3; size entry 15 → 2
        {10, 0, 0, -1, 1, 1},     // (0 − 1) div 14 truncates to 0 → 1
        {10, 141, 1, 57, 5, 1},   // 141 → 11: refused, "ZAISET.K" gives 5
        {10, 141, 1, 200, 1, 1},  // "ZAISET.K" out of range → 1
        {5, 29, 15, 43, 4, 1},    // fewer than 8 records: the file is left, "ZAISET.K" gives 4
        // The shipped member table: 柱 of 杉 (entry 1), its sill brace
        // (土台火打) of 米松 (29): a column takes the 柱's species, as it
        // does once a take-off has written it into the ".S1".
        {5, 0, 0, 1, 1, 1},
        {0, 0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        if (c.s1Records > 0) testing_support::WriteAll(s1, Records(c.s1Records, {{8, 76, c.s1Material}, {10, 36, c.s1Size}}));
        else QFile::remove(s1);
        QFile::remove(zaiset);
        // The member "柱" (record 2 entry 3); the sill brace (record 1 entry
        // 2) of another species.
        if (c.zaisetMaterial >= 0)
            testing_support::WriteAll(zaiset, Records(2, {{1, 84, 29 == c.zaisetMaterial ? 15 : 29}, {2, 168, c.zaisetMaterial}}));
        const ColumnDefaults d = run();
        EXPECT_EQ(d.species, c.species) << c.s1Material;
        EXPECT_EQ(d.size, c.size) << c.s1Material;
        EXPECT_EQ(StructStringTable(12), " " + QString::number(c.species));
        EXPECT_EQ(QFile::exists(s1), c.s1Records > 0);
    }
    // Neither file present: the previous class stays, and nothing is created.
    QFile::remove(s1);
    QFile::remove(zaiset);
    StructStringTable(12) = QStringLiteral(" 7");
    EXPECT_EQ(run().species, 7);
    EXPECT_FALSE(QFile::exists(s1));
    EXPECT_FALSE(QFile::exists(zaiset));
    base::SetProgramFolderOverride({});
}

namespace {

class ColumnInput : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateTable(StructTable::Column);
        ProjectSettings(9) = 3;
    }
    static int kind(int f, int r) { return ColumnTable(f, 3, r); }
    ColumnDefaults d{3, 2};
};

}  // namespace

TEST_F(ColumnInput, GradesAndLengthClasses) {
    const PlaceResult a = HasiraPlace(1, 5, 960, 960, d);  // 四方無地
    EXPECT_EQ(a.stored, 1);
    EXPECT_EQ(ColumnTable(1, 4, 1), 3);
    EXPECT_EQ(ColumnTable(1, 5, 1), 1);  // size 1, not the default size
    ColumnTable(1, 3, 1) = 106;
    EXPECT_EQ(HasiraPlace(1, 1, 960, 960, d).stored, 0);
    EXPECT_EQ(kind(1, 1), 102);  // 一 等 柱 keeps the length class
    ColumnTable(1, 3, 1) = 106;
    HasiraPlace(1, 11, 960, 960, d);
    EXPECT_EQ(kind(1, 1), 206);
    EXPECT_EQ(HasiraPlace(1, 11, 0, 0, d).stored, 2);
    EXPECT_EQ(kind(1, 2), 202);
    EXPECT_EQ(ColumnCount(1), 3);
}

TEST_F(ColumnInput, ThroughColumnPairing) {
    // Floor 2 has a 一方無地 of species 5, size 4; floor 1 gets a new through column.
    const int p = HasiraPlace(2, 2, 960, 960, d).stored;
    ColumnTable(2, 4, p) = 5;
    ColumnTable(2, 5, p) = 4;
    const PlaceResult r = HasiraPlace(1, 9, 960, 960, d);
    ASSERT_EQ(r.stored, 1);
    EXPECT_EQ(kind(1, 1), 102);
    EXPECT_EQ(kind(2, p), 103);
    EXPECT_EQ(ColumnTable(1, 4, 1), 5);
    EXPECT_EQ(ColumnTable(1, 5, 1), 4);
    // 玄関柱 travels with the pair.
    HasiraPlace(2, 6, 0, 960, d);
    HasiraPlace(1, 9, 0, 960, d);
    EXPECT_EQ(kind(1, 2), 110);
    EXPECT_EQ(kind(2, 2), 110);
    // No partner: nothing stored.
    const PlaceResult none = HasiraPlace(1, 9, 500, 500, d);
    EXPECT_TRUE(none.noPartner);
    EXPECT_EQ(none.stored, 0);
    EXPECT_EQ(ColumnCount(1), 3);
    // Floor 3 pairs with floor 2; deleting it by point clears floor 2's mark.
    HasiraPlace(2, 1, 1920, 0, d);
    ASSERT_EQ(HasiraPlace(3, 9, 1920, 0, d).stored, 1);
    EXPECT_EQ(kind(2, 3), 102);
    EXPECT_EQ(HasiraDeletePoint(3, 1930, 10), 2);
    EXPECT_EQ(kind(3, 1), 0);
    EXPECT_EQ(kind(2, 3), 2);
    // Placing again at the same point reuses the record.
    EXPECT_EQ(HasiraPlace(3, 0, 1920, 0, d).stored, 0);
    EXPECT_EQ(kind(3, 1), 1);
}

// Deleting a through column by point clears the mark of its partner, also
// where a text character anchored at the point or a deleted record at the
// point comes before the partner on the partner floor; else the partner stays
// a through column on floor 2, which the list never counts.
TEST_F(ColumnInput, ThroughPartnerFoundPastTextAndDeletedRecords) {
    struct Case {
        const char* name;
        int before;  // kind of the record before the partner at the point
    };
    for (const Case c : {Case{"text", 13}, Case{"deleted", 0}, Case{"none", -1}}) {
        AllocateTable(StructTable::Column);
        if (c.before >= 0) {
            ColumnTable(2, 1, 1) = 960, ColumnTable(2, 2, 1) = 960, ColumnTable(2, 3, 1) = static_cast<int16_t>(c.before);
            ColumnCount(2) = 2;
        }
        const int p = ColumnCount(2);
        ColumnTable(2, 1, p) = 960, ColumnTable(2, 2, p) = 960, ColumnTable(2, 3, p) = 3;
        ColumnTable(2, 4, p) = 1, ColumnTable(2, 5, p) = 1;
        ColumnCount(2) = static_cast<int16_t>(p + 1);
        ASSERT_EQ(HasiraPlace(1, 9, 960, 960, d).stored, 1) << c.name;
        EXPECT_EQ(kind(2, p), 103) << c.name;
        EXPECT_EQ(HasiraDeletePoint(1, 960, 960), 2) << c.name;
        EXPECT_EQ(kind(2, p), 3) << c.name;
        if (c.before >= 0) EXPECT_EQ(kind(2, 1), c.before) << c.name;
        QStringList items;
        for (const QuantityLine& l : HasiraList({})) items << l.item;
        EXPECT_EQ(items, QStringList{QStringLiteral("2階  ３ｍ柱  3.5寸 一方無地")}) << c.name;
    }
}

TEST_F(ColumnInput, TextDeletionAndLimit) {
    const std::vector<int> t = HasiraText(1, QStringLiteral("A B"), 100, 500);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(ColumnTable(1, 1, 2) - ColumnTable(1, 1, 1), 150);
    HasiraPlace(1, 0, 100, 500, d);  // a column on a character's anchor gets its own record
    EXPECT_EQ(ColumnCount(1), 4);
    EXPECT_EQ(HasiraDeleteWindow(1, 0, 300, 260, 600), 3);  // first character and the column
    EXPECT_EQ(kind(1, 2), 13);
    EXPECT_EQ(HasiraDeletePoint(1, 300, 400), 1);
    EXPECT_EQ(kind(1, 2), 0);
    // Species page tools.
    HasiraPlace(1, 1, 0, 0, d);
    EXPECT_EQ(HasiraSetClass(1, 27, 0, 0), 4);
    EXPECT_EQ(ColumnTable(1, 4, 4), 7);
    EXPECT_EQ(HasiraSetClass(1, 34, 0, 0), 4);
    EXPECT_EQ(ColumnTable(1, 5, 4), 4);
    HasiraSetClass(1, 36, 0, 0);
    EXPECT_EQ(ColumnTable(1, 4, 4), 0);
    EXPECT_EQ(ColumnTable(1, 5, 4), 1);
    HasiraPlace(1, 10, 960, 0, d);  // 床柱 takes no class
    EXPECT_EQ(HasiraSetClass(1, 22, 960, 0), 0);
    // 699 records: a pick changes nothing.
    ColumnCount(1) = 700;
    ColumnTable(1, 3, 4) = 3;
    EXPECT_EQ(HasiraPlace(1, 5, 0, 0, d).stored, 0);
    EXPECT_EQ(kind(1, 4), 3);
    EXPECT_TRUE(HasiraText(1, QStringLiteral("X"), 0, 0).empty());
}
