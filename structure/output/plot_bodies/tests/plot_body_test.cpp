// The equipment and foundation plot bodies: primitives and the sheet
// transform, the passes over a floor, the kind maps, pipes, stairs, the plan
// fittings, texts, walls through the band kernel and the foundation hooks.
#include "base/numbers.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/output/tests/sheet_test_support.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

using namespace structure;
namespace wb = shared::wall_bands;

namespace {

using kz_sheet_test::Lines;

int CountPrefix(const QStringList& l, const QString& p) {
    int n = 0;
    for (const QString& s : l) n += s.startsWith(p) ? 1 : 0;
    return n;
}

class KzPlotBodyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLayoutTable.clear();
        AllocatePlanTables();
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 1;
        KzKisoHookTable() = {};
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Ignore;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        KzKisoHookTable() = {};
    }
    // A run on A3 (origin of every placed row at plotter (0, 0)); module 1920
    // at 1/50 gives 4 plotter units a drawing unit.
    KzPlotContext& Open(int commandSet = 2, int16_t module = 1920) {
        shared::plot::PlotSettings s;
        s.paper = 3;
        s.commandSet = int16_t(commandSet);
        ctx = std::make_unique<KzPlotContext>(s, tp.dataPath(), QStringLiteral("T"), module, 1);
        ctx->out.Open(tp.file(QStringLiteral("PLOTOUT.GL")));
        return *ctx;
    }
    void Place(int row, int orient = 1, int scale = 1) {
        SheetLayoutTable(row, 1) = 140;
        SheetLayoutTable(row, 2) = 350;
        SheetLayoutTable(row, 3) = int16_t(orient);
        SheetLayoutTable(row, 6) = 1;
        SheetLayoutTable(row, 7) = int16_t(scale);
        SheetLayoutTable(row, 10) = 1000;
    }
    QStringList Written() {
        ctx->out.Close();
        return Lines(tp.file(QStringLiteral("PLOTOUT.GL")));
    }
    void AddPlan(int floor, std::array<int16_t, 8> f) {
        const int e = PlanElementCount(floor);
        for (int i = 0; i < 8; ++i) PlanElementTable(i + 1, floor, e) = f[i];
        PlanElementCount(floor) = int16_t(e + 1);
    }
    void AddEquip(int floor, std::array<int16_t, 5> f) {
        const int e = ctx->equipment.next[floor];
        auto& el = ctx->equipment.put(floor, e);
        for (int i = 0; i < 5; ++i) el[i + 1] = f[i];
        ctx->equipment.next[floor] = int16_t(e + 1);
    }
    testing_support::TempProgramFolder tp;
    std::unique_ptr<KzPlotContext> ctx;
    QList<int> errors;
};

}  // namespace

// ---- Primitives and the transform ------------------------------------------------------

TEST_F(KzPlotBodyFiles, PenUpWritesNegativeNumbersWithoutBlank) {
    KzBody b(Open(), false);
    Place(13);
    b.RowState(13);
    b.Seg(-0.75f, -1.75f, 1, 1);
    const QStringList l = Written();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QStringLiteral("PU-3 , 7 ;"));
    EXPECT_EQ(l[1], QStringLiteral("PD-3 , 7 , 4 ,-4 ;"));
}

TEST_F(KzPlotBodyFiles, PortraitTurnsPointsAndArcs) {
    KzBody b(Open(1), false);
    Place(13, 2);
    b.RowState(13);
    EXPECT_EQ(b.RowWidth10, 100);
    const auto p = b.Xform(10, 20);  // (20, 100 - 10)
    EXPECT_EQ(p[0], 80);
    EXPECT_EQ(p[1], -360);
    b.ArcCX = 0, b.ArcCY = 0, b.ArcR = 2, b.ArcA1 = 0, b.ArcA2 = 900;
    b.PlArcTenths();
    b.ArcA1 = 0, b.ArcA2 = 3600;
    b.PlArcTenths();
    const QStringList l = Written();
    EXPECT_EQ(l[1], QStringLiteral("W 0 ,-400 , 8 , 8 , 900 , 1800 ^"));
    EXPECT_EQ(l[3], QStringLiteral("W 0 ,-400 , 8 , 8 , 900 , 4500 ^"));
}

