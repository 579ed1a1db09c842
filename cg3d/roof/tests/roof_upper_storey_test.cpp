// A lower roof under the storey above, as a user enters it: one roof dragged
// over the whole lower storey, the storey above then entered on part of it.
// Nothing of the lower roof is built inside the rooms above (faces, both
// skins, band, ridge and hip caps, soffits): it stops at their walls. The
// 3-D DXF export is read back by python3-ezdxf (roof_under_rooms.py).
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

using Point = std::array<int, 2>;
using Turn = std::function<Point(Point)>;

struct Judged {
    int inside = -1;
    double area = -1, level = -1;
    QString errors;
};

struct RoofUpper : cg3d_testing::SceneFixture {
    rm::MeshBuilderPtr roof;
    bool soffitsAlone = false;  // no ridge caps (their tops are level too)

    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // Builds the loaded house (caps and soffits as given) and judges its
    // roof builder's export against the rooms of floor `above`: faces with a
    // point inside them between `low` and `high` mm, the area of the faces
    // no higher than `areaTop` mm; the level faces at `level` mm (at any
    // height where it is NaN).
    Judged Build(const QString& code, bool capsAndSoffits, int above, double low, double high, double areaTop,
                 double level = -1) {
        scene = SceneModel{};
        CgOptions[21] = 0;  // no ground
        CgOptions[23] = 1;  // colours only
        CgOptions[26] = capsAndSoffits && !soffitsAlone ? 1 : 0;
        CgOptions[28] = capsAndSoffits ? 1 : 0;
        model = CgModel{};
        CgPlanLoad(model, pf.dataPath(), code, pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        const auto walls = Passes().wallsAndFittings;
        Passes().wallsAndFittings = [this, walls](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
            roof = w.Roof;
            walls(s, w, m, floor, index);
        };
        Judged j;
        if (!CGbild(scene, &view, model, nullptr, {}) || !roof) return j;
        QByteArray rooms;
        for (int r = 1; r < model.roomNext[size_t(above)]; ++r) {
            const auto& t = model.RoomTable;
            const int x1 = t(1, above, r), y1 = t(2, above, r), x2 = t(3, above, r), y2 = t(4, above, r);
            const int type = std::abs(int(t(5, above, r)));
            if (type == 0 || type > 100 || type == 6 || type == 19) continue;
            rooms += QByteArray::number(x1) + ' ' + QByteArray::number(y1) + ' ' + QByteArray::number(x2) + ' ' +
                     QByteArray::number(y1) + ' ' + QByteArray::number(x2) + ' ' + QByteArray::number(y2) + ' ' +
                     QByteArray::number(x1) + ' ' + QByteArray::number(y2) + '\n';
        }
        const QString dxf = pf.file(QStringLiteral("roof.dxf")), roomsFile = pf.file(QStringLiteral("rooms.txt"));
        testing_support::WriteAll(dxf, Dxf3DText(roof.get(), model.ModuleSize));
        testing_support::WriteAll(roomsFile, rooms);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {SourceFile(QStringLiteral("cg3d/roof/tests/roof_under_rooms.py")), dxf,
                 QString::number(double(scene.PlanCentre.X), 'g', 9),
                 QString::number(double(scene.PlanCentre.Z), 'g', 9),
                 QString::number(model.ModuleSize), roomsFile, QString::number(low), QString::number(high),
                 QString::number(areaTop), std::isnan(level) ? QStringLiteral("any") : QString::number(level)});
        p.waitForFinished(60000);
        j.errors = QString::fromUtf8(p.readAllStandardError());
        if (p.exitCode() != 0) return j;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (l.startsWith(QLatin1String("inside "))) j.inside = l.mid(7).toInt();
            if (l.startsWith(QLatin1String("area "))) j.area = l.mid(5).toDouble();
            if (l.startsWith(QLatin1String("level "))) j.level = l.mid(6).toDouble();
        }
        return j;
    }
};

