#!/usr/bin/env python3
"""Worlds 1 to 6 of the island and the progression content of all seven worlds.

The main generator (tools/gen_game_scene.py) lays out world 0 and leaves the other world slots
empty. extend(scene) fills them in: each world's island, trees, stones, borders, four flower
grounds with their ground plots (ground 4 is the lotus ground with its lotus grass), hive, pile,
queen with her worker-bee plot, general with its fighter plot, the hive, queen and general plots,
the world shop, the cover over every closed world, the bridge and the wall pair between worlds
and the gate plots (single or paired with a wood or lotus-leaf plot). It also adds the boost
plot, the price-label pool, the upgrade shop, the settings panel and the boost countdown, and the
director's and interface manager's references to them.

Prices live in PRICES below; docs/balance.md explains them. The main generator
(tools/gen_game_scene.py) calls extend(); running either file writes content/scenes/game.json:

    python3 tools/gen_game_scene.py
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_game_scene as gen  # noqa: E402
import scene_island  # noqa: E402
import scene_enemies  # noqa: E402
import scene_arena  # noqa: E402

node, comp, mesh, rect, image, text, add = gen.node, gen.comp, gen.mesh, gen.rect, gen.image, gen.text, gen.add
find, component = gen.find, gen.component

WORLDS = gen.WORLDS
R = gen.ISLAND_RADIUS
OBSTACLE = gen.OBSTACLE_LAYER
LABELS = 96

# Island centres (x, z): a winding chain, each world one bridge from the last.
CENTRES = [(0.0, 0.0), (0.0, 10.5), (10.5, 10.5), (10.5, 0.0), (21.0, 0.0), (21.0, 10.5), (21.0, 21.0)]

# Prices by world, in coins unless a resource is named. Ground n of world w is ground 4w + n
# (world 0's grounds are priced by the main generator). Worker bees follow their own rule in the
# game (5 + 25 n + 5 per bee already bought at queen n).
PRICES = {
    # world: hive, queen, general, fighter, grounds (coins, or (resource, amount))
    1: dict(hive=390, queen=590, general=780, fighter=980, grounds=[290, 490, 690, 980]),
    2: dict(hive=980, queen=1400, general=1800, fighter=2000, grounds=[780, 1200, 1500, ("wood", 40)]),
    3: dict(hive=2000, queen=2800, general=3500, fighter=3900, grounds=[1500, 2400, 3100, ("lotus", 60)]),
    4: dict(hive=3900, queen=5300, general=6900, fighter=7800, grounds=[2900, 4500, 5900, ("wood", 80)]),
    5: dict(hive=6900, queen=9800, general=12700, fighter=13700, grounds=[4900, 6900, 9800, ("lotus", 100)]),
    6: dict(hive=11800, queen=15700, general=19600, fighter=23500, grounds=[7800, 11800, 15700, ("wood", 120)]),
}
# World 0's fighter plot (its hive, queen and general are open from the start).
FIGHTER0 = 150
# Gate w, in world w, opens world w + 1: its coin price and, from gate 1 on, the paired plot.
GATES = [
    (350, None),
    (2400, ("wood", 50)),
    (4900, ("lotus", 50)),
    (9800, ("wood", 100)),
    (19600, ("lotus", 100)),
    (35300, ("wood", 150)),
]
BOOST_PRICE = 50  # the game sets it; the scene value only shows before set-up

# Flowers per ground in worlds 1 to 6 (rows x columns); ground 4 is the 10 x 10 lotus ground.
GROUND_SIZES = {1: [(10, 10), (7, 7), (7, 8), (8, 8)], 2: [(7, 7), (7, 8), (8, 8), (8, 8)]}
for _w in range(3, WORLDS):
    GROUND_SIZES[_w] = [(7, 8), (8, 8), (8, 8), (8, 9)]
GROUND_OFFSETS = [(2.0, 2.0), (-2.0, 2.0), (2.0, -2.0), (-2.0, -2.0)]

# Offsets from a world's centre of its hive cluster (world 0 keeps the main generator's layout).
HIVE_AT = (0.0, 0.0, 0.4)
PILE_AT = (0.8, 0.0, 0.4)
QUEEN_AT = (-0.95, 0.0, 0.5)
GENERAL_AT = (-1.85, 0.0, -0.1)
GATE_INSET = 3.0    # gate plot, from the centre toward the next world
WALL_INSET = R - 0.15
BOOST_AT = (0.0, 0.0, -3.2)
SHOP0_AT = (2.9, 0.0, 2.0)
FIGHTER_PLOT_AT = (0.55, 0.0, -0.45)  # from its general

PLOT_BOX = comp("BoxCollider", isTrigger=True, size=[1, 0.5, 1], center=[0, 0.25, 0])
RESOURCE_SPRITES = {"wood": "wood", "lotus": "leaf"}


# ---- geometry ----

def centre(w):
    x, z = CENTRES[w]
    return (x, 0.0, z)


def exit_dir(w):
    """Unit direction from world w toward world w + 1."""
    (x0, z0), (x1, z1) = CENTRES[w], CENTRES[w + 1]
    d = math.hypot(x1 - x0, z1 - z0)
    return ((x1 - x0) / d, 0.0, (z1 - z0) / d)


def scale(v, s):
    return tuple(x * s for x in v)


def yaw(d):
    """The y angle that turns +z toward direction d."""
    return math.degrees(math.atan2(d[0], d[2]))


def perp(d):
    return (d[2], 0.0, -d[0])


def openings(w):
    """Directions out of world w that a bridge uses: toward the last world and the next."""
    out = []
    if w > 0:
        out.append(scale(exit_dir(w - 1), -1))
    if w < WORLDS - 1:
        out.append(exit_dir(w))
    return out


def near_opening(w, angle, degrees):
    for d in openings(w):
        a = math.atan2(d[0], d[2])
        diff = abs((angle - a + math.pi) % (2 * math.pi) - math.pi)
        if diff < math.radians(degrees):
            return True
    return False


# ---- scene access ----

def plot(name, position, kind, price, scale_xz=0.5, resource=None, tag=None, active=True, rotation=None, **fields):
    shop = dict(price=price, acceleration=1, id=kind, **fields)
    if resource:
        shop["isWood" if resource == "wood" else "isLotus"] = True
        shop["valueImage"] = RESOURCE_SPRITES[resource]
    extra = {}
    if tag:
        extra["tag"] = tag
    if not active:
        extra["active"] = False
    if rotation is not None:
        extra["rotation"] = rotation
    colours = {"wood": ["#C98B3A", "#F2D3A0"], "lotus": ["#49A04A", "#BFF0B8"]}.get(resource)
    return node(name, position, scale=[scale_xz, 1, scale_xz],
                components=[mesh("plot", colours), PLOT_BOX, comp("ShopPlane", **shop)], **extra)


def split_price(price):
    return (None, price) if isinstance(price, int) else price


# ---- world pieces ----

def ground_index(w, k):
    return 4 * w + k


def ground_centre(w, k):
    c = centre(w)
    dx, dz = GROUND_OFFSETS[k]
    return add(c, (dx, 0.0, dz))


def flower_positions(w, k):
    rows, cols = GROUND_SIZES[w][k]
    return gen.jittered_grid(rows, cols, 500 + ground_index(w, k))


def patch(w, k):
    n = ground_index(w, k)
    lotus = n == 4
    flowers = []
    for i, p in enumerate(flower_positions(w, k)):
        if lotus:
            colours = ["#FFB7D5", "#2E7D32", "#FFF3A0"]
        else:
            petal = gen.petal_colour(n, i)
            colours = [petal, "#4E9F3D", gen.lighter(petal)]
        flowers.append(node(f"Flower{i}", p, rotation=[0, random.Random(n * 1000 + i).uniform(0, 360), 0],
                            components=[mesh("flower", colours)]))
    return node("Lotus" if lotus else f"Ground{n}", ground_centre(w, k), flowers, active=False, scale=gen.PATCH_SCALE)


def see_through_copy(w, k):
    n = ground_index(w, k)
    ghosts = [node(f"Ghost{i}", p, components=[mesh("flower", [[1, 1, 1, 0.35], [0.6, 0.9, 0.6, 0.35], [1, 1, 1, 0.35]])])
              for i, p in enumerate(flower_positions(w, k))]
    return node(f"Copy{n}", ground_centre(w, k), ghosts, active=False, scale=gen.PATCH_SCALE)


def regrowth_fill(w, k):
    n = ground_index(w, k)
    x, _, z = ground_centre(w, k)
    rows, cols = GROUND_SIZES[w][k]
    size = (max(rows, cols) * gen.FLOWER_SPACING + 0.25) * 100
    fill = node("Radial", components=[rect(stretch=True), image("ring", "#FFD23F", fillMethod=3, fillAmount=0)])
    # The world canvas lies flat, turned 90 degrees about x: its y runs along world z.
    return node(f"Fill{n}", components=[rect(size=[size, size], pos=[x * 100, z * 100]),
                                        comp("Image", sprite="circle", color=[0, 0, 0, 0.25], enabled=False)],
                children=[fill])


def ground_plot(w, k):
    n = ground_index(w, k)
    rows, cols = GROUND_SIZES[w][k]
    width = max(rows, cols) * gen.FLOWER_SPACING + 0.15
    resource, price = split_price(PRICES[w]["grounds"][k])
    return plot(f"GroundPlot{n}", ground_centre(w, k), 4, price, 0.6 * width, resource, active=False)


def lotus_grass():
    """The 100 lotus leaves, one under each flower of the lotus ground, paired by index."""
    leaves = []
    for i, (x, _, z) in enumerate(flower_positions(1, 0)):
        leaves.append(node(f"Leaf{i}", (x, -0.05, z), scale=[1.6, 1, 1.6], rotation=[0, (i * 47) % 360, 0],
                           components=[mesh("leaf", ["#49A04A"]), comp("LotusLeaf")]))
    return node("LotusGrass", ground_centre(1, 0), leaves, active=False, scale=gen.PATCH_SCALE)


def island(w):
    c = centre(w)
    env = node("Environment", (0, 0.3, 0), tag="Environment",
               components=[comp("BoxCollider", isTrigger=True, size=[2 * R, 0.6, 2 * R])])
    return [node("Island", c, [node("Area", children=[env])]),
            node("IslandModel", c, scale=[2 * R + 0.3, 1, 2 * R + 0.3], components=[mesh("ground")])]


def trees(w):
    rng = random.Random(70 + w)
    out = []
    for k in range(14):
        a = 2 * math.pi * k / 14 + rng.uniform(-0.15, 0.15)
        if near_opening(w, a, 22):
            continue
        r = R - rng.uniform(0.35, 0.7)
        out.append(node(f"Tree{k}", add(centre(w), (r * math.sin(a), 0, r * math.cos(a))), scale=rng.uniform(0.3, 0.42),
                        rotation=[0, rng.uniform(0, 360), 0], components=[mesh("tree")]))
    return out


def stones(w):
    rng = random.Random(110 + w)
    out = []
    for k in range(6):
        a = rng.uniform(0, 2 * math.pi)
        if near_opening(w, a, 25):
            continue
        r = rng.uniform(3.2, R - 0.6)
        out.append(node(f"Stone{k}", add(centre(w), (r * math.sin(a), 0.03, r * math.cos(a))),
                        scale=[rng.uniform(0.12, 0.25), rng.uniform(0.07, 0.12), rng.uniform(0.12, 0.22)],
                        components=[mesh("sphere", ["#9A9A93"])]))
    return out


def border_segments(w):
    """The edge walls of world w, with gaps where its bridges meet it."""
    out = []
    n = 24
    for k in range(n):
        a = 2 * math.pi * k / n
        if near_opening(w, a, 5):
            continue
        r = R - 0.15
        out.append(node(f"Edge{k}", add(centre(w), (r * math.sin(a), 0, r * math.cos(a))), rotation=[0, math.degrees(a), 0],
                        layer=OBSTACLE, components=[comp("BoxCollider", size=[1.3, 1.0, 0.2], center=[0, 0.4, 0])]))
    return out


def beds(w):
    out = []
    for k in range(4):
        rows, cols = GROUND_SIZES[w][k]
        width = max(rows, cols) * gen.FLOWER_SPACING + 0.3
        out.append(node(f"Bed{ground_index(w, k)}", add(ground_centre(w, k), (0, 0.005, 0)), scale=[width, 0.01, width],
                        components=[mesh("cylinder", ["#8B5A2B"])]))
    return out


def hive(w):
    return node(f"Hive{w}", add(centre(w), HIVE_AT), [node("Model", scale=0.32, components=[mesh("hive")])], active=False)


def pile(w):
    slots = [node(f"Slot{s}", ((s % 5 - 2) * gen.PILE_SPACING, 0.0, (s // 5 - 2) * gen.PILE_SPACING))
             for s in range(gen.SLOTS_PER_PILE)]
    base = node("Base", (0, -0.02, 0), scale=[0.62, 1, 0.62], components=[mesh("plot", ["#E9B949", "#FFF2C2"])])
    return node(f"Pile{w}", add(centre(w), PILE_AT), slots + [base])


def queen(w):
    """Child 1 is the queen herself (grown to 0.3 when bought), child 2 her nest with the bee
    holder at its child 0, child 3 her worker-bee plot."""
    base = node("Throne", scale=[0.34, 0.05, 0.34], components=[mesh("cylinder", ["#E9B949"])])
    body = node("Model", (0, 0.24, 0), scale=0.3,
                components=[mesh("bee", ["#FFB000", "#2B1D0E", "#DCEFFF", "#FFFFFF"]), comp("Animator", controller="bee")],
                children=[node("Crown", (0, 0.62, 0.38), scale=[0.22, 0.2, 0.22], components=[mesh("cone", ["#FFD700"])])])
    nest = node("Nest", (0, 0.1, 0.3), children=[node("Bees")])
    bee_plot = plot("BeePlot", (0, 0, -0.45), 0, 5, 0.3)
    return node(f"Queen{w}", add(centre(w), QUEEN_AT), [base, body, nest, bee_plot], active=False)


def general_parts(w):
    """Children 1 to 3 of a general; child 4 is its fighter plot."""
    return [
        node("Banner", (0.2, 0.45, 0.1), scale=[0.02, 0.5, 0.02], components=[mesh("cylinder", ["#6D4C41"])]),
        node("Shield", (-0.18, 0.2, 0.12), scale=[0.16, 0.16, 0.03], components=[mesh("sphere", ["#8A8F98"])]),
        node("Pedestal", (0, 0.01, 0), scale=[0.4, 0.02, 0.4], components=[mesh("cylinder", ["#B0A48A"])]),
    ]


def fighter_plot(w):
    price = FIGHTER0 if w == 0 else PRICES[w]["fighter"]
    return plot("FighterPlot", FIGHTER_PLOT_AT, 7, price, 0.3)


def general(w):
    model = node("Model", (0, 0.2, 0), scale=0.26, rotation=[0, 20, 0],
                 components=[mesh("bee", ["#F2A900", "#1A1A1A", "#DCEFFF", "#FFFFFF"]), comp("Animator", controller="bee")],
                 children=[node("Helmet", (0, 0.42, 0.38), scale=[0.34, 0.16, 0.34], components=[mesh("sphere", ["#8A8F98"])])])
    return node(f"General{w}", add(centre(w), GENERAL_AT), [model] + general_parts(w) + [fighter_plot(w)], active=False)


def world_shop(w, at):
    bear = node("Bear", scale=0.35, rotation=[0, 200, 0], components=[mesh("bear")])
    stall = node("Stall", (0.35, 0.0, 0.0), scale=[0.3, 0.12, 0.3], components=[mesh("box", ["#C98B3A"])])
    return node(f"WorldShop{w}", at, [bear, stall], active=False)


def bridge(w):
    d = exit_dir(w)
    start = add(centre(w), scale(d, R - 0.1))
    end = add(centre(w + 1), scale(d, -(R - 0.1)))
    mid = scale(add(start, end), 0.5)
    length = math.dist(start, end) + 0.4
    deck = node("Deck", scale=[1.0, 0.05, length], components=[mesh("box", ["#A1887F"])])
    # Rails keep the bee on the deck; their colliders reach 0.6 up, like the island's edge walls.
    rails = [node(f"Rail{side}", (0.5 * s, 0, 0), scale=[0.06, 0.12, length], layer=OBSTACLE,
                  components=[mesh("box", ["#6D4C41"]), comp("BoxCollider", size=[1, 5, 1], center=[0, 2.5, 0])])
             for side, s in (("L", -1), ("R", 1))]
    return node(f"Bridge{w}", mid, [deck] + rails, rotation=[0, yaw(d), 0], active=False)


def cover(w):
    """The cloud over world w + 1 until gate w opens it; a paired gate's second plot sits under it."""
    c = centre(w + 1)
    fog = node("Fog", (0, 0.4, 0), scale=[2 * R + 0.6, 1.2, 2 * R + 0.6], components=[mesh("sphere", ["#F4F8FF"])])
    lock = node("Lock", (0, 1.0, 0), scale=[0.6, 0.6, 0.6], components=[mesh("box", ["#8A8F98"])])
    children = [fog, lock]
    _, pair = GATES[w]
    if pair:
        resource, amount = pair
        at = add(gate_position(w), scale(perp(exit_dir(w)), 0.75))
        local = tuple(a - b for a, b in zip(at, c))
        children.append(plot(f"GatePair{w}", local, 2, amount, 0.45, resource, tag="3",
                             neighbour=f"OpenLevels/Gate{w}"))
    return node(f"Cover{w}", c, children)


