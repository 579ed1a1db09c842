// The frame of the roof data generation: the roof plan and "KSIZE.K" read,
// the floor levels, the roof-face polygons and planes, the roof lines from
// the faces, and the framing from the rooms.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/roof_framing/roof_data/tests/roof_data_test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace structure;
using namespace structure::roof_data;
using roof_test::Line;

namespace {

class RoofDataStages : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        AllocateTable(StructTable::RoofFraming);
        ModuleSize = 1820;
        run.module = 1820;
        run.settings[1] = 500;
        run.settings[2] = 3000;
        run.settings[3] = 6000;
        run.settings[9] = 2;
    }
    base::RecordFile File(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile::remove(path);
        if (!bytes.isNull()) testing_support::WriteAll(path, bytes);
        return base::RecordFile(path);
    }
    QStringList Vertices(int face) const {
        QStringList out;
        for (int v = 1; v <= run.faceVertexCount(face); ++v) {
            QStringList w;
            for (int f = 1; f <= 6; ++f) w << QString::number(run.facePolygon(f, face, v));
            out << w.join(' ');
        }
        return out;
    }
    QStringList RowTexts() const {
        QStringList out;
        for (int r = 1; r <= run.rowLast; ++r) {
            QStringList w;
            for (int f = 1; f <= 9; ++f) w << QString::number(run.rows(f, r));
            out << w.join(' ');
        }
        return out;
    }
    QStringList Members(int floor) const {
        QStringList out;
        for (int i = 1; i < RoofFramingCount(floor); ++i) {
            QStringList w;
            for (int f = 1; f <= 5; ++f) w << QString::number(RoofFramingTable(floor, f, i));
            out << w.join(' ');
        }
        return out;
    }
    QTemporaryDir dir;
    RoofDataRun run;
};

}  // namespace

TEST_F(RoofDataStages, FloorLevelsAndPlanFloorCount) {
    roof_test::AddElement(1, {0, 0, 960, 0, 1});
    roof_test::AddElement(3, {0, 0, 960, 0, 1});  // floor 2 empty: floor 3 not counted
    FloorLevels(run);
    EXPECT_EQ(run.planFloorCount, 1);
    EXPECT_EQ(run.levelOffset, 712);
    EXPECT_EQ(run.floorLevel[1], 5174);
    EXPECT_EQ(run.floorLevel[2], 3592);
    EXPECT_EQ(run.floorLevel[3], 0);
}

// The roof plan and "KSIZE.K" as read by the frame.
class RoofPlanFiles : public RoofDataStages {};

TEST_F(RoofPlanFiles, LinesByPositionAndNothingMade) {
    std::vector<Line> lines;
    for (int i = 0; i < 20; ++i) lines.push_back({i, 0, 5000, i + 1, 0, 5000, 1, 1});
    lines[3].kind = 0, lines[3].face = 0;  // an empty position keeps the slots after it
    struct Case {
        const char* name;
        int lastRecord, faceNext;
        int lineNext, faceNextRead, slot16x;
    } cases[] = {
        {"both records", 3, 4, 20, 4, 15},
        {"last record 2 reads one record", 2, 4, 14, 4, 0},
        {"last record 1 still reads record 2", 1, 0, 14, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoofDataRun r;
        ReadRoofPlan(r, File("A.M2", roof_test::RoofPlanFile(lines, c.faceNext, c.lastRecord)));
        EXPECT_EQ(r.roofLineNext, c.lineNext);
        EXPECT_EQ(r.faceNext, c.faceNextRead);
        EXPECT_EQ(r.roofLines(1, 16), c.slot16x);
        EXPECT_EQ(r.roofLines(7, 4), 0);
        EXPECT_EQ(r.roofLines(1, 5), 4);
    }
    // A roof plan of a header only reads as no roof and is left alone; a
    // missing one is not made.
    RoofDataRun r;
    const QByteArray header = roof_test::RoofPlanFile({}, 3).left(256);
    ReadRoofPlan(r, File("H.M2", header));
    EXPECT_EQ(r.faceNext, 0);
    EXPECT_EQ(r.roofLineNext, 1);
    EXPECT_EQ(testing_support::ReadAll(dir.filePath("H.M2")), header);
    ReadRoofPlan(r, File("N.M2", {}));
    EXPECT_FALSE(QFile::exists(dir.filePath("N.M2")));
    // "KSIZE.K": the low words of the four-byte slots; missing: all 0, not made.
    QByteArray ks(256, '\0');
    ks[4 * 11] = char(200), ks[4 * 11 + 2] = 7, ks[4 * 12] = char(0x2c), ks[4 * 12 + 1] = 1;
    ReadPitchSizes(r, File("KSIZE.K", ks));
    EXPECT_EQ(r.pitch[12], 200);
    EXPECT_EQ(r.pitch[13], 300);
    ReadPitchSizes(r, File("NONE.K", {}));
    EXPECT_EQ(r.pitch[12], 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("NONE.K")));
}

