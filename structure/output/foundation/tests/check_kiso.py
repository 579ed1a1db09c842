#!/usr/bin/python3
"""Independent checks of the foundation sheet's footing outlines and hatching.

  check_kiso.py outlines FOOT.GL spec.json
      every pen-down segment of the footing pass lies on the boundary of the
      union of the footing rectangles at 30 or at 100 element units (ends
      extended), within one plotter unit; together they cover the 30 boundary
      and the 100 boundary outside the slabs; no base segment inside a slab;
      outer side lines of footings meeting at less than a right angle may
      run on to their crossing (counted as mitres).
  check_kiso.py hatch HATCH.GL spec.json
      no hatch piece inside a footing band, and the pieces cover the hatch
      lines outside the bands.
  check_kiso.py dxf FILE.DXF FOOT.GL
      every outline segment of the paper plot is a LINE of the DXF within one
      plotter unit after the two transforms.
Prints "ok ..." or the first fault.
"""
import json
import re
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union


def plot_segments(path):
    segs = []
    pd = re.compile(r'^PD ?(-?[\d.]+) ?, ?(-?[\d.]+) ?, ?(-?[\d.]+) ?, ?(-?[\d.]+) ?;$')
    for raw in open(path, 'rb').read().decode('latin-1').split('\n'):
        m = pd.match(raw.strip())
        if m:
            segs.append(tuple(float(v) for v in m.groups()))
    return segs


def to_units(spec, segs):
    s, ox, oy, mx, my = spec['step'], spec['ox'], spec['oy'], spec['minx'], spec['miny']
    return [((x1 - ox) / s * 10 + mx, (oy - y1) / s * 10 + my, (x2 - ox) / s * 10 + mx, (oy - y2) / s * 10 + my)
            for x1, y1, x2, y2 in segs]


def union(footings, h):
    return unary_union([LineString([(a, b), (c, d)]).buffer(h, cap_style=3, join_style=2)
                        for a, b, c, d in footings])


def outlines(gl, spec_path):
    spec = json.load(open(spec_path))
    tol = 10 / spec['step'] + 0.5
    segs = [LineString([(a, b), (c, d)]) for a, b, c, d in to_units(spec, plot_segments(gl))]
    if not segs:
        return 'no segments'
    u30, u100 = union(spec['footings'], 30), union(spec['footings'], 100)
    b30, b100 = u30.boundary.buffer(tol), u100.boundary.buffer(tol)
    slabs = list(polygonize([LineString([(a, b), (c, d)]) for a, b, c, d in spec['slabs']]))
    inner = [p.buffer(-tol) for p in slabs]
    # A footing stopping 1 to 10 units short of (or past) another's line is
    # lengthened to it and a piece of that length appended, as the drawing
    # rules have it: the piece's cap and the sides that run on to the other
    # footing's centre line lie within 30 sqrt 2 + 10 of the meeting point. Such lines
    # are counted, not failed.
    zones = []
    fl = [LineString([(a, b), (c, d)]) for a, b, c, d in spec['footings']]
    for i, f in enumerate(fl):
        for end in (Point(f.coords[0]), Point(f.coords[-1])):
            for j, o in enumerate(fl):
                if i != j and 1 <= o.distance(end) <= 10:
                    zones.append(o.interpolate(o.project(end)).buffer(30 * 2 ** 0.5 + 10 + tol))
    zone = unary_union(zones) if zones else Polygon()
    # Two footings meeting at an end at less than a right angle: their outer
    # side lines run on to where they cross, w / sin(angle / 2) from the
    # meeting point, past the ends of both bands; the bands' ends there are
    # not drawn. Such lines are counted as mitres, not failed.
    import math
    mitres_at = []
    ends = [(f.coords[0], f.coords[-1]) for f in fl]
    for i in range(len(fl)):
        for j in range(i + 1, len(fl)):
            for p in ends[i]:
                for q in ends[j]:
                    if p != q:
                        continue
                    u = [a - b for a, b in zip(ends[i][1] if p == ends[i][0] else ends[i][0], p)]
                    v = [a - b for a, b in zip(ends[j][1] if q == ends[j][0] else ends[j][0], q)]
                    nu, nv = math.hypot(*u), math.hypot(*v)
                    if nu == 0 or nv == 0:
                        continue
                    ang = math.acos(max(-1, min(1, (u[0] * v[0] + u[1] * v[1]) / (nu * nv))))
                    if 0 < ang < math.pi / 2 - 1e-9:
                        mitres_at.append(Point(p).buffer(100 / math.sin(ang / 2) + tol))
    mitre = unary_union(mitres_at) if mitres_at else Polygon()
    overshoots = mitres = 0
    for g in segs:
        on30, on100 = b30.contains(g), b100.contains(g)
        if not (on30 or on100):
            if mitre.contains(g.difference(b30)) or mitre.contains(g.difference(b100)):
                mitres += 1
                continue
            if zone.contains(g.difference(b30)) or zone.contains(g.difference(b100)):
                overshoots += 1
                continue
            return 'off the bands: %s' % list(g.coords)
        if on100 and not on30:
            mid = g.interpolate(0.5, normalized=True)
            if any(p.contains(mid) for p in inner):
                return 'base inside a slab: %s' % list(g.coords)
    drawn = unary_union([g.buffer(tol) for g in segs])
    miss30 = u30.boundary.difference(mitre).difference(drawn).length
    hidden = unary_union(slabs) if slabs else Polygon()
    miss100 = u100.boundary.difference(mitre).difference(hidden.buffer(tol)).difference(drawn).length
    if miss30 > 1 or miss100 > 1:
        return 'uncovered boundary: %.1f at 30, %.1f at 100' % (miss30, miss100)
    return 'ok %d segments, %d slabs, %d mitres, %d overshoots' % (len(segs), len(slabs), mitres, overshoots)


