#!/usr/bin/python3
"""Reads the 3-D model's STL file with admesh and its ".x" file with assimp
and lists, for each segment, the triangles of each file that the segment
crosses, in the scene's coordinates.

  export_hits.py STL X MODULE SEGMENTS

SEGMENTS holds one segment a line: "id ax ay az bx by bz". The STL file's
units are the scene's times MODULE / 480 with y and z swapped; assimp reads
the ".x" file right-handed (z negated). Prints "triangles stl N",
"triangles x N", then "hit stl|x ID x1 y1 z1 x2 y2 z2 x3 y3 z3" per crossing;
"error TEXT" and exit 1 when a reader fails.
"""
import json
import os
import subprocess
import sys
import tempfile

# A segment against a triangle, as the 3D program's own export tests count it.
sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cg3d", "builders", "tests"))
from segment_hits import crosses  # noqa: E402


def fail(text):
    print('error', text)
    sys.exit(1)


def stl_triangles(path, k):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, 'ascii.stl')
        done = subprocess.run(['admesh', '-c', '--write-ascii-stl=' + out, path], capture_output=True, text=True)
        if done.returncode != 0 or not os.path.isfile(out):
            fail('admesh cannot read %s: %s' % (path, done.stdout + done.stderr))
        corners = []
        for line in open(out, encoding='ascii', errors='replace'):
            w = line.split()
            if w and w[0] == 'vertex':
                X, Y, Z = (float(v) for v in w[1:4])
                corners.append((X / k, Z / k, Y / k))
    return [corners[i:i + 3] for i in range(0, len(corners) - 2, 3)]


def x_triangles(path):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, 'x.json')
        done = subprocess.run(['assimp', 'export', path, out, '-f', 'assjson'], capture_output=True, text=True)
        if done.returncode != 0 or not os.path.isfile(out):
            fail('assimp cannot read %s: %s' % (path, done.stdout + done.stderr))
        j = json.load(open(out, encoding='utf-8'))
    tris = []
    for m in j['meshes']:
        v = m['vertices']
        p = [(v[3 * i], v[3 * i + 1], -v[3 * i + 2]) for i in range(len(v) // 3)]
        for f in m['faces']:
            for t in range(1, len(f) - 1):
                tris.append([p[f[0]], p[f[t]], p[f[t + 1]]])
    return tris

def main(stl, x, module, segments):
    k = module / 480.0
    sources = [('stl', stl_triangles(stl, k)), ('x', x_triangles(x))]
    segs = []
    for line in open(segments):
        w = line.split()
        if len(w) == 7:
            segs.append((w[0], tuple(float(v) for v in w[1:4]), tuple(float(v) for v in w[4:7])))
    for name, tris in sources:
        print('triangles', name, len(tris))
        for ident, a, b in segs:
            lo = [min(a[i], b[i]) for i in range(3)]
            hi = [max(a[i], b[i]) for i in range(3)]
            for tri in tris:
                if any(max(c[i] for c in tri) < lo[i] or min(c[i] for c in tri) > hi[i] for i in range(3)):
                    continue
                if crosses(a, b, tri):
                    print('hit', name, ident, ' '.join('%.5f' % c for p in tri for c in p))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4])
