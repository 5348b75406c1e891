"""Wood, lotus leaves, the bear traders, the tutorial hints, the return reminder and the interface
motion widgets of the game scene.

gen_game_scene.scene() calls world0(objects) for the parts every run has from the start (the hint
sequencer and its cards, the reminder, the chop effects); worlds.extend() calls worlds(objects)
once worlds 1 to 6 are laid out (trees with logs, the bears, the hint triggers, the player's lists
and the widgets on the buttons).
"""

import math

import gen_game_scene as gen

node, comp, mesh, rect, image, text, add = gen.node, gen.comp, gen.mesh, gen.rect, gen.image, gen.text, gen.add
find, component = gen.find, gen.component

# Trees with logs stand in the worlds that have wood plots (a wood ground or a gate's wood plot).
WOOD_WORLDS = [1, 2, 3, 4, 5, 6]
LOGS_PER_TREE = 4
LOG_RING = 0.17    # world units from the trunk's axis
LOG_HEIGHT = 0.18  # centre of a standing log; the bee reaches 0.4 above its own feet
LOG_LENGTH = 0.3
BEAR_SLOTS = 10    # honey slots and logs per bear visit
# Each bear's walk off and back, from its world shop: points over open grass clear of the walls,
# the sea, trees, stones, beds, plots and the hive cluster (world 0's bear goes down the east
# side, past ground 0; in the other worlds it crosses the open middle of the island).
BEAR_WALKS = {0: [(0.35, -1.97), (-0.04, -3.42)]}
for _w in (1, 3, 5):
    BEAR_WALKS[_w] = [(-2.17, -1.25)]
for _w in (2, 4):
    BEAR_WALKS[_w] = [(1.77, 1.77)]
LOTUS_LEAVES = 100


def fields(n, kind):
    return component(n, kind).setdefault("fields", {})


# ---- trees ----

def logs(tree_scale):
    """Logs standing round the trunk, each a unit-scale piece (regrowth scales it from 0 to 1)
    holding the model; positions are in the tree's units."""
    out = []
    for k in range(LOGS_PER_TREE):
        a = 2 * math.pi * k / LOGS_PER_TREE + 0.4
        at = (LOG_RING * math.sin(a) / tree_scale, LOG_HEIGHT / tree_scale, LOG_RING * math.cos(a) / tree_scale)
        model = node("Wood", rotation=[0, math.degrees(a), 90],
                     scale=LOG_LENGTH / tree_scale, components=[mesh("log")])
        out.append(node(f"Log{k}", at, children=[node("Visual", rotation=[8, 0, 0], children=[model])]))
    return out


def make_choppable(tree):
    s = tree.get("scale", 1)
    tree.setdefault("components", []).append(comp("WoodController"))
    tree["children"] = logs(s if isinstance(s, (int, float)) else s[0])


# ---- bears ----

