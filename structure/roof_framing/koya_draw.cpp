/*
 * Draws the roof framing plan from its tables: column symbols, members and the roof data overlay.
 * KoyaDrawFloor paints a whole floor, columns first so that members lie over them, and calls
 * KoyaDraw for each used row; KoyaDraw can also be called alone for a member just stored. A row
 * holds two points in fields 1 to 4, the kind in 5, a height code in 6 and a flag in 7, though
 * some kinds use the second point for other values.
 */
#include "structure/roof_framing/koya_draw.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/sk_primitives.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/roof_framing/koya_tools.h"
#include "structure/shell/state.h"
#include "structure/storage/roof_data_file.h"
#include "structure/storage/tables.h"

#include <cmath>

namespace structure {

namespace {

int R(double v) { return base::CInt(v); }

// Takes the position in tens of plan units and splits the height into its last digit and the rest:
// 105 with orientation 2 passes 25 and 10.
void Label(platform::Canvas& cv, int X, int Y, int orientation, int h) {
    int16_t x = base::I16(10 * X), y = base::I16(10 * Y);
    NumDspK(cv, x, y, 10 * orientation + h % 10, h / 10);
}

}  // namespace

// Codes 1 to 10 are looked up in the list, larger values are heights typed by the user and pass
// unchanged, and 0 or less means no height.
int BeamHeightOf(int code) {
    if (code > 10) return code;
    if (code >= 1) return QString::fromLatin1(BeamHeightList[code - 1]).toInt();
    return 0;
}

void KoyaDraw(platform::Canvas& cv, int floor, int i) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    auto F = [&](int k) { return int(RoofFramingTable(floor, k, i)); };
    const int x1 = F(1), y1 = F(2), x2 = F(3), y2 = F(4), kind = F(5), f6 = F(6), f7 = F(7);
    const double dx = x2 - x1, dy = y2 - y1;
    base::Trap trap;
    switch (kind) {
    case 1: {
        // Field 6 is 0 until the beam is sized. Such a beam is drawn with another colour code and
        // gets no label.
        const int a = f6 == 0 ? 2 : 9;
        const double s = dy != 0 ? -dx / dy : 0;
        trap.step([&] {
            if (y1 == y2) return shared::SkBox(cv, x1, y1 - 20, x2, y2 + 20, a);
            // The beam is 20 units wide to each side of its axis. d is the x part of that
            // perpendicular offset and s its slope: for dx 300 and dy 400, d is 16 and s is -0.75,
            // so a corner moves by 16 and -12, a length of 20. Horizontal beams are handled before
            // this, since s would divide by 0.
            const double d = std::sqrt(400.0 * dy * dy / (dx * dx + dy * dy));
            auto corner = [&](int x, int y, double off) {
                const int cx = R(x + off);
                return std::pair{cx, R(s * (cx - x) + y)};
            };
            const auto a1 = corner(x1, y1, -d), b1 = corner(x1, y1, d), a2 = corner(x2, y2, -d), b2 = corner(x2, y2, d);
            shared::SkLine(cv, a1.first, a1.second, b1.first, b1.second, a);
            // SkLineTo continues from the last point, so the four corners must follow one another
            // around the outline.
            shared::SkLineTo(cv, b2.first, b2.second, a);
            shared::SkLineTo(cv, a2.first, a2.second, a);
            shared::SkLineTo(cv, a1.first, a1.second, a);
        });
        for (const auto& end : {std::pair{x1, y1}, std::pair{x2, y2}})
            trap.step([&, x = end.first, y = end.second] {
                if (y1 == y2) return shared::SkLine(cv, x, y - 100, x, y + 100, 9);
                // The same perpendicular, now 100 units to each side, gives the tick across each
                // end: 80 and -60 for dx 300, dy 400.
                const int e = R(std::sqrt(10000.0 * dy * dy / (dx * dx + dy * dy)));
                shared::SkLine(cv, x - e, R(s * -e + y), x + e, R(s * e + y), 9);
            });
        if (f6 != 0)
            trap.step([&] {
                const int h = BeamHeightOf(f6);
                if (y1 == y2) Label(cv, R((x1 + x2) / 20.0), R(y1 / 10.0), 2, h);
                else Label(cv, R((x1 + x2) / 20.0), R((y1 + y2) / 20.0), 1, h);
            });
        break;
    }
    case 2: {
        const int b = f6 == 0 ? 2 : 3;
        trap.step([&] { shared::SkLine(cv, x1, y1, x2, y2, b); });
        trap.step([&] {
            // The bend lies 300 units along the beam and 150 beside it, measured from the second
            // end when the flag is set. Both ends are then joined to it.
            const bool back = f7 / 10000 == 1;
            const int px = back ? x2 : x1, py = back ? y2 : y1;
            const double d = back ? -300 : 300;
            int tx, ty;
            if (x1 == x2) {
                tx = back ? px - 150 : px + 150, ty = back ? py - 300 : py + 300;
            } else {
                // k turns a length along the beam into its x part. For (0, 0) to (4000, 0) it is 1
                // and the bend falls at (300, 150), or at (3700, 150) with the flag set. Vertical
                // beams have no finite slope m and take the branch above.
                const double m = dy / dx, k = 1 / std::sqrt(m * m + 1);
                const int q = R(150 * k), r = R(-m * q), u = R(px + d * k), v = R(m * (u - px) + py + q);
                tx = u + r, ty = v;
            }
            shared::SkLine(cv, x1, y1, tx, ty, b);
            shared::SkLine(cv, x2, y2, tx, ty, b);
        });
        break;
    }
    case 6: {
        const int c = f6 == 0 ? 10 : 3;
        trap.step([&] {
            shared::SkLine(cv, x1, y1, x2, y2, c);
        });
        trap.step([&] {
            int p1x, p1y, p2x, p2y;
            if (x1 == x2) {
                p1x = x1 + 50, p1y = y1 + 150, p2x = x1 + 50, p2y = y2 - 150;
            } else {
                // The second line runs 50 units beside the first and is drawn in by 150 at each
                // end: for (0, 0) to (4000, 0) it goes from (150, 50) to (3850, 50), with short
                // slanted lines closing the ends.
                const double m = dy / dx, k = 1 / std::sqrt(m * m + 1);
                const int q = R(50 * k), r = R(-m * q);
                const int p1 = R(x1 + 150 * k), p2 = R(x2 - 150 * k);
                p1x = p1 + r, p1y = R(m * (p1 - x1) + y1 + q), p2x = p2 + r, p2y = R(m * (p2 - x2) + y2 + q);
            }
            shared::SkLine(cv, x1, y1, p1x, p1y, c);
            shared::SkLineTo(cv, p2x, p2y, c);
            shared::SkLineTo(cv, x2, y2, c);
        });
        if (f6 != 0)
            trap.step([&] {
                const int h = BeamHeightOf(f6);
                // Labels of this kind are moved off the axis by 11 or 13 tens, 110 or 130 units,
                // to stay clear of the second line.
                if (y1 == y2) Label(cv, R((x1 + x2) / 20.0), R(y1 / 10.0 + 11), 2, h);
                else Label(cv, R((x1 + x2) / 20.0 + 13), R((y1 + y2) / 20.0), 1, h);
            });
        break;
    }
    case 3: case 4: case 5: case 15: case 16: case 17: {
        const int c = kind == 3 ? 14 : kind == 4 ? 12 : kind == 5 ? 13 : kind == 15 ? 0 : kind == 16 ? 2 : 6;
        trap.step([&] { shared::SkLine(cv, x1, y1, x2, y2, c); });
        break;
    }
    case 8: trap.step([&] { CirDspK(cv, x1, y1, 5, 13); }); break;
    case 9: trap.step([&] { shared::SkLine(cv, x1, y1, x2, y2, 3); }); break;
    case 10: trap.step([&] { shared::SkDot(cv, x1, y1, x2, y2, 3); }); break;
    case 11: trap.step([&] { shared::SkDashDot(cv, x1, y1, x2, y2, 3); }); break;
    case 12:
        trap.step([&] {
            int16_t x = base::I16(x1), y = base::I16(y1);
            NumDspK(cv, x, y, x2, y2);
        });
        break;
    case 13:
        trap.step([&] {
            int16_t x = base::I16(x1), y = base::I16(y1);
            shared::MojiView view;
            view.zoomScale = ZoomScale;
            view.drawCell = true;
            shared::MojiDsp(cv, x, y, 0, y2, 0, view);
        });
        break;
    default: break;
    }
}

