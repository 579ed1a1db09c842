// The counting groups of the roof and exterior take-off on hand-made inputs
// (a module of 2000 mm, so that 4.8 plan units are one cm).
#include "structure/takeoff/roof_exterior/yane_syukei.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>


using namespace structure;

namespace {

constexpr int Module = 2000;

// An element from its ends, kind and value 8.
RoofDataElement El(int kind, int x1, int y1, int z1, int x2, int y2, int z2, int v8 = 0) {
    RoofDataElement e;
    e.v = {int16_t(x1), int16_t(y1), int16_t(z1), int16_t(x2), int16_t(y2), int16_t(z2), int16_t(kind), int16_t(v8), 0};
    return e;
}
// A level line along x of `cm` plan length.
RoofDataElement Line(int kind, double cm, int v8 = 0) { return El(kind, 0, 0, 0, int(cm * 4.8), 0, 0, v8); }
// A strut with the stored height difference.
RoofDataElement Strut(int difference) { return El(roof_kind::Strut, 0, 0, 1000 + difference, 1000, 0, 0); }

YaneInputs Inputs(std::vector<RoofDataElement> elements = {}) {
    YaneInputs in;
    in.moduleSize = Module;
    in.elements = std::move(elements);
    for (int m = 1; m <= 35; ++m) in.species[size_t(m)] = QStringLiteral(":");
    return in;
}

// The rows a group wrote: "name/spec/size quantity unit".
QStringList Rows(const YaneRun& run) {
    QStringList out;
    for (const ListRow& r : ReadListRows(run.rows.lines().bytes())) {
        EXPECT_EQ(r.kind, QStringLiteral("7"));
        QString head = r.name;
        if (!r.spec.isEmpty() || !r.size.isEmpty()) head += u'/' + r.spec + u'/' + r.size;
        out << head + u' ' + r.quantity + u' ' + r.unit;
    }
    return out;
}

QStringList Group(YaneInputs in, const std::function<void(YaneRun&)>& group) {
    YaneRun run(std::move(in));
    run.rows.row.kind = 7;
    group(run);
    return Rows(run);
}

}  // namespace

TEST(YaneLengths, PlanAndSloped) {
    // 1820 mm module: 480 units are 91 cm.
    const RoofDataElement e = El(roof_kind::Hip, 0, 0, 5000, 480, 360, 4280);
    EXPECT_DOUBLE_EQ(RoofPlanLength(e, 1820), 600.0 / 480 * 91);
    const double p = 600.0 / 480 * 91, h = 720.0 / 480 * 91;
    EXPECT_NEAR(RoofSlopedLength(e, 1820), std::sqrt(p * p + h * h), 1e-9);
    EXPECT_DOUBLE_EQ(RoofSlopedLength(Line(roof_kind::Rafter, 250), Module), 250);
}

TEST(YaneFraming, PurlinsStrutsAndTheirSection) {
    // 850 -> 890 cm: three 3 m sticks; 450 -> 470: 4 + 1, re-cut 1, extra 4 m.
    YaneInputs in = Inputs({Line(roof_kind::Purlin, 850), Strut(480), Strut(240)});
    in.species[8] = QStringLiteral(":杉    ");
    in.grade[8] = QStringLiteral("一等");
    EXPECT_EQ(Group(in, RoofFramingRows),
              QStringList({"母屋:杉    /一等/ 90× 90× 3 3 本", "小屋束:杉    /一等/ 90× 90× 2 1 本"}));
    in.elements = {Line(roof_kind::Purlin, 450)};
    in.width[8] = 105, in.height[8] = 120;
    EXPECT_EQ(Group(in, RoofFramingRows),
              QStringList({"母屋:杉    /一等/105×120× 4 2 本", "母屋:杉    /一等/105×120× 1 1 本"}));
    // One section value of 0 keeps the default.
    in.height[8] = 0;
    EXPECT_EQ(Group(in, RoofFramingRows).first(), QStringLiteral("母屋:杉    /一等/ 90× 90× 4 2 本"));
}

