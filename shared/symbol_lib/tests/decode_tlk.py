#!/usr/bin/env python3
"""Decodes a registered-symbol library with nothing but its record layout.

Usage: decode_tlk.py LIBRARY.tlk
The layout is chosen by the file's stem. Prints one line per symbol that has
a name or a used element: "n|short name|used elements|sum of their values",
the short name being the first 8 bytes of the entry decoded from cp932 with
trailing blanks removed.
"""
import os
import struct
import sys

REC = 256
# stem: directory records, entries/record, entry bytes, symbols, block records,
#       elements/record, values/element, marker value (1-based)
LAYOUTS = {
    "MUHDAT": (4, 15, 17, 60, 1, 21, 6, 5),
    "MULPDAT": (4, 15, 17, 60, 10, 18, 7, 7),
    "MULFDAT": (4, 15, 17, 60, 10, 18, 7, 7),
    "ZUDUROV": (11, 9, 28, 99, 5, 30, 4, 4),
    "ZEDARER": (4, 15, 17, 60, 2, 25, 5, 4),
    "MUHSDAT": (11, 9, 28, 99, 6, 25, 5, 5),
}


def main(path):
    stem = os.path.splitext(os.path.basename(path))[0].upper()
    dirs, per, size, symbols, block, elems, values, marker = LAYOUTS[stem]
    data = open(path, "rb").read()
    count = len(data) // REC
    for n in range(1, symbols + 1):
        r = (n - 1) // per + 1
        name = ""
        if r <= count:
            at = (r - 1) * REC + ((n - 1) % per) * size
            name = data[at:at + 8].decode("cp932", errors="replace").rstrip(" ")
        used = 0
        total = 0
        first = dirs + (n - 1) * block + 1
        for rec in range(first, first + block):
            if rec > count:
                break
            for j in range(elems):
                v = struct.unpack_from("<%dh" % values, data, (rec - 1) * REC + j * values * 2)
                if v[marker - 1] >= 1:
                    used += 1
                    total += sum(v)
        if name or used:
            print("%d|%s|%d|%d" % (n, name, used, total))


if __name__ == "__main__":
    main(sys.argv[1])
