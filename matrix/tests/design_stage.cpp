// The design program's generators on a house of the matrix: the project
// loaded, its one-step roofs entered as the roof palette enters them and the
// plan saved with them (the other programs read the saved files); then the
// roof lines judged, and the exterior perspective's hidden-line pass from
// every side and a low and a high eye checked by the depth oracle.
#include "matrix/tests/house_matrix.h"

#include <array>

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/birdseye/tyo_hidden.h"
#include "design/birdseye/tyo_model.h"
#include "design/birdseye/tyo_proj.h"
#include "design/detail/generator/hs_gen.h"
#include "design/detail/generator/hs_kinds.h"
#include "design/dxfout/plan/plan_dxf.h"
#include "design/elevation/ritu.h"
#include "design/dxfout/std_convert.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/output/sheet_layout.h"
#include "shared/plot/plot_file.h"
#include "design/interior/nai_geom.h"
#include "design/interior/nai_hidden.h"
#include "design/interior/nai_model.h"
#include "design/interior_elevation/face_scan.h"
#include "platform/canvas.h"
#include "design/perspective/pers_insen.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/roof/form_ych.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/roof/roof_tools.h"
#include "design/roof/yane_input.h"
#include "design/rooms/form_dansu.h"
#include "design/rooms/heya_input.h"
#include "design/state.h"
#include "design/shell/shell_state.h"
#include "design/testing/picks.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "tools/projgen/random_house.h"
#include "design/testing/open_project.h"

#include <QtCore/QFile>
#include <QtCore/QDateTime>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace matrix {

using namespace design;

namespace {

void Load(const QString& data, const char* code) {
    design::testing::OpenProject(data, QString::fromLatin1(code));
}

// The north-west corner of the walls of floor 1 (columns keep (0, 0) as
// their second point, so only walls are taken).
std::pair<int, int> WallCorner() {
    int ox = 32767, oy = 32767;
    for (int e = 1; e < PlanElementNext(1, 1); ++e) {
        if (!IsWall(PlanElementTable(5, 1, e))) continue;  // bay walls stand out of the walls
        ox = std::min({ox, int(PlanElementTable(1, 1, e)), int(PlanElementTable(3, 1, e))});
        oy = std::min({oy, int(PlanElementTable(2, 1, e)), int(PlanElementTable(4, 1, e))});
    }
    return {ox, oy};
}

std::string Where(int r) {
    std::ostringstream s;
    s << "roof line " << r << " (" << RoofPlanData.lines(1, 1, r) << ',' << RoofPlanData.lines(1, 2, r) << ")-("
      << RoofPlanData.lines(1, 4, r) << ',' << RoofPlanData.lines(1, 5, r) << ") floor "
      << RoofPlanData.lines(1, 8, r) % 10 << " kind " << RoofPlanData.lines(1, 7, r) % 100;
    return s.str();
}

// What rises along the axis-parallel roof line (x1, y1)-(x2, y2) of `floor`
// on the side away from the point (cx, cy) of the roof face the line bounds
// (plan units): `above`, how much of it has a room of a floor above beyond
// it or a wall or opening of a floor above standing on it (from 40 units on
// the face's side to 78 beyond: the storey above rises from the line);
// `own`, how much has a room of the line's own floor beyond it, where a
// higher roof of the storey may rise over a wall. `open`, the longest
// stretch of the line along which the storey above does not rise.
struct Rises {
    double above = 0, own = 0, open = 0;
};

// The longest stretch of from..to that no span covers.
double LongestOpen(std::vector<std::pair<int, int>> spans, int from, int to) {
    std::sort(spans.begin(), spans.end());
    double longest = 0;
    int reach = from;
    for (const auto& [lo, hi] : spans) {
        if (lo > reach) longest = std::max(longest, double(std::min(lo, to) - reach));
        reach = std::max(reach, hi);
    }
    return std::max(longest, double(to - std::min(reach, to)));
}

double Covered(std::vector<std::pair<int, int>> spans) {
    std::sort(spans.begin(), spans.end());
    double covered = 0;
    int reach = -32768;
    for (const auto& [lo, hi] : spans) {
        if (hi <= reach) continue;
        covered += hi - std::max(lo, reach);
        reach = hi;
    }
    return covered;
}

Rises RisesAlong(int floor, int x1, int y1, int x2, int y2, double cx, double cy) {
    std::vector<std::pair<int, int>> above, own;
    const bool across = y1 == y2;  // the line runs along x
    const int at = across ? y1 : x1, from = across ? std::min(x1, x2) : std::min(y1, y2),
              to = across ? std::max(x1, x2) : std::max(y1, y2);
    const int away = (across ? cy < y1 : cx < x1) ? 1 : -1;  // beyond the line: towards +away
    for (int f = floor; f <= 5; ++f) {
        if (!RoomNext.InBounds(f)) break;
        for (int r = 1; r < RoomNext(f); ++r) {
            if (RoomTable(5, f, r) == 0 || std::abs(int(RoomTable(5, f, r))) > 100) continue;  // a stair tread
            if (RoomTable(8, f, r) >= 10000) continue;  // a triangle: the boxes beside it tell
            const int a1 = std::min(RoomTable(1, f, r), RoomTable(3, f, r)), a2 = std::max(RoomTable(1, f, r), RoomTable(3, f, r));
            const int b1 = std::min(RoomTable(2, f, r), RoomTable(4, f, r)), b2 = std::max(RoomTable(2, f, r), RoomTable(4, f, r));
            const int lo = std::max(from, across ? a1 : b1), hi = std::min(to, across ? a2 : b2);
            const int n1 = across ? b1 : a1, n2 = across ? b2 : a2;
            if (hi - lo <= 24) continue;
            if (away > 0 ? (n1 <= at + 12 && n2 > at + 24) : (n2 >= at - 12 && n1 < at - 24))
                (f == floor ? own : above).push_back({lo, hi});
        }
        if (f == floor || !PlanElementNext.InBounds(1, f)) continue;
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            const int k = PlanElementTable(5, f, e);
            if (k == 0 || k < -100 || k > 100) continue;
            const int ex1 = PlanElementTable(1, f, e), ey1 = PlanElementTable(2, f, e);
            const int ex2 = PlanElementTable(3, f, e), ey2 = PlanElementTable(4, f, e);
            if (across ? ey1 != ey2 : ex1 != ex2) continue;
            const int off = ((across ? ey1 : ex1) - at) * away;
            if (off < -40 || off > 78) continue;
            const int lo = std::max(from, across ? std::min(ex1, ex2) : std::min(ey1, ey2));
            const int hi = std::min(to, across ? std::max(ex1, ex2) : std::max(ey1, ey2));
            if (hi - lo > 24) above.push_back({lo, hi});
        }
    }
    return {Covered(above), Covered(own), LongestOpen(above, from, to)};
}

// RisesAlong for a line oblique in plan, by stations every 24 units: a
// station counts for `above` where a room of a floor above covers the point
// 60 units beyond the line or a wall or opening of a floor above runs along
// the line within 40 of it, for `own` where a room of the line's own floor
// covers that point.
Rises RisesAlongOblique(int floor, int x1, int y1, int x2, int y2, double cx, double cy) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0) return {};
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    double nx = -uy, ny = ux;  // towards the side away from the face
    if ((cx - x1) * nx + (cy - y1) * ny > 0) nx = -nx, ny = -ny;
    const auto inRoom = [](int f, double x, double y) {
        for (int r = 1; r < RoomNext(f); ++r) {
            if (RoomTable(5, f, r) == 0 || std::abs(int(RoomTable(5, f, r))) > 100) continue;
            const double ax = RoomTable(1, f, r), ay = RoomTable(2, f, r), bx = RoomTable(3, f, r), by = RoomTable(4, f, r);
            if (RoomTable(8, f, r) >= 10000) {
                const double qx = RoomTable(6, f, r), qy = RoomTable(7, f, r);
                const auto side = [&](double px, double py, double sx, double sy) { return (sx - px) * (y - py) - (sy - py) * (x - px); };
                const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, qx, qy), d3 = side(qx, qy, ax, ay);
                if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
            } else if (x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) && y <= std::max(ay, by)) {
                return true;
            }
        }
        return false;
    };
    Rises out;
    const int n = std::max(1, int(len / 24));
    double run = 0;  // the open stretch up to this station
    for (int k = 0; k < n; ++k) {
        const double d = (k + 0.5) * len / n, px = x1 + ux * d, py = y1 + uy * d;
        const double bx = px + nx * 60, by = py + ny * 60;
        bool above = false, own = inRoom(floor, bx, by);
        for (int f = floor + 1; f <= 5 && !above; ++f) {
            if (!RoomNext.InBounds(f) || !PlanElementNext.InBounds(1, f)) break;
            above = inRoom(f, bx, by);
            for (int e = 1; e < PlanElementNext(1, f) && !above; ++e) {
                const int kind = PlanElementTable(5, f, e);
                if (kind == 0 || kind < -100 || kind > 100) continue;
                const double ex1 = PlanElementTable(1, f, e), ey1 = PlanElementTable(2, f, e);
                const double ex2 = PlanElementTable(3, f, e), ey2 = PlanElementTable(4, f, e);
                const double el = std::hypot(ex2 - ex1, ey2 - ey1);
                if (el < 24 || std::fabs(((ex2 - ex1) * uy - (ey2 - ey1) * ux) / el) > 0.05) continue;  // not along the line
                const double s = ((px - ex1) * (ex2 - ex1) + (py - ey1) * (ey2 - ey1)) / el;
                const double off = std::fabs((px - ex1) * (ey2 - ey1) - (py - ey1) * (ex2 - ex1)) / el;
                above = off <= 40 && s >= 0 && s <= el;
            }
        }
        if (above) out.above += len / n;
        if (own) out.own += len / n;
        run = above ? 0 : run + len / n;
        out.open = std::max(out.open, run);
    }
    return out;
}

// Whether a roof face of `floor` other than `face` stands more than 78 units
// above the level line (x1, y1)-(x2, y2) at height code z, over a point 78
// units beyond it (on the side away from (cx, cy)) somewhere along it: a
// higher roof of the storey, the wall under which rises over the line. Each
// face's plane is taken through three of its line ends (height codes count
// in plan units, smaller is higher), its outline by even-odd crossings.
bool HigherRoofBeyond(int floor, int face, int x1, int y1, int x2, int y2, int z, double cx, double cy) {
    const auto& L = RoofPlanData.lines;
    const int n = RoofPlanNext(1, 1, 1);
    const bool across = y1 == y2;
    const int away = (across ? cy < y1 : cx < x1) ? 1 : -1;
    std::map<int, std::vector<std::array<double, 3>>> ends;
    for (int r = 1; r < n; ++r) {
        if (L(1, 7, r) <= 0 || L(1, 8, r) % 10 != floor || L(1, 7, r) / 100 == face) continue;
        ends[L(1, 7, r) / 100].push_back({double(L(1, 1, r)), double(L(1, 2, r)), double(L(1, 3, r))});
        ends[L(1, 7, r) / 100].push_back({double(L(1, 4, r)), double(L(1, 5, r)), double(L(1, 6, r))});
    }
    for (const auto& [g, e] : ends) {
        // The plane: the first end, the one farthest from it, the one spanning the largest triangle.
        size_t i1 = 0, i2 = 0;
        double far = 0, area = 0;
        for (size_t k = 1; k < e.size(); ++k)
            if (const double d = std::hypot(e[k][0] - e[0][0], e[k][1] - e[0][1]); d > far) far = d, i1 = k;
        const double ux = e[i1][0] - e[0][0], uy = e[i1][1] - e[0][1];
        for (size_t k = 1; k < e.size(); ++k)
            if (const double c = std::abs(ux * (e[k][1] - e[0][1]) - uy * (e[k][0] - e[0][0])); c > area) area = c, i2 = k;
        if (far < 1 || area < far) continue;
        const double vx = e[i2][0] - e[0][0], vy = e[i2][1] - e[0][1], det = ux * vy - uy * vx;
        const double dz1 = e[i1][2] - e[0][2], dz2 = e[i2][2] - e[0][2];
        const double pa = (dz1 * vy - dz2 * uy) / det, pb = (ux * dz2 - vx * dz1) / det;
        for (int k = 1; k <= 5; ++k) {
            const double t = k / 6.0;
            const double px = x1 + t * (x2 - x1) + (across ? 0 : 78 * away), py = y1 + t * (y2 - y1) + (across ? 78 * away : 0);
            bool inside = false;
            for (int r = 1; r < n; ++r) {
                if (L(1, 7, r) <= 0 || L(1, 8, r) % 10 != floor || L(1, 7, r) / 100 != g) continue;
                const double ax = L(1, 1, r), ay = L(1, 2, r), bx = L(1, 4, r), by = L(1, 5, r);
                if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) inside = !inside;
            }
            if (inside && z - (e[0][2] + pa * (px - e[0][0]) + pb * (py - e[0][1])) > 78) return true;
        }
    }
    return false;
}

