# The world atlas, drawn in code: the dungeon's usable objects and mechanisms. Run by build_art.py with its
# helpers (Image, line, disc, ellipse, fill_rect, outline, glow, flame, hexcol, mix, alpha, frame_of, procedural,
# draw_chest, P) in scope.
#
# Coordinates are top-left, y down; a frame's pivot is at its feet unless said otherwise. Everything has a dark
# outline so it reads against the blue-grey stone.

WO_OUT = "#0b0d14"


def _c(h):
    return hexcol(h)


def _o(im, diagonal=False):
    outline(im, _c(WO_OUT), diagonal)
    return im


STONE, STONE_L, STONE_D = "#7a7f93", "#a2a8bb", "#4b4f60"
WOOD, WOOD_L, WOOD_D = "#8a5a32", "#b07a48", "#5a3720"
IRON, IRON_L = "#4a4e5c", "#8a90a4"
GOLD, GOLD_L = "#d8a32c", "#ffe27a"
ACID, ACID_L, ACID_D = "#7ee04a", "#c8ff7a", "#3c8a2a"


def _bricks(im, x0, y0, w, h, seed=0):
    """Cut stone in rows of 4 px, joints staggered."""
    for y in range(y0, y0 + h):
        row = (y - y0) // 4
        for x in range(x0, x0 + w):
            joint = (y - y0) % 4 == 3 or (x - x0 + (row % 2) * 3) % 6 == 5
            shade = STONE_D if joint else (STONE_L if (y - y0) % 4 == 0 else STONE)
            if not joint and rnd("brick", seed, x, y) < 0.08:
                shade = STONE_D
            im.set(x, y, _c(shade))


# ---------------------------------------------------------------- chests


def draw_mimic(bite):
    """The chest that bites: bite 0 shut (a tongue peeks out), 1 ajar, 2 wide with teeth."""
    base = draw_chest(False)
    if bite == 0:
        base.set(8, 8, _c("#c8344a"))
        base.set(8, 9, _c("#c8344a"))
        return base
    im = Image(16, 18)
    body = base.crop(0, 7, 16, 9)
    lid = base.crop(0, 2, 16, 6)
    gap = 2 if bite == 1 else 5
    im.blit(body, 0, 9)
    im.blit(lid, 0, 9 - 6 - gap + 1)
    mouth = _c("#3a0a14")
    fill_rect(im, 2, 9 - gap + 1, 12, gap, mouth)
    for x in range(2, 14, 2):
        im.set(x, 9 - gap + 1, _c("#f4f0e0"))
        im.set(x + 1, 9, _c("#f4f0e0"))
    if bite == 2:
        fill_rect(im, 6, 8, 4, 2, _c("#c8344a"))
        im.set(5, 5, _c("#ffdd33"))
        im.set(10, 5, _c("#ffdd33"))
    return _o(im)


# ---------------------------------------------------------------- the merchant


def draw_merchant(pose, f):
    """A hooded trader with a sack of wares; `buy` holds out a hand with a coin."""
    W, H = 20, 26
    im = Image(W, H)
    robe, robe_s = _c("#6a4a8a"), _c("#44305e")
    skin = _c("#e0b890")
    bob = 1 if f == 1 else 0
    # sack behind him
    ellipse(im, 5, 19, 4.5, 5, _c("#a08050"))
    fill_rect(im, 4, 13, 2, 2, _c("#6a5030"))
    # robe
    for y in range(8 + bob, 26):
        half = 3 + (y - 8) * 0.28
        for x in range(int(11 - half), int(11 + half) + 1):
            im.set(x, y, robe if x > 10 - half * 0.3 else robe_s)
    # hood and face
    ellipse(im, 11, 7 + bob, 4.2, 4.5, robe)
    ellipse(im, 12, 8 + bob, 2.4, 2.8, skin)
    im.set(13, 7 + bob, _c(WO_OUT))
    fill_rect(im, 11, 10 + bob, 3, 1, _c("#d8d0c0"))  # beard
    # arm
    if pose == "buy":
        line(im, 13, 14 + bob, 18, 12 + bob, robe)
        line(im, 13, 15 + bob, 18, 13 + bob, robe)
        disc(im, 18.5, 11.5 + bob, 1.6, _c(GOLD))
        im.set(18, 10 + bob, _c(GOLD_L))
    else:
        line(im, 13, 14 + bob, 15, 19, robe_s)
        im.set(15, 20, skin)
    fill_rect(im, 7, 18, 9, 1, _c(GOLD))  # sash
    return _o(im)


