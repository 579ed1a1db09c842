// The views of a large house made as a user makes them, from the menu: the
// fixture house with its roof faces (tools/projgen/houses/full_house.txt)
// tiled 2 x 2 (about 28 m across) and 4 x 4, whose east end lies past what a
// face's or a picture's 16-bit coordinates hold. Each view draws what it can
// and names what it left out in one message; no error box.
#include "design/birdseye/tyo_model.h"
#include "design/elevation/elevation_work.h"
#include "design/elevation/ritu.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_insen.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_palettes.h"
#include "design/perspective/pers_proj.h"
#include "design/perspective/tests/test_house.h"
#include "design/project/design_model.h"
#include "design/roof/roof_edit.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "design/testing/open_project.h"
#include "design/testing/tiled_house.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace design::testing {
namespace {

projgen::House TiledFullHouse(int n) {
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return projgen::TileHouse(projgen::NumberRoofRings(projgen::ParseHouse(QString::fromUtf8(f.readAll()))), n, n);
}

class LargeHouseViews : public ShellTest {
protected:
    void Open(int n) {
        const projgen::House house = TiledFullHouse(n);
        ASSERT_FALSE(house.code.isEmpty());
        projgen::WriteHouse(house, folder.dataPath());
        ASSERT_NO_FATAL_FAILURE(StartWithProject(house.code));
        base::SetReporter([this](int e) {
            errors.push_back(e);
            return base::TrapAnswer::Ignore;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        pers::PersWork.Clear();
        CloseConfirmed = 1;
        ShellTest::TearDown();
    }
    // The boxes shown from `from` on that are not questions.
    QStringList Told(int from) const {
        QStringList t;
        for (int i = from; i < boxes.shown().size(); ++i)
            if (boxes.shown()[i].buttons == platform::MsgButtons::OK) t << boxes.shown()[i].text;
        return t;
    }
    std::vector<int> errors;
};

// 外観パース作成 and 隠線消去: the 2 x 2 house's model is whole; the 4 x 4
// house's model is whole too, and its projection goes on past what it
// cannot store instead of ending with an error box.
TEST_F(LargeHouseViews, ExteriorPerspectiveModelWholeAndNoErrorBox) {
    struct Case {
        int n;
        int minEdges;  // edges of the model, counted once by hand from a run
    };
    for (const Case c : {Case{2, 1300}, Case{4, 5200}}) {
        SCOPED_TRACE(c.n);
        ASSERT_NO_FATAL_FAILURE(Open(c.n));
        main->Fmenu5_Click();
        ASSERT_NE(PszWindow(), nullptr);
        const pers::WorkModel& m = pers::PersWork;
        EXPECT_EQ(errors, std::vector<int>{});
        EXPECT_GT(m.edgeNext - 1, c.minEdges);
        EXPECT_EQ(m.droppedEdges, 0);
        EXPECT_EQ(m.droppedFaces, 0);
        EXPECT_EQ(Told(0), QStringList{});
        // Every edge on the eye's side is in the picture.
        EXPECT_GT(m.projNext - 1, (m.edgeNext - 1) / 2);
        // The 4 x 4 house's centre lies past the picture frame: the picture is
        // moved into it.
        EXPECT_GT(pers_test::Blacks(PszWindow()->canvas().image()), 1000);
        const int before = int(boxes.shown().size());
        boxes.answer(platform::MsgResult::Yes);  // 瓦線を表示しますか？
        GnewPalette()->Command1_Click(0);
        EXPECT_EQ(errors, std::vector<int>{});
        int visible = 0;
        for (int i = 1; i < m.projNext; ++i) visible += m.proj(7, i) != 0;
        EXPECT_GT(visible, c.minEdges / 10);
        EXPECT_EQ(Told(before), QStringList{});
        EXPECT_GT(pers_test::Blacks(PszWindow()->canvas().image()), 1000);
        TearDown();
        errors.clear();
    }
}

// 立面図作成 on the 4 x 4 house: all four faces are made, the roof lines,
// polygons and plan elements whose face coordinates leave 16 bits are left
// out, and one message names how many; no error box.
TEST_F(LargeHouseViews, ElevationsOfTheLargeHouseAllFourFacesAndOneMessage) {
    ASSERT_NO_FATAL_FAILURE(Open(4));
    boxes.answer(platform::MsgResult::No);  // のし瓦
    boxes.answer(platform::MsgResult::No);  // 修正作業へ移りますか？
    main->Fmenu3_Click();
    EXPECT_EQ(errors, std::vector<int>{});
    for (int f = 1; f <= 4; ++f) EXPECT_GT(FaceNext(f), 400) << "face " << f;
    const QStringList told = Told(0);
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("立面の座標が扱える範囲を超えるため、描けない部材があります（各面の合計 ")));
}

}  // namespace
}  // namespace design::testing

