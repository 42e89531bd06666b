// Achievement progress: solid progress is stored at once, recorded progress waits for a commit.
// Until the achievement screens land this keeps the counts in memory; the call sites are final.
#pragma once

#include <map>

#include "game/progression/AchievementID.h"

namespace game {

class AchievementsManager {
public:
    static void SolidCondition(AchievementID id, int value);
    static void RecordCondition(AchievementID id, int value);
    // Commits the recorded progress of the level.
    static void SaveTempAchievements();
    // Drops the recorded progress of the level.
    static void ClearRecords();

    // What has been counted so far (for the screens and tests).
    static int SolidProgress(AchievementID id);
    static int RecordedProgress(AchievementID id);
    static void ResetForTests();

private:
    static inline std::map<AchievementID, int> solid_;
    static inline std::map<AchievementID, int> records_;
};

}  // namespace game
