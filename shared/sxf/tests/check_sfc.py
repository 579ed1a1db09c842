#!/usr/bin/python3
"""A small, independent reader of the SXF ".sfc" exchange structure
(ISO 10303-21 clear text, features in "/*SXF ... SXF*/" comments).

Checks the frame (ISO-10303-21; HEADER; ... ENDSEC; DATA; ... ENDSEC;
END-ISO-10303-21;), that instance numbers start at 10 and rise by 10, and
that every feature is name(args) with balanced quotes. Prints
"ok", "instances <n>", "count <feature> <n>", "first <feature> <args...>"
per feature kind, or "error <text>" and exits 1.
"""
import re
import sys


def fail(msg):
    print("error", msg)
    sys.exit(1)


def split_args(body):
    """Splits the argument text of a feature at top-level commas; quotes are
    ' or the two-character \\' delimiter; parentheses inside quotes are text."""
    args, cur, i, quote, depth = [], "", 0, None, 0
    while i < len(body):
        c = body[i]
        if quote is None:
            if body.startswith("\\'", i):
                quote = "\\'"
                cur += c + body[i + 1]
                i += 2
                continue
            if c == "'":
                quote = "'"
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
            elif c == "," and depth == 0:
                args.append(cur)
                cur = ""
                i += 1
                continue
            cur += c
            i += 1
        else:
            if quote == "\\'" and body.startswith("\\'", i):
                cur += body[i:i + 2]
                i += 2
                quote = None
                continue
            if quote == "'" and c == "'":
                quote = None
            cur += c
            i += 1
    if quote is not None or depth != 0:
        fail("unbalanced: " + body)
    args.append(cur)
    return args


def main(path):
    sys.stdout.reconfigure(encoding="utf-8")
    raw = open(path, "rb").read()
    if b"\n" in raw.replace(b"\r\n", b""):
        fail("bare line feed")
    text = raw.decode("cp932")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    head = ["ISO-10303-21;", "HEADER;"]
    if lines[:2] != head:
        fail("header start")
    try:
        data = lines.index("DATA;")
    except ValueError:
        fail("no DATA;")
    if lines[data - 1] != "ENDSEC;" or not lines[2].startswith("FILE_DESCRIPTION(") \
            or not any(l.startswith("FILE_NAME('") for l in lines[:data]) \
            or not any(l.startswith("FILE_SCHEMA((") for l in lines[:data]):
        fail("header section")
    stamp = [l for l in lines[:data] if re.match(r"^    '(?:\d{4}-\d\d-\d\d|\d\d-\d\d-\d{4})T\d\d:\d\d:\d\d',$", l)]
    if len(stamp) != 1:
        fail("time stamp")
    if lines[-2:] != ["ENDSEC;", "END-ISO-10303-21;"]:
        fail("end")
    body = lines[data + 1:-2]
    if len(body) % 3:
        fail("comment frame")
    counts, first, expect = {}, {}, 10
    for k in range(0, len(body), 3):
        a, b, c = body[k:k + 3]
        if a != "/*SXF" or c != "SXF*/":
            fail("comment frame at %d" % k)
        m = re.match(r"^#(\d+) = ([a-z_]+)\((.*)\)$", b)
        if not m:
            fail("instance: " + b)
        if int(m.group(1)) != expect:
            fail("number %s, expected %d" % (m.group(1), expect))
        expect += 10
        name = m.group(2)
        args = split_args(m.group(3))
        counts[name] = counts.get(name, 0) + 1
        first.setdefault(name, args)
    print("ok")
    print("instances", len(body) // 3)
    for name in sorted(counts):
        print("count", name, counts[name])
        print("first", name, "|".join(first[name]))


if __name__ == "__main__":
    main(sys.argv[1])
