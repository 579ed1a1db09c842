// The random houses the matrix runs (tools/projgen/random_house.h): the
// same seed gives the same house, no window stands across a wall meeting its
// run or behind a lower roof, and the seeds from kExtendedSeeds on bring the
// shapes added later.
#include "tools/projgen/random_house.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

struct Line {
    int floor;
    std::vector<int> w;
};

// The description's "wall", "plan" and "room" statements by floor.
std::map<QString, std::vector<Line>> Statements(const QString& text) {
    std::map<QString, std::vector<Line>> out;
    int floor = 0;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty() || w[0].startsWith(u'#')) continue;
        if (w[0] == QLatin1String("floor")) floor = w.value(1).toInt();
        if (w[0] != QLatin1String("wall") && w[0] != QLatin1String("plan") && w[0] != QLatin1String("room")) continue;
        Line l{floor, {}};
        for (int k = 1; k < w.size(); ++k) l.w.push_back(w[k].toInt());
        out[w[0]].push_back(l);
    }
    return out;
}

// Whether the point lies inside a box room of the floor: an indoor one, or
// with `balcony` a ベランダ.
bool InRoom(const std::vector<Line>& rooms, int floor, int x, int y, bool balcony = false) {
    for (const Line& r : rooms) {
        if (r.floor != floor || r.w.size() < 5 || std::abs(r.w[4]) > 100) continue;
        if (balcony ? r.w[4] != 18 : r.w[4] == 6 || r.w[4] == 18) continue;
        if (r.w.size() >= 8 && r.w[7] >= 10000) continue;  // a triangle
        if (x > std::min(r.w[0], r.w[2]) && x < std::max(r.w[0], r.w[2]) && y > std::min(r.w[1], r.w[3]) && y < std::max(r.w[1], r.w[3]))
            return true;
    }
    return false;
}

TEST(RandomHouses, TheSameSeedGivesTheSameHouse) {
    for (const uint32_t seed : {7u, 1178u, projgen::kExtendedSeeds + 6}) {
        const projgen::RandomHouse a = projgen::MakeRandomHouse(seed), b = projgen::MakeRandomHouse(seed);
        EXPECT_EQ(a.description, b.description) << seed;
        EXPECT_EQ(a.roofs.size(), b.roofs.size()) << seed;
    }
}

// The houses of the seeds below kSavedSeeds, their roofs and stairs as one
// checksum (FNV-1a over their text): the shapes added for the saved seeds
// leave them byte for byte as they were.
uint64_t HousesChecksum(uint32_t from, uint32_t to) {
    uint64_t h = 1469598103934665603ull;
    const auto add = [&](const QString& s) {
        for (const char c : s.toUtf8()) h = (h ^ uint8_t(c)) * 1099511628211ull;
    };
    for (uint32_t seed = from; seed <= to; ++seed) {
        const projgen::RandomHouse r = projgen::MakeRandomHouse(seed);
        add(r.code + r.description + r.shape);
        for (const projgen::RandomRoof& b : r.roofs)
            add(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8;").arg(b.floor).arg(b.form).arg(b.ax).arg(b.ay).arg(b.bx).arg(b.by).arg(b.pitch).arg(b.eave));
        for (const projgen::RandomStair& s : r.stairs)
            add(QStringLiteral("%1 %2 %3 %4 %5 %6 %7;").arg(s.floor).arg(s.ax).arg(s.ay).arg(s.bx).arg(s.by).arg(s.cx).arg(s.cy));
    }
    return h;
}

TEST(RandomHouses, SeedsBelowTheSavedOnesKeepTheirHouses) {
    EXPECT_EQ(HousesChecksum(1, 400), 11151880779778412885ull);
    EXPECT_EQ(HousesChecksum(projgen::kExtendedSeeds, projgen::kExtendedSeeds + 400), 16657529434662085005ull);
    EXPECT_EQ(HousesChecksum(projgen::kSavedSeeds - 200, projgen::kSavedSeeds - 1), 14337410342857876423ull);
}

// A window on an axis-parallel wall: no wall of the other direction ends on
// its line within 120 units of it, and on an upper storey the outside before
// it is no room of the storey below (whose roof would stand before it).
TEST(RandomHouses, WindowsClearOfWallsMeetingTheirRunAndOfLowerRoofs) {
    int windows = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const auto st = Statements(projgen::MakeRandomHouse(seed).description);
        const auto& walls = st.count("wall") ? st.at("wall") : std::vector<Line>{};
        const auto& rooms = st.count("room") ? st.at("room") : std::vector<Line>{};
        if (!st.count("plan")) continue;
        for (const Line& p : st.at("plan")) {
            if (p.w.size() < 5 || p.w[4] != 2) continue;
            const int x1 = p.w[0], y1 = p.w[1], x2 = p.w[2], y2 = p.w[3];
            if (x1 != x2 && y1 != y2) continue;  // on the oblique wall
            ++windows;
            const bool horizontal = y1 == y2;
            const int lo = horizontal ? std::min(x1, x2) : std::min(y1, y2), hi = horizontal ? std::max(x1, x2) : std::max(y1, y2);
            for (const Line& w : walls) {
                if (w.floor != p.floor) continue;
                for (int end = 0; end < 2; ++end) {
                    const int ex = w.w[size_t(2 * end)], ey = w.w[size_t(2 * end + 1)];
                    const bool across = horizontal ? w.w[0] == w.w[2] && ey == y1 : w.w[1] == w.w[3] && ex == x1;
                    const int at = horizontal ? ex : ey;
                    EXPECT_FALSE(across && at > lo - 120 && at < hi + 120)
                        << "seed " << seed << " floor " << p.floor << ": the window (" << x1 << ',' << y1 << ")-(" << x2 << ','
                        << y2 << ") stands across a wall meeting its run at " << at;
                }
            }
            if (p.floor < 2) continue;
            const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
            for (const int side : {-240, 240}) {
                const int ox = horizontal ? mx : mx + side, oy = horizontal ? my + side : my;
                // The room's side, or a balcony before it (over the room below).
                if (InRoom(rooms, p.floor, ox, oy) || InRoom(rooms, p.floor, ox, oy, true)) continue;
                EXPECT_FALSE(InRoom(rooms, p.floor - 1, ox, oy))
                    << "seed " << seed << " floor " << p.floor << ": the window (" << x1 << ',' << y1 << ")-(" << x2 << ','
                    << y2 << ") stands behind a lower roof";
            }
        }
    }
    EXPECT_GT(windows, 300);
}