// A house of three storeys on a 4 x 3 module box (plan units, 960 to a
// module): floors 1 and 2 the whole box, floor 3 its west half; the floor-2
// hip dragged over the whole eaves box (eaves 480 out, pitch 4/10: eaves
// code 2985, ridge 768 codes higher), a gable over floor 3. Every point
// turned by `turn`.
QByteArray ThreeStoreyHouse(const Turn& turn) {
    QByteArray t = "code UPPER3\nmodule 1820\nfloors 3\nfoundation 500\neaves 3000 6000 9000\n";
    const auto num = [](int v) { return QByteArray::number(v); };
    const auto pt = [&](int x, int y) {
        const Point p = turn({x, y});
        return num(p[0]) + ' ' + num(p[1]);
    };
    const auto box = [&](int x1, int y1, int x2, int y2, int type) {
        const Point a = turn({x1, y1}), b = turn({x2, y2});
        t += "room " + num(std::min(a[0], b[0])) + ' ' + num(std::min(a[1], b[1])) + ' ' + num(std::max(a[0], b[0])) +
             ' ' + num(std::max(a[1], b[1])) + ' ' + num(type) + '\n';
        t += "wall " + pt(x1, y1) + ' ' + pt(x2, y1) + "\nwall " + pt(x2, y1) + ' ' + pt(x2, y2) + "\nwall " +
             pt(x2, y2) + ' ' + pt(x1, y2) + "\nwall " + pt(x1, y2) + ' ' + pt(x1, y1) + '\n';
    };
    // Heights as stored codes read back: (6150 - code) x 1820 / 960 mm.
    const auto mm = [&](int code) { return num(int(std::lround((6150 - code) * 1820 / 960.0))); };
    const auto line = [&](int x1, int y1, int c1, int x2, int y2, int c2, int kind, int depth = 0) {
        t += "roof " + pt(x1, y1) + ' ' + mm(c1) + ' ' + pt(x2, y2) + ' ' + mm(c2) + ' ' + num(kind);
        if (depth) t += ' ' + num(depth);
        t += '\n';
    };
    t += "\nfloor 1\n";
    box(0, 0, 3840, 2880, 3);
    t += "\nfloor 2\n";
    box(0, 0, 3840, 2880, 3);
    const int e = 2985, r = e - 768;
    // South and north trapezoids, west and east triangles.
    line(-480, -480, e, 4320, -480, e, 1, 910), line(4320, -480, e, 2400, 1440, r, 4);
    line(2400, 1440, r, 1440, 1440, r, 3), line(1440, 1440, r, -480, -480, e, 4);
    line(4320, 3360, e, -480, 3360, e, 1, 910), line(-480, 3360, e, 1440, 1440, r, 4);
    line(1440, 1440, r, 2400, 1440, r, 3), line(2400, 1440, r, 4320, 3360, e, 4);
    line(-480, 3360, e, -480, -480, e, 1, 910), line(-480, -480, e, 1440, 1440, r, 4), line(1440, 1440, r, -480, 3360, e, 4);
    line(4320, -480, e, 4320, 3360, e, 1, 910), line(4320, 3360, e, 2400, 1440, r, 4), line(2400, 1440, r, 4320, -480, e, 4);
    t += "\nfloor 3\n";
    box(0, 0, 1920, 2880, 3);
    const int e3 = 1400, r3 = e3 - 768;
    line(-480, -480, e3, 2400, -480, e3, 1, 910), line(2400, -480, e3, 2400, 1440, r3, 2),
        line(2400, 1440, r3, -480, 1440, r3, 3), line(-480, 1440, r3, -480, -480, e3, 2);
    line(-480, 1440, r3, 2400, 1440, r3, 3), line(2400, 1440, r3, 2400, 3360, e3, 2),
        line(2400, 3360, e3, -480, 3360, e3, 1, 910), line(-480, 3360, e3, -480, 1440, r3, 2);
    return t;
}

