#!/usr/bin/python3
"""Independent reader of the 3D program's settings files.

read_cg_settings.py cgd FILE  -> o<i>=<value> for the 29 options and
                                 c<i>=<r>,<g>,<b> (0-255) for the 15 colours
read_cg_settings.py cgt FILE  -> f<i>=<value> for the 18 use flags and
                                 p<i>=<path> for the 173 texture paths
Lines are CR LF ended and Shift_JIS (code page 932).
"""
import struct
import sys


def single(text):
    """A real as the single-precision value it is held as."""
    return struct.unpack('<f', struct.pack('<f', float(text)))[0]


def lines_of(path):
    data = open(path, 'rb').read().decode('cp932')
    if not data.endswith('\r\n'):
        raise SystemExit('not CR LF ended')
    return data[:-2].split('\r\n')


def cgd(path):
    lines = lines_of(path)
    assert len(lines) == 44, len(lines)
    order = ([('o', i) for i in range(20)] + [('c', i) for i in range(12)] +
             [('o', i) for i in range(20, 27)] + [('c', 12), ('o', 27), ('o', 28), ('c', 13), ('c', 14)])
    out = {}
    for (kind, i), line in zip(order, lines):
        if kind == 'o':
            out['o%d' % i] = str(int(line))
        else:
            parts = line.split(',')
            assert len(parts) == 3, line
            out['c%d' % i] = ','.join(str(int(round(single(p) * 255))) for p in parts)
    return out


def cgt(path):
    lines = lines_of(path)
    assert len(lines) == 191, len(lines)
    order = []
    for i in range(13):
        order += [('f', i), ('p', i)]
    order += [('f', 13), ('f', 14), ('f', 15)] + [('p', i) for i in range(13, 136)]
    order += [('f', 16)] + [('p', i) for i in range(136, 152)]
    order += [('f', 17)] + [('p', i) for i in range(152, 173)]
    out = {}
    for (kind, i), line in zip(order, lines):
        if kind == 'f':
            out['f%d' % i] = str(int(line))
        else:
            assert line.startswith('"') and line.endswith('"'), line
            out['p%d' % i] = line[1:-1]
    return out


def main():
    kind, path = sys.argv[1], sys.argv[2]
    values = cgd(path) if kind == 'cgd' else cgt(path)
    for key in sorted(values):
        sys.stdout.write('%s=%s\n' % (key, values[key]))


main()
