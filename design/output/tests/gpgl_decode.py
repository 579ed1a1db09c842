#!/usr/bin/python3
"""Decodes the pen moves of an HP-GL and a GP-GL plot file of the same sheet
and checks that the GP-GL coordinates are the HP-GL ones times the step factor.

usage: gpgl_decode.py HPGL_FILE GPGL_FILE STEP [plan]
With "plan", the floor plan's forms are read too: a GP-GL arc is a pen-up move
to its rounded centre followed by "W" in print zones (the centre taken from
the move), and a filled quadrilateral is "PM0;" and a ten-number "PD" in HP-GL,
"%23" in GP-GL (corners compared after flooring, within one unit).
Prints "OK <count>" and exits 0, or prints the first difference and exits 1.
"""
import re
import sys

NUM = re.compile(r"-?\d+(?:\.\d+)?|-?\.\d+")


def numbers(text):
    return [float(n) for n in NUM.findall(text)]


def hpgl(path):
    ops = []
    for line in open(path, "rb").read().decode("latin-1").split("\r\n"):
        if line.startswith("PU;PM2;"):
            continue
        if line.startswith("PD") and len(numbers(line[2:])) == 10:
            ops.append(("fill",) + tuple(numbers(line[2:])[:8]))
            continue
        if line.startswith("PD;AA"):
            n = numbers(line[5:])
            if ops and ops[-1][0] == "move":
                ops.pop()  # the pen-up move to the start point of the arc
            ops.append(("arc", n[0], n[1]))
        elif line.startswith("PU") and not line.startswith("PU0,0;"):
            ops.append(("move",) + tuple(numbers(line[2:])))
        elif line.startswith("PD"):
            n = numbers(line[2:])
            ops.append(("line" if len(n) == 4 else "draw",) + tuple(n))
    return ops


def gpgl(path, step, plan):
    ops = []
    for line in open(path, "rb").read().decode("latin-1").split("\r\n"):
        if plan and line.startswith("%23,"):
            n = numbers(line[4:].rstrip("\x03"))
            ops.append(("fill",) + tuple(float(int(v / step // 1)) for v in n[2:10]))
            continue
        if not line or line[0] not in "MDW":
            continue
        if line[0] == "W":
            n = numbers(line[1:])
            if plan and ops and ops[-1][0] == "move":
                ops.append(("arc",) + ops.pop()[1:3])
                continue
            ops.append(("arc", n[0] / step, n[1] / step))
            continue
        n = numbers(line[1:])
        if any(v % step for v in n):
            print("not a multiple of the step:", line)
            sys.exit(1)
        kind = "move" if line[0] == "M" else ("line" if len(n) == 4 else "draw")
        ops.append((kind,) + tuple(v / step for v in n))
    return ops


def main():
    plan = len(sys.argv) > 4 and sys.argv[4] == "plan"
    hp = hpgl(sys.argv[1])
    gp = gpgl(sys.argv[2], int(sys.argv[3]), plan)
    for i, (a, b) in enumerate(zip(hp, gp)):
        if a[0] == "fill" and b[0] == "fill" and all(abs(x - y) <= 1 for x, y in zip(a[1:], b[1:])):
            continue
        if a != b:
            print("difference at", i, a, b)
            sys.exit(1)
    if len(hp) != len(gp):
        print("lengths differ", len(hp), len(gp))
        sys.exit(1)
    print("OK", len(hp))


main()
