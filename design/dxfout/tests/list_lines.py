#!/usr/bin/python3
"""Lists the LINE entities of a DXF file, read with ezdxf, one per line:
"line <layer> <linetype> <x1> <y1> <x2> <y2>" (linetype BYLAYER when the
entity names none), coordinates to three decimals."""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path, encoding="cp932")
    for e in doc.modelspace().query("LINE"):
        s, t = e.dxf.start, e.dxf.end
        print("line %s %s %.3f %.3f %.3f %.3f"
              % (e.dxf.layer, e.dxf.get("linetype", "BYLAYER"), s[0], s[1], t[0], t[1]))


if __name__ == "__main__":
    main(sys.argv[1])
