# Checks the three scene exports of a built house against the builder's own
# faces, worked out here from the written rules, and read back by outside
# readers: admesh for the STL file, ezdxf for the 3-D DXF file, assimp for
# the ".x" files.
#
#   check_house_files.py FOLDER MODULE [RRGGBB=N ...]
#
# FOLDER holds faces.txt (one face a line: vertex count, ARGB colour in hex,
# texture file name or "-", material power and specular, then per corner
# x,y,z,nx,ny,nz,u,v), house.stl, house.dxf, house_t.x and house_b.x, and the
# copied textures. RRGGBB=N gives the DXF colour number worked out by hand
# for each face colour of the house. Prints one line per file; exits 1 with
# the first difference.
import collections
import json
import math
import os
import re
import struct
import subprocess
import sys

import ezdxf

folder, module = sys.argv[1], int(sys.argv[2])
numbers = {int(k, 16): int(v) for k, v in (a.split('=') for a in sys.argv[3:])}


def fail(text):
    print('FAIL', text)
    sys.exit(1)


def single(x):
    return struct.unpack('f', struct.pack('f', x))[0]


Face = collections.namedtuple('Face', 'count colour texture material corners')
faces = []
for line in open(os.path.join(folder, 'faces.txt'), encoding='utf-8').read().split('\n'):
    if not line:
        continue
    p = line.split(' ')
    count = int(p[0])
    corners = [tuple(float(v) for v in c.split(',')) for c in p[4:4 + count]]
    faces.append(Face(count, int(p[1], 16), p[2], tuple(float(v) for v in p[3].split(',')), corners))

# ---- STL: "solid 3dstldata", per face (p0, p2, p1) and (p2, p0, p3) (a face
# of more corners: (p0, pk+1, pk) for each k), file
# units = scene x module / 480 in double, x, z, y; "endsolid".


def stl_number(v):
    if v == 0:
        return ' 0 '
    t = '%.15G' % v
    if 'E' in t:
        mantissa, exponent = t.split('E')
        e = int(exponent)
        if -15 <= e < 0:
            t = ('%.*f' % (14 - e, v)).rstrip('0').rstrip('.')
        else:
            if '.' in mantissa:
                mantissa = mantissa.rstrip('0').rstrip('.')
            t = mantissa + 'E' + ('-' if e < 0 else '+') + '%02d' % abs(e)
    elif '.' in t:
        t = t.rstrip('0').rstrip('.')
    return ('' if v < 0 else ' ') + t + ' '


stl = ['solid 3dstldata']
facets = 0
low, high = [math.inf] * 3, [-math.inf] * 3


def triangle(p1, p2, p3):
    global facets
    a = [p2[i] - p1[i] for i in range(3)]
    b = [p3[i] - p1[i] for i in range(3)]
    n = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    length = math.sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2])
    if length == 0:
        return
    three = lambda q: stl_number(q[0]) + ' ' + stl_number(q[1]) + ' ' + stl_number(q[2])
    stl.append('facet normal ' + three([c / length for c in n]))
    stl.append('outer loop')
    for p in (p1, p2, p3):
        stl.append('vertex ' + three(p))
        for i in range(3):
            low[i], high[i] = min(low[i], p[i]), max(high[i], p[i])
    stl.extend(['endloop', 'endfacet'])
    facets += 1


for f in faces:
    if f.count < 3:
        continue
    p = [(single(c[0]) * module / 480, single(c[2]) * module / 480, single(c[1]) * module / 480) for c in f.corners]
    if f.count > 4:
        # More corners: the fan of the first, each triangle turned as a quad's.
        for k in range(1, f.count - 1):
            triangle(p[0], p[k + 1], p[k])
        continue
    if f.count == 3:
        p.append(p[2])
    triangle(p[0], p[2], p[1])
    triangle(p[2], p[0], p[3])
stl.append('endsolid')
have = open(os.path.join(folder, 'house.stl'), 'rb').read()
want = ('\r\n'.join(stl) + '\r\n').encode('ascii')
if have != want:
    for i, (a, b) in enumerate(zip(want.split(b'\r\n'), have.split(b'\r\n'))):
        if a != b:
            fail('house.stl line %d: %r, not %r' % (i + 1, b, a))
    fail('house.stl: %d lines, not %d' % (have.count(b'\r\n'), want.count(b'\r\n')))
out = subprocess.run(['admesh', os.path.join(folder, 'house.stl')], capture_output=True, text=True).stdout
m = re.search(r'Number of facets\s*:\s*(\d+)', out)
if not m or int(m.group(1)) != facets:
    fail('admesh reads %s facets, not %d' % (m.group(1) if m else 'no', facets))
for axis, i in zip('XYZ', range(3)):
    for word, value in (('Min', low[i]), ('Max', high[i])):
        r = re.search(word + r' ' + axis + r'\s*=\s*(-?[\d.]+)', out)
        if not r or abs(float(r.group(1)) - value) > 1e-3:
            fail('admesh %s %s %s, not %f' % (word, axis, r.group(1) if r else '?', value))
# Each facet's normal agrees with its corner order by the right-hand rule.
out = subprocess.run(['admesh', '-e', '-v', os.path.join(folder, 'house.stl')], capture_output=True, text=True).stdout
m = re.search(r'Normals fixed\s*:\s*(\d+)', out)
if not m or int(m.group(1)) != 0:
    fail('admesh fixes %s normals' % (m.group(1) if m else 'unknown'))
print('stl facets %d' % facets)

