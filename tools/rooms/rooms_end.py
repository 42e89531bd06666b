"""End rooms beyond the first ten (format: make_rooms.py), grouped by how the knight comes in. Each is built
around one idea, named above it; each ends at the exit door."""

ROOMS = [
    # ---------------------------------------------------------------- entered by a corridor
    # The throne approach: broad steps climb to the exit door on a dais, with an archer on either side.
    dict(name="EndH06", kind="end", enter=("H", 4),
         ground="4444444 6 8 a c eeeeeee",
         objects="brazier@4,4 exitdoor@34,14 door@10,4 chest@36,14 statue@30,14 trap@15,4 trap@19,8 enemy@17,6 "
                 "enemy@27,14 flyer@24,20 toptrap@24,37 potion@13,4 archer@25,14 archer@32,14"),
    # The bubbling pools: the floor dips into three pools where water traps burst; the door is past the last.
    dict(name="EndH07", kind="end", enter=("H", 6),
         ground="666 4 66 4 66 4 66666666",
         traps="bubble@8,4 bubble@14,4 bubble@20,4",
         objects="brazier@4,6 exitdoor@35,6 door@26,6 chest@30,6 well@11,6 trap@17,6 trap@23,6 enemy@28,6 "
                 "enemy@33,6 flyer@16,14 toptrap@16,37 potion@21,4"),
    # The locked door: a gate shuts the exit door in; the lever that lifts it is on top of a tower reached by
    # its steps.
    dict(name="EndH08", kind="end", enter=("H", 2),
         ground="222222 4 6 8 a 8 6 4 22222",
         gates="lever@20,10>gate@31,2",
         objects="brazier@4,2 exitdoor@35,2 door@9,2 chest@21,10 merchant@29,2 trap@12,2 trap@26,4 enemy@16,6 "
                 "enemy@33,2 flyer@18,18 toptrap@18,37 potion@22,8"),
    # The crumbling finale: the door stands on a far ledge reached over crumbling ledges; a stair leads out of
    # the pit below for those who fall.
    dict(name="EndH09", kind="end", enter=("H", 10),
         ground="aaaa 22222222222 aaa",
         blocks="10,2,11,7 12,2,13,5 14,2,15,3",
         crumbles="14,10 18,10 22,10 26,10 30,10",
         objects="brazier@4,10 exitdoor@35,10 door@20,2 chest@24,2 stone@32,10 trap@17,2 trap@27,2 enemy@22,2 "
                 "enemy@6,10 flyer@20,18 toptrap@20,37 potion@8,10"),
    # The platform cellar: the door is in a cellar under the floor; a platform rides down the shaft to it and
    # back up.
    dict(name="EndH10", kind="end", enter=("H", 14),
         ground="eeeeeeeeeeeeeeeeee",
         blocks="~16,2,33,5 ~16,6,18,13",
         hidden="34,2,36,3",
         platforms="17,4>17,14",
         objects="brazier@4,14 exitdoor@30,2 door@10,14 chest@35,2 well@24,2 trap@26,14 trap@22,2 enemy@20,14 "
                 "enemy@27,2 flyer@20,24 toptrap@20,37 potion@36,14"),
    # The blade hall: guillotines and a swinging axe guard the last stretch to the door.
    dict(name="EndH11", kind="end", enter=("H", 4),
         ground="444444444444444444",
         blocks="2,10,37,37",
         traps="guillotine@14,10 axe@21,7 guillotine@28,10",
         objects="brazier@4,4 exitdoor@35,4 door@9,4 chest@18,4 statue@32,4 trap@11,4 trap@25,4 enemy@17,4 "
                 "enemy@30,4 flyer@22,6 toptrap@8,9 toptrap@33,9 potion@24,4"),
    # The ziggurat: the door stands on the summit of a stepped pyramid, watched by an archer on its far side.
    dict(name="EndH12", kind="end", enter=("H", 2),
         ground="22222 468aceg eca864",
         objects="brazier@4,2 exitdoor@25,16 door@8,2 chest@24,16 merchant@6,2 trap@15,6 trap@29,12 enemy@19,10 "
                 "enemy@35,6 flyer@20,24 toptrap@20,37 potion@13,4 archer@33,8"),
    # The moat: a water-filled moat before the door is crossed on a moving platform; its floor slopes back up.
    dict(name="EndH13", kind="end", enter=("H", 8),
         ground="88888 6 4 2222 4 6 88888",
         platforms="14,8>25,8",
         objects="brazier@4,8 exitdoor@35,8 door@30,8 chest@20,2 well@8,8 trap@17,2 trap@22,2 enemy@19,2 "
                 "enemy@33,8 flyer@20,14 toptrap@20,37 potion@12,6 worm@16,2"),
    # The two saws: two saws sweep the way to the door, each stopped by a lever on a perch above it.
    dict(name="EndH14", kind="end", enter=("H", 4),
         ground="444444444444444444",
         blocks="10,4,11,5 24,4,25,5",
         traps="saw@15,4 saw@29,4",
         wires="lever@11,6>Saw1:switch lever@25,6>Saw2:switch",
         objects="brazier@4,4 exitdoor@35,4 door@20,4 chest@8,4 stone@22,4 trap@33,4 enemy@19,4 enemy@6,4 "
                 "flyer@20,12 toptrap@20,37 potion@10,6"),
    # The rest stop: a quiet hall with the merchant, the heart well and the spell statue before the door; a
    # chest is walled up behind the statue.
    dict(name="EndH15", kind="end", enter=("H", 4),
         ground="4444444444444444 88",
         blocks="34,4,37,9",
         hidden="34,4,36,5",
         objects="brazier@4,4 exitdoor@30,4 door@8,4 chest@35,4 merchant@12,4 well@18,4 statue@24,4 trap@15,4 "
                 "enemy@21,4 flyer@20,12 toptrap@20,37 potion@27,4"),
    # The cannon gallery: a cannon at the door's end fires down a long hall; low pillars give cover.
    dict(name="EndH16", kind="end", enter=("H", 12),
         ground="cccc e cc e cc e cc e cccc",
         traps="cannon@33,12",
         wires="timer@34,12/3>Cannon1:fire",
         objects="brazier@4,12 exitdoor@36,12 door@13,12 chest@20,12 merchant@7,12 trap@14,12 trap@25,12 "
                 "enemy@26,12 enemy@31,12 flyer@20,20 toptrap@20,37 potion@30,12"),
    # The web hall: webs hang across a rising hall; the knight pushes through them to the door at the top.
    dict(name="EndH17", kind="end", enter=("H", 2),
         ground="2222 44 66 88 aa cc eeee",
         traps="web@11,4 web@15,6 web@19,8 web@23,10 snare@32,14",
         objects="brazier@4,2 exitdoor@35,14 door@6,2 chest@27,12 statue@31,14 trap@12,4 trap@20,8 enemy@16,6 "
                 "enemy@33,14 flyer@20,20 toptrap@20,37 potion@24,10"),
    # The ambush at the door: a hill, a worm in the floor, a spellbinder under a balcony and bats under the roof.
    dict(name="EndH18", kind="end", enter=("H", 6),
         ground="666666666666666666",
         blocks="12,6,13,7 14,6,19,9 20,6,21,7",
         ledges="21,12,6",
         objects="brazier@4,6 exitdoor@35,6 door@16,10 chest@24,12 well@8,6 trap@11,6 trap@30,6 enemy@17,10 "
                 "enemy@32,6 flyer@20,18 toptrap@20,37 potion@14,10 worm@25,6 spellbinder@28,6 bat@15,24 bat@27,26"),

    # ---------------------------------------------------------------- entered down a well
    # The spiral: ledges step down the room in a spiral to the door on the floor.
    dict(name="EndV06", kind="end", enter=("V", 30),
         ground="222222222222222222",
         ledges="24,31,12 8,27,17 20,22,17 4,17,17 16,12,17",
         objects="brazier@30,31 exitdoor@6,2 door@10,27 chest@34,22 merchant@20,2 trap@14,2 trap@28,2 enemy@26,2 "
                 "enemy@12,17 flyer@20,34 toptrap@14,37 potion@30,12"),
    # The niches: a narrow shaft with niches cut into its sides; the door is at the shaft's foot.
    dict(name="EndV07", kind="end", enter=("V", 19),
         ground="222222222222222222",
         blocks="2,2,15,33 24,2,37,33",
         ledges="16,28,3 21,22,3 16,16,3 21,10,3",
         hidden="12,28,15,29 24,22,27,23",
         objects="brazier@17,28 exitdoor@20,2 door@22,10 chest@13,28 chest@26,22 well@17,2 trap@18,16 trap@22,2 "
                 "enemy@17,16 enemy@30,34 flyer@20,6 toptrap@10,37 potion@23,22"),
    # The lift to the door: a gallery high in the room, and an elevator that sinks to the door on the floor.
    dict(name="EndV08", kind="end", enter=("V", 30),
         ground="222222222222222222",
         blocks="20,18,37,19",
         lifts="17,20",
         objects="brazier@24,20 exitdoor@5,2 door@34,20 chest@28,20 statue@26,2 trap@10,2 trap@30,2 enemy@20,2 "
                 "enemy@32,20 flyer@10,24 toptrap@10,37 potion@36,2 box@22,20"),
    # The ferry to the door: the door is on a gallery across the room, reached on a moving platform; one that
    # rises and sinks brings a knight who fell back up.
    dict(name="EndV09", kind="end", enter=("V", 34),
         ground="222222222222222222",
         blocks="30,22,37,23 2,22,6,23",
         platforms="27,24>13,24 9,4>9,24",
         objects="brazier@33,24 exitdoor@4,24 door@31,24 chest@36,24 well@20,2 trap@14,2 trap@26,2 enemy@18,2 "
                 "enemy@30,2 flyer@20,30 toptrap@20,37 potion@35,24"),
    # The ghost gallery: a gallery of broad ledges where ghosts drift and a void stone keeps watch.
    dict(name="EndV10", kind="end", enter=("V", 6),
         ground="444444444444444444",
         ledges="4,30,14 18,24,14 4,18,14 18,12,14",
         objects="brazier@10,30 exitdoor@34,4 door@28,24 chest@6,18 stone@10,4 trap@14,4 trap@24,4 enemy@20,4 "
                 "enemy@12,18 flyer@20,8 toptrap@20,37 potion@30,12 ghost@20,28 ghost@14,14 voidstone@28,16"),
    # The trap floor: the landing drops onto a floor of hidden spikes raised by the plates between them.
    dict(name="EndV11", kind="end", enter=("V", 4),
         ground="222222222222222222",
         blocks="2,2,9,21",
         traps="hidden@14,2:off hidden@20,2:off hidden@26,2:off",
         wires="plate@12,2>Hidden1:on plate@18,2>Hidden2:on plate@24,2>Hidden3:on",
         objects="brazier@6,22 exitdoor@35,2 door@30,2 chest@3,22 merchant@8,22 trap@16,2 trap@22,2 enemy@28,2 "
                 "enemy@33,2 flyer@20,12 toptrap@20,37 potion@11,2"),
    # The crypt: a high hall over a low crypt; a stair goes down into the crypt, where the door is.
    dict(name="EndV12", kind="end", enter=("V", 20),
         ground="222222222222222222",
         blocks="2,8,31,9",
         stairs="32,8,3,2,-2",
         objects="brazier@16,10 exitdoor@6,2 door@26,10 chest@10,10 well@20,2 trap@14,2 trap@24,2 enemy@12,2 "
                 "enemy@22,10 flyer@20,20 toptrap@28,37 potion@36,2 archer@28,2"),
    # The pillar tops: the door stands on top of a stone pillar, reached by jumping from pillar to pillar.
    dict(name="EndV13", kind="end", enter=("V", 4),
         ground="8 6 8 6 8 a 8 a c a c a 8 6 8 6 4 4",
         objects="brazier@6,8 exitdoor@22,12 door@12,10 chest@18,12 stone@35,4 trap@8,6 trap@28,6 enemy@14,8 "
                 "enemy@33,6 flyer@20,20 toptrap@20,37 potion@30,8"),
    # The crumbling chasm: a chasm crossed on crumbling ledges; the door is at the chasm's floor, and the
    # chest is on the far rim.
    dict(name="EndV14", kind="end", enter=("V", 5),
         ground="gggg 2222222222 gggg",
         crumbles="12,16 16,16 20,16 24,16 28,16",
         objects="brazier@7,16 exitdoor@20,2 door@33,16 chest@36,16 merchant@3,16 trap@14,2 trap@26,2 enemy@24,2 "
                 "enemy@30,16 flyer@20,24 toptrap@20,37 potion@16,2"),
    # The secret vault: a plain room with a vault behind the back wall of its lowest ledge.
    dict(name="EndV15", kind="end", enter=("V", 30),
         ground="222222222222222222",
         blocks="2,2,9,7",
         ledges="26,28,8 12,22,14",
         hidden="2,2,9,3",
         objects="brazier@30,28 exitdoor@34,2 door@16,22 chest@4,2 chest@6,2 well@20,2 trap@14,2 trap@26,2 "
                 "enemy@18,2 enemy@13,22 flyer@20,14 toptrap@20,37 potion@30,2"),
    # The saw garden: the floor below the landing is crossed by three saws, each with its own lever.
    dict(name="EndV16", kind="end", enter=("V", 3),
         ground="222222222222222222",
         traps="saw@10,2 saw@20,2 saw@30,2",
         wires="lever@6,2>Saw1:switch lever@15,2>Saw2:switch lever@25,2>Saw3:switch",
         objects="brazier@4,2 exitdoor@35,2 door@17,2 chest@22,8 statue@27,2 trap@13,2 trap@33,2 enemy@23,2 "
                 "flyer@20,12 toptrap@20,37 potion@8,2",
         ledges="20,8,5"),
    # The bell tower: a tall tower of bats with short ledges down its middle.
    dict(name="EndV17", kind="end", enter=("V", 18),
         ground="222222222222222222",
         ledges="16,31,6 20,26,6 14,21,6 20,16,6 14,11,6 20,6,6",
         objects="brazier@19,31 exitdoor@34,2 door@16,21 chest@24,26 well@6,2 trap@10,2 trap@28,2 enemy@14,2 "
                 "enemy@22,16 flyer@28,20 toptrap@28,37 potion@24,6 bat@10,30 bat@30,30 bat@8,16"),
    # The web drop: a long drop through webs that catch and slow the knight on ledges down to the door.
    dict(name="EndV18", kind="end", enter=("V", 18),
         ground="222222222222222222",
         ledges="14,30,10 10,24,8 22,24,8 14,18,10 6,12,8 26,12,8",
         traps="web@18,30 web@12,24 web@24,24 web@18,18",
         objects="brazier@16,30 exitdoor@34,2 door@8,12 chest@30,12 merchant@20,2 trap@12,2 trap@26,2 enemy@16,2 "
                 "enemy@28,12 flyer@20,8 toptrap@20,37 potion@20,18"),
]
