#!/usr/bin/env python3
"""Writes the game's SVG sprites into content/sprites/ (everything but test/ and ui/).

Every sprite is built here from one palette and a few shape helpers, so the style stays one
style and the outfits share their geometry exactly (an outfit swaps sprites, so part i of
every outfit must have the same size and joints). The output is committed; rerun after a change:

    python3 tools/art/make_sprites.py [--out content/sprites]

Only what SDL_image's SVG renderer (nanosvg) draws well is used: paths, rects, circles,
ellipses, polygons, fills, strokes, transforms on groups and linear/radial gradients in user
space. No filters, text, CSS, masks or clip paths. Sizes are pixels at 100 pixels per unit.
"""

import argparse
import math
import os

# ---------------------------------------------------------------- palette

P = {
    # sky and hills
    "sky_top": "#3b97e8", "sky_mid": "#79c3f5", "sky_low": "#d6f2ff",
    "far_back": "#a8d9d0", "far": "#86c4b8", "far_low": "#9fd2c6",
    "near": "#5fbe4b", "near_rim": "#8fdc65", "near_low": "#3f9b3d", "tree": "#3a9a40", "tree_hi": "#5cbf52",
    "trunk": "#8a5a34",
    "cloud": "#ffffff", "cloud_shade": "#d9e9f7",
    # ground
    "grass": "#5cc83c", "grass_hi": "#8ee25a", "grass_dark": "#3b9c2e",
    "soil": "#b5703f", "soil_dark": "#8c5230", "soil_hi": "#cc8a55",
    "stone": "#9ca8b4", "stone_hi": "#c3ccd6", "stone_dark": "#76828f", "mortar": "#5b6674",
    "cap": "#d3dbe3", "cap_hi": "#f1f5f8",
    "wood": "#d48c49", "wood_hi": "#eeac68", "wood_dark": "#9a5b2b", "wood_line": "#6e3d1c",
    "metal": "#c2ccd6", "metal_hi": "#f0f4f8", "metal_dark": "#7b8794", "metal_line": "#4b5562",
    "paint": "#f2683a", "paint_hi": "#ff9a6b", "paint_dark": "#b6452a",
    # hazards and pickups
    "hazard": "#e5393b", "hazard_dark": "#9c1d25", "hazard_hi": "#ff6e6a",
    "steel": "#dde3ea", "steel_dark": "#98a3ae", "steel_line": "#4a525c",
    "gold": "#ffc828", "gold_hi": "#ffe680", "gold_dark": "#dc8d0c", "gold_line": "#9e5e05",
    "white": "#ffffff", "ink": "#2b2f3a",
    "flag_on": "#36c653", "flag_on_dark": "#1f8a3a", "flag_off": "#aab0b8", "flag_off_dark": "#6f7680",
    "pad": "#ff6f9c", "pad_hi": "#ffa3c2", "pad_dark": "#c8406e",
    "dust": "#eadfcc", "dust_dark": "#cbbb9f",
    "spark": "#fff3a0", "spark_core": "#ffffff",
    "sand": "#e8c27e", "sand_hi": "#f6dca8", "sand_dark": "#bf9350", "sand_grain": "#d4a862",
    "goo": "#8c63e8", "goo_hi": "#b897ff", "goo_dark": "#5d3bb0",
    "fire": "#ff9b26", "fire_hi": "#ffe066", "smoke": "#8c8f99",
}

PORTALS = {
    "end": {"glow": "#c45cff", "core": "#fff0ff", "mid": "#e07bff", "deep": "#7a2fd6",
            "rim": "#ffc828", "rim_hi": "#ffe680", "rim_line": "#9e5e05"},
    "start": {"glow": "#3ec8f5", "core": "#eefcff", "mid": "#7fdcff", "deep": "#1d7fc4",
              "rim": "#c8d3de", "rim_hi": "#f3f7fb", "rim_line": "#55606e"},
}

# Outfits: one palette each; the geometry of every part is shared. The optional keys pick the
# details that make a character: "hat" (None for the hair tuft, "cap", "beanie", "headband",
# "dome", "tricorn", "helmet", "mask"), "mark" on the chest (outfits 0-2 key it off the hat),
# "collar", "hand" (gloves), "shin_style" ("shaft": a tall boot over the trousers, "greave":
# armour) and "boot" (a plain toe cap instead of trainer laces). The list order is the shop's.
OUTFITS = [
    {"skin": "#f7c9a0", "skin_dark": "#d79a6d", "shirt": "#3f8cff", "shirt_dark": "#2860c2",
     "trim": "#ffffff", "legs": "#2f3b5c", "legs_dark": "#1c2540", "shoe": "#ee4b4b",
     "shoe_dark": "#a92c33", "sole": "#f4f4f4", "hair": "#6b3f23", "hair_dark": "#4a2a16",
     "hat": None, "long_sleeves": False, "shorts": False, "blush": "#ff9d8a"},
    {"skin": "#d89c6b", "skin_dark": "#ad7245", "shirt": "#ff5b4f", "shirt_dark": "#bf3a34",
     "trim": "#ffffff", "legs": "#3f72b4", "legs_dark": "#294f84", "shoe": "#f2f2f2",
     "shoe_dark": "#9aa3ad", "sole": "#3f4656", "hair": "#2e2018", "hair_dark": "#1a120c",
     "hat": "cap", "hat_main": "#ffc82e", "hat_dark": "#cc8e0f", "hat_trim": "#ff5b4f",
     "long_sleeves": True, "shorts": False, "blush": "#ff8a73"},
    {"skin": "#8e5b3c", "skin_dark": "#683f27", "shirt": "#3fc26a", "shirt_dark": "#278a48",
     "trim": "#fff3b0", "legs": "#b98d52", "legs_dark": "#85612f", "shoe": "#6b4226",
     "shoe_dark": "#432813", "sole": "#e9dcc4", "hair": "#1e1410", "hair_dark": "#0f0a08",
     "hat": "beanie", "hat_main": "#8f5cf2", "hat_dark": "#5f37b8", "hat_trim": "#ffd24a",
     "long_sleeves": False, "shorts": True, "sock": "#ffffff", "blush": "#d86a5a"},
    # 3 ninja: charcoal suit with a red headband and sash, the face cloth up to the nose, split-toe boots
    {"skin": "#f1c27d", "skin_dark": "#c9955a", "shirt": "#3a3f52", "shirt_dark": "#22252f",
     "trim": "#e5393b", "legs": "#3a3f52", "legs_dark": "#22252f", "shoe": "#2b2f3a",
     "shoe_dark": "#15171d", "sole": "#5a6070", "hair": "#1b1b22", "hair_dark": "#0c0c10",
     "hat": "headband", "hat_main": "#e5393b", "hat_dark": "#9c1d25", "mark": "sash", "collar": "suit",
     "long_sleeves": True, "shorts": False, "shin_style": "wrap", "boot": True, "blush": "#e89a80"},
    # 4 astronaut: white suit with orange bands, a glass dome with an aerial, grey gloves and moon boots
    {"skin": "#c68642", "skin_dark": "#9a6330", "shirt": "#f4f6fa", "shirt_dark": "#a9b4c2",
     "trim": "#ff8a1f", "legs": "#f4f6fa", "legs_dark": "#a9b4c2", "shoe": "#d5dbe3",
     "shoe_dark": "#7b8794", "sole": "#4b5562", "hair": "#2a1a10", "hair_dark": "#140c06",
     "hat": "dome", "hat_main": "#bfe6ff", "hat_dark": "#a3b2c2", "hat_trim": "#ff8a1f", "mark": "panel",
     "collar": "ring", "hand": "#d5dbe3", "hand_dark": "#7b8794", "long_sleeves": True, "shorts": False,
     "shin_style": "band", "boot": True, "blush": "#e07a5a"},
    # 5 pirate: striped sailor top, tricorn with a skull, eye patch, red trousers, tall black boots
    {"skin": "#e0ac69", "skin_dark": "#b57d42", "shirt": "#ffffff", "shirt_dark": "#8d9aae",
     "trim": "#1f3a8a", "legs": "#c8323a", "legs_dark": "#861f26", "shoe": "#2b2f3a",
     "shoe_dark": "#101217", "sole": "#6e3d1c", "hair": "#3b2414", "hair_dark": "#22140a",
     "hat": "tricorn", "hat_main": "#2b2f3a", "hat_dark": "#101217", "hat_trim": "#ffc828",
     "mark": "stripes", "belt": "#6e3d1c", "buckle": "#ffc828", "long_sleeves": True, "shorts": False,
     "shin_style": "shaft", "boot": True, "blush": "#f08a6a"},
    # 6 knight: steel armour under a blue tabard with a gold cross, a plumed helmet, greaves, sabatons
    {"skin": "#8d5524", "skin_dark": "#653a15", "shirt": "#c2ccd6", "shirt_dark": "#6b7784",
     "trim": "#ffc828", "legs": "#c2ccd6", "legs_dark": "#6b7784", "shoe": "#c2ccd6",
     "shoe_dark": "#5b6674", "sole": "#4b5562", "hair": "#1e1410", "hair_dark": "#0f0a08",
     "hat": "helmet", "hat_main": "#d3dbe3", "hat_dark": "#6b7784", "hat_trim": "#e5393b", "mark": "tabard",
     "tabard": "#2f6fd6", "tabard_dark": "#1d4a99", "collar": "suit", "hand": "#c2ccd6", "hand_dark": "#5b6674",
     "pauldron": True, "long_sleeves": True, "shorts": False, "shin_style": "greave", "boot": True,
     "blush": "#b5583a"},
    # 7 hero: purple suit with a gold emblem and belt, a red eye mask, red gloves and tall red boots
    {"skin": "#ffdbac", "skin_dark": "#e0ab7a", "shirt": "#7b3fe4", "shirt_dark": "#4f22a8",
     "trim": "#ffc828", "legs": "#7b3fe4", "legs_dark": "#4f22a8", "shoe": "#e5393b",
     "shoe_dark": "#9c1d25", "sole": "#9c1d25", "hair": "#2b2f3a", "hair_dark": "#15171d",
     "hat": "mask", "hat_main": "#e5393b", "hat_dark": "#9c1d25", "mark": "emblem", "collar": "suit",
     "belt": "#ffc828", "buckle": "#dc8d0c", "hand": "#e5393b", "hand_dark": "#9c1d25",
     "long_sleeves": True, "shorts": False, "shin_style": "shaft", "boot": True, "blush": "#ff9d8a"},
]

# ---------------------------------------------------------------- SVG helpers


