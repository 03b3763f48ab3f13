#!/usr/bin/env python3
"""Writes the map's base layer from Natural Earth's 1:50m land and countries.

Natural Earth is in the public domain. Its 1:50m countries come as TopoJSON
in the npm package world-atlas (countries-50m.json: the objects "countries"
and "land" over shared arcs):

    npm pack world-atlas && tar xzf world-atlas-*.tgz
    tools/naturalearth.py package/countries-50m.json source/images/naturalearth.bin

The file (little-endian), read by MapBase (source/mapbase.cpp):
    "TNE1"
    two sections, in this order: land rings, borders; each a u32 count of
    lines, then per line a u32 count of points and the points as i32
    longitude, i32 latitude in 1e-4 degrees.
The rings are filled as land and drawn as coastlines, without their
stretches along the map's frame (the antimeridian, the south pole); borders
are the arcs two countries share that are not coast.
"""

import json
import struct
import sys

UNIT = 1e4  # points per degree


def decode_arcs(topology):
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale[0] + translate[0], y * scale[1] + translate[1]))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    return arcs[index] if index >= 0 else list(reversed(arcs[~index]))


def rings_of(geometry):
    if geometry["type"] == "Polygon":
        return geometry["arcs"]
    if geometry["type"] == "MultiPolygon":
        return [ring for polygon in geometry["arcs"] for ring in polygon]
    return []


def stitch(arcs, ring):
    points = []
    for index in ring:
        part = arc_points(arcs, index)
        points.extend(part if not points else part[1:])
    return points


def quantised(points):
    out = []
    for lon, lat in points:
        q = (round(lon * UNIT), round(lat * UNIT))
        if not out or out[-1] != q:
            out.append(q)
    return out


def section(lines):
    data = struct.pack("<I", len(lines))
    for line in lines:
        data += struct.pack("<I", len(line))
        data += b"".join(struct.pack("<ii", lon, lat) for lon, lat in line)
    return data


def main():
    topology = json.load(open(sys.argv[1]))
    arcs = decode_arcs(topology)
    land = [g for g in topology["objects"]["land"]["geometries"]]
    countries = topology["objects"]["countries"]["geometries"]

    rings = []
    land_arcs = set()
    for geometry in land:
        for ring in rings_of(geometry):
            rings.append(quantised(stitch(arcs, ring)))
            land_arcs.update(i if i >= 0 else ~i for i in ring)

    used = {}
    for geometry in countries:
        for ring in rings_of(geometry):
            for i in ring:
                a = i if i >= 0 else ~i
                used.setdefault(a, set()).add(id(geometry))
    borders = [quantised(arcs[a]) for a in sorted(used)
               if len(used[a]) > 1 and a not in land_arcs]

    rings = [r for r in rings if len(r) > 2]
    borders = [b for b in borders if len(b) > 1]
    with open(sys.argv[2], "wb") as out:
        out.write(b"TNE1" + section(rings) + section(borders))
    print("%d land rings, %d borders, %d points" % (
        len(rings), len(borders), sum(map(len, rings)) + sum(map(len, borders))))


if __name__ == "__main__":
    main()
