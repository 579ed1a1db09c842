# Reads a 3-D DXF of a built house with ezdxf and answers box queries: for
# each box "x0 x1 y0 y1 z0 z1" (DXF units) given as an argument, the 3DFACE
# entities whose corners' centre lies inside it, as
# "count zmin zmax ymin ymax xmin xmax" (or "0" when none).
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
faces = []
for e in doc.modelspace():
    if e.dxftype() != "3DFACE":
        continue
    faces.append([e.dxf.get(n) for n in ("vtx0", "vtx1", "vtx2", "vtx3")])
print("faces", len(faces))
for q in sys.argv[2:]:
    x0, x1, y0, y1, z0, z1 = (float(v) for v in q.split())
    def inside(f):
        c = [sum(p[i] for p in f) / 4 for i in range(3)]
        return x0 <= c[0] <= x1 and y0 <= c[1] <= y1 and z0 <= c[2] <= z1
    hit = [f for f in faces if inside(f)]
    if not hit:
        print("0")
        continue
    cs = [c for f in hit for c in f]
    print(len(hit), *(round(v, 3) for v in (min(c[2] for c in cs), max(c[2] for c in cs),
                                            min(c[1] for c in cs), max(c[1] for c in cs),
                                            min(c[0] for c in cs), max(c[0] for c in cs))))
