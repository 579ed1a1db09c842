// Houses entered as a new user enters them: walls drawn whole through their
// openings and bay windows, the one-step roof dragged over the wall box.
// The foundation stops under the openings that reach under the floor, a bay
// window on a wall drawn through it opens the wall, and the walls under a
// gable stay under the roof at its corners.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/cg_panels.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

// A house built with the default 3-D settings (walls as panels, up to the
// roof), the main, fitting and roof builders kept.
struct HandHouse : cg3d_testing::SceneFixture {
    rm::MeshBuilderPtr main, fitting, roof, ground, seeThrough;

    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // The hand-entered house (a copy) or a generated one.
    // A fresh scene with the house of `source` loaded as `code`, for tests
    // that go through several houses.
    void Reopen(const QString& source, const QString& code) {
        model.reset();
        SetUp();
        Load(source, code);
    }

    void Load(const QString& source, const QString& code) {
        if (source.endsWith(QLatin1String(".txt"))) {
            projgen::GenerateProject(QDir::isAbsolutePath(source) ? source : SourceFile(source), pf.dataPath());
        } else {
            const QString from = SourceFile(source);
            for (const QString& name : QDir(from).entryList(QDir::Files)) {
                QFile::remove(pf.dataPath() + name);  // the project index of an earlier house
                ASSERT_TRUE(QFile::copy(from + u'/' + name, pf.dataPath() + name));
            }
        }
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgPlanLoad(model, pf.dataPath(), code, pf.path());
    }
    void Build() {
        InstallHousePasses();
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            main = w.Main, fitting = w.Fitting, roof = w.Roof, ground = w.Ground, seeThrough = w.SeeThroughPanel;
            walls(s, w, m, floor, index);
        };
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
        ASSERT_TRUE(main && fitting && roof);
    }
    float sx(double px) const { return float(px / 100 - scene.PlanCentre.X); }
    float sz(double py) const { return float(-py / 100 - scene.PlanCentre.Z); }
    float sy(double mm) const { return SceneHeight(mm, model.ModuleSize); }
    // A line straight through the wall of floor-1 element `e` at part `u` of
    // its length, `mm` over the ground, three half walls long.
    std::pair<rm::Vec3, rm::Vec3> Across(int e, double u, double mm) const {
        const auto& t = model.PlanElementTable;
        return Across({double(t(1, 1, e)), double(t(2, 1, e)), double(t(3, 1, e)), double(t(4, 1, e))}, u, mm);
    }
    // The same through the wall from (x1, y1) to (x2, y2), plan units.
    std::pair<rm::Vec3, rm::Vec3> Across(std::array<double, 4> w, double u, double mm) const {
        const auto [x1, y1, x2, y2] = w;
        const double len = std::hypot(x2 - x1, y2 - y1);
        const double across = 3 * double(sy(double(model.ProjectSettings[8]) / 2));
        const float nx = float((y2 - y1) / len * across), nz = float((x2 - x1) / len * across);
        const float cx = sx(x1 + u * (x2 - x1)), cz = sz(y1 + u * (y2 - y1)), cy = sy(mm);
        return {{cx - nx, cy, cz - nz}, {cx + nx, cy, cz + nz}};
    }
    bool Hits(const rm::MeshBuilderPtr& b, std::pair<rm::Vec3, rm::Vec3> l) const {
        return cg3d_testing::SegmentHitsFace(*b, l.first, l.second);
    }
    // The generated house `source` with `extra` put in before its line that
    // starts with `line` (at its end when `line` is empty), written into
    // `dir` as `name`; its path, empty when the source or the line is missing.
    static QString EditedHouse(const QTemporaryDir& dir, const char* source, const char* line, const QByteArray& extra,
                               const char* name) {
        QFile in(SourceFile(QString::fromUtf8(source)));
        if (!in.open(QIODevice::ReadOnly)) return {};
        QByteArray text = in.readAll();
        if (!*line) {
            text += extra;
        } else {
            const int at = text.indexOf(QByteArray("\n") + line);
            if (at <= 0) return {};
            text.insert(at + 1, extra);
        }
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) return {};
        return path;
    }
    // A stretch of a wall's face: from part a0 to a1 of its length, z0 to z1
    // mm over the ground, every sample covered by the model or none.
    struct Band {
        double a0, a1;
        double z0, z1;
        bool covered;
    };
    // Writes the built house as 3-D DXF and reads both skins of the wall of
    // floor-1 element `e` back through the outside reader, band by band.
    void CheckWallBands(int e, const std::vector<Band>& bands) {
        const auto& t = model.PlanElementTable;
        CheckWallBands({double(t(1, 1, e)), double(t(2, 1, e)), double(t(3, 1, e)), double(t(4, 1, e))}, bands);
    }
    // The same for the wall from (x1, y1) to (x2, y2), plan units.
    void CheckWallBands(std::array<double, 4> w, const std::vector<Band>& bands) {
        const QString dxf = pf.file(QStringLiteral("house.dxf"));
        testing_support::WriteAll(dxf, Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
        const double cm = model.ModuleSize / 96.0, half = model.ProjectSettings[8] / 20.0;
        const double ax = (w[0] / 100.0 - scene.PlanCentre.X) * cm, ay = (-w[1] / 100.0 - scene.PlanCentre.Z) * cm;
        const double bx = (w[2] / 100.0 - scene.PlanCentre.X) * cm, by = (-w[3] / 100.0 - scene.PlanCentre.Z) * cm;
        const double len = std::hypot(bx - ax, by - ay);
        ASSERT_GT(len, 100);
        const double nx = (by - ay) / len, ny = -(bx - ax) / len;
        QStringList args{SourceFile(QStringLiteral("cg3d/builders/tests/wall_cover_check.py")), dxf};
        for (const Band& b : bands)
            for (const double side : {-half, half})
                args << QStringLiteral("line %1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(ax + side * nx)
                            .arg(ay + side * ny)
                            .arg(bx + side * nx)
                            .arg(by + side * ny)
                            .arg(b.a0 * len)
                            .arg(b.a1 * len)
                            .arg(b.z0 / 10)
                            .arg(b.z1 / 10);
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), args);
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), int(2 * bands.size()));
        for (int q = 0; q < lines.size(); ++q) {
            const Band& b = bands[size_t(q / 2)];
            const QStringList w = lines[q].split(u' ');
            ASSERT_EQ(w.size(), 4);
            const int missing = w[0].toInt(), samples = w[3].toInt();
            EXPECT_EQ(missing, b.covered ? 0 : samples)
                << "skin " << q % 2 << ", " << b.a0 << " to " << b.a1 << " of the wall, " << b.z0 << " to " << b.z1
                << " mm: " << (b.covered ? "open" : "covered") << " (" << missing << " of " << samples
                << " samples uncovered, the first along, cm up: " << w[1].toStdString() << " " << w[2].toStdString()
                << ")";
        }
    }
};

}  // namespace

// The foundation band under the openings of floor 1 drawn on walls that run
// through them. An opening whose bottom lies under the floor (the entrance
// door, its head lowered by the entrance step, or stored low) has only its
// own low box: nothing of the wall's band covers the door's panel between
// that box and the floor, and the door's panel is there. Every other
// opening keeps the band under it.
TEST_F(HandHouse, FoundationBandStopsOnlyUnderOpeningsReachingUnderTheFloor) {
    const struct {
        const char* source;
        const char* code;
        int sunken, kept;  // openings of floor 1 reaching under the floor, and not
    } houses[] = {
        {"design/shell/tests/fixtures/new_user_house", "HOUSE1", 1, 7},
        {"tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", 1, 2},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.code);
        Reopen(QString::fromUtf8(h.source), QString::fromUtf8(h.code));
        Build();
        const auto& t = model.PlanElementTable;
        const int foundation = model.ProjectSettings[1];
        int sunken = 0, kept = 0;
        for (int e = 1; e < model.planNext[1]; ++e) {
            const int code = t(5, 1, e), kind = code % 100;
            if ((code / 100) % 10 == 3 || !(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11))
                continue;
            SCOPED_TRACE(testing::Message() << "element " << e);
            int head = std::abs(int(t(8, 1, e))), height = int(t(7, 1, e));
            if (head == 0 && height == 0) head = height = 1800;
            if (height > 1 && t(6, 1, e) % 100 == 44) head -= 450;  // the entrance step over a 500 mm foundation
            const int depth = std::abs(height) - head;
            if (depth <= 0) {
                ++kept;
                EXPECT_TRUE(Hits(main, Across(e, 0.5, foundation / 2.0))) << "no band under a window";
                continue;
            }
            ++sunken;
            const double bottom = foundation - depth;  // over the ground
            EXPECT_TRUE(Hits(main, Across(e, 0.5, bottom / 2))) << "no low box under the door";
            for (const double u : {0.25, 0.5, 0.75})
                for (const double mm : {bottom + 20, (bottom + foundation) / 2, foundation - 20.0}) {
                    SCOPED_TRACE(testing::Message() << "at " << u << " of its length, " << mm << " mm");
                    EXPECT_FALSE(Hits(main, Across(e, u, mm))) << "the band covers the door";
                    EXPECT_TRUE(Hits(fitting, Across(e, u, mm))) << "the door does not reach down";
                }
        }
        EXPECT_EQ(sunken, h.sunken);
        EXPECT_EQ(kept, h.kept);
    }
}

