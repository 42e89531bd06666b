/*
 * Moves an object one step along its list in x and y, keeping its own z. Each call measures the
 * distance left after the step, then either stores it for the next call or snaps and picks the
 * next index. The caller must hand back the same state and isTurnedBack every tick, as they carry
 * target and direction.
 */
#include "game/world/WaypointFollower.h"

#include <limits>

namespace game {

bool FollowWaypoints(engine::Transform& mover, const std::vector<engine::Ref<engine::GameObject>>& points,
                     float speed, float seconds, bool isCycling, bool& isTurnedBack, WaypointState& state) {
    const int count = static_cast<int>(points.size());
    if (state.ID < 0 || state.ID >= count || !points[state.ID]) return false;
    const engine::Vector3 target = points[state.ID]->transform()->position();
    engine::Vector3 at = mover.position();
    // A zero direction (already on the point) moves nothing rather than turning into NaN.
    const engine::Vector2 dir = engine::Vector2(target.x - at.x, target.y - at.y).normalized();
    at.x += dir.x * speed * seconds;
    at.y += dir.y * speed * seconds;
    mover.SetPosition(at);

    const float d = engine::Vector2::Distance(engine::Vector2(at), engine::Vector2(target));
    // Overshoot shows as a growing distance: from 0.1 before the point, a step of 0.3 ends 0.2
    // past it, and 0.2 > 0.1 snaps.
    if (d >= 0.05f && d <= state.lastDistance) {
        state.lastDistance = d;
        return true;
    }
    mover.SetPosition(engine::Vector3(target.x, target.y, at.z));
    // The largest float lets the first step towards the next waypoint pass the test, however far
    // off it is.
    state.lastDistance = std::numeric_limits<float>::max();
    bool& back = isTurnedBack;
    if (!back) {
        if (++state.ID >= count) {
            if (isCycling) {
                state.ID = 0;
            } else {
                // Without cycling, three points are visited as 0, 1, 2, 2, 1, 0, 0, 1.
                state.ID = count - 1;
                back = true;
            }
        }
    } else if (--state.ID < 0) {
        if (isCycling) {
            state.ID = count - 1;
        } else {
            state.ID = 0;
            back = false;
        }
    }
    return true;
}

}  // namespace game
