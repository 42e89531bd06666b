// The storm a storm knife leaves above the knight: for 5 s it strikes every enemy inside that it can see
// (walls tagged "Ground" shield them), then fades. Only one lives at a time; a new throw ends the old one.
// StormStrike is the lightning bolt line it can draw.
#pragma once

#include <cstdint>

#include "audio/SoundObject.h"
#include "engine/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class StormArea : public engine::Component {
    BRAZIER_COMPONENT(StormArea)
public:
    static inline engine::Ref<StormArea> stormArea;

    engine::Ref<engine::ParticleSystem> particles;
    uint32_t strikeMask = 0;
    engine::Ref<SoundObject> loopSound;

    void Describe(engine::Describer& d) override;
    void Awake() override { stormArea = this; }
    void Update() override;
    void OnTriggerStay2D(engine::Collider2D* collider) override;
    // Ends the area: the particles stop and linger 3 s on their own, the area goes 0.5 s later. Once.
    void FadeOutArea();

    float timeLeft() const { return time; }
    bool ending() const { return isReadyToDestroy; }

private:
    float time = 5;
    bool isReadyToDestroy = false;
};

class StormStrike : public engine::Component {
    BRAZIER_COMPONENT(StormStrike)
public:
    engine::Ref<engine::LineRenderer> lineRenderer;

    void Describe(engine::Describer& d) override;
    // A bolt from here to the point: the head runs there in 1 s, the tail follows in the next 1 s.
    void PushStrike(engine::Vector3 strikePoint);

private:
    engine::Routine Strike(engine::Vector3 strikePoint);
};

}  // namespace game
