// Achievement progress. Solid progress is written to the profile at once ("Ach_<Name>_<condition>", flushed
// on every write); recorded progress waits in memory for a commit (a won level, a lit checkpoint) and is
// dropped by a level load or a lost run. One manager per scene, made from the template
// "progression/Achievements", whose records are the forty achievements in display order with their targets.
//
// Every operation is static and forwards to the scene's manager; without one, commands do nothing and
// queries answer 0, "0/0", false or nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Int2.h"
#include "engine/Describe.h"
#include "engine/Sprite.h"
#include "game/progression/AchievementID.h"

namespace game {

class AchievementsManager : public engine::Component {
    BRAZIER_COMPONENT(AchievementsManager)
public:
    struct AchievementData {
        AchievementID achievementID = AchievementID::JourneyBeginning;
        std::string googlePlayID, gameCenterID;  // platform identifiers: data only
        engine::SpriteRef icon;
        bool isSecretAchievement = false;
        std::vector<int> conditions;  // one target per condition

        bool IsConditionExists(int conditionID) const {
            return conditionID >= 0 && conditionID < static_cast<int>(conditions.size());
        }
        std::string GetTitleLX() const;
        // The description with the targets filled in as {0}, {1}, ...
        std::string GetDescriptionLX() const;
        void Describe(engine::Describer& d);
    };
    using AchievementAction = std::function<void()>;
    struct AchievementActionData {
        AchievementActionData(AchievementID id, AchievementAction a) : achievementID(id), action(std::move(a)) {}
        AchievementID achievementID;
        AchievementAction action;
    };

    static inline engine::Ref<AchievementsManager> achievementsManager;

    engine::SpriteRef lockedAchievementIcon;
    std::vector<AchievementData> achievements;
    std::vector<AchievementActionData> actions;
    // Recorded values per condition, in the order the achievements were first recorded; none until the first record.
    std::optional<std::vector<std::pair<AchievementID, std::vector<int>>>> tempAchievements;

    static engine::SpriteRef defaultAchievementIcon();

    static int AchievementsCount();
    static int GetAchievementsCount() { return AchievementsCount(); }
    // Records from `start` up to (not including) min(end, count); empty when start is not below the count.
    static std::vector<const AchievementData*> GetAchievementsInRange(int start, int end);
    // x: how many achievements there are (always 40); y: how many are unlocked.
    static Int2 GetUnlockedAchievementsCount();
    static bool IsUnlocked(AchievementID id);

    static void RecordCondition(AchievementID id, int value) { RecordCondition(id, 0, value); }
    static void RecordCondition(AchievementID id, int conditionID, int value);
    static void ClearRecords();
    // Commits every recorded value (zeros too) as solid progress, then drops the records.
    static void SaveTempAchievements();
    static void SolidCondition(AchievementID id, int value) { SolidCondition(id, 0, value); }
    static void SolidCondition(AchievementID id, int conditionID, int value);

    static int GetConditionValue(AchievementID id, int conditionID);
    // The in-memory value of a condition that waits for a commit (0 without a record).
    static int GetRecordedValue(AchievementID id, int conditionID);
    // The stored and the recorded value of an achievement's first (most often only) condition.
    static int SolidProgress(AchievementID id) { return GetConditionValue(id, 0); }
    static int RecordedProgress(AchievementID id) { return GetRecordedValue(id, 0); }
    // "a/b": conditions met of all for several, else the stored value of the one and its target.
    static std::string GetAchievementProgress(AchievementID id);
    // 0..100; a record whose target is 0 is complete.
    static float GetAchievementPercent(AchievementID id);
    static const AchievementData* FindAchievementData(AchievementID id);

    // The link of a condition in the profile: "Wealth1_0".
    static std::string ConditionLink(AchievementID id, int conditionID);

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;

private:
    const AchievementData* Find(AchievementID id) const;
    bool CheckConditions(const AchievementData& data) const;
    void Progress(const AchievementData& data, int& met, int& total) const;
    void Solid(AchievementID id, int conditionID, int value);
};

}  // namespace game
