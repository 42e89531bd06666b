/*
 * Spikes hurt on contact; the other traps switch between two states kept in isShutdown. OnAwake
 * takes up the stored state silently, with animation 1 for off and 3 for on, while OnToggle stores
 * a new state and plays 0 or 2 with a sound. The parts that are shown must be chosen the same way
 * in both methods, or a trap would behave differently after its first switch.
 */
#include "game/world/Spikes.h"

#include <cmath>

#include "engine/Template.h"
#include "game/character/Character.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Spikes)
BRAZIER_REGISTER_COMPONENT(GrownSpike)
BRAZIER_REGISTER_COMPONENT(HiddenSpikes)
BRAZIER_REGISTER_COMPONENT(JawSpikes)
BRAZIER_REGISTER_COMPONENT(SpikePlatform)

// ---- Spikes

void Spikes::OnTriggerEnter2D(engine::Collider2D*) {
    // The collider is not examined: whatever enters, the damage goes to the active knight, with
    // the spikes' position as its source.
    if (Character* knight = Character::active.get()) knight->TakeDamage(transform()->position());
}

// ---- GrownSpike

void GrownSpike::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("spikeAnimator", spikeAnimator);
    d.Field("spikeBig", spikeBig);
    d.Field("spikeSmall", spikeSmall);
    d.Field("spikesDownSound", spikesDownSound);
    d.Field("spikesUpSound", spikesUpSound);
}

void GrownSpike::OnAwake() {
    trap::Animate(spikeAnimator.get(), isShutdown ? 1 : 3);
    // Exactly one of the two spike nodes is shown at a time: the small one when off, the big one
    // when on.
    trap::Show(spikeSmall.get(), isShutdown);
    trap::Show(spikeBig.get(), !isShutdown);
}

void GrownSpike::OnToggle(bool toggle) {
    // True means off here, so OnToggle(true) lowers the spikes and OnToggle(false) raises them.
    isShutdown = toggle;
    trap::Play(toggle ? spikesDownSound.get() : spikesUpSound.get());
    trap::Animate(spikeAnimator.get(), toggle ? 0 : 2);
    trap::Show(spikeSmall.get(), toggle);
    trap::Show(spikeBig.get(), !toggle);
}

// ---- HiddenSpikes

void HiddenSpikes::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("spikeAnimator", spikeAnimator);
    d.Field("spikeDanger", spikeDanger);
    d.Field("spikesDownSound", spikesDownSound);
    d.Field("spikesUpSound", spikesUpSound);
}

void HiddenSpikes::OnAwake() {
    trap::Animate(spikeAnimator.get(), isShutdown ? 1 : 3);
    // The danger node follows the state at once and does not wait for the animation.
    trap::Show(spikeDanger.get(), !isShutdown);
}

void HiddenSpikes::OnToggle(bool toggle) {
    isShutdown = toggle;
    trap::Play(toggle ? spikesDownSound.get() : spikesUpSound.get());
    trap::Animate(spikeAnimator.get(), toggle ? 0 : 2);
    trap::Show(spikeDanger.get(), !toggle);
}

// ---- JawSpikes

void JawSpikes::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("spikesRenderer", spikesRenderer);
    d.Field("spikeAnimator", spikeAnimator);
    d.Field("groundBlock", groundBlock);
    d.Field("spikesDownSound", spikesDownSound);
    d.Field("spikesUpSound", spikesUpSound);
}

void JawSpikes::OnAwake() {
    trap::Animate(spikeAnimator.get(), isShutdown ? 1 : 3);
    trap::Show(groundBlock.get(), !isShutdown);
}

void JawSpikes::OnGenerate(GeneratorDifficulty levelDifficulty) {
    // Neighbouring jaws one unit apart face alternate ways; floor, so that x = -0.5 counts as -1.
    const long column = static_cast<long>(std::floor(transform()->position().x));
    // Even columns are flipped: x = 2.5 gives 2 and flips, 3.5 gives 3 and does not. At -0.5 the
    // remainder of -1 is -1, not 0, so it stays unflipped; a plain cast would give 0 and match its
    // neighbour at 0.5.
    if (engine::SpriteRenderer* r = spikesRenderer.get()) r->flipY = column % 2 == 0;
    Trap::OnGenerate(levelDifficulty);
}

void JawSpikes::OnToggle(bool toggle) {
    isShutdown = toggle;
    // Opening removes the ground block and harms nobody.
    if (toggle) {
        trap::Animate(spikeAnimator.get(), 0);
        trap::Show(groundBlock.get(), false);
        trap::Play(spikesDownSound.get());
        return;
    }
    // Only the moment of closing bites.
    if (Character* knight = Character::active.get()) {
        const engine::Vector3 at = transform()->position();
        // Measured in the plane, without depth: a knight off by (0.3, 0.3) is 0.42 away and is
        // hit, one off by (0.4, 0.4) is 0.57 away and is not. The previous state is not checked,
        // so a repeated false bites again.
        if (engine::Vector2::Distance(engine::Vector2(knight->transform()->position()), engine::Vector2(at)) < 0.5f)
            knight->TakeDamage(at);
    }
    trap::Animate(spikeAnimator.get(), 2);
    trap::Show(groundBlock.get(), true);
    trap::Play(spikesUpSound.get());
}

// ---- SpikePlatform

void SpikePlatform::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("topDangerCollider", topDangerCollider);
    d.Field("downDangerCollider", downDangerCollider);
    d.Field("freezingPlatformPreff", freezingPlatformPreff);
    d.Field("switchSound", switchSound);
}

void SpikePlatform::OnAwake() {
    trap::Animate(smartAnimator.get(), isShutdown ? 1 : 3);
    // One side is dangerous in either state: the top when on, the underside when off. Shutting the
    // platform down moves the danger and does not remove it.
    trap::Show(topDangerCollider.get(), !isShutdown);
    trap::Show(downDangerCollider.get(), isShutdown);
}

void SpikePlatform::OnToggle(bool toggle) {
    // A switch that arrives while frozen is dropped, not kept for later, so the platform thaws
    // with the same side dangerous.
    if (isFrozen()) return;
    isShutdown = toggle;
    trap::Play(switchSound.get());
    trap::Animate(smartAnimator.get(), toggle ? 0 : 2);
    trap::Show(topDangerCollider.get(), !toggle);
    trap::Show(downDangerCollider.get(), toggle);
}

void SpikePlatform::OnFreeze() {
    SetIsFrozen(true);
    // A second freeze while the ice is still there renews the frozen state without stacking
    // another block.
    if (freezingEffect || freezingPlatformPreff.empty()) return;
    const engine::Vector3 at = transform()->position() + engine::Vector3(0, -0.2f, 0);
    // Made a child of the platform so that the ice moves with it.
    freezingEffect = engine::Spawn(freezingPlatformPreff, at, 0, transform());
}

}  // namespace game
