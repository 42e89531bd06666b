#!/usr/bin/env python3
"""Writes the progression screens' texts into the language tables (assets/lang/*.xml).

    python3 tools/progression/lexicon.py           write
    python3 tools/progression/lexicon.py --check   exit 1 when a table is out of date

Three blocks of their own, each replaced whole: <Progression>, <Achievement> and <TemporaryBuff>.
Every key has its English, Russian and Chinese text, in that order.
"""
import os
import re
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = ["english", "russian", "chinesesimplified"]

PROGRESSION = {
    "Close": ("Close", "Закрыть", "关闭"),
    "Menu.Community": ("Community", "Сообщество", "玩家社区"),
    "Achievements.Unlocked": ("Achievement unlocked!", "Достижение получено!", "成就解锁！"),
    "Spells.Title": ("Spells", "Заклинания", "法术"),
    "Spells.Knives": ("Knives", "Ножи", "飞刀"),
    "Spells.KnivesDesc": ("More knives that come back faster", "Больше ножей, быстрее возвращаются", "更多飞刀，回复更快"),
    "Spells.Immortality": ("Shields", "Щиты", "护盾"),
    "Spells.ImmortalityDesc": ("Each shield takes one hit for you", "Каждый щит принимает один удар", "每层护盾抵挡一次伤害"),
    "Spells.Jumps": ("Jumps", "Прыжки", "跳跃"),
    "Spells.JumpsDesc": ("Torch jump, double jump, then a platform",
                         "Прыжок от факела, двойной, затем опора",
                         "火把跳、二段跳，然后是平台"),
    "Spells.Upgrade": ("Learn", "Изучить", "学习"),
    "Spells.Max": ("Mastered", "Изучено", "已精通"),
    "Treasury.Title": ("Treasury", "Сокровищница", "宝库"),
    "Treasury.Rate": ("One crystal buys one gold coin", "Один кристалл — одна золотая монета", "一颗水晶兑换一枚金币"),
    "Treasury.All": ("All", "Все", "全部"),
    "Treasury.NoCrystals": ("You have no crystals to exchange. Earn them with videos in the menu's shop.",
                            "Нет кристаллов для обмена. Их дают за видео в магазине меню.",
                            "没有可兑换的水晶。在主菜单商店观看视频即可获得。"),
    "Treasury.Gift": ("Daily gift: 50 gold", "Подарок дня: 50 золота", "每日礼物：50 金币"),
    "Buffs.Title": ("Choose a blessing", "Выберите благословение", "选择一项祝福"),
    "Buffs.Desc": ("Watch a short video to begin this level with one of them.",
                   "Посмотрите видео, чтобы начать уровень с одним из них.",
                   "观看一段短视频，带着其中一项开始本关。"),
    "Buffs.Watch": ("Tap to watch a video", "Нажмите, чтобы смотреть", "点击观看视频"),
    "Buffs.Skip": ("No, thanks", "Нет, спасибо", "不用了"),
    "Adventure.SavedRun": ("Your run", "Ваш поход", "你的冒险"),
    "Adventure.BuffDesc": ("A bonus for a short video", "Бонус за короткое видео", "观看短视频即可获得"),
    "Adventure.BuffGold": ("Start with 100 gold", "100 золота на старте", "开局获得 100 金币"),
    "Adventure.BuffHeart": ("Start with 4 hearts", "4 сердца на старте", "开局拥有 4 颗心"),
    "Adventure.BuffOrb": ("Start with an orb", "Сфера на старте", "开局获得一颗宝珠"),
    "Adventure.EmailHint": ("Join with your e-mail address to appear in the tournament table.",
                            "Укажите e-mail, чтобы попасть в таблицу турнира.",
                            "填写电子邮箱即可进入锦标赛排行榜。"),
    "Adventure.EmailPlaceholder": ("your@e-mail.com", "ваш@e-mail.ru", "你的邮箱地址"),
    "Adventure.Rules": ("Rules", "Правила", "规则"),
    "Shop.VideoTitle": ("Crystals for videos", "Кристаллы за видео", "看视频领水晶"),
    "Shop.Watch": ("Watch", "Смотреть", "观看"),
    "Shop.ItemsTitle": ("Offers", "Предложения", "商品"),
    "Shop.AdBlock": ("No adverts", "Без рекламы", "去除广告"),
    "Shop.CoinsBag": ("Bag of coins", "Мешок монет", "一袋金币"),
    "Shop.CrystalsBag": ("Crystal pouch", "Мешочек кристаллов", "一袋水晶"),
    "Shop.CrystalsChest": ("Crystal chest", "Сундук кристаллов", "水晶宝箱"),
    "Shop.CrystalsBigChest": ("Great chest", "Большой сундук", "大水晶宝箱"),
    "Shop.Purchased": ("Owned", "Куплено", "已拥有"),
    "Shop.StoreNote": ("Purchases are not available in this version of the game.",
                       "Покупки недоступны в этой версии игры.",
                       "当前版本暂不支持购买。"),
}

