#!/usr/bin/env python3
"""Decodes a saved face drawing (".M3" elevations, ".M4" interior elevations).

Usage: decode_faces.py DRAWING
Record 1 is the header: word 0 is 1, words 1-4 the record at which each of
the four faces ends, word 5 the scale parameter and word 7 the module. The
records of face f follow those of face f - 1 (face 1 starts at record 2);
each holds 25 elements of five little-endian 16-bit values (x1, y1, x2, y2,
kind) in its first 250 bytes. Prints "params P M", then one line per face
"face F N" and one line "x1 y1 x2 y2 kind" per live element (kind > 0).
"""
import struct
import sys

REC = 256


def main(path):
    data = open(path, "rb").read()
    n = len(data) // REC
    if n < 2:
        sys.exit("no drawing")
    header = struct.unpack("<128h", data[:REC])
    ends = header[1:5]
    print("params %d %d" % (header[5], header[7]))
    prev = 1
    for face in range(4):
        elems = []
        for r in range(prev + 1, ends[face] + 1):
            if r > n:
                sys.exit("face %d runs past the end" % (face + 1))
            rec = data[(r - 1) * REC:r * REC]
            for e in range(25):
                v = struct.unpack_from("<5h", rec, e * 10)
                if v[4] > 0:
                    elems.append(v)
        prev = ends[face]
        print("face %d %d" % (face + 1, len(elems)))
        for v in elems:
            print("%d %d %d %d %d" % v)


if __name__ == "__main__":
    main(sys.argv[1])
