#!/usr/bin/python3
"""Finds the post figures of a plan in a DXF file (read with ezdxf) or an SXF
".sfc" file (read with the independent reader of shared/sxf/tests), from the
straight lines alone.

Arguments: the file and the post's side S in the file's units (DXF drawing
units; millimetres of paper for ".sfc"). A post is an axis-parallel box whose
four sides are lines of their own:
  "plain <cx> <cy>"  a square of side S crossed by both diagonals,
  "square <cx> <cy>" a square of side S without them,
  "half-v <cx> <cy>" a box S / 2 wide and S high,
  "half-h <cx> <cy>" a box S wide and S / 2 high,
one line each, centres to three decimals; then "lines <n>".
"""
import os
import sys


def dxf_lines(path):
    import ezdxf

    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace().query("LINE"):
        s, t = e.dxf.start, e.dxf.end
        out.append((s[0], s[1], t[0], t[1]))
    return out


def sfc_lines(path):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared", "sxf", "tests"))
    import re

    from check_sfc import split_args

    text = open(path, "rb").read().decode("cp932")
    out = []
    for line in text.split("\r\n"):
        m = re.match(r"^#\d+ = line_feature\((.*)\)$", line)
        if not m:
            continue
        a = [v.strip("'") for v in split_args(m.group(1))]
        out.append(tuple(float(v) for v in a[4:8]))
    return out


def main(path, side):
    lines = sfc_lines(path) if path.lower().endswith(".sfc") else dxf_lines(path)
    tol = side * 0.01
    keyed = []
    for x1, y1, x2, y2 in lines:
        keyed.append((x1, y1, x2, y2))

    def has(ax, ay, bx, by):
        for x1, y1, x2, y2 in keyed:
            if (abs(x1 - ax) <= tol and abs(y1 - ay) <= tol and abs(x2 - bx) <= tol and abs(y2 - by) <= tol) or \
               (abs(x1 - bx) <= tol and abs(y1 - by) <= tol and abs(x2 - ax) <= tol and abs(y2 - ay) <= tol):
                return True
        return False

    found = {}
    for x1, y1, x2, y2 in keyed:
        if abs(y1 - y2) > tol:
            continue
        lo, hi = min(x1, x2), max(x1, x2)
        w = hi - lo
        for name, ww, hh in (("square", side, side), ("half-v", side / 2, side), ("half-h", side, side / 2)):
            if abs(w - ww) > tol:
                continue
            y = y1
            # The side found is the bottom one; the box stands above it.
            if has(lo, y + hh, hi, y + hh) and has(lo, y, lo, y + hh) and has(hi, y, hi, y + hh):
                kind = name
                if name == "square" and has(lo, y, hi, y + hh) and has(lo, y + hh, hi, y):
                    kind = "plain"
                centre = (round((lo + hi) / 2, 3), round(y + hh / 2, 3))
                found[centre] = kind
    for (cx, cy), kind in sorted(found.items()):
        print("%s %.3f %.3f" % (kind, cx, cy))
    print("lines", len(lines))


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]))
