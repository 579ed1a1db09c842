#!/usr/bin/env python3
"""Decodes a saved line drawing (".M5" exterior perspective, ".M6", ".M7").

Usage: decode_lines.py DRAWING
Prints the header's block count and extents, then every stored line as
x1 y1 x2 y2 colour, in file order. Record 1 is the header (word 1 the number
of line blocks, words 6-9 min x, max x, min y, max y); records 2 onward hold
25 lines of five little-endian 16-bit words each; a colour of 0 is an empty slot.
"""
import struct
import sys

REC = 256


def main(path):
    data = open(path, "rb").read()
    if len(data) < 2 * REC:
        print("short file")
        return 1
    h = struct.unpack("<128h", data[:REC])
    blocks = h[0]
    print("blocks %d extent %d %d %d %d" % (blocks, h[5], h[6], h[7], h[8]))
    for b in range(blocks):
        rec = data[(b + 1) * REC:(b + 2) * REC]
        if len(rec) < REC:
            print("missing block %d" % (b + 1))
            return 1
        w = struct.unpack("<128h", rec)
        for i in range(25):
            line = w[5 * i:5 * i + 5]
            if line[4] != 0:
                print("%d %d %d %d %d" % line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
