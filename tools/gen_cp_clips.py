#!/usr/bin/env python3
"""The cross-promotion clips: short looping animations of the publisher's other games, drawn
here and written as animated GIFs (content/videos/*.gif) with a small encoder of our own, plus
the list asset that names them (content/sdk/VideoList.json).

    python3 tools/gen_cp_clips.py
"""

import json
import math
import os
import sys
import struct

W, H = 160, 90
FRAMES = 24
DELAY = 8  # hundredths of a second per frame

# One palette for every clip: 16 colours.
PALETTE = [
    (20, 24, 40), (255, 255, 255), (255, 205, 60), (230, 140, 30), (60, 40, 20), (120, 200, 255),
    (40, 110, 200), (60, 170, 90), (30, 100, 60), (240, 90, 110), (150, 60, 170), (250, 240, 220),
    (90, 90, 110), (255, 120, 60), (180, 230, 120), (0, 0, 0),
]


def lzw(indices, min_size):
    """GIF's variable-width LZW, with a clear code whenever the table is full."""
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    data = bytearray()
    acc = [0, 0]  # bit buffer, bit count

    def emit(code, size):
        acc[0] |= code << acc[1]
        acc[1] += size
        while acc[1] >= 8:
            data.append(acc[0] & 0xFF)
            acc[0] >>= 8
            acc[1] -= 8

    def fresh():
        return {bytes([i]): i for i in range(clear)}, eoi + 1, min_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    w = bytes([indices[0]])
    for k in indices[1:]:
        wk = w + bytes([k])
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        if next_code < 4096:
            table[wk] = next_code
            # The decoder widens its codes one entry behind us: widen when this code needs it.
            if next_code == (1 << size) and size < 12:
                size += 1
            next_code += 1
        else:
            emit(clear, size)
            table, next_code, size = fresh()
        w = bytes([k])
    emit(table[w], size)
    emit(eoi, size)
    if acc[1]:
        data.append(acc[0] & 0xFF)
    return bytes(data)


def gif(frames):
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", W, H, 0xF3, 0, 0)  # global table of 16 colours
    for c in PALETTE:
        out += bytes(c)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    for pixels in frames:
        out += b"\x21\xF9\x04\x04" + struct.pack("<H", DELAY) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, W, H, 0)
        out += b"\x04"
        data = lzw(pixels, 4)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes([len(block)]) + block
        out += b"\x00"
    out += b"\x3B"
    return bytes(out)


def canvas(colour):
    return [colour] * (W * H)


def disc(px, cx, cy, r, colour):
    for y in range(max(0, int(cy - r)), min(H, int(cy + r) + 1)):
        for x in range(max(0, int(cx - r)), min(W, int(cx + r) + 1)):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                px[y * W + x] = colour


def rect(px, x0, y0, x1, y1, colour):
    for y in range(max(0, int(y0)), min(H, int(y1))):
        for x in range(max(0, int(x0)), min(W, int(x1))):
            px[y * W + x] = colour


def tri(px, cx, base, half, height, colour):
    for y in range(max(0, int(base - height)), min(H, int(base))):
        span = half * (y - (base - height)) / height
        for x in range(max(0, int(cx - span)), min(W, int(cx + span) + 1)):
            px[y * W + x] = colour


def honey_hop(t):
    """A bee-yellow ball hopping over a field of flowers."""
    px = canvas(5)
    rect(px, 0, 62, W, H, 7)
    for i in range(6):
        x = (i * 34 - t * 4) % (W + 20) - 10
        disc(px, x, 66, 5, 9 if i % 2 else 11)
        disc(px, x, 66, 2, 2)
    phase = t / FRAMES
    y = 56 - 38 * abs(math.sin(phase * 2 * math.pi))
    disc(px, 80, y, 12, 4)
    disc(px, 80, y, 10, 2)
    rect(px, 76, y - 10, 79, y + 10, 4)
    rect(px, 83, y - 10, 86, y + 10, 4)
    return px


def pine_run(t):
    """Pines scrolling past under a moon, a runner in front."""
    px = canvas(0)
    disc(px, 128, 18, 9, 11)
    for i in range(7):
        x = (i * 30 - t * 5) % (W + 30) - 15
        tri(px, x, 80, 12, 40, 8 if i % 2 else 7)
    rect(px, 0, 80, W, H, 4)
    step = t % 6 < 3
    disc(px, 60, 58, 6, 13)
    rect(px, 57, 64, 63, 74, 13)
    rect(px, 55 if step else 59, 74, 58 if step else 62, 80, 13)
    return px


def tide_pop(t):
    """Bubbles rising and popping in a tide pool."""
    px = canvas(6)
    rect(px, 0, 0, W, 20, 5)
    for i in range(8):
        x = 14 + i * 19
        y = H - ((t * 4 + i * 23) % (H + 10))
        r = 3 + (i % 3) * 2
        disc(px, x, y, r, 1)
        disc(px, x - 1, y - 1, max(1, r - 2), 5)
    disc(px, 80, 70 + 3 * math.sin(t / FRAMES * 2 * math.pi), 14, 10)
    disc(px, 75, 66, 3, 1)
    disc(px, 85, 66, 3, 1)
    return px


CLIPS = [
    ("honey-hop", "Honey Hop", 3, honey_hop),
    ("pine-run", "Pine Run", 2, pine_run),
    ("tide-pop", "Tide Pop", 1, tide_pop),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    # The content folder to write: the project's own, or another one to compare it with.
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    videos = os.path.join(content, "videos")
    os.makedirs(videos, exist_ok=True)
    entries = []
    for clip, name, weight, draw in CLIPS:
        path = os.path.join(videos, clip + ".gif")
        with open(path, "wb") as f:
            f.write(gif([draw(t) for t in range(FRAMES)]))
        store = "https://play.google.com/store/apps/details?id=com.pinegrove." + clip.replace("-", "")
        entries.append({"name": name, "videoClip": clip + ".gif", "weight": weight, "iosUrl": "",
                        "androidUrl": store})
        print("wrote " + os.path.normpath(path))
    # The publisher's list is shared by its games: this game's own entry is dropped at run time.
    entries.append({"name": "Hive Island", "videoClip": "honey-hop.gif", "weight": 1, "iosUrl": "",
                    "androidUrl": "https://play.google.com/store/apps/details?id=com.pinegrove.hiveisland"})
    os.makedirs(os.path.join(content, "sdk"), exist_ok=True)
    path = os.path.join(content, "sdk", "VideoList.json")
    with open(path, "w") as f:
        json.dump({"$type": "CPVideoList", "list": entries}, f, indent=2)
        f.write("\n")
    print("wrote " + os.path.normpath(path))


if __name__ == "__main__":
    main()
