/*
 * Works out what room allocation stores, draws nothing and shows no messages. The planning
 * functions return rows, elements or a deletion plan and leave the tables alone; StoreCommand,
 * SitubanSet and ApplyDeletion write them. The writers do not test capacity, so CommandFits or
 * DeletionFits has to come first. A room row has eight 16-bit fields: a box or triangle with its
 * type in field 5, or the four corners of a stair tread packed by TreadRow. Type 0 marks a deleted
 * row, which keeps its place so that row numbers stay valid.
 */
#include "design/rooms/room_rules.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "design/annotation/line_cut.h"
#include "design/plan_display/plan_display.h"
#include "design/plan_input/plan_tables.h"
#include "design/project/design_model.h"
#include "shared/arc_code.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace design {

namespace {

inline int16_t R16(double v) { return base::CInt(v); }

}  // namespace

int RoomTypeOfTool(int tool) {
    // Not in rising order: tool 3 gives type 1, tool 17 gives 20 and tool 18 gives 19. Codes
    // outside 0 to 19 give 0, the mark of a deleted row.
    static const int types[20] = {2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11, 14, 13, 15, 16, 17, 18, 20, 19, 22};
    return tool >= 0 && tool <= 19 ? types[tool] : 0;
}

// Plan coordinates count 960 to the module. A wall of 120 mm on a 960 mm module gives 60 x 0.1 x
// 10 = 60.
double RoomHalfWallPlan(int wallMm, int moduleMm) { return wallMm / 2.0 * (96.0 / moduleMm) * 10.0; }

double StairsInsetOf(int wallMm, int moduleMm) {
    // The wall is cut to whole units before halving. 125 mm on a 960 mm module is 12.5, cut to 12,
    // so h is 6.1 and the inset 71, a little more than the half wall.
    const double h = base::Int(96.0 / moduleMm * wallMm) / 2.0 + 0.1;
    return 10.0 * h + 10.0;
}

MarkElem LineElement(MarkLine l) {
    // The deletion test compares x1 with the left and x2 with the right edge of its box, so stored
    // lines need their ends in order.
    OrderLineEnds(l.x1, l.y1, l.x2, l.y2);
    return {R16(l.x1), R16(l.y1), R16(l.x2), R16(l.y2), base::I16(static_cast<long long>(l.kind))};
}

// ---- marks -------------------------------------------------------------------------------

PlanBox InnerBox(const PlanBox& b, double hw) {
    return {R16(b.x1 + hw), R16(b.y1 + hw), R16(b.x2 - hw), R16(b.y2 - hw)};
}

std::vector<MarkLine> CrossLines(const PlanBox& b, double hw, int kind) {
    const PlanBox i = InnerBox(b, hw);
    return {{float(i.x1), float(i.y1), float(i.x2), float(i.y2), kind},
            {float(i.x1), float(i.y2), float(i.x2), float(i.y1), kind}};
}

std::vector<MarkLine> BoardLines(const PlanBox& b) {
    // Lines run along the longer side, 80 apart, with ends 40 short of the box; a square gets
    // upright ones. A depth of 480 gives 480 / 80 - 1 = 5 lines at 80 to 400, and a box too
    // shallow gives none.
    const int dx = std::abs(b.x2 - b.x1), dy = std::abs(b.y2 - b.y1);
    std::vector<MarkLine> out;
    if (dx > dy) {
        const int n = base::CInt(dy / 80.0 - 1);
        for (int k = 1; k <= n; ++k)
            out.push_back({float(b.x1 + 40), float(b.y1 + 80 * k), float(b.x2 - 40), float(b.y1 + 80 * k), 1});
    } else {
        const int n = base::CInt(dx / 80.0 - 1);
        for (int k = 1; k <= n; ++k)
            out.push_back({float(b.x1 + 80 * k), float(b.y1 + 40), float(b.x1 + 80 * k), float(b.y2 - 40), 1});
    }
    return out;
}

std::vector<MarkLine> VerandaLines(const PlanBox& b, double hw) {
    const float l = static_cast<float>(b.x1 + hw), t = static_cast<float>(b.y1 + hw);
    const float r = static_cast<float>(b.x2 - hw), d = static_cast<float>(b.y2 - hw);
    return {{l, t, r, t, 1}, {l, d, r, d, 1}, {l, t, l, d, 1}, {r, t, r, d, 1}};
}

int HalfModules(int length) {
    // Counts started half modules of 480. A remainder up to 2 is taken as rounding: 962 gives 2,
    // 963 gives 3. Rounding up makes up for the walls taken off the inner size, so 840 inside a
    // 960 room still counts as 2.
    int n = length / 480;
    if (length % 480 > 2) ++n;
    return n;
}