TEST_F(KzPlotBodyFiles, HpglArcSweepInWholeDegreesAndFlooredStart) {
    KzBody b(Open(), false);
    struct Case {
        int cx, r, a1, a2;
        const char* start;
        const char* arc;
    } cases[] = {
        {0, 10, 0, 3600, "PU 10 , 0 ;", "PD;AA 0 , 0 , 360 ;"},
        {0, 10, 0, 35, "PU 10 , 0 ;", "PD;AA 0 , 0 , 4 ;"},
        {0, 10, 0, 25, "PU 10 , 0 ;", "PD;AA 0 , 0 , 2 ;"},
        {99, 2, 182, 900, "PU 100 , 0 ;", "PD;AA 99 , 0 , 72 ;"},  // 100.9 floored
        {0, 1, 1200, 1300, "PU-1 , 0 ;", "PD;AA 0 , 0 , 10 ;"},     // -0.5 floored
    };
    for (const Case& c : cases) {
        b.OutX1 = int16_t(c.cx), b.OutY1 = 0, b.OutX2 = b.OutY2 = int16_t(c.r);
        b.OutA1 = int16_t(c.a1), b.OutA2 = int16_t(c.a2);
        b.PlArc();
    }
    const QStringList l = Written();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(l[2 * i].left(l[2 * i].indexOf(',')), QString::fromLatin1(cases[i].start).section(',', 0, 0)) << i;
        EXPECT_EQ(l[2 * i + 1], QString::fromLatin1(cases[i].arc)) << i;
    }
}

TEST_F(KzPlotBodyFiles, LineTypesOfTheEquipmentBody) {
    for (int set : {2, 1}) {
        KzBody b(Open(set), false);
        b.PlLtDot();
        b.PlLtChain();
        b.PlLtDash();
        b.PlLtSolid();
        const QStringList l = Written();
        if (set == 2)
            EXPECT_EQ(l, QStringList({"LT2,0.2;", "LT4,0.8;", "LT3,0.5;", "LT;"}));
        else
            EXPECT_EQ(l, QStringList({"B20", "L3", "L6", "B30", "L4", "B100", "L0"}));
    }
}

// ---- The floor loop and the passes -----------------------------------------------------

TEST_F(KzPlotBodyFiles, FloorLoopStopsAtTheFloorCountAndReleasesTheDrawing) {
    KzPlotContext& c = Open();
    ProjectSettings(9) = 3;
    Place(13);
    Place(16);
    AddEquip(1, {100, 100, 200, 100, 12});
    AddEquip(4, {100, 100, 200, 100, 12});
    KzPlotSetubi(c, 9);
    EXPECT_EQ(CurrentFloor, 3);
    EXPECT_EQ(c.equipment.next[1], 1);
    EXPECT_EQ(CountPrefix(Written(), "PD"), 1);
}

// Five floors, each placed: every floor's element is drawn, on its own row.
TEST_F(KzPlotBodyFiles, FiveFloorsEachPlotted) {
    for (int request : {9, 10}) {
        KzPlotContext& c = Open();
        ProjectSettings(9) = 5;
        for (int f = 1; f <= 5; ++f) {
            Place((request == 9 ? 12 : 17) + f);
            AddEquip(f, {int16_t(100 * f), 100, 0, 0, 1});
        }
        KzPlotSetubi(c, request);
        EXPECT_EQ(CurrentFloor, 5);
        EXPECT_EQ(CountPrefix(Written(), "PD;AA"), 5) << request;
    }
}

TEST_F(KzPlotBodyFiles, StairsRowsAbove100AreOneJoinedOutline) {
    KzPlotContext& c = Open();
    Place(13);
    for (int16_t f5 : {100, -101}) {
        const int e = RoomCount(1);
        const int16_t v[8] = {0, 10000, 10100, 10000, f5, 10100, 10000, 10100};
        for (int i = 0; i < 8; ++i) RoomTable(i + 1, 1, e) = v[i];
        if (f5 == -101) RoomTable(5, 1, e) = -101, RoomTable(6, 1, e) = 10100;
        RoomCount(1) = int16_t(e + 1);
    }
    // Row 2 has field 5 = -101: its corner P3 = (|-101| - 10000, ...) is odd but
    // the outline is still one pen-up and four pen-downs.
    KzPlotSetubi(c, 9);
    const QStringList l = Written();
    EXPECT_EQ(CountPrefix(l, "PU"), 1);
    EXPECT_EQ(CountPrefix(l, "PD"), 4);
}

