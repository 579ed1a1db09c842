#!/usr/bin/python3
"""Projects a dumped exterior model by hand and compares the program's result.

Usage: check_projection.py DUMP
Input lines: "V angle zoom height distance cx cy extent" (the sliders and the
model's centre and larger extent), "E x1 y1 z1 x2 y2 z2 code" (model edges in
order), "P x1 d1 z1 x2 d2 z2 code" (the projected edge list in order) and
"L x1 y1 x2 y2 colour" (the lines handed over to editing in order).

The eye stands on the circle of radius distance x 100 + 15000 about the
centre at (angle + 90) degrees (pi taken as 3.14159); the plan is turned
until the eye lies in front of the centre; each end is turned, rounded, scaled
towards the eye by the ratio of the picture plane's depth to its own and
rounded again, halves to even, and the vertical offset that draws height 1000
at the centre at 1000 is added. Edges of the two sides turned away from the
eye are left out, and so are tile lines (code 15) that the tile check drops.
The hand-over keeps every edge longer than 4 in x or in z, at y = z + 4000,
left to right (top to bottom when upright), colour 1.
Prints what differs and exits 1, else prints the counts and exits 0.
"""
import math
import sys
from decimal import Decimal, ROUND_HALF_EVEN


def rnd(v):
    r = int(Decimal(repr(v)).quantize(Decimal("1"), rounding=ROUND_HALF_EVEN))
    if not -32768 <= r <= 32767:
        raise OverflowError(v)
    return r


view, edges, proj, lines = None, [], [], []
for line in open(sys.argv[1], encoding="ascii"):
    p = line.split()
    if not p:
        continue
    if p[0] == "V":
        view = [int(v) for v in p[1:8]]
    elif p[0] in "EPL":
        {"E": edges, "P": proj, "L": lines}[p[0]].append([int(v) for v in p[1:]])
if view is None:
    print("no view line")
    sys.exit(1)

angle, zslider, height, distance, cx, cy, extent = view
pi = 3.14159
zoom = max(1.0, 0.6 * zslider)
ez = height * 100.0
a = (angle + 90) * pi / 180
radius = distance * 100 + 15000
ex, ey = cx + math.cos(a) * radius, cy + math.sin(a) * radius
theta = math.atan((ex - cx) / (ey - cy)) + (0 if cy - ey > 0 else pi)
s, c = math.sin(theta), math.cos(theta)
tx, ty = cx - (cx * c - cy * s), cy - (cx * s + cy * c)
exr, eyr = ex * c - ey * s + tx, ex * s + ey * c + ty
plane = eyr + ((((eyr - cy) * 2 * zoom) * 12.83) * 480) / extent / 100
t0 = (plane - eyr) / (cy - eyr)
offset = rnd(1000 - ((1000 - ez) * t0 + ez))
if 0 <= angle <= 90:
    back = (3, 4)
elif angle <= 180:
    back = (1, 4)
elif angle <= 270:
    back = (1, 2)
else:
    back = (2, 3)


def project(x, y, z):
    yr = rnd(x * s + y * c + ty)
    xr = rnd(x * c - y * s + tx)
    t = (plane - eyr) / (yr - eyr)
    return [rnd((xr - exr) * t + exr), rnd(abs(t) * yr + ty), rnd(((6150 - z) - ez) * t + ez) + offset]


def tile_kept(f):
    d1, z1, d2, z2 = f[1], f[2], f[4], f[5]
    if d1 == d2:
        return True
    if z1 + (z2 - z1) * eyr / (d2 - d1) > ez:
        return True
    if not (abs(z1 - z2) > 500 and abs(d1 - d2) > 500):
        return True
    return not ((z1 > z2 and d1 > d2) or (z2 > z1 and d2 > d1))


want = []
for e in edges:
    code = e[6]
    if code == 0 or code // 1000 in back:
        continue
    f = project(*e[0:3]) + project(*e[3:6]) + [code]
    if code == 15 and not tile_kept(f):
        continue
    want.append(f)

handed = []
for f in want:
    x1, z1, x2, z2 = f[0], f[2], f[3], f[5]
    if abs(x1 - x2) < 5 and abs(z1 - z2) < 5:
        continue
    l = [x1, z1 + 4000, x2, z2 + 4000, 1]
    if l[0] > l[2]:
        l = [l[2], l[3], l[0], l[1], 1]
    elif l[0] == l[2] and l[1] > l[3]:
        l[1], l[3] = l[3], l[1]
    handed.append(l)

bad = 0
for name, got, exp in (("projected", proj, want), ("handed over", lines, handed)):
    if len(got) != len(exp):
        print("%s: %d edges, worked by hand %d" % (name, len(got), len(exp)))
        bad += 1
    for i, (g, w) in enumerate(zip(got, exp)):
        if g != w:
            bad += 1
            if bad < 20:
                print("%s %d: %s, worked by hand %s" % (name, i + 1, g, w))
if bad:
    sys.exit(1)
print("%d %d" % (len(want), len(handed)))
