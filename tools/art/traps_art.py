# The traps atlas, drawn in code: run by build_art.py with its helpers in scope. Spikes, blades, snares, rays,
# fuses, shooters, the fire totem and the storm, in the shared palette, 16 px a world unit. Coordinates are
# top-left, y down; a frame's pivot is at its foot unless said otherwise.


@procedural("traps")
def traps_frames(parts):
    return _trap_frames(sys.modules[__name__], parts)


def _trap_frames(lib, parts):
    Image, P, disc, outline, flame, glow, frame_of = (lib.Image, lib.P, lib.disc, lib.outline, lib.flame,
                                                      lib.glow, lib.frame_of)
    fill_rect, hexcol, alpha, rnd, line = lib.fill_rect, lib.hexcol, lib.alpha, lib.rnd, lib.line
    out = []

    def add(name, im, pivot=(0.5, 0.0)):
        out.append(frame_of(name, im, pivot))

    # ---------------------------------------------------------------- spikes

    def spike(im, x, base, w, h, dark="k", mid="l", light="L", tip="*"):
        """A steel spike with its base row at `base` (top-left origin), w wide, h tall, lit from the left."""
        for i in range(h):
            y = base - i
            half = (w / 2.0) * (1 - i / float(h))
            x0, x1 = int(round(x - half)), int(round(x + half))
            for xx in range(x0, max(x0 + 1, x1)):
                c = mid
                if xx < x:
                    c = light if xx == x0 + 1 or half < 1.2 else mid
                else:
                    c = dark if xx >= x1 - 1 else mid
                im.set(xx, y, P(c))
        im.set(int(x), base - h + 1, P(tip))

    def plate(im, y, h, x0=0, x1=None):
        x1 = im.w if x1 is None else x1
        for yy in range(y, y + h):
            for xx in range(x0, x1):
                im.set(xx, yy, P("6") if yy == y else (P("4") if yy < y + h - 1 else P("2")))

    im = Image(16, 8)
    for k, x in enumerate([2, 6, 10, 14]):
        spike(im, x, 5, 4, 6 - (k % 2))
    plate(im, 6, 2)
    outline(im, P("0"))
    add("spikes", im)

    # A growing spike: a stub in a socket, then up to a tall blade with two guards.
    for f, h in enumerate([3, 8, 14, 20]):
        im = Image(16, 24)
        spike(im, 8, 21, 6, h)
        if h > 8:
            spike(im, 4, 21, 3, h // 3)
            spike(im, 12, 21, 3, h // 3)
        plate(im, 21, 3, 2, 14)
        im.set(7, 22, P("0"))
        im.set(8, 22, P("0"))
        outline(im, P("0"))
        add("grown_%d" % f, im)

    # Hidden spikes: holes in a floor plate; the tips come up through them.
    for f, h in enumerate([0, 2, 5, 9]):
        im = Image(16, 12)
        for x in (3, 8, 13):
            if h:
                spike(im, x, 9, 3, h)
        plate(im, 9, 3)
        for x in (3, 8, 13):
            im.set(x - 1, 9, P("1"))
            im.set(x, 9, P("0"))
        outline(im, P("0"))
        add("hidden_%d" % f, im)

    # Jaws: two toothed halves over a pit, sliding together until their teeth lock (pivot in the middle, so a
    # flip keeps them in place).
    for f, gap in enumerate([6, 4, 2, 0]):
        im = Image(16, 10)
        for x in range(16):
            for y in range(6, 10):
                im.set(x, y, P("1"))  # the pit below
        half = (16 - gap) // 2
        for side in (0, 1):
            x0, x1 = (0, half) if side == 0 else (16 - half, 16)
            for y in range(4, 9):
                for x in range(x0, x1):
                    im.set(x, y, P("5" if y == 4 else ("3" if y < 8 else "2")))
            # teeth along the top, leaning in, and a row of fangs on the inner edge
            for x in range(x0 + 1, x1 - 1, 3):
                spike(im, x + 1, 3, 3, 3)
            edge = x1 - 1 if side == 0 else x0
            step = 1 if side == 0 else -1
            for y in (5, 7):
                im.set(edge + step, y, P("L"))
                im.set(edge + 2 * step, y, P("*") if gap == 0 else P("l"))
        outline(im, P("0"))
        add("jaw_%d" % f, im, (0.5, 0.5))

    # The spike platform: a stone slab, spikes on top (on) or underneath (off), retracted between.
    def slab(spikes_up, spikes_down):
        im = Image(32, 16)
        for y in range(5, 11):
            for x in range(1, 31):
                im.set(x, y, P("6" if y == 5 else ("4" if y < 9 else ("3" if y < 10 else "2"))))
        for x in range(4, 31, 8):
            im.set(x, 7, P("1"))
            im.set(x, 8, P("1"))
        for x in range(3, 31, 4):
            if spikes_up:
                spike(im, x, 4, 3, spikes_up)
        if spikes_down:
            im2 = Image(32, 16)
            im2.blit(im, 0, 0)
            for y in range(11, 16):
                for x in range(32):
                    im2.px[y][x] = lib.CLEAR
            for x in range(3, 31, 4):
                for i in range(spikes_down):
                    half = 1.5 * (1 - i / float(spikes_down))
                    for xx in range(int(round(x - half)), max(int(round(x - half)) + 1, int(round(x + half)))):
                        im2.set(xx, 11 + i, P("L" if xx < x else "k"))
            im = im2
        outline(im, P("0"))
        return im

    add("platform_up", slab(4, 0), (0.5, 0.5))
    add("platform_mid", slab(1, 1), (0.5, 0.5))
    add("platform_down", slab(0, 4), (0.5, 0.5))
    im = Image(32, 10)
    for y in range(10):
        for x in range(1, 31):
            if y < 2 and (x * 7 + y) % 5 == 0:
                continue
            c = "U" if y < 2 else ("u" if (x + y * 3) % 7 else "X")
            im.set(x, y, alpha(P(c), 200 if y > 1 else 230))
    outline(im, alpha(P("b"), 220))
    add("platform_ice", im, (0.5, 0.5))

    # ---------------------------------------------------------------- saws, axe, mace

    def saw(frame, r=7.5):
        im = Image(16, 16)
        c = 7.5
        disc(im, c + 0.5, c + 0.5, r - 1.5, P("l"))
        teeth = 10
        for t in range(teeth):
            a = (t + frame / 4.0) * 2 * math.pi / teeth
            for k in range(3):
                rr = r - 1.5 + k * 0.7
                x = int(round(c + math.cos(a + k * 0.12) * rr))
                y = int(round(c + math.sin(a + k * 0.12) * rr))
                im.set(x, y, P("L" if k < 2 else "*"))
        disc(im, c + 0.5, c + 0.5, 3.2, P("k"))
        disc(im, c + 0.5, c + 0.5, 1.6, P("5"))
        # a bright streak that turns with the blade
        a = frame * math.pi / 8
        for i in range(2, 5):
            im.set(int(round(c + math.cos(a) * i)), int(round(c + math.sin(a) * i)), P("*"))
        outline(im, P("0"))
        return im

    for f in range(4):
        add("saw_%d" % f, saw(f), (0.5, 0.5))
    im = Image(16, 4)
    for x in range(16):
        im.set(x, 0, P("0"))
        im.set(x, 1, P("5" if x % 4 else "6"))
        im.set(x, 2, P("2"))
        im.set(x, 3, P("0"))
    add("saw_rail", im, (0.5, 0.5))
    im = Image(16, 4)
    for x in range(16):
        im.set(x, 0, P("0"))
        im.set(x, 1, P("r" if x % 4 else "R"))
        im.set(x, 2, P("r"))
        im.set(x, 3, P("0"))
    add("saw_rail_off", im, (0.5, 0.5))

    # The giant axe: a long haft hanging from its pivot, a crescent blade at the end.
    im = Image(24, 64)
    for y in range(2, 46):
        im.set(11, y, P("V" if y % 6 else "v"))
        im.set(12, y, P("W"))
    for y in range(0, 4):
        for x in range(9, 15):
            im.set(x, y, P("5" if y < 2 else "3"))
    # a double-bitted blade: two crescents either side of the haft, their edges bright
    for y in range(42, 62):
        t = (y - 42) / 19.0
        half = 11 * math.sin(math.pi * t) ** 0.7
        for x in range(int(12 - half), int(12 + half) + 1):
            d = abs(x + 0.5 - 12)
            if d < 2.5 - 2 * math.sin(math.pi * t):
                continue
            edge = d > half - 2
            im.set(x, y, P("*" if edge else ("L" if x < 12 else "l")))
    for y in range(42, 62):
        im.set(11, y, P("k"))
        im.set(12, y, P("w"))
    outline(im, P("0"))
    add("axe", im, (0.5, 1.0))
    im = Image(16, 8)
    for y in range(8):
        for x in range(16):
            im.set(x, y, P("5" if y == 7 else ("3" if y > 2 else "2")))
    im.set(7, 6, P("0"))
    im.set(8, 6, P("0"))
    outline(im, P("0"))
    add("axe_mount", im, (0.5, 1.0))

    im = Image(20, 20)
    disc(im, 10, 10, 6.5, P("k"))
    disc(im, 9, 9, 4.5, P("l"))
    disc(im, 8, 8, 2, P("L"))
    for t in range(8):
        a = t * math.pi / 4
        for k in range(4):
            rr = 6 + k
            im.set(int(round(10 + math.cos(a) * rr - 0.5)), int(round(10 + math.sin(a) * rr - 0.5)),
                   P("L" if k < 3 else "*"))
    outline(im, P("0"))
    add("mace_ball", im, (0.5, 0.5))
    im = Image(12, 8)
    for y in range(8):
        for x in range(12):
            im.set(x, y, P("5" if y == 0 else ("3" if y < 6 else "2")))
    disc(im, 6, 5, 2, P("k"))
    outline(im, P("0"))
    add("mace_mount", im, (0.5, 0.5))

    # ---------------------------------------------------------------- snares

    def snare(closed):
        im = Image(16, 10)
        for x in range(2, 14):
            im.set(x, 8, P("k"))
            im.set(x, 9, P("0"))
        disc(im, 8, 8, 1.5, P("l"))
        if closed:
            for x in range(3, 13):
                h = 6 if x in (3, 12) else 7
                im.set(x, 9 - h, P("L"))
            for x in range(3, 13, 2):
                im.set(x, 2, P("*"))
                im.set(x + 1, 3, P("l"))
            for y in range(2, 8):
                im.set(3, y, P("l"))
                im.set(12, y, P("k"))
        else:
            for side in (-1, 1):
                for i in range(6):
                    x = 8 + side * (2 + i)
                    im.set(x, 7, P("l"))
                    if i % 2 == 0:
                        im.set(x, 6, P("L"))
                im.set(8 + side * 7, 6, P("*"))
            im.set(8, 6, P("y"))
        outline(im, P("0"))
        return im

    add("snare_open", snare(False))
    add("snare_closed", snare(True))

    def web(burn=0.0, frame=0):
        im = Image(32, 32)
        c = (15.5, 15.5)
        col = alpha(P("8"), 210)
        for k in range(8):
            a = k * math.pi / 4 + 0.2
            x1 = int(round(c[0] + math.cos(a) * 15))
            y1 = int(round(c[1] + math.sin(a) * 15))
            line(im, int(c[0]), int(c[1]), x1, y1, col)
        for ring_r in (4, 8, 12):
            prev = None
            for k in range(9):
                a = k * math.pi / 4 + 0.2
                rr = ring_r + (1 if k % 2 else 0)
                p = (int(round(c[0] + math.cos(a) * rr)), int(round(c[1] + math.sin(a) * rr)))
                if prev:
                    line(im, prev[0], prev[1], p[0], p[1], alpha(P("7"), 180))
                prev = p
        if burn > 0:
            for y in range(32):
                for x in range(32):
                    if im.px[y][x][3] and rnd("web", x, y) < burn:
                        im.px[y][x] = P("O" if rnd("webc", x, y, frame) < 0.5 else "y")
        return im

    add("web", web(), (0.5, 0.5))
    for f in range(4):
        im = web(0.35 + 0.15 * f, f)
        im.blit(flame(12, 14, f, 2.7), 10, 12 - f)
        add("web_burn_%d" % f, im, (0.5, 0.5))

    # ---------------------------------------------------------------- rays

    RAY = {"normal": ("r", "R"), "ready": ("o", "y"), "attack": ("P", "X")}

    def emitter(look):
        im = Image(16, 6)
        for y in range(2, 6):
            for x in range(1, 15):
                im.set(x, y, P("5" if y == 2 else ("3" if y < 5 else "2")))
        dark, bright = RAY[look]
        for x in range(5, 11):
            im.set(x, 1, P(dark))
        for x in range(6, 10):
            im.set(x, 0, P(bright if look != "normal" else dark))
        im.set(3, 3, P(bright))
        im.set(12, 3, P(bright))
        outline(im, P("0"))
        return im

    for look in RAY:
        add("ray_%s" % look, emitter(look))

    def post(look):
        im = Image(8, 16)
        for y in range(2, 16):
            for x in range(1, 7):
                im.set(x, y, P("5" if x == 1 else ("3" if x < 6 else "2")))
        dark, bright = RAY[look]
        for y in range(5, 10):
            im.set(6, y, P(dark))
            im.set(7, y, P(bright if look != "normal" else dark))
        for x in range(1, 7):
            im.set(x, 2, P("6"))
        outline(im, P("0"))
        return im

    for look in RAY:
        add("post_%s" % look, post(look))
    add("ray_glow", glow(8, hexcol("#c8a0ff"), 0.7), (0.5, 0.5))

    # ---------------------------------------------------------------- fuses

    def mine(active):
        im = Image(16, 10)
        for y in range(3, 10):
            t = (y - 3) / 6.0
            half = 6.5 - abs(t - 0.6) * 3
            for x in range(int(8 - half), int(8 + half)):
                im.set(x, y, P("2" if x > 10 else ("4" if x < 6 else "3")))
        for x in range(2, 14):
            im.set(x, 9, P("1"))
        for x in (4, 8, 12):
            im.set(x, 5, P("6"))
        im.set(8, 2, P("R" if not active else "Y"))
        im.set(7, 2, P("r" if not active else "y"))
        im.set(8, 1, P("r" if not active else "O"))
        outline(im, P("0"))
        return im

    add("mine_normal", mine(False))
    add("mine_active", mine(True))

    def blast(f, n=6):
        im = Image(40, 40)
        t = f / float(n - 1)
        r = 6 + 13 * t
        pal = ["Z", "Y", "y", "O", "o", "R", "r"]
        for y in range(40):
            for x in range(40):
                d = math.hypot(x + 0.5 - 20, y + 0.5 - 20) / r
                wob = (rnd("blast", x, y) - 0.5) * 0.35
                if d + wob > 1:
                    continue
                heat = (1 - d) * (1.3 - t) + wob
                k = int(max(0, min(len(pal) - 1, (1 - heat) * len(pal))))
                if t > 0.55 and rnd("smoke", x, y, f) < (t - 0.5):
                    im.set(x, y, alpha(P("3"), 200))
                else:
                    im.set(x, y, P(pal[k]))
        return im

    for f in range(6):
        add("explosion_%d" % f, blast(f), (0.5, 0.5))

    def frost(f):
        im = Image(24, 24)
        for k in range(12):
            a = k * math.pi / 6 + f * 0.3
            rr = 3 + f * 2.5 + (k % 3)
            x, y = 12 + math.cos(a) * rr, 12 + math.sin(a) * rr
            disc(im, x, y, 2.2 - f * 0.3, alpha(P("U" if k % 2 else "u"), 230 - f * 40))
        return im

    for f in range(4):
        add("frost_puff_%d" % f, frost(f), (0.5, 0.5))

    def bubble(light):
        im = Image(16, 14)
        disc(im, 8, 8, 6.2, alpha(P("B"), 200))
        disc(im, 8, 9, 4.5, alpha(P("b"), 170))
        disc(im, 6, 6, 1.6, alpha(P("U"), 255))
        im.set(10, 4, P("u"))
        for x in range(2, 14):
            im.set(x, 13, P("b"))
        if light:
            for y in range(14):
                for x in range(16):
                    c = im.px[y][x]
                    if c[3]:
                        im.px[y][x] = lib.mix(c, P("U"), 0.45)
        outline(im, alpha(P("0"), 220))
        return im

    add("bubble", bubble(False))
    add("bubble_blink", bubble(True))

    def splash(f):
        im = Image(32, 20)
        for k in range(14):
            a = math.pi * (0.1 + 0.8 * rnd("splash", k))
            sp = 4 + 10 * rnd("sp", k)
            t = (f + 1) / 4.0
            x = 16 + math.cos(a) * sp * t * 1.4
            y = 19 - math.sin(a) * sp * t * 1.6 + 6 * t * t
            disc(im, x, y, 1.8 - f * 0.3, alpha(P("u" if k % 3 else "U"), 240 - f * 45))
        return im

    for f in range(4):
        add("splash_%d" % f, splash(f))

    # ---------------------------------------------------------------- guillotine, cannon, shooter

    im = Image(16, 24)
    for y in range(0, 14):
        im.set(2, y, P("W"))
        im.set(13, y, P("W"))
    for y in range(10, 24):
        for x in range(2, 14):
            if y > 19 and x > 13 - (23 - y) * 3:
                continue
            im.set(x, y, P("*" if y > 21 else ("L" if x < 7 else "l")))
    for x in range(2, 14):
        im.set(x, 10, P("k"))
        im.set(x, 11, P("k"))
    im.set(5, 12, P("5"))
    im.set(10, 12, P("5"))
    outline(im, P("0"))
    add("guillotine", im, (0.5, 0.2))
    im = Image(24, 8)
    for k, (x, y, w, h) in enumerate([(1, 4, 6, 3), (8, 5, 5, 2), (14, 3, 7, 4), (4, 1, 3, 2), (18, 1, 3, 2)]):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                im.set(xx, yy, P("l" if (xx + yy + k) % 3 else "L"))
    outline(im, P("0"))
    add("guillotine_broken", im)

    im = Image(24, 16)
    for y in range(3, 10):
        for x in range(3, 22):
            im.set(x, y, P("k" if y > 7 else ("l" if y > 4 else "L")))
    for y in range(2, 11):
        im.set(2, y, P("k"))
        im.set(3, y, P("l"))
    for y in range(4, 9):
        im.set(1, y, P("0"))
    disc(im, 15, 11, 4, P("W"))
    disc(im, 15, 11, 2, P("v"))
    for x in range(8, 23):
        im.set(x, 15, P("w"))
    outline(im, P("0"))
    # drawn with the muzzle on the right; the cannon faces left unless its renderer is mirrored
    im.px = [row[::-1] for row in im.px]
    add("cannon", im)
    im = Image(6, 6)
    disc(im, 3, 3, 2.6, P("k"))
    im.set(2, 2, P("L"))
    outline(im, P("0"))
    add("cannon_ball", im, (0.5, 0.5))

    im = Image(16, 16)
    for y in range(16):
        for x in range(16):
            im.set(x, y, P("5" if y == 0 or x == 0 else ("4" if (x + y) % 9 else "3")))
    disc(im, 8, 8, 3, P("0"))
    disc(im, 8, 8, 1.5, P("1"))
    for x in range(16):
        im.set(x, 15, P("2"))
    add("shooter", im, (0.5, 0.5))
    im = Image(3, 9)
    for y in range(9):
        im.set(1, y, P("V" if y > 2 else "L"))
    im.set(0, 8, P("C"))
    im.set(2, 8, P("C"))
    im.set(0, 7, P("q"))
    im.set(2, 7, P("q"))
    im.set(1, 0, P("*"))
    add("dart", im, (0.5, 0.5))

    # ---------------------------------------------------------------- fire totem

    def totem(burning):
        im = Image(16, 32)
        for y in range(6, 32):
            for x in range(3, 13):
                band = (y // 6) % 2
                im.set(x, y, P(("v" if x < 6 else "W") if band else ("V" if x < 6 else "v")))
        for x in range(2, 14):
            im.set(x, 31, P("w"))
            im.set(x, 6, P("w"))
        eye = "Y" if burning else "r"
        for (x, y) in [(5, 12), (10, 12), (5, 24), (10, 24)]:
            im.set(x, y, P(eye))
            im.set(x, y + 1, P("O" if burning else "w"))
        for x in range(5, 11):
            im.set(x, 17, P("w"))
            im.set(x, 18, P("R" if burning else "w"))
        for x in range(4, 12):
            im.set(x, 5, P("5"))
            im.set(x, 4, P("3"))
        outline(im, P("0"))
        return im

    add("totem_burning", totem(True))
    add("totem_cold", totem(False))
    for f in range(4):
        add("totem_flame_%d" % f, flame(12, 16, f, 6.2))
    for f in range(4):
        im = Image(16, 18)
        im.blit(flame(14, 16, f, 9.1), 1, 0)
        for x in range(2, 14):
            im.set(x, 17, P("r"))
        add("floor_fire_%d" % f, im)

    # ---------------------------------------------------------------- fire pit

    def grate(hot):
        im = Image(16, 6)
        for y in range(6):
            for x in range(16):
                im.set(x, y, P("3" if y > 1 else "5"))
        for x in range(2, 14, 3):
            im.set(x, 0, P("1"))
            im.set(x, 1, P("O" if hot else "1"))
        outline(im, P("0"))
        return im

    add("firepit_cold", grate(False))
    add("firepit_hot", grate(True))
    for f in range(4):
        add("firepit_flame_%d" % f, flame(14, 20, f, 3.3))
    add("fire_glow", glow(12, hexcol("#ff9a3c"), 0.5), (0.5, 0.5))

    # ---------------------------------------------------------------- storm

    def cloud(f):
        im = Image(48, 24)
        for k in range(9):
            x = 8 + k * 4 + math.sin(f * 1.57 + k) * 1.5
            y = 12 + math.sin(k * 1.9) * 3 + math.cos(f * 1.57 + k * 0.7)
            disc(im, x, y, 6 + (k % 3), alpha(P("p" if k % 2 else "2"), 230))
        for k in range(5):
            disc(im, 10 + k * 7, 9 + (k % 2) * 2, 3, alpha(P("P"), 200))
        if f % 2 == 0:
            x = 16 + f * 4
            for i in range(8):
                im.set(x + (i % 3) - 1, 14 + i, P("X" if i % 2 else "i"))
        return im

    for f in range(4):
        add("storm_cloud_%d" % f, cloud(f), (0.5, 0.5))
    im = Image(3, 3)
    for (x, y, c) in [(1, 0, "i"), (0, 1, "i"), (1, 1, "X"), (2, 1, "i"), (1, 2, "i")]:
        im.set(x, y, P(c))
    add("storm_spark", im, (0.5, 0.5))
    add("storm_glow", glow(20, hexcol("#9a6cff"), 0.45), (0.5, 0.5))
    return out
