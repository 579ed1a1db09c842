// The bird's-eye model build with its indexes against the same build scanning
// every wall, corner and element (everyPair): the same edges, faces, order and
// completed heights on random plans and on a house tiled side by side.
#include "design/birdseye/tyo_model.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/perspective/tests/entrance_front.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace design::tyo {
namespace {

using B = base::Bounds;

struct Plan {
    base::Table<int16_t, 3> plan, rooms, symbols;
    base::Table<int16_t, 1> settings;
    int planNext = 1;
    const shared::symlib::SymbolLibrary* fittings = nullptr;
    explicit Plan(int capacity) {
        plan.ReDim(std::array<B, 3>{B{1, 9}, B{1, 1}, B{0, capacity}});
        rooms.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{0, 1}});
        symbols.ReDim(std::array<B, 3>{B{1, 8}, B{1, 1}, B{0, 1}});
        settings.ReDim(std::array<B, 1>{B{1, 15}});
        settings(2) = 3000;
        settings(8) = 105;
        settings(9) = 1;
        settings(10) = 1820;
    }
    void Element(const std::vector<int>& f) {
        for (int k = 0; k < static_cast<int>(f.size()); ++k) plan(k + 1, 1, planNext) = static_cast<int16_t>(f[k]);
        ++planNext;
    }
    FloorInput Input(bool everyPair) const {
        FloorInput in;
        in.plan = &plan;
        in.planNext = planNext;
        in.rooms = &rooms;
        in.roomNext = 1;
        in.roomNextFloor1 = 1;
        in.symbols = &symbols;
        in.symbolNext = 1;
        in.settings = &settings;
        in.everyPair = everyPair;
        in.fittings = fittings;
        return in;
    }
};

struct Outcome {
    std::vector<int> edges, faces;
    std::vector<int> completed;
    int edgeNext = 0, faceNext = 0;
    bool stopped = false;  // the build stopped on a run-time error
};

Outcome Run(const Plan& p, bool everyPair) {
    TyoWork m;
    Outcome o;
    try {
        BuildModel(m, p.Input(everyPair));
    } catch (const base::RunError&) {
        o.stopped = true;
    }
    o.edgeNext = m.edgeNext;
    o.faceNext = m.faceNext;
    for (int i = 1; i < m.edgeNext; ++i)
        for (int k = 1; k <= 7; ++k) o.edges.push_back(m.edges(k, i));
    for (int f = 1; f < m.faceNext; ++f) {
        o.faces.push_back(m.faceVertices(f));
        for (int c = 1; c <= 3; ++c)
            for (int v = 1; v <= 4; ++v) o.faces.push_back(m.faces(f, c, v));
    }
    for (const CompletedHeights& c : m.completed) o.completed.insert(o.completed.end(), {c.element, c.field7, c.field8});
    return o;
}

void ExpectSame(const Plan& p, const std::string& what) {
    const Outcome a = Run(p, false), b = Run(p, true);
    EXPECT_EQ(a.stopped, b.stopped) << what;
    EXPECT_EQ(a.edgeNext, b.edgeNext) << what;
    EXPECT_EQ(a.faceNext, b.faceNext) << what;
    EXPECT_EQ(a.edges, b.edges) << what;
    EXPECT_EQ(a.faces, b.faces) << what;
    EXPECT_EQ(a.completed, b.completed) << what;
}

// A point of a coarse grid, now and then a little off it so that the
// nearness rules (10, 20, 30, 40 units) are tried on both sides.
int Coord(std::mt19937& rng, int cells) {
    int v = static_cast<int>(rng() % cells) * 480;
    if (rng() % 4 == 0) v += static_cast<int>(rng() % 81) - 40;
    return v;
}

void RandomElement(std::mt19937& rng, Plan& p, int cells) {
    static const int kinds[] = {1, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19};
    const int kind = kinds[rng() % std::size(kinds)];
    const int x1 = Coord(rng, cells), y1 = Coord(rng, cells);
    int x2 = x1, y2 = y1;
    switch (rng() % 6) {
        case 0: case 1: x2 = Coord(rng, cells); break;    // along x
        case 2: case 3: y2 = Coord(rng, cells); break;    // along y
        case 4: x2 = Coord(rng, cells), y2 = Coord(rng, cells); break;  // slanting
        default: break;                                    // no length
    }
    static const int types[] = {0, 1, 2, 10, 44, 10001, 20002};
    int f6 = types[rng() % std::size(types)];
    if (kind == 12 || kind == 13) f6 = 200 + static_cast<int>(rng() % 300);
    int f7 = 0, f8 = 0;
    if (rng() % 3 != 0) {
        f7 = static_cast<int>(rng() % 2400);
        f8 = static_cast<int>(rng() % 2400);
    }
    int f5 = kind;
    if (rng() % 6 == 0) f5 += 300;  // heights of its own
    p.Element({x1, y1, x2, y2, f5, f6, f7, f8});
}

