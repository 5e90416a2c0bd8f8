#!/usr/bin/env python3
"""Writes the input of sondrix-mapwriter for the demo base map.

    mapinput.py --land L.geojson --countries C.geojson --cities cities1000.txt \
        --centre LAT,LON --out input.json [--radius DEG] [--world-population N]

Land and country outlines come as GeoJSON (ogr2ogr from the world-atlas TopoJSON). Places come
from the GeoNames cities1000 table (tab separated: id, name, ascii name, alternate names, lat,
lon, feature class, feature code, country, ..., population at field 14). A place is drawn when
it lies within --radius degrees of the centre or has at least --world-population people. Its name
is the first alternate name written only in Han characters that GB2312 can hold, else the ASCII
name.
"""

import argparse
import json
import sys

# RGB565 colours of the outlines and areas.
LAND_FILL = 0xEF5B  # pale sand
COUNTRY_LINE = 0x8410  # grey
SEA_LINE = 0x3B3F  # blue

# Levels: two small-scale world levels, two detailed ones; the scale value is the length of the
# scale bar in metres.
LEVELS = [
    {"id": 0, "min": 0, "max": 2000, "cell": 0.02},
    {"id": 1, "min": 2000, "max": 50000, "cell": 0.25},
    {"id": 2, "min": 50000, "max": 1000000, "cell": 5.0},
    {"id": 3, "min": 1000000, "max": 100000000, "cell": 30.0},
]


# The engine loads only some layers at bar lengths of 10 km and less (layer 11 alone from 2 to
# 10 km); layer 11 is the one drawn at every scale, so land, borders and places all go there.
EVERY_SCALE_LAYER = 11


def is_han(text):
    return bool(text) and all("\u4e00" <= c <= "\u9fff" for c in text)


def gb2312_can_hold(text):
    try:
        text.encode("gb2312")
        return True
    except UnicodeEncodeError:
        return False


def place_name(ascii_name, alternates):
    for name in alternates.split(","):
        if is_han(name) and gb2312_can_hold(name):
            return name
    return ascii_name


def read_places(path, centre, radius, world_population):
    places = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 15:
                continue
            try:
                lat, lon = float(fields[4]), float(fields[5])
                population = int(fields[14] or 0)
            except ValueError:
                continue
            near = abs(lat - centre[0]) <= radius and abs(lon - centre[1]) <= radius
            if not near and population < world_population:
                continue
            places.append({
                "type": "Feature",
                "geometry": {"type": "Point", "coordinates": [lon, lat]},
                "properties": {"kind": "poi", "class": 1 if population >= 100000 else 2,
                               "layer": EVERY_SCALE_LAYER,
                               "name": place_name(fields[2], fields[3])},
            })
    return places


def outlines(path, line_colour, fill):
    with open(path, encoding="utf-8") as source:
        collection = json.load(source)
    features = []
    for feature in collection.get("features", []):
        geometry = feature.get("geometry")
        if not geometry or geometry.get("type") not in ("Polygon", "MultiPolygon"):
            continue
        properties = {"kind": "background", "class": 1, "colour": line_colour, "width": 1,
                      "layer": EVERY_SCALE_LAYER}
        if fill is not None:
            properties["fill"] = fill
        features.append({"type": "Feature", "geometry": geometry, "properties": properties})
    return features


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--land", required=True)
    parser.add_argument("--countries", required=True)
    parser.add_argument("--cities", required=True)
    parser.add_argument("--centre", required=True, help="LAT,LON in degrees")
    parser.add_argument("--radius", type=float, default=3.0)
    parser.add_argument("--world-population", type=int, default=1000000)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    centre = tuple(float(v) for v in args.centre.split(","))
    features = outlines(args.land, SEA_LINE, LAND_FILL)
    features += outlines(args.countries, COUNTRY_LINE, None)
    places = read_places(args.cities, centre, args.radius, args.world_population)
    features += places
    description = {
        "version": 2,
        "mapId": 50,
        "gcj02": False,
        "bounds": [-180.0, -90.0, 180.0, 90.0],
        "scales": [0, 100000000],
        "levels": LEVELS,
        "features": features,
    }
    with open(args.out, "w", encoding="utf-8") as out:
        json.dump(description, out, ensure_ascii=False)
    print(f"mapinput: {len(features)} objects, {len(places)} places", file=sys.stderr)


if __name__ == "__main__":
    main()