TEST_F(KzPlotBodyFiles, AnnotationCircleOfRadius20IsSkipped) {
    KzPlotContext& c = Open();
    Place(13);
    for (int16_t r : {20, 21}) {
        const int e = SymbolElementCount(1);
        SymbolElementTable(1, 1, e) = 100, SymbolElementTable(2, 1, e) = 100;
        SymbolElementTable(3, 1, e) = r, SymbolElementTable(5, 1, e) = 7284;
        SymbolElementCount(1) = int16_t(e + 1);
    }
    const int e = SymbolElementCount(1);
    SymbolElementTable(1, 1, e) = 0, SymbolElementTable(2, 1, e) = 0;
    SymbolElementTable(3, 1, e) = 100, SymbolElementTable(4, 1, e) = 100, SymbolElementTable(5, 1, e) = 14;
    SymbolElementCount(1) = int16_t(e + 1);
    KzPlotSetubi(c, 9);
    const QStringList l = Written();
    EXPECT_EQ(CountPrefix(l, "PD;AA"), 1);
    EXPECT_EQ(CountPrefix(l, "PD "), 4);  // the rectangle: one pen-up, four pen-downs
    EXPECT_EQ(CountPrefix(l, "PU"), 3);
}

TEST_F(KzPlotBodyFiles, OutletSidesOtherThan134AreAlike) {
    QList<QStringList> outs;
    for (int16_t side : {2, 0, 7, 4}) {
        KzPlotContext& c = Open();
        Place(13);
        AddEquip(1, {500, 500, 0, side, 1});
        KzPlotSetubi(c, 9);
        outs << Written();
    }
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(outs[0], outs[2]);
    EXPECT_NE(outs[0], outs[3]);
    EXPECT_EQ(CountPrefix(outs[0], "PD "), 3);
}

TEST_F(KzPlotBodyFiles, PipesShorterThan240AreOnePlainSegment) {
    struct Case {
        int kind, length, pd;
    } cases[] = {{7, 239, 1}, {7, 240, 3}, {9, 239, 1}, {9, 240, 2}};
    for (const Case& k : cases) {
        KzPlotContext& c = Open(1);
        Place(18);
        AddEquip(1, {0, 0, int16_t(k.length), 0, int16_t(k.kind)});
        KzPlotSetubi(c, 10);
        const QStringList l = Written();
        EXPECT_EQ(CountPrefix(l, "D"), k.pd) << k.kind << " " << k.length;
        if (k.kind == 7 && k.length == 240) {
            // the gap from 50 to 190 element units (x 4 / 10 plotter units)
            EXPECT_EQ(l[1], QStringLiteral("D 0 , 0 , 20 , 0 ^"));
            EXPECT_EQ(l[3], QStringLiteral("D 76 , 0 , 96 , 0 ^"));
            EXPECT_EQ(l[5], QStringLiteral("D 48 , 28 , 48 ,-28 ^"));
        }
    }
}

TEST_F(KzPlotBodyFiles, SewageHalfCircleAnglesByOrientation) {
    for (int orient : {1, 2}) {
        KzPlotContext& c = Open(1);
        Place(18, orient);
        AddEquip(1, {0, 0, 1000, 0, 9});
        KzPlotSetubi(c, 10);
        const QStringList l = Written();
        const QString w = l.filter(QRegularExpression("^W")).value(0);
        EXPECT_TRUE(w.endsWith(orient == 1 ? " 2700 , 4500 ^" : " 3600 , 5400 ^")) << w.toStdString();
    }
}

