# The bosses atlas, drawn in code: run by build_art.py with its helpers (Image, line, disc, ellipse, fill_rect,
# outline, glow, hexcol, mix, alpha, frame_of, procedural, rnd) in scope.
#
# The four bosses are drawn big (two to four units across) and lit from the upper left, each in a colour of its
# own so that a glance tells them apart: the king in stone and gold, the scarlet swordsman in crimson, the
# phantom in pale violet, the shell in cursed iron and green. Coordinates are top-left, y down; pivots are at
# the centre unless said otherwise (the parts float and turn about their middles).

BO_OUT = "#0b0d14"


def _bc(h):
    return hexcol(h)


def _bdone(im, diagonal=False):
    outline(im, _bc(BO_OUT), diagonal)
    return im


def _ball(im, cx, cy, r, dark, mid, light, bright=None):
    """A sphere lit from the upper left: three bands and a glint."""
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r - 1), int(cx + r + 2)):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > r:
                continue
            lit = (-dx - dy) / (r * 1.41) * 0.5 + 0.5 - d / r * 0.25
            c = dark if lit < 0.32 else (mid if lit < 0.62 else light)
            im.set(x, y, _bc(c))
    if bright:
        im.set(int(cx - r * 0.45), int(cy - r * 0.45), _bc(bright))
        im.set(int(cx - r * 0.45) + 1, int(cy - r * 0.45), _bc(bright))


def _poly(im, pts, col):
    """Fills a convex polygon (pixel centres inside it)."""
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    n = len(pts)
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            px, py = x + 0.5, y + 0.5
            sign = 0
            inside = True
            for i in range(n):
                a, b = pts[i], pts[(i + 1) % n]
                s = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])
                if s != 0:
                    if sign == 0:
                        sign = 1 if s > 0 else -1
                    elif (s > 0) != (sign > 0):
                        inside = False
                        break
            if inside:
                im.set(x, y, col)


def _shade_rect(im, x, y, w, h, dark, mid, light):
    fill_rect(im, x, y, w, h, _bc(mid))
    fill_rect(im, x, y, w, 1, _bc(light))
    fill_rect(im, x, y, 1, h, _bc(light))
    fill_rect(im, x, y + h - 1, w, 1, _bc(dark))
    fill_rect(im, x + w - 1, y, 1, h, _bc(dark))


def _bolt(w, h, frame, core, mid, edge):
    """A glowing bolt pointing up with a flickering tail."""
    im = Image(w, h)
    cx = (w - 1) / 2.0
    for y in range(h):
        t = y / float(h - 1)
        half = (w / 2.0) * (1 - abs(t - 0.3) * 1.1) if t > 0.05 else 0.5
        half += math.sin(t * 9 + frame * 2.2) * 0.6 * t
        for x in range(w):
            d = abs(x - cx) / max(half, 0.01)
            if d <= 1:
                im.set(x, y, _bc(core if d < 0.4 and t < 0.6 else (mid if d < 0.75 else edge)))
    return _bdone(im)


# --------------------------------------------------------------------------------------------
# The boss door: a heavy iron-bound door under a skull keystone, sealed with a crimson rune while its boss waits.

def _boss_door(opening, sealed=True):
    im = draw_door("wood", opening)
    iron = {P("v"): _bc("#3a3f52"), P("W"): _bc("#2a2e3c"), P("w"): _bc("#171a24"), P("V"): _bc("#4b5166")}
    im.recolor(iron)
    # skull keystone
    skull = ["..999..", ".99999.", "9x9x99.", "9999999", ".9x9x9.", "..999.."]
    for dy, row in enumerate(skull):
        for dx, ch in enumerate(row):
            if ch != ".":
                im.set(9 + dx, 1 + dy, P("8") if ch == "9" else P("0"))
    if opening == 0 and sealed:
        for (x, y) in [(11, 12), (12, 12), (10, 13), (13, 13), (11, 14), (12, 14), (11, 15), (12, 15),
                       (10, 16), (13, 16), (11, 17), (12, 17)]:
            im.set(x, y, _bc("#e0323c"))
        for (x, y) in [(11, 13), (12, 13), (11, 16), (12, 16)]:
            im.set(x, y, _bc("#ff9a7a"))
    return im


