// The forty achievements. Member names are part of the stored keys ("Ach_" + name + "_" + condition).
#pragma once

#include "engine/Enum.h"

namespace game {

enum class AchievementID {
    JourneyBeginning = 0, AlmostAKing, Wealth1, Wealth2, Wealth3, Wealth4, Collector1, Collector2, Collector3,
    Collector4, Hunter1, Hunter2, Hunter3, Hunter4, KnowledgeIsPower, YourElement, Easily, Blink, GhostBuster, Twins,
    LordOfTheFire, LordOfTheWater, LordOfTheStorm, LordOfTheStone, LordOfTheElements, HeartOfGold, Saved,
    MysteryHunter, ItsATrap, SleepLittleChild, TimeToSwim, MintCandy, TreasureHunter, BurningItWithFire,
    LetThereBeLight, Traveler1, Traveler2, Traveler3, Traveler4, Traveler5
};

}  // namespace game

template <>
struct engine::EnumTraits<game::AchievementID> {
    using A = game::AchievementID;
    static constexpr engine::EnumEntry<A> entries[] = {
        {A::JourneyBeginning, "JourneyBeginning"}, {A::AlmostAKing, "AlmostAKing"},
        {A::Wealth1, "Wealth1"}, {A::Wealth2, "Wealth2"}, {A::Wealth3, "Wealth3"}, {A::Wealth4, "Wealth4"},
        {A::Collector1, "Collector1"}, {A::Collector2, "Collector2"}, {A::Collector3, "Collector3"},
        {A::Collector4, "Collector4"}, {A::Hunter1, "Hunter1"}, {A::Hunter2, "Hunter2"}, {A::Hunter3, "Hunter3"},
        {A::Hunter4, "Hunter4"}, {A::KnowledgeIsPower, "KnowledgeIsPower"}, {A::YourElement, "YourElement"},
        {A::Easily, "Easily"}, {A::Blink, "Blink"}, {A::GhostBuster, "GhostBuster"}, {A::Twins, "Twins"},
        {A::LordOfTheFire, "LordOfTheFire"}, {A::LordOfTheWater, "LordOfTheWater"},
        {A::LordOfTheStorm, "LordOfTheStorm"}, {A::LordOfTheStone, "LordOfTheStone"},
        {A::LordOfTheElements, "LordOfTheElements"}, {A::HeartOfGold, "HeartOfGold"}, {A::Saved, "Saved"},
        {A::MysteryHunter, "MysteryHunter"}, {A::ItsATrap, "ItsATrap"}, {A::SleepLittleChild, "SleepLittleChild"},
        {A::TimeToSwim, "TimeToSwim"}, {A::MintCandy, "MintCandy"}, {A::TreasureHunter, "TreasureHunter"},
        {A::BurningItWithFire, "BurningItWithFire"}, {A::LetThereBeLight, "LetThereBeLight"},
        {A::Traveler1, "Traveler1"}, {A::Traveler2, "Traveler2"}, {A::Traveler3, "Traveler3"},
        {A::Traveler4, "Traveler4"}, {A::Traveler5, "Traveler5"},
    };
};
