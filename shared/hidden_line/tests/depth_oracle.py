#!/usr/bin/python3
"""Independent check of a hidden-line dump by depth sampling.

The dump holds the faces ("F p n h d z ... a b c d"), the edges before the
pass ("E ...") and the kept pieces after it ("K ..."): h across the screen,
d the depth (larger is farther), z down the screen. Points of kept pieces
must have no face in front of them; points of input edges that no kept piece
covers must have one. Points within the margins of a face's outline, of the
face's plane or of a line's end are skipped: the pass decides those within
its tolerances, and a kept point counts as behind a face only when the face
lies in front of it by more than twice the tolerance plus the depth one
screen unit spans on the face's plane ((|a| + |c|) / |b|): the dump's points
and the face's corners are rounded to screen units, and on a face seen
almost edge-on that rounding alone moves its depth at a point by that much;
but a face an input edge lies on (both its ends and its
middle on the face's plane, its middle over the face) cannot hide that
edge, so it is not counted near a lost point of it: a tile line lost from
its own roof face, with no other face in front of it, is found. The planes are worked out here from all the vertices
(Newell), not read from the dump.

Usage: depth_oracle.py DUMP TOLERANCE
Prints: kept=<samples> kept_bad=<n> lost=<samples> lost_bad=<n>
"""
import math
import sys


def plane(verts):
    a = b = c = 0.0
    n = len(verts)
    for i in range(n):
        h1, d1, z1 = verts[i]
        h2, d2, z2 = verts[(i + 1) % n]
        a += (d1 - d2) * (z1 + z2)
        b += (z1 - z2) * (h1 + h2)
        c += (h1 - h2) * (d1 + d2)
    ch = sum(v[0] for v in verts) / n
    cd = sum(v[1] for v in verts) / n
    cz = sum(v[2] for v in verts) / n
    return a, b, c, a * ch + b * cd + c * cz


def seg_dist(px, pz, ax, az, bx, bz):
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L))
    return math.hypot(px - ax - t * dx, pz - az - t * dz)


def inside(px, pz, outline):
    n = len(outline)
    hit = False
    for i in range(n):
        ax, az = outline[i]
        bx, bz = outline[(i + 1) % n]
        if (ax > px) != (bx > px):
            zc = az + (px - ax) * (bz - az) / (bx - ax)
            if zc > pz:
                hit = not hit
    return hit


def main():
    path, tol = sys.argv[1], float(sys.argv[2])
    faces, edges, kept = [], [], []
    for line in open(path):
        p = line.split()
        if not p:
            continue
        if p[0] == 'F':
            n = int(p[2])
            verts = [tuple(float(x) for x in p[3 + 3 * k:6 + 3 * k]) for k in range(n)]
            a, b, c, d = plane(verts)
            outline = [(v[0], v[2]) for v in verts]
            area = 0.5 * abs(sum(outline[i][0] * outline[(i + 1) % n][1] - outline[(i + 1) % n][0] * outline[i][1]
                                 for i in range(n)))
            if abs(b) < 1e-9 or area <= tol:
                continue  # seen edge-on: hides nothing
            faces.append((a, b, c, d, outline, (abs(a) + abs(c)) / abs(b)))
        elif p[0] in 'EK':
            (edges if p[0] == 'E' else kept).append(tuple(float(x) for x in p[1:7]))
    margin = 2 * tol + 3

    def depth_at(face, h, z):
        a, b, c, dd, outline, _ = face
        return (dd - a * h - c * z) / b

    def own_faces(e):
        """The faces the edge e lies on."""
        h1, d1, z1, h2, d2, z2 = e
        hm, dm, zm = (h1 + h2) / 2, (d1 + d2) / 2, (z1 + z2) / 2
        own = set()
        for i, face in enumerate(faces):
            if all(abs(depth_at(face, h, z) - d) <= tol for h, d, z in ((h1, d1, z1), (h2, d2, z2), (hm, dm, zm))):
                outline = face[4]
                n = len(outline)
                if inside(hm, zm, outline) or any(
                        seg_dist(hm, zm, *outline[j], *outline[(j + 1) % n]) <= margin for j in range(n)):
                    own.add(i)
        return own

    def front(h, d, z, slack, planeMargin, skip=(), rounding=0.0):
        """'front' when a face lies in front of the point by more than slack
        (and rounding times the depth a screen unit spans on the face) away
        from its outline; else 'near' when a face might hide it within the
        tolerances: in front of it at its outline, or within planeMargin of
        its depth over it; else None."""
        near = False
        for i, (a, b, c, dd, outline, unit) in enumerate(faces):
            if i in skip:
                continue
            n = len(outline)
            df = (dd - a * h - c * z) / b
            if df >= d + planeMargin:
                continue  # the face lies behind the point
            if any(seg_dist(h, z, *outline[i], *outline[(i + 1) % n]) <= margin for i in range(n)):
                near = True
                continue
            if not inside(h, z, outline):
                continue
            if df < d - slack - rounding * unit:
                return 'front'
            near = True
        return 'near' if near else None

    kept_n = kept_bad = lost_n = lost_bad = 0
    for h1, d1, z1, h2, d2, z2 in kept:
        for k in range(1, 10):
            t = k / 10
            h, d, z = h1 + t * (h2 - h1), d1 + t * (d2 - d1), z1 + t * (z2 - z1)
            r = front(h, d, z, 2 * tol, -tol, rounding=1.0)
            kept_n += 1
            if r == 'front':
                kept_bad += 1
    for h1, d1, z1, h2, d2, z2 in edges:
        if abs(h1 - h2) <= 10 and abs(d1 - d2) <= 10 and abs(z1 - z2) <= 10:
            continue
        length = math.hypot(h2 - h1, z2 - z1)
        own = None
        for k in range(1, 10):
            t = k / 10
            h, d, z = h1 + t * (h2 - h1), d1 + t * (d2 - d1), z1 + t * (z2 - z1)
            if min(t, 1 - t) * length <= margin:
                continue
            if any(seg_dist(h, z, q[0], q[2], q[3], q[5]) <= tol + 2 for q in kept):
                continue
            if own is None:
                own = own_faces((h1, d1, z1, h2, d2, z2))
            r = front(h, d, z, tol, 2 * tol, own)
            if r == 'near':
                continue
            lost_n += 1
            if r is None:
                lost_bad += 1
    print(f"kept={kept_n} kept_bad={kept_bad} lost={lost_n} lost_bad={lost_bad}")


if __name__ == '__main__':
    main()
