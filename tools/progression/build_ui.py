#!/usr/bin/env python3
"""Writes the templates of the progression screens and the menu's windows.

    python3 tools/progression/build_ui.py           write every output
    python3 tools/progression/build_ui.py --check   exit 1 when a committed output is out of date

Outputs (committed):
  assets/templates/progression/Achievements.json    the forty achievement records (achievements.py)
  assets/templates/ui/AchievementNotice.json        the unlock notice (both scenes)
  assets/templates/ui/SpellsWindow.json             the spells window (level)
  assets/templates/ui/Treasury.json                 the gold panel and the crystal exchange (level)
  assets/templates/ui/BuffChooser.json              the boons at the start of a level
  assets/templates/menu/AdventureWindow.json        menu window 1
  assets/templates/menu/ShopWindow.json             menu window 2
  assets/templates/menu/AchievementsWindow.json     menu window 3
  assets/templates/menu/SettingsPanel.json          the menu's settings
  assets/templates/menu/MenuExtras.json             credits, version and link of the menu's main page
  assets/templates/menu/PlayerData.json             the crystals beside the menu's windows
  assets/templates/menu/MenuKnight.json             the knight that runs through the menu's hall
  assets/templates/menu/MenuZones.json              the hall's floor and the knight's zones

Layouts are on the 1920x1080 reference canvas. References inside a template are paths from its root.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from achievements import ACHIEVEMENTS  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

GOLD = "#FFC65A"
LIGHT = "#E6E0EE"
DIM = "#B8B2C8"
SHADE = "#000000A0"


# ------------------------------------------------------------------------------------------ helpers

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=None):
    """A UIRect. `stretch`: (left, bottom, right, top) insets of a rect filling its parent."""
    if stretch is not None:
        l, b, r, t = stretch
        return {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}
    return {"type": "UIRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, *components, children=None, active=None):
    n = {"name": name, "components": list(components)}
    if children:
        n["children"] = children
    if active is not None:
        n["active"] = active
    return n


def image(sprite=None, color=None, sliced=False, raycast=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
        c["pixelsPerUnitMultiplier"] = 0.96
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(extra)
    return c


def text(content="", size=36, color=LIGHT, align="MiddleCenter", bold=False, fit=True, min_size=None):
    c = {"type": "Text", "text": content, "fontSize": size, "fontStyle": "Bold" if bold else "Normal",
         "alignment": align, "color": color, "raycastTarget": False}
    if fit:
        c.update({"resizeTextForBestFit": True, "resizeTextMinSize": min_size or max(16, size * 5 // 9),
                  "resizeTextMaxSize": size})
    return c


def label(key, pos, size, font=36, color=LIGHT, align="MiddleCenter", bold=False, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    """A text that translates itself: the object's name is its lexicon key."""
    return node(key, rect(pos, size, anchor, pivot), text(key, font, color, align, bold), {"type": "UILXHandler"})


def field_text(name, pos, size, font=36, color=LIGHT, align="MiddleCenter", bold=False, anchor=(0.5, 0.5),
               pivot=(0.5, 0.5), content=""):
    """A text the code writes."""
    return node(name, rect(pos, size, anchor, pivot), text(content, font, color, align, bold))


def call(target, op, arg=None):
    e = {"target": target, "op": op}
    if arg is not None:
        e["arg"] = arg
    return e


def button(name, pos, size, events, key=None, font=38, sprite="ui/button", anchor=(0.5, 0.5), children=None,
           active=None, sound="PanelOn"):
    """A plate with a click list and, with `key`, its translated caption."""
    kids = []
    if key:
        kids.append(node(key, rect(stretch=(26, 18, 26, 18)), text(key, font, LIGHT, "MiddleCenter", True),
                         {"type": "UILXHandler"}))
    kids += children or []
    return node(name, rect(pos, size, anchor), image(sprite, sliced=True), {"type": "Button", "onClick": events},
                children=kids, active=active)


def icon(name, sprite, pos, size, anchor=(0.5, 0.5), color=None):
    return node(name, rect(pos, size, anchor), image(sprite, color=color, raycast=False, preserveAspect=True))


def panel(name, pos, size, children, anchor=(0.5, 0.5), active=None, sprite="ui/panel"):
    return node(name, rect(pos, size, anchor), image(sprite, sliced=True), children=children, active=active)


def fullscreen(name, children, color=SHADE, active=None, raycast=True):
    return node(name, rect(stretch=(0, 0, 0, 0)), image(color=color, raycast=raycast), children=children, active=active)


def canvas_root(name, order, components, children):
    return {"name": name, "components": [{"type": "Canvas", "sortingOrder": order}] + components, "children": children}


