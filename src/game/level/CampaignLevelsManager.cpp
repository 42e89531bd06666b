/*
 * Finds the fixed room of a campaign level by its number, through the manager that made itself
 * current on waking.
 */
#include "game/level/CampaignLevelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(CampaignLevelsManager)

void CampaignLevelsManager::CampaignLevel::Describe(engine::Describer& d) {
    d.Field("isDisabled", isDisabled);
    d.Field("levelID", levelID);
    d.Field("endlessWorld", endlessWorld);
    d.Field("generatorDifficulty", generatorDifficulty);
    d.Field("levelBox", levelBox);
    d.Field("LXStoryTitle", LXStoryTitle);
    d.Field("skipLocked", skipLocked);
}

// The result points into the manager's own list, so it must not be kept beyond the manager or a
// change of the list.
const CampaignLevelsManager::CampaignLevel* CampaignLevelsManager::GetCampaignLevel(int levelID) {
    CampaignLevelsManager* m = campaignLevels.get();
    if (!m) return nullptr;
    for (auto& l : m->levels)
        if (l.levelID == levelID && !l.isDisabled) return &l;
    return nullptr;
}

}  // namespace game
