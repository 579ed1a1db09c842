// A lower roof where the storey above stands, on houses as the design
// program saves them (floor count 3, a stair's room stored on both floors
// it joins, 下り on the upper one): a stair opens its floor's roof only
// where it rises into a storey standing over it; a bay window's room above
// takes the roof under it away. The roof builder's 3-D DXF export is read back by
// python3-ezdxf (roof_over_points.py), which looks down on a grid of plan
// points for a roof face over each.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include "base/testing/test_support.h"
#include "cg3d/builders/cg_panels.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/testing/scene_fixtures.h"
#include "design/testing/turned_listing.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

struct Looked {
    int open = -1;    // points with no roof face of the band over them
    int twice = -1;   // points with faces of two roofs over them
    double area = -1;
    QString errors;
};

// A box of plan points (plan units) a little inside its outline, 24 units apart.
QByteArray Grid(int x1, int y1, int x2, int y2) {
    QByteArray t;
    for (int x = x1 + 12; x < x2; x += 24)
        for (int y = y1 + 12; y < y2; y += 24) t += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
    return t;
}

struct RoofFromAbove : cg3d_testing::SceneFixture {
    rm::MeshBuilderPtr roof;

    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // Builds the project `code` as the 3D program's window builds it (bare
    // roofs: no soffits, and no caps unless asked) and keeps its roof builder.
    bool Build(const QString& code, bool caps = false) {
        scene = SceneModel{};
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgOptions[26] = caps ? 1 : 0;
        CgOptions[28] = 0;
        model = CgModel{};
        CgPlanLoad(model, pf.dataPath(), code, pf.path());
        InstallHousePasses();
        InstallPanelPasses({});
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            roof = w.Roof;
            walls(s, w, m, floor, index);
        };
        return CGbild(scene, &view, model, nullptr, {}) && roof;
    }
    // The stretches (parts 0 .. 1) of the roof line (plan units, mm) that the
    // built roof caps, as caps_along_line.py reads them; empty with `errors`
    // set when the reader failed.
    std::vector<std::pair<double, double>> Capped(const std::array<double, 6>& line, QString& errors,
                                                  const std::pair<double, double>& window = {80, 300}) {
        std::vector<std::pair<double, double>> out;
        const QString dxf = pf.file(QStringLiteral("caps.dxf"));
        testing_support::WriteAll(dxf, Dxf3DText(roof.get(), model.ModuleSize));
        QStringList args{SourceFile(QStringLiteral("cg3d/roof/tests/caps_along_line.py")), dxf,
                         QString::number(double(scene.PlanCentre.X), 'g', 9),
                         QString::number(double(scene.PlanCentre.Z), 'g', 9), QString::number(model.ModuleSize)};
        for (const double v : line) args << QString::number(v);
        args << QString::number(window.first) << QString::number(window.second);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), args);
        p.waitForFinished(60000);
        errors = QString::fromUtf8(p.readAllStandardError()).left(1500);
        if (p.exitCode() != 0) {
            errors += QStringLiteral(" (exit %1)").arg(p.exitCode());
            return out;
        }
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList w = l.split(u' ');
            if (w.size() == 3 && w[0] == QLatin1String("capped")) out.push_back({w[1].toDouble(), w[2].toDouble()});
        }
        return out;
    }
    // The built roof's faces between `low` and `high` mm over the points.
    Looked Look(const QByteArray& points, double low, double high) {
        Looked j;
        const QString dxf = pf.file(QStringLiteral("roof.dxf")), file = pf.file(QStringLiteral("points.txt"));
        testing_support::WriteAll(dxf, Dxf3DText(roof.get(), model.ModuleSize));
        testing_support::WriteAll(file, points);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {SourceFile(QStringLiteral("cg3d/roof/tests/roof_over_points.py")), dxf,
                 QString::number(double(scene.PlanCentre.X), 'g', 9), QString::number(double(scene.PlanCentre.Z), 'g', 9),
                 QString::number(model.ModuleSize), file, QString::number(low), QString::number(high)});
        p.waitForFinished(60000);
        j.errors = QString::fromUtf8(p.readAllStandardError()).left(1500);
        if (p.exitCode() != 0) return j;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (l.startsWith(QLatin1String("open "))) j.open = l.mid(5).toInt();
            if (l.startsWith(QLatin1String("double "))) j.twice = l.mid(7).toInt();
            if (l.startsWith(QLatin1String("area "))) j.area = l.mid(5).toDouble();
        }
        return j;
    }
};

}  // namespace