// A two-storey 4 x 3 module box, both floors the whole box, the floor-2
// gable's eaves `out` plan units outside the walls along x, its verges over
// the walls' ends, eaves depth 910 mm (480 units) stored: the soffit is built
// inward from the eaves only as far as the walls, none inside the rooms.
QByteArray SoffitHouse(const Turn& turn, int out) {
    QByteArray t = "code SOFFIT\nmodule 1820\nfloors 2\nfoundation 500\neaves 3000 6000\n";
    const auto num = [](int v) { return QByteArray::number(v); };
    const auto pt = [&](int x, int y) {
        const Point p = turn({x, y});
        return num(p[0]) + ' ' + num(p[1]);
    };
    const auto box = [&](int x1, int y1, int x2, int y2) {
        const Point a = turn({x1, y1}), b = turn({x2, y2});
        t += "room " + num(std::min(a[0], b[0])) + ' ' + num(std::min(a[1], b[1])) + ' ' + num(std::max(a[0], b[0])) +
             ' ' + num(std::max(a[1], b[1])) + " 3\n";
        t += "wall " + pt(x1, y1) + ' ' + pt(x2, y1) + "\nwall " + pt(x2, y1) + ' ' + pt(x2, y2) + "\nwall " +
             pt(x2, y2) + ' ' + pt(x1, y2) + "\nwall " + pt(x1, y2) + ' ' + pt(x1, y1) + '\n';
    };
    const auto mm = [&](int code) { return num(int(std::lround((6150 - code) * 1820 / 960.0))); };
    const auto line = [&](int x1, int y1, int c1, int x2, int y2, int c2, int kind, int depth = 0) {
        t += "roof " + pt(x1, y1) + ' ' + mm(c1) + ' ' + pt(x2, y2) + ' ' + mm(c2) + ' ' + num(kind);
        if (depth) t += ' ' + num(depth);
        t += '\n';
    };
    t += "\nfloor 1\n";
    box(0, 0, 3840, 2880);
    t += "\nfloor 2\n";
    box(0, 0, 3840, 2880);
    const int e = 2985, r = e - (1440 + out) * 4 / 10, y0 = -out, y1 = 2880 + out;
    line(0, y0, e, 3840, y0, e, 1, 910), line(3840, y0, e, 3840, 1440, r, 2), line(3840, 1440, r, 0, 1440, r, 3),
        line(0, 1440, r, 0, y0, e, 2);
    line(0, 1440, r, 3840, 1440, r, 3), line(3840, 1440, r, 3840, y1, e, 2), line(3840, y1, e, 0, y1, e, 1, 910),
        line(0, y1, e, 0, 1440, r, 2);
    return t;
}

}  // namespace

// The hand-entered L-shaped house as stored: its floor-1 hip (eaves box
// x -1840..2960, y 870..3750, pitch 4/10 all round) and gable (x -1840..1040,
// y 3750..6630) reach under floor 2, whose rooms are (-1840, 870)-(80, 2310)
// and (-1840, 2790)-(80, 3750); the strip between them holds no room of
// floor 2 but floor 1's stair (階段), whose stairwell rises into it. By
// hand, the floor-1 roof is (9.10 x 5.46 + 5.46 x 5.46) m² x sqrt(1.16) =
// 85.62 m²; less floor 2's box, 3.64 x 5.46 m² x sqrt(1.16) = 21.40 m²:
// 64.22 m².
TEST_F(RoofUpper, NothingOfTheLowerRoofInsideTheRoomsAbove_LShapedHouse) {
    const QString from = SourceFile(QStringLiteral("design/shell/tests/fixtures/l_shaped_house"));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, pf.dataPath() + name));
    // Floor 2's floor at 3500 mm; its own roof from its eaves at 6137 mm up.
    const Judged dressed = Build(QStringLiteral("HOUSE2"), true, 2, 0, 3500 + 1500, 5000);
    EXPECT_EQ(dressed.inside, 0) << dressed.errors.left(2000).toStdString();
    const Judged bare = Build(QStringLiteral("HOUSE2"), false, 2, 0, 3500 + 1500, 5000);
    EXPECT_EQ(bare.inside, 0);
    const double hand = (9.1 * 5.46 + 5.46 * 5.46 - 3.64 * 5.46) * std::sqrt(1.16);
    EXPECT_NEAR(bare.area, hand, 0.05);
}

