#!/usr/bin/python3
"""Hand count of the beam lines of a roof framing drawing file (".K4").

usage: beam_stretches.py FILE.K4 MODULE
Reads every member (as check_k4.py does) and, for the beams without a height
(kind 1, field 6 = 0), the union of the stretches they cover: the members are
grouped by the straight line they lie on, the intervals along each line are
merged, and the merged lengths summed. Prints one line "floor metres" per
floor that has such beams, the metres as plan units / 480 x MODULE / 2000
(the drawing's unit), and last "all metres" for the whole drawing.
"""
import math
import struct
import sys
from collections import defaultdict

data = open(sys.argv[1], 'rb').read()
module = float(sys.argv[2])
records = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
ends = struct.unpack_from('<5h', records[0])
lines = defaultdict(list)  # (floor, direction, offset) -> [(lo, hi)]
start = 1
for floor, end in enumerate(ends, 1):
    if end == 0:
        continue
    for rec in records[start:end]:
        for e in range(18):
            x1, y1, x2, y2, kind, f6, f7 = struct.unpack_from('<7h', rec, 14 * e)
            if kind != 1 or f6 != 0 or (x1 == x2 and y1 == y2):
                continue
            a, b = x2 - x1, y2 - y1
            g = math.gcd(abs(a), abs(b))
            a, b = a // g, b // g
            if a < 0 or (a == 0 and b < 0):
                a, b = -a, -b
            t1, t2 = a * x1 + b * y1, a * x2 + b * y2
            lines[(floor, a, b, b * x1 - a * y1)].append((min(t1, t2), max(t1, t2)))
    start = end

per_floor = defaultdict(float)
for (floor, a, b, _), spans in lines.items():
    spans.sort()
    total, lo, hi = 0, None, None
    for s, e in spans:
        if hi is None or s > hi:
            if hi is not None:
                total += hi - lo
            lo, hi = s, e
        else:
            hi = max(hi, e)
    total += hi - lo
    per_floor[floor] += total / math.hypot(a, b)

metres = lambda units: units / 480.0 * module / 2000.0
for floor in sorted(per_floor):
    print(floor, '%.4f' % metres(per_floor[floor]))
print('all', '%.4f' % metres(sum(per_floor.values())))
