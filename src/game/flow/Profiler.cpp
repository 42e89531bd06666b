/*
 * Keeps the game's saved values in one shared settings store, with a key prefix for each group so
 * that equal names in different groups don't collide. Getters fall back to a default when an entry
 * is missing. Among the setters only SetAchievementValue flushes the store itself; after the
 * others the caller has to call Save once the values must survive a crash.
 */
#include "game/flow/Profiler.h"

#include "core/Extensions.h"
#include "engine/SettingsStore.h"

namespace game {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Get(); }

// Reserving the joint length first limits the building of a key to one allocation at most.
std::string Key(std::string_view prefix, std::string_view key) {
    std::string full;
    full.reserve(prefix.size() + key.size());
    full += prefix;
    full += key;
    return full;
}

// The prefixes are part of the stored names: "Gold" of the character is kept as "Ch_Gold".
// Changing one makes the values already saved under it unreachable.
constexpr std::string_view kCharacter = "Ch_";
constexpr std::string_view kSettings = "SGS_";
constexpr std::string_view kMarker = "M_";
constexpr std::string_view kAchievement = "Ach_";
constexpr std::string_view kStatistics = "STS_";
constexpr std::string_view kShop = "Shop_";

}  // namespace

bool Profiler::Save() { return Store().Save(); }

// Resets the run's entries only; settings, markers, achievements, statistics and purchases have
// other prefixes and stay.
void Profiler::CleanCharacter() {
    // Where the run stands is flushed first, so that a crash in the middle still starts a new run at level 0.
    SetCharacterInt("IsPlaying", 0);
    SetCharacterInt("LevelID", 0);
    SetCharacterInt("WorldID", 0);
    Save();

    // A new run begins with three hearts and everything else at zero or empty. An entry added for
    // the run has to be reset here too, or it carries over into the next one.
    SetCharacterInt("Hearts", 3);
    SetCharacterInt("Gold", 0);
    SetCharacterInt("KnivesLevel", 0);
    SetCharacterInt("ImmortalsLevel", 0);
    SetCharacterInt("JumpsLevel", 0);

    SetCharacterString("Orbs", "");
    SetCharacterString("StatusEffects", "");
    SetCharacterString("Inventory", "");

    SetCharacterInt("GameKills", 0);
    SetCharacterInt("GameGold", 0);
    SetCharacterInt("GameItems", 0);
    SetCharacterInt("GameTime", 0);
    Save();
}

void Profiler::CleanAll() {
    // Goes further than CleanCharacter: settings, achievements and purchases are deleted as well.
    Store().DeleteAll();
    Save();
}

void Profiler::SetCharacterInt(std::string_view key, int value) { Store().SetInt(Key(kCharacter, key), value); }

int Profiler::GetCharacterInt(std::string_view key, int defaultValue) {
    return Store().GetInt(Key(kCharacter, key), defaultValue);
}

void Profiler::SetCharacterString(std::string_view key, std::string_view value) {
    Store().SetString(Key(kCharacter, key), value);
}

std::string Profiler::GetCharacterString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(Key(kCharacter, key), defaultValue);
}

std::string Profiler::GetSettingValue(std::string_view key) { return Store().GetString(Key(kSettings, key), ""); }

bool Profiler::HasSettingOfOtherType(std::string_view key) {
    const std::string k = Key(kSettings, key);
    // True for an entry that exists but holds no string, such as one written by
    // SetSettingBoolValue, which stores an integer. A missing entry gives false.
    return Store().HasKey(k) && !Store().HasString(k);
}

void Profiler::SetSettingStringValue(std::string_view key, std::string_view value) {
    Store().SetString(Key(kSettings, key), value);
}

bool Profiler::GetSettingValueAsBool(std::string_view key, bool defaultValue) {
    // Booleans are stored as integers, so the default is turned into a number for the lookup and
    // back again; a stored value other than 0 reads as true.
    return IntExtension::NotZero(Store().GetInt(Key(kSettings, key), BoolExtension::ToNum(defaultValue)));
}

void Profiler::SetSettingBoolValue(std::string_view key, bool value) {
    Store().SetInt(Key(kSettings, key), BoolExtension::ToNum(value));
}

void Profiler::SetSpecialMarker(std::string_view key, bool value) {
    Store().SetInt(Key(kMarker, key), BoolExtension::ToNum(value));
}

bool Profiler::GetSpecialMarker(std::string_view key, bool defaultValue) {
    return IntExtension::NotZero(Store().GetInt(Key(kMarker, key), BoolExtension::ToNum(defaultValue)));
}

void Profiler::SetAchievementValue(std::string_view achievementLink, int achievementValue) {
    Store().SetInt(Key(kAchievement, achievementLink), achievementValue);
    // Achievement progress must never be lost to a crash or a killed process.
    Save();
}

int Profiler::GetAchievementValue(std::string_view achievementLink) {
    // An achievement never written reads as 0, the same as one saved with 0.
    return Store().GetInt(Key(kAchievement, achievementLink), 0);
}

void Profiler::SetStatisticsValue(std::string_view stat, int value) { Store().SetInt(Key(kStatistics, stat), value); }

int Profiler::GetStatisticsValue(std::string_view stat, int defaultValue) {
    return Store().GetInt(Key(kStatistics, stat), defaultValue);
}

void Profiler::SetItemPurchased(ShopItemID shopItemID) {
    // The key holds the item's enum name, not its number: reordering the enumerators keeps the
    // purchases, while renaming one loses its entry.
    Store().SetInt(Key(kShop, engine::EnumName(shopItemID)), BoolExtension::ToNum(true));
}

bool Profiler::IsItemPurchased(ShopItemID shopItemID) {
    return IntExtension::NotZero(Store().GetInt(Key(kShop, engine::EnumName(shopItemID)), 0));
}

}  // namespace game
