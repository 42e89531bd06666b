// A saw blade that runs along a track of waypoints while the trap is on.
#pragma once

#include <vector>

#include "audio/SoundObject.h"
#include "fx/SmartAnimator.h"
#include "game/world/Danger.h"
#include "game/world/Trap.h"
#include "game/world/WaypointFollower.h"

namespace game {

class DirectedSaw : public Trap {
    BRAZIER_COMPONENT(DirectedSaw)
public:
    engine::Ref<engine::Collider2D> dangerCollder;
    engine::Ref<SmartAnimator> smartAnimator;
    engine::Ref<Danger> danger;
    engine::Ref<engine::GameObject> saw;
    float sawSpeed = 3;
    std::vector<engine::Ref<engine::GameObject>> sawPoints;
    bool isTurnedBack = false;
    bool isCycling = false;
    engine::Ref<SoundObject> sawSound;

    void Describe(engine::Describer& d) override;
    // Passes the stored flag back in, so a saw placed as shut down starts with its hazard off and
    // its sound muted.
    void OnAwake() override { OnToggle(isShutdown); }
    void OnToggle(bool toggle) override;
    void Update() override;

    int waypoint() const { return track_.ID; }

private:
    // Not reset by OnToggle, so a saw switched back on keeps its place on the track.
    WaypointState track_;
    // Set by the first failed step; without it the error would be logged every frame.
    bool reported_ = false;
};

}  // namespace game
