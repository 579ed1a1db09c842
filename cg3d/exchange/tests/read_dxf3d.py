# Lists the 3DFACE entities of a DXF file as "layer colour corner corner ...".
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() != "3DFACE":
        continue
    corners = [e.dxf.get(n) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
    text = " ".join(",".join(repr(round(c, 4)) for c in v) for v in corners)
    print(e.dxf.layer, e.dxf.get("color", 256), text)