namespace design::pers {
namespace {

// Random house 85 tiled 4 x 4 seen from close by: ends that project past the
// edge list's 16 bits leave their edge out of the picture, counted, and the
// rest is drawn; one message after the picture names how many.
TEST(PersProjection, EdgesProjectedPast16BitsAreLeftOutAndCounted) {
    testing_support::TempProgramFolder pf;
    design::testing::OpenTiledRandomHouse(pf.dataPath(), 85, 4);
    WorkModel m;
    GaiModel(m);
    GaiProjectionTables(m);
    GaiFaceSet(m, m.roofFaceNext);
    GaiWallPrep(m, ProjectSettings, ModuleSize);
    struct Case {
        int angle, distance;
        bool leavesOut;
    };
    for (const Case c : {Case{135, 1, true}, Case{45, 50, false}}) {
        SCOPED_TRACE(c.angle);
        ViewSliders sl;
        sl.angle = c.angle;
        sl.distance = c.distance;
        int error = 0;
        try {
            GaiProj(m, sl, nullptr);
        } catch (const base::RunError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, 0);
        EXPECT_EQ(m.unprojectedEdges > 0, c.leavesOut) << m.unprojectedEdges;
        EXPECT_GT(m.projNext - 1, 500);
        platform::ScriptedMsgBoxes boxes;
        ReportUnprojected(m, false);
        ASSERT_EQ(boxes.shown().size(), c.leavesOut ? 1 : 0);
        if (c.leavesOut)
            EXPECT_EQ(boxes.shown()[0].text,
                      QStringLiteral("視点に近すぎるなどで座標が扱える範囲を超えた線 %1 本は描けませんでした。")
                          .arg(m.unprojectedEdges));
    }
}

}  // namespace
}  // namespace design::pers

