// Drops of blood left behind a wounded body: five copies of a blob, one every 0.05 s, each with a random
// sprite, only inside the room. Nothing when the player switched blood off.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace game {

class BloodTrail : public engine::Component {
    BRAZIER_COMPONENT(BloodTrail)
public:
    static constexpr int kDrops = 5;
    static constexpr float kInterval = 0.05f;
    engine::TemplateRef bloodTrail;
    std::vector<engine::SpriteRef> sprites;

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    void Drop();
    int dropped_ = 0;
    float timer_ = 0;
};

}  // namespace game
