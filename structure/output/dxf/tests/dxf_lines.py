#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints, one a line, "limits x0 y0 x1 y1"
and "line x1 y1 x2 y2" for every LINE and "text x y string" for every TEXT
(three decimals). With "linetypes" after the file, every LINE is also
printed as "linetype x1 y1 x2 y2 NAME", NAME the line's own linetype."""
import sys

import ezdxf


def main(path, linetypes=False):
    sys.stdout.reconfigure(encoding="utf-8")
    doc = ezdxf.readfile(path)
    lo = doc.header.get("$LIMMIN", (0, 0))
    hi = doc.header.get("$LIMMAX", (0, 0))
    print("limits %.3f %.3f %.3f %.3f" % (lo[0], lo[1], hi[0], hi[1]))
    for e in doc.modelspace().query("LINE"):
        s, t = e.dxf.start, e.dxf.end
        print("line %.3f %.3f %.3f %.3f" % (s[0], s[1], t[0], t[1]))
        if linetypes:
            print("linetype %.3f %.3f %.3f %.3f %s" % (s[0], s[1], t[0], t[1], e.dxf.linetype))
    for e in doc.modelspace().query("TEXT"):
        p = e.dxf.insert
        print("text %.3f %.3f %s" % (p[0], p[1], e.dxf.text))


if __name__ == "__main__":
    main(sys.argv[1], len(sys.argv) > 2 and sys.argv[2] == "linetypes")
