#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

// The fixture house built whole (roof, floors, walls, fittings), exported
// and read back by outside readers.
struct HouseExport : cg3d_testing::SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        CgOptions[21] = 0;
        CgOptions[23] = 1;
        projgen::GenerateProject(SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")), pf.dataPath());
        CgPlanLoad(model, pf.dataPath(), QStringLiteral("FULL01"), pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    }
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // DXF units (cm) of a plan point and of a height in mm.
    double dx(double px) const { return (px / 100 - scene.PlanCentre.X) * model.ModuleSize / 96.0; }
    double dy(double py) const { return (-py / 100 - scene.PlanCentre.Z) * model.ModuleSize / 96.0; }
    // The faces whose centres lie in each plan box (x, y in plan units, z in mm):
    // "count zmin zmax ymin ymax xmin xmax" per box.
    std::vector<std::vector<double>> query(const std::vector<std::array<double, 6>>& boxes) {
        const QString dxf = pf.file(QStringLiteral("house.dxf"));
        QFile f(dxf);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
        f.close();
        QStringList args{SourceFile(QStringLiteral("cg3d/builders/tests/house_check.py")), dxf};
        for (const auto& b : boxes) {
            const double x0 = dx(b[0]), x1 = dx(b[1]), y0 = dy(b[3]), y1 = dy(b[2]);
            args << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(std::min(x0, x1))
                        .arg(std::max(x0, x1))
                        .arg(std::min(y0, y1))
                        .arg(std::max(y0, y1))
                        .arg(b[4] / 10)
                        .arg(b[5] / 10);
        }
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        std::vector<std::vector<double>> out;
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines.mid(1)) {
            std::vector<double> row;
            for (const QString& v : line.split(u' ', Qt::SkipEmptyParts)) row.push_back(v.toDouble());
            out.push_back(row);
        }
        return out;
    }
};

}  // namespace

TEST_F(HouseExport, WallTopsSillsLintelsAndLeavesReadBackFromTheDxf) {
    const std::vector<std::array<double, 6>> boxes = {
        {1300, 1580, -40, 40, 600, 3510},     // floor-1 wall under floor 2 (below its floor slab)
        {5180, 5380, 2300, 2500, 600, 6000},  // slanted floor-1 wall under the lean-to
        {4900, 5660, -40, 40, 510, 1390},     // the window's sill wall
        {4900, 5660, -40, 40, 2510, 4500},    // its lintel
        {4900, 5660, -40, 40, 1410, 2490},    // its leaf
    };
    auto r = query(boxes);
    ASSERT_EQ(r.size(), boxes.size());
    for (const auto& row : r) ASSERT_EQ(row.size(), 7u);
    // Under floor 2 the wall stops at the storey top (3500 mm), its cap 0.02 over it.
    EXPECT_NEAR(r[0][2], 350 + 0.02 * 1820 / 96, 0.01);
    EXPECT_NEAR(r[0][1], 50, 0.01);
    // Under the lean-to it follows the roof above the storey top.
    EXPECT_GT(r[1][2], 360);
    EXPECT_LT(r[1][2], 482);
    // Sill from the floor to 900 mm, lintel from the 2000 mm head upwards.
    EXPECT_NEAR(r[2][1], 50, 0.01);
    EXPECT_NEAR(r[2][2], 140, 0.01);
    EXPECT_NEAR(r[3][1], 250, 0.01);
    // The leaf fills the opening's height and is half the 105 mm wall thick.
    EXPECT_NEAR(r[4][1], 140, 0.01);
    EXPECT_NEAR(r[4][2], 250, 0.01);
    EXPECT_NEAR(r[4][4] - r[4][3], 5.25, 0.01);
    // With the eaves as the limit nothing of floor 1 rises above its storey top.
    CgOptions[15] = 0;
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    r = query({boxes[1], boxes[3]});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_LE(r[0][2], 350.4);
    EXPECT_LE(r[1][2], 350.4);
}