TEST_F(RoofDataStages, FacePolygons) {
    std::vector<Line> lines = roof_test::Quad(1, 0, 0, 960, 960, 5000, 5000, 4000, 4000, {1, 2, 3, 2});
    // Face 2: a gap (its second line does not meet the first).
    lines.push_back({2000, 0, 5000, 3000, 0, 5000, 2, 1, 21, 3000});
    lines.push_back({3000, 500, 5000, 2000, 500, 5000, 2, 3});
    // Face 3: a near miss of one unit.
    lines.push_back({4000, 0, 5000, 5000, 0, 5000, 3, 1});
    lines.push_back({5000, 0, 5000, 4500, 501, 5000, 3, 4});
    lines.push_back({4500, 500, 5000, 4000, 0, 5000, 3, 4});
    // Face number 0 never belongs to a polygon.
    lines.push_back({0, 0, 5000, 960, 0, 5000, 0, 1});
    roof_test::SetLines(run, lines, 4);
    FacePolygons(run);
    EXPECT_EQ(Vertices(1), (QStringList{"960 0 5000 1 1 0", "0 0 5000 2 1 0", "0 960 4000 3 1 0",
                                        "960 960 4000 2 1 0"}));
    EXPECT_EQ(Vertices(2), (QStringList{"3000 0 5000 1 21 3000", "2000 0 5000 0 0 0"}));
    EXPECT_EQ(Vertices(3), (QStringList{"5000 0 5000 1 1 0", "4000 0 5000 4 1 0", "4500 500 5000 0 0 0"}));
    // No roof plan: no face, even face 1 of a line of face 1.
    RoofDataRun none;
    roof_test::SetLines(none, {}, 0);
    FacePolygons(none);
    EXPECT_EQ(none.faceVertexCount(1), 0);
}

TEST_F(RoofDataStages, FacePolygonOfMoreThanTwentyVerticesIsRefused) {
    std::vector<Line> lines;
    for (int i = 0; i < 21; ++i) lines.push_back({(i + 1) * 100, 0, 5000, i * 100, 0, 5000, 1, 1});
    roof_test::SetLines(run, lines, 2);
    EXPECT_EQ(testing_support::ErrorOf([&] { FacePolygons(run); }), 9);
}