# ------------------------------------------------------------------------------------------ achievements

def achievements_template():
    records = []
    for member, ic, targets in ACHIEVEMENTS:
        records.append({
            "achievementID": member,
            "googlePlayID": "achievement_" + member.lower(),
            "gameCenterID": "brazier." + member.lower(),
            "icon": "progression/" + ic,
            "isSecretAchievement": member in ("Twins", "SleepLittleChild", "MintCandy"),
            "conditions": targets,
        })
    return {"name": "Achievements", "components": [
        {"type": "AchievementsManager", "lockedAchievementIcon": "progression/ach_locked", "achievements": records}]}


def notice_template():
    body = panel("MainPanel", (0, 180), (760, 150), [
        icon("Icon", "progression/ach_locked", (80, 0), (104, 104), anchor=(0, 0.5)),
        label("Progression.Achievements.Unlocked", (90, 28), (560, 44), 28, GOLD, "MiddleLeft", anchor=(0.5, 0.5)),
        field_text("Title", (90, -22), (560, 56), 38, LIGHT, "MiddleLeft", True),
    ], anchor=(0.5, 1), active=False)
    return canvas_root("AchievementNotice", 90, [{
        "type": "UIAchievementsUnlockManager", "mainPanel": "MainPanel", "achievementTitle": "MainPanel/Title",
        "achievementIcon": "MainPanel/Icon"}], [body])


# ------------------------------------------------------------------------------------------ spells

SPELLS = [(1, "Knives", "ui/knife_icon"), (2, "Immortality", "ui/shield"), (3, "Jumps", "progression/spell_jumps")]


def spell_blank(index, spell_id, name, sprite):
    base = "MainPanel/Panel/Blank%d" % spell_id
    x = (index - 1) * 400
    pips = [icon("Pip%d" % i, "progression/pip_empty", (-70 + 70 * i, -40), (52, 52)) for i in range(3)]
    blank = panel("Blank%d" % spell_id, (x, 0), (370, 500), [
        icon("Icon", sprite, (0, 180), (120, 120)),
        label("Progression.Spells." + name, (0, 90), (330, 56), 38, GOLD, bold=True),
        label("Progression.Spells.%sDesc" % name, (0, 25), (300, 76), 26, DIM),
    ] + pips + [
        node("NotEnoughGold", rect((0, -110), (330, 50)), children=[
            icon("Coin", "ui/coin", (-70, 0), (40, 40)),
            field_text("Price", (30, 0), (160, 50), 36, GOLD, "MiddleLeft", True),
        ]),
        button("Upgrade", (0, -195), (300, 84), [call("MainPanel/Panel/Blank%d" % spell_id, "OnUpgrade")],
               "Progression.Spells.Upgrade", 34),
        node("Max", rect((0, -160), (330, 120)), children=[
            label("Progression.Spells.Max", (0, 0), (330, 70), 36, GOLD, bold=True),
        ], active=False),
    ], sprite="ui/panel_light")
    blank["components"].append({
        "type": "UICharacterSpellBlank", "spellID": spell_id, "goldCount": base + "/NotEnoughGold/Price",
        "upgradeButton": base + "/Upgrade", "notEnoughGold": base + "/NotEnoughGold", "maxUpgrade": base + "/Max",
        "emptySpell": "progression/pip_empty", "activeSpell": "progression/pip_full",
        "spellsLevels": [base + "/Pip%d" % i for i in range(3)]})
    return blank


def spells_template():
    main = fullscreen("MainPanel", [
        panel("Panel", (0, -20), (1300, 800), [
            label("Progression.Spells.Title", (0, 330), (1100, 80), 56, GOLD, bold=True),
        ] + [spell_blank(i, sid, name, sprite) for i, (sid, name, sprite) in enumerate(SPELLS)] + [
            button("Close", (0, -320), (340, 84), [call(".", "CloseWindow")], "Progression.Close", 36),
        ]),
    ], active=False)
    return canvas_root("SpellsWindow", 46, [{
        "type": "UICharacterSpellsManager", "mainPanel": "MainPanel",
        "spellBlanks": ["MainPanel/Panel/Blank%d" % sid for sid, _, _ in SPELLS],
        "upgradePrice": [250, 1750, 4000, 4000]}], [main])


# ------------------------------------------------------------------------------------------ treasury