TEST_F(HouseExport, StlReadByAdmesh) {
    const QString stl = pf.file(QStringLiteral("house.stl"));
    const QByteArray text = StlText(scene.CombinedBuilder.get(), model.ModuleSize);
    QFile f(stl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    const int written = int(text.count("facet normal"));
    ASSERT_GT(written, 1000);
    QProcess a;
    a.start(QStringLiteral("admesh"), {stl});
    ASSERT_TRUE(a.waitForFinished(60000));
    const QString out = QString::fromUtf8(a.readAllStandardOutput());
    const QRegularExpression facets(QStringLiteral("Number of facets\\s*:\\s*(\\d+)"));
    const QRegularExpressionMatch mt = facets.match(out);
    ASSERT_TRUE(mt.hasMatch()) << out.toStdString();
    EXPECT_EQ(mt.captured(1).toInt(), written);
}

TEST_F(HouseExport, XFileReadByAssimp) {
    const QString path = pf.file(QStringLiteral("house.x"));
    scene.CombinedBuilder->Save(path, rm::XFormat::Text, 63);
    int triangles = 0;
    for (const auto& f : scene.CombinedBuilder->faces())
        if (f->GetVertexCount() >= 3) triangles += f->GetVertexCount() - 2;
    QProcess p;
    p.start(QStringLiteral("assimp"), {QStringLiteral("info"), path});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    const QRegularExpressionMatch mt = QRegularExpression(QStringLiteral("Faces:\\s*(\\d+)")).match(info);
    ASSERT_TRUE(mt.hasMatch()) << info.toStdString();
    EXPECT_EQ(mt.captured(1).toInt(), triangles);
}

namespace {

// A house of two storeys whose partitions each end on an outer wall in the
// middle of a window: on floor 1 a partition running north meets the south
// wall's window (its first end), on floor 2 one running east meets the east
// wall's window (its second end).
const char* const kPartitionAtWindow = R"(code WJ0001
place 0 0
module 1820
floors 2
foundation 500
eaves 3000 6000
area 1 26.5
area 2 26.5
floor 1
room 0 0 1920 3840 3
room 1920 0 3840 3840 3
wall 0 0 3840 0
plan 1440 0 2400 0 2 2002 1100 2000 0
wall 3840 0 3840 3840
wall 3840 3840 0 3840
wall 0 3840 0 0
wall 1920 0 1920 3840
floor 2
room 0 0 3840 1920 3
room 0 1920 3840 3840 3
wall 0 0 3840 0
wall 3840 0 3840 3840
plan 3840 1440 3840 2400 2 2002 1100 2000 0
wall 3840 3840 0 3840
wall 0 3840 0 0
wall 0 1920 3840 1920
)";

struct PartitionAtWindow : cg3d_testing::SceneFixture {};

}  // namespace