// Each shape added for the seeds from kExtendedSeeds on comes within their
// first hundred; a stair's treads are stored as the description says: the
// first corner plain, the others +-(coordinate + 10000), twelve treads of
// 80 units a module wide.
TEST(RandomHouses, ExtendedSeedsBringTheNewShapes) {
    std::map<std::string, int> seen;
    for (uint32_t seed = projgen::kExtendedSeeds + 1; seed <= projgen::kExtendedSeeds + 100; ++seed) {
        const projgen::RandomHouse h = projgen::MakeRandomHouse(seed);
        const std::string shape = h.shape.toStdString();
        for (const char* s : {"a stair on floor", "a コの字 courtyard plan", "a ロの字 courtyard plan", "a corner cut at 1:2",
                              "with nothing under it", "its eave against the main block's wall"})
            if (shape.find(s) != std::string::npos) ++seen[s];
        if (shape.find("a stair on floor") == std::string::npos) continue;
        int treads = 0;
        auto st = Statements(h.description);
        for (const Line& r : st["room"]) {
            if (r.w.size() < 8 || std::abs(r.w[4]) <= 100) continue;
            ++treads;
            const auto v = [&](int k) { return std::abs(r.w[size_t(k)]) - 10000; };
            EXPECT_GT(r.w[1], 0) << seed << ": a tread going up";
            EXPECT_EQ(v(2) - r.w[0], 80) << seed;
            EXPECT_EQ(v(5) - v(1), 960) << seed;
            EXPECT_EQ(v(6), r.w[0]) << seed;
        }
        EXPECT_EQ(treads % 12, 0) << seed;
    }
    for (const char* s : {"a stair on floor", "a コの字 courtyard plan", "a ロの字 courtyard plan", "a corner cut at 1:2",
                          "with nothing under it", "its eave against the main block's wall"})
        EXPECT_GT(seen[s], 0) << s;
    // The seeds below keep their houses: none of the new shapes.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const std::string shape = projgen::MakeRandomHouse(seed).shape.toStdString();
        EXPECT_EQ(shape.find("courtyard"), std::string::npos) << seed;
        EXPECT_EQ(shape.find("a stair"), std::string::npos) << seed;
    }
}

