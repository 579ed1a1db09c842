#!/usr/bin/python3
"""Checks the wall and column lines of an outlined ("白抜") floor plan.

Usage: band_oracle.py PLOTOUT.GL floor.txt tolerance arc-tolerance

floor.txt: first line "k xoff yoff x0 y0 h"; then lines "W x1 y1 x2 y2"
(walls, PlanCoord), "R xmin ymin xmax ymax" (square columns) and
"C cx cy r" (round columns). The expected outline is the boundary of the
union of the wall bands (each lengthened by h at both ends) and the columns,
mapped to plot units. Every plotted line and arc must lie within the
tolerance of that boundary, and the boundary must be covered by them. Arcs
get a tolerance of their own: the HP-GL arc starts at a point cut down to
whole units, which moves its radius by up to a unit.
Prints a short report; exit status 0 when both hold.
"""
import math
import re
import sys

from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union


def main():
    gl, floor, tol, arc_tol = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    lines = open(floor).read().split("\n")
    k, xoff, yoff, x0, y0, h = map(float, lines[0].split())

    def to_plot(x, y):
        return ((x - x0) / 10 * k + xoff, yoff - (y - y0) / 10 * k)

    shapes = []
    for ln in lines[1:]:
        p = ln.split()
        if not p:
            continue
        v = list(map(float, p[1:]))
        if p[0] == "W":
            x1, y1, x2, y2 = v
            L = math.hypot(x2 - x1, y2 - y1)
            ux, uy = (x2 - x1) / L, (y2 - y1) / L
            nx, ny = -uy * h, ux * h
            a = (x1 - ux * h, y1 - uy * h)
            b = (x2 + ux * h, y2 + uy * h)
            poly = [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]
            shapes.append(Polygon([to_plot(*q) for q in poly]))
        elif p[0] == "R":
            x1, y1, x2, y2 = v
            shapes.append(Polygon([to_plot(x1, y1), to_plot(x2, y1), to_plot(x2, y2), to_plot(x1, y2)]))
        elif p[0] == "C":
            cx, cy, r = v
            c = to_plot(cx, cy)
            shapes.append(Point(c).buffer(r / 10 * k, resolution=128))
    boundary = unary_union(shapes).boundary

    # The plotted strokes: PU/PD lines and AA arcs of the HP-GL file.
    strokes = []
    pen = (0.0, 0.0)
    for cmd in open(gl, encoding="latin-1").read().replace("\r\n", "\n").split("\n"):
        cmd = cmd.strip()
        m = re.match(r"^PU\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*;", cmd)
        if m:
            pen = (float(m.group(1)), float(m.group(2)))
            continue
        m = re.match(r"^PD\s*([-\d., ]*);$", cmd)
        if m and m.group(1).strip():
            nums = [float(t) for t in m.group(1).split(",")]
            pts = [pen] + [(nums[i], nums[i + 1]) for i in range(0, len(nums), 2)]
            for a, b in zip(pts, pts[1:]):
                if a != b:
                    strokes.append((LineString([a, b]), tol))
            pen = pts[-1]
            continue
        m = re.match(r"^PD;AA\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*;", cmd)
        if m:
            cx, cy, sweep = map(float, m.groups())
            r = math.hypot(pen[0] - cx, pen[1] - cy)
            a0 = math.atan2(pen[1] - cy, pen[0] - cx)
            n = max(8, int(abs(sweep)))
            pts = [(cx + r * math.cos(a0 + math.radians(sweep) * i / n), cy + r * math.sin(a0 + math.radians(sweep) * i / n))
                   for i in range(n + 1)]
            strokes.append((LineString(pts), arc_tol))
    if not strokes:
        print("no strokes")
        return 1
    lines = unary_union([s for s, t in strokes if t == tol])
    arcs = unary_union([s for s, t in strokes if t != tol]) if arc_tol != tol else None

    worst = 0.0
    bad = 0
    for s, t in strokes:
        far = max(boundary.distance(s.interpolate(i / 20, normalized=True)) for i in range(21))
        worst = max(worst, far)
        if far > t:
            bad += 1
    uncovered = 0
    total = 0
    for part in getattr(boundary, "geoms", [boundary]):
        n = max(2, int(part.length))
        for i in range(n):
            total += 1
            q = part.interpolate(i / n, normalized=True)
            if lines.distance(q) > tol and (arcs is None or arcs.is_empty or arcs.distance(q) > arc_tol):
                uncovered += 1
    print("strokes %d (%d off the boundary), farthest %.3f, boundary points %d, uncovered %d" %
          (len(strokes), bad, worst, total, uncovered))
    return 0 if bad == 0 and uncovered == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