namespace design::elevation {
namespace {

// A roof line or polygon whose turned face coordinates leave 16 bits is left
// out of the face and counted; the others load as before.
TEST(ElevationLoadFace, RoofLinesAndPolygonsPastTheFaceRangeAreLeftOutAndCounted) {
    struct Case {
        int face;
        int16_t x;  // of the second line and polygon
        int leftOut;
    };
    // Face 2 turns x to a depth of x + 4500, face 3 to h 11200 - x.
    const Case cases[] = {{1, 30000, 0}, {2, 28000, 0}, {2, 29000, 2}, {3, -22000, 2}, {3, -20000, 0}, {4, 30000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "face " << c.face << " x " << c.x);
        RoofWork work;
        work.lines[1] = {1000, 1000, -3500, 2000, 3000, -3500, 1};
        work.lines[2] = {int16_t(c.x - 1000), 1000, -3500, c.x, 3000, -3500, 1};
        work.lineNext = 3;
        for (int p = 1; p <= 2; ++p) {
            const int16_t x = p == 1 ? int16_t(1000) : c.x;
            work.verts[p][1] = {x, 0, -5000};
            work.verts[p][2] = {x, 3000, -5000};
            work.verts[p][3] = {x, 3000, 6150};
            work.count[p] = 3;
            work.number[p] = int16_t(p);
        }
        work.polyNext = 3;
        hl::Policy pol = ElevationPolicy();
        hl::Scene scene(pol);
        int out = 0, drop = 0, error = 0;
        try {
            drop = LoadFace(c.face, work, scene, &out);
        } catch (const base::RunError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, 0);
        EXPECT_EQ(out, c.leftOut);
        EXPECT_EQ(scene.polys[2].count, c.leftOut ? 0 : 3);
        EXPECT_EQ(scene.polys[1].count, 3);
        EXPECT_EQ(drop + scene.lineNext - 1, 3) << "every line loaded or counted as dropped";
    }
}

// A face whose lines fill its table counts the lines it could not take (its
// own past 1495, then the ground band's past the 1500 rows); the one message
// names them.
TEST(ElevationEmitFace, AFullTableIsCountedAndTold) {
    for (const int lines : {1000, 1495, 1600}) {
        SCOPED_TRACE(lines);
        hl::Policy pol = ElevationPolicy();
        hl::Scene scene(pol);
        for (int i = 0; i < lines; ++i)
            scene.AppendLine({int16_t(i * 10), 0, int16_t(-1000 - (i % 50)), int16_t(i * 10), 0, 6150, 1});
        FaceOutput out;
        int16_t top = -2970, k100 = 0;
        EmitFace(scene, out, top, k100);
        const int stored = std::min(lines, 1495);
        const int full = std::max(lines - 1495, 0) + std::max(7 - (1500 - stored), 0);
        EXPECT_EQ(out.tableFull, full);
        EXPECT_EQ(out.next, std::min(stored + 7, 1500) + 1);
        BuiltFaces built;
        built.tableFull = out.tableFull;
        platform::ScriptedMsgBoxes boxes;
        ReportFacesLeftOut(built);
        ASSERT_EQ(boxes.shown().size(), full ? 1 : 0);
        if (full)
            EXPECT_EQ(boxes.shown()[0].text,
                      QStringLiteral("立面図の線が最大数（各面 1500 本）を超えたため、線 %1 本を描けませんでした。").arg(full));
    }
}

}  // namespace
}  // namespace design::elevation

#include "shared/roof_kinds/roof_kinds.h"

namespace design::testing {
namespace {

// The stretches along the walls of every level roof line, with the plan filed
// once for a line's stations and once for a pass over every line, equal those
// found by going over every room, element and line at every station, on fixture houses with a storey above
// their lower roofs, tiled 1, 2 x 2 and 4 x 4.
TEST(LargeHouseIndexes, RoofLineWallStretchesFiledEqualThePlainScan) {
    int lines = 0, stretches = 0;
    for (const char* file : {"l_upper_wing.txt", "lean_to_step.txt", "three_floor.txt", "full_house.txt"}) {
        for (const int n : {1, 2, 4}) {
            SCOPED_TRACE(::testing::Message() << file << " " << n);
            QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const projgen::House house = projgen::TileHouse(
                projgen::NumberRoofRings(projgen::ParseHouse(QString::fromUtf8(f.readAll()))), n, n);
            testing_support::TempProgramFolder pf;
            projgen::WriteHouse(house, pf.dataPath());
            OpenProject(pf.dataPath(), house.code);
            const int last = RoofPlanData.lines.size() == 0
                                 ? 0
                                 : std::min<int>(RoofPlanNext(1, 1, 1) - 1, RoofPlanData.lines.UBound(3));
            const std::vector<shared::RoofLineFields> roof =
                shared::RoofLinesOf(last, [](int fi, int r) { return RoofPlanData.lines(1, fi, r); });
            const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
                ModuleSize, [](int k) { return ProjectSettings.InBounds(k) ? int(ProjectSettings(k)) : 0; },
                PlanElementTable,
                [](int fl) { return PlanElementNext.InBounds(1, fl) ? int(PlanElementNext(1, fl)) : 1; }, RoomTable,
                [](int fl) { return RoomNext.InBounds(fl) ? int(RoomNext(fl)) : 1; });
            const shared::RoofStretchFiling pass(roof, plan);
            for (int r = 1; r <= last; ++r) {
                const auto plain = shared::RoofLineWallStretches(roof, r, plan, true);
                EXPECT_EQ(shared::RoofLineWallStretches(roof, r, plan), plain) << "record " << r;
                EXPECT_EQ(pass(r), plain) << "record " << r;
                ++lines;
                stretches += int(plain.size());
            }
        }
    }
    EXPECT_GT(lines, 700);
    EXPECT_GT(stretches, 10) << "the houses have lines along walls";
}

}  // namespace
}  // namespace design::testing