# Names and descriptions of the forty achievements; {0} is the achievement's target.
ACHIEVEMENT = {
    "JourneyBeginning": (("The journey begins", "Начало пути", "旅程开始"),
                         ("Clear your first level", "Пройдите первый уровень", "通过第一关")),
    "AlmostAKing": (("Almost a king", "Почти король", "几乎是国王"),
                    ("Find the golden crown", "Найдите золотую корону", "找到黄金王冠")),
    "Wealth1": (("Pocket money", "Карманные деньги", "零花钱"),
                ("Gather {0} gold in all", "Соберите {0} золота", "累计获得 {0} 金币")),
    "Wealth2": (("Full purse", "Полный кошель", "钱袋鼓鼓"),
                ("Gather {0} gold in all", "Соберите {0} золота", "累计获得 {0} 金币")),
    "Wealth3": (("Rich knight", "Богатый рыцарь", "富有的骑士"),
                ("Gather {0} gold in all", "Соберите {0} золота", "累计获得 {0} 金币")),
    "Wealth4": (("Dragon's hoard", "Драконье золото", "巨龙宝藏"),
                ("Gather {0} gold in all", "Соберите {0} золота", "累计获得 {0} 金币")),
    "Collector1": (("Finder", "Находчивый", "拾荒者"),
                   ("Pick up {0} treasures", "Подберите {0} сокровищ", "拾取 {0} 件宝物")),
    "Collector2": (("Collector", "Собиратель", "收藏家"),
                   ("Pick up {0} treasures", "Подберите {0} сокровищ", "拾取 {0} 件宝物")),
    "Collector3": (("Curator", "Хранитель", "鉴宝师"),
                   ("Pick up {0} treasures", "Подберите {0} сокровищ", "拾取 {0} 件宝物")),
    "Collector4": (("Museum", "Музей", "博物馆"),
                   ("Pick up {0} treasures", "Подберите {0} сокровищ", "拾取 {0} 件宝物")),
    "Hunter1": (("Hunter", "Охотник", "猎手"),
                ("Defeat {0} enemies", "Победите {0} врагов", "击败 {0} 个敌人")),
    "Hunter2": (("Slayer", "Истребитель", "屠戮者"),
                ("Defeat {0} enemies", "Победите {0} врагов", "击败 {0} 个敌人")),
    "Hunter3": (("Bane of the deep", "Гроза глубин", "深渊克星"),
                ("Defeat {0} enemies", "Победите {0} врагов", "击败 {0} 个敌人")),
    "Hunter4": (("Legend", "Легенда", "传奇"),
                ("Defeat {0} enemies", "Победите {0} врагов", "击败 {0} 个敌人")),
    "KnowledgeIsPower": (("Knowledge is power", "Знание — сила", "知识就是力量"),
                         ("Learn {0} spell levels", "Изучите {0} уровней заклинаний", "学习 {0} 级法术")),
    "YourElement": (("In your element", "В своей стихии", "如鱼得水"),
                    ("Master a spell", "Изучите заклинание до конца", "精通一项法术")),
    "Easily": (("Easily!", "Легко!", "轻而易举！"),
               ("Master all three spells", "Изучите все три заклинания", "精通全部三项法术")),
    "Blink": (("It only seemed so", "Показалось", "只是错觉"),
              ("Lose {0} hearts", "Потеряйте {0} сердец", "失去 {0} 颗心")),
    "GhostBuster": (("Ghost buster", "Охотник за призраками", "捉鬼专家"),
                    ("Defeat {0} ghosts", "Победите {0} призраков", "击败 {0} 个幽灵")),
    "Twins": (("They look alike", "Похожи как две капли", "真假难辨"),
              ("Be bitten by {0} mimics", "Попадитесь {0} мимикам", "被宝箱怪咬 {0} 次")),
    "LordOfTheFire": (("Lord of fire", "Повелитель огня", "火焰之主"),
                      ("Take {0} fire orbs", "Возьмите {0} сфер огня", "获得 {0} 颗火焰宝珠")),
    "LordOfTheWater": (("Lord of water", "Повелитель воды", "流水之主"),
                       ("Take {0} water orbs", "Возьмите {0} сфер воды", "获得 {0} 颗流水宝珠")),
    "LordOfTheStorm": (("Lord of storms", "Повелитель бури", "风暴之主"),
                       ("Take {0} storm orbs", "Возьмите {0} сфер бури", "获得 {0} 颗风暴宝珠")),
    "LordOfTheStone": (("Lord of stone", "Повелитель камня", "磐石之主"),
                       ("Take {0} earth orbs", "Возьмите {0} сфер земли", "获得 {0} 颗大地宝珠")),
    "LordOfTheElements": (("Lord of the elements", "Повелитель стихий", "元素之主"),
                          ("Take {0} king's orbs", "Возьмите {0} сфер короля", "获得 {0} 颗王者宝珠")),
    "HeartOfGold": (("Heart of gold", "Золотое сердце", "金子般的心"),
                    ("Gain {0} hearts", "Получите {0} сердец", "获得 {0} 颗心")),
    "Saved": (("Salvation", "Спасение", "得救"),
              ("Light {0} braziers", "Зажгите {0} жаровен", "点燃 {0} 座火盆")),
    "MysteryHunter": (("Mystery hunter", "Искатель тайн", "秘密猎人"),
                      ("Find {0} hidden rooms", "Найдите {0} тайных комнат", "发现 {0} 间密室")),
    "ItsATrap": (("It's a trap!", "Это ловушка!", "这是陷阱！"),
                 ("Step into {0} hunter traps", "Попадите в {0} капканов", "踩中 {0} 个捕兽夹")),
    "SleepLittleChild": (("Sleep, my joy", "Спи, моя радость", "睡吧，宝贝"),
                         ("Clear {0} levels with a bat still asleep",
                          "Пройдите {0} уровней, не разбудив мышь",
                          "有蝙蝠未被惊醒时通关 {0} 次")),
    "TimeToSwim": (("Time to swim", "Пора купаться", "该游泳了"),
                   ("Wade through harmful pools for a minute", "Проведите минуту в опасных лужах", "在有害的水池中待满一分钟")),
    "MintCandy": (("Mint candy", "Мятный леденец", "薄荷糖"),
                  ("Freeze {0} acid worms", "Заморозьте {0} кислотных червей", "冻住 {0} 条酸液蠕虫")),
    "TreasureHunter": (("Treasure hunter", "Кладоискатель", "寻宝者"),
                       ("Open {0} chests", "Откройте {0} сундуков", "打开 {0} 个宝箱")),
    "BurningItWithFire": (("Burn it all", "Сжечь дотла", "付之一炬"),
                          ("Burn {0} spider webs", "Сожгите {0} паутин", "烧掉 {0} 张蛛网")),
    "LetThereBeLight": (("Let there be light", "Да будет свет", "要有光"),
                        ("Light {0} torches", "Зажгите {0} факелов", "点亮 {0} 支火把")),
    "Traveler1": (("Wanderer", "Странник", "漫游者"),
                  ("Clear {0} levels", "Пройдите {0} уровней", "通过 {0} 关")),
    "Traveler2": (("Traveller", "Путешественник", "旅行者"),
                  ("Clear {0} levels", "Пройдите {0} уровней", "通过 {0} 关")),
    "Traveler3": (("Explorer", "Исследователь", "探险家"),
                  ("Clear {0} levels", "Пройдите {0} уровней", "通过 {0} 关")),
    "Traveler4": (("Pathfinder", "Первопроходец", "开拓者"),
                  ("Clear {0} levels", "Пройдите {0} уровней", "通过 {0} 关")),
    "Traveler5": (("Endless road", "Бесконечный путь", "无尽之路"),
                  ("Clear {0} levels", "Пройдите {0} уровней", "通过 {0} 关")),
}

