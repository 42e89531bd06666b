// The respawn points of a level. Lighting one other than the first commits the run's achievement progress.
#pragma once

#include "audio/SoundObject.h"
#include "game/world/Usable.h"

namespace game {

class BrazierCheckpoint : public Usable {
    BRAZIER_COMPONENT(BrazierCheckpoint)
public:
    static constexpr int CHECKPOINT_ARRAY_SIZE = 10;
    static inline engine::Registry<BrazierCheckpoint, CHECKPOINT_ARRAY_SIZE> checkpoints;
    static inline engine::Ref<BrazierCheckpoint> LastCheckPoint;

    int levelBoxID = 0;
    engine::Ref<engine::GameObject> lightGlow, orbElementHolder, orbElementFireEffector;
    engine::Ref<SoundObject> awakeFireSound, loopFireSound;

    void Describe(engine::Describer& d) override;
    void Update() override;
    static constexpr float kUseTime = 2;  // seconds of standing still before an unlit brazier asks
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, kUseTime); }
    // true lights the brazier (isShutdown true means burning), false puts it out.
    void OnToggle(bool toggle) override;

    // The brazier with the smallest x, side rooms left out while a main-room brazier exists.
    static BrazierCheckpoint* GetFirstCheckpoint();
    static BrazierCheckpoint* GetLastActiveCheckpoint() { return LastCheckPoint.get(); }
    // The nearest unlit brazier not left of the knight, else the last lit one.
    static BrazierCheckpoint* GetNextCheckpoint();

protected:
    void RegisterBases() override;

private:
    void ShowLit(bool lit);
    float ignoreTime = 0;
};

}  // namespace game