namespace {

// Joint patterns by size class: "H b:a1-a2" a line at y = b from x = a1 to
// a2, "V a:b1-b2" a line at x = a; fractions of the inner width and height.
struct Pattern {
    int nx, ny;
    const char* lines;
};
// Keyed by inner width and height in half modules. For 2 by 3, one line crosses at a third of the
// height and a second runs down the middle from there, which makes three mats.
const Pattern kTatami[] = {
    {2, 2, "H1/2:0-1"},
    {2, 3, "H1/3:0-1 V1/2:1/3-1"},
    {3, 2, "V1/3:0-1 H1/2:1/3-1"},
    {3, 3, "H1/3:0-1 H2/3:1/3-1 V2/3:0-1/3 V1/3:1/3-1"},
    {3, 4, "V1/3:0-1 V2/3:1/4-3/4 H1/2:0-1/3 H1/4:1/3-1 H3/4:1/3-1"},
    {4, 3, "H1/3:0-1 H2/3:1/4-3/4 V1/2:0-1/3 V1/4:1/3-1 V3/4:1/3-1"},
    {4, 4, "H1/4:0-1 H3/4:0-1 H1/2:1/4-3/4 V1/2:0-1/4 V1/2:3/4-1 V1/4:1/4-3/4 V3/4:1/4-3/4"},
    {4, 5, "H1/5:0-1 H3/5:0-1 H4/5:0-1 V1/2:0-1/5 V1/2:3/5-1 H2/5:1/4-3/4 V1/4:1/5-3/5 V3/4:1/5-3/5"},
    {4, 6, "H1/6:0-1 H1/3:0-1 H2/3:0-1 H5/6:0-1 V1/2:0-1/3 V1/2:2/3-1 H1/2:1/4-3/4 V1/4:1/3-2/3 V3/4:1/3-2/3"},
    {5, 4, "V1/5:0-1 V3/5:0-1 V4/5:0-1 H1/2:0-1/5 H1/2:3/5-1 V2/5:1/4-3/4 H1/4:1/5-3/5 H3/4:1/5-3/5"},
    {6, 4, "V1/6:0-1 V1/3:0-1 V2/3:0-1 V5/6:0-1 V1/2:1/4-3/4 H1/2:0-1/3 H1/2:2/3-1 H1/4:1/3-2/3 H3/4:1/3-2/3"},
};

// origin + (p x len) / q: the product 16-bit, the quotient and sum double, kept as a float.
float At(const QString& frac, int origin, int len) {
    // "2/3" with origin 100 and length 900 gives 100 + 1800 / 3 = 700; a bare "0" or "1" has the
    // divisor 1. With the patterns above the product stays within 16 bits: at most 5 x 2882 =
    // 14410.
    const QStringList pq = frac.split(QLatin1Char('/'));
    const int p = pq[0].toInt(), q = pq.size() > 1 ? pq[1].toInt() : 1;
    const int16_t prod = base::I16(static_cast<long long>(p) * len);
    return static_cast<float>(static_cast<double>(origin) + static_cast<double>(prod) / q);
}

}  // namespace

std::vector<MarkLine> TatamiLines(const PlanBox& b, double hw) {
    const PlanBox i = InnerBox(b, hw);
    const int w = base::I16(static_cast<long long>(i.x2) - i.x1), h = base::I16(static_cast<long long>(i.y2) - i.y1);
    const int nx = HalfModules(w), ny = HalfModules(h);
    std::vector<MarkLine> out;
    for (const Pattern& p : kTatami) {
        // A size without a pattern matches nothing, and the room is stored without joints.
        if (p.nx != nx || p.ny != ny) continue;
        for (const QString& item : QString::fromLatin1(p.lines).split(QLatin1Char(' '))) {
            const bool horizontal = item[0] == QLatin1Char('H');
            const QStringList parts = item.mid(1).split(QLatin1Char(':'));
            const QStringList range = parts[1].split(QLatin1Char('-'));
            if (horizontal) {
                const float y = At(parts[0], i.y1, h);
                // Kind 6 matters later: PlanHeyaDel removes such a line only as a whole and does
                // not cut it.
                out.push_back({At(range[0], i.x1, w), y, At(range[1], i.x1, w), y, 6});
            } else {
                const float x = At(parts[0], i.x1, w);
                out.push_back({x, At(range[0], i.y1, h), x, At(range[1], i.y1, h), 6});
            }
        }
    }
    return out;
}

