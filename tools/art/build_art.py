#!/usr/bin/env python3
"""Builds the game's pixel art from text sources (Python 3 standard library only).

    python3 tools/art/build_art.py            write every output
    python3 tools/art/build_art.py --check    exit 1 when a committed output differs from the sources
    python3 tools/art/build_art.py --preview out.png [--scale 4]
                                              montage of every atlas and the tile set, enlarged
    python3 tools/art/build_art.py --preview-anim out.png BODY
                                              one row per clip of assets/anim/BODY.json
    python3 tools/art/build_art.py --preview-scene out.png
                                              a small mock room built from the tiles and sprites

Sources live in assets/art/src/:

  palette.txt           the shared palette, one colour a line:  `x = #RRGGBB` or `x = #RRGGBBAA`
                        (anything after the colour is a comment). '.' is always transparent.
  <atlas>/*.txt         sprite sources of an atlas (files read in name order). Directives:
      # ...                         a comment line
      x = #RRGGBB[AA]               a colour for this file only (overrides the shared palette)
      part NAME                     the grid that follows is a reusable piece, not an output
      frame NAME [pivot PX PY] [size W H] [border L B R T]
                                    an output frame. With a grid after it, the grid is the frame;
                                    with `size`, it starts empty and `layer` lines draw into it.
                                    PX PY run 0..1 from the frame's bottom-left (default 0.5 0).
                                    `border` gives 9-slice insets in pixels (kept in the atlas JSON).
      layer NAME DX DY [flipx] [flipy]
                                    draw part or earlier frame NAME into the current frame with its
                                    bottom-left corner DX right and DY up from the frame's bottom-left
      copy NAME [flipx] [flipy]     the current frame starts as a copy of part/frame NAME
      recolor A B                   in the current frame, replace colour char A by B
      shift DX DY                   move the current frame's pixels DX right and DY up
      (copy also takes rotcw / rotccw: a quarter turn)
      A grid is a block of lines made only of palette chars, one char a pixel, top row first.
  anim/<body>.txt       animation clips:  `atlas NAME` once, then per clip
                        `clip STATE fps N loop|once [next STATE]` and `frames f0 f1 ...`
                        (`name_0..5` expands to name_0 name_1 ... name_5).

Some frames are drawn by the small functions below (tiles, flames, puffs, coins, bars): they are
deterministic, so every output is reproduced by running this script.

Outputs (committed): assets/art/<atlas>.png + .json, assets/anim/<body>.json,
assets/art/tiles/dungeon.png + dungeon.json, assets/rooms/dungeon.tsx.
"""

import json
import math
import os
import re
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SRC = os.path.join(ROOT, "assets", "art", "src")
PPU = 16
TILE = 16
ATLASES = ["props", "knight", "fx", "ui", "enemies", "publisher", "traps", "world", "bosses", "progression"]


# --------------------------------------------------------------------------------------------
# Deterministic noise: a fixed integer hash, so outputs never depend on Python's random module.

def hash32(*values):
    h = 0x9E3779B9
    for v in values:
        if isinstance(v, str):
            v = zlib.crc32(v.encode("utf-8"))
        h ^= (int(v) & 0xFFFFFFFF)
        h = (h * 0x85EBCA6B) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 0xC2B2AE35) & 0xFFFFFFFF
        h ^= h >> 16
    return h


def rnd(*values):
    """A repeatable number in [0, 1) for the given key."""
    return hash32(*values) / 4294967296.0


# --------------------------------------------------------------------------------------------
# Images: rows of (r, g, b, a) tuples.

CLEAR = (0, 0, 0, 0)


class Image:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def copy(self):
        im = Image(self.w, self.h)
        im.px = [row[:] for row in self.px]
        return im

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return CLEAR

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h and c is not None:
            self.px[y][x] = c

    def plot(self, x, y, c):
        """Alpha-blends c over the pixel (top-left origin)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or c is None or c[3] == 0:
            return
        self.px[y][x] = over(c, self.px[y][x])

    def blit(self, src, x, y):
        """Draws src with its top-left at (x, y)."""
        for sy in range(src.h):
            for sx in range(src.w):
                self.plot(x + sx, y + sy, src.px[sy][sx])

    def flipped(self, fx=True, fy=False):
        im = Image(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                im.px[y][x] = self.px[self.h - 1 - y if fy else y][self.w - 1 - x if fx else x]
        return im

    def rotated(self, clockwise):
        im = Image(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                if clockwise:
                    im.px[x][self.h - 1 - y] = self.px[y][x]
                else:
                    im.px[self.w - 1 - x][y] = self.px[y][x]
        return im

    def crop(self, x, y, w, h):
        im = Image(w, h)
        for yy in range(h):
            for xx in range(w):
                im.px[yy][xx] = self.get(x + xx, y + yy)
        return im

    def scaled(self, s):
        im = Image(self.w * s, self.h * s)
        for y in range(im.h):
            row = self.px[y // s]
            im.px[y] = [row[x // s] for x in range(im.w)]
        return im

    def recolor(self, mapping):
        for row in self.px:
            for i, c in enumerate(row):
                if c in mapping:
                    row[i] = mapping[c]

    def bbox(self):
        xs = [x for y in range(self.h) for x in range(self.w) if self.px[y][x][3]]
        ys = [y for y in range(self.h) for x in range(self.w) if self.px[y][x][3]]
        if not xs:
            return (0, 0, 0, 0)
        return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def over(a, b):
    """Source-over compositing of straight-alpha colours a over b."""
    if a[3] == 255 or b[3] == 0:
        return a
    aa, ba = a[3] / 255.0, b[3] / 255.0
    oa = aa + ba * (1 - aa)
    if oa <= 0:
        return CLEAR
    ch = [int(round((a[i] * aa + b[i] * ba * (1 - aa)) / oa)) for i in range(3)]
    return (ch[0], ch[1], ch[2], int(round(oa * 255)))


def hexcol(s):
    s = s.lstrip("#")
    r, g, b = int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16)
    a = int(s[6:8], 16) if len(s) == 8 else 255
    return (r, g, b, a)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(4))


def alpha(c, a):
    return (c[0], c[1], c[2], int(a))


# --------------------------------------------------------------------------------------------
# PNG writing and reading (RGBA, 8 bits per channel).

def png_bytes(im):
    raw = bytearray()
    for row in im.px:
        raw.append(0)
        for c in row:
            raw.extend(c if c[3] else CLEAR)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", im.w, im.h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def png_read(data):
    """Decodes an 8-bit RGBA or RGB non-interlaced PNG into an Image (enough for --check)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, w = 8, bytearray(), None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, inter = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or inter:
                raise ValueError("unsupported PNG layout")
        elif kind == b"IDAT":
            idat.extend(body)
    if w is None:
        raise ValueError("PNG without header")
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(bytes(idat))
    stride = w * bpp
    im = Image(w, h)
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        for x in range(w):
            px = tuple(line[x * bpp:(x + 1) * bpp])
            if bpp == 3:
                px = px + (255,)
            im.px[y][x] = px if px[3] else CLEAR
        prev = line
    return im


# --------------------------------------------------------------------------------------------
# Sources.

class Frame:
    def __init__(self, name, image, pivot=(0.5, 0.0), border=None):
        self.name, self.image, self.pivot, self.border = name, image, pivot, border


PAL_LINE = re.compile(r"^(\S)\s*=\s*(#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?)\b")


def load_palette(path):
    pal = {".": CLEAR}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = PAL_LINE.match(line.strip())
            if m:
                pal[m.group(1)] = hexcol(m.group(2))
    return pal


PALETTE = None


def P(ch):
    """The shared palette's colour for a char."""
    return PALETTE[ch]