def treasury_template():
    coins = panel("CoinsInfo", (40, -130), (420, 110), [
        icon("Coin", "ui/coin", (62, 0), (56, 56), anchor=(0, 0.5)),
        node("Gold", rect((-20, 0), (200, 70)), text("0", 44, GOLD, "MiddleLeft", True),
             {"type": "UIGoldCounter", "goldCounter": "CoinsInfo/Gold"}),
        icon("Light", "progression/glow", (-62, 0), (120, 120), anchor=(1, 0.5)),
        button("ShopButton", (-62, 0), (84, 84), [call(".", "ShowShopWindow")], anchor=(1, 0.5), sprite="ui/button",
               children=[icon("Crystal", "ui/crystal", (0, 0), (52, 52))]),
    ], anchor=(0, 1), active=False)
    coins["components"][0]["pivot"] = [0, 1]  # below the hearts of the level's top-left corner
    conv_buttons = []
    for i, (amount, key) in enumerate([(10, None), (100, None), (1000, None), (0, "Progression.Treasury.All")]):
        kids = [icon("Crystal", "ui/crystal", (-96, 0), (40, 40))]
        if key:
            kids.append(node(key, rect((28, 0), (170, 60)), text(key, 34, LIGHT, "MiddleCenter", True),
                             {"type": "UILXHandler"}))
        else:
            kids.append(field_text("Amount", (28, 0), (170, 60), 36, LIGHT, "MiddleCenter", True, content=str(amount)))
        conv_buttons.append(button("Convert%d" % (i + 1), (-330 + 220 * i, 0), (200, 90),
                                   [call(".", "OnConvertationButton", i + 1)], children=kids))
    shop = fullscreen("ShopInfo", [
        panel("Panel", (0, 0), (1100, 700), [
            label("Progression.Treasury.Title", (0, 280), (900, 80), 54, GOLD, bold=True),
            node("Crystals", rect((0, 190), (400, 70)), children=[
                icon("Crystal", "ui/crystal", (-80, 0), (56, 56)),
                node("Count", rect((60, 0), (200, 70)), text("0", 44, LIGHT, "MiddleLeft", True),
                     {"type": "UICrystalsCounter", "crystalsCounter": "ShopInfo/Panel/Crystals/Count"}),
            ]),
            label("Progression.Treasury.Rate", (0, 115), (900, 56), 32, DIM),
            node("Convertation", rect((0, 20), (960, 110)), children=conv_buttons),
            label("Progression.Treasury.NoCrystals", (0, 20), (900, 90), 30, DIM),
            button("Gift", (-190, -130), (440, 96), [call(".", "OnBuyCoins")], "Progression.Treasury.Gift", 32),
            button("Help", (170, -130), (96, 96), [call(".", "OnHelpButton")], children=[
                field_text("Mark", (0, 0), (60, 70), 48, GOLD, bold=True, content="?")]),
            button("Close", (0, -270), (340, 84), [call(".", "OnCloseShop")], "Progression.Close", 36),
        ]),
    ], active=False)
    return canvas_root("Treasury", 55, [{
        "type": "UITreasury", "coinsInfoPanel": "CoinsInfo", "lightObject": "CoinsInfo/Light",
        "shopButton": "CoinsInfo/ShopButton", "shopInfoPanel": "ShopInfo",
        "convertationPanel": "ShopInfo/Panel/Convertation",
        "noCrystalsHint": "ShopInfo/Panel/Progression.Treasury.NoCrystals",
        "convertationButtons": ["ShopInfo/Panel/Convertation/Convert%d" % i for i in range(1, 5)]}], [coins, shop])


# ------------------------------------------------------------------------------------------ buffs

BUFFS = ["TwoHearts", "OneShield", "TwoShields", "OneHeart", "Money100", "RandomSphere"]


def buffs_template():
    cards = []
    for i in range(3):
        path = "Panel/Box/Card%d" % i
        cards.append(node("Card%d" % i, rect((-420 + 420 * i, -10), (380, 420)), image("ui/panel_light", sliced=True),
                          {"type": "Button", "onClick": [call(path, "Click")]},
                          {"type": "TemporaryBuffElement", "_name": path + "/Name", "_icon": path + "/Icon", "buffUI": "."},
                          children=[
                              icon("Icon", "progression/buff_TwoHearts", (0, 60), (170, 170)),
                              field_text("Name", (0, -85), (300, 70), 36, GOLD, bold=True),
                              label("Progression.Buffs.Watch", (0, -155), (300, 50), 26, DIM),
                          ]))
    body = fullscreen("Panel", [
        panel("Box", (0, 0), (1400, 760), [
            label("Progression.Buffs.Title", (0, 300), (1200, 80), 56, GOLD, bold=True),
            label("Progression.Buffs.Desc", (0, 230), (1200, 56), 32, DIM),
        ] + cards + [
            button("Skip", (0, -300), (380, 84), [call(".", "UnblockGame")], "Progression.Buffs.Skip", 36),
        ]),
    ])
    # Over the level's black mask, which waits for game time while the chooser holds the game.
    return canvas_root("BuffChooser", 101, [{
        "type": "TemporaryBuffUI", "Panel": "Panel", "Buffs": ["Panel/Box/Card%d" % i for i in range(3)],
        "BuffDatas": [{"_lexiconKey": "TemporaryBuff." + b, "_type": b, "_icon": "progression/buff_" + b}
                      for b in BUFFS]}], [body])


