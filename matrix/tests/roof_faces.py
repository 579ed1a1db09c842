#!/usr/bin/python3
"""Reads a roof exported as 3-D DXF (3DFACE entities) and tells what a roofer
would measure on it, in plan units (960 to a module, y down the plan) and
millimetres over the ground:

  roof_faces.py ROOF.DXF MODULE CENTRE_X CENTRE_Z [QUERIES]
  roof_faces.py --boards SOFFITS.DXF   (prints "boards A", the level
                     faces' area in m²: the soffit boards built alone)

The roof's top: a slab's top and underside are the same plan polygon, one
over the other; the higher of such a pair is the top. Faces with no such
twin (ridge caps, soffits, the bands round the slabs) are not the top.

Prints
  area A             the top's sloped area, m²
  soffit A           level faces under the top with no twin (the soffits), m²
  crease K x1 y1 z1 x2 y2 z2   a line where two faces of the top meet at an
                     angle: K 3 level and convex (a ridge), 4 sloping and
                     convex (a hip), 5 concave (a valley)
  free S x1 y1 z1 x2 y2 z2 H   a stretch of the top's outline no other face
                     of the top meets: S "low" a level edge the face rises
                     from, "high" a level edge it falls from, "sloped"; H 1
                     where another face of the top lies over its middle or
                     stands higher beside it
  line K x1 y1 z1 x2 y2 z2   a ridge (K 3) or hip (K 4) whole: its creases
                     joined end to end where they run on along one line
                     (the faces split a hip where other lines meet it)
  gutter x1 y1 z1 x2 y2 z2   a stretch of a low free edge no other face of
                     the top lies over (40 mm either side): its eaves gutter
  cap K i t C        station t of crease i (its order in the list): C 1
                     when a sloping face that is not the top lies over the
                     line within 500 mm above it (its cap), else 0
  linecap K i t C    the same for station t of line i (its order among the
                     lines)
  query i t C        the same for station t of query line i

QUERIES is a file of lines "x1 y1 z1 x2 y2 z2" (plan units, mm): lines of
the roof plan asked about at a quarter, half and three quarters along.
"""
import math
import sys
from collections import defaultdict

import ezdxf


def boards(path):
    # The soffit boards alone (a build of the soffits with nothing else):
    # the level faces' area, m²; their upright sides left out.
    total = 0.0
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() != "3DFACE":
            continue
        ring = []
        for n in ("vtx0", "vtx1", "vtx2", "vtx3"):
            v = e.dxf.get(n)
            p = (v[0], v[1], v[2])
            if not ring or max(abs(p[k] - ring[-1][k]) for k in range(3)) > 1e-6:
                ring.append(p)
        if len(ring) > 1 and max(abs(ring[0][k] - ring[-1][k]) for k in range(3)) <= 1e-6:
            ring.pop()
        if len(ring) < 3:
            continue
        nx = ny = nz = 0.0
        for i in range(len(ring)):
            a, b = ring[i], ring[(i + 1) % len(ring)]
            nx += (a[1] - b[1]) * (a[2] + b[2])
            ny += (a[2] - b[2]) * (a[0] + b[0])
            nz += (a[0] - b[0]) * (a[1] + b[1])
        n = math.sqrt(nx * nx + ny * ny + nz * nz)
        if n > 1e-12 and abs(nz) / n > 0.999:
            total += n / 2
    return total


