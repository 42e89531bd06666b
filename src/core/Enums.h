// Enumerations shared by the level generator, the knight, the world objects, the enemies and the screens.
// Values are what saves and stored integers hold; names build lexicon keys, sound names and profile keys,
// so every enumeration carries a name table.
#pragma once

#include "engine/Enum.h"

namespace game {

// Values run from 0 to 4 without gaps. Inserting an entry in the middle would make a stored 3 read
// back as another difficulty, so append new ones.
enum class GeneratorDifficulty { Easy = 0, Average = 1, Hard = 2, Mythical = 3, Legendary = 4 };

enum class LevelBoxType { Start = 0, Middle = 1, End = 2 };

// "Coridor" is the stored spelling; room data and keys use it.
enum class TransitionType { LevelEnter = 0, HorizontalCoridor = 1, VerticalWell = 2, LevelExit = 3 };

enum class EndlessWorld { DungeonWorld = 0 };

// Some names recur elsewhere with other numbers: HeartPotion is 3 here but 1 in ItemID, and
// StoneOfLife is 7 here but 8 in StatusEffect. Convert between them by case, not by casting the
// integer.
enum class GeneratorPointType {
    Chest = 0,
    GroundTrap = 1,
    TopTrap = 2,
    HeartPotion = 3,
    Merchant = 4,
    HeartWell = 5,
    SpellStatue = 6,
    StoneOfLife = 7,
    GroundEnemy = 8,
    FlyingEnemy = 9,
};

// Empty holds zero so that a value-initialised StatusEffect{} means no effect rather than a real
// one.
enum class StatusEffect {
    Empty = 0,  // never stored
    DeathBet = 1,
    ShadowKnife = 2,
    Transmutation = 3,
    GiftOfMidas = 4,
    TrueSight = 5,
    Overlord = 6,
    Protector = 7,
    StoneOfLife = 8,
};

// Zero is a real item here: ItemID{} is Gold, so a zeroed field cannot be told from a deliberate
// Gold.
enum class ItemID {
    Gold = 0,
    HeartPotion = 1,
    BrokenSword = 2,
    GoldenNecklace = 3,
    GoldenCandle = 4,
    GoldenIngot = 5,
    GoldenCup = 6,
    GoldenCrown = 7,
    GoldenKey = 8,
};

// Declared out of value order on purpose: saves and template indices rely on the values, keys on the names.
enum class OrbElement { Empty = 0, Fire = 1, Earth = 4, Water = 3, Storm = 2, King = 5 };

// There is no empty entry, and zero means AdBlock; code that needs "nothing chosen" has to express
// it separately.
enum class ShopItemID { AdBlock = 0, CoinsBag = 1, CrystalsBag = 2, CrystalsChest = 3, CrystalsBigChest = 4 };

// Index into the knight's control array. The spelling is the established one.
enum class CharacterConstrollerButton { Left = 0, Right = 1, Jump = 2, Attack = 3 };

// The animation state machine's states carry exactly these names.
enum class AnimatorStates {
    // Attack and Jump also exist in CharacterConstrollerButton with other numbers (3 and 2 there,
    // 2 and 8 here), so a button value cannot be cast to a state.
    Idle = 0,
    Walk = 1,
    Attack = 2,
    Damaged = 3,
    Stunned = 4,
    Death = 5,
    Speak = 6,
    Seat = 7,
    Jump = 8,
    Falling = 9,
    Fly = 10,
    Use = 11,
    // The spell states are consecutive, so the value is 11 plus the spell's number: Spell01 is 12
    // and Spell08 is 19. An entry inserted inside the run would break that relation.
    Spell01 = 12,
    Spell02 = 13,
    Spell03 = 14,
    Spell04 = 15,
    Spell05 = 16,
    Spell06 = 17,
    Spell07 = 18,
    Spell08 = 19,
};

}  // namespace game

