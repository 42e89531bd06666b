# The enemies atlas, drawn in code: run by build_art.py with its helpers (Image, line, disc, ellipse,
# fill_rect, outline, glow, hexcol, mix, alpha, frame_of, procedural) in scope.
#
# Every body faces right (the game mirrors it for left) and has a dark outline, so it reads against the
# blue-grey stone. Coordinates are top-left, y down; a frame's pivot is at the feet unless said otherwise.
# Looks per kind: idle, move, attack, hurt and death; frozen is the ice overlay over the hurt pose.

EN_OUT = "#0b0d14"


def _col(h):
    return hexcol(h)


def _done(im, diagonal=False):
    outline(im, _col(EN_OUT), diagonal)
    return im


def _pts(im, pts, c):
    for x, y in pts:
        im.set(x, y, c)


def _tri(im, a, b, c, col):
    """Fills the triangle a, b, c (pixel centres inside it)."""
    xs, ys = [a[0], b[0], c[0]], [a[1], b[1], c[1]]
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            px, py = x + 0.5, y + 0.5
            d1, d2, d3 = side(a, b, px, py), side(b, c, px, py), side(c, a, px, py)
            if (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0):
                im.set(x, y, col)


# --------------------------------------------------------------------------------------------
# The archer: a skeleton in a moss-green hood with a yew bow.

BONE, BONE_S, BONE_D = "#ece2c6", "#b4a684", "#6e634e"
HOOD, HOOD_S = "#4f7a38", "#2c4a22"
YEW, YEW_S = "#a8703a", "#6a4120"
EYE_RED = "#ff4a3a"


def _skull(im, x, y, look="calm"):
    b, s, d = _col(BONE), _col(BONE_S), _col(BONE_D)
    ellipse(im, x + 3.5, y + 3.2, 3.6, 3.3, b)
    fill_rect(im, x + 1, y + 5, 5, 2, b)
    _pts(im, [(x + 1, y + 4), (x + 1, y + 5)], s)
    # eye socket facing right, with an ember in it
    fill_rect(im, x + 4, y + 2, 2, 2, _col(EN_OUT))
    im.set(x + 5, y + 2, _col(EYE_RED) if look != "hurt" else _col("#ffffff"))
    # teeth
    _pts(im, [(x + 3, y + 6), (x + 5, y + 6)], d)
    if look == "shout":
        fill_rect(im, x + 3, y + 6, 3, 1, _col(EN_OUT))


def _hood(im, x, y):
    h, hs = _col(HOOD), _col(HOOD_S)
    ellipse(im, x + 3.5, y + 2.6, 4.6, 3.4, h)
    fill_rect(im, x - 1, y + 2, 3, 6, h)
    fill_rect(im, x - 1, y + 6, 2, 3, hs)
    _pts(im, [(x, y + 8), (x - 1, y + 9)], hs)


def _ribs(im, x, y):
    b, s = _col(BONE), _col(BONE_S)
    fill_rect(im, x + 2, y, 1, 6, s)  # spine
    for i in range(3):
        fill_rect(im, x, y + i * 2, 5, 1, b)
    fill_rect(im, x + 1, y + 6, 3, 1, s)  # pelvis


def _bow(im, x, y, draw, arrow):
    yew, yews = _col(YEW), _col(YEW_S)
    top, bot = (x, y), (x, y + 12)
    for i, (dx, dy) in enumerate([(0, 0), (1, 1), (2, 2), (2, 3), (3, 4), (3, 5), (3, 6), (3, 7), (3, 8),
                                   (2, 9), (2, 10), (1, 11), (0, 12)]):
        im.set(x + dx, y + dy, yew if i % 4 else yews)
    string = _col("#d8d8d8")
    pull = x - draw
    line(im, top[0], top[1], pull, y + 6, string)
    line(im, pull, y + 6, bot[0], bot[1], string)
    if arrow:
        line(im, pull, y + 6, x + 6, y + 6, _col(YEW))
        _pts(im, [(x + 7, y + 6), (x + 6, y + 5), (x + 6, y + 7)], _col("#c8ccd8"))
        _pts(im, [(pull - 1, y + 5), (pull - 1, y + 7)], _col("#e05050"))


