#!/usr/bin/env python3
"""Checks the columns, wall bands and openings of a saved plan detail of a
plan entered as a user enters it (walls drawn through their openings, plain
columns stored without a size).

Usage: check_plan_detail_new_user.py PLAN.M1 DETAIL.HS
Reads both files with struct (the readers of check_plan_detail.py); t is half
the wall thickness (thickness x 48 / module canvas units) in tenths and 45 mm
is 45 x 96 / module canvas units. Per floor:
- every plain column (kind 3, fields 3 and 4 zero) has its square record
  (kind 6, corners at the column point -+ t, rounded) and both diagonals;
- no wall face (a solid line t from the axis of an opening, from the end of
  a wall on the opening's line) runs on across an end of that opening, and no stud (a 45 mm block's diagonal
  across the whole band) stands between the posts of an opening;
- every opening whose ends no other opening shares has a post at each end:
  a line between t and t + 45 mm from the end, inside the opening (its own
  post) or outside it (the end post of the wall stretch beside it).
Prints per floor "floor F: C columns, O openings with posts, W walls";
exits 1 naming the first fault.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_plan_detail import detail, plan  # noqa: E402

OPENINGS = {2, 4, 5, 6, 7, 11}


def rnd(v):
    return int(round(v))  # halves do not occur at these values


def local(o, a, b):
    """(u along a->b, v across) of the point o, in tenths."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    px, py = o[0] - a[0], o[1] - a[1]
    return (px * dx + py * dy) / n, (px * dy - py * dx) / n, n


def main(plan_path, detail_path):
    floors, module, wall, groups = plan(plan_path)
    faces = detail(detail_path)
    t = wall * 48.0 / module * 10.0
    m45 = 45 * 96.0 / module * 10.0
    for f in range(1, floors + 1):
        elems = groups[(0, f)]
        lines = faces[f - 1]
        solid = [l for l in lines if l[4] == 1]
        cols = [e for e in elems if e[4] % 100 == 3]
        for x, y, s, c, *_ in cols:
            if s or c:
                continue
            box = (rnd(x - t), rnd(y - t), rnd(x + t), rnd(y + t), 6)
            d1 = (rnd(x - t), rnd(y - t), rnd(x + t), rnd(y + t), 1)
            d2 = (rnd(x - t), rnd(y + t), rnd(x + t), rnd(y - t), 1)
            for want in (box, d1, d2):
                if want not in lines:
                    sys.exit("floor %d: column (%d, %d) lacks %s" % (f, x, y, want))
        walls = [e for e in elems if e[4] % 100 == 1]
        posted = 0
        for e in elems:
            if e[4] % 100 not in OPENINGS or e[4] // 100 == 3:
                continue
            a, b = (e[0], e[1]), (e[2], e[3])
            _, _, n = local(b, a, b)
            # Where the walls on the opening's line end, along it.
            stops = []
            for w in walls:
                for p in ((w[0], w[1]), (w[2], w[3])):
                    u, v, _ = local(p, a, b)
                    if abs(v) <= 1:
                        stops.append(u)
            for x1, y1, x2, y2, _k in solid:
                u1, v1, _ = local((x1, y1), a, b)
                u2, v2, _ = local((x2, y2), a, b)
                # A wall face: along the band's edge, from a wall's end.
                if (abs(v1 - v2) <= 1 and abs(abs(v1) - t) <= 1
                        and any(abs(u - s) <= 1 for u in (u1, u2) for s in stops)):
                    lo, hi = min(u1, u2), max(u1, u2)
                    for end in (0, n):
                        if lo < end - 1 and hi > end + 1:
                            sys.exit("floor %d: line %s runs across an end of opening %s" % (f, (x1, y1, x2, y2), e[:5]))
                if (abs(abs(v1) - t) <= 1 and abs(abs(v2) - t) <= 1 and v1 * v2 < 0
                        and abs(abs(u1 - u2) - m45) <= 1.5
                        and t + m45 + 1 < min(u1, u2) and max(u1, u2) < n - t - m45 - 1):
                    sys.exit("floor %d: stud %s inside opening %s" % (f, (x1, y1, x2, y2), e[:5]))
            # An end that no other opening shares stops against the wall.
            shared = [p for p in (a, b) if any(
                o is not e and o[4] % 100 in OPENINGS and p in ((o[0], o[1]), (o[2], o[3])) for o in elems)]
            if shared:
                continue
            for p, q in ((a, b), (b, a)):
                # The diagonal of a 45 mm post between t and t + 45 mm from
                # the end: inside the opening (its own post) or outside it
                # (the end post of the wall stretch beside it).
                found = False
                for x1, y1, x2, y2, _k in solid:
                    us = sorted(local(o, p, q)[0] for o in ((x1, y1), (x2, y2)))
                    for side in (1, -1):
                        want = sorted((side * t, side * (t + m45)))
                        if abs(us[0] - want[0]) <= 1.5 and abs(us[1] - want[1]) <= 1.5:
                            found = True
                if not found:
                    sys.exit("floor %d: opening %s has no post at its end %s" % (f, e[:5], p))
            posted += 1
        print("floor %d: %d columns, %d openings with posts, %d walls" % (f, len(cols), posted, len(walls)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
