#!/usr/bin/python3
"""Screenshots of the game's interface on every screen shape it is laid out for, and a contact
sheet of them (docs/hud-layouts.png), so a reader sees the layouts at a glance.

For each size in SIZES and each view in VIEWS, the program runs a scenario headless from a fresh
store (a player well into the game: every world open, every offer and button shown) and writes a
picture of its final state with --screenshot; the sheet puts one row per view and one column per
size, each picture scaled to the same height. Debian's Python, since the sheet needs Pillow
(python3-pil, from scripts/setup --tools):

    tools/layout_shots.py [--build build/default] [--shots DIR] [--sheet docs/hud-layouts.png]

The pictures need no display (SDL's offscreen driver on EGL); it takes a few minutes on a
software rasteriser.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    sys.exit("layout_shots: needs Pillow (python3-pil: scripts/setup --tools)")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = [(1280, 720), (1920, 1080), (800, 600), (2560, 1080), (720, 1280), (390, 844), (1080, 2400)]

# Every world open and every ground bought, the tutorials seen: each group of the HUD is shown.
PREFS = {"World": 6, "OpenedGrounds": 28, "Start1": 1, "Start2": 1, "BoostTrail": 1, "MoneyCollected": 1,
         "CollectedMoneys": 5, "Money": 5000, "Wood": 200, "LotusLeaf": 200, "TotalBee": 7}
for w in range(7):
    PREFS.update({f"Beehive{w}": 1, f"Queen{w}": 1, f"General{w}": 1, f"Fighter{w}": 1, f"Bee{w}": 1})
    if w < 6:
        PREFS[f"Wall{w}"] = 1
PREFS.update({f"Ground{g}": 1 for g in range(28)})
PREFS.update({k: 1 for k in ["EnemyTutorial", "FlowerTutorial", "HoneyTutorial", "WarriorTutorial", "WoodTutorial",
                             "BearTutorial", "IOTutorial", "FirstIO", "FingerBattle", "FingerUpgrade"]})

# The ad break comes after 61 s of game time; a faster clock gets there in fewer frames.
TO_AD_BREAK = [{"timeScale": 10}, {"wait": 6.2}, {"check": {"object": "HUD/AdBreak", "active": True}}]
VIEWS = [
    ("game", [{"wait": 3}]),
    ("upgrade panel", [{"wait": 1}, {"click": "HUD/UpgradeButton"}, {"wait": 1}]),
    ("ad break", TO_AD_BREAK),
    # The first interstitial may show 30 s (real time) after the start.
    ("interstitial", TO_AD_BREAK + [{"sdkWaitFor": "interstitialReady", "timeout": 40}, {"wait": 25},
                                    {"click": "HUD/AdBreak/Panel/Continue"}, {"wait": 1.5},
                                    {"sdkCheck": {"fullscreen": True}}]),
]


def shoot(program, folder, view, steps, size):
    name = f"{view.replace(' ', '-')}-{size[0]}x{size[1]}"
    scenario = os.path.join(folder, name + ".json")
    with open(scenario, "w") as f:
        json.dump({"scene": "game", "prefs": PREFS, "steps": steps}, f)
    shot = os.path.join(folder, name + ".png")
    run = subprocess.run([program, "--scenario", scenario, "--screenshot", shot, "--size", f"{size[0]}x{size[1]}",
                          "--prefs", os.path.join(folder, name + ".sqlite3")],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"layout_shots: {name} failed:\n" + "\n".join(run.stderr.splitlines()[-5:]))
    print("wrote", shot)
    return shot


def sheet(shots, path, row_height=280, pad=12, label=30):
    """One row per view, one column per size; each picture scaled to the row's height. Saved with
    a palette of 256 colours, which keeps the file small enough to check in."""
    font = ImageFont.truetype(os.path.join(ROOT, "content", "fonts", "DejaVuSans-Bold.ttf"), 18)
    widths = [round(w * row_height / h) for w, h in SIZES]
    width = pad + sum(w + pad for w in widths)
    height = pad + len(VIEWS) * (label + row_height + label + pad)
    out = Image.new("RGB", (width, height), (40, 40, 46))
    draw = ImageDraw.Draw(out)
    y = pad
    for view, _ in VIEWS:
        draw.text((pad, y), view, fill=(235, 235, 235), font=font)
        y += label
        x = pad
        for size, w in zip(SIZES, widths):
            picture = Image.open(shots[(view, size)]).convert("RGB").resize((w, row_height), Image.LANCZOS)
            out.paste(picture, (x, y))
            draw.text((x, y + row_height + 3), f"{size[0]} x {size[1]}", fill=(190, 190, 190), font=font)
            x += w + pad
        y += row_height + label + pad
    out.quantize(colors=256, dither=Image.Dither.NONE).save(path, optimize=True)
    print("wrote", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--shots", help="keep the pictures here (default: a temporary folder)")
    parser.add_argument("--sheet", default=os.path.join(ROOT, "docs", "hud-layouts.png"))
    args = parser.parse_args()
    program = os.path.join(args.build, "app", "hive-island")
    with tempfile.TemporaryDirectory() as temp:
        folder = args.shots or temp
        os.makedirs(folder, exist_ok=True)
        shots = {(view, size): shoot(program, folder, view, steps, size) for view, steps in VIEWS for size in SIZES}
        sheet(shots, args.sheet)


if __name__ == "__main__":
    main()
