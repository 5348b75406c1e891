#!/usr/bin/env python3
"""Draws the interface sprites into content/sprites/ as PNG files, plus sprites.json with the
nine-slice borders of the stretchable ones. Every shape is a signed distance field rendered with
one pixel of anti-aliasing, so the art is all ours and easy to retune here.

Usage: tools/gen_sprites.py [output folder]   (default: content/sprites next to this script;
the default run also draws the program's desktop icon, packaging/hive-island.png)
"""
import json
import math
import os
import struct
import sys
import zlib

import sdk_sprites

# ---- signed distances, in pixels; negative inside ----


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Not exact, but close enough near the edge for a one-pixel ramp.
    def d(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(u, v)
        if k == 0:
            return -min(rx, ry)
        grad = math.hypot(u / rx, v / ry)
        return (k - 1) * k / max(grad * k * k, 1e-9) if k > 1e-6 else -min(rx, ry)
    return d


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * h, py - vy * h) - r
    return d


def polygon(points):
    def d(x, y):
        n = len(points)
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def ring(f, width):
    return lambda x, y: abs(f(x, y)) - width / 2


def soft(cx, cy, r):
    # A radial fade rather than an edge: the "distance" maps to coverage over the whole radius.
    return ("soft", cx, cy, r)


def star(cx, cy, outer, inner, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = outer if i % 2 == 0 else inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)

# ---- rendering ----


def render(size, layers):
    """layers: list of (shape, (r, g, b, a)); drawn in order, each over the last."""
    w, h = size
    px = bytearray(w * h * 4)
    for j in range(h):
        for i in range(w):
            x, y = i + 0.5, j + 0.5
            r = g = b = a = 0.0
            for shape, color in layers:
                if isinstance(shape, tuple):
                    _, cx, cy, rad = shape
                    t = max(0.0, 1.0 - math.hypot(x - cx, y - cy) / rad)
                    cov = t * t * (3 - 2 * t)
                else:
                    cov = max(0.0, min(1.0, 0.5 - shape(x, y)))
                if cov <= 0:
                    continue
                sa = color[3] * cov
                # Straight-alpha "over".
                na = sa + a * (1 - sa)
                if na > 0:
                    r = (color[0] * sa + r * a * (1 - sa)) / na
                    g = (color[1] * sa + g * a * (1 - sa)) / na
                    b = (color[2] * sa + b * a * (1 - sa)) / na
                a = na
            o = (j * w + i) * 4
            px[o:o + 4] = bytes(int(round(max(0, min(1, c)) * 255)) for c in (r, g, b, a))
    return w, h, bytes(px)


def write_png(path, image):
    w, h, px = image
    raw = b"".join(b"\x00" + px[j * w * 4:(j + 1) * w * 4] for j in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)

# ---- the sprites ----


WHITE = (1, 1, 1, 1)
SHADE = (0.78, 0.8, 0.85, 1)
DARK = (0.16, 0.12, 0.1, 1)
GOLD = (1.0, 0.8, 0.16, 1)
GOLD_DARK = (0.86, 0.56, 0.08, 1)
GOLD_LIGHT = (1.0, 0.93, 0.55, 1)
HONEY = (1.0, 0.66, 0.1, 1)
GREEN = (0.34, 0.72, 0.34, 1)
GREEN_DARK = (0.2, 0.5, 0.24, 1)
BROWN = (0.55, 0.35, 0.18, 1)
BROWN_LIGHT = (0.92, 0.76, 0.5, 1)
OUTLINE = (0.12, 0.1, 0.1, 1)
SWITCH_OFF = (0.6, 0.6, 0.63, 1)
SWITCH_OFF_DARK = (0.44, 0.44, 0.47, 1)


