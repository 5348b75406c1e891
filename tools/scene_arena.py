"""The arena's content: the arena island west of world 0 with its flower field, the rival bots
and their drop-out effects, the start points, and on the HUD the arena button with its
advertisement badge, the end-of-match panel and the finger hint with the highlighted copies of
the arena and upgrade buttons.

Called by tools/worlds.py (extend); run tools/gen_game_scene.py to regenerate the scene.
"""

import math

import gen_game_scene as gen

node, comp, mesh, rect, image, text = gen.node, gen.comp, gen.mesh, gen.rect, gen.image, gen.text

ARENA_AT = (-13.0, 0.0, 0.0)  # over the sea, west of world 0
ARENA_RADIUS = 2.7
BOTS = 11                     # the most rivals a match has
START_RING = 1.5              # the bots' start points, around the centre
PLAYER_START = (0.0, 0.0, -1.3)
FIELD_GRID = (5, 5)           # places, rows x columns
FIELD_SPACING = 0.5
FLOWERS = 12                  # reused; fewer than the places, so a free place always exists
FLOWER_SCALE = 0.42
PETALS = ["#FF4D6D", "#FFD23F", "#B57BFF", "#FF7A45", "#6EC6FF", "#7BD389", "#FF6FA8"]
BOT_COLOURS = ["#E53935", "#1E88E5", "#43A047", "#8E24AA", "#FB8C00", "#00ACC1",
               "#D81B60", "#6D4C41", "#3949AB", "#C0CA33", "#546E7A"]
FINGER_SCALE = (0.85, 1.15)

# The HUD: the arena button in the right-hand column of the layout rule (gen_game_scene.REGIONS),
# over the upgrade button; the finger hint's highlighted copies sit on the buttons they copy.
BUTTON_SIZE = gen.REGIONS["arena"][3]
BADGE = 36  # the advertisement badge, inside the button's right end; the label keeps clear of it


def at(offset):
    return gen.add(ARENA_AT, offset)


def bot(k):
    colour = BOT_COLOURS[k]
    # The model carries the animator; its child 1 is the body, whose slot 1 (the stripes) takes
    # the bot's colour before each match.
    model = node("Model", (0, 0.16, 0), scale=0.22, components=[comp("Animator", controller="bee")], children=[
        node("Shadow", (0, -0.7, 0), scale=[0.9, 0.02, 0.9], components=[mesh("cylinder", [[0, 0, 0, 0.25]])]),
        node("Body", components=[mesh("bee", ["#FFD23F", colour, [1, 1, 1, 0.6], "#FFFFFF"])]),
    ])
    hit = node("Hit", (0, 0.2, 0), components=[comp("ParticleSystem", color="#FFFFFF", burst=14, duration=0.3,
                                                    size=0.035, speed=1.2)])
    return node(f"Bot{k}", (0, 0, 0), [model, hit], active=False,
                components=[comp("SphereCollider", isTrigger=True, radius=0.12, center=[0, 0.15, 0]),
                            comp("ArenaAI", _enemyMaterial=colour, _hitParticle=f"Arena/Bots/Bot{k}/Hit")])


def dead_effect(k):
    return node(f"DropOut{k}", components=[comp("ParticleSystem", color=BOT_COLOURS[k], burst=30, duration=0.8,
                                                size=0.05, speed=1.4)])


def start_point(k):
    a = 2 * math.pi * k / BOTS
    return node(f"Start{k}", at((START_RING * math.sin(a), 0, START_RING * math.cos(a))))


def place(i, j):
    rows, cols = FIELD_GRID
    x = (j - (cols - 1) / 2) * FIELD_SPACING
    z = (i - (rows - 1) / 2) * FIELD_SPACING
    return node(f"Place{i * cols + j}", at((x, 0, z)), children=[
        node("Mark", (0, 0.005, 0), scale=[0.16, 0.005, 0.16], components=[mesh("cylinder", ["#8BC34A"])])])


def flower(k):
    # Slots: petals, stem, centre; the game paints slot 2 (the centre) with the flower's colour.
    return node(f"ArenaFlower{k}", at((0, 0, 0)), active=False, tag="Flower", scale=0,
                components=[mesh("flower", ["#FFFFFF", "#4E9F3D", "#FF4D6D"]),
                            comp("SphereCollider", isTrigger=True, radius=0.3, center=[0, 0.4, 0])])


def edges():
    """Posts round the arena; each stops the player's bee like an island edge."""
    out = []
    n = 20
    for k in range(n):
        a = 2 * math.pi * k / n
        out.append(node(f"Edge{k}", at((ARENA_RADIUS * math.sin(a), 0, ARENA_RADIUS * math.cos(a))),
                        rotation=[0, math.degrees(a), 0], layer=gen.OBSTACLE_LAYER,
                        components=[comp("BoxCollider", size=[1.1, 1.0, 0.2], center=[0, 0.4, 0])],
                        children=[node("Post", (0, 0.12, 0), scale=[0.12, 0.24, 0.12],
                                       components=[mesh("cylinder", ["#C98B3A"])])]))
    return out