// Whether rooms of a floor above stand on both sides of the line, 60 units
// off it, along most of its length (stations every 24 units): the line lies
// inside the storey above, not along its side.
bool InsideTheStoreyAbove(int floor, int x1, int y1, int x2, int y2) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0) return false;
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    const auto inRoom = [&](double x, double y) {
        for (int f = floor + 1; f <= 5; ++f) {
            if (!RoomNext.InBounds(f)) break;
            for (int r = 1; r < RoomNext(f); ++r) {
                if (RoomTable(5, f, r) == 0 || std::abs(int(RoomTable(5, f, r))) > 100 || RoomTable(8, f, r) >= 10000) continue;
                if (x >= std::min(RoomTable(1, f, r), RoomTable(3, f, r)) && x <= std::max(RoomTable(1, f, r), RoomTable(3, f, r)) &&
                    y >= std::min(RoomTable(2, f, r), RoomTable(4, f, r)) && y <= std::max(RoomTable(2, f, r), RoomTable(4, f, r)))
                    return true;
            }
        }
        return false;
    };
    const int n = std::max(1, int(len / 24));
    int inside = 0;
    for (int k = 0; k < n; ++k) {
        const double d = (k + 0.5) * len / n, px = x1 + ux * d, py = y1 + uy * d;
        inside += inRoom(px - uy * 60, py + ux * 60) && inRoom(px + uy * 60, py - ux * 60);
    }
    return inside > n / 2;
}

// The eaves and the verges: every level roof line at its face's lowest
// height (an eave, or an eave judged a wall junction) is kind 1 where
// nothing rises beyond it and 6 or 7 where a storey above rises along its
// whole length (its rooms beyond the line, or its walls standing on the
// line); every sloping verge (2, or 7 judged against a wall) the same, 2 or
// 7. Where the line's own storey goes on beyond it under a roof of the
// storey standing higher there, the wall under that roof rises over the
// line: a wall junction is sound there too. A line a storey rises beyond for part of its length
// keeps its one kind either way (the walls beside it are held by the 3-D
// model's closed walls).
void JudgeEaves(Finding& f) {
    const auto& L = RoofPlanData.lines;
    const int n = RoofPlanNext(1, 1, 1);
    struct FaceSum {
        int lowest = -32768;
        double x = 0, y = 0;
        int points = 0;
    };
    std::map<std::pair<int, int>, FaceSum> faces;  // (floor, face)
    for (int r = 1; r < n; ++r) {
        if (L(1, 7, r) == 0) continue;
        FaceSum& s = faces[{L(1, 8, r) % 10, L(1, 7, r) / 100}];
        s.lowest = std::max({s.lowest, int(L(1, 3, r)), int(L(1, 6, r))});
        s.x += L(1, 1, r) + L(1, 4, r);
        s.y += L(1, 2, r) + L(1, 5, r);
        s.points += 2;
    }
    std::map<std::pair<int, int>, int> highest;  // (floor, face): its highest height code (the smallest)
    for (int r = 1; r < n; ++r) {
        if (L(1, 7, r) == 0) continue;
        auto [it, added] = highest.insert({{L(1, 8, r) % 10, L(1, 7, r) / 100}, 32767});
        it->second = std::min({it->second, int(L(1, 3, r)), int(L(1, 6, r))});
    }
    if (faces.empty()) f.notApplicable = "no roof";
    for (int r = 1; r < n; ++r) {
        const int kind = L(1, 7, r) % 100, face = L(1, 7, r) / 100, floor = L(1, 8, r) % 10;
        if (L(1, 7, r) == 0 || face == 0) continue;
        const FaceSum& s = faces[{floor, face}];
        const bool level = L(1, 3, r) == L(1, 6, r);
        const int x1 = L(1, 1, r), y1 = L(1, 2, r), x2 = L(1, 4, r), y2 = L(1, 5, r);
        const bool oblique = x1 != x2 && y1 != y2;
        bool eave = false, ridge = false;
        if (level) {
            // A level ridge at its face's top (a lean-to's high edge): no
            // ridge where the storey above rises along it.
            ridge = kind == 3 && L(1, 3, r) == highest[{floor, face}] && L(1, 3, r) != s.lowest;
            if (!ridge && L(1, 3, r) != s.lowest) continue;
            if (!ridge && kind != 1 && kind != 6 && kind != 7) continue;  // a level ridge at the eaves height is no eave
            eave = !ridge;
        } else if (kind != 2 && kind != 7) {
            continue;
        }
        ++f.checked;
        const double len = std::hypot(x2 - x1, y2 - y1);
        const Rises rises = oblique ? RisesAlongOblique(floor, x1, y1, x2, y2, s.x / s.points, s.y / s.points)
                                    : RisesAlong(floor, x1, y1, x2, y2, s.x / s.points, s.y / s.points);
        const bool whole = rises.above >= len - 48;
        if (ridge && InsideTheStoreyAbove(floor, x1, y1, x2, y2)) {
            // A ridge the storey above stands over on both sides (a lower
            // hip's ridge under its rooms): the roof is not built there, and
            // its stored kind is a label no program builds, counts or caps.
            continue;
        }
        if (ridge) {
            // Along all of its length but its ends as far as its overhang (a
            // lean-to dragged over the eaves outline runs on past the upper
            // walls' ends by the eaves). A high edge running on past the wall
            // further, at either end (each end's run against one overhang,
            // not the two ends' together) or between, stays a ridge, whose
            // stretches along the wall every program leaves uncapped; its
            // stretch in the open is a ridge in 3D, the roof data and the
            // take-off's 棟瓦 alike.
            const double end = (L(1, 8, r) / 10) * 960.0 / ModuleSize + 48;
            if (rises.above > 24 && rises.above >= len - 2 * end && rises.open <= end)
                f.breaks.push_back(Where(r) + ": a ridge along which the storey above rises");
            continue;
        }
        // (An oblique line with its own storey beyond is left: the higher
        // roof beyond is looked for along the axes only.)
        const bool none = rises.above <= 24 &&
                          (rises.own <= 24 || (!oblique && !HigherRoofBeyond(floor, face, x1, y1, x2, y2, std::max(L(1, 3, r), L(1, 6, r)),
                                                                              s.x / s.points, s.y / s.points)));
        if (eave && whole && kind == 1) f.breaks.push_back(Where(r) + ": an eave where the storey rises beyond it");
        if (eave && none && kind != 1) f.breaks.push_back(Where(r) + ": nothing rises beyond it, yet not an eave");
        if (!eave && whole && kind == 2) f.breaks.push_back(Where(r) + ": a verge where the storey rises beyond it");
        if (!eave && none && kind == 7) f.breaks.push_back(Where(r) + ": nothing rises beyond it, yet not a verge");
    }
}

// The folds of the roof plan: every hip (kind 4) and sloping ridge (3) a
// line its two faces fall away from (convex), every valley (5) one they rise
// from (concave), judged where the line lies outside the storey above (a
// line the storey above stands over on both sides is not built); and a hip
// comes down to an eave corner: its lower end is an end of a level line of
// its face at the face's lowest height, or of a verge of it.
// Each face is the plane through three of its line ends, as above; the
// faces either side of a line are those of its floor whose outlines hold a
// point 30 units off its middle and have the line for a line of their own.
void JudgeFolds(Finding& f) {
    const auto& L = RoofPlanData.lines;
    const int n = RoofPlanNext(1, 1, 1);
    struct Plane {
        double x0, y0, z0, pa, pb;
        int lowest;
    };
    std::map<std::pair<int, int>, std::vector<std::array<double, 3>>> ends;
    std::map<std::pair<int, int>, int> lowest;
    for (int r = 1; r < n; ++r) {
        if (L(1, 7, r) <= 0 || L(1, 7, r) / 100 == 0) continue;
        const std::pair<int, int> key{L(1, 8, r) % 10, L(1, 7, r) / 100};
        ends[key].push_back({double(L(1, 1, r)), double(L(1, 2, r)), double(L(1, 3, r))});
        ends[key].push_back({double(L(1, 4, r)), double(L(1, 5, r)), double(L(1, 6, r))});
        auto [it, added] = lowest.insert({key, -32768});
        it->second = std::max({it->second, int(L(1, 3, r)), int(L(1, 6, r))});
    }
    std::map<std::pair<int, int>, Plane> planes;
    for (const auto& [key, e] : ends) {
        size_t i1 = 0, i2 = 0;
        double far = 0, area = 0;
        for (size_t k = 1; k < e.size(); ++k)
            if (const double d = std::hypot(e[k][0] - e[0][0], e[k][1] - e[0][1]); d > far) far = d, i1 = k;
        const double ux = e[i1][0] - e[0][0], uy = e[i1][1] - e[0][1];
        for (size_t k = 1; k < e.size(); ++k)
            if (const double c = std::abs(ux * (e[k][1] - e[0][1]) - uy * (e[k][0] - e[0][0])); c > area) area = c, i2 = k;
        if (far < 1 || area < far) continue;
        const double vx = e[i2][0] - e[0][0], vy = e[i2][1] - e[0][1], det = ux * vy - uy * vx;
        const double dz1 = e[i1][2] - e[0][2], dz2 = e[i2][2] - e[0][2];
        planes[key] = {e[0][0], e[0][1], e[0][2], (dz1 * vy - dz2 * uy) / det, (ux * dz2 - vx * dz1) / det, lowest[key]};
    }
    const auto inside = [&](int floor, int face, double px, double py) {
        bool in = false;
        for (int r = 1; r < n; ++r) {
            if (L(1, 7, r) <= 0 || L(1, 8, r) % 10 != floor || L(1, 7, r) / 100 != face) continue;
            const double ax = L(1, 1, r), ay = L(1, 2, r), bx = L(1, 4, r), by = L(1, 5, r);
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
        }
        return in;
    };
    // The ends of a face's level lines at its lowest height and of its verges.
    const auto cornerOf = [&](int floor, int face, int x, int y) {
        const int low = lowest.count({floor, face}) ? lowest[{floor, face}] : -32768;
        for (int r = 1; r < n; ++r) {
            if (L(1, 7, r) <= 0 || L(1, 8, r) % 10 != floor || L(1, 7, r) / 100 != face) continue;
            const int k = L(1, 7, r) % 100;
            const bool level = L(1, 3, r) == L(1, 6, r);
            if (!(level && L(1, 3, r) == low) && !(!level && (k == 2 || k == 7))) continue;
            for (const auto& [ex, ey] : {std::pair<int, int>{L(1, 1, r), L(1, 2, r)}, {L(1, 4, r), L(1, 5, r)}})
                if (std::abs(ex - x) <= 2 && std::abs(ey - y) <= 2) return true;
        }
        return false;
    };
    std::set<std::array<int, 5>> judged;  // a line shared by its two faces is judged once
    for (int r = 1; r < n; ++r) {
        const int kind = L(1, 7, r) % 100, face = L(1, 7, r) / 100, floor = L(1, 8, r) % 10;
        if (L(1, 7, r) <= 0 || face == 0) continue;
        const int x1 = L(1, 1, r), y1 = L(1, 2, r), x2 = L(1, 4, r), y2 = L(1, 5, r), z1 = L(1, 3, r), z2 = L(1, 6, r);
        const bool sloping = z1 != z2;
        if (!(kind == 4 || kind == 5 || (kind == 3 && sloping))) continue;
        const double len = std::hypot(x2 - x1, y2 - y1);
        if (len < 48) continue;
        {
            std::array<int, 5> key{floor, std::min(x1, x2), x1 < x2 ? y1 : x1 > x2 ? y2 : std::min(y1, y2), std::max(x1, x2),
                                   x1 < x2 ? y2 : x1 > x2 ? y1 : std::max(y1, y2)};
            if (!judged.insert(key).second) continue;
        }
        const double nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
        // The first station of a quarter, a half and three quarters along it
        // clear of the storey above on both sides.
        std::optional<double> at;
        for (const double t : {0.5, 0.25, 0.75}) {
            const double px = x1 + t * (x2 - x1), py = y1 + t * (y2 - y1);
            if (!InsideTheStoreyAbove(floor, int(std::lround(px - (x2 - x1) * 0.05)), int(std::lround(py - (y2 - y1) * 0.05)),
                                      int(std::lround(px + (x2 - x1) * 0.05)), int(std::lround(py + (y2 - y1) * 0.05)))) {
                at = t;
                break;
            }
        }
        if (!at) continue;
        const double px = x1 + *at * (x2 - x1), py = y1 + *at * (y2 - y1), pz = z1 + *at * (z2 - z1);
        // The faces the line bounds (a line of theirs with its two ends),
        // each on its side 30 units off (smaller codes are higher).
        std::set<int> bounding;
        for (int q = 1; q < n; ++q) {
            if (L(1, 7, q) <= 0 || L(1, 8, q) % 10 != floor || L(1, 7, q) / 100 == 0) continue;
            const int a1 = L(1, 1, q), b1 = L(1, 2, q), a2 = L(1, 4, q), b2 = L(1, 5, q);
            if ((a1 == x1 && b1 == y1 && a2 == x2 && b2 == y2) || (a1 == x2 && b1 == y2 && a2 == x1 && b2 == y1)) bounding.insert(L(1, 7, q) / 100);
        }
        std::array<std::optional<double>, 2> side;
        for (int s = 0; s < 2; ++s) {
            const double qx = px + (s ? -nx : nx) * 30, qy = py + (s ? -ny : ny) * 30;
            for (const int g : bounding) {
                const auto pl = planes.find({floor, g});
                if (pl == planes.end() || !inside(floor, g, qx, qy)) continue;
                const double z = pl->second.z0 + pl->second.pa * (qx - pl->second.x0) + pl->second.pb * (qy - pl->second.y0);
                if (!side[s] || z < *side[s]) side[s] = z;
            }
        }
        if (!side[0] || !side[1]) continue;  // an edge of the roof: a fold with one face
        ++f.checked;
        const bool convex = *side[0] > pz + 1 && *side[1] > pz + 1, concave = *side[0] < pz - 1 && *side[1] < pz - 1;
        std::ostringstream w;
        w << Where(r) << ": the faces either side at " << std::lround(*side[0]) << " and " << std::lround(*side[1]) << " by the line at "
          << std::lround(pz);
        if (kind == 5 && !concave) f.breaks.push_back(w.str() + ", a valley they do not rise from");
        else if (kind != 5 && !convex) f.breaks.push_back(w.str() + (kind == 4 ? ", a hip they do not fall from" : ", a sloping ridge they do not fall from"));
        else if (kind == 4) {
            const bool lowFirst = z1 > z2;
            const int lx = lowFirst ? x1 : x2, ly = lowFirst ? y1 : y2;
            if (!cornerOf(floor, face, lx, ly))
                f.breaks.push_back(Where(r) + ": a hip whose lower end (" + std::to_string(lx) + ',' + std::to_string(ly) +
                                   ") is no eave corner of its face");
        }
    }
    if (f.checked == 0 && f.breaks.empty()) f.notApplicable = "no hip, valley or sloping ridge with a face either side";
}

