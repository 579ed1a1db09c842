#!/usr/bin/python3
"""Independent check of a DXF file written by the conversions, with ezdxf.

Prints one line per fact: "codepage <$DWGCODEPAGE> <encoding used>",
"audit <errors>", "count <TYPE> <layer> <n>",
"fitzero <n>" (fitted texts whose two points are equal), "outside <n>"
(entity points outside the header limits), "text <layer> <text>" per TEXT.
"""
import sys

import ezdxf


def main(path):
    sys.stdout.reconfigure(encoding="utf-8")
    # The header declares the code page: no encoding is given here.
    doc = ezdxf.readfile(path)
    print("codepage", doc.header.get("$DWGCODEPAGE", "-"), doc.encoding)
    auditor = doc.audit()
    print("audit", len(auditor.errors))
    lo = doc.header.get("$LIMMIN", (0, 0))
    hi = doc.header.get("$LIMMAX", (0, 0))
    counts = {}
    fitzero = 0
    outside = 0

    def inside(p):
        return lo[0] - 1e-6 <= p[0] <= hi[0] + 1e-6 and lo[1] - 1e-6 <= p[1] <= hi[1] + 1e-6

    for e in doc.modelspace():
        t = e.dxftype()
        key = (t, e.dxf.layer)
        counts[key] = counts.get(key, 0) + 1
        pts = []
        if t == "LINE":
            pts = [e.dxf.start, e.dxf.end]
        elif t in ("CIRCLE", "ARC"):
            c, r = e.dxf.center, e.dxf.radius
            pts = [(c[0] - r, c[1] - r), (c[0] + r, c[1] + r)]
        elif t == "TEXT":
            pts = [e.dxf.insert]
            if e.dxf.get("halign", 0) == 5:
                a = e.dxf.get("align_point", e.dxf.insert)
                pts.append(a)
                if abs(a[0] - e.dxf.insert[0]) < 1e-9 and abs(a[1] - e.dxf.insert[1]) < 1e-9:
                    fitzero += 1
            print("text", e.dxf.layer, e.dxf.text)
        for p in pts:
            if not inside(p):
                outside += 1
    for (t, layer), n in sorted(counts.items()):
        print("count", t, layer, n)
    print("fitzero", fitzero)
    print("outside", outside)


if __name__ == "__main__":
    main(sys.argv[1])
