// Chests: the wooden chest that pays its gold as coins after two seconds of use (a locked one wants the golden
// key), and the mimic that looks like one and bites whoever stands at it.
#pragma once

#include "audio/SoundObject.h"
#include "engine/Sprite.h"
#include "game/world/Usable.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SmartAnimator;

class WoodenChest : public Usable {
    BRAZIER_COMPONENT(WoodenChest)
public:
    engine::Ref<engine::SpriteRenderer> chestRenderer;
    engine::SpriteRef chestOpen;
    int goldCount = 0;
    bool isLocked = false;
    bool isRandomized = false;
    int minRandomGold = 10;
    int maxRandomGold = 100;
    engine::TemplateRef goldPreff;
    engine::TemplateRef sellingDebris;
    engine::Ref<SoundObject> openChestSound, lockedChestSound;

    void Describe(engine::Describer& d) override;
    static constexpr float kUseTime = 2;  // seconds of standing still before a chest opens
    void OnAwakeUsable() override;
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, kUseTime); }

    // The gold a chest pays on a level of that difficulty.
    static int GoldFor(int goldCount, bool isLocked, GeneratorDifficulty difficulty);
};

class ChestMimic : public Usable {
    BRAZIER_COMPONENT(ChestMimic)
public:
    engine::Ref<SmartAnimator> smartAnimator;

    void Describe(engine::Describer& d) override;
    void OnCharacterUse(float time) override;
    // The ring fills as at a chest, so the mimic gives nothing away before it bites.
    float UseProgress(float time) override { return StandShare(time, WoodenChest::kUseTime); }
    bool isAttacking() const { return attack_.IsRunning(); }

private:
    engine::Routine Attack();
    engine::RoutineHandle attack_;
};

}  // namespace game
