#!/usr/bin/python3
"""Extent of what an HP-GL "PLOTOUT.GL" draws.

usage: plot_extents.py FILE
Follows the pen through PU (move), PD (draw; with points, a stroke through
them from the pen), PD;AA (an arc about a centre from the pen's place, by
the signed sweep in degrees) and LB (a label at the pen's place), and prints
"minX maxX minY maxY count" in plotter units of what was drawn: every point
of every stroke, every point of every arc (its ends and each axis it
passes), every label's place. Moves alone draw nothing.
"""
import math
import re
import sys

pen = None
xs, ys = [], []


def put(x, y):
    xs.append(x)
    ys.append(y)


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d*)?|-?\.\d+", text)]


data = open(sys.argv[1], "rb").read().decode("ascii", "replace")
for line in data.split("\r\n"):
    for cmd in line.split(";"):
        head, rest = cmd[:2], cmd[2:]
        if head == "PU":
            v = numbers(rest)
            if len(v) >= 2:
                pen = (v[-2], v[-1])
        elif head == "PD":
            v = numbers(rest)
            pts = list(zip(v[0::2], v[1::2]))
            if pts and pen is not None:
                put(*pen)
            for p in pts:
                put(*p)
                pen = p
        elif head == "AA" and pen is not None:
            cx, cy, sweep = numbers(rest)[:3]
            r = math.hypot(pen[0] - cx, pen[1] - cy)
            start = math.degrees(math.atan2(pen[1] - cy, pen[0] - cx))
            lo, hi = min(start, start + sweep), max(start, start + sweep)
            angles = [lo, hi] + [q * 90.0 for q in range(math.ceil(lo / 90), math.floor(hi / 90) + 1)]
            for a in angles:
                put(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            a = math.radians(start + sweep)
            pen = (cx + r * math.cos(a), cy + r * math.sin(a))
        elif head == "LB" and pen is not None:
            put(*pen)
if not xs:
    print("nothing drawn")
    sys.exit(1)
print("%.1f %.1f %.1f %.1f %d" % (min(xs), max(xs), min(ys), max(ys), len(xs)))