# --------------------------------------------------------------------------------------------
# The Cursed Shell: cursed iron plates with green runes around a violet core, and a long sword.

CS_D, CS_M, CS_L = "#262b33", "#47505e", "#7b8698"
CS_RUNE, CS_RUNE_L = "#3fbf6a", "#b8ffc8"


def _cs_runes(im, pts):
    for (x, y) in pts:
        im.set(x, y, _bc(CS_RUNE))
    if pts:
        im.set(pts[0][0], pts[0][1], _bc(CS_RUNE_L))


def _cs_shell():
    W, H = 56, 36
    im = Image(W, H)
    cx = (W - 1) / 2.0
    for y in range(4, H):
        for x in range(W):
            dx = (x + 0.5 - cx) / (W / 2.0)
            dy = (y - 4) / float(H - 4)
            if dx * dx + (1 - dy) ** 2 * 0.9 > 1.05 or dy > 1:
                continue
            lit = 0.6 - dx * 0.4 - dy * 0.45
            im.set(x, y, _bc(CS_L if lit > 0.55 else (CS_M if lit > 0.15 else CS_D)))
    # the flat deck the knight stands on
    fill_rect(im, 8, 2, W - 16, 3, _bc("#5d6678"))
    fill_rect(im, 8, 2, W - 16, 1, _bc("#9aa6ba"))
    # rivets and a rune band
    for x in range(6, W - 6, 6):
        im.set(x, 12, _bc("#c0c8d8"))
    _cs_runes(im, [(x, 20 + int(2 * math.sin(x * 0.7))) for x in range(10, W - 10, 2)])
    # the eye socket where the core shows
    ellipse(im, cx, 26, 6, 4, _bc("#0e1016"))
    return _bdone(im)


def _cs_piece(k):
    im = Image(22, 22)
    shapes = [
        [(2, 4), (18, 1), (20, 16), (4, 20)],
        [(1, 10), (11, 1), (21, 10), (11, 21)],
        [(3, 2), (19, 2), (16, 20), (6, 20)],
        [(2, 2), (20, 6), (18, 20), (2, 16)],
    ]
    _poly(im, shapes[k], _bc(CS_M))
    _poly(im, [(p[0] * 0.6 + 4, p[1] * 0.6 + 3) for p in shapes[k]], _bc(CS_L))
    _cs_runes(im, [(9 + i, 11 + (i % 2)) for i in range(4)])
    im.set(11, 6, _bc("#c0c8d8"))
    return _bdone(im)


def _cs_core(frame):
    im = Image(18, 18)
    for (x, y, c) in [(9, 9, "#3a1f66")]:
        pass
    g = glow(9, _bc("#b070ff"), 0.8 if frame else 0.55)
    im.blit(g, 0, 0)
    _ball(im, 9, 9, 5.5, "#3a1f66", "#7a4ad0", "#c8a0ff", "#ffffff")
    fill_rect(im, 8, 7, 2, 4, _bc("#1a0a2a"))
    return _bdone(im)


def _cs_sword():
    W, H = 12, 64
    im = Image(W, H)
    cx = 5.5
    for y in range(4, 46):
        half = 3.2 if y > 8 else 3.2 * (y - 4) / 4.0
        for x in range(W):
            d = x + 0.5 - cx - 0.5
            if abs(d) <= half:
                im.set(x, y, _bc("#d8e0ec" if d < -1 else ("#8f9ab0" if d < 1 else "#5b6478")))
    for y in range(10, 44, 3):
        im.set(6, y, _bc(CS_RUNE))
    fill_rect(im, 0, 46, W, 3, _bc("#6e4210"))
    fill_rect(im, 0, 46, W, 1, _bc("#f0c040"))
    fill_rect(im, 4, 49, 4, 11, _bc("#2e1c12"))
    disc(im, 6, 61, 2.2, _bc("#b8801e"))
    return _bdone(im)


