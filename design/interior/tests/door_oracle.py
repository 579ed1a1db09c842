#!/usr/bin/python3
"""Pinhole oracle for a door in a wall square to the line of sight.

Usage: door_oracle.py EX EY EZ P D U1 U2 ZTOP ZFOOT

The eye stands at (EX, EY) at height EZ (heights grow downwards) and looks
along +y in its own frame; the picture plane lies at y = P. The wall stands
D in front of the eye; the door runs from U1 to U2 across the line of sight
(offsets from the eye) and from ZTOP down to ZFOOT. A point at depth y is
scaled about the eye by (P - EY) / (y - EY). Prints the projected door as
"x1 x2 z1 z2", rounded.
"""
import sys

ex, ey, ez, p, d, u1, u2, ztop, zfoot = map(float, sys.argv[1:10])
t = (p - ey) / d
xs = sorted(ex + u * t for u in (u1, u2))
zs = sorted(ez + (z - ez) * t for z in (ztop, zfoot))
print("%d %d %d %d" % (round(xs[0]), round(xs[1]), round(zs[0]), round(zs[1])))