namespace design::testing {
namespace {

// The elevation's wall scan asks the rooms and wall ends filed near each
// element; on the fixture houses tiled 1, 2 x 2 and 4 x 4 every face comes
// out line for line as when every room and wall end is tried.
TEST(LargeHouseIndexes, ElevationWallScanFiledEqualsEveryPairTried) {
    namespace el = design::elevation;
    namespace hl = shared::hidden_line;
    int lines = 0;
    // Fixture houses (by file) and random houses of tools/projgen (by seed),
    // whose partitions end anywhere up to a wall.
    const std::vector<QString> houses = {QStringLiteral("full_house.txt"), QStringLiteral("l_upper_wing.txt"),
                                         QStringLiteral("bay_house.txt"), QStringLiteral("85"), QStringLiteral("10006"),
                                         QStringLiteral("1178"), QStringLiteral("26")};
    for (const QString& which : houses) {
        for (const int n : {1, 2, 4}) {
            SCOPED_TRACE(::testing::Message() << which.toStdString() << " " << n);
            QString text;
            bool seed = false;
            const uint32_t number = which.toUInt(&seed);
            if (seed) {
                text = projgen::MakeRandomHouse(number).description;
            } else {
                QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + which));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                text = QString::fromUtf8(f.readAll());
            }
            projgen::House one = projgen::ParseHouse(text);
            if (!seed) one = projgen::NumberRoofRings(one);
            const projgen::House house = projgen::TileHouse(one, n, n);
            testing_support::TempProgramFolder pf;
            projgen::WriteHouse(house, pf.dataPath());
            OpenProject(pf.dataPath(), house.code);
            base::Trap trap([](int) { return base::TrapAnswer::Ignore; });
            el::StageData data;
            ASSERT_TRUE(el::StageFromDesign(data, ProjectSettings(9) == 0 ? 3 : ProjectSettings(9), trap));
            for (int face = 1; face <= 4; ++face) {
                SCOPED_TRACE(face);
                std::string text[2];
                int outOfRange[2] = {};
                for (const bool everyPair : {false, true}) {
                    const hl::Policy pol = el::FacePassPolicy({});
                    hl::Scene scene(pol);
                    el::FaceContext ctx;
                    ctx.face = face;
                    ctx.stagePolyEnd = std::max(data.roof.polyNext, 1);
                    ctx.markPolyMax = data.roof.roofFaceMark;
                    ctx.markLineStart = data.roof.markedLineStart;
                    ctx.roofPolyTo = data.roof.roofFaceNext - 1;
                    ctx.lineDrop = el::LoadFace(face, data.roof, scene);
                    ctx.lineLoaded = scene.lineNext;
                    el::FacePlanePass(scene, ctx, 1);
                    outOfRange[everyPair] = el::FaceWallScan(scene, ctx, data.plan, &trap, everyPair);
                    text[everyPair] = hl::SceneText(scene, true, 'W');
                    if (!everyPair) lines += scene.lineNext - 1;
                }
                EXPECT_EQ(outOfRange[0], outOfRange[1]);
                EXPECT_TRUE(text[0] == text[1]);
            }
        }
    }
    EXPECT_GT(lines, 3000);
}

}  // namespace
}  // namespace design::testing