// A partition meeting an outer wall inside a window stops at the wall's
// inner face: nothing of it stands in the window's depth, in the 3-D DXF
// (read by ezdxf) or the STL file (read by admesh), while the partition still
// stands in the room and the wall beside the window stays closed.
TEST_F(PartitionAtWindow, StopsAtTheWallsFaceInTheExports) {
    CgOptions[21] = 0;
    CgOptions[23] = 1;
    const QString text = pf.file(QStringLiteral("house.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPartitionAtWindow);
    }
    projgen::GenerateProject(text, pf.dataPath());
    CgPlanLoad(model, pf.dataPath(), QStringLiteral("WJ0001"), pf.path());
    InstallHousePasses();
    InstallRoofPass({});
    ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
    const CgModel& m = model;
    const double k = m.ModuleSize / 96.0;
    const auto dx = [&](double px) { return (px / 100 - scene.PlanCentre.X) * k; };
    const auto dy = [&](double py) { return (-py / 100 - scene.PlanCentre.Z) * k; };
    // Half the wall's thickness in plan units; heights in DXF units (mm / 10).
    const double T = m.ProjectSettings[8] / 2.0 * 960 / m.ModuleSize;
    const double foundation = m.ProjectSettings[1];
    const double mid1 = (foundation + 1450) / 10, mid2 = (foundation + m.ProjectSettings[2] + 1450) / 10;
    // Each window: the point on the wall's line where the partition ends,
    // the wall's direction and the inward normal (plan units).
    struct Case {
        const char* name;
        double px, py, ax, ay, nx, ny, z;
    };
    const Case cases[] = {
        {"floor 1, south wall", 1920, 0, 1, 0, 0, 1, mid1},
        {"floor 2, east wall", 3840, 1920, 0, 1, -1, 0, mid2},
    };
    QStringList segs;
    // A segment along the wall at `off` from its line, `reach` either side of the point.
    const auto along = [&](const Case& c, double off, double reach) {
        const double x = c.px + c.nx * off, y = c.py + c.ny * off;
        segs << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(dx(x - c.ax * reach), 0, 'f', 4)
                    .arg(dy(y - c.ay * reach), 0, 'f', 4)
                    .arg(c.z, 0, 'f', 4)
                    .arg(dx(x + c.ax * reach), 0, 'f', 4)
                    .arg(dy(y + c.ay * reach), 0, 'f', 4)
                    .arg(c.z, 0, 'f', 4);
    };
    for (const Case& c : cases) {
        along(c, -0.85 * T, 1.5 * T);  // the window's outer half, before the leaves
        along(c, 0.85 * T, 1.5 * T);   // its inner half
        along(c, 4 * T, 1.5 * T);      // the room: across the partition
    }
    // Across the south wall beside floor 1's window: the wall is there.
    segs << QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(dx(720), 0, 'f', 4)
                .arg(dy(-2 * T), 0, 'f', 4)
                .arg(mid1, 0, 'f', 4)
                .arg(dx(720), 0, 'f', 4)
                .arg(dy(2 * T), 0, 'f', 4)
                .arg(mid1, 0, 'f', 4);
    const QString dxf = pf.file(QStringLiteral("house.dxf")), stl = pf.file(QStringLiteral("house.stl"));
    testing_support::WriteAll(dxf, Dxf3DText(scene.CombinedBuilder.get(), m.ModuleSize));
    testing_support::WriteAll(stl, StlText(scene.CombinedBuilder.get(), m.ModuleSize));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{SourceFile(QStringLiteral("cg3d/builders/tests/segment_hits.py")), dxf, stl} + segs);
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), segs.size());
    const auto hits = [&](int i, int file) { return lines[i].split(u' ')[2 * file + 1].toInt(); };
    for (int file = 0; file < 2; ++file) {
        SCOPED_TRACE(file == 0 ? "DXF" : "STL");
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(cases[c].name);
            EXPECT_EQ(hits(3 * c, file), 0) << "a face in the window's outer half";
            EXPECT_EQ(hits(3 * c + 1, file), 0) << "a face in the window's inner half";
            EXPECT_GE(hits(3 * c + 2, file), 2) << "the partition is missing in the room";
        }
        EXPECT_GE(hits(6, file), 2) << "the wall beside the window is missing";
    }
    Passes() = {};
}

