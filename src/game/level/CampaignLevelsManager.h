// The fixed rooms of the campaign (tutorial) levels.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class CampaignLevelsManager : public engine::Component {
    BRAZIER_COMPONENT(CampaignLevelsManager)
public:
    struct CampaignLevel {
        bool isDisabled = false;
        int levelID = 0;
        EndlessWorld endlessWorld = EndlessWorld::DungeonWorld;
        GeneratorDifficulty generatorDifficulty = GeneratorDifficulty::Easy;
        engine::TemplateRef levelBox;
        std::string LXStoryTitle;
        bool skipLocked = false;
        void Describe(engine::Describer& d);
    };

    static inline engine::Ref<CampaignLevelsManager> campaignLevels;
    std::vector<CampaignLevel> levels;

    void Awake() override { campaignLevels = this; }
    void Describe(engine::Describer& d) override { d.Field("levels", levels); }

    // The first enabled entry for the level number; none without one or without a manager.
    static const CampaignLevel* GetCampaignLevel(int levelID);
};

}  // namespace game