TEST_F(KzPlotBodyFiles, ElectricalAndPlumbingKindMaps) {
    // Electrical 5 = 3, 10 = plumbing 1, 11 = plumbing 2; plumbing 6 = 14.
    const auto run = [&](int request, std::array<int16_t, 5> el) {
        KzPlotContext& c = Open();
        Place(request == 9 ? 13 : 18);
        AddEquip(1, el);
        KzPlotSetubi(c, request);
        return Written();
    };
    EXPECT_EQ(run(9, {500, 500, 0, 0, 5}), run(9, {500, 500, 0, 0, 3}));
    EXPECT_EQ(run(9, {500, 500, 0, 0, 10}), run(10, {500, 500, 0, 0, 1}));
    EXPECT_EQ(run(9, {500, 500, 0, 0, 11}), run(10, {500, 500, 0, 0, 2}));
    EXPECT_EQ(run(10, {0, 0, 500, 500, 6}), run(10, {0, 0, 500, 500, 14}));
    EXPECT_TRUE(run(10, {500, 500, 0, 0, 5}).isEmpty());
    EXPECT_EQ(CountPrefix(run(9, {500, 500, 0, 0, 2}), "PD "), 11);  // the S: ten steps and a last segment
    EXPECT_EQ(CountPrefix(run(9, {500, 500, 0, 0, 8}), "PD "), 10);  // the B: eight, closing, bar
}

// ---- Plan fittings ---------------------------------------------------------------------

TEST_F(KzPlotBodyFiles, SlidingDoorPanelCounts) {
    struct Case {
        int16_t field6;
        int pd;
    } cases[] = {{0, 1 + 8 + 2}, {1000, 0 + 12 + 2}, {3000, 2 + 12 + 2}};
    for (const Case& k : cases) {
        AllocatePlanTables();
        KzPlotContext& c = Open();
        Place(13);
        AddPlan(1, {1000, 1000, 2000, 1000, 2, k.field6, 0, 0});
        KzPlotSetubi(c, 9);
        EXPECT_EQ(CountPrefix(Written(), "PD"), k.pd) << k.field6;
    }
}

TEST_F(KzPlotBodyFiles, HingedDoorOnAVerticalElementSwingsFrom89_82Degrees) {
    KzPlotContext& c = Open(1);
    Place(13);
    AddPlan(1, {1000, 2000, 1000, 1000, 4, 0, 0, 0});
    KzPlotSetubi(c, 9);
    const QString w = Written().filter(QRegularExpression("^W")).value(0);
    EXPECT_TRUE(w.endsWith(" 898 , 1798 ^")) << w.toStdString();
}

TEST_F(KzPlotBodyFiles, OpeningWithoutLengthIsReportedAsDivisionByZero) {
    KzPlotContext& c = Open();
    Place(13);
    AddPlan(1, {1000, 1000, 1000, 1000, 6, 0, 0, 0});
    AddPlan(1, {0, 0, 100, 0, 6, 0, 0, 0});
    KzPlotSetubi(c, 9);
    EXPECT_EQ(errors, QList<int>({base::err::DivisionByZero}));
    EXPECT_EQ(CountPrefix(Written(), "PD"), 3);  // the next element still drawn
}

TEST_F(KzPlotBodyFiles, ColumnShapesAndPlainColumns) {
    struct Case {
        int16_t kind;
        int pd, arcs;
    } cases[] = {{3, 0, 0}, {9, 4, 0}, {12, 12, 0}, {13, 12, 0}, {14, 8, 0}, {15, 0, 2}};
    for (const Case& k : cases) {
        AllocatePlanTables();
        KzPlotContext& c = Open();
        Place(13);
        AddPlan(1, {1000, 1000, 0, 0, k.kind, 300, 300, 0});
        KzPlotSetubi(c, 9);
        const QStringList l = Written();
        EXPECT_EQ(CountPrefix(l, "PD ") + CountPrefix(l, "PD-"), k.pd) << k.kind;
        EXPECT_EQ(CountPrefix(l, "PD;AA"), k.arcs) << k.kind;
        if (k.kind == 12) EXPECT_EQ(CountPrefix(l, "PU"), 1);
    }
}

// ---- Texts ------------------------------------------------------------------------------

TEST_F(KzPlotBodyFiles, BlankCharacterWritesOnlyTheDirectionReset) {
    KzPlotContext& c = Open();
    Place(13);
    AddEquip(1, {500, 500, 0, 0x20, 16});
    KzPlotSetubi(c, 9);
    EXPECT_EQ(Written(), QStringList({"DI;"}));
}