namespace {

// A storey over the north-east of a 2880 x 2880 ground floor (plan units,
// 960 to a module of 1820 mm), and on the ground floor two lean-tos entered
// against it (eaves 3000 mm, 4 in 10 up, their high edges 3728 mm): one over
// the west strip 0..960 x 0..1920, one over the south strip 0..2880 x
// 1920..2880, whose high edge runs on past the storey's corner (960, 1920)
// over the west one. Turned a quarter `turns` times about the centre.
QByteArray LeanTosAtACorner(int turns) {
    const auto at = [&](int x, int y) {
        for (int i = 0; i < turns; ++i) std::tie(x, y) = std::pair{2880 - y, x};
        return std::pair{x, y};
    };
    QByteArray t = "code LTC001\nplace 0 0\nmodule 1820\nfloors 2\nfoundation 500\neaves 3000 6000\n"
                   "area 1 27.6\narea 2 12.3\n";
    const auto box = [&](int x1, int y1, int x2, int y2) {
        const auto [ax, ay] = at(x1, y1);
        const auto [bx, by] = at(x2, y2);
        return QByteArray::number(std::min(ax, bx)) + ' ' + QByteArray::number(std::min(ay, by)) + ' ' +
               QByteArray::number(std::max(ax, bx)) + ' ' + QByteArray::number(std::max(ay, by));
    };
    const auto point = [&](int x, int y) {
        const auto [ax, ay] = at(x, y);
        return QByteArray::number(ax) + ' ' + QByteArray::number(ay);
    };
    const auto walls = [&](int x1, int y1, int x2, int y2) {
        t += "wall " + point(x1, y1) + ' ' + point(x2, y1) + '\n';
        t += "wall " + point(x2, y1) + ' ' + point(x2, y2) + '\n';
        t += "wall " + point(x2, y2) + ' ' + point(x1, y2) + '\n';
        t += "wall " + point(x1, y2) + ' ' + point(x1, y1) + '\n';
    };
    t += "floor 1\nroom " + box(0, 0, 2880, 2880) + " 3\n";
    walls(0, 0, 2880, 2880);
    const auto line = [&](int x1, int y1, int z1, int x2, int y2, int z2, int kind) {
        t += "roof " + point(x1, y1) + ' ' + QByteArray::number(z1) + ' ' + point(x2, y2) + ' ' +
             QByteArray::number(z2) + ' ' + QByteArray::number(kind) + '\n';
    };
    t += "face 1 3000\n";
    line(0, 0, 3000, 0, 1920, 3000, 1);
    line(0, 1920, 3000, 960, 1920, 3728, 2);
    line(960, 1920, 3728, 960, 0, 3728, 3);
    line(960, 0, 3728, 0, 0, 3000, 2);
    t += "face 2 3000\n";
    line(0, 2880, 3000, 2880, 2880, 3000, 1);
    line(2880, 2880, 3000, 2880, 1920, 3728, 2);
    line(2880, 1920, 3728, 0, 1920, 3728, 3);
    line(0, 1920, 3728, 0, 2880, 3000, 2);
    t += "floor 2\nroom " + box(960, 0, 2880, 1920) + " 3\n";
    walls(960, 0, 2880, 1920);
    return t;
}

struct LeanTosAtCorner : cg3d_testing::SceneFixture {};

}  // namespace

