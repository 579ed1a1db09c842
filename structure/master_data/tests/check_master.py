#!/usr/bin/python3
"""Decodes the shipped KSIZE.K, ZAI01.K and ZAISET.K with struct alone and
compares them with the readable source under data/master/. Prints "OK" or
the first differences. Usage: check_master.py <data/master folder> <program folder>"""
import os
import struct
import sys

src, bin_ = sys.argv[1], sys.argv[2]
errors = []


def lines(name):
    with open(os.path.join(src, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.strip() and not line.startswith("#"):
                yield line.split("\t")


def field(raw, width):
    assert len(raw) == width
    return raw.decode("cp932").rstrip(" ")


def load(name, records):
    with open(os.path.join(bin_, name), "rb") as f:
        data = f.read()
    if len(data) != records * 256:
        errors.append(f"{name}: {len(data)} bytes, expected {records * 256}")
    return data


k = load("KSIZE.K", 1)
for slot, value, *_ in lines("KSIZE.txt"):
    s = int(slot)
    got, tail = struct.unpack_from("<hh", k, 4 * (s - 1))
    if got != int(value) or tail != 0:
        errors.append(f"KSIZE slot {s}: {got} {tail}")

z = load("ZAI01.K", 40)
for n, name, grade, long_, short, value in lines("ZAI01.txt"):
    n = int(n)
    off = 256 * ((n - 1) // 4) + 64 * ((n - 1) % 4)
    e = z[off:off + 64]
    rname, rgrade = field(e[4:16], 12), field(e[16:26], 10)
    rl, rs = struct.unpack_from("<hh", e, 46)
    (rv,) = struct.unpack_from("<h", e, 62)
    want = (name, "" if grade == "-" else grade, int(long_), int(short), int(value))
    if (rname, rgrade, rl, rs, rv) != want:
        errors.append(f"ZAI01 entry {n}: {(rname, rgrade, rl, rs, rv)} != {want}")
    if e[0:4] != b"\0" * 4 or e[26:46] != b"\0" * 20 or e[50:62] != b"\0" * 12:
        errors.append(f"ZAI01 entry {n}: reserved bytes set")

t = load("ZAISET.K", 18)
for m, caption, entry, species, grade, w, h in lines("ZAISET.txt"):
    m = int(m)
    off = 256 * (m // 3) + 84 * (m % 3)
    (re,) = struct.unpack_from("<h", t, off)
    rs, rg = field(t[off + 2:off + 14], 12), field(t[off + 14:off + 24], 10)
    soff = 256 * (15 + m // 15) + 12 * (m % 15)
    rw, rh = struct.unpack_from("<hh", t, soff)
    want = (int(entry), species, grade, int(w), int(h))
    if (re, rs, rg, rw, rh) != want:
        errors.append(f"ZAISET member {m}: {(re, rs, rg, rw, rh)} != {want}")
    # The species and grade names agree with the material entry they name.
    eoff = 256 * ((int(entry) - 1) // 4) + 64 * ((int(entry) - 1) % 4)
    if field(z[eoff + 4:eoff + 16], 12) != species or field(z[eoff + 16:eoff + 26], 10) != grade:
        errors.append(f"ZAISET member {m}: entry {entry} names another material")

print("\n".join(errors) if errors else "OK")
