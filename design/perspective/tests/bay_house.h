#pragma once
// A box house of 4 x 3 modules on every floor with one bay window (出窓) on
// one floor, written through the house generator and opened into the design
// tables as 図面入力 opens it; for the exterior perspective's and the
// bird's-eye view's bay tests. Coordinates are the description's own (the
// plan's north-west corner at 0, 0).
#include "base/testing/test_support.h"
#include "design/testing/open_project.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <array>

namespace design::bay_test {

inline constexpr int HouseX = 3840, HouseY = 2880, BayOut = 240;

struct BayHouse {
    int floors = 2;
    int bayFloor = 1;
    char side = 'N';        // 'N' the wall at y 0, 'S' at y 2880, 'E' at x 3840
    bool wallThrough = true;  // the wall drawn whole behind the bay, or stopping at it
    bool bayRoom = true;    // the bay's room (type 19) entered over it
};

// The bay's two roots on the wall's line and its two outer corners, in
// the order root 1, outer 1, outer 2, root 2.
inline std::array<std::array<int, 2>, 4> BayCorners(const BayHouse& h) {
    switch (h.side) {
    case 'N': return {{{960, 0}, {960, -BayOut}, {1920, -BayOut}, {1920, 0}}};
    case 'S': return {{{960, HouseY}, {960, HouseY + BayOut}, {1920, HouseY + BayOut}, {1920, HouseY}}};
    default: return {{{HouseX, 960}, {HouseX + BayOut, 960}, {HouseX + BayOut, 1920}, {HouseX, 1920}}};
    }
}

inline QString BayHouseText(const BayHouse& h) {
    QStringList d;
    d << "code BAYHS1" << "module 1820" << QStringLiteral("floors %1").arg(h.floors) << "foundation 500"
      << "eaves 3000 6000 9000" << "place 0 0";
    const auto c = BayCorners(h);
    auto words = [](std::initializer_list<int> v) {
        QStringList s;
        for (int x : v) s << QString::number(x);
        return s.join(' ');
    };
    for (int f = 1; f <= h.floors; ++f) {
        d << QStringLiteral("area %1 40.0").arg(f) << QStringLiteral("floor %1").arg(f);
        d << "room " + words({0, 0, HouseX, HouseY, 1});
        const bool bay = f == h.bayFloor;
        const std::array<std::array<int, 4>, 4> walls{{{0, 0, HouseX, 0}, {HouseX, 0, HouseX, HouseY},
                                                        {0, HouseY, HouseX, HouseY}, {0, 0, 0, HouseY}}};
        const int bayWall = h.side == 'N' ? 0 : h.side == 'E' ? 1 : 2;
        for (int w = 0; w < 4; ++w) {
            const auto& a = walls[size_t(w)];
            if (!bay || w != bayWall || h.wallThrough) {
                d << "wall " + words({a[0], a[1], a[2], a[3]});
                continue;
            }
            d << "wall " + words({a[0], a[1], c[0][0], c[0][1]});
            d << "wall " + words({c[3][0], c[3][1], a[2], a[3]});
        }
        if (!bay) continue;
        if (h.bayRoom)
            d << "room " + words({std::min(c[0][0], c[2][0]), std::min(c[0][1], c[2][1]), std::max(c[0][0], c[2][0]),
                                  std::max(c[0][1], c[2][1]), 19});
        // 出窓腰壁 on the wall's line, the two 出窓壁 out to the sash, the
        // sliding sash across the front with its heights set.
        d << "plan " + words({c[0][0], c[0][1], c[3][0], c[3][1], 318, 0, 0, 0, 0});
        d << "plan " + words({c[3][0], c[3][1], c[2][0], c[2][1], 301, 0, 0, 0, 0});
        d << "plan " + words({c[2][0], c[2][1], c[1][0], c[1][1], 302, 2000, 1100, 1800, 0});
        d << "plan " + words({c[0][0], c[0][1], c[1][0], c[1][1], 301, 0, 0, 0, 0});
    }
    return d.join('\n') + '\n';
}

// Writes the house into the folder's data folder and opens it.
inline void OpenBayHouse(const testing_support::TempProgramFolder& tp, const BayHouse& h) {
    QDir().mkpath(tp.dataPath());
    projgen::WriteHouse(projgen::ParseHouse(BayHouseText(h)), tp.dataPath());
    design::testing::OpenProject(tp.dataPath(), QStringLiteral("BAYHS1"));
}

}  // namespace design::bay_test
