#!/usr/bin/env python3
"""Writes the game scene (content/scenes/game.json) and its templates (content/templates/*.json).

World 0 of the island is laid out in full: the director with every reference it reads, four
flower grounds, hive 0 with its pile, queen 0, general 0, the player bee, the interface and the
camera. The six other world slots exist as empty groups so every per-world and per-slot index
lines up. Positions and counts are tuning values kept at the top of this file; run it again after
changing them:

    python3 tools/gen_game_scene.py
"""

import json
import math
import os
import sys
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORLDS = 7
SLOTS_PER_PILE = 25
OBSTACLE_LAYER = 8

# World 0, in world units (y up, +z away from the camera). tests/scenarios/honey-road.json steers
# the player between ground 0, hive 0 and pile 0 by these positions; retune it after moving them.
PLAYER_START = (0.0, 0.0, 0.0)
HIVE = (0.0, 0.0, 1.5)
PILE = (0.8, 0.0, 1.5)
PILE_SPACING = 0.1
QUEEN = (-0.95, 0.0, 1.6)
GENERAL = (-1.85, 0.0, 1.0)
BONUS_POT = (2.3, 0.0, 1.3)
ISLAND_RADIUS = 4.6
# Flower grounds: centre, rows x columns of flowers, price of the plot that opens it.
GROUNDS = [
    ((1.4, 0.0, -0.2), (6, 6), 10),
    ((-1.4, 0.0, -0.2), (6, 7), 40),
    ((1.5, 0.0, -1.8), (7, 7), 100),
    ((-1.5, 0.0, -1.8), (7, 8), 200),
]
PATCH_SCALE = 0.2      # flowers keep local scale 1 (regrowth scales them to 1 or 1.2)
FLOWER_SPACING = 0.11  # world units between neighbouring flowers
CAMERA_OFFSET = (0.0, 3.0, -1.75)
# The camera's vertical field of view, and the least horizontal one it keeps on a narrow screen
# (upright, it widens): enough for the grounds either side of the player and their plots.
CAMERA_FOV = 55
CAMERA_MIN_HORIZONTAL_FOV = 62
PETALS = ["#FF6FA8", "#FFD23F", "#B57BFF", "#FF7A45", "#FFFFFF", "#FF4D6D", "#6EC6FF", "#FFA6D5"]
# One honeycomb cell per piece of the largest load: capacity level 10 carries 12 pieces, and each
# running boost doubles that; the boost plot's boost and the rewarded one can overlap.
MAX_CAPACITY_LEVEL = 10
BOOSTS_AT_ONCE = 2
CELLS = (MAX_CAPACITY_LEVEL + 2) * 2 ** BOOSTS_AT_ONCE
# A worker bee's model in the bee's own units (the game keeps the bee at scale 0.06): 0.15 world
# units long, about two thirds of the player's bee (0.22) and of a fighter (0.225), smaller than
# a wasp (0.2); and how far above its flight point it flies (0.12 world units).
WORKER_MODEL_SCALE = 2.5
WORKER_LIFT = 2.0
POOL = 10

SOUNDS = ["click.wav", "pickup.wav", "ground.wav", "hit.wav", "coin.wav", "world.wav", "bonus.wav"]


# ---- node helpers ----

def node(name, position=None, children=None, components=None, **extra):
    n = {"name": name}
    if position is not None:
        n["position"] = [round(v, 4) for v in position]
    for key, value in extra.items():
        n[key] = value
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def mesh(name, colors=None):
    fields = {"mesh": name}
    if colors:
        fields["colors"] = colors
    return comp("MeshRenderer", **fields)


def rect(size=None, pos=None, anchor=None, pivot=None, stretch=False):
    fields = {}
    if stretch:
        fields.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    if size is not None:
        fields["sizeDelta"] = list(size)
    if pos is not None:
        fields["anchoredPosition"] = list(pos)
    if anchor is not None:
        fields["anchorMin"] = list(anchor)
        fields["anchorMax"] = list(anchor)
    if pivot is not None:
        fields["pivot"] = list(pivot)
    return comp("RectTransform", **fields)


def image(sprite="", color=None, **extra):
    fields = {"sprite": sprite}
    if color is not None:
        fields["color"] = color
    fields.update(extra)
    return comp("Image", **fields)


def text(value, size=36, color="#FFFFFF", alignment=4, outline=True, **extra):
    return comp("Text", text=value, fontSize=size, color=color, alignment=alignment, outline=outline, **extra)


# A button that cannot be pressed shows grey, and stays opaque: the world's labels never show
# through the HUD.
DISABLED = [0.72, 0.72, 0.72, 1]


def button():
    return comp("Button", disabledColor=DISABLED)


