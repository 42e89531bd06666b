/*
 * Saves up frame time and turns each full interval into one Drop, until the quota is used up and
 * the component destroys itself.
 */
#include "fx/BloodTrail.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/LogicArea.h"
#include "game/flow/GameRules.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(BloodTrail)

void BloodTrail::Describe(engine::Describer& d) {
    d.Field("bloodTrail", bloodTrail);
    d.Field("sprites", sprites);
}

void BloodTrail::Awake() {
    if (!GameRules::isBloodEnabled) engine::Destroy(this);
}

void BloodTrail::Update() {
    if (IsDestroyRequested()) return;
    timer_ += engine::Time::deltaTime;
    // A long frame catches up: 0.12 s saved gives two drops and leaves 0.02 s.
    while (timer_ >= kInterval && dropped_ < kDrops) {
        timer_ -= kInterval;
        Drop();
    }
    if (dropped_ >= kDrops) engine::Destroy(this);
}

void BloodTrail::Drop() {
    // Counted before the checks, so a try outside the room still uses up the quota and the trail
    // ends on time.
    ++dropped_;
    engine::Vector3 at = transform()->position();
    if (bloodTrail.empty() || !IsInsideCurrentRoom(at)) return;
    engine::GameObject* drop = engine::Spawn(bloodTrail, at);
    if (!drop || sprites.empty()) return;
    if (auto* r = drop->GetComponentInChildren<engine::SpriteRenderer>())
        r->SetSprite(sprites[engine::Random::Range(0, static_cast<int>(sprites.size()))].name());
}

}  // namespace game