TEST(YaneFraming, StrutTotalRoundedAtEachAddition) {
    YaneRun run(Inputs({Strut(480), Strut(240)}));
    RoofFramingRows(run);
    EXPECT_EQ(run.strutTotal, 174);  // 112, then 112 + 50 + 12
    // 12 / 4.8 + 12 = 14.5 each: 14, 28, 42 (44 when rounded once at the end).
    YaneRun three(Inputs({Strut(12), Strut(12), Strut(12)}));
    RoofFramingRows(three);
    EXPECT_EQ(three.strutTotal, 42);
    EXPECT_EQ(three.struts, (StickCounts{0, 0, 0, 0, 0}));  // 42 cm: below a stick
}

TEST(YaneFraming, RidgeHipValleyAndRafters) {
    // Ridge: plan length with the joint allowance, re-cut, no extra stick;
    // the ridge (kind 3) beside its beam gives the ridge total (the caps).
    // Hip and valley: sloped length with the allowance. Rafters: sloped, none.
    const RoofDataElement hip = El(roof_kind::Hip, 0, 0, 0, int(300 * 4.8), 0, int(400 * 4.8));  // 500 cm
    const RoofDataElement valley = El(roof_kind::Valley, 0, 0, 0, int(60 * 4.8), 0, int(80 * 4.8));  // 100 cm
    const RoofDataElement rafter = El(roof_kind::Rafter, 0, 0, 0, int(240 * 4.8), 0, int(320 * 4.8));  // 400 cm
    YaneInputs in = Inputs({Line(roof_kind::Ridge, 450), Line(roof_kind::RidgeBeam, 450), hip, valley, rafter, rafter});
    in.species[9] = QStringLiteral(":米松  ");
    in.species[10] = QStringLiteral(":桧    ");
    in.width[11] = 45, in.height[11] = 60;
    YaneRun run(in);
    run.rows.row.kind = 7;
    RoofFramingRows(run);
    EXPECT_EQ(Rows(run), QStringList({"棟木:桧    // 90× 90× 4 1 本", "棟木:桧    // 90× 90× 1 1 本",
                                      "隅木:米松  // 90× 90× 4 1 本", "隅木:米松  // 90× 90× 2 1 本",
                                      "入隅木:米松  // 90× 90× 1 1 本", "屋根垂木:// 45× 60× 4 2 本"}));
    EXPECT_DOUBLE_EQ(run.ridgeTotal, 450);
    EXPECT_NEAR(run.hipTotal, 500, 1e-9);
    EXPECT_NEAR(run.valleyTotal, 100, 1e-9);
}

// Rafters shorter than the least length cut from stock (a porch hip's, 49
// cm sloped; the jack rafters by a hip) are rafters all the same: each
// takes a 1 m stick, as a 60 cm one does; a rafter of no length takes none.
TEST(YaneFraming, ShortRaftersTakeAStickEach) {
    const RoofDataElement jack = El(roof_kind::Rafter, 0, 0, 0, int(42 * 4.8), 0, int(25 * 4.8));  // 48.8 cm
    YaneInputs in = Inputs({jack, jack, jack, Line(roof_kind::Rafter, 20), Line(roof_kind::Rafter, 60),
                            Line(roof_kind::Rafter, 0), Line(roof_kind::Rafter, 150)});
    in.species[11] = QStringLiteral(":杉    ");
    EXPECT_EQ(Group(in, RoofFramingRows),
              QStringList({"屋根垂木:杉    // 45× 45× 2 1 本", "屋根垂木:杉    // 45× 45× 1 5 本"}));
}

TEST(YaneFraming, ExposedRafterEavesAndNoElements) {
    YaneInputs in = Inputs({Line(roof_kind::Rafter, 300)});
    in.species[11] = QStringLiteral(":杉    ");
    in.width[11] = 45, in.height[11] = 60;
    in.exterior[6] = 100;  // member 12 without section: 75 x 45, member 11's species
    EXPECT_EQ(Group(in, RoofFramingRows), QStringList({"屋根垂木:杉    // 75× 45× 3 1 本"}));
    in.width[12] = 45, in.height[12] = 90;
    EXPECT_EQ(Group(in, RoofFramingRows), QStringList({"屋根垂木:杉    // 45× 90× 3 1 本"}));
    EXPECT_TRUE(Group(Inputs(), RoofFramingRows).isEmpty());  // no "小屋束" without struts
}

