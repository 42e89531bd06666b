#!/usr/bin/env python3
"""Writes the dungeon's rooms as Tiled maps (Python 3 standard library only).

    python3 tools/rooms/make_rooms.py            write assets/rooms/*.tmx
    python3 tools/rooms/make_rooms.py --check    exit 1 when a committed room differs from its description
                                                 or a description breaks the reachability rules below
    python3 tools/rooms/make_rooms.py --tiled TILED  also have the Tiled editor (its command-line export) read every
                                                 committed room, which proves the files are valid Tiled maps
    python3 tools/rooms/make_rooms.py --ascii Start01,Start02
                                                 the rooms as text, with where the knight can stand
    python3 tools/rooms/make_rooms.py --preview out.png [--scale 5]
                                                 the room atlas (room_atlas.py): every room on one picture
                                                 with its name, its passages and its objects marked

A room is 40 x 40 tiles, one tile one world unit. Its description (ROOMS, at the bottom) is compact:

    stairs   "x,y,n,w,s" n steps of width w, two tiles thick, the k-th at column x + k*s with its top at y + 2k
    ground   one digit (or letter: a = 10 ...) per pair of columns from column 2 to 37: the floor's top
             row there (the knight stands at that height). The outer walls are two tiles thick.
    ledges   "x,y,w" solid one-tile ledges whose top is at height y, covering columns x .. x+w-1
    blocks   "x0,y0,x1,y1" solid rectangles, inclusive ("~x0,y0,x1,y1" clears one)
    enter    ("H", y): a corridor in the left wall whose floor is at height y (3 tiles tall);
             ("V", x): a well in the ceiling over columns x, x+1, with a 4-wide ledge at height 35 under it
    exit     ("H", y): a corridor in the right wall; ("V", x): a well through the floor at columns x, x+1
    objects  "kind@x,y" with the object standing on height y in column x (see KINDS)
    hidden   "x0,y0,x1,y1" an alcove cut into solid rock and covered by a hidden-area overlay
    gates    for the campaign rooms: "lever@x,y>gate@x,y" opens that gate when the lever is thrown,
             "plate@x,y>gate@x,y" when the plate is stepped on
    platforms "x0,y0>x1,y1" a platform three tiles wide centred on column x0 with its top at height y0, moving
             to column x1, height y1 and back
    lifts    "x,y" a cargo elevator three tiles wide centred on column x, its floor at height y at the top stop; it
             sinks to the floor below with the knight and climbs back without him
    crumbles "x,y" a crumbling ledge three tiles wide centred on column x, its top at height y; it gives way two
             seconds after it is stepped on and comes back
    traps    "kind@x,y[:flag...]" traps placed by hand (see TRAPS), named Kind1, Kind2 ... in order. Flags:
             "off" starts it switched off, "right" turns a cannon to the right, "up"/"down"/"left"/"right" aim
             a shooter
    wires    "source>Name[,Name...]:op" what switches the traps: the source is "lever@x,y", "plate@x,y" or
             "timer@x,y/seconds" (a repeater firing every so many seconds); op is "switch" (OnSwitch), "on",
             "off" (OnToggle false / true), "fire" (OnToggle true, for the traps that strike when signalled),
             or a trap's own operation by name ("RotateSide")
    boss     for a boss room (a nested location): dict(tag=, template=, gates="x,y ...", awake=(x, y),
             knight=(x, y), points=[(x, y), ...], gold=350). The gates stand in the arena's doorways; the boss
             is spawned at `awake`, the knight put at `knight`, and the boss moves between `points`
    bossdoors for a main room: "Tag@x,y ..." boss doors that lead to the boss room of that tag (BOSSES)
    hints    for the campaign rooms: "ID@x,y" shows the tutorial card "Tutorial.ID" when the knight first
             walks past column x (a trigger six tiles tall standing on height y)

Coordinates are tiles from the room's bottom-left corner, y up. The map and its objects are written in Tiled's
own layout (rows from the top, pixels), which the game's loader turns back into room units.

Reachability (what the knight of the game can do with the plain jump only; no double jump, torch or platform,
since those are spells bought later). Speed 3 gives 4.5 units/s on foot; a jump starts at 9.6 units/s up with
gravity 2 x 9.81, so it rises 2.35 units and lasts 0.98 s back to its own height. The checks below assume only
3 units/s, so they hold with margin:
  - the knight is 1 tile wide and 2 tiles tall: a cell is standable when it and the cell above are empty and
    the cell below is solid;
  - walking moves one column; walking off an edge falls straight down;
  - a jump needs the takeoff column empty for 4 tiles (body and apex); it lands up to 2 tiles higher at most
    2 columns away (a 1-tile gap), or up to 1 tile higher / any lower at most 3 columns away (a 2-tile gap);
    every column in between must be empty from the higher of the two heights up to takeoff + 3 (a trap's
    hazard one tile high at the takeoff height is cleared, as the arc is above it there);
  - the cells the knight can touch are those of his body at every standable cell, the two above when he can
    jump there, and every cell he falls through;
  - beside a cell he stands on there is no opening lower than his real body (1.1 units: a one-tile slot under a
    ledge or step), which he would run into head first and stick in; stairs are two tiles thick for that.
A trap with a steady hazard (spikes, fire, a saw's track, a beam; the TRAPS table gives its cells) is rock to
the walk while it is on; one that starts off and that nothing switches on is open floor, and one that a lever or
plate switches off opens once the knight reaches that source. Traps that strike in bursts block nothing.
Each room must let the knight reach: from where he arrives (the first brazier + 1 in a start room, the entrance
in middle and end rooms, the back door in a nested location) the exit passage or exit door, every side door,
lever and brazier; and, for a corridor entrance, the way back from the exit to it. No place he can get to is a
dead end: from each, the exit (or a nested location's back door) can still be reached, so a pit he cannot climb
out of never locks the run. A campaign room must need its gates: its exit must not be reachable while they are
shut.
"""

import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ROOMS_DIR = os.path.join(ROOT, "assets", "rooms")
W = H = 40
TILE = 16
BACK_WALL_TINT = "#a2a2b6"  # the TileBack layer's tint: the wall behind the rooms' floors
# The knight's body: the template's box with its edge radius, feet to helmet (tests/content/RoomWalkTest.cpp
# measures it from the template).
KNIGHT_HEIGHT = 1.1

# Tile ids of assets/rooms/dungeon.tsx (see assets/art/README.md): gid = id + 1.
BRICK = [16, 17, 18, 19]
FLOOR = [20, 21, 22, 23]
BACK = [24, 25, 26, 27, 24, 25, 26, 27, 28]
BACK_MOSSY = 29
WINDOW_TOP, WINDOW_BOTTOM = 30, 31
CHAIN, CHAIN_END = 40, 41
MOSS = [42, 43]
CRACK = [44, 45]
WEB_LEFT, WEB_RIGHT = 46, 47
BONES = [48, 49]

