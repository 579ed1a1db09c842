// Rooms on the plan: the coloured areas, triangles and stair steps, and the
// room and fitting labels of room-number setting.
#include "design/plan_display/plan_display.h"
#include "design/plan_display/plan_display_detail.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/sk_primitives.h"

namespace design {

namespace {

// The index is the room type from field 5, 1 to 22. The empty entry 0 lets the type be used
// without an offset. kRoomRgb is read with the same type, so a new room needs a row at the same
// place in both tables, and the limit 22 in RoomTypeName, RoomFillColour and HeyaMeiDsp has to
// follow.
const char* const kRoomNames[23] = {"",     "押入", "和室", "洋室",   "台所", "玄関",   "ポーチ", "広縁",
                                    "洗面", "浴室", "ＷＣ", "床間",   "階段", "廊下",   "仏間",   "吹抜",
                                    "板間", "店舗", "ベランダ", "出窓", "事務所", "作業室", "その他"};

const int kRoomRgb[23][3] = {{0, 0, 0},       {204, 204, 255}, {204, 255, 153}, {255, 204, 51},
                             {255, 255, 102}, {255, 153, 102}, {203, 203, 203}, {204, 153, 51},
                             {204, 255, 255}, {51, 255, 255},  {102, 204, 255}, {204, 204, 51},
                             {206, 255, 206}, {204, 153, 51},  {153, 153, 204}, {0, 255, 102},
                             {204, 102, 0},   {255, 153, 255}, {153, 204, 204}, {51, 102, 204},
                             {102, 153, 204}, {0, 213, 200},   {255, 204, 255}};

inline int R(double v) { return base::CInt(v); }

}  // namespace

namespace plan_detail {

// Field 5 does two jobs: a small number is the room type, and in a stair step it is the x of the
// third point plus 10000. That is why a magnitude of 101 or more selects the stair. Type 0 returns
// early with kind None.
RoomShape RoomGeometry(int floor, int room) {
    RoomShape s;
    int f[9];
    for (int k = 1; k <= 8; ++k) f[k] = RoomTable(k, floor, room);
    s.type = f[5];
    if (f[5] == 0) return s;
    if (std::abs(f[5]) >= 101) {
        // A stair step: coordinates stored plus 10000 (by magnitude, field 1 as stored).
        s.kind = RoomShape::Stair;
        // The sign is dropped before the offset is taken off: 11000 gives 100 and -12000 gives
        // 200.
        auto coord = [&](int v) { return (std::abs(v) - 10000) / 10.0; };
        s.x[0] = R(f[1] / 10.0);
        s.y[0] = R(coord(f[2]));
        s.x[1] = R(coord(f[3]));
        s.y[1] = R(coord(f[4]));
        s.x[2] = coord(f[5]);
        s.y[2] = R(coord(f[6]));
        s.x[3] = R(coord(f[7]));
        s.y[3] = coord(f[8]);
        return s;
    }
    s.x[0] = R(f[1] / 10.0);
    s.y[0] = R(f[2] / 10.0);
    s.x[1] = R(f[3] / 10.0);
    s.y[1] = R(f[4] / 10.0);
    s.x[2] = R(f[6] / 10.0);
    s.y[2] = R(f[7] / 10.0);
    // Field 8 marks a triangle by an added 10000 and keeps the room code below that: 10011 is a
    // triangle with code 11. For a rectangle the third point is filled too, but HeyaDsp and
    // HeyaMeiDsp do not use it.
    s.kind = f[8] >= 10000 ? RoomShape::Triangle : RoomShape::Rectangle;
    s.code = f[8];
    return s;
}

platform::Color RoomFillColour(int type) {
    if (type < 1 || type > 22) return 0;
    return platform::RGB(kRoomRgb[type][0], kRoomRgb[type][1], kRoomRgb[type][2]);
}

void StairOutline(platform::Canvas& cv, const RoomShape& s) {
    // The primitives take tenths of a unit, so the shape is scaled back up: 100 goes in as 1000
    // and is drawn at 100.
    shared::SkLine(cv, s.x[0] * 10, s.y[0] * 10, s.x[1] * 10, s.y[1] * 10, 0);
    shared::SkLineTo(cv, s.x[2] * 10, s.y[2] * 10, 0);
    shared::SkLineTo(cv, s.x[3] * 10, s.y[3] * 10, 0);
    shared::SkLineTo(cv, s.x[0] * 10, s.y[0] * 10, 0);
}

void TriangleOutline(platform::Canvas& cv, const RoomShape& s, platform::Color c) {
    cv.Line(s.x[0], s.y[0], s.x[1], s.y[1], c);
    cv.LineTo(s.x[2], s.y[2], c);
    cv.LineTo(s.x[0], s.y[0], c);
}

// The flood stops at grey, QBColor(8), so TriangleOutline must have drawn the closed outline in
// that colour first; otherwise the fill runs out over the plan.
bool TriangleFill(platform::Canvas& cv, const RoomShape& s, platform::Color fill) {
    const int cx = R((s.x[0] + s.x[1] + s.x[2]) / 3.0);
    const int cy = R((s.y[0] + s.y[1] + s.y[2]) / 3.0);
    if (cx == s.x[0] || cy == s.y[0]) return false;
    cv.SetFillStyle(platform::fill_style::Solid);
    cv.SetFillColor(fill);
    // Seed pixel from the centroid, rounded down.
    const int sx = static_cast<int>(base::Int((cx - cv.ScaleLeft()) * cv.WidthPx() / cv.ScaleWidth()));
    // FloodFill wants pixels, so the distance from the scale's origin is multiplied by pixels per
    // unit.
    const int sy = static_cast<int>(base::Int((cy - cv.ScaleTop()) * cv.HeightPx() / cv.ScaleHeight()));
    cv.FloodFill(sx, sy, platform::QBColor(8));
    // Colour and style go to fixed values here, not back to what the caller had set.
    cv.SetFillColor(0);
    cv.SetFillStyle(platform::fill_style::Transparent);
    return true;
}

}  // namespace plan_detail

using plan_detail::RoomShape;

QString RoomTypeName(int type) {
    if (type < 1 || type > 22) return {};
    return QString::fromUtf8(kRoomNames[type]);
}

// The remainder drops the triangle mark, then the tens give the letter and the units the digit,
// with a slash for a zero: 10021 gives "B1", 20 gives "B/" and 3 gives "/3".
QString RoomCodeText(int field8) {
    const int n = field8 % 10000;
    const int letter = n / 10, digit = n % 10;
    if (letter == 0 && digit == 0) return {};
    auto chr = [](int code) {
        if (code < 0 || code > 255) base::Raise(5);
        return QString(QChar(code));
    };
    return (letter == 0 ? QStringLiteral("/") : chr(64 + letter)) +
           (digit == 0 ? QStringLiteral("/") : chr(48 + digit));
}

// Half the wall thickness in whole canvas units, at 96 units to the module: 105 / 2 * 96 / 1820 =
// 2.77, rounded to 3.
int RoomHalfWall() {
    if (ModuleSize == 0) base::Raise(base::err::DivisionByZero);
    return R(ProjectSettings(8) / 2.0 * 96 / ModuleSize);
}

// Outlines of stairs and triangles are drawn even when colouring is off, while a rectangle then
// leaves no trace. Room 0 just sets the draw mode.
void HeyaDsp(platform::Canvas& cv, int room) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    if (room == 0) return;
    const RoomShape s = plan_detail::RoomGeometry(CurrentFloor, room);
    if (s.type == 0) return;
    const bool colouring = !(PickState.subCommand == kBitmapSubCommand && !PlanSwitches.roomColoursInBitmap);
    const platform::Color fill = plan_detail::RoomFillColour(s.type);
    if (s.kind == RoomShape::Stair) {
        plan_detail::StairOutline(cv, s);
        return;
    }
    if (s.kind == RoomShape::Triangle) {
        plan_detail::TriangleOutline(cv, s, platform::QBColor(8));
        if (!colouring) return;
        if (!plan_detail::TriangleFill(cv, s, fill)) return;
        // The grey outline was needed to stop the flood; here it is painted over in the room's own
        // colour.
        if (EditMode == 3) plan_detail::TriangleOutline(cv, s, fill);
        return;
    }
    if (!colouring) return;
    const double x1 = s.x[0], y1 = s.y[0], x2 = s.x[1], y2 = s.y[1];
    if (EditMode == 1) {
        cv.BoxF(x1, y1, x2, y2, fill);
        cv.Box(x1, y1, x2, y2, platform::QBColor(8));
    } else if (EditMode == 3) {
        cv.BoxF(x1, y1, x2, y2, fill);
        cv.Box(x1, y1, x2, y2, fill);
    } else {
        // The grey band reaches r outside and r inside the room's edge, and the colour covers the
        // rest: 100 to 196 gives 97 to 199 and 103 to 193.
        const int r = RoomHalfWall();
        cv.BoxF(x1 - r, y1 - r, x2 + r, y2 + r, platform::QBColor(7));
        cv.BoxF(x1 + r, y1 + r, x2 - r, y2 - r, fill);
    }
}

