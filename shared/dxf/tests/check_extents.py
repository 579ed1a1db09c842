#!/usr/bin/python3
"""Reads a DXF file with ezdxf and checks its header's extents against what
it holds: every entity's own bounding box (ezdxf.bbox; texts measured as
ezdxf's monospaced font measures them, one height a character, whatever
fonts the machine has) must lie within $EXTMIN .. $EXTMAX.

Prints "extents <xmin> <ymin> <xmax> <ymax>", "limits <xmin> <ymin> <xmax>
<ymax>", "entities <n>", "top <highest y reached>", then "past <TYPE> <box>"
for each entity that reaches past the extents, and "past <n>".
"""
import sys

import ezdxf
from ezdxf import bbox


def main(path):
    sys.stdout.reconfigure(encoding="utf-8")
    ezdxf.options.use_matplotlib = False
    doc = ezdxf.readfile(path)
    lo = doc.header.get("$EXTMIN", (0, 0, 0))
    hi = doc.header.get("$EXTMAX", (0, 0, 0))
    llo = doc.header.get("$LIMMIN", (0, 0))
    lhi = doc.header.get("$LIMMAX", (0, 0))
    print("extents %g %g %g %g" % (lo[0], lo[1], hi[0], hi[1]))
    print("limits %g %g %g %g" % (llo[0], llo[1], lhi[0], lhi[1]))
    n = 0
    past = 0
    top = None
    tol = 1e-6
    for e in doc.modelspace():
        n += 1
        b = bbox.extents([e])
        if not b.has_data:
            continue
        top = b.extmax.y if top is None else max(top, b.extmax.y)
        if (b.extmin.x < lo[0] - tol or b.extmin.y < lo[1] - tol
                or b.extmax.x > hi[0] + tol or b.extmax.y > hi[1] + tol):
            past += 1
            if past <= 10:
                print("past %s %.1f %.1f %.1f %.1f" % (e.dxftype(), b.extmin.x, b.extmin.y,
                                                      b.extmax.x, b.extmax.y))
    print("entities", n)
    print("top %.1f" % (top if top is not None else 0))
    print("past", past)


if __name__ == "__main__":
    main(sys.argv[1])