// The 1820 bay window of tools/projgen/houses/hand_gable_bay.txt, on the wall
// at y 2880 drawn whole through it: the wall is open from the bay's sill
// (900 mm over the floor) to its head (1800 mm) along the bay, with the wall
// under the sill and over the head standing; the sash stands across the
// bay's front, and the head and sill boards fill the bay.
TEST_F(HandHouse, BayWindowOnAWallDrawnThroughItOpensTheWall) {
    Load(QStringLiteral("tools/projgen/houses/hand_gable_bay.txt"), QStringLiteral("HGBAY1"));
    Build();
    const auto& t = model.PlanElementTable;
    int waist = 0, sash = 0;
    for (int e = 1; e < model.planNext[1]; ++e) {
        if (t(5, 1, e) == 318) waist = e;
        if (t(5, 1, e) == 302) sash = e;
    }
    ASSERT_TRUE(waist && sash);
    const double floorMm = model.ProjectSettings[1];
    for (const double u : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(testing::Message() << "at " << u << " of the bay");
        EXPECT_FALSE(Hits(main, Across(waist, u, floorMm + 1350))) << "the wall stands across the bay";
        EXPECT_FALSE(Hits(main, Across(waist, u, floorMm + 950))) << "the wall stands across the bay";
        EXPECT_FALSE(Hits(main, Across(waist, u, floorMm + 1750))) << "the wall stands across the bay";
        EXPECT_TRUE(Hits(main, Across(waist, u, floorMm + 450))) << "no wall under the bay";
        EXPECT_TRUE(Hits(main, Across(waist, u, floorMm + 2400))) << "no wall over the bay";
        EXPECT_TRUE(Hits(fitting, Across(sash, u, floorMm + 1350))) << "no sash across the bay's front";
    }
    // Straight down through the middle of the bay, between the wall and the
    // sash: the head board, then the sill board.
    const double mx = (t(1, 1, waist) + t(3, 1, waist)) / 2.0;
    const double my = (t(2, 1, waist) + t(2, 1, sash)) / 2.0;
    const rm::Vec3 top{sx(mx), sy(floorMm + 2000), sz(my)}, mid{sx(mx), sy(floorMm + 1350), sz(my)},
        low{sx(mx), sy(floorMm + 700), sz(my)};
    EXPECT_TRUE(cg3d_testing::SegmentHitsFace(*main, top, mid)) << "no head board";
    EXPECT_TRUE(cg3d_testing::SegmentHitsFace(*main, mid, low)) << "no sill board";
}

// A bay sash (出窓２枚戸, kind 302) placed alone on a wall drawn through it,
// with no bay waist wall and no bay side walls: in
// hand_gable_bay_alone.txt from x 960 to 1920 on the wall at y 2880, in the
// l-shaped house's LDK from y 1350 to 2310 on the east wall at x 2960; both
// 1800 mm high with their heads at 1800 mm. Nothing gathers the sash into a
// bay window, so it is a sliding window of its kind: the wall is open from
// the floor to the head and stands over it, and the sash stands in the
// opening. The house is built exactly as with the sash stored as an
// ordinary sliding window (kind 2).
TEST_F(HandHouse, BaySashAloneOnAWallIsBuiltAsASlidingWindow) {
    const struct {
        const char* source;
        const char* code;
        std::array<double, 4> sash;  // plan units
    } houses[] = {
        {"tools/projgen/houses/hand_gable_bay_alone.txt", "HGBAYA", {1280, 3270, 2240, 3270}},
        {"design/shell/tests/fixtures/l_shaped_house", "HOUSE2", {2960, 1350, 2960, 2310}},
    };
    // Every vertex of the walls and the fittings, in the order built.
    const auto built = [this] {
        std::vector<std::array<float, 3>> out;
        for (const auto* b : {&main, &fitting})
            for (int i = 0; i < (*b)->GetVertexCount(); ++i) {
                const rm::Vec3 v = (*b)->GetVertex(i);
                out.push_back({v.x, v.y, v.z});
            }
        return out;
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.code);
        Reopen(QString::fromUtf8(h.source), QString::fromUtf8(h.code));
        auto& t = model.PlanElementTable;
        int sash = 0;
        for (int e = 1; e < model.planNext[1]; ++e)
            if (t(5, 1, e) == 302) sash = e;
        ASSERT_NE(sash, 0);
        // Generated houses lie on the hand lattice, moved by (320, 390).
        const std::array<double, 4> at{double(t(1, 1, sash)), double(t(2, 1, sash)), double(t(3, 1, sash)),
                                       double(t(4, 1, sash))};
        EXPECT_EQ(at, h.sash);
        Build();
        const double floorMm = model.ProjectSettings[1];
        for (const double u : {0.1, 0.5, 0.9}) {
            SCOPED_TRACE(testing::Message() << "at " << u << " of the sash");
            for (const double mm : {100.0, 900.0, 1700.0})
                EXPECT_FALSE(Hits(main, Across(at, u, floorMm + mm))) << "the wall stands across the sash at " << mm;
            EXPECT_TRUE(Hits(main, Across(at, u, floorMm + 2200))) << "no wall over the sash";
            EXPECT_TRUE(Hits(fitting, Across(at, u, floorMm + 900))) << "no sash in the opening";
        }
        // The 3-D DXF as an outside reader sees it: over the sash, between
        // its bottom and head, no face of the wall's two skins; within the
        // wall's thickness, the sash's faces; over the head, the wall's skins.
        const QString dxf = pf.file(QStringLiteral("house.dxf"));
        {
            QFile f(dxf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
        }
        const double cm = model.ModuleSize / 96.0, half = model.ProjectSettings[8] / 20.0;
        const bool alongX = at[1] == at[3];
        const double line = alongX ? (-at[1] / 100 - scene.PlanCentre.Z) * cm : (at[0] / 100 - scene.PlanCentre.X) * cm;
        const double e1 = alongX ? (at[0] / 100 - scene.PlanCentre.X) * cm : (-at[1] / 100 - scene.PlanCentre.Z) * cm;
        const double e2 = alongX ? (at[2] / 100 - scene.PlanCentre.X) * cm : (-at[3] / 100 - scene.PlanCentre.Z) * cm;
        const double a0 = std::min(e1, e2) + half, a1 = std::max(e1, e2) - half;
        QStringList args{SourceFile(QStringLiteral("cg3d/builders/tests/wall_hole_check.py")), dxf};
        for (const auto& [z0, z1] : {std::pair{floorMm + 100, floorMm + 1700}, std::pair{floorMm + 1850, floorMm + 2400}})
            for (const double side : {-half, half})
                args << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(alongX ? QStringLiteral("y") : QStringLiteral("x"))
                            .arg(line + side)
                            .arg(a0)
                            .arg(a1)
                            .arg(z0 / 10)
                            .arg(z1 / 10);
        args << QStringLiteral("half %1").arg(half);
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), args);
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QStringList counts = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(counts.size(), 4);
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(testing::Message() << (q < 2 ? "beside the sash" : "over its head") << ", side " << q % 2);
            const QStringList v = counts[q].split(u' ');
            ASSERT_EQ(v.size(), 2);
            if (q < 2) {
                EXPECT_EQ(v[0].toInt(), 0) << "the wall's skin covers the sash";
                EXPECT_GT(v[1].toInt(), 0) << "no sash in the wall";
            } else {
                EXPECT_GT(v[0].toInt(), 0) << "no wall over the head";
            }
        }

        const auto asBay = built();
        t(5, 1, sash) = 2;
        Build();
        EXPECT_TRUE(asBay == built()) << "the lone bay sash is not built as a sliding window";
    }
}

// The walls along the eaves of a roof dragged over the wall box, whose
// outline lies on them: every corner of the walls' faces within a wall's
// thickness of them (their ends at the gable corners, beside the verge,
// included) stays under the roof's edge over the walls (3136 mm over the
// ground), and the walls reach it. They used to keep the storey top
// (3500 mm), standing through the eaves and beside the verge boards. The
// walls of floor 1 under floor 2 keep the storey top, where the roof's
// outline passes over them too.
TEST_F(HandHouse, WallsUnderTheRoofOutlineStopAtItsEdgeUpToTheGableCorners) {
    const struct {
        const char* source;
        const char* code;
        std::vector<std::array<double, 4>> eavesWalls;  // plan units, as written
        std::vector<std::array<double, 4>> carrying;    // floor-1 walls under floor 2 on the outline
    } houses[] = {
        // the gable of the generated house (on the hand lattice), both eaves walls
        {"tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", {{320, 390, 4160, 390}, {320, 3270, 4160, 3270}}, {}},
        // the gable wing of the L-shaped house: its eaves walls out to the
        // gable end at y 5760, from where floor 2 ends
        {"tools/projgen/houses/l_gable_wing.txt", "LGABL1", {{0, 2880, 0, 5760}, {2880, 2880 + 120, 2880, 5760}},
         {{2880 + 120, 2880, 5760, 2880}, {5760, 0, 5760, 2880}}},
        // the hip roof of the one-floor wing of the hand-entered house, out
        // from the two-floor block, which its roof abuts
        {"design/shell/tests/fixtures/new_user_house", "HOUSE1", {{800 + 120, 1350, 2720, 1350}, {2720, 1350, 2720, 4230}},
         {{800, 1350 + 120, 800, 4230 - 120}}},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.code);
        Reopen(QString::fromUtf8(h.source), QString::fromUtf8(h.code));
        Build();
        const float T = sy(double(model.ProjectSettings[8]) / 2);
        const float edge = sy(3136);
        // The face corners within a wall's thickness of the wall: how many
        // lie over `limit`, and the highest.
        const auto corners = [&](const std::array<double, 4>& wl, float limit) {
            const float ax = sx(wl[0]), az = sz(wl[1]), bx = sx(wl[2]), bz = sz(wl[3]);
            const float lx = std::min(ax, bx) - 1.5f * T, hx = std::max(ax, bx) + 1.5f * T;
            const float lz = std::min(az, bz) - 1.5f * T, hz = std::max(az, bz) + 1.5f * T;
            std::pair<int, float> r{0, -1.0f};
            for (int f = 0; f < main->GetFaceCount(); ++f) {
                const rm::Face& face = main->GetFace(f);
                for (int k = 0; k < face.GetVertexCount(); ++k) {
                    const rm::Vec3 v = main->GetVertex(face.GetVertexIndex(k));
                    if (v.x < lx || v.x > hx || v.z < lz || v.z > hz) continue;
                    r.second = std::max(r.second, v.y);
                    if (v.y > limit + 0.05f) ++r.first;
                }
            }
            return r;
        };
        for (const auto& wl : h.eavesWalls) {
            SCOPED_TRACE(testing::Message() << "wall (" << wl[0] << ", " << wl[1] << ")-(" << wl[2] << ", " << wl[3] << ")");
            const auto [over, highest] = corners(wl, edge);
            EXPECT_EQ(over, 0) << "corners above the roof's edge: highest " << highest << ", edge " << edge;
            EXPECT_GT(highest, edge - 0.05f) << "the walls stop short of the roof";
        }
        for (const auto& wl : h.carrying) {
            SCOPED_TRACE(testing::Message() << "wall (" << wl[0] << ", " << wl[1] << ")-(" << wl[2] << ", " << wl[3] << ")");
            for (const double u : {0.1, 0.5, 0.9})
                EXPECT_TRUE(Hits(main, Across(wl, u, 3480))) << "a wall under floor 2 stops short of it";
        }
    }
}

