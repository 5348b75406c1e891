#!/usr/bin/env python3
"""The publisher SDK's scenes: the splash screen (content/scenes/splash.json), which shows the
publisher's logo, with the game maker's logo and a cross beside it when the settings name one,
then hands over to the game scene; and the SDK test panel (content/scenes/SdkTest.json), a grid
of buttons driving the SDK with live labels, the audio-ad logo's anchor and the overlay shown
while a full-screen ad is on screen.

    python3 tools/gen_sdk_scenes.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_game_scene as gen  # noqa: E402

node, comp, rect, image, text = gen.node, gen.comp, gen.rect, gen.image, gen.text

CREAM = "#F4F1E8"
PINE = "#2A5C40"
INK = "#263238"

# The publisher's logo stands above the middle of the screen (its pivot at its bottom edge), the
# cross and the game maker's logo below; alone, moved down by half its height, it is centred.
LOGO = 200


def canvas(name, order=0, children=None, components=()):
    return node(name, components=[comp("Canvas", renderMode=0, sortingOrder=order, referenceResolution=[1280, 720],
                                       matchWidthOrHeight=0.5), comp("RectTransform"), *components],
                children=children)


def splash():
    logos = node("Logos", components=[rect(size=[600, 2 * LOGO])], children=[
        node("PinegroveLogo", components=[rect(size=[LOGO, LOGO], pos=[0, 0], pivot=[0.5, 0]), image("pinegrove")],
             children=[node("Name", components=[rect(size=[420, 44], pos=[0, -26], anchor=[0.5, 0]),
                                                text("PINEGROVE GAMES", 30, PINE, outline=False)])]),
        node("Cross", components=[rect(size=[44, 44], pos=[0, -88]), image("close", "#90A4AE")]),
        node("CompanyLogo", components=[rect(size=[170, 170], pos=[0, -124], pivot=[0.5, 1]),
                                        image("", "#FFFFFF")]),
    ])
    root = canvas("Splash", children=[
        node("Background", components=[rect(stretch=True), image("", CREAM)]),
        logos,
    ], components=[
        comp("SplashScreen", _pinegroveLogoImage="Splash/Logos/PinegroveLogo", _crossImage="Splash/Logos/Cross",
             _companyLogoImage="Splash/Logos/CompanyLogo"),
        comp("SplashTimeline", splash="Splash",
             fadeIn=["Splash/Logos/PinegroveLogo", "Splash/Logos/Cross", "Splash/Logos/CompanyLogo"],
             fadeSeconds=0.5, holdSeconds=1.5),
    ])
    camera = node("MainCamera", tag="MainCamera", components=[comp("Camera", backgroundColor=CREAM)])
    return {"objects": [camera, root]}


# The panel's buttons in rows: (label, handler, stage number, the panel's reference to it).
ROWS = [
    [("Initialize Ads Manager", "Ads_InitializeAdsManager", 0, "_initializeAdsManagerButton")],
    [("Loading Interstitial..", "Ads_ShowIS", 0, "_showInterstitialButton"),
     ("Disable Interstitial", "Ads_DisableIS", 0, None)],
    [("Loading Rewarded..", "Ads_ShowRV", 0, "_showRewardedButton"), ("Disable Rewarded", "Ads_DisableRV", 0, None)],
    [("Show Banner", "Ads_ShowBN", 0, "_showBannerButton"), ("Hide Banner", "Ads_HideBN", 0, "_hideBannerButton"),
     ("Disable Banner", "Ads_DisableBN", 0, None)],
    [("Show PlayOn", "Ads_ShowPlayOn", 0, None), ("Hide PlayOn", "Ads_HidePlayOn", 0, None),
     ("Set PlayOn Position", "Ads_SetPlayOnPos", 0, None)],
    [("Try Stage 10", "Events_TryStage", 10, None), ("Clear Stage 10", "Events_ClearStage", 10, None),
     ("Clear Stage 20", "Events_ClearStage", 20, None)],
    [("Mediation Debugger", "Show_MediationDebugger", 0, None), ("Review", "Show_Review", 0, None),
     ("App Settings", "OpenAppSettings", 0, None)],
]
BUTTON_W, BUTTON_H, GAP = 320, 64, 14


def sdk_test():
    panel = "SdkTest"
    refs = {}
    buttons = []
    top = 250
    for r, row in enumerate(ROWS):
        width = len(row) * BUTTON_W + (len(row) - 1) * GAP
        for c, (label, handler, stage, ref) in enumerate(row):
            name = handler + (str(stage) if stage else "")
            x = -width / 2 + BUTTON_W / 2 + c * (BUTTON_W + GAP) - 130
            y = top - r * (BUTTON_H + GAP)
            buttons.append(node(name, components=[
                rect(size=[BUTTON_W, BUTTON_H], pos=[x, y]), image("button", "#FFFFFF"), comp("Button"),
                comp("TidewellTestButton", panel=panel, handler=handler, stageNum=stage)],
                children=[node("Label", components=[rect(stretch=True), text(label, 22, INK, outline=False)])]))
            if ref:
                refs[ref] = f"{panel}/Buttons/{name}"
    anchor = node("PlayOnAnchor", components=[rect(size=[150, 150], pos=[530, 130]), image("frame", "#90A4AE")],
                  children=[node("Hint", components=[rect(size=[260, 40], pos=[0, -100]),
                                                     text("PlayOn logo", 22, INK, outline=False)])])
    # The cross-promotion button plays a clip of another game and opens its store page.
    cp = node("CPButton", components=[rect(size=[224, 126], pos=[516, -160]), image("", "#263238"),
                                      comp("VideoPlayer"), comp("Button"), comp("CPButton")],
              children=[node("Title", components=[rect(size=[260, 40], pos=[0, 88]),
                                                  text("More games", 22, INK, outline=False)])])
    overlay = node("BigBadCanvas", active=False, components=[rect(stretch=True), image("", [0, 0, 0, 0.75])],
                   children=[node("Text", components=[rect(size=[800, 80]), text("LOADING...", 48)])])
    root = canvas(panel, children=[
        node("Background", components=[rect(stretch=True), image("", "#ECEFF1")]),
        node("Title", components=[rect(size=[900, 60], pos=[0, -40], anchor=[0.5, 1]),
                                  text("Tidewell SDK Test Panel", 40, INK, outline=False)]),
        node("Buttons", components=[rect(stretch=True)], children=buttons),
        anchor,
        cp,
        overlay,
    ], components=[comp("TidewellTestScript", _bigBadCanvas=f"{panel}/BigBadCanvas",
                        _playonAdUnitAnchor=f"{panel}/PlayOnAnchor", **refs)])
    camera = node("MainCamera", tag="MainCamera", components=[comp("Camera", backgroundColor="#ECEFF1")])
    return {"objects": [camera, root]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    # The content folder to write: the project's own, or another one to compare it with.
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    scenes = os.path.join(content, "scenes")
    for name, scene in [("splash", splash()), ("SdkTest", sdk_test())]:
        path = os.path.join(scenes, name + ".json")
        gen.write(path, scene)
        print("wrote " + os.path.normpath(path))


if __name__ == "__main__":
    main()
