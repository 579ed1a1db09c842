#!/usr/bin/python3
"""Independent recount of a sill drawing file (".K2").

usage: check_k2.py FILE.K2 LONG_MM
       check_k2.py --list FILE.K2
Decodes the header (word 0 the data records, word 3 the module, words 18-47
the 30 totals) and the elements (20 of six 16-bit words a record), recounts
the sill and sleeper lengths (dm), the sill pieces by their piece codes and
the braces, and prints "slot recount header" for slots 1, 2, 3, 4, 9, 10.
With --list it prints every element instead, as "x1 y1 x2 y2 kind field6".
"""
import math
import struct
import sys


def cint(v):
    return int(round(v))  # Python rounds half to even


listing = sys.argv[1] == '--list'
path = sys.argv[2] if listing else sys.argv[1]
long_mm = 0 if listing else int(sys.argv[2])
data = open(path, 'rb').read()
header = struct.unpack_from('<128h', data, 0)
records, module = header[0], header[3]
totals = [0] + list(header[18:48])
elements = []
for r in range(1, records + 1):
    for e in range(20):
        vals = struct.unpack_from('<6h', data, 256 * r + 12 * e)
        if vals[4] > 0:
            elements.append(vals)
if listing:
    for e in elements:
        print(*e)
    sys.exit(0)


def length_dm(x1, y1, x2, y2):
    d = cint(math.sqrt((x2 - x1) ** 2 + (y2 - y1) ** 2))
    return cint(d / 480 * module / 200)


slot = [0] * 31
long_pieces = short_pieces = remnant = braces = 0
for x1, y1, x2, y2, kind, code in elements:
    if kind == 3:
        braces += 1
        continue
    if kind not in (1, 2):
        continue
    L = length_dm(x1, y1, x2, y2)
    if kind == 2:
        slot[4] += L
        continue
    slot[1] += L
    if code % 10 == 1:
        long_pieces += 1
    elif code % 10 == 2:
        short_pieces += 1
    else:
        remnant += L
L1 = cint(long_mm / 100)
long_pieces += remnant // L1 + (1 if remnant % L1 > 10 else 0)
slot[2], slot[3] = 10 * long_pieces, 10 * short_pieces
n, b_long, b_short = braces, 0, 0
while True:
    if n % 3 == 0:
        b_short += n // 3
        break
    if n <= 3:
        b_short += 1
        break
    b_long += 1
    n -= 4
slot[9], slot[10] = 10 * b_long, 10 * b_short
for s in (1, 2, 3, 4, 9, 10):
    print(s, slot[s], totals[s])
