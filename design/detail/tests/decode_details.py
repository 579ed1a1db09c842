#!/usr/bin/env python3
"""Decodes a saved detail drawing (".HS" plan detail, ".RS" section detail).

Usage: decode_details.py DRAWING FACES
Record 1 is the header: words 1-4 the record at which faces 1-4 end (0 for a
face the drawing does not have), word 5 the scale parameter, word 7 the
module. Face 1 starts at record 2, each face after the previous one's end;
a plan detail's fifth face follows face 4 and ends with the first record
whose last entry is free. Each record holds 25 elements of five little-
endian 16-bit values (x1, y1, x2, y2, kind) in its first 250 bytes. Prints
"params P M", then per face "face F N" and one line "x1 y1 x2 y2 kind" per
live element (kind > 0).
"""
import struct
import sys

REC = 256


def elements(rec):
    out = []
    for e in range(25):
        v = struct.unpack_from("<5h", rec, e * 10)
        if v[4] > 0:
            out.append(v)
    return out


def main(path, faces):
    data = open(path, "rb").read()
    n = len(data) // REC
    if n < 2:
        sys.exit("no drawing")
    header = struct.unpack("<128h", data[:REC])
    print("params %d %d" % (header[5], header[7]))
    prev = 1
    for face in range(min(faces, 4)):
        end = header[1 + face]
        elems = []
        for r in range(prev + 1, end + 1):
            if r > n:
                sys.exit("face %d runs past the end" % (face + 1))
            elems += elements(data[(r - 1) * REC:r * REC])
        prev = end
        print("face %d %d" % (face + 1, len(elems)))
        for v in elems:
            print("%d %d %d %d %d" % v)
    if faces == 5:
        elems = []
        r = prev + 1
        while r <= n:
            rec = data[(r - 1) * REC:r * REC]
            elems += elements(rec)
            if struct.unpack_from("<5h", rec, 240)[4] <= 0:
                break
            r += 1
        print("face 5 %d" % len(elems))
        for v in elems:
            print("%d %d %d %d %d" % v)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