# ---------------------------------------------------------------- the heart well


def draw_well(f):
    W, H = 28, 30
    im = Image(W, H)
    # posts and roof
    fill_rect(im, 3, 4, 2, 16, _c(WOOD_D))
    fill_rect(im, 23, 4, 2, 16, _c(WOOD_D))
    for i in range(5):
        fill_rect(im, 1 + i, 4 - i, 26 - 2 * i, 1, _c("#8a3a2a" if i % 2 else "#a84a34"))
    line(im, 5, 7, 23, 7, _c(WOOD))
    # rope and bucket
    fill_rect(im, 14, 8, 1, 6, _c("#c8b890"))
    fill_rect(im, 12, 13, 5, 4, _c(WOOD))
    fill_rect(im, 12, 13, 5, 1, _c(IRON_L))
    # stone ring
    _bricks(im, 1, 18, 26, 12, 3)
    # red water shine in the rim
    water = [_c("#c8203a"), _c("#ff4a5a"), _c("#ff9aa0")]
    fill_rect(im, 3, 18, 22, 2, water[0])
    for x in range(4, 24, 5):
        im.set(x + f, 18, water[2 if x % 2 else 1])
    # a heart on the stone
    for (x, y) in [(12, 22), (13, 22), (15, 22), (16, 22), (11, 23), (12, 23), (13, 23), (14, 23), (15, 23), (16, 23),
                   (17, 23), (12, 24), (13, 24), (14, 24), (15, 24), (16, 24), (13, 25), (14, 25), (15, 25), (14, 26)]:
        im.set(x, y, water[1])
    return _o(im)


# ---------------------------------------------------------------- the spell statue


def draw_statue():
    """A robed stone figure holding a tablet with three sockets (knives, shields, jumps)."""
    W, H = 24, 40
    im = Image(W, H)
    _bricks(im, 2, 32, 20, 8, 5)
    for y in range(8, 32):
        half = 4 + (y - 8) * 0.2
        for x in range(int(12 - half), int(12 + half) + 1):
            im.set(x, y, _c(STONE if x < 12 + half * 0.5 else STONE_D))
    ellipse(im, 12, 6, 3.6, 4.2, _c(STONE_L))
    fill_rect(im, 10, 5, 1, 1, _c(STONE_D))
    fill_rect(im, 13, 5, 1, 1, _c(STONE_D))
    # tablet
    fill_rect(im, 5, 16, 14, 8, _c("#5a5f72"))
    fill_rect(im, 5, 16, 14, 1, _c(STONE_L))
    for i in range(3):
        fill_rect(im, 7 + i * 4, 19, 2, 2, _c("#22252e"))
    # torch bowls each side
    for x in (0, 20):
        fill_rect(im, x, 30, 4, 2, _c(IRON))
        fill_rect(im, x + 1, 32, 2, 8, _c(IRON))
    return _o(im)


def draw_gem(colour):
    im = Image(4, 4)
    disc(im, 2, 2, 2, _c(colour))
    im.set(1, 1, _c("#ffffff"))
    return im


# ---------------------------------------------------------------- the stone of life


def draw_stone_of_life(look):
    """A standing rune stone: `lit` runes glow green, `spent` is dark and cracked."""
    W, H = 16, 28
    im = Image(W, H)
    for y in range(2, 28):
        half = 5.5 - abs(y - 14) * 0.06 if y > 4 else 3 + y * 0.8
        for x in range(int(8 - half), int(8 + half) + 1):
            im.set(x, y, _c(STONE if x < 8 + half * 0.4 else STONE_D))
    runes = [(7, 8), (8, 8), (8, 9), (6, 12), (7, 13), (8, 13), (9, 13), (8, 17), (7, 18), (9, 18), (8, 21), (8, 22)]
    if look == "spent":
        for (x, y) in runes:
            im.set(x, y, _c("#33364a"))
        line(im, 5, 4, 9, 15, _c("#22252e"))
        line(im, 9, 15, 7, 24, _c("#22252e"))
    else:
        for (x, y) in runes:
            im.set(x, y, _c("#5aff9a" if look == "lit" else "#2a6a4a"))
    return _o(im)


