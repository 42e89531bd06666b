// The respawn braziers, as far as the knight needs them: the brazier lit most recently and the room it stands
// in. The usable brazier (lighting, glow, fire holder) builds on this.
#pragma once

#include "engine/Describe.h"
#include "engine/Registry.h"

namespace game {

class BrazierCheckpoint : public engine::Component {
    BRAZIER_COMPONENT(BrazierCheckpoint)
public:
    static inline engine::Registry<BrazierCheckpoint, 10> checkpoints;
    static inline engine::Ref<BrazierCheckpoint> LastCheckPoint;

    // The slot of the room the brazier stands in (0 start, 1 middle, 2 end).
    int levelBoxID = 0;
    bool isShutdown = false;  // for a brazier: lit

    void Awake() override { checkpoints.Register(this); }
    void Describe(engine::Describer& d) override {
        d.Field("levelBoxID", levelBoxID);
        d.Field("isShutdown", isShutdown);
    }
    // Lighting makes it the respawn point.
    void OnToggle(bool toggle) {
        isShutdown = toggle;
        if (toggle) LastCheckPoint = this;
    }
    static BrazierCheckpoint* GetLastActiveCheckpoint() { return LastCheckPoint.get(); }
};

}  // namespace game
