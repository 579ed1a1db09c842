#!/usr/bin/python3
"""Reads a detail DXF file through ezdxf and checks what every detail DXF must
hold, worked out by hand from the writer's fixed tables: the HEADER values
(the limits the sheet's; the extents the sheet's, widened to whatever the
entities reach past it as ezdxf measures them, texts in its monospaced font,
give or take a text's height),
the four line types with their dashes, the 16 layers in order with flags,
colours and line types (layer "120" in colour 3 for the plan detail, 7 for the
section detail; no "121"), the two text styles, an empty BLOCKS section; then
that every TEXT on layer "90" in the style MONOTXT is fitted between its
insertion point and a point 100 units per character to the right or upward.

Usage: check_detail_dxf.py FILE plan|section HW HH [X1 Y1 X2 Y2 [HEIGHT]]
With X1 .. Y2, a LINE from (X1, Y1) to (X2, Y2) must be among the lines
(within 0.5 at each end); with HEIGHT, every TEXT has that height.
Prints "lines <n> texts <n> circles <n> arcs <n>", or the first fault and
exits 1.
"""
import sys

import ezdxf
from ezdxf import bbox

ezdxf.options.use_matplotlib = False
path, family, hw, hh = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
doc = ezdxf.readfile(path)
faults = []


def want(what, got, expected):
    if got != expected:
        faults.append(f"{what}: {got!r}, expected {expected!r}")


h = doc.header
for name, xy in (("$LIMMIN", (-hw, -hh)), ("$LIMMAX", (hw, hh))):
    want(name, tuple(h[name])[:2], xy)
reach = bbox.extents(doc.modelspace())
lo = (min(-hw, reach.extmin.x), min(-hh, reach.extmin.y)) if reach.has_data else (-hw, -hh)
hi = (max(hw, reach.extmax.x), max(hh, reach.extmax.y)) if reach.has_data else (hw, hh)
ext_lo, ext_hi = tuple(h["$EXTMIN"])[:2], tuple(h["$EXTMAX"])[:2]
for k in (0, 1):
    if not (lo[k] - 600 <= ext_lo[k] <= lo[k] + 1e-6 and hi[k] - 1e-6 <= ext_hi[k] <= hi[k] + 600):
        faults.append(f"$EXTMIN {ext_lo!r} $EXTMAX {ext_hi!r}, what is written reaches {lo!r} .. {hi!r}")
want("$INSBASE", tuple(h["$INSBASE"])[:2], (0, 0))
for name, value in (("$GRIDMODE", 0), ("$ORTHOMODE", 0), ("$REGENMODE", 1), ("$LTSCALE", 2000),
                    ("$OSMODE", 0), ("$ATTMODE", 1), ("$TEXTSIZE", 100), ("$TEXTSTYLE", "MONOTXT"),
                    ("$CELTYPE", "CONTINUOUS"), ("$CECOLOR", 4), ("$USERR1", 581200), ("$USERR2", -32050),
                    ("$USERR3", -32050), ("$USERR4", 32050), ("$USERR5", 32050)):
    want(name, h[name], value)

dashes = {"CONTINUOUS": (0.0, []), "HIDDEN": (5.0, [3.75, -1.25]), "DOT": (2.5, [1.25, -1.25]),
          "DASHDOT": (10.0, [6.25, -1.25, 1.25, -1.25])}
for name, (length, elements) in dashes.items():
    if name not in doc.linetypes:
        faults.append(f"line type {name} missing")
        continue
    lt = doc.linetypes.get(name)
    pattern = list(lt.pattern_tags.tags) if lt.pattern_tags else []
    got = [t.value for t in pattern if t.code == 49]
    total = [t.value for t in pattern if t.code == 40]
    want(f"{name} dashes", got, elements)
    if elements:
        want(f"{name} length", total[:1], [length])

c120 = 3 if family == "plan" else 7
layers = [("0", 0, 7, "CONTINUOUS"), ("1", 64, 7, "CONTINUOUS"), ("2", 64, 7, "HIDDEN"),
          ("5", 64, 7, "CONTINUOUS"), ("6", 64, 7, "HIDDEN"), ("90", 64, 7, "CONTINUOUS"),
          ("120", 64, c120, "CONTINUOUS"), ("20", 64, 7, "CONTINUOUS"), ("25", 64, 7, "CONTINUOUS"),
          ("40", 64, 1, "DASHDOT"), ("50", 64, 1, "CONTINUOUS"), ("60", 64, 3, "CONTINUOUS"),
          ("70", 64, 3, "CONTINUOUS"), ("80", 64, 3, "CONTINUOUS"), ("85", 64, 3, "CONTINUOUS"),
          ("100", 64, 7, "CONTINUOUS")]
# ezdxf adds its own "Defpoints" layer on reading.
want("layers", [l.dxf.name for l in doc.layers if l.dxf.name != "Defpoints"], [l[0] for l in layers])
for name, flags, colour, ltype in layers:
    if name in doc.layers:
        l = doc.layers.get(name)
        want(f"layer {name}", (l.dxf.flags, l.dxf.color, l.dxf.linetype), (flags, colour, ltype))

for name, last, big in (("MONOTXT", 100, ""), ("BIGFONT", 300, "BIGFONT")):
    if name not in doc.styles:
        faults.append(f"style {name} missing")
        continue
    s = doc.styles.get(name)
    want(f"style {name}", (s.dxf.height, s.dxf.width, s.dxf.last_height, s.dxf.font, s.dxf.bigfont),
         (0, 0, last, "txt", big))
user_blocks = [b.name for b in doc.blocks if not b.name.startswith("*")]
want("blocks", user_blocks, [])

msp = doc.modelspace()
texts = msp.query("TEXT")
for t in texts:
    if t.dxf.style != "MONOTXT":
        want("BIGFONT text layer", t.dxf.layer, "90")
        continue
    n = len(t.dxf.text) * 100
    x, y = t.dxf.insert.x, t.dxf.insert.y
    upward = abs(t.dxf.get("rotation", 0) - 90) < 1e-9
    end = (x, y + n) if upward else (x + n, y)
    got = (t.dxf.layer, t.dxf.width, t.dxf.valign, t.dxf.halign, tuple(t.dxf.align_point)[:2])
    want(f"text {t.dxf.text!r} at ({x}, {y})", got, ("90", .727272, 0, 5, end))
    if len(faults) > 5:
        break
if len(sys.argv) >= 9:
    a = [float(v) for v in sys.argv[5:9]]
    near = lambda p, x, y: abs(p.x - x) <= .5 and abs(p.y - y) <= .5
    if not any(near(e.dxf.start, a[0], a[1]) and near(e.dxf.end, a[2], a[3]) for e in msp.query("LINE")):
        faults.append(f"no line from ({a[0]}, {a[1]}) to ({a[2]}, {a[3]})")
if len(sys.argv) >= 10:
    heights = sorted({round(t.dxf.height, 6) for t in texts})
    want("text heights", heights, [float(sys.argv[9])] if texts else [])

if faults:
    print("\n".join(faults[:8]), file=sys.stderr)
    sys.exit(1)
print(f"lines {len(msp.query('LINE'))} texts {len(texts)} circles {len(msp.query('CIRCLE'))} "
      f"arcs {len(msp.query('ARC'))}")