// Columns in the outer walls of a house under a gable entered over the wall
// box (the house of tools/projgen/houses/matrix_split.txt, pitch 5: eaves
// 3136 mm over the ground on the walls at y 0 and 2880, the ridge 1365 mm
// higher): a round reinforced-concrete column 450 across on the north wall
// (kind 17, its diameter alone) and a square one 450 x 450 on the south wall
// (kind 16) stand half out beyond the roof's edge. Like the walls, they stop
// under the roof's edge over the wall; they used to rise to the storey top
// (3500 mm), the round one because the first corner of its square lies out
// beyond the roof, the square one at its two corners out there.
TEST_F(HandHouse, ColumnsInTheWallsUnderTheRoofOutlineStopUnderTheRoof) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = EditedHouse(dir, "tools/projgen/houses/matrix_split.txt", "",
                                       QByteArray("plan 2640 2880 0 0 16 450 450 0 0\n"
                                                  "face 1\n"
                                                  "roof 0 0 3136 3840 0 3136 1 600\n"
                                                  "roof 3840 0 3136 3840 1440 4501 2\n"
                                                  "roof 3840 1440 4501 0 1440 4501 3\n"
                                                  "roof 0 1440 4501 0 0 3136 2\n"
                                                  "face 2\n"
                                                  "roof 0 1440 4501 3840 1440 4501 3\n"
                                                  "roof 3840 1440 4501 3840 2880 3136 2\n"
                                                  "roof 3840 2880 3136 0 2880 3136 1 600\n"
                                                  "roof 0 2880 3136 0 1440 4501 2\n"),
                                       "split_gable5.txt");
    ASSERT_FALSE(source.isEmpty());
    Reopen(source, QStringLiteral("MXSPL1"));
    Build();
    const float radius = float(225.0 * 960 / 1820 / 100);  // 450 mm across, in scene units
    const struct {
        double x, y;  // plan units, as placed
        float inward;  // the scene z direction into the house
        const char* what;
    } columns[] = {{2160 + 320, 0 + 390, -1, "round, north wall"}, {2640 + 320, 2880 + 390, 1, "square, south wall"}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.what);
        const float cx = sx(c.x), cz = sz(c.y);
        int over = 0;
        float column = -1;
        for (int f = 0; f < main->GetFaceCount(); ++f) {
            const rm::Face& face = main->GetFace(f);
            for (int k = 0; k < face.GetVertexCount(); ++k) {
                const rm::Vec3 v = main->GetVertex(face.GetVertexIndex(k));
                if (std::abs(v.x - cx) > radius + 0.01f || std::abs(v.z - cz) > radius + 0.01f) continue;
                // The roof over the point: the eave's height over the wall's
                // line and beyond it, rising 5 in 10 into the house.
                const double inside = std::max(0.0, double((v.z - cz) * c.inward)) * 100 * 1820 / 960;
                const float roof = sy(3136 + 0.5 * inside);
                if (v.y > roof + 0.05f) ++over;
                // the column's own outline, out beyond the wall's faces
                if (std::abs(v.z - cz) > radius * 0.9f) column = std::max(column, v.y);
            }
        }
        EXPECT_EQ(over, 0) << "corners of the column above the roof";
        EXPECT_GT(column, sy(2900)) << "the column stops short";
    }
}

// The roofs of matrix_setback.txt as a user enters them: a hip over floor
// 1's strip south of floor 2, abutting floor 2's south wall along y 2880
// (eaves 3136 mm, ridge 3500 mm), and a porch hip meeting its south eave.
const char* const kSetbackPorchRoofs =
    "face 1\n"
    "roof 0 2880 3136 4800 2880 3136 6\n"
    "roof 4800 2880 3136 4320 3360 3500 4\n"
    "roof 4320 3360 3500 480 3360 3500 3\n"
    "roof 480 3360 3500 0 2880 3136 4\n"
    "face 2\n"
    "roof 0 3840 3136 4800 3840 3136 1 600\n"
    "roof 4800 3840 3136 4320 3360 3500 4\n"
    "roof 4320 3360 3500 480 3360 3500 3\n"
    "roof 480 3360 3500 0 3840 3136 4\n"
    "face 3\n"
    "roof 4800 2880 3136 4800 3840 3136 1 600\n"
    "roof 4800 3840 3136 4320 3360 3500 4\n"
    "roof 4320 3360 3500 4800 2880 3136 4\n"
    "face 4\n"
    "roof 0 3840 3136 0 2880 3136 1 600\n"
    "roof 0 2880 3136 480 3360 3500 4\n"
    "roof 480 3360 3500 0 3840 3136 4\n"
    "face 5\n"
    "roof 2880 3840 3136 4800 3840 3136 1 600\n"
    "roof 4800 3840 3136 4320 4320 3500 4\n"
    "roof 4320 4320 3500 3360 4320 3500 3\n"
    "roof 3360 4320 3500 2880 3840 3136 4\n"
    "face 6\n"
    "roof 2880 4800 3136 4800 4800 3136 1 600\n"
    "roof 4800 4800 3136 4320 4320 3500 4\n"
    "roof 4320 4320 3500 3360 4320 3500 3\n"
    "roof 3360 4320 3500 2880 4800 3136 4\n";

// Floor 2 set back a module from the south (tools/projgen/houses/
// matrix_setback.txt): floor 1's east and west walls run whole from under
// floor 2 to the south wall, and the hip over floor 1's strip south of
// floor 2 (pitch 4: eaves 3136 mm, ridge 3500 mm) abuts floor 2's south wall
// along y 2880; a porch hip meets its south eave at y 3840. The walls are
// cut where the abutment line ends on them: south of it they follow the
// roof, their ends at the south-east and south-west corners under the roof's
// edge; they used to keep the storey top (3500 mm) over their whole length,
// through both hips. North of it, under floor 2, they keep the storey top.
TEST_F(HandHouse, WallsRunningFromUnderTheFloorAboveIntoARoofFollowTheRoof) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray roofs = kSetbackPorchRoofs;
    const QString source = EditedHouse(dir, "tools/projgen/houses/matrix_setback.txt", "floor 2", roofs, "setback_porch.txt");
    ASSERT_FALSE(source.isEmpty());
    Reopen(source, QStringLiteral("MXSET1"));
    Build();
    const float T = sy(double(model.ProjectSettings[8]) / 2);
    const float edge = sy(3136), ridge = sy(3500);
    for (const double x : {0.0 + 320, 4800.0 + 320}) {
        SCOPED_TRACE(testing::Message() << "wall at plan x " << x);
        // Every corner of the walls' faces around the wall south of the
        // abutment line lies under the roof over it: the eave's height at
        // the wall's line, the hip rising 4 in 10 into the strip.
        const float lx = sx(x) - 1.5f * T, hx = sx(x) + 1.5f * T;
        const float north = sz(2880 + 390) - 1.5f * T;  // scene z falls southward
        int over = 0;
        float highest = -1;
        for (int f = 0; f < main->GetFaceCount(); ++f) {
            const rm::Face& face = main->GetFace(f);
            for (int k = 0; k < face.GetVertexCount(); ++k) {
                const rm::Vec3 v = main->GetVertex(face.GetVertexIndex(k));
                if (v.x < lx || v.x > hx || v.z > north || v.z < sz(3840 + 390) - 1.5f * T) continue;
                highest = std::max(highest, v.y);
                if (v.y > ridge - 0.05f && v.y > edge + 0.05f) ++over;
            }
        }
        EXPECT_EQ(over, 0) << "corners at the storey top south of floor 2: highest " << highest;
        EXPECT_LE(highest, edge + 0.05f);
        EXPECT_GT(highest, edge - 0.05f) << "the wall stops short of the roof";
        // Under floor 2 the wall carries it.
        EXPECT_TRUE(Hits(main, Across({x, 390, x, 3840 + 390}, 0.3, 3480)));
    }
}

