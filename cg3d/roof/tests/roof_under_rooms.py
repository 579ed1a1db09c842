# Reads a 3-D DXF export of a roof back and judges it against the rooms of
# the storey above, as a user looks at it: how many 3DFACEs have a point
# strictly inside one of the rooms between two heights, and the sloped area
# of the roof's surfaces below a height (each slab counted once: its top and
# underside halved).
# Arguments: the DXF file, the plan centre in scene units (x, z), the module,
# the rooms file (one room a line: its corners "x y x y ..." in plan units),
# the lowest and highest height of the judged points (mm) and the highest
# height of the faces whose area is summed (mm), and optionally a height
# (mm) whose level faces (soffits) are summed apart, or "any" for the level
# faces at whatever height.
# Prints "inside N", "area A" and "level A" (square metres).
import math
import sys

import ezdxf

path, cx, cz, module = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
rooms_file, low, high, area_top = sys.argv[5], float(sys.argv[6]), float(sys.argv[7]), float(sys.argv[8])
level_arg = sys.argv[9] if len(sys.argv) > 9 else None
level_any = level_arg == "any"
level_mm = None if level_arg is None or level_any else float(level_arg)
level = 0.0
k = module / 96.0  # centimetres per scene unit
rooms = []
for line in open(rooms_file):
    v = [float(t) for t in line.split()]
    if len(v) >= 6:
        rooms.append([(v[i], v[i + 1]) for i in range(0, len(v), 2)])


def plan(p):
    x, y, z = p
    return ((x / k + cx) * 100, -(y / k + cz) * 100, z * 10)  # plan units, mm


def strictly_inside(room, x, y, margin=0.5):
    n = len(room)
    area2 = sum(room[i][0] * room[(i + 1) % n][1] - room[(i + 1) % n][0] * room[i][1] for i in range(n))
    s = 1 if area2 > 0 else -1
    for i in range(n):
        (ax, ay), (bx, by) = room[i], room[(i + 1) % n]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if s * cross / math.hypot(bx - ax, by - ay) <= margin:
            return False
    return True


doc = ezdxf.readfile(path)
inside = 0
area = 0.0
for e in doc.modelspace():
    if e.dxftype() != "3DFACE":
        continue
    pts = [plan(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
    tris = [(pts[0], pts[1], pts[2]), (pts[0], pts[2], pts[3])]
    hit = False
    for a, b, c in tris:
        steps = 12
        for i in range(steps + 1):
            for j in range(steps + 1 - i):
                u, v = i / steps, j / steps
                w = 1 - u - v
                x = u * a[0] + v * b[0] + w * c[0]
                y = u * a[1] + v * b[1] + w * c[1]
                z = u * a[2] + v * b[2] + w * c[2]
                if low <= z <= high and any(strictly_inside(r, x, y) for r in rooms):
                    hit = True
    if hit:
        inside += 1
        print("inside", [tuple(round(t) for t in p) for p in pts], file=sys.stderr)
    at = pts[0][2] if level_any else level_mm
    if at is not None and all(abs(p[2] - at) <= 1 for p in pts):
        s = module / 960.0 / 1000
        for a, b, c in tris:
            level += abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) * s * s / 2
        continue
    if max(p[2] for p in pts) <= area_top:
        for a, b, c in tris:
            # In metres: plan units to mm to m.
            s = module / 960.0 / 1000
            u = [(b[0] - a[0]) * s, (b[1] - a[1]) * s, (b[2] - a[2]) / 1000]
            v = [(c[0] - a[0]) * s, (c[1] - a[1]) * s, (c[2] - a[2]) / 1000]
            n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
            if abs(n[2]) < 1e-9:
                continue  # upright: a band or a soffit's side
            area += math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2) / 2
print("inside", inside)
print("area %.3f" % (area / 2))
print("level %.3f" % level)
