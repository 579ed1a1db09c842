#!/usr/bin/python3
"""Independent check of a room-area schedule: reads the rooms of a plan file
(".M1") with struct, computes each room's area with shapely, sums the groups
as the schedule names them and compares every floor line of ".S4"."""
import csv
import struct
import sys

from shapely.geometry import Polygon

NAMES = ["押入", "和室", "洋室", "台所", "玄関", "ポーチ", "広縁", "洗面所", "浴室", "ＷＣ", "床の間",
         "階段室", "廊下", "仏間", "吹抜", "板の間", "店舗", "ベランダ", "出窓", "事務所", "その他"]


def words(rec):
    return struct.unpack("<128h", rec)


def main(m1, s4):
    data = open(m1, "rb").read()
    recs = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
    h = words(recs[0])
    module = h[45]
    floors = h[63]
    ends = [[h[9 * t + f] for f in range(5)] for t in range(3)]
    start = ends[1][floors - 1] + 1  # after the last symbol group
    rooms = {}
    for f in range(floors):
        last = ends[2][f]
        for r in range(start, last + 1):
            for s in range(14):
                v = struct.unpack_from("<9h", recs[r - 1], 18 * s)
                if v[4] != 0:
                    rooms.setdefault(f + 1, []).append(v)
        start = last + 1
    scale = module / 2000 / 480
    expected = {}
    for f, rs in rooms.items():
        for x1, y1, x2, y2, t, x3, y3, code, _ in rs:
            if t in (6, 18, 19, 22) or not 1 <= t <= 21:
                continue
            pts = [(x1, y1), (x2, y1), (x2, y2), (x1, y2)] if code < 10000 else [(x1, y1), (x2, y2), (x3, y3)]
            area = Polygon([(x * scale, y * scale) for x, y in pts]).area
            area = int(area * 100) / 100
            c = code % 10000
            # Unnumbered closets, stairs and corridors are one line per floor.
            key = (f, t, c)
            if t == 15 or (t == 12 and f == 2):
                continue  # no floor line
            expected[key] = expected.get(key, 0) + area
    got = {}
    with open(s4, encoding="cp932", newline="") as fh:
        for row in csv.reader(fh):
            if row[0] != "1" or row[1] == "ポーチ土間":
                continue
            got[(int(row[2]), row[1])] = float(row[4])
    ok = True
    for (f, t, c), area in expected.items():
        name = NAMES[t - 1]
        if c:
            name += "（" + (chr(64 + c // 10) if c // 10 else "/") + (chr(48 + c % 10) if c % 10 else "/") + "）"
        name += "床"
        if (f, name) not in got:
            print("missing", f, name)
            ok = False
        elif abs(got[(f, name)] - area) > 0.01 + 1e-9:
            print("differs", f, name, got[(f, name)], area)
            ok = False
    if len(got) != len(expected):
        print("line count", len(got), len(expected))
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