std::vector<MarkElem> LabelElements(const PlanBox& b, int roomType, bool labelOn) {
    const int cx = R16((b.x1 + b.x2) / 2.0), cy = R16((b.y1 + b.y2) / 2.0);
    // Half width against half height decides the layout below: a box taller than wide gets its
    // characters one under the other, the others side by side.
    const int hx = cx - b.x1, hy = cy - b.y1;
    const double m = static_cast<double>(std::abs(b.x2 - b.x1)) * std::abs(b.y2 - b.y1) / 200.0;
    std::vector<MarkElem> out;
    if (!labelOn) return out;
    auto put = [&](int x, int y, int pos, const QString& ch) {
        // A character element holds x, a lowered y, the position, the character code and kind 9.
        out.push_back({base::I16(static_cast<long long>(x)), base::I16(static_cast<long long>(y) + 74),
                       static_cast<int16_t>(pos), base::SjisCode(ch), 9});
    };
    const QString name = RoomTypeName(roomType);
    switch (roomType) {
        case 1: case 5: case 7: case 8: case 9: case 10: case 11: case 14: case 15: case 16: case 17:
            if (hx < hy) {
                put(cx - 75, cy - 76, 0, name.mid(0, 1));
                put(cx - 75, cy + 76, 0, name.mid(1, 1));
            } else {
                put(cx - 150, cy, 0, name.mid(0, 1));
                put(cx + 2, cy, 0, name.mid(1, 1));
            }
            break;
        case 2: case 3: case 4:
            // m is the area divided by 200, so a box below 4620 square table units gets no name.
            if (m >= 23.1) {
                // Both characters share one point and are told apart by position 0 and 1.
                put(cx - 150, cy, 0, name.mid(0, 1));
                put(cx - 150, cy, 1, name.mid(1, 1));
            }
            break;
        case 18: {
            static const char* const chars[4] = {"ベ", "ラ", "ン", "ダ"};
            for (int k = 0; k < 4; ++k) {
                if (hx < hy) put(cx - 75, cy - 250 + 160 * k, 0, QString::fromUtf8(chars[k]));
                else put(cx - 300 + 160 * k, cy, 0, QString::fromUtf8(chars[k]));
            }
            break;
        }
        // Types such as 6, 13, 19, 20 and 22 are stored without a label.
        default: break;
    }
    return out;
}

// ---- store rules -------------------------------------------------------------------------

bool BoxOverlapsRoom(int floor, const PlanBox& b) {
    for (int i = 1; i <= RoomNext(floor) - 1; ++i) {
        const int f5 = RoomTable(5, floor, i);
        // Skips deleted rows, triangles and stair treads. Field 5 of a tread is a coordinate
        // shifted by 10000, far above any room type, hence the test against 100.
        if (f5 == 0 || RoomTable(8, floor, i) >= 10000 || std::abs(f5) > 100) continue;
        const int rx1 = RoomTable(1, floor, i), ry1 = RoomTable(2, floor, i);
        const int rx2 = RoomTable(3, floor, i), ry2 = RoomTable(4, floor, i);
        // Strict comparisons: rooms that only share an edge do not overlap. A room from 0 to 960
        // and a box from 960 to 1920 pass.
        if ((rx1 < b.x1 || rx1 < b.x2) && (rx2 > b.x1 || rx2 > b.x2) && (ry1 < b.y1 || ry1 < b.y2) &&
            (ry2 > b.y1 || ry2 > b.y2))
            return true;
    }
    return false;
}

bool CommandFits(int floor, const RoomCommand& c) {
    // The counter names the next free row, so with next at 5 two rows end at 6. An empty list
    // passes even when its table is full.
    if (!c.rows.empty() && RoomNext(floor) + static_cast<long long>(c.rows.size()) - 1 > RoomStoreLimit)
        return false;
    if (!c.elems.empty() &&
        SymbolElementNext(1, floor) + static_cast<long long>(c.elems.size()) - 1 > SymbolStoreLimit)
        return false;
    return true;
}

void StoreCommand(int floor, const RoomCommand& c, const std::function<void(int)>& drawRow,
                  const std::function<void(int)>& drawElem) {
    for (const RoomRow& row : c.rows) {
        const int n = RoomNext(floor);
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, floor, n) = row[k];
        // The counter moves on before the callback, which therefore gets the number of a row
        // already complete in the table.
        RoomNext(floor) = base::I16(static_cast<long long>(n) + 1);
        if (drawRow) drawRow(n);
    }
    for (const MarkElem& e : c.elems) {
        const int n = SymbolElementNext(1, floor);
        for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, floor, n) = e[k];
        SymbolElementNext(1, floor) = base::I16(static_cast<long long>(n) + 1);
        if (drawElem) drawElem(n);
    }
}

// ---- room numbering -----------------------------------------------------------------------

int RoomNumberOfEntry(int listIndex) {
    if (listIndex <= 0) return 0;
    // Tens are the letter, units the digit: index 1 gives 11, index 10 gives 21 and index 72 gives
    // 89.
    const int letter = (listIndex - 1) / 9 + 1;
    const int digit = listIndex - 9 * (letter - 1);
    return letter * 10 + digit;
}

int SankakuChk(const RoomRow& row, double x, double y, bool roundCrossing) {
    // Extends the line from the third vertex through the point to the side between the first two.
    // The point is inside when it lies before that crossing and the crossing lies on the side. For
    // (0,0), (100,0), (0,100) and the point (20,20) the crossing is (25,0), so the result is 1.
    const double x1 = row[0], y1 = row[1], x2 = row[2], y2 = row[3], x3 = row[5], y3 = row[6];
    // The third vertex itself has no such line and counts as outside; so does a point whose line
    // runs parallel to the side.
    if (x == x3 && y == y3) return 0;
    const double a1 = y2 - y1, b1 = x1 - x2, c1 = (y2 - y1) * x1 - (x2 - x1) * y1;
    const double a2 = y3 - y, b2 = x - x3, c2 = (y3 - y) * x - (x3 - x) * y;
    const double d = a1 * b2 - b1 * a2;
    if (d == 0) return 0;
    const double ix = (c1 * b2 - c2 * b1) / d, iy = (a1 * c2 - c1 * a2) / d;
    // Rounding touches only the test whether the point lies before the side; the test on the side
    // itself uses the exact crossing.
    const double rx = roundCrossing ? base::Round(ix) : ix, ry = roundCrossing ? base::Round(iy) : iy;
    if (!(std::min(x3, rx) <= x && x <= std::max(x3, rx) && std::min(y3, ry) <= y && y <= std::max(y3, ry))) return 0;
    if (!(std::min(x1, x2) <= ix && ix <= std::max(x1, x2) && std::min(y1, y2) <= iy && iy <= std::max(y1, y2)))
        return 0;
    return 1;
}