TEST(YaneRoofing, AreasAndTheirGates) {
    YaneInputs in = Inputs();
    in.roofAreaTotal = 1200;
    in.roofPart = {0, 0, 50, 0, 0};
    in.exterior[13] = 1, in.exterior[5] = 1;
    EXPECT_EQ(Group(in, RoofAreaRows), QStringList({"玄関屋根 5 ㎡", "屋根面積 115 ㎡"}));
    in.roofPart = {0, 0, 50, 30, 20};
    in.partCode[3] = 5, in.partCode[4] = 6;
    in.exterior[13] = 0;
    EXPECT_EQ(Group(in, RoofAreaRows), QStringList({"屋根３ 2 ㎡", "屋根２ 3 ㎡", "屋根面積 110 ㎡"}));
    in.exterior[5] = 0;
    in.partCode[4] = 0;
    EXPECT_EQ(Group(in, RoofAreaRows), QStringList({"屋根２ 3 ㎡"}));
}

TEST(YaneRoofing, RidgeHipValleyRows) {
    YaneInputs in = Inputs();
    in.roofAreaTotal = 1200;
    auto rows = [&](int roofing) {
        in.exterior[5] = int16_t(roofing);
        YaneRun run(in);
        run.hipTotal = 1234.9, run.ridgeTotal = 910, run.valleyTotal = 250.99;
        RoofLineRows(run);
        return Rows(run);
    };
    const QStringList all = {"隅棟 12.3 ｍ", "棟瓦 9.1 ｍ", "谷板金 2.5 ｍ"};
    EXPECT_EQ(rows(0), all);
    EXPECT_EQ(rows(20), all);
    EXPECT_TRUE(rows(21).isEmpty());
    in.roofAreaTotal = 0;  // no main roof area: the rows stay
    EXPECT_EQ(rows(21), all);
}

TEST(YaneRoofing, EavesAndGableBoards) {
    // Eaves 1000 cm, overhang 600 mm (value 8 = 6000 + floor 1 -> 6001 \ 10 = 600).
    // Gable sloped 250 cm, overhang 450 mm.
    const RoofDataElement gable = El(roof_kind::Verge, 0, 0, 0, int(150 * 4.8), 0, int(200 * 4.8), 4501);
    YaneInputs in = Inputs({Line(roof_kind::Eaves, 1000, 6001), gable});
    for (int m : {12, 13, 14, 15, 16}) in.species[size_t(m)] = QStringLiteral(":杉    ");
    in.width[14] = 24, in.height[14] = 180;
    in.width[15] = 21, in.height[15] = 90;
    in.width[16] = 24, in.height[16] = 150;
    in.width[12] = 45, in.height[12] = 60;
    in.width[13] = 24;  // one value: the barge board keeps 120 x 21
    YaneRun run(in);
    run.rows.row.kind = 7;
    RoofEdgeRows(run);
    // 1000 + 40 = 1040 cm: 4 + 4 + 3; 250 + 0: one 3 m.
    EXPECT_EQ(Rows(run), QStringList({"鼻隠し:杉    // 24×180× 4 2 本", "鼻隠し:杉    // 24×180× 3 1 本",
                                      "破風板:杉    //120× 21× 3 1 本", "広小舞:杉    // 21× 90× 4 2 本",
                                      "広小舞:杉    // 21× 90× 3 1 本", "昇り淀:杉    // 24×150× 3 1 本"}));
    EXPECT_DOUBLE_EQ(run.eavesTotal, 1000);
    EXPECT_NEAR(run.soffitArea, 6.0 + 250 * 450 / 100000.0, 1e-9);
    // Exposed rafters: tile batten and bird-block board on the eaves sticks.
    in.exterior[6] = 101;
    YaneRun exposed(in);
    exposed.rows.row.kind = 7;
    RoofEdgeRows(exposed);
    EXPECT_EQ(Rows(exposed), QStringList({"瓦　座:杉    // 45× △ × 4 2 本", "瓦　座:杉    // 45× △ × 3 1 本",
                                          "破風板:杉    //120× 21× 3 1 本", "広小舞:杉    // 21× 90× 4 2 本",
                                          "広小舞:杉    // 21× 90× 3 1 本", "面戸板:杉    // 24× 60× 4 2 本",
                                          "面戸板:杉    // 24× 60× 3 1 本"}));
}