// The walls of floor 1 that floor 2 stands over, where a roof line of floor 1
// runs along them: they close up to floor 2's floor (3500 mm over the
// ground), whatever kind the roof line holds. The L-shaped house's floor-1
// hip, dragged over the whole wing, has its west edge on the west wall under
// floor 2; as stored the edge is wall-attached, judged again an eave, and
// the wall piece between the hall's walls (plan y 2310 to 2790, where floor 2
// has a stair hall and no room) was lowered to the eave, leaving a slot from
// 3136 mm up. The wing-house's wing gable has its west verge on the main
// block's east wall north of the wing (y 2790 to 3270): the wall was cut
// down to the verge, open above it. Both skins of each wall, read back from
// the 3-D DXF, cover the wall from the floor up to floor 2's floor.
TEST_F(HandHouse, WallsUnderTheFloorAboveCloseUpToItWhateverTheRoofLineBesideThem) {
    const struct {
        const char* what;
        bool (*copy)(const QString&);
        const char* code;
        int kind;                   // the kind the floor-1 roof record on the wall is given, or 0
        std::array<int16_t, 6> on;  // that record's ends (x y h x y h, as stored)
        std::array<double, 4> wall;  // plan units
    } houses[] = {
        {"L-shaped, as stored", testing_support::CopyLShapedHouse, "HOUSE2", 0, {}, {-1840, 2310, -1840, 2790}},
        {"L-shaped, judged again", testing_support::CopyLShapedHouse, "HOUSE2", 701,
         {-1840, 870, 4496, -1840, 3750, 4496}, {-1840, 2310, -1840, 2790}},
        {"wing-house, as stored", testing_support::CopyWingHouse, "HOUSE4", 0, {}, {2240, 2790, 2240, 3270}},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.what);
        model.reset();
        SetUp();
        ASSERT_TRUE(h.copy(pf.dataPath()));
        // The record of floor 1 along the wall, found by its ends, given the kind.
        if (h.kind != 0)
            ASSERT_EQ(testing_support::SetRoofRecordKind(
                          pf.dataPath() + QString::fromLatin1(h.code) + QStringLiteral(".M2"), 1, h.on, h.kind),
                      1);
        CgOptions[21] = 0;
        CgOptions[23] = 1;
        CgPlanLoad(model, pf.dataPath(), QString::fromLatin1(h.code), pf.path());
        Build();
        for (const double u : {0.1, 0.5, 0.9})
            for (const double mm : {3200.0, 3450.0})
                EXPECT_TRUE(Hits(main, Across(h.wall, u, mm))) << "no wall at " << u << " of it, " << mm << " mm up";

        const QString dxf = pf.file(QStringLiteral("house.dxf"));
        testing_support::WriteAll(dxf, Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
        const double cm = model.ModuleSize / 96.0, half = model.ProjectSettings[8] / 20.0;
        const auto& at = h.wall;
        const bool alongX = at[1] == at[3];
        const double line = alongX ? (-at[1] / 100 - scene.PlanCentre.Z) * cm : (at[0] / 100 - scene.PlanCentre.X) * cm;
        const double e1 = alongX ? (at[0] / 100 - scene.PlanCentre.X) * cm : (-at[1] / 100 - scene.PlanCentre.Z) * cm;
        const double e2 = alongX ? (at[2] / 100 - scene.PlanCentre.X) * cm : (-at[3] / 100 - scene.PlanCentre.Z) * cm;
        const double a0 = std::min(e1, e2) + half, a1 = std::max(e1, e2) - half;
        const double bottom = (model.ProjectSettings[1] + 100) / 10.0;
        const double top = (model.ProjectSettings[1] + model.ProjectSettings[2] - 5) / 10.0;
        QStringList args{SourceFile(QStringLiteral("cg3d/builders/tests/wall_cover_check.py")), dxf};
        for (const double side : {-half, half})
            args << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(alongX ? QStringLiteral("y") : QStringLiteral("x"))
                        .arg(line + side)
                        .arg(a0)
                        .arg(a1)
                        .arg(bottom)
                        .arg(top);
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), args);
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        for (int side = 0; side < 2; ++side)
            EXPECT_TRUE(lines[side].startsWith(QStringLiteral("0 ")))
                << "skin " << side << " open: uncovered samples, the first (along, height cm): "
                << lines[side].toStdString();
    }
}

// tools/projgen/houses/l_upper_wing.txt with floor 1's hip dragged over the
// whole first wing's wall box (eaves 3136 mm over the ground on its four
// walls, under floor 2 too): its north wall runs whole from x 0, out under
// the hip, to x 5760, under floor 2 from x 2880. No roof line crosses it or
// ends on it. West of floor 2 it stops under the hip's eave; under floor 2
// it stands up to floor 2's floor (3500 mm), as the east wall there does.
// It used to stop at the eave over its whole length, leaving a slot under
// floor 2; judged by its two ends alone, it would rise to the storey top
// through the hip west of floor 2.
TEST_F(HandHouse, AWallRunningOutFromUnderTheFloorAboveIsClosedUpToItOnlyUnderIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray roofs =
        "face 1\n"
        "roof 0 0 3136 5760 0 3136 1\n"
        "roof 5760 0 3136 4320 1440 4228 4\n"
        "roof 4320 1440 4228 1440 1440 4228 3\n"
        "roof 1440 1440 4228 0 0 3136 4\n"
        "face 2\n"
        "roof 0 2880 3136 5760 2880 3136 1\n"
        "roof 5760 2880 3136 4320 1440 4228 4\n"
        "roof 4320 1440 4228 1440 1440 4228 3\n"
        "roof 1440 1440 4228 0 2880 3136 4\n"
        "face 3\n"
        "roof 5760 0 3136 5760 2880 3136 1\n"
        "roof 5760 2880 3136 4320 1440 4228 4\n"
        "roof 4320 1440 4228 5760 0 3136 4\n"
        "face 4\n"
        "roof 0 2880 3136 0 0 3136 1\n"
        "roof 0 0 3136 1440 1440 4228 4\n"
        "roof 1440 1440 4228 0 2880 3136 4\n";
    const QString source = EditedHouse(dir, "tools/projgen/houses/l_upper_wing.txt", "floor 2", roofs, "upper_wing_hip.txt");
    ASSERT_FALSE(source.isEmpty());
    Reopen(source, QStringLiteral("LUPPR1"));
    ASSERT_EQ(model.PlanElementTable(1, 1, 1), 0);
    ASSERT_EQ(model.PlanElementTable(3, 1, 1), 5760);
    Build();
    // West of floor 2 the north wall stands up to the eave and not above it.
    const std::array<double, 4> west{0, 0, 2880, 0};
    for (const double u : {0.1, 0.5, 0.9}) {
        EXPECT_TRUE(Hits(main, Across(west, u, 3050))) << "the north wall stops short of the hip at " << u;
        EXPECT_FALSE(Hits(main, Across(west, u, 3300))) << "the north wall rises through the hip at " << u;
    }
    // Under floor 2 the north and east walls stand up to it.
    for (const std::array<double, 4> wl : {std::array<double, 4>{2880, 0, 5760, 0}, {5760, 0, 5760, 2880}})
        for (const double u : {0.1, 0.5, 0.9})
            for (const double mm : {3200.0, 3480.0})
                EXPECT_TRUE(Hits(main, Across(wl, u, mm)))
                    << "no wall under floor 2 at " << u << " of (" << wl[0] << ", " << wl[1] << ")-(" << wl[2] << ", "
                    << wl[3] << "), " << mm << " mm up";
}