// Where the south lean-to's high edge runs on past the storey's corner over
// the west lean-to, the roof turns the corner on a hip from (960, 1920) to
// (0, 2880): over the triangle west of it the west lean-to's slope is the
// roof (no open triangle between the high edge and the lower slope), the
// rest of the corner keeps the south slope, and the ground floor's west
// wall ends at the eaves along the whole corner instead of rising to the
// south lean-to's verge. Read back from the DXF (ezdxf) and the STL
// (admesh), the house turned to each of the four directions.
TEST_F(LeanTosAtCorner, TheRoofTurnsTheCornerOnAHip) {
    CgOptions[21] = 0;
    CgOptions[23] = 1;
    struct Probe {
        const char* what;
        int x, y;        // plan units, before turning
        double z0, z1;   // mm over the ground, as the roof's heights
        bool vertical;   // else across the west wall (x -60 .. 60)
        bool hit;
    };
    // The slopes' heights: west 3000 + 0.7583 (x); south 3728 - 0.7583 (y - 1920).
    const Probe probes[] = {
        {"over the hip's west triangle, the west slope (3182 mm at x 240)", 240, 2100, 3050, 3300, true, true},
        {"nothing there at the south slope's height (3592 mm)", 240, 2100, 3350, 4200, true, false},
        {"east of the hip the south slope stays (3137 mm at y 2700)", 720, 2700, 3050, 3300, true, true},
        {"the west lean-to north of the corner (3182 mm)", 240, 960, 3050, 3300, true, true},
        {"no west wall over the eaves under the hip's triangle", 0, 2400, 3300, 3300, false, false},
        {"the west wall under the eaves", 0, 2400, 2000, 2000, false, true},
    };
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(testing::Message() << "turned " << turns << " quarter(s)");
        scene = SceneModel{};
        model = CgModel{};
        const QString text = pf.file(QStringLiteral("house.txt"));
        testing_support::WriteAll(text, LeanTosAtACorner(turns));
        projgen::GenerateProject(text, pf.dataPath());
        CgPlanLoad(model, pf.dataPath(), QStringLiteral("LTC001"), pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
        const double k = model.ModuleSize / 96.0;
        const auto turned = [&](double x, double y) {
            for (int i = 0; i < turns; ++i) std::tie(x, y) = std::pair{2880 - y, x};
            return std::pair{(x / 100 - scene.PlanCentre.X) * k, (-y / 100 - scene.PlanCentre.Z) * k};
        };
        QStringList segs;
        for (const Probe& p : probes) {
            const auto [ax, ay] = turned(p.vertical ? p.x : p.x - 60, p.y);
            const auto [bx, by] = turned(p.vertical ? p.x : p.x + 60, p.y);
            segs << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(ax, 0, 'f', 4)
                        .arg(ay, 0, 'f', 4)
                        .arg(p.z0 / 10, 0, 'f', 4)
                        .arg(bx, 0, 'f', 4)
                        .arg(by, 0, 'f', 4)
                        .arg(p.z1 / 10, 0, 'f', 4);
        }
        const QString dxf = pf.file(QStringLiteral("house.dxf")), stl = pf.file(QStringLiteral("house.stl"));
        testing_support::WriteAll(dxf, Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
        testing_support::WriteAll(stl, StlText(scene.CombinedBuilder.get(), model.ModuleSize));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{SourceFile(QStringLiteral("cg3d/builders/tests/segment_hits.py")), dxf, stl} + segs);
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), segs.size());
        for (int file = 0; file < 2; ++file)
            for (size_t i = 0; i < std::size(probes); ++i)
                EXPECT_EQ(lines[int(i)].split(u' ')[2 * file + 1].toInt() > 0, probes[i].hit)
                    << (file == 0 ? "DXF: " : "STL: ") << probes[i].what;
        Passes() = {};
    }
}

