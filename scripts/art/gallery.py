# Draws the widget gallery's atlas into the sample's gallery/widgets.png, and prints the sprite list for
# gallery/widgets.object.
import json, math, os

from canvas import Canvas, lerp, rounded_box

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../examples/siege/assets/gallery")
canvas = Canvas(256, 256)
shade, add, pixels = canvas.shade, canvas.add, canvas.pixels


# A parchment frame with a wooden rim, to be sliced.
x0, y0 = 0, 0
outer = rounded_box(32, 32, 31, 31, 10)
inner = rounded_box(32, 32, 23, 23, 5)
shade(x0, y0, 64, 64, outer, lambda x, y, d: lerp((0.45, 0.27, 0.12, 1), (0.30, 0.17, 0.07, 1), y / 64))
shade(x0, y0, 64, 64, inner, lambda x, y, d: lerp((0.98, 0.93, 0.78, 1), (0.90, 0.82, 0.62, 1), y / 64))
add("frame", x0, y0, 64, 64, 16)

# A golden button.
x0, y0 = 64, 0
shade(x0, y0, 96, 40, rounded_box(48, 20, 47, 19, 12),
      lambda x, y, d: (0.55, 0.36, 0.05, 1) if d > -2.5 else lerp((1.0, 0.86, 0.36, 1), (0.86, 0.58, 0.12, 1), y / 40))
add("button", x0, y0, 96, 40, 14)

# A bar for progress, and its trough.
x0, y0 = 160, 0
shade(x0, y0, 48, 20, rounded_box(24, 10, 23, 9, 8),
      lambda x, y, d: lerp((0.55, 0.92, 0.42, 1), (0.18, 0.58, 0.20, 1), y / 20))
add("bar", x0, y0, 48, 20, 9)
x0, y0 = 208, 0
shade(x0, y0, 48, 20, rounded_box(24, 10, 23, 9, 8), lambda x, y, d: (0.16, 0.12, 0.10, 0.85))
add("trough", x0, y0, 48, 20, 9)

# A gem.
x0, y0 = 0, 64
def gem_sdf(x, y):
    return (abs(x - 28) / 26 + abs(y - 28) / 26 - 1) * 18
def gem_paint(x, y, d):
    left, top = x < 28, y < 28
    base = [(0.45, 0.75, 1.0, 1), (0.20, 0.50, 0.95, 1), (0.12, 0.32, 0.78, 1), (0.08, 0.22, 0.60, 1)]
    return base[(0 if top else 2) + (0 if left else 1)]
shade(x0, y0, 56, 56, gem_sdf, gem_paint)
add("gem", x0, y0, 56, 56)

# A coin.
x0, y0 = 56, 64
shade(x0, y0, 56, 56, lambda x, y: math.hypot(x - 28, y - 28) - 26,
      lambda x, y, d: (0.72, 0.48, 0.06, 1) if d > -4 or abs(d + 13) < 1.5 else
      lerp((1.0, 0.90, 0.45, 1), (0.93, 0.68, 0.15, 1), y / 56))
add("coin", x0, y0, 56, 56)

# A star.
x0, y0 = 112, 64
def star_sdf(x, y):
    px, py = x - 28, 30 - y
    a = math.atan2(px, py)
    r = math.hypot(px, py)
    k = 2 * math.pi / 5
    a = ((a + k / 2) % k) - k / 2
    p = (r * math.sin(abs(a)), r * math.cos(a))
    # Distance to the edge from the tip at (0, 26) to the inner corner.
    tip, corner = (0.0, 26.0), (26 * 0.38 * math.sin(k / 2), 26 * 0.38 * math.cos(k / 2))
    ex, ey = corner[0] - tip[0], corner[1] - tip[1]
    t = max(0, min(1, ((p[0] - tip[0]) * ex + (p[1] - tip[1]) * ey) / (ex * ex + ey * ey)))
    dx, dy = p[0] - tip[0] - ex * t, p[1] - tip[1] - ey * t
    side = ex * (p[1] - tip[1]) - ey * (p[0] - tip[0])
    dist = math.hypot(dx, dy)
    return dist if side > 0 else -dist
shade(x0, y0, 56, 56, star_sdf,
      lambda x, y, d: (0.80, 0.45, 0.02, 1) if d > -2 else lerp((1.0, 0.95, 0.55, 1), (1.0, 0.72, 0.10, 1), y / 56))
add("star", x0, y0, 56, 56)

# A shield with a cross.
x0, y0 = 168, 64
def shield_sdf(x, y):
    if y <= 30:
        return rounded_box(28, 30, 26, 28, 5)(x, y)
    return math.hypot((x - 28) / 26, (y - 30) / 32) * 26 - 26
def shield_paint(x, y, d):
    if d > -3:
        return (0.86, 0.78, 0.55, 1)
    if abs(x - 28) < 4 or abs(y - 24) < 4:
        return (0.98, 0.92, 0.70, 1)
    return lerp((0.80, 0.16, 0.14, 1), (0.55, 0.06, 0.08, 1), y / 64)
shade(x0, y0, 56, 64, shield_sdf, shield_paint)
add("shield", x0, y0, 56, 64)

# A stone tile, to be tiled.
x0, y0 = 0, 128
for y in range(32):
    for x in range(32):
        mortar = x % 16 in (0, 15) if (y // 16) % 2 == 0 else (x + 8) % 16 in (0, 15)
        mortar = mortar or y % 16 in (0, 15)
        n = (math.sin(x * 12.9898 + y * 78.233) * 43758.5453) % 1
        c = (0.36, 0.33, 0.30, 1) if mortar else (0.58 + n * 0.08, 0.55 + n * 0.07, 0.50 + n * 0.06, 1)
        pixels[y0 + y][x0 + x] = c
add("tile", x0, y0, 32, 32)

# A ring, for round fills.
x0, y0 = 32, 128
shade(x0, y0, 64, 64, lambda x, y: abs(math.hypot(x - 32, y - 32) - 26) - 5,
      lambda x, y, d: lerp((0.55, 0.85, 1.0, 1), (0.25, 0.50, 0.95, 1), y / 64))
add("ring", x0, y0, 64, 64)

# A white square, for flat colours.
x0, y0 = 96, 128
for y in range(8):
    for x in range(8):
        pixels[y0 + y][x0 + x] = (1, 1, 1, 1)
add("white", x0 + 2, y0 + 2, 4, 4)

# A banner.
x0, y0 = 104, 128
def banner_sdf(x, y):
    body = rounded_box(60, 16, 58, 14, 3)(x, y)
    return body
shade(x0, y0, 120, 32, banner_sdf,
      lambda x, y, d: (0.95, 0.80, 0.35, 1) if d > -2.5 else lerp((0.20, 0.32, 0.62, 1), (0.10, 0.18, 0.42, 1), y / 32))
add("banner", x0, y0, 120, 32, 10)


canvas.write_png(os.path.join(OUT, "widgets.png"))
print(json.dumps(canvas.sprites, indent=None))
