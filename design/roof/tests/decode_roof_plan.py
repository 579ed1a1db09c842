#!/usr/bin/python3
"""Independent reader of a roof plan file (".M2"): 256-byte records of
little-endian 16-bit words. Record 1: word 0 = 1, word 1 = last record of the
roof-line group, word 2 = last record of the tile-line group, word 3 = picture
scale x 10, word 4 = the next face number. Each group record holds 14 slots of
9 words; a slot whose seventh word is above 0 is a live element.
Prints "next N", then one "L ..." line per roof line and "T ..." per tile line."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
records = [data[i:i + 256] for i in range(0, len(data) - len(data) % 256, 256)]
head = struct.unpack_from("<5h", records[0])
print("next", head[4])
first = 2
for tag, last in (("L", head[1]), ("T", head[2])):
    for r in range(first, last + 1):
        for s in range(14):
            v = struct.unpack_from("<9h", records[r - 1], 18 * s)
            if v[6] > 0:
                print(tag, " ".join(str(x) for x in v))
    first = last + 1