# Object kinds of the descriptions: template, and how the object stands.
KINDS = {
    "brazier": "world/Brazier",
    "door": "level/SideDoor",
    "back": "level/BackDoor",
    "exitdoor": "level/ExitDoor",
    "lever": "world/Lever",
    "plate": "world/PressurePlate",
    "gate": "world/Gate",
    "chest": "level/points/Chest",
    "trap": "level/points/GroundTrap",
    "toptrap": "level/points/TopTrap",
    "potion": "level/points/HeartPotion",
    "merchant": "level/points/Merchant",
    "well": "level/points/HeartWell",
    "statue": "level/points/SpellStatue",
    "stone": "level/points/StoneOfLife",
    "enemy": "level/points/GroundEnemy",
    "flyer": "level/points/FlyingEnemy",
    "torch": "world/Torch",
    # Enemies a room keeps whatever the generator adds: the level's difficulty still culls them.
    "archer": "enemies/Archer",
    "spellbinder": "enemies/Spellbinder",
    "worm": "enemies/Worm",
    "bat": "enemies/Bat",
    "ghost": "enemies/Ghost",
    "voidstone": "enemies/VoidStone",
    # World objects a room keeps: breakables, orb stands, spawners and the like.
    "urn": "world/ClayUrn",
    "box": "world/FragileBox",
    "orbstand": "world/OrbStand",
    "spawner": "world/EnemySpawner",
    "treasure": "world/TreasureSpawner",
    "seeker": "world/Seeker",
    "king": "world/KingStoryteller",
    # Boss rooms: the door in a level that leads to one, and the gates that shut its arena during the fight.
    "bossdoor": "level/BossDoor",
    "bossgate": "bosses/BossGate",
}
# Traps of the "traps" key: template, how it stands ("floor": on a floor with room above; "air": in open air;
# "ceiling": hanging under the rock above) and the cells its steady hazard covers while it is on, from its own
# cell. Traps that strike in bursts (rays, blades, shooters, fuses, snares) cover none: the knight passes
# between their strikes.
TRAPS = {
    "spikes": ("traps/Spikes", "floor", [(0, 0)]),
    "grown": ("traps/GrownSpike", "floor", [(0, 0), (0, 1)]),
    "hidden": ("traps/HiddenSpikes", "floor", [(0, 0)]),
    "jaw": ("traps/JawSpikes", "floor", [(0, 0)]),
    "firepit": ("traps/Firepit", "floor", [(0, 0), (0, 1)]),
    "saw": ("traps/DirectedSaw", "floor", [(d, 0) for d in range(-2, 3)]),
    "sawwide": ("traps/DirectedSawWide", "floor", [(d, 0) for d in range(-4, 5)]),
    "beam": ("traps/HorizontalRay", "floor", [(d, 0) for d in range(-1, 2)]),
    "beamwide": ("traps/HorizontalRayWide", "floor", [(d, 0) for d in range(-3, 4)]),
    "snare": ("traps/HunterTrap", "floor", []),
    "web": ("traps/SpiderWeb", "floor", []),
    "ray": ("traps/DeathRay", "floor", []),
    "mine": ("traps/ExplosionTrap", "floor", []),
    "bubble": ("traps/WaterTrap", "floor", []),
    "totem": ("traps/FireTotem", "floor", []),
    "cannon": ("traps/Cannon", "floor", []),
    "shooter": ("traps/Shooter", "air", []),
    "axe": ("traps/GiantAxe", "air", []),
    "mace": ("traps/GiantMace", "air", []),
    "guillotine": ("traps/Guillotine", "ceiling", []),
}
WIRE_OPS = {"switch": ("OnSwitch", None), "on": ("OnToggle", False), "off": ("OnToggle", True),
            "fire": ("OnToggle", True)}

# Kinds that hang in open air rather than stand on a floor.
AIR_KINDS = {"flyer", "bat", "ghost", "voidstone"}
POINT_KINDS = {"chest", "trap", "toptrap", "potion", "merchant", "well", "statue", "stone", "enemy", "flyer"}
# How many recent rooms of a slot the level generator remembers and avoids (LevelGenerator::LENGTH_OF_LEVEL_PATH).
LEVEL_PATH = 16
# Kinds the knight must be able to reach (he uses them standing beside them).
REACH_KINDS = {"brazier", "door", "back", "exitdoor", "lever", "plate", "bossdoor", "bossgate"}


def hash32(*values):
    h = 0x9E3779B9
    for v in values:
        if isinstance(v, str):
            v = zlib.crc32(v.encode("utf-8"))
        h ^= int(v) & 0xFFFFFFFF
        h = (h * 0x85EBCA6B) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 0xC2B2AE35) & 0xFFFFFFFF
        h ^= h >> 16
    return h


def pick(seq, *key):
    return seq[hash32(*key) % len(seq)]


