#include "game/progression/AchievementsManager.h"

#include <cmath>

#include "data/Lexicon.h"
#include "engine/Log.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Profiler.h"
#include "game/progression/UIAchievementsUnlockManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(AchievementsManager)

namespace {
constexpr int kAchievementIDCount = static_cast<int>(std::size(engine::EnumTraits<AchievementID>::entries));

AchievementsManager* Instance() { return AchievementsManager::achievementsManager.get(); }
}  // namespace

void AchievementsManager::AchievementData::Describe(engine::Describer& d) {
    d.Field("achievementID", achievementID);
    d.Field("googlePlayID", googlePlayID);
    d.Field("gameCenterID", gameCenterID);
    d.Field("icon", icon);
    d.Field("isSecretAchievement", isSecretAchievement);
    d.Field("conditions", conditions);
}

std::string AchievementsManager::AchievementData::GetTitleLX() const {
    return Lexicon::GetDef("Achievement." + engine::EnumName(achievementID) + ".Title");
}

std::string AchievementsManager::AchievementData::GetDescriptionLX() const {
    return Lexicon::GetDef("Achievement." + engine::EnumName(achievementID) + ".Desc",
                           std::span<const int>(conditions.data(), conditions.size()));
}

void AchievementsManager::Describe(engine::Describer& d) {
    d.Field("lockedAchievementIcon", lockedAchievementIcon);
    d.Field("achievements", achievements);
}

void AchievementsManager::Awake() {
    achievementsManager = this;
    // No action is registered by anyone; the list exists for the unlock step.
    actions.clear();
    for (const AchievementData& a : achievements)
        if (a.conditions.empty())
            engine::Log::Warning("[Achievements] " + engine::EnumName(a.achievementID) + " has no condition and never unlocks");
}

void AchievementsManager::OnDestroy() {
    if (achievementsManager.get() == this) achievementsManager = nullptr;
}

engine::SpriteRef AchievementsManager::defaultAchievementIcon() {
    AchievementsManager* m = Instance();
    return m ? m->lockedAchievementIcon : engine::SpriteRef();
}

std::string AchievementsManager::ConditionLink(AchievementID id, int conditionID) {
    return engine::EnumName(id) + "_" + std::to_string(conditionID);
}

const AchievementsManager::AchievementData* AchievementsManager::Find(AchievementID id) const {
    for (const AchievementData& a : achievements)
        if (a.achievementID == id) return &a;
    return nullptr;
}

const AchievementsManager::AchievementData* AchievementsManager::FindAchievementData(AchievementID id) {
    AchievementsManager* m = Instance();
    return m ? m->Find(id) : nullptr;
}

int AchievementsManager::AchievementsCount() {
    AchievementsManager* m = Instance();
    return m ? static_cast<int>(m->achievements.size()) : 0;
}

std::vector<const AchievementsManager::AchievementData*> AchievementsManager::GetAchievementsInRange(int start, int end) {
    std::vector<const AchievementData*> out;
    AchievementsManager* m = Instance();
    if (!m || start < 0) return out;
    const int count = static_cast<int>(m->achievements.size());
    for (int i = start; i < std::min(end, count); ++i) out.push_back(&m->achievements[static_cast<std::size_t>(i)]);
    return out;
}

// A stored value outside 0..target was not written by this game (solid progress clamps every write): it reads
// as no progress, so a damaged save never unlocks anything by itself.
static int StoredValue(AchievementID id, int conditionID, int target) {
    const int v = Profiler::GetAchievementValue(AchievementsManager::ConditionLink(id, conditionID));
    if (v < 0 || v > std::max(target, 0)) {
        engine::Log::Warning("[Achievements] stored progress " + std::to_string(v) + " of " +
                             AchievementsManager::ConditionLink(id, conditionID) + " is out of range; read as 0");
        return 0;
    }
    return v;
}

bool AchievementsManager::CheckConditions(const AchievementData& data) const {
    if (data.conditions.empty()) return false;
    for (std::size_t i = 0; i < data.conditions.size(); ++i) {
        const int target = data.conditions[i];
        if (StoredValue(data.achievementID, static_cast<int>(i), target) < target) return false;
    }
    return true;
}

bool AchievementsManager::IsUnlocked(AchievementID id) {
    AchievementsManager* m = Instance();
    const AchievementData* data = m ? m->Find(id) : nullptr;
    return data && m->CheckConditions(*data);
}

Int2 AchievementsManager::GetUnlockedAchievementsCount() {
    int unlocked = 0;
    for (const auto& entry : engine::EnumTraits<AchievementID>::entries)
        if (IsUnlocked(entry.value)) ++unlocked;
    return {kAchievementIDCount, unlocked};
}

