// The rules singleton's members the level and the world objects use. The game flow builds on this.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace game {

class LevelBox;

class GameRules : public engine::Component {
    BRAZIER_COMPONENT(GameRules)
public:
    static inline engine::Ref<GameRules> gameRules;
    static inline int currentLevelID = 0;

    // Ice overlays shown by frozen objects.
    std::vector<engine::TemplateRef> freezingEffects;
    engine::Ref<LevelBox> currentLevelBox;

    void Awake() override { gameRules = this; }
    void Describe(engine::Describer& d) override { d.Field("freezingEffects", freezingEffects); }

    static void SetCurrentLevelData(int levelID) { currentLevelID = levelID; }
    // Counts the calls; the level end builds on it.
    static void Victory() { ++victoryCount; }
    static inline int victoryCount = 0;
};

}  // namespace game
