# Draws the default loading theme: python3 .make_theme.py writes backdrop.png and loading_music.wav.
import math, random, struct, wave, zlib

W, H = 270, 480
random.seed(7)
sky = lambda t: tuple(a + (b - a) * t for a, b in zip((0.09, 0.1, 0.2), (0.55, 0.36, 0.3)))
pixels = [[sky(min(1, y / (H * 0.62))) + (1,) for _ in range(W)] for y in range(H)]


def fill(inside, color, soft=1.0):
    for y in range(H):
        for x in range(W):
            d = inside(x + 0.5, y + 0.5)
            a = max(0.0, min(1.0, 0.5 - d / soft)) * color[3]
            if a > 0:
                p = pixels[y][x]
                pixels[y][x] = tuple(p[i] * (1 - a) + color[i] * a for i in range(3)) + (1,)


for _ in range(60):  # stars in the upper sky
    sx, sy, r = random.uniform(0, W), random.uniform(0, H * 0.4), random.uniform(0.4, 1.1)
    fill(lambda x, y: math.hypot(x - sx, y - sy) - r, (1, 0.95, 0.85, random.uniform(0.4, 0.9)))
fill(lambda x, y: math.hypot(x - 62, y - 150) - 20, (1, 0.93, 0.75, 0.9))  # the moon
ridge = lambda x: H * 0.6 + 18 * math.sin(x / 37) + 9 * math.sin(x / 13 + 1)
fill(lambda x, y: ridge(x) - y, (0.2, 0.16, 0.22, 1))
hill = lambda x: H * 0.72 + 12 * math.sin(x / 51 + 2)
fill(lambda x, y: hill(x) - y, (0.1, 0.08, 0.12, 1))


def castle(x, y):
    keep = max(abs(x - 135) - 40, abs(y - (H * 0.66)) - 40)
    towers = min(max(abs(x - 95) - 12, abs(y - H * 0.63) - 55), max(abs(x - 175) - 12, abs(y - H * 0.63) - 55))
    merlons = max(abs((x - 135) % 16 - 8) - 4, abs(y - H * 0.66 + 44) - 6, abs(x - 135) - 40)
    return min(keep, towers, merlons)


fill(castle, (0.06, 0.05, 0.08, 1))
for wx, wy in ((120, 0.64), (150, 0.64), (95, 0.6), (175, 0.6)):  # lit windows
    fill(lambda x, y: max(abs(x - wx) - 2.5, abs(y - H * wy) - 5), (1, 0.75, 0.35, 1))

rows = b"".join(b"\0" + bytes(round(255 * c) for p in row for c in p) for row in pixels)
chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open("backdrop.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

# Six seconds of soft chords that loop without a click: every partial ends its cycles at the end.
RATE, SECONDS = 22050, 6
chords = [(220.0, 277.18, 329.63), (196.0, 246.94, 293.66)]
samples = []
for i in range(RATE * SECONDS):
    t = i / RATE
    chord = chords[int(t / 3) % 2]
    swell = 0.5 - 0.5 * math.cos(2 * math.pi * (t % 3) / 3)
    v = sum(math.sin(2 * math.pi * round(f * 3) / 3 * t) for f in chord) * swell * 0.08
    samples.append(int(max(-1, min(1, v)) * 32767))
with wave.open("loading_music.wav", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(struct.pack("<%dh" % len(samples), *samples))