def bear_walker():
    """Child 0 of a world shop: the bear that walks off and back. Child 1 carries the trader and
    its trigger, child 2 the honey slots the jars land on, child 3 the point logs jump from."""
    model = node("Model", scale=0.35, rotation=[0, 200, 0], components=[mesh("bear"), comp("Animator", controller="bear")])
    trader = node("Trader", components=[comp("BoxCollider", isTrigger=True, size=[0.9, 0.6, 0.9], center=[0, 0.3, -0.2])])
    slots = [node(f"Honey{k}", ((k % 5 - 2) * 0.085, 0.36 + 0.09 * (k // 5), -0.16), active=False, children=[
        node("Jar", scale=0.09, components=[mesh("jar")])]) for k in range(BEAR_SLOTS)]
    honeys = node("Honeys", children=slots)
    export = node("Export", (0, 0.3, -0.15))
    return node("Bear", children=[model, trader, honeys, export])


def bear_logs():
    """Child 2 of a world shop: the logs the bear hands over, in two rows on the ground in front."""
    out = []
    for k in range(BEAR_SLOTS):
        at = ((k % 5 - 2) * 0.09, 0.03 + 0.05 * (k // 5), -0.45)
        out.append(node(f"Log{k}", at, active=False, rotation=[1, 1, 1], children=[
            node("Wood", scale=0.16, rotation=[0, 90, 0], components=[mesh("log")])]))
    return node("Logs", children=out)


def bear_walk(w):
    """Child 3 of a world shop: the points of its bear's walk, on the ground."""
    return node("Walk", children=[node(f"Point{k}", (x, 0, z)) for k, (x, z) in enumerate(BEAR_WALKS[w])])


def make_trader(shop, path, w):
    shop["children"][0] = bear_walker()
    shop["children"].append(bear_logs())
    shop["children"].append(bear_walk(w))
    trader = find(shop["children"], "Bear/Trader")
    trader["components"].append(comp(
        "BearController",
        honeyTransforms=[f"{path}/Bear/Honeys/Honey{k}" for k in range(BEAR_SLOTS)],
        woodTransformsParent=[f"{path}/Logs/Log{k}" for k in range(BEAR_SLOTS)],
        bearAnimator=f"{path}/Bear/Model", woodExportPosition=f"{path}/Bear/Export",
        walkPath=[f"{path}/Walk/Point{k}" for k in range(len(BEAR_WALKS[w]))]))


# ---- hint cards ----

HINTS = [
    # card name, icon, colour, title, body
    ("FlowerCard", "honey", "#FFD23F", "Collect flowers", "Fly over a flower field\nto gather its pollen."),
    ("HoneyCard", "hexagon", "#FFB000", "Your bag is full", "Bring it to the hive:\nit turns it into honey."),
    ("WarriorCard", "sting", "#E65100", "Wasps!", "Buy fighter bees beside\nthe general to guard your hives."),
    ("WoodCard", "wood", "#C98B3A", "Chop wood", "Hover by a tree's logs\nto chop them one by one."),
    ("BearCard", "wood", "#8D6E63", "The bear trades wood", "Stand next to the bear:\none honey buys one log."),
    ("ArenaCard", "star", "#6EC6FF", "Bee arena", "Race rival bees for flowers\nand sting them in duels."),
]


def hint_card(name, icon, colour, title, body):
    rays = node("Rays", components=[rect(size=[150, 150], pos=[0, 70]), image("star", [1, 1, 1, 0.35], raycastTarget=False),
                                     comp("LoadingPanelRotator", rotateSpeed=40)])
    return node(name, active=False, components=[rect(size=[520, 330]), gen.panel_image(), gen.button(),
                                                comp("ButtonAction", call="UIManager.DisableTutorial")],
                children=[
                    rays,
                    node("Icon", components=[rect(size=[90, 90], pos=[0, 70]), image(icon, colour, raycastTarget=False)]),
                    gen.title(title, (480, 46), (0, -10)),
                    gen.body(body, (480, 80), (0, -70)),
                    node("Tap", components=[rect(size=[300, 36], pos=[0, -138]),
                                            text("Tap to continue", 24, "#FFFFFF", raycastTarget=False)]),
                ])


def tutorial_overlay():
    """The dimmed overlay the cards show on; a press on a card dismisses it. Children 0 to 4 are the
    cards the dismissal hides; the arena card (child 5) goes with the overlay."""
    return gen.dimmer("Tutorial", [hint_card(*h) for h in HINTS])


def fighter_sign():
    """A sign over world 0's fighter plot until the first wasp raid; the fighter hint's camera goes there."""
    at = add(gen.GENERAL, (0.3, 0.75, 0.3))
    label = node("Text", components=[rect(size=[260, 60]), text("Wasps are coming!", 34, "#FFE14D",
                                                              outlineColor=[0.25, 0.1, 0, 1], raycastTarget=False)])
    return node("FighterSign", at, [label], rotation=[60, 0, 0], scale=0.004,
                components=[comp("Canvas", renderMode=1), rect(size=[260, 60])])


# ---- entry points ----

def world0(objects):
    objects.append(node("Hints", components=[comp(
        "WorldController",
        openNewWorldText="FighterSign", old="Generals/General0/FighterPlot",
        flowerTutorial="HUD/Tutorial/FlowerCard", honeyTutorial="HUD/Tutorial/HoneyCard",
        warriorBeeUI="HUD/Tutorial/WarriorCard", woodTutorialUI="HUD/Tutorial/WoodCard",
        bearTutorialUI="HUD/Tutorial/BearCard", IOTutorialUI="HUD/Tutorial/ArenaCard")]))
    objects.append(node("Notifications", components=[comp("NotificationController")]))
    objects.append(fighter_sign())
    effects = find(objects, "Effects")["children"]
    effects.append(node("TreeChop", components=[comp("ParticleSystem", color="#C98B3A", burst=14, duration=0.5,
                                                     size=0.04, speed=1.2)]))
    effects.append(node("LeafChop", components=[comp("ParticleSystem", color="#49A04A", burst=12, duration=0.5,
                                                     size=0.04, speed=1.0)]))
    motion = fields(find(objects, "Player"), "PlayerMotionController")
    motion.update(treeChopParticle="Effects/TreeChop", lotusleafChopParticle="Effects/LeafChop")


def worlds(objects):
    level = find(objects, "Level")
    woods = []
    for w in WOOD_WORLDS:
        for tree in find(level["children"], f"Trees/Trees{w}")["children"]:
            make_choppable(tree)
            woods.append(f"Level/Trees/Trees{w}/{tree['name']}")

    bears = []
    shops = find(level["children"], "WorldShop")["children"]
    for w, shop in enumerate(shops):
        if shop.get("children"):
            path = f"Level/WorldShop/WorldShop{w}"
            make_trader(shop, path, w)
            bears.append(f"{path}/Bear")

    grass = find(objects, "LotusGrass")
    motion = fields(find(objects, "Player"), "PlayerMotionController")
    motion["woods"] = woods
    motion["lotusLeafs"] = [f"LotusGrass/{leaf['name']}" for leaf in grass["children"][:LOTUS_LEAVES]]
    fields(find(objects, "MainCamera"), "CameraController")["_bears"] = bears

    # The bear hint waits by world 0's bear (shown once world 1 is open), the wood hint by the
    # first tree of world 2.
    bear_at = find(shops, "WorldShop0")["position"]
    wood_tree = find(level["children"], "Trees/Trees2")["children"][0]
    objects.append(node("HintTriggers", children=[
        node("BearHint", bear_at, components=[comp("BoxCollider", isTrigger=True, size=[2.2, 0.6, 2.2], center=[0, 0.3, 0]),
                                              comp("ShowTutorialWhenDetected", index=0)]),
        node("WoodHint", wood_tree["position"], components=[
            comp("BoxCollider", isTrigger=True, size=[2.5, 0.6, 2.5], center=[0, 0.3, 0]),
            comp("ShowTutorialWhenDetected", index=1)]),
    ]))
    hints = fields(find(objects, "Hints"), "WorldController")
    hints.update(wood=f"Level/Trees/Trees2/{wood_tree['name']}", bear="Level/WorldShop/WorldShop0/Bear")

    hud = find(objects, "HUD")
    hud["children"].append(tutorial_overlay())
    fields(find(objects, "Director"), "UIManager")["tutorialPanel"] = "HUD/Tutorial"
    # The upgrade button pulses now and then, with a soft glint sweeping across it under its label
    # (the glint is child 0, drawn first) and inside its ends.
    upgrade = find(hud["children"], "UpgradeButton")
    upgrade["components"].append(comp("UpgradeButtonAnim"))
    width, height = gen.REGIONS["upgrade"][3]
    glint = node("Glint", components=[rect(size=[24, height - 12]), image("soft", [1, 1, 1, 0.6], raycastTarget=False),
                                      comp("GlowButton", rangeX=width / 2 - 24, timeToMove=0.6)])
    upgrade["children"].insert(0, glint)