def gate_position(w):
    return add(centre(w), scale(exit_dir(w), GATE_INSET))


def gate(w):
    price, pair = GATES[w]
    fields = {}
    if pair:
        fields["neighbour"] = f"Level/NewWorlds/Cover{w}/GatePair{w}"
    return plot(f"Gate{w}", gate_position(w), 2, price, 0.45, **fields)


def wall_pair(w):
    """Walls 2w and 2w + 1 close the way from world w to world w + 1; each stands at local z 0 of
    its pair, which faces the next world, so opening moves it back and sinks it."""
    d = exit_dir(w)
    walls = [node(f"Wall{2 * w + k}", (0.3 * s, 0, 0), scale=[0.6, 0.5, 0.5], layer=OBSTACLE,
                  components=[mesh("wall"), comp("BoxCollider", size=[1, 2, 0.4], center=[0, 1, 0])])
             for k, s in ((0, -1), (1, 1))]
    return node(f"WallPair{w}", add(centre(w), scale(d, WALL_INSET)), walls, rotation=[0, yaw(d), 0])


def hive_plot(w):
    return node(f"OpenBeehive{w}", children=[plot("HivePlot", add(centre(w), HIVE_AT), 1, PRICES[w]["hive"], 0.6)],
                active=False)


def queen_plot(w):
    price = 0 if w == 0 else PRICES[w]["queen"]
    at = gen.QUEEN if w == 0 else add(centre(w), QUEEN_AT)
    return plot(f"OpenQueen{w}", at, 5, price, 0.45, active=False)