// The views: from the four sides at the default sliders, a low near eye and
// a high one.
struct View {
    const char* name;
    pers::ViewSliders s;
};
const View kViews[] = {{"45", {45, 50, 50, 50}},   {"135", {135, 50, 50, 50}},    {"225", {225, 50, 50, 50}},
                       {"315", {315, 50, 50, 50}}, {"low 45", {45, 50, 5, 10}}, {"high 225", {225, 50, 95, 50}}};

// The depth oracle over each dump with its tolerance: {kept, kept_bad,
// lost, lost_bad} per dump.
std::vector<std::array<int, 4>> OracleCounts(const std::vector<std::string>& dumps, const std::vector<int>& tolerances) {
    std::vector<std::array<int, 4>> out;
    for (size_t i = 0; i < dumps.size(); ++i) out.push_back(DepthOracle(dumps[i], tolerances[i]));
    return out;
}

// The boxes of a floor's stair treads (plan units): a tread is stored as a
// room of type beyond 100, its first corner plain, the others as
// +-(coordinate + 10000).
std::vector<std::array<double, 4>> TreadBoxes(int f) {
    std::vector<std::array<double, 4>> out;
    if (!RoomNext.InBounds(f)) return out;
    for (int r = 1; r < RoomNext(f); ++r) {
        if (std::abs(int(RoomTable(5, f, r))) <= 100) continue;
        const auto v = [&](int k) { return double(k == 1 ? RoomTable(1, f, r) : std::abs(int(RoomTable(k, f, r))) - 10000); };
        std::array<double, 4> b{std::min({v(1), v(3), v(5), v(7)}), std::min({v(2), v(4), v(6), v(8)}),
                                std::max({v(1), v(3), v(5), v(7)}), std::max({v(2), v(4), v(6), v(8)})};
        out.push_back(b);
    }
    return out;
}

// Whether both ends of a line lie on or in one of the boxes, within `margin`:
// a stair's own line (its first tread's edge may run along the wall, across
// a door at its foot), no wall drawn across the opening.
bool OnATread(const std::vector<std::array<double, 4>>& boxes, double x1, double y1, double x2, double y2, double margin) {
    for (const auto& b : boxes) {
        const auto in = [&](double x, double y) {
            return x >= b[0] - margin && x <= b[2] + margin && y >= b[1] - margin && y <= b[3] + margin;
        };
        if (in(x1, y1) && in(x2, y2)) return true;
    }
    return false;
}

// The floor plans through the DXF run as the layout window prepares them
// (floors 1 and 2 side by side on A3 at 1/100), in the three wall styles,
// read back by ezdxf: no wall line runs across an opening (a line in the
// wall's band reaching past both its ends), and every plain and half column
// is a post of the wall thickness where the plan has it.
void PlanDxf(const House& h, HouseRun& run) {
    Finding& gaps = run.at(kOpeningsOpen, "plan DXF");
    Finding& posts = run.at(kColumnsShown, "plan DXF");
    ResetStartState();
    ResetDesignModel();
    FolderList(1) = run.data;
    ProjectCode = QString::fromLatin1(h.code);
    ModuleSize = 1820;
    PlotCommandSet = {};
    PlotCommandSet.paper = 3;
    DrawingKind = 0;
    ZumenLoad();
    StdWallPrep();
    base::Trap trap;
    if (!FillSheetTable(FolderList(1), ProjectCode, ModuleSize, trap)) {
        gaps.breaks.push_back("the sheet table was not filled");
        return;
    }
    // Every floor: two at a time side by side on the sheet.
    int total = 0;  // the floors the plan has
    for (int f = 1; f <= std::min<int>(ProjectSettings(9), 5); ++f)
        if (PlanElementNext.InBounds(1, f) && PlanElementNext(1, f) > 1) total = f;
    for (int first = 1; first <= total; first += 2) {
    const int floors = std::min(first + 1, total);
    for (int g = 1; g <= 5; ++g) SheetLayoutTable(g, 6) = 0;
        for (int f = first; f <= floors; ++f) {
            SheetLayoutTable(f, 1) = f == first ? 150 : 330;
            SheetLayoutTable(f, 2) = 100;
            SheetLayoutTable(f, 6) = 1;
            SheetLayoutTable(f, 7) = 2;
        }
        struct Opening {
            int f, e;
            double ax, ay, bx, by;
        };
        struct Post {
            int f, e, kind;
            double x, y;
        };
        std::vector<Opening> openings;
        std::map<int, std::vector<std::array<double, 4>>> treads;  // per floor, in the drawing's units
        std::vector<Post> columns;
        double band = 0, side = 0;
        for (int f = first; f <= floors; ++f) {
            const plan::DxfFloorFrame ff = plan::DxfFloorFrameOf(f, 3, ModuleSize, ProjectSettings(8));
            band = 10 * ff.h * ff.f;
            side = 10 * 2 * ff.h * ff.f;
            const auto X = [&](double x) { return 10 * ff.X((x - ff.xmin) / 10.0) - 19500; };
            const auto Y = [&](double y) { return 10 * ff.Y((y - ff.ymin) / 10.0) - 13600; };
            for (const auto& b : TreadBoxes(f))
                treads[f].push_back({std::min(X(b[0]), X(b[2])), std::min(Y(b[1]), Y(b[3])), std::max(X(b[0]), X(b[2])),
                                     std::max(Y(b[1]), Y(b[3]))});
            std::vector<Seg> wallSegs;
            for (int e = 1; e < PlanElementNext(1, f); ++e)
                if (IsWall(OutputPlanTable(5, f, e)))
                    wallSegs.push_back({OutputPlanTable(1, f, e), OutputPlanTable(2, f, e), OutputPlanTable(3, f, e), OutputPlanTable(4, f, e)});
            for (int e = 1; e < PlanElementNext(1, f); ++e) {
                const int code = OutputPlanTable(5, f, e), kind = code % 100;
                if (OpensAWall(code, {OutputPlanTable(1, f, e), OutputPlanTable(2, f, e), OutputPlanTable(3, f, e), OutputPlanTable(4, f, e)}, wallSegs))
                    openings.push_back({f, e, X(OutputPlanTable(1, f, e)), Y(OutputPlanTable(2, f, e)),
                                        X(OutputPlanTable(3, f, e)), Y(OutputPlanTable(4, f, e))});
                if (kind == 3 || kind == 9 || kind == 10) {
                    const auto whole = [&](double v) { return kind != 3 ? std::nearbyint(v / 10) * 10 : v; };
                    columns.push_back({f, e, kind, 10 * ff.X(whole(OutputPlanTable(1, f, e) - ff.xmin) / 10.0) - 19500,
                                       10 * ff.Y(whole(OutputPlanTable(2, f, e) - ff.ymin) / 10.0) - 13600});
                }
            }
        }
        QTemporaryDir dir;
        const auto write = [&](int style, bool sxf) {
            shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
            plan::StdDxfBody(w, style, 0);
            const QString work = dir.filePath(QStringLiteral("DXF.DUM"));
            const QString path = dir.filePath(QStringLiteral("PLAN%1.%2").arg(style).arg(sxf ? QStringLiteral("SFC") : QStringLiteral("DXF")));
            w.commit(work);
            StdOutputParams p;
            p.format = sxf ? 3 : 1;
            p.paper = 3;
            p.defaultName = sxf ? QStringLiteral("PLAN.SFC") : QStringLiteral("PLAN.DXF");
            p.stamp = QDateTime(QDate(2026, 12, 17), QTime(21, 8, 7));
            StdDxfWrite(work, path, p);
            return path;
        };
        const auto python = [](const char* script, const QStringList& args) {
            return RunScript(QString::fromLatin1(script), args);
        };
        // No drawing line (annotation lines left out) in an opening's band
        // reaching past both its ends.
        const auto crossings = [&](const QStringList& lines, int style, Finding& found) {
            for (const Opening& o : openings) {
                ++found.checked;
                const double L = std::hypot(o.bx - o.ax, o.by - o.ay);
                if (L == 0) continue;
                const double ux = (o.bx - o.ax) / L, uy = (o.by - o.ay) / L;
                const auto along = [&](double x, double y) { return (x - o.ax) * ux + (y - o.ay) * uy; };
                const auto off = [&](double x, double y) { return std::fabs(-(x - o.ax) * uy + (y - o.ay) * ux); };
                for (const QString& l : lines) {
                    const QStringList v = l.split(u' ');
                    if (v.size() < 7 || v[1] == QLatin1String("120")) continue;  // annotation lines
                    // The SXF puts solid drawing lines on layer 1, annotation,
                    // dotted and chain lines on layer 2.
                    if (v[1].startsWith(u'L') && v[1] != QLatin1String("L1")) continue;
                    const double x1 = v[3].toDouble(), y1 = v[4].toDouble(), x2 = v[5].toDouble(), y2 = v[6].toDouble();
                    if (off(x1, y1) > band * 1.05 || off(x2, y2) > band * 1.05) continue;
                    if (OnATread(treads[o.f], x1, y1, x2, y2, band * 0.05)) continue;
                    const double s1 = along(x1, y1), s2 = along(x2, y2);
                    if (std::min(s1, s2) < -band / 2 && std::max(s1, s2) > L + band / 2) {
                        std::ostringstream s;
                        s << "style " << style << ": floor " << o.f << " element " << o.e << " kind "
                          << OutputPlanTable(5, o.f, o.e) << " (" << OutputPlanTable(1, o.f, o.e) << ','
                          << OutputPlanTable(2, o.f, o.e) << ")-(" << OutputPlanTable(3, o.f, o.e) << ','
                          << OutputPlanTable(4, o.f, o.e) << ") crossed by " << l.toStdString();
                        found.breaks.push_back(s.str());
                        break;
                    }
                }
            }
        };
        Finding& sxfGaps = run.at(kOpeningsOpen, "plan SXF");
        for (const int style : {1, 2, 3}) {
            const QString path = write(style, false);
            const QStringList lines = python("design/dxfout/tests/list_lines.py", {path});
            if (lines.isEmpty()) {
                gaps.breaks.push_back("style " + std::to_string(style) + ": ezdxf read no line");
                continue;
            }
            crossings(lines, style, gaps);
            // The same drawing as SXF, read by its own reader.
            const QStringList sfc = python("matrix/tests/list_sfc_lines.py", {write(style, true), QStringLiteral("19500"), QStringLiteral("13600")});
            if (sfc.isEmpty()) sxfGaps.breaks.push_back("style " + std::to_string(style) + ": no line read from the SXF file");
            crossings(sfc, style, sxfGaps);
            if (style == 2) continue;
            const QStringList found = python("design/dxfout/tests/find_posts.py", {path, QString::number(side, 'g', 12)});
            for (const Post& c : columns) {
                ++posts.checked;
                const QString want = c.kind == 9 ? QStringLiteral("half-v") : c.kind == 10 ? QStringLiteral("half-h")
                                     : style == 3 ? QStringLiteral("square") : QStringLiteral("plain");
                bool hit = false;
                for (const QString& l : found) {
                    const QStringList q = l.split(u' ');
                    hit = hit || (q.size() == 3 && q[0] == want && std::fabs(q[1].toDouble() - c.x) < side / 10 &&
                                  std::fabs(q[2].toDouble() - c.y) < side / 10);
                }
                if (!hit) posts.breaks.push_back("style " + std::to_string(style) + ": floor " + std::to_string(c.f) +
                                                 " element " + std::to_string(c.e) + ": no post");
            }
        }

        // The sheet plotted in HP-GL: every pen point inside the plot area the
        // file's scaling (SC) declares; the floors placed as above, then with
        // their boxes near the sheet's top edge, side by side.
        Finding& frame = run.at(kPlotInFrame, "plan plot");
        const shared::plot::PlotSettings settings{3, 2, 2, 1};
        PlotCommandSet = settings;
        const QString gl = dir.filePath(QStringLiteral("PLOTOUT.GL"));
        const auto plotted = [&](const char* placing) {
            {
                shared::plot::PlotFile out(settings);
                out.Open(gl);
                out.Header();
                plan::PlotStdBody(out);
                out.GlPlotEnd();
                out.Close();
            }
            if (const char* keep = std::getenv("MATRIX_KEEP_DUMPS"))  // the plot kept beside the dumps
                QFile::copy(gl, QString::fromLocal8Bit(keep) + u'/' + QString::fromLatin1(h.name) + u'_' +
                                    QString::fromLatin1(placing).left(40).replace(u' ', u'_') + QStringLiteral(".GL"));
            static const QRegularExpression number(QStringLiteral("-?\\d+"));
            int x1 = 0, x2 = -1, y1 = 0, y2 = -1, outside = 0;
            std::string first;
            for (const QByteArray& raw : testing_support::ReadAll(gl).split('\n')) {
                const QString line = QString::fromLatin1(raw).trimmed();
                std::vector<int> v;
                for (auto it = number.globalMatch(line); it.hasNext();) v.push_back(it.next().captured(0).toInt());
                if (line.startsWith(QLatin1String("SC")) && v.size() == 4) {
                    x1 = v[0], x2 = v[1], y1 = v[2], y2 = v[3];
                    continue;
                }
                if (!line.startsWith(QLatin1String("PU")) && !line.startsWith(QLatin1String("PD"))) continue;
                for (size_t i = 0; i + 1 < v.size(); i += 2) {
                    ++frame.checked;
                    if (v[i] < x1 || v[i] > x2 || v[i + 1] < y1 || v[i + 1] > y2) {
                        if (outside++ == 0) first = line.toStdString();
                    }
                }
            }
            if (x2 < x1) frame.breaks.push_back(std::string(placing) + ": no plot area (SC) in the file");
            if (outside > 0)
                frame.breaks.push_back(std::string(placing) + ": " + std::to_string(outside) +
                                       " pen points outside the plot area, the first in " + first);
        };
        plotted(("floors " + std::to_string(first) + "-" + std::to_string(floors) + " placed in the middle").c_str());
        // On the A3 layout the plot area's left edge lies at x 140 and its top
        // at y 82 (the plan's transform puts the box's top-left corner there):
        // boxes dropped a unit inside that corner, side by side, each kept in the
        // plotter's area by the layout's placement rule as a click there keeps it.
        int left = 141;
        for (int f = first; f <= floors; ++f) {
            SheetLayoutTable(f, 1) = static_cast<int16_t>(left);
            SheetLayoutTable(f, 2) = 83;
            KeepInPlotArea(f, settings.paper);
            left = SheetLayoutTable(f, 1) + SheetLayoutTable(f, 4) + 20;
        }
        plotted(("floors " + std::to_string(first) + "-" + std::to_string(floors) + " placed at the plot area's top left corner").c_str());
    }

    SheetLayoutTable.clear();
    PlotCommandSet = {};
    ResetDesignModel();
}

