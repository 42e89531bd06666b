// The short-lived show of an item (a merchant's or chest's item rising and fading): it goes after destroyDelay.
#pragma once

#include "engine/Describe.h"
#include "engine/Time.h"

namespace game {

class ItemPresents : public engine::Component {
    BRAZIER_COMPONENT(ItemPresents)
public:
    engine::Ref<engine::GameObject> targetRenderer;
    float destroyDelay = 2.5f;

    void Update() override {
        destroyDelay -= engine::Time::deltaTime;
        if (destroyDelay <= 0) engine::Destroy(gameObject());
    }
    void Describe(engine::Describer& d) override {
        d.Field("targetRenderer", targetRenderer);
        d.Field("destroyDelay", destroyDelay);
    }
};

}  // namespace game
