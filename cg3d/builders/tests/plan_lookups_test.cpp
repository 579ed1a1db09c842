// The indexes a build answers its plan questions from (which room holds a
// point, which wall ends at a point, the roof lines and faces over a point)
// give the same answers as going through every row of the tables: whole
// builds of tiled houses compared face by face, and each question on random
// plans against a plain every-row reference.
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/builders/room_lookup.h"
#include "cg3d/builders/segments.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <cstring>
#include <random>
#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

// Comparing bit patterns instead of values makes the check exact: 0 and -0 differ, and a NaN
// equals itself when its bits match. The memcpy is the lawful way to read a float's bytes as an
// integer.
uint32_t Bits(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, 4);
    return b;
}

// Everything a build leaves in the combined builder, texture slots by number.
struct Snapshot {
    // One flat stream in a fixed order: five words per vertex, three per normal, then per face its
    // colour, texture slot, corner count and two words per corner. A triangle takes 3 + 6 = 9
    // words.
    std::vector<uint32_t> words;
    int faces = 0;
    QStringList textures;
    bool operator==(const Snapshot&) const = default;
};

// Dereferences CombinedBuilder without asking, so the caller has to rule out a null one first, as
// build() does.
Snapshot Take(const SceneModel& s) {
    Snapshot out;
    const rm::MeshBuilder& mb = *s.CombinedBuilder;
    out.faces = mb.GetFaceCount();
    for (int i = 0; i < mb.GetVertexCount(); ++i) {
        const auto v = mb.GetVertex(i);
        const auto uv = mb.GetTextureCoordinates(i);
        for (float f : {v.x, v.y, v.z, uv[0], uv[1]}) out.words.push_back(Bits(f));
    }
    for (int i = 0; i < mb.GetNormalCount(); ++i) {
        const auto n = mb.GetNormal(i);
        for (float f : {n.x, n.y, n.z}) out.words.push_back(Bits(f));
    }
    for (int i = 0; i < mb.GetFaceCount(); ++i) {
        const rm::Face& f = mb.GetFace(i);
        out.words.push_back(f.GetColor());
        // Two builds may hold their textures at different addresses, so the position in
        // LoadedTextures is stored instead of the pointer. A face with no texture, or one not in
        // the list, keeps -1, stored as 0xFFFFFFFF. The loop has no break, so with duplicates the
        // last slot wins.
        int slot = -1;
        for (size_t k = 0; k < s.LoadedTextures.size(); ++k)
            if (f.GetTexture() && s.LoadedTextures[k] == f.GetTexture()) slot = int(k);
        out.words.push_back(uint32_t(slot));
        // The count goes in before the corners so that faces with different corner numbers cannot
        // run together into the same stream.
        out.words.push_back(uint32_t(f.corners().size()));
        for (const auto& c : f.corners()) {
            out.words.push_back(uint32_t(c.vertex));
            out.words.push_back(uint32_t(c.normal));
        }
    }
    // This list is global rather than part of the scene, so it must be read before the next
    // build() clears it.
    for (int i = 0; i < UsedTextureList.count; ++i) out.textures << UsedTextureList.names[size_t(i)];
    return out;
}

struct PlanLookups : cg3d_testing::SceneFixture {
    void TearDown() override {
        // The switch and the installed passes are globals that outlive the fixture, so they are
        // put back here for whichever test runs next.
        LookupIndexesOn = true;
        Passes() = {};
        SceneFixture::TearDown();
    }

