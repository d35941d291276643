"""A small RGBA canvas for the scripts that draw the sample's pictures: signed-distance shapes with a pixel of
antialiasing, sprites listed as they are drawn, and PNG and atlas output. Colours are 0..1 floats."""
import json
import math
import struct
import zlib


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w


def rounded_box(cx, cy, hx, hy, r=0):
    def sdf(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


def lerp(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]
        self.sprites = []

    def blend(self, x, y, color, coverage):
        """Lays `color` over the pixel, covering `coverage` of it (clamped to 0..1)."""
        coverage = min(coverage, 1.0)
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = color
        a *= coverage
        pr, pg, pb, pa = self.pixels[y][x]
        out = a + pa * (1 - a)
        if out <= 0:
            return
        mix = lambda c, p: (c * a + p * pa * (1 - a)) / out
        self.pixels[y][x] = (mix(r, pr), mix(g, pg), mix(b, pb), out)

    def shade(self, x0, y0, w, h, sdf, paint):
        """Fills the box where `sdf` (in the box's own pixels) is below 0. `paint` is a colour, or a function
        of the point and its distance."""
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                px, py = x - x0 + 0.5, y - y0 + 0.5
                d = sdf(px, py)
                color = paint(px, py, d) if callable(paint) else paint
                self.blend(x, y, color, 0.5 - d)

    def add(self, name, x, y, w, h, border=0):
        """Lists a sprite of the atlas; its borders, when given, make it sliced."""
        self.sprites.append({"name": name, "x": x, "y": y, "width": w, "height": h, "borderLeft": border,
                             "borderRight": border, "borderTop": border, "borderBottom": border})

    def write_png(self, path):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for pixel in row:
                raw += bytes(max(0, min(255, round(v * 255))) for v in pixel)
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                    struct.pack(">I", zlib.crc32(kind + data)))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as out:
            out.write(png)

    def write_atlas(self, path, material):
        """The atlas object: one widget atlas of the listed sprites, drawn with `material`."""
        atlas = {"Components": [{"Class": "WidgetAtlas", "spriteMaterial": material, "spriteList": self.sprites}]}
        with open(path, "w") as out:
            json.dump(atlas, out, indent=4)
            out.write("\n")