# ---- 3-D DXF: a 3DFACE on layer "2" for each face of 3 or 4 corners (a face
# of more corners: one for each triangle (p0, pk, pk+1) of its fan) whose
# corners are not all among those of a face written before; centimetres =
# scene x module / 96 as single, DXF y = scene z, DXF z = scene y.
written, entities, duplicates = [], [], 0
pieces = []
for f in faces:
    if f.count < 3:
        continue
    p = [tuple(single(v) for v in c[:3]) for c in f.corners]
    if f.count > 4:
        pieces += [(f, [p[0], p[k], p[k + 1], p[k + 1]]) for k in range(1, f.count - 1)]
        continue
    if f.count == 3:
        p.append(p[2])
    pieces.append((f, p))
for f, p in pieces:
    if any(all(c in w for c in p) for w in written):
        duplicates += 1
        continue
    written.append(p)
    rgb = f.colour & 0xFFFFFF
    if rgb not in numbers:
        fail('no colour number given for %06X' % rgb)
    entities.append((numbers[rgb], [tuple(single(v * module / 96) for v in (c[0], c[2], c[1])) for c in p]))
doc = ezdxf.readfile(os.path.join(folder, 'house.dxf'))
read = list(doc.modelspace())
if len(read) != len(entities):
    fail('ezdxf reads %d entities, not %d' % (len(read), len(entities)))
for i, (e, (number, corners)) in enumerate(zip(read, entities)):
    if e.dxftype() != '3DFACE' or e.dxf.layer != '2':
        fail('entity %d: %s on layer %s' % (i, e.dxftype(), e.dxf.layer))
    if e.dxf.get('color', 0) != number:
        fail('entity %d: colour %s, not %d' % (i, e.dxf.get('color'), number))
    for k, name in enumerate(('vtx0', 'vtx1', 'vtx2', 'vtx3')):
        got = tuple(e.dxf.get(name))
        if any(abs(a - b) > 1e-6 * max(1.0, abs(b)) for a, b in zip(got, corners[k])):
            fail('entity %d corner %d: %s, not %s' % (i, k, got, corners[k]))
lines = open(os.path.join(folder, 'house.dxf'), 'rb').read().split(b'\r\n')
if lines[:4] != [b'0', b'SECTION', b'2', b'ENTITIES'] or lines[-5:] != [b'0', b'ENDSEC', b'0', b'EOF', b'']:
    fail('house.dxf: section lines %r %r' % (lines[:4], lines[-5:]))
print('dxf faces %d duplicates %d colours %s' % (len(entities), duplicates,
                                                 sorted(collections.Counter(n for n, _ in entities).items())))

# ---- ".x", text and binary: every face of 3 or more corners with its corner
# positions, normals and texture coordinates, its colour, power, specular
# colour and texture file name, as assimp reads it (assimp turns the left-
# handed file right-handed: z negated, corner order reversed, v = 1 - v).


def r(x, places=3):
    return round(x + 0.0, places) + 0.0


def key(corners):
    k = min(range(len(corners)), key=lambda a: corners[a][:3])
    return tuple(corners[k:] + corners[:k])


want = []
for f in faces:
    if f.count < 3:
        continue
    c = f.colour
    material = (((c >> 16) & 255, (c >> 8) & 255, c & 255, c >> 24), f.material, f.texture)
    want.append((key([tuple(r(v) for v in corner) for corner in f.corners]), material))
for stem in ('house_t', 'house_b'):
    x = os.path.join(folder, stem + '.x')
    js = os.path.join(folder, stem + '.json')
    done = subprocess.run(['assimp', 'export', x, js, '-f', 'assjson'], capture_output=True, text=True)
    if done.returncode != 0:
        fail('assimp cannot read %s: %s' % (stem, done.stdout + done.stderr))
    j = json.load(open(js, encoding='utf-8'))
    materials = []
    for m in j['materials']:
        p = {q['key']: q['value'] for q in m['properties']}
        rgba = tuple(round(v * 255) for v in p['$clr.diffuse'])
        materials.append((rgba, (p.get('$mat.shininess', 0.0),) + tuple(p.get('$clr.specular', (0, 0, 0))),
                          p.get('$tex.file', '-'), tuple(p.get('$clr.emissive', (0, 0, 0)))))
    pool = collections.defaultdict(list)
    for m in j['meshes']:
        v, n, uv = m['vertices'], m['normals'], m['texturecoords'][0]
        for f in m['faces']:
            corners = [(r(v[3 * i]), r(v[3 * i + 1]), r(-v[3 * i + 2]), r(n[3 * i]), r(n[3 * i + 1]),
                        r(-n[3 * i + 2]), r(uv[2 * i]), r(1 - uv[2 * i + 1])) for i in reversed(f)]
            k = key(corners)
            pool[tuple(round(c) for c in k[0][:3])].append((k, materials[m['materialindex']]))
    for corners, (rgba, material, texture) in want:
        bucket = pool[tuple(round(c) for c in corners[0][:3])]
        hit = None
        for i, (k, (grgba, gmaterial, gtexture, emissive)) in enumerate(bucket):
            if (len(k) == len(corners) and gtexture == texture and grgba == rgba and emissive == (0, 0, 0)
                    and all(abs(a - b) <= 1e-4 for a, b in zip(gmaterial, material))
                    and all(abs(a - b) <= 2e-3 for p, q in zip(k, corners) for a, b in zip(p, q))):
                hit = i
                break
        if hit is None:
            fail('%s: no face %s with %s %s %s' % (stem, corners, rgba, material, texture))
        del bucket[hit]
    left = sum(len(b) for b in pool.values())
    if left:
        fail('%s: %d faces more than the builder holds' % (stem, left))
    names = {m[2] for m in materials} - {'-'}
    missing = [t for t in names if not os.path.isfile(os.path.join(folder, t))]
    if missing:
        fail('%s: textures not beside the file: %s' % (stem, missing))
    print('%s faces %d materials %d textures %d' % (stem, len(want), len(materials), len(names)))
