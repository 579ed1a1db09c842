#!/usr/bin/python3
"""Reads a roof exported as 3-D DXF (3DFACE entities) and tells what a roofer
would measure on it, in plan units (960 to a module, y down the plan) and
millimetres over the ground:

  roof_faces.py ROOF.DXF MODULE CENTRE_X CENTRE_Z [QUERIES]
  roof_faces.py --boards SOFFITS.DXF   (prints "boards A", the level
                     faces' area in m²: the soffit boards built alone)

The roof's top: a slab's top and underside are the same plan polygon, one
over the other; the higher of such a pair is the top. Faces with no such
twin (ridge caps, soffits, the bands round the slabs) are not the top. The
top is read as it shows from above: where a roof of the same storey (eaves
less than 1500 mm apart) lies over a slab (a lower roof run on under a
higher one's eaves or verge to the wall), the slab is under the roof there,
not on it; under a roof of the storey above, it is roof.

Prints
  area A             the top's sloped area as it shows from above, m²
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


def face_ring(points, tol):
    """A 3DFACE's corners with repeats (within tol on every axis) left out."""
    ring = []
    for p in points:
        if not ring or max(abs(p[k] - ring[-1][k]) for k in range(3)) > tol:
            ring.append(p)
    if len(ring) > 1 and max(abs(ring[0][k] - ring[-1][k]) for k in range(3)) <= tol:
        ring.pop()
    return ring


def newell(ring):
    """The ring's Newell normal, its length twice the ring's area."""
    nx = ny = nz = 0.0
    for i in range(len(ring)):
        a, b = ring[i], ring[(i + 1) % len(ring)]
        nx += (a[1] - b[1]) * (a[2] + b[2])
        ny += (a[2] - b[2]) * (a[0] + b[0])
        nz += (a[0] - b[0]) * (a[1] + b[1])
    return nx, ny, nz


def boards(path):
    # The soffit boards alone (a build of the soffits with nothing else):
    # the level faces' area, m²; their upright sides left out.
    total = 0.0
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() != "3DFACE":
            continue
        ring = face_ring([tuple(e.dxf.get(n))[:3] for n in ("vtx0", "vtx1", "vtx2", "vtx3")], 1e-6)
        if len(ring) < 3:
            continue
        nx, ny, nz = newell(ring)
        n = math.sqrt(nx * nx + ny * ny + nz * nz)
        if n > 1e-12 and abs(nz) / n > 0.999:
            total += n / 2
    return total


# Roofs whose eaves lie less than this apart (mm) are roofs of one storey;
# a roof of the storey above stands a storey higher.
STOREY = 1500


def plane_key(f):
    p = f["ring"][0]
    nx, ny, nz = f["n"]
    return (round(nx * 300), round(ny * 300), round((nx * p[0] + ny * p[1] + nz * p[2]) / 20))


def mark_eaves(top):
    """Each top face's eaves: the lowest level of the faces of the top in its
    plane."""
    lowest = {}
    for f in top:
        k = plane_key(f)
        lowest[k] = min(lowest.get(k, 1e18), min(p[2] for p in f["ring"]))
    for f in top:
        f["eaves"] = lowest[plane_key(f)]


def one_storey(f, g):
    return abs(f["eaves"] - g["eaves"]) < STOREY


def rise(f, g):
    """g's plane less f's, as a x + b y + c (mm, x and y in mm)."""
    (fx, fy, fz), (gx, gy, gz) = f["n"], g["n"]
    p0, r0 = f["ring"][0], g["ring"][0]
    a = -gx / gz + fx / fz
    b = -gy / gz + fy / fz
    c = (r0[2] + (gx * r0[0] + gy * r0[1]) / gz) - (p0[2] + (fx * p0[0] + fy * p0[1]) / fz)
    return a, b, c