TEST_F(KzPlotBodyFiles, CharacterStrokesLieInTheCell) {
    KzPlotContext& c = Open();
    Place(13);
    AddEquip(1, {500, 500, 0, int16_t(0x8EFA), 16});  // 日
    KzPlotSetubi(c, 9);
    const QStringList l = Written();
    ASSERT_GT(CountPrefix(l, "PD"), 3);
    EXPECT_EQ(l.last(), QStringLiteral("DI;"));
    // cell origin x = (50 + 1) x 4 = 204, y = -(49 x 4) = -196; 3 mm = 30 units
    for (const QString& s : l.filter(QRegularExpression("^P[UD]"))) {
        const QStringList v = s.mid(2).chopped(1).split(',');
        for (int i = 0; i + 1 < v.size(); i += 2) {
            const int x = v[i].trimmed().toInt(), y = v[i + 1].trimmed().toInt();
            EXPECT_TRUE(x >= 204 && x <= 234 && y >= -196 && y <= -166) << s.toStdString();
        }
    }
}

TEST_F(KzPlotBodyFiles, DimensionFigureAnchorsAndSizes) {
    struct Case {
        int scale, orient;
        int16_t f3, f4;
        QStringList expect;
    } cases[] = {
        // figure 0: hw 15 at k 1
        {1, 1, 0, 0, {"SI .16 , .16 ;", "ES0;", "PU-15 , 5 ;", "LB 0 ^", "DI;"}},
        // 1/200: k 1.5, two characters count 20 each: hw 20
        {4, 1, 5, 1, {"SI .106666666666667 , .106666666666667 ;", "ES0;", "PU-20 , 5 ;", "LB 15 ^", "DI;"}},
        // vertical on a landscape row
        {1, 1, 15, 1, {"SI .16 , .16 ;", "ES0;", "PU-5 ,-30 ;", "DI0,1;", "LB 15 ^", "DI;"}},
        // figures past 32,767 are formed in 32 bits
        {1, 1, 0, 3277, {"SI .16 , .16 ;", "ES0;", "PU-75 , 5 ;", "LB 32770 ^", "DI;"}},
    };
    for (const Case& k : cases) {
        KzPlotContext& c = Open();
        Place(13, k.orient, k.scale);
        AddEquip(1, {0, 0, k.f3, k.f4, 17});
        KzPlotSetubi(c, 9);
        EXPECT_EQ(Written(), k.expect) << k.f3 << " " << k.f4;
    }
}

// ---- Geometry and walls ------------------------------------------------------------------

