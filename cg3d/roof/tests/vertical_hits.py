# Reads a built house's 3-D DXF with ezdxf and counts, for each query
# "x y z0 z1" (DXF units) given after the file, the 3DFACE entities that the
# upright segment from (x, y, z0) to (x, y, z1) passes through (a quadrilateral
# face taken as two triangles, its edges included). Prints the count a line
# per query.
import sys

import ezdxf


def crossing(tri, x, y):
    # The height of the triangle's plane over (x, y) when (x, y) lies inside
    # the triangle's plan (edges included), else None.
    (x1, y1, z1), (x2, y2, z2), (x3, y3, z3) = tri
    d = (y2 - y3) * (x1 - x3) + (x3 - x2) * (y1 - y3)
    if abs(d) < 1e-12:
        return None
    a = ((y2 - y3) * (x - x3) + (x3 - x2) * (y - y3)) / d
    b = ((y3 - y1) * (x - x3) + (x1 - x3) * (y - y3)) / d
    c = 1 - a - b
    eps = 1e-9
    if a < -eps or b < -eps or c < -eps:
        return None
    return a * z1 + b * z2 + c * z3


faces = []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() != "3DFACE":
        continue
    v = [tuple(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
    tris = [v[:3]]
    if v[3] != v[2]:
        tris.append((v[0], v[2], v[3]))
    faces.append(tris)
for q in sys.argv[2:]:
    x, y, z0, z1 = (float(w) for w in q.split())
    count = 0
    for tris in faces:
        for t in tris:
            z = crossing(t, x, y)
            if z is not None and min(z0, z1) <= z <= max(z0, z1):
                count += 1
                break
    print(count)
