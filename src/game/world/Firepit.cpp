/*
 * Switches flames, light, sound and hazard as one from isShutdown, which has to be set before
 * Apply reads it. The caller picks the clip: 0 or 2 for a change to off or on, 1 or 3 for the same
 * states at load.
 */
#include "game/world/Firepit.h"

#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Firepit)

void Firepit::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("dangerCollder", dangerCollder);
    d.Field("smartAnimator", smartAnimator);
    d.Field("firepitUp", firepitUp);
    d.Field("fireLoopSound", fireLoopSound);
    d.Field("lightObject", lightObject);
    d.Field("firePitFireArea", firePitFireArea);
}

void Firepit::OnToggle(bool toggle) {
    if (toggle == isShutdown) return;
    isShutdown = toggle;
    Apply(toggle ? 0 : 2);
}

void Firepit::Apply(int animation) {
    const bool on = !isShutdown;
    // Also plays at load for a pit that starts lit, since OnAwake calls Apply too.
    if (on) trap::Play(firepitUp.get());
    trap::Mute(fireLoopSound.get(), !on);
    trap::Show(lightObject.get(), on);
    trap::Enable(dangerCollder.get(), on);
    trap::Animate(smartAnimator.get(), animation);
    trap::Show(firePitFireArea.get(), on);
}

}  // namespace game
