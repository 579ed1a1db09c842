#!/usr/bin/env python3
"""Checks a saved generated drawing against its record layout, on its own.

Usage: check_drawing.py faces FILE COUNT   (elevation, interior elevation: COUNT 4)
       check_drawing.py lines FILE         (perspectives, coloured drawing)
       check_drawing.py site FILE          (site plan)

From the data records alone it works out what the header must hold and
prints every disagreement, one a line; the exit status is 1 when there is
any. Face files: each face's records run from the end of the face before it,
every record but the last full (25 entries in use), the last one with a free
last entry; the header ends and the extents (points of kinds 1 to 1000, the
first point only for kinds 11 and 12) follow from them. Line lists: the
record count and the extents over the lines of colour 1. Site plans: the
lines are packed from record 2 and the file ends with the first record that
is not full. Prints "ok" and the live element counts when all agree.
"""
import struct
import sys


def records(path):
    data = open(path, "rb").read()
    n = len(data) // 256
    return [struct.unpack("<125h", data[256 * r:256 * r + 250]) + (data[256 * r + 250:256 * r + 256],)
            for r in range(n)], len(data) % 256


def entries(rec):
    return [rec[5 * e:5 * e + 5] for e in range(25)]


def extents(points):
    if not points:
        return (0, 0, 0, 0)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), max(xs), min(ys), max(ys))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    recs, stray = records(path)
    bad = []
    if stray:
        bad.append("stray bytes %d" % stray)
    for i, r in enumerate(recs):
        if r[125] != b"\0" * 6:
            bad.append("record %d: reserved bytes not zero" % (i + 1))
    h = recs[0]
    counts = []
    if mode == "faces":
        faces = int(sys.argv[3])
        r = 1  # last record of the face before (the header)
        for f in range(1, faces + 1):
            pts = []
            live = 0
            start = r + 1
            while True:
                r += 1
                if r > len(recs):
                    bad.append("face %d runs past the file" % f)
                    break
                es = entries(recs[r - 1])
                used = [e for e in es if e[4] > 0]
                # live entries are packed at the front of a record
                if any(e[4] > 0 for e in es[len(used):]) or any(any(e) for e in es[len(used):]):
                    bad.append("record %d: entries not packed" % r)
                live += len(used)
                for e in used:
                    if 1 <= e[4] <= 1000:
                        pts.append((e[0], e[1]))
                        if e[4] not in (11, 12):
                            pts.append((e[2], e[3]))
                if len(used) < 25:
                    break
            counts.append(live)
            if f <= 4:
                if h[f] != r:
                    bad.append("face %d: header end %d, records end at %d (from %d)" % (f, h[f], r, start))
                want = extents(pts)
                got = tuple(h[10 + 5 * (f - 1):14 + 5 * (f - 1)])
                if got != want:
                    bad.append("face %d: extents %s, worked out %s" % (f, got, want))
        for f in range(faces + 1, 5):
            if h[f] != 0 or any(h[10 + 5 * (f - 1):14 + 5 * (f - 1)]):
                bad.append("face %d is not held but its header words are set" % f)
        if h[0] != 1 or h[6] != 0 and faces < 5:
            bad.append("words 0 and 6: %d %d" % (h[0], h[6]))
        if r != len(recs):
            bad.append("the faces end at record %d, the file at %d" % (r, len(recs)))
    elif mode == "lines":
        count = h[0]
        if count + 1 > len(recs):
            bad.append("count %d past the file's %d records" % (count, len(recs)))
        pts = []
        live = 0
        for k in range(1, min(count, len(recs) - 1) + 1):
            es = entries(recs[k])
            used = [e for e in es if e[4] > 0]
            if any(any(e) for e in es[len(used):]):
                bad.append("record %d: lines not packed" % (k + 1))
            if k < count and len(used) < 25:
                bad.append("record %d is not full but not the last" % (k + 1))
            if k == count and len(used) == 25:
                bad.append("last record %d is full" % (k + 1))
            live += len(used)
            for e in used:
                if e[4] == 1:
                    pts += [(e[0], e[1]), (e[2], e[3])]
        counts.append(live)
        if tuple(h[5:9]) != extents(pts):
            bad.append("extents %s, worked out %s" % (tuple(h[5:9]), extents(pts)))
        if len(recs) != count + 1:
            bad.append("the lines end at record %d, the file at %d" % (count + 1, len(recs)))
    elif mode == "site":
        live = 0
        for k in range(1, len(recs)):
            es = entries(recs[k])
            used = [e for e in es if e[4] > 0]
            if any(any(e) for e in es[len(used):]):
                bad.append("record %d: lines not packed" % (k + 1))
            if len(used) < 25 and k != len(recs) - 1:
                bad.append("record %d is not full but lines follow" % (k + 1))
            live += len(used)
        counts.append(live)
        if any(h[16:125]):
            bad.append("reserved header words set")
    for b in bad:
        print(b)
    if bad:
        sys.exit(1)
    print("ok " + " ".join(str(c) for c in counts))


if __name__ == "__main__":
    main()