TEST(KzPlotGeometry, OffsetPointsDirAngleAndLineCross) {
    auto [a, b] = OffsetPoints(100, 0, 100, 500, 103, 250, 28, 0);
    EXPECT_EQ(a.x, 72);
    EXPECT_EQ(a.y, 250);
    EXPECT_EQ(b.x, 128);
    EXPECT_EQ(b.y, 250);
    auto [c, d] = OffsetPoints(0, 0, 300, 400, 0, 0, 50, 0);
    auto [e, f] = OffsetPoints(300, 400, 0, 0, 0, 0, 50, 0);
    EXPECT_LT(c.x, d.x);
    EXPECT_FLOAT_EQ(c.x, e.x);
    EXPECT_FLOAT_EQ(c.y, e.y);
    const double pi = 3.14159;
    EXPECT_DOUBLE_EQ(DirAngle(0, 0), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(DirAngle(1, -1), std::atan(-1.0) + 2 * pi);
    EXPECT_DOUBLE_EQ(DirAngle(-1, 0), pi);
    wb::Cross r;
    wb::LineCross({0, 0, 100, 0}, {100, 0, 200, 0}, 0, r);
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(r.cx, 100);
    wb::LineCross({0, 0, 100, 0}, {150, 0, 200, 0}, 0, r);
    EXPECT_EQ(r.state, 1);
    wb::LineCross({0, 0, 100, 100}, {0, 10, 100, 110}, 0, r);
    EXPECT_EQ(r.state, 2);
}

namespace {

std::vector<wb::Seg> Outline(std::vector<wb::Wall> walls, std::vector<wb::Column> cols = {}) {
    wb::BandFloor f{walls, cols};
    std::vector<wb::Seg> out;
    const float hw = static_cast<float>(96.0 / 1820 * 105 / 2);
    wb::OutlineWalls(f, hw, KzWallPolicy(), [&](const wb::Seg& s) { out.push_back(s); });
    return out;
}

bool Has(const std::vector<wb::Seg>& v, wb::Seg s) {
    for (const auto& g : v)
        if (g == s || g == wb::Seg{s.x2, s.y2, s.x1, s.y1}) return true;
    return false;
}

}  // namespace

TEST(KzPlotGeometry, WallOutlinesCapsCornersAndFlushJoins) {
    // A lone wall is drawn with both caps.
    const auto lone = Outline({{1000, 1000, 2000, 1000, 1}});
    EXPECT_EQ(lone.size(), 4u);
    EXPECT_TRUE(Has(lone, {972, 972, 972, 1028}));
    EXPECT_TRUE(Has(lone, {2028, 972, 2028, 1028}));
    EXPECT_TRUE(Has(lone, {972, 972, 2028, 972}));
    EXPECT_TRUE(Has(lone, {972, 1028, 2028, 1028}));
    // L corner.
    const auto L = Outline({{1000, 1000, 2000, 1000, 1}, {1000, 1000, 1000, 2000, 2}});
    EXPECT_TRUE(Has(L, {972, 972, 2028, 972}));
    EXPECT_TRUE(Has(L, {1028, 1028, 2028, 1028}));
    EXPECT_TRUE(Has(L, {972, 972, 972, 2028}));
    EXPECT_TRUE(Has(L, {1028, 1028, 1028, 2028}));
    EXPECT_FALSE(Has(L, {972, 972, 972, 1028}));
    // Collinear walls join flush.
    const auto C = Outline({{1000, 1000, 2000, 1000, 1}, {2000, 1000, 3000, 1000, 2}});
    EXPECT_TRUE(Has(C, {972, 972, 2000, 972}));
    EXPECT_TRUE(Has(C, {2000, 1028, 3028, 1028}));
    EXPECT_EQ(C.size(), 6u);
}

TEST(KzPlotGeometry, WallLinesCutAtColumns) {
    // A square column over the wall's right end: the sides end on its outline,
    // the cap inside it is removed.
    const auto cut = Outline({{1000, 1000, 2000, 1000, 1}}, {wb::ColumnOf(16, 2000, 1000, 10, 10)});
    EXPECT_TRUE(Has(cut, {972, 972, 1900, 972}));
    EXPECT_TRUE(Has(cut, {972, 1028, 1900, 1028}));
    EXPECT_FALSE(Has(cut, {2028, 972, 2028, 1028}));
    EXPECT_EQ(cut.size(), 3u);
}

// The reinforced-concrete columns of the equipment sheets take a crossing
// at the very end of a column edge or band side as on it (within the
// tolerance), try each long side of a wall's band on its own, and open a
// round outline wherever two walls' bands reach.
TEST(KzPlotGeometry, ReinforcedConcreteColumnsMeetTheWallsAtTheirEnds) {
    // A wall outline line entering the column 0..300 square through its
    // corner stops on the corner.
    wb::Seg line{-500, -500, 150, 150};
    EXPECT_TRUE(wb::ClipAtColumns(line, {wb::Column{0, 0, 300, 300, 16}}, KzWallPolicy(), nullptr));
    EXPECT_EQ(line, (wb::Seg{-500, -500, 0, 0}));

    // A wall at 45 degrees from (-600, 900) ending at (150, 150), half a
    // wall 50 across: its band's long sides lie on x + y = 370 (corners
    // (-600, 970) and (220, 150)) and x + y = 230 ((150, 80) and (-670,
    // 900)). The west edge is cut by the second side only, at (0, 230), and
    // keeps its longer part; the north edge by the first only, at (70, 300).
    const std::vector<wb::Seg> pieces =
        wb::RcRectPieces(wb::Column{0, 0, 300, 300, 16}, {wb::Wall{-600, 900, 150, 150, 1}}, 50, KzWallPolicy());
    EXPECT_EQ(pieces, (std::vector<wb::Seg>{{0, 0, 0, 230}, {70, 300, 300, 300}, {300, 300, 300, 0}, {300, 0, 0, 0}}));

    // A round column of radius 300 at the origin, a wall from the direction
    // -15 degrees listed first and one from 0 degrees: half a wall 50 opens
    // asin(50 / 300) = 9.59 degrees either side of each, so the outline that
    // is left runs from 9.59 to 335.41 degrees (0.167 to 5.854), and nothing
    // of the stretch 354.59 .. 360 that both bands cover.
    const auto arcs = wb::RcCircleArcs(0, 0, 300, {wb::Wall{966, -259, 0, 0, 1}, wb::Wall{1000, 0, 0, 0, 2}}, 50,
                                       KzWallPolicy());
    std::vector<std::pair<double, double>> drawn;
    for (const auto& a : arcs)
        if (a.first != a.second) drawn.push_back(a);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].first, std::asin(50.0 / 300), 0.005);
    EXPECT_NEAR(drawn[0].second, 2 * 3.14159 - (15 + 9.594) * 3.14159 / 180, 0.005);
}

