"""The ad-break meter and the rewarded offers of the game scene: the meter's bar in its region at
the top of the HUD, its panel, the four offer buttons in their column on the left, and the object
that carries the meter and the in-game advertising start-up. Called by gen_game_scene.py once the
rest of the HUD is built; gen_game_scene.order_hud() then puts the panel among the panels, over
every other control.
"""

from gen_game_scene import (GO_COLOUR, HUD_PANEL, OFFER_SIZE, OFFER_STEP, REGIONS, badge_pulse, body, button, comp,
                            dimmer, image, node, panel_image, rect, region, text, title)
from worlds import find

# The meter fills its region: the video icon on the left, then the bar, whose full size this is;
# the meter shrinks it to a width of 20.
METER_W, METER_H = REGIONS["meter"][3]
METER_ICON = 32
BAR_LEFT = 8 + METER_ICON + 8
BAR_SIZE = (METER_W - BAR_LEFT - 12, 20)
DARK = "#5D4037"
# Offer: child name, icon, caption. The order is the reflected fields' order of RewardScript.
OFFERS = [("Money", "coin", "+100"), ("Boost", "bolt", "BOOST"), ("Wood", "wood", "+100"), ("Lotus", "leaf", "+100")]


def meter_bar():
    fill = node("Fill", components=[rect(size=list(BAR_SIZE), pos=[BAR_LEFT, 0], anchor=[0, 0.5], pivot=[0, 0.5]),
                                    image("bar", "#FFD23F", raycastTarget=False)])
    icon = node("Icon", components=[rect(size=[METER_ICON, METER_ICON], pos=[8 + METER_ICON / 2, 0], anchor=[0, 0.5]),
                                    image("video", "#FFFFFF", raycastTarget=False)])
    return node("AdBreakBar", components=[region("meter"), image("bar", HUD_PANEL, raycastTarget=False)],
                children=[fill, icon])


def offer_button(k, name, icon, caption):
    # The button's own image fades in and out; its parts stay untinted on top of it.
    parts = [
        node("Icon", components=[rect(size=[48, 48], pos=[0, 10]), image(icon, "#FFFFFF", raycastTarget=False)]),
        node("Video", components=[rect(size=[30, 30], pos=[28, 28]), image("video", "#C0392B", raycastTarget=False),
                                  badge_pulse()]),
        node("Caption", components=[rect(size=[OFFER_SIZE, 28], pos=[0, -28]),
                                    text(caption, 22, DARK, outline=False, raycastTarget=False)]),
    ]
    y = 1.5 * OFFER_STEP - k * OFFER_STEP
    return node(name, active=False, components=[rect(size=[OFFER_SIZE, OFFER_SIZE], pos=[0, y]),
                                                image("rounded", "#FFFFFF"), button()], children=parts)


def offers():
    buttons = [offer_button(k, *o) for k, o in enumerate(OFFERS)]
    fields = dict(zip(["addMoneyButton", "boostButton", "woodButton", "addLotusButton"],
                      [f"HUD/Offers/{name}" for name, _, _ in OFFERS]))
    return node("Offers", components=[region("offers"), comp("RewardScript", **fields)], children=buttons)


def break_panel():
    icon = node("Icon", components=[rect(size=[90, 90], pos=[0, 30]), image("video", "#C0392B", raycastTarget=False)])
    label = node("Label", components=[rect(size=[220, 70]), text("Continue", 30, raycastTarget=False)])
    close = node("Continue", components=[rect(size=[220, 70], pos=[0, -110]), image("button", GO_COLOUR), button(),
                                         comp("ButtonAction", call="EnergyController.ClosePowerPanel")],
                 children=[label])
    panel = node("Panel", active=False, components=[rect(size=[540, 330]), panel_image()],
                 children=[title("Ad break", pos=(0, 115)), icon,
                           body("Take a short break, the bees keep your honey safe.", (480, 40), (0, -40), "Message"),
                           close])
    # The dimmer catches every touch while the game is frozen behind the panel.
    return dimmer("AdBreak", [panel])


def extend(scene):
    objects = scene["objects"]
    find(objects, "HUD")["children"].extend([meter_bar(), offers(), break_panel()])
    objects.append(node("Adverts", components=[
        comp("AdvertScripts"),
        comp("EnergyController", powerPanel="HUD/AdBreak/Panel", fillRect="HUD/AdBreakBar/Fill"),
    ]))
    return scene