namespace design::testing {
namespace {

// How the work of a step grows with the house, counted, not timed: the
// fixture house with its roof faces tiled 1, 2 x 2 and 4 x 4 (4 and 16
// times the plan). Filed, a step's work grows by at most the bound it keeps
// for 4 times the house; going over everything (the check that the count can
// fail) it grows by more than 8 from 4 to 16 times.
struct Growth {
    double first = 0, second = 0;  // 4x over 1x, 16x over 4x
};
// The filed step's growth within its bounds (4x over 1x, 16x over 4x), or,
// going over everything, its growth from 4 to 16 times above the given one.
void ExpectGrowth(const Growth& g, bool overEverything, double first, double second, double everythingAbove) {
    if (!overEverything) {
        EXPECT_LE(g.first, first);
        EXPECT_LE(g.second, second);
    } else {
        EXPECT_GT(g.second, everythingAbove);
    }
}
template <class Work>
Growth GrowthOf(const char* file, const Work& work) {
    long long at[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int n = 1 << i;
        QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const projgen::House house =
            projgen::TileHouse(projgen::NumberRoofRings(projgen::ParseHouse(QString::fromUtf8(f.readAll()))), n, n);
        testing_support::TempProgramFolder pf;
        projgen::WriteHouse(house, pf.dataPath());
        OpenProject(pf.dataPath(), house.code);
        at[i] = std::max<long long>(work(), 1);
    }
    return {double(at[1]) / double(at[0]), double(at[2]) / double(at[1])};
}

TEST(LargeHouseGrowth, ElevationWallScanWorkGrowsAsTheHouse) {
    namespace el = design::elevation;
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        const Growth g = GrowthOf("full_house.txt", [everyPair] {
            base::Trap trap([](int) { return base::TrapAnswer::Ignore; });
            el::StageData data;
            if (!el::StageFromDesign(data, ProjectSettings(9) == 0 ? 3 : ProjectSettings(9), trap)) return 0LL;
            const long long before = el::WallScanPairsTried;
            for (int face = 1; face <= 4; ++face) {
                const shared::hidden_line::Policy pol = el::FacePassPolicy({});
                shared::hidden_line::Scene scene(pol);
                el::FaceContext ctx;
                ctx.face = face;
                ctx.stagePolyEnd = std::max(data.roof.polyNext, 1);
                ctx.lineDrop = el::LoadFace(face, data.roof, scene);
                ctx.lineLoaded = scene.lineNext;
                el::FaceWallScan(scene, ctx, data.plan, &trap, everyPair);
            }
            return el::WallScanPairsTried - before;
        });
        // 5.3 and 6.7 today: below the 16 of a scan over every pair, not
        // yet the 5 of a plan-sized step.
        ExpectGrowth(g, everyPair, 8.0, 8.0, 8.0);
    }
}

TEST(LargeHouseGrowth, RoofLineWallStretchesWorkGrowsAsTheHouse) {
    for (const bool overAll : {false, true}) {
        SCOPED_TRACE(overAll);
        const Growth g = GrowthOf("lean_to_step.txt", [overAll] {
            const int last = RoofPlanData.lines.size() == 0
                                 ? 0
                                 : std::min<int>(RoofPlanNext(1, 1, 1) - 1, RoofPlanData.lines.UBound(3));
            const std::vector<shared::RoofLineFields> roof =
                shared::RoofLinesOf(last, [](int fi, int r) { return RoofPlanData.lines(1, fi, r); });
            const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
                ModuleSize, [](int k) { return ProjectSettings.InBounds(k) ? int(ProjectSettings(k)) : 0; },
                PlanElementTable,
                [](int fl) { return PlanElementNext.InBounds(1, fl) ? int(PlanElementNext(1, fl)) : 1; }, RoomTable,
                [](int fl) { return RoomNext.InBounds(fl) ? int(RoomNext(fl)) : 1; });
            const long long before = shared::RoofJudgingRowsTried;
            const shared::RoofStretchFiling pass(roof, plan);
            for (int r = 1; r <= last; ++r) {
                if (overAll) shared::RoofLineWallStretches(roof, r, plan, true);
                else pass(r);
            }
            return shared::RoofJudgingRowsTried - before;
        });
        ExpectGrowth(g, overAll, 5.0, 5.0, 8.0);
    }
}