namespace {

// A 2880 x 2880 ground floor (plan units, 960 to a module of 1820 mm, its
// storey top 3500 mm over the ground) under a storey and a ベランダ of that
// storey (no walls of its own), and on the ground floor a lean-to beside
// the ベランダ: its eave 3000 mm, its high edge 3728 mm, above the storey top.
// The west wall runs under the ベランダ, then under the lean-to. `high`: the
// ベランダ over the west strip 0..960 x 0..1920, the storey over 960..2880 x
// 0..1920, the lean-to over the south strip 0..2880 x 1920..2880 rising to
// the ベランダ's edge (the wall under its verge, higher than the storey top
// at the edge); else the ベランダ over the north strip 0..2880 x 0..960, the
// storey over 960..2880 x 960..2880, the lean-to over the west strip 0..960 x
// 960..2880, its eave along the west wall (lower than the storey top at the
// edge). `window`: the west wall drawn in three, a window in it up to the
// ベランダ's edge (from 1440 with `high`, else from 480). Turned a quarter
// `turns` times.
QByteArray VerandaBesideALeanTo(int turns, bool high, bool window) {
    const auto at = [&](int x, int y) {
        for (int i = 0; i < turns; ++i) std::tie(x, y) = std::pair{2880 - y, x};
        return std::pair{x, y};
    };
    QByteArray t = "code VLT001\nplace 0 0\nmodule 1820\nfloors 2\nfoundation 500\neaves 3000 6000\n"
                   "area 1 27.6\narea 2 12.3\n";
    const auto point = [&](int x, int y) {
        const auto [ax, ay] = at(x, y);
        return QByteArray::number(ax) + ' ' + QByteArray::number(ay);
    };
    const auto box = [&](int x1, int y1, int x2, int y2) {
        const auto [ax, ay] = at(x1, y1);
        const auto [bx, by] = at(x2, y2);
        return QByteArray::number(std::min(ax, bx)) + ' ' + QByteArray::number(std::min(ay, by)) + ' ' +
               QByteArray::number(std::max(ax, bx)) + ' ' + QByteArray::number(std::max(ay, by));
    };
    const auto walls = [&](int x1, int y1, int x2, int y2) {
        t += "wall " + point(x1, y1) + ' ' + point(x2, y1) + '\n';
        t += "wall " + point(x2, y1) + ' ' + point(x2, y2) + '\n';
        t += "wall " + point(x2, y2) + ' ' + point(x1, y2) + '\n';
        t += "wall " + point(x1, y2) + ' ' + point(x1, y1) + '\n';
    };
    const auto line = [&](int x1, int y1, int z1, int x2, int y2, int z2, int kind) {
        t += "roof " + point(x1, y1) + ' ' + QByteArray::number(z1) + ' ' + point(x2, y2) + ' ' +
             QByteArray::number(z2) + ' ' + QByteArray::number(kind) + '\n';
    };
    t += "floor 1\nroom " + box(0, 0, 2880, 2880) + " 3\n";
    if (window) {
        t += "wall " + point(0, 0) + ' ' + point(2880, 0) + '\n';
        t += "wall " + point(2880, 0) + ' ' + point(2880, 2880) + '\n';
        t += "wall " + point(2880, 2880) + ' ' + point(0, 2880) + '\n';
        const int from = high ? 1440 : 480, to = high ? 1920 : 960;
        t += "wall " + point(0, 0) + ' ' + point(0, from) + '\n';
        t += "plan " + point(0, from) + ' ' + point(0, to) + " 2 2002 1100 2000 0\n";
        t += "wall " + point(0, to) + ' ' + point(0, 2880) + '\n';
    } else {
        walls(0, 0, 2880, 2880);
    }
    t += "face 1 3000\n";
    if (high) {
        line(0, 2880, 3000, 2880, 2880, 3000, 1);
        line(2880, 2880, 3000, 2880, 1920, 3728, 2);
        line(2880, 1920, 3728, 0, 1920, 3728, 3);
        line(0, 1920, 3728, 0, 2880, 3000, 2);
        t += "floor 2\nroom " + box(960, 0, 2880, 1920) + " 3\nroom " + box(0, 0, 960, 1920) + " 18\n";
        walls(960, 0, 2880, 1920);
    } else {
        line(0, 960, 3000, 0, 2880, 3000, 1);
        line(0, 2880, 3000, 960, 2880, 3728, 2);
        line(960, 2880, 3728, 960, 960, 3728, 3);
        line(960, 960, 3728, 0, 960, 3000, 2);
        t += "floor 2\nroom " + box(960, 960, 2880, 2880) + " 3\nroom " + box(0, 0, 2880, 960) + " 18\n";
        walls(960, 960, 2880, 2880);
    }
    return t;
}

struct VerandaBesideLeanTo : cg3d_testing::SceneFixture {};

}  // namespace

