/*
 * Holds the names and numeric values of the game's enums to literal lists, so that renaming,
 * renumbering, reordering or adding an entry fails here. Each test passes a list to ExpectTable,
 * which compares it with the enum's EnumTraits table and then converts each entry both ways with
 * EnumName and EnumParse. The lists follow declared order, which need not be numeric order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"

using namespace game;

namespace {
using Table = std::vector<std::pair<std::string, int>>;

// The name table, in declared order, must be exactly the expected (name, value) list.
template <class E>
void ExpectTable(const Table& expected) {
    // Flattened into plain pairs, so that one comparison covers count, order, names and values,
    // and a failure prints both lists.
    Table actual;
    for (const auto& entry : engine::EnumTraits<E>::entries) actual.emplace_back(entry.name, static_cast<int>(entry.value));
    EXPECT_EQ(actual, expected);
    for (const auto& [name, value] : expected) {
        // Looks up by value, not by position: for OrbElement, 2 must give Storm although Storm is
        // fifth in the table.
        EXPECT_EQ(engine::EnumName(static_cast<E>(value)), name);
        auto parsed = engine::EnumParse<E>(name);
        // Guards the dereference below. A failure here leaves ExpectTable only, so the calling
        // test goes on to its next table.
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(static_cast<int>(*parsed), value) << name;
    }
}
}  // namespace

TEST(Enums, OrbElementValuesDifferFromDeclaredOrder) {
    EXPECT_EQ(static_cast<int>(OrbElement::Storm), 2);
    EXPECT_EQ(static_cast<int>(OrbElement::Earth), 4);
    ExpectTable<OrbElement>({{"Empty", 0}, {"Fire", 1}, {"Earth", 4}, {"Water", 3}, {"Storm", 2}, {"King", 5}});
    // Using 2 as a table index would pick Earth and build the wrong key.
    EXPECT_EQ("Enum.OrbElement." + engine::EnumName(static_cast<OrbElement>(2)), "Enum.OrbElement.Storm");
}

TEST(Enums, EveryTableHasTheStoredNamesAndValues) {
    ExpectTable<GeneratorDifficulty>({{"Easy", 0}, {"Average", 1}, {"Hard", 2}, {"Mythical", 3}, {"Legendary", 4}});
    ExpectTable<LevelBoxType>({{"Start", 0}, {"Middle", 1}, {"End", 2}});
    ExpectTable<TransitionType>({{"LevelEnter", 0}, {"HorizontalCoridor", 1}, {"VerticalWell", 2}, {"LevelExit", 3}});
    ExpectTable<EndlessWorld>({{"DungeonWorld", 0}});
    ExpectTable<GeneratorPointType>({{"Chest", 0}, {"GroundTrap", 1}, {"TopTrap", 2}, {"HeartPotion", 3},
                                     {"Merchant", 4}, {"HeartWell", 5}, {"SpellStatue", 6}, {"StoneOfLife", 7},
                                     {"GroundEnemy", 8}, {"FlyingEnemy", 9}});
    ExpectTable<StatusEffect>({{"Empty", 0}, {"DeathBet", 1}, {"ShadowKnife", 2}, {"Transmutation", 3},
                               {"GiftOfMidas", 4}, {"TrueSight", 5}, {"Overlord", 6}, {"Protector", 7},
                               {"StoneOfLife", 8}});
    // Names recur across enums with other numbers: HeartPotion is 1 here and 3 in
    // GeneratorPointType, so a value must not be cast from one enum to another.
    ExpectTable<ItemID>({{"Gold", 0}, {"HeartPotion", 1}, {"BrokenSword", 2}, {"GoldenNecklace", 3},
                         {"GoldenCandle", 4}, {"GoldenIngot", 5}, {"GoldenCup", 6}, {"GoldenCrown", 7},
                         {"GoldenKey", 8}});
    ExpectTable<ShopItemID>(
        {{"AdBlock", 0}, {"CoinsBag", 1}, {"CrystalsBag", 2}, {"CrystalsChest", 3}, {"CrystalsBigChest", 4}});
    ExpectTable<CharacterConstrollerButton>({{"Left", 0}, {"Right", 1}, {"Jump", 2}, {"Attack", 3}});
    ExpectTable<AnimatorStates>({{"Idle", 0},     {"Walk", 1},     {"Attack", 2},   {"Damaged", 3},
                                 {"Stunned", 4},  {"Death", 5},    {"Speak", 6},    {"Seat", 7},
                                 {"Jump", 8},     {"Falling", 9},  {"Fly", 10},     {"Use", 11},
                                 {"Spell01", 12}, {"Spell02", 13}, {"Spell03", 14}, {"Spell04", 15},
                                 {"Spell05", 16}, {"Spell06", 17}, {"Spell07", 18}, {"Spell08", 19}});
}