// The roof entry's tidy-up after a roof (every line judged against the
// walls, YaneSeiri as the roof pick calls it) on the full house drawn at
// half size (whose 4 x 4 tiling stays inside the 16-bit plan), its roof
// rings numbered: the judging's station tests ask the rooms and elements
// filed near each station; trying every room and element at every station
// (the check that the count can fail) grows as the house squared, 15.5 and
// 15.9. Filed, the rows tried grow as the house (4.0 and 4.0; 8.4 and 12.4
// while a column was filed as a line from its post to the plan's origin).
TEST(LargeHouseGrowth, RoofTidyWorkGrowsAsTheHouse) {
    for (const bool overAll : {false, true}) {
        SCOPED_TRACE(overAll);
        const Growth g = GrowthOf("dense_house.txt", [overAll] {
            const long long before = shared::RoofJudgingRowsTried;
            if (!overAll) {
                design::YaneSeiri();
            } else {
                const int last = RoofPlanData.lines.size() == 0
                                     ? 0
                                     : std::min<int>(RoofPlanNext(1, 1, 1) - 1, RoofPlanData.lines.UBound(3));
                std::vector<shared::RoofLineFields> lines =
                    shared::RoofLinesOf(last, [](int fi, int r) { return RoofPlanData.lines(1, fi, r); });
                const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
                    ModuleSize, [](int k) { return ProjectSettings.InBounds(k) ? int(ProjectSettings(k)) : 0; },
                    PlanElementTable,
                    [](int fl) { return PlanElementNext.InBounds(1, fl) ? int(PlanElementNext(1, fl)) : 1; },
                    RoomTable, [](int fl) { return RoomNext.InBounds(fl) ? int(RoomNext(fl)) : 1; });
                shared::JudgeRoofLineKindsOverAll(lines, plan);
            }
            return shared::RoofJudgingRowsTried - before;
        });
        ExpectGrowth(g, overAll, 5.0, 5.0, 15.0);
    }
}

// 外観パース作成 up to the projection, as the tiled benchmark runs it: the
// model build (each roof record tried against the records filed near its
// first end for a duplicate, each joined part against the entrance openings
// filed near its ends, each wall end against the elements filed near it,
// each foundation span against the spans with an end near its own; counted
// every span tried against every other, 7.6 and 11.5, and the wall ends
// with the emptied rows filed from the origin, 5.4 and 7.8) and the wall
// fitting (each upper wall-end edge tried
// against the wall-end edges standing on its point, each lookup of the roof
// over a wall's end, a post's corner or a wall's gable against the roof
// faces filed there). Trying every roof record against every other (the
// check that the count can fail) grows as the roof squared, 16.0 and 16.0,
// as the wall fitting did while it tried every edge of the model for each
// wall end; trying every roof face at each lookup of the wall fitting, 14.5
// and 15.6. Filed, 4.0 and 4.0 (8.8 and 12.7 while each joined part looked
// over every element of its floor).
TEST(LargeHouseGrowth, ExteriorPerspectiveModelWorkGrowsAsTheHouse) {
    namespace pers = design::pers;
    enum class Over { Filed, EveryRoofRecord, EveryRoofFace };
    for (const Over over : {Over::Filed, Over::EveryRoofRecord, Over::EveryRoofFace}) {
        SCOPED_TRACE(int(over));
        const Growth g = GrowthOf("full_house.txt", [over] {
            auto m = std::make_unique<pers::WorkModel>();
            if (over == Over::EveryRoofRecord) {
                pers::GaiModel(*m);  // the model's tables shaped
                base::Table<int16_t, 3> outline = RoofPlanData.lines;
                const int next = RoofPlanNext.InBounds(1, 1, 1) ? RoofPlanNext(1, 1, 1) : 1;
                const long long before = pers::ModelRowsTried;
                pers::GaiRoofLines(*m, outline, std::min(next, outline.UBound(3) + 1), ModuleSize, true);
                return pers::ModelRowsTried - before;
            }
            long long before = pers::ModelRowsTried;
            {
                pers::GaiModel(*m);
                pers::GaiProjectionTables(*m);
                pers::GaiFaceSet(*m, m->roofFaceNext);
                if (over == Over::EveryRoofFace) before = pers::ModelRowsTried;  // the wall fitting alone
                pers::GaiWallPrep(*m, ProjectSettings, ModuleSize, over == Over::EveryRoofFace);
                EXPECT_EQ(m->droppedEdges, 0);
            }
            return pers::ModelRowsTried - before;
        });
        ExpectGrowth(g, over != Over::Filed, 4.5, 4.5, 8.0);
    }
}