class Room:
    """A room built from its description; solid[x][y] with y up."""

    def __init__(self, d):
        self.d = d
        # What the last walks found: the moves out of each place he stood, and the cells each lets him touch.
        self.graph = ({}, {})
        self.name = d["name"]
        self.kind = d["kind"]
        self.solid = [[True] * H for _ in range(W)]
        self.objects = []  # dicts: kind, template, x, y (world-cell floats), props, name
        self.hidden = []
        self.locks = []  # (source lever or plate, gate)
        # Carriers the knight rides: (object, [cells of the platform in each state], one way downwards)
        self.carriers = []
        self.wires = []  # (source lever, plate or timer, [(trap, operation, argument)])
        self.hazards = []  # (the source that switches it off or None, the cells it covers)
        self.errors = []
        self.build()

    # ---- geometry

    def fill(self, x0, y0, x1, y1, value):
        for x in range(max(0, x0), min(W - 1, x1) + 1):
            for y in range(max(0, y0), min(H - 1, y1) + 1):
                self.solid[x][y] = value

    def is_solid(self, x, y):
        if x < 0 or x >= W or y < 0 or y >= H:
            return True
        return self.solid[x][y]

    def standable(self, x, y, solid=None):
        s = solid or self.is_solid
        return not s(x, y) and not s(x, y + 1) and s(x, y - 1)

    def fail(self, text):
        self.errors.append(self.name + ": " + text)

    def build(self):
        d = self.d
        # Interior open, walls two thick, the ground from its digits.
        self.fill(2, 2, W - 3, H - 3, False)
        ground = d.get("ground", "2" * 18).replace(" ", "")
        if len(ground) != 18:
            self.fail("ground needs 18 digits, has %d" % len(ground))
            ground = (ground + "2" * 18)[:18]
        for i, c in enumerate(ground):
            top = int(c, 36)
            self.fill(2 + 2 * i, 2, 3 + 2 * i, top - 1, True)
        for item in d.get("blocks", "").split():
            clear = item.startswith("~")
            x0, y0, x1, y1 = (int(v) for v in item.lstrip("~").split(","))
            self.fill(x0, y0, x1, y1, not clear)
        for item in d.get("ledges", "").split():
            x, y, w = (int(v) for v in item.split(","))
            self.fill(x, y - 1, x + w - 1, y - 1, True)
        for item in d.get("stairs", "").split():
            x, y, n, w, s = (int(v) for v in item.split(","))
            for k in range(n):
                self.fill(x + k * s, y - 2 + 2 * k, x + k * s + w - 1, y - 1 + 2 * k, True)
        for item in d.get("hidden", "").split():
            x0, y0, x1, y1 = (int(v) for v in item.split(","))
            if not all(self.solid[x][y] for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)):
                self.fail("hidden area %s must be cut into solid rock" % item)
            self.fill(x0, y0, x1, y1, False)
            self.hidden.append((x0, y0, x1, y1))

        # Passages.
        self.enter = d.get("enter")
        self.exit = d.get("exit")
        if self.enter:
            kind, v = self.enter
            if kind == "H":
                self.fill(0, v, 1, v + 2, False)
                self.add("level/CorridorPassage", "Enter", 0.5, v + 1.5, kind="passage",
                         touch=[(0, y) for y in range(v, v + 3)])
                self.add("level/ArrivalPoint", "EnterArrival", 4.5, v, kind="arrival")
            else:
                self.fill(v, H - 4, v + 1, H - 1, False)
                self.fill(v - 1, 34, v + 2, 34, True)
                self.add("level/WellPassage", "Enter", v + 1, H - 1, kind="passage",
                         touch=[(x, y) for x in (v, v + 1) for y in (H - 2, H - 1)])
                self.add("level/ArrivalPoint", "EnterArrival", v + 1, 35, kind="arrival")
        if self.exit:
            kind, v = self.exit
            if kind == "H":
                self.fill(W - 2, v, W - 1, v + 2, False)
                self.add("level/CorridorPassage", "Exit", W - 0.5, v + 1.5, kind="passage",
                         touch=[(W - 1, y) for y in range(v, v + 3)])
                self.add("level/ArrivalPoint", "ExitArrival", W - 4.5, v, kind="arrival")
            else:
                top = 0
                while top < H and self.is_solid(v, top):
                    top += 1
                self.fill(v, 0, v + 1, top - 1, False)
                self.add("level/WellPassage", "Exit", v + 1, 1, kind="passage",
                         touch=[(x, y) for x in (v, v + 1) for y in (0, 1)])
                ax = None
                for cx in (v + 3, v - 2, v + 4, v - 3):
                    for cy in range(2, H - 2):
                        if self.standable(cx, cy):
                            ax, ay = cx, cy
                            break
                    if ax is not None:
                        break
                if ax is None:
                    self.fail("no floor beside the exit well")
                self.add("level/ArrivalPoint", "ExitArrival", ax + 0.5, ay, kind="arrival")

        counts = {}
        for item in d.get("objects", "").split():
            kind, at = item.split("@")
            x, y = (int(v) for v in at.split(","))
            if kind not in KINDS:
                self.fail("unknown object kind " + kind)
            counts[kind] = counts.get(kind, 0) + 1
            name = kind.capitalize() + (str(counts[kind]) if counts[kind] > 1 or kind in POINT_KINDS else "")
            self.place(kind, name, x, y)
        for item in d.get("gates", "").split():
            src, dst = item.split(">")
            skind, sat = src.split("@")
            gkind, gat = dst.split("@")
            sx, sy = (int(v) for v in sat.split(","))
            gx, gy = (int(v) for v in gat.split(","))
            n = len(self.locks) + 1
            source = self.place(skind, "%s%d" % (skind.capitalize(), n), sx, sy)
            gate = self.place("gate", "Gate%d" % n, gx, gy)
            self.locks.append((source, gate))
        for item in d.get("hints", "").split():
            hid, at = item.split("@")
            hx, hy = (int(v) for v in at.split(","))
            self.add("world/TutorialHint", "Hint" + hid, hx + 0.5, hy, kind="hint", props={"tutorialID": hid})
        if d.get("boss"):
            self.build_boss(d["boss"])
        for item in d.get("bossdoors", "").split():
            tag, at = item.split("@")
            x, y = (int(v) for v in at.split(","))
            if tag not in BOSSES:
                self.fail("no boss room for the tag " + tag)
                continue
            o = self.place("bossdoor", "BossDoor" + tag, x, y)
            o["props"]["bossTag"] = tag
        for i, item in enumerate(d.get("platforms", "").split()):
            a, b = item.split(">")
            x0, y0 = (int(v) for v in a.split(","))
            x1, y1 = (int(v) for v in b.split(","))
            n = i + 1
            w0 = self.add("world/Waypoint", "Platform%dFrom" % n, x0 + 0.5, y0, kind="waypoint")
            w1 = self.add("world/Waypoint", "Platform%dTo" % n, x1 + 0.5, y1, kind="waypoint")
            o = self.add("world/MovingPlatform", "Platform%d" % n, x0 + 0.5, y0, kind="platform",
                         props={"points": [w0["name"], w1["name"]]})
            steps = max(abs(x1 - x0), abs(y1 - y0), 1)
            cells = [self.carrier_cells(int(round(x0 + (x1 - x0) * k / steps)), int(round(y0 + (y1 - y0) * k / steps)))
                     for k in range(steps + 1)]
            self.check_carrier(o, cells)
            self.carriers.append((o, cells, False))
        for i, item in enumerate(d.get("lifts", "").split()):
            x, y = (int(v) for v in item.split(","))
            o = self.add("world/CargoElevator", "Lift%d" % (i + 1), x + 0.5, y + 2.5, kind="lift")
            bottom = y - 1
            while bottom > 0 and not self.is_solid(x, bottom - 1):
                bottom -= 1
            if not all(self.is_solid(xx, bottom - 1) for xx in range(x - 1, x + 2)):
                self.fail("lift %s: the floor under its shaft must be flat and three wide" % o["name"])
            cells = [self.carrier_cells(x, yy) for yy in range(y, bottom, -1)]
            self.check_carrier(o, cells)
            cells.append({(xx, bottom - 1) for xx in range(x - 1, x + 2)})  # resting on the floor
            self.carriers.append((o, cells, True))
        for i, item in enumerate(d.get("crumbles", "").split()):
            x, y = (int(v) for v in item.split(","))
            o = self.add("world/CrumblingLedge", "Crumble%d" % (i + 1), x + 0.5, y, kind="crumble")
            cells = [self.carrier_cells(x, y)]
            self.check_carrier(o, cells)
            self.carriers.append((o, cells, False))
        traps = {}
        counts = {}
        for item in d.get("traps", "").split():
            kind_at, *flags = item.split(":")
            kind, at = kind_at.split("@")
            x, y = (int(v) for v in at.split(","))
            if kind not in TRAPS:
                self.fail("unknown trap kind " + kind)
                continue
            template, stand, cells = TRAPS[kind]
            counts[kind] = counts.get(kind, 0) + 1
            name = "%s%d" % (kind.capitalize(), counts[kind])
            props = {}
            if "off" in flags:
                props["isShutdown"] = ("bool", "true")
            if kind == "cannon" and "right" in flags:
                props["SpriteRenderer.flipX"] = ("bool", "true")
            if kind == "shooter":
                for f in flags:
                    if f in ("up", "down", "left", "right"):
                        props["bulletDirection"] = ("string", f.capitalize())
            if stand == "floor" and not self.standable(x, y):
                self.fail("%s at %d,%d does not stand on a floor with two open tiles above" % (name, x, y))
            elif stand == "air" and self.is_solid(x, y):
                self.fail("%s at %d,%d is inside rock" % (name, x, y))
            elif stand == "ceiling" and (self.is_solid(x, y - 1) or not self.is_solid(x, y)):
                self.fail("%s at %d,%d must hang from the underside of rock" % (name, x, y))
            o = self.add(template, name, x + 0.5, y, kind="trap:" + kind)
            o["tiled"] = props
            o["cells"] = [(x + dx, y + dy) for (dx, dy) in cells]
            o["off"] = "off" in flags
            traps[name] = o
        for item in d.get("wires", "").split():
            src, rest = item.split(">")
            targets, op = rest.split(":")
            skind, sat = src.split("@")
            n = len(self.wires) + 1
            if skind == "timer":
                where, period = sat.split("/")
                sx, sy = (int(v) for v in where.split(","))
                source = self.add("traps/TrapTimer", "Timer%d" % n, sx + 0.5, sy, kind="timer")
                source["tiled"] = {"repeatTimeOut": ("float", period)}
            else:
                sx, sy = (int(v) for v in sat.split(","))
                source = self.place(skind, "%s%d" % (skind.capitalize(), n + len(self.locks)), sx, sy)
            calls = []
            for t in targets.split(","):
                if t not in traps:
                    self.fail("wire %s names no trap %s" % (item, t))
                    continue
                operation, arg = WIRE_OPS.get(op, (op, None))
                calls.append((traps[t], operation, arg))
            self.wires.append((source, calls))
        # What blocks the walk: a steady hazard that is on or that anything can switch on. One that is on and
        # whose only wire is a lever or plate switching it off opens once that source is reached.
        for o in traps.values():
            if not o["cells"]:
                continue
            switches = [(w[0], op, arg) for w in self.wires for (t, op, arg) in w[1] if t is o]
            if o["off"] and not any(op == "OnSwitch" or arg is False for (_, op, arg) in switches):
                continue
            opener = None
            if not o["off"] and len(switches) == 1:
                src, op, arg = switches[0]
                if src["kind"] in ("lever", "plate") and (op == "OnSwitch" or arg is True):
                    opener = src
            self.hazards.append((opener, o["cells"]))
        # A wall torch beside each brazier: light to see by, and a foothold for the torch jump.
        for b in [o for o in self.objects if o["kind"] == "brazier"]:
            bx, by = int(b["x"]), int(b["y"])
            for dx in (5, 6, 4, 7, -5, -6):
                x, y = bx + dx, by + 2
                if 1 <= x < W - 1 and all(not self.is_solid(x, yy) for yy in (y - 2, y - 1, y, y + 1)):
                    self.place("torch", "Torch%d" % (sum(o["kind"] == "torch" for o in self.objects) + 1), x, y)
                    break

    def build_boss(self, b):
        if self.kind != "nested":
            self.fail("a boss room is a nested location")
        points = []
        for i, (x, y) in enumerate(b.get("points", [])):
            points.append(self.add("bosses/RoomPoint", "Point%d" % i, x, y, kind="bosspoint"))
        awake = self.add("bosses/RoomPoint", "BossAwake", b["awake"][0], b["awake"][1], kind="bosspoint")
        knight = self.add("bosses/RoomPoint", "KnightAwake", b["knight"][0], b["knight"][1], kind="bosspoint")
        gates = []
        for i, item in enumerate(b.get("gates", "").split()):
            x, y = (int(v) for v in item.split(","))
            gates.append(self.place("bossgate", "BossGate%d" % (i + 1), x, y))
        if not gates:
            self.fail("a boss room needs a gate")
        room = self.add("bosses/BossRoom", "BossRoom", awake["x"], awake["y"], kind="bossroom")
        room["props"] = {"tag": b["tag"], "template": b["template"], "gold": b.get("gold", 350), "awake": awake,
                         "knight": knight, "points": points, "gates": gates}
        for g in gates:
            g["props"]["room"] = room

    def check_carrier(self, o, states):
        for cells in states:
            for (x, y) in cells:
                if self.is_solid(x, y) or self.is_solid(x, y + 1) or self.is_solid(x, y + 2):
                    self.fail("%s passes through rock at %d,%d" % (o["name"], x, y))
                    return

    def add(self, template, name, x, y, kind, touch=None, active=True, props=None):
        o = {"template": template, "name": name, "x": x, "y": y, "kind": kind, "touch": touch or [],
             "active": active, "props": dict(props or {})}
        self.objects.append(o)
        return o

    def place(self, kind, name, x, y):
        template = KINDS[kind]
        if kind in AIR_KINDS:
            if self.is_solid(x, y) or self.is_solid(x, y + 1):
                self.fail("%s at %d,%d is inside rock" % (name, x, y))
        elif kind == "toptrap":
            if not self.is_solid(x, y + 1) or self.is_solid(x, y):
                self.fail("%s at %d,%d must hang one tile under a ceiling" % (name, x, y))
        elif kind == "torch":
            # A wall torch hangs on the back wall, its bracket in open air: the knight jumps off it.
            if self.is_solid(x, y) or self.is_solid(x, y + 1):
                self.fail("%s at %d,%d must hang in open air" % (name, x, y))
            return self.add(template, name, x + 0.5, y, kind=kind)
        elif kind in ("gate", "bossgate"):
            for yy in range(y, y + 3):
                if self.is_solid(x, yy):
                    self.fail("%s at %d,%d needs three open tiles" % (name, x, y))
            if not self.is_solid(x, y - 1):
                self.fail("%s at %d,%d must stand on the floor" % (name, x, y))
        elif not self.standable(x, y):
            self.fail("%s at %d,%d does not stand on a floor with two open tiles above" % (name, x, y))
        # Point objects stand on their feet: the middle of the column, the floor's top.
        return self.add(template, name, x + 0.5, y, kind=kind)

    # ---- reachability

    def reach(self, start, gates_closed, hazards=()):
        """Where the knight gets from `start`, riding the room's carriers: each carrier in each of its states is
        tried from every place already reached, and standing on a carrier in one state takes him to its others
        (only downwards for a one-way carrier)."""
        self.graph = ({}, {})
        static = set()
        for (_, cells, _) in self.carriers:
            if len(cells) == 1:
                static |= cells[0]  # a crumbling ledge: it comes back, so it is there to use
        moving = [(o, cells, down) for (o, cells, down) in self.carriers if len(cells) > 1]
        seen, touched = self.reach_grid([start], gates_closed, static, hazards)
        changed = True
        while changed:
            changed = False
            for (_, cells, down) in moving:
                tops = [{(x, y + 1) for (x, y) in c} for c in cells]
                height = [min(y for (_, y) in t) for t in tops]
                boarded = [i for i, t in enumerate(tops) if t & seen]
                for j, c in enumerate(cells):
                    seeds = [p for p in seen if p not in c]
                    # Aboard in one state, he is carried to the others (a one-way carrier only takes him down).
                    if any(not down or height[j] <= height[i] for i in boarded):
                        seeds += list(tops[j])
                        edges = self.graph[0]
                        for i in boarded:
                            if not down or height[j] <= height[i]:
                                for p in tops[i] & seen:
                                    edges.setdefault(p, set()).update(tops[j])
                    s2, t2 = self.reach_grid(seeds, gates_closed, static | c, hazards)
                    if not s2 <= seen:
                        seen |= s2
                        changed = True
                    touched |= t2
        return seen, touched

    def ride_spots(self):
        """Where the knight stands on a carrier in any of its states."""
        spots = set()
        for (_, cells, _) in self.carriers:
            for c in cells:
                spots |= {(x, y + 1) for (x, y) in c}
        return spots

    def carrier_cells(self, cx, cy):
        return {(x, cy - 1) for x in range(cx - 1, cx + 2)}

    def reach_grid(self, starts, gates_closed, extra, hazards=()):
        closed = set(extra)
        for (_, gate) in gates_closed:
            gx = int(gate["x"])
            for yy in range(int(gate["y"]), int(gate["y"]) + 3):
                closed.add((gx, yy))
        burning = set()
        for (_, cells) in hazards:
            burning.update(cells)

        # A hazard stops him like rock, but nobody stands on it: landing there is a hit, not a foothold.
        def solid(x, y):
            return (x, y) in closed or (x, y) in burning or self.is_solid(x, y)

        def floor(x, y):
            return (x, y) in closed or self.is_solid(x, y)

        def fall(x, y):
            path = []
            while not solid(x, y - 1):
                y -= 1
                path.append((x, y))
                if y <= 0:
                    return None, path
            return (y if floor(x, y - 1) else None), path

        seen, todo, touched = set(), [], set()
        edges, touch = self.graph
        for (sx, sy) in starts:
            if solid(sx, sy):
                continue
            y0, path = fall(sx, sy)
            touched |= {(sx, sy), (sx, sy + 1)} | set(path)
            if y0 is not None and (sx, y0) not in seen:
                seen.add((sx, y0))
                todo.append((sx, y0))
        while todo:
            x, y = todo.pop()
            mine = touch.setdefault((x, y), set())
            mine.update({(x, y), (x, y + 1)})
            nexts = []
            for dx in (-1, 1):
                nx = x + dx
                if solid(nx, y) or solid(nx, y + 1):
                    continue
                ny, path = fall(nx, y)
                mine.update(path)
                mine.add((nx, y))
                if ny is not None:
                    nexts.append((nx, ny))
            if all(not solid(x, y + k) for k in range(4)):
                mine.update({(x, y + 2), (x, y + 3)})
                for dx in range(-3, 4):
                    if dx == 0:
                        continue
                    for ny in range(1, min(H - 2, y + 3)):
                        dh = ny - y
                        if abs(dx) > (2 if dh == 2 else 3):
                            continue
                        tx = x + dx
                        if not (not solid(tx, ny) and not solid(tx, ny + 1) and floor(tx, ny - 1)):
                            continue
                        step = 1 if dx > 0 else -1
                        low = max(y, ny)
                        ok = True
                        for cx in range(x + step, tx + step, step):
                            for cy in range(low, y + 4):
                                # A hazard one tile high between takeoff and landing is cleared by the arc.
                                hop = cy == low == y and cx != tx and (cx, cy) in burning
                                if solid(cx, cy) and not hop:
                                    ok = False
                                    break
                            if cx == tx:
                                for cy in range(ny, low):
                                    if solid(cx, cy):
                                        ok = False
                            if not ok:
                                break
                        if ok:
                            nexts.append((tx, ny))
            touched |= mine
            edges.setdefault((x, y), set()).update(nexts)
            for n in nexts:
                if n not in seen:
                    seen.add(n)
                    todo.append(n)
        return seen, touched

    def start_cell(self):
        """Where the knight comes into the room: the first brazier + 1, the entrance, or the back door."""
        braziers = [o for o in self.objects if o["kind"] == "brazier"]
        if not braziers and self.kind != "nested":
            self.fail("a room needs a brazier")
            return None
        if self.kind in ("start", "campaign"):
            first = min(braziers, key=lambda o: o["x"])
            return (int(first["x"]) + 1, int(first["y"]))
        if self.kind == "nested":
            backs = [o for o in self.objects if o["kind"] == "back"]
            if len(backs) != 1:
                self.fail("a nested location needs exactly one back door")
                return None
            return (int(backs[0]["x"]), int(backs[0]["y"]))
        a = [o for o in self.objects if o["name"] == "EnterArrival"]
        if not a:
            self.fail("a middle or end room needs an entrance")
            return None
        return (int(a[0]["x"]), int(a[0]["y"]))

    def touch_cells(self, o):
        if o["touch"]:
            return o["touch"]
        return [(int(o["x"]), int(o["y"]))]

    def check_kind(self):
        """What the room's kind needs, as the game's room check has it."""
        kinds = [o["kind"] for o in self.objects]
        main = self.kind != "nested"
        if main and "brazier" not in kinds:
            self.fail("a main room needs a brazier")
        if self.kind in ("start", "campaign") and self.enter:
            self.fail("a start room has no entrance passage")
        if self.kind in ("middle", "end") and not self.enter:
            self.fail("a middle or end room needs an entrance")
        if self.kind in ("start", "campaign", "middle") and not self.exit:
            self.fail("a start or middle room needs an exit passage")
        if self.kind == "end" and self.exit:
            self.fail("an end room has no exit passage")
        if self.kind == "end" and "exitdoor" not in kinds:
            self.fail("an end room needs an exit door")
        if self.kind != "end" and "exitdoor" in kinds:
            self.fail("only end rooms have an exit door")
        if self.kind == "nested" and (self.enter or self.exit):
            self.fail("a nested location has no passages")
        if main and "back" in kinds:
            self.fail("only nested locations have a back door")
        if main and len({k for k in kinds if k in POINT_KINDS}) < 3:
            self.fail("a main room offers at least three kinds of generator point")
        if self.d.get("doors", "A") not in DOORS:
            self.fail("unknown door list " + self.d.get("doors"))
        for template in {o["template"] for o in self.objects} | {"level/Room"}:
            if not os.path.exists(os.path.join(ROOT, "assets", "templates", template + ".json")):
                self.fail("no template " + template)

    def check(self):
        obj = {o["name"]: o for o in self.objects}
        start = self.start_cell()
        if start is None:
            return

        # Gates open, and traps switch off, as their sources are reached.
        closed = list(self.locks)
        burning = list(self.hazards)
        while True:
            seen, touched = self.reach(start, closed, burning)
            opened = [l for l in closed if (int(l[0]["x"]), int(l[0]["y"])) in seen]
            quenched = [h for h in burning if h[0] is not None and (int(h[0]["x"]), int(h[0]["y"])) in seen]
            if not opened and not quenched:
                break
            closed = [l for l in closed if l not in opened]
            burning = [h for h in burning if h not in quenched]
        if closed:
            self.fail("gate %s never opens: its %s cannot be reached" % (closed[0][1]["name"], closed[0][0]["name"]))
        self.check_way_out(seen, obj)

        def reached(o):
            cells = self.touch_cells(o)
            if o["kind"] in REACH_KINDS:
                return any(c in seen for c in cells)
            return any(c in touched for c in cells)

        goals = [o for o in self.objects if o["kind"] in REACH_KINDS]
        if self.exit:
            goals.append(obj["Exit"])
        for o in goals:
            if not reached(o):
                self.fail("%s at %.1f,%.1f cannot be reached from %d,%d" % (o["name"], o["x"], o["y"], *start))
        for (x0, y0, x1, y1) in self.hidden:
            if not any((x, y) in touched for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)):
                self.fail("hidden area at %d,%d cannot be reached" % (x0, y0))
        # Beside where he stands, an opening lower than his body takes his feet but not his head: he runs into
        # the rock above it and, to the player, sticks there. Openings are whole tiles, so only a one-tile slot
        # is lower than the body.
        riding = self.ride_spots()
        ledges = set()
        for (_, cells, _) in self.carriers:
            if len(cells) == 1:
                ledges |= cells[0]
        for (x, y) in sorted(seen - riding):
            for nx in (x - 1, x + 1):
                height = 0
                while height < 4 and not self.is_solid(nx, y + height) and (nx, y + height) not in ledges:
                    height += 1
                if 0 < height < KNIGHT_HEIGHT:
                    self.fail("a gap %d high at %d,%d beside where the knight stands at %d,%d is lower than his "
                              "%.1f-unit body: he runs into it head first and sticks" % (height, nx, y, x, y, KNIGHT_HEIGHT))
        if self.locks and self.kind == "campaign":
            _, touched_shut = self.reach(start, self.locks)
            exit_obj = obj.get("Exit")
            if exit_obj and any(c in touched_shut for c in self.touch_cells(exit_obj)):
                self.fail("the exit is reachable with the gates shut")
        if self.enter and self.enter[0] == "H":
            for a in [o for o in self.objects if o["name"] in ("ExitArrival",)] + \
                     [o for o in self.objects if o["kind"] == "exitdoor"]:
                _, back_touched = self.reach((int(a["x"]), int(a["y"])), [], burning)
                if not any(c in back_touched for c in self.touch_cells(obj["Enter"])):
                    self.fail("the way back from %s to the entrance is cut" % a["name"])

    def check_way_out(self, seen, obj):
        """No dead ends: from every place the knight can get to, he can still get out (to the exit passage or
        exit door of a main room, to the back door of a nested location). A pit with no way up locks the run."""
        edges, touch = self.graph
        if self.exit:
            out = set(self.touch_cells(obj["Exit"]))
            goal = {p for p in seen if touch.get(p, set()) & out}
        else:
            doors = [o for o in self.objects if o["kind"] in ("exitdoor", "back")]
            goal = {p for p in seen for o in doors if p == (int(o["x"]), int(o["y"]))}
        back = {}
        for p, nexts in edges.items():
            for n in nexts:
                back.setdefault(n, set()).add(p)
        good, todo = set(goal), list(goal)
        while todo:
            for p in back.get(todo.pop(), ()):
                if p not in good:
                    good.add(p)
                    todo.append(p)
        stuck = sorted(seen - good)
        if stuck:
            self.fail("a dead end: from %d,%d (and %d more places) the knight can never get out" %
                      (stuck[0][0], stuck[0][1], len(stuck) - 1))

    # ---- tiles

    def solid_tile(self, x, y):
        bits = 0
        if not self.is_solid(x, y + 1):
            bits |= 1
        if not self.is_solid(x + 1, y):
            bits |= 2
        if not self.is_solid(x, y - 1):
            bits |= 4
        if not self.is_solid(x - 1, y):
            bits |= 8
        if bits == 0:
            return pick(BRICK, self.name, x, y, "brick") if hash32(self.name, x, y) % 3 == 0 else 0
        if bits == 1:
            return pick(FLOOR, self.name, x, y, "floor")
        return bits

    def layers(self):
        tiles = [[0] * W for _ in range(H)]
        back = [[0] * W for _ in range(H)]
        decor = [[0] * W for _ in range(H)]
        hidden_cells = {(x, y) for (x0, y0, x1, y1) in self.hidden
                        for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}
        seed = self.name
        for x in range(W):
            for y in range(H):
                if self.solid[x][y]:
                    tiles[y][x] = self.solid_tile(x, y) + 1
                    continue
                # The background marks where game logic may drop things: every open cell of the room.
                b = pick(BACK, seed, x, y, "back")
                if self.is_solid(x, y - 1) and hash32(seed, x, y, "moss") % 4 == 0:
                    b = BACK_MOSSY
                back[y][x] = b + 1
                if (x, y) in hidden_cells:
                    continue
                h = hash32(seed, x, y, "decor") % 100
                if self.is_solid(x, y + 1) and not self.is_solid(x, y - 1):
                    if self.is_solid(x - 1, y) and self.is_solid(x - 1, y + 1) and h < 40:
                        decor[y][x] = WEB_LEFT + 1
                    elif self.is_solid(x + 1, y) and self.is_solid(x + 1, y + 1) and h < 40:
                        decor[y][x] = WEB_RIGHT + 1
                    elif h < 18:
                        decor[y][x] = pick(MOSS, seed, x, y) + 1
                elif self.is_solid(x, y - 1) and not self.is_solid(x, y + 1) and h < 6:
                    decor[y][x] = pick(BONES, seed, x, y) + 1
        # Windows high on the back wall, chains from the ceiling.
        for k in range(3):
            x = 4 + hash32(seed, k, "window") % 32
            y = 24 + hash32(seed, k, "wy") % 10
            if all(not self.is_solid(x, yy) for yy in range(y - 1, y + 3)) and back[y][x]:
                back[y + 1][x] = WINDOW_TOP + 1
                back[y][x] = WINDOW_BOTTOM + 1
        for k in range(4):
            x = 4 + hash32(seed, k, "chain") % 32
            top = H - 3
            while top > 2 and self.is_solid(x, top):
                top -= 1
            length = 2 + hash32(seed, k, "len") % 4
            cells = [(x, top - i) for i in range(length)]
            if all(not self.is_solid(cx, cy) and not self.is_solid(cx, cy - 1) and not self.is_solid(cx, cy - 2)
                   for cx, cy in cells) and self.is_solid(x, top + 1):
                for i, (cx, cy) in enumerate(cells):
                    decor[cy][cx] = (CHAIN_END if i == length - 1 else CHAIN) + 1
        for (x, y) in hidden_cells:
            if (x + y) % 5 == 0:
                decor[y][x] = 0
        return tiles, back, decor

    def hidden_overlay(self, area):
        """What the hidden area draws: the rock as it would look without the alcove."""
        x0, y0, x1, y1 = area
        saved = [row[:] for row in self.solid]
        self.fill(x0, y0, x1, y1, True)
        cells = []
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                cells.append(self.solid_tile(x, y) + 1)
        self.solid = saved
        return cells

    # ---- output

    def props_of_room(self, ids):
        p = [("template", "string", "level/Room")]
        box_id = {"start": 0, "campaign": 0, "middle": 1, "end": 2, "nested": -1}[self.kind]
        p.append(("levelBoxID", "int", str(box_id)))
        if self.kind == "campaign":
            p.append(("isCampaignLevel", "bool", "true"))
        if self.kind == "nested":
            p.append(("isNestedLevel", "bool", "true"))
        for field, name in (("enterShadow", "Enter"), ("exitShadow", "Exit")):
            if name in ids:
                p.append((field, "object", str(ids[name])))
        return p

    def object_props(self, o, ids):
        p = []
        if o["template"].endswith("Passage"):
            p.append(("exitPoint", "object", str(ids[o["name"] + "Arrival"])))
            p.append(("isBackWay", "bool", "true" if o["name"] == "Enter" else "false"))
        if o["kind"] == "door":
            p.append(("locations", "string", DOORS[self.d.get("doors", "A")]))
        if o["kind"] == "bossroom":
            b = o["props"]
            p.append(("bossTag", "string", b["tag"]))
            p.append(("bossPreff", "string", b["template"]))
            p.append(("bossDefeatGoldCount", "int", str(b["gold"])))
            p.append(("bossAwakePoint", "object", str(ids[b["awake"]["name"]])))
            p.append(("characterAwakePoint", "object", str(ids[b["knight"]["name"]])))
            p.append(("roomPoints", "string", json_text(["#%d" % ids[q["name"]] for q in b["points"]])))
            p.append(("roomGates", "string", json_text(["#%d" % ids[g["name"]] for g in b["gates"]])))
        if o["kind"] == "bossgate":
            p.append(("parentBossRoom", "object", str(ids[o["props"]["room"]["name"]])))
        if o["kind"] == "bossdoor":
            tag = o["props"]["bossTag"]
            p.append(("bossTag", "string", tag))
            p.append(("locations", "string", json_text(
                [{"nestedLocation": "rooms/" + BOSSES[tag], "animationID": 0, "chance": BOSS_DOOR_CHANCE,
                  "generatorDifficulty": d} for d in DIFFICULTIES])))
        if o["kind"] == "hint":
            p.append(("tutorialID", "string", o["props"]["tutorialID"]))
        if o["kind"] == "platform":
            p.append(("platformPoints", "string", json_text(["#%d" % ids[n] for n in o["props"]["points"]])))
        if o["kind"] == "exitdoor":
            p.append(("endlessWorld", "string", "DungeonWorld"))
        for (src, calls) in self.wires:
            if src is not o:
                continue
            events = []
            for (t, op, arg) in calls:
                call = {"target": "#%d" % ids[t["name"]], "op": op}
                if arg is not None:
                    call["arg"] = arg
                events.append(call)
            if o["kind"] == "lever":
                events = [{"target": o["name"] + "/Off", "op": "SetActive", "arg": False},
                          {"target": o["name"] + "/On", "op": "SetActive", "arg": True}] + events
                p.append(("activationEvent", "string", json_text(events)))
            elif o["kind"] == "plate":
                p.append(("plateEvent", "string", json_text(events)))
            else:
                p.append(("logicEvents", "string", json_text(events)))
        for name, (kind, value) in sorted(o.get("tiled", {}).items()):
            p.append((name, kind, value))
        for (src, gate) in self.locks:
            if src is o:
                calls = [{"target": "#%d" % ids[gate["name"]], "op": "OnToggle", "arg": True}]
                if o["kind"] == "lever":
                    calls = [{"target": o["name"] + "/Off", "op": "SetActive", "arg": False},
                             {"target": o["name"] + "/On", "op": "SetActive", "arg": True}] + calls
                    p.append(("activationEvent", "string", json_text(calls)))
                else:
                    p.append(("plateEvent", "string", json_text(calls)))
        return p

    def tmx(self):
        ids = {}
        for i, o in enumerate(self.objects):
            ids[o["name"]] = i + 1
        for i, _ in enumerate(self.hidden):
            ids["Hidden%d" % (i + 1)] = len(self.objects) + i + 1
        tiles, back, decor = self.layers()
        nobjects = len(self.objects) + len(self.hidden)
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
               'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="6" '
               'nextobjectid="%d">' % (W, H, TILE, TILE, nobjects + 1)]
        out += properties(self.props_of_room(ids), " ")
        out.append(' <tileset firstgid="1" source="dungeon.tsx"/>')
        layer_id = 1
        for name, grid, props in (("TileBack", back, []), ("Decor", decor, []),
                                  ("Tiles", tiles, [("layer", "string", "Ground"), ("tag", "string", "Ground")])):
            # The back wall is shaded darker and cooler than what the knight stands on, so that the floors and
            # ledges read at a glance in the dim light.
            tint = ' tintcolor="%s"' % BACK_WALL_TINT if name == "TileBack" else ""
            out.append(' <layer id="%d" name="%s" width="%d" height="%d"%s>' % (layer_id, name, W, H, tint))
            out += properties(props, "  ")
            out.append('  <data encoding="csv">')
            rows = []
            for ty in range(H):
                y = H - 1 - ty
                rows.append(",".join(str(v) for v in grid[y]))
            out.append(",\n".join(rows))
            out.append('</data>')
            out.append(' </layer>')
            layer_id += 1
        out.append(' <objectgroup id="%d" name="Objects">' % layer_id)
        for o in self.objects:
            px, py = o["x"] * TILE, (H - o["y"]) * TILE
            attrs = 'id="%d" name="%s" type="%s" x="%s" y="%s"' % (ids[o["name"]], o["name"], o["template"],
                                                                 num(px), num(py))
            if not o["active"]:
                attrs += ' visible="0"'
            out.append('  <object %s>' % attrs)
            out += properties(self.object_props(o, ids), "   ")
            out.append('   <point/>')
            out.append('  </object>')
        for i, area in enumerate(self.hidden):
            x0, y0, x1, y1 = area
            w, h = x1 - x0 + 1, y1 - y0 + 1
            cells = self.hidden_overlay(area)
            p = [("width", "int", str(w)), ("height", "int", str(h)),
                 ("origin", "string", "[%s, %s]" % (num(-w / 2), num(-h / 2))),
                 ("tiles", "string", "[" + ", ".join(str(c) for c in cells) + "]"),
                 ("offsetID", "int", str(i))]
            out.append('  <object id="%d" name="Hidden%d" type="level/HiddenArea" x="%d" y="%d" width="%d" '
                       'height="%d">' % (ids["Hidden%d" % (i + 1)], i + 1, x0 * TILE, (H - 1 - y1) * TILE,
                                         w * TILE, h * TILE))
            out += properties(p, "   ")
            out.append('  </object>')
        out.append(' </objectgroup>')
        out.append('</map>')
        return "\n".join(out) + "\n"


