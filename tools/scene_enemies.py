#!/usr/bin/env python3
"""The wasp raids' content: one wasp per queen slot with its home point in each world, the
controller's and the pointer's wasp lists, the navigator arrow among the HUD's pointers, the card of
the first raid, the player's sting, flower and drop-out effects, and the fighter bee's sting
effect.

tools/worlds.py calls extend(scene) once the worlds are laid out and arm_fighter(template) for
the fighter bee template; python3 tools/gen_game_scene.py writes the result.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_game_scene as gen  # noqa: E402
import scene_island  # noqa: E402

node, comp, mesh, rect, image, text, add = gen.node, gen.comp, gen.mesh, gen.rect, gen.image, gen.text, gen.add
find, component = gen.find, gen.component

WASP_SCALE = 0.2  # the first wasp grows in to this
# A wasp's home, from the centre of its world: the far corner behind the queen, out of the
# opening view, so the first raid shows the pointer before the wasp is in sight.
HOME_AT = (-3.0, 0.25, 2.9)
WASP_COLOURS = ["#FFD600", "#111111", "#E3F2FD", "#FFFFFF"]


def effect(name, colour, burst=14, duration=0.5, size=0.03, speed=0.8, **extra):
    return node(name, components=[comp("ParticleSystem", color=colour, burst=burst, duration=duration,
                                       size=size, speed=speed, **extra)])


def wasp(w):
    """Child 0 the model (hidden while dead), child 1 the coming-out effect, child 2 the sting
    effect. Its sibling index under Enemies is its queen slot."""
    model = node("Model", scale=1.0, active=False,
                 components=[mesh("bee", WASP_COLOURS), comp("Animator", controller="bee")],
                 children=[node("Sting", (0, -0.05, -0.55), scale=0.14, components=[mesh("cone", ["#111111"])]),
                           node("Eyes", (0, 0.15, 0.42), scale=[0.5, 0.14, 0.12], components=[mesh("box", ["#C62828"])])])
    spawn = effect("Spawn", "#FFEB3B", burst=24, duration=0.8, size=0.04, speed=1.2)
    hit = effect("Hit", "#FF5252", burst=10, duration=0.3)
    return node(f"Wasp{w}", far_home(w), [model, spawn, hit], scale=WASP_SCALE,
                components=[comp("EnemyBee", enemyHome=f"WaspHomes/Home{w}", hitParticle=f"Enemies/Wasp{w}/Hit",
                                 hitEnemyUI="HUD/Tutorial/WaspCard")])


def far_home(w):
    return add(gen.far(w), (0, 0.25, 0))


def home(w, centre):
    return node(f"Home{w}", add(centre, HOME_AT))


def add_hint_card(objects):
    """The first raid's card joins the tutorial overlay as child 2, among the five cards the
    dismissal hides: no routine of the wasp's hides it afterwards."""
    overlay = find(objects, "HUD/Tutorial")
    overlay["children"].insert(2, scene_island.hint_card(
        "WaspCard", "sting", "#C62828", "Wasps!", "Fly into a wasp to sting it\nbefore it stuns your bees."))


def pointer(worlds):
    """The navigator arrow: a pointer arrow of the HUD (its layer in gen_game_scene.HUD_LAYERS, over
    the groups and under the cards and panels), placed in screen pixels; the pointer watches wasp w
    in world w."""
    # Pivot at the tip: pinned to the edge point, the arrow turns about its tip.
    arrow = node("Navigator", active=False,
                 components=[rect(size=[64, 64], pivot=[0.5, 1]), image("arrow", "#FF3D3D", raycastTarget=False)])
    detector = node("EnemyPointer", components=[comp("EnemyDetector", navigator="HUD/Navigator",
                                                     enemies=[f"Enemies/Wasp{w}" for w in range(worlds)])])
    return detector, arrow


def extend(scene, centres):
    """Wasps and homes for the worlds whose centres are given (world w at centres[w])."""
    objects = scene["objects"]
    worlds = len(centres)
    enemies = find(objects, "Enemies")
    enemies["children"] = [wasp(w) for w in range(worlds)]
    component(enemies, "EnemyController")["fields"]["enemies"] = [f"Enemies/Wasp{w}" for w in range(worlds)]
    objects.insert(objects.index(enemies) + 1, node("WaspHomes", children=[home(w, centres[w]) for w in range(worlds)]))

    effects = find(objects, "Effects")
    effects["children"] += [effect("PlayerHit", "#FFD23F", burst=12, duration=0.3),
                            effect("ArenaFlower", "#FFFFFF", burst=16, duration=0.5),
                            effect("PlayerBlood", "#B71C1C", burst=30, duration=0.9, size=0.05, speed=1.4)]
    motion = component(find(objects, "Player"), "PlayerMotionController")["fields"]
    motion.update(hitParticle="Effects/PlayerHit", flowerParticle="Effects/ArenaFlower",
                  playerBloodParticle="Effects/PlayerBlood")

    detector, arrow = pointer(worlds)
    objects.append(detector)
    find(objects, "HUD")["children"].append(arrow)
    add_hint_card(objects)
    return scene


def arm_fighter(template):
    """The fighter bee template with its sting effect (child 1)."""
    template["children"].append(effect("Hit", "#FF9100", burst=10, duration=0.3))
    component(template, "FighterBee").setdefault("fields", {})["hitParticle"] = "Hit"
    return template