namespace engine {

// The specialisations sit in namespace engine because a template must be specialised in a
// namespace that encloses it. Keeping them beside the enumerations means whoever can see the type
// also sees its names.
template <>
struct EnumTraits<game::GeneratorDifficulty> {
    using E = game::GeneratorDifficulty;
    // The compiler does not check that each enumerator has a row or that the text matches it, so a
    // value added above needs its row added by hand.
    static constexpr EnumEntry<E> entries[] = {
        {E::Easy, "Easy"}, {E::Average, "Average"}, {E::Hard, "Hard"},
        {E::Mythical, "Mythical"}, {E::Legendary, "Legendary"},
    };
};

template <>
struct EnumTraits<game::LevelBoxType> {
    using E = game::LevelBoxType;
    static constexpr EnumEntry<E> entries[] = {{E::Start, "Start"}, {E::Middle, "Middle"}, {E::End, "End"}};
};

template <>
struct EnumTraits<game::TransitionType> {
    using E = game::TransitionType;
    // The quoted text is independent of the enumerator: renaming the enumerator in code leaves the
    // key unchanged, while editing the string changes it.
    static constexpr EnumEntry<E> entries[] = {
        {E::LevelEnter, "LevelEnter"}, {E::HorizontalCoridor, "HorizontalCoridor"},
        {E::VerticalWell, "VerticalWell"}, {E::LevelExit, "LevelExit"},
    };
};

template <>
struct EnumTraits<game::EndlessWorld> {
    using E = game::EndlessWorld;
    static constexpr EnumEntry<E> entries[] = {{E::DungeonWorld, "DungeonWorld"}};
};

template <>
struct EnumTraits<game::GeneratorPointType> {
    using E = game::GeneratorPointType;
    // HeartPotion and StoneOfLife yield the same text as their namesakes in ItemID and
    // StatusEffect, so a name alone does not tell which enumeration it came from.
    static constexpr EnumEntry<E> entries[] = {
        {E::Chest, "Chest"}, {E::GroundTrap, "GroundTrap"}, {E::TopTrap, "TopTrap"},
        {E::HeartPotion, "HeartPotion"}, {E::Merchant, "Merchant"}, {E::HeartWell, "HeartWell"},
        {E::SpellStatue, "SpellStatue"}, {E::StoneOfLife, "StoneOfLife"}, {E::GroundEnemy, "GroundEnemy"},
        {E::FlyingEnemy, "FlyingEnemy"},
    };
};

template <>
struct EnumTraits<game::StatusEffect> {
    using E = game::StatusEffect;
    static constexpr EnumEntry<E> entries[] = {
        {E::Empty, "Empty"}, {E::DeathBet, "DeathBet"}, {E::ShadowKnife, "ShadowKnife"},
        {E::Transmutation, "Transmutation"}, {E::GiftOfMidas, "GiftOfMidas"}, {E::TrueSight, "TrueSight"},
        {E::Overlord, "Overlord"}, {E::Protector, "Protector"}, {E::StoneOfLife, "StoneOfLife"},
    };
};

template <>
struct EnumTraits<game::ItemID> {
    using E = game::ItemID;
    static constexpr EnumEntry<E> entries[] = {
        {E::Gold, "Gold"}, {E::HeartPotion, "HeartPotion"}, {E::BrokenSword, "BrokenSword"},
        {E::GoldenNecklace, "GoldenNecklace"}, {E::GoldenCandle, "GoldenCandle"},
        {E::GoldenIngot, "GoldenIngot"}, {E::GoldenCup, "GoldenCup"}, {E::GoldenCrown, "GoldenCrown"},
        {E::GoldenKey, "GoldenKey"},
    };
};

template <>
struct EnumTraits<game::OrbElement> {
    using E = game::OrbElement;
    // Rows follow the declaration order, not the values: entries[2] is Earth, whose value is 4.
    // Search by the value in the row and do not index the table with it.
    static constexpr EnumEntry<E> entries[] = {
        {E::Empty, "Empty"}, {E::Fire, "Fire"}, {E::Earth, "Earth"},
        {E::Water, "Water"}, {E::Storm, "Storm"}, {E::King, "King"},
    };
};

template <>
struct EnumTraits<game::ShopItemID> {
    using E = game::ShopItemID;
    static constexpr EnumEntry<E> entries[] = {
        {E::AdBlock, "AdBlock"}, {E::CoinsBag, "CoinsBag"}, {E::CrystalsBag, "CrystalsBag"},
        {E::CrystalsChest, "CrystalsChest"}, {E::CrystalsBigChest, "CrystalsBigChest"},
    };
};

template <>
struct EnumTraits<game::CharacterConstrollerButton> {
    using E = game::CharacterConstrollerButton;
    static constexpr EnumEntry<E> entries[] = {
        {E::Left, "Left"}, {E::Right, "Right"}, {E::Jump, "Jump"}, {E::Attack, "Attack"},
    };
};

template <>
struct EnumTraits<game::AnimatorStates> {
    using E = game::AnimatorStates;
    // These rows happen to be in value order, so entries[12] is Spell01, but the OrbElement table
    // shows that this does not hold for every enumeration.
    static constexpr EnumEntry<E> entries[] = {
        {E::Idle, "Idle"}, {E::Walk, "Walk"}, {E::Attack, "Attack"}, {E::Damaged, "Damaged"},
        {E::Stunned, "Stunned"}, {E::Death, "Death"}, {E::Speak, "Speak"}, {E::Seat, "Seat"},
        {E::Jump, "Jump"}, {E::Falling, "Falling"}, {E::Fly, "Fly"}, {E::Use, "Use"},
        {E::Spell01, "Spell01"}, {E::Spell02, "Spell02"}, {E::Spell03, "Spell03"}, {E::Spell04, "Spell04"},
        {E::Spell05, "Spell05"}, {E::Spell06, "Spell06"}, {E::Spell07, "Spell07"}, {E::Spell08, "Spell08"},
    };
};

}  // namespace engine
