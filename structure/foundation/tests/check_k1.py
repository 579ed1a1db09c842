#!/usr/bin/python3
"""Independent check of a foundation drawing file (".K1") and "Work.TXT".

usage: check_k1.py K1 MODULE WORKTXT
Decodes the elements (25 five-value elements to a record after the header),
merges collinear strip and block footings itself, recomputes the footing
lengths, the counts and the slab area (shoelace over the chains of slab
edges), compares them with header words 10..17 and with the seven lines of
Work.TXT, and prints the totals; exits 1 on a mismatch.
"""
import csv
import math
import struct
import sys

path, module, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
data = open(path, 'rb').read()
records = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
header = records[0]
count = struct.unpack_from('<h', header, 0)[0]
totals = list(struct.unpack_from('<8h', header, 20))
elements = []
for rec in records[1:1 + count]:
    for e in range(25):
        v = struct.unpack_from('<5h', rec, 10 * e)
        if v[4] > 0:
            elements.append(v)


def merged(kind):
    """Footings of a kind merged along their common line (ends within 30 join)."""
    lines = {}
    for x1, y1, x2, y2, k in elements:
        if k != kind:
            continue
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        if ux < 0 or (ux == 0 and uy < 0):
            ux, uy = -ux, -uy
        offset = round(x1 * uy - y1 * ux, 3)
        key = (round(ux, 6), round(uy, 6), offset)
        a, b = sorted((x1 * ux + y1 * uy, x2 * ux + y2 * uy))
        lines.setdefault(key, []).append([a, b])
    out = []
    for spans in lines.values():
        spans.sort()
        cur = spans[0]
        for s in spans[1:]:
            if s[0] <= cur[1] + 30:
                cur[1] = max(cur[1], s[1])
            else:
                out.append(cur)
                cur = s
        out.append(cur)
    return [b - a for a, b in out]


def metres_tenths(kind):
    total = 0
    for length in merged(kind):
        total = round(total + round(length) / 10)
    return round(total / 48 * (module / 200))


def slab_area():
    edges = [((x1, y1), (x2, y2)) for x1, y1, x2, y2, k in elements if k == 8]
    used = [False] * len(edges)
    area = 0.0
    for i, (a, b) in enumerate(edges):
        if used[i]:
            continue
        used[i] = True
        chain, start, cur = [b, a], b, a
        closed = False
        while True:
            for j, (c, d) in enumerate(edges):
                if not used[j] and cur in (c, d):
                    used[j] = True
                    cur = c if d == cur else d
                    break
            else:
                break
            if cur == start:
                closed = True
                break
            chain.append(cur)
        # An open outline is followed both ways from its first edge.
        while not closed:
            for j, (c, d) in enumerate(edges):
                if not used[j] and chain[0] in (c, d):
                    used[j] = True
                    chain.insert(0, c if d == chain[0] else d)
                    break
            else:
                break
        if len(chain) < 3:
            continue
        s = sum(chain[q][0] * chain[(q + 1) % len(chain)][1] - chain[(q + 1) % len(chain)][0] * chain[q][1]
                for q in range(len(chain)))
        area += abs(s) / 2 * (module / 2000 / 480) ** 2
    return area


count_of = lambda *kinds: 10 * sum(1 for e in elements if e[4] in kinds)
expected = [metres_tenths(1), metres_tenths(2), count_of(3), count_of(4), count_of(5), count_of(6, 7),
            round(10 * slab_area()), 0]
print('totals', *totals)
ok = expected == totals
if not ok:
    print('expected', *expected)
rows = list(csv.reader(open(work, newline='', encoding='cp932')))
listed = [float(r[1]) for r in rows]
want = [expected[i] / 10 for i in (0, 1, 2, 4, 5, 6, 3)]
print('work', *[r[1] for r in rows])
if listed != want:
    ok = False
    print('work expected', *want)
sys.exit(0 if ok else 1)