def general_plot(w):
    price = 0 if w == 0 else PRICES[w]["general"]
    at = gen.GENERAL if w == 0 else add(centre(w), GENERAL_AT)
    return plot(f"OpenGeneral{w}", at, 6, price, 0.45, active=False)


def price_labels():
    """One label per plot, lying flat: the group at child k of the pool holds the amount text at
    child 0 and the resource icon at child 1, both in world units so a pair's labels can be
    moved 0.05 apart. Their local z lifts them 0.13 above the group, clear of the plot's tile."""
    entries = []
    for k in range(LABELS):
        amount = node("Amount", (0, 0, -0.13), scale=0.005,
                      components=[rect(size=[200, 60], pos=[0.1, 0]), text("0/0", 40, outline=True)])
        icon = node("Icon", (0, 0, -0.13), scale=0.005, components=[rect(size=[44, 44], pos=[-0.34, 0]), image("coin")])
        entries.append(node(f"Label{k}", active=False, components=[rect(size=[1.0, 0.4])], children=[amount, icon]))
    return node("PriceLabels", (0, 0.03, 0), entries, rotation=[90, 0, 0],
                components=[comp("Canvas", renderMode=1), rect(size=[10, 10])])


def fighter_template():
    model = node("Model", (0, 0.2, 0), scale=0.9,
                 components=[mesh("bee", ["#E65100", "#1A1A1A", "#DCEFFF", "#FFFFFF"]), comp("Animator", controller="bee")],
                 children=[node("Sword", (0.45, 0.1, 0.3), scale=[0.05, 0.05, 0.5], components=[mesh("box", ["#CFD8DC"])])])
    # A bought fighter grows to scale 0.25 and a restored one keeps the template's: the same size.
    return node("FighterBee", scale=0.25, components=[comp("FighterBee")], children=[model])


