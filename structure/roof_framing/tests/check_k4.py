#!/usr/bin/python3
"""Independent reader of a roof framing drawing file (".K4").

usage: check_k4.py FILE.K4
Reads the header (the last record of each of the five floors) and the 18
members of seven 16-bit words in each record, and prints every member whose
kind is above 0 as "floor x1 y1 x2 y2 kind field6 field7".
"""
import struct
import sys

data = open(sys.argv[1], 'rb').read()
records = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
ends = struct.unpack_from('<5h', records[0])
start = 1
for floor, end in enumerate(ends, 1):
    if end == 0:
        continue
    for rec in records[start:end]:
        for e in range(18):
            m = struct.unpack_from('<7h', rec, 14 * e)
            if m[4] > 0:
                print(floor, *m)
    start = end