TEMPORARY_BUFF = {
    "TwoHearts": ("Two hearts", "Два сердца", "两颗心"),
    "OneShield": ("A shield", "Щит", "一层护盾"),
    "TwoShields": ("Two shields", "Два щита", "两层护盾"),
    "OneHeart": ("A heart", "Сердце", "一颗心"),
    "Money100": ("100 gold", "100 золота", "100 金币"),
    "RandomSphere": ("A random orb", "Случайная сфера", "随机宝珠"),
}


def nested(tree, indent):
    """XML lines of a {name: subtree or (value,)} tree."""
    out = []
    pad = "  " * indent
    for name, sub in tree.items():
        if isinstance(sub, str):
            out.append("%s<%s value=%s/>" % (pad, name, quoteattr(sub)))
        else:
            out.append("%s<%s>" % (pad, name))
            out += nested(sub, indent + 1)
            out.append("%s</%s>" % (pad, name))
    return out


def tree_of(flat, lang):
    tree = {}
    for key, texts in flat.items():
        parts = key.split(".")
        node = tree
        for p in parts[:-1]:
            node = node.setdefault(p, {})
        node[parts[-1]] = texts[lang]
    return tree


def blocks(lang):
    achievements = {}
    for member, (title, desc) in ACHIEVEMENT.items():
        achievements[member + ".Title"] = title
        achievements[member + ".Desc"] = desc
    return {
        "Progression": tree_of(PROGRESSION, lang),
        "Achievement": tree_of(achievements, lang),
        "TemporaryBuff": tree_of(TEMPORARY_BUFF, lang),
    }


def rewrite(text, lang):
    for name, tree in blocks(lang).items():
        block = "\n".join(nested({name: tree}, 1)) + "\n"
        pattern = re.compile(r"  <%s>\n.*?\n  </%s>\n" % (name, name), re.S)
        if pattern.search(text):
            text = pattern.sub(lambda m: block, text, count=1)
        else:
            text = text.replace("</Lexicon>", block + "</Lexicon>")
    return text


def main(argv):
    stale = []
    for lang, table in enumerate(TABLES):
        path = os.path.join(ROOT, "assets", "lang", table + ".xml")
        old = open(path, encoding="utf-8").read()
        new = rewrite(old, lang)
        if new == old:
            continue
        if "--check" in argv:
            stale.append(table)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new)
            print("wrote", path)
    if stale:
        print("out of date:", *stale)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