TEST_F(KzPlotBodyFiles, RoundColumnOpensWhereTheWallEnters) {
    KzPlotContext& c = Open(1);
    Place(13);
    AddPlan(1, {1000, 1000, 2000, 1000, 1, 0, 0, 0});
    AddPlan(1, {1000, 1000, 0, 0, 17, 400, 400, 0});
    KzPlotSetubi(c, 9);
    const QStringList w = Written().filter(QRegularExpression("^W"));
    ASSERT_EQ(w.size(), 1);
    // The wall runs toward +x; the gap of the outline is around angle 0 (the
    // sheet's angles run the other way), the arc covers the rest.
    const QStringList v = w[0].mid(1).chopped(1).split(',');
    const int a1 = v[4].trimmed().toInt(), a2 = v[5].trimmed().toInt();
    EXPECT_GT(a1, 0);
    EXPECT_LT(a1, 900);
    EXPECT_GT(a2, 2700);
    EXPECT_LT(a2, 3600);
}

// ---- The foundation body ------------------------------------------------------------------

TEST_F(KzPlotBodyFiles, FoundationSkipsFootingKindsAndHatchesOnce) {
    KzPlotContext& c = Open();
    Place(1);
    int hatchings = 0, boxes = 0;
    KzKisoHookTable().hatching = [&](KzBody&) { ++hatchings; };
    KzKisoHookTable().box = [&](KzBody&, double, double) { ++boxes; };
    auto add = [&](std::array<int16_t, 5> v) {
        const int e = c.foundation.next[0];
        auto& el = c.foundation.put(0, e);
        for (int i = 0; i < 5; ++i) el[i + 1] = v[i];
        c.foundation.next[0] = int16_t(e + 1);
    };
    add({0, 0, 1000, 0, 1});
    add({0, 0, 1000, 0, 2});
    add({0, 0, 1000, 0, 15});
    add({0, 0, 1000, 0, 15});
    add({500, 500, 500, 500, 3});
    add({500, 500, 500, 500, 4});
    add({500, 500, 500, 500, 5});
    add({0, 0, 1000, 0, 10});
    add({0, 0, 1000, 0, 11});
    KzPlotKiso(c);
    EXPECT_EQ(hatchings, 1);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(c.foundation.next[0], 1);
    EXPECT_EQ(c.fileRequest, 8);
    const QStringList l = Written();
    EXPECT_EQ(l, QStringList({"PU 188 ,-200 ;", "PD 188 ,-200 , 212 ,-200 ;", "PU 200 ,-188 ;",
                              "PD 200 ,-188 , 200 ,-212 ;", "PU 200 ,-200 ;", "PU 208 ,-200 ;",
                              "PD;AA 200 ,-200 , 360 ;", "LT2,0.2;", "PU 0 , 0 ;", "PD 0 , 0 , 400 , 0 ;", "LT;",
                              "LT4,0.8;", "PU 0 , 0 ;", "PD 0 , 0 , 400 , 0 ;", "LT;"}));
}