# ------------------------------------------------------------------------------------------ menu windows

def window(name, children, components=()):
    """A menu window: the whole canvas, its plate in the middle."""
    return {"name": name, "active": False, "components": [rect(stretch=(0, 0, 0, 0))] + list(components),
            "children": children}


def adventure_template():
    hearts = [icon("Heart%d" % i, "ui/heart_full", (-150 + 60 * i, 0), (52, 52)) for i in range(6)]
    rows = []
    for r, (key, sprite, field) in enumerate([("Knives", "ui/knife_icon", "levelKnives"),
                                               ("Immortality", "ui/shield", "levelImmortals"),
                                               ("Jumps", "progression/spell_jumps", "levelJumps")]):
        pips = [icon("Pip%d" % i, "progression/pip_empty", (80 + 62 * i, 0), (48, 48)) for i in range(3)]
        rows.append(node(key, rect((0, -100 - 70 * r), (560, 64)), children=[
            icon("Icon", sprite, (-230, 0), (54, 54)),
            label("Progression.Spells." + key, (-70, 0), (250, 56), 30, LIGHT, "MiddleLeft"),
        ] + pips))
    run = panel("Run", (-330, 10), (640, 600), [
        label("Progression.Adventure.SavedRun", (0, 250), (560, 60), 40, GOLD, bold=True),
        field_text("Level", (0, 180), (560, 60), 40, LIGHT, bold=True),
        field_text("World", (0, 125), (560, 50), 30, DIM),
        node("GoldRow", rect((0, 65), (560, 60)), children=[
            icon("Coin", "ui/coin", (-40, 0), (46, 46)),
            field_text("Gold", (100, 0), (200, 60), 40, GOLD, "MiddleLeft", True),
        ]),
        node("Hearts", rect((0, 5), (560, 60)), children=hearts),
    ] + rows, sprite="ui/panel_light")
    buffs = panel("Buffs", (330, 60), (560, 500), [
        label("UI.Menu.BuffTitle01", (0, 200), (500, 60), 38, GOLD, bold=True),
        label("Progression.Adventure.BuffDesc", (0, 145), (500, 50), 26, DIM),
    ] + [
        button("Buff%d" % b, (0, 160 - 110 * b), (480, 96), [call(".", "SelectBuff", b)], children=[
            icon("Icon", sprite, (-180, 0), (60, 60)),
            node(key, rect((45, 0), (320, 54)), text(key, 32, LIGHT, "MiddleLeft", True), {"type": "UILXHandler"}),
        ]) for b, (key, sprite) in [(1, ("Progression.Adventure.BuffGold", "ui/coin")),
                                    (2, ("Progression.Adventure.BuffHeart", "ui/heart_full")),
                                    (3, ("Progression.Adventure.BuffOrb", "progression/buff_RandomSphere"))]
    ], sprite="ui/panel_light")
    tournament = fullscreen("TournamentPanel", [
        panel("Box", (0, 0), (1100, 600), [
            label("UI.Menu.Tournament", (0, 230), (900, 80), 54, GOLD, bold=True),
            label("Progression.Adventure.EmailHint", (0, 150), (960, 60), 30, DIM),
            node("Email", rect((-40, 50), (760, 90)), image("ui/slot", sliced=True),
                 {"type": "InputField", "textComponent": "TournamentPanel/Box/Email/Text",
                  "placeholder": "TournamentPanel/Box/Email/Progression.Adventure.EmailPlaceholder", "contentType": "EmailAddress",
                  "characterLimit": 254, "onEndEdit": [call(".", "OnEmailEditingEnd")]},
                 children=[
                     node("Progression.Adventure.EmailPlaceholder", rect(stretch=(24, 10, 24, 10)), text("Progression.Adventure.EmailPlaceholder", 32, DIM, "MiddleLeft"),
                          {"type": "UILXHandler"}),
                     node("Text", rect(stretch=(24, 10, 24, 10)), text("", 32, LIGHT, "MiddleLeft", fit=False)),
                 ]),
            icon("Status", "progression/email_error", (400, 50), (64, 64)),
            button("Subscribe", (-200, -80), (380, 90), [call(".", "OnTournamentSubscribe")], children=[
                field_text("Caption", (0, 0), (330, 70), 36, LIGHT, bold=True)]),
            button("Rules", (200, -80), (380, 90), [call(".", "OnRulesButton")], "Progression.Adventure.Rules", 34),
            button("Close", (0, -220), (340, 84), [call(".", "HideTournamentInfo")], "Progression.Close", 36),
        ]),
    ], active=False)
    body = [
        panel("Panel", (0, -40), (1500, 900), [
            label("UI.Menu.Adventure", (0, 385), (1200, 90), 60, GOLD, bold=True),
            run, buffs,
            button("Start", (330, -265), (420, 96), [call(".", "SelectBuff", 0)], "UI.Menu.Start", 40),
            button("Tournament", (130, -375), (330, 84), [call(".", "ShowTournamentInfo")], "UI.Menu.Tournament", 32),
            button("NewRun", (-330, -375), (330, 84), [call(".", "DropProgress")], "UI.Menu.NewRun", 32),
            button("Leaderboard", (500, -375), (330, 84), [call(".", "ShowLeaderboard", True)], "UI.Menu.Leaderboard", 32),
            button("Back", (-650, 385), (150, 80), [call(".", "BackMenu")], children=[
                field_text("Arrow", (0, 0), (100, 70), 46, GOLD, bold=True, content="<")]),
        ]),
        tournament,
    ]
    view = {
        "type": "UIAdventureView", "levelID": "Panel/Run/Level", "levelWorld": "Panel/Run/World",
        "characterGold": "Panel/Run/GoldRow/Gold", "hearts": ["Panel/Run/Hearts/Heart%d" % i for i in range(6)],
        "levelKnives": ["Panel/Run/Knives/Pip%d" % i for i in range(3)],
        "levelImmortals": ["Panel/Run/Immortality/Pip%d" % i for i in range(3)],
        "levelJumps": ["Panel/Run/Jumps/Pip%d" % i for i in range(3)],
        "emptyCharacterLevel": "progression/pip_empty", "activeKnivesLevel": "progression/pip_knives",
        "activeImmortalsLevel": "progression/pip_shield", "activeJumpsLevel": "progression/pip_jumps",
        "buffs": "Panel/Buffs", "tournamentPanel": "TournamentPanel", "tournamentButton": "Panel/Tournament",
        "subscribeButtonText": "TournamentPanel/Box/Subscribe/Caption", "emailField": "TournamentPanel/Box/Email",
        "emailStatus": "TournamentPanel/Box/Status", "emailOk": "progression/email_ok",
        "emailError": "progression/email_error", "rulesUrl": "https://brazier-game.example/tournament/rules",
    }
    return window("AdventureWindow", body, [view])