// The interior elevations of a triangular room (a room cut by an oblique
// wall): each face's wall is the room's side from its leftmost to its
// rightmost corner as the face turns them (the side the generator draws);
// each window and door on that side (heights set) shows its opening lines
// at its jambs. A face is centred on 5600 by that side's middle and runs
// against the turn: a point of turned position h lies at 5600 - (h - mid).
void TriangleRoomOpenings(HouseRun& run, int f, int r, Finding& gaps) {
    namespace ie = interior_elevation;
    const double cx = (RoomTable(1, f, r) + RoomTable(3, f, r) + RoomTable(6, f, r)) / 3.0;
    const double cy = (RoomTable(2, f, r) + RoomTable(4, f, r) + RoomTable(7, f, r)) / 3.0;
    const auto picked = ie::PickRoom(f, cx / 10.0, cy / 10.0);
    if (!picked || picked->room[7] < 1000) return;  // the pick takes it for another room's region
    ie::TenkPlan plan;
    plan.room = picked->room;
    plan.elems = picked->elems;
    plan.module = ProjectSettings(10);
    plan.halfWall = ie::HalfWall(ProjectSettings(8), plan.module);
    plan.libFolder = run.programFolder;
    const ie::FaceSet set = ie::BuildRoomFaces(plan);
    const ie::TenkRoomRow& R = plan.room;
    const std::array<std::pair<int, int>, 3> corner{{{R[0], R[1]}, {R[2], R[3]}, {R[5], R[6]}}};
    std::vector<Seg> wallSegs;
    for (int e = 1; e < PlanElementNext(1, f); ++e)
        if (IsWall(PlanElementTable(5, f, e)))
            wallSegs.push_back({PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)});
    for (int face = 1; face <= 4 && size_t(face) <= set.faces.size(); ++face) {
        // The side: the corners leftmost and rightmost as the face turns them
        // (on a tie the nearer), as the generator takes its wall.
        const auto turned = [&](int x, int y) {
            const design::elevation::FaceSeg t = ie::FaceTurn(face, 0, int16_t(x), int16_t(y), int16_t(x), int16_t(y));
            return std::pair<int, int>{t.h1, t.d1};
        };
        size_t li = 0, ri = 0;
        for (size_t k = 1; k < 3; ++k) {
            const auto p = turned(corner[k].first, corner[k].second), l = turned(corner[li].first, corner[li].second),
                       q = turned(corner[ri].first, corner[ri].second);
            if (p.first < l.first || (p.first == l.first && p.second < l.second)) li = k;
            if (p.first > q.first || (p.first == q.first && p.second < q.second)) ri = k;
        }
        if (li == ri) continue;
        const double ax = corner[li].first, ay = corner[li].second, bx = corner[ri].first, by = corner[ri].second;
        const double len = std::hypot(bx - ax, by - ay);
        if (len < 48) continue;
        const double mid = (turned(corner[li].first, corner[li].second).first + turned(corner[ri].first, corner[ri].second).first) / 2.0;
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            const int code = PlanElementTable(5, f, e);
            const Seg o{PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)};
            if (!OpensAWall(code, o, wallSegs)) continue;
            if (PlanElementTable(7, f, e) == 0 && PlanElementTable(8, f, e) == 0) continue;  // never set: drawn nowhere
            // On the side: both ends within 3 of its line, the part on it longer than 40.
            const auto off = [&](double x, double y) { return std::fabs((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / len; };
            const auto along = [&](double x, double y) { return ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / len; };
            if (off(o.x1, o.y1) > 3 || off(o.x2, o.y2) > 3) continue;
            const double s1 = std::clamp(std::min(along(o.x1, o.y1), along(o.x2, o.y2)), 0.0, len);
            const double s2 = std::clamp(std::max(along(o.x1, o.y1), along(o.x2, o.y2)), 0.0, len);
            if (s2 - s1 <= 40) continue;
            ++gaps.checked;
            const auto at = [&](double sAlong) {
                const double px = ax + (bx - ax) * sAlong / len, py = ay + (by - ay) * sAlong / len;
                return int(std::lround(5600 - (turned(int(std::lround(px)), int(std::lround(py))).first - mid)));
            };
            const int j1 = std::min(at(s1), at(s2)), j2 = std::max(at(s1), at(s2)), third = (j2 - j1) / 3;
            bool left = false, right = false;
            for (const auto& g : set.faces[size_t(face - 1)]) {
                if (g[4] != ie::kSegOpening) continue;
                for (const int x : {int(g[0]), int(g[2])}) {
                    left = left || (x >= j1 - 40 && x <= j1 + third);
                    right = right || (x <= j2 + 40 && x >= j2 - third);
                }
            }
            if (left && right) continue;
            std::ostringstream m;
            m << "floor " << f << " triangular room " << r << " face " << face << ": element " << e << " kind " << code << " ("
              << o.x1 << ',' << o.y1 << ")-(" << o.x2 << ',' << o.y2 << ") shows no opening (jambs at " << j1 << " and " << j2
              << "); opening lines at x";
            for (const auto& g : set.faces[size_t(face - 1)])
                if (g[4] == ie::kSegOpening) m << ' ' << g[0] << '/' << g[2];
            gaps.breaks.push_back(m.str());
        }
    }
}

// The interior elevations of every rectangular room: each window and door
// on a side of the room (heights set) shows its opening lines on the side's
// face around where it stands. A face is seen from inside the room, its x
// growing to the viewer's right end, centred on 5600: a point d plan units
// from the side's right-hand end lies at 5600 + L / 2 - d.
void InteriorElevations(HouseRun& run) {
    namespace ie = interior_elevation;
    Finding& gaps = run.at(kOpeningsOpen, "interior elevations");
    struct Na {
        Finding& f;
        ~Na() {
            if (f.checked == 0) f.notApplicable = "no opening with its heights set on a side of a box or triangular room";
        }
    } na{gaps};
    const int floors = std::min<int>(ProjectSettings(9), 5);
    for (int f = 1; f <= floors; ++f) {
        if (!RoomNext.InBounds(f)) break;
        for (int r = 1; r < RoomNext(f); ++r) {
            const int x1 = RoomTable(1, f, r), y1 = RoomTable(2, f, r), x2 = RoomTable(3, f, r), y2 = RoomTable(4, f, r);
            if (RoomTable(8, f, r) >= 10000 && std::abs(int(RoomTable(5, f, r))) <= 100 && RoomTable(5, f, r) != 6 &&
                RoomTable(5, f, r) != 18) {
                TriangleRoomOpenings(run, f, r, gaps);
                continue;
            }
            if (std::abs(int(RoomTable(5, f, r))) > 100 || x1 >= x2 || y1 >= y2 || RoomTable(6, f, r) != 0) continue;
            if (RoomTable(5, f, r) == 6 || RoomTable(5, f, r) == 18) continue;  // ポーチ, ベランダ: outdoors
            const auto picked = ie::PickRoom(f, (x1 + x2) / 20.0, (y1 + y2) / 20.0);
            if (!picked) continue;  // a region the pick takes for another room's
            ie::TenkPlan plan;
            plan.room = picked->room;
            plan.elems = picked->elems;
            plan.module = ProjectSettings(10);
            plan.halfWall = ie::HalfWall(ProjectSettings(8), plan.module);
            plan.libFolder = run.programFolder;
            const ie::FaceSet set = ie::BuildRoomFaces(plan);
            std::vector<Seg> wallSegs;
            for (int e = 1; e < PlanElementNext(1, f); ++e)
                if (IsWall(PlanElementTable(5, f, e)))
                    wallSegs.push_back({PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)});
            for (int e = 1; e < PlanElementNext(1, f); ++e) {
                const int code = PlanElementTable(5, f, e);
                if (!OpensAWall(code, {PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)}, wallSegs))
                    continue;
                if (PlanElementTable(7, f, e) == 0 && PlanElementTable(8, f, e) == 0) continue;  // never set: drawn nowhere
                const int a1 = PlanElementTable(1, f, e), b1 = PlanElementTable(2, f, e);
                const int a2 = PlanElementTable(3, f, e), b2 = PlanElementTable(4, f, e);
                // The part of the opening on a side of the box (an opening
                // running across the seam of a room's two boxes shows on
                // each box's face cut back to its side), and where its jambs
                // fall on the face: a point t along the side (x on faces 1
                // and 3, y on 2 and 4) lies at 5600 + L / 2 - d, d its
                // distance from the side's right-hand end.
                int face = 0, lo = 0, hi = 0, L = 0;
                const auto part = [&](int p1, int p2, int s1, int s2) {
                    lo = std::max(std::min(p1, p2), s1), hi = std::min(std::max(p1, p2), s2);
                    return hi - lo > 40;
                };
                if (b1 == b2 && b1 == y1 && part(a1, a2, x1, x2)) face = 1, L = x2 - x1;
                else if (a1 == a2 && a1 == x2 && part(b1, b2, y1, y2)) face = 2, L = y2 - y1;
                else if (b1 == b2 && b1 == y2 && part(a1, a2, x1, x2)) face = 3, L = x2 - x1;
                else if (a1 == a2 && a1 == x1 && part(b1, b2, y1, y2)) face = 4, L = y2 - y1;
                if (face == 0 || size_t(face) > set.faces.size()) continue;
                ++gaps.checked;
                const auto at = [&](int t) {
                    const int d = face == 1 ? x2 - t : face == 2 ? y2 - t : face == 3 ? t - x1 : t - y1;
                    return 5600 + L / 2 - d;
                };
                const int j1 = std::min(at(lo), at(hi)), j2 = std::max(at(lo), at(hi)), X = (j1 + j2) / 2;
                // An opening line ending near each of its own jambs, within
                // its outer third (a fitting's drawing may stand inside the
                // opening's width), not beyond it: another opening beside it
                // is no stand-in.
                bool left = false, right = false;
                const int third = (j2 - j1) / 3;
                for (const auto& s : set.faces[size_t(face - 1)]) {
                    if (s[4] != ie::kSegOpening) continue;
                    for (const int x : {int(s[0]), int(s[2])}) {
                        left = left || (x >= j1 - 40 && x <= j1 + third);
                        right = right || (x <= j2 + 40 && x >= j2 - third);
                    }
                }
                if (!left || !right) {
                    std::ostringstream s;
                    s << "floor " << f << " room " << r << " face " << face << ": element " << e << " kind " << code
                      << " (" << a1 << ',' << b1 << ")-(" << a2 << ',' << b2 << ") shows no opening about x " << X
                      << " (jambs at " << j1 << " and " << j2 << "); opening lines at x";
                    for (const auto& g : set.faces[size_t(face - 1)])
                        if (g[4] == ie::kSegOpening) s << ' ' << g[0] << '/' << g[2];
                    gaps.breaks.push_back(s.str());
                }
            }
        }
    }
}