def _cs_platform():
    im = Image(48, 6)
    fill_rect(im, 0, 0, 48, 6, _bc("#3a3f52"))
    fill_rect(im, 0, 0, 48, 2, _bc("#7b8698"))
    for x in range(3, 48, 8):
        im.set(x, 3, _bc(CS_RUNE))
    return _bdone(im)


# --------------------------------------------------------------------------------------------
# The Corrupted King: a floating stone head with a gold crown and a glowing mouth, columns, shields, and his
# fire, water and storm.

CK_D, CK_M, CK_L = "#3a3a44", "#676b7a", "#a0a4b4"


def _ck_head(mouth):
    W, H = 48, 52
    im = Image(W, H)
    _ball(im, 24, 30, 20, CK_D, CK_M, CK_L)
    # jaw
    fill_rect(im, 12, 38, 24, 10, _bc(CK_M))
    fill_rect(im, 12, 46, 24, 2, _bc(CK_D))
    # crown
    for i, x in enumerate(range(8, 41, 8)):
        _poly(im, [(x - 4, 14), (x, 2 + (i % 2) * 3), (x + 4, 14)], _bc("#b8801e"))
    fill_rect(im, 6, 12, 36, 4, _bc("#f0c040"))
    for x in (12, 24, 36):
        im.set(x, 13, _bc("#e0323c"))
    # brow and eye sockets
    fill_rect(im, 12, 22, 10, 6, _bc("#14161e"))
    fill_rect(im, 27, 22, 10, 6, _bc("#14161e"))
    colours = {"idle": ("#3a1010", "#8e2424"), "fire": ("#ee7a22", "#ffe58a"), "stone": ("#7a5834", "#c8a070"),
               "water": ("#2f78c0", "#c8f2ff"), "columns": ("#7a4ad0", "#e0c8ff")}
    a, b = colours[mouth]
    fill_rect(im, 16, 39, 16, 5, _bc(a))
    fill_rect(im, 19, 40, 10, 2, _bc(b))
    # cracks of the corruption
    for (x, y) in [(8, 30), (9, 31), (9, 32), (10, 33), (38, 26), (37, 27), (37, 28)]:
        im.set(x, y, _bc("#7a4ad0"))
    return _bdone(im)


def _ck_pupil():
    im = Image(4, 4)
    fill_rect(im, 0, 0, 4, 4, _bc("#e0323c"))
    fill_rect(im, 1, 1, 2, 2, _bc("#ffe58a"))
    return im


def _ck_column(cracked):
    W, H = 24, 64
    im = Image(W, H)
    for y in range(H):
        for x in range(2, W - 2):
            lit = (x - 2) / float(W - 5)
            im.set(x, y, _bc("#a0a4b4" if lit < 0.25 else ("#676b7a" if lit < 0.7 else "#3a3a44")))
    for y in range(0, H, 12):
        fill_rect(im, 0, y, W, 3, _bc("#4d5870"))
        fill_rect(im, 0, y, W, 1, _bc("#8a97b0"))
    fill_rect(im, 0, H - 4, W, 4, _bc("#2b3245"))
    if cracked:
        for k in range(14):
            im.set(8 + int(4 * math.sin(k)), 10 + k * 3, _bc("#0b0d14"))
    # the orb socket at the top
    ellipse(im, W / 2.0, 6, 5, 3, _bc("#14161e"))
    return _bdone(im)


def _ck_shield():
    im = Image(20, 40)
    _poly(im, [(4, 1), (17, 4), (19, 34), (10, 39), (1, 34)], _bc("#7a5834"))
    _poly(im, [(6, 4), (14, 6), (15, 30), (9, 34), (4, 30)], _bc("#a07a4a"))
    for (x, y) in [(9, 12), (10, 18), (8, 24), (11, 26)]:
        im.set(x, y, _bc("#4a3320"))
    return _bdone(im)


