#!/usr/bin/python3
"""Checks a structural "PLOTOUT.GL" written in HP-GL: every line is one
command of the run's command table, and every point it moves or draws to
lies inside the scaled sheet of the paper (A1..A4, lower-left origin).

usage: check_plotout.py FILE PAPER   (exit 0 and "ok N" when it passes)
"""
import re
import sys

NUM = r"(?: |-)(?:\d+(?:\.\d*)?|\.\d+) "
AREA = {1: (8120, 5660), 2: (5660, 3960), 3: (3960, 2680), 4: (2680, 1870)}

FIXED = {"DF;", "PA;", "SP1;", "DI;", "DI0,1;", "DI-1,0;", "LT;", "LT2,0.2;", "LT4,0.8;", "ES0;",
         "PU0,0;SP0;PG;"}
PATTERNS = [
    ("head", re.compile(r"^IP-?\d+,-?\d+,\d+,\d+;$")),
    ("head", re.compile(r"^SC0,\d+,0,\d+;$")),
    ("pu", re.compile(r"^PU(%s),(%s);$" % (NUM, NUM))),
    ("pd", re.compile(r"^PD(%s),(%s),(%s),(%s);$" % (NUM, NUM, NUM, NUM))),
    ("aa", re.compile(r"^PD;AA(%s),(%s),(%s);$" % (NUM, NUM, NUM))),
    ("si", re.compile(r"^SI(%s),(%s);$" % (NUM, NUM))),
    ("lb", re.compile(r"^LB(?:%s|[0-9A-Z]+)\x03$" % NUM)),
]


def main():
    path, paper = sys.argv[1], int(sys.argv[2])
    width, height = AREA[paper]
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        print("no CR LF at the end")
        return 1
    lines = data[:-2].split(b"\r\n")
    if lines[0] != b"DF;" or lines[-1] != b"PU0,0;SP0;PG;":
        print("bad frame")
        return 1
    for n, raw in enumerate(lines, 1):
        line = raw.decode("ascii")
        if line in FIXED:
            continue
        for kind, pattern in PATTERNS:
            m = pattern.match(line)
            if m:
                break
        else:
            print("line %d: not a command of the table: %r" % (n, line))
            return 1
        points = []
        if kind in ("pu", "pd"):
            v = [float(g) for g in m.groups()]
            points = list(zip(v[0::2], v[1::2]))
        elif kind == "aa":
            v = [float(g) for g in m.groups()]
            points = [(v[0], v[1])]
        for x, y in points:
            if not (0 <= x <= width and 0 <= y <= height):
                print("line %d: point (%g, %g) off the sheet" % (n, x, y))
                return 1
    print("ok %d" % len(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