SHOP_ITEMS = [("AdBlock", "progression/shop_AdBlock", 199), ("CoinsBag", "ui/coin", 99),
              ("CrystalsBag", "ui/crystal", 149), ("CrystalsChest", "progression/shop_CrystalsChest", 399),
              ("CrystalsBigChest", "progression/shop_CrystalsBigChest", 799)]


def shop_template():
    offers = []
    for i, crystals in enumerate([10, 30]):
        path = "Panel/Offers/Offer%d" % i
        offers.append(node("Offer%d" % i, rect((-260 + 520 * i, 0), (480, 150)), image("ui/panel_light", sliced=True),
                           {"type": "ShopADElement", "counter": path + "/Counter", "_crystalCount": crystals},
                           children=[
                               icon("Crystal", "ui/crystal", (-175, 15), (64, 64)),
                               field_text("Amount", (-165, -28), (90, 36), 30, LIGHT, bold=True, content="+%d" % crystals),
                               button("Watch", (40, 15), (280, 80), [call(path, "OnPressed")], "Progression.Shop.Watch", 30),
                               field_text("Counter", (40, -48), (280, 40), 26, DIM),
                           ]))
    placements = []
    for i, (item, sprite, price) in enumerate(SHOP_ITEMS):
        path = "Panel/Items/%s" % item
        placements.append(node(item, rect((-560 + 280 * i, 0), (260, 330)), image("ui/panel_light", sliced=True),
                               {"type": "UIShopPlacement", "shopManager": ".", "itemID": item,
                                "itemPrice": path + "/Buy/Price", "buyButton": path + "/Buy",
                                "purchasedButton": path + "/Purchased", "price": price},
                               children=[
                                   icon("Icon", sprite, (0, 90), (100, 100)),
                                   label("Progression.Shop." + item, (0, 5), (200, 64), 28, GOLD, bold=True),
                                   button("Buy", (0, -100), (220, 80), [call(path, "OnBuyButton")], children=[
                                       field_text("Price", (0, 0), (180, 60), 34, LIGHT, bold=True)]),
                                   node("Purchased", rect((0, -100), (220, 80)), children=[
                                       label("Progression.Shop.Purchased", (0, 0), (220, 60), 30, GOLD, bold=True)],
                                        active=False),
                               ]))
    body = [panel("Panel", (0, -40), (1500, 900), [
        label("UI.Menu.Shop", (0, 385), (1200, 90), 60, GOLD, bold=True),
        label("Progression.Shop.VideoTitle", (0, 300), (1200, 56), 36, LIGHT, bold=True),
        node("Offers", rect((0, 185), (1100, 160)), children=offers),
        label("Progression.Shop.ItemsTitle", (0, 60), (1200, 56), 36, LIGHT, bold=True),
        node("Items", rect((0, -130), (1440, 340)), children=placements),
        label("Progression.Shop.StoreNote", (0, -330), (1300, 50), 26, DIM),
        button("Back", (-650, 385), (150, 80), [call(".", "OnClose")], children=[
            field_text("Arrow", (0, 0), (100, 70), 46, GOLD, bold=True, content="<")]),
    ])]
    return window("ShopWindow", body, [{"type": "UIShopManager",
                                        "placements": ["Panel/Items/%s" % item for item, _, _ in SHOP_ITEMS]}])