// The hand-entered wing house (../shared/fixtures/wing-house): floor 1's
// stair rises east in x -160 .. 1760, y 870 .. 1350 into floor 2, which
// stores it again going down; floor 2's hip, dragged over (-1, -1)-(11, 10)
// modules of 910 at 5 in 10, closes over the whole stair hall. By hand the
// hip is 10.92 x 10.01 m² x √1.25 = 122.21 m²; the wing's gable under it
// (eaves 3000 mm) is left out of the band.
TEST_F(RoofFromAbove, WingHouseRoofClosedOverTheStairHall) {
    const QString from = SourceFile(QStringLiteral("design/shell/tests/fixtures/wing_house"));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, pf.dataPath() + name));
    ASSERT_TRUE(Build(QStringLiteral("HOUSE4")));
    const Looked hall = Look(Grid(-160, 870, 1760, 1350), 5000, 20000);
    EXPECT_EQ(hall.open, 0) << hall.errors.toStdString();
    EXPECT_NEAR(hall.area, 10.92 * 10.01 * std::sqrt(1.25), 0.1);
}

// Houses made as the design program saves them (shared/geometry/tests/
// upper_storey_houses): plan units of 480 to 910 mm, floor 2's hip over the eaves
// box x -480 .. 4320, y -480 .. 3360 at 4 in 10 (eaves 6000 mm, ridge
// 7456 mm). By hand the hip is 9.10 x 7.28 m² x √1.16 = 71.35 m² whole;
// less floor 3's box (3.64 x 5.46 m²) 49.95 m².
// - two storeys: the stair's room on floor 2, going down, rises into no
//   storey: the hip closes over it;
// - three storeys, floor 3 over the west half: the floor-1 stair's arriving
//   end on floor 2 (x 1920 .. 2880, y 0 .. 480) lies under the floor-2 hip,
//   which closes over it; the floor-2 stair (y 2400 .. 2880 under floor 3)
//   rises into floor 3, which stores its room going down, or (walled) whose
//   stair hall has no room but is walled round: no floor-2 roof there.
TEST_F(RoofFromAbove, AStairOpensTheRoofOnlyWhereItRisesIntoAStoreyAbove) {
    const struct Case {
        const char* file;
        const char* code;
        int stairX;  // the west side of the stair's box on floor 2, y 0 .. 480
        double area;
        bool third;
    } cases[] = {
        {"stair2.txt", "STAIR2", 2880, 9.1 * 7.28 * std::sqrt(1.16), false},
        {"stair3.txt", "STAIR3", 1920, (9.1 * 7.28 - 3.64 * 5.46) * std::sqrt(1.16), true},
        {"stair3_walled.txt", "STAIRW", 1920, (9.1 * 7.28 - 3.64 * 5.46) * std::sqrt(1.16), true},
    };
    for (const Case& c : cases) {
        projgen::GenerateProject(SourceFile(QStringLiteral("shared/geometry/tests/upper_storey_houses/") + QLatin1String(c.file)),
                                 pf.dataPath());
        ASSERT_TRUE(Build(QLatin1String(c.code))) << c.file;
        // Floor 2's hip, between its eaves and its ridge.
        const Looked arriving = Look(Grid(c.stairX, 0, c.stairX + 960, 480), 5900, 7700);
        EXPECT_EQ(arriving.open, 0) << c.file << ' ' << arriving.errors.toStdString();
        EXPECT_NEAR(arriving.area, c.area, 0.05) << c.file;
        if (c.third) {
            const QByteArray hall = Grid(0, 2400, 1920, 2880);
            EXPECT_EQ(Look(hall, 5900, 7700).open, hall.count('\n')) << c.file;
        }
    }
}