def main():
    if sys.argv[1] == "--boards":
        # the export's units are centimetres
        print("boards %.4f" % (boards(sys.argv[2]) / 1e4))
        return
    path, module, cx, cz = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    queries = []
    if len(sys.argv) > 5:
        with open(sys.argv[5]) as f:
            for line in f:
                w = line.split()
                if len(w) == 6:
                    queries.append([float(v) for v in w])
    mm = module / 960.0  # mm per plan unit

    def plan(v):
        # DXF cm -> (x mm, y mm, z mm) with x, y in the plan's frame (times mm)
        x = (v[0] * 96.0 / module + cx) * 100.0
        y = -(v[1] * 96.0 / module + cz) * 100.0
        return (x * mm, y * mm, v[2] * 10.0)

    faces = []
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        if e.dxftype() != "3DFACE":
            continue
        pts = [plan(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
        ring = []
        for p in pts:
            if not ring or max(abs(p[k] - ring[-1][k]) for k in range(3)) > 1e-3:
                ring.append(p)
        if len(ring) > 1 and max(abs(ring[0][k] - ring[-1][k]) for k in range(3)) <= 1e-3:
            ring.pop()
        if len(ring) < 3:
            continue
        # Newell normal
        nx = ny = nz = 0.0
        for i in range(len(ring)):
            a, b = ring[i], ring[(i + 1) % len(ring)]
            nx += (a[1] - b[1]) * (a[2] + b[2])
            ny += (a[2] - b[2]) * (a[0] + b[0])
            nz += (a[0] - b[0]) * (a[1] + b[1])
        n = math.sqrt(nx * nx + ny * ny + nz * nz)
        if n < 1e-6:
            continue
        area = n / 2
        if nz < 0:
            nx, ny, nz = -nx, -ny, -nz
        nx, ny, nz = nx / n, ny / n, nz / n
        faces.append({"ring": ring, "n": (nx, ny, nz), "area": area})

    def height(f, x, y):
        nx, ny, nz = f["n"]
        p = f["ring"][0]
        return p[2] - (nx * (x - p[0]) + ny * (y - p[1])) / nz

    def inside(ring, x, y):
        odd = False
        j = len(ring) - 1
        for i in range(len(ring)):
            a, b = ring[i], ring[j]
            if (a[1] > y) != (b[1] > y) and x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]):
                odd = not odd
            j = i
        return odd

    # Twins: the same plan corners, the same plane, one over the other.
    slanted = [f for f in faces if f["n"][2] > 0.02]
    bykey = defaultdict(list)
    for f in slanted:
        bykey[tuple(sorted((round(p[0]), round(p[1])) for p in f["ring"]))].append(f)
    top = []
    for group in bykey.values():
        for f in group:
            for g in group:
                if g is f:
                    continue
                if abs(f["n"][0] - g["n"][0]) > 1e-3 or abs(f["n"][1] - g["n"][1]) > 1e-3:
                    continue
                lift = height(f, *f["ring"][0][:2]) - height(g, *f["ring"][0][:2])
                if 20 < lift < 600:
                    f["top"] = True
                    g["under"] = True
    top = [f for f in slanted if f.get("top")]
    others = [f for f in faces if not f.get("top") and not f.get("under") and f["n"][2] > 0.02]
    print("area %.4f" % (sum(f["area"] for f in top) / 1e6))

    def topAt(x, y):
        best = None
        for f in top:
            if inside(f["ring"], x, y):
                z = height(f, x, y)
                best = z if best is None or z > best else best
        return best

    soffit = 0.0
    for f in others:
        if f["n"][2] < 0.999:
            continue
        c = [sum(p[k] for p in f["ring"]) / len(f["ring"]) for k in range(3)]
        z = topAt(c[0], c[1])
        if z is not None and z > c[2] + 1:
            soffit += f["area"]
    print("soffit %.4f" % (soffit / 1e6))

    # The edges of the top, grouped by their line in plan.
    edges = []
    for fi, f in enumerate(top):
        r = f["ring"]
        for i in range(len(r)):
            a, b = r[i], r[(i + 1) % len(r)]
            l = math.hypot(b[0] - a[0], b[1] - a[1])
            if l < 1:
                continue
            ux, uy = (b[0] - a[0]) / l, (b[1] - a[1]) / l
            # one way along each line: an upright line in plan drawn with
            # its ends a hair apart in x keeps the way its twin has
            if ux < -1e-3 or (abs(ux) <= 1e-3 and uy < 0):
                ux, uy = -ux, -uy
            ang = math.atan2(uy, ux)
            off = -uy * a[0] + ux * a[1]
            edges.append({"f": fi, "a": a, "b": b, "u": (ux, uy), "key": (round(ang / 0.004), round(off / 8))})
    buckets = defaultdict(list)
    for k, e in enumerate(edges):
        buckets[e["key"]].append(k)

    def along(e, p):
        return (p[0] - e["a"][0]) * e["u"][0] + (p[1] - e["a"][1]) * e["u"][1]

    def zon(e, s):
        # the edge's height at distance s along its plan direction from its start
        sa, sb = along(e, e["a"]), along(e, e["b"])
        if abs(sb - sa) < 1e-9:
            return e["a"][2]
        t = (s - sa) / (sb - sa)
        return e["a"][2] + t * (e["b"][2] - e["a"][2])

    def pt(e, s):
        return (e["a"][0] + e["u"][0] * s, e["a"][1] + e["u"][1] * s, zon(e, s))

    creases = []
    free = []
    for k, e in enumerate(edges):
        s0, s1 = sorted((along(e, e["a"]), along(e, e["b"])))
        covered = []
        ka, ko = e["key"]
        for da in (-1, 0, 1):
            for do in (-1, 0, 1):
                for j in buckets.get((ka + da, ko + do), ()):
                    if j == k or edges[j]["f"] == e["f"]:
                        continue
                    g = edges[j]
                    # on the same line in plan and in height
                    if abs(-e["u"][1] * (g["a"][0] - e["a"][0]) + e["u"][0] * (g["a"][1] - e["a"][1])) > 3:
                        continue
                    if abs(-e["u"][1] * (g["b"][0] - e["a"][0]) + e["u"][0] * (g["b"][1] - e["a"][1])) > 3:
                        continue
                    t0, t1 = sorted((along(e, g["a"]), along(e, g["b"])))
                    lo, hi = max(s0, t0), min(s1, t1)
                    if hi - lo < 1:
                        continue
                    mid = (lo + hi) / 2
                    # g's height at the same plan point
                    gp = pt(e, mid)
                    if abs(gp[2] - zon(g, along(g, gp))) > 5:
                        continue
                    covered.append((lo, hi))
                    if j < k:
                        continue
                    f, h = top[e["f"]], top[g["f"]]
                    if sum(f["n"][i] * h["n"][i] for i in range(3)) > math.cos(math.radians(1.5)):
                        continue
                    # convex when the other face, carried on past the line,
                    # stands over this one
                    c = [sum(p[i] for p in f["ring"]) / len(f["ring"]) for i in range(2)]
                    m = pt(e, mid)
                    px, py = -e["u"][1], e["u"][0]
                    if (c[0] - m[0]) * px + (c[1] - m[1]) * py < 0:
                        px, py = -px, -py
                    qx, qy = m[0] + px * 50, m[1] + py * 50
                    convex = height(h, qx, qy) > height(f, qx, qy)
                    a, b = pt(e, lo), pt(e, hi)
                    level = abs(b[2] - a[2]) <= 0.01 * (hi - lo)
                    kind = 5 if not convex else (3 if level else 4)
                    creases.append((kind, a, b))
        covered.sort()
        s = s0
        for lo, hi in covered + [(s1, s1)]:
            if lo - s > 1:
                a, b = pt(e, s), pt(e, min(lo, s1))
                if abs(b[2] - a[2]) <= 0.01 * math.hypot(b[0] - a[0], b[1] - a[1]):
                    f = top[e["f"]]
                    c = [sum(p[i] for p in f["ring"]) / len(f["ring"]) for i in range(2)]
                    side = "low" if height(f, c[0], c[1]) > a[2] + 1 else "high"
                else:
                    side = "sloped"
                free.append((side, a, b, e["f"]))
            s = max(s, hi)
            if s >= s1:
                break

    def out(p):
        return "%.1f %.1f %.1f" % (p[0] / mm, p[1] / mm, p[2])

    for kind, a, b in creases:
        print("crease %d %s %s" % (kind, out(a), out(b)))
    # The lowest level of each plane of the top.
    lowest = {}

    def planeKey(f):
        p = f["ring"][0]
        nx, ny, nz = f["n"]
        return (round(nx * 300), round(ny * 300), round((nx * p[0] + ny * p[1] + nz * p[2]) / 20))

    for f in top:
        k = planeKey(f)
        lowest[k] = min(lowest.get(k, 1e18), min(p[2] for p in f["ring"]))

    def eavesOf(f):
        return lowest[planeKey(f)]

    def stands(fi, x, y, z):
        # a face of the top other than face fi's own plane carried on
        # stands over (x, y), 20 to 1500 mm over z (a roof a storey or more
        # above is no cover: what lies under it stands in the open)
        t = topAt(x, y)
        return t is not None and max(z, height(top[fi], x, y)) + 20 < t < z + 1500

    for side, a, b, fi in free:
        # under another face of the top, or beside one standing higher (a
        # step down from a roof entered over it), 40 mm either side of its
        # middle; the edge's own face (and a face in its plane) rises from
        # a low edge by the pitch, which hides nothing
        m = [(a[i] + b[i]) / 2 for i in range(3)]
        l = math.hypot(b[0] - a[0], b[1] - a[1])
        nx, ny = -(b[1] - a[1]) / l, (b[0] - a[0]) / l
        hidden = 0
        for d in (0, 40, -40):
            if stands(fi, m[0] + nx * d, m[1] + ny * d, m[2]):
                hidden = 1
        print("free %s %s %s %d" % (side, out(a), out(b), hidden))
        if side != "low":
            continue
        # The stretches of a low edge at its plane's eaves (the lowest
        # level of the faces of the top in that plane: not a face cut off
        # higher up where another roof meets it) that no face of the top
        # covers (one over it 40 mm either side), judged every 100 mm or
        # so: where the eaves carry a gutter, beside a higher roof or not.
        if m[2] > eavesOf(top[fi]) + 20:
            continue
        n = max(1, int(math.ceil(l / 100)))

        def covered(t):
            q = [a[i] + t * (b[i] - a[i]) for i in range(3)]
            return all(stands(fi, q[0] + nx * d, q[1] + ny * d, q[2]) for d in (40, -40))

        flags = [covered((k + 0.5) / n) for k in range(n)]
        k = 0
        while k < n:
            j = k
            while j + 1 < n and flags[j + 1] == flags[k]:
                j += 1
            if not flags[k]:
                t0, t1 = k / n, (j + 1) / n
                p = [a[i] + t0 * (b[i] - a[i]) for i in range(3)]
                q = [a[i] + t1 * (b[i] - a[i]) for i in range(3)]
                print("gutter %s %s" % (out(p), out(q)))
            k = j + 1

    def capped(a, b, t):
        x, y, z = (a[i] + t * (b[i] - a[i]) for i in range(3))
        for f in others:
            if f["n"][2] < 0.999 and inside(f["ring"], x, y) and z + 10 < height(f, x, y) < z + 500:
                return 1
        return 0

    # The ridges and hips whole: a crease runs on into another of its kind
    # that starts where it ends, in its direction.
    def joins(p, q):
        return math.hypot(p[0] - q[0], p[1] - q[1]) <= 1 and abs(p[2] - q[2]) <= 1

    def direction(a, b):
        l = math.sqrt(sum((b[i] - a[i]) ** 2 for i in range(3)))
        return [(b[i] - a[i]) / l for i in range(3)]

    lines = [[kind, a, b] for kind, a, b in creases if kind != 5]
    merged = True
    while merged:
        merged = False
        for i in range(len(lines)):
            for j in range(len(lines)):
                if i == j or lines[i][0] != lines[j][0]:
                    continue
                ki, ai, bi = lines[i]
                kj, aj, bj = lines[j]
                # orient j to start where i ends
                if joins(bi, bj):
                    aj, bj = bj, aj
                if not joins(bi, aj):
                    continue
                u, v = direction(ai, bi), direction(aj, bj)
                if sum(u[k] * v[k] for k in range(3)) < math.cos(math.radians(0.5)):
                    continue
                lines[i] = [ki, ai, bj]
                del lines[j]
                merged = True
                break
            if merged:
                break
    for i, (kind, a, b) in enumerate(creases):
        if kind == 5 or math.hypot(b[0] - a[0], b[1] - a[1]) < 100:
            continue
        for t in (0.25, 0.5, 0.75):
            print("cap %d %d %.2f %d" % (kind, i, t, capped(a, b, t)))
    for i, (kind, a, b) in enumerate(lines):
        print("line %d %s %s" % (kind, out(a), out(b)))
        if math.hypot(b[0] - a[0], b[1] - a[1]) < 100:
            continue
        for t in (0.25, 0.5, 0.75):
            print("linecap %d %d %.2f %d" % (kind, i, t, capped(a, b, t)))
    for i, q in enumerate(queries):
        a = (q[0] * mm, q[1] * mm, q[2])
        b = (q[3] * mm, q[4] * mm, q[5])
        for t in (0.25, 0.5, 0.75):
            print("query %d %.2f %d" % (i, t, capped(a, b, t)))


main()
