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

}  // namespace