def badge_pulse():
    """The breathing scale of an advertisement badge. It runs on game time, so it goes on elements
    seen while the game runs, never on the hint cards shown while time is frozen."""
    return comp("ScaleAnim", smallScale=[1, 1, 1], largeScale=[1.15, 1.15, 1.15], interval=1.2)


def find(nodes, path):
    """The node at a path of names ("HUD/Tutorial") among these nodes and their children."""
    first, _, rest = path.partition("/")
    for n in nodes:
        if n["name"] == first:
            return n if not rest else find(n.get("children", []), rest)
    raise KeyError(path)


def component(n, kind):
    """A node's first component of this type."""
    for c in n.get("components", []):
        if c["type"] == kind:
            return c
    raise KeyError(kind)


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def slot_groups(name, content=None):
    """A per-world group: one child per world slot; child 0 holds world 0, the others are empty."""
    kids = []
    for w in range(WORLDS):
        kid = node(f"{name}{w}", children=(content or []) if w == 0 else None)
        if w > 0:
            kid["active"] = False
        kids.append(kid)
    return node(name, children=kids)


def far(w):
    """Where the objects of world slot w wait until their world is built."""
    return (30.0 * w, 0.0, 30.0)


# ---- world 0 pieces ----

def jittered_grid(rows, cols, seed):
    """Local positions of a patch's flowers: a jittered grid, in the patch's units."""
    rng = random.Random(seed)
    step = FLOWER_SPACING / PATCH_SCALE
    out = []
    for r in range(rows):
        for c in range(cols):
            x = (c - (cols - 1) / 2) * step + rng.uniform(-0.15, 0.15) * step
            z = (r - (rows - 1) / 2) * step + rng.uniform(-0.15, 0.15) * step
            out.append((x, 0.0, z))
    return out


def flower_positions(index):
    (_, (rows, cols), _) = GROUNDS[index]
    return jittered_grid(rows, cols, 100 + index)


def petal_colour(index, k):
    return PETALS[random.Random(1000 * index + k).randrange(len(PETALS))]


