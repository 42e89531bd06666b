"""Start rooms beyond the first five (format: make_rooms.py). Each is built around one idea, named above it."""

ROOMS = [
    # The long stair: the floor climbs in steps of two to a high corridor; a vault is walled up in the
    # face of the third step, and the stair's landing holds the side door.
    dict(name="Start06", kind="start", exit=("H", 16),
         ground="2222 4 6 8 a c e gggggggg",
         blocks="2,2,3,37",
         hidden="2,2,3,3",
         objects="brazier@6,2 door@21,14 chest@2,2 merchant@8,2 trap@10,4 trap@28,16 enemy@13,6 enemy@34,16 "
                 "flyer@20,24 toptrap@15,37 potion@23,16"),
    # The crumbling span: a shallow pit crossed on crumbling ledges; the side door waits on the far shelf and
    # the exit is the well in the pit's floor.
    dict(name="Start07", kind="start", exit=("V", 16),
         ground="666666 222222 666666",
         blocks="14,2,14,3 25,2,25,3",
         crumbles="17,6 22,6",
         objects="brazier@3,6 door@33,6 chest@36,6 chest@21,2 trap@19,2 trap@23,2 enemy@30,6 flyer@18,20 "
                 "toptrap@18,37 potion@28,6 well@7,6"),
    # The lever gallery: a gate shuts the corridor out; its lever is on the balcony up the back stair.
    dict(name="Start08", kind="start", exit=("H", 2),
         ground="222222222222222222",
         blocks="10,2,11,3 6,2,9,5 2,2,5,7",
         gates="lever@3,8>gate@33,2",
         objects="brazier@14,2 door@7,6 chest@24,2 statue@28,2 trap@16,2 trap@36,2 enemy@20,2 enemy@35,2 "
                 "flyer@22,16 toptrap@26,37 potion@3,8"),
    # The lift shaft: the side door and the merchant are on a high landing; an elevator takes the knight down
    # into the cellar with the exit.
    dict(name="Start09", kind="start", exit=("H", 2),
         ground="cccccccc 2222222222",
         lifts="19,12",
         blocks="21,6,37,37",
         objects="brazier@4,12 door@13,12 chest@16,12 merchant@9,12 trap@24,2 trap@30,2 enemy@27,2 enemy@35,2 "
                 "flyer@10,22 toptrap@10,37 potion@33,2 urn@6,12 chest@36,2"),
    # The saw run: a low corridor where two saws sweep the floor; the lever before each one stops it.
    dict(name="Start10", kind="start", exit=("H", 4),
         ground="222222222222224444",
         blocks="2,7,29,37",
         traps="saw@13,2 saw@24,2",
         wires="lever@9,2>Saw1:switch lever@19,2>Saw2:switch",
         objects="brazier@3,2 door@32,4 chest@35,4 trap@28,2 enemy@17,2 enemy@34,4 flyer@33,12 toptrap@33,37 "
                 "potion@6,2 well@30,4"),
    # The twin towers: two stone towers with a cleft between; the way on is over their tops, and the cleft's
    # floor is a step up from the far side.
    dict(name="Start11", kind="start", exit=("H", 14),
         ground="2222 468a 8 ac ee c eeee",
         objects="brazier@3,2 door@18,8 chest@21,10 stone@27,14 trap@15,8 trap@29,12 enemy@25,14 enemy@33,14 "
                 "flyer@20,22 toptrap@20,37 potion@11,4"),
    # The ambush hall: a long, bare hall watched by an archer from a dais at its end and bats under the roof.
    dict(name="Start12", kind="start", exit=("H", 6),
         ground="222222222222 4 66666",
         objects="brazier@3,2 door@12,2 chest@35,6 well@8,2 trap@16,2 trap@22,2 enemy@19,2 enemy@30,6 "
                 "flyer@24,12 toptrap@18,37 potion@27,4 archer@29,6 bat@16,14 bat@24,16"),
    # The spike walk: a corridor sown with spikes one tile high, hopped over one by one, before the exit well.
    dict(name="Start13", kind="start", exit=("V", 33),
         ground="222222222222222222",
         blocks="2,8,37,37",
         traps="spikes@10,2 spikes@15,2 spikes@20,2 spikes@25,2",
         objects="brazier@3,2 door@29,2 chest@13,2 merchant@6,2 trap@18,2 trap@27,2 enemy@23,2 flyer@17,6 "
                 "toptrap@12,7 toptrap@31,7 potion@36,2"),
    # The platform crossing: a wide chasm between two shelves is crossed on a moving platform; the chasm's
    # floor climbs back to the start in three steps.
    dict(name="Start14", kind="start", exit=("H", 10),
         ground="aaaaa 222222222 aaaa",
         blocks="12,2,13,7 14,2,15,5 16,2,17,3",
         platforms="15,10>27,10",
         objects="brazier@3,10 door@33,10 chest@36,10 chest@24,2 trap@20,2 trap@27,2 enemy@22,2 enemy@31,10 "
                 "flyer@21,18 toptrap@21,37 potion@8,10 stone@26,2"),
    # The drop: the knight starts on a shelf high in the room and goes down a stair of ledges to the well at
    # the bottom; the door waits on the lowest ledge.
    dict(name="Start15", kind="start", exit=("V", 20),
         ground="222222222222222222",
         blocks="2,2,9,21",
         ledges="11,20,4 16,17,4 22,14,4 28,11,4 33,8,4",
         objects="brazier@3,22 door@35,8 chest@13,20 statue@30,2 trap@25,2 trap@12,2 enemy@15,2 enemy@29,11 "
                 "flyer@20,26 toptrap@20,37 potion@24,14"),
    # The guillotine hall: a low hall where blades drop from the roof; the knight times his run under them.
    dict(name="Start16", kind="start", exit=("H", 2),
         ground="222222222222222222",
         blocks="2,7,37,37",
         traps="guillotine@12,7 guillotine@20,7 guillotine@28,7",
         objects="brazier@3,2 door@24,2 chest@16,2 well@8,2 trap@14,2 trap@31,2 enemy@18,2 enemy@34,2 "
                 "flyer@26,4 toptrap@9,6 toptrap@33,6 potion@36,2"),
    # The orb shrine: a raised shrine in the middle of the room holds an orb stand and the spell statue; the
    # way on is over it and down the far side.
    dict(name="Start17", kind="start", exit=("H", 2),
         ground="222 44 66 88 88 66 44 222",
         objects="brazier@3,2 door@33,2 chest@16,8 statue@20,8 orbstand@18,8 trap@11,4 trap@29,4 enemy@24,6 "
                 "enemy@34,2 flyer@18,18 toptrap@18,37 potion@14,6 urn@22,8"),
]