namespace {
RoomRow RowOf(int floor, int i) {
    RoomRow r{};
    for (int k = 0; k < 8; ++k) r[k] = RoomTable(k + 1, floor, i);
    return r;
}
}  // namespace

std::vector<int> RoomsAtPoint(int floor, int x, int y) {
    // The edges of a box belong to it, so a point on a common wall returns both rooms.
    std::vector<int> out;
    for (int i = 1; i <= RoomNext(floor) - 1; ++i) {
        const RoomRow r = RowOf(floor, i);
        if (r[4] == 0 || std::abs(r[4]) > 100) continue;
        const bool in = r[7] >= 10000 ? SankakuChk(r, x, y) == 1
                                      : (r[0] <= x && x <= r[2] && r[1] <= y && y <= r[3]);
        if (in) out.push_back(i);
    }
    return out;
}

std::vector<int> SitubanSet(int floor, int x, int y, int listIndex) {
    const std::vector<int> rooms = RoomsAtPoint(floor, x, y);
    const int c = RoomNumberOfEntry(listIndex);
    for (int i : rooms) {
        const int f8 = RoomTable(8, floor, i);
        // The integer division keeps the triangle mark and replaces only the number: 10023 with
        // code 45 becomes 10045. Code 0 clears the number.
        RoomTable(8, floor, i) = base::I16(static_cast<long long>(f8 / 10000) * 10000 + c);
    }
    return rooms;
}

// ---- stairs ------------------------------------------------------------------------------

double VecAngle(int dx, int dy) {
    // Angles run from 0 to below a full turn. atan covers only half of it, so a negative dx adds
    // half a turn and a negative dy with positive dx a full one: (1,-1) gives 7/4 pi.
    if (dx == 0) return dy > 0 ? RoomPi / 2 : 3 * RoomPi / 2;
    double a = std::atan(static_cast<double>(dy) / dx);
    if (dx < 0) a += RoomPi;
    if (dx > 0 && dy < 0) a += 2 * RoomPi;
    return a;
}

Flight FlightRect(PlanPt p1, PlanPt p2, PlanPt p3) {
    // Builds the rectangle over the entrance p1-p2 with the depth of p3. p3 is dropped square onto
    // the entrance line, and a is the end nearer to that foot. Entrance (0,0) to (900,0) with p3
    // (800,2000) has its foot at (800,0): a is (900,0), b (900,2000), c (0,2000) and d (0,0). p1
    // and p2 must differ, since q is the divisor.
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double c1 = p1.x * dy - p1.y * dx;
    const double c2 = p3.x * dx + p3.y * dy;
    const double q = dx * dx + dy * dy;
    const PlanPt foot{base::CInt((c1 * dy + c2 * dx) / q), base::CInt((c2 * dy - c1 * dx) / q)};
    bool p1Nearer;
    if (p1.x != p2.x) p1Nearer = std::abs(p1.x - foot.x) < std::abs(p2.x - foot.x);
    else p1Nearer = std::abs(p1.y - foot.y) < std::abs(p2.y - foot.y);
    const PlanPt n = p1Nearer ? p1 : p2, r = p1Nearer ? p2 : p1;
    Flight f;
    f.b = {base::I16(static_cast<long long>(p3.x) + n.x - foot.x), base::I16(static_cast<long long>(p3.y) + n.y - foot.y)};
    f.c = {base::I16(static_cast<long long>(f.b.x) + r.x - n.x), base::I16(static_cast<long long>(f.b.y) + r.y - n.y)};
    f.a = n;
    f.d = r;
    const int ab = base::CInt(std::hypot(double(f.b.x - f.a.x), double(f.b.y - f.a.y)));
    const int bc = base::CInt(std::hypot(double(f.c.x - f.b.x), double(f.c.y - f.b.y)));
    f.w = std::max(ab, bc);
    return f;
}

