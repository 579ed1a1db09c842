# Reads a built house's 3-D DXF with ezdxf and its STL file with admesh and
# counts, for each segment "ax ay az bx by bz" (DXF units) given after the
# files, the faces of each file that the segment crosses. The STL file holds
# the DXF's coordinates over 5. Prints "dxf N stl M" a line per segment;
# exits 1 when a reader fails.
import os
import subprocess
import sys
import tempfile

import ezdxf


def dxf_triangles(path):
    tris = []
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() != "3DFACE":
            continue
        v = [tuple(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
        tris.append(v[:3])
        if v[3] != v[2]:
            tris.append([v[0], v[2], v[3]])
    return tris


def stl_triangles(path):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "ascii.stl")
        done = subprocess.run(["admesh", "--write-ascii-stl=" + out, path], capture_output=True, text=True)
        if done.returncode != 0 or not os.path.isfile(out):
            print("admesh cannot read", path, done.stdout + done.stderr)
            sys.exit(1)
        corners = []
        for line in open(out, encoding="ascii", errors="replace"):
            w = line.split()
            if w and w[0] == "vertex":
                corners.append(tuple(float(v) * 5 for v in w[1:4]))
    return [corners[i:i + 3] for i in range(0, len(corners) - 2, 3)]


def crosses(a, b, tri):
    sub = lambda p, q: (p[0] - q[0], p[1] - q[1], p[2] - q[2])
    cross = lambda p, q: (p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0])
    dot = lambda p, q: p[0] * q[0] + p[1] * q[1] + p[2] * q[2]
    d = sub(b, a)
    e1, e2 = sub(tri[1], tri[0]), sub(tri[2], tri[0])
    p = cross(d, e2)
    det = dot(e1, p)
    if abs(det) < 1e-12:
        return False
    s = sub(a, tri[0])
    u = dot(s, p) / det
    q = cross(s, e1)
    w = dot(d, q) / det
    t = dot(e2, q) / det
    return u >= 0 and w >= 0 and u + w <= 1 and 0 <= t <= 1


def main():
    dxf = dxf_triangles(sys.argv[1])
    stl = stl_triangles(sys.argv[2])
    if not dxf or not stl:
        print("no faces read")
        sys.exit(1)
    for q in sys.argv[3:]:
        v = [float(x) for x in q.split()]
        a, b = tuple(v[:3]), tuple(v[3:6])
        print("dxf", sum(crosses(a, b, t) for t in dxf), "stl", sum(crosses(a, b, t) for t in stl))


if __name__ == "__main__":
    main()
