"""Nested locations beyond the first four (format: make_rooms.py): the side rooms behind side doors."""

ROOMS = [
    # The collapsed crypt: a crypt half fallen in; a bat roosts under the broken roof and a niche in the
    # rubble hides a second chest.
    dict(name="Nested05", kind="nested",
         ground="2222 4 66 8 66 4 2222222",
         blocks="30,2,37,7",
         hidden="30,2,33,3",
         objects="back@4,2 chest@16,8 chest@32,2 potion@12,6 well@25,2 bat@18,24"),
    # The treasure hoard: a low vault of golden trinkets on shelves, kept by a worm in its floor.
    dict(name="Nested06", kind="nested",
         ground="222222222222222222",
         blocks="2,12,37,37",
         ledges="10,7,4 24,7,4",
         objects="back@4,2 treasure@11,7 treasure@26,7 chest@18,2 potion@33,2 statue@30,2 worm@20,2"),
]