def n(v):
    """A number as short as it can be written."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{n(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


def rect(x, y, w, h, fill, rx=None, **kw):
    return f"<rect {attrs(x=x, y=y, width=w, height=h, rx=rx, fill=fill, **kw)}/>"


def circle(cx, cy, r, fill, **kw):
    return f"<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)}/>"


def ellipse(cx, cy, rx, ry, fill, **kw):
    return f"<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)}/>"


def path(d, fill="none", **kw):
    return f"<path {attrs(d=d, fill=fill, **kw)}/>"


def polygon(points, fill, **kw):
    pts = " ".join(f"{n(x)},{n(y)}" for x, y in points)
    return f"<polygon {attrs(points=pts, fill=fill, **kw)}/>"


def group(body, transform=None, **kw):
    return f"<g {attrs(transform=transform, **kw)}>{''.join(body)}</g>"


def linear(gid, stops, x1, y1, x2, y2):
    s = "".join(stop(*st) for st in stops)
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
            f'x2="{n(x2)}" y2="{n(y2)}">{s}</linearGradient>')


def radial(gid, stops, cx, cy, r):
    s = "".join(stop(*st) for st in stops)
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
            f'r="{n(r)}">{s}</radialGradient>')


def stop(offset, color, opacity=1.0):
    op = "" if opacity >= 1 else f' stop-opacity="{n(opacity)}"'
    return f'<stop offset="{n(offset * 100)}%" stop-color="{color}"{op}/>'


def svg(w, h, body, defs=()):
    d = f"<defs>{''.join(defs)}</defs>" if defs else ""
    inner = "\n".join(body)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{d}\n{inner}\n</svg>\n")


def star(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def capsule(x, y1, y2, r, fill, stroke=None, sw=2):
    """A vertical rounded bar between the centres (x, y1) and (x, y2)."""
    return rect(x - r, y1 - r, 2 * r, y2 - y1 + 2 * r, fill, rx=r, stroke=stroke, stroke_width=sw if stroke else None)


def periodic_curve(height, width, step):
    """A closed-loop-friendly path along y = height(x) from 0 to width, as cubic Béziers whose
    tangents come from the function itself, so a strip that tiles meets its copy smoothly."""
    def slope(x):
        e = 0.5
        return (height(x + e) - height(x - e)) / (2 * e)

    d = f"M0 {n(height(0))}"
    x = 0
    while x < width:
        x2 = min(width, x + step)
        h = (x2 - x) / 3
        d += (f" C{n(x + h)} {n(height(x) + slope(x) * h)} {n(x2 - h)} {n(height(x2) - slope(x2) * h)} "
              f"{n(x2)} {n(height(x2))}")
        x = x2
    return d


def waves(width, base, terms):
    """y(x) as a sum of sines whose periods divide the width (so both edges match)."""
    def f(x):
        return base + sum(a * math.sin(2 * math.pi * k * x / width + ph) for k, a, ph in terms)
    return f


# ---------------------------------------------------------------- background


def sky():
    w, h = 1920, 1080
    g = linear("s", [(0, P["sky_top"]), (0.55, P["sky_mid"]), (1, P["sky_low"])], 0, 0, 0, h)
    return svg(w, h, [rect(0, 0, w, h, "url(#s)")], [g])


def hills_far():
    w, h = 2048, 512
    back = waves(w, 220, [(3, 55, 0.4), (5, 22, 1.9), (11, 6, 0.3)])
    front = waves(w, 290, [(2, 60, 2.2), (4, 28, 0.7), (9, 9, 1.1)])
    body = [
        path(periodic_curve(back, w, 32) + f" L{w} {h} L0 {h} Z", "url(#b)"),
        path(periodic_curve(front, w, 32) + f" L{w} {h} L0 {h} Z", "url(#f)"),
    ]
    defs = [
        linear("b", [(0, P["far_back"]), (1, "#c4e6de")], 0, 140, 0, h),
        linear("f", [(0, P["far"]), (1, P["far_low"])], 0, 200, 0, h),
    ]
    return svg(w, h, body, defs)


def hills_near():
    w, h = 2048, 512
    top = waves(w, 300, [(2, 70, 0.9), (5, 26, 2.6), (9, 8, 0.2)])
    curve = periodic_curve(top, w, 32)
    body = [path(curve + f" L{w} {h} L0 {h} Z", "url(#n)")]
    # Round trees standing on the slope, kept clear of the seam.
    for x, s in [(170, 1.0), (230, 0.7), (610, 1.2), (1010, 0.8), (1080, 1.1), (1450, 0.9), (1820, 1.15),
                 (1880, 0.75)]:
        y = top(x) + 6
        body.append(rect(x - 5 * s, y - 34 * s, 10 * s, 36 * s, P["trunk"], rx=3 * s))
        body.append(circle(x, y - 58 * s, 34 * s, P["tree"]))
        body.append(circle(x - 9 * s, y - 68 * s, 17 * s, P["tree_hi"]))
    body.append(path(curve, stroke=P["near_rim"], stroke_width=8, stroke_linejoin="round"))
    defs = [linear("n", [(0, P["near"]), (1, P["near_low"])], 0, 220, 0, h)]
    return svg(w, h, body, defs)


CLOUDS = [
    # (circles as (cx, cy, r)), the flat base from x0 to x1 at y
    ([(90, 92, 42), (150, 68, 56), (214, 90, 44), (250, 106, 28), (52, 110, 26)], (40, 262, 132)),
    ([(70, 98, 30), (120, 80, 40), (178, 74, 44), (232, 92, 34), (268, 108, 20)], (48, 282, 126)),
    ([(100, 96, 36), (150, 74, 46), (200, 98, 34)], (70, 230, 130)),
]


def cloud(index):
    w, h = 300, 150
    circles, (x0, x1, yb) = CLOUDS[index]
    shade = [circle(cx, cy, r, P["cloud_shade"]) for cx, cy, r in circles]
    shade.append(rect(x0, yb - 30, x1 - x0, 30, P["cloud_shade"], rx=15))
    lit = [circle(cx, cy - 7, r - 3, P["cloud"]) for cx, cy, r in circles]
    lit.append(rect(x0 + 6, yb - 40, x1 - x0 - 12, 26, P["cloud"], rx=13))
    return svg(w, h, shade + lit)


# ---------------------------------------------------------------- level tiles


PEBBLES_A = [(18, 48, 6, 4), (62, 40, 5, 3.5), (40, 72, 7, 4.5), (82, 78, 5, 3.5), (14, 88, 4, 3)]
PEBBLES_B = [(24, 20, 6, 4), (70, 16, 4, 3), (52, 50, 7, 4.5), (16, 70, 5, 3.5), (84, 58, 5, 3.5), (44, 88, 5, 3)]


def pebbles(items, dx=0):
    out = []
    for x, y, rx, ry in items:
        out.append(ellipse(dx + x, y + 1.5, rx, ry, P["soil_dark"]))
        out.append(ellipse(dx + x - 1, y - 0.5, rx - 1.5, ry - 1.2, P["soil_hi"]))
    return out


def grass_top(width):
    """The grass band: a light rim, the green body and a darker scalloped hem over the soil."""
    bumps = width // 25
    hem = f"M0 0 H{width} V26"
    body = f"M0 0 H{width} V21"
    for i in range(bumps, 0, -1):
        x = i * 25
        hem += f" Q{n(x - 12.5)} 38 {n(x - 25)} 26"
        body += f" Q{n(x - 12.5)} 32 {n(x - 25)} 21"
    return [path(hem + " Z", P["grass_dark"]), path(body + " Z", P["grass"]), rect(0, 0, width, 6, P["grass_hi"]),
            rect(0, 6, width, 2, P["grass"])]


def ground_grass(width=100):
    body = [rect(0, 0, width, 100, P["soil"])]
    for i in range(width // 100):
        body += pebbles(PEBBLES_A if i % 2 == 0 else PEBBLES_B[1:], dx=100 * i)
    body += grass_top(width)
    return svg(width, 100, body)


def ground_soil():
    return svg(100, 100, [rect(0, 0, 100, 100, P["soil"])] + pebbles(PEBBLES_B))


def bricks(y0, rows, first_shifted=False):
    """Stone bricks in courses of 50 px; every other course shifts by half a brick. Bricks that
    cross the edge are drawn whole and cut by the canvas, so neighbouring tiles continue them."""
    out = []
    for row in range(rows):
        y = y0 + row * 50
        shift = -25 if (row % 2 == 1) != first_shifted else 0
        for i in range(3):
            x = shift + i * 50
            if x >= 100:
                continue
            out.append(rect(x + 2, y + 2, 46, 46, P["stone_dark"], rx=4))
            out.append(rect(x + 2, y + 2, 46, 40, P["stone"], rx=4))
            out.append(rect(x + 6, y + 5, 38, 4, P["stone_hi"], rx=2))
    return out


def wall_stone():
    return svg(100, 100, [rect(0, 0, 100, 100, P["mortar"])] + bricks(0, 2))


def wall_stone_top():
    """Sits on wall_stone: its lower course is the shifted one, so the bond carries on, and a
    capstone whose bright top edge marks the grabbable ledge replaces the upper course."""
    body = [rect(0, 0, 100, 100, P["mortar"])] + bricks(50, 1, first_shifted=True)
    body += [rect(2, 32, 46, 16, P["stone_dark"], rx=3), rect(2, 32, 46, 12, P["stone"], rx=3),
             rect(52, 32, 46, 16, P["stone_dark"], rx=3), rect(52, 32, 46, 12, P["stone"], rx=3),
             rect(0, 0, 100, 30, P["stone_dark"]), rect(0, 0, 100, 24, P["cap"]), rect(0, 0, 100, 6, P["cap_hi"])]
    return svg(100, 100, body)


def platform_wood():
    w, h = 300, 50
    body = []
    for x in (36, 246):  # brackets under the deck
        body.append(polygon([(x, 30), (x + 18, 30), (x + 14, 48), (x + 4, 48)], P["wood_dark"],
                            stroke=P["wood_line"], stroke_width=2, stroke_linejoin="round"))
    body += [rect(2, 4, w - 4, 30, P["wood_dark"], rx=8, stroke=P["wood_line"], stroke_width=3),
             rect(4, 6, w - 8, 21, P["wood"], rx=6), rect(10, 8, w - 20, 4, P["wood_hi"], rx=2)]
    for x in (100, 200):
        body.append(rect(x - 1.5, 6, 3, 26, P["wood_line"]))
    for x0, y in [(20, 18), (122, 22), (150, 15), (228, 20)]:
        body.append(path(f"M{x0} {y} q12 -3 24 0 t24 0", stroke=P["wood_dark"], stroke_width=2, stroke_linecap="round"))
    for x in (12, 90, 110, 190, 210, 288):
        body.append(circle(x, 20, 2.6, P["wood_line"]))
    return svg(w, h, body)


def platform_moving():
    """A metal lift deck: steel plate with painted ends and a rail of rivets, clearly not the
    fixed wooden deck. 300x50, the deck from 4 to 34 px like platform_wood."""
    w, h = 300, 50
    body = [polygon([(120, 34), (180, 34), (168, 48), (132, 48)], P["metal_dark"], stroke=P["metal_line"],
                    stroke_width=2, stroke_linejoin="round"),
            circle(150, 42, 5, P["metal_line"]), circle(150, 42, 2.5, P["metal_hi"]),
            rect(2, 4, w - 4, 30, P["metal_line"], rx=6), rect(4, 6, w - 8, 22, P["metal"], rx=5),
            rect(10, 8, w - 20, 4, P["metal_hi"], rx=2)]
    for x0 in (4, w - 40):  # painted ends with caution stripes
        body.append(rect(x0, 6, 36, 22, P["paint"], rx=5))
        for k in range(3):
            x = x0 + 4 + k * 11
            body.append(polygon([(x, 28), (x + 5, 28), (x + 11, 6), (x + 6, 6)], P["ink"], opacity=0.8))
    for x in range(56, 250, 24):
        body.append(circle(x, 20, 2.6, P["metal_line"]))
    return svg(w, h, body)


def platform_rock():
    """A floating stone slab for switched platforms: capstone top, rough underside. 300x50."""
    w, h = 300, 50
    body = [path("M6 26 L294 26 L280 40 L236 46 L170 42 L120 48 L60 43 L20 40 Z", P["stone_dark"]),
            rect(2, 4, w - 4, 26, P["mortar"], rx=6)]
    for i in range(6):
        x = 4 + i * 49
        body += [rect(x, 6, 45, 22, P["stone_dark"], rx=4), rect(x, 6, 45, 17, P["stone"], rx=4),
                 rect(x + 4, 8, 37, 4, P["stone_hi"], rx=2)]
    body += [rect(2, 2, w - 4, 6, P["cap"], rx=3), rect(6, 2, w - 12, 2.5, P["cap_hi"], rx=1)]
    return svg(w, h, body)


def floor_switch(pressed):
    """The platform switch: a metal base with a round push button, red until pressed (green and
    sunk). 100x50, the base's underside at the bottom edge."""
    w, h = 100, 50
    top = 30 if pressed else 16
    cap, cap_dark = (P["flag_on"], P["flag_on_dark"]) if pressed else (P["hazard"], P["hazard_dark"])
    body = [rect(22, top + 6, 56, 40 - top, P["metal_dark"], rx=4),
            ellipse(50, top + 6, 30, 10, cap_dark), ellipse(50, top + 3, 28, 9, cap),
            ellipse(44, top, 12, 3.5, P["white"], opacity=0.55),
            rect(4, 38, 92, 12, P["metal_line"], rx=4), rect(6, 39, 88, 6, P["metal"], rx=3),
            rect(10, 40, 80, 2, P["metal_hi"], rx=1)]
    for x in (12, 88):
        body.append(circle(x, 44, 2.4, P["metal_line"]))
    return svg(w, h, body)


