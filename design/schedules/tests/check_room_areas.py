#!/usr/bin/python3
"""Independent check of a room-area schedule: reads the rooms and the plan
elements of a plan file (".M1") with struct, works out every floor, ceiling
and wall line the schedule must hold from the schedule's own rules, and
compares them with the lines of ".S4" (kind, name, floor, area).

The rules, as the schedule states them:
- Rooms of types 0, 6 (porch, summed into the one porch line), 18, 22 and
  tread records take no part; a bay window (19) has no attributes and gives
  no line at all. Every other room has the floor, wall and ceiling switches
  on and a ceiling height of 2.4 m.
- Unnumbered closets of a floor form one group; all stair rooms and all
  corridors of a floor join the first unnumbered one; a group's lines carry
  the sums of its members and the name of its first member.
- Floor line: none for a void (15), none for a stair room (12) on floor 2.
  Ceiling line: none for a void or a stair room on floor 1.
- Wall line: the elements that bound the room (both ends inside the stored
  rectangle; for a triangle, both probe points 50 beside the midpoint inside
  it), columns and bay-window fittings left out (the bay-window wall itself
  counted), their total length times 2.4 m, less the openings: an element
  other than a wall adds only the part of its length that no counted wall
  of the room runs along (walls are drawn through their openings); bay-window
  wall (H - 1.0) L, waist or hanging wall (H - 0.6) L, an opening never set
  the default window, 1.787 L, whatever its kind, else its height times L.
- Areas rounded down to 0.01 m^2; a line of area 0 or less is not written.
Floor areas are worked out with shapely, not by the schedule's formula.
"""
import csv
import math
import struct
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union

NAMES = ["押入", "和室", "洋室", "台所", "玄関", "ポーチ", "広縁", "洗面所", "浴室", "ＷＣ", "床の間",
         "階段室", "廊下", "仏間", "吹抜", "板の間", "店舗", "ベランダ", "出窓", "事務所", "その他"]
H = 2.4


def words(rec):
    return struct.unpack("<128h", rec)


def read_plan(m1):
    data = open(m1, "rb").read()
    recs = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
    h = words(recs[0])
    module = h[45]
    floors = h[63]
    ends = [[h[9 * t + f] for f in range(5)] for t in range(3)]

    def group(first, last):
        out = []
        for r in range(first, last + 1):
            for s in range(14):
                v = struct.unpack_from("<9h", recs[r - 1], 18 * s)
                if v[4] != 0:
                    out.append(v)
        return out

    elements, rooms = {}, {}
    start = 2
    for f in range(floors):
        elements[f + 1] = group(start, ends[0][f])
        start = ends[0][f] + 1
    start = ends[1][floors - 1] + 1  # after the last symbol group
    for f in range(floors):
        rooms[f + 1] = group(start, ends[2][f])
        start = ends[2][f] + 1
    return module, floors, elements, rooms


def metres(d, module):
    return d / 480 * module / 2000


def down(v):
    return math.floor(v * 100 + 1e-6) / 100


def inside_triangle(room, p):
    """The point lies on the segment from the third corner to the side of the
    first two corners, measured along the line from that corner (edges count,
    the third corner itself does not)."""
    x1, y1, x2, y2, _, x3, y3, _, _ = room
    if p == (x3, y3):
        return False
    tri = Polygon([(x1, y1), (x2, y2), (x3, y3)])
    return tri.buffer(1e-6).contains(Point(p))