    // The fixture house tiled across x down, built with or without the indexes.
    Snapshot build(const QString& house, const QString& code, int across, int down, bool indexes,
                   const std::function<void()>& options) {
        // The reset comes before options() so that it cannot undo what the callback sets. The
        // texture names are cleared as well, or the snapshot would carry those of the build
        // before.
        ResetProgramState();
        options();
        UsedTextureList.clear();
        bool exists = false;
        const QByteArray text = base::ReadFileBytes(SourceFile(house), &exists);
        EXPECT_TRUE(exists);
        // The tiled house goes through a file: it is written to the fixture's data path and read
        // back by CgPlanLoad, so both builds of a pair start from the same text.
        projgen::WriteHouse(projgen::TileHouse(projgen::ParseHouse(QString::fromUtf8(text)), across, down),
                            pf.dataPath());
        CgModel m;
        CgPlanLoad(m, pf.dataPath(), code, pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        // Set only after the load and the installation of the passes, and put back to true
        // straight after CGbild, so a plain build does not leave the indexes off for later code.
        LookupIndexesOn = indexes;
        SceneModel s;
        EXPECT_TRUE(CGbild(s, &view, m, nullptr, {}));
        LookupIndexesOn = true;
        // A missing builder gives an empty snapshot. Two empty snapshots compare equal, which is
        // why the caller also asks for a minimum number of faces.
        return s.CombinedBuilder ? Take(s) : Snapshot{};
    }
};

// Five houses under three option sets make 15 pairs, each built once by walking the rows and once
// with the indexes, from the same input.
TEST_F(PlanLookups, TiledHousesBuildTheSameFacesWithTheIndexes) {
    struct Case {
        const char* house;
        const char* code;
        int across, down;
    };
    const Case houses[] = {{"tools/projgen/houses/three_floor.txt", "FULL03", 2, 2},
                           {"tools/projgen/houses/full_house.txt", "FULL01", 3, 1},
                           {"tools/projgen/houses/two_storey.txt", "TEST01", 2, 3},
                           {"tools/projgen/houses/bay_house.txt", "BAY001", 2, 2},
                           {"tools/projgen/houses/hip_gable.txt", "HIPGB1", 2, 2}};
    // Default options; the textured panels with bare columns where no wall
    // ends; the lattice walls and waist walls of the plain set.
    const std::function<void()> options[] = {[] { CgOptions[21] = 0; },
                                             [] {
                                                 CgOptions[21] = 0;
                                                 CgOptions[13] = 1;
                                                 CgOptions[14] = 0;
                                             },
                                             [] {
                                                 CgOptions[21] = 0;
                                                 CgOptions[13] = 0;
                                                 CgOptions[15] = 1;
                                             }};
    for (const Case& c : houses)
        for (size_t o = 0; o < std::size(options); ++o) {
            SCOPED_TRACE(std::string(c.house) + " options " + std::to_string(o));
            const Snapshot plain = build(QString::fromLatin1(c.house), QString::fromLatin1(c.code), c.across,
                                         c.down, false, options[o]);
            const Snapshot indexed = build(QString::fromLatin1(c.house), QString::fromLatin1(c.code), c.across,
                                           c.down, true, options[o]);
            // Guards against an empty success: two builds that made nothing would pass the
            // comparisons below.
            EXPECT_GT(plain.faces, 500);
            // The face count and texture names are compared on their own first because they print
            // readably on failure. The last check covers the whole word stream but reports only
            // true or false.
            EXPECT_EQ(plain.faces, indexed.faces);
            EXPECT_EQ(plain.textures, indexed.textures);
            EXPECT_TRUE(plain == indexed);
        }
}

// ------------------------------------------------------------ references

// The room kind at a point, every room of the floor asked in order.
int16_t RoomKindEveryRow(const CgModel& m, int floor, float x, float y) {
    // The cast drops the fraction, so the triangle test below works in whole degrees. A finer
    // angle here could give another answer for points close to an edge.
    const auto angle = [](float x0, float y0, float x1, float y1) { return int(HYchkS(x0, y0, x1, y1)); };
    for (int i = 1; i <= m.roomNext[size_t(floor)] - 1; ++i) {
        const int kind = m.RoomTable(5, floor, i);
        // Rooms of these kinds never answer, even when they hold the point, and the search goes on
        // to later rows. Kind 99 still counts, while 100 and above do not.
        if (kind <= 0 || kind == 6 || kind == 18 || kind == 19 || kind >= 100) continue;
        // Table units are ten to one canvas unit and y is negated: a corner stored as (600, 1200)
        // is tested as (60, -120).
        const float vx[3] = {m.RoomTable(1, floor, i) / 10.0f, m.RoomTable(3, floor, i) / 10.0f,
                             m.RoomTable(6, floor, i) / 10.0f};
        const float vy[3] = {-m.RoomTable(2, floor, i) / 10.0f, -m.RoomTable(4, floor, i) / 10.0f,
                             -m.RoomTable(7, floor, i) / 10.0f};
        bool in = false;
        // Below 10000 in column 8 the room is a rectangle between its first two corners, given in
        // either order. The comparisons are strict, so a point on an edge is outside and a room
        // without width or depth holds nothing.
        if (m.RoomTable(8, floor, i) < 10000) {
            in = std::min(vx[0], vx[1]) < x && x < std::max(vx[0], vx[1]) && std::min(vy[0], vy[1]) < y &&
                 y < std::max(vy[0], vy[1]);
        } else if (std::min({vx[0], vx[1], vx[2]}) < x && x < std::max({vx[0], vx[1], vx[2]}) &&
                   std::min({vy[0], vy[1], vy[2]}) < y && y < std::max({vy[0], vy[1], vy[2]})) {
            // The angles from the point to the three corners, and the turn from each to the next,
            // brought into 0 to 359. Inside, the turns are all below 180 or, with the corners in
            // the other order, all above: 90, 210, 330 gives 120 three times, reversed 240 three
            // times. From outside they mix: 10, 50, 30 gives 40, 340, 340. A turn of exactly 180
            // fails both tests.
            const int a0 = angle(x, y, vx[0], vy[0]), a1 = angle(x, y, vx[1], vy[1]), a2 = angle(x, y, vx[2], vy[2]);
            const auto sweep = [](int from, int to) { return to - from + (from > to ? 360 : 0); };
            const int d1 = sweep(a0, a1), d2 = sweep(a1, a2), d3 = sweep(a2, a0);
            in = (d1 < 180 && d2 < 180 && d3 < 180) || (d1 > 180 && d2 > 180 && d3 > 180);
        }
        if (in) return int16_t(kind);
    }
    return 0;
}

// A wall end at the point, every element asked.
bool WallEndEveryRow(const CgModel& m, int floor, float x, float y, bool notLattice) {
    for (int e = 1; e <= m.planNext[size_t(floor)] - 1; ++e) {
        const int code = m.PlanElementTable(5, floor, e);
        // Walls are the codes with remainder 1, such as 1, 101 or 401. Codes 300 to 399 are the
        // lattice ones, left out on request. A negative code such as -1 has remainder -1 and does
        // not count.
        if (code % 100 != 1 || (notLattice && code / 100 == 3)) continue;
        // Columns 1 and 2 hold one end, 3 and 4 the other. The match is exact, without tolerance,
        // so the point asked must come out of the same division by 10 or be a value it gives
        // exactly.
        for (int k : {1, 3})
            if (m.PlanElementTable(k, floor, e) / 10.0f == x && -m.PlanElementTable(k + 1, floor, e) / 10.0f == y)
                return true;
    }
    return false;
}

// The walls' roof-edge questions on the fixture houses tiled 1, 2 x 2 and
// 4 x 4, counted: with the indexes the faces gone round grow by at most 5
// for 4 times the house; going over every face (1 and 2 x 2 only) they grow
// by more than 8.
TEST_F(PlanLookups, WallRoofEdgeWorkGrowsAsTheHouse) {
    for (const char* house : {"tools/projgen/houses/three_floor.txt", "tools/projgen/houses/bay_house.txt"}) {
        const QString code = QString::fromLatin1(std::string(house).find("bay") != std::string::npos ? "BAY001" : "FULL03");
        for (const bool indexes : {true, false}) {
            SCOPED_TRACE(std::string(house) + (indexes ? " indexed" : " plain"));
            // Starting at 1 keeps the divisions below defined. The plain run leaves the third
            // entry at 1, and its second ratio is not checked.
            long long work[3] = {1, 1, 1};
            // The sizes 1, 2 x 2 and 4 x 4 hold 1, 4 and 16 houses. Where work grows with the
            // square of the house, the last would cost about 256 times the first, so the plain
            // walk stops at 2 x 2.
            for (int k = 0; k < (indexes ? 3 : 2); ++k) {
                // The counter runs on across builds, so the work of one build is the difference
                // around it.
                const long long before = RoofFaceEdgeRounds;
                build(QString::fromLatin1(house), code, 1 << k, 1 << k, indexes, [] { CgOptions[21] = 0; });
                work[k] = std::max<long long>(RoofFaceEdgeRounds - before, 1);
            }
            // Four times the questions, each over a fixed number of faces, is 4 times the work;
            // each over four times the faces is 16 times. The limits 5 and 8 lie between the two
            // with room for effects at the borders.
            const double first = double(work[1]) / double(work[0]), second = double(work[2]) / double(work[1]);
            // The stored work is raised to at least 1, so only a value above 1 shows that
            // questions were counted at all.
            EXPECT_GT(work[0], 1) << "the walls ask";
            if (indexes) {
                EXPECT_LE(first, 5.0);
                EXPECT_LE(second, 5.0);
            } else {
                EXPECT_GT(first, 8.0);
            }
        }
    }
}

// The faces' height questions of the whole build (the roof's ridge caps
// among them, asked once the floor's faces are made) on the bay-windowed
// house tiled 1, 2 x 2 and 4 x 4, counted as above.
TEST_F(PlanLookups, RoofFaceHeightWorkGrowsAsTheHouse) {
    for (const bool indexes : {true, false}) {
        SCOPED_TRACE(indexes ? "indexed" : "plain");
        long long work[3] = {1, 1, 1};
        for (int k = 0; k < (indexes ? 3 : 2); ++k) {
            // Counts rows tried rather than time, so the result does not depend on the speed or
            // load of the machine.
            const long long before = RoofFaceRowsTried;
            build(QStringLiteral("tools/projgen/houses/bay_house.txt"), QStringLiteral("BAY001"), 1 << k, 1 << k, indexes,
                  [] { CgOptions[21] = 0; });
            work[k] = std::max<long long>(RoofFaceRowsTried - before, 1);
        }
        const double first = double(work[1]) / double(work[0]), second = double(work[2]) / double(work[1]);
        EXPECT_GT(work[0], 1) << "the build asks";
        if (indexes) {
            EXPECT_LE(first, 5.0) << work[0] << " " << work[1];
            EXPECT_LE(second, 5.0) << work[1] << " " << work[2];
        } else {
            EXPECT_GT(first, 8.0) << work[0] << " " << work[1];
        }
    }
}

TEST_F(PlanLookups, RoomAndWallQuestionsOnRandomPlansMatchEveryRow) {
    // The fixed seed makes a failure repeatable with the same standard library. The way the
    // distribution turns engine output into numbers is left to the library, so plans may differ
    // between platforms.
    std::mt19937 rng(87);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Six of these kinds can answer (1, 2, 5, 7, 13, 99). The others are ones the search must pass
    // over, among them both sides of the limit at 100.
    const int16_t kinds[] = {1, 2, 5, 7, 13, 0, 6, 18, 19, -4, 101, 150, 99};
    int roomHits = 0, wallHits = 0;
    for (int plan = 0; plan < 30; ++plan) {
        model = CgModel{};
        // HYchk is not given a floor, so the global has to name the one being filled. The plans go
        // through floors 1, 2 and 3.
        BuildFloor = int16_t(1 + plan % 3);
        const int floor = BuildFloor;
        const int rooms = pick(1, 120), walls = pick(1, 150);
        for (int r = 0; r < rooms; ++r) {
            const int i = model.roomNext[size_t(floor)]++;
            const bool triangle = pick(0, 3) == 0;
            // Corners lie on steps of 60, or 6 canvas units, the same grid as the odd questions
            // below, so edges and corners are really hit. An offset of 0 gives flat rooms. The
            // largest value, 2400 + 480 + 480 = 3360, fits the int16_t cells.
            const int x1 = pick(-40, 40) * 60, y1 = pick(-40, 40) * 60;
            const int x2 = x1 + pick(-8, 8) * 60, y2 = y1 + pick(-8, 8) * 60;
            // A braced list is evaluated from left to right, so the random draws inside it come in
            // a fixed order.
            const std::array<int, 8> v{x1, y1, x2, y2, kinds[pick(0, 12)], x1 + pick(-8, 8) * 60,
                                       y2 + pick(-8, 8) * 60, triangle ? 10000 + pick(0, 9) : pick(0, 9999)};
            for (int k = 1; k <= 8; ++k) model.RoomTable(k, floor, i) = int16_t(v[size_t(k - 1)]);
        }
        // Five of the nine codes are walls, and 301 is the one that notLattice leaves out. The
        // codes 2, 3, -1 and 11 must not be found.
        const int16_t codes[] = {1, 101, 301, 201, 2, 3, -1, 401, 11};
        for (int e = 0; e < walls; ++e) {
            const int i = model.planNext[size_t(floor)]++;
            const int x1 = pick(-20, 20) * 120, y1 = pick(-20, 20) * 120;
            const std::array<int, 5> v{x1, y1, x1 + pick(-3, 3) * 120, y1 + pick(-3, 3) * 120, codes[pick(0, 8)]};
            for (int k = 1; k <= 5; ++k) model.PlanElementTable(k, floor, i) = int16_t(v[size_t(k - 1)]);
        }
        // Opened once the tables of this plan are complete, and closed at the end of the loop body
        // before the next plan replaces the model.
        const LookupScope scope;
        for (int q = 0; q < 800; ++q) {
            // Lattice points (on edges and corners) and points between them.
            const float x = q % 2 ? pick(-50, 50) * 6.0f : float(pick(-2100, 2100)) / 7.0f;
            const float y = q % 2 ? pick(-50, 50) * 6.0f : float(pick(-2100, 2100)) / 7.0f;
            const int16_t want = RoomKindEveryRow(model, floor, x, y);
            ASSERT_EQ(HYchk(model, x, y), want) << plan << " " << x << " " << y;
            roomHits += want != 0;
            // Wall ends lie on steps of 120, or 12 canvas units, and the questions use the same
            // grid, so many of them meet an end exactly.
            const float wx = pick(-25, 25) * 12.0f, wy = pick(-25, 25) * 12.0f;
            for (bool notLattice : {false, true}) {
                const bool end = WallEndEveryRow(model, floor, wx, wy, notLattice);
                ASSERT_EQ(WallEndAt(model, floor, wx, wy, notLattice), end) << plan << " " << wx << " " << wy;
                wallHits += end;
            }
        }
        // Comparisons with NaN are false, so a walk over the rows finds nothing, and the indexed
        // answers have to agree.
        EXPECT_EQ(HYchk(model, std::nanf(""), 0), 0);
        EXPECT_FALSE(WallEndAt(model, floor, std::nanf(""), 0, false));
    }
    // The random plans do ask points that are held and ends that are met.
    EXPECT_GT(roomHits, 500) << roomHits;
    EXPECT_GT(wallHits, 1000) << wallHits;
}

// Random roof tables of floor 1: every roof question asked inside a lookup
// scope gives what the every-row walk outside it gives.
TEST_F(PlanLookups, RoofQuestionsOnRandomTablesMatchEveryRow) {
    std::mt19937 rng(870);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int lineHits = 0, faceHits = 0, cuts = 0, edgeHits = 0;
    for (int plan = 0; plan < 30; ++plan) {
        ClearRoofTables(1);
        BuildFloor = 1;
        RoofFoundationHeight = int16_t(pick(0, 3) * 100);
        // The upper limit also tries full tables, and the faces can be none at all.
        const int lines = pick(2, MaxRoofRows), faces = pick(0, MaxRoofRows);
        for (int i = 1; i <= lines; ++i) {
            const int x1 = pick(-15, 15) * 20, y1 = pick(-15, 15) * 20;
            int x2 = x1, y2 = y1;
            // A quarter of the lines run along x, a quarter along y and half at 45 degrees in
            // either direction. The offset may be 0, which leaves a line without length.
            switch (pick(0, 3)) {
            case 0: x2 += pick(-5, 5) * 20; break;
            case 1: y2 += pick(-5, 5) * 20; break;
            default: {
                const int d = pick(-5, 5) * 20;
                x2 += d;
                y2 += pick(0, 1) ? d : -d;
            }
            }
            const std::array<int, 7> v{x1, y1, pick(1, 60) * 50, x2, y2, pick(1, 60) * 50, pick(1, 4)};
            for (int f = 1; f <= 7; ++f) RoofLineTable(1, f, i) = int16_t(v[size_t(f - 1)]);
        }
        RoofLineCount[1] = int16_t(lines);
        for (int i = 1; i <= faces; ++i) {
            // The corners go round from (x, y): with x 20, y 40, w 60, d 80 they are (20, 40),
            // (80, 40), (80, 120) and, for a quad, (20, 120). A triangle has zeros in the last
            // three fields, while a quad has at least 50 in field 12.
            const int x = pick(-15, 15) * 20, y = pick(-15, 15) * 20, w = pick(1, 6) * 20, d = pick(1, 6) * 20;
            const bool quad = pick(0, 1);
            const std::array<int, 12> v{x,     y,     pick(1, 60) * 50, x + w, y,     pick(1, 60) * 50,
                                        x + w, y + d, pick(1, 60) * 50, quad ? x : 0, quad ? y + d : 0,
                                        quad ? pick(1, 60) * 50 : 0};
            for (int f = 1; f <= 12; ++f) RoofFaceTable(1, f, i) = int16_t(v[size_t(f - 1)]);
        }
        RoofFaceCount[1] = int16_t(faces);
        // Per ask: the ridge height, the eaves height and its face height,
        // both face heights, both crossings (with their points).
        struct Answers {
            // Seven entries per question in the order they are pushed: YchkLineNO, YchkLine, its
            // hOut, YchkMen, YchkMen2, then the results of YchkLineTo and YchkLineTo2. The
            // counting at the end steps by 7 and relies on this order.
            std::vector<double> heights;
            std::vector<float> points;
            std::vector<double> edges;  // the edge along a wall and the outline over its end
        };
        // The questions are drawn once, before either run, so both runs put the same ones.
        std::vector<std::array<float, 4>> asks;
        for (int q = 0; q < 600; ++q) {
            const float x = pick(-80, 80) * 5.0f + (q % 5 == 0 ? 2.5f : 0), y = pick(-80, 80) * 5.0f;
            // 0 keeps the second point level with the first along x, 1 along y, and 2 lets both
            // coordinates move.
            const int along = pick(0, 2);
            const float x2 = along == 1 ? x : x + pick(-20, 20) * 10.0f, y2 = along == 0 ? y : y + pick(-20, 20) * 10.0f;
            asks.push_back({x, y, x2, y2});
        }
        const auto ask = [&] {
            Answers a;
            for (const auto& p : asks) {
                // The start values -1 here and -7 below are recorded too, so an output that one
                // run writes and the other leaves alone shows up as a difference.
                float h = float(pick(0, 1) * 1000), hOut = -1;
                a.heights.push_back(YchkLineNO(p[0], p[1]));
                a.heights.push_back(YchkLine(p[0], p[1], hOut, p[2], p[3]));
                a.heights.push_back(hOut);
                a.heights.push_back(YchkMen(p[0], p[1], h));
                a.heights.push_back(YchkMen2(p[0], p[1], h));
                for (bool second : {false, true}) {
                    float xc = -7, yc = -7, xn = -7, yn = -7;
                    const int16_t r = second ? YchkLineTo2(p[0], p[1], p[2], p[3], xc, yc, xn, yn)
                                             : YchkLineTo(p[0], p[1], p[2], p[3], xc, yc, xn, yn);
                    a.heights.push_back(r);
                    for (float v : {xc, yc, xn, yn}) a.points.push_back(v);
                }
                a.edges.push_back(YchkEdgeAlong(p[0], p[1], p[2], p[3]));
                a.edges.push_back(YchkOutlineOver(p[0], p[1], p[2], p[3]));
            }
            return a;
        };
        // ask() draws h from the generator as it goes, so the state is kept and put back to give
        // both runs the same heights. The first run is outside any scope and walks the rows; the
        // second is inside one.
        std::mt19937 keep = rng;
        const Answers every = ask();
        rng = keep;
        Answers indexed;
        {
            const LookupScope scope;
            indexed = ask();
        }
        ASSERT_EQ(every.heights.size(), indexed.heights.size());
        for (size_t i = 0; i < every.heights.size(); ++i)
            ASSERT_EQ(every.heights[i], indexed.heights[i]) << "plan " << plan << " answer " << i;
        // The crossing points are compared by bits, which also tells 0 from -0; the heights above
        // are compared as values.
        for (size_t i = 0; i < every.points.size(); ++i)
            ASSERT_EQ(Bits(every.points[i]), Bits(indexed.points[i])) << "plan " << plan << " point " << i;
        ASSERT_EQ(every.edges, indexed.edges) << "plan " << plan;
        for (double e : every.edges) edgeHits += e != 0;
        for (size_t i = 0; i < every.heights.size(); i += 7) {
            lineHits += every.heights[i] != 0;
            faceHits += every.heights[i + 3] != 0 || every.heights[i + 4] != 0;
            cuts += every.heights[i + 5] != 0 || every.heights[i + 6] != 0;
        }
    }
    // The random tables do give heights and crossings to compare.
    EXPECT_GT(lineHits, 100);
    EXPECT_GT(faceHits, 2000) << faceHits;
    EXPECT_GT(cuts, 2000) << cuts;
    EXPECT_GT(edgeHits, 100) << edgeHits;
}

// The plan clean-up before the roof as it went through every pair: entrance
// steps against openings, then every column against every opening.
void PlanCleanUpEveryPair(CgModel& m) {
    // The reference for RoofPlanCleanUp. It changes the table in place, so order matters: an
    // opening moved by one step is seen moved by later steps and by the column pass. A removed row
    // only gets code 0 and stays where it is, so row numbers hold.
    auto& t = m.PlanElementTable;
    const auto isOpening = [&](int floor, int j) {
        // The remainder drops the hundreds, so 102 is an opening like 2. A negative code gives a
        // negative remainder and is none.
        const int kind = t(5, floor, j) % 100;
        return t(5, floor, j) != 0 && (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11);
    };
    for (int floor = 1; floor <= m.floors(); ++floor) {
        const int last = m.planNext[size_t(floor)] - 1;
        for (int e = 1; e <= last; ++e) {
            if (t(5, floor, e) == 0 || t(6, floor, e) % 100 != 44) continue;
            const int16_t a1 = t(1, floor, e), b1 = t(2, floor, e), a2 = t(3, floor, e), b2 = t(4, floor, e);
            for (int j = 1; j <= last; ++j) {
                // Only an opening with more than 80 in the last two digits of column 6 and a
                // positive column 7 can take a step.
                if (j == e || !isOpening(floor, j) || t(6, floor, j) % 100 <= 80 || t(7, floor, j) <= 0) continue;
                bool applied = true;
                // The end of the opening that touches one end of the step moves to the step's
                // other end. With a step from (0, 0) to (240, 0), an opening from (0, 0) to (0,
                // 480) becomes (240, 0) to (0, 480). The else chain moves one end at most.
                if (t(1, floor, j) == a1 && t(2, floor, j) == b1) t(1, floor, j) = a2, t(2, floor, j) = b2;
                else if (t(3, floor, j) == a1 && t(4, floor, j) == b1) t(3, floor, j) = a2, t(4, floor, j) = b2;
                else if (t(1, floor, j) == a2 && t(2, floor, j) == b2) t(1, floor, j) = a1, t(2, floor, j) = b1;
                else if (t(3, floor, j) == a2 && t(4, floor, j) == b2) t(3, floor, j) = a1, t(4, floor, j) = b1;
                else applied = false;
                if (applied) {
                    // The first opening that fits uses the step up, and the break keeps it from
                    // moving a second one.
                    t(5, floor, e) = 0;
                    break;
                }
            }
        }
        // Runs after the step pass, so columns are held against the openings where they then
        // stand. Only the column's first point is used.
        for (int c = 1; c <= last; ++c) {
            if (t(5, floor, c) == 0 || t(5, floor, c) % 100 != 3) continue;
            const int xc = t(1, floor, c), yc = t(2, floor, c);
            for (int j = 1; j <= last && t(5, floor, c) != 0; ++j) {
                if (j == c || !isOpening(floor, j)) continue;
                const int jx1 = t(1, floor, j), jy1 = t(2, floor, j), jx2 = t(3, floor, j), jy2 = t(4, floor, j);
                // An opening along y, with its ends in either order. The comparisons are strict,
                // so a column standing exactly at an end stays.
                if (jx1 == xc && jx2 == jx1) {
                    if ((jy1 < yc && yc < jy2) || (jy2 < yc && yc < jy1)) t(5, floor, c) = 0;
                } else if (jy1 == yc && jy2 == jy1) {
                    if ((jx1 < xc && xc < jx2) || (jx2 < xc && xc < jx1)) t(5, floor, c) = 0;
                } else if (jx1 != jx2 && jy1 != jy2) {
                    // A slanted opening: the column on its line, strictly between its ends.
                    const long cross = long(xc - jx1) * (jy2 - jy1) - long(yc - jy1) * (jx2 - jx1);
                    // The projection on the opening, to be held against its squared length. For an
                    // opening from (0, 0) to (480, 240) and a column at (240, 120), cross is 57600
                    // - 57600 = 0 and along is 144000 of 288000, so the column goes. At (480, 240)
                    // along equals len2 and it stays.
                    const long along = long(xc - jx1) * (jx2 - jx1) + long(yc - jy1) * (jy2 - jy1);
                    const long len2 = long(jx2 - jx1) * (jx2 - jx1) + long(jy2 - jy1) * (jy2 - jy1);
                    if (cross == 0 && 0 < along && along < len2) t(5, floor, c) = 0;
                }
            }
        }
    }
}

TEST_F(PlanLookups, PlanCleanUpOnRandomPlansMatchesEveryPair) {
    std::mt19937 rng(8787);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Two column codes (3, 103), seven openings (2, 4, 5, 6, 7, 11, 102) and four that are
    // neither, with an already empty row and a negative code among them.
    const int16_t codes[] = {3, 103, 2, 4, 5, 6, 7, 11, 102, 1, 0, -3, 8};
    int removed = 0;
    for (int plan = 0; plan < 40; ++plan) {
        CgModel a;
        a.ProjectSettings[9] = int16_t(1 + plan % 3);
        for (int floor = 1; floor <= a.floors(); ++floor)
            for (int n = pick(1, 250); n > 0; --n) {
                const int i = a.planNext[size_t(floor)]++;
                // Start points share a grid of 25 x 25, so up to 250 rows on a floor often touch
                // or cover each other.
                const int x = pick(-12, 12) * 240, y = pick(-12, 12) * 240, len = pick(-4, 4) * 240;
                const int code = codes[pick(0, 12)];
                const int shape = pick(0, 3);  // along x, along y, a point, slanted
                // Column 6 is 44 for about one row in five, otherwise 0 to 10 or 81 to 91, and
                // column 7 runs from -1 to 2. About one opening in five can therefore take a step.
                const std::array<int, 7> v{x, y, shape == 1 || shape == 2 ? x : x + len,
                                           shape == 0 || shape == 2 ? y : y + len, code,
                                           pick(0, 4) == 0 ? 44 : pick(0, 1) * 81 + pick(0, 10), pick(-1, 2)};
                for (int k = 1; k <= 7; ++k) a.PlanElementTable(k, floor, i) = int16_t(v[size_t(k - 1)]);
            }
        // Both a and b are changed below, so the untouched plan is kept to tell which rows were
        // columns at the start.
        const CgModel before = a;
        CgModel b = a;
        RoofPlanCleanUp(a);
        PlanCleanUpEveryPair(b);
        for (int floor = 1; floor <= a.floors(); ++floor)
            for (int i = 1; i < a.planNext[size_t(floor)]; ++i) {
                // All seven columns of each row are compared, removed rows included, so an end
                // moved wrongly fails as well as a wrong removal.
                for (int k = 1; k <= 7; ++k)
                    ASSERT_EQ(a.PlanElementTable(k, floor, i), b.PlanElementTable(k, floor, i))
                        << plan << " " << floor << " " << i << " " << k;
                const int code = before.PlanElementTable(5, floor, i);
                removed += code != 0 && code % 100 == 3 && b.PlanElementTable(5, floor, i) == 0;
            }
    }
    // Columns do fall inside openings on the random plans.
    EXPECT_GT(removed, 100) << removed;
}

}  // namespace