// The columns the exterior perspective shows (off every wall line and
// outside every room): each is drawn (an upright edge at its side), and
// where a roof covers it, no upright edge of it rises above that roof.
void FreeColumns(const pers::WorkModel& m, HouseRun& run) {
    Finding& shown = run.at(kColumnsShown, "exterior perspective");
    Finding& over = run.at(kRoofOverWalls, "exterior perspective");
    shown.notApplicable = "no free column outdoors";
    over.notApplicable = "no free column outdoors under a roof";
    const int floors = std::min<int>(ProjectSettings(9), 5);
    for (int f = 1; f <= floors; ++f) {
        std::vector<Seg> wallSegs;
        for (int e = 1; e < PlanElementNext(1, f); ++e)
            if (IsWall(PlanElementTable(5, f, e)))
                wallSegs.push_back({PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)});
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            const int kind = PlanElementTable(5, f, e) % 100;
            if (kind != 3 && kind != 15 && kind != 16 && kind != 17) continue;
            const int x = PlanElementTable(1, f, e), y = PlanElementTable(2, f, e);
            bool inWall = false;
            for (const Seg& w : wallSegs)
                inWall = inWall || (w.y1 == w.y2 && std::abs(y - w.y1) <= 30 && x >= std::min(w.x1, w.x2) - 30 && x <= std::max(w.x1, w.x2) + 30) ||
                         (w.x1 == w.x2 && std::abs(x - w.x1) <= 30 && y >= std::min(w.y1, w.y2) - 30 && y <= std::max(w.y1, w.y2) + 30);
            if (inWall) continue;
            bool indoors = false;  // inside a room: hidden by the walls from outside
            for (int r = 1; r < RoomNext(f); ++r) {
                const int type = RoomTable(5, f, r);
                if (std::abs(type) > 100 || type == 6 || type == 18) continue;  // treads, ポーチ, ベランダ
                indoors = indoors || (x > std::min(RoomTable(1, f, r), RoomTable(3, f, r)) && x < std::max(RoomTable(1, f, r), RoomTable(3, f, r)) &&
                                      y > std::min(RoomTable(2, f, r), RoomTable(4, f, r)) && y < std::max(RoomTable(2, f, r), RoomTable(4, f, r)));
            }
            if (indoors) continue;
            ++shown.checked;
            shown.notApplicable.clear();
            const int half = std::max(28, int(std::abs(PlanElementTable(6, f, e)) * 960.0 / ModuleSize / 2)) + 40;
            int top = 32767;
            for (int k = 1; k < m.edgeNext; ++k) {
                if (m.edges(1, k) != m.edges(4, k) || m.edges(2, k) != m.edges(5, k)) continue;
                if (std::abs(m.edges(1, k) - x) > half || std::abs(m.edges(2, k) - y) > half) continue;
                top = std::min({top, int(m.edges(3, k)), int(m.edges(6, k))});
            }
            std::ostringstream where;
            where << "floor " << f << " element " << e << " kind " << PlanElementTable(5, f, e) << " at (" << x << ',' << y << ')';
            if (top == 32767) {
                shown.breaks.push_back(where.str() + ": no column drawn");
                continue;
            }
            const pers::FaceHit hit = pers::GaiFaceHit(m, 1, x, y, x, y, -1000, -1000);
            if (hit.hits1 == 0) continue;
            ++over.checked;
            over.notApplicable.clear();
            if (top < hit.z1 - 20) {
                where << ": drawn up to z " << top << ", the roof over it at z " << hit.z1;
                over.breaks.push_back(where.str());
            }
        }
    }
}

// The roof faces of the roof plan as planes over their outlines: the
// height code (the elevations' z: smaller is higher) of the lowest face of
// any floor over a plan point, or none. Each face's plane is taken through
// three of its line ends, its outline by even-odd crossings, as above.
struct RoofPlanes {
    struct Plane {
        int floor, face;
        double x0, y0, z0, pa, pb;
    };
    std::vector<Plane> planes;
    RoofPlanes() {
        const auto& L = RoofPlanData.lines;
        const int n = RoofPlanNext(1, 1, 1);
        std::map<std::pair<int, int>, std::vector<std::array<double, 3>>> ends;
        for (int r = 1; r < n; ++r) {
            if (L(1, 7, r) <= 0 || L(1, 7, r) / 100 == 0) continue;
            auto& e = ends[{L(1, 8, r) % 10, L(1, 7, r) / 100}];
            e.push_back({double(L(1, 1, r)), double(L(1, 2, r)), double(L(1, 3, r))});
            e.push_back({double(L(1, 4, r)), double(L(1, 5, r)), double(L(1, 6, r))});
        }
        for (const auto& [key, e] : ends) {
            size_t i1 = 0, i2 = 0;
            double far = 0, area = 0;
            for (size_t k = 1; k < e.size(); ++k)
                if (const double d = std::hypot(e[k][0] - e[0][0], e[k][1] - e[0][1]); d > far) far = d, i1 = k;
            const double ux = e[i1][0] - e[0][0], uy = e[i1][1] - e[0][1];
            for (size_t k = 1; k < e.size(); ++k)
                if (const double c = std::abs(ux * (e[k][1] - e[0][1]) - uy * (e[k][0] - e[0][0])); c > area) area = c, i2 = k;
            if (far < 1 || area < far) continue;
            const double vx = e[i2][0] - e[0][0], vy = e[i2][1] - e[0][1], det = ux * vy - uy * vx;
            const double dz1 = e[i1][2] - e[0][2], dz2 = e[i2][2] - e[0][2];
            planes.push_back({key.first, key.second, e[0][0], e[0][1], e[0][2], (dz1 * vy - dz2 * uy) / det, (ux * dz2 - vx * dz1) / det});
        }
    }
    // Whether the point lies inside the face's outline (even-odd, within a unit).
    static bool Inside(const Plane& p, double px, double py) {
        const auto& L = RoofPlanData.lines;
        const int n = RoofPlanNext(1, 1, 1);
        bool inside = false;
        for (int r = 1; r < n; ++r) {
            if (L(1, 7, r) <= 0 || L(1, 8, r) % 10 != p.floor || L(1, 7, r) / 100 != p.face) continue;
            const double ax = L(1, 1, r), ay = L(1, 2, r), bx = L(1, 4, r), by = L(1, 5, r);
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) inside = !inside;
        }
        return inside;
    }
    // The lowest face's height code over the point; false when no face is over it.
    // From `fromFloor` up only: the roofs of the storey and those above it.
    bool LowestAt(double x, double y, double& z, int fromFloor = 0) const {
        bool any = false;
        for (const Plane& p : planes) {
            if (p.floor < fromFloor || !Inside(p, x, y)) continue;
            const double h = p.z0 + p.pa * (x - p.x0) + p.pb * (y - p.y0);
            if (!any || h > z) z = h;
            any = true;
        }
        return any;
    }
};

// A face of the elevations as the DXF output writes it (the face's elements
// converted by the output's own conversion at full size: one sheet tenth a
// face unit), read back by ezdxf: its solid lines in face units (x right, z
// down as the face stores it), each {x1, z1, x2, z2}.
std::vector<std::array<double, 4>> FaceDxfLines(const design::elevation::FaceOutput& out, int face, const QString& folder) {
    FacePlotWork.clear();
    for (int i = 1; i < out.next; ++i) {
        const auto& e = out.elements[size_t(i)];
        FacePlotWork.faces[size_t(face)].push_back({e[0], e[1], e[2], e[3], e[4]});
    }
    SheetPlacement sp;
    sp.sheet = shared::dxf::PaperSheet(3);
    sp.f = 1;
    shared::dxf::WorkWriter w(sp.sheet);
    base::Trap trap([](int) { return base::TrapAnswer::Ignore; });
    FaceConvert(w, face, sp, trap);
    FacePlotWork.clear();
    const QString work = folder + QStringLiteral("/DXF.DUM"), path = folder + QStringLiteral("/FACE%1.DXF").arg(face);
    w.commit(work);
    StdOutputParams p;
    p.format = 1;
    p.paper = 3;
    p.defaultName = QStringLiteral("FACE.DXF");
    p.stamp = QDateTime(QDate(2026, 12, 17), QTime(21, 8, 7));
    StdDxfWrite(work, path, p);
    std::vector<std::array<double, 4>> lines;
    for (const QString& l : RunScript(QStringLiteral("design/dxfout/tests/list_lines.py"), {path})) {
        const QStringList v = l.split(u' ');
        if (v.size() < 7 || v[0] != QLatin1String("line")) continue;
        if (v[2] != QLatin1String("BYLAYER") && v[2].compare(QLatin1String("CONTINUOUS"), Qt::CaseInsensitive) != 0) continue;
        // The sheet's tenths are written as ten times less the half sheet.
        lines.push_back({v[3].toDouble() + 19500, -(v[4].toDouble() + 13600), v[5].toDouble() + 19500, -(v[6].toDouble() + 13600)});
    }
    return lines;
}

