// The stone of life: a one-time second life. Using it gives the knight the stone's effect; when that effect
// saves him from death, the stone that gave it goes dark for the rest of the level.
#pragma once

#include <array>

#include "game/world/Usable.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class StoneOfLife : public Usable {
    BRAZIER_COMPONENT(StoneOfLife)
public:
    static constexpr int STONES_ARRAY_SIZE = 4;
    static inline engine::Ref<StoneOfLife> currentStone;
    static inline engine::Registry<StoneOfLife, STONES_ARRAY_SIZE> stones;

    engine::Ref<engine::GameObject> chargedStoneEffect;
    engine::Ref<engine::SpriteRenderer> phantomLayer, shutdownLayer;
    engine::Ref<engine::GameObject> lightLayer;
    bool isCurrentStone = false;

    void Describe(engine::Describer& d) override;
    static constexpr float kUseTime = 2;  // seconds of standing still before the stone binds the knight
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, kUseTime); }

    // Spends the stone that gave the knight's effect; nothing when there is none.
    static void ShutdownStone();

protected:
    void RegisterBases() override;
};

}  // namespace game