def _ck_fireball(frame):
    im = Image(16, 16)
    im.blit(glow(8, _bc("#ee7a22"), 0.7), 0, 0)
    _ball(im, 8, 8, 4.5 + frame * 0.5, "#8e2424", "#ee7a22", "#ffe58a", "#fffbe0")
    return im


def _ck_water(frame):
    im = Image(20, 20)
    im.blit(glow(10, _bc("#72c8f0"), 0.5), 0, 0)
    _ball(im, 10, 10, 6.5 + (frame % 2) * 0.5, "#173a6a", "#2f78c0", "#72c8f0", "#c8f2ff")
    return _bdone(im)


def _ck_eye(frame):
    im = Image(14, 14)
    im.blit(glow(7, _bc("#c8a0ff"), 0.5 + 0.3 * frame), 0, 0)
    ellipse(im, 7, 7, 5, 2.5 + frame, _bc("#fff0a0"))
    fill_rect(im, 6, 5, 2, 4, _bc("#3a1f66"))
    return im


def _ck_bolt_segment(frame):
    im = Image(8, 16)
    x = 3
    for y in range(16):
        x += (1 if rnd(frame, y, 5) > 0.5 else -1)
        x = max(1, min(6, x))
        im.set(x, y, _bc("#ffffff"))
        im.set(x + 1, y, _bc("#c8a0ff"))
        im.set(x - 1, y, _bc("#7a4ad0"))
    return im


# --------------------------------------------------------------------------------------------
# The Scarlet Shadow: a crimson swordsman with a pale mask, and the black archer he turns into.

SS_D, SS_M, SS_L = "#4a0f18", "#9e2632", "#e0505a"