// Two storeys (upper_storey_houses/bay2.txt): floor 1's hip over its eaves
// box (4 in 10, eaves 3000 mm), floor 2 over its north part, y 0 .. 1920,
// with a bay window's room standing out over the hip's south slope, x 960 ..
// 1920, y 1920 .. 2160. Nothing of the hip is built under the bay; by hand
// (9.10 x 7.28 - 7.28 x 3.64 - 1.82 x 0.455) m² x √1.16 = 41.92 m² (with
// the roof through the bay, 42.81).
TEST_F(RoofFromAbove, TheLowerRoofStopsUnderABayWindowAbove) {
    projgen::GenerateProject(SourceFile(QStringLiteral("shared/geometry/tests/upper_storey_houses/bay2.txt")),
                             pf.dataPath());
    ASSERT_TRUE(Build(QStringLiteral("BAY2")));
    const QByteArray bay = Grid(960, 1920, 1920, 2160);
    const Looked under = Look(bay, 2000, 5000);
    EXPECT_EQ(under.open, bay.count('\n')) << under.errors.toStdString();
    EXPECT_NEAR(under.area, (9.1 * 7.28 - 7.28 * 3.64 - 1.82 * 0.455) * std::sqrt(1.16), 0.05);
    // Beside the bay the hip stands.
    EXPECT_EQ(Look(Grid(1920, 1920, 2880, 2160), 2000, 5000).open, 0);
}

// A main hip and a wing's gable entered overlapping by their eaves
// (tools/projgen/houses/hip_eave_along_wing_wall.txt): the hip over x 0 ..
// 3360, y 0 .. 1920 at 5 in 10, its part east of x 2880 under the wing's
// gable over x 2880 .. 5280, y -480 .. 2400 at 4 in 10. Built as the roof
// stands, its upper envelope: no plan point has two roofs over it, and by
// hand (2880 x 1920 units at √1.25 + 2400 x 2880 at √1.16) x (1.82 / 960)²
// = 22.22 + 26.76 = 48.98 m² (both roofs whole, 52.68).
TEST_F(RoofFromAbove, OverlappingRoofsAreBuiltAsTheyStand) {
    projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/hip_eave_along_wing_wall.txt")),
                             pf.dataPath());
    ASSERT_TRUE(Build(QStringLiteral("HIPEAW")));
    const Looked roof = Look(Grid(-480, -480, 5280, 2400), 2000, 6000);
    EXPECT_EQ(roof.twice, 0) << roof.errors.toStdString();
    const double k = (1.82 / 960) * (1.82 / 960);
    EXPECT_NEAR(roof.area, (2880.0 * 1920 * std::sqrt(1.25) + 2400.0 * 2880 * std::sqrt(1.16)) * k, 0.05);
}

// A hip-gable roof entered face by face over a lower wing's hip roof run in
// under its south side (structure/roof_framing/roof_data/tests/fixtures/
// hip_gable_over_wing.txt): the six-corner long face at y -480, which is not
// convex, is the roof over most of where they overlap. Over the main
// block (its walls x 0 .. 3840, y 0 .. 2880) no point has two roofs over it;
// under the main roof's overhang (its south eave's strip y -480 .. 0, and
// its east eave's x 3840 .. 4320, over the wing's y 0 .. 240) the wing's
// roof runs on beneath, air between. Every slab counted once: the roof
// data's 9.10 x 7.28 m² x √1.25 + 5.46 x 5.005 m² x √1.09 = 102.60 m², and
// the wing's slab under the overhang, (2880 x 480 + 480 x 240) units² x
// (1.82 / 960)² x √1.09 = 5.62 m².
TEST_F(RoofFromAbove, AHipGableRoofsLongFaceOverALowerWing) {
    projgen::GenerateProject(
        SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_wing.txt")),
        pf.dataPath());
    ASSERT_TRUE(Build(QStringLiteral("HGWING")));
    const Looked roof = Look(Grid(-480, -480, 4320, 3360) + Grid(1440, -3120, 4320, -480), 1500, 6000);
    EXPECT_EQ(roof.open, 0) << roof.errors.toStdString();
    const double k = (1.82 / 960) * (1.82 / 960);
    EXPECT_NEAR(roof.area,
                9.1 * 7.28 * std::sqrt(1.25) + 5.46 * 5.005 * std::sqrt(1.09) +
                    (2880.0 * 480 + 480.0 * 240) * k * std::sqrt(1.09),
                0.05);
    EXPECT_EQ(Look(Grid(0, 0, 3840, 2880), 1500, 6000).twice, 0);
    EXPECT_EQ(Look(Grid(1440, -480, 4320, 0), 1500, 6000).twice, 120 * 20);
}

