// The profile store: every value the game keeps between sessions, grouped by key prefix over the
// engine's settings store. The full key is the prefix followed by the caller's key.
//   "Ch_"   run state of the knight, and the crystals
//   "SGS_"  settings
//   "M_"    one-time markers
//   "Ach_"  achievement progress (every write is flushed at once)
//   "STS_"  statistics
//   "Shop_" purchases
// Booleans in the settings, marker and purchase groups are stored as the integer 1 or 0; any non-zero
// integer reads as true. Writes become durable at the next Save at the latest.
#pragma once

#include <string>
#include <string_view>

#include "core/Enums.h"

namespace game {

class Profiler {
public:
    Profiler() = delete;

    // Flushes the settings store to disk; false when nothing could be made durable (see SettingsStore::Save).
    static bool Save();
    // Resets the run for a new one. The crystals, level paths, boss keys, markers, settings and
    // achievements survive.
    static void CleanCharacter();
    // Deletes every key of the store (also consent and quotas), then flushes. Developer tools only.
    static void CleanAll();

    static void SetCharacterInt(std::string_view key, int value);
    static int GetCharacterInt(std::string_view key, int defaultValue = 0);
    static void SetCharacterString(std::string_view key, std::string_view value);
    static std::string GetCharacterString(std::string_view key, std::string_view defaultValue = "");

    static std::string GetSettingValue(std::string_view key);
    // Whether the setting is stored, but not as a text (a damaged or hand-edited save).
    static bool HasSettingOfOtherType(std::string_view key);
    static void SetSettingStringValue(std::string_view key, std::string_view value);
    static bool GetSettingValueAsBool(std::string_view key, bool defaultValue);
    static void SetSettingBoolValue(std::string_view key, bool value);

    static void SetSpecialMarker(std::string_view key, bool value);
    static bool GetSpecialMarker(std::string_view key, bool defaultValue = false);

    // achievementLink: the AchievementID member name, "_" and the condition index, e.g. "Wealth1_0".
    static void SetAchievementValue(std::string_view achievementLink, int achievementValue);
    static int GetAchievementValue(std::string_view achievementLink);

    static void SetStatisticsValue(std::string_view stat, int value);
    static int GetStatisticsValue(std::string_view stat, int defaultValue = 0);

    static void SetItemPurchased(ShopItemID shopItemID);
    static bool IsItemPurchased(ShopItemID shopItemID);
};

}  // namespace game