std::vector<Tread> StraightFlight(const Flight& f, double inset, int variant,
                                  const std::function<int(int)>& chooseCount) {
    // Direction of the entrance from a to d; the inset along it draws both tread ends in from the
    // side walls.
    const double theta = VecAngle(f.d.x - f.a.x, f.d.y - f.a.y);
    const double ox = std::cos(theta) * inset, oy = std::sin(theta) * inset;
    const int r = base::CInt(std::hypot(double(f.b.x - f.a.x), double(f.b.y - f.a.y)));
    int t = 120;
    // Treads of 120 are proposed: a run of 2000 gives 16. If the user answers 15, the depth
    // becomes 133.
    int n = static_cast<int>(base::Int(r / static_cast<double>(t)));
    if (variant == 1 && chooseCount) {
        const int chosen = chooseCount(n);
        if (chosen != n) {
            n = chosen;
            if (n <= 0) return {};
            t = static_cast<int>(base::Int(r / static_cast<double>(n)));
        }
    }
    const int q = r - n * t;
    // At depth 120 the rest is below a tread, so this can add one only after a chosen count: a run
    // of 251 in 18 has depth 13 and rest 17, and becomes 19.
    if (t < q) ++n;
    // Variant 7 is one tread over the whole run, whatever was counted above.
    if (variant == 7) n = 1;
    if (n == 0 || n > 25) return {};
    // The step is rounded once and then multiplied, so the last tread can end a little short: 15 x
    // 133 = 1995 of 2000.
    const int sx = base::CInt((f.b.x - f.a.x) / static_cast<double>(n));
    const int sy = base::CInt((f.b.y - f.a.y) / static_cast<double>(n));
    const int ax = base::CInt(f.a.x + ox), ay = base::CInt(f.a.y + oy);
    const int dx = base::CInt(f.d.x - ox), dy = base::CInt(f.d.y - oy);
    auto i16 = [](long long v) { return static_cast<double>(base::I16(v)); };
    std::vector<Tread> out;
    for (int k = 1; k <= n; ++k) {
        const long long k0 = k - 1;
        Tread t1;
        // Corners go round the tread: near a, near d, then the far edge back from d to a.
        t1.x = {i16(ax + k0 * sx), i16(dx + k0 * sx), i16(dx + k * sx), i16(ax + k * sx)};
        t1.y = {i16(ay + k0 * sy), i16(dy + k0 * sy), i16(dy + k * sy), i16(ay + k * sy)};
        out.push_back(t1);
    }
    return out;
}

bool SnapsToFarCorner(double cx, double cy, double tx, double ty);

namespace {

struct DPt {
    double x = 0, y = 0;
};
struct IBox {
    int x1, y1, x2, y2;
    bool has(DPt p) const { return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2; }
};
IBox BoundsOf(DPt a, DPt b) {
    return {base::CInt(std::min(a.x, b.x)), base::CInt(std::min(a.y, b.y)), base::CInt(std::max(a.x, b.x)),
            base::CInt(std::max(a.y, b.y))};
}
DPt RoundPt(DPt p) { return {double(base::CInt(p.x)), double(base::CInt(p.y))}; }

// The point at distance d from s0, square to s0-q, inside the box (snapped to t).
bool RayPoint(DPt s0, DPt q, double d, const IBox& box, DPt t, DPt& out) {
    s0 = RoundPt(s0);
    const double dx = q.x - s0.x, dy = q.y - s0.y;
    DPt ca, cb;
    // Directions within 20 of upright or level count as exactly so, which also keeps the division
    // by dy below away from zero.
    if (std::abs(dx) <= 20) {
        ca = {s0.x - d, s0.y};
        cb = {s0.x + d, s0.y};
    } else if (std::abs(dy) <= 20) {
        ca = {s0.x, s0.y - d};
        cb = {s0.x, s0.y + d};
    } else {
        // e is the x part of a step of length d square to s0-q. For dx 300, dy 400 and d 100 it is
        // 80, and y changes by 60.
        const double e = std::sqrt(d * d * dy * dy / (dy * dy + dx * dx));
        ca.x = s0.x - e;
        cb.x = s0.x + e;
        ca.y = s0.y + (ca.x - s0.x) * (-dx / dy);
        cb.y = s0.y + (cb.x - s0.x) * (-dx / dy);
    }
    for (DPt c : {RoundPt(ca), RoundPt(cb)}) {
        // Snapping comes before the box test, so a point that rounding put just past the corner is
        // not lost. The first candidate inside the box wins.
        if (SnapsToFarCorner(c.x, c.y, t.x, t.y)) c = RoundPt(t);
        if (box.has(c)) {
            out = c;
            return true;
        }
    }
    return false;
}

Tread MakeTread(DPt a, DPt b, DPt c, DPt d) {
    Tread t;
    t.x = {a.x, b.x, c.x, d.x};
    t.y = {a.y, b.y, c.y, d.y};
    return t;
}
DPt V(const Tread& t, int k) { return {t.x[k - 1], t.y[k - 1]}; }

}  // namespace

bool SnapsToFarCorner(double cx, double cy, double tx, double ty) {
    return std::abs(cx - tx) <= 10 && std::abs(cy - ty) <= 10;
}