def hatch(gl, spec_path):
    spec = json.load(open(spec_path))
    tol = 10 / spec['step'] + 0.5
    segs = [LineString([(a, b), (c, d)]) for a, b, c, d in to_units(spec, plot_segments(gl))]
    bands = union(spec['footings'], 30)
    core = bands.buffer(-tol)
    for g in segs:
        if core.intersects(g):
            return 'hatch inside a band: %s' % list(g.coords)
    lines = unary_union([LineString([(a, b), (c, d)]) for a, b, c, d in spec['hatch']])
    outside = lines.difference(bands.buffer(15 + tol)).length
    drawn = unary_union(segs).length if segs else 0
    if drawn < outside:
        return 'hatch lost: drawn %.1f of %.1f' % (drawn, outside)
    return 'ok %d pieces' % len(segs)


def dxf(path, gl):
    import ezdxf
    doc = ezdxf.readfile(path)
    lines = [(e.dxf.start, e.dxf.end) for e in doc.modelspace().query('LINE')]
    # DXF units are hundredths of a millimetre from the sheet centre; the
    # plot's tenths of a millimetre from the corner of the A3 area.
    got = [((s[0] + 19500) / 10, (s[1] + 13600) / 10, (e[0] + 19500) / 10, (e[1] + 13600) / 10)
           for s, e in lines]

    def near(a, b):
        return abs(a[0] - b[0]) <= 1.0001 and abs(a[1] - b[1]) <= 1.0001

    missed = 0
    segs = plot_segments(gl)
    for x1, y1, x2, y2 in segs:
        if not any((near((x1, y1), g[:2]) and near((x2, y2), g[2:])) or
                   (near((x1, y1), g[2:]) and near((x2, y2), g[:2])) for g in got):
            missed += 1
            if missed == 1:
                first = (x1, y1, x2, y2)
    if missed:
        return 'missed %d of %d, first %s' % (missed, len(segs), first)
    return 'ok %d outline lines of %d' % (len(segs), len(got))


def main():
    mode = sys.argv[1]
    if mode == 'outlines':
        print(outlines(sys.argv[2], sys.argv[3]))
    elif mode == 'hatch':
        print(hatch(sys.argv[2], sys.argv[3]))
    elif mode == 'dxf':
        print(dxf(sys.argv[2], sys.argv[3]))


main()