void HeyaMeiDsp(platform::Canvas& cv) {
    const int floor = CurrentFloor;
    // Fitting numbers.
    int n = 1;
    for (int i = 1; i <= PlanElementNext(1, floor) - 1; ++i) {
        if (!shared::IsOpeningKind(PlanElementTable(5, floor, i) % 100)) continue;
        ElemPts = {base::CInt(PlanElementTable(1, floor, i) / 10.0), base::CInt(PlanElementTable(2, floor, i) / 10.0),
                   base::CInt(PlanElementTable(3, floor, i) / 10.0), base::CInt(PlanElementTable(4, floor, i) / 10.0)};
        plan_detail::PrintOpeningNumber(cv, ElemPts, n, 9);
        ++n;
    }
    // Room labels.
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    // The counter holds the next free index, so 1 means no rooms; the beep at the end is then left
    // out too.
    if (RoomNext(floor) < 2) return;
    for (int i = 1; i <= RoomNext(floor) - 1; ++i) {
        const int f5 = RoomTable(5, floor, i);
        const int f8 = RoomTable(8, floor, i);
        QString name, code;
        if (f5 >= 1 && f5 <= 22) {
            name = RoomTypeName(f5);
            code = RoomCodeText(f8);
        }
        if (name.isEmpty() || std::abs(f5) > 100) continue;
        const RoomShape s = plan_detail::RoomGeometry(floor, i);
        double x, y;
        if (s.kind == RoomShape::Triangle) {
            x = R((s.x[0] + s.x[1] + s.x[2]) / 3.0);
            y = R((s.y[0] + s.y[1] + s.y[2]) / 3.0);
        } else {
            x = s.x[0] == s.x[1] ? s.x[0] : R((s.x[0] + s.x[1]) / 2.0);
            y = s.y[0] == s.y[1] ? s.y[0] : R((s.y[0] + s.y[1]) / 2.0);
        }
        // A name character counts as 18 units, and a code moves the text 9 further left: two
        // characters centred on 148 start at 130, or at 121 with a code.
        int X = R(x - name.size() / 2.0 * 18);
        if (!code.isEmpty()) X -= 9;
        plan_detail::PrintAt(cv, X, y - 4.5, name + code, platform::QBColor(12));
    }
    platform::Beep();
}

}  // namespace design
