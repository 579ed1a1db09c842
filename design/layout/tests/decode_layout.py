#!/usr/bin/python3
"""Independent check of a layout plan (".M9") against its site plan (".M8").

Usage: decode_layout.py SITE LAYOUT

The site file: record 1 is the header; records 2 onwards hold 25 entries of
five little-endian 16-bit words (x1, y1, x2, y2, kind), the list ending at
the first entry of kind 0. Kind 1 is a boundary side starting at its vertex,
6 a round column (centre x, y and radius), 7 a roof line.

The layout file is a face drawing: word 1 of record 1 is the record at which
face 1 ends; face 1 starts at record 2, each record holding 25 elements of
five words (x1, y1, x2, y2, kind); kind 1 is a solid line, 2 a dotted line,
7284 a full circle (centre x, y, radius).

Prints how many of the site's sides are solid lines joining consecutive
vertices (the last closing at the first), the radii of the circles found at
the columns' centres against the columns' radii, and how many roof lines are
dotted lines with the same ends, and how many of the building's plan lines
(kind 5) are solid lines with the same ends.
"""
import struct
import sys

REC = 256


def entries(data, first, last):
    out = []
    for r in range(first, last + 1):
        if r * REC > len(data):
            break
        for e in range(25):
            out.append(struct.unpack_from("<5h", data, (r - 1) * REC + 10 * e))
    return out


def same_line(a, b, kind):
    ends = {((a[0], a[1]), (a[2], a[3])), ((a[2], a[3]), (a[0], a[1]))}
    return b[4] == kind and ((b[0], b[1]), (b[2], b[3])) in ends


def main(site_path, layout_path):
    site = open(site_path, "rb").read()
    layout = open(layout_path, "rb").read()
    rows = []
    for v in entries(site, 2, len(site) // REC):
        if v[4] <= 0:
            break
        rows.append(v)
    vertices = [(v[0], v[1]) for v in rows if v[4] == 1]
    columns = [v for v in rows if v[4] == 6]
    roofs = [v for v in rows if v[4] == 7]
    walls = [v for v in rows if v[4] == 5]

    header = struct.unpack_from("<5h", layout, 0)
    if header[0] != 1:
        sys.exit("not a face drawing")
    elements = [v for v in entries(layout, 2, header[1]) if v[4] > 0]

    sides = 0
    for i, p in enumerate(vertices):
        q = vertices[(i + 1) % len(vertices)]
        if any(same_line((p[0], p[1], q[0], q[1]), e, 1) for e in elements):
            sides += 1
    found = []
    for c in columns:
        for e in elements:
            if e[4] == 7284 and (e[0], e[1]) == (c[0], c[1]):
                found.append(e[2])
    dotted = sum(1 for r in roofs if any(same_line(r, e, 2) for e in elements))
    print("sides %d of %d" % (sides, len(vertices)))
    print("circles %s of %s" % (" ".join(map(str, found)), " ".join(str(c[2]) for c in columns)))
    solid = sum(1 for w in walls if any(same_line(w, e, 1) for e in elements))
    print("dotted %d of %d" % (dotted, len(roofs)))
    print("solid %d of %d" % (solid, len(walls)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