def sprites():
    S = {}
    meta = {}
    # Plain shapes, white so an Image's colour tints them.
    S["circle"] = ((128, 128), [(circle(64, 64, 62), WHITE)])
    S["ring"] = ((128, 128), [(ring(circle(64, 64, 56), 10), WHITE)])
    S["soft"] = ((128, 128), [(soft(64, 64, 64), WHITE)])
    S["rounded"] = ((64, 64), [(box(32, 32, 31, 31, 20), WHITE)])
    meta["rounded"] = {"border": 24, "pixelsPerUnit": 2}
    # A panel and a button: white faces over a grey lower lip, so they read as raised.
    S["panel"] = ((96, 96), [(box(48, 50, 47, 45, 26), SHADE), (box(48, 46, 47, 45, 26), WHITE)])
    meta["panel"] = {"border": 32, "pixelsPerUnit": 2}
    S["button"] = ((96, 96), [(box(48, 52, 46, 43, 22), SHADE), (box(48, 45, 46, 43, 22), WHITE)])
    meta["button"] = {"border": 30, "pixelsPerUnit": 2}
    S["bar"] = ((64, 32), [(box(32, 16, 31, 15, 15), WHITE)])
    meta["bar"] = {"border": [16, 16, 16, 16], "pixelsPerUnit": 2}
    S["hexagon"] = ((128, 128), [(polygon([(64 + 60 * math.cos(math.radians(a)), 64 + 60 * math.sin(math.radians(a)))
                                          for a in range(30, 390, 60)]), WHITE)])
    S["arrow"] = ((128, 128), [(polygon([(64, 8), (118, 80), (84, 80), (84, 120), (44, 120), (44, 80), (10, 80)]),
                                WHITE)])
    S["triangle"] = ((128, 128), [(polygon([(64, 10), (120, 116), (8, 116)]), WHITE)])
    S["play"] = ((64, 64), [(polygon([(16, 8), (58, 32), (16, 56)]), WHITE)])
    S["close"] = ((64, 64), [(union(segment(14, 14, 50, 50, 6), segment(50, 14, 14, 50, 6)), WHITE)])
    S["check"] = ((64, 64), [(union(segment(10, 34, 26, 50, 6), segment(26, 50, 54, 16, 6)), WHITE)])
    S["star"] = ((128, 128), [(star(64, 68, 60, 26), WHITE)])
    # The settings switches, in their own colours (drawn untinted): on is a green track with the
    # knob to the right, off a grey track with the knob to the left, so off never reads as on.
    for name, track, rim, knob_x in [("switch_on", GREEN, GREEN_DARK, 92), ("switch_off", SWITCH_OFF, SWITCH_OFF_DARK, 36)]:
        S[name] = ((128, 72), [(box(64, 36, 62, 34, 34), rim), (box(64, 36, 58, 30, 30), track),
                               (circle(knob_x, 38, 25), (0, 0, 0, 0.25)), (circle(knob_x, 36, 24), WHITE)])

    # Icons in colour, with a dark outline so they read on any background.
    S["coin"] = ((128, 128), [(circle(64, 64, 60), GOLD_DARK), (circle(64, 60, 56), GOLD),
                              (ring(circle(64, 60, 42), 6), GOLD_DARK), (star(64, 62, 26, 11), GOLD_LIGHT)])
    jar = box(64, 76, 40, 42, 14)
    S["honey"] = ((128, 128), [(union(jar, box(64, 24, 32, 14, 6)), OUTLINE), (box(64, 77, 35, 37, 11), HONEY),
                               (box(64, 24, 28, 10, 4), (0.85, 0.3, 0.2, 1)), (box(64, 80, 26, 15, 4), (1, 0.95, 0.8, 1)),
                               (box(44, 70, 5, 22, 5), (1, 0.85, 0.5, 1))])
    S["wood"] = ((128, 128), [(box(64, 64, 58, 30, 28), OUTLINE), (box(60, 64, 50, 25, 24), BROWN),
                              (circle(96, 64, 24), OUTLINE), (circle(96, 64, 20), BROWN_LIGHT),
                              (ring(circle(96, 64, 10), 3), BROWN), (segment(20, 56, 64, 56, 2.5), (0.42, 0.26, 0.12, 1))])
    leaf = subtract(circle(64, 66, 56), polygon([(64, 66), (52, 4), (76, 4)]))
    S["leaf"] = ((128, 128), [(leaf, GREEN_DARK), (subtract(circle(64, 66, 50), polygon([(64, 70), (50, 4), (78, 4)])),
                                                   GREEN),
                              (segment(64, 72, 64, 112, 3), GREEN_DARK), (segment(64, 72, 30, 96, 2.5), GREEN_DARK),
                              (segment(64, 72, 98, 96, 2.5), GREEN_DARK)])
    body = ellipse(70, 72, 44, 34)
    S["bee"] = ((128, 128), [(ellipse(46, 36, 26, 20), (0.85, 0.93, 1, 0.95)), (ellipse(78, 30, 22, 17), (0.85, 0.93, 1, 0.95)),
                             (ellipse(70, 72, 48, 38), OUTLINE), (body, GOLD),
                             (intersect(body, box(58, 72, 6, 40)), OUTLINE), (intersect(body, box(80, 72, 6, 40)), OUTLINE),
                             (circle(28, 70, 22), OUTLINE), (circle(22, 64, 6), WHITE),
                             (polygon([(112, 66), (126, 72), (112, 78)]), OUTLINE)])
    S["lock"] = ((128, 128), [(ring(box(64, 44, 26, 30, 26), 12), (0.55, 0.57, 0.62, 1)),
                              (box(64, 84, 42, 34, 10), (0.95, 0.72, 0.2, 1)), (circle(64, 78, 9), OUTLINE),
                              (box(64, 94, 4, 12), OUTLINE)])
    S["bolt"] = ((128, 128), [(polygon([(74, 4), (22, 74), (60, 74), (48, 124), (106, 48), (68, 48)]), OUTLINE),
                              (polygon([(70, 14), (32, 68), (66, 68), (56, 112), (96, 54), (60, 54)]), GOLD)])
    S["sting"] = ((128, 128), [(polygon([(64, 4), (92, 96), (64, 124), (36, 96)]), OUTLINE),
                               (polygon([(64, 16), (84, 94), (64, 114), (44, 94)]), (0.9, 0.9, 0.95, 1)),
                               (box(64, 106, 30, 8, 6), OUTLINE)])
    teeth = union(*[box(64 + 46 * math.cos(math.radians(a)), 64 + 46 * math.sin(math.radians(a)), 11, 11, 3)
                    for a in range(0, 360, 45)])
    S["gear"] = ((128, 128), [(subtract(union(circle(64, 64, 44), teeth), circle(64, 64, 17)), WHITE)])
    speaker = polygon([(18, 48), (42, 48), (70, 20), (70, 108), (42, 80), (18, 80)])
    S["sound"] = ((128, 128), [(speaker, WHITE), (intersect(ring(circle(70, 64, 26), 8), box(110, 64, 30, 60)), WHITE),
                               (intersect(ring(circle(70, 64, 46), 8), box(116, 64, 30, 60)), WHITE)])
    S["mute"] = ((128, 128), [(speaker, WHITE), (union(segment(84, 44, 116, 84, 6), segment(116, 44, 84, 84, 6)), WHITE)])
    S["vibration"] = ((128, 128), [(ring(box(64, 64, 22, 40, 8), 8), WHITE), (segment(18, 40, 18, 88, 4), WHITE),
                                   (segment(110, 40, 110, 88, 4), WHITE), (segment(6, 52, 6, 76, 4), WHITE),
                                   (segment(122, 52, 122, 76, 4), WHITE)])
    S["video"] = ((128, 128), [(box(64, 64, 58, 42, 14), WHITE),
                               (polygon([(50, 40), (88, 64), (50, 88)]), (0.2, 0.22, 0.3, 1))])
    # A pointing hand for the finger hints: palm and a raised index finger.
    hand = union(box(64, 88, 32, 30, 16), box(48, 40, 12, 36, 12))
    S["finger"] = ((128, 128), [(union(box(64, 88, 36, 34, 19), box(48, 40, 16, 40, 15)), OUTLINE), (hand, WHITE),
                                (segment(70, 64, 70, 80, 2.5), SHADE), (segment(86, 66, 86, 82, 2.5), SHADE)])
    resource_panels(S, meta)
    sdk_sprites.add(S, meta, sys.modules[__name__])
    return S, meta


