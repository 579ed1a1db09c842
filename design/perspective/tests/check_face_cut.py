#!/usr/bin/python3
"""Cuts a box out of a decoded line drawing by hand and compares the result.

Usage: check_face_cut.py BEFORE AFTER AX AY BX BY
BEFORE and AFTER are listings of decode_lines.py (the drawing before the cut,
every entry live and in list order, and after it); the box runs from (AX, AY)
to (BX, BY), smallest corner first, in tenths. Every entry is visited in
order, pieces appended during the pass too: a point (colour 2) inside the box
goes; an entry inside the box (10 tenths of slack across) goes; one wholly
beside it stays; else its crossings with the box's border (in the order
left border, top, right border, bottom for a sloped entry; top and bottom for
an upright one; right and left for a level one, each inside both the entry's
and the box's extent, the same point once, rounded to whole tenths, halves to
even) cut it: one crossing moves the end inside the box to it; two move the
end to the first (by x, then y) and append the rest beyond the second, unless
the start lay at the first, which then moves to the second. An entry of at
most 14 tenths each way is shortened only. Prints what differs and exits 1.
"""
import sys
from decimal import Decimal, ROUND_HALF_EVEN


def rnd(v):
    return int(Decimal(repr(float(v))).quantize(Decimal("1"), rounding=ROUND_HALF_EVEN))


def read(path):
    out = []
    for line in open(path, encoding="ascii").read().split("\n")[1:]:
        v = line.split()
        if len(v) == 5:
            out.append([int(x) for x in v])
    return out


before, after = read(sys.argv[1]), read(sys.argv[2])
ax, ay, bx, by = (int(v) for v in sys.argv[3:7])
lst = [list(e) for e in before]
i = 0
while i < len(lst):
    e = lst[i]
    i += 1
    x1, y1, x2, y2, colour = e
    if colour == 0:
        continue
    if colour == 2:
        if ax <= x1 <= bx and ay <= y1 <= by:
            e[4] = 0
        continue
    ymin, ymax = min(y1, y2), max(y1, y2)
    if ax - 10 <= x1 and x2 <= bx + 10 and ay <= ymin and ymax <= by:
        e[4] = 0
        continue
    if x1 > bx or x2 < ax or ymax < ay or ymin > by:
        continue
    if x1 == x2:
        cands = [(x1, ay, True), (x1, by, True)]
    elif y1 == y2:
        cands = [(bx, y1, True), (ax, y1, True)]
    else:
        m = (y2 - y1) / (x2 - x1)
        b = y1 - m * x1
        c = x1 - y1 / m
        cands = [(ax, m * ax + b, True), (ay / m + c, ay, False), (bx, m * bx + b, True), (by / m + c, by, False)]
    pts = []
    for px, py, boxy in cands:
        if not (x1 <= px <= x2 and ymin <= py <= ymax and ax <= px <= bx):
            continue
        if boxy and not (ay <= py <= by):
            continue
        r = (rnd(px), rnd(py))
        if r not in pts:
            pts.append(r)
    if not pts:
        continue
    if len(pts) == 1:
        if ax <= x1 <= bx and ay <= y1 <= by:
            e[0], e[1] = pts[0]
        else:
            e[2], e[3] = pts[0]
        continue
    p1, p2 = sorted(pts[:2])
    if abs(x1 - p1[0]) < 10 and abs(y1 - p1[1]) < 10:
        e[0], e[1] = p2
        continue
    e[2], e[3] = p1
    if not (abs(x2 - x1) <= 14 and abs(y2 - y1) <= 14):
        lst.append([p2[0], p2[1], x2, y2, colour])

want = [e for e in lst if e[4] != 0]
bad = 0
if len(want) != len(after):
    print("%d lines, worked by hand %d" % (len(after), len(want)))
    bad += 1
for k, (g, w) in enumerate(zip(after, want)):
    if g != w:
        bad += 1
        if bad < 20:
            print("line %d: %s, worked by hand %s" % (k + 1, g, w))
if bad:
    sys.exit(1)
print("%d %d" % (len(before), len(want)))