// The west wall under the ベランダ carries its floor up to the storey top;
// past the ベランダ's edge it stands under the lean-to. Of the two pieces
// meeting at the edge the higher ends there rather than standing its half
// wall past it: the piece up to the storey top through the lean-to's eave
// (half a wall 500 mm above the eave), the piece up to the lean-to's verge
// over the ベランダ's floor, there or over a window under the ベランダ; a
// window's lintel under the ベランダ up to its floor, through the eave. Read
// back from the DXF (ezdxf) and the STL (admesh), each house turned to each
// direction.
TEST_F(VerandaBesideLeanTo, TheHigherPieceStopsAtTheVerandasEdge) {
    CgOptions[21] = 0;
    CgOptions[23] = 1;
    struct Probe {
        const char* what;
        int house;  // 0 the eave along the wall, 1 rising to the edge, 2 so with a window, 3 0 with one
        int y;      // plan units along the west wall (x 0), before turning
        double z;   // mm over the ground: a line across the wall (x -60 .. 60)
        bool hit;
    };
    const Probe probes[] = {
        {"no wall over the eave just past the ベランダ's edge", 0, 975, 3300, false},
        {"the wall under the ベランダ up to its floor", 0, 480, 3400, true},
        {"the wall under the ベランダ at its edge", 0, 950, 3400, true},
        {"the wall closed under the eave at the ベランダ's edge", 0, 965, 2900, true},
        {"the wall under the lean-to's eave", 0, 1500, 2000, true},
        {"no wall over the ベランダ's floor just short of its edge", 1, 1905, 3650, false},
        {"the wall under the ベランダ up to its floor at its edge", 1, 1910, 3400, true},
        {"the wall under the lean-to's verge at the ベランダ's edge", 1, 1935, 3650, true},
        {"the wall under the verge lower down", 1, 2600, 3000, true},
        {"no wall over the ベランダ's floor over the window's end", 2, 1905, 3650, false},
        {"the lintel under the ベランダ up to its floor", 2, 1700, 3400, true},
        {"the wall under the verge beside the window", 2, 1935, 3650, true},
        {"no lintel over the eave just past the ベランダ's edge", 3, 975, 3300, false},
        {"the lintel under the ベランダ up to its floor at its edge", 3, 950, 3400, true},
        {"the wall closed under the eave beside the window", 3, 965, 2900, true},
    };
    for (const int house : {0, 1, 2, 3})
        for (int turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE(testing::Message() << (house == 0 ? "the lean-to's eave along the wall"
                                                : house == 1 ? "the lean-to rising to the edge"
                                                : house == 2 ? "the lean-to rising to the edge over a window"
                                                             : "the lean-to's eave along the wall beside a window")
                                            << ", turned " << turns << " quarter(s)");
            scene = SceneModel{};
            model = CgModel{};
            const QString text = pf.file(QStringLiteral("house.txt"));
            testing_support::WriteAll(text, VerandaBesideALeanTo(turns, house == 1 || house == 2, house >= 2));
            projgen::GenerateProject(text, pf.dataPath());
            CgPlanLoad(model, pf.dataPath(), QStringLiteral("VLT001"), pf.path());
            InstallHousePasses();
            InstallRoofPass({});
            ASSERT_TRUE(CGbild(scene, &view, model, nullptr, {}));
            const double k = model.ModuleSize / 96.0;
            const auto turned = [&](double x, double y) {
                for (int i = 0; i < turns; ++i) std::tie(x, y) = std::pair{2880 - y, x};
                return std::pair{(x / 100 - scene.PlanCentre.X) * k, (-y / 100 - scene.PlanCentre.Z) * k};
            };
            QStringList segs;
            std::vector<const Probe*> asked;
            for (const Probe& p : probes) {
                if (p.house != house) continue;
                asked.push_back(&p);
                const auto [ax, ay] = turned(-60, p.y);
                const auto [bx, by] = turned(60, p.y);
                segs << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(ax, 0, 'f', 4)
                            .arg(ay, 0, 'f', 4)
                            .arg(p.z / 10, 0, 'f', 4)
                            .arg(bx, 0, 'f', 4)
                            .arg(by, 0, 'f', 4)
                            .arg(p.z / 10, 0, 'f', 4);
            }
            const QString dxf = pf.file(QStringLiteral("house.dxf")), stl = pf.file(QStringLiteral("house.stl"));
            testing_support::WriteAll(dxf, Dxf3DText(scene.CombinedBuilder.get(), model.ModuleSize));
            testing_support::WriteAll(stl, StlText(scene.CombinedBuilder.get(), model.ModuleSize));
            QProcess p;
            p.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{SourceFile(QStringLiteral("cg3d/builders/tests/segment_hits.py")), dxf, stl} + segs);
            ASSERT_TRUE(p.waitForFinished(120000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
            const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), segs.size());
            for (int file = 0; file < 2; ++file)
                for (size_t i = 0; i < asked.size(); ++i)
                    EXPECT_EQ(lines[int(i)].split(u' ')[2 * file + 1].toInt() > 0, asked[i]->hit)
                        << (file == 0 ? "DXF: " : "STL: ") << asked[i]->what;
            Passes() = {};
        }
}
