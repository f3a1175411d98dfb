#!/usr/bin/env python3
"""Renders the icons in resources/icons/ from their SVG sources there.

rsvg-convert (Debian: librsvg2-bin) draws every size of every picture; ImageMagick's convert
(Debian: imagemagick) reduces a drawing to the classic 16-colour palette, to black and white or
to 256 colours, and writes the ICO and PNG files. Both are deterministic and no file gets a time
stamp, so running this again writes the same bytes; tests/resources checks that.

    python3 resources/make_icons.py [output-directory]     (default: resources/icons)
"""

import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "icons")
CONVERT = "/usr/bin/convert"

# The classic 16-colour palette, and black and white.
VGA16 = ["#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#c0c0c0",
         "#808080", "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff"]
MONO = ["#000000", "#ffffff"]

# Small sizes are drawn on whole pixels, without antialiasing, as icons of few colours must be.
CRISP_CSS = "* { shape-rendering: crispEdges; }\n"
# The application icon's two-colour image: the highlight turns black and what is on it white.
MONO_CSS = CRISP_CSS + (".shadow, .outline, .band, .red, .green, .text { fill: #000000; }\n"
                        ".paper, .yellow, .text-on-band { fill: #ffffff; }\n")

# No time stamps or other metadata in PNG files.
PNG = ["-strip", "-define", "png:exclude-chunks=date,time"]


def run(*args):
    subprocess.run(args, check=True)


class Renderer:
    def __init__(self, work):
        self.work = work
        self.count = 0
        self.vga16 = self.palette(VGA16)
        self.mono = self.palette(MONO)
        self.crisp = self.text("crisp.css", CRISP_CSS)
        self.mono_css = self.text("mono.css", MONO_CSS)

    def path(self, name):
        return os.path.join(self.work, name)

    def text(self, name, content):
        with open(self.path(name), "w") as f:
            f.write(content)
        return self.path(name)

    def palette(self, colours):
        out = self.path("palette%d.png" % len(colours))
        run(CONVERT, *["xc:" + c for c in colours], "+append", "-type", "Palette", out)
        return out

    def draw(self, svg, size, css=None):
        """The SVG drawn at size x size pixels, as an RGBA PNG in the work directory."""
        self.count += 1
        out = self.path("draw%d.png" % self.count)
        args = ["rsvg-convert", "-w", str(size), "-h", str(size)]
        if css:
            args += ["-s", css]
        run(*args, "-o", out, os.path.join(SOURCES, svg))
        return out

    def masked(self, png):
        """ImageMagick arguments that read a drawing for an ICO image: its 1-bit mask takes the
        pixels at least half covered, and masked pixels are black, as the format wants."""
        return ["(", png, "-channel", "A", "-threshold", "50%", "+channel",
                "-background", "black", "-alpha", "background", ")"]

    def own_palette(self, png):
        """Black and the drawing's own colours (at most 256), for the 256-colour icons."""
        out = self.path("own.png")
        run(CONVERT, "xc:black", "(", *self.masked(png), "-alpha", "off", "-unique-colors", ")",
            "+append", "-unique-colors", out)
        return out

    def ico_image(self, png, palette):
        """One ICO image of the drawing in the palette's colours, with its mask. ImageMagick's
        own ICO writer counts the mask as one more colour (a two-colour image with a mask comes
        out with 16) and puts the masked pixels' colour anywhere in the palette; so it writes
        the picture and the mask as two BMP files here, with black first in the picture's
        palette, and the image is the picture's header and palette and both their bits."""
        picture, mask = self.path("xor.bmp"), self.path("and.bmp")
        run(CONVERT, *self.masked(png), "-alpha", "off", "+dither", "-remap", palette, "-compress", "None",
            "BMP3:" + picture)
        run(CONVERT, *self.masked(png), "-alpha", "extract", "-negate", "-type", "Bilevel", "-compress", "None",
            "BMP3:" + mask)
        xor, andmap = open(picture, "rb").read(), open(mask, "rb").read()
        start = struct.unpack_from("<I", xor, 10)[0]
        size, width, height, _, bpp = struct.unpack_from("<IiiHH", xor, 14)
        compression = struct.unpack_from("<I", xor, 30)[0]
        assert size == 40 and width == height and bpp in (1, 4, 8) and compression == 0, "unexpected BMP"
        header = bytearray(xor[14:54])
        colours = xor[54:start]
        assert colours[:4] == b"\0\0\0\0", "black is not the first colour"
        colours += bytes(4 * (1 << bpp) - len(colours))  # the whole palette, as icons have it
        struct.pack_into("<i", header, 8, 2 * height)  # the height covers both maps
        pixels = xor[start:]
        bits = andmap[struct.unpack_from("<I", andmap, 10)[0]:]
        struct.pack_into("<I", header, 20, len(pixels) + len(bits))
        struct.pack_into("<II", header, 32, 0, 0)  # every palette entry is used
        colour_count = (1 << bpp) if bpp < 8 else 0
        return width, height, colour_count, bpp, bytes(header) + colours + pixels + bits


def ico_group(images):
    """ICO images in one ICO file, in the given order."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, colours, bpp, blob in images:
        out += struct.pack("<BBBBHHII", width, height, colours, 0, 1, bpp, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blob for *_, blob in images)


def main():
    out_dir = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else SOURCES
    os.makedirs(out_dir, exist_ok=True)

    def out(name):
        return os.path.join(out_dir, name)

    with tempfile.TemporaryDirectory() as work:
        r = Renderer(work)
        # The demo's icons: 16 x 16 in an ICO file, and 32 x 32 beside it for 2x screens.
        demo = {"icon_a": "vga", "icon_b": "rich", "icon_c": "rich", "icon_d": "vga", "placeholder": "vga"}
        for name, kind in demo.items():
            small = r.draw(name + ".svg", 16, r.crisp)
            palette = r.vga16 if kind == "vga" else r.own_palette(small)
            with open(out(name + ".ico"), "wb") as f:
                f.write(ico_group([r.ico_image(small, palette)]))
            if name != "placeholder":
                run(CONVERT, r.draw(name + ".svg", 32), *PNG, "PNG32:" + out(name + "@2x.png"))

        # The application icon group: 32 x 32 in 2 colours, 32 x 32 and 16 x 16 in 16 colours.
        app32 = r.draw("picpopup.svg", 32, r.crisp)
        images = [r.ico_image(r.draw("picpopup.svg", 32, r.mono_css), r.mono), r.ico_image(app32, r.vga16),
                  r.ico_image(r.draw("picpopup-16.svg", 16, r.crisp), r.vga16)]
        with open(out("app.ico"), "wb") as f:
            f.write(ico_group(images))
        # The desktop's icon: the 32 x 32 colour image as it is in the group, and larger sizes
        # drawn smoothly from the same drawing (which is installed too, as the scalable one).
        run(CONVERT, *r.masked(app32), "-write", "mpr:mask", "-alpha", "off", "+dither", "-remap", r.vga16,
            "(", "mpr:mask", "-alpha", "extract", ")", "-alpha", "off", "-compose", "CopyOpacity", "-composite",
            *PNG, "PNG32:" + out("picpopup.png"))
        for size in (48, 64, 128, 256):
            run(CONVERT, r.draw("picpopup.svg", size), *PNG, "PNG32:" + out("picpopup-%d.png" % size))

    for name in sorted(os.listdir(out_dir)):
        if name.endswith((".ico", ".png")):
            print("wrote %s (%d bytes)" % (out(name), os.path.getsize(out(name))))


if __name__ == "__main__":
    main()
