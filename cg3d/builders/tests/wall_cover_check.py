# Reads a 3-D DXF of a built house with ezdxf and answers, for each query
# "axis value a0 a1 z0 z1" given as an argument (DXF units; axis "x" or "y"
# names the coordinate that is constant over the wall's face), whether the
# 3DFACE entities lying in that plane (every corner within 0.05 of value)
# cover the rectangle (a0, a1) along the wall by (z0, z1) in height: the
# rectangle is sampled on a grid of about 2 units, and each sample must lie
# inside some face (its corners projected on the plane).
# A query "line ax ay bx by a0 a1 z0 z1 [tol]" names a wall of any direction
# instead: the vertical plane through (ax, ay)-(bx, by), faces within `tol`
# of it (0.3 unless given), measured along it from (ax, ay).
# Prints "uncovered samples a z" a line per query: the count of samples no
# face covers, then the first of them (or "- -"), then the count of samples.
import math
import sys
import ezdxf

STEP = 2.0


def inside(poly, a, z):
    # Even-odd rule with the edges included (a sample on the common edge of
    # two faces counts as covered).
    n = len(poly)
    hit = False
    for i in range(n):
        (a1, z1), (a2, z2) = poly[i], poly[(i + 1) % n]
        # on the edge
        cross = (a2 - a1) * (z - z1) - (z2 - z1) * (a - a1)
        if abs(cross) <= 1e-6 * max(1.0, abs(a2 - a1) + abs(z2 - z1)) and \
                min(a1, a2) - 1e-6 <= a <= max(a1, a2) + 1e-6 and min(z1, z2) - 1e-6 <= z <= max(z1, z2) + 1e-6:
            return True
        if (z1 > z) != (z2 > z):
            at = a1 + (z - z1) * (a2 - a1) / (z2 - z1)
            if a < at:
                hit = not hit
    return hit


doc = ezdxf.readfile(sys.argv[1])
faces = []
for e in doc.modelspace():
    if e.dxftype() != "3DFACE":
        continue
    pts = [tuple(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
    if pts[3] == pts[2]:
        pts = pts[:3]
    faces.append(pts)
for q in sys.argv[2:]:
    words = q.split()
    if words[0] == "line":
        ax, ay, bx, by, a0, a1, z0, z1 = (float(v) for v in words[1:9])
        tol = float(words[9]) if len(words) > 9 else 0.3
        length = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / length, (by - ay) / length
        plane = []
        for f in faces:
            q2 = [((p[0] - ax) * ux + (p[1] - ay) * uy, (p[0] - ax) * uy - (p[1] - ay) * ux, p[2]) for p in f]
            if all(abs(v[1]) <= tol for v in q2):
                plane.append([(v[0], v[2]) for v in q2])
    else:
        axis, value, a0, a1, z0, z1 = words
        value, a0, a1, z0, z1 = (float(v) for v in (value, a0, a1, z0, z1))
        across = 0 if axis == "x" else 1
        along = 1 - across
        plane = [[(p[along], p[2]) for p in f] for f in faces if all(abs(p[across] - value) <= 0.05 for p in f)]
    na = max(1, int(round((a1 - a0) / STEP)))
    nz = max(1, int(round((z1 - z0) / STEP)))
    missing = 0
    first = None
    for i in range(na + 1):
        a = a0 + (a1 - a0) * i / na
        for j in range(nz + 1):
            z = z0 + (z1 - z0) * j / nz
            if not any(inside(p, a, z) for p in plane):
                missing += 1
                if first is None:
                    first = (a, z)
    print(missing, "%.1f %.1f" % first if first else "- -", (na + 1) * (nz + 1))
