#!/usr/bin/python3
"""Lists the line features of an SXF ".sfc" file, read with the independent
reader of shared/sxf/tests, one per line in the drawing units of the DXF
output (paper millimetres x 100, less the sheet's half size):
"line <layer> <type> <x1> <y1> <x2> <y2>", coordinates to three decimals.

  list_sfc_lines.py FILE HALF_WIDTH HALF_HEIGHT
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "sxf", "tests"))
from check_sfc import split_args  # noqa: E402


def main(path, w, h):
    text = open(path, "rb").read().decode("cp932")
    for line in text.split("\r\n"):
        m = re.match(r"^#\d+ = line_feature\((.*)\)$", line)
        if not m:
            continue
        a = [v.strip("'").strip() for v in split_args(m.group(1))]
        x1, y1, x2, y2 = (float(v) for v in a[4:8])
        print("line L%s %s %.3f %.3f %.3f %.3f" % (a[0], a[2], x1 * 100 - w, y1 * 100 - h, x2 * 100 - w, y2 * 100 - h))


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]), float(sys.argv[3]))
