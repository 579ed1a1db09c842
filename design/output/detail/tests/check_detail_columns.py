#!/usr/bin/python3
"""Finds the plain-column squares of one plan-detail floor in a written plot,
DXF or SXF file and checks them against the columns of the plan.

Usage: check_detail_columns.py gl|dxf|sfc FILE PLAN.M1 DETAIL.HS FLOOR SIDE
FILE is read on its own: the HP-GL pen moves (plotter units of 0.1 mm, read
back in mm), the DXF LINE entities through ezdxf (hundredths of a mm), or the SXF line features.
SIDE is the square's side on the sheet in mm, worked by hand. A column
square is two diagonals of length SIDE x sqrt 2 crossing at their middles,
with its four sides of length SIDE around them. Every plain column (kind 3)
of FLOOR must have one, the squares none besides, and their centres must lie
as the columns do (the same turn, y up on the sheet, scale SIDE / the
square's side in the plan), within 0.2 mm. Then every solid line (kind 1)
and every side of every rectangle (kind 6) of the floor in the saved detail,
carried to the sheet by the same scale and place, must be a line of FILE
within 0.15 mm at each end: the walls' bands, the openings and the posts.
Prints "squares <n> columns <n> lines <n>", or the first fault and exits 1.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../detail/generator/tests"))
from check_plan_detail import detail, plan  # noqa: E402

NUM = re.compile(r"-?\d+(?:\.\d+)?|-?\.\d+")


def gl_segments(path):
    segs, pen = [], None
    text = open(path, "rb").read().decode("latin-1")
    for cmd in re.split(r";", text):
        cmd = cmd.strip()
        op, nums = cmd[:2], [float(n) for n in NUM.findall(cmd[2:])]
        if op == "PU" and len(nums) >= 2:
            pen = (nums[-2] / 10, nums[-1] / 10)
        elif op == "PD" and len(nums) >= 2:
            for i in range(0, len(nums) - 1, 2):
                p = (nums[i] / 10, nums[i + 1] / 10)
                if pen is not None and p != pen:
                    segs.append((pen, p))
                pen = p
    return segs


def dxf_segments(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    # Hundredths of a millimetre, the sheet's middle at 0.
    return [((e.dxf.start.x / 100, e.dxf.start.y / 100), (e.dxf.end.x / 100, e.dxf.end.y / 100))
            for e in doc.modelspace().query("LINE")]


def sfc_segments(path):
    segs = []
    text = open(path, "rb").read().decode("cp932")
    for m in re.finditer(r"line_feature\(([^)]*)\)", text):
        v = [a.strip().strip("'").strip() for a in m.group(1).split(",")]
        x1, y1, x2, y2 = (float(a) for a in v[4:8])
        segs.append(((x1, y1), (x2, y2)))
    return segs


def squares(segs, side):
    tol = 0.15
    diag = [s for s in segs if abs(math.dist(*s) - side * math.sqrt(2)) <= tol]
    mids = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in diag]
    found = []
    for i in range(len(diag)):
        for j in range(i + 1, len(diag)):
            if math.dist(mids[i], mids[j]) > tol:
                continue
            (a, b), (c, d) = diag[i], diag[j]
            dot = (b[0] - a[0]) * (d[0] - c[0]) + (b[1] - a[1]) * (d[1] - c[1])
            if abs(dot) > 0.1 * math.dist(a, b) * math.dist(c, d):  # at right angles within 6 degrees
                continue
            cx, cy = mids[i]
            if any(math.dist(f, (cx, cy)) <= tol for f in found):
                continue
            h = side / 2
            sides = [((cx - h, cy - h), (cx + h, cy - h)), ((cx - h, cy + h), (cx + h, cy + h)),
                     ((cx - h, cy - h), (cx - h, cy + h)), ((cx + h, cy - h), (cx + h, cy + h))]
            for p, q in sides:
                if not any(min(math.dist(p, s[0]) + math.dist(q, s[1]), math.dist(p, s[1]) + math.dist(q, s[0]))
                           <= 2 * tol for s in segs):
                    sys.exit("square at (%.2f, %.2f) lacks its side %s-%s" % (cx, cy, p, q))
            found.append((cx, cy))
    return found


def main(fmt, path, plan_path, detail_path, floor, side):
    segs = {"gl": gl_segments, "dxf": dxf_segments, "sfc": sfc_segments}[fmt](path)
    floors, module, wall, groups = plan(plan_path)
    cols = [(e[0], e[1]) for e in groups[(0, floor)] if e[4] % 100 == 3 and e[2] == 0 and e[3] == 0]
    found = squares(segs, side)
    if len(found) != len(cols):
        sys.exit("%d squares for %d columns" % (len(found), len(cols)))
    k = side / (2 * wall * 48.0 / module * 10.0)  # sheet mm per tenth
    mx = sum(x for x, _ in cols) / len(cols)
    my = sum(y for _, y in cols) / len(cols)
    fx = sum(x for x, _ in found) / len(found)
    fy = sum(y for _, y in found) / len(found)

    def sheet(x, y):
        return (fx + k * (x - mx), fy - k * (y - my))

    for x, y in cols:
        want = sheet(x, y)
        if not any(math.dist(want, f) <= 0.2 for f in found):
            sys.exit("column (%d, %d): no square at (%.2f, %.2f)" % (x, y, want[0], want[1]))
    cells = {}
    for a, b in segs:
        cells.setdefault((round((a[0] + b[0]) / 2), round((a[1] + b[1]) / 2)), []).append((a, b))
    lines = 0
    for x1, y1, x2, y2, kind in detail(detail_path)[floor - 1]:
        if kind == 1:
            want = [((x1, y1), (x2, y2))]
        elif kind == 6:
            want = [((x1, y1), (x2, y1)), ((x2, y1), (x2, y2)), ((x2, y2), (x1, y2)), ((x1, y2), (x1, y1))]
        else:
            continue
        for p, q in want:
            if p == q:
                continue
            a, b = sheet(*p), sheet(*q)
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            near = [s for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                    for s in cells.get((round(mid[0]) + dx, round(mid[1]) + dy), [])]
            if not any(max(math.dist(a, s[0]), math.dist(b, s[1])) <= 0.15
                       or max(math.dist(a, s[1]), math.dist(b, s[0])) <= 0.15 for s in near):
                sys.exit("detail line %s (%s) is not in the file at (%.2f, %.2f)-(%.2f, %.2f)"
                         % ((x1, y1, x2, y2, kind), (p, q), a[0], a[1], b[0], b[1]))
            lines += 1
    print("squares %d columns %d lines %d" % (len(found), len(cols), lines))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), float(sys.argv[6]))