def lighter(hex_colour, amount=0.35):
    r, g, b = (int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return [round(v + (1 - v) * amount, 3) for v in (r, g, b)]


def patch(index):
    centre, _, _ = GROUNDS[index]
    flowers = []
    for k, p in enumerate(flower_positions(index)):
        petal = petal_colour(index, k)
        # Slots: petals, stem, centre. The centre is the colour a harvested cell takes.
        flowers.append(node(f"Flower{k}", p, rotation=[0, random.Random(k).uniform(0, 360), 0],
                            components=[mesh("flower", [petal, "#4E9F3D", lighter(petal)])]))
    return node(f"Ground{index}", centre, flowers, active=False, scale=PATCH_SCALE)


def see_through_copy(index):
    centre, _, _ = GROUNDS[index]
    flowers = [node(f"Ghost{k}", p, components=[mesh("flower", [[1, 1, 1, 0.35], [0.6, 0.9, 0.6, 0.35],
                                                                [1, 1, 1, 0.35]])])
               for k, p in enumerate(flower_positions(index))]
    return node(f"Copy{index}", centre, flowers, active=False, scale=PATCH_SCALE)


def regrowth_fill(index):
    """A ring on the world canvas around a patch: the backdrop and, as child 0, the radial fill."""
    (x, _, z), (rows, cols), _ = GROUNDS[index]
    size = (max(rows, cols) * FLOWER_SPACING + 0.25) * 100
    fill = node("Radial", components=[rect(stretch=True),
                                      image("ring", "#FFD23F", fillMethod=3, fillAmount=0)])
    return node(f"Fill{index}", components=[rect(size=[size, size], pos=[x * 100, z * 100]),
                                            comp("Image", sprite="circle", color=[0, 0, 0, 0.25], enabled=False)],
                children=[fill])


def ground_plot(index):
    centre, (rows, cols), price = GROUNDS[index]
    width = max(rows, cols) * FLOWER_SPACING + 0.15
    plot = node(f"GroundPlot{index}", centre, scale=[0.6 * width, 1, 0.6 * width],
                components=[mesh("plot"), comp("BoxCollider", isTrigger=True, size=[1, 0.5, 1], center=[0, 0.25, 0]),
                            comp("ShopPlane", price=price, acceleration=1, id=4)])
    if index == 0:
        plot["tag"] = "1"  # the first ground takes coins before anything else is bought
    return plot


def pile(w):
    at = PILE if w == 0 else add(far(w), (1, 0, 0))
    slots = []
    for s in range(SLOTS_PER_PILE):
        slots.append(node(f"Slot{s}", ((s % 5 - 2) * PILE_SPACING, 0.0, (s // 5 - 2) * PILE_SPACING)))
    base = node("Base", (0, -0.02, 0), scale=[0.62, 1, 0.62], components=[mesh("plot", ["#E9B949", "#FFF2C2"])])
    return node(f"Pile{w}", at, slots + ([base] if w == 0 else []))


def hive(w):
    at = HIVE if w == 0 else far(w)
    model = node("Model", scale=0.32, components=[mesh("hive")])
    # Hidden until its plot restores or buys it; hive 0 is bought at every launch.
    return node(f"Hive{w}", at, [model], active=False)


def queen(w):
    at = QUEEN if w == 0 else add(far(w), (-1, 0, 0))
    model = node("Model", (0, 0.24, 0), scale=0.36,
                 components=[mesh("bee", ["#FFB000", "#2B1D0E", "#DCEFFF", "#FFFFFF"]),
                             comp("Animator", controller="bee")],
                 children=[node("Crown", (0, 0.62, 0.38), scale=[0.22, 0.2, 0.22],
                                components=[mesh("cone", ["#FFD700"])])])
    plot = node("BeePlot", (0, 0, -0.45), scale=[0.3, 1, 0.3],
                components=[mesh("plot"), comp("BoxCollider", isTrigger=True, size=[1, 0.5, 1], center=[0, 0.25, 0]),
                            comp("ShopPlane", price=5, acceleration=1, id=0)])
    nest = node("Nest", (0, 0.1, 0.3), children=[node("Bees")])
    return node(f"Queen{w}", at, [model, plot, nest], active=(w == 0))


def general(w):
    at = GENERAL if w == 0 else add(far(w), (-2, 0, 0))
    model = node("Model", (0, 0.2, 0), scale=0.26, rotation=[0, 20, 0],
                 components=[mesh("bee", ["#F2A900", "#1A1A1A", "#DCEFFF", "#FFFFFF"]),
                             comp("Animator", controller="bee")],
                 children=[node("Helmet", (0, 0.42, 0.38), scale=[0.34, 0.16, 0.34],
                                components=[mesh("sphere", ["#8A8F98"])])])
    return node(f"General{w}", at, [model], active=(w == 0))


def trees():
    out = []
    rng = random.Random(7)
    for k in range(14):
        a = 2 * math.pi * k / 14 + rng.uniform(-0.15, 0.15)
        r = ISLAND_RADIUS - rng.uniform(0.35, 0.7)
        s = rng.uniform(0.3, 0.42)
        out.append(node(f"Tree{k}", (r * math.sin(a), 0, r * math.cos(a)), scale=s,
                        rotation=[0, rng.uniform(0, 360), 0], components=[mesh("tree")]))
    return out


def stones():
    rng = random.Random(11)
    out = []
    for k in range(8):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(2.6, ISLAND_RADIUS - 0.5)
        out.append(node(f"Stone{k}", (r * math.sin(a), 0.03, r * math.cos(a)),
                        scale=[rng.uniform(0.12, 0.25), rng.uniform(0.07, 0.12), rng.uniform(0.12, 0.22)],
                        components=[mesh("sphere", ["#9A9A93"])]))
    return out


def borders():
    """A ring of invisible walls on the obstacle layer at the island's edge, and a low fence."""
    out = []
    n = 24
    for k in range(n):
        a = 2 * math.pi * k / n
        r = ISLAND_RADIUS - 0.15
        p = (r * math.sin(a), 0, r * math.cos(a))
        out.append(node(f"Edge{k}", p, rotation=[0, math.degrees(a), 0], layer=OBSTACLE_LAYER,
                        components=[comp("BoxCollider", size=[1.3, 1.0, 0.2], center=[0, 0.4, 0])]))
    return out


def beds():
    """Soil beds under the four grounds."""
    out = []
    for i, (centre, (rows, cols), _) in enumerate(GROUNDS):
        width = max(rows, cols) * FLOWER_SPACING + 0.3
        out.append(node(f"Bed{i}", add(centre, (0, 0.005, 0)), scale=[width, 0.01, width],
                        components=[mesh("cylinder", ["#8B5A2B"])]))
    return out


def pool_item(name, model):
    """A flying payment item. Each payment resets the item's first child to scale 1, so that child
    is a unit-scale visual root and the model under it carries the model's own scale."""
    return node(name, active=False, children=[node("Visual", children=[model])])


def player():
    cells = []
    for k in range(CELLS):
        comb = node("Comb", scale=[1, 0.35, 1], components=[mesh("cylinder", ["#FFC83D"])])
        cells.append(node(f"Cell{k}", (0, 0.012 * k, 0), [comb], active=False, scale=0.04))
    model = node("Model", (0, 0.16, 0), scale=0.22,
                 components=[mesh("bee"), comp("Animator", controller="bee")],
                 children=[
                     node("Sting", (0, -0.05, -0.5), scale=0.1, components=[mesh("cone", ["#2B1D0E"])]),
                     node("Bag", (0, 0.42, -0.2), scale=0, children=[
                         node("Sack", scale=[0.3, 0.26, 0.3], components=[mesh("sphere", ["#C98B3A"])])]),
                     node("Cells", (0, 0.55, -0.1), scale=5, children=cells),
                 ])
    box = node("Box", (0, 0.3, -0.06), scale=0.016)
    pools = node("Pools", (0, 0.25, 0), children=[
        node("Coins", children=[pool_item(f"Coin{k}", node("Face", scale=0.09, components=[
            mesh("cylinder", ["#FFD23F"])])) for k in range(POOL)]),
        node("Logs", children=[pool_item(f"Log{k}", node("Wood", scale=0.1, components=[
            mesh("log")])) for k in range(POOL)]),
        node("Leaves", children=[pool_item(f"Leaf{k}", node("Blade", scale=[0.12, 0.02, 0.12], components=[
            mesh("sphere", ["#49A04A"])])) for k in range(POOL)]),
    ])
    motion = comp("PlayerMotionController",
                  joystick="HUD/Joystick", roll="HUD/Joystick/Knob", obstacleMask=1 << OBSTACLE_LAYER,
                  arrow="HUD/Arrow", flower="ShopPlanes/GroundPlot0", beeHive="Hives/Hive0",
                  queenBee="Queens/Queen0/BeePlot", collectPlace="Piles/Pile0/Slot12",
                  maxText="HUD/MaxText", reload="HUD/Reload", levelUIPrefab="@LevelLabel",
                  levelUIParent="HUD/LevelLabels", lotusChopParticle="Effects/LotusChop")
    return node("Player", PLAYER_START, [model, box, pools], tag="Player",
                components=[comp("SphereCollider", isTrigger=True, radius=0.12, center=[0, 0.15, 0]),
                            comp("Rigidbody", isKinematic=True), motion])


# ---- the HUD: its layout rule and its stacking order ----
#
# The HUD canvas scales with the screen's shorter side: that side is HUD_SHORT_SIDE units long
# whichever way the screen is held (a square reference resolution, matched by Expand), so the
# canvas is never smaller than HUD_SHORT_SIDE x HUD_SHORT_SIDE units and grows along the longer
# side only.
#
# Layout rule: each group of the HUD owns one region of REGIONS, anchored to a corner of the
# canvas or to the middle of an edge, and everything the group draws stays inside it. The regions
# do not overlap on the smallest canvas (check_layout() proves it when the scene is written), and
# a larger canvas only moves regions anchored to different points apart, so on every screen,
# landscape or upright, no group covers another. The middle of the bottom edge is the banner's, up
# to BANNER_TOP units high (728 x 90 on a wide screen, 320 x 50 otherwise): no region reaches under
# it. Regions are (anchor, pivot, position, size) in canvas units.
HUD_SHORT_SIDE = 720
MARGIN = 16            # from the screen's edges
GAP = 8                # between neighbouring regions
BANNER_SIZES = [(728, 90), (320, 50)]
BANNER_TOP = 90
RESOURCE_ROW = 48      # one counter row of the resource panel
RESOURCE_ROWS = 4      # coins, bees, lotus leaves, wood
RESOURCE_ICON, RESOURCE_BORDER = 44, 12
RESOURCES_SIZE = (208, 2 * RESOURCE_BORDER + RESOURCE_ICON + RESOURCE_ROW * (RESOURCE_ROWS - 1))  # 212
# The resource panel's backgrounds with two, three and four rows shown (tools/gen_sprites.py).
RESOURCES_SPRITES = ["resources2", "resources3", "resources4"]
ACTION_SIZE = (150, 64)  # the arena and upgrade buttons
OFFER_SIZE, OFFER_STEP = 88, 96
# How far the columns at the sides reach in, with the gap beside them: the offers on the left, the
# action buttons on the right. What lies between them keeps clear of both.
BESIDE_COLUMNS = max(MARGIN + OFFER_SIZE + GAP, MARGIN + ACTION_SIZE[0] + GAP)
REGIONS = {
    "resources": ((0, 1), (0, 1), (MARGIN, -MARGIN), RESOURCES_SIZE),
    "settings": ((1, 1), (1, 1), (-MARGIN, -MARGIN), (64, 64)),
    # Between the resources and the settings on the narrowest canvas.
    "meter": ((0.5, 1), (0.5, 1), (0, -MARGIN), (HUD_SHORT_SIDE - 2 * (MARGIN + RESOURCES_SIZE[0] + GAP), 40)),
    "offers": ((0, 1), (0, 1), (MARGIN, -(MARGIN + RESOURCES_SIZE[1] + GAP)), (OFFER_SIZE, 4 * OFFER_STEP - GAP)),
    # The right-hand column, from the bottom up, over the banner's band.
    "upgrade": ((1, 0), (1, 0), (-MARGIN, BANNER_TOP + GAP), ACTION_SIZE),
    "arena": ((1, 0), (1, 0), (-MARGIN, BANNER_TOP + 2 * GAP + ACTION_SIZE[1]), ACTION_SIZE),
    "boost": ((1, 0), (1, 0), (-MARGIN, BANNER_TOP + 3 * GAP + 2 * ACTION_SIZE[1]), (ACTION_SIZE[0], 56)),
    # Toasts (the front end's reminder, app/ReminderToast.cpp) over the banner, between the columns;
    # at most 560 wide, narrower on a canvas with less room between the columns.
    "toasts": ((0.5, 0), (0.5, 0), (0, BANNER_TOP + GAP), (HUD_SHORT_SIDE - 2 * BESIDE_COLUMNS, 150)),
    # The audio ad's logo (content/sdk/TidewellSettings: top right, 16 in, 96 down, 64 units).
    "audio logo": ((1, 1), (1, 1), (-MARGIN, -96), (64, 64)),
}


def region_rect(name, canvas):
    """A region's rectangle (x, y, width, height) on a canvas of (width, height) units, origin bottom-left."""
    anchor, pivot, pos, size = REGIONS[name]
    x = anchor[0] * canvas[0] + pos[0] - pivot[0] * size[0]
    y = anchor[1] * canvas[1] + pos[1] - pivot[1] * size[1]
    return (x, y, size[0], size[1])


def check_layout():
    """The layout rule on the smallest canvas and on a few shapes: no two regions overlap, each lies
    on the canvas, and none reaches under the banner."""
    def overlap(a, b):
        return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
    side = HUD_SHORT_SIDE
    for canvas in [(side, side), (side * 4 / 3, side), (side * 16 / 9, side), (side, side * 16 / 9)]:
        rects = {name: region_rect(name, canvas) for name in REGIONS}
        wide = canvas[0] > canvas[1] and canvas[0] >= 728
        bw, bh = BANNER_SIZES[0] if wide else BANNER_SIZES[1]
        banner = ((canvas[0] - bw) / 2, 0, bw, bh)
        for a in rects:
            x, y, w, h = rects[a]
            assert x >= 0 and y >= 0 and x + w <= canvas[0] and y + h <= canvas[1], (a, canvas)
            assert not overlap(rects[a], banner), (a, "under the banner", canvas)
            for b in rects:
                assert a >= b or not overlap(rects[a], rects[b]), (a, b, canvas)


def region(name):
    """The RectTransform of a group that fills its region, pivoted on its centre so that a pulse
    grows it evenly into the gaps around it."""
    anchor, pivot, pos, size = REGIONS[name]
    centre = [p + (0.5 - q) * d for p, q, d in zip(pos, pivot, size)]
    return rect(size=list(size), pos=centre, anchor=list(anchor))


# One stacking order for every layer, from the 3D world up. World-space canvases (plot prices,
# "Wasps are coming!", the regrowth rings) draw inside the 3D scene; the overlay canvases draw over
# it in their sorting order: the HUD at HUD_ORDER, then the front end's own (app/InterfaceLayers.h): the
# full-screen ads with the banner under them, then the save notice. Inside the HUD, children draw
# in this order, each layer over the ones before it; order_hud() puts them so once every module has
# added its part, and refuses a child it does not know.
HUD_ORDER = 10
HUD_LAYERS = [
    # The joystick's clear touch area, and the labels that follow the player in the world.
    ("world labels", ["TouchArea", "LevelLabels", "Reload", "MaxText", "Joystick"]),
    ("groups", ["Resources", "AdBreakBar", "SettingsButton", "Offers", "ArenaButton", "UpgradeButton", "Timer"]),
    ("pointer arrows", ["Arrow", "Navigator"]),
    ("hint cards and finger hints", ["Tutorial", "FingerOverlay"]),
    # Each with a full-screen dimming layer that takes every press meant for what lies beneath.
    ("panels", ["Dimmer", "UpgradePanel", "SettingsPanel", "ArenaEnd", "AdBreak"]),
]


def order_hud(objects):
    hud = find(objects, "HUD")
    rank = {name: k for k, name in enumerate(n for _, names in HUD_LAYERS for n in names)}
    unknown = [c["name"] for c in hud["children"] if c["name"] not in rank]
    assert not unknown, f"HUD children without a layer in HUD_LAYERS: {unknown}"
    hud["children"].sort(key=lambda c: rank[c["name"]])


# One look for every card and panel: a cream panel, a dark title over it, brown body text, and
# the same green button to go on; behind each, the same dimming layer.
PANEL_SPRITE, PANEL_COLOUR = "panel", "#FFF3D6"
TITLE_SIZE, TITLE_COLOUR = 36, "#5D4037"
BODY_SIZE, BODY_COLOUR = 24, "#6D4C41"
GO_COLOUR = "#43A047"
DIM = [0, 0, 0, 0.55]
# The HUD's own panels are opaque, so the world's labels never show through them.
HUD_PANEL = "#3B2A17"


def panel_image():
    return image(PANEL_SPRITE, PANEL_COLOUR)


def title(value, size=(480, 46), pos=(0, 0)):
    return node("Title", components=[rect(size=list(size), pos=list(pos)),
                                     text(value, TITLE_SIZE, TITLE_COLOUR, outline=False, raycastTarget=False)])


def body(value, size=(480, 80), pos=(0, 0), name="Body"):
    return node(name, components=[rect(size=list(size), pos=list(pos)),
                                  text(value, BODY_SIZE, BODY_COLOUR, outline=False, raycastTarget=False)])


def dimmer(name, children=None, active=False):
    n = node(name, components=[rect(stretch=True), image("", DIM)], children=children)
    if not active:
        n["active"] = False
    return n


# The upgrade button's look, shared by the button and its highlighted copy in the finger hint.
UPGRADE_COLOUR = "#FFC83D"


def upgrade_label():
    w, h = REGIONS["upgrade"][3]
    return node("Label", components=[rect(size=[w - 16, h]), text("Upgrade", 26, raycastTarget=False)])


def hud():
    rows = []
    icons = [("Coins", "honey", "#FFD23F", True), ("Bees", "bee", "#FFFFFF", True),
             ("Lotus", "leaf", "#7BD389", False), ("Wood", "wood", "#C98B3A", False)]
    for k, (name, sprite, colour, shown) in enumerate(icons):
        label = node("Text", components=[rect(size=[130, 44], pos=[95, 0]), text("0", 34, alignment=3)])
        centre = RESOURCE_BORDER + RESOURCE_ICON / 2
        row = node(name, components=[rect(size=[RESOURCE_ICON, RESOURCE_ICON], pos=[centre, -centre - RESOURCE_ROW * k],
                                          anchor=[0, 1]),
                                     image(sprite, colour if shown else colour[:7] + "00")],
                   children=[label])
        if not shown:
            row["active"] = False
        rows.append(row)
    # The panel's background grows with the rows shown (the interface manager's sprites 1 and 2,
    # tools/gen_sprites.py); it is no target, so a press beside the rows reaches the joystick.
    resources = node("Resources", components=[region("resources"),
                                              image(RESOURCES_SPRITES[0], HUD_PANEL, raycastTarget=False)],
                     children=rows)
    touch = node("TouchArea", components=[rect(stretch=True), image("", [1, 1, 1, 0]), comp("JoystickDisabler")])
    joystick = node("Joystick", active=False,
                    components=[rect(size=[130, 130]), image("circle", [1, 1, 1, 0.3], raycastTarget=False)],
                    children=[node("Knob", components=[rect(size=[62, 62]),
                                                       image("circle", [1, 1, 1, 0.85], raycastTarget=False)])])
    arrow = node("Arrow", active=False,
                 components=[rect(size=[54, 54]), image("arrow", "#FFE14D", raycastTarget=False)])
    reload = node("Reload", active=False,
                  components=[rect(size=[64, 64]), image("ring", [0, 0, 0, 0.35], raycastTarget=False)],
                  children=[node("Fill", components=[rect(stretch=True),
                                                     image("ring", "#FFD23F", fillMethod=3, fillAmount=0,
                                                           fillOrigin=2, raycastTarget=False)])])
    max_text = node("MaxText", active=False,
                    components=[rect(size=[160, 48], pos=[0, 60]),
                                text("MAX", 34, "#FF9F1C", outlineColor=[0.25, 0.1, 0, 1], raycastTarget=False)])
    labels = node("LevelLabels", components=[rect(stretch=True)])
    return node("HUD", components=[comp("Canvas", renderMode=0, sortingOrder=HUD_ORDER,
                                        referenceResolution=[HUD_SHORT_SIDE, HUD_SHORT_SIDE], screenMatchMode=1),
                                   rect()],
                children=[touch, resources, labels, reload, max_text, arrow, joystick])


def price_labels(count):
    entries = []
    for k in range(count):
        entries.append(node(f"Label{k}", active=False, components=[rect(size=[120, 50])], children=[
            node("Amount", components=[rect(size=[120, 50]), text("0/0", 30, outline=True)]),
            node("Icon", components=[rect(size=[36, 36], pos=[-70, 0]), image("honey")]),
        ]))
    return node("PriceLabels", (0, 0.03, 0), entries, rotation=[90, 0, 0], scale=0.01,
                components=[comp("Canvas", renderMode=1), rect(size=[1000, 1000])])


# ---- the scene ----

def scene():
    ground_children = [node("Area", children=[node("Environment", (0, 0.3, 0), tag="Environment",
                                                     components=[comp("BoxCollider", isTrigger=True,
                                                                      size=[2 * ISLAND_RADIUS, 0.6,
                                                                            2 * ISLAND_RADIUS])])])]
    world0 = [node("Island", (0, 0, 0), ground_children, components=[])]
    island = node("IslandModel", (0, 0, 0), scale=[2 * ISLAND_RADIUS + 0.3, 1, 2 * ISLAND_RADIUS + 0.3],
                  components=[mesh("ground")])
    sea = node("Sea", (0, -0.12, 0), scale=[80, 1, 80], components=[mesh("water")])
    worlds = node("Worlds", children=[node("World0", children=world0 + [island, sea])] +
                  [node(f"World{w}") for w in range(1, WORLDS)])

    level = node("Level", children=[
        slot_groups("Trees", trees()),
        slot_groups("Stones", stones()),
        slot_groups("Planes", beds()),
        slot_groups("Borders", borders()),
        slot_groups("Grounds"),
        slot_groups("WorldShop"),
        # The hive plot of each world opens hive n, n its parent's position here.
        slot_groups("OpenBeehive", [node("HivePlot", HIVE, scale=[0.6, 1, 0.6],
                                         components=[mesh("plot"),
                                                     comp("BoxCollider", isTrigger=True, size=[1, 0.5, 1]),
                                                     comp("ShopPlane", price=0, acceleration=1, id=1)])]),
        slot_groups("Bridges"),
        slot_groups("NewWorlds"),
    ])

    fills = (node("WorldCanvas", (0, 0.02, 0), [regrowth_fill(i) for i in range(len(GROUNDS))],
                                   rotation=[90, 0, 0], scale=0.01,
                                   components=[comp("Canvas", renderMode=1), rect(size=[1000, 1000])]))

    director = comp(
        "GamePlay",
        honey="@Jar", bee="@WorkerBee", generalBeePrefab="",
        trees="Level/Trees", stones="Level/Stones", planes="Level/Planes", borders="Level/Borders",
        grounds="Level/Grounds", worldShop="Level/WorldShop", openBeehive="Level/OpenBeehive",
        bridges="Level/Bridges", newWorldsParent="Level/NewWorlds", walls=[],
        beeHiveParent="Hives", queensParent="Queens", openQueens="OpenQueens", generalsParent="Generals",
        openGeneralsParent="OpenGenerals", orderedHoneysParent="Piles",
        flowerParent="Flowers", beeParent="PreplacedBees", shopPlanes="ShopPlanes", textParent="PriceLabels",
        honeyParent="Jars", boxHolder="Player/Box", player="Player", homesParent="Hives",
        generalBeesParent="FighterBees", booster="", canvas="WorldCanvas",
        tranparentFlowersParent="TransparentFlowers", confettiParticle="Effects/Confetti",
        grassOfLotus="LotusGrass",
        energies=[f"Player/Pools/Coins/Coin{k}" for k in range(POOL)],
        woods=[f"Player/Pools/Logs/Log{k}" for k in range(POOL)],
        lotusleafs=[f"Player/Pools/Leaves/Leaf{k}" for k in range(POOL)],
        energyIndex=0, indexOfHoney=[0] * WORLDS)
    ui = comp("UIManager", resources="HUD/Resources", on="sound", off="mute", resourcesSprites=RESOURCES_SPRITES)

    camera_at = add(PLAYER_START, CAMERA_OFFSET)
    objects = [
        node("Director", components=[ui, director]),
        node("Sounds", components=[comp("SoundController")] +
             [comp("AudioSource", clip=clip, volume=0.8) for clip in SOUNDS]),
        node("Enemies", components=[comp("EnemyController", enemies=[])]),
        worlds,
        level,
        node("Hives", children=[hive(w) for w in range(WORLDS)]),
        node("Piles", children=[pile(w) for w in range(WORLDS)]),
        node("Queens", children=[queen(w) for w in range(WORLDS)]),
        node("OpenQueens", children=[node(f"OpenQueen{w}") for w in range(WORLDS)]),
        node("Generals", children=[general(w) for w in range(WORLDS)]),
        node("OpenGenerals", children=[node(f"OpenGeneral{w}") for w in range(WORLDS)]),
        node("Flowers", children=[patch(i) for i in range(len(GROUNDS))]),
        node("ShopPlanes", children=[ground_plot(i) for i in range(len(GROUNDS))]),
        node("TransparentFlowers", children=[see_through_copy(i) for i in range(len(GROUNDS))]),
        fills,
        price_labels(8),
        node("LotusGrass", active=False),
        node("PreplacedBees"),
        node("FighterBees"),
        node("Jars"),
        node("BonusHoney0", BONUS_POT, components=[comp("BonusHoneyScript")], children=[
            node("Pot", scale=0.42, components=[mesh("jar", ["#FFB000", "#C0392B", "#FFF3D6"])]),
            node("Glow", (0, 0.08, 0), scale=[0.5, 0.01, 0.5], components=[mesh("cylinder", ["#FFE27A"])]),
        ]),
        node("Effects", children=[
            node("Confetti", components=[comp("ParticleSystem", color="#FFD23F", burst=40, duration=1.2,
                                              size=0.05, speed=1.5)]),
            node("LotusChop", components=[comp("ParticleSystem", color="#7BD389", burst=12, duration=0.5,
                                               size=0.04, speed=1.0)]),
        ]),
        player(),
        node("MainCamera", camera_at, rotation=[60, 0, 0], tag="MainCamera",
             components=[comp("Camera", fieldOfView=CAMERA_FOV, backgroundColor="#8FD3F4"),
                         comp("CameraController", beeKeeper="Player", offset=list(CAMERA_OFFSET),
                              minHorizontalFieldOfView=CAMERA_MIN_HORIZONTAL_FOV)]),
        hud(),
    ]
    import scene_island  # trees, the bear, hints: it builds on this module

    scene_island.world0(objects)
    return {"objects": objects}


# ---- templates ----

def jar_template():
    # The game turns a jar to -90 degrees about x; the model turns it back upright.
    return node("Jar", scale=0.1, children=[
        node("Model", rotation=[90, 0, 0], components=[mesh("jar")])])


def worker_bee_template():
    """The game keeps a worker bee at scale 0.06 and grows its cells to 0.15 of that: the parts
    carry the model's size. The model is WORKER_MODEL_SCALE bee units, raised WORKER_LIFT over the
    flight point so the bee flies over the flowers; the holder sits at its mouth, the cells on its
    back."""
    s, lift = WORKER_MODEL_SCALE, WORKER_LIFT
    cells = [node(f"Cell{k}", (0, 0.25 * k, 0), [node("Comb", scale=[1, 0.35, 1],
                                                     components=[mesh("cylinder", ["#FFC83D"])])], scale=0)
             for k in range(12)]
    body = (0, lift, 0)
    return node("WorkerBee", components=[comp("BeeController")], children=[
        node("Model", body, scale=s, components=[mesh("bee"), comp("Animator", controller="bee")]),
        node("Shadow"),
        node("Trail"),
        node("Hat"),
        node("Holder", (0, lift - 0.4 * s, 0.3 * s)),
        node("Cells", (0, lift + 0.5 * s, -0.2 * s), scale=s, children=cells),
        node("Stun", body, scale=s, components=[comp("ParticleSystem", color="#FFFFFF", loop=True)], active=False),
        node("Heal", body, scale=s, components=[comp("ParticleSystem", color="#7BD389")]),
    ])


def level_label_template():
    return node("LevelLabel", components=[rect(size=[90, 40])], children=[
        node("Text", components=[rect(size=[90, 40]), text("1", 28)])])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    import worlds  # worlds 1 to 6, laid out around world 0
    import scene_ads  # the ad-break meter and the rewarded offers, over the finished HUD

    # The content folder to write: the project's own, or another one to compare it with.
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")

    # World 0, then each module adds its part to what the ones before it built.
    check_layout()
    data = scene()
    for extend in (worlds.extend, scene_ads.extend):
        data = extend(data)
    order_hud(data["objects"])
    write(os.path.join(content, "scenes", "game.json"), data)
    for name, make in [("Jar", jar_template), ("WorkerBee", worker_bee_template), ("LevelLabel", level_label_template)]:
        write(os.path.join(content, "templates", f"{name}.json"), make())
    for name, data in worlds.templates().items():
        write(os.path.join(content, "templates", f"{name}.json"), data)


if __name__ == "__main__":
    main()