void KoyaColumnSymbol(platform::Canvas& cv, int x, int y, int c) {
    // Rounded to tens of units, so the ring, box and cross share one centre: 1234 becomes 1230.
    const int X = R(x / 10.0), Y = R(y / 10.0);
    if (c > 200) CirDspK(cv, 10 * X, 10 * Y, 12, 2);
    else if (c > 100) CirDspK(cv, 10 * X, 10 * Y, 12, 0);
    // The hundreds choose the ring and the last two digits the box: 208 has a ring of code 2
    // around an upright box, 103 a ring of code 0 around a square one.
    const int k = c % 100;
    int w = 2, h = 1;
    if (k == 8) w = 1, h = 2;
    else if ((k >= 1 && k <= 6) || (k >= 9 && k <= 11)) w = 2, h = 2;
    // The fill comes first, or it would cover the outline and the cross.
    shared::SkBoxF(cv, 10 * (X - w), 10 * (Y - h), 10 * (X + w), 10 * (Y + h), 14);
    shared::SkBox(cv, 10 * (X - w), 10 * (Y - h), 10 * (X + w), 10 * (Y + h), 0);
    shared::SkLine(cv, 10 * (X - w), 10 * (Y - h), 10 * (X + w), 10 * (Y + h), 0);
    shared::SkLine(cv, 10 * (X + w), 10 * (Y - h), 10 * (X - w), 10 * (Y + h), 0);
}

