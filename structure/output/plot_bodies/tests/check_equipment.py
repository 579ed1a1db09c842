#!/usr/bin/python3
"""Independent checks of the equipment sheets in "PLOTOUT.GL".

  check_equipment.py lines FILE PAPER
      every line is one HP-GL command of the structural run's table and every
      point lies on the paper; prints "ok N" (N lines).
  check_equipment.py same HPGL GPGL
      the GP-GL file decodes to the same segments, arcs and labels.
  check_equipment.py walls FILE JSON
      the wall outlines of FILE (a file holding only them) lie on the
      boundary of the union of the wall bands minus the reinforced-concrete
      columns, and cover that boundary (python3-shapely).
  check_equipment.py openings FILE JSON
      no wall outline of FILE (a file holding only them) runs across one of
      the doors and windows of JSON: past the free end's cap, half a wall on
      from the opening's end, the opening's band holds no line.
"""
import json
import re
import sys

NUM = r"(?: |-)(?:\d+(?:\.\d*)?|\.\d+) "
AREA = {1: (8120, 5660), 2: (5660, 3960), 3: (3960, 2680), 4: (2680, 1870)}
FIXED = {"DF;", "PA;", "SP1;", "DI;", "DI0,1;", "DI-1,0;", "LT;", "LT2,0.2;", "LT4,0.8;", "LT3,0.5;",
         "ES0;", "PU0,0;SP0;PG;"}
HP = [
    ("head", re.compile(r"^IP-?\d+,-?\d+,\d+,\d+;$")),
    ("head", re.compile(r"^SC0,\d+,0,\d+;$")),
    ("pu", re.compile(r"^PU(%s),(%s);$" % (NUM, NUM))),
    ("pd", re.compile(r"^PD(%s),(%s),(%s),(%s);$" % (NUM, NUM, NUM, NUM))),
    ("aa", re.compile(r"^PD;AA(%s),(%s),(%s);$" % (NUM, NUM, NUM))),
    ("si", re.compile(r"^SI(%s),(%s);$" % (NUM, NUM))),
    ("lb", re.compile(r"^LB(%s|[0-9A-Z]+)\x03$" % NUM)),
]
GP = [
    ("head", re.compile(r"^J1\x03$")),
    ("m", re.compile(r"^M(%s),(%s)\x03$" % (NUM, NUM))),
    ("d", re.compile(r"^D(%s),(%s),(%s),(%s)\x03$" % (NUM, NUM, NUM, NUM))),
    ("w", re.compile(r"^W(%s),(%s),(%s),(%s),(%s),(%s)\x03$" % (NUM, NUM, NUM, NUM, NUM, NUM))),
    ("p", re.compile(r"^P(%s|[0-9A-Z]+)\x03$" % NUM)),
    ("size", re.compile(r"^[SQ](%s)$" % NUM)),
    ("lt", re.compile(r"^(?:B(?:20|30|100)|L[0346])$")),
    ("dir", re.compile(r"^(?:R900|R1800|A|H)$")),
]


def read_lines(path):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        raise SystemExit("no CR LF at the end of %s" % path)
    return [raw.decode("ascii") for raw in data[:-2].split(b"\r\n")]


def parse(line, table):
    for kind, pattern in table:
        m = pattern.match(line)
        if m:
            return kind, [float(v) if v.strip().lstrip("-").replace(".", "").isdigit() else v for v in m.groups()]
    return None, None


def check_lines(path, paper):
    width, height = AREA[paper]
    lines = read_lines(path)
    if lines[0] != "DF;" or lines[-1] != "PU0,0;SP0;PG;":
        raise SystemExit("bad frame")
    for n, line in enumerate(lines, 1):
        if line in FIXED:
            continue
        kind, v = parse(line, HP)
        if kind is None:
            raise SystemExit("line %d: not a command of the table: %r" % (n, line))
        if kind in ("pu", "pd", "aa"):
            pts = list(zip(v[0::2], v[1::2])) if kind != "aa" else [(v[0], v[1])]
            for x, y in pts:
                if not (0 <= x <= width and 0 <= y <= height):
                    raise SystemExit("line %d: point (%g, %g) off the paper" % (n, x, y))
    print("ok %d" % len(lines))


