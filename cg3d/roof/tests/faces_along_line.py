# Reads a 3-D DXF export of a roof back and counts what lies along one roof
# line, as a user looks at it: the upright faces standing on the line (an
# edge band or a fascia) and the faces of a cap over it (all corners within
# 60 plan units of the line, between 100 and 300 mm above it).
# Arguments: the DXF file, the plan centre in scene units (x, z), the
# module, the line's plan ends x1 y1 x2 y2 (plan units) and its height (mm).
# Prints "band N" and "cap N".
import math
import sys

import ezdxf

path, cx, cz, module = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
x1, y1, x2, y2, h = (float(v) for v in sys.argv[5:10])
k = module / 96.0


def plan(p):
    x, y, z = p
    return ((x / k + cx) * 100, -(y / k + cz) * 100, z * 10)


def off(p):
    dx, dy = x2 - x1, y2 - y1
    n = math.hypot(dx, dy)
    t = ((p[0] - x1) * dx + (p[1] - y1) * dy) / (n * n)
    return abs((p[0] - x1) * dy - (p[1] - y1) * dx) / n, t


band = cap = 0
for e in ezdxf.readfile(path).modelspace():
    if e.dxftype() != "3DFACE":
        continue
    pts = [plan(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
    o = [off(p) for p in pts]
    if not all(-0.01 <= t <= 1.01 for _, t in o):
        continue
    if all(d < 0.5 for d, _ in o) and max(p[2] for p in pts) - min(p[2] for p in pts) > 1:
        band += 1
    elif all(d <= 60 for d, _ in o) and all(h + 100 <= p[2] <= h + 300 for p in pts):
        cap += 1
print("band", band)
print("cap", cap)
