#!/usr/bin/python3
"""Corners of the union of wall bands: each argument is a wall centre line
"x1,y1,x2,y2"; every wall is buffered by the half-width with square ends and
mitred joins and the bands are united. Prints one "x y" line per corner of
the union's rings (collinear points dropped), rounded to whole units."""
import math
import sys

from shapely.geometry import LineString
from shapely.ops import unary_union

HALF = 36.5
bands = []
for arg in sys.argv[1:]:
    x1, y1, x2, y2 = (float(v) for v in arg.split(","))
    bands.append(LineString([(x1, y1), (x2, y2)]).buffer(HALF, cap_style=3, join_style=2))
union = unary_union(bands)
polygons = getattr(union, "geoms", [union])


def corners(ring):
    """The ring's vertices where it turns (a ring may start on a straight
    side, and the union may leave points a rounding error apart)."""
    pts = []
    for p in list(ring.coords)[:-1]:
        if not pts or math.dist(p, pts[-1]) > 1e-3:
            pts.append(p)
    if len(pts) > 1 and math.dist(pts[0], pts[-1]) <= 1e-3:
        pts.pop()
    n = len(pts)
    for i in range(n):
        (ax, ay), (bx, by), (cx, cy) = pts[i - 1], pts[i], pts[(i + 1) % n]
        cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx)
        if abs(cross) > 1e-6 * math.dist((ax, ay), (bx, by)) * math.dist((bx, by), (cx, cy)):
            yield bx, by


for poly in polygons:
    for ring in [poly.exterior, *poly.interiors]:
        for x, y in corners(ring):
            print(round(x), round(y))