TEST_F(RoofDataStages, FacePlanes) {
    auto set = [&](int k, std::vector<std::array<int, 3>> vs) {
        for (size_t v = 0; v < vs.size(); ++v)
            for (int f = 1; f <= 3; ++f) run.facePolygon(f, k, int(v) + 1) = int16_t(vs[v][size_t(f - 1)]);
        run.faceVertexCount(k) = int16_t(vs.size());
    };
    set(1, {{1, 0, 6000}, {0, 1, 6000}, {0, 0, 6000}});
    set(2, {{0, 0, 6000}, {100, 0, 6000}, {0, 100, 5000}});
    set(3, {{0, 0, 6000}, {100, 0, 6000}, {200, 0, 6000}, {0, 100, 5000}});  // collinear start
    set(4, {{0, 0, 6000}, {100, 0, 6000}, {200, 0, 6000}});                  // collinear throughout
    run.faceNext = 5;
    FacePlanes(run);
    EXPECT_EQ(run.planeA[1], 0);
    EXPECT_EQ(run.planeB[1], 0);
    EXPECT_EQ(run.planeC[1], 1);
    EXPECT_EQ(run.planeD[1], 6000);
    EXPECT_EQ(run.faceVertexCount(1), 3);
    EXPECT_EQ(run.planeA[2], 0);
    EXPECT_EQ(run.planeB[2], 100000);
    EXPECT_EQ(run.planeC[2], 10000);
    EXPECT_EQ(run.planeD[2], 60000000);
    EXPECT_DOUBLE_EQ(run.heightOn(2, 50, 50), 5500);
    // Vertices 1, 2 and 4 give face 3 its plane, the same as face 2's.
    EXPECT_EQ(run.faceVertexCount(3), 4);
    EXPECT_DOUBLE_EQ(run.heightOn(3, 50, 50), 5500);
    EXPECT_EQ(run.faceVertexCount(4), 0);
    // The closing vertex and the extents.
    EXPECT_EQ(run.facePolygon(1, 3, 5), 0);
    EXPECT_EQ(run.facePolygon(3, 3, 5), 6000);
    EXPECT_EQ(run.faceMaxX[3], 200);
    EXPECT_EQ(run.faceMaxY[3], 100);
    EXPECT_EQ(run.planeD[5], -30000);
    EXPECT_EQ(run.planeD[200], -30000);
    EXPECT_EQ(run.faceFirst, 1);
    EXPECT_EQ(run.faceLast, 5);
    RoofDataRun none;
    FacePlanes(none);
    EXPECT_EQ(none.planeD[0], -30000);
    EXPECT_EQ(none.faceLast, 0);
}

namespace {

// Faces from lines, through the polygon and plane stages, then the outline rows.
void Outline(RoofDataRun& run, const std::vector<Line>& lines, int faces) {
    roof_test::SetLines(run, lines, faces + 1);
    FacePolygons(run);
    FacePlanes(run);
    FaceLines(run);
}

}  // namespace

TEST_F(RoofDataStages, OutlineOfOneFace) {
    // Eaves, verges and a ridge stored from x = 900 to x = 100 at 3000 mm.
    std::vector<Line> lines = {{100, 0, 5000, 900, 0, 5000, 1, 1, 4551, 3000},
                               {900, 0, 5000, 900, 960, 4000, 1, 2, 4551, 0},
                               {900, 960, 4000, 100, 960, 4000, 1, 3, 4551, 3000},
                               {100, 960, 4000, 100, 0, 5000, 1, 2, 4551, 0}};
    Outline(run, lines, 1);
    EXPECT_EQ(RowTexts(), (QStringList{"100 0 5000 900 0 5000 1 4551 4568", "100 0 5000 100 960 4000 2 4551 6150",
                                       "100 960 4000 900 960 4000 3 4551 4568",
                                       "100 960 4000 900 960 4000 12 1 4568",
                                       "900 0 5000 900 960 4000 2 4551 6150"}));
}

