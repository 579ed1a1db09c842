# Reads a 3-D DXF export of a roof back and asks, as a user looking down on
# it would, whether a roof face lies over each of a list of plan points, and
# how much roof lies in a band of heights.
# Arguments: the DXF file, the plan centre in scene units (x, z), the module,
# the points file (one point a line: "x y" in plan units), the lowest and the
# highest height (mm) of the faces that count.
# Prints "open N" (the points with no face of the band over them, each also
# on stderr), "double N" (the points with faces of two roofs over them, more
# than a slab's thickness apart) and "area A" (the sloped area in square
# metres of the band's faces, each slab once: its top and underside halved).
import math
import sys

import ezdxf

path, cx, cz, module = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
points_file, low, high = sys.argv[5], float(sys.argv[6]), float(sys.argv[7])
k = module / 96.0  # centimetres per scene unit
s = module / 960.0 / 1000  # metres per plan unit


def plan(p):
    x, y, z = p
    return ((x / k + cx) * 100, -(y / k + cz) * 100, z * 10)  # plan units, mm


def height_over(tri, x, y):
    (ax, ay, az), (bx, by, bz), (qx, qy, qz) = tri
    d = (by - qy) * (ax - qx) + (qx - bx) * (ay - qy)
    if abs(d) < 1e-9:
        return None
    u = ((by - qy) * (x - qx) + (qx - bx) * (y - qy)) / d
    v = ((qy - ay) * (x - qx) + (ax - qx) * (y - qy)) / d
    w = 1 - u - v
    if min(u, v, w) < -1e-6:
        return None
    return u * az + v * bz + w * qz


tris = []
area = 0.0
for e in ezdxf.readfile(path).modelspace():
    if e.dxftype() != "3DFACE":
        continue
    pts = [plan(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
    if not all(low <= p[2] <= high for p in pts):
        continue
    for a, b, c in ((pts[0], pts[1], pts[2]), (pts[0], pts[2], pts[3])):
        u = [(b[0] - a[0]) * s, (b[1] - a[1]) * s, (b[2] - a[2]) / 1000]
        v = [(c[0] - a[0]) * s, (c[1] - a[1]) * s, (c[2] - a[2]) / 1000]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        if abs(n[2]) < 1e-9:
            continue  # upright: a band
        area += math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2) / 2
        tris.append((a, b, c))

open_points = double = 0
for line in open(points_file):
    v = [float(t) for t in line.split()]
    if len(v) < 2:
        continue
    hs = [h for h in (height_over(t, v[0], v[1]) for t in tris) if h is not None]
    if not hs:
        open_points += 1
        print("open", v[0], v[1], file=sys.stderr)
    elif max(hs) - min(hs) > 200:
        double += 1
print("open", open_points)
print("double", double)
print("area %.3f" % (area / 2))