// A verge's stretch along the wall of the storey above is flashed, not
// boarded: the barge board and the verge board are cut for the free part
// only. The gable verge of 250 cm sloped, its share along a wall given.
TEST(YaneRoofing, VergeBoardsOnlyAlongTheFreePart) {
    const RoofDataElement gable = El(roof_kind::Verge, 0, 0, 0, int(150 * 4.8), 0, int(200 * 4.8), 4501);
    struct Case {
        double along;
        QStringList boards;
    };
    const Case cases[] = {
        {0.0, {"破風板:杉    //120× 21× 3 1 本", "昇り淀:杉    // 24×150× 3 1 本"}},  // 250 cm
        {0.4, {"破風板:杉    //120× 21× 2 1 本", "昇り淀:杉    // 24×150× 2 1 本"}},  // 150 cm
        {0.9, {}},                                                                     // 25 cm: no stick
        {1.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.along);
        YaneInputs in = Inputs({gable});
        for (int m : {13, 16}) in.species[size_t(m)] = QStringLiteral(":杉    ");
        in.width[16] = 24, in.height[16] = 150;
        in.alongWall = {c.along};
        YaneRun run(in);
        run.rows.row.kind = 7;
        RoofEdgeRows(run);
        QStringList boards;
        for (const QString& r : Rows(run))
            if (r.startsWith(QStringLiteral("破風板")) || r.startsWith(QStringLiteral("昇り淀"))) boards << r;
        EXPECT_EQ(boards, c.boards);
    }
}

// The soffit reaches from the roof edge to the wall under it, never further
// than the overhang the edge stores. Eaves from (0, 0) to (4800, 0), 1000 cm,
// with 1000 mm stored (480 plan units at this module); depths worked by hand.
TEST(YaneRoofing, SoffitReachesNoFurtherThanTheWalls) {
    struct Wall {
        int floor, x1, y1, x2, y2;
    };
    struct Case {
        const char* what;
        int eavesValue8;
        std::vector<Wall> walls;
        std::vector<RoofDataElement> edges;  // further roof edges
        double depth;                        // mm
    };
    const std::vector<Case> cases = {
        {"no walls: the stored overhang", 10001, {}, {}, 1000},
        {"the edge on the wall line", 10001, {{1, 0, 0, 4800, 0}}, {}, 0},
        {"on the wall line for half its length", 10001, {{1, 2400, 0, 0, 0}}, {}, 500},
        {"10 units off the wall line is on it", 10001, {{1, 0, 10, 4800, 10}}, {}, 0},
        {"a wall 500 mm in, its corners turning with it", 10001, {{1, 240, 240, 4560, 240}}, {}, 500},
        // 960 .. 3840 at 500 mm, the rest at 1000: 0.6 x 500 + 0.4 x 1000.
        {"a shorter wall 500 mm in", 10001, {{1, 1200, 240, 3600, 240}}, {}, 700},
        {"a wall as far in as the overhang", 10001, {{1, 0, 480, 4800, 480}}, {}, 1000},
        {"a wall across the edge", 10001, {{1, 2400, -480, 2400, 480}}, {}, 1000},
        {"a wall not along the edge", 10001, {{1, 0, 0, 4800, 40}}, {}, 1000},
        {"the wall line of a floor below the roof", 10002, {{1, 0, 0, 4800, 0}}, {}, 1000},
        {"the wall line of a floor above the roof", 10001, {{2, 0, 0, 4800, 0}}, {}, 0},
        {"another roof's edge is not a wall", 10001, {}, {El(roof_kind::Verge, 0, 240, 0, 4800, 240, 0, 10001)}, 1000},
        {"no overhang stored", 1, {}, {}, 0},
    };
    for (const Case& c : cases) {
        YaneInputs in = Inputs({El(roof_kind::Eaves, 0, 0, 0, 4800, 0, 0, c.eavesValue8)});
        for (const RoofDataElement& e : c.edges) in.elements.push_back(e);
        for (const Wall& w : c.walls)
            in.walls[size_t(w.floor)].push_back({int16_t(w.x1), int16_t(w.y1), int16_t(w.x2), int16_t(w.y2)});
        EXPECT_NEAR(SoffitDepth(in, in.elements[0]), c.depth, 1e-9) << c.what;
        if (!c.edges.empty()) continue;
        YaneRun run(in);
        run.rows.row.kind = 7;
        RoofEdgeRows(run);
        EXPECT_NEAR(run.soffitArea, 1000 * c.depth / 100000, 1e-9) << c.what;
    }
    // A verge on a gable wall for the first half of its run: the sloped
    // length 250 cm (plan 150, rise 200) keeps the stored 450 mm on the other half.
    YaneInputs in = Inputs({El(roof_kind::Verge, 0, 0, 0, int(150 * 4.8), 0, int(200 * 4.8), 4501)});
    in.walls[1].push_back({0, 0, 360, 0});
    YaneRun run(in);
    RoofEdgeRows(run);
    EXPECT_NEAR(run.soffitArea, 250 * 225 / 100000.0, 1e-9);
}

