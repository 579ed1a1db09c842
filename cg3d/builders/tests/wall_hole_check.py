# Reads a 3-D DXF of a built house with ezdxf and answers, for each query
# "axis value x0 x1 z0 z1" given as an argument (DXF units; axis "x" or "y"
# names the coordinate that is constant over a wall's face), two counts:
#  - the 3DFACE entities lying in that plane (every corner within 0.05 of
#    value) that cover some of the rectangle (x0, x1) along the wall by
#    (z0, z1) in height: the wall's skin over the rectangle;
#  - the 3DFACE entities whose corners' centre lies within `half` (the last
#    argument's value, "half H") of the plane, inside the rectangle: what
#    stands in the wall's thickness there.
# Prints "skin inside" a line per query.
import sys
import ezdxf

args = sys.argv[2:]
half = 0.0
if args and args[-1].startswith("half "):
    half = float(args[-1].split()[1])
    args = args[:-1]
doc = ezdxf.readfile(sys.argv[1])
faces = []
for e in doc.modelspace():
    if e.dxftype() != "3DFACE":
        continue
    faces.append([tuple(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")])
for q in args:
    axis, value, a0, a1, z0, z1 = q.split()
    value, a0, a1, z0, z1 = (float(v) for v in (value, a0, a1, z0, z1))
    across = 0 if axis == "x" else 1
    along = 1 - across
    skin = inside = 0
    for f in faces:
        lo_a, hi_a = min(p[along] for p in f), max(p[along] for p in f)
        lo_z, hi_z = min(p[2] for p in f), max(p[2] for p in f)
        if all(abs(p[across] - value) <= 0.05 for p in f):
            if hi_a > a0 + 1e-3 and lo_a < a1 - 1e-3 and hi_z > z0 + 1e-3 and lo_z < z1 - 1e-3:
                skin += 1
        c = [sum(p[i] for p in f) / 4 for i in range(3)]
        if abs(c[across] - value) <= half and a0 < c[along] < a1 and z0 < c[2] < z1:
            inside += 1
    print(skin, inside)
