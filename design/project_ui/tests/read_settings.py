#!/usr/bin/python3
"""Independent reader of the settings file "Muprset.isu": every line must be
one double-quoted value in the Japanese code page ended by CR LF; prints the
values one a line."""
import sys

data = open(sys.argv[1], 'rb').read()
if not data.endswith(b'\r\n'):
    sys.exit('file does not end in CR LF')
for raw in data[:-2].split(b'\r\n'):
    if len(raw) < 2 or raw[:1] != b'"' or raw[-1:] != b'"' or b'"' in raw[1:-1]:
        sys.exit('not one quoted value: %r' % raw)
    print(raw[1:-1].decode('cp932'))
