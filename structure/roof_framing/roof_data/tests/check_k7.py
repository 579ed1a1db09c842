#!/usr/bin/python3
"""Independent reader of a roof data file (".K7") against its roof plan (".M2").

usage: check_k7.py FILE.K7 FILE.M2 PLAN_AREA_M2 PITCH PERIMETER_CM [UPPER]

Decodes the header (record 1) and the element records (14 elements of nine
little-endian 16-bit Integers, bytes 0-251 of each 256-byte record) and checks:
- the header's record count against the file length;
- the roof area (0.1 m²) against the plan area x sqrt(1 + pitch²);
- the ground wall length (cm) against the perimeter;
- every purlin (kind 11) and rafter (kind 13) end against the plane of a
  roof face of the roof plan whose outline holds it in plan, and no face of
  its floor holding it lies more than 10 units higher there (no member under
  another roof);
- with UPPER ("F:x1,y1,x2,y2;..." boxes of the rooms of floor F, in plan
  units), that no element of floor F - 1 lies inside a box: no strut, and no
  point of a line more than 2 units inside.
Prints the counts of each kind and "OK", or the faults and exits 1.
"""
import math
import struct
import sys


def records(data):
    return [data[i:i + 256] for i in range(0, len(data) - 255, 256)]


def elements(rec):
    return [struct.unpack_from('<9h', rec, 18 * e) for e in range(14)]


k7 = open(sys.argv[1], 'rb').read()
m2 = open(sys.argv[2], 'rb').read()
plan_area, pitch, perimeter = float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
upper = []  # (floor below, x1, y1, x2, y2)
for box in (sys.argv[6].split(';') if len(sys.argv) > 6 and sys.argv[6] else []):
    f, corners = box.split(':')
    x1, y1, x2, y2 = (float(v) for v in corners.split(','))
    upper.append((int(f) - 1, min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2)))
faults = []

recs = records(k7)
header = elements(recs[0])
if header[0][0] != len(recs) - 1:
    faults.append('header counts %d records, file holds %d' % (header[0][0], len(recs) - 1))
roof_area = header[1][0] / 10.0
want = plan_area * math.sqrt(1 + pitch * pitch)
if abs(roof_area - want) > 0.051:
    faults.append('roof area %.1f, worked by hand %.3f' % (roof_area, want))
if abs(header[1][3] - perimeter) > 1:
    faults.append('ground wall length %d cm, perimeter %.1f' % (header[1][3], perimeter))

# Roof faces of the roof plan: lines of one face number joined into a polygon.
mrecs = records(m2)
last = struct.unpack_from('<h', mrecs[0], 2)[0]
lines = []
for rec in mrecs[1:max(2, last)]:
    for el in elements(rec):
        if el[6] > 0:
            lines.append(el)
faces = {}
for el in lines:
    faces.setdefault(el[6] // 100, []).append(el)
face_floor = [f[0][7] % 10 for f in faces.values()]


def polygon(face_lines):
    pts = [face_lines[0][3:6], face_lines[0][0:3]]
    rest = face_lines[1:]
    while rest:
        for i, el in enumerate(rest):
            if el[3:6] == pts[-1]:
                nxt = el[0:3]
            elif el[0:3] == pts[-1]:
                nxt = el[3:6]
            else:
                continue
            rest.pop(i)
            if nxt != pts[0]:
                pts.append(nxt)
            break
        else:
            break
    return pts


def plane(p):
    (x1, y1, z1), (x2, y2, z2), (x3, y3, z3) = p[0], p[1], p[2]
    ux, uy, uz = x2 - x1, y2 - y1, z2 - z1
    vx, vy, vz = x3 - x1, y3 - y1, z3 - z1
    a, b, c = uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx
    return a, b, c, a * x1 + b * y1 + c * z1


def inside(pts, x, y, tol=2, edges=True):
    # on an edge (unless edges is False: then not near one), or inside by the crossing count
    n = len(pts)
    for i in range(n):
        (ax, ay, _), (bx, by, _) = pts[i], pts[(i + 1) % n]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        length = math.hypot(bx - ax, by - ay)
        if length and abs(cross) / length <= tol and min(ax, bx) - tol <= x <= max(ax, bx) + tol \
                and min(ay, by) - tol <= y <= max(ay, by) + tol:
            return edges
    odd = False
    for i in range(n):
        (ax, ay, _), (bx, by, _) = pts[i], pts[(i + 1) % n]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            odd = not odd
    return odd


polys = [polygon(f) for f in faces.values()]
planes = [plane(p) for p in polys]
counts = {}
for rec in recs[1:]:
    for el in elements(rec):
        kind = el[6]
        if kind < 1:
            continue
        counts[kind] = counts.get(kind, 0) + 1
        for f, x1, y1, x2, y2 in upper:
            if el[7] % 10 != f:
                continue
            steps = 1 if kind == 14 else 50
            for i in range(steps + 1):
                t = i / steps
                x = el[0] + t * (el[3] - el[0]) if kind != 14 else el[0]
                y = el[1] + t * (el[4] - el[1]) if kind != 14 else el[1]
                if x1 + 2 < x < x2 - 2 and y1 + 2 < y < y2 - 2:
                    faults.append('kind %d (%d, %d)-(%d, %d) under the rooms of floor %d'
                                  % (kind, el[0], el[1], el[3], el[4], f + 1))
                    break
        if kind not in (11, 13):
            continue
        for x, y, z in (el[0:3], el[3:6]):
            ok = False
            for pts, (a, b, c, d), f in zip(polys, planes, face_floor):
                if c and inside(pts, x, y):
                    h = (d - a * x - b * y) / c
                    if abs(h - z) <= 1.0:
                        ok = True
                    elif f == el[7] % 10 and h < z - 10 and inside(pts, x, y, 2, False):
                        faults.append('kind %d end (%d, %d, %d) under a higher roof' % (kind, x, y, z))
            if not ok:
                faults.append('kind %d end (%d, %d, %d) on no face plane' % (kind, x, y, z))
print(' '.join('%d:%d' % kv for kv in sorted(counts.items())))
if faults:
    print('\n'.join(faults))
    sys.exit(1)
print('OK')