def _ss_runner(pose, frame=0):
    W, H = 32, 40
    im = Image(W, H)
    lean = {"idle": 0, "slash": 3, "dash": 6, "start": 2, "end": -2, "cast": 0}[pose]
    bob = frame % 2
    # cloak
    _poly(im, [(10 + lean, 12 + bob), (22 + lean, 12 + bob), (25, 36), (7, 36)], _bc(SS_M))
    _poly(im, [(12 + lean, 14 + bob), (16 + lean, 14 + bob), (13, 34), (9, 34)], _bc(SS_L))
    _poly(im, [(19 + lean, 14 + bob), (22 + lean, 14 + bob), (24, 34), (19, 34)], _bc(SS_D))
    # legs
    fill_rect(im, 11, 34, 3, 6, _bc("#1f1018"))
    fill_rect(im, 18, 34, 3, 6, _bc("#1f1018"))
    # head with a white mask
    disc(im, 16 + lean, 8 + bob, 5.5, _bc(SS_D))
    disc(im, 17 + lean, 9 + bob, 3.5, _bc("#e6ecf5"))
    im.set(18 + lean, 8 + bob, _bc("#0b0d14"))
    im.set(16 + lean, 8 + bob, _bc("#0b0d14"))
    # scarf trailing behind on a dash
    if pose in ("dash", "start"):
        for i in range(10):
            im.set(9 + lean - i, 12 + bob + (i % 3 == 0), _bc(SS_L))
            im.set(9 + lean - i, 13 + bob, _bc(SS_M))
    # the blade
    if pose == "slash":
        a = [-60, 20][frame % 2]
        r = math.radians(a)
        for t in range(16):
            x = int(round(20 + lean + math.cos(r) * t))
            y = int(round(20 - math.sin(r) * t))
            im.set(x, y, _bc("#e6ecf5"))
            im.set(x, y + 1, _bc("#8a97b0"))
        for t in range(10, 16):
            for s in (-2, -1):
                im.set(int(round(20 + lean + math.cos(r + s * 0.3) * t)), int(round(20 - math.sin(r + s * 0.3) * t)),
                       _bc("#ffd0d0"))
    elif pose == "cast":
        im.blit(glow(6, _bc("#ff4050"), 0.6 + 0.3 * frame), 20, 10)
        disc(im, 26, 16, 2, _bc("#ffd0d0"))
    else:
        for t in range(13):
            im.set(22 + lean + t // 3, 22 + t, _bc("#c0c8d8"))
    return _bdone(im)


def _ss_shadow(pose, frame=0):
    W, H = 36, 44
    im = Image(W, H)
    body = "#101018" if pose != "die" else ["#101018", "#3a1018", "#7a2028"][frame]
    _poly(im, [(12, 12), (24, 12), (28, 42), (8, 42)], _bc(body))
    disc(im, 18, 8, 6, _bc(body))
    im.set(16, 8, _bc("#ff3040"))
    im.set(20, 8, _bc("#ff3040"))
    # bow
    for t in range(-12, 13):
        x = 28 + int(round(4 * math.cos(t / 12.0 * 1.4)))
        im.set(x, 22 + t, _bc("#4a0f18"))
    drawn = pose == "aim"
    for t in range(-12, 13):
        im.set(28 - (6 - abs(t) // 2 if drawn else 0), 22 + t, _bc("#8a97b0"))
    if drawn:
        for x in range(20, 33):
            im.set(x, 22, _bc("#e6ecf5"))
    return _bdone(im)


def _ss_splash(frame):
    im = Image(16, 16)
    im.blit(glow(8, _bc("#ff3040"), 0.6), 0, 0)
    for k in range(5):
        a = k * 1.256 + frame * 0.6
        disc(im, 8 + math.cos(a) * 3, 8 + math.sin(a) * 3, 2.2, _bc(SS_M))
    disc(im, 8, 8, 3, _bc(SS_L))
    return _bdone(im)


def _ss_arrow():
    im = Image(5, 18)
    for y in range(3, 17):
        im.set(2, y, _bc("#3a1018"))
    _poly(im, [(0, 4), (2.5, 0), (5, 4)], _bc("#ff3040"))
    fill_rect(im, 0, 15, 5, 2, _bc("#101018"))
    return _bdone(im)


# --------------------------------------------------------------------------------------------
# The Phantom Paradox: a hooded caster of pale violet light, its ray orb, beam and splitting bullet.

PP_D, PP_M, PP_L = "#2a1a4a", "#6a4ab0", "#c8b0ff"


def _pp_body(pose, frame=0):
    W, H = 32, 44
    im = Image(W, H)
    sway = int(round(math.sin(frame * 1.6) * 1))
    _poly(im, [(10, 10), (22, 10), (27 + sway, 40), (16, 36), (5 + sway, 40)], _bc(PP_M))
    _poly(im, [(12, 12), (17, 12), (13 + sway, 34), (8 + sway, 38)], _bc(PP_L))
    disc(im, 16, 9, 7, _bc(PP_D))
    ellipse(im, 16, 10, 4, 3, _bc("#0b0d14"))
    eye = {"move": "#c8b0ff", "charge": "#ffffff", "end": "#7a4ad0", "cast": "#fff0a0", "regroup": "#72c8f0"}[pose]
    im.set(14, 10, _bc(eye))
    im.set(18, 10, _bc(eye))
    if pose in ("charge", "cast"):
        im.blit(glow(7, _bc("#e0c8ff"), 0.5 + 0.3 * (frame % 2)), 9, 18)
    if pose == "regroup":
        for k in range(6):
            im.set(4 + k * 5, 42 - (k % 2) * 3, _bc("#72c8f0"))
    return _bdone(im)


def _pp_orb(frame):
    im = Image(16, 16)
    r = [3.5, 5.5, 2.5][frame]
    im.blit(glow(8, _bc("#ff80ff"), 0.7), 0, 0)
    _ball(im, 8, 8, r, "#7a2a9a", "#d060f0", "#ffd0ff", "#ffffff")
    return im


def _pp_beam(frame):
    im = Image(8, 16)
    for y in range(16):
        w = 3 + (1 if rnd(frame, y, 9) > 0.6 else 0)
        for x in range(8):
            d = abs(x - 3.5)
            if d <= w:
                im.set(x, y, _bc("#ffffff" if d < 1 else ("#ff80ff" if d < 2.5 else "#7a2a9a")))
    return im


def _pp_bullet(frame):
    im = Image(12, 12)
    im.blit(glow(6, _bc("#c8a0ff"), 0.7), 0, 0)
    _ball(im, 6, 6, 3 + frame * 0.5, "#3a1f66", "#a070ff", "#ffffff")
    return im


@procedural("bosses")
def bosses_frames(parts):
    out = []

    def add(name, im, pivot=(0.5, 0.5)):
        out.append(frame_of(name, im, pivot))

    # the door to a boss room
    add("boss_door_shut", _boss_door(0, sealed=False), (0.5, 0.0))
    add("boss_door", _boss_door(0), (0.5, 0.0))
    for k in range(1, 4):
        add("boss_door_open_%d" % (k - 1), _boss_door(k), (0.5, 0.0))

    # the Cursed Shell
    add("cs_shell", _cs_shell(), (0.5, 0.85))
    for k in range(4):
        add("cs_piece_%d" % k, _cs_piece(k))
    for k in range(2):
        add("cs_core_%d" % k, _cs_core(k))
    add("cs_sword", _cs_sword())
    add("cs_platform", _cs_platform(), (0.5, 1.0))
    for k in range(2):
        add("cs_bolt_%d" % k, _bolt(8, 14, k, "#e8ffe8", CS_RUNE, "#1f6a3a"))

    # the Corrupted King
    for mouth in ("idle", "fire", "stone", "water", "columns"):
        add("ck_head_" + mouth, _ck_head(mouth))
    add("ck_pupil", _ck_pupil())
    add("ck_column", _ck_column(False), (0.5, 0.0))
    add("ck_column_cracked", _ck_column(True), (0.5, 0.0))
    add("ck_shield", _ck_shield())
    for k in range(2):
        add("ck_fireball_%d" % k, _ck_fireball(k))
        add("ck_water_%d" % k, _ck_water(k))
        add("ck_eye_%d" % k, _ck_eye(k))
        add("ck_bolt_%d" % k, _ck_bolt_segment(k))

    # the Scarlet Shadow
    for f in range(2):
        add("ss_idle_%d" % f, _ss_runner("idle", f), (0.5, 0.0))
        add("ss_slash_%d" % f, _ss_runner("slash", f), (0.5, 0.0))
        add("ss_dash_%d" % f, _ss_runner("dash", f), (0.5, 0.0))
        add("ss_cast_%d" % f, _ss_runner("cast", f), (0.5, 0.0))
        add("ss_splash_%d" % f, _ss_splash(f))
    add("ss_dash_start", _ss_runner("start"), (0.5, 0.0))
    add("ss_dash_end", _ss_runner("end"), (0.5, 0.0))
    add("ss_shadow_shot", _ss_shadow("shot"), (0.5, 0.0))
    add("ss_shadow_aim", _ss_shadow("aim"), (0.5, 0.0))
    for f in range(3):
        add("ss_shadow_die_%d" % f, _ss_shadow("die", f), (0.5, 0.0))
    add("ss_arrow", _ss_arrow())

    # the Phantom Paradox
    for f in range(2):
        add("pp_move_%d" % f, _pp_body("move", f))
        add("pp_charge_%d" % f, _pp_body("charge", f))
        add("pp_cast_%d" % f, _pp_body("cast", f))
        add("pp_bullet_%d" % f, _pp_bullet(f))
        add("pp_beam_%d" % f, _pp_beam(f))
    add("pp_end", _pp_body("end"))
    add("pp_regroup", _pp_body("regroup"))
    for f in range(3):
        add("pp_orb_%d" % f, _pp_orb(f))
    return out