// The wall fitting's roof lookups tried on the roof faces filed near each
// point give what trying every face gives: the same wall faces and edges on
// the fixture houses and random houses tiled 1 x 1, 2 x 2 and 4 x 4.
TEST(LargeHouseGrowth, ExteriorWallFittingFiledEqualsEveryFace) {
    namespace pers = design::pers;
    const auto fit = [](bool everyFace) {
        auto m = std::make_unique<pers::WorkModel>();
        pers::GaiModel(*m);
        pers::GaiProjectionTables(*m);
        pers::GaiFaceSet(*m, m->roofFaceNext);
        pers::GaiWallPrep(*m, ProjectSettings, ModuleSize, everyFace);
        return m;
    };
    int wallFaces = 0;
    const std::vector<QString> houses = {QStringLiteral("full_house.txt"), QStringLiteral("l_upper_wing.txt"),
                                         QStringLiteral("bay_house.txt"), QStringLiteral("85"), QStringLiteral("10006"),
                                         QStringLiteral("1178"), QStringLiteral("26")};
    for (const QString& which : houses) {
        for (const int n : {1, 2, 4}) {
            SCOPED_TRACE(::testing::Message() << which.toStdString() << " " << n);
            QString text;
            bool seed = false;
            const uint32_t number = which.toUInt(&seed);
            if (seed) {
                text = projgen::MakeRandomHouse(number).description;
            } else {
                QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + which));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                text = QString::fromUtf8(f.readAll());
            }
            projgen::House one = projgen::ParseHouse(text);
            if (!seed) one = projgen::NumberRoofRings(one);
            const projgen::House house = projgen::TileHouse(one, n, n);
            testing_support::TempProgramFolder pf;
            projgen::WriteHouse(house, pf.dataPath());
            OpenProject(pf.dataPath(), house.code);
            const auto filed = fit(false), every = fit(true);
            EXPECT_EQ(filed->faceNext, every->faceNext);
            EXPECT_EQ(filed->edgeNext, every->edgeNext);
            EXPECT_TRUE(filed->faces.ToBytes() == every->faces.ToBytes());
            EXPECT_TRUE(filed->faceVertices.ToBytes() == every->faceVertices.ToBytes());
            EXPECT_TRUE(filed->edges.ToBytes() == every->edges.ToBytes());
            wallFaces += filed->faceNext - filed->roofFaceNext;
        }
    }
    EXPECT_GT(wallFaces, 2000);
}

// 鳥瞰図 (the bird's-eye view), its model build of each floor as the tiled
// benchmark runs it: the plan element fields read and the wall segment
// joins tried. Looking every wall end, corner and element up by scanning
// them all (the check that the count can fail) grows as the plan squared
// (11.7 and 14.4). Filed, 4.0 and 4.0 (4.7 and 6.5 while each entrance
// door and each part joined to one looked over every element of the floor
// for its partners, and each marked element without heights over every
// marked element for its donor).
TEST(LargeHouseGrowth, BirdsEyeModelWorkGrowsAsTheHouse) {
    namespace tyo = design::tyo;
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        const Growth g = GrowthOf("full_house.txt", [everyPair] {
            const long long before = tyo::ModelRowsTried;
            for (int floor = 1; floor <= 2; ++floor) {
                design::CurrentFloor = floor;
                tyo::FloorInput in = tyo::CurrentFloorInput();
                in.everyPair = everyPair;
                auto m = std::make_unique<tyo::TyoWork>();
                tyo::BuildModel(*m, in);
            }
            design::CurrentFloor = 1;
            return tyo::ModelRowsTried - before;
        });
        ExpectGrowth(g, everyPair, 4.5, 4.5, 10.0);
    }
}

}  // namespace
}  // namespace design::testing

