"""Middle rooms beyond the first ten (format: make_rooms.py), grouped by how the knight comes in. Each is built
around one idea, named above it."""

ROOMS = [
    # ---------------------------------------------------------------- entered by a corridor
    # The portcullis hill: a gate shuts the way out; its lever stands on the hilltop behind a row of spikes.
    dict(name="MiddleH06", kind="middle", enter=("H", 4), exit=("H", 4),
         ground="44444 6 8 aa 8 6 4444444",
         traps="spikes@17,10",
         gates="lever@19,10>gate@32,4",
         objects="brazier@4,4 door@26,4 chest@16,10 merchant@9,4 trap@12,6 trap@29,4 enemy@22,6 enemy@35,4 "
                 "flyer@18,20 toptrap@18,37 potion@14,8"),
    # The crumbling stair: ledges that give way climb to a high corridor; a stone step starts the climb.
    dict(name="MiddleH07", kind="middle", enter=("H", 4), exit=("H", 16),
         ground="4444444444444ggggg",
         blocks="8,4,10,5",
         crumbles="13,8 17,10 21,12 25,14",
         objects="brazier@4,4 door@20,4 chest@34,16 statue@30,16 trap@15,4 trap@24,4 enemy@12,4 enemy@32,16 "
                 "flyer@20,22 toptrap@16,37 potion@9,6"),
    # The sunken hall: the floor drops into a hall below the corridors, with a vault in the wall under the
    # entrance; a platform lifts the knight back to the entrance and a stair climbs to the exit.
    dict(name="MiddleH08", kind="middle", enter=("H", 10), exit=("H", 10),
         ground="aaaa 222222222 4 6 8 aa",
         hidden="8,2,9,3",
         platforms="11,4>11,10",
         objects="brazier@4,10 door@18,2 chest@8,2 well@22,2 trap@15,2 trap@26,2 enemy@20,2 enemy@36,10 "
                 "flyer@20,14 toptrap@20,37 potion@33,8 worm@24,2"),
    # The twin saws: a walkway where two saws run; a pressure plate before each one stops it.
    dict(name="MiddleH09", kind="middle", enter=("H", 6), exit=("H", 6),
         ground="666666666 4 66666666",
         traps="saw@15,6 saw@27,6",
         wires="plate@10,6>Saw1:off plate@22,6>Saw2:off",
         objects="brazier@4,6 door@30,6 chest@21,4 merchant@34,6 trap@8,6 trap@32,6 enemy@13,6 enemy@24,6 "
                 "flyer@20,14 toptrap@20,37 potion@20,4"),
    # The platform shaft: from a high shelf a platform rides down a shaft into a low tunnel with the exit well.
    dict(name="MiddleH10", kind="middle", enter=("H", 14), exit=("V", 32),
         ground="eeeeeee 22222222222",
         blocks="20,6,37,37",
         platforms="17,4>17,14",
         objects="brazier@4,14 door@10,14 chest@13,14 stone@26,2 trap@23,2 trap@35,2 enemy@29,2 enemy@7,14 "
                 "flyer@17,24 toptrap@10,37 potion@37,2"),
    # The blade corridor: a low corridor where giant axes and a mace swing from the roof.
    dict(name="MiddleH11", kind="middle", enter=("H", 4), exit=("H", 4),
         ground="444444444444444444",
         blocks="2,9,37,37",
         traps="axe@12,6 mace@20,6 axe@28,6",
         objects="brazier@4,4 door@24,4 chest@16,4 well@32,4 trap@9,4 trap@35,4 enemy@18,4 enemy@30,4 "
                 "flyer@22,6 toptrap@8,8 toptrap@34,8 potion@26,4"),
    # The hill with a secret: the way is over a stone hill, but a tunnel under it, behind what looks like rock,
    # holds a chest.
    dict(name="MiddleH12", kind="middle", enter=("H", 4), exit=("H", 4),
         ground="44444444 6 8 aa 8 6 4444",
         hidden="18,4,29,5",
         objects="brazier@4,4 door@33,4 chest@22,4 statue@8,4 trap@12,4 trap@31,4 enemy@23,10 enemy@35,4 "
                 "flyer@22,18 toptrap@22,37 potion@27,8 chest@24,4"),
    # The broken bridge: a bridge over a drop, its middle span missing; a platform rises to fill the gap, and
    # a saw on the far span is stopped by the lever before it.
    dict(name="MiddleH13", kind="middle", enter=("H", 10), exit=("H", 10),
         ground="aaa 22222222222222 a",
         ledges="8,10,12 23,10,11",
         platforms="21,4>21,10",
         traps="saw@29,10",
         wires="lever@25,10>Saw1:switch",
         objects="brazier@4,10 door@14,10 chest@30,2 well@12,2 trap@17,2 trap@26,2 enemy@10,10 enemy@22,2 "
                 "flyer@20,16 toptrap@20,37 potion@34,2"),
    # The cannon gallery: cannons fire down a hall from its far end; pillars give the knight cover.
    dict(name="MiddleH14", kind="middle", enter=("H", 4), exit=("V", 34),
         ground="44444 6 44 6 44 6 444444",
         traps="cannon@31,4",
         wires="timer@31,6/3>Cannon1:fire",
         objects="brazier@4,4 door@20,4 chest@12,6 merchant@7,4 trap@9,4 trap@15,4 enemy@21,4 enemy@28,4 "
                 "flyer@22,12 toptrap@18,37 potion@24,6"),
    # The bowl: a round-bottomed room with the heart well at its lowest point and a ghost drifting above it.
    dict(name="MiddleH15", kind="middle", enter=("H", 8), exit=("H", 8),
         ground="888 6 4 22222222 4 6 888",
         objects="brazier@4,8 door@13,2 chest@26,2 well@19,2 trap@15,2 trap@23,2 enemy@10,4 enemy@30,6 "
                 "flyer@19,12 toptrap@19,37 potion@34,8 ghost@19,16"),
    # The web cave: an uneven cave floor strung with spider webs and a hunter's snare that slow and hold.
    dict(name="MiddleH16", kind="middle", enter=("H", 6), exit=("V", 30),
         ground="66 4 6 8 6 4 2 4 6 8 6 4 4 6 6 88",
         traps="web@10,8 snare@17,2 web@22,8 bubble@20,6",
         objects="brazier@4,6 door@14,4 chest@23,8 stone@34,8 trap@8,6 trap@27,4 enemy@12,6 enemy@36,8 "
                 "flyer@18,14 toptrap@18,37 potion@16,2"),
    # The guard room: a guard post raised over the hall, held by a spellbinder and a worm; the merchant
    # keeps to the room behind it.
    dict(name="MiddleH17", kind="middle", enter=("H", 2), exit=("H", 12),
         ground="2222222 4 6 8 a ccccccc",
         objects="brazier@4,2 door@9,2 chest@30,12 merchant@34,12 trap@14,2 trap@20,8 enemy@17,4 enemy@27,12 "
                 "flyer@20,16 toptrap@24,37 potion@12,2 spellbinder@25,12 worm@11,2"),
    # The plate gate: a gate shuts the far end; the pressure plate that lifts it lies down a side pit, and the
    # pit's far wall is a stair back up.
    dict(name="MiddleH18", kind="middle", enter=("H", 8), exit=("H", 8),
         ground="88888 6 4 22 4 6 8888888",
         gates="plate@17,2>gate@32,8",
         objects="brazier@4,8 door@26,8 chest@18,2 statue@29,8 trap@12,6 trap@21,4 enemy@8,8 enemy@35,8 "
                 "flyer@15,12 toptrap@15,37 potion@22,6"),

    # ---------------------------------------------------------------- entered down a well
    # The zigzag: ledges hang from alternate walls, each a drop below the last, down to the corridor out.
    dict(name="MiddleV06", kind="middle", enter=("V", 6), exit=("H", 2),
         ground="222222222222222222",
         ledges="9,31,12 21,26,14 6,21,15 22,16,12 4,11,12",
         objects="brazier@14,31 door@30,26 chest@8,21 merchant@12,2 trap@24,2 trap@12,11 enemy@18,2 "
                 "enemy@28,16 flyer@20,34 toptrap@24,37 potion@33,16 well@27,2"),
    # The chimney: a narrow shaft drops through solid rock, with niches off it for the door and a chest; the
    # exit is the well at its foot.
    dict(name="MiddleV07", kind="middle", enter=("V", 19),
         exit=("V", 19),
         ground="222222222222222222",
         blocks="2,2,16,33 23,2,37,33 17,2,22,5",
         ledges="17,26,2 21,20,2 17,14,2 21,8,2",
         hidden="13,26,16,27",
         objects="brazier@18,26 door@22,20 chest@14,26 stone@18,14 trap@22,8 trap@18,6 enemy@17,6 enemy@28,34 "
                 "flyer@20,30 toptrap@10,37 potion@22,8 urn@8,34 urn@32,34"),
    # The crumbling wall: a line of crumbling ledges down the face of a cliff; the floor at its foot leads on.
    dict(name="MiddleV08", kind="middle", enter=("V", 30), exit=("H", 10),
         ground="aaaaaaaaaaaaaaaaaa",
         crumbles="26,31 22,27 26,23 22,19 26,15",
         objects="brazier@34,10 door@24,10 chest@36,10 well@8,10 trap@12,10 trap@30,10 enemy@16,10 enemy@21,10 "
                 "flyer@14,20 toptrap@14,37 potion@5,10"),
    # The lift hall: from a gallery high up an elevator sinks to the hall floor, where the corridor leads on.
    dict(name="MiddleV09", kind="middle", enter=("V", 8), exit=("H", 2),
         ground="222222222222222222",
         blocks="2,18,16,19",
         lifts="19,20",
         ledges="2,30,12",
         objects="brazier@12,20 door@5,20 chest@5,30 statue@30,2 trap@24,2 trap@14,2 enemy@27,2 enemy@9,20 "
                 "flyer@24,24 toptrap@24,37 potion@34,2 box@8,20"),
    # The saw pit: the landing looks down into a pit where a saw runs over the exit well; the lever at the
    # pit's foot stops it.
    dict(name="MiddleV10", kind="middle", enter=("V", 30), exit=("V", 15),
         ground="222222222222aaaaaa",
         ledges="30,22,8",
         traps="saw@17,2",
         wires="lever@22,2>Saw1:switch",
         objects="brazier@34,22 door@27,10 chest@3,2 merchant@6,2 trap@29,10 trap@33,10 enemy@10,2 enemy@35,10 "
                 "flyer@20,16 toptrap@18,37 potion@24,2"),
    # The ferry: a platform shuttles from under the landing across the room to the far gallery; one that
    # rises and sinks beside the gallery brings a knight who fell back up from the floor.
    dict(name="MiddleV11", kind="middle", enter=("V", 4), exit=("H", 24),
         ground="222222222222222222",
         blocks="2,22,8,23 33,22,37,23",
         platforms="11,24>27,24 31,4>31,24",
         objects="brazier@5,24 door@34,24 chest@36,24 well@20,2 trap@12,2 trap@26,2 enemy@16,2 enemy@36,24 "
                 "flyer@18,30 toptrap@18,37 potion@8,24"),
    # The belfry: a tall, open tower where bats hang under the roof and a beam ladder of short ledges leads down.
    dict(name="MiddleV12", kind="middle", enter=("V", 18), exit=("H", 2),
         ground="222222222222222222",
         ledges="13,31,4 21,31,4 10,27,3 27,27,3 6,23,3 31,23,3 10,19,3 27,19,3 14,15,3 23,15,3",
         objects="brazier@19,2 door@32,23 chest@7,23 stone@28,2 trap@10,2 trap@24,2 enemy@6,2 enemy@14,2 "
                 "flyer@19,24 toptrap@10,37 potion@24,15 bat@11,34 bat@28,34 bat@19,20"),
    # The false floor: the landing drops onto a floor that hides a vault beneath it; the real way down is the
    # well at the far end.
    dict(name="MiddleV13", kind="middle", enter=("V", 6), exit=("V", 33),
         ground="cccccccccccccccccc",
         hidden="12,8,19,11 20,10,21,11",
         objects="brazier@8,12 door@26,12 chest@14,8 chest@18,8 statue@30,12 trap@22,12 trap@10,12 enemy@24,12 "
                 "enemy@28,12 flyer@20,24 toptrap@20,37 potion@36,12"),
    # The terraces: three broad terraces step down across the room, each with its own trap.
    dict(name="MiddleV14", kind="middle", enter=("V", 6), exit=("H", 2),
         ground="kkkkk eeeee 88888 222",
         traps="hidden@10,20:off spikes@18,14 mine@28,8",
         wires="plate@8,20>Hidden1:on",
         objects="brazier@4,20 door@15,14 chest@25,8 merchant@30,8 trap@6,20 trap@20,14 enemy@31,8 enemy@36,2 "
                 "flyer@20,26 toptrap@20,37 potion@35,2"),
    # The gatehouse: a gate shuts a vault at the foot of the room; its lever is on a ledge over the landing's
    # far side, so the knight who drops straight down finds the vault shut.
    dict(name="MiddleV15", kind="middle", enter=("V", 8), exit=("H", 2),
         ground="222222222222222222",
         blocks="2,6,9,7",
         ledges="11,30,10 22,24,10 11,18,10",
         gates="lever@29,24>gate@10,2",
         objects="brazier@15,30 door@16,18 chest@5,2 well@20,2 trap@12,2 trap@26,2 enemy@8,2 enemy@22,2 "
                 "flyer@20,12 toptrap@20,37 potion@12,18"),
    # The long slide: a staircase of eleven steps runs down from the landing to a floor of spikes hopped at its
    # foot.
    dict(name="MiddleV16", kind="middle", enter=("V", 4), exit=("H", 2),
         ground="omkigeca8642222222",
         traps="spikes@28,2 spikes@33,2",
         objects="brazier@9,18 door@13,14 chest@3,24 stone@24,2 trap@17,10 trap@21,6 enemy@15,12 enemy@26,2 "
                 "flyer@24,26 toptrap@24,37 potion@36,2"),
    # The void vault: a vast dark vault with a void stone and a ghost adrift; a few broad ledges cross it.
    dict(name="MiddleV17", kind="middle", enter=("V", 18), exit=("H", 10),
         ground="aaaaaaaaaaaaaaaaaa",
         ledges="8,30,9 21,30,9 14,20,12",
         objects="brazier@19,20 door@10,30 chest@28,30 well@6,10 trap@12,10 trap@26,10 enemy@16,10 enemy@32,10 "
                 "flyer@20,32 toptrap@30,37 potion@24,20 voidstone@20,14 ghost@10,20"),
    # The cistern: the landing is over a deep cistern; ledges round its rim lead to the door, and the way out
    # is a corridor at the cistern's bottom.
    dict(name="MiddleV18", kind="middle", enter=("V", 28), exit=("H", 2),
         ground="222222222222222222",
         ledges="30,30,8 20,24,10 2,18,18",
         objects="brazier@34,30 door@5,18 chest@24,24 merchant@6,2 trap@14,2 trap@26,2 enemy@20,2 enemy@35,2 "
                 "flyer@20,12 toptrap@20,37 potion@3,2 spellbinder@16,2"),
]
