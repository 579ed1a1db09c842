#!/usr/bin/env python3
"""Checks the openings, columns and bay windows of a saved plan detail.

Usage: check_plan_detail_openings.py PLAN.M1 DETAIL.HS
Reads the plan elements and the detail lines with struct (the readers of
check_plan_detail.py). Every end point of every detail line of a floor must
lie within L + t + 320 mm of the axis segment of some plan element of that
floor (L the element's length, t half the wall thickness; a column is its
point). Floors 2 and 3 hold the same window with its shutter box beyond one
end and beyond the other: the lines in which they differ must mirror about
the window's middle. Prints a summary; exits 1 naming the first fault.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_plan_detail import detail, plan  # noqa: E402

POINT_KINDS = {3, 9, 10, 12, 13, 14, 15, 16, 17}


def seg_dist(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    n = dx * dx + dy * dy
    if n == 0:
        return math.hypot(p[0] - ax, p[1] - ay)
    s = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / n))
    return math.hypot(p[0] - ax - s * dx, p[1] - ay - s * dy)


def main(plan_path, detail_path):
    floors, module, wall, groups = plan(plan_path)
    faces = detail(detail_path)
    t = wall * 48.0 / module * 10.0
    mm = 96.0 / module * 10.0
    for f in range(1, floors + 1):
        elems = []
        for x1, y1, x2, y2, k5, *_ in groups[(0, f)]:
            if k5 % 100 in POINT_KINDS:
                elems.append(((x1, y1), (x1, y1), 0.0))
            else:
                elems.append(((x1, y1), (x2, y2), math.hypot(x2 - x1, y2 - y1)))
        lines = faces[f - 1]
        for x1, y1, x2, y2, k in lines:
            pts = [(x1, y1)] if k >= 1000 else [(x1, y1), (x2, y2)]
            for p in pts:
                if not any(seg_dist(p, a, b) <= length + t + 320 * mm + 1 for a, b, length in elems):
                    sys.exit("floor %d: line %s lies away from every element" % (f, (x1, y1, x2, y2, k)))
        arcs = sum(1 for *_, k in lines if k >= 1005 and k != 7285)
        print("floor %d: %d lines near their elements, %d arcs" % (f, len(lines), arcs))
    a, b = set(faces[1]), set(faces[2])
    only2, only3 = sorted(a - b), sorted(b - a)
    win = [v for v in groups[(0, 2)] if v[4] % 100 == 2][0]
    mid2 = win[0] + win[2]

    def mirrored(line):
        x1, y1, x2, y2, k = line
        p, q = (mid2 - x2, y2), (mid2 - x1, y1)
        if p > q:
            p, q = q, p
        return (p[0], p[1], q[0], q[1], k)

    if len(only2) != len(only3) or not only2:
        sys.exit("the shutter boxes differ in number: %d and %d" % (len(only2), len(only3)))
    for line in only2:
        m = mirrored(line)
        if not any(m[4] == o[4] and all(abs(m[i] - o[i]) <= 1 for i in range(4)) for o in only3):
            sys.exit("shutter line %s has no mirror image" % (line,))
    print("shutter boxes: %d lines mirror about the window's middle" % len(only2))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
