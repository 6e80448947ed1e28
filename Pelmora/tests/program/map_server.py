#!/usr/bin/env python3
"""A geocoder and tile server for the program tests, on 127.0.0.1.

    map_server.py LATITUDE LONGITUDE

Prints "port N" once it listens. "/maps/geo" answers every address with the
point given, in the geocoder's XML form; every other path is a tile: a plain
green PNG of 256 by 256. Each request's path is printed on its own line.
"""

import struct
import sys
import zlib

from test_http import serve


def green_tile():
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = b"\x00" + bytes([0, 160, 0]) * 256
    header = struct.pack(">IIBBBBB", 256, 256, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * 256))
            + chunk(b"IEND", b""))


LATITUDE, LONGITUDE = sys.argv[1], sys.argv[2]
TILE = green_tile()
GEOCODED = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Response><Status><code>200</code></Status>"
            "<Placemark><Point><coordinates>%s,%s,0</coordinates></Point></Placemark></Response></kml>"
            % (LONGITUDE, LATITUDE)).encode()


def answer(path):
    if path.startswith("/maps/geo"):
        return GEOCODED, "text/xml"
    return TILE, "image/png"


serve(answer)