def draw_phantom(f):
    """The knight's spirit bound to the stone: a pale wisp."""
    im = Image(16, 20)
    for y in range(20):
        half = 3.5 * math.sin(math.pi * min(1.0, (20 - y) / 18.0)) + 0.5
        sway = math.sin(y * 0.6 + f * 1.6) * 1.2
        for x in range(16):
            d = abs(x + 0.5 - 8 - sway)
            if d < half:
                im.set(x, y, _c("#b8f8ffa0" if d < half * 0.5 else "#7ad0e880"))
    im.set(7, 6, _c("#203040"))
    im.set(9, 6, _c("#203040"))
    return im


# ---------------------------------------------------------------- the watching eye


def draw_eye(iris):
    W, H = 16, 12
    im = Image(W, H)
    ellipse(im, 8, 6, 7.5, 5, _c("#5a4a5e"))
    ellipse(im, 8, 6, 6, 3.6, _c("#f0e8e0"))
    if iris == "shut":
        fill_rect(im, 2, 5, 12, 2, _c("#5a4a5e"))
        line(im, 2, 6, 13, 6, _c(WO_OUT))
    else:
        col = {"normal": "#4a7ad0", "red": "#e02a2a", "yellow": "#ffd02a"}[iris]
        disc(im, 8, 6, 2.8, _c(col))
        disc(im, 8, 6, 1.2, _c(WO_OUT))
        im.set(7, 5, _c("#ffffff"))
    return _o(im)


# ---------------------------------------------------------------- orb sockets


def draw_orb_socket(kind):
    """The catcher is a ring on a post; the stand a low pedestal with a cup."""
    W, H = 16, 24
    im = Image(W, H)
    if kind == "catcher":
        _bricks(im, 5, 12, 6, 12, 9)
        for a in range(0, 360, 10):
            r = math.radians(a)
            im.set(int(round(8 + 5.5 * math.cos(r))), int(round(6 + 5.5 * math.sin(r))), _c(GOLD))
            im.set(int(round(8 + 4.5 * math.cos(r))), int(round(6 + 4.5 * math.sin(r))), _c("#8a6a2a"))
    else:
        _bricks(im, 3, 14, 10, 10, 11)
        fill_rect(im, 1, 12, 14, 2, _c(STONE_L))
        fill_rect(im, 4, 10, 8, 2, _c(GOLD))
        fill_rect(im, 5, 9, 6, 1, _c(GOLD_L))
    return _o(im)


def draw_seal(f):
    im = Image(16, 16)
    r = 3 + f * 2
    for a in range(0, 360, 8):
        t = math.radians(a)
        im.set(int(round(8 + r * math.cos(t))), int(round(8 + r * math.sin(t))), _c("#fff0a0%02x" % (0xff - f * 0x50)))
    return im


# ---------------------------------------------------------------- the old king


def draw_king(f):
    W, H = 18, 28
    im = Image(W, H)
    robe, robe_s = _c("#8a2a3a"), _c("#5a1a2a")
    bob = f
    for y in range(10 + bob, 28):
        half = 3 + (y - 10) * 0.3
        for x in range(int(9 - half), int(9 + half) + 1):
            im.set(x, y, robe if x > 8 - half * 0.2 else robe_s)
    fill_rect(im, 5, 12 + bob, 9, 2, _c("#e8e0d0"))  # ermine collar
    ellipse(im, 9, 8 + bob, 3.2, 3.4, _c("#e0b890"))
    fill_rect(im, 7, 10 + bob, 5, 4, _c("#e8e8f0"))  # long beard
    im.set(10, 7 + bob, _c(WO_OUT))
    # crown
    fill_rect(im, 6, 3 + bob, 7, 2, _c(GOLD))
    for x in (6, 9, 12):
        im.set(x, 2 + bob, _c(GOLD_L))
    # staff
    fill_rect(im, 15, 6, 1, 22, _c(WOOD))
    disc(im, 15.5, 5, 1.5, _c("#6ac8ff"))
    return _o(im)


# ---------------------------------------------------------------- platforms