def monkeybar_bar():
    w, h = 100, 30
    body = [rect(0, 5, w, 20, P["metal_line"]), rect(0, 7, w, 16, P["metal"]), rect(0, 9, w, 4, P["metal_hi"]),
            rect(0, 18, w, 5, P["metal_dark"])]
    return svg(w, h, body)


def monkeybar_post():
    w, h = 30, 300
    body = [rect(2, 284, 26, 14, P["metal_line"], rx=4), rect(4, 285, 22, 8, P["metal"], rx=3),
            rect(7, 18, 16, 270, P["paint_dark"], stroke=P["metal_line"], stroke_width=2),
            rect(8, 19, 10, 268, P["paint"]), rect(10, 19, 3, 268, P["paint_hi"]),
            # the clamp the bar runs through: its centre line is 15 px below the top
            rect(1, 1, 28, 28, P["metal_line"], rx=8), rect(3, 3, 24, 22, P["metal"], rx=7),
            rect(6, 5, 18, 4, P["metal_hi"], rx=2), circle(15, 15, 4, P["metal_dark"]), circle(14, 14, 1.6, P["metal_hi"])]
    return svg(w, h, body)


def climb_wall():
    """The climbable face: two vines that weave up the whole wall (tiling vertically: each leaves
    the bottom where it enters the top) with chunky hand holds between them. 100x100."""
    w, h = 100, 100
    body = []
    for x0, k in ((26, 1), (74, -1)):
        stem = (f"M{x0} 0 C {x0 + 16 * k} 25, {x0 - 16 * k} 25, {x0} 50 C {x0 + 16 * k} 75, {x0 - 16 * k} 75, {x0} 100")
        body += [path(stem, stroke=P["grass_dark"], stroke_width=9), path(stem, stroke=P["grass"], stroke_width=5)]
    for x, y, turn in ((10, 14, -35), (40, 36, 30), (12, 66, -35), (42, 88, 30), (60, 12, -30), (90, 38, 35),
                       (58, 62, -30), (88, 86, 35)):
        body.append(group([ellipse(x, y, 12, 6.5, P["tree"]), ellipse(x - 1, y - 1, 7.5, 3.2, P["tree_hi"])],
                          transform=f"rotate({turn} {x} {y})"))
    for y, fill, dark in ((25, P["paint"], P["paint_dark"]), (75, P["gold"], P["gold_dark"])):
        body += [ellipse(50, y + 3, 15, 11, dark), ellipse(50, y, 14, 10, fill), ellipse(45, y - 4, 6, 3, P["white"], opacity=0.5)]
    return svg(w, h, body)


def spikes():
    w, h = 100, 50
    # the base runs edge to edge so a row of spikes reads as one strip
    body = [rect(0, 34, 100, 16, P["hazard_dark"]), rect(0, 35, 100, 9, P["hazard"]), rect(0, 36, 100, 2.5, P["hazard_hi"])]
    for i in range(4):
        x = i * 25
        body.append(polygon([(x + 2, 36), (x + 12.5, 3), (x + 23, 36)], P["steel_line"], stroke=P["steel_line"],
                            stroke_width=2.5, stroke_linejoin="round"))
        body.append(polygon([(x + 4, 35), (x + 12.5, 6), (x + 12.5, 35)], P["steel"]))
        body.append(polygon([(x + 12.5, 6), (x + 21, 35), (x + 12.5, 35)], P["steel_dark"]))
        body.append(polygon([(x + 10.5, 12), (x + 12.5, 5), (x + 14.5, 12)], P["hazard_hi"]))
    for x in (12.5, 37.5, 62.5, 87.5):  # rivets on the base
        body.append(circle(x, 44, 1.8, P["hazard_dark"]))
    return svg(w, h, body)


def portal(kind):
    c = PORTALS[kind]
    w, h = 150, 200
    cx, cy = 75, 94
    defs = [radial("g", [(0, c["glow"], 0.55), (0.7, c["glow"], 0.3), (1, c["glow"], 0)], cx, cy, 75),
            radial("c", [(0, c["core"]), (0.45, c["mid"]), (1, c["deep"])], cx, cy + 10, 70)]
    body = [ellipse(cx, cy, 74, 92, "url(#g)"), ellipse(cx, cy, 48, 70, "url(#c)")]
    # swirl arcs inside the ring
    for rx, ry, op in [(34, 52, 0.8), (20, 32, 0.9)]:
        body.append(path(f"M{n(cx - rx)} {cy} A{rx} {ry} 0 0 1 {cx} {n(cy - ry)}", stroke=c["core"], stroke_width=5,
                         stroke_linecap="round", opacity=op))
        body.append(path(f"M{n(cx + rx)} {cy} A{rx} {ry} 0 0 1 {cx} {n(cy + ry)}", stroke=c["core"], stroke_width=5,
                         stroke_linecap="round", opacity=op))
    body += [ellipse(cx, cy, 53, 75, "none", stroke=c["rim_line"], stroke_width=16),
             ellipse(cx, cy, 53, 75, "none", stroke=c["rim"], stroke_width=11),
             path(f"M{cx - 50} {cy - 18} A53 75 0 0 1 {cx + 18} {cy - 71}", stroke=c["rim_hi"], stroke_width=4,
                  stroke_linecap="round")]
    # stone foot the ring stands on
    body += [rect(34, 176, 82, 22, P["mortar"], rx=6), rect(36, 177, 78, 16, P["stone"], rx=5),
             rect(40, 178, 70, 4, P["stone_hi"], rx=2)]
    sparkle_pts = [(20, 40, 7), (132, 56, 6), (18, 142, 5), (134, 130, 7)]
    for x, y, r in sparkle_pts:
        body.append(polygon(star(x, y, r, r * 0.35, 4), c["core"]))
    if kind == "end":
        # a gold star crest: the goal, not the way in
        body.append(polygon(star(cx, 20, 19, 8.5), c["rim_line"], stroke=c["rim_line"], stroke_width=4,
                            stroke_linejoin="round"))
        body.append(polygon(star(cx, 20, 17, 7.5), c["rim"]))
        body.append(polygon(star(cx - 2, 17, 7, 3), c["rim_hi"]))
    return svg(w, h, body, defs)


