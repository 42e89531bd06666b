// Runs an object along a list of waypoint nodes, one tick at a time: the saw's blade per frame, a moving
// platform per physics step. The owner keeps the state, so its authored fields stay its own.
#pragma once

#include <vector>

#include "engine/GameObject.h"

namespace game {

struct WaypointState {
    int ID = 0;              // the waypoint headed for
    float lastDistance = 0;  // starts at 0, so the first tick snaps onto waypoint 0
};

// One tick of `seconds`: moves `mover` towards the current waypoint by speed x seconds. Arrived (within 0.05)
// or past it (the distance grew), it snaps onto the waypoint and picks the next one; a list that does not cycle
// turns back at either end, staying one tick on the end point. False, without moving, when the current
// waypoint is missing (an empty list or a destroyed node). `isTurnedBack`: running backwards through the
// list; `isCycling`: wrapping round instead of turning at the ends.
bool FollowWaypoints(engine::Transform& mover, const std::vector<engine::Ref<engine::GameObject>>& points,
                     float speed, float seconds, bool isCycling, bool& isTurnedBack, WaypointState& state);

}  // namespace game