// The same house with its caps: a hip is capped exactly along what of it
// the roof shows. The wing's north hips run from its eaves corners under the
// main roof (y 240) up to its ridge (y -1200) and come out at the main eave
// (y -480) halfway up: capped from there up only. Its south hips and the
// main roof's south hips lie open and are capped from foot to top (less the
// free foot's end block trimmed in).
TEST_F(RoofFromAbove, AHipHalfUnderAHigherRoofIsCappedAlongItsOpenHalf) {
    projgen::GenerateProject(
        SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_wing.txt")),
        pf.dataPath());
    ASSERT_TRUE(Build(QStringLiteral("HGWING"), true));
    const struct Case {
        std::array<double, 6> hip;  // from its foot to its top
        double from;                // where the cap should begin
    } cases[] = {
        {{1440, 240, 2100, 2880, -1200, 2919}, 0.5},   // wing, north-west: under the main roof to y -480
        {{4320, 240, 2100, 2880, -1200, 2919}, 0.5},   // wing, north-east
        {{1440, -3120, 2100, 2880, -1680, 2919}, 0},   // wing, south-west
        {{4320, -3120, 2100, 2880, -1680, 2919}, 0},   // wing, south-east
        {{-480, -480, 3000, 480, 480, 3910}, 0},       // main, south-west
        {{4320, -480, 3000, 3360, 480, 3910}, 0},      // main, south-east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)-(%3, %4)").arg(c.hip[0]).arg(c.hip[1]).arg(c.hip[3]).arg(c.hip[4]).toStdString());
        QString errors;
        const auto capped = Capped(c.hip, errors);
        ASSERT_EQ(capped.size(), 1u) << errors.toStdString();
        // A free foot is trimmed 10 units in (1 % of these 1358-unit hips),
        // an end at a roof above not at all; the top meets the ridge.
        EXPECT_NEAR(capped[0].first, c.from, c.from > 0 ? 0.005 : 0.02);
        EXPECT_GT(capped[0].second, 0.98);
    }
}

// A pyramid roof (eaves box x -480 .. 3360, y -480 .. 3360, pitch 5 in 10,
// eaves 3000 mm, apex (1440, 1440) at 4820 mm) beside a gable roof to the
// west (eaves box x -2400 .. -480 of the same depth, ridge at y 1440, 4820
// mm): the pyramid's west eaves corners are the gable's eaves corners, and
// each of the two west hips' feet meets the gable's face rising beside it.
// Every hip stands in the open from foot to top and is capped so (less the
// free foot's end block trimmed in, 1 % of these 2715-unit hips).
TEST_F(RoofFromAbove, AHipWhoseFootMeetsTheRoofBesideItIsCappedFromFootToTop) {
    QByteArray text =
        "code HIPBES\nplace 0 0\nmodule 1820\nfloors 1\nfoundation 500\neaves 3000\n\nfloor 1\n"
        "room 0 0 2880 2880 5\nroom -1920 0 -960 2880 2\n"
        "wall 0 0 2880 0\nwall 2880 0 2880 2880\nwall 2880 2880 0 2880\nwall 0 2880 0 0\n"
        "wall -1920 0 -960 0\nwall -960 0 -960 2880\nwall -960 2880 -1920 2880\nwall -1920 2880 -1920 0\n";
    // The pyramid, face by face from the south, then the gable's two faces.
    const int eaves[4][2] = {{-480, -480}, {3360, -480}, {3360, 3360}, {-480, 3360}};
    for (int f = 0; f < 4; ++f) {
        const int* a = eaves[f];
        const int* b = eaves[(f + 1) % 4];
        text += QStringLiteral("face %1\nroof %2 %3 3000 %4 %5 3000 1 910\nroof %4 %5 3000 1440 1440 4820 4\n"
                               "roof 1440 1440 4820 %2 %3 3000 4\n")
                    .arg(f + 1)
                    .arg(a[0])
                    .arg(a[1])
                    .arg(b[0])
                    .arg(b[1])
                    .toLatin1();
    }
    text += "face 5\nroof -2400 -480 3000 -480 -480 3000 1 910\nroof -480 -480 3000 -480 1440 4820 2\n"
            "roof -480 1440 4820 -2400 1440 4820 3\nroof -2400 1440 4820 -2400 -480 3000 2\n"
            "face 6\nroof -480 3360 3000 -2400 3360 3000 1 910\nroof -2400 3360 3000 -2400 1440 4820 2\n"
            "roof -2400 1440 4820 -480 1440 4820 3\nroof -480 1440 4820 -480 3360 3000 2\n";
    const QString file = pf.file(QStringLiteral("hip_beside_gable.txt"));
    testing_support::WriteAll(file, text);
    projgen::GenerateProject(file, pf.dataPath());
    ASSERT_TRUE(Build(QStringLiteral("HIPBES"), true));
    for (const auto& foot : eaves) {
        SCOPED_TRACE(QStringLiteral("foot (%1, %2)").arg(foot[0]).arg(foot[1]).toStdString());
        QString errors;
        const auto capped = Capped({double(foot[0]), double(foot[1]), 3000, 1440, 1440, 4820}, errors);
        ASSERT_EQ(capped.size(), 1u) << errors.toStdString();
        EXPECT_LT(capped[0].first, 0.02);
        EXPECT_GT(capped[0].second, 0.98);
    }
}