void AchievementsManager::RecordCondition(AchievementID id, int conditionID, int value) {
    AchievementsManager* m = Instance();
    if (!m) return;
    const AchievementData* data = m->Find(id);
    if (!data) {
        GameEvents::Log("Achievement ID not existed: " + engine::EnumName(id));
        return;
    }
    if (!data->IsConditionExists(conditionID)) return;
    if (!m->tempAchievements) m->tempAchievements.emplace();
    auto& records = *m->tempAchievements;
    auto it = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.first == id; });
    if (it == records.end()) it = records.insert(records.end(), {id, std::vector<int>(data->conditions.size(), 0)});
    int& slot = it->second[static_cast<std::size_t>(conditionID)];
    // Counting past the largest int would wrap to a negative total.
    slot = static_cast<int>(std::clamp<long long>(static_cast<long long>(slot) + value, INT32_MIN, INT32_MAX));
}

void AchievementsManager::ClearRecords() {
    // After a commit the records are already gone; a clear then has nothing to empty.
    if (AchievementsManager* m = Instance(); m && m->tempAchievements) m->tempAchievements->clear();
}

void AchievementsManager::SaveTempAchievements() {
    AchievementsManager* m = Instance();
    if (!m || !m->tempAchievements) return;
    // Solid progress may unlock and show a notice, but never records: the list stays as it is while walked.
    const auto records = std::move(*m->tempAchievements);
    m->tempAchievements.reset();
    for (const auto& [id, values] : records)
        for (std::size_t i = 0; i < values.size(); ++i) m->Solid(id, static_cast<int>(i), values[i]);
}

void AchievementsManager::SolidCondition(AchievementID id, int conditionID, int value) {
    if (AchievementsManager* m = Instance()) m->Solid(id, conditionID, value);
}

void AchievementsManager::Solid(AchievementID id, int conditionID, int value) {
    const AchievementData* data = Find(id);
    if (!data) {
        GameEvents::Log("Achievement ID not existed: " + engine::EnumName(id));
        return;
    }
    if (!data->IsConditionExists(conditionID) || CheckConditions(*data)) return;
    const int target = data->conditions[static_cast<std::size_t>(conditionID)];
    const long long sum = static_cast<long long>(StoredValue(id, conditionID, target)) + value;
    const int stored = static_cast<int>(std::clamp<long long>(sum, 0, std::max(target, 0)));
    Profiler::SetAchievementValue(ConditionLink(id, conditionID), stored);
    if (!CheckConditions(*data)) return;
    UIAchievementsUnlockManager::ShowAchievement(id);
    for (const AchievementActionData& a : actions)
        if (a.achievementID == id) {
            if (a.action) a.action();
            break;
        }
}

int AchievementsManager::GetConditionValue(AchievementID id, int conditionID) {
    const AchievementData* data = FindAchievementData(id);
    if (!data || !data->IsConditionExists(conditionID)) return 0;
    return StoredValue(id, conditionID, data->conditions[static_cast<std::size_t>(conditionID)]);
}

int AchievementsManager::GetRecordedValue(AchievementID id, int conditionID) {
    AchievementsManager* m = Instance();
    if (!m || !m->tempAchievements || conditionID < 0) return 0;
    for (const auto& [rid, values] : *m->tempAchievements)
        if (rid == id) return conditionID < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(conditionID)] : 0;
    return 0;
}

void AchievementsManager::Progress(const AchievementData& data, int& met, int& total) const {
    met = total = 0;
    const int n = static_cast<int>(data.conditions.size());
    if (n > 1) {
        total = n;
        for (int i = 0; i < n; ++i) {
            const int target = data.conditions[static_cast<std::size_t>(i)];
            if (StoredValue(data.achievementID, i, target) >= target) ++met;
        }
    } else if (n == 1) {
        total = data.conditions[0];
        met = StoredValue(data.achievementID, 0, total);
    }
}

std::string AchievementsManager::GetAchievementProgress(AchievementID id) {
    AchievementsManager* m = Instance();
    const AchievementData* data = m ? m->Find(id) : nullptr;
    if (!data) return "0/0";
    int a = 0, b = 0;
    m->Progress(*data, a, b);
    return std::to_string(a) + "/" + std::to_string(b);
}

float AchievementsManager::GetAchievementPercent(AchievementID id) {
    AchievementsManager* m = Instance();
    const AchievementData* data = m ? m->Find(id) : nullptr;
    if (!data) return 0;
    int a = 0, b = 0;
    m->Progress(*data, a, b);
    if (b <= 0) return 100;  // nothing to reach: done, and no 0/0 on the bar
    return static_cast<float>(a) / (static_cast<float>(b) / 100.0f);
}

}  // namespace game