// The elevations' four faces as the generator builds them from the loaded
// plan and roofs. Each fitting's frame (its kind-10 lines, gathered where
// they touch) is an opening: no plain upright line at either of its jambs
// runs on past both its head and its sill (a wall end drawn through the
// opening), unless an outer wall across the face ends there (the house's
// corner, where a bay on the side wall shows its frame beside it). The floor
// level line (z of the foundation height) runs
// unbroken from the face's left corner to its right one, except under a
// door whose frame reaches down to it (a lowered entrance door breaks it)
// and behind a post standing in front of it.
void Elevations(HouseRun& run) {
    namespace el = design::elevation;
    Finding& jambs = run.at(kOpeningsOpen, "elevations");
    Finding& level = run.at(kFoundationLine, "elevations");
    Finding& posts = run.at(kRoofOverWalls, "elevations");
    Finding& corners = run.at(kWallsClosed, "elevations");
    QTemporaryDir faceDir;
    base::Trap trap([](int) { return base::TrapAnswer::Ignore; });
    const int floors = ProjectSettings(9) == 0 ? 3 : ProjectSettings(9);
    el::StageData data;
    if (!el::StageFromDesign(data, floors, trap)) {
        jambs.breaks.push_back("the first stage was left");
        return;
    }
    const el::BuiltFaces built = el::BuildFaces(data, &trap);
    const RoofPlanes roofPlanes;
    bool anyFreePost = false, anyPlacedPost = false, anyFrame = false;
    const int floorZ = int(std::lround(6150 - double(ProjectSettings(1)) / ProjectSettings(10) * 960));
    for (int face = 1; face <= 4; ++face) {
        const el::FaceOutput& out = built.faces[size_t(face)];
        struct Box {
            int x1, z1, x2, z2;
        };
        std::vector<Box> frames;
        for (int i = 1; i < out.next; ++i) {
            const auto& e = out.elements[size_t(i)];
            if (e[4] != 10) continue;
            Box b{std::min(e[0], e[2]), std::min(e[1], e[3]), std::max(e[0], e[2]), std::max(e[1], e[3])};
            // Gather every frame it touches into it.
            for (bool merged = true; merged;) {
                merged = false;
                for (size_t k = 0; k < frames.size(); ++k) {
                    const Box& o = frames[k];
                    if (o.x1 > b.x2 + 2 || o.x2 < b.x1 - 2 || o.z1 > b.z2 + 2 || o.z2 < b.z1 - 2) continue;
                    b = {std::min(b.x1, o.x1), std::min(b.z1, o.z1), std::max(b.x2, o.x2), std::max(b.z2, o.z2)};
                    frames.erase(frames.begin() + long(k));
                    merged = true;
                    break;
                }
            }
            frames.push_back(b);
        }
        // The outer walls across the face (outdoors on one side; their ends
        // are the face's corners), placed the way the elevation places the
        // plan: turned to the face (TurnPoint: faces 1 and 2 run with the
        // plan's x and y, faces 3 and 4 against them), then shifted by the
        // face's centring. A partition across it ends inside the house.
        const bool alongX = face == 1 || face == 3;
        const int sense = face == 1 || face == 2 ? 1 : -1;
        const int offset = int(std::lround(el::TurnPoint(face, 0, 0).h)) + out.shift;
        std::vector<int> across;
        for (int f = 1; f <= std::min(floors, 5); ++f) {
            if (!PlanElementNext.InBounds(1, f)) break;
            const auto indoors = [f](int x, int y) {
                for (int r = 1; r < RoomNext(f); ++r) {
                    const int type = RoomTable(5, f, r);
                    if (type == 0 || std::abs(type) > 100 || type == 6 || type == 18) continue;  // treads, ポーチ, ベランダ
                    if (x > std::min(RoomTable(1, f, r), RoomTable(3, f, r)) && x < std::max(RoomTable(1, f, r), RoomTable(3, f, r)) &&
                        y > std::min(RoomTable(2, f, r), RoomTable(4, f, r)) && y < std::max(RoomTable(2, f, r), RoomTable(4, f, r)))
                        return true;
                }
                return false;
            };
            for (int e = 1; e < PlanElementNext(1, f); ++e) {
                if (!IsWall(PlanElementTable(5, f, e))) continue;
                const Seg w{PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)};
                const int mx = (w.x1 + w.x2) / 2, my = (w.y1 + w.y2) / 2;
                if (w.x1 != w.x2 && w.y1 != w.y2) {
                    // An oblique outer wall (a cut corner): both its ends are
                    // the house's corners on every face.
                    const double len = std::hypot(w.x2 - w.x1, w.y2 - w.y1);
                    const int nx = int(std::lround((w.y2 - w.y1) / len * 60)), ny = int(std::lround(-(w.x2 - w.x1) / len * 60));
                    if (!indoors(mx + nx, my + ny) || !indoors(mx - nx, my - ny)) {
                        across.push_back(alongX ? w.x1 : w.y1);
                        across.push_back(alongX ? w.x2 : w.y2);
                    }
                    continue;
                }
                if (!(alongX ? w.x1 == w.x2 : w.y1 == w.y2)) continue;
                const bool outer = alongX ? !indoors(mx - 60, my) || !indoors(mx + 60, my) : !indoors(mx, my - 60) || !indoors(mx, my + 60);
                if (outer) across.push_back(alongX ? w.x1 : w.y1);
            }
        }
        const auto atCorner = [&](int x) {
            for (const int p : across)
                if (std::abs(sense * p + offset - x) <= 40) return true;
            return false;
        };
        // The free posts (off every wall line, outside every indoor room) of
        // every kind, where the face draws them: x from .. to.
        struct FreePost {
            int f, x, y, lo, hi, half;  // half: its half size in plan units
        };
        std::vector<FreePost> freePosts;
        for (int f = 1; f <= std::min(floors, 5); ++f) {
            if (!PlanElementNext.InBounds(1, f)) break;
            for (int e = 1; e < PlanElementNext(1, f); ++e) {
                const int kind = PlanElementTable(5, f, e) % 100;
                if (kind != 3 && kind != 15 && kind != 16 && kind != 17) continue;
                const int x = PlanElementTable(1, f, e), y = PlanElementTable(2, f, e);
                bool inside = false;
                for (int r = 1; r < RoomNext(f); ++r) {
                    const int type = RoomTable(5, f, r);
                    if (std::abs(type) > 100 || type == 6 || type == 18) continue;  // treads, ポーチ, ベランダ
                    inside = inside || (x >= std::min(RoomTable(1, f, r), RoomTable(3, f, r)) - 30 &&
                                        x <= std::max(RoomTable(1, f, r), RoomTable(3, f, r)) + 30 &&
                                        y >= std::min(RoomTable(2, f, r), RoomTable(4, f, r)) - 30 &&
                                        y <= std::max(RoomTable(2, f, r), RoomTable(4, f, r)) + 30);
                }
                if (inside) continue;
                const int half = int(std::max(std::abs(int(PlanElementTable(6, f, e))), 120) * 960.0 / 1820 / 2);
                const int px = sense * (alongX ? x : y) + offset;
                freePosts.push_back({f, x, y, px - half - 40, px + half + 40, half});
            }
        }
        anyFreePost = anyFreePost || !freePosts.empty();
        const auto inFrontOfIt = [&](int x) {
            for (const FreePost& p : freePosts)
                if (x >= p.lo && x <= p.hi) return true;
            return false;
        };
        for (const Box& b : frames) {
            if (b.x2 - b.x1 < 40 || b.z2 - b.z1 < 40) continue;  // a mark, not an opening
            anyFrame = true;
            ++jambs.checked;
            for (int i = 1; i < out.next; ++i) {
                const auto& e = out.elements[size_t(i)];
                if (e[4] != 1 || e[0] != e[2]) continue;
                const int top = std::min(e[1], e[3]), bottom = std::max(e[1], e[3]);
                // A post standing in front of the opening draws its own uprights.
                const bool atJamb = (std::abs(e[0] - b.x1) <= 40 || std::abs(e[0] - b.x2) <= 40) && !atCorner(e[0]) &&
                                    !inFrontOfIt(e[0]);
                if (atJamb && top < b.z1 - 60 && bottom > b.z2 + 60) {
                    std::ostringstream s;
                    s << "face " << face << ": the opening x " << b.x1 << ".." << b.x2 << " z " << b.z1 << ".." << b.z2
                      << " has a wall line at x " << e[0] << " from z " << top << " to " << bottom;
                    jambs.breaks.push_back(s.str());
                    break;
                }
            }
        }
        // The free posts under a level line drawn across them (a roof's
        // eave in front): no upright line of the post rises past that line.
        for (const FreePost& p : freePosts) {
            int top = 32767, bottom = -32768;
            for (int i = 1; i < out.next; ++i) {
                const auto& l = out.elements[size_t(i)];
                // The post's own uprights reach down to the floor level; a
                // house corner behind the post, within its span, is the
                // wall's upright, drawn up to the storey's top.
                if (l[4] != 1 || l[0] != l[2] || l[0] < p.lo || l[0] > p.hi || std::max(l[1], l[3]) < floorZ - 5) continue;
                if (atCorner(l[0])) continue;
                top = std::min({top, int(l[1]), int(l[3])});
                bottom = std::max({bottom, int(l[1]), int(l[3])});
            }
            // Not drawn where the face places it (hidden behind the house):
            // nothing to judge on this face.
            if (top > bottom) continue;
            anyPlacedPost = true;
            ++posts.checked;
            // Drawn no higher than the roof over it, as the 3-D model stands
            // it: its top not above the lowest roof face over its centre or
            // over any corner of it (the roof there, the highest of those).
            {
                double limit = 0;
                bool covered = false;
                for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                    double z = 0;
                    if (!roofPlanes.LowestAt(p.x + dx * p.half, p.y + dy * p.half, z)) continue;
                    limit = covered ? std::min(limit, z) : z;
                    covered = true;
                }
                if (covered && top < limit - 20) {
                    std::ostringstream o;
                    o << "face " << face << ": the free post at (" << p.x << ',' << p.y << ") drawn up to z " << top
                      << ", above the roof over it at z " << std::lround(limit);
                    posts.breaks.push_back(o.str());
                    continue;
                }
            }
            for (int i = 1; i < out.next; ++i) {
                const auto& l = out.elements[size_t(i)];
                if (l[4] != 1 || l[1] != l[3] || std::min(l[0], l[2]) > p.lo + 40 || std::max(l[0], l[2]) < p.hi - 40) continue;
                // Lines at and under the floor level pass behind the post.
                if (l[1] <= top + 20 || l[1] >= bottom - 20 || l[1] >= floorZ - 20) continue;
                std::ostringstream o;
                o << "face " << face << ": the free post at (" << p.x << ',' << p.y << ") drawn up to z " << top
                  << ", past the line at z " << l[1] << " drawn across it";
                posts.breaks.push_back(o.str());
                break;
            }
        }
        // The house's corners against the roofs, on the face as the DXF
        // output writes it (read back by ezdxf): at each storey's outermost
        // corners across the face with a roof of the storey (or one above)
        // over the walls they end and no storey over them, the corner's
        // upright line rises unbroken from the floor level (floor 1; on
        // down to the ground where a step or a wall below stands under it) up to
        // the roof drawn over it: its top meets a drawn line (the roof's
        // soffit, verge or eave band), reaching into that band no more than
        // a band's depth (40) and short of it no more than a band's lines
        // apart (24: a high edge seen end on draws its edge's top). A fitting
        // or a free post standing on the corner's upright draws its own.
        {
            const std::vector<std::array<double, 4>> dxf = FaceDxfLines(out, face, faceDir.path());
            if (dxf.empty()) corners.breaks.push_back("face " + std::to_string(face) + ": ezdxf read no line from the face's DXF");
            const int module = ProjectSettings(10) > 0 ? ProjectSettings(10) : 1820;
            const auto zOf = [&](double mm) { return 6150 - mm / module * 960; };
            const int wallHalf = int(ProjectSettings(8) / 2.0 * 960 / module) + 1;
            for (int f = 1; f <= std::min(floors, 5); ++f) {
                if (!PlanElementNext.InBounds(1, f) || !RoomNext.InBounds(f)) break;
                const auto roomAt = [](int g, double x, double y) {
                    if (!RoomNext.InBounds(g)) return false;
                    for (int r = 1; r < RoomNext(g); ++r) {
                        const int type = RoomTable(5, g, r);
                        if (type == 0 || std::abs(type) > 100 || RoomTable(8, g, r) >= 10000) continue;
                        if (x >= std::min(RoomTable(1, g, r), RoomTable(3, g, r)) && x <= std::max(RoomTable(1, g, r), RoomTable(3, g, r)) &&
                            y >= std::min(RoomTable(2, g, r), RoomTable(4, g, r)) && y <= std::max(RoomTable(2, g, r), RoomTable(4, g, r)))
                            return true;
                    }
                    return false;
                };
                const auto indoors = [&](double x, double y) {
                    for (int r = 1; r < RoomNext(f); ++r) {
                        const int type = RoomTable(5, f, r);
                        if (type == 0 || std::abs(type) > 100 || type == 6 || type == 18 || RoomTable(8, f, r) >= 10000) continue;
                        if (x > std::min(RoomTable(1, f, r), RoomTable(3, f, r)) && x < std::max(RoomTable(1, f, r), RoomTable(3, f, r)) &&
                            y > std::min(RoomTable(2, f, r), RoomTable(4, f, r)) && y < std::max(RoomTable(2, f, r), RoomTable(4, f, r)))
                            return true;
                    }
                    return false;
                };
                // The ends of the storey's outer walls across the face, at the face's x.
                struct End {
                    int x, y, at;
                    Seg wall;  // the wall it ends, seen edge on
                };
                std::vector<End> ends;
                bool oblique = false;
                for (int e = 1; e < PlanElementNext(1, f); ++e) {
                    if (!IsWall(PlanElementTable(5, f, e))) continue;
                    const Seg w{PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)};
                    oblique = oblique || (w.x1 != w.x2 && w.y1 != w.y2);
                    if (!(alongX ? w.x1 == w.x2 : w.y1 == w.y2)) continue;
                    const int mx = (w.x1 + w.x2) / 2, my = (w.y1 + w.y2) / 2;
                    const bool outer = alongX ? indoors(mx - 60, my) != indoors(mx + 60, my) : indoors(mx, my - 60) != indoors(mx, my + 60);
                    if (!outer) continue;
                    for (const auto& [x, y] : {std::pair{w.x1, w.y1}, {w.x2, w.y2}}) ends.push_back({x, y, sense * (alongX ? x : y) + offset, w});
                }
                if (ends.empty() || oblique) continue;  // a cut corner's outline is no upright
                int lo = 32767, hi = -32768;
                for (const End& c : ends) lo = std::min(lo, c.at), hi = std::max(hi, c.at);
                for (const int X : {lo, hi}) {
                    // The storey's corners at that x with nothing over them
                    // (the storey above, within a wall's thickness) nor any
                    // wall of another storey on the same upright.
                    std::vector<End> at;
                    bool carried = false;
                    for (const End& c : ends) {
                        if (c.at != X) continue;
                        at.push_back(c);
                        for (int g = f + 1; g <= std::min(floors, 5); ++g)
                            for (const int dx : {-wallHalf - 30, 0, wallHalf + 30})
                                for (const int dy : {-wallHalf - 30, 0, wallHalf + 30}) carried = carried || roomAt(g, c.x + dx, c.y + dy);
                    }
                    bool fitted = false;  // a fitting's frame on the upright (a bay at the corner)
                    for (const Box& b : frames) fitted = fitted || (b.x1 <= X + 2 && b.x2 >= X - 2);
                    if (carried || fitted || inFrontOfIt(X)) continue;
                    // The uprights drawn at the corner, merged into spans.
                    std::vector<std::pair<double, double>> ups;
                    for (const auto& l : dxf)
                        if (std::fabs(l[0] - X) <= 1.5 && std::fabs(l[2] - X) <= 1.5 && std::fabs(l[1] - l[3]) > 0.5)
                            ups.push_back({std::min(l[1], l[3]), std::max(l[1], l[3])});
                    std::sort(ups.begin(), ups.end());
                    std::vector<std::pair<double, double>> spans;
                    for (const auto& u : ups) {
                        if (!spans.empty() && u.first <= spans.back().second + 3) spans.back().second = std::max(spans.back().second, u.second);
                        else spans.push_back(u);
                    }
                    const double mid = zOf(double(ProjectSettings(1)) + (f > 1 ? double(ProjectSettings(f)) : 0) + 1200);
                    const std::pair<double, double>* span = nullptr;
                    for (const auto& sp : spans)
                        if (sp.first <= mid && sp.second >= mid) span = &sp;
                    if (!span) continue;  // hidden behind the house: nothing to judge here
                    // A roof of the storey or one above over the walls the
                    // corner ends (their lines and a wall's thickness either
                    // side, every 48 units).
                    bool covered = false;
                    for (const End& c : at) {
                        const Seg& w = c.wall;
                        const int n = std::max(1, int(std::hypot(w.x2 - w.x1, w.y2 - w.y1) / 48));
                        for (int k = 0; k <= n && !covered; ++k)
                            for (const int side : {-1, 0, 1}) {
                                const double qx = w.x1 + (w.x2 - w.x1) * double(k) / n + (alongX ? side * wallHalf : 0);
                                const double qy = w.y1 + (w.y2 - w.y1) * double(k) / n + (alongX ? 0 : side * wallHalf);
                                double z = 0;
                                covered = covered || roofPlanes.LowestAt(qx, qy, z, f);
                            }
                    }
                    if (!covered) continue;
                    ++corners.checked;
                    const double T = span->first;
                    std::ostringstream o;
                    o << "face " << face << ": floor " << f << "'s corner at x " << X << " (plan (" << at.front().x << ','
                      << at.front().y << ")) drawn from z " << std::lround(span->second) << " up to z " << std::lround(T);
                    bool under = false;  // a drawn line it stops under
                    std::optional<double> over;  // the nearest drawn line above its top
                    for (const auto& l : dxf) {
                        // A band's upright end over the corner's top (a verge's
                        // end face seen from the gable side).
                        if (std::fabs(l[0] - l[2]) < 0.5) {
                            under = under || (std::fabs(l[0] - X) <= 1.5 && std::max(l[1], l[3]) >= T - 24 && std::max(l[1], l[3]) < T);
                            continue;
                        }
                        // Or its end within a band's lines of the top (the
                        // band's foot turned at the corner).
                        {
                            const double dx = l[2] - l[0], dz = l[3] - l[1], t2 = dx * dx + dz * dz;
                            const double t = std::clamp(((X - l[0]) * dx + (T - l[1]) * dz) / t2, 0.0, 1.0);
                            under = under || std::hypot(l[0] + t * dx - X, l[1] + t * dz - T) <= 24;
                        }
                        if (std::min(l[0], l[2]) > X + 2 || std::max(l[0], l[2]) < X - 2) continue;
                        const double zl = l[1] + (l[3] - l[1]) * std::clamp((X - l[0]) / (l[2] - l[0]), 0.0, 1.0);
                        under = under || (zl >= T - 24 && zl <= T + 40);
                        if (zl < T - 24 && (!over || zl > *over)) over = zl;
                    }
                    if (f == 1 && span->second < floorZ - 3)
                        corners.breaks.push_back(o.str() + ", not from the floor level at z " + std::to_string(floorZ));
                    else if (!under)
                        corners.breaks.push_back(o.str() + ", its top meeting no drawn line" +
                                                 (over ? " (the nearest over it at z " + std::to_string(std::lround(*over)) + ")" : std::string()));
                }
            }
        }
        // The floor level line: the plain level lines at its z, merged.
        std::vector<std::pair<int, int>> spans;
        for (int i = 1; i < out.next; ++i) {
            const auto& e = out.elements[size_t(i)];
            if (e[4] == 1 && e[1] == e[3] && std::abs(e[1] - floorZ) <= 1 && e[0] != e[2])
                spans.push_back({std::min(e[0], e[2]), std::max(e[0], e[2])});
        }
        // From corner to corner: the outermost uprights ending on the floor
        // level (the house's corners).
        int lo = 32767, hi = -32768;
        for (int i = 1; i < out.next; ++i) {
            const auto& e = out.elements[size_t(i)];
            // A wall's corner stops on the floor level; a free post's
            // uprights run on down to the ground.
            if (e[4] == 1 && e[0] == e[2] && std::min(e[1], e[3]) < floorZ - 20 && std::abs(std::max(e[1], e[3]) - floorZ) <= 2)
                lo = std::min(lo, int(e[0])), hi = std::max(hi, int(e[0]));
        }
        if (spans.empty()) {
            // Walls standing on the floor level with no floor level line at all.
            if (lo < hi) {
                ++level.checked;
                level.breaks.push_back("face " + std::to_string(face) + ": no floor level line (z " + std::to_string(floorZ) +
                                       "), the corners at x " + std::to_string(lo) + " and " + std::to_string(hi));
            }
            continue;
        }
        ++level.checked;
        std::sort(spans.begin(), spans.end());
        {
            int last = -32768;
            for (const auto& sp : spans) last = std::max(last, sp.second);
            if (lo < hi && (spans.front().first > lo + 40 || last < hi - 40)) {
                std::ostringstream s;
                s << "face " << face << ": the floor level line (z " << floorZ << ") runs x " << spans.front().first << ".." << last
                  << ", the corners at x " << lo << " and " << hi;
                level.breaks.push_back(s.str());
            }
        }
        int reach = spans.front().second;
        for (const auto& [a, b] : spans) {
            if (a > reach + 2) {
                // A door reaching the floor level across the gap, or a post
                // standing in front of the line (upright lines down past it
                // at both ends of the gap).
                bool under = false;
                for (const Box& f : frames) under = under || (f.z2 >= floorZ - 5 && f.x1 < a && f.x2 > reach);
                const auto upright = [&](int x) {
                    for (int i = 1; i < out.next; ++i) {
                        const auto& e = out.elements[size_t(i)];
                        if (e[4] == 1 && e[0] == e[2] && std::abs(e[0] - x) <= 2 && std::min(e[1], e[3]) < floorZ &&
                            std::max(e[1], e[3]) > floorZ)
                            return true;
                    }
                    return false;
                };
                under = under || (upright(reach) && upright(a));
                if (!under) {
                    std::ostringstream s;
                    s << "face " << face << ": the floor level line (z " << floorZ << ") broken from x " << reach
                      << " to " << a;
                    level.breaks.push_back(s.str());
                }
            }
            reach = std::max(reach, b);
        }
    }
    if (!anyFreePost) posts.notApplicable = "no free post outdoors";
    else if (!anyPlacedPost) posts.notApplicable = "no free post's uprights found where the faces place it";
    if (!anyFrame) jambs.notApplicable = "no fitting on any face";
    if (corners.checked == 0 && corners.breaks.empty()) corners.notApplicable = "no storey's outer corner drawn with a roof over it";
}

