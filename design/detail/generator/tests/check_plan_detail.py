#!/usr/bin/env python3
"""Checks a saved plan detail (".HS") against its plan (".M1").

Usage: check_plan_detail.py PLAN.M1 DETAIL.HS
Reads the walls (kind 1) and rooms of every floor from the plan file and the
lines of every floor from the plan detail, both with struct from their
record layouts. Every horizontal or vertical wall must have a solid line on
each side at half the wall thickness from its axis (t = thickness x 48 /
module canvas units, in tenths), and every wall on an edge of a 和室 (room
type 2) must carry the two finish lines 22 mm and 30 mm in from its face on
the room side. Prints per floor the walls with both faces and the finish
lines found; exits 1 naming the first wall that lacks one.
"""
import struct
import sys

REC = 256


def plan(path):
    data = open(path, "rb").read()
    recs = [data[i * REC:(i + 1) * REC] for i in range(len(data) // REC)]
    h = struct.unpack("<128h", recs[0])
    floors, module, wall = h[63], h[45], h[61]
    groups = {}
    prev = 1
    for t in range(3):
        for f in range(1, floors + 1):
            last = h[9 * t + f - 1]
            items = []
            for r in range(prev + 1, last + 1):
                for s in range(14):
                    items.append(struct.unpack_from("<9h", recs[r - 1], 18 * s))
            groups[(t, f)] = [v for v in items if v[4] != 0]
            prev = last
    return floors, module, wall, groups


def detail(path):
    data = open(path, "rb").read()
    n = len(data) // REC
    h = struct.unpack("<128h", data[:REC])
    faces = []
    prev = 1

    def elems(rec):
        out = []
        for e in range(25):
            v = struct.unpack_from("<5h", rec, e * 10)
            if v[4] > 0:
                out.append(v)
        return out

    for face in range(4):
        end = h[1 + face]
        lines = []
        for r in range(prev + 1, end + 1):
            lines += elems(data[(r - 1) * REC:r * REC])
        faces.append(lines)
        prev = max(prev, end)
    return faces


def has_line(lines, horizontal, at, lo, hi):
    """A solid line along the wall at `at` (within one tenth) overlapping lo..hi."""
    for x1, y1, x2, y2, k in lines:
        if k != 1:
            continue
        if horizontal and y1 == y2 and abs(y1 - at) <= 1 and min(x1, x2) < hi and max(x1, x2) > lo:
            return True
        if not horizontal and x1 == x2 and abs(x1 - at) <= 1 and min(y1, y2) < hi and max(y1, y2) > lo:
            return True
    return False


def main(plan_path, detail_path):
    floors, module, wall, groups = plan(plan_path)
    faces = detail(detail_path)
    t = wall * 48.0 / module * 10.0
    mm = 96.0 / module * 10.0
    for f in range(1, floors + 1):
        lines = faces[f - 1]
        walls = [v for v in groups[(0, f)] if v[4] == 1]
        rooms = [v for v in groups[(2, f)]]
        both = 0
        finishes = 0
        for x1, y1, x2, y2, *_ in walls:
            horizontal = y1 == y2
            if not horizontal and x1 != x2:
                continue
            axis = y1 if horizontal else x1
            lo, hi = (min(x1, x2), max(x1, x2)) if horizontal else (min(y1, y2), max(y1, y2))
            if not (has_line(lines, horizontal, axis - t, lo, hi) and has_line(lines, horizontal, axis + t, lo, hi)):
                sys.exit("floor %d: wall %s lacks a face" % (f, (x1, y1, x2, y2)))
            both += 1
            for rx1, ry1, rx2, ry2, rtype, *_ in rooms:
                if rtype != 2:
                    continue
                if horizontal and min(rx1, rx2) <= lo and hi <= max(rx1, rx2) and axis in (ry1, ry2):
                    side = 1 if max(ry1, ry2) > axis else -1
                elif not horizontal and min(ry1, ry2) <= lo and hi <= max(ry1, ry2) and axis in (rx1, rx2):
                    side = 1 if max(rx1, rx2) > axis else -1
                else:
                    continue
                for depth in (22, 30):
                    if not has_line(lines, horizontal, axis + side * (t - depth * mm), lo, hi):
                        sys.exit("floor %d: wall %s lacks the %d mm finish" % (f, (x1, y1, x2, y2), depth))
                    finishes += 1
        print("floor %d: %d walls with both faces, %d 和室 finish lines" % (f, both, finishes))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