def draw_plank(w_tiles, look="plain"):
    W, H = 16 * w_tiles, 8
    im = Image(W, H)
    for y in range(1, 6):
        for x in range(W):
            c = WOOD_L if y == 1 else (WOOD_D if (x % 16 in (0, 15) or y == 5) else WOOD)
            im.set(x, y, _c(c))
    for x in range(2, W, 16):
        im.set(x, 3, _c(IRON_L))
        im.set(x + 11, 3, _c(IRON_L))
    if look == "moving":
        fill_rect(im, 0, 5, W, 2, _c(IRON))
        for x in range(4, W, 8):
            im.set(x, 6, _c(IRON_L))
    return _o(im)


def draw_stone_ledge(crack):
    """A crumbling ledge: crack 0 whole, 1..2 splitting, 3 breaking apart."""
    W, H = 48, 10
    im = Image(W, H)
    _bricks(im, 0, 1, W, 7, 21)
    fill_rect(im, 0, 1, W, 1, _c(STONE_L))
    dark = _c("#22252e")
    if crack >= 1:
        line(im, 15, 1, 18, 7, dark)
        line(im, 33, 1, 30, 7, dark)
    if crack >= 2:
        line(im, 7, 2, 9, 7, dark)
        line(im, 40, 2, 42, 7, dark)
        line(im, 22, 1, 26, 5, dark)
    if crack >= 3:
        out = Image(W, H + 2)
        for i, x0 in enumerate(range(0, W, 8)):
            piece = im.crop(x0, 0, 8, H)
            out.blit(piece, x0 + (i - 3), 1 + (i * 7) % 3)
        im = out
    return _o(im)


def draw_ice_slab():
    im = Image(50, 12)
    fill_rect(im, 0, 2, 50, 8, _c("#a8e4ffa0"))
    for x in range(2, 48, 7):
        line(im, x, 3, x + 3, 8, _c("#f0fcffe0"))
    return _o(im)


def draw_small_platform_break(f):
    """The conjured stepping stone (fx/platform) splitting apart."""
    W, H = 16, 12
    im = Image(W, H)
    for i in range(4):
        dx = (i - 1.5) * (1 + f * 2)
        dy = f * (1 + i % 2)
        fill_rect(im, int(2 + i * 3 + dx), int(3 + dy), 3, 3, _c("#b48a5a" if i % 2 else "#8a6a44"))
    return _o(im)


def draw_chip(i):
    im = Image(3, 3)
    for (x, y) in [[(0, 0), (1, 0), (1, 1), (2, 1)], [(1, 0), (0, 1), (1, 1), (1, 2)], [(0, 1), (1, 1), (2, 1), (1, 0)]][i % 3]:
        im.set(x, y, _c(STONE if (x + y) % 2 else STONE_L))
    return im


def draw_cabin():
    """The cargo elevator's cage: a plank floor, iron bars and a roof ring for the rope."""
    W, H = 48, 40
    im = Image(W, H)
    floor = draw_plank(3, "moving")
    im.blit(floor, 0, H - 8)
    for x in (1, 46):
        fill_rect(im, x, 6, 1, H - 12, _c(IRON))
    for x in range(8, 44, 8):
        fill_rect(im, x, 8, 1, H - 14, _c("#3a3e4a"))
    fill_rect(im, 0, 4, W, 3, _c(IRON))
    fill_rect(im, 0, 4, W, 1, _c(IRON_L))
    disc(im, 24, 2, 2, _c(IRON_L))
    return _o(im)


def draw_rope():
    im = Image(2, 4)
    for y in range(4):
        im.set(0, y, _c("#c8b890" if y % 2 else "#8a7a5a"))
        im.set(1, y, _c("#8a7a5a" if y % 2 else "#c8b890"))
    return im


# ---------------------------------------------------------------- walls, boxes, urns


def draw_wall():
    """A section of the strong wall that rises out of the floor: 1 x 4 tiles."""
    im = Image(16, 64)
    _bricks(im, 0, 0, 16, 64, 31)
    fill_rect(im, 0, 0, 16, 2, _c(IRON))
    for x in range(1, 16, 4):
        im.set(x, 0, _c(IRON_L))
    return _o(im)


