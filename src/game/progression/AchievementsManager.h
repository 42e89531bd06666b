// Achievement progress, as far as the level uses it: counts kept in memory.
#pragma once

#include <map>

namespace game {

enum class AchievementID { Saved = 26, MysteryHunter = 27 };

class AchievementsManager {
public:
    static void SolidCondition(AchievementID id, int value) { solid[id] += value; }
    static void SaveTempAchievements() { ++commits; }
    static void ClearRecords() {}
    static inline std::map<AchievementID, int> solid;
    static inline int commits = 0;
};

}  // namespace game
