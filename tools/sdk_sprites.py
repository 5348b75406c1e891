"""The publisher SDK's sprites, drawn with the shapes of gen_sprites.py: the publisher's logo (a
pine on a round badge) for the splash screen and the cross-promotion button's frame."""


def add(S, meta, g):
    pine = g.union(g.polygon([(64, 14), (100, 58), (28, 58)]), g.polygon([(64, 34), (108, 86), (20, 86)]),
                   g.polygon([(64, 56), (114, 110), (14, 110)]))
    trunk = g.box(64, 114, 8, 10, 2)
    S["pinegrove"] = ((160, 160), [(g.circle(80, 80, 78), (0.16, 0.36, 0.25, 1)), (g.circle(80, 80, 70), (0.95, 0.97, 0.92, 1)),
                                   (_shift(trunk, 16, 12), (0.45, 0.3, 0.16, 1)),
                                   (_shift(pine, 16, 12), (0.2, 0.55, 0.32, 1))])
    S["frame"] = ((64, 64), [(g.ring(g.box(32, 32, 30, 30, 12), 5), g.WHITE)])
    meta["frame"] = {"border": 20, "pixelsPerUnit": 2}


def _shift(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)
