// The roof framing quantity list: eaves beams rounded to stock with joint
// allowances, beam classes, braces and joists fitted into stock pieces.
#include "structure/roof_framing/koya_quantities.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/storage/tables.h"

#include <QtCore/QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace structure;

namespace {

class RoofQuantities : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateTable(StructTable::RoofFraming);
        for (auto& s : stock) s = {4000, 3000};
    }
    // A member of `cm` centimetres along x at height y (module 1820: 960 tenths = 182 cm).
    static void add(int kind, double cm, int y = 0, int f6 = 0, int x = 0, int floor = 1) {
        const int len = static_cast<int>(std::lround(cm * 960.0 / 182.0));
        KoyaStorePlain(floor, {0, x, y, x + len, y, kind, f6, 0});
    }
    std::string list(int floors = 1) const { return lines(floors).join('/').toStdString(); }
    QStringList lines(int floors = 1) const {
        QStringList out;
        for (const QuantityLine& l : KoyaQuantities(stock, 1820, floors))
            out << QStringLiteral("%1|%2|%3").arg(l.item).arg(l.quantity).arg(l.unit);
        return out;
    }
    std::array<RoofStock, 5> stock{};
};

}  // namespace

TEST_F(RoofQuantities, EmptyDrawingListsNothing) { EXPECT_TRUE(lines(5).isEmpty()); }

TEST_F(RoofQuantities, EavesBeamsRoundedToStock) {
    EXPECT_EQ(EavesBeamCm(250, 400, 300), 300);
    EXPECT_EQ(EavesBeamCm(450, 400, 300), 450);
    EXPECT_EQ(EavesBeamCm(3, 400, 300), 3);
    EXPECT_EQ(EavesBeamCm(180, 400, 300), 200);
    EXPECT_EQ(EavesBeamCm(90, 400, 300), 100);
    add(1, 250, 0, 3);
    add(1, 450, 2000, 455);
    add(1, 3, 4000, 3);
    add(1, 125, 6000);  // no height: total length
    EXPECT_EQ(list(), QStringList({"未定桁長          |1.2|ｍ", "150   *      3.0ｍ|1|本", "455   *      4.5ｍ|1|本",
                                   "150   *      0.0ｍ|1|本"}).join('/').toStdString());
}

TEST_F(RoofQuantities, JointAllowanceAtStraightJoints) {
    // Two collinear beams meeting end to end: 2 cm at the joint each.
    EXPECT_EQ(EavesEndStatus({0, 0, 960, 0}, {960, 0, 1920, 0}), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(EavesEndStatus({960, 0, 1920, 0}, {0, 0, 960, 0}), (std::array<int, 2>{1, 0}));
    // Ending on a crossing beam; meeting an end at an angle.
    EXPECT_EQ(EavesEndStatus({0, 0, 960, 0}, {960, -960, 960, 960}), (std::array<int, 2>{0, 3}));
    EXPECT_EQ(EavesEndStatus({0, 0, 960, 0}, {960, 0, 960, 960}), (std::array<int, 2>{0, 2}));
    EXPECT_EQ(EavesEndStatus({0, 0, 960, 0}, {0, 0, 960, 0}), (std::array<int, 2>{0, 0}));
    // 398 cm + 2 cm stays within the long stock; 399 + 2 goes over it.
    KoyaStorePlain(1, {0, 0, 0, 2099, 0, 1, 3, 0});
    KoyaStorePlain(1, {0, 2099, 0, 4198, 0, 1, 3, 0});
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].endsWith("|2|本")) << l[0].toStdString();
}

TEST_F(RoofQuantities, JoistsShareOffcutsAndQuartersMakeLongPieces) {
    add(4, 250);       // a short piece, 0.5 m left over
    add(4, 450, 100);  // a long piece and 0.5 m: the offcut covers it
    EXPECT_EQ(list(), QStringList({"洋根太       4.0ｍ|1|本", "洋根太       3.0ｍ|1|本"}).join('/').toStdString());
    SetUp();
    for (int i = 0; i < 4; ++i) add(5, 100, 100 * i);
    EXPECT_EQ(list(), QStringList({"和根太       4.0ｍ|1|本"}).join('/').toStdString());
}

TEST_F(RoofQuantities, BracesStrutsAndBeamClasses) {
    for (int i = 0; i < 9; ++i) add(3, 90, 10 * i);
    for (int i = 0; i < 3; ++i) KoyaStorePlain(2, {0, 100 * i, 0, 0, 0, 8, 0, 0});
    add(2, 364, 0, 0, 0, 2);  // log beam
    add(6, 182, 0, 3, 0, 2);  // receiving beam: counted in the first pass
    add(6, 182, 500, 3, 0, 2);
    EXPECT_EQ(list(2), QStringList({"小屋束|3|本", "火 打        3.0ｍ|3|本", "梁　         1.8ｍ|2|本",
                                    "梁　         3.6ｍ|1|本"}).join('/').toStdString());
    SetUp();
    for (int i = 0; i < 3; ++i) add(3, 90, 10 * i);
    EXPECT_EQ(list(), QStringList({"火 打        3.0ｍ|1|本"}).join('/').toStdString());
}

// Two rooms of 2 x 1 modules side by side: the plan keeps each room's edges,
// one module a member, so the edge they share is stored twice (once each way)
// and here a third time. By hand: 11 distinct modules of 0.91 m = 10.01 m of
// beam without a height, listed as 10.0 m (13 stored members would be 11.8).
TEST_F(RoofQuantities, EdgesSharedByTwoRoomsCountOnce) {
    const int M = 480;  // one module of 1820 mm in plan units
    for (int room = 0; room < 2; ++room) {
        const int x = room * 2 * M;
        const int ring[7][2] = {{x, 0}, {x + M, 0}, {x + 2 * M, 0}, {x + 2 * M, M}, {x + M, M}, {x, M}, {x, 0}};
        for (int i = 0; i < 6; ++i)
            KoyaStorePlain(1, {0, ring[i][0], ring[i][1], ring[i + 1][0], ring[i + 1][1], koya_kind::Beam, 0, 0});
    }
    KoyaStorePlain(1, {0, 2 * M, 0, 2 * M, M, koya_kind::Beam, 0, 0});
    ASSERT_EQ(RoofFramingCount(1), 14);
    const std::vector<bool> repeat = KoyaRepeats(1, 13);
    EXPECT_EQ(std::count(repeat.begin(), repeat.end(), true), 2);
    EXPECT_EQ(list(), "未定桁長          |10|ｍ");
    // A beam with a height on the same line is a different member.
    KoyaStorePlain(1, {0, 0, 0, M, 0, koya_kind::Beam, 3, 0});
    EXPECT_FALSE(KoyaRepeats(1, 14)[14]);
}