def grid_image(rows, pal, where):
    w = max(len(r) for r in rows)
    if any(len(r) != w for r in rows):
        raise SystemExit("%s: grid rows differ in length (%s)" % (where, sorted({len(r) for r in rows})))
    im = Image(w, len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in pal:
                raise SystemExit("%s: colour '%s' is not in the palette" % (where, ch))
            im.px[y][x] = pal[ch]
    return im


def parse_source(path, parts, frames):
    """Reads one sprite source file; adds to parts (name -> Image) and frames (ordered list)."""
    pal = dict(PALETTE)
    lines = open(path, encoding="utf-8").read().splitlines()
    cur = None       # [kind, name, opts, grid rows, image]
    rel = os.path.relpath(path, ROOT)

    def finish():
        nonlocal cur
        if cur is None:
            return
        kind, name, opts, rows, im = cur
        where = "%s: %s %s" % (rel, kind, name)
        if rows:
            g = grid_image(rows, pal, where)
            if im is None:
                im = g
            else:
                im.blit(g, 0, im.h - g.h)
        if im is None:
            raise SystemExit(where + ": no pixels")
        if kind == "part":
            parts[name] = im
        else:
            parts[name] = im
            frames.append(Frame(name, im, opts.get("pivot", (0.5, 0.0)), opts.get("border")))
        cur = None

    for n, raw in enumerate(lines, 1):
        line = raw.strip()
        where = "%s:%d" % (rel, n)
        if not line:
            continue
        if line.startswith("# ") or line == "#":
            continue
        m = PAL_LINE.match(line)
        if m and " " in line:
            pal[m.group(1)] = hexcol(m.group(2))
            continue
        if " " not in line:
            if cur is None:
                raise SystemExit(where + ": grid row outside a frame or part")
            cur[3].append(line)
            continue
        words = line.split()
        key = words[0]
        if key in ("part", "frame"):
            finish()
            opts = {}
            i = 2
            while i < len(words):
                if words[i] == "pivot":
                    opts["pivot"] = (float(words[i + 1]), float(words[i + 2]))
                    i += 3
                elif words[i] == "size":
                    opts["size"] = (int(words[i + 1]), int(words[i + 2]))
                    i += 3
                elif words[i] == "border":
                    opts["border"] = [int(v) for v in words[i + 1:i + 5]]
                    i += 5
                else:
                    raise SystemExit(where + ": unknown option " + words[i])
            im = Image(*opts["size"]) if "size" in opts else None
            cur = [key, words[1], opts, [], im]
        elif key in ("layer", "copy", "recolor", "shift"):
            if cur is None:
                raise SystemExit(where + ": %s outside a frame" % key)
            if cur[3]:
                # a grid already given: turn it into the image so layers draw over it
                g = grid_image(cur[3], pal, where)
                cur[4] = g if cur[4] is None else cur[4]
                if cur[4] is not g:
                    cur[4].blit(g, 0, cur[4].h - g.h)
                cur[3] = []
            if key == "recolor":
                cur[4].recolor({pal[words[1]]: pal[words[2]]})
                continue
            if key == "shift":
                dx, dy = int(words[1]), int(words[2])
                moved = Image(cur[4].w, cur[4].h)
                moved.blit(cur[4], dx, -dy)
                cur[4] = moved
                continue
            src = parts.get(words[1])
            if src is None:
                raise SystemExit(where + ": unknown part " + words[1])
            flags = words[2:] if key == "copy" else words[4:]
            src = src.flipped("flipx" in flags, "flipy" in flags) if ("flipx" in flags or "flipy" in flags) else src
            if "rotcw" in flags or "rotccw" in flags:
                src = src.rotated("rotcw" in flags)
            if key == "copy":
                cur[4] = src.copy()
            else:
                if cur[4] is None:
                    raise SystemExit(where + ": layer needs `size` or `copy` first")
                dx, dy = int(words[2]), int(words[3])
                cur[4].blit(src, dx, cur[4].h - dy - src.h)
        else:
            raise SystemExit(where + ": unknown directive " + key)
    finish()


def load_sources(atlas):
    parts, frames = {}, []
    d = os.path.join(SRC, atlas)
    if os.path.isdir(d):
        for fn in sorted(os.listdir(d)):
            if fn.endswith(".txt"):
                parse_source(os.path.join(d, fn), parts, frames)
    return parts, frames


# --------------------------------------------------------------------------------------------
# Procedural drawing helpers.

def fill_rect(im, x, y, w, h, c):
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            im.set(xx, yy, c)


def disc(im, cx, cy, r, c, soft=False):
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r - 1), int(cx + r + 2)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r:
                if soft:
                    im.plot(x, y, alpha(c, c[3] * (1 - d / r) ** 1.5))
                else:
                    im.plot(x, y, c)


def outline(im, c, diagonal=False):
    """Adds a 1 px outline of colour c around the opaque pixels (in place, inside the bounds)."""
    src = im.copy()
    for y in range(im.h):
        for x in range(im.w):
            if src.px[y][x][3]:
                continue
            nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
            if diagonal:
                nb += [(1, 1), (-1, -1), (1, -1), (-1, 1)]
            if any(src.get(x + dx, y + dy)[3] > 128 for dx, dy in nb):
                im.px[y][x] = c


def flame(w, h, frame, seed, palette=None):
    """A flickering flame of w x h, base at the bottom. Frames 0..3 loop smoothly."""
    pal = palette or [P("R"), P("o"), P("O"), P("y"), P("Y"), P("Z")]
    im = Image(w, h)
    ph = frame * math.pi / 2
    cx = (w - 1) / 2.0
    for y in range(h):
        t = (h - 1 - y) / max(1.0, h - 1.0)          # 0 at the base, 1 at the tip
        sway = math.sin(t * 3.2 + ph + seed) * t * (w * 0.16) + math.sin(ph * 2 + seed * 3) * t * t * 0.8
        half = (w / 2.0) * (math.sin(math.pi * min(1.0, 0.18 + t * 0.95)) ** 0.9) * (1.0 - 0.55 * t)
        half *= 1.0 + 0.10 * math.sin(ph + t * 5 + seed)
        for x in range(w):
            d = abs(x - cx - sway) / max(half, 0.01)
            if d > 1.0:
                continue
            heat = (1.0 - d) * 0.75 + (1.0 - t) * 0.65 - 0.25
            heat += (rnd(seed, frame, x, y) - 0.5) * 0.12
            k = int(max(0, min(len(pal) - 1, heat * len(pal))))
            im.px[y][x] = pal[k]
    # loose tongues above the tip, different each frame
    for i in range(2):
        tx = int(round(cx + math.sin(ph + i * 2.1 + seed) * w * 0.25))
        ty = int(h * (0.12 + 0.18 * rnd(seed, frame, i, 7)))
        if im.get(tx, ty)[3] == 0 and im.get(tx, ty + 2)[3]:
            im.set(tx, ty, pal[1])
            im.set(tx, ty + 1, pal[2])
    return im


def glow(r, c, strength=1.0):
    size = int(r * 2)
    im = Image(size, size)
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
            if d < 1:
                # banded so it stays pixel-art and not a smooth airbrush
                a = (1 - d) ** 2 * 255 * strength
                a = int(a / 24) * 24
                if a > 0:
                    im.px[y][x] = alpha(c, min(255, a))
    return im


# --------------------------------------------------------------------------------------------
# The tile set. Every tile is drawn by a function of its own coordinates, so all variants tile.

