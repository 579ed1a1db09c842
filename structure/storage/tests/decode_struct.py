#!/usr/bin/python3
"""Independent decoder of a structural drawing file and the project index.

usage: decode_struct.py FILE KIND INDEX
KIND 3, 5, 6 (25 x 5, per floor) or 4 (18 x 7, per floor); prints
"floor v1 .. vV" per present element, then "index CODE FLOORS FLAGS" per entry.
"""
import struct
import sys

path, kind, index = sys.argv[1], int(sys.argv[2]), sys.argv[3]
data = open(path, 'rb').read()
E, V, present = (18, 7, 4) if kind == 4 else (25, 5, 2 if kind == 3 else 4)
records = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
ends = struct.unpack_from('<5h', records[0])
start = 1
for floor, end in enumerate(ends, 1):
    if end == 0:
        continue
    for rec in records[start:end]:
        for e in range(E):
            vals = struct.unpack_from('<%dh' % V, rec, 2 * V * e)
            if vals[present] > 0:
                print(floor, *vals)
    start = end
idx = open(index, 'rb').read()
for r in range(0, len(idx) - 255, 256):
    for k in range(6):
        entry = idx[r + 42 * k:r + 42 * (k + 1)]
        if entry[0:1] == b'1':
            print('index', entry[1:7].decode('cp932').strip(), entry[7], entry[19:42].decode('ascii'))
