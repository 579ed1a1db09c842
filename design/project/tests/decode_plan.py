#!/usr/bin/env python3
"""Decodes a saved plan file and a project index from their record layouts.

Usage: decode_plan.py PLAN.M1 MPLNDAT.IDX [elements]
Prints the floor count, the module, the live element counts of every floor,
the sum of all plan element values and the entries in use of the index; with
"elements" also every live plan and annotation element, nine values each.

Usage: decode_plan.py --rooms PLAN.M1 FLOOR
Prints the rooms of one floor (type, corners, third vertex, number), its
stairs treads (step number, direction, the four vertices) and its name
characters (anchor, position, character), each group sorted.

Usage: decode_plan.py --symbols PLAN.M1 FLOOR
Prints the live annotation elements of one floor in file order: lines
(kind, ends), characters (corner, position, character), dimension figures
(position, direction, value), circles (centre, radius) and arcs (centre,
radius, start and end angle in milliradians); the elements of placed
registered symbols (kinds 13-16) also with their fields 6, 7 and 8.

Usage: decode_plan.py --fittings PLAN.M1 FLOOR
Prints the openings of one floor (kinds 2, 4, 5, 6, 7, 11) in file order with
their element number, kind and fitting fields 6-8.

Usage: decode_plan.py --cgparts PARTS.CGK
Prints every CG part of the parts file in file order: floor, kind, size
(the code's tens), the eight values and the file name.
"""
import struct
import sys

REC = 256


def words(rec):
    return struct.unpack("<128h", rec)


