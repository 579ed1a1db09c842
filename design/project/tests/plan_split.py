#!/usr/bin/env python3
"""Works out by itself what a plan save with the wall-edit flag set makes of a
plan file, and compares it with the file that save wrote.

Usage: plan_split.py BEFORE.M1 AFTER.M1

BEFORE is the plan as it was read; its plan elements are put in order the way
the save does it: doubled columns removed (field 5 set to 0), then walls split
where another element meets them more than 20 units from their ends, the
pieces appended behind the floor's elements. The stored elements (field 5
modulo 100 above 0) of every floor, packed, must equal those of AFTER, and
AFTER's header must hold at least three floors. Prints the differences, or
"ok" with the number of walls split and columns removed.
"""
import struct
import sys

COLUMNS = (3, 9, 10)
POINTS = (3, 9, 10, 12, 13, 14, 15, 16, 17)


def read(path):
    data = open(path, "rb").read()
    recs = [struct.unpack("<128h", data[256 * r:256 * r + 256]) for r in range(len(data) // 256)]
    h = recs[0]
    floors = h[63]
    plan = {}
    first = 2
    for f in range(1, floors + 1):
        last = h[f - 1]
        elems = []
        for r in range(first, last + 1):
            for s in range(14):
                v = list(recs[r - 1][9 * s:9 * s + 9])
                if any(v):
                    elems.append(v)
        plan[f] = elems
        first = last + 1
    return floors, plan


def kind(v):
    k = abs(v[4]) % 100
    return k if v[4] >= 0 else -k


def dedup(t):
    removed = 0
    n = len(t)
    for i in range(n):
        if kind(t[i]) not in COLUMNS:
            continue
        xi, yi, ki = t[i][0], t[i][1], kind(t[i])
        for j in range(n):
            if j == i or kind(t[j]) not in COLUMNS:
                continue
            if ki in (9, 10) and (t[j][0], t[j][1]) == (xi, yi):
                t[j][4] = 0
                removed += 1
                continue
            if abs(t[j][0] - xi) < 30 and abs(t[j][1] - yi) < 30:
                if kind(t[j]) == ki:
                    t[j][4] = 0
                    removed += 1
                    continue
                t[i][4] = 0
                removed += 1
                break
    return removed


def box(x1, y1, x2, y2):
    return min(x1, x2), max(x1, x2), min(y1, y2), max(y1, y2)


def inside(p, b):
    return b[0] <= p[0] <= b[1] and b[2] <= p[1] <= b[3]


def split(t):
    splits = 0
    i = 0
    while i < len(t):
        a = t[i]
        if len(t) + 1 > 3000 or kind(a) != 1 or (a[4] // 100) % 10 == 3:
            i += 1
            continue
        j = 0
        while j < len(t):
            b = t[j]
            if j == i or b[4] == 0:
                j += 1
                continue
            ax1, ay1, ax2, ay2 = a[0], a[1], a[2], a[3]
            ab = box(ax1, ay1, ax2, ay2)
            isPoint = kind(b) in POINTS
            bb = box(b[0], b[1], b[0], b[1]) if isPoint else box(b[0], b[1], b[2], b[3])
            if ab[1] < bb[0] or bb[1] < ab[0] or ab[3] < bb[2] or bb[3] < ab[2]:
                j += 1
                continue
            p = None
            if isPoint:
                q = (float(b[0]), float(b[1]))
                if ax1 == ax2:
                    on = q[0] == ax1
                else:
                    on = q[1] == ay1 + (ay2 - ay1) / (ax2 - ax1) * (q[0] - ax1)
                if on and inside(q, ab):
                    p = q
            else:
                dax, day, dbx, dby = ax2 - ax1, ay2 - ay1, b[2] - b[0], b[3] - b[1]
                if dax * dby != day * dbx:
                    den = dax * dby - day * dbx
                    s = ((b[0] - ax1) * dby - (b[1] - ay1) * dbx) / den
                    q = (ax1 + s * dax, ay1 + s * day)
                    if inside(q, ab) and inside(q, bb):
                        p = q
            if p is not None:
                near = lambda x, y: abs(p[0] - x) < 20 and abs(p[1] - y) < 20
                if not near(ax1, ay1) and not near(ax2, ay2):
                    r = (round(p[0]), round(p[1]))
                    t.append([r[0], r[1]] + a[2:8] + [0])
                    a[2], a[3] = r
                    splits += 1
            j += 1
        i += 1
    return splits


def main():
    floors, before = read(sys.argv[1])
    after_floors, after = read(sys.argv[2])
    bad = []
    if after_floors != max(3, floors):
        bad.append("floors %d, worked out %d" % (after_floors, max(3, floors)))
    splits = removed = 0
    for f in range(1, after_floors + 1):
        t = [list(v) for v in before.get(f, [])]
        removed += dedup(t)
        splits += split(t)
        want = [v for v in t if kind(v) > 0]
        got = after.get(f, [])
        if want != got:
            bad.append("floor %d: %d elements worked out, %d written" % (f, len(want), len(got)))
            for k in range(max(len(want), len(got))):
                w = want[k] if k < len(want) else None
                g = got[k] if k < len(got) else None
                if w != g:
                    bad.append("  element %d: worked out %s, written %s" % (k + 1, w, g))
    for b in bad:
        print(b)
    if bad:
        sys.exit(1)
    print("ok %d %d" % (splits, removed))


if __name__ == "__main__":
    main()