def achievements_window_template():
    rows = []
    for k in range(4):
        path = "Panel/List/Row%d" % k
        rows.append(node("Row%d" % k, rect((0, 225 - 150 * k), (1360, 138)), image("ui/panel_light", sliced=True),
                         {"type": "UIAchievementPanel", "title": path + "/Title", "desc": path + "/Desc",
                          "icon": path + "/Icon", "fillerBar": path + "/Bar/Fill",
                          "conditionsEmpty": path + "/Bar/Empty", "conditionsFilled": path + "/Bar/Filled"},
                         children=[
                             icon("Icon", "progression/ach_locked", (75, 0), (104, 104), anchor=(0, 0.5)),
                             field_text("Title", (-125, 34), (780, 50), 36, GOLD, "MiddleLeft", True),
                             field_text("Desc", (-125, -26), (780, 64), 26, LIGHT, "MiddleLeft"),
                             node("Bar", rect((-190, 0), (330, 56), anchor=(1, 0.5)), image("ui/slot", sliced=True),
                                  children=[
                                      field_text("Empty", (0, 0), (300, 50), 30, LIGHT, bold=True),
                                      node("Fill", rect(stretch=(6, 6, 6, 6)),
                                           image(color="#8A5A1E", raycast=False, imageType="Filled",
                                                 fillMethod="Horizontal", fillOrigin=0)),
                                      field_text("Filled", (0, 0), (300, 50), 30, LIGHT, bold=True),
                                  ]),
                         ]))
    body = [panel("Panel", (0, -40), (1500, 900), [
        label("UI.Menu.Achievements", (0, 385), (1200, 90), 60, GOLD, bold=True),
        field_text("Counter", (0, 315), (1000, 50), 34, LIGHT),
        node("List", rect((0, -10), (1400, 620)), children=rows),
        button("Left", (-180, -370), (110, 80), [call(".", "PageLeft")], children=[
            field_text("Arrow", (0, 0), (80, 70), 46, GOLD, bold=True, content="<")]),
        field_text("Pages", (0, -370), (220, 70), 40, LIGHT, bold=True),
        button("Right", (180, -370), (110, 80), [call(".", "PageRight")], children=[
            field_text("Arrow", (0, 0), (80, 70), 46, GOLD, bold=True, content=">")]),
        button("Back", (-650, 385), (150, 80), [call(".", "OnClose")], children=[
            field_text("Arrow", (0, 0), (100, 70), 46, GOLD, bold=True, content="<")]),
    ])]
    return window("AchievementsWindow", body, [{
        "type": "UIAchievementsManager", "achievementsList": "Panel/List", "achievementsCounter": "Panel/Counter",
        "pagesCounter": "Panel/Pages", "achievementPanels": ["Panel/List/Row%d" % k for k in range(4)]}])