// The seeds from kSavedSeeds on carry their stairs as 階段設定's picks, not
// as tread rows: each in a 廊下 of its own on the floor it rises from, two
// modules by one, under a room of the floor it arrives at; three-storey
// houses among the first hundred have a stair up to the third storey.
TEST(RandomHouses, SavedSeedsEnterTheirStairsInHallsUnderTheStoreyAbove) {
    int stairs = 0, toThird = 0;
    for (uint32_t seed = projgen::kSavedSeeds + 1; seed <= projgen::kSavedSeeds + 100; ++seed) {
        const projgen::RandomHouse h = projgen::MakeRandomHouse(seed);
        auto st = Statements(h.description);
        // The rooms of each floor, as the description gives them.
        std::map<int, std::vector<std::array<int, 5>>> rooms;
        int floor = 0;
        for (const QString& line : h.description.split(u'\n')) {
            const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
            if (w.value(0) == QLatin1String("floor")) floor = w.value(1).toInt();
            if (w.value(0) == QLatin1String("room") && w.size() >= 6)
                rooms[floor].push_back({w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toInt(), w[5].toInt()});
        }
        for (const Line& r : st["room"]) EXPECT_LE(std::abs(r.w[4]), 100) << seed << ": a tread row in the description";
        for (const projgen::RandomStair& s : h.stairs) {
            ++stairs;
            toThird += s.floor == 2;
            const int x1 = s.ax, y1 = s.ay, x2 = s.cx, y2 = s.by;
            EXPECT_EQ(s.ax, s.bx) << seed;
            EXPECT_EQ(x2 - x1, 1920) << seed;
            EXPECT_EQ(y2 - y1, 960) << seed;
            bool hall = false, above = false;
            for (const auto& r : rooms[s.floor]) hall = hall || (r == std::array<int, 5>{x1, y1, x2, y2, 13});
            above = true;
            for (int x = x1 + 480; x < x2; x += 960) {
                bool in = false;
                for (const auto& r : rooms[s.floor + 1])
                    in = in || (r[4] != 6 && r[4] != 15 && r[4] != 18 && r[0] < x && x < r[2] && r[1] < y1 + 480 && y1 + 480 < r[3]);
                above = above && in;
            }
            EXPECT_TRUE(hall) << seed << ": no 廊下 under the stair on floor " << s.floor;
            EXPECT_TRUE(above) << seed << ": no room of floor " << s.floor + 1 << " over the stair";
        }
    }
    EXPECT_GT(stairs, 20);
    EXPECT_GT(toThird, 3);
    for (uint32_t seed = projgen::kExtendedSeeds + 1; seed <= projgen::kExtendedSeeds + 100; ++seed)
        EXPECT_TRUE(projgen::MakeRandomHouse(seed).stairs.empty()) << seed;
}

// The rooms the saved seeds have the room tool enter: each ベランダ a
// module deep along a side its storey is set back from, over rooms of the
// storey below in every cell, with no wall of its own floor along its open
// sides, a door to it from the storey, and no roof strip of the floor below
// under it; each 吹抜 a box of the storey it opens, not in the description.
TEST(RandomHouses, SavedSeedsEnterTheirVerandasOverTheRoomsBelowWithTheRoomTool) {
    int verandas = 0, voids = 0;
    for (uint32_t seed = projgen::kSavedSeeds + 1; seed <= projgen::kSavedSeeds + 100; ++seed) {
        const projgen::RandomHouse h = projgen::MakeRandomHouse(seed);
        auto st = Statements(h.description);
        for (const Line& r : st["room"]) EXPECT_NE(r.w[4], 15) << seed << ": a 吹抜 written, not entered";
        for (const projgen::RandomRoom& e : h.rooms) {
            const int x1 = std::min(e.ax, e.bx), x2 = std::max(e.ax, e.bx), y1 = std::min(e.ay, e.by), y2 = std::max(e.ay, e.by);
            if (e.tool == 13) {
                ++voids;
                EXPECT_GE(e.floor, 2) << seed;
                continue;
            }
            ASSERT_EQ(e.tool, 16) << seed;
            ++verandas;
            EXPECT_TRUE(x2 - x1 == 960 || y2 - y1 == 960) << seed << ": a ベランダ a module deep";
            for (int x = x1 + 480; x < x2; x += 960)
                for (int y = y1 + 480; y < y2; y += 960) {
                    EXPECT_TRUE(InRoom(st["room"], e.floor - 1, x, y)) << seed << ": the ベランダ's cell at (" << x << ',' << y << ") over no room";
                    EXPECT_FALSE(InRoom(st["room"], e.floor, x, y)) << seed << ": the ベランダ over a room of its own floor";
                    for (const projgen::RandomRoof& r : h.roofs) {
                        if (r.floor != e.floor - 1 || r.form != 3) continue;
                        EXPECT_FALSE(x > std::min(r.ax, r.bx) && x < std::max(r.ax, r.bx) && y > std::min(r.ay, r.by) && y < std::max(r.ay, r.by))
                            << seed << ": a lean-to under the ベランダ at (" << x << ',' << y << ')';
                    }
                }
            // Walls of its floor on its outline: one side at most (the storey's own wall), with a door in it.
            int walledSides = 0, doors = 0;
            const std::array<std::array<int, 4>, 4> sides{{{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}, {x1, y1, x1, y2}}};
            for (const auto& sd : sides) {
                bool walled = false;
                for (const char* kind : {"wall", "plan"})
                    for (const Line& w : st[kind]) {
                        if (w.floor != e.floor || w.w.size() < 5) continue;
                        if (const int k = w.w[4] % 100; k == 3 || (k >= 15 && k <= 17)) continue;  // a post
                        const bool along = sd[1] == sd[3] ? w.w[1] == sd[1] && w.w[3] == sd[1] && std::max(w.w[0], w.w[2]) > sd[0] && std::min(w.w[0], w.w[2]) < sd[2]
                                                          : w.w[0] == sd[0] && w.w[2] == sd[0] && std::max(w.w[1], w.w[3]) > sd[1] && std::min(w.w[1], w.w[3]) < sd[3];
                        if (!along) continue;
                        walled = true;
                        doors += kind == std::string("plan") && w.w.size() >= 5 && w.w[4] == 2;
                    }
                walledSides += walled;
            }
            EXPECT_EQ(walledSides, 1) << seed << ": the ベランダ walled on " << walledSides << " sides";
            EXPECT_GE(doors, 1) << seed << ": no door to the ベランダ";
        }
    }
    EXPECT_GT(verandas, 15);
    EXPECT_GT(voids, 10);
}