// Plain columns as the plan input stores them (kind 3, sizes 0): with the
// walls shown as panels a column that a plain wall ends on is left to the
// wall and only a free column stands; with pillars shown each one is a
// square box a little thinner than the wall, from the ground on floor 1 and
// from the floor above, up to the storey top or the roof over it. The
// hand-entered house has its twelve posts of floor 1 and six of floor 2 all
// at wall ends; the L-shaped house gets one at the end of its north walls
// and one free in the room under the hip.
TEST_F(HandHouse, PlainColumnsStandOnlyWhereNoWallEndsOnThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lhouse = dir.filePath(QStringLiteral("l_gable_columns.txt"));
    {
        QFile in(SourceFile(QStringLiteral("tools/projgen/houses/l_gable_wing.txt")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        const QByteArray after = "wall 0 2880 2880 2880\n";
        ASSERT_GT(text.indexOf(after), 0);
        text.replace(after, after + "plan 5760 0 0 0 3 0 0 0 0\nplan 2400 1680 0 0 3 0 0 0 0\n");
        QFile out(lhouse);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    struct Column {
        int floor, x, y;
        bool free;       // no plain wall ends on it
        double topMm;    // top over the storey's base with pillars shown and
                         // parts up to the roof (0: the storey top)
    };
    const double k = 96.0 / 1820;
    // Floor 2 of the hand-entered house: every post stands on the outer wall
    // of the upper block, under the hip 5618 mm over the foundation top,
    // 2618 mm over the floor and below the storey top.
    std::vector<Column> hand;
    for (auto [x, y] : {std::pair{-1120, 1350}, {2720, 1350}, {2720, 4230}, {-1120, 4230}, {800, 1350}, {-1120, 2790},
                        {-160, 2790}, {-160, 4230}, {320, 2790}, {320, 4230}, {800, 2790}, {800, 4230}})
        hand.push_back({1, x, y, false, 0});
    for (auto [x, y] : {std::pair{-1120, 1350}, {800, 1350}, {800, 4230}, {-1120, 4230}, {-1120, 2790}, {800, 2790}})
        hand.push_back({2, x, y, false, 2618});
    // The free column of the L-shaped house lies under the hip's face toward
    // y 2880, 240 units off its ridge (4228 mm over the ground at y 1440),
    // the face falling 1092 mm over 1440 units: 4046 mm over the ground,
    // 3546 mm over the foundation top at its centre, above the storey top
    // of 3000 mm. Its top follows the face: its higher side stands 22.69
    // units (half the box, 2.269 canvas units) further up the face.
    const std::vector<Column> lcols = {{1, 5760, 0, false, 0}, {1, 2400, 1680, true, 3546 + 1092.0 / 1440 * 22.69}};
    const struct {
        QString source, code;
        std::vector<Column> columns;
        int foundation, storey1, storey2;
    } houses[] = {
        {QStringLiteral("design/shell/tests/fixtures/new_user_house"), QStringLiteral("HOUSE1"), hand, 500, 3000, 2800},
        {lhouse, QStringLiteral("LGABL1"), lcols, 500, 3000, 2900},
    };
    for (const auto& h : houses)
        for (const int pillars : {0, 1})
            for (const int upToRoof : {0, 1}) {
                SCOPED_TRACE(h.code.toStdString() + (pillars ? " pillars shown" : " walls shown") +
                             (upToRoof ? " up to the roof" : " up to the eaves"));
                Reopen(h.source, h.code);
                CgOptions[13] = pillars ? 0 : 1;
                CgOptions[15] = upToRoof;
                struct Built { int floor, x, y, faces; float lo[3], hi[3]; };
                std::vector<Built> built;
                InstallHousePasses();
                InstallRoofPass({});
                const auto walls = Passes().wallsAndFittings;
                Passes().wallsAndFittings = [&built, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int e) {
                    const int faces = w.Main->GetFaceCount(), vertices = w.Main->GetVertexCount();
                    walls(s, w, m, floor, e);
                    const auto& t = m.PlanElementTable;
                    if (t(5, floor, e) != 3) return;
                    Built b{floor, t(1, floor, e), t(2, floor, e), w.Main->GetFaceCount() - faces, {1e9f, 1e9f, 1e9f},
                            {-1e9f, -1e9f, -1e9f}};
                    for (int v = vertices; v < w.Main->GetVertexCount(); ++v) {
                        const rm::Vec3 p = w.Main->GetVertex(v);
                        const float c[3] = {p.x, p.y, p.z};
                        for (int i = 0; i < 3; ++i) b.lo[i] = std::min(b.lo[i], c[i]), b.hi[i] = std::max(b.hi[i], c[i]);
                    }
                    built.push_back(b);
                };
                ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
                ASSERT_EQ(built.size(), h.columns.size());
                const float half = float(105.0 / 2 * k / 10 - 0.05);
                for (const Column& c : h.columns) {
                    SCOPED_TRACE(testing::Message() << "floor " << c.floor << " (" << c.x << ", " << c.y << ")");
                    const auto b = std::find_if(built.begin(), built.end(), [&](const Built& b) {
                        return b.floor == c.floor && b.x == c.x && b.y == c.y;
                    });
                    ASSERT_NE(b, built.end());
                    if (!pillars && !c.free) {
                        EXPECT_EQ(b->faces, 0);
                        continue;
                    }
                    ASSERT_EQ(b->faces, 6);
                    const double base = c.floor == 1 ? 0.0 : (h.foundation + h.storey1) * k / 10;
                    const double storey = (c.floor == 1 ? h.storey1 : h.storey2);
                    double top = storey;
                    if (c.topMm != 0) top = upToRoof ? c.topMm : std::min(c.topMm, storey);
                    if (c.floor == 1) top += h.foundation;
                    EXPECT_NEAR(b->lo[0], sx(c.x) - half, 1e-4);
                    EXPECT_NEAR(b->hi[0], sx(c.x) + half, 1e-4);
                    EXPECT_NEAR(b->lo[2], sz(c.y) - half, 1e-4);
                    EXPECT_NEAR(b->hi[2], sz(c.y) + half, 1e-4);
                    EXPECT_NEAR(b->lo[1], base, 1e-4);
                    EXPECT_NEAR(b->hi[1], base + top * k / 10, 1e-4);
                }
            }
}

// The scene around the model: the centre of floor 1's rooms (stair steps
// left out), the ground five units beyond them, the combined builder of the
// exports holding exactly the main, ground, roof and fitting faces, and the
// model's frame at its place. Centres worked by hand from the rooms as
// entered: the hand-entered house spans plan x -1120 to 2720 and y 1350 to
// 4230 on floor 1; the generated gable house x 0 to 3840, y 0 to 2880,
// written moved onto the drawing's lattice by (320, 390).
TEST_F(HandHouse, SceneIsCentredOnTheGroundFloorsRoomsAndCombinesFourBuilders) {
    struct Case {
        const char* source;
        const char* code;
        float centreX, centreZ, groundX, groundZ;
    } cases[] = {
        {"design/shell/tests/fixtures/new_user_house", "HOUSE1", 8.0f, -27.9f, 24.2f, 19.4f},
        {"tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", 22.4f, -18.3f, 24.2f, 19.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Load(QString::fromUtf8(c.source), QString::fromUtf8(c.code));
        CgOptions[21] = 1;  // the ground, in its colour
        Build();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_NEAR(scene.PlanCentre.X, c.centreX, 1e-4);
        EXPECT_NEAR(scene.PlanCentre.Z, c.centreZ, 1e-4);

        ASSERT_TRUE(ground);
        ASSERT_EQ(ground->GetFaceCount(), 1);
        const rm::Vec3 corners[4] = {{-c.groundX, 0, -c.groundZ}, {-c.groundX, 0, c.groundZ},
                                     {c.groundX, 0, c.groundZ}, {c.groundX, 0, -c.groundZ}};
        ASSERT_EQ(ground->GetVertexCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const rm::Vec3 v = ground->GetVertex(i);
            EXPECT_NEAR(v.x, corners[i].x, 1e-4) << i;
            EXPECT_NEAR(v.y, 0.0f, 1e-6) << i;
            EXPECT_NEAR(v.z, corners[i].z, 1e-4) << i;
        }

        ASSERT_TRUE(scene.CombinedBuilder);
        EXPECT_GT(main->GetFaceCount(), 0);
        EXPECT_GT(roof->GetFaceCount(), 0);
        EXPECT_EQ(scene.CombinedBuilder->GetFaceCount(), main->GetFaceCount() + ground->GetFaceCount() +
                                                             roof->GetFaceCount() + fitting->GetFaceCount());
        EXPECT_EQ(scene.CombinedBuilder->GetVertexCount(), main->GetVertexCount() + ground->GetVertexCount() +
                                                               roof->GetVertexCount() + fitting->GetVertexCount());
        ASSERT_TRUE(scene.BuildingFrame);
        const rm::Vec3 at = scene.BuildingFrame->GetPosition(nullptr);
        EXPECT_NEAR(at.x, 0.0f, 1e-6);
        EXPECT_NEAR(at.y, -20.0f, 1e-6);
        EXPECT_NEAR(at.z, 70.7107f, 1e-4);
        EXPECT_EQ(MotionState, 0);
        Passes() = {};
        main = fitting = roof = ground = seeThrough = nullptr;
    }
}


namespace {

// The heights at which a vertical line at scene (x, z) crosses the faces of
// `mb` (those not standing on edge), lowest first, each height once.
std::vector<float> HeightsOver(const rm::MeshBuilder& mb, float x, float z) {
    std::vector<float> out;
    for (int f = 0; f < mb.GetFaceCount(); ++f) {
        const rm::Face& face = mb.GetFace(f);
        const rm::Vec3 v0 = mb.GetVertex(face.GetVertexIndex(0));
        for (int k = 1; k + 1 < face.GetVertexCount(); ++k) {
            const rm::Vec3 v1 = mb.GetVertex(face.GetVertexIndex(k)), v2 = mb.GetVertex(face.GetVertexIndex(k + 1));
            const double ax = v1.x - v0.x, az = v1.z - v0.z, bx = v2.x - v0.x, bz = v2.z - v0.z;
            const double det = ax * bz - az * bx;
            if (std::fabs(det) < 1e-9) continue;
            const double px = x - v0.x, pz = z - v0.z;
            const double u = (px * bz - pz * bx) / det, v = (ax * pz - az * px) / det;
            if (u < -1e-6 || v < -1e-6 || u + v > 1 + 1e-6) continue;
            out.push_back(float(v0.y + u * (v1.y - v0.y) + v * (v2.y - v0.y)));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }), out.end());
    return out;
}

}  // namespace

// Free posts under roofs, checked against the roof the model builds (the
// roof's slab has a top and an under face; the top surface of the lowest
// roof over a point is what a post must not rise out of):
// - nowhere across a post does its top rise above the top surface of the
//   roof over that point (a square post's top taken between its corners
//   along either diagonal, a round post's flat);
// - it reaches up to within a slab of the lowest roof over its corners;
// - a post flagged `meets` stands in the middle of one face: each of its
//   corners reaches up to the under face over it, no gap left (within
//   three millimetres);
// - a post none of whose corners has a roof stands to the storey top.
struct HandHousePosts : HandHouse {
    struct Post {
        double x, y;    // plan units
        double half;    // half size in plan units (a round post's radius)
        const char* what;
        bool round = false;
        bool meets = false;
    };
    // The top surface and the under face of the lowest roof over (x, z).
    std::optional<std::pair<float, float>> RoofOver(float x, float z) const {
        const std::vector<float> h = HeightsOver(*roof, x, z);
        if (h.empty()) return std::nullopt;
        return std::pair{h.size() >= 2 ? h[1] : h[0], h[0]};
    }
    void Check(const Post& p, float storeyTop) {
        SCOPED_TRACE(p.what);
        const float cx = sx(p.x), cz = sz(p.y), reach = float(p.half / 100);
        // The post's top over each corner of its plan square (0 (-, -),
        // 1 (+, -), 2 (+, +), 3 (-, +) in scene x and z), its highest, and
        // the half size of the square it stands on.
        std::array<float, 4> corner{-1, -1, -1, -1};
        float top = -1, r = 0;
        int vertices = 0;
        for (int k = 0; k < main->GetVertexCount(); ++k) {
            const rm::Vec3 v = main->GetVertex(k);
            if (std::abs(v.x - cx) > reach + 0.01f || std::abs(v.z - cz) > reach + 0.01f) continue;
            ++vertices;
            top = std::max(top, v.y);
            r = std::max({r, std::abs(v.x - cx), std::abs(v.z - cz)});
            const int c = v.z < cz ? (v.x < cx ? 0 : 1) : (v.x < cx ? 3 : 2);
            corner[size_t(c)] = std::max(corner[size_t(c)], v.y);
        }
        ASSERT_GE(vertices, 8) << "no post there";
        if (p.round) corner.fill(top);
        for (const float h : corner) ASSERT_GT(h, 0) << "a corner of the post not found";
        // A roof above the storey top (held there, or a roof of the storey
        // above) is none to reach up to.
        bool any = false;
        float under = 1e9f;
        for (const float dx : {-r, r})
            for (const float dz : {-r, r}) {
                const auto roofOver = RoofOver(cx + dx, cz + dz);
                if (!roofOver || roofOver->second > storeyTop + 0.05f) continue;
                any = true;
                under = std::min(under, roofOver->second);
            }
        if (!any) {
            EXPECT_NEAR(top, storeyTop, 0.05f) << "a post with no roof over it";
            return;
        }
        EXPECT_GE(top, under - 0.9f) << "the post stops short of the roof";
        constexpr int n = 8;
        for (int a = 0; a <= n; ++a)
            for (int b = 0; b <= n; ++b) {
                const float u = float(a) / n, v = float(b) / n;
                const auto roofOver = RoofOver(cx - r + 2 * r * u, cz - r + 2 * r * v);
                if (!roofOver) continue;
                const auto& H = corner;
                const float along02 = u >= v ? H[0] + u * (H[1] - H[0]) + v * (H[2] - H[1])
                                             : H[0] + v * (H[3] - H[0]) + u * (H[2] - H[3]);
                const float along13 = u + v <= 1 ? H[0] + u * (H[1] - H[0]) + v * (H[3] - H[0])
                                                 : H[2] + (1 - u) * (H[3] - H[2]) + (1 - v) * (H[1] - H[2]);
                EXPECT_LE(std::max(along02, along13), roofOver->first + 0.01f)
                    << "the post rises out of the roof at (" << u << ", " << v << ") of its square";
            }
        if (!p.meets) return;
        for (int c = 0; c < 4; ++c) {
            const float dx = c == 1 || c == 2 ? r : -r, dz = c >= 2 ? r : -r;
            const auto roofOver = RoofOver(cx + dx, cz + dz);
            ASSERT_TRUE(roofOver) << "corner " << c << " has no roof over it";
            // Three millimetres: the roof's own rounding.
            EXPECT_GE(corner[size_t(c)], roofOver->second - 0.016f) << "a gap under the roof over corner " << c;
        }
    }
};

// The wing-house's porch posts: the plain one at (11, 4) in its README's
// units stands on the wing's north eave line under the corner of the floor-2
// hip's outline (its south corners under the wing roof, its north-west one
// under the hip only); it used to rise to the storey top, about 0.28 m out
// of the wing roof. The round one at (11, 2) has no roof but the hip high
// above.
TEST_F(HandHousePosts, WingHousePorchPostsStayUnderTheWingRoof) {
    Reopen(QStringLiteral("design/shell/tests/fixtures/wing_house"), QStringLiteral("HOUSE4"));
    Build();
    const float storeyTop = sy(3000 + 500);
    Check({-2560 + 11 * 480, 870 + 4 * 480, 27, "plain post on the wing's eave line"}, storeyTop);
    Check({-2560 + 11 * 480, 870 + 2 * 480, 150.0 * 960 / 1820 / 2, "round post under the hip far above", true},
          storeyTop);
}

// A table of free posts, square (plain, 105), round (Ø150) and square RC
// (300), in design/shell/tests/fixtures/free_posts_under_roofs.txt: on the
// porch hip's south eave line, under its eave corners, in the middle of its
// south face, and under floor 1's hip where it abuts floor 2 (their north
// corners under floor 2, no roof of floor 1 over them). The square ones in
// the middle of the face meet it all round, their tops sloping with it (a
// flat top left a gap of up to the post's width times the pitch under it).
TEST_F(HandHousePosts, FreePostsStayUnderEveryRoofOverTheirCorners) {
    // Plan units are placed 320 east and 390 south of the text's.
    const double ox = 320, oy = 390, plain = 27, round = 150.0 * 960 / 1820 / 2, rc = 300.0 * 960 / 1820 / 2;
    const Post table[] = {
        {3120, 4800, plain, "plain, on the porch's eave line"},
        {3600, 4800, round, "round, on the porch's eave line", true},
        {4080, 4800, rc, "RC, on the porch's eave line"},
        {2880, 4800, plain, "plain, under the porch's eave corner"},
        {4800, 4800, rc, "RC, under the porch's eave corner"},
        {3840, 4580, plain, "plain, in the middle of the porch's south face", false, true},
        {3600, 4600, round, "round, in the middle of the porch's south face", true},
        {4080, 4620, rc, "RC, in the middle of the porch's south face", false, true},
        {1440, 2880, plain, "plain, under the lower hip against floor 2"},
        {2640, 2880, round, "round, under the lower hip against floor 2", true},
        {2160, 2880, rc, "RC, under the lower hip against floor 2"},
    };
    for (const int upToRoof : {0, 1}) {
        SCOPED_TRACE(upToRoof ? "up to the roof" : "up to the eaves");
        Reopen(QStringLiteral("design/shell/tests/fixtures/free_posts_under_roofs.txt"), QStringLiteral("PSTBL1"));
        CgOptions[15] = int16_t(upToRoof);
        Build();
        for (Post p : table) {
            p.x += ox, p.y += oy;
            Check(p, sy(3000 + 500));
        }
    }
}

// Walls at 45 degrees judged as square ones are, read back from the 3-D DXF
// (both skins of each wall). The pavilion set at 45 degrees has a gable over
// its wall box, the ridge square to its north-east and south-west walls and
// ending on their middles under the verges: those gable walls rise under the
// verges to the ridge and not above them. They used to stop at the eaves
// over their whole length, open under the gable, the ridge's end found only
// on a wall along a plan axis. The corner-cut house with floor 2 set back
// has its cut wall run from under floor 2 out under the lean-to south of
// it: up to floor 2's floor under it, under the lean-to's sloping verge
// beyond it.
TEST_F(HandHouse, ObliqueWallsStandUpToTheRoofAndTheFloorOverThem) {
    const struct {
        const char* source;
        const char* code;
        int element;  // the wall of floor 1
        std::vector<Band> bands;
    } houses[] = {
        // Verge 3136 mm at the wall's ends, 3679 mm over its middle.
        {"tools/projgen/houses/oblique_gable.txt", "OBLGAB", 1,
         {{0.05, 0.95, 600, 3100, true}, {0.35, 0.65, 3150, 3480, true}, {0.2, 0.8, 3200, 3300, true},
          {0.02, 0.15, 3320, 3400, false}, {0.45, 0.55, 3720, 3800, false}}},
        {"tools/projgen/houses/oblique_gable.txt", "OBLGAB", 3,
         {{0.05, 0.95, 600, 3100, true}, {0.35, 0.65, 3150, 3480, true}, {0.85, 0.98, 3320, 3400, false}}},
        // Under floor 2 (3500 mm) to the middle, then the verge from 3400 mm
        // down to 3136 mm.
        {"tools/projgen/houses/oblique_setback.txt", "OBLSET", 3,
         {{0.05, 0.45, 600, 3450, true}, {0.55, 0.95, 600, 3100, true}, {0.6, 0.95, 3380, 3450, false}}},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(testing::Message() << h.code << " element " << h.element);
        Reopen(QString::fromUtf8(h.source), QString::fromUtf8(h.code));
        Build();
        ASSERT_NE(model.PlanElementTable(1, 1, h.element), model.PlanElementTable(3, 1, h.element));
        ASSERT_NE(model.PlanElementTable(2, 1, h.element), model.PlanElementTable(4, 1, h.element));
        CheckWallBands(h.element, h.bands);
    }
}
// A wall under a hip roof whose eave lies farther out than the hips'
// corners allow (tools/projgen/houses/hip_wide_east_eave.txt): the two hips
// from the east corners pass over the east wall at a quarter and three
// quarters of its length, the roof over it rising from 3192 mm at its ends
// to 3384 mm over its middle, on the east end face. Read back from the 3-D
// DXF (both skins), the wall rises to the roof's underside all along and
// not above it. It used to run straight between the heights over its ends,
// open up to 190 mm under the roof over its middle.
TEST_F(HandHouse, AWallUnderHipsPassingOverItRisesToTheRoofBetweenThem) {
    const std::vector<Band> bands = {
        {0.05, 0.95, 600, 3150, true}, {0.3, 0.7, 3200, 3370, true}, {0.1, 0.2, 3190, 3240, true},
        {0.8, 0.9, 3190, 3240, true},  {0.4, 0.6, 3400, 3480, false}, {0.02, 0.1, 3290, 3340, false},
    };
    Reopen(QStringLiteral("tools/projgen/houses/hip_wide_east_eave.txt"), QStringLiteral("HIPWEE"));
    Build();
    ASSERT_EQ(model.PlanElementTable(1, 1, 2), model.PlanElementTable(3, 1, 2));  // the east wall
    CheckWallBands(2, bands);
}

// A wall under a gable's eave with a small hip porch set against it, the
// porch's edge on the wall entered as against the wall and higher than the
// eave (tools/projgen/houses/porch_against_eave_wall.txt): the east wall
// stands up to the gable's eave, 3000 mm, all along, the porch's stretch
// from a quarter to three quarters of it included. Read back from the 3-D
// DXF (both skins). Over the porch's stretch it used to rise to the storey
// top (3500 mm), through the porch roof beside it and past the eave: the
// porch's edge along the wall hid the eave over it.
TEST_F(HandHouse, AWallUnderAnEaveStopsUnderItWhereALowerRoofIsSetAgainstIt) {
    const std::vector<Band> bands = {
        {0.05, 0.95, 600, 2950, true},
        {0.3, 0.7, 3050, 3450, false},
        {0.05, 0.2, 3050, 3450, false},
        {0.8, 0.95, 3050, 3450, false},
    };
    Reopen(QStringLiteral("tools/projgen/houses/porch_against_eave_wall.txt"), QStringLiteral("PORCHE"));
    Build();
    ASSERT_EQ(model.PlanElementTable(1, 1, 2), model.PlanElementTable(3, 1, 2));  // the east wall
    CheckWallBands(2, bands);
}

// A corridor partition along the line of a hip's ridge, from the end wall
// under the hip's end face (tools/projgen/houses/hip_ridge_partition.txt,
// and the same house with x and y exchanged): the roof over it rises from
// the eaves, 3000 mm, at the end wall to the ridge, 4820 mm, and it passes
// the storey top (3500 mm) a quarter of the way in (527 units). Read back
// from the 3-D DXF (both skins), each partition stands up to the roof all
// along and not above it. The end face gave no height on the line of its
// apex, so the piece under it stood at the storey top, up to 0.5 m above
// the roof by the end wall and open under the roof farther in.
TEST_F(HandHouse, APartitionOnTheLineOfAHipsRidgeStandsUnderTheHipsEndFace) {
    struct Case {
        const char* source;
        const char* code;
        int element;
        std::vector<Band> bands;
    };
    // Element 5 runs 2880 units to the ridge and on under it, element 6 960
    // units under the other end face alone.
    const std::vector<Band> under5 = {{0.05, 0.95, 600, 2950, true}, {0.02, 0.1, 3340, 3480, false},
                                      {0.35, 0.6, 3550, 3850, true}, {0.75, 0.95, 4500, 4750, true}};
    const std::vector<Band> under6 = {{0.05, 0.95, 600, 2950, true}, {0.02, 0.2, 3260, 3480, false},
                                      {0.7, 0.95, 3540, 3620, true}};
    const std::vector<Case> cases = {
        {"tools/projgen/houses/hip_ridge_partition.txt", "HIPRPA", 5, under5},
        {"tools/projgen/houses/hip_ridge_partition.txt", "HIPRPA", 6, under6},
        {"tools/projgen/houses/hip_ridge_partition_turned.txt", "HIPRPT", 5, under5},
        {"tools/projgen/houses/hip_ridge_partition_turned.txt", "HIPRPT", 6, under6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " element " << c.element);
        Reopen(QString::fromUtf8(c.source), QString::fromUtf8(c.code));
        Build();
        CheckWallBands(c.element, c.bands);
    }
}

// Walls under a roof that steps down across them
// (tools/projgen/houses/lean_to_step.txt): the west wall, drawn from y 0, and
// the east wall, drawn from y 2880, run from under the south lean-to, whose
// high edge at y 960 runs on past floor 2's corners over the side lean-tos
// (3364 mm over the walls). The roof turns each corner on a hip from floor
// 2's corner to the eaves' corner, so over the walls the side lean-to's
// slope roofs the corner too. Read back from the 3-D DXF (both skins), each
// stands up to the lower roof all along, and nothing of it stands over that
// roof: not the higher piece that used to run on half a wall past the step
// (4 cm) at its full height, nor the piece under the south lean-to's high
// edge (up to 3830 mm) that stood in the open triangle between the high
// edge and the side lean-to's verge.
TEST_F(HandHouse, AWallUnderARoofSteppingDownAcrossItStopsAtTheStep) {
    // The step lies at a third of the west wall (182 cm of 546) and at two
    // thirds of the east wall.
    const double past = 0.6 / 546, reach = 3.9 / 546;
    struct Case {
        int element;
        std::vector<Band> bands;
    };
    const std::vector<Case> cases = {
        {4,
         {{0.05, 0.95, 600, 3300, true},
          {0.05, 0.32, 3450, 3830, false},
          {1.0 / 3 + past, 1.0 / 3 + reach, 3450, 3800, false},
          {0.36, 0.95, 3450, 3800, false}}},
        {2,
         {{0.05, 0.95, 600, 3300, true},
          {0.68, 0.95, 3450, 3830, false},
          {2.0 / 3 - reach, 2.0 / 3 - past, 3450, 3800, false},
          {0.05, 0.64, 3450, 3800, false}}},
    };
    Reopen(QStringLiteral("tools/projgen/houses/lean_to_step.txt"), QStringLiteral("LEANST"));
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element);
        ASSERT_EQ(model.PlanElementTable(1, 1, c.element), model.PlanElementTable(3, 1, c.element));
        CheckWallBands(c.element, c.bands);
    }
    // The same with a window in the west wall from the step on (y 960 to
    // 1440, head 2000 mm): the stretch of wall before it ends at the step,
    // and its box reached half a wall into the window's place over the lower
    // roof at the higher roof's height.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString windowed = EditedHouse(dir, "tools/projgen/houses/lean_to_step.txt", "floor 2",
                                         QByteArray("plan 0 960 0 1440 2 2002 1100 2000 0\n\n"), "lean_to_step_window.txt");
    ASSERT_FALSE(windowed.isEmpty());
    Reopen(windowed, QStringLiteral("LEANST"));
    Build();
    SCOPED_TRACE("a window from the step on");
    CheckWallBands(4, {{0.05, 0.3, 600, 3300, true},
                       {0.55, 0.95, 600, 3300, true},
                       {0.35, 0.48, 2550, 3300, true},
                       {0.05, 0.32, 3450, 3830, false},
                       {1.0 / 3 + past, 1.0 / 3 + reach, 3450, 3800, false},
                       {0.36, 0.95, 3450, 3800, false}});
}