std::vector<Tread> WinderTreads(const Flight& f, double inset, int variant) {
    // Variants 3 and 4 turn in three treads, 5 and 6 in two; odd variants turn to one side, even
    // ones to the other. flag then picks which end of the entrance is the pivot, so that the turn
    // keeps its side however the flight lies on the plan.
    const int n3 = (variant == 3 || variant == 4) ? 3 : 2;
    const int sigma = (variant == 3 || variant == 5) ? 1 : -1;
    int flag;
    if (f.a.y == f.b.y) {
        if (f.a.x < f.b.x) flag = f.d.y < f.a.y ? 1 : 2;
        else flag = f.a.y < f.d.y ? 1 : 2;
    } else {
        if (f.a.y < f.b.y) flag = f.a.x < f.d.x ? 1 : 2;
        else flag = f.d.x < f.a.x ? 1 : 2;
    }
    if (sigma == -1) flag = 3 - flag;
    auto len = [](PlanPt u, PlanPt v) { return std::hypot(double(v.x - u.x), double(v.y - u.y)); };
    PlanPt q, p, r, t;
    double r1, r2;
    if (flag == 2) {
        // q is the pivot, p the other end of the entrance, r the far corner on the pivot's side
        // and t the corner opposite the pivot.
        q = f.d, p = f.a, r = f.c, t = f.b;
        r1 = len(f.a, f.d) - inset;
        r2 = len(f.d, f.c) - inset;
    } else {
        q = f.a, p = f.d, r = f.b, t = f.c;
        r1 = len(f.a, f.d) - inset;
        r2 = len(f.a, f.b) - inset;
    }
    const double delta = sigma * RoomPi * 0.5 / n3;
    const double th1 = VecAngle(p.x - q.x, p.y - q.y), th2 = VecAngle(r.x - q.x, r.y - q.y);
    const DPt Q{double(q.x), double(q.y)};
    const DPt P1{double(base::CInt(p.x - inset * std::cos(th1))), double(base::CInt(p.y - inset * std::sin(th1)))};
    const DPt R1{double(base::CInt(r.x - inset * std::cos(th2))), r.y - inset * std::sin(th2)};
    const DPt T1{t.x - inset * (std::cos(th1) + std::cos(th2)),
                 double(base::CInt(t.y - inset * (std::sin(th1) + std::sin(th2))))};
    // The two outer sides as inclusive boxes, from P1 to the far corner T1 and from there to R1;
    // each ray has to hit one of them.
    const IBox box1 = BoundsOf(P1, T1), box2 = BoundsOf(R1, T1);
    std::vector<Tread> e(1);  // entries from 1
    int n = 0;
    for (int i = 1; i <= n3 - 1; ++i) {
        // Rays at equal angles from the pivot, measured along the first outer side. In a square of
        // 1000 with three treads, leaving out the inset, ray 1 hits at 577 while ray 2 would need
        // 1732 and misses.
        const double d = std::abs(std::tan(i * delta) * r1);
        DPt x;
        if (RayPoint(P1, Q, d, box1, T1, x)) {
            ++n;
            // A triangle, stored as four corners by repeating the pivot; it starts where the tread
            // before it ended.
            e.push_back(MakeTread(Q, n == 1 ? P1 : V(e[n - 1], 3), x, Q));
            if (n == n3 - 1) break;
        }
    }
    // All dividing rays hit the first side, so the last tread takes the corner T1 and the whole
    // second side.
    if (n == n3 - 1) {
        e.push_back(MakeTread(Q, V(e[n], 3), T1, R1));
        return {e.begin() + 1, e.end()};
    }
    // Number of the tread that goes round the corner T1. In the square above it is 2: it runs from
    // 577 on the first side over T1 to 577 on the second.
    const int k = n + 1;
    for (int i = 1; i <= n3 - 1; ++i) {
        const double d = std::abs(std::tan(RoomPi / 2 - i * delta) * r2);
        DPt x;
        if (RayPoint(R1, Q, d, box2, T1, x)) {
            ++n;
            if (n == 1 || n == k) e.push_back(MakeTread(Q, n == 1 ? P1 : V(e[n - 1], 3), T1, x));
            else e.push_back(MakeTread(Q, n == k + 1 ? V(e[n - 1], 4) : V(e[n - 1], 3), x, Q));
            if (n == n3 - 1) break;
        }
    }
    if (n != n3) {
        // The last tread closes at R1, and takes in T1 as well if no ray hit the second side.
        ++n;
        if (n == k) e.push_back(MakeTread(Q, V(e[n - 1], 3), T1, R1));
        else if (n == k + 1) e.push_back(MakeTread(Q, V(e[n - 1], 4), R1, Q));
        else e.push_back(MakeTread(Q, V(e[n - 1], 3), R1, Q));
    }
    return {e.begin() + 1, e.end()};
}

RoomRow TreadRow(const Tread& t, int s, int j) {
    RoomRow row{};
    row[0] = base::CInt(t.x[0]);
    const double v[7] = {t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], t.x[3], t.y[3]};
    // All values but the first x are shifted by 10000 so that they are positive and their signs
    // are free to carry data. This needs coordinates above -10000 and at most 22767.
    for (int k = 0; k < 7; ++k) row[k + 1] = base::CInt(v[k] + 10000);
    // The step number sits in the signs of fields 3 to 8, highest bit first, positive for 1. First
    // step 5 and third tread give 7, or 000111: fields 3 to 5 negative, 6 to 8 positive. The
    // number wraps at 64.
    const int step = (std::abs(s) + j - 1) % 64;
    for (int k = 0; k < 6; ++k) {
        const bool bit = (step >> (5 - k)) & 1;
        if (!bit) row[k + 2] = static_cast<int16_t>(-row[k + 2]);
    }
    // A negative first step marks downward stairs in the sign of field 2.
    if (s < 0) row[1] = static_cast<int16_t>(-row[1]);
    return row;
}

