#include "game/world/FireTotem.h"

#include "engine/Template.h"
#include "engine/Time.h"
#include "game/character/Character.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(FireTotem)

void FireTotem::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("fireTime", fireTime);
    d.Field("distance", distance);
    d.Field("firePreff", firePreff);
    d.Field("smartAnimator", smartAnimator);
    d.Field("flames", flames);
}

void FireTotem::OnAwake() {
    fireDelay = fireTime;
    Burning(!isShutdown && !isFrozen());
}

void FireTotem::OnToggle(bool toggle) {
    isShutdown = toggle;
    fireDelay = fireTime;
}

// Clip 0 burns, clip 1 is the cold totem (set every cold frame, so it is a single frame).
void FireTotem::Burning(bool on) {
    SmartAnimator* a = smartAnimator.get();
    if (on) {
        if (a && a->ID != 0) a->SetAnimation(0);
    } else {
        trap::Animate(a, 1);
    }
    trap::Show(flames.get(), on);
}

void FireTotem::Update() {
    Character* knight = Character::active.get();
    const bool near =
        knight && engine::Vector2::Distance(engine::Vector2(knight->transform()->position()),
                                            engine::Vector2(transform()->position())) <= distance;
    if (isShutdown || isFrozen() || !near) {
        Burning(false);
        return;
    }
    Burning(true);
    fireDelay -= engine::Time::deltaTime;
    // A delay that ran out in the air waits for the first grounded frame.
    if (fireDelay <= 0 && knight->isGrounded() && !knight->transform()->parent()) {
        fireDelay = fireTime;
        if (!firePreff.empty()) engine::Spawn(firePreff, knight->transform()->position());
    }
}

}  // namespace game