// A wall with two roofs set against it from either side and nothing over
// it (tools/projgen/houses/porch_both_against_wall.txt, and the same house
// with x and y exchanged): a gable's eave, 3000 mm, judged against the wall
// for the porch's higher lean-to beyond it, and the porch's high edge,
// 3200 mm. Read back from the 3-D DXF (both skins), the wall stands up to
// the gable's eave all along and not above it. It used to stand at the
// storey top (3500 mm), over both roofs: each edge along it was taken for
// the roof set against a wall that goes on up.
TEST_F(HandHouse, AWallBetweenTwoRoofsSetAgainstItStopsUnderTheLowerEdge) {
    const std::vector<Band> bands = {{0.05, 0.95, 600, 2950, true}, {0.05, 0.95, 3050, 3450, false}};
    for (const auto& [source, code] : {std::pair{"tools/projgen/houses/porch_both_against_wall.txt", "PORCHB"},
                                       std::pair{"tools/projgen/houses/porch_both_against_wall_turned.txt", "PORCHT"}}) {
        SCOPED_TRACE(code);
        Reopen(QString::fromUtf8(source), QString::fromUtf8(code));
        Build();
        CheckWallBands(2, bands);
    }
}

// Two houses of the house matrix as the design program saved them, each
// with a wall whose end the query a step in from it reads on a seam of the
// roof as it stands (the faces cut along the wall's line), where neither
// face holds the point strictly:
// - porch_under_wing_gable (seed 22325): the south wall of floor 1, (320,
//   3270)-(6080,3270), the floor above over it up to x 4160; from there it
//   stands under the wing's gable (3500 mm at the wall), a porch hip's eave
//   (3227 mm) along it to x 4400. It used to take the porch's eave at
//   x 4160 and slope up to the gable at its far end, open up to 260 mm
//   under the eave;
// - oblique_corner_porch (seed 21984): the corner cut at 45 degrees,
//   (320,3270)-(1280,4230), under the main gable's south face (from about
//   4400 mm down to 3500), its far end on a porch hip's hidden eave. With
//   no roof found over that end it stood the storey high, 3500 mm, open up
//   to the roof over most of its length.
// Read back from the 3-D DXF (both skins), each stands up to the roof over
// it, and no higher.
TEST_F(HandHouse, AWallWhoseEndLiesOnASeamOfTheRoofRisesToTheRoofOverIt) {
    struct Case {
        const char* source;
        const char* code;
        std::array<double, 4> wall;
        std::vector<Band> bands;
    };
    const std::vector<Case> cases = {
        {"cg3d/builders/tests/fixtures/porch_under_wing_gable", "R22325", {320, 3270, 6080, 3270},
         {{0.69, 0.98, 600, 3440, true}, {0.69, 0.98, 3600, 3800, false}}},
        {"cg3d/builders/tests/fixtures/oblique_corner_porch", "R21984", {320, 3270, 1280, 4230},
         {{0.05, 0.95, 600, 3450, true}, {0.05, 0.4, 3550, 3950, true}, {0.6, 0.95, 4200, 4400, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Reopen(QString::fromUtf8(c.source), QString::fromUtf8(c.code));
        Build();
        CheckWallBands(c.wall, c.bands);
    }
}

// The south lean-to's high edge of tools/projgen/houses/lean_to_step.txt,
// entered as a ridge at 4092 mm along plan y 960 from x -480 to 5280, set
// against floor 2's wall from x 960 to 3840 and running on past both its
// ends over the side lean-tos, where the roof turns each corner on a hip
// (the side lean-to's slope roofs the corner): the edge is no line of the
// roof there. Read back from the 3-D DXF, an upright line on the edge from
// 30 mm over the roof slab's top to 0.5 m over the edge passes no ridge
// cap, neither inside floor 2's wall nor beyond its ends. The cap used to
// run the whole edge, through the wall into the upper room, and then on
// past the wall's ends, up to 0.7 m over the roof beside it.
TEST_F(HandHouse, ARidgeCapStopsWhereTheRidgeRunsAlongTheWallOfTheStoreyAbove) {
    Reopen(QStringLiteral("tools/projgen/houses/lean_to_step.txt"), QStringLiteral("LEANST"));
    Build();
    const QString dxf = pf.file(QStringLiteral("caps.dxf"));
    testing_support::WriteAll(dxf, Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
    const double cm = model.ModuleSize / 96.0;
    const double slabTop = 4092 / 10.0 + 0.8 * cm;  // the slab's top over the edge, cm
    // Plan x along the edge, and whether the cap lies over it.
    const std::vector<std::pair<int, bool>> stations = {{-240, false}, {480, false},  {900, false}, {1000, false},
                                                        {2400, false}, {3800, false}, {3880, false}, {4800, false}};
    QStringList args{SourceFile(QStringLiteral("cg3d/roof/tests/vertical_hits.py")), dxf};
    for (const auto& [x, capped] : stations)
        args << QStringLiteral("%1 %2 %3 %4")
                    .arg((x / 100.0 - scene.PlanCentre.X) * cm)
                    .arg((-960 / 100.0 - scene.PlanCentre.Z) * cm)
                    .arg(slabTop + 3)
                    .arg(4092 / 10.0 + 50);
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), args);
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList counts = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(counts.size(), int(stations.size()));
    for (size_t k = 0; k < stations.size(); ++k) {
        const auto [x, capped] = stations[k];
        if (capped) EXPECT_GT(counts[int(k)].toInt(), 0) << "no ridge cap at plan x " << x;
        else EXPECT_EQ(counts[int(k)].toInt(), 0) << "a ridge cap at plan x " << x;
    }
}

// A hip-gable roof built face by face (tools/projgen/houses/hip_gable.txt):
// two six-point long faces whose verges rise from the gables' feet, 3910 mm,
// to the ridge, 4820 mm, and two hip faces up to the feet, the ridge ending
// on each foot's middle. Read back from the 3-D DXF (both skins), the gable
// triangle over each foot, at plan x 480 and 3360 from y 480 to 2400, is
// closed up to the verges, as the elevations draw it. It used to stay open:
// only a lower ridge crossing a higher one made a gable wall.
TEST_F(HandHouse, AHipGableBuiltFaceByFaceHasItsGablesClosed) {
    const std::vector<Band> bands = {{0.4, 0.6, 3960, 4600, true}, {0.2, 0.8, 3960, 4150, true}};
    Reopen(QStringLiteral("tools/projgen/houses/hip_gable.txt"), QStringLiteral("HIPGB1"));
    InstallPanelPasses({});  // the step after the walls that builds the hip-gable walls
    Build();
    // The house lies at the default place, (320, 390) on the plan.
    for (const double x : {480.0, 3360.0}) {
        SCOPED_TRACE(testing::Message() << "the gable at plan x " << x);
        CheckWallBands({x + 320, 480 + 390, x + 320, 2400 + 390}, bands);
    }
}

// A wing's walls running on from a main block under the main block's hip,
// whose eave hangs 480 units past the block's east wall along them, under
// the wing's gable (tools/projgen/houses/hip_eave_along_wing_wall.txt).
// The hip's part east of x 2880 lies wholly under the wing's gable, so the
// roof as it stands there is the wing's: that part is not built, and the
// queries read the wing's roof over it. Read back from the 3-D DXF (both
// skins), each wall stands up to the wing's roof, 3364 mm, all along, and no
// higher. (Before the roof was built as its upper envelope, each stopped
// under the hip's eave, 3000 mm, as far as the eave runs along it, the
// hip's piece built inside the wing's roof over it; before that, it rose
// through the hip's eave.)
TEST_F(HandHouse, AWallUnderAnotherRoofsEaveAlongItRisesToTheRoofOverTheEave) {
    const std::vector<Band> bands = {{0.02, 0.95, 600, 3300, true}, {0.02, 0.95, 3420, 3480, false}};
    Reopen(QStringLiteral("tools/projgen/houses/hip_eave_along_wing_wall.txt"), QStringLiteral("HIPEAW"));
    Build();
    for (const int e : {5, 6}) {
        SCOPED_TRACE(testing::Message() << "element " << e);
        CheckWallBands(e, bands);
    }
}

// The main block's east wall of
// tools/projgen/houses/wing_gable_against_main_gable.txt under the main
// gable (4365 mm at its ridge, plan y 960, down to 3455 at the wall's south
// end), a lower wing's gable set against it from the east, the wing's verge
// on the wall's line (3000 mm at y 960 up to 3410 at y 1680): north of the
// wing the open air lies east of the wall, along the wing the wing's room.
// Read back from the 3-D DXF (both skins), the wall rises to the main roof
// all along, past the wing's verge. It used to stop under the verge, open
// above it up to the main roof (the seed houses 1323, 1304 and 1345 of the
// house matrix: slits 0.35 to 0.9 m wide up to 1.1 m high, seen from
// outside).
TEST_F(HandHouse, AWallRisesPastAnotherRoofsVergeSetAgainstItFromOutside) {
    const std::vector<Band> bands = {
        {0.05, 0.45, 600, 3450, true}, {0.55, 0.7, 3300, 3850, true}, {0.8, 0.9, 3450, 3580, true}};
    Reopen(QStringLiteral("tools/projgen/houses/wing_gable_against_main_gable.txt"), QStringLiteral("WINGGA"));
    Build();
    ASSERT_EQ(model.PlanElementTable(1, 1, 2), model.PlanElementTable(3, 1, 2));  // the east wall
    CheckWallBands(2, bands);
}

// A plain column entered in the middle of the window on the corner-cut
// house's cut wall (drawn whole, the window placed on it afterwards) is left
// out, as a column inside a window on a wall along a plan axis is: nothing
// of the main builder stands in the window. It used to stand there as a
// free post, the rule finding columns in openings along the plan axes only.
TEST_F(HandHouse, AColumnInsideAWindowOnASlantedWallIsLeftOut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = EditedHouse(dir, "tools/projgen/houses/oblique_corner.txt", "face 1",
                                       QByteArray("plan 3360 2400 0 0 3 0 0 0 0\n"
                                                  "plan 960 2880 0 0 3 0 0 0 0\n"
                                                  "plan 1440 2880 0 0 3 0 0 0 0\n"),
                                       "oblique_corner_post.txt");
    ASSERT_FALSE(source.isEmpty());
    Reopen(source, QStringLiteral("OBLQ01"));
    Build();
    // The cut's window, and the south wall's window from x 960 to 1920
    // (a column inside it is left out there too).
    const std::array<double, 4> cut{3120 + 320, 2640 + 390, 3600 + 320, 2160 + 390};
    const std::array<double, 4> south{960 + 320, 2880 + 390, 1920 + 320, 2880 + 390};
    for (const double mm : {1700.0, 2300.0}) {
        EXPECT_FALSE(Hits(main, Across(cut, 0.5, mm))) << "a post in the cut's window, " << mm << " mm up";
        EXPECT_FALSE(Hits(main, Across(south, 0.5, mm))) << "a post in the south window, " << mm << " mm up";
    }
    // Beside the windows the walls stand.
    EXPECT_TRUE(Hits(main, Across({2880 + 320, 2880 + 390, 3840 + 320, 1920 + 390}, 0.1, 1500)));
    EXPECT_TRUE(Hits(main, Across({0 + 320, 2880 + 390, 2880 + 320, 2880 + 390}, 0.1, 1500)));
}

// tools/projgen/houses/balcony_waist_walls.txt: a ベランダ on floor 2 railed
// by 腰壁 on its open sides. Along a short line straight through a wall,
// the faces of the main builder it passes are the wall's two skins and
// nothing between them: the 腰壁 is one parapet 900 mm high, and a plain
// wall one solid. Each wall panel used to be two closed half boxes, with
// their faces on the wall's line inside it (seen as a second parapet on the
// balcony's edge, a face inside a solid in every export).
TEST_F(HandHouse, AWallIsOneSolidWithNoFaceOnItsLine) {
    Reopen(QStringLiteral("tools/projgen/houses/balcony_waist_walls.txt"), QStringLiteral("BALC01"));
    Build();
    struct Case {
        const char* what;
        double x, y;  // a point of the wall's line, plan units
        bool alongX;  // the wall runs along the plan's x
        double mm;    // over the ground
    };
    const Case cases[] = {
        {"the south 腰壁, 300 mm up", 1920, 2880, true, 3500 + 300},
        {"the south 腰壁, 850 mm up", 1920, 2880, true, 3500 + 850},
        {"the west 腰壁, 600 mm up", 0, 2400, false, 3500 + 600},
        {"floor 1's south wall", 1920, 2880, true, 1500},
        {"floor 2's north wall", 1920, 0, true, 5000},
        {"floor 2's east wall", 3840, 960, false, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int crossings = 0;
        for (double t = -200; t < 200; t += 4) {
            const double ax = c.alongX ? c.x : c.x + t, ay = c.alongX ? c.y + t : c.y;
            const double bx = c.alongX ? c.x : c.x + t + 4, by = c.alongX ? c.y + t + 4 : c.y;
            if (Hits(main, {{sx(ax), sy(c.mm), sz(ay)}, {sx(bx), sy(c.mm), sz(by)}})) ++crossings;
        }
        EXPECT_EQ(crossings, 2);
    }
    // Over the 腰壁's top, nothing.
    EXPECT_FALSE(Hits(main, {{sx(1920), sy(3500 + 1000), sz(2880 - 200)}, {sx(1920), sy(3500 + 1000), sz(2880 + 200)}}));
}