#include "design/interior_elevation/face_scan.h"
#include "design/interior_elevation/room_pick.h"
#include "design/interior_elevation/tenk_new.h"

namespace design::testing {
namespace {

// The interior elevations of every room of floors 1 and 2 of the dense
// fixture house and of random house 85 tiled 4 x 4, each room picked at its
// middle as a click picks it: every room is developed, none ends with an
// error; what lies past the faces' 16 bits is left out and counted, and the
// room's other faces are drawn.
TEST(LargeHouseInteriorElevations, EveryRoomOfTheLargeHouseIsDeveloped) {
    namespace ie = design::interior_elevation;
    for (const bool random : {false, true}) {
    SCOPED_TRACE(random);
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/dense_house.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const projgen::House house = projgen::TileHouse(
        projgen::ParseHouse(random ? projgen::MakeRandomHouse(85).description : QString::fromUtf8(f.readAll())), 4, 4);
    testing_support::TempProgramFolder pf;
    projgen::WriteHouse(house, pf.dataPath());
    OpenProject(pf.dataPath(), house.code);
    int rooms = 0, outOfRange = 0, farCount = 0;
    std::optional<ie::TenkPlan> farRoom;
    std::vector<std::string> failed;
    for (int fl = 1; fl <= 2; ++fl)
        for (int r = 1; r < RoomNext(fl); ++r) {
            const int type = std::abs(int(RoomTable(5, fl, r)));
            if (type == 0 || type > 100 || RoomTable(8, fl, r) >= 1000) continue;
            const double x = (RoomTable(1, fl, r) + RoomTable(3, fl, r)) / 2.0;
            const double y = (RoomTable(2, fl, r) + RoomTable(4, fl, r)) / 2.0;
            try {
                const auto picked = ie::PickRoom(fl, x / 10.0, y / 10.0);
                if (!picked) continue;
                ie::TenkPlan plan;
                plan.room = picked->room;
                plan.elems = picked->elems;
                plan.module = ProjectSettings(10);
                plan.halfWall = ie::HalfWall(ProjectSettings(8), plan.module);
                plan.libFolder = testing_support::BuildProgramFolder();
                const ie::FaceSet faces = ie::BuildRoomFaces(plan);
                ++rooms;
                outOfRange += faces.outOfRange;
                if (faces.outOfRange > 0 && !farRoom) farRoom = plan, farCount = faces.outOfRange;
                int drawn = 0;
                for (const auto& face : faces.faces) drawn += !face.empty();
                EXPECT_GE(drawn, 3) << fl << "/" << r;
            } catch (const base::RunError& e) {
                failed.push_back(std::to_string(fl) + "/" + std::to_string(r) + ": " + std::to_string(e.number()));
            }
        }
    EXPECT_EQ(failed, std::vector<std::string>{});
    EXPECT_GT(rooms, 80);
    // The random house reaches x 30 800: its east rooms' face 2 is past 16 bits.
    EXPECT_EQ(outOfRange > 0, random);
    if (farRoom) {
        // The command names what it left out in one message.
        platform::ScriptedMsgBoxes boxes;
        ie::TenkSaku(*farRoom, {});
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(
            QStringLiteral("展開図の座標が扱える範囲を超えるため、描けない部材があります（各面の合計 %1 個）。").arg(farCount)));
    }
    }
}

}  // namespace
}  // namespace design::testing