def draw_archer(pose, f):
    im = Image(24, 24)
    b, s = _col(BONE), _col(BONE_S)
    bob = 1 if (pose == "idle" and f == 1) else 0
    lean = 1 if pose == "hurt" else 0
    hip = 16 + bob
    swing = {"walk": [(-2, 2), (0, 0), (2, -2), (0, 0)][f % 4]}.get(pose, (0, 0))
    if pose == "death":
        return draw_archer_fall(f)
    # legs: back then front
    line(im, 10, hip, 10 + swing[1], 22, s)
    line(im, 13, hip, 13 + swing[0], 22, b)
    _pts(im, [(10 + swing[1], 23), (11 + swing[1], 23)], s)
    _pts(im, [(13 + swing[0], 23), (14 + swing[0], 23)], b)
    _ribs(im, 9 - lean, hip - 7)
    _hood(im, 8 - lean, hip - 15)
    _skull(im, 8 - lean, hip - 14, "hurt" if pose == "hurt" else ("shout" if pose == "attack" and f == 2 else "calm"))
    draw = {"attack": [1, 3, 5, 0][f % 4]}.get(pose, 0)
    arrow = pose == "attack" and f < 3
    _bow(im, 16 - lean, hip - 11, draw, arrow)
    # the bow arm, and the drawing arm on the string
    line(im, 12 - lean, hip - 6, 16 - lean, hip - 5, b)
    if pose == "attack":
        line(im, 11 - lean, hip - 5, 16 - lean - draw, hip - 5, s)
    return _done(im)


