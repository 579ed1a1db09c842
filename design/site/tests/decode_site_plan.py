#!/usr/bin/python3
"""Independent reader of a site plan file (".M8") for the tests.

Record 1 is the header (16-bit little-endian words); records 2 onwards hold
25 entries of five 16-bit words each, the fifth word being the record kind
(1 boundary side, 2 north mark, 3 side length, 4 division line, 5-7 building
rows); the list ends at the first entry of kind 0. Prints the header words,
the boundary vertices and the site area in square metres computed from the
vertices by the shoelace sum, with a PlanCoord tenth = module / 960000 m.
"""
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    if len(data) < 512:
        print("absent")
        return
    header = struct.unpack_from("<16h", data, 0)
    module = header[15]
    vertices = []
    kinds = []
    done = False
    for rec in range(1, len(data) // 256):
        for e in range(25):
            vals = struct.unpack_from("<5h", data, rec * 256 + 10 * e)
            if vals[4] <= 0:
                done = True
                break
            kinds.append(vals[4])
            if vals[4] == 1:
                vertices.append((vals[0], vals[1]))
        if done:
            break
    twice = 0
    for i, (x, y) in enumerate(vertices):
        nx, ny = vertices[(i + 1) % len(vertices)]
        twice += x * ny - nx * y
    metre = module / 960000.0
    area = abs(twice) / 2 * metre * metre
    print("header " + " ".join(str(w) for w in header))
    print("kinds " + " ".join(str(k) for k in kinds))
    print("vertices " + " ".join("%d,%d" % v for v in vertices))
    print("area %.4f" % area)


if __name__ == "__main__":
    main(sys.argv[1])
