"""The room descriptions that make_rooms.py turns into assets/rooms/*.tmx (format: see that script).

Kinds: start (levelBoxID 0), middle (1), end (2), nested (-1, behind side doors), campaign (the tutorial start
rooms of levels 0 and 1). Entrances and exits are the transitions that join the rooms: the generator avoids the
rooms of each slot it used in the last sixteen levels, so there are seventeen start rooms at least, and every
transition a start or middle room leaves by is the entrance of eighteen middle or end rooms at least.
"doors" picks the list of nested locations of the room's side doors (DOORS in make_rooms.py).
"""

ROOMS = [
    # ---------------------------------------------------------------- start rooms
    dict(name="Start01", kind="start", exit=("H", 8),
         ground="222222 4466 2222 8888",
         stairs="5,4,4,3,3",
         ledges="17,12,6",
         blocks="17,10,22,10 26,2,27,3 28,2,29,5",
         objects="brazier@3,2 door@20,12 chest@22,12 merchant@11,2 trap@24,2 trap@18,6 enemy@9,2 enemy@33,8 "
                 "flyer@25,10 toptrap@9,37 potion@15,10",
         traps="saw@35,8",
         wires="lever@31,8>Saw1:switch"),
    dict(name="Start02", kind="start", exit=("H", 22), doors="B",
         ground="222222222222 444444",
         stairs="4,4,4,3,3 21,14,4,3,3",
         ledges="16,12,5 33,22,5",
         blocks="16,10,20,10 33,20,37,20",
         objects="brazier@2,2 door@18,12 chest@8,2 chest@26,16 trap@14,2 trap@30,4 enemy@20,2 enemy@34,4 "
                 "flyer@28,26 toptrap@20,37 potion@35,22 well@36,4",
         traps="firepit@36,22 ray@37,22",
         wires="lever@34,22>Firepit1:switch timer@34,23/3.5>Ray1:fire"),
    dict(name="Start03", kind="start", exit=("V", 20),
         ground="2222 6666 444444 8888",
         ledges="13,10,3 32,12,4",
         blocks="8,2,9,3",
         platforms="27,5>27,8",
         objects="brazier@3,2 door@34,8 chest@14,10 statue@33,12 trap@12,6 trap@23,4 enemy@6,2 enemy@25,4 "
                 "flyer@16,16 toptrap@24,37 potion@36,8 urn@5,2 urn@31,8 orbstand@35,12"),
    dict(name="Start04", kind="start", exit=("H", 10), doors="C",
         ground="2222 44 22 66 22 88 22 aa",
         ledges="15,5,2 23,7,2 31,9,2",
         blocks="22,2,22,3 25,2,25,5 30,2,31,5 32,2,33,3",
         objects="brazier@3,2 door@7,2 chest@12,4 chest@36,10 trap@14,2 trap@23,2 trap@33,4 enemy@5,2 "
                 "enemy@28,8 flyer@20,14 toptrap@17,37 potion@16,5 stone@19,6",
         traps="hidden@16,2:off hidden@17,2:off firepit@24,2:off",
         wires="plate@15,2>Hidden1,Hidden2:on timer@25,6/2>Firepit1:switch"),
    dict(name="Start05", kind="start", exit=("V", 33),
         ground="22222222 4444 66 22 22",
         stairs="6,4,4,3,3",
         ledges="23,14,5",
         crumbles="20,12",
         objects="brazier@3,2 door@25,14 chest@27,14 merchant@22,4 trap@14,2 trap@31,2 enemy@10,2 enemy@28,6 "
                 "flyer@31,16 toptrap@12,37 potion@23,14 urn@4,2 urn@36,2 box@30,2"),
    # ---------------------------------------------------------------- middle rooms entered by a corridor
    dict(name="MiddleH01", kind="middle", enter=("H", 8), exit=("H", 8),
         ground="8888 44 66 44 66 44 8888",
         ledges="18,10,3",
         blocks="10,4,10,5 15,6,16,7 28,4,29,5",
         objects="brazier@5,8 door@24,6 chest@19,10 trap@12,4 trap@20,4 trap@27,4 enemy@14,6 enemy@34,8 "
                 "flyer@22,14 toptrap@19,37 potion@13,4",
         traps="jaw@7,8:off",
         wires="plate@3,8>Jaw1:on"),
    dict(name="MiddleH02", kind="middle", enter=("H", 4), exit=("V", 30),
         ground="4444 22 44 22 4444 44 44",
         ledges="11,6,2",
         objects="brazier@4,4 door@13,2 chest@11,6 well@8,4 trap@11,2 trap@19,2 enemy@14,4 enemy@26,4 "
                 "flyer@22,14 toptrap@28,37 potion@20,2",
         traps="saw@26,4",
         wires="lever@23,4>Saw1:switch"),
    dict(name="MiddleH03", kind="middle", enter=("H", 16), exit=("H", 4), doors="B",
         ground="2222 2222 2222 2222 44",
         stairs="21,4,6,3,-3",
         ledges="2,16,4",
         blocks="2,14,5,14",
         objects="brazier@3,16 door@28,2 chest@13,10 statue@30,2 trap@26,2 trap@32,2 enemy@19,6 enemy@34,4 "
                 "flyer@28,22 toptrap@14,37 potion@7,14",
         traps="spikes@29,2 cannon@37,4 mace@28,5",
         wires="timer@38,4/3>Cannon1:fire"),
    dict(name="MiddleH04", kind="middle", enter=("H", 10), exit=("V", 30),
         ground="aaaa a a 2 2222222 4444",
         ledges="19,10,3 23,12,3",
         platforms="15,3>15,10",
         objects="brazier@6,10 door@20,2 chest@24,12 merchant@26,2 trap@18,2 trap@28,2 enemy@8,10 enemy@34,4 "
                 "flyer@20,18 toptrap@22,37 potion@20,10 urn@12,10 box@36,4 treasure@23,2"),
    dict(name="MiddleH05", kind="middle", enter=("H", 6), exit=("H", 20), doors="C",
         ground="666 22222 444 6666 888",
         stairs="8,8,6,3,3",
         ledges="26,20,4 33,20,5",
         blocks="26,18,29,18",
         platforms="31,9>31,20",
         objects="brazier@4,6 door@27,20 chest@13,2 chest@22,16 stone@30,6 trap@10,2 trap@15,2 enemy@20,4 "
                 "enemy@28,6 flyer@16,26 toptrap@24,37 potion@33,20 spellbinder@16,2",
         bossdoors="CursedShell@22,4"),

    # ---------------------------------------------------------------- middle rooms entered down a well
    dict(name="MiddleV01", kind="middle", enter=("V", 8), exit=("H", 6),
         ground="222222 4444 2222 6666",
         ledges="11,28,5 16,20,5 21,14,5 3,26,4",
         blocks="28,2,29,3",
         objects="brazier@4,2 door@18,20 chest@13,28 well@8,2 trap@14,4 trap@24,2 enemy@11,2 enemy@33,6 "
                 "flyer@20,28 toptrap@30,37 potion@23,14",
         traps="firepit@6,2 ray@17,4",
         wires="lever@7,2>Firepit1:switch timer@19,4/4>Ray1:fire"),
    dict(name="MiddleV02", kind="middle", enter=("V", 30), exit=("V", 6), doors="B",
         ground="2222 4444 66 4444 2222",
         ledges="22,26,7 15,18,7",
         objects="brazier@34,2 door@17,18 chest@24,26 statue@12,4 trap@26,4 trap@19,6 enemy@14,4 enemy@3,2 "
                 "flyer@18,28 toptrap@8,37 potion@23,26",
         traps="sawwide@25,4 bubble@14,4",
         wires="lever@33,2>Sawwide1:switch"),
    dict(name="MiddleV03", kind="middle", enter=("V", 18), exit=("H", 18),
         ground="2222 2222 4444 2222 22",
         ledges="21,30,6 27,24,5 30,18,8 10,28,7 4,20,6",
         platforms="28,4>28,18",
         objects="brazier@33,18 door@6,20 chest@12,28 merchant@20,4 trap@8,2 trap@28,2 enemy@12,2 enemy@35,18 "
                 "flyer@28,10 toptrap@32,37 potion@23,30"),
    dict(name="MiddleV04", kind="middle", enter=("V", 4), exit=("V", 34), doors="C",
         ground="2222 44 2222 44 2222 22",
         ledges="7,28,8 15,20,6 21,14,6",
         objects="brazier@6,2 door@17,20 chest@10,28 stone@28,2 trap@16,2 trap@30,2 enemy@11,4 enemy@19,2 "
                 "flyer@26,28 toptrap@18,37 potion@24,14",
         bossdoors="CorruptedKing@23,4"),
    dict(name="MiddleV05", kind="middle", enter=("V", 26), exit=("H", 12),
         ground="444 2222 444 222 44444",
         ledges="29,24,5 30,12,8 16,26,9 3,24,5",
         platforms="14,24>9,24 27,5>27,12",
         objects="brazier@35,12 door@5,24 chest@18,26 well@24,2 trap@12,2 trap@20,4 enemy@6,4 enemy@26,2 "
                 "flyer@22,16 toptrap@6,37 potion@31,24"),

    # ---------------------------------------------------------------- end rooms entered by a corridor
    dict(name="EndH01", kind="end", enter=("H", 8),
         ground="8888 66 4444 66 88 6666",
         ledges="31,10,3",
         objects="brazier@5,8 exitdoor@35,6 door@32,10 chest@17,4 trap@12,6 trap@20,4 enemy@16,4 enemy@27,8 "
                 "flyer@24,16 toptrap@18,37 potion@23,6",
         traps="hidden@18,4:off hidden@19,4:off ray@33,6",
         wires="plate@15,4>Hidden1,Hidden2:on timer@34,6/3>Ray1:fire"),
    dict(name="EndH02", kind="end", enter=("H", 4), doors="B",
         ground="4444 22 2222 44 2222 22",
         stairs="26,6,6,2,2",
         objects="brazier@4,4 exitdoor@36,16 door@12,2 chest@17,2 well@7,4 trap@15,2 trap@20,2 enemy@23,4 "
                 "enemy@10,2 flyer@18,12 toptrap@10,37 potion@31,10",
         traps="firepit@18,2 totem@21,2 axe@16,6",
         wires="lever@14,2>Firepit1:switch"),
    dict(name="EndH03", kind="end", enter=("H", 18),
         ground="2222 2222 2222 2222 22",
         stairs="34,4,8,3,-3",
         ledges="2,18,11",
         objects="brazier@4,18 exitdoor@37,2 door@8,18 chest@14,18 statue@23,12 trap@29,8 trap@20,14 "
                 "enemy@26,10 enemy@32,6 flyer@18,24 toptrap@26,37 potion@11,18 archer@26,2",
         bossdoors="PhantomParadox@12,18"),
    dict(name="EndH04", kind="end", enter=("H", 12), doors="C",
         ground="cccc c 2 2 2 2222222222",
         hidden="6,10,9,11",
         platforms="13,3>13,12",
         objects="brazier@3,12 exitdoor@35,2 door@20,2 chest@8,10 merchant@5,12 trap@17,2 trap@22,2 trap@28,2 "
                 "enemy@16,2 enemy@26,2 flyer@20,14 toptrap@14,37 potion@31,2 urn@10,12 urn@24,2 orbstand@33,2"),
    dict(name="EndH05", kind="end", enter=("H", 6),
         ground="666 4 22222 44 4444444",
         stairs="35,6,5,2,-3",
         ledges="2,20,14",
         platforms="19,15>19,20",
         objects="brazier@4,6 exitdoor@4,20 door@30,4 chest@12,2 stone@22,4 trap@10,2 trap@16,2 enemy@14,2 "
                 "enemy@26,4 flyer@20,26 toptrap@30,37 potion@10,20 urn@6,6 box@18,2 spawner@15,2"),

    # ---------------------------------------------------------------- end rooms entered down a well
    dict(name="EndV01", kind="end", enter=("V", 8),
         ground="2222 4444 2222 4444 22",
         ledges="11,28,6 17,22,5 22,16,5 3,26,4",
         lifts="28,16",
         objects="brazier@4,2 exitdoor@35,2 door@24,16 chest@15,28 trap@12,4 trap@20,2 enemy@10,4 enemy@32,4 "
                 "flyer@20,30 toptrap@32,37 potion@19,22 urn@36,2"),
    dict(name="EndV02", kind="end", enter=("V", 30), doors="B",
         ground="2222 2222 4444 2222 22",
         ledges="22,28,7 14,20,8 6,14,8",
         platforms="15,3>15,14",
         objects="brazier@34,2 exitdoor@7,14 door@16,20 chest@24,28 well@20,4 trap@10,2 trap@28,2 enemy@4,2 "
                 "enemy@24,4 flyer@22,10 toptrap@12,37 potion@9,14 urn@36,2"),
    dict(name="EndV03", kind="end", enter=("V", 18),
         ground="2222 4444 2222 4444 22",
         ledges="21,28,7 28,22,6 10,28,7 4,22,6",
         objects="brazier@24,28 exitdoor@35,2 door@6,22 chest@30,22 statue@12,4 trap@20,2 trap@24,2 enemy@14,4 "
                 "enemy@28,4 flyer@18,20 toptrap@34,37 potion@12,28",
         traps="hidden@22,2:off cannon@30,4",
         wires="plate@19,2>Hidden1:on timer@31,4/3>Cannon1:RotateSide"),
    dict(name="EndV04", kind="end", enter=("V", 4), doors="C",
         ground="222222 4444 2222 8888",
         stairs="24,4,2,2,3",
         ledges="7,28,8 15,20,7 22,14,8",
         hidden="30,2,35,3",
         objects="brazier@6,2 exitdoor@35,8 door@17,20 chest@34,2 merchant@18,4 trap@12,2 trap@26,2 enemy@16,4 "
                 "enemy@31,8 flyer@22,24 toptrap@20,37 potion@25,14",
         bossdoors="ScarletShadow@20,4"),
    dict(name="EndV05", kind="end", enter=("V", 26),
         ground="222 44 22222 444 222 22",
         ledges="16,28,9 10,18,6 4,10,6 29,20,6",
         platforms="13,4>13,10",
         objects="brazier@32,20 exitdoor@6,10 door@12,18 chest@20,28 stone@28,2 trap@14,2 trap@20,2 enemy@8,4 "
                 "enemy@32,2 flyer@26,12 toptrap@14,37 potion@36,2 voidstone@20,22"),

    # ---------------------------------------------------------------- nested locations behind side doors
    # A treasure hall, a merchant's cellar, a shrine with a walled-up niche, a well room.
    dict(name="Nested01", kind="nested",
         ground="2222 44 66 88 66 44 2222",
         objects="back@4,2 chest@18,8 chest@20,8 potion@12,4 brazier@34,2 bat@16,30 bat@23,30 archer@28,4"),
    dict(name="Nested02", kind="nested",
         ground="222222 44 22 44 222222",
         objects="back@5,2 merchant@19,2 well@30,2 potion@15,4"),
    dict(name="Nested03", kind="nested",
         ground="2222 2222 2222 2222 22",
         stairs="8,4,4,3,3",
         ledges="20,12,10",
         blocks="20,10,29,10 30,11,37,17",
         hidden="30,12,34,13",
         objects="back@4,2 statue@24,12 chest@33,12 potion@28,2 stone@16,8 ghost@22,22"),
    dict(name="Nested04", kind="nested",
         ground="6666 44 222222 44 6666",
         objects="back@4,6 chest@15,2 chest@24,2 well@19,2 potion@34,6 worm@22,2"),

    # ---------------------------------------------------------------- boss rooms behind boss doors
    # Each: a small hall with the back door and a brazier, a gate, and the arena beyond it.
    dict(name="BossShell", kind="nested",
         blocks="12,5,12,37",
         ledges="17,7,4 32,7,4 24,11,4",
         objects="back@4,2 brazier@8,2",
         boss=dict(tag="CursedShell", template="bosses/CursedShell", gates="12,2", awake=(26, 9), knight=(15.5, 2),
                   points=[(26, 4.0)])),
    dict(name="BossKing", kind="nested",
         blocks="12,5,12,37",
         objects="back@4,2 brazier@8,2",
         boss=dict(tag="CorruptedKing", template="bosses/CorruptedKing", gates="12,2", awake=(25, 12), knight=(15.5, 2),
                   points=[(25, 5.0), (19, 5.5), (31, 5.5),                              # stations
                           (15, 2.6), (21, 2.6), (29, 2.6), (35, 2.6),                   # water targets
                           (25, 9), (25, 9), (25, 9), (25, 9), (25, 9), (25, 9),         # (unused)
                           (16.5, 2), (20.5, 2), (30.5, 2), (34.5, 2), (28.5, 2), (22.5, 2),  # columns
                           (14.5, 2.05), (17.5, 2.05), (20.5, 2.05), (23.5, 2.05), (26.5, 2.05), (29.5, 2.05),
                           (32.5, 2.05), (35.5, 2.05)])),                                # lightning
    dict(name="BossScarlet", kind="nested",
         blocks="12,5,12,37 19,2,20,3 31,2,32,3",
         objects="back@4,2 brazier@8,2",
         boss=dict(tag="ScarletShadow", template="bosses/ScarletShadow", gates="12,2", awake=(26.5, 2),
                   knight=(15.5, 2), points=[(15.5, 2), (22.5, 2), (35.5, 2), (29.5, 2), (26.5, 2)])),
    dict(name="BossPhantom", kind="nested",
         blocks="12,5,12,37",
         objects="back@4,2 brazier@8,2",
         boss=dict(tag="PhantomParadox", template="bosses/PhantomParadox", gates="12,2", awake=(26, 12),
                   knight=(15.5, 2), points=[(26, 7.5), (16, 20), (36, 20), (36, 6.5), (16, 6.5)])),

    # ---------------------------------------------------------------- the campaign (tutorial) start rooms
    # Level 0: walk along the hall, jump the steps and the gap, throw the lever to lift the gate.
    dict(name="Tutorial0", kind="campaign", exit=("H", 2),
         ground="222222 4 66 4 66 4 22222",
         gates="lever@30,2>gate@34,2",
         hints="Move@5,2 Brazier@9,2 Lever@27,2",
         objects="brazier@3,2 chest@23,6 potion@12,2 enemy@26,4 flyer@20,10"),
    # Level 1: a pressure plate lifts the gate; a false floor further on hides a pit with a chest.
    dict(name="Tutorial1", kind="campaign", exit=("H", 6),
         ground="2222222 4 6666666666",
         hidden="24,4,27,5",
         gates="plate@10,2>gate@13,2",
         hints="Plate@8,2 Secret@21,6",
         objects="brazier@3,2 chest@25,4 potion@34,6 enemy@30,6 flyer@18,12"),
]

# The rooms added later, one file per kind, each room built around an idea of its own.
from rooms_start import ROOMS as _START  # noqa: E402
ROOMS += _START
from rooms_middle import ROOMS as _MIDDLE  # noqa: E402
ROOMS += _MIDDLE
from rooms_end import ROOMS as _END  # noqa: E402
ROOMS += _END
from rooms_nested import ROOMS as _NESTED  # noqa: E402
ROOMS += _NESTED
# Their side doors take turns among the door lists, the two newest side rooms first.
for _i, _room in enumerate(_START + _MIDDLE + _END):
    _room.setdefault("doors", "DEABC"[_i % 5])
