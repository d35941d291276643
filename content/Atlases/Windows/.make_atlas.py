# Draws the framework windows' sprites: python3 .make_atlas.py writes Windows.png and Windows.object.
# The shapes are white or grey where the widgets' colours are to tint them, and coloured only in the icons.
import json, math, struct, zlib

W, H = 512, 256
pixels = [[(0.0, 0.0, 0.0, 0.0)] * W for _ in range(H)]
sprites = []


def put(x, y, color, coverage):
    coverage = max(0.0, min(1.0, coverage))
    if coverage <= 0 or not (0 <= x < W and 0 <= y < H):
        return
    r, g, b, a = color
    a *= coverage
    pr, pg, pb, pa = pixels[y][x]
    out = a + pa * (1 - a)
    mix = lambda c, p: (c * a + p * pa * (1 - a)) / out
    pixels[y][x] = (mix(r, pr), mix(g, pg), mix(b, pb), out)


def paint(left, top, size, sdf, color):
    """Covers the cell where the signed distance (in pixels from the cell's corner) is below 0."""
    w, h = size
    for y in range(h):
        for x in range(w):
            d = sdf(x + 0.5, y + 0.5)
            c = color(x + 0.5, y + 0.5) if callable(color) else color
            put(left + x, top + y, c, 0.5 - d)


def box(cx, cy, hw, hh, r):
    def sdf(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


circle = lambda cx, cy, r: (lambda x, y: math.hypot(x - cx, y - cy) - r)
ring = lambda cx, cy, r, t: (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - t)
union = lambda *fs: (lambda x, y: min(f(x, y) for f in fs))
cut = lambda f, g: (lambda x, y: max(f(x, y), -g(x, y)))


def segment(ax, ay, bx, by, t):
    def sdf(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        h = max(0, min(1, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * h, py - dy * h) - t
    return sdf


def sprite(name, left, top, w, h, border=0):
    sprites.append({"name": name, "x": left, "y": top, "width": w, "height": h, "borderLeft": border,
                    "borderRight": border, "borderTop": border, "borderBottom": border})


WHITE, GREY = (1, 1, 1, 1), (0.8, 0.8, 0.8, 1)
vertical = lambda top, bottom, h: (lambda x, y: tuple(t + (b - t) * y / h for t, b in zip(top, bottom)))

# Plain shapes that the windows tint.
paint(0, 0, (8, 8), box(4, 4, 4, 4, 0), WHITE)
sprite("white", 2, 2, 4, 4)
paint(8, 0, (64, 64), box(32, 32, 31, 31, 22), WHITE)
sprite("panel", 8, 0, 64, 64, 26)
paint(72, 0, (64, 64), box(32, 32, 31, 31, 22), WHITE)
paint(72, 0, (64, 64), box(32, 32, 28, 28, 19), vertical((0.16, 0.17, 0.2, 1), (0.1, 0.11, 0.13, 1), 64))
sprite("frame", 72, 0, 64, 64, 26)
paint(136, 0, (48, 48), box(24, 24, 23, 23, 14), vertical((1, 1, 1, 1), (0.82, 0.82, 0.82, 1), 48))
sprite("button", 136, 0, 48, 48, 18)
paint(184, 0, (32, 16), box(16, 8, 15, 7, 7), WHITE)
sprite("bar", 184, 0, 32, 16, 8)
paint(216, 0, (48, 48), circle(24, 24, 23), WHITE)
sprite("disc", 216, 0, 48, 48)
paint(264, 0, (48, 48), circle(24, 24, 23), (0.25, 0.26, 0.3, 1))
paint(264, 0, (48, 48), union(segment(16, 16, 32, 32, 3), segment(32, 16, 16, 32, 3)), WHITE)
sprite("close", 264, 0, 48, 48)
paint(312, 0, (64, 64), circle(32, 32, 31), (0.2, 0.36, 0.62, 1))
paint(312, 0, (64, 64), union(circle(32, 24, 10), cut(circle(32, 58, 20), box(32, 64, 40, 6, 0))), WHITE)
sprite("account", 312, 0, 64, 64)

# The emblem of the start-up windows: a shield with a tower.
shield = lambda x, y: (box(64, 44, 46, 40, 10)(x, y) if y < 70 else math.hypot(x - 64, (y - 70) * 1.2) - 46)
paint(376, 0, (128, 128), shield, vertical((0.85, 0.68, 0.3, 1), (0.6, 0.42, 0.15, 1), 128))
tower = union(box(64, 70, 18, 30, 2), box(46, 40, 6, 8, 1), box(64, 40, 6, 8, 1), box(82, 40, 6, 8, 1))
paint(376, 0, (128, 128), cut(tower, box(64, 90, 7, 11, 6)), (0.2, 0.12, 0.06, 1))
sprite("emblem", 376, 0, 128, 128)

# The provider icons: a coloured tile with a plain white sign of our own each.
def icon(name, index, tint, sign):
    left, top = (index % 4) * 64, 64 + (index // 4) * 64
    paint(left, top, (64, 64), box(32, 32, 30, 30, 14), tint)
    paint(left, top, (64, 64), sign, WHITE)
    sprite(name, left, top, 64, 64)


icon("google_icon", 0, (0.86, 0.27, 0.22, 1), cut(ring(32, 32, 14, 4), box(44, 26, 8, 5, 0)))
icon("facebook", 1, (0.23, 0.35, 0.6, 1), union(box(34, 36, 4, 16, 1), box(32, 30, 10, 3, 1)))
icon("line", 2, (0.2, 0.7, 0.3, 1), union(box(32, 29, 16, 11, 8), segment(24, 38, 20, 46, 3)))
icon("twitter", 3, (0.25, 0.6, 0.9, 1), union(circle(28, 34, 10), segment(30, 28, 46, 20, 4)))
icon("vk", 4, (0.3, 0.45, 0.7, 1), union(segment(18, 24, 26, 42, 3), segment(26, 42, 34, 24, 3),
                                          segment(38, 24, 38, 42, 3), segment(38, 33, 48, 24, 3),
                                          segment(38, 33, 48, 42, 3)))
icon("apple", 5, (0.15, 0.15, 0.17, 1), cut(circle(32, 34, 14), circle(44, 26, 7)))
icon("game_center", 6, (0.5, 0.35, 0.7, 1), union(circle(24, 26, 7), circle(40, 26, 7), circle(32, 40, 7)))
icon("gpg", 7, (0.1, 0.55, 0.45, 1), lambda x, y: max(abs(x - 30) * 1.6 + (y - 46), 18 - y, x - 46) )

rows = b"".join(b"\0" + bytes(round(255 * c) for p in row for c in (p[0], p[1], p[2], p[3])) for row in pixels)
chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open("Windows.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
atlas = {"Components": [{"Class": "WidgetAtlas", "spriteMaterial": "Atlases/Windows/Windows.asset",
                         "spriteList": sprites}]}
with open("Windows.object", "w") as f:
    f.write(json.dumps(atlas, indent=4) + "\n")