def main(plan_path, index_path, elements=False):
    data = open(plan_path, "rb").read()
    n = len(data) // REC
    recs = [data[i * REC:(i + 1) * REC] for i in range(n)]
    h = words(recs[0])
    floors = h[63]
    print("floors %d module %d" % (floors, h[45]))
    counts = {}
    listed = []
    plansum = 0
    prev = 1
    for t in range(3):
        for f in range(1, floors + 1):
            last = h[9 * t + f - 1]
            for r in range(prev + 1, last + 1):
                for s in range(14):
                    v = struct.unpack_from("<9h", recs[r - 1], 18 * s)
                    live = (v[4] != 0) if t else (int(abs(v[4]) % 100) * (1 if v[4] >= 0 else -1) > 0)
                    if live:
                        counts[(t, f)] = counts.get((t, f), 0) + 1
                        if elements and t < 2:
                            listed.append("%s %d: %s" % ("plan" if t == 0 else "symbol", f,
                                                          " ".join(str(x) for x in v)))
                        if t == 0:
                            plansum += sum(v)
            prev = last
    for f in range(1, floors + 1):
        print("floor %d plan %d symbols %d rooms %d"
              % (f, counts.get((0, f), 0), counts.get((1, f), 0), counts.get((2, f), 0)))
    print("plansum %d" % plansum)
    for line in listed:
        print(line)
    idx = open(index_path, "rb").read()
    for r in range(len(idx) // REC):
        for e in range(6):
            entry = idx[r * REC + 42 * e:r * REC + 42 * (e + 1)]
            use, code, fl, st, mod, scale, date, flags = struct.unpack("<c6sBBhh6s23s", entry)
            if use == b"1":
                print("index %s %s %s" % (code.decode("cp932").strip(), flags[0:1].decode(), flags[1:2].decode()))


def slots(recs, h, table, floor):
    """The 9-value slots of one table of one floor, in file order."""
    first = 1
    for t in range(3):
        for f in range(1, h[63] + 1):
            last = h[9 * t + f - 1]
            if t == table and f == floor:
                for r in range(first + 1, last + 1):
                    for s in range(14):
                        yield struct.unpack_from("<9h", recs[r - 1], 18 * s)
                return
            first = last


def rooms(plan_path, floor):
    data = open(plan_path, "rb").read()
    recs = [data[i * REC:(i + 1) * REC] for i in range(len(data) // REC)]
    h = words(recs[0])
    out = []
    for v in slots(recs, h, 2, floor):
        if v[4] == 0:
            continue
        if abs(v[4]) > 100:
            # A tread: x1 plain, the rest offset by 10000; signs of fields 3-8
            # are the step number's six bits, field 2's sign the direction.
            step = 0
            for k in range(2, 8):
                step = step * 2 + (1 if v[k] > 0 else 0)
            pts = [v[0]] + [abs(v[k]) - 10000 for k in range(1, 8)]
            verts = " ".join("%d,%d" % (pts[2 * i], pts[2 * i + 1]) for i in range(4))
            out.append("tread %d %s %s" % (step, "down" if v[1] < 0 else "up", verts))
        elif v[7] >= 10000:
            out.append("triangle %d %d,%d %d,%d %d,%d number %d"
                       % (v[4], v[0], v[1], v[2], v[3], v[5], v[6], v[7] % 10000))
        else:
            out.append("box %d %d,%d %d,%d number %d" % (v[4], v[0], v[1], v[2], v[3], v[7]))
    labels = []
    for v in slots(recs, h, 1, floor):
        if v[4] == 9:
            code = v[3] & 0xFFFF
            raw = bytes([code >> 8, code & 0xFF]) if code > 0xFF else bytes([code])
            labels.append("char %d,%d %d %s" % (v[0], v[1], v[2], raw.decode("cp932")))
    for line in sorted(out) + sorted(labels):
        print(line)


def symbols(plan_path, floor):
    data = open(plan_path, "rb").read()
    recs = [data[i * REC:(i + 1) * REC] for i in range(len(data) // REC)]
    h = words(recs[0])
    for v in slots(recs, h, 1, floor):
        kind = v[4]
        if kind <= 0:
            continue
        if kind >= 1000:
            if kind == 7284:
                print("circle %d,%d %d" % (v[0], v[1], v[2]))
            else:
                print("arc %d,%d %d %d %d" % (v[0], v[1], v[2], v[3], kind - 1005))
        elif kind == 9:
            code = v[3] & 0xFFFF
            raw = bytes([code >> 8, code & 0xFF]) if code > 0xFF else bytes([code])
            print("char %d,%d %d %s" % (v[0], v[1], v[2], raw.decode("cp932")))
        elif kind == 10:
            print("figure %d,%d %d %d" % (v[0], v[1], v[2] // 10, v[3] * 10 + v[2] % 10))
        elif 13 <= kind <= 16:
            print("symbol %d %d,%d %d,%d %d %d %d" % (kind, v[0], v[1], v[2], v[3], v[5], v[6], v[7]))
        else:
            print("line %d %d,%d %d,%d" % (kind, v[0], v[1], v[2], v[3]))
def fittings(plan_path, floor):
    data = open(plan_path, "rb").read()
    recs = [data[i * REC:(i + 1) * REC] for i in range(len(data) // REC)]
    h = words(recs[0])
    for n, v in enumerate(slots(recs, h, 0, floor), start=1):
        if v[4] != 0 and v[4] % 100 in (2, 4, 5, 6, 7, 11):
            print("opening %d kind %d f6 %d f7 %d f8 %d" % (n, v[4] % 100, v[5], v[6], v[7]))


def number(text):
    v = float(text)
    return str(int(v)) if v == int(v) else repr(v)


def cgparts(path):
    """Each line: floor, code (size x 10 + kind), eight values, quoted file name."""
    import csv
    text = open(path, "rb").read().decode("cp932")
    for row in csv.reader(text.splitlines()):
        if not row:
            continue
        floor = int(float(row[0]))
        code = int(round(float(row[1])))
        kind, size = abs(code) % 10, code // 10 if code >= 0 else -(-code // 10)
        values = " ".join(number(x) for x in row[2:10])
        print("part %d kind %d size %d %s %s" % (floor, kind, size, values, row[10].strip()))


if __name__ == "__main__":
    if sys.argv[1] == "--rooms":
        rooms(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "--cgparts":
        cgparts(sys.argv[2])
    elif sys.argv[1] == "--symbols":
        symbols(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "--fittings":
        fittings(sys.argv[2], int(sys.argv[3]))
    else:
        main(sys.argv[1], sys.argv[2], len(sys.argv) > 3 and sys.argv[3] == "elements")
