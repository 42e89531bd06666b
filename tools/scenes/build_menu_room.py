#!/usr/bin/env python3
"""Writes assets/templates/menu/MenuRoom.json: the dungeon hall behind the main menu.

The hall is described below in a few lines (rows of masonry, windows, chains, props, lights) and turned into
tile maps of the dungeon tile set (assets/art/tiles/dungeon.json gives the ids). Run it after changing the
description; `--check` fails when the committed file is out of date.
"""
import json
import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets/templates/menu/MenuRoom.json"
TILES = json.loads((ROOT / "assets/art/tiles/dungeon.json").read_text())["tiles"]

# The hall: cells x in [-24, 24), y in [-3, 16). The camera looks at (0, 7) and shows 15 units of height.
X0, Y0, W, H = -24, -3, 48, 19
FLOOR_TOP = 0      # the walkable row
CEILING = 14       # first row of the ceiling
WINDOWS = [-17, -11, 11, 17]   # barred windows, bottom cell at y = 8
CHAINS = [(-5, 4), (5, 3), (-14, 2), (14, 3)]  # x, length in cells
WEBS = [(-14, CEILING - 1, "left"), (13, CEILING - 1, "right")]
BONES = [(-9, 1, 0), (10, 1, 1), (-2, 1, 1)]
MOSS = [-20, -8, -7, 7, 8, 19]


def cell(x, y):
    return (y - Y0) * W + (x - X0)


def tile(role, i=0):
    return TILES[role][i] + 1  # a tile map cell holds the tile-set index + 1; 0 is empty


def build_maps(rng):
    back = [0] * (W * H)
    walls = [0] * (W * H)
    decor = [0] * (W * H)
    for y in range(Y0, Y0 + H):
        for x in range(X0, X0 + W):
            if y <= FLOOR_TOP:
                walls[cell(x, y)] = tile("floor", rng.randrange(4)) if y == FLOOR_TOP else tile("brick", rng.randrange(4))
            elif y >= CEILING:
                # The ceiling's lowest row is open below; the rest is solid brick.
                walls[cell(x, y)] = TILES["solid"][4] + 1 if y == CEILING else tile("brick", rng.randrange(4))
            else:
                r = rng.random()
                if y == FLOOR_TOP + 1 and r < 0.25:
                    back[cell(x, y)] = tile("back", 5)       # mossy foot of the wall
                elif r < 0.06:
                    back[cell(x, y)] = tile("back", 4)       # cracked
                else:
                    back[cell(x, y)] = tile("back", rng.randrange(4))
    for x in WINDOWS:
        back[cell(x, 9)] = tile("backWindow", 0)
        back[cell(x, 8)] = tile("backWindow", 1)
    for x, length in CHAINS:
        for k in range(length):
            decor[cell(x, CEILING - 1 - k)] = tile("chain", 1 if k == length - 1 else 0)
    for x in MOSS:
        decor[cell(x, CEILING - 1)] = tile("moss", rng.randrange(2))
    for x, y, side in WEBS:
        decor[cell(x, y)] = tile("web", 0 if side == "left" else 1)
    for x, y, k in BONES:
        decor[cell(x, y)] = tile("bones", k)
    return back, walls, decor


def tilemap(name, tiles, layer, order):
    return {
        "name": name,
        "components": [
            {"type": "Tilemap", "width": W, "height": H, "cellSize": 1, "origin": [X0, Y0],
             "tiles": tiles, "tileset": "tiles/dungeon"},
            {"type": "TilemapRenderer", "sortingLayerName": layer, "sortingOrder": order},
        ],
    }


def prop(name, x, y, controller, state, layer="Decor", flip=False):
    return {
        "name": name,
        "position": [x, y, 0],
        "components": [
            {"type": "SpriteRenderer", "sortingLayerName": layer, "flipX": flip},
            {"type": "Animator", "controller": controller, "defaultState": state},
        ],
    }


def fire_light(name, x, y, radius, intensity):
    return {
        "name": name,
        "position": [x, y, 0],
        "components": [{"type": "Light2D", "lightType": "Point", "color": "#FFB066", "intensity": intensity,
                        "outerRadius": radius, "glow": 0.35, "flicker": 0.12, "flickerSpeed": 7}],
    }


def build():
    rng = random.Random(7)
    back, walls, decor = build_maps(rng)
    children = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 7, -10],
         "components": [{"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#0B0A10"}]},
        tilemap("Back", back, "Background", 0),
        tilemap("Walls", walls, "Tiles", 0),
        tilemap("Decor", decor, "Decor", 0),
        {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global", "color": "#5A5E80",
                                            "intensity": 0.75}]},
    ]
    for i, x in enumerate((-6.5, 6.5)):
        children.append(prop(f"Brazier{i}", x, FLOOR_TOP + 1, "brazier", "Lit"))
        children.append(fire_light(f"BrazierLight{i}", x, FLOOR_TOP + 2.4, 6.5, 1.1))
    for i, x in enumerate((-11, 11)):
        children.append(prop(f"Torch{i}", x, 6.5, "torch", "Lit"))
        children.append(fire_light(f"TorchLight{i}", x, 7.6, 4.5, 0.9))

    return {"name": "MenuRoom", "children": children}


def dump(doc):
    # One tile row per line keeps the maps readable and their diffs small.
    maps = []
    for child in doc["children"]:
        for comp in child["components"]:
            if comp["type"] == "Tilemap":
                maps.append(comp["tiles"])
                comp["tiles"] = f"@TILES{len(maps) - 1}@"
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
    for i, tiles in enumerate(maps):
        rows = [", ".join(f"{t:2d}" for t in tiles[r * W:(r + 1) * W]) for r in range(H)]
        text = text.replace(f'"@TILES{i}@"', "[\n    " + ",\n    ".join(rows) + "\n   ]")
    return text + "\n"


def main():
    text = dump(build())
    if "--check" in sys.argv:
        if not OUT.exists() or OUT.read_text() != text:
            print(f"{OUT.relative_to(ROOT)} is out of date: run {Path(__file__).relative_to(ROOT)}")
            return 1
        return 0
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