TEST(YaneRoofing, AbutmentsSoffitAndGutter) {
    YaneInputs in = Inputs({Line(roof_kind::WallAbutment, 250)});
    in.species[35] = QStringLiteral(":杉    ");
    EXPECT_EQ(Group(in, AbutmentRows),
              QStringList({"雨切ぬき:杉    // 90× 12× 3 1 本", "壁のし瓦 2.5 ｍ", "水切板金 2.5 ｍ"}));
    in.elements = {Line(roof_kind::WallAbutment, 150)};  // a 2 m stick, not listed, and the extra 4 m
    EXPECT_EQ(Group(in, AbutmentRows),
              QStringList({"雨切ぬき:杉    // 90× 12× 4 1 本", "壁のし瓦 1.5 ｍ", "水切板金 1.5 ｍ"}));
    auto soffit = [&](int eaves, int gutter, double* underside = nullptr) {
        in.exterior[6] = int16_t(eaves), in.exterior[7] = int16_t(gutter);
        YaneRun run(in);
        run.soffitArea = 6.5, run.eavesTotal = 1234.5;
        SoffitGutterRows(run);
        if (underside) *underside = run.undersideArea;
        return Rows(run);
    };
    EXPECT_EQ(soffit(1, 1), QStringList({"軒天 6.5 ㎡", "軒樋 12.3 ｍ"}));
    EXPECT_EQ(soffit(13, 8), QStringList({"軒天 6.5 ㎡", "軒樋 12.3 ｍ"}));
    double underside = 0;
    EXPECT_EQ(soffit(114, 9, &underside), QStringList());
    EXPECT_EQ(underside, 6.5);
    EXPECT_EQ(soffit(115, 0, &underside), QStringList({"軒樋 12.3 ｍ"}));
    EXPECT_EQ(underside, 6.5);
}

TEST(YaneExterior, FoundationAndApron) {
    YaneInputs in = Inputs();
    in.foundationHeight = 500;
    in.exterior[14] = 2;
    auto rows = [&](int perimeter) {
        in.perimeter = int16_t(perimeter);
        return Group(in, FoundationRows);
    };
    EXPECT_EQ(rows(4550), QStringList({"基礎巾木 22.75 ㎡", "犬走り 42.5 ｍ"}));
    EXPECT_EQ(rows(4559), QStringList({"基礎巾木 22.75 ㎡", "犬走り 42.5 ｍ"}));
    EXPECT_EQ(rows(309), QStringList({"基礎巾木 1.5 ㎡"}));
    in.foundationHeight = 0, in.exterior[14] = 1;
    EXPECT_TRUE(rows(4550).isEmpty());
}