# ---- interface ----

def button(name, size, pos, anchor, call, sprite="button", colour="#FFC83D", children=None, active=True):
    n = node(name, components=[rect(size=size, pos=pos, anchor=anchor), image(sprite, colour), gen.button(),
                               comp("ButtonAction", call=call)], children=children)
    if not active:
        n["active"] = False
    return n


# The panels' close control: a white cross on a red disc, which stands out on the cream panels.
CLOSE_COLOUR = "#C0392B"
SWITCH_ON, SWITCH_OFF = "switch_on", "switch_off"


def close_button(pos, call):
    cross = node("Cross", components=[rect(size=[26, 26]), image("close", "#FFFFFF", raycastTarget=False)])
    return button("Close", [48, 48], pos, None, call, "circle", CLOSE_COLOUR, children=[cross])


def upgrade_tab(name, upgrades, caller, other_tab_call, other_label, active):
    """A tab of the shop: 0 title, 1 the button row, 2 the level texts, 3 the switch to the other
    tab, 4 one indicator group per button (child 0 hidden at the maximum level)."""
    width = 130
    x0 = -(len(upgrades) - 1) * (width + 14) / 2
    buttons, levels, indicators = [], [], []
    for i, (label, op, icon) in enumerate(upgrades):
        x = x0 + i * (width + 14)
        buttons.append(node(f"{label}Button", components=[rect(size=[width, 64], pos=[x, -40]), image("rounded", "#FFFFFF"),
                                                          gen.button(), comp("ButtonAction", call=f"{caller}.{op}")],
                            children=[
                                node("Icon", components=[rect(size=[30, 30], pos=[-40, 0]), image("video", "#FFFFFF",
                                                                                                 raycastTarget=False)]),
                                node("Price", components=[rect(size=[80, 40], pos=[14, 0]),
                                                          text("25", 26, raycastTarget=False)]),
                                node("Caption", components=[rect(size=[width, 30], pos=[0, 48]),
                                                            text(label, 22, "#5D4037", outline=False, raycastTarget=False)]),
                            ]))
        levels.append(node(f"{label}Level", components=[rect(size=[width, 30], pos=[x, 38]),
                                                       text("LVL 1", 24, "#FFFFFF", raycastTarget=False)]))
        indicators.append(node(f"{label}Indicator", components=[rect(size=[20, 20], pos=[x + width / 2 - 8, -8])],
                               children=[node("Arrow", components=[rect(size=[20, 20]),
                                                                   image("arrow", "#7BD389", raycastTarget=False)])]))
    title = gen.title(name, (400, 46), (0, 116))
    switch = button("Switch", [170, 40], [0, -112], None, other_tab_call, "rounded", "#FFE082",
                    children=[node("Label", components=[rect(size=[170, 40]), text(other_label, 24, "#5D4037", outline=False,
                                                                                   raycastTarget=False)])])
    tab = node(name.replace(" ", ""), components=[rect(size=[640, 300])],
               children=[title, node("Buttons", components=[rect(size=[640, 120])], children=buttons),
                         node("Levels", components=[rect(size=[640, 120])], children=levels), switch,
                         node("Indicators", components=[rect(size=[640, 120], pos=[0, -40])], children=indicators)])
    if not active:
        tab["active"] = False
    return tab


