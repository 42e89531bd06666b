#include "game/progression/AchievementsManager.h"

namespace game {

void AchievementsManager::SolidCondition(AchievementID id, int value) { solid_[id] += value; }
void AchievementsManager::RecordCondition(AchievementID id, int value) { records_[id] += value; }

void AchievementsManager::SaveTempAchievements() {
    for (auto& [id, v] : records_) solid_[id] += v;
    records_.clear();
}

void AchievementsManager::ClearRecords() { records_.clear(); }

int AchievementsManager::SolidProgress(AchievementID id) {
    auto it = solid_.find(id);
    return it == solid_.end() ? 0 : it->second;
}

int AchievementsManager::RecordedProgress(AchievementID id) {
    auto it = records_.find(id);
    return it == records_.end() ? 0 : it->second;
}

void AchievementsManager::ResetForTests() {
    solid_.clear();
    records_.clear();
}

}  // namespace game
