#!/usr/bin/python3
# Independent room finder: polygonizes the wall and opening lines of a plan
# listing, takes the face that holds the eye (or the outside of every face)
# and prints the numbers of the elements on or inside it that meet the
# 100-degree view wedge.  Usage: room_oracle.py listing ex ey tx ty
import math
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union

listing, ex, ey, tx, ty = sys.argv[1], *map(float, sys.argv[2:6])
elems = []
for line in open(listing, encoding="utf-8"):
    p = line.split()
    if p and p[0] == "W":
        elems.append((int(p[2]), int(p[3]), int(p[4]), int(p[5]), int(p[6]) % 100))

drawn = [LineString([(e[0], e[1]), (e[2], e[3])]) for e in elems
         if e[4] in (1, 2, 4, 5, 6, 7, 11)]
faces = list(polygonize(unary_union(drawn)))
eye = Point(ex, ey)
if any(f.boundary.distance(eye) < 1e-9 for f in faces):
    print("")  # on a wall: no room
    sys.exit(0)
holding = [f for f in faces if f.contains(eye)]
if holding:
    room = holding[0]
    outside = False
else:
    room = unary_union(faces)
    outside = True

theta = math.atan2(ty - ey, tx - ex)
pts = [(ex, ey)]
for k in range(0, 101):
    a = theta + math.radians(-50 + k)
    pts.append((ex + 40000 * math.cos(a), ey + 40000 * math.sin(a)))
wedge = Polygon(pts)

out = []
for n, (x1, y1, x2, y2, kind) in enumerate(elems, start=1):
    column = kind in (3, 9, 10) or 12 <= kind <= 17
    if column:
        g = Point(x1, y1)
        inside = (not room.contains(g)) if outside else room.buffer(1e-6).contains(g)
        on = room.boundary.distance(g) < 1e-6
        if not (inside or on) or (outside and on and False):
            continue
        if not wedge.buffer(1e-6).contains(g):
            continue
    else:
        g = LineString([(x1, y1), (x2, y2)])
        along = room.boundary.intersection(g).length > 0
        if outside:
            within = along
        else:
            within = along or room.contains(g)
        if not within or wedge.intersection(g).length <= 0:
            continue
    out.append(n)
print(" ".join(map(str, out)))