// The same main roof over a gable wing instead (eaves 2100 mm, ridge 2919
// mm on x 2880 from its south verge at y -3120 to y 960 under the main
// roof): the ridge comes out at the main eave (y -480, 0.647 of it from the
// south) and is capped from the gable end to there.
TEST_F(RoofFromAbove, ARidgeRunInUnderAHigherRoofIsCappedToWhereItGoesUnder) {
    QByteArray text = testing_support::ReadAll(
        SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_wing.txt")));
    text = text.left(text.indexOf("# the wing: west side"));
    text += "face 5\n"
            "roof 1440 960 2100 1440 -3120 2100 1 910\n"
            "roof 1440 -3120 2100 2880 -3120 2919 2\n"
            "roof 2880 -3120 2919 2880 960 2919 3\n"
            "roof 2880 960 2919 1440 960 2100 2\n"
            "face 6\n"
            "roof 4320 -3120 2100 4320 960 2100 1 910\n"
            "roof 4320 960 2100 2880 960 2919 2\n"
            "roof 2880 960 2919 2880 -3120 2919 3\n"
            "roof 2880 -3120 2919 4320 -3120 2100 2\n";
    const QString file = pf.file(QStringLiteral("gable_wing.txt"));
    testing_support::WriteAll(file, text);
    projgen::GenerateProject(file, pf.dataPath());
    ASSERT_TRUE(Build(QStringLiteral("HGWING"), true));
    QString errors;
    const auto capped = Capped({2880, -3120, 2919, 2880, 960, 2919}, errors);
    ASSERT_EQ(capped.size(), 1u) << errors.toStdString();
    EXPECT_LT(capped[0].first, 0.01);
    EXPECT_NEAR(capped[0].second, 2640.0 / 4080, 0.005);
}

// The same main roof over a wing of its own pitch whose ridge (3455 mm)
// lies higher than the main eave (structure/roof_framing/roof_data/tests/
// fixtures/hip_gable_over_high_wing.txt): the wing's long faces rise through
// the six-corner long face and meet it in two valleys that close at (2880,
// 0), where the ridge goes in under the main roof. Built as the roof stands:
// no point has two roofs over it, the area is the hand figure (one pitch
// throughout: (4800 x 3840 + 1920 x 2640) units² x (1.82 / 960)² x √1.25 =
// 94.43 m²), and the ridge is capped from the wing's south hips to there,
// (2160 / 2640) of it, where the roof data ends it.
TEST_F(RoofFromAbove, AWingRisingThroughAHipGablesLongFaceIsCappedToTheValleys) {
    projgen::GenerateProject(
        SourceFile(QStringLiteral("structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_high_wing.txt")),
        pf.dataPath());
    ASSERT_TRUE(Build(QStringLiteral("HGHIGH")));
    const Looked roof = Look(Grid(-480, -480, 4320, 3360) + Grid(1920, -3120, 3840, -480), 1500, 6000);
    EXPECT_EQ(roof.open, 0) << roof.errors.toStdString();
    EXPECT_EQ(roof.twice, 0) << roof.errors.toStdString();
    const double k = (1.82 / 960) * (1.82 / 960);
    EXPECT_NEAR(roof.area, (4800.0 * 3840 + 1920.0 * 2640) * k * std::sqrt(1.25), 0.05);
    ASSERT_TRUE(Build(QStringLiteral("HGHIGH"), true));
    QString errors;
    const auto capped = Capped({2880, -2160, 3455, 2880, 480, 3455}, errors);
    ASSERT_EQ(capped.size(), 1u) << errors.toStdString();
    EXPECT_LT(capped[0].first, 0.01);
    EXPECT_NEAR(capped[0].second, 2160.0 / 2640, 0.005);
}

// Lean-tos against a storey that meet at its corners
// (tools/projgen/houses/lean_to_step.txt): the south lean-to's level high
// edge (4092 mm at y 960) runs on past floor 2's corners at x 960 and 3840
// over the west and east lean-tos, whose verges rise under it from 3000 mm.
// The roof turns each corner on a hip from floor 2's corner down to the
// eaves' corner, so the high edge, along floor 2's wall in between, carries
// no cap anywhere (its stretches past the corners used to be capped, up to
// 0.7 m over the roof beside them), each hip is capped from the storey
// down to its foot, and the outer sides south of y 960 carry the side
// lean-tos' eave band (none stood there: the south lean-to's verge band was
// left out over the corner). The house turned to face every way.
TEST_F(RoofFromAbove, LeanTosTurningACornerOnAHipCapTheHipNotTheHighEdge) {
    const QByteArray text = testing_support::ReadAll(SourceFile(QStringLiteral("tools/projgen/houses/lean_to_step.txt")));
    constexpr int Size = 4800;  // the turn: (x, y) to (Size - y, x)
    const auto turned = [](std::array<double, 6> l, int turns) {
        for (int t = 0; t < turns; ++t)
            for (const size_t i : {size_t(0), size_t(3)}) {
                const double x = l[i], y = l[i + 1];
                l[i] = Size - y, l[i + 1] = x;
            }
        return l;
    };
    // The high edge past floor 2's corners, short of the hips' caps at them.
    const std::array<double, 6> pastCorners[] = {{-480, 960, 4092, 860, 960, 4092}, {3940, 960, 4092, 5280, 960, 4092}};
    const std::array<double, 6> hips[] = {{-480, -480, 3000, 960, 960, 4092}, {5280, -480, 3000, 3840, 960, 4092}};
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(testing::Message() << "turned " << turns << " quarter(s)");
        const QString file = pf.file(QStringLiteral("lean_to_step.txt"));
        testing_support::WriteAll(file, design::testing::TurnedListing(text, turns, Size));
        projgen::GenerateProject(file, pf.dataPath());
        ASSERT_TRUE(Build(QStringLiteral("LEANST"), true));
        QString errors;
        for (const auto& edge : pastCorners) {
            const auto capped = Capped(turned(edge, turns), errors);
            EXPECT_TRUE(capped.empty() && errors.isEmpty())
                << "the high edge from x " << edge[0] << " capped " << (capped.empty() ? 0 : capped[0].first) << ".."
                << (capped.empty() ? 0 : capped[0].second) << errors.toStdString();
        }
        for (const auto& hip : hips) {
            SCOPED_TRACE(testing::Message() << "hip from (" << hip[0] << ", " << hip[1] << ")");
            const auto capped = Capped(turned(hip, turns), errors);
            ASSERT_EQ(capped.size(), 1u) << errors.toStdString();
            // From the foot (the eaves' corner, joined as an ordinary
            // hip's foot is, not trimmed in as a free end) to where the
            // cap, its width either side, clears floor 2's walls at their
            // corner.
            EXPECT_LT(capped[0].first, 0.01);
            EXPECT_GT(capped[0].second, 0.98);
        }
        // The outer sides south of y 960 are the side lean-tos' eaves: their
        // band (from the eave, 3000 mm, up) runs along them all.
        for (const std::array<double, 6>& side : {std::array<double, 6>{-480, -480, 3000, -480, 960, 3000},
                                                  std::array<double, 6>{5280, -480, 3000, 5280, 960, 3000}}) {
            SCOPED_TRACE(testing::Message() << "the outer side at x " << side[0]);
            const auto band = Capped(turned(side, turns), errors, {-20, 200});
            ASSERT_EQ(band.size(), 1u) << errors.toStdString();
            EXPECT_LT(band[0].first, 0.02);
            EXPECT_GT(band[0].second, 0.98);
        }
    }
}