// The foundation sheet's broken and chain lines take the equipment sheets'
// line types, whose pattern lengths are short enough to show on the sheet
// ("LT2,20;" would stretch one dot pattern over a fifth of its diagonal).
TEST_F(KzPlotBodyFiles, FoundationLineTypesAreTheEquipmentSheets) {
    struct Case {
        int commandSet, kind;
        QStringList lines;
    } cases[] = {
        {2, 10, {"LT2,0.2;", "PU 0 , 0 ;", "PD 0 , 0 , 400 , 0 ;", "LT;"}},
        {2, 11, {"LT4,0.8;", "PU 0 , 0 ;", "PD 0 , 0 , 400 , 0 ;", "LT;"}},
        {1, 10, {"B20", "L3", "M 0 , 0 ^", "D 0 , 0 , 400 , 0 ^", "B100", "L0"}},
        {1, 11, {"L6", "M 0 , 0 ^", "D 0 , 0 , 400 , 0 ^", "B100", "L0"}},
    };
    for (const Case& k : cases) {
        KzPlotContext& c = Open(k.commandSet);
        Place(1);
        auto& el = c.foundation.put(0, 1);
        const int16_t v[5] = {0, 0, 1000, 0, int16_t(k.kind)};
        for (int i = 0; i < 5; ++i) el[i + 1] = v[i];
        c.foundation.next[0] = 2;
        KzPlotKiso(c);
        EXPECT_EQ(Written(), k.lines) << k.commandSet << " " << k.kind;
    }
}

// One wall ending where the next starts, turning from -x to +y: the angles
// held in single precision stand a hair above pi, which must not move the
// outer corner out of its sector.
TEST(KzPlotGeometry, CornerOfAnEndAndAStartInSinglePrecision) {
    const auto v = Outline({{2400, 0, 4800, 0, 1}, {4800, 0, 4800, 3600, 2}});
    EXPECT_TRUE(Has(v, {2372, -28, 4828, -28}));
    EXPECT_TRUE(Has(v, {2372, 28, 4772, 28}));
    EXPECT_TRUE(Has(v, {4828, -28, 4828, 3628}));
    EXPECT_TRUE(Has(v, {4772, 28, 4772, 3628}));
    EXPECT_EQ(v.size(), 6u);
}

TEST_F(KzPlotBodyFiles, FoundationFigureKeepsItsHalfWidthAt1To200) {
    KzPlotContext& c = Open();
    Place(1, 1, 4);
    auto& el = c.foundation.put(0, 1);
    el[3] = 5, el[4] = 1, el[5] = 12;
    c.foundation.next[0] = 2;
    KzPlotKiso(c);
    // k 1.5 for the size, but two characters count 30 each: hw 30
    EXPECT_EQ(Written(), QStringList({"SI .106666666666667 , .106666666666667 ;", "ES0;", "PU-30 , 5 ;", "LB 15 ^",
                                      "DI;"}));
}

TEST_F(KzPlotBodyFiles, LeavingAfterAnErrorKeepsTheDrawingLoaded) {
    base::SetReporter([this](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    KzPlotContext& c = Open();
    Place(13);
    AddPlan(1, {1000, 1000, 1000, 1000, 6, 0, 0, 0});  // an opening without length
    AddEquip(1, {100, 100, 200, 100, 12});
    KzPlotSetubi(c, 9);
    EXPECT_EQ(errors, QList<int>({base::err::DivisionByZero}));
    EXPECT_EQ(c.equipment.next[1], 2);
    EXPECT_EQ(CountPrefix(Written(), "PD"), 0);
}

TEST_F(KzPlotBodyFiles, GlyphStrokesMapIntoTheCellBothWays) {
    KzBody b(Open(), false);
    b.GlyphX0 = 10, b.GlyphY0 = 20, b.GlyphW = b.GlyphH = 3, b.GlyphHF = 1;
    b.GlyphVertical = 1;
    b.PlGlyphStroke(1, 1, 16, 1);  // the top row, left to right
    b.GlyphVertical = 2;
    b.PlGlyphStroke(1, 1, 16, 1);  // the same run turned: up the sheet
    b.GlyphHF = 0;                 // taken as 1
    b.PlGlyphStroke(1, 16, 1, 16);
    EXPECT_EQ(Written(), QStringList({"PU 100 , 228 ;", "PD 100 , 228 , 128 , 228 ;", "PU 72 , 200 ;",
                                      "PD 72 , 200 , 72 , 228 ;", "PU 100 , 200 ;", "PD 100 , 200 , 100 , 200 ;"}));
}