// The plan detail generated from the loaded plan: no solid line within the
// wall's faces and finishes (60 plan units either side of its line) runs
// past both ends of an opening by more than 30 (a wall face drawn through
// the opening).
void PlanDetail(HouseRun& run) {
    namespace pd = design::plan_detail;
    Finding& gaps = run.at(kOpeningsOpen, "plan detail");
    pd::InstallHsKindRoutines();
    struct L {
        int f, x1, y1, x2, y2;
    };
    std::vector<L> lines;
    pd::HsWorkFiles out;
    pd::HsGenerator g(pd::CopyDesignPlan(), out);
    g.preview = [&](int f, int kind, int16_t a, int16_t b, int16_t c, int16_t d) {
        if (kind == 1) lines.push_back({f, a, b, c, d});
    };
    base::Trap trap([](int) { return base::TrapAnswer::Ignore; });
    if (!g.run(trap)) {
        gaps.breaks.push_back("the plan detail was left");
        return;
    }
    // A 和室's mats are laid from the room's inner corner, so their outer
    // edge and its border run along the wall's inner face, across the
    // room's doors and windows as in a built room: those lines are not a
    // wall face.
    const pd::HsPlan& plan = g.plan();
    const pd::HsConstants k = pd::MakeConstants(plan.moduleSize, plan.wallThickness);
    const auto matEdge = [&](const L& l) {
        if (l.x1 != l.x2 && l.y1 != l.y2) return false;
        for (int r = 1; r < plan.roomCount(l.f); ++r) {
            if (plan.rooms(5, l.f, r) != 2 || plan.rooms(8, l.f, r) >= 10000) continue;
            int x1 = plan.rooms(1, l.f, r), y1 = plan.rooms(2, l.f, r), x2 = plan.rooms(3, l.f, r), y2 = plan.rooms(4, l.f, r);
            if (x1 > x2) std::swap(x1, x2);
            if (y1 > y2) std::swap(y1, y2);
            const double w = 10.0 * k.mm(30);
            const auto edges = [&](int lo, int hi) {
                const double b = lo + 10.0 * k.t;
                const int n = std::min(4, int(std::lround(std::fabs((hi - lo) / 10.0))) / 48);
                const double e = b + 10.0 * std::fabs(48.0 * n - 2.0 * k.t);
                return std::array<double, 4>{b, b + w, e - w, e};
            };
            const auto near = [](double v, const std::array<double, 4>& at) {
                for (double a : at)
                    if (std::fabs(v - a) <= 2) return true;
                return false;
            };
            const auto within = [](int a, int b, int lo, int hi) { return std::min(a, b) >= lo - 2 && std::max(a, b) <= hi + 2; };
            if (l.x1 == l.x2 && near(l.x1, edges(x1, x2)) && within(l.y1, l.y2, y1, y2)) return true;
            if (l.y1 == l.y2 && near(l.y1, edges(y1, y2)) && within(l.x1, l.x2, x1, x2)) return true;
        }
        return false;
    };
    std::erase_if(lines, matEdge);
    const int floors = std::min<int>(ProjectSettings(9), 5);
    for (int f = 1; f <= floors; ++f) {
        std::vector<Seg> wallSegs;
        for (int e = 1; e < PlanElementNext(1, f); ++e)
            if (IsWall(PlanElementTable(5, f, e)))
                wallSegs.push_back({PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)});
        const auto treads = TreadBoxes(f);
        for (int e = 1; e < PlanElementNext(1, f); ++e) {
            const Seg o{PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e), PlanElementTable(4, f, e)};
            if (!OpensAWall(PlanElementTable(5, f, e), o, wallSegs)) continue;
            const double len = std::hypot(o.x2 - o.x1, o.y2 - o.y1);
            if (len == 0) continue;
            ++gaps.checked;
            const double ux = (o.x2 - o.x1) / len, uy = (o.y2 - o.y1) / len;
            for (const L& l : lines) {
                if (l.f != f) continue;
                const auto along = [&](double x, double y) { return (x - o.x1) * ux + (y - o.y1) * uy; };
                const auto off = [&](double x, double y) { return std::fabs(-(x - o.x1) * uy + (y - o.y1) * ux); };
                if (off(l.x1, l.y1) > 60 || off(l.x2, l.y2) > 60) continue;
                if (OnATread(treads, l.x1, l.y1, l.x2, l.y2, 3)) continue;
                const double s1 = along(l.x1, l.y1), s2 = along(l.x2, l.y2);
                if (std::min(s1, s2) < -30 && std::max(s1, s2) > len + 30) {
                    std::ostringstream s;
                    s << "floor " << f << " element " << e << " kind " << PlanElementTable(5, f, e) << " (" << o.x1 << ','
                      << o.y1 << ")-(" << o.x2 << ',' << o.y2 << ") crossed by (" << l.x1 << ',' << l.y1 << ")-(" << l.x2
                      << ',' << l.y2 << ')';
                    gaps.breaks.push_back(s.str());
                    break;
                }
            }
        }
    }
}

}  // namespace