QString KoyaTitle(int floor) { return base::Str(static_cast<long long>(floor)) + QStringLiteral("階 小屋伏図"); }

void KoyaDrawFloor(platform::Canvas& cv, int floor) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    base::Trap trap;
    // The count is the next free row, so rows run from 1 to count - 1 and a count of 1 means an
    // empty floor. The minimum keeps the loop inside the table.
    const int columns = std::min<int>(ColumnCount(floor), ColumnTable.UBound(3) + 1);
    for (int v = 1; v < columns; ++v)
        trap.step([&] {
            const int c = ColumnTable(floor, 3, v);
            if (c >= 1) KoyaColumnSymbol(cv, ColumnTable(floor, 1, v), ColumnTable(floor, 2, v), c);
        });
    const int next = std::min<int>(RoofFramingCount(floor), RoofFramingTable.UBound(3) + 1);
    for (int v = 1; v < next; ++v) {
        const int k = RoofFramingTable(floor, 5, v);
        if (k == 4 || k == 5)
            trap.step([&] {
                shared::SkDot(cv, RoofFramingTable(floor, 1, v), RoofFramingTable(floor, 2, v), RoofFramingTable(floor, 3, v),
                              RoofFramingTable(floor, 4, v), k);
            });
    }
    for (int v = 1; v < next; ++v)
        if (RoofFramingTable(floor, 5, v) > 0) KoyaDraw(cv, floor, v);
}

void YaneDspK(platform::Canvas& cv, const base::RecordFile& roofData, int floor) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const RoofData data = ReadRoofData(roofData);
    base::Trap trap;
    for (const RoofDataRecord& rec : data.records)
        for (int e = 1; e <= RoofDataElementsPerRecord; ++e)
            trap.step([&] {
                const RoofDataElement v = RoofData::element(rec, e);
                const int k = v.kind();
                // The last digit of field 8 is the floor, so 12 belongs to floor 2. Rafters are
                // left out of the overlay.
                if (v(8) % 10 != floor || k < 1 || k > roof_kind::Strut || k == roof_kind::Rafter) return;
                if (k == roof_kind::Purlin) shared::SkDashDot(cv, v(1), v(2), v(4), v(5), 6);
                else if (k == roof_kind::RidgeBeam) shared::SkDashDot(cv, v(1), v(2), v(4), v(5), 4);
                else if (k == roof_kind::Strut) CirDspK(cv, v(1), v(2), 8, 6);
                else shared::SkLine(cv, v(1), v(2), v(4), v(5), 0);
            });
}

}  // namespace structure
