# Reads back the STL, ".x" and 3-D DXF exports of one built house with the
# outside readers and counts what they hold of it:
#
#   check_polygon_faces.py FOLDER MODULE
#
# FOLDER holds faces.txt (as check_house_files.py reads it), house.stl,
# house_t.x and house.dxf. Prints one line:
#   stl N x N polygons P corners C dxf F
# with the facets admesh reads in the STL file, the triangles assimp makes of
# the ".x" file, the builder's faces of more than four corners and their
# corners, and the 3-D DXF faces ezdxf reads that lie on one of those faces
# (all four corners at its height and within its reach of its middle).
import math
import os
import re
import subprocess
import sys

import ezdxf

folder, module = sys.argv[1], int(sys.argv[2])
polygons = []
for line in open(os.path.join(folder, 'faces.txt'), encoding='utf-8'):
    p = line.split(' ')
    count = int(p[0])
    if count <= 4:
        continue
    corners = [tuple(float(v) for v in c.split(',')[:3]) for c in p[4:4 + count]]
    polygons.append(corners)

out = subprocess.run(['admesh', os.path.join(folder, 'house.stl')], capture_output=True, text=True).stdout
stl = int(re.search(r'Number of facets\s*:\s*(\d+)', out).group(1))
out = subprocess.run(['assimp', 'info', os.path.join(folder, 'house_t.x')], capture_output=True, text=True).stdout
x = int(re.search(r'^Faces:\s*(\d+)', out, re.M).group(1))

cm = module / 96.0
caps = []
for corners in polygons:
    h = corners[0][1] * cm
    mx = sum(c[0] for c in corners) / len(corners) * cm
    mz = sum(c[2] for c in corners) / len(corners) * cm
    reach = max(math.hypot(c[0] * cm - mx, c[2] * cm - mz) for c in corners)
    caps.append((h, mx, mz, reach))
on = 0
for e in ezdxf.readfile(os.path.join(folder, 'house.dxf')).modelspace():
    if e.dxftype() != '3DFACE':
        continue
    v = [tuple(e.dxf.get(n)) for n in ('vtx0', 'vtx1', 'vtx2', 'vtx3')]
    for h, mx, mz, reach in caps:
        if all(abs(c[2] - h) < 1e-3 and math.hypot(c[0] - mx, c[1] - mz) <= reach + 1e-3 for c in v):
            on += 1
            break
print('stl %d x %d polygons %d corners %d dxf %d' % (stl, x, len(polygons), sum(len(c) for c in polygons), on))
