/*
 * Moves a blade along its waypoints each frame while the trap is on. Update hands the blade, the
 * points and track_ to FollowWaypoints, and a false result leads to the error report. OnToggle
 * switches hazard, clip and sound together.
 */
#include "game/world/DirectedSaw.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(DirectedSaw)

void DirectedSaw::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("dangerCollder", dangerCollder);
    d.Field("smartAnimator", smartAnimator);
    d.Field("danger", danger);
    d.Field("saw", saw);
    d.Field("sawSpeed", sawSpeed);
    d.Field("sawPoints", sawPoints);
    d.Field("isTurnedBack", isTurnedBack);
    d.Field("isCycling", isCycling);
    d.Field("sawSound", sawSound);
}

// True means off. An unchanged state is applied again, not skipped, and OnAwake relies on that.
void DirectedSaw::OnToggle(bool toggle) {
    isShutdown = toggle;
    trap::Enable(danger.get(), !toggle);
    trap::Enable(dangerCollder.get(), !toggle);
    trap::Animate(smartAnimator.get(), toggle ? 0 : 2);
    trap::Mute(sawSound.get(), toggle);
}

void DirectedSaw::Update() {
    if (isShutdown) return;
    engine::GameObject* blade = saw.get();
    // A null blade short-circuits the call and so ends in the same one-time report as a missing
    // waypoint.
    if (blade && FollowWaypoints(*blade->transform(), sawPoints, sawSpeed, engine::Time::deltaTime, isCycling,
                                 isTurnedBack, track_))
        return;
    // A track without waypoints (or a blade) is an authoring fault: the blade stays where it is.
    if (!reported_) {
        reported_ = true;
        engine::Log::Error("[Traps] saw '" + gameObject()->Path() + "' has no " +
                           (blade ? "waypoint " + std::to_string(track_.ID) : std::string("blade")) + " to run to");
    }
}

}  // namespace game
