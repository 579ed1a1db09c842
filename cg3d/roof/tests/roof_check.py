# Checks the roof of a 3-D DXF export against the roof plan of a sample
# house: every corner of every 3DFACE lies on the roof surface given by the
# plan's eaves and ridge heights, or 0.8 scene units above it.
# Arguments: the DXF file, the roof ("gable" or "hip"), the plan centre in
# scene units (x, z), the module. Prints "faces N" and "off N".
import sys
import ezdxf

path, roof, cx, cz, module = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
k = module / 96.0  # centimetres per scene unit


def height_mm(stored_mm):
    # The stored height code and the height it reads back as.
    code = round(6150 - stored_mm * 960 / module)
    return round(module / 960 * (6150 - code))


eaves, ridge = height_mm(3000), height_mm(4820)


def surface(sx, sy):
    # Plan units: eaves lines at -480 and 3360 (and 4320, -480 in x for the hip).
    d = min(sy + 480, 3360 - sy)
    if roof == "hip":
        d = min(d, sx + 480, 4320 - sx)
    return eaves + (ridge - eaves) * d / 1920.0


doc = ezdxf.readfile(path)
faces = off = 0
for e in doc.modelspace():
    if e.dxftype() != "3DFACE":
        continue
    faces += 1
    for n in ("vtx0", "vtx1", "vtx2", "vtx3"):
        x, y, z = e.dxf.get(n)
        sx = round((x / k + cx) * 100)
        sy = round(-(y / k + cz) * 100)
        h = surface(sx, sy) / 10.0
        if abs(z - h) > 0.05 and abs(z - h - 0.8 * k) > 0.05:
            off += 1
            print("off", sx, sy, z, h, file=sys.stderr)
print("faces", faces)
print("off", off)