def toggle_row(name, key, y):
    path = "Panel/Switches/%s" % name
    return node(name, rect((0, y), (640, 80)), image(color="#00000000"),
                {"type": "Toggle", "isOn": True, "graphic": path + "/Box/Check", "targetGraphic": path + "/Box",
                 "onValueChanged": [call(".", "OnUpdateSettings")]},
                children=[
                    node("Box", rect((34, 0), (60, 60), anchor=(0, 0.5)), image("ui/slot"), children=[
                        node("Check", rect((0, 0), (34, 34)), image(color=GOLD, raycast=False))]),
                    node(key, rect((60, 0), (520, 70), anchor=(0.5, 0.5)), text(key, 38, LIGHT, "MiddleLeft"),
                         {"type": "UILXHandler"}),
                ])


def settings_template():
    # The key bindings and the desktop's comforts have a panel of their own; this button opens it.
    controls = button("Controls", (0, -170), (540, 96), [call("Panel/Controls", "Open")], "UI.Bindings.Title", 36)
    controls["components"].insert(2, {"type": "UIControlsButton"})
    body = [panel("Panel", (0, -10), (900, 980), [
        label("UI.Settings.Title", (0, 420), (800, 90), 58, GOLD, bold=True),
        node("Switches", rect((0, 230), (640, 280)), children=[
            toggle_row("Music", "UI.Settings.Music", 90), toggle_row("Sound", "UI.Settings.Sound", 0),
            toggle_row("Blood", "UI.Settings.Blood", -90)]),
        label("UI.Settings.Language", (0, 60), (700, 56), 34, DIM),
        node("LanguageRow", rect((0, -10), (700, 90)), children=[
            button("Prev", (-300, 0), (100, 84), [call(".", "SetPrevLanguage")], children=[
                field_text("Arrow", (0, 0), (70, 70), 46, GOLD, bold=True, content="<")]),
            field_text("Name", (0, 0), (460, 80), 42, LIGHT, bold=True),
            button("Next", (300, 0), (100, 84), [call(".", "SetNextLanguage")], children=[
                field_text("Arrow", (0, 0), (70, 70), 46, GOLD, bold=True, content=">")]),
        ]),
        controls,
        button("Terms", (-215, -280), (410, 96), [call(".", "setTrems")], "UI.Settings.Terms", 30),
        button("Privacy", (215, -280), (410, 96), [call(".", "SetProvacy")], "UI.Settings.Privacy", 30),
        button("Save", (0, -390), (420, 96), [call(".", "OnSave")], "UI.Settings.Save", 40),
    ])]
    return {"name": "Settings", "active": False, "components": [
        rect(stretch=(0, 0, 0, 0)), image(color=SHADE),
        {"type": "UISettingsPanel", "musicToggle": "Panel/Switches/Music", "soundToggle": "Panel/Switches/Sound",
         "bloodToggle": "Panel/Switches/Blood", "languageText": "Panel/LanguageRow/Name"}], "children": body}


CREDITS = [("Programming", "Mira Holloway"), ("Art", "Teodor Vance"), ("Music", "Ilse Marren"),
           ("Design", "Oren Pike"), ("Testing", "Saskia Brandt"), ("SpecialThanks", "Every brave knight")]


def menu_extras_template():
    credits = node("Credits", rect((40, 40), (520, 110), anchor=(0, 0), pivot=(0, 0)),
                   {"type": "UICredits", "creditsActor": "Credits/Role", "creditsName": "Credits/Name",
                    "creditPlacements": [{"LXCreditsActor": a, "creditsName": n} for a, n in CREDITS]},
                   children=[field_text("Role", (0, 25), (520, 44), 28, GOLD, "MiddleLeft", True, anchor=(0.5, 0.5)),
                             field_text("Name", (0, -22), (520, 50), 34, LIGHT, "MiddleLeft", anchor=(0.5, 0.5))])
    version = node("Version", rect((-40, -30), (420, 50), anchor=(1, 1), pivot=(1, 1)),
                   text("", 28, DIM, "MiddleRight"), {"type": "UIAppVersion", "version": "Version"})
    link = button("Community", (40, -30), (360, 80), [call("Community", "OnClick")], "Progression.Menu.Community", 30,
                  anchor=(0, 1))
    link["components"][0]["pivot"] = [0, 1]
    link["components"].append({"type": "UISocialLink", "url": "https://brazier-game.example/community"})
    return {"name": "MenuExtras", "components": [rect(stretch=(0, 0, 0, 0))], "children": [credits, version, link]}


def player_data_template():
    return node("PlayerData", rect((-40, -40), (300, 90), anchor=(1, 1), pivot=(1, 1)),
                image("ui/panel", sliced=True), {"type": "UIPlayerData", "goldCount": "Count"},
                children=[icon("Crystal", "ui/crystal", (55, 0), (56, 56), anchor=(0, 0.5)),
                          field_text("Count", (30, 0), (180, 70), 42, LIGHT, "MiddleLeft", True)],
                active=False)


