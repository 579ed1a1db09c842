// The braces of the house from the brace marks of the plan: marks on a wall
// are rated against the wall's length and take a section by the rating;
// marks beside a wall take a 36 × 90 piece, long beside a long wall.
#include "structure/common/struct_pi.h"
#include "base/numbers.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/geometry/box_grid.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "structure/takeoff/timber/timber_row.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace structure {

namespace {

constexpr double RunPi = StructPi;

bool IsWall(int f, int i) { return PlanElementTable(5, f, i) % 100 == 1; }

struct Wall {
    int x1, y1, x2, y2;
};
Wall WallOf(int f, int i) {
    return {PlanElementTable(1, f, i), PlanElementTable(2, f, i), PlanElementTable(3, f, i), PlanElementTable(4, f, i)};
}

bool Between(int v, int a, int b) { return (a <= v && v <= b) || (b <= v && v <= a); }

bool OnWall(const Wall& w, int px, int py) {
    if (std::abs(w.x2 - w.x1) <= 20)
        return std::abs(w.x2 - px) <= 20 && std::abs(w.y1 - py) > 20 && std::abs(w.y2 - py) > 20 &&
               Between(py, w.y1, w.y2);
    const double y = double(w.y2 - w.y1) / (w.x2 - w.x1) * (px - w.x1) + w.y1;
    return std::abs(py - y) <= 20 && std::abs(w.x1 - px) > 20 && std::abs(w.x2 - px) > 20 && Between(px, w.x1, w.x2);
}

double Length(const Wall& w) {
    const double dx = w.x2 - w.x1, dy = w.y2 - w.y1;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

int BraceWallAt(int floor, int px, int py) {
    for (int i = 1; i <= PlanElementCount(floor) - 1; ++i)
        if (++BraceWallsTried, IsWall(floor, i) && OnWall(WallOf(floor, i), px, py)) return i;
    return 0;
}

int BraceSectionClass(int r, int x1, int y1, int x2, int y2, bool& longPiece) {
    const Wall w{x1, y1, x2, y2};
    const double L = Length(w) * ModuleSize / 9600;
    const double theta = std::abs(x2 - x1) <= 20 ? RunPi / 2 : std::atan(double(y2 - y1) / (x2 - x1));
    const double c = std::abs(std::cos(theta)), s = std::abs(std::sin(theta));
    if (L <= 0) return 0;
    // A rating along a wall that runs exactly along x has no sine: it is
    // rated with the cosine, as the other form is.
    double m = r < 10000 ? r / L / (s > 0 ? s : c) : (r - 10000) / L / c;
    m = base::CutDecimals(m, 1);
    if (m < 0.25) m = 0;
    else if (m < 0.75) m = 0.5;
    else if (m < 1.25) m = 1;
    else if (m < 1.75) m = 1.5;
    else if (m < 2.25) m = 2;
    else if (m < 2.75) m = 2.5;
    longPiece = L > 100;
    if (m >= 2.5) return 4;
    if (m >= 2) return 3;
    if (m >= 1.5) return 2;
    if (m > 0) return 1;
    return 0;
}

BraceTally BraceScan(int floors) {
    BraceTally t;
    std::vector<int> near;
    for (int f = 1; f <= floors; ++f) {
        CurrentFloor = int16_t(f);
        // The walls of the floor by their boxes (element i at i - 1): a mark
        // lies on a wall only within 20 units of its box.
        // A wall beside a mark is one along y stored upward (x1 = x2, y1 <
        // y2), filed as that run, or one stored rightward (x1 < x2), filed as
        // the run x1-x2 at its y1, the height its distance is measured at.
        std::vector<BoxGrid::Box> boxes, alongY, alongX;
        const BoxGrid::Box none{0, 0, -1, -1};
        for (int j = 1; j <= PlanElementCount(f) - 1; ++j) {
            const Wall w = WallOf(f, j);
            const bool wall = IsWall(f, j);
            boxes.push_back(wall ? BoxGrid::Box{std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2),
                                                std::max(w.y1, w.y2)}
                                 : none);
            alongY.push_back(wall && w.x1 == w.x2 ? BoxGrid::Box{w.x1, w.y1 + 1, w.x1, w.y2 - 1} : none);
            alongX.push_back(wall && w.x1 < w.x2 ? BoxGrid::Box{w.x1 + 1, w.y1, w.x2 - 1, w.y1} : none);
        }
        const BoxGrid walls(std::move(boxes)), besideY(std::move(alongY)), besideX(std::move(alongX));
        for (int i = 1; i <= SymbolElementCount(f) - 1; ++i) {
            if (SymbolElementTable(5, f, i) != 8) continue;
            if (SymbolElementTable(8, f, i) == 999) {
                const int px = SymbolElementTable(6, f, i), py = SymbolElementTable(7, f, i);
                int wall = 0;
                walls.Meeting({px - 21, py - 21, px + 21, py + 21}, near);
                for (int k : near)
                    if (++BraceWallsTried, OnWall(WallOf(f, k + 1), px, py)) {
                        wall = k + 1;
                        break;
                    }
                if (wall == 0) continue;
                const Wall w = WallOf(f, wall);
                bool longPiece = false;
                const int section = BraceSectionClass(SymbolElementTable(3, f, i), w.x1, w.y1, w.x2, w.y2, longPiece);
                if (section) ++t.wall[longPiece ? 2 : 1][section];
                continue;
            }
            const int px = SymbolElementTable(1, f, i), py = SymbolElementTable(2, f, i);
            const int d = SymbolElementTable(4, f, i);
            int best = 0, bestDistance = 1920;
            // Such a wall crosses the line through the mark across it within
            // 1920 units either side of the mark.
            if (d == 2 || d == 4) besideY.Meeting({px - 1919, py, px + 1919, py}, near);
            else if (d == 1 || d == 3) besideX.Meeting({px, py - 1919, px, py + 1919}, near);
            else near.clear();
            for (int k : near) {
                ++BraceWallsTried;
                const int j = k + 1;
                const Wall w = WallOf(f, j);
                int distance = -1;
                if (w.x1 == w.x2 && (d == 2 || d == 4)) {
                    if (w.y1 < py && py < w.y2) distance = std::abs(px - w.x1);
                } else if (w.x1 != w.x2 && (d == 1 || d == 3)) {
                    if (w.x1 < px && px < w.x2) distance = std::abs(py - w.y1);
                }
                if (distance >= 0 && distance < bestDistance) best = j, bestDistance = distance;
            }
            const double W = best ? Length(WallOf(f, best)) : 480;
            if ((W - 10) / 480 + 2 > 3)
                ++t.sideLong;
            else
                ++t.sideShort;
        }
    }
    return t;
}

void BraceCount(KozoRun& run) {
    const BraceTally t = BraceScan(run.floors);
    TakeoffRow& row = run.rows.row;
    row.kind = 7;
    row.unit = 21;
    const QString word = QStringLiteral("筋違　　");
    auto put = [&](int a, const char* length, int q) {
        row.quantity = q;
        TimberRow(run.rows, word, run.species[22], run.grade[22], a, 90, QString::fromLatin1(length));
    };
    put(36, "4", t.sideLong);
    put(36, "3", t.sideShort);
    const int sections[5] = {0, 15, 30, 45, 90};
    for (int s = 1; s <= 4; ++s) {
        put(sections[s], "3", t.wall[1][s]);
        put(sections[s], "4", t.wall[2][s]);
    }
}

}  // namespace structure