TEST(BirdsEyeModelIndex, RandomPlansBuildTheSameModelAsEveryPair) {
    std::mt19937 rng(87);
    for (int plan = 0; plan < 30; ++plan) {
        const int count = 20 + static_cast<int>(rng() % 140);
        const int cells = 3 + static_cast<int>(rng() % 8);
        Plan p(400);
        for (int i = 0; i < count; ++i) RandomElement(rng, p, cells);
        ExpectSame(p, "plan " + std::to_string(plan));
    }
}

// A small house: an outer box with a partition, windows, a door with its
// joined part, a sliding fitting with an option digit at a wall end, columns,
// a bay wall and elements with heights of their own, one without heights
// touching one with them; near misses of the nearness rules.
void House(Plan& p, int dx, int dy) {
    const auto e = [&](std::vector<int> f) {
        f[0] += dx, f[2] += dx, f[1] += dy, f[3] += dy;
        p.Element(f);
    };
    e({0, 0, 2880, 0, 1});
    e({2880, 0, 2880, 1920, 1});
    e({2880, 1920, 0, 1920, 1});
    e({0, 1920, 0, 0, 1});
    e({1440, 0, 1440, 960, 1});
    e({1440, 960, 1440, 1920, 1});
    e({480, 0, 960, 0, 6, 10, 1100, 2000});
    e({1920, 1920, 2400, 1920, 4, 2, 0, 0});
    e({2400, 1920, 2880, 1920, 2, 10001, 1800, 2000});
    e({0, 960, 0, 1440, 5, 44, 1800, 2000});
    e({1440, 960, 1440, 1440, 2, 1, 1800, 2000});
    e({960, 960, 960, 960, 3});
    e({1440, 960, 1440, 960, 3});
    e({2400, 480, 2400, 480, 12, 300, 300});
    e({2880, 480, 2880, 1440, 18, 0, 900, 0});
    e({480, 480, 960, 480, 301, 0, 0, 0});
    e({960, 480, 1200, 480, 301, 0, 400, 2000});
    e({2000, 0, 2000, 0, 303, 0, 400, 2000});
    e({100, 1800, 700, 1800, 19});
    // A free-standing wall, a window 15 past its end (its end face and a
    // joined segment) and a door across near its start (not parallel).
    e({1900, 960, 2424, 960, 1});
    e({2439, 960, 2700, 960, 6, 10, 1100, 2000});
    e({1910, 985, 1910, 1400, 4, 2, 0, 0});
}

TEST(BirdsEyeModelIndex, TiledHousesBuildTheSameModelAsEveryPair) {
    for (const int side : {1, 2, 4, 6}) {
        Plan p(22 * side * side + 1);
        for (int a = 0; a < side; ++a)
            for (int d = 0; d < side; ++d) House(p, a * 3360, d * 2400);
        ExpectSame(p, "tiled " + std::to_string(side));
    }
    // Houses side by side sharing their walls: joints across the copies, and
    // beyond 500 walls and 499 corners.
    Plan p(22 * 144 + 1);
    for (int a = 0; a < 12; ++a)
        for (int d = 0; d < 12; ++d) House(p, a * 2880 - 15000, d * 1920 - 12000);
    ExpectSame(p, "shared walls");
}


// An entrance front (design/perspective/tests/entrance_front.h).
void EntranceFront(Plan& p, int dx, int dy, int code) {
    for (const pers_test::FrontElement& r : pers_test::EntranceFront(dx, dy, code))
        p.Element(std::vector<int>(r.begin(), r.end()));
}

// Entrance fronts tiled side by side (at a pitch of their width their
// copies share walls), with the shipped fittings, an entrance it draws and
// one it holds no drawing for (that one is built by its kind): the
// joins of doors and parts and the marked elements' donors asked near
// their ends give what going over every element gives.
TEST(BirdsEyeModelIndex, EntranceJoinsAndMarkedDonorsBuildTheSameModelAsEveryPair) {
    const auto lib = shared::symlib::SymbolLibrary::FromFile(
        shared::symlib::Lib::Fittings, testing_support::BuildProgramFolder() + QStringLiteral("ZUDUROV.tlk"));
    ASSERT_TRUE(shared::tategu::HoldsShapes(lib));
    for (const int code : {81, 82, 85})
        for (const int side : {1, 3, 5}) {
            for (const int pitch : {2880, 3360}) {
                Plan p(20 * side * side + 1);
                p.fittings = &lib;
                for (int a = 0; a < side; ++a)
                    for (int d = 0; d < side; ++d) EntranceFront(p, a * pitch, d * 1920, code);
                ExpectSame(p, "fitting " + std::to_string(code) + ", tiled " + std::to_string(side) + " at " +
                                  std::to_string(pitch));
            }
        }
}

}  // namespace
}  // namespace design::tyo