# ------------------------------------------------------------------------------------------ the menu knight

def menu_knight_template():
    return {"name": "MenuKnight", "layer": "Character", "position": [-20, 1.05, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 2, "freezeRotation": True, "mass": 1},
        {"type": "BoxCollider2D", "size": [0.4, 1.0], "offset": [0, 0.55], "edgeRadius": 0.05, "friction": 0},
        {"type": "MenuCharacter", "speed": 3, "physics": ".", "physicsCollider": ".", "currentModel": "Model",
         "anim": "Model", "groundCheck": "GroundCheck", "immortalBlinks": "Model/Blink", "jumpEffect": "fx/JumpPuff",
         "footsteps": "fx/Dust", "characterDebris": "fx/EarthBurst"},
    ], "children": [
        {"name": "Model", "components": [
            {"type": "SpriteRenderer", "sprite": "knight/idle_0", "sortingLayerName": "Characters", "sortingOrder": 10},
            {"type": "Animator", "controller": "knight", "defaultState": "Idle"}],
         "children": [{"name": "Blink", "active": False, "components": [
             {"type": "SpriteRenderer", "sprite": "knight/idle_0", "sortingLayerName": "Characters", "sortingOrder": 11,
              "color": [1, 1, 1, 0.7], "material": {"color": [1, 1, 1, 1]}}]}]},
        {"name": "GroundCheck", "components": [
            {"type": "GroundCheck", "overlapLayers": ["Ground"], "useCircle": True}]},
    ]}


# The hall (x -24..24) has its walkable floor at y = 1. The knight runs right from the start zone, jumps where
# the zones say, and is sent back at the far end.
ZONES = [("Start", -20, "LevelStart", False, "HighJump"), ("Jump1", -13, "LongJump", True, "HighJump"),
         ("Jump2", -4, "HighJump", True, "LongJump"), ("Jump3", 5, "LongJump", False, "HighJump"),
         ("Jump4", 13, "HighJump", True, "LongJump"), ("End", 21, "TeleportToStart", False, "HighJump")]


def menu_zones_template():
    children = [
        {"name": "Floor", "layer": "Ground", "tag": "Ground", "position": [0, 0.5, 0], "components": [
            {"type": "BoxCollider2D", "size": [48, 1]}]},
        {"name": "WallLeft", "layer": "Ground", "tag": "Ground", "position": [-24.5, 7, 0], "components": [
            {"type": "BoxCollider2D", "size": [1, 14]}]},
        {"name": "WallRight", "layer": "Ground", "tag": "Ground", "position": [24.5, 7, 0], "components": [
            {"type": "BoxCollider2D", "size": [1, 14]}]},
    ]
    for name, x, kind, alt, alt_kind in ZONES:
        children.append({"name": name, "layer": "CharacterTrap", "position": [x, 1.5, 0], "components": [
            {"type": "BoxCollider2D", "size": [0.5, 1], "isTrigger": True},
            {"type": "MenuCharacterCommand", "commandType": kind, "isAlternateAction": alt, "altCommandType": alt_kind}]})
    return {"name": "MenuZones", "children": children}


# ------------------------------------------------------------------------------------------ main

OUTPUTS = {
    "assets/templates/progression/Achievements.json": achievements_template,
    "assets/templates/ui/AchievementNotice.json": notice_template,
    "assets/templates/ui/SpellsWindow.json": spells_template,
    "assets/templates/ui/Treasury.json": treasury_template,
    "assets/templates/ui/BuffChooser.json": buffs_template,
    "assets/templates/menu/AdventureWindow.json": adventure_template,
    "assets/templates/menu/ShopWindow.json": shop_template,
    "assets/templates/menu/AchievementsWindow.json": achievements_window_template,
    "assets/templates/menu/SettingsPanel.json": settings_template,
    "assets/templates/menu/MenuExtras.json": menu_extras_template,
    "assets/templates/menu/PlayerData.json": player_data_template,
    "assets/templates/menu/MenuKnight.json": menu_knight_template,
    "assets/templates/menu/MenuZones.json": menu_zones_template,
}


def main(argv):
    stale = []
    for rel, fn in OUTPUTS.items():
        out = json.dumps(fn(), ensure_ascii=False, indent=1) + "\n"
        path = os.path.join(ROOT, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == out:
            continue
        if "--check" in argv:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(out)
        print("wrote", rel)
    if stale:
        print("out of date (run tools/progression/build_ui.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