TEST_F(RoofDataStages, OutlineSharedTrimmedAndSplit) {
    // A gable roof: two faces share the ridge, which is given once.
    std::vector<Line> gable = roof_test::Quad(1, 0, 0, 960, 480, 5000, 5000, 4500, 4500, {1, 2, 3, 2});
    for (const Line& l : roof_test::Quad(2, 0, 480, 960, 960, 4500, 4500, 5000, 5000, {3, 2, 1, 2})) gable.push_back(l);
    Outline(run, gable, 2);
    int ridges = 0, twins = 0;
    for (int r = 1; r <= run.rowLast; ++r) ridges += run.rows(7, r) == 3, twins += run.rows(7, r) == 12;
    EXPECT_EQ(run.rowLast, 8);
    EXPECT_EQ(ridges, 1);
    EXPECT_EQ(twins, 1);

    // A later eaves line along an earlier one is trimmed, one around it split.
    auto eaves = [&](RoofDataRun& r) {
        QStringList out;
        for (int i = 1; i <= r.rowLast; ++i)
            if (r.rows(7, i) == 1) out << QString("%1-%2").arg(r.rows(1, i)).arg(r.rows(4, i));
        return out;
    };
    RoofDataRun trim;
    std::vector<Line> t = roof_test::Quad(1, 0, 0, 1000, 960, 5000, 5000, 4000, 4000, {1, 2, 3, 2});
    for (const Line& l : roof_test::Quad(2, 0, 0, 2000, 960, 5000, 5000, 4000, 4000, {1, 2, 3, 2})) t.push_back(l);
    Outline(trim, t, 2);
    EXPECT_EQ(eaves(trim), (QStringList{"0-1000", "1000-2000"}));

    RoofDataRun split;
    std::vector<Line> s = roof_test::Quad(1, 400, 0, 600, 960, 5000, 5000, 4000, 4000, {1, 2, 3, 2});
    for (const Line& l : roof_test::Quad(2, 0, 0, 1000, 960, 5000, 5000, 4000, 4000, {1, 2, 3, 2})) s.push_back(l);
    Outline(split, s, 2);
    EXPECT_EQ(eaves(split), (QStringList{"400-600", "0-400", "600-1000"}));
    // The split piece takes its heights from its own face's plane.
    for (int i = 1; i <= split.rowLast; ++i)
        if (split.rows(7, i) == 1) EXPECT_EQ(split.rows(3, i), 5000);
}

TEST_F(RoofDataStages, FramingFromRooms) {
    run.settings[9] = 2;
    roof_test::AddRoom(1, 0, 0, 960, 960, 3);
    roof_test::AddRoom(2, 0, 0, 960, 1440, 3);
    roof_test::AddRoom(2, 0, 0, 100, 100, 6);  // a porch gives nothing
    FramingFromRooms(run);
    const QStringList edges1{"0 0 960 0 1", "0 0 0 960 1", "0 960 960 960 1", "960 0 960 960 1"};
    const QStringList edges2{"0 0 960 0 1", "0 0 0 1440 1", "0 1440 960 1440 1", "960 0 960 1440 1"};
    QStringList floor1 = edges1 + edges2;
    floor1 << "960 0 960 1440 1" << "0 10 960 10 4" << "0 1430 960 1430 4";
    for (int y = 168; y <= 1274; y += 158) floor1 << QString("0 %1 960 %1 4").arg(y);
    EXPECT_EQ(Members(1), floor1);
    EXPECT_EQ(Members(2), edges2);
    EXPECT_EQ(CurrentFloor, 1);
}