int TreadStep(const RoomRow& row) {
    int step = 0;
    for (int k = 0; k < 6; ++k) step = step * 2 + (row[k + 2] > 0 ? 1 : 0);
    return step;
}

StairsPlan PlanStairs(PlanPt p1, PlanPt p2, PlanPt p3, int kind, int firstStep, double inset,
                      const std::function<int(int)>& chooseCount,
                      const std::function<void(const std::vector<RoomRow>&)>& beforeTreads) {
    StairsPlan plan;
    if (std::abs(p1.x - p2.x) < 20 && std::abs(p1.y - p2.y) < 20) return plan;
    // The entrance is put left to right, or top value first when upright. On an axis swapping one
    // coordinate is enough; a slanted one swaps whole points.
    if (p1.y == p2.y && p1.x > p2.x) std::swap(p1.x, p2.x);
    else if (p1.x == p2.x && p1.y > p2.y) std::swap(p1.y, p2.y);
    else if (p1.x != p2.x && p1.y != p2.y && p1.x > p2.x) std::swap(p1, p2);
    auto apart = [](PlanPt u, PlanPt v) { return std::abs(u.x - v.x) >= 240 || std::abs(u.y - v.y) >= 240; };
    // Each pair of picks must be 240 apart in x or y; otherwise the plan comes back empty without
    // a beep.
    if (!apart(p1, p3) || !apart(p2, p3) || !apart(p2, p1)) return plan;
    const Flight f = FlightRect(p1, p2, p3);
    if (f.w < 240) {
        plan.beep = true;
        return plan;
    }
    // An entrance along an axis gives one box of type 12. A slanted one cannot be a box row, so it
    // becomes the triangles a-b-c and a-c-d.
    if (p1.x == p2.x || p1.y == p2.y) {
        plan.rows.push_back({base::I16(static_cast<long long>(std::min(f.a.x, f.c.x))),
                             base::I16(static_cast<long long>(std::min(f.a.y, f.c.y))),
                             base::I16(static_cast<long long>(std::max(f.a.x, f.c.x))),
                             base::I16(static_cast<long long>(std::max(f.a.y, f.c.y))), 12, 0, 0, 0});
    } else {
        auto tri = [](PlanPt a, PlanPt b, PlanPt c) {
            return RoomRow{int16_t(a.x), int16_t(a.y), int16_t(b.x), int16_t(b.y), 12,
                           int16_t(c.x), int16_t(c.y), 10000};
        };
        plan.rows.push_back(tri(f.a, f.b, f.c));
        plan.rows.push_back(tri(f.a, f.c, f.d));
    }
    // Called before the treads are worked out, because StraightFlight may stop to ask for the
    // count.
    if (beforeTreads) beforeTreads(plan.rows);
    // Kind 0 becomes variant 1 and kinds 1 to 5 become 3 to 7; 2 is left out. If no treads result,
    // the stairwell rows are still returned.
    int m = kind + 1;
    if (m > 1) ++m;
    std::vector<Tread> treads;
    if (m == 1 || m == 7) treads = StraightFlight(f, inset, m, chooseCount);
    else if (m >= 3 && m <= 6) treads = WinderTreads(f, inset, m);
    for (int j = 1; j <= static_cast<int>(treads.size()); ++j) plan.rows.push_back(TreadRow(treads[j - 1], firstStep, j));
    return plan;
}

// ---- deletion by box ---------------------------------------------------------------------