void RunDesign(const House& h, HouseRun& run) {
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    Load(run.data, h.code);
    // The stairs a random house of the saved seeds has, entered as a user
    // enters them before the roofs: 階段設定's straight flight on the floor
    // it rises from (上り) and on the floor it arrives at (下り), the step
    // count the dialog proposes taken.
    const projgen::RandomHouse drawn = h.seed >= 0 ? projgen::MakeRandomHouse(uint32_t(h.seed)) : projgen::RandomHouse{};
    const std::vector<projgen::RandomStair>& stairs = drawn.stairs;
    // Before them the rooms it has the room tool enter (部屋割: its 吹抜
    // and its ベランダ), each a box dragged corner to corner.
    if (!drawn.rooms.empty()) {
        const auto [ox, oy] = WallCorner();
        platform::ScriptedMsgBoxes boxes;
        EditMode = 1;
        for (const projgen::RandomRoom& r : drawn.rooms) {
            CurrentFloor = static_cast<int16_t>(r.floor);
            HeyaValues = {};
            const int before = RoomNext(CurrentFloor);
            const auto at = [&](int x, int y) { return std::array<float, 2>{float(ox + x) / 10, float(oy + y) / 10}; };
            design::testing::SetPicks(r.tool, 2, {at(r.ax, r.ay), at(r.bx, r.by)});
            PickState.pickStep = 0;
            HeyaInput();
            EXPECT_GT(RoomNext(CurrentFloor), before) << h.name << ": no room entered with tool " << r.tool << " on floor " << r.floor;
        }
        EXPECT_TRUE(boxes.shown().isEmpty()) << h.name;
        CurrentFloor = 1;
    }
    if (!stairs.empty()) {
        const auto [ox, oy] = WallCorner();
        platform::ScriptedMsgBoxes boxes;
        platform::ScriptedDialogs dialogs;
        EditMode = 1;
        for (const projgen::RandomStair& st : stairs)
            for (const int down : {0, 1}) {
                CurrentFloor = static_cast<int16_t>(st.floor + down);
                HeyaValues = {};
                HeyaValues.direction = down;
                dialogs.onShow([](QDialog& d) { static_cast<FormDansu&>(d).Command1->click(); });
                const int before = RoomNext(CurrentFloor);
                const auto at = [&](int x, int y) { return std::array<float, 2>{float(ox + x) / 10, float(oy + y) / 10}; };
                design::testing::SetPicks(20, 3, {at(st.ax, st.ay), at(st.bx, st.by), at(st.cx, st.cy)});
                PickState.pickStep = 0;
                HeyaInput();
                EXPECT_GT(RoomNext(CurrentFloor), before) << h.name << ": no stair entered on floor " << CurrentFloor;
            }
        EXPECT_TRUE(boxes.shown().isEmpty()) << h.name;
        EXPECT_EQ(dialogs.pending(), 0) << h.name << ": a stair asked no step count";
        CurrentFloor = 1;
    }
    if (!h.roofs.empty() || h.judgedAgain || !stairs.empty() || !drawn.rooms.empty() || !drawn.faces.empty()) {
        const auto [ox, oy] = WallCorner();
        platform::ScriptedMsgBoxes boxes;
        EditMode = 4;
        YaneWkInit();
        for (const RoofBox& r : h.roofs) {
            CurrentFloor = static_cast<int16_t>(r.floor);
            LinesAddedFlag = 0;
            const int before = RoofPlanNext(1, 1, 1);
            if (r.form == 3) {
                // 軒基準: the four corners and back to the first (canvas
                // units), then a pick on the eave side's middle.
                const float x1 = float(ox + r.ax) / 10, y1 = float(oy + r.ay) / 10;
                const float x2 = float(ox + r.bx) / 10, y2 = float(oy + r.by) / 10;
                PickState.pickStep = static_cast<int16_t>(
                    design::testing::SetPicks(3, 6, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}));
                YaneInput();
                const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
                const float ref[4][2] = {{mx, y1}, {x2, my}, {mx, y2}, {x1, my}};
                CursorPos.x = ref[r.eave & 3][0];
                CursorPos.y = ref[r.eave & 3][1];
                YaneInput();
                EXPECT_GT(RoofPlanNext(1, 1, 1), before) << h.name << ": no lean-to entered";
            } else {
                RoofPaletteValues palette = ReadRoofPalette();
                palette.oneStepKind = r.form;
                palette.pitch = QString::number(r.pitch) + QStringLiteral(".0");
                OneStepRoofInput({ox + r.ax, oy + r.ay}, {ox + r.bx, oy + r.by},
                                 RoofValues(palette, 9), nullptr);
                EXPECT_EQ(LinesAddedFlag, 1) << h.name << ": no roof entered";
            }
            YaneSeiri();
        }
        // The faces it has entered one by one with 屋根面作成 by 軒基準: the
        // outline's corners and back to the first, then a pick on the eave's
        // middle (the edge from the first corner to the second).
        for (const projgen::RandomFace& face : drawn.faces) {
            CurrentFloor = static_cast<int16_t>(face.floor);
            LinesAddedFlag = 0;
            const int before = RoofPlanNext(1, 1, 1);
            const auto at = [&](std::pair<int, int> p) { return std::array<float, 2>{float(ox + p.first) / 10, float(oy + p.second) / 10}; };
            PickState.subCommand = 3;
            PickState.pickStyle = 6;
            int n = 0;
            for (size_t i = 0; i <= face.outline.size(); ++i) {
                const auto p = at(face.outline[i % face.outline.size()]);
                ++n;
                PickState.x[n] = p[0], PickState.y[n] = p[1];
                CursorPos.x = p[0], CursorPos.y = p[1];
            }
            PickState.pickStep = static_cast<int16_t>(n);
            YaneInput();
            const auto a = at(face.outline[0]), b = at(face.outline[1]);
            CursorPos.x = (a[0] + b[0]) / 2;
            CursorPos.y = (a[1] + b[1]) / 2;
            YaneInput();
            EXPECT_GT(RoofPlanNext(1, 1, 1), before) << h.name << ": no face entered on floor " << face.floor;
            YaneSeiri();
        }
        // The kinds it changes by hand: the line picked with 設定内容を表示する線
        // (the palette then shows it), 種類変更's dialog given the new kind.
        for (const projgen::RandomKindChange& c : drawn.kinds) {
            CurrentFloor = static_cast<int16_t>(c.floor);
            YaneNaiyoDsp({ox + c.x, oy + c.y});
            const int record = ShownRoofLine;
            EXPECT_GT(record, 0) << h.name << ": no roof line picked at (" << c.x << ',' << c.y << ')';
            if (record <= 0) continue;
            platform::ScriptedDialogs dialogs;
            dialogs.onShow([&](QDialog& d) {
                auto& form = static_cast<FormYch&>(d);
                for (int o = 0; o < 7; ++o)
                    if (KindOfOption(o) == c.kind) form.Option1[size_t(o)]->setChecked(true);
                form.Command1->click();
            });
            RoofKindChange();
            EXPECT_EQ(RoofPlanData.lines(1, 7, record) % 100, c.kind) << h.name << ": roof line " << record << " kept its kind";
        }
        // Judged again: the tidy-up a stored roof line runs, over the lines as stored.
        if (h.roofs.empty() && drawn.faces.empty()) YaneSeiri();
        EXPECT_TRUE(boxes.shown().isEmpty()) << h.name;
        CurrentFloor = 1;
        EditMode = 99;
        DrawingKind = 100;
        EXPECT_TRUE(ZumenSave()) << h.name << ": the plan with its roofs not saved";
        Load(run.data, h.code);  // as stored
    }

    JudgeEaves(run.at(kEavesKind, "roof plan"));
    JudgeFolds(run.at(kRoofFolds, "roof plan"));

    // The exterior perspective with 隠線消去, tile lines kept.
    pers::WorkModel m;
    pers::GaiModel(m);
    if (!m.built) {
        run.at(kHiddenTrue, "exterior perspective").breaks.push_back("no model built");
    } else {
        pers::GaiProjectionTables(m);
        pers::GaiFaceSet(m, m.roofFaceNext);
        pers::GaiWallPrep(m, ProjectSettings, ModuleSize);
        FreeColumns(m, run);
        std::vector<std::string> dumps;
        for (const View& v : kViews) {
            pers::WorkModel work = m;
            std::string dump;
            pers::GaiInsen(work, v.s, false, nullptr, nullptr, &dump);
            dumps.push_back(std::move(dump));
        }
        // The bird's-eye view of every floor, the eye over the floor's middle.
        std::vector<std::string> names;
        for (const View& v : kViews) names.push_back(v.name);
        const int floors = std::min<int>(ProjectSettings(9), 5);
        for (int f = 1; f <= floors; ++f) {
            if (PlanElementNext(1, f) <= 1) continue;
            int x1 = 32767, y1 = 32767, x2 = -32768, y2 = -32768;
            for (int e = 1; e < PlanElementNext(1, f); ++e) {
                if (PlanElementTable(5, f, e) % 100 != 1) continue;
                x1 = std::min({x1, int(PlanElementTable(1, f, e)), int(PlanElementTable(3, f, e))});
                x2 = std::max({x2, int(PlanElementTable(1, f, e)), int(PlanElementTable(3, f, e))});
                y1 = std::min({y1, int(PlanElementTable(2, f, e)), int(PlanElementTable(4, f, e))});
                y2 = std::max({y2, int(PlanElementTable(2, f, e)), int(PlanElementTable(4, f, e))});
            }
            if (x1 > x2) continue;
            CurrentFloor = static_cast<int16_t>(f);
            tyo::TyoWork b;
            if (!tyo::BuildModel(b, tyo::CurrentFloorInput())) {
                run.at(kHiddenTrue, "bird's-eye").breaks.push_back("floor " + std::to_string(f) + ": no model built");
                continue;
            }
            const tyo::View v = tyo::MakeView(50, 50, int16_t((x1 + x2) / 2), int16_t((y1 + y2) / 2));
            tyo::ProjectionPass(b, v, nullptr);
            std::string dump;
            tyo::HiddenLinePass(b, v, nullptr, nullptr, &dump);
            dumps.push_back(std::move(dump));
            names.push_back("bird's-eye floor " + std::to_string(f));
        }
        // The interior perspective swept round inside every rectangular
        // room: looking along +x, +y, -x and -y at the default sliders.
        const int zoom = interior::NaiZoom(50);
        const int16_t eye = interior::NaiEyeHeight(50);
        for (int f = 1; f <= floors; ++f) {
            if (!RoomNext.InBounds(f)) break;
            CurrentFloor = static_cast<int16_t>(f);
            for (int r = 1; r < RoomNext(f); ++r) {
                const int x1 = RoomTable(1, f, r), y1 = RoomTable(2, f, r), x2 = RoomTable(3, f, r), y2 = RoomTable(4, f, r);
                if (std::abs(int(RoomTable(5, f, r))) > 100 || x1 >= x2 || y1 >= y2 || RoomTable(6, f, r) != 0) continue;
                if (RoomTable(5, f, r) == 6 || RoomTable(5, f, r) == 18) continue;  // ポーチ, ベランダ: outdoors
                // A third of the way across, off the lattice lines (a free
                // column may stand in the room's middle).
                // Kept clear of every column's square: an eye inside a
                // column sees its faces from behind.
                const auto inColumn = [&](int px, int py) {
                    for (int e = 1; e < PlanElementNext(1, f); ++e) {
                        const int kind = PlanElementTable(5, f, e) % 100;
                        if (kind != 3 && kind != 15 && kind != 16 && kind != 17) continue;
                        if (std::abs(px - PlanElementTable(1, f, e)) < 150 && std::abs(py - PlanElementTable(2, f, e)) < 150) return true;
                    }
                    return false;
                };
                int px = x1 + (x2 - x1) / 3 + 7, py = y1 + (y2 - y1) / 3 + 5;
                for (const auto& [dx, dy] : {std::pair{0, 0}, {200, 0}, {0, 200}, {200, 200}, {-200, 0}, {0, -200}, {-200, -200}})
                    if (!inColumn(px + dx, py + dy) && px + dx > x1 + 120 && px + dx < x2 - 120 && py + dy > y1 + 120 && py + dy < y2 - 120) {
                        px += dx, py += dy;
                        break;
                    }
                const int16_t ex = int16_t(px), ey = int16_t(py);
                const int look[4][2] = {{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}};
                for (int d = 0; d < 4; ++d) {
                    interior::NaiWork w;
                    w.view[1] = ex, w.view[2] = ey, w.view[3] = eye;
                    w.view[4] = int16_t(ex + look[d][0]), w.view[5] = int16_t(ey + look[d][1]);
                    w.view[7] = static_cast<int16_t>(zoom);
                    const tyo::FloorInput in = tyo::CurrentFloorInput();
                    platform::Canvas search;
                    interior::NaiBuilder b(w, in, nullptr);
                    const char* dir[4] = {"+x", "+y", "-x", "-y"};
                    const std::string view = "interior perspective floor " + std::to_string(f) + " room " +
                                             std::to_string(r) + " looking " + dir[d];
                    if (!b.Build(search)) {
                        run.at(kHiddenTrue, "interior perspective").breaks.push_back(view + ": no room wall found");
                        continue;
                    }
                    interior::NaiDraw(w, zoom, eye, nullptr);
                    std::string dump;
                    interior::NaiHidden(w, zoom, eye, nullptr, &dump);
                    dumps.push_back(std::move(dump));
                    names.push_back(view);
                }
            }
        }
        CurrentFloor = 1;
        // The interior perspective's pass is checked within 20, as its own tests do.
        std::vector<int> tolerances;
        for (const std::string& n : names) tolerances.push_back(n.rfind("interior", 0) == 0 ? 20 : 10);
        // MATRIX_KEEP_DUMPS set to a folder: each view's dump kept there
        // (<house>_<view>.txt) for depth_oracle.py to be run on by hand.
        if (const char* keep = std::getenv("MATRIX_KEEP_DUMPS"))
            for (size_t i = 0; i < dumps.size(); ++i)
                testing_support::WriteAll(QString::fromLocal8Bit(keep) + u'/' + QString::fromLatin1(h.name) + u'_' +
                                              QString::number(i) + QStringLiteral(".txt"),
                                          QByteArray::fromStdString(dumps[i]));
        const auto counts = OracleCounts(dumps, tolerances);
        for (size_t i = 0; i < counts.size(); ++i) {
            const auto& c = counts[i];
            const std::string view = names[i];
            Finding& hidden = run.at(kHiddenTrue, i < std::size(kViews)                      ? "exterior perspective"
                                                  : names[i].rfind("bird", 0) == 0 ? "bird's-eye"
                                                                                   : "interior perspective");
            if (c[0] < 0) {
                hidden.breaks.push_back(view + ": the depth oracle did not run (python3 missing?)");
                continue;
            }
            hidden.checked += c[0] + c[2];
            if (c[1] > 0) hidden.breaks.push_back(view + ": " + std::to_string(c[1]) + " kept points behind a face");
            if (c[3] > 0) hidden.breaks.push_back(view + ": " + std::to_string(c[3]) + " lost points with no face in front");
        }
    }
    InteriorElevations(run);
    Elevations(run);
    Load(run.data, h.code);  // the plan as stored again
    PlanDetail(run);
    PlanDxf(h, run);
    for (const char* g : {"plan DXF", "plan SXF", "plan detail"}) run.noneIn(kOpeningsOpen, g, "no opening");
    run.noneIn(kColumnsShown, "plan DXF", "no plain or half column");
    if (!errors.empty()) run.at(kHiddenTrue, "design errors").breaks.push_back(
        "run-time errors reported: " + std::to_string(errors.front()));
    base::SetReporter({});
}

}  // namespace matrix
