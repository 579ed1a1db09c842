#!/usr/bin/python3
"""Reads a DXF file with both of ezdxf's loaders: the strict one
(ezdxf.readfile) and the one for damaged files (ezdxf.recover.readfile),
which ezdxf's own view, draw and audit commands use and which takes the
header's code page only from a header that also names the version.

Prints one line per fact:
  "version <$ACADVER>" as the file's header has it ("-" when it has none)
  "encoding <strict loader's> <recover loader's>"
  "decoding <n>"  the recover loader's decoding errors
  "same <0|1>"    1 when both loaders read the same texts, line-type
                  descriptions, layer and style names
  "text <text>"   each TEXT with a character outside ASCII (recover loader)
  "ltype <name> <description>" each line type whose description has one
"""
import sys

import ezdxf
from ezdxf import recover


def names(doc):
    texts = [e.dxf.text for e in doc.modelspace().query("TEXT")]
    ltypes = [(lt.dxf.name, lt.dxf.get("description", "")) for lt in doc.linetypes]
    layers = [layer.dxf.name for layer in doc.layers]
    styles = [s.dxf.name for s in doc.styles]
    return texts, ltypes, layers, styles


def wide(text):
    return any(ord(c) > 127 for c in text)


def header_version(path):
    lines = open(path, "rb").read().decode("ascii", "replace").splitlines()
    for i, line in enumerate(lines):
        if line.strip() == "ENDSEC":
            break
        if line.strip() == "$ACADVER" and i + 2 < len(lines):
            return lines[i + 2].strip()
    return "-"


def main(path):
    sys.stdout.reconfigure(encoding="utf-8", errors="backslashreplace")
    strict = ezdxf.readfile(path)
    doc, auditor = recover.readfile(path)
    print("version", header_version(path))
    print("encoding", strict.encoding, doc.encoding)
    decoding = [e for e in auditor.errors if "decoding" in e.message.lower()]
    print("decoding", len(decoding))
    print("same", 1 if names(strict) == names(doc) else 0)
    texts, ltypes, _, _ = names(doc)
    for t in texts:
        if wide(t):
            print("text", t)
    for name, description in ltypes:
        if wide(description):
            print("ltype", name, description)


if __name__ == "__main__":
    main(sys.argv[1])