def resource_panels(S, meta):
    """The HUD's resource panel, one sprite per number of counter rows shown (two, three, four):
    a rounded panel behind the rows shown, clear below them. The clear part is in the bottom
    slice, so it keeps its height in the panel's rectangle, which is sized for every row."""
    from gen_game_scene import RESOURCE_ROW, RESOURCE_ROWS, RESOURCES_SPRITES
    ppu, border = 2, 26
    first = RESOURCE_ROWS - len(RESOURCES_SPRITES) + 1
    for rows, name in enumerate(RESOURCES_SPRITES, first):
        clear = RESOURCE_ROW * (RESOURCE_ROWS - rows) * ppu
        w, h = 64, 2 * border + 4 + clear
        drawn = h - clear
        S[name] = ((w, h), [(box(w / 2, drawn / 2, w / 2 - 1, drawn / 2 - 1, border - 4), WHITE)])
        meta[name] = {"border": [border, border + clear, border, border], "pixelsPerUnit": ppu}


def app_icon(bee):
    """The program's desktop icon: the bee on a sky-blue rounded square."""
    size, layers = bee
    return size, [(box(64, 64, 63, 63, 26), (0.56, 0.83, 0.96, 1))] + layers


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sprites")
    os.makedirs(out, exist_ok=True)
    shapes, meta = sprites()
    # The program's icon is also a sprite: the large icon of the return reminder.
    shapes["icon_0"] = app_icon(shapes["bee"])
    for name, (size, layers) in sorted(shapes.items()):
        write_png(os.path.join(out, name + ".png"), render(size, layers))
    with open(os.path.join(out, "sprites.json"), "w") as f:
        json.dump(meta, f, indent=2, sort_keys=True)
        f.write("\n")
    print("wrote %d sprites to %s" % (len(shapes), os.path.normpath(out)))
    if len(sys.argv) == 1:
        icon = os.path.join(here, "..", "packaging", "hive-island.png")
        write_png(icon, render(*app_icon(shapes["bee"])))
        print("wrote the icon %s" % os.path.normpath(icon))


if __name__ == "__main__":
    main()