// T plans among the saved seeds: a one-storey house whose wing stands off
// its side's middle (a module of that side clear at either end at least),
// under a gable whose ridge runs away from the main block and whose box is
// dragged on into the main block half a module past where that ridge meets
// the main roof's slope; the main roof a hip or a gable with a slope to the
// wing.
TEST(RandomHouses, SavedSeedsHaveTPlansWhoseWingRoofRunsIntoTheMainRoof) {
    int tPlans = 0;
    for (uint32_t seed = projgen::kSavedSeeds + 1; seed <= projgen::kSavedSeeds + 400; ++seed) {
        const projgen::RandomHouse h = projgen::MakeRandomHouse(seed);
        if (!h.shape.contains(QStringLiteral("a T plan"))) continue;
        ++tPlans;
        ASSERT_GE(h.roofs.size(), 2u) << seed;
        const projgen::RandomRoof& top = h.roofs[0];
        // The wing's gable: the floor-1 gable after the main roof.
        const projgen::RandomRoof* wing = nullptr;
        for (size_t k = 1; k < h.roofs.size(); ++k)
            if (h.roofs[k].form == 1 || h.roofs[k].form == 2) wing = &h.roofs[k];
        ASSERT_NE(wing, nullptr) << seed;
        const bool east = wing->form == 1;  // its ridge along x: a wing to the east
        // The main block's walls: the top roof's box less its eaves.
        const int grow = h.shape.contains(QStringLiteral("over the eaves outline")) ? 480 : 0;
        const int mx2 = top.bx - grow, my2 = top.by - grow, mx1 = top.ax + grow, my1 = top.ay + grow;
        const int w1 = east ? wing->ay + grow : wing->ax + grow, w2 = east ? wing->by - grow : wing->bx - grow;
        const int s1 = east ? my1 : mx1, s2 = east ? my2 : mx2;
        EXPECT_GE(w1 - s1, 960) << seed << ": the wing at an end of its side";
        EXPECT_GE(s2 - w2, 960) << seed << ": the wing at an end of its side";
        const int reach = (w2 - w1) / 2 + 480, wall = east ? mx2 : my2, into = east ? wing->ax : wing->ay;
        EXPECT_EQ(into, std::max(wall - reach, east ? (mx1 + mx2) / 2 : (my1 + my2) / 2)) << seed << ": the wing's roof not run into the main roof";
        EXPECT_TRUE(top.form == 0 || top.form == (east ? 2 : 1)) << seed << ": the wing's ridge meets the main roof's gable end";
    }
    EXPECT_GT(tPlans, 5);
}

