#!/usr/bin/python3
"""Independent check of a saved structural drawing file.

usage: check_struct.py FILE EXT PLAN
EXT is K1 .. K6; PLAN is the project's plan file (.M1), whose header gives
the floor count F (word 63; 3 outside 1 to 5) and the module (word 45; 1820
outside 1800 to 2010). Checks the header words, the block sizes and last-record
numbers, the packing of the present elements, the zero bytes after each
record's used part, the file length (nothing after the last block) and, for
K1 .. K3, the extents worked out again from the elements. Prints
"floor F present P" per block and "extent F minX maxX minY maxY" per floor;
exits 1 with the faults found on stderr.
"""
import struct
import sys

path, ext, plan = sys.argv[1], sys.argv[2], sys.argv[3]
data = open(path, 'rb').read()
plan_header = struct.unpack_from('<126h', open(plan, 'rb').read(256))
floors = plan_header[63] if 1 <= plan_header[63] <= 5 else 3
module = plan_header[45] if 1800 <= plan_header[45] <= 2010 else 1820
faults = []


def fault(msg):
    faults.append(msg)


# elements per record, values per element, 0-based present value
E, V, P = {'K1': (25, 5, 4), 'K2': (20, 6, 4), 'K3': (25, 5, 2), 'K4': (18, 7, 4),
           'K5': (25, 5, 4), 'K6': (25, 5, 4)}[ext]
if len(data) % 256:
    fault('length %d is not whole records' % len(data))
recs = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
if len(recs) < 2:
    fault('fewer than two records')
    print('\n'.join(faults), file=sys.stderr)
    sys.exit(1)
words = lambda rec: struct.unpack_from('<128h', rec)
hdr = words(recs[0])
used = 2 * E * V
for r, rec in enumerate(recs, 1):
    if any(rec[used:]):
        fault('record %d: bytes after the used part are not zero' % r)


def block(first, last):
    """Elements of records first..last (1-based), checking the packing."""
    els, ended = [], False
    for r in range(first, last + 1):
        for e in range(E):
            vals = struct.unpack_from('<%dh' % V, recs[r - 1], 2 * V * e)
            if vals[P] > 0:
                if ended:
                    fault('record %d slot %d: element after an empty slot' % (r, e + 1))
                els.append(vals)
            else:
                ended = True
                if any(vals):
                    fault('record %d slot %d: empty slot not all zero' % (r, e + 1))
    n = last - first + 1
    if n != (len(els) + 1) // E + 1:
        fault('block of %d elements in %d records' % (len(els), n))
    return els


def extent(els):
    lo_x, hi_x, lo_y, hi_y = 30000, -30000, 30000, -30000
    for v in els:
        k = v[4] if ext != 'K3' else None
        if ext in ('K1', 'K2'):
            if not 1 <= k <= 18:
                continue
            point = (3 <= k <= 7 or 12 <= k <= 14) if ext == 'K1' else 12 <= k <= 14
        else:
            point = True
        x1, y1 = v[0], v[1]
        x2, y2 = (x1, y1) if point else (v[2], v[3])
        lo_x, hi_x = min(lo_x, x1), max(hi_x, x2)
        lo_y, hi_y = min(lo_y, y1, y2), max(hi_y, y1, y2)
    xs = (0, 0) if lo_x == 30000 or hi_x == -30000 else (lo_x, hi_x)
    ys = (0, 0) if lo_y == 30000 or hi_y == -30000 else (lo_y, hi_y)
    return xs + ys


expect = {}  # header word -> value; every other word must be 0
out = []
if ext in ('K1', 'K2'):
    R = hdr[0]
    if len(recs) != R + 1:
        fault('header says %d data records, file holds %d' % (R, len(recs) - 1))
    els = block(2, min(R + 1, len(recs)))
    out.append('floor 1 present %d' % len(els))
    ex = extent(els)
    base = 5 if ext == 'K1' else 6
    got = hdr[base:base + 4]
    if tuple(got) != ex:
        fault('extent %s, worked out %s' % (got, ex))
    out.append('extent 1 %d %d %d %d' % tuple(got))
    expect.update({0: R, 1: 10 if ext == 'K1' else 0, 2: 10, 3: module})
    for i in range(4):
        expect[base + i] = got[i]
    totals = range(10, 18) if ext == 'K1' else range(18, 48)
    for w in totals:
        expect[w] = hdr[w]
    out.append('totals ' + ' '.join(str(hdr[w]) for w in totals))
else:
    stride = 7 if ext == 'K4' else 5
    last = 1
    for f in range(1, 6):
        L = hdr[f - 1]
        expect[f - 1] = L
        if f > floors:
            if L != 0:
                fault('floor %d above the floor count has last record %d' % (f, L))
            continue
        if L <= last or L > len(recs):
            fault('floor %d: last record %d after %d in %d records' % (f, L, last, len(recs)))
            break
        els = block(last + 1, L)
        last = L
        out.append('floor %d present %d' % (f, len(els)))
        b = stride * f + stride
        got = hdr[b:b + 4]
        if ext == 'K3' and tuple(got) != extent(els):
            fault('floor %d extent %s, worked out %s' % (f, got, extent(els)))
        for i in range(4):
            expect[b + i] = got[i]
        out.append('extent %d %d %d %d %d' % ((f,) + tuple(got)))
    if len(recs) != last:
        fault('file holds %d records, the last block ends at %d' % (len(recs), last))
    expect.update({7: 10, 8: module} if ext == 'K4' else {5: 10, 6: module})
    if ext in ('K5', 'K6'):
        for w in range(35, 65):
            expect[w] = hdr[w]
        if any(hdr[46:65]):
            fault('totals 12-30 are not zero')
        out.append('totals ' + ' '.join(str(hdr[w]) for w in range(35, 46)))
for w in range(E * V):
    if hdr[w] != expect.get(w, 0):
        fault('header word %d is %d, expected %d' % (w, hdr[w], expect.get(w, 0)))
print('\n'.join(out))
if faults:
    print('\n'.join(faults), file=sys.stderr)
    sys.exit(1)
