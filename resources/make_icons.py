#!/usr/bin/env python3
"""Regenerate the icons in resources/icons/ (standard library only).

Every picture is a grid of one-letter colour keys; '.' is transparent.
Output is byte-for-byte reproducible: no timestamps, fixed palette order,
fixed zlib level. Run it from anywhere: python3 resources/make_icons.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "icons")

# The classic 16-colour palette in the order Windows icon editors use.
VGA16 = [
    (0x00, 0x00, 0x00),  # 0 black (also the XOR value under transparent pixels)
    (0x80, 0x00, 0x00),  # 1 maroon
    (0x00, 0x80, 0x00),  # 2 green
    (0x80, 0x80, 0x00),  # 3 olive
    (0x00, 0x00, 0x80),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x00, 0x80, 0x80),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 silver
    (0x80, 0x80, 0x80),  # 8 grey
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 lime
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 fuchsia
    (0x00, 0xFF, 0xFF),  # 14 aqua
    (0xFF, 0xFF, 0xFF),  # 15 white
]

TRANSPARENT = "."


# --------------------------------------------------------------------------
# Pictures


def grid(rows, size=16):
    rows = [r for r in rows]
    assert len(rows) == size, "picture must have %d rows" % size
    for r in rows:
        assert len(r) == size, "row %r is not %d wide" % (r, size)
    return rows


# Blank page with the top-right corner folded down.
PAGE = grid([
    "..KKKKKKKK......",
    "..KWWWWWWGK.....",
    "..KWWWWWWGSK....",
    "..KWWWWWWGWSK...",
    "..KWWWWWWGGGGK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWWWWWWWWWK..",
    "..KKKKKKKKKKKK..",
])
PAGE_COLOURS = {"K": 0, "G": 8, "S": 7, "W": 15}

# Open folder: darker back with its tab, lighter front flap tilted forward.
FOLDER = grid([
    "................",
    "................",
    ".OOOO...........",
    "ODDDDO..........",
    "ODDDDDOOOOOOO...",
    "ODDDDDDDDDDDDO..",
    "ODDDOOOOOOOOOOOO",
    "ODDOHHHHHHHHHHHO",
    "ODDOYYYYYYYYYYO.",
    "ODOYYYYYYYYYYYO.",
    "ODOYYYYYYYYYYO..",
    "OOYYYYYYYYYYYO..",
    "OOYYYYYYYYYYO...",
    "OOOOOOOOOOOOO...",
    "................",
    "................",
])
FOLDER_COLOURS = {
    "O": (0x6E, 0x4E, 0x0A),  # outline, dark brown
    "D": (0xD0, 0x9A, 0x1C),  # back of the folder, in shadow
    "Y": (0xFF, 0xD2, 0x3C),  # front flap
    "H": (0xFF, 0xEC, 0x9A),  # light catching the flap's upper edge
}

# 3.5" diskette: dark body, metal shutter with its slot, white label.
DISK = grid([
    "................",
    ".KKKKKKKKKKKKK..",
    ".KBBMMMMMMMBBBK.",
    ".KBBMMMMMsMBBBK.",
    ".KBBMMMMMsMBBBK.",
    ".KBBMMMMMsMBBBK.",
    ".KBBMMMMMMMBBBK.",
    ".KBBBBBBBBBBBBK.",
    ".KBWWWWWWWWWWBK.",
    ".KBWLLLLLLLLWBK.",
    ".KBWWWWWWWWWWBK.",
    ".KBWLLLLLLLLWBK.",
    ".KBWWWWWWWWWWBK.",
    ".KBWWWWWWWWWWBK.",
    ".KKKKKKKKKKKKKK.",
    "................",
])
DISK_COLOURS = {
    "K": (0x20, 0x20, 0x24),  # outline
    "B": (0x58, 0x5A, 0x60),  # body
    "M": (0xC4, 0xC8, 0xCC),  # shutter
    "s": (0x40, 0x42, 0x46),  # slot in the shutter
    "W": (0xFF, 0xFF, 0xFF),  # label
    "L": (0xA8, 0xB4, 0xC8),  # ruled lines on the label
}


def cross():
    # Two 3-pixel-wide diagonals kept two pixels off the border, so the
    # corners stay transparent around the X.
    rows = []
    for y in range(16):
        row = ""
        for x in range(16):
            inside = 2 <= x <= 13 and 2 <= y <= 13
            on_stroke = min(abs(x - y), abs(x + y - 15)) <= 1
            row += "R" if inside and on_stroke else TRANSPARENT
        rows.append(row)
    return grid(rows)


CROSS = cross()
CROSS_COLOURS = {"R": 9}

# Neutral grey tile with a dot, only seen at design time.
PLACEHOLDER = grid([
    "................",
    "................",
    "..GGGGGGGGGGGG..",
    "..GSSSSSSSSSSG..",
    "..GSSSSSSSSSSG..",
    "..GSSSSSSSSSSG..",
    "..GSSSSSSSSSSG..",
    "..GSSSSKKSSSSG..",
    "..GSSSSKKSSSSG..",
    "..GSSSSSSSSSSG..",
    "..GSSSSSSSSSSG..",
    "..GSSSSSSSSSSG..",
    "..GSSSSSSSSSSG..",
    "..GGGGGGGGGGGG..",
    "................",
    "................",
])
PLACEHOLDER_COLOURS = {"G": 8, "S": 7, "K": 0}


def menu_picture(size):
    """The application icon: a popup menu panel with three rows, the middle
    one highlighted, each with a tiny coloured icon and a line of 'text'."""
    px = [[TRANSPARENT] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, key):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = key

    if size == 32:
        left, top, right, bottom, shadow = 2, 2, 28, 28, 2
        rows = [(5, 10), (12, 19), (21, 26)]  # content bands; middle is selected
        icon_w, text_x0, text_x1, text_h = 5, 11, 25, 2
    else:
        left, top, right, bottom, shadow = 1, 1, 14, 14, 1
        rows = [(3, 4), (6, 9), (11, 12)]
        icon_w, text_x0, text_x1, text_h = 2, 6, 12, 1

    # Drop shadow first, then the panel over it.
    fill(left + shadow, top + shadow, right + shadow, bottom + shadow, "G")
    fill(left, top, right, bottom, "K")
    fill(left + 1, top + 1, right - 1, bottom - 1, "W")

    icon_x = left + (3 if size == 32 else 2)
    icon_keys = ["r", "y", "g"]
    for i, (y0, y1) in enumerate(rows):
        selected = i == 1
        if selected:
            fill(left + 1, y0, right - 1, y1, "N")
        h = y1 - y0 + 1
        iy0 = y0 + (h - icon_w) // 2
        fill(icon_x, iy0, icon_x + icon_w - 1, iy0 + icon_w - 1, icon_keys[i])
        ty0 = y0 + (h - text_h) // 2
        # The last line is shorter so the rows do not look identical.
        fill(text_x0, ty0, text_x1 - (3 if i == 2 else 0), ty0 + text_h - 1,
             "t" if selected else "T")
    return grid(["".join(r) for r in px], size)


MENU_COLOURS_16 = {
    "K": 0, "W": 15, "G": 8, "N": 4,
    "r": 9, "y": 11, "g": 2,
    "T": 8,   # text lines in normal rows
    "t": 15,  # text on the highlight
}
# Two-colour version: the highlight turns black and what sits on it white.
MENU_COLOURS_2 = {
    "K": 0, "W": 1, "G": 0, "N": 0,
    "r": 0, "y": 1, "g": 0,
    "T": 0, "t": 1,
}


# --------------------------------------------------------------------------
# Encoders


def build_palette_256(colour_map):
    """Index 0 stays black (transparent pixels use it); the colours we use go
    after it in sorted key order, the remaining entries stay black."""
    palette = [(0, 0, 0)] * 256
    index_of = {}
    for n, key in enumerate(sorted(colour_map), start=1):
        palette[n] = colour_map[key]
        index_of[key] = n
    return palette, index_of


def pack_row(indices, bpp):
    bits = 0
    nbits = 0
    out = bytearray()
    for v in indices:
        assert 0 <= v < (1 << bpp)
        bits = (bits << bpp) | v
        nbits += bpp
        while nbits >= 8:
            nbits -= 8
            out.append((bits >> nbits) & 0xFF)
    if nbits:
        out.append((bits << (8 - nbits)) & 0xFF)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def ico_image(picture, palette, index_of, bpp):
    """One icon image: BITMAPINFOHEADER + palette + XOR map + AND mask."""
    size = len(picture)
    ncolours = 1 << bpp
    assert len(palette) == ncolours
    xor_rows = []
    and_rows = []
    for row in reversed(picture):  # DIBs are stored bottom-up
        idx = [0 if k == TRANSPARENT else index_of[k] for k in row]
        mask = [1 if k == TRANSPARENT else 0 for k in row]
        xor_rows.append(pack_row(idx, bpp))
        and_rows.append(pack_row(mask, 1))
    xor = b"".join(xor_rows)
    and_ = b"".join(and_rows)
    header = struct.pack(
        "<IiiHHIIiiII",
        40,            # biSize
        size,          # biWidth
        size * 2,      # biHeight covers XOR and AND maps
        1,             # biPlanes
        bpp,           # biBitCount
        0,             # biCompression = BI_RGB
        len(xor) + len(and_),
        0, 0,          # no resolution
        0, 0,          # all palette entries used / important
    )
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return size, bpp, header + pal + xor + and_


def ico_file(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for size, bpp, blob in images:
        colour_count = (1 << bpp) if bpp < 8 else 0
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count,
                           0, 1, bpp, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b"".join(blobs)


def vga_image(picture, keys, bpp=4):
    return ico_image(picture, VGA16, keys, bpp)


def rich_image(picture, colours):
    palette, index_of = build_palette_256(colours)
    return ico_image(picture, palette, index_of, 8)


def png_file(picture, palette, keys):
    size = len(picture)
    raw = bytearray()
    for row in picture:
        raw.append(0)  # filter: none
        for k in row:
            if k == TRANSPARENT:
                raw += b"\0\0\0\0"
            else:
                raw += bytes(palette[keys[k]]) + b"\xff"

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(
            ">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    menu32 = menu_picture(32)
    menu16 = menu_picture(16)
    files = {
        "icon_a.ico": ico_file([vga_image(PAGE, PAGE_COLOURS)]),
        "icon_b.ico": ico_file([rich_image(FOLDER, FOLDER_COLOURS)]),
        "icon_c.ico": ico_file([rich_image(DISK, DISK_COLOURS)]),
        "icon_d.ico": ico_file([vga_image(CROSS, CROSS_COLOURS)]),
        "placeholder.ico": ico_file([vga_image(PLACEHOLDER, PLACEHOLDER_COLOURS)]),
        "app.ico": ico_file([
            ico_image(menu32, [(0, 0, 0), (0xFF, 0xFF, 0xFF)], MENU_COLOURS_2, 1),
            vga_image(menu32, MENU_COLOURS_16),
            vga_image(menu16, MENU_COLOURS_16),
        ]),
        "picpopup.png": png_file(menu32, VGA16, MENU_COLOURS_16),
    }
    for name, data in files.items():
        with open(os.path.join(OUT_DIR, name), "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (os.path.join("icons", name), len(data)))


if __name__ == "__main__":
    main()