// The 入母屋 of the saved seeds, entered face by face over the eaves
// outline half a module out from the top storey's walls: two long faces of
// six corners and two end faces of four, each starting along its eave, the
// hips rising a module in from every corner, the gables' foot level and the
// ridge along the middle; no one-step roof on that storey.
TEST(RandomHouses, SavedSeedsEnterAHipGableFaceByFace) {
    int hipGables = 0;
    for (uint32_t seed = projgen::kSavedSeeds + 1; seed <= projgen::kSavedSeeds + 100; ++seed) {
        const projgen::RandomHouse h = projgen::MakeRandomHouse(seed);
        if (h.faces.empty()) continue;
        ++hipGables;
        ASSERT_EQ(h.faces.size(), 4u) << seed;
        std::array<size_t, 4> corners{};
        int x1 = 1 << 30, y1 = 1 << 30, x2 = -(1 << 30), y2 = -(1 << 30);
        for (size_t k = 0; k < 4; ++k) {
            corners[k] = h.faces[k].outline.size();
            for (const auto& [x, y] : h.faces[k].outline) x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
        EXPECT_EQ(corners, (std::array<size_t, 4>{4, 4, 6, 6})) << seed;
        // Each gable's foot (an end face's top) picked off its ends and made 壁付.
        ASSERT_EQ(h.kinds.size(), 2u) << seed;
        for (size_t k = 0; k < 2; ++k) {
            const auto [ax, ay] = h.faces[k].outline[2];
            const auto [bx, by] = h.faces[k].outline[3];
            const projgen::RandomKindChange& c = h.kinds[k];
            EXPECT_EQ(c.kind, 6) << seed;
            EXPECT_EQ((c.x - ax) * (by - ay), (c.y - ay) * (bx - ax)) << seed << ": the pick off the gable's foot";
            const double t = ax == bx ? double(c.y - ay) / (by - ay) : double(c.x - ax) / (bx - ax);
            EXPECT_TRUE(t > 0.1 && t < 0.9 && std::abs(t - 0.5) > 0.1) << seed << ": the pick near an end or past the ridge's end (t " << t << ')';
        }
        for (const projgen::RandomFace& f : h.faces) {
            // The eave: the first edge, on the outline's box.
            const auto [ax, ay] = f.outline[0];
            const auto [bx, by] = f.outline[1];
            EXPECT_TRUE((ay == by && (ay == y1 || ay == y2)) || (ax == bx && (ax == x1 || ax == x2))) << seed;
            // The corners past the eave a module in from the outline's box.
            for (size_t k = 2; k < f.outline.size(); ++k) {
                const auto [x, y] = f.outline[k];
                EXPECT_TRUE(x - x1 >= 960 && x2 - x >= 960 && y - y1 >= 960 && y2 - y >= 960) << seed << " corner " << k;
            }
        }
        const int storey = h.faces[0].floor;
        const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        for (const projgen::RandomRoof& r : h.roofs)
            EXPECT_FALSE(r.floor == storey && cx > std::min(r.ax, r.bx) && cx < std::max(r.ax, r.bx) && cy > std::min(r.ay, r.by) && cy < std::max(r.ay, r.by))
                << seed << ": a one-step roof under the 入母屋";
        if (h.shape.contains(QStringLiteral("a wing"))) continue;  // the wing's rooms beside the block
        // The eaves outline half a module out from the walls of the storey's rooms.
        auto st = Statements(h.description);
        int rx1 = 1 << 30, ry1 = 1 << 30, rx2 = -(1 << 30), ry2 = -(1 << 30);
        for (const Line& r : st["room"])
            if (r.floor == storey && r.w[4] != 6 && r.w[4] != 18 && r.w.size() >= 8 && r.w[7] < 10000)
                rx1 = std::min({rx1, r.w[0], r.w[2]}), ry1 = std::min({ry1, r.w[1], r.w[3]}), rx2 = std::max({rx2, r.w[0], r.w[2]}),
                ry2 = std::max({ry2, r.w[1], r.w[3]});
        for (const projgen::RandomRoom& e : h.rooms)
            if (e.floor == storey && e.tool == 13)
                rx1 = std::min({rx1, e.ax, e.bx}), ry1 = std::min({ry1, e.ay, e.by}), rx2 = std::max({rx2, e.ax, e.bx}), ry2 = std::max({ry2, e.ay, e.by});
        EXPECT_EQ((std::array<int, 4>{x1, y1, x2, y2}), (std::array<int, 4>{rx1 - 480, ry1 - 480, rx2 + 480, ry2 + 480})) << seed;
    }
    EXPECT_GT(hipGables, 10);
}

}  // namespace
