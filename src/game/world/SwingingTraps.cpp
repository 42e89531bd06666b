/*
 * Poses two moving traps from time that each trap counts for itself. Both Update methods return
 * before touching localTime while the trap is off or frozen, which is what preserves the pose. The
 * axe works its angle out afresh from localTime, whereas the mace adds to its angle and then
 * places ball and chain from it. When the mace freezes, its ice is moved to where the ball
 * stopped.
 */
#include "game/world/SwingingTraps.h"

#include <cmath>

#include "core/MathPlus.h"
#include "engine/Time.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GiantAxe)
BRAZIER_REGISTER_COMPONENT(GiantMace)

// ---- GiantAxe

void GiantAxe::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("axe", axe);
    d.Field("axeSound", axeSound);
}

void GiantAxe::OnToggle(bool toggle) {
    isShutdown = toggle;
    trap::Mute(axeSound.get(), toggle);
}

void GiantAxe::Update() {
    if (isShutdown || isFrozen()) return;
    localTime += engine::Time::deltaTime;
    const float u = MathPlus::Oscillate(0.65f * localTime, 0, 1);
    // This curve is flat at u = 0 and u = 1, which gives the slow turn at the ends. For u = 0.25,
    // s is 0.15625 and the angle -55; for u = 0.5 the blade hangs at 0.
    const float s = 3 * u * u - 2 * u * u * u;
    angle_ = -80 + 160 * s;
    if (engine::GameObject* a = axe.get()) a->transform()->SetLocalRotation(angle_);
    // Restarted in every frame near either end, so the swoosh sets off as the blade leaves the end.
    if (std::fabs(angle_) > 75) trap::Play(axeSound.get());
}

// ---- GiantMace

void GiantMace::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("maceHand", maceHand);
    d.Field("maceChain", maceChain);
    d.Field("speed", speed);
    d.Field("distance", distance);
    d.Field("allowPingPong", allowPingPong);
    d.Field("pingPongMultiply", pingPongMultiply);
    d.Field("pingPongSpeed", pingPongSpeed);
    d.Field("maceLoopSound", maceLoopSound);
}

void GiantMace::Update() {
    if (isShutdown || isFrozen()) {
        // Muted here in each stopped frame and unmuted below, so the loop follows both switching
        // and freezing.
        trap::Mute(maceLoopSound.get(), true);
        return;
    }
    localTime += engine::Time::deltaTime;
    trap::Mute(maceLoopSound.get(), false);
    // At speed 1 a full circle takes 360 / 50 = 7.2 s.
    angle_ += 50 * speed * engine::Time::deltaTime;
    if (angle_ >= 360) angle_ = 0;
    float r = distance;
    // The ping-pong only adds to the radius: with the default values it runs from 2 to 3.
    if (allowPingPong) r += MathPlus::Oscillate(localTime * pingPongSpeed, 0, pingPongMultiply);
    const engine::Vector3 centre = transform()->position();
    const float rad = angle_ * engine::Mathf::Deg2Rad;
    const engine::Vector3 ball = centre + engine::Vector3(r * std::cos(rad), r * std::sin(rad), 0);
    if (engine::SpriteRenderer* hand = maceHand.get()) {
        hand->transform()->SetPosition(ball);
        hand->transform()->SetRotation(angle_);
    }
    if (engine::LineRenderer* chain = maceChain.get()) {
        // Ball and centre are world positions, so the line must not take them as local to its own
        // node.
        chain->useWorldSpace = true;
        chain->SetPositionCount(2);
        chain->SetPosition(0, ball);
        chain->SetPosition(1, centre);
    }
}

void GiantMace::OnFreeze() {
    Trap::OnFreeze();
    engine::GameObject* ice = freezingEffect.get();
    engine::SpriteRenderer* hand = maceHand.get();
    if (!ice || !hand) return;
    // The ice sits on the ball, in front of it.
    ice->transform()->SetPosition(hand->transform()->position());
    for (engine::SpriteRenderer* r : ice->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // Sorting order counts only within one layer, so the ice must share the ball's layer for
        // 1001 to have effect.
        r->sortingLayerName = hand->sortingLayerName;
        r->sortingOrder = 1001;
    }
}

}  // namespace game
