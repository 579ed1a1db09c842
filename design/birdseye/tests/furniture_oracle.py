#!/usr/bin/python3
"""Pinhole projection of furniture box corners, independent of the program.

Arguments: eye_x eye_y H P x1 y1 x2 y2 top_cm bottom_cm.
A point p at depth z (5000 - 4.8 h) lands at eye + (p - eye) * (10P - H) / (z - H).
Prints one "x y" line per corner and height, tops first."""
import sys

ex, ey, H, P = (float(a) for a in sys.argv[1:5])
x1, y1, x2, y2, top, bottom = (float(a) for a in sys.argv[5:11])
for h in (top, bottom):
    z = round(5000 - 4.8 * h)
    t = (10 * P - H) / (z - H)
    for x, y in ((x1, y1), (x2, y1), (x2, y2), (x1, y2)):
        print(f"{ex + (x - ex) * t:.3f} {ey + (y - ey) * t:.3f}")
