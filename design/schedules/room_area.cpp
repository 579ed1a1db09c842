/*
 * Works out the floor, ceiling and wall areas of the rooms and saves them as the room-area
 * schedule. RoomAreaLines first copies the rooms into work entries, then sorts the room table and
 * scans each floor; FloorRoomScan opens a group per room, and RoomGroupPass adds rooms that share
 * a line, applies the part rules and emits the lines. AreaPassState carries the work entries, the
 * per-type fall-backs and the lines through all floors. Lengths are whole plan steps until
 * PlanMetres converts them, and areas are cut down, never rounded up, by CutDown.
 */
#include "design/schedules/room_area.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "design/project/design_model.h"
#include "design/project/room_order.h"
#include "design/project/zumen_load.h"
#include "design/schedules/fitting_list.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/fitting_code.h"
#include "shared/geometry/room_triangle.h"
#include "shared/project/project_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstdlib>

namespace design::schedules {

namespace {

// Indexed by room type - 1. The types singled out below read off here: 1 押入, 6 ポーチ, 12 階段室, 13 廊下,
// 15 吹抜, 18 ベランダ, 19 出窓.
const char* const RoomNames[21] = {"押入", "和室",     "洋室",   "台所", "玄関",   "ポーチ", "広縁",
                                   "洗面所", "浴室",   "ＷＣ",   "床の間", "階段室", "廊下", "仏間",
                                   "吹抜", "板の間",   "店舗",   "ベランダ", "出窓", "事務所", "その他"};

}  // namespace

// The code is a letter number times ten plus a digit, and a zero half shows as a slash: type 2
// with code 23 and part 床 gives 和室（B3）床, code 20 gives （B/）. Callers take the code % 10000 first,
// to strip the triangle mark. A type outside 1 to 21 has no room name.
QString RoomLineName(int type, int code, const QString& part) {
    QString name = type >= 1 && type <= 21 ? QString::fromUtf8(RoomNames[type - 1]) : QString();
    if (code != 0) {
        const int letter = code / 10, digit = code % 10;
        name += QStringLiteral("（");
        name += letter == 0 ? QChar(u'/') : QChar(char16_t(64 + letter));
        name += digit == 0 ? QChar(u'/') : QChar(char16_t(48 + digit));
        name += QStringLiteral("）");
    }
    return name + part;
}

// 480 steps are half a module, and moduleSize / 2000 is half a module in metres: 960 steps at 1820
// give 2 * 0.91 = 1.82 m.
double PlanMetres(double d, int moduleSize) { return (d / 480.0) * (moduleSize / 2000.0); }

// Cuts to the given decimals without rounding up: 1.6562 becomes 1.65. The small factor in the
// product matters for values such as 1.15, where 1.15 * 100 comes out as 114.99999999999999 and
// would be cut to 1.14.
double CutDown(double v, int decimals, bool single) {
    // The decimal number the value stands for: 7 significant digits for a
    // single, 15 for a double (32.76 held as a single is 32.7599983...).
    const double shown = QString::number(v, 'g', single ? 7 : 15).toDouble();
    const double scale = std::pow(10.0, decimals);
    // The product may fall a hair below the whole number it stands for.
    return std::floor(shown * scale * (1 + 1e-12)) / scale;
}

// Each porch is cut to one decimal before it is added: two of 1.82 by 0.91 m are 1.6562 each and
// count as 1.6 + 1.6 = 3.2, not 3.3.
double PorchTotal(int floors, int moduleSize) {
    double total = 0;
    for (int f = 1; f <= floors; ++f)
        for (int r = 1; r <= RoomNext(f) - 1; ++r) {
            if (RoomTable(5, f, r) != 6) continue;
            const double w = PlanMetres(std::abs(RoomTable(3, f, r) - RoomTable(1, f, r)), moduleSize);
            const double h = PlanMetres(std::abs(RoomTable(4, f, r) - RoomTable(2, f, r)), moduleSize);
            total += CutDown(w * h, 1, false);
        }
    return total;
}

void AreaLineWrite(std::vector<RoomAreaLine>& lines, RoomAreaLine line) {
    line.area = line.single ? float(CutDown(float(line.area), 2, true)) : CutDown(line.area, 2, false);
    if (line.area <= 0) return;
    lines.push_back(line);
}

QByteArray ScheduleFile(const std::vector<RoomAreaLine>& lines) {
    QString w;
    for (const RoomAreaLine& l : lines) {
        // The type handed over decides the digits written. A single area must go out as a float,
        // as its double value would show the tail of 32.7599983 in place of 32.76.
        if (l.single)
            WriteCsvLine(w, {l.kind, l.name, l.floor, QString(), float(l.area), QStringLiteral("㎡")});
        else
            WriteCsvLine(w, {l.kind, l.name, l.floor, QString(), l.area, QStringLiteral("㎡")});
    }
    return CsvBytes(w);
}

// ---- the wall stage ---------------------------------------------------------------

int TrianglePointTest(int xA, int yA, int xB, int yB, int xC, int yC, int xP, int yP) {
    return shared::geometry::InRoomTriangle(float(xP), float(yP), float(xA), float(yA), float(xB), float(yB),
                                            float(xC), float(yC))
               ? 1
               : 0;
}

// Gives two points 50 steps from the wall's midpoint, one on each side, at right angles to it.
// MemberWallArea uses them to tell whether a wall belongs to a triangular room.
ProbePoints WallProbes(int x1, int y1, int x2, int y2) {
    const float fx1 = float(x1), fy1 = float(y1), fx2 = float(x2), fy2 = float(y2);
    const int mx = base::CInt((fx1 + fx2) / 2), my = base::CInt((fy1 + fy2) / 2);
    ProbePoints p;
    // Ends less than 30 steps apart in x count as an upright wall, which also keeps the slope
    // below from dividing by zero. A wall of no length ends up here too.
    if (std::fabs(fx1 - fx2) < 30) {
        p = {mx - 50, my, mx + 50, my};
    } else if (std::fabs(fy1 - fy2) < 30) {
        p = {mx, my + 50, mx, my - 50};
    } else {
        const double s = double(fy2 - fy1) / double(fx2 - fx1);
        // On the perpendicular x moves by -s for each step of y, so a distance of 50 needs t = 50
        // / sqrt(s * s + 1). For slope 1, t is 35.36 and the points lie 35 steps off in x and in
        // y.
        const double t = std::sqrt(2500 / (s * s + 1));
        p.y1 = base::CInt(my + t);
        p.x1 = base::CInt(mx - s * (p.y1 - my));
        p.y2 = base::CInt(my - t);
        p.x2 = base::CInt(mx - s * (p.y2 - my));
    }
    return p;
}

namespace {

// The part, in coordinate steps, of the element from (x1, y1) to (x2, y2)
// that lies along the given walls.
double CoveredLength(int x1, int y1, int x2, int y2, const std::vector<std::array<int, 4>>& walls) {
    const double len = std::hypot(double(x2 - x1), double(y2 - y1));
    if (len == 0) return 0;
    double covered = 0;
    for (const auto& w : walls) {
        const double wx = w[2] - w[0], wy = w[3] - w[1];
        const double wl = std::hypot(wx, wy);
        if (wl == 0) continue;
        // Both ends of the element within a step of the wall's line.
        auto off = [&](int x, int y) { return std::fabs(wx * (y - w[1]) - wy * (x - w[0])) / wl; };
        // Both ends must be near the line; with one end only, a wall crossing the element would
        // count as covering it.
        if (off(x1, y1) > 1 || off(x2, y2) > 1) continue;
        // The stretch of the element along the wall, measured from the wall's first end.
        double a = (wx * (x1 - w[0]) + wy * (y1 - w[1])) / wl;
        // With a and b as the element's ends along the wall, a wall from 0 to 960 and an element
        // from 240 to 1200 share 960 - 240 = 720 steps.
        double b = (wx * (x2 - w[0]) + wy * (y2 - w[1])) / wl;
        // The element may be drawn against the wall's direction.
        if (a > b) std::swap(a, b);
        // Stretches that do not meet give a negative difference, which must not reduce the sum.
        covered += std::max(0.0, std::min(b, wl) - std::max(a, 0.0));
    }
    // Walls drawn over each other count the same stretch twice, so the sum is held to the
    // element's own length.
    return std::min(covered, len);
}

}  // namespace

// Wall length times height h in metres, less the openings. A room with four walls of 1920 steps at
// 1820 has 14.56 m, at 2.4 m high 34.944 m2; an opening 1.82 m wide and 2000 mm high on one of
// them takes off 3.64 and leaves 31.304. The result is not cut here and may be zero or less, in
// which case no line is written for it.
double MemberWallArea(int floor, int room, double h, int moduleSize) {
    const int type = RoomTable(5, floor, room);
    const bool takesPart = type != 0 && type != 6 && type != 18 && std::abs(type) <= 100;
    if (!takesPart) return 0;
    // Field 8 carries 10000 on top of the room code for a triangle, whose third corner is in
    // fields 6 and 7.
    const bool triangle = RoomTable(8, floor, room) >= 10000;
    const int rx1 = RoomTable(1, floor, room), ry1 = RoomTable(2, floor, room);
    const int rx2 = RoomTable(3, floor, room), ry2 = RoomTable(4, floor, room);
    const int rx3 = RoomTable(6, floor, room), ry3 = RoomTable(7, floor, room);
    // Capped at the table's bound, so that a full floor does not read past the end.
    const int last = std::min<int>(PlanElementNext(1, floor), PlanElementTable.UBound(3));
    // Whether element e bounds the room (walls, openings, waist and bay-window walls).
    auto counted = [&](int e) {
        const int f5 = PlanElementTable(5, floor, e);
        if (f5 == 0) return false;
        const int kind = f5 % 100, hand = (f5 / 100) % 10;
        // With 3 in the hundreds only kind 18 counts: 318 stays, 302 is left out.
        if (hand == 3 && kind != 18) return false;
        if (kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17)) return false;
        const int x1 = PlanElementTable(1, floor, e), y1 = PlanElementTable(2, floor, e);
        const int x2 = PlanElementTable(3, floor, e), y2 = PlanElementTable(4, floor, e);
        if (triangle) {
            const ProbePoints p = WallProbes(x1, y1, x2, y2);
            return TrianglePointTest(rx1, ry1, rx2, ry2, rx3, ry3, p.x1, p.y1) &&
                   TrianglePointTest(rx1, ry1, rx2, ry2, rx3, ry3, p.x2, p.y2);
        }
        // Needs the first corner to hold the smaller coordinates. The edges belong to the room,
        // since its walls lie on them.
        auto inside = [&](int x, int y) { return rx1 <= x && x <= rx2 && ry1 <= y && y <= ry2; };
        return inside(x1, y1) && inside(x2, y2);
    };
    // The counted walls: an opening, waist wall or bay-window wall drawn on a
    // wall that runs through it adds only the part of its length that no such
    // wall holds already.
    std::vector<std::array<int, 4>> walls;
    // The walls are collected in a pass of their own because an opening may stand before its wall
    // in the table.
    for (int e = 1; e <= last; ++e)
        if (PlanElementTable(5, floor, e) % 100 == 1 && counted(e))
            walls.push_back({PlanElementTable(1, floor, e), PlanElementTable(2, floor, e),
                             PlanElementTable(3, floor, e), PlanElementTable(4, floor, e)});
    // 32 bits: the counted lengths of a large room pass 32767 steps.
    long total = 0;
    double openings = 0;
    for (int e = 1; e <= last; ++e) {
        if (!counted(e)) continue;
        const int f5 = PlanElementTable(5, floor, e);
        const int kind = f5 % 100, hand = (f5 / 100) % 10;
        const int x1 = PlanElementTable(1, floor, e), y1 = PlanElementTable(2, floor, e);
        const int x2 = PlanElementTable(3, floor, e), y2 = PlanElementTable(4, floor, e);
        const double dx = x1 - x2, dy = y1 - y2;
        const int length = int(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
        const double l = PlanMetres(length, moduleSize);
        const int f7 = PlanElementTable(7, floor, e);
        if (kind == 1) {
            total += length;
            continue;
        }
        // Only the stretch without a wall behind it adds length: 960 steps with 720 covered add
        // 240. The deduction below still takes the full width l, as the wall was counted through
        // the opening.
        total += std::max(0, length - int(std::nearbyint(CoveredLength(x1, y1, x2, y2, walls))));
        // Takes off the part above a wall 1.0 m high: with h 2.4 and l 1.82 that is 1.4 * 1.82 =
        // 2.548. Kind 8 works the same way with 0.6 m.
        if (kind == 18 && hand == 0) openings += (h - 1.0) * l;
        else if (kind == 8) openings += (h - 0.6) * l;
        else if (kind != 18) {
            // An opening never set is the window every drawing of it shows.
            int height = f7, head = 0;
            shared::fitting::TakeUnsetHeights(height, head);
            // Inside openings hold their height negated, hence the absolute value; mm become
            // metres.
            openings += l * std::abs(height) / 1000.0;
        }
    }
    return PlanMetres(double(total), moduleSize) * h - openings;
}

// ---- the group stage -----------------------------------------------------------

namespace {

// A room as it stood before the sort. x3 and y3 are 0 for a rectangle, so that one comparison of
// all corners serves both shapes.
struct WorkEntry {
    int x1, y1, x2, y2, type;
    std::array<int, 4> attrs;
    int code, x3, y3;
};

// One room of a group. A part gets a line only when its area is above 0 and both its codes are
// set, so either can hold it back.
struct Member {
    int room = 0;
    std::array<int, 4> attrs{};
    std::array<int, 6> codes{};   // floor, ceiling, wall line codes (two each)
    std::array<float, 3> area{};  // floor, ceiling, wall
};

// The run's shared state: work entries per floor, per-type fall-backs, the lines.
struct AreaPassState {
    int moduleSize = 1820;
    std::array<std::vector<WorkEntry>, MaxFloors + 1> work;
    // Filled by RoomAttrArea as it passes entries and kept from floor to floor, so a fall-back may
    // come from a floor scanned earlier.
    std::map<int, std::array<int, 4>> typeFinish;
    std::vector<RoomAreaLine> lines;
};

bool IsTriangle(int floor, int r) { return RoomTable(8, floor, r) >= 10000; }

// Attributes and floor area of room r; beeps when no entry of its type matches it.
std::array<int, 4> RoomAttrArea(AreaPassState& st, int floor, int r, double& area) {
    const int type = RoomTable(5, floor, r);
    const int x1 = RoomTable(1, floor, r), y1 = RoomTable(2, floor, r);
    const int x2 = RoomTable(3, floor, r), y2 = RoomTable(4, floor, r);
    const bool triangle = IsTriangle(floor, r);
    const int x3 = triangle ? RoomTable(6, floor, r) : 0, y3 = triangle ? RoomTable(7, floor, r) : 0;
    std::array<int, 4> attrs{};
    bool found = false;
    // Rooms are matched by type and corners, as indexes no longer agree after the sort. Each entry
    // of the type passed on the way leaves its attributes as the fall-back, whether or not its
    // corners match.
    for (const WorkEntry& w : st.work[floor]) {
        if (w.type % 100 != type) continue;
        attrs = w.attrs;
        if (w.type / 100 < 1) st.typeFinish[type] = attrs;
        // Triangles by all three corners, rectangles by their two.
        if (w.x1 == x1 && w.y1 == y1 && w.x2 == x2 && w.y2 == y2 && w.x3 == x3 && w.y3 == y3) {
            found = true;
            break;
        }
    }
    // Without any fall-back the attributes are all 0, and MemberPartRules then sets no codes. Type
    // 19 ends this way, since RoomAreaLines leaves it out of the work entries, and so has no
    // lines.
    if (!found) {
        const auto it = st.typeFinish.find(type);
        attrs = it == st.typeFinish.end() ? std::array<int, 4>{} : it->second;
        platform::Beep();
    }
    const double lx = PlanMetres(std::abs(x2 - x1), st.moduleSize);
    const double ly = PlanMetres(std::abs(y2 - y1), st.moduleSize);
    if (!triangle) {
        area = lx * ly;
    } else {
        // The side between corners 1 and 2 is the base, and the height is the distance of corner 3
        // from its line a*x + b*y + c = 0. Corners (0,0), (960,0) and (0,960) at 1820 give 1.82 *
        // 1.82 / 2 = 1.6562, cut to 1.65.
        const double base = std::sqrt(lx * lx + ly * ly);
        const double a = double(y2) - y1, b = double(x1) - x2, c = -(double(x1) * a + double(y1) * b);
        // When corners 1 and 2 coincide there is no line to measure from; the height is 0 instead
        // of a division by zero.
        const double height =
            a == 0 && b == 0 ? 0 : PlanMetres(std::fabs(a * x3 + b * y3 + c) / std::sqrt(a * a + b * b), st.moduleSize);
        area = height * base / 2;
    }
    area = CutDown(area, 2, false);
    return attrs;
}

// Decides which parts of a room count. A 吹抜 has no floor on any storey and no ceiling on the
// first; a 階段室 has no ceiling on the first and no floor on the second, so the open stairwell is
// not listed there. h is in metres, and anything below 1 is taken as 2.4.
void MemberPartRules(AreaPassState& st, int floor, Member& m, double h) {
    const int type = RoomTable(5, floor, m.room);
    if (h < 1) h = 2.4;
    if (m.attrs[0] == 0 || type == 15) m.area[0] = 0;
    else if (type == 12 && floor == 2) m.area[0] = 0;
    else m.codes[0] = m.codes[1] = 1;
    if (floor == 1 && (type == 15 || type == 12)) m.area[1] = 0;
    else if (m.attrs[2] != 0) m.codes[2] = m.codes[3] = 1;
    // Leaves the wall area at 0 and its codes unset.
    if (m.attrs[1] == 0) return;
    m.area[2] = float(MemberWallArea(floor, m.room, h, st.moduleSize));
    m.codes[4] = m.codes[5] = 1;
}

// group comes in with one room. Only a 押入, 階段室 or 廊下 without a code draws in the others of its
// type on the floor; any other room stays alone with its own lines.
void RoomGroupPass(AreaPassState& st, int floor, std::vector<Member>& group, std::vector<char>& done) {
    const int groupType = RoomTable(5, floor, group[0].room);
    const int groupCode = RoomTable(8, floor, group[0].room) % 10000;
    if (groupCode == 0 && (groupType == 1 || groupType == 12 || groupType == 13)) {
        for (int r = 1; r <= RoomNext(floor) - 1; ++r) {
            if (done[r]) continue;
            const int t = RoomTable(5, floor, r);
            if (t == 0 || t == 6 || t == 18 || t == 22 || std::abs(t) > 100) continue;
            if (t != groupType) continue;
            // Stairs and corridors join whatever their code is; a 押入 joins only when it has no
            // code either.
            if (t != 12 && t != 13 && RoomTable(8, floor, r) % 10000 != groupCode) continue;
            Member m;
            m.room = r;
            // Marked at once, so that FloorRoomScan does not start a second group with this room.
            done[r] = 1;
            double area = 0;
            m.attrs = RoomAttrArea(st, floor, r, area);
            m.area[0] = m.area[1] = float(area);
            group.push_back(m);
        }
    }
    // Must come before the merging below: it clears parts that do not count and fills in the wall
    // areas, which are still 0 until now.
    for (Member& m : group) MemberPartRules(st, floor, m, m.attrs[3] / 1000.0);
    for (size_t k = 1; k < group.size(); ++k)
        for (int part = 0; part < 3; ++part)
            if (group[k].attrs[part] == group[0].attrs[part]) {
                // The first room takes over the area and the other's is set to 0, which keeps it
                // from getting a line: two rooms of 1.65 and 3.31 give one line of 4.96. A part
                // whose attribute differs stays with its own room.
                group[0].area[part] = group[0].area[part] + group[k].area[part];
                group[k].area[part] = 0;
            }
    static const char* const words[3] = {"床", "天井", "壁"};
    for (const Member& m : group)
        if (const int t = RoomTable(5, floor, m.room); t >= 1 && t <= 30)
        for (int part = 0; part < 3; ++part) {
            // GroupLineOut
            if (m.area[part] <= 0 || m.codes[2 * part] == 0 || m.codes[2 * part + 1] == 0) continue;
            RoomAreaLine line;
            // 1 is floor, 2 ceiling and 3 wall, in the order of words and of Member::area.
            line.kind = part + 1;
            line.name = RoomLineName(RoomTable(5, floor, m.room), RoomTable(8, floor, m.room) % 10000,
                                     QString::fromUtf8(words[part]));
            line.floor = floor;
            line.area = m.area[part];
            AreaLineWrite(st.lines, line);
        }
}

void FloorRoomScan(AreaPassState& st, int floor) {
    const int rooms = RoomNext(floor) - 1;
    // Indexed by room number from 1, with entry 0 spare; the max keeps the size valid on a floor
    // without rooms.
    std::vector<char> done(std::max(rooms, 0) + 1, 0);
    for (int r = 1; r <= rooms; ++r) {
        if (done[r]) continue;
        const int t = RoomTable(5, floor, r);
        if (t == 0 || t == 6 || t == 18 || t == 22 || std::abs(t) > 100) continue;
        Member first;
        first.room = r;
        done[r] = 1;
        double area = 0;
        first.attrs = RoomAttrArea(st, floor, r, area);
        first.area[0] = first.area[1] = float(area);
        std::vector<Member> group{first};
        RoomGroupPass(st, floor, group, done);
    }
}

}  // namespace

// Returns the lines floor by floor in the sorted room order, with the porch line last.
std::vector<RoomAreaLine> RoomAreaLines() {
    int floors = ProjectSettings(9);
    // A floor count outside 1 to 5 is replaced by 3.
    if (floors < 1 || floors > 5) floors = 3;
    AreaPassState st;
    st.moduleSize = ModuleSize;
    // RoomWorkSet, on the rooms in their order before the sort.
    for (int f = 1; f <= floors; ++f)
        for (int r = 1; r <= RoomNext(f) - 1; ++r) {
            const int t = RoomTable(5, f, r);
            if (std::abs(t) >= 100 || t == 0 || t == 6 || t == 18 || t == 19 || t == 22) continue;
            const bool tri = RoomTable(8, f, r) >= 10000;
            // Every room gets the same attributes: floor, wall and ceiling switched on, and a
            // height of 2400 mm, which reaches MemberPartRules as 2.4 m.
            st.work[f].push_back({RoomTable(1, f, r), RoomTable(2, f, r), RoomTable(3, f, r), RoomTable(4, f, r), t,
                                  {1, 1, 1, 2400}, RoomTable(8, f, r), tri ? int(RoomTable(6, f, r)) : 0,
                                  tri ? int(RoomTable(7, f, r)) : 0});
        }
    // The scan must follow the sort, because the order of the rooms decides which one leads a
    // group and the order of the lines.
    HeyaSort();
    for (int f = 1; f <= floors; ++f) FloorRoomScan(st, f);
    // The porches of all floors share one line, listed under floor 1. Its area is kept as a
    // double, so it is cut and written with 15 digits; without a porch the total is 0 and
    // AreaLineWrite drops the line.
    RoomAreaLine porch;
    porch.kind = 1;
    porch.name = QStringLiteral("ポーチ土間");
    porch.floor = 1;
    porch.area = PorchTotal(floors, ModuleSize);
    porch.single = false;
    AreaLineWrite(st.lines, porch);
    return st.lines;
}

// Under the data folder's index lock, as every save of a project's file.
void RoomAreaSet() { shared::SaveProjectFile(ProjectFilePath(QStringLiteral(".S4")), ScheduleFile(RoomAreaLines())); }

}  // namespace design::schedules
