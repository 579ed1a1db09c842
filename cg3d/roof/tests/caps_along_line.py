# Reads a 3-D DXF export of a roof back and finds, as a user looks along a
# sloping or level roof line, which stretches of it carry a cap: the faces
# whose corners all lie within 60 plan units of the line in plan and
# between 80 and 300 mm above it.
# Arguments: the DXF file, the plan centre in scene units (x, z), the
# module, the line's ends x1 y1 z1 x2 y2 z2 (plan units, mm), and at will
# the height window over the line other than 80 .. 300 mm (an eave's band:
# from the line up).
# Prints "capped T0 T1" for each stretch (parts of the line, 0 .. 1, joined
# where they touch), in order.
import math
import sys

import ezdxf

path, cx, cz, module = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
x1, y1, z1, x2, y2, z2 = (float(v) for v in sys.argv[5:11])
low, high = (float(sys.argv[11]), float(sys.argv[12])) if len(sys.argv) >= 13 else (80.0, 300.0)
k = module / 96.0


def plan(p):
    x, y, z = p
    return ((x / k + cx) * 100, -(y / k + cz) * 100, z * 10)


dx, dy = x2 - x1, y2 - y1
n = math.hypot(dx, dy)
spans = []
for e in ezdxf.readfile(path).modelspace():
    if e.dxftype() != "3DFACE":
        continue
    pts = [plan(e.dxf.get(v)) for v in ("vtx0", "vtx1", "vtx2", "vtx3")]
    ts = []
    ok = True
    for x, y, z in pts:
        t = ((x - x1) * dx + (y - y1) * dy) / (n * n)
        off = abs((x - x1) * dy - (y - y1) * dx) / n
        h = z1 + max(0.0, min(1.0, t)) * (z2 - z1)
        if off > 60 or t < -0.05 or t > 1.05 or not (h + low <= z <= h + high):
            ok = False
            break
        ts.append(t)
    if ok:
        spans.append((max(0.0, min(ts)), min(1.0, max(ts))))
spans.sort()
joined = []
for a, b in spans:
    if joined and a <= joined[-1][1] + 1e-6:
        joined[-1][1] = max(joined[-1][1], b)
    else:
        joined.append([a, b])
for a, b in joined:
    print("capped %.4f %.4f" % (a, b))