// A gable (pitch 5 in 10, eaves 3000 mm over x -480 .. 5280, y -480 ..
// 3360, ridge 4820 mm on y 1440; walls x 0 .. 4800, y 0 .. 2880) whose east
// verge overhangs a lower gable wing entered from the main wall to its own
// verge at x 8160, the house turned a quarter at a time:
// - a low wing (walls y 960 .. 1920, eaves 2100 mm over y 480 .. 2400,
//   ridge 3010 mm on y 1440): under the verge's strip (x 4800 .. 5280) the
//   main roof stands 900 mm and more over the wing's, with air between;
// - a wing whose south face lies in the main roof's south face (walls y
//   1920 .. 2880, eaves 3000 mm over y 1440 .. 3360, ridge 3910 mm on y
//   2400): its north face runs on under the main roof, which its ridge
//   meets along the strip.
// The wing's roof runs on under the verge to the main wall, no slot open
// across the wing, each slab once; its ridge is capped from where it comes
// out from under the verge (480 / 3360 of it) to its own verge, no cap under
// the main roof. By hand the low wing's roof is 3360 x 1920 units² x (1.82 /
// 960)² x √1.25 = 25.94 m², the main roof's 5760 x 3840 units² at the same
// pitch = 88.94 m².
TEST_F(RoofFromAbove, ALowerWingRunsOnUnderAHigherGablesVergeToItsWall) {
    const struct Wing {
        const char* what;
        int wallY1, wallY2, eaveY1, ridgeY, eaveY2, eave, ridge;  // plan units, mm
    } wings[] = {
        {"a low wing", 960, 1920, 480, 1440, 2400, 2100, 3010},
        {"a wing in the main roof's south face", 1920, 2880, 1440, 2400, 3360, 3000, 3910},
    };
    for (const Wing& w : wings)
        for (int turn = 0; turn < 4; ++turn) {
            SCOPED_TRACE(QStringLiteral("%1, turned %2 quarters").arg(QLatin1String(w.what)).arg(turn).toStdString());
            const auto turned = [turn](int x, int y) {
                for (int k = 0; k < turn; ++k) std::tie(x, y) = std::pair{-y, x};
                return std::pair{x, y};
            };
            const auto pt = [&](int x, int y) {
                const auto [a, b] = turned(x, y);
                return QByteArray::number(a) + ' ' + QByteArray::number(b);
            };
            const auto room = [&](int x1, int y1, int x2, int y2, int kind) {
                const auto [a1, b1] = turned(x1, y1);
                const auto [a2, b2] = turned(x2, y2);
                return "room " + QByteArray::number(std::min(a1, a2)) + ' ' + QByteArray::number(std::min(b1, b2)) + ' ' +
                       QByteArray::number(std::max(a1, a2)) + ' ' + QByteArray::number(std::max(b1, b2)) + ' ' +
                       QByteArray::number(kind) + '\n';
            };
            const auto wall = [&](int x1, int y1, int x2, int y2) { return "wall " + pt(x1, y1) + ' ' + pt(x2, y2) + '\n'; };
            // One roof line: its ends (x, y, height) and kind (an eave 910 deep).
            const auto line = [&](std::array<int, 3> a, std::array<int, 3> b, int kind) {
                return "roof " + pt(a[0], a[1]) + ' ' + QByteArray::number(a[2]) + ' ' + pt(b[0], b[1]) + ' ' +
                       QByteArray::number(b[2]) + ' ' + QByteArray::number(kind) + (kind == 1 ? " 910\n" : "\n");
            };
            QByteArray text = "code OVERHG\nplace 0 0\nmodule 1820\nfloors 1\nfoundation 500\neaves 3000\n\nfloor 1\n";
            text += room(0, 0, 4800, 2880, 5) + room(4800, w.wallY1, 7680, w.wallY2, 2);
            text += wall(0, 0, 4800, 0) + wall(4800, 0, 4800, 2880) + wall(4800, 2880, 0, 2880) + wall(0, 2880, 0, 0);
            text += wall(4800, w.wallY1, 7680, w.wallY1) + wall(7680, w.wallY1, 7680, w.wallY2) + wall(7680, w.wallY2, 4800, w.wallY2);
            text += "face 1\n" + line({-480, -480, 3000}, {5280, -480, 3000}, 1) + line({5280, -480, 3000}, {5280, 1440, 4820}, 2) +
                    line({5280, 1440, 4820}, {-480, 1440, 4820}, 3) + line({-480, 1440, 4820}, {-480, -480, 3000}, 2);
            text += "face 2\n" + line({5280, 3360, 3000}, {-480, 3360, 3000}, 1) + line({-480, 3360, 3000}, {-480, 1440, 4820}, 2) +
                    line({-480, 1440, 4820}, {5280, 1440, 4820}, 3) + line({5280, 1440, 4820}, {5280, 3360, 3000}, 2);
            const std::array<int, 3> eave1a{4800, w.eaveY1, w.eave}, eave1b{8160, w.eaveY1, w.eave};
            const std::array<int, 3> ridgeA{4800, w.ridgeY, w.ridge}, ridgeB{8160, w.ridgeY, w.ridge};
            const std::array<int, 3> eave2a{4800, w.eaveY2, w.eave}, eave2b{8160, w.eaveY2, w.eave};
            text += "face 3\n" + line(eave1a, eave1b, 1) + line(eave1b, ridgeB, 2) + line(ridgeB, ridgeA, 3) + line(ridgeA, eave1a, 6);
            text += "face 4\n" + line(eave2b, eave2a, 1) + line(eave2a, ridgeA, 6) + line(ridgeA, ridgeB, 3) + line(ridgeB, eave2b, 2);
            const QString file = pf.file(QStringLiteral("overhang.txt"));
            testing_support::WriteAll(file, text);
            projgen::GenerateProject(file, pf.dataPath());
            ASSERT_TRUE(Build(QStringLiteral("OVERHG")));
            // Points 24 units apart a little inside the box, turned with the house.
            const auto grid = [&](int x1, int y1, int x2, int y2) {
                QByteArray t;
                for (int x = x1 + 12; x < x2; x += 24)
                    for (int y = y1 + 12; y < y2; y += 24) t += pt(x, y) + '\n';
                return t;
            };
            const double unit = 1.82 / 960, slope = std::sqrt(1.25);
            // The faces wholly between the heights count (mm): the wing's,
            // or the main roof's.
            const double wingLow = w.eave - 300, wingHigh = w.ridge + 300;
            const bool low = w.ridge < 3500;
            const struct Case {
                const char* what;
                std::array<int, 4> box;
                double low, high;  // mm
                bool once;         // no point with two roofs over it
                double area;       // m², or none
            } cases[] = {
                {"the wing's roof under the verge", {4800, w.eaveY1, 5280, low ? w.eaveY2 : w.ridgeY}, wingLow, wingHigh, true, -1},
                {"the wing's roof past the verge", {5280, w.eaveY1, 8160, w.eaveY2}, wingLow, wingHigh, true, -1},
                {"the wing's roof", {4800, w.eaveY1, 8160, w.eaveY2}, wingLow, wingHigh, true,
                 low ? 3360.0 * 1920 * unit * unit * slope : -1},
                {"the main roof", {-480, -480, 5280, 3360}, 2900, 6000, low, low ? 5760.0 * 3840 * unit * unit * slope : -1},
            };
            for (const Case& c : cases) {
                // The wing's roof whole where its south face is the main
                // roof's beside the verge.
                if (!low && c.box[0] == 4800 && c.box[3] == w.eaveY2) continue;
                SCOPED_TRACE(c.what);
                const Looked roof = Look(grid(c.box[0], c.box[1], c.box[2], c.box[3]), c.low, c.high);
                EXPECT_EQ(roof.open, 0) << roof.errors.toStdString();
                if (c.once) EXPECT_EQ(roof.twice, 0) << roof.errors.toStdString();
                if (c.area > 0) EXPECT_NEAR(roof.area, c.area, 0.05);
            }
            // The wing's ridge cap, from where the ridge comes out from
            // under the verge to its own verge.
            ASSERT_TRUE(Build(QStringLiteral("OVERHG"), true));
            QString errors;
            const auto [r1x, r1y] = turned(ridgeA[0], ridgeA[1]);
            const auto [r2x, r2y] = turned(ridgeB[0], ridgeB[1]);
            const auto capped = Capped({double(r1x), double(r1y), double(w.ridge), double(r2x), double(r2y), double(w.ridge)}, errors);
            ASSERT_EQ(capped.size(), 1u) << errors.toStdString();
            EXPECT_NEAR(capped[0].first, 480.0 / 3360, 0.01);
            EXPECT_GT(capped[0].second, 0.98);
        }
}