def interface():
    dim = gen.dimmer("Dimmer")
    player_tab = upgrade_tab("Player upgrades", [("Capacity", "UpgradeCapacity", "honey"), ("Power", "UpgradePower", "star"),
                                                 ("Speed", "UpgradeSpeed", "bolt"), ("Attack", "UpgradeAttack", "sting")],
                             "PlayerMotionController", "UIManager.PlayerPanelClick", "Worker bees", True)
    worker_tab = upgrade_tab("Worker upgrades", [("Capacity", "UpgradeCapacity", "honey"), ("Power", "UpgradePower", "star"),
                                                 ("Speed", "UpgradeSpeed", "bolt")],
                             "GamePlay", "UIManager.WorkerPanelClick", "Your bee", False)
    close_shop = close_button([300, 130], "UIManager.CloseUpgradeClick")
    shop = node("UpgradePanel", active=False, components=[rect(size=[680, 320]), gen.panel_image()],
                children=[player_tab, worker_tab, close_shop])
    switches = []
    for k, (name, icon, call) in enumerate([("Sound", "sound", "UIManager.OnClickSound"),
                                            ("Haptic", "vibration", "UIManager.OnClickHaptic")]):
        toggle = node("Toggle", components=[rect(size=[96, 54]), image("", [1, 1, 1, 0]), gen.button(),
                                            comp("ButtonAction", call=call)])
        # The switch sprites carry their own colours (SWITCH_ON, SWITCH_OFF), so the image is untinted.
        switches.append(node(f"{name}Switch", components=[rect(size=[96, 54], pos=[40, 30 - 80 * k]),
                                                          image(SWITCH_ON, "#FFFFFF")],
                             children=[toggle, node("Icon", components=[rect(size=[48, 48], pos=[-100, 0]),
                                                                       image(icon, "#5D4037", raycastTarget=False)])]))
    close_settings = close_button([150, 110], "UIManager.OnClickClose")
    settings = node("SettingsPanel", active=False, components=[rect(size=[360, 280]), gen.panel_image()],
                    children=[gen.title("Settings", (300, 46), (0, 95))] + switches + [close_settings])
    gear = button("SettingsButton", None, None, None, "UIManager.OnClickSettings", "gear", "#FFFFFF")
    gear["components"][0] = gen.region("settings")
    # The right-hand column over the banner: the upgrade button (a gold button, its label over the
    # glint that scene_island adds), the arena button above it, the boost countdown above that.
    upgrade = button("UpgradeButton", None, None, None, "UIManager.UpgradeShopClick", "button", gen.UPGRADE_COLOUR,
                     children=[gen.upgrade_label()], active=False)
    upgrade["components"][0] = gen.region("upgrade")
    # The countdown box rests off screen at local x 400 and slides to 0 while a boost runs.
    timer = node("Timer", (400, 0, 0), components=[gen.region("boost"),
                                                  image("rounded", gen.HUD_PANEL, raycastTarget=False)],
                 children=[node("Bolt", components=[rect(size=[36, 36], pos=[-48, 0]), image("bolt", "#FFD23F",
                                                                                            raycastTarget=False)]),
                           node("Time", components=[rect(size=[100, 50], pos=[18, 0]), text("01:00", 30, raycastTarget=False)])])
    return [gear, upgrade, timer, dim, shop, settings]