def visible_tops(top):
    """The tops as they show from above: each top face only where no other top
    of its storey lies over it (a lower roof running on under a higher one's
    eaves or verge is under the roof there, not on it; what lies under the
    storey above's eaves is roof, as the roof data counts it), in parts with
    the face's plane, each knowing the face it came from ("of"); a face
    wholly in view is kept as it is."""
    from shapely.geometry import Polygon
    from shapely.geometry.polygon import orient
    from shapely.ops import unary_union

    plans = []
    for f in top:
        q = Polygon([(p[0], p[1]) for p in f["ring"]])
        plans.append(q if q.is_valid else q.buffer(0))
    out = []
    for i, f in enumerate(top):
        f["of"] = i
        q = plans[i]
        over = []
        for j, g in enumerate(top):
            if j == i or not one_storey(f, g) or not q.intersects(plans[j]):
                continue
            common = q.intersection(plans[j])
            if common.area < 1:
                continue
            a, b, c = rise(f, g)
            x0, y0, x1, y1 = common.bounds
            corners = [(x0 - 1, y0 - 1), (x1 + 1, y0 - 1), (x1 + 1, y1 + 1), (x0 - 1, y1 + 1)]
            up = [a * x + b * y + c for x, y in corners]
            if max(abs(u) for u in up) < 20:
                # One plane: one roof, the earlier face's.
                if j < i:
                    over.append(common)
                continue
            # Higher by a slab's thickness somewhere over the common part:
            # the common part on g's side of the line where the two planes
            # meet, so that the two meet there.
            rim = [c for part in getattr(common, "geoms", [common]) if part.geom_type == "Polygon"
                   for c in part.exterior.coords]
            if max((a * x + b * y + c for x, y in rim), default=0) <= 20:
                continue
            if min(up) > 0:
                over.append(common)
                continue
            half = []
            for k in range(4):
                u, v = corners[k], corners[(k + 1) % 4]
                du, dv = up[k], up[(k + 1) % 4]
                if du > 0:
                    half.append(u)
                if (du > 0) != (dv > 0):
                    t = du / (du - dv)
                    half.append((u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1])))
            if len(half) >= 3:
                over.append(common.intersection(Polygon(half)))
        if not over:
            out.append(f)
            continue
        left = q.difference(unary_union(over))
        if left.area > q.area - 1:
            out.append(f)
            continue
        nx, ny, nz = f["n"]
        p = f["ring"][0]
        sign = 1.0 if Polygon([(v[0], v[1]) for v in f["ring"]]).exterior.is_ccw else -1.0
        for part in getattr(left, "geoms", [left]):
            if part.geom_type != "Polygon" or part.area < 100:
                continue
            part = orient(part, sign)
            ring = [(x, y, p[2] - (nx * (x - p[0]) + ny * (y - p[1])) / nz) for x, y in part.exterior.coords[:-1]]
            out.append({"ring": ring, "n": f["n"], "area": part.area / nz, "top": True, "eaves": f["eaves"], "of": i})
    return out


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
        ring = face_ring(pts, 1e-3)
        if len(ring) < 3:
            continue
        nx, ny, nz = newell(ring)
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
    whole = [f for f in slanted if f.get("top")]
    others = [f for f in faces if not f.get("top") and not f.get("under") and f["n"][2] > 0.02]
    mark_eaves(whole)
    top = visible_tops(whole)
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

    def outline(faces):
        # The lines where two of the faces meet (kind, a, b) and the
        # stretches of their outline no other face meets (side, a, b, face),
        # the edges grouped by their line in plan.
        edges = []
        for fi, f in enumerate(faces):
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
                        f, h = faces[e["f"]], faces[g["f"]]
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
                        f = faces[e["f"]]
                        c = [sum(p[i] for p in f["ring"]) / len(f["ring"]) for i in range(2)]
                        side = "low" if height(f, c[0], c[1]) > a[2] + 1 else "high"
                    else:
                        side = "sloped"
                    free.append((side, a, b, e["f"]))
                s = max(s, hi)
                if s >= s1:
                    break
        return creases, free

    creases, free = outline(top)

    def out(p):
        return "%.1f %.1f %.1f" % (p[0] / mm, p[1] / mm, p[2])

    for kind, a, b in creases:
        print("crease %d %s %s" % (kind, out(a), out(b)))

    def stands(f, x, y, z):
        # a face of the top other than face f's own plane carried on stands
        # over (x, y) by more than 20 mm: a roof of its storey, or another
        # within 1500 mm over z (a roof a storey or more above is no cover:
        # what lies under it stands in the open)
        least = max(z, height(f, x, y)) + 20
        for g in top:
            if inside(g["ring"], x, y):
                t = height(g, x, y)
                if least < t and (t < z + 1500 or one_storey(f, g)):
                    return True
        return False

    def on_outline(ring, x, y):
        for i in range(len(ring)):
            a, b = ring[i], ring[(i + 1) % len(ring)]
            dx, dy = b[0] - a[0], b[1] - a[1]
            l2 = dx * dx + dy * dy
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / l2)) if l2 > 0 else 0.0
            if math.hypot(a[0] + t * dx - x, a[1] + t * dy - y) < 2:
                return True
        return False

    def stretches(a, b, holds):
        # the parts of a-b where holds(point) does, judged every 50 mm or so
        n = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / 50)))
        flags = [holds([a[i] + (k + 0.5) / n * (b[i] - a[i]) for i in range(3)]) for k in range(n)]
        out = []
        k = 0
        while k < n:
            j = k
            while j + 1 < n and flags[j + 1] == flags[k]:
                j += 1
            if flags[k]:
                out.append(([a[i] + k / n * (b[i] - a[i]) for i in range(3)],
                            [a[i] + (j + 1) / n * (b[i] - a[i]) for i in range(3)]))
            k = j + 1
        return out

    # The free outline of the top as it shows: a face cut where a roof of
    # its storey lies over it has no outline along the cut (that roof's
    # own edge is the roof's there); then the outline of the faces under
    # such a roof, more than 20 mm under it, as lying under another face.
    shown = []
    for side, a, b, fi in free:
        f = top[fi]
        if f is whole[f["of"]]:
            shown.append((side, a, b, f, False))
            continue
        ring = whole[f["of"]]["ring"]
        for p, q in stretches(a, b, lambda r: on_outline(ring, r[0], r[1])):
            shown.append((side, p, q, f, False))
    if any(f is not whole[f["of"]] for f in top):
        for side, a, b, wi in outline(whole)[1]:
            f = whole[wi]

            def under(r):
                return any(g["of"] != wi and one_storey(f, g) and inside(g["ring"], r[0], r[1]) and
                           height(g, r[0], r[1]) > r[2] + 20 for g in top)

            for p, q in stretches(a, b, under):
                shown.append((side, p, q, f, True))

    for side, a, b, f, under in shown:
        # under another face of the top, or beside one standing higher (a
        # step down from a roof entered over it), 40 mm either side of its
        # middle; the edge's own face (and a face in its plane) rises from
        # a low edge by the pitch, which hides nothing
        m = [(a[i] + b[i]) / 2 for i in range(3)]
        l = math.hypot(b[0] - a[0], b[1] - a[1])
        if l < 1:
            continue
        nx, ny = -(b[1] - a[1]) / l, (b[0] - a[0]) / l
        hidden = 1 if under else 0
        for d in (0, 40, -40):
            if not hidden and stands(f, m[0] + nx * d, m[1] + ny * d, m[2]):
                hidden = 1
        print("free %s %s %s %d" % (side, out(a), out(b), hidden))
        if side != "low" or under:
            continue
        # The stretches of a low edge at its plane's eaves (the lowest
        # level of the faces of the top in that plane: not a face cut off
        # higher up where another roof meets it) that no face of the top
        # covers (one over it 40 mm either side), judged every 100 mm or
        # so: where the eaves carry a gutter, beside a higher roof or not.
        if m[2] > f["eaves"] + 20:
            continue
        n = max(1, int(math.ceil(l / 100)))

        def covered(t):
            q = [a[i] + t * (b[i] - a[i]) for i in range(3)]
            return all(stands(f, q[0] + nx * d, q[1] + ny * d, q[2]) for d in (40, -40))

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
