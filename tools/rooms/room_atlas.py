#!/usr/bin/env python3
"""The room atlas: every room of the dungeon on one picture, for designers (Python 3 standard library only).

    python3 tools/rooms/room_atlas.py OUT.png [--scale 5]

Rooms are grouped by kind (start, middle, end, nested, campaign) in the order of their descriptions. Each is drawn
one square per tile, with what the knight can reach shaded, and labelled with its name and how it is entered and
left ("IN CORRIDOR 8" is a corridor whose floor is at height 8, "OUT WELL 30" a well through the floor at column
30). A legend at the foot names the marks.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_rooms  # noqa: E402
from make_rooms import H, W  # noqa: E402

# A 5 x 7 pixel font: the capitals, the digits and a few signs, row by row from the top.
FONT = {
    "A": ".###.#...##...#######...##...##...#", "B": "####.#...##...#####.#...##...#####.",
    "C": ".###.#...##....#....#....#...#.###.", "D": "####.#...##...##...##...##...#####.",
    "E": "######....#....####.#....#....#####", "F": "######....#....####.#....#....#....",
    "G": ".###.#...##....#.####...##...#.####", "H": "#...##...##...#######...##...##...#",
    "I": ".###...#....#....#....#....#...###.", "J": "..###...#....#....#....#.#..#..##..",
    "K": "#...##..#.#.#..##...#.#..#..#.#...#", "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##...##...##...##...#", "N": "#...##...###..##.#.##..###...##...#",
    "O": ".###.#...##...##...##...##...#.###.", "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#", "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".#####....#.....###.....#....#####.", "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.", "V": "#...##...##...##...##...#.#.#...#..",
    "W": "#...##...##...##.#.##.#.##.#.#.#.#.", "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..", "Z": "#####....#...#...#...#...#....#####",
    "0": ".###.#...##..###.#.###..##...#.###.", "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####", "3": "#####...#...#.....#.....##...#.###.",
    "4": "...#...##..#.#.#..#.#####...#....#.", "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.", "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.", "9": ".###.#...##...#.####....#...#..##..",
    "(": "...#...#...#....#....#.....#.....#.", ")": ".#.....#.....#....#....#...#...#...", " ": "." * 35, "-": "..........." + "#####" + "...................",
    ":": ".......##..##.......##..##.........", ",": ".....................##...#...#....",
    "/": ".....#...#...#...#...#.............", ">": "#.....#.....#.....#...#...#...#....",
}

BACKGROUND = (16, 16, 22)
COLOURS = {
    "rock": (92, 92, 108), "open": (34, 34, 44), "reach": (46, 58, 70), "hidden": (120, 70, 70),
    "hazard": (200, 40, 40), "carrier": (60, 200, 220), "passage": (60, 230, 60), "brazier": (255, 140, 0),
    "door": (170, 100, 40), "exitdoor": (255, 230, 80), "switch": (220, 60, 220), "gate": (120, 120, 255),
    "point": (240, 120, 150), "enemy": (255, 60, 60), "object": (200, 200, 200), "text": (230, 230, 230),
    "heading": (255, 200, 120),
}
# What each object kind is marked as.
MARK = {"brazier": "brazier", "door": "door", "back": "door", "exitdoor": "exitdoor", "lever": "switch",
        "plate": "switch", "timer": "switch", "gate": "gate", "passage": "passage"}
LEGEND = [("reach", "WHERE THE KNIGHT GETS"), ("hidden", "HIDDEN AREA"), ("hazard", "TRAP THAT IS ON"),
          ("carrier", "PLATFORM, LIFT, CRUMBLING LEDGE"), ("passage", "PASSAGE"), ("brazier", "BRAZIER"),
          ("door", "SIDE OR BACK DOOR"), ("exitdoor", "EXIT DOOR"), ("switch", "LEVER, PLATE, TIMER"),
          ("gate", "GATE"), ("point", "GENERATOR POINT"), ("enemy", "PLACED ENEMY OR TRAP"),
          ("object", "OTHER OBJECT")]
KIND_TITLES = [("start", "START ROOMS"), ("middle", "MIDDLE ROOMS"), ("end", "END ROOMS"),
               ("nested", "NESTED LOCATIONS"), ("campaign", "CAMPAIGN ROOMS")]


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = bytearray(BACKGROUND * (width * height))

    def rect(self, x, y, w, h, c):
        x0, y0, x1, y1 = max(0, x), max(0, y), min(self.width, x + w), min(self.height, y + h)
        if x1 <= x0:
            return
        row = bytes(c) * (x1 - x0)
        for yy in range(y0, y1):
            i = (yy * self.width + x0) * 3
            self.px[i:i + len(row)] = row

    def text(self, x, y, s, c, size=2):
        for ch in s.upper():
            glyph = FONT.get(ch, FONT[" "])
            for r in range(7):
                for k in range(5):
                    if glyph[r * 5 + k] == "#":
                        self.rect(x + k * size, y + r * size, size, size, c)
            x += 6 * size
        return x


def passage_text(p):
    if not p:
        return "-"
    return ("CORRIDOR %d" if p[0] == "H" else "WELL %d") % p[1]


def room_label(r):
    if r.kind == "start" or r.kind == "campaign":
        return "OUT " + passage_text(r.exit)
    if r.kind == "nested":
        return "BEHIND A SIDE DOOR"
    if r.kind == "end":
        return "IN " + passage_text(r.enter) + ", EXIT DOOR"
    return "IN " + passage_text(r.enter) + ", OUT " + passage_text(r.exit)


def draw_room(cv, r, ox, oy, scale):
    """The room with its top-left corner at (ox, oy)."""
    reach = set()
    start = r.start_cell()
    if start:
        seen, touched = r.reach(start, [], r.hazards)
        reach = seen | touched
    hidden = {(x, y) for (x0, y0, x1, y1) in r.hidden for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}
    hazard = {c for (_, cells) in r.hazards for c in cells}
    carrier = {c for (_, states, _) in r.carriers for cells in states for c in cells}
    for x in range(W):
        for y in range(H):
            if (x, y) in hazard:
                c = COLOURS["hazard"]
            elif r.solid[x][y]:
                c = COLOURS["rock"]
            elif (x, y) in hidden:
                c = COLOURS["hidden"]
            elif (x, y) in carrier:
                c = COLOURS["carrier"]
            elif (x, y) in reach:
                c = COLOURS["reach"]
            else:
                c = COLOURS["open"]
            cv.rect(ox + x * scale, oy + (H - 1 - y) * scale, scale, scale, c)
    for o in r.objects:
        kind = o["kind"]
        if kind in ("arrival", "waypoint", "torch", "hint"):
            continue
        if kind in MARK:
            c = COLOURS[MARK[kind]]
        elif kind in make_rooms.POINT_KINDS:
            c = COLOURS["point"]
        elif kind.startswith("trap:") or kind in ("archer", "spellbinder", "worm", "bat", "ghost", "voidstone"):
            c = COLOURS["enemy"]
        elif kind in ("platform", "lift", "crumble"):
            continue
        else:
            c = COLOURS["object"]
        x, y = int(o["x"]), int(o["y"])
        tall = 2 if kind in ("door", "back", "exitdoor", "brazier", "gate") else 1
        cv.rect(ox + x * scale + 1, oy + (H - y - tall) * scale + 1, scale - 2 + (scale if tall == 2 else 0) // 2,
                tall * scale - 2, c)


def render(rooms, path, scale=5, columns=10):
    pad, label = 12, 40
    cell_w, cell_h = W * scale + pad, H * scale + label + pad
    groups = [(title, [r for r in rooms if r.kind == kind]) for kind, title in KIND_TITLES]
    groups = [(t, g) for (t, g) in groups if g]
    heading = 36
    height = pad
    for _, g in groups:
        height += heading + ((len(g) + columns - 1) // columns) * cell_h
    legend_rows = (len(LEGEND) + 2) // 3
    height += 60 + legend_rows * 30
    width = pad + columns * cell_w
    cv = Canvas(width, height)
    y = pad
    for title, g in groups:
        cv.text(pad, y + 8, "%s (%d)" % (title, len(g)), COLOURS["heading"], 3)
        y += heading
        for i, r in enumerate(g):
            ox, oy = pad + (i % columns) * cell_w, y + (i // columns) * cell_h
            cv.text(ox, oy, r.name, COLOURS["text"], 2)
            cv.text(ox, oy + 18, room_label(r), COLOURS["text"], 1)
            draw_room(cv, r, ox, oy + label - 12, scale)
        y += ((len(g) + columns - 1) // columns) * cell_h
    y += 20
    cv.text(pad, y, "LEGEND", COLOURS["heading"], 3)
    y += 30
    for i, (key, what) in enumerate(LEGEND):
        x = pad + (i % 3) * (width // 3)
        yy = y + (i // 3) * 30
        cv.rect(x, yy, 18, 18, COLOURS[key])
        cv.text(x + 28, yy + 2, what, COLOURS["text"], 2)
    pixels = list(cv.px)
    make_rooms.write_png(path, width, height, pixels)


def main(argv):
    if not argv or argv[0].startswith("-"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    scale = int(argv[argv.index("--scale") + 1]) if "--scale" in argv else 5
    rooms, errors = make_rooms.build_all()
    for e in errors:
        print("error: " + e, file=sys.stderr)
    render(rooms, argv[0], scale)
    print("wrote %s (%d rooms)" % (argv[0], len(rooms)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
