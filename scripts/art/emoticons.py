# Draws the chat's emoticons into the sample's Atlases/emoticons: emoticons.png and emoticons.object.
import math, os

from canvas import Canvas, circle, ring, rounded_box as box

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../examples/siege/assets/Atlases/emoticons")

SIZE = 36
canvas = Canvas(256, 128)


def paint(cell_x, cell_y, sdf, color):
    """Covers where the signed distance (in pixels of the cell) is below 0, smoothed over a pixel."""
    canvas.shade(cell_x, cell_y, SIZE, SIZE, sdf, (lambda x, y, d: color(x, y)) if callable(color) else color)


def lower_arc(cx, cy, r, w):
    """The lower half of a ring: a smile."""
    return lambda x, y: ring(cx, cy, r, w)(x, y) if y > cy else math.hypot(abs(x - cx) - r, y - cy) - w


def shaded(top, bottom):
    return lambda x, y: tuple(top[i] + (bottom[i] - top[i]) * y / SIZE for i in range(4))


YELLOW = shaded((1.0, 0.90, 0.35, 1), (0.95, 0.62, 0.10, 1))
OUTLINE, DARK = (0.45, 0.25, 0.05, 1), (0.30, 0.16, 0.05, 1)


def face(cx, cy, bounce=0.0):
    paint(cx, cy, circle(18, 18 - bounce, 16.5), OUTLINE)
    paint(cx, cy, circle(18, 18 - bounce, 15), YELLOW)


def add(name, cx, cy):
    canvas.sprites.append({"name": name, "x": cx + 1, "y": cy + 1, "width": SIZE - 2, "height": SIZE - 2})


cells = iter([(x * (SIZE + 4), y * (SIZE + 4)) for y in range(3) for x in range(6)])

cx, cy = next(cells)
face(cx, cy)
paint(cx, cy, circle(12.5, 14, 2.2), DARK)
paint(cx, cy, circle(23.5, 14, 2.2), DARK)
paint(cx, cy, lower_arc(18, 19, 7.5, 1.4), DARK)
add("smile", cx, cy)

for frame in range(4):
    cx, cy = next(cells)
    bounce = [0, 1.5, 2.5, 1.5][frame]
    face(cx, cy, bounce)
    for ex in (12.5, 23.5):
        paint(cx, cy, lower_arc(ex, 15 - bounce, 3, 1.1), DARK)
    mouth = lambda x, y, b=bounce: max(circle(18, 20 - b, 8)(x, y), (20 - b) - y)
    paint(cx, cy, mouth, (0.55, 0.12, 0.10, 1))
    paint(cx, cy, lambda x, y, b=bounce: max(circle(18, 27.5 - b, 4)(x, y), mouth(x, y)), (0.95, 0.45, 0.45, 1))
    add("laugh_%d" % frame, cx, cy)

cx, cy = next(cells)
heart = lambda x, y: min(circle(12.5, 13, 7)(x, y), circle(23.5, 13, 7)(x, y),
                         max(abs(x - 18) + (y - 12) * 0.95 - 16, 14 - y)) if y < 31 else 99
paint(cx, cy, lambda x, y: heart(x, y) - 1.2, (0.45, 0.05, 0.08, 1))
paint(cx, cy, heart, shaded((1.0, 0.35, 0.40, 1), (0.80, 0.08, 0.15, 1)))
add("heart", cx, cy)

cx, cy = next(cells)
def crown(x, y):
    if y < 7 or y > 30:
        return 99
    body = box(18, 24.5, 13, 4.5)(x, y)
    spikes = min(abs(x - p) * 1.6 + (y - 8) * 0.55 - 9 for p in (6, 18, 30))
    return min(body, max(spikes, y - 24))
paint(cx, cy, lambda x, y: crown(x, y) - 1, OUTLINE)
paint(cx, cy, crown, shaded((1.0, 0.92, 0.45, 1), (0.90, 0.60, 0.10, 1)))
for px, color in ((11, (0.85, 0.10, 0.20, 1)), (18, (0.15, 0.45, 0.95, 1)), (25, (0.10, 0.70, 0.35, 1))):
    paint(cx, cy, circle(px, 24.5, 2.3), color)
add("crown", cx, cy)

cx, cy = next(cells)
blade = lambda x, y: max(abs((x - y) / math.sqrt(2)) - 2.2, (x + y) / math.sqrt(2) - 34, 12 - (x + y) / math.sqrt(2))
paint(cx, cy, lambda x, y: blade(36 - x, y) - 1, (0.25, 0.28, 0.35, 1))
paint(cx, cy, lambda x, y: blade(36 - x, y), shaded((0.95, 0.97, 1.0, 1), (0.62, 0.68, 0.78, 1)))
guard = lambda x, y: abs(((36 - x) + y) / math.sqrt(2) - 12) - 1.6
paint(cx, cy, lambda x, y: max(guard(x, y), abs(((36 - x) - y) / math.sqrt(2)) - 8), (0.80, 0.58, 0.15, 1))
paint(cx, cy, lambda x, y: max(abs(((36 - x) - y) / math.sqrt(2)) - 1.8,
                               abs(((36 - x) + y) / math.sqrt(2) - 6.5) - 5), (0.45, 0.25, 0.10, 1))
add("sword", cx, cy)


canvas.write_png(os.path.join(OUT, "emoticons.png"))
canvas.write_atlas(os.path.join(OUT, "emoticons.object"), "Atlases/emoticons/emoticons.asset")