TEST_F(RoofDataStages, JoistsUnderUpperRooms) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2, type;
        QStringList beams;  // splitting beams on floor 1
        QString firstJoist, lastJoist;
        int joists;
        bool fromBelow = false;  // the same box a stair of floor 1 too (a stair rising from floor 1)
    } cases[] = {
        {"和室: Japanese joists at 237", 0, 0, 960, 1440, 2, {"960 0 960 1440 1"}, "0 10 960 10 5", "0 1195 960 1195 5", 7},
        {"rule 2: split across y", 0, 0, 1920, 960, 3, {"0 960 1920 960 1"}, "10 0 10 960 4", "1906 0 1906 960 4", 14},
        {"rule 4: split across x", 0, 0, 2880, 1440, 3, {"960 0 960 1440 1", "1920 0 1920 1440 1"}, "0 10 2880 10 4",
         "0 1274 2880 1274 4", 10},
        {"narrow: joists along x, no beams", 0, 0, 480, 4000, 3, {}, "0 10 480 10 4", "0 3960 480 3960 4", 27},
        {"stairs up from floor 1: no joists", 0, 0, 960, 1440, 12, {}, "", "", 0, true},
        // A stair up from floor 2 (to floor 3) stands on floor 2's floor,
        // framed as a room's: joists at 158 as under a 洋室 (before, none).
        {"stairs up from floor 2: joists", 0, 0, 960, 1440, 12, {"960 0 960 1440 1"}, "0 10 960 10 4", "0 1274 960 1274 4",
         10},
        {"void: no joists", 0, 0, 960, 1440, 15, {}, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllocatePlanTables();
        if (c.fromBelow) roof_test::AddRoom(1, c.x1, c.y1, c.x2, c.y2, c.type);
        roof_test::AddRoom(2, c.x1, c.y1, c.x2, c.y2, c.type);
        FramingFromRooms(run);
        const QStringList all = Members(1).mid(c.fromBelow ? 8 : 4);
        QStringList beams, joists;
        for (const QString& m : all) (m.endsWith(" 1") ? beams : joists) << m;
        EXPECT_EQ(beams, c.beams);
        EXPECT_EQ(joists.size(), c.joists);
        if (c.joists) {
            EXPECT_EQ(joists.first(), c.firstJoist);
            EXPECT_EQ(joists.last(), c.lastJoist);
        }
    }
    // A triangular room: three edges, no joists; its corners reversed keep ordered ends.
    AllocatePlanTables();
    roof_test::AddRoom(2, 960, 960, 0, 0, 3, 0, 960, 10001);
    FramingFromRooms(run);
    EXPECT_EQ(Members(1), (QStringList{"0 0 960 960 1", "0 0 0 960 1", "0 960 960 960 1"}));
    // A pitch of 1 mm on a 2010 mm module rounds to a step of 0: the joists
    // between the edge joists are left out.
    AllocatePlanTables();
    run.pitch[10] = 1;
    run.module = 2010;
    roof_test::AddRoom(2, 0, 0, 960, 960, 3);
    FramingFromRooms(run);
    EXPECT_EQ(Members(1).size(), 4 + 2);
}

TEST_F(RoofDataStages, OutlineKeepsAHipAboveAHipOfTheRoofBelow) {
    // Two pyramid-like faces, one above the other in plan: each sloped edge
    // (a hip of kind 4 running across x) of the upper face lies over the
    // lower face's hip at 1500 units of height above it; both are kept. A
    // copy of the lower face at its own heights still gives nothing.
    auto face = [](int g, int z0, int z1) {
        return std::vector<Line>{{0, 0, z0, 1440, 0, z0, g, 1, 1},
                                 {1440, 0, z0, 720, 720, z1, g, 4, 1},
                                 {720, 720, z1, 0, 0, z0, g, 4, 1}};
    };
    auto hips = [&](const std::vector<std::vector<Line>>& faces) {
        std::vector<Line> lines;
        for (const auto& f : faces) lines.insert(lines.end(), f.begin(), f.end());
        RoofDataRun r;
        Outline(r, lines, int(faces.size()));
        QStringList out;
        for (int i = 1; i <= r.rowLast; ++i)
            if (r.rows(7, i) == 4) out << QString("%1 %2 %3 %4").arg(r.rows(1, i)).arg(r.rows(3, i)).arg(r.rows(4, i)).arg(r.rows(6, i));
        return out;
    };
    EXPECT_EQ(hips({face(1, 5000, 4500), face(2, 3500, 3000)}),
              (QStringList{"0 5000 720 4500", "720 4500 1440 5000", "0 3500 720 3000", "720 3000 1440 3500"}));
    EXPECT_EQ(hips({face(1, 5000, 4500), face(2, 5000, 4500)}), (QStringList{"0 5000 720 4500", "720 4500 1440 5000"}));
}