def arena():
    """Child 0 holds the bots' drop-out effects (bot k's is child k), child 1 the bots."""
    rows, cols = FIELD_GRID
    field = node("Field", children=[
        node("Places", children=[place(i, j) for i in range(rows) for j in range(cols)]),
        # The group gives the flowers their size; each flower grows to local scale 1 in it.
        node("Flowers", scale=FLOWER_SCALE, children=[flower(k) for k in range(FLOWERS)]),
    ])
    ground = node("Ground", at((0, 0, 0)), scale=[2 * ARENA_RADIUS + 0.6, 1, 2 * ARENA_RADIUS + 0.6],
                  components=[mesh("ground")])
    controller = [
        comp("ArenaEnemiesController", _player="Player", _playerStartPosition="Arena/PlayerStart",
             _enemiesParent="Arena/Bots", _enemyPositionsParent="Arena/StartPoints",
             _endPanel="HUD/ArenaEnd", _IOButton="HUD/ArenaButton", _IORewardedButton="HUD/ArenaButton/Badge",
             _winText="HUD/ArenaEnd/Won/Prize/Amount"),
        comp("Timer", _timeText="HUD/ArenaButton/Label"),
        comp("ArenaFlowers", _flowersParent="Arena/Field/Flowers", _placesParent="Arena/Field/Places",
             _flowerMaterials=PETALS),
    ]
    return node("Arena", components=controller, children=[
        node("DropOuts", children=[dead_effect(k) for k in range(BOTS)]),
        node("Bots", children=[bot(k) for k in range(BOTS)]),
        node("StartPoints", children=[start_point(k) for k in range(BOTS)]),
        node("PlayerStart", at(PLAYER_START)),
        field,
        ground,
        node("Edges", children=edges()),
    ])


# ---- interface ----

def action_button(name, place, calls, sprite, colour, children, active=True):
    n = node(name, components=[place, image(sprite, colour), gen.button()] +
             [comp("ButtonAction", call=c) for c in calls], children=children)
    if not active:
        n["active"] = False
    return n


def arena_label(value="BATTLE"):
    width = BUTTON_SIZE[0] - BADGE - 20
    return node("Label", components=[rect(size=[width, BUTTON_SIZE[1]], pos=[-(BADGE + 4) / 2, 0]),
                                     text(value, 28, "#E53935", outlineColor=[0.35, 0.05, 0.05, 1], raycastTarget=False)])


def arena_button():
    # White, as its first reveal fades the image in from transparent white.
    badge = node("Badge", active=False,
                 components=[rect(size=[BADGE, BADGE], pos=[BUTTON_SIZE[0] / 2 - BADGE / 2 - 6, 0]),
                             image("circle", "#FFFFFF", raycastTarget=False), gen.badge_pulse()],
                 children=[node("Icon", components=[rect(size=[BADGE - 12, BADGE - 12]),
                                                    image("video", "#E53935", raycastTarget=False)])])
    return action_button("ArenaButton", gen.region("arena"), ["ArenaEnemiesController.StartBonusLevel"], "button",
                         "#FFFFFF", [arena_label(), badge], active=False)


def end_panel():
    """Child 0 shows a won match, child 1 a lost one; the button closes the panel. Both in the look
    of every card and panel (gen_game_scene's panel and title)."""
    prize = node("Prize", components=[rect(size=[200, 60], pos=[0, -5])], children=[
        node("Coin", components=[rect(size=[52, 52], pos=[-50, 0]), image("honey", "#FFD23F", raycastTarget=False)]),
        node("Amount", components=[rect(size=[120, 60], pos=[35, 0]),
                                   text("50", 44, gen.TITLE_COLOUR, alignment=3, outline=False, raycastTarget=False)]),
    ])

    def card():
        return node("Card", components=[rect(size=[480, 300]), gen.panel_image()])
    won = node("Won", active=False, components=[rect(stretch=True)],
               children=[card(), gen.title("YOU WIN!", (420, 56), (0, 80)), prize])
    lost = node("Lost", active=False, components=[rect(stretch=True)], children=[
        card(), gen.title("YOU LOST", (420, 56), (0, 80)),
        gen.body("Pick more flowers than your rivals!", (420, 60), (0, -5), "Hint"),
    ])
    ok = action_button("Continue", rect(size=[220, 70], pos=[0, -95]), ["ArenaEnemiesController.OnClickEnd"], "button",
                       gen.GO_COLOUR,
                       [node("Label", components=[rect(size=[220, 70]), text("Continue", 30, raycastTarget=False)])])
    return gen.dimmer("ArenaEnd", [won, lost, ok])


def finger_overlay():
    """The dimming overlay with the highlighted copies of the two buttons and the finger on top;
    a press on a copy ends the hint and does what the button does."""
    battle = action_button("BattleHighlight", gen.region("arena"),
                           ["FingerTutorial.OnClickBattle", "ArenaEnemiesController.StartBonusLevel"],
                           "button", "#FFFFFF", [arena_label()], active=False)
    upgrade = action_button("UpgradeHighlight", gen.region("upgrade"),
                            ["FingerTutorial.OnClickUpgrade", "UIManager.UpgradeShopClick"], "button", gen.UPGRADE_COLOUR,
                            [gen.upgrade_label()], active=False)
    # The sprite's fingertip is at (0.375, 1) of the image: that point lands on the button.
    finger = node("Finger", components=[rect(size=[96, 96], pivot=[0.375, 1.0]),
                                        image("finger", "#FFFFFF", raycastTarget=False)])
    return gen.dimmer("FingerOverlay", [battle, upgrade, finger])


def extend(scene):
    objects = scene["objects"]
    objects.append(arena())
    hud = gen.find(objects, "HUD")
    # gen_game_scene.order_hud() puts the end panel among the panels and the finger hint among
    # the hints, over the rest of the HUD.
    hud["children"].extend([arena_button(), end_panel(), finger_overlay()])
    hud.setdefault("components", []).append(comp(
        "FingerTutorial", _fingerUI="HUD/FingerOverlay/Finger", _BattleUI="HUD/FingerOverlay/BattleHighlight",
        _UpgradeUI="HUD/FingerOverlay/UpgradeHighlight", _minScale=FINGER_SCALE[0], _maxScale=FINGER_SCALE[1]))
    return scene
