#!/usr/bin/python3
"""Independent check of the outlined walls ("白抜") of a plan DXF, with shapely.

Arguments: the DXF file, a shapes file and a tolerance (drawing units).
The shapes file holds one shape a line, in drawing units:
  wall x1 y1 x2 y2 h    a wall axis and its half thickness
  rect x1 y1 x2 y2      a reinforced-concrete column
  circle cx cy r        a round reinforced-concrete column
The walls become bands lengthened by h at both ends; with the columns they
are united. Prints "off <n>": sample points of the DXF lines and arcs farther
than the tolerance from the union's boundary, and "uncovered <n>": sample
points of the boundary farther than the tolerance from every line and arc.
"""
import sys

import ezdxf
from shapely.geometry import LineString, Point, box
from shapely.ops import unary_union


def main(path, shapes_path, tol):
    parts = []
    with open(shapes_path, encoding="utf-8") as f:
        for line in f:
            v = line.split()
            if not v:
                continue
            n = [float(x) for x in v[1:]]
            if v[0] == "wall":
                parts.append(LineString([(n[0], n[1]), (n[2], n[3])]).buffer(n[4], cap_style=3, join_style=2))
            elif v[0] == "rect":
                parts.append(box(min(n[0], n[2]), min(n[1], n[3]), max(n[0], n[2]), max(n[1], n[3])))
            elif v[0] == "circle":
                parts.append(Point(n[0], n[1]).buffer(n[2], resolution=64))
    boundary = unary_union(parts).boundary
    doc = ezdxf.readfile(path)
    drawn = []
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "LINE":
            drawn.append(LineString([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]]))
        elif t in ("ARC", "CIRCLE"):
            pts = [tuple(p)[:2] for p in e.flattening(1.0)]
            if len(pts) >= 2:
                drawn.append(LineString(pts))
    ink = unary_union(drawn)
    off = 0
    for g in drawn:
        steps = max(2, int(g.length / tol) + 1)
        for i in range(steps + 1):
            if g.interpolate(g.length * i / steps).distance(boundary) > tol:
                off += 1
    uncovered = 0
    steps = max(2, int(boundary.length / tol) + 1)
    for i in range(steps + 1):
        if boundary.interpolate(boundary.length * i / steps).distance(ink) > tol:
            uncovered += 1
    print("off", off)
    print("uncovered", uncovered)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]))