def decode(path, hpgl):
    """Segments, arc centres with sweeps, and labels, in file order."""
    out = []
    for line in read_lines(path):
        if hpgl:
            kind, v = parse(line, HP)
            if kind == "pd":
                out.append(("seg",) + tuple(v))
            elif kind == "aa":
                out.append(("arc", v[0], v[1], v[2]))
            elif kind == "lb":
                out.append(("label", v[0]))
        else:
            kind, v = parse(line, GP)
            if kind is None and line not in ("", "H"):
                raise SystemExit("GP-GL line not in the table: %r" % line)
            if kind == "d":
                out.append(("seg",) + tuple(v))
            elif kind == "w":
                sweep = v[5] - v[4]
                if sweep != 0:
                    sweep = round(sweep / 10)
                out.append(("arc", v[0], v[1], float(sweep)))
            elif kind == "p":
                out.append(("label", v[0]))
    return out


def check_same(hp, gp):
    a, b = decode(hp, True), decode(gp, False)
    if a != b:
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                raise SystemExit("item %d differs: %r / %r" % (i, x, y))
        raise SystemExit("lengths differ: %d / %d" % (len(a), len(b)))
    print("ok %d" % len(a))


def placer(s):
    step, ox, oy = s["step"], s["ox"], s["oy"]
    minx, miny, w10, portrait = s["minx"], s["miny"], s["w10"], s["orient"] == 2

    def place(x, y):
        x, y = (x - minx) / 10.0, (y - miny) / 10.0
        if portrait:
            x, y = y, w10 - x
        return ox + x * step, oy - y * step

    return place


def check_openings(path, spec_path):
    from shapely.geometry import LineString

    s = json.load(open(spec_path))
    place = placer(s)
    hw = s["half"] / 10.0 * s["step"]
    tol = 1.6
    drawn = []
    for line in read_lines(path):
        kind, v = parse(line, HP)
        if kind == "pd":
            drawn.append(LineString([(v[0], v[1]), (v[2], v[3])]))
    if not drawn:
        raise SystemExit("no wall line")
    for x1, y1, x2, y2 in s["openings"]:
        a, b = place(x1, y1), place(x2, y2)
        span = LineString([a, b])
        cut = hw + tol
        if span.length <= 2 * cut:
            continue
        inner = LineString([span.interpolate(cut).coords[0], span.interpolate(span.length - cut).coords[0]])
        zone = inner.buffer(hw + tol, cap_style=2)
        for seg in drawn:
            if seg.intersects(zone):
                raise SystemExit("wall line %r runs across the opening %r" % (list(seg.coords), [x1, y1, x2, y2]))
    print("ok %d" % len(s["openings"]))


def check_walls(path, spec_path):
    from shapely.geometry import LineString, Point, box
    from shapely.ops import unary_union

    s = json.load(open(spec_path))
    step = s["step"]
    place = placer(s)

    hw = s["half"] / 10.0 * step
    bands = []
    for x1, y1, x2, y2 in s["walls"]:
        a, b = place(x1, y1), place(x2, y2)
        bands.append(LineString([a, b]).buffer(hw, cap_style=3, join_style=2))
    cols = []
    for c in s["columns"]:
        if c[4] == 16:
            (ax, ay), (bx, by) = place(c[0], c[1]), place(c[2], c[3])
            cols.append(box(min(ax, bx), min(ay, by), max(ax, bx), max(ay, by)))
        else:
            cols.append(Point(place(c[0], c[1])).buffer(c[2] / 10.0 * step, 64))
    columns = unary_union(cols) if cols else None
    region = unary_union(bands)
    if columns is not None:
        region = region.difference(columns)
    boundary = region.boundary
    tol = 1.6
    drawn = []
    for line in read_lines(path):
        kind, v = parse(line, HP)
        if kind == "pd":
            drawn.append(LineString([(v[0], v[1]), (v[2], v[3])]))
    if not drawn:
        raise SystemExit("no wall line")
    near = boundary.buffer(tol)
    for seg in drawn:
        if not near.contains(seg):
            raise SystemExit("wall line %r off the band outline" % (list(seg.coords),))
    rest = boundary
    if columns is not None:
        rest = rest.difference(columns.buffer(tol))
    missed = rest.difference(unary_union(drawn).buffer(tol))
    if missed.length > 0.01 * rest.length:
        raise SystemExit("outline not covered: %.1f of %.1f units missed" % (missed.length, rest.length))
    print("ok %d" % len(drawn))


def main():
    mode = sys.argv[1]
    if mode == "lines":
        check_lines(sys.argv[2], int(sys.argv[3]))
    elif mode == "same":
        check_same(sys.argv[2], sys.argv[3])
    elif mode == "walls":
        check_walls(sys.argv[2], sys.argv[3])
    elif mode == "openings":
        check_openings(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit("unknown mode %s" % mode)
    return 0


if __name__ == "__main__":
    sys.exit(main())