def checkpoint(on):
    w, h = 60, 150
    flag, dark = (P["flag_on"], P["flag_on_dark"]) if on else (P["flag_off"], P["flag_off_dark"])
    knob, knob_dark = (P["gold"], P["gold_line"]) if on else (P["steel_dark"], P["steel_line"])
    body = []
    defs = []
    if on:
        defs.append(radial("h", [(0, P["gold_hi"], 0.9), (1, P["gold_hi"], 0)], 13, 12, 13))
        body.append(circle(13, 12, 13, "url(#h)"))
    body += [rect(4, 136, 20, 13, P["mortar"], rx=4), rect(6, 137, 16, 7, P["stone"], rx=3),
             rect(9, 14, 8, 126, P["steel_line"], rx=3), rect(11, 15, 3, 124, P["steel"], rx=1.5),
             path("M17 22 Q36 12 57 24 L57 62 Q36 52 17 64 Z", dark, stroke=dark, stroke_width=3, stroke_linejoin="round"),
             path("M17 22 Q36 12 57 24 L57 57 Q36 47 17 58 Z", flag),
             path("M21 26 Q36 18 53 27", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round", opacity=0.4),
             circle(13, 12, 6, knob_dark), circle(13, 12, 4.2, knob)]
    if on:
        body.append(polygon(star(37, 39, 11, 4.7, turn=-95), P["gold"], stroke=P["gold_line"], stroke_width=1.5,
                            stroke_linejoin="round"))
        body.append(circle(11.5, 10.5, 1.6, P["white"]))
    else:
        body.append(polygon(star(37, 39, 10, 4.3, turn=-95), P["flag_off_dark"]))
    return svg(w, h, body, defs)


def coin(frame):
    w, h = 80, 80
    sx = [1, 0.62, 0.16, 0.62][frame]
    body = []
    if frame == 2:
        # edge on: the rim band alone
        body += [rect(33, 6, 14, 68, P["gold_line"], rx=7), rect(35, 8, 10, 64, P["gold_dark"], rx=5),
                 rect(37.5, 12, 3, 56, P["gold_hi"], rx=1.5)]
        return svg(w, h, body)
    # the visible rim: thickness shows on the side turning away
    edge_dx = 0 if frame == 0 else (4 if frame == 1 else -4)
    face = [circle(40, 40, 34, P["gold_line"]), circle(40, 40, 31.5, P["gold"]),
            circle(40, 40, 23, P["gold_dark"]), circle(40, 41.5, 21.5, P["gold"]),
            polygon(star(40, 41, 14, 6), P["gold_line"], stroke=P["gold_line"], stroke_width=2.5, stroke_linejoin="round"),
            polygon(star(40, 41, 12.5, 5.4), P["gold_hi"]),
            path("M18 30 A24 24 0 0 1 36 12", stroke=P["white"], stroke_width=4, stroke_linecap="round", opacity=0.85)]
    t = f"translate(40 0) scale({n(sx)} 1) translate(-40 0)"
    if edge_dx:
        body.append(group([ellipse(40 + edge_dx / sx, 40, 34, 34, P["gold_line"])], transform=t))
    body.append(group(face, transform=t))
    return svg(w, h, body)


def magnet():
    w, h = 80, 80
    u = "M25 18 V42 A15 15 0 0 0 55 42 V18"
    body = [group([
        path(u, stroke=P["hazard_dark"], stroke_width=21, stroke_linejoin="round"),
        path(u, stroke=P["hazard"], stroke_width=16),
        path("M21 28 V42 A19 19 0 0 0 32 59", stroke=P["hazard_hi"], stroke_width=3.5, stroke_linecap="round"),
        rect(14.5, 7, 21, 16, P["steel_line"], rx=3), rect(16.5, 9, 17, 12, P["steel"], rx=2),
        rect(44.5, 7, 21, 16, P["steel_line"], rx=3), rect(46.5, 9, 17, 12, P["steel"], rx=2),
        rect(18.5, 10, 13, 3, P["white"], rx=1.5), rect(48.5, 10, 13, 3, P["white"], rx=1.5),
    ], transform="rotate(-30 40 42)")]
    for x, y, r in [(60, 10, 5), (70, 24, 3.5)]:
        body.append(polygon(star(x, y, r, r * 0.35, 4), P["gold"]))
    return svg(w, h, body)


def mannequin_stand():
    """The round plinth an outfit pickup's mannequin stands on; the figure's soles meet its top."""
    w, h = 120, 60
    body = [ellipse(60, 50, 56, 9, "#000000", fill_opacity=0.18),
            path("M8 44 Q8 22 30 22 H90 Q112 22 112 44 Z", "#8a5cd1", stroke="#ffffff", stroke_width=4),
            rect(14, 40, 92, 10, "#6b3fb3", rx=5)]
    body += [circle(x, y, 4, "#ffe07a") for x, y in [(36, 33), (60, 31), (84, 33)]]
    return svg(w, h, body)


def sign():
    w, h = 100, 120
    body = [path("M36 119 Q50 104 64 119 Z", P["grass"]),
            rect(43, 56, 14, 63, P["wood_line"], rx=3), rect(45, 56, 8, 62, P["wood"], rx=2),
            rect(5, 6, 90, 60, P["wood_line"], rx=10), rect(8, 9, 84, 50, P["wood"], rx=8),
            rect(8, 30, 84, 2.5, P["wood_dark"]), rect(14, 12, 72, 4, P["wood_hi"], rx=2),
            circle(15, 16, 2.4, P["wood_line"]), circle(85, 16, 2.4, P["wood_line"]),
            circle(15, 52, 2.4, P["wood_line"]), circle(85, 52, 2.4, P["wood_line"]),
            # a question mark drawn as a stroke and a dot
            path("M41 25 Q41 16 50 16 Q59 16 59 24 Q59 30 50 33 L50 40", stroke=P["white"], stroke_width=10,
                 stroke_linecap="round", stroke_linejoin="round"),
            path("M41 25 Q41 16 50 16 Q59 16 59 24 Q59 30 50 33 L50 40", stroke=P["ink"], stroke_width=6,
                 stroke_linecap="round", stroke_linejoin="round"),
            circle(50, 50, 5.5, P["white"]), circle(50, 50, 3.5, P["ink"])]
    return svg(w, h, body)


def bounce_pad(pressed):
    w, h = 100, 50
    top = 24 if pressed else 6
    body = [rect(8, 40, 84, 9, P["metal_line"], rx=3), rect(10, 41, 80, 4, P["metal"], rx=2)]
    # two springs between the base and the pad
    for x in (30, 70):
        y0, y1 = 41, top + 14
        zig = f"M{x} {y0}"
        steps = 4
        for i in range(1, steps + 1):
            y = y0 + (y1 - y0) * i / steps
            zig += f" L{x + (9 if i % 2 else -9)} {n(y - (y1 - y0) / steps / 2)} L{x} {n(y)}"
        body.append(path(zig, stroke=P["metal_line"], stroke_width=5, stroke_linejoin="round", stroke_linecap="round"))
        body.append(path(zig, stroke=P["metal"], stroke_width=2.5, stroke_linejoin="round", stroke_linecap="round"))
    body += [rect(4, top, 92, 17, P["pad_dark"], rx=8), rect(6, top + 1, 88, 11, P["pad"], rx=6),
             rect(14, top + 3, 72, 3, P["pad_hi"], rx=1.5)]
    if not pressed:
        for x in (34, 50, 66):
            body.append(polygon([(x - 4, top + 10), (x, top + 6), (x + 4, top + 10)], P["white"], opacity=0.9))
    return svg(w, h, body)


# The special floor tiles of later levels, in the same style.

def tile_explosive():
    body = [rect(2, 2, 96, 96, P["hazard_dark"], rx=8), rect(5, 5, 90, 84, P["hazard"], rx=6)]
    for i in range(-1, 6):  # hazard stripes on the top and bottom bands
        x = i * 20
        body.append(polygon([(x + 8, 6), (x + 18, 6), (x + 10, 18), (x, 18)], P["ink"]))
        body.append(polygon([(x + 8, 80), (x + 18, 80), (x + 10, 92), (x, 92)], P["ink"]))
    body += [rect(5, 18, 90, 62, P["hazard"]), rect(5, 6, 90, 12, "none", stroke=P["gold"], stroke_width=0),
             circle(46, 52, 19, P["ink"]), circle(40, 46, 5, "#5b6070"),
             rect(54, 28, 10, 10, P["ink"], rx=2, transform="rotate(40 59 33)"),
             path("M61 30 Q66 22 72 24", stroke=P["wood_dark"], stroke_width=3, stroke_linecap="round"),
             polygon(star(74, 22, 8, 3.5, 6), P["gold"]), polygon(star(74, 22, 4, 2, 6), P["fire_hi"])]
    # the yellow band between stripes keeps them legible on red
    body.insert(2, rect(5, 5, 90, 14, P["gold"], rx=6))
    body.insert(3, rect(5, 79, 90, 14, P["gold"], rx=6))
    return svg(100, 100, body)


def tile_sand(frame):
    """frame 0 rests; frame 1 has sunk and started to pour away."""
    sink = [0, 14][frame]
    body = [rect(2, 2 + sink, 96, 96 - sink, P["sand_dark"], rx=6),
            rect(4, 4 + sink, 92, 86 - sink, P["sand"], rx=5),
            path(f"M4 {12 + sink} Q27 {4 + sink} 50 {11 + sink} T96 {10 + sink} V{18 + sink} H4 Z", P["sand_hi"])]
    for x, y in [(16, 38), (58, 30), (34, 60), (78, 66), (62, 82)]:  # wind ripples
        if y > 24 + sink:
            body.append(path(f"M{x - 10} {y} Q{x} {y - 5} {x + 10} {y}", stroke=P["sand_grain"], stroke_width=3,
                             stroke_linecap="round"))
    for x, y in [(30, 44), (72, 46), (20, 76), (48, 80), (86, 34)]:
        if y > 24 + sink:
            body.append(circle(x, y, 1.8, P["sand_dark"]))
    if frame == 1:
        for x, y, r in [(22, 100 - 4, 4), (50, 98, 5), (78, 97, 3.5)]:
            body.append(circle(x, y, r, P["sand_dark"]))
    return svg(100, 100, body)


def tile_slow():
    body = [rect(0, 14, 100, 86, P["goo_dark"]), rect(0, 18, 100, 78, P["goo"]),
            path("M0 14 H100 V26 Q88 40 78 26 Q64 20 54 30 Q46 44 38 28 Q26 18 14 30 Q6 38 0 26 Z", P["goo_hi"])]
    for x, y, r in [(22, 60, 6), (66, 72, 4), (80, 52, 5), (42, 82, 3)]:
        body += [circle(x, y, r, P["goo_hi"]), circle(x - r * 0.3, y - r * 0.3, r * 0.35, P["white"])]
    return svg(100, 100, body)


def arrow():
    w, h = 80, 20
    body = [rect(6, 8, 56, 4, P["wood_line"], rx=2), rect(8, 8.8, 52, 2, P["wood"], rx=1),
            polygon([(2, 3), (16, 8), (16, 12), (2, 17), (8, 10)], P["hazard"], stroke=P["hazard_dark"], stroke_width=1.5,
                    stroke_linejoin="round"),
            polygon([(60, 3), (78, 10), (60, 17)], P["steel_line"]), polygon([(61, 6), (74, 10), (61, 10)], P["steel"])]
    return svg(w, h, body)


def arrow_launcher():
    body = [rect(0, 0, 100, 100, P["mortar"])] + bricks(0, 2)
    # the muzzle on the right side, framed in hazard red, with the next arrow's tip showing
    body += [rect(52, 30, 52, 40, P["hazard_dark"], rx=8), rect(54, 32, 50, 34, P["hazard"], rx=7),
             rect(60, 39, 44, 22, P["ink"], rx=5), polygon([(72, 44), (90, 50), (72, 56)], P["steel_dark"]),
             polygon([(73, 46), (86, 50), (73, 50)], P["steel"]),
             rect(58, 34, 40, 3, P["hazard_hi"], rx=1.5)]
    return svg(100, 100, body)


# ---------------------------------------------------------------- effects


def dust(frame):
    w, h = 80, 60
    spec = [
        ([(28, 46, 9), (42, 42, 12), (55, 47, 8)], 1.0),
        ([(18, 42, 12), (38, 34, 16), (58, 40, 13), (68, 48, 7)], 0.9),
        ([(14, 34, 11), (36, 24, 14), (60, 30, 12), (72, 42, 6), (28, 46, 6)], 0.5),
    ][frame]
    puffs, op = spec
    body = [circle(x, y + 3, r, P["dust_dark"], opacity=op) for x, y, r in puffs]
    body += [circle(x - 1, y - 1, r * 0.85, P["dust"], opacity=op) for x, y, r in puffs]
    return svg(w, h, body)


def sparkle(frame):
    w, h = 80, 80
    body = []
    if frame == 0:
        body += [polygon(star(40, 40, 16, 4, 4), P["spark"]), polygon(star(40, 40, 8, 2.5, 4), P["spark_core"])]
    elif frame == 1:
        body += [circle(40, 40, 14, P["spark"], opacity=0.45),
                 polygon(star(40, 40, 34, 6, 4), P["spark"]), polygon(star(40, 40, 16, 4, 4), P["spark_core"]),
                 polygon(star(16, 18, 8, 2.5, 4), P["spark"]), polygon(star(64, 62, 7, 2.2, 4), P["spark"])]
    else:
        for x, y, r in [(18, 22, 5), (64, 16, 4), (62, 60, 5.5), (20, 62, 4), (40, 40, 6)]:
            body.append(polygon(star(x, y, r * 2, r * 0.6, 4), P["spark"], opacity=0.7))
    return svg(w, h, body)


def explosion(frame):
    w, h = 160, 160
    r = [34, 62, 70][frame]
    body = []
    if frame < 2:
        body += [polygon(star(80, 80, r, r * 0.62, 10, turn=-90 + 9 * frame), P["hazard"]),
                 polygon(star(80, 80, r * 0.78, r * 0.5, 10, turn=-72), P["fire"]),
                 circle(80, 80, r * 0.42, P["fire_hi"]), circle(80, 80, r * 0.2, P["white"])]
    else:
        for x, y, rr in [(58, 70, 30), (100, 62, 34), (80, 100, 32), (50, 104, 20), (116, 100, 22)]:
            body.append(circle(x, y, rr, P["smoke"], opacity=0.55))
            body.append(circle(x - 4, y - 5, rr * 0.7, "#b3b6bf", opacity=0.55))
    return svg(w, h, body)


# ---------------------------------------------------------------- the character rig
#
# Every limb is drawn hanging straight down with its upper joint at the centre of its top cap,
# so a rotation about the pivot never opens a gap. RIG below is the one table the README lists.

RIG = {
    # name: (width, height, pivot from the bottom-left in pixels, next joint in pixels from the top-left)
    "head": (60, 70, (30, 6), None),
    "torso": (32, 62, (16, 10), {"neck": (16, 3), "shoulder": (16, 12)}),
    "upperarm": (16, 38, (8, 30), {"elbow": (8, 30)}),
    "forearm": (14, 40, (7, 33), {"hand": (7, 33)}),
    "thigh": (18, 40, (9, 31), {"knee": (9, 31)}),
    "shin": (16, 40, (8, 32), {"ankle": (8, 32)}),
    "foot": (30, 16, (9, 11), None),
}


def part_head(o):
    w, h = RIG["head"][:2]
    cx, cy, r = 30, 41, 24
    line = o["skin_dark"]
    body = [circle(cx, cy, r + 1.5, line), circle(cx, cy, r, o["skin"]),
            path(f"M{cx - 20} {cy + 12} A{r} {r} 0 0 0 {cx + 20} {cy + 12} A26 26 0 0 1 {cx - 20} {cy + 12} Z",
                 o["skin_dark"], opacity=0.35)]
    hat = o["hat"]
    if hat in (None, "headband", "dome", "mask"):
        # a tuft of hair swept back from the brow
        body += [path(f"M{cx - 24} {cy + 2} Q{cx - 26} {cy - 26} {cx + 2} {cy - 25} Q{cx + 22} {cy - 26} {cx + 24} {cy - 8} "
                      f"Q{cx + 14} {cy - 16} {cx + 4} {cy - 12} Q{cx - 6} {cy - 20} {cx - 12} {cy - 6} Q{cx - 16} {cy - 2} "
                      f"{cx - 18} {cy + 6} Z", o["hair"], stroke=o["hair_dark"], stroke_width=2, stroke_linejoin="round"),
                 path(f"M{cx - 8} {cy - 21} Q{cx + 4} {cy - 25} {cx + 14} {cy - 19}", stroke=o["hair_dark"],
                      stroke_width=2, stroke_linecap="round", opacity=0.6)]
    else:  # only the hair at the back of the neck shows under a hat
        body.append(path(f"M{cx - 24} {cy + 2} Q{cx - 25} {cy - 12} {cx - 14} {cy - 16} L{cx - 12} {cy - 2} "
                         f"Q{cx - 17} {cy} {cx - 18} {cy + 7} Z", o["hair"]))
    body.append(ellipse(cx - 13, cy + 3, 4, 5.5, o["skin"], stroke=line, stroke_width=2))  # ear
    if hat == "mask":  # a band across the eyes, tied at the back; the eyes show through
        body += [path(f"M{cx - 11} {cy - 6} Q{cx - 20} {cy - 11} {cx - 27} {cy - 5} Q{cx - 20} {cy - 4} {cx - 11} {cy - 1} Z",
                      o["hat_dark"]),
                 path(f"M{cx - 11} {cy - 3} Q{cx - 19} {cy + 2} {cx - 24} {cy + 10} Q{cx - 17} {cy + 3} {cx - 10} {cy + 1} Z",
                      o["hat_dark"]),
                 path(f"M{cx - 11} {cy - 9} Q{cx + 6} {cy - 14} {cx + 23} {cy - 11} Q{cx + 25} {cy - 3} {cx + 23} {cy + 4} "
                      f"Q{cx + 6} {cy + 2} {cx - 11} {cy + 4} Z", o["hat_main"], stroke=o["hat_dark"], stroke_width=1.6,
                      stroke_linejoin="round")]
    # the face looks right: the near eye large, the far one smaller
    body += [ellipse(cx + 13, cy - 2, 5.5, 7, "#ffffff"),
             circle(cx + 15, cy - 1, 3.4, P["ink"]), circle(cx + 16.2, cy - 2.4, 1.2, "#ffffff"),
             ellipse(cx + 2, cy - 2, 4, 6, "#ffffff"), circle(cx + 3.5, cy - 1, 2.8, P["ink"]),
             circle(cx + 4.4, cy - 2.1, 1, "#ffffff")]
    if hat == "headband":  # the face cloth hides the cheeks and mouth, up to the nose
        body += [path(f"M{cx - 9} {cy + 5} H{cx + 25} A25.5 25.5 0 0 1 {cx - 4} {cy + 25.2} "
                      f"Q{cx - 12} {cy + 17} {cx - 9} {cy + 5} Z", o["shirt"]),
                 path(f"M{cx - 9} {cy + 5} H{cx + 25}", stroke=o["shirt_dark"], stroke_width=2, stroke_linecap="round"),
                 path(f"M{cx + 2} {cy + 11} Q{cx + 12} {cy + 14} {cx + 21} {cy + 11}", stroke=o["shirt_dark"],
                      stroke_width=1.5, stroke_linecap="round", opacity=0.7)]
    else:
        body += [ellipse(cx + 16, cy + 8, 4, 2.6, o["blush"], opacity=0.7),
                 path(f"M{cx + 5} {cy + 10} Q{cx + 12} {cy + 16} {cx + 19} {cy + 10}", stroke=P["ink"], stroke_width=2.4,
                      stroke_linecap="round")]
    if hat == "cap":
        body += [path(f"M{cx + 8} {cy - 11} Q{cx + 26} {cy - 15} {cx + 30} {cy - 7} Q{cx + 22} {cy - 4} {cx + 8} {cy - 5} Z",
                      o["hat_trim"], stroke=o["hat_dark"], stroke_width=2, stroke_linejoin="round"),  # visor
                 path(f"M{cx - 25} {cy - 5} Q{cx - 26} {cy - 26} {cx} {cy - 27} Q{cx + 24} {cy - 26} {cx + 24} {cy - 8} Z",
                      o["hat_dark"]),
                 path(f"M{cx - 23} {cy - 7} Q{cx - 24} {cy - 24} {cx} {cy - 25} Q{cx + 22} {cy - 24} {cx + 22} {cy - 9} Z",
                      o["hat_main"]),
                 path(f"M{cx - 2} {cy - 25} Q{cx + 6} {cy - 16} {cx + 4} {cy - 8}", stroke=o["hat_dark"], stroke_width=1.8,
                      opacity=0.6),
                 circle(cx, cy - 26, 3, o["hat_trim"]),
                 path(f"M{cx - 14} {cy - 19} Q{cx - 8} {cy - 23} {cx - 2} {cy - 23}", stroke="#ffffff", stroke_width=2.5,
                      stroke_linecap="round", opacity=0.6)]
    elif hat == "beanie":
        body += [path(f"M{cx - 24} {cy - 6} Q{cx - 24} {cy - 34} {cx} {cy - 34} Q{cx + 24} {cy - 34} {cx + 24} {cy - 6} Z",
                      o["hat_dark"]),
                 path(f"M{cx - 22} {cy - 8} Q{cx - 22} {cy - 32} {cx} {cy - 32} Q{cx + 22} {cy - 32} {cx + 22} {cy - 8} Z",
                      o["hat_main"]),
                 rect(cx - 26, cy - 13, 52, 10, o["hat_dark"], rx=5), rect(cx - 25, cy - 13, 50, 7, o["hat_trim"], rx=3.5),
                 path(f"M{cx - 8} {cy - 30} V{cy - 15} M{cx + 4} {cy - 31} V{cy - 15} M{cx + 15} {cy - 27} V{cy - 15}",
                      stroke=o["hat_dark"], stroke_width=2, opacity=0.5),
                 circle(cx + 2, cy - 33, 6.5, o["hat_dark"]), circle(cx + 1.5, cy - 33.5, 5, o["hat_trim"])]
    elif hat == "headband":  # a band round the brow, knotted at the back with two tails
        body += [path(f"M{cx - 23} {cy - 13} Q{cx - 28} {cy - 19} {cx - 30} {cy - 12} Q{cx - 27} {cy - 11} {cx - 23} {cy - 9} Z",
                      o["hat_main"], stroke=o["hat_dark"], stroke_width=1.4, stroke_linejoin="round"),
                 path(f"M{cx - 23} {cy - 10} Q{cx - 29} {cy - 6} {cx - 29} {cy + 3} Q{cx - 25} {cy - 4} {cx - 21} {cy - 7} Z",
                      o["hat_main"], stroke=o["hat_dark"], stroke_width=1.4, stroke_linejoin="round"),
                 path(f"M{cx - 20} {cy - 16} H{cx + 20} A25.5 25.5 0 0 1 {cx + 24.2} {cy - 8} H{cx - 24.2} "
                      f"A25.5 25.5 0 0 1 {cx - 20} {cy - 16} Z", o["hat_main"]),
                 path(f"M{cx - 23.6} {cy - 10} H{cx + 23.6}", stroke=o["hat_dark"], stroke_width=2),
                 circle(cx - 22, cy - 12, 4, o["hat_dark"]), circle(cx - 22.3, cy - 12.3, 2.8, o["hat_main"])]
    elif hat == "dome":  # a glass dome over the whole head, rimmed, with an aerial
        body += [path(f"M{cx - 17} {cy - 22} L{cx - 22} {cy - 34}", stroke=o["hat_dark"], stroke_width=2.2,
                      stroke_linecap="round"),
                 circle(cx - 22, cy - 35, 3.2, o["hat_trim"], stroke=P["metal_line"], stroke_width=1),
                 circle(cx, cy - 1, 27.5, o["hat_main"], opacity=0.28),
                 circle(cx, cy - 1, 27.5, "none", stroke=o["hat_dark"], stroke_width=3),
                 path(f"M{cx - 19} {cy - 13} Q{cx - 13} {cy - 23} {cx - 1} {cy - 24}", stroke="#ffffff", stroke_width=3.2,
                      stroke_linecap="round", opacity=0.85),
                 circle(cx + 8, cy - 22, 1.8, "#ffffff", opacity=0.85)]
    elif hat == "tricorn":  # the patch over the near eye, then a black hat with a gold-edged brim and a skull
        body += [ellipse(cx + 13.5, cy - 2, 6.5, 7.5, P["ink"]),
                 path(f"M{cx + 9} {cy - 8} L{cx - 3} {cy - 13}", stroke=P["ink"], stroke_width=2, stroke_linecap="round"),
                 path(f"M{cx - 19} {cy - 13} Q{cx - 20} {cy - 33} {cx} {cy - 34} Q{cx + 20} {cy - 33} {cx + 19} {cy - 13} Z",
                      o["hat_main"], stroke=o["hat_dark"], stroke_width=1.5),
                 path(f"M{cx - 28} {cy - 24} Q{cx - 22} {cy - 9} {cx} {cy - 10} Q{cx + 22} {cy - 9} {cx + 28} {cy - 24} "
                      f"Q{cx + 24} {cy - 15} {cx} {cy - 16} Q{cx - 24} {cy - 15} {cx - 28} {cy - 24} Z",
                      o["hat_dark"], stroke=o["hat_trim"], stroke_width=2, stroke_linejoin="round"),
                 circle(cx + 1, cy - 25, 4.6, "#ffffff"), rect(cx - 1.5, cy - 22.5, 5, 3.5, "#ffffff", rx=1),
                 circle(cx - 0.8, cy - 25.5, 1.3, P["ink"]), circle(cx + 2.8, cy - 25.5, 1.3, P["ink"]),
                 path(f"M{cx - 5} {cy - 17} L{cx + 7} {cy - 20} M{cx - 5} {cy - 20} L{cx + 7} {cy - 17}", stroke="#ffffff",
                      stroke_width=1.6, stroke_linecap="round")]
    elif hat == "helmet":  # a steel shell open at the face, rivets on the brow and a red plume
        body += [path(f"M{cx + 2} {cy - 27} Q{cx - 4} {cy - 41} {cx - 20} {cy - 35} Q{cx - 28} {cy - 31} {cx - 29} {cy - 17} "
                      f"Q{cx - 19} {cy - 29} {cx + 2} {cy - 27} Z", o["hat_trim"], stroke=P["hazard_dark"], stroke_width=1.5,
                      stroke_linejoin="round"),
                 path(f"M{cx - 27} {cy + 14} Q{cx - 28} {cy - 28} {cx} {cy - 28} Q{cx + 26} {cy - 28} {cx + 26} {cy - 10} "
                      f"H{cx - 6} Q{cx - 8} {cy - 10} {cx - 8} {cy - 7} V{cy + 14} Q{cx - 8} {cy + 17} {cx - 11} {cy + 17} "
                      f"H{cx - 24} Q{cx - 27} {cy + 17} {cx - 27} {cy + 14} Z", o["hat_main"], stroke=o["hat_dark"],
                      stroke_width=2, stroke_linejoin="round"),
                 path(f"M{cx - 8} {cy - 10} H{cx + 26}", stroke=o["hat_dark"], stroke_width=3, stroke_linecap="round"),
                 path(f"M{cx - 20} {cy - 18} Q{cx - 14} {cy - 25} {cx - 4} {cy - 25}", stroke="#ffffff", stroke_width=2.5,
                      stroke_linecap="round", opacity=0.7),
                 path(f"M{cx - 18} {cy - 4} V{cy + 12}", stroke=o["hat_dark"], stroke_width=1.5, opacity=0.6)]
        body += [circle(x, cy - 14, 1.4, o["hat_dark"]) for x in (cx - 2, cx + 7, cx + 16)]
    return svg(w, h, body)


def part_torso(o):
    w, h = RIG["torso"][:2]
    line = o["shirt_dark"]
    collar = o.get("collar", "skin")
    body = [
        # hips in the trouser colour, so the thighs join without a seam
        rect(3, 40, 26, 20, o["legs_dark"], rx=8), rect(5, 41, 22, 16, o["legs"], rx=7),
        path("M4 14 Q4 2 16 2 Q28 2 28 14 V44 Q28 48 24 48 H8 Q4 48 4 44 Z", line),
        path("M6 14 Q6 4.5 16 4.5 Q26 4.5 26 14 V42 Q26 45 23 45 H9 Q6 45 6 42 Z", o["shirt"]),
        path("M11 4.5 Q16 10 21 4.5", o["skin"] if collar == "skin" else o["shirt"], stroke=line, stroke_width=1.5),
        rect(4, 43, 24, 4, o["legs_dark"], rx=2),  # belt line
    ]
    mark = o.get("mark")
    if mark is None:
        if o["hat"] == "cap":  # a bold stripe across the chest
            body.insert(4, rect(6, 22, 20, 6, o["trim"]))
        elif o["hat"] == "beanie":  # a pocket and buttons
            body += [rect(16, 20, 7, 7, o["shirt_dark"], rx=1.5), circle(11, 18, 1.3, o["trim"]), circle(11, 27, 1.3, o["trim"]),
                     circle(11, 36, 1.3, o["trim"])]
        else:  # a bright sash of the brand star
            body += [polygon(star(19, 24, 6, 2.6), o["trim"])]
    elif mark == "sash":  # a wrapped jacket: crossed lapels and a red belt knotted at the front
        body += [path("M10 5 L17 17 M22 5 L13 14", stroke=o["shirt_dark"], stroke_width=2, stroke_linecap="round"),
                 rect(4, 37, 24, 7, o["hat_dark"], rx=2), rect(4.5, 37.5, 23, 5, o["trim"], rx=2),
                 path("M21 41 L25 53 L21.5 52 L19 42 Z M22 41 L28 51 L25.5 51.5 L20.5 42 Z", o["trim"],
                      stroke=o["hat_dark"], stroke_width=1, stroke_linejoin="round"),
                 rect(18.5, 36.5, 6, 7.5, o["hat_dark"], rx=1.5)]
    elif mark == "panel":  # a neck ring, a control panel with three lamps and an orange band
        body += [rect(8, 1, 16, 6, o["hat_dark"], rx=3), rect(9.5, 2, 13, 2.6, "#f0f4f8", rx=1.3),
                 rect(6, 30, 20, 5, o["trim"]),
                 rect(10, 13, 14, 12, P["metal_dark"], rx=2), rect(11.5, 14.5, 11, 9, P["ink"], rx=1.2),
                 circle(14, 19, 1.5, P["hazard_hi"]), circle(17, 19, 1.5, P["flag_on"]), circle(20, 19, 1.5, "#3ec8f5")]
    elif mark == "stripes":  # a sailor's striped top and a broad belt with a gold buckle
        body += [rect(6, y, 20, 3.5, o["trim"]) for y in (12, 19, 26, 33)]
        body += [rect(4, 39, 24, 6, o["belt"], rx=2), rect(14, 38, 7, 8, o["buckle"], rx=1.2),
                 rect(15.8, 40, 3.4, 4, o["belt"], rx=0.6)]
    elif mark == "tabard":  # mail at the neck, a blue tabard with a gold cross, a leather belt
        body += [rect(9, 1.5, 14, 5, o["shirt_dark"], rx=2.5),
                 rect(8.5, 7, 15, 45, o["tabard_dark"], rx=2), rect(9.8, 8, 12.4, 43, o["tabard"], rx=1.5),
                 rect(16.5, 17, 3, 14, o["trim"]), rect(13.5, 22.5, 9, 3, o["trim"]),
                 rect(4, 38, 24, 4.5, P["wood_line"], rx=2), rect(14, 37.5, 5, 5.5, o["trim"], rx=1)]
    elif mark == "emblem":  # a gold diamond with a star on the chest and a gold belt
        body += [polygon([(16, 11), (24.5, 21), (16, 31), (7.5, 21)], o["trim"], stroke=P["gold_line"], stroke_width=1.2),
                 polygon(star(16, 21.5, 5, 2.1), o["hat_main"]),
                 rect(4, 39, 24, 5, o["belt"], rx=2), rect(13, 38.3, 7, 6.4, o["buckle"], rx=1.5)]
    body.append(path("M9 9 Q8 20 8 34", stroke="#ffffff", stroke_width=2, stroke_linecap="round", opacity=0.3))
    return svg(w, h, body)


def part_upperarm(o):
    w, h = RIG["upperarm"][:2]
    line = o["shirt_dark"]
    sleeve_end = 37 if o["long_sleeves"] else 22
    body = [capsule(8, 8, 30, 7, o["skin_dark"]), capsule(8, 8, 30, 5.5, o["skin"])]
    body += [rect(1, 1, 14, sleeve_end - 1, line, rx=7), rect(2.5, 2.5, 11, sleeve_end - 4.5, o["shirt"], rx=5.5)]
    if not o["long_sleeves"]:
        body.append(rect(2.5, sleeve_end - 5, 11, 3, o["trim"] if o["hat"] else o["shirt_dark"], rx=1.5))
    mark = o.get("mark")
    if mark == "stripes":
        body += [rect(2.5, y, 11, 3, o["trim"]) for y in (9, 16, 23, 30)]
    elif mark == "panel":
        body.append(rect(2.5, 15, 11, 4, o["trim"]))
    if o.get("pauldron"):  # a round shoulder plate
        body += [rect(0.5, 0.5, 15, 15, o["hat_dark"], rx=7), rect(1.8, 1.8, 12.4, 11.5, o["hat_main"], rx=6),
                 path("M3 10 Q8 13 13 10", stroke=o["hat_dark"], stroke_width=1.3),
                 path("M4.5 5 Q6 3.5 8 3.5", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round", opacity=0.7)]
    return svg(w, h, body)


def part_forearm(o):
    w, h = RIG["forearm"][:2]
    body = [capsule(7, 7, 28, 5, o["skin_dark"]), capsule(7, 7, 28, 3.6, o["skin"])]
    if o["long_sleeves"]:
        body += [rect(1.5, 1, 11, 25, o["shirt_dark"], rx=5.5), rect(3, 2.5, 8, 22, o["shirt"], rx=4)]
        if o.get("mark") == "stripes":
            body += [rect(3, y, 8, 2.6, o["trim"]) for y in (5, 11, 17)]
        body.append(rect(2, 21, 10, 5, o["trim"], rx=2))
    body += [circle(7, 33, 6.5, o.get("hand_dark", o["skin_dark"])), circle(7, 33, 5, o.get("hand", o["skin"]))]
    if "hand" in o:  # a glove: the thumb and a fold line
        body.append(path("M4 31 Q7 29 10 31", stroke=o["hand_dark"], stroke_width=1.2, stroke_linecap="round"))
    return svg(w, h, body)


def part_thigh(o):
    w, h = RIG["thigh"][:2]
    body = [capsule(9, 9, 31, 8.5, o["legs_dark"]), capsule(9, 9, 31, 7, o["legs"]),
            path("M5 10 V28", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round", opacity=0.25)]
    if o["shorts"]:
        body = [capsule(9, 9, 31, 7, o["skin_dark"]), capsule(9, 9, 31, 5.6, o["skin"]),
                rect(0.5, 0.5, 17, 27, o["legs_dark"], rx=8), rect(2, 2, 14, 23.5, o["legs"], rx=7),
                rect(2, 21, 14, 3, o["legs_dark"], rx=1.5)]
    elif o.get("shin_style") == "greave":  # plates over the thigh
        body += [path("M2.5 14 Q9 17 15.5 14 M2.5 24 Q9 27 15.5 24", stroke=o["legs_dark"], stroke_width=1.4)]
    return svg(w, h, body)


def part_shin(o):
    w, h = RIG["shin"][:2]
    style = o.get("shin_style")
    if o["shorts"]:
        body = [capsule(8, 8, 32, 6, o["skin_dark"]), capsule(8, 8, 32, 4.6, o["skin"]),
                rect(2, 24, 12, 14, o["skin_dark"], rx=5), rect(3.2, 25, 9.6, 12, o["sock"], rx=4),
                rect(3.2, 27, 9.6, 2, o["shirt"])]
    elif style == "shaft":  # a tall boot from below the knee, its top folded over
        body = [capsule(8, 8, 32, 7.5, o["legs_dark"]), capsule(8, 8, 32, 6, o["legs"]),
                rect(0.5, 15, 15, 24, o["shoe_dark"], rx=3), rect(2, 16.5, 12, 21, o["shoe"], rx=2.5),
                rect(0, 13, 16, 6.5, o["shoe_dark"], rx=2.5), rect(1, 13.8, 14, 4.6, o["shoe"], rx=2),
                path("M4.5 22 V34", stroke="#ffffff", stroke_width=1.5, stroke_linecap="round", opacity=0.3)]
    elif style == "greave":  # a steel greave with a knee cop
        body = [capsule(8, 8, 32, 7.5, o["legs_dark"]), capsule(8, 8, 32, 6, o["legs"]),
                path("M4.5 14 V33", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round", opacity=0.45),
                path("M8 15 V34", stroke=o["legs_dark"], stroke_width=1.2, opacity=0.7),
                rect(1, 30, 14, 4, o["legs_dark"], rx=2),
                circle(8, 8, 6.5, o["hat_dark"]), circle(8, 8, 5, o["hat_main"]), circle(8, 8, 1.6, o["hat_dark"])]
    else:
        body = [capsule(8, 8, 32, 7.5, o["legs_dark"]), capsule(8, 8, 32, 6, o["legs"]),
                rect(1, 30, 14, 4, o["legs_dark"], rx=2)]
        if style == "wrap":  # cloth wound round the calf down into the boot
            body += [path("M2.5 15 L13.5 19 M2.5 21 L13.5 25 M2.5 27 L13.5 31", stroke=o["sole"], stroke_width=1.6,
                          stroke_linecap="round"),
                     rect(1, 30, 14, 4, o["shoe"], rx=2)]
        elif style == "band":  # an orange knee band and a chunky boot top
            body += [rect(1.5, 7, 13, 4.5, o["trim"], rx=1),
                     rect(0.5, 25, 15, 12, o["shoe_dark"], rx=3), rect(1.8, 26.2, 12.4, 9.6, o["shoe"], rx=2.5),
                     rect(0.5, 28.5, 15, 2, o["shoe_dark"])]
    return svg(w, h, body)


def part_foot(o):
    w, h = RIG["foot"][:2]
    body = [path("M3 5 Q3 1 9 1 Q15 1 16 5 Q26 5 28.5 10 Q29.5 14 26 15 H5 Q2 15 2 12 Z", o["shoe_dark"]),
            path("M4.5 5.5 Q4.5 2.5 9 2.5 Q14 2.5 15 6.5 Q24.5 6.5 27 10.5 L27 11 H4.5 Z", o["shoe"]),
            rect(3, 11, 26, 3.5, o["sole"], rx=1.75)]
    if not o.get("boot"):  # trainer laces
        body.append(path("M10 4.5 L12 8 M14 6 L16 9", stroke=o["shoe_dark"], stroke_width=1.4, stroke_linecap="round"))
    elif o.get("shin_style") == "greave":  # sabaton plates
        body.append(path("M14 6 Q15 8.5 14 11 M19 7 Q20.5 9 19.5 11 M23.5 8.5 Q24.5 10 24 11", stroke=o["shoe_dark"],
                         stroke_width=1.3, stroke_linecap="round"))
    else:  # a toe cap
        body.append(path("M19 7.2 Q22.5 8.5 22 11", stroke=o["shoe_dark"], stroke_width=1.4, stroke_linecap="round"))
    return svg(w, h, body)


# ---------------------------------------------------------------- level themes
#
# Desert dusk and snowy peaks repaint the meadow: their own sky and two hill layers, and the same
# ground, wall and deck shapes drawn from a palette of their own, at the meadow sprites' sizes (a
# theme swaps sprites in place, so sizes must match).

DESERT = {
    "sky_top": "#3a2a6b", "sky_mid": "#c0587a", "sky_low": "#ffb26b", "sun": "#ffe2a0", "sun_core": "#fff6dc",
    "grass": "#f0c27a", "grass_hi": "#ffe0a8", "grass_dark": "#c98f4a",
    "soil": "#c46f45", "soil_dark": "#9a4f33", "soil_hi": "#dc8c5c",
    "stone": "#d99a62", "stone_hi": "#f2bd86", "stone_dark": "#a8683f", "mortar": "#7d4a32",
    "cap": "#f0c890", "cap_hi": "#ffe6bf",
    "wood": "#c99a6a", "wood_hi": "#e4bd8e", "wood_dark": "#8f6545", "wood_line": "#5e3f2a",
}

SNOW = {
    "sky_top": "#6f9fd8", "sky_mid": "#b5d3f0", "sky_low": "#eef6ff",
    "grass": "#f4f9ff", "grass_hi": "#ffffff", "grass_dark": "#b9cde6",
    "soil": "#6d6a80", "soil_dark": "#4f4d62", "soil_hi": "#8a88a0",
    "stone": "#a9b9cc", "stone_hi": "#d6e2ee", "stone_dark": "#7d8ea3", "mortar": "#56637a",
    "cap": "#f4f9ff", "cap_hi": "#ffffff",
    "wood": "#b07a4e", "wood_hi": "#cf9a6c", "wood_dark": "#7c5134", "wood_line": "#4e3220",
}


def themed(palette, fn, *args):
    """fn drawn with some of the palette's colours replaced."""
    saved = dict(P)
    P.update(palette)
    try:
        return fn(*args)
    finally:
        P.clear()
        P.update(saved)


def desert_sky():
    w, h = 1920, 1080
    g = linear("s", [(0, P["sky_top"]), (0.5, P["sky_mid"]), (0.85, P["sky_low"]), (1, "#ffd49a")], 0, 0, 0, h)
    sun = radial("sun", [(0, P["sun_core"]), (0.45, P["sun"]), (1, P["sky_low"], 0)], 1380, 600, 260)
    body = [rect(0, 0, w, h, "url(#s)"), circle(1380, 600, 260, "url(#sun)"), circle(1380, 600, 110, P["sun"]),
            circle(1380, 600, 92, P["sun_core"])]
    for y, x0, x1 in ((560, 120, 620), (610, 260, 820), (380, 1500, 1880), (430, 1600, 1820)):  # thin dusk streaks
        body.append(rect(x0, y, x1 - x0, 10, "#f7a3a8", rx=5, opacity=0.55))
    return svg(w, h, body, [g, sun])


def desert_far():
    """Flat-topped mesas in the dusk haze."""
    w, h = 2048, 512
    body = []
    for layer, (base, fill, mesas) in enumerate([
            (330, "url(#b)", [(80, 380, 170), (700, 1040, 120), (1420, 1700, 200)]),
            (380, "url(#f)", [(300, 560, 250), (1100, 1300, 230), (1800, 2048, 270), (-248, 0, 270)])]):
        d = f"M0 {base}"
        for x0, x1, top in mesas:
            d += f" L{x0} {base} L{x0 + 30} {top + 20} L{x0 + 40} {top} L{x1 - 40} {top} L{x1 - 30} {top + 20} L{x1} {base}"
        d += f" L{w} {base} L{w} {h} L0 {h} Z"
        body.append(path(d, fill))
    defs = [linear("b", [(0, "#b86a8a"), (1, "#e3a08a")], 0, 150, 0, h),
            linear("f", [(0, "#9a4f6e"), (1, "#cf8070")], 0, 220, 0, h)]
    return svg(w, h, body, defs)


def cactus(x, y, s):
    c, hi = "#4f8a4a", "#6fae5e"
    return [capsule(x, y - 90 * s, y, 11 * s, c), capsule(x - 24 * s, y - 62 * s, y - 40 * s, 7 * s, c),
            rect(x - 24 * s, y - 42 * s, 24 * s, 10 * s, c, rx=5 * s), capsule(x + 22 * s, y - 74 * s, y - 50 * s, 7 * s, c),
            rect(x, y - 52 * s, 22 * s, 10 * s, c, rx=5 * s), rect(x - 4 * s, y - 96 * s, 4 * s, 90 * s, hi, rx=2 * s)]


def desert_near():
    """Dunes with cacti."""
    w, h = 2048, 512
    top = waves(w, 320, [(2, 50, 0.4), (3, 30, 2.0), (7, 8, 0.9)])
    curve = periodic_curve(top, w, 32)
    body = [path(curve + f" L{w} {h} L0 {h} Z", "url(#n)")]
    for x, s in [(200, 1.0), (640, 0.8), (1100, 1.15), (1500, 0.85), (1850, 1.0)]:
        body += cactus(x, top(x) + 8, s)
    body.append(path(curve, stroke="#ffcf8f", stroke_width=8, stroke_linejoin="round"))
    defs = [linear("n", [(0, "#e89a5a"), (1, "#b8603e")], 0, 240, 0, h)]
    return svg(w, h, body, defs)


def snow_sky():
    w, h = 1920, 1080
    g = linear("s", [(0, P["sky_top"]), (0.6, P["sky_mid"]), (1, P["sky_low"])], 0, 0, 0, h)
    return svg(w, h, [rect(0, 0, w, h, "url(#s)")], [g])


def snow_far():
    """Jagged peaks with snow caps."""
    w, h = 2048, 512
    body = []
    for base, fill, peaks in [(360, "url(#b)", [(0, 200), (260, 90), (560, 170), (820, 60), (1140, 180), (1420, 80),
                                                 (1720, 150), (2048, 200)]),
                              (400, "url(#f)", [(0, 300), (180, 190), (420, 280), (700, 160), (980, 290), (1260, 170),
                                                (1560, 260), (1860, 180), (2048, 300)])]:
        pts = [(x, y) for x, y in peaks]
        body.append(polygon([(0, h)] + pts + [(w, h)], fill))
        for (x0, y0), (x1, y1), (x2, y2) in zip(pts, pts[1:], pts[2:]):
            if y1 < y0 and y1 < y2:  # a peak: cap it
                k = 0.28
                a = (x1 + (x0 - x1) * k, y1 + (y0 - y1) * k)
                b = (x1 + (x2 - x1) * k, y1 + (y2 - y1) * k)
                body.append(polygon([(x1, y1), b, (b[0] - 14, b[1] - 6), ((a[0] + b[0]) / 2, a[1] + 4),
                                     (a[0] + 12, a[1] - 4), a], "#f7fbff"))
    defs = [linear("b", [(0, "#9db4d6"), (1, "#c7d8ec")], 0, 60, 0, h),
            linear("f", [(0, "#7f9cc4"), (1, "#aec4e0")], 0, 160, 0, h)]
    return svg(w, h, body, defs)


def pine(x, y, s):
    out = [rect(x - 5 * s, y - 20 * s, 10 * s, 22 * s, P["trunk"], rx=2 * s)]
    for k, (wd, top) in enumerate([(46, 20), (36, 48), (26, 74)]):
        yb = y - top * s
        out.append(polygon([(x - wd * s, yb), (x, yb - 44 * s), (x + wd * s, yb)], "#2f6f5e"))
        out.append(polygon([(x - wd * 0.55 * s, yb - 14 * s), (x, yb - 44 * s), (x + wd * 0.3 * s, yb - 20 * s)], "#f4f9ff"))
    return out


def snow_near():
    w, h = 2048, 512
    top = waves(w, 310, [(2, 60, 1.3), (5, 22, 0.3), (9, 7, 2.0)])
    curve = periodic_curve(top, w, 32)
    body = [path(curve + f" L{w} {h} L0 {h} Z", "url(#n)")]
    for x, s in [(150, 1.0), (210, 0.7), (640, 1.15), (1000, 0.8), (1070, 1.05), (1480, 0.9), (1800, 1.1),
                 (1870, 0.75)]:
        body += pine(x, top(x) + 6, s)
    body.append(path(curve, stroke="#ffffff", stroke_width=8, stroke_linejoin="round"))
    defs = [linear("n", [(0, "#e6f0fb"), (1, "#a9c0dc")], 0, 220, 0, h)]
    return svg(w, h, body, defs)


def snow_cap(width):
    """A soft layer of snow along the top of a deck, with icicles under its front edge."""
    out = [rect(2, 0, width - 4, 9, "#f4f9ff", rx=4), rect(6, 0, width - 12, 3, "#ffffff", rx=1.5)]
    for x in range(18, width - 10, 46):
        out.append(polygon([(x, 30), (x + 6, 30), (x + 3, 42)], "#d6ecff"))
    return out


def platform_snowy():
    deck = themed(SNOW, platform_wood)
    head, tail = deck.rsplit("</svg>", 1)
    return head + "\n".join(snow_cap(300)) + "\n</svg>" + tail


def shard():
    """A four-pointed white glint for bursts; the effect tints it."""
    w = h = 60
    body = [polygon(star(30, 30, 28, 8, points=4, turn=-90), "#ffffff"), circle(30, 30, 7, "#ffffff"),
            polygon(star(30, 30, 14, 4, points=4, turn=-45), "#fff6d8")]
    return svg(w, h, body)


def flash():
    """A plain white square the camera stretches over the screen for a hit flash."""
    return svg(16, 16, [rect(0, 0, 16, 16, "#ffffff")])


def themed_sprites():
    s = {}
    for name, pal in (("desert", DESERT), ("snow", SNOW)):
        s[f"tiles/{name}/ground_top.svg"] = themed(pal, ground_grass, 100)
        s[f"tiles/{name}/ground_top_4x1.svg"] = themed(pal, ground_grass, 400)
        s[f"tiles/{name}/ground_soil.svg"] = themed(pal, ground_soil)
        s[f"tiles/{name}/wall_stone.svg"] = themed(pal, wall_stone)
        s[f"tiles/{name}/wall_stone_top.svg"] = themed(pal, wall_stone_top)
    s["tiles/desert/platform_wood.svg"] = themed(DESERT, platform_wood)
    s["tiles/snow/platform_wood.svg"] = platform_snowy()
    s["background/desert/sky.svg"] = themed(DESERT, desert_sky)
    s["background/desert/hills_far.svg"] = desert_far()
    s["background/desert/hills_near.svg"] = desert_near()
    s["background/snow/sky.svg"] = themed(SNOW, snow_sky)
    s["background/snow/hills_far.svg"] = snow_far()
    s["background/snow/hills_near.svg"] = snow_near()
    s["effects/shard.svg"] = shard()
    s["effects/flash.svg"] = flash()
    return s


PARTS = [("head", part_head), ("torso", part_torso), ("upperarm", part_upperarm), ("forearm", part_forearm),
         ("thigh", part_thigh), ("shin", part_shin), ("foot", part_foot)]

# ---------------------------------------------------------------- output


def all_sprites():
    s = {
        "background/sky.svg": sky(),
        "background/hills_far.svg": hills_far(),
        "background/hills_near.svg": hills_near(),
        "tiles/ground_grass.svg": ground_grass(100),
        "tiles/ground_grass_4x1.svg": ground_grass(400),
        "tiles/ground_soil.svg": ground_soil(),
        "tiles/wall_stone.svg": wall_stone(),
        "tiles/wall_stone_top.svg": wall_stone_top(),
        "tiles/platform_wood.svg": platform_wood(),
        "tiles/monkeybar_bar.svg": monkeybar_bar(),
        "tiles/monkeybar_post.svg": monkeybar_post(),
        "tiles/spikes.svg": spikes(),
        "tiles/climb_wall.svg": climb_wall(),
        "tiles/bounce_pad.svg": bounce_pad(False),
        "tiles/bounce_pad_pressed.svg": bounce_pad(True),
        "tiles/tile_explosive.svg": tile_explosive(),
        "tiles/tile_sand_0.svg": tile_sand(0),
        "tiles/tile_sand_1.svg": tile_sand(1),
        "tiles/tile_slow.svg": tile_slow(),
        "tiles/arrow_launcher.svg": arrow_launcher(),
        "tiles/platform_moving.svg": platform_moving(),
        "tiles/platform_rock.svg": platform_rock(),
        "tiles/switch_off.svg": floor_switch(False),
        "tiles/switch_on.svg": floor_switch(True),
        "items/portal_end.svg": portal("end"),
        "items/portal_start.svg": portal("start"),
        "items/checkpoint_off.svg": checkpoint(False),
        "items/checkpoint_on.svg": checkpoint(True),
        "items/magnet.svg": magnet(),
        "items/sign.svg": sign(),
        "items/arrow.svg": arrow(),
        "items/mannequin_stand.svg": mannequin_stand(),
    }
    for i in range(3):
        s[f"background/cloud_{i}.svg"] = cloud(i)
        s[f"effects/dust_{i}.svg"] = dust(i)
        s[f"effects/sparkle_{i}.svg"] = sparkle(i)
        s[f"effects/explosion_{i}.svg"] = explosion(i)
    for i in range(4):
        s[f"items/coin_{i}.svg"] = coin(i)
    for k, outfit in enumerate(OUTFITS):
        for name, fn in PARTS:
            s[f"character/outfit{k}_{name}.svg"] = fn(outfit)
    s.update(themed_sprites())
    return s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "sprites"))
    args = ap.parse_args()
    total = 0
    for rel, text in sorted(all_sprites().items()):
        file = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w", encoding="utf-8") as f:
            f.write(text)
        total += len(text.encode())
    print(f"wrote {len(all_sprites())} sprites, {total} bytes")


if __name__ == "__main__":
    main()