def wall_area(room, elements, module):
    x1, y1, x2, y2, t, x3, y3, code, _ = room
    counted = []
    for e in elements:
        ex1, ey1, ex2, ey2, f5, _, f7 = e[:7]
        kind, hand = f5 % 100, (f5 // 100) % 10
        if hand == 3 and kind != 18:
            continue
        if kind in (3, 9, 10) or 12 <= kind <= 17:
            continue
        if code >= 10000:
            mx, my = round((ex1 + ex2) / 2), round((ey1 + ey2) / 2)
            if abs(ex1 - ex2) < 30:
                p1, p2 = (mx - 50, my), (mx + 50, my)
            elif abs(ey1 - ey2) < 30:
                p1, p2 = (mx, my + 50), (mx, my - 50)
            else:
                s = (ey2 - ey1) / (ex2 - ex1)
                d = math.sqrt(2500 / (s * s + 1))
                a, b = round(my + d), round(my - d)
                p1, p2 = (round(mx - s * (a - my)), a), (round(mx - s * (b - my)), b)
            if not (inside_triangle(room, p1) and inside_triangle(room, p2)):
                continue
        else:
            ok = all(x1 <= x <= x2 and y1 <= y <= y2 for x, y in ((ex1, ey1), (ex2, ey2)))
            if not ok:
                continue
        counted.append(e)
    walls = unary_union([LineString([(e[0], e[1]), (e[2], e[3])]) for e in counted if e[4] % 100 == 1])
    total, openings = 0, 0.0
    for e in counted:
        ex1, ey1, ex2, ey2, f5, _, f7 = e[:7]
        kind, hand = f5 % 100, (f5 // 100) % 10
        n = round(math.hypot(ex1 - ex2, ey1 - ey2))
        if kind == 1:
            total += n
        else:
            line = LineString([(ex1, ey1), (ex2, ey2)])
            total += max(0, n - round(line.intersection(walls.buffer(1, cap_style=2)).length))
        L = metres(n, module)
        if kind == 18 and hand == 0:
            openings += (H - 1.0) * L
        elif kind == 8:
            openings += (H - 0.6) * L
        elif kind == 1 or kind == 18:
            pass
        elif f7 == 0:
            openings += 1.787 * L
        else:
            openings += L * abs(f7) / 1000
    return metres(total, module) * H - openings


def expected_lines(module, floors, elements, rooms):
    lines = {}  # (kind, name, floor) -> areas: unnumbered rooms of one type share a name
    for f in range(1, floors + 1):
        groups = []  # [first room, members]
        done = set()
        rs = rooms.get(f, [])
        for i, r in enumerate(rs):
            t, c = r[4], r[7] % 10000
            if i in done or t in (0, 6, 18, 22) or abs(t) > 100:
                continue
            members = [r]
            done.add(i)
            if c == 0 and t in (1, 12, 13):
                for j, q in enumerate(rs):
                    if j in done or q[4] != t:
                        continue
                    if t == 1 and q[7] % 10000 != 0:
                        continue
                    members.append(q)
                    done.add(j)
            groups.append((r, members))
        for first, members in groups:
            t, c = first[4], first[7] % 10000
            if t == 19:
                continue  # no attributes: no line
            name = NAMES[t - 1]
            if c:
                name += "（" + (chr(64 + c // 10) if c // 10 else "/") + (chr(48 + c % 10) if c % 10 else "/") + "）"
            area = 0.0
            walls = 0.0
            for m in members:
                x1, y1, x2, y2, _, x3, y3, code, _ = m
                pts = [(x1, y1), (x2, y1), (x2, y2), (x1, y2)] if code < 10000 else [(x1, y1), (x2, y2), (x3, y3)]
                area += down(Polygon([(metres(x, module), metres(y, module)) for x, y in pts]).area)
                walls += wall_area(m, elements.get(f, []), module)
            if not (t == 15 or (t == 12 and f == 2)):
                lines.setdefault((1, name + "床", f), []).append(down(area))
            if not (f == 1 and t in (15, 12)):
                lines.setdefault((2, name + "天井", f), []).append(down(area))
            lines.setdefault((3, name + "壁", f), []).append(down(walls))
    return {k: sorted(a for a in v if a > 0) for k, v in lines.items() if any(a > 0 for a in v)}


def main(m1, s4):
    module, floors, elements, rooms = read_plan(m1)
    expected = expected_lines(module, floors, elements, rooms)
    got = {}
    with open(s4, encoding="cp932", newline="") as fh:
        for row in csv.reader(fh):
            if row[1] == "ポーチ土間":
                continue
            got.setdefault((int(row[0]), row[1], int(row[2])), []).append(float(row[4]))
    ok = True
    for key, area in expected.items():
        if key not in got:
            print("missing", *key, area)
            ok = False
        elif len(got[key]) != len(area) or any(abs(g - a) > 0.01 + 1e-9 for g, a in zip(sorted(got[key]), area)):
            print("differs", *key, got[key], area)
            ok = False
    for key in got:
        if key not in expected:
            print("unexpected", *key, got[key])
            ok = False
    counts = [sum(len(v) for k, v in expected.items() if k[0] == kind) for kind in (1, 2, 3)]
    print("lines floor=%d ceiling=%d wall=%d" % tuple(counts))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