// The three-storey house turned every way and mirrored: nothing of the
// floor-2 hip inside floor 3's room (floor 3's floor at 6500 mm), and the
// hip's area by hand: (9.10 x 7.28 - 3.64 x 5.46) m² x sqrt(1.16) = 49.95 m².
TEST_F(RoofUpper, NothingOfTheLowerRoofInsideTheRoomsAbove_ThreeStoreysEveryWay) {
    const struct Case {
        const char* what;
        Turn turn;
    } cases[] = {
        {"as drawn", [](Point p) { return p; }},
        {"turned 90", [](Point p) { return Point{2880 - p[1], p[0]}; }},
        {"turned 180", [](Point p) { return Point{3840 - p[0], 2880 - p[1]}; }},
        {"turned 270", [](Point p) { return Point{p[1], 3840 - p[0]}; }},
        {"mirrored", [](Point p) { return Point{3840 - p[0], p[1]}; }},
        {"mirrored and turned 90", [](Point p) { return Point{p[1], p[0]}; }},
    };
    const double hand = (9.1 * 7.28 - 3.64 * 5.46) * std::sqrt(1.16);
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("upper3.txt"));
        testing_support::WriteAll(file, ThreeStoreyHouse(c.turn));
        projgen::GenerateProject(file, pf.dataPath());
        const Judged dressed = Build(QStringLiteral("UPPER3"), true, 3, 0, 6500 + 1500, 8000);
        EXPECT_EQ(dressed.inside, 0) << c.what << dressed.errors.left(2000).toStdString();
        const Judged bare = Build(QStringLiteral("UPPER3"), false, 3, 0, 6500 + 1500, 8000);
        EXPECT_EQ(bare.inside, 0) << c.what;
        EXPECT_NEAR(bare.area, hand, 0.05) << c.what;
    }
}

// The floor-2 gable's soffits of the two-storey box, turned and mirrored:
// with the eaves over the walls none is built (the walls stand under the
// eaves line); with the eaves 240 units out, each is 240 units deep, not the
// stored 480: 2 x 7.28 x 0.455 m² = 6.62 m² by hand. Nothing of them lies
// inside the floor-2 room at the eaves height (6000 mm).
TEST_F(RoofUpper, SoffitsStopAtTheWalls) {
    const struct Case {
        const char* what;
        Turn turn;
    } turns[] = {
        {"as drawn", [](Point p) { return p; }},
        {"turned 90", [](Point p) { return Point{2880 - p[1], p[0]}; }},
        {"mirrored", [](Point p) { return Point{p[0], 2880 - p[1]}; }},
    };
    const double eaves = std::lround((6150 - 2985) * 1820 / 960.0 * 10) / 10.0;
    for (const Case& c : turns)
        for (const int out : {0, 240}) {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("soffit.txt"));
            testing_support::WriteAll(file, SoffitHouse(c.turn, out));
            projgen::GenerateProject(file, pf.dataPath());
            const Judged j = Build(QStringLiteral("SOFFIT"), true, 2, eaves - 1, eaves + 1, 0, eaves);
            EXPECT_EQ(j.inside, 0) << c.what << ' ' << out << j.errors.left(1500).toStdString();
            const double hand = out == 0 ? 0 : 2 * (3840 * 1820 / 960.0 / 1000) * (240 * 1820 / 960.0 / 1000);
            EXPECT_NEAR(j.level, hand, 0.02) << c.what << ' ' << out;
        }
}


namespace {

// A house description with every point of its rooms, walls and roof lines
// turned by `turn` (a box room kept as its lower and upper corner).
QByteArray Turned(const QByteArray& text, const Turn& turn) {
    QByteArray out;
    for (const QByteArray& line : text.split('\n')) {
        QList<QByteArray> w = line.split(' ');
        const auto at = [&](int i) {
            const Point p = turn({w[i].toInt(), w[i + 1].toInt()});
            w[i] = QByteArray::number(p[0]), w[i + 1] = QByteArray::number(p[1]);
        };
        if (w[0] == "wall" && w.size() >= 5) at(1), at(3);
        if (w[0] == "roof" && w.size() >= 7) at(1), at(4);
        if (w[0] == "room" && w.size() >= 9) at(1), at(3), at(6);
        if (w[0] == "room" && w.size() == 6) {
            at(1), at(3);
            const int x1 = w[1].toInt(), y1 = w[2].toInt(), x2 = w[3].toInt(), y2 = w[4].toInt();
            w[1] = QByteArray::number(std::min(x1, x2)), w[2] = QByteArray::number(std::min(y1, y2));
            w[3] = QByteArray::number(std::max(x1, x2)), w[4] = QByteArray::number(std::max(y1, y2));
        }
        out += w.join(' ') + '\n';
    }
    return out;
}

}  // namespace