TEST(YaneExterior, WallAreasUndersideAndWallMaterial) {
    YaneInputs in = Inputs();
    in.wallAreaTotal = 2000;
    in.wallPart = {0, 0, 100, 0, 0};
    in.partCode[7] = 3;
    in.exterior[3] = 1;
    in.exterior[4] = 2;
    auto rows = [&](int eaves) {
        in.exterior[6] = int16_t(eaves);
        YaneRun run(in);
        run.rows.row.kind = 7;
        run.undersideArea = 6.5;
        WallAreaRows(run);
        UndersideRows(run);
        WallFinishRows(run);
        QStringList out = Rows(run);
        out.removeIf([](const QString& r) { return r.startsWith(QStringLiteral("リシン吹付")); });
        return out;
    };
    EXPECT_EQ(rows(15), QStringList({"外壁面積 10 ㎡", "外壁面積 190 ㎡", "軒下地 6.5 ㎡", "軒裏 6.5 ㎡", "外壁材 190 ㎡"}));
    EXPECT_EQ(rows(14), QStringList({"外壁面積 10 ㎡", "外壁面積 190 ㎡", "軒下地 6.5 ㎡", "軒裏 6.5 ㎡", "外壁材 196.5 ㎡"}));
    EXPECT_EQ(rows(115), rows(14));
    EXPECT_EQ(rows(13), QStringList({"外壁面積 10 ㎡", "外壁面積 190 ㎡", "外壁材 196.5 ㎡"}));
    in.exterior[4] = 14;  // no wall material row for 14 and 15
    in.exterior[3] = 0;
    in.partCode[7] = 0, in.partCode[8] = 1, in.wallPart[3] = 55;
    EXPECT_EQ(rows(1), QStringList({"外壁面積 5.5 ㎡"}));
}

TEST(YaneExterior, SprayedFinishAndInsulation) {
    YaneInputs in = Inputs();
    in.wallAreaTotal = 2000;
    in.floors = 4;
    in.floorArea = {0, 65.5f, 20.25f, 10, 4.5f, 100};
    auto rows = [&](int insulation) {
        in.exterior[16] = int16_t(insulation);
        return Group(in, WallFinishRows);
    };
    // Floors 1 to the floor count (4), not 1-3.
    EXPECT_EQ(rows(1), QStringList({"リシン吹付 100.25 ㎡"}));
    EXPECT_EQ(rows(2).last(), QStringLiteral("断熱材 200 ㎡"));
    EXPECT_EQ(rows(3).last(), QStringLiteral("断熱材 266 ㎡"));
    EXPECT_EQ(rows(4).last(), QStringLiteral("断熱材 332 ㎡"));
    in.floorArea[1] = 64.5f;
    EXPECT_EQ(rows(3).last(), QStringLiteral("断熱材 264 ㎡"));
    EXPECT_EQ(rows(5).size(), 1);
}

TEST(YaneExterior, BoardedSoffitThroughTheWholeCount) {
    // Eaves 1000 cm with 600 mm overhang: a soffit of 6 ㎡; main wall 190 ㎡.
    YaneInputs in = Inputs({Line(roof_kind::Eaves, 1000, 6001)});
    in.wallAreaTotal = 1900;
    in.exterior[4] = 1;
    in.exterior[7] = 9;  // no gutter
    auto rows = [&](int eaves) {
        in.exterior[6] = int16_t(eaves);
        YaneRun run(in);
        YaneCount(run);
        QStringList out;
        for (const QString& r : Rows(run))
            if (!r.contains(u'本')) out << r;  // the timber rows aside
        return out;
    };
    EXPECT_EQ(rows(15), QStringList({"軒下地 6 ㎡", "軒裏 6 ㎡", "外壁材 190 ㎡"}));
    EXPECT_EQ(rows(14), QStringList({"軒下地 6 ㎡", "軒裏 6 ㎡", "外壁材 196 ㎡"}));
    EXPECT_EQ(rows(115), rows(14));
    EXPECT_EQ(rows(13), QStringList({"軒天 6 ㎡", "外壁材 190 ㎡"}));
    EXPECT_EQ(rows(16), QStringList({"軒天 6 ㎡", "外壁材 190 ㎡"}));  // underside rows of 0 are not written
}
