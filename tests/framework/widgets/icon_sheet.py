#!/usr/bin/env python3
"""Independent decoder of "Icon.idx"/"Icon.dat": lays every icon of every class on one sheet
(class per row, 20 x 20 cells, transparent ground) and writes it as a PAM (RGB_ALPHA) file.
Usage: icon_sheet.py Icon.idx Icon.dat out.pam"""
import struct
import sys

CELL = 20


def main():
    idx = open(sys.argv[1], "rb").read()
    dat = open(sys.argv[2], "rb").read()
    (count,) = struct.unpack_from("<H", idx, 16)
    at = 18
    classes = []
    for _ in range(count):
        _, class_id, _, icons = struct.unpack_from("<IHIH", idx, at)
        at += 12
        entries = []
        for _ in range(icons):
            icon_id, _, offset = struct.unpack_from("<HII", idx, at)
            at += 10
            entries.append((icon_id, offset))
        classes.append(entries)
    width = CELL * max(len(c) for c in classes)
    height = CELL * len(classes)
    sheet = bytearray(width * height * 4)
    for row, entries in enumerate(classes):
        for col, (_, offset) in enumerate(entries):
            w, h, bpr, bpp = struct.unpack_from("<HHHH", dat, offset + 6)
            pixels = dat[offset + 14: offset + 14 + bpr * h]
            p = offset + 14 + bpr * h
            (k,) = struct.unpack_from("<I", dat, p)
            transparent = dat[p + 4]
            colours = struct.unpack_from("<%dI" % k, dat, p + 5)
            for y in range(h):
                for x in range(w):
                    i = pixels[y * bpr + x]
                    c = colours[i]
                    a = 0 if (transparent and i == 0) else 255
                    o = ((row * CELL + y) * width + col * CELL + x) * 4
                    sheet[o:o + 4] = bytes((c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, a))
    with open(sys.argv[3], "wb") as out:
        out.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                  % (width, height))
        out.write(sheet)


main()
