#!/usr/bin/python3
"""Checks a dumped exterior model on its own terms.

Input lines: "E x1 y1 z1 x2 y2 z2 code", "F x y z x y z ..." (one face),
"O x1 y1 x2 y2 f6 f7 f8" (an opening element of floor 1),
"B x1 y1 x2 y2" (a balcony room), "L level" (the floor-1 level) and
"M module".
Checks: no edge stored right to left; every opening edge (class 10) lies in
the vertical plane of an opening element and between its head (less the
shutter box) and its foot (plus the grille); every foundation top line has its
ground line at 6150; every face is plane within 1 unit. Prints what fails and
exits 1, else prints a summary and exits 0.
"""
import math
import sys

edges, faces, openings, balconies = [], [], [], []
level, module = 0.0, 1820
for line in open(sys.argv[1], encoding="ascii"):
    p = line.split()
    if not p:
        continue
    if p[0] == "E":
        edges.append([int(v) for v in p[1:8]])
    elif p[0] == "F":
        v = [int(x) for x in p[1:]]
        faces.append([v[i:i + 3] for i in range(0, len(v), 3)])
    elif p[0] == "O":
        openings.append([int(v) for v in p[1:8]])
    elif p[0] == "B":
        balconies.append([int(v) for v in p[1:5]])
    elif p[0] == "L":
        level = float(p[1])
    elif p[0] == "M":
        module = int(p[1])

bad = []
for e in edges:
    x1, y1, z1, x2, y2, z2, code = e
    if x1 > x2 or (x1 == x2 and y1 > y2):
        bad.append("right to left: %s" % e)


def dist_to_line(px, py, o):
    ax, ay, bx, by = o[0:4]
    dx, dy = bx - ax, by - ay
    n = math.hypot(dx, dy)
    return abs((px - ax) * dy - (py - ay) * dx) / n


checked = 0
for e in edges:
    if e[6] % 1000 != 10:
        continue
    ok = False
    for o in openings:
        k = 960.0 / module
        top = level - (abs(o[6] % 10000) + 120) * k
        foot = top + abs(o[5]) * k
        if dist_to_line(e[0], e[1], o) > 1 or dist_to_line(e[3], e[4], o) > 1:
            continue
        if all(top - 161 <= z <= foot + 41 for z in (e[2], e[5])):
            ok = True
            break
    checked += 1
    if not ok:
        bad.append("opening edge off its wall plane or band: %s" % e)


def on_balcony(e):
    for b in balconies:
        xs, ys = sorted((b[0], b[2])), sorted((b[1], b[3]))
        for (x, y) in ((e[0], e[1]), (e[3], e[4])):
            if not (xs[0] <= x <= xs[1] and ys[0] <= y <= ys[1]):
                break
        else:
            return True
    return False


tops = [e for e in edges if e[6] == 100 and e[2] == e[5] == round(level) and not on_balcony(e)]
ground = {(e[0], e[1], e[3], e[4]) for e in edges if e[6] == 100 and e[2] == e[5] == 6150}
for e in tops:
    if (e[0], e[1], e[3], e[4]) not in ground:
        bad.append("foundation top line without its ground line: %s" % e)
if not tops:
    bad.append("no foundation lines")

for f in faces:
    nx = ny = nz = 0.0
    for i, a in enumerate(f):
        b = f[(i + 1) % len(f)]
        nx += (a[1] - b[1]) * (a[2] + b[2])
        ny += (a[2] - b[2]) * (a[0] + b[0])
        nz += (a[0] - b[0]) * (a[1] + b[1])
    n = math.sqrt(nx * nx + ny * ny + nz * nz)
    if n == 0:
        continue  # a face without area
    cx = sum(v[0] for v in f) / len(f)
    cy = sum(v[1] for v in f) / len(f)
    cz = sum(v[2] for v in f) / len(f)
    worst = max(abs((v[0] - cx) * nx + (v[1] - cy) * ny + (v[2] - cz) * nz) / n for v in f)
    if worst > 1:
        bad.append("face not plane (%.2f): %s" % (worst, f))

for b in bad:
    print(b)
print("edges %d opening edges %d foundation lines %d faces %d" % (len(edges), checked, len(tops), len(faces)))
sys.exit(1 if bad else 0)