def draw_fragile_box():
    im = Image(16, 16)
    for y in range(1, 15):
        for x in range(1, 15):
            im.set(x, y, _c(WOOD if (y // 4) % 2 else WOOD_L))
    line(im, 1, 1, 14, 14, _c(WOOD_D))
    line(im, 14, 1, 1, 14, _c(WOOD_D))
    fill_rect(im, 1, 1, 14, 1, _c(WOOD_D))
    fill_rect(im, 1, 14, 14, 1, _c(WOOD_D))
    # cracks: this one breaks
    line(im, 4, 3, 6, 7, _c("#2a1a10"))
    line(im, 11, 9, 12, 13, _c("#2a1a10"))
    return _o(im)


URN_COLOURS = [("#b86a3a", "#7a3f22", "#e09a5a"), ("#7a8a9a", "#4a5a6a", "#aabaca"), ("#a8894a", "#6a5428", "#d8b870")]


def draw_urn(v):
    W, H = 12, 16
    im = Image(W, H)
    c, s, l = (_c(x) for x in URN_COLOURS[v])
    for y in range(2, 16):
        t = (y - 2) / 13.0
        half = [2.2, 3.6, 5.2, 5.6, 5.0, 3.8][min(5, int(t * 6))]
        if v == 1:
            half *= 0.85
        for x in range(W):
            d = x + 0.5 - 6
            if abs(d) <= half:
                im.set(x, y, l if d < -half * 0.4 else (s if d > half * 0.5 else c))
    fill_rect(im, 3, 1, 6, 2, s)
    fill_rect(im, 2, 7 if v != 2 else 9, 8, 1, s)
    return _o(im)


def draw_shard(v, i):
    im = Image(4, 3)
    c = _c(URN_COLOURS[v][i % 2])
    for (x, y) in [[(0, 0), (1, 0), (2, 0), (1, 1), (2, 1)], [(1, 0), (0, 1), (1, 1), (2, 1), (3, 2)]][i % 2]:
        im.set(x, y, c)
    return im


def draw_plank_bit(i):
    im = Image(5, 2)
    fill_rect(im, 0, 0, 4 + i % 2, 1, _c(WOOD_L))
    fill_rect(im, 1, 1, 3, 1, _c(WOOD_D))
    return im


# ---------------------------------------------------------------- spawner, acid and worm sinks


def draw_spawner(f, active):
    """A summoning circle carved in a dais; a running one glows violet."""
    W, H = 32, 10
    im = Image(W, H)
    _bricks(im, 0, 4, W, 6, 41)
    fill_rect(im, 0, 4, W, 1, _c(STONE_L))
    col = _c("#c07aff" if active else "#4a3a5e")
    for x in range(3, W - 3):
        if (x + f * 2) % 5 != 0 or not active:
            im.set(x, 2, col)
    for x in range(4, W - 4, 6):
        im.set(x + (f if active else 0), 1, col)
        im.set(x + (f if active else 0), 3, col)
    return _o(im)


def draw_sink(open_k):
    """The drain in the pool's floor: open_k 0 shut grate, 3 wide open with the worm's maw below."""
    W, H = 24, 10
    im = Image(W, H)
    _bricks(im, 0, 3, W, 7, 51)
    fill_rect(im, 3, 2, 18, 4, _c("#1a1c24"))
    if open_k >= 2:
        for x in range(5, 19, 3):
            im.set(x, 4, _c("#f4f0e0"))
            im.set(x + 1, 5, _c("#c8344a"))
    bars = max(0, 4 - open_k)
    for i in range(bars):
        fill_rect(im, 4 + i * 5, 2, 2, 4, _c(IRON_L))
    fill_rect(im, 3, 1, 18, 1, _c(IRON))
    return _o(im)


def draw_acid(kind, f):
    """Tiled pool art, 16 px wide: the surface with its bubbles, the body below and the glow above."""
    im = Image(16, 16)
    if kind == "surface":
        for x in range(16):
            wave = int(round(1 + math.sin((x + f * 4) * math.pi / 8)))
            for y in range(wave, 16):
                im.set(x, y, _c(ACID_L if y <= wave else (ACID if y < 10 else ACID_D)))
        for (x, y) in [(3 + f, 6), (10 - f, 9), (7, 12 - f)]:
            im.set(x % 16, y, _c("#e8ffc0"))
    elif kind == "body":
        for y in range(16):
            for x in range(16):
                im.set(x, y, _c(ACID_D if (x + y * 3) % 11 else ACID))
    else:
        for y in range(16):
            a = int(90 * (y / 15.0) ** 2)
            for x in range(16):
                im.set(x, y, _c("#9aff6a%02x" % a))
    return im


@procedural("world")
def world_frames(parts):
    out = []
    for k in range(3):
        out.append(frame_of("mimic_%d" % k, draw_mimic(k)))
    for pose in ("idle", "buy"):
        for f in range(2):
            out.append(frame_of("merchant_%s_%d" % (pose, f), draw_merchant(pose, f)))
    for f in range(3):
        out.append(frame_of("heart_well_%d" % f, draw_well(f)))
    out.append(frame_of("statue", draw_statue()))
    for name, col in (("knives", "#ff8a3a"), ("immortals", "#6ac8ff"), ("jumps", "#8aff6a")):
        out.append(frame_of("statue_gem_%s" % name, draw_gem(col), (0.5, 0.5)))
    for f in range(4):
        out.append(frame_of("statue_fire_%d" % f, flame(6, 10, f, 2.7)))
    for look in ("lit", "dim", "spent"):
        out.append(frame_of("stone_life_%s" % look, draw_stone_of_life(look)))
    for f in range(2):
        out.append(frame_of("stone_life_phantom_%d" % f, draw_phantom(f)))
    for iris in ("normal", "red", "yellow", "shut"):
        out.append(frame_of("eye_%s" % iris, draw_eye(iris), (0.5, 0.5)))
    out.append(frame_of("orb_catcher", draw_orb_socket("catcher")))
    out.append(frame_of("orb_stand", draw_orb_socket("stand")))
    for f in range(3):
        out.append(frame_of("orb_seal_%d" % f, draw_seal(f), (0.5, 0.5)))
    for f in range(2):
        out.append(frame_of("king_%d" % f, draw_king(f)))
    # platforms have their pivot at their walking surface's middle
    out.append(frame_of("moving_platform", draw_plank(3, "moving"), (0.5, 7 / 8.0)))
    for f in range(4):
        out.append(frame_of("platform_fire_%d" % f, flame(5, 8, f, 5.3)))
    for k in range(4):
        out.append(frame_of("ledge_%d" % k, draw_stone_ledge(k), (0.5, 9 / 10.0 if k < 3 else 11 / 12.0)))
    out.append(frame_of("ledge_ice", draw_ice_slab(), (0.5, 0.85)))
    for f in range(3):
        out.append(frame_of("small_platform_break_%d" % f, draw_small_platform_break(f), (0.5, 0.5)))
    for i in range(3):
        out.append(frame_of("stone_chip_%d" % i, draw_chip(i), (0.5, 0.5)))
    out.append(frame_of("elevator_cabin", draw_cabin(), (0.5, 8 / 40.0)))
    out.append(frame_of("elevator_rope", draw_rope(), (0.5, 0.5)))
    out.append(frame_of("strong_wall", draw_wall(), (0.5, 0.0)))
    out.append(frame_of("fragile_box", draw_fragile_box(), (0.5, 0.5)))
    for i in range(2):
        out.append(frame_of("plank_bit_%d" % i, draw_plank_bit(i), (0.5, 0.5)))
    for v in range(3):
        out.append(frame_of("urn_%d" % v, draw_urn(v)))
        for i in range(2):
            out.append(frame_of("urn_shard_%d_%d" % (v, i), draw_shard(v, i), (0.5, 0.5)))
    for f in range(2):
        out.append(frame_of("spawner_on_%d" % f, draw_spawner(f, True)))
    out.append(frame_of("spawner_off", draw_spawner(0, False)))
    for k in range(4):
        out.append(frame_of("worm_sink_%d" % k, draw_sink(k)))
    for f in range(2):
        out.append(frame_of("acid_surface_%d" % f, draw_acid("surface", f), (0.5, 1.0)))
    out.append(frame_of("acid_body", draw_acid("body", 0), (0.5, 1.0)))
    out.append(frame_of("acid_light", draw_acid("light", 0), (0.5, 0.0)))
    return out