// The soffit is the roof in plan outside the walls, as the take-off counts
// it: the gable over the eaves outline of the house cut by an oblique wall
// gets its boards under the verges and over the whole triangle outside the
// oblique wall, 34.78 m² by hand (the eaves strips alone would be 19.87
// m²), level at the eaves height, turned and mirrored.
TEST_F(RoofUpper, SoffitsCoverTheRoofOutsideTheWalls) {
    const struct Case {
        const char* what;
        Turn turn;
    } turns[] = {
        {"as drawn", [](Point p) { return p; }},
        {"turned 90", [](Point p) { return Point{3840 - p[1], p[0]}; }},
        {"mirrored", [](Point p) { return Point{4800 - p[0], p[1]}; }},
    };
    const QByteArray house =
        testing_support::ReadAll(SourceFile(QStringLiteral("tools/projgen/houses/oblique_soffit.txt")));
    const double eaves = std::lround((6150 - 4568) * 1820 / 960.0 * 10) / 10.0;
    const double hand = 9676800 * std::pow(1820 / 960.0, 2) / 1e6;
    for (const Case& c : turns) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("oblique.txt"));
        testing_support::WriteAll(file, Turned(house, c.turn));
        projgen::GenerateProject(file, pf.dataPath());
        const Judged j = Build(QStringLiteral("OBLQ01"), true, 2, eaves - 1, eaves + 1, 0, eaves);
        EXPECT_NEAR(j.level, hand, 0.02) << c.what << j.errors.left(1500).toStdString();
    }
}

// The hand-entered houses boarded as the take-off counts them: the wing
// house's floor-2 hip 910 mm beyond its walls all round and the wing's
// gable outside its room, 40.58 m² (the take-off lists 40.57, its figure
// cut to the hundredth); the L-shaped house, its roofs dragged over the
// wall boxes, none.
TEST_F(RoofUpper, HandEnteredHousesBoardedAsCounted) {
    soffitsAlone = true;
    ASSERT_TRUE(testing_support::CopyWingHouse(pf.dataPath()));
    const Judged wing = Build(QStringLiteral("HOUSE4"), true, 5, 0, 0, 0, std::nan(""));
    EXPECT_NEAR(wing.level, 40.5769, 0.02) << wing.errors.left(1500).toStdString();
    ASSERT_TRUE(testing_support::CopyLShapedHouse(pf.dataPath()));
    const Judged l = Build(QStringLiteral("HOUSE2"), true, 5, 0, 0, 0, std::nan(""));
    EXPECT_NEAR(l.level, 0, 0.02) << l.errors.left(1500).toStdString();
}

// Roofs of one floor entered over each other boarded as the take-off counts
// them, each stretch of overhang once, under the roof as it stands (ezdxf
// sums the level faces, so a board laid twice counts twice): the
// hip-gable roof over a lower wing's hip, 9907200 units² = 35.6083 m² (the
// wing's strip under the main roof boarded again, 37.6786); the courtyard
// house's three hips overlapping in the north corners, 15667200 units² =
// 56.3108 m² (the corners twice, 61.2795). Worked by hand beside the
// take-off's SoffitApron.RoofsEnteredOverEachOtherHaveOneSoffit.
TEST_F(RoofUpper, RoofsEnteredOverEachOtherAreBoardedOnce) {
    soffitsAlone = true;
    const struct {
        const char* file;
        const char* code;
        double soffit;
    } cases[] = {
        {"structure/roof_framing/roof_data/tests/fixtures/hip_gable_over_wing.txt", "HGWING", 35.6083},
        {"structure/roof_framing/roof_data/tests/fixtures/courtyard_hips.txt", "COURT1", 56.3108},
    };
    for (const auto& c : cases) {
        projgen::GenerateProject(SourceFile(QString::fromLatin1(c.file)), pf.dataPath());
        const Judged j = Build(QString::fromLatin1(c.code), true, 5, 0, 0, 0, std::nan(""));
        EXPECT_NEAR(j.level, c.soffit, 0.02) << c.file << ' ' << j.errors.left(1500).toStdString();
    }
}