def draw_archer_fall(f):
    """The collapse into a heap of bones, used by the archer's remains."""
    im = Image(24, 24)
    b, s = _col(BONE), _col(BONE_S)
    drop = [0, 4, 9, 11][f]
    if f < 2:
        _ribs(im, 9, 9 + drop)
        _hood(im, 8 + f, drop)
        _skull(im, 8 + f, 1 + drop, "hurt")
        line(im, 10, 16 + drop // 2, 8, 23, s)
        line(im, 13, 16 + drop // 2, 15, 23, b)
    else:
        # a heap: scattered bones, the hood over it, the skull rolled aside
        for x0, y0, x1, y1, c in [(5, 22, 11, 21, b), (9, 23, 16, 22, s), (12, 20, 17, 21, b), (7, 20, 10, 19, s)]:
            line(im, x0, y0, x1, y1, c)
        fill_rect(im, 8, 18 + (f - 2), 6, 2, _col(HOOD_S))
        _skull(im, 14 + (f - 2), 16 + (f - 2), "hurt")
    return _done(im)


# --------------------------------------------------------------------------------------------
# The spellbinder: a robed caster in crimson and violet with a flame-orb staff.

ROBE, ROBE_S, ROBE_D = "#8a3ad0", "#5a2496", "#361660"
TRIM = "#f0c040"
FLAME = ["#fff4b0", "#ffc040", "#ff7a22", "#d23a1a"]


def _orb(im, cx, cy, r, f):
    for i, c in enumerate(FLAME):
        rr = r * (1 - i * 0.22) + (0.4 if (f + i) % 2 else 0)
        disc(im, cx, cy, rr, _col(FLAME[len(FLAME) - 1 - i]))


def draw_spellbinder(pose, f):
    im = Image(24, 24)
    if pose == "death":
        return draw_spellbinder_fall(f)
    robe, robes, robed = _col(ROBE), _col(ROBE_S), _col(ROBE_D)
    bob = (f % 2) if pose in ("idle", "walk") else 0
    lean = 1 if pose == "hurt" else 0
    top = 6 + bob
    # robe: a bell from the shoulders to the floor, hem swaying while walking
    sway = [0, 1, 0, -1][f % 4] if pose == "walk" else 0
    for y in range(top + 4, 24):
        t = (y - top - 4) / 14.0
        half = 3 + t * 4.5
        cx = 11.5 - lean + sway * t
        for x in range(int(cx - half), int(cx + half) + 1):
            im.set(x, y, robe if x < cx + half * 0.3 else robes)
        im.set(int(cx - half), y, robed)
    fill_rect(im, 7 - lean + sway, 22, 10, 1, _col(TRIM))
    fill_rect(im, 11 - lean, top + 5, 1, 16, robed)  # the fold
    # hood with a shadowed face and two glowing eyes
    ellipse(im, 11.5 - lean, top + 2.5, 4.2, 4.2, robe)
    ellipse(im, 12.5 - lean, top + 3.2, 2.4, 2.2, _col("#1a0c26"))
    eye = _col("#ffe58a") if pose != "hurt" else _col("#ffffff")
    _pts(im, [(12 - lean, top + 3), (14 - lean, top + 3)], eye)
    im.set(11 - lean, top - 2, robed)
    # staff and flame orb in front
    raise_ = {"attack": [1, 3, 4, 2][f % 4]}.get(pose, 0)
    sx = 17 - lean
    line(im, sx, top + 3 - raise_, sx, 23, _col(YEW_S))
    line(im, sx + 1, top + 3 - raise_, sx + 1, 23, _col(YEW))
    orb_r = 2.2 + (1.3 if pose == "attack" and f in (1, 2) else 0)
    _orb(im, sx + 0.5, top + 1 - raise_, orb_r, f)
    # the hand on the staff
    line(im, 13 - lean, top + 8, sx, top + 7 - raise_ // 2, robes)
    im.set(sx - 1, top + 7 - raise_ // 2, _col("#e8c0a0"))
    out = _done(im)
    if pose == "attack" and f in (1, 2):
        out.blit(glow(5, _col("#ffb040"), 0.6), int(sx - 4), int(top - 4 - raise_))
    return out


def draw_spellbinder_fall(f):
    im = Image(24, 24)
    robe, robes = _col(ROBE), _col(ROBE_S)
    h = [14, 9, 5, 3][f]
    for y in range(24 - h, 24):
        t = (y - (24 - h)) / max(1.0, h)
        half = 3 + t * (5 + f)
        for x in range(int(11.5 - half), int(11.5 + half) + 1):
            im.set(x, y, robe if x < 12 else robes)
    if f < 2:
        ellipse(im, 11.5, 24 - h - 2, 3.5, 3, robe)
    fill_rect(im, 6 - f, 22, 12 + 2 * f, 1, _col(TRIM))
    line(im, 15, 23, 22, 20 + f // 2, _col(YEW))
    return _done(im)


def draw_flame_orb(f):
    im = Image(12, 12)
    im.blit(glow(6, _col("#ff9a30"), 0.5), 0, 0)
    _orb(im, 6, 6, 3.2, f)
    # licks of flame trailing down (the sprite points up; the game turns it along the flight)
    _pts(im, [(5, 9 + f % 2), (7, 10 - f % 2)], _col(FLAME[2]))
    return im


# --------------------------------------------------------------------------------------------
# The ghost: a pale, see-through spirit with hollow eyes and a trailing wisp.

GHOST, GHOST_S, GHOST_D = "#cdf4ffd8", "#8fd0ecd0", "#5a9ac0c8"


def draw_ghost(pose, f):
    im = Image(24, 24)
    g, gs, gd = _col(GHOST), _col(GHOST_S), _col(GHOST_D)
    fade = 1.0
    rise = 0
    if pose == "death":
        fade = [0.9, 0.65, 0.4, 0.15][f]
        rise = f * 2
    bob = [0, 1, 1, 0][f % 4] if pose != "death" else 0
    top = 3 + bob - rise
    # the wisp: a tapering tail that waves
    for y in range(top + 8, min(24, top + 19)):
        t = (y - top - 8) / 11.0
        half = 5.2 * (1 - t) + 0.6
        cx = 11.5 + math.sin(t * 4 + f * 1.6) * 2.2 * t - t * 3
        for x in range(int(cx - half), int(cx + half) + 1):
            im.set(x, y, g if x < cx else gs)
    ellipse(im, 11.5, top + 6, 6.2, 6.2, g)
    ellipse(im, 13, top + 7, 4.5, 4.5, gs)
    ellipse(im, 11, top + 5, 4.5, 4.0, g)
    # arms: reaching out when casting
    reach = {"attack": [2, 4, 5, 3][f % 4]}.get(pose, 0)
    line(im, 15, top + 9, 17 + reach, top + 8 - reach // 2, gs)
    line(im, 8, top + 9, 6, top + 11, gd)
    # face
    hollow = _col("#10203a")
    eyes = [(13, top + 4), (16, top + 4)]
    for ex, ey in eyes:
        fill_rect(im, ex, ey, 2, 3 if pose != "hurt" else 1, hollow)
    mouth = 3 if pose == "attack" else (1 if pose != "hurt" else 2)
    fill_rect(im, 14, top + 9, 2, mouth, hollow)
    out = _done(im)
    outline_col = _col("#1c3a58")
    for y in range(out.h):
        for x in range(out.w):
            c = out.px[y][x]
            if c == _col(EN_OUT):
                out.px[y][x] = outline_col
    if pose == "attack":
        out.blit(glow(4, _col("#a0f0ff"), 0.8), 16 + reach - 2, top + 4 - reach // 2)
    if fade < 1:
        for y in range(out.h):
            for x in range(out.w):
                c = out.px[y][x]
                if c[3]:
                    out.px[y][x] = alpha(c, c[3] * fade)
    return out


def draw_ghost_bolt(f):
    im = Image(10, 10)
    im.blit(glow(5, _col("#8ae8ff"), 0.7), 0, 0)
    disc(im, 5, 5, 2.2 + 0.5 * (f % 2), _col("#e8fcff"))
    _pts(im, [(4, 8), (6, 9 - f % 2)], _col("#8ae8ff"))
    return im


# --------------------------------------------------------------------------------------------
# The bat: dusky violet with red eyes; it hangs upside down asleep and flaps when awake.

BAT, BAT_S, BAT_W = "#6a4aa0", "#3e2a66", "#8c6cc4"


def draw_bat(pose, f):
    im = Image(16, 16)
    body, dark, wing = _col(BAT), _col(BAT_S), _col(BAT_W)
    if pose == "idle":
        # asleep, hanging from the ceiling by its feet, wings wrapped
        _pts(im, [(7, 0), (8, 0)], dark)
        ellipse(im, 7.5, 5.5, 3.2, 4.8, dark)
        ellipse(im, 7.5, 5, 2.2, 4.0, body)
        fill_rect(im, 6, 9 + (f % 2), 4, 2, body)  # head at the bottom
        _pts(im, [(6, 11 + f % 2), (9, 11 + f % 2)], dark)  # ears, pointing down
        return _done(im)
    if pose == "death":
        fall = f * 2
        ellipse(im, 7.5, 7 + fall, 2.6, 2.2, body)
        line(im, 5, 7 + fall, 1, 10 + fall, wing)
        line(im, 10, 7 + fall, 14, 10 + fall, wing)
        _pts(im, [(7, 7 + fall), (8, 7 + fall)], _col("#ffffff"))
        return _done(im)
    flap = [0, 1, 2, 1][f % 4]
    if pose == "hurt":
        flap = 2
    # wings: membranes from the shoulders, up / level / down, with a scalloped trailing edge
    tip_y = [1.5, 5.5, 10.5][flap]
    for side in (-1, 1):
        sx, tx = 8 + side * 1.5, 8 + side * 7.5
        mid = (8 + side * 4.5, tip_y + (3.5 if flap < 2 else 1.5))
        _tri(im, (sx, 5.5), (tx, tip_y), mid, dark)
        _tri(im, (sx, 9.5), mid, (sx, 5.5), dark)
        _tri(im, (sx, 5.5), (tx, tip_y), (8 + side * 4, tip_y + 1), wing)
        line(im, int(sx), 6, int(tx - side * 0.5), int(tip_y), wing)
    ellipse(im, 7.5, 7.5, 2.6, 3.0, body)
    _pts(im, [(6, 4), (9, 4)], body)  # ears
    eye = _col("#ff3a3a") if pose != "hurt" else _col("#ffffff")
    _pts(im, [(7, 6), (9, 6)], eye)
    if pose == "attack" or flap == 1:
        _pts(im, [(7, 9), (9, 9)], _col("#ffffff"))  # fangs
    return _done(im)


# --------------------------------------------------------------------------------------------
# The void stone: a floating black rock veined with violet light, ringed by shards.

VOID, VOID_S, VOID_HI, VEIN, VEIN_HOT = "#4e3c72", "#31244c", "#7662a4", "#b070ff", "#f0dcff"


def draw_void_core(pose, f):
    im = Image(20, 20)
    rock, dark = _col(VOID), _col(VOID_S)
    if pose == "death":
        # the rock splits and crumbles
        gap = f * 2
        ellipse(im, 9.5 - gap / 2, 10 + f, 4.5 - f * 0.8, 6 - f, rock)
        ellipse(im, 11.5 + gap / 2, 10 + f * 1.5, 4 - f * 0.7, 5.5 - f, dark)
        _done(im, True)
        im.blit(glow(6, _col(VEIN), 0.5 - 0.12 * f), 4 + f, 4 + f)
        return im
    pulse = [0, 1, 2, 1][f % 4]
    if pose == "attack":
        pulse = 2 + f % 2
    ellipse(im, 10, 10, 6.5, 7.5, rock)
    ellipse(im, 11.5, 11.5, 4.5, 5.5, dark)
    ellipse(im, 8.5, 7.5, 3, 3, _col(VOID_HI))
    vein = mix(_col(VEIN), _col(VEIN_HOT), min(1, pulse / 3.0))
    if pose == "hurt":
        vein = _col("#ffffff")
    for pts in ([(7, 5), (8, 6), (9, 8), (10, 9), (10, 10)], [(10, 10), (12, 11), (13, 13), (14, 14)],
                [(10, 10), (9, 12), (8, 14), (8, 15)], [(12, 6), (11, 8), (10, 9)]):
        _pts(im, pts, vein)
    # the eye at the heart of the veins
    disc(im, 10.5, 10.5, 1.6 + pulse * 0.3, _col(VEIN_HOT))
    im.set(10, 10, _col("#ffffff"))
    _done(im, True)
    # a violet haze behind the rock, so it stands out from the dark stone
    out = glow(10, _col(VEIN), 0.35 + 0.1 * pulse)
    out.blit(im, 0, 0)
    return out


def draw_void_shard(i):
    im = Image(6, 8)
    rock = _col(VOID)
    pts = [[(2, 0), (3, 0), (1, 1), (4, 1), (1, 2), (4, 2), (0, 3), (4, 3), (1, 4), (3, 4), (1, 5), (2, 6)],
           [(1, 0), (2, 1), (3, 1), (1, 2), (4, 2), (1, 3), (4, 3), (2, 4), (4, 4), (2, 5), (3, 5), (3, 6)],
           [(3, 0), (2, 1), (3, 1), (1, 2), (4, 2), (1, 3), (3, 3), (1, 4), (3, 4), (2, 5), (2, 6), (2, 7)]][i % 3]
    for x, y in pts:
        im.set(x, y, rock)
    fill_rect(im, 2, 2, 2, 2, _col(VOID_S))
    im.set(2, 2, _col(VEIN))
    return _done(im)


# --------------------------------------------------------------------------------------------
# The worm: a pale, ringed burrower with a round maw of teeth. Drawn pointing up; the game turns it.

WORM, WORM_S, WORM_D = "#d88a78", "#a05a4e", "#6a3430"


def draw_worm_head(pose, f):
    im = Image(14, 16)
    w, s, d = _col(WORM), _col(WORM_S), _col(WORM_D)
    if pose == "death":
        ellipse(im, 7, 9 + f, 5 - f, 5 - f, s)
        return _done(im)
    gape = {"attack": [2, 3, 3, 2][f % 4], "hurt": 2}.get(pose, [0, 1][f % 2])
    ellipse(im, 7, 9, 5.6, 6.4, w)
    ellipse(im, 8.5, 10, 3.5, 4.5, s)
    for y in (11, 13):  # rings
        fill_rect(im, 2, y, 10, 1, d)
    # the maw at the top, opening
    disc(im, 7, 4, 1.5 + gape * 0.9, _col("#3a0c10"))
    teeth = _col("#fff4d8")
    for a in range(0, 360, 60):
        r = 1.8 + gape * 0.9
        tx = int(round(7 + math.cos(math.radians(a)) * r))
        ty = int(round(4 + math.sin(math.radians(a)) * r * 0.8))
        im.set(tx, ty, teeth)
    if pose == "hurt":
        _pts(im, [(3, 7), (11, 7)], _col("#ffffff"))
    return _done(im)


def draw_worm_segment(tail, f):
    im = Image(12, 12)
    w, s, d = _col(WORM), _col(WORM_S), _col(WORM_D)
    if tail:
        for y in range(0, 11):
            t = y / 10.0
            half = 4.5 * (1 - t) + 0.5
            for x in range(int(6 - half), int(6 + half) + 1):
                im.set(x, y, w if x < 6 else s)
        fill_rect(im, 3, 3, 6, 1, d)
    else:
        ellipse(im, 6, 6, 4.8 + 0.3 * (f % 2), 4.8, w)
        ellipse(im, 7, 7, 3, 3, s)
        fill_rect(im, 2, 5, 8, 1, d)
    return _done(im)


# --------------------------------------------------------------------------------------------
# Shared pieces: the arrow, ice, and the little remains thrown at deaths.

def draw_arrow():
    im = Image(3, 12)
    line(im, 1, 2, 1, 10, _col(YEW))
    _pts(im, [(1, 0), (0, 1), (1, 1), (2, 1)], _col("#c8ccd8"))
    _pts(im, [(0, 10), (2, 10), (0, 11), (2, 11)], _col("#e05050"))
    return im


def draw_ice(variant):
    im = Image(20, 26)
    ice, ice_s, hi = _col("#a8e4ff90"), _col("#6ab8e8a0"), _col("#f0fcffe0")
    cols = [(2, 20), (4, 24), (7, 25), (11, 23), (14, 25), (17, 21)] if variant == 0 else \
           [(2, 22), (5, 25), (9, 24), (12, 25), (15, 23), (17, 20)]
    for i, (x, h) in enumerate(cols):
        fill_rect(im, x, 26 - h, 3 if i < 5 else 2, h, ice if i % 2 else ice_s)
    for x, y in [(4, 6), (5, 5), (9, 4), (10, 3), (14, 7)]:
        im.set(x, y, hi)
    line(im, 3, 20, 5, 12, hi)
    line(im, 12, 18, 13, 9, hi)
    outline(im, _col("#2a5a80c0"))
    return im


def draw_bone(i):
    im = Image(6, 3)
    b, s = _col(BONE), _col(BONE_S)
    fill_rect(im, 1, 1, 4, 1, b)
    _pts(im, [(0, 0), (0, 2), (5, 0), (5, 2)], s)
    return _done(im)


def draw_scrap(col, i):
    im = Image(5, 4)
    c = _col(col)
    for x, y in [[(0, 1), (1, 0), (2, 1), (3, 1), (4, 2), (1, 2), (2, 2)], [(1, 0), (2, 0), (0, 1), (1, 1),
                 (2, 2), (3, 2), (3, 3)]][i % 2]:
        im.set(x, y, c)
    return _done(im)


def draw_wisp(f):
    im = Image(12, 12)
    disc(im, 6, 6 - f, 4 - f, _col("#cdf4ff%02x" % max(0, 0xb0 - f * 0x30)))
    return im


POSES = {"idle": 2, "walk": 4, "attack": 4, "hurt": 2, "death": 4}


@procedural("enemies")
def enemy_frames(parts):
    out = []
    for pose, n in POSES.items():
        for f in range(n):
            out.append(frame_of("archer_%s_%d" % (pose, f), draw_archer(pose, f)))
            out.append(frame_of("spellbinder_%s_%d" % (pose, f), draw_spellbinder(pose, f)))
            out.append(frame_of("ghost_%s_%d" % (pose, f), draw_ghost(pose, f)))
            out.append(frame_of("bat_%s_%d" % (pose, f), draw_bat(pose, f), (0.5, 0.75)))
            out.append(frame_of("void_%s_%d" % (pose, f), draw_void_core(pose, f), (0.5, 0.5)))
            out.append(frame_of("worm_%s_%d" % (pose, f), draw_worm_head(pose, f), (0.5, 0.5)))
    for f in range(2):
        out.append(frame_of("worm_segment_%d" % f, draw_worm_segment(False, f), (0.5, 0.5)))
    out.append(frame_of("worm_tail", draw_worm_segment(True, 0), (0.5, 0.5)))
    for i in range(3):
        out.append(frame_of("void_shard_%d" % i, draw_void_shard(i), (0.5, 0.5)))
    out.append(frame_of("void_shard_glow", glow(4, _col(VEIN), 0.7), (0.5, 0.5)))
    out.append(frame_of("arrow", draw_arrow(), (0.5, 0.5)))
    for f in range(2):
        out.append(frame_of("flame_orb_%d" % f, draw_flame_orb(f), (0.5, 0.5)))
        out.append(frame_of("ghost_bolt_%d" % f, draw_ghost_bolt(f), (0.5, 0.5)))
        out.append(frame_of("ice_%d" % f, draw_ice(f), (0.5, 0.08)))
    for i in range(2):
        out.append(frame_of("bone_%d" % i, draw_bone(i), (0.5, 0.5)))
        out.append(frame_of("scrap_robe_%d" % i, draw_scrap(ROBE, i), (0.5, 0.5)))
        out.append(frame_of("scrap_bat_%d" % i, draw_scrap(BAT_W, i), (0.5, 0.5)))
        out.append(frame_of("scrap_worm_%d" % i, draw_scrap(WORM, i), (0.5, 0.5)))
    for f in range(3):
        out.append(frame_of("wisp_%d" % f, draw_wisp(f), (0.5, 0.5)))
    return out