# ---- putting it together ----

def extend(scene):
    objects = scene["objects"]

    worlds = find(objects, "Worlds")["children"]
    for w in range(1, WORLDS):
        worlds[w]["children"] = island(w)

    level = find(objects, "Level")
    groups = {g["name"]: g["children"] for g in level["children"]}
    for w in range(1, WORLDS):
        groups["Trees"][w]["children"] = trees(w)
        groups["Stones"][w]["children"] = stones(w)
        groups["Planes"][w]["children"] = beds(w)
        groups["Borders"][w]["children"] = border_segments(w)
        groups["OpenBeehive"][w] = hive_plot(w)
    # World 0 opens to the north: no edge wall and no tree in the bridge's way.
    groups["Borders"][0]["children"] = [e for e in groups["Borders"][0]["children"]
                                        if not near_opening(0, math.atan2(e["position"][0], e["position"][2]), 5)]
    groups["Trees"][0]["children"] = [t for t in groups["Trees"][0]["children"]
                                      if not near_opening(0, math.atan2(t["position"][0], t["position"][2]), 22)]
    for w in range(WORLDS - 1):
        at = SHOP0_AT if w == 0 else add(centre(w), (2.0, 0.0, -0.4) if w % 2 else (-0.4, 0.0, -2.4))
        groups["WorldShop"][w] = world_shop(w, at)
        groups["Bridges"][w] = bridge(w)
        groups["NewWorlds"][w] = cover(w)

    find(objects, "Hives")["children"][1:] = [hive(w) for w in range(1, WORLDS)]
    find(objects, "Piles")["children"][1:] = [pile(w) for w in range(1, WORLDS)]
    find(objects, "Queens")["children"][1:] = [queen(w) for w in range(1, WORLDS)]
    find(objects, "OpenQueens")["children"] = [queen_plot(w) for w in range(WORLDS)]
    find(objects, "OpenGenerals")["children"] = [general_plot(w) for w in range(WORLDS)]
    generals = find(objects, "Generals")["children"]
    general0 = generals[0].setdefault("children", [])
    general0[1:] = general_parts(0)
    general0.append(fighter_plot(0))
    generals[1:] = [general(w) for w in range(1, WORLDS)]

    find(objects, "Flowers")["children"][4:] = [patch(w, k) for w in range(1, WORLDS) for k in range(4)]
    find(objects, "TransparentFlowers")["children"][4:] = [see_through_copy(w, k) for w in range(1, WORLDS) for k in range(4)]
    find(objects, "WorldCanvas")["children"][4:] = [regrowth_fill(w, k) for w in range(1, WORLDS) for k in range(4)]
    find(objects, "ShopPlanes")["children"][4:] = [ground_plot(w, k) for w in range(1, WORLDS) for k in range(4)]

    def replace(name, new):
        objects[objects.index(find(objects, name))] = new

    replace("PriceLabels", price_labels())
    replace("LotusGrass", lotus_grass())

    # The single gates set themselves up before the covers, so a world found open hides its
    # cover (and a paired plot under it) before that plot could take a label.
    objects.insert(objects.index(level), node("OpenLevels", children=[gate(w) for w in range(WORLDS - 1)]))
    objects.insert(objects.index(level) + 1, node("Walls", children=[wall_pair(w) for w in range(WORLDS - 1)]))
    booster = node("Booster", (0, 0.02, 0), scale=[0.75, 0.01, 0.75], components=[mesh("cylinder", ["#FFE14D"])],
                   children=[node("Bolt", (0, 40, 0), scale=[0.3, 20, 0.3], components=[mesh("cone", ["#FFD23F"])])])
    objects.append(node("Boost", BOOST_AT, [plot("BoostPlot", (0, 0, 0), 3, BOOST_PRICE, 0.45), booster]))
    objects.append(node("Analytics", components=[comp("GA_Initializer")]))

    director = find(objects, "Director")
    play = component(director, "GamePlay")["fields"]
    play["generalBeePrefab"] = "@FighterBee"
    play["booster"] = "Boost/Booster"
    play["walls"] = [f"Walls/WallPair{w}/Wall{2 * w + k}" for w in range(WORLDS - 1) for k in range(2)]

    hud = find(objects, "HUD")
    hud["children"].extend(interface())
    scene_arena.extend(scene)
    ui = component(director, "UIManager")["fields"]
    shop = "HUD/UpgradePanel"
    ui.update(
        settingsPanel="HUD/SettingsPanel", soundToggle="HUD/SettingsPanel/SoundSwitch/Toggle",
        hapticToggle="HUD/SettingsPanel/HapticSwitch/Toggle", settingsBG="HUD/Dimmer",
        upgradeButton="HUD/UpgradeButton", upgradePanel=shop,
        playerPanel=f"{shop}/Playerupgrades", workerPanel=f"{shop}/Workerupgrades",
        playerUpgrades=f"{shop}/Playerupgrades/Buttons", playerLevels=f"{shop}/Playerupgrades/Levels",
        workerUpgrades=f"{shop}/Workerupgrades/Buttons", workerLevels=f"{shop}/Workerupgrades/Levels",
        on=SWITCH_ON, off=SWITCH_OFF, timer="HUD/Timer", timerText="HUD/Timer/Time",
        soundIcon="HUD/SettingsPanel/SoundSwitch/Icon", soundIcons=["sound", "mute"],
        rewardButton=["rounded", "button", "panel"], rewardIcon=["video", "coin"])
    scene_island.worlds(objects)
    scene_enemies.extend(scene, [centre(w) for w in range(WORLDS)])
    return scene


def templates():
    return {"FighterBee": scene_enemies.arm_fighter(fighter_template())}


def main():
    gen.main()


if __name__ == "__main__":
    main()