def brick_base(variant, x0=0, y0=0):
    """A 16x16 wall of big blocks: rows 8 px tall, the lower row's joint offset by 8."""
    im = Image(TILE, TILE)
    mortar = P("1")
    for y in range(TILE):
        for x in range(TILE):
            row = y // 8
            yy = y % 8
            # top row: one long block (joint at x=0) or two blocks for some variants
            if row == 0:
                split = variant in (1, 3)
                bx = x % 8 if split else x
                bw = 8 if split else 16
                block = (x // 8) if split else 0
            else:
                bx = (x + 8) % 16
                bw = 16
                block = 2 + ((x + 8) // 16)
            if yy == 7 or bx == 0:
                im.px[y][x] = mortar
                continue
            tone = 3 + (hash32(variant, row, block, 5) % 3 == 0)   # some blocks a step lighter
            c = P(str(tone))
            if yy == 0:
                c = P(str(tone + 1))                       # lit top edge
            elif bx == 1:
                c = P(str(tone)) if yy > 3 else P(str(tone + 1))
            elif yy == 6 or bx == bw - 1:
                c = P(str(tone - 1))                       # shadowed bottom/right
            n = rnd(variant, x, y, 11)
            if 0 < yy < 6 and 1 < bx < bw - 1:
                if n < 0.06:
                    c = P(str(tone - 1))
                elif n > 0.965:
                    c = P(str(tone + 1))
            im.px[y][x] = c
    # per-variant wear: a chipped block corner, or pitting
    if variant == 2:
        for (x, y) in [(14, 0), (13, 0), (14, 1), (12, 0)]:
            im.px[y][x] = P("1")
        im.px[1][13] = P("2")
        im.px[2][14] = P("2")
    if variant == 3:
        for (x, y) in [(4, 10), (6, 11), (5, 12), (3, 12)]:
            im.px[y][x] = P("2")
        im.px[11][5] = P("1")
    return im


def solid_tile(mask, variant=0):
    """Wall tile with exposed sides given by mask: 1 top, 2 right, 4 bottom, 8 left."""
    im = brick_base(variant)
    top, right, bottom, left = mask & 1, mask & 2, mask & 4, mask & 8
    if top:
        # a floor: flat capstones with a lit walking edge
        for x in range(TILE):
            im.px[0][x] = P("7")
            im.px[1][x] = P("6")
            im.px[2][x] = P("5")
            im.px[3][x] = P("5") if rnd(variant, x, 3) > 0.15 else P("4")
            im.px[4][x] = P("4")
            im.px[5][x] = P("1")
        # cap joint
        for y in range(1, 5):
            im.px[y][(variant * 5 + 3) % 16] = P("2" if y > 1 else "5")
        for x in range(TILE):
            if rnd(variant, x, 91) < 0.12:
                im.px[1][x] = P("8")
        # the bricks under the cap start a little lower: darken the old joint row
        for x in range(TILE):
            if im.px[6][x] == P("1"):
                im.px[6][x] = P("2")
    if bottom:
        for x in range(TILE):
            im.px[15][x] = P("0")
            im.px[14][x] = P("2") if im.px[14][x] != P("1") else P("1")
            if rnd(variant, x, 77) < 0.18:
                im.px[13][x] = P("2")
    if left:
        for y in range(TILE):
            im.px[y][0] = P("0")
            if not (top and y < 2) and im.px[y][1] != P("1"):
                im.px[y][1] = P("5")
        if top:
            im.px[0][1] = P("6")
    if right:
        for y in range(TILE):
            im.px[y][15] = P("0")
            if not (top and y < 2) and im.px[y][14] != P("1"):
                im.px[y][14] = P("4")
        if top:
            im.px[0][14] = P("6")
    if bottom and left:
        im.px[15][1] = P("0")
    if bottom and right:
        im.px[15][14] = P("0")
    return im


BACK = {"joint": "#0e1119", "dark": "#141824", "mid": "#171c29", "lit": "#1c2232", "crack": "#0a0c12"}


def back_tile(variant):
    """Background masonry: large low-contrast blocks well below the wall's values."""
    im = Image(TILE, TILE)
    dark, mid, lit, joint = (hexcol(BACK[k]) for k in ("dark", "mid", "lit", "joint"))
    for y in range(TILE):
        for x in range(TILE):
            row = y // 8
            off = 0 if row == 0 else 8
            bx = (x + off) % 16
            yy = y % 8
            if yy == 7 or bx == 0:
                im.px[y][x] = joint
                continue
            c = mid if hash32(variant, row, (x + off) // 16, 3) % 2 else dark
            if yy == 0 and rnd(variant, x, y) > 0.3:
                c = lit
            if rnd(variant, x, y, 5) < 0.04:
                c = joint
            im.px[y][x] = c
    if variant == 4:        # cracked
        for (x, y) in [(3, 1), (4, 2), (4, 3), (5, 4), (6, 5), (5, 5), (9, 9), (9, 10), (10, 11), (10, 12)]:
            im.px[y][x] = hexcol(BACK["crack"])
    if variant == 5:        # mossy foot
        for x in range(TILE):
            hgt = 2 + int(3 * rnd(x // 2, 44))
            for y in range(TILE - hgt, TILE):
                im.px[y][x] = hexcol("#1c2b1b") if rnd(x, y, 6) > 0.25 else mid
        for x in range(0, TILE, 3):
            im.px[TILE - 2 - int(3 * rnd(x, 45))][x] = hexcol("#2a3f25")
    return im


def back_window(part):
    """A barred arch window, two tiles tall (part 0 top, 1 bottom)."""
    full = Image(TILE, TILE * 2)
    top = back_tile(1 if part == 0 else 2)
    a, b = back_tile(1), back_tile(2)
    full.blit(a, 0, 0)
    full.blit(b, 0, TILE)
    hole = hexcol("#0a0c12")
    moon = hexcol("#1b2740")
    for y in range(4, 30):
        for x in range(3, 13):
            cx = 7.5
            if y < 9 and math.hypot(x - cx, (y - 9) * 1.0) > 5.2:
                continue
            edge = (x in (3, 12)) or (y < 9 and math.hypot(x - cx, y - 9) > 4.3) or y == 29
            full.px[y][x] = P("4") if edge else (moon if y < 14 else hole)
    for x in (6, 9):
        for y in range(5, 29):
            full.px[y][x] = P("5") if y % 6 else P("6")
    for x in range(4, 12):
        full.px[16][x] = P("5")
    for x in range(2, 14):
        full.px[29][x] = P("5")
        full.px[30][x] = P("3")
    del top
    return full.crop(0, part * TILE, TILE, TILE)


def plank_platform(kind):
    """Wooden one-way platform: kind is 'l', 'm', 'r' or 's' (single)."""
    im = Image(TILE, TILE)
    x0 = 1 if kind in "ls" else 0
    x1 = 14 if kind in "rs" else 15
    for x in range(x0, x1 + 1):
        im.px[0][x] = P("V")
        im.px[1][x] = P("v")
        im.px[2][x] = P("v") if rnd(x, 2, 8) > 0.2 else P("W")
        im.px[3][x] = P("W")
        im.px[4][x] = P("w")
        im.px[5][x] = P("0")
    if kind in "ms":
        for y in range(0, 5):
            im.px[y][8] = P("w")
    # a cross beam under the boards
    for x in range(max(x0, 3), min(x1, 12) + 1):
        im.px[6][x] = P("W") if x not in (3, 12) else P("w")
        im.px[7][x] = P("0")
    for nx in (3, 12):
        im.px[2][nx] = P("7")
    if kind in "ls":
        for y in range(1, 5):
            im.px[y][0] = P("0")
        im.px[0][1] = P("0")
        im.px[5][1] = P("0")
    if kind in "rs":
        for y in range(1, 5):
            im.px[y][15] = P("0")
        im.px[0][14] = P("0")
        im.px[5][14] = P("0")
    return im


def stone_platform(kind):
    """A stone ledge one-way platform with a carved corbel under each tile."""
    im = Image(TILE, TILE)
    x0 = 1 if kind in "ls" else 0
    x1 = 14 if kind in "rs" else 15
    for x in range(x0, x1 + 1):
        im.px[0][x] = P("7")
        im.px[1][x] = P("6")
        for y in (2, 3, 4):
            im.px[y][x] = P("5") if rnd(x, y, 31) > 0.1 else P("4")
        im.px[5][x] = P("3")
        im.px[6][x] = P("0")
    if kind == "m":
        for y in range(1, 6):
            im.px[y][0] = P("3")
    for (y, a, b, c) in [(6, 5, 10, "4"), (7, 6, 9, "3"), (8, 7, 8, "2")]:
        for x in range(a, b + 1):
            im.px[y][x] = P(c)
    for (x, y) in [(4, 6), (11, 6), (5, 7), (10, 7), (6, 8), (9, 8), (7, 9), (8, 9)]:
        im.px[y][x] = P("0")
    if kind in "ls":
        for y in range(1, 6):
            im.px[y][0] = P("0")
        im.px[0][1] = P("0")
    if kind in "rs":
        for y in range(1, 6):
            im.px[y][15] = P("0")
        im.px[0][14] = P("0")
    return im


def chain_tile(end=False):
    im = Image(TILE, TILE)
    dark, mid, lit = P("2"), P("5"), P("7")
    for i in range(0, TILE, 4):
        if end and i >= 8:
            break
        if (i // 4) % 2 == 0:   # link seen face-on
            for (x, y, c) in [(7, 0, mid), (8, 0, mid), (6, 1, mid), (9, 1, dark), (6, 2, lit), (9, 2, dark),
                              (7, 3, mid), (8, 3, dark)]:
                im.set(x, i + y, c)
        else:                   # link seen edge-on
            for y in range(4):
                im.set(7, i + y, lit if y == 1 else mid)
                im.set(8, i + y, dark)
    if end:
        # shackle
        for (x, y) in [(5, 9), (10, 9), (4, 10), (11, 10), (4, 11), (11, 11), (4, 12), (11, 12), (5, 13),
                       (10, 13), (6, 14), (7, 14), (8, 14), (9, 14)]:
            im.set(x, y, mid)
        for x in range(5, 11):
            im.set(x, 8, lit)
        im.set(4, 12, dark)
        im.set(5, 13, dark)
    return im


def moss_tile(variant):
    """Moss hanging from the underside of a ledge (an overlay)."""
    im = Image(TILE, TILE)
    for x in range(TILE):
        hgt = int(2 + 5 * rnd(variant, x // 2, 3) * (1 if (x + variant) % 5 else 1.6))
        for y in range(hgt):
            c = P("E") if y < hgt - 1 else P("e")
            if y == 0 and rnd(variant, x, 4) > 0.5:
                c = P("f")
            im.set(x, y, c)
    for x in range(TILE):
        if rnd(variant, x, 9) < 0.2:
            for y in range(8):
                if im.get(x, y)[3] == 0:
                    im.set(x, y, P("e"))
                    im.set(x, y + 1, P("e"))
                    break
    return im


def crack_tile(variant):
    im = Image(TILE, TILE)
    pts = [(3, 0), (4, 1), (4, 2), (5, 3), (6, 4), (6, 5), (5, 6), (5, 7), (6, 8), (7, 9), (8, 10),
           (8, 11), (9, 12), (10, 13), (10, 14), (11, 15), (6, 6), (7, 6), (8, 7)]
    if variant == 1:
        pts = [(15 - x, y) for (x, y) in pts if y < 11] + [(3, 9), (2, 10)]
    for (x, y) in pts:
        im.set(x, y, hexcol("#0b0d14d0"))
        if im.get(x + 1, y)[3] == 0:
            im.set(x + 1, y, hexcol("#6d7b9640"))
    return im


def web_tile(right=False):
    im = Image(TILE, TILE)
    c = hexcol("#c8d0e080")
    c2 = hexcol("#c8d0e050")
    for i in range(14):
        im.set(i, 0, c)
        im.set(0, i, c)
        im.set(i, i, c)
    for r in (4, 8, 12):
        for t in range(0, r + 1):
            x = t
            y = r - t
            if (x * 3 + y) % 2 == 0:
                im.set(x, y, c2)
    return im.flipped(True) if right else im


def skull_tile():
    rows = [
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        ".....00000......",
        "....0889880.....",
        "....0800808.0...",
        "....0888880080..",
        "...0.06867.0780.",
        "..07800000.08770",
        ".0777770..00000.",
    ]
    pal = dict(PALETTE)
    return grid_image(rows, pal, "skull")


def bones_tile():
    rows = [
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "..00.........0..",
        ".0880000000.070.",
        "..0877777778870.",
        ".08800000000000.",
    ]
    return grid_image(rows, dict(PALETTE), "bones")


def build_tiles():
    """Returns (tile images in id order, role -> ids, per-tile role names)."""
    tiles, roles, names = [], {}, []

    def add(role, im, name):
        roles.setdefault(role, []).append(len(tiles))
        tiles.append(im)
        names.append(name)

    for mask in range(16):
        add("solid", solid_tile(mask, mask % 4), "solid_%d" % mask)
    for v in range(4):
        add("brick", solid_tile(0, v), "brick_%d" % v)
    for v in range(4):
        add("floor", solid_tile(1, v), "floor_%d" % v)
    for v in range(6):
        add("back", back_tile(v), "back_%d" % v)
    add("backWindow", back_window(0), "back_window_top")
    add("backWindow", back_window(1), "back_window_bottom")
    for k in "lmrs":
        add("woodPlatform", plank_platform(k), "wood_platform_" + k)
    for k in "lmrs":
        add("stonePlatform", stone_platform(k), "stone_platform_" + k)
    add("chain", chain_tile(False), "chain")
    add("chain", chain_tile(True), "chain_end")
    add("moss", moss_tile(0), "moss_0")
    add("moss", moss_tile(1), "moss_1")
    add("crack", crack_tile(0), "crack_0")
    add("crack", crack_tile(1), "crack_1")
    add("web", web_tile(False), "web_left")
    add("web", web_tile(True), "web_right")
    add("bones", skull_tile(), "skull")
    add("bones", bones_tile(), "bones")
    return tiles, roles, names


TILE_COLUMNS = 8


def tiles_image(tiles):
    rows = (len(tiles) + TILE_COLUMNS - 1) // TILE_COLUMNS
    im = Image(TILE_COLUMNS * TILE, rows * TILE)
    for i, t in enumerate(tiles):
        im.blit(t, (i % TILE_COLUMNS) * TILE, (i // TILE_COLUMNS) * TILE)
    return im


def tiles_json(roles, names):
    """Tile ids (Tiled local ids; gid = firstgid + id) by role, one role a line."""
    lines = ['{', ' "image": "dungeon.png",', ' "tileSize": %d,' % TILE, ' "columns": %d,' % TILE_COLUMNS,
             ' "solidMaskBits": {"top": 1, "right": 2, "bottom": 4, "left": 8},',
             ' "tiles": {']
    items = list(roles.items())
    for i, (role, ids) in enumerate(items):
        lines.append('  "%s": [%s]%s' % (role, ", ".join(str(v) for v in ids), "," if i + 1 < len(items) else ""))
    lines += [' },', ' "names": {']
    for i, n in enumerate(names):
        lines.append('  "%s": %d%s' % (n, i, "," if i + 1 < len(names) else ""))
    lines += [' }', '}']
    return "\n".join(lines) + "\n"


def tsx_text(count, img_h, roles, names):
    role_of = {}
    for role, ids in roles.items():
        for i in ids:
            role_of[i] = role
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<tileset version="1.8" tiledversion="1.8.2" name="dungeon" tilewidth="%d" tileheight="%d" '
           'tilecount="%d" columns="%d">' % (TILE, TILE, count, TILE_COLUMNS),
           ' <image source="../art/tiles/dungeon.png" width="%d" height="%d"/>' % (TILE_COLUMNS * TILE, img_h)]
    for i in range(count):
        out.append(' <tile id="%d">' % i)
        out.append('  <properties>')
        out.append('   <property name="name" value="%s"/>' % names[i])
        out.append('   <property name="role" value="%s"/>' % role_of[i])
        out.append('  </properties>')
        out.append(' </tile>')
    out.append('</tileset>')
    return "\n".join(out) + "\n"


# --------------------------------------------------------------------------------------------
# Procedural sprite frames, registered per atlas. Each returns a list of Frames.

PROCEDURAL = {}


def procedural(atlas):
    def deco(fn):
        PROCEDURAL.setdefault(atlas, []).append(fn)
        return fn
    return deco


def line(im, x0, y0, x1, y1, c):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        im.set(x0, y0, c)
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def ellipse(im, cx, cy, rx, ry, c):
    for y in range(int(cy - ry - 1), int(cy + ry + 2)):
        for x in range(int(cx - rx - 1), int(cx + rx + 2)):
            if rx > 0 and ry > 0 and ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                im.set(x, y, c)


def frame_of(name, im, pivot=(0.5, 0.0), border=None):
    return Frame(name, im, pivot, border)


def arch_mask(w, h, r, x, y):
    """Inside an arch of width w, height h with a round top of radius r (top-left origin)."""
    cx = (w - 1) / 2.0
    if y >= r:
        return 0 <= x < w
    return math.hypot(x - cx, (y - r) * (w / 2.0) / r) <= w / 2.0


def door_arch(gold=False):
    """The stone frame of a door, 24x32, with the doorway cut out (transparent)."""
    W, H = 24, 32
    im = Image(W, H)
    for y in range(H):
        for x in range(W):
            if not arch_mask(W, H, 12, x, y):
                continue
            inner = 3 <= x < W - 3 and y >= 3 and arch_mask(W - 6, H, 9, x - 3, y - 3)
            if inner:
                continue
            # blocks of the frame
            joint = (y % 6 == 5 and (x < 3 or x >= W - 3)) or (y < 12 and (x + y) % 7 == 0)
            c = P("2") if joint else (P("5") if (x + y) % 9 else P("6"))
            if x in (0, W - 1):
                c = P("4")
            im.px[y][x] = c
    outline_in(im, P("0"))
    if gold:
        for y in range(H):
            for x in range(W):
                if im.px[y][x] == P("6"):
                    im.px[y][x] = P("h")
        # keystone
        for (x, y) in [(11, 0), (12, 0), (10, 1), (11, 1), (12, 1), (13, 1), (11, 2), (12, 2)]:
            im.px[y][x] = P("G")
        im.px[1][11] = P("H")
    return im


def outline_in(im, c):
    """Darkens the opaque pixels that border transparency (outline kept inside the shape)."""
    src = im.copy()
    for y in range(im.h):
        for x in range(im.w):
            if src.px[y][x][3] and any(src.get(x + dx, y + dy)[3] == 0 or not (0 <= x + dx < im.w and 0 <= y + dy < im.h)
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                im.px[y][x] = c


def door_leaf(w, h, look):
    """A plank door leaf of w x h (h includes a round top drawn by the caller's mask)."""
    im = Image(w, h)
    for y in range(h):
        for x in range(w):
            plank = x // 3
            c = P("v") if plank % 2 else P("W")
            if x % 3 == 2:
                c = P("w")
            if look == "exit":
                c = P("W") if plank % 2 else P("w")
                if x % 3 == 2:
                    c = P("0")
            if rnd(x, y, 17) < 0.05:
                c = P("w")
            im.px[y][x] = c
    for by in (h // 3, h - 6):
        for x in range(w):
            im.px[by][x] = P("k")
            im.px[by + 1][x] = P("l") if look != "exit" else P("h")
        for x in range(1, w, 4):
            im.px[by][x] = P("L") if look != "exit" else P("H")
    return im


def draw_door(look, opening):
    """look: 'wood' or 'exit'; opening 0 (closed) .. 3 (fully open)."""
    W, H = 24, 32
    im = Image(W, H)
    gold = look == "exit"
    iw, ih = 18, 29
    # the dark doorway (light pouring out for the exit)
    for y in range(3, H):
        for x in range(3, 3 + iw):
            if arch_mask(iw, ih, 9, x - 3, y - 3):
                if gold:
                    t = (y - 3) / ih
                    c = mix(P("Y"), P("O"), t * 0.8) if opening else P("x")
                    c = P("Z") if opening and abs(x - 11.5) < 3 and y > 8 else c
                else:
                    c = P("x") if y < H - 3 else P("1")
                im.px[y][x] = c
    widths = [iw, 12, 7, 3]
    lw = widths[opening]
    leaves = [(3, lw)] if not gold else [(3, max(1, lw // 2)), (3 + iw - max(1, lw // 2), max(1, lw // 2))]
    if gold and opening == 0:
        leaves = [(3, iw // 2), (3 + iw // 2, iw // 2)]
    for (lx, w) in leaves:
        leaf = door_leaf(w, ih, look)
        for y in range(ih):
            for x in range(w):
                if arch_mask(iw, ih, 9, lx - 3 + x, y) or opening:
                    if opening and not arch_mask(iw, ih, 9, lx - 3 + x, y):
                        continue
                    c = leaf.px[y][x]
                    if opening and (x == w - 1 if lx == 3 else x == 0):
                        c = P("w")     # the leaf's edge seen as it swings
                    im.px[3 + y][lx + x] = c
    if opening == 0:
        if gold:
            # light leaks through the seam, and a crown is set across it
            for y in range(4, H - 2):
                if im.px[y][11][3] and im.px[y][11] != P("0"):
                    im.px[y][11] = P("w")
                    im.px[y][12] = P("y") if y > 6 else P("O")
            crown = ["h.hh.h", "hHhhHh", "GGGGGG", ".gggg."]
            for dy, row in enumerate(crown):
                for dx, ch in enumerate(row):
                    if ch != ".":
                        im.px[12 + dy][9 + dx] = P(ch)
            for (x, y) in [(9, 20), (14, 20)]:
                im.px[y][x] = P("h")
                im.px[y + 1][x] = P("G")
        else:
            for (x, y) in [(16, 19), (17, 20), (16, 21), (15, 20)]:
                im.px[y][x] = P("l")
            im.px[20][16] = P("0")
            im.px[19][16] = P("L")
    im.blit(door_arch(gold), 0, 0)
    # threshold
    for x in range(1, W - 1):
        im.px[H - 1][x] = P("0")
        im.px[H - 2][x] = P("6") if x % 5 else P("5")
    return im


def draw_door_shut():
    im = draw_door("wood", 0)
    # boards nailed across a door that leads nowhere this level
    for (y0, y1) in ((10, 16), (22, 16)):
        for x in range(3, 21):
            t = (x - 3) / 17.0
            y = int(round(y0 + (y1 - y0) * t))
            for dy in (-1, 0, 1):
                im.set(x, y + dy, P("V") if dy < 0 else (P("v") if dy == 0 else P("w")))
            im.set(x, y - 2, P("0"))
            im.set(x, y + 2, P("0"))
        im.set(4, y0, P("7"))
        im.set(19, int(round(y0 + (y1 - y0) * 16 / 17.0)), P("7"))
    return im


def draw_gate(raise_px):
    W, H = 16, 48
    im = Image(W, H)
    g = Image(W, H)
    for x in (1, 5, 9, 13):
        for y in range(0, H - 3):
            g.px[y][x] = P("l")
            g.px[y][x + 1] = P("k")
        # spikes
        g.px[H - 3][x] = P("L")
        g.px[H - 3][x + 1] = P("k")
        g.px[H - 2][x] = P("l")
        g.px[H - 1][x] = P("k")
    for cy in range(4, H - 6, 10):
        for x in range(0, W):
            g.px[cy][x] = P("k")
            g.px[cy + 1][x] = P("4")
        for x in (1, 5, 9, 13):
            g.px[cy][x] = P("L")
    for y in range(H):
        for x in range(W):
            if g.px[y][x][3]:
                im.set(x, y - raise_px, g.px[y][x])
    outline(im, P("0"))
    return im


def draw_lever(on):
    im = Image(16, 16)
    # stone base block
    for y in range(11, 16):
        for x in range(3, 13):
            im.px[y][x] = P("5") if y == 11 else (P("4") if y < 14 else P("3"))
    for x in range(3, 13):
        im.px[15][x] = P("0")
    ang = math.radians(35 if on else -35)
    px, py = 8, 12
    for i in range(10):
        x = int(round(px + math.sin(ang) * i))
        y = int(round(py - math.cos(ang) * i))
        im.set(x, y, P("V") if i % 3 else P("v"))
        im.set(x + (1 if on else -1), y, P("w"))
    kx = int(round(px + math.sin(ang) * 10))
    ky = int(round(py - math.cos(ang) * 10))
    disc(im, kx + 0.5, ky + 0.5, 2.0, P("C" if on else "R"))
    im.set(kx, ky - 1, P("q"))
    outline(im, P("0"))
    # socket slot
    for x in range(6, 11):
        im.px[11][x] = P("1")
    im.px[11][7] = P("0")
    im.px[11][8] = P("0")
    # lamp: green when on, dim red when off
    im.px[13][4] = P("f") if on else P("r")
    return im


def draw_plate(down):
    im = Image(16, 6)
    top = 4 if down else 2
    for y in range(top, 6):
        for x in range(1, 15):
            im.px[y][x] = P("6") if y == top else (P("4") if y < 5 else P("2"))
    for x in range(0, 16):
        im.px[5][x] = P("0")
    for y in range(top, 6):
        im.px[y][0] = P("0")
        im.px[y][15] = P("0")
    for x in range(1, 15):
        im.set(x, top - 1, P("0"))
    im.px[top][7] = P("y") if down else P("7")
    im.px[top][8] = P("y") if down else P("7")
    return im


def draw_chest(opened, locked=False):
    W, H = 16, 16
    im = Image(W, H)
    body_top = 8
    for y in range(body_top, 15):
        for x in range(1, 15):
            c = P("v") if (y - body_top) % 3 else P("W")
            im.px[y][x] = c
    for x in range(1, 15):
        im.px[14][x] = P("w")
    for y in range(body_top, 15):
        for x in (1, 2, 13, 14):
            im.px[y][x] = P("G") if x in (1, 14) else P("g")
    if not opened:
        for y in range(3, body_top):
            for x in range(1, 15):
                if y == 3 and x in (1, 14):
                    continue
                im.px[y][x] = P("V") if y == 4 else P("v")
        for x in range(1, 15):
            im.px[body_top - 1][x] = P("W")
        for y in range(3, body_top):
            for x in (1, 2, 13, 14):
                if im.px[y][x][3]:
                    im.px[y][x] = P("h") if x in (1, 14) else P("G")
        # the lock
        for (x, y, c) in [(7, 6, "h"), (8, 6, "h"), (6, 7, "G"), (7, 7, "H"), (8, 7, "h"), (9, 7, "G"),
                          (6, 8, "G"), (7, 8, "0"), (8, 8, "G"), (9, 8, "g"), (7, 9, "g"), (8, 9, "g")]:
            im.px[y][x] = P(c)
        if locked:
            gold_to_steel = {P("h"): P("L"), P("G"): P("l"), P("g"): P("k"), P("H"): P("*")}
            im.recolor(gold_to_steel)
            for (x, y, c) in [(7, 5, "L"), (8, 5, "L"), (6, 6, "L"), (9, 6, "l"), (6, 7, "h"), (7, 7, "h"),
                              (8, 7, "h"), (9, 7, "G"), (6, 8, "h"), (7, 8, "0"), (8, 8, "G"), (9, 8, "G"),
                              (6, 9, "G"), (7, 9, "0"), (8, 9, "G"), (9, 9, "g"), (7, 10, "g"), (8, 10, "g")]:
                im.px[y][x] = P(c)
    else:
        # lid thrown back, gold heaped inside
        for y in range(1, 5):
            for x in range(2, 14):
                im.px[y][x] = P("w") if y != 2 else P("W")
        for x in range(2, 14):
            im.px[1][x] = P("G")
        for y in range(1, 5):
            for x in (2, 13):
                im.px[y][x] = P("G")
        for y in range(5, body_top):
            for x in range(2, 14):
                im.px[y][x] = P("0") if y > 5 else P("w")
        for (x, y) in [(3, 7), (4, 6), (5, 6), (6, 7), (7, 6), (8, 6), (9, 6), (10, 7), (11, 6), (12, 7)]:
            im.px[y][x] = P("h")
            im.px[y + 1][x] = P("G")
        im.px[6][5] = P("H")
        im.px[6][9] = P("H")
    outline(im, P("0"))
    return im


def draw_crate():
    im = Image(16, 16)
    for y in range(16):
        for x in range(16):
            edge = x < 2 or x > 13 or y < 2 or y > 13
            c = P("V") if edge else (P("W") if (y // 4) % 2 else P("v"))
            if not edge and y % 4 == 3:
                c = P("w")
            im.px[y][x] = c
    for i in range(2, 14):
        im.px[i][i] = P("V")
        im.px[i][min(15, i + 1)] = P("w")
    for (x, y) in [(2, 2), (13, 2), (2, 13), (13, 13)]:
        im.px[y][x] = P("6")
    outline_in(im, P("0"))
    for x in range(1, 15):
        im.px[1][x] = P("V") if im.px[1][x] != P("0") else P("0")
    return im


def draw_barrel():
    im = Image(14, 16)
    for y in range(1, 15):
        bulge = 1.0 - ((y - 7.5) / 8.0) ** 2 * 0.35
        half = 6.5 * bulge
        for x in range(14):
            d = (x + 0.5 - 7) / half
            if abs(d) <= 1:
                c = P("V") if d < -0.35 else (P("v") if d < 0.4 else P("W"))
                if x % 3 == 0:
                    c = P("w")
                im.px[y][x] = c
    for by in (3, 12):
        for x in range(14):
            if im.px[by][x][3]:
                im.px[by][x] = P("6") if x < 6 else P("4")
    for x in range(3, 11):
        im.px[1][x] = P("W")
    outline(im, P("0"))
    return im


def draw_block():
    """The physics showcase's stone block: a squat cut stone with a carved rune."""
    im = Image(16, 16)
    for y in range(1, 16):
        for x in range(16):
            c = P("5")
            if y <= 2:
                c = P("7")
            elif x <= 1:
                c = P("6")
            elif x >= 14 or y >= 14:
                c = P("3")
            elif rnd(x, y, 71) < 0.08:
                c = P("4")
            im.px[y][x] = c
    for (x, y) in [(7, 5), (8, 5), (6, 6), (9, 6), (5, 7), (10, 7), (5, 8), (10, 8), (6, 9), (9, 9), (7, 10), (8, 10)]:
        im.px[y][x] = P("2")
    for (x, y) in [(7, 7), (8, 7), (7, 8), (8, 8)]:
        im.px[y][x] = P("3")
    outline_in(im, P("0"))
    return im


def draw_coin(i):
    im = Image(8, 8)
    widths = [3.5, 2.8, 1.6, 0.6, 1.6, 2.8]
    rx = widths[i]
    ellipse(im, 4, 4, max(rx, 0.9), 3.5, P("G"))
    if rx > 1:
        ellipse(im, 4 - rx * 0.15, 4, max(rx - 1.1, 0.5), 2.4, P("h"))
    for y in range(8):
        for x in range(8):
            if im.px[y][x] == P("h") and x < 4 - rx * 0.3 and y < 4:
                im.px[y][x] = P("H")
    if i == 3:
        for y in range(1, 7):
            im.px[y][4] = P("h")
            im.px[y][3] = P("G")
    outline(im, P("g"))
    return im


@procedural("props")
def props_frames(parts):
    out = []
    base = parts["brazier_base"]
    W, H = 16, 30
    un = Image(W, H)
    un.blit(base, 0, H - base.h)
    un.blit(parts["brazier_ash"], 0, H - base.h - 1)
    out.append(frame_of("brazier_unlit", un))
    for i in range(4):
        im = Image(W, H)
        im.blit(flame(12, 18, i, 1.3), 2, H - base.h - 16)
        im.blit(base, 0, H - base.h)
        lit = parts["brazier_coals"]
        im.blit(lit, 0, H - base.h - 1)
        out.append(frame_of("brazier_lit_%d" % i, im))
    stick = parts["torch_stick"]
    TW, TH = 10, 22
    im = Image(TW, TH)
    im.blit(stick, 0, TH - stick.h)
    out.append(frame_of("torch_unlit", im, (0.5, 0.0)))
    for i in range(4):
        im = Image(TW, TH)
        im.blit(flame(8, 13, i, 4.1), 1, TH - stick.h - 11)
        im.blit(stick, 0, TH - stick.h)
        out.append(frame_of("torch_lit_%d" % i, im, (0.5, 0.0)))
    out.append(frame_of("door_shut", draw_door_shut()))
    out.append(frame_of("door_closed", draw_door("wood", 0)))
    for k in range(1, 4):
        out.append(frame_of("door_open_%d" % (k - 1), draw_door("wood", k)))
    out.append(frame_of("exit_door_closed", draw_door("exit", 0)))
    for k in range(1, 4):
        out.append(frame_of("exit_door_open_%d" % (k - 1), draw_door("exit", k)))
    out.append(frame_of("lever_off", draw_lever(False)))
    out.append(frame_of("lever_on", draw_lever(True)))
    out.append(frame_of("plate_up", draw_plate(False)))
    out.append(frame_of("plate_down", draw_plate(True)))
    for k, r in enumerate([0, 12, 24, 36, 44]):
        name = "gate_closed" if r == 0 else ("gate_open" if r == 44 else "gate_opening_%d" % (k - 1))
        out.append(frame_of(name, draw_gate(r)))
    out.append(frame_of("chest_closed", draw_chest(False)))
    out.append(frame_of("chest_locked", draw_chest(False, True)))
    out.append(frame_of("chest_open", draw_chest(True)))
    for i in range(6):
        out.append(frame_of("coin_%d" % i, draw_coin(i), (0.5, 0.5)))
    # physics bodies turn about their centre
    out.append(frame_of("crate", draw_crate(), (0.5, 0.5)))
    out.append(frame_of("barrel", draw_barrel(), (0.5, 0.5)))
    out.append(frame_of("stone_block", draw_block(), (0.5, 0.5)))
    return out


ELEMENTS = {
    # name: (dark, mid, light, bright) and the handle colours
    "plain": ("k", "l", "L", "*"),
    "fire": ("R", "o", "O", "Y"),
    "storm": ("p", "P", "i", "X"),
    "water": ("b", "B", "u", "U"),
    "earth": ("n", "N", "f", "E"),
    "king": ("g", "G", "h", "H"),
}


def draw_knife(knife, element, frame):
    dark, mid, light, bright = (P(c) for c in ELEMENTS[element])
    W, H = 20, 8
    im = Image(W, H)
    k = knife.copy()
    if element != "plain":
        k.recolor({P("L"): light, P("*"): bright, P("l"): mid})
    if element == "king":
        k.recolor({P("V"): P("P"), P("v"): P("p"), P("W"): P("p")})
    if element == "earth":
        k.recolor({P("V"): P("N"), P("v"): P("n"), P("W"): P("n")})
    # the trail behind the knife: a clean streak that tapers, with a few loose bits
    ox = W - k.w
    length = ox - (1 if frame else 0)
    for i in range(length):
        x = ox - 1 - i
        t = 1.0 - i / float(ox)          # 1 at the handle, 0 at the far end
        c = light if t > 0.65 else (mid if t > 0.35 else dark)
        a = 255 if element != "plain" else int(110 * t)
        im.set(x, 3, alpha(c, a))
        if t > 0.45:
            im.set(x, 4, alpha(mid if element != "plain" else c, a))
    if element != "plain":
        for j in range(3):
            x = int(2 + rnd(element, frame, j) * (ox - 3))
            y = 2 if (j + frame) % 2 else 5
            im.set(x, y, mid)
    if element == "storm":
        for (x, y) in ([(3, 1), (4, 2), (3, 3)] if frame == 0 else [(2, 6), (3, 5), (4, 6)]):
            im.set(x + 2, y, P("Y"))
    im.blit(k, ox, 1)
    return im


def draw_orb(element, frame):
    dark, mid, light, bright = (P(c) for c in ELEMENTS[element])
    im = Image(12, 12)
    r = 4.6 + (0.3 if frame else 0)
    for y in range(12):
        for x in range(12):
            d = math.hypot(x + 0.5 - 6, y + 0.5 - 6)
            if d <= r:
                # lit from the top-left
                lx = math.hypot(x + 0.5 - 4.6, y + 0.5 - 4.4) / r
                c = bright if lx < 0.25 else (light if lx < 0.65 else (mid if lx < 1.05 else dark))
                im.px[y][x] = c
            elif d <= r + 1.2:
                im.px[y][x] = alpha(light, 90 if frame else 60)
    im.set(4, 3, P("X"))
    if element == "storm":
        for (x, y) in [(6, 3), (5, 4), (6, 5), (5, 6), (6, 7)]:
            im.set(x + frame, y + 1, P("Y"))
    if element == "king":
        for (x, y) in [(4, 5), (6, 4), (8, 5), (4, 6), (5, 6), (6, 6), (7, 6), (8, 6), (4, 7), (5, 7), (6, 7), (7, 7), (8, 7)]:
            im.set(x, y, P("p"))
        im.set(6, 5, P("p"))
    if element == "earth":
        for (x, y) in [(7, 7), (8, 6), (5, 8)]:
            im.set(x, y, P("e"))
    if element == "water":
        im.set(7, 7, P("b"))
        im.set(6, 8, P("b"))
    if element == "fire":
        im.set(6, 7 - frame, P("Z"))
    return im


def puff(w, h, frame, count, seed, colours, spread, rise):
    """Round puffs that spread, rise and shrink over four frames, lit from above."""
    im = Image(w, h)
    t = frame / 3.0
    light, shade = colours
    fade = [255, 235, 190, 120][frame]
    blobs = []
    for i in range(count):
        side = -1 if i % 2 else 1
        k = (i // 2 + 1) / float((count + 1) // 2)
        dist = spread * k * (0.45 + 0.75 * t)
        cx = w / 2.0 + side * dist
        cy = h - 2.2 - rise * t - (1 - k) * 1.2
        r = (2.4 - 1.0 * k + rnd(seed, i) * 0.5) * ([0.8, 1.0, 0.85, 0.55][frame])
        blobs.append((cx, cy, r))
    for (cx, cy, r) in blobs:
        disc(im, cx, cy, r, alpha(shade, fade))
    for (cx, cy, r) in blobs:
        disc(im, cx - 0.4, cy - 0.6, max(0.5, r - 0.9), alpha(light, fade))
    return im


def ring(w, h, frame):
    im = Image(w, h)
    t = (frame + 1) / 4.0
    rx, ry = (w / 2.0 - 1) * t + 1, (h / 2.0 - 1) * t + 0.6
    for y in range(h):
        for x in range(w):
            d = ((x + 0.5 - w / 2.0) / rx) ** 2 + ((y + 0.5 - h / 2.0) / ry) ** 2
            if 0.55 < d <= 1.0:
                im.px[y][x] = P("U") if frame < 2 else (P("u") if frame == 2 else alpha(P("u"), 140))
    return im


def spark(frame):
    im = Image(13, 13)
    c = 6
    n = [2, 5, 6][frame]
    for i in range(-n, n + 1):
        col = P("Z") if abs(i) < 2 else (P("Y") if abs(i) < 4 else P("y"))
        if frame == 2 and abs(i) < 3:
            continue
        im.set(c + i, c, col)
        im.set(c, c + i, col)
        if abs(i) <= n * 0.6:
            im.set(c + i, c + i, col)
            im.set(c + i, c - i, col)
    if frame == 0:
        disc(im, 6.5, 6.5, 2.2, P("Z"))
    return im


@procedural("fx")
def fx_frames(parts):
    out = []
    for el in ["plain", "fire", "storm", "water", "earth", "king"]:
        for f in range(2):
            out.append(frame_of("knife_%s_%d" % (el, f), draw_knife(parts["knife"], el, f), (0.675, 0.5)))
    for el in ["fire", "storm", "water", "earth", "king"]:
        for f in range(2):
            out.append(frame_of("orb_%s_%d" % (el, f), draw_orb(el, f), (0.5, 0.5)))
    dust = (hexcol("#a89c90"), hexcol("#6f665f"))
    for f in range(4):
        out.append(frame_of("dust_%d" % f, puff(10, 8, f, 4, 3, dust, 2.5, 2)))
    for f in range(4):
        out.append(frame_of("jump_puff_%d" % f, puff(20, 8, f, 7, 8, dust, 6.5, 1.5)))
    for f in range(4):
        out.append(frame_of("double_jump_%d" % f, ring(20, 8, f), (0.5, 0.5)))
    for f in range(3):
        out.append(frame_of("hit_spark_%d" % f, spark(f), (0.5, 0.5)))
    smoke = (hexcol("#55586acc"), hexcol("#3e4152cc"))
    for f in range(4):
        out.append(frame_of("smoke_%d" % f, puff(12, 14, f, 5, 21, smoke, 2.0, 8), (0.5, 0.0)))
    # single-pixel-ish particles
    sp = Image(3, 3)
    for (x, y, c) in [(1, 0, "Y"), (0, 1, "Y"), (1, 1, "Z"), (2, 1, "Y"), (1, 2, "Y")]:
        sp.set(x, y, P(c))
    out.append(frame_of("particle_spark", sp, (0.5, 0.5)))
    em = Image(2, 2)
    for (x, y, c) in [(0, 0, "O"), (1, 0, "y"), (0, 1, "o"), (1, 1, "O")]:
        em.set(x, y, P(c))
    out.append(frame_of("particle_ember", em, (0.5, 0.5)))
    deb = Image(4, 3)
    for (x, y, c) in [(1, 0, "6"), (2, 0, "5"), (0, 1, "5"), (1, 1, "4"), (2, 1, "4"), (3, 1, "3"), (1, 2, "3"), (2, 2, "2")]:
        deb.set(x, y, P(c))
    out.append(frame_of("particle_debris", deb, (0.5, 0.5)))
    wood = Image(4, 2)
    for (x, y, c) in [(0, 0, "V"), (1, 0, "v"), (2, 0, "v"), (1, 1, "W"), (2, 1, "W"), (3, 1, "w")]:
        wood.set(x, y, P(c))
    out.append(frame_of("particle_splinter", wood, (0.5, 0.5)))
    bl = Image(3, 4)
    for (x, y, c) in [(1, 0, "C"), (0, 1, "C"), (1, 1, "q"), (2, 1, "C"), (0, 2, "c"), (1, 2, "C"), (2, 2, "c"), (1, 3, "c")]:
        bl.set(x, y, P(c))
    out.append(frame_of("particle_blood", bl, (0.5, 0.5)))
    tw = Image(5, 5)
    for (x, y, c) in [(2, 0, "H"), (2, 1, "h"), (0, 2, "H"), (1, 2, "h"), (2, 2, "X"), (3, 2, "h"), (4, 2, "H"), (2, 3, "h"), (2, 4, "H")]:
        tw.set(x, y, P(c))
    out.append(frame_of("particle_twinkle", tw, (0.5, 0.5)))
    drop = Image(3, 4)
    for (x, y, c) in [(1, 0, "u"), (0, 1, "B"), (1, 1, "U"), (2, 1, "u"), (0, 2, "B"), (1, 2, "u"), (2, 2, "B"), (1, 3, "b")]:
        drop.set(x, y, P(c))
    out.append(frame_of("particle_drop", drop, (0.5, 0.5)))
    out.append(frame_of("glow_warm", glow(24, hexcol("#ff9a3c"), 0.55), (0.5, 0.5)))
    out.append(frame_of("glow_small", glow(10, hexcol("#ffb84c"), 0.6), (0.5, 0.5)))
    out.append(frame_of("glow_cool", glow(16, hexcol("#8ad0ff"), 0.5), (0.5, 0.5)))
    return out


def bevel_box(w, h, face, light, shade, fill, inset=2, rivets=True, pressed=False):
    """A framed box for 9-slicing: outline, a bevelled border `inset` wide, a flat centre."""
    im = Image(w, h)
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge == 0:
                c = P("0")
            elif edge <= inset:
                top_left = (y <= inset or x <= inset) and not (y >= h - 1 - inset or x >= w - 1 - inset)
                if pressed:
                    top_left = not top_left
                c = light if top_left else (shade if (y >= h - 1 - inset or x >= w - 1 - inset) else face)
                if edge == inset:
                    c = face
            elif edge == inset + 1:
                c = P("0") if not pressed else P("1")
            else:
                c = fill
            im.px[y][x] = c
    if rivets:
        for (x, y) in [(inset, inset), (w - 1 - inset, inset), (inset, h - 1 - inset), (w - 1 - inset, h - 1 - inset)]:
            im.px[y][x] = P("h")
    return im


def arrow_icon(direction):
    im = Image(16, 16)
    pts = []
    for i in range(6):
        for j in range(-i, i + 1):
            pts.append((4 + i, 8 + j))
    for y in range(6, 11):
        for x in range(10, 13):
            pts.append((x, y))
    for (x, y) in pts:
        im.set(x, y, P("8") if y < 8 else P("7"))
    im.set(5, 8, P("9"))
    outline(im, P("0"))
    if direction == "right":
        im = im.flipped()
    if direction == "up":
        im = im.rotated(True)
    return im


def loading_bar(step):
    W, H = 64, 10
    im = Image(W, H)
    for y in range(H):
        for x in range(W):
            edge = min(x, y, W - 1 - x, H - 1 - y)
            im.px[y][x] = P("0") if edge == 0 else (P("5") if edge == 1 else P("1"))
    fill = int(round((W - 4) * step / 6.0))
    for x in range(2, 2 + fill):
        for y in range(2, H - 2):
            c = P("O") if y == 3 else (P("o") if y < H - 3 else P("R"))
            if y == 2:
                c = P("y")
            im.px[y][x] = c
        if x == 1 + fill and step < 6:
            for y in range(2, H - 2):
                im.px[y][x] = P("Y")
    return im


@procedural("ui")
def ui_frames(parts):
    out = []
    mid = (0.5, 0.5)
    out.append(frame_of("panel", bevel_box(24, 24, P("4"), P("6"), P("3"), hexcol("#171b28")), mid, [8, 8, 8, 8]))
    out.append(frame_of("panel_light", bevel_box(24, 24, P("5"), P("7"), P("4"), P("3")), mid, [8, 8, 8, 8]))
    out.append(frame_of("button", bevel_box(24, 24, P("v"), P("V"), P("W"), P("W"), rivets=False), mid, [6, 6, 6, 6]))
    out.append(frame_of("button_pressed", bevel_box(24, 24, P("W"), P("V"), P("w"), P("w"), rivets=False,
                                                    pressed=True), mid, [6, 6, 6, 6]))
    out.append(frame_of("button_stone", bevel_box(24, 24, P("5"), P("7"), P("3"), P("4"), rivets=False), mid, [6, 6, 6, 6]))
    out.append(frame_of("slot", bevel_box(18, 18, P("3"), P("2"), P("5"), hexcol("#10131d"), inset=1, rivets=False,
                                          pressed=True), mid, [4, 4, 4, 4]))
    for i in range(7):
        out.append(frame_of("loading_%d" % i, loading_bar(i), mid))
    out.append(frame_of("control_left", arrow_icon("left"), mid))
    out.append(frame_of("control_right", arrow_icon("right"), mid))
    out.append(frame_of("control_jump", arrow_icon("up"), mid))
    return out


# --------------------------------------------------------------------------------------------
# Atlas packing: shelves of frames sorted by height, 1 px apart so filtering never bleeds.

def pack(frames, width):
    order = sorted(range(len(frames)), key=lambda i: (-frames[i].image.h, -frames[i].image.w, frames[i].name))
    x = y = shelf = 0
    rects = {}
    for i in order:
        im = frames[i].image
        if im.w + 1 > width:
            raise SystemExit("frame %s is wider than the atlas" % frames[i].name)
        if x + im.w + 1 > width:
            x, y, shelf = 0, y + shelf, 0
        rects[i] = (x + 1, y + 1, im.w, im.h)
        x += im.w + 1
        shelf = max(shelf, im.h + 1)
    height = y + shelf + 1
    return rects, height


def build_atlas(atlas, frames):
    names = [f.name for f in frames]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit("%s: frame names used twice: %s" % (atlas, ", ".join(sorted(dup))))
    area = sum((f.image.w + 1) * (f.image.h + 1) for f in frames)
    width = 128
    while width * width < area * 1.3 or max(f.image.w for f in frames) + 2 > width:
        width *= 2
    rects, height = pack(frames, width)
    im = Image(width, height)
    for i, f in enumerate(frames):
        r = rects[i]
        im.blit(f.image, r[0], r[1])
    lines = ['{', ' "image": "%s.png",' % atlas, ' "pixelsPerUnit": %d,' % PPU, ' "frames": {']
    for i, f in enumerate(frames):
        r = rects[i]
        entry = '"rect": [%d, %d, %d, %d], "pivot": [%s, %s]' % (r + (num(f.pivot[0]), num(f.pivot[1])))
        if f.border:
            entry += ', "border": [%d, %d, %d, %d]' % tuple(f.border)
        lines.append('  "%s": {%s}%s' % (f.name, entry, "," if i + 1 < len(frames) else ""))
    lines += [' }', '}']
    return im, "\n".join(lines) + "\n"


def num(v):
    return ("%.4f" % v).rstrip("0").rstrip(".") if v != int(v) else str(int(v))


def json_text(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


# --------------------------------------------------------------------------------------------
# Animation clips.

def expand(tok):
    m = re.match(r"^(.*?)(\d+)\.\.(\d+)$", tok)
    if not m:
        return [tok]
    a, b = int(m.group(2)), int(m.group(3))
    step = 1 if b >= a else -1
    return ["%s%d" % (m.group(1), i) for i in range(a, b + step, step)]


def load_anim(path, atlas_frames):
    rel = os.path.relpath(path, ROOT)
    atlas, clips, cur = None, [], None
    for n, raw in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        w = line.split()
        where = "%s:%d" % (rel, n)
        if w[0] == "atlas":
            atlas = w[1]
        elif w[0] == "clip":
            if len(w) < 5 or w[2] != "fps" or w[4] not in ("loop", "once"):
                raise SystemExit(where + ": expected `clip STATE fps N loop|once [next STATE]`")
            nxt = ""
            if len(w) >= 7 and w[5] == "next":
                nxt = w[6]
            cur = {"name": w[1], "fps": float(w[3]), "loop": w[4] == "loop", "next": nxt, "frames": []}
            clips.append(cur)
        elif w[0] == "frames":
            if cur is None:
                raise SystemExit(where + ": frames before a clip")
            for tok in w[1:]:
                for f in expand(tok):
                    if atlas_frames is not None and atlas is not None and f not in atlas_frames.get(atlas, ()):
                        raise SystemExit(where + ": frame %s is not in atlas %s" % (f, atlas))
                    cur["frames"].append(f)
        else:
            raise SystemExit(where + ": unknown directive " + w[0])
    if atlas is None:
        raise SystemExit(rel + ": no atlas named")
    names = {c["name"] for c in clips}
    for c in clips:
        if not c["frames"]:
            raise SystemExit("%s: clip %s has no frames" % (rel, c["name"]))
        if c["next"] and c["next"] not in names:
            raise SystemExit("%s: clip %s goes to unknown state %s" % (rel, c["name"], c["next"]))
    lines = ['{', ' "atlas": "%s",' % atlas, ' "clips": {']
    for i, c in enumerate(clips):
        lines.append('  "%s": {"frames": [%s], "fps": %s, "loop": %s, "next": "%s"}%s' % (
            c["name"], ", ".join('"%s"' % f for f in c["frames"]), num(c["fps"]),
            "true" if c["loop"] else "false", c["next"], "," if i + 1 < len(clips) else ""))
    lines += [' }', '}']
    return "\n".join(lines) + "\n", atlas, clips


# --------------------------------------------------------------------------------------------
# Building everything.

def build():
    """Returns ({relative path: Image or text}, atlas frames by atlas)."""
    global PALETTE
    PALETTE = load_palette(os.path.join(SRC, "palette.txt"))
    outputs = {}
    atlas_frames = {}
    atlas_images = {}
    for atlas in ATLASES:
        parts, frames = load_sources(atlas)
        for fn in PROCEDURAL.get(atlas, []):
            frames.extend(fn(parts))
        if not frames:
            continue
        im, js = build_atlas(atlas, frames)
        outputs["assets/art/%s.png" % atlas] = im
        outputs["assets/art/%s.json" % atlas] = js
        atlas_frames[atlas] = {f.name: f for f in frames}
        atlas_images[atlas] = im
    tiles, roles, names = build_tiles()
    timg = tiles_image(tiles)
    outputs["assets/art/tiles/dungeon.png"] = timg
    outputs["assets/art/tiles/dungeon.json"] = tiles_json(roles, names)
    outputs["assets/rooms/dungeon.tsx"] = tsx_text(len(tiles), timg.h, roles, names)
    anim_dir = os.path.join(SRC, "anim")
    if os.path.isdir(anim_dir):
        for fn in sorted(os.listdir(anim_dir)):
            if fn.endswith(".txt"):
                text, _, _ = load_anim(os.path.join(anim_dir, fn), atlas_frames)
                outputs["assets/anim/%s.json" % fn[:-4]] = text
    return outputs, atlas_frames, tiles, names


def write(outputs):
    for rel, val in sorted(outputs.items()):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = png_bytes(val) if isinstance(val, Image) else val.encode("utf-8")
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
            print("wrote", rel)


def check(outputs):
    bad = []
    for rel, val in sorted(outputs.items()):
        path = os.path.join(ROOT, rel)
        if not os.path.exists(path):
            bad.append(rel + " (missing)")
            continue
        data = open(path, "rb").read()
        if isinstance(val, Image):
            try:
                old = png_read(data)
            except (ValueError, zlib.error) as e:
                bad.append("%s (unreadable: %s)" % (rel, e))
                continue
            if (old.w, old.h) != (val.w, val.h) or old.px != [[c if c[3] else CLEAR for c in r] for r in val.px]:
                bad.append(rel + " (pixels differ)")
        elif data.decode("utf-8") != val:
            bad.append(rel + " (text differs)")
    for b in bad:
        print("out of date:", b)
    if bad:
        print("run python3 tools/art/build_art.py to rebuild the art")
        return 1
    print("art is up to date (%d outputs)" % len(outputs))
    return 0


# --------------------------------------------------------------------------------------------
# Previews (not committed): enlarged views for judging the art.

BG = hexcol("#101320")


def checker(w, h):
    im = Image(w, h)
    for y in range(h):
        for x in range(w):
            im.px[y][x] = hexcol("#1c2030") if ((x // 8) + (y // 8)) % 2 else hexcol("#161a27")
    return im


def stack(images, gap=8, horizontal=False, bg=BG):
    if horizontal:
        w = sum(i.w for i in images) + gap * (len(images) + 1)
        h = max(i.h for i in images) + gap * 2
    else:
        w = max(i.w for i in images) + gap * 2
        h = sum(i.h for i in images) + gap * (len(images) + 1)
    out = Image(w, h, bg)
    pos = gap
    for i in images:
        if horizontal:
            out.blit(i, pos, gap)
            pos += i.w + gap
        else:
            out.blit(i, gap, pos)
            pos += i.h + gap
    return out


def on_checker(im):
    c = checker(im.w, im.h)
    c.blit(im, 0, 0)
    return c


def preview(outputs, scale):
    ims = [on_checker(outputs["assets/art/tiles/dungeon.png"]).scaled(scale)]
    for atlas in ATLASES:
        key = "assets/art/%s.png" % atlas
        if key in outputs:
            ims.append(on_checker(outputs[key]).scaled(scale))
    return stack(ims)


def preview_anim(atlas_frames, body, scale):
    text, atlas, clips = load_anim(os.path.join(SRC, "anim", body + ".txt"), atlas_frames)
    frames = atlas_frames[atlas]
    rows = []
    for c in clips:
        cells = [on_checker(frames[f].image).scaled(scale) for f in c["frames"]]
        rows.append(stack(cells, gap=4, horizontal=True))
        print("row %d: %s (%d frames)" % (len(rows), c["name"], len(cells)))
    return stack(rows, gap=4)


SCENE = [
    "####################",
    "#......c.....c.....#",
    "#..................#",
    "#.........==.......#",
    "#..............W...#",
    "#...--.........w...#",
    "#.............#####",
    "#..............####",
    "##.....==.........#",
    "###...............#",
    "####..............#",
    "####################",
]


def render_scene(atlas_frames, tiles, names):
    """A mock room: walls autotiled by their open sides, then sprites placed on it."""
    ids = {n: i for i, n in enumerate(names)}
    h, w = len(SCENE), max(len(r) for r in SCENE)
    im = Image(w * TILE, h * TILE, BG)
    cell = lambda x, y: SCENE[y][x] if 0 <= y < h and 0 <= x < len(SCENE[y]) else "#"
    for y in range(h):
        for x in range(w):
            im.blit(tiles[ids["back_%d" % (hash32(x, y) % 4 if hash32(x, y, 1) % 7 else 4)]], x * TILE, y * TILE)
    im.blit(tiles[ids["back_window_top"]], 9 * TILE, 4 * TILE)
    im.blit(tiles[ids["back_window_bottom"]], 9 * TILE, 5 * TILE)
    for y in range(h):
        for x in range(w):
            ch = cell(x, y)
            if ch == "#":
                m = (cell(x, y - 1) != "#") * 1 + (cell(x + 1, y) != "#") * 2 + \
                    (cell(x, y + 1) != "#") * 4 + (cell(x - 1, y) != "#") * 8
                name = "solid_%d" % m if m else "brick_%d" % (hash32(x, y) % 4)
                if m == 1:
                    name = "floor_%d" % (hash32(x, y) % 4)
                im.blit(tiles[ids[name]], x * TILE, y * TILE)
            elif ch in "=-":
                kind = "wood" if ch == "-" else "stone"
                l, r = cell(x - 1, y) == ch, cell(x + 1, y) == ch
                k = "m" if l and r else ("r" if l else ("l" if r else "s"))
                im.blit(tiles[ids["%s_platform_%s" % (kind, k)]], x * TILE, y * TILE)
            elif ch == "c":
                im.blit(tiles[ids["chain"]], x * TILE, y * TILE)
                im.blit(tiles[ids["chain"]], x * TILE, (y + 1) * TILE)
                im.blit(tiles[ids["chain_end"]], x * TILE, (y + 2) * TILE)
            elif ch == "W":
                im.blit(tiles[ids["web_left"]], x * TILE, y * TILE)
    im.blit(tiles[ids["moss_0"]], 14 * TILE, 7 * TILE)
    im.blit(tiles[ids["moss_1"]], 17 * TILE, 7 * TILE)
    im.blit(tiles[ids["skull"]], 6 * TILE, 10 * TILE)
    im.blit(tiles[ids["crack_0"]], 2 * TILE, 9 * TILE)

    def put(atlas, frame, ux, uy, flip=False):
        """Places a frame with its pivot at world units (ux, uy) from the room's bottom-left."""
        f = atlas_frames.get(atlas, {}).get(frame)
        if f is None:
            return
        src = f.image.flipped() if flip else f.image
        px = int(round(ux * TILE - f.pivot[0] * src.w))
        py = int(round(h * TILE - uy * TILE - (1 - f.pivot[1]) * src.h))
        im.blit(src, px, py)

    for (atlas, frame, ux, uy, flip) in SCENE_SPRITES:
        put(atlas, frame, ux, uy, flip)
    return im


SCENE_SPRITES = [
    ("props", "torch_lit_0", 3.5, 4.5, False),
    ("props", "brazier_lit_1", 8.5, 1, False),
    ("props", "brazier_unlit", 12.5, 1, False),
    ("props", "door_closed", 16.5, 1, False),
    ("props", "exit_door_closed", 16.5, 6, False),
    ("props", "chest_closed", 14.5, 1, False),
    ("props", "lever_off", 5.5, 1, False),
    ("props", "crate", 10.5, 1.5, False),
    ("props", "coin_0", 4.5, 6.6, False),
    ("props", "coin_2", 5.2, 6.6, False),
    ("props", "potion_heart", 8, 4.8, False),
    ("props", "plate_up", 7.5, 1, False),
    ("props", "gate_closed", 18.5, 1, False),
    ("fx", "orb_fire", 10.7, 2.7, False),
    ("fx", "knife_fire", 12.5, 1.6, False),
    ("knight", "idle_0", 10, 1, False),
    ("knight", "walk_2", 6, 7, True),
]


# An atlas drawn mostly in code may keep its drawing in a module of its own beside this one
# (tools/art/<atlas>_art.py), run here with this module's helpers in scope.
for _atlas in ATLASES:
    _plugin = os.path.join(os.path.dirname(os.path.abspath(__file__)), _atlas + "_art.py")
    if os.path.exists(_plugin):
        exec(compile(open(_plugin, encoding="utf-8").read(), _plugin, "exec"), globals())


def main(argv):
    outputs, atlas_frames, tiles, names = build()
    if "--check" in argv:
        return check(outputs)
    scale = 4
    if "--scale" in argv:
        scale = int(argv[argv.index("--scale") + 1])
    if "--preview" in argv:
        path = argv[argv.index("--preview") + 1]
        write_png(path, preview(outputs, scale))
        return 0
    if "--preview-anim" in argv:
        i = argv.index("--preview-anim")
        write_png(argv[i + 1], preview_anim(atlas_frames, argv[i + 2], scale))
        return 0
    if "--preview-scene" in argv:
        path = argv[argv.index("--preview-scene") + 1]
        write_png(path, render_scene(atlas_frames, tiles, names).scaled(scale))
        return 0
    write(outputs)
    return 0


def write_png(path, im):
    with open(path, "wb") as f:
        f.write(png_bytes(im))
    print("preview written to", path, "(%dx%d)" % (im.w, im.h))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