DeletionPlan PlanHeyaDel(int floor, int xa, int ya, int xb, int yb, const BoxClearPolicy& policy) {
    const CutBox box = MakeCutBox(xa, ya, xb, yb);
    CutPolicy crossing;
    if (policy.cutOut) {
        crossing.roundCrossings = false;
        crossing.halfOpenConstantX = true;
    }
    auto s16 = [](long long v) { return static_cast<int>(base::I16(v)); };
    const int used = SymbolElementNext(1, floor) - 1;
    // Works on a copy numbered from 1 like the table, so a plan that is refused later has changed
    // nothing.
    std::vector<MarkElem> el(static_cast<size_t>(used) + 1);
    for (int i = 1; i <= used; ++i)
        for (int k = 0; k < 5; ++k) el[i][k] = SymbolElementTable(k + 1, floor, i);
    std::vector<bool> changed(el.size(), false);
    auto in = [&](double x, double y) { return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2; };
    // el grows during the loop, so the piece split off a line is examined as well.
    for (size_t i = 1; i < el.size(); ++i) {
        MarkElem& e = el[i];
        const int kind = e[4];
        bool del = false;
        if (kind == 0 || (kind < 0 && !policy.cutOut)) continue;
        const float x1 = e[0], y1 = e[1], x2 = e[2], y2 = e[3];
        if (kind >= 1000) {
            if (!shared::IsArcKind(kind)) {
                del = e[0] - e[2] >= box.x1 && e[0] + e[2] <= box.x2 && e[1] - e[2] >= box.y1 && e[1] + e[2] <= box.y2;
            } else {
                // An arc is judged by its two ends alone, even if its curve leaves the box.
                const shared::ArcEndPoints p = shared::ArcEndsOfElement(e[0], e[1], e[2], e[3], kind);
                del = in(p.x1, p.y1) && in(p.x2, p.y2);
            }
        } else if (kind == 10 && policy.cutOut) {
            const int a = e[0], b = e[1];
            if (e[2] / 10 == 1)
                del = a >= box.x1 && s16(a + 7LL) <= box.x2 && s16(b - 10LL) >= box.y1 && s16(b + 10LL) <= box.y2;
            else
                del = s16(a - 10LL) >= box.x1 && s16(a + 10LL) <= box.x2 && b >= box.y1 && s16(b + 7LL) <= box.y2;
        } else if (kind == 4 && policy.cutOut) {
            del = x1 >= box.x1 && x2 <= box.x2 && y1 >= box.y1 && y2 <= box.y2;
        } else if (kind == 4 || kind == 10) {
            continue;
        } else if (kind == 6 || (kind >= 13 && kind <= 16)) {
            del = x1 >= box.x1 && x2 <= box.x2 && y1 >= box.y1 && y2 <= box.y2;
        } else if (kind == 8) {
            del = in(x1, y1);
        } else if (kind == 9) {
            // A character takes up 16 to the right of its point and 16 towards smaller y.
            del = x1 >= box.x1 && x1 + 16 <= box.x2 && y1 - 16 >= box.y1 && y1 <= box.y2;
        } else {
            bool yTest = false;
            if (x1 >= box.x1 && x2 <= box.x2) {
                // Only the x ends are in order, so both directions of y are handled. A line not
                // wholly inside goes on to the cut if it overlaps the box in y too.
                del = y1 > y2 ? (y2 >= box.y1 && y1 <= box.y2) : (y1 >= box.y1 && y2 <= box.y2);
                yTest = !del;
            } else {
                yTest = x1 <= box.x2 && x2 >= box.x1;
            }
            if (yTest && (y1 > y2 ? (y2 <= box.y2 && y1 >= box.y1) : (y1 <= box.y2 && y2 >= box.y1))) {
                const CutOutcome cut = KigoCut({e[0], e[1], e[2], e[3]}, box, crossing);
                if (cut.changed) {
                    for (int k = 0; k < 4; ++k) e[k] = cut.line[k];
                    changed[i] = true;
                }
                // The box lay inside the line: 0 to 1000 cut by 400 to 600 leaves two pieces, one
                // in the old row and the other appended.
                if (cut.split) {
                    const MarkLine rest{float(cut.remainder[0]), float(cut.remainder[1]), float(cut.remainder[2]),
                                        float(cut.remainder[3]), kind};
                    el.push_back(LineElement(rest));
                    changed.push_back(false);
                }
            }
        }
        if (del) {
            // Written through el[i] and not e, because push_back may have moved the elements and
            // left e dangling.
            el[i][4] = 0;
            changed[i] = true;
        }
    }
    DeletionPlan plan;
    for (int i = 1; i <= used; ++i)
        if (changed[i]) plan.changed.emplace_back(i, el[i]);
    plan.appended.assign(el.begin() + used + 1, el.end());
    for (int i = 1; i <= RoomNext(floor) - 1; ++i) {
        const RoomRow r = RowOf(floor, i);
        if (r[4] == 0) continue;
        bool del;
        // With cutOut, rooms and stairwells stay and only tread rows are looked at.
        if (policy.cutOut && std::abs(r[4]) < 100) continue;
        if (!policy.cutOut && std::abs(r[4]) <= 100) {
            del = in(r[0], r[1]) && in(r[2], r[3]);
            // A triangle goes only with its third vertex inside too: judged by
            // its first two vertices alone, a room reaching out of the box
            // would be deleted although the user boxed only part of it.
            if (r[7] >= 10000) del = del && in(r[5], r[6]);
        } else {
            // Undoes the packing of TreadRow: the absolute value drops the step bit, then the
            // shift comes off. All four corners have to be inside.
            auto c = [&](int k) { return std::abs(static_cast<int>(r[k])) - 10000; };
            del = in(r[0], c(1)) && in(c(2), c(3)) && in(c(4), c(5)) && in(c(6), c(7));
        }
        if (del) plan.deletedRooms.push_back(i);
    }
    return plan;
}

bool DeletionFits(int floor, const DeletionPlan& p) {
    // Changed and deleted entries reuse their own rows, so only the appended pieces need space.
    return p.appended.empty() ||
           SymbolElementNext(1, floor) + static_cast<long long>(p.appended.size()) - 1 <= SymbolStoreLimit;
}

void ApplyDeletion(int floor, const DeletionPlan& p) {
    // The plan names rows by number, so nothing may be stored between planning and this call.
    for (const auto& [i, e] : p.changed)
        for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, floor, i) = e[k];
    RoomCommand c;
    c.elems = p.appended;
    StoreCommand(floor, c);
    // The counter is not lowered; the row stays as a gap that the other functions skip by its type
    // 0.
    for (int i : p.deletedRooms) RoomTable(5, floor, i) = 0;
}

}  // namespace design