def num(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


def json_text(value):
    import json
    return json.dumps(value, separators=(", ", ": "))


def xml_attr(s):
    return s.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def properties(props, indent):
    if not props:
        return []
    lines = [indent + "<properties>"]
    for name, kind, value in sorted(props):
        t = "" if kind == "string" else ' type="%s"' % kind
        lines.append('%s <property name="%s"%s value="%s"/>' % (indent, name, t, xml_attr(value)))
    lines.append(indent + "</properties>")
    return lines


# ---- preview

def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- the rooms

# Nested locations that side doors lead to, with their chances (the first is asked first).
# The boss room behind the boss doors of each tag, and how often a door of a level leads there (per difficulty;
# the door also keeps a boss away for some levels after it was beaten).
BOSSES = {"CursedShell": "BossShell", "CorruptedKing": "BossKing", "ScarletShadow": "BossScarlet",
          "PhantomParadox": "BossPhantom"}
BOSS_DOOR_CHANCE = 60
DIFFICULTIES = ["Easy", "Average", "Hard", "Mythical", "Legendary"]

DOORS = {}
DOORS["A"] = json_text([
    {"nestedLocation": "rooms/Nested01", "animationID": 0, "chance": 30},
    {"nestedLocation": "rooms/Nested02", "animationID": 0, "chance": 30},
    {"nestedLocation": "rooms/Nested03", "animationID": 0, "chance": 40},
])
DOORS["B"] = json_text([
    {"nestedLocation": "rooms/Nested03", "animationID": 0, "chance": 35},
    {"nestedLocation": "rooms/Nested04", "animationID": 0, "chance": 35},
    {"nestedLocation": "rooms/Nested01", "animationID": 0, "chance": 30},
])
DOORS["C"] = json_text([
    {"nestedLocation": "rooms/Nested02", "animationID": 0, "chance": 40},
    {"nestedLocation": "rooms/Nested04", "animationID": 0, "chance": 40},
])
DOORS["D"] = json_text([
    {"nestedLocation": "rooms/Nested05", "animationID": 0, "chance": 40},
    {"nestedLocation": "rooms/Nested06", "animationID": 0, "chance": 40},
    {"nestedLocation": "rooms/Nested01", "animationID": 0, "chance": 30},
])
DOORS["E"] = json_text([
    {"nestedLocation": "rooms/Nested06", "animationID": 0, "chance": 35},
    {"nestedLocation": "rooms/Nested02", "animationID": 0, "chance": 35},
    {"nestedLocation": "rooms/Nested05", "animationID": 0, "chance": 30},
])

from rooms_data import ROOMS  # noqa: E402  (the descriptions, beside this script)


def check_sets(rooms):
    """The rooms as the game uses them (assets/scenes/Game.json): every set and campaign level names a room of
    its kind, each set holds more rooms than the level path can block (the start set one more than the path's
    LEVEL_PATH rooms; for every transition out of a start or middle room, the rooms entered by it one more than
    the LEVEL_PATH + 1 a middle or end path holds), side doors lead to six nested locations at least, and every
    room is used somewhere."""
    import json
    errors = []
    by_name = {"rooms/" + r.name: r for r in rooms}
    generator, campaign = {}, {}
    with open(os.path.join(ROOT, "assets", "scenes", "Game.json"), encoding="utf-8") as f:
        for o in json.load(f).get("objects", []):
            for c in o.get("components", []):
                if c.get("type") == "LevelGenerator":
                    generator = c
                elif c.get("type") == "CampaignLevelsManager":
                    campaign = c
    used = set()

    def room(name, kind, where):
        r = by_name.get(name)
        if r is None:
            errors.append("%s names %s, which is no room here" % (where, name))
        elif r.kind != kind:
            errors.append("%s names %s, a %s room, not a %s room" % (where, name, r.kind, kind))
        else:
            used.add(name)
            return r
        return None

    def transition(passage):
        return {"H": "Corridor", "V": "Well"}[passage[0]] if passage else None

    sets = {}
    for field, kind in (("startBoxiesBase", "start"), ("middleBoxiesBase", "middle"), ("endBoxiesBase", "end")):
        sets[kind] = [r for r in (room(n, kind, "the generator's " + field) for n in generator.get(field, [])) if r]
    if len(sets["start"]) < LEVEL_PATH + 1:
        errors.append("the generator needs at least %d start rooms, has %d" % (LEVEL_PATH + 1, len(sets["start"])))
    starts = sets["start"] + [r for r in (room(l.get("levelBox", ""), "campaign", "campaign level %s" % l.get("levelID"))
                                          for l in campaign.get("levels", [])) if r]
    for t in sorted({transition(r.exit) for r in starts}):
        n = sum(transition(r.enter) == t for r in sets["middle"])
        if n < LEVEL_PATH + 2:
            errors.append("only %d middle rooms are entered by a %s; a start room leaves by one" % (n, t))
    for t in sorted({transition(r.exit) for r in sets["middle"]}):
        n = sum(transition(r.enter) == t for r in sets["end"])
        if n < LEVEL_PATH + 2:
            errors.append("only %d end rooms are entered by a %s; a middle room leaves by one" % (n, t))
    nested = set()
    for r in rooms:
        if any(o["kind"] == "door" for o in r.objects) and r.d.get("doors", "A") in DOORS:
            for entry in json.loads(DOORS[r.d.get("doors", "A")]):
                nested.add(entry["nestedLocation"])
    for n in sorted(nested):
        room(n, "nested", "a side door")
    for r in rooms:
        for o in r.objects:
            if o["kind"] == "bossdoor":
                room("rooms/" + BOSSES[o["props"]["bossTag"]], "nested", "the boss door of " + r.name)
    if len(nested) < 6:
        errors.append("side doors lead to %d nested locations; at least six are needed" % len(nested))
    scenes = ""
    for name in os.listdir(os.path.join(ROOT, "assets", "scenes")):
        with open(os.path.join(ROOT, "assets", "scenes", name), encoding="utf-8") as f:
            scenes += f.read()
    for name in sorted(by_name):
        if name not in used and '"%s"' % name not in scenes:
            errors.append("%s is in no set, campaign, door or scene" % name)
    return errors


def build_all():
    rooms, errors = [], []
    for d in ROOMS:
        r = Room(d)
        if not r.errors:
            r.check_kind()
            r.check()
        errors += r.errors
        rooms.append(r)
    errors += check_sets(rooms)
    return rooms, errors


def ascii_room(r):
    """The room as text: # rock, o where the knight can stand, + what he can touch, letters for objects."""
    marks = {}
    for o in r.objects:
        marks[(int(o["x"]), int(o["y"]))] = o["kind"][0].upper() if o["kind"] not in ("passage", "arrival") else "*"
    seen = touched = set()
    s0 = r.start_cell()
    if s0:
        seen, touched = r.reach(s0, [])
    lines = []
    for y in range(H - 1, -1, -1):
        row = ""
        for x in range(W):
            if (x, y) in marks:
                row += marks[(x, y)]
            elif r.solid[x][y]:
                row += "#"
            elif (x, y) in seen:
                row += "o"
            elif (x, y) in touched:
                row += "+"
            else:
                row += "."
        lines.append("%2d %s" % (y, row))
    lines.append("   " + "".join(str(x % 10) for x in range(W)))
    return "\n".join(lines)


def tiled_reads_all(tiled):
    """Exports every committed room with Tiled itself; Tiled fails on a map it cannot read."""
    import subprocess
    import tempfile
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        # Tiled writes its settings under HOME/XDG and needs no display with the offscreen platform.
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=tmp, XDG_RUNTIME_DIR=tmp, XDG_DATA_HOME=tmp,
                   XDG_CACHE_HOME=tmp, QT_QPA_PLATFORM="offscreen")
        for name in sorted(os.listdir(ROOMS_DIR)):
            if not name.endswith(".tmx"):
                continue
            out = os.path.join(tmp, name + ".json")
            r = subprocess.run([tiled, "--export-map", "json", os.path.join(ROOMS_DIR, name), out], env=env,
                               capture_output=True, text=True)
            if r.returncode != 0 or not os.path.exists(out):
                print("Tiled cannot read %s: %s" % (name, r.stderr.strip()), file=sys.stderr)
                bad += 1
    return bad


def main(argv):
    if "--tiled" in argv:
        return 1 if tiled_reads_all(argv[argv.index("--tiled") + 1]) else 0
    rooms, errors = build_all()
    for e in errors:
        print("error: " + e, file=sys.stderr)
    if "--preview" in argv:
        import room_atlas
        scale = int(argv[argv.index("--scale") + 1]) if "--scale" in argv else 5
        room_atlas.render(rooms, argv[argv.index("--preview") + 1], scale)
        return 1 if errors else 0
    if "--ascii" in argv:
        names = argv[argv.index("--ascii") + 1].split(",")
        for r in rooms:
            if r.name in names:
                print(r.name)
                print(ascii_room(r))
        return 0
    if errors:
        return 1
    check = "--check" in argv
    stale = []
    for r in rooms:
        path = os.path.join(ROOMS_DIR, r.name + ".tmx")
        text = r.tmx()
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote " + os.path.relpath(path, ROOT))
    if check:
        for p in stale:
            print("out of date: " + os.path.relpath(p, ROOT), file=sys.stderr)
        if stale:
            return 1
        print("rooms are up to date (%d rooms)" % len(rooms))
    return 0


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main(sys.argv[1:]))
