// The small stepping platform the knight summons or an earth knife leaves. Until the mechanism lands it only
// counts down its life and then goes.
#pragma once

#include "engine/Describe.h"
#include "engine/Time.h"

namespace game {

class SmallPlatform : public engine::Component {
    BRAZIER_COMPONENT(SmallPlatform)
public:
    float platformTimer = 5;
    void Describe(engine::Describer& d) override { d.Field("platformTimer", platformTimer); }
    // Ends the platform (the knight's double jump replaces it).
    void OnToggle(bool toggle) {
        if (toggle) engine::Destroy(gameObject());
    }
    void Update() override {
        platformTimer -= engine::Time::deltaTime;
        if (platformTimer <= 0) engine::Destroy(gameObject());
    }
};

}  // namespace game
